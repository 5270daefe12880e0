// gradient, adjust and sort: the board's commands on a range of entries, through the same document
// commands the window runs, so both write the same bytes.
#include "ArtCommands.h"
#include "CommandLine.h"
#include "Commands.h"
#include "EditRun.h"
#include "FileBatch.h"
#include "editors/EntryCommands.h"
#include "palette/EntryRange.h"

namespace Commands {
namespace {

// Both ends are included: {4, 7} gives 4, 5, 6, 7. A first above the last gives an empty list.
QList<int> indexes(const std::pair<int, int> &range)
{
    QList<int> result;
    for (int i = range.first; i <= range.second; ++i)
        result << i;
    return result;
}

// Shared by adjust and sort, whose --range options are both read by rangeOption.
const QString kRangeHelp = QStringLiteral(
    "The entries to change, as ranges such as 0..15, 16-31 or 7, separated by commas (0..255 by default).");

// --range, or the whole palette; nothing after a usage error was printed.
std::optional<QList<int>> rangeOption(const QCommandLineParser &parser, const QString &command)
{
    // The option is looked up by name, so a command must have added "range" to its parser and
    // parsed the arguments before it calls this.
    if (!parser.isSet(QStringLiteral("range")))
        return indexes({0, Palette::Size - 1});
    const EntryRange::Parse range = EntryRange::parse(parser.value(QStringLiteral("range")));
    if (!range.ok()) {
        CommandLine::usageError(command,
                                QStringLiteral(
                                    "--range takes A..B, palette indexes 0 to 255 with A not above "
                                    "B: ")
                                    + range.error);
        return std::nullopt;
    }
    // The parsed value may hold several ranges, as in "0..15,32..47"; this flattens them into
    // single indexes, the form in which the entry commands take them.
    return EntryRange::indexes(range.entries);
}

} // namespace

// Checks the mixing space and both ends of the ramp before any palette is opened, then hands the
// files and the edit to EditRun::run.
int gradient(const QStringList &args)
{
    const QString command = QStringLiteral("gradient");
    CommandLine::Options options(command, EditRun::SharedOptions);
    QCommandLineParser &parser = options.parser;
    // The last argument is the default, so parser.value gives "oklab" when --space is absent and
    // the code below needs no isSet check.
    const QCommandLineOption space(QStringLiteral("space"),
                                   QStringLiteral("Mix in rgb, hsl (the editor's 0..239 scale) or oklab "
                                                  "(perceptually even; the default)."),
                                   QStringLiteral("SPACE"),
                                   QStringLiteral("oklab"));
    parser.addOption(space);
    // This adds the FILE... positional, so it must come before FROM and TO: the help lists
    // positionals in the order they were added, and that is the order in which they are read
    // below.
    EditRun::addOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FROM"),
                                 QStringLiteral("The first entry of the ramp, 0..255."));
    parser.addPositionalArgument(QStringLiteral("TO"), QStringLiteral("The last entry of the ramp, 0..255."));
    if (const auto status
        = options.parse(QStringLiteral("Spreads a gradient over entries FROM to TO, as the editor's Gradient "
                                       "does: FROM and TO keep their colours, the entries between get the "
                                       "colours between them."),
                        args))
        return *status;

    const std::optional<EntryCommands::Space> mix = EntryCommands::spaceNamed(parser.value(space));
    if (!mix)
        return options.usageError(QStringLiteral("--space takes rgb, hsl or oklab"));
    QStringList files = parser.positionalArguments();
    // Three is the least that works: one palette, FROM and TO.
    if (files.size() < 3)
        return options.usageError(QStringLiteral("give the palettes, then FROM and TO"));
    // The two ends are taken from the back, TO first, because any number of files may stand before
    // them. From "a.pal b.pal 16 31" this takes 31, then 16, and leaves the two files.
    const QString toText = files.takeLast();
    const QString fromText = files.takeLast();
    const std::optional<int> from = EntryRange::entry(fromText);
    const std::optional<int> to = EntryRange::entry(toText);
    // The ends must differ as well as be in order, so "7 7" is refused along with "31 16". The
    // null checks come first, since the comparison dereferences both.
    if (!from || !to || *from >= *to)
        return options.usageError(QStringLiteral("FROM and TO are palette indexes 0 to 255, FROM below TO"));
    // Includes FROM and TO themselves: 16 and 31 give 16 indexes.
    const QList<int> range = indexes({*from, *to});

    // The shortened list is passed explicitly; the overload without it would take FROM and TO for
    // palettes. The callback holds references to range and mix, which live until run returns.
    return EditRun::run(
        options,
        QStringLiteral("mixing"),
        [&](DocumentRun &run) {
            EntryCommands::gradient(run.document(), range, *mix);
            // The true asks for a write whatever the gradient did, so with --in-place a palette
            // that already held these colours is written again.
            return EditRun::Edit{QStringLiteral("gradient in %1 written into %2")
                                     .arg(EntryCommands::spaceName(*mix), EntryCommands::entriesText(range)),
                                 true};
        },
        files);
}

