/*
 * Exercises reading, decoding, encoding and writing of 1024-byte palette files: 256 entries of
 * red, green, blue and a fourth byte that is ignored on reading and written as 0. The helpers
 * supply expected bytes, either from the stored fixture or computed, and the tests compare them
 * with what reaches the disk. Reading is tried on good, wrongly sized and unusual paths. Writing
 * is tried on new, longer, linked, read-only and size-limited targets, where a failed write must
 * leave the old content intact. All files written go into one temporary directory shared by the
 * tests.
 */
#include "TestFiles.h"
#include "palette/PaletteFile.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray fixture()
{
    QFile f(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The fixture as Save writes it back: the fourth byte of every entry 0.
QByteArray fixtureAsSaved()
{
    QByteArray bytes = fixture();
    // Fourth bytes sit at 3, 7, 11 and so on, up to 1023 in a 1024-byte file.
    for (qsizetype i = 3; i < bytes.size(); i += 4)
        bytes[i] = '\0';
    return bytes;
}

// A computed palette of the right length whose fourth bytes are already 0, so it can be compared
// unchanged with the file written. Channel bytes wrap at 256: byte 9 is 279 & 0xFF = 23.
QByteArray newPalette()
{
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 1024; ++i)
        bytes[i] = char(i % 4 == 3 ? 0 : (i * 31) & 0xFF);
    return bytes;
}

} // namespace

class tst_PaletteFile : public QObject
{
    Q_OBJECT

private slots:
    void readsAPalette();
    void encodesEntriesWithAZeroFourthByte();
    // Qt Test calls this to fill the table for refusesOtherLengths, which then runs once per row;
    // the _data suffix makes the pairing.
    void refusesOtherLengths_data();
    void refusesOtherLengths();
    void failsOnWhatIsNoFile();
    void writesWholeFiles();
    void keepsPermissionsAndWritesThroughLinks();
    void refusedWritesLeaveTheOldFile();
    void fullDiskLeavesTheOldFile();

private:
    // Lives as long as the test object, so files of earlier tests are still there in later ones.
    // Each test uses its own file names; a new test must avoid those already taken, and also
    // missing.dat and nowhere.dat, which have to stay absent.
    QTemporaryDir m_dir;
};

void tst_PaletteFile::readsAPalette()
{
    const PaletteFile::ReadResult r = PaletteFile::read(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
    QCOMPARE(r.status, PaletteFile::ReadResult::Status::Ok);
    // Entries 0, 1, 5 and 6 read by hand from the fixture's bytes; the fourth bytes are not colour.
    QCOMPARE(r.palette.entries[0], (PaletteEntry{0, 0, 255}));
    QCOMPARE(r.palette.entries[1], (PaletteEntry{1, 7, 254}));
    QCOMPARE(r.palette.entries[5], (PaletteEntry{0, 0, 0}));
    QCOMPARE(r.palette.entries[6], (PaletteEntry{255, 255, 255}));
    const QByteArray bytes = fixture();
    for (int i = 0; i < Palette::Size; ++i) {
        const PaletteEntry &e = r.palette.entries[i];
        // Entry i starts at byte 4 * i, so entry 5 takes bytes 20 to 22 and byte 23 is left out.
        const QByteArray channels = bytes.mid(4 * i, 3);
        QCOMPARE(int(e.red), int(quint8(channels[0])));
        QCOMPARE(int(e.green), int(quint8(channels[1])));
        QCOMPARE(int(e.blue), int(quint8(channels[2])));
    }
    // The format holds nothing but colours, so names stay empty after a read.
    QVERIFY(r.palette.names.isEmpty());

    // Written back, the same entries with every fourth byte 0.
    const QString path = m_dir.filePath("PALBACK.DAT");
    QCOMPARE(PaletteFile::write(path, r.palette), PaletteFile::WriteStatus::Ok);
    QCOMPARE(readBytes(path), fixtureAsSaved());
}

void tst_PaletteFile::encodesEntriesWithAZeroFourthByte()
{
    Palette palette;
    palette.entries[0] = {1, 2, 3};
    palette.entries[255] = {250, 251, 252};
    QByteArray expected(1024, '\0');
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 3;
    // Entry 255 starts at 4 * 255 = 1020; byte 1023, the last, stays 0. Values above 127 also
    // check that channels survive a signed char.
    expected[1020] = char(250);
    expected[1021] = char(251);
    expected[1022] = char(252);
    QCOMPARE(PaletteFile::encode(palette), expected);

    const std::optional<Palette> decoded = PaletteFile::decode(expected);
    QVERIFY(decoded);
    QCOMPARE(decoded->entries, palette.entries);
    // One byte short and one byte long are both refused, so decode neither pads nor truncates.
    QVERIFY(!PaletteFile::decode(expected.left(1023)));
    QVERIFY(!PaletteFile::decode(expected + '\0'));
}

void tst_PaletteFile::refusesOtherLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << 0;
    QTest::newRow("1023 bytes") << 1023;
    QTest::newRow("1025 bytes") << 1025;
    QTest::newRow("2048 bytes") << 2048;
    QTest::newRow("10 MiB") << 10 * 1024 * 1024;
}

