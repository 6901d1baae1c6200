#include "wgMatrix.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <set>

namespace wg {

namespace {

// The syndrome space and its coverage counts for the matrix search. A
// syndrome q is counted once for every chosen coset s and every error pattern
// (at most R columns, each with a nonzero multiple) whose syndrome is q - s,
// so that changing one column only touches the patterns that use it.
class MatrixState {
public:
    MatrixState(int a, int b, int R, std::vector<Elem> columns, int ternaryCount)
        : R_(R)
        , columns_(std::move(columns))
        , ternary_(ternaryCount)
    {
        std::vector<Elem> none;
        shape_ = SyndromeProblem(a, b, 0, none, none);
        cov_.assign(shape_.Points(), 0);
        aim_.assign(shape_.Points(), 0);
        leave_.assign(shape_.Points(), 0);
        uncovered_ = cov_.size();
    }

    const CoverProblem& Shape() const { return shape_; }
    std::size_t Uncovered() const { return uncovered_; }
    const std::vector<Elem>& Syndromes() const { return s_; }
    const std::vector<Elem>& Columns() const { return columns_; }
    bool Ternary(int j) const { return j < ternary_; }

    void Add(Elem s)
    {
        s_.push_back(s);
        Ball(s, +1);
    }

    // Moves coset i to e.
    void MoveSyndrome(std::size_t i, Elem e)
    {
        Ball(s_[i], -1);
        s_[i] = e;
        Ball(e, +1);
    }

    void SetColumn(int j, Elem c)
    {
        Through(j, -1);
        columns_[j] = c;
        all_.clear();
        Through(j, +1);
    }

    // A syndrome that no coset reaches, from a random start.
    Elem RandomUncovered(std::mt19937_64& rng) const
    {
        const std::uint32_t n = static_cast<std::uint32_t>(cov_.size());
        std::uint32_t i = static_cast<std::uint32_t>(rng() % n);
        for (std::uint32_t k = 0; k < n; ++k, i = (i + 1 == n ? 0 : i + 1)) {
            if (cov_[i] == 0) {
                return shape_.FromDense(i);
            }
        }
        return 0;
    }

    // Weighing coset moves to one place: Aim(to) notes the syndromes that a
    // coset at `to` would reach, UncoveredAfter(i) tells how many syndromes
    // would be left unreached if coset i moved there, without moving it, and
    // Unaim() forgets the place.
    void Aim(Elem to)
    {
        Patterns();
        aimed_.clear();
        for (Elem p : all_) {
            const std::uint32_t q = shape_.Dense(wg::Add(to, p));
            if (aim_[q]++ == 0) {
                aimed_.push_back(q);
            }
        }
        aimedNew_ = 0;
        for (std::uint32_t q : aimed_) {
            aimedNew_ += cov_[q] == 0;
        }
    }
    std::size_t UncoveredAfter(std::size_t i)
    {
        left_.clear();
        for (Elem p : all_) {
            const std::uint32_t q = shape_.Dense(wg::Add(s_[i], p));
            if (leave_[q]++ == 0) {
                left_.push_back(q);
            }
        }
        std::size_t after = uncovered_ - aimedNew_;
        for (std::uint32_t q : left_) {
            after += cov_[q] - leave_[q] + aim_[q] == 0;
            leave_[q] = 0;
        }
        return after;
    }
    void Unaim()
    {
        for (std::uint32_t q : aimed_) {
            aim_[q] = 0;
        }
        aimed_.clear();
    }

