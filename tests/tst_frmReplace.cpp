/*
 * Tests the Replace window with real key and mouse events, since its boxes correct their text when
 * they are left or when Enter is pressed. openReplace() sends Ctrl+R to the main window and stores
 * the window it finds; the helpers that look up boxes, options and buttons work on that pointer,
 * so it has to be called first in each test. Window activation and focus are waited for, because
 * key presses and corrections depend on them. Messages go to scripted dialogs, where their number
 * shows whether a replace ran.
 */
#include "ScriptedDialogs.h"
#include "frmMain.h"
#include "frmReplace.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The option buttons enable one of these two lists and disable the other. The row boxes are in
// neither, because they work in both modes.
const QStringList kRgbBoxes{"Replace_Red",
                            "Replace_Green",
                            "Replace_Blue",
                            "With_Red",
                            "With_Green",
                            "With_Blue"};
const QStringList kHslBoxes{"Replace_Hue", "Replace_Sat", "Replace_Lum", "With_Hue", "With_Sat", "With_Lum"};

} // namespace

// The Replace window as the user meets it: opened from the main window, typed into, left, switched.
class tst_frmReplace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ctrlROpensTheOneWindow();
    void layout();
    void tabOrderSkipsDisabledBoxes();
    void modeSwitchKeepsTexts();
    void leavingOrEnterCorrectsABox_data();
    void leavingOrEnterCorrectsABox();
    void rowRangeIsKeptInOrder();
    void enterAndEscapePressNoButton();
    void cancelAndCloseBoxKeepTheState();
    void replaceAllCorrectsTheFocusedBoxFirst();

private:
    // Returns null if the window did not open or did not become active, so wrapping the call in
    // QVERIFY stops the test there.
    frmReplace *openReplace();
    void activateMain();
    // Finds by object name within the Replace window and gives null for a name it does not have.
    // m_replace must already be set.
    QLineEdit *box(const QString &name) const { return m_replace->findChild<QLineEdit *>(name); }
    QRadioButton *option(const QString &name) const { return m_replace->findChild<QRadioButton *>(name); }
    QPushButton *button(const QString &name) const { return m_replace->findChild<QPushButton *>(name); }
    void type(QLineEdit *target, const QString &text);

    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_main = nullptr;
    // Belongs to the main window, which deletes it, so cleanup() must not.
    frmReplace *m_replace = nullptr;
};

void tst_frmReplace::init()
{
    m_dialogs = new ScriptedDialogs;
    m_main = new frmMain(QStringLiteral(TPE_APP_DATA), m_dialogs);
    m_main->Load();
    m_main->show();
    // Ctrl+R has to reach an active window, so no test starts before the main window is one.
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    // The window of the previous test was deleted together with its main window, so the old
    // pointer must not be used again.
    m_replace = nullptr;
}

void tst_frmReplace::cleanup()
{
    // The Replace window goes with the main window, and both go before the dialogs they report to.
    delete m_main;
    delete m_dialogs;
}

frmReplace *tst_frmReplace::openReplace()
{
    QTest::keyClick(m_main, Qt::Key_R, Qt::ControlModifier);
    m_replace = m_main->findChild<frmReplace *>();
    // A tool window counts as active while its owner is; wait for the window itself.
    if (m_replace && !QTest::qWaitFor([this] { return QApplication::activeWindow() == m_replace; }))
        return nullptr;
    return m_replace;
}

void tst_frmReplace::activateMain()
{
    // Called before Ctrl+R is pressed a second time, so that the Replace window has to come to the
    // front again by itself.
    m_main->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_main);
}

// Focuses the box, empties it and types the text, as a user would; the box keeps the focus.
void tst_frmReplace::type(QLineEdit *target, const QString &text)
{
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    // Selecting the whole text and deleting it empties the box even when nothing is typed
    // afterwards, which the "emptied" row needs.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
}

void tst_frmReplace::ctrlROpensTheOneWindow()
{
    // The window is not made until it is first asked for.
    QVERIFY(!m_main->findChild<frmReplace *>());
    QVERIFY(openReplace());
    QVERIFY(m_replace->isVisible());
    QCOMPARE(m_replace->objectName(), QString("frmReplace"));
    // The first box in the tab order has the focus.
    QCOMPARE(QApplication::focusWidget(), box("Replace_Red"));

    activateMain();
    QVERIFY(openReplace());
    // The second Ctrl+R has to bring back the window that exists, not add another.
    QCOMPARE(m_main->findChildren<frmReplace *>().size(), 1);
}

