#include "UnsavedWork.h"

#include "Dialogs.h"
#include "NumberText.h"
#include "PaletteDocument.h"
#include "SafeSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kJson = QStringLiteral(".json");
const QString kDat = QStringLiteral(".DAT");
const QString kLock = QStringLiteral(".lock");
// A copy is a few hundred kilobytes even for a large grid; anything far bigger is no copy of ours.
constexpr qint64 kMaxCopySize = 256 * 1024 * 1024;
constexpr int kMaxRows = 1 << 20;

QString withoutSuffix(const QString &path)
{
    const int dot = int(path.lastIndexOf(u'.'));
    const int slash = int(path.lastIndexOf(u'/'));
    return dot > slash ? path.left(dot) : path;
}

QJsonObject readCopy(const QString &jsonPath)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCopySize)
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QDateTime timeOf(const QJsonObject &copy, const QString &jsonPath)
{
    const QDateTime time = QDateTime::fromString(copy.value(QStringLiteral("time")).toString(),
                                                 Qt::ISODateWithMs);
    return time.isValid() ? time : QFileInfo(jsonPath).lastModified();
}

bool moveFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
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
    connect(&m_document, &PaletteDocument::gridMatchesFile, this, [this] {
        takeBaseline();
        removeOwnCopy();
    });
    takeBaseline();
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

void UnsavedWork::start()
{
    if (started())
        return;
    if (!QDir().mkpath(unsavedFolder()) || !QDir().mkpath(recoveredFolder()))
        return;
    const QByteArray lock = QFile::encodeName(unsavedFolder() + u'/' + m_id + kLock);
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_lockFd = fd;
    collectLeftBehind();
    removeOldCopies();
    if (!QFileInfo::exists(m_leftBehind))
        m_leftBehind.clear();
    takeBaseline();
}

void UnsavedWork::collectLeftBehind()
{
    const QDir dir(unsavedFolder());
    QSet<QString> ids;
    for (const QString &name : dir.entryList({u'*' + kJson, u'*' + kDat, u'*' + kLock}, QDir::Files))
        ids.insert(withoutSuffix(name));
    ids.remove(m_id);

    QDateTime newest;
    for (const QString &id : std::as_const(ids)) {
        const QString stem = unsavedFolder() + u'/' + id;
        const QByteArray lock = QFile::encodeName(stem + kLock);
        const int fd = ::open(lock.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd); // that program still runs: its copy is its own
            continue;
        }
        if (QFileInfo::exists(stem + kJson)) {
            const QJsonObject copy = readCopy(stem + kJson);
            const QDateTime time = timeOf(copy, stem + kJson);
            const QString target = recoveredName(copy.value(QStringLiteral("palette")).toString(), time);
            // Another program starting now may claim the same copy: the rename decides who has it.
            if (moveFile(stem + kJson, target + kJson)) {
                moveFile(stem + kDat, target + kDat);
                if (!newest.isValid() || time > newest) {
                    newest = time;
                    m_leftBehind = target + kJson;
                }
            }
        } else {
            QFile::remove(stem + kDat); // half a copy: its record was never written
        }
        // A kill in the middle of writing the copy leaves the writer's temporary files.
        QFile::remove(SafeSave::temporaryPath(stem + kJson));
        QFile::remove(SafeSave::temporaryPath(stem + kDat));
        ::unlink(lock.constData());
        if (fd >= 0)
            ::close(fd);
    }
}

void UnsavedWork::removeOldCopies()
{
    const QDateTime limit = QDateTime::currentDateTime().addDays(-KeepDays);
    QDir dir(recoveredFolder());
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (info.lastModified() < limit)
            QFile::remove(info.filePath());
    }
}

