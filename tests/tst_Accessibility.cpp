/*
 * Checks what assistive technology is told about the program's windows: names, roles, states and
 * press actions, and that the keyboard reaches the tribe dialog's swatches. Most checks go through
 * Qt's accessibility interfaces, as a screen reader would. initTestCase() opens one shared
 * EveryWindow, whose windows are walked recursively for interactive controls without a name. Tests
 * that press or focus tribe swatches make a frmTribes of their own, which keeps the shared dialog
 * in its opening state. Real modal dialogs are walked from a timer while they block, and a last
 * test proves that the walk can find a fault.
 */
#include "ControlColour.h"
#include "EveryWindow.h"
#include "GridView.h"
#include "QtDialogs.h"
#include "ScriptedDialogs.h"
#include "SwatchBoard.h"
#include "document/EntrySelection.h"
#include "editors/EntryCommands.h"
#include "frmAbout.h"
#include "frmCompare.h"
#include "frmHelp.h"
#include "frmMain.h"
#include "frmPreview.h"
#include "frmReplace.h"
#include "frmTribes.h"
#include "palette/Palette.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Roles a user acts on: each must have a name a screen reader can say.
bool isInteractive(QAccessible::Role role)
{
    // List items, table cells and plain borders fall to the default, so the walk passes through
    // them without demanding a name.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ColumnHeader:
    case QAccessible::MenuBar:
    case QAccessible::PopupMenu:
    case QAccessible::MenuItem:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface *iface)
{
    // The role's key comes from the meta-object, so a failure shows a word and not a number. With
    // the object name and any accessible name added, an unnamed line edit called bare reads
    // "EditableText bare".
    QString step = QString::fromLatin1(
        QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
            .valueToKey(iface->role()));
    // Some accessible nodes, such as table cells, have no QObject behind them, so the pointer can
    // be null.
    const QObject *object = iface->object();
    if (object && !object->objectName().isEmpty())
        step += u' ' + object->objectName();
    const QString name = iface->text(QAccessible::Name);
    if (!name.isEmpty())
        step += QStringLiteral(" \"%1\"").arg(name);
    return step;
}

// Walks the whole accessible tree under iface and notes the path of every interactive node that has
// no name. Grid cells are many and read by their text; the walk does go through them.
void findNameless(QAccessibleInterface *iface,
                  const QString &path,
                  QSet<QAccessibleInterface *> &seen,
                  QStringList &nameless)
{
    // A child may be reported as null or have gone invalid. The seen set stops a node reachable by
    // two routes from being reported twice, and stops the recursion if the tree loops back on
    // itself.
    if (!iface || !iface->isValid() || seen.contains(iface))
        return;
    seen.insert(iface);
    const QString here = path + QStringLiteral(" / ") + describe(iface);
    // Disabled and hidden controls too: the HSL boxes are disabled until HSL is chosen. A combo
    // box's drop-down list is read as part of the combo box, which has the name.
    QAccessibleInterface *parent = iface->parent();
    // Only the list directly under a combo box is excused, and only from the name check; its
    // children are still walked below.
    const bool dropDown = iface->role() == QAccessible::List && parent
                          && parent->role() == QAccessible::ComboBox;
    // A name made of spaces alone counts as missing, since a screen reader would have nothing to
    // say.
    if (isInteractive(iface->role()) && !dropDown && iface->text(QAccessible::Name).trimmed().isEmpty())
        nameless << here;
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i)
        findNameless(iface->child(i), here, seen, nameless);
}

QStringList namelessControls(QWidget *window)
{
    // A new set for every walk: accessible interfaces are compared by address, and an address kept
    // from an earlier window could belong to another node by now.
    QSet<QAccessibleInterface *> seen;
    QStringList nameless;
    findNameless(QAccessible::queryAccessibleInterface(window), QString(), seen, nameless);
    return nameless;
}

QString roleName(QAccessible::Role role)
{
    // Comparing keys in place of numbers makes a failed QCOMPARE show both roles in words.
    return QString::fromLatin1(
        QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
            .valueToKey(role));
}

} // namespace

