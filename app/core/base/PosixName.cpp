/*
 * Converts file names between Qt strings and the system's bytes, and makes the file system calls
 * that need those bytes. decoded() turns bytes into a string with the help of sequenceLength(),
 * native() reverses it, and both depend on the one escape range that isEscape() tests. The other
 * functions either work on the text of a path or pass native() to a system call and decoded() its
 * answer. They share no state but errno, which several leave for the caller to read, so clean-up
 * after a failure has to preserve it.
 */
#include "base/PosixName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace PosixName {
namespace {

constexpr char16_t kEscapeBase = 0xDC00; // byte b (0x80..0xFF) that is no UTF-8 becomes kEscapeBase + b

// Starts at U+DC80, not U+DC00: a byte below 0x80 is ASCII and valid by itself, so it never needs
// an escape.
bool isEscape(char16_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at data[i], 0 when the byte there starts none: no overlong
// forms, no surrogates, nothing above U+10FFFF.
qsizetype sequenceLength(const unsigned char *data, qsizetype i, qsizetype size, char32_t &code)
{
    const unsigned char b = data[i];
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range the second byte must fall in
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        code = b & 0x0F;
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // give a surrogate. Were ED B2 80 accepted, it would decode to U+DC80, the escape for byte
        // 0x80, and native() could not give the three bytes back.
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        code = b & 0x07;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name counts as invalid, so decoded() escapes its bytes
    // one at a time.
    if (i + length > size)
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const unsigned char c = data[i + k];
        if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
            return 0;
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. On a later failure code keeps a partial value, so
        // it means something only when the returned length is not 0.
        code = (code << 6) | (c & 0x3F);
    }
    return length;
}

} // namespace

QByteArray native(const QString &name)
{
    QByteArray out;
    // Three bytes per UTF-16 unit is the worst case; a surrogate pair takes four bytes for two
    // units.
    out.reserve(name.size() * 3);
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && name.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, name.at(i + 1).unicode());
            ++i;
            out.append(char(0xF0 | (code >> 18)));
            out.append(char(0x80 | ((code >> 12) & 0x3F)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        } else if (isEscape(c)) {
            out.append(char(c - kEscapeBase));
        } else if (QChar::isSurrogate(c)) {
            // No name the system gave holds one; it goes as Qt would write it.
            out.append(QString(QChar(c)).toUtf8());
        } else {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

QString decoded(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            out.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        char32_t code = 0;
        if (const qsizetype length = sequenceLength(data, i, size, code)) {
            if (QChar::requiresSurrogates(code)) {
                out.append(QChar(QChar::highSurrogate(code)));
                out.append(QChar(QChar::lowSurrogate(code)));
            } else {
                out.append(QChar(char16_t(code)));
            }
            i += length;
        } else {
            // Only this one byte is escaped and the scan resumes at the next, so E9 74 becomes
            // U+DCE9 followed by "t".
            out.append(QChar(char16_t(kEscapeBase + b)));
            ++i;
        }
    }
    return out;
}

QString shown(const QString &name)
{
    QString out;
    const qsizetype size = name.size();
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < size && name.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(name.at(++i));
        } else if (isEscape(c.unicode())) {
            out.append(QStringLiteral("\\x%1").arg(uint(c.unicode() - kEscapeBase), 2, 16, QLatin1Char('0')));
        } else {
            out.append(c);
        }
    }
    return out;
}

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list << decoded(argv[i]);
    return list;
}

QString localFile(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    if (!url.host().isEmpty()) // a share's path, left as Qt gives it
        return url.toLocalFile();
    // The fully encoded path is pure ASCII, so toLatin1() loses nothing; %E9 becomes the byte 0xE9
    // and then U+DCE9.
    return decoded(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString currentFolder()
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    // ERANGE means the buffer is too small, so it doubles until it has passed 1 MiB; other errors
    // fall back to Qt at once.
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1 << 20))
            return QDir::currentPath();
        buffer.resize(buffer.size() * 2);
    }
    return decoded(buffer.constData());
}

