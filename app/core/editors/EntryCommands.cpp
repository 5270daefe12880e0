/*
 * Turns a selection of palette indexes and the current colours into a list of entry writes, then
 * hands that list to a Transaction as one history step. Index lists first pass through ordered(),
 * so the k-th planned colour belongs to the k-th lowest entry. The plan functions only read the
 * palette they are given; the document commands plan from shownPalette() and go through apply(),
 * which does nothing for an empty plan. Commands that only rearrange colours also pass a
 * Reordering, built from the same indexes or worked out from the writes, and it has to describe
 * the same movement as the plan.
 */
#include "editors/EntryCommands.h"

#include "base/EnumNames.h"

#include "colour/Functions.h"
#include "colour/OkLab.h"
#include "document/Transaction.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace EntryCommands {
namespace {

// Strings marked with QT_TRANSLATE_NOOP further down must use this same context, or their
// translation is not found.
QString tr(const char *text)
{
    return QCoreApplication::translate("EntryCommands", text);
}

// Brings a selection to the form the other functions rely on: in range, ascending and without
// duplicates, so {5, -1, 2, 5} becomes {2, 5}. The binary searches and the palette lookups that
// follow depend on it.
QList<int> ordered(QList<int> indexes)
{
    indexes.erase(std::remove_if(indexes.begin(),
                                 indexes.end(),
                                 [](int i) { return i < 0 || i >= Palette::Size; }),
                  indexes.end());
    std::sort(indexes.begin(), indexes.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

// Reads the palette without a range check, so the indexes must already have been through
// ordered().
QList<PaletteEntry> coloursAt(const Palette &palette, const QList<int> &indexes)
{
    QList<PaletteEntry> colours;
    colours.reserve(indexes.size());
    for (int i : indexes)
        colours << palette.entries[std::size_t(i)];
    return colours;
}

// Pairs the k-th index with the k-th colour and stops at the shorter list, so surplus indexes or
// colours are dropped.
Writes writesAt(const QList<int> &indexes, const QList<PaletteEntry> &colours)
{
    Writes writes;
    writes.reserve(indexes.size());
    for (qsizetype k = 0; k < indexes.size() && k < colours.size(); ++k)
        writes << PaletteDocument::EntryColour{indexes[k], colours[k]};
    return writes;
}

// Rounds and clamps before narrowing to a byte: 255.6 rounds to 256 and is held at 255, where a
// plain conversion would wrap to 0.
std::uint8_t channelOf(double value)
{
    return std::uint8_t(std::clamp<long>(std::lround(value), 0, 255));
}

Functions::ColourTriple hslOf(const PaletteEntry &c)
{
    return Functions::RgbToHsl(c.red, c.green, c.blue);
}

// Takes fractional HSL values from interpolation and rounds each to the whole steps that HslToRgb
// works in.
PaletteEntry fromHsl(double hue, double saturation, double luminance)
{
    const Functions::ColourTriple rgb = Functions::HslToRgb(std::int16_t(std::lround(hue)),
                                                            std::int16_t(std::lround(saturation)),
                                                            std::int16_t(std::lround(luminance)));
    return {std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2])};
}

// The number a colour is sorted by. Lightness in OKLab returns early, so the HSL conversion is
// made only for the other three keys; its case in the switch just completes the enum.
double sortValue(const PaletteEntry &colour, SortKey key)
{
    if (key == SortKey::OkLabLightness)
        return OkLab::of(colour).L;
    const Functions::ColourTriple hsl = hslOf(colour);
    switch (key) {
    case SortKey::Hue:
        return hsl[0];
    case SortKey::Saturation:
        return hsl[1];
    case SortKey::Luminance:
    case SortKey::OkLabLightness:
        break;
    }
    return hsl[2];
}

// The colour whose HSL on the program's scale comes nearest (hue, sat, lum). HslToRgb rounds each
// channel down, so its colour often reads back a step darker or greyer than asked; the colours within
// two steps of it are tried, luminance counting first, then saturation, then hue (for a grey, staying a
// grey), then the distance from HslToRgb's colour.
PaletteEntry nearestToHsl(int hue, int sat, int lum)
{
    const Functions::ColourTriple start = Functions::HslToRgb(std::int16_t(hue),
                                                              std::int16_t(sat),
                                                              std::int16_t(lum));
    PaletteEntry best{std::uint8_t(start[0]), std::uint8_t(start[1]), std::uint8_t(start[2])};
    // The score is compared from its first element on, so a later element counts only when the
    // earlier ones tie. Starting at INT_MAX lets the first candidate tried replace the start
    // colour.
    std::array<int, 4> bestScore{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    constexpr int Reach = 2;
    // Up to 5 x 5 x 5 = 125 candidates are tried. Those with a channel outside 0..255 are skipped
    // before conversion, so near black or white there are fewer.
    for (int dr = -Reach; dr <= Reach; ++dr) {
        for (int dg = -Reach; dg <= Reach; ++dg) {
            for (int db = -Reach; db <= Reach; ++db) {
                const int r = start[0] + dr, g = start[1] + dg, b = start[2] + db;
                if (r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255)
                    continue;
                const Functions::ColourTriple hsl = Functions::RgbToHsl(std::int16_t(r),
                                                                        std::int16_t(g),
                                                                        std::int16_t(b));
                int hueOff = std::abs(hsl[0] - hue) % Functions::MaxHue;
                // Hue is a circle, so the distance is the shorter of the two ways round.
                hueOff = std::min(hueOff, Functions::MaxHue - hueOff);
                // The gap between the highest and lowest channel is 0 for a pure grey. It stands
                // in for the hue distance when no saturation is asked for, which favours a
                // candidate without a tint.
                const int spread = std::max({r, g, b}) - std::min({r, g, b});
                const std::array<int, 4> score{std::abs(hsl[2] - lum),
                                               std::abs(hsl[1] - sat),
                                               sat > 0 ? hueOff : spread,
                                               dr * dr + dg * dg + db * db};
                // Strictly less, so of candidates with equal scores the first one tried is kept.
                if (score < bestScore) {
                    bestScore = score;
                    best = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
                }
            }
        }
    }
    return best;
}

} // namespace

void apply(PaletteDocument &document, const QString &what, const Writes &writes)
{
    apply(document, what, writes, std::nullopt);
}

void apply(PaletteDocument &document,
           const QString &what,
           const Writes &writes,
           const std::optional<Reordering> &reordering)
{
    // An empty plan returns before a Transaction is made, even when a reordering was passed.
    // Callers can therefore build the name and the reordering without checking whether there is
    // anything to do.
    if (writes.isEmpty())
        return;
    Transaction step(document);
    if (reordering)
        step.setReordering(*reordering);
    step.writeColours(writes);
    step.commit(what);
}

// Pairs the entries from both ends: for {2, 5, 9}, 2 goes to 9, 9 goes to 2 and the middle entry 5
// stays. It matches the colours that planReverse writes.
Reordering reverseOrder(const QList<int> &indexes)
{
    const QList<int> at = ordered(indexes);
    Reordering order;
    for (qsizetype k = 0; k < at.size(); ++k)
        order.set(at[k], at[at.size() - 1 - k]);
    return order;
}

// An index outside the palette gives a reordering with nothing set, just as planSwap gives no
// writes for it.
Reordering swapOrder(int a, int b)
{
    Reordering order;
    if (a < 0 || b < 0 || a >= Palette::Size || b >= Palette::Size)
        return order;
    order.set(a, b);
    order.set(b, a);
    return order;
}

// Lists the old indexes in their new sequence, then sends each to its position in that list.
// Moving {2, 3} to 0 gives 2, 3, 0, 1, 4..., so 2 goes to 0, 3 to 1, 0 to 2 and 1 to 3. The clamp
// and the splice must stay the same as in planMove, or the recorded order and the colours written
// disagree.
Reordering moveOrder(const QList<int> &indexes, int target)
{
    const QList<int> at = ordered(indexes);
    Reordering order;
    if (at.isEmpty())
        return order;
    // The last start that still leaves room for the whole block is Size minus its length; a larger
    // target would make the spliced block end short of the place asked for.
    target = std::clamp(target, 0, Palette::Size - int(at.size()));
    QList<int> rest;
    for (int i = 0; i < Palette::Size; ++i)
        if (!std::binary_search(at.begin(), at.end(), i))
            rest << i;
    // target counts places in the list without the block, which is also where the block starts
    // afterwards. Moving {0, 1} to 3 gives 2, 3, 4, 0, 1, 5....
    const QList<int> now = rest.mid(0, target) + at + rest.mid(target);
    for (int place = 0; place < Palette::Size; ++place)
        order.set(now[place], place);
    return order;
}

// Works out the movement by comparing colours before and after. If entries 4, 5, 6 hold red, blue,
// red and the writes make them blue, red, red, then 4 goes to 5, 5 to 4 and 6 stays at 6.
std::optional<Reordering> orderOfWrites(const Palette &palette,
                                        const QList<int> &indexes,
                                        const Writes &writes)
{
    const QList<int> at = ordered(indexes);
    const Palette after = applied(palette, writes);
    // A write to an entry outside the selection cannot be part of a rearrangement within it, so
    // there is no order to give.
    for (const PaletteDocument::EntryColour &w : writes)
        if (!std::binary_search(at.begin(), at.end(), w.index))
            return std::nullopt;
    Reordering order;
    // Marks places already given away. Without it, two entries of the same colour would both be
    // sent to the first match and the result would not be one to one.
    std::vector<bool> taken(std::size_t(at.size()), false);
    for (int from : at) {
        const PaletteEntry &colour = palette.entries[std::size_t(from)];
        qsizetype found = -1;
        // Entries and places are both walked lowest first, and this is what keeps entries of one
        // colour in their relative order.
        for (qsizetype k = 0; k < at.size() && found < 0; ++k)
            if (!taken[std::size_t(k)] && after.entries[std::size_t(at[k])] == colour)
                found = k;
        // The colour has no free place left in the result, so the writes changed colours instead
        // of only moving them.
        if (found < 0)
            return std::nullopt;
        taken[std::size_t(found)] = true;
        order.set(from, at[found]);
    }
    return order;
}

namespace {

// One table serves both directions, so the word written for a value is also the word read back.
constexpr EnumName<Space> kSpaceNames[] = {
    {Space::Rgb, "rgb"},
    {Space::Hsl, "hsl"},
    {Space::OkLab, "oklab"},
};
constexpr EnumName<SortKey> kSortKeyNames[] = {
    {SortKey::Hue, "hue"},
    {SortKey::Luminance, "lum"},
    {SortKey::Saturation, "sat"},
    {SortKey::OkLabLightness, "oklab-lightness"},
};

} // namespace

QString spaceName(Space space)
{
    return nameOf(kSpaceNames, space);
}

std::optional<Space> spaceNamed(const QString &name)
{
    return valueNamed(kSpaceNames, name);
}

QString sortKeyName(SortKey key)
{
    return nameOf(kSortKeyNames, key);
}

std::optional<SortKey> sortKeyNamed(const QString &name)
{
    return valueNamed(kSortKeyNames, name);
}

// Both ends are appended as given and only the colours between are computed, because a round trip
// through HSL or OKLab could change them. A count below 1 gives an empty list, and a count of 1
// gives just the first colour.
QList<PaletteEntry> gradient(const PaletteEntry &from, const PaletteEntry &to, int count, Space space)
{
    QList<PaletteEntry> colours;
    if (count < 1)
        return colours;
    colours.reserve(count);
    if (count == 1)
        return {from};

    const OkLab::Lab labFrom = OkLab::of(from), labTo = OkLab::of(to);
    // These are copies that may be altered: the hue of a grey end is replaced below. When both
    // ends are grey the hues become equal and the hue step is 0.
    Functions::ColourTriple hslFrom = hslOf(from), hslTo = hslOf(to);
    // A grey has no hue of its own: it takes the other end's, so the ramp does not swing through red.
    if (hslFrom[1] == 0)
        hslFrom[0] = hslTo[0];
    if (hslTo[1] == 0)
        hslTo[0] = hslFrom[0];
    // From hue 230 to 10 the plain difference is -220; adding 239 makes it 19, the short way
    // forward through the end of the scale.
    double hueStep = hslTo[0] - hslFrom[0];
    // HslToRgb turns full circle in 239 hue steps; go the shorter way round.
    if (hueStep > Functions::HslScale / 2.0)
        hueStep -= Functions::HslScale;
    else if (hueStep < -Functions::HslScale / 2.0)
        hueStep += Functions::HslScale;

    colours << from;
    for (int k = 1; k < count - 1; ++k) {
        // Dividing by count - 1 puts t = 1 on the last colour. With five colours t is 0.25, 0.5
        // and 0.75 for the inner ones, so a channel going from 0 to 100 gets 25, 50 and 75.
        const double t = double(k) / double(count - 1);
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        switch (space) {
        case Space::Rgb:
            colours << PaletteEntry{channelOf(mix(from.red, to.red)),
                                    channelOf(mix(from.green, to.green)),
                                    channelOf(mix(from.blue, to.blue))};
            break;
        case Space::Hsl: {
            // Stepping the short way can leave the scale at either end. From 230 with a step of
            // 19, halfway is 239.5, which wraps to 0.5; from 10 with a step of -19, t = 0.75 gives
            // -4.25, which wraps to 234.75.
            double hue = hslFrom[0] + hueStep * t;
            if (hue < 0)
                hue += Functions::HslScale;
            else if (hue >= Functions::HslScale)
                hue -= Functions::HslScale;
            colours << fromHsl(hue, mix(hslFrom[1], hslTo[1]), mix(hslFrom[2], hslTo[2]));
            break;
        }
        case Space::OkLab:
            colours << OkLab::toEntry(
                {mix(labFrom.L, labTo.L), mix(labFrom.a, labTo.a), mix(labFrom.b, labTo.b)});
            break;
        }
    }
    colours << to;
    return colours;
}

QList<PaletteEntry> sorted(const QList<PaletteEntry> &colours, SortKey key, SortOrder order)
{
    // Each key is computed once and kept beside its colour, so the comparisons do not repeat the
    // conversions.
    QList<std::pair<double, PaletteEntry>> keyed;
    keyed.reserve(colours.size());
    for (const PaletteEntry &c : colours)
        keyed.append({sortValue(c, key), c});
    // Not the ascending order reversed: equal values keep their order in both.
    const bool descending = order == SortOrder::Descending;
    // Descending swaps the operands and stays a strict comparison, as the sort requires. For
    // values 3a, 5, 3b it gives 5, 3a, 3b, where reversing the ascending result would give 5, 3b,
    // 3a.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    QList<PaletteEntry> result;
    result.reserve(keyed.size());
    for (const auto &k : keyed)
        result << k.second;
    return result;
}

// The HSL part runs first and its result feeds contrast and brightness. Either part is skipped
// when its settings are zero, which avoids needless rounding.
PaletteEntry adjusted(const PaletteEntry &colour, const Adjustment &adjustment)
{
    PaletteEntry result = colour;
    if (adjustment.hue || adjustment.saturation || adjustment.lightness) {
        const Functions::ColourTriple hsl = hslOf(colour);
        // The remainder keeps the sign of its left side in C++, so a hue of 10 turned by -30 gives
        // -20; the next step brings it to 219.
        int hue = (hsl[0] + adjustment.hue) % Functions::HslScale;
        if (hue < 0)
            hue += Functions::HslScale;
        const int sat = std::clamp(hsl[1] + adjustment.saturation, 0, int(Functions::HslScale));
        const int lum = std::clamp(hsl[2] + adjustment.lightness, 0, int(Functions::HslScale));
        // The hue of a grey means nothing: turning it leaves the grey as it was.
        const bool same = lum == hsl[2] && sat == hsl[1] && (hue == hsl[0] || sat == 0);
        if (!same)
            result = nearestToHsl(hue, sat, lum);
    }
    if (adjustment.contrast || adjustment.brightness) {
        // Contrast -100 gives a factor of 0, which puts every channel on the middle grey, and 100
        // gives 2, which doubles its distance from there.
        const double factor = (100.0 + std::clamp(adjustment.contrast, -100, 100)) / 100.0;
        const double offset = std::clamp(adjustment.brightness, -255, 255);
        // Brightness is added after the scaling, so contrast does not magnify it. With contrast 50
        // and brightness 10, a channel of 200 becomes 72.5 * 1.5 + 127.5 + 10 = 246.25, stored as
        // 246.
        auto channel = [&](std::uint8_t v) { return channelOf((v - 127.5) * factor + 127.5 + offset); };
        result = {channel(result.red), channel(result.green), channel(result.blue)};
    }
    return result;
}

// Colours are spaced by position in the selection, not by index: for entries 2, 10 and 11, entry
// 10 gets the halfway colour. Fewer than two entries give no plan, as there is nothing to run
// between.
Writes planGradient(const Palette &palette, const QList<int> &indexes, Space space)
{
    const QList<int> at = ordered(indexes);
    if (at.size() < 2)
        return {};
    const PaletteEntry from = palette.entries[std::size_t(at.front())];
    const PaletteEntry to = palette.entries[std::size_t(at.back())];
    return writesAt(at, gradient(from, to, int(at.size()), space));
}

Writes planReverse(const Palette &palette, const QList<int> &indexes)
{
    const QList<int> at = ordered(indexes);
    QList<PaletteEntry> colours = coloursAt(palette, at);
    std::reverse(colours.begin(), colours.end());
    return at.size() < 2 ? Writes{} : writesAt(at, colours);
}

Writes planSort(const Palette &palette, const QList<int> &indexes, SortKey key, SortOrder order)
{
    const QList<int> at = ordered(indexes);
    return at.size() < 2 ? Writes{} : writesAt(at, sorted(coloursAt(palette, at), key, order));
}

// Swapping an entry with itself plans nothing, so the command adds no step to the history.
Writes planSwap(const Palette &palette, int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= Palette::Size || b >= Palette::Size)
        return {};
    return {{a, palette.entries[std::size_t(b)]}, {b, palette.entries[std::size_t(a)]}};
}

