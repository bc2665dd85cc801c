// The matching state on its own: the pairs and the shuffle of each column on the program's
// generator, selecting and joining items of the two columns, and the check with its marks,
// the partners shown in wrong rows and the score.

#include "exercises/matching_state.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// A content of n pairs "Left k" * "Right k".
std::string Pairs(int n) {
    // Each pair ends in '#', with '*' between its sides, so Pairs(2) is "Left 1*Right 1#Left
    // 2*Right 2#". Pairs(0) is the empty string, which loads as no pairs.
    std::string content;
    for (int k = 1; k <= n; ++k)
        content += "Left " + std::to_string(k) + "*Right " + std::to_string(k) + "#";
    return content;
}

// Seeding has to come before Load, because Load draws the shuffle from the shared generator. The
// same content and seed therefore give the same arrangement each time.
TMatchingState Loaded(const std::string& content, std::uint32_t seed = 1) {
    RandSeed(seed);
    TMatchingState state;
    state.Load(ParseHhContent(content));
    return state;
}

// The item of a column that belongs to pair p, or 0.
int itemOfPair(const std::array<int, TMatchingState::kSize>& pairs, int count, int p) {
    // Items are numbered from 1, so slot 0 is skipped and 0 is free to mean "not found".
    // SelectLeft and SelectRight refuse item 0, so a pair that is missing makes the assertions in
    // Arrange fail.
    for (int k = 1; k <= count; ++k)
        if (pairs[static_cast<size_t>(k)] == p) return k;
    return 0;
}

// Puts beside the left item of pair p the right item of pair partner[p - 1], row by row: the
// right item is selected after the row's left item, so it moves into that row.
void Arrange(TMatchingState& state, const std::vector<int>& partner) {
    // This works only if partner is a permutation of 1 .. PairCount. Each wanted item then stands
    // in this row or a later one, so the exchange never disturbs a finished row. With both columns
    // in order and partner {2, 3, 1}, the right column goes 1 2 3, then 2 1 3, then 2 3 1, and row
    // 3 needs no move.
    for (int r = 1; r <= state.PairCount(); ++r) {
        const int leftPair = state.LeftPair()[static_cast<size_t>(state.LeftInRow()[r])];
        const int wanted = partner[static_cast<size_t>(leftPair - 1)];
        ASSERT_TRUE(state.SelectLeft(state.LeftInRow()[r]));
        ASSERT_TRUE(state.SelectRight(itemOfPair(state.RightPair(), state.PairCount(), wanted)));
        // The result is ignored on purpose: Join returns false when the wanted item is already in
        // this row, and it clears both selections in that case too.
        state.Join(THhColumn::Right);
    }
    // A second pass over the finished rows catches a later exchange that upset an earlier row. A
    // failed ASSERT returns from this helper only, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    for (int r = 1; r <= state.PairCount(); ++r) {
        const int leftPair = state.LeftPair()[static_cast<size_t>(state.LeftInRow()[r])];
        const int rightPair = state.RightPair()[static_cast<size_t>(state.RightInRow()[r])];
        ASSERT_EQ(rightPair, partner[static_cast<size_t>(leftPair - 1)]) << "row " << r;
    }
}

// The row whose left item belongs to pair p.
int rowOfLeftPair(const TMatchingState& state, int p) {
    // Goes from pair to item through LeftPair, then from item to row. The shuffle decides which
    // row a pair lands in, so tests look rows up this way and do not assume row p.
    return state.RowOf(THhColumn::Left, itemOfPair(state.LeftPair(), state.PairCount(), p));
}

// The order of the two columns after seeding, worked out by hand: each column in turn gets n
// swaps of two different items 1 .. n.
std::array<std::vector<int>, 2> ExpectedColumns(std::uint32_t seed, int n) {
    // Seeded once for both columns: the second carries on in the sequence where the first stopped.
    // Seeding again for each column would give two equal columns.
    RandSeed(seed);
    std::array<std::vector<int>, 2> columns;
    for (std::vector<int>& column : columns) {
        // One slot more than n, so that the index is the item number; slot 0 stays 0 and is not
        // used.
        column.resize(static_cast<size_t>(n) + 1);
        for (int k = 1; k <= n; ++k)
            column[static_cast<size_t>(k)] = k;
        for (int round = 0; round < n; ++round) {
            int i = 0, j = 0;
            // Both numbers are drawn again when they are equal, and i is always drawn before j.
            // The count and order of draws must match those of Load, or every later swap differs.
            // With n = 1 the two could never differ, so n must not be 1.
            do {
                i = 1 + Random(n);
                j = 1 + Random(n);
            } while (i == j);
            std::swap(column[static_cast<size_t>(i)], column[static_cast<size_t>(j)]);
        }
    }
    return columns;
}

} // namespace

