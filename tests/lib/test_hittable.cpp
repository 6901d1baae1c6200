// The exact guarantee of a system against a plain count of every result
// against every combination, on random mixed spaces with repeats and bounds.
#include "engine/uniHitTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace rav;

namespace {

// The three outcome codes in a fixed order: RandomSystem draws marks from it, and BruteForce lists
// each pair's outcomes in this same order.
constexpr std::uint8_t kCodes[3] = { CodeHome, CodeDraw, CodeAway };

// Rows are indexed 1 to Pairs by pair, so slot 0 of each combination stays unused. RandomSystem
// keeps Pairs between 1 and MaxPairs.
struct tSystem {
    int Pairs = 0;
    std::vector<tCombination> Rows;
};

// A random system over random marks (1 to 3 per pair) whose own space holds at
// most `most` results; some rows repeat.
tSystem RandomSystem(std::mt19937& rng, std::uint64_t most)
{
    // size is the product of the mark counts chosen so far. A pair takes an extra mark only if the
    // product with it still fits in most. For example, with most 300 and size 81, a second mark
    // (162) and then a third (243) still fit.
    tSystem s;
    s.Pairs = 1 + static_cast<int>(rng() % MaxPairs);
    std::array<std::vector<std::uint8_t>, MaxPairs + 1> marks;
    std::uint64_t size = 1;
    for (int p = 1; p <= s.Pairs; ++p) {
        std::vector<std::uint8_t> m{ kCodes[rng() % 3] };
        for (std::uint8_t c : kCodes) {
            if (c != m[0] && size * (m.size() + 1) <= most && rng() % 2) {
                m.push_back(c);
            }
        }
        size *= m.size();
        marks[static_cast<std::size_t>(p)] = m;
    }
    // Between 1 and min(2 * size, 60) rows. size is at least 1, so the modulus is at least 2 and
    // never zero.
    const std::size_t count = 1 + rng() % std::min<std::uint64_t>(size * 2, 60);
    for (std::size_t r = 0; r < count; ++r) {
        // After the first row, about one row in five copies an earlier row, so the count of
        // repeats is tested too.
        if (!s.Rows.empty() && rng() % 5 == 0) {
            s.Rows.push_back(s.Rows[rng() % s.Rows.size()]);
            continue;
        }
        tCombination c{};
        for (int p = 1; p <= s.Pairs; ++p) {
            const auto& m = marks[static_cast<std::size_t>(p)];
            c[static_cast<std::size_t>(p)] = m[rng() % m.size()];
        }
        s.Rows.push_back(c);
    }
    return s;
}

// Everything the report states, counted the slow way.
tGuaranteeReport BruteForce(const tSystem& s, const tGuaranteeOptions& o)
{
    tGuaranteeReport r;
    r.Pairs = s.Pairs;
    // The outcomes that occur at each pair, in column order.
    std::array<std::vector<std::uint8_t>, MaxPairs + 1> marks;
    // Only the outcomes some row uses at a pair make up that pair's digit in the enumeration
    // below.
    for (int p = 1; p <= s.Pairs; ++p) {
        for (std::uint8_t c : kCodes) {
            for (const auto& row : s.Rows) {
                if (row[static_cast<std::size_t>(p)] == c) {
                    marks[static_cast<std::size_t>(p)].push_back(c);
                    break;
                }
            }
        }
    }
    // Levels are measured for 0 to depth misses, with at most 3.
    const int depth = std::min(3, s.Pairs);
    // Starts at the largest value so that the first admitted result sets each minimum.
    std::vector<std::uint64_t> least(static_cast<std::size_t>(depth + 1),
                                     std::numeric_limits<std::uint64_t>::max());
    std::vector<std::uint64_t> sum(static_cast<std::size_t>(depth + 1), 0);
    std::vector<tCombination> all;
    std::vector<int> bestOf;
    // An odometer over the marks: pair Pairs turns fastest and pair 1 slowest. The order in which
    // results and holes are collected depends on this, and ExpectSame compares Holes in order.
    std::array<std::size_t, MaxPairs + 1> digit{};
    while (true) {
        tCombination x{};
        for (int p = 1; p <= s.Pairs; ++p) {
            x[static_cast<std::size_t>(p)]
                = marks[static_cast<std::size_t>(p)][digit[static_cast<std::size_t>(p)]];
        }
        // Results outside the bounds are skipped entirely: they add nothing to counts, levels or
        // holes.
        if (!o.UseBounds || o.Bounds.Admits(x, s.Pairs)) {
            int best = 0;
            std::vector<std::uint64_t> within(static_cast<std::size_t>(depth + 1), 0);
            for (const auto& c : s.Rows) {
                int hits = 0;
                for (int p = 1; p <= s.Pairs; ++p) {
                    hits += c[static_cast<std::size_t>(p)] == x[static_cast<std::size_t>(p)];
                }
                best = std::max(best, hits);
                // A row with h hits is within m misses for every m from Pairs - h up to depth. For
                // example, with 3 pairs and 2 hits, levels 1, 2 and 3 each gain one. If Pairs - h
                // exceeds depth, no level counts the row.
                for (int m = s.Pairs - hits; m <= depth; ++m) {
                    ++within[static_cast<std::size_t>(m)];
                }
            }
            for (int m = 0; m <= depth; ++m) {
                least[static_cast<std::size_t>(m)]
                    = std::min(least[static_cast<std::size_t>(m)], within[static_cast<std::size_t>(m)]);
                sum[static_cast<std::size_t>(m)] += within[static_cast<std::size_t>(m)];
            }
            ++r.ResultsByHits[static_cast<std::size_t>(best)];
            ++r.Results;
            all.push_back(x);
            bestOf.push_back(best);
        }
        // Advances the odometer with carry. When the carry runs past pair 1, every result has been
        // visited and the loop ends.
        int p = s.Pairs;
        while (p >= 1
               && ++digit[static_cast<std::size_t>(p)] == marks[static_cast<std::size_t>(p)].size()) {
            digit[static_cast<std::size_t>(p)] = 0;
            --p;
        }
        if (p < 1) {
            break;
        }
    }
    // If the bounds admit no result, the report keeps its default guarantee, holes and levels.
    if (r.Results == 0) {
        return r;
    }
    // The guarantee is the smallest best-hit count over all admitted results. Holes are the
    // results that reach only that count.
    r.Guaranteed = *std::min_element(bestOf.begin(), bestOf.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (bestOf[i] == r.Guaranteed) {
            ++r.HoleCount;
            // HoleCount counts every hole, but only the first MaxHoles are stored.
            if (r.Holes.size() < o.MaxHoles) {
                r.Holes.push_back(all[i]);
            }
        }
    }
    if (o.MultiLevel) {
        for (int m = 0; m <= depth; ++m) {
            // Level m reports Pairs - m hits, the least number of rows within m misses, and the
            // average of that number over all admitted results.
            r.Levels.push_back({ s.Pairs - m, least[static_cast<std::size_t>(m)],
                                 static_cast<double>(sum[static_cast<std::size_t>(m)])
                                     / static_cast<double>(r.Results) });
        }
    }
    return r;
}

// Status must be Done before the other fields mean anything. Averages are floating-point
// quotients, so they are compared within a small tolerance.
void ExpectSame(const tGuaranteeReport& got, const tGuaranteeReport& want)
{
    ASSERT_EQ(got.Status, tGuaranteeStatus::Done);
    EXPECT_EQ(got.Results, want.Results);
    EXPECT_EQ(got.ResultsByHits, want.ResultsByHits);
    EXPECT_EQ(got.Guaranteed, want.Guaranteed);
    EXPECT_EQ(got.HoleCount, want.HoleCount);
    EXPECT_EQ(got.Holes, want.Holes);
    ASSERT_EQ(got.Levels.size(), want.Levels.size());
    for (std::size_t k = 0; k < got.Levels.size(); ++k) {
        EXPECT_EQ(got.Levels[k].Hits, want.Levels[k].Hits);
        EXPECT_EQ(got.Levels[k].Least, want.Levels[k].Least) << "level " << k;
        EXPECT_NEAR(got.Levels[k].Average, want.Levels[k].Average, 1e-9) << "level " << k;
    }
}

} // namespace

