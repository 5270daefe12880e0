/*
 * Tests how the palette editor takes its command line, at three depths. Rows of arguments go
 * through CommandLine::parse in process, against a made-up working folder. The built program then
 * runs as a child process for --help and --version. Last, a real file with a Latin-1 name goes
 * from an argv array through parse into a document, is edited and saved, and its bytes on disk are
 * compared.
 */
#include "CommandLine.h"
#include "DocumentFixture.h"
#include "base/PosixName.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads through POSIX calls, so the name's bytes reach the system unchanged. The buffer is twice
// the 1024 bytes the test writes: a file that grew compares unequal instead of being cut to fit.
QByteArray readRaw(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    QByteArray bytes(2048, '\0');
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    // A failed read gives -1, held to 0 so the result is empty; a short one loses the buffer's
    // zero padding, which could pass for palette bytes.
    return bytes.left(qMax<ssize_t>(n, 0));
}

} // namespace

class tst_EditorCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void arguments_data();
    void arguments();
    void theProgramAnswersHelpAndVersion_data();
    void theProgramAnswersHelpAndVersion();
    void opensAndSavesANameThatIsNotUtf8_data();
    void opensAndSavesANameThatIsNotUtf8();
};

void tst_EditorCommandLine::initTestCase()
{
    // Qt Test runs this before the first test; the "version" row of arguments_data expects the two
    // strings joined by a space. The child process does not inherit them.
    QCoreApplication::setApplicationName("Terravane Palette Editor");
    QCoreApplication::setApplicationVersion("1.3.0");
}

void tst_EditorCommandLine::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("out"); // a line the output holds
    QTest::addColumn<QString>("err"); // a line the error output holds
    // clang-format off
    QTest::newRow("nothing") << QStringList{} << false << 0 << "" << "" << "";
    QTest::newRow("absolute file") << QStringList{"/data/PAL1.DAT"} << false << 0 << "/data/PAL1.DAT" << "" << "";
    QTest::newRow("relative file") << QStringList{"maps/PAL2.DAT"} << false << 0 << "/home/modder/maps/PAL2.DAT" << "" << "";
    QTest::newRow("single dots dropped, .. kept") << QStringList{"../x/./PAL3.DAT"} << false << 0 << "/home/modder/../x/PAL3.DAT" << "" << "";
    // If lnk pointed to /data/pals, the system would resolve this to /data/PAL1.DAT, while
    // cancelling "lnk/.." as text would give /home/modder/PAL1.DAT, another file.
    QTest::newRow(".. after a link kept for the system") << QStringList{"lnk/../PAL1.DAT"} << false << 0 << "/home/modder/lnk/../PAL1.DAT" << "" << "";
    QTest::newRow("file URL") << QStringList{"file:///data/my%20pals/PAL4.DAT"} << false << 0 << "/data/my pals/PAL4.DAT" << "" << "";
    // %E9 is the single byte E9, which followed by "t" is not valid UTF-8, so the expected name is
    // built from raw bytes by PosixName::decoded.
    QTest::newRow("file URL of Latin-1 bytes") << QStringList{"file:///data/%E9t%E9/PAL%C9.DAT"} << false << 0 << PosixName::decoded("/data/\xe9t\xe9/PAL\xc9.DAT") << "" << "";
    QTest::newRow("file URL of UTF-8") << QStringList{"file:///data/%C3%A9t%C3%A9/PAL.DAT"} << false << 0 << "/data/été/PAL.DAT" << "" << "";
    QTest::newRow("name like an option after --") << QStringList{"--", "-odd.dat"} << false << 0 << "/home/modder/-odd.dat" << "" << "";
    QTest::newRow("version") << QStringList{"--version"} << true << 0 << "" << "Terravane Palette Editor 1.3.0" << "";
    QTest::newRow("help") << QStringList{"--help"} << true << 0 << "" << "Edits the colour palettes of the game Terravane." << "";
    QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << true << 1 << "" << "" << "Only one file can be opened.";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 1 << "" << "" << "Unknown option 'bogus'.";
    // clang-format on
}

