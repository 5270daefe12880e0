// The program speaks the desktop's language: German where LANG says so (the test runs with
// LANG=de_DE.UTF-8), and exactly its English texts for English, for languages it has no
// translation for, and for the C locale.
#include "DocumentFixture.h"
#include "HistoryDock.h"
#include "ScriptedDialogs.h"
#include "Translations.h"
#include "document/PaletteDocument.h"
#include "frmAbout.h"
#include "frmAdjust.h"
#include "frmApplyOrder.h"
#include "frmColoursFromPicture.h"
#include "frmEntryUsage.h"
#include "frmGradient.h"
#include "frmHelp.h"
#include "frmMain.h"
#include "frmPreview.h"
#include "frmRecover.h"
#include "frmRemap.h"
#include "frmReplace.h"
#include "frmTribes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

using Texts = QMap<QString, QString>; // object name -> text

// The letter after the single '&' of a caption, lower case; none for "&&" or no '&'.
QChar mnemonic(const QString &text)
{
    // Stopping one character early keeps text[i + 1] in range, so a lone '&' at the very end of a
    // caption counts as no letter.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // "&&" is Qt's way to show a real ampersand, so both characters are passed over. In "A&&B
        // &C" the pair at 1 and 2 is skipped and the '&' at 5 gives 'c'.
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    // A default QChar is the null character; checkUniqueMnemonics() tests for it with isNull().
    return {};
}

// Fails with the menu's name where two items of one menu answer to the same Alt letter.
void checkUniqueMnemonics(const QString &menuName, const QList<QAction *> &actions)
{
    // The map lives for one call, so the same letter may be used again in another menu but not
    // twice within one.
    QMap<QChar, QString> seen;
    for (const QAction *action : actions) {
        if (action->isSeparator())
            continue;
        const QChar letter = mnemonic(action->text());
        // QVERIFY2 returns from this helper alone. The calling test runs on, so it has to ask
        // QTest::currentTestFailed() if it wants to stop.
        QVERIFY2(!letter.isNull(),
                 qPrintable(menuName + QStringLiteral(": no Alt letter in ") + action->text()));
        QVERIFY2(!seen.contains(letter),
                 qPrintable(QStringLiteral("%1: %2 and %3 share Alt+%4")
                                .arg(menuName, seen.value(letter), action->text(), letter)));
        seen.insert(letter, action->text());
    }
}

// Every window's title (by object name) and every menu's items (menu, then item), as shown in the
// language installed now.
struct ShownTexts
{
    // Keys are object or class names, which do not change with the language, so the maps of two
    // languages can be compared key by key.
    Texts titles;
    QMap<QString, Texts> menus;
};

// Turns a caption into the text the user reads. "&&" is parked as \x01 while the single '&' marks
// are removed, then put back as one '&': "Cut && P&aste" becomes "Cut & Paste". A caption must not
// contain \x01 itself.
QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Builds the main window and the other windows afresh and reads their texts. The texts come out in
// whichever language is installed at the call, so Translations::install() has to run first.
ShownTexts shownTexts()
{
    ShownTexts shown;
    ScriptedDialogs dialogs;
    // Before the windows: Remap keeps its settings as it goes.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tst_Translations"));
    // Declared after dialogs and settings, so it is destroyed before them; the forms created below
    // are handed references to both.
    frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
    window.Load();
    PaletteDocument &document = window.document();
    const Palette palette = document.shownPalette();

    // Has to come before the list below, which takes historyWindow() and later dereferences it
    // without a null check.
    window.action(QStringLiteral("mnuHistory"))->trigger();
    QList<QWidget *> windows{window.historyWindow(), window.swatchDock()};
    windows << window.showEntryUsage() << window.showApplyOrder();
    windows << new frmAbout(&window) << new frmAdjust(palette, {1, 2}, &window)
            << new frmGradient(palette, {1, 2}, &window)
            << new frmColoursFromPicture(document, dialogs, QString(), &window)
            << new frmPreview(document, dialogs, &window) << new frmRecover(&window)
            << new frmRemap(document, dialogs, settings, &window)
            << new frmReplace(document, dialogs, &window) << new frmTribes(document, dialogs, &window)
            << new frmHelp(dialogs, &window);
    // A window without an object name is filed under its class name. Two windows with the same key
    // would overwrite each other and make the map smaller, which the size check in
    // oneTranslationForOneText() notices.
    for (QWidget *w : std::as_const(windows))
        shown.titles.insert(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->objectName(),
                            w->windowTitle());

    QList<QMenu *> menus;
    for (const QAction *title : window.menuBar()->actions())
        menus << title->menu();
    // Works as a queue: each menu is taken from the front and its submenus are added at the back,
    // until no menu is left.
    while (!menus.isEmpty()) {
        QMenu *menu = menus.takeFirst();
        // operator[] creates the entry at once, so a menu with no named items still appears, with
        // an empty map, and its name takes part in the key comparison.
        Texts &items = shown.menus[menu->objectName()];
        for (const QAction *item : menu->actions()) {
            // Without an object name there is no key to find the item by in the other language.
            // The skip comes before the submenu check, so a submenu hanging on an unnamed item is
            // not walked either.
            if (item->isSeparator() || item->objectName().isEmpty())
                continue;
            items.insert(item->objectName(), withoutMnemonic(item->text()));
            if (item->menu())
                menus << item->menu();
        }
    }
    return shown;
}

