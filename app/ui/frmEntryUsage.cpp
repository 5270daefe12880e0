/*
 * Shows how many pictures and pixels of the chosen art use each palette entry, in a sortable list
 * and, when there is one, on the swatch board. Chosen files or a folder go to countArt, which
 * counts on a worker thread and hands the result back to the main thread. The result is stored in
 * the shared ArtUsage, whose changed signal leads to showUsage; that refills the list and ends in
 * applyFilter. Each request has its own cancel flag, shared by window and worker, so that the
 * result of a replaced count is dropped.
 */
#include "frmEntryUsage.h"

#include "SwatchBoard.h"
#include "base/Dialogs.h"
#include "document/PaletteDocument.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

QString pictureFilter()
{
    return frmEntryUsage::tr("Indexed pictures (*.png *.bmp *.gif)");
}

// A number the list sorts as a number.
QTableWidgetItem *numberItem(qint64 value)
{
    // As text, 10 would sort before 9; a number stored under the display role is compared by
    // value.
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, QVariant::fromValue(value));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

frmEntryUsage::frmEntryUsage(
    PaletteDocument &document, Dialogs &dialogs, ArtUsage &usage, SwatchBoard *board, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_usage(usage)
    , m_board(board)
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("frmEntryUsage"));
    setWindowTitle(tr("Entry Usage"));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    m_pictures = new QPushButton(tr("Choose &Pictures..."), this);
    m_pictures->setObjectName(QStringLiteral("cmdPictures"));
    m_folder = new QPushButton(tr("Choose &Folder..."), this);
    m_folder->setObjectName(QStringLiteral("cmdFolder"));
    buttons->addWidget(m_pictures);
    buttons->addWidget(m_folder);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_summary = new QLabel(tr("No art chosen."), this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(tr("&Show:"), this);
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("cboFilter"));
    m_filter->addItems({tr("All entries"), tr("Only unused entries"), tr("Only used entries")});
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    layout->addLayout(filterRow);
    m_list = new QTableWidget(Palette::Size, 3, this);
    m_list->setObjectName(QStringLiteral("lstUsage"));
    m_list->setHorizontalHeaderLabels({tr("Entry"), tr("Pictures"), tr("Pixels")});
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setAccessibleName(tr("Entry usage"));
    layout->addWidget(m_list, 1);
    resize(360, 480);

    connect(m_pictures, &QPushButton::clicked, this, &frmEntryUsage::choosePictures);
    connect(m_folder, &QPushButton::clicked, this, &frmEntryUsage::chooseFolder);
    // Connected after the items were added: adding them moves the index from -1 to 0, and
    // applyFilter must not run before showUsage has put an item in each row.
    connect(m_filter, &QComboBox::currentIndexChanged, this, &frmEntryUsage::applyFilter);
    connect(&m_usage, &ArtUsage::changed, this, &frmEntryUsage::showUsage);
    // A row of the list makes its entry current, as a click on the board does.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        // Sorting moves rows, so the entry is read from the first column and not taken from the
        // row number.
        if (const QTableWidgetItem *item = m_list->item(row, 0))
            m_document.setCurrentEntry(item->data(Qt::DisplayRole).toInt());
    });
    if (m_board)
        m_board->setUsage(&m_usage);
    showUsage();
}

// The worker is not waited for. It holds its own reference to the flag, which therefore outlives
// the window, and a result that arrives later is dropped.
frmEntryUsage::~frmEntryUsage()
{
    m_cancel->store(true);
}

// True means that a count was started, not that it found anything; the outcome comes later, with
// counted(). Cancelling leaves the remembered folder and the present usage as they were.
bool frmEntryUsage::choosePictures()
{
    const QStringList files = m_dialogs.pickFiles(m_lastFolder, pictureFilter());
    if (files.isEmpty())
        return false;
    m_lastFolder = QFileInfo(files.front()).absolutePath();
    countArt(files);
    return true;
}

bool frmEntryUsage::chooseFolder()
{
    const QString folder = m_dialogs.pickFolder(m_lastFolder);
    if (folder.isEmpty())
        return false;
    m_lastFolder = folder;
    countArt({folder});
    return true;
}

