// The sentences screen's rules on their own: the drill order, stepping to the next unsolved
// sentence, the Puzzle words cut, shuffled and moved, the three ways of answering, and the
// tallies with the score they give.

#include "base/globals.h"
#include "course/course.h"
#include "exercises/sentences_state.h"
#include "platform/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

namespace {

// Builds a sentence whose first form is its own text, with the variants in the places after it.
// One variant gives FormCount 2. Variants that no longer fit into Forms are dropped and FormCount
// is capped to match, so it never counts a form that was not stored.
TZdSentence sentence(const std::string& text, std::vector<std::string> variants = {}) {
    TZdSentence s;
    s.Text = text;
    s.Forms[0] = text;
    // The bound is on i + 1 because place 0 is already taken by the text.
    for (size_t i = 0; i < variants.size() && i + 1 < s.Forms.size(); ++i)
        s.Forms[i + 1] = variants[i];
    s.FormCount = static_cast<int>(std::min<size_t>(variants.size() + 1, s.Forms.size()));
    s.Translation = "Polskie " + text;
    s.Recording = "rec.wav";
    return s;
}

// n sentences "Sentence number k here" (k from 1), each with distinct words.
std::vector<TZdSentence> numbered(int n) {
    // The number in each text is the sentence's place before any shuffling, which is what lets
    // slotOf() tell from a text alone which sentence is being asked.
    std::vector<TZdSentence> sentences;
    for (int k = 1; k <= n; ++k)
        sentences.push_back(sentence("Sentence number " + std::to_string(k) + " here"));
    return sentences;
}

// The slot (package place, from 1) of a sentence read from Current().
int slotOf(const TZdaniaState& state) {
    // Works only on texts made by numbered(). For "Sentence number 12 here" the prefix is 16
    // characters long, the rest is "12 here", and stoi stops at the blank and gives 12.
    const std::string& text = state.Current().Text;
    const size_t from = std::string("Sentence number ").size();
    return std::stoi(text.substr(from));
}

// The words of the Puzzle without index 0 and the trailing slot.
std::vector<std::string> words(const TZdaniaState& state) {
    // Slots() of a three-word Puzzle has five entries: index 0, which holds no word, the words at
    // 1 to 3, and the trailing slot at 4. The range taken here is 1 to 3, so results index words
    // from 0 while Pick() and DropOn() count from 1.
    const auto& all = state.Slots();
    return std::vector<std::string>(all.begin() + 1, all.begin() + 1 + state.WordCount());
}

// Puts the words in the order given with the learner's moves: for each place from the first,
// the word wanted there is picked (from the places not yet settled) and dropped on it.
void arrange(TZdaniaState& state, const std::vector<std::string>& order) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test runs on after it.
    // The same holds for the other two ASSERTs here.
    ASSERT_EQ(static_cast<int>(order.size()), state.WordCount());
    for (int place = 1; place <= state.WordCount(); ++place) {
        // Stays 0 if the wanted word is not among the unsettled places; 0 is never a word's place.
        int from = 0;
        for (int k = place; k <= state.WordCount(); ++k)
            if (state.Slots()[static_cast<size_t>(k)] == order[static_cast<size_t>(place - 1)]) {
                // The search starts at the place being filled, so a word that occurs twice is
                // taken from the unsettled part and an earlier match is left standing.
                from = k;
                break;
            }
        ASSERT_GT(from, 0) << order[static_cast<size_t>(place - 1)];
        state.Pick(from);
        state.DropOn(place);
    }
    ASSERT_EQ(words(state), order);
}

// G, Course and the random generator are shared by the whole test program, so the fixture puts
// them into a known state before each test and clears up again for tests that follow.
class SentencesState : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        Course._odpowiedniki.clear();
        // A fixed seed keeps a test repeatable even if it draws without seeding for itself.
        RandSeed(1);
    }
    void TearDown() override {
        ResetGlobals();
        Course._odpowiedniki.clear();
    }

    // Seeds before loading and starting, so every draw made on the way follows from the seed. The
    // generator stays where the setup left it, which the tests that count draws rely on by asking
    // for the next number afterwards.
    TZdaniaState started(std::vector<TZdSentence> sentences, TZdMode mode, std::uint32_t seed = 1) {
        RandSeed(seed);
        TZdaniaState state;
        state.Load(std::move(sentences));
        state.StartTab(mode);
        return state;
    }
};

} // namespace

// ---- Tabs and loading -------------------------------------------------------------------------

