// The content of the text exercises held against their screens' limits.

#include "exercise_bodies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Ten parameters, with -1 in each place for a parameter that is not given. The table test copies
// the array and sets element 5, the sixth parameter, from the case's p6.
const std::array<int, 10> kNoParameters = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Makes bodies that sit at a count limit or one past it: repeated(kQuestion, 10) is ten whole
// questions, since the piece brings its own closing "#". A count of zero gives an empty string.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One row of the table. A row can expect one message at most, so a body with several faults at
// once belongs in a test of its own, as ReportEveryFaultOfOneBody does.
struct BodyCase {
    const char* name;
    std::string code;
    std::string content;
    int p6;               // -1 for none
    std::string expected; // a piece of the one expected message; empty when the content is right
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BodyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BodyCase& c, std::ostream* out) {
    *out << c.name;
}

// The table runs as the suite Cases/ExerciseBodies, so the plain tests below that are also called
// ExerciseBodies form a separate suite and do not clash with it.
class ExerciseBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ExerciseBodies, FindTheFaultOrNone) {
    const BodyCase& c = GetParam();
    auto parameters = kNoParameters;
    parameters[5] = c.p6;
    const auto problems = ExerciseBodyProblems(c.code, c.content, parameters);
    // A right body needs its own branch: HasSubstr("") matches any string, so an empty expected
    // text could not tell a clean result from a wrong message.
    if (c.expected.empty()) {
        EXPECT_THAT(problems, IsEmpty());
    } else {
        // The assertion ends the test before problems[0] is read from an empty list. Its message
        // is built on failure, when the list may be empty too, hence the second check.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
        EXPECT_THAT(problems[0], HasSubstr(c.expected));
    }
}

// A right question with two answers, the second marked. Because it ends with "#", it can stand
// before or after other pieces of a body.
const std::string kQuestion = "Where?=here=T_there#";
// The six column titles that open a TF body ahead of its statements. TfFiveTitles leaves out the
// sixth and is told that there are "only 5".
const std::string kTitles = "Prawda#True#True#Fałsz#False#False#";