void frmEntryUsage::countArt(const QStringList &paths)
{
    // The newest request wins: the one counting goes on to its end, unseen.
    m_cancel->store(true);
    // A new flag, not the old one set back to false: the replaced worker still holds the old one,
    // which must stay true for its result to be thrown away.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_counting = true;
    m_summary->setText(tr("Counting..."));
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    QPointer<frmEntryUsage> self(this);
    QThread *worker = QThread::create([self, paths, cancel] {
        const ArtUsage::Counted counted = ArtUsage::count(ArtUsage::picturesIn(paths), cancel.get());
        // Posted to the application object, so this part runs on the main thread, where widgets
        // may be touched, and does not need the window to exist. A null self means the window was
        // destroyed, a set flag that a newer request took over; in both cases counted() is not
        // emitted.
        QMetaObject::invokeMethod(qApp, [self, counted, cancel] {
            if (!self || cancel->load())
                return;
            // Cleared before the usage is set or shown, since showUsage leaves the summary text
            // alone while this is true.
            self->m_counting = false;
            const QString failed = counted.errors.isEmpty() ? QString() : u'\n' + counted.errors.join(u'\n');
            if (counted.files.isEmpty()) {
                self->m_dialogs.message(Dialogs::Icon::Warning,
                                        tr("Entry Usage"),
                                        tr("No indexed picture could be counted: the art chosen before "
                                           "is kept.")
                                            + failed);
                self->showUsage();
            } else {
                self->m_usage.set(counted);
                if (!counted.errors.isEmpty())
                    self->m_dialogs.message(Dialogs::Icon::Warning,
                                            tr("Entry Usage"),
                                            tr("Pictures that could not be read and are not counted (an "
                                               "entry only they use shows "
                                               "as unused): %n",
                                               nullptr,
                                               int(counted.errors.size()))
                                                + failed);
            }
            emit self->counted();
        });
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void frmEntryUsage::showUsage()
{
    const bool has = m_usage.has();
    if (!m_counting)
        m_summary->setText(
            has ? tr("Pictures counted: %n; entries unused: %1 of 256.", nullptr, m_usage.usage().pictureCount)
                      .arg(m_usage.usage().unused().count())
                : tr("No art chosen."));
    const bool sorting = m_list->isSortingEnabled();
    // With sorting on, setItem could move the row being filled, and the row numbers collected
    // below would no longer fit.
    m_list->setSortingEnabled(false);
    // The list keeps the order the user sorted it by: rows are found by their entry.
    QList<int> rowOf(Palette::Size, -1);
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (const QTableWidgetItem *item = m_list->item(row, 0))
            rowOf[item->data(Qt::DisplayRole).toInt()] = row;
    for (int i = 0; i < Palette::Size; ++i) {
        // On the first fill there are no items, so entry i goes to row i. Later, if sorting has
        // put entry 5 in row 0, rowOf[5] is 0 and its new counts go there.
        const int row = rowOf[i] >= 0 ? rowOf[i] : i;
        m_list->setItem(row, 0, numberItem(i));
        m_list->setItem(row, 1, numberItem(has ? m_usage.usage().pictures[std::size_t(i)] : 0));
        m_list->setItem(row, 2, numberItem(has ? m_usage.usage().pixels[std::size_t(i)] : 0));
        const PaletteEntry c = m_document.shownColour(i);
        m_list->item(row, 0)->setData(Qt::DecorationRole, QColor(c.red, c.green, c.blue));
        m_list->item(row, 0)->setToolTip(has ? m_usage.usage().entryText(i) : QString());
    }
    // Switching sorting on sorts at once by the header's current column and order, which keeps the
    // user's choice. The first fill has no such choice yet and is ordered by entry.
    m_list->setSortingEnabled(true);
    if (!sorting)
        m_list->sortByColumn(0, Qt::AscendingOrder);
    applyFilter();
}

void frmEntryUsage::applyFilter()
{
    // The combo box index is cast straight to the filter, so its items must stay in the enum's
    // order; -1, nothing chosen, counts as 0.
    const auto filter = SwatchBoard::UsageFilter(std::max(0, m_filter->currentIndex()));
    if (m_board)
        m_board->setUsageFilter(filter);
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const int entry = m_list->item(row, 0)->data(Qt::DisplayRole).toInt();
        const bool used = m_usage.has() && m_usage.usage().pixels[std::size_t(entry)] > 0;
        // Until art has been counted no row is hidden, whatever the filter. After that an entry
        // with 12 pixels is hidden under "Only unused entries", and one with 0 pixels under "Only
        // used entries".
        const bool hidden = m_usage.has()
                            && ((filter == SwatchBoard::UsageFilter::Unused && used)
                                || (filter == SwatchBoard::UsageFilter::Used && !used));
        m_list->setRowHidden(row, hidden);
    }
}
