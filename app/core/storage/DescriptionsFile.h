#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class Dialogs;
class PaletteDocument;

// Reader of Descriptions.txt: one line per described palette index, the index in characters 1 to 3,
// the description from character 5. Reading stops at the first line whose index is not a number;
// the lines before it still count. Never opens a message box: the window decides what to show.
namespace DescriptionsFile {

// A description keeps its first this many characters: the file's own are short, and a line of
// megabytes would be laid out again on every repaint of the grid.
constexpr qsizetype MaxTextLength = 1000;

struct Entry
{
    int index = 0;
    QString text;
    bool operator==(const Entry &) const = default;
};

struct Result
{
    QVector<Entry> entries; // in file order, indexes 0..255 only
    bool ok = false;        // false: missing, unreadable, or a bad line stopped the reading
};

// Text that is valid UTF-8 is read as such (a byte order mark is dropped); anything else as
// Windows-1252, the code page such files were written in.
QString decode(const QByteArray &bytes);

Result parse(const QByteArray &bytes);

// The file is read line by line: each line keeps only the bytes its description can use, and reading
// ends after MaxLines lines (four for each index), so any file loads quickly in little memory.
constexpr int MaxLines = 1024;
Result read(const QString &path);

// The program's start-up on a document: Descriptions.txt from programDir (in the windows' language
// where there is one) read and the document's Load run with it; a file that cannot be read is named
// in a warning.
void startDocument(PaletteDocument &document, Dialogs &dialogs, const QString &programDir);

} // namespace DescriptionsFile