// Qt Test runs the slots in the order they are declared, on one object, so changes to the shared
// windows last into later tests. For example, boardReadsItsEntries() leaves entry 37 recoloured
// and described. A new test that alters the shared document should not touch what later ones
// expect.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void namesAndRoles_data();
    void namesAndRoles();
    void gridColumnHeaders();
    void boardReadsItsEntries();
    void newTribeColourFollowsTheTribe();
    void swatchPressedByAssistiveTechnology();
    void spaceOnAFocusedSwatchTakesItsColour();
    void tabReachesEverySwatchOfTheTribeDialog();
    void modalDialogs_data();
    void modalDialogs();
    void walkFindsANamelessControl();

private:
    // QTEST_MAIN creates the application before this object, so the fixture may hold widgets; they
    // are destroyed before the application is.
    EveryWindow m_windows;
};

void tst_Accessibility::initTestCase()
{
    // File and colour pickers then are Qt's own widgets, whose accessible tree modalDialogs() can
    // walk; a native dialog would offer no such tree.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs on a
    // half-opened set of windows.
    QVERIFY(m_windows.open());
}

void tst_Accessibility::everyControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    // One row per window, so a nameless control in one does not hide the results of the others.
    for (const QString &name : EveryWindow::names())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_Accessibility::everyControlHasAName()
{
    QFETCH(QString, window);
    QWidget *w = m_windows.window(window);
    // Catches a name in EveryWindow::names() that window() cannot find, before the walk is given a
    // null widget.
    QVERIFY(w);
    const QStringList nameless = namelessControls(w);
    QVERIFY2(nameless.isEmpty(),
             qPrintable(QStringLiteral("Controls without a name:\n") + nameless.join(u'\n')));
}

