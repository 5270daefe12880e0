/*
 * Tests how UnsavedWork keeps a changed grid on disk and gives it back. A kept copy is a .json
 * record with a .DAT palette beside it: in unsaved/ while its program runs, in recovered/ once the
 * work was discarded or its restore declined. Program joins a document, its UnsavedWork, scripted
 * answers and the status messages, and Snapshot compares whole grids. Answers must be queued
 * before the call that asks. Tests of killed programs start this same executable again, and main
 * picks the role from the first argument.
 */
#include "DocumentFixture.h"
#include "TestFiles.h"
#include "base/SafeSave.h"
#include "document/PaletteDocument.h"
#include "storage/UnsavedWork.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Doc = PaletteDocument;

// Everything of a grid that a restore must bring back.
struct Snapshot
{
    int rows = 0;
    // Row by row with the header row included, so cell (r, c) is at r * 9 + c in a grid of nine
    // columns.
    QStringList cells;
    QList<std::uint32_t> backgrounds;
    int row = 0;
    int col = 0;
    QString currentFile;
    QString title;
    bool saveEnabled = false;
    // Compares every member, so a field added here counts only if snapshotOf fills it; otherwise
    // both sides hold the default and always agree.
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

// The Recover Unsaved Work list as a user answers it: each list shown is kept, the answers are
// taken in order (none: cancelled).
struct ScriptedChooser : RecoveryChooser
{
    QList<QList<KeptCopy>> shown;
    QList<int> answers;
    int choose(const QList<KeptCopy> &copies) override
    {
        shown << copies;
        // The answer is an index into the list shown and is not checked against it, so a test must
        // queue one that the list has.
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
};

// A started program's document: descriptions read, a copy of the test palette at hand.
struct Program : DocumentFixture
{
    // As a member of the derived class it is destroyed before the document and dialogs in the
    // base, which it was given to work with.
    std::unique_ptr<UnsavedWork> unsaved;
    ScriptedChooser chooser;
    QStringList status; // the status bar's messages

