/*
 * Drives the tribe colour dialog with simulated key and mouse events and checks what it shows, how
 * it closes and which grid cells it changes. Qt Test runs the private slots in turn, and each test
 * builds its own document or main window, so no state passes from one to the next. The usual path
 * is to fill a palette, build the dialog over it, find controls by object name, act on them, then
 * read back the widgets, the dialog's editor and the grid. Tests that click first show the dialog
 * and wait until it is exposed.
 */
#include "ControlColour.h"
#include "DocumentFixture.h"
#include "QtDialogs.h"
#include "base/ColourValue.h"
#include "document/GridModel.h"
#include "document/PaletteDocument.h"
#include "frmMain.h"
#include "frmTribes.h"
#include "storage/DescriptionsFile.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr std::uint32_t rgb(int r, int g, int b)
{
    return ColourValue::of(r, g, b);
}

// Unpacks a colour number so that it can be compared with a widget's palette, which holds QColor
// values.
QColor qColour(std::uint32_t value)
{
    const ColourValue::Rgb c = ColourValue::split(value);
    return QColor(c.red, c.green, c.blue);
}

// A palette with the game's own tribe ramps, as the game ships it, and a gradient elsewhere.
struct Fixture : DocumentFixture
{
    // Fills all 256 entries first and then overwrites four runs of eight with the standard ramps,
    // so the order of the two loops matters. The filler wraps at 256: entry 40 gets red 280 & 255
    // = 24, green 120 and blue 215.
    Fixture()
    {
        for (int i = 0; i < 256; ++i)
            setEntry(doc, i, (i * 7) & 0xFF, (i * 3) & 0xFF, 255 - i);
        for (int t = 0; t < 4; ++t)
            for (int k = 0; k < 8; ++k) {
                const ColourValue::Rgb c = ColourValue::split(TribeEditor::StandardShadeTable[t][k]);
                setEntry(doc, TribeEditor::Tribes[t].firstIndex + k, c.red, c.green, c.blue);
            }
    }

    // Takes a snapshot of the whole grid, headers included, with text and background colour joined
    // for each cell. Comparing two snapshots therefore catches a change in either, which is how
    // the tests that must leave the document alone prove it.
    QVector<QString> cells() const
    {
        QVector<QString> all;
        const GridModel &grid = doc.grid();
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                all << grid.TextMatrix(r, c) + u'|' + QString::number(grid.cellBackColor(r, c));
        return all;
    }
};

// Searches the whole widget tree below the parent, so controls inside group boxes are found too.
// The result is null when the name is missing or the widget is not a T, and several callers use it
// without a check, so a renamed control crashes those tests instead of failing them.
template<typename T = QWidget>
T *child(const QWidget &parent, const QString &name)
{
    return parent.findChild<T *>(name);
}

// Reads the colour through the control's property interface, not from painted pixels, so it also
// works on a dialog that was never shown.
quint32 colourOf(const QWidget *swatch)
{
    return Tintbox::readProperty(swatch, Tintbox::ColourMemberId).toUInt();
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row that
// one adds. Renaming one of a pair without the other breaks the link, and QFETCH then finds no
// data.
class tst_frmTribes : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void layout_data();
    void layout();
    void swatchesComeFromTheSavedLayout();
    void keyFilter();
    void rewriteLeavesCaretAtEnd();
    void stripAndPreviewFollowTyping();
    void swatchClicks();
    void returnPressesNoButton_data();
    void returnPressesNoButton();
    void customColourPickerIsOwnedByTheDialog();
    void escapeCancels();
    void cancelButtonWritesNothing();
    void okButtonApplies();
    void editTribesMenuOpensTheDialog();
};

