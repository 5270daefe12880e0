// The command line's library run in the test's own process: the program's dispatch, FileBatch's
// expansion, ordering and clash checks, and an edit written through EditRun, with no process started.
#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "TestFiles.h"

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
        CommandLine::setSink([this](bool error, const QString &line) { (error ? err : out) << line; });
    }
    ~Printed() { CommandLine::setSink({}); }
};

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
};

void tst_CliInProcess::dispatch_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstErr");
    QTest::newRow("no command") << QStringList{"frob"} << 2 << "terravane-palette: no command 'frob'";
    QTest::newRow("version") << QStringList{"--version"} << 0 << QString();
    QTest::newRow("nothing") << QStringList{} << 2 << QString();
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
    QTest::newRow("sort") << QStringList{"sort", "IN", "--range", "16-31", "--by", "hue"} << "ro.DAT";
    QTest::newRow("gradient") << QStringList{"gradient", "IN", "0", "255"} << "ro.DAT";
    QTest::newRow("adjust") << QStringList{"adjust", "IN", "--hue", "40"} << "ro.DAT";
    QTest::newRow("replace") << QStringList{"replace", "IN", "--find", "0,0,0", "--with", "9,9,9"}
                             << "ro.DAT";
    QTest::newRow("tribes") << QStringList{"tribes", "IN", "--red", "200,0,0"} << "ro.DAT";
    QTest::newRow("extract") << QStringList{"extract", picture, "--palette", "IN", "--entries", "128..191"}
                             << "ro.DAT";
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
    const QByteArray old(1024, '\x11');
    QVERIFY(writeBytes(out, old));
    QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    args.replace(args.indexOf("IN"), in);
    args << "-o" << out;

    const Printed printed;
    QCOMPARE(Commands::run(args), 1);
    QVERIFY2(printed.err.contains(out + ": not written: the file is read-only."),
             qPrintable(printed.err.join('\n')));
    QVERIFY(printed.out.isEmpty());
    QCOMPARE(readBytes(out), old);
}

void tst_CliInProcess::expandTakesPalettesOfAFolder()
{
    const QTemporaryDir dir;
    for (const char *name : {"PAL1.DAT", "pal2.dat", "ramp.gpl", "readme.txt", "SCREEN.DAT"})
        QVERIFY(writeBytes(dir.filePath(name), QByteArray(1024, '\0')));
    const FileBatch::Inputs inputs = FileBatch::expand({dir.path(), dir.filePath("nothere.DAT")}, false);
    QStringList names;
    for (const FileBatch::Input &input : inputs.files)
        names << input.relative;
    names.sort();
    QCOMPARE(names, (QStringList{"PAL1.DAT", "pal2.dat", "ramp.gpl"}));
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
                                                        QThread::msleep(40UL * ulong(3 - i));
                                                        FileBatch::Outcome outcome;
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
    QCOMPARE(kept.size() + errors.size(), 2);
    QVERIFY(!errors.isEmpty());
    QVERIFY2(errors.first().contains("out.DAT"), qPrintable(errors.first()));
}

QTEST_GUILESS_MAIN(tst_CliInProcess)
#include "tst_CliInProcess.moc"
