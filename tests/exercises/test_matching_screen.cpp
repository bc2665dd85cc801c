// The matching screen: its content, the rows laid out from the widest texts, the columns
// shuffled on the program's one generator, pairing by two clicks, the check with its
// solution, again, closing, content outside the limits, the keyboard's way through it, and the
// English demo course.

#include "drag_keyboard_steps.h"
#include "exercise_screen_fixture.h"

#include "base/fonts.h"
#include "base/installation.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/matching_content.h"
#include "exercises/matching_screen.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/accessible_walk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <set>

using namespace exercise_test;

// ---- The content --------------------------------------------------------------------------

namespace {

// One content string with what parsing has to give: the finished pairs, and the text after the
// last "#" that never became a pair. An expected pair written with two values leaves HasStar at
// its default; a field without a star spells out false.
struct HhCase {
    const char* name;
    std::string content;
    std::vector<THhPair> pairs;
    std::string unterminated;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HhCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HhCase& c, std::ostream* out) {
    *out << c.name;
}

class HhParsing : public ::testing::TestWithParam<HhCase> {};

} // namespace

TEST_P(HhParsing, PairsTheirSidesAndTheRest) {
    const HhCase& c = GetParam();
    const THhContent parsed = ParseHhContent(c.content);
    // An assert and not an expectation: the loop indexes both lists by the same p and would run
    // past a shorter result.
    ASSERT_EQ(parsed.Pairs.size(), c.pairs.size());
    for (size_t p = 0; p < c.pairs.size(); ++p) {
        EXPECT_EQ(parsed.Pairs[p].Left, c.pairs[p].Left) << "pair " << p + 1;
        EXPECT_EQ(parsed.Pairs[p].Right, c.pairs[p].Right) << "pair " << p + 1;
        EXPECT_EQ(parsed.Pairs[p].HasStar, c.pairs[p].HasStar) << "pair " << p + 1;
    }
    EXPECT_EQ(parsed.Unterminated, c.unterminated);
}

// The name member becomes the suffix of the test's name, so it has to be unique and made of
// letters, digits or underscores. As an example, "a*b#c*d" gives the one pair a and b, and "c*d"
// is reported as the unfinished rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, HhParsing,
    ::testing::Values(
        HhCase{"TwoPairs",
               "a loaf of*bread#a cup of*coffee#",
               {{"a loaf of", "bread"}, {"a cup of", "coffee"}},
               ""},
        // The texts keep their blanks.
        HhCase{"NotTrimmed", " left * right #  x*y#", {{" left ", " right "}, {"  x", "y"}}, ""},
        // Parsing stops at a blank rest.
        HhCase{"BlankRest", "a*b#   ", {{"a", "b"}}, ""},
        // A pair without its "#" is never finished: it is left out.
        HhCase{"TextAfterTheLastHash", "a*b#c*d", {{"a", "b"}}, "c*d"},
        HhCase{"OnlyUnterminated", "c*d", {}, "c*d"},
        // Split at the first "*"; a field without one is all left text.
        HhCase{"SecondStarBelongsToTheRight", "a*b*c#", {{"a", "b*c"}}, ""},
        HhCase{"NoStar", "a*b#plain#c*d#", {{"a", "b"}, {"plain", "", false}, {"c", "d"}}, ""},
        HhCase{"EmptySides", "*b#a*#", {{"", "b"}, {"a", ""}}, ""},
        HhCase{"EmptyField", "a*b##c*d#", {{"a", "b"}, {"", "", false}, {"c", "d"}}, ""},
        HhCase{"Empty", "", {}, ""}, HhCase{"OnlyBlanks", "  \t ", {}, ""}),
    [](const ::testing::TestParamInfo<HhCase>& info) { return info.param.name; });

TEST(HhScreenPairs, KeepsTheFirstFourteen) {
    std::string content;
    for (int p = 1; p <= 16; ++p)
        content += "L" + std::to_string(p) + "*R" + std::to_string(p) + "#";
    const THhContent parsed = ParseHhContent(content);
    // The parser itself does not cut at 14: 16 pairs in, 16 out. The cut happens in HhScreenPairs,
    // which takes the pairs from the front and so drops 15 and 16.
    ASSERT_EQ(parsed.Pairs.size(), 16u);
    const std::vector<THhPair> shown = HhScreenPairs(parsed);
    ASSERT_EQ(shown.size(), 14u);
    EXPECT_EQ(shown.front().Left, "L1");
    EXPECT_EQ(shown.back().Left, "L14");
    EXPECT_EQ(shown.back().Right, "R14");
    EXPECT_EQ(HhScreenPairs(ParseHhContent("a*b#")).size(), 1u);
}

// ---- The screen ---------------------------------------------------------------------------

namespace {

// A content of n pairs "Left k" * "Right k".
std::string Pairs(int n) {
    // Pairs(2) gives "Left 1*Right 1#Left 2*Right 2#". The closing "#" matters for the last pair
    // as well, as an unfinished one is left out. The shared number lets a test read from two texts
    // whether they belong together.
    std::string content;
    for (int k = 1; k <= n; ++k)
        content += "Left " + std::to_string(k) + "*Right " + std::to_string(k) + "#";
    return content;
}

// Takes in the blended edge pixels of smoothed text, not just the pure colour. (255, 0, 0) leads
// by 255 and passes; (255, 150, 150) leads by 105 and still passes; white leads by 0 and fails.
bool IsRed(const QColor& c) {
    return c.red() > 180 && c.red() - std::max(c.green(), c.blue()) > 100;
}
bool IsLime(const QColor& c) {
    return c.green() > 180 && c.green() - std::max(c.red(), c.blue()) > 100;
}
// The limit of 90 keeps the grey of the frames, 128 in each channel, from counting as text.
bool IsDark(const QColor& c) {
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}
// The background is a JPEG: its colour comes back a little off.
bool IsBackground(const QColor& c) {
    return std::abs(c.red() - kBackgroundColour.red()) <= 6 &&
           std::abs(c.green() - kBackgroundColour.green()) <= 6 &&
           std::abs(c.blue() - kBackgroundColour.blue()) <= 6;
}

// Whether any pixel of the rectangle of the picture passes the test.
template <typename Test> bool AnyPixel(const QImage& picture, const QRect& rect, Test test) {
    // QRect's bottom and right are its last row and column, hence the inclusive bounds. An empty
    // rectangle gives false, so a test for the absence of a colour needs a rectangle with some
    // area to mean anything.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (test(picture.pixelColor(x, y))) return true;
    return false;
}

// Each test gets its own form, but OpenLesson is never handed it: the program's dispatcher has to
// find it, as the first test checks through Lesson.CurrentScreen. The tests then act by mouse or
// keys and compare three views: the rows and pairs in State, the labels' properties, and the
// pixels of a picture.
class Matching : public ExerciseScreenTest {
protected:
    void SetUp() override {
        ExerciseScreenTest::SetUp();
        hh = std::make_unique<TC_HForm>();
    }
    // The reverse of SetUp: the form goes first, so it does not outlive what the base fixture set
    // up.
    void TearDown() override {
        hh.reset();
        ExerciseScreenTest::TearDown();
    }

    // The picture is a snapshot and has to be taken again after a change. Its coordinates are the
    // form's, which is why the tests can use a label's geometry in it directly.
    QImage Shot() { return Settle(hh.get()); }