// Checks the state right after construction, before any event reaches the dialog, so these values
// are the defaults that the later tests start from.
void tst_frmTribes::window()
{
    Fixture f;
    frmTribes dialog(f.doc, f.dialogs);
    QVERIFY(dialog.loaded());
    QCOMPARE(dialog.objectName(), QStringLiteral("frmTribes"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Tribe Colours"));
    QCOMPARE(dialog.size(), QSize(401, 280));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.isModal());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));

    QCOMPARE(child<QPushButton>(dialog, "cmdColour")->text(), QStringLiteral("Blue"));
    QCOMPARE(child<QPushButton>(dialog, "Command2")->text(), QStringLiteral("Custom Colours"));
    QCOMPARE(child<QPushButton>(dialog, "OKButton")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QPushButton>(dialog, "CancelButton")->text(), QStringLiteral("Cancel"));
    QCOMPARE(child<QGroupBox>(dialog, "fraPreview")->title(), QStringLiteral("Preview Image"));
    QCOMPARE(child<QGroupBox>(dialog, "fraChangeColour")->title(), QStringLiteral("Change Colour"));
    QCOMPARE(child<QGroupBox>(dialog, "fraOriginalColours")->title(),
             QStringLiteral("Original Terravane Colours"));
    QCOMPARE(child<QGroupBox>(dialog, "fraColourPalette")->title(), QStringLiteral("Colour Palette"));

    // The label index is not the order on screen: 1 is Blue and 2 is Green, while layout_data
    // places label 2 in the middle, above txtGreen.
    const QStringList texts{"Red", "Blue", "Green"};
    const QList<QColor> colours{QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)};
    for (int i = 0; i < 3; ++i) {
        auto *label = child<QLabel>(dialog, QStringLiteral("lblColour(%1)").arg(i));
        QVERIFY(label);
        QCOMPARE(label->text(), texts[i]);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), colours[i]);
    }
    for (const char *name : {"txtRed", "txtGreen", "txtBlue"}) {
        auto *box = child<QLineEdit>(dialog, QLatin1String(name));
        QVERIFY(box);
        QCOMPARE(box->maxLength(), 3);
        QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    // The opening colour is 49, 57, 206 with the button reading Blue. The typing tests count their
    // expected values from these three numbers.
    QCOMPARE(child<QLineEdit>(dialog, "txtRed")->text(), QStringLiteral("49"));
    QCOMPARE(child<QLineEdit>(dialog, "txtGreen")->text(), QStringLiteral("57"));
    QCOMPARE(child<QLineEdit>(dialog, "txtBlue")->text(), QStringLiteral("206"));
    QVERIFY(child<QLabel>(dialog, "lblShadesEvent")->text().isEmpty());

    auto *sample = child<QLabel>(dialog, "picSample");
    auto *original = child<QLabel>(dialog, "picOriginal");
    QCOMPARE(sample->pixmap().size(), QSize(176, 120));
    QCOMPARE(original->pixmap().size(), QSize(176, 120));
    // The unchanged picture is kept at full size but never shown; it also sits at x = 464, beyond
    // the right edge of the 401 pixel wide window.
    QVERIFY(original->isHidden());
}

