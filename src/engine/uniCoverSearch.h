// Local search for covering sets in a group Z3^a x Z2^b. A centre covers the
// points it reaches by adding one of the ball's offsets; the searches keep a
// set of centres of a fixed size, take the number of points left uncovered as
// the cost, and every time the set covers, keep it and try one centre fewer.
//
// With unit vectors as columns the group is the space of a wheel itself (a
// ternary coordinate per triple, a binary one per double) and the ball is the
// Hamming ball: a covering set of radius R is a wheel that keeps "n - R of n".
// With the columns of a parity-check matrix the group is a space of syndromes.
//
// By default every point of the group needs covering and every point may be a
// centre. A problem may narrow both: `Targets` marks the points that need
// covering (the cost is then the marked points left uncovered; the others are
// covered or not at no cost), `Centres` marks the points a set may hold. Both
// are indexed by the dense point number (`Dense`); an empty mask means "all".
// When some target has no allowed centre in its ball no covering set exists:
// the searches then return none (see `Coverable`). A start point that is not an
// allowed centre is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace rav::cover {

// A group element: the ternary part as two bit masks (bit i in the first mask:
// coordinate i is 1, in the second: it is 2), the binary part as a third mask.
// At most 16 ternary and 32 binary coordinates.
using Elem = std::uint64_t;

inline Elem MakeElem(std::uint32_t ones, std::uint32_t twos, std::uint32_t bits)
{
    return Elem(ones) | (Elem(twos) << 16) | (Elem(bits) << 32);
}
inline std::uint32_t Ones(Elem e)
{
    return static_cast<std::uint32_t>(e & 0xFFFF);
}
inline std::uint32_t Twos(Elem e)
{
    return static_cast<std::uint32_t>((e >> 16) & 0xFFFF);
}
inline std::uint32_t Bits(Elem e)
{
    return static_cast<std::uint32_t>(e >> 32);
}

// Coordinate-wise sum (mod 3 on the ternary part, mod 2 on the binary part).
inline Elem Add(Elem x, Elem y)
{
    const std::uint32_t x1 = Ones(x), x2 = Twos(x), y1 = Ones(y), y2 = Twos(y);
    const std::uint32_t x0 = ~(x1 | x2), y0 = ~(y1 | y2);
    const std::uint32_t r1 = ((x1 & y0) | (x0 & y1) | (x2 & y2)) & 0xFFFF;
    const std::uint32_t r2 = ((x2 & y0) | (x0 & y2) | (x1 & y1)) & 0xFFFF;
    return MakeElem(r1, r2, Bits(x) ^ Bits(y));
}
inline Elem Neg(Elem x)
{
    return MakeElem(Twos(x), Ones(x), Bits(x));
}
// Multiplies the ternary part by 2 (the binary part is unchanged).
inline Elem Double(Elem x)
{
    return Neg(x);
}

