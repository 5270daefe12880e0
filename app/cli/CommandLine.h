#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

// What every command of terravane-palette shares: exit statuses, printing, the parser's help and
// errors, the -j option and the descriptions of the palette indices.
namespace CommandLine {

constexpr int ExitOk = 0;
// A file failed (or, for diff, the palettes differ).
constexpr int ExitFailed = 1;
// Bad arguments (or, for diff, a palette could not be read).
constexpr int ExitUsage = 2;

inline const QString ProgramName = QStringLiteral("terravane-palette");

// Data goes to stdout, messages to stderr; both in UTF-8, each call one line.
void out(const QString &line);
void err(const QString &line);

// Where out() and err() send their lines instead of stdout and stderr, for a caller that runs the
// commands in its own process (the tests); an empty sink restores the streams. Called from any thread,
// one line at a time.
using Sink = std::function<void(bool error, const QString &line)>;
void setSink(Sink sink);

// A message about the command's arguments, with a pointer to its help; returns ExitUsage.
int usageError(const QString &command, const QString &message);

// Parses a command's arguments (args without the program and the command's name). Handles --help
// and --version itself; the result is then the status to exit with. Nothing means: run the command.
std::optional<int> parse(QCommandLineParser &parser,
                         const QString &command,
                         const QString &description,
                         const QStringList &args);

// A command's parser with the options several commands share, so each is spelt and checked once.
// The command adds its own options to `parser`, then calls parse.
class Options
{
public:
    enum Shared {
        Recursive = 1, // -r: a folder's subfolders too
        Jobs = 2,      // -j N: files at once
        DryRun = 4,    // -n: say what would be written, write nothing
        Json = 8,      // --json
    };

    Options(const QString &command, int shared);

    // Adds the shared options and parses args; a status to exit with (help, version, a usage
    // error), or nothing when the command is to run.
    std::optional<int> parse(const QString &description, const QStringList &args);

    bool recursive() const;
    int jobs() const { return m_jobs; } // the core count unless -j says otherwise
    bool dryRun() const;
    bool json() const;
    QStringList positional() const { return parser.positionalArguments(); }
    int usageError(const QString &message) const;

    const QString command;
    QCommandLineParser parser;
    // What -r takes from a folder's subfolders, as its help says.
    QString recursiveFiles = QStringLiteral("palettes");

private:
    int m_shared;
    int m_jobs = 1;
};

// "R,G,B": three parts split at commas, blanks around each allowed.
std::optional<std::array<QString, 3>> splitTriple(const QString &text);

// The most files -j lets a run work on at once.
constexpr int MaxJobs = 1024;
// The arguments with "-j4" given as "-j", "4" (up to a "--"): Qt's parser, which takes a word after
// one dash as a long option, would look for an option "j4". A word such as "-json" stays.
QStringList jobsApart(const QStringList &args);

// The folder of the data files: share/terravane-palette-editor when installed, the program's own
// folder in the build tree. Worked out on its first call, which main() makes.
QString programDir();

// The description of each palette index from Descriptions.txt in programDir(), as the window
// shows them; empty where a line gives none. Read once.
const QVector<QString> &descriptions();

} // namespace CommandLine