TEST(SentencesTabs, CodesNumbersAndModes) {
    struct Case {
        char code;
        TZdMode mode;
        int number;
    };
    // The tab's code and its number differ by one: code '2' is tab number 1. All three conversions
    // are checked against the same row, so a code and its mode must map to each other both ways.
    for (const Case& c : {Case{'2', TZdMode::Puzzle, 1}, Case{'3', TZdMode::Dictation, 2},
                          Case{'4', TZdMode::Translation, 3}}) {
        EXPECT_EQ(TZdaniaState::ModeOfTabCode(c.code), c.mode) << c.code;
        EXPECT_EQ(TZdaniaState::TabCodeOf(c.mode), c.code) << c.code;
        EXPECT_EQ(TZdaniaState::TabNumberOf(c.mode), c.number) << c.code;
    }
    // Codes on both sides of the valid range, a letter and the null character all give None. They
    // are printed as integers because the null character would not show in a failure message.
    for (char other : {'0', '1', '5', 'x', '\0'})
        EXPECT_EQ(TZdaniaState::ModeOfTabCode(other), TZdMode::None) << int(other);
    EXPECT_EQ(TZdaniaState::TabCodeOf(TZdMode::None), '0');
}

// Uses Load() without StartTab(), so the order seen is the unshuffled one with the first sentence
// current.
TEST_F(SentencesState, LoadKeepsPackageOrderAndCutsOffBeyondTheScreensRoom) {
    TZdaniaState state;
    state.Load(numbered(kZdMaxSentences + 3));
    EXPECT_EQ(state.SentenceCount(), kZdMaxSentences);
    // Loading again on the same object must replace the sentences: the count falls to 3 instead of
    // staying at the limit.
    state.Load(numbered(3));
    EXPECT_EQ(state.SentenceCount(), 3);
    EXPECT_THAT(state.Order(), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(state.Position(), 1);
    EXPECT_EQ(slotOf(state), 1);
}

// ---- The drill order --------------------------------------------------------------------------

TEST_F(SentencesState, TheOrderIsNSwapsOfTwoDifferentPlacesFromTheGenerator) {
    // Starts at 2 because the draw below repeats until the two places differ, which could never
    // happen with one sentence.
    for (int n : {2, 3, 7, kZdMaxSentences}) {
        for (std::uint32_t seed : {1u, 2u, 99u}) {
            // What the rule draws, replayed from the same seed.
            RandSeed(seed);
            // One entry more than there are sentences: places count from 1 and entry 0 stays 0.
            std::vector<int> expected(static_cast<size_t>(n) + 1);
            for (int k = 0; k <= n; ++k)
                expected[static_cast<size_t>(k)] = k;
            for (int round = 0; round < n; ++round) {
                int i = 0, j = 0;
                // When both draws agree, both are thrown away and drawn again. Redrawing only the
                // second would use up fewer numbers and bring the replay out of step with the
                // state.
                do {
                    i = Random(n) + 1;
                    j = Random(n) + 1;
                } while (i == j);
                // The number of swaps is fixed, so the result need not look shuffled. With two
                // sentences both rounds swap places 1 and 2, and the order is 1, 2 again.
                std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
            }
            // The number that follows the replayed draws. It serves as a probe: the state must
            // leave the generator at exactly this point, so one draw too many or too few shows up
            // below.
            const int next = Random(1000000);

            TZdaniaState state = started(numbered(n), TZdMode::Translation, seed);
            EXPECT_EQ(state.Order(), expected) << n << " seed " << seed;
            // Nothing else was drawn (Translation sets nothing up at random).
            EXPECT_EQ(Random(1000000), next) << n << " seed " << seed;
            // Order() maps a drill position to a place in the package, and Current() must follow
            // that map from the first position on.
            EXPECT_EQ(slotOf(state), state.Order()[1]);
        }
    }
}

// Checks the order by its properties instead of replaying the draws: entry 0 stays put and places
// 1 to 6 each occur once.
TEST_F(SentencesState, OrdersArePermutationsAndVaryWithTheSeed) {
    std::vector<int> identity{0, 1, 2, 3, 4, 5, 6};
    int shuffled = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const TZdaniaState state = started(numbered(6), TZdMode::Dictation, seed);
        EXPECT_EQ(state.Order()[0], 0);
        EXPECT_THAT(std::vector<int>(state.Order().begin() + 1, state.Order().end()),
                    UnorderedElementsAreArray({1, 2, 3, 4, 5, 6}));
        if (state.Order() != identity) ++shuffled;
    }
    // Six swaps can cancel each other out, so an unchanged order is allowed for some seeds. More
    // than half of the twenty must differ.
    EXPECT_GT(shuffled, 10);
}

// With one sentence there are no two different places to swap, so the shuffle has to be skipped;
// otherwise the search for a pair would not end.
TEST_F(SentencesState, OneSentenceDrawsNothing) {
    RandSeed(5);
    const int first = Random(1000000);
    const TZdaniaState state = started(numbered(1), TZdMode::Translation, 5);
    EXPECT_THAT(state.Order(), ElementsAre(0, 1));
    // The generator was seeded with 5 again inside started(), so getting the first number of that
    // seed proves that the setup drew nothing.
    EXPECT_EQ(Random(1000000), first);
}

