// The dialogues screen's rules on their own: which tabs are offered, the word splitter and the
// counts of questions and gaps, the random picks of tabs 3 to 5, the layout into rows and
// boxes, scrolling, the playback marker chain, recordings, answers, drops and the score.

#include "exercises/dialogues_state.h"
#include "platform/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

namespace {

// One line of a test dialogue: who speaks, the text without its speaker label, and an optional
// translation. The constructor's default lets a test write just {1, "Hello."} and leave the
// translation to makeDialogue.
struct LineSpec {
    LineSpec(int s, std::string t, std::string tr = std::string())
        : speaker(s), text(std::move(t)), translation(std::move(tr)) {}
    int speaker = 1;
    std::string text;
    std::string translation; // empty: "Zdanie " + line number, distinct per line
};

// Builds the dialogue record that a state loads. The arrays count from 0 while the state numbers
// lines from 1, so the number put into "model1" and "Zdanie 1" is i + 1. Filling stops at the
// capacity, but LineCount keeps the full size of the list.
TDialog makeDialogue(const std::vector<LineSpec>& lines) {
    TDialog d;
    d.Tabs = "TTTTT";
    d.LineCount = static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size() && i < kDialogueLineCapacity; ++i) {
        const std::string number = std::to_string(i + 1);
        d.Recording[i] = "model" + number;
        d.Speaker[i] = lines[i].speaker;
        // Speaker 1 becomes 'A', 2 becomes 'B' and so on, giving texts such as "A: Hello there.".
        // The colon and blank matter, because the state splits the label off there when it makes
        // its working copy.
        d.Text[i] =
            std::string(1, static_cast<char>('A' + lines[i].speaker - 1)) + ": " + lines[i].text;
        // Translations differ by default because tab 4 refuses two questions with the same
        // translation; equal ones would lower the number of questions drawn.
        d.Translation[i] = lines[i].translation.empty() ? "Zdanie " + number : lines[i].translation;
    }
    return d;
}

// n lines of one row each ("Line k"), speakers A and B in turn, distinct translations.
TDialog numberedDialogue(int n) {
    std::vector<LineSpec> lines;
    // The speaker runs 1, 2, 1, 2: k = 1 gives 0 % 2 + 1 = 1 and k = 2 gives 1 % 2 + 1 = 2. With
    // the wide default box such a line takes one row, so line numbers and row numbers agree in the
    // scroll tests.
    for (int k = 1; k <= n; ++k)
        lines.push_back({(k - 1) % 2 + 1, "Line " + std::to_string(k), ""});
    return makeDialogue(lines);
}

// 7 pixels a byte; the text column starts at 36; question marks 16 x 18.
TDialogMetrics metrics(int boxWidth = 656, int boxHeight = 461) {
    TDialogMetrics m;
    // The second argument is ignored, so a text measures the same whatever flag the layout passes.
    // A word is measured with its following blank: "aaaa " is 5 bytes and so 35 pixels wide.
    m.TextWidth = [](const std::string& bytes, bool) { return 7 * static_cast<int>(bytes.size()); };
    m.SpeakerPictureWidth = 30;
    m.QuestionWidth = 16;
    m.QuestionHeight = 18;
    m.BoxWidth = boxWidth;
    m.BoxHeight = boxHeight;
    return m;
}

// Seeds the shared generator before SetUpTab, because the picks of tabs 3 to 5 draw from it; the
// same seed repeats the same picks. The state comes back without a layout, so a test that needs
// boxes, rows or scrolling has to call LayOut first.
TDialogiState setUp(const TDialog& dialogue, int tab, std::uint32_t seed = 1) {
    RandSeed(seed);
    TDialogiState state;
    state.Load(dialogue);
    state.SetUpTab(tab);
    return state;
}

// Collects the marked lines in ascending order. The state's own Questions() keeps the order of the
// draw, so the two lists have to be compared without regard to order.
std::vector<int> markedLines(const TDialogiState& state) {
    std::vector<int> marked;
    for (int n = 1; n <= state.LineCount(); ++n)
        if (state.Line(n).Marked) marked.push_back(n);
    return marked;
}

std::vector<TDialogDrawItem> itemsOf(const TDialogLayout& layout, TDialogDrawItem::Kind kind,
                                     int line = 0) {
    std::vector<TDialogDrawItem> found;
    for (const TDialogDrawItem& item : layout.Items)
        if (item.What == kind && (line == 0 || item.Line == line)) found.push_back(item);
    return found;
}

std::vector<QPoint> placesOf(const std::vector<TDialogDrawItem>& items) {
    std::vector<QPoint> places;
    for (const TDialogDrawItem& item : items)
        places.push_back(item.At);
    return places;
}

// Compares the four edges. Right and Bottom belong to the box: a question mark 16 wide and 18 high
// at (162, 1) has the edges 178 and 19.
bool sameBox(const TDialogBox& box, int left, int top, int right, int bottom) {
    return box.Left == left && box.Top == top && box.Right == right && box.Bottom == bottom;
}

using Kind = TDialogPlayStep::Kind;

// A line with nine refused words ("-") and two acceptable ones: two gaps, on "cat" and "dog".
const std::string kCatDog = "- - - - - - - - - cat dog";

} // namespace

// ---- Tabs offered -----------------------------------------------------------------------------

