#include "engine/uniCoverSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace rav::cover {

std::uint64_t tCoverProblem::Points() const
{
    std::uint64_t n = 1;
    for (int i = 0; i < A; ++i) {
        n *= 3;
    }
    return n << B;
}

std::uint32_t tCoverProblem::Dense(Elem e) const
{
    const std::uint32_t tern = TernaryIndex[Ones(e)] + 2 * TernaryIndex[Twos(e)];
    return (tern << B) | Bits(e);
}

Elem tCoverProblem::FromDense(std::uint32_t index) const
{
    std::uint32_t bits = index & ((1u << B) - 1);
    std::uint32_t tern = index >> B;
    std::uint32_t ones = 0, twos = 0;
    for (int i = 0; i < A; ++i) {
        const std::uint32_t d = tern % 3;
        tern /= 3;
        if (d == 1) {
            ones |= 1u << i;
        } else if (d == 2) {
            twos |= 1u << i;
        }
    }
    return MakeElem(ones, twos, bits);
}

double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Deadline::Deadline(double seconds)
    : limit_(seconds)
    , start_(Now())
{
}

bool Deadline::Over() const
{
    return limit_ > 0 && Now() - start_ > limit_;
}

double Deadline::Left() const
{
    if (limit_ <= 0) {
        return 0;
    }
    return std::max(0.01, limit_ - (Now() - start_));
}

namespace {

void FillIndex(tCoverProblem& p)
{
    p.TernaryIndex.assign(std::size_t(1) << p.A, 0);
    for (std::uint32_t m = 0; m < p.TernaryIndex.size(); ++m) {
        std::uint32_t v = 0, w = 1;
        for (int i = 0; i < p.A; ++i) {
            if (m & (1u << i)) {
                v += w;
            }
            w *= 3;
        }
        p.TernaryIndex[m] = v;
    }
}

// Every sum of at most R column multiples over distinct coordinates.
void SumsUpTo(const std::vector<std::vector<Elem>>& choices, std::size_t from, int left, Elem sum,
    std::vector<Elem>& out)
{
    out.push_back(sum);
    if (left == 0) {
        return;
    }
    for (std::size_t i = from; i < choices.size(); ++i) {
        for (Elem c : choices[i]) {
            SumsUpTo(choices, i + 1, left - 1, Add(sum, c), out);
        }
    }
}

tCoverProblem Build(
    int a, int b, int R, const std::vector<Elem>& ternary, const std::vector<Elem>& binary)
{
    tCoverProblem p;
    p.A = a;
    p.B = b;
    FillIndex(p);
    std::vector<std::vector<Elem>> choices;
    for (Elem c : ternary) {
        choices.push_back({ c, Double(c) });
    }
    for (Elem c : binary) {
        choices.push_back({ c });
    }
    SumsUpTo(choices, 0, R, 0, p.Offsets);
    std::sort(p.Offsets.begin(), p.Offsets.end());
    p.Offsets.erase(std::unique(p.Offsets.begin(), p.Offsets.end()), p.Offsets.end());
    for (const auto& ch : choices) {
        for (Elem c : ch) {
            if (c != 0) {
                p.Steps.push_back(c);
            }
        }
    }
    std::sort(p.Steps.begin(), p.Steps.end());
    p.Steps.erase(std::unique(p.Steps.begin(), p.Steps.end()), p.Steps.end());
    return p;
}

Elem UnitTernary(int i)
{
    return MakeElem(1u << i, 0, 0);
}
Elem UnitBinary(int i)
{
    return MakeElem(0, 0, 1u << i);
}

std::uint64_t Below(std::mt19937_64& rng, std::uint64_t n)
{
    return rng() % n;
}

// A set of point numbers kept as a list: insertion, removal and a draw by
// position in constant time (a removed point's place goes to the last one).
class PointList {
public:
    explicit PointList(std::size_t points)
        : pos_(points, -1)
    {
        items_.reserve(points);
    }
    void Insert(std::uint32_t q)
    {
        pos_[q] = static_cast<std::int32_t>(items_.size());
        items_.push_back(q);
    }
    void Erase(std::uint32_t q)
    {
        const std::int32_t at = pos_[q];
        const std::uint32_t last = items_.back();
        items_[at] = last;
        pos_[last] = at;
        items_.pop_back();
        pos_[q] = -1;
    }
    std::size_t size() const { return items_.size(); }
    std::uint32_t operator[](std::size_t i) const { return items_[i]; }
    const std::vector<std::uint32_t>& Items() const { return items_; }

private:
    std::vector<std::int32_t> pos_;
    std::vector<std::uint32_t> items_;
};

// The search state: coverage counts, the list of uncovered targets, the set.
class Cover {
public:
    explicit Cover(const tCoverProblem& p)
        : p_(p)
        , cov_(p.Points(), 0)
        , slot_(p.Points(), -1)
        , tabu_(p.Points(), 0)
        , coverers_(p.Points(), 0)
        , own_(p.Points(), 0)
        , uncovered_(p.Points())
    {
        for (std::uint32_t i = 0; i < p.Points(); ++i) {
            if (p.Target(i)) {
                uncovered_.Insert(i);
            }
        }
    }

