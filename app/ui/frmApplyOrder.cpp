/*
 * Renumbers the pixels of indexed pictures to follow entries that moved in a palette's undo
 * history. The step chosen in m_from starts the span and the history's present index ends it;
 * plan() turns the span into a reordering and the palettes at both ends. showPreview() tries the
 * plan on the first picture in memory, while apply() checks the inputs, fixes them in a list of
 * jobs and hands these to a worker thread. The worker touches no widget: it posts its summary to
 * the GUI thread, which shows it and emits applied().
 */
#include "frmApplyOrder.h"

#include "base/Dialogs.h"
#include "document/PaletteDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr int kView = 240; // the side of each of the two views

// Fits a picture to a view. Small ones grow by a whole factor, so that each pixel stays an equal
// square: 64 by 32 gives 240 / 64 = 3 and is shown as 192 by 96. Larger ones shrink with their
// shape kept: 300 by 150 becomes 240 by 120. A null image gives a null pixmap, which empties the
// view.
QPixmap shown(const QImage &image)
{
    if (image.isNull())
        return {};
    // The null check has to come first: a null image is 0 by 0, and this would divide by zero. For
    // a side above kView the division gives 0, which max() raises to 1.
    const int zoom = std::max(1, kView / std::max(image.width(), image.height()));
    QImage big = image.convertToFormat(QImage::Format_ARGB32);
    // Both branches scale without smoothing, so no blended colours appear that the picture does
    // not hold.
    if (std::max(big.width(), big.height()) > kView)
        big = big.scaled(kView, kView, Qt::KeepAspectRatio, Qt::FastTransformation);
    else
        big = big.scaled(big.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return QPixmap::fromImage(big);
}

// Keeps a message box from growing with the number of pictures: 12 lines become the first 10 and
// "and 2 more", while 10 or fewer are shown whole.
QString listed(const QStringList &lines)
{
    constexpr int kMost = 10;
    QStringList shownLines = lines.mid(0, kMost);
    if (lines.size() > kMost)
        shownLines << frmApplyOrder::tr("and %n more", nullptr, int(lines.size() - kMost));
    return shownLines.join(u'\n');
}

} // namespace

