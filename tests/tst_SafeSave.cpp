/*
 * Runs SafeSave against real files and judges the outcome from outside, by bytes, inode, mode,
 * owner and remaining files. A save may go through a temporary file renamed over the old one or
 * write in place, and many tests fix which of the two a given file must get. The program is also
 * its own helper: main() hands arguments starting with "--save-" to childMain(), which saves as
 * another user, on a full disk or in a loop, and reports by standard output and exit code. The
 * tests share m_dir, and most work in a folder of their own inside it.
 */
#include "TestFiles.h"
#include "base/SafeSave.h"

#include <QtTest>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/mount.h>

#include <csignal>
#include <cstring>
#include <future>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Contents told apart by their bytes; the sizes differ so a half-written file shows.
QByteArray pattern(char seed, int size)
{
    QByteArray bytes(size, '\0');
    // The step 7 runs through all 256 byte values before it repeats. Patterns of two seeds differ
    // at every offset, 'o' and 'n' starting with 111 and 110, so a mix of both equals neither.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

// Both are 1024 bytes long, so a check of the size cannot tell them apart and the tests compare
// contents.
const QByteArray kOld = pattern('o', 1024);
const QByteArray kNew = pattern('n', 1024);

// Uses lstat(), so a symlink is described itself and not the file it leads to. The word struct is
// needed because stat is also a function.
struct stat statOf(const QString &path)
{
    struct stat st
    {};
    // Inode 0 stands for a path that could not be examined, such as the file of the "new file" row
    // before its save.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}

// Sets exactly these bits, as the umask does not apply to chmod(). Gives 0 on success, which
// callers compare.
int chmodTo(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

// Hidden temporary files of ours in a folder.
QStringList leftovers(const QString &folder)
{
    // The names start with a dot, so without QDir::Hidden the list would be empty and the checks
    // on it would prove nothing. Gives bare names, without the folder.
    return QDir(folder).entryList({QStringLiteral(".*.tpe-save~")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Root is not held by permission bits, so some tests prepare their files differently or skip by
// this answer.
bool isRoot()
{
    return ::geteuid() == 0;
}

uid_t nobodyUid()
{
    // The number is taken out at once because getpwnam() returns storage of its own that a later
    // call may overwrite.
    const passwd *pw = ::getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

gid_t nobodyGid()
{
    const passwd *pw = ::getpwnam("nobody");
    return pw ? pw->pw_gid : 65534;
}

// The test program run as a child: as another user, or saving in a loop until it is killed.
int childMain(int argc, char **argv)
{
    // main() has made sure that argv[1] exists. Exit codes from 100 up mean that the preparation
    // or a save failed, or that the arguments were not understood.
    const QString mode = QString::fromLocal8Bit(argv[1]);
    // The order of the drop matters: groups first and the user id last, since after setuid() the
    // process has no right left to change its groups.
    if (mode == QLatin1String("--save-as-user") && argc == 3) {
        // Root drops to nobody, so permissions apply as they do to any user; others stay themselves.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGid()) != 0 || ::setuid(nobodyUid()) != 0))
            return 100;
        const SafeSave::Result r = SafeSave::write(QString::fromLocal8Bit(argv[2]), kNew);
        // The parent compares this line as text, so the order status, method, error code is fixed
        // by folderTheUserCannotWrite().
        std::printf("%d %d %d\n", int(r.status), int(r.method), r.errorCode);
        return 0;
    }
    if (mode == QLatin1String("--save-full-disk") && argc == 3) {
        // Run in a namespace of its own (unshare -rm): a 64 KB tmpfs on the folder, filled up.
        const QByteArray folder = argv[2];
        // The mount belongs to the child's own namespace, so it covers the folder only for this
        // process and is gone when it ends.
        if (::mount("none", folder.constData(), "tmpfs", 0, "size=64k") != 0)
            return 103;
        const QString dir = QString::fromLocal8Bit(folder);
        const QString file = dir + QStringLiteral("/PAL1.DAT");
        // The old file is written before the disk is filled, so it already owns the space that the
        // save in place needs.
        if (!writeBytes(file, kOld))
            return 104;
        QFile filler(dir + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return 105;
        const QByteArray block(4096, 'f');
        // QFile buffers its writes, so flush() is what brings the lack of space to light; the loop
        // ends at the first block that does not fit.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        const SafeSave::Result existing = SafeSave::write(file, kNew);
        const SafeSave::Result fresh = SafeSave::write(dir + QStringLiteral("/PAL2.DAT"), kNew);
        // Three groups of results and the list of leftover names, which stays empty after the last
        // bar when there are none. fullDiskWritesInPlace() expects this very format.
        std::printf("%d %d %d %d|%d %d|%s|%s\n",
                    int(existing.status),
                    int(existing.method),
                    existing.errorCode,
                    int(readBytes(file) == kNew),
                    int(fresh.status),
                    fresh.errorCode,
                    qPrintable(fresh.cause()),
                    qPrintable(leftovers(dir).join(u',')));
        return 0;
    }
    if (mode == QLatin1String("--save-forever") && argc == 3) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        // Standard output is a pipe here and would hold the line back; without the flush the
        // parent would wait for it in vain. It is sent before the first save, so a kill can also
        // hit that one.
        std::printf("started\n");
        std::fflush(stdout);
        // Turn flips between 0 and 1, so old and new contents alternate and a save in progress
        // mostly replaces different bytes.
        for (int turn = 0;; turn ^= 1) {
            // A failed save ends the child by a normal exit, which the parent tells from its own
            // kill.
            if (!SafeSave::write(path, turn ? kNew : kOld).ok())
                return 101;
        }
    }
    return 102;
}

} // namespace

class tst_SafeSave : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this one once before the other slots, which then run in the order declared here.
    void initTestCase();
    void savesKeepingTheFile_data();
    void savesKeepingTheFile();
    void refusesWhatIsNoFile();
    void folderTheUserCannotWrite();
    void fileSizeLimitFailsTheSave_data();
    void fileSizeLimitFailsTheSave();
    void killAtAnyMomentLeavesAWholeFile();
    void folderDefaultAclKeepsTheFileInPlace();
    void fullDiskWritesInPlace();
    void writesThroughALinkAndDotDot();
    void temporaryNameFitsTheLimit_data();
    void temporaryNameFitsTheLimit();
    void holdMakesAnotherWriterWait();

private:
    // Removes itself with its contents when the test object goes, so folders inside must be
    // writable again by then.
    QTemporaryDir m_dir;
};

void tst_SafeSave::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Other users (the child as nobody) must reach the folder.
    QCOMPARE(chmodTo(m_dir.path(), 0755), 0);
}

// Bits to be combined with |, as in HardLink | Leftover, which is 66; the table therefore carries
// them as an int.
enum Setup {
    NoFile = 1,
    HardLink = 2,
    OwnedByNobody = 4,
    ViaSymlink = 8,
    UserAttribute = 16,
    LongerOld = 32,
    Leftover = 64,
};

void tst_SafeSave::savesKeepingTheFile_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("mode");
    QTest::addColumn<SafeSave::Status>("status");
    QTest::addColumn<SafeSave::Method>("method");

    using S = SafeSave::Status;
    using M = SafeSave::Method;
    // clang-format off
    QTest::newRow("new file") << int(NoFile) << 0 << S::Ok << M::Rename;
    // The modes are octal, and a rename brings in a new file, so the old bits have to be carried
    // over to it.
    QTest::newRow("mode 644 kept") << 0 << 0644 << S::Ok << M::Rename;
    QTest::newRow("mode 600 kept") << 0 << 0600 << S::Ok << M::Rename;
    QTest::newRow("mode 200 stays 200") << 0 << 0200 << S::Ok << M::Rename;
    QTest::newRow("mode 604 kept") << 0 << 0604 << S::Ok << M::Rename;
    // On Linux a change of owner clears this bit, so it would be lost if the mode were set before
    // the owner.
    QTest::newRow("mode 4755 keeps its set-user-id bit") << 0 << 04755 << S::Ok << M::Rename;
    // The old file has 4096 bytes and the new contents 1024; no tail of the old may remain.
    QTest::newRow("longer old file cut to length") << int(LongerOld) << 0644 << S::Ok << M::Rename;
    QTest::newRow("written through a symlink") << int(ViaSymlink) << 0640 << S::Ok << M::Rename;
    QTest::newRow("leftover of a killed save removed") << int(Leftover) << 0644 << S::Ok << M::Rename;
    // After a rename the second name would still lead to the old inode and its old bytes, so this
    // file must be written in place.
    QTest::newRow("second hard link keeps the file") << int(HardLink) << 0644 << S::Ok << M::InPlace;
    QTest::newRow("leftover removed by an in-place save") << int(HardLink | Leftover) << 0644 << S::Ok << M::InPlace;
    QTest::newRow("extended attribute keeps the file") << int(UserAttribute) << 0644 << S::Ok << M::InPlace;
    QTest::newRow("owned by nobody, saved by root") << int(OwnedByNobody) << 0644 << S::Ok << M::Rename;
    QTest::newRow("owned by nobody with a second hard link") << int(OwnedByNobody | HardLink) << 0664 << S::Ok << M::InPlace;
    // The mode decides, not what the system would allow: a rename needs only the folder's
    // permission, and root could write anyway. The method in the refused rows is not compared.
    QTest::newRow("read-only 444 refused") << 0 << 0444 << S::ReadOnly << M::Rename;
    QTest::newRow("no permission at all refused") << 0 << 0 << S::ReadOnly << M::Rename;
    // The mode that counts is that of the file the link leads to.
    QTest::newRow("read-only through a symlink refused") << int(ViaSymlink) << 0400 << S::ReadOnly << M::Rename;
    QTest::newRow("read-only with a second hard link refused") << int(HardLink) << 0444 << S::ReadOnly << M::Rename;
    // clang-format on
}

void tst_SafeSave::savesKeepingTheFile()
{
    QFETCH(int, setup);
    QFETCH(int, mode);
    QFETCH(SafeSave::Status, status);
    QFETCH(SafeSave::Method, method);

    if ((setup & OwnedByNobody) && !isRoot())
        QSKIP("only root can give a file to another user");

    // A folder for each row, so the check for leftovers at the end sees only this save.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("case-XXXXXX")));
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("PAL1.DAT"));
    const QString link = dir.filePath(QStringLiteral("PALLINK.DAT"));
    const QString other = dir.filePath(QStringLiteral("PALHARD.DAT"));
    const QByteArray before = (setup & LongerOld) ? pattern('L', 4096) : kOld;

    if (!(setup & NoFile)) {
        // Written before the mode is set, since a file of mode 444 could no longer be opened for
        // writing by an ordinary owner.
        QVERIFY(writeBytes(file, before));
        if (setup & OwnedByNobody)
            QCOMPARE(::chown(QFile::encodeName(file).constData(), nobodyUid(), nobodyGid()), 0);
        // Comes after the change of owner, which may clear the set-user-id bit and which leaves
        // the file to nobody.
        QCOMPARE(chmodTo(file, mode), 0);
        if (setup & HardLink)
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        if (setup & UserAttribute) {
            // Stores the four bytes of "game" without a terminating zero; the same length is read
            // back at the end.
            if (::setxattr(QFile::encodeName(file).constData(), "user.origin", "game", 4, 0) != 0)
                QSKIP("this file system keeps no user attributes");
        }
    }
    if (setup & ViaSymlink)
        QVERIFY(QFile::link(file, link));
    if (setup & Leftover) // what a kill between creating and renaming leaves
        QVERIFY(writeBytes(SafeSave::temporaryPath(file), pattern('t', 100)));
    // Taken after the preparations, so what changes from here on is the save's doing.
    const struct stat old = statOf(file);

    const SafeSave::Result r = SafeSave::write((setup & ViaSymlink) ? link : file, kNew);

    QCOMPARE(r.status, status);
    const struct stat now = statOf(file);
    // A refused save must leave both the bytes and the inode alone; the same bytes in a new file
    // would not do.
    if (status != SafeSave::Status::Ok) {
        QCOMPARE(readBytes(file), before);
        QCOMPARE(now.st_ino, old.st_ino);
    } else {
        QCOMPARE(r.method, method);
        QCOMPARE(readBytes(file), kNew);
        // The target is the file itself even when the save was given the symlink.
        QCOMPARE(r.target, QFileInfo(file).absoluteFilePath());
        if (!(setup & NoFile)) {
            // Judged from outside: a rename makes a new inode, writing in place keeps it.
            QCOMPARE(now.st_ino == old.st_ino, method == SafeSave::Method::InPlace);
        }
    }
    if (!(setup & NoFile)) {
        // The mask keeps the permission, set-id and sticky bits and drops the file type that
        // st_mode also holds.
        QCOMPARE(int(now.st_mode & 07777), mode);
        QCOMPARE(now.st_uid, old.st_uid);
        QCOMPARE(now.st_gid, old.st_gid);
    }
    if (setup & HardLink) {
        // Both names must still lead to one inode with a link count of 2; equal bytes alone could
        // come from two separate files.
        QCOMPARE(statOf(other).st_ino, now.st_ino);
        QCOMPARE(int(now.st_nlink), 2);
        QCOMPARE(readBytes(other), readBytes(file));
    }
    // The link must still be a link and not have been replaced by a regular file.
    if (setup & ViaSymlink)
        QVERIFY(QFileInfo(link).isSymLink());
    if (setup & UserAttribute) {
        char value[8] = {};
        QCOMPARE(int(::getxattr(QFile::encodeName(file).constData(), "user.origin", value, sizeof value)), 4);
    }
    // Holds for refused saves too, and for the rows that put a leftover there themselves.
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void tst_SafeSave::refusesWhatIsNoFile()
{
    using S = SafeSave::Status;
    // An empty path is a failure, while a folder in the next line exists but is the wrong kind of
    // thing.
    QCOMPARE(SafeSave::write(QString(), kNew).status, S::Failed);
    QCOMPARE(SafeSave::write(m_dir.path(), kNew).status, S::NotAFile);
    QVERIFY(QFileInfo(m_dir.path()).isDir());

    // Missing folders are not created; the system's own error code has to reach the caller.
    const SafeSave::Result missing = SafeSave::write(m_dir.filePath("no/such/folder/PAL.DAT"), kNew);
    QCOMPARE(missing.status, S::Failed);
    QCOMPARE(missing.errorCode, ENOENT);
    QVERIFY(!missing.errorText().isEmpty());

    const QString fifo = m_dir.filePath("fifo");
    // Opening a FIFO for writing waits until someone reads from it, and nobody does here, so a
    // plain open would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(SafeSave::write(fifo, kNew).status, S::NotAFile); // must not block

    const QString loopA = m_dir.filePath("loopA");
    const QString loopB = m_dir.filePath("loopB");
    // QFile::link() takes the target first and the link's name second, so loopA leads to loopB and
    // back, with no file at the end.
    QVERIFY(QFile::link(loopB, loopA));
    QVERIFY(QFile::link(loopA, loopB));
    QCOMPARE(SafeSave::write(loopA, kNew).status, S::NotAFile);

    // A link to a file not there yet creates the file it names.
    const QString dangling = m_dir.filePath("PALDANGLING.DAT");
    QVERIFY(QFile::link(m_dir.filePath("PALCREATED.DAT"), dangling));
    QVERIFY(SafeSave::write(dangling, kNew).ok());
    QVERIFY(QFileInfo(dangling).isSymLink());
    QCOMPARE(readBytes(m_dir.filePath("PALCREATED.DAT")), kNew);
}

void tst_SafeSave::folderTheUserCannotWrite()
{
    // A writable palette in a folder its user cannot write: written in place. Root writes any folder,
    // so the save runs as nobody in a child process.
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/PAL2.DAT");
    QVERIFY(writeBytes(file, kOld));
    // Run by root, the file must belong to nobody so that the child may write it, while the folder
    // stays root's.
    if (isRoot())
        QCOMPARE(::chown(QFile::encodeName(file).constData(), nobodyUid(), nobodyGid()), 0);
    QCOMPARE(chmodTo(file, 0644), 0);
    QCOMPARE(chmodTo(folder, isRoot() ? 0755 : 0555), 0); // root's own folder is closed to nobody
    const struct stat old = statOf(file);

    // Starts this same program in its child mode and gives back the one line it prints. A child
    // that fails beforehand prints nothing, and the comparison fails.
    auto saveAsUser = [](const QString &path) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-as-user"), path});
        child.waitForFinished(30000);
        return QString::fromLatin1(child.readAllStandardOutput()).trimmed();
    };
    const QString ok
        = QStringLiteral("%1 %2 0").arg(int(SafeSave::Status::Ok)).arg(int(SafeSave::Method::InPlace));
    QCOMPARE(saveAsUser(file), ok);
    QCOMPARE(readBytes(file), kNew);
    // The same inode shows that the file was written in place and not replaced.
    QCOMPARE(statOf(file).st_ino, old.st_ino);
    QCOMPARE(statOf(file).st_uid, old.st_uid);

    // A new file there cannot be made at all.
    const QString failed = QStringLiteral("%1 %2 %3")
                               .arg(int(SafeSave::Status::Failed))
                               .arg(int(SafeSave::Method::Rename))
                               .arg(EACCES);
    // With no old file there is nothing to write in place, so the refusal to create a file in the
    // folder is the final answer.
    QCOMPARE(saveAsUser(folder + QStringLiteral("/PAL3.DAT")), failed);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/PAL3.DAT")));
    QCOMPARE(leftovers(folder), QStringList());
    // Opens the folder again so that m_dir can delete what is in it.
    QCOMPARE(chmodTo(folder, 0755), 0);
}

void tst_SafeSave::fileSizeLimitFailsTheSave_data()
{
    // The limit is in bytes. The hard link is there only to make the save write in place.
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<SafeSave::Method>("method");
    // clang-format off
    QTest::newRow("ulimit 0, rename") << 0 << false << SafeSave::Method::Rename;
    QTest::newRow("ulimit 0, in place") << 0 << true << SafeSave::Method::InPlace;
    // At 512 the write starts and breaks off halfway through the 1024 bytes, whereas at 0 not even
    // the first byte can be written.
    QTest::newRow("limit half the file, rename") << 512 << false << SafeSave::Method::Rename;
    QTest::newRow("limit half the file, in place puts the old bytes back") << 512 << true << SafeSave::Method::InPlace;
    // clang-format on
}

void tst_SafeSave::fileSizeLimitFailsTheSave()
{
    QFETCH(int, limit);
    QFETCH(bool, hardLink);
    QFETCH(SafeSave::Method, method);

    QTemporaryDir dir(m_dir.filePath(QStringLiteral("limit-XXXXXX")));
    const QString file = dir.filePath(QStringLiteral("PALFULL.DAT"));
    QVERIFY(writeBytes(file, kOld));
    if (hardLink)
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(dir.filePath("PALTWO.DAT")).constData())
                == 0);

    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; ignored, the write fails with EFBIG instead, and the
    // save can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = rlim_t(limit);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The checks wait until limit and handler are back: the limit would also hit a test log
    // written to a file, and a failing QCOMPARE leaves the function at once.
    const SafeSave::Result r = SafeSave::write(file, kNew);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(r.status, SafeSave::Status::Failed);
    QCOMPARE(r.method, method);
    QCOMPARE(r.errorCode, EFBIG);
    // In the half limit case in place, this is what shows that the part already overwritten was
    // put back.
    QCOMPARE(readBytes(file), kOld);
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void tst_SafeSave::killAtAnyMomentLeavesAWholeFile()
{
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("kill-XXXXXX")));
    const QString file = dir.filePath(QStringLiteral("PALKILL.DAT"));
    QVERIFY(writeBytes(file, kOld));
    QRandomGenerator random(13); // the same kill times on every run
    // The rounds share one file and nothing is cleaned up between them, so each child starts from
    // what the last kill left.
    for (int kill = 0; kill < 60; ++kill) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-forever"), file});
        // Waits for the child's "started", so the delay is measured from its loop and not from the
        // start of the process.
        QVERIFY(child.waitForReadyRead(30000));
        // From 200 up to just under 20000 microseconds, to hit a save at different stages.
        QThread::usleep(random.bounded(200, 20000));
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(30000));
        // Proves that the child was still saving; one that gave up with 101 would show a normal
        // exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = readBytes(file);
        QVERIFY2(bytes == kOld || bytes == kNew, qPrintable(QStringLiteral("kill %1").arg(kill)));
        // At most one leftover may be there even after many kills, since a file's temporary name
        // is the same each time and is reused.
        const QStringList left = leftovers(dir.path());
        QVERIFY(left.isEmpty() || left == QStringList{QFileInfo(SafeSave::temporaryPath(file)).fileName()});
    }
    // One undisturbed save must clear away what the last kill left.
    QVERIFY(SafeSave::write(file, kNew).ok());
    QCOMPARE(leftovers(dir.path()), QStringList());
    // Lists the whole folder, so a stray file under some other name would show as well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"PALKILL.DAT"});
}

