#include "storage/UnsavedWork.h"

#include "base/Dialogs.h"
#include "base/NumberText.h"
#include "document/PaletteDocument.h"
#include "palette/PaletteFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kJson = QStringLiteral(".json");
const QString kDat = QStringLiteral(".DAT");
const QString kLock = QStringLiteral(".lock");
// A record of every row of the largest grid a copy may hold is a few megabytes.
constexpr qint64 kMaxRecordSize = 16 * 1024 * 1024;
constexpr std::uint32_t kMaxColour = 0xFFFFFF;

QString withoutSuffix(const QString &path)
{
    const int dot = int(path.lastIndexOf(u'.'));
    const int slash = int(path.lastIndexOf(u'/'));
    return dot > slash ? path.left(dot) : path;
}

// The names this program gives its files: only those are ever moved or removed, whatever else a
// folder holds.
QString ownStem(const QString &name)
{
    // <id>.json, <id>.DAT, <id>.lock, and the temporary names a write of the first two uses.
    static const QRegularExpression own(QStringLiteral(
        R"(^(?:([0-9]+-[0-9a-f]{8})\.(?:json|DAT|lock)|\.([0-9]+-[0-9a-f]{8})\.(?:json|DAT)\.tpe-save~)$)"));
    const QRegularExpressionMatch m = own.match(name);
    return m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
}

bool isKeptName(const QString &name)
{
    static const QRegularExpression kept(
        QStringLiteral(R"(^(\..+ \d{4}-\d{2}-\d{2} \d{2}\.\d{2}\.\d{2}( \(\d+\))?\.(json|DAT)\.tpe-save~|)"
                       R"([^.].* \d{4}-\d{2}-\d{2} \d{2}\.\d{2}\.\d{2}( \(\d+\))?\.(json|DAT))$)"));
    return kept.match(name).hasMatch();
}

// A whole number within low..high held by a JSON value; nothing for anything else (1e30, 2.5, "3").
std::optional<qint64> wholeIn(const QJsonValue &value, qint64 low, qint64 high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!(d >= double(low) && d <= double(high)) || d != std::floor(d))
        return std::nullopt;
    return qint64(d);
}

// Like wholeIn, but a missing value takes the fallback.
std::optional<qint64> wholeOr(const QJsonValue &value, qint64 low, qint64 high, qint64 fallback)
{
    return value.isUndefined() ? std::optional<qint64>(fallback) : wholeIn(value, low, high);
}

QString hashOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

QString UnsavedWork::defaultFolder()
{
    // Qt 6.4 has no state location of its own: the XDG rule, by hand.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
               + QStringLiteral("/.local/state");
    return base + QStringLiteral("/terravane-palette-editor");
}

UnsavedWork::UnsavedWork(PaletteDocument &document, Dialogs &dialogs, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_folder(folder)
    , m_id(QStringLiteral("%1-%2")
               .arg(QCoreApplication::applicationPid())
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &UnsavedWork::writeNow);

    GridModel *grid = &m_document.grid();
    connect(grid, &QAbstractItemModel::dataChanged, this, &UnsavedWork::changed);
    connect(grid, &QAbstractItemModel::headerDataChanged, this, &UnsavedWork::changed);
    connect(grid, &QAbstractItemModel::rowsInserted, this, &UnsavedWork::changed);
    connect(grid, &QAbstractItemModel::rowsRemoved, this, &UnsavedWork::changed);
    connect(grid, &QAbstractItemModel::modelReset, this, &UnsavedWork::changed);
    connect(&m_document, &PaletteDocument::aboutToReplaceGrid, this, &UnsavedWork::stash);
    connect(&m_document, &PaletteDocument::gridMatchesFile, this, &UnsavedWork::removeOwnCopy);
}

UnsavedWork::~UnsavedWork()
{
    close();
}

QString UnsavedWork::unsavedFolder() const
{
    return m_folder + QStringLiteral("/unsaved");
}

QString UnsavedWork::recoveredFolder() const
{
    return m_folder + QStringLiteral("/recovered");
}

QString UnsavedWork::copyPath() const
{
    return unsavedFolder() + u'/' + m_id + kJson;
}

