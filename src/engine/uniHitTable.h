// What a system of combinations guarantees, counted exactly over every result
// that lies within the system's own marks.
//
// The results are the points of a product space: per pair the outcomes that
// occur there. Each result is numbered by its odometer index (pair 1 slowest).
// The fewest misses of any combination on each result come from one sweep per
// pair over a byte per result (a min-plus transform along that pair); the
// numbers of combinations within 0..3 misses of each result come from the same
// kind of sweep over count arrays. Both run in place, with progress and cancel.
#pragma once

#include "model/uniGlobal.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace rav {

// The product space of a system's own marks: per pair 1..Pairs the outcome codes that occur
// at that pair (count and codes in column order "1", "X", "2", as tSelectionEntry).
struct tMarkSpace {
    int Pairs = 0;
    std::array<tSelectionEntry, MaxPairs + 1> Marks{};
    std::uint64_t Results() const; // product of the counts (0 if Pairs == 0)
};

// The space spanned by rows[0..count-1] (tCombination: byte p = 1..pairs holds the code).
tMarkSpace SpaceOfRows(int pairs, const tCombination* rows, std::size_t count);

// The space of a selection of marks (entries 1..pairs).
tMarkSpace SpaceOfMarks(int pairs, const std::array<tSelectionEntry, MaxPairs + 1>& marks);

// Odometer index of a combination in the space: pair 1 slowest, pair Pairs fastest, the digit
// of a pair being the position of its outcome among that pair's marks. Returns
// std::numeric_limits<std::uint64_t>::max() when the combination lies outside the space.
std::uint64_t ResultIndex(const tMarkSpace& space, const tCombination& row);

// The combination at an odometer index.
tCombination ResultAt(const tMarkSpace& space, std::uint64_t index);

// Progress (0..1) and cancel for long work; both optional. Progress may be called from the
// working thread; Cancel is polled often enough that a cancel is seen within 0.1 s.
struct tWorkControl {
    std::function<void(double)> Progress;
    const std::atomic<bool>* Cancel = nullptr;
};

// For every result x of the space (by odometer index), the fewest misses of any row on x
// (min over rows of the number of pairs where row and x differ), saturated at 255. Rows
// outside the space are ignored. One byte per result; n sequential min-plus passes.
// Returns false (dist unspecified) when cancelled.
bool MissDistances(const tMarkSpace& space, const tCombination* rows, std::size_t count,
                   std::vector<std::uint8_t>& dist, const tWorkControl& control);

// The deepest level of the multi-level table: combinations within 0..3 misses.
constexpr int MaxLevelMisses = 3;

// The six count bounds of a conditioned wheel: Min[o] <= (number of outcome o in a
// result) <= Max[o], o being 0 for "1", 1 for "X", 2 for "2".
struct tCountBounds {
    std::array<int, 3> Min{ 0, 0, 0 };
    std::array<int, 3> Max{ MaxPairs, MaxPairs, MaxPairs };
    // True when the combination's counts over pairs 1..pairs lie within the bounds.
    bool Admits(const tCombination& row, int pairs) const;
};

struct tGuaranteeOptions {
    bool UseBounds = false; // count only the results within Bounds
    tCountBounds Bounds;
    bool MultiLevel = true; // also count the combinations within 0..3 misses
    std::size_t MaxHoles = 1000; // holes listed (the count is always complete)
};

// One row of the multi-level table: over the counted results, the least and the average
// number of combinations with Hits or more hits.
struct tLevelRow {
    int Hits = 0;
    std::uint64_t Least = 0;
    double Average = 0.0;
};

enum class tGuaranteeStatus {
    Done,
    Cancelled,
    OutOfMemory,
};

struct tGuaranteeReport {
    tGuaranteeStatus Status = tGuaranteeStatus::Done;
    int Pairs = 0;
    std::uint64_t Combinations = 0; // rows measured, repeats included
    tMarkSpace Space; // the results are the points of this space ...
    bool UsedBounds = false; // ... within the bounds when this is set
    std::uint64_t Results = 0; // the results counted
    // ResultsByHits[h], h = 0..Pairs: results whose best combination has h hits.
    std::array<std::uint64_t, MaxPairs + 1> ResultsByHits{};
    // The least best(x) over the counted results; -1 when no result is counted.
    int Guaranteed = -1;
    // The results with the guaranteed number of hits: how many, and the first MaxHoles of
    // them in odometer order.
    std::uint64_t HoleCount = 0;
    std::vector<tCombination> Holes;
    // Levels[k]: Hits = Pairs - k, for k = 0..min(MaxLevelMisses, Pairs); empty unless the
    // multi-level table was asked for and results were counted.
    std::vector<tLevelRow> Levels;
};

// Measures the system rows[0..count-1] over the space its rows span.
tGuaranteeReport MeasureGuarantee(int pairs, const tCombination* rows, std::size_t count,
                                  const tGuaranteeOptions& options,
                                  const tWorkControl& control = {});

// Measures the system over a given space (rows outside it are ignored).
tGuaranteeReport MeasureGuaranteeIn(const tMarkSpace& space, const tCombination* rows,
                                    std::size_t count, const tGuaranteeOptions& options,
                                    const tWorkControl& control = {});

} // namespace rav