void tst_Accessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // The visible label that names the control to assistive technology (its buddy), if any.
    QTest::addColumn<QString>("label");

    // The role column holds int, so the enum values are converted here and cast back in
    // namesAndRoles().
    const int edit = QAccessible::EditableText;
    const int button = QAccessible::Button;
    // clang-format off
    QTest::newRow("grid") << "frmMain" << "Grid1" << "Palette" << int(QAccessible::Table) << "";
    QTest::newRow("RGB option") << "frmReplace" << "Option_RGB" << "RGB" << int(QAccessible::RadioButton) << "";
    QTest::newRow("HSL option") << "frmReplace" << "Option_HSL" << "HSL" << int(QAccessible::RadioButton) << "";
    QTest::newRow("find red") << "frmReplace" << "Replace_Red" << "Find red" << edit << "";
    QTest::newRow("find green") << "frmReplace" << "Replace_Green" << "Find green" << edit << "";
    QTest::newRow("find blue") << "frmReplace" << "Replace_Blue" << "Find blue" << edit << "";
    QTest::newRow("find hue") << "frmReplace" << "Replace_Hue" << "Find hue" << edit << "";
    QTest::newRow("find saturation") << "frmReplace" << "Replace_Sat" << "Find saturation" << edit << "";
    QTest::newRow("find luminance") << "frmReplace" << "Replace_Lum" << "Find luminance" << edit << "";
    QTest::newRow("replace red") << "frmReplace" << "With_Red" << "Replace with red" << edit << "";
    QTest::newRow("replace green") << "frmReplace" << "With_Green" << "Replace with green" << edit << "";
    QTest::newRow("replace blue") << "frmReplace" << "With_Blue" << "Replace with blue" << edit << "";
    QTest::newRow("replace hue") << "frmReplace" << "With_Hue" << "Replace with hue" << edit << "";
    QTest::newRow("replace saturation") << "frmReplace" << "With_Sat" << "Replace with saturation" << edit << "";
    QTest::newRow("replace luminance") << "frmReplace" << "With_Lum" << "Replace with luminance" << edit << "";
    // The accessible name and the visible label differ here in case and colon, so both are given:
    // "From row" is what is spoken, "From Row:" is what the relation must lead to.
    QTest::newRow("from row") << "frmReplace" << "From_Row" << "From row" << edit << "From Row:";
    QTest::newRow("to row") << "frmReplace" << "To_Row" << "To row" << edit << "To Row:";
    QTest::newRow("replace all") << "frmReplace" << "OKButton" << "Replace All" << button << "";
    // This row and the next hold only while the shared dialog is on its first tribe: a click on
    // cmdColour moves to red and changes the name of imgColour.
    QTest::newRow("tribe button") << "frmTribes" << "cmdColour" << "Blue" << button << "";
    QTest::newRow("chosen colour") << "frmTribes" << "imgColour" << "New blue tribe colour" << button << "";
    QTest::newRow("original blue") << "frmTribes" << "imgOriginalColour(0)" << "Original blue tribe colour" << button << "";
    QTest::newRow("original red") << "frmTribes" << "imgOriginalColour(1)" << "Original red tribe colour" << button << "";
    QTest::newRow("original yellow") << "frmTribes" << "imgOriginalColour(2)" << "Original yellow tribe colour" << button << "";
    QTest::newRow("original green") << "frmTribes" << "imgOriginalColour(3)" << "Original green tribe colour" << button << "";
    QTest::newRow("palette dark blue") << "frmTribes" << "imgBasicColour(0)" << "Dark blue palette colour" << button << "";
    QTest::newRow("palette orange") << "frmTribes" << "imgBasicColour(7)" << "Orange palette colour" << button << "";
    QTest::newRow("palette black") << "frmTribes" << "imgBasicColour(10)" << "Black palette colour" << button << "";
    QTest::newRow("palette white") << "frmTribes" << "imgBasicColour(11)" << "White palette colour" << button << "";
    QTest::newRow("red box by its label") << "frmTribes" << "txtRed" << "Red" << edit << "Red";
    QTest::newRow("green box by its label") << "frmTribes" << "txtGreen" << "Green" << edit << "Green";
    QTest::newRow("blue box by its label") << "frmTribes" << "txtBlue" << "Blue" << edit << "Blue";
    // Object names count shades from 0 and spoken names from 1, so shpShade(7) is "Shade 8". Their
    // role is Border, as they show a colour and are not pressed.
    QTest::newRow("first shade") << "frmTribes" << "shpShade(0)" << "Shade 1" << int(QAccessible::Border) << "";
    QTest::newRow("last shade") << "frmTribes" << "shpShade(7)" << "Shade 8" << int(QAccessible::Border) << "";
    QTest::newRow("about OK") << "frmAbout" << "cmdOK" << "OK" << button << "";
    // Index 5 is the entry that EveryWindow::open() makes different in the palette it hands to
    // Compare.
    QTest::newRow("take theirs") << "frmCompare" << "cmdTakeTheirs" << "Take theirs for index 5" << button << "";
    QTest::newRow("differences") << "frmCompare" << "lstDifferences" << "Differences" << int(QAccessible::Table) << "";
    // An empty name means that the name is not compared; the label relation is checked in its
    // place.
    QTest::newRow("zoom by its label") << "frmPreview" << "cboZoom" << "" << int(QAccessible::ComboBox) << "Zoom:";
    QTest::newRow("vision by its label") << "frmPreview" << "cboVision" << "" << int(QAccessible::ComboBox) << "Vision:";
    QTest::newRow("help find box") << "frmHelp" << "txtFind" << "Find" << edit << "";
    // clang-format on
}

void tst_Accessibility::namesAndRoles()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, label);
    QWidget *w = m_windows.window(window);
    QVERIFY(w);
    auto *widget = w->findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    // On Linux Qt names a combo box by its current item and relates it to its label.
    if (!name.isEmpty())
        QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(roleName(iface->role()), roleName(QAccessible::Role(role)));
    if (!label.isEmpty()) {
        // A box in a frame is labelled by the frame's caption too.
        QStringList labels;
        // Each relation is a pair of the related interface and the kind of relation; the
        // interface's name is the label's text.
        for (const auto &relation : iface->relations(QAccessible::Label))
            labels << relation.first->text(QAccessible::Name);
        QVERIFY2(labels.contains(label), qPrintable(labels.join(u'|')));
    }
}

