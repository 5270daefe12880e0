#include "DocumentFixture.h"
#include "PaletteDocument.h"
#include "TestFiles.h"
#include "UnsavedWork.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

using Doc = PaletteDocument;

// Everything of a grid that a restore must bring back.
struct Snapshot
{
    int rows = 0;
    QStringList cells;
    QList<std::uint32_t> backgrounds;
    int row = 0;
    int col = 0;
    QString currentFile;
    QString title;
    bool saveEnabled = false;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshotOf(const PaletteDocument &doc)
{
    const GridModel &g = doc.grid();
    Snapshot s;
    s.rows = g.Rows();
    for (int r = 0; r < g.Rows(); ++r) {
        for (int c = 0; c < g.Cols(); ++c) {
            s.cells.append(g.TextMatrix(r, c));
            s.backgrounds.append(g.cellBackColor(r, c));
        }
    }
    s.row = g.Row();
    s.col = g.Col();
    s.currentFile = doc.CurrentFile();
    s.title = doc.title();
    s.saveEnabled = doc.saveEnabled();
    return s;
}

// A started program's document: descriptions read, a copy of the test palette at hand.
struct Program : DocumentFixture
{
    std::unique_ptr<UnsavedWork> unsaved;

    explicit Program(const QString &stateFolder)
    {
        unsaved = std::make_unique<UnsavedWork>(doc, dialogs, stateFolder);
        unsaved->start();
    }
    void type(int row, int col, const QByteArray &keys)
    {
        doc.grid().setCurrentCell(row, col);
        for (char key : keys)
            doc.KeyPress(key);
    }
    // Delete, then digits: the cell holds just them.
    void enter(int row, int col, const QByteArray &digits)
    {
        doc.grid().setCurrentCell(row, col);
        doc.KeyDown(46, 0);
        type(row, col, digits);
    }
};

QStringList copiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

// The test program run as a child: opens a palette, types 42 into a Green cell and runs until it
// is killed.
int childMain(char **argv)
{
    int argc = 1;
    QCoreApplication app(argc, argv);
    Program program(QString::fromLocal8Bit(argv[2]));
    program.open(QString::fromLocal8Bit(argv[3]));
    program.enter(6, Doc::ColGreen, "42");
    std::printf("typed\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

class tst_UnsavedWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copyFollowsTheGrid();
    void discardingKeepsTheWork_data();
    void discardingKeepsTheWork();
    void killedProgramsWorkComesBack_data();
    void killedProgramsWorkComesBack();
    void oldCopiesAreRemoved();
    void unreadableCopyIsRefused();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_state;
    QString m_palette;
};

void tst_UnsavedWork::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_state = m_dir->filePath(QStringLiteral("state"));
    // A copy of the test palette: saves must not touch the fixture.
    m_palette = m_dir->filePath(QStringLiteral("PAL0.DAT"));
    QVERIFY(QFile::copy(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"), m_palette));
    QVERIFY(QFile::setPermissions(m_palette, QFile::ReadOwner | QFile::WriteOwner));
}

void tst_UnsavedWork::copyFollowsTheGrid()
{
    Program p(m_state);
    p.open(m_palette);
    const QString copy = p.unsaved->copyPath();
    const QString copyDat = copy.chopped(5) + QStringLiteral(".DAT");
    const QByteArray file = readBytes(m_palette);
    const QByteArray red = QByteArray::number(quint8(file.at(8))); // entry 2, grid row 3

    // A change is kept within about a second: the palette with it, and the record of every cell.
    p.enter(3, Doc::ColRed, red == "17" ? "18" : "17");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), 5000);
    QByteArray expected = file;
    expected[8] = char(red == "17" ? 18 : 17);
    for (int i = 3; i < expected.size(); i += 4)
        expected[i] = 0; // the fourth byte is always written 0
    QCOMPARE(readBytes(copyDat), expected);

    // Typed back to what the file holds: the copy goes.
    p.enter(3, Doc::ColRed, red);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(copy), 5000);
    QVERIFY(!QFileInfo::exists(copyDat));