// The entry ranked k-th by use goes to the k-th lowest place. For entries 3, 4, 5 ranked 5, 3, 4,
// entry 5 goes to 3, 3 to 4 and 4 to 5. byUsage has to return one index for each entry given,
// since the loop reads that many.
Reordering usageOrder(const QList<int> &indexes, const IndexedArt::Usage &usage)
{
    const QList<int> at = ordered(indexes);
    const QList<int> byUse = IndexedArt::byUsage(usage, at);
    Reordering order;
    for (qsizetype k = 0; k < at.size(); ++k)
        order.set(byUse[k], at[k]);
    return order;
}

Writes planSortByUsage(const Palette &palette, const QList<int> &indexes, const IndexedArt::Usage &usage)
{
    const QList<int> at = ordered(indexes);
    if (at.size() < 2)
        return {};
    // The colours are taken from the reordering itself, so the plan cannot differ from the order
    // that sortByUsage records.
    const Palette after = usageOrder(at, usage).applied(palette);
    return writesAt(at, coloursAt(after, at));
}

// Unlike planMove, this lists a write for each selected entry, including those whose colour comes
// out the same.
Writes planAdjust(const Palette &palette, const QList<int> &indexes, const Adjustment &adjustment)
{
    if (adjustment.isNull())
        return {};
    const QList<int> at = ordered(indexes);
    Writes writes;
    writes.reserve(at.size());
    for (int i : at)
        writes << PaletteDocument::EntryColour{i, adjusted(palette.entries[std::size_t(i)], adjustment)};
    return writes;
}