TEST(DialogTabs, ShownByLetterAndTheTranslationTabHiddenInEditionOneWithLanguageTwo) {
    struct Case {
        std::string letters;
        int edition;
        int lang;
        std::vector<int> shown;
    };
    // A tab is shown for a capital T at its place. Any other letter hides it, and so does a string
    // too short to reach it: "TT" offers tabs 1 and 2. The second row has a T for tab 3 and still
    // loses it, because edition 1 with language 2 overrides the letter.
    const std::vector<Case> cases = {
        {"TTNTT", 1, 1, {1, 2, 4, 5}},
        {"TTTTT", 1, 2, {1, 2, 4, 5}},
        {"TTTTT", 1, 1, {1, 2, 3, 4, 5}},
        {"TTTTT", 2, 2, {1, 2, 3, 4, 5}},
        {"TTTTT", 3, 2, {1, 2, 3, 4, 5}},
        {"NTNTN", 2, 1, {2, 4}},
        {"TT", 2, 1, {1, 2}},
        {"ttTTT", 2, 1, {3, 4, 5}},
        {"", 2, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        for (int tab = 1; tab <= 5; ++tab)
            if (TDialogiState::TabShown(c.letters, tab, c.edition, c.lang)) shown.push_back(tab);
        EXPECT_EQ(shown, c.shown) << c.letters << " edition " << c.edition << " lang " << c.lang;
    }
    // Six letters are passed so that tab 6 would find a T at its place. The refusal therefore has
    // to come from the range check on the tab number, not from the string being too short.
    EXPECT_FALSE(TDialogiState::TabShown("TTTTTT", 0, 2, 1));
    EXPECT_FALSE(TDialogiState::TabShown("TTTTTT", 6, 2, 1));
}

TEST(DialogTabs, TranslationBoxOnlyInEditionOneWithoutLanguageTwo) {
    struct Case {
        int edition;
        int lang;
        bool shown;
    };
    // Both conditions must hold. Language 3 still gets the box in edition 1, so the rule excludes
    // language 2 rather than asking for language 1.
    for (const Case& c : {Case{1, 1, true}, Case{1, 3, true}, Case{1, 2, false}, Case{2, 1, false},
                          Case{3, 1, false}})
        EXPECT_EQ(TDialogiState::TranslationBoxShown(c.edition, c.lang), c.shown)
            << c.edition << "/" << c.lang;
}

// ---- Words and counts -------------------------------------------------------------------------

TEST(DialogWords, SplitAtEachBlankWithEachWordTrimmed) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    // A second blank in a row yields an empty word, and so does a leading one, but blanks at the
    // end add nothing. A tab inside a word does not split it, while a tab at the edge of a word is
    // trimmed away, so "x\t" becomes "x".
    const std::vector<Case> cases = {
        {"Good morning, Anna.", {"Good", "morning,", "Anna."}},
        {"two  blanks", {"two", "", "blanks"}},
        {" leading", {"", "leading"}},
        {"trailing   ", {"trailing"}},
        {"tab\there x\t", {"tab\there", "x"}},
        {"", {}},
        {"   ", {}},
        {"one", {"one"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDialogiState::Words(c.text), c.words) << "[" << c.text << "]";
}

TEST(DialogWords, GapsByWordCount) {
    // The entries sit on both sides of the steps: 3 words give no gap and 4 give one, 10 give one
    // and 11 two, 20 give two and 21 three. Above 800 words, or with a negative count, the answer
    // drops to 0 instead of staying at 3.
    const std::map<int, int> cases = {{0, 0},  {1, 0},  {3, 0},  {4, 1},   {10, 1},  {11, 2},
                                      {20, 2}, {21, 3}, {25, 3}, {800, 3}, {801, 0}, {-1, 0}};
    for (const auto& [words, gaps] : cases)
        EXPECT_EQ(TDialogiState::GapsForWordCount(words), gaps) << words;
}

TEST(DialogWords, QuestionsByLineCount) {
    // From three lines on, the result is a third of the lines rounded down, but not less than 2: 8
    // lines give 2, 9 give 3 and 25 give 8. Below three lines nothing is asked.
    const std::map<int, int> cases = {{0, 0}, {1, 0}, {2, 0}, {3, 2},  {4, 2}, {5, 2},
                                      {6, 2}, {8, 2}, {9, 3}, {12, 4}, {25, 8}};
    for (const auto& [lines, questions] : cases)
        EXPECT_EQ(TDialogiState::QuestionsForLineCount(lines), questions) << lines;
}

TEST(DialogWords, GapLabelTextLosesEndingsAndQuotesBetweenTwoBlanks) {
    struct Case {
        std::string word;
        std::string label;
    };
    // Quotes come off before the ending, otherwise "Hi!" in quotes would keep its exclamation
    // mark. Three dots go as one ending, but of "?!" just the last sign is removed, which leaves
    // "yes?". A colon, an inner comma and an apostrophe stay.
    const std::vector<Case> cases = {
        {"house", "  house  "},      {"house.", "  house  "},
        {"well,", "  well  "},       {"why?", "  why  "},
        {"stop!", "  stop  "},       {"so;", "  so  "},
        {"wait...", "  wait  "},     {"yes?!", "  yes?  "},
        {"\"Hi\"", "  Hi  "},        {"\"Hi!\"", "  Hi  "},
        {"\"quote", "  quote  "},    {"end\"", "  end  "},
        {"\"Wait...\"", "  Wait  "}, {"a,b", "  a,b  "},
        {"won't", "  won't  "},      {"x:", "  x:  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDialogiState::GapLabelText(c.word), c.label) << c.word;
}

// ---- The word panel ---------------------------------------------------------------------------

TEST(DialogPanel, LabelsFillRowsLeftToRightInARandomOrder) {
    // Panel at (108, 524), 535 wide: rows start at x 110, y 530; labels 50 x 20 placed 54 apart
    // wrap once 515 < x + 50 - 108 + 5, so nine fit a row.
    const std::vector<QPoint> sizes(12, QPoint(50, 20));
    // The ninth label, at x 542, gives 542 + 50 - 108 + 5 = 489 and still fits under 515. A tenth
    // at 596 would give 543, so it starts the second row, at 530 + 20 + 4 = 554.
    std::vector<QPoint> expected;
    for (int k = 0; k < 9; ++k)
        expected.emplace_back(110 + 54 * k, 530);
    for (int k = 0; k < 3; ++k)
        expected.emplace_back(110 + 54 * k, 554);

    // Collects the distinct orders over twenty seeds. For a single seed the test can check just
    // the set of places, since which label lands where depends on the draw.
    std::set<std::vector<std::pair<int, int>>> orders;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        RandSeed(seed);
        const std::vector<QPoint> homes =
            TDialogiState::PanelPositions(sizes, QPoint(108, 524), 535);
        ASSERT_EQ(homes.size(), sizes.size());
        EXPECT_THAT(homes, UnorderedElementsAreArray(expected)) << seed;
        std::vector<std::pair<int, int>> order;
        for (const QPoint& p : homes)
            order.emplace_back(p.x(), p.y());
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u) << "the labels should be taken in a random order";
}

TEST(DialogPanel, ARowWrapsByTheWidthOfTheLabelToBePlaced) {
    // One label each: the place does not depend on the order drawn.
    RandSeed(3);
    EXPECT_THAT(TDialogiState::PanelPositions({QPoint(400, 20)}, QPoint(100, 500), 500),
                ElementsAre(QPoint(102, 506)));
    // 480 < 102 + 400 - 100 + 5 already for the first label: it starts a row lower.
    EXPECT_THAT(TDialogiState::PanelPositions({QPoint(474, 20)}, QPoint(100, 500), 500),
                ElementsAre(QPoint(102, 530)));
    // Two labels of 240: whichever comes second no longer fits (102 + 244 + 240 - 95 > 480).
    RandSeed(5);
    const auto homes =
        TDialogiState::PanelPositions({QPoint(240, 20), QPoint(240, 30)}, QPoint(100, 500), 500);
    ASSERT_EQ(homes.size(), 2u);
    // Which label is drawn first depends on the generator, so the test reads it back from the y of
    // label 0 and builds both expectations from that.
    const bool firstFirst = homes[0].y() == 506;
    EXPECT_EQ(homes[firstFirst ? 0 : 1], QPoint(102, 506));
    // The step down uses the height of the label that wraps, not of the one it leaves behind. If
    // the 30-high label comes second it lands at 506 + 30 + 4 = 540; the 20-high one would land at
    // 530.
    EXPECT_EQ(homes[firstFirst ? 1 : 0], QPoint(102, firstFirst ? 540 : 530));
}

// ---- Loading and the working copy -------------------------------------------------------------

TEST(DialogState, TheWorkingCopySplitsTheSpeakerLabelOff) {
    TDialog d = makeDialogue({{1, "Hello there."}, {2, "Hi!"}, {3, "x"}});
    // This text replaces the one makeDialogue wrote and has no colon, so the label must stay empty
    // and the text whole. Speaker number 3 remains in its own field, which is why HighestSpeaker
    // still reports 3.
    d.Text[2] = "no label at all";
    // Just one blank after the colon belongs to the label. The second blank stays in the text, so
    // the working copy is " two blanks" with a blank in front.
    d.Text[1] = "Mr B:  two blanks";
    TDialogiState state;
    state.Load(d);
    state.SetUpTab(1);
    ASSERT_EQ(state.LineCount(), 3);
    EXPECT_EQ(state.Line(1).Label, "A");
    EXPECT_EQ(state.Line(1).Text, "Hello there.");
    EXPECT_EQ(state.Line(2).Label, "Mr B");
    EXPECT_EQ(state.Line(2).Text, " two blanks");
    EXPECT_EQ(state.Line(3).Label, "");
    EXPECT_EQ(state.Line(3).Text, "no label at all");
    EXPECT_EQ(state.Line(1).Model, "model1");
    EXPECT_EQ(state.Line(1).PlaybackName, "model1");
    EXPECT_EQ(state.Line(1).Translation, "Zdanie 1");
    EXPECT_EQ(state.Line(2).Speaker, 2);
    EXPECT_EQ(state.Line(1).RecordedState, 1);
    EXPECT_EQ(state.HighestSpeaker(), 3);
}

TEST(DialogState, LinesBeyondTheCapacityAreNotThere) {
    TDialog d = numberedDialogue(25);
    // The record now claims more lines than its arrays hold. Load has to cut the count in its
    // stored dialogue as well as in the working copy, or later loops over LineCount would run past
    // the arrays.
    d.LineCount = 30;
    TDialogiState state;
    state.Load(d);
    state.SetUpTab(1);
    EXPECT_EQ(state.LineCount(), 25);
    EXPECT_EQ(state.Dialogue().LineCount, 25);
}

TEST(DialogState, TypeCodesRunFromFToJ) {
    for (int tab = 1; tab <= 5; ++tab) {
        TDialogiState state = setUp(numberedDialogue(6), tab);
        // The code is a character counted on from 'F': tab 1 gives 'F' and tab 5 gives 'F' + 4,
        // which is 'J'.
        EXPECT_EQ(state.TypeCode(), 'F' + tab - 1) << tab;
    }
}

// ---- Translation (tab 3) ----------------------------------------------------------------------

TEST(DialogTranslation, OneLineAskedNeverTheLastNorTheSameTwiceRunning) {
    // Three lines is the tightest case: the last is excluded and the previous one is barred, so
    // from the second round on exactly one line is left to ask.
    for (int lines : {3, 4, 7}) {
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            TDialogiState state = setUp(numberedDialogue(lines), 3, seed);
            // Zero is no line number, so the comparison with the previous line cannot fail in the
            // first round.
            int previous = 0;
            for (int round = 0; round < 5; ++round) {
                // The same state is set up again without a new Load. The line asked last has to
                // survive SetUpTab, otherwise the rule against asking it twice running could not
                // work across rounds.
                if (round > 0) state.SetUpTab(3);
                const std::vector<int> marked = markedLines(state);
                ASSERT_EQ(marked.size(), 1u) << lines << "/" << seed;
                EXPECT_LT(marked[0], lines) << "the last line is asked; seed " << seed;
                EXPECT_NE(marked[0], previous) << "asked twice running; seed " << seed;
                previous = marked[0];
            }
        }
    }
}

TEST(DialogTranslation, ForgettingTheLastLineAllowsItAgain) {
    // With three lines only 1 and 2 can be asked; they alternate until the last one is
    // forgotten, after which either may come.
    std::set<int> afterForgetting;
    // After forgetting, the same line may come again but need not, so a single seed proves
    // nothing. One repeat among the forty seeds is enough, and without ForgetTranslationLine there
    // could be none.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        TDialogiState state = setUp(numberedDialogue(3), 3, seed);
        const int first = markedLines(state).at(0);
        state.ForgetTranslationLine();
        state.SetUpTab(3);
        if (markedLines(state).at(0) == first) afterForgetting.insert(first);
    }
    EXPECT_FALSE(afterForgetting.empty());
}

TEST(DialogTranslation, TooFewLinesNeverHang) {
    // One line: nothing can be asked.
    TDialogiState one = setUp(numberedDialogue(1), 3);
    EXPECT_TRUE(markedLines(one).empty());
    // Two lines: only line 1 can be asked, and it is asked again rather than nothing.
    TDialogiState two = setUp(numberedDialogue(2), 3);
    for (int round = 0; round < 3; ++round) {
        EXPECT_THAT(markedLines(two), ElementsAre(1));
        two.SetUpTab(3);
    }
    TDialogiState none = setUp(makeDialogue({}), 3);
    EXPECT_EQ(none.LineCount(), 0);
}

TEST(DialogTranslation, TheAskedLineShowsItsTranslationInPolish) {
    TDialogiState state = setUp(numberedDialogue(4), 3, 7);
    const int asked = markedLines(state).at(0);
    const TDialogLayout layout = state.LayOut(metrics());
    for (int n = 1; n <= 4; ++n) {
        const auto words = itemsOf(layout, TDialogDrawItem::Kind::Word, n);
        ASSERT_EQ(words.size(), 2u) << n;
        const std::string shown = words[0].Text + words[1].Text;
        EXPECT_EQ(shown, (n == asked ? "Zdanie " : "Line ") + std::to_string(n) + " ") << n;
        EXPECT_EQ(words[0].Polish, n == asked) << n;
    }
}

// ---- Listening Comprehension (tab 4) ----------------------------------------------------------

TEST(DialogListening, QuestionCountsAndTheLastLineNeverAsked) {
    struct Case {
        int lines;
        int questions;
    };
    for (const Case& c : {Case{5, 2}, Case{9, 3}, Case{3, 2}, Case{2, 0}, Case{25, 8}}) {
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            TDialogiState state = setUp(numberedDialogue(c.lines), 4, seed);
            const std::vector<int> marked = markedLines(state);
            ASSERT_EQ(static_cast<int>(marked.size()), c.questions) << c.lines << "/" << seed;
            EXPECT_EQ(state.QuestionCount(), c.questions);
            // Questions() is in the order drawn and markedLines in line order, so the comparison
            // ignores order. The current question is the first one drawn, or 0 if nothing was
            // drawn.
            EXPECT_THAT(state.Questions(), UnorderedElementsAreArray(marked));
            for (int n : marked)
                EXPECT_LT(n, c.lines) << "the last line is asked; seed " << seed;
            EXPECT_EQ(state.CurrentQuestion(), c.questions ? state.Questions()[0] : 0);
        }
    }
}

