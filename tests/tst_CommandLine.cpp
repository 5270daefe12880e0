// Runs the built terravane-palette on fixtures, as a user would, and compares its files with the
// ones the window's own commands write through the document.
#include "CliRun.h"
#include "DocumentFixture.h"
#include "TestFiles.h"
#include "document/PaletteDocument.h"
#include "editors/EntryCommands.h"
#include "editors/ReplaceAll.h"
#include "editors/TribeEditor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Run = CliRun;

// Runs the program whose path the build passes in as TPE_CLI, and returns its exit code with what
// it wrote to the two output streams. This form takes arguments as QString; the overload with byte
// arrays below is for names that are not valid UTF-8 and so cannot be relied on to pass through
// QString unchanged.
Run runProgram(const QStringList &args)
{
    return runCli(QStringLiteral(TPE_CLI), args);
}

// Runs the program with the given folder as its working folder, for arguments that are relative
// paths.
Run runProgramIn(const QString &folder, const QStringList &args)
{
    return runCli(QStringLiteral(TPE_CLI), args, folder);
}

Run runProgram(const QList<QByteArray> &args)
{
    return runCliBytes(TPE_CLI, args);
}

// Raw bytes in and out of a file named by its bytes, past QFile's UTF-8.
bool writeRaw(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // One write call has to take all the bytes; a shorter count is reported as failure, not
    // continued.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    // close comes first in the condition so that the descriptor is released even when the write
    // failed. Its own result counts too, since some write errors are reported no earlier than
    // there.
    return ::close(fd) == 0 && ok;
}

QByteArray readRaw(const QByteArray &name)
{
    // A file that cannot be opened gives a marker text, not an empty array, so that a comparison
    // with the expected bytes fails and prints what happened.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    QByteArray bytes;
    char buffer[4096];
    ssize_t n;
    // The loop ends at the end of the file, where read gives 0, and also on an error, where it
    // gives -1; in that case the bytes read so far are returned.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// A folder's names as the system holds them, sorted.
QList<QByteArray> rawNames(const QByteArray &folder)
{
    // A folder that cannot be opened gives an empty list, which then fails the comparison with the
    // expected names. The names are copied out at once because the entry readdir returns may be
    // overwritten by the next call.
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    // readdir promises no order, so without sorting the comparisons would depend on the file
    // system.
    std::sort(names.begin(), names.end());
    return names;
}

// The fixture palette: entry i holds red i, green 3i mod 256, blue 200 for even i and 100 for odd i,
// and 0xAB in the fourth byte, which every write makes 0.
QByteArray fixtureBytes()
{
    // Entry 100, for example, is 100, 300 mod 256 = 44, 200 and 0xAB. Since red equals the index,
    // no two entries have the same colour, and a search for one full colour can match one entry at
    // most.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.append(char(i));
        bytes.append(char((3 * i) % 256));
        bytes.append(char(i % 2 == 0 ? 200 : 100));
        bytes.append(char(0xAB));
    }
    return bytes;
}

// What a written file should look like where no colour changed. The loop touches bytes 3, 7, 11
// and so on to 1023 of its own copy, so the caller's bytes stay as they were.
QByteArray withZeroFourthBytes(QByteArray bytes)
{
    for (int i = 3; i < bytes.size(); i += 4)
        bytes[i] = 0;
    return bytes;
}

// Entry 220 starts at byte 880. The fourth byte is left alone, so an expected result has to go
// through withZeroFourthBytes as well. Nothing checks the index: it must lie within the array
// handed in.
void setEntry(QByteArray &bytes, int index, int red, int green, int blue)
{
    bytes[4 * index] = char(red);
    bytes[4 * index + 1] = char(green);
    bytes[4 * index + 2] = char(blue);
}

// The window: a document loaded as at start-up, the file opened through File, Open.
struct Window : DocumentFixture
{
    explicit Window(const QString &palette) { open(palette); }
    // Clears earlier messages so that those counted belong to this save, queues the path as the
    // answer to the file dialog, and then calls the handler behind Save As. One information
    // message and nothing else means success; a warning or a second message makes it false.
    bool saveAs(const QString &path)
    {
        dialogs.messages.clear();
        dialogs.fileAnswers << path;
        doc.Saveas_Click();
        return dialogs.messages.size() == 1 && dialogs.messages[0].icon == Dialogs::Icon::Information;
    }
};

// The count is not checked: callers read elements 0 to 2, so a table text must hold two commas.
// "?,?,200" gives "?", "?" and "200".
QStringList split3(const QString &text)
{
    return text.split(u',');
}

} // namespace

// Each test starts in a fresh temporary folder with one palette in it and runs the program as a
// separate process. What is checked is what a user can see: the exit code, the two output streams
// and the bytes on disk. The tests named AsWindow also do the same work through the document
// classes and demand identical files, plus one result worked out by hand, because two equal files
// could share the same mistake.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void usage_data();
    void usage();

    void show();
    void showJson();
    void showNamesWhatItRead_data();
    void showNamesWhatItRead();

    void replaceAsWindow_data();
    void replaceAsWindow();
    void replaceInPlaceOverFolder();
    void replaceLeavesUnmatchedFileAlone();

    void tribesAsWindow_data();
    void tribesAsWindow();

    void entriesAsWindow_data();
    void entriesAsWindow();

    void convertFolder();
    void convertRoundTrip_data();
    void convertRoundTrip();
    void convertToGimp();
    void convertRefusesClashes();
    void editKeepsOtherFormats();
    void inPlaceRefusesChangingWhatAFileIs();

    void diff();
    void diffJson();
    void diffShortPalette();
    void diffTrouble();

    void check();
    void checkTribes();

    // Attacks on the files a run is given.
    void outputThatIsTheInputIsInPlace_data();
    void outputThatIsTheInputIsInPlace();
    void folderGivesOnlyPalettes();
    void dryRunWritesNothing_data();
    void dryRunWritesNothing();
    void signalStopsBetweenFiles_data();
    void signalStopsBetweenFiles();
    void secondWriterWaitsThenSaysSo_data();
    void secondWriterWaitsThenSaysSo();
    void concurrentWritersOfALinkedFile();
    void twoWritersKeepBothChanges_data();
    void twoWritersKeepBothChanges();
    void pathsThroughALinkAndDotDot_data();
    void pathsThroughALinkAndDotDot();
    void entryTextsAreOneGrammar_data();
    void entryTextsAreOneGrammar();
    void longOutputNames_data();
    void longOutputNames();

    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();

private:
    // Just joins the name to the folder; the file need not exist, so it serves for outputs as
    // well.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Owns the folder of the current test. Replacing or destroying it deletes the folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and before each row of its table, so no row sees
// files left by another. A _data function runs before it, which is why the tables hold plain names
// or placeholders such as %1 where a full path is wanted: the folder is not there yet.
void tst_CommandLine::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("PAL1.DAT")), fixtureBytes()));
}

// Exit code 2 stands for a command line that cannot be run as given. The few rows with code 0 are
// spellings that look odd but must be accepted. The last column holds a part of the message, not
// the whole of it.
void tst_CommandLine::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stderrHas");

    // clang-format off
    QTest::newRow("no command") << QStringList{} << 2 << QString();
    QTest::newRow("unknown command") << QStringList{"paint"} << 2 << "no command 'paint'";
    QTest::newRow("unknown option") << QStringList{"show", "--colour", "PAL1.DAT"} << 2 << "Unknown option 'colour'";
    QTest::newRow("show two files") << QStringList{"show", "PAL1.DAT", "PAL1.DAT"} << 2 << "one palette file";
    QTest::newRow("convert without target") << QStringList{"convert", "PAL1.DAT"} << 2 << "-o OUT or --to FORMAT";
    QTest::newRow("convert unknown format") << QStringList{"convert", "PAL1.DAT", "--to", "xyz"} << 2 << "no format 'xyz'";
    QTest::newRow("convert -o and -d") << QStringList{"convert", "PAL1.DAT", "-o", "a.dat", "-d", "out"} << 2 << "-d goes with --to";
    QTest::newRow("replace two values") << QStringList{"replace", "PAL1.DAT", "--find", "1,2", "--with", "1,2,3", "-i"} << 2 << "--find takes three values";
    QTest::newRow("replace word for value") << QStringList{"replace", "PAL1.DAT", "--find", "red,0,0", "--with", "1,2,3", "-i"} << 2 << "--find takes three values";
    QTest::newRow("replace without target") << QStringList{"replace", "PAL1.DAT", "--find", "1,2,3", "--with", "1,2,3"} << 2 << "-o OUT or --in-place";
    // Giving both targets is refused with the same words as giving neither: a run needs exactly
    // one.
    QTest::newRow("replace -o and -i") << QStringList{"replace", "PAL1.DAT", "--find", "1,2,3", "--with", "1,2,3", "-i", "-o", "x.DAT"} << 2 << "-o OUT or --in-place";
    QTest::newRow("replace bad row") << QStringList{"replace", "PAL1.DAT", "--find", "1,2,3", "--with", "1,2,3", "-i", "--from", "x"} << 2 << "--from takes a palette index";
    QTest::newRow("tribes without colour") << QStringList{"tribes", "PAL1.DAT", "-i"} << 2 << "at least one tribe";
    // The value starts with a dash but still belongs to --red. It must be refused as a bad colour
    // and not taken for an unknown option.
    QTest::newRow("tribes negative") << QStringList{"tribes", "PAL1.DAT", "-i", "--red", "-1,0,0"} << 2 << "--red takes red, green and blue";
    QTest::newRow("gradient without TO") << QStringList{"gradient", "PAL1.DAT", "16", "-i"} << 2 << "then FROM and TO";
    QTest::newRow("gradient backwards") << QStringList{"gradient", "PAL1.DAT", "31", "16", "-i"} << 2 << "FROM below TO";
    QTest::newRow("gradient past 255") << QStringList{"gradient", "PAL1.DAT", "16", "256", "-i"} << 2 << "0 to 255";
    QTest::newRow("gradient unknown space") << QStringList{"gradient", "PAL1.DAT", "0", "9", "--space", "lab", "-i"} << 2 << "--space takes";
    // An adjustment of 0 changes nothing and counts as not given.
    QTest::newRow("adjust nothing") << QStringList{"adjust", "PAL1.DAT", "--hue", "0", "-i"} << 2 << "at least one of";
    // 240 is one past the scale's end: the saturations printed by show go up to 239, and -239 is
    // accepted in entriesAsWindow.
    QTest::newRow("adjust too far") << QStringList{"adjust", "PAL1.DAT", "--saturation", "240", "-i"} << 2 << "--saturation takes";
    QTest::newRow("adjust bad range") << QStringList{"adjust", "PAL1.DAT", "--hue", "5", "--range", "9..3", "-i"} << 2 << "--range takes";
    QTest::newRow("sort without key") << QStringList{"sort", "PAL1.DAT", "-i"} << 2 << "give --by";
    QTest::newRow("sort unknown key") << QStringList{"sort", "PAL1.DAT", "--by", "red", "-i"} << 2 << "--by takes";
    QTest::newRow("jobs zero") << QStringList{"check", "-j", "0", "PAL1.DAT"} << 2 << "-j takes";
    // A count written directly after the letter is accepted.
    QTest::newRow("jobs glued to -j") << QStringList{"check", "-j4", "PAL1.DAT"} << 0 << "1 file checked";
    // The leading zero is read as plain decimal, and -n keeps the run from writing, so the check
    // that the palette is unchanged holds for this row too.
    QTest::newRow("jobs glued, leading zero") << QStringList{"convert", "-j04", "PAL1.DAT", "--to", "dat", "-n"} << 0 << "1 file converted";
    QTest::newRow("jobs glued, zero") << QStringList{"check", "-j0", "PAL1.DAT"} << 2 << "-j takes";
    QTest::newRow("jobs glued, not a number") << QStringList{"check", "-j4x", "PAL1.DAT"} << 2 << "-j takes";
    QTest::newRow("jobs past the limit") << QStringList{"check", "--jobs", "1025", "PAL1.DAT"} << 2 << "-j takes";
    // 3..3 names a single entry, yet FROM must be a plain index: a range is refused here even when
    // it covers one entry.
    QTest::newRow("gradient range as FROM") << QStringList{"gradient", "PAL1.DAT", "3..3", "9", "-i"} << 2 << "FROM and TO are palette indexes";
    // 0009 is read as 9, which makes FROM equal to TO; equal ends are refused just as backwards
    // ones are.
    QTest::newRow("gradient FROM is TO") << QStringList{"gradient", "PAL1.DAT", "0009", "9", "-i"} << 2 << "FROM below TO";
    QTest::newRow("adjust amount not a number") << QStringList{"adjust", "PAL1.DAT", "--hue", "4.5", "-i"} << 2 << "--hue takes a whole number";
    QTest::newRow("tribes colour with a fraction") << QStringList{"tribes", "PAL1.DAT", "-i", "--red", "1.5,0,0"} << 2 << "--red takes red, green and blue";
    QTest::newRow("diff one file") << QStringList{"diff", "PAL1.DAT"} << 2 << "give two palettes";
    // clang-format on
}