// Builds the full palette as it would be afterwards, then compares it with the present one.
// Entries with gaps between them close up into one block at the target.
Writes planMove(const Palette &palette, const QList<int> &indexes, int target, bool copy)
{
    const QList<int> at = ordered(indexes);
    if (at.isEmpty())
        return {};
    const int size = int(at.size());
    target = std::clamp(target, 0, Palette::Size - size);
    // Taken before anything is overwritten, so a copy onto an overlapping range uses the old
    // colours: copying 0, 1, 2 to 1 puts those three original colours in 1, 2, 3.
    const QList<PaletteEntry> moved = coloursAt(palette, at);
    QList<PaletteEntry> result;
    if (copy) {
        result = QList<PaletteEntry>(palette.entries.begin(), palette.entries.end());
        for (int k = 0; k < size; ++k)
            result[target + k] = moved[k];
    } else {
        QList<PaletteEntry> rest;
        for (int i = 0; i < Palette::Size; ++i) {
            if (!std::binary_search(at.begin(), at.end(), i))
                rest << palette.entries[std::size_t(i)];
        }
        result = rest.mid(0, target) + moved + rest.mid(target);
    }
    Writes writes;
    // Only entries whose colour differs are written. A block moved to where it already stands
    // gives an empty plan, and apply() then adds no step.
    for (int i = 0; i < Palette::Size; ++i) {
        if (!(result[i] == palette.entries[std::size_t(i)]))
            writes << PaletteDocument::EntryColour{i, result[i]};
    }
    return writes;
}

