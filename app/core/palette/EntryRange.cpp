/*
 * Turns typed text into whole numbers or a set of palette entries, and such a set back into text,
 * a list or a span. parse splits its text with items and reads both ends of each item through
 * digitsValue, which wholeNumber shares. The functions keep no state between calls, and bad input
 * comes back as an empty optional or an error sentence.
 */
#include "palette/EntryRange.h"

#include <QCoreApplication>

namespace EntryRange {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("EntryRange", text);
}

// QChar::isDigit would also accept the digits of other scripts, for which subtracting u'0' in
// digitsValue gives a wrong value.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a run of ASCII digits, held to a bound past any limit a caller gives, so that a long
// run neither overflows nor reads as a small number. Nothing when the text is not such a run.
constexpr qint64 kBeyond = qint64(1) << 40;

std::optional<qint64> digitsValue(QStringView digits)
{
    // This also refuses half-open ranges: for "5.." or "-3" parse passes an empty side.
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        // Clamping at every step keeps the product near 10 * 2^40, well inside 64 bits, and a
        // value that has reached the bound stays there.
        value = std::min(kBeyond, value * 10 + (c.unicode() - u'0'));
    }
    return value;
}

struct Piece
{
    QString text;
    bool afterComma = false; // a comma stands between it and the piece before
};

// The items of a text: pieces between commas and blanks, where blanks next to ".." or "-" join the
// two sides of a range ("3 .. 5" is one item).
QStringList items(const QString &text)
{
    QList<Piece> pieces;
    bool comma = false;
    QString current;
    auto flush = [&] {
        if (!current.isEmpty())
            pieces.append({current, comma});
        current.clear();
    };
    // The flush comes before the reset, so a piece records the comma in front of it and not the
    // one that ends it. "3, 5 .. 7" gives the pieces 3, 5 (after a comma), ".." and 7, which the
    // next loop joins into "3" and "5..7".
    for (QChar c : text) {
        if (c == u',' || c.isSpace()) {
            if (!current.isEmpty()) {
                flush();
                comma = false;
            }
            comma = comma || c == u',';
        } else {
            current += c;
        }
    }
    flush();

    QStringList out;
    for (const Piece &piece : pieces) {
        // A comma always separates: "3.., 5" stays two items, and parse then refuses "3..".
        const bool joins = !out.isEmpty() && !piece.afterComma
                           && (out.back().endsWith(QLatin1String("..")) || out.back().endsWith(u'-')
                               || piece.text.startsWith(QLatin1String("..")) || piece.text.startsWith(u'-'));
        if (joins)
            out.back() += piece.text;
        else
            out << piece.text;
    }
    return out;
}

// Starts from a fresh Parse, so entries already set by earlier items are dropped with the refusal.
Parse refused(const QString &error)
{
    Parse result;
    result.error = error;
    return result;
}

} // namespace

std::optional<int> wholeNumber(QStringView text, int low, int high)
{
    QStringView t = text.trimmed();
    bool negative = false;
    // With low at 0 or above the sign stays in the text and digitsValue refuses it. Only one sign
    // is taken, and no blank may follow it.
    if (low < 0 && !t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    const std::optional<qint64> magnitude = digitsValue(t);
    if (!magnitude)
        return std::nullopt;
    const qint64 value = negative ? -*magnitude : *magnitude;
    // Compared in 64 bits before narrowing; a magnitude held at the bound lies outside every int
    // range, so it is refused too.
    if (value < low || value > high)
        return std::nullopt;
    return int(value);
}

std::optional<int> entry(QStringView text)
{
    return wholeNumber(text, 0, Palette::Size - 1);
}

Parse parse(const QString &text)
{
    const QStringList parts = items(text);
    if (parts.isEmpty())
        return refused(tr("Give the entries as ranges, such as 0..215, 248..255."));
    Parse result;
    for (const QString &part : parts) {
        const QStringView whole(part);
        // ".." is looked for before "-". "16-31" is cut at 2 into 16 and 31; an item with neither
        // mark serves as both ends, so "7" becomes 7 to 7.
        qsizetype cut = whole.indexOf(QLatin1String(".."));
        qsizetype width = 2;
        if (cut < 0) {
            cut = whole.indexOf(u'-');
            width = 1;
        }
        const QStringView left = cut < 0 ? whole : whole.left(cut);
        const QStringView right = cut < 0 ? whole : whole.mid(cut + width);
        const std::optional<qint64> first = digitsValue(left);
        const std::optional<qint64> last = digitsValue(right);
        if (!first || !last)
            return refused(tr("\"%1\" is not an entry or a range of entries such as 0..215.").arg(part));
        // Must come before the loop below, since bitset::set throws for a position past its size.
        // Digits carry no sign, so only the upper end needs a check.
        if (*first >= Palette::Size || *last >= Palette::Size)
            return refused(tr("\"%1\": the entries run from 0 to 255.").arg(part));
        if (*last < *first)
            return refused(tr("\"%1\": a range runs from the lower entry to the higher.").arg(part));
        for (qint64 i = *first; i <= *last; ++i)
            result.entries.set(std::size_t(i));
    }
    return result;
}

QString text(const Entries &entries)
{
    QStringList ranges;
    int i = 0;
    // Each turn skips a clear entry or takes the longest run from i: entries 3, 4, 5 and 9 give
    // "3..5, 9".
    while (i < Palette::Size) {
        if (!entries.test(std::size_t(i))) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < Palette::Size && entries.test(std::size_t(last) + 1))
            ++last;
        ranges << (last == i ? QString::number(i) : QStringLiteral("%1..%2").arg(i).arg(last));
        i = last + 1;
    }
    return ranges.join(QStringLiteral(", "));
}

QList<int> indexes(const Entries &entries)
{
    QList<int> out;
    out.reserve(int(entries.count()));
    for (int i = 0; i < Palette::Size; ++i)
        if (entries.test(std::size_t(i)))
            out << i;
    return out;
}

std::optional<std::pair<int, int>> span(const Entries &entries)
{
    // Without this, the search for the first set entry would run past the end of an empty set.
    if (entries.none())
        return std::nullopt;
    int first = 0;
    while (!entries.test(std::size_t(first)))
        ++first;
    // In a run without gaps the count fixes the last entry. Entries 3, 4 and 7 give last = 5,
    // which is clear, so there is no span; 3, 4, 6 and 7 give 6, which is set, and the loop below
    // finds the gap at 5.
    const int last = first + int(entries.count()) - 1;
    if (last >= Palette::Size || !entries.test(std::size_t(last)))
        return std::nullopt;
    for (int i = first; i <= last; ++i)
        if (!entries.test(std::size_t(i)))
            return std::nullopt;
    return std::pair{first, last};
}

} // namespace EntryRange