    // Changed again, then saved: the copy goes at once.
    p.enter(3, Doc::ColRed, "200");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), 5000);
    p.doc.Save();
    QCOMPARE(p.dialogs.messages.last().text, m_palette + QStringLiteral(" saved"));
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(copiesIn(p.unsaved->recoveredFolder()), QStringList());

    // Each running program keeps its own copy.
    Program other(m_state);
    other.enter(1, Doc::ColRed, "5");
    p.enter(3, Doc::ColRed, "9");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy) && QFileInfo::exists(other.unsaved->copyPath()), 5000);
    QVERIFY(copy != other.unsaved->copyPath());
}

void tst_UnsavedWork::discardingKeepsTheWork_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("New after changes") << QStringLiteral("New");
    QTest::newRow("Open after changes") << QStringLiteral("Open");
    QTest::newRow("closing after changes") << QStringLiteral("close");
}

void tst_UnsavedWork::discardingKeepsTheWork()
{
    QFETCH(QString, command);
    auto p = std::make_unique<Program>(m_state);
    p->open(m_palette);
    // Changes the palette file cannot hold: a cell that is no number, and a row past 256.
    p->type(2, Doc::ColBlue, "9");
    p->doc.grid().setTextMatrix(5, Doc::ColRed, QStringLiteral("x1"));
    p->doc.grid().setTextMatrix(5, Doc::ColGreen, QStringLiteral("1e2"));
    p->doc.grid().setCurrentCell(256, Doc::ColLum);
    p->doc.KeyPress(13); // Enter on the last cell adds a row
    p->type(257, Doc::ColGreen, "33");
    const Snapshot before = snapshotOf(p->doc);
    QCOMPARE(before.rows, 258);
    const QString recovered = p->unsaved->recoveredFolder();

    if (command == QLatin1String("New")) {
        p->doc.New();
    } else if (command == QLatin1String("Open")) {
        p->open(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
    } else {
        p->unsaved->close();
        p.reset();
    }

    const QStringList copies = copiesIn(recovered);
    QCOMPARE(copies.size(), 1);
    QVERIFY2(copies[0].startsWith(QStringLiteral("PAL0 ")), qPrintable(copies[0]));
    const QString json = recovered + u'/' + copies[0];
    // The palette file beside it: the text that is no number saved as 0, 1e2 as 100.
    const QByteArray dat = readBytes(json.chopped(5) + QStringLiteral(".DAT"));
    QCOMPARE(dat.size(), 1024);
    QCOMPARE(quint8(dat.at(4 * 4)), quint8(0));
    QCOMPARE(quint8(dat.at(4 * 4 + 1)), quint8(100));
    QCOMPARE(quint8(dat.at(4 * 1 + 2)), quint8(before.cells.at(2 * 9 + Doc::ColBlue).toInt()));

    // Recover Unsaved Work opens in recovered/ and restores the grid exactly.
    Program q(m_state);
    q.dialogs.fileAnswers << json;
    q.unsaved->Recover_Click();
    QCOMPARE(q.dialogs.fileRequests.last().startDir, recovered);
    QCOMPARE(q.dialogs.messages.size(), 0);
    QVERIFY(snapshotOf(q.doc) == before);
    QCOMPARE(q.doc.grid().TextMatrix(5, Doc::ColRed), QStringLiteral("x1"));
    QCOMPARE(q.doc.grid().TextMatrix(257, Doc::ColGreen), QStringLiteral("33"));
    QCOMPARE(q.doc.title(), QStringLiteral("Terravane Palette Editor - ") + m_palette);
    // The restored work is this program's unsaved work now.
    QVERIFY(QFileInfo::exists(q.unsaved->copyPath()));
    QCOMPARE(copiesIn(recovered), QStringList());
}

void tst_UnsavedWork::killedProgramsWorkComesBack_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes restores the grid") << true;
    QTest::newRow("No keeps the copy in recovered") << false;
}

