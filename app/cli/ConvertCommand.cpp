/*
 * Turns each input palette into a file of another format. The options settle one output format
 * first, then every input gets an output path and becomes a job, and jobs that clash are dropped
 * before anything is written. The rest go through FileBatch::run, whose callback reads the input,
 * asks FileFormats::readyToWrite whether the write may go ahead, and writes the palette. The
 * callback reports through the Outcome it returns, and the totals of those outcomes, joined with
 * clashes and bad arguments, decide the summary line and the exit status.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "FileFormats.h"
#include "base/SafeSave.h"

#include <QDir>
#include <QFileInfo>

namespace Commands {
namespace {

// The output's name: the input's, with the format's extension. The game's files are named in capitals
// (PAL*.DAT), so a name without small letters keeps its extension in capitals.
QString renamed(const QString &relative, const FileFormats::Format &format)
{
    // Only the last suffix is replaced, since completeBaseName keeps the earlier dots:
    // "old.v2.gpl" has the base "old.v2".
    const QFileInfo info(relative);
    const QString base = info.completeBaseName();
    QString extension = FileFormats::extension(format);
    // The base must equal its upper case and differ from its lower case, so it needs at least one
    // letter: "PAL1" gets the extension in capitals, while "Pal1" and "123" get it as the format
    // gives it.
    if (format.id == PaletteFormat::Game && base == base.toUpper() && base != base.toLower())
        extension = extension.toUpper();
    // QFileInfo::path gives "." for a bare name. Leaving that out keeps "PAL1.DAT" from turning
    // into "./PAL1" plus the extension.
    const QString folder = info.path();
    const QString name = base + u'.' + extension;
    return folder == QLatin1String(".") ? name : folder + u'/' + name;
}

} // namespace

int convert(const QStringList &args)
{
    CommandLine::Options options(QStringLiteral("convert"),
                                 CommandLine::Options::Recursive | CommandLine::Options::Jobs
                                     | CommandLine::Options::DryRun);
    QCommandLineParser &parser = options.parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral(
                                        "Write the one input to OUT, in the format of its extension."),
                                    QStringLiteral("OUT"));
    // Gathered once for both the help of --to and the error for an unknown format, so the two
    // lists agree.
    QStringList names;
    for (const FileFormats::Format &f : FileFormats::all())
        names << f.name;
    const QCommandLineOption
        to(QStringLiteral("to"),
           QStringLiteral("Write each input in FORMAT (%1), beside it or in DIR; with -o, the format of OUT.")
               .arg(names.join(QStringLiteral(", "))),
           QStringLiteral("FORMAT"));
    const QCommandLineOption dir(QStringList{QStringLiteral("d"), QStringLiteral("directory")},
                                 QStringLiteral("Write the outputs into DIR (made if missing), keeping "
                                                "the folders below a folder argument."),
                                 QStringLiteral("DIR"));
    parser.addOptions({output, to, dir});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("Palettes of any supported format, or folders of them."),
                                 QStringLiteral("IN..."));
    if (const auto status
        = options.parse(QStringLiteral(
                            "Converts palettes between formats. The input's format is found from its "
                            "extension and content; the output's from -o's extension or --to. An output "
                            "that is its input is written only as --in-place would write it."),
                        args))
        return *status;
    if (options.positional().isEmpty())
        return options.usageError(QStringLiteral("give the palettes to convert"));
    // Giving both is allowed: --to then names the format and the extension of OUT isn't looked at.
    if (!parser.isSet(output) && !parser.isSet(to))
        return options.usageError(QStringLiteral("give -o OUT or --to FORMAT"));
    if (parser.isSet(output) && parser.isSet(dir))
        return options.usageError(QStringLiteral("-d goes with --to, not with -o"));

    // Both branches return when no format is found, so the pointer is not null from here on and
    // the code below dereferences it without a check.
    const FileFormats::Format *format = nullptr;
    if (parser.isSet(to)) {
        format = FileFormats::byName(parser.value(to));
        if (!format)
            return options.usageError(QStringLiteral("no format '%1' to write; formats: %2")
                                          .arg(parser.value(to), names.join(QStringLiteral(", "))));
    } else {
        format = FileFormats::forWriting(parser.value(output));
        if (!format)
            return options.usageError(
                QStringLiteral("%1: no format writes this extension; give --to").arg(parser.value(output)));
    }

    const FileBatch::Inputs inputs = FileBatch::expand(options.positional(), options.recursive());
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    // One unreadable argument beside one good file is refused too, as is a folder that yields no
    // file or several. With --to, input errors don't stop the run; they are added to the failures
    // at the end.
    if (parser.isSet(output) && (inputs.files.size() != 1 || !inputs.errors.isEmpty()))
        return options.usageError(QStringLiteral("-o takes one input; for many give --to and -d"));

    QList<FileBatch::Job> jobs;
    // With -d the name is built from input.relative, which keeps folders below a folder argument;
    // without it, from the bare file name in the input's own folder. The last field marks a job
    // whose output is its input, and the later steps treat such a job as an in-place write.
    for (const FileBatch::Input &input : inputs.files) {
        QString out;
        if (parser.isSet(output))
            out = parser.value(output);
        else if (parser.isSet(dir))
            out = QDir(parser.value(dir)).filePath(renamed(input.relative, *format));
        else
            out = QFileInfo(input.path).dir().filePath(renamed(QFileInfo(input.path).fileName(), *format));
        jobs << FileBatch::Job{input, out, FileBatch::sameFile(input.path, out)};
    }
    QStringList clashes;
    // Clashes are taken out of the whole list before the first job starts, so two inputs meant for
    // one output don't overwrite each other's result.
    const QList<FileBatch::Job> runnable = FileBatch::withoutClashes(jobs, clashes);
    for (const QString &error : clashes)
        CommandLine::err(error);

    const bool dryRun = options.dryRun();
    const FileBatch::Totals totals = FileBatch::run(
        runnable, options.jobs(), QStringLiteral("converting"), [&](const FileBatch::Job &job) {
            FileBatch::Outcome outcome;
            // Over its own input, locked from the read to the write, as an edit in place is.
            std::optional<SafeSave::Hold> hold;
            const std::optional<FileFormats::ReadResult> read = FileBatch::readForWriting(job,
                                                                                          dryRun,
                                                                                          hold,
                                                                                          outcome);
            if (!read)
                return outcome;
            const FileFormats::ReadResult &file = *read;
            // Over its own input a conversion is an in-place write, with the same refusals.
            if (!FileFormats::readyToWrite(job.input.path, job.inPlace, file, *format, outcome.err))
                return outcome;
            // Placed after the refusals and before the folder is made: a dry run reports the same
            // refusals as a real one but leaves no folder behind.
            if (dryRun) {
                outcome.out << job.input.path + QStringLiteral(": would write ") + job.output;
                outcome.ok = true;
                return outcome;
            }
            // A copy, because the read result is const and names may be added below.
            Palette palette = file.read.palette;
            // A palette without names takes the editor's descriptions, as Export writes the grid's.
            // Only a GIMP palette holds names: for the others 256 strings per file would be for nothing.
            if (palette.names.isEmpty() && format->id == PaletteFormat::Gpl)
                palette.names = QStringList(CommandLine::descriptions().cbegin(),
                                            CommandLine::descriptions().cend());
            if (const QString problem = FileBatch::makeFolderFor(job.output); !problem.isEmpty()) {
                outcome.err << problem;
                return outcome;
            }
            // An empty sentence means that the write succeeded; otherwise it is the message for
            // the user.
            const QString error = sentence(FileFormats::write(job.output, palette, *format));
            if (!error.isEmpty()) {
                outcome.err << error;
                return outcome;
            }
            outcome.ok = true;
            return outcome;
        });

    // With 8 runnable jobs, of which 1 failed and 3 never started, and 2 clash messages and no
    // input errors, failed is 1 + 2 + 0 = 3 and succeeded is 8 - 1 - 3 = 4. Jobs not started count
    // as neither, so they don't turn the status into ExitFailed here.
    const int failed = totals.failed + int(clashes.size()) + int(inputs.errors.size());
    const int succeeded = int(runnable.size()) - totals.failed - totals.notStarted;
    CommandLine::err(
        FileBatch::summary(succeeded, QStringLiteral("converted"), failed, inputs, totals, dryRun));
    return failed > 0 ? CommandLine::ExitFailed : CommandLine::ExitOk;
}

} // namespace Commands
