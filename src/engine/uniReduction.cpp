// The reduction of a system to a guarantee level. The work happens in the
// marks' space without its singles: coordinate i is the i-th pair with two or
// three marks, its digit the position of the outcome among that pair's marks,
// and a point's number is its odometer index (pair 1 slowest), which is also
// its index in the exact engine's space of the marks.
#include "engine/uniReduction.h"

#include "engine/uniCombinations.h"
#include "engine/uniHitTable.h"
#include "engine/uniWheelCheck.h"
#include "engine/uniWheels.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <random>

namespace rav {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kNil = 0xFFFFFFFFu;

// Steps for which a point a row left may not be taken again.
constexpr std::uint64_t kTenure = 4;

// Per-point flags.
constexpr std::uint8_t kInS = 1;     // a combination of the system
constexpr std::uint8_t kCentre = 2;  // may be a row
constexpr std::uint8_t kCovered = 4; // covered by the greedy so far
constexpr std::uint8_t kRow = 8;     // a row of the current set

// The marks' space without its singles, with the Hamming balls of one radius.
class tGrid {
public:
    tGrid(const tMarkSpace& space, int radius) : Level(radius)
    {
        for (int p = 1; p <= space.Pairs; ++p) {
            const int r = space.Marks[p].Count;
            if (r > 1) {
                Radix[Dims] = r;
                Pair[Dims] = p;
                ++Dims;
            }
        }
        Size = 1;
        for (int i = Dims - 1; i >= 0; --i) {
            Stride[i] = Size;
            Size *= static_cast<std::uint32_t>(Radix[i]);
        }
        for (int i = 0; i < Dims; ++i) {
            for (int d = 0; d < Radix[i]; ++d) {
                int n = 0;
                for (int a = 0; a < Radix[i]; ++a) {
                    if (a != d) {
                        Delta[i][d][n++] = static_cast<std::uint32_t>(a - d) * Stride[i];
                    }
                }
            }
        }
    }

    int Level = 1;
    int Dims = 0;
    std::uint32_t Size = 1;
    int Radix[MaxPairs] = {};
    int Pair[MaxPairs] = {};
    std::uint32_t Stride[MaxPairs] = {};
    std::uint32_t Delta[MaxPairs][3][2] = {}; // added modulo 2^32

private:
    template <class F>
    void Sphere(std::uint32_t y, const std::uint8_t* dig, int from, int left, int d,
                std::uint32_t* taken, F& f) const
    {
        if (left == 0) {
            f(y, static_cast<const std::uint32_t*>(taken), d);
            return;
        }
        for (int i = from; i <= Dims - left; ++i) {
            for (int a = 0; a < Radix[i] - 1; ++a) {
                taken[d - left] = Delta[i][dig[i]][a];
                Sphere(y + taken[d - left], dig, i + 1, left - 1, d, taken, f);
            }
        }
    }

public:

    // Every point within Level of x, x itself first.
    template <class F> void ForBall(std::uint32_t x, F&& f) const
    {
        std::uint8_t d[MaxPairs];
        for (int i = 0; i < Dims; ++i) {
            d[i] = static_cast<std::uint8_t>((x / Stride[i]) % static_cast<std::uint32_t>(Radix[i]));
        }
        f(x);
        if (Level < 1) {
            return;
        }
        for (int i = 0; i < Dims; ++i) {
            for (int a = 0; a < Radix[i] - 1; ++a) {
                const std::uint32_t y1 = x + Delta[i][d[i]][a];
                f(y1);
                if (Level < 2) {
                    continue;
                }
                for (int j = i + 1; j < Dims; ++j) {
                    for (int b = 0; b < Radix[j] - 1; ++b) {
                        const std::uint32_t y2 = y1 + Delta[j][d[j]][b];
                        f(y2);
                        if (Level < 3) {
                            continue;
                        }
                        for (int l = j + 1; l < Dims; ++l) {
                            for (int c = 0; c < Radix[l] - 1; ++c) {
                                f(y2 + Delta[l][d[l]][c]);
                            }
                        }
                    }
                }
            }
        }
    }