void tst_frmReplace::layout()
{
    QVERIFY(openReplace());
    QCOMPARE(m_replace->windowTitle(), QString("Replace"));
    QVERIFY(m_replace->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!m_replace->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!m_replace->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_replace->size(), QSize(438, 136));
    // Equal limits fix the size, so the user cannot resize the window.
    QCOMPARE(m_replace->minimumSize(), m_replace->maximumSize());
    QCOMPARE(m_replace->pos(), QPoint(184, 242));

    auto *frame = m_replace->findChild<QGroupBox *>("RGLorHSL");
    QVERIFY(frame);
    QCOMPARE(frame->title(), QString("Select RGB or HSL Replace"));
    QCOMPARE(frame->geometry(), QRect(8, 8, 337, 41));
    QCOMPARE(option("Option_RGB")->parentWidget(), frame);
    QCOMPARE(option("Option_HSL")->parentWidget(), frame);
    QVERIFY(option("Option_RGB")->isChecked());
    QVERIFY(!option("Option_HSL")->isChecked());
    QCOMPARE(option("Option_RGB")->geometry(), QRect(64, 16, 17, 17));
    QCOMPARE(option("Option_HSL")->geometry(), QRect(200, 16, 17, 17));
    // findChildren() lists the labels in the order they were added to the frame, so this checks
    // their order as well as their texts.
    QStringList headings;
    for (const QLabel *label : frame->findChildren<QLabel *>())
        headings << label->text();
    QCOMPARE(headings, (QStringList{"Red", "Green", "Blue", "Hue", "Sat.", "Lum."}));

    // Both sets start with the wildcard, and just the RGB boxes can be used, to match the option
    // that is checked.
    for (const QString &name : kRgbBoxes + kHslBoxes) {
        QLineEdit *b = box(name);
        QVERIFY2(b, qPrintable(name));
        QCOMPARE(b->text(), QString("?"));
        QCOMPARE(b->isEnabled(), kRgbBoxes.contains(name));
        QCOMPARE(b->alignment(), Qt::AlignCenter);
        QCOMPARE(b->size(), QSize(33, 19));
    }
    // The first and the last box of the two rows stand for the positions of those between them.
    QCOMPARE(box("Replace_Red")->pos(), QPoint(88, 56));
    QCOMPARE(box("With_Lum")->pos(), QPoint(304, 80));
    QCOMPARE(box("From_Row")->text(), QString("0"));
    QCOMPARE(box("To_Row")->text(), QString("255"));
    QCOMPARE(box("From_Row")->geometry(), QRect(88, 112, 33, 19));
    QCOMPARE(box("To_Row")->geometry(), QRect(168, 112, 33, 19));
    QVERIFY(box("From_Row")->isEnabled() && box("To_Row")->isEnabled());

    QCOMPARE(button("OKButton")->text(), QString("Replace All"));
    QCOMPARE(button("CancelButton")->text(), QString("Cancel"));
    QCOMPARE(button("OKButton")->geometry(), QRect(352, 16, 81, 25));
    QCOMPARE(button("CancelButton")->geometry(), QRect(352, 48, 81, 25));
    // A default button would be pressed by Enter, which in this window just corrects a box.
    QVERIFY(!button("OKButton")->isDefault() && !button("CancelButton")->isDefault());

    // Direct children leave out the headings inside the frame, which were checked above.
    QStringList labels;
    for (const QLabel *label : m_replace->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        labels << label->text();
    QCOMPARE(labels,
             (QStringList{"Find What:", "Replace With:", "From Row:", "To Row:", "Use ? as a wildcard"}));
}

void tst_frmReplace::tabOrderSkipsDisabledBoxes()
{
    QVERIFY(openReplace());
    QStringList visited;
    // Starts from Replace_Red, which has the focus when the window opens. The HSL boxes are
    // disabled and passed over, and of the two options Tab stops at the checked one.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             (QStringList{"Replace_Green",
                          "Replace_Blue",
                          "With_Red",
                          "With_Green",
                          "With_Blue",
                          "From_Row",
                          "To_Row",
                          "OKButton",
                          "CancelButton",
                          "Option_RGB"}));

    QTest::mouseClick(option("Option_HSL"), Qt::LeftButton);
    // Sets a known starting point, since the click may have moved the focus.
    box("Replace_Hue")->setFocus();
    QTRY_VERIFY(box("Replace_Hue")->hasFocus());
    visited.clear();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             (QStringList{"Replace_Sat", "Replace_Lum", "With_Hue", "With_Sat", "With_Lum", "From_Row"}));
}