// Works on its own copy of the palette, which it returns. Indexes outside the palette are ignored,
// and a later write to the same entry replaces an earlier one.
Palette applied(Palette palette, const Writes &writes)
{
    for (const PaletteDocument::EntryColour &w : writes) {
        if (w.index >= 0 && w.index < Palette::Size)
            palette.entries[std::size_t(w.index)] = w.colour;
    }
    return palette;
}

QList<int> pasteTargets(int count, int current, const QList<int> &selection)
{
    QList<int> targets;
    const QList<int> selected = ordered(selection);
    // A single selected entry does not limit the paste, which then runs on from the current entry.
    // With ten colours and current at 250 that gives the six places 250 to 255.
    if (selected.size() > 1) {
        targets = selected.mid(0, count);
    } else {
        // A negative current entry counts as 0.
        for (int i = std::max(current, 0); i < Palette::Size && targets.size() < count; ++i)
            targets << i;
    }
    return targets;
}

QString entriesText(const QList<int> &indexes)
{
    const QList<int> at = ordered(indexes);
    if (at.isEmpty())
        return tr("no entries");
    if (at.size() == 1)
        return tr("entry %1").arg(at.front());
    // The indexes are sorted and distinct, so the span equals the count exactly when there are no
    // gaps: 16, 17, 20 span 5 but number 3, giving "3 entries from 16 to 20".
    if (at.back() - at.front() + 1 == at.size())
        return tr("entries %1 to %2").arg(at.front()).arg(at.back());
    return tr("%1 entries from %2 to %3").arg(at.size()).arg(at.front()).arg(at.back());
}

