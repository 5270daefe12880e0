#pragma once

#include "editors/ArtUsage.h"

#include <QWidget>

#include <atomic>
#include <memory>

class Dialogs;
class PaletteDocument;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class SwatchBoard;

// View, Entry Usage: which entries the chosen art draws with. For each entry, how many pictures and
// pixels use it, in a list that sorts by any column, marked on the Swatches board (unused entries
// slashed, the hover telling the counts) and as a filter of the board: only unused, only used. The
// usage follows the palette's edits and stays until other art is chosen.
class frmEntryUsage : public QWidget
{
    Q_OBJECT

public:
    frmEntryUsage(PaletteDocument &document,
                  Dialogs &dialogs,
                  ArtUsage &usage,
                  SwatchBoard *board,
                  QWidget *parent = nullptr);
    ~frmEntryUsage() override;

    // Asks for pictures, or a folder of them, and counts them; false when cancelled or none counted.
    bool choosePictures();
    bool chooseFolder();
    // Counts these pictures and folders in place of the art chosen before; the counting runs on a
    // worker, and counted() is emitted when it is done.
    void countArt(const QStringList &paths);
    bool counting() const { return m_counting; }

    QTableWidget *list() const { return m_list; }
    QComboBox *filter() const { return m_filter; }
    QLabel *summary() const { return m_summary; }

signals:
    void counted();

private:
    void showUsage();
    void applyFilter();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    ArtUsage &m_usage;
    SwatchBoard *m_board;
    QLabel *m_summary;
    QComboBox *m_filter;
    QTableWidget *m_list;
    QPushButton *m_pictures;
    QPushButton *m_folder;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    bool m_counting = false;
    QString m_lastFolder;
};