frmApplyOrder::frmApplyOrder(PaletteDocument &document, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmApplyOrder"));
    setWindowTitle(tr("Apply Order to Pictures"));
    auto *layout = new QVBoxLayout(this);

    auto *pictures = new QGroupBox(tr("Pictures"), this);
    auto *pictureLayout = new QVBoxLayout(pictures);
    m_list = new QListWidget(pictures);
    m_list->setObjectName(QStringLiteral("lstPictures"));
    m_list->setAccessibleName(tr("Pictures"));
    pictureLayout->addWidget(m_list);
    auto *pictureButtons = new QHBoxLayout;
    auto *addFiles = new QPushButton(tr("Add &Pictures..."), pictures);
    addFiles->setObjectName(QStringLiteral("cmdAddPictures"));
    auto *addFolder = new QPushButton(tr("Add &Folder..."), pictures);
    addFolder->setObjectName(QStringLiteral("cmdAddFolder"));
    auto *clear = new QPushButton(tr("C&lear"), pictures);
    clear->setObjectName(QStringLiteral("cmdClear"));
    pictureButtons->addWidget(addFiles);
    pictureButtons->addWidget(addFolder);
    pictureButtons->addWidget(clear);
    pictureButtons->addStretch();
    pictureLayout->addLayout(pictureButtons);
    layout->addWidget(pictures);

    auto *fromRow = new QHBoxLayout;
    auto *fromLabel = new QLabel(tr("The pictures are drawn with the palette &as it was at:"), this);
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("cboFromStep"));
    fromLabel->setBuddy(m_from);
    fromRow->addWidget(fromLabel);
    fromRow->addWidget(m_from, 1);
    layout->addLayout(fromRow);

    auto *views = new QHBoxLayout;
    m_before = new QLabel(this);
    m_before->setObjectName(QStringLiteral("imgBefore"));
    m_after = new QLabel(this);
    m_after->setObjectName(QStringLiteral("imgAfter"));
    for (QLabel *view : {m_before, m_after}) {
        view->setMinimumSize(kView, kView);
        view->setAlignment(Qt::AlignCenter);
        view->setFrameShape(QFrame::StyledPanel);
    }
    m_before->setAccessibleName(tr("Before"));
    m_after->setAccessibleName(tr("After"));
    auto *beforeBox = new QVBoxLayout;
    beforeBox->addWidget(new QLabel(tr("Before:"), this));
    beforeBox->addWidget(m_before);
    auto *afterBox = new QVBoxLayout;
    afterBox->addWidget(new QLabel(tr("After, under the palette as it is now:"), this));
    afterBox->addWidget(m_after);
    views->addLayout(beforeBox);
    views->addLayout(afterBox);
    layout->addLayout(views);

    auto *output = new QGroupBox(tr("Write"), this);
    auto *outputLayout = new QGridLayout(output);
    m_intoFolder = new QRadioButton(tr("Into the &folder:"), output);
    m_intoFolder->setObjectName(QStringLiteral("optIntoFolder"));
    m_intoFolder->setChecked(true);
    m_output = new QLineEdit(output);
    m_output->setObjectName(QStringLiteral("txtOutput"));
    m_output->setAccessibleName(tr("Folder to write into"));
    auto *browse = new QPushButton(tr("&Browse..."), output);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    m_inPlace = new QRadioButton(tr("&In place, over the pictures"), output);
    m_inPlace->setObjectName(QStringLiteral("optInPlace"));
    m_anyTable = new QCheckBox(tr("Also renumber pictures whose colour table is &not this palette"), output);
    m_anyTable->setObjectName(QStringLiteral("chkAnyTable"));
    outputLayout->addWidget(m_intoFolder, 0, 0);
    outputLayout->addWidget(m_output, 0, 1);
    outputLayout->addWidget(browse, 0, 2);
    outputLayout->addWidget(m_inPlace, 1, 0, 1, 3);
    outputLayout->addWidget(m_anyTable, 2, 0, 1, 3);
    layout->addWidget(output);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_apply = new QPushButton(tr("&Apply"), this);
    m_apply->setObjectName(QStringLiteral("cmdApply"));
    m_apply->setDefault(true);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_apply);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(addFiles, &QPushButton::clicked, this, &frmApplyOrder::choosePictures);
    connect(addFolder, &QPushButton::clicked, this, &frmApplyOrder::chooseFolder);
    connect(clear, &QPushButton::clicked, this, [this] { setPictures({}); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = m_dialogs.pickFolder(m_output->text());
        if (!folder.isEmpty())
            m_output->setText(folder);
    });
    connect(m_from, &QComboBox::currentIndexChanged, this, &frmApplyOrder::showPreview);
    connect(m_apply, &QPushButton::clicked, this, &frmApplyOrder::apply);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Undo, redo and new commands move the history's present index, which is the end of the span
    // that plan() covers, so the steps offered and the preview both have to be made again.
    connect(&m_document.history(), &QUndoStack::indexChanged, this, [this] {
        fillSteps();
        showPreview();
    });
    connect(&m_document, &PaletteDocument::historyStarted, this, [this] {
        fillSteps();
        showPreview();
    });
    fillSteps();
}

// Rebuilds the steps on offer, one for each state from 0 up to the present index; undone steps
// beyond it are left out. It does not renew the preview itself, so a caller with pictures loaded
// follows it with showPreview().
void frmApplyOrder::fillSteps()
{
    const QUndoStack &history = m_document.history();
    // Read before clear(), which would lose the choice. An empty box means the first fill, where
    // -1 lets the last save be chosen.
    const int keep = m_from->count() > 0 ? fromIndex() : -1;
    // Without the blocker, clearing, filling and choosing would each emit currentIndexChanged, and
    // showPreview() would read the first picture from disk again for a half-filled box.
    const QSignalBlocker block(m_from);
    m_from->clear();
    const int clean = history.cleanIndex();
    for (int i = 0; i <= history.index(); ++i) {
        // State i is what command i - 1 led to, hence the shift by one: at history index 3 there
        // are four items, 0 being the origin and 3 the state after command 2. Only the first line
        // of a command's text is used.
        QString text = i == 0 ? m_document.historyOrigin() : history.text(i - 1).section(u'\n', 0, 0);
        if (i == clean)
            text = tr("%1 (saved)").arg(text);
        m_from->addItem(text, i);
    }
    // The earlier choice wins while it is still in range, then the saved state, then 0. With the
    // save at 2 and the history at 5, the first fill picks 2; after an undo to 1 both the choice
    // and the save lie ahead, so 0 is picked. cleanIndex() is -1 when no state counts as saved,
    // which the range test also turns away.
    const int start = keep >= 0 && keep <= history.index()     ? keep
                      : clean >= 0 && clean <= history.index() ? clean
                                                               : 0;
    m_from->setCurrentIndex(start);
}

// Looks the step up by the number stored with the item, not by its text. A step that is not on
// offer leaves the choice as it is; a new choice renews the preview through currentIndexChanged.
void frmApplyOrder::setFromIndex(int index)
{
    const int at = m_from->findData(index);
    if (at >= 0)
        m_from->setCurrentIndex(at);
}

