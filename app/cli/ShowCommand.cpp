#include "CommandLine.h"
#include "Commands.h"
#include "DocumentRun.h"
#include "FileFormats.h"
#include "document/PaletteDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Commands {

int show(const QStringList &args)
{
    CommandLine::Options options(QStringLiteral("show"), CommandLine::Options::Json);
    QCommandLineParser &parser = options.parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A palette of any supported format."));
    if (const auto status
        = options.parse(QStringLiteral(
                            "Prints a palette's 256 entries as the editor's grid shows them: index, "
                            "description, red, green, blue, and hue, saturation and luminance on the "
                            "editor's 0..239 scale."),
                        args))
        return *status;
    if (options.positional().size() != 1)
        return options.usageError(QStringLiteral("give one palette file"));

    const QString path = options.positional().front();
    const FileFormats::ReadResult file = FileFormats::read(path);
    if (!file.read.ok()) {
        CommandLine::err(file.read.error);
        return CommandLine::ExitFailed;
    }
    // The grid's own texts: the descriptions it loads and the values Open writes into it.
    DocumentRun run(file.read.palette);
    const PaletteDocument &document = run.document();
    using Doc = PaletteDocument;

    if (options.json()) {
        static const char *const keys[] = {"red", "green", "blue", "hue", "saturation", "luminance"};
        QJsonArray entries;
        for (int i = 0; i < Palette::Size; ++i) {
            QJsonObject entry{{QStringLiteral("index"), i},
                              {QStringLiteral("description"), document.text(i, Doc::ColDescription)}};
            for (int c = 0; c < 6; ++c)
                entry.insert(QLatin1String(keys[c]), document.text(i, Doc::ColRed + c).toInt());
            entries.append(entry);
        }
        const QJsonObject root{{QStringLiteral("file"), path},
                               {QStringLiteral("format"), file.format->name},
                               {QStringLiteral("entries"), entries}};
        CommandLine::out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
        return CommandLine::ExitOk;
    }

    // The table as the window's grid shows it, its headings in row 0.
    const GridModel &grid = document.grid();
    qsizetype width = grid.TextMatrix(0, Doc::ColDescription).size();
    for (int row = 1; row <= Palette::Size; ++row)
        width = std::max(width, grid.TextMatrix(row, Doc::ColDescription).size());
    for (int row = 0; row <= Palette::Size; ++row) {
        QString line = QStringLiteral("%1  %2")
                           .arg(grid.TextMatrix(row, Doc::ColIndex), 5)
                           .arg(grid.TextMatrix(row, Doc::ColDescription), -int(width));
        for (int col = Doc::ColRed; col <= Doc::ColLum; ++col)
            line += QStringLiteral("  %1").arg(grid.TextMatrix(row, col), 5);
        CommandLine::out(line);
    }
    return CommandLine::ExitOk;
}

} // namespace Commands
