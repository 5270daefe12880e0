// The command line's library run in the test's own process: the program's dispatch, FileBatch's
// expansion, ordering and clash checks, and an edit written through EditRun, with no process started.
#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "TestFiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <mutex>

namespace {

// The lines a command prints, taken from CommandLine's sink for the test's lifetime.
struct Printed
{
    QStringList out;
    QStringList err;
    Printed()
    {
        // The flag picks the list to append to. The lambda holds this, so the object mustn't move
        // while the sink is set, and the destructor empties the sink before the lists go.
        CommandLine::setSink([this](bool error, const QString &line) { (error ? err : out) << line; });
    }
    ~Printed() { CommandLine::setSink({}); }
};

// Builds a 1024-byte palette by asking colour for each index from 0 to 255. The three parts go to
// the first bytes of the entry and the fourth stays 0, so whole files can be compared byte for
// byte.
QByteArray paletteOf(const std::function<std::array<int, 3>(int)> &colour)
{
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 256; ++i) {
        const std::array<int, 3> c = colour(i);
        for (int k = 0; k < 3; ++k)
            bytes[4 * i + k] = char(c[size_t(k)]);
    }
    return bytes;
}

} // namespace

// The tests share no members, but FileBatch's memory budget and peak outlast a single test. A test
// that sets the budget puts it back with setMemoryBudget(0).
class tst_CliInProcess : public QObject
{
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
    void helpListsEveryRegisteredCommand();
    void gradientWritesInPlace();
    void readOnlyOutputGetsOneSentence_data();
    void readOnlyOutputGetsOneSentence();
    void expandTakesPalettesOfAFolder();
    void runPrintsInTheJobsOrder();
    void twoJobsWritingOneFileClash();
    void jobsWaitForMemoryWithinTheBudget();
    void remapKeepsTheRunWithinTheBudget();
    void extractRefusesAPictureOverTheBudget();
};

void tst_CliInProcess::dispatch_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // Left empty for the rows that must print nothing as an error and something as output.
    QTest::addColumn<QString>("firstErr");
    QTest::newRow("no command") << QStringList{"frob"} << 2 << "terravane-palette: no command 'frob'";
    QTest::newRow("version") << QStringList{"--version"} << 0 << QString();
    // With no arguments the status is that of a usage error, yet the text goes to the output side.
    QTest::newRow("nothing") << QStringList{} << 2 << QString();
    // 9 lies above 3. The indexes are what the first message is about, so x.DAT needn't exist.
    QTest::newRow("a command's usage error")
        << QStringList{"gradient", "x.DAT", "9", "3"} << 2
        << "terravane-palette gradient: FROM and TO are palette indexes 0 to 255, FROM below TO";
}

void tst_CliInProcess::dispatch()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, firstErr);
    const Printed printed;
    QCOMPARE(Commands::run(args), status);
    if (!firstErr.isEmpty()) {
        // Checked first, as first() on an empty list isn't allowed.
        QVERIFY(!printed.err.isEmpty());
        QCOMPARE(printed.err.first(), firstErr);
    } else {
        QVERIFY(printed.err.isEmpty());
        QVERIFY(!printed.out.isEmpty());
    }
}

void tst_CliInProcess::helpListsEveryRegisteredCommand()
{
    const Printed printed;
    QCOMPARE(Commands::run({"--help"}), 0);
    const QString help = printed.out.join(u'\n');
    qsizetype at = 0;
    for (const char *name : {"show",
                             "convert",
                             "replace",
                             "tribes",
                             "gradient",
                             "adjust",
                             "sort",
                             "diff",
                             "check",
                             "remap",
                             "extract"}) {
        // The line break, two spaces and the blank after the name tie the match to a listing line,
        // so a name inside a description doesn't count. Each search starts at the last hit, so a
        // name listed too early gives -1 and fails the check below. Other commands may stand in
        // between.
        const qsizetype found = help.indexOf(QStringLiteral("\n  ") + QLatin1String(name) + u' ', at);
        QVERIFY2(found > at, name); // listed, and after the one before it
        at = found;
    }
}