    explicit Program(const QString &stateFolder)
        : Program(Descriptions::Shipped, stateFolder)
    {}
    Program(Descriptions descriptions, const QString &stateFolder)
        : DocumentFixture(descriptions)
    {
        unsaved = std::make_unique<UnsavedWork>(doc, dialogs, stateFolder);
        unsaved->setChooser(&chooser);
        // Connected before start(), because start() itself may report: the tests of refused
        // folders read the message right after construction. The lambda holds this, so a Program
        // must stay where it was built.
        QObject::connect(unsaved.get(), &UnsavedWork::statusMessage, [this](const QString &text) {
            status << text;
        });
        unsaved->start();
    }
    // The keys go through KeyPress to whatever the cell already holds, so the result depends on
    // the old text. Use enter where a known value is needed.
    void type(int row, int col, const QByteArray &keys)
    {
        doc.grid().setCurrentCell(row, col);
        for (char key : keys)
            doc.KeyPress(key);
    }
    // Delete, then digits: the cell holds just them.
    void enter(int row, int col, const QByteArray &digits)
    {
        // The cell must be current first, since KeyDown names no cell.
        doc.grid().setCurrentCell(row, col);
        doc.KeyDown(46, 0);
        type(row, col, digits);
    }
};

QStringList copiesIn(const QString &folder)
{
    // Counts records only: a .DAT without one is not seen, and neither are hidden files. A folder
    // that does not exist gives an empty list, so it can be polled before a program has made it.
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

// The test program run as a child: opens a palette, types 42 into a Green cell and runs until it
// is killed.
int childMain(char **argv)
{
    // Qt is shown the program name alone; the mode and the paths are read from argv directly.
    // QCoreApplication keeps a reference to argc, so the variable must live as long as app does.
    int argc = 1;
    QCoreApplication app(argc, argv);
    Program program(QString::fromLocal8Bit(argv[2]));
    program.open(QString::fromLocal8Bit(argv[3]));
    // Grid row r is palette entry r - 1, so this is entry 5, with its green at byte 5 * 4 + 1 = 21
    // of the .DAT.
    program.enter(6, Doc::ColGreen, "42");
    // Tells the parent that the keys went in, not that a copy exists yet. Output to a pipe is
    // buffered and this process never ends by itself, so without the flush the parent would wait
    // in vain.
    std::printf("typed\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Fills the file system holding path up to all but room bytes; false when it cannot.
bool fillDisk(const QString &path, qint64 room)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, 'f');
    // QFile buffers, so a write can succeed with no room left; the flush makes a full disk show,
    // and the loop ends at the first failure.
    while (filler.write(block) == block.size() && filler.flush())
        ;
    filler.close();
    // Measured after closing, so it counts what reached the disk. Cutting the end off then frees
    // the room asked for: a filler of 48 KB with a room of 16 KB shrinks to 32 KB. The lower bound
    // of 0 covers a filler smaller than the room.
    const qint64 full = QFileInfo(path).size();
    return room == 0 || QFile::resize(path, std::max<qint64>(0, full - room));
}

// Inside a mount namespace with a 64 KB file system at dir: a program types 42 with the disk nearly
// full and is killed; the next one gives the value back, and on the disk full tells the user.
int fullDiskMain(char **argv)
{
    int argc = 1;
    QCoreApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    const QString palette = QString::fromLocal8Bit(argv[3]);
    const QString state = dir + QStringLiteral("/state");
    // Each step that can fail has its own exit code, 10 to 15, which the calling test prints.
    if (!fillDisk(dir + QStringLiteral("/filler"), 16 * 1024))
        return 10;
    QProcess child;
    // The child inherits the mount namespace, so it sees the same small disk at the same path.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--edit-and-wait"), state, palette});
    if (!child.waitForReadyRead(30000))
        return 11;
    // The copy follows the typing after a delay and comes from another process, so its folder is
    // polled for up to ten seconds.
    QDeadlineTimer deadline(10000);
    while (copiesIn(state + QStringLiteral("/unsaved")).isEmpty() && !deadline.hasExpired())
        QThread::msleep(50);
    child.kill();
    // A copy belongs to its program for as long as that runs, so the end must be awaited before
    // the next one may offer it.
    child.waitForFinished(30000);
    if (copiesIn(state + QStringLiteral("/unsaved")).isEmpty())
        return 12;

    Program next(state);
    next.dialogs.askAnswers << true;
    next.unsaved->offerRecovery();
    if (next.doc.grid().TextMatrix(6, Doc::ColGreen) != QLatin1String("42")) {
        std::fprintf(stderr, "entry 5 green: %s\n", qPrintable(next.doc.grid().TextMatrix(6, Doc::ColGreen)));
        return 13;
    }
    // A second filler with no room left over takes what the first one gave back and the copy did
    // not use.
    if (!fillDisk(dir + QStringLiteral("/filler2"), 0))
        return 14;
    // Two different values, so that each writeNow has a new change to keep and fails on its own.
    // The status must still hold exactly one message.
    next.enter(7, Doc::ColGreen, "5");
    next.unsaved->writeNow();
    next.enter(7, Doc::ColGreen, "6");
    next.unsaved->writeNow();
    if (next.status != QStringList(QStringLiteral("Unsaved work could not be kept: disk full"))) {
        std::fprintf(stderr, "status: %s\n", qPrintable(next.status.join(u'|')));
        return 15;
    }
    return 0;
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
    void damagedCopiesAreRefused_data();
    void damagedCopiesAreRefused();
    void handWrittenRecordsRestore_data();
    void handWrittenRecordsRestore();
    void untrustedFoldersAreLeftAlone_data();
    void untrustedFoldersAreLeftAlone();
    void foldersAreMadePrivate();
    void linksInTheFoldersAreNotFollowed();
    void paletteAloneComesBack_data();
    void paletteAloneComesBack();
    void failedWriteIsToldOnce();
    void nearlyFullDiskKeepsTheTypedValue();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_state;
    QString m_palette;
};

// Runs before each test and each of its data rows. Replacing m_dir deletes the folder of the run
// before, so no copies carry over.
void tst_UnsavedWork::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only a path so far: the folder is made by the first Program, or by a test that prepares its
    // contents.
    m_state = m_dir->filePath(QStringLiteral("state"));
    // A copy of the test palette: saves must not touch the fixture.
    m_palette = m_dir->filePath(QStringLiteral("PAL0.DAT"));
    QVERIFY(QFile::copy(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"), m_palette));
    // QFile::copy takes over the permissions too, and a read-only fixture would make the saves
    // fail.
    QVERIFY(QFile::setPermissions(m_palette, QFile::ReadOwner | QFile::WriteOwner));
}

void tst_UnsavedWork::copyFollowsTheGrid()
{
    Program p(m_state);
    p.open(m_palette);
    const QString copy = p.unsaved->copyPath();
    // Takes off the five characters of ".json"; the two files of a copy share the rest of the
    // name.
    const QString copyDat = copy.chopped(5) + QStringLiteral(".DAT");
    const QByteArray file = readBytes(m_palette);
    // An entry takes four bytes, red first, so entry 2 starts at 2 * 4 = 8.
    const QByteArray red = QByteArray::number(quint8(file.at(8))); // entry 2, grid row 3

    // A change is kept within about a second: the palette with it, and the record of every cell.
    p.enter(3, Doc::ColRed, red == "17" ? "18" : "17");
    // Waiting for the record covers both files, since the .DAT is written before it.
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
    // No wait here: Save has to remove the copy before it returns. Saved work was not discarded
    // either, so nothing may turn up in recovered/.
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
    // Held by pointer so that the closing case can destroy the program before its work is looked
    // for.
    auto p = std::make_unique<Program>(m_state);
    p->open(m_palette);
    // Changes the palette file cannot hold: a cell that is no number, and a row past 256.
    p->type(2, Doc::ColBlue, "9");
    // Set directly instead of typed. Only the record can hold such text; the .DAT gets a number in
    // its place.
    p->doc.grid().setTextMatrix(5, Doc::ColRed, QStringLiteral("x1"));
    p->doc.grid().setTextMatrix(5, Doc::ColGreen, QStringLiteral("1e2"));
    p->doc.grid().setCurrentCell(256, Doc::ColLum);
    p->doc.KeyPress(13); // Enter on the last cell adds a row
    p->type(257, Doc::ColGreen, "33");
    const Snapshot before = snapshotOf(p->doc);
    // The header, 256 entries and the added row. A .DAT has no place for row 257, so that row can
    // come back only from the record.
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
    // Row 5 is entry 4, with red at byte 16 and green at 17. Row 2 is entry 1, with blue at byte
    // 6; its value is taken from the snapshot, since the typed 9 met text already in the cell.
    QCOMPARE(quint8(dat.at(4 * 4)), quint8(0));
    QCOMPARE(quint8(dat.at(4 * 4 + 1)), quint8(100));
    QCOMPARE(quint8(dat.at(4 * 1 + 2)), quint8(before.cells.at(2 * 9 + Doc::ColBlue).toInt()));

    // Recover Unsaved Work lists it and restores the grid exactly.
    Program q(m_state);
    q.chooser.answers << 0;
    q.unsaved->Recover_Click();
    QCOMPARE(q.chooser.shown.size(), 1);
    QCOMPARE(q.chooser.shown[0].size(), 1);
    QCOMPARE(q.chooser.shown[0][0].path, json);
    QCOMPARE(q.chooser.shown[0][0].palette, m_palette);
    QCOMPARE(q.dialogs.messages.size(), 0);
    // The comparison covers the current cell, the title, the file name and whether Save is
    // enabled, besides texts and backgrounds.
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
    // Starts this test executable again; main hands the run to childMain.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--edit-and-wait"), m_state, m_palette});
    QVERIFY(child.waitForReadyRead(30000));
    const QString unsaved = m_state + QStringLiteral("/unsaved");
    // The child's output came before its copy was written, so the record still has to be waited
    // for.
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
    // Taken before the question, as the state that a No must leave untouched.
    const Snapshot fresh = snapshotOf(next.doc);
    next.unsaved->offerRecovery();
    next.unsaved->offerRecovery(); // asked once only
    QCOMPARE(next.dialogs.questions.size(), 1);
    const QString text = next.dialogs.questions[0].text;
    const QString start = QStringLiteral("Unsaved changes to ") + m_palette + QStringLiteral(" from ");
    const QString end = QStringLiteral(" were kept. Restore them?");
    QVERIFY2(text.startsWith(start) && text.endsWith(end), qPrintable(text));
    // Cuts the time out from between the two fixed parts of the sentence. It is given to the
    // minute only and the child started a while ago, so ten minutes of difference are allowed.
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
        // The history is that palette's: as it is on disk, then the work restored as one step.
        QCOMPARE(next.doc.historyOrigin(), QStringLiteral("Opened ") + QFileInfo(m_palette).fileName());
        QCOMPARE(next.doc.history().count(), 1);
        QCOMPARE(next.doc.history().text(0), QStringLiteral("Restored unsaved work"));
        QVERIFY(next.doc.isModified());
        // One step back must give the palette as it is on disk and count as unmodified, so the
        // restored work can be undone like any other edit.
        next.doc.stepBackward();
        Program opened(m_dir->filePath(QStringLiteral("third-state")));
        opened.open(m_palette);
        QVERIFY(snapshotOf(next.doc) == snapshotOf(opened.doc));
        QVERIFY(!next.doc.isModified());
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
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(recovered) && QDir().mkpath(outside));
    QVERIFY(writeBytes(outside + QStringLiteral("/PAL5.DAT"), QByteArray(1024, '\5')));
    const QDateTime now = QDateTime::currentDateTime();
    // Ages of 29 and 31 days stand on either side of the limit. What counts is the modification
    // time set below; the dates in the names are fixed. A name must have the full form to be
    // removed: "PAL1 old.json" has no time in it and stays.
    const struct
    {
        const char *name;
        int ageDays;
        bool kept;
    } cases[] = {
        {"PAL1 2026-01-01 10.00.00.json", 31, false},
        {"PAL1 2026-01-01 10.00.00.DAT", 31, false},
        {"Untitled 2026-01-01 10.00.00 (2).json", 31, false},
        {".PAL1 2026-01-01 10.00.01.json.tpe-save~", 31, false},
        {"PAL2 2026-02-01 10.00.00.json", 29, true},
        // Files this program never names stay, however old.
        {"notes.txt", 31, true},
        {"PAL3.DAT", 31, true},
        {"PAL1 old.json", 31, true},
    };
    for (const auto &c : cases) {
        QFile f(recovered + u'/' + QLatin1String(c.name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The time can be set only on an open file. Nothing is written to it, so closing does not
        // change the time again.
        QVERIFY(f.setFileTime(now.addDays(-c.ageDays), QFileDevice::FileModificationTime));
    }
    // An old link under a kept copy's name: the link is no file of ours, and what it names stays.
    const QString link = recovered + QStringLiteral("/PAL5 2026-01-01 10.00.00.DAT");
    QVERIFY(QFile::link(outside + QStringLiteral("/PAL5.DAT"), link));
    // Access time, then modification time. AT_SYMLINK_NOFOLLOW gives them to the link itself, not
    // to the file it names, so the link is old enough to be removed and must be passed over for
    // being a link.
    const timespec old[2] = {{now.addDays(-40).toSecsSinceEpoch(), 0},
                             {now.addDays(-40).toSecsSinceEpoch(), 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(link).constData(), old, AT_SYMLINK_NOFOLLOW), 0);

    // The old copies are removed while the program starts, so the results can be checked at once.
    Program p(m_state);
    for (const auto &c : cases)
        QVERIFY2(QFileInfo::exists(recovered + u'/' + QLatin1String(c.name)) == c.kept, c.name);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(outside + QStringLiteral("/PAL5.DAT")), QByteArray(1024, '\5'));
}

namespace {

// A record of the compact kind, for a .DAT of these bytes: the rows that differ from it.
QByteArray handRecord(const QByteArray &dat,
                      const QByteArray &rows,
                      const QByteArray &changes,
                      const QByteArray &extra = {})
{
    // Ties the record to one .DAT. The record lists differences only, so with another palette
    // beside it the rows it leaves out would be wrong.
    const QByteArray hash = QCryptographicHash::hash(dat, QCryptographicHash::Sha256).toHex();
    // The texts go in as they are, without escaping, so callers pass valid JSON. extra comes last
    // and may repeat an earlier key, as the case with "row":300 does.
    return "{\"palette\":\"\",\"time\":\"2026-01-01T10:00:00.000\",\"rows\":" + rows
           + ",\"cols\":9,\"row\":1,\"col\":3,\"dat\":\"" + hash + "\",\"changes\":[" + changes + "]" + extra
           + "}";
}

QByteArray nineTexts(const char *red)
{
    // The nine columns of entry 2: index, two empty cells of which the second is the swatch, red,
    // and five more numbers. Only red varies.
    return QByteArray("[\"2\",\"\",\"\",\"") + red + "\",\"0\",\"0\",\"0\",\"0\",\"0\"]";
}

} // namespace

// Each row pairs a record with a palette and has one thing wrong. An empty value means that the
// file is not written at all.
void tst_UnsavedWork::damagedCopiesAreRefused_data()
{
    const QByteArray dat(1024, '\0');
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("palette");
    QTest::newRow("a million rows") << handRecord(dat, "1000000", "") << dat;
    QTest::newRow("colour 1e30") << handRecord(dat,
                                               "257",
                                               "{\"r\":3,\"t\":" + nineTexts("7") + ",\"b\":[[2,1e30]]}")
                                 << dat;
    QTest::newRow("colour -1") << handRecord(dat,
                                             "257",
                                             "{\"r\":3,\"t\":" + nineTexts("7") + ",\"b\":[[2,-1]]}")
                               << dat;
    // 16777216 is 0x1000000, one more than white, 0xFFFFFF.
    QTest::newRow("colour past white")
        << handRecord(dat, "257", "{\"r\":3,\"t\":" + nineTexts("7") + ",\"b\":[[2,16777216]]}") << dat;
    QTest::newRow("row 2.5") << handRecord(dat, "257", "{\"r\":2.5,\"t\":" + nineTexts("7") + "}") << dat;
    // The 257 rows include the header, so the last valid index is 256.
    QTest::newRow("row past the grid")
        << handRecord(dat, "257", "{\"r\":257,\"t\":" + nineTexts("7") + "}") << dat;
    QTest::newRow("a cell that is no text")
        << handRecord(dat, "257", "{\"r\":3,\"t\":[1,2,3,4,5,6,7,8,9]}") << dat;
    // The longest text a cell holds is 32767 characters (a Replace With box's limit).
    const QByteArray longest(32767, '1');
    const QByteArray tooLong(32768, '1');
    QTest::newRow("a cell longer than any the grid holds")
        << handRecord(dat, "257", "{\"r\":3,\"t\":" + nineTexts(tooLong.constData()) + "}") << dat;
    // The first change is at the limit and allowed; the second is one character over it, in
    // another row and column. One bad cell refuses the whole record.
    QTest::newRow("a cell too long beside one of the longest")
        << handRecord(dat,
                      "257",
                      "{\"r\":3,\"t\":" + nineTexts(longest.constData()) + "},{\"r\":4,\"t\":[\"3\",\""
                          + tooLong + "\",\"\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"]}")
        << dat;
    // This form lists every cell and needs no .DAT. One row with the long text and 256 empty ones
    // make up the 257 announced, so the length is the only fault.
    QTest::newRow("every cell, one too long")
        << "{\"rows\":257,\"cols\":9,\"cells\":["
               + QByteArray("[\"\",\"" + tooLong + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]")
               + QByteArray(",[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]").repeated(256) + "]}"
        << QByteArray();
    QTest::newRow("eight cells") << handRecord(dat,
                                               "257",
                                               "{\"r\":3,\"t\":[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]}")
                                 << dat;
    QTest::newRow("current row past the grid") << handRecord(dat, "257", "", ",\"row\":300") << dat;
    // A palette fills 256 rows below the header, so a grid restored from one cannot have fewer
    // than 257.
    QTest::newRow("fewer rows than the palette") << handRecord(dat, "100", "") << dat;
    QTest::newRow("not JSON") << QByteArray("{\"rows\":") << dat;
    // Rows that a compact record leaves out come from the .DAT, so the record is of no use without
    // it.
    QTest::newRow("a record without its palette") << handRecord(dat, "257", "") << QByteArray();
    QTest::newRow("a palette of 1023 bytes") << QByteArray() << QByteArray(1023, '\0');
    QTest::newRow("every cell, one row short")
        << QByteArray("{\"rows\":257,\"cols\":9,\"cells\":[]}") << QByteArray();
}

void tst_UnsavedWork::damagedCopiesAreRefused()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, palette);
    const QString stem = QStringLiteral("PAL9 2026-01-01 10.00.00");
    const QString recovered = m_state + QStringLiteral("/recovered");
    {
        Program first(m_state); // makes the folders as the program does
    }
    if (!record.isEmpty())
        QVERIFY(writeBytes(recovered + u'/' + stem + QStringLiteral(".json"), record));
    if (!palette.isEmpty())
        QVERIFY(writeBytes(recovered + u'/' + stem + QStringLiteral(".DAT"), palette));
    // Names the file that was written: the record where there is one, otherwise the palette alone.
    const QString path = recovered + u'/' + stem
                         + (record.isEmpty() ? QStringLiteral(".DAT") : QStringLiteral(".json"));

