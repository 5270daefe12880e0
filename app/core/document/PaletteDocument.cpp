/*
 * Carries out the palette editor's commands on a GridModel and records them in a QUndoStack. An
 * edit opens a Transaction, writes its cells, lets writeColour or Colour_Changed bring the rest of
 * the row into line, and commits. Beside the history, Set_UnDo keeps the swatch of one row for
 * Undo. Opening a file or starting a new palette replaces the rows and starts the history afresh,
 * while an import is one step in it. File commands give their outcome to the caller as a
 * FileResult and to the user through Dialogs.
 */
#include "document/PaletteDocument.h"

#include "document/Transaction.h"

#include "base/ColourValue.h"
#include "base/DataFiles.h"
#include "base/Dialogs.h"
#include "base/FileResult.h"
#include "base/NumberText.h"
#include "base/PosixName.h"
#include "base/SafeSave.h"
#include "colour/Functions.h"
#include "palette/PaletteFile.h"

#include <QFileInfo>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace {

// The header is kept as source text, because the table is built at compile time; Load translates
// it when it fills row 0.
struct ColumnLayout
{
    const char *header;
    int width; // twips
    int alignment;
};

// The position in this table is the grid column, so its order must match the Col constants, and
// its length the nine columns the constructor gives the grid.
constexpr ColumnLayout kColumns[] = {
    {QT_TRANSLATE_NOOP("PaletteDocument", "Index"), 600, GridModel::AlignCenterTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Use in Terravane"), 5000, GridModel::AlignLeftTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Colour"), 1000, GridModel::AlignCenterTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Red"), 600, GridModel::AlignCenterTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Green"), 600, GridModel::AlignCenterTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Blue"), 600, GridModel::AlignCenterTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Hue"), 600, GridModel::AlignCenterTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Sat."), 600, GridModel::AlignCenterTop},
    {QT_TRANSLATE_NOOP("PaletteDocument", "Lum."), 600, GridModel::AlignCenterTop},
};

// The game palettes' filter: the description is translated, the pattern never.
QString paletteFilter()
{
    return PaletteDocument::tr("TerravanePaletteFiles (PAL*.DAT)") + QStringLiteral("|PAL*.DAT");
}

// Entry numbers in step names are palette indexes: grid row 1 is entry 0.
QString entry(int row)
{
    return QString::number(GridModel::entryOf(row));
}

// A file's name for the window's texts: bytes of it that are no UTF-8 shown as \xNN.
QString shownName(const QString &path)
{
    return PosixName::shown(QFileInfo(path).fileName());
}

// The first two are character codes for KeyPress, the third is a key code for KeyDown. The sets
// must not be mixed: as a character, 46 is the full stop.
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyCodeDelete = 46;

} // namespace

