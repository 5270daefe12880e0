/*
 * Shows the dialog for editing tribe colours and ties its controls to a TribeEditor, which keeps
 * the selected tribe, the strip and the preview. Presses and typed texts go to the editor's slots;
 * its signals come back and are drawn on the button, swatches, strip, picture and boxes. The
 * constructor builds the plain controls, then creates the swatches at run time through Tintbox,
 * and only when all of them exist connects the editor and calls Form_Load. If a swatch fails,
 * m_loaded is false and the editor is not loaded. OK runs the editor's handler before closing,
 * while Cancel only closes.
 */
#include "frmTribes.h"

#include "ControlColour.h"
#include "EventCodes.h"
#include "FormControls.h"
#include "Twips.h"
#include "base/ColourValue.h"
#include "base/Dialogs.h"
#include "base/NumberText.h"
#include "colour/ColourVision.h"
#include "colour/Contrast.h"
#include "document/PaletteDocument.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPixmap>
#include <QPushButton>

#include <optional>

namespace {

// A tribe's name on the colour button; the names are marked for translation in TribeEditor.
QString tribeCaption(const char *caption)
{
    // The context must be the one the names are marked under. A name with no translation comes
    // back unchanged.
    return QCoreApplication::translate("TribeEditor", caption);
}

// Gives names such as shpShade(3). makeAccessible looks labels up by the same form, so names are
// made and searched for through this one function.
QString arrayName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The preview picture's context menu: show it as seen with normal vision or a dichromacy. Kept on
// the picture itself, so the dialog's layout stays as it is.
void addVisionChoices(QWidget *picture)
{
    using ColourVision::Vision;
    // With this policy Qt makes the menu out of the widget's own actions, so each action must also
    // be added to the picture below. The group alone would not show them.
    picture->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The group is exclusive, so one vision is checked at a time. It belongs to the picture and
    // owns the actions, so they all go together.
    auto *group = new QActionGroup(picture);
    // Matched to ColourVision::AllVisions by position; a new or moved vision there needs the same
    // change here.
    const QString captions[] = {frmTribes::tr("Normal Vision"),
                                frmTribes::tr("As Seen with Protanopia"),
                                frmTribes::tr("As Seen with Deuteranopia"),
                                frmTribes::tr("As Seen with Tritanopia")};
    for (std::size_t i = 0; i < ColourVision::AllVisions.size(); ++i) {
        auto *action = new QAction(captions[i], group);
        action->setCheckable(true);
        action->setData(int(ColourVision::AllVisions[i]));
        action->setChecked(ColourVision::AllVisions[i] == Vision::Normal);
        picture->addAction(action);
    }
}

// The checked action is the only place where the choice is kept, so it is read back from the menu
// whenever the picture is drawn. Normal vision stands in if nothing is checked.
ColourVision::Vision chosenVision(const QWidget *picture)
{
    for (const QAction *action : picture->actions())
        if (action->isChecked())
            return ColourVision::Vision(action->data().toInt());
    return ColourVision::Vision::Normal;
}

// The labels keep the colours they were made in on a light window, where they read at 3:1 or more
// as they always have (bold pure red on white reads 4:1); on any other window they keep their hue
// at a lightness that reads at 4.5:1.
QColor labelColour(const QColor &designed, const QColor &window)
{
    // Both tests must pass. A light window can still be too close in lightness to the designed
    // colour, and then the adjusted colour is used there as well.
    if (Contrast::isLight(window) && Contrast::ratio(designed, window) >= Contrast::LargeTextMinimum)
        return designed;
    return Contrast::readableOn(designed, window);
}

// Stands for the frame widgets, which do not exist yet when the table below is set up;
// createSwatches turns each value into its widget.
enum class Frame { ChangeColour, OriginalColours, ColourPalette };

// The dialog's saved layout of its swatches: the frame each sits in, its extent (twips, inside the
// frame) and the colour saved with it. A colour equal to the control's default is not saved, so
// imgColour's set has none.
struct SavedSwatch
{
    const char *name;
    int index; // -1 for a control that is no array member
    Frame frame;
    int left, top, width, height;
    std::optional<quint32> colour;
};

// Colours hold red in the lowest byte, then green, then blue: 255 is red, 16711680 (255 * 65536)
// is blue, and 37119 is 144 * 256 + 255, an orange with red 255 and green 144. Members of one
// array must stand in rising index order, because createSwatches appends them as they come and
// swatchClick takes the place in the list as the index.
const SavedSwatch kSavedSwatches[] = {
    {"imgColour", -1, Frame::ChangeColour, 120, 240, 2535, 735, std::nullopt},
    {"imgOriginalColour", 0, Frame::OriginalColours, 120, 240, 255, 255, 13319987},
    {"imgOriginalColour", 1, Frame::OriginalColours, 480, 240, 255, 255, 5027},
    {"imgOriginalColour", 2, Frame::OriginalColours, 840, 240, 255, 255, 1275811},
    {"imgOriginalColour", 3, Frame::OriginalColours, 1200, 240, 255, 255, 6531887},
    {"imgBasicColour", 0, Frame::ColourPalette, 120, 240, 255, 255, 7864320},
    {"imgBasicColour", 1, Frame::ColourPalette, 480, 240, 255, 255, 16711680},
    {"imgBasicColour", 2, Frame::ColourPalette, 840, 240, 255, 255, 16776960},
    {"imgBasicColour", 3, Frame::ColourPalette, 1200, 240, 255, 255, 65280},
    {"imgBasicColour", 4, Frame::ColourPalette, 1560, 240, 255, 255, 30720},
    {"imgBasicColour", 5, Frame::ColourPalette, 1920, 240, 255, 255, 26265},
    {"imgBasicColour", 6, Frame::ColourPalette, 120, 600, 255, 255, 65535},
    {"imgBasicColour", 7, Frame::ColourPalette, 480, 600, 255, 255, 37119},
    {"imgBasicColour", 8, Frame::ColourPalette, 840, 600, 255, 255, 255},
    {"imgBasicColour", 9, Frame::ColourPalette, 1200, 600, 255, 255, 7864440},
    {"imgBasicColour", 10, Frame::ColourPalette, 1560, 600, 255, 255, 0},
    {"imgBasicColour", 11, Frame::ColourPalette, 1920, 600, 255, 255, 16777215},
};

// The control is known here only as a QWidget, so its colour is reached by member id and not
// through a typed getter. A value that is no number reads as 0, which is black.
quint32 swatchColour(const QWidget *swatch)
{
    return Tintbox::readProperty(swatch, Tintbox::ColourMemberId).toUInt();
}

void setSwatchColour(QWidget *swatch, quint32 colour)
{
    Tintbox::writeProperty(swatch, Tintbox::ColourMemberId, QVariant::fromValue(colour));
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    return FormControls::button(parent, QLatin1String(name), caption, geometry);
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    return FormControls::frame(parent, QLatin1String(name), caption, geometry);
}

} // namespace

