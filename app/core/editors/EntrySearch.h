#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The nearest of up to 256 palette entries to a colour in a space where nearness is the squared
// Euclidean distance (OKLab, RGB), ties to the lowest index. The entries are sorted along the first
// coordinate into blocks of four that are measured at once; the search walks out from the colour's
// place and never measures a block lying farther along that coordinate alone than the best so far, or,
// with cells made, measures only the few points that can be nearest in the colour's cell.
class EntrySearch
{
public:
    struct Point
    {
        float c[3];
        int index; // the palette entry, 0..255
    };

    EntrySearch() = default;
    explicit EntrySearch(const std::vector<Point> &points);

    bool empty() const { return m_blocks.empty(); }
    // For a picture's millions of searches: the space around the points is cut into cells, each
    // listing the points that can be nearest to anything in it, so a search measures only those.
    // Costs a few milliseconds once; the answers stay the same.
    void makeCells();
    // hint: an entry likely to be near (a neighbouring pixel's); it only shortens the walk, the
    // answer is the same whatever it is. -1 when there are no points.
    int nearest(const float q[3], int hint = -1) const;
    // Every point measured, in the same arithmetic: the answer nearest() gives.
    int exhaustive(const float q[3]) const;

#ifndef TPE_ENTRY_LANES
#define TPE_ENTRY_LANES 4
#endif
    static constexpr int Lanes = TPE_ENTRY_LANES;
    struct alignas(32) Block
    {
        float x[Lanes], y[Lanes], z[Lanes];
        std::int32_t index[Lanes];
    };

private:
    std::vector<Block> m_blocks;
    std::vector<float> m_low, m_high;          // each block's least and greatest first coordinate
    std::array<std::int16_t, 256> m_blockOf{}; // the block holding each entry, -1 if none

    static constexpr int Cells = 16; // a side
    float m_origin[3] = {}, m_scale[3] = {};
    std::vector<std::uint32_t> m_cellStart; // Cells^3 + 1 offsets into m_cellBlocks
    std::vector<Block> m_cellBlocks;
    int walk(const float q[3], int hint) const;
};

// The nearest entry by CIEDE2000, ties to the lowest index. CIEDE2000 is never below |dL*| / S_L, and
// S_L is at most 1.7471 for lightnesses 0 to 100: with the entries sorted by L* the search stops once
// the lightness alone puts the rest beyond the best so far.
class CiedeSearch
{
public:
    struct Point
    {
        double L, a, b; // CIELAB; L* 0..100
        int index;
    };

    CiedeSearch() = default;
    explicit CiedeSearch(const std::vector<Point> &points);

    bool empty() const { return m_points.empty(); }
    int nearest(const double lab[3], int hint = -1) const;
    int exhaustive(const double lab[3]) const;

private:
    std::vector<Point> m_points;             // by L*, then index
    std::array<std::int16_t, 256> m_place{}; // where each entry is in m_points, -1 if absent
};
