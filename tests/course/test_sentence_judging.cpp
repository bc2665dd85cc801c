// The equivalence file, normalisation, alternatives and judging of typed sentences.

#include "base/globals.h"
#include "course/course.h"
#include "course/sentence_judging.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

TEST(Equivalences, FormBeforeTheFirstEqualsSignAndEquivalentUpToTheSecond) {
    // Five lines go in and four pairs come out: "bez znaku" has no equals sign and is dropped,
    // while "=puste" is kept with an empty form. "reszta", after the second sign, is lost.
    const auto table =
        ParseEquivalences({"do not=don't=reszta", " I am= I'm", "bez znaku", "=puste", " a = b "});
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].Form, "do not");
    EXPECT_EQ(table[0].Equivalent, "don't");
    EXPECT_EQ(table[1].Form, " I am"); // nothing is trimmed
    EXPECT_EQ(table[1].Equivalent, " I'm");
    EXPECT_EQ(table[2].Form, "");
    EXPECT_EQ(table[2].Equivalent, "puste");
    EXPECT_EQ(table[3].Form, " a ");
    EXPECT_EQ(table[3].Equivalent, " b ");
}

TEST(Equivalences, SeventyPairsAreReadAndFurtherLinesIgnored) {
    // A line without a sign goes before each pair to show that the limit counts pairs, not lines:
    // f69, the 70th pair, is the 140th line read.
    std::vector<std::string> lines;
    for (int i = 0; i < 75; ++i) {
        lines.push_back("komentarz bez znaku");
        lines.push_back("f" + std::to_string(i) + "=e" + std::to_string(i));
    }
    const auto table = ParseEquivalences(lines);
    ASSERT_EQ(table.size(), 70u);
    EXPECT_EQ(table.back().Form, "f69");
}

TEST(Spacing, NoSpaceBeforeASeparatorAndOneAfterIt) {
    // Each call treats one separator only. With the space itself as separator, runs shrink to one
    // space and a leading space goes.
    const std::tuple<std::string, char, std::string> cases[] = {
        {"Ala ,ma kota", ',', "Ala, ma kota"},
        {"a,b,,c", ',', "a, b, , c"}, // the result is trimmed only after the separator is added
        {"Is it   yours", ' ', "Is it yours"},
        {"a  b    c", ' ', "a b c"},
        {"a b c", ' ', "a b c"},
        {" a", ' ', "a"},
        {"well-known", '-', "well- known"},
        {"koniec .", '.', "koniec."},
        {"bez", ',', "bez"},
        {"", ',', ""},
        {",", ',', ","},
    };
    for (const auto& [text, separator, expected] : cases)
        EXPECT_EQ(SpaceAround(text, separator), expected)
            << "[" << text << "] around [" << separator << "]";
}

