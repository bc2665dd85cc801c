// The multiple-choice screen, opened through the dispatcher: choosing by clicking the
// answers' rectangles, the check with its marks and percent, scrolling, and the markup.

#include "exercise_screen_fixture.h"

#include "base/fonts.h"
#include "controls/builtin_pictures.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

using namespace exercise_test;

namespace {

class MultipleChoice : public ExerciseScreenTest {
protected:
    // The answer (from 0) of question q (from 0) whose text is `text`, or -1.
    int answerNamed(int q, const std::string& text) const {
        for (int i = 2; i <= mc->State.ItemCount()[q]; ++i)
            if (mc->State.Items()[q][i - 1] == text) return i - 2;
        return -1;
    }
    int correctAnswer(int q) const { return mc->State.CorrectItem()[q] - 2; }
    void clickAt(QPoint point) { QTest::mouseClick(mc->pb_tresc, Qt::LeftButton, {}, point); }
    void choose(int q, int a) {
        ASSERT_GE(a, 0);
        const TMcAnswer& r = mc->Answers[q][a];
        clickAt(QPoint((r.Left + r.Right) / 2, r.Top + 8));
    }
    void choose(int q, const std::string& text) { choose(q, answerNamed(q, text)); }
    void check() { QTest::mouseClick(mc->btn_ok, Qt::LeftButton, {}, QPoint(10, 10)); }
    std::vector<bool> chosen(int q) const {
        std::vector<bool> flags;
        for (int a = 0; a < mc->State.ItemCount()[q] - 1; ++a)
            flags.push_back(mc->State.Marks()[q][a].Chosen);
        return flags;
    }
    // Whether the window shows `picture` with its top-left at `at` of pb_tresc, judged by a
    // pixel that tells it from `other` (or by any opaque pixel).
    bool shows(const QImage& shot, QPoint at, const QImage& picture,
               const QImage* other = nullptr) const {
        const QPoint p = DistinctOpaquePixel(picture, other);
        const QPoint onWindow = mc->pb_tresc->pos() + at + p;
        return shot.pixelColor(onWindow).rgb() == picture.pixelColor(p).rgb();
    }
    // Whether every opaque pixel of `picture` shows with its top-left at `at` of pb_tresc,
    // all of it inside the area.
    bool showsWhole(const QImage& shot, QPoint at, const QImage& picture) const {
        if (!QRect(QPoint(0, 0), mc->pb_tresc->size()).contains(QRect(at, picture.size())))
            return false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.alpha() != 255) continue;
                if (shot.pixelColor(mc->pb_tresc->pos() + at + QPoint(x, y)).rgb() != c.rgb())
                    return false;
            }
        return true;
    }
    // Turns the wheel over the question area by `angle` (120 a notch; positive is forward).
    void turnWheel(int angle) {
        const QPointF at(100, 100);
        QWheelEvent event(at, mc->pb_tresc->mapToGlobal(at), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(mc->pb_tresc, &event);
    }
    // The red share of the comment's pixels: the not-all-right text is red.
    bool commentHasRed(const QImage& shot) const {
        const QRect r = mc->lbl_komentarz->geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shot.pixelColor(x, y).rgb() == qRgb(255, 0, 0)) return true;
        return false;
    }
};

} // namespace

TEST_F(MultipleChoice, TheBodyBecomesQuestionsWithShuffledAnswersAndTheirCorrectOne) {
    OpenLesson({Exercise("MC", Questions(3))});
    ASSERT_TRUE(mc->isVisible());
    EXPECT_EQ(Lesson.CurrentScreen, mc.get());
    EXPECT_EQ(mc->State.QuestionCount(), 3);
    for (int q = 0; q < 3; ++q) {
        const std::string s = std::to_string(q + 1);
        EXPECT_EQ(mc->State.ItemCount()[q], 4);
        EXPECT_EQ(mc->State.Items()[q][0], "Question " + s) << "the question never moves";
        EXPECT_EQ(mc->State.Items()[q][mc->State.CorrectItem()[q] - 1], "right " + s);
        for (const std::string& text : {"right " + s, "wrong " + s + " a", "wrong " + s + " b"})
            EXPECT_GE(answerNamed(q, text), 0) << text;
    }
    // Placed at the defaults: content at (16, 176), 609 wide; arrows 5 pixels to its right.
    EXPECT_EQ(mc->pb_tresc->geometry().topLeft(), QPoint(16, 176));
    EXPECT_EQ(mc->pb_tresc->width(), 609);
    EXPECT_EQ(mc->btn_up->x(), 630);
    EXPECT_EQ(mc->btn_dn->x(), 630);
    EXPECT_EQ(mc->lbl_komentarz->pos(), QPoint(16, 158));
    EXPECT_FALSE(mc->lbl_komentarz->isVisible());
    EXPECT_TRUE(mc->btn_ok->isVisible());
    EXPECT_FALSE(mc->Touched);
}