void tst_CommandLine::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, stderrHas);
    const QByteArray before = readBytes(path(QStringLiteral("PAL1.DAT")));
    // Only an argument that is exactly this name gets the folder put in front of it; option values
    // and output names stay as the table has them.
    for (QString &a : args)
        if (a == QLatin1String("PAL1.DAT"))
            a = path(a);
    const Run run = runProgram(args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
    // A refused run must leave the file alone, even in the rows that pass -i.
    QCOMPARE(readBytes(path(QStringLiteral("PAL1.DAT"))), before);
}

void tst_CommandLine::show()
{
    // Colours whose hue, saturation and luminance are known: pure red, the tribe dialog's example
    // colour and white.
    QByteArray bytes = fixtureBytes();
    // Entry 0 and entry 2 carry a description in the table and entry 1 has none, which matters for
    // how the fields are picked out below.
    setEntry(bytes, 0, 255, 0, 0);
    setEntry(bytes, 1, 51, 63, 203);
    setEntry(bytes, 2, 255, 255, 255);
    QVERIFY(writeBytes(path(QStringLiteral("show.dat")), bytes));

    const Run run = runProgram({QStringLiteral("show"), path(QStringLiteral("show.dat"))});
    QCOMPARE(run.code, 0);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 257); // the header and 256 entries
    QVERIFY(lines[0].contains(QLatin1String("Index")) && lines[0].contains(QLatin1String("Lum.")));
    auto fields = [&](int index) { return lines[index + 1].split(u' ', Qt::SkipEmptyParts); };
    QCOMPARE(fields(0).first(), QStringLiteral("0"));
    QVERIFY(lines[1].contains(QLatin1String("Black: background and outlines")));
    // The last six fields are red, green, blue, hue, saturation and luminance. Pure red has
    // luminance 255 / 510 * 239 = 119.5, shown as 119.
    QCOMPARE(fields(0).mid(fields(0).size() - 6), (QStringList{"255", "0", "0", "0", "239", "119"}));
    // By hand: the largest and smallest components are 203 and 51, so luminance is 254 / 510 * 239
    // = 119.03, saturation 152 / 254 * 239 = 143.02 and hue (4 - 12 / 152) * 239 / 6 = 156.19,
    // each cut to a whole number.
    QCOMPARE(fields(1).mid(1), (QStringList{"51", "63", "203", "156", "143", "119"}));
    QCOMPARE(fields(2).mid(fields(2).size() - 2), (QStringList{"0", "239"}));
    // Entry 7 was not changed. The rest of its own line is added to the expected list, so in
    // effect only the three colour fields are compared.
    QCOMPARE(fields(7).mid(1), (QStringList{"7", "21", "100"}) + fields(7).mid(4));
}

void tst_CommandLine::showJson()
{
    QByteArray bytes = fixtureBytes();
    setEntry(bytes, 9, 255, 0, 0);
    QVERIFY(writeBytes(path(QStringLiteral("show.dat")), bytes));
    const Run run = runProgram(
        {QStringLiteral("show"), QStringLiteral("--json"), path(QStringLiteral("show.dat"))});
    QCOMPARE(run.code, 0);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries.size(), 256);
    const QJsonObject red = entries[9].toObject();
    // The index is also stored in the object, so a reader of the JSON need not count positions;
    // the two have to agree.
    QCOMPARE(red.value(QStringLiteral("index")).toInt(), 9);
    QCOMPARE(red.value(QStringLiteral("red")).toInt(), 255);
    QCOMPARE(red.value(QStringLiteral("green")).toInt(), 0);
    QCOMPARE(red.value(QStringLiteral("hue")).toInt(), 0);
    QCOMPARE(red.value(QStringLiteral("saturation")).toInt(), 239);
    QCOMPARE(red.value(QStringLiteral("luminance")).toInt(), 119);
    QCOMPARE(entries[0].toObject().value(QStringLiteral("description")).toString(),
             QStringLiteral("Black: background and outlines"));
    QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("dat"));
}

void tst_CommandLine::showNamesWhatItRead_data()
{
    // Each row names one test file, the format name expected for it, and one entry with its
    // expected description. Several rows use the same file because a row looks at a single entry.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("description");
    const QString black = QStringLiteral("Black: background and outlines");
    // Pictures are read by one reader; the format says which picture it was.
    QTest::newRow("BMP") << "indexed-4.bmp"
                         << "bmp" << 0 << black;
    QTest::newRow("GIF") << "global-4.gif"
                         << "gif" << 0 << black;
    QTest::newRow("PNG") << "indexed-16.png"
                         << "png" << 0 << black;
    // A GIMP palette's own names: "First" for entry 0, "White snow" for 2; entry 1 has none.
    QTest::newRow("GIMP, named") << "gimp-no-columns.gpl"
                                 << "gpl" << 0 << "First";
    QTest::newRow("GIMP, named 2") << "gimp-no-columns.gpl"
                                   << "gpl" << 2 << "White snow";
    // A palette that brings names of its own keeps to them: an entry it leaves unnamed does not
    // get the game's description instead.
    QTest::newRow("GIMP, unnamed") << "gimp-no-columns.gpl"
                                   << "gpl" << 1 << "";
}

void tst_CommandLine::showNamesWhatItRead()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(int, index);
    QFETCH(QString, description);
    const Run run = runProgram(
        {QStringLiteral("show"), QStringLiteral("--json"), QStringLiteral(TPE_TEST_DATA "/") + file});
    QCOMPARE(run.code, 0);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("format")).toString(), format);
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries[index].toObject().value(QStringLiteral("description")).toString(), description);
    // The text table gives the same description.
    const Run text = runProgram({QStringLiteral("show"), QStringLiteral(TPE_TEST_DATA "/") + file});
    QVERIFY(text.out.split(u'\n').at(index + 1).contains(description));
}

void tst_CommandLine::replaceAsWindow_data()
{
    QTest::addColumn<bool>("hsl");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("count");
    // One entry to check by hand after the run (-1: none), and its colour then.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("colour");

    // The fixture's entry i is (i, 3i mod 256, 200 or 100 for even or odd i).
    // clang-format off
    QTest::newRow("one red") << false << "5,?,?" << "255,0,0" << "0" << "255" << 1 << 5 << "255,0,0";
    // In the new colour a ? keeps the component as it is: entry 4 goes from 4,12,200 to 4,12,0.
    // Half of the 256 entries are even, hence 128.
    QTest::newRow("even blues") << false << "?,?,200" << "?,?,0" << "0" << "255" << 128 << 4 << "4,12,0";
    // The even entries from 0 to 9 are 0, 2, 4, 6 and 8, so five are replaced.
    QTest::newRow("even blues in 0..9") << false << "?,?,200" << "1,2,3" << "0" << "9" << 5 << 8 << "1,2,3";
    QTest::newRow("range 10..10") << false << "?,?,?" << "9,9,9" << "10" << "10" << 1 << 10 << "9,9,9";
    // Each match counts as replaced even though no colour changes.
    QTest::newRow("all wildcards") << false << "?,?,?" << "?,?,?" << "0" << "255" << 256 << 77 << "77,231,100";
    // The search compares texts, not numbers: 07 finds nothing although entry 7 has red 7, so the
    // count is 0 and the entry stays.
    QTest::newRow("text 07 is not 7") << false << "07,?,?" << "1,1,1" << "0" << "255" << 0 << 7 << "7,21,100";
    // Halves round to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
    QTest::newRow("half to even") << false << "12,?,?" << "12.5,13.5,?" << "0" << "255" << 1 << 12 << "12,14,200";
    // 300 is held to 255, while green 9 and blue 100 are kept by the wildcards.
    QTest::newRow("held to 255") << false << "3,?,?" << "300,?,?" << "0" << "255" << 1 << 3 << "255,9,100";
    // A last row below the first one does not swap the two: the range comes down to entry 200
    // alone.
    QTest::newRow("reversed range") << false << "?,?,?" << "0,0,0" << "200" << "100" << 1 << 200 << "0,0,0";
    // Luminance 120 of 239 is a little above one half, so at full saturation green and blue come
    // to 2 * 120 / 239 - 1 = 0.004, which is 1 of 255, and not 0.
    QTest::newRow("hsl to red") << true << "?,?,?" << "0,239,120" << "20" << "20" << 1 << 20 << "255,1,1";
    QTest::newRow("3.5 to 3.4") << false << "?,?,?" << "0,0,0" << "3.5" << "3.4" << 0 << 3 << "3,9,100";
    // clang-format on
}

