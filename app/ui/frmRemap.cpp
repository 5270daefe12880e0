#include "frmRemap.h"

#include "base/Dialogs.h"
#include "document/PaletteDocument.h"
#include "frmPreview.h"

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
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString EntriesKey = QStringLiteral("remap/entries");
const QString WithoutTribesKey = QStringLiteral("remap/withoutTribes");
// Pictures up to this many pixels are remapped at once; larger ones on a worker thread.
constexpr qint64 InlinePixels = 512 * 512;

QScrollArea *scrolled(PictureCanvas *canvas, const QString &name, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignCenter);
    return scroll;
}

struct Outcome
{
    QImage indices;
    QString line;
};

Outcome compute(const QImage &picture, const Palette &palette, const Remap::Options &options)
{
    const Remap::Result result = Remap::remap(picture, palette, options);
    if (!result.ok())
        return {QImage(), result.error};
    const Remap::Difference d = Remap::difference(picture, result.indices, palette, options.transparent);
    return {result.indices, Remap::differenceText(d)};
}

} // namespace

frmRemap::frmRemap(PaletteDocument &document, Dialogs &dialogs, QSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmRemap"));
    setWindowTitle(tr("Remap Picture"));

    auto *open = new QPushButton(tr("&Open Picture..."), this);
    open->setObjectName(QStringLiteral("cmdOpen"));
    connect(open, &QPushButton::clicked, this, &frmRemap::choosePicture);
    m_save = new QPushButton(tr("&Save As..."), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, &frmRemap::saveAs);

    m_entries = new QLineEdit(m_settings.value(EntriesKey, QStringLiteral("0..255")).toString(), this);
    m_entries->setObjectName(QStringLiteral("txtEntries"));
    m_entries->setAccessibleName(tr("Allowed entries"));
    m_withoutTribes = new QCheckBox(tr("Leave out the &tribes' entries (216..247)"), this);
    m_withoutTribes->setObjectName(QStringLiteral("chkWithoutTribes"));
    m_withoutTribes->setChecked(m_settings.value(WithoutTribesKey, false).toBool());

    m_metric = new QComboBox(this);
    m_metric->setObjectName(QStringLiteral("cboMetric"));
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

    m_transparent = new QSpinBox(this);
    m_transparent->setObjectName(QStringLiteral("spnTransparent"));
    m_transparent->setRange(-1, 255);
    m_transparent->setValue(-1);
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
    choices->addSpacing(12);
    choices->addWidget(transparentLabel);
    choices->addWidget(m_transparent);
    form->addRow(choices);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(m_save);
    buttons->addStretch();

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblPicture"));

    m_originalCanvas = new PictureCanvas;
    m_originalCanvas->setObjectName(QStringLiteral("picOriginal"));
    m_originalCanvas->setAccessibleName(tr("Original picture"));
    m_remappedCanvas = new PictureCanvas;
    m_remappedCanvas->setObjectName(QStringLiteral("picRemapped"));
    m_remappedCanvas->setAccessibleName(tr("Remapped picture"));
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(scrolled(m_originalCanvas, QStringLiteral("scrOriginal"), this), 1);
    pictures->addWidget(scrolled(m_remappedCanvas, QStringLiteral("scrRemapped"), this), 1);

    m_difference = new QLabel(this);
    m_difference->setObjectName(QStringLiteral("lblDifference"));
    m_difference->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(form);
    layout->addWidget(m_info);
    layout->addLayout(pictures, 1);
    layout->addWidget(m_difference);
    resize(1000, 640);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(150);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_original.isNull() && qint64(m_original.width()) * m_original.height() <= InlinePixels) {
            remapNow();
            return;
        }
        scheduleRemap();
    });

    auto changed = [this] { settingsChanged(); };
    connect(m_entries, &QLineEdit::textChanged, this, changed);
    connect(m_withoutTribes, &QCheckBox::toggled, this, changed);
    connect(m_metric, &QComboBox::currentIndexChanged, this, changed);
    connect(m_dither, &QComboBox::currentIndexChanged, this, [this] {
        m_strength->setEnabled(Remap::Dither(m_dither->currentData().toInt()) != Remap::Dither::None);
        settingsChanged();
    });
    connect(m_strength, &QSlider::valueChanged, this, changed);
    connect(m_transparent, &QSpinBox::valueChanged, this, changed);

    GridModel *grid = &m_document.grid();
    connect(grid, &QAbstractItemModel::dataChanged, m_timer, qOverload<>(&QTimer::start));
    connect(grid, &QAbstractItemModel::modelReset, m_timer, qOverload<>(&QTimer::start));
}

frmRemap::~frmRemap()
{
    if (m_cancel)
        m_cancel->store(true);
}

Remap::Options frmRemap::options(QString *error) const
{
    Remap::Options options;
    const EntryRange::Parse parsed = EntryRange::parse(m_entries->text());
    if (!parsed.ok() && error)
        *error = parsed.error;
    options.allowed = parsed.entries;
    if (m_withoutTribes->isChecked())
        options.allowed = Remap::withoutTribes(options.allowed);
    options.metric = Remap::Metric(m_metric->currentData().toInt());
    options.dither = Remap::Dither(m_dither->currentData().toInt());
    options.strength = m_strength->value() / 100.0;
    options.transparent = m_transparent->value();
    return options;
}

