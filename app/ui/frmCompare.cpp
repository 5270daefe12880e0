/*
 * Lists the entries in which the edited palette differs from one read from a file, and copies the
 * file's colours into the grid on request. The table is filled through refresh: it compares the
 * two palettes, rewrites the count line and refills just the rows whose difference changed, with
 * m_differences remembering what the rows show. It runs when another palette is set and whenever
 * the grid reports changed data or a reset. The buttons do not touch the table; they write to the
 * document, and the list follows from the grid's signals.
 */
#include "frmCompare.h"

#include "editors/TakeTheirs.h"

#include "WindowPlacement.h"
#include "document/PaletteDocument.h"
#include "palette/PaletteFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString valuesText(const PaletteEntry &c)
{
    return QStringLiteral("%1, %2, %3").arg(c.red).arg(c.green).arg(c.blue);
}

QTableWidgetItem *readOnlyItem(const QString &text = {})
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The colour is stored twice: the background paints the cell, and the user role is what
// SwatchDelegate reads to paint it again on a selected row. The accessible text gives the values
// as numbers, since the cell has no text of its own.
QTableWidgetItem *swatchItem(const PaletteEntry &c)
{
    QTableWidgetItem *item = readOnlyItem();
    item->setBackground(QColor(c.red, c.green, c.blue));
    item->setData(Qt::UserRole, QColor(c.red, c.green, c.blue));
    item->setData(Qt::AccessibleTextRole, valuesText(c));
    return item;
}

// A selected row's highlight would paint over the swatch: draw the colour again inside the
// highlight, with a margin of it left showing that the row is selected.
class SwatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class draws the cell first, highlight included, and the colour then goes over it,
    // three pixels in from each edge. A cell without a colour in its user role, or in a row that
    // is not selected, keeps the base drawing.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QColor colour = index.data(Qt::UserRole).value<QColor>();
        if (!colour.isValid() || !(option.state & QStyle::State_Selected))
            return;
        painter->fillRect(option.rect.adjusted(3, 3, -3, -3), colour);
    }
};

// A heading's width: its text between the style's margins.
int headingWidth(const QHeaderView *header, const QString &text)
{
    return header->fontMetrics().horizontalAdvance(text)
           + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

} // namespace