    Program p(m_state);
    p.open(m_palette);
    const Snapshot before = snapshotOf(p.doc);
    // Not listed, so not offered.
    QCOMPARE(p.unsaved->keptCopies().size(), 0);
    p.unsaved->Recover_Click();
    QCOMPARE(p.chooser.shown.size(), 0);
    // The only message so far, so neither starting nor opening the palette said anything about the
    // damaged copy.
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].text, QStringLiteral("No unsaved work was kept."));
    // Asked for by name, it is refused with the path, and the grid stays as it was.
    QVERIFY(!p.unsaved->restore(path));
    QCOMPARE(p.dialogs.messages.size(), 2);
    QCOMPARE(p.dialogs.messages[1].title, QStringLiteral("Terravane Palette Editor."));
    QCOMPARE(p.dialogs.messages[1].text, QStringLiteral("Error reading ") + path);
    QVERIFY(snapshotOf(p.doc) == before);
    // Nothing of it is removed: the user may still want to look at it.
    QVERIFY(QFileInfo::exists(path));
}

void tst_UnsavedWork::handWrittenRecordsRestore_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("withPalette");
    const QByteArray dat(1024, '\0');
    // Row 3 (entry 2) holds "x" for red and a swatch of 255; the rest as the all-0 palette opens.
    QTest::newRow("rows that differ from the .DAT")
        << handRecord(dat,
                      "258",
                      "{\"r\":3,\"t\":" + nineTexts("x")
                          + ",\"b\":[[2,255]]},{\"r\":257,\"t\":" + nineTexts("9") + "}")
        << true;
    // As copies were first kept: every cell, backgrounds as [row, column, colour].
    QByteArray cells;
    // Spells out the same grid cell by cell. The special cells of rows 3 and 257 are tested first,
    // then the zeros of the number columns and the index r - 1 of the entry rows; the header and
    // the rest are empty.
    for (int r = 0; r < 258; ++r) {
        cells += r ? ",[" : "[";
        for (int c = 0; c < 9; ++c) {
            const QByteArray text = r == 3 && c == 3               ? QByteArray("x")
                                    : r == 257 && c == 3           ? QByteArray("9")
                                    : r == 257 && c == 0           ? QByteArray("2")
                                    : r == 3 && c == 0             ? QByteArray("2")
                                    : r >= 1 && r <= 256 && c >= 3 ? QByteArray("0")
                                    : r >= 1 && r <= 256 && c == 0 ? QByteArray::number(r - 1)
                                                                   : QByteArray();
            cells += (c ? ",\"" : "\"") + text + "\"";
        }
        cells += "]";
    }
    QTest::newRow("every cell") << "{\"rows\":258,\"cols\":9,\"row\":1,\"col\":3,\"cells\":[" + cells
                                       + "],\"backgrounds\":[[3,2,255]]}"
                                << false;
}

