/*
 * Prints the 256 entries of one palette file, either as a table or as JSON. The file is read once
 * and loaded into a document like the editor's, whose grid texts supply the values for both forms.
 * Descriptions come from one shared helper that prefers the names in the file itself, so the two
 * forms agree. The JSON branch returns early, and the table follows for all other runs.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "DocumentRun.h"
#include "FileFormats.h"
#include "document/PaletteDocument.h"

#include <QImageReader>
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
                            "description (the file's own name for the entry where it gives one, as a "
                            "GIMP palette does), red, green, blue, and hue, saturation and luminance "
                            "on the editor's 0..239 scale. --json also names the format the file was "
                            "read as (for a picture: png, bmp or gif)."),
                        args))
        return *status;
    if (options.positional().size() != 1)
        return options.usageError(QStringLiteral("give one palette file"));

    const QString path = options.positional().front();
    const FileFormats::ReadResult file = FileFormats::read(path);
    // Must come before anything uses file.format, which is set only when the read succeeded.
    if (!file.read.ok()) {
        CommandLine::err(file.read.error);
        return CommandLine::ExitFailed;
    }
    // The grid's own texts: the descriptions it loads and the values Open writes into it.
    DocumentRun run(file.read.palette);
    const PaletteDocument &document = run.document();
    using Doc = PaletteDocument;
    // The file's own entry names stand before the descriptions the grid loads; the names GIMP gives
    // entries it has no name for ("Index 7", "Untitled") are none.
    auto description = [&](int entry) {
        // The name is compared with this entry's own number: "Index 7" on entry 7 gives way to the
        // grid's description, while "Index 7" on entry 8 is kept as a real name.
        QString own = file.read.palette.nameOf(entry).trimmed();
        if (own.isEmpty() || own == QLatin1String("Untitled") || own == QStringLiteral("Index %1").arg(entry))
            return document.text(entry, Doc::ColDescription);
        return own;
    };
    QString format = file.format->name;
    if (file.format->id == PaletteFormat::Image) {
        // One reader for PNG, BMP and GIF: say which one this file is.
        const QByteArray picture = QImageReader::imageFormat(path);
        // When Qt cannot tell the format, the general name from the format table stays.
        if (!picture.isEmpty())
            format = QString::fromLatin1(picture).toLower();
    }

    if (options.json()) {
        // The order must match the grid's columns from ColRed on, because key c is paired with
        // column ColRed + c.
        static const char *const keys[] = {"red", "green", "blue", "hue", "saturation", "luminance"};
        QJsonArray entries;
        for (int i = 0; i < Palette::Size; ++i) {
            QJsonObject entry{{QStringLiteral("index"), i}, {QStringLiteral("description"), description(i)}};
            // The grid holds texts; toInt() makes them JSON numbers, and would give 0 for a text
            // that is not a number.
            for (int c = 0; c < 6; ++c)
                entry.insert(QLatin1String(keys[c]), document.text(i, Doc::ColRed + c).toInt());
            entries.append(entry);
        }
        const QJsonObject root{{QStringLiteral("file"), path},
                               {QStringLiteral("format"), format},
                               {QStringLiteral("entries"), entries}};
        // The indented form ends with a newline, which trimmed() takes off.
        CommandLine::out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
        return CommandLine::ExitOk;
    }

    // The table as the window's grid shows it, its headings in row 0.
    const GridModel &grid = document.grid();
    // The description column is as wide as its longest text, heading included, so all rows must be
    // measured before the first is printed. Grid row 1 is entry 0, hence row - 1.
    qsizetype width = grid.TextMatrix(0, Doc::ColDescription).size();
    for (int row = 1; row <= Palette::Size; ++row)
        width = std::max(width, description(row - 1).size());
    for (int row = 0; row <= Palette::Size; ++row) {
        // A positive width aligns to the right and a negative one to the left, so the index is
        // padded in front and the description behind, which keeps the colour columns in line.
        QString line = QStringLiteral("%1  %2")
                           .arg(grid.TextMatrix(row, Doc::ColIndex), 5)
                           .arg(row == 0 ? grid.TextMatrix(row, Doc::ColDescription) : description(row - 1),
                                -int(width));
        for (int col = Doc::ColRed; col <= Doc::ColLum; ++col)
            line += QStringLiteral("  %1").arg(grid.TextMatrix(row, col), 5);
        CommandLine::out(line);
    }
    return CommandLine::ExitOk;
}

} // namespace Commands
