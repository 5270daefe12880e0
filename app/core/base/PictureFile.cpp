#include "base/PictureFile.h"

#include "base/PosixName.h"

#include <QAtomicPointer>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <new>

namespace PictureFile {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PictureFile", text);
}

// Qt's decoders tell of a picture cut short or of memory that ran out only by a warning (libjpeg's
// "Premature end of JPEG file", "QImage: out of memory"), and on the reading thread. While a picture
// is decoded, that thread's messages are kept for the reader instead of going to the terminal; other
// threads' pass on to whatever handler was there before.
thread_local QStringList *t_messages = nullptr;
QAtomicPointer<void> g_previous;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_messages && type != QtFatalMsg) {
        *t_messages << message;
        return;
    }
    // A handler installed after this one may pass its messages back here: that one is the end of
    // the chain, not the start of a loop.
    thread_local bool forwarding = false;
    const auto previous = reinterpret_cast<QtMessageHandler>(g_previous.loadAcquire());
    if (forwarding || !previous) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    forwarding = true;
    previous(type, context, message);
    forwarding = false;
}

class Listening
{
public:
    Listening()
    {
        // Put back in place each time: a handler installed since (a test's) is chained, not lost.
        const QtMessageHandler current = qInstallMessageHandler(keepMessage);
        if (current != keepMessage)
            g_previous.storeRelease(reinterpret_cast<void *>(current));
        m_outer = t_messages;
        t_messages = &messages;
    }
    ~Listening() { t_messages = m_outer; }
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;