// ---- Loading --------------------------------------------------------------------------------

TEST(MatchingStateLoad, EachColumnIsShuffledOnItsOwnFromTheGeneratorAsSeeded) {
    const int n = 7;
    // Both flags gather over all seeds and items, since a single position may well agree by
    // chance.
    bool columnsDiffer = false;
    bool someShuffled = false;
    for (const std::uint32_t seed : {1u, 2u, 77u, 1234u}) {
        // The expected order is worked out first; Loaded then seeds again, so the draws made here
        // do not shift those of Load.
        const auto expected = ExpectedColumns(seed, n);
        const TMatchingState state = Loaded(Pairs(n), seed);
        ASSERT_EQ(state.PairCount(), n);
        for (int k = 1; k <= n; ++k) {
            const size_t i = static_cast<size_t>(k);
            EXPECT_EQ(state.LeftPair()[i], expected[0][i]) << "seed " << seed << " left " << k;
            EXPECT_EQ(state.RightPair()[i], expected[1][i]) << "seed " << seed << " right " << k;
            // The text must travel with its pair number: an item of pair 3 reads "Left 3" wherever
            // the shuffle put it.
            EXPECT_EQ(state.LeftTexts()[i], "Left " + std::to_string(state.LeftPair()[i]));
            EXPECT_EQ(state.RightTexts()[i], "Right " + std::to_string(state.RightPair()[i]));
            // The pairs as written, and item r standing in row r.
            EXPECT_EQ(state.PairLeftText()[i], "Left " + std::to_string(k));
            EXPECT_EQ(state.PairRightText()[i], "Right " + std::to_string(k));
            // The shuffle changes which pair item k belongs to, not where item k stands, so the
            // row tables start out as the identity.
            EXPECT_EQ(state.LeftInRow()[i], k);
            EXPECT_EQ(state.RightInRow()[i], k);
            columnsDiffer = columnsDiffer || state.LeftPair()[i] != state.RightPair()[i];
            someShuffled = someShuffled || state.LeftPair()[i] != k;
        }
        EXPECT_EQ(state.SelectedLeft(), 0);
        EXPECT_EQ(state.SelectedRight(), 0);
        EXPECT_FALSE(state.Checked());
    }
    EXPECT_TRUE(columnsDiffer) << "the columns are shuffled independently";
    EXPECT_TRUE(someShuffled);
}

TEST(MatchingStateLoad, FewerThanTwoPairsDrawNothingFromTheGenerator) {
    for (const std::string& content : {std::string(), std::string("only*one#")}) {
        RandSeed(42);
        // The first number after seeding serves as a probe. If Load drew anything, the next draw
        // would come from further along the sequence, and the wide range makes a chance match
        // unlikely.
        const int untouched = Random(1000000);
        RandSeed(42);
        TMatchingState state;
        state.Load(ParseHhContent(content));
        EXPECT_EQ(Random(1000000), untouched) << '"' << content << '"';
        EXPECT_EQ(state.PairCount(), content.empty() ? 0 : 1);
    }
}

TEST(MatchingStateLoad, KeepsTheFirstFourteenPairsAndNothingOfAnEarlierExercise) {
    TMatchingState state = Loaded(Pairs(16));
    ASSERT_EQ(state.PairCount(), 14);
    // Starts after slot 0, which belongs to no item. Equality with 1 .. 14 shows that pairs 15 and
    // 16 were dropped before the shuffle and did not replace earlier ones.
    std::set<int> leftPairs(state.LeftPair().begin() + 1, state.LeftPair().end());
    std::set<int> rightPairs(state.RightPair().begin() + 1, state.RightPair().end());
    std::set<int> first14;
    for (int p = 1; p <= 14; ++p)
        first14.insert(p);
    EXPECT_EQ(leftPairs, first14);
    EXPECT_EQ(rightPairs, first14);

    // Some moves and a check, then a shorter exercise.
    ASSERT_TRUE(state.SelectLeft(3));
    ASSERT_TRUE(state.SelectRight(9));
    state.Join(THhColumn::Right);
    // Leaves a selection open before the check, so the next Load has moved rows, a selection and a
    // finished check to clear.
    state.SelectLeft(2);
    state.Check();
    state.Load(ParseHhContent("a*b#c*d#e*f#"));
    EXPECT_EQ(state.PairCount(), 3);
    EXPECT_FALSE(state.Checked());
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.SelectedLeft(), 0);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(state.LeftInRow()[static_cast<size_t>(r)], r);
        EXPECT_EQ(state.RightInRow()[static_cast<size_t>(r)], r);
        EXPECT_EQ(state.Mark(r), THhMark::None);
    }
    // These slots were filled by the fourteen pairs before. They must be emptied, not merely left
    // beyond the new count of 3.
    for (int k = 4; k <= 14; ++k) {
        EXPECT_EQ(state.LeftTexts()[static_cast<size_t>(k)], "") << k;
        EXPECT_EQ(state.LeftInRow()[static_cast<size_t>(k)], 0) << k;
    }
    // The check had stopped all selecting; loading a new exercise lifts that.
    EXPECT_TRUE(state.SelectLeft(1)) << "moves are taken again";
}

