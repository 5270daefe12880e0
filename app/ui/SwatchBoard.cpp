/*
 * Draws the palette as a square board of cells and turns mouse and keys into changes of the
 * selection, the current entry and, on a drag, the document. Colours come from a copy of the
 * document's shown palette, refreshed by the grid's signals, unless a preview covers it. A press
 * records what the gesture may become, moves refine it, and the release carries it out and clears
 * that state. Painting, hit testing and accessibility share the same cell geometry. The accessible
 * classes present the board to assistive technology as a list.
 */
#include "SwatchBoard.h"

#include "document/EntrySelection.h"
#include "document/PaletteDocument.h"
#include "editors/ArtUsage.h"
#include "editors/EntryCommands.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace {

// The smallest cell, the cell the size hint asks for, and the border around the board, in pixels.
constexpr int kMinCell = 10;
constexpr int kCell = 14;
constexpr int kMargin = 4;

// One entry of the board as assistive technology sees it: an item of the board's list, named by
// its colour and description, selectable, focused while it is the grid's current entry.
class EntryAccessible : public QAccessibleInterface
{
public:
    // Assistive technology may hold an entry longer than the board exists. The guarded pointer
    // then turns null, isValid() turns false, and the methods that read the board give empty
    // answers.
    EntryAccessible(SwatchBoard *board, int index)
        : m_board(board)
        , m_index(index)
    {}
    bool isValid() const override { return m_board; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_board ? m_board->window()->windowHandle() : nullptr; }
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_board); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!m_board || t != QAccessible::Name)
            return {};
        return m_board->spokenText(m_index);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_board)
            return {};
        const QRect cell = m_board->cellRect(m_index);
        return QRect(m_board->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_board)
            return s;
        s.selectable = true;
        s.multiSelectable = true;
        s.focusable = true;
        s.selected = m_board->isSelected(m_index);
        // Both are needed: the current entry stays current while the keyboard is elsewhere, but is
        // not focused then.
        s.focused = m_board->hasFocus() && m_board->currentEntry() == m_index;
        s.invisible = !m_board->isVisible();
        return s;
    }

private:
    QPointer<SwatchBoard> m_board;
    int m_index;
};

