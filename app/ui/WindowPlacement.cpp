#include "WindowPlacement.h"

#include "document/PaletteDocument.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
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

QRect besideOthers(const QRect &main,
                   const QList<QRect> &taken,
                   const QList<QRect> &keepClear,
                   const QSize &size,
                   const QSize &minimum,
                   const QRect &screen)
{
    const int w = std::min(size.width(), screen.width());
    const int h = std::min(size.height(), screen.height());
    const int top = std::clamp(main.top(), screen.top(), std::max(screen.top(), screen.bottom() - h + 1));
    auto isFree = [&](const QRect &r) {
        return screen.contains(r) && !r.intersects(main) && !coversAny(r, taken);
    };

    // Columns: against the main window's edges and against each open tool window's outer edge on
    // its side, the nearest first.
    struct Column
    {
        int distance;
        int x;
    };
    QList<Column> columns{{0, main.right() + 1}, {1, main.left() - w}};
    for (const QRect &t : taken) {
        if (t.center().x() >= main.center().x())
            columns.append({t.right() + 1 - main.right(), t.right() + 1});
        else
            columns.append({main.left() - t.left() + 1, t.left() - w});
    }
    std::stable_sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) {
        return a.distance < b.distance;
    });
    // Rows: the main window's top, then below each open tool window.
    QList<int> ys{top};
    for (const QRect &t : taken)
        ys << t.bottom() + 1;
    std::sort(ys.begin() + 1, ys.end());
    for (const Column &column : columns)
        for (int y : ys)
            if (const QRect r(column.x, y, w, h); isFree(r))
                return r;

    // No whole place beside: narrowed or over the main window, still clear of the others. Where
    // that leaves no room, the kept parts give way from the last (the first, the menu bar, last of
    // all); the other tool windows stay uncovered as long as any place allows.
    const QRect first = beside(main, keepClear + taken, size, minimum, screen);
    for (qsizetype kept = keepClear.size(); kept >= 0; --kept) {
        const QList<QRect> clear = keepClear.mid(0, kept) + taken;
        const QRect r = kept == keepClear.size() ? first : beside(main, clear, size, minimum, screen);
        if (screen.contains(r) && !coversAny(r, clear))
            return r;
    }
    return first;
}

void placeBeside(QWidget *window, QWidget *main, const QList<QRect> &taken)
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

    const QRect r = besideOthers(main->frameGeometry(),
                                 taken,
                                 keepClear,
                                 window->size() + frame,
                                 window->minimumSizeHint().expandedTo(window->minimumSize()) + frame,
                                 screen->availableGeometry());
    window->resize(r.size() - frame);
    window->move(r.topLeft());
}

ToolWindows::ToolWindows(QWidget *main, QSettings &settings)
    : QObject(main)
    , m_main(main)
    , m_settings(settings)
{}

void ToolWindows::manage(QWidget *window)
{
    // The object name is the key its place is kept under.
    Q_ASSERT(!window || !window->objectName().isEmpty());
    if (!window || window->objectName().isEmpty() || m_windows.contains(window))
        return;
    m_windows.append(window);
    window->installEventFilter(this);
}

void ToolWindows::keepAll()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        if (window && window->isVisible() && window->isWindow())
            keep(window);
}

namespace {

QString keyOf(const QWidget *window)
{
    return QStringLiteral("windows/") + window->objectName();
}

} // namespace

bool ToolWindows::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<QWidget *>(watched);
    if (!window || !window->isWindow())
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Once a run: after that the window comes back where it was hidden.
        if (!window->property("tpePlaced").toBool()) {
            window->setProperty("tpePlaced", true);
            place(window);
        }
        break;
    case QEvent::Hide:
        keep(window);
        break;
    default:
        break;
    }
    return false;
}

void ToolWindows::place(QWidget *window)
{
    const QRect kept = m_settings.value(keyOf(window)).toRect();
    if (kept.isValid()) {
        // Where the user left it, when that place is still whole on one of the screens.
        const QSize frame = m_main->frameGeometry().size() - m_main->geometry().size();
        const QRect frameRect(kept.topLeft(), kept.size() + frame);
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().contains(frameRect)) {
                window->resize(kept.size());
                window->move(kept.topLeft());
                return;
            }
        }
    }
    QList<QRect> taken;
    for (const QPointer<QWidget> &other : std::as_const(m_windows))
        if (other && other != window && other->isVisible() && other->isWindow())
            taken << other->frameGeometry();
    placeBeside(window, m_main, taken);
}

void ToolWindows::keep(QWidget *window)
{
    if (!window->property("tpePlaced").toBool())
        return;
    m_settings.setValue(keyOf(window), QRect(window->pos(), window->size()));
}

} // namespace WindowPlacement