    // The item (from 1) of a column with this text, or 0.
    int leftItem(const std::string& text) const {
        // Element 0 of the state's arrays is not an item, which leaves 0 free to mean none. With a
        // text that occurs twice the first item wins.
        for (int k = 1; k <= hh->State.PairCount(); ++k)
            if (hh->State.LeftTexts()[k] == text) return k;
        return 0;
    }
    int rightItem(const std::string& text) const {
        for (int k = 1; k <= hh->State.PairCount(); ++k)
            if (hh->State.RightTexts()[k] == text) return k;
        return 0;
    }
    // The row (from 1) a column's item stands in, or 0.
    int rowOfLeft(int item) const {
        // Inverts LeftInRow, which goes from row to item. If row 1 holds item 3, this gives 1 for
        // item 3.
        for (int r = 1; r <= hh->State.PairCount(); ++r)
            if (hh->State.LeftInRow()[r] == item) return r;
        return 0;
    }
    int rowOfRight(int item) const {
        for (int r = 1; r <= hh->State.PairCount(); ++r)
            if (hh->State.RightInRow()[r] == item) return r;
        return 0;
    }
    // Row 1 is at 200, row 4 at 272 and row 14 at 512.
    static int rowTop(int row) { return 200 + 24 * (row - 1); }

    void clickLabel(TMLabel* label) {
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, 6));
    }
    void clickLeft(int item) { clickLabel(hh->lbl_L[item]); }
    void clickRight(int item) { clickLabel(hh->lbl_P[item]); }
    void check() { QTest::mouseClick(hh->btn_ok, Qt::LeftButton, {}, QPoint(10, 10)); }

    // Pairs every left item with its partner: the right item clicked second moves into the
    // left item's row.
    void solve() {
        // Works down the rows and keeps this invariant: rows above r are already right. The
        // partner of row r cannot stand in one of them, so the exchange touches row r and those
        // below it. Because the left item is clicked first, the left column stays as it is, and r
        // remains valid. A partner already in place makes the two clicks a no-op.
        for (int r = 1; r <= hh->State.PairCount(); ++r) {
            const int left = hh->State.LeftInRow()[r];
            const int partner = [&] {
                for (int k = 1; k <= hh->State.PairCount(); ++k)
                    if (hh->State.RightPair()[k] == hh->State.LeftPair()[left]) return k;
                return 0;
            }();
            clickLeft(left);
            clickRight(partner);
        }
    }
    // Compares pair numbers and not texts, so two pairs with equal texts remain distinct.
    bool rowIsRight(int r) const {
        const TMatchingState& state = hh->State;
        return state.LeftPair()[state.LeftInRow()[r]] == state.RightPair()[state.RightInRow()[r]];
    }

    // The colour the label is set to, free of smoothing, so it can be compared exactly; the pixel
    // tests check that it really shows.
    static QColor colourOf(const QLabel* label) {
        return label->palette().color(QPalette::WindowText);
    }

    std::unique_ptr<TC_HForm> hh;
};

} // namespace

TEST_F(Matching, OpensThroughTheDispatcherWithTheDesignedPlacesAndTheFrameValues) {
    // Parameters that would move the media button and the instruction box on other screens.
    TCwiczenie e = Exercise("HH", Pairs(3));
    e.P = {200, 300, 40, 150, 50, 250, -1, -1, 400, 300};
    OpenLesson({e, Exercise("MC", Questions(1))});
    ASSERT_TRUE(hh->isVisible());
    EXPECT_EQ(Lesson.CurrentScreen, hh.get());
    // The first parameter does reach the lesson, and the button still stands at 10, 10: this
    // screen does not place it by the parameters.
    EXPECT_EQ(Lesson.P1, 200);
    EXPECT_EQ(hh->btn_media->pos(), QPoint(10, 10));
    EXPECT_EQ(hh->PaintBox1->objectName(), "PaintBox1");
    EXPECT_EQ(hh->PaintBox1->geometry(), QRect(16, 105, 641, 54));
    EXPECT_EQ(hh->btn_ok->objectName(), "btn_ok");
    EXPECT_EQ(hh->img_tlo->objectName(), "img_Tlo");
    EXPECT_TRUE(hh->Label1->text().endsWith("teksty\\pic.jpg")) << hh->Label1->text().toStdString();
    EXPECT_EQ(hh->lbl_jeszcze_raz->toolTip(), "Tekst 24");

    // The timer is the shared player's progress timer, and off.
    ASSERT_NE(hh->Timer1, nullptr);
    EXPECT_EQ(RegisteredProgressTimer(), hh->Timer1);
    EXPECT_FALSE(hh->Timer1->isActive());

    // Nothing of the comment or the percent, before or after a check.
    const QImage before = Shot();
    EXPECT_TRUE(IsBackground(before.pixelColor(300, 100)));
    EXPECT_EQ(before.pixelColor(750, 590).rgb(), kPanelColour.rgb());
    check();
    EXPECT_FALSE(hh->lbl_komentarz->isVisible());
    EXPECT_FALSE(hh->lbl_proc->isVisible());
    EXPECT_FALSE(hh->ptoc_panel->isVisible());
    EXPECT_TRUE(hh->lbl_jeszcze_raz->isVisible());
    EXPECT_FALSE(hh->btn_ok->isVisible());

    QTest::keyClick(hh.get(), Qt::Key_F1);
    ASSERT_EQ(helpPages.size(), 1u);
    EXPECT_EQ(helpPages[0], G.ProgramDir + "Htm_r\\h_comp.html#h");
}

