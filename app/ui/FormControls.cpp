#include "FormControls.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace FormControls {

namespace {

// Qt passes a new palette on to no widget that has a style sheet, nor to anything inside it, so a
// frame would keep the colours of the scheme it was made in. When the frame's parent takes a new
// palette, this sets the style sheet again, which polishes the frame and its contents afresh.
class SchemeFollower : public QObject
{
public:
    explicit SchemeFollower(QWidget *frame)
        : QObject(frame)
        , m_frame(frame)
    {
        frame->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            const QString sheet = m_frame->styleSheet();
            m_frame->setStyleSheet(QString());
            m_frame->setStyleSheet(sheet);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_frame;
};

constexpr char MarkOnlyProperty[] = "tpeMarkOnly";

// A control that ends this close to another's start still lies before it: places in twips rounded
// to pixels leave neighbours overlapping by a pixel.
constexpr int Touching = 2;

// The room a control's text needs in its font; an empty size where it has none to show.
QSize textNeed(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        if (label->wordWrap())
            return {label->width(), label->heightForWidth(label->width())};
        // Centred labels stand in a row as headings: one that must grow takes a space more, so it
        // does not run on into the next.
        const QSize hint = label->sizeHint();
        if ((label->alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft && hint.width() > label->width())
            return hint + QSize(label->fontMetrics().horizontalAdvance(QLatin1Char(' ')), 0);
        return hint;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        if (button->property(MarkOnlyProperty).toBool()) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QStyle *style = button->style();
            return {style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button),
                    style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, button)};
        }
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    }
    if (const auto *box = qobject_cast<const QLineEdit *>(w)) {
        // One line of its text inside the frame and the box's own margins.
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        const QFontMetrics fm = box->fontMetrics();
        return {fm.horizontalAdvance(box->text()) + 2 * frame + 4, fm.height() + 2 * frame};
    }
    if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
        if (box->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox,
                                                         &option,
                                                         QStyle::SC_GroupBoxLabel,
                                                         box);
        // As much room after the title as before it.
        const int textWidth = std::max(title.width(), box->fontMetrics().horizontalAdvance(box->title()));
        return {2 * title.x() + textWidth, title.bottom() + 1};
    }
    return {};
}

// One control along one axis: where it starts and ends, and the length it needs (0: no more than
// it has).
struct Extent
{
    int start;
    int end;
    int need;
};

// How far each coordinate along one axis moves: a control that needs more length pushes on by as
// much everything that starts where it ends or later, and a neighbour it would come to overlap by
// as much again. Gives the move of every start, end and of the container's own length.
QMap<int, int> shifts(const QList<Extent> &extents, int containerLength)
{
    QList<int> coordinates{0, containerLength};
    for (const Extent &e : extents)
        coordinates << e.start << e.end;
    std::sort(coordinates.begin(), coordinates.end());
    coordinates.erase(std::unique(coordinates.begin(), coordinates.end()), coordinates.end());

    QMap<int, int> shift;
    int last = 0;
    for (const int x : std::as_const(coordinates)) {
        int s = last;
        for (const Extent &e : extents) {
            const int grow = e.need - (e.end - e.start);
            if (grow <= 0 || x < std::max(e.start + 1, e.end - Touching))
                continue;
            s = std::max(s, shift.value(e.start) + grow + std::max(0, e.end - x));
        }
        shift.insert(x, s);
        last = s;
    }
    return shift;
}

// A left-aligned label whose text runs on past its end takes the free room to its right first, up to
// a space before the next control beside it or the container's edge: only where that is too little
// does it grow.
void widenIntoFreeRoom(QLabel *label, const QList<QWidget *> &siblings, int containerWidth)
{
    const QRect r = label->geometry();
    const int need = label->sizeHint().width();
    if (label->text().isEmpty() || label->wordWrap() || need <= r.width()
        || (label->alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft)
        return;
    const int space = label->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    int room = containerWidth - space - r.x();
    for (const QWidget *other : siblings) {
        const QRect o = other->geometry();
        if (other != label && o.top() <= r.bottom() && o.bottom() >= r.top() && o.x() >= r.right() - Touching)
            room = std::min(room, o.x() - space - r.x());
    }
    if (room > r.width())
        label->resize(std::min(need, room), r.height());
}

// Fits the container's own controls and says how much more room the container needs for them.
QSize fitChildren(QWidget *container)
{
    QList<QWidget *> children;
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            children << child;
    for (QWidget *child : std::as_const(children))
        if (auto *label = qobject_cast<QLabel *>(child))
            widenIntoFreeRoom(label, children, container->width());
    QList<Extent> across;
    QList<Extent> down;
    for (QWidget *child : std::as_const(children)) {
        QSize need = textNeed(child);
        if (qobject_cast<QGroupBox *>(child)) {
            // Qt gives the controls in a frame with a style sheet the application's font, not the
            // frame's: a window drawn in a font of its own would show them in two.
            for (QWidget *inside : child->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (inside->font().resolveMask() == 0 && inside->font() != child->font())
                    inside->setFont(child->font());
            need = need.expandedTo(child->size() + fitChildren(child));
        }
        const QRect r = child->geometry();
        across << Extent{r.x(), r.x() + r.width(), need.isValid() ? need.width() : 0};
        down << Extent{r.y(), r.y() + r.height(), need.isValid() ? need.height() : 0};
    }
    // A frame's title needs its height above the controls in the frame.
    if (qobject_cast<QGroupBox *>(container) && !children.isEmpty()) {
        const int titleBottom = textNeed(container).height();
        int top = container->height();
        for (const Extent &e : std::as_const(down))
            top = std::min(top, e.start);
        if (titleBottom > top)
            down << Extent{0, top, titleBottom};
    }
    const QMap<int, int> dx = shifts(across, container->width());
    const QMap<int, int> dy = shifts(down, container->height());
    for (qsizetype i = 0; i < children.size(); ++i) {
        const Extent &h = across[i];
        const Extent &v = down[i];
        const int left = h.start + dx.value(h.start);
        const int top = v.start + dy.value(v.start);
        const QRect placed(left, top, h.end + dx.value(h.end) - left, v.end + dy.value(v.end) - top);
        if (placed != children[i]->geometry())
            children[i]->setGeometry(placed);
    }
    return {dx.value(container->width()), dy.value(container->height())};
}

} // namespace

void showMarkOnly(QAbstractButton *button)
{
    button->setProperty(MarkOnlyProperty, true);
}

void fitTexts(QWidget *window)
{
    const QSize grow = fitChildren(window);
    if (grow.isNull())
        return;
    const QSize size = window->size() + grow;
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    // The caption sits centred on the frame line: the line lies half a caption's height down.
    const int captionMiddle = f->fontMetrics().height() / 2;
    f->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                                    " margin-top: %1px; }"
                                    "QGroupBox::title { subcontrol-origin: margin;"
                                    " subcontrol-position: top left; left: 6px; padding: 0px 2px; }")
                         .arg(captionMiddle));
    if (parent)
        new SchemeFollower(f);
    return f;
}

QLabel *label(
    QWidget *parent, const QString &text, const QRect &geometry, Qt::Alignment alignment, const QString &name)
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    l->setGeometry(geometry);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    // In a dialog Qt makes every button an automatic default, so Return on any other control would
    // press the first one.
    b->setAutoDefault(false);
    return b;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // Only the text's role is the widget's own; the rest follows the parent's and the scheme.
    QPalette palette;
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace FormControls