// A screen reader reads the board as a list of its 256 entries, each by its colour and description,
// and knows which are selected.
void tst_Accessibility::boardReadsItsEntries()
{
    frmMain &main = m_windows.main();
    SwatchBoard *board = main.swatchBoard();
    // The entry gets a colour and a description of its own, so the text read below can come from
    // no other entry.
    EntryCommands::apply(main.document(), QStringLiteral("sea foam"), {{37, {12, 200, 45}}});
    // Grid rows run one ahead of palette indexes because row 0 is the header: row 38 holds entry
    // 37.
    main.document().grid().setTextMatrix(38, PaletteDocument::ColDescription, QStringLiteral("Sea foam"));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(board);
    QVERIFY(list);
    QCOMPARE(roleName(list->role()), roleName(QAccessible::List));
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Palette swatches"));
    QCOMPARE(list->childCount(), 256);
    QAccessibleInterface *entry = list->child(37);
    QVERIFY(entry);
    QCOMPARE(roleName(entry->role()), roleName(QAccessible::ListItem));
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("Entry 37: 12, 200, 45, Sea foam"));
    QCOMPARE(entry->parent(), list);
    QCOMPARE(list->indexOfChild(entry), 37);
    QCOMPARE(list->child(37), entry); // the same entry each time it is asked for
    // childAt() takes screen coordinates, the same as rect() returns, so the centre of the entry
    // must lead back to the entry.
    QCOMPARE(list->childAt(entry->rect().center().x(), entry->rect().center().y()), entry);
    // The prefix is nine characters long, and the colon within it rules out a longer number; the
    // colour and description after it are left open.
    QCOMPARE(list->child(0)->text(QAccessible::Name).left(9), QStringLiteral("Entry 0: "));

    // The range includes both ends and counts entries, not grid rows: 36 and 37 become selected,
    // 38 does not. The interface fetched earlier is asked again, which shows that it reads the
    // state live.
    main.selection().selectRange(36, 37);
    QVERIFY(entry->state().selectable && entry->state().selected);
    QVERIFY(list->child(36)->state().selected);
    QVERIFY(!list->child(38)->state().selected);
    main.selection().clear();
    QVERIFY(!entry->state().selected);
}

void tst_Accessibility::gridColumnHeaders()
{
    // The header row of the grid is what a screen reader says with each cell.
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(m_windows.main().Grid1());
    QVERIFY(grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    const QStringList
        expected{"Index", "Use in Terravane", "Colour", "Red", "Green", "Blue", "Hue", "Sat.", "Lum."};
    QCOMPARE(table->columnCount(), expected.size());
    // The accessible table leaves out the header row, so its rows equal palette indexes, unlike
    // the rows given to setTextMatrix().
    QCOMPARE(table->rowCount(), 256);
    QStringList descriptions;
    for (int c = 0; c < table->columnCount(); ++c)
        descriptions << table->columnDescription(c);
    QCOMPARE(descriptions, expected);

    // The header cells are in the tree, ahead of the cells (the vertical header is hidden).
    QStringList headers;
    // Children are taken in tree order, so comparing the lists also checks that the headers come
    // in column order and that none is repeated.
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface *child = grid->child(i);
        if (child && child->role() == QAccessible::ColumnHeader)
            headers << child->text(QAccessible::Name);
    }
    QCOMPARE(headers, expected);
    // The Red cell of palette index 7 is read as its value, in the Red column.
    QAccessibleInterface *cell = table->cellAt(7, 3);
    // Columns count from 0: Index, Use in Terravane and Colour come first, so 3 is Red. The value
    // is 0 because the windows were opened over a new palette and entry 7 has not been changed.
    QVERIFY(cell && cell->tableCellInterface());
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("0"));
    // The column is taken from the cell itself and not from the 3 above, which checks that the
    // cell knows where it is.
    QCOMPARE(table->columnDescription(cell->tableCellInterface()->columnIndex()), QStringLiteral("Red"));
}

void tst_Accessibility::newTribeColourFollowsTheTribe()
{
    // The big swatch is named after the tribe whose new colour it shows.
    frmTribes tribes(m_windows.main().document(), m_windows.dialogs());
    QVERIFY(tribes.loaded());
    auto *cmdColour = tribes.findChild<QPushButton *>(QStringLiteral("cmdColour"));
    auto *imgColour = tribes.findChild<QWidget *>(QStringLiteral("imgColour"));
    QStringList names;
    // The name is read before each of four clicks and once after the last, giving five names; the
    // fifth equals the first because the fourth click goes from green back to blue.
    for (int i = 0; i < 4; ++i) {
        names << QAccessible::queryAccessibleInterface(imgColour)->text(QAccessible::Name);
        cmdColour->click();
    }
    names << QAccessible::queryAccessibleInterface(imgColour)->text(QAccessible::Name);
    QCOMPARE(names,
             QStringList({"New blue tribe colour",
                          "New red tribe colour",
                          "New yellow tribe colour",
                          "New green tribe colour",
                          "New blue tribe colour"}));
}

