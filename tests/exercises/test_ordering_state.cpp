// The ordering exercise's state on its own: the items loaded and shuffled into the rows,
// the learner's moves with the rows between shifting, and the check with its score.

#include "exercises/ordering_content.h"
#include "exercises/ordering_state.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// n items "Item 1*1#" .. "Item n*n#".
std::string Items(int n) {
    // Each item's correct row equals the number in its text, so Items(2) gives "Item 1*1#Item
    // 2*2#" and a test can read the expected row back from the text after any shuffle.
    std::string content;
    for (int k = 1; k <= n; ++k)
        content += "Item " + std::to_string(k) + "*" + std::to_string(k) + "#";
    return content;
}

// Seeding comes right before the load, so the same content and seed give the same shuffle, and a
// test can replay the draws or compare the generator's position afterwards.
TOrderingState loaded(const std::string& content, std::uint32_t seed = 1) {
    RandSeed(seed);
    TOrderingState state;
    state.Load(ParseDvContent(content));
    return state;
}

// Items and rows are numbered from 1 while the arrays start at 0, hence the k - 1 here and in the
// two accessors below. Callers must pass at least 1.
int rowOf(const TOrderingState& state, int k) {
    return state.RowOf()[static_cast<size_t>(k - 1)];
}
int itemAt(const TOrderingState& state, int row) {
    return state.ItemAt()[static_cast<size_t>(row - 1)];
}
const std::string& text(const TOrderingState& state, int k) {
    return state.ItemTexts()[static_cast<size_t>(k - 1)];
}

// The number of the item with this text, or 0.
int item(const TOrderingState& state, const std::string& t) {
    for (int k = 1; k <= state.ItemCount(); ++k)
        if (text(state, k) == t) return k;
    // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on with 0, which
    // is no item's number.
    ADD_FAILURE() << "no item " << t;
    return 0;
}

// The texts of the rows, top first.
std::vector<std::string> column(const TOrderingState& state) {
    std::vector<std::string> texts;
    for (int r = 1; r <= state.ItemCount(); ++r)
        texts.push_back(text(state, itemAt(state, r)));
    return texts;
}

// Every item stands in one row and every row holds the item that says it stands there.
void expectConsistent(const TOrderingState& state) {
    // One slot more than there are items lets a row number index directly; slot 0 stays unused.
    std::vector<bool> taken(static_cast<size_t>(state.ItemCount()) + 1, false);
    for (int k = 1; k <= state.ItemCount(); ++k) {
        const int r = rowOf(state, k);
        // The range is asserted fatally because r indexes taken and the state's array below. With
        // n items in n distinct rows from 1 to n, no row can be left empty.
        ASSERT_GE(r, 1) << k;
        ASSERT_LE(r, state.ItemCount()) << k;
        EXPECT_FALSE(taken[static_cast<size_t>(r)]) << "row " << r << " twice";
        taken[static_cast<size_t>(r)] = true;
        EXPECT_EQ(itemAt(state, r), k);
    }
}

// Puts the items in the order of the texts (row 1 first) with the learner's moves.
void arrange(TOrderingState& state, const std::vector<std::string>& texts) {
    // Filling from the top down keeps finished rows in place: the item wanted in row r still
    // stands at r or lower, so moving it up shifts only rows from r on. For c, a, b out of a, b,
    // c, the first move already gives the whole order.
    for (size_t r = 1; r <= texts.size(); ++r)
        state.Move(item(state, texts[r - 1]), static_cast<int>(r));
    // A fatal assertion leaves only this helper; the calling test carries on after it.
    ASSERT_EQ(column(state), texts);
}

} // namespace

// ---- Loading --------------------------------------------------------------------------------

TEST(OrderingState, LoadShufflesTheItemsWithTheirRowsIntoTheColumn) {
    // The test replays the shuffle on plain texts with the same seed, then compares the loaded
    // state with the result. This fixes the number of draws, their order and their ranges.
    const int n = 6;
    for (std::uint32_t seed : {2024u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // 2n swaps of two different items drawn from 1..n.
        std::vector<std::string> expected;
        for (int k = 1; k <= n; ++k)
            expected.push_back("Item " + std::to_string(k));
        RandSeed(seed);
        for (int round = 0; round < 2 * n; ++round) {
            int i = 0, j = 0;
            // Both numbers are drawn again when they are equal, so a round can use more than two
            // draws. The drawn values serve directly as indexes from 0.
            do {
                i = Random(n);
                j = Random(n);
            } while (i == j);
            std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
        }
        // This is the first number after the replayed shuffle. The load must leave the generator
        // at the same point, so one draw too many or too few would normally show up as a different
        // value.
        const int next = Random(1000);

        const TOrderingState state = loaded(Items(n), seed);
        EXPECT_EQ(Random(1000), next) << "the load drew exactly the shuffle's numbers";
        ASSERT_EQ(state.ItemCount(), n);
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(text(state, k), expected[static_cast<size_t>(k - 1)]) << k;
            // substr(5) skips "Item ", so "Item 3" yields 3, the row that was written beside it in
            // the content.
            EXPECT_EQ(state.TargetRow()[static_cast<size_t>(k - 1)],
                      std::stoi(text(state, k).substr(5)))
                << "the row travels with its item";
            EXPECT_EQ(rowOf(state, k), k) << "item k stands in row k";
            EXPECT_EQ(itemAt(state, k), k);
        }
        EXPECT_FALSE(state.Checked());
        EXPECT_TRUE(state.CanMove(1));
    }
}