TEST(Normalise, DocumentedCases) {
    // Only one final full stop or question mark is dropped, and "!" stays. The literals with \x
    // escapes are split before "d" because a hexadecimal escape would otherwise swallow that
    // letter as a further digit.
    const std::pair<std::string, std::string> cases[] = {
        {"Ala ,ma kota .", "Ala, ma kota"},
        {"Is it   yours ?", "Is it yours"},
        {"Stop!", "Stop!"},
        {"Stop !", "Stop!"},
        {"well-known", "well- known"},
        {"well- known", "well- known"},
        {"What time is it?", "What time is it"},
        {"Wait...", "Wait. . "}, // each full stop spaced, then the last one removed
        {"a ;b :c", "a; b: c"},
        {"  \t ", ""},
        {"?", ""},
        {"\tJa\xBF  \xB3\xF3"
         "d\x9F .\r",
         "Ja\xBF \xB3\xF3"
         "d\x9F"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Normalise(text), expected) << "[" << text << "]";
}

TEST(Alternatives, TwoListedFormsGiveFirstSecondAndBothReplaced) {
    // The second pair stands first in the sentence, so only it has another form after it and
    // yields three results instead of one. The repeated string is kept, not merged.
    const std::vector<TOdpowiednik> table = {{" do not", " don't"}, {" is not", " isn't"}};
    EXPECT_THAT(
        MakeAlternatives("He is not sure and I do not know", table),
        ElementsAre(
            " He is not sure and I don't know",  // pair 1 alone
            " He isn't sure and I do not know",  // pair 2 alone
            " He is not sure and I don't know",  // pair 2 with pair 1 after it: the later one
            " He isn't sure and I don't know")); //   and both
}

TEST(Alternatives, TheModelGetsALeadingSpaceUnlessItBeginsWithAnApostrophe) {
    const std::vector<TOdpowiednik> table = {{" I am", " I'm"}, {"'I am", "'I'm"}};
    EXPECT_THAT(MakeAlternatives("  I am here. ", table), ElementsAre(" I'm here."));
    EXPECT_THAT(MakeAlternatives("'I am' he said", table), ElementsAre("'I'm' he said"));
}

TEST(Alternatives, NothingForAnEmptyTableOrModelOrAnEmptyForm) {
    EXPECT_TRUE(MakeAlternatives("I am here", {}).empty());
    EXPECT_TRUE(MakeAlternatives("   ", {{" I am", " I'm"}}).empty());
    // ParseEquivalences can deliver an empty form, and std::string::find succeeds at once for an
    // empty string, so such a pair has to be skipped.
    EXPECT_TRUE(MakeAlternatives("I am here", {{"", "x"}}).empty());
}

TEST(Alternatives, AtMostFortyAndFurtherOnesOverwriteTheFortieth) {
    // Eight single-letter forms produce 50 alternatives: each form alone, and for every form
    // found at least two characters after it, that one alone and both.
    std::vector<TOdpowiednik> table;
    for (char c = 'a'; c <= 'h'; ++c)
        table.push_back({std::string(" ") + c, std::string(" ") + char(c - 32)});
    const auto alternatives = MakeAlternatives("a b c d e f g h", table);
    // The count of 50: " b" starts right where " a" ends, so neighbours are not combined. That
    // leaves 6+5+4+3+2+1 = 21 combinations with two results each, plus the 8 single ones.
    ASSERT_EQ(alternatives.size(), 40u);
    EXPECT_EQ(alternatives[0], " A b c d e f g h");
    EXPECT_EQ(alternatives[1], " a b C d e f g h");
    EXPECT_EQ(alternatives[2], " A b C d e f g h");
    // The 50th, produced last for the form " h", sits in place 40.
    EXPECT_EQ(alternatives[39], " a b c d e f g H");
}

// Judge reads the settings and the edition from G and the equivalences from Course, so each test
// starts with strict comparison and an empty table and changes only what it is about.
class Judging : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the two settings, so that it cannot undo them.
        ResetGlobals();
        G.Settings.MatchCase = true;
        G.Settings.ComparePunctuation = true;
        Course._odpowiedniki.clear();
    }
    void TearDown() override {
        // Resetting again afterwards keeps a changed edition or table from reaching tests that do
        // not use this fixture.
        ResetGlobals();
        Course._odpowiedniki.clear();
    }
};

TEST_F(Judging, SpacingAndAFinalFullStopOrQuestionMarkAreForgiven) {
    EXPECT_TRUE(Judge("Ala,ma kota", {"Ala ,ma kota ."}));
    EXPECT_TRUE(Judge("  Is it yours?", {"Is it   yours ?"}));
    // Both sides become "It's well- known": the space before the hyphen goes and one is put after
    // it.
    EXPECT_TRUE(Judge("It's well - known.", {"It's well-known."}));
    EXPECT_FALSE(Judge("Stop", {"Stop!"}));
    EXPECT_FALSE(Judge("Ala ma kota", {"Ala ma psa"}));
}