TEST_F(Matching, RowsAreLaidOutFromTheWidestTextsWithFramesAndLines) {
    OpenLesson({Exercise(
        "HH", "a loaf of*bread#a kilo of*apples#a cup of*coffee#fresh fruit and*vegetables#")});
    ASSERT_EQ(hh->State.PairCount(), 4);
    const QImage shot = Shot();

    const QFont font = FontOf(QStringLiteral("Arial"), 10);
    const QFontMetrics metrics(font);
    const int WL = metrics.horizontalAdvance("fresh fruit and");
    const int WR = metrics.horizontalAdvance("vegetables");
    // A row is WL + 80 + WR wide and is centred on x = 375. With WL = 90 and WR = 70, X is 255,
    // the right column starts at 425 and the row ends at 495. The widths are measured at run time
    // with the labels' font, so the numbers hold for whatever font stands in for Arial.
    const int X = (670 - WL - WR) / 2;

    // Each column holds every pair once; row r shows item r.
    std::set<int> leftPairs, rightPairs;
    // The shuffle changes which pair an item stands for, not where the item stands: after opening,
    // item k is in row k, while LeftPair()[k] may be another number. Pair numbers follow the order
    // of the content, which is why pair 4 is the fruit.
    for (int k = 1; k <= 4; ++k) {
        leftPairs.insert(hh->State.LeftPair()[k]);
        rightPairs.insert(hh->State.RightPair()[k]);
        EXPECT_EQ(hh->State.PairLeftText()[hh->State.LeftPair()[k]], hh->State.LeftTexts()[k]);
        EXPECT_EQ(hh->State.PairRightText()[hh->State.RightPair()[k]], hh->State.RightTexts()[k]);
        EXPECT_EQ(hh->State.LeftInRow()[k], k);
        EXPECT_EQ(hh->State.RightInRow()[k], k);
    }
    EXPECT_EQ(leftPairs, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(rightPairs, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(hh->State.PairLeftText()[4], "fresh fruit and");
    EXPECT_EQ(hh->State.PairRightText()[4], "vegetables");

    // Goes over all 14 slots, since the unused ones have to be hidden. The frames share one array:
    // 1 to 14 for the left column, 15 to 28 for the right, hence k + 14.
    for (int k = 1; k <= 14; ++k) {
        const bool used = k <= 4;
        EXPECT_EQ(hh->lbl_L[k]->isVisible(), used) << k;
        EXPECT_EQ(hh->lbl_P[k]->isVisible(), used) << k;
        EXPECT_EQ(hh->Shape[k]->isVisible(), used) << k;
        EXPECT_EQ(hh->shp[k]->isVisible(), used) << k;
        EXPECT_EQ(hh->shp[k + 14]->isVisible(), used) << k;
        if (!used) continue;
        const int t = rowTop(k);
        TMLabel* left = hh->lbl_L[k];
        TMLabel* right = hh->lbl_P[k];
        EXPECT_EQ(left->text().toStdString(), hh->State.LeftTexts()[k]);
        EXPECT_EQ(right->text().toStdString(), hh->State.RightTexts()[k]);
        EXPECT_EQ(left->geometry().topLeft(), QPoint(X, t));
        EXPECT_EQ(left->width(), WL);
        EXPECT_EQ(right->geometry().topLeft(), QPoint(X + WL + 80, t));
        EXPECT_EQ(right->width(), WR);
        // Measured from the left text's end, the gap of 80 divides into 10 free, a line of 60, and
        // 10 free. The frames reach into the free parts: the left one ends after 7, the right one
        // starts at 72, so neither touches the line.
        EXPECT_EQ(hh->Shape[k]->geometry(), QRect(X + WL + 10, t + 9, 60, 1));
        EXPECT_EQ(hh->shp[k]->geometry(), QRect(X - 8, t, WL + 15, 20));
        EXPECT_EQ(hh->shp[k + 14]->geometry(), QRect(X + WL + 72, t, WR + 15, 20));
        EXPECT_EQ(left->font().pixelSize(), 13);
        EXPECT_TRUE(left->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(left->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(right->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(colourOf(left).rgb(), QColor(Qt::black).rgb());

        // On screen: the line black, the frames grey, the texts dark over the background.
        EXPECT_EQ(shot.pixelColor(X + WL + 40, t + 9).rgb(), QColor(Qt::black).rgb())
            << "line " << k;
        EXPECT_TRUE(IsBackground(shot.pixelColor(X + WL + 40, t + 12))) << "line " << k;
        EXPECT_EQ(shot.pixelColor(X - 8, t + 10).rgb(), QColor(128, 128, 128).rgb())
            << "left frame " << k;
        EXPECT_EQ(shot.pixelColor(X + WL + 72 + WR + 14, t + 10).rgb(), QColor(128, 128, 128).rgb())
            << "right frame " << k;
        EXPECT_TRUE(AnyPixel(shot, left->geometry(), IsDark)) << "left text " << k;
        EXPECT_TRUE(AnyPixel(shot, right->geometry(), IsDark)) << "right text " << k;
    }
    // The widest left text fills its label: its ink reaches both ends.
    const int widest = leftItem("fresh fruit and");
    const QRect label = hh->lbl_L[widest]->geometry();
    EXPECT_TRUE(AnyPixel(shot, QRect(label.left(), label.top(), 3, label.height()), IsDark));
    EXPECT_TRUE(AnyPixel(shot, QRect(label.right() - 4, label.top(), 5, label.height()), IsDark));
}

TEST_F(Matching, EachColumnIsShuffledOnTheOneGeneratorWithoutReseeding) {
    // The order follows from the generator's state alone: reproduce it by hand.
    const int n = 6;
    // Both columns come from one run of the generator, left first and then right. Filling them in
    // the other order, or seeding in between, would give different numbers from the screen's.
    auto expectedOrder = [n](std::uint32_t seed) {
        RandSeed(seed);
        std::array<std::vector<int>, 2> columns;
        for (auto& column : columns) {
            column.resize(n + 1);
            for (int k = 1; k <= n; ++k)
                column[k] = k;
            for (int round = 0; round < n; ++round) {
                // Every try takes two numbers, i before j, and a try with i equal to j is thrown
                // away but has still advanced the generator. The separate statements fix the order
                // of the two calls. With n = 1 the two could never differ, so this needs n of 2 or
                // more.
                int i = 0, j = 0;
                do {
                    i = 1 + Random(n);
                    j = 1 + Random(n);
                } while (i == j);
                std::swap(column[i], column[j]);
            }
        }
        return columns;
    };

    // The second exercise is there to be left for: going to position 2 and back opens the first
    // one afresh, with a new shuffle.
    const std::vector<TCwiczenie> lesson = {Exercise("HH", Pairs(n)), Exercise("MC", Questions(1))};
    OpenLesson(lesson);
    bool columnsDiffer = false;
    bool someShuffled = false;
    for (std::uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
        const auto expected = expectedOrder(seed);
        OpenPosition(2);
        // expectedOrder has used up the seed, so it is set again, and only after position 2 is
        // open: numbers drawn by that opening would shift the sequence.
        RandSeed(seed);
        OpenPosition(1);
        ASSERT_TRUE(hh->isVisible());
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(hh->State.LeftPair()[k], expected[0][k]) << "seed " << seed << " left " << k;
            EXPECT_EQ(hh->State.RightPair()[k], expected[1][k])
                << "seed " << seed << " right " << k;
            EXPECT_EQ(hh->State.LeftTexts()[k], "Left " + std::to_string(hh->State.LeftPair()[k]));
            EXPECT_EQ(hh->State.RightTexts()[k],
                      "Right " + std::to_string(hh->State.RightPair()[k]));
            // Collected over all seeds, since one shuffle may by chance leave an item in place or
            // give both columns the same order.
            columnsDiffer = columnsDiffer || hh->State.LeftPair()[k] != hh->State.RightPair()[k];
            someShuffled = someShuffled || hh->State.LeftPair()[k] != k;
        }
    }
    EXPECT_TRUE(columnsDiffer) << "the columns are shuffled independently";
    EXPECT_TRUE(someShuffled);
}

TEST_F(Matching, TheItemClickedSecondMovesIntoTheRowOfTheFirst) {
    struct Case {
        const char* name;
        bool leftFirst;
    };
    const Case cases[] = {{"left then right", true}, {"right then left", false}};
    const std::vector<TCwiczenie> lesson = {Exercise("HH", Pairs(4)), Exercise("MC", Questions(1))};
    OpenLesson(lesson);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPosition(2);
        OpenPosition(1);
        ASSERT_FALSE(hh->Touched);
        // Row 1's left item and row 3's right item.
        const int left = hh->State.LeftInRow()[1];
        const int right = hh->State.RightInRow()[3];
        const int leftOfRow3 = hh->State.LeftInRow()[3];
        const int rightOfRow1 = hh->State.RightInRow()[1];
        const int leftX = hh->lbl_L[left]->x();
        const int rightX = hh->lbl_P[right]->x();
        if (c.leftFirst) {
            clickLeft(left);
            EXPECT_EQ(hh->State.SelectedLeft(), left);
            EXPECT_EQ(colourOf(hh->lbl_L[left]).rgb(), QColor(255, 0, 0).rgb());
            EXPECT_FALSE(hh->Touched) << "a single click only selects";
            clickRight(right);
            // The right item moved to row 1; row 1's right item went to row 3.
            EXPECT_EQ(hh->State.RightInRow()[1], right);
            EXPECT_EQ(hh->State.RightInRow()[3], rightOfRow1);
            EXPECT_EQ(hh->lbl_P[right]->pos(), QPoint(rightX, rowTop(1)));
            EXPECT_EQ(hh->lbl_P[rightOfRow1]->pos(), QPoint(rightX, rowTop(3)));
            for (int r = 1; r <= 4; ++r)
                EXPECT_EQ(hh->State.LeftInRow()[r], r) << "the left column stays";
        } else {
            clickRight(right);
            EXPECT_EQ(hh->State.SelectedRight(), right);
            EXPECT_FALSE(hh->Touched);
            clickLeft(left);
            // The left item moved to row 3; row 3's left item went to row 1.
            EXPECT_EQ(hh->State.LeftInRow()[3], left);
            EXPECT_EQ(hh->State.LeftInRow()[1], leftOfRow3);
            EXPECT_EQ(hh->lbl_L[left]->pos(), QPoint(leftX, rowTop(3)));
            EXPECT_EQ(hh->lbl_L[leftOfRow3]->pos(), QPoint(leftX, rowTop(1)));
            for (int r = 1; r <= 4; ++r)
                EXPECT_EQ(hh->State.RightInRow()[r], r) << "the right column stays";
        }
        // However the pair was made, both selections are cleared, so the next click starts a new
        // pair instead of joining this one.
        EXPECT_TRUE(hh->Touched);
        EXPECT_EQ(hh->State.SelectedLeft(), 0);
        EXPECT_EQ(hh->State.SelectedRight(), 0);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(colourOf(hh->lbl_L[k]).rgb(), QColor(Qt::black).rgb());
            EXPECT_EQ(colourOf(hh->lbl_P[k]).rgb(), QColor(Qt::black).rgb());
        }
        // What the screen shows follows: row 1 reads the moved text.
        const QImage shot = Shot();
        const int movedRow = c.leftFirst ? 1 : 3;
        TMLabel* moved = c.leftFirst ? hh->lbl_P[right] : hh->lbl_L[left];
        EXPECT_TRUE(
            AnyPixel(shot, QRect(moved->x(), rowTop(movedRow), moved->width(), 16), IsDark));
    }
}

TEST_F(Matching, ClickingTheRightItemAlreadyInTheRowChangesNothing) {
    OpenLesson({Exercise("HH", Pairs(4))});
    // auto drops the reference, so these are copies that still hold the old order after the
    // clicks.
    const auto leftBefore = hh->State.LeftInRow();
    const auto rightBefore = hh->State.RightInRow();
    const QPoint rightPos = hh->lbl_P[hh->State.RightInRow()[2]]->pos();
    clickLeft(hh->State.LeftInRow()[2]);
    clickRight(hh->State.RightInRow()[2]);
    EXPECT_EQ(hh->State.LeftInRow(), leftBefore);
    EXPECT_EQ(hh->State.RightInRow(), rightBefore);
    EXPECT_EQ(hh->lbl_P[hh->State.RightInRow()[2]]->pos(), rightPos);
    EXPECT_FALSE(hh->Touched);
    EXPECT_EQ(hh->State.SelectedLeft(), 0);
    EXPECT_EQ(hh->State.SelectedRight(), 0);
    EXPECT_EQ(colourOf(hh->lbl_L[hh->State.LeftInRow()[2]]).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(colourOf(hh->lbl_P[hh->State.RightInRow()[2]]).rgb(), QColor(Qt::black).rgb());
}

TEST_F(Matching, TwoClicksInOneColumnOnlyMoveTheSelection) {
    OpenLesson({Exercise("HH", Pairs(4))});
    const auto leftBefore = hh->State.LeftInRow();
    const int first = hh->State.LeftInRow()[1];
    const int second = hh->State.LeftInRow()[2];
    clickLeft(first);
    QImage shot = Shot();
    EXPECT_TRUE(AnyPixel(shot, hh->lbl_L[first]->geometry(), IsRed)) << "the selected item is red";
    clickLeft(second);
    EXPECT_EQ(hh->State.SelectedLeft(), second);
    EXPECT_EQ(hh->State.SelectedRight(), 0);
    EXPECT_EQ(hh->State.LeftInRow(), leftBefore);
    EXPECT_FALSE(hh->Touched);
    shot = Shot();
    EXPECT_FALSE(AnyPixel(shot, hh->lbl_L[first]->geometry(), IsRed)) << "black again";
    EXPECT_TRUE(AnyPixel(shot, hh->lbl_L[first]->geometry(), IsDark));
    EXPECT_TRUE(AnyPixel(shot, hh->lbl_L[second]->geometry(), IsRed));

    // A click in the other column pairs with the latest selection: the right item moves
    // into the row of the second left item.
    const int right = hh->State.RightInRow()[4];
    clickRight(right);
    EXPECT_EQ(hh->State.SelectedLeft(), 0);
    EXPECT_EQ(hh->State.SelectedRight(), 0);
    EXPECT_EQ(hh->State.RightInRow()[2], right);
    EXPECT_TRUE(hh->Touched);

    // The same the other way round.
    const auto rightBefore = hh->State.RightInRow();
    const int firstRight = hh->State.RightInRow()[1];
    const int secondRight = hh->State.RightInRow()[3];
    clickRight(firstRight);
    clickRight(secondRight);
    EXPECT_EQ(hh->State.SelectedRight(), secondRight);
    EXPECT_EQ(hh->State.RightInRow(), rightBefore);
    EXPECT_EQ(colourOf(hh->lbl_P[firstRight]).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(colourOf(hh->lbl_P[secondRight]).rgb(), QColor(255, 0, 0).rgb());
    const int left = hh->State.LeftInRow()[4];
    clickLeft(left);
    EXPECT_EQ(hh->State.LeftInRow()[3], left) << "into the row of the second right item";
    EXPECT_EQ(hh->State.SelectedRight(), 0);
}

TEST_F(Matching, ASelectionPausesAndWhatHappensMeanwhileWins) {
    OpenLesson({Exercise("HH", Pairs(4))});
    // The click shows the selection and pauses a tenth of a second.
    QElapsedTimer clock;
    clock.start();
    clickRight(hh->State.RightInRow()[1]);
    // The click returns after the pause, so the pause can be timed around it. The bound is 95 and
    // not 100 because Qt's timers may fire slightly early.
    EXPECT_GE(clock.elapsed(), 95);

    // A check during the pause that follows the second click: nothing moves after it.
    const auto rightBefore = hh->State.RightInRow();
    const auto leftBefore = hh->State.LeftInRow();
    // Has to be set before the click, since clickLeft comes back only when the pause is over. The
    // pause lets events through, so the check runs 20 ms into it. The left item of row 3 was about
    // to move beside the right item of row 1; once the check is done, that move is dropped.
    QTimer::singleShot(20, hh.get(), [this] { check(); });
    clickLeft(hh->State.LeftInRow()[3]);
    EXPECT_TRUE(hh->CheckDone);
    EXPECT_EQ(hh->State.LeftInRow(), leftBefore);
    EXPECT_EQ(hh->State.RightInRow(), rightBefore);
}

TEST_F(Matching, WithEveryRowRightTheCheckShowsNoColoursAndStoresAHundred) {
    OpenLesson({Exercise("HH", Pairs(5))});
    solve();
    for (int r = 1; r <= 5; ++r)
        ASSERT_TRUE(rowIsRight(r)) << r;
    check();
    EXPECT_TRUE(hh->CheckDone);
    EXPECT_EQ(hh->GoodCount, 5);
    EXPECT_EQ(hh->BadCount, 0);
    EXPECT_EQ(hh->Percent(), 100);
    EXPECT_FALSE(hh->btn_ok->isVisible());
    EXPECT_TRUE(hh->lbl_jeszcze_raz->isVisible());
    const QImage shot = Shot();
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(colourOf(hh->lbl_L[k]).rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(colourOf(hh->lbl_P[k]).rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(hh->lbl_P[k]->text().toStdString(), hh->State.RightTexts()[k]);
        EXPECT_EQ(hh->lbl_L[k]->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(hh->lbl_P[k]->cursor().shape(), Qt::ArrowCursor);
        EXPECT_FALSE(AnyPixel(shot, hh->lbl_L[k]->geometry(), IsLime));
        EXPECT_FALSE(AnyPixel(shot, hh->lbl_P[k]->geometry(), IsRed));
    }

    QTest::mouseClick(hh->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(hh->isVisible());
    const TCW_Info& record = ResultOfTab(1);
    EXPECT_EQ(record.Score, 100);
    EXPECT_EQ(record.Done, 1);
    EXPECT_EQ(record.Attempts, 1);
    ASSERT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].TypeCode, 43);
    EXPECT_EQ(RegisteredProgressTimer(), nullptr) << "closing clears the registration";
}

TEST_F(Matching, WrongRowsShowTheCorrectPartnerInRedAndRightRowsInGreen) {
    OpenLesson({Exercise("HH", Pairs(8))});
    solve();
    // Exchange the right items of rows 2 and 5: the right item of row 5 moves into row 2.
    clickLeft(hh->State.LeftInRow()[2]);
    clickRight(hh->State.RightInRow()[5]);
    ASSERT_FALSE(rowIsRight(2));
    ASSERT_FALSE(rowIsRight(5));
    const int wrongRight2 = hh->State.RightInRow()[2];
    const int wrongRight5 = hh->State.RightInRow()[5];
    check();
    EXPECT_EQ(hh->GoodCount, 6);
    EXPECT_EQ(hh->BadCount, 2);
    // 6 right rows of 8 give 6 * 100 / 8 = 75. One exchange spoiled two rows, since the item
    // pushed out of row 2 landed in row 5.
    EXPECT_EQ(hh->Percent(), 75);

    const QImage shot = Shot();
    for (int r = 1; r <= 8; ++r) {
        TMLabel* left = hh->lbl_L[hh->State.LeftInRow()[r]];
        TMLabel* right = hh->lbl_P[hh->State.RightInRow()[r]];
        const std::string leftText = left->text().toStdString();
        // The text after the blank: in "Left 7" the blank is at index 4, so the number is "7" and
        // the right label has to read "Right 7". In a wrong row that is not the text of the item
        // standing there, as the solution is written over the label and the item stays.
        const std::string number = leftText.substr(leftText.find(' ') + 1);
        // Every row now reads as its true pair.
        EXPECT_EQ(right->text().toStdString(), "Right " + number) << "row " << r;
        const bool wrong = r == 2 || r == 5;
        const QColor expected = wrong ? QColor(255, 0, 0) : QColor(0, 255, 0);
        EXPECT_EQ(colourOf(left).rgb(), expected.rgb()) << "row " << r;
        EXPECT_EQ(colourOf(right).rgb(), expected.rgb()) << "row " << r;
        EXPECT_TRUE(AnyPixel(shot, left->geometry(), wrong ? IsRed : IsLime)) << "row " << r;
        EXPECT_TRUE(AnyPixel(shot, right->geometry(), wrong ? IsRed : IsLime)) << "row " << r;
        EXPECT_EQ(right->cursor().shape(), Qt::ArrowCursor);
    }
    // The items themselves stay where they stood.
    EXPECT_EQ(hh->State.RightInRow()[2], wrongRight2);
    EXPECT_EQ(hh->State.RightInRow()[5], wrongRight5);

    // No more pairing after the check.
    const auto leftBefore = hh->State.LeftInRow();
    const auto rightBefore = hh->State.RightInRow();
    // Clicks are ignored from here on. Row 1's label keeps its green; a selection would have
    // turned it red.
    clickLeft(hh->State.LeftInRow()[1]);
    clickRight(hh->State.RightInRow()[3]);
    EXPECT_EQ(hh->State.SelectedLeft(), 0);
    EXPECT_EQ(hh->State.SelectedRight(), 0);
    EXPECT_EQ(hh->State.LeftInRow(), leftBefore);
    EXPECT_EQ(hh->State.RightInRow(), rightBefore);
    EXPECT_EQ(colourOf(hh->lbl_L[hh->State.LeftInRow()[1]]).rgb(), QColor(0, 255, 0).rgb());

    QTest::mouseClick(hh->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ResultOfTab(1).Score, 75);
    EXPECT_EQ(ResultOfTab(1).Type, 43);
    EXPECT_EQ(ResultOfTab(1).Done, 1);
}

TEST_F(Matching, AgainClearsTheSolutionAndStartsOver) {
    OpenLesson({Exercise("HH", Pairs(6))});
    clickLeft(hh->State.LeftInRow()[1]);
    clickRight(hh->State.RightInRow()[4]);
    check();
    ASSERT_LT(hh->GoodCount, 6);
    QTest::mouseClick(hh->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage shot = Shot();
    EXPECT_FALSE(hh->CheckDone);
    EXPECT_FALSE(hh->Touched);
    EXPECT_EQ(hh->GoodCount, 0);
    EXPECT_TRUE(hh->btn_ok->isVisible());
    EXPECT_FALSE(hh->lbl_jeszcze_raz->isVisible());
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(hh->State.LeftInRow()[k], k);
        EXPECT_EQ(hh->State.RightInRow()[k], k);
        // The check may have written another item's text into this label, so it has to be set back
        // from RightTexts.
        EXPECT_EQ(hh->lbl_P[k]->text().toStdString(), hh->State.RightTexts()[k]);
        EXPECT_EQ(hh->lbl_P[k]->y(), rowTop(k));
        EXPECT_EQ(hh->lbl_L[k]->y(), rowTop(k));
        EXPECT_EQ(colourOf(hh->lbl_L[k]).rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(colourOf(hh->lbl_P[k]).rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(hh->lbl_L[k]->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(AnyPixel(shot, hh->lbl_L[k]->geometry(), IsRed));
        EXPECT_FALSE(AnyPixel(shot, hh->lbl_P[k]->geometry(), IsLime));
    }
    // And the learner can pair again.
    clickLeft(hh->State.LeftInRow()[1]);
    clickRight(hh->State.RightInRow()[2]);
    EXPECT_TRUE(hh->Touched);
    EXPECT_EQ(hh->State.RightInRow()[1], 2);
}

TEST_F(Matching, ClosingStoresOnlyWhatTheLearnerTouched) {
    OpenLesson({Exercise("HH", Pairs(3)), Exercise("HH", Pairs(4))});
    // A selection alone does not touch the exercise.
    clickLeft(1);
    // Leaves the first exercise for the second without the exit label. The form stays open, so
    // what it kept of the first has to be cleared by the change itself.
    QTest::mouseClick(hh->MImage[1], Qt::LeftButton, {}, QPoint(50, 12));
    ASSERT_TRUE(hh->isVisible()) << "the same screen shows the second exercise";
    EXPECT_EQ(hh->State.PairCount(), 4);
    EXPECT_EQ(ResultOfTab(1).Attempts, 0);
    EXPECT_TRUE(RepetitionStore.empty());
    EXPECT_EQ(hh->State.SelectedLeft(), 0) << "nothing of the first exercise survives";

    // A move without a check is stored as not done, 0 percent.
    clickLeft(hh->State.LeftInRow()[1]);
    clickRight(hh->State.RightInRow()[2]);
    ASSERT_TRUE(hh->Touched);
    QTest::mouseClick(hh->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ResultOfTab(2).Attempts, 1);
    // The percent comes from a check. Without one it is 0, even if some rows happen to be right,
    // while the attempt still counts.
    EXPECT_EQ(ResultOfTab(2).Score, 0);
    EXPECT_EQ(ResultOfTab(2).Done, 0);
    EXPECT_EQ(ResultOfTab(2).Type, 43);
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}

TEST_F(Matching, AShorterExerciseLeavesNothingOfALongerOne) {
    OpenLesson({Exercise("HH", Pairs(9)), Exercise("HH", Pairs(3))});
    // Row 9 has to have been in use, or the hidden slots below would prove nothing about clearing.
    ASSERT_TRUE(hh->shp[9]->isVisible());
    OpenPosition(2);
    Shot();
    ASSERT_EQ(hh->State.PairCount(), 3);
    for (int k = 4; k <= 14; ++k) {
        EXPECT_FALSE(hh->shp[k]->isVisible()) << k;
        EXPECT_FALSE(hh->shp[k + 14]->isVisible()) << k;
        EXPECT_FALSE(hh->Shape[k]->isVisible()) << k;
        EXPECT_FALSE(hh->lbl_L[k]->isVisible()) << k;
    }
    // Below the third row the background shows.
    const QImage shot = Shot();
    // Covers y from 272 to 415, where rows 4 to 9 of the longer exercise stood. Every third column
    // is enough, as a frame's top edge or a line is far longer than 3 pixels. It stops at the
    // first hit so that a leftover does not give thousands of failures.
    for (int y = rowTop(4); y < rowTop(10); ++y)
        for (int x = 0; x < 700; x += 3)
            if (!IsBackground(shot.pixelColor(x, y))) {
                ADD_FAILURE() << "something left at " << x << "," << y;
                return;
            }
}

TEST_F(Matching, TwoPairsWithTheSameLeftTextShowThePartnerOfTheLast) {
    OpenLesson({Exercise("HH", "same*first#same*second#other*third#")});
    // Put "first" and "third" into the wrong rows on purpose, whatever the shuffle gave.
    const int other = leftItem("other");
    clickLeft(other);
    // The left item is clicked first, so "first" moves into its row whatever row that is, and that
    // row is wrong.
    clickRight(rightItem("first"));
    const int row = rowOfLeft(other);
    check();
    EXPECT_LT(hh->GoodCount, 3);
    // The row of "other" holds "first": wrong, and it now shows "third".
    EXPECT_EQ(hh->lbl_P[hh->State.RightInRow()[row]]->text(), "third");
    // Every wrong row that begins with "same" shows the partner of the last "same".
    for (int r = 1; r <= 3; ++r) {
        // rowIsRight goes by pair numbers: the first "same" beside "second" is wrong, and still
        // reads "second", because the solution is looked up by the left text and the last match
        // wins.
        if (rowIsRight(r)) continue;
        if (hh->State.LeftTexts()[hh->State.LeftInRow()[r]] == "same") {
            EXPECT_EQ(hh->lbl_P[hh->State.RightInRow()[r]]->text(), "second") << "row " << r;
        }
    }
    EXPECT_EQ(rowOfRight(rightItem("first")), row) << "the items stay in their rows";
}

TEST_F(Matching, ContentOutsideTheLimitsNeitherHangsNorCrashes) {
    std::string fifteen = Pairs(15);
    OpenLesson({Exercise("HH", fifteen), Exercise("HH", "only*one#"), Exercise("HH", ""),
                Exercise("HH", "a*b#never ended")});
    ASSERT_TRUE(hh->isVisible());
    EXPECT_EQ(hh->State.PairCount(), 14);
    // Element 0 is not an item and is skipped. The array ends at 14, so 14 different texts here
    // mean that every slot got its own.
    std::set<std::string> lefts(hh->State.LeftTexts().begin() + 1, hh->State.LeftTexts().end());
    EXPECT_EQ(lefts.count("Left 15"), 0u);
    EXPECT_EQ(lefts.size(), 14u);
    EXPECT_TRUE(hh->lbl_L[14]->isVisible());
    EXPECT_LE(hh->shp[14]->geometry().bottom(), 600);

    // One pair: nothing to shuffle; it is right as it stands.
    OpenPosition(2);
    Shot();
    // A shuffle that looks for two different positions would never end with one item, so reaching
    // this line is part of the test.
    ASSERT_EQ(hh->State.PairCount(), 1);
    EXPECT_EQ(hh->lbl_L[1]->text(), "only");
    EXPECT_EQ(hh->lbl_P[1]->text(), "one");
    check();
    EXPECT_EQ(hh->Percent(), 100);

    // No pairs at all.
    OpenPosition(3);
    Shot();
    EXPECT_EQ(hh->State.PairCount(), 0);
    for (int k = 1; k <= 14; ++k)
        EXPECT_FALSE(hh->lbl_L[k]->isVisible());
    check();
    // No rows means no good and no bad ones; the percent has to come out as 0 without dividing by
    // their sum.
    EXPECT_EQ(hh->Percent(), 0);

    // A pair without its "#" is left out.
    OpenPosition(4);
    Shot();
    EXPECT_EQ(hh->State.PairCount(), 1);
    EXPECT_EQ(hh->State.PairLeftText()[1], "a");
}

TEST_F(Matching, CourseTextIsShownInItsCodePageAndNeverAsMarkup) {
    OpenLesson({Exercise("HH", Cp1250("źródło*<b>bold</b>#łąka*meadow#"))});
    // The state keeps the course's bytes and the label shows Unicode, so the search needs the
    // converted text. The tests above compare toStdString with the state directly, which works
    // because their texts are plain ASCII.
    const int left = leftItem(Cp1250("źródło"));
    ASSERT_GT(left, 0);
    EXPECT_EQ(hh->lbl_L[left]->text(), QString::fromUtf8("źródło"));
    const int right = rightItem("<b>bold</b>");
    ASSERT_GT(right, 0);
    EXPECT_EQ(hh->lbl_P[right]->textFormat(), Qt::PlainText);
    const int WR =
        QFontMetrics(FontOf(QStringLiteral("Arial"), 10)).horizontalAdvance("<b>bold</b>");
    // The width is that of the text with its tags. Read as markup it would be just "bold" and
    // narrower.
    EXPECT_EQ(hh->lbl_P[right]->width(), WR);
}

// ---- By keyboard ----------------------------------------------------------------------------

namespace {

using namespace drag_keys;

// An item moved into the row of an item of the other column.
struct ItemBeside {
    // Both are texts, as item numbers depend on the shuffle. They have to be from different
    // columns: "Right 1" beside "Left 2" puts the right item into the row of Left 2.
    std::string moved;
    std::string beside;
};

class MatchingByKeyboard : public Matching {
protected:
    // Opens five pairs afresh (the same shuffle each time), with the window active.
    void openFresh() {
        // A test may call this twice, so the screen is closed before the stores are cleared:
        // closing can itself store a result. The seed has to be set before OpenLesson, which draws
        // the shuffle.
        if (hh->isVisible()) hh->Close();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        RandSeed(17);
        OpenLesson({Exercise("HH", Pairs(5))});
        Shot();
        hh->activateWindow();
        // Without an active window there is no focus widget, and the keyboard steps could not tell
        // where they are. A failed assert leaves this function alone, not the test, which is why
        // solveBy asks HasFatalFailure.
        ASSERT_TRUE(QTest::qWaitForWindowActive(hh.get()));
    }
    bool onAnItem() const { return hh->Keyboard->ItemOf(QApplication::focusWidget()) != 0; }
    // The label showing a text, and its row.
    TMLabel* label(const std::string& text) const {
        if (leftItem(text)) return hh->lbl_L[leftItem(text)];
        return hh->lbl_P[rightItem(text)];
    }
    int rowOf(const std::string& text) const {
        return leftItem(text) ? rowOfLeft(leftItem(text)) : rowOfRight(rightItem(text));
    }
    // Tab onto the items, Right to the one to move, Space, the arrows to the row, Space or
    // Enter.
    void moveByKeyboard(const ItemBeside& move, Qt::Key put = Qt::Key_Space) {
        ASSERT_TRUE(TabTo(hh.get(), [this] { return onAnItem(); }));
        ASSERT_TRUE(ArrowTo(hh.get(), label(move.moved)));
        Press(hh.get(), Qt::Key_Space);
        ASSERT_TRUE(hh->Keyboard->Walk.Holding());
        const int row = rowOf(move.beside);
        // The difference is negative when the target row lies above. From row 4 to row 1 it is -3.
        Arrows(hh.get(), row - rowOf(move.moved));
        Press(hh.get(), put);
        ASSERT_FALSE(hh->Keyboard->Walk.Holding());
        EXPECT_EQ(rowOf(move.moved), row);
        EXPECT_EQ(QApplication::focusWidget(), label(move.moved)) << "the focus goes with it";
    }
    // The same by mouse: the item beside which it goes, then the item.
    void moveByMouse(const ItemBeside& move) {
        // The order of the two clicks decides who moves: the item clicked second goes into the row
        // of the first.
        clickLabel(label(move.beside));
        clickLabel(label(move.moved));
    }
    // The whole exercise by keyboard or by mouse: the moves, the check, closing; returns the
    // stored record's bytes.
    std::string solveBy(bool byKeyboard, const std::vector<ItemBeside>& moves) {
        // Both ways run at the same fixed time, from the same shuffle and with emptied stores, so
        // the returned bytes can be compared whole, times included.
        FixClock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
        openFresh();
        if (HasFatalFailure()) return {};
        for (size_t i = 0; i < moves.size(); ++i) {
            // Alternates the key that puts down, starting with Space, so both are tried within one
            // exercise.
            if (byKeyboard)
                moveByKeyboard(moves[i], i % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
            else
                moveByMouse(moves[i]);
            if (HasFatalFailure()) return {};
        }
        if (byKeyboard) {
            EXPECT_TRUE(
                TabTo(hh.get(), [this] { return QApplication::focusWidget() == hh->btn_ok; }));
            Press(hh.get(), Qt::Key_Space);
            EXPECT_TRUE(hh->CheckDone);
            EXPECT_TRUE(
                TabTo(hh.get(), [this] { return QApplication::focusWidget() == hh->lbl_exit; }));
            Press(hh.get(), Qt::Key_Space);
        } else {
            check();
            QTest::mouseClick(hh->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
        }
        EXPECT_FALSE(hh->isVisible());
        return StoredRecord(Lesson.TabExerciseNumbers[0]);
    }
    // The bar under the frame of row r in the left or the right column.
    QRect rowBar(bool left, int r) const {
        // The right column's frames follow the left's in the array. The bar starts on the first
        // line below the frame: for row 2 the frame covers 224 to 243, the bar 244 to 246, and row
        // 3 begins at 248.
        const QRect f = hh->shp[static_cast<size_t>(left ? r : r + kHhMaxPairs)]->geometry();
        return {f.x(), f.y() + f.height(), f.width(), 3};
    }
};

} // namespace

TEST_F(MatchingByKeyboard, TheKeyboardStoresWhatTheMouseStores) {
    struct Case {
        const char* name;
        std::vector<ItemBeside> moves;
        bool allRight;
    };
    // The moves of the first case alternate between the columns and still do not undo each other:
    // once Right 1 is beside Left 1, a later move exchanges items of other rows. In the second
    // case Right 1 goes beside Left 2, which is enough for a score below 100.
    const Case cases[] = {
        {"all right, both columns moved",
         {{"Right 1", "Left 1"},
          {"Left 2", "Right 2"},
          {"Right 3", "Left 3"},
          {"Left 4", "Right 4"},
          {"Right 5", "Left 5"}},
         true},
        {"some wrong",
         {{"Right 1", "Left 2"},
          {"Left 3", "Right 3"},
          {"Right 2", "Left 1"},
          {"Left 5", "Right 4"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string byMouse = solveBy(false, c.moves);
        const std::string byKeyboard = solveBy(true, c.moves);
        ASSERT_EQ(byMouse.size(), kCW_InfoSize);
        const TCW_Info record = DecodeCW_Info(byMouse);
        EXPECT_EQ(record.Score == 100, c.allRight) << record.Score;
        EXPECT_EQ(record.Done, 1);
        EXPECT_EQ(byKeyboard, byMouse);
    }
    // Replaces the fixed time with a null one, so the fixed time does not carry over into later
    // tests.
    FixClock(QDateTime());
}

TEST_F(MatchingByKeyboard, TheFocusFrameAndTheBarShowTheRowTheItemWouldMoveTo) {
    openFresh();
    const QRect area(0, 0, 700, 600);
    // With the whole area given as the bar's rectangle, the inside count covers every pixel of the
    // mark, so 0 means there is no bar.
    ASSERT_EQ(CountMark(Shot(), area, area).inside, 0);

    // The walk goes row by row, left then right.
    ASSERT_TRUE(TabTo(hh.get(), [this] { return onAnItem(); }));
    TMLabel* topLeft = hh->lbl_L[hh->State.LeftInRow()[1]];
    TMLabel* topRight = hh->lbl_P[hh->State.RightInRow()[1]];
    EXPECT_EQ(QApplication::focusWidget(), topLeft);
    EXPECT_EQ(topLeft->accessibleName(), topLeft->text());
    Press(hh.get(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), topRight);
    Press(hh.get(), Qt::Key_Right);
    const int secondItem = hh->State.LeftInRow()[2];
    TMLabel* second = hh->lbl_L[secondItem];
    EXPECT_EQ(QApplication::focusWidget(), second);
    QImage shot = Shot();
    EXPECT_TRUE(FrameAt(shot, FrameOf(second)));
    EXPECT_FALSE(FrameAt(shot, FrameOf(topLeft)));

    // Picked up in row 2 it shows red, and the bar lies under row 2 of the left column; two
    // on, under row 4.
    Press(hh.get(), Qt::Key_Space);
    EXPECT_EQ(colourOf(second), TC_HForm::kSelected);
    shot = Shot();
    // The bar is solid, so the count is its width times its 3 lines. The outside count of 0 shows
    // there is no second mark, such as one left behind at an earlier row.
    EXPECT_EQ(CountMark(shot, rowBar(true, 2), area).inside, rowBar(true, 2).width() * 3);
    EXPECT_EQ(CountMark(shot, rowBar(true, 2), area).outside, 0);
    Press(hh.get(), Qt::Key_Down);
    // While an item is held, Tab moves the mark just as Down does, so these two presses go from
    // row 2 to 3 to 4.
    Press(hh.get(), Qt::Key_Tab);
    shot = Shot();
    EXPECT_EQ(CountMark(shot, rowBar(true, 4), area).inside, rowBar(true, 4).width() * 3);
    EXPECT_EQ(CountMark(shot, rowBar(true, 4), area).outside, 0);
    QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
    EXPECT_TRUE(
        shot.save(QStringLiteral(VANDOREL_SCREENSHOTS) + "/hh_keyboard_insertion_mark.png"));

    // Escape: back to black, nothing moved, nothing touched.
    Press(hh.get(), Qt::Key_Escape);
    EXPECT_EQ(colourOf(second), TC_HForm::kNormal);
    EXPECT_EQ(hh->State.LeftInRow()[2], secondItem);
    EXPECT_EQ(second->y(), rowTop(2));
    EXPECT_FALSE(hh->Touched);
    EXPECT_EQ(CountMark(Shot(), area, area).inside, 0);

    // Moved into row 4: the item there takes row 2, as after two clicks; black again.
    TMLabel* fourth = hh->lbl_L[hh->State.LeftInRow()[4]];
    // Escape kept the focus on the item, so Space picks up the same one without another walk.
    Press(hh.get(), Qt::Key_Space);
    Arrows(hh.get(), 2);
    Press(hh.get(), Qt::Key_Return);
    EXPECT_EQ(second->y(), rowTop(4));
    EXPECT_EQ(fourth->y(), rowTop(2));
    EXPECT_EQ(colourOf(second), TC_HForm::kNormal);
    EXPECT_TRUE(hh->Touched);
    shot = Shot();
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_TRUE(FrameAt(shot, FrameOf(second)));

    // A mouse press drops what the keyboard held: black again, frame and bar gone.
    Press(hh.get(), Qt::Key_Space);
    QTest::mousePress(hh->PaintBox1, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(hh->PaintBox1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(hh->Keyboard->Walk.Holding());
    EXPECT_EQ(colourOf(second), TC_HForm::kNormal);
    shot = Shot();
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_FALSE(FrameAt(shot, FrameOf(second)));

    // After the check nothing is picked up.
    check();
    // Tab still reaches the items after a check; it is Space that no longer picks them up.
    ASSERT_TRUE(TabTo(hh.get(), [this] { return onAnItem(); }));
    Press(hh.get(), Qt::Key_Space);
    EXPECT_FALSE(hh->Keyboard->Walk.Holding());
}

// ---- What a screen reader reads ------------------------------------------------------------

TEST_F(Matching, AScreenReaderReadsTheItemsAndAfterTheCheckWhetherEachRowIsRight) {
    OpenLesson({Exercise("HH", Pairs(5))});
    Shot();
    auto walk = accessible_walk::Walk(hh.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
    for (const char* name : {"Polecenie", "Sprawdź", "Left 1", "Right 5", "Tekst 90"})
        EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name))) << name << "\n"
                                                                  << accessible_walk::Report(walk);
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(hh->lbl_L[1]);
    EXPECT_EQ(item->role(), QAccessible::Button) << "an item is clicked";

    solve();
    // Exchange the right items of rows 2 and 5: both rows are wrong.
    clickLeft(hh->State.LeftInRow()[2]);
    clickRight(hh->State.RightInRow()[5]);
    const QString left2 = hh->lbl_L[hh->State.LeftInRow()[2]]->text();
    const QString left1 = hh->lbl_L[hh->State.LeftInRow()[1]]->text();
    const QString right1 = hh->lbl_P[hh->State.RightInRow()[1]]->text();
    check();
    walk = accessible_walk::Walk(hh.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
    EXPECT_FALSE(walk.Named.contains(QString::fromUtf8("Sprawdź")));
    // Row 2 is wrong: its left item is a mistake, its right item now shows the true partner.
    TMLabel* wrongLeft = hh->lbl_L[hh->State.LeftInRow()[2]];
    TMLabel* wrongRight = hh->lbl_P[hh->State.RightInRow()[2]];
    EXPECT_EQ(QAccessible::queryAccessibleInterface(wrongLeft)->text(QAccessible::Name),
              QString::fromUtf8("Błąd: ") + left2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(wrongRight)->text(QAccessible::Name),
              "Poprawnie: " + wrongRight->text());
    // Two wrong rows give two mistakes, as the right labels of those rows are announced as
    // corrections. The three right rows give 2 names each, which makes the 6 below.
    EXPECT_EQ(walk.Named.filter(QString::fromUtf8("Błąd: ")).size(), 2);
    // Row 1 is right.
    EXPECT_TRUE(walk.Named.contains("Dobrze: " + left1)) << accessible_walk::Report(walk);
    EXPECT_TRUE(walk.Named.contains("Dobrze: " + right1)) << accessible_walk::Report(walk);
    EXPECT_EQ(walk.Named.filter("Dobrze: ").size(), 6);

    // Again: the names are the items' own once more.
    QTest::mouseClick(hh->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    Shot();
    walk = accessible_walk::Walk(hh.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
    EXPECT_TRUE(walk.Named.filter("Dobrze: ").isEmpty()) << accessible_walk::Report(walk);
    EXPECT_TRUE(walk.Named.contains(left2));
}

// ---- On the English demo course -------------------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(DemoCourseScreen, MatchingPairsOnTheEnglishCourse) {
    TC_HForm hh;

    // Every text whose lesson holds a matching exercise: open it on that tab.
    std::vector<int> texts;
    for (const TCwiczenie& e : Course._cwiczenia)
        if (e.Code == "HH") texts.push_back(std::stoi(e.TextField));
    ASSERT_FALSE(texts.empty()) << "the demo course has matching exercises";
    for (const int text : texts) {
        SCOPED_TRACE("text " + std::to_string(text));
        ASSERT_TRUE(OpenTabOfCode(text, "HH"));
        // The picture is thrown away; grab makes pending layout and painting happen before the
        // frames' places are read.
        hh.grab();
        ASSERT_TRUE(hh.isVisible());
        // The steps below speak of the last two rows and index last - 1, which needs at least 2
        // pairs.
        ASSERT_GE(hh.State.PairCount(), 2);
        for (int k = 1; k <= hh.State.PairCount(); ++k) {
            EXPECT_GE(hh.shp[k]->x(), 0) << "the rows fit the content area";
            EXPECT_LE(hh.shp[k + 14]->geometry().right(), 670);
        }
        // Pair up all but the last two rows right, and select one item.
        for (int r = 1; r <= hh.State.PairCount() - 2; ++r) {
            const int left = hh.State.LeftInRow()[r];
            // Scans on after the match, which does no harm: pairing changes the rows of right
            // items and not RightPair, so no second item can match.
            for (int k = 1; k <= hh.State.PairCount(); ++k)
                if (hh.State.RightPair()[k] == hh.State.LeftPair()[left]) {
                    QTest::mouseClick(hh.lbl_L[left], Qt::LeftButton, {}, QPoint(5, 6));
                    QTest::mouseClick(hh.lbl_P[k], Qt::LeftButton, {}, QPoint(5, 6));
                }
        }
        // Make the last two rows wrong if the shuffle had them right.
        const int last = hh.State.PairCount();
        const TMatchingState& st = hh.State;
        // With the rows above right, the two remaining partners are in the last two rows, either
        // both right or both exchanged. Testing the last row therefore settles both. If it is
        // right, its right item moves one row up and the other one down, and two rows are wrong.
        if (st.LeftPair()[st.LeftInRow()[last]] == st.RightPair()[st.RightInRow()[last]]) {
            QTest::mouseClick(hh.lbl_L[st.LeftInRow()[last - 1]], Qt::LeftButton, {}, QPoint(5, 6));
            QTest::mouseClick(hh.lbl_P[st.RightInRow()[last]], Qt::LeftButton, {}, QPoint(5, 6));
        }
        // Leaves one item selected for the picture before the check. The expected count stays at
        // all rows but two, so a pending selection must not affect the result.
        QTest::mouseClick(hh.lbl_L[hh.State.LeftInRow()[1]], Qt::LeftButton, {}, QPoint(5, 6));
        QApplication::processEvents();
        const QString name = shots + QStringLiteral("/hh_text%1").arg(text);
        EXPECT_TRUE(hh.grab().save(name + "_before_check.png"));
        QTest::mouseClick(hh.btn_ok, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(hh.GoodCount, hh.State.PairCount() - 2);
        QApplication::processEvents();
        EXPECT_TRUE(hh.grab().save(name + "_after_check.png"));
    }
    hh.Close();
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}
#endif
