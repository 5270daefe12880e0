#include "base/PictureFile.h"
#include "base/PosixName.h"
#include "editors/PicturePreview.h"
#include "editors/Remap.h"
#include "palette/PaletteFormats.h"

#include "TestFiles.h"

#include <QImageWriter>
#include <QtTest>

#include <sys/stat.h>

// The one picture reader: every format the file dialogs offer, the TGAs Qt cannot take, pictures cut
// short, and the names it opens.
class tst_PictureFile : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatOurWriterWrites_data();
    void readsWhatOurWriterWrites();
    void readsTheFixturesOfOtherTools_data();
    void readsTheFixturesOfOtherTools();
    void namesTheTgaVariantsQtCannotRead_data();
    void namesTheTgaVariantsQtCannotRead();
    void contentWinsOverTheExtension();
    void refusesPicturesCutShort_data();
    void refusesPicturesCutShort();
    void cutShortForEveryReader();
    void opensNamesByTheirBytes();
    void headerTellsSizeWithoutDecoding();
    void refusesTooLargeFromTheHeader();
    // Last: it leaves a message handler of its own in place.
    void keepsOnlyTheDecodersMessages();

private:
    QTemporaryDir m_dir;
};

namespace {

// The fixtures' picture, by hand: (30 x, 40 y, 200 - 20 x) at (x, y), 8 x 6 pixels.
QRgb fixtureColour(int x, int y)
{
    return qRgb(30 * x, 40 * y, 200 - 20 * x);
}

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            // Varied enough that the compressed formats keep most of their bytes for the pixels.
            image.setPixel(x, y, qRgb((x * 7 + y * 13) & 0xFF, (x * x + y) & 0xFF, (x ^ y) * 5 & 0xFF));
    return image;
}

// An uncompressed true-colour TGA 2.0 as the format lays it out: 18-byte header, pixels blue first,
// bottom row first, the 26-byte footer.
QByteArray tgaOf(const QImage &image, bool footer)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(image.width() & 0xFF);
    bytes[13] = char(image.width() >> 8);
    bytes[14] = char(image.height() & 0xFF);
    bytes[15] = char(image.height() >> 8);
    bytes[16] = 24;
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            bytes += char(qBlue(c));
            bytes += char(qGreen(c));
            bytes += char(qRed(c));
        }
    }
    if (footer)
        bytes += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
    return bytes;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return bytes;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
           && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void tst_PictureFile::readsWhatOurWriterWrites_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("writer"); // empty: written byte by byte here
    QTest::addColumn<bool>("exact");
    // The formats of the Remap and Colours from Picture filters ("*.png *.bmp *.gif *.jpg *.jpeg
    // *.tga *.webp"); Qt writes no GIF and no TGA, so the TGA is laid out here and the GIF comes from
    // the fixtures below.
    QTest::newRow("png") << "png" << QByteArray("png") << true;
    QTest::newRow("bmp") << "bmp" << QByteArray("bmp") << true;
    QTest::newRow("jpg") << "jpg" << QByteArray("jpeg") << false;
    QTest::newRow("jpeg") << "jpeg" << QByteArray("jpeg") << false;
    QTest::newRow("webp") << "webp" << QByteArray("webp") << false;
    QTest::newRow("tga") << "tga" << QByteArray() << true;
}

void tst_PictureFile::readsWhatOurWriterWrites()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, writer);
    QFETCH(bool, exact);
    const QImage picture = gradient(40, 30);
    const QByteArray bytes = writer.isEmpty() ? tgaOf(picture, true) : encoded(picture, writer.constData());
    QVERIFY(!bytes.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("written.") + extension);
    QVERIFY(writeBytes(path, bytes));

    const PictureFile::Read read = PictureFile::read(path);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.image.size(), picture.size());
    if (exact)
        QVERIFY(samePixels(read.image, picture));

    // Remap, Colours from Picture (which reads through Remap) and the command line take it the same way.
    const Remap::PictureRead remap = Remap::readPicture(path);
    QVERIFY2(remap.ok(), qPrintable(remap.error));
    QCOMPARE(remap.image.format(), QImage::Format_ARGB32);
    QCOMPARE(remap.image.size(), picture.size());
}

void tst_PictureFile::readsTheFixturesOfOtherTools_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("TGA by Pillow") << "pillow.tga";
    QTest::newRow("GIF by Pillow") << "pillow.gif";
}

