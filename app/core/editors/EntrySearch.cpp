#include "editors/EntrySearch.h"

#include "colour/ColourVision.h"

#include <cmath>

#include <algorithm>
#include <climits>
#include <limits>

// This file is built without floating-point contraction (see CMakeLists.txt): a distance is the same
// rounded value wherever it is computed, which the search's bound relies on.
// Eight lanes in the compiler's vector types; built for the baseline they are two SSE registers, and
// these helpers are inlined, so no vector crosses a call (hence no ABI note).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

constexpr int Lanes = EntrySearch::Lanes;
using Floats = float __attribute__((vector_size(4 * Lanes)));
using Ints = std::int32_t __attribute__((vector_size(4 * Lanes)));

// A lane no entry fills: far from every colour, never chosen.
constexpr float Far = 1e18f;

Floats load(const float *p)
{
    Floats v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

Ints loadInts(const std::int32_t *p)
{
    Ints v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template<typename V>
auto laneMin(V v)
{
    V s;
    if constexpr (Lanes == 8) {
        s = __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
        v = v < s ? v : s;
        s = __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5);
        v = v < s ? v : s;
        s = __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
    } else {
        s = __builtin_shufflevector(v, v, 2, 3, 0, 1);
        v = v < s ? v : s;
        s = __builtin_shufflevector(v, v, 1, 0, 3, 2);
    }
    v = v < s ? v : s;
    return v[0];
}

Floats distances(const EntrySearch::Block &b, const float q[3])
{
    const Floats dx = load(b.x) - q[0], dy = load(b.y) - q[1], dz = load(b.z) - q[2];
    return dx * dx + dy * dy + dz * dz;
}

// The blocks measured, their distances kept: the least distance is followed lane by lane as they come
// (one minimum a block, nothing else carried from block to block), and only at the end are the
// points at that distance looked at for the lowest index.
struct Measured
{
    static constexpr int Most = 256 / Lanes;
    Floats distance[Most];
    const EntrySearch::Block *block[Most];
    int count = 0;
    Floats least = Floats{} + std::numeric_limits<float>::infinity();

    void measure(const EntrySearch::Block &b, const float q[3])
    {
        const Floats d = distances(b, q);
        distance[count] = d;
        block[count++] = &b;
        least = least < d ? least : d;
    }
    float bound() const { return laneMin(least); }
    int answer() const
    {
        const float best = bound();
        Ints lowest = Ints{} + INT_MAX;
        for (int k = 0; k < count; ++k) {
            const Ints i = distance[k] == best ? loadInts(block[k]->index) : Ints{} + INT_MAX;
            lowest = lowest < i ? lowest : i;
        }
        return laneMin(lowest);
    }
};

} // namespace

EntrySearch::EntrySearch(const std::vector<Point> &points)
{
    m_blockOf.fill(-1);
    std::vector<Point> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Point &a, const Point &b) {
        return a.c[0] < b.c[0];
    });
    constexpr std::size_t L = Lanes;
    const std::size_t blocks = (sorted.size() + L - 1) / L;
    m_blocks.resize(blocks);
    m_low.resize(blocks);
    m_high.resize(blocks);
    for (std::size_t k = 0; k < blocks; ++k) {
        Block &b = m_blocks[k];
        for (std::size_t lane = 0; lane < L; ++lane) {
            const std::size_t i = k * L + lane;
            if (i < sorted.size()) {
                b.x[lane] = sorted[i].c[0], b.y[lane] = sorted[i].c[1], b.z[lane] = sorted[i].c[2];
                b.index[lane] = sorted[i].index;
                m_blockOf[std::size_t(sorted[i].index & 0xFF)] = std::int16_t(k);
            } else {
                b.x[lane] = b.y[lane] = b.z[lane] = Far;
                b.index[lane] = INT_MAX;
            }
        }
        m_low[k] = sorted[k * L].c[0];
        m_high[k] = sorted[std::min(sorted.size(), k * L + L) - 1].c[0];
    }
}

