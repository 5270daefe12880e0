#pragma once

#include <QString>

#include <array>

// The Replace window's boxes without the window: what they hold and how a box is corrected when the
// user leaves it. The Find What and Replace With boxes hold a colour value or "?"; the two row boxes
// hold the range of palette indices to walk.
namespace ReplaceBoxes {

// The colour boxes in the order of the grid's value columns (red in column 3 ... luminance in 8).
enum Channel { Red, Green, Blue, Hue, Sat, Lum, ChannelCount };

inline const QString Wildcard = QStringLiteral("?");
inline const QString FirstRowText = QStringLiteral("0");
inline const QString LastRowText = QStringLiteral("255");

// A colour box as it stands after the user leaves it: "?" for a text that is not a number, the limit
// for a number below 0 or above the limit (its column's maximum, PaletteDocument::columnMaximum),
// otherwise the text exactly as typed.
QString validColour(const QString &text, Channel channel);

// A row box as it stands after the user leaves it: a number from 0 to 255 stays as typed, anything
// else falls back to the box's first text.
QString validFromRow(const QString &text);
QString validToRow(const QString &text);

enum class RowBox { From, To };
struct RowRange
{
    QString from;
    QString to;
    bool operator==(const RowRange &) const = default;
};

// Leaving either row box corrects that box, then keeps the range from being reversed: when From,
// rounded down, is above To rounded down, To takes From's text.
RowRange validRows(RowBox left, const QString &from, const QString &to);

// Everything the Replace window holds: its mode and its fourteen texts.
struct State
{
    bool rgbMode = true;
    std::array<QString, ChannelCount> find{Wildcard, Wildcard, Wildcard, Wildcard, Wildcard, Wildcard};
    std::array<QString, ChannelCount> with{Wildcard, Wildcard, Wildcard, Wildcard, Wildcard, Wildcard};
    QString fromRow = FirstRowText;
    QString toRow = LastRowText;
};

// The state with every box corrected as if the user had left it. Changes nothing in a state whose
// boxes have all been left.
State validated(const State &state);

} // namespace ReplaceBoxes