TEST(DialogListening, LinesWithTheSameTranslationAreNotBothAsked) {
    // Nine lines want three questions, but lines 1 to 8 have two translations between them.
    std::vector<LineSpec> lines;
    for (int k = 1; k <= 9; ++k)
        lines.push_back({1, "Line " + std::to_string(k), k % 2 ? "Tak" : "Nie"});
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        TDialogiState state = setUp(makeDialogue(lines), 4, seed);
        const std::vector<int> marked = markedLines(state);
        ASSERT_EQ(marked.size(), 2u) << seed;
        EXPECT_NE(state.Line(marked[0]).Translation, state.Line(marked[1]).Translation);
    }
    for (LineSpec& line : lines)
        line.translation = "Tak";
    TDialogiState same = setUp(makeDialogue(lines), 4);
    EXPECT_EQ(markedLines(same).size(), 1u);
}

TEST(DialogListening, AfterARightAnswerTheNextQuestionIsOnePlaceOnInTheShortenedList) {
    TDialogiState state = setUp(numberedDialogue(9), 4, 11);
    // A copy is taken because a right answer removes the line from the state's list, and the later
    // checks need the original order.
    const std::vector<int> asked = state.Questions();
    ASSERT_EQ(asked.size(), 3u);
    const int q1 = asked[0], q2 = asked[1], q3 = asked[2];

    EXPECT_EQ(state.CurrentQuestion(), q1);
    EXPECT_EQ(state.AnswerQuestion(q1), TDialogiState::TAnswer::Right);
    EXPECT_FALSE(state.Line(q1).Marked);
    EXPECT_THAT(state.Questions(), ElementsAre(q2, q3));
    // The current place was 0 in (q1, q2, q3). Removing q1 leaves (q2, q3), and the place then
    // moves on to 1, which is q3. So q2 is passed over for now and comes back when the place
    // wraps.
    EXPECT_EQ(state.CurrentQuestion(), q3);
    // A right answer turns the question mark back into text, which may need more rows. The flag
    // asks the next LayOut to work out the greatest scroll again.
    EXPECT_TRUE(state.ScrollRecount());
    EXPECT_FALSE(state.Completed());

    EXPECT_EQ(state.AnswerQuestion(q3), TDialogiState::TAnswer::Right);
    EXPECT_EQ(state.CurrentQuestion(), q2) << "past the last open question it wraps";

    EXPECT_EQ(state.AnswerQuestion(q2), TDialogiState::TAnswer::LastRight);
    EXPECT_TRUE(state.Questions().empty());
    EXPECT_EQ(state.CurrentQuestion(), 0);
    EXPECT_TRUE(markedLines(state).empty());
    EXPECT_TRUE(state.Completed());
    EXPECT_EQ(state.Right(), 3);
    EXPECT_EQ(state.Wrong(), 0);
    EXPECT_EQ(state.Score(), 100);
    // The number of questions set for the tab stays at 3 although the open list is now empty, so
    // the open ones have to be read from Questions().
    EXPECT_EQ(state.QuestionCount(), 3);
}