    // Every point at exactly `d` misses from x, with the `d` steps taken to it
    // (f(y, steps, d); y minus one of the steps is one miss nearer to x).
    template <class F> void ForSphere(std::uint32_t x, int d, F&& f) const
    {
        std::uint8_t dig[MaxPairs];
        for (int i = 0; i < Dims; ++i) {
            dig[i] = static_cast<std::uint8_t>((x / Stride[i]) % static_cast<std::uint32_t>(Radix[i]));
        }
        std::uint32_t taken[MaxPairs];
        Sphere(x, dig, 0, d, d, taken, f);
    }

    // The largest ball (that of any point: every ball has the same size).
    std::size_t BallSize() const
    {
        std::size_t n = 0;
        ForBall(0, [&](std::uint32_t) { ++n; });
        return n;
    }
};

// The running work: time, stop flag, progress.
struct tRun {
    const tReduceOptions& Opt;
    const std::function<void(const tReduceProgress&)>& Progress;
    const std::atomic<bool>* Stop;
    Clock::time_point Start = Clock::now();
    double NextReport = 0;
    std::size_t Best = 0;
    bool Halted = false; // stopped by the flag

    double Elapsed() const
    {
        return std::chrono::duration<double>(Clock::now() - Start).count();
    }
    // True when the work must end: the flag is set or the time is up.
    bool MustEnd()
    {
        if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) {
            Halted = true;
            return true;
        }
        return Opt.Seconds > 0 && Elapsed() >= Opt.Seconds;
    }
    // True when the stop flag is set; the time cap is not looked at. For the
    // steps whose result is whole either way (a cover left unpruned is still a cover).
    bool Stopped()
    {
        if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) {
            Halted = true;
        }
        return Halted;
    }
    void Report(std::uint64_t left, bool force = false)
    {
        if (!Progress) {
            return;
        }
        const double now = Elapsed();
        if (!force && now < NextReport) {
            return;
        }
        NextReport = now + 0.1;
        Progress(tReduceProgress{Best, left, now});
    }
};

// A combination's point: its odometer index in the marks' space, which is the
// grid's numbering too (a single adds a digit of 0 of a factor of 1).
std::uint32_t IndexOf(const tMarkSpace& space, const tCombination& row)
{
    return static_cast<std::uint32_t>(ResultIndex(space, row));
}

// Every centre's gain (points of S within Level), counted coordinate by
// coordinate: A_j holds the points of S at exactly j misses; one pass per
// coordinate lets each count take one more differing coordinate. Empty when
// the work had to end.
std::vector<std::uint16_t> InitialGains(const tGrid& g, const std::vector<std::uint8_t>& flags,
                                        tRun& run)
{
    const int k = std::min(g.Level, g.Dims);
    std::vector<std::vector<std::uint16_t>> a(static_cast<std::size_t>(k) + 1);
    a[0].resize(g.Size);
    for (std::uint32_t x = 0; x < g.Size; ++x) {
        a[0][x] = (flags[x] & kInS) ? 1 : 0;
    }
    for (int j = 1; j <= k; ++j) {
        a[static_cast<std::size_t>(j)].assign(g.Size, 0);
    }
    for (int i = 0; i < g.Dims; ++i) {
        if (run.MustEnd()) {
            return {};
        }
        const std::uint32_t s = g.Stride[i];
        const std::uint32_t block = s * static_cast<std::uint32_t>(g.Radix[i]);
        for (int j = k; j >= 1; --j) {
            std::uint16_t* out = a[static_cast<std::size_t>(j)].data();
            const std::uint16_t* in = a[static_cast<std::size_t>(j) - 1].data();
            for (std::uint32_t hi = 0; hi < g.Size; hi += block) {
                for (std::uint32_t x = hi; x < hi + s; ++x) {
                    if (g.Radix[i] == 2) {
                        const std::uint16_t p = in[x], q = in[x + s];
                        out[x] = static_cast<std::uint16_t>(out[x] + q);
                        out[x + s] = static_cast<std::uint16_t>(out[x + s] + p);
                    } else {
                        const std::uint16_t p = in[x], q = in[x + s], r = in[x + 2 * s];
                        out[x] = static_cast<std::uint16_t>(out[x] + q + r);
                        out[x + s] = static_cast<std::uint16_t>(out[x + s] + p + r);
                        out[x + 2 * s] = static_cast<std::uint16_t>(out[x + 2 * s] + p + q);
                    }
                }
            }
        }
    }
    for (int j = 1; j <= k; ++j) {
        const std::uint16_t* in = a[static_cast<std::size_t>(j)].data();
        for (std::uint32_t x = 0; x < g.Size; ++x) {
            a[0][x] = static_cast<std::uint16_t>(a[0][x] + in[x]);
        }
        std::vector<std::uint16_t>().swap(a[static_cast<std::size_t>(j)]);
    }
    return std::move(a[0]);
}