TEST(HitTable, AgreesWithBruteForceOnRandomSystemsWithAndWithoutBounds)
{
    // A fixed seed makes every trial repeat the same way. The first 100 trials keep each space at
    // 300 results or fewer; the last 20 allow up to 5000.
    std::mt19937 rng(39);
    for (int trial = 0; trial < 120; ++trial) {
        const tSystem s = RandomSystem(rng, trial < 100 ? 300 : 5000);
        tGuaranteeOptions o;
        o.MaxHoles = 1 + rng() % 40;
        o.UseBounds = trial % 2 == 1;
        for (std::size_t k = 0; k < 3; ++k) {
            o.Bounds.Min[k] = static_cast<int>(rng() % 4);
            o.Bounds.Max[k] = o.Bounds.Min[k] + static_cast<int>(rng() % 12);
        }
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << s.Pairs << " pairs, "
                                        << s.Rows.size() << " rows");
        const tGuaranteeReport got = MeasureGuarantee(s.Pairs, s.Rows.data(), s.Rows.size(), o);
        ExpectSame(got, BruteForce(s, o));
        // Combinations counts every row given, repeats included.
        EXPECT_EQ(got.Combinations, s.Rows.size());
        EXPECT_EQ(got.Space.Results(), SpaceOfRows(s.Pairs, s.Rows.data(), s.Rows.size()).Results());
    }
}