// Names the first two entries whose English texts differ but whose translations are the same.
QString sameTranslation(const Texts &english, const Texts &translated)
{
    // Starting b just after a compares each pair once. Pairs with equal English texts are passed
    // over, since they may well share a translation. A key absent from translated reads as an
    // empty string, so two absent keys with different English texts would be reported as a clash.
    for (auto a = english.cbegin(); a != english.cend(); ++a)
        for (auto b = std::next(a); b != english.cend(); ++b)
            if (a.value() != b.value() && translated.value(a.key()) == translated.value(b.key()))
                return QStringLiteral("\"%1\" and \"%2\" are both \"%3\"")
                    .arg(a.value(), b.value(), translated.value(a.key()));
    return {};
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row. The tests share one application object and thus
// its installed translators, which is why cleanup() resets them.
class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void mainWindow_data();
    void mainWindow();
    void menusKeepOneAltLetterEach_data();
    void menusKeepOneAltLetterEach();
    void oneTranslationForOneText();
    void dialogs_data();
    void dialogs();
    void qtDialogsInGerman();
    void helpAndDescriptionsInTheWindowsLanguage_data();
    void helpAndDescriptionsInTheWindowsLanguage();
};

// When this check fails, Qt Test runs none of the test functions, so a wrong LANG shows as one
// clear failure here instead of many wrong texts later.
void tst_Translations::initTestCase()
{
    // The test's environment sets the locale; a German desktop is what it stands for.
    QCOMPARE(QLocale::system().language(), QLocale::German);
}

// Qt Test calls this after each test function and after each row of a table, even a failed one, so
// a German translator does not leak into the next run.
void tst_Translations::cleanup()
{
    Translations::install(*qApp, QLocale::c());
}