void tst_CliInProcess::gradientWritesInPlace()
{
    // Black at 0 and white at 255; an RGB ramp between them steps by 255 / 255 = 1: entry i is (i, i, i).
    const QTemporaryDir dir;
    const QString file = dir.filePath("PAL1.DAT");
    QVERIFY(writeBytes(file, paletteOf([](int i) {
                           return i == 255 ? std::array{255, 255, 255} : std::array{0, 0, 0};
                       })));
    const Printed printed;
    // Entry 85, say, becomes (85, 85, 85). With -i there is no -o, and the result replaces the
    // input file.
    QCOMPARE(Commands::run({"gradient", file, "0", "255", "--space", "rgb", "-i"}), 0);
    QCOMPARE(readBytes(file), paletteOf([](int i) { return std::array{i, i, i}; }));
    QCOMPARE(printed.out, QStringList{file + ": gradient in rgb written into entries 0 to 255"});
    QCOMPARE(printed.err, QStringList{"1 file done"});
}

void tst_CliInProcess::readOnlyOutputGetsOneSentence_data()
{
    // Each writing command's arguments before -o; IN stands for the input palette.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("output");
    const QString picture = QStringLiteral(TPE_TEST_DATA "/truecolour.png");
    QTest::newRow("convert") << QStringList{"convert", "IN"} << "ro.DAT";
    // The range is written with a hyphen here; the two-dot form is accepted as well.
    QTest::newRow("sort") << QStringList{"sort", "IN", "--range", "16-31", "--by", "hue"} << "ro.DAT";
    QTest::newRow("gradient") << QStringList{"gradient", "IN", "0", "255"} << "ro.DAT";
    QTest::newRow("adjust") << QStringList{"adjust", "IN", "--hue", "40"} << "ro.DAT";
    QTest::newRow("replace") << QStringList{"replace", "IN", "--find", "0,0,0", "--with", "9,9,9"}
                             << "ro.DAT";
    QTest::newRow("tribes") << QStringList{"tribes", "IN", "--red", "200,0,0"} << "ro.DAT";
    QTest::newRow("extract") << QStringList{"extract", picture, "--palette", "IN", "--entries", "128..191"}
                             << "ro.DAT";
    // remap writes a picture and not a palette, hence the .png name for its output.
    QTest::newRow("remap") << QStringList{"remap", picture, "--palette", "IN"} << "ro.png";
}

void tst_CliInProcess::readOnlyOutputGetsOneSentence()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    const QTemporaryDir dir;
    const QString in = dir.filePath("PAL1.DAT");
    QVERIFY(writeBytes(in, paletteOf([](int i) { return std::array{i, 255 - i, i / 2}; })));
    const QString out = dir.filePath(output);
    // Filler that no command here would write, so any write to the file would show in the
    // comparison at the end.
    const QByteArray old(1024, '\x11');
    QVERIFY(writeBytes(out, old));
    QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // indexOf() looks for an argument that is exactly IN, so each row must hold one; with none,
    // replace() would get -1.
    args.replace(args.indexOf("IN"), in);
    args << "-o" << out;

    const Printed printed;
    QCOMPARE(Commands::run(args), 1);
    // contains() on the list matches a whole line, so the sentence has to stand alone with nothing
    // before or after it.
    QVERIFY2(printed.err.contains(out + ": not written: the file is read-only."),
             qPrintable(printed.err.join('\n')));
    QVERIFY(printed.out.isEmpty());
    QCOMPARE(readBytes(out), old);
}

void tst_CliInProcess::expandTakesPalettesOfAFolder()
{
    const QTemporaryDir dir;
    // The five files have the same content, so what is taken or passed over depends on the names.
    // The lower-case pal2.dat counts as a palette too.
    for (const char *name : {"PAL1.DAT", "pal2.dat", "ramp.gpl", "readme.txt", "SCREEN.DAT"})
        QVERIFY(writeBytes(dir.filePath(name), QByteArray(1024, '\0')));
    const FileBatch::Inputs inputs = FileBatch::expand({dir.path(), dir.filePath("nothere.DAT")}, false);
    QStringList names;
    for (const FileBatch::Input &input : inputs.files)
        names << input.relative;
    // The order expand() gives isn't under test here, so the names are sorted before comparing.
    names.sort();
    QCOMPARE(names, (QStringList{"PAL1.DAT", "pal2.dat", "ramp.gpl"}));
    // readme.txt and SCREEN.DAT. A file passed over in a folder is counted, while one named
    // outright that doesn't exist is an error.
    QCOMPARE(inputs.skipped, 2);
    QCOMPARE(inputs.errors.size(), 1);
    QVERIFY2(inputs.errors.first().contains("nothere.DAT"), qPrintable(inputs.errors.first()));
}

