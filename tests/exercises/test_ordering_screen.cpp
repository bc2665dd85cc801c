// The ordering screen, opened through the dispatcher: the content read and shuffled, the
// column placed and drawn, dragging with the mouse (following the pointer, dropping on a
// row, shifting the rows between), the check with its marks and hints, again, closing; the
// keyboard's way through it; and the screen on the English demo course with screenshots.

#include "drag_keyboard_steps.h"
#include "exercise_screen_fixture.h"

#include "base/fonts.h"
#include "base/installation.h"
#include "base/text_helpers.h"
#include "controls/builtin_pictures.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/content.h"
#include "exercises/ordering_content.h"
#include "exercises/ordering_screen.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/accessible_walk.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

using namespace exercise_test;

// ---- The content ----------------------------------------------------------------------------

namespace {

// One text and what ParseDvContent must make of it. The expected items are in the order of the
// text, as parsing does not shuffle.
struct ParseCase {
    const char* name;
    std::string content;
    std::vector<TDvItem> items; // Text, RowText, HasStar, RowRead, TargetRow
    std::string unterminated;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// ParseCase. It makes a failing case print its name.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class DvContentParse : public ::testing::TestWithParam<ParseCase> {};

} // namespace

TEST_P(DvContentParse, ItemsRowsAndStops) {
    const ParseCase& c = GetParam();
    const TDvContent parsed = ParseDvContent(c.content);
    // The loop below indexes both lists, so a differing count ends the test before it could read
    // past the shorter one.
    ASSERT_EQ(parsed.Items.size(), c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_EQ(parsed.Items[i].Text, c.items[i].Text);
        EXPECT_EQ(parsed.Items[i].RowText, c.items[i].RowText);
        EXPECT_EQ(parsed.Items[i].HasStar, c.items[i].HasStar);
        EXPECT_EQ(parsed.Items[i].RowRead, c.items[i].RowRead);
        EXPECT_EQ(parsed.Items[i].TargetRow, c.items[i].TargetRow);
    }
    EXPECT_EQ(parsed.Unterminated, c.unterminated);
}

namespace {

// An item whose row was read: both flags are set, and the number is given beside the text it was
// read from.
TDvItem Item(const char* text, const char* rowText, int row) {
    return {text, rowText, true, true, row};
}
// An item whose row could not be read has target row 0, which no row of the column matches. The
// star is false only where the item has no "*" at all.
TDvItem Unread(const char* text, const char* rowText, bool star = true) {
    return {text, rowText, star, false, 0};
}

// What FifteenContent must parse to. The parser itself sets no upper limit; it is the screen that
// stops at fourteen items.
std::vector<TDvItem> Fifteen() {
    std::vector<TDvItem> items;
    for (int k = 1; k <= 15; ++k)
        items.push_back({"w" + std::to_string(k), std::to_string(k), true, true, k});
    return items;
}
// Gives "w1*1#w2*2#" and so on up to "w15*15#"; it must stay in step with Fifteen.
std::string FifteenContent() {
    std::string content;
    for (int k = 1; k <= 15; ++k)
        content += "w" + std::to_string(k) + "*" + std::to_string(k) + "#";
    return content;
}

} // namespace

// The item's text is trimmed but its row text is kept as written, so " 1 " still reads as 1.
// "a*b*2#" splits at the first star into "a" and "b*2", which is no number. What follows the last
// "#" becomes Unterminated unless it is blank. The names given by the lambda at the end must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DvContentParse,
    ::testing::Values(
        ParseCase{"ThreeItems",
                  "first*1#second*2#third*3#",
                  {Item("first", "1", 1), Item("second", "2", 2), Item("third", "3", 3)},
                  ""},
        ParseCase{"TextsAreTrimmedRowsMayHaveSpaces",
                  "  The cat sleeps. *2#\tA dog barks.\t* 1 #",
                  {Item("The cat sleeps.", "2", 2), Item("A dog barks.", " 1 ", 1)},
                  ""},
        ParseCase{"InnerSpacesStay", "a  b*1#", {Item("a  b", "1", 1)}, ""},
        ParseCase{"BlankContent", "", {}, ""}, ParseCase{"OnlySpaces", "   \t ", {}, ""},
        ParseCase{"BlankAfterTheLastHashStops",
                  "a*1#b*2#   ",
                  {Item("a", "1", 1), Item("b", "2", 2)},
                  ""},
        ParseCase{"AnItemWithoutItsHashIsLeftOut", "a*1#b*2", {Item("a", "1", 1)}, "b*2"},
        ParseCase{"NoHashAtAll", "just text", {}, "just text"},
        ParseCase{"AnItemWithoutAStar",
                  "a*1#no star#c*3#",
                  {Item("a", "1", 1), Unread("no star", "", false), Item("c", "3", 3)},
                  ""},
        ParseCase{"ARowThatIsNoNumber", "a*one#b*2#", {Unread("a", "one"), Item("b", "2", 2)}, ""},
        ParseCase{"ABlankRow", "a* #b*2#", {Unread("a", " "), Item("b", "2", 2)}, ""},
        ParseCase{"TheFirstStarSplits", "a*b*2#", {Unread("a", "b*2")}, ""},
        ParseCase{"AnEmptyText", "*1#b*2#", {Item("", "1", 1), Item("b", "2", 2)}, ""},
        ParseCase{"AnEmptyItem", "#b*2#", {Unread("", "", false), Item("b", "2", 2)}, ""},
        ParseCase{"RowsOutsideTheLimitsAreReadAsWritten",
                  "a*0#b*-3#c*99#",
                  {Item("a", "0", 0), Item("b", "-3", -3), Item("c", "99", 99)},
                  ""},
        ParseCase{"FifteenItemsAreAllRead", FifteenContent(), Fifteen(), ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(DvContent, AnyBytesEndTheReadingWithinTheText) {
    // Text made of the characters that matter, in every mix: each item consumes a "#", so
    // no item can be longer than the text and the count no higher than its "#"s.
    const char alphabet[] = {'#', '*', ' ', 'a', '1', '\t', '\0', '\xb9'};
    // The fixed seed makes the 2000 texts the same on each run, so a failure can be repeated.
    RandSeed(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // The length may be nought. The text is built one character at a time, so a zero byte
        // becomes part of it and does not end it.
        const int length = Random(40);
        for (int i = 0; i < length; ++i)
            text += alphabet[Random(static_cast<int>(sizeof alphabet))];
        const TDvContent parsed = ParseDvContent(text);
        EXPECT_LE(parsed.Items.size(),
                  static_cast<size_t>(std::count(text.begin(), text.end(), '#')))
            << text;
        for (const TDvItem& item : parsed.Items)
            EXPECT_LE(item.Text.size() + item.RowText.size(), text.size());
        EXPECT_LE(parsed.Unterminated.size(), text.size());
    }
}

// ---- The screen -----------------------------------------------------------------------------

namespace {

// n items "Item 1*1#" .. "Item n*n#".
std::string Items(int n) {
    // For two items this gives "Item 1*1#Item 2*2#": the number in the name is also the right row,
    // which lets tests read the target off the text.
    std::string content;
    for (int k = 1; k <= n; ++k)
        content += "Item " + std::to_string(k) + "*" + std::to_string(k) + "#";
    return content;
}

// Opens the screen with given content and lets tests speak of items and rows counted from 1, while
// the form's own lists count from 0. An item's number is its place after the shuffle and stays
// fixed while it is dragged; only its row changes.
class Ordering : public ExerciseScreenTest {
protected:
    void SetUp() override {
        ExerciseScreenTest::SetUp();
        // The form is made after the base fixture is set up, so that the dispatcher has a screen
        // to open.
        dv = std::make_unique<TC_DDVForm>();
    }
    void TearDown() override {
        // The form goes first, while everything the base fixture set up still exists.
        dv.reset();
        ExerciseScreenTest::TearDown();
    }

    // The two parameters are the column's left edge and top. Left at -1, the column is centred and
    // its top is at 240.
    void open(const std::string& content, int p5 = -1, int p6 = -1) {
        TCwiczenie e = Exercise("DV", content);
        e.P[4] = p5;
        e.P[5] = p6;
        OpenLesson({e});
        Settle(dv.get());
    }

    TDragWord* label(int k) const { return dv->lbl[static_cast<size_t>(k - 1)]; }
    TMImage* mark(int row) const { return dv->img[static_cast<size_t>(row - 1)]; }
    // This and itemAt are inverse to each other: the item in row rowOf(k) is k. A drop has to
    // change both together.
    int rowOf(int k) const { return dv->State.RowOf()[static_cast<size_t>(k - 1)]; }
    int itemAt(int row) const { return dv->State.ItemAt()[static_cast<size_t>(row - 1)]; }
    int target(int k) const { return dv->State.TargetRow()[static_cast<size_t>(k - 1)]; }
    std::string text(int k) const { return dv->State.ItemTexts()[static_cast<size_t>(k - 1)]; }
    // The item (after the shuffle) whose text this is.
    int itemNamed(const std::string& t) const {
        for (int k = 1; k <= dv->State.ItemCount(); ++k)
            if (text(k) == t) return k;
        // A text that is on no item gives -1. Callers check for it before using the result as a
        // number, since the helpers above would index out of range.
        return -1;
    }
    // Where label k stands when it is centred in a row.
    QPoint placeOf(int k, int row) const {
        // Rows are 25 pixels high and a label stands 5 below the top of its row. With the top at
        // 300, row 3 puts the label at 300 + 50 + 5 = 355.
        return {dv->TableLeft + (dv->ColumnWidth - label(k)->width()) / 2,
                dv->TableTop + 25 * (row - 1) + 5};
    }
    QPoint rowCentre(int row) const {
        // 12 pixels down is the middle of a 25-pixel row, well away from the lines, where a drop
        // would not count.
        return {dv->TableLeft + dv->ColumnWidth / 2, dv->TableTop + 25 * (row - 1) + 12};
    }

    // Drags label k with the left button: pressed at its middle, moved in a few steps to
    // `to` (a window position) and released there.
    void drag(int k, QPoint to, int steps = 4) {
        TDragWord* l = label(k);
        // The label is gripped at its middle because a dragged label centres itself on the
        // pointer; so it does not jump at the first move.
        const QPoint grip(l->width() / 2, l->height() / 2);
        const QPoint from = l->pos() + grip;
        QTest::mousePress(l, Qt::LeftButton, {}, grip);
        // The events take positions relative to the label, and the label moves along with the
        // pointer. Its present position is therefore subtracted anew at each step; one taken
        // before the loop would send the pointer astray. The last step lands exactly on the goal.
        for (int s = 1; s <= steps; ++s)
            QTest::mouseMove(l, from + (to - from) * s / steps - l->pos());
        QTest::mouseRelease(l, Qt::LeftButton, {}, to - l->pos());
    }
    void dragToRow(int k, int row) { drag(k, rowCentre(row)); }

    // Puts the items in the order of `texts` (row 1 first) by dragging: row by row from the
    // top, the item that belongs there is dragged up from below.
    void arrange(const std::vector<std::string>& texts) {
        // Going from the top keeps finished rows in place. When row r is filled, the items still
        // to come all lie at r or below, and dragging one up shifts only the rows between.
        for (size_t r = 1; r <= texts.size(); ++r) {
            const int k = itemNamed(texts[r - 1]);
            ASSERT_GE(k, 1) << texts[r - 1];
            // An item already in its row is left alone, so an order that is right from the start
            // takes no drag and leaves the exercise untouched.
            if (rowOf(k) != static_cast<int>(r)) dragToRow(k, static_cast<int>(r));
            ASSERT_EQ(rowOf(k), static_cast<int>(r));
        }
    }
    std::vector<std::string> correctOrder() const {
        // Works only when the target rows are 1 to n, each once. An item without a readable row
        // has target 0 and would index outside the list, so tests with such items name their order
        // themselves.
        std::vector<std::string> texts(static_cast<size_t>(dv->State.ItemCount()));
        for (int k = 1; k <= dv->State.ItemCount(); ++k)
            texts[static_cast<size_t>(target(k) - 1)] = text(k);
        return texts;
    }

    // Every item's row, ItemAt and label place agree, and the rows are 1..n once each.
    void expectConsistentColumn() const {
        // The set drops duplicates, so n different rows with 1 as the lowest and n as the highest
        // can only be 1 to n once each.
        std::set<int> rows;
        for (int k = 1; k <= dv->State.ItemCount(); ++k) {
            SCOPED_TRACE("item " + std::to_string(k));
            const int r = rowOf(k);
            rows.insert(r);
            EXPECT_EQ(itemAt(r), k);
            EXPECT_EQ(label(k)->pos(), placeOf(k, r));
            // The home position is where a label returns after a drop outside the column, so it
            // has to move together with the row.
            EXPECT_EQ(dv->HomePositions[static_cast<size_t>(k - 1)], placeOf(k, r));
        }
        EXPECT_EQ(rows.size(), static_cast<size_t>(dv->State.ItemCount()));
        if (!rows.empty()) {
            EXPECT_EQ(*rows.begin(), 1);
            EXPECT_EQ(*rows.rbegin(), dv->State.ItemCount());
        }
    }
    // The texts of rows 1..n, top first.
    std::vector<std::string> column() const {
        // Reads the order from the state and not from the labels; expectConsistentColumn is what
        // ties the two together.
        std::vector<std::string> texts;
        for (int r = 1; r <= dv->State.ItemCount(); ++r)
            texts.push_back(text(itemAt(r)));
        return texts;
    }

    void check() { QTest::mouseClick(dv->btn_ok, Qt::LeftButton, {}, QPoint(10, 10)); }
    bool commentHas(const QImage& shot, QRgb colour) const {
        // The label's rectangle is cut to the picture so that no pixel outside it is asked for.
        // The colour has to match exactly, which the full-strength parts of the letters do.
        const QRect r = dv->lbl_komentarz->geometry() & shot.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shot.pixel(x, y) == colour) return true;
        return false;
    }
    // Dark greys count as black too, so softened edges do not fail the test.
    static bool isBlack(QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }

    std::unique_ptr<TC_DDVForm> dv;
};

} // namespace

TEST_F(Ordering, TheItemsAreShuffledIntoTheCentredColumn) {
    // The widths differ clearly, so that the longest text, the second, can be seen to decide the
    // column's width.
    const std::vector<std::string> texts = {"Short", "A rather longer sentence here", "Mid length",
                                            "X"};
    std::string content;
    // The blanks around the text, as in " Short *1#", must be gone from the labels and from the
    // measured width.
    for (size_t i = 0; i < texts.size(); ++i)
        content += " " + texts[i] + " *" + std::to_string(i + 1) + "#";
    open(content);
    ASSERT_TRUE(dv->isVisible());
    EXPECT_EQ(Lesson.CurrentScreen, dv.get());
    ASSERT_EQ(dv->State.ItemCount(), 4);
    for (size_t i = 0; i < texts.size(); ++i) {
        const int k = itemNamed(texts[i]);
        ASSERT_GE(k, 1) << texts[i];
        // The row written in the content travels with the text through the shuffle, so item k has
        // the row of its text and not k.
        EXPECT_EQ(target(k), static_cast<int>(i) + 1);
        EXPECT_EQ(label(k)->text().toStdString(), texts[i]);
    }

    const QFontMetrics metrics(FontOf(QStringLiteral("Arial"), 10));
    EXPECT_EQ(label(1)->font().pixelSize(), 13);
    // 31 pixels more than the widest text leave 15 on its left and 16 on its right.
    EXPECT_EQ(dv->ColumnWidth, metrics.horizontalAdvance(QString::fromStdString(texts[1])) + 31);
    EXPECT_EQ(dv->TableLeft, (720 - dv->ColumnWidth) / 2);
    EXPECT_EQ(dv->TableTop, 240);
    // The comment stands one row's height above the column: 240 - 25 = 215.
    EXPECT_EQ(dv->lbl_komentarz->pos(), QPoint(dv->TableLeft, 215));
    EXPECT_FALSE(dv->lbl_komentarz->isVisible());
    // Label k in row k, centred, with the hand cursor.
    for (int k = 1; k <= 4; ++k) {
        // The shuffle changes which text is item k, not where item k starts: before the first drag
        // it stands in row k.
        EXPECT_EQ(rowOf(k), k);
        EXPECT_EQ(label(k)->width(), metrics.horizontalAdvance(label(k)->text()));
        EXPECT_EQ(label(k)->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(label(k)->DragCursor.shape(), Qt::PointingHandCursor);
    }
    expectConsistentColumn();
    // The form has fourteen labels and marks, and those beyond the number of items must stay
    // hidden.
    for (int k = 1; k <= 14; ++k) {
        EXPECT_EQ(label(k)->isVisible(), k <= 4) << k;
        EXPECT_FALSE(mark(k)->isVisible()) << k;
    }
    // The frame's places for this screen.
    EXPECT_EQ(dv->PaintBox2->geometry(), QRect(0, 0, 700, 600));
    EXPECT_EQ(dv->PaintBox1->geometry().topLeft(), QPoint(16, 105));
    EXPECT_EQ(dv->PaintBox1->width(), 657 - 16) << "it ends at x = 657 as designed";
    EXPECT_EQ(dv->img_tlo->objectName(), "img_Tlo");
    EXPECT_TRUE(dv->btn_ok->isVisible());
    EXPECT_FALSE(dv->lbl_jeszcze_raz->isVisible());
    EXPECT_FALSE(dv->lbl_proc->isVisible());
    // Opening and shuffling are not the learner's work. If they counted, closing straight away
    // would store a result.
    EXPECT_FALSE(dv->Touched);
}

TEST_F(Ordering, ParametersPlaceTheColumn) {
    open(Items(3), 100, 300);
    EXPECT_EQ(dv->TableLeft, 100);
    EXPECT_EQ(dv->TableTop, 300);
    // 25 above the given top, the same distance as when the column is placed by default.
    EXPECT_EQ(dv->lbl_komentarz->pos(), QPoint(100, 275));
    expectConsistentColumn();
    EXPECT_EQ(label(itemAt(1))->y(), 305);
    EXPECT_EQ(label(itemAt(3))->y(), 355);
}

TEST_F(Ordering, TheShuffleDrawsFromTheProgramsGeneratorWithoutReseeding) {
    // The same seed gives the same order, which is 2n swaps of two different items drawn
    // from 1..n.
    const int n = 6;
    // The screen draws from this seed; it is set again below so that the test can repeat the same
    // draws.
    RandSeed(2024);
    open(Items(n));
    std::vector<std::string> expected;
    for (int k = 1; k <= n; ++k)
        expected.push_back("Item " + std::to_string(k));
    RandSeed(2024);
    // For six items that is twelve swaps. When both numbers are equal both are drawn again, so the
    // number of draws is not fixed and has to be replayed exactly as it happens.
    for (int round = 0; round < 2 * n; ++round) {
        int i = 0, j = 0;
        do {
            i = Random(n);
            j = Random(n);
        } while (i == j);
        std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
    }
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(text(k), expected[static_cast<size_t>(k - 1)]) << k;
        // The name carries the row from the content: "Item 4" from its sixth character is "4".
        EXPECT_EQ(target(k), std::stoi(text(k).substr(5))) << "the row travels with its item";
    }
    // The screen took exactly the shuffle's draws from the generator, and no fresh seed.
    const int next = Random(1000);
    RandSeed(2024);
    for (int round = 0; round < 2 * n; ++round) {
        int i = 0, j = 0;
        do {
            i = Random(n);
            j = Random(n);
        } while (i == j);
    }
    EXPECT_EQ(Random(1000), next) << "the screen drew exactly the shuffle's numbers";
}

TEST_F(Ordering, TheColumnIsDrawnWithBlackLinesOfTwoPixels) {
    open(Items(4));
    const QImage shot = Settle(dv.get());
    const int L = dv->TableLeft, T = dv->TableTop, W = dv->ColumnWidth;
    const int x = L + 4; // left of every label (they start at least 15 pixels in)
    for (int c = 0; c <= 4; ++c) {
        SCOPED_TRACE("line " + std::to_string(c));
        // The bottom line lies one pixel lower than the spacing of the others would put it: for
        // four rows it covers 100 and 101 below the top, while the line above row 2 covers 24 and
        // 25.
        const int y = c == 4 ? T + 25 * 4 + 1 : T + 25 * c;
        EXPECT_TRUE(isBlack(shot.pixelColor(x, y)));
        EXPECT_TRUE(isBlack(shot.pixelColor(x, y - 1)));
        EXPECT_FALSE(isBlack(shot.pixelColor(x, y - 3)));
        EXPECT_FALSE(isBlack(shot.pixelColor(x, y + 2)));
    }
    // The sides, at the middle of a row, and nothing outside the column.
    for (int r = 1; r <= 4; ++r) {
        // Halfway down a row there is no horizontal line, so black here can only be a side of the
        // column.
        const int y = T + 25 * (r - 1) + 12;
        EXPECT_TRUE(isBlack(shot.pixelColor(L, y)));
        EXPECT_TRUE(isBlack(shot.pixelColor(L + W, y)));
        EXPECT_FALSE(isBlack(shot.pixelColor(L + 3, y)));
        EXPECT_FALSE(isBlack(shot.pixelColor(L - 3, y)));
        EXPECT_FALSE(isBlack(shot.pixelColor(L + W + 3, y)));
    }
    EXPECT_FALSE(isBlack(shot.pixelColor(x, T + 25 * 4 + 5)));
    // The labels are drawn in black on the background.
    bool ink = false;
    // One dark pixel within the label's rectangle is enough. The lines do not reach into it, so
    // the dark pixel must come from the text.
    const QRect first = label(itemAt(1))->geometry();
    for (int px = first.left(); px <= first.right(); ++px)
        for (int py = first.top(); py <= first.bottom(); ++py)
            ink = ink || isBlack(shot.pixelColor(px, py));
    EXPECT_TRUE(ink);
}

TEST_F(Ordering, TheDraggedLabelFollowsThePointerOverTheExerciseArea) {
    open(Items(3));
    TDragWord* l = label(2);
    const QPoint grip(l->width() / 2, l->height() / 2);
    QTest::mousePress(l, Qt::LeftButton, {}, grip);
    // The drag starts with the press itself, and so does touching the exercise, before the pointer
    // has moved at all.
    EXPECT_EQ(dv->DraggedLabel, l);
    EXPECT_TRUE(dv->Touched);
    EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
    // Points above, below and left of the column: the label follows outside its rows too.
    for (const QPoint to : {QPoint(100, 120), QPoint(350, 500), QPoint(5, 590)}) {
        QTest::mouseMove(l, to - l->pos());
        EXPECT_EQ(l->pos(), QPoint(to.x() - l->width() / 2, to.y() - l->height() / 2));
        // childAt gives the topmost child at that point, so the label must have been raised above
        // the paint boxes and the other labels.
        EXPECT_EQ(dv->childAt(to), l) << "in front of everything";
    }
    // Over the side panel it stays where it was.
    const QPoint before = l->pos();
    // 750 is past the exercise area, which is 700 wide.
    QTest::mouseMove(l, QPoint(750, 300) - l->pos());
    EXPECT_EQ(l->pos(), before);
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(750, 300) - l->pos());
    EXPECT_EQ(dv->DraggedLabel, nullptr);
    EXPECT_EQ(rowOf(2), 2);
    // HomePositions counts from 0, so index 1 is item 2. With no row receiving it, the item keeps
    // its row and its label returns.
    EXPECT_EQ(l->pos(), dv->HomePositions[1]) << "back home from the panel";
}

TEST_F(Ordering, DraggingTheTopItemOntoTheBottomRowMovesEveryOtherUp) {
    open(Items(5));
    const std::vector<std::string> before = column();
    const int top = itemAt(1);
    dragToRow(top, 5);
    // The column turned by one: the former rows 2 to 5 come first and the former top goes last.
    std::vector<std::string> expected(before.begin() + 1, before.end());
    expected.push_back(before[0]);
    EXPECT_EQ(column(), expected);
    EXPECT_EQ(rowOf(top), 5);
    expectConsistentColumn();
    EXPECT_TRUE(dv->Touched);
}

TEST_F(Ordering, DraggingUpShiftsTheRowsBetweenDownByOne) {
    open(Items(6));
    const std::vector<std::string> b = column();
    // The fifth item goes in at row 2, so the former rows 2, 3 and 4 move down by one; rows 1 and
    // 6 do not move.
    dragToRow(itemAt(5), 2);
    EXPECT_EQ(column(), (std::vector<std::string>{b[0], b[4], b[1], b[2], b[3], b[5]}));
    expectConsistentColumn();
    dragToRow(itemAt(6), 1);
    EXPECT_EQ(column(), (std::vector<std::string>{b[5], b[0], b[4], b[1], b[2], b[3]}));
    expectConsistentColumn();
    // This time downwards, from row 2 to row 4: b[0] leaves and the two below it, b[1] and b[2],
    // move up to close the gap.
    dragToRow(itemAt(2), 4);
    EXPECT_EQ(column(), (std::vector<std::string>{b[5], b[4], b[1], b[0], b[2], b[3]}));
    expectConsistentColumn();
}

namespace {
// The place of a drop relative to the column, whose width is known only once the screen is open.
// That is why the right and bottom edges are given as -1 and an offset.
struct DropCase {
    const char* name;
    int x;       // from the column's left; -1 stands for the column's width
    int ry;      // from the column's top; -1 stands for 25 x the number of items
    int xOffset; // added to the above
    int ryOffset;
    int row; // the row that receives the item, or 0 for none
};
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}
// Ordering is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class OrderingDrop : public Ordering, public ::testing::WithParamInterface<DropCase> {};
} // namespace