// ---- Stepping through the drill ---------------------------------------------------------------

TEST_F(SentencesState, NextSentenceSkipsSolvedPositionsAndWraps) {
    // Position() counts along the shuffled order, not along the package. Solved() goes by the same
    // positions, so the steps below hold whatever order the seed gave.
    TZdaniaState state = started(numbered(4), TZdMode::Translation);
    // Position 1 right, position 2 wrong, position 3 right.
    state.JudgeTranslation(true);
    state.NextSentence();
    EXPECT_EQ(state.Position(), 2);
    state.JudgeTranslation(false);
    state.NextSentence();
    EXPECT_EQ(state.Position(), 3);
    state.JudgeTranslation(true);
    state.NextSentence();
    EXPECT_EQ(state.Position(), 4);
    EXPECT_EQ(slotOf(state), state.Order()[4]);
    state.JudgeTranslation(false);
    // From 4 it wraps past the solved 1 to 2.
    state.NextSentence();
    EXPECT_EQ(state.Position(), 2);
    EXPECT_TRUE(state.Solved(1));
    EXPECT_FALSE(state.Solved(2));
    EXPECT_TRUE(state.Solved(3));
    EXPECT_FALSE(state.Solved(4));
    // Positions 0 and 5 lie just outside a four-sentence drill and must read as unsolved.
    EXPECT_FALSE(state.Solved(0));
    EXPECT_FALSE(state.Solved(5));
    // With 2 now right as well, only 4 is open, so the next step passes over the solved 3.
    state.JudgeTranslation(true);
    state.NextSentence();
    EXPECT_EQ(state.Position(), 4);
    EXPECT_EQ(state.StillToSolve(), 1);
}

TEST_F(SentencesState, TheLastUnsolvedSentenceComesBackAndAFinishedDrillStops) {
    TZdaniaState state = started(numbered(2), TZdMode::Translation);
    state.JudgeTranslation(true);
    state.NextSentence();
    ASSERT_EQ(state.Position(), 2);
    state.JudgeTranslation(false);
    // The search goes past the solved position 1 and all the way round to where it started, so the
    // current position itself has to be among the candidates.
    state.NextSentence();
    EXPECT_EQ(state.Position(), 2) << "the only unsolved sentence is asked again";
    state.JudgeTranslation(true);
    EXPECT_TRUE(state.Completed());
    // Nothing is left to step to: it returns, still completed, where it was.
    state.NextSentence();
    EXPECT_TRUE(state.Completed());
    EXPECT_EQ(state.Position(), 2);
}

TEST_F(SentencesState, AWrongAnswerClearsTheSolvedFlag) {
    TZdaniaState state = started(numbered(2), TZdMode::Dictation);
    // A copy of the text, so the answer is built from whichever sentence the shuffle put first.
    const std::string model = state.Current().Text;
    EXPECT_TRUE(state.CheckDictation(model));
    EXPECT_TRUE(state.Solved(1));
    // Checked again without moving on (the screen does not, but the flag follows the answer).
    EXPECT_FALSE(state.CheckDictation("nothing like it"));
    EXPECT_FALSE(state.Solved(1));
    // The tallies count answers, not sentences: the earlier right answer stays counted although
    // the sentence is unsolved again.
    EXPECT_EQ(state.Right(), 1);
    EXPECT_EQ(state.Wrong(), 1);
}

// Leaves one right answer, one wrong answer, a solved position and a moved position behind, so
// each value checked after the second StartTab() has something to clear.
TEST_F(SentencesState, StartTabBeginsAfresh) {
    TZdaniaState state = started(numbered(3), TZdMode::Translation);
    state.JudgeTranslation(true);
    state.NextSentence();
    state.JudgeTranslation(false);
    state.NextSentence();
    ASSERT_TRUE(state.Touched());
    ASSERT_EQ(state.Position(), 3);

    RandSeed(4);
    state.StartTab(TZdMode::Puzzle);
    EXPECT_EQ(state.Mode(), TZdMode::Puzzle);
    EXPECT_EQ(state.Right(), 0);
    EXPECT_EQ(state.Wrong(), 0);
    EXPECT_FALSE(state.Completed());
    EXPECT_FALSE(state.Touched());
    EXPECT_FALSE(state.Answered());
    EXPECT_EQ(state.Position(), 1);
    // Position 1 was solved on the previous tab, so a flag carried over would show here.
    for (int p = 1; p <= 3; ++p)
        EXPECT_FALSE(state.Solved(p)) << p;
    EXPECT_EQ(state.StillToSolve(), 3);
    // The first sentence is set up for the Puzzle.
    EXPECT_EQ(state.WordCount(), 4);
    EXPECT_EQ(state.Slots().back(), kZdTrailingSlot);
}