TEST(DialogListening, AnotherQuestionIsWrongAndAnUnaskedLineIsNoAnswer) {
    TDialogiState state = setUp(numberedDialogue(9), 4, 4);
    const std::vector<int> asked = state.Questions();
    ASSERT_EQ(asked.size(), 3u);
    int unasked = 1;
    while (state.Line(unasked).Marked)
        ++unasked;

    EXPECT_EQ(state.AnswerQuestion(unasked), TDialogiState::TAnswer::NotAQuestion);
    EXPECT_EQ(state.AnswerQuestion(0), TDialogiState::TAnswer::NotAQuestion);
    EXPECT_FALSE(state.Touched());
    EXPECT_EQ(state.Wrong(), 0);

    // This line is marked, but it is not the one being asked, and that is what makes it a wrong
    // answer. The question stays open and current, and the text does not change, so no new scroll
    // count is requested.
    EXPECT_EQ(state.AnswerQuestion(asked[1]), TDialogiState::TAnswer::Wrong);
    EXPECT_EQ(state.Wrong(), 1);
    EXPECT_TRUE(state.Touched());
    EXPECT_TRUE(state.Line(asked[1]).Marked);
    EXPECT_EQ(state.CurrentQuestion(), asked[0]);
    EXPECT_FALSE(state.ScrollRecount());

    EXPECT_EQ(state.AnswerQuestion(asked[0]), TDialogiState::TAnswer::Right);
    EXPECT_EQ(state.Score(), 50);
}

TEST(DialogListening, AnswersCountOnlyOnTabFour) {
    TDialogiState state = setUp(numberedDialogue(9), 3);
    // Tab 3 marks its asked line too, so a mark alone does not make a line answerable;
    // AnswerQuestion also has to look at the tab.
    const int asked = markedLines(state).at(0);
    EXPECT_EQ(state.AnswerQuestion(asked), TDialogiState::TAnswer::NotAQuestion);
    EXPECT_EQ(state.Right() + state.Wrong(), 0);
}

TEST(DialogListening, ARightAnswerRecountsTheScrollWithTheLinesNewRows) {
    // 25 lines of four 5-byte words in a 200-pixel box wrap into two rows each; a question is
    // one row. 17 x 2 + 8 = 42 rows end at y 841: greatest (841 - 461) div 20 = 19.
    std::vector<LineSpec> lines;
    for (int k = 1; k <= 25; ++k)
        lines.push_back({1, "aaaa bbbb cccc dddd", ""});
    TDialogiState state = setUp(makeDialogue(lines), 4, 2);
    const TDialogMetrics m = metrics(200);
    state.LayOut(m);
    EXPECT_EQ(state.GreatestScroll(), 19);
    EXPECT_TRUE(state.DownShown());
    EXPECT_FALSE(state.UpShown());

    const int q = state.CurrentQuestion();
    EXPECT_EQ(state.Line(q).Rows, 1);
    ASSERT_EQ(state.AnswerQuestion(q), TDialogiState::TAnswer::Right);
    const TDialogLayout layout = state.LayOut(m);
    EXPECT_FALSE(layout.FirstAfterSetUp);
    EXPECT_EQ(state.Line(q).Rows, 2);
    EXPECT_FALSE(state.ScrollRecount());
    // 43 rows end at y 861: (861 - 461) div 20 + scroll 0 + 1.
    EXPECT_EQ(state.GreatestScroll(), 21);
    EXPECT_TRUE(state.DownShown());
    // Scrolling to the last line counts the answered line's two rows.
    EXPECT_TRUE(state.ScrollToLine(25));
    // 43 rows less the 23 visible gives 20, one short of the greatest scroll of 21. ScrollToLine
    // goes just far enough to bring the last row of the line into view, not to the end of the
    // range.
    EXPECT_EQ(state.Scroll(), 43 - kDialogueVisibleRows);
}

// ---- Drag & Drop (tab 5) ----------------------------------------------------------------------

TEST(DialogDragDrop, GapsPerLineByItsWordCount) {
    const std::string eleven = "one two three four five six seven eight nine ten eleven";
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        TDialogiState state = setUp(
            makeDialogue({{1, "We are late."}, {2, "Yes we are late"}, {1, eleven}}), 5, seed);
        ASSERT_EQ(state.GapCount(), 3) << seed;
        std::map<int, int> perLine;
        for (int g = 1; g <= state.GapCount(); ++g) {
            // Gaps are numbered from 1 and the list is indexed by that number, so GapCount() is
            // itself a valid index. The same numbers are passed to DropWord.
            const TDialogGap& gap = state.Gaps()[static_cast<size_t>(g)];
            ++perLine[gap.Line];
            // The marker stands before the word, as a whole word of the text.
            const std::string text = " " + state.Line(gap.Line).Text + " ";
            EXPECT_NE(text.find(" " + kGapMarker + gap.Word + " "), std::string::npos)
                << state.Line(gap.Line).Text;
            EXPECT_FALSE(gap.Solved);
        }
        EXPECT_EQ(perLine, (std::map<int, int>{{2, 1}, {3, 2}})) << seed;
    }
}

// Each line of 25 words earns 3 gaps, 36 in all, so 16 have to be taken away to reach the limit of
// 20. Which lines lose them must vary with the seed.
TEST(DialogDragDrop, TwelveLongLinesAreCutToTwentyGapsAtRandom) {
    std::vector<LineSpec> lines;
    for (int k = 1; k <= 12; ++k) {
        std::string text;
        for (int w = 1; w <= 25; ++w)
            text += "w" + std::to_string(k) + "x" + std::to_string(w) + " ";
        lines.push_back({1, text, ""});
    }
    std::set<std::vector<int>> spreads;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        TDialogiState state = setUp(makeDialogue(lines), 5, seed);
        ASSERT_EQ(state.GapCount(), kDialogueMaxGaps) << seed;
        std::vector<int> perLine(13, 0);
        // Words such as "w3x7" occur once in the whole dialogue, so twenty distinct words prove
        // that no gap was counted twice after the cut.
        std::set<std::string> words;
        for (int g = 1; g <= state.GapCount(); ++g) {
            ++perLine[static_cast<size_t>(state.Gaps()[static_cast<size_t>(g)].Line)];
            words.insert(state.Gaps()[static_cast<size_t>(g)].Word);
        }
        EXPECT_EQ(words.size(), 20u);
        for (int k = 1; k <= 12; ++k)
            EXPECT_LE(perLine[static_cast<size_t>(k)], 3);
        spreads.insert(perLine);
    }
    EXPECT_GT(spreads.size(), 1u) << "the gaps taken away should fall on random lines";
}

TEST(DialogDragDrop, RefusedWordsAreNotGapsAndAnAllRefusedLineGivesUp) {
    struct Case {
        std::string text;
        std::vector<std::string> gapWords;
    };
    // The word count sets how many gaps are wanted, and refused words count towards it: eleven
    // words with nine dashes still want two gaps, which can only be "cat" and "dog". A gap keeps
    // its ending, as in "word.", since the full word must go back into the text.
    const std::vector<Case> cases = {
        {"- ... . house", {"house"}},
        {"- ... - .", {}}, // every word refused: no gap, and no endless draw
        {"? ! ; ,", {}},   // bare words all empty
        {"... - word. -", {"word."}},
        {"- - - - - - - - - cat dog", {"cat", "dog"}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            TDialogiState state = setUp(makeDialogue({{1, c.text}}), 5, seed);
            std::vector<std::string> words;
            for (int g = 1; g <= state.GapCount(); ++g)
                words.push_back(state.Gaps()[static_cast<size_t>(g)].Word);
            EXPECT_EQ(words, c.gapWords) << c.text << " seed " << seed;
        }
    }
}

