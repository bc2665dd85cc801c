// The true/false state on its own: the titles and statements it keeps, the learner's marks,
// the check with its verdicts and score, and the shuffle's use of the generator.

#include "exercises/true_false_state.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The titles of the three interface languages, then the statements, each ended by "#".
std::string Content(const std::vector<std::string>& statements) {
    // The digit in a title is the number of its language, so a test can tell from the title alone
    // which language was picked. The three titles for "true" come before the three for "false".
    // Content({"T_One."}) gives "Yes0#Yes1#Yes2#No0#No1#No2#T_One.#".
    std::string content = "Yes0#Yes1#Yes2#No0#No1#No2#";
    for (const std::string& s : statements)
        content += s + "#";
    return content;
}

// Loads with language 0. Tests that depend on another language, or on content with titles of its
// own, call Load themselves.
TTrueFalseState Loaded(const std::vector<std::string>& statements) {
    TTrueFalseState state;
    state.Load(Content(statements), 0);
    return state;
}

// Statement k's text and truth, as the state holds them.
std::vector<std::pair<std::string, bool>> statementsOf(const TTrueFalseState& state) {
    std::vector<std::pair<std::string, bool>> rows;
    // Stops at StatementCount, because the arrays have slots beyond the loaded statements and
    // those must not enter a comparison.
    for (size_t k = 0; k < static_cast<size_t>(state.StatementCount()); ++k)
        rows.emplace_back(state.Statements()[k], state.IsTrue()[k]);
    return rows;
}

} // namespace

// ---- Loading --------------------------------------------------------------------------------

TEST(TrueFalseState, LoadKeepsTheStatementsInTheirOrderWithTheirTruth) {
    const TTrueFalseState state = Loaded({"T_It rains.", "The sun shines. ", " T_It snows."});
    using Row = std::pair<std::string, bool>;
    // The marker is looked for before the text is trimmed. " T_It snows." starts with a blank, so
    // it counts as a false statement and keeps "T_" in its text, while "T_It rains." loses the
    // marker and is true.
    EXPECT_EQ(
        statementsOf(state),
        (std::vector<Row>{{"It rains.", true}, {"The sun shines.", false}, {"T_It snows.", false}}))
        << "trimmed; the marker counts only at the very start";
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FALSE(state.MarkedTrue()[k] || state.MarkedFalse()[k]);
    EXPECT_FALSE(state.Checked());
}

TEST(TrueFalseState, TheTitlesAreThoseOfTheInterfaceLanguage) {
    // A language outside 0 to 2 falls back to the titles of language 0, which the cases 3 and -1
    // show from both sides.
    const std::pair<int, std::pair<std::string, std::string>> cases[] = {{0, {"Yes0", "No0"}},
                                                                         {1, {"Yes1", "No1"}},
                                                                         {2, {"Yes2", "No2"}},
                                                                         {3, {"Yes0", "No0"}},
                                                                         {-1, {"Yes0", "No0"}}};
    for (const auto& [language, titles] : cases) {
        TTrueFalseState state;
        state.Load(Content({"T_One."}), language);
        EXPECT_EQ(state.TrueTitle(), titles.first) << "language " << language;
        EXPECT_EQ(state.FalseTitle(), titles.second) << "language " << language;
    }
}

TEST(TrueFalseState, LoadKeepsEighteenStatementsAndLeavesOutOneWithoutItsHash) {
    std::vector<std::string> statements;
    // Nineteen is one more than the state keeps. Index 17 holding "S18" shows that the surplus
    // statement is dropped from the end.
    for (int k = 1; k <= 19; ++k)
        statements.push_back("S" + std::to_string(k));
    EXPECT_EQ(Loaded(statements).StatementCount(), 18);
    EXPECT_EQ(Loaded(statements).Statements()[17], "S18");

    TTrueFalseState state;
    // "Never ended" has no closing "#", so it is not taken as a statement. The same state is
    // loaded again below, and each load has to replace what the one before it left.
    state.Load(Content({"T_Only one."}) + "Never ended", 0);
    EXPECT_EQ(state.StatementCount(), 1);
    // Six titles and nothing after them: valid content with no statements.
    state.Load("P#T#W#F#F#F#", 0);
    EXPECT_EQ(state.StatementCount(), 0);
    // Only the first two fields are there. The true title of language 0 is field one, "P"; its
    // false title would be field four, so it comes out empty instead of keeping the "F" of the
    // load before.
    state.Load("P#T#", 0);
    EXPECT_EQ(state.StatementCount(), 0) << "missing titles";
    EXPECT_EQ(state.TrueTitle(), "P");
    EXPECT_EQ(state.FalseTitle(), "");
}

