#include "GridView.h"

#include "EventCodes.h"
#include "Twips.h"
#include "document/EntrySelection.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Fixed columns look like the header: the button colour, unless a swatch colour is set.
class FixedColumnDelegate : public QStyledItemDelegate
{
public:
    explicit FixedColumnDelegate(GridView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() >= GridModel::FixedCols)
            return;
        const EntrySelection *selection = m_view->entrySelection();
        if (index.column() == 0 && selection && selection->contains(index.row())) {
            // The board's selection, shown on the index cells of its rows.
            option->backgroundBrush = option->palette.highlight();
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                option->palette.setColor(group,
                                         QPalette::Text,
                                         option->palette.color(group, QPalette::HighlightedText));
        } else if (option->backgroundBrush.style() == Qt::NoBrush) {
            option->backgroundBrush = option->palette.button();
            // Text on the button colour in the button's text colour, which the scheme pairs with it.
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                option->palette.setColor(group,
                                         QPalette::Text,
                                         option->palette.color(group, QPalette::ButtonText));
        }
        // Commands may leave the current cell on a swatch; it stays visible, not highlighted.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }

private:
    GridView *m_view;
};

// A navigation key the view posts to itself, so it arrives after the key being handled.
class FedKeyEvent : public QEvent
{
public:
    static QEvent::Type eventType()
    {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit FedKeyEvent(GridModel::NavKey key)
        : QEvent(eventType())
        , navKey(key)
    {}
    GridModel::NavKey navKey;
};

} // namespace

GridView::GridView(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("Grid1"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setItemDelegate(new FixedColumnDelegate(this));
    // The header row is part of the grid: a double click on it is a double click on the grid.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &GridView::DblClick);
}

void GridView::setGridModel(GridModel *model)
{
    m_model = model;
    setModel(model);
    connect(model, &GridModel::currentCellChanged, this, &GridView::syncFromModel);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &GridView::applyColumnLayout);
    applyColumnLayout();
    syncFromModel();
}

void GridView::setEntrySelection(EntrySelection *selection)
{
    m_selection = selection;
    if (selection)
        connect(selection, &EntrySelection::changed, viewport(), qOverload<>(&QWidget::update));
}

void GridView::applyColumnLayout()
{
    if (!m_model)
        return;
    // A column is at least as wide as its heading needs in the header's font: the text between the
    // style's margins.
    const int margin = 2
                       * horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin,
                                                                  nullptr,
                                                                  horizontalHeader());
    const QFontMetrics fm = horizontalHeader()->fontMetrics();
    int beyond = 0;
    for (int col = 0; col < m_model->Cols(); ++col) {
        const int design = Twips::px(m_model->ColWidth(col));
        const QString heading = m_model->headerData(col, Qt::Horizontal).toString();
        const int width = heading.isEmpty() ? design
                                            : std::max(design, fm.horizontalAdvance(heading) + margin);
        beyond += width - design;
        setColumnWidth(col, width);
    }
    const bool changed = beyond != m_widthBeyondDesign;
    m_widthBeyondDesign = beyond;
    if (changed)
        emit columnsResized();
}

void GridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        applyColumnLayout();
    }
}

void GridView::syncFromModel()
{
    if (!m_model || m_syncing)
        return;
    const QModelIndex index = m_model->index(m_model->Row() - GridModel::FixedRows, m_model->Col());
    if (!index.isValid() || index == currentIndex())
        return;
    m_syncing = true;
    setCurrentIndex(index);
    m_syncing = false;
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_model || m_syncing || !current.isValid())
        return;
    // A click on a fixed column picks the row; the value column stays the one in use.
    const int col = current.column() < GridModel::FixedCols
                        ? std::max(m_model->Col(), int(GridModel::FixedCols))
                        : current.column();
    m_syncing = true;
    m_model->setCurrentCell(GridModel::gridRowOf(current), col);
    m_syncing = false;
    if (col != current.column())
        syncFromModel();
}

void GridView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The base view repaints everything for a range; a row's edit need repaint only that row. The
    // grid has no spans and no editors, so the corners' rectangles bound the range.
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != bottomRight.parent()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // Hidden, the grid paints all of itself when shown; the rectangles would lay it out before then.
    if (!isVisible())
        return;
    const QRect changed = (visualRect(topLeft) | visualRect(bottomRight)).intersected(viewport()->rect());
    if (!changed.isEmpty())
        viewport()->update(changed);
}

int GridView::pageRows() const
{
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    return std::max(viewport()->height() / rowHeight - 1, 1);
}

bool GridView::navigationKey(const QKeyEvent *event, GridModel::NavKey *key) const
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        *key = GridModel::NavKey::Left;
        return true;
    case Qt::Key_Right:
        *key = GridModel::NavKey::Right;
        return true;
    case Qt::Key_Up:
        *key = GridModel::NavKey::Up;
        return true;
    case Qt::Key_Down:
        *key = GridModel::NavKey::Down;
        return true;
    case Qt::Key_Home:
        *key = ctrl ? GridModel::NavKey::CtrlHome : GridModel::NavKey::Home;
        return true;
    case Qt::Key_End:
        *key = ctrl ? GridModel::NavKey::CtrlEnd : GridModel::NavKey::End;
        return true;
    case Qt::Key_PageUp:
        *key = GridModel::NavKey::PageUp;
        return true;
    case Qt::Key_PageDown:
        *key = GridModel::NavKey::PageDown;
        return true;
    default:
        return false;
    }
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (!m_model) {
        QTableView::keyPressEvent(event);
        return;
    }
    emit KeyDown(Tintbox::virtualKeyCode(event), Tintbox::shiftMask(event->modifiers()));
    GridModel::NavKey key;
    if (navigationKey(event, &key)) {
        m_model->navigate(key, pageRows());
        scrollTo(currentIndex());
        event->accept();
        return;
    }
    if (const int ascii = Tintbox::characterCode(event)) {
        emit KeyPress(ascii);
        event->accept();
        return;
    }
    // Tab and every other key leave the grid to the window.
    event->ignore();
}

void GridView::feedKeys(const QList<GridModel::NavKey> &keys)
{
    for (GridModel::NavKey key : keys)
        QCoreApplication::postEvent(this, new FedKeyEvent(key));
}

bool GridView::event(QEvent *event)
{
    // Ctrl+A is Select All elsewhere; in the grid it stays a key of cell editing, which passes every
    // key on as it came.
    if (event->type() == QEvent::ShortcutOverride && m_model
        && static_cast<QKeyEvent *>(event)->keyCombination()
               == QKeyCombination(Qt::ControlModifier, Qt::Key_A)) {
        event->accept();
        return true;
    }
    if (event->type() == FedKeyEvent::eventType()) {
        if (m_model) {
            m_model->navigate(static_cast<FedKeyEvent *>(event)->navKey, pageRows());
            scrollTo(currentIndex());
        }
        return true;
    }
    return QTableView::event(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}
