// The reduction of a system against a plain count: every combination of the
// system within the level of a row, rows within the marks (or within the
// system), in odometer order, the same rows for the same seed and steps.
#include "engine/uniHitTable.h"
#include "engine/uniReduction.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>

using namespace rav;

namespace {

// The codes in column order, used to pick a code by index or base-3 digit.
constexpr std::uint8_t kCodes[3] = {CodeHome, CodeDraw, CodeAway};

// Counts the pairs from 1 to pairs on which two combinations differ. Slot 0 is never compared,
// because combinations are indexed from pair 1.
int Misses(const tCombination& a, const tCombination& b, int pairs)
{
    int m = 0;
    for (int p = 1; p <= pairs; ++p) {
        m += a[static_cast<std::size_t>(p)] != b[static_cast<std::size_t>(p)] ? 1 : 0;
    }
    return m;
}

// A random system of 10 pairs: 3 to 8 pairs with two or three marks, the rest
// single, and a random share of that space (with repeats).
std::vector<tCombination> RandomSystem(std::mt19937& rng)
{
    // Slot 0 is unused, since marks are indexed by pair from 1 to 10.
    std::array<std::vector<std::uint8_t>, MaxPairs + 1> marks;
    // The number of pairs that get more than one mark is between 3 and 8.
    const int spread = 3 + static_cast<int>(rng() % 6);
    std::uint64_t size = 1;
    for (int p = 1; p <= 10; ++p) {
        std::vector<std::uint8_t> m{kCodes[rng() % 3]};
        if (p <= spread) {
            for (std::uint8_t c : kCodes) {
                // For a spread pair, the first code other than m[0] is always added and the second
                // only on an odd draw, so the pair gets two or three marks.
                if (c != m[0] && (m.size() == 1 || rng() % 2)) {
                    m.push_back(c);
                }
            }
        }
        // The size of the mark space is the product of the mark counts, e.g. at least 2^3 = 8 when
        // spread is 3.
        size *= m.size();
        marks[static_cast<std::size_t>(p)] = m;
    }
    // Between 1 and min(size, 400) rows, each drawn independently, so repeats are possible and the
    // distinct set can be smaller.
    std::vector<tCombination> rows(1 + rng() % (size < 400 ? size : 400));
    for (tCombination& c : rows) {
        // Zeroing the whole row, slot 0 and the pairs above 10 included, makes equal picks compare
        // equal in std::set and in row comparisons.
        c.fill(0);
        for (int p = 1; p <= 10; ++p) {
            const auto& m = marks[static_cast<std::size_t>(p)];
            c[static_cast<std::size_t>(p)] = m[rng() % m.size()];
        }
    }
    return rows;
}

QString ProgramFolder()
{
    // Resolved from this source file's own path: two folders up, then dist/, the folder the
    // shipped wheels are read from in the full-marks case.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../dist/");
}

tReduceOptions Steps(int level, std::uint64_t steps, bool own = false)
{
    tReduceOptions o;
    o.Level = level;
    o.Seconds = 0;
    o.Steps = steps;
    o.OwnCentres = own;
    return o;
}

} // namespace

// The level cycles 1, 2, 3 and the own-centres option alternates, so all six combinations of the
// two come up four times each in the 24 rounds.
TEST(Reduction, RandomSystemsAreCoveredWithinTheirMarksInOdometerOrder)
{
    std::mt19937 rng(20261213);
    for (int round = 0; round < 24; ++round) {
        const std::vector<tCombination> s = RandomSystem(rng);
        const int level = 1 + round % 3;
        const bool own = round % 2 == 1;
        const tReduceResult r = ReduceSystem(10, s.data(), s.size(), Steps(level, 3000, own));
        ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
        const std::set<tCombination> distinct(s.begin(), s.end());
        EXPECT_EQ(r.Distinct, distinct.size());
        ASSERT_FALSE(r.Rows.empty());
        // Rows are never more than the distinct combinations, so duplicate input rows cannot
        // inflate the result.
        EXPECT_LE(r.Rows.size(), distinct.size());
        const tMarkSpace space = SpaceOfRows(10, s.data(), s.size());
        for (std::size_t i = 0; i < r.Rows.size(); ++i) {
            // ResultIndex gives a row's position in the odometer order of the system's mark space;
            // the maximum value means the row lies outside the marks.
            const std::uint64_t index = ResultIndex(space, r.Rows[i]);
            ASSERT_NE(index, std::numeric_limits<std::uint64_t>::max()) << "outside the marks";
            if (i > 0) {
                // Strictly increasing indexes require both sorted order and no duplicate rows.
                EXPECT_LT(ResultIndex(space, r.Rows[i - 1]), index) << "odometer order";
            }
            if (own) {
                EXPECT_TRUE(distinct.count(r.Rows[i])) << "a row outside the system";
            }
        }
        // Coverage check: every distinct combination must be within `level` misses of some result
        // row. The start value 99 is above any possible miss count on 10 pairs.
        for (const tCombination& c : distinct) {
            int best = 99;
            for (const tCombination& row : r.Rows) {
                best = std::min(best, Misses(c, row, 10));
            }
            EXPECT_LE(best, level) << "round " << round;
        }
    }
}

