// Covering sets for the wheel library: the engine's local searches over a
// group Z3^a x Z2^b (engine/uniCoverSearch.h) under the tool's names, and the
// conversions between covering sets and wheels.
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