    std::size_t Uncovered() const { return uncovered_.size(); }
    std::size_t Size() const { return words_.size(); }
    const std::vector<Elem>& Words() const { return words_; }
    bool Has(std::uint32_t d) const { return slot_[d] >= 0; }

    // coverers_[q] is the exclusive or of the set points covering q, so when
    // one point covers q it names that point; own_[d] counts the targets that
    // only the set point d covers.
    void Insert(Elem e)
    {
        const std::uint32_t d = p_.Dense(e);
        if (slot_[d] >= 0) {
            return;
        }
        slot_[d] = static_cast<std::int32_t>(words_.size());
        words_.push_back(e);
        for (Elem o : p_.Offsets) {
            const std::uint32_t q = p_.Dense(Add(e, o));
            const std::uint16_t before = cov_[q]++;
            if (!p_.Target(q)) {
            } else if (before == 0) {
                uncovered_.Erase(q);
                ++own_[d];
            } else if (before == 1) {
                --own_[coverers_[q]];
            }
            coverers_[q] ^= d;
        }
    }

    void Erase(Elem e)
    {
        const std::uint32_t d = p_.Dense(e);
        const std::int32_t s = slot_[d];
        if (s < 0) {
            return;
        }
        const Elem last = words_.back();
        words_[s] = last;
        slot_[p_.Dense(last)] = s;
        words_.pop_back();
        slot_[d] = -1;
        for (Elem o : p_.Offsets) {
            const std::uint32_t q = p_.Dense(Add(e, o));
            coverers_[q] ^= d;
            const std::uint16_t after = --cov_[q];
            if (!p_.Target(q)) {
            } else if (after == 0) {
                uncovered_.Insert(q);
            } else if (after == 1) {
                ++own_[coverers_[q]];
            }
        }
        own_[d] = 0;
    }

    // The targets only e covers.
    std::size_t Own(Elem e) const { return own_[p_.Dense(e)]; }

    // The uncovered targets e would cover.
    std::size_t NewlyCovered(Elem e) const
    {
        std::size_t n = 0;
        for (Elem o : p_.Offsets) {
            const std::uint32_t q = p_.Dense(Add(e, o));
            n += cov_[q] == 0 && p_.Target(q);
        }
        return n;
    }

    // Drops the point that alone covers the fewest points.
    void DropLeastUseful(std::mt19937_64& rng)
    {
        std::size_t best = std::numeric_limits<std::size_t>::max();
        Elem pick = 0;
        std::uint64_t ties = 0;
        for (Elem e : words_) {
            const std::size_t own = Own(e);
            if (own < best) {
                best = own;
                pick = e;
                ties = 1;
            } else if (own == best && Below(rng, ++ties) == 0) {
                pick = e;
            }
        }
        Erase(pick);
    }

    std::uint32_t RandomUncovered(std::mt19937_64& rng) const
    {
        return uncovered_[Below(rng, uncovered_.size())];
    }