TEST_F(Judging, CaseMattersOnlyWithMatchCaseAndDiacriticsKeepTheirCase) {
    EXPECT_FALSE(Judge("ala ma kota.", {"Ala ma kota."}));
    G.Settings.MatchCase = false;
    EXPECT_TRUE(Judge("ala ma kota.", {"Ala ma kota."}));
    EXPECT_TRUE(Judge("ALA MA KOTA", {"Ala ma kota."}));
    // "Łódź" typed as "łódź": only A to Z are folded.
    EXPECT_FALSE(Judge("\xB3\xF3"
                       "d\x9F jest du\xBF"
                       "a",
                       {"\xA3\xF3"
                        "d\x9F jest du\xBF"
                        "a."}));
    // Here the bytes above 0x7F are the same on both sides and only plain letters differ, so
    // folding makes the sentences equal.
    EXPECT_TRUE(Judge("\xA3\xD3"
                      "D\x9F JEST DU\xBF"
                      "A",
                      {"\xA3\xD3"
                       "d\x9F jest du\xBF"
                       "a."}));
}

TEST_F(Judging, WithoutComparePunctuationAMissingCommaIsRight) {
    EXPECT_FALSE(Judge("Yes I do", {"Yes, I do."}));
    G.Settings.ComparePunctuation = false;
    EXPECT_TRUE(Judge("Yes I do", {"Yes, I do."}));
    EXPECT_TRUE(Judge("Yes; I do!", {"Yes, I do."}));
    // The apostrophe stays punctuation-free only in the German edition.
    EXPECT_FALSE(Judge("Dont stop", {"Don't stop."}));
    // With edition 2 the apostrophe is ignored like the comma above, so the sentence just rejected
    // is now right.
    G.Edition = 2;
    EXPECT_TRUE(Judge("Dont stop", {"Don't stop."}));
}

TEST_F(Judging, AnEquivalenceWithALeadingSpaceMatchesAtTheStart) {
    Course._odpowiedniki = {{" I am", " I'm"}, {" do not", " don't"}};
    EXPECT_TRUE(Judge("I'm here.", {"I am here."}));
    EXPECT_TRUE(Judge("I am here", {"I am here."}));
    // A model that begins with an apostrophe gets no leading space, so " I am" is not found.
    EXPECT_FALSE(Judge("'I'm here,' he said", {"'I am here,' he said."}));
    EXPECT_TRUE(Judge("'I'm here,' he said", {"'I'm here,' he said."}));
}

TEST_F(Judging, TwoListedFormsAcceptEitherOrBothReplaced) {
    Course._odpowiedniki = {{" do not", " don't"}, {" is not", " isn't"}};
    const std::vector<std::string> forms = {"He is not sure and I do not know."};
    for (const char* typed : {"He is not sure and I do not know", "He isn't sure and I do not know",
                              "He is not sure and I don't know", "He isn't sure and I don't know."})
        EXPECT_TRUE(Judge(typed, forms)) << typed;
    // ComparePunctuation is on, so the apostrophes of the listed equivalents have to be typed.
    EXPECT_FALSE(Judge("He isnt sure and I dont know", forms));
}

TEST_F(Judging, TheTableIsMatchedAsWrittenAfterCaseFolding) {
    // Without MatchCase the model is folded first, so a listed form with capitals no longer
    // occurs in it.
    Course._odpowiedniki = {{" I am", " I'm"}};
    G.Settings.MatchCase = false;
    EXPECT_FALSE(Judge("I'm here", {"I am here."}));
    // The folded model is " i am here.", where only a form written in small letters can be found.
    Course._odpowiedniki = {{" i am", " i'm"}};
    EXPECT_TRUE(Judge("I'm here", {"I am here."}));
}

TEST_F(Judging, WithAnEmptyTableOnlyTheExactNormalisedComparisonApplies) {
    EXPECT_FALSE(Judge("I'm here", {"I am here."}));
    EXPECT_TRUE(Judge("I am  here", {"I am here."}));
}

TEST_F(Judging, AnyAcceptedFormWillDoButABlankOneAcceptsNothing) {
    const std::vector<std::string> forms = {"Where is it?", "   ", "Where's it?"};
    EXPECT_TRUE(Judge("Where's it", forms));
    EXPECT_TRUE(Judge("Where is it", forms));
    // The blank form and the empty answer both normalise to an empty string, so a bare comparison
    // would call them equal.
    EXPECT_FALSE(Judge("", forms));
    EXPECT_FALSE(Judge("   ", forms));
    EXPECT_FALSE(Judge("", {}));
}