void frmRemap::settingsChanged()
{
    m_settings.setValue(EntriesKey, m_entries->text());
    m_settings.setValue(WithoutTribesKey, m_withoutTribes->isChecked());
    m_timer->start();
}

bool frmRemap::choosePicture()
{
    const QString filter = tr("Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.tga *.webp)") + QStringLiteral(";;")
                           + tr("All files (*)");
    const QString start = !m_path.isEmpty() ? QFileInfo(m_path).absolutePath()
                          : !m_document.CurrentFile().isEmpty()
                              ? QFileInfo(m_document.CurrentFile()).absolutePath()
                              : QDir::homePath();
    const QString path = m_dialogs.pickFile(Dialogs::FileMode::Open, start, filter, {});
    if (path.isEmpty())
        return false;
    return openPicture(path);
}

bool frmRemap::openPicture(const QString &path)
{
    const Remap::PictureRead read = Remap::readPicture(path);
    if (!read.ok()) {
        m_dialogs.message(Dialogs::Icon::Warning, tr("Terravane Palette Editor"), read.error);
        return false;
    }
    m_path = path;
    m_original = read.image;
    m_originalCanvas->setImage(&m_original);
    m_info->setText(tr("%1: %2 x %3 pixels")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(m_original.width())
                        .arg(m_original.height()));
    m_indices = QImage();
    m_shown = QImage();
    m_remappedCanvas->setImage(nullptr);
    m_save->setEnabled(true);
    remapNow();
    return true;
}

void frmRemap::remapNow()
{
    m_timer->stop();
    ++m_generation;
    if (m_cancel)
        m_cancel->store(true);
    if (m_original.isNull())
        return;
    QString error;
    const Remap::Options settings = options(&error);
    const std::optional<Palette> palette = m_document.palette();
    if (!error.isEmpty() || !palette) {
        showResult(QImage(),
                   error.isEmpty() ? tr("A palette entry holds a value that is not a number from 0 to 255.")
                                   : error);
        return;
    }
    const Outcome outcome = compute(m_original, *palette, settings);
    showResult(outcome.indices, outcome.line);
}

void frmRemap::scheduleRemap()
{
    if (m_original.isNull())
        return;
    QString error;
    const Remap::Options settings = options(&error);
    const std::optional<Palette> palette = m_document.palette();
    if (!error.isEmpty() || !palette) {
        remapNow();
        return;
    }
    const int generation = ++m_generation;
    // The run before this one is of no more use.
    if (m_cancel)
        m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_difference->setText(tr("Remapping..."));
    QPointer<frmRemap> self(this);
    QThreadPool::globalInstance()->start([self,
                                          generation,
                                          picture = m_original,
                                          colours = *palette,
                                          options = settings,
                                          cancel = m_cancel]() mutable {
        options.cancel = cancel.get();
        const Outcome outcome = compute(picture, colours, options);
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, outcome] {
                // A newer remap has started meanwhile, or the window is gone: this one is stale.
                if (self && self->m_generation == generation)
                    self->showResult(outcome.indices, outcome.line);
            },
            Qt::QueuedConnection);
    });
}

void frmRemap::showResult(const QImage &indices, const QString &line)
{
    m_indices = indices;
    m_shown = indices.isNull() ? QImage() : indices.convertToFormat(QImage::Format_RGB32);
    m_remappedCanvas->setImage(m_shown.isNull() ? nullptr : &m_shown);
    m_difference->setText(line);
}

bool frmRemap::saveAs()
{
    if (m_original.isNull())
        return false;
    const QFileInfo info(m_path);
    const QString filter = tr("PNG picture (*.png)") + QStringLiteral(";;") + tr("BMP picture (*.bmp)");
    QString path = m_dialogs.pickFile(Dialogs::FileMode::Save,
                                      info.absolutePath(),
                                      filter,
                                      info.completeBaseName() + tr("-remapped") + QStringLiteral(".png"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += m_dialogs.chosenNameFilter().contains(QLatin1String("*.bmp")) ? QStringLiteral(".bmp")
                                                                              : QStringLiteral(".png");
    const QString error = saveTo(path);
    if (!error.isEmpty()) {
        m_dialogs.message(Dialogs::Icon::Warning, tr("Terravane Palette Editor"), error);
        return false;
    }
    return true;
}

QString frmRemap::saveTo(const QString &path)
{
    // Remapped again here, so the file holds what these settings and this palette give, even while a
    // remap on the worker thread is still running.
    QString error;
    const Remap::Options settings = options(&error);
    if (!error.isEmpty())
        return error;
    const std::optional<Palette> palette = m_document.palette();
    if (!palette)
        return tr("A palette entry holds a value that is not a number from 0 to 255.");
    const Remap::Result result = Remap::remap(m_original, *palette, settings);
    if (!result.ok())
        return result.error;
    return sentence(Remap::save(path, result.indices, *palette));
}