// ---- Selecting and joining --------------------------------------------------------------------

TEST(MatchingStateMoves, TheItemOfTheColumnClickedLastMovesIntoTheRowOfTheOther) {
    struct Case {
        const char* name;
        THhColumn last;
    };
    for (const Case c :
         {Case{"left last", THhColumn::Left}, Case{"right last", THhColumn::Right}}) {
        SCOPED_TRACE(c.name);
        TMatchingState state = Loaded(Pairs(5), 9);
        // Plain auto takes copies, so the rows before the move stay available for comparison after
        // Join changes the state.
        const auto leftBefore = state.LeftInRow();
        const auto rightBefore = state.RightInRow();
        // Row 1's left item and row 4's right item.
        const int left = leftBefore[1];
        const int right = rightBefore[4];
        // The left item is selected first in both cases. Only the argument of Join tells which
        // column was clicked last and so which item moves.
        ASSERT_TRUE(state.SelectLeft(left));
        ASSERT_TRUE(state.SelectRight(right));
        EXPECT_TRUE(state.Join(c.last));
        EXPECT_EQ(state.SelectedLeft(), 0);
        EXPECT_EQ(state.SelectedRight(), 0);
        if (c.last == THhColumn::Right) {
            // The right item moves to row 1; row 1's right item takes row 4.
            EXPECT_EQ(state.RightInRow()[1], right);
            EXPECT_EQ(state.RightInRow()[4], rightBefore[1]);
            EXPECT_EQ(state.LeftInRow(), leftBefore) << "the other column stays";
        } else {
            EXPECT_EQ(state.LeftInRow()[4], left);
            EXPECT_EQ(state.LeftInRow()[1], leftBefore[4]);
            EXPECT_EQ(state.RightInRow(), rightBefore);
        }
        // A join is an exchange between two rows, here 1 and 4, so the other three must be
        // untouched in both columns.
        for (const int r : {2, 3, 5}) {
            EXPECT_EQ(state.LeftInRow()[static_cast<size_t>(r)],
                      leftBefore[static_cast<size_t>(r)]);
            EXPECT_EQ(state.RightInRow()[static_cast<size_t>(r)],
                      rightBefore[static_cast<size_t>(r)]);
        }
        // Either way the two items end in one row: row 1 when the right item moved to the left
        // one, row 4 when the left item moved to the right one.
        EXPECT_EQ(state.RowOf(THhColumn::Right, right), c.last == THhColumn::Right ? 1 : 4);
        EXPECT_EQ(state.RowOf(THhColumn::Left, left), c.last == THhColumn::Left ? 4 : 1);
    }
}

TEST(MatchingStateMoves, JoiningTwoItemsOfOneRowMovesNothingAndClearsTheSelection) {
    TMatchingState state = Loaded(Pairs(4));
    const auto leftBefore = state.LeftInRow();
    const auto rightBefore = state.RightInRow();
    ASSERT_TRUE(state.SelectLeft(leftBefore[2]));
    ASSERT_TRUE(state.SelectRight(rightBefore[2]));
    // False means that no item changed its row, not that the join was refused: both selections are
    // still used up.
    EXPECT_FALSE(state.Join(THhColumn::Right));
    EXPECT_EQ(state.LeftInRow(), leftBefore);
    EXPECT_EQ(state.RightInRow(), rightBefore);
    EXPECT_EQ(state.SelectedLeft(), 0);
    EXPECT_EQ(state.SelectedRight(), 0);
}