void tst_PaletteFile::refusesOtherLengths()
{
    QFETCH(int, length);
    const QString path = m_dir.filePath(QStringLiteral("len.dat"));
    QVERIFY(writeBytes(path, QByteArray(length, 'x')));
    const PaletteFile::ReadResult r = PaletteFile::read(path);
    QCOMPARE(r.status, PaletteFile::ReadResult::Status::WrongLength);
    // The result carries the real file length even when the content is refused.
    QCOMPARE(r.length, qint64(length));
}

void tst_PaletteFile::failsOnWhatIsNoFile()
{
    using Status = PaletteFile::ReadResult::Status;
    QCOMPARE(PaletteFile::read(m_dir.filePath("missing.dat")).status, Status::Failed);
    QCOMPARE(PaletteFile::read(m_dir.path()).status, Status::Failed);
    QCOMPARE(PaletteFile::read(QString()).status, Status::Failed);
    const QString fifo = m_dir.filePath("fifo");
    // A blocking open of a FIFO for reading waits for a writer, and none ever comes here, so such
    // a read would hang the test run.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(PaletteFile::read(fifo).status, Status::Failed); // must not block
    const QString dangling = m_dir.filePath("dangling.dat");
    QVERIFY(QFile::link(m_dir.filePath("nowhere.dat"), dangling));
    QCOMPARE(PaletteFile::read(dangling).status, Status::Failed);
}

void tst_PaletteFile::writesWholeFiles()
{
    const QString path = m_dir.filePath("PALNEW.DAT");
    QCOMPARE(PaletteFile::write(path, newPalette()), PaletteFile::WriteStatus::Ok);
    QCOMPARE(readBytes(path), newPalette());
    // Onto a longer file: exactly the new bytes remain.
    QVERIFY(writeBytes(path, QByteArray(4096, 'y')));
    QCOMPARE(PaletteFile::write(path, newPalette()), PaletteFile::WriteStatus::Ok);
    QCOMPARE(readBytes(path), newPalette());
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"PALNEW*"}, QDir::Files | QDir::Hidden), QStringList{"PALNEW.DAT"});
}

void tst_PaletteFile::keepsPermissionsAndWritesThroughLinks()
{
    const QString target = m_dir.filePath("PALMODE.DAT");
    QVERIFY(writeBytes(target, fixture()));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString link = m_dir.filePath("PALLINK.DAT");
    QVERIFY(QFile::link(target, link));

    QCOMPARE(PaletteFile::write(link, newPalette()), PaletteFile::WriteStatus::Ok);
    // Renaming a new file over the link's own path would turn the link into a regular file and
    // leave the target unchanged.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), newPalette());
    struct stat st
    {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    QCOMPARE(int(st.st_mode & 07777), 0640);
}

void tst_PaletteFile::refusedWritesLeaveTheOldFile()
{
    // Read-only by its mode bits: refused even for root, who could write it.
    const QString readOnly = m_dir.filePath("PALRO.DAT");
    QVERIFY(writeBytes(readOnly, fixture()));
    QCOMPARE(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    QCOMPARE(PaletteFile::write(readOnly, newPalette()), PaletteFile::WriteStatus::Failed);
    QCOMPARE(readBytes(readOnly), fixture());

    QCOMPARE(PaletteFile::write(m_dir.filePath("no/such/folder/PAL.DAT"), newPalette()),
             PaletteFile::WriteStatus::Failed);
    // An existing directory as the target must be refused and left in place.
    QCOMPARE(PaletteFile::write(m_dir.path(), newPalette()), PaletteFile::WriteStatus::Failed);
    QVERIFY(QFileInfo(m_dir.path()).isDir());
}

void tst_PaletteFile::fullDiskLeavesTheOldFile()
{
    const QString path = m_dir.filePath("PALFULL.DAT");
    QVERIFY(writeBytes(path, fixture()));

    // A file size limit makes every write past 512 bytes fail as a full disk would.
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ ends the process by default. Ignoring it before the limit is lowered makes the
    // oversized write return an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit drops; the hard one stays, so the old value can be restored without
    // privileges. 512 is half of a palette, so the failure comes partway through.
    small.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The status is kept and compared only after limit and handler are restored, because a failing
    // QCOMPARE returns at once and would leave later tests under the limit.
    const PaletteFile::WriteStatus status = PaletteFile::write(path, newPalette());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(status, PaletteFile::WriteStatus::Failed);
    QCOMPARE(readBytes(path), fixture());
    QCOMPARE(QDir(m_dir.path()).entryList({"PALFULL*"}, QDir::Files | QDir::Hidden),
             QStringList{"PALFULL.DAT"});
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(tst_PaletteFile)
#include "tst_PaletteFile.moc"
