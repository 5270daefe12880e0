#pragma once

#include "palette/Palette.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Where each entry's colour went when colours were moved between entries: old entry i is now entry
// at(i). A picture drawn through the old palette looks the same through the new one once each of its
// pixels holding i holds at(i) instead. Moves, swaps, reverses and sorts are reorderings; a gradient
// or a copy makes colours rather than moving them, and has none.
class Reordering
{
public:
    // Every entry stays where it is.
    Reordering();

    int at(int index) const { return m_to[std::size_t(index)]; }
    void set(int from, int to) { m_to[std::size_t(from)] = to; }
    bool isIdentity() const;
    // Each entry goes to its own place: no two old entries share a new one.
    bool isPermutation() const;

    // This reordering, then 'next'.
    Reordering then(const Reordering &next) const;
    // The way back, for a permutation; entries no old entry reaches map to themselves.
    Reordering inverse() const;

    // The palette with each old entry's colour written at its new place (entries no old entry
    // reaches keep their own colours).
    Palette applied(const Palette &palette) const;

    // The entries that go elsewhere, as "16..31=64..79, 5=9", the grammar parseMap reads.
    QString mapText() const;

    friend bool operator==(const Reordering &, const Reordering &) = default;

private:
    std::array<int, Palette::Size> m_to{};
};

// What a reordering worked out from two palettes gives: the reordering, or the entries that stop it.
struct ReorderingMatch
{
    Reordering reordering;
    QList<int> missing;   // old entries whose colour the new palette does not hold
    QList<int> ambiguous; // old entries whose colour the new palette holds more than once
    QString error;        // a sentence naming those entries; empty when it was worked out
    bool ok() const { return error.isEmpty(); }
};

// A map given by the user, "16..31=64..79,5=9": each item an entry or a range of them, '=', and as
// many entries. Entries not named are left to the palettes.
struct ReorderingMap
{
    ReorderingMap() { to.fill(-1); }
    std::array<int, Palette::Size> to; // -1 where the map names nothing
    QString error;                     // names the item at fault; empty when it was read
    bool ok() const { return error.isEmpty(); }
};
ReorderingMap parseMap(const QString &text);

// Each old entry goes to the new entry holding exactly its colour; where the map names an entry it
// decides. Where the new palette holds the colour more than once, an entry whose own place still
// holds it stays; any other must be covered by the map, as must a colour the new palette lacks.
ReorderingMatch matchPalettes(const Palette &before, const Palette &after, const ReorderingMap &map = {});