void tst_frmReplace::modeSwitchKeepsTexts()
{
    QVERIFY(openReplace());
    type(box("Replace_Red"), "12");
    // The leading zeros show later whether the text itself is kept or is rewritten from its value.
    type(box("With_Blue"), "007");
    QTest::mouseClick(option("Option_HSL"), Qt::LeftButton);
    QVERIFY(option("Option_HSL")->isChecked());
    QVERIFY(!option("Option_RGB")->isChecked());
    // The switch changes what is enabled and nothing else: the texts of the disabled boxes are
    // still there, ready for switching back.
    for (const QString &name : kRgbBoxes)
        QVERIFY2(!box(name)->isEnabled(), qPrintable(name));
    for (const QString &name : kHslBoxes)
        QVERIFY2(box(name)->isEnabled(), qPrintable(name));
    QCOMPARE(box("Replace_Red")->text(), QString("12"));
    QCOMPARE(box("With_Blue")->text(), QString("007"));

    type(box("With_Lum"), "100");
    QTest::mouseClick(option("Option_RGB"), Qt::LeftButton);
    for (const QString &name : kRgbBoxes)
        QVERIFY(box(name)->isEnabled());
    for (const QString &name : kHslBoxes)
        QVERIFY(!box(name)->isEnabled());
    QCOMPARE(box("With_Lum")->text(), QString("100"));
    QCOMPARE(box("Replace_Red")->text(), QString("12"));
    QVERIFY(box("From_Row")->isEnabled() && box("To_Row")->isEnabled());
}

void tst_frmReplace::leavingOrEnterCorrectsABox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("corrected");

    // Text that is no number becomes the wildcard in a colour box, and so does an empty box in the
    // next row.
    QTest::newRow("abc") << "Replace_Red"
                         << "abc"
                         << "?";
    QTest::newRow("emptied") << "With_Green"
                             << ""
                             << "?";
    QTest::newRow("300 blue") << "Replace_Blue"
                              << "300"
                              << "255";
    // The upper limit differs by box: 240 for hue but 239 for saturation. A hue of -3 also ends at
    // 240, not at 0.
    QTest::newRow("241 hue") << "Replace_Hue"
                             << "241"
                             << "240";
    QTest::newRow("-3 hue") << "With_Hue"
                            << "-3"
                            << "240";
    QTest::newRow("240 sat") << "With_Sat"
                             << "240"
                             << "239";
    // A value within the range is left exactly as typed, with its fraction or leading zeros.
    QTest::newRow("12.5 stays") << "Replace_Lum"
                                << "12.5"
                                << "12.5";
    QTest::newRow("007 stays") << "With_Red"
                               << "007"
                               << "007";
    // The row boxes take no wildcard. A bad value puts back the box's own end of the range, so 300
    // in From_Row gives 0 and is not cut to 255.
    QTest::newRow("from 300") << "From_Row"
                              << "300"
                              << "0";
    QTest::newRow("to x") << "To_Row"
                          << "x"
                          << "255";
}

void tst_frmReplace::leavingOrEnterCorrectsABox()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, corrected);
    QVERIFY(openReplace());
    // The HSL boxes are disabled until the mode is switched, and a disabled box cannot take the
    // focus that type() waits for.
    if (kHslBoxes.contains(name))
        QTest::mouseClick(option("Option_HSL"), Qt::LeftButton);
    QLineEdit *target = box(name);

    // Typing is never filtered: the box holds what was typed until it is left.
    type(target, typed);
    QCOMPARE(target->text(), typed);
    QTest::keyClick(target, Qt::Key_Tab);
    QVERIFY(!target->hasFocus());
    QCOMPARE(target->text(), corrected);

    // Enter corrects at once and leaves the focus where it is.
    type(target, typed);
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(target->text(), corrected);
    QVERIFY(target->hasFocus());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_frmReplace::rowRangeIsKeptInOrder()
{
    QVERIFY(openReplace());
    type(box("To_Row"), "5");
    QTest::keyClick(box("To_Row"), Qt::Key_Tab);
    QCOMPARE(box("To_Row")->text(), QString("5"));
    // 10 is above the 5 in To_Row, so leaving From_Row raises To_Row to 10.
    type(box("From_Row"), "10");
    QTest::keyClick(box("From_Row"), Qt::Key_Tab);
    QCOMPARE(box("From_Row")->text(), QString("10"));
    QCOMPARE(box("To_Row")->text(), QString("10"));

    // Here To_Row is the box being edited, and it is still the one that gives way: 4 is below 10,
    // so it goes back to 10. From_Row is not lowered.
    type(box("To_Row"), "4");
    QTest::keyClick(box("To_Row"), Qt::Key_Return);
    QCOMPARE(box("To_Row")->text(), QString("10"));

    // Both values have the whole part 3, and the pair is kept although 3.2 is below 3.7.
    type(box("From_Row"), "3.7");
    QTest::keyClick(box("From_Row"), Qt::Key_Tab);
    type(box("To_Row"), "3.2");
    QTest::keyClick(box("To_Row"), Qt::Key_Tab);
    QCOMPARE(box("From_Row")->text(), QString("3.7"));
    QCOMPARE(box("To_Row")->text(), QString("3.2"));
}

