/*
 * Measures how well a set of rows covers every point of a product space of per-pair outcome codes.
 * Points are numbered by odometer index, with strides from LayoutOf. SweepAllPairs runs one
 * in-place pass per pair that has two or more marks, calling MinPlus to get each point's fewest
 * misses or CountStep to count the rows within 0..3 misses, and it polls cancel and reports
 * progress as it goes. tAdmission and ForEachAdmitted limit the summaries to points whose outcome
 * counts fit the bounds. MeasureGuaranteeIn chains these stages: row places, distances, a
 * histogram by misses, holes, then the level table; any stage can end the report as Cancelled or
 * OutOfMemory.
 */
#include "uniHitTable.h"

#include <algorithm>
#include <limits>
#include <new>

namespace rav {

namespace {

// Index returned by ResultIndex for a row that has some code not among that pair's marks;
// Distances and MeasureGuaranteeIn skip such rows.
constexpr std::uint64_t kOutside = std::numeric_limits<std::uint64_t>::max();
// Starting distance of every point before the sweeps. If no row lies in the space, every point
// stays at 255, which MeasureGuaranteeIn turns into 0 hits through max(0, Pairs - m).
constexpr std::uint8_t kUnreached = 255;

// Passes over at most this many results share one walk through memory: the
// pairs whose blocks fit are swept tile by tile while the tile is in cache.
constexpr std::size_t kTileBytes = std::size_t{ 1 } << 18;
// Work between two looks at the cancel flag: well under a millisecond.
constexpr std::size_t kPiece = std::size_t{ 1 } << 18;

// The shape of a space in memory: per pair its number of marks and the
// distance between neighbours along it.
struct tLayout {
    int Pairs = 0;
    // Indexed by pair 1..Pairs, so slot 0 is unused. Example: with counts 3, 2, 3 for pairs 1..3,
    // the strides are 6, 3, 1 and Results is 18.
    std::array<std::size_t, MaxPairs + 1> Radix{};
    std::array<std::size_t, MaxPairs + 1> Stride{};
    std::size_t Results = 0;
};

// Walks from the fastest pair (Pairs) to pair 1, so each stride is the product of the counts of
// the later pairs. This matches the Horner order in ResultIndex. A pair with Count 0 makes Results
// 0.
tLayout LayoutOf(const tMarkSpace& space)
{
    tLayout l;
    l.Pairs = space.Pairs;
    std::size_t stride = 1;
    for (int p = space.Pairs; p >= 1; --p) {
        l.Radix[p] = space.Marks[p].Count;
        l.Stride[p] = stride;
        stride *= l.Radix[p];
    }
    // With no pairs the empty product would be 1; it is reported as 0 results instead.
    l.Results = space.Pairs > 0 ? stride : 0;
    return l;
}

// Runs one sweep per pair with more than one mark: op(base, stride, radix, i0,
// i1) handles the groups base + i + k * stride (k < radix) for i in [i0, i1).
// The sweeps along different pairs commute, so the pairs with short blocks are
// done tile by tile and the others over the whole array, piece by piece.
// Progress runs from `from` to `to`. Returns false when cancelled.
template <typename Op>
bool SweepAllPairs(const tLayout& l, std::size_t bytesPerResult, const tWorkControl& control,
                   double from, double to, Op op)
{
    if (l.Results == 0) {
        return true;
    }
    // The number of points whose data fit in one tile. For example, 1 byte per point gives 262144,
    // and 8 bytes (uint16 at four levels) gives 32768.
    const std::size_t tileLimit = std::max<std::size_t>(1, kTileBytes / bytesPerResult);
    std::vector<int> inTile;
    std::vector<int> wide;
    std::size_t tile = 1;
    // Blocks never shrink as p moves towards pair 1, so the in-tile pairs are always the fastest
    // ones. Each of their blocks divides tile, and tile divides Results, so the tiles cover the
    // array exactly. Radix-1 pairs are skipped because a sweep over a single mark changes nothing.
    for (int p = l.Pairs; p >= 1; --p) {
        if (l.Radix[p] < 2) {
            continue;
        }
        // The span of indices over which this pair's digit and all faster digits vary. Example:
        // stride 3 and radix 2 give a block of 6.
        const std::size_t block = l.Stride[p] * l.Radix[p];
        if (block <= tileLimit) {
            inTile.push_back(p);
            tile = block; // strides grow towards pair 1: the last one is the largest
        } else {
            wide.push_back(p);
        }
    }
    const double passes = static_cast<double>(inTile.size() + wide.size());
    if (passes == 0) {
        return true;
    }
    // Every pass gets an equal share of the range. Example: from 0 to 0.2 with 4 passes gives 0.05
    // per pass.
    const double span = (to - from) / passes;
    double done = 0; // passes finished, in results
    std::size_t sinceLook = 0;
    // position is counted in passes. Cancel is checked before progress is reported, and false is
    // returned only on cancel.
    auto look = [&](double position) {
        if (control.Cancel && control.Cancel->load(std::memory_order_relaxed)) {
            return false;
        }
        if (control.Progress) {
            control.Progress(from + span * position);
        }
        return true;
    };

    if (!inTile.empty()) {
        // All in-tile pairs are swept over one tile before moving to the next, so the tile is
        // reused while it is in cache. The result is unchanged because sweeps along different
        // pairs commute and each in-tile block lies wholly inside one tile.
        for (std::size_t t = 0; t < l.Results; t += tile) {
            for (int p : inTile) {
                const std::size_t stride = l.Stride[p];
                const std::size_t block = stride * l.Radix[p];
                for (std::size_t base = t; base < t + tile; base += block) {
                    op(base, stride, l.Radix[p], std::size_t{ 0 }, stride);
                }
            }
            // Cancel is looked at only after about kPiece point-updates. position counts the
            // in-tile passes done so far: for example, 2 in-tile pairs half-way through the array
            // gives 1.0.
            sinceLook += tile * inTile.size();
            if (sinceLook >= kPiece) {
                sinceLook = 0;
                const double position = static_cast<double>(inTile.size())
                    * static_cast<double>(t + tile) / static_cast<double>(l.Results);
                if (!look(position)) {
                    return false;
                }
            }
        }
        done = static_cast<double>(inTile.size());
    }
    for (int p : wide) {
        const std::size_t stride = l.Stride[p];
        const std::size_t radix = l.Radix[p];
        const std::size_t block = stride * radix;
        // The number of groups handled per call, so that each call touches about kPiece points.
        // Example: radix 3 gives 87381 groups.
        const std::size_t piece = std::max<std::size_t>(1, kPiece / radix);
        for (std::size_t base = 0; base < l.Results; base += block) {
            for (std::size_t i = 0; i < stride; i += piece) {
                const std::size_t end = std::min(stride, i + piece);
                op(base, stride, radix, i, end);
                // The passes already finished plus the approximate share of this pass already
                // swept. Cancel is checked after every piece.
                const double position = done
                    + (static_cast<double>(base) + static_cast<double>(end * radix))
                        / static_cast<double>(l.Results);
                if (!look(position)) {
                    return false;
                }
            }
        }
        done += 1;
    }
    // Reports the end of the range (from + span * passes equals to) and catches a cancel made
    // during the last piece.
    return look(passes);
}

// One min-plus step: a result may take the nearest row of a result that
// differs from it only along this pair, at one more miss.
void MinPlus(std::uint8_t* d, std::size_t base, std::size_t stride, std::size_t radix,
             std::size_t i0, std::size_t i1)
{
    // p0, p1 and p2 point to the same groups at this pair's marks 0, 1 and 2. SweepAllPairs only
    // passes radix 2 or more, and any radix other than 2 takes the three-mark branch.
    std::uint8_t* p0 = d + base;
    std::uint8_t* p1 = p0 + stride;
    if (radix == 2) {
        for (std::size_t i = i0; i < i1; ++i) {
            // Both values are read before either is written, so p0's new value does not feed into
            // p1's. The arithmetic is done in int so that 255 + 1 does not wrap, and the min keeps
            // the stored value at or below 255. Example: a = 0 and b = 255 give p0 = 0 and p1 = 1.
            const int a = p0[i], b = p1[i];
            p0[i] = static_cast<std::uint8_t>(std::min(a, b + 1));
            p1[i] = static_cast<std::uint8_t>(std::min(b, a + 1));
        }
        return;
    }
    std::uint8_t* p2 = p1 + stride;
    for (std::size_t i = i0; i < i1; ++i) {
        const int a = p0[i], b = p1[i], c = p2[i];
        p0[i] = static_cast<std::uint8_t>(std::min(a, std::min(b, c) + 1));
        p1[i] = static_cast<std::uint8_t>(std::min(b, std::min(a, c) + 1));
        p2[i] = static_cast<std::uint8_t>(std::min(c, std::min(a, b) + 1));
    }
}

// One counting step for the rows within m misses (m = levels..1, in place,
// highest first so that each level reads the level below before it changes):
// within[m](x) gains within[m-1] of the results that differ from x only here.
template <typename T>
void CountStep(std::array<T*, MaxLevelMisses + 1>& within, int levels, std::size_t base,
               std::size_t stride, std::size_t radix, std::size_t i0, std::size_t i1)
{
    // within[m] starts as the rows' own counts, so after the passes over the pairs swept so far it
    // holds the rows within m misses on those pairs. Each step adds, from the other marks of this
    // pair, the rows that were within m - 1 misses. Example, radix 2 with one row at mark 0 and
    // levels 1: within[1] goes from [1, 0] to [1, 1].
    for (int m = levels; m >= 1; --m) {
        T* q0 = within[static_cast<std::size_t>(m)] + base;
        const T* r0 = within[static_cast<std::size_t>(m - 1)] + base;
        T* q1 = q0 + stride;
        const T* r1 = r0 + stride;
        if (radix == 2) {
            for (std::size_t i = i0; i < i1; ++i) {
                q0[i] = static_cast<T>(q0[i] + r1[i]);
                q1[i] = static_cast<T>(q1[i] + r0[i]);
            }
            continue;
        }
        T* q2 = q1 + stride;
        const T* r2 = r1 + stride;
        for (std::size_t i = i0; i < i1; ++i) {
            // The lower level's values are read into locals, so each q gets the sum of the other
            // two marks' old counts. T is chosen by the caller so that no sum wraps.
            const T a = r0[i], b = r1[i], c = r2[i];
            q0[i] = static_cast<T>(q0[i] + b + c);
            q1[i] = static_cast<T>(q1[i] + a + c);
            q2[i] = static_cast<T>(q2[i] + a + b);
        }
    }
}

// CodeHome maps to 0 and CodeDraw to 1; every other code, including codes that are not outcomes,
// counts as slot 2.
int OutcomeSlot(std::uint8_t code)
{
    return code == CodeHome ? 0 : (code == CodeDraw ? 1 : 2);
}

// Which results the bounds admit, one block of the fastest pairs at a time:
// the counts of the block's own pairs come from a table, those of the slower
// pairs once per block.
class tAdmission {
public:
    tAdmission(const tMarkSpace& space, const tLayout& layout, const tGuaranteeOptions& options)
        : layout_(layout)
        , use_(options.UseBounds)
        , bounds_(options.Bounds)
    {
        // Without bounds the whole space is one block and Flags returns null. The value is at
        // least 1 so that the block loop in ForEachAdmitted still advances.
        block_ = std::max<std::size_t>(1, layout.Results);
        lowFrom_ = layout.Pairs + 1;
        if (!use_ || layout.Results == 0) {
            return;
        }
        // The fastest pairs whose product stays within a few thousand results.
        std::size_t size = 1;
        int p = layout.Pairs;
        // Takes the fastest pairs while the product of their counts stays at or below 4096.
        // Example: all pairs with 3 marks gives 7 pairs (2187), because an eighth would make 6561.
        while (p >= 1 && size * layout.Radix[p] <= 4096) {
            size *= layout.Radix[p];
            --p;
        }
        lowFrom_ = p + 1;
        // The block is a whole cycle of the fast digits, so within a block only the low digits
        // change and the slow pairs' outcomes are the same throughout.
        block_ = size;
        low_.resize(size);
        for (std::size_t j = 0; j < size; ++j) {
            std::array<std::uint8_t, 3> c{};
            for (int q = lowFrom_; q <= layout.Pairs; ++q) {
                // Pair q's digit within low index j. This works because the low pairs keep the
                // same strides as in the full index.
                const std::size_t digit = j / layout.Stride[q] % layout.Radix[q];
                ++c[static_cast<std::size_t>(OutcomeSlot(space.Marks[q].Codes[digit]))];
            }
            low_[j] = c;
        }
        // Set only when bounds are used. Flags reads it only in that case, and ForEachAdmitted
        // calls Flags only when there are results.
        space_ = &space;
        admitted_.resize(size);
    }

