// Pictures of any bytes under any of the names they are chosen by, through the one picture reader
// with Qt's image plugins, Preview Picture's GIF block walker, Remap's reading and the palettes read
// from pictures: a read either fails with a sentence that names the file and gives no picture, or
// gives a picture within the limits, which Preview holds as palette indices and Remap as 32-bit
// pixels of the same size.
//
// Input: a byte choosing the name (and so the format a content without a signature is read as),
// then the file's bytes.
#include "FuzzSupport.h"
#include "base/PictureFile.h"
#include "editors/PicturePreview.h"
#include "editors/Remap.h"
#include "palette/PaletteFormats.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const char *const Names[]
    = {"in.png", "in.bmp", "in.gif", "in.jpg", "in.tga", "in.webp", "in.ico", "in.pcx", "in"};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void checkRead(const PictureFile::Read &read, const QString &name)
{
    if (!read.ok()) {
        FUZZ_CHECK(read.image.isNull(), read.error);
        FUZZ_CHECK(read.problem != PictureFile::Problem::None, read.error);
        FUZZ_CHECK(read.error.startsWith(QStringLiteral("Cannot read %1 as a picture: ").arg(name))
                       || read.error.startsWith(QStringLiteral("Not enough memory to read %1 (").arg(name)),
                   read.error);
        FUZZ_CHECK(!read.reason.isEmpty(), read.error);
        return;
    }
    FUZZ_CHECK(!read.image.isNull());
    FUZZ_CHECK(!PictureFile::tooLarge(read.image.size()));
    FUZZ_CHECK(read.problem == PictureFile::Problem::None);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt finds its image plugins through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString name = QLatin1String(Names[input.below(int(std::size(Names)))]);
    const QByteArray bytes = input.rest();

    // Each picture is let go once looked at: a bomb within the limits is half a gigabyte.
    bool decodedOk = false;
    QSize decodedSize;
    {
        const PictureFile::Read decoded = PictureFile::decode(bytes, name);
        checkRead(decoded, name);
        decodedOk = decoded.ok();
        decodedSize = decoded.image.size();
    }

    // The same bytes as a file: by the window's and the command line's ways in.
    const QString path = fuzzTempDir().filePath(name);
    FUZZ_CHECK(writeFile(path, bytes));
    bool readOk = false;
    QByteArray format;
    {
        const PictureFile::Read read = PictureFile::read(path, QImage::Format_ARGB32);
        checkRead(read, path);
        FUZZ_CHECK(read.ok() == decodedOk, read.error);
        if (read.ok())
            FUZZ_CHECK(read.image.format() == QImage::Format_ARGB32 && read.image.size() == decodedSize);
        readOk = read.ok();
        format = read.format;
    }

    const PictureFile::Header header = PictureFile::header(path);
    // A GIF's screen and an icon's directory may name other sizes than the picture decoded (the
    // reader's own limits bound that one); for the rest, the budget of a run is worked out from the
    // picture's size.
    if (readOk && header.size.isValid() && format != "gif" && format != "ico")
        FUZZ_CHECK(header.size == decodedSize,
                   QStringLiteral("%1x%2").arg(header.size.width()).arg(header.size.height()));

    {
        const Remap::PictureRead remap = Remap::readPicture(path);
        FUZZ_CHECK(remap.ok() == readOk, remap.error);
        FUZZ_CHECK(remap.ok() ? remap.image.format() == QImage::Format_ARGB32 : remap.image.isNull());
    }

    {
        const PicturePreview::LoadResult preview = PicturePreview::load(path);
        if (preview.ok()) {
            FUZZ_CHECK(preview.indices.format() == QImage::Format_Indexed8);
            FUZZ_CHECK(!PictureFile::tooLarge(preview.indices.size()));
            FUZZ_CHECK(readOk);
            if (format != "gif")
                FUZZ_CHECK(preview.indices.size() == decodedSize);
            // The map of a picture's pixels costs 8 bytes a pixel: only for the small ones.
            if (qint64(preview.indices.width()) * preview.indices.height() <= (qint64(1) << 22)) {
                const PicturePreview drawn(preview.indices);
                FUZZ_CHECK(drawn.width() == preview.indices.width());
            }
        } else {
            FUZZ_CHECK(preview.indices.isNull());
            FUZZ_CHECK(preview.error.contains(path), preview.error);
        }
    }

    const PaletteReadResult palette = readImage(bytes, name);
    if (!palette.ok())
        FUZZ_CHECK(palette.error.startsWith(name + u':'), palette.error);
    return 0;
}
