/*
 * Remaps a picture to the palette being edited and shows the original and the result side by side,
 * with saving of the result. Control and grid changes restart a short timer; when it fires, the
 * settings and palette are gathered into a Request and compared with the ones running, shown and
 * last failed, so a remap starts only when none of them fits. Reading and remapping run on one
 * background worker, which hands back a function that updates the window. Saving waits until the
 * result shown matches the current settings, then writes it on a separate thread, and new requests
 * are put off until that is over.
 */
#include "frmRemap.h"

#include "AccessibleWindows.h"
#include "PictureCanvas.h"
#include "WorkProgress.h"
#include "base/Dialogs.h"
#include "base/PosixName.h"
#include "document/PaletteDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <thread>

namespace {

// Only these two choices are remembered between windows; distance, dither, strength and
// transparent entry start from the values set in the constructor.
const QString EntriesKey = QStringLiteral("remap/entries");
const QString WithoutTribesKey = QStringLiteral("remap/withoutTribes");

// Puts a canvas into a named scroll area, which takes ownership of it; that is why the canvases
// are created without a parent.
QScrollArea *scrolled(PictureCanvas *canvas,
                      const QString &name,
                      const QString &accessibleName,
                      QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setWidget(canvas);
    // The canvas keeps its own size, so the zoom decides how large it is and the scroll bars
    // appear when it does not fit.
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignCenter);
    // A tab stop with a name: the arrow keys scroll both pictures from here.
    scroll->setAccessibleName(accessibleName);
    canvas->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

// Compares device and inode together, since an inode number is unique only within one device. When
// either path cannot be examined the answer is false, so a name that does not exist yet counts as
// a different file.
bool sameFile(const QString &a, const QString &b)
{
    struct stat first
    {
    }, second{};
    return PosixName::statOf(a, first) && PosixName::statOf(b, second) && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

} // namespace

// Compares the settings and the palette but leaves out the cancel pointer, which belongs to a
// single run. Comparing strength exactly works because both sides come from the same whole slider
// value divided by 100.
bool frmRemap::Request::operator==(const Request &other) const
{
    const Remap::Options &a = options;
    const Remap::Options &b = other.options;
    return a.allowed == b.allowed && a.metric == b.metric && a.dither == b.dither && a.strength == b.strength
           && a.transparent == b.transparent && palette == other.palette;
}

frmRemap::frmRemap(PaletteDocument &document, Dialogs &dialogs, QSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmRemap"));
    setWindowTitle(tr("Remap Picture"));
    AccessibleWindows::install();

    auto *open = new QPushButton(tr("&Open Picture..."), this);
    open->setObjectName(QStringLiteral("cmdOpen"));
    connect(open, &QPushButton::clicked, this, &frmRemap::choosePicture);
    m_save = new QPushButton(tr("&Save As..."), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    // Stays disabled until pictureRead() has a picture to remap and save.
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, &frmRemap::saveAs);

    QLabel *zoomLabel = nullptr;
    m_zoomBox = PictureCanvas::zoomBox(this, zoomLabel, [this](int zoom) { setZoom(zoom); });

    // The text is restored as it was left, even if it does not parse; request() then reports the
    // error once a picture is open.
    m_entries = new QLineEdit(m_settings.value(EntriesKey, QStringLiteral("0..255")).toString(), this);
    m_entries->setObjectName(QStringLiteral("txtEntries"));
    m_entries->setAccessibleName(tr("Allowed entries"));
    m_withoutTribes = new QCheckBox(tr("Leave out the &tribes' entries (216..247)"), this);
    m_withoutTribes->setObjectName(QStringLiteral("chkWithoutTribes"));
    m_withoutTribes->setChecked(m_settings.value(WithoutTribesKey, false).toBool());

    m_metric = new QComboBox(this);
    m_metric->setObjectName(QStringLiteral("cboMetric"));
    // The enum value is stored as item data and read back by options(), so the order and wording
    // of the items do not affect the result.
    m_metric->addItem(tr("OKLab"), int(Remap::Metric::OkLab));
    m_metric->addItem(tr("CIEDE2000 (slower)"), int(Remap::Metric::Ciede2000));
    m_metric->addItem(tr("RGB"), int(Remap::Metric::Rgb));

    m_dither = new QComboBox(this);
    m_dither->setObjectName(QStringLiteral("cboDither"));
    m_dither->addItem(tr("Floyd-Steinberg"), int(Remap::Dither::FloydSteinberg));
    m_dither->addItem(tr("Ordered 8x8"), int(Remap::Dither::Bayer));
    m_dither->addItem(tr("None"), int(Remap::Dither::None));

    m_strength = new QSlider(Qt::Horizontal, this);
    m_strength->setObjectName(QStringLiteral("sldStrength"));
    m_strength->setRange(0, 100);
    m_strength->setValue(100);
    m_strength->setAccessibleName(tr("Dither strength"));
    m_strengthValue = new QLabel(this);
    m_strengthValue->setObjectName(QStringLiteral("lblStrength"));
    // As wide as its widest number, so the slider does not move as the number changes.
    m_strengthValue->setMinimumWidth(m_strengthValue->fontMetrics().horizontalAdvance(tr("%1%").arg(100)));
    m_strengthValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_transparent = new QSpinBox(this);
    m_transparent->setObjectName(QStringLiteral("spnTransparent"));
    m_transparent->setRange(-1, 255);
    m_transparent->setValue(-1);
    // The special text replaces the minimum value, so -1 reads "None"; options() passes that -1
    // on, outside the entry numbers 0 to 255.
    m_transparent->setSpecialValueText(tr("None"));

    auto *form = new QFormLayout;
    auto *entriesRow = new QHBoxLayout;
    entriesRow->addWidget(m_entries, 1);
    entriesRow->addWidget(m_withoutTribes);
    auto *entriesLabel = new QLabel(tr("Allowed &entries:"), this);
    entriesLabel->setBuddy(m_entries);
    form->addRow(entriesLabel, entriesRow);
    auto *choices = new QHBoxLayout;
    auto *metricLabel = new QLabel(tr("&Distance:"), this);
    metricLabel->setBuddy(m_metric);
    auto *ditherLabel = new QLabel(tr("D&ither:"), this);
    ditherLabel->setBuddy(m_dither);
    auto *strengthLabel = new QLabel(tr("St&rength:"), this);
    strengthLabel->setBuddy(m_strength);
    auto *transparentLabel = new QLabel(tr("Tr&ansparent entry:"), this);
    transparentLabel->setBuddy(m_transparent);
    choices->addWidget(metricLabel);
    choices->addWidget(m_metric);
    choices->addSpacing(12);
    choices->addWidget(ditherLabel);
    choices->addWidget(m_dither);
    choices->addWidget(strengthLabel);
    choices->addWidget(m_strength, 1);
    choices->addWidget(m_strengthValue);
    choices->addSpacing(12);
    choices->addWidget(transparentLabel);
    choices->addWidget(m_transparent);
    form->addRow(choices);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(m_save);
    buttons->addSpacing(12);
    buttons->addWidget(zoomLabel);
    buttons->addWidget(m_zoomBox);
    buttons->addStretch();

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblPicture"));

    m_originalCanvas = new PictureCanvas;
    m_originalCanvas->setObjectName(QStringLiteral("picOriginal"));
    m_originalCanvas->setAccessibleName(tr("Original picture"));
    m_remappedCanvas = new PictureCanvas;
    m_remappedCanvas->setObjectName(QStringLiteral("picRemapped"));
    m_remappedCanvas->setAccessibleName(tr("Remapped picture"));
    m_originalScroll = scrolled(m_originalCanvas, QStringLiteral("scrOriginal"), tr("Original picture"), this);
    m_remappedScroll = scrolled(m_remappedCanvas, QStringLiteral("scrRemapped"), tr("Remapped picture"), this);
    // Both panes show the same part of the picture: scrolling one scrolls the other, and a pane whose
    // range changes (a new zoom, the remapped picture coming in) takes the other's place again.
    const std::pair<QScrollBar *, QScrollBar *> together[] = {
        {m_originalScroll->horizontalScrollBar(), m_remappedScroll->horizontalScrollBar()},
        {m_remappedScroll->horizontalScrollBar(), m_originalScroll->horizontalScrollBar()},
        {m_originalScroll->verticalScrollBar(), m_remappedScroll->verticalScrollBar()},
        {m_remappedScroll->verticalScrollBar(), m_originalScroll->verticalScrollBar()},
    };
    // Linking both directions does not loop, because setValue() with an unchanged value sends no
    // signal. If the source moves to 300 while the target's range is still 0 to 0, the target
    // stays at 0 and does not pull the source back; when its range grows to 0 to 800, the second
    // connection moves it to 300.
    for (const auto &pair : together) {
        QScrollBar *source = pair.first;
        QScrollBar *target = pair.second;
        connect(source, &QScrollBar::valueChanged, target, &QScrollBar::setValue);
        connect(target, &QScrollBar::rangeChanged, source, [source, target] {
            target->setValue(source->value());
        });
    }
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(m_originalScroll, 1);
    pictures->addWidget(m_remappedScroll, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgRemap"));
    m_progress->setAccessibleName(tr("Remap progress"));
    m_progress->setVisible(false);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setVisible(false);
    connect(m_cancel, &QPushButton::clicked, this, &frmRemap::cancelRemap);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    statusRow->addWidget(m_cancel);

    m_difference = new QLabel(this);
    m_difference->setObjectName(QStringLiteral("lblDifference"));
    m_difference->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(form);
    layout->addWidget(m_info);
    layout->addLayout(pictures, 1);
    layout->addLayout(statusRow);
    layout->addWidget(m_difference);
    resize(1000, 640);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Closing hides the window, so hideEvent() stores the remembered settings on this path too.
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    m_timer = new QTimer(this);
    // Each start() begins the 150 ms again, so a burst of changes leads to one request: five keys
    // typed 100 ms apart give a single remap, 150 ms after the fifth.
    m_timer->setSingleShot(true);
    m_timer->setInterval(150);
    connect(m_timer, &QTimer::timeout, this, &frmRemap::request);
    m_progressTimer = new QTimer(this);
    // Repeats every 100 ms while work runs; updateProgress() stops it once the worker is idle.
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &frmRemap::updateProgress);

    // The change signals are connected after the controls have their first values and the timer
    // exists, so building the window starts no request.
    auto changed = [this] { settingsChanged(); };
    connect(m_entries, &QLineEdit::textChanged, this, changed);
    connect(m_withoutTribes, &QCheckBox::toggled, this, changed);
    connect(m_metric, &QComboBox::currentIndexChanged, this, changed);
    connect(m_dither, &QComboBox::currentIndexChanged, this, [this] {
        // Without dithering the slider is disabled but keeps its value, which still goes into the
        // Request and counts when two are compared.
        m_strength->setEnabled(Remap::Dither(m_dither->currentData().toInt()) != Remap::Dither::None);
        settingsChanged();
    });
    auto showStrength = [this](int value) { m_strengthValue->setText(tr("%1%").arg(value)); };
    // Called once by hand because the slider got its value before this connection existed.
    showStrength(m_strength->value());
    connect(m_strength, &QSlider::valueChanged, this, showStrength);
    connect(m_strength, &QSlider::valueChanged, this, changed);
    connect(m_transparent, &QSpinBox::valueChanged, this, changed);

    GridModel *grid = &m_document.grid();
    // Single edits arrive as dataChanged and a replaced grid as modelReset; both share the timer
    // with the controls. qOverload<> picks the start() without arguments, which keeps the interval
    // set above.
    connect(grid, &QAbstractItemModel::dataChanged, m_timer, qOverload<>(&QTimer::start));
    connect(grid, &QAbstractItemModel::modelReset, m_timer, qOverload<>(&QTimer::start));
}

// Covers a window that is destroyed without having been hidden since its last change.
frmRemap::~frmRemap()
{
    rememberSettings();
}

// Turns the controls into remap options. A range that does not parse is reported only through
// error, when one is given; the options are filled in and returned regardless, so a caller has to
// look at the error text before using them.
Remap::Options frmRemap::options(QString *error) const
{
    Remap::Options options;
    const EntryRange::Parse parsed = EntryRange::parse(m_entries->text());
    if (!parsed.ok() && error)
        *error = parsed.error;
    options.allowed = parsed.entries;
    // Applied after parsing, so it narrows whatever was typed: by the range on the check box,
    // 0..255 keeps 224 of its 256 entries.
    if (m_withoutTribes->isChecked())
        options.allowed = Remap::withoutTribes(options.allowed);
    options.metric = Remap::Metric(m_metric->currentData().toInt());
    options.dither = Remap::Dither(m_dither->currentData().toInt());
    // The slider's percentage becomes a fraction, for example 75 becomes 0.75.
    options.strength = m_strength->value() / 100.0;
    options.transparent = m_transparent->value();
    return options;
}

// Only restarts the wait; the controls are read when request() runs, so intermediate values are
// not even parsed.
void frmRemap::settingsChanged()
{
    m_timer->start();
}

void frmRemap::rememberSettings()
{
    // Written when the window goes, not at each key: writing the settings file while the user types
    // would hold up the next key.
    m_settings.setValue(EntriesKey, m_entries->text());
    m_settings.setValue(WithoutTribesKey, m_withoutTribes->isChecked());
}

void frmRemap::hideEvent(QHideEvent *event)
{
    rememberSettings();
    QWidget::hideEvent(event);
}

bool frmRemap::choosePicture()
{
    const QString filter = tr("Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.tga *.webp)") + QStringLiteral(";;")
                           + tr("All files (*)");
    // Starts in the open picture's folder, otherwise in the palette file's folder, otherwise in
    // the home folder.
    const QString start = !m_path.isEmpty() ? QFileInfo(m_path).absolutePath()
                          : !m_document.CurrentFile().isEmpty()
                              ? QFileInfo(m_document.CurrentFile()).absolutePath()
                              : QDir::homePath();
    const QString path = m_dialogs.pickFile(Dialogs::FileMode::Open, start, filter, {});
    if (path.isEmpty())
        return false;
    return openPicture(path);
}

// True means that reading has started, not that the picture was usable: that is known only in
// pictureRead(), which shows the message on failure. While a save is going on it refuses, so the
// picture and its path do not change under saveAs().
bool frmRemap::openPicture(const QString &path)
{
    if (m_saving)
        return false;
    // Read on the worker too: a large picture takes a while to decode. The picture shown stays
    // until the new one is in.
    m_timer->stop();
    // From here until pictureRead() or a cancel, request() does nothing and saveAs() refuses. The
    // running request is forgotten because the work being started is a read, not a remap.
    m_reading = true;
    m_runningRequest.reset();
    m_save->setEnabled(false);
    QPointer<frmRemap> self(this);
    // The worker part touches no widget; it returns a function that does. That function checks the
    // QPointer first, so a result for a window already destroyed is dropped.
    m_work.start([self, path](const std::atomic<bool> &cancel, std::atomic<int> &) -> BackgroundWork::Deliver {
        const Remap::PictureRead read = Remap::readPicture(path);
        if (cancel.load())
            return {};
        return [self, path, read] {
            if (self)
                self->pictureRead(path, read);
        };
    });
    setStatus(tr("Opening %1...").arg(PosixName::shown(QFileInfo(path).fileName())));
    m_progressTimer->start();
    return true;
}

// Takes over a picture that was read. When it was refused, the earlier picture, its path and its
// result are left as they were, and Save is enabled again only if there is such a picture.
void frmRemap::pictureRead(const QString &path, const Remap::PictureRead &read)
{
    m_reading = false;
    updateProgress();
    if (!read.ok()) {
        m_save->setEnabled(!m_original.isNull());
        setStatus({});
        m_dialogs.message(Dialogs::Icon::Warning, tr("Terravane Palette Editor"), read.error);
        emit pictureRefused();
        return;
    }
    m_path = path;
    m_original = read.image;
    m_originalCanvas->setImage(&m_original);
    m_info->setText(tr("%1: %2 x %3 pixels")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(m_original.width())
                        .arg(m_original.height()));
    // A Request does not say which picture it was made for, so all results of the previous one
    // must be forgotten. Otherwise unchanged settings would equal m_shownRequest and request()
    // would never remap the new picture.
    m_indices = QImage();
    m_shown = QImage();
    m_shownRequest.reset();
    m_runningRequest.reset();
    m_failedRequest.reset();
    m_remappedCanvas->setImage(nullptr);
    m_difference->clear();
    m_save->setEnabled(true);
    // Skips the 150 ms wait, since there are no further changes to collect.
    remapNow();
}

void frmRemap::setZoom(int zoom)
{
    // The other pane follows the original's scroll bars.
    if (PictureCanvas::showZoom(m_zoomBox, zoom))
        PictureCanvas::zoomAround(*m_originalScroll, {m_originalCanvas, m_remappedCanvas}, zoom);
}

int frmRemap::zoom() const
{
    return m_originalCanvas->zoom();
}

// Takes a snapshot of the settings and a copy of the palette, so later edits of the grid cannot
// alter a remap under way. It gives nothing when the range or a palette entry is unusable; error
// is written only then and must not be null.
std::optional<frmRemap::Request> frmRemap::currentRequest(QString *error) const
{
    QString wrong;
    Request made{options(&wrong), Palette()};
    if (!wrong.isEmpty()) {
        *error = wrong;
        return std::nullopt;
    }
    const std::optional<Palette> palette = m_document.palette();
    if (!palette) {
        *error = tr("A palette entry holds a value that is not a number from 0 to 255.");
        return std::nullopt;
    }
    made.palette = *palette;
    return made;
}

void frmRemap::remapNow()
{
    m_timer->stop();
    request();
}

// Decides whether the current settings need a remap. The checks run from the cheapest reason to do
// nothing, through the results already running, shown or failed, to starting the worker.
void frmRemap::request()
{
    // A direct call may come while the timer is still counting; without this it would fire again
    // for the same change.
    m_timer->stop();
    // The picture being read starts its own remap once it is in.
    if (m_original.isNull() || m_reading)
        return;
    // saveAs() is waiting for one particular result, which a new remap would displace. The change
    // is noted and saveAs() restarts the timer when it is done.
    if (m_saving) {
        m_deferred = true;
        return;
    }
    QString error;
    const std::optional<Request> made = currentRequest(&error);
    if (!made) {
        // A range half typed: the picture of the last good settings stays, the line says why it
        // is not redrawn. A remap already running for earlier settings still comes in.
        setStatus(error);
        return;
    }
    // The work under way is already for these settings, so it is left to finish rather than begun
    // again.
    if (m_work.busy() && m_runningRequest == made)
        return;
    // For example, with A shown and B being made, going back to A cancels B and keeps the finished
    // picture.
    if (m_shownRequest == made) {
        // Back to the settings shown: what was being made for others is of no more use.
        m_work.cancel();
        m_runningRequest.reset();
        updateProgress();
        setStatus({});
        return;
    }
    // The same picture, palette and settings were already refused, so the stored message is shown
    // again instead of repeating the work.
    if (m_failedRequest == made) {
        m_work.cancel();
        m_runningRequest.reset();
        setStatus(m_failure);
        return;
    }
    m_runningRequest = made;
    QPointer<frmRemap> self(this);
    // The picture is captured by value: QImage shares its pixels, so this is cheap, and the worker
    // keeps them even if m_original is replaced meanwhile.
    m_work.start([self, picture = m_original, made = *made](const std::atomic<bool> &cancel,
                                                            std::atomic<int> &) -> BackgroundWork::Deliver {
        Remap::Options options = made.options;
        // The cancel flag goes only into this local copy; the Request handed back to the window
        // carries no pointer to a flag of a finished run.
        options.cancel = &cancel;
        const Remap::Result result = Remap::remap(picture, made.palette, options);
        // Checked before result.ok(), so a cancelled remap is not recorded as a failure of its
        // settings.
        if (cancel.load())
            return {};
        if (!result.ok())
            return [self, made, error = result.error] {
                if (self)
                    self->showFailure(made, error);
            };
        // Measured with the palette and transparent entry of this request, not with what the
        // controls hold by now.
        const Remap::Difference d = Remap::difference(picture,
                                                      result.indices,
                                                      made.palette,
                                                      made.options.transparent);
        // Converted here so that the window thread does not have to; the indices travel alongside
        // because saving needs them rather than the colours.
        const QImage shown = result.indices.convertToFormat(QImage::Format_RGB32);
        return [self, made, indices = result.indices, shown, line = Remap::differenceText(d)] {
            if (self)
                self->showResult(made, indices, shown, line);
        };
    });
    setStatus(m_shownRequest ? tr("A newer remap is being made; the picture shown is the last one finished.")
                             : tr("Remapping..."));
    m_progressTimer->start();
}

// Called by the progress timer and directly wherever work ends or is cancelled. Idle work hides
// the bar and Cancel and stops the timer; otherwise Cancel appears once showWorkProgress() returns
// true.
void frmRemap::updateProgress()
{
    if (!m_work.busy()) {
        m_progressTimer->stop();
        m_progress->setVisible(false);
        m_cancel->setVisible(false);
        return;
    }
    if (showWorkProgress(*m_progress, m_work))
        m_cancel->setVisible(true);
}

// Stops either kind of work, a read or a remap. Forgetting the running request lets the same
// settings be asked for again, since request() would otherwise take them as still being made.
void frmRemap::cancelRemap()
{
    if (!m_work.busy())
        return;
    m_work.cancel();
    m_runningRequest.reset();
    updateProgress();
    // A stopped read has not touched the earlier picture, so Save depends on whether there is one,
    // and clearing m_reading lets request() work again.
    if (m_reading) {
        m_reading = false;
        m_save->setEnabled(!m_original.isNull());
        setStatus(tr("Opening the picture stopped."));
        return;
    }
    setStatus(m_shownRequest ? tr("Remapping stopped; the picture shown is for earlier settings.")
                             : tr("Remapping stopped."));
}

void frmRemap::setStatus(const QString &text)
{
    m_status->setText(text);
}

// Takes over a finished remap. The request, the indices and the drawn picture are replaced
// together, because saveAs() relies on m_shownRequest describing exactly what m_indices holds.
void frmRemap::showResult(const Request &made, const QImage &indices, const QImage &shown, const QString &line)
{
    m_runningRequest.reset();
    m_shownRequest = made;
    m_indices = indices;
    m_shown = shown;
    m_remappedCanvas->setImage(&m_shown);
    m_difference->setText(line);
    updateProgress();
    // The controls may have moved on while this was made; the line says what is shown then.
    QString error;
    const std::optional<Request> now = currentRequest(&error);
    // An unusable setting shows its error and matching settings clear the line; otherwise the text
    // already there stays.
    setStatus(!now ? error : *now == made ? QString() : m_status->text());
    emit remapShown();
}

// Records the failed settings and their message for request() and saveAs(). The last finished
// picture and m_shownRequest stay in place, and the signal is sent here too, so it marks the end
// of a remap rather than its success.
void frmRemap::showFailure(const Request &made, const QString &error)
{
    m_runningRequest.reset();
    m_failedRequest = made;
    m_failure = error;
    updateProgress();
    setStatus(error);
    emit remapShown();
}

// Asks until the name is acceptable or the user cancels, which gives an empty string. After a
// refusal the dialog opens again with the name just tried.
QString frmRemap::chooseSaveName()
{
    const QFileInfo info(m_path);
    const QString filter = tr("PNG picture (*.png)") + QStringLiteral(";;") + tr("BMP picture (*.bmp)");
    // Beside the picture: the dialog takes a bare name from the folder the program was started in.
    QString offered = QDir(info.absolutePath())
                          .filePath(info.completeBaseName() + tr("-remapped") + QStringLiteral(".png"));
    for (;;) {
        QString path = m_dialogs.pickFile(Dialogs::FileMode::SaveUnasked,
                                          info.absolutePath(),
                                          filter,
                                          offered);
        if (path.isEmpty())
            return {};
        // Only a name without a suffix gets one, chosen by the filter: "map" becomes "map.bmp"
        // under the BMP filter and "map.png" otherwise. A suffix the user typed is kept.
        if (QFileInfo(path).suffix().isEmpty())
            path += m_dialogs.chosenNameFilter().contains(QLatin1String("*.bmp")) ? QStringLiteral(".bmp")
                                                                                  : QStringLiteral(".png");
        offered = path;
        const QString name = PosixName::shown(QFileInfo(path).fileName());
        // The same file by another name (a link, "..") is refused as well.
        if (sameFile(path, m_path)) {
            m_dialogs.message(Dialogs::Icon::Warning,
                              tr("Terravane Palette Editor"),
                              tr("%1 is the picture being remapped; choose another name").arg(name));
            continue;
        }
        // Asked here rather than in the file dialog because the suffix may just have been added:
        // for "map", it is "map.png" that might be overwritten.
        if (QFileInfo::exists(path)
            && !m_dialogs.confirm(tr("Terravane Palette Editor"),
                                  tr("%1 already exists. Replace it?").arg(name),
                                  tr("Replace")))
            continue;
        return path;
    }
}

// Chooses a name, makes sure the result belongs to the current settings, then writes it. True is
// returned only after a successful write; cancelling and every failure give false.
bool frmRemap::saveAs()
{
    if (m_original.isNull() || m_saving || m_reading)
        return false;
    const QString path = chooseSaveName();
    if (path.isEmpty())
        return false;
    QString error;
    // Fixed once, after the name is chosen; changes made during the waits below do not alter what
    // is saved.
    const std::optional<Request> wanted = currentRequest(&error);
    if (!wanted) {
        m_dialogs.message(Dialogs::Icon::Warning, tr("Terravane Palette Editor"), error);
        return false;
    }
    // Also true when nothing has been shown yet, since an empty m_shownRequest differs from any
    // request.
    if (m_shownRequest != wanted) {
        // The picture shown is for other settings: wait for the one these make.
        remapNow();
        // Set after remapNow(), not before: with m_saving already true, request() would only put
        // the remap off and there would be nothing to wait for.
        m_saving = true;
        const bool waited = m_dialogs.waitFor(
            tr("Remap Picture"),
            tr("Remapping the picture before it is saved..."),
            [this] { return !m_work.busy(); },
            [this] { return m_work.progress(); },
            true);
        m_saving = false;
        // A change made during the wait gets its turn now; should the timer fire during the write
        // below, request() puts it off once more.
        if (m_deferred) {
            m_deferred = false;
            m_timer->start();
        }
        // Cancelled: nothing is written; the remap goes on for the window, with its own Cancel.
        if (!waited)
            return false;
        // An idle worker does not prove success, so the result is checked against the settings
        // wanted. The stored failure text is used only if it belongs to those same settings.
        if (m_shownRequest != wanted) {
            m_dialogs.message(Dialogs::Icon::Warning,
                              tr("Terravane Palette Editor"),
                              m_failedRequest == wanted
                                  ? m_failure
                                  : tr("The picture was not remapped; nothing was saved."));
            return false;
        }
    }
    // Encoding a large picture takes a while: it is written on a thread of its own, the window
    // answering meanwhile. Writing is not stopped halfway, so that wait has no Cancel.
    struct Written
    {
        std::atomic<bool> done{false};
        QString error;
    };
    // Shared by the thread and the wait's condition, so it lives as long as either needs it.
    auto written = std::make_shared<Written>();
    // The thread gets its own copies. The palette is the one the indices were chosen from, since
    // the grid may have changed by now and would give them other colours.
    std::thread writer([written, path, indices = m_indices, palette = m_shownRequest->palette] {
        written->error = sentence(Remap::save(path, indices, palette));
        // Stored after the error text, so whoever sees done as true can also read the finished
        // text.
        written->done.store(true);
    });
    // Events are still handled during the wait, so this keeps out a second save, another picture
    // and new remaps.
    m_saving = true;
    m_dialogs.waitFor(
        tr("Remap Picture"),
        tr("Saving %1...").arg(PosixName::shown(QFileInfo(path).fileName())),
        [written] { return written->done.load(); },
        [] { return -1; },
        false);
    // Must come before the thread object goes out of scope, as destroying a joinable std::thread
    // ends the program.
    writer.join();
    m_saving = false;
    if (m_deferred) {
        m_deferred = false;
        m_timer->start();
    }
    // An empty text means the file was written.
    const QString failed = written->error;
    if (!failed.isEmpty()) {
        m_dialogs.message(Dialogs::Icon::Warning, tr("Terravane Palette Editor"), failed);
        return false;
    }
    return true;
}
