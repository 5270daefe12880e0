/*
 * Compares two palettes and prints the entries that differ, as aligned text or as one JSON object.
 * Both files are read first, and the smaller colour count limits what diffPalettes looks at. The
 * list it returns feeds either output and also decides the exit status: ExitOk when it is empty,
 * ExitFailed when it is not. Trouble with the arguments or with reading takes a separate status,
 * so that a script can tell it from a difference.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "FileFormats.h"
#include "palette/PaletteDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Commands {
namespace {

QJsonObject colourJson(const PaletteEntry &e)
{
    return {{QStringLiteral("red"), e.red},
            {QStringLiteral("green"), e.green},
            {QStringLiteral("blue"), e.blue}};
}

QString colourText(const PaletteEntry &e)
{
    // Each channel is padded to three places, so 0, 63, 255 becomes "  0  63 255" and the columns
    // line up from row to row.
    return QStringLiteral("%1 %2 %3").arg(e.red, 3).arg(e.green, 3).arg(e.blue, 3);
}

} // namespace

int diff(const QStringList &args)
{
    CommandLine::Options options(QStringLiteral("diff"), CommandLine::Options::Json);
    QCommandLineParser &parser = options.parser;
    parser.addPositionalArgument(QStringLiteral("A"), QStringLiteral("A palette of any supported format."));
    parser.addPositionalArgument(QStringLiteral("B"), QStringLiteral("The palette to compare it with."));
    if (const auto status
        = options.parse(QStringLiteral(
                            "Lists the entries in which two palettes differ, one a line: index, "
                            "description, A's red, green, blue and B's. Where a file holds fewer than "
                            "256 colours, only the entries both files hold are compared. Exits with 0 "
                            "when the palettes are the same, 1 when they differ, 2 on trouble."),
                        args))
        return *status;
    const QStringList files = options.positional();
    if (files.size() != 2)
        return options.usageError(QStringLiteral("give two palettes"));

    // Index 0 is A and 1 is B, in the order given; the differences call them ours and theirs.
    std::array<Palette, 2> palettes;
    // Only the entries both files hold: a 16-colour file says nothing of entries 16 to 255.
    int compared = Palette::Size;
    // The count starts at the full size and only shrinks: files of 256 and 16 colours leave 16. A
    // file that can't be read ends the command at once, with ExitUsage and not ExitFailed, which
    // would say that the palettes differ.
    for (int i = 0; i < 2; ++i) {
        const FileFormats::ReadResult file = FileFormats::read(files[i]);
        if (!file.read.ok()) {
            CommandLine::err(file.read.error);
            return CommandLine::ExitUsage;
        }
        palettes[i] = file.read.palette;
        compared = std::min(compared, file.read.count);
    }

    const QList<PaletteDifference> changed = diffPalettes(palettes[0], palettes[1], compared);

    const QVector<QString> &descriptions = CommandLine::descriptions();
    if (options.json()) {
        QJsonArray entries;
        for (const PaletteDifference &d : changed)
            entries.append(QJsonObject{{QStringLiteral("index"), d.index},
                                       {QStringLiteral("description"), descriptions[d.index]},
                                       {QStringLiteral("a"), colourJson(d.ours)},
                                       {QStringLiteral("b"), colourJson(d.theirs)}});
        // The compared count is part of the object, so the JSON branch needs no note on stderr.
        const QJsonObject root{{QStringLiteral("a"), files[0]},
                               {QStringLiteral("b"), files[1]},
                               {QStringLiteral("same"), changed.isEmpty()},
                               {QStringLiteral("compared"), compared},
                               {QStringLiteral("entries"), entries}};
        // Indented JSON ends in a newline of its own, which trimmed removes.
        CommandLine::out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        // A first pass finds the longest description among the rows to be printed. The negative
        // width below then pads on the right: with lengths 5 and 9, the shorter one gets 4 spaces
        // after it.
        qsizetype width = 0;
        for (const PaletteDifference &d : changed)
            width = std::max(width, descriptions[d.index].size());
        for (const PaletteDifference &d : changed)
            CommandLine::out(QStringLiteral("%1  %2  %3  ->  %4")
                                 .arg(d.index, 3)
                                 .arg(descriptions[d.index], -int(width))
                                 .arg(colourText(d.ours), colourText(d.theirs)));
        // On stderr, so the lines stay one difference each for scripts.
        if (compared < Palette::Size)
            CommandLine::err(QStringLiteral("%1 %2 compared: the entries both files hold.")
                                 .arg(compared)
                                 .arg(compared == 1 ? QStringLiteral("colour") : QStringLiteral("colours")));
    }
    return changed.isEmpty() ? CommandLine::ExitOk : CommandLine::ExitFailed;
}

} // namespace Commands
