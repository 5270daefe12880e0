/*
 * Opens the program's windows and four dialogs at the default font, 11 and 12 points, and measures
 * whether their texts still fit. The font is set before the windows are built, and the measuring
 * starts once they are on screen. Each window's widget tree is then walked: one helper gives the
 * size a text needs, another the place where it is drawn, and small tests decide which widgets
 * take part, while table headers have a check of their own. Problems are gathered as lines of text
 * and logged together before the test fails once. The default font is kept at the start and put
 * back after each row.
 */
#include "EveryWindow.h"
#include "document/PaletteDocument.h"
#include "frmAdjust.h"
#include "frmColoursFromPicture.h"
#include "frmGradient.h"
#include "frmMain.h"
#include "frmRemap.h"
#include "palette/Palette.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

#include <memory>

namespace {

// The Replace window's two option buttons show only their round mark, as designed: the headings
// beside them say what they choose.
const QStringList kMarkOnlyButtons{QStringLiteral("Option_RGB"), QStringLiteral("Option_HSL")};

// Names a widget in a problem line by its object name, or by its class if it has none. The text in
// quotes helps to find it on screen when several have similar names.
QString nameOf(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    else if (const auto *box = qobject_cast<const QGroupBox *>(w))
        name += QStringLiteral(" \"%1\"").arg(box->title());
    return name;
}

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Only labels, buttons and group boxes count as text here. Other widgets, such as edit fields, and
// the two mark-only buttons answer false; they are still compared with texts, but as whole
// rectangles.
bool showsText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().isEmpty();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return !button->text().isEmpty() && !kMarkOnlyButtons.contains(w->objectName());
    if (const auto *box = qobject_cast<const QGroupBox *>(w))
        return !box->title().isEmpty();
    return false;
}

// Where the widget's text is drawn, in its parent: a label's text at its alignment, a push button's
// in its middle, a check box's after its mark, a frame's title on its top line.
QRect textPlace(const QWidget *w)
{
    // A label is often wider than its text, and only the text may not be covered. A right-aligned
    // label at x 10, 100 wide, with a text of 40, gives a place from x 70. A wrapped label fills
    // its lines, so it drops through to the whole geometry at the end.
    if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->wordWrap())
        return QStyle::alignedRect(label->layoutDirection(),
                                   label->alignment(),
                                   label->sizeHint().boundedTo(label->size()),
                                   label->geometry());
    // Has to come before the test for QAbstractButton, which a push button would pass as well.
    // TextShowMnemonic leaves the & of a shortcut out of the width.
    if (const auto *button = qobject_cast<const QPushButton *>(w))
        return QStyle::alignedRect(button->layoutDirection(),
                                   Qt::AlignCenter,
                                   button->fontMetrics()
                                       .size(Qt::TextShowMnemonic, button->text())
                                       .boundedTo(button->size()),
                                   button->geometry());
    // The size hint of a check box or radio button includes its mark, so mark and text are taken
    // as one piece from the left edge.
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return QStyle::alignedRect(button->layoutDirection(),
                                   Qt::AlignLeft | Qt::AlignVCenter,
                                   button->sizeHint().boundedTo(button->size()),
                                   button->geometry());
    if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
        // Only the style knows where it draws a title, so it is asked with the same kind of option
        // a group box paints with. The answer is in the box's own coordinates and is shifted by
        // its position, to match the other results, which are in the parent's.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return box->style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box)
            .translated(box->pos());
    }
    return w->geometry();
}

// An empty label draws nothing: one may lie over other controls to take their clicks.
bool drawsNothing(const QWidget *w)
{
    // A label with a picture but no text does draw, so both must be missing.
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && label->text().isEmpty() && label->pixmap().isNull();
}