void EntrySearch::makeCells()
{
    m_cellStart.clear();
    m_cellBlocks.clear();
    std::vector<std::array<double, 3>> points;
    std::vector<int> indices;
    for (const Block &b : m_blocks)
        for (int lane = 0; lane < Lanes; ++lane)
            if (b.index[lane] != INT_MAX) {
                points.push_back({b.x[lane], b.y[lane], b.z[lane]});
                indices.push_back(b.index[lane]);
            }
    if (points.empty())
        return;
    // The points' extent and a margin around it, where a dithered colour may stray.
    double low[3], high[3];
    for (int c = 0; c < 3; ++c) {
        low[c] = high[c] = points[0][std::size_t(c)];
        for (const auto &p : points)
            low[c] = std::min(low[c], p[std::size_t(c)]), high[c] = std::max(high[c], p[std::size_t(c)]);
        const double margin = std::max(1e-3, 0.1 * (high[c] - low[c]));
        low[c] -= margin, high[c] += margin;
        m_origin[c] = float(low[c]);
        m_scale[c] = float(Cells / (high[c] - low[c]));
    }
    m_cellStart.reserve(std::size_t(Cells * Cells * Cells + 1));
    std::vector<std::size_t> chosen;
    for (int i = 0; i < Cells; ++i)
        for (int j = 0; j < Cells; ++j)
            for (int k = 0; k < Cells; ++k) {
                // The cell as a query's rounded coordinates may place it: a hair wider each side.
                const int at[3] = {i, j, k};
                double from[3], to[3];
                for (int c = 0; c < 3; ++c) {
                    const double size = 1.0 / double(m_scale[c]);
                    from[c] = double(m_origin[c]) + at[c] * size - 1e-4 * size;
                    to[c] = double(m_origin[c]) + (at[c] + 1) * size + 1e-4 * size;
                }
                // The least, over the points, of the farthest any colour in the cell is from it
                // bounds the nearest point's distance; a point whose nearest approach to the cell
                // is beyond that bound is never the answer there.
                double bound = std::numeric_limits<double>::infinity();
                std::vector<double> nearness(points.size());
                for (std::size_t p = 0; p < points.size(); ++p) {
                    double farthest = 0, closest = 0;
                    for (int c = 0; c < 3; ++c) {
                        const double v = points[p][std::size_t(c)];
                        const double far = std::max(std::abs(v - from[c]), std::abs(v - to[c]));
                        const double near = v < from[c] ? from[c] - v : (v > to[c] ? v - to[c] : 0.0);
                        farthest += far * far, closest += near * near;
                    }
                    bound = std::min(bound, farthest);
                    nearness[p] = closest;
                }
                chosen.clear();
                for (std::size_t p = 0; p < points.size(); ++p)
                    if (nearness[p] <= bound * (1 + 1e-4) + 1e-12)
                        chosen.push_back(p);
                m_cellStart.push_back(std::uint32_t(m_cellBlocks.size()));
                for (std::size_t n = 0; n < chosen.size(); n += Lanes) {
                    Block b{};
                    for (std::size_t lane = 0; lane < std::size_t(Lanes); ++lane) {
                        if (n + lane < chosen.size()) {
                            const std::size_t p = chosen[n + lane];
                            b.x[lane] = float(points[p][0]), b.y[lane] = float(points[p][1]),
                            b.z[lane] = float(points[p][2]);
                            b.index[lane] = indices[p];
                        } else {
                            b.x[lane] = b.y[lane] = b.z[lane] = Far;
                            b.index[lane] = INT_MAX;
                        }
                    }
                    m_cellBlocks.push_back(b);
                }
            }
    m_cellStart.push_back(std::uint32_t(m_cellBlocks.size()));
}

int EntrySearch::nearest(const float q[3], int hint) const
{
    if (!m_cellStart.empty()) {
        const float fi = (q[0] - m_origin[0]) * m_scale[0], fj = (q[1] - m_origin[1]) * m_scale[1],
                    fk = (q[2] - m_origin[2]) * m_scale[2];
        // Outside the cells (or not a number), the walk.
        if (fi >= 0 && fj >= 0 && fk >= 0 && fi < Cells && fj < Cells && fk < Cells) {
            const int cell = (int(fi) * Cells + int(fj)) * Cells + int(fk);
            Measured best;
            for (std::uint32_t b = m_cellStart[std::size_t(cell)]; b < m_cellStart[std::size_t(cell) + 1]; ++b)
                best.measure(m_cellBlocks[b], q);
            return best.answer();
        }
    }
    return walk(q, hint);
}

