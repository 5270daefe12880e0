/*
 * Finds indexed pictures, counts their use of the palette entries and keeps that count matched to
 * the undo history. picturesIn() and count() are static and touch no object; set() stores what
 * they found together with the history index it belongs to. From then on follow() runs at each
 * index change and carries the usage from m_index to the new index.
 */
#include "editors/ArtUsage.h"

#include "document/PaletteDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QThreadPool>

#include <mutex>

ArtUsage::ArtUsage(PaletteDocument &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    m_index = document.history().index();
    connect(&document.history(), &QUndoStack::indexChanged, this, &ArtUsage::follow);
    // A new history starts from the palette as opened: the art's entries are taken as they are.
    connect(&document, &PaletteDocument::historyStarted, this, [this] {
        m_index = m_document.history().index();
    });
}

QStringList ArtUsage::picturesIn(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            files << path;
            continue;
        }
        QStringList found;
        QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The path is tested relative to the folder given, so a hidden folder above it, as in
            // "/data/.art/set", does not shut out its pictures.
            if (!it.fileName().startsWith(u'.') && IndexedArt::isPictureName(file)
                && !QDir(path).relativeFilePath(file).contains(QStringLiteral("/.")))
                found << file;
        }
        // Sorting covers one folder's files at a time; the paths themselves keep the order they
        // were given in.
        found.sort();
        files << found;
    }
    return files;
}

ArtUsage::Counted ArtUsage::count(const QStringList &files, const std::atomic<bool> *cancel)
{
    Counted counted;
    std::mutex mutex;
    // Each task writes only the slot of its own file, so errors need no lock, unlike the shared
    // usage. Reading the slots after waitForDone() gives lists in file order, whichever thread
    // finished first.
    std::vector<QString> errors(std::size_t(files.size()));
    QThreadPool pool;
    for (qsizetype i = 0; i < files.size(); ++i) {
        pool.start([&, i] {
            if (cancel && cancel->load())
                return;
            const IndexedArt::FileCounts one = IndexedArt::countFile(files[i]);
            if (!one.ok()) {
                errors[std::size_t(i)] = one.error;
                return;
            }
            const std::lock_guard lock(mutex);
            counted.usage.add(one.counts);
        });
    }
    pool.waitForDone();
    counted.cancelled = cancel && cancel->load();
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!errors[std::size_t(i)].isEmpty())
            counted.errors << errors[std::size_t(i)];
        else
            counted.files << files[i];
    }
    return counted;
}

void ArtUsage::set(const Counted &counted)
{
    m_usage = counted.usage;
    m_files = counted.files;
    m_has = true;
    m_index = m_document.history().index();
    emit changed();
}

void ArtUsage::clear()
{
    m_has = false;
    m_usage = {};
    m_files.clear();
    emit changed();
}

void ArtUsage::follow(int index)
{
    if (m_has && index != m_index) {
        // The order runs from the index the usage matches to the new one, so an undo from 6 to 4
        // asks for the way back over two steps.
        const History::Order order = History::orderBetween(m_document.history(), m_index, index);
        if (!order.reordering.isIdentity()) {
            m_usage = m_usage.reordered(order.reordering);
            m_index = index;
            emit changed();
            return;
        }
    }
    // Also reached without art and for steps that move no colours, so the next change is measured
    // from the right place.
    m_index = index;
}
