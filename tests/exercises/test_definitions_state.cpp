// The definitions state on its own: the definitions and the shuffle of their words on the
// program's generator, dropping words into slots and back into the word bank, and the check
// with its marks, the learner's entries and the score.

#include "exercises/definitions_state.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<std::string, std::string>;

// A word's place in this list, counted from 1, is its definition number in the tests below: 1 is
// river, 2 bread, 3 key, 4 teacher. Reordering the list would break the expectations that use
// these numbers.
const std::vector<Item> kFour = {{"river", "a large natural stream of water"},
                                 {"bread", "a food made from flour and water"},
                                 {"key", "a small piece of metal that opens a lock"},
                                 {"teacher", "a person who helps people to learn"}};

// Joins the items in the written form that ParseDfContent reads: word, "*", definition, "#".
// Nothing is escaped, so an item that held either sign would not come back as it went in. An empty
// list gives an empty string.
std::string Content(const std::vector<Item>& items) {
    std::string content;
    for (const Item& item : items)
        content += item.first + "*" + item.second + "#";
    return content;
}

// The seed is set right before Load because Load draws its shuffle from the program's one
// generator. The same content and seed therefore give the same label order, whatever numbers
// earlier tests drew.
TDefinitionsState Loaded(const std::string& content, std::uint32_t seed = 1) {
    RandSeed(seed);
    TDefinitionsState state;
    state.Load(ParseDfContent(content));
    return state;
}
TDefinitionsState Loaded(const std::vector<Item>& items, std::uint32_t seed = 1) {
    return Loaded(Content(items), seed);
}

// The label (from 1) that carries the word of definition d.
int labelOf(const TDefinitionsState& state, int d) {
    // Labels count from 1 and the array from 0, hence k - 1. If LabelWord held 3, 1, 4, 2, the
    // label of definition 3 would be 1 and that of definition 2 would be 4.
    for (int k = 1; k <= state.ItemCount(); ++k)
        if (state.LabelWord()[static_cast<size_t>(k - 1)] == d) return k;
    // 0 is no label. Passed on to Drop it moves nothing and gives 0, so a test that expected a
    // real slot fails there.
    return 0;
}

// Gives 0 while the word lies in the bank. The label must be at least 1: with 0 the index would
// wrap round to a huge number.
int slotOf(const TDefinitionsState& state, int label) {
    return state.SlotOf()[static_cast<size_t>(label - 1)];
}
// The same placement seen from the slot's side, 0 for an empty slot. Tests read both this and
// slotOf after a drop, because the state keeps the two arrays and a move has to change them
// together.
int labelIn(const TDefinitionsState& state, int slot) {
    return state.SlotLabel()[static_cast<size_t>(slot - 1)];
}

} // namespace

// ---- Loading --------------------------------------------------------------------------------

TEST(DefinitionsStateLoad, TheLabelsAreShuffledFromTheGeneratorAsSeeded) {
    // The words and definitions carry their own numbers, so the text on a label can be compared
    // with the definition number stored for it.
    const int n = 6;
    std::vector<Item> items;
    for (int k = 1; k <= n; ++k)
        items.push_back({"w" + std::to_string(k), "definition " + std::to_string(k)});
    std::set<std::vector<int>> orders;
    for (const std::uint32_t seed : {1u, 2u, 3u, 1234u}) {
        // Worked out by hand: n swaps of two different labels 0 .. n-1.
        RandSeed(seed);
        // The values are definition numbers from 1, while the swaps pick positions from 0. With i
        // = 0 and j = 2 the untouched list becomes 3, 2, 1, 4, 5, 6.
        std::vector<int> expected = {1, 2, 3, 4, 5, 6};
        for (int round = 0; round < n; ++round) {
            int i = 0, j = 0;
            // When the two positions are equal, both are drawn again. Drawing only j again would
            // use up the generator's numbers differently, and the swaps after it would no longer
            // match those of Load.
            do {
                i = Random(n);
                j = Random(n);
            } while (i == j);
            std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
        }

        // Loaded sets the seed again, so Load starts from the same point of the sequence as the
        // loop above did.
        const TDefinitionsState state = Loaded(items, seed);
        ASSERT_EQ(state.ItemCount(), n);
        std::vector<int> order;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            order.push_back(state.LabelWord()[i]);
            // The text has to travel with the number in the swaps; a shuffle that moved only one
            // of the two arrays would fail here.
            EXPECT_EQ(state.LabelTexts()[i], "w" + std::to_string(state.LabelWord()[i]));
            // The definitions keep their written order; every word starts in the bank.
            EXPECT_EQ(state.Definitions()[i], "definition " + std::to_string(i + 1));
            EXPECT_EQ(state.SlotOf()[i], 0);
            EXPECT_EQ(state.SlotLabel()[i], 0);
        }
        EXPECT_EQ(order, expected) << "seed " << seed;
        orders.insert(order);
        EXPECT_FALSE(state.Checked());
    }
    // Two different orders among the four seeds are enough, since two seeds may happen to lead to
    // the same order.
    EXPECT_GE(orders.size(), 2u) << "different seeds give different orders";
}

