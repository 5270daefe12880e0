#include "frmAbout.h"

#include "AppIcon.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Window layouts are given in twips: 15 make one pixel.
constexpr int px(int twips)
{
    return twips / 15;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A horizontal line of one colour and thickness, for the etched separator.
class Line : public QWidget
{
public:
    Line(QWidget *parent, const QString &name, const QColor &colour, int thickness)
        : QWidget(parent)
        , m_colour(colour)
    {
        setObjectName(name);
        setFixedHeight(thickness);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, bool black)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (black) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
    }
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(Caption);
    setModal(false);
    setFixedSize(px(5730), px(2325));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(QPixmap::fromImage(AppIcon::image(32)));
    icon->setGeometry(px(240), px(240), 32, 32);

    label(this, QStringLiteral("lblTitle"), Title, twipsRect(1050, 240, 2205, 240), true);
    label(this, QStringLiteral("lblVersion"), Version, twipsRect(1050, 600, 3885, 225), false);
    QLabel *description =
        label(this, QStringLiteral("lblDescription"), Description, twipsRect(1050, 960, 3885, 450), true);
    description->setWordWrap(true);
    QLabel *address = label(this, QStringLiteral("Label1"), Address, twipsRect(1050, 1440, 3615, 255), false);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grey = new Line(this, QStringLiteral("Line1_1"), QColor(0x80, 0x80, 0x80), 1);
    grey->setGeometry(0, px(1845), px(5775), 1);
    auto *white = new Line(this, QStringLiteral("Line1_0"), Qt::white, 2);
    white->setGeometry(0, px(1860), px(5775), 2);

    label(this, QStringLiteral("lblDisclaimer"), Disclaimer, twipsRect(120, 1920, 4335, 225), true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twipsRect(4440, 1920, 1260, 345));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    // OK is also the cancel button: Esc rejects the dialog, which closes it the same way.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::centreOnOwner()
{
    const QWidget *owner = parentWidget();
    if (!owner)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

void frmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ok->setFocus();
}