void tst_CommandLine::replaceAsWindow()
{
    QFETCH(bool, hsl);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, count);
    QFETCH(int, entry);
    QFETCH(QString, colour);

    // Both sides start from the same untouched input, since each writes its result to a file of
    // its own.
    const QString input = path(QStringLiteral("PAL1.DAT"));
    // The window: Replace All with the boxes typed in, then Save As.
    Window window(input);
    ReplaceBoxes::State boxes;
    boxes.rgbMode = !hsl;
    // The find and with arrays hold the boxes of both modes, so the three texts must go in from
    // the first box of the mode in use; in the other mode's boxes they would not count.
    const int first = hsl ? ReplaceBoxes::Hue : ReplaceBoxes::Red;
    for (int i = 0; i < 3; ++i) {
        boxes.find[first + i] = split3(find)[i];
        boxes.with[first + i] = split3(with)[i];
    }
    // The row boxes are checked one after the other, as when the user types From and then To. From
    // is checked against the initial last row, and To against the From that came out of that. The
    // reversed range row depends on this order.
    const ReplaceBoxes::RowRange fromLeft = ReplaceBoxes::validRows(ReplaceBoxes::RowBox::From,
                                                                    from,
                                                                    boxes.toRow);
    const ReplaceBoxes::RowRange toLeft = ReplaceBoxes::validRows(ReplaceBoxes::RowBox::To, fromLeft.from, to);
    boxes.fromRow = toLeft.from;
    boxes.toRow = toLeft.to;
    QCOMPARE(ReplaceAll::run(window.doc, window.dialogs, boxes), count);
    const QString windowFile = path(QStringLiteral("window.DAT"));
    QVERIFY(window.saveAs(windowFile));

    // The program gets the texts exactly as the table has them, without the checks made above, so
    // it has to come to the same range by itself.
    QStringList args{"replace",
                     input,
                     "--find",
                     find,
                     "--with",
                     with,
                     "--from",
                     from,
                     "--to",
                     to,
                     "-o",
                     path(QStringLiteral("cli.DAT"))};
    if (hsl)
        args << QStringLiteral("--hsl");
    const Run run = runProgram(args);
    QCOMPARE(run.code, 0);
    // Compared as a whole, so nothing else may appear on standard output. The word is "colours"
    // for a count of 1 too.
    QCOMPARE(run.out, input + QStringLiteral(": %1 colours replaced\n").arg(count));
    const QByteArray written = readBytes(path(QStringLiteral("cli.DAT")));
    QCOMPARE(written, readBytes(windowFile));

    const QStringList rgb = split3(colour);
    // Four zero bytes with the hand-worked colour put in as entry 0, which gives the fourth byte
    // of 0 a written file has.
    QByteArray expected(4, '\0');
    setEntry(expected, 0, rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
    QCOMPARE(written.mid(4 * entry, 4), expected);
}

void tst_CommandLine::replaceInPlaceOverFolder()
{
    // A folder of three palettes, one of them broken: the others are changed in place, the broken
    // one is named and left as it was, and the run fails.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("set")));
    // One byte short of the 1024 a game palette has.
    const QByteArray broken = fixtureBytes().left(1023);
    QVERIFY(writeBytes(path(QStringLiteral("set/PAL1.DAT")), fixtureBytes()));
    QVERIFY(writeBytes(path(QStringLiteral("set/PAL2.DAT")), broken));
    QVERIFY(writeBytes(path(QStringLiteral("set/PAL3.DAT")), fixtureBytes()));
    QVERIFY(writeBytes(path(QStringLiteral("set/notes.txt")), "not a palette"));

    const Run run = runProgram(
        {"replace", path(QStringLiteral("set")), "--find", "6,?,?", "--with", "1,2,3", "--in-place", "-j", "2"});
    // One broken file is enough for exit code 1, but it must not keep the files after it from
    // being changed.
    QCOMPARE(run.code, 1);
    QByteArray expected = withZeroFourthBytes(fixtureBytes());
    setEntry(expected, 6, 1, 2, 3);
    QCOMPARE(readBytes(path(QStringLiteral("set/PAL1.DAT"))), expected);
    QCOMPARE(readBytes(path(QStringLiteral("set/PAL3.DAT"))), expected);
    QCOMPARE(readBytes(path(QStringLiteral("set/PAL2.DAT"))), broken);
    QVERIFY2(run.err.contains(QLatin1String("PAL2.DAT: the file is 1023 bytes long")), qPrintable(run.err));
    // Two workers may finish in either order, so the lines are counted instead of compared in
    // sequence.
    QCOMPARE(run.out.count(QStringLiteral("1 colours replaced")), 2);
    QVERIFY(!run.out.contains(QLatin1String("PAL2")));
    // The four files put there and nothing more. Hidden files are listed too because a save's
    // temporary name begins with a dot.
    QCOMPARE(QDir(path(QStringLiteral("set"))).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

void tst_CommandLine::replaceLeavesUnmatchedFileAlone()
{
    const QString input = path(QStringLiteral("PAL1.DAT"));
    // Entry 1 is 1,3,100, so no entry is 1,1,1 and nothing matches. With no match the file is not
    // written at all, which the 0xAB bytes prove.
    const Run run = runProgram({"replace", input, "--find", "1,1,1", "--with", "2,2,2", "-i"});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, input + QStringLiteral(": 0 colours replaced\n"));
    // Not even the fourth bytes are rewritten.
    QCOMPARE(readBytes(input), fixtureBytes());
}

void tst_CommandLine::tribesAsWindow_data()
{
    // The tribes stand here in the dialog's order: blue, red, yellow, green. The palette has them
    // as blue, green, yellow, red, so the numbers in checkedTribe need the firstIndex table to
    // find their entries.
    QTest::addColumn<QStringList>("colours"); // blue, red, yellow, green; empty for a tribe not given
    QTest::addColumn<int>("checkedTribe");
    // A ramp need not contain the typed colour itself: 255,0,0 shows up as 255,1,1 in the sixth
    // place, and 51,63,203 as 52,64,204. Expected values must be the computed shades.
    QTest::addColumn<QStringList>("ramp"); // that tribe's eight shades after OK, by hand or from the examples

    // clang-format off
    QTest::newRow("red is pure red") << QStringList{"", "255,0,0", "", ""} << 1
        << QStringList{"42,0,0", "85,0,0", "128,0,0", "170,0,0", "213,0,0", "255,1,1", "255,43,43", "255,107,107"};
    QTest::newRow("blue of the example") << QStringList{"51,63,203", "", "", ""} << 0
        << QStringList{"8,10,34", "17,21,68", "25,32,102", "34,42,136", "42,53,170", "52,64,204", "86,96,212", "137,144,225"};
    QTest::newRow("all four, green white") << QStringList{"1,2,3", "200,10,10", "0,0,0", "255,255,255"} << 3
        << QStringList{"106,106,106", "128,128,128", "149,149,149", "170,170,170", "192,192,192", "213,213,213", "234,234,234", "255,255,255"};
    // Black has nothing to scale, so even the lighter shades at the top of the ramp stay black.
    QTest::newRow("yellow black") << QStringList{"", "", "0,0,0", ""} << 2
        << QStringList{"0,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,0"};
    // clang-format on
}

void tst_CommandLine::tribesAsWindow()
{
    QFETCH(QStringList, colours);
    QFETCH(int, checkedTribe);
    QFETCH(QStringList, ramp);
    static const char *const names[] = {"blue", "red", "yellow", "green"};

    const QString input = path(QStringLiteral("PAL1.DAT"));
    // The window: Edit Tribes, each tribe chosen with the tribe button and its colour typed into the
    // number boxes, then OK and Save As.
    Window window(input);
    {
        // The dialog lives in a block of its own, so it is gone before the document is saved, as a
        // closed dialog would be.
        TribeEditor dialog(window.doc, window.dialogs, TribeEditor::samplePicture());
        dialog.Form_Load();
        for (int t = 0; t < 4; ++t) {
            // A tribe left empty is not touched in the dialog, and its option is left out of the
            // program's arguments below, so both sides leave its eight entries alone.
            if (colours[t].isEmpty())
                continue;
            // The button moves on to another tribe with each click, so the loop clicks until the
            // wanted one is selected. It would run forever if a tribe could not be reached this
            // way.
            while (dialog.SelectedTribe() != t)
                dialog.cmdColour_Click();
            const QStringList rgb = split3(colours[t]);
            // The three boxes change one after the other, so the dialog passes through mixed
            // colours on the way; only what holds after the third counts.
            dialog.txtChange(TribeEditor::Box::Red, rgb[0]);
            dialog.txtChange(TribeEditor::Box::Green, rgb[1]);
            dialog.txtChange(TribeEditor::Box::Blue, rgb[2]);
        }
        dialog.OKButton_Click();
    }
    const QString windowFile = path(QStringLiteral("window.DAT"));
    QVERIFY(window.saveAs(windowFile));

    QStringList args{"tribes", input, "-o", path(QStringLiteral("cli.DAT"))};
    for (int t = 0; t < 4; ++t)
        if (!colours[t].isEmpty())
            args << QStringLiteral("--") + QLatin1String(names[t]) << colours[t];
    const Run run = runProgram(args);
    QCOMPARE(run.code, 0);
    const QByteArray written = readBytes(path(QStringLiteral("cli.DAT")));
    // This comparison covers all 256 entries, including tribes that were given but are not the one
    // checked by hand.
    QCOMPARE(written, readBytes(windowFile));

    // Blue 216, Red 240, Yellow 232, Green 224.
    static const int firstIndex[] = {216, 240, 232, 224};
    QByteArray expected = withZeroFourthBytes(fixtureBytes());
    for (int k = 0; k < 8; ++k) {
        const QStringList rgb = split3(ramp[k]);
        // For red, tribe 1, the third shade belongs at 240 + 2 = 242 and must be 128,0,0.
        setEntry(expected, firstIndex[checkedTribe] + k, rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
    }
    // The tribe checked by hand and every entry outside the tribes are as expected.
    for (int i = 0; i < 256; ++i)
        if (i < 216 || i > 247 || (i >= firstIndex[checkedTribe] && i < firstIndex[checkedTribe] + 8))
            QCOMPARE(written.mid(4 * i, 4), expected.mid(4 * i, 4));
}

void tst_CommandLine::entriesAsWindow_data()
{
    QTest::addColumn<QStringList>("args"); // after the command's name and the file
    QTest::addColumn<int>("index");        // an entry worked out by hand
    QTest::addColumn<QString>("colour");

    // Entries 16 (16, 48, 200) to 31 (31, 93, 100) in RGB: entry 21 is a third of the way,
    // (21, 63, 166.7 -> 167).
    QTest::newRow("gradient rgb") << QStringList{"gradient", "16", "31", "--space", "rgb"} << 21
                                  << "21,63,167";
    // The row looks at the far end: the last entry of a gradient must keep its colour exactly,
    // whatever the space does with rounding.
    QTest::newRow("gradient hsl") << QStringList{"gradient", "16", "31", "--space", "hsl"} << 31
                                  << "31,93,100";
    // Without --space the program mixes in OKLab, the same fallback the window side uses below.
    // This row looks at the near end, which must stay as it was.
    QTest::newRow("gradient oklab") << QStringList{"gradient", "16", "31"} << 16 << "16,48,200";
    // Luminance of entries 0..3: 93, 47, 94, 48, so 1, 3, 0, 2.
    QTest::newRow("sort by lum") << QStringList{"sort", "--range", "0..3", "--by", "lum"} << 1 << "3,9,100";
    // Hue of entry 0 (0, 0, 200) is 159, of entry 1 (1, 3, 100) (4 - 2/99) * 239 / 6 -> 158.
    QTest::newRow("sort by hue") << QStringList{"sort", "--by", "hue", "--range", "0..1"} << 0 << "1,3,100";
    // OKLab L of entries 0..3: (0, 0, 200) 0.376, (1, 3, 100) 0.232, (2, 6, 200) 0.380, (3, 9, 100)
    // 0.240; highest first 2, 0, 3, 1.
    QTest::newRow("sort by OKLab lightness, highest first")
        << QStringList{"sort", "--range", "0..3", "--by", "oklab-lightness", "--descending"} << 1
        << "0,0,200";
    // Saturation -239 makes entry 4 (4, 12, 200) the grey of its luminance 95: 95 / 239 * 255 is
    // 101.4, but 101 reads back as 94 (101 * 239 / 255 = 94.7); 102 reads 95.6, so 95.
    QTest::newRow("adjust") << QStringList{"adjust", "--range", "4..4", "--saturation", "-239"} << 4
                            << "102,102,102";
}

// The table's arguments are used twice: picked apart here to call the document's own command, and
// handed almost unchanged to the program.
void tst_CommandLine::entriesAsWindow()
{
    QFETCH(QStringList, args);
    QFETCH(int, index);
    QFETCH(QString, colour);
    const QString input = path(QStringLiteral("PAL1.DAT"));

    // The window: the same command through the document, then Save As.
    Window window(input);
    const QString command = args.front();
    // Gives the text that follows an option, or the fallback when the option is absent. The option
    // must not be the last argument, because the element after it is read without a check.
    auto value = [&](const QString &name, const QString &fallback) {
        const qsizetype at = args.indexOf(name);
        return at < 0 ? fallback : args.at(at + 1);
    };
    const QStringList range = value(QStringLiteral("--range"), QStringLiteral("0..255"))
                                  .split(QStringLiteral(".."));
    QList<int> entries;
    // Both ends belong to the range, so 0..3 gives four entries and 4..4 gives one.
    for (int i = range[0].toInt(); i <= range[1].toInt(); ++i)
        entries << i;
    if (command == QLatin1String("gradient")) {
        // gradient has no --range: its two ends stand right after the command's name, so the
        // default list of 256 entries is thrown away and built anew.
        entries.clear();
        for (int i = args[1].toInt(); i <= args[2].toInt(); ++i)
            entries << i;
        // The result of the name lookup is used without a check, so a row must name a space the
        // program knows; the same goes for the sort key below.
        EntryCommands::gradient(window.doc, entries, *EntryCommands::spaceNamed(value("--space", "oklab")));
    } else if (command == QLatin1String("sort")) {
        EntryCommands::sort(window.doc,
                            entries,
                            *EntryCommands::sortKeyNamed(value("--by", "")),
                            args.contains(QStringLiteral("--descending"))
                                ? EntryCommands::SortOrder::Descending
                                : EntryCommands::SortOrder::Ascending);
    } else {
        // Saturation is the one amount carried over. A row that adjusts hue or luminance needs it
        // added here, or the two files will differ.
        EntryCommands::Adjustment adjustment;
        adjustment.saturation = value("--saturation", "0").toInt();
        EntryCommands::adjust(window.doc, entries, adjustment);
    }
    const QString windowFile = path(QStringLiteral("window.DAT"));
    QVERIFY(window.saveAs(windowFile));

    const QString output = path(QStringLiteral("cli.DAT"));
    QStringList cli = args;
    // The table leaves out the file, which goes in directly after the command's name; the output
    // option follows at the end.
    cli.insert(1, input);
    cli << QStringLiteral("-o") << output;
    const Run run = runProgram(cli);
    QCOMPARE(run.code, 0);
    const QByteArray written = readBytes(output);
    QCOMPARE(written, readBytes(windowFile));
    // Rules out that both sides did nothing: two unchanged files would also be equal.
    QVERIFY(written != withZeroFourthBytes(fixtureBytes()));
    const QStringList rgb = colour.split(u',');
    // char may be signed, and 200 would then read as -56, so each byte goes through quint8 first.
    QCOMPARE(int(quint8(written[4 * index])), rgb[0].toInt());
    QCOMPARE(int(quint8(written[4 * index + 1])), rgb[1].toInt());
    QCOMPARE(int(quint8(written[4 * index + 2])), rgb[2].toInt());
}

void tst_CommandLine::convertFolder()
{
    // A folder with a subfolder, converted to the game's format into another folder and back
    // beside: the colours survive and every fourth byte is 0.
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("in/sub")));
    QByteArray second = fixtureBytes();
    // One colour sets the second file apart from the first, so outputs that changed places would
    // be noticed.
    setEntry(second, 100, 1, 2, 3);
    QVERIFY(writeBytes(path(QStringLiteral("in/PAL1.DAT")), fixtureBytes()));
    QVERIFY(writeBytes(path(QStringLiteral("in/sub/pal2.dat")), second));

    Run run = runProgram(
        {"convert", path(QStringLiteral("in")), "--to", "dat", "-d", path(QStringLiteral("out"))});
    QCOMPARE(run.code, 0);
    // Without -r the subfolder is left out.
    QVERIFY(QFile::exists(path(QStringLiteral("out/PAL1.DAT"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("out/sub"))));

    // This run writes into the folder the first one made, so it also covers replacing an output
    // that exists. The subfolder must appear below the output folder, with its name and the small
    // letters of pal2.dat kept.
    run = runProgram({"convert",
                      "-r",
                      "-j",
                      "2",
                      path(QStringLiteral("in")),
                      "--to",
                      "dat",
                      "-d",
                      path(QStringLiteral("out"))});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(QLatin1String("2 files converted")), qPrintable(run.err));
    QCOMPARE(readBytes(path(QStringLiteral("out/PAL1.DAT"))), withZeroFourthBytes(fixtureBytes()));
    QCOMPARE(readBytes(path(QStringLiteral("out/sub/pal2.dat"))), withZeroFourthBytes(second));

    // One file to a named output.
    run = runProgram({"convert", path(QStringLiteral("in/PAL1.DAT")), "-o", path(QStringLiteral("one.dat"))});
    QCOMPARE(run.code, 0);
    QCOMPARE(readBytes(path(QStringLiteral("one.dat"))), withZeroFourthBytes(fixtureBytes()));
}