PaletteDocument::PaletteDocument(Dialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_grid(PaletteRows + 1, 9)
    , m_open1(dialogs)
    , m_interchange(dialogs)
    , m_historyOrigin(tr("New palette"))
{
    // A clean history means an unmodified palette, hence the inverted flag.
    connect(&m_history, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

// Takes ownership of the step, whose effect must already be in the grid. Steps that are still
// ahead of the index are lost, as with any push to QUndoStack.
void PaletteDocument::pushStep(History::Step *step, bool typed)
{
    const int before = m_history.index();
    // A push drops the steps ahead of the index and may merge into the one at it: those are counted
    // again after it.
    const int from = std::max(0, before - 1);
    // With five steps and the index at 3, steps 2 to 4 leave the sum. The push deletes 3 and 4 and
    // either appends a new step 3 or merges into step 2; counting again from 2 is right for both.
    m_historyBytes -= bytesOfSteps(from, m_history.count());
    // The stack may delete the step here when it merges, so the pointer must not be used
    // afterwards.
    m_history.push(step);
    m_historyBytes += bytesOfSteps(from, m_history.count());
    // A typed run that came back to where it started is gone: the next key starts a new one.
    m_typingIndex = typed && m_history.index() >= before ? m_history.index() : -1;
    // Comes last because trimming resets m_typingIndex, which would be undone if the index were
    // set after it.
    keepHistoryWithinBudget();
}

// The range is half open. The cast relies on the stack holding nothing but History::Step objects,
// which pushStep's parameter ensures for what goes through it.
qint64 PaletteDocument::bytesOfSteps(int from, int to) const
{
    qint64 bytes = 0;
    for (int i = from; i < to; ++i)
        bytes += static_cast<const History::Step *>(m_history.command(i))->bytes();
    return bytes;
}

// A negative budget counts as 0, which still leaves the newest step. If steps have been undone,
// the trimming waits for a later push.
void PaletteDocument::setHistoryBudget(qint64 bytes)
{
    m_historyBudget = std::max<qint64>(bytes, 0);
    keepHistoryWithinBudget();
}

void PaletteDocument::keepHistoryWithinBudget()
{
    // Called right after a push, so no step lies ahead of the index. The newest step always stays.
    const int count = m_history.count();
    // The index test matters when the budget is lowered after stepping back: the copies are pushed
    // as already done, which would be false for steps ahead of the index.
    if (m_historyBytes <= m_historyBudget || count <= 1 || m_history.index() != count)
        return;
    // Down to three quarters of the budget, so that a long session rebuilds the history rarely.
    const qint64 target = m_historyBudget / 4 * 3;
    // With a budget of 100 and eleven steps of 10 bytes, 110 is over it and the target is 75: four
    // steps go and seven, 70 bytes, stay.
    int drop = 0;
    qint64 bytes = m_historyBytes;
    while (drop < count - 1 && bytes > target)
        bytes -= static_cast<const History::Step *>(m_history.command(drop++))->bytes();

    // QUndoStack drops steps only from its far end: it is rebuilt from copies of the steps kept,
    // which do nothing as they are pushed. The grid is already where the last of them leaves it.
    std::vector<History::Step *> kept;
    // The copies must exist before the stack is cleared, since clearing deletes the originals.
    kept.reserve(std::size_t(count - drop));
    for (int i = drop; i < count; ++i)
        kept.push_back(static_cast<const History::Step *>(m_history.command(i))->copy());
    // A clean point at 5 with two steps dropped moves to 3. Where there was none, cleanIndex is -1
    // and the result stays negative. A result of 0 needs no call below, as a cleared stack is
    // clean at index 0.
    const int clean = m_history.cleanIndex() - drop;
    {
        // Listeners would otherwise see an empty history and then a run of pushes, with the
        // modified state flickering; historyTrimmed tells them once instead.
        const QSignalBlocker blocker(m_history);
        m_history.clear();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            m_history.push(kept[i]);
            if (clean == int(i) + 1)
                m_history.setClean();
        }
        // The palette as saved went with the dropped steps: no step leads back to it.
        if (clean < 0)
            m_history.resetClean();
    }
    // Counted from the copies, whose strings and arrays may have other capacities than the
    // originals.
    m_historyBytes = bytesOfSteps(0, m_history.count());
    // Indexes have shifted, so the next key must not take itself for the continuation of a typed
    // run.
    m_typingIndex = -1;
    emit historyTrimmed();
    // The message comes once per history; startHistory arms it again.
    if (!m_toldTrimmed) {
        m_toldTrimmed = true;
        emit statusMessage(
            tr("The history is full (%1): its oldest steps are dropped as new ones come.")
                .arg(QLocale().formattedDataSize(m_historyBudget, 0, QLocale::DataSizeTraditionalFormat)));
    }
}

// Callers settle the file's fields first, because the name of the origin is worked out here from
// them.
void PaletteDocument::startHistory()
{
    m_history.clear();
    m_historyBytes = 0;
    m_toldTrimmed = false;
    m_typingIndex = -1;
    m_historyOrigin = hasFile() ? tr("Opened %1").arg(shownName(m_currentFile)) : tr("New palette");
    emit historyStarted();
}

void PaletteDocument::stepBackward()
{
    m_history.undo();
}

void PaletteDocument::stepForward()
{
    m_history.redo();
}

// Returns true when the caller may go on to close or replace the palette, and false when it has to
// stay.
bool PaletteDocument::saveChangesFirst(Leaving leaving)
{
    if (!isModified())
        return true;
    QString text;
    switch (leaving) {
    case Leaving::Closing:
        text = hasFile() ? tr("Save changes to %1 before closing?").arg(shownName(m_currentFile))
                         : tr("Save changes to the new palette before closing?");
        break;
    case Leaving::Opening:
        text = hasFile()
                   ? tr("Save changes to %1 before opening another palette?").arg(shownName(m_currentFile))
                   : tr("Save changes to the new palette before opening another palette?");
        break;
    case Leaving::New:
        text = hasFile()
                   ? tr("Save changes to %1 before starting a new palette?").arg(shownName(m_currentFile))
                   : tr("Save changes to the new palette before starting another one?");
        break;
    }
    switch (m_dialogs.askSave(AppTitle, text)) {
    case Dialogs::SaveAnswer::Discard:
        return true;
    case Dialogs::SaveAnswer::Save:
        if (hasFile())
            Save();
        else
            Saveas_Click();
        // Judged by the modified state rather than by the result of saving. A failed write, a
        // refused overwrite and a cancelled file dialog all leave the palette modified and so stop
        // the caller.
        return !isModified();
    case Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

// Cells are laid out row by row, header row included: cell (r, c) is at r * cols + c, so with nine
// columns (2, 3) is at 21. putWholeGrid reads them by the same rule.
History::WholeGrid PaletteDocument::wholeGrid() const
{
    History::WholeGrid grid;
    grid.rows = m_grid.Rows();
    grid.cols = m_grid.Cols();
    grid.texts.reserve(grid.rows * grid.cols);
    grid.backs.reserve(grid.rows * grid.cols);
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
            grid.texts.append(m_grid.TextMatrix(r, c));
            grid.backs.append(m_grid.cellBackColor(r, c));
        }
    }
    grid.cell = {m_grid.Row(), m_grid.Col()};
    grid.currentFile = m_currentFile;
    grid.title = m_title;
    grid.saveEnabled = m_saveEnabled;
    return grid;
}

void PaletteDocument::putWholeGrid(const History::WholeGrid &grid)
{
    {
        GridModel::Batch batch(m_grid);
        // The rows must exist before their cells are written.
        m_grid.setRows(grid.rows);
        const int cols = std::min(grid.cols, m_grid.Cols());
        for (int r = 0; r < grid.rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // The stride is the stored grid's own column count, even where fewer columns are
                // copied; using the smaller count would shift the cells from the second row on.
                const qsizetype at = qsizetype(r) * grid.cols + c;
                // value() gives an empty text or no colour where the stored lists are shorter than
                // rows times columns, instead of reading past their end.
                m_grid.setTextMatrix(r, c, grid.texts.value(at));
                m_grid.setCellBackColor(r, c, grid.backs.value(at, GridModel::NoColour));
            }
        }
        m_grid.setCurrentCell(grid.cell.row, grid.cell.col);
    }
    m_currentFile = grid.currentFile;
    m_fileIsOld = false;
    setTitle(grid.title);
    setSaveEnabled(grid.saveEnabled);
}

// The old grid is captured before it is overwritten, and the step is pushed after the new one is
// in place, since its first redo writes nothing.
void PaletteDocument::restoreWholeGrid(const History::WholeGrid &grid)
{
    History::WholeGrid before = wholeGrid();
    putWholeGrid(grid);
    setUndoEnabled(false);
    pushStep(new History::WholeGridStep(*this, std::move(before), grid, tr("Restored unsaved work")), false);
}

std::int16_t PaletteDocument::cellValue(int row, int col) const
{
    // Rows added past the palette have empty cells until typed into: they count as 0.
    return NumberText::toInt16OrZero(m_grid.TextMatrix(row, col));
}

// Fills the grid for the first time: indexes, zeros, headings and descriptions. With complete
// false it stops after the descriptions, leaving the current cell on the last one's swatch.
void PaletteDocument::Load(const QList<Description> &descriptions, bool complete)
{
    GridModel::Batch batch(m_grid);
    m_open1.InitDir = DefaultDataFolder;
    m_interchange.InitDir = DefaultDataFolder;
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < PaletteRows; ++i) {
        m_grid.setTextMatrix(GridModel::rowOf(i), ColIndex, NumberText::text(i));
        for (int col = ColRed; col <= ColLum; ++col)
            m_grid.setTextMatrix(GridModel::rowOf(i), col, zero);
    }
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        m_grid.setColWidth(col, kColumns[col].width);
        m_grid.setColAlignment(col, kColumns[col].alignment);
        m_grid.setTextMatrix(0, col, tr(kColumns[col].header));
    }

    for (const Description &description : descriptions) {
        const int row = GridModel::rowOf(description.index);
        m_grid.setTextMatrix(row, ColDescription, description.text);
        // The one-argument setCellBackColor works on the current cell, so that has to be moved
        // first. The 1 is black as the swatch stores it; 0 would mean no colour.
        m_grid.setCurrentCell(row, ColSwatch);
        m_grid.setCellBackColor(1);
    }
    if (!complete)
        return;
    m_grid.setCurrentCell(1, ColRed);
    setUndoEnabled(false);
}

