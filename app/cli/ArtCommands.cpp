// reindex and usage: the game's indexed art beside its palette. reindex renumbers pictures so they look
// the same through a reordered palette, as the window's Apply Order to Pictures does; usage counts
// which entries the art draws with, as the window's Entry Usage does.
#include "ArtCommands.h"

#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "FileFormats.h"
#include "editors/IndexedArt.h"
#include "palette/EntryRange.h"
#include "palette/Reordering.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace ArtCommands {

// Both commands turn their arguments into a list of files and hand it to FileBatch::run as jobs,
// so whatever the job lambdas share is guarded by a mutex. usageOf adds the pictures' counts into
// one total and yields nothing when any input failed; usage prints that total as a table, as JSON
// or as the unused ranges. reindex settles the two palettes and their reordering first, then each
// picture's output path, and only then starts its jobs, so a bad argument or an unclear match ends
// it before any picture is written. Results go to stdout, errors and closing counts to stderr.
std::optional<IndexedArt::Usage> usageOf(
    const QStringList &arguments, bool recursive, int jobs, const QString &doing, int &failed)
{
    const FileBatch::Inputs inputs = FileBatch::expand(arguments,
                                                       recursive,
                                                       &IndexedArt::isPictureName,
                                                       QStringLiteral("pictures"));
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    QList<FileBatch::Job> batch;
    // The output path stays empty because counting writes no file.
    for (const FileBatch::Input &input : inputs.files)
        batch << FileBatch::Job{input, QString()};
    IndexedArt::Usage usage;
    std::mutex mutex;
    const FileBatch::Totals totals = FileBatch::run(batch, jobs, doing, [&](const FileBatch::Job &job) {
        FileBatch::Outcome outcome;
        // The picture is counted before the lock is taken, so the threads wait for each other only
        // during the short add below.
        const IndexedArt::FileCounts counts = IndexedArt::countFile(job.input.path);
        // Returning before the add keeps a picture that failed out of the total.
        if (!counts.ok()) {
            outcome.err << counts.error;
            return outcome;
        }
        // usage is shared by all the jobs, and add changes its totals, so one thread at a time may
        // call it.
        const std::lock_guard lock(mutex);
        usage.add(counts.counts);
        outcome.ok = true;
        return outcome;
    });
    // Pictures never started and arguments that gave no files count as failed too: either way the
    // total would miss art. With 1 unreadable picture, 2 not started and 1 bad argument, failed is
    // 4.
    failed = totals.failed + totals.notStarted + int(inputs.errors.size());
    // A usage that misses a picture would call entries free that the picture draws with.
    if (failed > 0 || usage.pictureCount == 0)
        return std::nullopt;
    return usage;
}

} // namespace ArtCommands