void tst_SafeSave::folderDefaultAclKeepsTheFileInPlace()
{
    // A folder whose default ACL lets another user read and write; a palette of mode 640 in it
    // without an ACL of its own. A rename would give the new file the folder's ACL.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("acl-XXXXXX")));
    const QString file = dir.filePath(QStringLiteral("PAL1.DAT"));
    // Written before the folder gets its default ACL, which only files created afterwards inherit;
    // so this file has mode bits alone.
    QVERIFY(writeBytes(file, kOld));
    QCOMPARE(chmodTo(file, 0640), 0);
    acl_t folderDefault = ::acl_from_text(
        QStringLiteral("u::rwx,g::r-x,o::---,u:%1:rw-,m::rwx").arg(nobodyUid()).toLatin1().constData());
    QVERIFY(folderDefault);
    // The result is kept so that the ACL can be freed before a possible skip leaves the function.
    const int set = ::acl_set_file(QFile::encodeName(dir.path()).constData(), ACL_TYPE_DEFAULT, folderDefault);
    ::acl_free(folderDefault);
    if (set != 0)
        QSKIP("this file system takes no ACLs");

    const SafeSave::Result r = SafeSave::write(file, kNew);
    QVERIFY(r.ok());
    QCOMPARE(r.method, SafeSave::Method::InPlace);
    QCOMPARE(readBytes(file), kNew);
    acl_t now = ::acl_get_file(QFile::encodeName(file).constData(), ACL_TYPE_ACCESS);
    QVERIFY(now);
    // Gives 0 when the mode bits express the whole ACL and 1 when it holds more, such as an entry
    // for a named user.
    const int extended = ::acl_equiv_mode(now, nullptr);
    ::acl_free(now);
    QCOMPARE(extended, 0); // still the mode bits alone
    QCOMPARE(statOf(file).st_mode & 07777, mode_t(0640));
    QCOMPARE(leftovers(dir.path()), QStringList());

    // A new file in that folder is made as any new file there is.
    QVERIFY(SafeSave::write(dir.filePath(QStringLiteral("PAL2.DAT")), kNew).ok());
}

