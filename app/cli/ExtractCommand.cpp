/*
 * Fills one range of a palette's entries with colours quantized from a picture and writes the
 * result to a separate output file. The arguments are all checked before the palette or the
 * picture is read, so a usage error comes back early. After that, one palette object carries the
 * data: it is copied from the file read, given to the quantizer as context, overwritten within the
 * range and passed to the format's writer. Failures from then on print their own message and then
 * a closing summary line, and return the failed status. The output folder and file are touched
 * last, after the dry-run exit.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "FileFormats.h"
#include "base/PictureFile.h"
#include "editors/ColoursFromPicture.h"
#include "editors/Remap.h"
#include "palette/EntryRange.h"

#include <QDir>
#include <QFileInfo>

#include <new>

namespace Commands {

int extract(const QStringList &args)
{
    const QString command = QStringLiteral("extract");
    CommandLine::Options cli(command, CommandLine::Options::DryRun);
    QCommandLineParser &parser = cli.parser;
    const QCommandLineOption palette(QStringLiteral("palette"),
                                     QStringLiteral("The palette whose entries to fill, of any supported "
                                                    "format."),
                                     QStringLiteral("PAL"));
    const QCommandLineOption entries(QStringLiteral("entries"),
                                     QStringLiteral("The range to fill, such as 128..191."),
                                     QStringLiteral("FIRST..LAST"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral(
                                        "Write the palette to OUT, in the format of its extension."),
                                    QStringLiteral("OUT"));
    parser.addOptions({palette, entries, output});
    parser.addPositionalArgument(QStringLiteral("PICTURE"),
                                 QStringLiteral("A picture of any format Qt reads."),
                                 QStringLiteral("PICTURE"));
    if (const auto status
        = cli.parse(QStringLiteral(
                        "Fills a range of palette entries with the colours that best represent a "
                        "picture, as Edit, Entries, Colours from Picture does: the entries outside the "
                        "range are kept and taken as given, so the new colours fill the palette's gaps; "
                        "the new colours are sorted by luminance within the range."),
                    args))
        return *status;
    // The later constFirst() calls rely on this check: on an empty list they would have no element
    // to refer to.
    if (parser.positionalArguments().size() != 1)
        return CommandLine::usageError(command, QStringLiteral("give one picture"));
    if (!parser.isSet(palette) || !parser.isSet(entries) || !parser.isSet(output))
        return CommandLine::usageError(command,
                                       QStringLiteral(
                                           "give --palette PAL, --entries FIRST..LAST and -o OUT"));

    const EntryRange::Parse range = EntryRange::parse(parser.value(entries));
    if (!range.ok())
        return CommandLine::usageError(command, QStringLiteral("--entries: ") + range.error);
    // The quantizer takes a single first and last entry, so entries that parse but give no such
    // pair are refused. Both ends are inclusive: 128..191 is 64 entries.
    const std::optional<std::pair<int, int>> span = EntryRange::span(range.entries);
    if (!span)
        return CommandLine::usageError(command, QStringLiteral("--entries takes one range, such as 128..191"));
    const auto [first, last] = *span;

    const QString out = parser.value(output);
    // Looked up before any reading, so an unknown extension costs no decoding; the same pointer is
    // dereferenced for the write at the end.
    const FileFormats::Format *format = FileFormats::forWriting(out);
    if (!format)
        return CommandLine::usageError(command,
                                       QStringLiteral("%1: no format writes this extension").arg(out));

    // Never over its own input: the palette read or the picture.
    for (const QString &input : {parser.value(palette), parser.positionalArguments().constFirst()}) {
        // Existing files are compared by device and inode, so an OUT that is a link to an input is
        // refused too. An OUT not there yet never matches an input that exists.
        if (FileBatch::sameFile(input, out))
            return CommandLine::usageError(command,
                                           QStringLiteral("%1 is an input: give another OUT").arg(out));
    }

    // The closing line every command gives, once the arguments are taken.
    const QString done = QStringLiteral("extracted");
    // Prints "0 files extracted, 1 failed" after the caller has printed the reason.
    auto failedRun = [&done] {
        CommandLine::err(FileBatch::summary(0, done, 1, {}, {}, false));
        return CommandLine::ExitFailed;
    };
    const FileFormats::ReadResult paletteFile = FileFormats::read(parser.value(palette));
    if (!paletteFile.read.ok()) {
        CommandLine::err(paletteFile.read.error);
        return failedRun();
    }
    const QString picturePath = parser.positionalArguments().constFirst();
    // The picture decoded, its RGBA copy and the quantizer's own, within what a run may hold.
    const PictureFile::Header header = PictureFile::header(picturePath);
    // The cast comes first so that the product is taken in 64 bits: 20000 x 20000 pixels at 12
    // bytes is 4,800,000,000, past a 32-bit int. An unknown size counts the file's bytes alone.
    const qint64 need = header.fileBytes
                        + (header.size.isValid() ? qint64(header.size.width()) * header.size.height() * 12
                                                 : 0);
    // Named so that it lives until the function returns, covering both the decoding and the
    // quantizing. An unreadable header holds 0, which is never too large, and leaves readPicture
    // to report the error.
    const FileBatch::MemoryHold hold(header.error.isEmpty() ? need : 0);
    if (hold.tooLarge()) {
        CommandLine::err(FileBatch::overBudgetText(picturePath, header.size, need));
        return failedRun();
    }
    const Remap::PictureRead picture = Remap::readPicture(picturePath);
    if (!picture.ok()) {
        CommandLine::err(picture.error);
        return failedRun();
    }
    Palette result = paletteFile.read.palette;
    ColoursFromPicture::Result colours;
    // The hold only counts an estimate against a budget and reserves nothing, so an allocation can
    // still fail here.
    try {
        colours = ColoursFromPicture::quantize(picture.image, result, first, last);
    } catch (const std::bad_alloc &) {
        CommandLine::err(QStringLiteral("%1: not enough memory to take colours from its %2 x %3 pixels")
                             .arg(picturePath)
                             .arg(picture.image.width())
                             .arg(picture.image.height()));
        return failedRun();
    }
    if (!colours.ok()) {
        CommandLine::err(picturePath + QStringLiteral(": ") + colours.error);
        return failedRun();
    }
    // Fewer colours than entries fill the range from its start: 40 colours for 128..191 go to 128
    // to 167, and 168 to 191 keep what the palette had.
    for (int i = 0; i < colours.colours.size(); ++i)
        result.entries[std::size_t(first) + std::size_t(i)] = colours.colours[i];
    if (result.names.isEmpty())
        result.names = QStringList(CommandLine::descriptions().cbegin(), CommandLine::descriptions().cend());
    // Placed after the quantizing, so a dry run still reports unreadable or oversized input, and
    // before the folder is made, so it leaves nothing on disk.
    if (cli.dryRun()) {
        CommandLine::out(picturePath + QStringLiteral(": would write ") + out);
        CommandLine::err(FileBatch::summary(1, done, 0, {}, {}, true));
        return CommandLine::ExitOk;
    }
    if (const QString problem = FileBatch::makeFolderFor(out); !problem.isEmpty()) {
        CommandLine::err(problem);
        return failedRun();
    }
    // An empty text means the write succeeded.
    const QString error = sentence(FileFormats::write(out, result, *format));
    if (!error.isEmpty()) {
        CommandLine::err(error);
        return failedRun();
    }
    // A short result is still a success, so this note follows the write and leaves the exit status
    // alone. With 40 colours for 128..191 it names 168 to 191 as kept; %4 stands twice in the text
    // and one arg() fills both.
    if (colours.colours.size() < last - first + 1)
        CommandLine::err(QStringLiteral("%1: %2 new colours for entries %3 to %4; entries %5 to %4 are kept")
                             .arg(picturePath)
                             .arg(colours.colours.size())
                             .arg(first)
                             .arg(last)
                             .arg(first + colours.colours.size()));
    CommandLine::err(FileBatch::summary(1, done, 0, {}, {}, false));
    return CommandLine::ExitOk;
}

} // namespace Commands