// With a single item the search for two different labels would never end, as 0 is the only one to
// draw. Load has to skip the shuffle, which shows in the generator standing where it was.
TEST(DefinitionsStateLoad, FewerThanTwoItemsDrawNothingFromTheGenerator) {
    for (const std::string& content : {std::string("   "), std::string("alone*the only item#")}) {
        RandSeed(42);
        // The first number after seed 42 serves as the reference. Had Load drawn even once, the
        // draw after it would give a later number of the sequence, which out of a million values
        // is very unlikely to be the same.
        const int untouched = Random(1000000);
        RandSeed(42);
        TDefinitionsState state;
        state.Load(ParseDfContent(content));
        EXPECT_EQ(Random(1000000), untouched) << '"' << content << '"';
    }
}

TEST(DefinitionsStateLoad, KeepsTwelveItemsAndNothingOfAnEarlierExercise) {
    std::string thirteen;
    for (int k = 1; k <= 13; ++k)
        thirteen += "w" + std::to_string(k) + "*d" + std::to_string(k) + "#";
    TDefinitionsState state = Loaded(thirteen);
    // Thirteen items are written and the thirteenth is cut off, rather than the whole exercise
    // being refused or an earlier word being replaced.
    ASSERT_EQ(state.ItemCount(), 12);
    const std::set<std::string> words(state.LabelTexts().begin(), state.LabelTexts().end());
    EXPECT_EQ(words.size(), 12u);
    EXPECT_EQ(words.count("w13"), 0u);

    // A word placed and a check, then a shorter exercise: an item without its "*" is all word.
    state.Drop(labelOf(state, 3), {3});
    state.Check();
    // The second item has no closing "#" and is dropped, so one item is left: the word "nostar"
    // with an empty definition.
    state.Load(ParseDfContent("nostar#never*ended"));
    EXPECT_EQ(state.ItemCount(), 1);
    EXPECT_EQ(state.LabelTexts()[0], "nostar");
    EXPECT_EQ(state.Definitions()[0], "");
    EXPECT_FALSE(state.Checked());
    EXPECT_EQ(state.GoodCount(), 0);
    // Runs over the full arrays and not just the one item loaded, because leftovers of the
    // twelve-item exercise would sit in the higher places.
    for (size_t i = 0; i < static_cast<size_t>(kDfMaxItems); ++i) {
        EXPECT_EQ(state.SlotOf()[i], 0) << i;
        EXPECT_EQ(state.SlotLabel()[i], 0) << i;
        if (i > 0) {
            EXPECT_EQ(state.LabelTexts()[i], "") << i;
        }
    }
    // The check made on the earlier exercise had locked its words; loading has to lift that lock.
    EXPECT_TRUE(state.CanMove(1));
}

// ---- Dropping -----------------------------------------------------------------------------------

TEST(DefinitionsStateDrop, AWordTakesAnEmptySlotAndMovingItFreesTheFirst) {
    TDefinitionsState state = Loaded(kFour);
    // Which label carries "key" depends on the shuffle, so it is looked up and not written as a
    // number.
    const int key = labelOf(state, 3);
    EXPECT_EQ(state.Drop(key, {1}), 1);
    EXPECT_EQ(slotOf(state, key), 1);
    EXPECT_EQ(labelIn(state, 1), key);

    // The word goes straight from slot 1 to slot 4. Slot 1 must be emptied in the same step, or
    // the word would stand in two slots.
    EXPECT_EQ(state.Drop(key, {4}), 4);
    EXPECT_EQ(labelIn(state, 1), 0);
    EXPECT_EQ(labelIn(state, 4), key);
    // The freed slot takes another word.
    const int teacher = labelOf(state, 4);
    EXPECT_EQ(state.Drop(teacher, {1}), 1);
    EXPECT_EQ(labelIn(state, 1), teacher);
    // Dropped again on its own slot, it stays there.
    EXPECT_EQ(state.Drop(teacher, {1}), 1);
    EXPECT_EQ(labelIn(state, 1), teacher);
    // Dropped away from every slot, it goes back to the bank and frees its slot.
    EXPECT_EQ(state.Drop(key, {}), 0);
    EXPECT_EQ(slotOf(state, key), 0);
    EXPECT_EQ(labelIn(state, 4), 0);
}