void tst_SafeSave::fullDiskWritesInPlace()
{
    // On a full disk the temporary file cannot be written, but the old file's own block takes the
    // 1024 bytes; a new file cannot be written at all and says why.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("full-XXXXXX")));
    QProcess child;
    // The option r makes the caller root in a new user namespace, which permits the mount; m gives
    // it mounts of its own.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--save-full-disk"),
                 dir.path()});
    // Skips when unshare cannot be started or is refused, and also when the child could not
    // prepare its disk and left with one of its own codes.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        QSKIP("no user namespace to mount a small tmpfs in");
    // The "0 1" stands for no error and for the new bytes being in the old file; nothing between
    // the last bar and the line end means no leftovers.
    const QString expected = QStringLiteral("%1 %2 0 1|%3 %4|The disk is full.|\n")
                                 .arg(int(SafeSave::Status::Ok))
                                 .arg(int(SafeSave::Method::InPlace))
                                 .arg(int(SafeSave::Status::Failed))
                                 .arg(ENOSPC);
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()), expected);
}

void tst_SafeSave::writesThroughALinkAndDotDot()
{
    // lnk leads to a/b, so lnk/.. is a: the system's way, not the text's.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("dotdot-XXXXXX")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    // The link's target is relative and is resolved from the folder the link lies in.
    QVERIFY(QFile::link(QStringLiteral("a/b"), dir.filePath(QStringLiteral("lnk"))));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("a/PAL1.DAT")), kOld));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("PAL1.DAT")), kOld));

    // The first name exists in a and the second does not, so both replacing and creating go
    // through the link.
    for (const QString &name : {QStringLiteral("PAL1.DAT"), QStringLiteral("PAL2.DAT")}) {
        // Shortened as text, this path would lose "lnk/.." and name the file in the outer folder.
        const SafeSave::Result r = SafeSave::write(dir.path() + QStringLiteral("/lnk/../") + name, kNew);
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("a/") + name)), kNew);
    }
    // The outer folder holds a file of the same name as a decoy: it must keep its old bytes, and
    // no PAL2.DAT may appear beside it.
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("PAL1.DAT"))), kOld);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("PAL2.DAT"))));
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(leftovers(dir.filePath(QStringLiteral("a"))), QStringList());
}