void tst_Translations::mainWindow_data()
{
    // The values of each row below must follow the order and types of these columns, and QFETCH in
    // mainWindow() must name the same types.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<Texts>("items");
    QTest::addColumn<QString>("colourHeading");
    QTest::addColumn<QString>("lengthMessage"); // %1 the path, %2 its length

    const QStringList germanMenus{"&Datei", "&Bearbeiten", "&Ansicht", "&Hilfe"};
    // The keys are the names that window.action() takes. The '&' stays in the expected texts, so a
    // moved Alt letter fails the test as well as a changed word.
    const Texts germanItems{{"new", "&Neu"},
                            {"Open", "Ö&ffnen"},
                            {"Saveas", "Speichern &unter"},
                            {"Exit", "&Beenden"},
                            {"undo", "&Rückgängig"},
                            {"Paste", "E&infügen"},
                            {"editcol", "&Farbe bearbeiten"},
                            {"mnuTribes", "&Stämme bearbeiten"},
                            {"mnuPreview", "&Vorschaubild..."},
                            {"About", "Ü&ber Terravane Palette Editor"}};
    const QString germanLength = "Die Datei %1 ist %2 Byte lang. Das ist keine Palettendatei mit 1024 Byte.";
    const QStringList englishMenus{"&File", "&Edit", "&View", "&Help"};
    const Texts englishItems{{"new", "&New"},
                             {"Open", "&Open"},
                             {"Saveas", "Save &As"},
                             {"Exit", "E&xit"},
                             {"undo", "&Undo"},
                             {"Paste", "Pa&ste"},
                             {"editcol", "E&dit Colour"},
                             {"mnuTribes", "Edit &Tribes"},
                             {"mnuPreview", "&Preview Picture..."},
                             {"About", "&About Terravane Palette Editor"}};
    const QString englishLength = "The file length of %1 is %2 bytes. This is not a 1024 byte palette file.";

    // clang-format off
    QTest::newRow("system locale (de_DE)") << QLocale::system() << true << germanMenus << germanItems << "Farbe" << germanLength;
    // The same language with another country: the German texts are expected here just as for
    // de_DE.
    QTest::newRow("German (Austria)") << QLocale(QLocale::German, QLocale::Austria) << true << germanMenus << germanItems << "Farbe" << germanLength;
    // For English the program's own source texts serve, so install() is expected to report that no
    // program translation was loaded.
    QTest::newRow("English (UK)") << QLocale(QLocale::English, QLocale::UnitedKingdom) << false << englishMenus << englishItems << "Colour" << englishLength;
    QTest::newRow("C") << QLocale::c() << false << englishMenus << englishItems << "Colour" << englishLength;
    QTest::newRow("French: no translation") << QLocale(QLocale::French, QLocale::France) << false << englishMenus << englishItems << "Colour" << englishLength;
    // clang-format on
}

void tst_Translations::mainWindow()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, translated);
    QFETCH(QStringList, menus);
    QFETCH(Texts, items);
    QFETCH(QString, colourHeading);
    QFETCH(QString, lengthMessage);

    // Installed before the window is built, so that captions set during construction already go
    // through the translator.
    QCOMPARE(Translations::install(*qApp, locale).program, translated);
    ScriptedDialogs dialogs;
    frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
    window.Load();

    QStringList shownMenus;
    for (const QAction *menu : window.menuBar()->actions())
        shownMenus << menu->text();
    // Comparing whole lists also checks the order and the number of the menus.
    QCOMPARE(shownMenus, menus);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        QAction *item = window.action(it.key());
        // Reports the name of an action that was not found, instead of dereferencing null on the
        // next line.
        QVERIFY2(item, qPrintable(it.key()));
        QCOMPARE(item->text(), it.value());
    }
    // The grid's headings and the core's messages follow as well.
    QCOMPARE(window.document().grid().TextMatrix(0, PaletteDocument::ColSwatch), colourHeading);
    // This file is not 1024 bytes long, so openFile() must refuse it with the length message. Its
    // real size is read below rather than written into the test.
    const QString notAPalette = QStringLiteral(TPE_TEST_DATA "/jasc-lf.pal");
    QVERIFY(!window.document().openFile(notAPalette).ok());
    // Exactly one message also proves that Load() raised none, and it makes the first() below
    // valid.
    QCOMPARE(dialogs.messages.size(), 1);
    // Giving both values to one arg() call fills %1 and %2 in a single pass, so a "%2" inside the
    // path would not be replaced by the length.
    QCOMPARE(dialogs.messages.first().text,
             lengthMessage.arg(notAPalette, QString::number(QFileInfo(notAPalette).size())));
}

void tst_Translations::menusKeepOneAltLetterEach_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German") << QLocale::system();
    QTest::newRow("English") << QLocale::c();
}