TEST_P(OrderingDrop, ThePointerDecidesTheRowOrNone) {
    const DropCase& c = GetParam();
    open(Items(4));
    const std::vector<std::string> before = column();
    // Row 2 has neighbours above and below, so the cases can move the item up, down, or leave it.
    const int k = itemAt(2);
    const int x = dv->TableLeft + (c.x == -1 ? dv->ColumnWidth : c.x) + c.xOffset;
    // For four items the bottom is 100. "LastInside" gives 98 and still means row 4, while
    // "BottomLine" gives 99 and means no row.
    const int ry = (c.ry == -1 ? 25 * 4 : c.ry) + c.ryOffset;
    drag(k, QPoint(x, dv->TableTop + ry));
    // A drop that no row receives leaves the item in row 2, where it was picked up.
    EXPECT_EQ(rowOf(k), c.row == 0 ? 2 : c.row);
    if (c.row == 0 || c.row == 2) {
        EXPECT_EQ(column(), before);
    }
    expectConsistentColumn();
    EXPECT_EQ(dv->DraggedLabel, nullptr);
}

// A drop counts from 2 pixels inside the left and top edges up to 2 before the right and bottom
// ones. Within that the row is the distance from the top divided by 25, plus one: 24 is row 1, 25
// is row 2, 60 is row 3.
INSTANTIATE_TEST_SUITE_P(
    Edges, OrderingDrop,
    ::testing::Values(
        DropCase{"TopLine", 30, 1, 0, 0, 0}, DropCase{"JustBelowTheTopLine", 30, 2, 0, 0, 1},
        DropCase{"LastPixelOfRowOne", 30, 24, 0, 0, 1},
        DropCase{"FirstPixelOfRowTwo", 30, 25, 0, 0, 2}, DropCase{"OwnRow", 30, 37, 0, 0, 2},
        DropCase{"RowThree", 30, 60, 0, 0, 3}, DropCase{"LastInside", 30, -1, 0, -2, 4},
        DropCase{"BottomLine", 30, -1, 0, -1, 0}, DropCase{"BelowTheColumn", 30, -1, 0, 40, 0},
        DropCase{"AboveTheColumn", 30, -20, 0, 0, 0}, DropCase{"LeftLine", 1, 60, 0, 0, 0},
        DropCase{"JustRightOfTheLeftLine", 2, 60, 0, 0, 3},
        DropCase{"JustLeftOfTheRightLine", -1, 60, -2, 0, 3},
        DropCase{"RightLine", -1, 60, -1, 0, 0}, DropCase{"LeftOfTheColumn", -40, 60, 0, 0, 0},
        DropCase{"RightOfTheColumn", -1, 60, 30, 0, 0}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

TEST_F(Ordering, ARightButtonStartsNoDrag) {
    open(Items(3));
    QTest::mousePress(label(1), Qt::RightButton, {}, QPoint(5, 5));
    // Checked while the button is still down, as a wrongly started drag would be over after the
    // release.
    EXPECT_EQ(dv->DraggedLabel, nullptr);
    QTest::mouseRelease(label(1), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dv->Touched);
    expectConsistentColumn();
}

TEST_F(Ordering, TwoItemsSwappedGiveTwoMarksWithTheirItemsAsHints) {
    open(Items(5));
    std::vector<std::string> order = correctOrder();
    // The list counts from 0, so indexes 1 and 3 are rows 2 and 4. The other three items stay
    // right, which gives 3 of 5 or 60 percent.
    std::swap(order[1], order[3]); // rows 2 and 4 hold each other's items
    arrange(order);
    // Items and heights are noted before the check, because the check moves the labels to their
    // correct rows.
    const int inRow2 = itemAt(2), inRow4 = itemAt(4);
    const int top2 = label(inRow2)->y(), top4 = label(inRow4)->y();
    check();

    EXPECT_TRUE(dv->CheckDone);
    EXPECT_EQ(dv->GoodCount, 3);
    EXPECT_EQ(dv->BadCount, 2);
    EXPECT_EQ(dv->lbl_proc->text(), "60");
    EXPECT_TRUE(dv->lbl_proc->isVisible());
    EXPECT_TRUE(dv->ptoc_panel->isVisible());
    EXPECT_EQ(dv->lbl_komentarz->text(), "Tekst 73");
    EXPECT_TRUE(commentHas(Settle(dv.get()), qRgb(255, 0, 0))) << "in red";
    EXPECT_TRUE(dv->lbl_jeszcze_raz->isVisible());
    EXPECT_FALSE(dv->btn_ok->isVisible());

    for (int r = 1; r <= 14; ++r)
        EXPECT_EQ(mark(r)->isVisible(), r == 2 || r == 4) << r;
    // The mark is 18 pixels wide and ends at the column's left edge. Its height is that of the
    // label the learner had put there.
    EXPECT_EQ(mark(2)->pos(), QPoint(dv->TableLeft - 18, top2));
    EXPECT_EQ(mark(4)->pos(), QPoint(dv->TableLeft - 18, top4));
    EXPECT_EQ(mark(2)->size(), QSize(18, 18));
    // The hint keeps what the learner had in this row. The label now beside the mark is the
    // correct one, so the wrong answer could not be read otherwise.
    EXPECT_EQ(mark(2)->toolTip().toStdString(), text(inRow2));
    EXPECT_EQ(mark(4)->toolTip().toStdString(), text(inRow4));
    EXPECT_EQ(mark(2)->cursor().shape(), Qt::PointingHandCursor);

    // The marks are drawn, and every label now stands in its correct row.
    const QImage shot = Settle(dv.get());
    const QImage& picture = BuiltinPicture("tmp_wykrzykniczek");
    // An opaque pixel is compared, since the background would show through a transparent one and
    // its colour would not prove that the mark was drawn.
    const QPoint ink = DistinctOpaquePixel(picture);
    EXPECT_EQ(shot.pixelColor(mark(2)->pos() + ink).rgb(), picture.pixelColor(ink).rgb());
    EXPECT_EQ(shot.pixelColor(mark(4)->pos() + ink).rgb(), picture.pixelColor(ink).rgb());
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(label(k)->pos(), placeOf(k, target(k))) << k;
        // The arrow shows that the labels can no longer be dragged; both the normal and the drag
        // cursor have to change.
        EXPECT_EQ(label(k)->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(label(k)->DragCursor.shape(), Qt::ArrowCursor);
    }
}

TEST_F(Ordering, AllRightGivesTheBlackCommentAHundredAndNoMarks) {
    open(Items(4));
    // With each item in its correct row, the check has no label to move, so the column must still
    // be consistent at the end.
    arrange(correctOrder());
    check();
    EXPECT_EQ(dv->GoodCount, 4);
    EXPECT_EQ(dv->BadCount, 0);
    EXPECT_EQ(dv->lbl_proc->text(), "100");
    EXPECT_EQ(dv->lbl_komentarz->text(), "Tekst 72");
    const QImage shot = Settle(dv.get());
    EXPECT_TRUE(commentHas(shot, qRgb(0, 0, 0))) << "in black";
    EXPECT_FALSE(commentHas(shot, qRgb(255, 0, 0)));
    for (int r = 1; r <= 14; ++r)
        EXPECT_FALSE(mark(r)->isVisible());
    expectConsistentColumn();
}

TEST_F(Ordering, CheckingWithoutMovingScoresTheShuffledOrder) {
    RandSeed(99);
    open(Items(7));
    int inPlace = 0;
    std::set<int> wrongRows;
    for (int k = 1; k <= 7; ++k) {
        // No drag has been made, so item k is still in row k and is right exactly when its target
        // is k.
        if (target(k) == k)
            ++inPlace;
        else
            wrongRows.insert(k);
    }
    // If the shuffle happened to give the right order, the test would pass without looking at one
    // mark.
    ASSERT_LT(inPlace, 7) << "a seed that leaves some item out of place";
    check();
    EXPECT_TRUE(dv->Touched) << "the check touches";
    EXPECT_EQ(dv->GoodCount, inPlace);
    EXPECT_EQ(dv->BadCount, 7 - inPlace);
    EXPECT_EQ(dv->lbl_proc->text().toInt(), TExerciseFrame::PercentOf(inPlace, 7 - inPlace));
    for (int r = 1; r <= 7; ++r) {
        EXPECT_EQ(mark(r)->isVisible(), wrongRows.count(r) == 1) << r;
        if (wrongRows.count(r)) {
            // Nothing was moved, so the item in row r is item r and its text is the hint.
            EXPECT_EQ(mark(r)->toolTip().toStdString(), text(r)) << r;
        }
    }
}

TEST_F(Ordering, AfterTheCheckNothingCanBeDragged) {
    open(Items(4));
    check();
    // Taken after the check, which has already moved the labels to their correct rows.
    std::vector<QPoint> places;
    for (int k = 1; k <= 4; ++k)
        places.push_back(label(k)->pos());
    drag(1, rowCentre(4));
    EXPECT_EQ(dv->DraggedLabel, nullptr);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(label(k)->pos(), places[static_cast<size_t>(k - 1)]) << k;
    // A refused drag must leave the state alone as well as the labels: item 1 keeps the row it had
    // from the shuffle.
    EXPECT_EQ(rowOf(1), 1);
}

TEST_F(Ordering, AgainClearsTheMarksAndShufflesAfresh) {
    open(Items(6));
    check();
    ASSERT_TRUE(dv->CheckDone);
    const std::vector<std::string> before = column();
    QTest::mouseClick(dv->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    Settle(dv.get());
    EXPECT_FALSE(dv->CheckDone);
    EXPECT_FALSE(dv->Touched);
    EXPECT_EQ(dv->GoodCount, 0);
    for (int r = 1; r <= 14; ++r)
        EXPECT_FALSE(mark(r)->isVisible());
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(label(k)->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(label(k)->isVisible());
    }
    expectConsistentColumn();
    EXPECT_FALSE(dv->lbl_komentarz->isVisible());
    EXPECT_FALSE(dv->lbl_proc->isVisible());
    EXPECT_FALSE(dv->ptoc_panel->isVisible());
    EXPECT_FALSE(dv->lbl_jeszcze_raz->isVisible());
    EXPECT_TRUE(dv->btn_ok->isVisible());
    // Compared as sets, because the new shuffle may give a different order or the same one; only
    // the texts have to be the same.
    std::set<std::string> texts(before.begin(), before.end());
    const std::vector<std::string> after = column();
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), texts);
    // And the items can be dragged again.
    const std::string top = column().front();
    // The drag proves that the new attempt took off the lock of the check, which the cursor alone
    // would not show.
    dragToRow(itemAt(1), 6);
    EXPECT_EQ(column().back(), top);
    EXPECT_TRUE(dv->Touched);
}

TEST_F(Ordering, ClosingStoresTheResultUnderCodeNumber46) {
    open(Items(4));
    std::vector<std::string> order = correctOrder();
    // Two neighbours swapped leave 2 of 4 right, hence the 50 stored below.
    std::swap(order[0], order[1]);
    arrange(order);
    check();
    ASSERT_EQ(dv->lbl_proc->text(), "50");
    QTest::mouseClick(dv->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dv->isVisible());
    EXPECT_EQ(ResultOfTab(1).Score, 50);
    EXPECT_EQ(ResultOfTab(1).Done, 1);
    EXPECT_EQ(ResultOfTab(1).Attempts, 1);
    ASSERT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].TypeCode, 46);
    EXPECT_EQ(RepetitionStore[0].Name, kKey);
    EXPECT_EQ(RepetitionStore[0].Position, 1);
    // The marks' pictures are released.
    EXPECT_TRUE(mark(1)->Picture().isNull());
    EXPECT_TRUE(mark(2)->Picture().isNull());
}