TEST(TrueFalseState, LoadClearsTheMarksAndTheCheckOfTheLastExercise) {
    TTrueFalseState state = Loaded({"T_One.", "Two."});
    state.ChooseTrue(0);
    // A wrong mark on purpose: "Two." is false. The check then leaves one good, one bad and a
    // flag, so the zeros expected after the second load prove a reset.
    state.ChooseTrue(1);
    state.Check();
    state.Load(Content({"T_One.", "Two."}), 0);
    EXPECT_FALSE(state.Checked());
    EXPECT_EQ(state.Score().Good, 0);
    EXPECT_EQ(state.Score().Bad, 0);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_FALSE(state.MarkedTrue()[k] || state.MarkedFalse()[k]);
        EXPECT_EQ(state.Verdicts()[k], TTfVerdict::NotChecked);
        EXPECT_FALSE(state.Flagged(static_cast<int>(k)));
    }
    // Choosing is refused once the check is done, so this succeeds only if the load lifted that
    // lock too.
    EXPECT_TRUE(state.ChooseFalse(1)) << "choosing works again";
}

// ---- Choosing -------------------------------------------------------------------------------

TEST(TrueFalseState, ChoosingMarksOneBoxOfTheStatement) {
    TTrueFalseState state = Loaded({"T_One.", "Two."});
    EXPECT_TRUE(state.ChooseTrue(0));
    EXPECT_TRUE(state.MarkedTrue()[0]);
    EXPECT_FALSE(state.MarkedFalse()[0]);
    EXPECT_TRUE(state.ChooseFalse(0));
    EXPECT_FALSE(state.MarkedTrue()[0]);
    EXPECT_TRUE(state.MarkedFalse()[0]);
    // Choosing the same box again does not switch it off, and it still reports success.
    EXPECT_TRUE(state.ChooseFalse(0)) << "stays chosen";
    EXPECT_TRUE(state.MarkedFalse()[0]);
    EXPECT_FALSE(state.MarkedTrue()[1] || state.MarkedFalse()[1]) << "the other is untouched";
}

TEST(TrueFalseState, ChoosingAStatementThatDoesNotExistIsRefused) {
    TTrueFalseState state = Loaded({"T_One.", "Two."});
    // One below the range, the first index past the two statements, the last storage slot, and one
    // past the storage. 17 matters because the slot exists but holds no statement.
    for (int k : {-1, 2, 17, 18}) {
        EXPECT_FALSE(state.ChooseTrue(k)) << k;
        EXPECT_FALSE(state.ChooseFalse(k)) << k;
    }
    // Looks at every slot, not only the two in use, so that a mark written to an unused slot would
    // show.
    for (size_t k = 0; k < static_cast<size_t>(kTfMaxStatements); ++k)
        EXPECT_FALSE(state.MarkedTrue()[k] || state.MarkedFalse()[k]) << k;
}

TEST(TrueFalseState, NothingCanBeChosenAfterTheCheck) {
    TTrueFalseState state = Loaded({"T_One.", "Two."});
    state.ChooseTrue(0);
    state.Check();
    // The first call tries to change a mark already given, the second to add one to an unmarked
    // statement. Both are refused and the marks stay as they were.
    EXPECT_FALSE(state.ChooseFalse(0));
    EXPECT_FALSE(state.ChooseTrue(1));
    EXPECT_TRUE(state.MarkedTrue()[0]);
    EXPECT_FALSE(state.MarkedFalse()[0]);
    EXPECT_FALSE(state.MarkedTrue()[1]);
}

// ---- Checking -------------------------------------------------------------------------------

namespace {

enum class Move { None, True, False };

struct VerdictCase {
    const char* name;
    bool isTrue;
    Move move;
    TTfVerdict verdict;
};

// googletest finds this overload through the namespace of the argument's type, so it has to stay
// beside VerdictCase. Failure messages then show the case name instead of the raw bytes.
void PrintTo(const VerdictCase& c, std::ostream* out) {
    *out << c.name;
}

class TrueFalseVerdict : public ::testing::TestWithParam<VerdictCase> {};

} // namespace