    // One move of the tabu search: for a random uncovered target u, every move
    // of a set point by one step to an allowed centre of u's ball is weighed,
    // and the best one that is not tabu (or beats the best cost so far) is made.
    void Move(std::mt19937_64& rng, std::uint64_t now, int tenure, std::size_t bestCost,
        double temperature)
    {
        const Elem u = p_.FromDense(RandomUncovered(rng));
        candidates_.clear();
        // In large balls only a sample of the targets is weighed.
        const std::size_t nOff = p_.Offsets.size();
        const std::size_t limit = 4096;
        const bool sample = nOff * p_.Steps.size() > limit;
        const std::size_t tries = sample ? std::max<std::size_t>(1, limit / p_.Steps.size()) : nOff;
        for (std::size_t k = 0; k < tries; ++k) {
            const Elem o = sample ? p_.Offsets[Below(rng, nOff)] : p_.Offsets[k];
            const Elem w = Add(u, o);
            const std::uint32_t wd = p_.Dense(w);
            if (slot_[wd] >= 0 || !p_.Centre(wd)) {
                continue;
            }
            for (Elem s : p_.Steps) {
                const Elem c = Add(w, Neg(s));
                if (slot_[p_.Dense(c)] >= 0) {
                    candidates_.push_back({ c, w });
                }
            }
        }
        // One move from afar: a set point that covers little alone, taken
        // from a small sample, to the point of u's ball that covers most.
        {
            Elem far = words_[Below(rng, words_.size())];
            for (int k = 0; k < 15; ++k) {
                const Elem e = words_[Below(rng, words_.size())];
                if (Own(e) < Own(far)) {
                    far = e;
                }
            }
            const std::size_t targets
                = std::min<std::size_t>(nOff, std::max<std::size_t>(4, 4096 / nOff));
            Elem to = u;
            std::size_t gain = 0;
            for (std::size_t k = 0; k < targets; ++k) {
                const Elem w
                    = Add(u, targets == nOff ? p_.Offsets[k] : p_.Offsets[Below(rng, nOff)]);
                const std::uint32_t wd = p_.Dense(w);
                if (slot_[wd] >= 0 || !p_.Centre(wd)) {
                    continue;
                }
                const std::size_t g = NewlyCovered(w);
                if (g > gain) {
                    gain = g;
                    to = w;
                }
            }
            if (gain > 0) {
                candidates_.push_back({ far, to });
            }
        }
        if (candidates_.empty()) {
            return;
        }
        std::sort(candidates_.begin(), candidates_.end());
        long bestDelta = std::numeric_limits<long>::max();
        std::pair<Elem, Elem> pick{};
        std::uint64_t ties = 0;
        const long cost = static_cast<long>(uncovered_.size());
        for (std::size_t i = 0; i < candidates_.size();) {
            const Elem c = candidates_[i].first;
            // Take c away for a moment and count the targets that lose their cover.
            ball_.clear();
            long lost = 0;
            for (Elem o : p_.Offsets) {
                const std::uint32_t q = p_.Dense(Add(c, o));
                ball_.push_back(q);
                lost += --cov_[q] == 0 && p_.Target(q);
            }
            for (; i < candidates_.size() && candidates_[i].first == c; ++i) {
                const Elem w = candidates_[i].second;
                long gained = 0;
                for (Elem o : p_.Offsets) {
                    const std::uint32_t q = p_.Dense(Add(w, o));
                    gained += cov_[q] == 0 && p_.Target(q);
                }
                const long delta = lost - gained;
                // A point that moved recently stays where it is for a while.
                const bool tabu = tabu_[p_.Dense(c)] > now;
                if (tabu && cost + delta >= static_cast<long>(bestCost)) {
                    continue;
                }
                if (delta < bestDelta) {
                    bestDelta = delta;
                    pick = candidates_[i];
                    ties = 1;
                } else if (delta == bestDelta && Below(rng, ++ties) == 0) {
                    pick = candidates_[i];
                }
            }
            for (std::uint32_t q : ball_) {
                ++cov_[q];
            }
        }
        if (bestDelta == std::numeric_limits<long>::max()) {
            return; // every move is tabu
        }
        // A move that uncovers more than it covers is made only now and then.
        if (bestDelta > 0 && temperature > 0) {
            const double r = Uniform01(rng);
            if (r >= std::exp(-static_cast<double>(bestDelta) / temperature)) {
                return;
            }
        }
        Erase(pick.first);
        Insert(pick.second);
        tabu_[p_.Dense(pick.second)] = now + tenure;
    }

private:
    const tCoverProblem& p_;
    std::vector<std::uint16_t> cov_;
    std::vector<std::int32_t> slot_;
    std::vector<std::uint64_t> tabu_;
    std::vector<std::uint32_t> coverers_;
    std::vector<std::uint32_t> own_;
    PointList uncovered_;
    std::vector<Elem> words_;
    std::vector<std::pair<Elem, Elem>> candidates_;
    std::vector<std::uint32_t> ball_;
};

constexpr Elem kNoCentre = ~Elem(0);

// The first allowed centre of u's ball, in the order of the offsets from the
// one at `from` on (round the end); kNoCentre when there is none.
Elem AllowedCentre(const tCoverProblem& p, Elem u, std::size_t from)
{
    const std::size_t n = p.Offsets.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Elem w = Add(u, p.Offsets[(from + i) % n]);
        if (p.Centre(p.Dense(w))) {
            return w;
        }
    }
    return kNoCentre;
}

} // namespace