TEST_F(Ordering, ADragAloneTouchesTheExerciseAndClosingStoresNoughtNotDone) {
    open(Items(3));
    // (20, 20) lies above and to the left of the column, so no row receives the item.
    drag(itemAt(1), QPoint(20, 20)); // dropped outside: nothing moves, but the learner worked
    EXPECT_TRUE(dv->Touched);
    dv->Close();
    // An attempt is counted although nothing was checked; the score stays 0 and the exercise is
    // not marked done.
    EXPECT_EQ(ResultOfTab(1).Attempts, 1);
    EXPECT_EQ(ResultOfTab(1).Score, 0);
    EXPECT_EQ(ResultOfTab(1).Done, 0);
}

TEST_F(Ordering, AnUntouchedCloseStoresNothing) {
    open(Items(3));
    // Without a press on an item or a check, Touched stays false and closing counts no attempt.
    dv->Close();
    EXPECT_EQ(ResultOfTab(1).Attempts, 0);
    EXPECT_TRUE(RepetitionStore.empty());
}

TEST_F(Ordering, F1OpensTheOrderingHelpPage) {
    open(Items(2));
    QTest::keyClick(dv.get(), Qt::Key_F1);
    // Exactly one page: the key must not be handled twice, by the form and by a control in it.
    ASSERT_EQ(helpPages.size(), 1u);
    EXPECT_EQ(helpPages[0], G.ProgramDir + "Htm_r\\h_comp.html#ddv");
    EXPECT_EQ(dv->lbl_jeszcze_raz->toolTip(), "Tekst 22");
}

