// The sorting exercise's state on its own: the words loaded and shuffled, the learner's drops
// into the columns' slots, and the check with its score, its hints and the solution it fills
// in.

#include "exercises/sorting_content.h"
#include "exercises/sorting_state.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two categories of four rows, eight words.
const std::string kBreakfast = "2#4#Tom#Lucy#eggs*1#bacon*1#sausages*1#tea with milk*1#pancakes*2#"
                               "fruit and honey*2#orange juice*2#cappuccino*2#";

TSortingState loaded(const std::string& content, std::uint32_t seed = 1) {
    RandSeed(seed);
    TSortingState state;
    state.Load(DdScreenContent(ParseDdContent(content)));
    return state;
}

// The number of the word with this text, or 0.
int item(const TSortingState& state, const std::string& text) {
    for (int k = 1; k <= state.ItemCount(); ++k)
        if (state.ItemTexts()[static_cast<size_t>(k)] == text) return k;
    ADD_FAILURE() << "no word " << text;
    return 0;
}

// The learner drags the word with this text and lets it go over the column; the slot it
// takes (0: the bank).
int put(TSortingState& state, const std::string& text, int column) {
    const int k = item(state, text);
    EXPECT_TRUE(state.Take(k)) << text;
    return state.Drop(k, column);
}

} // namespace

// ---- Loading --------------------------------------------------------------------------------

TEST(SortingState, LoadKeepsTheColumnsAndShufflesTheWordsWithTheirCategories) {
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The order 2 x 8 swaps of two different words drawn from the generator give.
        const TDdScreenContent content = DdScreenContent(ParseDdContent(kBreakfast));
        std::vector<TDdItem> expected = content.Items;
        RandSeed(seed);
        for (int round = 0; round < 16; ++round) {
            int i = 0, j = 0;
            do {
                i = Random(8);
                j = Random(8);
            } while (i == j);
            std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
        }
        const int next = Random(1000);

        RandSeed(seed);
        TSortingState state;
        state.Load(content);
        EXPECT_EQ(Random(1000), next) << "the load drew exactly the shuffle's numbers";

        EXPECT_EQ(state.CategoryCount(), 2);
        EXPECT_EQ(state.RowCount(), 5) << "the title row and four slot rows";
        EXPECT_EQ(state.CategoryTitles()[1], "Tom");
        EXPECT_EQ(state.CategoryTitles()[2], "Lucy");
        ASSERT_EQ(state.ItemCount(), 8);
        for (int k = 1; k <= 8; ++k) {
            const size_t i = static_cast<size_t>(k);
            EXPECT_EQ(state.ItemTexts()[i], expected[i - 1].Text) << k;
            EXPECT_EQ(state.ItemCategory()[i], expected[i - 1].Category) << k;
            EXPECT_EQ(state.ItemColumn()[i], 0) << "in the bank";
            EXPECT_EQ(state.SlotOf(k), 0);
        }
        EXPECT_FALSE(state.AnyDrag());
        EXPECT_FALSE(state.Checked());
    }
}

TEST(SortingState, FewerThanTwoWordsDrawNothing) {
    for (const char* content : {"1#3#A#only*1#", "1#3#A#"}) {
        RandSeed(5);
        const int first = Random(1000);
        RandSeed(5);
        TSortingState state;
        state.Load(DdScreenContent(ParseDdContent(content)));
        EXPECT_EQ(Random(1000), first) << content;
    }
}

TEST(SortingState, LoadStartsAfresh) {
    TSortingState state = loaded(kBreakfast);
    put(state, "eggs", 2);
    put(state, "bacon", 1);
    state.Check();
    ASSERT_TRUE(state.Checked());
    ASSERT_TRUE(state.AnyDrag());

    state.Load(DdScreenContent(ParseDdContent("1#2#Only#x*1#y*1#")));
    EXPECT_FALSE(state.Checked());
    EXPECT_FALSE(state.AnyDrag());
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 0);
    EXPECT_EQ(state.CategoryCount(), 1);
    EXPECT_EQ(state.CategoryTitles()[2], "") << "the old titles are gone";
    EXPECT_EQ(state.ItemCount(), 2);
    EXPECT_EQ(state.ItemTexts()[3], "") << "the old words are gone";
    for (int c = 0; c <= kDdMaxCategories; ++c)
        for (int s = 0; s <= kDdMaxSlots; ++s) {
            EXPECT_EQ(state.Slots()[static_cast<size_t>(c)][static_cast<size_t>(s)], 0);
            EXPECT_EQ(state.WrongWords()[static_cast<size_t>(c)][static_cast<size_t>(s)], "");
        }
    EXPECT_TRUE(state.Take(1)) << "the words move again";
}

// ---- The learner's drops --------------------------------------------------------------------