namespace Commands {
namespace {

// Joins the output folder and a picture's relative path: "out" and "trees/oak.png" give
// "out/trees/oak.png", which keeps the folders below a folder argument.
QString withFolder(const QString &folder, const QString &relative)
{
    return QDir(folder).filePath(relative);
}

} // namespace

// Checks the arguments, lets usageOf do the counting, then prints in one of three forms. --json is
// tested first, so together with --unused it still prints JSON, only without the entries.
int usage(const QStringList &args)
{
    CommandLine::Options cli(QStringLiteral("usage"),
                             CommandLine::Options::Recursive | CommandLine::Options::Jobs
                                 | CommandLine::Options::Json);
    QCommandLineParser &parser = cli.parser;
    const QCommandLineOption unused(QStringLiteral("unused"),
                                    QStringLiteral("Print only the entries no picture uses, as ranges that "
                                                   "--entries and --range take (100..115, 190)."));
    // The command's own options must be in the parser before cli.parse, which adds the shared ones
    // and reads the arguments.
    parser.addOption(unused);
    parser.addPositionalArgument(QStringLiteral("PICTURE"),
                                 QStringLiteral("Indexed pictures (PNG, BMP, GIF), or folders of them."),
                                 QStringLiteral("PICTURE..."));
    if (const auto status
        = cli.parse(QStringLiteral(
                        "Counts, for each palette entry, how many of the pictures and how many of their "
                        "pixels use it, as the editor's View, Entry Usage does. Nothing is printed when a "
                        "picture cannot be read: the count would call entries free that it draws with."),
                    args))
        return *status;
    if (cli.positional().isEmpty())
        return cli.usageError(QStringLiteral("give the pictures to count"));

    int failed = 0;
    const std::optional<IndexedArt::Usage> counted = ArtCommands::usageOf(cli.positional(),
                                                                          cli.recursive(),
                                                                          cli.jobs(),
                                                                          QStringLiteral("counting"),
                                                                          failed);
    // An empty result has two causes, and failed tells them apart: above 0 some input could not be
    // counted, at 0 there was nothing to count.
    if (!counted) {
        CommandLine::err(
            failed > 0
                ? QStringLiteral("%1 could not be read: no usage printed").arg(FileBatch::files(failed))
                : QStringLiteral("no pictures to count"));
        return CommandLine::ExitFailed;
    }
    const IndexedArt::Usage &use = *counted;
    // Worked out once for both the JSON and the plain --unused output, so the two give the same
    // ranges.
    const QString unusedText = EntryRange::text(use.unused());
    if (cli.json()) {
        // An entry's index is also its place in the array, and entries nobody uses are listed with
        // zeros, so a reader can rely on Palette::Size elements.
        QJsonArray entries;
        for (int i = 0; i < Palette::Size; ++i)
            entries.append(QJsonObject{{QStringLiteral("index"), i},
                                       {QStringLiteral("pictures"), use.pictures[std::size_t(i)]},
                                       {QStringLiteral("pixels"), double(use.pixels[std::size_t(i)])}});
        QJsonObject root{{QStringLiteral("pictures"), use.pictureCount},
                         {QStringLiteral("unused"), unusedText}};
        if (!parser.isSet(unused))
            root.insert(QStringLiteral("entries"), entries);
        // toJson ends its text with a line break and out adds one of its own, so the text is
        // trimmed to avoid a blank last line.
        CommandLine::out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    } else if (parser.isSet(unused)) {
        CommandLine::out(unusedText);
    } else {
        // The widths 5, 8 and 6 below are the lengths of these three headings, so the numbers line
        // up right-aligned under them. A count longer than its width is printed in full and pushes
        // its line out.
        CommandLine::out(QStringLiteral("entry  pictures  pixels"));
        for (int i = 0; i < Palette::Size; ++i)
            CommandLine::out(QStringLiteral("%1  %2  %3")
                                 .arg(i, 5)
                                 .arg(use.pictures[std::size_t(i)], 8)
                                 .arg(use.pixels[std::size_t(i)], 6));
    }
    // Sent to stderr, so that piped output holds the table, ranges or JSON alone.
    CommandLine::err(QStringLiteral("%1 counted").arg(FileBatch::files(use.pictureCount)));
    return CommandLine::ExitOk;
}

// Runs in stages: options, palettes and their match, output paths, the jobs, the report. Trouble
// with the options, palettes or match returns ExitUsage before a job starts; trouble with single
// pictures is collected, and the other pictures are still done.
int reindex(const QStringList &args)
{
    CommandLine::Options cli(QStringLiteral("reindex"),
                             CommandLine::Options::Recursive | CommandLine::Options::Jobs
                                 | CommandLine::Options::DryRun | CommandLine::Options::Json);
    QCommandLineParser &parser = cli.parser;
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("The palette the pictures are drawn with now."),
                                  QStringLiteral("OLD"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("The reordered palette the pictures are to follow."),
                                QStringLiteral("NEW"));
    const QCommandLineOption map(QStringLiteral("map"),
                                 QStringLiteral("Where entries go that the palettes do not tell, as "
                                                "16..31=64..79,5=9; it wins over the palettes."),
                                 QStringLiteral("MAP"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write the one picture to OUT, in its own format."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption dir(QStringList{QStringLiteral("d"), QStringLiteral("directory")},
                                 QStringLiteral("Write the pictures into DIR (made if missing), keeping the "
                                                "folders below a folder argument."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption inPlace(QStringList{QStringLiteral("i"), QStringLiteral("in-place")},
                                     QStringLiteral("Write each picture back over its file."));
    const QCommandLineOption anyTable(QStringLiteral("any-table"),
                                      QStringLiteral("Renumber pictures whose colour table is not OLD too "
                                                     "(they are named and left alone otherwise)."));
    parser.addOptions({from, to, map, output, dir, inPlace, anyTable});
    parser.addPositionalArgument(QStringLiteral("PICTURE"),
                                 QStringLiteral("Indexed pictures (PNG, BMP, GIF), or folders of them."),
                                 QStringLiteral("PICTURE..."));
    if (const auto status
        = cli.parse(QStringLiteral(
                        "Renumbers the pixels of indexed pictures drawn with OLD so that each looks the "
                        "same through NEW, whose entries hold OLD's colours in another order, as the "
                        "editor's Apply Order to Pictures does; each picture's colour table becomes NEW. "
                        "Every entry of OLD goes to the entry of NEW holding exactly its colour."),
                    args))
        return *status;
    if (cli.positional().isEmpty())
        return cli.usageError(QStringLiteral("give the pictures to renumber"));
    if (!parser.isSet(from) || !parser.isSet(to))
        return cli.usageError(QStringLiteral("give --from OLD and --to NEW"));
    // Each isSet counts as 0 or 1, so the sum is 1 only when exactly one destination is given:
    // none gives 0, and -d with --in-place gives 2, and both are refused.
    if (int(parser.isSet(output)) + int(parser.isSet(dir)) + int(parser.isSet(inPlace)) != 1)
        return cli.usageError(QStringLiteral("give one of -o OUT, -d DIR and --in-place"));

    // Without --map this stays a default map, and the match then rests on the palettes' colours
    // alone.
    ReorderingMap given;
    if (parser.isSet(map)) {
        // Parsed before the palettes are read, so a misspelt map is reported as a usage error
        // without touching a file.
        given = parseMap(parser.value(map));
        if (!given.ok())
            return cli.usageError(QStringLiteral("--map: ") + given.error);
    }
    // A palette that cannot be read ends the run with ExitUsage, not ExitFailed: without both
    // palettes there is no reordering to apply to any picture.
    const FileFormats::ReadResult before = FileFormats::read(parser.value(from));
    if (!before.read.ok()) {
        CommandLine::err(before.read.error);
        return CommandLine::ExitUsage;
    }
    const FileFormats::ReadResult after = FileFormats::read(parser.value(to));
    if (!after.read.ok()) {
        CommandLine::err(after.read.error);
        return CommandLine::ExitUsage;
    }
    // One reordering is worked out here for the whole run; the jobs only read it, so it needs no
    // lock.
    const ReorderingMatch match = matchPalettes(before.read.palette, after.read.palette, given);
    if (!match.ok()) {
        CommandLine::err(QStringLiteral("reindex: ") + match.error + QStringLiteral(": give --map for them"));
        return CommandLine::ExitUsage;
    }

    const FileBatch::Inputs inputs = FileBatch::expand(cli.positional(),
                                                       cli.recursive(),
                                                       &IndexedArt::isPictureName,
                                                       QStringLiteral("pictures"));
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    // The test is on the files found, not on the arguments: a folder holding a single picture may
    // go with -o, while two pictures would both be written to OUT. An input error refuses -o as
    // well.
    if (parser.isSet(output) && (inputs.files.size() != 1 || !inputs.errors.isEmpty()))
        return cli.usageError(QStringLiteral("-o takes one picture; for many give -d"));

    QList<FileBatch::Job> jobs;
    QStringList clashes;
    for (const FileBatch::Input &input : inputs.files) {
        // In place, input and output are the same path on purpose, so the job is marked as such
        // and skips the two checks below.
        if (parser.isSet(inPlace)) {
            jobs << FileBatch::Job{input, input.path, true};
            continue;
        }
        const QString out = parser.isSet(output) ? parser.value(output)
                                                 : withFolder(parser.value(dir), input.relative);
        // A picture is written over itself only when --in-place says so.
        if (FileBatch::sameFile(input.path, out)) {
            clashes << out + QStringLiteral(": is the picture read; give --in-place to write over it");
            continue;
        }
        // Only the suffixes are compared, ignoring case: oak.PNG may become new.png, but oak.png
        // to new.bmp is a clash. With -d the name comes from the input, so this concerns -o.
        if (QFileInfo(out).suffix().compare(QFileInfo(input.path).suffix(), Qt::CaseInsensitive) != 0) {
            clashes << out + QStringLiteral(": a picture is written in its own format; name it .")
                           + QFileInfo(input.path).suffix().toLower();
            continue;
        }
        jobs << FileBatch::Job{input, out};
    }
    // The clashes are printed only after this call, which is handed the same list. From here on
    // runnable, not jobs, is what the run, the report and the counts go by.
    const QList<FileBatch::Job> runnable = FileBatch::withoutClashes(jobs, clashes);
    for (const QString &error : clashes)
        CommandLine::err(error);

    const bool json = cli.json();
    const bool goOn = parser.isSet(anyTable);
    const bool dryRun = cli.dryRun();
    // Guards reports and leftAlone, the two things the jobs change in common.
    std::mutex mutex;
    // Keyed by the input path, so the report can be put together in input order once the jobs are
    // done.
    QHash<QString, QJsonObject> reports;
    int leftAlone = 0;
    const FileBatch::Totals totals
        = FileBatch::run(runnable, cli.jobs(), QStringLiteral("renumbering"), [&](const FileBatch::Job &job) {
              FileBatch::Outcome outcome;
              // A dry run must leave the disk as it was, so it makes no folder either.
              if (const QString problem = dryRun ? QString() : FileBatch::makeFolderFor(job.output);
                  !problem.isEmpty()) {
                  outcome.err << problem;
                  return outcome;
              }
              // A dry run still goes through reindexFile, with the flag set, so that each picture
              // gets a status and a message of its own.
              const IndexedArt::FileResult result
                  = IndexedArt::reindexFile({job.input.path, job.output, job.inPlace, goOn, dryRun},
                                            match.reordering,
                                            before.read.palette,
                                            after.read.palette);
              outcome.ok = result.ok();
              // With --json the success messages are held back, since stdout must hold one JSON
              // document and nothing else. Failures go to stderr in either mode.
              if (outcome.ok && !json)
                  outcome.out << result.message;
              else if (!outcome.ok)
                  outcome.err << result.message;
              if (json) {
                  // Indexed by the number of the status, so the words must keep the order of
                  // FileStatus's values; a value added there needs its word at the same place
                  // here.
                  static const char *const names[] = {"written", "would write", "left alone", "failed"};
                  QJsonObject report{{QStringLiteral("file"), job.input.path},
                                     {QStringLiteral("output"), job.output},
                                     {QStringLiteral("status"), QLatin1String(names[int(result.status)])}};
                  if (!outcome.ok)
                      report.insert(QStringLiteral("error"), result.message);
                  const std::lock_guard lock(mutex);
                  reports.insert(job.input.path, report);
              }
              // Counted apart from the JSON report, as the closing line names these pictures in
              // both modes.
              if (result.status == IndexedArt::FileStatus::OtherTable) {
                  const std::lock_guard lock(mutex);
                  ++leftAlone;
              }
              return outcome;
          });
    if (json) {
        // Walks runnable instead of the hash, so the pictures appear in the order of the inputs,
        // not the order in which threads finished. A job without a report, such as one never
        // started or whose folder could not be made, is passed over.
        QJsonArray pictures;
        for (const FileBatch::Job &job : runnable)
            if (reports.contains(job.input.path))
                pictures.append(reports.value(job.input.path));
        const QJsonObject root{{QStringLiteral("map"), match.reordering.mapText()},
                               {QStringLiteral("pictures"), pictures}};
        CommandLine::out(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    }
    // Clashes and input errors never became runnable jobs, so they are added to failed here but
    // not taken off succeeded. With 10 runnable pictures, 2 failed, 3 not started and 1 clash,
    // failed is 3 and succeeded is 5.
    const int failed = totals.failed + int(clashes.size()) + int(inputs.errors.size());
    const int succeeded = int(runnable.size()) - totals.failed - totals.notStarted;
    QString line = FileBatch::summary(succeeded, QStringLiteral("renumbered"), failed, inputs, totals, dryRun);
    if (leftAlone > 0)
        line += QStringLiteral(
                    "; %1 left alone as their colour table is not OLD (--any-table renumbers them)")
                    .arg(FileBatch::files(leftAlone));
    CommandLine::err(line);
    // Pictures left alone for their colour table do not enter this test by themselves; the closing
    // line mentions them instead.
    return failed > 0 ? CommandLine::ExitFailed : CommandLine::ExitOk;
}

} // namespace Commands