// Both kinds of record describe one grid, so one set of checks serves them.
void tst_UnsavedWork::handWrittenRecordsRestore()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, withPalette);
    {
        Program first(m_state);
    }
    const QString stem = m_state + QStringLiteral("/recovered/Untitled 2026-01-01 10.00.00");
    QVERIFY(writeBytes(stem + QStringLiteral(".json"), record));
    if (withPalette)
        QVERIFY(writeBytes(stem + QStringLiteral(".DAT"), QByteArray(1024, '\0')));
    Program p(DocumentFixture::Descriptions::None, m_state);
    // Cleared so that the count below holds only what the restore says.
    p.dialogs.messages.clear(); // Load's word on the missing Descriptions.txt
    QVERIFY(p.unsaved->restore(stem + QStringLiteral(".json")));
    QCOMPARE(p.dialogs.messages.size(), 0);
    const GridModel &g = p.doc.grid();
    QCOMPARE(g.Rows(), 258);
    QCOMPARE(p.row(3), QStringList({"x", "0", "0", "0", "0", "0"}));
    QCOMPARE(g.TextMatrix(3, Doc::ColIndex), QStringLiteral("2"));
    QCOMPARE(g.cellBackColor(3, Doc::ColSwatch), 255u);
    QCOMPARE(g.TextMatrix(257, Doc::ColRed), QStringLiteral("9"));
    // A row the record leaves out is entry 5 of the all-0 palette: black swatch stored as 1.
    QCOMPARE(p.row(6), QStringList({"0", "0", "0", "0", "0", "0"}));
    QCOMPARE(g.TextMatrix(6, Doc::ColIndex), QStringLiteral("5"));
    // This swatch is worked out from the .DAT. The other record lists a background for row 3
    // alone, so it says nothing about row 6.
    if (withPalette)
        QCOMPARE(g.cellBackColor(6, Doc::ColSwatch), 1u);
    // Neither record names a palette file, so the restored work is untitled.
    QCOMPARE(p.doc.CurrentFile(), QString());
}