void tst_Accessibility::swatchPressedByAssistiveTechnology()
{
    // Pressing a palette swatch through its accessible action takes its colour, as a click does.
    frmTribes tribes(m_windows.main().document(), m_windows.dialogs());
    QVERIFY(tribes.loaded());
    auto *orange = tribes.findChild<QWidget *>(QStringLiteral("imgBasicColour(7)"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(orange);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    // Checked first, so a swatch that offers no press action fails here and not later through
    // unchanged colour boxes.
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Orange is 255, 144, 0.
    QCOMPARE(tribes.findChild<QLineEdit *>(QStringLiteral("txtRed"))->text(), QStringLiteral("255"));
    QCOMPARE(tribes.findChild<QLineEdit *>(QStringLiteral("txtGreen"))->text(), QStringLiteral("144"));
    QCOMPARE(tribes.findChild<QLineEdit *>(QStringLiteral("txtBlue"))->text(), QStringLiteral("0"));
    QCOMPARE(tribes.editor().ColourSource(), std::int16_t(4));
    // The strip now shows orange's shades; each shade says the colour it shows.
    for (int k = 0; k < 8; ++k) {
        auto *shade = tribes.findChild<QWidget *>(QStringLiteral("shpShade(%1)").arg(k));
        // The expected text is built from the background the shade is painted with, so the test
        // holds for whatever shades the dialog works out.
        const QColor shown = shade->palette().color(QPalette::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(shade)->text(QAccessible::Description),
                 QStringLiteral("Red %1, green %2, blue %3")
                     .arg(shown.red())
                     .arg(shown.green())
                     .arg(shown.blue()));
    }
}

void tst_Accessibility::spaceOnAFocusedSwatchTakesItsColour()
{
    frmTribes tribes(m_windows.main().document(), m_windows.dialogs());
    QVERIFY(tribes.loaded());
    tribes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tribes));
    // A widget gains focus only in an active window, and activation may come later through the
    // event loop, hence the retrying check after setFocus().
    tribes.activateWindow();
    auto *original = tribes.findChild<QWidget *>(QStringLiteral("imgOriginalColour(1)"));
    original->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(original->hasFocus());
    QTest::keyClick(original, Qt::Key_Space);
    // The red tribe's original colour is 163, 19, 0; ColourSource names the swatch.
    QCOMPARE(tribes.findChild<QLineEdit *>(QStringLiteral("txtRed"))->text(), QStringLiteral("163"));
    QCOMPARE(tribes.findChild<QLineEdit *>(QStringLiteral("txtGreen"))->text(), QStringLiteral("19"));
    QCOMPARE(tribes.findChild<QLineEdit *>(QStringLiteral("txtBlue"))->text(), QStringLiteral("0"));
    QCOMPARE(tribes.editor().ColourSource(), std::int16_t(1));
    // Space must take the colour without also closing the dialog.
    QVERIFY(tribes.isVisible());
}