// Positions are relative to the parent named in the row, so a control inside a group box counts
// from that box's corner. For rows of similar controls only some are listed, and the spacing
// follows from them.
void tst_frmTribes::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("cmdColour") << "cmdColour"
                               << "frmTribes" << QRect(8, 16, 193, 25);
    QTest::newRow("shpShade(0)") << "shpShade(0)"
                                 << "frmTribes" << QRect(8, 56, 25, 33);
    QTest::newRow("shpShade(7)") << "shpShade(7)"
                                 << "frmTribes" << QRect(176, 56, 25, 33);
    // This label spans the whole shade strip: it starts at x = 8 like the first shade and ends at
    // 8 + 193 = 201, where the last one ends at 176 + 25.
    QTest::newRow("lblShadesEvent") << "lblShadesEvent"
                                    << "frmTribes" << QRect(8, 56, 193, 33);
    QTest::newRow("fraPreview") << "fraPreview"
                                << "frmTribes" << QRect(8, 96, 193, 145);
    QTest::newRow("picSample") << "picSample"
                               << "fraPreview" << QRect(8, 16, 176, 120);
    QTest::newRow("picOriginal") << "picOriginal"
                                 << "frmTribes" << QRect(464, 24, 176, 120);
    QTest::newRow("fraChangeColour") << "fraChangeColour"
                                     << "frmTribes" << QRect(208, 8, 185, 145);
    QTest::newRow("imgColour") << "imgColour"
                               << "fraChangeColour" << QRect(8, 16, 169, 49);
    QTest::newRow("lblColour(0)") << "lblColour(0)"
                                  << "fraChangeColour" << QRect(8, 72, 49, 17);
    QTest::newRow("lblColour(2)") << "lblColour(2)"
                                  << "fraChangeColour" << QRect(72, 72, 49, 17);
    QTest::newRow("lblColour(1)") << "lblColour(1)"
                                  << "fraChangeColour" << QRect(128, 72, 49, 17);
    QTest::newRow("txtRed") << "txtRed"
                            << "fraChangeColour" << QRect(8, 88, 49, 19);
    QTest::newRow("txtGreen") << "txtGreen"
                              << "fraChangeColour" << QRect(68, 88, 49, 19);
    QTest::newRow("txtBlue") << "txtBlue"
                             << "fraChangeColour" << QRect(128, 88, 49, 19);
    QTest::newRow("Command2") << "Command2"
                              << "fraChangeColour" << QRect(8, 112, 167, 23);
    QTest::newRow("fraOriginalColours") << "fraOriginalColours"
                                        << "frmTribes" << QRect(208, 160, 185, 41);
    QTest::newRow("imgOriginalColour(3)") << "imgOriginalColour(3)"
                                          << "fraOriginalColours" << QRect(80, 16, 17, 17);
    QTest::newRow("fraColourPalette") << "fraColourPalette"
                                      << "frmTribes" << QRect(208, 208, 185, 65);
    // Palette swatches are 24 pixels apart, six to a row: number 5 is at 8 + 5 * 24 = 128, and
    // number 6 starts the second row at x = 8, y = 40.
    QTest::newRow("imgBasicColour(5)") << "imgBasicColour(5)"
                                       << "fraColourPalette" << QRect(128, 16, 17, 17);
    QTest::newRow("imgBasicColour(6)") << "imgBasicColour(6)"
                                       << "fraColourPalette" << QRect(8, 40, 17, 17);
    QTest::newRow("OKButton") << "OKButton"
                              << "frmTribes" << QRect(8, 248, 89, 25);
    QTest::newRow("CancelButton") << "CancelButton"
                                  << "frmTribes" << QRect(112, 248, 89, 25);
}

// The parent is compared as well as the geometry, because the same rectangle under another parent
// would put the control elsewhere in the window.
void tst_frmTribes::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);

    Fixture f;
    frmTribes dialog(f.doc, f.dialogs);
    QWidget *widget = child(dialog, name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
}