void gradient(PaletteDocument &document, const QList<int> &indexes, Space space)
{
    // Indexed by the value of Space, so the order here must follow the enum. The macro only marks
    // the text for translation; tr() looks it up when the command runs.
    const char *names[] = {QT_TRANSLATE_NOOP("EntryCommands", "Gradient in RGB: %1"),
                           QT_TRANSLATE_NOOP("EntryCommands", "Gradient in HSL: %1"),
                           QT_TRANSLATE_NOOP("EntryCommands", "Gradient in OKLab: %1")};
    apply(document,
          tr(names[int(space)]).arg(entriesText(indexes)),
          planGradient(document.shownPalette(), indexes, space));
}

void reverse(PaletteDocument &document, const QList<int> &indexes)
{
    apply(document,
          tr("Reverse: %1").arg(entriesText(indexes)),
          planReverse(document.shownPalette(), indexes),
          reverseOrder(indexes));
}

void sort(PaletteDocument &document, const QList<int> &indexes, SortKey key, SortOrder order)
{
    // Both this array and the descending one are indexed by the value of SortKey and must keep the
    // order of that enum.
    const char *ascending[] = {QT_TRANSLATE_NOOP("EntryCommands", "Sort by hue: %1"),
                               QT_TRANSLATE_NOOP("EntryCommands", "Sort by luminance: %1"),
                               QT_TRANSLATE_NOOP("EntryCommands", "Sort by saturation: %1"),
                               QT_TRANSLATE_NOOP("EntryCommands", "Sort by OKLab lightness: %1")};
    const char *descending[] = {QT_TRANSLATE_NOOP("EntryCommands", "Sort by hue, highest first: %1"),
                                QT_TRANSLATE_NOOP("EntryCommands", "Sort by luminance, highest first: %1"),
                                QT_TRANSLATE_NOOP("EntryCommands", "Sort by saturation, highest first: %1"),
                                QT_TRANSLATE_NOOP("EntryCommands",
                                                  "Sort by OKLab lightness, highest first: %1")};
    const char *name = (order == SortOrder::Descending ? descending : ascending)[int(key)];
    // One copy of the palette serves both the plan and orderOfWrites, which has to compare the
    // writes with the colours they were planned from.
    const Palette palette = document.shownPalette();
    const Writes writes = planSort(palette, indexes, key, order);
    apply(document, tr(name).arg(entriesText(indexes)), writes, orderOfWrites(palette, indexes, writes));
}

