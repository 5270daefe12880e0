#include "WindowPlacement.h"

#include "document/PaletteDocument.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

namespace {

bool coversAny(const QRect &r, const QList<QRect> &keepClear)
{
    return std::any_of(keepClear.begin(), keepClear.end(), [&r](const QRect &k) { return r.intersects(k); });
}

QRect onScreen(QRect r, const QRect &screen)
{
    r.moveLeft(std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height() + 1)));
    return r;
}

} // namespace

QRect beside(const QRect &main,
             const QList<QRect> &keepClear,
             const QSize &size,
             const QSize &minimum,
             const QRect &screen)
{
    const int w = std::min(size.width(), screen.width());
    const int h = std::min(size.height(), screen.height());
    const int minW = std::min(std::max(minimum.width(), 1), w);
    const int top = std::clamp(main.top(), screen.top(), std::max(screen.top(), screen.bottom() - h + 1));

    const int rightRoom = screen.right() - main.right();
    const int leftRoom = main.left() - screen.left();
    if (rightRoom >= w)
        return {main.right() + 1, top, w, h};
    if (leftRoom >= w)
        return {main.left() - w, top, w, h};
    if (std::max(rightRoom, leftRoom) >= minW) {
        if (rightRoom >= leftRoom)
            return {main.right() + 1, top, rightRoom, h};
        return {screen.left(), top, leftRoom, h};
    }

    // No room beside it: over the main window, but clear of what must stay in view. Full width
    // first, then as narrow as the room between the kept parts and the screen's edges allows.
    QList<int> widths{w};
    for (const QRect &k : keepClear)
        for (int room : {k.left() - screen.left(), screen.right() - k.right()})
            if (room >= minW && room < w && !widths.contains(room))
                widths << room;
    std::sort(widths.begin() + 1, widths.end(), std::greater<>());
    for (int width : widths) {
        // Nearest first: the main window's top, just below or above a kept part, the screen's edges.
        QList<int> xs{screen.left(), screen.right() - width + 1};
        QList<int> ys{top};
        for (const QRect &k : keepClear) {
            xs << k.left() - width << k.right() + 1;
            ys << k.bottom() + 1 << k.top() - h;
        }
        ys << screen.top() << screen.bottom() - h + 1;
        for (int x : xs)
            for (int y : ys) {
                const QRect r(x, y, width, h);
                if (screen.contains(r) && !coversAny(r, keepClear))
                    return r;
            }
    }
    return onScreen(QRect(screen.right() - w + 1, top, w, h), screen);
}

void placeBeside(QWidget *window, QWidget *main)
{
    if (!window || !main || !main->isVisible())
        return;
    const QScreen *screen = main->screen();
    if (!screen)
        return;
    // A window not yet shown has no frame: take the main window's.
    const QSize frame = main->frameGeometry().size() - main->geometry().size();

    QList<QRect> keepClear;
    if (const auto *bar = main->findChild<QMenuBar *>(); bar && bar->isVisible())
        keepClear << QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    if (const auto *grid = main->findChild<QTableView *>(QStringLiteral("Grid1"))) {
        const QHeaderView *header = grid->horizontalHeader();
        const int left = header->sectionViewportPosition(PaletteDocument::ColRed);
        const int right = header->sectionViewportPosition(PaletteDocument::ColLum)
                          + header->sectionSize(PaletteDocument::ColLum);
        const QWidget *viewport = grid->viewport();
        const QPoint topLeft = viewport->mapToGlobal(QPoint(left, 0));
        const QPoint gridTop = grid->mapToGlobal(QPoint(0, 0));
        keepClear << QRect(QPoint(topLeft.x(), gridTop.y()),
                           QPoint(viewport->mapToGlobal(QPoint(right - 1, 0)).x(),
                                  gridTop.y() + grid->height() - 1));
    }

    const QRect r = beside(main->frameGeometry(),
                           keepClear,
                           window->size() + frame,
                           window->minimumSizeHint().expandedTo(window->minimumSize()) + frame,
                           screen->availableGeometry());
    window->resize(r.size() - frame);
    window->move(r.topLeft());
}

} // namespace WindowPlacement