void UnsavedWork::offerRecovery()
{
    if (m_offered)
        return;
    m_offered = true;
    if (m_leftBehind.isEmpty() || !QFileInfo::exists(m_leftBehind))
        return;
    const QJsonObject copy = readCopy(m_leftBehind);
    const QString palette = copy.value(QStringLiteral("palette")).toString();
    const QString time = timeOf(copy, m_leftBehind).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString text
        = palette.isEmpty()
              ? tr("Unsaved changes to an untitled palette from %1 were kept. Restore them?").arg(time)
              : tr("Unsaved changes to %1 from %2 were kept. Restore them?").arg(palette, time);
    if (m_dialogs.ask(PaletteDocument::AppTitle, text))
        restore(m_leftBehind);
}

void UnsavedWork::Recover_Click()
{
    QDir().mkpath(recoveredFolder());
    const QString path = m_dialogs.pickFile(Dialogs::FileMode::Open,
                                            recoveredFolder(),
                                            tr("Unsaved work (*.json)"),
                                            QString());
    if (!path.isEmpty())
        restore(path);
}

bool UnsavedWork::restore(const QString &path)
{
    const QString jsonPath = withoutSuffix(path) + kJson;
    const QJsonObject copy = readCopy(jsonPath);
    GridModel &grid = m_document.grid();
    const int rows = copy.value(QStringLiteral("rows")).toInt();
    const int cols = copy.value(QStringLiteral("cols")).toInt();
    const QJsonArray cells = copy.value(QStringLiteral("cells")).toArray();
    bool valid = cols == grid.Cols() && rows >= PaletteDocument::PaletteRows + 1 && rows <= kMaxRows
                 && cells.size() == rows;
    for (int r = 0; valid && r < rows; ++r) {
        const QJsonArray row = cells.at(r).toArray();
        valid = row.size() == cols;
        for (int c = 0; valid && c < cols; ++c)
            valid = row.at(c).isString();
    }
    if (!valid) {
        m_dialogs.message(Dialogs::Icon::Warning,
                          PaletteDocument::AppTitle + u'.',
                          tr("Error reading %1").arg(path));
        return false;
    }

    History::WholeGrid kept;
    kept.rows = rows;
    kept.cols = cols;
    kept.texts.reserve(rows * cols);
    for (int r = 0; r < rows; ++r) {
        const QJsonArray row = cells.at(r).toArray();
        for (int c = 0; c < cols; ++c)
            kept.texts.append(row.at(c).toString());
    }
    kept.backs.fill(GridModel::NoColour, rows * cols);
    // Backgrounds as [row, column, colour] for every cell that has one.
    const QJsonArray backgrounds = copy.value(QStringLiteral("backgrounds")).toArray();
    for (const auto &value : backgrounds) {
        const QJsonArray b = value.toArray();
        const int r = b.at(0).toInt(-1);
        const int c = b.at(1).toInt(-1);
        if (r >= 0 && r < rows && c >= 0 && c < cols)
            kept.backs[r * cols + c] = std::uint32_t(b.at(2).toDouble());
    }
    kept.cell = {copy.value(QStringLiteral("row")).toInt(1), copy.value(QStringLiteral("col")).toInt(3)};
    kept.currentFile = copy.value(QStringLiteral("palette")).toString();
    kept.title = copy.value(QStringLiteral("title")).toString(PaletteDocument::AppTitle);
    kept.saveEnabled = copy.value(QStringLiteral("saveEnabled")).toBool();

    stash();
    // One step of the history: stepping back gives the grid as it was before.
    m_document.restoreWholeGrid(kept);

    // The grid holds unsaved work again: this program's copy takes it over at once, and only then
    // does the copy it came from go.
    m_hasBaseline = false;
    if (started() && jsonPath != copyPath() && writeCopyTo(copyPath(), QDateTime::currentDateTime())) {
        QFile::remove(jsonPath);
        QFile::remove(withoutSuffix(jsonPath) + kDat);
    }
    return true;
}

UnsavedWork::GridState UnsavedWork::captureGrid() const
{
    const GridModel &grid = m_document.grid();
    GridState state;
    state.rows = grid.Rows();
    state.cells.reserve(grid.Rows() * grid.Cols());
    state.swatches.reserve(grid.Rows() * grid.Cols());
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            state.cells.append(grid.TextMatrix(r, c));
            state.swatches.append(grid.cellBackColor(r, c));
        }
    }
    return state;
}