TEST_F(Ordering, FourteenItemsFillTheColumnAndAFifteenthIsLeftOutWithAMessage) {
    std::string content = Items(14) + "Item 15*15#";
    // With the top at 160 the fourteen rows end at 160 + 14 * 25 = 510, inside the exercise area
    // of 600.
    open(content, -1, 160);
    ASSERT_EQ(dv->State.ItemCount(), 14);
    for (int k = 1; k <= 14; ++k)
        EXPECT_TRUE(label(k)->isVisible()) << k;
    EXPECT_EQ(itemNamed("Item 15"), -1);
    expectConsistentColumn();
    // One message for the item left out. It has to name both the content's file and the number 15,
    // so that the author of the course can find the place.
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains("St_a.txt")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains("15")) << watcher.texts[0].toStdString();
    // Every row takes a drop, down to the fourteenth.
    const std::string top = column().front();
    // The drop is aimed at 160 + 25 * 13 + 12 = 497, the middle of the last row the form can have.
    dragToRow(itemAt(1), 14);
    EXPECT_EQ(column().back(), top);
    expectConsistentColumn();
    arrange(correctOrder());
    check();
    EXPECT_EQ(dv->lbl_proc->text(), "100");
}

TEST_F(Ordering, ContentOutsideTheLimitsNeitherHangsNorCrashes) {
    // One item (no two rows to swap), no items, and an item without its "#".
    OpenLesson({Exercise("DV", "Alone*1#"), Exercise("DV", ""), Exercise("DV", "a*2#b*1#c*3")});
    Settle(dv.get());
    ASSERT_TRUE(dv->isVisible());
    ASSERT_EQ(dv->State.ItemCount(), 1);
    EXPECT_TRUE(label(1)->isVisible());
    EXPECT_FALSE(label(2)->isVisible());
    // Dropping the only item on its own row has to end the drag without a shift.
    dragToRow(1, 1);
    EXPECT_EQ(rowOf(1), 1);
    check();
    EXPECT_EQ(dv->lbl_proc->text(), "100");
    EXPECT_TRUE(watcher.texts.isEmpty());

    OpenPosition(2);
    Settle(dv.get());
    // The label of the exercise before must be hidden again, although no item replaces it.
    EXPECT_EQ(dv->State.ItemCount(), 0);
    for (int k = 1; k <= 14; ++k)
        EXPECT_FALSE(label(k)->isVisible());
    // With no items there is nothing to divide by; the percentage has to come out as 0.
    check();
    EXPECT_EQ(dv->lbl_proc->text(), "0");

    OpenPosition(3);
    Settle(dv.get());
    EXPECT_EQ(dv->State.ItemCount(), 2);
    // Still the first message of the test: empty content is accepted silently, and only the item
    // without its "#" is reported.
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains(QStringLiteral("c*3"))) << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains(QStringLiteral("nr 3")))
        << watcher.texts[0].toStdString();
}