void tst_frmReplace::enterAndEscapePressNoButton()
{
    QVERIFY(openReplace());
    // A sample cell, read before the keys are pressed. If it is unchanged and no message came, no
    // replace was run.
    const QStringList before = {m_main->document().grid().TextMatrix(1, 3)};
    type(box("With_Red"), "9");
    QTest::keyClick(box("With_Red"), Qt::Key_Return);
    QTest::keyClick(box("With_Red"), Qt::Key_Enter);
    QTest::keyClick(box("With_Red"), Qt::Key_Escape);
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(m_replace->isVisible());
    QVERIFY(box("With_Red")->hasFocus());
    QCOMPARE(m_main->document().grid().TextMatrix(1, 3), before[0]);

    // A button that had the focus does not stay the one Enter presses once a box has it again.
    QTest::mouseClick(button("OKButton"), Qt::LeftButton);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QTest::mouseClick(box("With_Green"), Qt::LeftButton);
    QVERIFY(box("With_Green")->hasFocus());
    QTest::keyClick(box("With_Green"), Qt::Key_Return);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(!button("OKButton")->isDefault() && !button("CancelButton")->isDefault());
}

void tst_frmReplace::cancelAndCloseBoxKeepTheState()
{
    QVERIFY(openReplace());
    QTest::mouseClick(option("Option_HSL"), Qt::LeftButton);
    type(box("Replace_Hue"), "40");
    type(box("With_Lum"), "200");
    type(box("From_Row"), "16");
    QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
    QVERIFY(!m_replace->isVisible());
    QVERIFY(m_dialogs->messages.isEmpty());

    activateMain();
    // The same pointer comes back, so Cancel hid the window and did not destroy it. That is how
    // the mode and the texts survive.
    QCOMPARE(openReplace(), m_replace);
    QVERIFY(m_replace->isVisible());
    QVERIFY(option("Option_HSL")->isChecked());
    QVERIFY(box("Replace_Hue")->isEnabled());
    QVERIFY(!box("Replace_Red")->isEnabled());
    QCOMPARE(box("Replace_Hue")->text(), QString("40"));
    QCOMPARE(box("With_Lum")->text(), QString("200"));
    QCOMPARE(box("From_Row")->text(), QString("16"));

    // The close box hides the window the same way.
    QVERIFY(m_replace->close());
    QVERIFY(!m_replace->isVisible());
    activateMain();
    QCOMPARE(openReplace(), m_replace);
    QVERIFY(option("Option_HSL")->isChecked());
    QCOMPARE(box("With_Lum")->text(), QString("200"));
}

void tst_frmReplace::replaceAllCorrectsTheFocusedBoxFirst()
{
    QVERIFY(openReplace());
    GridModel &grid = m_main->document().grid();
    // Places the cursor away from the rows to be replaced, so the move checked at the end can be
    // seen.
    grid.setCurrentCell(50, 4);
    QTest::mouseClick(option("Option_HSL"), Qt::LeftButton);
    // With From_Row at 0 this covers entries 0 to 9, ten in all, which stand in grid rows 1 to 10.
    type(box("To_Row"), "9");
    // 300 is left uncorrected in the box that has the focus, so the button has to correct it
    // itself.
    type(box("With_Lum"), "300");
    // A press that does not move the focus off the box.
    button("OKButton")->click();
    // 300 is cut to 239 before the replace reads it, and the cells below hold the corrected value.
    QCOMPARE(box("With_Lum")->text(), QString("239"));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(m_dialogs->messages[0].title, QString("Terravane Palette Editor"));
    QCOMPARE(m_dialogs->messages[0].text, QString("10 colours replaced"));
    for (int row = 1; row <= 10; ++row) {
        QCOMPARE(grid.TextMatrix(row, 8), QString("239"));
        QCOMPARE(grid.TextMatrix(row, 3), QString("255")); // luminance 239 is white
    }
    // Row 11 is entry 10, the first one past the range, and has to stay as it was.
    QCOMPARE(grid.TextMatrix(11, 8), QString("0"));
    // The cursor has gone from row 50 to the last row replaced, while its column stays at 4.
    QCOMPARE(grid.Row(), 10);
    QCOMPARE(grid.Col(), 4);
    // The window stays open with its boxes as they were.
    QVERIFY(m_replace->isVisible());
    QCOMPARE(box("To_Row")->text(), QString("9"));
}

QTEST_MAIN(tst_frmReplace)
#include "tst_frmReplace.moc"