// The board: a list of its 256 entries, made when first asked for and kept with the board.
class BoardAccessible : public QAccessibleWidget
{
public:
    explicit BoardAccessible(SwatchBoard *board)
        : QAccessibleWidget(board, QAccessible::List)
    {
        // An id of 0 marks an entry whose interface has not been made yet.
        m_entries.fill(0, Palette::Size);
    }
    ~BoardAccessible() override
    {
        // The entries have no QObject whose end would remove them from Qt's registry, so they are
        // deleted here by id.
        for (QAccessible::Id id : std::as_const(m_entries))
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return Palette::Size; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= Palette::Size)
            return nullptr;
        // A reference into the list, so the new id is stored there and later calls return the same
        // object. indexOfChild depends on that, as it compares pointers.
        QAccessible::Id &id = m_entries[index];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new EntryAccessible(board(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Looks just at entries that exist already and makes none: a child not handed out before
        // cannot be one of ours.
        for (int i = 0; i < Palette::Size; ++i)
            if (m_entries[i] && QAccessible::accessibleInterface(m_entries[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Outside the cells entryAt gives -1, which child() answers with null.
        return child(board()->entryAt(board()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface *focusChild() const override
    {
        return board()->hasFocus() ? child(board()->currentEntry()) : nullptr;
    }

private:
    SwatchBoard *board() const { return static_cast<SwatchBoard *>(widget()); }
    mutable QList<QAccessible::Id> m_entries;
};

QAccessibleInterface *boardAccessible(const QString &className, QObject *object)
{
    // Qt offers this function other classes too; null lets it go on to other factories.
    if (className == QLatin1String("SwatchBoard") && object && object->isWidgetType())
        return new BoardAccessible(static_cast<SwatchBoard *>(object));
    return nullptr;
}

} // namespace

SwatchBoard::SwatchBoard(PaletteDocument &document, EntrySelection &selection, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_selection(selection)
    , m_shown(document.shownPalette())
{
    // The static runs once per process, however many boards are made, so the factory is not
    // installed twice. The comma gives the initialiser a value, as installFactory returns nothing.
    static const bool factory = (QAccessible::installFactory(boardAccessible), true);
    Q_UNUSED(factory);
    setObjectName(QStringLiteral("swatchBoard"));
    setAccessibleName(tr("Palette swatches"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The grid announces each command once, for the rows it touched: read just those rows again.
    connect(&document.grid(),
            &QAbstractItemModel::dataChanged,
            this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Rows outside the entries are trimmed off. If both ends map to -1, first is 0 and
                // last is -1, and the loop does nothing.
                const int first = std::max(GridModel::entryOf(GridModel::gridRowOf(topLeft)), 0);
                const int last = std::min(GridModel::entryOf(GridModel::gridRowOf(bottomRight)),
                                          Palette::Size - 1);
                for (int i = first; i <= last; ++i)
                    m_shown.entries[std::size_t(i)] = m_document.shownColour(i);
                // During a preview the copy is still kept current, but the board shows the
                // preview, so there is nothing new to paint.
                if (!m_preview)
                    update();
            });
    connect(&document.grid(), &QAbstractItemModel::modelReset, this, [this] {
        m_shown = m_document.shownPalette();
        update();
    });
    connect(&document.grid(), &GridModel::currentCellChanged, this, [this] {
        update();
        // A screen reader follows the current entry while the board has the keyboard.
        const int current = currentEntry();
        // The child index tells the reader which entry has the focus; the widget alone would say
        // only that the board has it.
        if (QAccessible::isActive() && hasFocus() && current >= 0) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(current);
            QAccessible::updateAccessibility(&focus);
        }
    });
    connect(&selection, &EntrySelection::changed, this, [this] {
        update();
        if (QAccessible::isActive()) {
            QAccessibleEvent changed(this, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&changed);
        }
    });
}

void SwatchBoard::setPreview(const std::optional<Palette> &palette)
{
    // An empty optional ends the preview. The copy in m_shown followed the document meanwhile, so
    // no reload is needed.
    m_preview = palette;
    update();
}

void SwatchBoard::setUsage(const ArtUsage *usage)
{
    // The former source is disconnected first, or its later changes would go on repainting this
    // board. Null is accepted and takes the usage marks away.
    if (m_usage)
        disconnect(m_usage, nullptr, this, nullptr);
    m_usage = usage;
    if (m_usage)
        connect(m_usage, &ArtUsage::changed, this, qOverload<>(&QWidget::update));
    update();
}

void SwatchBoard::setUsageFilter(UsageFilter filter)
{
    m_filter = filter;
    update();
}

QString SwatchBoard::usageText(int index) const
{
    if (!m_usage || !m_usage->has())
        return {};
    return m_usage->usage().entryText(index);
}

bool SwatchBoard::filteredOut(int index) const
{
    // With no usage known nothing is filtered, whatever the filter says, so the board is not
    // veiled before there are counts.
    if (!m_usage || !m_usage->has() || m_filter == UsageFilter::All || index < 0 || index >= Palette::Size)
        return false;
    const bool used = m_usage->usage().pixels[std::size_t(index)] > 0;
    // With the Unused filter, an entry with 5 pixels is filtered out and one with 0 stays; the
    // remaining filter does the reverse.
    return m_filter == UsageFilter::Unused ? used : !used;
}

int SwatchBoard::cellSize() const
{
    // The shorter side decides, so cells stay square. With 16 cells a side, a board of 300 x 260
    // gives (260 - 8) / 16 = 15. In a smaller widget the cells stop shrinking at kMinCell and the
    // board is clipped.
    const int side = std::min(width(), height()) - 2 * kMargin;
    return std::max(kMinCell, side / Side);
}

QPoint SwatchBoard::origin() const
{
    const int board = cellSize() * Side;
    // Centred across but fixed at the top: 16 cells of 15 in a width of 300 start at x 30, y 4.
    return {std::max(kMargin, (width() - board) / 2), kMargin};
}

QRect SwatchBoard::cellRect(int index) const
{
    const int cell = cellSize();
    // Entries run row by row. With a Side of 16, entry 35 is in column 3 of row 2.
    return QRect(origin() + QPoint(index % Side * cell, index / Side * cell), QSize(cell, cell));
}

int SwatchBoard::entryAt(const QPoint &point) const
{
    const QPoint p = point - origin();
    const int cell = cellSize();
    // The reverse of cellRect. Negative offsets must be refused before the division, which rounds
    // toward zero: -3 / 15 is 0 and would hit the first column.
    if (p.x() < 0 || p.y() < 0 || p.x() >= cell * Side || p.y() >= cell * Side)
        return -1;
    return p.y() / cell * Side + p.x() / cell;
}

QSize SwatchBoard::sizeHint() const
{
    return QSize(kCell * Side + 2 * kMargin, kCell * Side + 2 * kMargin);
}

QSize SwatchBoard::minimumSizeHint() const
{
    return QSize(kMinCell * Side + 2 * kMargin, kMinCell * Side + 2 * kMargin);
}

PaletteEntry SwatchBoard::colourOf(int index) const
{
    // The index is not checked here; callers keep it within the palette. Texts built from this
    // name the preview's colour while one is shown.
    return (m_preview ? *m_preview : m_shown).entries[std::size_t(index)];
}

int SwatchBoard::currentEntry() const
{
    return m_document.currentEntry();
}

QString SwatchBoard::entryText(int index) const
{
    if (index < 0 || index >= Palette::Size)
        return {};
    const PaletteEntry c = colourOf(index);
    // The hex part is padded to two digits per channel, so 5, 160, 255 reads #05a0ff.
    QString text = tr("Entry %1: %2, %3, %4 (#%5)")
                       .arg(index)
                       .arg(c.red)
                       .arg(c.green)
                       .arg(c.blue)
                       .arg(QStringLiteral("%1%2%3")
                                .arg(c.red, 2, 16, QLatin1Char('0'))
                                .arg(c.green, 2, 16, QLatin1Char('0'))
                                .arg(c.blue, 2, 16, QLatin1Char('0')));
    const QString description = m_document.text(index, PaletteDocument::ColDescription);
    if (!description.isEmpty())
        text += QStringLiteral(" - ") + description;
    return text;
}

QString SwatchBoard::spokenText(int index) const
{
    if (index < 0 || index >= Palette::Size)
        return {};
    const PaletteEntry c = colourOf(index);
    // The same facts as entryText without the hex form, which would repeat the colour when read
    // aloud.
    QString text = tr("Entry %1: %2, %3, %4").arg(index).arg(c.red).arg(c.green).arg(c.blue);
    const QString description = m_document.text(index, PaletteDocument::ColDescription);
    if (!description.isEmpty())
        text += QStringLiteral(", ") + description;
    return text;
}

bool SwatchBoard::isSelected(int index) const
{
    return m_selection.contains(index);
}

void SwatchBoard::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The widget promises Qt opaque painting, so the margins and gaps must be filled here as well.
    // Later layers lie over earlier ones: colours, usage marks, selection, drop outlines, current
    // entry.
    painter.fillRect(rect(), palette().window());
    const Palette &colours = m_preview ? *m_preview : m_shown;
    const int cell = cellSize();
    const QRect dirty = event->rect();
    for (int i = 0; i < Palette::Size; ++i) {
        const QRect r = cellRect(i);
        if (!r.intersects(dirty))
            continue;
        const PaletteEntry &c = colours.entries[std::size_t(i)];
        const QColor colour(c.red, c.green, c.blue);
        // One pixel is left free on each side, so neighbouring cells of the same colour can be
        // told apart.
        painter.fillRect(r.adjusted(1, 1, -1, -1), colour);
        if (!m_usage || !m_usage->has())
            continue;
        if (m_usage->usage().pixels[std::size_t(i)] == 0) {
            // Unused: a slash in whichever of black and white stands out on the colour.
            painter.setPen(QPen(colour.lightness() > 128 ? Qt::black : Qt::white, 1));
            painter.drawLine(r.topRight() + QPoint(-2, 2), r.bottomLeft() + QPoint(2, -2));
        }
        if (filteredOut(i)) {
            QColor veil = palette().color(QPalette::Window);
            // Mostly opaque: the filtered entry fades but its colour still shows through faintly.
            veil.setAlpha(200);
            painter.fillRect(r.adjusted(1, 1, -1, -1), veil);
        }
    }
    // Selected entries: a frame in the highlight colour, inside the cell so neighbours stay apart.
    const QColor highlight = palette().color(QPalette::Highlight);
    painter.setBrush(Qt::NoBrush);
    for (int i : m_selection.indexes()) {
        const QRect r = cellRect(i);
        painter.setPen(QPen(highlight, 2));
        painter.drawRect(r.adjusted(1, 1, -2, -2));
    }
    // Where a move or copy would put the block.
    if (m_moving && m_dropEntry >= 0) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DashLine));
        // The whole selection shifts by the distance dragged: from a press on 20 to a drop on 37
        // it is 17. Places past either end of the palette get no outline.
        const int shift = m_dropEntry - m_pressEntry;
        for (int i : m_selection.indexes()) {
            const int to = i + shift;
            if (to >= 0 && to < Palette::Size)
                painter.drawRect(cellRect(to).adjusted(0, 0, -1, -1));
        }
    }
    // The grid's current entry: a ring in black and white, seen on any colour.
    const int current = currentEntry();
    if (current >= 0 && current < Palette::Size) {
        const QRect r = cellRect(current);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(r.adjusted(1, 1, -2, -2));
        if (hasFocus() && cell > 6) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.drawRect(r.adjusted(2, 2, -3, -3));
        }
    }
}

void SwatchBoard::makeCurrent(int index)
{
    // The entry's Red cell, as the grid's own first value column.
    m_document.setCurrentEntry(index, PaletteDocument::ColRed);
}

void SwatchBoard::mousePressEvent(QMouseEvent *event)
{
    const int index = entryAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // The gesture starts from a clean state, so nothing left from an earlier one can affect the
    // release.
    m_pressEntry = index;
    m_dropEntry = -1;
    m_moving = false;
    m_extending = false;
    m_toggled = false;
    if (mods & Qt::ShiftModifier) {
        if (mods & Qt::ControlModifier)
            m_selection.addRange(index);
        else
            m_selection.extendTo(index);
    } else if (mods & Qt::ControlModifier) {
        // Ctrl on a selected entry may also start a copy; a click without moving removes it.
        if (!m_selection.contains(index)) {
            m_selection.toggle(index);
            // Tells the release that this press already added the entry, which it would otherwise
            // take out again.
            m_toggled = true;
        }
    } else if (!m_selection.contains(index)) {
        // A press on an unselected entry starts a new selection, and dragging on stretches it. A
        // press on a selected one leaves the selection whole, since it may be the start of a move.
        m_selection.select(index);
        m_extending = true;
    }
    makeCurrent(index);
}

void SwatchBoard::mouseMoveEvent(QMouseEvent *event)
{
    const int index = entryAt(event->position().toPoint());
    if (!(event->buttons() & Qt::LeftButton) || m_pressEntry < 0)
        return;
    // Outside the cells the last drop place is kept. Back on the pressed entry a running move gets
    // that entry as its drop place, so the outlines return to the start and a release there moves
    // nothing.
    if (index < 0 || index == m_pressEntry) {
        if (m_moving && index == m_pressEntry) {
            m_dropEntry = index;
            update();
        }
        return;
    }
    if (m_extending) {
        m_selection.extendTo(index);
        makeCurrent(index);
        return;
    }
    // A move begins only if the pressed entry is selected, and not before the pointer reaches
    // another cell, so an unsteady click does not start one.
    if (m_selection.contains(m_pressEntry)) {
        m_moving = true;
        m_dropEntry = index;
        update();
    }
}

void SwatchBoard::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = entryAt(event->position().toPoint());
    // Ctrl is read at the release, so it can be pressed or let go during the drag to choose
    // between copy and move.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->button() == Qt::LeftButton && m_pressEntry >= 0) {
        if (m_moving && index >= 0 && index != m_pressEntry) {
            const QList<int> selected = m_selection.indexes();
            // With 10 to 12 selected, a drag from 11 to 21 gives 10 + 10 = 20.
            const int target = selected.front() + (index - m_pressEntry);
            // Keeps the new selection within the palette: dragging that block from 11 to 255 gives
            // target 254, but first becomes 253, so 253 to 255 are selected.
            const int first = std::clamp(target, 0, Palette::Size - int(selected.size()));
            EntryCommands::move(m_document, selected, target, ctrl);
            // The moved or copied entries stay selected in their new places.
            m_selection.selectRange(first, first + int(selected.size()) - 1);
            makeCurrent(first);
        } else if (!m_moving && ctrl && index == m_pressEntry && m_selection.contains(index) && !m_toggled) {
            // A Ctrl+click on an entry that was selected before the press takes it out.
            m_selection.toggle(index);
        } else if (!m_moving && !ctrl && !(event->modifiers() & Qt::ShiftModifier) && index == m_pressEntry
                   && !m_extending) {
            // A plain click inside a selection selects that entry alone.
            m_selection.select(index);
        }
    }
    // No press is pending from here on, so later pointer moves are ignored until the next one. The
    // repaint removes the drop outlines.
    m_pressEntry = -1;
    m_dropEntry = -1;
    m_moving = false;
    m_extending = false;
    update();
}

