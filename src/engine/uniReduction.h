// Reducing a system to a guarantee. Given the distinct combinations S of a
// system and a level k (1..3), the reduction finds a smaller set of rows R such
// that every combination of S lies within k misses of some row of R. The rows
// are chosen among the combinations within the marks of S (the product of the
// outcomes that occur at each pair), or only among the combinations of S.
//
// How: a greedy cover with exact gains in bucket lists, redundant rows dropped;
// the shipped wheel of the marks' triples and doubles, mapped onto the marks,
// with the rows S does not need dropped; the smaller of the two is then lowered
// by a weighted local search at fixed size until the time or the steps are up.
// Every result is checked by the exact engine before it is returned.
#pragma once

#include "model/uniGlobal.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace rav {

struct tReduceOptions {
    int Level = 1;           // the misses allowed, 1..3
    bool OwnCentres = false; // rows only among the system's own combinations
    std::uint64_t Seed = 1;
    // Wall-clock cap of the whole reduction (0: none). The local search runs
    // while neither cap is reached; with both at 0 it does not run.
    double Seconds = 5;
    std::uint64_t Steps = 0; // local-search steps (0: no cap)
    // The program folder (trailing "/") whose "wheels/" hold the shipped
    // wheels; empty: no wheel is tried.
    QString ProgramFolder;
    // The local search needs about 32 bytes per result of the marks' space; it
    // is left out when that exceeds this many bytes.
    std::uint64_t SearchMemory = std::uint64_t(300) << 20;
};

struct tReduceProgress {
    std::size_t Best = 0;   // rows of the best complete result so far
    std::uint64_t Left = 0; // combinations of S the current work leaves uncovered
    double Elapsed = 0;     // seconds since the start
};

struct tReduceResult {
    bool Ok = false; // Rows are verified by the exact engine
    QString Error;   // why not, when Ok is false
    bool Stopped = false;       // the stop flag cut the work short
    // Stopped before any cover smaller than the system itself was found: Ok,
    // with no rows (the system stays as it is).
    bool NothingSmaller = false;
    std::size_t Distinct = 0;   // distinct combinations of the system
    std::vector<tCombination> Rows; // in the odometer order of the marks
    std::size_t GreedyRows = 0;     // the greedy start after pruning (0: not reached)
    std::size_t WheelRows = 0;      // the shipped wheel's start after pruning (0: none)
    std::uint64_t Steps = 0;        // local-search steps made
    double Seconds = 0;
};

// Reduces the system rows[0..count-1] of `pairs` pairs (bytes 1..pairs of each
// row). Duplicates count once. `progress` (optional) is called from the working
// thread about ten times a second; setting `*stop` ends the work within a
// fraction of a second, keeping the best verified result found so far.
tReduceResult ReduceSystem(int pairs, const tCombination* rows, std::size_t count,
                           const tReduceOptions& options,
                           const std::function<void(const tReduceProgress&)>& progress = {},
                           const std::atomic<bool>* stop = nullptr);

// Puts `rows` in place of the state's last wheel as a reduced wheel (noting in
// ReducedFromMode the kind it came from) and sets
// `description` to the word for "Reduced Wheel", " (", the count, " ", the word
// for "combinations", ")". Returns false, leaving the state as it was, when the
// list cannot hold the rows.
bool UseReducedWheel(AppState& st, const std::vector<tCombination>& rows, QString& description);

// The fewest rows the local search may reach: the sphere-covering bound, the
// distinct combinations over the largest ball. For the figures only.
std::size_t CoverLowerBound(int pairs, const tCombination* rows, std::size_t count, int level);

} // namespace rav
