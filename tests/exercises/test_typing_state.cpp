// The typing exercise on its own: the .fcs file read into words, hints, gaps and answers with
// its problems by line, and the state that takes what the learner types, checks it, fills in
// the solution, and gives the hints over the marks and the printed text.

#include "exercises/typing_content.h"
#include "exercises/typing_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A file with the usual header: gap width 110, a glossary, and the gap style given.
std::vector<std::string> file(const std::vector<std::string>& text, const std::string& style = "1",
                              const std::string& width = "Width:  110") {
    std::vector<std::string> lines = {width, "Glossary:   <b>bill</b> - rachunek",
                                      "GapStyle: " + style};
    lines.insert(lines.end(), text.begin(), text.end());
    return lines;
}

std::vector<std::string> texts(const TTypingContent& content) {
    std::vector<std::string> out;
    for (const TTypingWord& w : content.Words)
        out.push_back(w.Text);
    return out;
}

// The state loaded from a file's text.
TTypingState loaded(const std::vector<std::string>& text, bool blankGaps = true) {
    // Goes through the real reader, so a state test also depends on how the reader cuts the words.
    // Problems are not looked at here; a text with a fault would be loaded without a word.
    TTypingState state;
    state.Load(ReadTypingContent(file(text, blankGaps ? "1" : "0")));
    return state;
}

// Words are counted from 1, as the state counts them, so word(state, 1) is the first word of the
// text. A negative k would turn into a huge index through the cast; callers pass only positive
// numbers.
std::string word(const TTypingState& state, int k) {
    return state.Words()[static_cast<size_t>(k)];
}

} // namespace

// ---- Reading the file -----------------------------------------------------------------------

struct TokenCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // made of letters and digits, as GoogleTest demands.
    const char* name;
    std::string line;
    std::vector<std::string> tokens;
};

// GoogleTest finds this overload by the argument's type and uses it when it prints the parameter.
// Without it the struct would be shown as raw bytes.
void PrintTo(const TokenCase& c, std::ostream* out) {
    *out << c.name;
}

class TypingTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TypingTokens, CutTheLineAsTheScreenDoes) {
    EXPECT_THAT(TypingLineTokens(GetParam().line), ElementsAreArray(GetParam().tokens));
}

