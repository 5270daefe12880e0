// The palette reader on files of any content and length: a 1024-byte file reads as its entries, any
// other length is refused with that length, and an opened palette saves back as the same bytes with
// every fourth byte 0, through the document as the program opens and saves it.
#include "FuzzSupport.h"
#include "ScriptedDialogs.h"
#include "document/PaletteDocument.h"
#include "document/Transaction.h"
#include "palette/PaletteFile.h"
#include "storage/DescriptionsFile.h"

#include <QFile>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void checkDocumentRoundTrip(const QString &path, const QByteArray &bytes)
{
    ScriptedDialogs dialogs;
    PaletteDocument doc(dialogs);
    DescriptionsFile::startDocument(
        doc, dialogs, fuzzTempDir().path()); // no Descriptions.txt there: one warning, then an empty palette
    dialogs.messages.clear();
    dialogs.fileAnswers << path;
    doc.Open_Click();
    FUZZ_CHECK(dialogs.messages.isEmpty());
    FUZZ_CHECK(doc.CurrentFile() == path);
    const GridModel &grid = doc.grid();
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) {
            const QString expected = QString::number(static_cast<unsigned char>(bytes[4 * i + c]));
            FUZZ_CHECK(grid.TextMatrix(i + 1, PaletteDocument::ColRed + c) == expected);
        }
    }

    const QString out = fuzzTempDir().filePath(QStringLiteral("PALOUT.DAT"));
    dialogs.fileAnswers << out;
    doc.Saveas_Click();
    FUZZ_CHECK(dialogs.messages.size() == 1 && dialogs.messages[0].icon == Dialogs::Icon::Information);
    QByteArray expected = bytes;
    for (int i = 3; i < expected.size(); i += 4)
        expected[i] = '\0';
    FUZZ_CHECK(readFile(out) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    // The first byte chooses: the bytes as they are, or repeated to exactly 1024, so palettes of any
    // content are as common as files of any length.
    const bool asPalette = input.byte() & 1;
    QByteArray bytes = input.rest();
    if (asPalette) {
        QByteArray palette(PaletteFile::Size, '\0');
        for (qsizetype i = 0; i < palette.size() && !bytes.isEmpty(); ++i)
            palette[i] = bytes[i % bytes.size()];
        bytes = palette;
    }

    const QString path = fuzzTempDir().filePath(QStringLiteral("PALIN.DAT"));
    FUZZ_CHECK(writeFile(path, bytes));
    const PaletteFile::ReadResult read = PaletteFile::read(path);
    if (bytes.size() == PaletteFile::Size) {
        FUZZ_CHECK(read.status == PaletteFile::ReadResult::Status::Ok);
        for (int i = 0; i < Palette::Size; ++i) {
            const PaletteEntry &entry = read.palette.entries[i];
            FUZZ_CHECK(char(entry.red) == bytes[4 * i] && char(entry.green) == bytes[4 * i + 1]
                       && char(entry.blue) == bytes[4 * i + 2]);
        }
        checkDocumentRoundTrip(path, bytes);
    } else {
        FUZZ_CHECK(read.status == PaletteFile::ReadResult::Status::WrongLength);
        FUZZ_CHECK(read.length == bytes.size());
        FUZZ_CHECK(read.palette == Palette());
    }

    // Writing gives a file of exactly the bytes, whatever they are.
    const QString copy = fuzzTempDir().filePath(QStringLiteral("PALCOPY.DAT"));
    FUZZ_CHECK(PaletteFile::write(copy, bytes) == PaletteFile::WriteStatus::Ok);
    FUZZ_CHECK(readFile(copy) == bytes);
    return 0;
}