// ---- Puzzle words -----------------------------------------------------------------------------

struct CutCase {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    std::string text;
    std::vector<std::string> words; // as cut, before shuffling
};

// GoogleTest finds this overload through the argument's type and prints the case's name in
// failures.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class PuzzleCut : public ::testing::TestWithParam<CutCase> {
protected:
    void SetUp() override { ResetGlobals(); }
};

// The pieces are compared in any order because the words are already shuffled when they can be
// read. Several seeds check that shuffling neither loses nor repeats a word.
TEST_P(PuzzleCut, WordsAreTheBlankSeparatedPieces) {
    const CutCase& c = GetParam();
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        RandSeed(seed);
        TZdaniaState state;
        state.Load({sentence(c.text)});
        state.StartTab(TZdMode::Puzzle);
        EXPECT_EQ(state.WordCount(), static_cast<int>(c.words.size()));
        EXPECT_EQ(state.SlotCount(), state.WordCount() + 1);
        EXPECT_THAT(words(state), UnorderedElementsAreArray(c.words));
        EXPECT_EQ(state.Slots().back(), kZdTrailingSlot);
        EXPECT_EQ(state.Slots().size(), c.words.size() + 2);
        EXPECT_EQ(state.Picked(), 0);
    }
}

// Each blank ends a word, even an empty one, and text after the last blank is a word only if there
// is some. So "We  are here" has an empty word between its two blanks, while the blank ending
// "Stop it now " adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Sentences, PuzzleCut,
    ::testing::Values(CutCase{"Plain", "I like green tea.", {"I", "like", "green", "tea."}},
                      CutCase{
                          "TwoBlanksGiveAnEmptyWord", "We  are here", {"We", "", "are", "here"}},
                      CutCase{"AFinalBlankGivesNoWord", "Stop it now ", {"Stop", "it", "now"}},
                      CutCase{"ALeadingBlankGivesAnEmptyWord", " Go home", {"", "Go", "home"}},
                      CutCase{"OneWord", "Hello!", {"Hello!"}},
                      CutCase{"PunctuationStaysWithItsWord", "Yes, it is.", {"Yes,", "it", "is."}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Looks at the words as shown and at the sentence built from them, since BuiltSentence() trims its
// ends. "The cat the dog" has two words that differ only in case, which makes the comparison with
// the model less plain.
TEST_F(SentencesState, TheShuffledPuzzleNeverStartsSolved) {
    for (const std::string& text :
         {std::string("I like green tea."), std::string("Hello world"), std::string("a b c"),
          std::string("The cat the dog"), std::string("one two three four five six")}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            const TZdaniaState state = started({sentence(text)}, TZdMode::Puzzle, seed);
            std::string joined;
            for (const std::string& w : words(state))
                joined += (joined.empty() ? "" : " ") + w;
            EXPECT_NE(joined, text) << "seed " << seed;
            EXPECT_NE(state.BuiltSentence(), text) << "seed " << seed;
        }
    }
}

// Two different words have only one other order, so the result is the same for every seed.
TEST_F(SentencesState, TwoWordsAlwaysComeSwapped) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const TZdaniaState state = started({sentence("Good morning")}, TZdMode::Puzzle, seed);
        EXPECT_THAT(words(state), ElementsAre("morning", "Good")) << "seed " << seed;
    }
}

TEST_F(SentencesState, TheShuffleIgnoresCaseWhenAskingWhetherTheOrderIsNew) {
    // "Dog dog cat": an order reading "dog dog cat" in small letters counts as the model's.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const TZdaniaState state = started({sentence("Dog dog cat")}, TZdMode::Puzzle, seed);
        // words() leaves out the trailing slot, so back() is the last real word. With "cat" last,
        // both orders of the other two read "dog dog cat" in small letters, so "cat" may stand
        // only first or in the middle.
        const std::vector<std::string> w = words(state);
        EXPECT_NE(w.back(), "cat") << "seed " << seed;
    }
}

// A shuffle that insists on a new order could never finish here, so the cut order must be kept. In
// " Hi" the empty word and "Hi" build "Hi" either way round once the ends are trimmed. An empty
// text has no words but still gets its trailing slot.
TEST_F(SentencesState, WordsThatReadTheSameInEveryOrderAreShownAsTheyAre) {
    struct Case {
        std::string text;
        std::vector<std::string> shown;
    };
    for (const Case& c :
         {Case{"Go", {"Go"}}, Case{"Go go GO", {"Go", "go", "GO"}}, Case{"no No", {"no", "No"}},
          Case{" Hi", {"", "Hi"}}, Case{"Hi ", {"Hi"}}, Case{"", {}}}) {
        const TZdaniaState state = started({sentence(c.text)}, TZdMode::Puzzle, 3);
        EXPECT_EQ(words(state), c.shown) << '"' << c.text << '"';
        EXPECT_EQ(state.Slots().back(), kZdTrailingSlot) << '"' << c.text << '"';
    }
}

