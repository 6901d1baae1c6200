/*
 * Converts between covering sets and wheel rows, and turns a set of syndromes into a wheel. An
 * element stores a ternary digit i as bit i of its ones or twos mask and a binary digit i as bit i
 * of its bits mask. ElemsToCode and CodeToElems map between the two forms using that layout.
 * ExpandSyndromes lists the free coordinates once with the syndrome each adds, then solves the
 * identity coordinates for every chosen syndrome.
 */
#include "wgCover.h"

namespace wg {

Code ElemsToCode(const std::vector<Elem>& s, int t, int b)
{
    Code c;
    c.T = t;
    c.D = b;
    for (Elem e : s) {
        Row r{};
        for (int i = 0; i < t; ++i) {
            // Example: ternary digits 1,0,2 come from ones = 0b001 and twos = 0b100.
            r[i] = (Ones(e) >> i & 1) ? 1 : ((Twos(e) >> i & 1) ? 2 : 0);
        }
        for (int i = 0; i < b; ++i) {
            r[t + i] = (Bits(e) >> i) & 1;
        }
        c.Rows.push_back(r);
    }
    // Duplicate elements collapse here, so the code can have fewer rows than s.
    Canonical(c);
    return c;
}

std::vector<Elem> CodeToElems(const Code& c)
{
    std::vector<Elem> out;
    for (const Row& r : c.Rows) {
        std::uint32_t ones = 0, twos = 0, bits = 0;
        for (int i = 0; i < c.T; ++i) {
            if (r[i] == 1) {
                ones |= 1u << i;
            } else if (r[i] == 2) {
                twos |= 1u << i;
            }
        }
        for (int i = 0; i < c.D; ++i) {
            if (r[c.T + i]) {
                bits |= 1u << i;
            }
        }
        out.push_back(MakeElem(ones, twos, bits));
    }
    return out;
}

Code ExpandSyndromes(const std::vector<Elem>& s, int a, int b, int t, int d,
    const std::vector<Elem>& ternaryColumns, const std::vector<Elem>& binaryColumns)
{
    // Every assignment of the free coordinates with the syndrome it adds.
    std::vector<std::pair<Row, Elem>> free;
    // The free coordinates are those without a unit column, ternary a..t-1 and binary b..d-1.
    const int ft = t - a, fd = d - b;
    {
        Code all = WholeSpace(ft, fd);
        for (const Row& f : all.Rows) {
            Elem sum = 0;
            for (int i = 0; i < ft; ++i) {
                if (f[i] == 1) {
                    sum = Add(sum, ternaryColumns[a + i]);
                } else if (f[i] == 2) {
                    // Symbol 2 contributes the column twice, which Double gives.
                    sum = Add(sum, Double(ternaryColumns[a + i]));
                }
            }
            for (int i = 0; i < fd; ++i) {
                if (f[ft + i]) {
                    sum = Add(sum, binaryColumns[b + i]);
                }
            }
            free.emplace_back(f, sum);
        }
    }
    Code c;
    c.T = t;
    c.D = d;
    c.Rows.reserve(s.size() * free.size());
    for (Elem syn : s) {
        for (const auto& [f, sum] : free) {
            // With H = [I | A], the identity part must equal syn minus the free part's sum for Hx
            // to equal syn. The wheel thus has |s| times 3^ft 2^fd rows before duplicates are
            // dropped.
            const Elem id = Add(syn, Neg(sum)); // the identity coordinates
            Row r{};
            for (int i = 0; i < a; ++i) {
                r[i] = (Ones(id) >> i & 1) ? 1 : ((Twos(id) >> i & 1) ? 2 : 0);
            }
            for (int i = 0; i < ft; ++i) {
                r[a + i] = f[i];
            }
            for (int i = 0; i < b; ++i) {
                r[t + i] = (Bits(id) >> i) & 1;
            }
            for (int i = 0; i < fd; ++i) {
                r[t + b + i] = f[ft + i];
            }
            c.Rows.push_back(r);
        }
    }
    Canonical(c);
    return c;
}

} // namespace wg
