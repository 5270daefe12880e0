#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class Dialogs;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The help text in a window of the program's own: read-only and searchable, so help shows on any
// desktop, with or without a text viewer. A button hands the file to the desktop's text editor.
class frmHelp : public QDialog
{
    Q_OBJECT

public:
    // Hands a file to the desktop; false when nothing could take it.
    using Opener = std::function<bool(const QUrl &)>;

    // dialogs: for the message when the desktop has no editor to take the file.
    explicit frmHelp(Dialogs &dialogs, QWidget *parent = nullptr);

    // Shows the text of path; false, leaving the window as it was, when it cannot be read.
    bool load(const QString &path);
    QString path() const { return m_path; }

    // The desktop by default (QDesktopServices); tests put their own.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // Selects the next (or previous) place that holds the search box's text, going round the end;
    // false when the text holds it nowhere.
    bool findNext();
    bool findPrevious();

    // Hands the file to the desktop's text editor, or says why it could not.
    void openInEditor();

private:
    // Wide enough for the longest line where the screen allows, so nobody scrolls sideways to read.
    void fitWidthToText();
    bool find(bool backward);

    Dialogs &m_dialogs;
    Opener m_opener;
    QString m_path;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_findResult = nullptr;
};