void tst_SafeSave::temporaryNameFitsTheLimit_data()
{
    // A folder holds names of up to 255 bytes; the temporary name adds a dot and ".tpe-save~".
    QTest::addColumn<QString>("name");
    // The additions take 1 + 10 = 11 bytes, so a name of up to 244 fits whole; with 245 the result
    // would be 256, one too many.
    QTest::addColumn<bool>("whole"); // the temporary name holds the whole name
    QTest::newRow("short") << QStringLiteral("PAL1.DAT") << true;
    QTest::newRow("244 bytes") << QString(240, u'P') + QStringLiteral(".DAT") << true;
    QTest::newRow("245 bytes") << QString(241, u'P') + QStringLiteral(".DAT") << false;
    QTest::newRow("255 bytes") << QString(251, u'P') + QStringLiteral(".DAT") << false;
    // Bytes count, not characters: 1 + 125 * 2 + 4 is 255. The single byte in front puts the
    // two-byte characters at odd offsets, so a cut at an even one would split a character.
    QTest::newRow("255 bytes, two-byte characters after one")
        << u'P' + QString(125, QChar(0xE9)) + QStringLiteral(".DAT") << false;
    QTest::newRow("255 bytes, three-byte characters")
        << QString(83, QChar(0x20AC)) + QStringLiteral(".DAT") + u'P' << false;
}