// The greedy cover: always the centre that covers the most uncovered points of
// S. Gains are exact; each centre sits in the bucket of its gain, and every
// newly covered point lowers the gain of each centre of its ball by one.
// Returns false when the work had to end before S was covered.
bool GreedyCover(const tGrid& g, std::vector<std::uint8_t>& flags, std::uint64_t points,
                 std::vector<std::uint32_t>& rows, tRun& run)
{
    std::vector<std::uint16_t> gain = InitialGains(g, flags, run);
    if (gain.empty()) {
        return false;
    }
    std::vector<std::uint32_t> next(g.Size, kNil), prev(g.Size, kNil);
    std::vector<std::uint32_t> head(g.BallSize() + 1, kNil);
    auto link = [&](std::uint32_t c) {
        const std::uint32_t h = head[gain[c]];
        next[c] = h;
        prev[c] = kNil;
        if (h != kNil) {
            prev[h] = c;
        }
        head[gain[c]] = c;
    };
    auto unlink = [&](std::uint32_t c) {
        if (prev[c] != kNil) {
            next[prev[c]] = next[c];
        } else {
            head[gain[c]] = next[c];
        }
        if (next[c] != kNil) {
            prev[next[c]] = prev[c];
        }
    };
    std::size_t top = 0;
    for (std::uint32_t c = 0; c < g.Size; ++c) {
        if ((flags[c] & kCentre) && gain[c] > 0) {
            link(c);
            top = std::max<std::size_t>(top, gain[c]);
        }
    }
    std::uint64_t left = points;
    const std::uint64_t ball = g.BallSize();
    std::uint64_t work = 0; // ball walks since the last look at the clock
    rows.clear();
    while (left > 0) {
        while (top > 0 && head[top] == kNil) {
            --top;
        }
        if (top == 0) {
            return false; // a point no centre reaches (cannot happen: S is its own centres)
        }
        const std::uint32_t c = head[top];
        unlink(c);
        flags[c] |= kRow;
        rows.push_back(c);
        g.ForBall(c, [&](std::uint32_t x) {
            if ((flags[x] & (kInS | kCovered)) != kInS) {
                return;
            }
            flags[x] |= kCovered;
            --left;
            work += ball;
            g.ForBall(x, [&](std::uint32_t y) {
                if ((flags[y] & (kCentre | kRow)) != kCentre) {
                    return;
                }
                unlink(y);
                if (--gain[y] > 0) {
                    link(y);
                }
            });
        });
        if (work >= (std::uint64_t(1) << 20)) {
            work = 0;
            if (run.MustEnd()) {
                break;
            }
            run.Report(left);
        }
    }
    for (std::uint8_t& f : flags) {
        f = static_cast<std::uint8_t>(f & ~(kCovered | kRow));
    }
    return left == 0;
}

// Drops the rows that S does not need, latest first: a row goes when every
// point of S in its ball is also within reach of another row. Rows whose ball
// holds no point of S go too.
// Every so many rows the work looks at the stop flag.
constexpr std::size_t kStopCheckRows = 4096;