int EntrySearch::walk(const float q[3], int hint) const
{
    const int n = int(m_blocks.size());
    if (n == 0)
        return -1;
    Measured best;
    const int hinted = hint >= 0 && hint < 256 ? m_blockOf[std::size_t(hint)] : -1;
    if (hinted >= 0)
        best.measure(m_blocks[std::size_t(hinted)], q);
    // The first block reaching the colour's first coordinate, then the nearer frontier each time.
    int up = int(std::lower_bound(m_high.begin(), m_high.end(), q[0]) - m_high.begin());
    if (up == n)
        up = n - 1;
    int down = up - 1;
    for (;;) {
        // Every point beyond a frontier is at least its gap away along the first coordinate, and a
        // squared distance is never below its first term's square: a gap whose square exceeds the
        // best ends that side. An equal one is still measured, for a tie's lower index.
        const float gapUp = up < n ? std::max(0.0f, m_low[std::size_t(up)] - q[0])
                                   : std::numeric_limits<float>::infinity();
        const float gapDown = down >= 0 ? std::max(0.0f, q[0] - m_high[std::size_t(down)])
                                        : std::numeric_limits<float>::infinity();
        const float gap = std::min(gapUp, gapDown);
        if (gap == std::numeric_limits<float>::infinity() || gap * gap > best.bound())
            break;
        const int next = gapUp <= gapDown ? up++ : down--;
        if (next != hinted)
            best.measure(m_blocks[std::size_t(next)], q);
    }
    return best.answer();
}

int EntrySearch::exhaustive(const float q[3]) const
{
    if (m_blocks.empty())
        return -1;
    Measured best;
    for (const Block &b : m_blocks)
        best.measure(b, q);
    return best.answer();
}

CiedeSearch::CiedeSearch(const std::vector<Point> &points)
    : m_points(points)
{
    std::stable_sort(m_points.begin(), m_points.end(), [](const Point &x, const Point &y) {
        return x.L < y.L;
    });
    m_place.fill(-1);
    for (std::size_t k = 0; k < m_points.size(); ++k)
        m_place[std::size_t(m_points[k].index & 0xFF)] = std::int16_t(k);
}

namespace {

// The largest S_L for mean lightnesses 0 to 100 (1.747018 at either end), rounded up.
constexpr double MaxSL = 1.7471;

} // namespace

int CiedeSearch::nearest(const double lab[3], int hint) const
{
    if (m_points.empty())
        return -1;
    const ColourVision::Lab q{lab[0], lab[1], lab[2]};
    double best = std::numeric_limits<double>::infinity();
    int bestIndex = INT_MAX;
    auto measure = [&](const Point &p) {
        const double d = ColourVision::ciede2000(q, {p.L, p.a, p.b});
        if (d < best || (d == best && p.index < bestIndex))
            best = d, bestIndex = p.index;
    };
    if (hint >= 0 && hint < 256 && m_place[std::size_t(hint)] >= 0)
        measure(m_points[std::size_t(m_place[std::size_t(hint)])]);
    const auto start = std::lower_bound(m_points.begin(), m_points.end(), q.L, [](const Point &p, double v) {
        return p.L < v;
    });
    // |dL*| / MaxSL is below every CIEDE2000 of the entries beyond, with a margin far wider than the
    // rounding: a lightness gap above MaxSL times the best ends that side, an equal distance is kept.
    auto up = start;
    auto down = start;
    for (;;) {
        const double gapUp = up != m_points.end() ? up->L - q.L : std::numeric_limits<double>::infinity();
        const double gapDown = down != m_points.begin() ? q.L - std::prev(down)->L
                                                        : std::numeric_limits<double>::infinity();
        if (gapUp <= gapDown) {
            if (up == m_points.end() || gapUp > MaxSL * best)
                break;
            measure(*up++);
        } else {
            if (gapDown > MaxSL * best)
                break;
            measure(*--down);
        }
    }
    return bestIndex;
}

int CiedeSearch::exhaustive(const double lab[3]) const
{
    if (m_points.empty())
        return -1;
    const ColourVision::Lab q{lab[0], lab[1], lab[2]};
    double best = std::numeric_limits<double>::infinity();
    int bestIndex = INT_MAX;
    for (const Point &p : m_points) {
        const double d = ColourVision::ciede2000(q, {p.L, p.a, p.b});
        if (d < best || (d == best && p.index < bestIndex))
            best = d, bestIndex = p.index;
    }
    return bestIndex;
}