void tst_CommandLine::convertRoundTrip_data()
{
    // format is the name given to --to, extension the ending the output then gets. JASC and RIFF
    // palettes both end in .pal, so on the way back the program has to tell them apart by their
    // content.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    // clang-format off
    QTest::newRow("GIMP") << "gpl" << "gpl";
    QTest::newRow("JASC") << "jasc" << "pal";
    QTest::newRow("RIFF") << "riff" << "pal";
    QTest::newRow("Adobe colour table") << "act" << "act";
    QTest::newRow("hex list") << "hex" << "hex";
    QTest::newRow("picture") << "png" << "png";
    // clang-format on
}

void tst_CommandLine::convertRoundTrip()
{
    // A folder of game palettes to another format and back: the same bytes (fourth bytes 0), under
    // the same names.
    QFETCH(QString, format);
    QFETCH(QString, extension);
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("game")));
    QByteArray second = withZeroFourthBytes(fixtureBytes());
    // The last entry is the one that would suffer first if a format dropped or miscounted entries.
    setEntry(second, 255, 12, 34, 56);
    // The input already has zero fourth bytes, so after the round trip the files can be compared
    // as they are.
    const QByteArray first = withZeroFourthBytes(fixtureBytes());
    QVERIFY(writeBytes(path(QStringLiteral("game/PAL1.DAT")), first));
    QVERIFY(writeBytes(path(QStringLiteral("game/PAL2.DAT")), second));

    Run run = runProgram({"convert",
                          path(QStringLiteral("game")),
                          "--to",
                          format,
                          "-d",
                          path(QStringLiteral("other")),
                          "-j",
                          "2"});
    QCOMPARE(run.code, 0);
    QVERIFY(QFile::exists(path(QStringLiteral("other/PAL1.")) + extension));
    QVERIFY(QFile::exists(path(QStringLiteral("other/PAL2.")) + extension));
    run = runProgram(
        {"convert", path(QStringLiteral("other")), "--to", "dat", "-d", path(QStringLiteral("back"))});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(QLatin1String("2 files converted")), qPrintable(run.err));
    // PAL1.DAT went out with another extension and comes back with .DAT in capitals, the game's
    // own spelling; the path would not be found otherwise on a file system that tells case apart.
    QCOMPARE(readBytes(path(QStringLiteral("back/PAL1.DAT"))), first);
    QCOMPARE(readBytes(path(QStringLiteral("back/PAL2.DAT"))), second);
}

void tst_CommandLine::convertToGimp()
{
    // A game palette has no names: the GIMP palette takes the descriptions, and "Index N" where none.
    const Run run = runProgram(
        {"convert", path(QStringLiteral("PAL1.DAT")), "-o", path(QStringLiteral("p.gpl"))});
    QCOMPARE(run.code, 0);
    const QStringList lines = QString::fromUtf8(readBytes(path(QStringLiteral("p.gpl")))).split(u'\n');
    // GIMP reads "Columns:" as a colour unless "Name:" comes first: the output's base name here.
    QCOMPARE(lines.mid(0, 3), (QStringList{"GIMP Palette", "Name: p", "Columns: 16"}));
    // Finds the first line that ends with the name and splits it at white space, so the colour is
    // in the first three fields. If no line ends so, the list is empty and the comparison below
    // fails.
    const auto entryLine = [&](const QString &name) {
        for (const QString &line : lines)
            if (line.endsWith(name))
                return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return QStringList();
    };
    QCOMPARE(entryLine(QStringLiteral("Black: background and outlines")).mid(0, 3),
             (QStringList{"0", "0", "200"}));
    QCOMPARE(entryLine(QStringLiteral("Index 3")).mid(0, 3), (QStringList{"3", "9", "100"}));
}

void tst_CommandLine::editKeepsOtherFormats()
{
    // A GIMP palette of 256 named entries, replaced in place: still a GIMP palette with its names.
    QByteArray gpl = "GIMP Palette\nName: Mine\n#\n";
    // Entry i is the grey i,i,i, so searching for 9,9,9 matches entry 9 and no other.
    for (int i = 0; i < 256; ++i)
        gpl += QStringLiteral("%1 %2 %3\tmy colour %4\n").arg(i).arg(i).arg(i).arg(i).toUtf8();
    const QString file = path(QStringLiteral("mine.gpl"));
    QVERIFY(writeBytes(file, gpl));
    const Run run = runProgram({"replace", file, "--find", "9,9,9", "--with", "1,2,3", "-i"});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, file + QStringLiteral(": 1 colours replaced\n"));
    const QString text = QString::fromUtf8(readBytes(file));
    QVERIFY2(text.startsWith(QLatin1String("GIMP Palette\nName: Mine\n")), qPrintable(text.left(80)));
    // The spaces between the numbers are left open as to their count, since the writer lines up
    // the columns. The line break in front ties the match to a whole line, and the name shows that
    // replacing the colour kept it.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n +1 +2 +3\tmy colour 9\n"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n +10 +10 +10\tmy colour 10\n"))));

    // The same file written as the game's palette through -o, by the extension.
    const Run game = runProgram({"tribes", file, "--green", "0,0,0", "-o", path(QStringLiteral("mine.dat"))});
    QCOMPARE(game.code, 0);
    const QByteArray bytes = readBytes(path(QStringLiteral("mine.dat")));
    QCOMPARE(bytes.size(), 1024);
    // The file was replaced in place before this run read it, so entry 9 is 1,2,3 here, followed
    // by the zero fourth byte.
    QCOMPARE(bytes.mid(4 * 9, 4), QByteArray::fromHex("01020300"));
    // Green's ramp is entries 224 to 231, 32 bytes in all, and a black base makes the whole ramp
    // black.
    QCOMPARE(bytes.mid(4 * 224, 32), QByteArray(32, '\0'));
}