TEST(DialogDragDrop, TwoGapsNeverShareABareWord) {
    // Eleven words: two gaps; every form of "a" has the bare word "a", so one gap is "b".
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Ten of the eleven words reduce to the bare word "a". If the first pick is one of them,
        // the second has to be "b", however many draws that takes, because two labels with the
        // same text could not be told apart.
        TDialogiState state = setUp(makeDialogue({{1, "a a. a, a! a; a? a a a a b"}}), 5, seed);
        ASSERT_EQ(state.GapCount(), 2) << seed;
        const TDialogGap& first = state.Gaps()[1];
        const TDialogGap& second = state.Gaps()[2];
        EXPECT_NE(first.Bare, second.Bare);
        EXPECT_EQ(second.Word, "b") << "gaps are numbered in text order";
        EXPECT_EQ(first.Bare, "a");
    }
}

TEST(DialogDragDrop, TheMarkerGoesBeforeTheFirstWholeWord) {
    std::set<std::string> texts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Five words give one gap. A pick of either "cat" puts the marker at the first one that
        // stands alone. A plain substring search would find "cat" inside "cathedral", and the
        // second expected text would not appear.
        TDialogiState state = setUp(makeDialogue({{1, "cathedral cat - - cat"}}), 5, seed);
        ASSERT_EQ(state.GapCount(), 1);
        texts.insert(state.Line(1).Text);
    }
    EXPECT_EQ(texts, (std::set<std::string>{"<!!TU>cathedral cat - - cat",
                                            "cathedral <!!TU>cat - - cat"}));
}

TEST(DialogDragDrop, GapBoxesFollowTheTextAndWrapBeforeTheBoxEdge) {
    TDialogiState state = setUp(makeDialogue({{1, kCatDog}, {2, "- - - - - - - - - cow ox"}}), 5);
    ASSERT_EQ(state.GapCount(), 4);
    // Nine "- " of 14 pixels from x 36 end at 162.
    TDialogLayout layout = state.LayOut(metrics());
    EXPECT_TRUE(layout.FirstAfterSetUp);
    // The box is as wide as the question mark, 162 to 178. One blank of 7 pixels follows, so the
    // next gap starts at 185. The mark itself is drawn 2 pixels to the right of the left edge of
    // its box.
    EXPECT_TRUE(sameBox(state.Gaps()[1].Box, 162, 1, 178, 19));
    EXPECT_TRUE(sameBox(state.Gaps()[2].Box, 185, 1, 201, 19));
    EXPECT_TRUE(sameBox(state.Gaps()[3].Box, 162, 21, 178, 39));
    EXPECT_THAT(placesOf(itemsOf(layout, TDialogDrawItem::Kind::Question)),
                ElementsAre(QPoint(164, 1), QPoint(187, 1), QPoint(164, 21), QPoint(187, 21)));
    EXPECT_EQ(state.Gaps()[1].Word, "cat");
    EXPECT_EQ(state.Gaps()[3].Line, 2);
    EXPECT_TRUE(state.Line(1).Box.Empty()) << "on tab 5 only the gaps have boxes";

    // A box 200 wide: 185 + 16 + 5 passes it, so the second gap starts a new row.
    state.SetUpTab(5);
    layout = state.LayOut(metrics(200));
    EXPECT_TRUE(sameBox(state.Gaps()[2].Box, 36, 21, 52, 39));
    EXPECT_EQ(state.Line(1).Rows, 2);
}

TEST(DialogDragDrop, AWordOnAnotherGapIsOneWrongAndSolvesNothing) {
    TDialogiState state = setUp(makeDialogue({{1, kCatDog}}), 5);
    // DropWord tests the point against the boxes that LayOut stored, so a layout has to come
    // before the first drop.
    state.LayOut(metrics());
    const std::string before = state.Line(1).Text;
    const TDialogBox dogBox = state.Gaps()[2].Box;
    EXPECT_EQ(state.DropWord(1, QPoint(dogBox.Left, dogBox.Top)), TDialogiState::TDrop::Wrong);
    EXPECT_EQ(state.Wrong(), 1);
    EXPECT_EQ(state.Right(), 0);
    EXPECT_TRUE(state.Touched());
    EXPECT_FALSE(state.Gaps()[1].Solved);
    EXPECT_FALSE(state.Gaps()[2].Solved);
    EXPECT_EQ(state.Line(1).Text, before);
    // Just outside its own box is wrong too.
    const TDialogBox catBox = state.Gaps()[1].Box;
    EXPECT_EQ(state.DropWord(1, QPoint(catBox.Right + 1, catBox.Top)), TDialogiState::TDrop::Wrong);
    // There is no gap number 0, yet the drop is counted as wrong like the others, even though the
    // point lies inside a box. That makes three wrong drops in all.
    EXPECT_EQ(state.DropWord(0, QPoint(catBox.Left, catBox.Top)), TDialogiState::TDrop::Wrong);
    EXPECT_EQ(state.Wrong(), 3);
}

TEST(DialogDragDrop, TheLastGapCompletesTheTabAndSettingUpAgainStartsFromZero) {
    TDialogiState state = setUp(makeDialogue({{1, kCatDog}, {2, "- - - . sheep"}}), 5);
    ASSERT_EQ(state.GapCount(), 3);
    state.LayOut(metrics());

    // The box's far corner is inside.
    const TDialogBox catBox = state.Gaps()[1].Box;
    EXPECT_EQ(state.DropWord(1, QPoint(catBox.Right, catBox.Bottom)), TDialogiState::TDrop::Right);
    EXPECT_TRUE(state.Gaps()[1].Solved);
    // Solving a gap removes its marker and leaves the word in plain text; the marker of the other
    // gap on the line stays.
    EXPECT_EQ(state.Line(1).Text, "- - - - - - - - - cat <!!TU>dog");
    EXPECT_FALSE(state.Completed());
    EXPECT_EQ(state.DropWord(1, QPoint(catBox.Left, catBox.Top)), TDialogiState::TDrop::Wrong)
        << "a solved gap has no box";

    // The solved gap is skipped: dog keeps number 2 and moves left to where cat was.
    TDialogLayout layout = state.LayOut(metrics());
    EXPECT_FALSE(layout.FirstAfterSetUp);
    // Solved "cat" is now drawn as a word with its blank, 4 x 7 = 28 pixels from 162, so dog's box
    // starts at 190 rather than 185. The boxes must therefore be read again after each layout that
    // follows a right drop.
    EXPECT_TRUE(sameBox(state.Gaps()[2].Box, 190, 1, 206, 19));
    EXPECT_EQ(itemsOf(layout, TDialogDrawItem::Kind::Question).size(), 2u);

    // Gap 3 is solved before gap 2, which shows that LastRight depends on no gap being left open
    // and not on reaching the highest number.
    EXPECT_EQ(state.DropWord(3, QPoint(state.Gaps()[3].Box.Left, state.Gaps()[3].Box.Top)),
              TDialogiState::TDrop::Right);
    EXPECT_EQ(state.DropWord(2, QPoint(state.Gaps()[2].Box.Left, state.Gaps()[2].Box.Bottom)),
              TDialogiState::TDrop::LastRight);
    EXPECT_TRUE(state.Completed());
    EXPECT_EQ(state.Line(1).Text, kCatDog);
    EXPECT_EQ(state.Line(2).Text, "- - - . sheep");
    EXPECT_EQ(state.Right(), 3);
    EXPECT_EQ(state.Wrong(), 1);
    // Three right drops and the one wrong drop on the solved gap give 3 of 4, which is 75.
    EXPECT_EQ(state.Score(), 75);

    state.SetUpTab(5);
    EXPECT_EQ(state.Right(), 0);
    EXPECT_EQ(state.Wrong(), 0);
    EXPECT_FALSE(state.Completed());
    EXPECT_FALSE(state.Touched());
    ASSERT_EQ(state.GapCount(), 3);
    for (int g = 1; g <= 3; ++g)
        EXPECT_FALSE(state.Gaps()[static_cast<size_t>(g)].Solved) << g;
    EXPECT_EQ(state.Line(1).Text, "- - - - - - - - - <!!TU>cat <!!TU>dog");
    EXPECT_TRUE(state.LayOut(metrics()).FirstAfterSetUp);
}

// ---- Layout -----------------------------------------------------------------------------------