void tst_PictureFile::readsTheFixturesOfOtherTools()
{
    QFETCH(QString, file);
    // Copied to a name without a telling folder, as a user's file would be.
    const QString path = m_dir.filePath(file);
    QVERIFY(writeBytes(path, readBytes(QStringLiteral(TPE_TEST_DATA "/") + file)));
    const Remap::PictureRead read = Remap::readPicture(path);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.image.size(), QSize(8, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            QCOMPARE(read.image.pixel(x, y), fixtureColour(x, y));
}

void tst_PictureFile::namesTheTgaVariantsQtCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("RLE by Pillow") << readBytes(QStringLiteral(TPE_TEST_DATA "/pillow-rle.tga"));
    QTest::newRow("no 2.0 footer") << readBytes(QStringLiteral(TPE_TEST_DATA "/pillow-no-footer.tga"));
    QTest::newRow("no footer, laid out here") << tgaOf(gradient(5, 4), false);
}

void tst_PictureFile::namesTheTgaVariantsQtCannotRead()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("variant.tga"));
    QVERIFY(writeBytes(path, bytes));
    const PictureFile::Read read = PictureFile::read(path);
    QVERIFY(!read.ok());
    QCOMPARE(read.problem, PictureFile::Problem::TgaVariant);
    QVERIFY2(read.error.startsWith(
                 QStringLiteral("Cannot read %1 as a picture: this TGA variant cannot be read").arg(path)),
             qPrintable(read.error));
    QVERIFY(!read.error.contains(QStringLiteral("Unable to read image data")));
}

void tst_PictureFile::contentWinsOverTheExtension()
{
    // A PNG named .tga is a PNG; a TGA named .png has no signature to tell, so it is not read as one.
    const QImage picture = gradient(6, 5);
    const QString png = m_dir.filePath(QStringLiteral("really-png.tga"));
    QVERIFY(writeBytes(png, encoded(picture, "png")));
    const PictureFile::Read read = PictureFile::read(png);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.format, QByteArray("png"));
    QVERIFY(samePixels(read.image, picture));

    QCOMPARE(PictureFile::formatOf(tgaOf(picture, true), QStringLiteral("a/b.c/art.TGA")), QByteArray("tga"));
    QCOMPARE(PictureFile::formatOf(encoded(picture, "bmp"), QStringLiteral("art.tga")), QByteArray("bmp"));
}

void tst_PictureFile::refusesPicturesCutShort_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = gradient(64, 48);
    const QByteArray png = encoded(picture, "png");
    const QByteArray bmp = encoded(picture, "bmp");
    const QByteArray jpeg = encoded(picture, "jpeg");
    const QByteArray webp = encoded(picture, "webp");
    const QByteArray tga = tgaOf(picture, true);
    QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    const QByteArray bmp8 = encoded(indexed, "bmp");
    // A GIF of many blocks: the fixture's repeated, then cut in its picture's data.
    const QByteArray gif = readBytes(QStringLiteral(TPE_TEST_DATA "/pillow.gif"));
    QVERIFY(gif.size() > 100);

    QTest::newRow("BMP: its 60-byte header") << "bmp" << bmp.left(60);
    QTest::newRow("BMP: half") << "bmp" << bmp.left(bmp.size() / 2);
    QTest::newRow("BMP: all but a byte") << "bmp" << bmp.chopped(1);
    QTest::newRow("BMP 8-bit: half") << "bmp" << bmp8.left(bmp8.size() / 2);
    // Found by the fuzz target: sides whose rows' bytes overflow a 64-bit product.
    QByteArray vast = bmp.left(54);
    for (const int at : {18, 22})
        vast.replace(at, 4, QByteArray("\xff\xff\xff\x7f", 4));
    vast[28] = char(32);
    QTest::newRow("BMP: 2^31 - 1 on each side") << "bmp" << vast;
    QTest::newRow("GIF: half") << "gif" << gif.left(gif.size() / 2);
    QTest::newRow("GIF: without its picture's last bytes") << "gif" << gif.chopped(3);
    QTest::newRow("JPEG: half") << "jpg" << jpeg.left(jpeg.size() / 2);
    // libjpeg fills what is missing and says "premature end" only in a warning.
    QTest::newRow("JPEG: half and an end marker") << "jpg" << jpeg.left(jpeg.size() / 2) + "\xFF\xD9";
    QTest::newRow("JPEG: all but the end marker") << "jpg" << jpeg.chopped(2);
    QTest::newRow("PNG: half") << "png" << png.left(png.size() / 2);
    QTest::newRow("PNG: 60 bytes") << "png" << png.left(60);
    QTest::newRow("PNG: all but a byte") << "png" << png.chopped(1);
    QTest::newRow("WebP: half") << "webp" << webp.left(webp.size() / 2);
    QTest::newRow("TGA: half") << "tga" << tga.left(tga.size() / 2);
}