void tst_CommandLine::inPlaceRefusesChangingWhatAFileIs()
{
    // Written back, a GIMP palette of 2 colours would hold 256: in place it is refused untouched,
    // and -o writes it with the note that says what happened.
    const QByteArray gpl = "GIMP Palette\n255 0 0 red\n0 255 0 green\n";
    const QString file = path(QStringLiteral("two.gpl"));
    QVERIFY(writeBytes(file, gpl));
    Run run = runProgram({"replace", file, "--find", "255,0,0", "--with", "1,1,1", "--in-place"});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QLatin1String("not changed in place: it holds 2 colours")), qPrintable(run.err));
    // Compared byte for byte, so not even the layout of the text may have changed.
    QCOMPARE(readBytes(file), gpl);

    run = runProgram(
        {"replace", file, "--find", "255,0,0", "--with", "1,1,1", "-o", path(QStringLiteral("two.dat"))});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(
                 QLatin1String("2 colours, taken into entries 0 to 1; entries 2 to 255 are black")),
             qPrintable(run.err));
    // Entry 0 replaced, entry 1 as read, entry 2 black.
    QCOMPARE(readBytes(path(QStringLiteral("two.dat"))).left(12),
             QByteArray::fromHex("0101010000ff000000000000"));
}

void tst_CommandLine::convertRefusesClashes()
{
    // Two inputs that would write one output: the first is converted, the second refused.
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("a")));
    QVERIFY(root.mkpath(QStringLiteral("b")));
    QByteArray second = fixtureBytes();
    // Gives the second palette other bytes, so the last comparison shows whose colours are in the
    // output.
    setEntry(second, 1, 9, 9, 9);
    QVERIFY(writeBytes(path(QStringLiteral("a/PAL1.DAT")), fixtureBytes()));
    QVERIFY(writeBytes(path(QStringLiteral("b/PAL1.DAT")), second));
    // Both inputs have the same base name, and files named one by one land directly in the output
    // folder, so both would become out/PAL1.DAT.
    const Run run = runProgram({"convert",
                                path(QStringLiteral("a/PAL1.DAT")),
                                path(QStringLiteral("b/PAL1.DAT")),
                                "--to",
                                "dat",
                                "-d",
                                path(QStringLiteral("out"))});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QLatin1String("already the output of")), qPrintable(run.err));
    // The refused second file must not have replaced the first one's result.
    QCOMPARE(readBytes(path(QStringLiteral("out/PAL1.DAT"))), withZeroFourthBytes(fixtureBytes()));

    // Two outputs not there yet, in one folder by two names: a/PAL1.gpl and, through a link to a,
    // alink/PAL1.gpl.
    QVERIFY(writeBytes(path(QStringLiteral("a/PAL1.hex")), "0a141e\n"));
    QVERIFY(QFile::link(path(QStringLiteral("a")), path(QStringLiteral("alink"))));
    // Neither output exists yet, so asking the file system whether two names are one file does not
    // help; the program has to see through the link in the folder part of the path.
    const Run linked = runProgram(
        {"convert", path(QStringLiteral("a/PAL1.DAT")), path(QStringLiteral("alink/PAL1.hex")), "--to", "gpl"});
    QCOMPARE(linked.code, 1);
    QVERIFY2(linked.err.contains(QLatin1String("alink/PAL1.gpl is already the output of")),
             qPrintable(linked.err));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("a/PAL1.gpl"))));
}

// The exit code answers the question the run asks: 0 when no colour differs, 1 when some do, and
// 2, in diffTrouble, when the files cannot be compared.
void tst_CommandLine::diff()
{
    QByteArray changed = fixtureBytes();
    setEntry(changed, 0, 1, 2, 3);
    setEntry(changed, 220, 255, 255, 255);
    changed[4 * 50 + 3] = 0; // a fourth byte is no colour
    QVERIFY(writeBytes(path(QStringLiteral("b.dat")), changed));
    const QString a = path(QStringLiteral("PAL1.DAT"));

    Run run = runProgram({"diff", a, a});
    QCOMPARE(run.code, 0);
    // Nothing is printed for equal palettes, not even a line saying so.
    QCOMPARE(run.out, QString());

    run = runProgram({"diff", a, path(QStringLiteral("b.dat"))});
    QCOMPARE(run.code, 1);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // Three entries were touched, but entry 50 differs in its fourth byte alone, so two lines come
    // out.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(
        lines[0].split(u' ', Qt::SkipEmptyParts),
        (QStringList{"0", "Black:", "background", "and", "outlines", "0", "0", "200", "->", "1", "2", "3"}));
    QVERIFY(lines[1].contains(QLatin1String("Blue tribe, shade 4")));
    QCOMPARE(lines[1].split(u' ', Qt::SkipEmptyParts).first(), QStringLiteral("220"));
    // Entry 220 of the fixture is 220, 660 mod 256 = 148, and 200.
    QVERIFY(lines[1].endsWith(QLatin1String("220 148 200  ->  255 255 255")));
}

void tst_CommandLine::diffJson()
{
    QByteArray changed = fixtureBytes();
    setEntry(changed, 17, 0, 0, 0);
    QVERIFY(writeBytes(path(QStringLiteral("b.dat")), changed));
    const Run run = runProgram(
        {"diff", "--json", path(QStringLiteral("PAL1.DAT")), path(QStringLiteral("b.dat"))});
    QCOMPARE(run.code, 1);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // toBool(true) makes a missing "same" count as true, so the check fails if the key is absent.
    QCOMPARE(root.value(QStringLiteral("same")).toBool(true), false);
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries.size(), 1);
    const QJsonObject e = entries[0].toObject();
    QCOMPARE(e.value(QStringLiteral("index")).toInt(), 17);
    // "a" is the palette named first; the green of entry 17 in the fixture is 3 * 17 = 51.
    QCOMPARE(e.value(QStringLiteral("a")).toObject().value(QStringLiteral("green")).toInt(), 51);
    QCOMPARE(e.value(QStringLiteral("b")).toObject().value(QStringLiteral("red")).toInt(), 0);
}

// A 16-colour palette compares as 16 entries, not as 240 more of black.
void tst_CommandLine::diffShortPalette()
{
    QByteArray gpl = "GIMP Palette\nName: Short\n";
    const QByteArray game = fixtureBytes();
    // Copies the first 16 fixture entries as text, except that entry 7 gets blue 1 in place of
    // 100, so exactly one difference is expected.
    for (int i = 0; i < 16; ++i)
        gpl += QByteArray::number(quint8(game[4 * i])) + ' ' + QByteArray::number(quint8(game[4 * i + 1]))
               + ' ' + QByteArray::number(i == 7 ? 1 : quint8(game[4 * i + 2])) + '\n';
    QVERIFY(writeBytes(path(QStringLiteral("short.gpl")), gpl));
    Run run = runProgram({"diff", path(QStringLiteral("PAL1.DAT")), path(QStringLiteral("short.gpl"))});
    QCOMPARE(run.code, 1);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].split(u' ', Qt::SkipEmptyParts).first(), QStringLiteral("7"));
    // The note goes to standard error, which keeps standard output to the differences themselves.
    QVERIFY2(run.err.contains(QLatin1String("16 colours compared")), qPrintable(run.err));

    // The short palette now comes first; the number compared must still be that of the shorter
    // one.
    run = runProgram({"diff", "--json", path(QStringLiteral("short.gpl")), path(QStringLiteral("PAL1.DAT"))});
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("compared")).toInt(), 16);
    QCOMPARE(root.value(QStringLiteral("entries")).toArray().size(), 1);
}

void tst_CommandLine::diffTrouble()
{
    QVERIFY(writeBytes(path(QStringLiteral("short.dat")), "abc"));
    Run run = runProgram({"diff", path(QStringLiteral("PAL1.DAT")), path(QStringLiteral("short.dat"))});
    // 2 and not 1: a script must be able to tell a file that could not be read from two palettes
    // that differ.
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QLatin1String("short.dat: the file is 3 bytes long")), qPrintable(run.err));
    run = runProgram({"diff", path(QStringLiteral("PAL1.DAT")), path(QStringLiteral("missing.dat"))});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QLatin1String("missing.dat")), qPrintable(run.err));
}

void tst_CommandLine::check()
{
    // One byte too many, under a name a folder run does take as a palette, so the file is reported
    // and not skipped.
    QVERIFY(writeBytes(path(QStringLiteral("pal9.dat")), fixtureBytes() + "x"));
    Run run = runProgram({"check", path(QStringLiteral("PAL1.DAT"))});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith(path(QStringLiteral("PAL1.DAT")) + QStringLiteral(": Terravane palette")),
             qPrintable(run.out));

    // One folder and one path that does not exist: the missing one must not stop the rest. Good
    // files are named on standard output and bad ones on standard error.
    run = runProgram({"check", m_dir->path(), path(QStringLiteral("none.dat"))});
    QCOMPARE(run.code, 1);
    QVERIFY(run.out.contains(QLatin1String("PAL1.DAT: Terravane palette")));
    QVERIFY(!run.out.contains(QLatin1String("pal9.dat")));
    QVERIFY2(run.err.contains(QLatin1String(
                 "pal9.dat: the file is 1025 bytes long; a game palette is exactly 1024 bytes.")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("none.dat: no such file or folder")), qPrintable(run.err));
}

void tst_CommandLine::checkTribes()
{
    // All four base shades black: every pair is 0 apart for every kind of vision.
    QVERIFY(writeBytes(path(QStringLiteral("black.dat")), QByteArray(1024, '\0')));
    // Greys of lightness about 0, 25, 50 and 100 stay grey in every simulation; the closest pair,
    // 0 and 25, is 25 / (1 + 0.015 * 37.5^2 / sqrt(20 + 37.5^2)) = 16.0 apart by CIEDE2000.
    QByteArray greys(1024, '\0');
    // Entries 228, 236 and 244 are the green, yellow and red bases; blue at 220 stays black. The
    // greys make the pairs differ in lightness alone, which a simulation of colour blindness
    // cannot take away.
    setEntry(greys, 228, 59, 59, 59);
    setEntry(greys, 236, 119, 119, 119);
    setEntry(greys, 244, 255, 255, 255);
    QVERIFY(writeBytes(path(QStringLiteral("greys.dat")), greys));

    Run run = runProgram({"check", "--tribes", path(QStringLiteral("greys.dat"))});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QLatin1String("greys.dat: Tribe colours distinguishable")), qPrintable(run.out));

    run = runProgram({"check", "--tribes", path(QStringLiteral("black.dat"))});
    // Tribes too close together make the run fail, just as an unreadable file does.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.contains(QLatin1String("black.dat: Tribe colours under 10 apart: Blue/Green")),
             qPrintable(run.out));
    // Yellow and red are the last of the six pairs, so the list does not stop after the first one
    // found.
    QVERIFY2(run.out.contains(QLatin1String("Yellow/Red")), qPrintable(run.out));

    // Without --tribes the same palette is simply a palette.
    QCOMPARE(runProgram({"check", path(QStringLiteral("black.dat"))}).code, 0);
}

