// The true/false screen, opened through the dispatcher: the titles of the interface
// language, the boxes placed by the first paint, choosing, and the check with its marks.

#include "exercise_screen_fixture.h"

#include "base/fonts.h"
#include "controls/builtin_pictures.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"

#include <QFontMetrics>
#include <QLabel>
#include <set>

using namespace exercise_test;

namespace {

// Drives the true/false screen by mouse clicks and compares its state, its pictures and its
// geometry with what a lesson built in the test should give. A test opens its lesson first, then
// clicks boxes by statement number, and where marks matter it presses the OK button, after which
// the counts, percentage and comment are read. The statements are shuffled on loading, so a test
// that depends on a particular one looks it up by its text or reads the state's answer before
// choosing a box. What is painted is read from the image that Settle returns.
class TrueFalse : public ExerciseScreenTest {
protected:
    // The index (from 0) of the statement with this text after the shuffle, or -1.
    int statementNamed(const std::string& text) const {
        // Returns the first match, so the statements of a lesson need different texts. A caller
        // that indexes with the result relies on the text having been loaded.
        for (int k = 0; k < tf->State.StatementCount(); ++k)
            if (tf->State.Statements()[static_cast<size_t>(k)] == text) return k;
        return -1;
    }
    // The boxes are 16 high, so (8, 8) lands in the middle of one.
    void click(TMImage* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8)); }
    void check() { QTest::mouseClick(tf->btn_ok, Qt::LeftButton, {}, QPoint(10, 10)); }
    static bool showsPicture(const TMImage* image, const char* name) {
        return image->Picture() == BuiltinPicture(name);
    }
};

} // namespace

TEST_F(TrueFalse, StatementsAreReadShuffledAndTheirBoxesPlacedByTheFirstPaint) {
    OpenLesson({Exercise("TF", TrueFalseContent({"T_It rains.", "The sun shines.", "T_It is cold.",
                                                 " T_It snows."}))});
    ASSERT_TRUE(tf->isVisible());
    EXPECT_EQ(Lesson.CurrentScreen, tf.get());
    ASSERT_EQ(tf->State.StatementCount(), 4);
    // The marker counts only at the very start of a statement. " T_It snows." begins with a space,
    // so it is read as false, and its "T_" stays in the text once the space is gone.
    const struct {
        const char* text;
        bool isTrue;
    } expected[] = {{"It rains.", true},
                    {"The sun shines.", false},
                    {"It is cold.", true},
                    {"T_It snows.", false}};
    for (const auto& e : expected) {
        const int k = statementNamed(e.text);
        ASSERT_GE(k, 0) << e.text;
        EXPECT_EQ(tf->State.IsTrue()[static_cast<size_t>(k)], e.isTrue) << e.text;
    }
    EXPECT_EQ(tf->pb_tresc->geometry().topLeft(), QPoint(16, 160));
    // The table reaches from its left edge to x = 657: 641 wide when it starts at 16, and 257 when
    // a lesson moves the start to 400.
    EXPECT_EQ(tf->pb_tresc->width(), 657 - 16);
    EXPECT_EQ(tf->lbl_komentarz->pos(), QPoint(16, 139));

    // Four rows of boxes, one under the other, the "true" box left of the "false" one.
    for (int k = 0; k < 18; ++k) {
        // There are 18 pairs of boxes whatever the lesson holds. With four statements, pairs 0 to
        // 3 show and the other 14 stay hidden.
        EXPECT_EQ(tf->L[k]->isVisible(), k < 4) << k;
        EXPECT_EQ(tf->R[k]->isVisible(), k < 4) << k;
        EXPECT_FALSE(tf->wyk[k]->isVisible());
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(showsPicture(tf->L[k], "img_normal"));
        EXPECT_EQ(tf->L[k]->y(), tf->R[k]->y());
        EXPECT_LT(tf->L[k]->x(), tf->R[k]->x());
        EXPECT_EQ(tf->L[k]->cursor().shape(), Qt::PointingHandCursor);
        if (k > 0) {
            EXPECT_EQ(tf->L[k]->y() - tf->L[k - 1]->y(), 24) << "one line each";
        }
    }
    // A one-line statement: its block is 24 high, so its boxes (16 high) sit at its top - 1.
    EXPECT_EQ(tf->L[0]->y(), 160 + 26 + 12 - 13);
}