tCoverProblem HammingProblem(int t, int b, int R)
{
    std::vector<Elem> ternary, binary;
    for (int i = 0; i < t; ++i) {
        ternary.push_back(UnitTernary(i));
    }
    for (int i = 0; i < b; ++i) {
        binary.push_back(UnitBinary(i));
    }
    return Build(t, b, R, ternary, binary);
}

tCoverProblem SyndromeProblem(int a, int b, int R, const std::vector<Elem>& ternaryColumns,
    const std::vector<Elem>& binaryColumns)
{
    return Build(a, b, R, ternaryColumns, binaryColumns);
}

bool Coverable(const tCoverProblem& p)
{
    bool any = p.Targets.empty() && p.Points() > 0;
    const std::uint32_t n = static_cast<std::uint32_t>(p.Points());
    for (std::uint32_t d = 0; d < n && !(any && p.Centres.empty()); ++d) {
        if (!p.Target(d)) {
            continue;
        }
        any = true;
        if (!p.Centres.empty() && AllowedCentre(p, p.FromDense(d), 0) == kNoCentre) {
            return false;
        }
    }
    return any;
}

std::vector<Elem> GreedyCover(const tCoverProblem& p, std::mt19937_64& rng)
{
    if (!Coverable(p)) {
        return {};
    }
    Cover c(p);
    const std::size_t nOff = p.Offsets.size();
    const std::size_t tries = std::min<std::size_t>(nOff, 64);
    while (c.Uncovered() > 0) {
        const Elem u = p.FromDense(c.RandomUncovered(rng));
        Elem best = u;
        std::size_t bestGain = 0;
        for (std::size_t k = 0; k < tries; ++k) {
            const Elem o = tries == nOff ? p.Offsets[k] : p.Offsets[Below(rng, nOff)];
            const Elem w = Add(u, o);
            if (!p.Centre(p.Dense(w))) {
                continue;
            }
            const std::size_t g = c.NewlyCovered(w);
            if (g > bestGain) {
                bestGain = g;
                best = w;
            }
        }
        if (bestGain == 0) {
            // Only where centres are restricted: no sampled one was allowed.
            best = AllowedCentre(p, u, 0);
        }
        c.Insert(best);
    }
    // Drop points that cover nothing alone, in random order.
    std::vector<Elem> words = c.Words();
    std::shuffle(words.begin(), words.end(), rng);
    for (Elem e : words) {
        if (c.Own(e) == 0) {
            c.Erase(e);
        }
    }
    return c.Words();
}

tCoverOutcome LowerCover(const tCoverProblem& p, std::vector<Elem> start, std::size_t firstSize,
    const tCoverLimits& limits, std::mt19937_64& rng)
{
    tCoverOutcome out;
    Deadline clock(limits.Seconds);
    if (!Coverable(p)) {
        return out;
    }
    Cover c(p);
    for (Elem e : start) {
        if (p.Centre(p.Dense(e))) {
            c.Insert(e);
        }
    }
    // A start below the target size is filled up with points of uncovered
    // balls; from a larger start the size comes down one point at a time, the
    // cheapest way through the sizes above the target.
    while (c.Size() < firstSize && c.Uncovered() > 0) {
        const Elem u = p.FromDense(c.RandomUncovered(rng));
        c.Insert(AllowedCentre(p, u, Below(rng, p.Offsets.size())));
    }
    if (c.Size() == 0) {
        return out;
    }
    std::uint64_t now = 1;
    while (true) {
        if (c.Uncovered() == 0) {
            if (c.Size() <= firstSize && (out.Best.empty() || c.Size() < out.Best.size())) {
                out.Best = c.Words();
            }
            if (c.Size() <= limits.MinSize || c.Size() <= 1) {
                break;
            }
            c.DropLeastUseful(rng);
            continue;
        }
        // Search at this size.
        std::size_t bestCost = c.Uncovered();
        std::uint64_t sinceStart = 0;
        bool timedOut = false;
        while (c.Uncovered() > 0 && sinceStart < limits.MovesPerSize) {
            c.Move(rng, now, limits.Tenure, bestCost, limits.Temperature);
            ++now;
            ++sinceStart;
            bestCost = std::min(bestCost, c.Uncovered());
            if ((sinceStart & 255) == 0 && clock.Over()) {
                timedOut = true;
                break;
            }
        }
        out.Moves += sinceStart;
        if (c.Uncovered() > 0) {
            out.TimedOut = timedOut;
            break;
        }
    }
    return out;
}