void tst_CommandLine::outputThatIsTheInputIsInPlace_data()
{
    // %1 is the test's folder. Each run names the watched file as its own output, by path, through
    // a folder, or by a hard link; every one must be refused as --in-place refuses it.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("watched");
    QTest::addColumn<QString>("refusal");
    // The picture's derived name is its own name again, because the format asked for has the
    // extension the file already has.
    QTest::newRow("convert a folder to png over its picture")
        << QStringList{"convert", "%1/d", "--to", "png"} << "d/art.png"
        << "a picture would be written";
    QTest::newRow("replace -o the input folder")
        << QStringList{"replace", "%1/d", "--find", "255,0,0", "--with", "1,1,1", "-o", "%1/d"} << "d/two.gpl"
        << "it holds 2 colours";
    // The output's path has nothing in common with the input's. That they are one file can be seen
    // from the file system but not from the text of the names.
    QTest::newRow("convert -o a hard link of the input")
        << QStringList{"convert", "%1/d/two.gpl", "-o", "%1/link.gpl"} << "d/two.gpl"
        << "it holds 2 colours";
    QTest::newRow("convert -o the input through ..")
        << QStringList{"convert", "%1/d/two.gpl", "-o", "%1/d/../d/two.gpl"} << "d/two.gpl"
        << "it holds 2 colours";
    // Both formats use .pal, so riff.pal converted into its own folder lands on itself.
    QTest::newRow("convert -d the input's folder, format changed")
        << QStringList{"convert", "%1/d/riff.pal", "--to", "jasc", "-d", "%1/d"} << "d/riff.pal"
        << "it is a RIFF palette and would be written as a JASC palette";
}

void tst_CommandLine::outputThatIsTheInputIsInPlace()
{
    QFETCH(QStringList, args);
    QFETCH(QString, watched);
    QFETCH(QString, refusal);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("d")));
    // A full-size picture of one colour, which a palette written as a picture would replace.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    QVERIFY(picture.save(path(QStringLiteral("d/art.png"))));
    QVERIFY(writeBytes(path(QStringLiteral("d/two.gpl")), "GIMP Palette\n255 0 0 red\n0 255 0 green\n"));
    QVERIFY(::link(QFile::encodeName(path(QStringLiteral("d/two.gpl"))).constData(),
                   QFile::encodeName(path(QStringLiteral("link.gpl"))).constData())
            == 0);
    QVERIFY(writeBytes(path(QStringLiteral("d/riff.pal")), writePalette(Palette(), PaletteFormat::Riff)));
    // Read after the setup and before the run, whichever of the three files the row watches.
    const QByteArray before = readBytes(path(watched));

    for (QString &arg : args)
        arg.replace(QStringLiteral("%1"), m_dir->path());
    const Run run = runProgram(args);
    QCOMPARE(run.code, 1);
    // The path by which the output was reached makes no difference: each row gets the words of an
    // in-place refusal with its own reason at the end.
    QVERIFY2(run.err.contains(QLatin1String("not changed in place: ") + refusal), qPrintable(run.err));
    QCOMPARE(readBytes(path(watched)), before);
}

void tst_CommandLine::folderGivesOnlyPalettes()
{
    // A game folder: palettes in both cases, another 1024-byte game file, an interchange file and a
    // text file. Only the palettes and the interchange file are taken; the rest are counted.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("game")));
    // By size this is a perfectly good palette of 1024 bytes, so it is the name that must keep it
    // out of a folder run.
    const QByteArray font = QByteArray(1024, 'F');
    QVERIFY(writeBytes(path(QStringLiteral("game/PAL1.DAT")), fixtureBytes()));
    QVERIFY(writeBytes(path(QStringLiteral("game/pal2.dat")), fixtureBytes()));
    QVERIFY(writeBytes(path(QStringLiteral("game/FONT.DAT")), font));
    QVERIFY(writeBytes(path(QStringLiteral("game/sea.gpl")), writePalette(Palette(), PaletteFormat::Gpl)));
    QVERIFY(writeBytes(path(QStringLiteral("game/readme.txt")), "notes"));

    Run run = runProgram(
        {"replace", path(QStringLiteral("game")), "--find", "?,?,?", "--with", "7,7,7", "-i"});
    QCOMPARE(run.code, 0);
    // Done are PAL1.DAT, pal2.dat and sea.gpl; skipped are FONT.DAT and readme.txt. Skipping does
    // not make the run fail.
    QVERIFY2(run.err.endsWith(QLatin1String("3 files done, 2 skipped\n")), qPrintable(run.err));
    QCOMPARE(readBytes(path(QStringLiteral("game/FONT.DAT"))), font);
    QCOMPARE(readBytes(path(QStringLiteral("game/pal2.dat"))).left(4), QByteArray::fromHex("07070700"));

    // Named, the same file is read whatever its name.
    run = runProgram({"check", path(QStringLiteral("game/FONT.DAT"))});
    // The rule about names holds for what a folder yields. A file named by the user is judged by
    // its content.
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QLatin1String("FONT.DAT: Terravane palette")), qPrintable(run.out));
}

void tst_CommandLine::dryRunWritesNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("wouldWrite");
    // The output folder lies inside the input folder and does not exist yet; a dry run must not
    // create it either.
    QTest::newRow("convert") << QStringList{"convert", "%1", "--to", "gpl", "-d", "%1/out"} << 1;
    QTest::newRow("replace in place")
        << QStringList{"replace", "%1", "--find", "?,?,?", "--with", "1,1,1", "-i"} << 1;
    QTest::newRow("replace -o") << QStringList{"replace",
                                               "%1/PAL1.DAT",
                                               "--find",
                                               "?,?,?",
                                               "--with",
                                               "1,1,1",
                                               "-o",
                                               "%1/out/PAL1.DAT"}
                                << 1;
    QTest::newRow("tribes") << QStringList{"tribes", "%1", "--red", "200,0,0", "-i"} << 1;
}

void tst_CommandLine::dryRunWritesNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, wouldWrite);
    for (QString &arg : args)
        arg.replace(QStringLiteral("%1"), m_dir->path());
    // The short and the long option must do the same. As nothing is written, the second pass can
    // use the same folder without setting it up again.
    for (const QString &flag : {QStringLiteral("-n"), QStringLiteral("--dry-run")}) {
        const Run run = runProgram(args + QStringList{flag});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out.count(QStringLiteral(": would write ")), wouldWrite);
        QVERIFY2(run.err.contains(QLatin1String("(dry run: nothing written)")), qPrintable(run.err));
        // Compared with the raw fixture: the 0xAB bytes would be 0 had the file been written back,
        // even with its colours unchanged.
        QCOMPARE(readBytes(path(QStringLiteral("PAL1.DAT"))), fixtureBytes());
        // Hidden files and folders are listed as well, so neither a temporary file nor a new
        // output folder would go unnoticed.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"PAL1.DAT"});
    }
}

void tst_CommandLine::signalStopsBetweenFiles_data()
{
    // By the convention of shells the exit code is 128 plus the signal's number: SIGINT is 2 and
    // gives 130, SIGTERM is 15 and gives 143.
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("why");
    QTest::newRow("Ctrl+C") << int(SIGINT) << 130 << "(interrupted)";
    QTest::newRow("kill") << int(SIGTERM) << 143 << "(terminated)";
}

void tst_CommandLine::signalStopsBetweenFiles()
{
    QFETCH(int, signal);
    QFETCH(int, code);
    QFETCH(QString, why);
    // Enough palettes that the run is still going when the signal comes after the first file.
    constexpr int Files = 400;
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("many")));
    // Names run from PAL000.DAT to PAL399.DAT, the form a folder run takes as palettes.
    for (int i = 0; i < Files; ++i)
        QVERIFY(writeBytes(path(QStringLiteral("many/PAL%1.DAT").arg(i, 3, 10, QLatin1Char('0'))),
                           fixtureBytes()));
    QByteArray replaced = withZeroFourthBytes(fixtureBytes());
    for (int i = 0; i < 256; ++i)
        setEntry(replaced, i, 5, 5, 5);

    QProcess process;
    process.start(
        QStringLiteral(TPE_CLI),
        {"replace", path(QStringLiteral("many")), "--find", "?,?,?", "--with", "5,5,5", "-i", "-j", "2"});
    // Output on the pipe means that the program is up and has reported something, so the signal
    // cannot arrive before it is ready for it.
    QVERIFY(process.waitForReadyRead(60000));
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(60000));
    // The program must end by itself with its code. Had the signal simply killed it, Qt would
    // report a crash exit here.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), code);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String(" not started ") + why), qPrintable(err));

    // Each file whole, old or new; no temporary file left; some left untouched.
    int untouched = 0;
    const QStringList names = QDir(path(QStringLiteral("many")))
                                  .entryList(QDir::Files | QDir::Hidden | QDir::System);
    // As many names as files made, hidden ones included, so no temporary file was left in the
    // folder.
    QCOMPARE(names.size(), Files);
    for (const QString &name : names) {
        const QByteArray bytes = readBytes(path(QStringLiteral("many/") + name));
        // A half-written file would match neither. The old state still has its 0xAB bytes and the
        // new one has zeros, so the two cannot be confused.
        QVERIFY2(bytes == replaced || bytes == fixtureBytes(), qPrintable(name));
        untouched += bytes == fixtureBytes();
    }
    // At least one file must be left over, or the run would have finished before the signal and
    // shown nothing about stopping.
    QVERIFY(untouched > 0);
}

void tst_CommandLine::secondWriterWaitsThenSaysSo_data()
{
    // Another program holds the lock an in-place write takes (the file has a second link) or the
    // temporary name a rename takes (a single link).
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("in place") << true;
    QTest::newRow("rename") << false;
}

void tst_CommandLine::secondWriterWaitsThenSaysSo()
{
    QFETCH(bool, inPlace);
    const QString file = path(QStringLiteral("PAL1.DAT"));
    // What has to be locked depends on how the program will save: with a second link it writes
    // into the file itself, so the lock goes on the file; otherwise it goes on the temporary name,
    // made of a dot, the file's name and .tpe-save~.
    QString locked = file;
    if (inPlace)
        QVERIFY(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(path("PAL1-link.DAT")).constData())
            == 0);
    else
        locked = path(QStringLiteral(".PAL1.DAT.tpe-save~"));
    // O_CREAT matters for the rename row, where the temporary file does not exist yet; in the
    // other row the palette is simply opened.
    const int fd = ::open(QFile::encodeName(locked).constData(), O_RDWR | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);
    // The lock is held until the close below, so the program meets it for the whole of its run and
    // has to give up with a message instead of waiting for good.
    const Run run = runProgram({"replace", file, "--find", "?,?,?", "--with", "1,1,1", "-i"});
    ::close(fd);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QLatin1String("PAL1.DAT is being written by another program")),
             qPrintable(run.err));
    // The raw fixture, 0xAB bytes included: a run that did not get the lock wrote nothing.
    QCOMPARE(readBytes(file), fixtureBytes());
}