// One statement of each kind between two right ones: its verdict, its flag and the score.
TEST_P(TrueFalseVerdict, JudgesTheStatementByItsTruthAndTheMarkGiven) {
    const VerdictCase& c = GetParam();
    // The neighbours are one true and one false statement, both answered rightly, so they add two
    // good in each case and the judged one at index 1 decides the rest.
    TTrueFalseState state = Loaded({"T_Before.", c.isTrue ? "T_Judged." : "Judged.", "After."});
    state.ChooseTrue(0);
    state.ChooseFalse(2);
    if (c.move == Move::True) state.ChooseTrue(1);
    if (c.move == Move::False) state.ChooseFalse(1);
    const TTfScore score = state.Check();
    EXPECT_TRUE(state.Checked());
    EXPECT_EQ(state.Verdicts()[1], c.verdict);
    // Every other verdict is flagged and counts as bad, a statement left unmarked included:
    // "TrueLeft" gives 2 good and 1 bad.
    const bool right = c.verdict == TTfVerdict::Right;
    EXPECT_EQ(state.Flagged(1), !right);
    EXPECT_EQ(score.Good, right ? 3 : 2);
    EXPECT_EQ(score.Bad, right ? 0 : 1);
    EXPECT_EQ(state.Score().Good, score.Good);
    EXPECT_EQ(state.Score().Bad, score.Bad);
    for (int k : {0, 2}) {
        EXPECT_EQ(state.Verdicts()[static_cast<size_t>(k)], TTfVerdict::Right);
        EXPECT_FALSE(state.Flagged(k));
    }
    // The check leaves the learner's marks as they were.
    EXPECT_EQ(state.MarkedTrue()[1], c.move == Move::True);
    EXPECT_EQ(state.MarkedFalse()[1], c.move == Move::False);
}

// Both truths with each of the three moves, six cases in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrueFalseVerdict,
    ::testing::Values(VerdictCase{"TrueMarkedTrue", true, Move::True, TTfVerdict::Right},
                      VerdictCase{"FalseMarkedFalse", false, Move::False, TTfVerdict::Right},
                      VerdictCase{"FalseMarkedTrue", false, Move::True, TTfVerdict::TrueForFalse},
                      VerdictCase{"TrueMarkedFalse", true, Move::False, TTfVerdict::FalseForTrue},
                      VerdictCase{"TrueLeft", true, Move::None, TTfVerdict::Missing},
                      VerdictCase{"FalseLeft", false, Move::None, TTfVerdict::Missing}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return info.param.name; });

namespace {

// right + wrong must not exceed statements, as the test uses each k below that sum as an index.
// Statements left unmarked count as bad: "SomeWrong" has 6 statements, 2 right and 2 wrong, so bad
// is 2 + 2 = 4.
struct ScoreCase {
    const char* name;
    int statements; // alternately true and false, the first true
    int right;      // the first `right` marked as they are
    int wrong;      // the next `wrong` marked the other way; the rest left
    int good;
    int bad;
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.name;
}

class TrueFalseScore : public ::testing::TestWithParam<ScoreCase> {};

} // namespace