    // The syndrome of a random error pattern.
    Elem RandomPattern(std::mt19937_64& rng)
    {
        Patterns();
        return all_[rng() % all_.size()];
    }

private:
    // Sums of at most `left` column multiples over columns from `from` on,
    // skipping column `skip`.
    void Sums(int from, int left, int skip, Elem sum, std::vector<Elem>& out) const
    {
        out.push_back(sum);
        if (left == 0) {
            return;
        }
        for (int j = from; j < static_cast<int>(columns_.size()); ++j) {
            if (j == skip) {
                continue;
            }
            const Elem c = columns_[j];
            Sums(j + 1, left - 1, skip, wg::Add(sum, c), out);
            if (Ternary(j)) {
                Sums(j + 1, left - 1, skip, wg::Add(sum, Double(c)), out);
            }
        }
    }
    void Patterns()
    {
        if (all_.empty()) {
            Sums(0, R_, -1, 0, all_);
        }
    }
    void Count(Elem q, int sign)
    {
        std::uint16_t& c = cov_[shape_.Dense(q)];
        if (sign > 0) {
            uncovered_ -= c == 0;
            ++c;
        } else {
            --c;
            uncovered_ += c == 0;
        }
    }
    void Ball(Elem s, int sign)
    {
        Patterns();
        for (Elem p : all_) {
            Count(wg::Add(s, p), sign);
        }
    }
    // Every pattern that uses column j, for every coset.
    void Through(int j, int sign)
    {
        if (R_ == 0) {
            return;
        }
        rest_.clear();
        Sums(0, R_ - 1, j, 0, rest_);
        const Elem c = columns_[j];
        for (Elem s : s_) {
            for (Elem r : rest_) {
                const Elem base = wg::Add(s, r);
                Count(wg::Add(base, c), sign);
                if (Ternary(j)) {
                    Count(wg::Add(base, Double(c)), sign);
                }
            }
        }
    }

    int R_;
    std::vector<Elem> columns_;
    int ternary_;
    CoverProblem shape_;
    std::vector<std::uint16_t> cov_, aim_, leave_;
    std::vector<std::uint32_t> aimed_, left_;
    std::size_t aimedNew_ = 0;
    std::size_t uncovered_ = 0;
    std::vector<Elem> s_, all_, rest_;
};

Elem RandomTernaryColumn(int a, std::mt19937_64& rng)
{
    while (true) {
        std::uint32_t ones = 0, twos = 0;
        for (int j = 0; j < a; ++j) {
            const int v = static_cast<int>(rng() % 3);
            ones |= (v == 1 ? 1u : 0u) << j;
            twos |= (v == 2 ? 1u : 0u) << j;
        }
        if (ones | twos) {
            return MakeElem(ones, twos, 0);
        }
    }
}

Elem RandomBinaryColumn(int b, std::mt19937_64& rng)
{
    while (true) {
        const std::uint32_t bits = static_cast<std::uint32_t>(rng() & ((1u << b) - 1));
        if (bits) {
            return MakeElem(0, 0, bits);
        }
    }
}

// The column with one of its a digits changed to another value (never the
// zero column).
Elem OtherTernaryDigit(Elem c, int a, std::mt19937_64& rng)
{
    while (true) {
        const std::uint32_t bit = 1u << (rng() % a);
        std::uint32_t ones = Ones(c) & ~bit, twos = Twos(c) & ~bit;
        const int was = (Ones(c) & bit) ? 1 : (Twos(c) & bit) ? 2 : 0;
        const int now = (was + 1 + static_cast<int>(rng() % 2)) % 3;
        ones |= now == 1 ? bit : 0;
        twos |= now == 2 ? bit : 0;
        if (ones | twos) {
            return MakeElem(ones, twos, 0);
        }
    }
}

// The binary column with one of its b bits flipped (never the zero column;
// with one binary digit there is no other column).
Elem OtherBinaryDigit(Elem c, int b, std::mt19937_64& rng)
{
    if (b < 2) {
        return c;
    }
    while (true) {
        const std::uint32_t bits = Bits(c) ^ (1u << (rng() % b));
        if (bits) {
            return MakeElem(0, 0, bits);
        }
    }
}

// A matrix with random columns (the t ternary ones, the first a of them unit
// vectors, then the d binary ones, the first b unit vectors) and `cosets`
// random cosets.
MatrixState RandomStart(int t, int d, int a, int b, int R, std::size_t cosets, std::mt19937_64& rng)
{
    std::vector<Elem> columns;
    for (int i = 0; i < t; ++i) {
        columns.push_back(i < a ? MakeElem(1u << i, 0, 0) : RandomTernaryColumn(a, rng));
    }
    for (int i = 0; i < d; ++i) {
        columns.push_back(i < b ? MakeElem(0, 0, 1u << i) : RandomBinaryColumn(b, rng));
    }
    MatrixState st(a, b, R, columns, t);
    const CoverProblem& shape = st.Shape();
    for (std::size_t i = 0; i < cosets; ++i) {
        st.Add(shape.FromDense(static_cast<std::uint32_t>(rng() % shape.Points())));
    }
    return st;
}

// The columns that may change: all but the unit ones.
std::vector<int> FreeColumns(int t, int d, int a, int b)
{
    std::vector<int> free;
    for (int j = a; j < t; ++j) {
        free.push_back(j);
    }
    for (int j = t + b; j < t + d; ++j) {
        free.push_back(j);
    }
    return free;
}

// What a search reports: the fewest syndromes it left, and the matrix and
// cosets when it reached every syndrome.
MatrixCover Found(const MatrixState& st, int t, std::size_t best)
{
    MatrixCover out;
    out.Left = best;
    if (st.Uncovered() == 0) {
        out.TernaryColumns.assign(st.Columns().begin(), st.Columns().begin() + t);
        out.BinaryColumns.assign(st.Columns().begin() + t, st.Columns().end());
        out.Syndromes = st.Syndromes();
    }
    return out;
}

// The level-1 tabu search's state over dense syndrome indices (the ternary
// part's index times 2^b plus the binary part), with an addition table for
// the ternary part: a step weighs hundreds of moves, each of which touches
// every pattern of a coset or every coset of a column, so the arithmetic must
// be a table lookup. Counts as in MatrixState: a syndrome is counted once for
// every coset and every pattern (no error, one column once or twice) that
// reaches it.
class DenseTabu {
public:
    DenseTabu(const MatrixState& start, int t, int a, int b)
        : shape_(start.Shape())
        , t_(t)
        , b_(b)
        , mask_((1 << b) - 1)
    {
        n3_ = 1;
        for (int i = 0; i < a; ++i) {
            n3_ *= 3;
        }
        points_ = n3_ << b;
        // The ternary parts' sum and negative digit by digit: the lowest digit
        // here, the others from the row of the index divided by 3, which is
        // already filled.
        add_.resize(std::size_t(n3_) * n3_);
        neg_.resize(n3_);
        for (int x = 0; x < n3_; ++x) {
            neg_[x] = static_cast<std::uint16_t>(x == 0 ? 0 : 3 * neg_[x / 3] + (3 - x % 3) % 3);
            for (int y = 0; y < n3_; ++y) {
                add_[std::size_t(x) * n3_ + y] = static_cast<std::uint16_t>(x == 0
                        ? y
                        : 3 * add_[std::size_t(x / 3) * n3_ + y / 3] + (x % 3 + y % 3) % 3);
            }
        }
        for (Elem c : start.Columns()) {
            columns_.push_back(static_cast<int>(shape_.Dense(c)));
        }
        count_.assign(points_, 0);
        taken_.assign(points_, 0);
        unreached_ = points_;
        for (Elem e : start.Syndromes()) {
            const int s = static_cast<int>(shape_.Dense(e));
            cosets_.push_back(s);
            ++taken_[s];
            Reach(s, +1);
        }
    }

