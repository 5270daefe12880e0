#include "FormControls.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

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

} // namespace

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