TEST(MatchingStateMoves, ASecondClickInOneColumnOnlyMovesTheSelection) {
    TMatchingState state = Loaded(Pairs(4));
    const auto leftBefore = state.LeftInRow();
    ASSERT_TRUE(state.SelectLeft(leftBefore[1]));
    ASSERT_TRUE(state.SelectLeft(leftBefore[2]));
    EXPECT_EQ(state.SelectedLeft(), leftBefore[2]);
    // Without a selection in the other column nothing is joined, and the selection stays.
    EXPECT_FALSE(state.Join(THhColumn::Left));
    EXPECT_EQ(state.SelectedLeft(), leftBefore[2]);
    EXPECT_EQ(state.LeftInRow(), leftBefore);

    // The other column pairs with the latest selection.
    const int right = state.RightInRow()[4];
    ASSERT_TRUE(state.SelectRight(right));
    EXPECT_TRUE(state.Join(THhColumn::Right));
    // The item lands in row 2, beside the second left item clicked, and not in row 1 beside the
    // first.
    EXPECT_EQ(state.RightInRow()[2], right);
}

TEST(MatchingStateMoves, ItemsThatAreNotShownCannotBeSelected) {
    TMatchingState state = Loaded(Pairs(4));
    ASSERT_TRUE(state.SelectLeft(2));
    ASSERT_TRUE(state.SelectRight(3));
    // With four pairs loaded, these are the value for "nothing selected", a negative number, the
    // first number past the last item, the highest item a full exercise has, and one beyond that.
    for (const int item : {0, -1, 5, 14, 15}) {
        EXPECT_FALSE(state.SelectLeft(item)) << item;
        EXPECT_FALSE(state.SelectRight(item)) << item;
    }
    EXPECT_EQ(state.SelectedLeft(), 2) << "a refused click keeps the selection";
    EXPECT_EQ(state.SelectedRight(), 3);
    // Row 0 stands for an item that is not on show.
    EXPECT_EQ(state.RowOf(THhColumn::Left, 5), 0);
}

TEST(MatchingStateMoves, AfterTheCheckNothingIsSelectedOrMoved) {
    TMatchingState state = Loaded(Pairs(4));
    ASSERT_TRUE(state.SelectLeft(state.LeftInRow()[1]));
    state.Check();
    EXPECT_EQ(state.SelectedLeft(), state.LeftInRow()[1]) << "the check leaves the selection";
    const auto rightBefore = state.RightInRow();
    // Both items are on show and could be selected before, so the refusal comes from the check
    // alone.
    EXPECT_FALSE(state.SelectRight(state.RightInRow()[3]));
    EXPECT_FALSE(state.SelectLeft(state.LeftInRow()[2]));
    EXPECT_EQ(state.SelectedRight(), 0);
    EXPECT_FALSE(state.Join(THhColumn::Right));
    EXPECT_EQ(state.RightInRow(), rightBefore);
}

// ---- Checking ---------------------------------------------------------------------------------

namespace {

// One arrangement and its expected score. The partner list holds each number 1 .. pairs once, as
// Arrange needs, and good plus bad equals pairs.
struct CheckCase {
    const char* name;
    int pairs;
    std::vector<int> partner; // the right pair put beside the left item of pair p
    int good;
    int bad;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class MatchingStateCheck : public ::testing::TestWithParam<CheckCase> {};

} // namespace

TEST_P(MatchingStateCheck, CountsTheTruePairsAndShowsTheSolutionOnlyWhenNotAllAreRight) {
    const CheckCase& c = GetParam();
    TMatchingState state = Loaded(Pairs(c.pairs), 5);
    ASSERT_NO_FATAL_FAILURE(Arrange(state, c.partner));
    const auto leftBefore = state.LeftInRow();
    const auto rightBefore = state.RightInRow();
    state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.GoodCount(), c.good);
    EXPECT_EQ(state.BadCount(), c.bad);
    // Also true for the case without pairs, where the loop below does not run.
    const bool allRight = c.bad == 0;
    for (int p = 1; p <= c.pairs; ++p) {
        const int r = rowOfLeftPair(state, p);
        const bool right = c.partner[static_cast<size_t>(p - 1)] == p;
        // Marks appear only when something is wrong. With all five pairs right, every row stays
        // None; with two of eight exchanged, those two rows are Wrong and the other six Right.
        const THhMark mark = allRight ? THhMark::None : right ? THhMark::Right : THhMark::Wrong;
        EXPECT_EQ(state.Mark(r), mark) << "pair " << p;
        // Every row reads as its true pair after the check.
        EXPECT_EQ(state.ShownRightText(r), "Right " + std::to_string(p)) << "pair " << p;
    }
    // The items stay where the learner put them.
    EXPECT_EQ(state.LeftInRow(), leftBefore);
    EXPECT_EQ(state.RightInRow(), rightBefore);
}