void tst_UnsavedWork::untrustedFoldersAreLeftAlone_data()
{
    // Kind, folder and octal mode, split at the colons. An empty folder part means the state
    // folder itself, so "mode::1777" changes that one.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    // %1 the state folder; the game folder is another user's data the links lead to.
    QTest::newRow("state folder a link") << "link:"
                                         << "Unsaved work is not kept: %1 is a link.";
    QTest::newRow("unsaved a link") << "link:unsaved"
                                    << "Unsaved work is not kept: %1/unsaved is a link.";
    QTest::newRow("recovered a link") << "link:recovered"
                                      << "Unsaved work is not kept: %1/recovered is a link.";
    QTest::newRow("recovered writable by all")
        << "mode:recovered:777"
        << "Unsaved work is not kept: other users can write to %1/recovered.";
    QTest::newRow("unsaved writable by its group")
        << "mode:unsaved:770"
        << "Unsaved work is not kept: other users can write to %1/unsaved.";
    QTest::newRow("state folder writable by all") << "mode::1777"
                                                  << "Unsaved work is not kept: other users can write to %1.";
    QTest::newRow("unsaved another user's")
        << "owner:unsaved"
        << "Unsaved work is not kept: %1/unsaved belongs to another user.";
}

void tst_UnsavedWork::untrustedFoldersAreLeftAlone()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    const QStringList parts = how.split(u':');
    // A game folder with palettes, a file that looks like a half copy of this program's, and old
    // files under kept copies' names.
    const QString game = m_dir->filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(game));
    const QDateTime old = QDateTime::currentDateTime().addDays(-60);
    const QStringList names = {QStringLiteral("PAL1.DAT"),
                               QStringLiteral("FONT.DAT"),
                               QStringLiteral("1-0000abcd.DAT"),
                               QStringLiteral("1-0000abcd.json"),
                               QStringLiteral("PAL1 2026-01-01 10.00.00.json")};
    for (const QString &name : names) {
        QVERIFY(writeBytes(game + u'/' + name, QByteArray(1024, '\7')));
        // The time is set after the contents, since writing would renew it. ReadWrite keeps the
        // 1024 bytes, where WriteOnly would empty the file. At 60 days the files are past the age
        // at which kept copies are removed, so following a link would delete some.
        QFile f(game + u'/' + name);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
    }

    QVERIFY(QDir().mkpath(m_state + QStringLiteral("/unsaved")));
    QVERIFY(QDir().mkpath(m_state + QStringLiteral("/recovered")));
    const QString target = parts[1].isEmpty() ? m_state : m_state + u'/' + parts[1];
    if (parts[0] == QLatin1String("link")) {
        // A link cannot be made where something already stands, so the folder goes first.
        QVERIFY(QDir(target).removeRecursively());
        QVERIFY(QFile::link(game, target));
    } else if (parts[0] == QLatin1String("mode")) {
        // The mode is read as octal: "770" gives 0770. chmod, unlike a mode given on creation, is
        // not cut down by the umask.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(parts[2].toUInt(nullptr, 8))), 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("Giving a folder to another user needs root");
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
    }

    {
        // Lives in a block of its own, so that whatever its destruction does is over before the
        // game folder is examined.
        Program p(m_state);
        QVERIFY(!p.unsaved->started());
        // The reason is given once, at start. The edits, New and Recover that follow must not add
        // to it.
        QCOMPARE(p.status, QStringList(message.arg(m_state)));
        // Work goes on; nothing is kept and nothing is said again.
        p.open(m_palette);
        p.enter(3, Doc::ColRed, "7");
        p.unsaved->writeNow();
        p.doc.New();
        p.unsaved->Recover_Click();
        QCOMPARE(p.chooser.shown.size(), 0);
        QCOMPARE(p.status.size(), 1);
    }
    // Hidden and system entries are listed too, so a leftover temporary file or a dangling link
    // would show. The expected names are sorted to match the order of the listing.
    QCOMPARE(QDir(game).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), [&] {
        QStringList sorted = names;
        sorted.sort();
        return sorted;
    }());
    for (const QString &name : names) {
        QCOMPARE(readBytes(game + u'/' + name), QByteArray(1024, '\7'));
        // Compared in whole seconds, as a file system may store less of the time than QDateTime
        // holds.
        QCOMPARE(QFileInfo(game + u'/' + name).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    }
}