void PaletteDocument::New()
{
    // Sent while the old cells still stand, so that listeners can still read them; gridMatchesFile
    // follows when the new ones are complete.
    emit aboutToReplaceGrid();
    setSaveEnabled(false);
    resetRows();
    m_grid.setCurrentCell(1, ColRed);
    setUndoEnabled(false);
    // New keeps CurrentFile for the title, but the palette it starts belongs to no file.
    m_fileIsOld = true;
    startHistory();
    emit gridMatchesFile();
}

// Blacks out the palette rows but leaves their descriptions alone. It records no step; New starts
// a fresh history after it.
void PaletteDocument::resetRows()
{
    GridModel::Batch batch(m_grid);
    const QString zero = QStringLiteral("0");
    for (int row = 1; row <= PaletteRows; ++row) {
        m_grid.setTextMatrix(row, ColIndex, NumberText::text(GridModel::entryOf(row)));
        for (int col = ColRed; col <= ColLum; ++col)
            m_grid.setTextMatrix(row, col, zero);
        m_grid.setCellBackColor(row, ColSwatch, 1);
    }
}

namespace {

// The cells a whole colour gives its row: red to luminance as text, and the swatch (black stored
// as 1).
struct ColourCells
{
    QString texts[PaletteDocument::ColLum - PaletteDocument::ColRed + 1];
    std::uint32_t swatch = 0;
};

// The texts must come in column order, red to luminance, because the users of ColourCells index
// them by col - ColRed.
ColourCells cellsOf(int red, int green, int blue)
{
    const Functions::ColourTriple hsl = Functions::RgbToHsl(std::int16_t(red),
                                                            std::int16_t(green),
                                                            std::int16_t(blue));
    return {{NumberText::text(red),
             NumberText::text(green),
             NumberText::text(blue),
             NumberText::text(hsl[0]),
             NumberText::text(hsl[1]),
             NumberText::text(hsl[2])},
            ColourValue::swatch(ColourValue::of(red, green, blue))};
}

} // namespace

// Writes both sides of the row from one colour, so Colour_Changed is not needed after it. It does
// not record anything: a caller whose change should be undoable wraps it in a Transaction.
void PaletteDocument::writeColour(int row, int red, int green, int blue)
{
    GridModel::Batch batch(m_grid);
    const ColourCells cells = cellsOf(red, green, blue);
    for (int col = ColRed; col <= ColLum; ++col)
        m_grid.setTextMatrix(row, col, cells.texts[col - ColRed]);
    m_grid.setCellBackColor(row, ColSwatch, cells.swatch);
}

