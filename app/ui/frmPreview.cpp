/*
 * Draws an indexed picture through the palette being edited and keeps it in step with the grid.
 * Grid edits arrive as row ranges and recolour those entries; a model reset, another vision or a
 * preview palette recolours the whole table. A colour comes from colourOf, which prefers the
 * preview palette to the document, and passes through the vision simulation on its way to the
 * picture. The tribe line takes the same colours without the simulation, and is filled in even
 * while no picture is open.
 */
#include "frmPreview.h"

#include "PictureCanvas.h"

#include "base/Dialogs.h"
#include "document/PaletteDocument.h"
#include "editors/TribeVision.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

using ColourVision::Vision;

frmPreview::frmPreview(PaletteDocument &document, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(tr("Preview Picture"));

    auto *open = new QPushButton(tr("&Open Picture..."), this);
    open->setObjectName(QStringLiteral("cmdOpenPicture"));
    connect(open, &QPushButton::clicked, this, &frmPreview::choosePicture);

    // zoomBox makes the label too and hands it back through this pointer, which the layout below
    // uses.
    QLabel *zoomLabel = nullptr;
    m_zoomBox = PictureCanvas::zoomBox(this, zoomLabel, [this](int zoom) { setZoom(zoom); });

    auto *visionLabel = new QLabel(tr("&Vision:"), this);
    m_visionBox = new QComboBox(this);
    m_visionBox->setObjectName(QStringLiteral("cboVision"));
    m_visionBox->addItem(tr("Normal vision"), int(Vision::Normal));
    m_visionBox->addItem(tr("Protanopia"), int(Vision::Protanopia));
    m_visionBox->addItem(tr("Deuteranopia"), int(Vision::Deuteranopia));
    m_visionBox->addItem(tr("Tritanopia"), int(Vision::Tritanopia));
    visionLabel->setBuddy(m_visionBox);
    m_visionBox->view()->setAccessibleName(tr("Vision"));
    // activated fires for the user's choice only, so setVision can set the box's index without
    // being called again.
    connect(m_visionBox, &QComboBox::activated, this, [this](int i) {
        setVision(Vision(m_visionBox->itemData(i).toInt()));
    });

    auto *controls = new QHBoxLayout;
    controls->addWidget(open);
    controls->addSpacing(12);
    controls->addWidget(zoomLabel);
    controls->addWidget(m_zoomBox);
    controls->addSpacing(12);
    controls->addWidget(visionLabel);
    controls->addWidget(m_visionBox);
    controls->addStretch();

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblPicture"));

    m_canvas = new PictureCanvas;
    m_canvas->setAccessibleName(tr("Picture"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPicture"));
    // The scroll area takes ownership of the canvas, which is why it was made without a parent.
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignCenter);

    m_tribes = new QLabel(this);
    m_tribes->setObjectName(QStringLiteral("lblTribes"));
    m_tribes->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_info);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_tribes);
    resize(700, 600);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    GridModel *grid = &m_document.grid();
    connect(grid, &QAbstractItemModel::dataChanged, this, &frmPreview::gridChanged);
    // A reset carries no row range, so every entry and the tribe line are read again.
    connect(grid, &QAbstractItemModel::modelReset, this, [this] {
        recolourAll();
        updateTribeLine();
    });
    updateTribeLine();
}

frmPreview::~frmPreview() = default;