// Checks the swatches' colours and class, and that the dialog frees the objects it creates. The
// dialog is held by a unique_ptr so that it can be destroyed before the test ends and the live
// count read again.
void tst_frmTribes::swatchesComeFromTheSavedLayout()
{
    Fixture f;
    // The count is global, so it is taken before the dialog exists and only the difference is
    // tested.
    const int aliveBefore = Tintbox::liveObjectCount();
    auto dialog = std::make_unique<frmTribes>(f.doc, f.dialogs);
    // Seventeen is 4 original swatches, 12 palette swatches and the big one.
    QCOMPARE(Tintbox::liveObjectCount(), aliveBefore + 17);

    // Colours are packed with red in the lowest byte: 255 at index 8 is pure red, as swatchClicks
    // shows by reading 255, 0, 0 from the boxes. Index 3, 65280, is pure green.
    const QList<std::uint32_t>
        basic{7864320, 16711680, 16776960, 65280, 30720, 26265, 65535, 37119, 255, 7864440, 0, 16777215};
    QList<QWidget *> swatches;
    for (int n = 0; n < 4; ++n) {
        QWidget *swatch = child(*dialog, QStringLiteral("imgOriginalColour(%1)").arg(n));
        QVERIFY(swatch);
        QCOMPARE(colourOf(swatch), TribeEditor::Tribes[n].originalColour);
        swatches << swatch;
    }
    for (int n = 0; n < 12; ++n) {
        QWidget *swatch = child(*dialog, QStringLiteral("imgBasicColour(%1)").arg(n));
        QVERIFY(swatch);
        QCOMPARE(colourOf(swatch), basic[n]);
        swatches << swatch;
    }
    QWidget *big = child(*dialog, "imgColour");
    QCOMPARE(colourOf(big), rgb(49, 57, 206));
    swatches << big;
    for (QWidget *swatch : swatches) {
        // The class name has to match exactly, while the cast below would also accept a subclass.
        QCOMPARE(swatch->metaObject()->className(), "ControlColour");
        QVERIFY(qobject_cast<ControlColour *>(swatch));
    }

    // The pointers in swatches dangle from here on, so nothing may use the list after this line.
    dialog.reset();
    QCOMPARE(Tintbox::liveObjectCount(), aliveBefore);
}

// Follows one box through refused keys, deletion, the cap at 255 and the length limit. The steps
// build on each other, so the text each one leaves is the start of the next.
void tst_frmTribes::keyFilter()
{
    Fixture f;
    frmTribes dialog(f.doc, f.dialogs);
    auto *box = child<QLineEdit>(dialog, "txtGreen");
    box->setFocus();
    // Puts the caret behind the 7 with nothing selected; with a selection, a key that got through
    // would replace the text instead of adding to it.
    box->end(false);
    QCOMPARE(box->text(), QStringLiteral("57"));

    QTest::keyClicks(box, "a -.+");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    QTest::keyClick(box, Qt::Key_Space);
    // Ctrl+Backspace types 127 and Ctrl+Enter 10, which the filter swallows like any other key.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Backspace, QStringLiteral("\b"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Return, QStringLiteral("\r"), Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("57"));
    QCOMPARE(dialog.editor().ColourSource(), 0); // nothing was taken as a change

    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("5"));
    // Only the green part moves, and it does so on the keystroke itself, without leaving the box
    // or pressing a button.
    QCOMPARE(dialog.editor().chosenColour(), rgb(49, 5, 206));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("0")); // an emptied box shows 0
    // The 0 gives way to the first digit: "0" becomes "09", is rewritten as "9", and the second
    // key makes "99".
    QTest::keyClicks(box, "99");
    QCOMPARE(box->text(), QStringLiteral("99"));
    QTest::keyClick(box, Qt::Key_9);
    // The third 9 makes "999", which is above the range of a colour part and is rewritten as 255.
    QCOMPARE(box->text(), QStringLiteral("255"));
    QTest::keyClick(box, Qt::Key_1); // at most three characters
    QCOMPARE(box->text(), QStringLiteral("255"));
    QCOMPARE(dialog.editor().chosenColour(), rgb(49, 255, 206));

    // Ctrl+H is Backspace, as in the grid.
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("25"));
    QCOMPARE(dialog.editor().chosenColour(), rgb(49, 25, 206));
}

// The box rewrites its own text while the user types, and setting a QLineEdit's text can move the
// caret. If it did not end up behind the last digit, the next key would land in the wrong place.
void tst_frmTribes::rewriteLeavesCaretAtEnd()
{
    Fixture f;
    frmTribes dialog(f.doc, f.dialogs);
    auto *box = child<QLineEdit>(dialog, "txtRed");
    box->setFocus();
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(box->cursorPosition(), 1);
    QTest::keyClick(box, Qt::Key_7); // "07" becomes "7"
    QCOMPARE(box->text(), QStringLiteral("7"));
    QCOMPARE(box->cursorPosition(), 1);
    // This digit shows that the caret is really usable: typed in front of the 7 it would give
    // "07", and so "7", instead of "70".
    QTest::keyClick(box, Qt::Key_0);
    QCOMPARE(box->text(), QStringLiteral("70"));
    QCOMPARE(box->cursorPosition(), 2);

    // Pasted text keeps its digits only.
    box->selectAll();
    // insert() replaces the selection in one step and bypasses the key filter, so the digits have
    // to be picked out when the text changes. "1x2" fits the three character limit and loses only
    // its x.
    box->insert(QStringLiteral("1x2"));
    QCOMPARE(box->text(), QStringLiteral("12"));
    QCOMPARE(box->cursorPosition(), 2);
}