void tst_CommandLine::concurrentWritersOfALinkedFile()
{
    // Two runs write one file with a second link (so both write in place) at once, a few times:
    // the file is always one run's whole result, and a run that lost says why.
    const QString file = path(QStringLiteral("PAL1.DAT"));
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(path("PAL1-link.DAT")).constData())
            == 0);
    // The two possible outcomes, one per run. Since each run replaces all 256 entries, a mixture
    // of the two writes would equal neither.
    QByteArray ones = withZeroFourthBytes(fixtureBytes());
    QByteArray twos = ones;
    for (int i = 0; i < 256; ++i) {
        setEntry(ones, i, 1, 1, 1);
        setEntry(twos, i, 2, 2, 2);
    }
    // Which run gets there first is up to the system, so the race is run several times, from the
    // same starting bytes each time.
    for (int turn = 0; turn < 10; ++turn) {
        QVERIFY(writeBytes(file, fixtureBytes()));
        QProcess first, second;
        // Neither start waits for the other, so the two processes overlap.
        first.start(QStringLiteral(TPE_CLI), {"replace", file, "--find", "?,?,?", "--with", "1,1,1", "-i"});
        second.start(QStringLiteral(TPE_CLI), {"replace", file, "--find", "?,?,?", "--with", "2,2,2", "-i"});
        QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
        for (QProcess *p : {&first, &second}) {
            const QString err = QString::fromUtf8(p->readAllStandardError());
            // A run may lose the race, but then it must say so: a failure with any other message
            // fails the test.
            QVERIFY2(p->exitCode() == 0 || err.contains(QLatin1String("is being written by another program")),
                     qPrintable(err));
        }
        const QByteArray bytes = readBytes(file);
        QVERIFY2(bytes == ones || bytes == twos, qPrintable(QStringLiteral("turn %1").arg(turn)));
    }
}

void tst_CommandLine::twoWritersKeepBothChanges_data()
{
    QTest::addColumn<bool>("hardLink"); // a second link makes both write in place; else by rename
    QTest::newRow("rename") << false;
    QTest::newRow("in place") << true;
}

void tst_CommandLine::twoWritersKeepBothChanges()
{
    // Two runs change two different entries of one file at once: whichever writes second read the
    // first one's result, so both changes are in the file.
    QFETCH(bool, hardLink);
    const QString file = path(QStringLiteral("PAL1.DAT"));
    if (hardLink)
        QVERIFY(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(path("PAL1-link.DAT")).constData())
            == 0);
    // Entry 0 holds (0, 0, 200) and entry 1 (1, 3, 100), no other entry either colour.
    QByteArray expected = withZeroFourthBytes(fixtureBytes());
    // The result must be the same whichever run comes first, because each one changes an entry the
    // other does not search for.
    setEntry(expected, 0, 9, 9, 9);
    setEntry(expected, 1, 8, 8, 8);
    for (int turn = 0; turn < 8; ++turn) {
        QVERIFY(writeBytes(file, fixtureBytes()));
        QProcess first, second;
        first.start(QStringLiteral(TPE_CLI), {"replace", file, "--find", "0,0,200", "--with", "9,9,9", "-i"});
        second.start(QStringLiteral(TPE_CLI), {"replace", file, "--find", "1,3,100", "--with", "8,8,8", "-i"});
        QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
        // Here both runs must succeed. Each palette has to be read after the lock is taken: a run
        // that read before the other had written would put the old colour back into the other's
        // entry.
        for (QProcess *p : {&first, &second})
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        QVERIFY2(readBytes(file) == expected, qPrintable(QStringLiteral("turn %1").arg(turn)));
    }
    // Looks for leftovers of the temporary name used in a save, hidden files included, after all
    // turns are done.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("tpe-save")),
             QStringList());
}

void tst_CommandLine::pathsThroughALinkAndDotDot_data()
{
    // lnk leads to a/b, so lnk/../NAME is a/NAME; NAME beside lnk is another file. Each run is made
    // twice: once through lnk/.., once by the plain path ref/NAME to a copy of a's files. %P is the
    // path, %1 the test's folder.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("name");  // the file the run writes, below a/ and ref/
    // A relative path is resolved by the program itself against its working folder, which is a
    // case of its own next to the absolute paths.
    QTest::addColumn<bool>("relative"); // named from the test's folder as the working folder

    // clang-format off
    QTest::newRow("gradient -i") << QStringList{"gradient", "%P", "0", "255", "-i"} << "PAL1.DAT" << false;
    QTest::newRow("gradient -i, relative") << QStringList{"gradient", "%P", "0", "255", "-i"} << "PAL1.DAT" << true;
    QTest::newRow("adjust -i") << QStringList{"adjust", "%P", "--hue", "40", "-i"} << "PAL1.DAT" << false;
    QTest::newRow("sort -i") << QStringList{"sort", "%P", "--by", "lum", "-i"} << "PAL1.DAT" << false;
    QTest::newRow("replace -i") << QStringList{"replace", "%P", "--find", "?,?,?", "--with", "1,2,3", "-i"} << "PAL1.DAT" << false;
    QTest::newRow("tribes -i") << QStringList{"tribes", "%P", "--red", "255,128,0", "-i"} << "PAL1.DAT" << false;
    QTest::newRow("convert --to dat, in place") << QStringList{"convert", "%P", "--to", "dat"} << "PAL1.DAT" << false;
    QTest::newRow("convert -o over a file") << QStringList{"convert", "%1/PAL1.DAT", "-o", "%P"} << "PAL1.DAT" << false;
    QTest::newRow("convert -o over a file, relative") << QStringList{"convert", "%1/PAL1.DAT", "-o", "%P"} << "PAL1.DAT" << true;
    QTest::newRow("convert -o a new file") << QStringList{"convert", "%1/PAL1.DAT", "-o", "%P"} << "NEW.gpl" << false;
    // The folder sub does not exist in either place, so it has to be made in a, behind the link,
    // and not beside the link.
    QTest::newRow("convert -o into a new folder") << QStringList{"convert", "%1/PAL1.DAT", "-o", "%P"} << "sub/NEW.DAT" << true;
    QTest::newRow("gradient -o a new file") << QStringList{"gradient", "%1/PAL1.DAT", "0", "255", "-o", "%P"} << "NEW.DAT" << false;
    // clang-format on
}

void tst_CommandLine::pathsThroughALinkAndDotDot()
{
    QFETCH(QStringList, args);
    QFETCH(QString, name);
    QFETCH(bool, relative);
    const QString root = m_dir->path();
    QVERIFY(QDir(root).mkpath(QStringLiteral("a/b")));
    QVERIFY(QDir(root).mkpath(QStringLiteral("ref")));
    // The link's target is relative, so the system resolves it from the folder the link lies in.
    // Shortening lnk/../PAL1.DAT as text gives PAL1.DAT beside the link, which is the mistake this
    // test would catch.
    QVERIFY(QFile::link(QStringLiteral("a/b"), path(QStringLiteral("lnk"))));
    // The file the link leads to, told apart from the one beside the link.
    QByteArray linked = fixtureBytes();
    // Entries 0 and 255 mark the linked file, so a run that read the palette beside the link would
    // give other bytes than the reference.
    setEntry(linked, 0, 250, 9, 9);
    setEntry(linked, 255, 9, 250, 9);
    QVERIFY(writeBytes(path(QStringLiteral("a/PAL1.DAT")), linked));
    QVERIFY(writeBytes(path(QStringLiteral("ref/PAL1.DAT")), linked));
    const QByteArray beside = readBytes(path(QStringLiteral("PAL1.DAT")));
    // Noted before the runs: for a new output there are no old bytes it could be compared with.
    const bool existed = QFileInfo::exists(path(QStringLiteral("a/") + name));

    // The same command runs once through the link and once on the plain path, and the second
    // result is the yardstick for the first.
    for (const QString &through : {QStringLiteral("lnk/../"), QStringLiteral("ref/")}) {
        QStringList run = args;
        for (QString &arg : run) {
            // A relative path is left without the folder in front; the run below then starts in
            // that folder. %P is filled in before %1, for arguments that hold either.
            arg.replace(QStringLiteral("%P"), (relative ? QString() : root + u'/') + through + name);
            arg.replace(QStringLiteral("%1"), root);
        }
        const Run result = relative ? runProgramIn(root, run) : runProgram(run);
        QVERIFY2(result.code == 0, qPrintable(through + QStringLiteral(": ") + result.err));
    }

    const QByteArray written = readBytes(path(QStringLiteral("a/") + name));
    QCOMPARE(written, readBytes(path(QStringLiteral("ref/") + name)));
    // Equal files alone could mean that neither run wrote anything, so an output that was there
    // before must also have changed.
    if (existed)
        QVERIFY(written != linked);
    // Nothing beside the link changed or appeared.
    QCOMPARE(readBytes(path(QStringLiteral("PAL1.DAT"))), beside);
    QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{"PAL1.DAT"});
    // The link counts as a folder in this listing. No sub or other new folder may stand beside it,
    // even in the rows that create one.
    QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"a", "lnk", "ref"}));
}

void tst_CommandLine::entryTextsAreOneGrammar_data()
{
    // Every command that takes entries reads the same texts. For a text read, the entries worked out
    // by hand; for a bad one, none, and the words of the message.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<QString>("errorHas");

    // clang-format off
    QTest::newRow("two ranges") << "0..2, 5..7" << QList<int>{0, 1, 2, 5, 6, 7} << QString();
    // A dash and two dots mean the same; both ends are included, so 16-31 is sixteen entries.
    QTest::newRow("dash range") << "16-31" << QList<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31} << QString();
    QTest::newRow("dotted range, leading zeros") << "000000003..0006" << QList<int>{3, 4, 5, 6} << QString();
    QTest::newRow("one entry, leading zeros") << "0007" << QList<int>{7} << QString();
    QTest::newRow("entries and a range") << "1 3 10-12" << QList<int>{1, 3, 10, 11, 12} << QString();
    QTest::newRow("backwards") << "9..3" << QList<int>{} << "\"9..3\": a range runs from the lower entry to the higher";
    QTest::newRow("past 255") << "0-256" << QList<int>{} << "\"0-256\": the entries run from 0 to 255";
    QTest::newRow("a word") << "0..3, tribes" << QList<int>{} << "\"tribes\" is not an entry";
    // The dash at the start does not make a range with its first end missing; the text as a whole
    // is refused as no entry.
    QTest::newRow("negative") << "-1" << QList<int>{} << "\"-1\" is not an entry";
    // clang-format on
}

