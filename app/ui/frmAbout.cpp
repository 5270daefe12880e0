#include "frmAbout.h"

#include "AppIcon.h"
#include "FormControls.h"
#include "Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// A horizontal line in one colour of the palette, for the etched separator: the shadow and the
// light of the colour scheme, so it shows on dark schemes as on light ones.
class Line : public QWidget
{
public:
    Line(QWidget *parent, const QString &name, QPalette::ColorRole role)
        : QWidget(parent)
        , m_role(role)
    {
        setObjectName(name);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette().color(m_role)); }

private:
    QPalette::ColorRole m_role;
};

struct TextPlace
{
    QString text;
    QRect rect; // twips
    int lines;
};

// Whether every text fits its label in the font: one line each, two for the description.
bool textsFit(const QFont &font)
{
    const QFontMetrics fm(font);
    const TextPlace places[] = {
        {frmAbout::Title, Twips::rect(1050, 240, 2205, 240), 1},
        {frmAbout::versionText(), Twips::rect(1050, 600, 3885, 225), 1},
        {frmAbout::tr(frmAbout::Description), Twips::rect(1050, 960, 3885, 450), 2},
        {frmAbout::Address, Twips::rect(1050, 1440, 3615, 255), 1},
        {frmAbout::tr(frmAbout::Disclaimer), Twips::rect(120, 1920, 4335, 225), 1},
    };
    for (const TextPlace &place : places) {
        if (fm.height() * place.lines > place.rect.height())
            return false;
        const QRect needed = fm.boundingRect(QRect(0, 0, place.rect.width(), 10000),
                                             place.lines > 1 ? int(Qt::TextWordWrap) : 0,
                                             place.text);
        if (needed.width() > place.rect.width() || needed.height() > place.rect.height())
            return false;
    }
    return true;
}

// The window keeps its designed size, so the font fits the layout: 8 points as in the Replace
// window, the face's narrower cut where the desktop's face is too wide for that, and a smaller
// size only where neither fits.
QFont aboutFont(QFont font)
{
    for (const double points : {8.0, 7.5, 7.0}) {
        for (const int stretch : {int(QFont::Unstretched), int(QFont::SemiCondensed), int(QFont::Condensed)}) {
            font.setPointSizeF(points);
            font.setStretch(stretch);
            if (textsFit(font))
                return font;
        }
    }
    return font;
}

} // namespace

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr(Caption));
    setModal(false);
    setFont(aboutFont(font()));
    setFixedSize(Twips::px(5730), Twips::px(2325));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(QPixmap::fromImage(AppIcon::image(32)));
    icon->setGeometry(Twips::px(240), Twips::px(240), 32, 32);

    using FormControls::label;
    label(this, Title, Twips::rect(1050, 240, 2205, 240), Qt::AlignLeft, QStringLiteral("lblTitle"));
    label(this, versionText(), Twips::rect(1050, 600, 3885, 225), Qt::AlignLeft, QStringLiteral("lblVersion"));
    QLabel *description = label(this,
                                tr(Description),
                                Twips::rect(1050, 960, 3885, 450),
                                Qt::AlignLeft,
                                QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    QLabel *address = label(this,
                            Address,
                            Twips::rect(1050, 1440, 3615, 255),
                            Qt::AlignLeft,
                            QStringLiteral("Label1"));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The etched separator: a shadow line of one pixel on a light one of two.
    (new Line(this, QStringLiteral("Line1_1"), QPalette::Dark))
        ->setGeometry(0, Twips::px(1845), Twips::px(5775), 1);
    (new Line(this, QStringLiteral("Line1_0"), QPalette::Light))
        ->setGeometry(0, Twips::px(1845) + 1, Twips::px(5775), 2);

    label(this,
          tr(Disclaimer),
          Twips::rect(120, 1920, 4335, 225),
          Qt::AlignLeft,
          QStringLiteral("lblDisclaimer"));

    m_ok = FormControls::button(this, QStringLiteral("cmdOK"), tr("OK"), Twips::rect(4440, 1920, 1260, 345));
    // The default and the cancel button: Enter presses it, and Esc rejects the dialog, which closes
    // it the same way.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    FormControls::fitTexts(this);
}

QString frmAbout::versionText()
{
    QString number = QStringLiteral(PROJECT_VERSION);
    if (number.endsWith(QLatin1String(".0")) && number.count(u'.') == 2)
        number.chop(2);
    return tr(Version).arg(number);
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