QString absolute(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString full = path.startsWith(u'/') ? path : currentFolder() + u'/' + path;
    QString out;
    out.reserve(full.size());
    for (const QStringView part : QStringView(full).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        out += u'/';
        out += part;
    }
    // "/" and "/." leave no parts, which means the root.
    return out.isEmpty() ? QStringLiteral("/") : out;
}

QString folderOf(const QString &path)
{
    qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    while (slash > 0 && path.at(slash - 1) == u'/') // "a//b" lies in "a"
        --slash;
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString canonical(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Given a null buffer, realpath() allocates the result itself, so it must be released with
    // free() once decoded() has copied it.
    char *resolved = ::realpath(native(path).constData(), nullptr);
    if (!resolved)
        return {};
    QString result = decoded(resolved);
    std::free(resolved);
    return result;
}

bool statOf(const QString &path, struct stat &st)
{
    return ::stat(native(path).constData(), &st) == 0;
}

bool lstatOf(const QString &path, struct stat &st)
{
    return ::lstat(native(path).constData(), &st) == 0;
}

bool isFolder(const QString &path)
{
    struct stat st
    {};
    return !path.isEmpty() && statOf(path, st) && S_ISDIR(st.st_mode);
}

// PictureFile asks this before openForReading(), whose open() would wait on a FIFO that has no
// writer.
bool isFile(const QString &path)
{
    struct stat st
    {};
    return !path.isEmpty() && statOf(path, st) && S_ISREG(st.st_mode);
}

QString whatItIs(const QString &path)
{
    struct stat st
    {};
    if (path.isEmpty() || !statOf(path, st) || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("PosixName", "a folder");
    if (S_ISFIFO(st.st_mode))
        return QCoreApplication::translate("PosixName", "a FIFO (a named pipe)");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QCoreApplication::translate("PosixName", "a device");
    if (S_ISSOCK(st.st_mode))
        return QCoreApplication::translate("PosixName", "a socket");
    return QCoreApplication::translate("PosixName", "another kind of file");
}

QString linkTarget(const QString &path)
{
    const QByteArray name = native(path);
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(name.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return {};
        // readlink() cuts a long target without an error and adds no terminating zero. A
        // completely filled buffer may therefore hold only part of the target, and the call is
        // repeated with twice the room.
        if (n < buffer.size())
            return decoded(QByteArrayView(buffer.constData(), n));
        buffer.resize(buffer.size() * 2);
    }
}

bool makeFolders(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (isFolder(path))
        return true;
    // Taken apart by text only where a part is missing; ".." is left for the system, as mkdir -p does.
    QString folder = path;
    // Without this, folderOf("a/b/") would answer "a/b", the folder itself instead of its parent.
    // A lone "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.contains(u'/')) {
        const QString parent = folderOf(folder);
        if (parent != folder && !makeFolders(parent))
            return false;
    }
    if (::mkdir(native(folder).constData(), 0777) == 0)
        return true;
    // This also lets ".." through: for "new/../b", "new" is made first, then mkdir("new/..") fails
    // with EEXIST on a folder that is there. errno is tested first because isFolder() may change
    // it.
    return errno == EEXIST && isFolder(folder); // made meanwhile by another job of the run
}

bool openForReading(QFile &file, const QString &path)
{
    int fd;
    do
        fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // The name has to be set while the file is still closed.
    file.setFileName(path);
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    // The QFile takes over the descriptor only when its open succeeds, so here it is closed by
    // hand; openPicture() in PictureFile builds its message from the errno kept.
    closeKeepingErrno(fd);
    return false;
}

bool listFolder(const QString &folder, QStringList &names)
{
    DIR *dir = ::opendir(native(folder).constData());
    if (!dir)
        return false;
    for (;;) {
        // readdir() returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on each turn because the work on the previous name may have set it.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            names << decoded(name);
    }
    // Saved before closedir() can overwrite it. When reading fails midway, the names already
    // appended stay in the list.
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return error == 0;
}

} // namespace PosixName