// Every menu and submenu (Edit, Entries; Sort by) in both languages.
void tst_Translations::menusKeepOneAltLetterEach()
{
    QFETCH(QLocale, locale);
    Translations::install(*qApp, locale);
    ScriptedDialogs dialogs;
    frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
    // The menu titles form a group of their own, since they compete for the same Alt letters; the
    // loop below then checks each menu's items.
    checkUniqueMnemonics(QStringLiteral("menu bar"), window.menuBar()->actions());
    QList<QMenu *> menus;
    for (const QAction *title : window.menuBar()->actions())
        menus << title->menu();
    int submenus = 0;
    while (!menus.isEmpty()) {
        QMenu *menu = menus.takeFirst();
        QVERIFY(menu);
        checkUniqueMnemonics(menu->title(), menu->actions());
        // A failure inside the helper does not leave this function, so it is asked for here;
        // otherwise the walk would go on and pile up further failures.
        if (QTest::currentTestFailed())
            return;
        for (const QAction *item : menu->actions()) {
            if (item->menu()) {
                menus << item->menu();
                ++submenus;
            }
        }
    }
    QVERIFY(submenus >= 2); // Recent Palettes, Entries, Sort by at least
    // The shortcuts are keys, not words: Ctrl+O opens in German too.
    QCOMPARE(window.action("Open")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

// Two different texts in one menu, or two windows' titles, must not read the same in German
// (History and Gradient were both "Verlauf").
void tst_Translations::oneTranslationForOneText()
{
    // The English texts come first as the reference that decides which entries were different to
    // begin with.
    Translations::install(*qApp, QLocale::c());
    const ShownTexts english = shownTexts();
    // Without this check a missing translation would leave both runs in English, and the search
    // for clashes would pass with nothing to find.
    QVERIFY(Translations::install(*qApp, QLocale::system()).program);
    const ShownTexts german = shownTexts();
    QCOMPARE(german.titles.keys(), english.titles.keys());
    // shownTexts() lists 14 windows: two docks, two shown by the main window and ten created
    // there. Fewer keys would mean that two windows share one.
    QVERIFY(english.titles.size() >= 14);
    const QString titles = sameTranslation(english.titles, german.titles);
    QVERIFY2(titles.isEmpty(), qPrintable(QStringLiteral("window titles: ") + titles));
    QCOMPARE(german.menus.keys(), english.menus.keys());
    // Texts are compared within one menu at a time, so items in different menus may read the same.
    for (auto menu = english.menus.cbegin(); menu != english.menus.cend(); ++menu) {
        const QString clash = sameTranslation(menu.value(), german.menus.value(menu.key()));
        QVERIFY2(clash.isEmpty(), qPrintable(menu.key() + QStringLiteral(": ") + clash));
    }
    // The test itself tells a clash: two texts made one.
    QVERIFY(!sameTranslation({{"a", "History"}, {"b", "Gradient"}}, {{"a", "Verlauf"}, {"b", "Verlauf"}})
                 .isEmpty());
}

void tst_Translations::helpAndDescriptionsInTheWindowsLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("entry0");
    QTest::addColumn<QString>("entry220");
    // clang-format off
    QTest::newRow("system locale (de_DE)") << QLocale::system() << "Readme-help_de.txt" << "Schwarz: Hintergrund und Umrisse" << "Blauer Stamm, Stufe 4 (Grundfarbe)";
    QTest::newRow("C")                     << QLocale::c()      << "Readme-help.txt"    << "Black: background and outlines"  << "Blue tribe, shade 4 (base colour)";
    QTest::newRow("French: no translation") << QLocale(QLocale::French, QLocale::France) << "Readme-help.txt" << "Black: background and outlines" << "Blue tribe, shade 4 (base colour)";
    // clang-format on
}

// Every command of every menu is in the help, by the caption the menu shows; the grid's
// descriptions come in the same language.
void tst_Translations::helpAndDescriptionsInTheWindowsLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, helpFile);
    QFETCH(QString, entry0);
    QFETCH(QString, entry220);
    Translations::install(*qApp, locale);
    ScriptedDialogs dialogs;
    frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
    window.Load();
    // Row 0 holds the headings, so entry n is in row n + 1: entry 0 in row 1 and entry 220 in row
    // 221.
    QCOMPARE(window.document().grid().TextMatrix(1, PaletteDocument::ColDescription), entry0);
    QCOMPARE(window.document().grid().TextMatrix(221, PaletteDocument::ColDescription), entry220);

    window.action("help2")->trigger();
    // The scripted dialogs record the path instead of opening a viewer, so the test can read the
    // very file the user would have been shown.
    QCOMPARE(dialogs.shownTextFiles.size(), 1);
    QCOMPARE(QFileInfo(dialogs.shownTextFiles.first()).fileName(), helpFile);
    QFile file(dialogs.shownTextFiles.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The German help contains umlauts, so the bytes must be decoded as UTF-8 for the captions to
    // match.
    const QString help = QString::fromUtf8(file.readAll());
    for (const QAction *title : window.menuBar()->actions()) {
        for (const QAction *item : title->menu()->actions()) {
            if (item->isSeparator())
                continue;
            // The help text has no Alt marks, so "E&xit" is looked for as "Exit".
            const QString caption = QString(item->text()).remove(u'&');
            QVERIFY2(help.contains(caption), qPrintable(helpFile + QStringLiteral(" lacks ") + caption));
        }
    }
}