    int Points() const { return points_; }
    int Unreached() const { return unreached_; }
    bool Unreached(int x) const { return count_[x] == 0; }
    bool Taken(int x) const { return taken_[x] != 0; }
    const std::vector<int>& Cosets() const { return cosets_; }
    int Column(int j) const { return columns_[j]; }
    bool Ternary(int j) const { return j < t_; }

    int Add(int x, int y) const
    {
        return (add_[std::size_t(x >> b_) * n3_ + (y >> b_)] << b_) | ((x ^ y) & mask_);
    }
    // The negative, which for a ternary part is also its double.
    int Neg(int x) const { return (neg_[x >> b_] << b_) | (x & mask_); }
    bool BinaryPartZero(int x) const { return (x & mask_) == 0; }
    bool TernaryPartZero(int x) const { return (x >> b_) == 0; }

    // Every place a pattern takes a coset: no error, then each column once
    // and (ternary ones) twice.
    void Patterns(std::vector<int>& out) const
    {
        out.assign(1, 0);
        for (std::size_t j = 0; j < columns_.size(); ++j) {
            out.push_back(columns_[j]);
            if (Ternary(static_cast<int>(j))) {
                out.push_back(Neg(columns_[j]));
            }
        }
    }

    void Reach(int s, int sign)
    {
        Count(s, sign);
        for (std::size_t j = 0; j < columns_.size(); ++j) {
            Count(Add(s, columns_[j]), sign);
            if (Ternary(static_cast<int>(j))) {
                Count(Add(s, Neg(columns_[j])), sign);
            }
        }
    }

