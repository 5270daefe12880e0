// Recovery copies of any content, read as the program reads them from recovered/: a copy is either
// listed and restored, leaving a grid of a sane size with the current cell inside it, or neither
// listed nor restored, and then refused with a message and the grid left as it was.
//
// Input: a flags byte (bit 0: a .DAT lies beside the record; bit 1: no record at all), the record's
// bytes up to a 0 byte, then the bytes the .DAT repeats to its 1024. "@HASH@" in the record stands
// for the .DAT's checksum, which no fuzzer would find by itself.
#include "FuzzSupport.h"
#include "ScriptedDialogs.h"
#include "document/PaletteDocument.h"
#include "document/Transaction.h"
#include "palette/PaletteFile.h"
#include "storage/DescriptionsFile.h"
#include "storage/UnsavedWork.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

struct GridText
{
    int rows = 0;
    QStringList cells;
    QList<std::uint32_t> backs;
    int row = 0;
    int col = 0;
    bool operator==(const GridText &) const = default;
};

GridText textOf(const GridModel &grid)
{
    GridText t;
    t.rows = grid.Rows();
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            t.cells << grid.TextMatrix(r, c);
            t.backs << grid.cellBackColor(r, c);
        }
    }
    t.row = grid.Row();
    t.col = grid.Col();
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_UnsavedWork";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    QByteArray record = input.field('\0');
    const QByteArray pattern = input.rest();
    QByteArray dat(PaletteFile::Size, '\0');
    for (qsizetype i = 0; i < dat.size() && !pattern.isEmpty(); ++i)
        dat[i] = pattern[i % pattern.size()];
    record.replace("@HASH@", QCryptographicHash::hash(dat, QCryptographicHash::Sha256).toHex());

    const QString state = fuzzTempDir().filePath(QStringLiteral("state"));
    const QString recovered = state + QStringLiteral("/recovered");
    QDir(recovered).removeRecursively();
    QDir(state + QStringLiteral("/unsaved")).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(recovered));
    const QString stem = recovered + QStringLiteral("/PAL1 2026-01-01 10.00.00");
    const bool hasRecord = !(flags & 2);
    if (hasRecord)
        FUZZ_CHECK(writeFile(stem + QStringLiteral(".json"), record));
    if (flags & 1)
        FUZZ_CHECK(writeFile(stem + QStringLiteral(".DAT"), dat));
    const QString path = stem + (hasRecord ? QStringLiteral(".json") : QStringLiteral(".DAT"));

    ScriptedDialogs dialogs;
    PaletteDocument doc(dialogs);
    DescriptionsFile::startDocument(
        doc, dialogs, fuzzTempDir().path()); // no Descriptions.txt there: one warning, then an empty palette
    dialogs.messages.clear();
    UnsavedWork unsaved(doc, dialogs, state);
    unsaved.start();
    FUZZ_CHECK(unsaved.started());

    const bool listed = !unsaved.keptCopies().isEmpty();
    const GridText before = textOf(doc.grid());
    const bool restored = unsaved.restore(path);
    FUZZ_CHECK(restored == listed);
    const GridModel &grid = doc.grid();
    if (restored) {
        FUZZ_CHECK(dialogs.messages.isEmpty());
        FUZZ_CHECK(grid.Rows() > PaletteDocument::PaletteRows && grid.Rows() <= UnsavedWork::MaxRows);
        FUZZ_CHECK(grid.Row() >= 1 && grid.Row() < grid.Rows() && grid.Col() >= 0 && grid.Col() < grid.Cols());
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int c = 0; c < grid.Cols(); ++c)
                FUZZ_CHECK(grid.cellBackColor(r, c) <= 0xFFFFFFu);
        }
    } else {
        FUZZ_CHECK(dialogs.messages.size() == 1
                   && dialogs.messages[0].text == QStringLiteral("Error reading ") + path);
        FUZZ_CHECK(textOf(grid) == before);
    }
    return 0;
}