void tst_PictureFile::refusesPicturesCutShort()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("short.") + extension);
    QVERIFY(writeBytes(path, bytes));
    const PictureFile::Read read = PictureFile::read(path);
    QVERIFY(!read.ok());
    QVERIFY(read.image.isNull());
    QCOMPARE(read.problem, PictureFile::Problem::CutShort);
    QCOMPARE(read.error, QStringLiteral("Cannot read %1 as a picture: the file is cut short.").arg(path));
    const Remap::PictureRead remap = Remap::readPicture(path);
    QVERIFY(!remap.ok());
    QVERIFY(remap.image.isNull());
    QCOMPARE(remap.error, read.error);
}

void tst_PictureFile::cutShortForEveryReader()
{
    // Preview Picture and the palettes read from pictures go through the same reader.
    QImage indexed = gradient(64, 48).convertToFormat(QImage::Format_Indexed8);
    const QByteArray bmp = encoded(indexed, "bmp");
    const QString path = m_dir.filePath(QStringLiteral("indexed.bmp"));
    QVERIFY(writeBytes(path, bmp.left(bmp.size() / 2)));
    const PicturePreview::LoadResult preview = PicturePreview::load(path);
    QVERIFY(!preview.ok());
    QCOMPARE(preview.error, QStringLiteral("Cannot read %1 as a picture: the file is cut short.").arg(path));

    const QByteArray png = encoded(gradient(64, 48), "png");
    const PaletteReadResult palette = readPalette(png.left(png.size() / 2), QStringLiteral("colours.png"));
    QVERIFY(!palette.ok());
    QCOMPARE(palette.error, QStringLiteral("colours.png: the file is cut short."));

    // A GIF cut in its picture: Preview recolours the table and decodes the rest, and must still see it.
    const QByteArray gif = readBytes(QStringLiteral(TPE_TEST_DATA "/indexed-dupes.gif"));
    const QString gifPath = m_dir.filePath(QStringLiteral("short.gif"));
    QVERIFY(writeBytes(gifPath, gif.chopped(4)));
    const PicturePreview::LoadResult gifPreview = PicturePreview::load(gifPath);
    QVERIFY(!gifPreview.ok());
    QVERIFY2(gifPreview.error.contains(QStringLiteral("cut short")), qPrintable(gifPreview.error));
}

void tst_PictureFile::opensNamesByTheirBytes()
{
    // A name of Latin-1 bytes, which are no UTF-8: the reader opens it by its bytes.
    const QByteArray nativeName = QFile::encodeName(m_dir.path()) + "/bild-\xE4.png";
    const QString name = PosixName::decoded(nativeName);
    QVERIFY(name.contains(QChar(0xDCE4)));
    const QImage picture = gradient(9, 7);
    const QByteArray png = encoded(picture, "png");
    {
        FILE *f = std::fopen(nativeName.constData(), "wb");
        QVERIFY(f);
        QCOMPARE(std::fwrite(png.constData(), 1, size_t(png.size()), f), size_t(png.size()));
        std::fclose(f);
    }
    const PictureFile::Read read = PictureFile::read(name);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QVERIFY(samePixels(read.image, picture));
    const PictureFile::Header header = PictureFile::header(name);
    QCOMPARE(header.size, QSize(9, 7));

    // Preview Picture keeps its picture by a name the window can show, and says so.
    const PicturePreview::LoadResult preview = PicturePreview::load(name);
    QVERIFY(!preview.ok());
    QVERIFY2(preview.error.contains(QStringLiteral("bild-\\xe4.png")), qPrintable(preview.error));
    QVERIFY2(preview.error.contains(QStringLiteral("UTF-8")), qPrintable(preview.error));

    // The messages name a missing file by its bytes too.
    const QString missing = PosixName::decoded(QFile::encodeName(m_dir.path()) + "/fehlt-\xFC.png");
    const PictureFile::Read none = PictureFile::read(missing);
    QCOMPARE(none.problem, PictureFile::Problem::NoFile);
    QVERIFY2(none.error.contains(QStringLiteral("fehlt-\\xfc.png")), qPrintable(none.error));
    QCOMPARE(::unlink(nativeName.constData()), 0); // QTemporaryDir cannot remove it by name
}