TEST(HitTable, IndexAndCombinationAreInverseAndOutsideIsRefused)
{
    std::mt19937 rng(5);
    const tSystem s = RandomSystem(rng, 5000);
    const tMarkSpace space = SpaceOfRows(s.Pairs, s.Rows.data(), s.Rows.size());
    for (std::uint64_t x = 0; x < space.Results(); x += 7) {
        EXPECT_EQ(ResultIndex(space, ResultAt(space, x)), x);
    }
    // Pair 1 is the slowest digit.
    tMarkSpace two;
    two.Pairs = 2;
    // Pair 1 has 2 marks (home, away) and pair 2 has 3. Away is index 1 in pair 1 and draw is
    // index 1 in pair 2, so the index is 1 * 3 + 1 = 4.
    two.Marks[1] = { 2, { CodeHome, CodeAway, 0 } };
    two.Marks[2] = { 3, { CodeHome, CodeDraw, CodeAway } };
    tCombination c{};
    c[1] = CodeAway;
    c[2] = CodeDraw;
    EXPECT_EQ(ResultIndex(two, c), 4u);
    // Pair 1 has no draw mark, so the combination lies outside the space.
    c[1] = CodeDraw;
    EXPECT_EQ(ResultIndex(two, c), std::numeric_limits<std::uint64_t>::max());
}

TEST(HitTable, RepeatsBeyondSixteenBitsAreCountedInFull)
{
    // 70,000 copies of one row over 3 triples, and one other row: every result
    // lies within 3 misses of all of them.
    tSystem s;
    s.Pairs = 3;
    tCombination a{};
    a[1] = a[2] = a[3] = CodeHome;
    s.Rows.assign(70000, a);
    tCombination b{};
    b[1] = CodeDraw;
    b[2] = CodeAway;
    b[3] = CodeDraw;
    s.Rows.push_back(b);
    tGuaranteeOptions o;
    const tGuaranteeReport got = MeasureGuarantee(s.Pairs, s.Rows.data(), s.Rows.size(), o);
    ExpectSame(got, BruteForce(s, o));
    ASSERT_EQ(got.Levels.size(), 4u);
    // Each result has 3 misses at most against any row, so all 70,001 rows count at 3 misses. This
    // total does not fit in 16 bits.
    EXPECT_EQ(got.Levels[3].Least, 70001u);
    EXPECT_EQ(got.Levels[0].Least, 0u);
}

TEST(HitTable, CancelStopsTheWorkAndProgressRuns)
{
    // Three rows over 13 pairs: all home, all draw, all away. Every pair then has all three marks,
    // so the space holds 3^13 = 1,594,323 results.
    std::vector<tCombination> rows(1);
    for (int p = 1; p <= 13; ++p) {
        rows[0][static_cast<std::size_t>(p)] = CodeHome;
    }
    rows.push_back(rows[0]);
    rows.push_back(rows[0]);
    for (int p = 1; p <= 13; ++p) {
        rows[1][static_cast<std::size_t>(p)] = CodeDraw;
        rows[2][static_cast<std::size_t>(p)] = CodeAway;
    }
    std::atomic<bool> cancel{ false };
    double last = -1;
    bool forward = true;
    tWorkControl control;
    control.Cancel = &cancel;
    // Progress passes only if every reported fraction is at least the one before it and no more
    // than 1.
    control.Progress = [&](double f) {
        forward = forward && f >= last && f <= 1.0;
        last = f;
    };
    tGuaranteeReport r = MeasureGuarantee(13, rows.data(), rows.size(), {}, control);
    EXPECT_EQ(r.Status, tGuaranteeStatus::Done);
    EXPECT_TRUE(forward);
    EXPECT_DOUBLE_EQ(last, 1.0);
    EXPECT_EQ(r.Results, 1594323u);
    // A result holds some outcome at least 5 times out of 13.
    EXPECT_EQ(r.Guaranteed, 5);

    // The second run cancels as soon as progress passes 0.3. The report must then say Cancelled
    // and carry no levels.
    control.Progress = [&](double f) {
        if (f > 0.3) {
            cancel = true;
        }
    };
    r = MeasureGuarantee(13, rows.data(), rows.size(), {}, control);
    EXPECT_EQ(r.Status, tGuaranteeStatus::Cancelled);
    EXPECT_TRUE(r.Levels.empty());
}
