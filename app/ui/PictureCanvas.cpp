/*
 * Shows a borrowed image enlarged by a whole factor, keeping the widget exactly as large as the
 * enlarged picture. A new image or zoom resizes the widget and asks for a repaint, which reads
 * both again. The static helpers fill a zoom box and rescale canvases inside a scroll area.
 */
#include "PictureCanvas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

PictureCanvas::PictureCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureCanvas::setImage(const QImage *image)
{
    // The pointer is read again at each paint, so the caller keeps the image alive until another
    // one or null is set.
    m_image = image;
    resize(sizeHint());
    update();
}

void PictureCanvas::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, 1, 8);
    resize(sizeHint());
    update();
}

QSize PictureCanvas::sizeHint() const
{
    return m_image ? m_image->size() * m_zoom : QSize(0, 0);
}

void PictureCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (!m_image || m_image->isNull())
        return;
    // Only the picture pixels under the exposed area, each blown up to a square: no smoothing, so
    // every screen pixel shows exactly one picture pixel's colour.
    const QRect exposed = event->rect() & QRect(QPoint(0, 0), sizeHint());
    if (exposed.isEmpty())
        return;
    // QRect's right and bottom lie inside the rectangle, hence the + 1. At zoom 4, exposed columns
    // 5 to 10 need picture columns 1 to 2, drawn over columns 4 to 11.
    const QRect source(exposed.left() / m_zoom,
                       exposed.top() / m_zoom,
                       exposed.right() / m_zoom - exposed.left() / m_zoom + 1,
                       exposed.bottom() / m_zoom - exposed.top() / m_zoom + 1);
    const QRect target(source.topLeft() * m_zoom, source.size() * m_zoom);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, *m_image, source);
}

QComboBox *PictureCanvas::zoomBox(QWidget *parent, QLabel *&label, const std::function<void(int)> &setZoom)
{
    label = new QLabel(tr("&Zoom:"), parent);
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cboZoom"));
    for (int z : Zooms)
        box->addItem(tr("%1×").arg(z), z);
    label->setBuddy(box);
    box->view()->setAccessibleName(tr("Zoom"));
    QObject::connect(box, &QComboBox::activated, parent, [box, setZoom](int i) {
        setZoom(box->itemData(i).toInt());
    });
    return box;
}

bool PictureCanvas::showZoom(QComboBox *box, int zoom)
{
    const auto it = std::find(Zooms.begin(), Zooms.end(), zoom);
    if (it == Zooms.end())
        return false;
    // Items stand in the order of Zooms, so zoom 4 is index 2. Setting the index in code does not
    // emit activated, so setZoom is not called back.
    box->setCurrentIndex(int(it - Zooms.begin()));
    return true;
}

void PictureCanvas::zoomAround(QScrollArea &scroll, std::initializer_list<PictureCanvas *> canvases, int zoom)
{
    if (canvases.size() == 0)
        return;
    const QSize view = scroll.viewport()->size();
    const int old = (*canvases.begin())->zoom();
    // The middle in picture pixels, taken before the zoom changes: a view 200 wide, scrolled to
    // 100 at zoom 2, gives 100, and zoom 4 then scrolls to 300.
    const double cx = (scroll.horizontalScrollBar()->value() + view.width() / 2.0) / old;
    const double cy = (scroll.verticalScrollBar()->value() + view.height() / 2.0) / old;
    for (PictureCanvas *canvas : canvases)
        canvas->setZoom(zoom);
    scroll.horizontalScrollBar()->setValue(int(cx * zoom - view.width() / 2.0));
    scroll.verticalScrollBar()->setValue(int(cy * zoom - view.height() / 2.0));
}