    bool said(QLatin1String words) const
    {
        for (const QString &m : messages) {
            if (m.contains(words, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    QStringList messages;

private:
    QStringList *m_outer = nullptr;
};

quint32 le16(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
quint32 le32(const QByteArray &b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}
quint32 be32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8
           | quint32(quint8(b[at + 3]));
}

// The walks below answer only "does the file end before the picture?": damage of other kinds is the
// decoder's to find.

bool bmpCutShort(const QByteArray &b)
{
    const qsizetype n = b.size();
    if (n < 18)
        return true;
    const quint32 headerSize = le32(b, 14);
    if (quint64(n) < 14 + quint64(headerSize))
        return true;
    const qint64 offset = le32(b, 10);
    qint64 width = 0, height = 0;
    quint32 bits = 0, compression = 0;
    if (headerSize == 12) {
        width = le16(b, 18), height = le16(b, 20), bits = le16(b, 24);
    } else if (headerSize >= 40) {
        width = qint32(le32(b, 18)), height = qint32(le32(b, 22));
        bits = le16(b, 28), compression = le32(b, 30);
    } else {
        return false;
    }
    height = qAbs(height);
    if (offset > n)
        return true;
    if (compression == 0 || compression == 3 || compression == 6) {
        const qint64 stride = (qAbs(width) * qint64(bits) + 31) / 32 * 4;
        // Divided, not multiplied: a header's sides can make the product overflow.
        return height > 0 && stride > (n - offset) / height;
    }
    if (compression == 1 || compression == 2) {
        // RLE8 and RLE4: the runs must reach their end-of-picture code.
        qsizetype at = qsizetype(offset);
        while (at + 1 < n) {
            const int count = quint8(b[at]), code = quint8(b[at + 1]);
            at += 2;
            if (count != 0)
                continue;
            if (code == 1)
                return false;
            if (code == 2)
                at += 2;
            else if (code > 2) {
                const qsizetype bytes = compression == 1 ? code : (code + 1) / 2;
                at += bytes + (bytes & 1);
            }
        }
        return true;
    }
    return false;
}

// The first picture's blocks, which is all Qt decodes, must end within the file.
bool gifCutShort(const QByteArray &b)
{
    const qsizetype n = b.size();
    constexpr qsizetype HeaderSize = 13;
    if (n < HeaderSize)
        return true;
    qsizetype at = HeaderSize;
    const quint8 screenFlags = quint8(b[10]);
    if (screenFlags & 0x80)
        at += 3 * (2 << (screenFlags & 7));
    const auto skipSubBlocks = [&] {
        while (at < n && b[at] != 0)
            at += 1 + quint8(b[at]);
        if (at >= n)
            return false;
        ++at;
        return true;
    };
    while (at < n) {
        const quint8 introducer = quint8(b[at]);
        if (introducer == 0x21) {
            at += 2;
            if (!skipSubBlocks())
                return true;
        } else if (introducer == 0x2C) {
            if (at + 10 > n)
                return true;
            const quint8 flags = quint8(b[at + 9]);
            at += 10;
            if (flags & 0x80)
                at += 3 * (2 << (flags & 7));
            ++at; // the LZW minimum code size
            return !skipSubBlocks();
        } else {
            return false; // the trailer, or damage
        }
    }
    return true;
}

bool pngCutShort(const QByteArray &b)
{
    const qsizetype n = b.size();
    qsizetype at = 8;
    while (at + 8 <= n) {
        const qint64 length = be32(b, at);
        const bool end = b.mid(at + 4, 4) == "IEND";
        at += 12 + length;
        if (at > n)
            return true;
        if (end)
            return false;
    }
    return true;
}

bool jpegCutShort(const QByteArray &b)
{
    const qsizetype scan = b.indexOf("\xFF\xDA");
    return scan < 0 || b.lastIndexOf("\xFF\xD9") < scan;
}

bool tgaCutShort(const QByteArray &b)
{
    if (b.size() < 18)
        return true;
    const int type = quint8(b[2]);
    if (type != 1 && type != 2 && type != 3)
        return false;
    const qint64 mapBytes = qint64(le16(b, 5)) * ((quint8(b[7]) + 7) / 8);
    const qint64 pixelBytes = qint64(le16(b, 12)) * le16(b, 14) * ((quint8(b[16]) + 7) / 8);
    return 18 + quint8(b[0]) + mapBytes + pixelBytes > b.size();
}

bool webpCutShort(const QByteArray &b)
{
    return b.size() < 12 || qint64(le32(b, 4)) + 8 > b.size();
}

bool cutShort(const QByteArray &bytes, const QByteArray &format)
{
    if (format == "bmp")
        return bmpCutShort(bytes);
    if (format == "gif")
        return gifCutShort(bytes);
    if (format == "png")
        return pngCutShort(bytes);
    if (format == "jpeg" || format == "jpg")
        return jpegCutShort(bytes);
    if (format == "tga")
        return tgaCutShort(bytes);
    if (format == "webp")
        return webpCutShort(bytes);
    return false;
}

// The size the decoder will make: Qt's reader gives a GIF's first frame, but decodes it onto the
// logical screen, which a few bytes can make vast.
QSize decodedSize(const QByteArray &bytes, const QByteArray &format, const QSize &readerSize)
{
    if (format != "gif" || bytes.size() < 10)
        return readerSize;
    const QSize screen(int(le16(bytes, 6)), int(le16(bytes, 8)));
    if (!readerSize.isValid())
        return screen;
    return readerSize.expandedTo(screen);
}

// Signatures that tell a format for certain. Qt's own guess is weaker: it takes a TGA, which has
// none, for an icon.
QByteArray signatureFormat(const QByteArray &b)
{
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return "gif";
    if (b.startsWith("BM"))
        return "bmp";
    if (b.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP")
        return "webp";
    if (b.startsWith("II*\0") || b.startsWith("MM\0*"))
        return "tiff";
    return {};
}

QByteArray extensionFormat(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= slash + 1)
        return {};
    QByteArray suffix = name.mid(dot + 1).toLower().toLatin1();
    if (suffix == "jpg")
        suffix = "jpeg";
    if (suffix == "tif")
        suffix = "tiff";
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(suffix) ? suffix : QByteArray();
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString tooLargeReason(const QSize &size)
{
    return tr("it is %1 pixels, and pictures of at most %2 pixels on a side and %3 million pixels in all "
              "are read")
        .arg(sizeText(size))
        .arg(MaxSide)
        .arg(MaxPixels / 1000000);
}

Read failed(const QString &name, const QByteArray &format, Problem problem, const QString &reason)
{
    Read result;
    result.format = format;
    result.problem = problem;
    result.reason = reason;
    result.error = tr("Cannot read %1 as a picture: %2.").arg(PosixName::shown(name), reason);
    return result;
}

Read noMemory(const QString &name, const QByteArray &format, const QSize &size)
{
    Read result = PictureFile::noMemory(name, size);
    result.format = format;
    return result;
}

QString notThereText(const QString &path, Problem &problem)
{
    const QString what = PosixName::whatItIs(path);
    problem = what.isEmpty() ? Problem::NoFile : Problem::NotAFile;
    return what.isEmpty()
               ? tr("Cannot open %1: there is no such file.").arg(PosixName::shown(path))
               : tr("Cannot open %1: it is %2, not a regular file.").arg(PosixName::shown(path), what);
}

} // namespace

Read noMemory(const QString &name, const QSize &size)
{
    Read result;
    result.problem = Problem::NoMemory;
    result.reason = tr("there is not enough memory for its %1 pixels").arg(sizeText(size));
    result.error = tr("Not enough memory to read %1 (%2).").arg(PosixName::shown(name), sizeText(size));
    return result;
}

bool tooLarge(const QSize &size)
{
    return size.width() > MaxSide || size.height() > MaxSide
           || qint64(size.width()) * qint64(size.height()) > MaxPixels;
}

qint64 decodedBytes(const QSize &size)
{
    return size.isValid() ? qint64(size.width()) * qint64(size.height()) * 4 : 0;
}

QByteArray formatOf(const QByteArray &bytes, const QString &name)
{
    QByteArray format = signatureFormat(bytes);
    if (format.isEmpty())
        format = extensionFormat(name);
    if (format.isEmpty()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        Listening quiet;
        format = QImageReader::imageFormat(&buffer);
    }
    return format;
}

// Opens the picture at path for reading, or says in result why it cannot.
template<typename Result>
bool openPicture(QFile &file, const QString &path, Result &result)
{
    if (!PosixName::isFile(path)) {
        result.error = notThereText(path, result.problem);
        return false;
    }
    if (!PosixName::openForReading(file, path)) {
        result.problem = Problem::CannotOpen;
        result.error = tr("Cannot read %1 as a picture: %2.")
                           .arg(PosixName::shown(path), qt_error_string(errno));
        return false;
    }
    return true;
}

Loaded load(const QString &path)
{
    Loaded result;
    QFile file;
    if (!openPicture(file, path, result))
        return result;
    const qint64 size = file.size();
    if (size > MaxFileBytes) {
        result.problem = Problem::TooLarge;
        result.error
            = tr("Cannot read %1 as a picture: the file is %2 MB, and picture files of at most %3 MB "
                 "are read.")
                  .arg(PosixName::shown(path))
                  .arg(size / (1024 * 1024))
                  .arg(MaxFileBytes / (1024 * 1024));
        return result;
    }
    try {
        result.bytes = file.readAll();
    } catch (const std::bad_alloc &) {
        result.bytes.clear();
        result.problem = Problem::NoMemory;
        result.error = tr("Not enough memory to read %1 (%2 MB).")
                           .arg(PosixName::shown(path))
                           .arg(size / (1024 * 1024));
        return result;
    }
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.problem = Problem::CannotOpen;
        result.error = tr("Cannot read %1 as a picture: %2.").arg(PosixName::shown(path), file.errorString());
    }
    return result;
}

Read decode(const QByteArray &bytes, const QString &name, const QByteArray &givenFormat, QImage::Format as)
{
    const QByteArray format = givenFormat.isEmpty() ? formatOf(bytes, name) : givenFormat;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    // The decoder may take no more than the largest picture allowed needs, whatever the file claims.
    reader.setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)) + 1);
    // Before the header is read: libpng prints its complaint of a short file past any handler.
    if (cutShort(bytes, format))
        return failed(name, format, Problem::CutShort, tr("the file is cut short"));
    Listening listening;
    const QSize size = decodedSize(bytes, format, reader.size());
    if (size.isValid() && tooLarge(size))
        return failed(name, format, Problem::TooLarge, tooLargeReason(size));
    if (format == "tga" && !reader.canRead())
        return failed(name,
                      format,
                      Problem::TgaVariant,
                      tr("this TGA variant cannot be read: only uncompressed true-colour TGA files with the "
                         "TGA 2.0 footer are"));
    QImage image;
    try {
        image = reader.read();
    } catch (const std::bad_alloc &) {
        return noMemory(name, format, size);
    }
    if (image.isNull()) {
        // Qt tells of memory only in a warning; a picture of the header's size that cannot be made
        // says the same where the decoder failed before making it.
        if (size.isValid()
            && (listening.said(QLatin1String("out of memory"))
                || QImage(size, QImage::Format_ARGB32).isNull()))
            return noMemory(name, format, size);
        return failed(name, format, Problem::Unreadable, reader.errorString());
    }
    if (tooLarge(image.size()))
        return failed(name, format, Problem::TooLarge, tooLargeReason(image.size()));
    if (listening.said(QLatin1String("premature end")))
        return failed(name, format, Problem::CutShort, tr("the file is cut short"));
    if (as != QImage::Format_Invalid && image.format() != as) {
        const QSize decoded = image.size();
        QImage converted;
        try {
            // In place where the depth allows (RGB32 to ARGB32), so the picture is not held twice.
            converted = std::move(image).convertToFormat(as);
        } catch (const std::bad_alloc &) {
        }
        if (converted.isNull())
            return noMemory(name, format, decoded);
        image = std::move(converted);
    }
    Read result;
    result.image = std::move(image);
    result.format = format;
    return result;
}

