#pragma once

#include "base/FileResult.h"
#include "document/CommonDialog.h"
#include "document/GridModel.h"
#include "document/HistorySteps.h"
#include "document/Transaction.h"
#include "palette/Palette.h"
#include "palette/PaletteFile.h"
#include "palette/PaletteFormats.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <cstdint>
#include <optional>

class Dialogs;

// The open palette: the grid that holds it as decimal text, and every command that reads or changes
// it. Windows route menu items and key events here and show the state it reports; nothing here needs
// a widget, so the commands are tested without a window.
class PaletteDocument : public QObject
{
    Q_OBJECT

public:
    // Which colour space a caller of Colour_Changed has written; ByCurrentColumn lets the grid's
    // current column decide (red, green, blue for columns 3..5, hue, saturation, luminance otherwise).
    enum class Side { ByCurrentColumn, Rgb, Hsl };

    static constexpr int PaletteRows = 256;
    // The longest text a cell ever holds: what a Replace With box takes and Replace All copies into a
    // value cell (a line edit's own limit). Descriptions are shorter, and typed cells stay numbers.
    static constexpr int MaxCellText = 32767;
    static constexpr int ColIndex = 0, ColDescription = 1, ColSwatch = 2, ColRed = 3, ColGreen = 4,
                         ColBlue = 5, ColHue = 6, ColSat = 7, ColLum = 8;
    static inline const QString AppTitle = QStringLiteral("Terravane Palette Editor");
    static inline const QString DefaultDataFolder = QStringLiteral(
        "c:\\Program Files\\Quarnfold\\Terravane\\data");

    explicit PaletteDocument(Dialogs &dialogs, QObject *parent = nullptr);

    GridModel &grid() { return m_grid; }
    const GridModel &grid() const { return m_grid; }
    CommonDialog &open1() { return m_open1; }

    // One line of Descriptions.txt: the palette entry it describes and its text.
    struct Description
    {
        int index = 0;
        QString text;
    };
    // Start-up: lays out the grid, fills indexes and zeros and writes the descriptions, each giving
    // its entry's swatch the colour 1. Descriptions that could not all be read (complete false)
    // leave the current cell on the last one written and Undo as it was.
    // DescriptionsFile::startDocument reads them and runs this.
    void Load(const QList<Description> &descriptions, bool complete = true);

    // File menu. Each tells the user what failed through Dialogs and returns it; nothing where the
    // user cancelled a dialog.
    void New();
    std::optional<FileResult> Open_Click();
    std::optional<FileResult> Save();
    std::optional<FileResult> Saveas_Click();

    // Open's steps after its dialog, for a path given otherwise (a file dropped on the window, the
    // command line, the recent list), with the same messages; a failure leaves the grid unchanged.
    FileResult openFile(const QString &path);

    // The other palette formats. Import writes the file's colours into the first rows as Open writes
    // rows, leaving the rest, the descriptions, CurrentFile and the title as they are; Export writes
    // the grid's 256 entries in the format the file name (or the dialog's chosen filter) names and
    // changes nothing. Each tells the user what it did, or why it did nothing.
    std::optional<FileResult> Import_Click();
    // first..last: the entries the file's colours go into, from first on, as many as fit (the whole
    // palette when not given).
    FileResult importFile(const QString &path, int first = 0, int last = PaletteRows - 1);
    std::optional<FileResult> Export_Click();
    FileResult exportFile(const QString &path, PaletteFormat format);
    // The palette rows written to path in a format as Save and Export write them, saying nothing:
    // what the command line writes.
    FileResult writeFile(FileResult::Operation operation, const QString &path, PaletteFormat format) const;
    // A file dropped on the window: a game palette opens as Open would, any other palette imports.
    void dropFile(const QString &path);

    // The Import and Export dialogs' filters, and the formats in the order of Export's filter.
    static QString importFilter();
    static QString exportFilter();
    static QList<PaletteFormat> exportFormats();
    CommonDialog &interchangeDialog() { return m_interchange; }

    // Edit menu
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    void EditColour();

    // Help menu: Readme-help.txt from programDir in a text viewer.
    void Help(const QString &programDir);

    // Brings the current row's other colour space and swatch into line with the side written,
    // after taking the undo snapshot.
    void Colour_Changed(Side side = Side::ByCurrentColumn);
    // Takes the one-row undo snapshot of the current row, unless that row already holds it.
    void Set_UnDo();

    // The grid's key events. KeyPress returns the navigation keys to feed to the grid after the
    // handler, as if typed.
    QList<GridModel::NavKey> KeyPress(int keyAscii);
    void KeyDown(int keyCode, int shift);

    // The largest value a value column takes from the keyboard.
    static int columnMaximum(int col);

    // One entry's new colour, for the commands that write many entries at once.
    using EntryColour = ::EntryColour;

    // The palette entry whose row is current (the column stays), and the text of one of an entry's
    // cells: what commands that walk the palette read and move.
    void setCurrentEntry(int index);
    void setCurrentEntry(int index, int column);
    int currentEntry() const { return GridModel::entryOf(m_grid.Row()); }
    QString text(int index, int column) const { return m_grid.TextMatrix(GridModel::rowOf(index), column); }

    // Writes every palette row's colour as Open does (no undo snapshot, current cell unchanged).
    void setPalette(const Palette &palette);
    // The palette rows as Save writes them, the descriptions as names; nothing when a red, green or
    // blue cell of a palette row is not a number 0..255.
    std::optional<Palette> palette() const;

    // The colour a palette entry's swatch shows: its red, green and blue cells as numbers held to
    // 0..255, a cell that holds no number counting as 0.
    PaletteEntry shownColour(int index) const;
    Palette shownPalette() const;