void tst_UnsavedWork::foldersAreMadePrivate()
{
    // No part of this path exists below the temporary folder yet, so the program has to make the
    // parents as well.
    const QString state = m_dir->filePath(QStringLiteral("xdg/state/terravane-palette-editor"));
    // With no mask the folders get exactly the mode the program asks for. The mask belongs to the
    // whole process, so it is put back afterwards.
    const mode_t mask = ::umask(0); // the modes must not depend on the user's umask
    {
        Program p(state);
        QVERIFY(p.unsaved->started());
    }
    ::umask(mask);
    for (const QString &folder : {m_dir->filePath(QStringLiteral("xdg")),
                                  state,
                                  state + QStringLiteral("/unsaved"),
                                  state + QStringLiteral("/recovered")}) {
        struct stat st
        {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        // 07777 drops the file type and keeps the permission bits with set-id and sticky, so none
        // of those may be set either.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
}

void tst_UnsavedWork::linksInTheFoldersAreNotFollowed()
{
    const QString unsaved = m_state + QStringLiteral("/unsaved");
    const QString recovered = m_state + QStringLiteral("/recovered");
    {
        Program first(m_state);
    }
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeBytes(outside + QStringLiteral("/PAL1.DAT"), QByteArray(1024, '\1')));
    QVERIFY(writeBytes(outside + QStringLiteral("/copy.json"), "{}"));
    // A program that no longer runs, every file of it a link out of the folder; a game palette.
    QVERIFY(QFile::link(outside + QStringLiteral("/PAL1.DAT"), unsaved + QStringLiteral("/1-0000abcd.DAT")));
    QVERIFY(QFile::link(outside + QStringLiteral("/copy.json"), unsaved + QStringLiteral("/1-0000abcd.json")));
    QVERIFY(QFile::link(outside + QStringLiteral("/PAL1.DAT"), unsaved + QStringLiteral("/1-0000abcd.lock")));
    QVERIFY(writeBytes(unsaved + QStringLiteral("/PAL2.DAT"), QByteArray(1024, '\2')));

    Program p(m_state);
    QVERIFY(p.unsaved->started());
    p.open(m_palette);
    // Dangling links under the names the next copies take, out of the folders.
    const QString own = p.unsaved->copyPath();
    // Made only now because the program chooses the name when it starts. The target does not
    // exist, so a write that followed the link would create it, and the listing of outside would
    // show that.
    QVERIFY(QFile::link(outside + QStringLiteral("/own.json"), own));
    const QDateTime now = QDateTime::currentDateTime();
    // Names in recovered/ hold the time to the second, and when the copy will move is not known
    // yet. So each second from one ago to 29 ahead is taken, for both files.
    for (int s = -1; s < 30; ++s) {
        const QString stem = recovered + QStringLiteral("/PAL0 ")
                             + now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
        QVERIFY(
            QFile::link(outside + QStringLiteral("/planted%1.json").arg(s), stem + QStringLiteral(".json")));
        QVERIFY(QFile::link(outside + QStringLiteral("/planted%1.DAT").arg(s), stem + QStringLiteral(".DAT")));
    }
    p.enter(3, Doc::ColRed, "7");
    p.unsaved->writeNow();
    // The copy must fail instead of replacing or following the link; the text is the system's for
    // EEXIST.
    QCOMPARE(p.status, QStringList(QStringLiteral("Unsaved work could not be kept: File exists")));
    QFile::remove(own); // the link only
    p.enter(3, Doc::ColRed, "8");
    p.unsaved->writeNow();
    p.doc.New(); // the copy moves to recovered/, beside the links
    p.unsaved->close();

    // None of the missing targets, own.json or the planted files, came into being, so no write
    // went through a link.
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"PAL1.DAT", "copy.json"}));
    QCOMPARE(readBytes(outside + QStringLiteral("/PAL1.DAT")), QByteArray(1024, '\1'));
    QCOMPARE(readBytes(outside + QStringLiteral("/copy.json")), QByteArray("{}"));
    QCOMPARE(readBytes(unsaved + QStringLiteral("/PAL2.DAT")), QByteArray(1024, '\2'));
    for (const char *name : {"1-0000abcd.DAT", "1-0000abcd.json", "1-0000abcd.lock"})
        QVERIFY2(QFileInfo(unsaved + u'/' + QLatin1String(name)).isSymLink(), name);
    // The work itself was kept, under a name of its own.
    const QList<KeptCopy> kept = p.unsaved->keptCopies();
    QCOMPARE(kept.size(), 1);
    QVERIFY(!QFileInfo(kept[0].path).isSymLink());
    // Row 3 is entry 2, whose red is byte 8 of the file; the 8 compared with it is the value typed
    // last. The refused 7 plays no part.
    QCOMPARE(kept[0].changedEntries, readBytes(m_palette).at(8) == 8 ? 0 : 1);
}

