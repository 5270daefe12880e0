/*
 * Checks the window that shows the program's help text: how it loads and decodes the file, how
 * wide it opens, how its search moves and how it passes the file on to another program. init()
 * writes a five-line text and loads it into a new window, and the tests read the result from child
 * widgets found by their object names. The last test goes through QtDialogs instead, which has to
 * bring up that same kind of window and use it again.
 */
#include "QtDialogs.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "frmHelp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

namespace {

const QByteArray kHelp = "File menu\nOpen (Ctrl+O)  Reads a palette file.\nSave  Writes the palette.\n"
                         "Edit menu\nUndo  Puts back the last row.\n";

} // namespace

class tst_frmHelp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheTextReadOnly();
    void textOfEitherEncoding_data();
    void textOfEitherEncoding();
    void widensForTheLongestLine_data();
    void widensForTheLongestLine();
    void searchGoesRoundTheEnd();
    void searchByKeys();
    void openInEditorHandsTheFileToTheDesktop();
    void helpRequestsShowOneWindowOfTheProgram();

private:
    // Lasts for the whole run, so init() writes the help file again for each test: some tests
    // replace its content.
    QTemporaryDir m_dir;
    QString m_path;
    ScriptedDialogs m_dialogs;
    // Made by init() without a parent, so cleanup() has to delete it.
    frmHelp *m_help = nullptr;
    QPlainTextEdit *text() const { return m_help->findChild<QPlainTextEdit *>("txtHelp"); }
    QLineEdit *findBox() const { return m_help->findChild<QLineEdit *>("txtFind"); }
    // Where the selection stands: its line number (from 0) and its text.
    QPair<int, QString> selection() const
    {
        // A match lies within one line, so the cursor's line is also the line of the selected
        // text.
        const QTextCursor c = text()->textCursor();
        return {c.blockNumber(), c.selectedText()};
    }
};

void tst_frmHelp::init()
{
    m_path = m_dir.filePath("Readme-help.txt");
    QVERIFY(writeBytes(m_path, kHelp));
    // The dialogs outlive the single test, so messages from an earlier one would upset the counts.
    m_dialogs.messages.clear();
    m_help = new frmHelp(m_dialogs);
    QVERIFY(m_help->load(m_path));
}

void tst_frmHelp::cleanup()
{
    delete m_help;
}

void tst_frmHelp::showsTheTextReadOnly()
{
    QCOMPARE(text()->toPlainText(), QString::fromUtf8(kHelp));
    QVERIFY(text()->isReadOnly());
    QCOMPARE(m_help->path(), m_path);
    m_help->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_help));
    // With the focus in the text the keys really reach it; otherwise the unchanged text would
    // prove nothing.
    text()->setFocus();
    QTest::keyClicks(text(), "typed");
    QCOMPARE(text()->toPlainText(), QString::fromUtf8(kHelp));
    // A file that cannot be read leaves the window as it was.
    QVERIFY(!m_help->load(m_dir.filePath("missing.txt")));
    QCOMPARE(text()->toPlainText(), QString::fromUtf8(kHelp));
    QCOMPARE(m_help->path(), m_path);
}

void tst_frmHelp::textOfEitherEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // Here c3 b6 is the letter ö and e2 80 94 the long dash. In the next row f6 followed by a
    // plain letter is not valid UTF-8, so the bytes must be read as an 8-bit code page. A hex
    // escape takes in hex digits that follow it, so the letter after it must not be a to f.
    QTest::newRow("UTF-8") << QByteArray("Farbt\xc3\xb6ne \xe2\x80\x94 ok")
                           << QStringLiteral(u"Farbt\u00f6ne \u2014 ok");
    QTest::newRow("8-bit code page") << QByteArray("Farbt\xf6ne") << QStringLiteral(u"Farbt\u00f6ne");
}

void tst_frmHelp::textOfEitherEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QVERIFY(writeBytes(m_path, bytes));
    QVERIFY(m_help->load(m_path));
    QCOMPARE(text()->toPlainText(), shown);
}

void tst_frmHelp::widensForTheLongestLine_data()
{
    QTest::addColumn<double>("screenShare"); // the longest line's width, in screen widths
    QTest::newRow("short lines") << 0.3;
    QTest::newRow("fits the screen") << 0.75;
    QTest::newRow("wider than the screen") << 2.0;
}