TEST(DialogLayout, WordsWrapThirtyPixelsBeforeTheEdgeAndBoxesFollowTheText) {
    TDialogiState state =
        setUp(makeDialogue({{1, "aaaa bbbb cccc dddd"}, {2, "ee <\xA3>od"}, {3, ""}}), 1);
    // Box 200 wide: a word of 35 pixels at x 141 would reach 176 >= 170, so it wraps.
    const TDialogLayout layout = state.LayOut(metrics(200));
    EXPECT_TRUE(layout.FirstAfterSetUp);
    EXPECT_THAT(placesOf(itemsOf(layout, TDialogDrawItem::Kind::Speaker)),
                ElementsAre(QPoint(1, 1), QPoint(1, 41), QPoint(1, 61)));
    EXPECT_THAT(placesOf(itemsOf(layout, TDialogDrawItem::Kind::Word, 1)),
                ElementsAre(QPoint(36, 1), QPoint(71, 1), QPoint(106, 1), QPoint(36, 21)));
    EXPECT_EQ(itemsOf(layout, TDialogDrawItem::Kind::Word, 1)[0].Text, "aaaa ");
    // The right edge is the end of the widest row: three words of 35 pixels from x 36 reach 141,
    // while the second row ends at 71. The bottom is the last row's top plus 18, so 21 + 18 = 39.
    EXPECT_TRUE(sameBox(state.Line(1).Box, 36, 1, 141, 39));
    EXPECT_EQ(state.Line(1).Rows, 2);

    const auto second = itemsOf(layout, TDialogDrawItem::Kind::Word, 2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].Text, "\xA3 ") << "the tagged letter is drawn as its single byte";
    // "ee " takes 21 pixels from x 36, so the next word starts at 57. The tagged word is five
    // bytes in the source but is measured as the one byte drawn plus its blank, 14 pixels, which
    // puts the right edge of the line at 71.
    EXPECT_EQ(second[1].At, QPoint(57, 41));
    EXPECT_TRUE(sameBox(state.Line(2).Box, 36, 41, 71, 59));
    EXPECT_FALSE(second[0].Polish);

    EXPECT_EQ(state.Line(3).Rows, 1);
    EXPECT_THAT(layout.LineTops, ElementsAre(0, 1, 41, 61));
}

TEST(DialogLayout, AWordThatWouldReachTheWrapEdgeExactlyWraps) {
    // The fourth word of 35 pixels starts at 141 and would end at 176; it wraps once the box
    // width - 30 is 176 or less. A gap of 16 at 185 wraps once the box is narrower than 206.
    struct Case {
        int boxWidth;
        bool wordWraps;
        bool gapWraps;
    };
    // Width 206 separates the two rules. A word wraps when its end reaches the limit, 176 >= 206 -
    // 30, but a gap wraps only when it passes the box, and 185 + 16 + 5 = 206 does not.
    for (const Case& c : {Case{205, true, true}, Case{206, true, false}, Case{207, false, false}}) {
        TDialogiState text = setUp(makeDialogue({{1, "aaaa bbbb cccc dddd"}}), 1);
        const TDialogLayout layout = text.LayOut(metrics(c.boxWidth));
        EXPECT_EQ(itemsOf(layout, TDialogDrawItem::Kind::Word, 1).at(3).At,
                  c.wordWraps ? QPoint(36, 21) : QPoint(141, 1))
            << c.boxWidth;

        TDialogiState gaps = setUp(makeDialogue({{1, kCatDog}}), 5);
        gaps.LayOut(metrics(c.boxWidth));
        EXPECT_TRUE(c.gapWraps ? sameBox(gaps.Gaps()[2].Box, 36, 21, 52, 39)
                               : sameBox(gaps.Gaps()[2].Box, 185, 1, 201, 19))
            << c.boxWidth;
    }
}

TEST(DialogLayout, LineAtHitsBoxesWithTheirEdges) {
    TDialogiState state = setUp(makeDialogue({{1, "aaaa bbbb cccc dddd"}, {2, "ee"}}), 1);
    state.LayOut(metrics(200));
    struct Case {
        QPoint point;
        int line;
    };
    for (const Case& c : {Case{QPoint(36, 1), 1}, Case{QPoint(141, 39), 1},
                          Case{QPoint(100, 20), 1}, Case{QPoint(142, 1), 0}, Case{QPoint(35, 1), 0},
                          Case{QPoint(40, 40), 0}, Case{QPoint(36, 41), 2}, Case{QPoint(57, 59), 2},
                          Case{QPoint(58, 59), 0}, Case{QPoint(0, 0), 0}})
        EXPECT_EQ(state.LineAt(c.point), c.line) << c.point.x() << "," << c.point.y();
}

TEST(DialogLayout, AnAskedLineOfTabFourIsAQuestionMark) {
    TDialogiState state = setUp(numberedDialogue(5), 4, 3);
    const int asked = state.CurrentQuestion();
    const TDialogLayout layout = state.LayOut(metrics());
    const int top = 1 + 20 * (asked - 1);
    EXPECT_THAT(placesOf(itemsOf(layout, TDialogDrawItem::Kind::Question, asked)),
                ElementsAre(QPoint(36, top)));
    EXPECT_TRUE(itemsOf(layout, TDialogDrawItem::Kind::Word, asked).empty());
    EXPECT_TRUE(sameBox(state.Line(asked).Box, 36, top, 52, top + 18));
    EXPECT_EQ(state.LineAt(QPoint(52, top + 18)), asked);
}

TEST(DialogLayout, TheScrollMovesEveryRowUpAndBlueFollowsThePlayedLine) {
    TDialogiState state = setUp(numberedDialogue(25), 1);
    state.LayOut(metrics());
    // ScrollDown depends on the greatest scroll, which is known only after a layout, hence the
    // first LayOut. The second one then places the rows with the new scroll.
    ASSERT_TRUE(state.ScrollDown());
    state.PlayLine(3);
    const TDialogLayout layout = state.LayOut(metrics());
    EXPECT_EQ(layout.LineTops[1], -19);
    EXPECT_EQ(layout.LineTops[25], 461);
    for (const TDialogDrawItem& word : itemsOf(layout, TDialogDrawItem::Kind::Word))
        EXPECT_EQ(word.Blue, word.Line == 3) << word.Line;
}

// ---- Scrolling --------------------------------------------------------------------------------

TEST(DialogScroll, TheGreatestScrollCountsTheRowsPastTheBox) {
    struct Case {
        int lines;
        int greatest;
    };
    // 23 rows end at 1 + 23 x 20 = 461, exactly the height of the box, so nothing scrolls. With 24
    // lines they end at 481, and (481 - 461) div 20 = 1.
    for (const Case& c : {Case{5, 0}, Case{23, 0}, Case{24, 1}, Case{25, 2}}) {
        TDialogiState state = setUp(numberedDialogue(c.lines), 1);
        state.LayOut(metrics());
        EXPECT_EQ(state.GreatestScroll(), c.greatest) << c.lines;
        EXPECT_EQ(state.DownShown(), c.greatest > 0) << c.lines;
        EXPECT_FALSE(state.UpShown());
    }
}

TEST(DialogScroll, ScrollingToALineKeepsItAmongTheTwentyThreeRows) {
    TDialogiState state = setUp(numberedDialogue(25), 1);
    EXPECT_FALSE(state.ScrollToLine(25)) << "no rows are known before the first layout";
    state.LayOut(metrics());
    ASSERT_EQ(state.GreatestScroll(), 2);

    EXPECT_TRUE(state.ScrollToLine(25));
    EXPECT_EQ(state.Scroll(), 2);
    EXPECT_TRUE(state.UpShown());
    EXPECT_FALSE(state.DownShown());
    EXPECT_FALSE(state.ScrollToLine(24)) << "line 24 is already in view";
    EXPECT_FALSE(state.ScrollToLine(3));
    EXPECT_EQ(state.Scroll(), 2);
    EXPECT_TRUE(state.ScrollToLine(2));
    EXPECT_EQ(state.Scroll(), 1);
    EXPECT_TRUE(state.ScrollToLine(1));
    EXPECT_EQ(state.Scroll(), 0);
    EXPECT_FALSE(state.UpShown());
    EXPECT_TRUE(state.DownShown());
}