TEST_F(MultipleChoice, ContentParametersPlaceTheQuestionArea) {
    TCwiczenie e = Exercise("MC", Questions(2));
    e.P[4] = 30;  // P5 left
    e.P[5] = 200; // P6 top
    e.P[8] = 400; // P9 width
    OpenLesson({e});
    EXPECT_EQ(mc->pb_tresc->geometry().topLeft(), QPoint(30, 200));
    EXPECT_EQ(mc->pb_tresc->width(), 400);
    EXPECT_EQ(mc->btn_up->pos(), QPoint(435, 200));
    EXPECT_EQ(mc->lbl_komentarz->pos(), QPoint(30, 182));
    EXPECT_EQ(mc->pb_tresc->height(), 390);
    EXPECT_EQ(mc->btn_dn->geometry().bottom(), mc->pb_tresc->geometry().bottom());
}

// Placed low, the area ends at the window's bottom, and so does the down arrow: every
// question can still be scrolled into view.
TEST_F(MultipleChoice, AnAreaPlacedLowEndsAtTheWindowsBottomAndStillScrollsToTheEnd) {
    TCwiczenie e = Exercise("MC", Questions(10));
    e.P[5] = 300; // P6 top
    OpenLesson({e});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mc->FirstPaintPending; }, 2000));
    EXPECT_EQ(mc->pb_tresc->geometry().bottom(), 599);
    EXPECT_EQ(mc->btn_dn->geometry().bottom(), 599);
    ASSERT_TRUE(mc->btn_dn->isVisible());
    while (mc->btn_dn->isVisible())
        QTest::mouseClick(mc->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(20);
    // The last answer's rectangle lies inside the area.
    const int last = mc->State.ItemCount()[9] - 2;
    EXPECT_LE(mc->Answers[9][last].Bottom, mc->pb_tresc->height());
    EXPECT_GE(mc->Answers[9][last].Top, 0);
}

TEST_F(MultipleChoice, ClickingAnAnswerMarksItAloneInItsQuestion) {
    OpenLesson({Exercise("MC", Questions(2))});
    const int a = answerNamed(0, "wrong 1 a");
    const int b = answerNamed(0, "right 1");
    choose(0, a);
    EXPECT_TRUE(mc->Touched);
    EXPECT_TRUE(mc->State.Marks()[0][a].Chosen);
    choose(0, b);
    EXPECT_FALSE(mc->State.Marks()[0][a].Chosen);
    EXPECT_TRUE(mc->State.Marks()[0][b].Chosen);
    choose(0, b); // a chosen answer stays chosen
    EXPECT_TRUE(mc->State.Marks()[0][b].Chosen);
    EXPECT_EQ(chosen(1), std::vector<bool>(3, false)) << "the other question is untouched";

    // The marked box is painted.
    const QImage shot = Settle();
    const TMcAnswer& r = mc->Answers[0][b];
    EXPECT_TRUE(shows(shot, QPoint(r.Left, r.Top - 2), BuiltinPicture("img_checked"),
                      &BuiltinPicture("img_normal")));
    const TMcAnswer& other = mc->Answers[0][a];
    EXPECT_TRUE(shows(shot, QPoint(other.Left, other.Top - 2), BuiltinPicture("img_normal"),
                      &BuiltinPicture("img_checked")));
}

