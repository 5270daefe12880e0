/*
 * Paints the icon from proportions of the requested size, so one routine serves every resolution.
 * small() and drawn() gather its pictures into a QIcon, and icon() falls back to drawn() when the
 * theme has no icon under the desktop file name. That name must therefore be set before icon() is
 * called.
 */
#include "AppIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace AppIcon {

// Works on a QImage alone, without QPixmap, so make-icons can call it with no application object.
QImage image(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const qreal margin = s * 0.06;
    const QRectF board(margin, margin, s - 2 * margin, s - 2 * margin);
    QPainterPath outline;
    outline.addRoundedRect(board, s * 0.12, s * 0.12);
    p.fillPath(outline, QColor(58, 58, 64));

    // Four ramps, dark to light, in the tribes' colours.
    static const QColor ramps[4][4] = {
        {{33, 49, 107}, {49, 57, 206}, {99, 107, 222}, {132, 140, 239}},
        {{90, 0, 0}, {165, 16, 0}, {198, 115, 74}, {239, 173, 123}},
        {{107, 49, 42}, {165, 115, 16}, {222, 181, 57}, {255, 214, 90}},
        {{23, 103, 63}, {41, 173, 99}, {99, 222, 156}, {148, 247, 206}},
    };
    const qreal inner = board.width() * 0.1;
    const QRectF cells = board.adjusted(inner, inner, -inner, -inner);
    // At 32 pixels the cells span about 22.5, which makes the gap about 0.9 pixel; smaller sizes
    // would only get a fainter blur, so their cells touch.
    const qreal gap = size >= 32 ? cells.width() * 0.04 : 0.0;
    const qreal cell = (cells.width() - 3 * gap) / 4;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRectF r(cells.left() + col * (cell + gap), cells.top() + row * (cell + gap), cell, cell);
            p.fillRect(r, ramps[row][col]);
        }
    }
    return img;
}

QIcon small()
{
    QIcon result;
    for (int size : {16, 32})
        result.addPixmap(QPixmap::fromImage(image(size)));
    return result;
}

QIcon drawn()
{
    QIcon result;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        result.addPixmap(QPixmap::fromImage(image(size)));
    return result;
}

QIcon icon()
{
    const QString name = QGuiApplication::desktopFileName();
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return drawn();
}

} // namespace AppIcon