// The numbered words are all different, so the comparison shows which ones were kept as well as
// how many.
TEST_F(SentencesState, ALongSentenceKeepsItsFirstWordsOnly) {
    std::string text;
    for (int k = 1; k <= kZdMaxWords + 6; ++k)
        text += (k > 1 ? " w" : "w") + std::to_string(k);
    const TZdaniaState state = started({sentence(text)}, TZdMode::Puzzle);
    ASSERT_EQ(state.WordCount(), kZdMaxWords);
    std::vector<std::string> expected;
    for (int k = 1; k <= kZdMaxWords; ++k)
        expected.push_back("w" + std::to_string(k));
    EXPECT_THAT(words(state), UnorderedElementsAreArray(expected));
    EXPECT_EQ(state.Slots().back(), kZdTrailingSlot);
}

TEST_F(SentencesState, OnlyThePuzzleHasWords) {
    for (TZdMode mode : {TZdMode::Dictation, TZdMode::Translation}) {
        TZdaniaState state = started(numbered(2), mode);
        EXPECT_EQ(state.WordCount(), 0);
        EXPECT_EQ(state.SlotCount(), 0);
        // There is a first sentence, but no word at place 1 in these modes, so the pick must be
        // refused.
        state.Pick(1);
        EXPECT_EQ(state.Picked(), 0);
    }
}

// ---- Moving Puzzle words ----------------------------------------------------------------------

struct MoveCase {
    // Places count from 1. In "after", {4, 1, 2, 3, 5} means that the word from place 4 now stands
    // first and the old first three follow it.
    int picked;
    int target;
    std::vector<int> after; // the places the words now standing come from
};

TEST_F(SentencesState, DroppingAWordShiftsTheWordsBetween) {
    // The picked word goes in front of whatever stands on the target. Dropping 2 on 5 therefore
    // puts it at place 4, before the fifth word, and dropping 3 on 4 changes nothing because it
    // already stands there. Five words make 6 the trailing slot, so 7 and 0 are no targets at all.
    const std::vector<MoveCase> cases = {
        {4, 1, {4, 1, 2, 3, 5}}, // before: the words from the target on move right
        {5, 2, {1, 5, 2, 3, 4}},
        {2, 5, {1, 3, 4, 2, 5}}, // after: the words after it up to the target move left
        {1, 6, {2, 3, 4, 5, 1}}, // on the trailing slot: to the end
        {2, 4, {1, 3, 2, 4, 5}},
        {3, 3, {1, 2, 3, 4, 5}}, // on itself
        {3, 4, {1, 2, 3, 4, 5}}, // on the next slot
        {5, 6, {1, 2, 3, 4, 5}}, // the last word on the trailing slot
        {2, 7, {1, 2, 3, 4, 5}}, // past the slots
        {2, 0, {1, 2, 3, 4, 5}},
    };
    for (const MoveCase& c : cases) {
        TZdaniaState state = started({sentence("one two three four five")}, TZdMode::Puzzle);
        // The words are shuffled, so the expected result is built from the order found here and
        // not from the text. The cases hold for any shuffle.
        const std::vector<std::string> before = words(state);
        std::vector<std::string> expected;
        for (int from : c.after)
            expected.push_back(before[static_cast<size_t>(from - 1)]);
        state.Pick(c.picked);
        ASSERT_EQ(state.Picked(), c.picked);
        state.DropOn(c.target);
        EXPECT_EQ(words(state), expected) << c.picked << " on " << c.target;
        // The pick ends with every drop, including those that move nothing or miss the slots.
        EXPECT_EQ(state.Picked(), 0) << c.picked << " on " << c.target;
        EXPECT_EQ(state.Slots().back(), kZdTrailingSlot);
    }
}

TEST_F(SentencesState, OnlyAWordCanBePickedAndNothingMovesWithoutOne) {
    TZdaniaState state = started({sentence("one two three")}, TZdMode::Puzzle);
    const std::vector<std::string> before = words(state);
    // With three words, 0 is the entry before the first word, 4 is the trailing slot, and -1 and 9
    // lie outside the slots.
    for (int p : {0, 4, -1, 9}) {
        state.Pick(p);
        EXPECT_EQ(state.Picked(), 0) << p;
    }
    state.DropOn(1);
    EXPECT_EQ(words(state), before);
    // Place 3 holds a word, so this pick succeeds and it is CancelPick() that clears it. The drop
    // that follows must then find nothing to move.
    state.Pick(3);
    state.CancelPick();
    EXPECT_EQ(state.Picked(), 0);
    state.DropOn(1);
    EXPECT_EQ(words(state), before);
}

