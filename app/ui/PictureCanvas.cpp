#include "PictureCanvas.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

PictureCanvas::PictureCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureCanvas::setImage(const QImage *image)
{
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
    const QRect source(exposed.left() / m_zoom,
                       exposed.top() / m_zoom,
                       exposed.right() / m_zoom - exposed.left() / m_zoom + 1,
                       exposed.bottom() / m_zoom - exposed.top() / m_zoom + 1);
    const QRect target(source.topLeft() * m_zoom, source.size() * m_zoom);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, *m_image, source);
}