// A joined mark gets a blank put before it and the line is then cut at blanks: "the &bill." turns
// into "the &bill ." and gives three words. The signs & and * stay on their words here; their
// meaning is settled later, when the content is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingTokens,
    ::testing::Values(TokenCase{"WordAndFullStopAreTwoWords", "the &bill.", {"the", "&bill", "."}},
                      TokenCase{"EveryMarkOfTheList",
                                "a, b; c! d? e.",
                                {"a", ",", "b", ";", "c", "!", "d", "?", "e", "."}},
                      TokenCase{"MarkFirstOnTheLine", ".x", {".x"}},
                      // The blank goes before the mark only: the word after it keeps the mark.
                      TokenCase{"MarkBeforeAWord", "a.b c", {"a", ".b", "c"}},
                      // The second full stop already stands apart, so the third is left joined.
                      TokenCase{"VisitingEndsAtAMarkAlreadyApart",
                                "One. Two . Three.",
                                {"One", ".", "Two", ".", "Three."}},
                      TokenCase{"ColonIsNoMark", "time: now", {"time:", "now"}},
                      TokenCase{
                          "RunsOfBlanks", "  *hint   &word  <BR> ", {"*hint", "&word", "<BR>"}},
                      TokenCase{"EmptyLine", "", {}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(TypingContent, ReadsTheHeader) {
    struct Case {
        std::vector<std::string> header;
        int width;
        std::string glossary;
        bool blank;
    };
    // The labels carry no meaning: other wording, even without a colon, gives the same fields.
    // Values lose the blanks around them, and gaps are blank only when the style is exactly "1".
    // So "11" and a missing style both give false, and neither is a problem.
    const std::vector<Case> cases = {
        {{"Width:  110", "Glossary:   <b>bill</b> - rachunek  ", "GapStyle: 1"},
         110,
         "<b>bill</b> - rachunek",
         true},
        {{"Szerokos 80", "Slowniczek: ", "Rodzaj:   1  "}, 80, "", true},
        {{"Width:  95 ", "Glossary:   x", "GapStyle: 0"}, 95, "x", false},
        {{"Width:  95", "Glossary:", "GapStyle: 11"}, 95, "", false},
        {{"Width:  95", "Glossary:   x", "GapStyle:"}, 95, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header[0] + "|" + c.header[1] + "|" + c.header[2]);
        // Three header lines and no text are a valid file: it has no words and no problem.
        const TTypingContent content = ReadTypingContent(c.header);
        EXPECT_THAT(content.Problems, IsEmpty());
        EXPECT_EQ(content.GapWidth, c.width);
        EXPECT_EQ(content.GlossaryText, c.glossary);
        EXPECT_EQ(content.BlankGaps, c.blank);
        EXPECT_THAT(content.Words, IsEmpty());
    }
}

TEST(TypingContent, HintsGapsAnswersAndAlternatives) {
    const TTypingContent content =
        ReadTypingContent(file({"Tom *(to+eat) &English+breakfast and *tea", "&tea.",
                                "&colour\\color &big+red\\very+large+red *a *b &two &+"}));
    // Has to stop the test on a mismatch, because the loop below indexes content.Words by the size
    // of the expected list and would run past a shorter one.
    ASSERT_THAT(texts(content),
                ElementsAre("Tom", "&English+breakfast", "and", "&tea", ".", "&colour\\color",
                            "&big+red\\very+large+red", "&two", "&+"));
    struct Expected {
        std::string hint;
        bool gap;
        std::string answer;
        std::string alternative;
    };
    const std::vector<Expected> expected = {
        {"", false, "", ""},
        {"(to+eat)", true, "English breakfast", ""}, // the hint is kept as written
        {"", false, "", ""},
        {"tea", true, "tea", ""}, // a hint waits across the line's end
        {"", false, "", ""},
        {"", true, "colour", "color"},
        {"", true, "big red", "very large+red"}, // only the first "+" is a blank
        {"b", true, "two", ""},                  // the later of two hints counts
        {"", true, " ", ""},
    };
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(content.Words[k].Text);
        EXPECT_EQ(content.Words[k].Hint, expected[k].hint);
        EXPECT_EQ(content.Words[k].IsGap, expected[k].gap);
        EXPECT_EQ(content.Words[k].Answer, expected[k].answer);
        EXPECT_EQ(content.Words[k].Alternative, expected[k].alternative);
    }
    // The gap "&+" is counted although it is reported: a problem does not take the word out or
    // turn it into plain text.
    EXPECT_EQ(content.GapCount(), 6);
    // "&+" has a blank for its answer: nothing to type.
    ASSERT_EQ(content.Problems.size(), 1u);
    EXPECT_EQ(content.Problems[0].Line, 6);
    EXPECT_THAT(content.Problems[0].Message, HasSubstr("without its answer"));
}

TEST(TypingContent, LayoutWordsInAnyCase) {
    const TTypingContent content =
        ReadTypingContent(file({"$%^ >> <BR> <br> <B> <b> </B> </b> <Br>x &<BR> > $%"}));
    std::vector<TTypingLayout> layouts;
    for (const TTypingWord& w : content.Words)
        layouts.push_back(w.Layout);
    using L = TTypingLayout;
    // Markup must be the whole word: one letter more after the bracket, or only a part of a
    // joining sign, makes it an ordinary word with no layout. The order of the list follows the
    // words on the line, which puts the gap at index 9.
    EXPECT_THAT(layouts, ElementsAre(L::Join, L::Raise, L::Break, L::Break, L::BoldOn, L::BoldOn,
                                     L::BoldOff, L::BoldOff, L::None, L::None, L::None, L::None));
    // A gap is a gap even when its answer reads like markup.
    EXPECT_TRUE(content.Words[9].IsGap);
    EXPECT_EQ(content.Words[9].Answer, "<BR>");
    // Called directly, the function ignores blanks and tabs around the word, which words cut from
    // a line no longer have.
    EXPECT_EQ(TypingLayoutOf(" <bR>\t"), TTypingLayout::Break);
}

TEST(TypingContent, PunctuationWords) {
    // Exactly one mark counts, with blanks around it allowed. Two marks together, a mark joined to
    // a letter and the empty string do not, and the colon is left out just as it is when the line
    // is cut.
    for (const char* mark : {".", ",", ";", "!", "?", " . "})
        EXPECT_TRUE(IsTypingPunctuation(mark)) << mark;
    for (const char* other : {"", ":", "..", "a", ".a", "-"})
        EXPECT_FALSE(IsTypingPunctuation(other)) << other;
}

struct ProblemCase {
    const char* name;
    std::vector<std::string> lines;
    // Counted from 1 with the header included; 0 stands for a fault of the file as a whole, such
    // as too few lines.
    int line;
    std::string expected;
};

void PrintTo(const ProblemCase& c, std::ostream* out) {
    *out << c.name;
}

class TypingProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(TypingProblems, NameTheirLine) {
    const ProblemCase& c = GetParam();
    const auto problems = ReadTypingContent(c.lines).Problems;
    // Each case has one fault and must give one problem, so a fault reported twice fails too.
    // Stopping here also keeps problems[0] from being read out of an empty list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Line, c.line);
    EXPECT_THAT(problems[0].Message, HasSubstr(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypingProblems,
    ::testing::Values(
        ProblemCase{"NoLines", {}, 0, "has 0 lines"},
        ProblemCase{"TwoLines", {"Width:  110", "Glossary:"}, 0, "has 2 lines"},
        ProblemCase{"WidthNotANumber", file({"a &b"}, "1", "Width:  11O"), 1, "not a whole number"},
        ProblemCase{"WidthMissing", file({"a &b"}, "1", "Width:"), 1, "missing"},
        ProblemCase{"WidthFive", file({"a &b"}, "1", "Width:  5"), 1, "is 5"},
        ProblemCase{"WidthNegative", file({"a &b"}, "1", "Width:  -40"), 1, "is -40"},
        ProblemCase{"GapWithoutAnswer", file({"a b", "c & d"}), 5, "without its answer"},
        ProblemCase{"AnswerOnlyAlternative", file({"a &\\b"}), 4, "without its answer"},
        ProblemCase{"EmptyAlternative", file({"a", "", "&colour\\ b"}), 6, "alternative"},
        ProblemCase{"BlankAlternative", file({"&colour\\+"}), 4, "alternative"}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

TEST(TypingContent, AGapWidthOfSixIsEnough) {
    // The lowest width accepted; WidthFive above holds the other side of the limit.
    const TTypingContent content = ReadTypingContent(file({"a &b"}, "1", "Width:  6"));
    EXPECT_THAT(content.Problems, IsEmpty());
    EXPECT_EQ(content.GapWidth, 6);
}

TEST(TypingContent, FourteenHundredWordsAndNoMore) {
    // 1400 words on line 4 fit; a 1401st on line 5 is named and it and the rest are dropped.
    std::string line = "&gap";
    // Starts at 2 because "&gap" is already the first word, so the line ends up with exactly
    // kTypingMaxWords words.
    for (int k = 2; k <= kTypingMaxWords; ++k)
        line += " w";
    const TTypingContent full = ReadTypingContent(file({line}));
    EXPECT_THAT(full.Problems, IsEmpty());
    EXPECT_EQ(full.Words.size(), 1400u);

    const TTypingContent over = ReadTypingContent(file({line, "", "*hint &late more", "&later"}));
    ASSERT_EQ(over.Problems.size(), 1u);
    EXPECT_EQ(over.Problems[0].Line, 6);
    EXPECT_THAT(over.Problems[0].Message, HasSubstr("word 1401"));
    ASSERT_EQ(over.Words.size(), 1400u);
    EXPECT_EQ(over.Words.back().Text, "w");
    // The dropped gaps must not be counted, or the learner could never fill in all of them; only
    // "&gap" is left.
    EXPECT_EQ(over.GapCount(), 1);
}

// ---- The state ------------------------------------------------------------------------------

TEST(TypingState, LoadTakesTheWordsAndStartsGapsByTheirStyle) {
    // Counted without the hints, the words are Tom 1, orders 2, gap 3, full stop 4, He 5, gap 6,
    // the 7, gap 8 and full stop 9.
    const std::vector<std::string> text = {"Tom orders *(to+eat) &English+breakfast.",
                                           "He *(pay) &pays the &bill\\check."};
    for (const bool blank : {true, false}) {
        SCOPED_TRACE(blank ? "blank gaps" : "hint gaps");
        const TTypingState state = loaded(text, blank);
        ASSERT_EQ(state.WordCount(), 9);
        EXPECT_EQ(state.GapCount(), 3);
        EXPECT_EQ(state.GapWidth(), 110);
        EXPECT_EQ(state.GlossaryText(), "<b>bill</b> - rachunek");
        EXPECT_EQ(state.BlankGaps(), blank);
        EXPECT_FALSE(state.Checked());
        EXPECT_EQ(word(state, 1), "Tom");
        EXPECT_EQ(word(state, 4), ".");
        EXPECT_EQ(word(state, 3), blank ? "" : "(to+eat)");
        EXPECT_EQ(word(state, 6), blank ? "" : "(pay)");
        EXPECT_EQ(word(state, 8), "") << "a gap without a hint starts empty in both styles";
        EXPECT_EQ(word(state, 9), ".");
        // Two numberings are in use. Words, Hints, IsGap, GapRight and WrongEntries go by the
        // word's number, while GapAnswers and GapAlternatives go by the gap's number: word 3 is
        // gap 1, word 6 is gap 2 and word 8 is gap 3.
        EXPECT_EQ(state.Hints()[3], "(to+eat)");
        EXPECT_EQ(state.GapAnswers()[1], "English breakfast");
        EXPECT_EQ(state.GapAnswers()[2], "pays");
        EXPECT_EQ(state.GapAnswers()[3], "bill");
        EXPECT_EQ(state.GapAlternatives()[3], "check");
        EXPECT_EQ(state.GapAlternatives()[1], "");
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(state.IsGap()[static_cast<size_t>(k)], k == 3 || k == 6 || k == 8) << k;
    }
}

TEST(TypingState, LoadClearsAnEarlierExercise) {
    // The first exercise is the longer one, with nine words against two, and it is checked with a
    // wrong entry. Words, gaps, answers, counts and marks are thus all there to be left behind if
    // Load misses one.
    TTypingState state = loaded({"a &b c &d e &f g h", "*x i"});
    state.SetGapText(2, "wrong");
    state.Check(false);
    ASSERT_TRUE(state.Checked());
    ASSERT_EQ(state.WrongEntries()[2], "wrong");

    state.Load(ReadTypingContent(file({"&one two"}, "0", "Width:  70")));
    EXPECT_FALSE(state.Checked());
    EXPECT_EQ(state.GoodCount(), 0);
    EXPECT_EQ(state.BadCount(), 0);
    EXPECT_EQ(state.WordCount(), 2);
    EXPECT_EQ(state.GapCount(), 1);
    EXPECT_EQ(state.GapWidth(), 70);
    EXPECT_FALSE(state.BlankGaps());
    // Slots 1 and 2 hold the new exercise, so the texts are looked at from 3 on. The results of
    // the check belong to the old exercise alone and are looked at from slot 0.
    for (size_t k = 3; k < TTypingState::kSize; ++k) {
        EXPECT_EQ(state.Words()[k], "") << k;
        EXPECT_FALSE(state.IsGap()[k]) << k;
        EXPECT_EQ(state.Hints()[k], "") << k;
        EXPECT_EQ(state.GapAnswers()[k], "") << k;
    }
    for (size_t k = 0; k < TTypingState::kSize; ++k) {
        EXPECT_FALSE(state.GapRight()[k]) << k;
        EXPECT_EQ(state.WrongEntries()[k], "") << k;
    }
    EXPECT_TRUE(state.SetGapText(1, "one")) << "the new exercise is not checked";
}

TEST(TypingState, SetGapTextOnlyForGapsBeforeTheCheck) {
    TTypingState state = loaded({"a &b c"});
    EXPECT_TRUE(state.SetGapText(2, " typed "));
    EXPECT_EQ(word(state, 2), " typed ") << "kept as given";
    // 0 is the unused slot before the first word, 1 and 3 are plain words, 4 is just past the last
    // word, and -1 and 1401 lie outside the range. A refused call returns false and leaves the
    // words as they were.
    for (const int k : {0, 1, 3, 4, -1, 1401}) {
        EXPECT_FALSE(state.SetGapText(k, "x")) << k;
    }
    EXPECT_EQ(word(state, 1), "a");
    EXPECT_EQ(word(state, 3), "c");
}

TEST(TypingState, NextGapWrapsFromTheLastToTheFirst) {
    // The gaps are words 2, 4 and 6. The result is the first gap after the given word, which need
    // not be a gap or even exist: from 99 the search goes round to 2.
    const TTypingState state = loaded({"a &b c &d e &f g"});
    struct Case {
        int from;
        int next;
    };
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 4}, Case{3, 4}, Case{4, 6}, Case{6, 2},
                         Case{7, 2}, Case{99, 2}})
        EXPECT_EQ(state.NextGap(c.from), c.next) << "from " << c.from;

    const TTypingState single = loaded({"a &b c"});
    EXPECT_EQ(single.NextGap(2), 2) << "the only gap";
    EXPECT_EQ(single.NextGap(3), 2);
    const TTypingState none = loaded({"a b c"});
    // Words start at 1, so 0 can mean that there is no gap. A state that was never loaded answers
    // the same.
    EXPECT_EQ(none.NextGap(1), 0);
    EXPECT_EQ(TTypingState().NextGap(0), 0);
}

TEST(TypingState, CheckComparesTrimmedAndByTheCaseSetting) {
    struct Case {
        const char* gap;
        const char* typed;
        bool matchCase;
        bool right;
    };
    // The word after a byte such as \xDC is a separate literal because a hex escape takes in every
    // hex digit that follows, and b and e are such digits; d is written \x64 for the same reason.
    // A typed "+" is wrong where the answer has a blank, since the reader has already replaced it.
    const std::vector<Case> cases = {
        {"&Tea", "Tea", true, true},
        {"&Tea", "tea", true, false},
        {"&Tea", "tea", false, true},
        {"&Tea", "  TEA\t", false, true},
        {"&Tea", " Tea ", true, true},
        {"&\xDC"
         "ber",
         "\xFC"
         "ber",
         false, true},                                          // Über / über in Windows-1250
        {"&\xA3\xF3\x64\x9F", "\xB3\xF3\x64\x9F", false, true}, // Łódź / łódź
        {"&\xA3\xF3\x64\x9F", "\xB3\xF3\x64\x9F", true, false},
        {"&English+breakfast", "English breakfast", true, true},
        {"&English+breakfast", "English+breakfast", true, false},
        {"&English+breakfast", "Englishbreakfast", false, false},
        {"&colour\\color", "color", true, true},
        {"&colour\\color", "COLOR", false, true},
        {"&colour\\color", "colour\\color", false, false},
        {"&colour\\color", "colou", false, false},
        {"&big+red\\very+large", "very large", true, true},
        {"&tea", "", false, false},
        {"&tea", "   ", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gap) + " typed \"" + c.typed + "\"" +
                     (c.matchCase ? " (case counts)" : ""));
        // The gap is word 3 in every case, after "I" and "drink", whatever its answer holds,
        // because "+" and the backslash do not part words.
        TTypingState state = loaded({std::string("I drink ") + c.gap + " ."});
        ASSERT_TRUE(state.SetGapText(3, c.typed));
        state.Check(c.matchCase);
        EXPECT_EQ(state.GapRight()[3], c.right);
        EXPECT_EQ(state.GoodCount(), c.right ? 1 : 0);
        EXPECT_EQ(state.BadCount(), c.right ? 0 : 1);
        EXPECT_EQ(state.WrongEntries()[3], c.right ? "" : c.typed);
        // The wrong entry is kept as typed, blanks included, but the hint over the gap shows a
        // dash when there is nothing to see. The search for a character other than a blank fails
        // for both "" and "   ", so both expect "-".
        EXPECT_EQ(state.HintOver(3),
                  c.right ? ""
                          : (std::string(c.typed).find_first_not_of(' ') == std::string::npos
                                 ? "-"
                                 : c.typed));
    }
}

TEST(TypingState, AnEmptyGapIsWrongShowsItsAnswerAndADash) {
    for (const bool blank : {true, false}) {
        SCOPED_TRACE(blank ? "blank gaps" : "hint gaps");
        // In hint style the learner emptied the gap.
        TTypingState state = loaded({"I *(drink) &drink &big+red tea."}, blank);
        // Needed for the hint style, where gap 2 starts with "(drink)" in it; without this call
        // the hint itself would be checked as the entry.
        ASSERT_TRUE(state.SetGapText(2, ""));
        ASSERT_TRUE(state.SetGapText(3, "big red"));
        state.Check(false);
        EXPECT_EQ(state.GoodCount(), 1);
        EXPECT_EQ(state.BadCount(), 1);
        EXPECT_FALSE(state.GapRight()[2]);
        EXPECT_EQ(word(state, 2), "drink") << "the solution fills the empty gap";
        EXPECT_EQ(word(state, 3), "big red");
        EXPECT_EQ(state.HintOver(2), "-");
        EXPECT_EQ(state.HintOver(3), "") << "a right gap has no hint";
        EXPECT_EQ(state.HintOver(1), "") << "nor has a word";
    }
}

TEST(TypingState, TheSolutionKeepsExactEntriesAndFillsEverythingElse) {
    // One wrong entry is enough to bring in the solution for the whole exercise. An entry then
    // stays only if it equals the answer or the alternative to the letter, even though the check
    // ignored case. "Fourth" gives way to the main answer "four", not to "fourth".
    TTypingState state = loaded({"&one &two &colour\\color &four\\fourth &five"});
    state.SetGapText(1, "one");    // right, exactly
    state.SetGapText(2, " TWO ");  // right, but not written as the answer
    state.SetGapText(3, "color");  // right by the alternative, exactly
    state.SetGapText(4, "Fourth"); // right by the alternative, not exactly
    state.SetGapText(5, "seven");  // wrong
    state.Check(false);
    EXPECT_EQ(state.GoodCount(), 4);
    EXPECT_EQ(state.BadCount(), 1);
    const std::vector<std::string> shown = {word(state, 1), word(state, 2), word(state, 3),
                                            word(state, 4), word(state, 5)};
    EXPECT_THAT(shown, ElementsAre("one", "two", "color", "four", "five"));
    // The typed text has to be saved before the solution is written over it, as word 5 now reads
    // "five".
    EXPECT_EQ(state.WrongEntries()[5], "seven");
    EXPECT_EQ(state.HintOver(5), "seven");
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(state.GapRight()[static_cast<size_t>(k)]) << k;
}

TEST(TypingState, AllRightLeavesTheEntriesAsTyped) {
    // With no wrong gap the solution is not filled in, so " ONE " stays, where a single mistake
    // elsewhere would have turned it into "one".
    TTypingState state = loaded({"&one &two"});
    state.SetGapText(1, " ONE ");
    state.SetGapText(2, "Two");
    state.Check(false);
    EXPECT_EQ(state.GoodCount(), 2);
    EXPECT_EQ(state.BadCount(), 0);
    EXPECT_EQ(word(state, 1), " ONE ");
    EXPECT_EQ(word(state, 2), "Two");
}

TEST(TypingState, NothingChangesAfterTheCheck) {
    TTypingState state = loaded({"a &b &c"});
    state.SetGapText(2, "b");
    state.Check(true);
    ASSERT_TRUE(state.Checked());
    EXPECT_FALSE(state.SetGapText(2, "x"));
    EXPECT_FALSE(state.SetGapText(3, "c"));
    EXPECT_EQ(word(state, 2), "b");
    EXPECT_EQ(word(state, 3), "c") << "the solution";

    state.Check(false); // a second check counts nothing again
    // Gap 3 now holds the solution "c", so counting again would give 2 good and 0 bad and lose the
    // dash over it.
    EXPECT_EQ(state.GoodCount(), 1);
    EXPECT_EQ(state.BadCount(), 1);
    EXPECT_EQ(state.HintOver(3), "-");
}

TEST(TypingState, NoHintsBeforeTheCheck) {
    TTypingState state = loaded({"a &b"});
    state.SetGapText(2, "wrong");
    EXPECT_EQ(state.HintOver(2), "");
}

TEST(TypingState, NoBlankBeforePunctuation) {
    // The full stop that already stands apart does not keep the later "!" from being cut off its
    // word.
    const TTypingState state = loaded({"Hello, world . Bye! &x ."});
    // Hello , world . Bye ! &x .
    ASSERT_EQ(state.WordCount(), 8);
    // Entry k - 1 is what follows word k: nothing when the next word is a punctuation mark,
    // otherwise one blank. After "Hello" comes the comma, so the first is empty.
    const std::vector<std::string> expected = {"", " ", "", " ", "", " ", "", " "};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(state.SeparatorAfter(k), expected[static_cast<size_t>(k) - 1]) << k;
    EXPECT_EQ(state.SeparatorAfter(9), " ") << "past the last word";
}

TEST(TypingState, PrintingAnUntouchedExercise) {
    // "$%^" and ">>" join the next word to the previous one; the markup stays.
    const std::vector<std::string> text = {
        "<B> Tom </B> orders *(to+eat) &English+breakfast.",
        "<br> He pays $%^ &bill\\check, 10 m >> 2 *pounds &pounds ."};
    // A gap with nothing in it prints as a line to write on, and one that starts with its hint
    // prints the hint. In the hint style "bill" has none and keeps the line. The end of a text
    // line becomes a plain blank, and the last word gets one too, hence the blank at the end.
    EXPECT_EQ(loaded(text, true).PrintedBody(),
              "<B> Tom </B> orders __________. <br> He pays__________, 10 m2 __________. ");
    EXPECT_EQ(loaded(text, false).PrintedBody(),
              "<B> Tom </B> orders (to+eat). <br> He pays__________, 10 m2 pounds. ");
}

TEST(TypingState, PrintingAfterTheCheckShowsTheSolution) {
    // The second gap is left empty, so both ways of being wrong are printed: "coffee" and the
    // empty gap each give way to the answer, with no trace of the entry.
    TTypingState state = loaded({"I drink &tea &\xB3\xF3\x64\x9F."});
    state.SetGapText(3, "coffee");
    state.Check(false);
    EXPECT_EQ(state.PrintedBody(), "I drink tea \xB3\xF3\x64\x9F. ");
}