// A faulty row breaks one rule and keeps the others, because a second message would fail the size
// check. DdNineCategories, for instance, still lists nine names and two items in categories 1 and
// 2. Limits are tried from both sides where a right row stands beside a wrong one: 10 questions
// pass, 11 do not. In DdTableBelowScreen the sixth parameter is 400 and the ten rows add 220, so
// the table ends at 620; the same body without the parameter fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExerciseBodies,
    ::testing::Values(
        BodyCase{"McRight", "MC", "Where?=here=T_there=nowhere#Who?=T_me=you#", -1, ""},
        BodyCase{"McOneAnswer", "MC", "Where?=T_here#" + kQuestion, -1, "question 1 has 1 answer"},
        BodyCase{"McFiveAnswers", "MC", "Where?=a=b=c=d=T_e#", -1, "has 5 answers"},
        BodyCase{"McNoMark", "MC", "Where?=here=there#", -1, "no answer marked \"T_\""},
        BodyCase{"McTwoMarks", "MC", "Where?=T_here=T_there#", -1, "2 answers marked"},
        BodyCase{"McTextAfterLastHash", "MC", kQuestion + "Who?=me=T_you", -1,
                 "text after the last \"#\""},
        BodyCase{"McBlankQuestion", "MC", kQuestion + " #" + kQuestion, -1, "question 2 is blank"},
        BodyCase{"McElevenQuestions", "MC", repeated(kQuestion, 11), -1, "11 questions"},
        BodyCase{"McTenQuestions", "MC", repeated(kQuestion, 10), -1, ""},
        BodyCase{"TfRight", "TF", kTitles + "T_It rains.#It snows.#", -1, ""},
        BodyCase{"TfOneStatement", "TF", kTitles + "T_It rains.#", -1, "1 statement;"},
        BodyCase{"TfNineteenStatements", "TF", kTitles + repeated("It rains.#", 19), -1,
                 "19 statements"},
        BodyCase{"TfFiveTitles", "TF", "Prawda#True#True#Fałsz#False#", -1, "only 5 column titles"},
        BodyCase{"TfTextAfterLastHash", "TF", kTitles + "It rains.#It snows.#It hails.", -1,
                 "text after the last \"#\""},
        BodyCase{"DdRight", "DD", "2#3#Tom#Lucy#eggs*1#tea*1#cake*2#", -1, ""},
        BodyCase{"DdNineCategories", "DD", "9#3#a#b#c#d#e#f#g#h#i#x*1#y*2#", -1, "9 categories"},
        BodyCase{"DdCategoryNotANumber", "DD", "two#3#Tom#Lucy#eggs*1#tea*2#", -1,
                 "number of categories (field 1) is not a whole number"},
        BodyCase{"DdDigitBeyondCategories", "DD", "2#3#Tom#Lucy#eggs*1#tea*3#", -1,
                 "one digit from 1 to 2"},
        BodyCase{"DdDigitWithoutHash", "DD", "2#3#Tom#Lucy#eggs*1#tea*2x#", -1,
                 "followed by \"#\""},
        BodyCase{"DdTooManyInOneCategory", "DD", "2#1#Tom#Lucy#eggs*1#tea*1#", -1,
                 "category 1 has 2 items"},
        BodyCase{"DdTwentyRows", "DD", "2#20#Tom#Lucy#eggs*1#tea*2#", 100, "20 rows"},
        BodyCase{"DdTableBelowScreen", "DD", "2#10#Tom#Lucy#eggs*1#tea*2#", 400, "ends at 620"},
        BodyCase{"DdTableFitsAtDefaultTop", "DD", "2#10#Tom#Lucy#eggs*1#tea*2#", -1, ""},
        BodyCase{"DdOneItem", "DD", "2#3#Tom#Lucy#eggs*1#", -1, "1 item;"},
        BodyCase{"DvRight", "DV", "first*1#second*2#third*3#", -1, ""},
        BodyCase{"DvRowTwice", "DV", "first*1#second*1#", -1, "items 1 and 2 both belong in row 1"},
        BodyCase{"DvRowBeyond", "DV", "first*1#second*3#", -1, "the row of item 2 is 3"},
        BodyCase{"DvRowNotANumber", "DV", "first*1#second*two#", -1,
                 "the row of item 2 is not a whole number"},
        BodyCase{"DvFifteenItems", "DV",
                 [] {
                     // Builds "item*1#" to "item*15#". The row grows with the item so that no two
                     // items share one, which leaves the count as the single fault; repeated()
                     // would put them all in the same row.
                     std::string items;
                     for (int k = 1; k <= 15; ++k)
                         items += "item*" + std::to_string(k) + "#";
                     return items;
                 }(),
                 -1, "15 items"},
        BodyCase{"HhRight", "HH", "waiter*kelner#bill*rachunek#", -1, ""},
        BodyCase{"HhNoStar", "HH", "waiter*kelner#bill#", -1, "has no \"*\""},
        BodyCase{"HhFifteenPairs", "HH", repeated("a*b#", 15), -1, "15 pairs"},
        BodyCase{"DfThirteenItems", "DF", repeated("word*what it means#", 13), -1, "13 items"},
        BodyCase{"DfEmptySide", "DF", "word*#other*meaning#", -1, "item 1 has an empty side"},
        BodyCase{"WpNamesAFile", "WP", "a_station", -1, ""},
        BodyCase{"WpNamesNothing", "WP", " ", -1, "names no file"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

// Codes are compared exactly: lower case, a trailing blank and the empty string are all refused.
TEST(ExerciseCodes, OnlyTheSevenCodesOpenAScreen) {
    for (const char* code : {"MC", "TF", "DD", "HH", "WP", "DF", "DV"})
        EXPECT_TRUE(IsExerciseCode(code)) << code;
    for (const char* code : {"", "mc", "XX", "MC "})
        EXPECT_FALSE(IsExerciseCode(code)) << code;
}

TEST(ExerciseBodies, ReportEveryFaultOfOneBody) {
    // One answer, no mark, and text after the last "#": three faults, each named.
    const auto problems = ExerciseBodyProblems("MC", "Where?=here#Who?=me=you", kNoParameters);
    EXPECT_THAT(problems, Contains(HasSubstr("question 1 has 1 answer")));
    // AllOf holds both pieces to the same message. Two separate Contains checks could be met by
    // different messages, as "question 1" also stands in the one about the number of answers.
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("question 1"), HasSubstr("no answer marked"))));
    EXPECT_THAT(problems, Contains(HasSubstr("text after the last \"#\"")));
}

} // namespace

namespace {

// The first body has four questions: the first is right, the second has one answer, the third has
// no mark and the fourth lacks its closing "#".
TEST(ExerciseBodies, NameTheQuestionOrStatementTheScreenCannotShowAsWritten) {
    // Read by the screens' own parsers: what they repair or leave out is named.
    auto problems = ExerciseBodyProblems(
        "MC", "Where?=here=T_there#Who?=T_me#Which?=this=that#When?=now=T_later", kNoParameters);
    EXPECT_THAT(problems, Contains(HasSubstr("question 2 has 1 answer; a question takes 2 to 4")));
    EXPECT_THAT(problems, Contains(HasSubstr("question 3 has no answer marked \"T_\"; the screen "
                                             "takes its first answer as the correct one")));
    EXPECT_THAT(
        problems,
        Contains(AllOf(HasSubstr("text after the last \"#\""),
                       HasSubstr("question 4 does not end with \"#\"; the screen leaves it out"))));
    // Three messages for four questions: the first question gives none, and the unclosed fourth
    // gives a single message that names both the stray text and the question.
    EXPECT_EQ(problems.size(), 3u);

    // One missing "#" gives two messages here. Statement 2 is left out, so 1 statement remains,
    // which is below the least number of 2.
    problems = ExerciseBodyProblems("TF", kTitles + "T_It rains.#It snows", kNoParameters);
    EXPECT_THAT(problems,
                Contains(AllOf(
                    HasSubstr("text after the last \"#\""),
                    HasSubstr("statement 2 does not end with \"#\"; the screen leaves it out"))));
    EXPECT_THAT(problems, Contains(HasSubstr("1 statement; the screen takes 2 to 18")));
    EXPECT_EQ(problems.size(), 2u);
}

} // namespace