Read read(const QString &path, QImage::Format as)
{
    Loaded loaded = load(path);
    if (!loaded.ok()) {
        Read result;
        result.error = loaded.error;
        result.problem = loaded.problem;
        return result;
    }
    return decode(loaded.bytes, path, {}, as);
}

Header header(const QString &path)
{
    Header result;
    QFile file;
    if (!openPicture(file, path, result))
        return result;
    result.fileBytes = file.size();
    Listening quiet;
    const QByteArray start = file.peek(64);
    result.format = formatOf(start, path);
    // The reader reads only as far as the header it needs, from the file itself.
    QImageReader reader(&file, result.format);
    reader.setAutoDetectImageFormat(result.format.isEmpty());
    result.size = decodedSize(start, result.format, reader.size());
    if (!result.size.isValid() && result.format == "tga" && start.size() >= 18)
        // Qt's reader gives no size for the TGAs it cannot read; the header has it all the same.
        result.size = QSize(int(le16(start, 12)), int(le16(start, 14)));
    if (result.size.isValid() && tooLarge(result.size)) {
        result.problem = Problem::TooLarge;
        result.error = tr("Cannot read %1 as a picture: %2.")
                           .arg(PosixName::shown(path), tooLargeReason(result.size));
    }
    return result;
}

} // namespace PictureFile
