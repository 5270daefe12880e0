#include "base/NumberText.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace NumberText {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text between its blanks when it follows the decimal grammar, else an empty string.
std::string numericCore(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    qsizetype i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < end && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < end && text[i] == u'.') {
        ++i;
        while (i < end && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return {};
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < end && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return {};
    }
    if (i != end)
        return {};
    return text.mid(begin, end - begin).toStdString();
}

} // namespace

std::optional<double> value(const QString &text)
{
    const std::string core = numericCore(text);
    if (core.empty())
        return std::nullopt;
    // from_chars ignores the process locale (Qt sets the user's), and takes no leading plus.
    const char *first = core.c_str();
    const char *last = first + core.size();
    if (*first == '+')
        ++first;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        // from_chars says the same of a value too small for a double as of one too large; the C
        // library tells them apart (in the C locale, whatever the user's), and too small reads as 0.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        char *end = nullptr;
        v = strtod_l(first, &end, cLocale);
        ptr = end;
        ec = std::isfinite(v) ? std::errc() : std::errc::result_out_of_range;
    }
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isNumeric(const QString &text)
{
    return value(text).has_value();
}

std::optional<std::int16_t> toInt16(const QString &text)
{
    const std::optional<double> v = value(text);
    if (!v)
        return std::nullopt;
    const double rounded = std::nearbyint(*v); // halves to even
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::int16_t toInt16OrZero(const QString &text)
{
    return toInt16(text).value_or(0);
}

std::optional<std::uint8_t> toByte(const QString &text)
{
    const std::optional<std::int16_t> v = toInt16(text);
    if (!v || *v < 0 || *v > 255)
        return std::nullopt;
    return std::uint8_t(*v);
}

QString text(long long number)
{
    // A palette's grid holds thousands of cells of 0..255: those share one string per number
    // instead of each allocating its own.
    static const std::array<QString, 256> bytes = [] {
        std::array<QString, 256> texts;
        for (int i = 0; i < int(texts.size()); ++i)
            texts[std::size_t(i)] = QString::number(i);
        return texts;
    }();
    if (number >= 0 && number < qsizetype(bytes.size()))
        return bytes[std::size_t(number)];
    return QString::number(number);
}

} // namespace NumberText