// ---- Checking the Puzzle ----------------------------------------------------------------------

TEST_F(SentencesState, ThePuzzlePutInOrderIsRight) {
    TZdaniaState state =
        started({sentence("I like green tea."), sentence("Where are you?")}, TZdMode::Puzzle, 8);
    const std::string model = state.Current().Text;
    std::vector<std::string> order;
    // Cuts the model at its blanks. When no further blank is found, the end of the text stands in
    // for it, so the last word is taken whole and the next start lies past the end, which stops
    // the loop.
    for (size_t from = 0, blank; from < model.size(); from = blank + 1) {
        blank = model.find(' ', from);
        if (blank == std::string::npos) blank = model.size();
        order.push_back(model.substr(from, blank - from));
    }
    arrange(state, order);
    EXPECT_EQ(state.BuiltSentence(), model);
    // Moving words does not count as an answer. Only checking makes the tab touched.
    EXPECT_FALSE(state.Touched());
    EXPECT_TRUE(state.CheckPuzzle());
    EXPECT_TRUE(state.Touched());
    EXPECT_TRUE(state.Answered());
    EXPECT_TRUE(state.Solved(1));
    EXPECT_EQ(state.Right(), 1);
    EXPECT_EQ(state.Wrong(), 0);
    EXPECT_EQ(state.WrongAnswer(), "");
    EXPECT_FALSE(state.Completed());
    EXPECT_EQ(state.StillToSolve(), 1);

    state.NextSentence();
    EXPECT_FALSE(state.Answered());
    EXPECT_EQ(state.Position(), 2);
    // Stepping on also sets up the next sentence's words, and these must come shuffled too.
    EXPECT_NE(state.BuiltSentence(), state.Current().Text);
}

TEST_F(SentencesState, AWrongPuzzleKeepsTheLearnersOrder) {
    TZdaniaState state = started({sentence("I like green tea.")}, TZdMode::Puzzle, 2);
    // Taken before the check, to compare with what the state keeps as the wrong answer.
    const std::string built = state.BuiltSentence();
    ASSERT_NE(built, "I like green tea.");
    EXPECT_FALSE(state.CheckPuzzle());
    EXPECT_EQ(state.WrongAnswer(), built);
    EXPECT_EQ(state.Wrong(), 1);
    EXPECT_FALSE(state.Solved(1));
    EXPECT_TRUE(state.Answered());
    EXPECT_FALSE(state.Completed());

    // Asked again: set up afresh, then answered right it clears the wrong answer.
    state.NextSentence();
    EXPECT_EQ(state.Position(), 1);
    EXPECT_EQ(state.WrongAnswer(), "");
    EXPECT_FALSE(state.Answered());
    arrange(state, {"I", "like", "green", "tea."});
    EXPECT_TRUE(state.CheckPuzzle());
    EXPECT_TRUE(state.Completed());
    // The earlier mistake stays in the tally after the drill is completed, so one sentence can
    // have both a right and a wrong answer.
    EXPECT_EQ(state.Right(), 1);
    EXPECT_EQ(state.Wrong(), 1);
}

TEST_F(SentencesState, ThePuzzleIsComparedExactlyAndTrimmed) {
    // The model's blanks at its ends do not count, nor the trailing slot's.
    TZdaniaState state = started({sentence(" Go home ")}, TZdMode::Puzzle);
    // The leading blank gives an empty word and the final one gives none, so the words are "",
    // "Go" and "home". Joined they read " Go home", which is trimmed just as the model is.
    ASSERT_EQ(state.WordCount(), 3);
    arrange(state, {"", "Go", "home"});
    EXPECT_EQ(state.BuiltSentence(), "Go home");
    EXPECT_TRUE(state.CheckPuzzle());

    // "Go go" reads the same either way in small letters, so it is shown as it is; the other
    // order differs only in case and is wrong.
    state = started({sentence("Go go")}, TZdMode::Puzzle);
    ASSERT_EQ(words(state), (std::vector<std::string>{"Go", "go"}));
    // Dropping the second word on the first swaps the two. The shuffle treats these orders as
    // equal, but the check does not.
    state.Pick(2);
    state.DropOn(1);
    ASSERT_EQ(state.BuiltSentence(), "go Go");
    EXPECT_FALSE(state.CheckPuzzle());
    EXPECT_EQ(state.WrongAnswer(), "go Go");
}