// In TwoExchanged, left 2 stands beside right 5 and left 5 beside right 2, which leaves 6 good and
// 2 bad. The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingStateCheck,
    ::testing::Values(CheckCase{"AllRight", 5, {1, 2, 3, 4, 5}, 5, 0},
                      CheckCase{"TwoExchanged", 8, {1, 5, 3, 4, 2, 6, 7, 8}, 6, 2},
                      CheckCase{"AllWrong", 3, {2, 3, 1}, 0, 3},
                      CheckCase{"OnePairIsRightAsItStands", 1, {1}, 1, 0},
                      CheckCase{"NoPairs", 0, {}, 0, 0}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(MatchingStateCheckOddCases, PairsWithTheSameLeftTextLeadToThePartnerOfTheLast) {
    TMatchingState state = Loaded("same*first#same*second#other*third#", 3);
    // "other" beside "first", the two "same" beside "second" and "third".
    ASSERT_NO_FATAL_FAILURE(Arrange(state, {2, 3, 1}));
    state.Check();
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 3);
    EXPECT_EQ(state.ShownRightText(rowOfLeftPair(state, 3)), "third");
    // The solution for a wrong row is looked up by its left text, and the last pair with that text
    // wins. Pair 1 was written with "first", yet its row shows "second", the partner of the later
    // "same".
    EXPECT_EQ(state.ShownRightText(rowOfLeftPair(state, 1)), "second");
    EXPECT_EQ(state.ShownRightText(rowOfLeftPair(state, 2)), "second");

    // A right row keeps its own text even when its left text is shared.
    TMatchingState some = Loaded("same*first#same*second#other*third#", 3);
    // Pair 1 now stands beside its own partner while pairs 2 and 3 are crossed, so one row is
    // right and the solution is shown for the other two.
    ASSERT_NO_FATAL_FAILURE(Arrange(some, {1, 3, 2}));
    some.Check();
    EXPECT_EQ(some.GoodCount(), 1);
    EXPECT_EQ(some.Mark(rowOfLeftPair(some, 1)), THhMark::Right);
    EXPECT_EQ(some.ShownRightText(rowOfLeftPair(some, 1)), "first");
    EXPECT_EQ(some.ShownRightText(rowOfLeftPair(some, 2)), "second");
    EXPECT_EQ(some.ShownRightText(rowOfLeftPair(some, 3)), "third");
}

TEST(MatchingStateCheckOddCases, RowsAreJudgedByPairNotByText) {
    // Two pairs written alike: crossing their right items makes both rows wrong, though they
    // read the same.
    TMatchingState state = Loaded("a*b#a*b#", 4);
    ASSERT_NO_FATAL_FAILURE(Arrange(state, {2, 1}));
    state.Check();
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 2);
    for (const int r : {1, 2}) {
        EXPECT_EQ(state.Mark(r), THhMark::Wrong);
        EXPECT_EQ(state.ShownRightText(r), "b");
    }
}

TEST(MatchingStateCheckOddCases, BeforeTheCheckAndOutsideTheRowsThereAreNoMarks) {
    TMatchingState state = Loaded(Pairs(3), 6);
    // No pair is its own partner in {3, 1, 2}, so all three rows will be wrong whichever way the
    // shuffle placed them.
    ASSERT_NO_FATAL_FAILURE(Arrange(state, {3, 1, 2}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(state.Mark(r), THhMark::None);
        // Until the check, a row shows the item that stands in it: RightInRow gives the item and
        // RightTexts its text, with no solution put in its place.
        EXPECT_EQ(
            state.ShownRightText(r),
            state.RightTexts()[static_cast<size_t>(state.RightInRow()[static_cast<size_t>(r)])]);
    }
    state.Check();
    EXPECT_EQ(state.Mark(1), THhMark::Wrong);
    // Row 0, the first row past the three in use and the last row of a full exercise all give no
    // mark and an empty text, even after a check that marked the real rows.
    for (const int r : {0, 4, 14}) {
        EXPECT_EQ(state.Mark(r), THhMark::None) << r;
        EXPECT_EQ(state.ShownRightText(r), "") << r;
    }
}