int frmApplyOrder::fromIndex() const
{
    return m_from->currentData().toInt();
}

bool frmApplyOrder::choosePictures()
{
    const QStringList files = m_dialogs.pickFiles(m_lastFolder, tr("Indexed pictures (*.png *.bmp *.gif)"));
    if (files.isEmpty())
        return false;
    m_lastFolder = QFileInfo(files.front()).absolutePath();
    // setPictures() replaces the whole list, so the present paths are passed again in front of the
    // new ones.
    setPictures(pictures() + files);
    return true;
}

bool frmApplyOrder::chooseFolder()
{
    const QString folder = m_dialogs.pickFolder(m_lastFolder);
    if (folder.isEmpty())
        return false;
    m_lastFolder = folder;
    setPictures(pictures() + QStringList{folder});
    return true;
}

// Replaces the list and expands folders into the pictures below them. A path that is not a folder
// is taken as a file without a test of its name or existence, so a bad one shows up only when it
// is read. An empty list clears the window's pictures and views.
void frmApplyOrder::setPictures(const QStringList &paths)
{
    m_items.clear();
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            // A single file keeps only its name, so it lands directly in the output folder.
            m_items.append({path, info.fileName()});
            continue;
        }
        const QDir folder(path);
        QStringList found;
        QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = folder.relativeFilePath(file);
            // Leaves out names and folders that begin with a dot at any depth, such as
            // "old/.cache/a.png".
            if (IndexedArt::isPictureName(file) && !relative.startsWith(u'.')
                && !relative.contains(QStringLiteral("/.")))
                found << relative;
        }
        // The directory iterator promises no order. Sorting makes the list steady, and with it the
        // first picture, which is the one previewed.
        found.sort();
        for (const QString &relative : found)
            m_items.append({folder.filePath(relative), relative});
    }
    m_list->clear();
    for (const Item &item : m_items)
        m_list->addItem(item.path);
    showPreview();
}

QStringList frmApplyOrder::pictures() const
{
    QStringList paths;
    for (const Item &item : m_items)
        paths << item.path;
    return paths;
}

// Works out the span from the chosen step to the present, starting from the palette shown now. On
// an error the order and the earlier palette are left at their defaults, so callers test error
// before they use either.
frmApplyOrder::Plan frmApplyOrder::plan() const
{
    Plan plan;
    const QUndoStack &history = m_document.history();
    plan.after = m_document.shownPalette();
    const std::optional<Palette> before = History::paletteAt(history,
                                                             history.index(),
                                                             plan.after,
                                                             fromIndex());
    if (!before) {
        plan.error = tr("The palette at that step cannot be told: restoring unsaved work lies between. "
                        "Choose a later step.");
        return plan;
    }
    plan.before = *before;
    plan.order = History::orderBetween(history, fromIndex(), history.index());
    return plan;
}

// Reads the first picture and renumbers it in memory; no file is written. Both images are emptied
// first, so no picture, an unreadable one or a plan with an error leaves the views blank rather
// than showing an old result. It gives no message: apply() reports a plan's error.
void frmApplyOrder::showPreview()
{
    m_beforeImage = {};
    m_afterImage = {};
    if (!m_items.isEmpty()) {
        const IndexedArt::Read read = IndexedArt::read(m_items.front().path);
        const Plan p = plan();
        if (read.ok() && p.error.isEmpty()) {
            m_beforeImage = read.picture.indices;
            m_afterImage = IndexedArt::reindexed(read.picture, p.order.reordering, p.after).indices;
        }
    }
    m_before->setPixmap(shown(m_beforeImage));
    m_after->setPixmap(shown(m_afterImage));
}

