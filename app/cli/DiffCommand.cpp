#include "CommandLine.h"
#include "Commands.h"
#include "FileFormats.h"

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
    const QString command = QStringLiteral("diff");
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print JSON instead of lines."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("A"), QStringLiteral("A palette of any supported format."));
    parser.addPositionalArgument(QStringLiteral("B"), QStringLiteral("The palette to compare it with."));
    if (const auto status
        = CommandLine::parse(parser,
                             command,
                             QStringLiteral(
                                 "Lists the entries in which two palettes differ, one a line: index, "
                                 "description, A's red, green, blue and B's. Exits with 0 when the palettes "
                                 "are the same, 1 when they differ, 2 on trouble."),
                             args))
        return *status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return CommandLine::usageError(command, QStringLiteral("give two palettes"));

    std::array<Palette, 2> palettes;
    for (int i = 0; i < 2; ++i) {
        const FileFormats::ReadResult file = FileFormats::read(files[i]);
        if (!file.read.ok()) {
            CommandLine::err(file.read.error);
            return CommandLine::ExitUsage;
        }
        palettes[i] = file.read.palette;
    }

    QList<int> changed;
    for (int i = 0; i < Palette::Size; ++i)
        if (palettes[0].entries[i] != palettes[1].entries[i])
            changed << i;

    const QVector<QString> &descriptions = CommandLine::descriptions();
    if (parser.isSet(json)) {
        QJsonArray entries;
        for (int i : changed)
            entries.append(QJsonObject{{QStringLiteral("index"), i},
                                       {QStringLiteral("description"), descriptions[i]},
                                       {QStringLiteral("a"), colourJson(palettes[0].entries[i])},
                                       {QStringLiteral("b"), colourJson(palettes[1].entries[i])}});
        const QJsonObject root{{QStringLiteral("a"), files[0]},
                               {QStringLiteral("b"), files[1]},
                               {QStringLiteral("same"), changed.isEmpty()},
                               {QStringLiteral("entries"), entries}};
        CommandLine::out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        qsizetype width = 0;
        for (int i : changed)
            width = std::max(width, descriptions[i].size());
        for (int i : changed)
            CommandLine::out(QStringLiteral("%1  %2  %3  ->  %4")
                                 .arg(i, 3)
                                 .arg(descriptions[i], -int(width))
                                 .arg(colourText(palettes[0].entries[i]), colourText(palettes[1].entries[i])));
    }
    return changed.isEmpty() ? CommandLine::ExitOk : CommandLine::ExitFailed;
}

} // namespace Commands