bool frmPreview::choosePicture()
{
    QStringList patterns{QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.gif")};
    if (QImageReader::supportedImageFormats().contains("pcx"))
        patterns << QStringLiteral("*.pcx");
    const QString filter = tr("Indexed pictures (%1)").arg(patterns.join(u' ')) + QStringLiteral(";;")
                           + tr("All files (*)");
    // Starts in the open picture's folder, else the palette file's, else the home folder.
    QString start = !m_path.isEmpty()                     ? QFileInfo(m_path).absolutePath()
                    : !m_document.CurrentFile().isEmpty() ? QFileInfo(m_document.CurrentFile()).absolutePath()
                                                          : QDir::homePath();
    const QString path = m_dialogs.pickFile(Dialogs::FileMode::Open, start, filter, {});
    if (path.isEmpty())
        return false;
    return openPicture(path);
}

// A failed load returns before any member changes, so the former picture, title and text stay.
bool frmPreview::openPicture(const QString &path)
{
    const PicturePreview::LoadResult loaded = PicturePreview::load(path);
    if (!loaded.ok()) {
        m_dialogs.message(Dialogs::Icon::Warning, PaletteDocument::AppTitle, loaded.error);
        return false;
    }
    // The former preview and its image are destroyed here, so the canvas must be given the new
    // image before control returns to the event loop and it can paint.
    m_preview = std::make_unique<PicturePreview>(loaded.indices);
    m_path = path;
    setWindowTitle(tr("Preview Picture - %1").arg(QFileInfo(path).fileName()));
    // One arg call with three values fills the places in a single pass: a path containing "%2" is
    // shown as it is, not replaced by the width.
    m_info->setText(tr("%1: %2 × %3 pixels, drawn through the palette being edited.")
                        .arg(QDir::toNativeSeparators(path),
                             QString::number(m_preview->width()),
                             QString::number(m_preview->height())));
    recolourAll();
    m_canvas->setImage(&m_preview->image());
    return true;
}

void frmPreview::setZoom(int zoom)
{
    if (PictureCanvas::showZoom(m_zoomBox, zoom))
        PictureCanvas::zoomAround(*m_scroll, {m_canvas}, zoom);
}

void frmPreview::setVision(Vision vision)
{
    m_vision = vision;
    // Looked up by the stored value, so the order of the box's items does not matter.
    m_visionBox->setCurrentIndex(m_visionBox->findData(int(vision)));
    recolourAll();
}

QImage frmPreview::picture() const
{
    return m_preview ? m_preview->image() : QImage();
}

void frmPreview::gridChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Model row i is palette entry i (the header row is not a model row).
    const int first = std::max(topLeft.row(), 0);
    // Rows past the last entry are cut off. An invalid pair of indexes (row -1) gives first 0 and
    // last -1, so nothing is recoloured and no base entry matches.
    const int last = std::min(bottomRight.row(), PicturePreview::Entries - 1);
    for (int i = first; i <= last; ++i)
        recolourEntry(i);
    if (m_preview)
        m_canvas->update();
    // Most edits touch no tribe's base entry, and the line reads nothing else.
    const auto &bases = TribeVision::TribeReport::TribeBases;
    if (std::any_of(bases.begin(), bases.end(), [&](const auto &b) {
            return b.index >= first && b.index <= last;
        }))
        updateTribeLine();
}

// Changes the colour table only; callers repaint once after their last entry.
void frmPreview::recolourEntry(int index)
{
    if (!m_preview)
        return;
    const PaletteEntry seen = ColourVision::simulate(m_vision, colourOf(index));
    m_preview->setColour(index, qRgb(seen.red, seen.green, seen.blue));
}

void frmPreview::recolourAll()
{
    if (!m_preview)
        return;
    for (int i = 0; i < PicturePreview::Entries; ++i)
        recolourEntry(i);
    m_canvas->update();
}

void frmPreview::updateTribeLine()
{
    // The four base entries alone: the whole palette would parse 768 grid texts on every edit.
    Palette bases;
    // The other entries keep Palette's defaults, so the summary must depend on the base entries
    // alone.
    for (const auto &base : TribeVision::TribeReport::TribeBases)
        bases.entries[std::size_t(base.index)] = colourOf(base.index);
    m_tribes->setText(TribeVision::tribeReport(bases).summary(QLocale()));
}

// The index is not checked here: callers pass clipped rows or indexes from the base table.
PaletteEntry frmPreview::colourOf(int index) const
{
    return m_previewPalette ? m_previewPalette->entries[std::size_t(index)] : m_document.shownColour(index);
}

void frmPreview::setPreviewPalette(const std::optional<Palette> &palette)
{
    // Set before recolouring, since colourOf reads it. While it holds a palette, grid edits do not
    // show in the picture; an empty value brings back the document's colours, those edits
    // included.
    m_previewPalette = palette;
    // Entries whose colour is the one shown are passed over by the picture's map.
    recolourAll();
    updateTribeLine();
}