void tst_CliInProcess::runPrintsInTheJobsOrder()
{
    // The first job finishes last; its line still comes first.
    QList<FileBatch::Job> jobs;
    for (int i = 0; i < 4; ++i)
        jobs << FileBatch::Job{{QString::number(i), QString::number(i)}, QString(), false};
    const Printed printed;
    const FileBatch::Totals totals = FileBatch::run(jobs,
                                                    4,
                                                    QStringLiteral("testing"),
                                                    [](const FileBatch::Job &job) {
                                                        const int i = job.input.path.toInt();
                                                        // The jobs sleep 120, 80, 40 and 0 ms, so on four
                                                        // threads they tend to finish in the reverse of
                                                        // their order.
                                                        QThread::msleep(40UL * ulong(3 - i));
                                                        FileBatch::Outcome outcome;
                                                        // Job 2 fails, and its line must still be printed in
                                                        // its place.
                                                        outcome.ok = i != 2;
                                                        outcome.out << QStringLiteral("line %1").arg(i);
                                                        return outcome;
                                                    });
    QCOMPARE(totals.failed, 1);
    QCOMPARE(printed.out, (QStringList{"line 0", "line 1", "line 2", "line 3"}));
}

void tst_CliInProcess::twoJobsWritingOneFileClash()
{
    const QTemporaryDir dir;
    const QString a = dir.filePath("a.DAT");
    const QString b = dir.filePath("b.DAT");
    QVERIFY(writeBytes(a, QByteArray(1024, '\0')));
    QVERIFY(writeBytes(b, QByteArray(1024, '\0')));
    const QString out = dir.filePath("out.DAT");
    QStringList errors;
    const QList<FileBatch::Job> kept = FileBatch::withoutClashes({FileBatch::Job{{a, "a.DAT"}, out, false},
                                                                  FileBatch::Job{{b, "b.DAT"}, out, false}},
                                                                 errors);
    // Each job is either kept or reported, with none lost. Whether one of the two is kept or both
    // are refused is left open.
    QCOMPARE(kept.size() + errors.size(), 2);
    QVERIFY(!errors.isEmpty());
    QVERIFY2(errors.first().contains("out.DAT"), qPrintable(errors.first()));
}

void tst_CliInProcess::jobsWaitForMemoryWithinTheBudget()
{
    // Eight jobs of 400 bytes on four threads under a budget of 1000: never more than two at once.
    FileBatch::setMemoryBudget(1000);
    // Reading the peak also clears it, so the value read after the run belongs to this run alone.
    FileBatch::takePeakHeld();
    QList<FileBatch::Job> jobs;
    for (int i = 0; i < 8; ++i)
        jobs << FileBatch::Job{{QString::number(i), QString::number(i)}, QString(), false};
    std::mutex mutex;
    int running = 0, most = 0;
    const Printed printed;
    const FileBatch::Totals totals = FileBatch::run(jobs,
                                                    4,
                                                    QStringLiteral("testing"),
                                                    [&](const FileBatch::Job &) {
                                                        // Waits until 400 bytes are free in the budget and
                                                        // keeps them until the lambda returns. Two holds
                                                        // make 800; a third would make 1200, over 1000.
                                                        const FileBatch::MemoryHold hold(400);
                                                        FileBatch::Outcome outcome;
                                                        outcome.ok = hold.held();
                                                        {
                                                            const std::lock_guard lock(mutex);
                                                            most = std::max(most, ++running);
                                                        }
                                                        // Long enough for two jobs to overlap; without that,
                                                        // most could stay at 1.
                                                        QThread::msleep(20);
                                                        {
                                                            // The count goes down while the hold is still in
                                                            // place. If the memory were given back first, a
                                                            // waiting job could start and count itself too
                                                            // early, and most could reach 3.
                                                            const std::lock_guard lock(mutex);
                                                            --running;
                                                        }
                                                        return outcome;
                                                    });
    QCOMPARE(totals.failed, 0);
    QCOMPARE(most, 2);
    QCOMPARE(FileBatch::takePeakHeld(), qint64(800));

    // More than the whole budget is refused at once, without waiting for the others.
    const FileBatch::MemoryHold held(600);
    QVERIFY(held.held());
    // One byte over the budget. It could never fit, and as this same thread holds 600, waiting
    // here would never end.
    const FileBatch::MemoryHold tooMuch(1001);
    QVERIFY(tooMuch.tooLarge());
    QVERIFY(!tooMuch.held());
    // 0 brings back the default budget, which is at least 1 GiB.
    FileBatch::setMemoryBudget(0);
    QVERIFY(FileBatch::memoryBudget() >= qint64(1) << 30);
}

