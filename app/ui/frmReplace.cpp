/*
 * Lays out the Replace window at fixed positions, keeps the texts in its boxes valid and hands a
 * copy of them to ReplaceAll. The colour boxes stand in two rows, m_find above m_with, both
 * indexed by ReplaceBoxes::Channel, and the checked mode button decides which half of the columns
 * is enabled. This window is the event filter of its boxes, so leaving a box or pressing Enter in
 * it ends in validateBox. The Replace All handler validates the box that still has the focus, then
 * passes state() to ReplaceAll::run. No palette row is touched here.
 */
#include "frmReplace.h"

#include "FormControls.h"
#include "Twips.h"
#include "document/PaletteDocument.h"
#include "editors/ReplaceAll.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

using ReplaceBoxes::Channel;

namespace {

// The label is returned for the callers that need it again: the two row labels become buddies of
// their boxes.
QLabel *addLabel(QWidget *parent, const QString &text, const QRect &place, bool centred)
{
    return FormControls::label(parent, text, place, centred ? Qt::AlignHCenter : Qt::AlignLeft);
}

// Indexed by ReplaceBoxes::Channel. They form object names such as Replace_Red and With_Lum, so
// they stay untranslated, unlike the headings the user sees.
constexpr const char *kChannelNames[] = {"Red", "Green", "Blue", "Hue", "Sat", "Lum"};
// Left edges in twips, in the same order. Columns of one mode are 600 apart; from Blue to Hue it
// is 840 (2520 to 3360), which sets the two groups apart.
constexpr int kBoxLefts[] = {1320, 1920, 2520, 3360, 3960, 4560};

} // namespace

// The order of steps matters: the boxes must exist before they are named and put in tab order, and
// the mode buttons are connected last, so checking RGB while building runs no handler.
frmReplace::frmReplace(PaletteDocument &document, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmReplace"));
    // A tool window: small title bar with a close box, no minimise or maximise, not on the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("Replace"));
    // The controls have absolute positions and no layout that could follow a resize, so the size
    // is fixed.
    setFixedSize(DesignClientWidth, DesignClientHeight);
    // The layout is measured for an 8-point font: in it the window keeps its designed size. Where
    // the screen draws that larger, fitTexts below makes room.
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);

    m_frame = FormControls::frame(this,
                                  QStringLiteral("RGLorHSL"),
                                  tr("Select RGB or HSL Replace"),
                                  Twips::rect(120, 120, 5055, 615));

    // Only the round marks show: the button is too narrow for its caption, and the headings beside
    // them say which columns each one stands for.
    m_optionRgb = new QRadioButton(QStringLiteral("Option1"), m_frame);
    m_optionRgb->setObjectName(QStringLiteral("Option_RGB"));
    m_optionRgb->setGeometry(Twips::rect(960, 240, 255, 255));
    m_optionRgb->setChecked(true);
    // Both buttons have the frame as parent, which makes them exclusive: checking one unchecks the
    // other.
    m_optionHsl = new QRadioButton(QStringLiteral("Option1"), m_frame);
    m_optionHsl->setObjectName(QStringLiteral("Option_HSL"));
    m_optionHsl->setGeometry(Twips::rect(3000, 240, 255, 255));
    FormControls::showMarkOnly(m_optionRgb);
    FormControls::showMarkOnly(m_optionHsl);

    const QString headings[] = {tr("Red"), tr("Green"), tr("Blue"), tr("Hue"), tr("Sat."), tr("Lum.")};
    // Measured from the frame, which itself starts at 120, while the boxes are measured from the
    // window. The Hue heading at 3240 therefore lies at 3360, the left edge of the Hue box.
    const int headingLefts[] = {1320, 1680, 2400, 3240, 3840, 4440};
    const int headingWidths[] = {375, 735, 495, 495, 495, 495};
    for (int i = 0; i < ReplaceBoxes::ChannelCount; ++i)
        addLabel(m_frame, headings[i], Twips::rect(headingLefts[i], 240, headingWidths[i], 255), true);

    addLabel(this, tr("Find What:"), Twips::rect(120, 840, 1095, 375), false);
    addLabel(this, tr("Replace With:"), Twips::rect(120, 1200, 1095, 375), false);
    for (int c = 0; c < ReplaceBoxes::ChannelCount; ++c) {
        const QString name = QString::fromLatin1(kChannelNames[c]);
        // Both rows start as wildcards, so a column the user leaves alone holds no colour value.
        m_find[c] = addBox(this, QStringLiteral("Replace_") + name, ReplaceBoxes::Wildcard, kBoxLefts[c], 840);
        m_with[c] = addBox(this, QStringLiteral("With_") + name, ReplaceBoxes::Wildcard, kBoxLefts[c], 1200);
    }

    QLabel *fromLabel = addLabel(this, tr("From Row:"), Twips::rect(120, 1695, 975, 255), false);
    m_fromRow = addBox(this, QStringLiteral("From_Row"), ReplaceBoxes::FirstRowText, 1320, 1680);
    QLabel *toLabel = addLabel(this, tr("To Row:"), Twips::rect(1860, 1695, 615, 255), true);
    m_toRow = addBox(this, QStringLiteral("To_Row"), ReplaceBoxes::LastRowText, 2520, 1680);
    // Needs the row boxes and both mode buttons, so it cannot move above their creation.
    nameForAssistiveTechnology(fromLabel, toLabel);
    addLabel(this, tr("Use ? as a wildcard"), Twips::rect(3480, 1680, 1695, 255), false);

    // Neither button is pressed by Enter or Escape from a box; a focused button takes Enter as a
    // press, as buttons on the desktop do.
    m_okButton = FormControls::button(this,
                                      QStringLiteral("OKButton"),
                                      tr("Replace All"),
                                      Twips::rect(5280, 240, 1215, 375));
    m_okButton->setAutoDefault(true);
    m_cancelButton = FormControls::button(this,
                                          QStringLiteral("CancelButton"),
                                          tr("Cancel"),
                                          Twips::rect(5280, 720, 1215, 375));
    m_cancelButton->setAutoDefault(true);
    FormControls::fitTexts(this);

    using namespace ReplaceBoxes;
    // Goes along the find row and then the replace row of one mode before the other mode. Tab
    // skips disabled boxes, so in either mode it passes six colour boxes, the row boxes and the
    // buttons. Creation order would jump between the two rows at each column.
    QWidget *const tabOrder[] = {m_find[Red],
                                 m_find[Green],
                                 m_find[Blue],
                                 m_with[Red],
                                 m_with[Green],
                                 m_with[Blue],
                                 m_find[Hue],
                                 m_find[Sat],
                                 m_find[Lum],
                                 m_with[Hue],
                                 m_with[Sat],
                                 m_with[Lum],
                                 m_fromRow,
                                 m_toRow,
                                 m_okButton,
                                 m_cancelButton,
                                 m_optionRgb,
                                 m_optionHsl};
    // Each call puts the second widget right behind the first, so the chain has to be built from
    // front to back.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The mode buttons are not connected yet, so the HSL columns are disabled by hand to match the
    // checked RGB button.
    setModeEnabled(true);

    // A change of mode toggles both buttons, one off and one on. Acting only on the checked one
    // sets the mode once per change.
    connect(m_optionRgb, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Option_RGB_Click();
    });
    connect(m_optionHsl, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Option_HSL_Click();
    });
    connect(m_okButton, &QPushButton::clicked, this, &frmReplace::OKButton_Click);
    connect(m_cancelButton, &QPushButton::clicked, this, &frmReplace::CancelButton_Click);
}