// Works out what the grid would hold with this palette opened, without changing the grid.
// Headings, indexes and descriptions are taken from the present grid, and rows added past the
// palette are left out.
History::WholeGrid PaletteDocument::openedGrid(const Palette &palette) const
{
    History::WholeGrid grid;
    grid.rows = PaletteRows + 1;
    grid.cols = m_grid.Cols();
    grid.texts.reserve(grid.rows * grid.cols);
    grid.backs.reserve(grid.rows * grid.cols);
    for (int r = 0; r < grid.rows; ++r) {
        // Row 0 has no palette entry, and its cells are copied from the grid as they are.
        const PaletteEntry *e = r >= 1 ? &palette.entries[std::size_t(GridModel::entryOf(r))] : nullptr;
        const ColourCells cells = e ? cellsOf(e->red, e->green, e->blue) : ColourCells();
        for (int c = 0; c < grid.cols; ++c) {
            const bool value = r >= 1 && c >= ColRed && c <= ColLum;
            grid.texts.append(value ? cells.texts[c - ColRed] : m_grid.TextMatrix(r, c));
            grid.backs.append(r >= 1 && c == ColSwatch ? cells.swatch : m_grid.cellBackColor(r, c));
        }
    }
    grid.cell = {m_grid.Row(), m_grid.Col()};
    grid.currentFile = m_currentFile;
    grid.title = m_title;
    grid.saveEnabled = m_saveEnabled;
    return grid;
}

void PaletteDocument::setCurrentEntry(int index)
{
    m_grid.setRow(GridModel::rowOf(index));
}

void PaletteDocument::setCurrentEntry(int index, int column)
{
    m_grid.setCurrentCell(GridModel::rowOf(index), column);
}

void PaletteDocument::setPalette(const Palette &palette)
{
    // writeColour opens a batch for each row; this outer one joins them, so that views hear a
    // single change for the palette.
    GridModel::Batch batch(m_grid);
    for (int i = 0; i < PaletteRows; ++i) {
        const PaletteEntry &entry = palette.entries[i];
        writeColour(GridModel::rowOf(i), entry.red, entry.green, entry.blue);
    }
}

// All or nothing: one red, green or blue text that is not a byte gives no palette. Hue, saturation
// and luminance are not looked at, as the colours follow from the other three.
std::optional<Palette> PaletteDocument::palette() const
{
    Palette result;
    result.names.reserve(PaletteRows);
    for (int i = 0; i < PaletteRows; ++i) {
        std::array<std::uint8_t, 3> channels{};
        for (int c = 0; c < 3; ++c) {
            const std::optional<std::uint8_t> v = NumberText::toByte(text(i, ColRed + c));
            if (!v)
                return std::nullopt;
            channels[c] = *v;
        }
        result.entries[i] = {channels[0], channels[1], channels[2]};
        result.names << text(i, ColDescription);
    }
    return result;
}

// Unlike palette(), gives a colour for whatever the cells hold: "300" shows as the maximum, and an
// empty cell as 0.
PaletteEntry PaletteDocument::shownColour(int index) const
{
    const int row = GridModel::rowOf(index);
    auto channel = [&](int col) {
        return std::uint8_t(std::clamp<int>(cellValue(row, col), 0, Functions::MaxRgb));
    };
    return {channel(ColRed), channel(ColGreen), channel(ColBlue)};
}

Palette PaletteDocument::shownPalette() const
{
    Palette palette;
    for (int i = 0; i < PaletteRows; ++i)
        palette.entries[std::size_t(i)] = shownColour(i);
    return palette;
}

// Returns nothing when the user cancels, which tells a cancelled dialog from a failed open.
std::optional<FileResult> PaletteDocument::Open_Click()
{
    m_open1.Filter = paletteFilter();
    if (!m_open1.ShowOpen() || m_open1.FileName.isEmpty())
        return std::nullopt;
    return openFile(m_open1.FileName);
}

FileResult PaletteDocument::openFile(const QString &path)
{
    m_open1.FileName = path;
    // The stamp is taken before the contents are read. If another program writes the file in
    // between, the older stamp will differ at the next Save and the user is asked.
    const std::optional<PaletteFile::Stamp> stamp = PaletteFile::stamp(path);
    const PaletteFile::ReadResult file = PaletteFile::read(path);
    // Failure returns before anything is replaced: the palette, its file and its history stay as
    // they were.
    if (file.status != PaletteFile::ReadResult::Status::Ok) {
        const bool wrongLength = file.status == PaletteFile::ReadResult::Status::WrongLength;
        FileResult result = FileResult::failed(FileResult::Operation::Open,
                                               path,
                                               wrongLength ? FileResult::Cause::WrongLength
                                                           : FileResult::Cause::Unreadable);
        result.length = file.length;
        // The two messages have titles of their own.
        m_dialogs.message(Dialogs::Icon::Warning, wrongLength ? AppTitle : AppTitle + u'.', sentence(result));
        return result;
    }

    emit aboutToReplaceGrid();
    m_currentFile = path;
    m_stampedFile = path;
    m_fileStamp = stamp;
    setPalette(file.palette);
    m_grid.setCurrentCell(1, ColRed);
    Set_UnDo();
    setTitle(AppTitle + QStringLiteral(" - ") + PosixName::shown(m_currentFile));
    setSaveEnabled(true);
    m_fileIsOld = false;
    // Comes after the colours are written and m_currentFile is set, so that the load itself is no
    // step and the origin carries the new file's name.
    startHistory();
    emit gridMatchesFile();
    emit fileUsed(m_currentFile);
    return FileResult::done(FileResult::Operation::Open, path);
}