// Compares three views of one typed colour: the shade frames, the big swatch and the preview
// picture. Each must match the editor, which holds the values they are drawn from.
void tst_frmTribes::stripAndPreviewFollowTyping()
{
    Fixture f;
    frmTribes dialog(f.doc, f.dialogs);
    auto *red = child<QLineEdit>(dialog, "txtRed");
    red->setFocus();
    red->end(false);
    // Two Backspaces take "49" to "4" and then to the "0" of an empty box, which the first digit
    // of 200 replaces.
    QTest::keyClick(red, Qt::Key_Backspace);
    QTest::keyClick(red, Qt::Key_Backspace);
    QTest::keyClicks(red, "200");
    QCOMPARE(red->text(), QStringLiteral("200"));

    const TribeEditor &editor = dialog.editor();
    QCOMPARE(editor.chosenColour(), rgb(200, 57, 206));
    for (int k = 0; k < 8; ++k) {
        auto *shape = child<QFrame>(dialog, QStringLiteral("shpShade(%1)").arg(k));
        QCOMPARE(shape->palette().color(QPalette::Window), qColour(editor.strip()[k]));
        // Tribe 0 is the one selected at opening, so the strip on show must be that tribe's ramp.
        QCOMPARE(editor.strip()[k], editor.TribeShades(0)[k]);
    }
    QCOMPARE(colourOf(child(dialog, "imgColour")), rgb(200, 57, 206));
    // QImage comparison takes the pixel format into account, and a pixmap's own format depends on
    // the platform, so the picture is brought to RGB32 first.
    const QImage shown
        = child<QLabel>(dialog, "picSample")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, editor.preview().sample());
    // Without this check the test would also pass if typing had recoloured nothing and both
    // pictures were still the same.
    QVERIFY(shown != editor.preview().original());
}