TEST(Reduction, EmptyOneAndOneBallSystems)
{
    // A null pointer with a count of 0 is accepted and gives no rows.
    const tReduceResult empty = ReduceSystem(12, nullptr, 0, Steps(1, 100));
    EXPECT_TRUE(empty.Ok);
    EXPECT_TRUE(empty.Rows.empty());

    tCombination one{};
    for (int p = 1; p <= 12; ++p) {
        one[static_cast<std::size_t>(p)] = kCodes[p % 3];
    }
    // The same combination given twice reduces to that single row at every level from 1 to 3.
    const std::vector<tCombination> twice{one, one};
    for (int level = 1; level <= 3; ++level) {
        const tReduceResult r = ReduceSystem(12, twice.data(), twice.size(), Steps(level, 100));
        ASSERT_TRUE(r.Ok);
        ASSERT_EQ(r.Rows.size(), 1u);
        EXPECT_EQ(r.Rows[0], one);
    }

    // Every combination within two misses of `one` (on four pairs): one row at
    // level 2, with any centres or only the system's.
    std::vector<tCombination> ball;
    // For pairs a ≤ b among the first four, each pair takes every code. When a == b only x is
    // used, so the ball also holds the one-miss rows and `one` itself, several times over.
    for (int a = 1; a <= 4; ++a) {
        for (int b = a; b <= 4; ++b) {
            for (std::uint8_t x : kCodes) {
                for (std::uint8_t y : kCodes) {
                    tCombination c = one;
                    c[static_cast<std::size_t>(a)] = x;
                    c[static_cast<std::size_t>(b)] = a == b ? x : y;
                    ball.push_back(c);
                }
            }
        }
    }
    for (bool own : {false, true}) {
        // At level 2, `one` alone covers the whole ball, whether centres may come from anywhere or
        // only from the system.
        const tReduceResult r = ReduceSystem(12, ball.data(), ball.size(), Steps(2, 100, own));
        ASSERT_TRUE(r.Ok);
        ASSERT_EQ(r.Rows.size(), 1u);
        EXPECT_EQ(r.Rows[0], one);
    }

    // Levels outside 1 to 3 and a code of 7 make the result not Ok.
    EXPECT_FALSE(ReduceSystem(12, ball.data(), ball.size(), Steps(4, 10)).Ok);
    EXPECT_FALSE(ReduceSystem(12, ball.data(), ball.size(), Steps(0, 10)).Ok);
    tCombination bad = one;
    bad[3] = 7;
    EXPECT_FALSE(ReduceSystem(12, &bad, 1, Steps(1, 10)).Ok);
}

TEST(Reduction, SameSeedAndStepsGiveTheSameRowsAndTheSearchLowersTheGreedy)
{
    std::mt19937 rng(7);
    std::vector<tCombination> s;
    // Draws systems until one has at least 300 rows (400 at most), large enough that the search
    // has room to improve on the greedy result.
    while (s.size() < 300) {
        s = RandomSystem(rng);
    }
    tReduceOptions o = Steps(1, 20000);
    o.Seed = 5;
    const tReduceResult a = ReduceSystem(10, s.data(), s.size(), o);
    const tReduceResult b = ReduceSystem(10, s.data(), s.size(), o);
    ASSERT_TRUE(a.Ok);
    EXPECT_EQ(a.Rows, b.Rows);
    // The search must end strictly below the greedy row count, and never below the computed lower
    // bound.
    EXPECT_LT(a.Rows.size(), a.GreedyRows);
    EXPECT_GE(a.Rows.size(), CoverLowerBound(10, s.data(), s.size(), 1));
}

TEST(Reduction, FullMarksNeverTakeMoreThanTheShippedWheelAndStopKeepsAVerifiedCover)
{
    // 7 triples and 3 singles: the shipped wheels have 34 rows at level 2, 12 at 3.
    std::vector<tCombination> full;
    // 2187 = 3^7. x is written in base 3 into pairs 7 down to 1, so pair 7 is the fastest digit: x
    // = 1 sets pair 7 to kCodes[1], the draw.
    for (int x = 0; x < 2187; ++x) {
        tCombination c{};
        int v = x;
        for (int p = 7; p >= 1; --p, v /= 3) {
            c[static_cast<std::size_t>(p)] = kCodes[v % 3];
        }
        c[8] = c[9] = c[10] = CodeHome;
        full.push_back(c);
    }
    tReduceOptions o = Steps(3, 2000);
    o.ProgramFolder = ProgramFolder();
    const tReduceResult three = ReduceSystem(10, full.data(), full.size(), o);
    ASSERT_TRUE(three.Ok);
    // WheelRows reports the 12-row shipped wheel for 7 triples at level 3, which is found through
    // ProgramFolder.
    EXPECT_EQ(three.WheelRows, 12u);
    EXPECT_LE(three.Rows.size(), 12u);

    // A stop before anything smaller is found offers nothing; a stop once a cover
    // is known keeps it, verified.
    std::atomic<bool> stop{true};
    o.Level = 2;
    o.Steps = 0;
    o.Seconds = 60;
    const tReduceResult early = ReduceSystem(10, full.data(), full.size(), o, {}, &stop);
    ASSERT_TRUE(early.Ok);
    EXPECT_TRUE(early.Stopped && early.NothingSmaller);
    EXPECT_TRUE(early.Rows.empty());

    stop = false;
    // Sets the flag as soon as progress reports a best under 2187, that is, the first cover
    // smaller than the whole system.
    const auto stopOnceFound = [&stop](const tReduceProgress& p) {
        if (p.Best < 2187) {
            stop = true;
        }
    };
    const tReduceResult stopped = ReduceSystem(10, full.data(), full.size(), o, stopOnceFound, &stop);
    ASSERT_TRUE(stopped.Ok);
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_FALSE(stopped.NothingSmaller);
    // The run ends well inside its 60-second limit, showing that the stop flag is honoured
    // promptly.
    EXPECT_LT(stopped.Seconds, 1.0);
    EXPECT_FALSE(stopped.Rows.empty());
    EXPECT_LE(stopped.Rows.size(), 34u);
}
