#pragma once

#include "document/HistorySteps.h"
#include "editors/IndexedArt.h"
#include "palette/Reordering.h"

#include <QImage>
#include <QWidget>

#include <optional>

class Dialogs;
class PaletteDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Edit, Entries, Apply Order to Pictures: renumbers indexed pictures by the moves of entries in the
// palette's history since a step the user picks (the last save by default), so that each picture
// looks exactly as before under the palette as it is now, whose entries its colour table becomes.
// Before and after are shown side by side for the first picture. Pictures go into a folder, or back
// over themselves only when the user says so; one message tells what happened.
class frmApplyOrder : public QWidget
{
    Q_OBJECT

public:
    frmApplyOrder(PaletteDocument &document, Dialogs &dialogs, QWidget *parent = nullptr);

    // Adds pictures, or a folder of them, through the file dialogs; false when cancelled.
    bool choosePictures();
    bool chooseFolder();
    // The pictures to renumber: files, and folders whose PNG, BMP and GIF pictures (subfolders too)
    // are taken with their folders kept below the output folder.
    void setPictures(const QStringList &paths);
    QStringList pictures() const;

    // The history's steps the pictures follow from: 0 is the palette as opened, n the palette after
    // step n. Offered: every index up to the history's present, the last save chosen at first.
    QComboBox *fromStep() const { return m_from; }
    void setFromIndex(int index);
    int fromIndex() const;
    QRadioButton *inPlace() const { return m_inPlace; }
    QLineEdit *outputFolder() const { return m_output; }
    QCheckBox *anyTable() const { return m_anyTable; }
    QLabel *beforeView() const { return m_before; }
    QLabel *afterView() const { return m_after; }
    // The first picture as it is, and renumbered: what the two views show.
    const QImage &beforeImage() const { return m_beforeImage; }
    const QImage &afterImage() const { return m_afterImage; }

    // Renumbers the pictures on a worker; applied() follows with the summary that was shown.
    void apply();
    bool applying() const { return m_applying; }

signals:
    void applied(const QString &summary);

private:
    struct Item
    {
        QString path;
        QString relative; // below the output folder
    };
    void fillSteps();
    void showPreview();
    // The reordering from the chosen step to now, the palette then and now; an error when the palette
    // then cannot be told.
    struct Plan
    {
        History::Order order;
        Palette before;
        Palette after;
        QString error;
    };
    Plan plan() const;

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    QList<Item> m_items;
    QListWidget *m_list;
    QComboBox *m_from;
    QRadioButton *m_intoFolder;
    QRadioButton *m_inPlace;
    QLineEdit *m_output;
    QCheckBox *m_anyTable;
    QLabel *m_before;
    QLabel *m_after;
    QPushButton *m_apply;
    QImage m_beforeImage;
    QImage m_afterImage;
    QString m_lastFolder;
    bool m_applying = false;
};
