/*
 * Runs one edit over many palettes and writes the results. The options give either one output or
 * in-place writing, from which each input gets a target path; clashing targets are dropped and the
 * rest become jobs for FileBatch::run. For each job the callback reads the file, picks the output
 * format, checks that the write is allowed, loads the palette into a DocumentRun, calls the
 * caller's edit and saves. An Outcome carries the lines and the success flag back, and a failed
 * write withdraws what the edit had already reported.
 */
#include "EditRun.h"

#include "CommandLine.h"
#include "FileBatch.h"
#include "FileFormats.h"
#include "base/PosixName.h"
#include "base/SafeSave.h"

#include <QDir>
#include <QFileInfo>

namespace EditRun {
namespace {

const QString kOutput = QStringLiteral("output");
const QString kInPlace = QStringLiteral("in-place");

// The format an output is written in: the input's own where the output's extension is one of its
// (a .pal stays the kind of .pal it was), else the one the extension names.
const FileFormats::Format *outputFormat(const QString &output, const FileFormats::Format &input)
{
    // Case doesn't matter: an input format with the extension "pal" is kept for an output
    // "NEW.PAL". The result points at the caller's format or at the one forWriting finds, and is
    // null when no format writes the extension.
    if (QFileInfo(output).suffix().compare(FileFormats::extension(input), Qt::CaseInsensitive) == 0)
        return &input;
    return FileFormats::forWriting(output);
}

} // namespace

void addOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        QCommandLineOption(QStringList{QStringLiteral("o"), kOutput},
                           QStringLiteral("Write the result to OUT: a file for one input file, else a "
                                          "folder (made if missing) that gets each palette under its name."),
                           QStringLiteral("OUT")),
        QCommandLineOption(QStringList{QStringLiteral("i"), kInPlace},
                           QStringLiteral("Write each result back over its file.")),
    });
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Palettes of any supported format, or folders of them."),
                                 QStringLiteral("FILE..."));
}

int run(const CommandLine::Options &options,
        const QString &doing,
        const std::function<Edit(DocumentRun &)> &edit)
{
    // Here every positional argument is a palette or a folder. A command with further positionals
    // has to call the other overload with those removed.
    return run(options, doing, edit, options.positional());
}

int run(const CommandLine::Options &options,
        const QString &doing,
        const std::function<Edit(DocumentRun &)> &edit,
        const QStringList &arguments)
{
    const QCommandLineParser &parser = options.parser;
    if (arguments.isEmpty())
        return options.usageError(QStringLiteral("give the palettes to change"));
    const bool inPlace = parser.isSet(kInPlace);
    // Equal flags mean that both options were given or neither was, and one comparison refuses
    // both cases.
    if (inPlace == parser.isSet(kOutput))
        return options.usageError(QStringLiteral("give either -o OUT or --in-place"));

    const FileBatch::Inputs inputs = FileBatch::expand(arguments, options.recursive());
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    // Empty with --in-place, where no target is built from it.
    const QString out = parser.value(kOutput);
    // One file argument writes to a file; anything more, to a folder.
    const bool oneFile = arguments.size() == 1 && inputs.files.size() == 1 && inputs.errors.isEmpty()
                         && !PosixName::isFolder(arguments.front());
    // A folder argument makes OUT a folder even if it holds just one palette, and so does an
    // argument that failed to expand. A single file also goes into OUT when OUT is already a
    // folder.
    const bool outIsFolder = !inPlace && (!oneFile || PosixName::isFolder(out));

    QList<FileBatch::Job> jobs;
    for (const FileBatch::Input &input : inputs.files) {
        QString target = input.path;
        if (!inPlace)
            target = outIsFolder ? QDir(out).filePath(input.relative) : out;
        // An -o target that turns out to be the input is marked in place too, so it gets the same
        // locking and refusals as --in-place.
        jobs << FileBatch::Job{input, target, inPlace || FileBatch::sameFile(input.path, target)};
    }
    QStringList clashes;
    const QList<FileBatch::Job> runnable = FileBatch::withoutClashes(jobs, clashes);
    for (const QString &error : clashes)
        CommandLine::err(error);

    const bool dryRun = options.dryRun();
    const FileBatch::Totals totals
        = FileBatch::run(runnable, options.jobs(), doing, [&](const FileBatch::Job &job) {
              FileBatch::Outcome outcome;
              // Written back over itself, the file stays locked from this read to the write, so a
              // second writer of it waits and then starts from this one's result.
              std::optional<SafeSave::Hold> hold;
              const std::optional<FileFormats::ReadResult> read = FileBatch::readForWriting(job,
                                                                                            dryRun,
                                                                                            hold,
                                                                                            outcome);
              if (!read)
                  return outcome;
              const FileFormats::ReadResult &file = *read;
              // Chosen per file, since with -o FOLDER the inputs may be of different formats and
              // each output keeps its input's name.
              const FileFormats::Format *format = outputFormat(job.output, *file.format);
              if (!format) {
                  outcome.err << job.output + QStringLiteral(": no format writes this extension");
                  return outcome;
              }
              // Asked before the edit runs, so a refused file costs no work and prints no result
              // line.
              if (!FileFormats::readyToWrite(job.input.path, job.inPlace, file, *format, outcome.err))
                  return outcome;
              // A new document for each job, so no grid contents or undo state pass from one file
              // to the next.
              DocumentRun run(file.read.palette);
              const Edit result = edit(run);
              const QString line = job.input.path + QStringLiteral(": ") + result.line;
              // The result counts as done before it is written, which suits the two early returns
              // below; the failure paths after them have to undo both the line and the flag.
              outcome.out << line;
              outcome.ok = true;
              // An edit with nothing to write leaves the file untouched and still counts as a
              // success. With -o to another path the output is written all the same, so that OUT
              // exists after the run.
              if (job.inPlace && !result.write)
                  return outcome;
              if (dryRun) {
                  outcome.out << job.input.path + QStringLiteral(": would write ") + job.output;
                  return outcome;
              }
              if (const QString problem = FileBatch::makeFolderFor(job.output); !problem.isEmpty()) {
                  // The edit's line would claim a result that never reached the disk, so it is
                  // removed and only the error remains.
                  outcome.out.clear();
                  outcome.ok = false;
                  outcome.err << problem;
                  return outcome;
              }
              // The palette as read goes along as the source of names and title, which save puts
              // into formats other than the game's.
              const QString error = sentence(run.save(job.output, *format, file.read.palette));
              if (!error.isEmpty()) {
                  outcome.out.clear();
                  outcome.ok = false;
                  outcome.err << error;
              }
              return outcome;
          });

    // Bad arguments and clashes never became jobs, so they are added here; without them a run
    // could return ExitOk although some inputs were skipped.
    const int failed = totals.failed + int(clashes.size()) + int(inputs.errors.size());
    const int succeeded = int(runnable.size()) - totals.failed - totals.notStarted;
    CommandLine::err(FileBatch::summary(succeeded, QStringLiteral("done"), failed, inputs, totals, dryRun));
    return failed > 0 ? CommandLine::ExitFailed : CommandLine::ExitOk;
}

} // namespace EditRun