// The five amounts are described in one table, which serves both to add the options and to read
// them back. Only the given ones change the adjustment, and the same adjustment is then applied to
// every palette.
int adjust(const QStringList &args)
{
    const QString command = QStringLiteral("adjust");
    CommandLine::Options options(command, EditRun::SharedOptions);
    QCommandLineParser &parser = options.parser;
    const QCommandLineOption range(QStringLiteral("range"), kRangeHelp, QStringLiteral("RANGES"));
    // Ties an option to its limits and to the field it fills. A new amount needs one more row in
    // the table below, a larger array size and a mention in the messages that name the options.
    struct Amount
    {
        QCommandLineOption option;
        int low, high;
        // A pointer to a member, not to a value: it says which int of an Adjustment to set and is
        // applied to the object further down.
        int EntryCommands::Adjustment::*field;
    };
    // The limits are inclusive and must match the help text beside them, because the check and its
    // error message use these numbers and not the text.
    const std::array<Amount, 5> amounts{{
        {QCommandLineOption(QStringLiteral("hue"),
                            QStringLiteral(
                                "Turn the hue by N steps of the editor's scale, -239..239 (239 is a "
                                "full turn)."),
                            QStringLiteral("N")),
         -239,
         239,
         &EntryCommands::Adjustment::hue},
        {QCommandLineOption(QStringLiteral("saturation"),
                            QStringLiteral("Add N to the saturation, -239..239, held to 0..239."),
                            QStringLiteral("N")),
         -239,
         239,
         &EntryCommands::Adjustment::saturation},
        {QCommandLineOption(QStringLiteral("lightness"),
                            QStringLiteral("Add N to the luminance, -239..239, held to 0..239."),
                            QStringLiteral("N")),
         -239,
         239,
         &EntryCommands::Adjustment::lightness},
        {QCommandLineOption(QStringLiteral("brightness"),
                            QStringLiteral("Add N to red, green and blue, -255..255."),
                            QStringLiteral("N")),
         -255,
         255,
         &EntryCommands::Adjustment::brightness},
        {QCommandLineOption(QStringLiteral("contrast"),
                            QStringLiteral("Spread the channels from the middle by N percent, -100..100."),
                            QStringLiteral("N")),
         -100,
         100,
         &EntryCommands::Adjustment::contrast},
    }};
    parser.addOption(range);
    for (const Amount &amount : amounts)
        parser.addOption(amount.option);
    EditRun::addOptions(parser);
    if (const auto status
        = options.parse(QStringLiteral("Adjusts the colours of a range of entries as the editor's Adjust "
                                       "does: hue, saturation and lightness on the editor's HSL scale, then "
                                       "contrast and brightness."),
                        args))
        return *status;

    // On a bad range the message has already been printed, so the caller only returns the status;
    // calling usageError here as well would report the mistake twice.
    const std::optional<QList<int>> entries = rangeOption(parser, command);
    if (!entries)
        return CommandLine::ExitUsage;
    EntryCommands::Adjustment adjustment;
    for (const Amount &amount : amounts) {
        if (!parser.isSet(amount.option))
            continue;
        // Text that isn't a whole number and a number outside the limits both give no value. For
        // "--hue 300" the limits are -239 and 239, so the error reads "--hue takes a whole number
        // from -239 to 239".
        const std::optional<int> value = EntryRange::wholeNumber(parser.value(amount.option),
                                                                 amount.low,
                                                                 amount.high);
        if (!value)
            return options.usageError(QStringLiteral("--%1 takes a whole number from %2 to %3")
                                          .arg(amount.option.names().front())
                                          .arg(amount.low)
                                          .arg(amount.high));
        // The member access binds before the pointer-to-member operator, so this sets the field of
        // adjustment that amount.field selects. Amounts not given keep their defaults.
        adjustment.*amount.field = *value;
    }
    // Tested on the values and not on which options were given, so "--hue 0" alone is refused as
    // well.
    if (adjustment.isNull())
        return options.usageError(QStringLiteral("give at least one of --hue, --saturation, --lightness, "
                                                 "--brightness and --contrast, other than 0"));

    return EditRun::run(options, QStringLiteral("adjusting"), [&](DocumentRun &run) {
        EntryCommands::adjust(run.document(), *entries, adjustment);
        return EditRun::Edit{QStringLiteral("%1 adjusted").arg(EntryCommands::entriesText(*entries)), true};
    });
}