// What the text needs, or an empty size for a widget without one.
QSize textNeed(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        // Only the height matters when the text wraps. The width of 0 lets the comparison of
        // widths pass, while the size remains valid, unlike the default QSize, which means there
        // is nothing to check.
        if (label->wordWrap())
            return {0, label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        // These buttons need room for their round mark only, so their text and size hint are left
        // out.
        if (kMarkOnlyButtons.contains(w->objectName())) {
            QStyleOptionButton option;
            option.initFrom(button);
            return {w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, w),
                    w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, w)};
        }
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    }
    if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
        if (box->title().isEmpty())
            return {};
        // The title's own place, as the style lays it out, must lie inside the frame.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox,
                                                         &option,
                                                         QStyle::SC_GroupBoxLabel,
                                                         box);
        const int textWidth = box->fontMetrics().horizontalAdvance(box->title());
        // The style may cut its title rectangle to fit the frame, so the text's full width is
        // measured as well and the larger end wins. With a title at x 9, a text of 60 and a
        // rectangle of 50, the need is 69, not 59. The + 1 is there because right() and bottom()
        // name the last pixel inside.
        return {std::max(title.x() + textWidth, title.right() + 1), title.bottom() + 1};
    }
    return {};
}

// Every header section as wide as its text needs, and in a view that never scrolls sideways every
// section inside the view.
void checkHeader(const QHeaderView *header, const QString &window, QStringList *problems)
{
    for (int i = 0; i < header->count(); ++i) {
        // A section that is hidden or has no width shows no text that could be cut.
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        const QString text = header->model()->headerData(i, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        // The style's margins on either side, and the text between them.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A text 40 wide with margins of 4 needs a section of 48.
        const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (header->sectionSize(i) < needed)
            *problems << QStringLiteral("%1: header \"%2\" is %3 wide, needs %4")
                             .arg(window, text)
                             .arg(header->sectionSize(i))
                             .arg(needed);
    }
    // A view that can scroll sideways may have sections beyond its edge. With the scroll bar
    // switched off they could never be reached, so their sum must fit. A header without such a
    // view as parent skips this.
    const auto *view = qobject_cast<const QAbstractItemView *>(header->parentWidget());
    if (view && view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        && header->length() > header->viewport()->width())
        *problems << QStringLiteral("%1: the header's sections take %2, the view shows %3")
                         .arg(window)
                         .arg(header->length())
                         .arg(header->viewport()->width());
}

// Every text whole in its place, no text over a sibling and every widget inside its parent.
QStringList problemsIn(QWidget *window)
{
    QStringList problems;
    const QString windowName = window->objectName();
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        // findChildren also returns the dialogs that have this window as parent, with all their
        // widgets. The test of window() leaves them out here, since their coordinates belong to
        // another window. Widgets on hidden pages are passed over as well.
        if (!w->isVisibleTo(window) || (w != window && w->window() != window))
            continue;
        // A header paints its sections itself, so the rules for single widgets don't fit it.
        // Vertical headers are passed over entirely.
        if (auto *header = qobject_cast<QHeaderView *>(w)) {
            if (header->orientation() == Qt::Horizontal)
                checkHeader(header, windowName, &problems);
            continue;
        }
        const QSize need = textNeed(w);
        // A widget without text has an invalid need and is never reported here.
        if (need.isValid() && (w->width() < need.width() || w->height() < need.height()))
            problems << QStringLiteral("%1: %2 is %3x%4, its text needs %5x%6")
                            .arg(windowName, nameOf(w))
                            .arg(w->width())
                            .arg(w->height())
                            .arg(need.width())
                            .arg(need.height());
        if (const auto *box = qobject_cast<const QGroupBox *>(w); box && showsText(box)) {
            // textPlace answers in the coordinates of the box's parent, but the children's
            // geometry is in those of the box, so the shift is taken back. For the same reason
            // only direct children are compared.
            const QRect title = textPlace(box).translated(-box->pos());
            for (const QWidget *inside : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (inside->isVisibleTo(window) && inside->geometry().intersects(title))
                    problems << QStringLiteral("%1: the title of %2 %3 overlaps %4 %5")
                                    .arg(windowName,
                                         nameOf(box),
                                         rectText(title),
                                         nameOf(inside),
                                         rectText(inside->geometry()));
        }
        // The window has nothing around it to stick out of and no siblings to cover, so the rest
        // is for the widgets inside it.
        if (w == window)
            continue;
        if (!showsText(w))
            continue;
        const QWidget *parent = w->parentWidget();
        // What a scroll area shows scrolls: it may lie outside the part in view.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            area && area->viewport() == parent)
            continue;
        // The whole widget must lie within its parent, because Qt clips what sticks out.
        if (!parent->rect().contains(w->geometry()))
            problems << QStringLiteral("%1: %2 %3 lies outside %4 %5")
                            .arg(windowName,
                                 nameOf(w),
                                 rectText(w->geometry()),
                                 nameOf(parent),
                                 rectText(parent->rect()));
        for (const QObject *o : parent->children()) {
            const auto *sibling = qobject_cast<const QWidget *>(o);
            // Floating windows, hidden widgets and empty labels can't cover the text, so they are
            // passed over.
            if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisibleTo(window)
                || drawsNothing(sibling))
                continue;
            // A pair of texts is reported once.
            if (showsText(sibling) && parent->children().indexOf(o) < parent->children().indexOf(w))
                continue;
            const QRect mine = textPlace(w);
            // Two texts collide only where they are really drawn, so two wide labels may overlap
            // in their empty parts. Anything else counts with its full rectangle.
            const QRect theirs = showsText(sibling) ? textPlace(sibling) : sibling->geometry();
            if (mine.intersects(theirs))
                problems << QStringLiteral("%1: %2 %3 overlaps %4 %5")
                                .arg(windowName, nameOf(w), rectText(mine), nameOf(sibling), rectText(theirs));
        }
    }
    return problems;
}

} // namespace

