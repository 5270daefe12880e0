#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "FileFormats.h"

#include <QDir>
#include <QFileInfo>

namespace Commands {
namespace {

// The output's name: the input's, with the format's extension. The game's files are named in capitals
// (PAL*.DAT), so a name without small letters keeps its extension in capitals.
QString renamed(const QString &relative, const FileFormats::Format &format)
{
    const QFileInfo info(relative);
    const QString base = info.completeBaseName();
    QString extension = FileFormats::extension(format);
    if (format.id == PaletteFormat::Game && base == base.toUpper() && base != base.toLower())
        extension = extension.toUpper();
    const QString folder = info.path();
    const QString name = base + u'.' + extension;
    return folder == QLatin1String(".") ? name : folder + u'/' + name;
}

} // namespace

int convert(const QStringList &args)
{
    const QString command = QStringLiteral("convert");
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral(
                                        "Write the one input to OUT, in the format of its extension."),
                                    QStringLiteral("OUT"));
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
    const QCommandLineOption recursive(QStringList{QStringLiteral("r"), QStringLiteral("recursive")},
                                       QStringLiteral("Take the palettes in a folder's subfolders too."));
    parser.addOptions({output, to, dir, recursive, CommandLine::jobsOption()});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("Palettes of any supported format, or folders of them."),
                                 QStringLiteral("IN..."));
    if (const auto status
        = CommandLine::parse(parser,
                             command,
                             QStringLiteral(
                                 "Converts palettes between formats. The input's format is found from its "
                                 "extension and content; the output's from -o's extension or --to."),
                             args))
        return *status;
    const std::optional<int> threads = CommandLine::jobs(parser, command);
    if (!threads)
        return CommandLine::ExitUsage;
    if (parser.positionalArguments().isEmpty())
        return CommandLine::usageError(command, QStringLiteral("give the palettes to convert"));
    if (!parser.isSet(output) && !parser.isSet(to))
        return CommandLine::usageError(command, QStringLiteral("give -o OUT or --to FORMAT"));
    if (parser.isSet(output) && parser.isSet(dir))
        return CommandLine::usageError(command, QStringLiteral("-d goes with --to, not with -o"));

    const FileFormats::Format *format = nullptr;
    if (parser.isSet(to)) {
        format = FileFormats::byName(parser.value(to));
        if (!format)
            return CommandLine::usageError(command,
                                           QStringLiteral("no format '%1' to write; formats: %2")
                                               .arg(parser.value(to), names.join(QStringLiteral(", "))));
    } else {
        format = FileFormats::forWriting(parser.value(output));
        if (!format)
            return CommandLine::usageError(command,
                                           QStringLiteral("%1: no format writes this extension; give --to")
                                               .arg(parser.value(output)));
    }

    const FileBatch::Inputs inputs = FileBatch::expand(parser.positionalArguments(), parser.isSet(recursive));
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    if (parser.isSet(output) && (inputs.files.size() != 1 || !inputs.errors.isEmpty()))
        return CommandLine::usageError(command,
                                       QStringLiteral("-o takes one input; for many give --to and -d"));

    QList<FileBatch::Job> jobs;
    for (const FileBatch::Input &input : inputs.files) {
        QString out;
        if (parser.isSet(output))
            out = parser.value(output);
        else if (parser.isSet(dir))
            out = QDir(parser.value(dir)).filePath(renamed(input.relative, *format));
        else
            out = QFileInfo(input.path).dir().filePath(renamed(QFileInfo(input.path).fileName(), *format));
        jobs << FileBatch::Job{input, out};
    }
    QStringList clashes;
    const QList<FileBatch::Job> runnable = FileBatch::withoutClashes(jobs, clashes);
    for (const QString &error : clashes)
        CommandLine::err(error);

    const int failed
        = FileBatch::run(runnable, *threads, QStringLiteral("converting"), [&](const FileBatch::Job &job) {
              FileBatch::Outcome outcome;
              const FileFormats::ReadResult file = FileFormats::read(job.input.path);
              if (!file.read.ok()) {
                  outcome.err << file.read.error;
                  return outcome;
              }
              const QString note = FileFormats::countNote(job.input.path, file.read.count);
              if (!note.isEmpty())
                  outcome.err << note;
              Palette palette = file.read.palette;
              // A palette without names takes the editor's descriptions, as Export writes the grid's.
              if (palette.names.isEmpty())
                  palette.names = QStringList(CommandLine::descriptions().cbegin(),
                                              CommandLine::descriptions().cend());
              const QString folder = QFileInfo(job.output).absolutePath();
              if (!QDir().mkpath(folder)) {
                  outcome.err << job.output + QStringLiteral(": cannot make the folder ") + folder;
                  return outcome;
              }
              const QString error = FileFormats::write(job.output, palette, *format);
              if (!error.isEmpty()) {
                  outcome.err << error;
                  return outcome;
              }
              outcome.ok = true;
              return outcome;
          });

    const int total = int(jobs.size()) + int(inputs.errors.size());
    const int bad = failed + int(clashes.size()) + int(inputs.errors.size());
    QString summary = FileBatch::files(total - bad) + QStringLiteral(" converted");
    if (bad > 0)
        summary += QStringLiteral(", ") + QString::number(bad) + QStringLiteral(" failed");
    CommandLine::err(summary);
    return bad > 0 ? CommandLine::ExitFailed : CommandLine::ExitOk;
}

} // namespace Commands
