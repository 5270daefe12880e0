#include "frmAbout.h"

#include "AppIcon.h"
#include "Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The layout in twips was drawn for a small font; the whole window grows by one factor where the
// desktop's font needs more room.
class TwipsLayout
{
public:
    explicit TwipsLayout(double scale)
        : m_scale(scale)
    {}
    int px(int twips) const { return int(std::lround(twips * m_scale / Twips::PerPixel)); }
    QRect rect(int left, int top, int width, int height) const
    {
        return QRect(px(left), px(top), px(width), px(height));
    }

private:
    double m_scale;
};

// A horizontal line of one colour and thickness, for the etched separator.
class Line : public QWidget
{
public:
    Line(QWidget *parent, const QString &name, const QColor &colour)
        : QWidget(parent)
        , m_colour(colour)
    {
        setObjectName(name);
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

// How much larger than designed the window must be for its texts to fit in the current font.
double layoutScale(const QFontMetrics &fm)
{
    auto needed = [&](const QString &text, int widthTwips, int lines) {
        return (fm.horizontalAdvance(text) / double(lines) * (lines > 1 ? 1.2 : 1.0) + 4) * 15.0 / widthTwips;
    };
    double scale = 1.0;
    scale = std::max(scale, needed(frmAbout::Title, 2205, 1));
    scale = std::max(scale, needed(frmAbout::Version, 3885, 1));
    scale = std::max(scale, needed(frmAbout::Description, 3885, 2));
    scale = std::max(scale, needed(frmAbout::Address, 3615, 1));
    scale = std::max(scale, needed(frmAbout::Disclaimer, 4335, 1));
    scale = std::max(scale, fm.height() * 15.0 / 225);     // one line in the shortest label
    scale = std::max(scale, 2 * fm.height() * 15.0 / 450); // two lines of description
    return scale;
}

} // namespace

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(Caption);
    setModal(false);
    const TwipsLayout t(layoutScale(fontMetrics()));
    setFixedSize(t.px(5730), t.px(2325));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(QPixmap::fromImage(AppIcon::image(32)));
    icon->setGeometry(t.px(240), t.px(240), 32, 32);

    label(this, QStringLiteral("lblTitle"), Title, t.rect(1050, 240, 2205, 240), true);
    label(this, QStringLiteral("lblVersion"), Version, t.rect(1050, 600, 3885, 225), false);
    QLabel *description = label(this,
                                QStringLiteral("lblDescription"),
                                Description,
                                t.rect(1050, 960, 3885, 450),
                                true);
    description->setWordWrap(true);
    QLabel *address = label(this, QStringLiteral("Label1"), Address, t.rect(1050, 1440, 3615, 255), false);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The etched separator: a grey line of one pixel on a white one of two.
    (new Line(this, QStringLiteral("Line1_1"), QColor(0x80, 0x80, 0x80)))
        ->setGeometry(0, t.px(1845), t.px(5775), 1);
    (new Line(this, QStringLiteral("Line1_0"), Qt::white))->setGeometry(0, t.px(1845) + 1, t.px(5775), 2);

    label(this, QStringLiteral("lblDisclaimer"), Disclaimer, t.rect(120, 1920, 4335, 225), true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(t.rect(4440, 1920, 1260, 345));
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
