// Unions of cosets where the matrix is searched around a search over the
// cosets. Annealing that moves a coset or a column at each step (the search
// over the matrix and the cosets together) judges a new column by the cosets
// as they happen to lie; here every change of one column is followed by a
// short tabu search that moves the cosets to suit the new matrix, and the
// change is judged by what that search reaches. Each step costs far more,
// but in small syndrome spaces at levels 2 and 3, where a column changes a
// large part of every ball, it finds unions that the joint search misses.
#pragma once

#include "wgMatrix.h"

#include <cstdint>
#include <random>

namespace wg {

// Looks for the goal's cosets of a code with T triples and D doubles whose
// syndromes in 3^A x 2^B reach every syndrome with at most R column multiples.
// Each of at most `Changes` steps gives one free column a new random value,
// runs `InnerSteps` tabu steps over the cosets from where they lie, and keeps
// the change if it leaves no more syndromes unreached, or with probability
// exp(-(increase) / temperature), the temperature falling from `Heat` to 0
// over the steps. Stops at the first cover, after `Changes` steps, or after
// `Seconds` (0: no cap; the cap makes the result depend on the machine's
// speed). Draws only from `rng`. Syndromes is empty if no cover was found;
// Left is the fewest syndromes left unreached at any kept step.
struct NestedLimits {
    std::uint64_t Changes = 0;
    std::uint64_t InnerSteps = 0;
    double Seconds = 0;
    double Heat = 1.0;
};
MatrixCover NestedMatrix(const CosetGoal& goal, const NestedLimits& limits, std::mt19937_64& rng);

// The largest syndrome space it takes on: it holds a table of all sums.
constexpr std::uint64_t kNestedMax = 6561;

} // namespace wg