void tst_CliInProcess::remapKeepsTheRunWithinTheBudget()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("PAL1.DAT"), paletteOf([](int i) {
                           return std::array<int, 3>{i, i, i};
                       })));
    // Four pictures of 200 x 200 (about 360 kB each decoded, with the indices) and one of 1000 x 1000.
    QImage small(200, 200, QImage::Format_RGB32);
    small.fill(qRgb(90, 90, 90));
    for (int i = 0; i < 4; ++i)
        QVERIFY(small.save(dir.filePath(QStringLiteral("small-%1.png").arg(i))));
    QImage large(1000, 1000, QImage::Format_RGB32);
    large.fill(qRgb(10, 10, 10));
    QVERIFY(large.save(dir.filePath("large.png")));

    // Each small picture needs about 9 * 40,000 = 360,000 bytes. Two fit into 1,048,576 and three,
    // 1,080,000, don't, so the four threads have to take turns. The large one needs about
    // 9,000,000 and can't fit at all.
    FileBatch::setMemoryBudget(1024 * 1024);
    FileBatch::takePeakHeld();
    const Printed printed;
    QStringList args{"remap", "--palette", dir.filePath("PAL1.DAT"), "-j", "4", "-d", dir.filePath("out")};
    for (int i = 0; i < 4; ++i)
        args << dir.filePath(QStringLiteral("small-%1.png").arg(i));
    args << dir.filePath("large.png");
    const int status = Commands::run(args);
    // Peak and budget are dealt with before the checks, because a failing check leaves the
    // function at once and would pass the small budget on to the next test.
    const qint64 peak = FileBatch::takePeakHeld();
    FileBatch::setMemoryBudget(0);

    QCOMPARE(status, 1);
    // Above 0 as well, since a run that held no memory would meet the upper limit without proving
    // anything.
    QVERIFY2(peak > 0 && peak <= 1024 * 1024, qPrintable(QString::number(peak)));
    // The refusal and the total; the four pictures that succeed add no error line.
    QCOMPARE(printed.err.size(), 2);
    QCOMPARE(
        printed.err.first(),
        dir.filePath("large.png")
            + ": not read: its 1000 x 1000 pixels need about 9 MB, more than the 1 MB a run may hold at once "
              "(a quarter of this machine's memory, at least 1024 MB)");
    QCOMPARE(printed.err.last(), QStringLiteral("4 files remapped, 1 failed"));
    for (int i = 0; i < 4; ++i)
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("out/small-%1.png").arg(i))));
    QVERIFY(!QFile::exists(dir.filePath("out/large.png")));
}

void tst_CliInProcess::extractRefusesAPictureOverTheBudget()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("PAL1.DAT"), paletteOf([](int i) {
                           return std::array<int, 3>{i, 0, 0};
                       })));
    QImage large(1000, 1000, QImage::Format_RGB32);
    large.fill(qRgb(10, 200, 10));
    QVERIFY(large.save(dir.filePath("large.png")));
    const QStringList args{"extract",
                           dir.filePath("large.png"),
                           "--palette",
                           dir.filePath("PAL1.DAT"),
                           "--entries",
                           "0..15",
                           "-o",
                           dir.filePath("NEW.DAT")};

    // extract counts about 12 bytes for each pixel where remap counts 9, so the same size of
    // picture comes to 12 MB here.
    FileBatch::setMemoryBudget(1024 * 1024);
    {
        const Printed printed;
        QCOMPARE(Commands::run(args), 1);
        QCOMPARE(printed.err,
                 (QStringList{
                     dir.filePath("large.png")
                         + ": not read: its 1000 x 1000 pixels need about 12 MB, more than the 1 MB a run "
                           "may hold at once (a quarter of this machine's memory, at least 1024 MB)",
                     "0 files extracted, 1 failed"}));
        QVERIFY(!QFile::exists(dir.filePath("NEW.DAT")));
    }
    FileBatch::setMemoryBudget(0);
    const Printed printed;
    // The same arguments succeed under the default budget, so nothing but the size stood in the
    // way before.
    QCOMPARE(Commands::run(args), 0);
    QVERIFY(QFile::exists(dir.filePath("NEW.DAT")));
}

// No window system is needed, as the pictures are plain QImages.
QTEST_GUILESS_MAIN(tst_CliInProcess)
#include "tst_CliInProcess.moc"
