#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The program's number rules, in one place: which texts are numbers, how a number text becomes a
// signed 16-bit integer, and how computed numbers are written. Every handler goes through these.
namespace NumberText {

// True when the text, apart from blanks around it, is a decimal number: an optional sign, digits with
// an optional point and fraction, an optional exponent. The empty text and "?" are not numbers, and
// neither is anything too large for a double; a value too small for one reads as 0.
bool isNumeric(const QString &text);

// The value of a numeric text, or nothing.
std::optional<double> value(const QString &text);

// The text as a signed 16-bit integer, a fraction going to the nearest integer and a half to the even
// one (2.5 gives 2, 3.5 gives 4). Nothing when the text is not numeric or the result overflows.
std::optional<std::int16_t> toInt16(const QString &text);

// Like toInt16, but a text that is empty, not numeric or out of range counts as 0. Used where a cell
// may legitimately be empty (rows added past the palette) and the program must go on.
std::int16_t toInt16OrZero(const QString &text);

// The text as a colour channel as the palette file holds it: toInt16's value when it is 0..255,
// nothing otherwise.
std::optional<std::uint8_t> toByte(const QString &text);

// A computed number as plain decimal text: no blanks, no leading zeros, a sign only when negative.
QString text(long long number);

} // namespace NumberText