void tst_UnsavedWork::paletteAloneComesBack_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("record missing") << "remove record";
    QTest::newRow("record older than the palette") << "change palette";
}

void tst_UnsavedWork::paletteAloneComesBack()
{
    QFETCH(QString, damage);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--edit-and-wait"), m_state, m_palette});
    QVERIFY(child.waitForReadyRead(30000));
    const QString unsaved = m_state + QStringLiteral("/unsaved");
    QTRY_VERIFY_WITH_TIMEOUT(copiesIn(unsaved).size() == 1, 10000);
    child.kill();
    QVERIFY(child.waitForFinished(30000));

    // What a full disk leaves: the .DAT written, its record not (or an older one).
    const QString json = unsaved + u'/' + copiesIn(unsaved)[0];
    const QString dat = json.chopped(5) + QStringLiteral(".DAT");
    QByteArray bytes = readBytes(dat);
    // Entry 5, green: byte 21. Shows that the typed value had reached the .DAT before the damage
    // is done.
    QCOMPARE(quint8(bytes.at(5 * 4 + 1)), quint8(42));
    QString expected = QStringLiteral("42");
    if (damage == QLatin1String("remove record")) {
        QVERIFY(QFile::remove(json));
    } else {
        // The .DAT no longer fits the hash in its record, so the record must be set aside. 43
        // stands in the .DAT alone, so finding it in the grid shows which file was used.
        bytes[5 * 4 + 1] = char(43);
        QVERIFY(writeBytes(dat, bytes));
        expected = QStringLiteral("43");
    }

    Program next(m_state);
    next.dialogs.askAnswers << true;
    next.unsaved->offerRecovery();
    QCOMPARE(next.dialogs.questions.size(), 1);
    // The path of the opened palette stands only in the record, so the question cannot name it.
    if (damage == QLatin1String("remove record"))
        QVERIFY2(next.dialogs.questions[0].text.startsWith(
                     QStringLiteral("Unsaved changes to an untitled palette")),
                 qPrintable(next.dialogs.questions[0].text));
    QCOMPARE(next.doc.grid().TextMatrix(6, Doc::ColGreen), expected);
    // Every entry as the .DAT holds it.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(next.doc.grid().TextMatrix(i + 1, Doc::ColBlue),
                 QString::number(quint8(bytes.at(4 * i + 2))));
}

