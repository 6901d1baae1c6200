// Local search for covering sets in a group Z3^a x Z2^b. A point covers the
// points it reaches by adding one of the ball's offsets; the search looks for a
// set of a given size that covers every point, with the number of uncovered
// points as cost, and lowers the size while it can.
//
// With unit vectors as columns the group is the space of the wheel itself and
// the ball is the Hamming ball. With a parity-check matrix H the group is the
// space of syndromes: a wheel {x : Hx in S} keeps radius R when S plus every sum
// of at most R column multiples is the whole syndrome space, and has |S| times
// 3^(t - a) 2^(b' - b) rows. Searching S is much smaller than searching the wheel.
#pragma once

#include "engine/uniCoverSearch.h"
#include "wgCode.h"

#include <cstdint>
#include <random>
#include <vector>

namespace wg {

// The covering searches live in the engine; the tool uses them by these names.
using rav::cover::Add;
using rav::cover::Bits;
using rav::cover::Deadline;
using rav::cover::Double;
using rav::cover::Elem;
using rav::cover::GreedyCover;
using rav::cover::HammingProblem;
using rav::cover::kWeightedTableMax;
using rav::cover::LowerCover;
using rav::cover::MakeElem;
using rav::cover::Neg;
using rav::cover::Now;
using rav::cover::Ones;
using rav::cover::SyndromeProblem;
using rav::cover::Twos;
using rav::cover::WeightedCover;
using rav::cover::WeightedFits;
using CoverProblem = rav::cover::tCoverProblem;
using SearchLimits = rav::cover::tCoverLimits;
using SearchOutcome = rav::cover::tCoverOutcome;
using WeightedLimits = rav::cover::tWeightedLimits;

// Rows of the wheel for a covering set of the Hamming problem.
Code ElemsToCode(const std::vector<Elem>& s, int t, int b);
std::vector<Elem> CodeToElems(const Code& c);

// The wheel {x : Hx in S} for a matrix H = [I | A] over a syndrome space of a
// ternary and b binary coordinates: columns 0..a-1 of the ternary part and
// 0..b-1 of the binary part are the unit columns. `ternaryColumns` has t
// entries, `binaryColumns` d entries.
Code ExpandSyndromes(const std::vector<Elem>& s, int a, int b, int t, int d,
    const std::vector<Elem>& ternaryColumns, const std::vector<Elem>& binaryColumns);

} // namespace wg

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

// Searches the matrix and the cosets at once (simulated annealing): a move
// either moves one coset or changes one column of the matrix; the cost is the
// number of syndromes that no chosen coset reaches with at most R column
// multiples. Looks for `cosets` cosets in the syndrome space 3^a x 2^b of a
// wheel with t triples and d doubles; gives up after `moves` moves. `heat`
// scales the annealing temperature (1: for level 1). Worth it
// where the syndrome space is small: there a random matrix rarely has a good
// union of cosets at all.
MatrixCover SearchMatrix(int t, int d, int a, int b, int R, std::size_t cosets,
    std::uint64_t moves, double seconds, double heat, std::mt19937_64& rng);

// The same search at level 1 as a tabu search: a step picks an unreached
// syndrome u and weighs every move that makes a coset reach it (each coset to
// each place within one column multiple of u, each free column to the
// difference between u and a coset), then makes the best move that is not
// held; a coset or column that moved is held for `tenure` to 2 `tenure`
// steps, unless moving it again leaves fewer syndromes unreached than any
// state seen before. Gives up after `steps` steps. Where the annealing
// settles a few syndromes short, weighing every such move finds covers it
// misses.
MatrixCover TabuMatrix(int t, int d, int a, int b, std::size_t cosets, std::uint64_t steps,
    double seconds, int tenure, std::mt19937_64& rng);

// The weight distribution of the wheel {x : Hx = 0} for the matrix with the
// given columns (ternary and binary parts apart, as the wheel is their
// product). Matrices whose codes differ in it are never equivalent, so it
// sorts matrices into kinds. Empty where the code has more than 3^7 x 2^10
// rows.
std::vector<int> KernelWeights(int a, int b, const std::vector<Elem>& ternaryColumns,
    const std::vector<Elem>& binaryColumns);

// Draws matrices at random, passes over every one whose code has a weight
// distribution already tried, and gives each new one a weighted search of
// `steps` steps over its cosets (for at most `kinds` kinds and half of
// `seconds`). Most random matrices fall into a few common kinds; a rare kind
// can have a union of cosets far smaller than any common one, and skipping the
// kinds already seen reaches it in a moment (where the code is too large to
// weigh, every matrix counts as a kind of its own). The `keep` kinds that came lowest
// then get weighted searches of `longSteps` steps in turn, for the rest of the
// time (`rounds` rounds where `seconds` is 0, no cap). Stops at `cosets`;
// returns the smallest union found, at any size.
MatrixCover WeightedMatrices(int t, int d, int a, int b, int R, std::size_t cosets,
    std::uint64_t steps, std::size_t kinds, std::size_t keep, std::uint64_t longSteps,
    int rounds, double seconds, std::mt19937_64& rng);

// Weighted searches of `steps` steps over the cosets of each of these
// matrices (their columns; the syndromes are ignored) in turn, from new
// starts, for `seconds` (`rounds` rounds where it is 0, no cap). Stops at
// `cosets`; returns the smallest union found, at any size.
MatrixCover LongCosetSearches(int a, int b, int R, const std::vector<MatrixCover>& matrices,
    std::size_t cosets, std::uint64_t steps, int rounds, double seconds, std::mt19937_64& rng);

} // namespace wg
