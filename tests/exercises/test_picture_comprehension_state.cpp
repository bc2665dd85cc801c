// The picture-comprehension rules on their own: the key list split and looked up in the
// items file, the shuffle, the clicks and the tries that take an item out of the round, the
// next item and the score.

#include "course/content.h"
#include "exercises/picture_comprehension_state.h"
#include "platform/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// An entry "k" whose pictures are "k_right", "k_wrong1", "k_wrong2".
TRozumienieZdanie Entry(const std::string& key) {
    // Each field carries the key, so a check can tell which entry an item came from, and the
    // picture names still show the right one after the shuffle. The recording has no extension
    // here; the state adds ".wav".
    return TRozumienieZdanie{key,
                             "rec_" + key,
                             "Polski " + key,
                             "Foreign " + key,
                             key + "_right",
                             key + "_wrong1",
                             key + "_wrong2"};
}

std::vector<TRozumienieZdanie> Entries(int n) {
    std::vector<TRozumienieZdanie> entries;
    for (int k = 1; k <= n; ++k)
        entries.push_back(Entry("i" + std::to_string(k)));
    return entries;
}

// Uses the same names i1, i2 and so on as Entries, so with an equal n every key finds its entry.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int k = 1; k <= n; ++k)
        keys.push_back("i" + std::to_string(k));
    return keys;
}

// A place of the current item that is not the right picture.
int WrongPlace(const TRozumienieState& state) {
    // Wraps round the three places: 1 gives 2, 2 gives 3, 3 gives 1. It needs a current item, so
    // the state must have been opened with at least one key that was found.
    return state.CurrentItem().RightPicture % 3 + 1;
}

class PictureState : public ::testing::Test {
protected:
    void SetUp() override { RandSeed(5); }
    TRozumienieState state;
};

} // namespace

// ---- Opening ----------------------------------------------------------------------------------

TEST(PictureKeys, AKeyListIsSplitAtEachEqualsSignUntilOnlyBlanksRemain) {
    struct Case {
        const char* list;
        std::vector<std::string> keys;
    };
    // An empty piece between two equals signs is kept as an empty key, while a rest of nothing but
    // blanks ends the list. So "w1==w3=" gives three keys and "w1=w2=  " gives two.
    const std::vector<Case> cases = {
        {"w1=w2=w3=", {"w1", "w2", "w3"}},
        {"w1=w2=  ", {"w1", "w2"}},
        {"w1=w2", {"w1", "w2"}},
        {"w1==w3=", {"w1", "", "w3"}},
        {" w1 = w2=", {" w1 ", " w2"}}, // keys are matched exactly
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRozumienieState::SplitKeys(c.list), c.keys) << "\"" << c.list << "\"";
}

TEST_F(PictureState, OpeningFillsEachItemFromItsEntryAndTheLastEntryWins) {
    std::vector<TRozumienieZdanie> entries = Entries(3);
    TRozumienieZdanie later = Entry("i2");
    later.Recording = "later";
    later.PolishText = "Późniejszy";
    entries.push_back(later);

    // The items follow the order of the keys, not that of the entries: i3 comes first here
    // although it stands after i2 in the file.
    const TRozumienieOpening opening = state.Open({"i3", "i2"}, entries);
    EXPECT_EQ(opening.Listed, 2);
    EXPECT_EQ(opening.Used, 2);
    EXPECT_TRUE(opening.Missing.empty());
    ASSERT_EQ(state.ItemCount(), 2);
    EXPECT_EQ(state.Current(), 1);

    const TRozumienieItem& first = state.Item(1);
    EXPECT_EQ(first.Key, "i3");
    EXPECT_EQ(first.Recording, "rec_i3.wav");
    EXPECT_EQ(first.ForeignText, "Foreign i3");
    EXPECT_EQ(first.PolishText, "Polski i3");
    // Compared in any order, because the shuffle has already moved the pictures.
    EXPECT_THAT(first.Pictures, UnorderedElementsAre("i3_right", "i3_wrong1", "i3_wrong2"));
    EXPECT_EQ(first.Tries, 0);
    EXPECT_FALSE(first.Solved);
    // i2 has two entries, and the one appended later supplies the whole item.
    EXPECT_EQ(state.Item(2).Recording, "later.wav");
    EXPECT_EQ(state.Item(2).PolishText, "Późniejszy");

    EXPECT_EQ(state.Right(), 0);
    EXPECT_EQ(state.Wrong(), 0);
    EXPECT_EQ(state.Score(), 0);
    EXPECT_FALSE(state.Touched());
    EXPECT_FALSE(state.Completed());
    EXPECT_FALSE(state.Answered());
}