namespace {

// The state of the weighted search over dense point numbers. score_[c] is,
// for a point c outside the set, the weight of the uncovered points its ball
// would cover; for a set point, minus the weight of the points only it covers.
// A point that needs no covering weighs nothing and is never listed uncovered.
class WeightedState {
public:
    explicit WeightedState(const tCoverProblem& p)
        : p_(p)
        , n_(static_cast<std::uint32_t>(p.Points()))
        , m_(static_cast<std::uint32_t>(p.Offsets.size()))
        , ball_(static_cast<std::size_t>(n_) * m_)
        , in_(n_, 0)
        , cov_(n_, 0)
        , coverers_(n_, 0)
        , weight_(n_, 1)
        , score_(n_, static_cast<std::int64_t>(m_))
        , moved_(n_, 0)
        , set_(n_)
        , uncovered_(n_)
    {
        for (std::uint32_t d = 0; d < n_; ++d) {
            const Elem e = p.FromDense(d);
            for (std::uint32_t j = 0; j < m_; ++j) {
                ball_[static_cast<std::size_t>(d) * m_ + j] = p.Dense(Add(e, p.Offsets[j]));
            }
            if (p.Target(d)) {
                uncovered_.Insert(d);
            } else {
                weight_[d] = 0;
            }
        }
        if (!p.Targets.empty()) {
            // The ball is symmetric: the points whose balls hold q are q's ball.
            for (std::uint32_t d = 0; d < n_; ++d) {
                std::int64_t targets = 0;
                for (std::uint32_t j = 0; j < m_; ++j) {
                    targets += weight_[ball_[static_cast<std::size_t>(d) * m_ + j]];
                }
                score_[d] = targets;
            }
        }
    }

    const std::uint32_t* Ball(std::uint32_t d) const
    {
        return &ball_[static_cast<std::size_t>(d) * m_];
    }

    void Put(std::uint32_t s)
    {
        const std::uint32_t* b = Ball(s);
        for (std::uint32_t j = 0; j < m_; ++j) {
            const std::uint32_t q = b[j];
            if (cov_[q] == 0 && weight_[q] != 0) {
                const std::uint32_t* bq = Ball(q);
                for (std::uint32_t k = 0; k < m_; ++k) {
                    if (bq[k] != s) {
                        score_[bq[k]] -= weight_[q];
                    }
                }
                uncovered_.Erase(q);
            } else if (cov_[q] == 1) {
                score_[coverers_[q]] += weight_[q];
            }
            ++cov_[q];
            coverers_[q] ^= s;
        }
        score_[s] = -score_[s];
        in_[s] = 1;
        set_.Insert(s);
    }

    void Take(std::uint32_t s)
    {
        const std::uint32_t* b = Ball(s);
        for (std::uint32_t j = 0; j < m_; ++j) {
            const std::uint32_t q = b[j];
            --cov_[q];
            coverers_[q] ^= s;
            if (cov_[q] == 0 && weight_[q] != 0) {
                const std::uint32_t* bq = Ball(q);
                for (std::uint32_t k = 0; k < m_; ++k) {
                    if (bq[k] != s) {
                        score_[bq[k]] += weight_[q];
                    }
                }
                uncovered_.Insert(q);
            } else if (cov_[q] == 1) {
                score_[coverers_[q]] -= weight_[q];
            }
        }
        score_[s] = -score_[s];
        in_[s] = 0;
        set_.Erase(s);
    }

    // The set point whose loss weighs least, other than `keep`; in a large
    // set only a sample is weighed.
    std::uint32_t Lightest(std::mt19937_64& rng, std::uint32_t keep) const
    {
        constexpr std::size_t kScan = 3000, kSample = 300;
        const bool all = set_.size() <= kScan;
        const std::size_t count = all ? set_.size() : kSample;
        std::uint32_t pick = kNone;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t s = all ? set_[i] : set_[Below(rng, set_.size())];
            if (s != keep && (pick == kNone || Better(s, pick))) {
                pick = s;
            }
        }
        return pick;
    }