// A palette swatch and an original swatch both fill the boxes, but they set a different source,
// and the source decides the ramp.
void tst_frmTribes::swatchClicks()
{
    Fixture f;
    frmTribes dialog(f.doc, f.dialogs);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(child(dialog, "imgBasicColour(8)"), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(child<QLineEdit>(dialog, "txtRed")->text(), QStringLiteral("255"));
    QCOMPARE(child<QLineEdit>(dialog, "txtGreen")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(dialog, "txtBlue")->text(), QStringLiteral("0"));
    QCOMPARE(dialog.editor().ColourSource(), TribeEditor::OtherSource);

    QTest::mouseClick(child(dialog, "imgOriginalColour(2)"), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(dialog.editor().ColourSource(), 2);
    QCOMPARE(child<QLineEdit>(dialog, "txtRed")->text(), QStringLiteral("163"));
    QCOMPARE(colourOf(child(dialog, "imgColour")), TribeEditor::Tribes[2].originalColour);
    // With an original swatch the strip is that tribe's standard ramp, entry for entry, although
    // tribe 0 is still the one being edited.
    for (int k = 0; k < 8; ++k) {
        auto *shape = child<QFrame>(dialog, QStringLiteral("shpShade(%1)").arg(k));
        QCOMPARE(shape->palette().color(QPalette::Window), qColour(TribeEditor::StandardShadeTable[2][k]));
    }

    // The big swatch has no handler.
    QTest::mouseClick(child(dialog, "imgColour"), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(dialog.editor().ColourSource(), 2);
}

// The rows vary the focused control, the key and whether the tribe button was clicked beforehand.
// That click matters because a QDialog can make a focused auto-default button its default, which
// Return would then press.
void tst_frmTribes::returnPressesNoButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("tribeButtonFirst");
    QTest::addColumn<int>("key");
    // clang-format off
    QTest::newRow("palette swatch") << "imgBasicColour(8)" << false << int(Qt::Key_Return);
    QTest::newRow("original swatch") << "imgOriginalColour(2)" << false << int(Qt::Key_Return);
    QTest::newRow("big swatch") << "imgColour" << false << int(Qt::Key_Return);
    QTest::newRow("swatch after the tribe button") << "imgBasicColour(3)" << true << int(Qt::Key_Return);
    QTest::newRow("keypad enter on a swatch") << "imgBasicColour(5)" << true << int(Qt::Key_Enter);
    QTest::newRow("number box") << "txtRed" << false << int(Qt::Key_Return);
    // clang-format on
}

// The dialog has no default button: Return on a swatch or a box switches no tribe and closes
// nothing.
void tst_frmTribes::returnPressesNoButton()
{
    QFETCH(QString, focused);
    QFETCH(bool, tribeButtonFirst);
    QFETCH(int, key);

    Fixture f;
    // Taken before the dialog is built, so a write during its construction would be noticed too.
    const QVector<QString> before = f.cells();
    frmTribes dialog(f.doc, f.dialogs);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Push buttons inside a QDialog are auto-default unless told otherwise, so both properties
    // have to be off. A button added later without this fails here by name.
    for (const QPushButton *button : dialog.findChildren<QPushButton *>()) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
    }
    if (tribeButtonFirst)
        QTest::mouseClick(child(dialog, "cmdColour"), Qt::LeftButton);
    const QString caption = child<QPushButton>(dialog, "cmdColour")->text();
    const int tribe = dialog.editor().SelectedTribe();

    QWidget *control = child(dialog, focused);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(QApplication::focusWidget(), control);
    // Read after the click, since clicking a palette or original swatch changes the number. Only
    // what the key itself does is being compared.
    const QString red = child<QLineEdit>(dialog, "txtRed")->text();
    QTest::keyClick(control, Qt::Key(key));

    QCOMPARE(child<QPushButton>(dialog, "cmdColour")->text(), caption);
    QCOMPARE(dialog.editor().SelectedTribe(), tribe);
    QCOMPARE(child<QLineEdit>(dialog, "txtRed")->text(), red);
    QVERIFY(dialog.isVisible());
    QCOMPARE(f.cells(), before);
    // Checked again because focus has moved since the first look, and focus changes are when
    // QDialog reassigns its default button.
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
}

// The Custom Colours picker belongs to the tribe dialog and opens centred over it, not over the
// main window.
void tst_frmTribes::customColourPickerIsOwnedByTheDialog()
{
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 200, 150);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QtDialogs dialogs(&mainWindow);
    PaletteDocument document(dialogs);
    DescriptionsFile::startDocument(document, dialogs, QStringLiteral(TPE_APP_DATA));
    frmTribes dialog(document, dialogs, &mainWindow);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Moves the dialog well away from the small main window, so that a picker centred over the
    // wrong one misses by far more than the tolerance. The move may take effect late, hence the
    // retrying comparison.
    dialog.move(150, 150);
    QTRY_COMPARE(dialog.pos(), QPoint(150, 150));

    bool seen = false; // the picker itself is gone once it closes
    QWidget *owner = nullptr;
    QPoint centre;
    // Looks for the picker while it is open, then cancels it.
    QTimer poll;
    // The click on Command2 returns only when the picker has closed, so the picker must be
    // examined from a timer that fires inside its event loop. The timer is declared after the
    // variables its handler captures by reference and is therefore destroyed before them.
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &dialog, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QColorDialog *>(w); d && d->isVisible() && !seen) {
                seen = true;
                owner = d->parentWidget();
                centre = d->frameGeometry().center();
                // Closing the picker here is what lets the click below return; without it the test
                // would hang.
                d->reject();
            }
    });
    poll.start();
    QTest::mouseClick(child(dialog, "Command2"), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(owner, &dialog);
    const QPoint expected = dialog.frameGeometry().center();
    // Allows two pixels in total, across and down together, for rounding when a centre is computed
    // from whole pixel sizes.
    QVERIFY2((centre - expected).manhattanLength() <= 2,
             qPrintable(QStringLiteral("picker centred at %1,%2, dialog at %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(expected.x())
                            .arg(expected.y())));
    QVERIFY(dialog.isVisible());
}

void tst_frmTribes::escapeCancels()
{
    Fixture f;
    const QVector<QString> before = f.cells();
    frmTribes dialog(f.doc, f.dialogs);
    // open() returns at once, unlike exec(), so the test can go on sending events while the dialog
    // is modal.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *box = child<QLineEdit>(dialog, "txtBlue");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backspace);
    // Backspace belongs to the box and must not close anything, so the close that follows is due
    // to Escape alone.
    QVERIFY(dialog.isVisible());

    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.cells(), before);
}