// The base class deletes the boxes after this body has run, so here they can still be found.
frmReplace::~frmReplace()
{
    // The boxes lose the focus as they go; there is nothing left to correct then.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->removeEventFilter(this);
}

void frmReplace::nameForAssistiveTechnology(QLabel *fromLabel, QLabel *toLabel)
{
    // One heading row names three or six boxes at once, and the option buttons show no caption:
    // say what each control is.
    const QString find[] = {tr("Find red"),
                            tr("Find green"),
                            tr("Find blue"),
                            tr("Find hue"),
                            tr("Find saturation"),
                            tr("Find luminance")};
    // Both lists follow the order of ReplaceBoxes::Channel, since the loop below picks the text by
    // channel number.
    const QString with[] = {tr("Replace with red"),
                            tr("Replace with green"),
                            tr("Replace with blue"),
                            tr("Replace with hue"),
                            tr("Replace with saturation"),
                            tr("Replace with luminance")};
    for (int c = 0; c < ReplaceBoxes::ChannelCount; ++c) {
        m_find[c]->setAccessibleName(find[c]);
        m_with[c]->setAccessibleName(with[c]);
    }
    // The buddy ties each label to its box; the accessible names below give the same words without
    // the colon.
    fromLabel->setBuddy(m_fromRow);
    toLabel->setBuddy(m_toRow);
    m_fromRow->setAccessibleName(tr("From row"));
    m_toRow->setAccessibleName(tr("To row"));
    m_optionRgb->setAccessibleName(tr("RGB"));
    m_optionRgb->setAccessibleDescription(tr("Find and replace red, green and blue"));
    m_optionHsl->setAccessibleName(tr("HSL"));
    m_optionHsl->setAccessibleDescription(tr("Find and replace hue, saturation and luminance"));
}