TEST(DialogScroll, RowButtonsStayWithinZeroAndTheGreatest) {
    TDialogiState state = setUp(numberedDialogue(25), 1);
    state.LayOut(metrics());
    EXPECT_FALSE(state.ScrollUp());
    EXPECT_TRUE(state.ScrollDown());
    EXPECT_TRUE(state.UpShown());
    EXPECT_TRUE(state.DownShown());
    EXPECT_TRUE(state.ScrollDown());
    EXPECT_FALSE(state.DownShown());
    EXPECT_FALSE(state.ScrollDown());
    EXPECT_EQ(state.Scroll(), 2);
    EXPECT_TRUE(state.ScrollUp());
    EXPECT_TRUE(state.ScrollUp());
    EXPECT_FALSE(state.UpShown());
    EXPECT_EQ(state.Scroll(), 0);

    // Four lines fit in the box, so the greatest scroll is 0, and both the button and ScrollToLine
    // must report that nothing moved.
    TDialogiState shortOne = setUp(numberedDialogue(4), 1);
    shortOne.LayOut(metrics());
    EXPECT_FALSE(shortOne.ScrollDown());
    EXPECT_FALSE(shortOne.ScrollToLine(4));
    EXPECT_EQ(shortOne.Scroll(), 0);
}

// ---- Playback ---------------------------------------------------------------------------------

TEST(DialogPlayback, TheWholeDialogueChainsToTheEnd) {
    TDialogiState state = setUp(numberedDialogue(3), 1);
    // PlayAll returns the first step, and the caller reports the end of each recording through
    // AfterPlayEnded, which returns the next one. The marker tells that call which chain is
    // running; after the last line the call clears the marker and the blue.
    TDialogPlayStep step = state.PlayAll();
    EXPECT_EQ(state.Marker(), DialogueMarker::All);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(step.What, Kind::Play) << n;
        EXPECT_EQ(step.Line, n);
        EXPECT_EQ(step.Name, "model" + std::to_string(n));
        EXPECT_TRUE(step.ScrollTo);
        EXPECT_EQ(state.CurrentLine(), n);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(state.Line(k).Blue, k == n) << n << "/" << k;
        step = state.AfterPlayEnded();
    }
    EXPECT_EQ(step.What, Kind::Nothing);
    EXPECT_EQ(state.Marker(), "");
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(state.Line(k).Blue);
    EXPECT_EQ(state.Right(), 0) << "counting a play is the caller's";
}

TEST(DialogPlayback, PersonBHoldsTheLinesBeforeTheirOwnWithoutScrolling) {
    TDialogiState state =
        setUp(makeDialogue({{1, "Hello."}, {2, "Hi."}, {1, "How are you?"}, {2, "Fine."}}), 1);
    TDialogPlayStep step = state.PlayPerson(2);
    EXPECT_EQ(state.Marker(), "dialogi_B");
    EXPECT_EQ(step.What, Kind::Hold);
    EXPECT_EQ(step.Line, 1);
    EXPECT_FALSE(step.ScrollTo);
    EXPECT_TRUE(state.Line(1).Blue);
    // A hold is as many steps long as the line's text without its label has bytes: "Hello." gives
    // 6 and "How are you?" gives 12.
    EXPECT_EQ(state.HoldSteps(1), 6);

    step = state.AfterHold();
    EXPECT_EQ(step.What, Kind::Play);
    EXPECT_EQ(step.Line, 2);
    EXPECT_EQ(step.Name, "model2");
    EXPECT_TRUE(step.ScrollTo);
    EXPECT_FALSE(state.Line(1).Blue);
    EXPECT_TRUE(state.Line(2).Blue);

    // From here on the chain steps line by line, scrolling to each.
    step = state.AfterPlayEnded();
    EXPECT_EQ(step.What, Kind::Hold);
    EXPECT_EQ(step.Line, 3);
    EXPECT_TRUE(step.ScrollTo);
    EXPECT_EQ(state.HoldSteps(3), 12);
    step = state.AfterHold();
    EXPECT_EQ(step.What, Kind::Play);
    EXPECT_EQ(step.Line, 4);
    step = state.AfterPlayEnded();
    EXPECT_EQ(step.What, Kind::Nothing);
    EXPECT_EQ(state.Marker(), "");
    EXPECT_FALSE(state.Line(4).Blue);
}

TEST(DialogPlayback, EveryLineBeforeThePersonsFirstIsHeld) {
    TDialogiState state = setUp(makeDialogue({{1, "a"}, {2, "b"}, {1, "c"}, {3, "d"}}), 1);
    std::vector<std::pair<Kind, int>> steps;
    TDialogPlayStep step = state.PlayPerson(3);
    steps.emplace_back(step.What, step.Line);
    while (step.What == Kind::Hold) {
        EXPECT_FALSE(step.ScrollTo) << step.Line;
        step = state.AfterHold();
        steps.emplace_back(step.What, step.Line);
    }
    EXPECT_THAT(steps, ElementsAre(std::pair{Kind::Hold, 1}, std::pair{Kind::Hold, 2},
                                   std::pair{Kind::Hold, 3}, std::pair{Kind::Play, 4}));
    EXPECT_EQ(state.Marker(), "dialogi_C");
}

TEST(DialogPlayback, PersonAPlaysTheirFirstLineAtOnce) {
    TDialogiState state = setUp(makeDialogue({{2, "b1"}, {1, "a1"}, {2, "b2"}}), 1);
    TDialogPlayStep step = state.PlayPerson(1);
    EXPECT_EQ(state.Marker(), "dialogi_A");
    EXPECT_EQ(step.What, Kind::Play);
    EXPECT_EQ(step.Line, 2);
    EXPECT_EQ(step.Name, "model2");
    EXPECT_FALSE(state.Line(1).Blue);
    EXPECT_TRUE(state.Line(2).Blue);

    // A second request for the same person while the chain is running must leave the marker and
    // the blue line alone, so the recording that is playing still continues the chain when it
    // ends.
    EXPECT_EQ(state.PlayPerson(1).What, Kind::Nothing) << "already playing A";
    EXPECT_EQ(state.Marker(), "dialogi_A");
    EXPECT_TRUE(state.Line(2).Blue);

    step = state.AfterPlayEnded();
    EXPECT_EQ(step.What, Kind::Hold);
    EXPECT_EQ(step.Line, 3);
    EXPECT_TRUE(step.ScrollTo);
    EXPECT_EQ(state.AfterHold().What, Kind::Nothing);
    EXPECT_EQ(state.Marker(), "");
}

TEST(DialogPlayback, APersonWithoutALineOrAStoppedWalkPlaysNothing) {
    TDialogiState state = setUp(makeDialogue({{1, "a"}, {2, "b"}}), 1);
    state.PlayAll();
    EXPECT_EQ(state.PlayPerson(3).What, Kind::Nothing);
    EXPECT_EQ(state.Marker(), "");
    EXPECT_FALSE(state.Line(1).Blue);
    EXPECT_EQ(state.PlayPerson(5).What, Kind::Nothing);

    ASSERT_EQ(state.PlayPerson(2).What, Kind::Hold);
    state.StopPlayback();
    EXPECT_FALSE(state.Line(1).Blue);
    // A hold or a recording may report its end after the stop. With the marker cleared, both calls
    // return Nothing, so the chain does not start up again. The current line keeps its number.
    EXPECT_EQ(state.AfterHold().What, Kind::Nothing);
    EXPECT_EQ(state.AfterPlayEnded().What, Kind::Nothing);
    EXPECT_EQ(state.CurrentLine(), 1);
}