// Entries alternate description and pattern, parted by '|'. A format with two patterns reads "Name
// (*.a *.b)|*.a;*.b": spaces for the reader, semicolons for the dialog.
QString PaletteDocument::importFilter()
{
    QStringList all;
    QStringList pairs;
    for (PaletteFormat format : paletteFormats()) {
        const QStringList patterns = paletteFormatPatterns(format);
        all << patterns;
        pairs << paletteFormatName(format) + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")|")
                     + patterns.join(u';');
    }
    // Formats can share a pattern, which the entry for all palettes should name once.
    all.removeDuplicates();
    return tr("All palettes (%1)").arg(all.join(u' ')) + u'|' + all.join(u';') + u'|' + pairs.join(u'|');
}

namespace {

// Pictures are read in three formats but written as PNG only.
QString exportFormatName(PaletteFormat format)
{
    return format == PaletteFormat::Image ? PaletteDocument::tr("PNG picture") : paletteFormatName(format);
}

} // namespace

// The order is part of the contract: exportFilter lists the formats in it, and Export_Click turns
// the chosen filter's number back into a format by it.
QList<PaletteFormat> PaletteDocument::exportFormats()
{
    return {PaletteFormat::Gpl,
            PaletteFormat::Jasc,
            PaletteFormat::Riff,
            PaletteFormat::Act,
            PaletteFormat::Hex,
            PaletteFormat::Image,
            PaletteFormat::Game};
}

QString PaletteDocument::exportFilter()
{
    QStringList pairs;
    for (PaletteFormat format : exportFormats()) {
        const QString name = exportFormatName(format);
        const QString pattern = QStringLiteral("*.") + paletteFormatExtension(format);
        pairs << name + QStringLiteral(" (") + pattern + QStringLiteral(")|") + pattern;
    }
    return pairs.join(u'|');
}

std::optional<FileResult> PaletteDocument::Import_Click()
{
    m_interchange.Filter = importFilter();
    if (!m_interchange.ShowOpen() || m_interchange.FileName.isEmpty())
        return std::nullopt;
    return importFile(m_interchange.FileName);
}

FileResult PaletteDocument::importFile(const QString &path, int first, int last)
{
    // Brings the range into the palette. A last before first becomes first itself, so there is at
    // least one place.
    first = std::clamp(first, 0, int(PaletteRows) - 1);
    last = std::clamp(last, first, int(PaletteRows) - 1);
    const int places = last - first + 1;
    const PaletteReadResult file = readPaletteFile(path);
    // The smallest of the three limits wins: 16 colours offered to entries 0 to 3 fill 4 places.
    const int used = std::min({file.count, int(PaletteRows), places});
    // A file that reads well but holds no colours also fails, with a cause of its own. Nothing has
    // been written to the grid yet.
    if (!file.ok() || used < 1) {
        FileResult result = FileResult::failed(FileResult::Operation::Import,
                                               path,
                                               file.ok() ? FileResult::Cause::NoColours
                                                         : FileResult::Cause::Unreadable,
                                               file.error);
        m_dialogs.message(Dialogs::Icon::Warning, AppTitle, sentence(result));
        return result;
    }
    {
        // The braces end the transaction before the message box below opens.
        Transaction step(*this);
        {
            GridModel::Batch batch(m_grid);
            for (int i = 0; i < used; ++i)
                step.writeColour(first + i, file.palette.entries[i]);
        }
        // The one-row snapshot stays as it was: the history takes the import back whole.
        setCurrentEntry(first, ColRed);
        step.commit(tr("Imported %1").arg(QFileInfo(path).fileName()));
    }

    auto entries = [](int first, int last) {
        return first == last ? tr("entry %1").arg(first) : tr("entries %1 to %2").arg(first).arg(last);
    };
    QString text;
    // Tells the user when colours were left over: 16 in the file with 4 places reads "16 colours
    // in the file; the first 4 imported into entries 0 to 3".
    if (file.count > used)
        text = tr("%1 colours in the file; the first %2 imported into %3")
                   .arg(QString::number(file.count), QString::number(used), entries(first, first + used - 1));
    else if (used == 1)
        text = tr("1 colour imported into %1").arg(entries(first, first));
    else
        text = tr("%n colours imported into %1", nullptr, used).arg(entries(first, first + used - 1));
    // The entries left as they were, before and after the ones written.
    QStringList unchanged;
    // With 16 colours written from entry 16 on, entries 0 to 15 and those from 32 to the end are
    // named as unchanged. A full import names none.
    if (first > 0)
        unchanged << entries(0, first - 1);
    if (first + used < PaletteRows)
        unchanged << entries(first + used, PaletteRows - 1);
    if (!unchanged.isEmpty())
        text += tr("; %1 unchanged").arg(unchanged.join(tr(" and ")));
    m_dialogs.message(Dialogs::Icon::Information, AppTitle, text);
    return FileResult::done(FileResult::Operation::Import, path);
}