TEST_F(TrueFalse, TheBoxesSitUnderTheirTitlesAtTheMiddleOfTheColumns) {
    OpenLesson({Exercise("TF", TrueFalseContent({"T_One.", "Two."}))});
    QFont bold = FontOf(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Both answer columns get the width of the wider title, measured in bold, and 10 pixels are
    // shared between them. The metrics have to use the same bold font as the painted titles, or
    // the expected positions drift.
    const int W = 2 * std::max(metrics.horizontalAdvance("Prawda"),
                               metrics.horizontalAdvance(QString::fromUtf8("Fałsz"))) +
                  10;
    // The middles of two equal columns lie at one and three quarters of W, and 8 is half a box.
    // With W = 90, integer division gives E = 22, so the boxes stand at 16 + 22 - 8 = 30 and 16 +
    // 66 - 8 = 74.
    const int E = W / 4;
    EXPECT_EQ(tf->L[0]->x(), 16 + E - 8);
    EXPECT_EQ(tf->R[0]->x(), 16 + 3 * E - 8);
}

TEST_F(TrueFalse, ColumnTitlesFollowTheInterfaceLanguage) {
    // The order follows G.LangNumber, 0 to 2. The state keeps its titles as code page 1250 bytes,
    // hence the conversion of the one title with a letter outside ASCII.
    const std::pair<std::string, std::string> expected[] = {
        {"Prawda", Cp1250("Fałsz")}, {"True", "False"}, {"Wahr", "Falsch"}};
    // The second exercise is there to be switched to, so that coming back opens the true/false
    // screen anew.
    const std::vector<TCwiczenie> lesson = {Exercise("TF", TrueFalseContent({"T_One.", "Two."})),
                                            Exercise("MC", Questions(1))};
    OpenLesson(lesson);
    QImage shots[3];
    for (int lang = 0; lang < 3; ++lang) {
        // The language must be set before the screen is reopened, because the titles are compared
        // after that opening.
        G.LangNumber = lang;
        OpenPosition(2);
        OpenPosition(1);
        EXPECT_EQ(tf->State.TrueTitle(), expected[lang].first) << "language " << lang;
        EXPECT_EQ(tf->State.FalseTitle(), expected[lang].second) << "language " << lang;
        // Cuts out the top left strip of the table, where the column titles are painted, so a
        // change in the state that never reached the painting would show up as equal shots.
        shots[lang] = Settle(tf.get()).copy(QRect(tf->pb_tresc->pos(), QSize(200, 20)));
    }
    EXPECT_NE(shots[0], shots[1]) << "the titles drawn differ";
    EXPECT_NE(shots[1], shots[2]);
}

TEST_F(TrueFalse, ChoosingMarksOneBoxOfTheStatement) {
    OpenLesson({Exercise("TF", TrueFalseContent({"T_One.", "Two."}))});
    click(tf->L[0]);
    EXPECT_TRUE(tf->Touched);
    EXPECT_TRUE(tf->State.MarkedTrue()[0]);
    EXPECT_TRUE(showsPicture(tf->L[0], "img_checked"));
    EXPECT_TRUE(showsPicture(tf->R[0], "img_normal"));
    // The two answers exclude each other: choosing the right box has to clear the left one in the
    // state and in the picture.
    click(tf->R[0]);
    EXPECT_FALSE(tf->State.MarkedTrue()[0]);
    EXPECT_TRUE(tf->State.MarkedFalse()[0]);
    EXPECT_TRUE(showsPicture(tf->L[0], "img_normal"));
    EXPECT_TRUE(showsPicture(tf->R[0], "img_checked"));
    click(tf->R[0]); // stays chosen
    EXPECT_TRUE(tf->State.MarkedFalse()[0]);
    // The other statement must stay unanswered, since a choice belongs to one row.
    EXPECT_FALSE(tf->State.MarkedTrue()[1] || tf->State.MarkedFalse()[1]);
}

TEST_F(TrueFalse, TheCheckMarksWrongAndMissingAnswers) {
    OpenLesson(
        {Exercise("TF", TrueFalseContent({"T_Right true.", "Right false.", "T_Wrong true.",
                                          "Wrong false.", "T_Missing true.", "Missing false."}))});
    const int rightTrue = statementNamed("Right true.");
    const int rightFalse = statementNamed("Right false.");
    const int wrongTrue = statementNamed("Wrong true.");
    const int wrongFalse = statementNamed("Wrong false.");
    const int missingTrue = statementNamed("Missing true.");
    const int missingFalse = statementNamed("Missing false.");
    click(tf->L[rightTrue]);
    click(tf->R[rightFalse]);
    click(tf->R[wrongTrue]);
    click(tf->L[wrongFalse]);
    check();

    EXPECT_TRUE(tf->CheckDone);
    EXPECT_EQ(tf->GoodCount, 2);
    // A statement left unanswered counts as bad, so two wrong and two missing make 4. The
    // percentage is 2 of 6, 33.3, shown as 33.
    EXPECT_EQ(tf->BadCount, 4);
    EXPECT_EQ(tf->lbl_proc->text(), "33");
    EXPECT_EQ(tf->lbl_komentarz->text(), "Tekst 75");
    EXPECT_TRUE(tf->lbl_jeszcze_raz->isVisible());

    struct Row {
        int k;
        const char* left;
        const char* right;
        bool mark;
    };
    // After the check the correct box shows as checked, whether or not the learner chose it, and a
    // wrongly chosen box turns bad. For wrongTrue the right box was clicked, so it becomes img_bad
    // while the left one becomes img_checked. A missing answer has no bad box, and its mark alone
    // tells it from a right one.
    const Row rows[] = {{rightTrue, "img_checked", "img_normal", false},
                        {rightFalse, "img_normal", "img_checked", false},
                        {wrongTrue, "img_checked", "img_bad", true},
                        {wrongFalse, "img_bad", "img_checked", true},
                        {missingTrue, "img_checked", "img_normal", true},
                        {missingFalse, "img_normal", "img_checked", true}};
    const QImage shot = Settle(tf.get());
    const QImage& mark = BuiltinPicture("tmp_wykrzykniczek");
    const QPoint markPixel = DistinctOpaquePixel(mark);
    for (const Row& row : rows) {
        const size_t k = static_cast<size_t>(row.k);
        EXPECT_TRUE(showsPicture(tf->L[k], row.left)) << tf->State.Statements()[k];
        EXPECT_TRUE(showsPicture(tf->R[k], row.right)) << tf->State.Statements()[k];
        EXPECT_EQ(tf->wyk[k]->isVisible(), row.mark) << tf->State.Statements()[k];
        EXPECT_EQ(tf->L[k]->cursor().shape(), Qt::ArrowCursor);
        if (row.mark) {
            EXPECT_EQ(tf->wyk[k]->pos(), QPoint(16 - 2, tf->L[k]->y() + 3));
            // Visibility alone would not prove that the mark is painted on top, so one opaque
            // pixel of its picture is looked for on the screen.
            EXPECT_EQ(shot.pixelColor(tf->wyk[k]->pos() + markPixel).rgb(),
                      mark.pixelColor(markPixel).rgb());
        }
    }

    // No more choosing after the check.
    click(tf->L[missingFalse]);
    // This statement was never answered, so a click that still worked would be seen both in the
    // state and in the picture.
    EXPECT_FALSE(tf->State.MarkedTrue()[static_cast<size_t>(missingFalse)]);
    EXPECT_TRUE(showsPicture(tf->L[static_cast<size_t>(missingFalse)], "img_normal"));
}

TEST_F(TrueFalse, AllRightGivesTheBlackCommentAndAHundred) {
    OpenLesson({Exercise("TF", TrueFalseContent({"T_One.", "Two."}))});
    // Either statement may come first after the shuffle, so the box is picked from the stored
    // answer.
    click(tf->State.IsTrue()[0] ? tf->L[0] : tf->R[0]);
    click(tf->State.IsTrue()[1] ? tf->L[1] : tf->R[1]);
    check();
    EXPECT_EQ(tf->lbl_proc->text(), "100");
    EXPECT_EQ(tf->lbl_komentarz->text(), "Tekst 74");
    for (int k = 0; k < 2; ++k)
        EXPECT_FALSE(tf->wyk[k]->isVisible());
}

TEST_F(TrueFalse, TheBoxesOfAWrappedStatementSitAtTheMiddleOfItsBlock) {
    // A narrow table (P5 = 400: 257 wide) and a statement of three wide words, each on a
    // line of its own.
    const std::string word = "WWWWWWWWWWWW";
    QFont font = FontOf(QStringLiteral("Arial"), 10);
    const int wordWidth = QFontMetrics(font).horizontalAdvance(QString::fromStdString(word + " "));
    // One-letter titles keep the answer columns narrow and leave the statement enough room for one
    // wide word. The first three fields are the "true" titles and the next three the "false" ones,
    // one per language.
    TCwiczenie e = Exercise("TF", "T#T#T#F#F#F#T_" + word + " " + word + " " + word + "#Short.#");
    e.P[4] = 400;
    OpenLesson({e});
    ASSERT_EQ(tf->pb_tresc->width(), 257);
    QFont bold = font;
    bold.setBold(true);
    const int W = 2 * std::max(QFontMetrics(bold).horizontalAdvance("T"),
                               QFontMetrics(bold).horizontalAdvance("F")) +
                  10;
    const int room = 257 - (W + 5);
    ASSERT_LE(wordWidth, room);
    // Together with the check above, this guarantees exactly three lines. The heights used below
    // hold for no other wrapping.
    ASSERT_GT(2 * wordWidth, room) << "one word a line";

    const int wrapped = statementNamed(word + " " + word + " " + word);
    const int shortOne = statementNamed("Short.");
    ASSERT_GE(wrapped, 0);
    // Three lines: the block is 2 x 17 + 24 = 58 high, its middle 29 below its top.
    const int wrappedTop = wrapped == 0 ? 26 : 26 + 24;
    // The block that comes first starts 26 below the table's top, and the second follows directly.
    // With the wrapped one first, its boxes are at 160 + 26 + 29 - 13 = 202 and the short one's at
    // 160 + 84 + 12 - 13 = 243.
    const int shortTop = shortOne == 0 ? 26 : 26 + 58;
    EXPECT_EQ(tf->L[wrapped]->y(), 160 + wrappedTop + 29 - 13);
    EXPECT_EQ(tf->R[wrapped]->y(), 160 + wrappedTop + 29 - 13);
    EXPECT_EQ(tf->L[shortOne]->y(), 160 + shortTop + 12 - 13);

    // The third line is drawn 34 pixels under the first.
    const QImage shot = Settle(tf.get());
    // Looks for a dark pixel in one pixel row, counted from the table's top. The scan starts to
    // the right of the answer columns, so titles and boxes cannot pass for text.
    auto inkOnRow = [&](int y) {
        for (int x = 400 + W + 5; x < 400 + 257; ++x) {
            const QColor c = shot.pixelColor(x, 160 + y);
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) return true;
        }
        return false;
    };
    EXPECT_TRUE(inkOnRow(wrappedTop + 34 + 6));
    // A fourth line would start at 3 x 17 = 51. Row 57 still lies within the block of 58, so a
    // short statement below cannot supply the ink.
    EXPECT_FALSE(inkOnRow(wrappedTop + 51 + 6)) << "no fourth line";
}