void UnsavedWork::tell(const QString &text)
{
    emit statusMessage(text);
}

void UnsavedWork::start()
{
    if (started())
        return;
    StateFolder base = StateFolder::open(m_folder);
    StateFolder unsaved = StateFolder::open(base, QStringLiteral("unsaved"));
    StateFolder recovered = StateFolder::open(base, QStringLiteral("recovered"));
    // The first folder that cannot be trusted is named; nothing in any of them is touched.
    for (const StateFolder *folder : {&base, &unsaved, &recovered}) {
        const QString path = QDir::toNativeSeparators(folder->path());
        switch (folder->refusal()) {
        case StateFolder::Refusal::None:
            continue;
        case StateFolder::Refusal::Link:
            tell(tr("Unsaved work is not kept: %1 is a link.").arg(path));
            return;
        case StateFolder::Refusal::NotOwned:
            tell(tr("Unsaved work is not kept: %1 belongs to another user.").arg(path));
            return;
        case StateFolder::Refusal::WritableByOthers:
            tell(tr("Unsaved work is not kept: other users can write to %1.").arg(path));
            return;
        case StateFolder::Refusal::Failed:
            tell(tr("Unsaved work is not kept: %1 cannot be used (%2).")
                     .arg(path, QString::fromLocal8Bit(std::strerror(folder->errorCode()))));
            return;
        }
    }
    const int fd = unsaved.openLock(m_id + kLock, true);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_unsaved = std::move(unsaved);
    m_recovered = std::move(recovered);
    m_lockFd = fd;
    collectLeftBehind();
    removeOldCopies();
    if (!m_leftBehind.isEmpty() && !m_recovered.isFile(QFileInfo(m_leftBehind).fileName() + kJson)
        && !m_recovered.isFile(QFileInfo(m_leftBehind).fileName() + kDat))
        m_leftBehind.clear();
}

void UnsavedWork::collectLeftBehind()
{
    QSet<QString> ids;
    for (const QString &name : m_unsaved.files()) {
        if (const QString id = ownStem(name); !id.isEmpty())
            ids.insert(id);
    }
    ids.remove(m_id);

    QDateTime newest;
    for (const QString &id : std::as_const(ids)) {
        const int fd = m_unsaved.openLock(id + kLock, false);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd); // that program still runs: its copy is its own
            continue;
        }
        const bool hasRecord = m_unsaved.isFile(id + kJson);
        if (hasRecord || m_unsaved.isFile(id + kDat)) {
            // A damaged copy is put aside all the same, never deleted; it is only not offered.
            const std::optional<Copy> copy = readCopy(m_unsaved, id);
            const QDateTime time = copy ? copy->time
                                        : m_unsaved.modified(id + (hasRecord ? kJson : kDat))
                                              .value_or(QDateTime::currentDateTime());
            const QString target = recoveredName(copy ? copy->palette : QString(), time);
            // Another program starting now may claim the same copy: the first rename decides who
            // has it.
            const QString first = hasRecord ? kJson : kDat;
            if (m_unsaved.move(id + first, m_recovered, target + first)) {
                if (hasRecord)
                    m_unsaved.move(id + kDat, m_recovered, target + kDat);
                if (copy && (!newest.isValid() || time > newest)) {
                    newest = time;
                    m_leftBehind = m_recovered.filePath(target);
                }
            }
        }
        // A kill in the middle of writing the copy leaves the writer's temporary files.
        m_unsaved.remove(StateFolder::temporaryName(id + kJson));
        m_unsaved.remove(StateFolder::temporaryName(id + kDat));
        m_unsaved.remove(id + kLock);
        if (fd >= 0)
            ::close(fd);
    }
}

void UnsavedWork::removeOldCopies()
{
    const QDateTime limit = QDateTime::currentDateTime().addDays(-KeepDays);
    for (const QString &name : m_recovered.files()) {
        if (isKeptName(name) && m_recovered.modified(name).value_or(limit) < limit)
            m_recovered.remove(name);
    }
}