std::optional<FileResult> PaletteDocument::Export_Click()
{
    m_interchange.Filter = exportFilter();
    // The dialog object is shared with Import_Click, so the name of the last imported file would
    // still be in it.
    m_interchange.FileName.clear();
    if (!m_interchange.ShowSave() || m_interchange.FileName.isEmpty())
        return std::nullopt;
    QString path = m_interchange.FileName;
    const QList<PaletteFormat> formats = exportFormats();
    const int index = m_interchange.FilterIndex;
    // The dialog counts filters from 1, the list from 0. A number outside the list means that no
    // filter was chosen.
    const PaletteFormat chosen = index >= 1 && index <= formats.size() ? formats[index - 1]
                                                                       : PaletteFormat::Unknown;
    // The extension typed by the user decides first; the filter steps in just where the name
    // leaves the format open.
    PaletteFormat format = paletteFormatForWriting(path);
    // ".pal" names two formats: the chosen filter tells them apart, JASC where none was chosen.
    if (format == PaletteFormat::Jasc && chosen == PaletteFormat::Riff)
        format = PaletteFormat::Riff;
    // A name without a known extension gets the chosen format's, as file dialogs add it.
    if (format == PaletteFormat::Unknown && chosen != PaletteFormat::Unknown) {
        path += u'.' + paletteFormatExtension(chosen);
        format = chosen;
    }
    // Reached when neither the name nor the filter gives a format: nothing is written.
    if (format == PaletteFormat::Unknown) {
        const FileResult result = FileResult::failed(FileResult::Operation::Export,
                                                     path,
                                                     FileResult::Cause::NoFormat);
        m_dialogs.message(Dialogs::Icon::Warning, AppTitle, sentence(result));
        return result;
    }
    return exportFile(path, format);
}

// An export leaves the document's own file, its title and the history's clean point alone, so
// unsaved changes still count as unsaved.
FileResult PaletteDocument::exportFile(const QString &path, PaletteFormat format)
{
    FileResult result = writeFile(FileResult::Operation::Export, path, format);
    if (!result.ok()) {
        m_dialogs.message(Dialogs::Icon::Warning, AppTitle, sentence(result));
        return result;
    }
    m_dialogs.message(Dialogs::Icon::Information,
                      AppTitle,
                      tr("%1 exported (%2)").arg(path, exportFormatName(format)));
    return result;
}

// Shared by Save and exportFile. It shows no message itself; the callers report the result.
FileResult PaletteDocument::writeFile(FileResult::Operation operation,
                                      const QString &path,
                                      PaletteFormat format) const
{
    std::optional<Palette> rows = palette();
    if (!rows) {
        // Name the first cell that stops it, as the user has to mend it.
        for (int index = 0; index < PaletteRows; ++index) {
            // Repeats palette()'s test in the same order to find the first cell refused: "300" in
            // green at entry 4 gives entry 4, channel 1.
            for (int col = ColRed; col <= ColBlue; ++col) {
                const QString cell = text(index, col);
                if (NumberText::toByte(cell))
                    continue;
                FileResult result = FileResult::failed(operation, path, FileResult::Cause::NotANumber, cell);
                result.entry = index;
                result.channel = col - ColRed;
                return result;
            }
        }
        return FileResult::failed(operation, path, FileResult::Cause::NotANumber);
    }
    const QByteArray bytes = writePalette(*rows, format, path);
    // Returns before the write, so a palette that could not be encoded does not touch the file at
    // the path.
    if (bytes.isEmpty())
        return FileResult::failed(operation, path, FileResult::Cause::NotEncoded);
    return FileResult::written(operation, path, SafeSave::write(path, bytes));
}

// A game palette becomes the document's file; other kinds are imported into the palette at hand,
// starting at its first entry by the row they fill.
void PaletteDocument::dropFile(const QString &path)
{
    if (detectPaletteFileFormat(path) == PaletteFormat::Game)
        openFile(path);
    else
        importFile(path);
}

// Returns nothing when the user backs out, be it at the overwrite question or in the dialog of
// Saveas_Click.
std::optional<FileResult> PaletteDocument::Save()
{
    if (m_currentFile.isEmpty()) {
        // Save is offered only after an Open; without a file there is nowhere else to go.
        return Saveas_Click();
    }
    if (m_fileStamp && m_stampedFile == m_currentFile) {
        // The question is asked when both stamps exist and differ. A file that gives no stamp now
        // is written without asking.
        const std::optional<PaletteFile::Stamp> now = PaletteFile::stamp(m_currentFile);
        if (now && *now != *m_fileStamp
            && !m_dialogs.confirm(AppTitle,
                                  tr("%1 was changed by another program since it was opened. Overwrite it?")
                                      .arg(shownName(m_currentFile)),
                                  tr("Overwrite")))
            return std::nullopt;
    }
    const FileResult written = writeFile(FileResult::Operation::Save, m_currentFile, PaletteFormat::Game);
    if (!written.ok()) {
        m_dialogs.message(Dialogs::Icon::Warning, AppTitle, sentence(written));
        return written;
    }
    // Done after a successful write alone, so a failed one leaves the palette marked as modified.
    m_history.setClean();
    m_stampedFile = m_currentFile;
    // Taken again after the write; with the old stamp, the next Save would mistake this one for
    // another program's change.
    m_fileStamp = PaletteFile::stamp(m_currentFile);
    emit gridMatchesFile();
    emit fileUsed(m_currentFile);
    m_dialogs.message(Dialogs::Icon::Information,
                      AppTitle,
                      tr("%1 saved").arg(PosixName::shown(m_currentFile)));
    return written;
}

std::optional<FileResult> PaletteDocument::Saveas_Click()
{
    m_open1.Filter = paletteFilter();
    m_open1.FileName.clear();
    if (!m_open1.ShowSave() || m_open1.FileName.isEmpty())
        return std::nullopt;
    // The name is not empty here, so the Save below goes on to write and does not come back to
    // this method.
    m_currentFile = m_open1.FileName;
    m_fileIsOld = false;
    setTitle(AppTitle + QStringLiteral(" - ") + PosixName::shown(m_currentFile));
    // The file dialog has asked before replacing the file chosen: one question, not a second one.
    m_stampedFile.clear();
    std::optional<FileResult> result = Save();
    m_grid.setCurrentCell(1, ColRed);
    return result;
}