void tst_SafeSave::temporaryNameFitsTheLimit()
{
    QFETCH(QString, name);
    QFETCH(bool, whole);
    const QString folder = m_dir.path() + QStringLiteral("/lnk/..");
    const QString tmp = SafeSave::temporaryPath(folder + u'/' + name);
    QVERIFY2(tmp.startsWith(folder + QStringLiteral("/.")), qPrintable(tmp)); // beside it, ".." kept
    // Skips the folder and the slash after it.
    const QString tmpName = tmp.mid(folder.size() + 1);
    const QByteArray bytes = tmpName.toUtf8();
    QVERIFY2(bytes.size() <= 255, qPrintable(QString::number(bytes.size())));
    QVERIFY(tmpName.endsWith(QLatin1String(".tpe-save~")));
    QCOMPARE(QString::fromUtf8(bytes), tmpName); // no character cut in two
    if (whole) {
        QCOMPARE(tmpName, u'.' + name + QStringLiteral(".tpe-save~"));
        return;
    }
    // A shortened name must still use most of the room, so no more is cut away than needed.
    QCOMPARE(bytes.size() >= 240, true);
    // The same name gives the same temporary name (the next save finds a leftover); another long
    // name that starts alike gets another.
    QCOMPARE(SafeSave::temporaryPath(folder + u'/' + name), tmp);
    QString other = name;
    // The change is five characters from the end, in the part that shortening drops. If only the
    // beginning counted, two files in one folder would share a temporary file.
    other[other.size() - 5] = u'Q';
    QVERIFY(SafeSave::temporaryPath(folder + u'/' + other) != tmp);

    // And a save of a file of that name leaves no temporary file behind.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("long-XXXXXX")));
    const QString file = dir.path() + u'/' + name;
    // The first save creates the file and the second replaces it, so the long name goes through
    // both cases.
    QVERIFY(SafeSave::write(file, kOld).ok());
    QVERIFY(SafeSave::write(file, kNew).ok());
    QCOMPARE(readBytes(file), kNew);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void tst_SafeSave::holdMakesAnotherWriterWait()
{
    // A writer holds the file from its read to its write (in another thread, as a second program
    // would): a save meanwhile waits for it and then writes over its result, never under it.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("hold-XXXXXX")));
    const QString file = dir.filePath(QStringLiteral("PAL1.DAT"));
    QVERIFY(writeBytes(file, kOld));
    // Released only once the Hold exists, so the save below cannot get in before it.
    QSemaphore held;
    // With launch::async the writer surely gets a thread of its own; a deferred one would not run
    // before get(), and acquire() would wait forever.
    std::future<bool> first = std::async(std::launch::async, [&] {
        SafeSave::Hold hold(file);
        held.release();
        QThread::msleep(300);
        // Under its own hold the writer's save goes ahead at once.
        return hold.held() && !hold.busy() && SafeSave::write(file, pattern('1', 1024)).ok();
    });
    held.acquire();
    QElapsedTimer clock;
    clock.start();
    const SafeSave::Result second = SafeSave::write(file, kNew);
    // Gives the writer's own verdict and waits until its save is over.
    QVERIFY(first.get());
    QVERIFY2(second.ok(), qPrintable(second.errorText()));
    // The writer sleeps for 300 ms, but the clock starts a little after the hold was taken; 200
    // leaves room for that.
    QVERIFY(clock.elapsed() >= 200); // it waited for the hold
    // The writer saved the '1' pattern under its hold, so finding kNew shows that the waiting save
    // came last.
    QCOMPARE(readBytes(file), kNew);

    // A Hold that cannot be had within its wait says so.
    QSemaphore locked, done;
    // This holder keeps the file until it is told to stop, so the wait below is bound to run out.
    std::future<void> holder = std::async(std::launch::async, [&] {
        SafeSave::Hold hold(file);
        locked.release();
        done.acquire();
    });
    locked.acquire();
    const SafeSave::Hold late(file, 100);
    QVERIFY(late.busy());
    QVERIFY(!late.held());
    // Comes after the checks on late, because the file has to stay held while that Hold is
    // waiting.
    done.release();
    holder.get();
}

int main(int argc, char **argv)
{
    // Compares the seven characters of the prefix. The child modes must branch off before QTest
    // sees the arguments, as it would reject them as unknown options.
    if (argc >= 2 && std::strncmp(argv[1], "--save-", 7) == 0)
        return childMain(argc, argv);
    // QProcess and applicationFilePath(), by which the tests start their children, need an
    // application object.
    QCoreApplication app(argc, argv);
    tst_SafeSave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SafeSave.moc"
