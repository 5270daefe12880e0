#include "CommandLine.h"

#include "DataFolder.h"
#include "DescriptionsFile.h"
#include "Palette.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <mutex>

namespace CommandLine {
namespace {

std::mutex outputMutex;

void print(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    const std::lock_guard lock(outputMutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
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

int usageError(const QString &command, const QString &message)
{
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
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The parser takes the first argument as the program's name.
    if (!parser.parse(QStringList{QCoreApplication::arguments().constFirst()} + args))
        return usageError(command, parser.errorText());
    if (parser.isSet(help)) {
        // The usage line names the program as it was started; name it as users type it.
        QString text = parser.helpText();
        text.replace(QCoreApplication::arguments().constFirst(), ProgramName + u' ' + command);
        std::fputs(text.toUtf8().constData(), stdout);
        return ExitOk;
    }
    if (parser.isSet(version)) {
        out(ProgramName + u' ' + QCoreApplication::applicationVersion());
        return ExitOk;
    }
    return std::nullopt;
}

QCommandLineOption jobsOption()
{
    return QCommandLineOption(QStringList{QStringLiteral("j"), QStringLiteral("jobs")},
                              QStringLiteral("Work on N files at once (default: the number of cores)."),
                              QStringLiteral("N"));
}

std::optional<int> jobs(const QCommandLineParser &parser, const QString &command)
{
    if (!parser.isSet(QStringLiteral("jobs")))
        return std::max(1, QThread::idealThreadCount());
    bool ok = false;
    const int n = parser.value(QStringLiteral("jobs")).toInt(&ok);
    if (!ok || n < 1 || n > 1024) {
        usageError(command, QStringLiteral("-j takes a number of jobs from 1 to 1024"));
        return std::nullopt;
    }
    return n;
}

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
    return DataFolder::path(QCoreApplication::applicationDirPath());
}

const QVector<QString> &descriptions()
{
    static const QVector<QString> texts = [] {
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