TEST(SortingState, ADroppedWordTakesTheFirstFreeSlotOfTheColumnUnderIt) {
    // Two columns of two rows; one drop after the other.
    struct Step {
        const char* what;
        const char* word;
        int column; // 0: over no column
        int slot;   // where the word lands, 0 in the bank
    };
    const Step steps[] = {
        {"into an empty column", "a1", 1, 1},
        {"into the next free slot", "b1", 1, 2},
        {"onto a full column: back to the bank", "b2", 1, 0},
        {"over no column: back to the bank, the slot freed", "a1", 0, 0},
        {"again within its own column: up to the freed slot", "b1", 1, 1},
        {"into a column beyond the table: the bank", "a2", 3, 0},
        {"into the other column, leaving its slot", "b1", 2, 1},
        {"the freed slot takes the next word", "a2", 1, 1},
    };
    TSortingState state = loaded("2#2#A#B#a1*1#a2*1#b1*2#b2*2#");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int k = item(state, step.word);
        EXPECT_EQ(put(state, step.word, step.column), step.slot);
        EXPECT_EQ(state.SlotOf(k), step.slot);
        EXPECT_EQ(state.ItemColumn()[static_cast<size_t>(k)], step.slot == 0 ? 0 : step.column);
        if (step.slot != 0) {
            EXPECT_EQ(
                state.Slots()[static_cast<size_t>(step.column)][static_cast<size_t>(step.slot)], k);
        }
    }
    // At the end only these two words stand in the columns.
    const std::map<std::pair<int, int>, std::string> expected = {{{1, 1}, "a2"}, {{2, 1}, "b1"}};
    for (int c = 1; c <= 2; ++c)
        for (int s = 1; s <= kDdMaxSlots; ++s) {
            const auto found = expected.find({c, s});
            const int k = state.Slots()[static_cast<size_t>(c)][static_cast<size_t>(s)];
            EXPECT_EQ(k == 0 ? "" : state.ItemTexts()[static_cast<size_t>(k)],
                      found == expected.end() ? "" : found->second)
                << "column " << c << " slot " << s;
        }
}

TEST(SortingState, ATableWithoutRowsTakesNoDrop) {
    TSortingState state = loaded("2#0#A#B#a*1#b*2#");
    EXPECT_EQ(state.RowCount(), 1);
    EXPECT_EQ(put(state, "a", 1), 0);
    EXPECT_EQ(state.ItemColumn()[static_cast<size_t>(item(state, "a"))], 0);
}

TEST(SortingState, NoWordOrACheckedExerciseMovesNothing) {
    TSortingState state = loaded(kBreakfast);
    EXPECT_FALSE(state.Take(0));
    EXPECT_FALSE(state.Take(9)) << "there are eight words";
    EXPECT_FALSE(state.AnyDrag()) << "a refused take is no drag";
    EXPECT_EQ(state.Drop(9, 1), 0);
    EXPECT_EQ(state.Slots()[1][1], 0);

    const int eggs = item(state, "eggs");
    ASSERT_EQ(put(state, "eggs", 1), 1);
    state.Check();
    EXPECT_FALSE(state.Take(eggs));
    EXPECT_EQ(state.Drop(eggs, 0), 1) << "it stays in its slot";
    EXPECT_EQ(state.ItemColumn()[static_cast<size_t>(eggs)], 1);
    EXPECT_EQ(state.Slots()[1][1], eggs);
}

// ---- The check ------------------------------------------------------------------------------