// Keeps the swatch a row had when editing in it began. Further edits in the same row return early,
// so Undo goes back past all of them until another row is edited.
void PaletteDocument::Set_UnDo()
{
    const int row = m_grid.Row();
    if (row == m_snapshotRow)
        return;
    m_snapshotColour = m_grid.cellBackColor(row, ColSwatch);
    m_snapshotRow = row;
    setUndoEnabled(true);
}

void PaletteDocument::Undo()
{
    const int row = m_snapshotRow;
    // The kept row may no longer exist, for instance after a restored grid with fewer rows, and
    // row 0 holds the headings.
    if (row < 1 || row >= m_grid.Rows())
        return;
    // Undo is itself a step of the history, so stepping backward brings back what it replaced.
    Transaction step(*this, {row}, Transaction::Rows{});
    {
        GridModel::Batch batch(m_grid);
        const ColourValue::Rgb rgb = ColourValue::split(m_snapshotColour);
        writeColour(row, rgb.red, rgb.green, rgb.blue);
        // The kept colour goes back as stored: 0 clears the swatch, 1 stays 1.
        m_grid.setCellBackColor(row, ColSwatch, m_snapshotColour);
        m_grid.setCurrentCell(row, ColRed);
    }
    step.commit(tr("Undo at entry %1").arg(entry(row)));
}

// Call it after a row's texts were edited: it computes the other side from the edited one, then
// the swatch. The edited texts themselves are not rewritten.
void PaletteDocument::Colour_Changed(Side side)
{
    const int row = m_grid.Row();
    const int col = m_grid.Col();
    // Must run before the swatch is rewritten below. The texts already hold the new value, but the
    // swatch still shows the old colour, and that is what the snapshot takes.
    Set_UnDo();
    // Red, green and blue mean the first side; any other column, not just hue to luminance, counts
    // as the second.
    if (side == Side::ByCurrentColumn)
        side = (col >= ColRed && col <= ColBlue) ? Side::Rgb : Side::Hsl;

    GridModel::Batch batch(m_grid);
    if (side == Side::Rgb) {
        const Functions::ColourTriple hsl = Functions::RgbToHsl(cellValue(row, ColRed),
                                                                cellValue(row, ColGreen),
                                                                cellValue(row, ColBlue));
        for (int i = 0; i < 3; ++i)
            m_grid.setTextMatrix(row, ColHue + i, NumberText::text(hsl[i]));
    } else {
        const Functions::ColourTriple rgb = Functions::HslToRgb(cellValue(row, ColHue),
                                                                cellValue(row, ColSat),
                                                                cellValue(row, ColLum));
        for (int i = 0; i < 3; ++i)
            m_grid.setTextMatrix(row, ColRed + i, NumberText::text(rgb[i]));
    }
    // The swatch follows red, green and blue as they now stand; values outside a byte cannot make a
    // colour, so they are held to it.
    auto channel = [&](int c) { return std::clamp<int>(cellValue(row, c), 0, Functions::MaxRgb); };
    m_grid.setCellBackColor(row,
                            ColSwatch,
                            ColourValue::swatch(
                                ColourValue::of(channel(ColRed), channel(ColGreen), channel(ColBlue))));
}

// Columns without a maximum of their own get MaxRgb, so the caller has to check first that it is a
// value column.
int PaletteDocument::columnMaximum(int col)
{
    if (col == ColHue)
        return Functions::MaxHue;
    if (col == ColSat)
        return Functions::MaxSaturation;
    if (col == ColLum)
        return Functions::MaxLuminance;
    return Functions::MaxRgb;
}

// Returns the moves the view should make after the key, in order; an empty list means there is
// nothing to move.
QList<GridModel::NavKey> PaletteDocument::KeyPress(int keyAscii)
{
    if (keyAscii == kKeyBackspace) {
        QString text = m_grid.Text();
        if (text.isEmpty())
            return {};
        // Opened before the first write, since the step needs the row as it stood; the empty cell
        // has returned already and makes no step.
        Transaction step(*this, {m_grid.Row()}, Transaction::Rows{});
        text.chop(1);
        // A value that Replace All copied as typed ("1e2", " 7", "-0") can lose the last character
        // and be left no number: that counts as emptied, so every palette row still saves.
        const bool valueColumn = m_grid.Col() >= ColRed && m_grid.Col() <= ColLum;
        if (text.isEmpty() || (valueColumn && !NumberText::isNumeric(text)))
            text = QStringLiteral("0");
        m_grid.setText(text);
        Colour_Changed();
        step.commitTyped(m_grid.Col());
        return {};
    }
    if (keyAscii == kKeyEnter) {
        // Enter walks along the row. From the last column it goes to the start of the next row,
        // which is added first if this is the last one, so that Down has somewhere to go.
        if (m_grid.Col() < m_grid.Cols() - 1)
            return {GridModel::NavKey::Right};
        if (m_grid.Row() + 1 == m_grid.Rows())
            m_grid.setRows(m_grid.Rows() + 1);
        return {GridModel::NavKey::Home, GridModel::NavKey::Down};
    }
    const int col = m_grid.Col();
    // Digits are compared by character code, and elsewhere than in the value columns they are
    // ignored.
    if (col < ColRed || col > ColLum || keyAscii < '0' || keyAscii > '9')
        return {};
    Transaction step(*this, {m_grid.Row()}, Transaction::Rows{});
    // The digit is appended and the whole read again: "0" and 7 give "07", written back as "7";
    // "25" and 7 give 257, held to 255 in a column with that maximum.
    const QString typed = m_grid.Text() + QChar(keyAscii);
    const int maximum = columnMaximum(col);
    // A text that no longer reads as a 16-bit number (an exponent grown too large) is over any
    // maximum; one that was no number at all starts again from the digit.
    // A copied "-0" followed by a digit reads below 0: held to 0, as no column takes a negative value.
    int value = maximum;
    if (const std::optional<std::int16_t> v = NumberText::toInt16(typed))
        value = std::clamp<int>(*v, 0, maximum);
    else if (!NumberText::isNumeric(typed))
        value = keyAscii - '0';
    m_grid.setText(NumberText::text(value));
    Colour_Changed();
    step.commitTyped(col);
    return {};
}