// The window opens wide enough to read every line without scrolling sideways where the screen
// allows, and never wider than nine tenths of the screen.
void tst_frmHelp::widensForTheLongestLine()
{
    QFETCH(double, screenShare);
    const int screenWidth = m_help->screen()->availableGeometry().width();
    const QFontMetrics metrics(text()->font());
    // Turns the share into a number of letters: on a screen 1280 wide with letters 8 wide, 0.75
    // gives 960 / 8 = 120.
    const int chars = int(screenShare * screenWidth / metrics.horizontalAdvance(u'x'));
    QVERIFY(writeBytes(m_path, kHelp + QByteArray(chars, 'x') + "\n"));
    QVERIFY(m_help->load(m_path));
    m_help->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_help));

    QVERIFY(m_help->width() <= screenWidth * 9 / 10);
    // The first two rows stay below the limit of nine tenths, the third goes beyond it.
    if (screenShare < 0.9) {
        QCOMPARE(text()->horizontalScrollBar()->maximum(), 0);
        // The 100 pixels leave room for what surrounds the text, such as margins, frame and a
        // scroll bar.
        QVERIFY(m_help->width() < screenShare * screenWidth + 100); // no wider than it needs
    } else {
        // Too long a line stops the window exactly at the limit, 1152 on a screen 1280 wide, and
        // leaves the rest to the scroll bar.
        QCOMPARE(m_help->width(), screenWidth * 9 / 10);
        QVERIFY(text()->horizontalScrollBar()->maximum() > 0);
    }
}

void tst_frmHelp::searchGoesRoundTheEnd()
{
    auto *result = m_help->findChild<QLabel *>("lblFindResult");
    findBox()->setText("menu");
    QVERIFY(m_help->findNext());
    QCOMPARE(selection(), qMakePair(0, QString("menu")));
    QVERIFY(m_help->findNext());
    QCOMPARE(selection(), qMakePair(3, QString("menu")));
    QVERIFY(m_help->findNext()); // round the end
    QCOMPARE(selection(), qMakePair(0, QString("menu")));
    QVERIFY(m_help->findPrevious()); // round the start
    QCOMPARE(selection(), qMakePair(3, QString("menu")));
    QCOMPARE(result->text(), QString());

    findBox()->setText("PALETTE"); // any case
    QVERIFY(m_help->findNext());
    QCOMPARE(selection(), qMakePair(1, QString("palette")));

    findBox()->setText("Redo");
    QVERIFY(!m_help->findNext());
    QCOMPARE(selection(), qMakePair(1, QString("palette"))); // the last place stays selected
    QCOMPARE(result->text(), QString("Not found"));
}

void tst_frmHelp::searchByKeys()
{
    m_help->show();
    QVERIFY(QTest::qWaitForWindowActive(m_help));
    text()->setFocus();
    // The key is sent to the window while the text has the focus, so the shortcut has to move the
    // focus by itself.
    QTest::keyClick(m_help, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(findBox()->hasFocus());
    QTest::keyClicks(findBox(), "Save");
    QTest::keyClick(findBox(), Qt::Key_Return);
    QCOMPARE(selection(), qMakePair(2, QString("Save")));
    QVERIFY(m_help->isVisible()); // Enter searches; it does not close the window
    findBox()->setText("menu");
    QTest::keyClick(m_help, Qt::Key_F3);
    QCOMPARE(selection(), qMakePair(3, QString("menu")));
    QTest::keyClick(m_help, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(selection(), qMakePair(0, QString("menu")));
}

void tst_frmHelp::openInEditorHandsTheFileToTheDesktop()
{
    QList<QUrl> asked;
    bool desktopTakesIt = true;
    // Stands in for the desktop, so that no editor starts during the test. It refers to the two
    // locals, so changing desktopTakesIt below changes its next answer, and it must not be called
    // once this function has ended.
    m_help->setOpener([&](const QUrl &url) {
        asked << url;
        return desktopTakesIt;
    });
    auto *open = m_help->findChild<QPushButton *>("cmdOpenInEditor");
    QVERIFY(open);
    open->click();
    QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(m_path)});
    QVERIFY(m_dialogs.messages.isEmpty());

    // A refusal must lead to a warning that names the file; the success above must stay silent.
    desktopTakesIt = false;
    open->click();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(m_dialogs.messages[0].title, QString("Terravane Palette Editor"));
    QCOMPARE(m_dialogs.messages[0].text,
             "No text editor could be started for " + m_path + ". The help stays in this window.");
}

// Help never depends on a viewer being installed: the program's dialogs show its own window, and a
// second request brings the same window back.
void tst_frmHelp::helpRequestsShowOneWindowOfTheProgram()
{
    QWidget owner;
    // The help window is looked for among the owner's children, so the owner also deletes it at
    // the end.
    QtDialogs dialogs(&owner);
    dialogs.showTextFile(m_path);
    QList<frmHelp *> windows = owner.findChildren<frmHelp *>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows[0]->isVisible());
    QCOMPARE(windows[0]->findChild<QPlainTextEdit *>("txtHelp")->toPlainText(), QString::fromUtf8(kHelp));
    dialogs.showTextFile(m_path);
    // The lists hold pointers: they are equal only if the second request made no new window.
    QCOMPARE(owner.findChildren<frmHelp *>(), windows);
}

QTEST_MAIN(tst_frmHelp)
#include "tst_frmHelp.moc"