// Picks a colour for two tribes, switching with the button in between, so that Cancel has to drop
// the changes of both and not just those of the tribe on show.
void tst_frmTribes::cancelButtonWritesNothing()
{
    Fixture f;
    const QVector<QString> before = f.cells();
    frmTribes dialog(f.doc, f.dialogs);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(child(dialog, "imgBasicColour(3)"), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(child(dialog, "cmdColour"), Qt::LeftButton);
    QTest::mouseClick(child(dialog, "imgBasicColour(9)"), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(child(dialog, "CancelButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.cells(), before);
}

// One click on the button moves from Blue to Red, which is tribe 1. The new ramp must then reach
// the grid when OK is pressed.
void tst_frmTribes::okButtonApplies()
{
    Fixture f;
    frmTribes dialog(f.doc, f.dialogs);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(child(dialog, "cmdColour"), Qt::LeftButton); // Red
    QTest::mouseClick(child(dialog, "imgBasicColour(3)"), Qt::LeftButton, {}, QPoint(8, 8));
    // Read while the dialog is still open, so the expected shades come from the editor and not
    // from the cells about to be checked.
    const TribePreview::Strip ramp = dialog.editor().TribeShades(1);
    QTest::mouseClick(child(dialog, "OKButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const GridModel &grid = f.doc.grid();
    for (int k = 0; k < 8; ++k) {
        const ColourValue::Rgb c = ColourValue::split(ramp[k]);
        // The eight shades go to rows 241 to 248, with red in column 3 and green in column 4.
        QCOMPARE(grid.TextMatrix(241 + k, 3), QString::number(c.red));
        QCOMPARE(grid.TextMatrix(241 + k, 4), QString::number(c.green));
    }
    // Applying also moves the grid's current cell, which ends on the last row of this ramp, 241 +
    // 7 = 248.
    QCOMPARE(grid.Row(), 248);
    QCOMPARE(grid.Col(), 2);
}

void tst_frmTribes::editTribesMenuOpensTheDialog()
{
    ScriptedDialogs dialogs;
    frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
    window.Load();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString seen;
    bool modal = false;
    // trigger() does not return while the dialog is open, so the check is queued beforehand and
    // runs from the dialog's own event loop. Escape at its end lets trigger() return.
    QTimer::singleShot(0, &window, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            // Never leave a dialog waiting: the test fails on what it saw instead.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        seen = dialog->objectName();
        modal = dialog->isModal();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    window.action(QStringLiteral("mnuTribes"))->trigger();
    // If no modal dialog was found, seen is still empty and the comparison fails here.
    QCOMPARE(seen, QStringLiteral("frmTribes"));
    QVERIFY(modal);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_frmTribes)
#include "tst_frmTribes.moc"