void tst_EditorCommandLine::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, exits);
    QFETCH(int, exitCode);
    QFETCH(QString, file);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The first argument stands for the program's name, as argv[0] does. Relative files are joined
    // to the folder given here, so the rows do not depend on where the test runs.
    const CommandLine::Result r = CommandLine::parse(QStringList{"terravane-palette-editor"} + arguments,
                                                     "/home/modder");
    QCOMPARE(r.exit, exits);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.file, file);
    // Emptiness must agree both ways, so a row that expects no output fails when something is
    // printed.
    QCOMPARE(r.out.isEmpty(), out.isEmpty());
    QVERIFY2(r.out.split(u'\n').contains(out) || out.isEmpty(), qPrintable(r.out));
    QCOMPARE(r.err.isEmpty(), err.isEmpty());
    QVERIFY2(r.err.split(u'\n').contains(err) || err.isEmpty(), qPrintable(r.err));
}

void tst_EditorCommandLine::theProgramAnswersHelpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("line");
    QTest::newRow("version") << "--version"
                             << "Terravane Palette Editor 1.3.0";
    QTest::newRow("help") << "--help"
                          << "Edits the colour palettes of the game Terravane.";
}

// The program itself answers before any window opens, with no window system at all (ssh, packaging).
void tst_EditorCommandLine::theProgramAnswersHelpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QString, line);
    QProcess program;
    // QT_QPA_PLATFORM goes too, or a platform set for the test run, such as offscreen, would stand
    // in for the missing window system.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(TPE_EDITOR, {option});
    // False on a timeout and also when the program could not be started. The exit status is
    // checked before the code, which means nothing after a crash.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(out.split(u'\n').contains(line), qPrintable(out));
}

void tst_EditorCommandLine::opensAndSavesANameThatIsNotUtf8_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute") << false;
    QTest::newRow("relative, from a folder that is not UTF-8") << true;
}

// terravane-palette-editor FILE, where FILE and its folder are Latin-1 bytes: the window opens that
// file, names it readably, and Save writes it under its own name.
void tst_EditorCommandLine::opensAndSavesANameThatIsNotUtf8()
{
    QFETCH(bool, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\xe9t\xe9";
    const QByteArray file = folder + "/PAL\xc9T\xc9.DAT";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    // Four bytes an entry, so entry 1 starts at byte 4; the grid shows it in row 2, one below its
    // index.
    QByteArray palette(1024, '\0');
    palette[4] = char(9); // entry 1 red
    {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, palette.constData(), 1024), ssize_t(1024));
        QCOMPARE(::close(fd), 0);
    }

    // The arguments as the system hands them to main.
    QByteArray program("terravane-palette-editor");
    QByteArray argument = relative ? QByteArray("PAL\xc9T\xc9.DAT") : file;
    // Ends in a null pointer like main's argv, which the count of 2 leaves out. The pointers lead
    // into the two byte arrays above, which must outlive the call.
    char *argv[] = {program.data(), argument.data(), nullptr};
    const QByteArray previous = QFile::encodeName(QDir::currentPath());
    if (relative)
        QCOMPARE(::chdir(folder.constData()), 0);
    const CommandLine::Result r = CommandLine::parse(2, argv);
    // Back before the file is opened: a relative r.file would no longer be found from here, so
    // parse must already have made it complete.
    QCOMPARE(::chdir(previous.constData()), 0);
    QVERIFY(!r.exit);

    DocumentFixture f;
    QVERIFY(f.doc.openFile(r.file).ok());
    QVERIFY(f.dialogs.messages.isEmpty());
    // The doubled backslashes make literal text: each byte that is not UTF-8 is shown as \x and
    // two hex digits.
    const QString shown = dir.path() + QStringLiteral("/\\xe9t\\xe9/PAL\\xc9T\\xc9.DAT");
    QVERIFY2(f.doc.title().endsWith(QStringLiteral(" - ") + shown), qPrintable(f.doc.title()));
    QCOMPARE(f.grid().TextMatrix(2, PaletteDocument::ColRed), QStringLiteral("9"));

    f.grid().setTextMatrix(2, PaletteDocument::ColRed, QStringLiteral("77"));
    f.doc.Save();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].text, shown + QStringLiteral(" saved"));
    palette[4] = char(77);
    // Reading by the original bytes shows that Save wrote to that name, not to one made from the
    // readable form, and that byte 4 alone changed.
    QCOMPARE(readRaw(file), palette);
}

QTEST_GUILESS_MAIN(tst_EditorCommandLine)
#include "tst_EditorCommandLine.moc"