    // The history: every command that changes palette rows is one step of it, from the palette as
    // New or Open left it. Stepping back and forward writes the rows' cells as the step found and
    // left them, and the current cell with them; the one-row Undo's snapshot stays as it is.
    QUndoStack &history() { return m_history; }
    const QUndoStack &history() const { return m_history; }
    void stepBackward();
    void stepForward();
    // The history's first line: the palette as it was opened ("Opened PAL1.DAT", "New palette").
    QString historyOrigin() const { return m_historyOrigin; }
    // The history keeps its newest steps within this many bytes, dropping the oldest ones: 256 MB
    // unless set (tests set a small budget).
    static constexpr qint64 DefaultHistoryBudget = qint64(256) * 1024 * 1024;
    void setHistoryBudget(qint64 bytes);
    qint64 historyBudget() const { return m_historyBudget; }
    // What the history's steps hold now, near enough.
    qint64 historyBytes() const { return m_historyBytes; }
    // The grid holds changes that Save has not written: the history is away from its clean point.
    bool isModified() const { return !m_history.isClean(); }
    // Before the grid is replaced or the program closes: asks whether to save unsaved changes. True
    // when the caller may go on (nothing to lose, Discard, or Save that succeeded); false for Cancel
    // or a Save that did not happen. The question names what the user is doing.
    enum class Leaving { Closing, Opening, New };
    bool saveChangesFirst(Leaving leaving = Leaving::Closing);

    // Restoring unsaved work: the whole grid and the file it came from, as one step. The undo
    // snapshot does not travel: Undo starts disabled, as after New.
    void restoreWholeGrid(const History::WholeGrid &grid);
    History::WholeGrid wholeGrid() const;
    // The palette rows as Open would write this palette into the grid: its headings, indexes and
    // descriptions as they are, rows past the palette left out.
    History::WholeGrid openedGrid(const Palette &palette) const;

    QString CurrentFile() const { return m_currentFile; }
    int SnapshotRow() const { return m_snapshotRow; }
    std::uint32_t SnapshotColour() const { return m_snapshotColour; }
    QString CopiedRed() const { return m_copiedRed; }
    QString CopiedGreen() const { return m_copiedGreen; }
    std::int16_t CopiedBlue() const { return m_copiedBlue; }

    bool saveEnabled() const { return m_saveEnabled; }
    bool undoEnabled() const { return m_undoEnabled; }
    bool pasteEnabled() const { return m_pasteEnabled; }
    QString title() const { return m_title; }

signals:
    void saveEnabledChanged(bool enabled);
    void undoEnabledChanged(bool enabled);
    void pasteEnabledChanged(bool enabled);
    void titleChanged(const QString &title);
    // New, or an Open whose file was read, is about to replace the grid's palette.
    void aboutToReplaceGrid();
    // The grid now holds what a file holds (after Open or a successful Save) or a fresh palette (New).
    void gridMatchesFile();
    // A palette file was opened or saved (full path): what a list of recent files keeps.
    void fileUsed(const QString &path);
    // The grid now holds changes Save has not written, or no longer does.
    void modifiedChanged(bool modified);
    // New or Open has started a new history (historyOrigin names it).
    void historyStarted();
    // The history's oldest steps were dropped to keep it within its budget; the history was rebuilt
    // without them, so whatever lists its steps lists them anew.
    void historyTrimmed();
    // A line for the status bar, once for each history: its oldest steps have started to go.
    void statusMessage(const QString &text);
    // A step that changed more than one entry was added (its name): one-row Undo cannot take it
    // back, Step Backward can.
    void manyEntriesChanged(const QString &step);

private:
    friend class History::WholeGridStep;
    friend class Transaction;

    // Writes red, green and blue into a row and derives hue, saturation, luminance and the swatch
    // (black stored as 1), without the undo snapshot.
    void writeColour(int row, int red, int green, int blue);

    void startHistory();
    // The grid's palette belongs to CurrentFile: not after New, which leaves CurrentFile as it was.
    bool hasFile() const { return !m_currentFile.isEmpty() && !m_fileIsOld; }
    void pushStep(History::Step *step, bool typed);
    qint64 bytesOfSteps(int from, int to) const;
    void keepHistoryWithinBudget();
    void putWholeGrid(const History::WholeGrid &grid);
    void setSaveEnabled(bool enabled);
    void setUndoEnabled(bool enabled);
    void setPasteEnabled(bool enabled);
    void setTitle(const QString &title);
    void resetRows();
    void copyCurrentRow();
    std::int16_t cellValue(int row, int col) const;

    Dialogs &m_dialogs;
    GridModel m_grid;
    CommonDialog m_open1;
    CommonDialog m_interchange; // Import and Export, so Open keeps offering its own last file

    QString m_currentFile;
    int m_snapshotRow = 0;
    std::uint32_t m_snapshotColour = 0;
    QString m_copiedRed;
    QString m_copiedGreen;
    std::int16_t m_copiedBlue = 0;

    // The file as it was when last opened or saved, to notice another program writing it meanwhile.
    QString m_stampedFile;
    std::optional<PaletteFile::Stamp> m_fileStamp;
    bool m_saveEnabled = false;
    bool m_undoEnabled = false;
    bool m_pasteEnabled = false;
    QString m_title = AppTitle;

    QUndoStack m_history;
    QString m_historyOrigin;
    bool m_fileIsOld = false;
    Transaction *m_transaction = nullptr; // the outermost one open
    int m_typingIndex = -1;               // the history's index right after the last typed step
    qint64 m_historyBudget = DefaultHistoryBudget;
    qint64 m_historyBytes = 0;
    bool m_toldTrimmed = false;
};
