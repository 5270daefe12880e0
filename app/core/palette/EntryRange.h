#pragma once

#include "palette/Palette.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <bitset>
#include <optional>
#include <utility>

// Entries and whole numbers as users type them, the same for every command and window that takes
// them: the command line's FROM and TO, --range, --entries and numeric options, and the windows'
// range boxes.
//
// A whole number is ASCII digits, with as many leading zeros as given ("0003" is 3), blanks around
// it allowed; a sign only where the number may be negative. An entry is a whole number without sign
// from 0 to 255. A text of entries is a list of items, each an entry ("7") or a range of them
// ("0..215" or "16-31", blanks allowed around the ".." or "-"), separated by commas or blanks.
namespace EntryRange {

using Entries = std::bitset<Palette::Size>;

// The number the text holds when it lies within low..high; nothing for any other text. A sign is
// taken only when low is below 0.
std::optional<int> wholeNumber(QStringView text, int low, int high);
// A palette index, 0 to 255.
std::optional<int> entry(QStringView text);

struct Parse
{
    Entries entries; // none when the text is refused
    QString error;   // a sentence for the user that names the text at fault; empty when it was read
    bool ok() const { return error.isEmpty(); }
};
// Reads a text of entries. An empty text is an error, as is an entry outside 0..255 or a range that
// runs backwards.
Parse parse(const QString &text);

// The shortest text that parse reads back as the same entries ("0..215, 248..255").
QString text(const Entries &entries);
// The entries as palette indexes, lowest first.
QList<int> indexes(const Entries &entries);
// The first and last entry when the entries are one run without gaps; nothing otherwise.
std::optional<std::pair<int, int>> span(const Entries &entries);

} // namespace EntryRange