    // For an uncovered point, the allowed centre of its ball whose gain weighs
    // most, other than `avoid`.
    std::uint32_t Heaviest(std::uint32_t u, std::uint32_t avoid) const
    {
        const std::uint32_t* b = Ball(u);
        std::uint32_t pick = kNone;
        for (std::uint32_t k = 0; k < m_; ++k) {
            const std::uint32_t c = b[k];
            if (c != avoid && !in_[c] && p_.Centre(c) && (pick == kNone || Better(c, pick))) {
                pick = c;
            }
        }
        return pick;
    }

    // Every uncovered point weighs one more.
    void Weigh()
    {
        for (std::uint32_t q : uncovered_.Items()) {
            ++weight_[q];
            const std::uint32_t* bq = Ball(q);
            for (std::uint32_t k = 0; k < m_; ++k) {
                ++score_[bq[k]];
            }
        }
    }

    void Stamp(std::uint32_t s, std::uint64_t now) { moved_[s] = now; }
    std::size_t Uncovered() const { return uncovered_.size(); }
    std::uint32_t UncoveredAt(std::size_t i) const { return uncovered_[i]; }
    const std::vector<std::uint32_t>& Set() const { return set_.Items(); }

    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

private:
    bool Better(std::uint32_t a, std::uint32_t b) const
    {
        return score_[a] > score_[b] || (score_[a] == score_[b] && moved_[a] < moved_[b]);
    }

    const tCoverProblem& p_;
    std::uint32_t n_, m_;
    std::vector<std::uint32_t> ball_;
    std::vector<std::uint8_t> in_;
    std::vector<std::uint16_t> cov_;
    std::vector<std::uint32_t> coverers_;
    std::vector<std::uint64_t> weight_;
    std::vector<std::int64_t> score_;
    std::vector<std::uint64_t> moved_;
    PointList set_, uncovered_;
};

} // namespace

bool WeightedFits(const tCoverProblem& p, std::uint64_t maxEntries)
{
    return p.Points() * p.Offsets.size() <= maxEntries
        && p.Points() < std::numeric_limits<std::uint32_t>::max();
}

tCoverOutcome WeightedCover(const tCoverProblem& p, const tWeightedLimits& limits,
    std::mt19937_64& rng, const std::vector<Elem>* start)
{
    tCoverOutcome out;
    if (!WeightedFits(p, limits.MaxEntries) || !Coverable(p)) {
        return out;
    }
    const std::size_t firstSize = limits.FirstSize;
    const std::size_t minSize = limits.MinSize;
    const std::uint64_t steps = limits.Steps;
    Deadline clock(limits.Seconds);
    WeightedState st(p);
    for (Elem e : start ? *start : GreedyCover(p, rng)) {
        if (p.Centre(p.Dense(e))) {
            st.Put(p.Dense(e));
        }
    }
    constexpr std::uint32_t kNone = WeightedState::kNone;
    std::uint32_t added = kNone;
    std::uint64_t step = 1;
    for (; step <= steps; ++step) {
        while (st.Uncovered() == 0) {
            if (st.Set().size() <= firstSize
                && (out.Best.empty() || st.Set().size() < out.Best.size())) {
                out.Best.clear();
                for (std::uint32_t d : st.Set()) {
                    out.Best.push_back(p.FromDense(d));
                }
            }
            if (st.Set().size() <= std::max<std::size_t>(minSize, 1)) {
                out.Moves = step;
                return out;
            }
            const std::uint32_t s = st.Lightest(rng, kNone);
            st.Take(s);
            st.Stamp(s, step);
        }
        // Out with the lightest point (not the one just put in), in with the
        // heaviest centre for a random uncovered target (not the one just taken out).
        const std::uint32_t s = st.Lightest(rng, added);
        if (s == kNone) {
            break;
        }
        st.Take(s);
        st.Stamp(s, step);
        const std::uint32_t u = st.UncoveredAt(Below(rng, st.Uncovered()));
        std::uint32_t c = st.Heaviest(u, s);
        if (c == kNone) {
            c = s; // u's ball holds nothing else outside the set
        }
        st.Put(c);
        st.Stamp(c, step);
        added = c;
        st.Weigh();
        if ((step & 1023) == 0 && clock.Over()) {
            out.TimedOut = true;
            break;
        }
    }
    out.Moves = step;
    return out;
}

} // namespace rav::cover
