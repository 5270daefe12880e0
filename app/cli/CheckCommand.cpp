/*
 * Reads every given file as a palette on several threads and prints one line for each that is one,
 * with its format and number of colours. With --tribes a palette must also keep the tribes' shades
 * apart to pass. Nothing is written, so the jobs carry no output path, and each job returns its
 * own outcome, so no lock is needed. The closing count on stderr and the exit status come from the
 * batch's totals together with the arguments that gave no files.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "FileFormats.h"

#include "colour/ColourVision.h"
#include "editors/TribeVision.h"

namespace Commands {

int check(const QStringList &args)
{
    CommandLine::Options options(QStringLiteral("check"),
                                 CommandLine::Options::Recursive | CommandLine::Options::Jobs);
    QCommandLineParser &parser = options.parser;
    const QCommandLineOption tribes(QStringLiteral("tribes"),
                                    QStringLiteral(
                                        "Also report whether the four tribes' base shades (entries "
                                        "220, 228, 236, 244) stay apart for normal vision, "
                                        "protanopia, deuteranopia and tritanopia (CIEDE2000 of "
                                        "10 or more); a palette whose shades do not fails."));
    parser.addOption(tribes);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Files to check, or folders of them."),
                                 QStringLiteral("FILE..."));
    if (const auto status
        = options.parse(QStringLiteral(
                            "Reads each file as a palette of any supported format and reports its "
                            "format and entries, or why it is not a palette. Exits with 1 when any "
                            "file is not."),
                        args))
        return *status;
    // Tested after parse, since --help needs no files and has already returned by then.
    if (options.positional().isEmpty())
        return options.usageError(QStringLiteral("give the files to check"));

    const FileBatch::Inputs inputs = FileBatch::expand(options.positional(), options.recursive());
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    QList<FileBatch::Job> jobs;
    for (const FileBatch::Input &input : inputs.files)
        jobs << FileBatch::Job{input, QString()};

    // Each check adds its findings about a palette that was read; a finding that fails the file says so.
    const bool withTribes = parser.isSet(tribes);
    // The lambda runs on several threads and captures only a bool, by value, so the jobs share
    // nothing they could change.
    const FileBatch::Totals totals = FileBatch::run(
        jobs, options.jobs(), QStringLiteral("checking"), [withTribes](const FileBatch::Job &job) {
            FileBatch::Outcome outcome;
            const FileFormats::ReadResult file = FileFormats::read(job.input.path);
            // Must come before the lines below: the format and the palette are used only once the
            // read has succeeded.
            if (!file.read.ok()) {
                outcome.err << file.read.error;
                return outcome;
            }
            outcome.out << QStringLiteral("%1: %2, %3 colours")
                               .arg(job.input.path,
                                    file.format->description,
                                    QString::number(file.read.count));
            // Being a palette is enough to pass here; the tribe check below may take that back.
            outcome.ok = true;
            if (withTribes) {
                const TribeVision::TribeReport report = TribeVision::tribeReport(file.read.palette);
                // The summary is printed whether the shades pass or not, so a file that fails
                // still shows its findings on stdout.
                outcome.out << job.input.path + QStringLiteral(": ") + report.summary();
                outcome.ok = report.distinguishable();
            }
            return outcome;
        });

    // Files not started were not checked, so they come off; input errors never became jobs, so
    // they are added. With 10 jobs, 2 not started, 3 failed and 1 input error, total is 9 and bad
    // is 4.
    const int total = int(jobs.size()) - totals.notStarted + int(inputs.errors.size());
    const int bad = totals.failed + int(inputs.errors.size());
    QString summary = FileBatch::files(total) + QStringLiteral(" checked, ")
                      + (bad == 0
                             ? QStringLiteral("all palettes")
                             : QString::number(bad)
                                   + (withTribes
                                          ? QStringLiteral(" not palettes or with tribe colours too close")
                                          : QStringLiteral(" not palettes")));
    if (inputs.skipped > 0)
        summary += QStringLiteral(", ") + QString::number(inputs.skipped) + QStringLiteral(" skipped");
    // Shown apart from bad, because a file that was never read is neither a palette nor a failure.
    if (totals.notStarted > 0)
        summary += QStringLiteral(", ") + QString::number(totals.notStarted) + QStringLiteral(" not started");
    CommandLine::err(summary);
    return bad > 0 ? CommandLine::ExitFailed : CommandLine::ExitOk;
}

} // namespace Commands