// Has two paths that share the range and the file handling: by usage, which must count pictures
// first, and by a property of the colours themselves. Options that belong to the other path are
// refused, not ignored.
int sort(const QStringList &args)
{
    const QString command = QStringLiteral("sort");
    CommandLine::Options options(command, EditRun::SharedOptions);
    QCommandLineParser &parser = options.parser;
    const QCommandLineOption range(QStringLiteral("range"), kRangeHelp, QStringLiteral("RANGES"));
    const QCommandLineOption by(QStringLiteral("by"),
                                QStringLiteral(
                                    "Sort by hue, lum (luminance) or sat (saturation), as the editor's "
                                    "columns show them, or by oklab-lightness (OKLab's L, the order that "
                                    "looks even), lowest first; equal values keep their order. Or by usage, "
                                    "with --art: the entries the art uses most first."),
                                QStringLiteral("KEY"));
    const QCommandLineOption descending(QStringLiteral("descending"),
                                        QStringLiteral(
                                            "Highest first; equal values still keep their order."));
    const QCommandLineOption art(QStringLiteral("art"),
                                 QStringLiteral(
                                     "With --by usage: indexed pictures (PNG, BMP, GIF) or a folder "
                                     "of them, whose usage of the entries orders them; may be "
                                     "given more than once."),
                                 QStringLiteral("DIR"));
    parser.addOptions({range, by, descending, art});
    EditRun::addOptions(parser);
    if (const auto status = options.parse(
            QStringLiteral("Sorts the colours of a range of entries as the editor's Sort by does."), args))
        return *status;

    // Checked before --by, so if both are wrong the range is the one reported.
    const std::optional<QList<int>> entries = rangeOption(parser, command);
    if (!entries)
        return CommandLine::ExitUsage;
    if (!parser.isSet(by))
        return options.usageError(QStringLiteral("give --by hue, lum, sat, oklab-lightness or usage"));
    // Usage is handled apart from the other keys because it needs data from outside the palette.
    // Every way through this block returns, so the code after it deals only with the colour keys.
    if (parser.value(by).compare(QLatin1String("usage"), Qt::CaseInsensitive) == 0) {
        if (!parser.isSet(art))
            return options.usageError(QStringLiteral("--by usage takes --art with the pictures"));
        if (parser.isSet(descending))
            return options.usageError(QStringLiteral("--by usage puts the most used first: it takes no --descending"));
        int failed = 0;
        // The pictures are counted once, before any palette is opened, and the same counts order
        // every palette of the run. The values of a repeated --art are passed together, and
        // --recursive and --jobs apply to the pictures as they do to the palettes.
        const std::optional<IndexedArt::Usage> usage = ArtCommands::usageOf(parser.values(art),
                                                                            options.recursive(),
                                                                            options.jobs(),
                                                                            QStringLiteral("counting"),
                                                                            failed);
        // No usage has two causes, told apart by the failed count: some pictures couldn't be read,
        // or there were none. Either way the command ends before EditRun::run, so no palette is
        // changed by an order built on part of the art. The options were in order, hence
        // ExitFailed and not ExitUsage.
        if (!usage) {
            CommandLine::err(failed > 0
                                 ? QStringLiteral("sort: %1 of the art could not be read: nothing sorted")
                                       .arg(FileBatch::files(failed))
                                 : QStringLiteral("sort: no pictures in --art: nothing sorted"));
            return CommandLine::ExitFailed;
        }
        return EditRun::run(options, QStringLiteral("sorting"), [&](DocumentRun &run) {
            EntryCommands::sortByUsage(run.document(), *entries, *usage);
            return EditRun::Edit{QStringLiteral("%1 sorted by usage").arg(EntryCommands::entriesText(*entries)),
                                 true};
        });
    }
    // The key is not usage at this point, so the pictures would have no effect on the order.
    if (parser.isSet(art))
        return options.usageError(QStringLiteral("--art goes with --by usage"));
    // The key is looked up before the run, so a misspelt one is reported once and not for each
    // file.
    const std::optional<EntryCommands::SortKey> key = EntryCommands::sortKeyNamed(parser.value(by));
    if (!key)
        return options.usageError(QStringLiteral("--by takes hue, lum, sat, oklab-lightness or usage"));
    const EntryCommands::SortOrder order = parser.isSet(descending) ? EntryCommands::SortOrder::Descending
                                                                    : EntryCommands::SortOrder::Ascending;

    // The line names the key by sortKeyName, not as typed, and adds the direction only when it
    // isn't the default: a descending sort ends in ", highest first", an ascending one in the
    // key's name.
    return EditRun::run(options, QStringLiteral("sorting"), [&](DocumentRun &run) {
        EntryCommands::sort(run.document(), *entries, *key, order);
        return EditRun::Edit{QStringLiteral("%1 sorted by %2%3")
                                 .arg(EntryCommands::entriesText(*entries),
                                      EntryCommands::sortKeyName(*key),
                                      order == EntryCommands::SortOrder::Descending
                                          ? QStringLiteral(", highest first")
                                          : QString()),
                             true};
    });
}

} // namespace Commands
