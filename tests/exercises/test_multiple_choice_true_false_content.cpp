// The content of the multiple-choice and true/false exercises, read as their screens read it.

#include "exercises/multiple_choice_content.h"
#include "exercises/true_false_content.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

// ---- Multiple choice ----------------------------------------------------------------------

struct McCase {
    const char* name;
    std::string content;
    std::vector<Items> items; // per question, as parsed
    std::vector<int> correct; // CorrectItem per question, as parsed
    std::string unterminated;
};

void PrintTo(const McCase& c, std::ostream* out) {
    *out << c.name;
}

class McParsing : public ::testing::TestWithParam<McCase> {};

TEST_P(McParsing, GroupsItemsMarksAndTheRest) {
    const McCase& c = GetParam();
    const TMcContent parsed = ParseMcContent(c.content);
    ASSERT_EQ(parsed.Questions.size(), c.items.size());
    for (size_t q = 0; q < c.items.size(); ++q) {
        EXPECT_EQ(parsed.Questions[q].Items, c.items[q]) << "question " << q + 1;
        EXPECT_EQ(parsed.Questions[q].Marked.size(), parsed.Questions[q].Items.size());
        EXPECT_EQ(parsed.Questions[q].CorrectItem, c.correct[q]) << "question " << q + 1;
    }
    EXPECT_EQ(parsed.Unterminated, c.unterminated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, McParsing,
    ::testing::Values(
        McCase{"TwoQuestions",
               "Where?=here=T_there#Who?=T_me=you=them#",
               {{"Where?", "here", "there"}, {"Who?", "me", "you", "them"}},
               {3, 2},
               ""},
        // Items are not trimmed; their words keep their blanks.
        McCase{"ItemsKeepTheirBlanks",
               " Where? = here=T_ there #",
               {{" Where? ", " here", " there "}},
               {3},
               ""},
        McCase{"LaterMarkWins", "Q=T_a=b=T_c#", {{"Q", "a", "b", "c"}}, {4}, ""},
        // A marked question loses its marker but is not the answer.
        McCase{"MarkedQuestion", "T_Q=a=b#", {{"Q", "a", "b"}}, {0}, ""},
        McCase{"NoMark", "Q=a=b#", {{"Q", "a", "b"}}, {0}, ""},
        McCase{"OneAnswer", "Q=T_a#", {{"Q", "a"}}, {2}, ""},
        // A blank text before the "#" is no item; a blank group is a question without items.
        McCase{"BlankLastItem", "Q=T_a=b= #", {{"Q", "a", "b"}}, {2}, ""},
        McCase{"BlankGroup",
               "Q=T_a=b# #R=c=T_d#",
               {{"Q", "a", "b"}, {}, {"R", "c", "d"}},
               {2, 0, 3},
               ""},
        McCase{"EmptyGroup", "#Q=T_a=b#", {{}, {"Q", "a", "b"}}, {0, 2}, ""},
        // A group without its "#" is left out, whole.
        McCase{"TextAfterTheLastHash", "Q=T_a=b#R=c=T_d", {{"Q", "a", "b"}}, {2}, "R=c=T_d"},
        McCase{"OnlyUnterminated", "R=c=T_d", {}, {}, "R=c=T_d"}, McCase{"Empty", "", {}, {}, ""}),
    [](const ::testing::TestParamInfo<McCase>& info) { return info.param.name; });

TEST(McScreenQuestions, KeepTenQuestionsOfFourAnswersAndAlwaysACorrectAnswer) {
    std::string content;
    for (int q = 1; q <= 12; ++q)
        content += "Q" + std::to_string(q) + "=a=T_b=c#";
    content += "Q13=a=b#";
    EXPECT_EQ(ParseMcContent(content).Questions.size(), 13u);
    const auto questions = McScreenQuestions(ParseMcContent(content));
    ASSERT_EQ(questions.size(), 10u);
    EXPECT_EQ(questions[9].Items[0], "Q10");

    // Six answers: the last two go; a mark among them no longer counts, so the first
    // answer is the correct one.
    auto cut = McScreenQuestions(ParseMcContent("Q=a=b=c=d=e=T_f#"));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].Items, (Items{"Q", "a", "b", "c", "d"}));
    EXPECT_EQ(cut[0].CorrectItem, 2);
    cut = McScreenQuestions(ParseMcContent("Q=a=b=T_c=d=e=f#"));
    EXPECT_EQ(cut[0].CorrectItem, 4);

    // No mark: the first answer. No answers: no correct answer at all.
    EXPECT_EQ(McScreenQuestions(ParseMcContent("Q=a=b#"))[0].CorrectItem, 2);
    EXPECT_EQ(McScreenQuestions(ParseMcContent("T_Q=a=b#"))[0].CorrectItem, 2);
    EXPECT_EQ(McScreenQuestions(ParseMcContent("Q#"))[0].CorrectItem, 0);
    EXPECT_EQ(McScreenQuestions(ParseMcContent(" #"))[0].Items.size(), 0u);
}