// Each check returns before m_applying is set, so a refused or declined run leaves the button
// enabled and emits no applied(). Once the worker starts, applied() comes later, after the summary
// has been shown.
void frmApplyOrder::apply()
{
    if (m_applying)
        return;
    const QString title = tr("Apply Order to Pictures");
    if (m_items.isEmpty()) {
        m_dialogs.message(Dialogs::Icon::Information, title, tr("Choose the pictures to renumber first."));
        return;
    }
    const Plan p = plan();
    if (!p.error.isEmpty()) {
        m_dialogs.message(Dialogs::Icon::Warning, title, p.error);
        return;
    }
    const bool inPlace = m_inPlace->isChecked();
    const QString folder = m_output->text().trimmed();
    if (!inPlace && folder.isEmpty()) {
        m_dialogs.message(Dialogs::Icon::Information,
                          title,
                          tr("Choose the folder to write the pictures into."));
        return;
    }
    if (inPlace
        && !m_dialogs.confirm(title,
                              tr("Write over the pictures chosen (%n)? Only the pixels' entries and the "
                                 "colour tables change; each picture keeps its look.",
                                 nullptr,
                                 int(m_items.size())),
                              tr("Write Over")))
        return;

    // One picture's work as fixed on the GUI thread. A clash that is not empty is the message for
    // a picture that must not be written, and the worker then skips it.
    struct Job
    {
        IndexedArt::FileJob job;
        QString clash;
    };
    // The jobs copy what the controls say now, and the worker gets copies of the jobs and the
    // plan. Changes to the list, the options or the palette during the run do not reach it.
    QList<Job> jobs;
    for (const Item &item : m_items) {
        Job job{{item.path,
                 inPlace ? item.path : QDir(folder).filePath(item.relative),
                 inPlace,
                 m_anyTable->isChecked(),
                 false},
                {}};
        const QFileInfo in(item.path), out(job.job.output);
        // Canonical paths resolve links and "..", so two spellings of one file compare equal. The
        // test for existence is needed because the canonical path of a missing file is empty, and
        // two missing files would seem to be the same. Only the picture concerned is refused; the
        // others go on.
        if (!inPlace && out.exists() && in.canonicalFilePath() == out.canonicalFilePath())
            job.clash = tr("%1: not written: the folder chosen holds the picture itself; choose another "
                           "folder or In place.")
                            .arg(item.path);
        jobs << job;
    }

    m_applying = true;
    m_apply->setEnabled(false);
    // The window may be destroyed while the worker runs. The pointer then becomes null, and the
    // posted function tests it on the GUI thread before it touches a member.
    QPointer<frmApplyOrder> self(this);
    // An empty folder stands for "in place" inside the worker, both for making folders and for the
    // wording of the summary.
    const QString where = inPlace ? QString() : folder;
    QThread *worker = QThread::create([self, jobs, p, where, title] {
        QStringList written, leftAlone, failed;
        for (const Job &job : jobs) {
            if (!job.clash.isEmpty()) {
                failed << job.clash;
                continue;
            }
            // Done for each picture, since the subfolders kept from a chosen folder may not exist
            // below the output folder yet.
            if (!where.isEmpty())
                QDir().mkpath(QFileInfo(job.job.output).absolutePath());
            const IndexedArt::FileResult result = IndexedArt::reindexFile(job.job,
                                                                          p.order.reordering,
                                                                          p.before,
                                                                          p.after);
            // A picture that is refused or fails does not stop the run. Another colour table is
            // counted apart from failures, because the user can have such pictures renumbered by
            // ticking the box.
            if (result.ok())
                written << job.job.input;
            else if (result.status == IndexedArt::FileStatus::OtherTable)
                leftAlone << result.message;
            else
                failed << result.message;
        }
        QStringList lines;
        // tr() puts the count in place of %n itself, which leaves %1 for the folder.
        lines << (where.isEmpty()
                      ? tr("Pictures renumbered in place: %n.", nullptr, int(written.size()))
                      : tr("Pictures renumbered into %1: %n.", nullptr, int(written.size())).arg(where));
        if (p.order.reordering.isIdentity())
            lines << tr("The steps chosen move no entries: the pictures keep their entries and take the "
                        "palette as their colour table.");
        if (!p.order.made.isEmpty())
            lines << tr("These steps made colours rather than moving them, so their entries keep their "
                        "pixels:\n%1")
                         .arg(listed(p.order.made));
        if (!leftAlone.isEmpty())
            lines << tr("Pictures left alone, as their colour table is not this palette (check \"Also "
                        "renumber\" to go "
                        "on): %n\n%1",
                        nullptr,
                        int(leftAlone.size()))
                         .arg(listed(leftAlone));
        if (!failed.isEmpty())
            lines << tr("Pictures that failed: %n\n%1", nullptr, int(failed.size())).arg(listed(failed));
        const QString summary = lines.join(QStringLiteral("\n\n"));
        // Pictures left alone also turn the message into a warning, so that a run that skipped
        // some does not look complete.
        const bool bad = !failed.isEmpty() || !leftAlone.isEmpty();
        // Posted to the application object, which lives in the GUI thread, because widgets may be
        // used only there. The flag and the button are restored before the message, so the window
        // is ready again while the message is up.
        QMetaObject::invokeMethod(qApp, [self, summary, bad, title] {
            if (!self)
                return;
            self->m_applying = false;
            self->m_apply->setEnabled(true);
            self->m_dialogs.message(bad ? Dialogs::Icon::Warning : Dialogs::Icon::Information, title, summary);
            emit self->applied(summary);
        });
    });
    // The thread object has no parent and removes itself when it finishes, so closing the window
    // does not end the run. The connection is made before start() so that a short run cannot
    // finish unnoticed.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}
