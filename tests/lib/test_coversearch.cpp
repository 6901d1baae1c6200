// The covering searches on a part of the space: only the marked points need
// covering, only the marked centres may be used. Every set found is checked
// point by point against the ball.
#include "engine/uniCoverSearch.h"

#include <gtest/gtest.h>

#include <random>

using namespace rav::cover;

namespace {

// Whether every target has a set point within the ball, and every set point is
// an allowed centre.
bool CoversTargets(const tCoverProblem& p, const std::vector<Elem>& set)
{
    for (Elem e : set) {
        if (!p.Centre(p.Dense(e))) {
            return false;
        }
    }
    for (std::uint32_t d = 0; d < p.Points(); ++d) {
        if (!p.Target(d)) {
            continue;
        }
        bool hit = false;
        for (Elem e : set) {
            for (Elem o : p.Offsets) {
                hit = hit || p.Dense(Add(e, o)) == d;
            }
        }
        if (!hit) {
            return false;
        }
    }
    return true;
}

// Z3^3 at radius 1 with a mask built from each point's first digit.
tCoverProblem FirstDigitProblem(bool targets, bool centres)
{
    tCoverProblem p = HammingProblem(3, 0, 1);
    for (std::uint32_t d = 0; d < p.Points(); ++d) {
        const bool firstZero = (Ones(p.FromDense(d)) | Twos(p.FromDense(d))) % 2 == 0;
        if (targets) {
            p.Targets.push_back(firstZero ? 1 : 0);
        }
        if (centres) {
            p.Centres.push_back(firstZero ? 0 : 1);
        }
    }
    return p;
}

// The greedy cover covers; the tabu and the weighted search both come down
// to `least` centres, and no further.
void ExpectEverySearchReaches(const tCoverProblem& p, std::size_t least, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    EXPECT_TRUE(CoversTargets(p, GreedyCover(p, rng)));
    const tCoverOutcome tabu = LowerCover(p, {}, 20, { .MovesPerSize = 20000 }, rng);
    EXPECT_EQ(tabu.Best.size(), least);
    EXPECT_TRUE(CoversTargets(p, tabu.Best));
    const tCoverOutcome weighted = WeightedCover(p, { .Steps = 20000 }, rng);
    EXPECT_EQ(weighted.Best.size(), least);
    EXPECT_TRUE(CoversTargets(p, weighted.Best));
}

} // namespace

TEST(CoverSearch, OnlyTheTargetsNeedCovering)
{
    // The nine points with first digit 0 form Z3^2, which three centres cover;
    // the whole space needs five.
    ExpectEverySearchReaches(FirstDigitProblem(true, false), 3, 1);
}

TEST(CoverSearch, OnlyAllowedCentresAreUsed)
{
    // A point with first digit 0 is reached from an allowed centre only by
    // changing that digit, so each of the nine needs a centre of its own.
    ExpectEverySearchReaches(FirstDigitProblem(false, true), 9, 2);

    // A target no allowed centre reaches: no search claims a cover.
    std::mt19937_64 rng(2);
    tCoverProblem none = HammingProblem(3, 0, 1);
    none.Centres.assign(none.Points(), 0);
    none.Centres[none.Dense(MakeElem(7, 0, 0))] = 1;
    EXPECT_FALSE(Coverable(none));
    EXPECT_TRUE(GreedyCover(none, rng).empty());
    EXPECT_TRUE(LowerCover(none, {}, 20, tCoverLimits{}, rng).Best.empty());
    EXPECT_TRUE(WeightedCover(none, { .Steps = 1000 }, rng).Best.empty());
}