// ---- True/false ---------------------------------------------------------------------------

const std::string kTitles = "Prawda#True#Wahr#Fałsz#False#Falsch#";

TEST(TfParsing, TitlesThenTrimmedStatementsMarkedAtTheirFirstCharacter) {
    const TTfContent parsed =
        ParseTfContent(kTitles + "T_ It rains. #The sun shines.# T_It snows.#T_#");
    EXPECT_EQ(parsed.TitleCount, 6);
    EXPECT_EQ(parsed.Titles[0], "Prawda");
    EXPECT_EQ(parsed.Titles[5], "Falsch");
    ASSERT_EQ(parsed.Statements.size(), 4u);
    EXPECT_EQ(parsed.Statements[0].Text, "It rains.");
    EXPECT_TRUE(parsed.Statements[0].IsTrue);
    EXPECT_EQ(parsed.Statements[1].Text, "The sun shines.");
    EXPECT_FALSE(parsed.Statements[1].IsTrue);
    // A blank before "T_": a false statement whose text begins with "T_".
    EXPECT_EQ(parsed.Statements[2].Text, "T_It snows.");
    EXPECT_FALSE(parsed.Statements[2].IsTrue);
    EXPECT_EQ(parsed.Statements[3].Text, "");
    EXPECT_TRUE(parsed.Statements[3].IsTrue);
    EXPECT_EQ(parsed.Unterminated, "");
}

TEST(TfParsing, AStatementWithoutItsHashIsLeftOutAndEndsTheReading) {
    TTfContent parsed = ParseTfContent(kTitles + "One.#Two.#Three without end");
    ASSERT_EQ(parsed.Statements.size(), 2u);
    EXPECT_EQ(parsed.Statements[1].Text, "Two.");
    EXPECT_EQ(parsed.Unterminated, "Three without end");

    // Blanks after the last "#" are no statement.
    parsed = ParseTfContent(kTitles + "One.#  ");
    EXPECT_EQ(parsed.Statements.size(), 1u);
    EXPECT_EQ(parsed.Unterminated, "");

    // Missing titles: no statements at all.
    parsed = ParseTfContent("Prawda#True#Wahr#Fałsz#False");
    EXPECT_EQ(parsed.TitleCount, 4);
    EXPECT_TRUE(parsed.Statements.empty());
    EXPECT_EQ(parsed.Unterminated, "False");
}

TEST(TfParsing, TitlesOfEachInterfaceLanguage) {
    const TTfContent parsed = ParseTfContent(kTitles + "One.#");
    const std::pair<std::string, std::string> expected[] = {
        {"Prawda", "Fałsz"}, {"True", "False"}, {"Wahr", "Falsch"}};
    for (int lang = 0; lang < 3; ++lang)
        EXPECT_EQ(TfTitlesFor(parsed, lang), expected[lang]) << lang;
    EXPECT_EQ(TfTitlesFor(parsed, 7), expected[0]);
}

} // namespace
