/*
 * Corrects the texts of the replace boxes without changing any that already pass. The single-box
 * checks turn a text into a number only to test it, then hand back either the text itself or a
 * replacement. The row pair is then checked for order, and a whole state goes through the same
 * checks in one call.
 */
#include "editors/ReplaceBoxes.h"

#include "base/NumberText.h"
#include "document/PaletteDocument.h"

#include <cmath>
#include <optional>

namespace ReplaceBoxes {
namespace {

constexpr int kLastPaletteIndex = 255;

// The fallback covers a text that is no number as well as one outside 0..255; 3.5 passes and stays
// "3.5".
QString validRow(const QString &text, const QString &fallback)
{
    const std::optional<double> v = NumberText::value(text);
    if (!v || *v < 0 || *v > kLastPaletteIndex)
        return fallback;
    return text;
}

} // namespace

QString validColour(const QString &text, Channel channel)
{
    const std::optional<double> v = NumberText::value(text);
    if (!v)
        return Wildcard;
    // Channel counts in grid column order, so adding it to ColRed gives the box's own column and
    // limit.
    const int limit = PaletteDocument::columnMaximum(PaletteDocument::ColRed + channel);
    // Below 0 goes to the limit too, not to 0.
    if (*v < 0 || *v > limit)
        return NumberText::text(limit);
    return text;
}

QString validFromRow(const QString &text)
{
    return validRow(text, FirstRowText);
}

QString validToRow(const QString &text)
{
    return validRow(text, LastRowText);
}

RowRange validRows(RowBox left, const QString &from, const QString &to)
{
    RowRange range{from, to};
    if (left == RowBox::From)
        range.from = validFromRow(from);
    else
        range.to = validToRow(to);

    // The other box was corrected when it was left; should it hold no number, there is no order to keep.
    const std::optional<double> first = NumberText::value(range.from);
    const std::optional<double> last = NumberText::value(range.to);
    // Rounding down first lets 3.5 to 3.4 stand, as both give 3, while 9 to 4 becomes 9 to 9.
    if (first && last && std::floor(*first) > std::floor(*last))
        range.to = range.from;
    return range;
}

State validated(const State &state)
{
    State result = state;
    for (int c = 0; c < ChannelCount; ++c) {
        result.find[c] = validColour(state.find[c], Channel(c));
        result.with[c] = validColour(state.with[c], Channel(c));
    }
    const RowRange from = validRows(RowBox::From, state.fromRow, state.toRow);
    // The second pass gets the corrected From, so a To that is no number becomes 255 here and is
    // then compared with a valid From.
    const RowRange both = validRows(RowBox::To, from.from, from.to);
    result.fromRow = both.from;
    result.toRow = both.to;
    return result;
}

} // namespace ReplaceBoxes
