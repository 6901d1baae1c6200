// The exact guarantee of a system, measured on random systems:
//   - the hit table and the holes of 10,000 random combinations over 15 triples
//     (14,348,907 results): at most 1.5 s and 16 MB beyond the system;
//   - the same with the multi-level table: at most 5 s and 150 MB;
//   - the whole report over 13 triples (1,594,323 results): under 0.2 s.
// Times are the median of several rounds; memory is the growth of the peak
// resident size over the resident size before the work (the peak is reset
// through /proc/self/clear_refs before each measured round).
// Usage: bench_guarantee [rounds]   (default 5). Exits 1 when a figure misses.
#ifndef _WIN32
#include "bench_memory.h"
#include "engine/uniHitTable.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace rav;

namespace {

using bench::ResetPeak;

long StatusKb(const char* field)
{
    return bench::StatusKiB(field);
}

std::vector<tCombination> RandomRows(int pairs, std::size_t count, unsigned seed)
{
    static constexpr std::uint8_t kCodes[3] = { CodeHome, CodeDraw, CodeAway };
    std::mt19937 rng(seed);
    std::vector<tCombination> rows(count);
    for (auto& row : rows) {
        row.fill(0);
        for (int p = 1; p <= pairs; ++p) {
            row[static_cast<std::size_t>(p)] = kCodes[rng() % 3];
        }
    }
    return rows;
}

struct tFigures {
    double MedianSeconds = 0;
    double PeakGrowthMb = 0;
    tGuaranteeReport Report;
};

tFigures Measure(const std::vector<tCombination>& rows, int pairs, bool levels, int rounds)
{
    tGuaranteeOptions options;
    options.MultiLevel = levels;
    tFigures f;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const bool peakKnown = ResetPeak();
        const long before = StatusKb("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        f.Report = MeasureGuarantee(pairs, rows.data(), rows.size(), options);
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (peakKnown) {
            f.PeakGrowthMb = std::max(f.PeakGrowthMb, (StatusKb("VmHWM") - before) / 1024.0);
        }
    }
    std::sort(times.begin(), times.end());
    f.MedianSeconds = times[times.size() / 2];
    return f;
}

bool Report(const char* what, const tFigures& f, double seconds, double megabytes)
{
    const bool ok = f.Report.Status == tGuaranteeStatus::Done && f.MedianSeconds <= seconds
        && (megabytes <= 0 || f.PeakGrowthMb <= megabytes);
    std::printf("%-46s %7.3f s (target %.1f)", what, f.MedianSeconds, seconds);
    if (megabytes > 0) {
        std::printf("  %6.1f MB (target %.0f)", f.PeakGrowthMb, megabytes);
    }
    std::printf("  guaranteed %d, %llu holes  %s\n", f.Report.Guaranteed,
                static_cast<unsigned long long>(f.Report.HoleCount), ok ? "ok" : "MISSED");
    for (const tLevelRow& row : f.Report.Levels) {
        std::printf("    %2d or more hits: least %llu, average %.3f\n", row.Hits,
                    static_cast<unsigned long long>(row.Least), row.Average);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!ResetPeak()) {
        std::printf("note: /proc/self/clear_refs is not writable; memory figures not taken\n");
    }
    const std::vector<tCombination> big = RandomRows(15, 10000, 1);
    const std::vector<tCombination> mid = RandomRows(13, 10000, 2);
    bool ok = true;
    std::printf("10,000 random combinations, median of %d rounds\n", rounds);
    ok &= Report("15 triples: hit table and holes", Measure(big, 15, false, rounds), 1.5, 16);
    ok &= Report("15 triples: with the multi-level table", Measure(big, 15, true, rounds), 5.0,
                 150);
    ok &= Report("13 triples: the whole report", Measure(mid, 13, true, rounds), 0.2, 0);
    return ok ? 0 : 1;
}
#else
int main()
{
    return 0;
}
#endif
