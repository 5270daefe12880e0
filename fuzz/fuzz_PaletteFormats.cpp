// The interchange readers on any bytes under any of the names they are chosen by: a read either
// fails with a message that names the file, or gives a palette whose entries past the file's count
// are black; and whatever a read gives, every writer's bytes read back as the same colours.
#include "FuzzSupport.h"
#include "palette/PaletteFormats.h"

namespace {

const char *const Names[]
    = {"in.gpl", "in.pal", "in.act", "in.hex", "in.png", "in.bmp", "in.gif", "PAL1.DAT", "in.txt"};

void checkResult(const PaletteReadResult &r, const QString &name)
{
    if (!r.ok()) {
        FUZZ_CHECK(r.error.startsWith(name + u':') || r.error.startsWith(name + u','), r.error);
        FUZZ_CHECK(r.count == 0);
        return;
    }
    FUZZ_CHECK(r.count >= 1);
    FUZZ_CHECK(r.palette.names.size() <= Palette::Size);
    for (int i = r.count; i < Palette::Size; ++i)
        FUZZ_CHECK(r.palette.entries[i] == PaletteEntry{}, QStringLiteral("entry %1 past the count").arg(i));
}

void checkRoundTrips(const Palette &palette)
{
    for (PaletteFormat format : paletteFormats()) {
        const QString name = QStringLiteral("out.") + paletteFormatExtension(format);
        const QByteArray bytes = writePalette(palette, format);
        FUZZ_CHECK(detectPaletteFormat(bytes, name) == format, paletteFormatName(format));
        const PaletteReadResult back = readPalette(bytes, name);
        FUZZ_CHECK(back.ok() && back.count == Palette::Size, paletteFormatName(format) + u' ' + back.error);
        FUZZ_CHECK(back.palette.entries == palette.entries, paletteFormatName(format));
    }
    const PaletteReadResult riff = readRiff(writeRiff(palette), QStringLiteral("out.pal"));
    FUZZ_CHECK(riff.ok() && riff.palette.entries == palette.entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString name = QLatin1String(Names[input.below(int(std::size(Names)))]);
    const QByteArray bytes = input.rest();

    const PaletteReadResult detected = readPalette(bytes, name);
    checkResult(detected, name);

    // Every reader on the same bytes, whatever detection chose.
    for (auto reader : {readGame, readGpl, readJasc, readRiff, readAct, readHex, readImage})
        checkResult(reader(bytes, name), name);

    if (detected.ok())
        checkRoundTrips(detected.palette);
    return 0;
}