void DropRedundant(const tGrid& g, const std::vector<std::uint8_t>& flags,
                   std::vector<std::uint32_t>& rows, tRun& run)
{
    std::vector<std::uint16_t> cnt(g.Size, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % kStopCheckRows == 0 && run.Stopped()) {
            return; // the rows as they were: still a cover
        }
        const std::uint32_t r = rows[i];
        g.ForBall(r, [&](std::uint32_t x) {
            if (flags[x] & kInS) {
                ++cnt[x];
            }
        });
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(rows.size());
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (i % kStopCheckRows == 0 && run.Stopped()) {
            return;
        }
        const std::uint32_t r = rows[i];
        bool needed = false;
        g.ForBall(r, [&](std::uint32_t x) {
            if ((flags[x] & kInS) && cnt[x] < 2) {
                needed = true;
            }
        });
        if (needed) {
            kept.push_back(r);
        } else {
            g.ForBall(r, [&](std::uint32_t x) {
                if (flags[x] & kInS) {
                    --cnt[x];
                }
            });
        }
    }
    std::reverse(kept.begin(), kept.end());
    rows.swap(kept);
}

// The shipped wheel for the marks' triples and doubles at the level, mapped
// onto the marks: a triple's digit 1, 0, 2 picks its first, second, third mark,
// a double's 1, 0 its first and second. Empty when there is none or it cannot
// be read.
std::vector<std::uint32_t> ShippedWheel(const tGrid& g, const tMarkSpace& space,
                                        const tReduceOptions& opt, tRun& run)
{
    if (opt.ProgramFolder.isEmpty() || space.Pairs < 1 || space.Pairs > MaxPairs) {
        return {};
    }
    auto st = std::make_unique<AppState>();
    st->ProgramFolder = opt.ProgramFolder;
    LoadWheelList(*st);
    st->GameCount = 1;
    st->CurrentGame = 1;
    st->Games[1].Pairs = space.Pairs;
    for (int p = 1; p <= space.Pairs; ++p) {
        st->Selection[static_cast<std::size_t>(p)] = space.Marks[static_cast<std::size_t>(p)];
    }
    const int index = FindWheel(*st, opt.Level);
    if (index == 0) {
        return {};
    }
    const tWheel wheel = st->Wheels[index];
    std::vector<tWheelRow> digits;
    QString error;
    if (!ReadWheelRows(st->ProgramFolder + QLatin1String(kWheelsFolder) + wheel.FileName, wheel,
                       digits, error)
        || run.Stopped()) {
        return {};
    }
    std::vector<std::uint32_t> rows;
    rows.reserve(digits.size());
    for (const tWheelRow& d : digits) {
        if (rows.size() % kStopCheckRows == 0 && run.Stopped()) {
            return {};
        }
        int triple = 0;
        int dbl = wheel.Triples;
        std::uint32_t x = 0;
        bool ok = true;
        for (int i = 0; i < g.Dims; ++i) {
            const int digit = g.Radix[i] == 3 ? d[static_cast<std::size_t>(triple++)]
                                              : d[static_cast<std::size_t>(dbl++)];
            const int pos = digit == 1 ? 0 : digit == 0 ? 1 : 2;
            ok = ok && pos < g.Radix[i];
            x += static_cast<std::uint32_t>(pos) * g.Stride[i];
        }
        if (!ok) {
            return {};
        }
        rows.push_back(x);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The local search at fixed size. The cost is the points of S left uncovered;
// each point of S carries a weight that grows while it stays uncovered. A step
// picks a random uncovered point u and makes the best move of a row one miss
// beyond u's reach one step towards u (the weight it newly covers less the
// weight it leaves uncovered, counted exactly; a point a row just left is not
// taken again for a few steps). Where no row lies that near, it puts in the
// centre near u whose uncovered points weigh most and takes out the row whose
// points covered by it alone weigh least. Whenever the set covers S it is kept as
// the best and its lightest row is taken out.
class tSearch {
public:
    tSearch(const tGrid& g, std::vector<std::uint8_t>& flags, std::uint64_t seed)
        : g_(g), flags_(flags), rng_(seed), stamp_(g.Size, 0),
          pos_(g.Size, kNil), cnt_(g.Size, 0), sum_(g.Size, 0), weight_(g.Size, 1),
          upos_(g.Size, kNil)
    {
    }

    // Lowers `best` (a cover) while the caps allow.
    void Run(std::vector<std::uint32_t>& best, tRun& run, std::uint64_t& steps)
    {
        Start(best);
        std::uint32_t lastAdded = kNil;
        std::uint32_t lastRemoved = kNil;
        // Look at the clock about every 10^5 ball points walked.
        const std::uint64_t ball = g_.BallSize();
        const std::uint64_t every = ball * ball >= 100000 ? 1 : ball * ball >= 10000 ? 8 : 64;
        while (!heap_.empty()) {
            if (uncovered_.empty()) {
                best = Rows();
                run.Best = best.size();
                run.Report(0, true);
                lastRemoved = RemoveAt(0);
                lastAdded = kNil;
                continue;
            }
            if (steps % every == 0) {
                if (run.MustEnd()) {
                    break;
                }
                run.Report(uncovered_.size());
            }
            if (run.Opt.Steps != 0 && steps >= run.Opt.Steps) {
                break;
            }
            ++steps;
            const std::uint32_t u =
                uncovered_[static_cast<std::size_t>(rng_() % uncovered_.size())];
            // The best move of a row one miss beyond u's reach one step towards
            // u: weight newly covered minus weight left uncovered, exactly.
            std::uint32_t from = kNil;
            std::uint32_t to = kNil;
            std::int64_t bestValue = 0;
            std::uint64_t ties = 0;
            if (g_.Level < g_.Dims) {
                g_.ForSphere(u, g_.Level + 1,
                             [&](std::uint32_t r, const std::uint32_t* taken, int n) {
                    if (!(flags_[r] & kRow)) {
                        return;
                    }
                    const auto lost = static_cast<std::int64_t>(loss_[pos_[r]]);
                    for (int j = 0; j < n; ++j) {
                        const std::uint32_t c = r - taken[j];
                        if ((flags_[c] & (kCentre | kRow)) != kCentre
                            || (stamp_[c] != 0 && steps - stamp_[c] <= kTenure)) {
                            continue;
                        }
                        std::int64_t value = -lost;
                        g_.ForBall(c, [&](std::uint32_t x) {
                            if ((flags_[x] & kInS)
                                && (cnt_[x] == 0 || (cnt_[x] == 1 && sum_[x] == r))) {
                                value += weight_[x];
                            }
                        });
                        if (from == kNil || value > bestValue) {
                            from = r;
                            to = c;
                            bestValue = value;
                            ties = 1;
                        } else if (value == bestValue && rng_() % ++ties == 0) {
                            from = r;
                            to = c;
                        }
                    }
                });
            }
            if (from != kNil) {
                RemoveAt(pos_[from]);
                stamp_[from] = steps;
                AddRow(to);
                lastRemoved = from;
                lastAdded = to;
            } else {
                // No row to move: put in the heaviest centre near u, then take out
                // the lightest row other than it.
                std::uint32_t pick = kNil;
                std::uint64_t pickScore = 0;
                g_.ForBall(u, [&](std::uint32_t c) {
                    if ((flags_[c] & (kCentre | kRow)) != kCentre || c == lastRemoved) {
                        return;
                    }
                    std::uint64_t score = 0;
                    g_.ForBall(c, [&](std::uint32_t x) {
                        if ((flags_[x] & kInS) && cnt_[x] == 0) {
                            score += weight_[x];
                        }
                    });
                    if (pick == kNil || score > pickScore
                        || (score == pickScore && stamp_[c] < stamp_[pick])) {
                        pick = c;
                        pickScore = score;
                    }
                });
                if (pick == kNil) {
                    pick = lastRemoved; // the only centre of the ball
                }
                AddRow(pick);
                lastAdded = pick;
                std::size_t at = 0;
                if (heap_[0] == lastAdded && heap_.size() > 1) {
                    at = 1;
                    if (heap_.size() > 2 && loss_[2] < loss_[1]) {
                        at = 2;
                    }
                }
                lastRemoved = RemoveAt(at);
                stamp_[lastRemoved] = steps;
            }
            // The points still uncovered weigh more.
            for (std::uint32_t x : uncovered_) {
                ++weight_[x];
            }
        }
    }

private:
    std::vector<std::uint32_t> Rows() const { return heap_; }

    void Start(const std::vector<std::uint32_t>& rows)
    {
        for (std::uint32_t r : rows) {
            flags_[r] |= kRow;
            g_.ForBall(r, [&](std::uint32_t x) {
                if (flags_[x] & kInS) {
                    ++cnt_[x];
                    sum_[x] += r;
                }
            });
        }
        for (std::uint32_t r : rows) {
            std::uint64_t loss = 0;
            g_.ForBall(r, [&](std::uint32_t x) {
                if ((flags_[x] & kInS) && cnt_[x] == 1) {
                    loss += weight_[x];
                }
            });
            Push(r, loss);
        }
        for (std::uint32_t x = 0; x < g_.Size; ++x) {
            if ((flags_[x] & kInS) && cnt_[x] == 0) {
                Uncover(x, true);
            }
        }
    }

    void AddRow(std::uint32_t c)
    {
        flags_[c] |= kRow;
        std::uint64_t loss = 0;
        g_.ForBall(c, [&](std::uint32_t x) {
            if (!(flags_[x] & kInS)) {
                return;
            }
            const std::uint16_t n = ++cnt_[x];
            sum_[x] += c;
            if (n == 1) {
                Uncover(x, false);
                loss += weight_[x];
            } else if (n == 2) {
                const auto other = static_cast<std::uint32_t>(sum_[x] - c);
                Adjust(other, loss_[pos_[other]] - weight_[x]);
            }
        });
        Push(c, loss);
    }

    std::uint32_t RemoveAt(std::size_t at)
    {
        const std::uint32_t r = heap_[at];
        Erase(at);
        flags_[r] = static_cast<std::uint8_t>(flags_[r] & ~kRow);
        g_.ForBall(r, [&](std::uint32_t x) {
            if (!(flags_[x] & kInS)) {
                return;
            }
            const std::uint16_t n = --cnt_[x];
            sum_[x] -= r;
            if (n == 0) {
                Uncover(x, true);
            } else if (n == 1) {
                const auto other = static_cast<std::uint32_t>(sum_[x]);
                Adjust(other, loss_[pos_[other]] + weight_[x]);
            }
        });
        return r;
    }

    void Uncover(std::uint32_t x, bool on)
    {
        if (on) {
            upos_[x] = static_cast<std::uint32_t>(uncovered_.size());
            uncovered_.push_back(x);
        } else if (upos_[x] != kNil) {
            const std::uint32_t last = uncovered_.back();
            uncovered_[upos_[x]] = last;
            upos_[last] = upos_[x];
            uncovered_.pop_back();
            upos_[x] = kNil;
        }
    }

    // The rows in a min-heap by loss (the weight of the points only they cover).
    void Place(std::size_t i, std::uint32_t r, std::uint64_t loss)
    {
        heap_[i] = r;
        loss_[i] = loss;
        pos_[r] = static_cast<std::uint32_t>(i);
    }
    void SiftUp(std::size_t i)
    {
        const std::uint32_t r = heap_[i];
        const std::uint64_t l = loss_[i];
        while (i > 0) {
            const std::size_t up = (i - 1) / 2;
            if (loss_[up] <= l) {
                break;
            }
            Place(i, heap_[up], loss_[up]);
            i = up;
        }
        Place(i, r, l);
    }
    void SiftDown(std::size_t i)
    {
        const std::uint32_t r = heap_[i];
        const std::uint64_t l = loss_[i];
        const std::size_t n = heap_.size();
        for (;;) {
            std::size_t c = 2 * i + 1;
            if (c >= n) {
                break;
            }
            if (c + 1 < n && loss_[c + 1] < loss_[c]) {
                ++c;
            }
            if (loss_[c] >= l) {
                break;
            }
            Place(i, heap_[c], loss_[c]);
            i = c;
        }
        Place(i, r, l);
    }
    void Push(std::uint32_t r, std::uint64_t loss)
    {
        heap_.push_back(r);
        loss_.push_back(loss);
        pos_[r] = static_cast<std::uint32_t>(heap_.size() - 1);
        SiftUp(heap_.size() - 1);
    }
    void Erase(std::size_t i)
    {
        pos_[heap_[i]] = kNil;
        const std::uint32_t r = heap_.back();
        const std::uint64_t l = loss_.back();
        heap_.pop_back();
        loss_.pop_back();
        if (i < heap_.size()) {
            Place(i, r, l);
            SiftUp(i);
            SiftDown(pos_[r]);
        }
    }
    void Adjust(std::uint32_t r, std::uint64_t loss)
    {
        const std::size_t i = pos_[r];
        loss_[i] = loss;
        SiftUp(i);
        SiftDown(pos_[r]);
    }

    const tGrid& g_;
    std::vector<std::uint8_t>& flags_;
    std::mt19937_64 rng_;
    std::vector<std::uint64_t> stamp_; // the step a centre last moved
    std::vector<std::uint32_t> pos_;   // a row's place in the heap
    std::vector<std::uint16_t> cnt_;   // rows within reach of a point of S
    std::vector<std::uint64_t> sum_;   // the sum of their numbers: the row itself when one
    std::vector<std::uint32_t> weight_;
    std::vector<std::uint32_t> upos_;
    std::vector<std::uint32_t> uncovered_;
    std::vector<std::uint32_t> heap_;
    std::vector<std::uint64_t> loss_;
};

constexpr std::uint64_t kSearchBytesPerPoint = 8 + 4 + 2 + 8 + 4 + 4 + 1;

} // namespace

tReduceResult ReduceSystem(int pairs, const tCombination* rows, std::size_t count,
                           const tReduceOptions& options,
                           const std::function<void(const tReduceProgress&)>& progress,
                           const std::atomic<bool>* stop)
{
    tRun run{options, progress, stop};
    tReduceResult result;
    if (pairs < 1 || pairs > MaxPairs) {
        result.Error = QStringLiteral("A system has 1 to %1 pairs, not %2.").arg(MaxPairs).arg(pairs);
        return result;
    }
    if (options.Level < 1 || options.Level > 3) {
        result.Error = QStringLiteral("The level is 1, 2 or 3, not %1.").arg(options.Level);
        return result;
    }
    // Stopped before a cover smaller than the system was found.
    const auto nothingSmaller = [&result] {
        result.Stopped = true;
        result.NothingSmaller = true;
        result.Ok = true;
        return result;
    };
    for (std::size_t r = 0; r < count; ++r) {
        if (r % (kStopCheckRows * 64) == 0 && run.Stopped()) {
            return nothingSmaller();
        }
        for (int p = 1; p <= pairs; ++p) {
            if (rows[r][static_cast<std::size_t>(p)] > 2) {
                result.Error = QStringLiteral("Combination %1 holds an outcome code %2 at pair %3.")
                                   .arg(r + 1)
                                   .arg(rows[r][static_cast<std::size_t>(p)])
                                   .arg(p);
                return result;
            }
        }
    }
    if (count == 0) {
        result.Ok = true;
        return result;
    }

    try {
        const tMarkSpace space = SpaceOfRows(pairs, rows, count);
        if (run.Stopped()) {
            return nothingSmaller();
        }
        const tGrid g(space, options.Level);
        std::vector<std::uint8_t> flags(g.Size, options.OwnCentres ? 0 : kCentre);
        std::uint64_t points = 0;
        for (std::size_t r = 0; r < count; ++r) {
            if (r % (kStopCheckRows * 64) == 0 && run.Stopped()) {
                return nothingSmaller();
            }
            std::uint8_t& f = flags[IndexOf(space, rows[r])];
            if (!(f & kInS)) {
                ++points;
            }
            f |= kInS | kCentre;
        }
        result.Distinct = points;

        // The best cover so far: at first the system itself (not spelt out).
        std::vector<std::uint32_t> best;
        bool bestIsSystem = true;
        auto offer = [&](std::vector<std::uint32_t>& rowsFound) {
            if (bestIsSystem ? rowsFound.size() < points : rowsFound.size() < best.size()) {
                best.swap(rowsFound);
                bestIsSystem = false;
                run.Best = best.size();
            }
        };
        run.Best = points;
        run.Report(points, true);

        if (points > 1) {
            if (!options.OwnCentres) {
                std::vector<std::uint32_t> wheel = ShippedWheel(g, space, options, run);
                if (!wheel.empty()) {
                    DropRedundant(g, flags, wheel, run);
                    result.WheelRows = wheel.size();
                    offer(wheel);
                }
            }
            // On the whole marks' space the shipped wheel comes from far longer
            // searches than a greedy: the greedy is left out there.
            const bool wheelOnFullSpace = result.WheelRows > 0 && points == g.Size;
            std::vector<std::uint32_t> greedy;
            if (!wheelOnFullSpace && !run.MustEnd()
                && GreedyCover(g, flags, points, greedy, run)) {
                DropRedundant(g, flags, greedy, run);
                result.GreedyRows = greedy.size();
                offer(greedy);
            }
            std::vector<std::uint32_t>().swap(greedy);
            run.Report(0, true);
            const bool capped = options.Seconds > 0 || options.Steps > 0;
            if (capped && !bestIsSystem && best.size() > 1 && !run.MustEnd()
                && std::uint64_t(g.Size) * kSearchBytesPerPoint <= options.SearchMemory) {
                tSearch search(g, flags, options.Seed);
                search.Run(best, run, result.Steps);
            }
        }
        if (bestIsSystem && run.Halted) {
            return nothingSmaller();
        }
        if (bestIsSystem) {
            for (std::uint32_t x = 0; x < g.Size; ++x) {
                if (flags[x] & kInS) {
                    best.push_back(x);
                }
            }
        }
        result.Stopped = run.Halted;

        std::sort(best.begin(), best.end());
        result.Rows.reserve(best.size());
        for (std::uint32_t x : best) {
            result.Rows.push_back(ResultAt(space, x));
        }

        // The exact engine has the last word (on a cover found here; the system
        // itself lies within no misses of itself).
        std::vector<std::uint8_t> dist;
        if (!bestIsSystem && !MissDistances(space, result.Rows.data(), result.Rows.size(), dist, tWorkControl{})) {
            result.Error = QStringLiteral("The check of the result did not finish.");
            result.Rows.clear();
            return result;
        }
        for (std::uint32_t x = 0; !bestIsSystem && x < g.Size; ++x) {
            if ((flags[x] & kInS) && dist[x] > options.Level) {
                result.Error = QStringLiteral("The result leaves a combination %1 misses away.")
                                   .arg(dist[x]);
                result.Rows.clear();
                return result;
            }
        }
        result.Ok = true;
    } catch (const std::bad_alloc&) {
        result = tReduceResult{};
        result.Error = QStringLiteral("Not enough memory to reduce %1 combinations.").arg(count);
    }
    result.Seconds = run.Elapsed();
    return result;
}

bool UseReducedWheel(AppState& st, const std::vector<tCombination>& rows, QString& description)
{
    CombinationStore list;
    if (rows.size() > std::size_t(0x7FFFFFF0) || !list.Resize(rows.size() + 10)) {
        return false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        list[i + 1] = rows[i];
    }
    st.CombinationList = std::move(list);
    st.CombinationCount = static_cast<std::int32_t>(rows.size());
    if (st.WheelMode != tWheelKind::Reduced) {
        st.ReducedFromMode = st.WheelMode;
    }
    st.WheelMode = tWheelKind::Reduced;
    // A language file from before reduced wheels has no word for them.
    const QString word = st.Words.LangReducedWheel.isEmpty() ? QStringLiteral("Reduced Wheel")
                                                             : st.Words.LangReducedWheel;
    description = WheelDescription(word, st.CombinationCount, st.Words.LangCombinations);
    return true;
}

std::size_t CoverLowerBound(int pairs, const tCombination* rows, std::size_t count, int level)
{
    if (count == 0 || pairs < 1 || pairs > MaxPairs) {
        return 0;
    }
    const tMarkSpace space = SpaceOfRows(pairs, rows, count);
    const tGrid g(space, level);
    std::vector<std::uint8_t> seen(g.Size, 0);
    std::size_t distinct = 0;
    for (std::size_t r = 0; r < count; ++r) {
        std::uint8_t& s = seen[IndexOf(space, rows[r])];
        distinct += s == 0 ? 1 : 0;
        s = 1;
    }
    const std::size_t ball = g.BallSize();
    return (distinct + ball - 1) / ball;
}

} // namespace rav