TEST_F(Ordering, UnreadableRowsAreReportedAndTheRestStillWorks) {
    open("first*1#second*two#third#");
    ASSERT_EQ(dv->State.ItemCount(), 3);
    // Both bad items are named in one message, so the learner is not shown a row of them.
    ASSERT_EQ(watcher.texts.size(), 1);
    const QString message = watcher.texts[0];
    EXPECT_TRUE(message.contains("St_a.txt")) << message.toStdString();
    EXPECT_TRUE(message.contains("second")) << message.toStdString();
    EXPECT_TRUE(message.contains("third")) << message.toStdString();
    EXPECT_FALSE(message.contains("first")) << message.toStdString();
    // The items without a row can never be right; the check still counts all three.
    arrange({"first", "second", "third"});
    check();
    // Only "first" in row 1 can be right. The other two have target row 0 and count as wrong
    // wherever they stand: 1 of 3 is 33 percent.
    EXPECT_EQ(dv->GoodCount, 1);
    EXPECT_EQ(dv->BadCount, 2);
    EXPECT_EQ(dv->lbl_proc->text(), "33");
}

// ---- By keyboard ----------------------------------------------------------------------------

namespace {

using namespace drag_keys;

// An item and the row it is moved to.
struct ItemTo {
    // The text and not the item's number, because the numbers are given out by the shuffle.
    std::string text;
    int row;
};

class OrderingByKeyboard : public Ordering {
protected:
    // Opens five items afresh (the same shuffle each time), with the window active.
    void openFresh() {
        // Closing comes before the stores are emptied, since closing a touched exercise stores a
        // result that would otherwise count in the next run.
        if (dv->isVisible()) dv->Close();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        // Seeded just before opening, so the shuffle starts from the same state each time and runs
        // by mouse and by keyboard begin with the same column.
        RandSeed(31);
        open(Items(5));
        // Qt gives keyboard focus only within the active window, and the tests below read the
        // focused widget.
        dv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dv.get()));
    }
    // ItemOf gives 0 for a widget that is no item, as items count from 1.
    bool onAnItem() const { return dv->Keyboard->ItemOf(QApplication::focusWidget()) != 0; }
    // Tab onto the rows, Right to the item, Space, the arrows to its new row, Space or Enter.
    void moveByKeyboard(const ItemTo& move, Qt::Key put = Qt::Key_Space) {
        ASSERT_TRUE(TabTo(dv.get(), [this] { return onAnItem(); }));
        const int k = itemNamed(move.text);
        ASSERT_TRUE(ArrowTo(dv.get(), label(k)));
        Press(dv.get(), Qt::Key_Space);
        ASSERT_TRUE(dv->Keyboard->Walk.Holding());
        // The distance has a sign: from row 5 to row 2 it is -3, upwards. Nought presses no arrow,
        // and the item is put down where it was picked up.
        Arrows(dv.get(), move.row - rowOf(k));
        Press(dv.get(), put);
        ASSERT_FALSE(dv->Keyboard->Walk.Holding());
        EXPECT_EQ(rowOf(k), move.row);
        // The focus is tied to the label and not to the row, so the next arrow goes on from the
        // item's new place.
        EXPECT_EQ(QApplication::focusWidget(), label(k)) << "the focus goes with the item";
    }
    // The whole exercise by keyboard or by mouse: the moves, the check, closing; returns the
    // stored record's bytes.
    std::string solve(bool byKeyboard, const std::vector<ItemTo>& moves) {
        // Both runs get the same time, so the clock cannot make their stored records differ.
        FixClock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
        openFresh();
        // An ASSERT in a helper ends only that helper. Without this check, solve would go on with
        // a screen that never opened.
        if (HasFatalFailure()) return {};
        // The moves are put down with Space and Return in turn, so both keys are tested by one
        // list: the first move by Space, the second by Return.
        for (size_t i = 0; i < moves.size(); ++i) {
            if (byKeyboard)
                moveByKeyboard(moves[i], i % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
            else
                dragToRow(itemNamed(moves[i].text), moves[i].row);
            if (HasFatalFailure()) return {};
        }
        // The way out goes by keyboard as well: Tab to the check button and later to the exit,
        // each pressed with Space.
        if (byKeyboard) {
            EXPECT_TRUE(
                TabTo(dv.get(), [this] { return QApplication::focusWidget() == dv->btn_ok; }));
            Press(dv.get(), Qt::Key_Space);
            EXPECT_TRUE(dv->CheckDone);
            EXPECT_TRUE(
                TabTo(dv.get(), [this] { return QApplication::focusWidget() == dv->lbl_exit; }));
            Press(dv.get(), Qt::Key_Space);
        } else {
            check();
            QTest::mouseClick(dv->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
        }
        EXPECT_FALSE(dv->isVisible());
        return StoredRecord(Lesson.TabExerciseNumbers[0]);
    }
    // The bar along the line at the top of row r (r = n + 1: the bottom of row n).
    QRect lineBar(int r) const {
        // Three pixels high, from one above the line to one below, and 2 pixels short of the
        // column at both ends. With the top at 240, the bar for row 2 covers 264 to 266.
        return {dv->TableLeft + 2, dv->TableTop + 25 * (r - 1) - 1, dv->ColumnWidth - 4, 3};
    }
};

} // namespace