    // Adds or removes what column j contributes to every coset.
    void Through(int j, int sign)
    {
        const int c = columns_[j];
        for (int s : cosets_) {
            Count(Add(s, c), sign);
            if (Ternary(j)) {
                Count(Add(s, Neg(c)), sign);
            }
        }
    }

    // Coset i leaves its place (Reach(x, +1) and Place(i, x) put it back).
    void Lift(std::size_t i)
    {
        Reach(cosets_[i], -1);
        --taken_[cosets_[i]];
    }
    void Place(std::size_t i, int x)
    {
        cosets_[i] = x;
        ++taken_[x];
        Reach(x, +1);
    }
    void SetColumnValue(int j, int c) { columns_[j] = c; }

    Elem ToElem(int x) const { return shape_.FromDense(static_cast<std::uint32_t>(x)); }

private:
    void Count(int x, int sign)
    {
        if (sign > 0) {
            unreached_ -= count_[x]++ == 0;
        } else {
            unreached_ += --count_[x] == 0;
        }
    }

    const CoverProblem& shape_;
    int t_, b_, mask_, n3_ = 1, points_ = 1;
    std::vector<std::uint16_t> add_, neg_;
    std::vector<int> columns_, cosets_;
    std::vector<std::uint32_t> count_;
    std::vector<std::uint16_t> taken_;
    int unreached_ = 0;
};

} // namespace

void RandomColumns(int a, int b, int t, int d, std::mt19937_64& rng, std::vector<Elem>& tc,
    std::vector<Elem>& bc)
{
    tc.clear();
    bc.clear();
    std::set<Elem> usedT, usedB;
    for (int i = 0; i < a; ++i) {
        const Elem e = MakeElem(1u << i, 0, 0);
        tc.push_back(e);
        usedT.insert(e);
        usedT.insert(Double(e));
    }
    const std::uint64_t projective = (SpaceSize(a, 0) - 1) / 2;
    for (int i = a; i < t; ++i) {
        Elem e = RandomTernaryColumn(a, rng);
        while (usedT.count(e) && usedT.size() / 2 < projective) {
            e = RandomTernaryColumn(a, rng);
        }
        tc.push_back(e);
        usedT.insert(e);
        usedT.insert(Double(e));
    }
    for (int i = 0; i < b; ++i) {
        const Elem e = MakeElem(0, 0, 1u << i);
        bc.push_back(e);
        usedB.insert(e);
    }
    const std::uint64_t nonzero = (std::uint64_t(1) << b) - 1;
    for (int i = b; i < d; ++i) {
        Elem e = RandomBinaryColumn(b, rng);
        while (usedB.count(e) && usedB.size() < nonzero) {
            e = RandomBinaryColumn(b, rng);
        }
        bc.push_back(e);
        usedB.insert(e);
    }
}

MatrixCover SearchMatrix(const CosetGoal& goal, const AnnealLimits& limits, std::mt19937_64& rng)
{
    const int t = goal.T, d = goal.D, a = goal.A, b = goal.B, R = goal.R;
    const std::size_t cosets = goal.Cosets;
    const std::uint64_t moves = limits.Moves;
    const double seconds = limits.Seconds, heat = limits.Heat;
    if (cosets == 0) {
        return {};
    }
    Deadline clock(seconds);
    MatrixState st = RandomStart(t, d, a, b, R, cosets, rng);
    const std::vector<int> free = FreeColumns(t, d, a, b);
    // The temperature falls from 1.5 to 0.05 times `heat`: a column move
    // at level 3 shifts hundreds of syndromes, and needs a hotter start.
    const double t0 = 1.5 * heat, t1 = 0.05 * heat;
    std::size_t best = st.Uncovered();
    for (std::uint64_t m = 0; m < moves && st.Uncovered() > 0; ++m) {
        if ((m & 255) == 0 && clock.Over()) {
            break;
        }
        const double temp = t0 * std::pow(t1 / t0, static_cast<double>(m) / moves);
        const std::size_t before = st.Uncovered();
        // One coset alone can be anywhere: only its columns matter. At level 1
        // the cosets carry the search; at levels 2 and 3 a handful of cosets
        // meets many columns, whose sums decide nearly everything, so two
        // moves in three change a column there.
        const bool columnMove = !free.empty()
            && (cosets == 1 || (R == 1 ? rng() % 4 == 0 : rng() % 3 != 0));
        if (columnMove) {
            const int j = free[rng() % free.size()];
            const Elem old = st.Columns()[j];
            // At levels 2 and 3 half of the column moves change one digit
            // only: a small step, where a new column would upset every sum
            // that holds it.
            const bool oneDigit = R > 1 && rng() % 2 == 0;
            const Elem next = st.Ternary(j)
                ? (oneDigit ? OtherTernaryDigit(old, a, rng) : RandomTernaryColumn(a, rng))
                : (oneDigit ? OtherBinaryDigit(old, b, rng) : RandomBinaryColumn(b, rng));
            st.SetColumn(j, next);
            const double delta = static_cast<double>(st.Uncovered()) - static_cast<double>(before);
            if (delta > 0 && Uniform01(rng) >= std::exp(-delta / temp)) {
                st.SetColumn(j, old);
            }
        } else {
            // Move into the reach of an uncovered syndrome the coset whose
            // move leaves the fewest syndromes unreached (small sets: every
            // coset is weighed; large ones: a sample).
            const Elem u = st.RandomUncovered(rng);
            const Elem to = Add(u, Neg(st.RandomPattern(rng)));
            const std::size_t n = st.Syndromes().size();
            const std::size_t weigh = std::min<std::size_t>(n, 24);
            std::size_t pick = 0, bestAfter = SIZE_MAX, ties = 0;
            st.Aim(to);
            for (std::size_t k = 0; k < weigh; ++k) {
                const std::size_t i = weigh == n ? k : rng() % n;
                const std::size_t after = st.UncoveredAfter(i);
                if (after < bestAfter) {
                    bestAfter = after;
                    pick = i;
                    ties = 1;
                } else if (after == bestAfter && rng() % ++ties == 0) {
                    pick = i;
                }
            }
            st.Unaim();
            const double delta = static_cast<double>(bestAfter) - static_cast<double>(before);
            if (delta <= 0 || Uniform01(rng) < std::exp(-delta / temp)) {
                st.MoveSyndrome(pick, to);
            }
        }
        best = std::min(best, st.Uncovered());
    }
    return Found(st, t, best);
}

MatrixCover TabuMatrix(const CosetGoal& goal, const TabuLimits& limits, std::mt19937_64& rng)
{
    const int t = goal.T, d = goal.D, a = goal.A, b = goal.B, tenure = limits.Tenure;
    const std::size_t cosets = goal.Cosets;
    const std::uint64_t steps = limits.Steps;
    const double seconds = limits.Seconds;
    if (cosets == 0) {
        return {};
    }
    Deadline clock(seconds);
    const MatrixState start = RandomStart(t, d, a, b, 1, cosets, rng);
    DenseTabu st(start, t, a, b);
    const std::vector<int> free = FreeColumns(t, d, a, b);
    // A coset or column that moved stays put for `tenure` to twice `tenure`
    // steps (drawn anew each time, so that no cycle of moves repeats itself
    // exactly), unless moving it again leaves fewer syndromes unreached than
    // the search has seen so far.
    std::vector<std::uint64_t> cosetFree(cosets, 0), columnFree(t + d, 0);
    int best = st.Unreached();
    std::vector<int> patterns;
    for (std::uint64_t step = 1; step <= steps && st.Unreached() > 0; ++step) {
        if ((step & 63) == 0 && clock.Over()) {
            break;
        }
        int u = 0;
        do {
            u = static_cast<int>(rng() % static_cast<std::uint64_t>(st.Points()));
        } while (!st.Unreached(u));
        int bestAfter = std::numeric_limits<int>::max();
        std::uint64_t ties = 0;
        int kind = -1, which = 0, to = 0;
        const auto weigh = [&](bool held, int k, int i, int v) {
            const int after = st.Unreached();
            if (held && after >= best) {
                return;
            }
            if (after < bestAfter) {
                ties = 1;
            } else if (after > bestAfter || rng() % ++ties != 0) {
                return;
            }
            bestAfter = after;
            kind = k;
            which = i;
            to = v;
        };
        // Every coset to every free place from which it reaches u.
        st.Patterns(patterns);
        for (std::size_t i = 0; i < cosets; ++i) {
            const int from = st.Cosets()[i];
            const bool held = cosetFree[i] > step;
            st.Lift(i);
            for (int p : patterns) {
                const int place = st.Add(u, st.Neg(p));
                if (st.Taken(place)) {
                    continue;
                }
                st.Reach(place, +1);
                weigh(held, 0, static_cast<int>(i), place);
                st.Reach(place, -1);
            }
            st.Place(i, from);
        }
        // Every free column to the difference between u and a coset (or its
        // double), so that this coset reaches u through it.
        for (int j : free) {
            const int old = st.Column(j);
            const bool held = columnFree[j] > step;
            st.Through(j, -1);
            for (std::size_t i = 0; i < cosets; ++i) {
                const int c = st.Add(u, st.Neg(st.Cosets()[i]));
                const bool fits = st.Ternary(j) ? st.BinaryPartZero(c) && !st.TernaryPartZero(c)
                                                : st.TernaryPartZero(c) && c != 0;
                if (!fits) {
                    continue;
                }
                for (int v : { c, st.Ternary(j) ? st.Neg(c) : -1 }) {
                    if (v < 0 || v == old) {
                        continue;
                    }
                    st.SetColumnValue(j, v);
                    st.Through(j, +1);
                    weigh(held, 1, j, v);
                    st.Through(j, -1);
                }
            }
            st.SetColumnValue(j, old);
            st.Through(j, +1);
        }
        if (kind < 0) {
            continue; // everything that reaches u is held
        }
        const std::uint64_t hold = step + static_cast<std::uint64_t>(tenure)
            + rng() % static_cast<std::uint64_t>(tenure + 1);
        if (kind == 0) {
            st.Lift(static_cast<std::size_t>(which));
            st.Place(static_cast<std::size_t>(which), to);
            cosetFree[static_cast<std::size_t>(which)] = hold;
        } else {
            st.Through(which, -1);
            st.SetColumnValue(which, to);
            st.Through(which, +1);
            columnFree[static_cast<std::size_t>(which)] = hold;
        }
        best = std::min(best, st.Unreached());
    }
    MatrixCover out;
    out.Left = static_cast<std::size_t>(best);
    if (st.Unreached() == 0) {
        for (int j = 0; j < t + d; ++j) {
            (j < t ? out.TernaryColumns : out.BinaryColumns).push_back(st.ToElem(st.Column(j)));
        }
        for (int s : st.Cosets()) {
            out.Syndromes.push_back(st.ToElem(s));
        }
    }
    return out;
}

std::vector<int> KernelWeights(int a, int b, const std::vector<Elem>& ternaryColumns,
    const std::vector<Elem>& binaryColumns)
{
    const int freeT = static_cast<int>(ternaryColumns.size()) - a;
    const int freeB = static_cast<int>(binaryColumns.size()) - b;
    if (freeT > 7 || freeB > 10) {
        return {};
    }
    // A word of the code is (-A y, y) on the ternary part and (B z, z) on the
    // binary part: its weight is that of y and of the sum of y's columns.
    std::vector<int> weights(ternaryColumns.size() + 1 + binaryColumns.size() + 1, 0);
    const std::uint64_t ny = SpaceSize(freeT, 0);
    for (std::uint64_t y = 0; y < ny; ++y) {
        Elem sum = 0;
        int w = 0;
        std::uint64_t rest = y;
        for (int j = 0; j < freeT; ++j, rest /= 3) {
            const int v = static_cast<int>(rest % 3);
            if (v != 0) {
                ++w;
                const Elem c = ternaryColumns[static_cast<std::size_t>(a + j)];
                sum = Add(sum, v == 1 ? c : Double(c));
            }
        }
        w += std::popcount(Ones(sum) | Twos(sum));
        ++weights[static_cast<std::size_t>(w)];
    }
    const std::size_t base = ternaryColumns.size() + 1;
    for (std::uint32_t z = 0; z < (1u << freeB); ++z) {
        Elem sum = 0;
        for (int j = 0; j < freeB; ++j) {
            if ((z >> j) & 1u) {
                sum = Add(sum, binaryColumns[static_cast<std::size_t>(b + j)]);
            }
        }
        ++weights[base + static_cast<std::size_t>(std::popcount(z) + std::popcount(Bits(sum)))];
    }
    return weights;
}

namespace {

// Keeps `syndromes` (a covering union over `matrix`'s cosets) in `best` when
// `best` has none yet or more; an empty union is never kept.
void KeepSmaller(MatrixCover& best, const std::vector<Elem>& syndromes, const MatrixCover& matrix)
{
    if (syndromes.empty() || (!best.Syndromes.empty() && syndromes.size() >= best.Syndromes.size())) {
        return;
    }
    best.TernaryColumns = matrix.TernaryColumns;
    best.BinaryColumns = matrix.BinaryColumns;
    best.Syndromes = syndromes;
}

} // namespace

MatrixCover WeightedMatrices(const CosetGoal& goal, const KindLimits& limits, std::mt19937_64& rng)
{
    const int t = goal.T, d = goal.D, a = goal.A, b = goal.B, R = goal.R;
    const std::size_t cosets = goal.Cosets, kinds = limits.Kinds, keep = limits.Keep;
    const std::uint64_t steps = limits.Steps;
    const double seconds = limits.Seconds;
    MatrixCover best;
    // First every kind that turns up gets one short search, for at most half
    // the time; the draws stop at 5,000 for every kind wanted, so a kind
    // rarer than that is left out.
    Deadline all(seconds);
    Deadline screen(seconds / 2);
    std::set<std::vector<int>> seen;
    std::vector<std::pair<std::size_t, MatrixCover>> tried; // by the size its search reached
    std::size_t newKinds = 0;
    const std::uint64_t draws = static_cast<std::uint64_t>(kinds) * 5000;
    for (std::uint64_t draw = 0; draw < draws && newKinds < kinds && !screen.Over(); ++draw) {
        MatrixCover m;
        RandomColumns(a, b, t, d, rng, m.TernaryColumns, m.BinaryColumns);
        std::vector<int> kind = KernelWeights(a, b, m.TernaryColumns, m.BinaryColumns);
        if (!kind.empty() && !seen.insert(std::move(kind)).second) {
            continue;
        }
        ++newKinds;
        const CoverProblem p = SyndromeProblem(a, b, R, m.TernaryColumns, m.BinaryColumns);
        if (!WeightedFits(p)) {
            return best;
        }
        const SearchOutcome o = WeightedCover(
            p, { .MinSize = cosets, .Steps = steps, .Seconds = screen.Left() }, rng);
        if (o.Best.empty()) {
            continue;
        }
        KeepSmaller(best, o.Best, m);
        if (best.Syndromes.size() <= cosets) {
            return best;
        }
        tried.emplace_back(o.Best.size(), std::move(m));
    }
    // Then the kinds that came lowest get long searches from new starts, in
    // turn, for the rest of the time (or `rounds` rounds without a cap): a
    // short search tells the kinds apart, but only a long one gets near the
    // least union of a good kind.
    std::stable_sort(tried.begin(), tried.end(),
        [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<MatrixCover> matrices;
    for (std::size_t i = 0; i < tried.size() && i < keep; ++i) {
        matrices.push_back(std::move(tried[i].second));
    }
    if (seconds > 0 && all.Over()) {
        return best;
    }
    MatrixCover longer = LongCosetSearches(goal, matrices,
        { .Steps = limits.LongSteps, .Rounds = limits.Rounds, .Seconds = all.Left() }, rng);
    KeepSmaller(best, longer.Syndromes, longer);
    return best;
}

MatrixCover LongCosetSearches(const CosetGoal& goal, const std::vector<MatrixCover>& matrices,
    const RoundLimits& limits, std::mt19937_64& rng)
{
    const int a = goal.A, b = goal.B, R = goal.R, rounds = limits.Rounds;
    const std::size_t cosets = goal.Cosets;
    const std::uint64_t steps = limits.Steps;
    const double seconds = limits.Seconds;
    MatrixCover best;
    Deadline all(seconds);
    for (int round = 0; !matrices.empty() && (seconds > 0 || round < rounds) && !all.Over();
         ++round) {
        for (const MatrixCover& m : matrices) {
            if (all.Over()) {
                break;
            }
            const CoverProblem p = SyndromeProblem(a, b, R, m.TernaryColumns, m.BinaryColumns);
            if (!WeightedFits(p)) {
                return best;
            }
            const SearchOutcome o = WeightedCover(
                p, { .MinSize = cosets, .Steps = steps, .Seconds = all.Left() }, rng);
            KeepSmaller(best, o.Best, m);
            if (!best.Syndromes.empty() && best.Syndromes.size() <= cosets) {
                return best;
            }
        }
    }
    return best;
}

} // namespace wg
