// The multiple-choice state on its own: the questions it keeps, the learner's marks, the
// check with its marks and score, and the shuffle's use of the generator.

#include "exercises/multiple_choice_state.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// n questions "Question k" with the answers "right k" (marked) and "wrong k a", "wrong k b":
// in the content's order the correct one is answer 1 (from 0).
std::string Questions(int n) {
    std::string content;
    for (int k = 1; k <= n; ++k) {
        const std::string s = std::to_string(k);
        content += "Question " + s + "=wrong " + s + " a=T_right " + s + "=wrong " + s + " b#";
    }
    return content;
}

std::vector<std::string> answersOf(const TMultipleChoiceState& state, int q) {
    const auto& items = state.Items()[static_cast<size_t>(q)];
    return {items.begin() + 1, items.begin() + state.ItemCount()[static_cast<size_t>(q)]};
}

// The marks of a question's answers, one letter each: '.' unmarked, 'c' chosen, 'f' chosen and
// flagged (the answer an unanswered question wanted), 'w' chosen, wrong and flagged; '?' for
// any other mix, which the check never makes.
std::string marksOf(const TMultipleChoiceState& state, int q) {
    std::string letters;
    for (int a = 0; a < state.AnswerCount(q); ++a) {
        const TMcMarks& m = state.Marks()[static_cast<size_t>(q)][static_cast<size_t>(a)];
        if (!m.Chosen && !m.Wrong && !m.Flagged)
            letters += '.';
        else if (m.Chosen && !m.Wrong && !m.Flagged)
            letters += 'c';
        else if (m.Chosen && !m.Wrong && m.Flagged)
            letters += 'f';
        else if (m.Chosen && m.Wrong && m.Flagged)
            letters += 'w';
        else
            letters += '?';
    }
    return letters;
}

} // namespace

// ---- Loading --------------------------------------------------------------------------------

TEST(MultipleChoiceState, LoadKeepsTheQuestionsInTheirOrderWithTheirCorrectAnswer) {
    TMultipleChoiceState state;
    state.Load(Questions(3));
    ASSERT_EQ(state.QuestionCount(), 3);
    for (int q = 0; q < 3; ++q) {
        const std::string s = std::to_string(q + 1);
        EXPECT_EQ(state.ItemCount()[q], 4);
        EXPECT_EQ(state.AnswerCount(q), 3);
        EXPECT_EQ(state.Items()[q][0], "Question " + s);
        EXPECT_EQ(answersOf(state, q), (std::vector<std::string>{"wrong " + s + " a", "right " + s,
                                                                 "wrong " + s + " b"}));
        EXPECT_EQ(state.CorrectItem()[q], 3);
        EXPECT_EQ(marksOf(state, q), "...");
    }
    EXPECT_FALSE(state.Checked());
}