frmCompare::frmCompare(PaletteDocument &document, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
{
    setObjectName(QStringLiteral("frmCompare"));

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    m_count->setWordWrap(true);

    m_table = new QTableWidget(0, ColCount, this);
    m_table->setObjectName(QStringLiteral("lstDifferences"));
    m_table->setHorizontalHeaderLabels({tr("Index"),
                                        tr("Description"),
                                        tr("This palette"),
                                        tr("Red, Green, Blue"),
                                        tr("Other"),
                                        tr("Red, Green, Blue"),
                                        QString()});
    m_table->verticalHeader()->hide();
    m_table->setAccessibleName(tr("Differences"));
    // The heading of this column is empty, so a screen reader needs a name from here.
    m_table->horizontalHeaderItem(ColTake)->setData(Qt::AccessibleTextRole, tr("Take"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    for (int c : {ColIndex, ColOurValues, ColTheirValues, ColTake})
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    QHeaderView *header = m_table->horizontalHeader();
    // The swatch columns hold no text to be sized by, so they start at 80 pixels, or more if a
    // translated heading needs it.
    for (int c : {ColOurs, ColTheirs})
        m_table->setColumnWidth(c,
                                std::max(80, headingWidth(header, m_table->horizontalHeaderItem(c)->text())));
    // The description takes what the other columns leave: the window keeps room for its heading.
    connect(header, &QHeaderView::sectionResized, this, [this, header](int section, int, int size) {
        if (section != ColDescription)
            return;
        // With a heading that needs 90 pixels, a column squeezed to 60 and a window 720 wide, the
        // minimum width becomes 750, which makes up the missing 30.
        const int need = headingWidth(header, m_table->horizontalHeaderItem(ColDescription)->text());
        if (size < need)
            setMinimumWidth(width() + need - size);
    });
    auto *swatches = new SwatchDelegate(m_table);
    m_table->setItemDelegateForColumn(ColOurs, swatches);
    m_table->setItemDelegateForColumn(ColTheirs, swatches);

    m_takeAll = new QPushButton(tr("Take &All"), this);
    m_takeAll->setObjectName(QStringLiteral("cmdTakeAll"));
    m_takeAll->setEnabled(false);
    connect(m_takeAll, &QPushButton::clicked, this, &frmCompare::takeAll);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_takeAll);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(720, 420);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The list follows every change of the grid, whoever makes it.
    GridModel *grid = &m_document.grid();
    connect(grid, &QAbstractItemModel::dataChanged, this, &frmCompare::refresh);
    connect(grid, &QAbstractItemModel::modelReset, this, &frmCompare::refresh);
}

QString frmCompare::fileFilter()
{
    QStringList patterns;
    // Formats may share a pattern; the check, blind to case, lists it once.
    for (PaletteFormat format : paletteFormats())
        for (const QString &pattern : paletteFormatPatterns(format))
            if (!patterns.contains(pattern, Qt::CaseInsensitive))
                patterns << pattern;
    return tr("Palettes (%1)").arg(patterns.join(u' ')) + QStringLiteral(";;") + tr("All files (*)");
}

// The old list is emptied before refresh, because refresh keeps rows whose difference equals the
// remembered one, and those rows were filled for the previous file. The count is clamped to
// 0..Palette::Size, so that takeTheirs can use it as the bound when it indexes the other palette's
// entries.
void frmCompare::setOther(const Palette &other, const QString &path, int count)
{
    m_other = other;
    m_otherPath = path;
    m_otherCount = std::clamp(count, 0, int(Palette::Size));
    setWindowTitle(tr("Compare With %1").arg(QFileInfo(path).fileName()));
    m_differences.clear();
    m_table->setRowCount(0);
    refresh();
}

QPushButton *frmCompare::takeButton(int listRow) const
{
    return qobject_cast<QPushButton *>(m_table->cellWidget(listRow, ColTake));
}

void frmCompare::takeTheirs(int index)
{
    // Past the file's count the other palette holds no colour, only the black it was filled with.
    if (index < 0 || index >= m_otherCount)
        return;
    TakeTheirs::take(m_document, index, m_other.entries[std::size_t(index)]);
}

void frmCompare::takeAll()
{
    TakeTheirs::takeAll(m_document, m_differences, m_otherCount, m_otherPath);
}

void frmCompare::refresh()
{
    const QList<PaletteDifference> now = diffPalettes(m_document.shownPalette(), m_other, m_otherCount);
    const QString where = QDir::toNativeSeparators(m_otherPath);
    QString text;
    if (now.isEmpty())
        text = tr("No entry differs from %1.").arg(where);
    else if (now.size() == 1)
        text = tr("1 entry differs from %1.").arg(where);
    else
        text = tr("%1 entries differ from %2.").arg(QString::number(now.size()), where);
    // A shorter file is compared as far as it goes, and the count says so.
    if (m_otherCount < Palette::Size)
        text += u' '
                + (m_otherCount == 1
                       ? tr("1 colour compared: the file holds no more.")
                       : tr("%n colours compared: the file holds no more.", nullptr, m_otherCount));
    // Set before the early return below: two files in turn can both give an empty list, and the
    // text must still name the new one.
    m_count->setText(text);
    m_takeAll->setEnabled(!now.isEmpty());
    if (now == m_differences)
        return;

    // Rows whose entry is unchanged keep their widgets; a typed digit changes one row, not the list.
    const int keepScroll = m_table->verticalScrollBar() ? m_table->verticalScrollBar()->value() : 0;
    m_table->setUpdatesEnabled(false);
    m_table->setRowCount(int(now.size()));
    // Rows are matched by position. If the list held entries 3, 7 and 9 and 7 now matches, the new
    // list is 3 and 9: the table shrinks to two rows, row 0 is left alone, and row 1, which showed
    // 7, is refilled with 9.
    for (int r = 0; r < int(now.size()); ++r)
        if (r >= m_differences.size() || m_differences.at(r) != now.at(r))
            fillRow(r, now.at(r));
    m_differences = now;
    m_table->setUpdatesEnabled(true);
    if (m_table->verticalScrollBar())
        m_table->verticalScrollBar()->setValue(keepScroll);
}

// Puts one difference into a row, whether the row is new or showed another entry before. The table
// owns its items, and setItem deletes the one it replaces.
void frmCompare::fillRow(int listRow, const PaletteDifference &d)
{
    m_table->setItem(listRow, ColIndex, readOnlyItem(QString::number(d.index)));
    m_table->setItem(listRow,
                     ColDescription,
                     readOnlyItem(m_document.text(d.index, PaletteDocument::ColDescription)));
    m_table->setItem(listRow, ColOurs, swatchItem(d.ours));
    m_table->setItem(listRow, ColOurValues, readOnlyItem(valuesText(d.ours)));
    m_table->setItem(listRow, ColTheirs, swatchItem(d.theirs));
    m_table->setItem(listRow, ColTheirValues, readOnlyItem(valuesText(d.theirs)));
    auto *button = qobject_cast<QPushButton *>(m_table->cellWidget(listRow, ColTake));
    if (!button) {
        button = new QPushButton(tr("Take Theirs"));
        button->setObjectName(QStringLiteral("cmdTakeTheirs"));
        m_table->setCellWidget(listRow, ColTake, button);
    }
    // A reused button is still connected for the entry its row showed before; without this, one
    // click would take both that entry and the new one.
    button->disconnect(this);
    // The entry number is captured, not the row, because rows shift as differences come and go.
    const int index = d.index;
    // Read out of its row, the button must say which entry it takes.
    button->setAccessibleName(tr("Take theirs for index %1").arg(index));
    connect(button, &QPushButton::clicked, this, [this, index] { takeTheirs(index); });
}