void tst_CommandLine::entryTextsAreOneGrammar()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, entries);
    QFETCH(QString, errorHas);
    const QString input = path(QStringLiteral("PAL1.DAT"));
    // Sixteen pixels of sixteen different colours, enough for remap and extract to have something
    // to work on.
    QImage picture(4, 4, QImage::Format_RGB32);
    for (int i = 0; i < 16; ++i)
        picture.setPixel(i % 4, i / 4, qRgb(16 * i, 255 - 16 * i, 128));
    const QString pictureFile = path(QStringLiteral("art.png"));
    QVERIFY(picture.save(pictureFile));
    const QString output = path(QStringLiteral("out.DAT"));

    // Four commands with the same text for the entries, under --range or --entries. extract runs
    // with -n so that it does not write over the output the comparison below is about.
    const QList<QStringList> runs{
        {"sort", input, "--range", text, "--by", "lum", "-o", output},
        {"adjust", input, "--range", text, "--saturation", "-239", "-o", output},
        {"remap", pictureFile, "--palette", input, "--entries", text, "-o", path("art-remapped.png")},
        {"extract", pictureFile, "--palette", input, "--entries", text, "-o", output, "-n"},
    };
    for (const QStringList &args : runs) {
        const Run run = runProgram(args);
        const QString &command = args.front();
        // True when the list has no gaps: 3 to 6 gives 6 - 3 + 1 = 4, its own size, while 0, 1, 2,
        // 5, 6, 7 gives 8 for six entries. It holds only for lists in rising order without
        // repeats, and the empty list must be ruled out first because it has no front.
        const bool oneRun = !entries.isEmpty() && entries.back() - entries.front() + 1 == entries.size();
        if (entries.isEmpty()) {
            // A bad text has to stop each command with code 2 and the same message, the faulty
            // part of the text in quotes.
            QVERIFY2(run.code == 2, qPrintable(command + u' ' + run.err));
            QVERIFY2(run.err.contains(errorHas), qPrintable(command + u' ' + run.err));
            continue;
        }
        // extract fills one unbroken range, so a text with gaps is understood but refused with a
        // message of its own.
        if (command == QLatin1String("extract") && !oneRun) {
            QVERIFY2(run.code == 2 && run.err.contains(QLatin1String("--entries takes one range")),
                     qPrintable(run.err));
            continue;
        }
        QVERIFY2(run.code == 0, qPrintable(command + u' ' + run.err));
        // For remap, and for extract with one range, success is as far as this test goes; their
        // outputs are not palettes the window commands could be compared with.
        if (command != QLatin1String("sort") && command != QLatin1String("adjust"))
            continue;
        // The window's command over the entries worked out by hand gives the same bytes.
        Window window(input);
        if (command == QLatin1String("sort")) {
            // The sort order is left to its default, as --descending is not given to the program
            // either.
            EntryCommands::sort(window.doc, entries, EntryCommands::SortKey::Luminance);
        } else {
            EntryCommands::Adjustment adjustment;
            adjustment.saturation = -239;
            EntryCommands::adjust(window.doc, entries, adjustment);
        }
        const QString windowFile = path(QStringLiteral("window.DAT"));
        QVERIFY(window.saveAs(windowFile));
        QCOMPARE(readBytes(output), readBytes(windowFile));
    }
}

void tst_CommandLine::longOutputNames_data()
{
    // The longest name a folder holds is 255 bytes; a save's temporary name adds 11 to it.
    QTest::addColumn<int>("length"); // of the output's name, in bytes
    QTest::addColumn<bool>("utf8");  // made of two-byte characters, with an ASCII start where odd
    // The temporary name puts a dot in front and .tpe-save~ behind, 1 + 10 bytes: 244 + 11 is
    // exactly 255, and from 245 on the usual temporary name would be too long.
    QTest::newRow("244, the longest whose temporary name fits") << 244 << false;
    QTest::newRow("245") << 245 << false;
    QTest::newRow("250") << 250 << false;
    QTest::newRow("255, the longest name") << 255 << false;
    QTest::newRow("254 of two-byte characters") << 254 << true;
    QTest::newRow("255 of two-byte characters") << 255 << true;
}

void tst_CommandLine::longOutputNames()
{
    QFETCH(int, length);
    QFETCH(bool, utf8);
    const QString extension = QStringLiteral(".DAT");
    QString base;
    if (utf8) {
        // For 254 bytes, 250 are left beside the extension, which makes 125 two-byte characters
        // and no P; for 255 it is 125 characters and one P in front. Cutting such a name at a
        // fixed byte could split a character.
        const int chars = (length - int(extension.size())) / 2;
        base = QString(length - int(extension.size()) - 2 * chars, u'P') + QString(chars, QChar(0xE9));
    } else {
        base = QString(length - int(extension.size()), u'P');
    }
    const QString name = base + extension;
    // The limit is counted in bytes, not characters, so this makes sure the name built above
    // really has the length the row is about.
    QCOMPARE(name.toUtf8().size(), length);
    const QString out = path(name);
    const QByteArray expected = withZeroFourthBytes(fixtureBytes());

    // A new file, then the same name written again by rename and, with a second link, in place.
    Run run = runProgram({"convert", path(QStringLiteral("PAL1.DAT")), "-o", out});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(readBytes(out), expected);
    run = runProgram({"replace", out, "--find", "0,0,200", "--with", "1,2,3", "-i"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QByteArray replaced = expected;
    setEntry(replaced, 0, 1, 2, 3);
    QCOMPARE(readBytes(out), replaced);
    // A second link changes the way the file is saved: from here on it is written in place, where
    // the earlier replace went through a temporary file.
    QVERIFY(::link(QFile::encodeName(out).constData(), QFile::encodeName(path("link.DAT")).constData()) == 0);
    run = runProgram({"replace", out, "--find", "1,2,3", "--with", "4,5,6", "-i"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The last replace searches for the colour the one before it wrote, so the check also shows
    // that the earlier result was read back from this file.
    setEntry(replaced, 0, 4, 5, 6);
    QCOMPARE(readBytes(out), replaced);
    // Three names are expected: the long one, the fixture and the link. A temporary file under a
    // shortened name would show up as a fourth.
    QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    QStringList expectedNames{name, "PAL1.DAT", "link.DAT"};
    expectedNames.sort();
    QCOMPARE(names, expectedNames);
}

void tst_CommandLine::namesThatAreNotUtf8_data()
{
    // A palette's name, and the folder it lies in below the run's folder, as bytes; how messages show
    // the two together.
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    // 0xE9 begins a three-byte sequence in UTF-8, but a plain t or a dot follows, so both bytes
    // are shown as escapes. In these literals a hex escape runs on over further hex digits, so
    // take care which letter comes next.
    QTest::newRow("Latin-1 small letters")
        << QByteArray() << QByteArray("PAL\xe9t\xe9.DAT") << QStringLiteral("PAL\\xe9t\\xe9.DAT");
    QTest::newRow("Latin-1 capitals")
        << QByteArray() << QByteArray("PAL\xc9T\xc9.DAT") << QStringLiteral("PAL\\xc9T\\xc9.DAT");
    // Valid and invalid bytes side by side: the two bytes of the accented letter are shown as that
    // letter, and only the 0xFF after them is escaped.
    QTest::newRow("stray byte after UTF-8")
        << QByteArray() << QByteArray("PAL\xc3\xa9\xff.DAT") << QStringLiteral("PAL\u00e9\\xff.DAT");
    // The first two bytes of a three-byte sequence; each is shown by itself.
    QTest::newRow("UTF-8 cut short") << QByteArray() << QByteArray("PAL\xe2\x82.DAT")
                                     << QStringLiteral("PAL\\xe2\\x82.DAT");
    // Here the palette's name is plain and its folder is not, so the bytes must survive in the
    // part of the path that a folder run builds up.
    QTest::newRow("folder that is not UTF-8")
        << QByteArray("\xe9t\xe9") << QByteArray("PAL2.DAT") << QStringLiteral("\\xe9t\\xe9/PAL2.DAT");
}

// Every name the file system holds is a file like any other: named, found in a folder, written as
// its derived outputs and in place, by its own bytes; messages show the bytes that are no UTF-8 as
// \xNN.
void tst_CommandLine::namesThatAreNotUtf8()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    const QByteArray root = QFile::encodeName(m_dir->path());
    const QByteArray in = root + "/in";
    // The system call is used directly because the names inside are raw bytes, which QDir would
    // take through QString.
    QCOMPARE(::mkdir(in.constData(), 0755), 0);
    const QByteArray where = folder.isEmpty() ? in : in + '/' + folder;
    if (!folder.isEmpty())
        QCOMPARE(::mkdir(where.constData(), 0755), 0);
    const QByteArray file = where + '/' + name;
    QVERIFY(writeRaw(file, fixtureBytes()));
    // The name up to its last dot, still as bytes; the outputs below are this base with another
    // extension.
    const QByteArray base = name.left(name.lastIndexOf('.'));
    const QString shownPath = m_dir->path() + QStringLiteral("/in/") + shown;

    // Named on the command line: check and show read it.
    Run run = runProgram(QList<QByteArray>{"check", file});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith(shownPath + QStringLiteral(": Terravane palette")), qPrintable(run.out));
    run = runProgram(QList<QByteArray>{"show", file});
    QCOMPARE(run.code, 0);
    // Both files have the same content and the table does not mention the path, so the two outputs
    // must be the same to the letter.
    QCOMPARE(run.out, runProgram({"show", path(QStringLiteral("PAL1.DAT"))}).out);

    // Found in a folder.
    run = runProgram(QList<QByteArray>{"check", "-r", in});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(shownPath + QStringLiteral(": Terravane palette")), qPrintable(run.out));
    // The one palette is found below the folder, with -r reaching the subfolder in the last row.
    QVERIFY2(run.err.contains(QLatin1String("1 file checked")), qPrintable(run.err));

    // Converted: -d keeps the name's bytes below the output folder, -o takes a name made from them.
    const QByteArray jasc = root + "/jasc.pal";
    // Two reference files, made from PAL1.DAT under plain names. They hold the same colours as the
    // oddly named file, so its conversions must match them byte for byte.
    const QByteArray act = root + "/act.act";
    QCOMPARE(runProgram({"convert", path(QStringLiteral("PAL1.DAT")), "-o", QFile::decodeName(jasc)}).code, 0);
    QCOMPARE(runProgram({"convert", path(QStringLiteral("PAL1.DAT")), "-o", QFile::decodeName(act)}).code, 0);
    run = runProgram(QList<QByteArray>{"convert", "-r", in, "--to", "jasc", "-d", root + "/out"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QByteArray outFolder = folder.isEmpty() ? root + "/out" : root + "/out/" + folder;
    // The folder must hold exactly this name, in exactly these bytes: a name that went through a
    // lossy conversion would stand here changed.
    QCOMPARE(rawNames(outFolder), QList<QByteArray>{base + ".pal"});
    QCOMPARE(readRaw(outFolder + '/' + base + ".pal"), readRaw(jasc));
    run = runProgram(QList<QByteArray>{"convert", file, "-o", where + '/' + base + ".act"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(readRaw(where + '/' + base + ".act"), readRaw(act));

    // Written in place: the file under its own name changes, and no other name appears beside it.
    run = runProgram(QList<QByteArray>{"replace", file, "--find", "0,0,200", "--with", "1,2,3", "-i"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QByteArray expected = withZeroFourthBytes(fixtureBytes());
    setEntry(expected, 0, 1, 2, 3);
    QCOMPARE(readRaw(file), expected);
    // The .act file comes from the conversion above, which wrote beside the input, so two names
    // are expected and no temporary one.
    QList<QByteArray> names{name, base + ".act"};
    std::sort(names.begin(), names.end());
    QCOMPARE(rawNames(where), names);

    // An output that is the input under another name (a hard link) is the input: refused, unchanged.
    QCOMPARE(::link(file.constData(), (root + "/link.gpl").constData()), 0);
    // By its extension the output would become a GIMP palette, but link.gpl and the .DAT file are
    // one file, so writing it would change what the input is.
    run = runProgram(QList<QByteArray>{"convert", file, "-o", root + "/link.gpl"});
    QCOMPARE(run.code, 1);
    // The message names the input with its bytes escaped, not the link by which the output was
    // reached.
    QVERIFY2(run.err.contains(shownPath + QStringLiteral(": not changed in place: it is a")),
             qPrintable(run.err));
    QCOMPARE(readRaw(file), expected);
}

// No window system is needed, even though the tests drive the window's commands: the dialogs are
// answered through the fixture.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