TEST_F(SentencesState, AnEmptyWordMovedInsideMakesTheBuiltSentenceWrong) {
    TZdaniaState state = started({sentence("We  are")}, TZdMode::Puzzle, 6);
    ASSERT_EQ(state.WordCount(), 3);
    // The model itself has two blanks: only its own order is right.
    arrange(state, {"We", "", "are"});
    EXPECT_EQ(state.BuiltSentence(), "We  are");
    EXPECT_TRUE(state.CheckPuzzle());
    // Starting the tab again brings back the sentence that was just solved, with its words
    // shuffled anew.
    state.StartTab(TZdMode::Puzzle);
    // With the empty word in front, the joined text is " We are". Trimming removes the leading
    // blank and leaves a single one inside, where the model has two.
    arrange(state, {"", "We", "are"});
    EXPECT_EQ(state.BuiltSentence(), "We are");
    EXPECT_FALSE(state.CheckPuzzle());
}

// ---- Checking Dictation -----------------------------------------------------------------------

struct DictationCase {
    const char* name;
    bool matchCase;
    bool comparePunctuation;
    std::string typed;
    bool right;
};

void PrintTo(const DictationCase& c, std::ostream* out) {
    *out << c.name;
}

// Gives the course one pair of equal wordings, so "don't" can stand for "do not" in an answer, and
// empties the list afterwards because it is shared with other tests.
class Dictation : public ::testing::TestWithParam<DictationCase> {
protected:
    void SetUp() override {
        ResetGlobals();
        Course._odpowiedniki = {{"do not", "don't"}};
    }
    void TearDown() override {
        ResetGlobals();
        Course._odpowiedniki.clear();
    }
};