void tst_Accessibility::tabReachesEverySwatchOfTheTribeDialog()
{
    // In reading order: the tribe, the chosen colour with its boxes and picker, the original and
    // palette swatches, then OK and Cancel, and round again.
    frmTribes tribes(m_windows.main().document(), m_windows.dialogs());
    QVERIFY(tribes.loaded());
    tribes.show();
    tribes.activateWindow();
    // Until the window is active focusWidget() may be null, and the loop below dereferences it
    // without a check.
    QVERIFY(QTest::qWaitForWindowActive(&tribes));
    tribes.findChild<QWidget *>(QStringLiteral("cmdColour"))->setFocus();
    QStringList visited;
    // The dialog has 24 stops: 6 from cmdColour to Command2, 4 original swatches, 12 palette
    // swatches and 2 buttons. The name is noted before Tab is pressed, so the starting control is
    // the first one visited.
    for (int i = 0; i < 24; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected{"cmdColour", "imgColour", "txtRed", "txtGreen", "txtBlue", "Command2"};
    for (int n = 0; n < 4; ++n)
        expected << QStringLiteral("imgOriginalColour(%1)").arg(n);
    for (int n = 0; n < 12; ++n)
        expected << QStringLiteral("imgBasicColour(%1)").arg(n);
    expected << "OKButton"
             << "CancelButton";
    QCOMPARE(visited, expected);
    // The 24th Tab, pressed on CancelButton, has to lead back to the start, which shows that the
    // round holds no further stop.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdColour"));
}

void tst_Accessibility::modalDialogs_data()
{
    // The dialogs the program opens through its Dialogs: the Recover question, messages, the file
    // and colour pickers.
    QTest::addColumn<QString>("dialog");
    for (const char *name : {"ask", "message", "pickFile", "pickColour"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Accessibility::modalDialogs()
{
    QFETCH(QString, dialog);
    // The real dialogs, not the scripted ones, since it is their widgets that are examined.
    QtDialogs dialogs(&m_windows.main());
    QStringList nameless;
    bool walked = false;
    // The dialog calls below block until the dialog closes, so the check is queued beforehand and
    // runs inside the dialog's own event loop. Capturing by reference is sound because that
    // happens before this function returns.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal) {
            nameless = namelessControls(modal);
            walked = true;
            // Rejecting the dialog ends its event loop and lets the blocked call return. The cast
            // is unchecked, so any dialog added to this test must derive from QDialog.
            static_cast<QDialog *>(modal)->reject();
        }
    });
    // The answers are ignored: the dialog is always rejected, and only its controls matter here.
    if (dialog == QLatin1String("ask"))
        dialogs.ask(QStringLiteral("Terravane Palette Editor"), QStringLiteral("Restore the unsaved work?"));
    else if (dialog == QLatin1String("message"))
        dialogs.message(Dialogs::Icon::Warning,
                        QStringLiteral("Terravane Palette Editor"),
                        QStringLiteral("Text"));
    else if (dialog == QLatin1String("pickFile"))
        dialogs.pickFile(Dialogs::FileMode::Open,
                         m_windows.dir().path(),
                         QStringLiteral("Palettes (*.DAT)"),
                         {});
    else
        dialogs.pickColour(QStringLiteral("Custom Color"));
    // Without this a dialog that was never walked would pass, as its list of nameless controls
    // would be empty too.
    QVERIFY(walked);
    QVERIFY2(nameless.isEmpty(),
             qPrintable(QStringLiteral("Controls without a name:\n") + nameless.join(u'\n')));
}

void tst_Accessibility::walkFindsANamelessControl()
{
    // The walk itself: a box without a name or a label, deep in a frame, is found with its path.
    QWidget window;
    window.setObjectName(QStringLiteral("host"));
    auto *frame = new QWidget(&window);
    frame->setObjectName(QStringLiteral("frame"));
    auto *named = new QLineEdit(frame);
    // A line edit that differs from the bare one in having a name, to show that the walk does not
    // report every line edit.
    named->setAccessibleName(QStringLiteral("Named"));
    auto *bare = new QLineEdit(frame);
    bare->setObjectName(QStringLiteral("bare"));
    auto *swatch = new ControlColour(frame);
    swatch->setObjectName(QStringLiteral("swatch"));
    window.show();
    const QStringList nameless = namelessControls(&window);
    // Exactly one: the named box is passed over, and so is the swatch, which has a name to fall
    // back on.
    QCOMPARE(nameless.size(), 1);
    // describe() writes the role and then the object name, and adds no quoted text when the
    // accessible name is empty, so the path stops right after "bare".
    QVERIFY2(nameless.first().endsWith(QStringLiteral("frame / EditableText bare")),
             qPrintable(nameless.first()));
    QVERIFY2(nameless.first().contains(QStringLiteral("host")), qPrintable(nameless.first()));
    // A swatch its host did not name is read by its colour: red 192, green 192, blue 0.
    QCOMPARE(QAccessible::queryAccessibleInterface(swatch)->text(QAccessible::Name),
             QStringLiteral("Red 192, green 192, blue 0"));
}

// Supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(tst_Accessibility)
#include "tst_Accessibility.moc"