TEST(DefinitionsStateDrop, ASlotHoldingAnotherWordSendsTheDroppedWordBack) {
    TDefinitionsState state = Loaded(kFour);
    const int river = labelOf(state, 1);
    const int bread = labelOf(state, 2);
    ASSERT_EQ(state.Drop(river, {3}), 3);
    // From the bank: it stays in the bank.
    EXPECT_EQ(state.Drop(bread, {3}), 0);
    EXPECT_EQ(labelIn(state, 3), river) << "the other word stays";
    // Drop answers with the slot the word ends up in, and 0 stands for the bank, so a refused word
    // and one taken home give the same result.
    EXPECT_EQ(slotOf(state, bread), 0);
    // From a slot: it leaves its own slot free and goes to the bank.
    ASSERT_EQ(state.Drop(bread, {1}), 1);
    EXPECT_EQ(state.Drop(bread, {3}), 0);
    EXPECT_EQ(slotOf(state, bread), 0);
    EXPECT_EQ(labelIn(state, 1), 0);
    EXPECT_EQ(labelIn(state, 3), river);
}

TEST(DefinitionsStateDrop, TheFirstSlotUnderThePointerThatTakesTheWordGetsIt) {
    // The slots under the pointer are tried in their order, with "key" already in slot 3 and
    // "river" in slot 1. For {3, 4} slot 3 is taken by another word, so "river" goes to 4; for {1,
    // 2} its own slot counts as free, so it stays in 1.
    const struct {
        const char* name;
        std::vector<int> under;
        int taken;
    } cases[] = {
        {"TheFirstOfTwoEmpty", {2, 4}, 2},
        {"PastAnOccupiedOne", {3, 4}, 4},
        {"ItsOwnBeforeAnEmptyOne", {1, 2}, 1},
        {"OnlyOccupied", {3}, 0},
    };
    for (const auto& c : cases) {
        TDefinitionsState state = Loaded(kFour);
        const int river = labelOf(state, 1);
        ASSERT_EQ(state.Drop(labelOf(state, 3), {3}), 3);
        ASSERT_EQ(state.Drop(river, {1}), 1);
        EXPECT_EQ(state.Drop(river, c.under), c.taken) << c.name;
        EXPECT_EQ(slotOf(state, river), c.taken) << c.name;
        for (int d = 1; d <= 4; ++d) {
            // "river" is expected in the taken slot, "key" still in 3 and nothing elsewhere. When
            // taken is 0 no slot matches, so slot 1, which "river" left, must be empty as well.
            const int expected = d == c.taken ? river : d == 3 ? labelOf(state, 3) : 0;
            EXPECT_EQ(labelIn(state, d), expected) << c.name << ", slot " << d;
        }
    }
}

TEST(DefinitionsStateDrop, OnlyShownWordsMoveAndNothingMovesAfterTheCheck) {
    TDefinitionsState state = Loaded(kFour);
    // Four items show the labels 1 to 4. Labels 5 and 12 have a place in the arrays but carry no
    // word, so they are refused like 0 and -1.
    for (const int label : {0, -1, 5, 12}) {
        EXPECT_FALSE(state.CanMove(label)) << label;
        EXPECT_EQ(state.Drop(label, {1}), 0) << label;
    }
    EXPECT_EQ(labelIn(state, 1), 0);

    const int key = labelOf(state, 3);
    const int teacher = labelOf(state, 4);
    ASSERT_EQ(state.Drop(key, {2}), 2);
    EXPECT_TRUE(state.CanMove(key));
    state.Check();
    EXPECT_FALSE(state.CanMove(key));
    // Before the check an empty list would send the word to the bank. Now Drop only reports where
    // the word already is: 2 for "key", 0 for "teacher".
    EXPECT_EQ(state.Drop(key, {}), 2) << "it stays in its slot";
    EXPECT_EQ(state.Drop(teacher, {4}), 0) << "it stays in the bank";
    EXPECT_EQ(labelIn(state, 2), key);
    EXPECT_EQ(labelIn(state, 4), 0);
}

// ---- Checking ---------------------------------------------------------------------------------

