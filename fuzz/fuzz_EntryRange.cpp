// The grammar of entries and whole numbers against an independent reading: POSIX regular expressions
// for what is a text of entries and what is a number, a scan by the same expressions for the entries
// it names, and values worked out from the digits by hand. Besides: a text read gives its entries
// back through its shortest form, two texts joined by a comma give both sets of entries, and a text
// refused is named in the message.
#include "FuzzSupport.h"
#include "palette/EntryRange.h"

#include <array>
#include <climits>
#include <regex.h>
#include <string>

namespace {

regex_t compiled(const char *pattern, int flags)
{
    regex_t r;
    if (regcomp(&r, pattern, REG_EXTENDED | flags) != 0)
        std::abort();
    return r;
}

// The whole text: separators (blanks, commas), items between them, where an item is N or N..N or
// N-N with blanks allowed around the ".." or "-".
#define TPE_SEP "[[:space:],]"
#define TPE_ITEM "[0-9]+([[:space:]]*(\\.\\.|-)[[:space:]]*[0-9]+)?"
const regex_t &textGrammar()
{
    static const regex_t re = compiled("^" TPE_SEP "*" TPE_ITEM "(" TPE_SEP "+" TPE_ITEM ")*" TPE_SEP "*$",
                                       REG_NOSUB);
    return re;
}

// The next item of a text the grammar took, with the separators before it.
const regex_t &nextItem()
{
    static const regex_t re = compiled("^" TPE_SEP "*([0-9]+)([[:space:]]*(\\.\\.|-)[[:space:]]*([0-9]+))?",
                                       0);
    return re;
}

const regex_t &separatorsOnly()
{
    static const regex_t re = compiled("^" TPE_SEP "*$", REG_NOSUB);
    return re;
}

const regex_t &unsignedNumber()
{
    static const regex_t re = compiled("^[[:space:]]*[0-9]+[[:space:]]*$", REG_NOSUB);
    return re;
}

const regex_t &signedNumber()
{
    static const regex_t re = compiled("^[[:space:]]*[+-]?[0-9]+[[:space:]]*$", REG_NOSUB);
    return re;
}

bool matches(const regex_t &re, const std::string &s)
{
    return regexec(&re, s.c_str(), 0, nullptr, 0) == 0;
}

// A run of digits as a value, held to a bound past every limit here.
long long digitsValue(const std::string &digits)
{
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    const std::string significant = digits.substr(first);
    if (significant.size() > 12)
        return 1'000'000'000'000LL;
    return std::stoll(significant);
}

bool isPlainAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() == 0 || c.unicode() > 0x7F)
            return false;
    return true;
}

// What the grammar gives for an ASCII text: nothing when it is refused.
std::optional<EntryRange::Entries> expectedEntries(const std::string &text)
{
    if (!matches(textGrammar(), text))
        return std::nullopt;
    EntryRange::Entries entries;
    std::size_t at = 0;
    regmatch_t m[5];
    while (regexec(&nextItem(), text.c_str() + at, 5, m, 0) == 0) {
        const std::string rest = text.substr(at);
        const long long first = digitsValue(rest.substr(m[1].rm_so, m[1].rm_eo - m[1].rm_so));
        const long long last = m[4].rm_so >= 0 ? digitsValue(rest.substr(m[4].rm_so, m[4].rm_eo - m[4].rm_so))
                                               : first;
        if (first > 255 || last > 255 || last < first)
            return std::nullopt;
        for (long long i = first; i <= last; ++i)
            entries.set(std::size_t(i));
        at += std::size_t(m[0].rm_eo);
    }
    FUZZ_CHECK(matches(separatorsOnly(), text.substr(at)), QString::fromStdString(text));
    return entries;
}