TEST_P(Dictation, TheTypedTextIsJudgedByTheCoursesSentenceJudging) {
    const DictationCase& c = GetParam();
    // The settings have to be set after SetUp(), which resets the globals.
    G.Settings.MatchCase = c.matchCase;
    G.Settings.ComparePunctuation = c.comparePunctuation;
    RandSeed(1);
    TZdaniaState state;
    state.Load({sentence("I do not know, Tom.", {"I have no idea, Tom."}), sentence("Thanks.")});
    state.StartTab(TZdMode::Dictation);
    // Whichever comes first, the first sentence is asked at the position it drew.
    while (state.Current().Text != "I do not know, Tom.")
        state.NextSentence();
    // Solved() goes by drill position, so the place where the sentence turned up is remembered for
    // the check after the answer.
    const int position = state.Position();
    EXPECT_EQ(state.CheckDictation(c.typed), c.right);
    EXPECT_TRUE(state.Touched());
    EXPECT_TRUE(state.Answered());
    EXPECT_EQ(state.Solved(position), c.right);
    EXPECT_EQ(state.Right(), c.right ? 1 : 0);
    EXPECT_EQ(state.Wrong(), c.right ? 0 : 1);
    // A wrong answer is kept as it was typed. In the "Empty" case that is an empty text, so there
    // only the tally and the flag show that the answer was wrong.
    EXPECT_EQ(state.WrongAnswer(), c.right ? "" : c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, Dictation,
    ::testing::Values(
        DictationCase{"Exact", false, false, "I do not know, Tom.", true},
        DictationCase{"SpacingAndFinalStopForgiven", false, false, "  I do not know ,Tom", true},
        DictationCase{"CaseIgnoredByDefault", false, false, "i DO not know tom", true},
        DictationCase{"CaseCountsWhenSet", true, false, "i do not know, tom.", false},
        DictationCase{"CaseSetAndRight", true, false, "I do not know Tom", true},
        DictationCase{"PunctuationCountsWhenSet", false, true, "I do not know Tom.", false},
        DictationCase{"PunctuationSetAndRight", false, true, "i do not know, tom", true},
        DictationCase{"AnotherAcceptedForm", false, false, "I have no idea, Tom", true},
        DictationCase{"AnEquivalentForm", false, false, "I don't know, Tom.", true},
        DictationCase{"AWrongWord", false, false, "I do not know, Tim.", false},
        DictationCase{"Empty", false, false, "", false}),
    [](const ::testing::TestParamInfo<DictationCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(SentencesState, OnlyTheCountedFormsAreAccepted) {
    TZdSentence s = sentence("Yes.", {"Sure."});
    s.FormCount = 1; // the variant is there but not counted
    TZdaniaState state = started({s}, TZdMode::Dictation);
    EXPECT_FALSE(state.CheckDictation("Sure"));
    // The typed text differs from "Yes." in case and final stop only, so with default settings the
    // one counted form accepts it. The wrong answer before it does not block a second check.
    EXPECT_TRUE(state.CheckDictation("yes"));
}

// ---- Translation and the tallies --------------------------------------------------------------

TEST_F(SentencesState, TranslationCountsWhatTheLearnerSays) {
    TZdaniaState state = started(numbered(2), TZdMode::Translation);
    EXPECT_FALSE(state.Touched());
    state.JudgeTranslation(false);
    EXPECT_TRUE(state.Touched());
    EXPECT_EQ(state.Wrong(), 1);
    EXPECT_FALSE(state.Solved(1));
    // Position 1 stays open after the wrong answer, but the step goes forward to 2 first. Position
    // 1 is asked again only after the search wraps.
    state.NextSentence();
    state.JudgeTranslation(true);
    EXPECT_TRUE(state.Solved(2));
    EXPECT_FALSE(state.Completed());
    state.NextSentence();
    EXPECT_EQ(state.Position(), 1);
    state.JudgeTranslation(true);
    EXPECT_TRUE(state.Completed());
    EXPECT_EQ(state.Right(), 2);
    EXPECT_EQ(state.StillToSolve(), 0);
}

// The percentage is the share of right answers among all answers given, not among the sentences.
// "shown" is that value cut down to a whole number, and "score" is the same value rounded.
struct TallyCase {
    const char* name;
    int sentences;
    std::vector<bool> answers; // in the order asked, moving on after each
    int right;
    int wrong;
    double percentage;
    int shown;
    int score;
};

void PrintTo(const TallyCase& c, std::ostream* out) {
    *out << c.name;
}

class Tallies : public ::testing::TestWithParam<TallyCase> {};

// The halves show the difference: 12.5 is shown as 12 and stored as 12, while 37.5 is shown as 37
// but stored as 38, the even neighbour. Two right answers out of three sentences still give 100 if
// no answer was wrong.
TEST_P(Tallies, PercentageShownTruncatedAndStoredRoundedHalvesToEven) {
    const TallyCase& c = GetParam();
    RandSeed(3);
    TZdaniaState state;
    state.Load(numbered(c.sentences));
    state.StartTab(TZdMode::Translation);
    for (size_t i = 0; i < c.answers.size(); ++i) {
        // Guards the table itself: a case may not list answers beyond the one that completes the
        // drill.
        ASSERT_FALSE(state.Completed()) << "answer " << i;
        state.JudgeTranslation(c.answers[i]);
        if (!state.Completed()) state.NextSentence();
    }
    EXPECT_EQ(state.Right(), c.right);
    EXPECT_EQ(state.Wrong(), c.wrong);
    EXPECT_DOUBLE_EQ(state.Percentage(), c.percentage);
    EXPECT_EQ(state.ShownPercent(), c.shown);
    EXPECT_EQ(state.Score(), c.score);
    // NextSentence() passes over solved sentences, so each right answer here solves a different
    // one, and the drill is complete when the right answers equal the sentences.
    EXPECT_EQ(state.Completed(), c.right == c.sentences);
    EXPECT_EQ(state.StillToSolve(), c.sentences - c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, Tallies,
    ::testing::Values(
        TallyCase{"WrongWrongThenAllRight", 3, {false, false, true, true, true}, 3, 2, 60, 60, 60},
        TallyCase{"OneSentenceOneRightAnswer", 1, {true}, 1, 0, 100, 100, 100},
        TallyCase{"OneSentenceWrongThenRight", 1, {false, true}, 1, 1, 50, 50, 50},
        TallyCase{"AllRightAtOnce", 4, {true, true, true, true}, 4, 0, 100, 100, 100},
        TallyCase{"HalfDownToEven", 8, {true}, 1, 0, 12.5, 12, 12},
        TallyCase{"HalfUpToEven", 8, {true, true, true}, 3, 0, 37.5, 37, 38},
        TallyCase{"TwoThirdsShownDownStoredUp", 3, {true, true}, 2, 0, 200.0 / 3, 66, 67},
        TallyCase{"NothingYet", 5, {}, 0, 0, 0, 0, 0},
        TallyCase{"WrongOnly", 2, {false, false, false}, 0, 3, 0, 0, 0}),
    [](const ::testing::TestParamInfo<TallyCase>& info) { return std::string(info.param.name); });

// With no sentences, Current() still has to return something readable, and stepping must come back
// instead of searching for an unsolved sentence.
TEST_F(SentencesState, AnEmptyPackageHasNothingToAsk) {
    TZdaniaState state = started({}, TZdMode::Puzzle);
    EXPECT_EQ(state.SentenceCount(), 0);
    EXPECT_EQ(state.Current().Text, "");
    state.NextSentence();
    // There is no sentence to judge, so nothing is counted. The drill also does not count as
    // completed, although no sentence is left unsolved.
    state.JudgeTranslation(true);
    EXPECT_EQ(state.Right(), 0);
    EXPECT_FALSE(state.Completed());
    EXPECT_EQ(state.Percentage(), 0.0);
}