void UnsavedWork::offerRecovery()
{
    if (m_offered)
        return;
    m_offered = true;
    if (m_leftBehind.isEmpty())
        return;
    const QString stem = QFileInfo(m_leftBehind).fileName();
    const std::optional<Copy> copy = readCopy(m_recovered, stem);
    if (!copy)
        return;
    const QString time = copy->time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString text
        = copy->palette.isEmpty()
              ? tr("Unsaved changes to an untitled palette from %1 were kept. Restore them?").arg(time)
              : tr("Unsaved changes to %1 from %2 were kept. Restore them?").arg(copy->palette, time);
    if (m_dialogs.ask(PaletteDocument::AppTitle, text))
        restore(m_leftBehind + (m_recovered.isFile(stem + kJson) ? kJson : kDat));
}

QList<KeptCopy> UnsavedWork::keptCopies() const
{
    QStringList stems;
    for (const QString &name : m_recovered.files()) {
        if (isKeptName(name) && !name.startsWith(u'.'))
            stems << withoutSuffix(name);
    }
    stems.removeDuplicates();

    QList<KeptCopy> copies;
    for (const QString &stem : std::as_const(stems)) {
        const std::optional<Copy> copy = readCopy(m_recovered, stem);
        if (!copy)
            continue;
        KeptCopy kept;
        kept.path = m_recovered.filePath(stem + (m_recovered.isFile(stem + kJson) ? kJson : kDat));
        kept.palette = copy->palette;
        kept.time = copy->time;
        // Against the file as it is now; an untitled palette started as New leaves it, all 0.
        std::optional<Palette> file = Palette();
        if (!copy->palette.isEmpty()) {
            const PaletteFile::ReadResult read = PaletteFile::read(copy->palette);
            file = read.status == PaletteFile::ReadResult::Status::Ok ? std::optional(read.palette)
                                                                      : std::nullopt;
        }
        if (file) {
            kept.changedEntries = 0;
            for (int i = 0; i < Palette::Size; ++i)
                kept.changedEntries += copy->colours.entries[i] != file->entries[i];
        }
        copies << kept;
    }
    std::stable_sort(copies.begin(), copies.end(), [](const KeptCopy &a, const KeptCopy &b) {
        return a.time > b.time;
    });
    return copies;
}

void UnsavedWork::Recover_Click()
{
    const QList<KeptCopy> copies = keptCopies();
    if (copies.isEmpty()) {
        m_dialogs.message(Dialogs::Icon::Information,
                          PaletteDocument::AppTitle,
                          tr("No unsaved work was kept."));
        return;
    }
    if (!m_chooser)
        return;
    const int chosen = m_chooser->choose(copies);
    if (chosen >= 0 && chosen < copies.size())
        restore(copies[chosen].path);
}

const StateFolder *UnsavedWork::folderOf(const QString &path) const
{
    const QString folder = QFileInfo(path).absolutePath();
    if (m_unsaved.isOpen() && folder == m_unsaved.path())
        return &m_unsaved;
    if (m_recovered.isOpen() && folder == m_recovered.path())
        return &m_recovered;
    return nullptr;
}

bool UnsavedWork::restore(const QString &path)
{
    const StateFolder *folder = folderOf(path);
    const QString stem = QFileInfo(withoutSuffix(path)).fileName();
    const std::optional<Copy> copy = folder ? readCopy(*folder, stem) : std::nullopt;
    if (!copy) {
        m_dialogs.message(Dialogs::Icon::Warning,
                          PaletteDocument::AppTitle + u'.',
                          tr("Error reading %1").arg(path));
        return false;
    }

    History::WholeGrid kept = copy->grid;
    kept.cell = {copy->row, copy->col};
    kept.currentFile = copy->palette;
    kept.title = copy->title;
    kept.saveEnabled = copy->saveEnabled;

    // Work on a palette file that still reads is that file's history again: the file as it is now,
    // opened as Open opens it (which puts the grid's own unsaved work aside), then the work kept as
    // one step. Otherwise the step goes on the grid's own history: stepping back gives it as it was.
    const bool fromFile = !copy->palette.isEmpty()
                          && PaletteFile::read(copy->palette).status == PaletteFile::ReadResult::Status::Ok
                          && m_document.openFile(copy->palette).ok();
    if (!fromFile)
        stash();
    m_document.restoreWholeGrid(kept);

    // The grid holds unsaved work again: this program's copy takes it over at once, and only then
    // does the copy it came from go.
    const bool ownCopy = folder == &m_unsaved && stem == m_id;
    if (started() && !ownCopy && writeOwnCopy(QDateTime::currentDateTime())) {
        folder->remove(stem + kJson);
        folder->remove(stem + kDat);
    }
    return true;
}

