/*
 * Replaces colours in palette files by filling in the boxes of the editor's Replace window from
 * the command line. The option texts are checked and put into a box state, which then goes through
 * the window's own validation. What the validation changed is reported, and the validated state,
 * not the typed one, is applied to each file by the shared edit runner. The boxes hold text
 * throughout, so a wildcard and a number travel the same way.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "EditRun.h"
#include "base/NumberText.h"
#include "editors/ReplaceBoxes.h"

namespace Commands {
namespace {

// Indexed by the channel numbers of ReplaceBoxes, so the order must follow them: red, green and
// blue together, then hue, saturation and luminance.
const char *const kChannelNames[] = {"red", "green", "blue", "hue", "saturation", "luminance"};

// Fills three boxes from "A,B,C". Each part is "?" or a number: the Replace window would turn any
// other text into "?", which on the command line would quietly match everything.
bool fillBoxes(const QString &text, std::array<QString, ReplaceBoxes::ChannelCount> &boxes, int first)
{
    const std::optional<std::array<QString, 3>> parts = CommandLine::splitTriple(text);
    if (!parts)
        return false;
    // Parts are stored as they are checked, so "255,?,x" has filled two boxes by the time it
    // returns false. A caller must drop the boxes after a failure, as replace() does by returning
    // a usage error.
    for (int i = 0; i < 3; ++i) {
        const QString &part = (*parts)[i];
        if (part != ReplaceBoxes::Wildcard && !NumberText::isNumeric(part))
            return false;
        // first picks the group of three: from Hue, the parts go to hue, saturation and luminance.
        boxes[first + i] = part;
    }
    return true;
}

} // namespace

// Malformed options end the command before any file is opened. Numbers out of range do not: they
// are adjusted, reported and used.
int replace(const QStringList &args)
{
    CommandLine::Options options(QStringLiteral("replace"), EditRun::SharedOptions);
    const QString &command = options.command;
    QCommandLineParser &parser = options.parser;
    const QCommandLineOption find(QStringLiteral("find"),
                                  QStringLiteral("Find What: three values, each a number or ? for any."),
                                  QStringLiteral("R,G,B"));
    const QCommandLineOption with(QStringLiteral("with"),
                                  QStringLiteral(
                                      "Replace With: three values, each a number or ? to keep it."),
                                  QStringLiteral("R,G,B"));
    const QCommandLineOption hsl(QStringLiteral("hsl"),
                                 QStringLiteral("Find and replace hue, saturation, luminance (0..240, "
                                                "0..239, 0..239) instead of red, green, blue."));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("First palette index to look at (default 0)."),
                                  QStringLiteral("N"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Last palette index to look at (default 255)."),
                                QStringLiteral("M"));
    parser.addOptions({find, with, hsl, from, to});
    EditRun::addOptions(parser);
    if (const auto status
        = options.parse(QStringLiteral(
                            "Replaces colours as the editor's Replace All does, with the Replace "
                            "window's rules: a value matches a cell holding exactly its text, ? matches "
                            "anything, values above their range are held to it. Prints how many colours "
                            "each file had replaced."),
                        args))
        return *status;
    if (!parser.isSet(find) || !parser.isSet(with))
        return CommandLine::usageError(command, QStringLiteral("give --find and --with"));

    ReplaceBoxes::State boxes;
    boxes.rgbMode = !parser.isSet(hsl);
    // Only the three channels of the chosen mode are filled and later compared; the other three
    // keep the texts a new State gives them.
    const int first = boxes.rgbMode ? ReplaceBoxes::Red : ReplaceBoxes::Hue;
    if (!fillBoxes(parser.value(find), boxes.find, first))
        return CommandLine::usageError(command,
                                       QStringLiteral("--find takes three values, each a number or ?"));
    if (!fillBoxes(parser.value(with), boxes.with, first))
        return CommandLine::usageError(command,
                                       QStringLiteral("--with takes three values, each a number or ?"));
    // Both rows take the same check. A row that is not given keeps the default text of
    // ReplaceBoxes::State.
    for (const QCommandLineOption *row : {&from, &to}) {
        if (!parser.isSet(*row))
            continue;
        const QString text = parser.value(*row).trimmed();
        // Only tests that the text is a number; a row out of range is left to validated() below.
        if (!NumberText::isNumeric(text))
            return CommandLine::usageError(command,
                                           QStringLiteral("--%1 takes a palette index, 0 to 255")
                                               .arg(row->names().front()));
        (row == &from ? boxes.fromRow : boxes.toRow) = text;
    }

    // The boxes as the window holds them once the user has left each; say what that changed.
    const ReplaceBoxes::State held = ReplaceBoxes::validated(boxes);
    // Compares the typed texts with the validated ones, channel by channel. A difference is a
    // message only, and the run goes on with the held value.
    for (int c = first; c < first + 3; ++c) {
        if (held.find[c] != boxes.find[c])
            CommandLine::err(
                QStringLiteral("%1 %2: --find %3 is held to %4")
                    .arg(CommandLine::ProgramName, command, QLatin1String(kChannelNames[c]), held.find[c]));
        if (held.with[c] != boxes.with[c])
            CommandLine::err(
                QStringLiteral("%1 %2: --with %3 is held to %4")
                    .arg(CommandLine::ProgramName, command, QLatin1String(kChannelNames[c]), held.with[c]));
    }
    if (held.fromRow != boxes.fromRow)
        CommandLine::err(QStringLiteral("%1 %2: --from %3 is outside 0..255; it counts as %4")
                             .arg(CommandLine::ProgramName, command, boxes.fromRow, held.fromRow));
    if (held.toRow != boxes.toRow)
        CommandLine::err(QStringLiteral("%1 %2: --to %3 counts as %4, as the window's To Row box takes it")
                             .arg(CommandLine::ProgramName, command, boxes.toRow, held.toRow));

    // The lambda holds a reference to held, which lives in this function and so must outlast the
    // run; it does, as run() is called and its result returned from here.
    return EditRun::run(options, QStringLiteral("replacing"), [&held](DocumentRun &run) {
        // The count serves twice: as the text reported for the file, and, when above 0, as the
        // sign that the file was changed.
        const int count = run.replaceAll(held);
        // A file where nothing matched is left as it was.
        return EditRun::Edit{QString::number(count) + QStringLiteral(" colours replaced"), count > 0};
    });
}

} // namespace Commands
