/*
 * Implements the helpers of the shared state: the row store the generators fill, the open game's
 * pair count, small string tests and cuts, and what is derived from the coupon's marks, namely
 * Selection, its counts, the status line and the guarantee caption. Every derived value reads the
 * pair count through AppState::CurrentPairs, which is 0 when no valid game is open, so the
 * counting functions then give 0 or false. CountSelection, StatusLineText and AllPairsMarked read
 * only Selection, so they see new marks only after RebuildSelection has run.
 */
#include "uniGlobal.h"

#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace rav {

// With 1000 rows held, a request for 600 keeps them (1000 / 2 = 500 <= 600), while 400 or 1001
// reallocates. An empty store, where rows_ is null, always allocates.
bool CombinationStore::Resize(std::size_t rows) noexcept
{
    // The rows at hand are kept for a list that needs at least half of them: a
    // small wheel after a large one gives the memory back.
    if (rows <= capacity_ && capacity_ / 2 <= rows && rows_) {
        return true;
    }
    // Release the old rows first, so a large list never needs twice the memory.
    rows_.reset();
    capacity_ = 0;
    // Default-initialised: the rows are not zero-filled, the generator writes them.
    tCombination* p = new (std::nothrow) tCombination[rows];
    if (p == nullptr) {
        return false;
    }
#ifdef __linux__
    // A large list is first touched by the generator row after row: large pages
    // spare the system most of the page faults (the full wheel of 15 triples
    // fills 230 MB).
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    // Only whole 2 MiB pages inside the block are advised: begin rounds the start up and end
    // rounds the block's end down, so a block smaller than one aligned page gets no advice.
    const auto begin = (reinterpret_cast<std::uintptr_t>(p) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(p + rows) & ~(kLargePage - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    rows_.reset(p);
    capacity_ = rows;
    return true;
}

void CombinationStore::Clear() noexcept
{
    rows_.reset();
    capacity_ = 0;
}

int AppState::CurrentPairs() const
{
    // Game numbers run from 1, and 0 means no game is open. Any number past GameCount is treated
    // the same way.
    if (CurrentGame < 1 || CurrentGame > GameCount) {
        return 0;
    }
    return Games[CurrentGame].Pairs;
}

QString RightStr(const QString& s, int n)
{
    // A zero or negative n gives the empty string, and a string no longer than n comes back whole.
    if (n <= 0) {
        return QString();
    }
    return s.size() <= n ? s : s.right(n);
}

QString LeftStr(const QString& s, int n)
{
    if (n <= 0) {
        return QString();
    }
    return s.left(n);
}

int FirstCharCode(const QString& s)
{
    return s.isEmpty() ? 0 : s.at(0).unicode();
}

// Only the ASCII digits count. A sign, a space or any other character makes it false, and so does
// the empty string.
bool IsNumber(const QString& s)
{
    if (s.isEmpty()) {
        return false;
    }
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

void RebuildSelection(AppState& st, const std::array<std::array<bool, 3>, MaxPairs>& marked)
{
    // ClearSelection zeroes every Count first, so each pair gets at most three codes in column
    // order. A pair with "1" and "2" marked gets Count 2 and Codes {1, 2}.
    static constexpr std::uint8_t columnCode[3] = {CodeHome, CodeDraw, CodeAway};
    st.ClearSelection();
    for (int p = 1; p <= MaxPairs; ++p) {
        tSelectionEntry& e = st.Selection[p];
        for (int o = 0; o < 3; ++o) {
            if (marked[p - 1][o]) {
                e.Codes[e.Count] = columnCode[o];
                ++e.Count;
            }
        }
    }
}

tSelectionCounts CountSelection(const AppState& st)
{
    tSelectionCounts c;
    c.Product = 1;
    const int n = st.CurrentPairs();
    // Pairs past the open game's count are ignored. An unmarked pair adds to no counter but makes
    // Product 0. Example: three pairs marked once, twice and three times give 1 single, 1 double,
    // 1 triple and Product 6.
    for (int p = 1; p <= n && p <= MaxPairs; ++p) {
        const int count = st.Selection[p].Count;
        if (count == 1) {
            ++c.Singles;
        } else if (count == 2) {
            ++c.Doubles;
        } else if (count == 3) {
            ++c.Triples;
        }
        c.Product *= count;
    }
    // With no game open the loop never runs and Product would stay 1, so it is set to 0.
    if (n < 1) {
        c.Product = 0;
    }
    return c;
}

QString StatusLineText(const AppState& st)
{
    const tSelectionCounts c = CountSelection(st);
    const tUiWords& w = st.Words;
    // Two spaces follow the period before the full-wheel part. The words are empty until a
    // language is applied, which leaves only the numbers and the punctuation.
    return w.LangSelected + QStringLiteral(": ") + QString::number(c.Singles) + QLatin1Char(' ')
           + w.LangSingles + QStringLiteral(", ") + QString::number(c.Doubles) + QLatin1Char(' ')
           + w.LangDoubles + QStringLiteral(", ") + QString::number(c.Triples) + QLatin1Char(' ')
           + w.LangTriples + QStringLiteral(". ") + QLatin1Char(' ') + w.LangFullWheel
           + QStringLiteral(": ") + QString::number(c.Product) + QLatin1Char(' ')
           + w.LangCombinations + QLatin1Char('.');
}

bool AllPairsMarked(const AppState& st)
{
    const int n = st.CurrentPairs();
    if (n < 1) {
        return false;
    }
    for (int p = 1; p <= n && p <= MaxPairs; ++p) {
        if (st.Selection[p].Count == 0) {
            return false;
        }
    }
    return true;
}

QString GuaranteeCaption(const AppState& st, int level)
{
    const int n = st.CurrentPairs();
    // Example: 13 pairs at level 2 give "11", the word LangOf, then "13".
    return QString::number(n - level) + QLatin1Char(' ') + st.Words.LangOf + QLatin1Char(' ')
           + QString::number(n);
}

int RowPitch(int pairs)
{
    // Pair counts outside 10..15 are clamped first, so the index is 0..5: 10 pairs give 36 and 15
    // pairs give 27.
    static constexpr int pitch[6] = {36, 34, 32, 30, 28, 27};
    if (pairs < MinPairs) {
        pairs = MinPairs;
    }
    if (pairs > MaxPairs) {
        pairs = MaxPairs;
    }
    return pitch[pairs - MinPairs];
}

QChar OutcomeChar(std::uint8_t code)
{
    // Codes 1 and 2 become the digits '1' and '2'.
    return code == CodeDraw ? QLatin1Char('X') : QChar(QLatin1Char(static_cast<char>('0' + code)));
}

} // namespace rav