QString withoutBlanks(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

void checkParse(const QString &text)
{
    const EntryRange::Parse parsed = EntryRange::parse(text);
    FUZZ_CHECK(parsed.ok() == parsed.entries.any(), quoted(text));
    if (parsed.ok()) {
        // Its shortest form reads back as the same entries and is made of the grammar's own words.
        const QString canonical = EntryRange::text(parsed.entries);
        FUZZ_CHECK(EntryRange::parse(canonical).entries == parsed.entries,
                   quoted(text) + u' ' + quoted(canonical));
        for (QChar c : canonical)
            FUZZ_CHECK((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u' ', quoted(canonical));
        const QList<int> indexes = EntryRange::indexes(parsed.entries);
        FUZZ_CHECK(indexes.size() == int(parsed.entries.count()));
        const std::optional<std::pair<int, int>> span = EntryRange::span(parsed.entries);
        const bool oneRun = indexes.back() - indexes.front() + 1 == indexes.size();
        FUZZ_CHECK(span.has_value() == oneRun, quoted(canonical));
        if (span)
            FUZZ_CHECK(span->first == indexes.front() && span->second == indexes.back());
    } else {
        // The message names the item at fault, as typed but for blanks, or asks for entries.
        const QString error = parsed.error;
        const qsizetype open = error.indexOf(u'"');
        const qsizetype close = open < 0 ? -1 : error.indexOf(u'"', open + 1);
        if (close > open) {
            const QString named = error.mid(open + 1, close - open - 1);
            FUZZ_CHECK(withoutBlanks(text).contains(named), quoted(text) + u' ' + quoted(error));
        } else {
            FUZZ_CHECK(error.startsWith(QLatin1String("Give the entries")),
                       quoted(text) + u' ' + quoted(error));
            for (QChar c : text)
                FUZZ_CHECK(c.isSpace() || c == u',', quoted(text));
        }
    }
    if (isPlainAscii(text)) {
        const std::string s = text.toStdString();
        const std::optional<EntryRange::Entries> expected = expectedEntries(s);
        FUZZ_CHECK(parsed.ok() == expected.has_value(), quoted(text) + u' ' + quoted(parsed.error));
        if (expected)
            FUZZ_CHECK(parsed.entries == *expected, quoted(text));
        // A lone number is one entry, the same as entry() reads it.
        if (matches(unsignedNumber(), s)) {
            const std::optional<int> one = EntryRange::entry(text);
            FUZZ_CHECK(one.has_value() == parsed.ok(), quoted(text));
            if (one)
                FUZZ_CHECK(parsed.entries.count() == 1 && parsed.entries.test(std::size_t(*one)),
                           quoted(text));
        }
    }
}

void checkJoined(const QString &a, const QString &b)
{
    const EntryRange::Parse first = EntryRange::parse(a);
    const EntryRange::Parse second = EntryRange::parse(b);
    if (!first.ok() || !second.ok())
        return;
    const EntryRange::Parse both = EntryRange::parse(a + QStringLiteral(", ") + b);
    FUZZ_CHECK(both.ok(), quoted(a) + u' ' + quoted(b) + u' ' + quoted(both.error));
    FUZZ_CHECK(both.entries == (first.entries | second.entries), quoted(a) + u' ' + quoted(b));
}

void checkWholeNumber(const QString &text, int low, int high)
{
    const std::optional<int> got = EntryRange::wholeNumber(text, low, high);
    if (!isPlainAscii(text)) {
        // Only ASCII digits make numbers; blanks of other scripts may stand around them.
        if (got)
            FUZZ_CHECK(*got >= low && *got <= high, quoted(text));
        return;
    }
    const std::string s = text.toStdString();
    std::optional<long long> expected;
    if (matches(low < 0 ? signedNumber() : unsignedNumber(), s)) {
        const std::size_t start = s.find_first_not_of(" \t\n\v\f\r");
        const std::size_t end = s.find_last_not_of(" \t\n\v\f\r");
        std::string word = s.substr(start, end - start + 1);
        bool negative = false;
        if (word[0] == '+' || word[0] == '-') {
            negative = word[0] == '-';
            word = word.substr(1);
        }
        const long long value = negative ? -digitsValue(word) : digitsValue(word);
        if (value >= low && value <= high)
            expected = value;
    }
    FUZZ_CHECK(got.has_value() == expected.has_value(),
               quoted(text) + QStringLiteral(" in %1..%2").arg(low).arg(high));
    if (got)
        FUZZ_CHECK(*got == *expected, quoted(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bounds the program's options use: entries, -j, --hue and the like, --brightness, --strength,
    // the tribes' colours.
    static const std::array<std::pair<int, int>, 6> bounds{
        {{0, 255}, {1, 1024}, {-239, 239}, {-255, 255}, {0, 100}, {0, INT_MAX}}};
    FuzzInput input(data, size);
    const auto [low, high] = bounds[std::size_t(input.below(int(bounds.size())))];
    const int split = input.byte();
    const QString text = QString::fromUtf8(input.rest());

    checkParse(text);
    checkWholeNumber(text, low, high);
    const qsizetype at = text.isEmpty() ? 0 : split % (text.size() + 1);
    checkJoined(text.left(at), text.mid(at));
    return 0;
}