// Fifteen items show the limit: the last one in the content is dropped, not a random one. One item
// or none must skip the shuffle, since two different items could never be drawn.
TEST(OrderingState, TheColumnKeepsFourteenItemsAndFewerThanTwoDrawNothing) {
    EXPECT_EQ(loaded(Items(15)).ItemCount(), 14);
    const TOrderingState fourteen = loaded(Items(15));
    for (int k = 1; k <= 14; ++k)
        EXPECT_NE(text(fourteen, k), "Item 15");

    for (const char* content : {"Alone*1#", ""}) {
        RandSeed(9);
        // The first draw after seeding is the reference: if the load draws nothing, the same value
        // comes up after it.
        const int first = Random(1000);
        const TOrderingState state = loaded(content, 9);
        EXPECT_EQ(Random(1000), first) << content;
        // For the empty string content[0] is the terminating zero, so no items are expected.
        EXPECT_EQ(state.ItemCount(), content[0] ? 1 : 0);
        expectConsistent(state);
    }
}

TEST(OrderingState, LoadStartsAfresh) {
    TOrderingState state = loaded(Items(5));
    // A move and a check first leave shifted rows, a checked flag and a score behind, so that the
    // second load has something to clear.
    state.Move(1, 5);
    state.Check();
    ASSERT_TRUE(state.Checked());
    state.Load(ParseDvContent("x*2#y*1#"));
    EXPECT_FALSE(state.Checked());
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 0);
    EXPECT_EQ(state.ItemCount(), 2);
    // The arrays are read up to kDvMaxItems, past the two loaded items, because leftovers of the
    // longer first exercise would sit in those slots.
    for (int k = 3; k <= kDvMaxItems; ++k) {
        EXPECT_EQ(text(state, k), "") << k;
        EXPECT_EQ(rowOf(state, k), 0) << k;
        EXPECT_EQ(itemAt(state, k), 0) << k;
    }
    expectConsistent(state);
    EXPECT_TRUE(state.CanMove(2));
}

// ---- The learner's moves --------------------------------------------------------------------

