#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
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

// A message about the command's arguments, with a pointer to its help; returns ExitUsage.
int usageError(const QString &command, const QString &message);

// Parses a command's arguments (args without the program and the command's name). Handles --help
// and --version itself; the result is then the status to exit with. Nothing means: run the command.
std::optional<int> parse(QCommandLineParser &parser,
                         const QString &command,
                         const QString &description,
                         const QStringList &args);

// The -j option every command over many files takes, and its value (the core count by default).
QCommandLineOption jobsOption();
std::optional<int> jobs(const QCommandLineParser &parser, const QString &command);

// "R,G,B": three parts split at commas, blanks around each allowed.
std::optional<std::array<QString, 3>> splitTriple(const QString &text);

// The folder of the data files: share/terravane-palette-editor when installed, the program's own
// folder in the build tree.
QString programDir();

// The description of each palette index from Descriptions.txt in programDir(), as the window
// shows them; empty where a line gives none. Read once.
const QVector<QString> &descriptions();

} // namespace CommandLine