TEST_F(OrderingByKeyboard, TheKeyboardStoresWhatTheMouseStores) {
    struct Case {
        const char* name;
        std::vector<ItemTo> moves;
        bool allRight;
    };
    // In the second case the end is wrong whatever the shuffle gave: "Item 2" goes to row 5, and
    // the last move, "Item 5" up to row 2, does not disturb it. It also moves one item twice.
    const Case cases[] = {
        {"all right",
         {{"Item 1", 1}, {"Item 2", 2}, {"Item 3", 3}, {"Item 4", 4}, {"Item 5", 5}},
         true},
        {"moved up and down, some wrong",
         {{"Item 5", 1}, {"Item 1", 4}, {"Item 3", 3}, {"Item 2", 5}, {"Item 5", 2}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string byMouse = solve(false, c.moves);
        const std::string byKeyboard = solve(true, c.moves);
        // DecodeCW_Info needs a whole record, so an empty or short one must stop the test first.
        ASSERT_EQ(byMouse.size(), kCW_InfoSize);
        const TCW_Info record = DecodeCW_Info(byMouse);
        EXPECT_EQ(record.Score == 100, c.allRight) << record.Score;
        EXPECT_EQ(record.Done, 1);
        // Byte for byte, so fields not looked at above have to agree too.
        EXPECT_EQ(byKeyboard, byMouse);
    }
    FixClock(QDateTime());
}

TEST_F(OrderingByKeyboard, TheFocusFrameAndTheBarShowWhereTheItemWouldGo) {
    openFresh();
    const QRect area(0, 0, 700, 600);
    // Counted before the first key: if the screen itself had pixels in the mark's colour, the
    // counts below would prove nothing.
    ASSERT_EQ(CountMark(Settle(dv.get()), area, area).inside, 0);

    // The walk goes over the rows from the top, whatever the items' numbers.
    ASSERT_TRUE(TabTo(dv.get(), [this] { return onAnItem(); }));
    EXPECT_EQ(QApplication::focusWidget(), label(itemAt(1)));
    EXPECT_EQ(label(itemAt(1))->accessibleName(), label(itemAt(1))->text());
    Press(dv.get(), Qt::Key_Down);
    const int k = itemAt(2);
    EXPECT_EQ(QApplication::focusWidget(), label(k));
    QImage shot = Settle(dv.get());
    // The frame has to be drawn around the new item and gone from the old one; checking the first
    // alone would miss a frame left behind.
    EXPECT_TRUE(FrameAt(shot, FrameOf(label(k))));
    EXPECT_FALSE(FrameAt(shot, FrameOf(label(itemAt(1)))));

    // Picked up in row 2, the bar lies over it; one down, under row 3; two up, over row 1.
    Press(dv.get(), Qt::Key_Space);
    shot = Settle(dv.get());
    // The bar must be filled completely, its width times 3 rows of pixels, with nothing in the
    // mark's colour elsewhere in the area.
    EXPECT_EQ(CountMark(shot, lineBar(2), area).inside, lineBar(2).width() * 3);
    EXPECT_EQ(CountMark(shot, lineBar(2), area).outside, 0);
    Press(dv.get(), Qt::Key_Down);
    shot = Settle(dv.get());
    // Going down, the item would land after row 3, so the bar lies on the line below it, which is
    // the top of row 4. Going up, it lies on the top line of the goal row itself.
    EXPECT_EQ(CountMark(shot, lineBar(4), area).inside, lineBar(4).width() * 3);
    EXPECT_EQ(CountMark(shot, lineBar(4), area).outside, 0);
    QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
    EXPECT_TRUE(
        shot.save(QStringLiteral(VANDOREL_SCREENSHOTS) + "/dv_keyboard_insertion_mark.png"));
    // The goal is row 3 by now, so two steps up lead to row 1, past the item's own row.
    Press(dv.get(), Qt::Key_Up);
    Press(dv.get(), Qt::Key_Up);
    shot = Settle(dv.get());
    EXPECT_EQ(CountMark(shot, lineBar(1), area).inside, lineBar(1).width() * 3);
    EXPECT_EQ(CountMark(shot, lineBar(1), area).outside, 0);

    // Escape: nothing moved, nothing touched, no bar.
    Press(dv.get(), Qt::Key_Escape);
    EXPECT_EQ(rowOf(k), 2);
    // Picking up and going about does not count as work, unlike a press with the mouse, which
    // touches the exercise at once.
    EXPECT_FALSE(dv->Touched);
    EXPECT_EQ(CountMark(Settle(dv.get()), area, area).inside, 0);

    // Put into row 1: the rows shift as by mouse, the bar is gone, the frame is on row 1.
    const int first = itemAt(1);
    Press(dv.get(), Qt::Key_Space);
    Press(dv.get(), Qt::Key_Up);
    // The Enter key of the number pad, which Qt reports as a different key from Return.
    Press(dv.get(), Qt::Key_Enter);
    EXPECT_EQ(rowOf(k), 1);
    EXPECT_EQ(rowOf(first), 2);
    expectConsistentColumn();
    EXPECT_TRUE(dv->Touched);
    shot = Settle(dv.get());
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_TRUE(FrameAt(shot, FrameOf(label(k))));

    // A mouse press drops what the keyboard held and the frame goes.
    Press(dv.get(), Qt::Key_Space);
    // (50, 550) is empty background below the five rows, so the press itself can pick up nothing.
    QTest::mousePress(dv->PaintBox2, Qt::LeftButton, {}, QPoint(50, 550));
    QTest::mouseRelease(dv->PaintBox2, Qt::LeftButton, {}, QPoint(50, 550));
    EXPECT_FALSE(dv->Keyboard->Walk.Holding());
    shot = Settle(dv.get());
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_FALSE(FrameAt(shot, FrameOf(label(k))));
    // Dropped here means let go: the item remains in row 1, where it was last put down.
    EXPECT_EQ(rowOf(k), 1);

    // Tab past the last row leaves the items; after the check nothing is picked up.
    ASSERT_TRUE(TabTo(dv.get(), [this] { return onAnItem(); }));
    // From row 1, Up goes round to the last row and does not stop at the end.
    Press(dv.get(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), label(itemAt(5))) << "the arrows go round";
    Press(dv.get(), Qt::Key_Tab);
    EXPECT_FALSE(onAnItem());
    check();
    // The items can still be reached after the check, so their texts can be gone through; only
    // picking up is refused.
    ASSERT_TRUE(TabTo(dv.get(), [this] { return onAnItem(); }));
    Press(dv.get(), Qt::Key_Space);
    EXPECT_FALSE(dv->Keyboard->Walk.Holding());
}

// ---- What a screen reader reads ------------------------------------------------------------

TEST_F(Ordering, AScreenReaderReadsTheItemsAndTheMarksBeforeAndAfterTheCheck) {
    open(Items(5));
    auto walk = accessible_walk::Walk(dv.get());
    // Unnamed collects what a screen reader would find without a name, and the report in the
    // message says which controls those are.
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
    for (const char* name : {"Polecenie", "Sprawdź", "Item 1", "Item 5", "Tekst 90"})
        EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name))) << name << "\n"
                                                                  << accessible_walk::Report(walk);

    std::vector<std::string> order = correctOrder();
    std::swap(order[1], order[3]); // rows 2 and 4 hold each other's items
    arrange(order);
    // Noted before the check, because the label that stood in row 2 is moved away by it.
    const std::string inRow2 = text(itemAt(2));
    check();
    walk = accessible_walk::Walk(dv.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
    // The check button is hidden now and must not be read any more.
    EXPECT_FALSE(walk.Named.contains(QString::fromUtf8("Sprawdź")));
    EXPECT_TRUE(walk.Named.contains("Tekst 73"));
    EXPECT_TRUE(walk.Named.contains("60%"));
    // The mark of row 2 is read with its hint, the item that stood there.
    QAccessibleInterface* markOf2 = QAccessible::queryAccessibleInterface(mark(2));
    EXPECT_EQ(markOf2->text(QAccessible::Name),
              QString::fromUtf8("Błąd: ") + QString::fromStdString(inRow2));
    EXPECT_EQ(mark(2)->toolTip().toStdString(), inRow2) << "the hint itself stays the item";
    // Counted so that the mark is not read twice, once for itself and once for its hint.
    EXPECT_EQ(walk.Named.count(QString::fromUtf8("Błąd: ") + QString::fromStdString(inRow2)), 1);
    EXPECT_EQ(walk.Named.filter(QString::fromUtf8("Błąd: ")).size(), 2);
    // The name is asked for again from the same interface after the language changed, so the word
    // in front has to be looked up at each request and not kept from the check.
    G.LangDir = LangDirOf(1);
    EXPECT_EQ(markOf2->text(QAccessible::Name),
              QStringLiteral("Mistake: ") + QString::fromStdString(inRow2));
}