    std::size_t Block() const { return block_; }

    // The admitted flags of the results [b * Block(), (b + 1) * Block()), or null
    // when every result is admitted.
    const std::uint8_t* Flags(std::size_t b)
    {
        if (!use_) {
            return nullptr;
        }
        // The slow pairs' outcome counts, read from the block's first index, apply to the whole
        // block.
        std::array<int, 3> high{};
        const std::size_t first = b * block_;
        for (int q = 1; q < lowFrom_; ++q) {
            const std::size_t digit = first / layout_.Stride[q] % layout_.Radix[q];
            ++high[static_cast<std::size_t>(OutcomeSlot(space_->Marks[q].Codes[digit]))];
        }
        // The bounds are shifted by the slow counts, leaving what the low pairs must supply.
        // Example: Min[0] = 2 with high[0] = 1 means the low pairs need at least one home outcome.
        std::array<int, 3> lo{}, hi{};
        for (std::size_t o = 0; o < 3; ++o) {
            lo[o] = bounds_.Min[o] - high[o];
            hi[o] = bounds_.Max[o] - high[o];
        }
        for (std::size_t j = 0; j < block_; ++j) {
            const auto& c = low_[j];
            admitted_[j] = static_cast<std::uint8_t>(c[0] >= lo[0] && c[0] <= hi[0]
                                                     && c[1] >= lo[1] && c[1] <= hi[1]
                                                     && c[2] >= lo[2] && c[2] <= hi[2]);
        }
        // The buffer is overwritten by the next call, so the pointer is valid only until Flags is
        // called again.
        return admitted_.data();
    }

private:
    // Held by reference: the admission must not outlive the layout it was built from.
    const tLayout& layout_;
    bool use_;
    tCountBounds bounds_;
    const tMarkSpace* space_ = nullptr;
    std::size_t block_ = 1;
    int lowFrom_ = 1;
    std::vector<std::array<std::uint8_t, 3>> low_;
    std::vector<std::uint8_t> admitted_;
};

// Visits every admitted result: visit(index). Polls the cancel flag between
// blocks; returns false when cancelled. Stops early when visit returns false.
template <typename Visit>
bool ForEachAdmitted(tAdmission& admission, std::size_t results, const tWorkControl& control,
                     Visit visit)
{
    const std::size_t block = admission.Block();
    std::size_t sinceLook = 0;
    // When bounds are used, the block divides Results; otherwise the block is Results itself. The
    // std::min below only guards the last block.
    for (std::size_t b = 0; b * block < results; ++b) {
        const std::uint8_t* flags = admission.Flags(b);
        const std::size_t first = b * block;
        const std::size_t end = std::min(results, first + block);
        for (std::size_t x = first; x < end; ++x) {
            // When visit returns false, the walk stops and returns true, since an early stop is
            // not a cancel.
            if ((!flags || flags[x - first]) && !visit(x)) {
                return true;
            }
        }
        sinceLook += end - first;
        if (sinceLook >= kPiece * 4) {
            sinceLook = 0;
            if (control.Cancel && control.Cancel->load(std::memory_order_relaxed)) {
                return false;
            }
        }
    }
    // A cancel set during the last blocks is still reported as false.
    return !(control.Cancel && control.Cancel->load(std::memory_order_relaxed));
}

// The most rows any result can have within `levels` misses.
std::uint64_t LargestWithin(const tLayout& l, int levels, std::uint64_t rowsInSpace,
                            std::uint64_t largestRepeat)
{
    // The points within `levels` misses of a point: the coefficients of
    // prod (1 + (radix - 1) t) up to t^levels.
    std::array<std::uint64_t, MaxLevelMisses + 1> ball{ 1, 0, 0, 0 };
    // Multiplies the polynomial one pair at a time, updating in place from the highest level down
    // as CountStep does. Example: three pairs of radix 3 with levels 1 give ball[1] = 6, so 7
    // points.
    for (int p = 1; p <= l.Pairs; ++p) {
        for (int m = levels; m >= 1; --m) {
            ball[static_cast<std::size_t>(m)] += ball[static_cast<std::size_t>(m - 1)]
                * (l.Radix[p] - 1);
        }
    }
    std::uint64_t points = 0;
    for (int m = 0; m <= levels; ++m) {
        points += ball[static_cast<std::size_t>(m)];
    }
    // Each of those points can hold at most largestRepeat copies of a row, and no count can exceed
    // the number of rows in the space.
    return std::min(rowsInSpace, points * largestRepeat);
}

// T is uint16 or uint32, as picked by the caller from LargestWithin. Memory use is levels + 1
// arrays of Results values.
template <typename T>
bool CountLevels(const tMarkSpace& space, const tLayout& l, const std::vector<std::size_t>& at,
                 int levels, const tGuaranteeOptions& options, const tWorkControl& control,
                 double from, double to, tGuaranteeReport& report)
{
    std::array<std::vector<T>, MaxLevelMisses + 1> store;
    std::array<T*, MaxLevelMisses + 1> within{};
    for (int m = 0; m <= levels; ++m) {
        store[static_cast<std::size_t>(m)].assign(l.Results, T{ 0 });
        within[static_cast<std::size_t>(m)] = store[static_cast<std::size_t>(m)].data();
    }
    // A row within 0 misses is within every m, so its place counts at every level; repeated rows
    // add up.
    for (std::size_t x : at) {
        for (int m = 0; m <= levels; ++m) {
            ++within[static_cast<std::size_t>(m)][x];
        }
    }
    // Each step touches every level array, so one point takes sizeof(T) * (levels + 1) bytes of
    // the tile.
    const bool swept = SweepAllPairs(l, sizeof(T) * static_cast<std::size_t>(levels + 1),
                                     control, from, to,
                                     [&](std::size_t base, std::size_t stride, std::size_t radix,
                                         std::size_t i0, std::size_t i1) {
                                         CountStep<T>(within, levels, base, stride, radix, i0,
                                                      i1);
                                     });
    if (!swept) {
        return false;
    }
    std::array<std::uint64_t, MaxLevelMisses + 1> least;
    least.fill(std::numeric_limits<std::uint64_t>::max());
    std::array<std::uint64_t, MaxLevelMisses + 1> sum{};
    tAdmission admission(space, l, options);
    const bool scanned = ForEachAdmitted(admission, l.Results, control, [&](std::size_t x) {
        for (int m = 0; m <= levels; ++m) {
            const std::uint64_t v = within[static_cast<std::size_t>(m)][x];
            least[static_cast<std::size_t>(m)] = std::min(least[static_cast<std::size_t>(m)], v);
            sum[static_cast<std::size_t>(m)] += v;
        }
        return true;
    });
    if (!scanned) {
        return false;
    }
    for (int m = 0; m <= levels; ++m) {
        tLevelRow row;
        row.Hits = space.Pairs - m;
        row.Least = least[static_cast<std::size_t>(m)];
        // report.Results was counted by the distance histogram over the same admitted points, so
        // the average is taken over those points.
        row.Average = static_cast<double>(sum[static_cast<std::size_t>(m)])
            / static_cast<double>(report.Results);
        report.Levels.push_back(row);
    }
    return true;
}

} // namespace

// Pairs 0 gives 0, which matches LayoutOf.
std::uint64_t tMarkSpace::Results() const
{
    if (Pairs <= 0) {
        return 0;
    }
    std::uint64_t n = 1;
    for (int p = 1; p <= Pairs; ++p) {
        n *= Marks[static_cast<std::size_t>(p)].Count;
    }
    return n;
}

tMarkSpace SpaceOfRows(int pairs, const tCombination* rows, std::size_t count)
{
    tMarkSpace space;
    // Pairs is clamped to 0..MaxPairs, so the pair loops stay inside Marks.
    space.Pairs = std::clamp(pairs, 0, MaxPairs);
    std::array<std::array<bool, 3>, MaxPairs + 1> seen{};
    for (std::size_t r = 0; r < count; ++r) {
        for (int p = 1; p <= space.Pairs; ++p) {
            const std::uint8_t code = rows[r][static_cast<std::size_t>(p)];
            // Codes above 2 are not recorded as marks. A row with such a code lies outside the
            // space, because ResultIndex finds no matching digit.
            if (code <= 2) {
                seen[static_cast<std::size_t>(p)][static_cast<std::size_t>(OutcomeSlot(code))]
                    = true;
            }
        }
    }
    static constexpr std::uint8_t kColumnCodes[3] = { CodeHome, CodeDraw, CodeAway };
    // Marks are listed in column order (home, draw, away) whatever order the rows use, so the
    // digits follow column order.
    for (int p = 1; p <= space.Pairs; ++p) {
        tSelectionEntry& e = space.Marks[static_cast<std::size_t>(p)];
        for (std::size_t o = 0; o < 3; ++o) {
            if (seen[static_cast<std::size_t>(p)][o]) {
                e.Codes[e.Count++] = kColumnCodes[o];
            }
        }
    }
    return space;
}

tMarkSpace SpaceOfMarks(int pairs, const std::array<tSelectionEntry, MaxPairs + 1>& marks)
{
    tMarkSpace space;
    space.Pairs = std::clamp(pairs, 0, MaxPairs);
    for (int p = 1; p <= space.Pairs; ++p) {
        space.Marks[static_cast<std::size_t>(p)] = marks[static_cast<std::size_t>(p)];
    }
    return space;
}

// Horner form with pair 1 slowest. Example: counts 3, 2, 3 with digits 2, 1, 0 give (2 * 2 + 1) *
// 3 + 0 = 15, the same as 2 * 6 + 1 * 3 + 0 using the strides. If a code is listed twice, the
// first match wins.
std::uint64_t ResultIndex(const tMarkSpace& space, const tCombination& row)
{
    if (space.Pairs <= 0) {
        return kOutside;
    }
    std::uint64_t index = 0;
    for (int p = 1; p <= space.Pairs; ++p) {
        const tSelectionEntry& e = space.Marks[static_cast<std::size_t>(p)];
        const std::uint8_t code = row[static_cast<std::size_t>(p)];
        int digit = -1;
        for (int k = 0; k < e.Count; ++k) {
            if (e.Codes[static_cast<std::size_t>(k)] == code) {
                digit = k;
                break;
            }
        }
        if (digit < 0) {
            return kOutside;
        }
        index = index * e.Count + static_cast<std::uint64_t>(digit);
    }
    return index;
}

// The inverse of ResultIndex: it peels the fastest digit first. Example: 15 gives pair 3 digit 0,
// then 5 gives pair 2 digit 1, then 2 gives pair 1 digit 2. Pairs with no marks keep byte 0.
tCombination ResultAt(const tMarkSpace& space, std::uint64_t index)
{
    tCombination row{};
    for (int p = space.Pairs; p >= 1; --p) {
        const tSelectionEntry& e = space.Marks[static_cast<std::size_t>(p)];
        if (e.Count == 0) {
            continue;
        }
        row[static_cast<std::size_t>(p)] = e.Codes[static_cast<std::size_t>(index % e.Count)];
        index /= e.Count;
    }
    return row;
}

// Counts the outcomes over pairs 1..pairs. Any code other than CodeHome or CodeDraw counts towards
// slot 2.
bool tCountBounds::Admits(const tCombination& row, int pairs) const
{
    std::array<int, 3> c{};
    for (int p = 1; p <= pairs; ++p) {
        ++c[static_cast<std::size_t>(OutcomeSlot(row[static_cast<std::size_t>(p)]))];
    }
    for (std::size_t o = 0; o < 3; ++o) {
        if (c[o] < Min[o] || c[o] > Max[o]) {
            return false;
        }
    }
    return true;
}

namespace {

// Points holding a row start at 0 and all others at 255; a repeated row just sets 0 again. One
// byte per point.
bool Distances(const tMarkSpace& space, const tCombination* rows, std::size_t count,
               std::vector<std::uint8_t>& dist, const tWorkControl& control, double from,
               double to)
{
    const tLayout l = LayoutOf(space);
    dist.assign(l.Results, kUnreached);
    for (std::size_t r = 0; r < count; ++r) {
        const std::uint64_t x = ResultIndex(space, rows[r]);
        if (x != kOutside) {
            dist[static_cast<std::size_t>(x)] = 0;
        }
    }
    std::uint8_t* d = dist.data();
    return SweepAllPairs(l, 1, control, from, to,
                         [d](std::size_t base, std::size_t stride, std::size_t radix,
                             std::size_t i0, std::size_t i1) {
                             MinPlus(d, base, stride, radix, i0, i1);
                         });
}

} // namespace

bool MissDistances(const tMarkSpace& space, const tCombination* rows, std::size_t count,
                   std::vector<std::uint8_t>& dist, const tWorkControl& control)
{
    // Uses the whole progress range 0..1.
    return Distances(space, rows, count, dist, control, 0.0, 1.0);
}

tGuaranteeReport MeasureGuarantee(int pairs, const tCombination* rows, std::size_t count,
                                  const tGuaranteeOptions& options, const tWorkControl& control)
{
    // The space is built from the rows themselves, so it is exactly what they span.
    return MeasureGuaranteeIn(SpaceOfRows(pairs, rows, count), rows, count, options, control);
}

tGuaranteeReport MeasureGuaranteeIn(const tMarkSpace& space, const tCombination* rows,
                                    std::size_t count, const tGuaranteeOptions& options,
                                    const tWorkControl& control)
{
    tGuaranteeReport report;
    report.Pairs = space.Pairs;
    report.Space = space;
    report.UsedBounds = options.UseBounds;
    report.Combinations = count;
    const tLayout l = LayoutOf(space);
    // An empty space returns Done with no results counted and Guaranteed left at -1.
    if (l.Results == 0) {
        return report;
    }
    // The rows' own places, kept for the counting after the distances are gone.
    std::vector<std::size_t> at;
    std::uint64_t largestRepeat = 0;
    try {
        at.reserve(count);
        for (std::size_t r = 0; r < count; ++r) {
            const std::uint64_t x = ResultIndex(space, rows[r]);
            if (x != kOutside) {
                at.push_back(static_cast<std::size_t>(x));
            }
        }
        // After sorting, equal places lie in runs, and the longest run is the most copies of one
        // row. Example: 4, 4, 7 gives 2.
        std::sort(at.begin(), at.end());
        for (std::size_t i = 0; i < at.size();) {
            std::size_t j = i;
            while (j < at.size() && at[j] == at[i]) {
                ++j;
            }
            largestRepeat = std::max<std::uint64_t>(largestRepeat, j - i);
            i = j;
        }
    } catch (const std::bad_alloc&) {
        report.Status = tGuaranteeStatus::OutOfMemory;
        return report;
    }
    const bool levels = options.MultiLevel;
    // The share of progress given to the distance stage; with the level table, counting gets the
    // remaining 80%.
    const double split = levels ? 0.2 : 0.95;
    try {
        // dist lives only inside this block, so its memory is freed before CountLevels allocates
        // the level arrays.
        std::vector<std::uint8_t> dist;
        if (!Distances(space, rows, count, dist, control, 0.0, split)) {
            report.Status = tGuaranteeStatus::Cancelled;
            return report;
        }
        // 256 slots cover every byte value, including 255 for unreached points.
        std::array<std::uint64_t, 256> byMisses{};
        tAdmission admission(space, l, options);
        const std::uint8_t* d = dist.data();
        if (!ForEachAdmitted(admission, l.Results, control, [&](std::size_t x) {
                ++byMisses[d[x]];
                return true;
            })) {
            report.Status = tGuaranteeStatus::Cancelled;
            return report;
        }
        // worst ends as the highest miss count that any admitted point has, so its point or points
        // are the least covered.
        int worst = -1;
        for (int m = 0; m < 256; ++m) {
            const std::uint64_t n = byMisses[static_cast<std::size_t>(m)];
            if (n == 0) {
                continue;
            }
            report.Results += n;
            worst = m;
            // The max(0, ...) clamp puts unreached points (255) in slot 0.
            const int hits = std::max(0, space.Pairs - m);
            report.ResultsByHits[static_cast<std::size_t>(hits)] += n;
        }
        if (worst < 0) {
            return report; // the bounds admit no result
        }
        report.Guaranteed = std::max(0, space.Pairs - worst);
        report.HoleCount = byMisses[static_cast<std::size_t>(worst)];
        report.Holes.reserve(
            static_cast<std::size_t>(std::min<std::uint64_t>(options.MaxHoles, report.HoleCount)));
        // The second walk collects holes in odometer order. visit stops the walk right after
        // MaxHoles holes are found, and ForEachAdmitted then returns true.
        if (options.MaxHoles > 0
            && !ForEachAdmitted(admission, l.Results, control, [&](std::size_t x) {
                   if (d[x] == worst) {
                       report.Holes.push_back(ResultAt(space, x));
                   }
                   return report.Holes.size() < options.MaxHoles;
               })) {
            report.Status = tGuaranteeStatus::Cancelled;
            return report;
        }
    } catch (const std::bad_alloc&) {
        report.Status = tGuaranteeStatus::OutOfMemory;
        return report;
    }
    // The end of the distance share is reported before the level counting starts, and also when no
    // level table is asked for.
    if (control.Progress) {
        control.Progress(split);
    }
    if (!levels) {
        return report;
    }
    // Never deeper than the number of pairs. Example: 2 pairs give levels 0..2.
    const int depth = std::min(MaxLevelMisses, space.Pairs);
    try {
        const std::uint64_t largest = LargestWithin(l, depth, at.size(), largestRepeat);
        // uint16 counts halve the memory of the level arrays whenever the bound shows that no
        // count can exceed 65535.
        const bool ok = largest <= std::numeric_limits<std::uint16_t>::max()
            ? CountLevels<std::uint16_t>(space, l, at, depth, options, control, split, 1.0,
                                         report)
            : CountLevels<std::uint32_t>(space, l, at, depth, options, control, split, 1.0,
                                         report);
        if (!ok) {
            // A partial level table is dropped, so Levels is either complete or empty; the
            // guarantee figures above remain valid.
            report.Levels.clear();
            report.Status = tGuaranteeStatus::Cancelled;
        }
    } catch (const std::bad_alloc&) {
        report.Levels.clear();
        report.Status = tGuaranteeStatus::OutOfMemory;
    }
    return report;
}

} // namespace rav
