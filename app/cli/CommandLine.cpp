/*
 * Gives the commands one way to print, to parse their arguments and to find the data files. Every
 * line, from any thread, passes through print, where one mutex keeps lines whole and guards the
 * sink that may replace the streams. A command builds an Options, adds its own options to the
 * parser and calls parse, which adds the shared ones and returns a status when the command should
 * end at once; only after that do recursive, jobs, dryRun and json hold the user's choices.
 * programDir and descriptions are worked out once and kept.
 */
#include "CommandLine.h"

#include "base/PosixName.h"
#include "palette/EntryRange.h"
#include "palette/Palette.h"
#include "storage/DataFolder.h"
#include "storage/DescriptionsFile.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <mutex>

namespace CommandLine {
namespace {

// Guards outputSink as well as the streams, so a sink cannot be swapped while a line is on its way
// to it.
std::mutex outputMutex;
Sink outputSink;

// The sink is called with the mutex held, so it must not call out, err or setSink itself: the
// mutex is not recursive, and the thread would wait for itself.
void print(std::FILE *stream, const QString &line)
{
    // A file name's bytes that are no UTF-8 are shown as \xNN: a terminal could not show them.
    const QString shown = PosixName::shown(line);
    const std::lock_guard lock(outputMutex);
    if (outputSink) {
        outputSink(stream == stderr, shown);
        return;
    }
    const QByteArray bytes = (shown + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed after each line, so that stdout and stderr keep their order on a terminal and a line
    // is not held back in a buffer.
    std::fflush(stream);
}

} // namespace

void out(const QString &line)
{
    print(stdout, line);
}

void err(const QString &line)
{
    print(stderr, line);
}

void setSink(Sink sink)
{
    const std::lock_guard lock(outputMutex);
    outputSink = std::move(sink);
}

int usageError(const QString &command, const QString &message)
{
    // An empty command stands for the program itself, so the hint then reads 'terravane-palette
    // --help'.
    const QString who = command.isEmpty() ? ProgramName : ProgramName + u' ' + command;
    err(who + QStringLiteral(": ") + message);
    err(QStringLiteral("Try '") + who + QStringLiteral(" --help' for more information."));
    return ExitUsage;
}

std::optional<int> parse(QCommandLineParser &parser,
                         const QString &command,
                         const QString &description,
                         const QStringList &args)
{
    parser.setApplicationDescription(description);
    // Makes a word after one dash a long option, so "-json" means "--json". This is also why "-j4"
    // has to be split by jobsApart first.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The parser takes the first argument as the program's name.
    if (!parser.parse(QStringList{QCoreApplication::arguments().constFirst()} + args))
        return usageError(command, parser.errorText());
    // Asked for here because QCommandLineParser::parse, unlike process, neither prints the help
    // nor ends the program. That leaves the caller to return the status.
    if (parser.isSet(help)) {
        // The usage line names the program as it was started; name it as users type it.
        QString text = parser.helpText();
        text.replace(QCoreApplication::arguments().constFirst(), ProgramName + u' ' + command);
        // out adds the line break, so the one that ends the help text is taken off.
        if (text.endsWith(u'\n'))
            text.chop(1);
        out(text);
        return ExitOk;
    }
    if (parser.isSet(version)) {
        out(ProgramName + u' ' + QCoreApplication::applicationVersion());
        return ExitOk;
    }
    return std::nullopt;
}

namespace {

const QString kRecursive = QStringLiteral("recursive");
const QString kJobs = QStringLiteral("jobs");
const QString kDryRun = QStringLiteral("dry-run");
const QString kJson = QStringLiteral("json");

} // namespace

Options::Options(const QString &commandName, int shared)
    : command(commandName)
    , m_shared(shared)
{}

// To be called once per object, after the command has added its own options and set
// recursiveFiles, whose text goes into the help of -r here.
std::optional<int> Options::parse(const QString &description, const QStringList &args)
{
    if (m_shared & Recursive)
        parser.addOption(QCommandLineOption(QStringList{QStringLiteral("r"), kRecursive},
                                            QStringLiteral("Take the %1 in a folder's subfolders too.")
                                                .arg(recursiveFiles)));
    if (m_shared & Jobs)
        parser.addOption(
            QCommandLineOption(QStringList{QStringLiteral("j"), kJobs},
                               QStringLiteral("Work on N files at once (default: the number of cores)."),
                               QStringLiteral("N")));
    if (m_shared & DryRun)
        parser.addOption(QCommandLineOption(QStringList{QStringLiteral("n"), kDryRun},
                                            QStringLiteral("Say what would be written, and write nothing.")));
    if (m_shared & Json)
        parser.addOption(QCommandLineOption(kJson, QStringLiteral("Print JSON.")));
    // Arguments are rewritten only for commands that take -j; for the others "-j4" reaches the
    // parser as typed and is refused as unknown.
    if (const std::optional<int> status = CommandLine::parse(parser,
                                                             command,
                                                             description,
                                                             (m_shared & Jobs) ? jobsApart(args) : args))
        return status;
    if (m_shared & Jobs) {
        // The floor of 1 keeps a run from getting no threads if the core count cannot be told.
        m_jobs = std::max(1, QThread::idealThreadCount());
        if (parser.isSet(kJobs)) {
            // Checked here since the parser takes any text as a value: 1 and 1024 pass, 0 and 1025
            // are usage errors.
            const std::optional<int> jobs = EntryRange::wholeNumber(parser.value(kJobs), 1, MaxJobs);
            if (!jobs)
                return usageError(QStringLiteral("-j takes a number of jobs from 1 to 1024"));
            m_jobs = *jobs;
        }
    }
    return std::nullopt;
}

bool Options::recursive() const
{
    // The flag is tested first, here and in the two methods below: the parser warns when asked
    // about an option that was never added, and a command without the option simply gets false.
    return (m_shared & Recursive) && parser.isSet(kRecursive);
}

bool Options::dryRun() const
{
    return (m_shared & DryRun) && parser.isSet(kDryRun);
}

bool Options::json() const
{
    return (m_shared & Json) && parser.isSet(kJson);
}

int Options::usageError(const QString &message) const
{
    return CommandLine::usageError(command, message);
}

// Turns "-j4 a.pal" into "-j", "4", "a.pal". Only the first character after -j has to be a digit,
// so "-j4x" becomes "-j", "4x" and its value is judged in Options::parse, while "-json" is passed
// on whole.
QStringList jobsApart(const QStringList &args)
{
    QStringList out;
    out.reserve(args.size() + 1);
    bool options = true;
    for (const QString &arg : args) {
        // What follows "--" are file names, even one called "-j4", so splitting stops; the "--"
        // itself is still copied for the parser to see.
        if (arg == QLatin1String("--"))
            options = false;
        // The size is tested before at(2), which must not be asked for a character that is not
        // there.
        if (options && arg.size() > 2 && arg.startsWith(QLatin1String("-j")) && arg.at(2) >= u'0'
            && arg.at(2) <= u'9') {
            out << QStringLiteral("-j") << arg.mid(2);
            continue;
        }
        out << arg;
    }
    return out;
}

// "1, 2,3" gives "1", "2" and "3". "1,2" and "1,2,3," have the wrong number of parts, and "1, ,3"
// has one that is empty once trimmed; all give nothing. Whether the parts are numbers is left to
// the caller.
std::optional<std::array<QString, 3>> splitTriple(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    std::array<QString, 3> triple;
    for (int i = 0; i < 3; ++i) {
        triple[i] = parts[i].trimmed();
        if (triple[i].isEmpty())
            return std::nullopt;
    }
    return triple;
}

QString programDir()
{
    // Asked for once, by main() before any job starts: applicationDirPath() reads the application
    // object's state unguarded, and the jobs' threads would all ask at once.
    static const QString dir = DataFolder::path(QCoreApplication::applicationDirPath());
    return dir;
}

const QVector<QString> &descriptions()
{
    // A static local is set up once even if several threads arrive together, and is only read
    // afterwards, so jobs may share it without a lock.
    static const QVector<QString> texts = [] {
        // Sized for the whole palette from the start, so an index the file does not describe keeps
        // an empty text. If an index comes twice, the later text stands.
        QVector<QString> result(Palette::Size);
        const DescriptionsFile::Result file = DescriptionsFile::read(programDir()
                                                                     + QStringLiteral("/Descriptions.txt"));
        for (const DescriptionsFile::Entry &entry : file.entries)
            result[entry.index] = entry.text;
        return result;
    }();
    return texts;
}

} // namespace CommandLine