void tst_UnsavedWork::failedWriteIsToldOnce()
{
    Program p(m_state);
    p.open(m_palette);
    // A file-size limit fails every write as a full disk would, with its own cause.
    SafeSave::ignoreFileSizeLimitSignal();
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Lowers the soft limit to 100 bytes and leaves the hard one, since an ordinary process could
    // not raise that again.
    const rlimit tight{100, saved.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    p.enter(3, Doc::ColRed, "7");
    p.unsaved->writeNow();
    p.enter(3, Doc::ColRed, "8");
    p.unsaved->writeNow();
    // Lifted before the results are checked, because the limit holds for every file this process
    // writes, a test log included.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    QCOMPARE(p.status, QStringList(QStringLiteral("Unsaved work could not be kept: ") + tooLarge));
    QVERIFY(!QFileInfo::exists(p.unsaved->copyPath()));

    // Kept again, then failing again: told again. The record of one changed row is small.
    p.enter(3, Doc::ColRed, "9");
    p.unsaved->writeNow();
    // This success is what allows the next failure to be told again.
    QVERIFY(QFileInfo::exists(p.unsaved->copyPath()));
    const QByteArray record = readBytes(p.unsaved->copyPath());
    // One short line, where a record of all 257 rows of nine cells would be far longer. A small
    // record has a better chance on a nearly full disk.
    QVERIFY2(record.size() < 1024 && !record.contains('\n'), record.constData());
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    p.enter(3, Doc::ColRed, "10");
    p.unsaved->writeNow();
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    // Three failures, two messages: the first two had no success between them.
    QCOMPARE(p.status.size(), 2);
}

void tst_UnsavedWork::nearlyFullDiskKeepsTheTypedValue()
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare (util-linux) is not installed");
    const QString disk = m_dir->filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    QProcess run;
    // -r makes the user root in a new user namespace and -m gives it mounts of its own, so the
    // small disk needs no real root and is gone when the run ends. After the script, "sh" becomes
    // $0, then come the folder, this executable and the palette as $1 to $3. exec puts the program
    // in the shell's place, so its exit code arrives here unchanged.
    run.start(unshare,
              {QStringLiteral("-rm"),
               QStringLiteral("sh"),
               QStringLiteral("-c"),
               QStringLiteral(
                   "mount -t tmpfs -o size=64k tpe \"$1\" || exit 77; exec \"$2\" --full-disk \"$1\" \"$3\""),
               QStringLiteral("sh"),
               disk,
               QCoreApplication::applicationFilePath(),
               m_palette});
    // Longer than the inner waits of 30, 10 and 30 seconds together, so a failure inside ends with
    // its own code and not with this time limit.
    QVERIFY(run.waitForFinished(120000));
    const QByteArray errors = run.readAllStandardError();
    // 77 comes from the script when mounting fails; 1 with a message from unshare means the
    // namespaces were refused. Neither is among fullDiskMain's codes, so a real failure is not
    // skipped.
    if (run.exitCode() == 77 || (run.exitCode() == 1 && errors.startsWith("unshare")))
        QSKIP("No small file system can be mounted here");
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(
                 QStringLiteral("exit %1: %2").arg(run.exitCode()).arg(QString::fromLocal8Bit(errors))));
}

// Written out instead of using a QTest macro because the program has two further roles. They are
// picked before a QCoreApplication exists, since each makes its own and a process may have one at
// a time. Four arguments are the program, the mode, a folder and a palette; other command lines
// run the tests.
int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--edit-and-wait") == 0)
        return childMain(argv);
    if (argc == 4 && std::strcmp(argv[1], "--full-disk") == 0)
        return fullDiskMain(argv);
    QCoreApplication app(argc, argv);
    tst_UnsavedWork test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UnsavedWork.moc"
