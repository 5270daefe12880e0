/*
 * Turns per-tribe colour options into one palette edit. The four options are registered first,
 * then the shared edit options, and only then is the command line parsed. Each tribe given is
 * checked and stored in an array slot, while a tribe left out stays an empty optional. Bad input,
 * or no tribe at all, ends with a usage error before any palette is touched; otherwise the whole
 * array goes to EditRun::run, whose callback applies it to a document.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "EditRun.h"
#include "editors/TribeEditor.h"
#include "palette/EntryRange.h"

#include <limits>

namespace Commands {

int tribes(const QStringList &args)
{
    CommandLine::Options options(QStringLiteral("tribes"), EditRun::SharedOptions);
    const QString &command = options.command;
    QCommandLineParser &parser = options.parser;
    // Blue, Red, Yellow, Green: the tribe dialog's order.
    std::array<QCommandLineOption, TribeEditor::TribeCount> colourOptions{
        QCommandLineOption(QStringLiteral("blue"),
                           QStringLiteral("The Blue tribe's colour."),
                           QStringLiteral("R,G,B")),
        QCommandLineOption(QStringLiteral("red"),
                           QStringLiteral("The Red tribe's colour."),
                           QStringLiteral("R,G,B")),
        QCommandLineOption(QStringLiteral("yellow"),
                           QStringLiteral("The Yellow tribe's colour."),
                           QStringLiteral("R,G,B")),
        QCommandLineOption(QStringLiteral("green"),
                           QStringLiteral("The Green tribe's colour."),
                           QStringLiteral("R,G,B")),
    };
    // Options must be known to the parser before options.parse() runs below, or they would be
    // rejected as unknown.
    for (const QCommandLineOption &option : colourOptions)
        parser.addOption(option);
    EditRun::addOptions(parser);
    if (const auto status
        = options.parse(QStringLiteral(
                            "Recolours tribes as the Edit Tribe Colours dialog does: each tribe given "
                            "gets the eight-shade ramp the dialog derives from its colour, and the "
                            "dialog's OK writes the four tribes' ramps into palette indices 216 to 247. "
                            "Tribes not given keep their shades."),
                        args))
        return *status;

    // Slot t belongs to colourOptions[t], so both arrays must keep the same tribe order. An empty
    // slot means the tribe was not given.
    std::array<std::optional<std::array<int, 3>>, TribeEditor::TribeCount> colours;
    bool any = false;
    for (int t = 0; t < TribeEditor::TribeCount; ++t) {
        const QCommandLineOption &option = colourOptions[t];
        if (!parser.isSet(option))
            continue;
        const QString name = option.names().front();
        const std::optional<std::array<QString, 3>> parts = CommandLine::splitTriple(parser.value(option));
        std::array<int, 3> colour{};
        // When the text did not split into three parts, the loop body never runs and the check
        // after it reports the error.
        for (int c = 0; parts && c < 3; ++c) {
            // The upper limit is the largest int rather than 255, so 300 passes here and is
            // lowered below with a message, while a negative or non-numeric part gives nothing.
            const std::optional<int> number = EntryRange::wholeNumber((*parts)[c],
                                                                      0,
                                                                      std::numeric_limits<int>::max());
            if (!number) {
                // A negative first channel marks the whole triple as bad, whichever part failed:
                // "10,x,5" stores 10, fails on x and ends with -1 here. Valid channels are never
                // negative, so the mark is unambiguous.
                colour[0] = -1;
                break;
            }
            const int value = *number;
            // The dialog's number boxes hold any larger number to 255.
            if (value > 255)
                CommandLine::err(QStringLiteral("%1 %2: --%3: %4 is held to 255")
                                     .arg(CommandLine::ProgramName, command, name, (*parts)[c]));
            // "300,0,12" is stored as 255, 0, 12.
            colour[c] = std::min(value, 255);
        }
        if (!parts || colour[0] < 0)
            return CommandLine::usageError(command,
                                           QStringLiteral(
                                               "--%1 takes red, green and blue, whole numbers 0 to 255")
                                               .arg(name));
        colours[t] = colour;
        any = true;
    }
    if (!any)
        return CommandLine::usageError(command, QStringLiteral("give a colour for at least one tribe"));

    // The callback borrows the local colours array, so it must not be kept beyond this call.
    return EditRun::run(options, QStringLiteral("recolouring"), [&colours](DocumentRun &run) {
        run.applyTribes(colours);
        return EditRun::Edit{QStringLiteral("tribe colours written"), true};
    });
}

} // namespace Commands