namespace {

struct CheckCase {
    const char* name;
    // Drops, in order: the word of definition first into slot second.
    std::vector<std::pair<int, int>> drops;
    int good;
    // The slots that get a mark, whether they hold another slot's word or nothing at all.
    std::set<int> marked;
    std::vector<std::string> entries; // the entry of every slot, "-" for an empty one
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// CheckCase. Failure messages then show the case's name instead of its bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class DefinitionsStateCheck : public ::testing::TestWithParam<CheckCase> {};

} // namespace

TEST_P(DefinitionsStateCheck, CountsTheWordsInTheirOwnSlotsAndMarksTheOtherSlots) {
    const CheckCase& c = GetParam();
    TDefinitionsState state = Loaded(kFour, 3);
    // Each drop must land where the case says, otherwise the check would run on a different layout
    // from the one described.
    for (const auto& [word, slot] : c.drops)
        ASSERT_EQ(state.Drop(labelOf(state, word), {slot}), slot);
    // Plain auto makes a copy, so the comparison after Check is with the old placement and not
    // with the array itself.
    const auto slotsBefore = state.SlotOf();
    state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.GoodCount(), c.good);
    // Empty slots count as bad. In "SomeWrong" slots 1 and 2 are right, slot 3 is empty and slot 4
    // holds "key", which gives 2 good and 2 bad.
    EXPECT_EQ(state.BadCount(), 4 - c.good);
    EXPECT_EQ(state.AllRight(), c.good == 4);
    for (int d = 1; d <= 4; ++d) {
        EXPECT_EQ(state.Marked(d), c.marked.count(d) == 1) << "slot " << d;
        EXPECT_EQ(state.Entry(d), c.entries[static_cast<size_t>(d - 1)]) << "slot " << d;
    }
    EXPECT_EQ(state.SlotOf(), slotsBefore) << "the words stay where the learner put them";

    // A second check counts nothing again.
    state.Check();
    EXPECT_EQ(state.GoodCount(), c.good);
    EXPECT_EQ(state.BadCount(), 4 - c.good);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionsStateCheck,
    ::testing::Values(
        CheckCase{"AllRight",
                  {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
                  4,
                  {},
                  {"river", "bread", "key", "teacher"}},
        // "key" in the slot of "teacher", "teacher" left in the bank.
        CheckCase{"SomeWrong", {{1, 1}, {2, 2}, {3, 4}}, 2, {3, 4}, {"river", "bread", "-", "key"}},
        CheckCase{
            "Exchanged", {{1, 2}, {2, 1}, {3, 3}}, 1, {1, 2, 4}, {"bread", "river", "key", "-"}},
        CheckCase{"NothingPlaced", {}, 0, {1, 2, 3, 4}, {"-", "-", "-", "-"}},
        // A word moved on from its own slot leaves that slot empty.
        CheckCase{
            "MovedOnFromItsOwnSlot", {{1, 1}, {1, 3}}, 0, {1, 2, 3, 4}, {"-", "-", "river", "-"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(DefinitionsStateCheckOddCases, AWordTwoItemsShareIsRightOnlyInItsOwnSlot) {
    TDefinitionsState state = Loaded({{"river", "a stream"}, {"river", "the same word again"}}, 4);
    // Both labels read the same, so labelOf tells them apart by definition number. Check compares
    // these numbers too: a comparison of texts would call the exchanged words right.
    ASSERT_EQ(state.LabelTexts()[0], "river");
    ASSERT_EQ(state.LabelTexts()[1], "river");
    ASSERT_EQ(state.Drop(labelOf(state, 1), {2}), 2);
    ASSERT_EQ(state.Drop(labelOf(state, 2), {1}), 1);
    state.Check();
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 2);
    EXPECT_TRUE(state.Marked(1));
    EXPECT_TRUE(state.Marked(2));
    EXPECT_EQ(state.Entry(1), "river");
}

TEST(DefinitionsStateCheckOddCases, AnExerciseWithoutItemsCountsNothing) {
    TDefinitionsState state = Loaded("");
    state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 0);
    // With no items there are no bad slots, and once checked that is enough for AllRight. Before
    // the check it stays false, as the next test shows.
    EXPECT_TRUE(state.AllRight()) << "nothing to move into its slot";
    EXPECT_FALSE(state.Marked(1));
}

TEST(DefinitionsStateCheckOddCases, BeforeTheCheckAndOutsideTheSlotsThereAreNoMarks) {
    TDefinitionsState state = Loaded(kFour);
    for (int d = 1; d <= 4; ++d)
        EXPECT_FALSE(state.Marked(d)) << d;
    EXPECT_FALSE(state.AllRight());
    state.Check();
    EXPECT_TRUE(state.Marked(4));
    // With four items in use, 0 lies before the first slot and 5 and 12 after the last one filled.
    // They read as unmarked and empty even after the check.
    for (const int d : {0, 5, 12}) {
        EXPECT_FALSE(state.Marked(d)) << d;
        EXPECT_EQ(state.Entry(d), "") << d;
    }
}