// The editor is made before the body runs because buildWindow already takes the original picture
// from it.
frmTribes::frmTribes(PaletteDocument &document, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_editor(std::make_unique<TribeEditor>(document, dialogs, TribeEditor::samplePicture()))
{
    setObjectName(QStringLiteral("frmTribes"));
    setWindowTitle(tr("Edit Tribe Colours"));
    // A fixed frame with a title and no minimise, maximise or close box: OK and Cancel close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ClientWidth, ClientHeight);
    setModal(true);

    buildWindow();
    // Needs the three frames made by buildWindow, as they are the parents of the swatches.
    m_loaded = createSwatches();
    FormControls::fitTexts(this);
    // After a failure m_imgColour may be null and the swatch lists short, so nothing that relies
    // on them is run.
    if (!m_loaded)
        return;
    connectEditor();
    makeAccessible();
    // Comes last, so whatever the editor signals while loading reaches the connections made just
    // above.
    m_editor->Form_Load();
}

// The editor, a member, is destroyed before the child controls, which the base class deletes
// afterwards. Its connections end with it, so no control can call into it then.
frmTribes::~frmTribes() = default;

// Makes the controls except the swatches, each placed in twips within its parent. The frames are
// kept in members because createSwatches fills three of them later.
void frmTribes::buildWindow()
{
    // Shows the first tribe until the editor's captionChanged sets the text.
    m_cmdColour = button(this,
                         "cmdColour",
                         tribeCaption(TribeEditor::Tribes[0].caption),
                         Twips::rect(120, 240, 2895, 375));

    for (int k = 0; k < TribeEditor::ShadeCount; ++k) {
        auto *shape = new QFrame(this);
        shape->setObjectName(arrayName("shpShade", k));
        // Shades are 360 apart but 375 wide, so neighbours overlap by the width of a border: shade
        // 0 ends at 495 and shade 1 starts at 480. The two border lines fall on each other and
        // look like one.
        shape->setGeometry(Twips::rect(120 + 360 * k, 840, 375, 495));
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        shape->setLineWidth(1);
        // showStrip colours a shade through its palette's Window role; without this the frame
        // would not paint that background.
        shape->setAutoFillBackground(true);
        m_shpShade[k] = shape;
    }
    // Lies over the strip, transparent, and does nothing.
    auto *shadesEvent = new QLabel(this);
    shadesEvent->setObjectName(QStringLiteral("lblShadesEvent"));
    shadesEvent->setGeometry(Twips::rect(120, 840, 2895, 495));
    shadesEvent->raise();

    QGroupBox *preview = frame(this, "fraPreview", tr("Preview Image"), Twips::rect(120, 1440, 2895, 2175));
    m_picSample = new QLabel(preview);
    m_picSample->setObjectName(QStringLiteral("picSample"));
    m_picSample->setGeometry(Twips::rect(120, 240, 2640, 1800));
    addVisionChoices(m_picSample);
    // The choice changes only how the picture is drawn, so it goes to showPreview and not to the
    // editor. An action is already checked when it reports being triggered, so chosenVision sees
    // the new choice.
    for (QAction *action : m_picSample->actions())
        connect(action, &QAction::triggered, this, &frmTribes::showPreview);
    // The unchanged picture sits outside the client area and is never seen.
    m_picOriginal = new QLabel(this);
    m_picOriginal->setObjectName(QStringLiteral("picOriginal"));
    m_picOriginal->setGeometry(Twips::rect(6960, 360, 2640, 1800));
    m_picOriginal->setPixmap(QPixmap::fromImage(m_editor->preview().original()));
    m_picOriginal->hide();

    m_fraChangeColour = frame(this,
                              "fraChangeColour",
                              tr("Change Colour"),
                              Twips::rect(3120, 120, 2775, 2175));
    struct BoxLayout
    {
        const char *label;
        int labelIndex;
        int labelLeft;
        QColor colour;
        const char *box;
        int boxLeft;
    };
    // Ordered red, green, blue, as m_boxes is indexed by TribeEditor::Box. The label numbers run
    // differently, green having 2 and blue 1, and labelOfBox in makeAccessible repeats that
    // mapping. The captions are only marked here and are translated when the label is made.
    const BoxLayout boxes[3] = {
        {QT_TR_NOOP("Red"), 0, 120, QColor(255, 0, 0), "txtRed", 120},
        {QT_TR_NOOP("Green"), 2, 1080, QColor(0, 128, 0), "txtGreen", 1020},
        {QT_TR_NOOP("Blue"), 1, 1920, QColor(0, 0, 255), "txtBlue", 1920},
    };
    for (int i = 0; i < 3; ++i) {
        QLabel *label = FormControls::label(m_fraChangeColour,
                                            tr(boxes[i].label),
                                            Twips::rect(boxes[i].labelLeft, 1080, 735, 255),
                                            Qt::AlignLeft,
                                            arrayName("lblColour", boxes[i].labelIndex));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // The designed colour is kept beside the label, because the colour shown is worked out
        // afresh for each window background.
        m_colourLabels[i] = {label, boxes[i].colour};

        // This text is set before textChanged is connected, so the editor does not take it for the
        // user's input.
        auto *box = new QLineEdit(QStringLiteral("255"), m_fraChangeColour);
        box->setObjectName(QLatin1String(boxes[i].box));
        box->setGeometry(Twips::rect(boxes[i].boxLeft, 1320, 735, 285));
        box->setMaxLength(3);
        box->setAlignment(Qt::AlignCenter);
        // Sends the keys of the box through eventFilter, which lets only acceptable characters in.
        box->installEventFilter(this);
        m_boxes[i] = box;
    }
    // Has to wait until all three labels are entered in m_colourLabels, as it goes through the
    // whole array.
    colourLabels();
    QPushButton *custom = button(m_fraChangeColour,
                                 "Command2",
                                 tr("Custom Colours"),
                                 Twips::rect(120, 1680, 2505, 345));
    connect(custom, &QPushButton::clicked, m_editor.get(), &TribeEditor::Command2_Click);

    m_fraOriginalColours = frame(this,
                                 "fraOriginalColours",
                                 tr("Original Terravane Colours"),
                                 Twips::rect(3120, 2400, 2775, 615));
    m_fraColourPalette = frame(this,
                               "fraColourPalette",
                               tr("Colour Palette"),
                               Twips::rect(3120, 3120, 2775, 975));

    QPushButton *ok = button(this, "OKButton", tr("OK"), Twips::rect(120, 3720, 1335, 375));
    connect(ok, &QPushButton::clicked, this, &frmTribes::OKButton_Click);
    QPushButton *cancel = button(this, "CancelButton", tr("Cancel"), Twips::rect(1680, 3720, 1335, 375));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Creates the swatches in table order and stops at the first that fails, after telling the user
// why. The result decides whether the constructor goes on.
bool frmTribes::createSwatches()
{
    // The type of the swatches is not known when compiling, so signal and slot are looked up by
    // signature and joined as meta methods. Renaming swatchClick or giving it a parameter would
    // break this lookup without a compile error.
    const int clickSlot = metaObject()->indexOfSlot("swatchClick()");
    const QByteArray clickSignature = Tintbox::findEvent(Tintbox::ClickEventId)->signature;
    for (const SavedSwatch &saved : kSavedSwatches) {
        QWidget *container = saved.frame == Frame::ChangeColour      ? m_fraChangeColour
                             : saved.frame == Frame::OriginalColours ? m_fraOriginalColours
                                                                     : m_fraColourPalette;
        QVariantMap properties;
        // Set only where a colour was saved; otherwise the control keeps its own default. The
        // wider signed type holds the full range of quint32 without turning negative.
        if (saved.colour)
            properties.insert(QStringLiteral("Colour"), qint64(*saved.colour));
        QString error;
        QWidget *swatch = Tintbox::createControl(QLatin1String(Tintbox::ProgramId),
                                                 properties,
                                                 container,
                                                 &error);
        if (!swatch) {
            m_dialogs.message(Dialogs::Icon::Warning,
                              PaletteDocument::AppTitle,
                              tr("The colour swatch %1 could not be created: %2")
                                  .arg(QLatin1String(Tintbox::ProgramId), error));
            return false;
        }
        swatch->setGeometry(Twips::rect(saved.left, saved.top, saved.width, saved.height));
        // The single swatch only displays the chosen colour: it is kept in m_imgColour and skips
        // the click connection below.
        if (saved.index < 0) {
            swatch->setObjectName(QLatin1String(saved.name));
            m_imgColour = swatch;
            continue;
        }
        swatch->setObjectName(arrayName(saved.name, saved.index));
        (saved.frame == Frame::OriginalColours ? m_imgOriginalColour : m_imgBasicColour).append(swatch);
        // The index is looked up in the swatch's own meta object, as it is valid only for that
        // class.
        const int clickSignal = swatch->metaObject()->indexOfSignal(clickSignature.constData());
        connect(swatch, swatch->metaObject()->method(clickSignal), this, metaObject()->method(clickSlot));
    }
    return true;
}

// Runs only when the swatches exist, since the chosen colour is written to m_imgColour.
void frmTribes::connectEditor()
{
    TribeEditor *editor = m_editor.get();
    connect(m_cmdColour, &QPushButton::clicked, editor, &TribeEditor::cmdColour_Click);
    // The editor names the tribe in English, as it compares the caption; the button shows it translated.
    connect(editor, &TribeEditor::captionChanged, m_cmdColour, [this](const QString &caption) {
        m_cmdColour->setText(tribeCaption(caption.toUtf8().constData()));
    });
    connect(editor, &TribeEditor::chosenColourChanged, this, [this](std::uint32_t colour) {
        setSwatchColour(m_imgColour, colour);
    });
    connect(editor, &TribeEditor::stripChanged, this, &frmTribes::showStrip);
    connect(editor, &TribeEditor::previewChanged, this, &frmTribes::showPreview);
    connect(editor, &TribeEditor::boxWritten, this, &frmTribes::writeBox);
    using Box = TribeEditor::Box;
    const Box boxes[3] = {Box::Red, Box::Green, Box::Blue};
    // textChanged also reports texts set by code, which is why writeBox blocks it, and the
    // backspace done in eventFilter, which has to reach the editor. The box is captured by value
    // because the loop is over when the text changes. With the editor as context, the connection
    // ends when the editor goes.
    for (int i = 0; i < 3; ++i) {
        // The user's changes; the editor raises the change of its own writes itself.
        connect(m_boxes[i], &QLineEdit::textChanged, editor, [editor, box = boxes[i]](const QString &text) {
            editor->txtChange(box, text);
        });
    }
}

void frmTribes::makeAccessible()
{
    // The swatches are buttons named by their colour and place; the boxes by their labels.
    const QString tribes[TribeEditor::TribeCount] = {tr("Original blue tribe colour"),
                                                     tr("Original red tribe colour"),
                                                     tr("Original yellow tribe colour"),
                                                     tr("Original green tribe colour")};
    // Bounded by the names as well as by the list, so an added swatch would go without a name and
    // not read past the array.
    for (int n = 0; n < m_imgOriginalColour.size() && n < TribeEditor::TribeCount; ++n)
        m_imgOriginalColour[n]->setAccessibleName(tribes[n]);
    const QString basic[] = {tr("Dark blue palette colour"),
                             tr("Blue palette colour"),
                             tr("Cyan palette colour"),
                             tr("Green palette colour"),
                             tr("Dark green palette colour"),
                             tr("Brown palette colour"),
                             tr("Yellow palette colour"),
                             tr("Orange palette colour"),
                             tr("Red palette colour"),
                             tr("Purple palette colour"),
                             tr("Black palette colour"),
                             tr("White palette colour")};
    for (int n = 0; n < m_imgBasicColour.size() && n < int(std::size(basic)); ++n)
        m_imgBasicColour[n]->setAccessibleName(basic[n]);
    // The big swatch shows the new colour of the tribe being edited.
    connect(m_editor.get(), &TribeEditor::captionChanged, m_imgColour, [this] {
        const QString chosen[TribeEditor::TribeCount] = {tr("New blue tribe colour"),
                                                         tr("New red tribe colour"),
                                                         tr("New yellow tribe colour"),
                                                         tr("New green tribe colour")};
        m_imgColour->setAccessibleName(chosen[m_editor->SelectedTribe()]);
    });
    m_cmdColour->setAccessibleDescription(tr("The tribe being edited; press for the next tribe"));

    const int labelOfBox[3] = {0, 2, 1}; // txtRed by lblColour(0), txtGreen (2), txtBlue (1)
    for (int i = 0; i < 3; ++i) {
        // The labels were not kept by number, so they are found by the name buildWindow gave them.
        // A label that is not found is left without a buddy.
        if (auto *label = m_fraChangeColour->findChild<QLabel *>(arrayName("lblColour", labelOfBox[i])))
            label->setBuddy(m_boxes[i]);
    }
    for (int k = 0; k < TribeEditor::ShadeCount; ++k)
        m_shpShade[k]->setAccessibleName(tr("Shade %1").arg(k + 1));
    // A second receiver beside showStrip: it puts the same colours into words for those who cannot
    // see the strip.
    connect(m_editor.get(), &TribeEditor::stripChanged, this, [this] {
        for (int k = 0; k < TribeEditor::ShadeCount; ++k) {
            const ColourValue::Rgb c = ColourValue::split(m_editor->strip()[k]);
            m_shpShade[k]->setAccessibleDescription(
                tr("Red %1, green %2, blue %3").arg(c.red).arg(c.green).arg(c.blue));
        }
    });
    m_picSample->setAccessibleName(tr("Preview image"));

    // Tab goes through the dialog in reading order, the buttons that close it last.
    QList<QWidget *> order{m_cmdColour, m_imgColour, m_boxes[0], m_boxes[1], m_boxes[2]};
    // This button and the two closing ones have no member, so they are found by object name; the
    // names must match those given in buildWindow.
    order << m_fraChangeColour->findChild<QWidget *>(QStringLiteral("Command2"));
    order << m_imgOriginalColour << m_imgBasicColour;
    order << findChild<QWidget *>(QStringLiteral("OKButton"))
          << findChild<QWidget *>(QStringLiteral("CancelButton"));
    // Links neighbours from front to back, so each widget is already in its place when the next is
    // put behind it.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The box's value is used as an index, so TribeEditor::Box must count red, green, blue from 0, the
// order in which buildWindow fills m_boxes. Without the blocker, textChanged would run the
// editor's change event a second time for its own text.
void frmTribes::writeBox(TribeEditor::Box box, const QString &text)
{
    // Puts the caret at the end of the new text. The editor has run the change event already.
    const QSignalBlocker blocker(m_boxes[int(box)]);
    m_boxes[int(box)]->setText(text);
}

void frmTribes::showStrip()
{
    for (int k = 0; k < TribeEditor::ShadeCount; ++k) {
        // Changes the background role in a copy of the shade's palette, so its border keeps its
        // colour.
        QPalette palette = m_shpShade[k]->palette();
        palette.setColor(QPalette::Window, ColourValue::toQColor(m_editor->strip()[k]));
        m_shpShade[k]->setPalette(palette);
    }
}

void frmTribes::colourLabels()
{
    // The dialog's own palette: when the scheme changes it is told first, before its children.
    const QColor window = palette().color(QPalette::Window);
    // Starts from the designed colour and not from the one shown, so going to a dark scheme and
    // back brings the first colour back.
    for (const ColourLabel &l : m_colourLabels)
        FormControls::setTextColour(l.label, labelColour(l.designed, window));
}

void frmTribes::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A palette change can arrive before buildWindow has made the labels; the null check passes
    // over it.
    if (event->type() == QEvent::PaletteChange && m_colourLabels[0].label)
        colourLabels();
}

// Runs when the editor's sample changes and when another vision is picked. The simulated picture
// goes only into the label, so each call starts from the editor's own sample and simulations do
// not add up.
void frmTribes::showPreview()
{
    m_picSample->setPixmap(
        QPixmap::fromImage(ColourVision::simulate(chosenVision(m_picSample), m_editor->preview().sample())));
}

// One slot serves all clickable swatches and tells them apart by sender(), so it works only when
// called through a signal. The place in the list is the array index given to the editor. A direct
// call finds no sender in either list and does nothing.
void frmTribes::swatchClick()
{
    auto *swatch = qobject_cast<QWidget *>(sender());
    if (const int n = int(m_imgOriginalColour.indexOf(swatch)); n >= 0)
        m_editor->imgOriginalColour_Click(n, swatchColour(swatch));
    else if (const int b = int(m_imgBasicColour.indexOf(swatch)); b >= 0)
        m_editor->imgBasicColour_Click(b, swatchColour(swatch));
}

void frmTribes::OKButton_Click()
{
    // The editor finishes its work before accept() closes the dialog.
    m_editor->OKButton_Click();
    accept();
}

// Filters the keys typed in the three colour boxes. False lets the box handle the key, true
// swallows it.
bool frmTribes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Esc belongs to the dialog (Cancel), Tab to focus, Delete is an editing key like the arrows.
    switch (key->key()) {
    // Let through before the character test, as these keys can carry a character code that the
    // test would judge as typed text.
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const int code = Tintbox::characterCode(key);
    // A key without a character, such as an arrow, types nothing and goes on to the box.
    if (code == 0)
        return false;
    // The key's character code through LimitTextInput: 0 means the key is swallowed.
    const auto keyAscii = std::int16_t(code);
    if (NumberText::toInt16OrZero(TribeEditor::LimitTextInput(keyAscii)) == 0)
        return true;
    // Ctrl+H is character 8, Backspace, as in the grid; a line edit would ignore it.
    if (code == 8 && key->key() == Qt::Key_H) {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            box->backspace();
            return true;
        }
    }
    return false;
}