TEST_F(MultipleChoice, ClickingOutsideEveryAnswerChangesNothing) {
    OpenLesson({Exercise("MC", Questions(2))});
    const TMcAnswer& last = mc->Answers[0][2];
    const TMcAnswer& first = mc->Answers[0][0];
    const QPoint outside[] = {
        {5, 5},                            // the first question's text
        {100, last.Bottom + 10},           // the gap after the first question
        {first.Right + 1, first.Top + 8},  // right of the first answer's text
        {14, first.Top + 8},               // left of its box
        {300, mc->pb_tresc->height() - 3}, // below the last question
    };
    for (const QPoint& point : outside) {
        clickAt(point);
        EXPECT_FALSE(mc->Touched) << point.x() << "," << point.y();
    }
    for (int q = 0; q < 2; ++q)
        EXPECT_EQ(chosen(q), std::vector<bool>(3, false));
}

TEST_F(MultipleChoice, TheHandCursorShowsOverAnswersOnly) {
    OpenLesson({Exercise("MC", Questions(2))});
    const TMcAnswer& a = mc->Answers[1][1];
    auto move = [this](QPoint point) {
        QMouseEvent event(QEvent::MouseMove, point, mc->pb_tresc->mapToGlobal(point), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(mc->pb_tresc, &event);
        return mc->pb_tresc->cursor().shape();
    };
    EXPECT_EQ(move(QPoint(a.Left, a.Top)), Qt::PointingHandCursor) << "bounds are inclusive";
    EXPECT_EQ(move(QPoint(5, 5)), Qt::ArrowCursor);
    EXPECT_EQ(move(QPoint(a.Right, a.Bottom)), Qt::PointingHandCursor);
}

namespace {

struct ScoreCase {
    const char* name;
    int questions;
    int right;       // the first `right` questions answered rightly, the others wrongly
    QString percent; // shown and stored
    bool allRight;
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.name;
}

class MultipleChoiceScore : public MultipleChoice,
                            public ::testing::WithParamInterface<ScoreCase> {};

} // namespace

TEST_P(MultipleChoiceScore, ThePercentIsShownAndStored) {
    const ScoreCase& c = GetParam();
    OpenLesson({Exercise("MC", Questions(c.questions))});
    ASSERT_EQ(mc->State.QuestionCount(), c.questions);
    for (int q = 0; q < c.questions; ++q) {
        const std::string s = std::to_string(q + 1);
        choose(q, q < c.right ? "right " + s : "wrong " + s + " b");
        if (q + 1 < c.questions && mc->btn_dn->isVisible()) {
            // Long content: scroll so that the next question's answers are in the box.
            while (mc->Answers[q + 1][2].Bottom > mc->pb_tresc->height() &&
                   mc->btn_dn->isVisible()) {
                QTest::mouseClick(mc->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
                Settle();
            }
        }
    }
    check();
    EXPECT_EQ(mc->GoodCount, c.right);
    EXPECT_EQ(mc->BadCount, c.questions - c.right);
    EXPECT_EQ(mc->lbl_proc->text(), c.percent);
    EXPECT_TRUE(mc->lbl_proc->isVisible());
    EXPECT_TRUE(mc->ptoc_panel->isVisible());
    EXPECT_EQ(mc->lbl_komentarz->text(), c.allRight ? "Tekst 64" : "Tekst 65");
    EXPECT_EQ(commentHasRed(Settle()), !c.allRight);

    QTest::mouseClick(mc->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ResultOfTab(1).Score, c.percent.toInt());
    EXPECT_EQ(ResultOfTab(1).Done, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultipleChoiceScore,
    ::testing::Values(ScoreCase{"OneOfThree", 3, 1, "33", false},
                      ScoreCase{"TwoOfThree", 3, 2, "67", false},
                      ScoreCase{"ThreeOfThree", 3, 3, "100", true},
                      ScoreCase{"OneOfEightIsTwelve", 8, 1, "12", false},
                      ScoreCase{"SevenOfEightIsEightyEight", 8, 7, "88", false}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

TEST_F(MultipleChoice, TheCheckMarksRightWrongAndUnansweredQuestions) {
    OpenLesson({Exercise("MC", Questions(3))});
    choose(0, "right 1");
    choose(1, "wrong 2 a");
    // Question 3 is left unanswered.
    check();
    EXPECT_TRUE(mc->CheckDone);
    EXPECT_FALSE(mc->btn_ok->isVisible());
    EXPECT_EQ(mc->GoodCount, 1);
    EXPECT_EQ(mc->BadCount, 2);
    EXPECT_EQ(mc->lbl_proc->text(), "33");

    const int wrong = answerNamed(1, "wrong 2 a");
    const TMcAnswer& right1 = mc->Answers[0][correctAnswer(0)];
    const TMcAnswer& wrong2 = mc->Answers[1][wrong];
    const TMcAnswer& right2 = mc->Answers[1][correctAnswer(1)];
    const TMcAnswer& right3 = mc->Answers[2][correctAnswer(2)];
    const TMcMarks& right1Marks = mc->State.Marks()[0][correctAnswer(0)];
    const TMcMarks& wrong2Marks = mc->State.Marks()[1][wrong];
    const TMcMarks& right2Marks = mc->State.Marks()[1][correctAnswer(1)];
    const TMcMarks& right3Marks = mc->State.Marks()[2][correctAnswer(2)];
    EXPECT_TRUE(right1Marks.Chosen && !right1Marks.Wrong && !right1Marks.Flagged);
    EXPECT_TRUE(wrong2Marks.Chosen && wrong2Marks.Wrong && wrong2Marks.Flagged);
    EXPECT_TRUE(right2Marks.Chosen && !right2Marks.Wrong && !right2Marks.Flagged);
    EXPECT_TRUE(right3Marks.Chosen && !right3Marks.Wrong && right3Marks.Flagged)
        << "the unanswered question shows its answer";

    const QImage shot = Settle();
    const QImage& normal = BuiltinPicture("img_normal");
    const QImage& checked = BuiltinPicture("img_checked");
    const QImage& bad = BuiltinPicture("img_bad");
    const QImage& mark = BuiltinPicture("tmp_wykrzykniczek");
    auto box = [](const TMcAnswer& a) { return QPoint(a.Left, a.Top - 2); };
    auto exclamation = [](const TMcAnswer& a) { return QPoint(a.Left - 15, a.Top - 2); };
    EXPECT_TRUE(shows(shot, box(right1), checked, &normal));
    EXPECT_FALSE(shows(shot, exclamation(right1), mark));
    EXPECT_TRUE(shows(shot, box(wrong2), bad, &normal));
    EXPECT_TRUE(shows(shot, exclamation(wrong2), mark));
    EXPECT_TRUE(shows(shot, box(right2), checked, &normal));
    EXPECT_FALSE(shows(shot, exclamation(right2), mark));
    EXPECT_TRUE(shows(shot, box(right3), checked, &normal));
    EXPECT_TRUE(shows(shot, exclamation(right3), mark));
    for (int a = 0; a < 3; ++a)
        if (a != correctAnswer(2)) {
            EXPECT_TRUE(shows(shot, box(mc->Answers[2][a]), normal, &checked));
        }

    // After the check the answers take no clicks.
    choose(0, "wrong 1 b");
    EXPECT_FALSE(mc->State.Marks()[0][answerNamed(0, "wrong 1 b")].Chosen);
    EXPECT_TRUE(right1Marks.Chosen);
}

TEST_F(MultipleChoice, AnAnswerWrappedOnTwoLinesIsClickableOverBothLines) {
    TCwiczenie e = Exercise("MC", "Which one?=short=T_" +
                                      std::string("a long answer that goes on and on past the "
                                                  "right edge of a narrow box#"));
    e.P[8] = 300; // a narrow question area
    OpenLesson({e});
    const int longOne =
        answerNamed(0, "a long answer that goes on and on past the right edge of a narrow box");
    const int shortOne = answerNamed(0, "short");
    ASSERT_GE(longOne, 0);
    const TMcAnswer r = mc->Answers[0][longOne];
    ASSERT_GE(r.Bottom - r.Top, 25 + 24) << "two lines or more";
    EXPECT_EQ(r.Left, 15);
    EXPECT_LE(r.Right, 300);
    EXPECT_GT(r.Right, 200) << "to the right end of its widest line";

    // The last line, at its left end and far right; the first line near the right end.
    choose(0, shortOne);
    clickAt(QPoint(16, r.Bottom - 2));
    EXPECT_TRUE(mc->State.Marks()[0][longOne].Chosen);
    choose(0, shortOne);
    clickAt(QPoint(r.Right, r.Bottom - 6));
    EXPECT_TRUE(mc->State.Marks()[0][longOne].Chosen);
    choose(0, shortOne);
    clickAt(QPoint(r.Right - 2, r.Top + 3));
    EXPECT_TRUE(mc->State.Marks()[0][longOne].Chosen);
}

TEST_F(MultipleChoice, TallContentScrollsLineByLineBetweenZeroAndTheLimit) {
    OpenLesson({Exercise("MC", Questions(10))});
    // Ten questions of four items take 10 x 120 pixels; the box is 390 high.
    EXPECT_EQ(mc->pb_tresc->height(), 390);
    ASSERT_TRUE(mc->btn_dn->isVisible());
    EXPECT_FALSE(mc->btn_up->isVisible());
    EXPECT_EQ(mc->ScrollLimit, (1200 - 390) / 25 + 1);
    EXPECT_EQ(mc->btn_dn->geometry().bottom(), mc->pb_tresc->geometry().bottom());

    const int firstTop = mc->Answers[0][0].Top;
    QTest::mouseClick(mc->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    EXPECT_EQ(mc->ScrollLines, 1);
    EXPECT_TRUE(mc->btn_up->isVisible());
    EXPECT_EQ(mc->Answers[0][0].Top, firstTop - 24);

    while (mc->btn_dn->isVisible())
        QTest::mouseClick(mc->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(mc->ScrollLines, mc->ScrollLimit);
    mc->btn_dnClick(); // one more press (held arrows repeat) goes no further
    EXPECT_EQ(mc->ScrollLines, mc->ScrollLimit);
    EXPECT_FALSE(mc->btn_dn->isVisible());
    Settle();
    // The last question's last answer is now inside the box.
    EXPECT_LE(mc->Answers[9][2].Bottom, mc->pb_tresc->height());

    while (mc->btn_up->isVisible())
        QTest::mouseClick(mc->btn_up, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(mc->ScrollLines, 0);
    EXPECT_TRUE(mc->btn_dn->isVisible());
    Settle();
    EXPECT_EQ(mc->Answers[0][0].Top, firstTop);
}

// Scrolled by whole lines, every answer the area shows has its whole box: none is cut at the
// area's top.
TEST_F(MultipleChoice, ScrollingNeverCutsTheTopAnswersBox) {
    OpenLesson({Exercise("MC", Questions(10))});
    Settle();
    const QImage& normal = BuiltinPicture("img_normal");
    for (int step = 0; step <= 10; ++step) {
        const QImage shot = Settle();
        int shown = 0;
        for (int q = 0; q < mc->State.QuestionCount(); ++q)
            for (int a = 0; a < mc->State.ItemCount()[q] - 1; ++a) {
                const TMcAnswer& r = mc->Answers[q][a];
                // Lines above the top are not drawn; those at the bottom the area cuts.
                if (r.Top < 0 || r.Top - 2 + normal.height() > mc->pb_tresc->height()) continue;
                ++shown;
                EXPECT_TRUE(showsWhole(shot, QPoint(r.Left, r.Top - 2), normal))
                    << "question " << q + 1 << " answer " << a + 1 << " after " << step
                    << " steps, line at " << r.Top;
            }
        EXPECT_GE(shown, 8) << step;
        QTest::mouseClick(mc->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    }
}

// Content a little taller than the area: the down arrow goes with the step that brings the
// last line (its box and words) wholly into view, not a step later.
TEST_F(MultipleChoice, TheDownArrowGoesOnceTheLastLineIsInView) {
    OpenLesson({Exercise("MC", Questions(4))});
    Settle();
    const int lineHeight = std::max(QFontMetrics(FontOf(QStringLiteral("Arial"), 10)).height(),
                                    BuiltinPicture("img_normal").height() - 2);
    const TMcAnswer& last = mc->Answers[3][2];
    const auto endInView = [&] { return last.Top + lineHeight <= mc->pb_tresc->height(); };
    ASSERT_FALSE(endInView());
    ASSERT_TRUE(mc->btn_dn->isVisible());
    int steps = 0;
    while (mc->btn_dn->isVisible() && steps < 20) {
        EXPECT_FALSE(endInView()) << "the end was in view after " << steps << " steps";
        QTest::mouseClick(mc->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
        ++steps;
    }
    EXPECT_TRUE(endInView()) << steps;
    EXPECT_EQ(mc->ScrollLines, mc->ScrollLimit);
    EXPECT_TRUE(
        showsWhole(Settle(), QPoint(last.Left, last.Top - 2), BuiltinPicture("img_normal")));
}

TEST_F(MultipleChoice, TheWheelScrollsALineANotchWithinTheLimits) {
    OpenLesson({Exercise("MC", Questions(10))});
    Settle();
    const int firstTop = mc->Answers[0][0].Top;
    struct Step {
        int angle;
        int lines;
    };
    const Step steps[] = {{-120, 1}, {-240, 3}, {-60, 3}, {-60, 4}, {120, 3}, {1200, 0}};
    for (const Step& step : steps) {
        turnWheel(step.angle);
        EXPECT_EQ(mc->ScrollLines, step.lines) << step.angle;
        EXPECT_EQ(mc->btn_up->isVisible(), step.lines > 0) << step.angle;
        EXPECT_TRUE(mc->btn_dn->isVisible()) << step.angle;
        Settle();
        EXPECT_EQ(mc->Answers[0][0].Top, firstTop - 24 * step.lines) << step.angle;
    }
    for (int i = 0; i < 100; ++i)
        turnWheel(-120);
    EXPECT_EQ(mc->ScrollLines, mc->ScrollLimit);
    EXPECT_FALSE(mc->btn_dn->isVisible());
}

TEST_F(MultipleChoice, TheWheelOverShortContentShowsNoArrows) {
    OpenLesson({Exercise("MC", Questions(2))});
    Settle();
    turnWheel(120);
    turnWheel(-120);
    EXPECT_EQ(mc->ScrollLines, 0);
    EXPECT_FALSE(mc->btn_up->isVisible());
    EXPECT_FALSE(mc->btn_dn->isVisible());
}

TEST_F(MultipleChoice, ShortContentHasNoScrollArrows) {
    OpenLesson({Exercise("MC", Questions(3))});
    EXPECT_FALSE(mc->btn_dn->isVisible());
    EXPECT_FALSE(mc->btn_up->isVisible());
}

TEST_F(MultipleChoice, LowerCaseBreakIsSwallowedWhileTheUpperCaseOneBreaksTheLine) {
    // Three exercises of one lesson differ only in the tag inside the question.
    OpenLesson({Exercise("MC", "Question one <br> two=T_yes=no#"),
                Exercise("MC", "Question one two=T_yes=no#"),
                Exercise("MC", "Question one <BR> two=T_yes=no#")});
    auto questionLine = [this] {
        const QImage shot = Settle();
        return shot.copy(QRect(mc->pb_tresc->pos(), QSize(mc->pb_tresc->width(), 22)));
    };
    const QImage swallowed = questionLine();
    const int swallowedTop = mc->Answers[0][0].Top;
    OpenPosition(2);
    const QImage plain = questionLine();
    EXPECT_EQ(mc->Answers[0][0].Top, swallowedTop);
    EXPECT_EQ(swallowed, plain) << "the lower-case tag is neither drawn nor breaks the line";
    OpenPosition(3);
    const QImage broken = questionLine();
    EXPECT_NE(broken, plain);
    EXPECT_EQ(mc->Answers[0][0].Top, swallowedTop + 18) << "<BR> starts a line 18 pixels lower";
}

TEST_F(MultipleChoice, ContentOutsideTheLimitsNeitherHangsNorCrashes) {
    // One answer (nothing to shuffle), no marked answer, six answers, a blank group, text
    // after the last "#", and more than ten questions.
    std::string content = "Alone?=T_only#Unmarked?=first=second#Six?=a=b=c=d=e=T_f# #";
    for (int q = 5; q <= 12; ++q)
        content += "Q" + std::to_string(q) + "=T_x=y#";
    content += "Unfinished?=T_a=b";
    OpenLesson({Exercise("MC", content)});
    ASSERT_TRUE(mc->isVisible());
    EXPECT_EQ(mc->State.QuestionCount(), 10);
    EXPECT_EQ(mc->State.ItemCount()[0], 2);
    EXPECT_EQ(mc->State.Items()[0][1], "only");
    EXPECT_EQ(mc->State.Items()[1][mc->State.CorrectItem()[1] - 1], "first");
    EXPECT_EQ(mc->State.ItemCount()[2], 5);
    EXPECT_EQ(mc->State.ItemCount()[3], 0);
    choose(0, "only");
    check();
    // Question 1 right; the blank group and the others count as not right.
    EXPECT_EQ(mc->GoodCount, 1);
    EXPECT_EQ(mc->BadCount, 9);
    EXPECT_EQ(mc->lbl_proc->text(), "10");
}
