/*
 * Tracks where palette entries move, as an array from old index to new, and works such moves out
 * from a typed map or by comparing two palettes. The user's text goes through parseMap, whose
 * result overrides the colour search in matchPalettes; the reordering that comes out can be
 * chained, inverted, applied to a palette or written back as text. Indexes are used unchecked, so
 * each stored target must lie from 0 to Palette::Size - 1. Failures come back as error texts in
 * the result.
 */
#include "palette/Reordering.h"

#include "palette/EntryRange.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// "A", "A..B" or "A-B": the first and last entry, nothing for another text.
std::optional<std::pair<int, int>> span(QStringView text)
{
    text = text.trimmed();
    // The two-character separator is looked for first, and its width tells where the second number
    // begins: "16..31" cuts at 2 and resumes at 4.
    qsizetype cut = text.indexOf(u"..");
    qsizetype width = 2;
    if (cut < 0) {
        cut = text.indexOf(u'-');
        width = 1;
    }
    if (cut < 0) {
        const std::optional<int> one = EntryRange::entry(text);
        if (!one)
            return std::nullopt;
        return std::pair{*one, *one};
    }
    const std::optional<int> first = EntryRange::entry(text.left(cut));
    const std::optional<int> last = EntryRange::entry(text.mid(cut + width));
    // A range running backwards, such as "31..16", is refused, so a caller may take second - first
    // as a length of zero or more.
    if (!first || !last || *first > *last)
        return std::nullopt;
    return std::pair{*first, *last};
}

QString entryList(const QList<int> &entries)
{
    // Going through a set lets EntryRange word the entries, in place of listing the numbers one by
    // one here.
    EntryRange::Entries set;
    for (int i : entries)
        set.set(std::size_t(i));
    return EntryRange::text(set);
}

} // namespace

Reordering::Reordering()
{
    std::iota(m_to.begin(), m_to.end(), 0);
}

bool Reordering::isIdentity() const
{
    for (int i = 0; i < Palette::Size; ++i)
        if (m_to[std::size_t(i)] != i)
            return false;
    return true;
}

bool Reordering::isPermutation() const
{
    // There are as many places as entries, so if no place is taken twice, each one is filled.
    std::array<bool, Palette::Size> taken{};
    for (int to : m_to) {
        if (taken[std::size_t(to)])
            return false;
        taken[std::size_t(to)] = true;
    }
    return true;
}

Reordering Reordering::then(const Reordering &next) const
{
    Reordering result;
    // With 5 going to 9 here and 9 going to 2 in next, the result sends 5 to 2.
    for (int i = 0; i < Palette::Size; ++i)
        result.m_to[std::size_t(i)] = next.at(at(i));
    return result;
}

Reordering Reordering::inverse() const
{
    // The result starts as the identity, which is what leaves unreached entries mapped to
    // themselves. If two entries share a target, the later one wins.
    Reordering result;
    for (int i = 0; i < Palette::Size; ++i)
        result.m_to[std::size_t(at(i))] = i;
    return result;
}

Palette Reordering::applied(const Palette &palette) const
{
    // Colours are read from the untouched argument and written to the copy; moving them within one
    // palette would overwrite colours still to be read, as in a swap.
    Palette result = palette;
    for (int i = 0; i < Palette::Size; ++i)
        result.entries[std::size_t(at(i))] = palette.entries[std::size_t(i)];
    return result;
}

// Joins neighbours whose targets also rise by one: 3 to 10, 4 to 11 and 5 to 9 give "3..4=10..11,
// 5=9". The identity gives an empty text, which parseMap refuses.
QString Reordering::mapText() const
{
    QStringList items;
    int i = 0;
    while (i < Palette::Size) {
        if (at(i) == i) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < Palette::Size && at(last + 1) != last + 1 && at(last + 1) == at(last) + 1)
            ++last;
        if (last == i)
            items << QStringLiteral("%1=%2").arg(i).arg(at(i));
        else
            items << QStringLiteral("%1..%2=%3..%4").arg(i).arg(last).arg(at(i)).arg(at(last));
        i = last + 1;
    }
    return items.join(QStringLiteral(", "));
}

ReorderingMap parseMap(const QString &text)
{
    ReorderingMap map;
    const QStringList items = text.split(u',');
    for (const QString &item : items) {
        // Blank items are skipped, so a trailing comma does no harm.
        if (item.trimmed().isEmpty())
            continue;
        const qsizetype equals = item.indexOf(u'=');
        const auto from = equals < 0 ? std::nullopt : span(QStringView(item).left(equals));
        const auto to = equals < 0 ? std::nullopt : span(QStringView(item).mid(equals + 1));
        if (!from || !to) {
            map.error = QCoreApplication::translate(
                            "Reordering",
                            "\"%1\" is not an entry or a range of entries, '=', and the entries they go to "
                            "(such as 16..31=64..79 or 5=9)")
                            .arg(item.trimmed());
            return map;
        }
        if (from->second - from->first != to->second - to->first) {
            map.error = QCoreApplication::translate("Reordering", "\"%1\" maps %2 entries to %3")
                            .arg(item.trimmed())
                            .arg(from->second - from->first + 1)
                            .arg(to->second - to->first + 1);
            return map;
        }
        for (int k = 0; k <= from->second - from->first; ++k) {
            // A slot no longer -1 was filled by an earlier item, so overlapping sources are
            // refused. Targets are not compared: two entries may go to the same place.
            int &slot = map.to[std::size_t(from->first + k)];
            if (slot >= 0) {
                map.error = QCoreApplication::translate("Reordering", "entry %1 is mapped twice")
                                .arg(from->first + k);
                return map;
            }
            slot = to->first + k;
        }
    }
    if (std::all_of(map.to.begin(), map.to.end(), [](int to) { return to < 0; }))
        map.error = QCoreApplication::translate("Reordering", "the map names no entries");
    return map;
}

ReorderingMatch matchPalettes(const Palette &before, const Palette &after, const ReorderingMap &map)
{
    ReorderingMatch match;
    for (int i = 0; i < Palette::Size; ++i) {
        // The map comes first, even for an entry whose colour has not moved.
        if (map.to[std::size_t(i)] >= 0) {
            match.reordering.set(i, map.to[std::size_t(i)]);
            continue;
        }
        const PaletteEntry &colour = before.entries[std::size_t(i)];
        // Where the colour still stands in the entry's own place, the entry stays: palettes hold
        // many blacks, and a pixel of one would gain nothing from going to another.
        if (after.entries[std::size_t(i)] == colour)
            continue;
        int found = -1;
        int count = 0;
        for (int j = 0; j < Palette::Size; ++j) {
            if (after.entries[std::size_t(j)] == colour) {
                found = count == 0 ? j : found;
                ++count;
            }
        }
        // Old entries are matched independently, so two of the same colour may both go to its
        // single new place, and the result need not be a permutation. Missing and ambiguous
        // entries keep their own index in the reordering, so check ok() before using it.
        if (count == 1)
            match.reordering.set(i, found);
        else if (count == 0)
            match.missing << i;
        else
            match.ambiguous << i;
    }
    QStringList problems;
    if (!match.missing.isEmpty())
        problems << QCoreApplication::translate("Reordering",
                                                "the new palette has no entry of the colour of %1")
                        .arg(entryList(match.missing));
    if (!match.ambiguous.isEmpty())
        problems << QCoreApplication::translate(
                        "Reordering", "the new palette holds the colour of %1 in more than one entry")
                        .arg(entryList(match.ambiguous));
    if (!problems.isEmpty())
        match.error = problems.join(QStringLiteral("; "));
    return match;
}