void SwatchBoard::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Where a press came before it, that press did the work, and a second one would undo a Ctrl+click's
    // toggle; where none did, this is the press.
    if (m_pressEntry < 0)
        mousePressEvent(event);
}

void SwatchBoard::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -Side;
        break;
    case Qt::Key_Down:
        step = Side;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Steps go on from the selection's focus, or from the current entry if nothing is selected, or
    // from entry 0 if there is no current entry.
    const int from = m_selection.isEmpty() ? std::max(currentEntry(), 0) : m_selection.focus();
    const int to = from + step;
    // Left and Right run on across row ends, so with a Side of 16 Left from 32 goes to 31. A step
    // past either end of the palette does nothing: Up from 5 would be -11.
    if (to < 0 || to >= Palette::Size)
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Extending needs a starting point, so an empty selection first takes the entry the step
        // leaves from.
        if (m_selection.isEmpty())
            m_selection.select(from);
        m_selection.extendTo(to);
    } else {
        m_selection.select(to);
    }
    makeCurrent(to);
}

bool SwatchBoard::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = entryAt(help->pos());
        if (index >= 0) {
            const QString usage = usageText(index);
            // The usage line, if there is one, goes above the entry's own text. Passing the cell's
            // rectangle makes Qt hide the tip once the pointer leaves that cell, so the next cell
            // can show its own.
            QToolTip::showText(help->globalPos(),
                               usage.isEmpty() ? entryText(index) : usage + u'\n' + entryText(index),
                               this,
                               cellRect(index));
        } else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