TEST_F(PictureState, KeysWithoutAnEntryAreLeftOutAndOnlyTheFirstTwentyKeysAreUsed) {
    TRozumienieOpening opening = state.Open({"i1", "gone", "i3", "also gone"}, Entries(3));
    // The missing keys are reported in the order they were listed, and the items found close up
    // without gaps.
    EXPECT_EQ(opening.Missing, (std::vector<std::string>{"gone", "also gone"}));
    ASSERT_EQ(state.ItemCount(), 2);
    EXPECT_EQ(state.Item(1).Key, "i1");
    EXPECT_EQ(state.Item(2).Key, "i3");

    // Opening the same state again replaces the earlier items instead of adding to them.
    opening = state.Open(Keys(23), Entries(23));
    EXPECT_EQ(opening.Listed, 23);
    EXPECT_EQ(opening.Used, 20);
    ASSERT_EQ(state.ItemCount(), 20);
    EXPECT_EQ(state.Item(20).Key, "i20");

    // Nothing found: no item, no current one, and a click does nothing but touch.
    opening = state.Open({"x", "y"}, Entries(3));
    EXPECT_EQ(opening.Missing.size(), 2u);
    EXPECT_EQ(state.ItemCount(), 0);
    // Items count from 1, so 0 stands for no current item. CurrentItem has nothing to give in this
    // case, which is why a fixed place is clicked below.
    EXPECT_EQ(state.Current(), 0);
    EXPECT_EQ(state.Click(1), TRozumienieState::TClick::Ignored);
    EXPECT_EQ(state.Score(), 0);
    EXPECT_FALSE(state.Next());
}

TEST(PictureShuffle, TheRightPictureIsAlwaysWhereTheShuffleTookItAndEveryPlaceIsUsed) {
    // Indexed by place 1 to 3, with element 0 unused. 300 seeds of 5 items make 1500 shuffles,
    // about 500 for each place if the pairs to swap are equally likely, so the limit of 300 leaves
    // ample room for chance.
    std::vector<int> rightAt(4, 0);
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RandSeed(seed);
        TRozumienieState state;
        state.Open(Keys(5), Entries(5));
        for (int n = 1; n <= 5; ++n) {
            const TRozumienieItem& item = state.Item(n);
            ASSERT_GE(item.RightPicture, 1);
            ASSERT_LE(item.RightPicture, 3);
            ASSERT_EQ(item.Pictures[static_cast<size_t>(item.RightPicture - 1)],
                      item.Key + "_right")
                << "seed " << seed << " item " << n;
            // One swap of two places: exactly one picture stays where it was.
            const std::vector<std::string> before = {item.Key + "_right", item.Key + "_wrong1",
                                                     item.Key + "_wrong2"};
            // Swapping two different places leaves just the third as it was. A place swapped with
            // itself would leave 3 unmoved, and moving all three round would leave 0.
            int kept = 0;
            for (size_t p = 0; p < 3; ++p)
                if (item.Pictures[p] == before[p]) ++kept;
            ASSERT_EQ(kept, 1) << "seed " << seed << " item " << n;
            ++rightAt[static_cast<size_t>(item.RightPicture)];
        }
    }
    // A swap always moves two places, so the right picture leaves place 1 two times in three.
    EXPECT_GT(rightAt[1], 300);
    EXPECT_GT(rightAt[2], 300);
    EXPECT_GT(rightAt[3], 300);
}

// ---- Clicks and score -------------------------------------------------------------------------

TEST_F(PictureState, FourItemsRightAtOnceScoreHundredAndComplete) {
    state.Open(Keys(4), Entries(4));
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(state.Current(), n);
        EXPECT_EQ(state.Click(state.CurrentItem().RightPicture), TRozumienieState::TClick::Right);
        EXPECT_TRUE(state.Answered());
        EXPECT_TRUE(state.TextsShown());
        EXPECT_FALSE(state.RightShownAfterWrong());
        // Next tells whether there is another item to show. It is false after the fourth answer,
        // when the round is empty.
        EXPECT_EQ(state.Next(), n < 4);
    }
    EXPECT_EQ(state.Right(), 4);
    EXPECT_EQ(state.Wrong(), 0);
    EXPECT_EQ(state.Score(), 100);
    EXPECT_TRUE(state.Completed());
}