TEST_P(TrueFalseScore, CountsTheStatementsMarkedAsTheyAre) {
    const ScoreCase& c = GetParam();
    std::vector<std::string> statements;
    for (int k = 0; k < c.statements; ++k)
        statements.push_back((k % 2 == 0 ? "T_S" : "S") + std::to_string(k + 1));
    TTrueFalseState state = Loaded(statements);
    for (int k = 0; k < c.right + c.wrong; ++k) {
        // Equals the truth for the first `right` statements and its opposite after them. In
        // "SomeWrong" k = 0 (true) is marked true and k = 1 (false) is marked false; then k = 2
        // (true) gives true == false, so it is marked false, and k = 3 gives false == false, so it
        // is marked true.
        const bool asTrue = state.IsTrue()[static_cast<size_t>(k)] == (k < c.right);
        asTrue ? state.ChooseTrue(k) : state.ChooseFalse(k);
    }
    const TTfScore score = state.Check();
    EXPECT_EQ(score.Good, c.good);
    EXPECT_EQ(score.Bad, c.bad);
    for (int k = 0; k < c.statements; ++k)
        EXPECT_EQ(state.Flagged(k), k >= c.right) << "statement " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Cases, TrueFalseScore,
                         ::testing::Values(ScoreCase{"AllRight", 4, 4, 0, 4, 0},
                                           ScoreCase{"SomeWrong", 6, 2, 2, 2, 4},
                                           ScoreCase{"NothingChosen", 5, 0, 0, 0, 5},
                                           ScoreCase{"AllWrong", 3, 0, 3, 0, 3},
                                           ScoreCase{"EighteenHalfRight", 18, 9, 9, 9, 9},
                                           ScoreCase{"NoStatements", 0, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
                             // This becomes part of the test's name, so the names must be unique
                             // within the suite and made of letters, digits or underscores.
                             return info.param.name;
                         });

TEST(TrueFalseState, ASecondCheckChangesNothing) {
    TTrueFalseState state = Loaded({"T_One.", "Two.", "T_Three."});
    state.ChooseTrue(0);
    state.ChooseTrue(1);
    const TTfScore first = state.Check();
    // The score must not add up over calls: one right, one wrong and one unmarked statement give 1
    // good and 2 bad both times.
    const TTfScore second = state.Check();
    EXPECT_EQ(first.Good, 1);
    EXPECT_EQ(second.Good, first.Good);
    EXPECT_EQ(second.Bad, first.Bad);
    EXPECT_EQ(state.Verdicts()[0], TTfVerdict::Right);
    EXPECT_EQ(state.Verdicts()[1], TTfVerdict::TrueForFalse);
    EXPECT_EQ(state.Verdicts()[2], TTfVerdict::Missing);
}

// ---- Shuffling ------------------------------------------------------------------------------

TEST(TrueFalseState, TheShuffleSwapsPairsOfStatementsWithTheirTruth) {
    std::vector<std::string> statements;
    // Statements 3 and 6 are true and each text is unique, so a swap that moved a text without its
    // truth would show in the pairs.
    for (int k = 1; k <= 7; ++k)
        statements.push_back((k % 3 == 0 ? "T_S" : "S") + std::to_string(k));
    const TTrueFalseState loaded = Loaded(statements);
    std::set<std::vector<std::pair<std::string, bool>>> orders;
    for (std::uint32_t seed : {1u, 2u, 7u, 12345u}) {
        // The order the rule gives: as many rounds as statements, each swapping two
        // different ones.
        auto expected = statementsOf(loaded);
        RandSeed(seed);
        const int n = loaded.StatementCount();
        for (int round = 0; round < n; ++round) {
            int i = 0, j = 0;
            // Both numbers are drawn again when they are equal. Redrawing only one would use a
            // different number of draws, and everything after it would differ from the state's own
            // shuffle.
            do {
                i = Random(n);
                j = Random(n);
            } while (i == j);
            std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
        }
        // The draw that follows the expected shuffle marks how far the generator has moved; the
        // same draw after the real shuffle must match it.
        const int next = Random(1000000);

        // A fresh copy for each seed, so that each shuffle starts from the loaded order.
        TTrueFalseState state = loaded;
        RandSeed(seed);
        state.Shuffle();
        EXPECT_EQ(statementsOf(state), expected) << "seed " << seed;
        EXPECT_EQ(Random(1000000), next) << "no draw more or less, seed " << seed;
        orders.insert(statementsOf(state));
    }
    // The set folds equal orders together, so two entries are enough to show that the seed
    // matters.
    EXPECT_GE(orders.size(), 2u) << "the seed changes the order";
}

// With fewer than two statements no two different indexes exist, and drawing until they differ
// would never end. The shuffle has to return before its first draw, so the draw after it equals
// the first one of the seed.
TEST(TrueFalseState, OneStatementOrNoneTakesNoDraw) {
    for (const std::vector<std::string>& statements :
         {std::vector<std::string>{}, std::vector<std::string>{"T_Only."}}) {
        TTrueFalseState state = Loaded(statements);
        RandSeed(5);
        const int first = Random(1000000);
        RandSeed(5);
        state.Shuffle();
        EXPECT_EQ(Random(1000000), first) << statements.size() << " statements";
        EXPECT_EQ(state.StatementCount(), static_cast<int>(statements.size()));
    }
}