TEST(DialogPlayback, AClickedLinePlaysAloneAndAQuestionsLineEndsWithNothing) {
    TDialogiState state = setUp(numberedDialogue(4), 1);
    TDialogPlayStep step = state.PlayLine(3);
    EXPECT_EQ(step.What, Kind::Play);
    EXPECT_EQ(step.Name, "model3");
    EXPECT_EQ(state.Marker(), DialogueMarker::Line);
    EXPECT_TRUE(state.Line(3).Blue);
    EXPECT_EQ(state.AfterPlayEnded().What, Kind::Nothing);
    EXPECT_EQ(state.Marker(), "");
    EXPECT_FALSE(state.Line(3).Blue);

    state.SetMarker(DialogueMarker::Question);
    EXPECT_EQ(state.AfterPlayEnded().What, Kind::Nothing);
    EXPECT_EQ(state.PlayLine(0).What, Kind::Nothing);
    EXPECT_EQ(state.PlayLine(5).What, Kind::Nothing);

    TDialogiState listening = setUp(numberedDialogue(4), 4);
    // Tab 4 refuses PlayLine whichever line is meant, since clicks there are answers to a
    // question.
    EXPECT_EQ(listening.PlayLine(1).What, Kind::Nothing);
}

TEST(DialogPlayback, TheAskedTranslationPlaysTheRecordingThenTheModel) {
    TDialogiState state = setUp(numberedDialogue(4), 3, 9);
    const int asked = markedLines(state).at(0);
    EXPECT_EQ(state.PlayLine(asked).What, Kind::Nothing) << "nothing to play before recording";

    ASSERT_TRUE(state.AcceptRecording(asked, 1200, "/prog/save_" + std::to_string(asked)));
    TDialogPlayStep step = state.PlayLine(asked);
    EXPECT_EQ(step.What, Kind::Play);
    // The playback name is the last part of the path with ".wav" added, while RecordingPath keeps
    // the path as it was given.
    EXPECT_EQ(step.Name, "save_" + std::to_string(asked) + ".wav");
    // The marker carries the name of the model to be played next. AfterPlayEnded takes it from
    // there and then sets the plain line marker, so the following end stops the pair instead of
    // repeating it.
    EXPECT_EQ(state.Marker(), "PotemLektor:model" + std::to_string(asked));
    EXPECT_TRUE(state.Line(asked).Blue);

    step = state.AfterPlayEnded();
    EXPECT_EQ(step.What, Kind::Play);
    EXPECT_EQ(step.Name, "model" + std::to_string(asked));
    EXPECT_EQ(state.Marker(), DialogueMarker::Line);
    EXPECT_TRUE(state.Line(asked).Blue);
    EXPECT_EQ(state.AfterPlayEnded().What, Kind::Nothing);
    EXPECT_FALSE(state.Line(asked).Blue);

    // Another line of tab 3 plays alone.
    const int other = asked == 1 ? 2 : 1;
    EXPECT_EQ(state.PlayLine(other).Name, "model" + std::to_string(other));
}

TEST(DialogPlayback, PlayingCountsOnlyOnTheFirstTwoTabs) {
    struct Case {
        int tab;
        bool counts;
    };
    // Playing one thing is enough to complete tabs 1 and 2: it counts as one right answer and no
    // wrong ones, a score of 100. On tabs 3 and 4 NotePlayed must change nothing, because they are
    // completed in other ways.
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        TDialogiState state = setUp(numberedDialogue(6), c.tab);
        state.NotePlayed();
        EXPECT_EQ(state.Completed(), c.counts) << c.tab;
        EXPECT_EQ(state.Touched(), c.counts) << c.tab;
        EXPECT_EQ(state.Score(), c.counts ? 100 : 0) << c.tab;
    }
}

// ---- Recording --------------------------------------------------------------------------------

TEST(DialogRecording, LongerThan299MsReplacesTheModel) {
    struct Case {
        int tab;
        int ms;
        bool accepted;
        bool counts;
    };
    // Accepting and counting are separate. Tab 1 takes the recording and plays it from then on but
    // gives no point for it, whereas tabs 2 and 3 count it and are completed by a single one.
    for (const Case& c :
         {Case{2, 299, false, false}, Case{2, 300, true, true}, Case{3, 300, true, true},
          Case{1, 300, true, false}, Case{2, 0, false, false}}) {
        TDialogiState state = setUp(numberedDialogue(4), c.tab);
        EXPECT_EQ(state.AcceptRecording(2, c.ms, "/prog/save_2"), c.accepted) << c.ms;
        EXPECT_EQ(state.Line(2).RecordedState, c.accepted ? 2 : 1);
        EXPECT_EQ(state.Line(2).PlaybackName, c.accepted ? "save_2.wav" : "model2");
        EXPECT_EQ(state.Line(2).RecordingPath, c.accepted ? "/prog/save_2" : "");
        EXPECT_EQ(state.Right(), c.counts ? 1 : 0) << c.tab << "/" << c.ms;
        EXPECT_EQ(state.Completed(), c.counts);
        EXPECT_EQ(state.Touched(), c.counts);
    }
}

TEST(DialogRecording, TheSwitchTogglesOnlyARecordedLine) {
    TDialogiState state = setUp(numberedDialogue(4), 2);
    state.SwitchRecording(1);
    EXPECT_EQ(state.Line(1).RecordedState, 1);
    EXPECT_EQ(state.Line(1).PlaybackName, "model1");

    ASSERT_TRUE(state.AcceptRecording(1, 800, "/prog/save_1"));
    // The switch changes state 2 back to 1 and restores the model's name without dropping the
    // recording, so a second switch can bring it back.
    state.SwitchRecording(1);
    EXPECT_EQ(state.Line(1).RecordedState, 1);
    EXPECT_EQ(state.Line(1).PlaybackName, "model1");
    EXPECT_EQ(state.PlayAll().Name, "model1");
    state.SwitchRecording(1);
    EXPECT_EQ(state.Line(1).RecordedState, 2);
    EXPECT_EQ(state.Line(1).PlaybackName, "save_1.wav");
    EXPECT_EQ(state.PlayAll().Name, "save_1.wav");

    // Setting the tab up makes a fresh working copy, so recordings accepted before are forgotten
    // and playback returns to the model.
    state.SetUpTab(2);
    EXPECT_EQ(state.Line(1).RecordedState, 1);
    EXPECT_EQ(state.Line(1).RecordingPath, "");
}

// ---- Score ------------------------------------------------------------------------------------

TEST(DialogScore, RightAmongAllRoundedHalfToEven) {
    struct Case {
        int right;
        int wrong;
        int score;
    };
    const std::vector<LineSpec> lines = {{1, "- - - one"}, {2, "- - - two"}, {1, "- - - three"}};
    // The halves decide the rounding: 1 of 8 is 12.5 and goes down to 12, while 3 of 8 is 37.5 and
    // goes up to 38, each time to the even number. With no answers at all the score is 0, so there
    // is no division by zero.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 7, 12}, Case{3, 5, 38}, Case{1, 1, 50},
                          Case{2, 1, 67}, Case{1, 0, 100}, Case{0, 3, 0}, Case{1, 2, 33}}) {
        TDialogiState state = setUp(makeDialogue(lines), 5);
        ASSERT_EQ(state.GapCount(), 3);
        state.LayOut(metrics());
        // The point lies left of and above the boxes, so the drop is wrong whatever the layout.
        // Wrong drops solve nothing, so gap 1 is still open for the right drops that follow.
        for (int w = 0; w < c.wrong; ++w)
            state.DropWord(1, QPoint(-50, -50));
        for (int g = 1; g <= c.right; ++g) {
            // One layout is enough for all the right drops: each gap stands alone on its line, so
            // solving one does not move another.
            const TDialogBox& box = state.Gaps()[static_cast<size_t>(g)].Box;
            state.DropWord(g, QPoint(box.Left, box.Top));
        }
        ASSERT_EQ(state.Right(), c.right);
        ASSERT_EQ(state.Wrong(), c.wrong);
        EXPECT_EQ(state.Score(), c.score) << c.right << "/" << c.wrong;
    }
}