namespace {

// One drop on a column of six. In column, {1, 3, 4, 2, 5, 6} means that the item from row 2 now
// stands in row 4 and those from rows 3 and 4 each went up by one.
struct MoveCase {
    const char* name;
    int from;                // the row of the item moved
    int to;                  // the row it is dropped on
    std::vector<int> column; // afterwards, row by row: the row each item stood in before
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping its bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

// Rows 0 and 7 lie just outside the six rows and test both edges. The names become part of the
// test names, so they must be unique and hold only letters and digits.
const MoveCase kMoveCases[] = {
    {"DownShiftsTheRowsBetweenUp", 2, 4, {1, 3, 4, 2, 5, 6}},
    {"TopToBottomMovesEveryOtherUp", 1, 6, {2, 3, 4, 5, 6, 1}},
    {"UpShiftsTheRowsBetweenDown", 5, 2, {1, 5, 2, 3, 4, 6}},
    {"BottomToTopMovesEveryOtherDown", 6, 1, {6, 1, 2, 3, 4, 5}},
    {"OntoTheNextRowSwapsTheTwo", 3, 4, {1, 2, 4, 3, 5, 6}},
    {"OntoItsOwnRowNothingMoves", 3, 3, {1, 2, 3, 4, 5, 6}},
    {"AboveTheColumnNothingMoves", 3, 0, {1, 2, 3, 4, 5, 6}},
    {"BelowTheColumnNothingMoves", 3, 7, {1, 2, 3, 4, 5, 6}},
};

class OrderingMove : public ::testing::TestWithParam<MoveCase> {};

} // namespace

TEST_P(OrderingMove, TheItemTakesTheRowAndTheRowsBetweenShift) {
    const MoveCase& c = GetParam();
    TOrderingState state = loaded(Items(6), 11);
    // The column is recorded after the shuffle, so the expected order follows from the rows alone
    // and does not depend on the seed.
    const std::vector<std::string> before = column(state);
    std::vector<std::string> expected;
    for (int row : c.column)
        expected.push_back(before[static_cast<size_t>(row - 1)]);

    // The item is looked up before the move, because afterwards another one may stand in that row.
    const int k = itemAt(state, c.from);
    state.Move(k, c.to);
    EXPECT_EQ(column(state), expected);
    // A drop outside the column leaves the item in its old row, so only valid targets are compared
    // here.
    if (c.to >= 1 && c.to <= 6) {
        EXPECT_EQ(rowOf(state, k), c.to);
    }
    expectConsistent(state);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderingMove, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OrderingState, NoItemOrACheckedExerciseMovesNothing) {
    TOrderingState state = loaded(Items(4));
    const std::vector<std::string> before = column(state);
    EXPECT_FALSE(state.CanMove(0));
    EXPECT_FALSE(state.CanMove(5)) << "there are four items";
    // Move is called although CanMove refused the item: it has to reject the number itself and
    // leave the column alone.
    state.Move(5, 1);
    EXPECT_EQ(column(state), before);

    state.Check();
    EXPECT_FALSE(state.CanMove(1));
    // Moving row 1 to row 4 would change the column of an unchecked exercise, so an equal column
    // shows that the check has frozen the rows.
    state.Move(itemAt(state, 1), 4);
    EXPECT_EQ(column(state), before);
}

// ---- The check ------------------------------------------------------------------------------

namespace {

// Items are named by their texts because their numbers depend on the shuffle. In each case good
// and bad add up to the number of items.
struct CheckCase {
    const char* name;
    std::string content;
    std::vector<std::string> arranged; // the texts, row 1 first
    int good;
    int bad;
    std::vector<std::string> right; // the items standing in their correct row
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// In TwoSwapped, b belongs in row 2 but stands in row 4 and d the other way round, so a, c and e
// give 3 good and 2 bad. In TwoItemsForOneRow, a misses row 1 because b is there, and c stands in
// row 3 instead of 2.
const CheckCase kCheckCases[] = {
    {"AllRight", "a*1#b*2#c*3#d*4#", {"a", "b", "c", "d"}, 4, 0, {"a", "b", "c", "d"}},
    {"TwoSwapped", "a*1#b*2#c*3#d*4#e*5#", {"a", "d", "c", "b", "e"}, 3, 2, {"a", "c", "e"}},
    {"AllWrong", "a*1#b*2#c*3#", {"c", "a", "b"}, 0, 3, {}},
    // Items without a row read 0 and can never be right; the check still counts them.
    {"UnreadableRowsAreNeverRight",
     "first*1#second*two#third#",
     {"first", "second", "third"},
     1,
     2,
     {"first"}},
    {"ARowBeyondTheColumnIsNeverRight", "a*1#b*5#", {"a", "b"}, 1, 1, {"a"}},
    // Two items for one row: only the one standing there is right.
    {"TwoItemsForOneRow", "a*1#b*1#c*2#", {"b", "a", "c"}, 1, 2, {"b"}},
};

class OrderingCheck : public ::testing::TestWithParam<CheckCase> {};

} // namespace

TEST_P(OrderingCheck, AnItemIsRightInItsCorrectRow) {
    const CheckCase& c = GetParam();
    TOrderingState state = loaded(c.content, 3);
    // Arranging must come before the check, since a checked exercise accepts no more moves. It
    // also cancels the effect of the shuffle, so the seed does not affect the score.
    arrange(state, c.arranged);
    std::vector<int> rowsBefore;
    for (int k = 1; k <= state.ItemCount(); ++k)
        rowsBefore.push_back(rowOf(state, k));

    state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.GoodCount(), c.good);
    EXPECT_EQ(state.BadCount(), c.bad);
    for (int k = 1; k <= state.ItemCount(); ++k) {
        const bool right =
            std::find(c.right.begin(), c.right.end(), text(state, k)) != c.right.end();
        EXPECT_EQ(state.IsRight(k), right) << text(state, k);
        EXPECT_EQ(rowOf(state, k), rowsBefore[static_cast<size_t>(k - 1)])
            << "the learner's rows stay";
    }
    // Numbers just outside 1 to ItemCount() are no items and must answer false.
    EXPECT_FALSE(state.IsRight(0));
    EXPECT_FALSE(state.IsRight(state.ItemCount() + 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderingCheck, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OrderingState, CheckingWithoutMovingScoresTheShuffledOrder) {
    TOrderingState state = loaded(Items(7), 99);
    int inPlace = 0;
    // After a load item k stands in row k, so an item is already right exactly when its target row
    // equals its own number.
    for (int k = 1; k <= 7; ++k)
        if (state.TargetRow()[static_cast<size_t>(k - 1)] == k) ++inPlace;
    // If all seven were in place, the test could not tell a real comparison from a check that
    // calls everything right.
    ASSERT_LT(inPlace, 7) << "a seed that leaves some item out of place";
    state.Check();
    EXPECT_EQ(state.GoodCount(), inPlace);
    EXPECT_EQ(state.BadCount(), 7 - inPlace);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(state.IsRight(k), state.TargetRow()[static_cast<size_t>(k - 1)] == k) << k;
}

// An empty exercise still becomes checked, with both counts at 0.
TEST(OrderingState, WithNoItemsTheCheckCountsNothing) {
    TOrderingState state = loaded("");
    state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 0);
}