TEST_F(TrueFalse, EighteenStatementsFillEveryBoxAndANineteenthIsLeftOut) {
    std::vector<std::string> statements;
    for (int k = 1; k <= 19; ++k)
        statements.push_back((k % 2 ? "T_Statement " : "Statement ") + std::to_string(k));
    TCwiczenie e = Exercise("TF", TrueFalseContent(statements));
    // With the usual top of 160 the last box would start at 185 + 17 x 24 = 593 and end at 608,
    // beyond the limit of 600 tested below.
    e.P[5] = 110; // a higher table, so that 18 rows fit the screen
    OpenLesson({e});
    ASSERT_EQ(tf->State.StatementCount(), 18);
    for (int k = 0; k < 18; ++k) {
        EXPECT_TRUE(tf->L[k]->isVisible()) << k;
        EXPECT_TRUE(tf->R[k]->isVisible()) << k;
        if (k > 0) {
            EXPECT_EQ(tf->L[k]->y(), tf->L[k - 1]->y() + 24);
        }
    }
    EXPECT_LE(tf->L[17]->geometry().bottom(), 600);
    // The 19th was never read; the first 18 are all there once.
    std::set<std::string> seen(tf->State.Statements().begin(), tf->State.Statements().end());
    // A set drops repeats, so 18 entries mean that the shuffle neither lost nor doubled a
    // statement.
    EXPECT_EQ(seen.size(), 18u);
    EXPECT_EQ(seen.count("Statement 19"), 0u);
    // Every box answers.
    for (int k = 0; k < 18; ++k)
        click(tf->R[k]);
    check();
    // The odd numbers up to 17 are the true statements, nine of the 18, so answering "false"
    // throughout gets the other nine right.
    EXPECT_EQ(tf->GoodCount, 9);
    EXPECT_EQ(tf->lbl_proc->text(), "50");
}

