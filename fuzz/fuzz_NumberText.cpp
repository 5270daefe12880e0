// The number-text rules against an independent reading: a POSIX regular expression for the grammar
// and the C library's strtod for the value, with the rounding to 16 bits worked out by hand.
#include "FuzzSupport.h"
#include "base/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <regex.h>
#include <string>

namespace {

const regex_t &grammar()
{
    static regex_t re = [] {
        regex_t r;
        const int rc = regcomp(&r,
                               "^[ \t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*$",
                               REG_EXTENDED | REG_NOSUB);
        if (rc != 0)
            std::abort();
        return r;
    }();
    return re;
}

// The value the rules should give, or nothing: decimal grammar, blanks around, a finite value.
std::optional<double> expectedValue(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() == 0 || c.unicode() > 0x7F)
            return std::nullopt; // only ASCII digits, signs, points and blanks make numbers
    const std::string s = text.toStdString();
    if (regexec(&grammar(), s.c_str(), 0, nullptr, 0) != 0)
        return std::nullopt;
    errno = 0;
    const double d = std::strtod(s.c_str(), nullptr); // the fuzzer never leaves the C locale
    if (std::isinf(d))
        return std::nullopt;
    return d;
}

// Nearest integer, a half to the even one, as an exact double.
double halfToEven(double v)
{
    const double below = std::floor(v);
    const double diff = v - below;
    if (diff < 0.5)
        return below;
    if (diff > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

void checkText(const QString &text)
{
    const std::optional<double> expected = expectedValue(text);
    const std::optional<double> value = NumberText::value(text);
    FUZZ_CHECK(value.has_value() == expected.has_value(), quoted(text));
    FUZZ_CHECK(NumberText::isNumeric(text) == value.has_value(), quoted(text));
    if (value) {
        FUZZ_CHECK(*value == *expected && std::signbit(*value) == std::signbit(*expected),
                   quoted(text) + QStringLiteral(" read as %1, strtod gives %2").arg(*value).arg(*expected));
    }

    const std::optional<std::int16_t> i16 = NumberText::toInt16(text);
    if (!value) {
        FUZZ_CHECK(!i16, quoted(text));
    } else {
        const double rounded = halfToEven(*value);
        const bool fits = rounded >= -32768.0 && rounded <= 32767.0;
        FUZZ_CHECK(i16.has_value() == fits, quoted(text));
        if (i16)
            FUZZ_CHECK(double(*i16) == rounded, quoted(text) + QStringLiteral(" gives %1").arg(*i16));
    }
    FUZZ_CHECK(NumberText::toInt16OrZero(text) == i16.value_or(0), quoted(text));

    // What the program writes back reads as the same number and is plain decimal text.
    if (i16) {
        const QString written = NumberText::text(*i16);
        FUZZ_CHECK(NumberText::toInt16(written) == i16, written);
        FUZZ_CHECK(written == QString::number(int(*i16)), written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkText(QString::fromUtf8(bytes));
    checkText(QString::fromLatin1(bytes));
    // Any UTF-16 units, lone surrogates included, as a pasted text may hold.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    checkText(QString::fromStdU16String(units));

    // Computed numbers: plain decimal, a sign only when negative.
    if (size >= sizeof(long long)) {
        long long n = 0;
        std::memcpy(&n, data, sizeof n);
        const QString written = NumberText::text(n);
        FUZZ_CHECK(written == QString::fromStdString(std::to_string(n)), written);
    }
    return 0;
}