TEST_F(PictureState, AMissThenARightAnswerComesBackAfterTheOthersAndScoresEighty) {
    state.Open(Keys(4), Entries(4));
    ASSERT_EQ(state.Click(WrongPlace(state)), TRozumienieState::TClick::Wrong);
    EXPECT_EQ(state.Score(), 0);
    EXPECT_FALSE(state.TextsShown()) << "one try: the item stays in the round";
    // An answered item takes no more clicks, but the click still touches.
    EXPECT_EQ(state.Click(state.CurrentItem().RightPicture), TRozumienieState::TClick::Ignored);
    // The ignored click added no try and did not solve the item.
    EXPECT_EQ(state.CurrentItem().Tries, 1);

    std::vector<int> order;
    // Item 1 is already answered on the first pass, so that pass only steps on. The loop ends when
    // Next finds no item left in the round.
    while (true) {
        if (!state.Answered()) {
            order.push_back(state.Current());
            state.Click(state.CurrentItem().RightPicture);
        }
        if (!state.Next()) break;
    }
    EXPECT_THAT(order, ElementsAre(2, 3, 4, 1));
    EXPECT_EQ(state.Right(), 4);
    EXPECT_EQ(state.Wrong(), 1);
    EXPECT_EQ(state.Score(), 80); // 4 / (4 + 1)
    // Tries counts every answer that was taken, the right one included: one miss and one right
    // click.
    EXPECT_EQ(state.Item(1).Tries, 2);
    EXPECT_TRUE(state.Completed());
}

TEST_F(PictureState, ThreeMissesTakeAnItemOutOfTheRoundAndShowTheRightPicture) {
    state.Open(Keys(2), Entries(2));
    // Item 1 is missed three times with a miss on item 2 after the first two, so the clicks go 1,
    // 2, 1, 2, 1 and make five wrong answers in all.
    for (int miss = 1; miss <= 3; ++miss) {
        ASSERT_EQ(state.Current(), 1) << miss;
        state.Click(WrongPlace(state));
        EXPECT_EQ(state.TextsShown(), miss == 3);
        EXPECT_EQ(state.RightShownAfterWrong(), miss == 3);
        ASSERT_TRUE(state.Next());
        if (miss < 3) {
            // Item 2 in between, left unanswered by stepping on.
            EXPECT_EQ(state.Current(), 2);
            state.Click(WrongPlace(state));
            ASSERT_TRUE(state.Next());
        }
    }
    EXPECT_TRUE(state.Item(1).OutOfRound());
    EXPECT_FALSE(state.Item(1).Solved);
    // Only item 2 is left, however often the learner moves on.
    EXPECT_EQ(state.Current(), 2);
    // Two misses leave item 2 one short of being taken out, so it can still be solved.
    EXPECT_EQ(state.Item(2).Tries, 2);
    state.Click(state.CurrentItem().RightPicture);
    // Nothing is left: item 1 went out after its misses and item 2 has just been solved.
    EXPECT_FALSE(state.Next());
    EXPECT_EQ(state.Right(), 1);
    EXPECT_EQ(state.Wrong(), 5);
    // The score is right / (items + wrong) = 1 / (2 + 5).
    EXPECT_EQ(state.Score(), 14); // 1 / 7 = 14.3
}

TEST_F(PictureState, TheScoreRoundsHalvesToTheEvenNeighbour) {
    // Five items, one miss on each of the first three: the score is right / 8.
    state.Open(Keys(5), Entries(5));
    // The three misses fix the divisor at 5 + 3 = 8. Only right answers follow, so the score then
    // climbs by an eighth at each step.
    for (int k = 0; k < 3; ++k) {
        state.Click(WrongPlace(state));
        ASSERT_TRUE(state.Next());
    }
    std::vector<int> scores;
    do {
        state.Click(state.CurrentItem().RightPicture);
        // Read after each click and before Next, beginning with item 4, which is current once the
        // loop above ends. Halves go to the even neighbour: 12.5 becomes 12, 37.5 becomes 38 and
        // 62.5 becomes 62, where rounding halves up would give 13 and 63.
        scores.push_back(state.Score());
    } while (state.Next());
    // 1/8 = 12.5, 2/8 = 25, 3/8 = 37.5, 4/8 = 50, 5/8 = 62.5.
    EXPECT_THAT(scores, ElementsAre(12, 25, 38, 50, 62));
}