TEST_F(TrueFalse, AgainAfterACheckClearsTheMarksAndShowsTheBoxesAgain) {
    OpenLesson({Exercise("TF", TrueFalseContent({"T_One.", "Two.", "T_Three."}))});
    // One answer for three statements leaves two missing, so the check is sure to show marks that
    // the restart has to clear.
    click(tf->L[0]);
    check();
    QTest::mouseClick(tf->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    // The boxes are placed during painting, so the pending paint has to run before their
    // visibility is read.
    Settle(tf.get());
    EXPECT_FALSE(tf->CheckDone);
    EXPECT_FALSE(tf->Touched);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(tf->L[k]->isVisible());
        EXPECT_TRUE(showsPicture(tf->L[k], "img_normal"));
        EXPECT_TRUE(showsPicture(tf->R[k], "img_normal"));
        EXPECT_FALSE(tf->State.MarkedTrue()[k] || tf->State.MarkedFalse()[k]);
        EXPECT_FALSE(tf->wyk[k]->isVisible());
        EXPECT_EQ(tf->L[k]->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_FALSE(tf->lbl_komentarz->isVisible());
    EXPECT_FALSE(tf->lbl_proc->isVisible());
    EXPECT_TRUE(tf->btn_ok->isVisible());
}

TEST_F(TrueFalse, ContentOutsideTheLimitsNeitherHangsNorCrashes) {
    // One statement (nothing to shuffle), then one without its "#".
    OpenLesson(
        {Exercise("TF", "P#T#W#F#F#F#T_Only one.#Never ended"), Exercise("TF", "P#T#W#F#F#F#")});
    ASSERT_TRUE(tf->isVisible());
    // Text after the last "#" is not taken as a statement, so "Never ended" adds nothing to the
    // count.
    EXPECT_EQ(tf->State.StatementCount(), 1);
    EXPECT_EQ(tf->State.Statements()[0], "Only one.");
    EXPECT_TRUE(tf->L[0]->isVisible());
    EXPECT_FALSE(tf->L[1]->isVisible());
    check();
    EXPECT_EQ(tf->BadCount, 1);
    OpenPosition(2);
    Settle(tf.get());
    EXPECT_EQ(tf->State.StatementCount(), 0);
    check();
    // With no statements there is no total to divide by, and the check has to give 0.
    EXPECT_EQ(tf->lbl_proc->text(), "0");
}