namespace {

struct CheckCase {
    const char* name;
    std::string content;
    std::vector<std::pair<std::string, int>> drops; // word, column, in this order
    int good;
    int bad;
    // Per column, the hint of slots 1 .. RowCount (the last is the slot under the table).
    std::vector<std::vector<std::string>> hints;
    // Words the solution found no slot for: it goes through the words in their order, so
    // these are the last ones.
    int leftInTheBank;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

const CheckCase kCheckCases[] = {
    {"AllRight",
     kBreakfast,
     {{"eggs", 1},
      {"bacon", 1},
      {"sausages", 1},
      {"tea with milk", 1},
      {"pancakes", 2},
      {"fruit and honey", 2},
      {"orange juice", 2},
      {"cappuccino", 2}},
     8,
     0,
     {{"", "", "", "", ""}, {"", "", "", "", ""}},
     0},
    {"SomeWrong",
     kBreakfast,
     {{"eggs", 1}, {"pancakes", 1}, {"bacon", 2}, {"orange juice", 2}},
     2,
     6,
     // A wrong word's slot keeps it as the hint, also when the solution fills it; a gap the
     // solution fills gets "-"; a right word's slot has none.
     {{"", "pancakes", "-", "-", ""}, {"bacon", "", "-", "-", ""}},
     0},
    {"NothingPlaced",
     kBreakfast,
     {},
     0,
     8,
     {{"-", "-", "-", "-", ""}, {"-", "-", "-", "-", ""}},
     0},
    {"AllWrong",
     "2#2#A#B#a1*1#a2*1#b1*2#b2*2#",
     {{"a1", 2}, {"a2", 2}, {"b1", 1}, {"b2", 1}},
     0,
     4,
     {{"b1", "b2", ""}, {"a1", "a2", ""}},
     0},
    {"MoreWordsThanRowsUseTheSlotUnderTheTable",
     "2#2#A#B#a1*1#a2*1#a3*1#b1*2#",
     {{"a1", 1}},
     1,
     3,
     {{"", "-", "-"}, {"-", "", ""}},
     0},
    {"AWordWithoutAnySlotStaysInTheBank", "1#1#A#a1*1#a2*1#a3*1#", {}, 0, 3, {{"-", "-"}}, 1},
    {"WithoutRowsTheSolutionUsesTheSlotUnderTheTable",
     "2#0#A#B#a*1#b*2#",
     {{"a", 1}},
     0,
     2,
     {{"-"}, {"-"}},
     0},
};

class SortingCheck : public ::testing::TestWithParam<CheckCase> {};

} // namespace

TEST_P(SortingCheck, CountsMarksAndFillsInTheSolution) {
    const CheckCase& c = GetParam();
    TSortingState state = loaded(c.content, 31);
    for (const auto& [word, column] : c.drops)
        put(state, word, column);
    const TSortingState::TColumnSlots before = state.Slots();
    std::map<int, std::pair<int, int>> rightBefore; // word -> its column and slot, when right
    for (int k = 1; k <= state.ItemCount(); ++k)
        if (state.ItemColumn()[static_cast<size_t>(k)] ==
            state.ItemCategory()[static_cast<size_t>(k)])
            rightBefore[k] = {state.ItemColumn()[static_cast<size_t>(k)], state.SlotOf(k)};

    state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.GoodCount(), c.good);
    EXPECT_EQ(state.BadCount(), c.bad);
    EXPECT_EQ(state.SlotsBeforeCheck(), before);

    ASSERT_EQ(static_cast<int>(c.hints.size()), state.CategoryCount());
    for (int column = 1; column <= state.CategoryCount(); ++column) {
        const std::vector<std::string>& hints = c.hints[static_cast<size_t>(column - 1)];
        ASSERT_EQ(static_cast<int>(hints.size()), state.RowCount());
        for (int s = 1; s <= kDdMaxSlots; ++s)
            EXPECT_EQ(state.WrongWords()[static_cast<size_t>(column)][static_cast<size_t>(s)],
                      s <= state.RowCount() ? hints[static_cast<size_t>(s - 1)] : "")
                << "column " << column << " slot " << s;
    }

    // The solution: every word in its own column (or in the bank when there is no slot left),
    // in the slot the state says, the right ones where they were.
    for (int k = 1; k <= state.ItemCount(); ++k) {
        const size_t i = static_cast<size_t>(k);
        const std::string& text = state.ItemTexts()[i];
        const bool banked = k > state.ItemCount() - c.leftInTheBank;
        EXPECT_EQ(state.ItemColumn()[i], banked ? 0 : state.ItemCategory()[i]) << text;
        const int slot = state.SlotOf(k);
        EXPECT_EQ(slot == 0, banked) << text;
        if (slot != 0) {
            EXPECT_EQ(state.Slots()[static_cast<size_t>(state.ItemColumn()[i])]
                                   [static_cast<size_t>(slot)],
                      k);
        }
        const auto right = rightBefore.find(k);
        if (right != rightBefore.end()) {
            EXPECT_EQ(std::make_pair(state.ItemColumn()[i], slot), right->second)
                << text << " stays";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SortingCheck, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SortingState, WithNoWordsTheCheckCountsNothing) {
    TSortingState state = loaded("1#3#A#");
    state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 0);
}

TEST(SortingState, TheExerciseIsCheckedOnce) {
    TSortingState state = loaded(kBreakfast);
    put(state, "eggs", 1);
    put(state, "pancakes", 1);
    state.Check();
    const TSortingState::TColumnSlots slots = state.Slots();
    const TSortingState::TSlotTexts hints = state.WrongWords();
    ASSERT_EQ(state.GoodCount(), 1);
    // A second check would find every word in its column after the solution.
    state.Check();
    EXPECT_EQ(state.GoodCount(), 1);
    EXPECT_EQ(state.BadCount(), 7);
    EXPECT_EQ(state.Slots(), slots);
    EXPECT_EQ(state.WrongWords(), hints);
}