TEST(MultipleChoiceState, LoadCutsTheContentToTheScreensLimits) {
    // One answer, no marked answer, six answers, a question alone, a blank group, more than
    // ten questions, and a group without its "#".
    std::string content = "Alone?=T_only#Unmarked?=first=second#Six?=a=b=c=d=e=T_f#Bare?# #";
    for (int q = 6; q <= 12; ++q)
        content += "Q" + std::to_string(q) + "=T_x=y#";
    content += "Unfinished?=T_a=b";
    TMultipleChoiceState state;
    state.Load(content);
    EXPECT_EQ(state.QuestionCount(), 10);
    const int items[] = {2, 3, 5, 1, 0, 3, 3, 3, 3, 3};
    // The unmarked question takes its first answer; the six-answer one loses its marked last.
    const int correct[] = {2, 2, 2, 0, 0, 2, 2, 2, 2, 2};
    for (int q = 0; q < 10; ++q) {
        EXPECT_EQ(state.ItemCount()[q], items[q]) << "question " << q + 1;
        EXPECT_EQ(state.CorrectItem()[q], correct[q]) << "question " << q + 1;
    }
    EXPECT_EQ(answersOf(state, 2), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(state.Items()[9][0], "Q10");
}

TEST(MultipleChoiceState, LoadClearsTheMarksAndTheCheckOfTheLastExercise) {
    TMultipleChoiceState state;
    state.Load(Questions(2));
    state.Choose(0, 0);
    state.Check();
    state.Load(Questions(1));
    EXPECT_EQ(state.QuestionCount(), 1);
    EXPECT_FALSE(state.Checked());
    EXPECT_EQ(state.Score().Good, 0);
    EXPECT_EQ(state.Score().Bad, 0);
    EXPECT_EQ(marksOf(state, 0), "...");
    EXPECT_EQ(state.ItemCount()[1], 0) << "the second question is gone";
    EXPECT_TRUE(state.Choose(0, 2)) << "choosing works again";
}

// ---- Choosing -------------------------------------------------------------------------------

TEST(MultipleChoiceState, ChoosingMarksOneAnswerAloneInItsQuestion) {
    TMultipleChoiceState state;
    state.Load(Questions(2));
    EXPECT_TRUE(state.Choose(0, 0));
    EXPECT_EQ(marksOf(state, 0), "c..");
    EXPECT_TRUE(state.Choose(0, 2));
    EXPECT_EQ(marksOf(state, 0), "..c");
    EXPECT_TRUE(state.Choose(0, 2)) << "the chosen answer stays chosen";
    EXPECT_EQ(marksOf(state, 0), "..c");
    EXPECT_EQ(marksOf(state, 1), "...") << "the other question is untouched";
}

TEST(MultipleChoiceState, ChoosingWhatDoesNotExistIsRefused) {
    TMultipleChoiceState state;
    state.Load("One?=T_a#Two?=b=T_c#Bare?# #");
    const std::pair<int, int> refused[] = {
        {-1, 0}, {4, 0}, {9, 0}, // no such question
        {0, -1}, {0, 1},         // one answer only
        {1, 2},                  // two answers
        {2, 0},                  // a question without answers
        {3, 0},                  // a blank group
    };
    for (const auto& [q, a] : refused)
        EXPECT_FALSE(state.Choose(q, a)) << q << "," << a;
    for (int q = 0; q < 2; ++q)
        EXPECT_EQ(marksOf(state, q), std::string(q + 1, '.'));
}

TEST(MultipleChoiceState, NothingCanBeChosenAfterTheCheck) {
    TMultipleChoiceState state;
    state.Load(Questions(2));
    state.Choose(0, 1);
    state.Check();
    EXPECT_FALSE(state.Choose(0, 0));
    EXPECT_FALSE(state.Choose(1, 1));
    EXPECT_EQ(marksOf(state, 0), ".c.");
    EXPECT_EQ(marksOf(state, 1), ".f.");
}

// ---- Checking -------------------------------------------------------------------------------

namespace {

struct CheckCase {
    const char* name;
    std::string content;
    std::vector<std::pair<int, int>> choices; // (question, answer), in order
    int good;
    int bad;
    std::vector<std::string> marks; // per question, as marksOf writes them
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class MultipleChoiceCheck : public ::testing::TestWithParam<CheckCase> {};

} // namespace

TEST_P(MultipleChoiceCheck, MarksAndScoresEveryQuestion) {
    const CheckCase& c = GetParam();
    TMultipleChoiceState state;
    state.Load(c.content);
    for (const auto& [q, a] : c.choices)
        ASSERT_TRUE(state.Choose(q, a)) << q << "," << a;
    const TMcScore score = state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(score.Good, c.good);
    EXPECT_EQ(score.Bad, c.bad);
    EXPECT_EQ(state.Score().Good, c.good);
    EXPECT_EQ(state.Score().Bad, c.bad);
    ASSERT_EQ(state.QuestionCount(), static_cast<int>(c.marks.size()));
    for (int q = 0; q < state.QuestionCount(); ++q)
        EXPECT_EQ(marksOf(state, q), c.marks[static_cast<size_t>(q)]) << "question " << q + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultipleChoiceCheck,
    ::testing::Values(
        CheckCase{"AllRight", Questions(3), {{0, 1}, {1, 1}, {2, 1}}, 3, 0, {".c.", ".c.", ".c."}},
        // A wrong answer is marked and flagged; the correct one is shown chosen, unflagged.
        CheckCase{"SomeWrong", Questions(3), {{0, 1}, {1, 0}, {2, 2}}, 1, 2, {".c.", "wc.", ".cw"}},
        // An unanswered question shows its correct answer, flagged.
        CheckCase{"NothingChosen", Questions(3), {}, 0, 3, {".f.", ".f.", ".f."}},
        CheckCase{
            "RightWrongAndUnanswered", Questions(3), {{0, 1}, {1, 0}}, 1, 2, {".c.", "wc.", ".f."}},
        // The last choice in a question is the one judged.
        CheckCase{"ChangedMind", Questions(1), {{0, 0}, {0, 1}}, 1, 0, {".c."}},
        CheckCase{"ChangedMindWrongly", Questions(1), {{0, 1}, {0, 2}}, 0, 1, {".cw"}},
        // A question without any marked answer wants its first answer.
        CheckCase{"UnmarkedWantsTheFirst", "Q?=first=second#", {{0, 0}}, 1, 0, {"c."}},
        CheckCase{"UnmarkedOtherIsWrong", "Q?=first=second#", {{0, 1}}, 0, 1, {"cw"}},
        CheckCase{"OneAnswerChosen", "Q?=T_only#", {{0, 0}}, 1, 0, {"c"}},
        CheckCase{"OneAnswerLeft", "Q?=T_only#", {}, 0, 1, {"f"}},
        // A question without answers, and a blank group, count as not right and show
        // nothing.
        CheckCase{"QuestionsWithoutAnswers", "One?=T_a=b#Bare?# #", {{0, 0}}, 1, 2, {"c.", "", ""}},
        CheckCase{"NoQuestions", "", {}, 0, 0, {}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(MultipleChoiceState, ASecondCheckChangesNothing) {
    TMultipleChoiceState state;
    state.Load(Questions(3));
    state.Choose(0, 1);
    state.Choose(1, 0);
    const TMcScore first = state.Check();
    const TMcScore second = state.Check();
    EXPECT_EQ(second.Good, first.Good);
    EXPECT_EQ(second.Bad, first.Bad);
    EXPECT_EQ(second.Good, 1);
    EXPECT_EQ(marksOf(state, 0), ".c.");
    EXPECT_EQ(marksOf(state, 1), "wc.");
    EXPECT_EQ(marksOf(state, 2), ".f.");
}

// ---- Shuffling ------------------------------------------------------------------------------

namespace {

// The answers' order the shuffle must give after RandSeed(seed), drawn here by the rule: for
// each question of two or more answers, four swaps of two different answers.
std::vector<std::vector<std::string>> expectedOrders(const TMultipleChoiceState& loaded,
                                                     std::uint32_t seed) {
    RandSeed(seed);
    std::vector<std::vector<std::string>> orders;
    for (int q = 0; q < loaded.QuestionCount(); ++q) {
        std::vector<std::string> answers = answersOf(loaded, q);
        const int n = static_cast<int>(answers.size());
        if (n >= 2)
            for (int round = 0; round < 4; ++round) {
                int i = 0, j = 0;
                do {
                    i = Random(n);
                    j = Random(n);
                } while (i == j);
                std::swap(answers[static_cast<size_t>(i)], answers[static_cast<size_t>(j)]);
            }
        orders.push_back(answers);
    }
    return orders;
}

} // namespace

TEST(MultipleChoiceState, TheShuffleDrawsPairsOfAnswersAndTheCorrectOneFollows) {
    // Questions with one answer and without answers take no draw (the rule above draws none
    // for them), so the questions after them keep their place in the sequence.
    const std::string content =
        "Alone?=T_only#" + Questions(2) + "Bare?#Four?=T_a=b=c=d#" + "Two?=yes=T_no#";
    TMultipleChoiceState loaded;
    loaded.Load(content);
    std::set<std::vector<std::string>> ordersOfFour;
    for (std::uint32_t seed : {1u, 2u, 7u, 12345u, 99u}) {
        const auto expected = expectedOrders(loaded, seed);
        const int next = Random(1000000);
        TMultipleChoiceState state = loaded;
        RandSeed(seed);
        state.Shuffle();
        EXPECT_EQ(Random(1000000), next) << "no draw more or less, seed " << seed;
        for (int q = 0; q < state.QuestionCount(); ++q) {
            EXPECT_EQ(state.Items()[q][0], loaded.Items()[q][0]) << "the question never moves";
            EXPECT_EQ(answersOf(state, q), expected[static_cast<size_t>(q)])
                << "seed " << seed << " question " << q + 1;
            if (loaded.CorrectItem()[q] > 0)
                EXPECT_EQ(state.Items()[q][state.CorrectItem()[q] - 1],
                          loaded.Items()[q][loaded.CorrectItem()[q] - 1])
                    << "seed " << seed << " question " << q + 1;
            else
                EXPECT_EQ(state.CorrectItem()[q], 0);
        }
        ordersOfFour.insert(answersOf(state, 4));
    }
    EXPECT_GE(ordersOfFour.size(), 2u) << "the seed changes the order";
}

TEST(MultipleChoiceState, AfterTheShuffleTheCheckJudgesByTheAnswerNotItsPlace) {
    TMultipleChoiceState state;
    state.Load(Questions(4));
    RandSeed(3);
    state.Shuffle();
    // Questions 1 and 3 right, 2 wrong, 4 left.
    for (int q : {0, 1, 2}) {
        const std::vector<std::string> answers = answersOf(state, q);
        const std::string wanted = (q == 1 ? "wrong 2 a" : "right " + std::to_string(q + 1));
        const auto at = std::find(answers.begin(), answers.end(), wanted);
        ASSERT_NE(at, answers.end());
        state.Choose(q, static_cast<int>(at - answers.begin()));
    }
    const TMcScore score = state.Check();
    EXPECT_EQ(score.Good, 2);
    EXPECT_EQ(score.Bad, 2);
    const int correct4 = state.CorrectItem()[3] - 2;
    EXPECT_TRUE(state.Marks()[3][correct4].Flagged);
    EXPECT_EQ(state.Items()[3][correct4 + 1], "right 4");
}