void PaletteDocument::KeyDown(int keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode != kKeyCodeDelete)
        return;
    Transaction step(*this, {m_grid.Row()}, Transaction::Rows{});
    // A "0" rather than an empty text, so that the cell remains a number the palette can be saved
    // with.
    m_grid.setText(QStringLiteral("0"));
    Colour_Changed();
    step.commitTyped(m_grid.Col());
}

void PaletteDocument::EditColour()
{
    // Taken before the dialog opens, because writeColour replaces the swatch without keeping the
    // old one.
    Set_UnDo();
    const int row = m_grid.Row();
    // The dialog starts on the row's colour as its swatch shows it.
    auto channel = [&](int col) { return std::clamp<int>(cellValue(row, col), 0, 255); };
    m_open1.Color = ColourValue::of(channel(ColRed), channel(ColGreen), channel(ColBlue));
    // The dialog's own cancel tells a cancelled choice from a chosen black.
    if (!m_open1.ShowColor())
        return;
    // Opened after the dialog was accepted, so a cancelled choice leaves no step.
    Transaction step(*this, {row}, Transaction::Rows{});
    const ColourValue::Rgb rgb = ColourValue::split(m_open1.Color);
    writeColour(row, rgb.red, rgb.green, rgb.blue);
    m_grid.setCol(ColRed);
    step.commit(tr("Edit Colour at entry %1").arg(entry(row)));
}

void PaletteDocument::copyCurrentRow()
{
    const int row = m_grid.Row();
    // Red and green travel as text; an empty cell of a row added past the palette travels as "0".
    auto textOf = [&](int col) {
        const QString text = m_grid.TextMatrix(row, col);
        return NumberText::isNumeric(text) ? text : QStringLiteral("0");
    };
    // Red and green keep their spelling while blue is reduced to a number: "07" is pasted as "07"
    // in the first two and as "7" in blue.
    m_copiedRed = textOf(ColRed);
    m_copiedGreen = textOf(ColGreen);
    m_copiedBlue = cellValue(row, ColBlue);
    setPasteEnabled(true);
}

void PaletteDocument::Copy()
{
    copyCurrentRow();
}

void PaletteDocument::Cut()
{
    Transaction step(*this, {m_grid.Row()}, Transaction::Rows{});
    Set_UnDo();
    // The row must be copied before the loop below sets it to zero.
    copyCurrentRow();
    const int row = m_grid.Row();
    {
        GridModel::Batch batch(m_grid);
        for (int col = ColRed; col <= ColLum; ++col)
            m_grid.setTextMatrix(row, col, QStringLiteral("0"));
    }
    Colour_Changed();
    step.commit(tr("Cut entry %1").arg(entry(row)));
}

void PaletteDocument::Paste()
{
    const int row = m_grid.Row();
    Transaction step(*this, {row}, Transaction::Rows{});
    {
        GridModel::Batch batch(m_grid);
        m_grid.setTextMatrix(row, ColRed, m_copiedRed);
        m_grid.setTextMatrix(row, ColGreen, m_copiedGreen);
        m_grid.setTextMatrix(row, ColBlue, NumberText::text(m_copiedBlue));
    }
    // The side is named because the current cell may stand in hue, saturation or luminance. Going
    // by the column would then compute from the row's old values and overwrite the pasted colour.
    Colour_Changed(Side::Rgb);
    step.commit(tr("Paste into entry %1").arg(entry(row)));
}

void PaletteDocument::Help(const QString &programDir)
{
    const QString path = DataFiles::localised(programDir, QStringLiteral("Readme-help.txt"));
    // A missing file, or a folder of that name, is reported with the path looked for.
    if (!QFileInfo(path).isFile()) {
        m_dialogs.message(Dialogs::Icon::Warning, AppTitle, tr("The help file %1 cannot be found.").arg(path));
        return;
    }
    m_dialogs.showTextFile(path);
}

// Signals on a real change alone, and stores the value first, so a listener that asks back sees
// the new state. The three setters below work the same way.
void PaletteDocument::setSaveEnabled(bool enabled)
{
    if (m_saveEnabled == enabled)
        return;
    m_saveEnabled = enabled;
    emit saveEnabledChanged(enabled);
}

void PaletteDocument::setUndoEnabled(bool enabled)
{
    if (m_undoEnabled == enabled)
        return;
    m_undoEnabled = enabled;
    emit undoEnabledChanged(enabled);
}

void PaletteDocument::setPasteEnabled(bool enabled)
{
    if (m_pasteEnabled == enabled)
        return;
    m_pasteEnabled = enabled;
    emit pasteEnabledChanged(enabled);
}

void PaletteDocument::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}