bool UnsavedWork::holdsUnsavedChanges() const
{
    return !m_hasBaseline || captureGrid() != m_baseline;
}

void UnsavedWork::takeBaseline()
{
    m_baseline = captureGrid();
    m_hasBaseline = true;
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
    writeCopyTo(copyPath(), QDateTime::currentDateTime());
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
    // Where the move fails, the copy stays in unsaved/ and counts as left behind at the next start.
    if (writeCopyTo(recoveredName(m_document.CurrentFile(), now) + kJson, now))
        removeOwnCopy();
    else
        writeCopyTo(copyPath(), now);
}

void UnsavedWork::close()
{
    if (!started())
        return;
    stash();
    ::unlink(QFile::encodeName(unsavedFolder() + u'/' + m_id + kLock).constData());
    ::close(m_lockFd);
    m_lockFd = -1;
}

void UnsavedWork::removeOwnCopy()
{
    if (!started())
        return;
    QFile::remove(copyPath());
    QFile::remove(withoutSuffix(copyPath()) + kDat);
}

QString UnsavedWork::recoveredName(const QString &palette, const QDateTime &time) const
{
    const QString name = palette.isEmpty() ? QStringLiteral("Untitled")
                                           : QFileInfo(palette).completeBaseName();
    const QString base = recoveredFolder() + u'/' + name + u' '
                         + time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate + kJson) || QFileInfo::exists(candidate + kDat); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

QByteArray UnsavedWork::paletteBytes() const
{
    const GridModel &grid = m_document.grid();
    QByteArray bytes;
    bytes.reserve(PaletteDocument::PaletteRows * 4);
    for (int row = 1; row <= PaletteDocument::PaletteRows; ++row) {
        for (int col = PaletteDocument::ColRed; col <= PaletteDocument::ColBlue; ++col) {
            const std::optional<std::int16_t> v = row < grid.Rows()
                                                      ? NumberText::toInt16(grid.TextMatrix(row, col))
                                                      : std::nullopt;
            bytes.append(char(v && *v >= 0 && *v <= 255 ? *v : 0));
        }
        bytes.append('\0');
    }
    return bytes;
}

QByteArray UnsavedWork::copyJson(const QDateTime &time) const
{
    const GridModel &grid = m_document.grid();
    QJsonArray cells;
    QJsonArray backgrounds;
    for (int r = 0; r < grid.Rows(); ++r) {
        QJsonArray row;
        for (int c = 0; c < grid.Cols(); ++c) {
            row.append(grid.TextMatrix(r, c));
            if (const std::uint32_t back = grid.cellBackColor(r, c); back != GridModel::NoColour)
                backgrounds.append(QJsonArray{r, c, double(back)});
        }
        cells.append(row);
    }
    QJsonObject copy;
    copy.insert(QStringLiteral("palette"), m_document.CurrentFile());
    copy.insert(QStringLiteral("title"), m_document.title());
    copy.insert(QStringLiteral("saveEnabled"), m_document.saveEnabled());
    copy.insert(QStringLiteral("time"), time.toString(Qt::ISODateWithMs));
    copy.insert(QStringLiteral("rows"), grid.Rows());
    copy.insert(QStringLiteral("cols"), grid.Cols());
    copy.insert(QStringLiteral("row"), grid.Row());
    copy.insert(QStringLiteral("col"), grid.Col());
    copy.insert(QStringLiteral("cells"), cells);
    copy.insert(QStringLiteral("backgrounds"), backgrounds);
    return QJsonDocument(copy).toJson(QJsonDocument::Indented);
}

bool UnsavedWork::writeCopyTo(const QString &jsonPath, const QDateTime &time) const
{
    // The palette first: the record names a complete copy only once both are written.
    const bool palette = SafeSave::write(withoutSuffix(jsonPath) + kDat, paletteBytes()).ok();
    return SafeSave::write(jsonPath, copyJson(time)).ok() && palette;
}