void tst_UnsavedWork::killedProgramsWorkComesBack()
{
    QFETCH(bool, answer);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--edit-and-wait"), m_state, m_palette});
    QVERIFY(child.waitForReadyRead(30000));
    const QString unsaved = m_state + QStringLiteral("/unsaved");
    QTRY_VERIFY_WITH_TIMEOUT(copiesIn(unsaved).size() == 1, 10000);

    {
        // While that program runs, its copy is its own: nobody is asked about it.
        Program meanwhile(m_state);
        meanwhile.unsaved->offerRecovery();
        QCOMPARE(meanwhile.dialogs.questions.size(), 0);
        QCOMPARE(copiesIn(unsaved).size(), 1);
    }

    child.kill(); // SIGKILL: nothing of the program's own runs
    QVERIFY(child.waitForFinished(30000));

    Program next(m_state);
    next.dialogs.askAnswers << answer;
    const Snapshot fresh = snapshotOf(next.doc);
    next.unsaved->offerRecovery();
    next.unsaved->offerRecovery(); // asked once only
    QCOMPARE(next.dialogs.questions.size(), 1);
    const QString text = next.dialogs.questions[0].text;
    const QString start = QStringLiteral("Unsaved changes to ") + m_palette + QStringLiteral(" from ");
    const QString end = QStringLiteral(" were kept. Restore them?");
    QVERIFY2(text.startsWith(start) && text.endsWith(end), qPrintable(text));
    const QDateTime when = QDateTime::fromString(text.mid(start.size(),
                                                          text.size() - start.size() - end.size()),
                                                 QStringLiteral("yyyy-MM-dd HH:mm"));
    QVERIFY2(when.isValid() && qAbs(when.secsTo(QDateTime::currentDateTime())) < 600, qPrintable(text));
    QCOMPARE(next.dialogs.questions[0].title, QStringLiteral("Terravane Palette Editor"));

    if (answer) {
        QCOMPARE(next.doc.grid().TextMatrix(6, Doc::ColGreen), QStringLiteral("42"));
        QCOMPARE(next.doc.CurrentFile(), m_palette);
        QCOMPARE(next.doc.title(), QStringLiteral("Terravane Palette Editor - ") + m_palette);
        QVERIFY(next.doc.saveEnabled());
        // The rest of the grid is the palette as opened: a program that opens it and types the
        // same shows the same.
        Program same(m_dir->filePath(QStringLiteral("other-state")));
        same.open(m_palette);
        same.enter(6, Doc::ColGreen, "42");
        QVERIFY(snapshotOf(next.doc) == snapshotOf(same.doc));
        QCOMPARE(copiesIn(next.unsaved->recoveredFolder()), QStringList());
    } else {
        QVERIFY(snapshotOf(next.doc) == fresh);
        const QStringList copies = copiesIn(next.unsaved->recoveredFolder());
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies[0].startsWith(QStringLiteral("PAL0 ")));
    }
    // Nothing of the killed program is left in unsaved/: only this program's own files.
    const QString ownId = QFileInfo(next.unsaved->copyPath()).completeBaseName();
    for (const QString &name : QDir(unsaved).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(name.startsWith(ownId) || name.startsWith(u'.' + ownId), qPrintable(name));
}

void tst_UnsavedWork::oldCopiesAreRemoved()
{
    const QString recovered = m_state + QStringLiteral("/recovered");
    QVERIFY(QDir().mkpath(recovered));
    const QDateTime now = QDateTime::currentDateTime();
    const struct
    {
        const char *name;
        int ageDays;
        bool kept;
    } cases[] = {{"PAL1 old.json", 31, false}, {"PAL1 old.DAT", 31, false}, {"PAL2 recent.json", 29, true}};
    for (const auto &c : cases) {
        QFile f(recovered + u'/' + QLatin1String(c.name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.setFileTime(now.addDays(-c.ageDays), QFileDevice::FileModificationTime));
    }
    Program p(m_state);
    for (const auto &c : cases)
        QVERIFY2(QFileInfo::exists(recovered + u'/' + QLatin1String(c.name)) == c.kept, c.name);
}

void tst_UnsavedWork::unreadableCopyIsRefused()
{
    Program p(m_state);
    p.open(m_palette);
    const Snapshot before = snapshotOf(p.doc);
    const QString bad = m_dir->filePath(QStringLiteral("bad.json"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("{\"rows\": 3, \"cols\": 9, \"cells\": []}") > 0);
    f.close();
    p.dialogs.fileAnswers << bad;
    p.unsaved->Recover_Click();
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].title, QStringLiteral("Terravane Palette Editor."));
    QCOMPARE(p.dialogs.messages[0].text, QStringLiteral("Error reading ") + bad);
    QVERIFY(snapshotOf(p.doc) == before);
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--edit-and-wait") == 0)
        return childMain(argv);
    QCoreApplication app(argc, argv);
    tst_UnsavedWork test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UnsavedWork.moc"