// The fixed-place windows at the fonts users choose: every label, button, frame title and header
// shows its whole text, and no text lies over another control.
class tst_LargeFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyTextFits_data();
    void everyTextFits();

private:
    QFont m_defaultFont;
};

void tst_LargeFont::initTestCase()
{
    // Has to be read before any row sets another font, since the sizes of later rows are built on
    // it.
    m_defaultFont = QApplication::font();
}

void tst_LargeFont::cleanup()
{
    // Runs after each row, failed ones too, so a large font can't leak into the next.
    QApplication::setFont(m_defaultFont);
}

void tst_LargeFont::everyTextFits_data()
{
    QTest::addColumn<int>("points");
    // 0 means the font is left as it is.
    QTest::newRow("default font") << 0;
    QTest::newRow("11 points") << 11;
    QTest::newRow("12 points") << 12;
}

void tst_LargeFont::everyTextFits()
{
    QFETCH(int, points);
    if (points > 0) {
        // Only the size differs from the default font. It is set before EveryWindow builds
        // anything, so the windows lay themselves out with it from the start.
        QFont font = m_defaultFont;
        font.setPointSize(points);
        QApplication::setFont(font);
    }

    EveryWindow windows;
    QVERIFY(windows.open());
    frmMain &main = windows.main();
    PaletteDocument &document = main.document();
    const Palette palette = document.shownPalette();
    QList<QWidget *> shown;
    for (const QString &name : EveryWindow::names())
        shown << windows.window(name);

    // The dialogs live on the stack with the main window as parent. Declared after windows, they
    // are destroyed first and take themselves off the main window's list of children. In the other
    // order the main window would try to delete them itself.
    frmGradient gradient(palette, {10, 20}, &main);
    frmAdjust adjust(palette, {10, 20}, &main);
    // The dialog gets its own ini file in the directory of the windows under test, so it doesn't
    // read or write the settings of whoever runs the test.
    QSettings settings(windows.dir().filePath(QStringLiteral("remap.ini")), QSettings::IniFormat);
    frmRemap remap(document, windows.dialogs(), settings, &main);
    frmColoursFromPicture fromPicture(document, windows.dialogs(), QStringLiteral("128..191"), &main);
    for (QWidget *dialog : {static_cast<QWidget *>(&gradient),
                            static_cast<QWidget *>(&adjust),
                            static_cast<QWidget *>(&remap),
                            static_cast<QWidget *>(&fromPicture)}) {
        dialog->show();
        shown << dialog;
    }
    // Sizes are final only once a window has been shown and laid out, so all must be on screen
    // before the first is measured.
    for (QWidget *window : std::as_const(shown))
        QVERIFY(QTest::qWaitForWindowExposed(window));

    QStringList problems;
    for (QWidget *window : std::as_const(shown)) {
        QVERIFY2(window, "a window did not open");
        problems += problemsIn(window);
    }
    // Every problem is logged before the test fails, so one run shows the full list for this font.
    // noquote keeps the quotes around the texts readable.
    for (const QString &problem : std::as_const(problems))
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("%1 texts cut short or covered, listed above").arg(problems.size())));
}

// Real widgets need a QApplication, which this main creates.
QTEST_MAIN(tst_LargeFont)
#include "tst_LargeFont.moc"