namespace {

// Row 'row' holds the same cells in both grids; a row past the end of 'other' holds none.
bool sameRow(const History::WholeGrid &grid, const History::WholeGrid &other, int row)
{
    for (int c = 0; c < grid.cols; ++c) {
        const int i = row * grid.cols + c;
        const bool inOther = row < other.rows && other.cols == grid.cols;
        if (grid.texts.at(i) != (inOther ? other.texts.at(i) : QString())
            || grid.backs.at(i) != (inOther ? other.backs.at(i) : GridModel::NoColour))
            return false;
    }
    return true;
}

} // namespace

bool UnsavedWork::holdsUnsavedChanges() const
{
    return m_document.isModified();
}

void UnsavedWork::changed()
{
    // At most one write a second: later changes ride on the write already due.
    if (started() && !m_timer.isActive())
        m_timer.start();
}

void UnsavedWork::writeNow()
{
    m_timer.stop();
    if (!started())
        return;
    if (!holdsUnsavedChanges()) {
        removeOwnCopy();
        return;
    }
    writeOwnCopy(QDateTime::currentDateTime());
}

void UnsavedWork::stash()
{
    if (!started())
        return;
    m_timer.stop();
    if (!holdsUnsavedChanges()) {
        removeOwnCopy();
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // Where the write fails, the copy written last is the best there is: it moves all the same.
    writeOwnCopy(now);
    const bool hasRecord = m_unsaved.isFile(m_id + kJson);
    if (!hasRecord && !m_unsaved.isFile(m_id + kDat))
        return;
    // A rename needs no room on the disk. Where it fails, the copy stays in unsaved/ and counts as
    // left behind at the next start.
    const QString target = recoveredName(m_document.CurrentFile(), now);
    const QString first = hasRecord ? kJson : kDat;
    if (m_unsaved.move(m_id + first, m_recovered, target + first) && hasRecord)
        m_unsaved.move(m_id + kDat, m_recovered, target + kDat);
}

void UnsavedWork::close()
{
    if (!started())
        return;
    stash();
    m_unsaved.remove(m_id + kLock);
    ::close(m_lockFd);
    m_lockFd = -1;
}

void UnsavedWork::removeOwnCopy()
{
    if (!started())
        return;
    m_unsaved.remove(m_id + kJson);
    m_unsaved.remove(m_id + kDat);
}

QString UnsavedWork::recoveredName(const QString &palette, const QDateTime &time) const
{
    const QString name = palette.isEmpty() ? QStringLiteral("Untitled")
                                           : QFileInfo(palette).completeBaseName();
    const QString base = name + u' ' + time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString candidate = base;
    for (int n = 2; m_recovered.exists(candidate + kJson) || m_recovered.exists(candidate + kDat); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

Palette UnsavedWork::paletteOf(const History::WholeGrid &grid)
{
    // As the game's file holds the grid: a cell that is no number 0..255 as 0.
    Palette palette;
    for (int i = 0; i < Palette::Size && i + 1 < grid.rows; ++i) {
        auto channel = [&](int col) {
            return NumberText::toByte(grid.texts.at((i + 1) * grid.cols + col)).value_or(0);
        };
        palette.entries[i] = {channel(PaletteDocument::ColRed),
                              channel(PaletteDocument::ColGreen),
                              channel(PaletteDocument::ColBlue)};
    }
    return palette;
}

QByteArray UnsavedWork::copyJson(const QDateTime &time,
                                 const History::WholeGrid &grid,
                                 const Palette &palette,
                                 const QByteArray &datBytes) const
{
    // Only the rows that opening the .DAT would not give back.
    const History::WholeGrid opened = m_document.openedGrid(palette);
    QJsonArray changes;
    for (int r = 0; r < grid.rows; ++r) {
        if (sameRow(grid, opened, r))
            continue;
        QJsonArray texts;
        QJsonArray backgrounds;
        for (int c = 0; c < grid.cols; ++c) {
            texts.append(grid.texts.at(r * grid.cols + c));
            if (const std::uint32_t back = grid.backs.at(r * grid.cols + c); back != GridModel::NoColour)
                backgrounds.append(QJsonArray{c, double(back)});
        }
        changes.append(QJsonObject{{QStringLiteral("r"), r},
                                   {QStringLiteral("t"), texts},
                                   {QStringLiteral("b"), backgrounds}});
    }
    const GridModel &live = m_document.grid();
    QJsonObject copy;
    copy.insert(QStringLiteral("palette"), m_document.CurrentFile());
    copy.insert(QStringLiteral("title"), m_document.title());
    copy.insert(QStringLiteral("saveEnabled"), m_document.saveEnabled());
    copy.insert(QStringLiteral("time"), time.toString(Qt::ISODateWithMs));
    copy.insert(QStringLiteral("rows"), grid.rows);
    copy.insert(QStringLiteral("cols"), grid.cols);
    copy.insert(QStringLiteral("row"), live.Row());
    copy.insert(QStringLiteral("col"), live.Col());
    copy.insert(QStringLiteral("dat"), hashOf(datBytes));
    copy.insert(QStringLiteral("changes"), changes);
    return QJsonDocument(copy).toJson(QJsonDocument::Compact);
}

bool UnsavedWork::writeOwnCopy(const QDateTime &time)
{
    const History::WholeGrid grid = m_document.wholeGrid();
    const Palette palette = paletteOf(grid);
    const QByteArray dat = PaletteFile::encode(palette);
    // The palette first: a record names the .DAT it was written with, so a record that could not
    // follow is known as older than it.
    int error = m_unsaved.write(m_id + kDat, dat);
    if (error == 0)
        error = m_unsaved.write(m_id + kJson, copyJson(time, grid, palette, dat));
    if (error == 0) {
        m_toldWriteFailure = false;
        return true;
    }
    if (!m_toldWriteFailure) {
        m_toldWriteFailure = true;
        if (error == ENOSPC || error == EDQUOT)
            tell(tr("Unsaved work could not be kept: disk full"));
        else
            tell(tr("Unsaved work could not be kept: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    return false;
}

namespace {

// A text no cell can hold marks a damaged copy, as a row past the grid does: a cell of megabytes would
// cost the window's thread seconds to show.
bool isCellText(const QJsonValue &value)
{
    return value.isString() && value.toString().size() <= PaletteDocument::MaxCellText;
}

} // namespace

std::optional<UnsavedWork::Copy> UnsavedWork::readCopy(const StateFolder &folder, const QString &stem) const
{
    const std::optional<QByteArray> record = folder.read(stem + kJson, kMaxRecordSize);
    const std::optional<QByteArray> dat = folder.read(stem + kDat, PaletteFile::Size);
    const std::optional<Palette> colours = dat ? PaletteFile::decode(*dat) : std::nullopt;
    const int cols = m_document.grid().Cols();

    Copy copy;
    copy.title = PaletteDocument::AppTitle;
    copy.time = folder.modified(stem + (record ? kJson : kDat)).value_or(QDateTime());
    copy.col = PaletteDocument::ColRed;
    if (!record) {
        // The record could not be written (a full disk): the palette alone, as an untitled one.
        if (!colours)
            return std::nullopt;
        copy.grid = m_document.openedGrid(*colours);
        copy.colours = *colours;
        return copy;
    }

    const QJsonDocument json = QJsonDocument::fromJson(*record);
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.object();
    const std::optional<qint64> rows = wholeIn(o.value(QStringLiteral("rows")),
                                               PaletteDocument::PaletteRows + 1,
                                               MaxRows);
    if (!rows || wholeIn(o.value(QStringLiteral("cols")), cols, cols) != cols)
        return std::nullopt;
    const std::optional<qint64> row = wholeOr(o.value(QStringLiteral("row")), 1, *rows - 1, 1);
    const std::optional<qint64> col = wholeOr(o.value(QStringLiteral("col")),
                                              0,
                                              cols - 1,
                                              PaletteDocument::ColRed);
    if (!row || !col)
        return std::nullopt;
    copy.palette = o.value(QStringLiteral("palette")).toString();
    copy.title = o.value(QStringLiteral("title")).toString(PaletteDocument::AppTitle);
    copy.saveEnabled = o.value(QStringLiteral("saveEnabled")).toBool();
    if (const QDateTime time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(),
                                                     Qt::ISODateWithMs);
        time.isValid())
        copy.time = time;
    copy.row = int(*row);
    copy.col = int(*col);

    History::WholeGrid &grid = copy.grid;
    if (o.contains(QStringLiteral("cells"))) {
        // A record of every cell, as copies were first kept; no .DAT needed.
        const QJsonArray cells = o.value(QStringLiteral("cells")).toArray();
        if (cells.size() != *rows)
            return std::nullopt;
        grid.rows = int(*rows);
        grid.cols = cols;
        grid.texts.reserve(grid.rows * cols);
        for (const auto &value : cells) {
            const QJsonArray texts = value.toArray();
            if (texts.size() != cols)
                return std::nullopt;
            for (const auto &text : texts) {
                if (!isCellText(text))
                    return std::nullopt;
                grid.texts.append(text.toString());
            }
        }
        grid.backs.fill(GridModel::NoColour, grid.rows * cols);
        // Backgrounds as [row, column, colour] for every cell that has one.
        for (const auto &value : o.value(QStringLiteral("backgrounds")).toArray()) {
            const QJsonArray b = value.toArray();
            const std::optional<qint64> r = wholeIn(b.at(0), 0, grid.rows - 1);
            const std::optional<qint64> c = wholeIn(b.at(1), 0, cols - 1);
            const std::optional<qint64> colour = wholeIn(b.at(2), 0, kMaxColour);
            if (b.size() != 3 || !r || !c || !colour)
                return std::nullopt;
            grid.backs[int(*r) * cols + int(*c)] = std::uint32_t(*colour);
        }
        copy.colours = paletteOf(grid);
        return copy;
    }

    // Rows that differ from the .DAT beside it.
    if (!colours)
        return std::nullopt;
    copy.colours = *colours;
    grid = m_document.openedGrid(*colours);
    if (o.value(QStringLiteral("dat")).toString() != hashOf(*dat)) {
        // The record could not follow the last .DAT written (a full disk): the .DAT is newer.
        copy.row = std::min(copy.row, grid.rows - 1);
        return copy;
    }
    const QJsonArray changes = o.value(QStringLiteral("changes")).toArray();
    if (changes.size() > *rows)
        return std::nullopt;
    grid.rows = int(*rows);
    grid.texts.resize(grid.rows * cols);
    grid.backs.resize(grid.rows * cols, GridModel::NoColour);
    for (const auto &value : changes) {
        const QJsonObject change = value.toObject();
        const std::optional<qint64> r = wholeIn(change.value(QStringLiteral("r")), 0, grid.rows - 1);
        const QJsonArray texts = change.value(QStringLiteral("t")).toArray();
        if (!r || texts.size() != cols)
            return std::nullopt;
        const int first = int(*r) * cols;
        for (int c = 0; c < cols; ++c) {
            if (!isCellText(texts.at(c)))
                return std::nullopt;
            grid.texts[first + c] = texts.at(c).toString();
            grid.backs[first + c] = GridModel::NoColour;
        }
        for (const auto &b : change.value(QStringLiteral("b")).toArray()) {
            const QJsonArray pair = b.toArray();
            const std::optional<qint64> c = wholeIn(pair.at(0), 0, cols - 1);
            const std::optional<qint64> colour = wholeIn(pair.at(1), 0, kMaxColour);
            if (pair.size() != 2 || !c || !colour)
                return std::nullopt;
            grid.backs[first + int(*c)] = std::uint32_t(*colour);
        }
    }
    return copy;
}
