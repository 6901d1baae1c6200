// The shared state's derived counts, the status line and the text functions.
#include "model/uniGlobal.h"

#include <gtest/gtest.h>

using namespace rav;

namespace {

using Marks = std::array<std::array<bool, 3>, MaxPairs>;

// Builds a state holding one game in slot 1 with the given pair count and makes that game current,
// since the selection, count and caption functions below read the current game's pair count.
AppState GameOf(int pairs)
{
    AppState st;
    st.Games[1] = tLutrija{QStringLiteral("Test"), pairs, 10};
    st.GameCount = 1;
    st.CurrentGame = 1;
    return st;
}

// Fills only the words the status line and guarantee caption use, so their exact text can be
// compared; every other word stays empty.
void English(AppState& st)
{
    st.Words.LangSelected = QStringLiteral("Selected");
    st.Words.LangSingles = QStringLiteral("Singles");
    st.Words.LangDoubles = QStringLiteral("Doubles");
    st.Words.LangTriples = QStringLiteral("Triples");
    st.Words.LangFullWheel = QStringLiteral("Full Wheel");
    st.Words.LangCombinations = QStringLiteral("combinations");
    st.Words.LangOf = QStringLiteral("of");
}

} // namespace

// Marks are indexed from pair 0 and column 0, while Selection is indexed from pair 1: m[0] lands
// in Selection[1]. Codes are listed in column order, whatever order the marks were set in.
TEST(Selection, CodesFollowColumnOrderNotClickOrder)
{
    AppState st = GameOf(10);
    Marks m{};
    m[0] = {true, false, true};  // "1" and "2"
    m[1] = {false, true, false}; // "X" only
    m[2] = {true, true, true};
    m[3] = {false, true, true};
    RebuildSelection(st, m);
    EXPECT_EQ(st.Selection[1].Count, 2);
    EXPECT_EQ(st.Selection[1].Codes[0], CodeHome);
    EXPECT_EQ(st.Selection[1].Codes[1], CodeAway);
    // The unused third slot holds 0, the same value as CodeDraw, so only Count tells a draw from
    // an empty slot.
    EXPECT_EQ(st.Selection[1].Codes[2], 0);
    EXPECT_EQ(st.Selection[2].Count, 1);
    EXPECT_EQ(st.Selection[2].Codes[0], CodeDraw);
    EXPECT_EQ(st.Selection[3].Count, 3);
    // Three marks give the codes 1, 0, 2; with the checks above, this ties CodeHome to 1, CodeDraw
    // to 0 and CodeAway to 2.
    EXPECT_EQ(st.Selection[3].Codes, (std::array<std::uint8_t, 3>{1, 0, 2}));
    EXPECT_EQ(st.Selection[4].Codes[0], CodeDraw);
    EXPECT_EQ(st.Selection[4].Codes[1], CodeAway);
    EXPECT_EQ(st.Selection[5].Count, 0);

    // A rebuild starts from zero: earlier codes do not linger.
    RebuildSelection(st, Marks{});
    // A rebuild from no marks resets both Count and every code slot, so nothing from the earlier
    // selection is left over.
    EXPECT_EQ(st.Selection[3].Count, 0);
    EXPECT_EQ(st.Selection[3].Codes, (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(Selection, CountsAndFullWheelSize)
{
    AppState st = GameOf(10);
    tSelectionCounts fresh = CountSelection(st);
    EXPECT_EQ(fresh.Singles + fresh.Doubles + fresh.Triples, 0);
    // An unmarked game reports a product of 0, not the empty product 1, so it shows no wheel at
    // all.
    EXPECT_EQ(fresh.Product, 0);
    EXPECT_FALSE(AllPairsMarked(st));

    Marks all{};
    for (auto& row : all) {
        row = {true, true, true};
    }
    RebuildSelection(st, all);
    EXPECT_EQ(CountSelection(st).Triples, 10);
    // Each of the 10 triple pairs multiplies the wheel by 3: 3^10 = 59049.
    EXPECT_EQ(CountSelection(st).Product, 59049);

    AppState big = GameOf(15);
    RebuildSelection(big, all);
    EXPECT_EQ(CountSelection(big).Triples, 15);
    // The same all-marked array gives 3^15 = 14348907 here, because the game's pair count decides
    // how many rows are read.
    EXPECT_EQ(CountSelection(big).Product, 14348907);
    EXPECT_TRUE(AllPairsMarked(big));

    // Marks on pairs above the game's count do not count.
    Marks partial{};
    for (int p = 0; p < 10; ++p) {
        partial[p] = {true, false, false};
    }
    // Index 12 is pair 13, beyond this 10-pair game, so its triple changes neither the counts nor
    // the product.
    partial[12] = {true, true, true};
    RebuildSelection(st, partial);
    EXPECT_EQ(CountSelection(st).Singles, 10);
    EXPECT_EQ(CountSelection(st).Triples, 0);
    // Ten singles give one combination: 1^10 = 1.
    EXPECT_EQ(CountSelection(st).Product, 1);
}

TEST(StatusLine, ExactTextForTheListedCases)
{
    AppState st = GameOf(10);
    English(st);
    EXPECT_EQ(StatusLineText(st),
              QStringLiteral(
                  "Selected: 0 Singles, 0 Doubles, 0 Triples.  Full Wheel: 0 combinations."));

    Marks m{};
    for (int p = 0; p < 7; ++p) {
        // Seven draw-only singles, two doubles and one triple give a full wheel of 1^7 × 2 × 2 × 3
        // = 12 combinations.
        m[p] = {false, true, false};
    }
    m[7] = {true, true, false};
    m[8] = {false, true, true};
    m[9] = {true, true, true};
    RebuildSelection(st, m);
    EXPECT_EQ(StatusLineText(st),
              QStringLiteral(
                  "Selected: 7 Singles, 2 Doubles, 1 Triples.  Full Wheel: 12 combinations."));

    Marks singles{};
    for (int p = 0; p < 10; ++p) {
        singles[p] = {true, false, false};
    }
    RebuildSelection(st, singles);
    EXPECT_TRUE(StatusLineText(st).endsWith(QStringLiteral("Full Wheel: 1 combinations.")));
    EXPECT_TRUE(AllPairsMarked(st));

    // Before a language is applied the words are empty; the numbers still stand.
    AppState bare = GameOf(10);
    // With every word empty, only the punctuation, the spacing and the numbers are left, which
    // shows the format supplies them around the words.
    EXPECT_EQ(StatusLineText(bare), QStringLiteral(": 0 , 0 , 0 .  : 0 ."));
}

TEST(Captions, GuaranteeAndPitch)
{
    AppState st = GameOf(14);
    English(st);
    // The caption is the pair count minus the level, the word for "of", then the pair count: 14 -
    // 1 = 13 and 14 - 3 = 11.
    EXPECT_EQ(GuaranteeCaption(st, 1), QStringLiteral("13 of 14"));
    EXPECT_EQ(GuaranteeCaption(st, 3), QStringLiteral("11 of 14"));
    st.Words.LangOf.clear();
    // An empty word leaves both spaces that surround it, hence the double space.
    EXPECT_EQ(GuaranteeCaption(st, 2), QStringLiteral("12  14"));

    // Expected RowPitch values for 10 to 15 pairs, indexed by pairs minus 10; the pitch shrinks as
    // the pair count grows.
    const int pitches[] = {36, 34, 32, 30, 28, 27};
    for (int n = 10; n <= 15; ++n) {
        EXPECT_EQ(RowPitch(n), pitches[n - 10]) << n;
    }
}

TEST(TextFunctions, RightLeftFirstCodeIsNumber)
{
    EXPECT_EQ(RightStr(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    // A count beyond the string's length returns the whole string, and a count of 0 returns an
    // empty string.
    EXPECT_EQ(RightStr(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(RightStr(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(LeftStr(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(LeftStr(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    // The code of the first character is returned as it stands, even when it is an '&'.
    EXPECT_EQ(FirstCharCode(QStringLiteral("&File")), int('&'));

    EXPECT_TRUE(IsNumber(QStringLiteral("0")));
    // A leading zero is accepted. The empty string, a sign, a surrounding blank, a letter and a
    // non-ASCII digit are all refused.
    EXPECT_TRUE(IsNumber(QStringLiteral("07")));
    EXPECT_FALSE(IsNumber(QString()));
    EXPECT_FALSE(IsNumber(QStringLiteral("-1")));
    EXPECT_FALSE(IsNumber(QStringLiteral(" 3")));
    EXPECT_FALSE(IsNumber(QStringLiteral("3 ")));
    EXPECT_FALSE(IsNumber(QStringLiteral("x")));
    EXPECT_FALSE(IsNumber(QStringLiteral("\u0663"))); // a digit of another script

    // Draw maps to 'X' and the two other codes to '1' and '2', the characters the ticket lines
    // use.
    EXPECT_EQ(OutcomeChar(CodeDraw), QLatin1Char('X'));
    EXPECT_EQ(OutcomeChar(CodeHome), QLatin1Char('1'));
    EXPECT_EQ(OutcomeChar(CodeAway), QLatin1Char('2'));
}

TEST(CombinationStore, ResizeKeepsCapacityAndReportsFailure)
{
    CombinationStore store;
    ASSERT_TRUE(store.Resize(100));
    store[99][15] = 7;
    // Capacity counts rows, and store[99][15] shows that each row has at least 16 entries.
    EXPECT_EQ(store.Capacity(), 100u);
    // A smaller request reuses the rows it has while they are at most twice
    // as many as it needs; a much smaller one gives the memory back.
    ASSERT_TRUE(store.Resize(50));
    // 50 is exactly half of 100, so the 100 rows are kept and the earlier value survives.
    EXPECT_EQ(store.Capacity(), 100u);
    EXPECT_EQ(store[99][15], 7);
    ASSERT_TRUE(store.Resize(49));
    // 100 rows would be more than twice the 49 asked for, so the store shrinks to exactly 49.
    EXPECT_EQ(store.Capacity(), 49u);
    ASSERT_TRUE(store.Resize(100));
    // An impossible request fails without throwing and leaves the store empty.
    EXPECT_FALSE(store.Resize(std::size_t(1) << 50));
    EXPECT_EQ(store.Capacity(), 0u);
    EXPECT_EQ(store.Data(), nullptr);
}