void swap(PaletteDocument &document, int a, int b)
{
    // The lower index is named first, so the history reads the same whichever way round the two
    // were given.
    apply(document,
          tr("Swap: entries %1 and %2").arg(std::min(a, b)).arg(std::max(a, b)),
          planSwap(document.shownPalette(), a, b),
          swapOrder(a, b));
}

void sortByUsage(PaletteDocument &document, const QList<int> &indexes, const IndexedArt::Usage &usage)
{
    apply(document,
          tr("Sort by usage: %1").arg(entriesText(indexes)),
          planSortByUsage(document.shownPalette(), indexes, usage),
          usageOrder(indexes, usage));
}

void adjust(PaletteDocument &document, const QList<int> &indexes, const Adjustment &adjustment)
{
    // No reordering is passed, because an adjustment makes new colours instead of moving existing
    // ones.
    apply(document,
          tr("Adjust: %1").arg(entriesText(indexes)),
          planAdjust(document.shownPalette(), indexes, adjustment));
}

void move(PaletteDocument &document, const QList<int> &indexes, int target, bool copy)
{
    const Writes writes = planMove(document.shownPalette(), indexes, target, copy);
    const QList<int> at = ordered(indexes);
    // Repeats the clamp of planMove so the history names the places really filled. Counting at
    // least one entry keeps the upper limit at the last palette index when the selection is empty.
    const int first = std::clamp(target, 0, Palette::Size - int(std::max<qsizetype>(at.size(), 1)));
    QList<int> to;
    for (int k = 0; k < at.size(); ++k)
        to << first + k;
    // A copy leaves the source entries in place, so no entry has moved and no reordering is
    // recorded. Both texts go into one arg() call, which fills the two places in a single pass.
    apply(document,
          (copy ? tr("Copy %1 to %2") : tr("Move %1 to %2")).arg(entriesText(at), entriesText(to)),
          writes,
          copy ? std::nullopt : std::optional<Reordering>(moveOrder(indexes, target)));
}

QString paste(PaletteDocument &document,
              const QList<PaletteEntry> &colours,
              int total,
              int current,
              const QList<int> &selection)
{
    // There are never more targets than colours, so writesAt gives each target a colour and leaves
    // the surplus colours out.
    const QList<int> targets = pasteTargets(int(colours.size()), current, selection);
    apply(document, tr("Paste: %1").arg(entriesText(targets)), writesAt(targets, colours));
    // total may be larger than the list when more colours were read than passed on; it is raised
    // so that it is never smaller. With 300 read and six places free, the message reports 6 pasted
    // and 294 left over.
    total = std::max<int>(total, int(colours.size()));
    if (targets.size() >= total)
        return {};
    if (targets.isEmpty())
        return tr("None of the %1 colours pasted: there is no entry to take them.").arg(total);
    return tr("%1 of the %2 colours pasted, into %3; the other %4 had no entry to go to.")
        .arg(targets.size())
        .arg(total)
        .arg(entriesText(targets))
        .arg(total - targets.size());
}

} // namespace EntryCommands
