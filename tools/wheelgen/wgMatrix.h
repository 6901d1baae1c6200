// Unions of cosets found together with their parity-check matrix: the
// matrix and the cosets annealed together, the same as a tabu search, and
// weighted searches over the cosets of matrices sorted into kinds.
#pragma once

#include "wgCover.h"

#include <cstdint>
#include <random>
#include <vector>

namespace wg {

// Columns of a parity-check matrix [I | A] for a syndrome space 3^a x 2^b:
// the unit vectors, then random ones, no two alike (up to a factor 2 for the
// ternary ones) while there are enough to choose from.
void RandomColumns(int a, int b, int t, int d, std::mt19937_64& rng, std::vector<Elem>& tc,
    std::vector<Elem>& bc);

// A union of cosets found together with its parity-check matrix.
struct MatrixCover {
    std::vector<Elem> TernaryColumns; // t columns, the first a the unit vectors
    std::vector<Elem> BinaryColumns;  // d columns, the first b the unit vectors
    std::vector<Elem> Syndromes;      // the chosen cosets; empty if none found
    std::size_t Left = 0;             // the fewest syndromes left unreached
};

// What a search over unions of cosets looks for: `Cosets` cosets of a wheel
// with T triples and D doubles at level R, in the syndrome space 3^A x 2^B.
struct CosetGoal {
    int T = 0;
    int D = 0;
    int A = 0;
    int B = 0;
    int R = 1;
    std::size_t Cosets = 0;
};

// Searches the matrix and the cosets at once (simulated annealing): a move
// either moves one coset or changes one column of the matrix; the cost is the
// number of syndromes that no chosen coset reaches with at most R column
// multiples. Gives up after `Moves` moves or `Seconds` (0: no cap). `Heat`
// scales the annealing temperature (1: for level 1). Worth it where the
// syndrome space is small: there a random matrix rarely has a good union of
// cosets at all.
struct AnnealLimits {
    std::uint64_t Moves = 0;
    double Seconds = 0;
    double Heat = 1.0;
};
MatrixCover SearchMatrix(const CosetGoal& goal, const AnnealLimits& limits, std::mt19937_64& rng);

// The same search at level 1 as a tabu search: a step picks an unreached
// syndrome u and weighs every move that makes a coset reach it (each coset to
// each place within one column multiple of u, each free column to the
// difference between u and a coset), then makes the best move that is not
// held; a coset or column that moved is held for `Tenure` to 2 `Tenure`
// steps, unless moving it again leaves fewer syndromes unreached than any
// state seen before. Gives up after `Steps` steps or `Seconds` (0: no cap).
// Where the annealing settles a few syndromes short, weighing every such
// move finds covers it misses. The goal's level is taken as 1.
struct TabuLimits {
    std::uint64_t Steps = 0;
    double Seconds = 0;
    int Tenure = 5;
};
MatrixCover TabuMatrix(const CosetGoal& goal, const TabuLimits& limits, std::mt19937_64& rng);

// The weight distribution of the wheel {x : Hx = 0} for the matrix with the
// given columns (ternary and binary parts apart, as the wheel is their
// product). Matrices whose codes differ in it are never equivalent, so it
// sorts matrices into kinds. Empty where the code has more than 3^7 x 2^10
// rows.
std::vector<int> KernelWeights(int a, int b, const std::vector<Elem>& ternaryColumns,
    const std::vector<Elem>& binaryColumns);

// Draws matrices at random, passes over every one whose code has a weight
// distribution already tried, and gives each new one a weighted search of
// `Steps` steps over its cosets (for at most `Kinds` kinds and half of
// `Seconds`). Most random matrices fall into a few common kinds; a rare kind
// can have a union of cosets far smaller than any common one, and skipping the
// kinds already seen reaches it in a moment (where the code is too large to
// weigh, every matrix counts as a kind of its own). The `Keep` kinds that came
// lowest then get weighted searches of `LongSteps` steps in turn, for the rest
// of the time (`Rounds` rounds where `Seconds` is 0, no cap). Stops at the
// goal's cosets; returns the smallest union found, at any size.
struct KindLimits {
    std::uint64_t Steps = 0;
    std::size_t Kinds = 0;
    std::size_t Keep = 0;
    std::uint64_t LongSteps = 0;
    int Rounds = 1;
    double Seconds = 0;
};
MatrixCover WeightedMatrices(const CosetGoal& goal, const KindLimits& limits, std::mt19937_64& rng);

// Weighted searches of `Steps` steps over the cosets of each of these
// matrices (their columns; the syndromes are ignored) in turn, from new
// starts, for `Seconds` (`Rounds` rounds where it is 0, no cap). Stops at the
// goal's cosets (its A, B and R are used); returns the smallest union found,
// at any size.
struct RoundLimits {
    std::uint64_t Steps = 0;
    int Rounds = 1;
    double Seconds = 0;
};
MatrixCover LongCosetSearches(const CosetGoal& goal, const std::vector<MatrixCover>& matrices,
    const RoundLimits& limits, std::mt19937_64& rng);

} // namespace wg