// Position is in twips, the size is the same for all boxes. Installing the event filter is what
// gets a box corrected; a line edit made without it would keep whatever was typed.
QLineEdit *frmReplace::addBox(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    // Limits later typing and also cuts the starting text if that is longer.
    box->setMaxLength(PaletteDocument::MaxCellText);
    box->setAlignment(Qt::AlignCenter);
    box->setGeometry(Twips::rect(left, top, 500, 285));
    box->installEventFilter(this);
    return box;
}

void frmReplace::showWindow()
{
    // Only the first call places the window and sets the focus; later ones leave both as the user
    // had them.
    if (!m_placed) {
        m_placed = true;
        const QWidget *host = parentWidget();
        const QScreen *screen = host && host->screen() ? host->screen() : QGuiApplication::primaryScreen();
        // The design place counts from the corner of the host's screen, not of the whole desktop:
        // on a screen starting at 1920,0 the window goes to 2104,242. With no screen at all it
        // counts from 0,0.
        move((screen ? screen->geometry().topLeft() : QPoint()) + QPoint(DesignLeft, DesignTop));
        m_find[ReplaceBoxes::Red]->setFocus();
    }
    show();
    raise();
    activateWindow();
}

// A copy of the texts, those of the disabled mode included; rgbMode tells the reader which half
// counts.
ReplaceBoxes::State frmReplace::state() const
{
    ReplaceBoxes::State s;
    s.rgbMode = m_optionRgb->isChecked();
    for (int c = 0; c < ReplaceBoxes::ChannelCount; ++c) {
        s.find[c] = m_find[c]->text();
        s.with[c] = m_with[c]->text();
    }
    s.fromRow = m_fromRow->text();
    s.toRow = m_toRow->text();
    return s;
}

void frmReplace::setModeEnabled(bool rgb)
{
    for (int c = 0; c < ReplaceBoxes::ChannelCount; ++c) {
        // True for a colour column of the chosen mode. For Sat with rgb false both sides are
        // false, so they are equal and the box is enabled. The texts stay, so switching back shows
        // them again.
        const bool enabled = (c <= ReplaceBoxes::Blue) == rgb;
        m_find[c]->setEnabled(enabled);
        m_with[c]->setEnabled(enabled);
    }
}

void frmReplace::Option_RGB_Click()
{
    setModeEnabled(true);
}

void frmReplace::Option_HSL_Click()
{
    setModeEnabled(false);
}

void frmReplace::OKButton_Click()
{
    // A press that did not take the focus from the box being edited still runs on corrected boxes.
    if (auto *box = qobject_cast<QLineEdit *>(focusWidget()))
        validateBox(box);
    // state() is read after the correction above. The window is not hidden, so the same
    // replacement can be changed and run again.
    ReplaceAll::run(m_document, m_dialogs, state());
}

void frmReplace::CancelButton_Click()
{
    hide();
}

void frmReplace::validateBox(QLineEdit *box)
{
    // Writes only a text that differs, because setText moves the caret to the end and drops the
    // selection and the undo history even when the text is the same.
    auto setText = [](QLineEdit *target, const QString &text) {
        if (target->text() != text)
            target->setText(text);
    };
    // The row boxes are judged together as a range: validRows gets both texts and which box was
    // left, and both results are written back.
    if (box == m_fromRow || box == m_toRow) {
        const ReplaceBoxes::RowRange range = ReplaceBoxes::validRows(box == m_fromRow
                                                                         ? ReplaceBoxes::RowBox::From
                                                                         : ReplaceBoxes::RowBox::To,
                                                                     m_fromRow->text(),
                                                                     m_toRow->text());
        setText(m_fromRow, range.from);
        setText(m_toRow, range.to);
        return;
    }
    // Finds the column of the box, as the correction depends on the channel. The find and replace
    // boxes of a column follow the same rule.
    for (int c = 0; c < ReplaceBoxes::ChannelCount; ++c) {
        if (box == m_find[c] || box == m_with[c]) {
            setText(box, ReplaceBoxes::validColour(box->text(), Channel(c)));
            return;
        }
    }
}

// The correction runs before the box handles the event, and the event is then passed on, so focus
// changes and keys still work as usual.
bool frmReplace::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *box = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::FocusOut) {
            // A context menu opening over the box does not leave it.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                validateBox(box);
        } else if (event->type() == QEvent::KeyPress) {
            // Enter corrects the box and then goes on as typed; the focus stays.
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return is the main key, Enter the one on the number pad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                validateBox(box);
        }
    }
    return QWidget::eventFilter(watched, event);
}