void tst_PictureFile::headerTellsSizeWithoutDecoding()
{
    const QImage picture = gradient(33, 21);
    for (const char *format : {"png", "bmp", "jpeg", "webp"}) {
        const QString path = m_dir.filePath(QStringLiteral("head.") + QLatin1String(format));
        QVERIFY(writeBytes(path, encoded(picture, format)));
        const PictureFile::Header header = PictureFile::header(path);
        QCOMPARE(header.size, QSize(33, 21));
        QCOMPARE(header.format, QByteArray(format));
        QVERIFY(header.error.isEmpty());
    }
    // TGAs Qt refuses still tell their size, for the memory a run sets aside.
    const QString tga = m_dir.filePath(QStringLiteral("head.tga"));
    QVERIFY(writeBytes(tga, readBytes(QStringLiteral(TPE_TEST_DATA "/pillow-rle.tga"))));
    QCOMPARE(PictureFile::header(tga).size, QSize(8, 6));
    QCOMPARE(PictureFile::decodedBytes(QSize(8, 6)), 8 * 6 * 4);

    // A GIF of one pixel on a logical screen of 10000 x 10000, which Qt decodes whole: the screen is
    // what the picture costs.
    QByteArray gif("GIF89a\x10\x27\x10\x27\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
    gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 16);
    const QString bomb = m_dir.filePath(QStringLiteral("screen.gif"));
    QVERIFY(writeBytes(bomb, gif));
    QCOMPARE(PictureFile::header(bomb).size, QSize(10000, 10000));
}

void tst_PictureFile::refusesTooLargeFromTheHeader()
{
    // 40000 x 1 pixels: past 32768 on a side, far within the pixel count.
    const QString path = QStringLiteral(TPE_TEST_DATA "/strip-40000.png");
    const PictureFile::Header header = PictureFile::header(path);
    QCOMPARE(header.problem, PictureFile::Problem::TooLarge);
    QVERIFY2(header.error.contains(QStringLiteral("40000 x 1")), qPrintable(header.error));
    const PictureFile::Read read = PictureFile::read(path);
    QCOMPARE(read.problem, PictureFile::Problem::TooLarge);
    QCOMPARE(read.error,
             QStringLiteral(
                 "Cannot read %1 as a picture: it is 40000 x 1 pixels, and pictures of at most 32768 "
                 "pixels on a side and 134 million pixels in all are read.")
                 .arg(path));
    // The pixel count alone: 16384 x 16384 is 268 million.
    QVERIFY(PictureFile::tooLarge(QSize(16384, 16384)));
    QVERIFY(!PictureFile::tooLarge(QSize(16384, 8192)));
}

namespace {
QtMessageHandler g_before = nullptr;
QStringList g_seen;
void seeing(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_seen << message;
    g_before(type, context, message);
}
} // namespace

void tst_PictureFile::keepsOnlyTheDecodersMessages()
{
    const QImage picture = gradient(64, 48);
    const QString jpeg = m_dir.filePath(QStringLiteral("messages.jpg"));
    QVERIFY(writeBytes(jpeg, encoded(picture, "jpeg").left(900) + "\xFF\xD9"));
    QCOMPARE(PictureFile::read(jpeg).problem, PictureFile::Problem::CutShort);

    // A handler installed after the reader's, passing what it sees on to the one before it (the
    // reader's): the decoder's warnings stay with the reader, other messages reach this handler
    // once, and nothing goes round in a loop.
    g_before = qInstallMessageHandler(seeing);
    QCOMPARE(PictureFile::read(jpeg).problem, PictureFile::Problem::CutShort);
    qInfo("a message of the program's own, printed once");
    QCOMPARE(g_seen, QStringList{QStringLiteral("a message of the program's own, printed once")});
}

QTEST_GUILESS_MAIN(tst_PictureFile)
#include "tst_PictureFile.moc"
