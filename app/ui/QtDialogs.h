#pragma once

#include "base/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

class frmHelp;

// The program's dialogs on Qt: file and colour dialogs, message boxes, and the help window.
class QtDialogs : public Dialogs
{
    Q_DECLARE_TR_FUNCTIONS(QtDialogs)

public:
    explicit QtDialogs(QWidget *parent = nullptr)
        : m_parent(parent)
    {}

    void setParent(QWidget *parent) { m_parent = parent; }

    QString pickFile(FileMode mode,
                     const QString &startDir,
                     const QString &nameFilter,
                     const QString &fileName) override;
    QStringList pickFiles(const QString &startDir, const QString &nameFilter) override;
    QString pickFolder(const QString &startDir) override;
    QString chosenNameFilter() const override { return m_chosenNameFilter; }
    std::optional<std::uint32_t> pickColour(const QString &title) override;
    std::optional<std::uint32_t> pickColourFrom(const QString &title, std::uint32_t initial) override;
    void message(Icon icon, const QString &title, const QString &text) override;
    void showTextFile(const QString &path) override;
    bool ask(const QString &title, const QString &text) override;
    SaveAnswer askSave(const QString &title, const QString &text) override;
    bool confirm(const QString &title, const QString &text, const QString &goAhead) override;
    bool waitFor(const QString &title,
                 const QString &text,
                 const std::function<bool()> &done,
                 const std::function<int()> &percent,
                 bool cancellable) override;

private:
    // The window a modal dialog belongs to and opens centred over: the modal window in front, such
    // as the tribe dialog, or else the program's window.
    QWidget *owner() const;

    QPointer<QWidget> m_parent;
    QString m_chosenNameFilter;
    QPointer<frmHelp> m_help;
};