// ---- On the English demo course -------------------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(DemoCourseScreen, TheFirstTextsOrderingExerciseBeforeAndAfterTheCheck) {
    TC_MC_Form mc;
    TC_TF_Form tf;
    TC_DDVForm dv;

    Lesson.LessonKey = "tek_1";
    OpenText(1);
    QApplication::processEvents();
    OpenPosition(3);
    QApplication::processEvents();
    // Taking a picture of the form makes it lay itself out and paint, so the places read below are
    // final.
    dv.grab();
    ASSERT_TRUE(dv.isVisible());
    ASSERT_EQ(dv.State.ItemCount(), 6);
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
    // The column stands under the instruction and inside the exercise area.
    EXPECT_GT(dv.TableTop, dv.PaintBox1->geometry().bottom());
    // The marks need 18 pixels to the left of the column and must not be cut off by the window's
    // edge.
    EXPECT_GE(dv.TableLeft - 18, 0);
    EXPECT_LE(dv.TableLeft + dv.ColumnWidth, 700);
    // The bottom line is one pixel below the last row: for six rows, 6 * 25 + 1 = 151 under the
    // top.
    EXPECT_LE(dv.TableTop + 25 * 6 + 1, 600);

    // Put the first three in place by dragging, leave the rest as they came.
    auto rowCentre = [&](int row) {
        return QPoint(dv.TableLeft + dv.ColumnWidth / 2, dv.TableTop + 25 * (row - 1) + 12);
    };
    // From the top down, so that a row already filled is not shifted by the next drag.
    for (int row = 1; row <= 3; ++row) {
        int k = 1;
        // Ends only because some item has this target row; the demo exercise must therefore have
        // readable rows 1 to 3.
        while (dv.State.TargetRow()[static_cast<size_t>(k - 1)] != row)
            ++k;
        TDragWord* l = dv.lbl[static_cast<size_t>(k - 1)];
        const QPoint grip(l->width() / 2, l->height() / 2);
        const QPoint from = l->pos() + grip;
        const QPoint to = rowCentre(row);
        QTest::mousePress(l, Qt::LeftButton, {}, grip);
        for (int s = 1; s <= 5; ++s)
            QTest::mouseMove(l, from + (to - from) * s / 5 - l->pos());
        QTest::mouseRelease(l, Qt::LeftButton, {}, to - l->pos());
        EXPECT_EQ(dv.State.RowOf()[static_cast<size_t>(k - 1)], row);
    }
    EXPECT_TRUE(dv.grab().save(shots + "/dv_before_check.png"));
    // An item on its way, over the column; dropped beside it, it goes back home.
    {
        // ItemAt counts from 0, so index 5 is the item in the last of the six rows.
        TDragWord* l = dv.lbl[static_cast<size_t>(dv.State.ItemAt()[5] - 1)];
        const QPoint home = l->pos();
        const QPoint grip(l->width() / 2, l->height() / 2);
        QTest::mousePress(l, Qt::LeftButton, {}, grip);
        for (const QPoint to : {QPoint(400, 330), QPoint(420, 300), QPoint(440, 285)})
            QTest::mouseMove(l, to - l->pos());
        // Saved with the button still down, to show the label in front of the column while it is
        // on its way.
        EXPECT_TRUE(dv.grab().save(shots + "/dv_dragging.png"));
        QTest::mouseMove(l, QPoint(620, 285) - l->pos());
        QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(620, 285) - l->pos());
        EXPECT_EQ(l->pos(), home);
    }
    QTest::mouseClick(dv.btn_ok, Qt::LeftButton, {}, QPoint(10, 10));
    // At least three, for those dragged into place; of the other three, some may stand right by
    // chance.
    EXPECT_GE(dv.GoodCount, 3);
    EXPECT_EQ(dv.lbl_proc->text().toInt(),
              TExerciseFrame::PercentOf(dv.GoodCount, 6 - dv.GoodCount));
    EXPECT_TRUE(dv.grab().save(shots + "/dv_after_check.png"));
    dv.Close();
    // Looked at once more after closing, since checking and storing could have reported something
    // as well.
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}
#endif
