#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "FileFormats.h"

#include "ColourVision.h"

namespace Commands {

int check(const QStringList &args)
{
    const QString command = QStringLiteral("check");
    QCommandLineParser parser;
    const QCommandLineOption recursive(QStringList{QStringLiteral("r"), QStringLiteral("recursive")},
                                       QStringLiteral("Take the palettes in a folder's subfolders too."));
    const QCommandLineOption tribes(QStringLiteral("tribes"),
                                    QStringLiteral(
                                        "Also report whether the four tribes' base shades (entries "
                                        "220, 228, 236, 244) stay apart for normal vision, "
                                        "protanopia, deuteranopia and tritanopia (CIEDE2000 of "
                                        "10 or more); a palette whose shades do not fails."));
    parser.addOptions({recursive, tribes, CommandLine::jobsOption()});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Files to check, or folders of them."),
                                 QStringLiteral("FILE..."));
    if (const auto status
        = CommandLine::parse(parser,
                             command,
                             QStringLiteral(
                                 "Reads each file as a palette of any supported format and reports its "
                                 "format and entries, or why it is not a palette. Exits with 1 when any "
                                 "file is not."),
                             args))
        return *status;
    const std::optional<int> threads = CommandLine::jobs(parser, command);
    if (!threads)
        return CommandLine::ExitUsage;
    if (parser.positionalArguments().isEmpty())
        return CommandLine::usageError(command, QStringLiteral("give the files to check"));

    const FileBatch::Inputs inputs = FileBatch::expand(parser.positionalArguments(), parser.isSet(recursive));
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    QList<FileBatch::Job> jobs;
    for (const FileBatch::Input &input : inputs.files)
        jobs << FileBatch::Job{input, QString()};

    // Each check adds its findings about a palette that was read; a finding that fails the file says so.
    const bool withTribes = parser.isSet(tribes);
    const int failed
        = FileBatch::run(jobs, *threads, QStringLiteral("checking"), [withTribes](const FileBatch::Job &job) {
              FileBatch::Outcome outcome;
              const FileFormats::ReadResult file = FileFormats::read(job.input.path);
              if (!file.read.ok()) {
                  outcome.err << file.read.error;
                  return outcome;
              }
              outcome.out << QStringLiteral("%1: %2, %3 colours")
                                 .arg(job.input.path,
                                      file.format->description,
                                      QString::number(file.read.count));
              outcome.ok = true;
              if (withTribes) {
                  const ColourVision::TribeReport report = ColourVision::tribeReport(file.read.palette);
                  outcome.out << job.input.path + QStringLiteral(": ") + report.summary();
                  outcome.ok = report.distinguishable();
              }
              return outcome;
          });

    const int total = int(jobs.size()) + int(inputs.errors.size());
    const int bad = failed + int(inputs.errors.size());
    CommandLine::err(
        FileBatch::files(total) + QStringLiteral(" checked, ")
        + (bad == 0 ? QStringLiteral("all palettes")
                    : QString::number(bad)
                          + (withTribes ? QStringLiteral(" not palettes or with tribe colours too close")
                                        : QStringLiteral(" not palettes"))));
    return bad > 0 ? CommandLine::ExitFailed : CommandLine::ExitOk;
}

} // namespace Commands
