// Reduction figures, one run of each case on the machine at hand: the rows
// reached, the time and the memory beyond the system's own list (the peak
// resident size during the reduction over the size before it). Every result is
// verified by the reduction itself; a case whose rows, time or memory miss the
// target fails, and the program then exits non-zero.
// Usage: bench_reduce [-s S] [NAME...]   the cases named (n1, n1long, n2, n2x14, seven2,
//        seven3, full15), or every case; -s S caps every case at S seconds instead
//        (0: only the greedy and the shipped wheel, no local search).
#include "bench_memory.h"
#include "engine/uniGenerators.h"
#include "engine/uniReduction.h"
#include "model/uniGlobal.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace rav;

namespace {

// Resident set peak (VmHWM) in MB, after resetting it when asked.
double PeakMb(bool reset)
{
    if (reset) {
        bench::ResetPeak();
    }
    return static_cast<double>(bench::StatusKiB("VmHWM")) / 1024.0;
}

double RssMb()
{
    return static_cast<double>(bench::StatusKiB("VmRSS")) / 1024.0;
}

struct tCase {
    const char* Name;
    const char* What;
    int Triples;
    int Singles;
    const char* Bounds[6]; // Min1, MinX, Min2, Max1, MaxX, Max2; empty: the full wheel
    int Level;
    double Seconds;
    std::size_t Target;
    double MemoryMb; // 0: not measured against a target
};

const tCase kCases[] = {
    {"n1", "13 triples, 1: 4-7, X: 3-6, 2: 2-5", 13, 0, {"4", "3", "2", "7", "6", "5"}, 1, 2,
     58400, 0},
    {"n1long", "the same, searching on", 13, 0, {"4", "3", "2", "7", "6", "5"}, 1, 90, 57900, 0},
    {"n2", "the same", 13, 0, {"4", "3", "2", "7", "6", "5"}, 2, 15, 8540, 0},
    {"n2x14", "14 triples, 1: 5-8, X: 3-5, 2: 2-4", 14, 0, {"5", "3", "2", "8", "5", "4"}, 2, 60,
     14670, 0},
    {"seven2", "full wheel of 7 triples and 3 singles", 7, 3, {}, 2, 30, 34, 0},
    {"seven3", "full wheel of 7 triples and 3 singles", 7, 3, {}, 3, 30, 12, 0},
    {"full15", "full wheel of 15 triples", 15, 0, {}, 1, 60, 531441, 250},
};

double gSeconds = -1; // -s S: another cap for every case (0: greedy and wheel only)

// The system of a case as the viewer would hold it; nullptr when it cannot be made.
std::unique_ptr<AppState> MakeSystem(const tCase& c)
{
    auto st = std::make_unique<AppState>();
    st->GameCount = 1;
    st->CurrentGame = 1;
    st->Games[1].Pairs = c.Triples + c.Singles;
    for (int p = 1; p <= c.Triples; ++p) {
        st->Selection[p] = tSelectionEntry{3, {CodeHome, CodeDraw, CodeAway}};
    }
    for (int p = c.Triples + 1; p <= c.Triples + c.Singles; ++p) {
        st->Selection[p] = tSelectionEntry{1, {CodeHome, 0, 0}};
    }
    GenerationResult made;
    if (c.Bounds[0] == nullptr) {
        made = MakeFullWheel(*st, nullptr);
    } else {
        ConditionTexts bounds;
        for (int i = 0; i < 6; ++i) {
            bounds[i] = QString::fromLatin1(c.Bounds[i]);
        }
        made = MakeConditionedWheel(*st, bounds, nullptr);
    }
    if (!made.Ok) {
        std::printf("%-7s cannot make the system: %s\n", c.Name, qPrintable(made.Error));
        return nullptr;
    }
    return st;
}

bool RunCase(const tCase& c)
{
    const std::unique_ptr<AppState> st = MakeSystem(c);
    if (!st) {
        return false;
    }
    tReduceOptions opt;
    opt.Level = c.Level;
    opt.Seconds = gSeconds >= 0 ? gSeconds : c.Seconds;
    opt.Seed = 1;
    opt.ProgramFolder = QStringLiteral(RAVOLIN_SOURCE_DIR "/dist/");
    const double before = RssMb();
    PeakMb(true);
    const tReduceResult r =
        ReduceSystem(st->CurrentPairs(), st->CombinationList.Data() + 1,
                     static_cast<std::size_t>(st->CombinationCount), opt);
    const double extra = PeakMb(false) - before;
    const std::size_t bound = CoverLowerBound(st->CurrentPairs(), st->CombinationList.Data() + 1,
                                              static_cast<std::size_t>(st->CombinationCount),
                                              c.Level);
    const bool rowsOk = r.Ok && r.Rows.size() <= c.Target;
    const bool timeOk = r.Seconds <= c.Seconds + 0.5;
    const bool memOk = c.MemoryMb <= 0 || extra <= c.MemoryMb;
    std::printf("%-7s %-40s n-%d: %8zu combinations -> %7zu rows (target %zu, bound %zu; "
                "greedy %zu, wheel %zu, %llu steps) in %.1f s (cap %.0f s), %.0f MB beyond "
                "the list%s  %s\n",
                c.Name, c.What, c.Level, r.Distinct, r.Rows.size(), c.Target, bound, r.GreedyRows,
                r.WheelRows, static_cast<unsigned long long>(r.Steps), r.Seconds, c.Seconds,
                extra, c.MemoryMb > 0 ? qPrintable(QStringLiteral(" (target %1)").arg(c.MemoryMb))
                                      : "",
                rowsOk && timeOk && memOk ? "ok" : "MISSED");
    if (!r.Ok) {
        std::printf("        %s\n", qPrintable(r.Error));
    }
    std::fflush(stdout);
    return rowsOk && timeOk && memOk;
}

// How long a stop takes to come back with the best verified result, at several
// moments of the work on the largest conditioned system and on the largest full
// one. Target: a quarter of a second.
bool RunStopCase()
{
    constexpr double kTarget = 0.25;
    bool ok = true;
    for (const tCase& c : kCases) {
        if (std::strcmp(c.Name, "n2x14") != 0 && std::strcmp(c.Name, "full15") != 0) {
            continue;
        }
        const std::unique_ptr<AppState> st = MakeSystem(c);
        if (!st) {
            return false;
        }
        double worst = 0;
        for (const double after : {0.02, 0.3, 1.0, 3.0}) {
            tReduceOptions opt;
            opt.Level = c.Level;
            opt.Seconds = 600;
            opt.ProgramFolder = QStringLiteral(RAVOLIN_SOURCE_DIR "/dist/");
            std::atomic<bool> stop{false};
            std::atomic<bool> done{false};
            tReduceResult r;
            std::thread work([&] {
                r = ReduceSystem(st->CurrentPairs(), st->CombinationList.Data() + 1,
                                 static_cast<std::size_t>(st->CombinationCount), opt, {}, &stop);
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::duration<double>(after));
            const auto pressed = std::chrono::steady_clock::now();
            stop = true;
            work.join();
            const double latency =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
            worst = std::max(worst, latency);
            std::printf("stop    %-40s stopped after %.2f s: back in %.3f s with %s\n", c.What,
                        after, latency,
                        !r.Ok               ? "an error"
                        : r.NothingSmaller ? "nothing smaller yet"
                                           : qPrintable(QStringLiteral("%1 rows").arg(r.Rows.size())));
            std::fflush(stdout);
        }
        const bool caseOk = worst <= kTarget;
        std::printf("stop    %-40s worst %.3f s (target %.2f s)  %s\n", c.What, worst, kTarget,
                    caseOk ? "ok" : "MISSED");
        ok = ok && caseOk;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bool all = true;
    std::vector<const char*> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
            gSeconds = std::atof(argv[++i]);
        } else {
            names.push_back(argv[i]);
        }
    }
    for (const tCase& c : kCases) {
        bool wanted = names.empty();
        for (const char* name : names) {
            wanted = wanted || std::strcmp(name, c.Name) == 0;
        }
        if (wanted) {
            all = RunCase(c) && all;
        }
    }
    bool stopWanted = names.empty();
    for (const char* name : names) {
        stopWanted = stopWanted || std::strcmp(name, "stop") == 0;
    }
    if (stopWanted) {
        all = RunStopCase() && all;
    }
    return all ? 0 : 1;
}
