#include "CommandLine.h"
#include "Commands.h"
#include "FileFormats.h"
#include "PaletteDiff.h"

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
                            "description, A's red, green, blue and B's. Exits with 0 when the palettes "
                            "are the same, 1 when they differ, 2 on trouble."),
                        args))
        return *status;
    const QStringList files = options.positional();
    if (files.size() != 2)
        return options.usageError(QStringLiteral("give two palettes"));

    std::array<Palette, 2> palettes;
    for (int i = 0; i < 2; ++i) {
        const FileFormats::ReadResult file = FileFormats::read(files[i]);
        if (!file.read.ok()) {
            CommandLine::err(file.read.error);
            return CommandLine::ExitUsage;
        }
        palettes[i] = file.read.palette;
    }

    const QList<PaletteDifference> changed = diffPalettes(palettes[0], palettes[1]);

    const QVector<QString> &descriptions = CommandLine::descriptions();
    if (options.json()) {
        QJsonArray entries;
        for (const PaletteDifference &d : changed)
            entries.append(QJsonObject{{QStringLiteral("index"), d.index},
                                       {QStringLiteral("description"), descriptions[d.index]},
                                       {QStringLiteral("a"), colourJson(d.ours)},
                                       {QStringLiteral("b"), colourJson(d.theirs)}});
        const QJsonObject root{{QStringLiteral("a"), files[0]},
                               {QStringLiteral("b"), files[1]},
                               {QStringLiteral("same"), changed.isEmpty()},
                               {QStringLiteral("entries"), entries}};
        CommandLine::out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        qsizetype width = 0;
        for (const PaletteDifference &d : changed)
            width = std::max(width, descriptions[d.index].size());
        for (const PaletteDifference &d : changed)
            CommandLine::out(QStringLiteral("%1  %2  %3  ->  %4")
                                 .arg(d.index, 3)
                                 .arg(descriptions[d.index], -int(width))
                                 .arg(colourText(d.ours), colourText(d.theirs)));
    }
    return changed.isEmpty() ? CommandLine::ExitOk : CommandLine::ExitFailed;
}

} // namespace Commands