// A draw from [0, 1) with 53 random bits, for the annealing's acceptance test.
inline double Uniform01(std::mt19937_64& rng)
{
    return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

// Seconds on a steady clock.
double Now();

// A time cap that starts when it is made; 0 seconds means none.
class Deadline {
public:
    explicit Deadline(double seconds);
    bool Over() const;
    // The time left, for a search inside this one (0: no cap; else at least
    // 0.01 s).
    double Left() const;

private:
    double limit_;
    double start_;
};

// The covering problem: the group's shape, the ball's offsets (0 included,
// closed under negation) and the single-coordinate steps that a centre may
// take in one move of the tabu search; optionally the points to cover and the
// allowed centres.
struct tCoverProblem {
    int A = 0; // ternary coordinates of the group
    int B = 0; // binary coordinates of the group
    std::vector<Elem> Offsets;
    std::vector<Elem> Steps;
    // Per dense point: nonzero when the point needs covering (empty: every point).
    std::vector<std::uint8_t> Targets;
    // Per dense point: nonzero when the point may be a centre (empty: every point).
    std::vector<std::uint8_t> Centres;

    std::uint64_t Points() const;
    // The dense point number: the ternary digits read in base 3 (coordinate 0
    // lowest), times 2^B, plus the binary mask.
    std::uint32_t Dense(Elem e) const;
    Elem FromDense(std::uint32_t index) const;
    bool Target(std::uint32_t d) const { return Targets.empty() || Targets[d] != 0; }
    bool Centre(std::uint32_t d) const { return Centres.empty() || Centres[d] != 0; }

    // Built by the factories below.
    std::vector<std::uint32_t> TernaryIndex; // ones-mask -> sum of 3^i
};

// The wheel's own space: unit columns, Hamming ball of radius R.
tCoverProblem HammingProblem(int t, int b, int R);

// The syndrome space of the parity-check matrix with the given columns:
// ternary columns have only ternary parts (a coordinates), binary columns only
// binary parts (b coordinates). The ball holds every sum of at most R column
// multiples.
tCoverProblem SyndromeProblem(int a, int b, int R, const std::vector<Elem>& ternaryColumns,
    const std::vector<Elem>& binaryColumns);

// Whether a covering set exists: some target, and every target has an allowed
// centre in its ball.
bool Coverable(const tCoverProblem& p);

// Limits of the tabu search (LowerCover).
struct tCoverLimits {
    // Moves tried at one size before the search gives up on it.
    std::uint64_t MovesPerSize = 200000;
    // Wall-clock cap for the whole call (0: none). Hitting it makes the result
    // depend on the machine's speed.
    double Seconds = 0;
    // Never try sizes below this (a lower bound).
    std::size_t MinSize = 1;
    // Tabu tenure: a vacated point may not be taken again for this many moves.
    int Tenure = 3;
    // A move that makes the cost worse by delta is made with probability
    // exp(-delta / Temperature); 0 makes every chosen move.
    double Temperature = 0.5;
};

struct tCoverOutcome {
    std::vector<Elem> Best; // the smallest covering set found; empty if none
    std::uint64_t Moves = 0;
    bool TimedOut = false;
};

// A covering set built greedily: an uncovered target at random, then the
// centre of its ball that covers the most uncovered targets; redundant centres
// dropped. Empty when the problem is not Coverable.
std::vector<Elem> GreedyCover(const tCoverProblem& p, std::mt19937_64& rng);

// The tabu search. Starts from `start` (which need not cover), first trims it
// to at most `firstSize` points by dropping the least useful ones, then
// searches: every time the set covers, it is kept and its least useful point
// dropped.
tCoverOutcome LowerCover(const tCoverProblem& p, std::vector<Elem> start, std::size_t firstSize,
    const tCoverLimits& limits, std::mt19937_64& rng);

// The table of balls the weighted search holds unless told otherwise: one
// entry per point and offset, 64 million entries (256 MB).
constexpr std::uint64_t kWeightedTableMax = std::uint64_t(1) << 26;

// Whether the weighted search can hold the problem's table of balls in at
// most `maxEntries` entries.
bool WeightedFits(const tCoverProblem& p, std::uint64_t maxEntries = kWeightedTableMax);

// Limits of the weighted search (WeightedCover).
struct tWeightedLimits {
    // Sets above this size are not kept (the search still passes through them).
    std::size_t FirstSize = SIZE_MAX;
    // The search stops when it has a covering set of this size.
    std::size_t MinSize = 1;
    // Steps before it gives up.
    std::uint64_t Steps = 0;
    // Wall-clock cap (0: none).
    double Seconds = 0;
    // It gives up at once when the table of balls exceeds this.
    std::uint64_t MaxEntries = kWeightedTableMax;
};

// The weighted search: it keeps a set of the size it is trying, and in each
// step takes out the set point whose loss weighs least and puts in, for a
// random uncovered target, the allowed centre of its ball whose gain weighs
// most (not the one just taken out, ties to the point that moved longest ago).
// After every step each uncovered target weighs one more, so targets that stay
// uncovered draw the set towards them. Every time the set covers, it is kept
// and its lightest point dropped. Starts from `start`, or else from a greedy
// cover.
tCoverOutcome WeightedCover(const tCoverProblem& p, const tWeightedLimits& limits,
    std::mt19937_64& rng, const std::vector<Elem>* start = nullptr);

} // namespace rav::cover