void tst_Translations::dialogs_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("replaceTitle");
    QTest::addColumn<QString>("replaceAll");
    QTest::addColumn<QString>("tribesTitle");
    QTest::addColumn<QStringList>("tribeCycle"); // the colour button from Blue on, pressed three times
    QTest::addColumn<QString>("swatchSpoken");   // a screen reader's description of the blue tribe's swatch

    // clang-format off
    QTest::newRow("system locale (de_DE)") << QLocale::system() << "Ersetzen" << "Alle ersetzen" << "Stammesfarben bearbeiten" << QStringList{"Blau", "Rot", "Gelb", "Grün"} << "Rot 51, Grün 63, Blau 203";
    QTest::newRow("C") << QLocale::c() << "Replace" << "Replace All" << "Edit Tribe Colours" << QStringList{"Blue", "Red", "Yellow", "Green"} << "Red 51, green 63, blue 203";
    // clang-format on
}

void tst_Translations::dialogs()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, replaceTitle);
    QFETCH(QString, replaceAll);
    QFETCH(QString, tribesTitle);
    QFETCH(QStringList, tribeCycle);
    QFETCH(QString, swatchSpoken);

    Translations::install(*qApp, locale);
    // Created after install(), so the document is set up in the row's language, and before the two
    // dialogs, so it outlives them.
    DocumentFixture fixture;
    PaletteDocument &document = fixture.doc;
    ScriptedDialogs &dialogs = fixture.dialogs;

    frmReplace replace(document, dialogs);
    QCOMPARE(replace.windowTitle(), replaceTitle);
    QCOMPARE(replace.findChild<QPushButton *>("OKButton")->text(), replaceAll);

    frmTribes tribes(document, dialogs);
    QVERIFY(tribes.loaded());
    QCOMPARE(tribes.windowTitle(), tribesTitle);
    // The editor keeps the tribe's English name for itself; the button shows it translated.
    auto *colourButton = tribes.findChild<QPushButton *>("cmdColour");
    // The caption before the first press is the first of the four texts; the three clicks add the
    // rest, in German Blau, then Rot, Gelb, Grün.
    QStringList shown{colourButton->text()};
    for (int i = 0; i < 3; ++i) {
        colourButton->click();
        shown << colourButton->text();
    }
    QCOMPARE(shown, tribeCycle);
    // The swatch library's text, translated by the editor.
    QAccessibleInterface *swatch = QAccessible::queryAccessibleInterface(
        tribes.findChild<QWidget *>("imgOriginalColour(0)"));
    QCOMPARE(swatch->text(QAccessible::Description), swatchSpoken);
}

void tst_Translations::qtDialogsInGerman()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's own translation comes from a separate package, so its absence skips this test rather
    // than failing it.
    if (!QFile::exists(folder + QStringLiteral("/qtbase_de.qm")))
        QSKIP(qPrintable(QStringLiteral("Qt's German translation is not installed (package "
                                        "qt6-translations-l10n): no %1/qtbase_de.qm")
                             .arg(folder)));
    // install() reports Qt's texts and the program's separately; this test depends on the former.
    QVERIFY(Translations::install(*qApp, QLocale::system()).qt);

    QMessageBox question;
    question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(question.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));

    QFileDialog files;
    // A native file dialog has no Qt child widgets, so the label looked up below exists only in
    // Qt's own version.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto *lookIn = files.findChild<QLabel *>("lookInLabel");
    QVERIFY(lookIn);
    QCOMPARE(lookIn->text(), QStringLiteral("Suchen in:"));

    // Back in English, Qt's own texts are English again.
    QVERIFY(!Translations::install(*qApp, QLocale::c()).qt);
    // A new box, so that its button gets its text after the switch back to English.
    QMessageBox english;
    english.setStandardButtons(QMessageBox::Yes);
    QCOMPARE(english.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

// QTEST_MAIN creates the QApplication that the widgets and qApp need. The .moc file is included
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_Translations)
#include "tst_Translations.moc"
