// The definitions screen: its content, the word bank and the slots, dragging the words with
// the mouse, the check with its marks, again and closing; the keyboard's way through it; and
// the screen on the English demo course, with screenshots.

#include "drag_keyboard_steps.h"
#include "exercise_screen_fixture.h"

#include "base/fonts.h"
#include "base/installation.h"
#include "controls/builtin_pictures.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "exercises/definitions_content.h"
#include "exercises/definitions_screen.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/accessible_walk.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QWindow>
#include <set>

using namespace exercise_test;

namespace {

// ---- The content ------------------------------------------------------------------------------

struct ParseCase {
    // Printed with a failing comparison, so the case can be found without counting.
    const char* name;
    std::string content;
    std::vector<TDfItem> items;
    // The text expected to remain after the last "#". It is empty when nothing but blanks follows.
    std::string unterminated;
};

// Compares the lists pair by pair, after the size check that keeps the index inside both. HasStar
// counts too: "*#" and "#" both give an empty word and an empty definition and differ in nothing
// else.
bool sameItems(const std::vector<TDfItem>& a, const std::vector<TDfItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Word != b[i].Word || a[i].Definition != b[i].Definition ||
            a[i].HasStar != b[i].HasStar)
            return false;
    return true;
}

// Renders parsed items for a failure message: "a*b#" reads as [a|b], and "lonely#" as [lonely||no
// star].
std::string describe(const std::vector<TDfItem>& items) {
    std::string out;
    for (const TDfItem& item : items)
        out += "[" + item.Word + "|" + item.Definition + (item.HasStar ? "" : "|no star") + "]";
    return out;
}

TEST(DefinitionsContent, ItemsAreReadAsWrittenUntilTheRestIsBlank) {
    // The rules these cases pin down: "#" ends an item, its first "*" separates word from
    // definition, and no blanks are trimmed from either. So "x*y*z#" gives the word "x" and the
    // definition "y*z". The bytes stay in code page 1250, which is why the expected words go
    // through Cp1250 as well.
    const std::vector<ParseCase> cases = {
        {"Plain",
         "pond*still water#duck*a bird#",
         {{"pond", "still water", true}, {"duck", "a bird", true}},
         ""},
        {"NotTrimmed", " big * a large thing #", {{" big ", " a large thing ", true}}, ""},
        {"BlankAfterTheLast", "a*b#   ", {{"a", "b", true}}, ""},
        {"SecondStarBelongsToTheDefinition", "x*y*z#", {{"x", "y*z", true}}, ""},
        {"NoStar", "lonely#a*b#", {{"lonely", "", false}, {"a", "b", true}}, ""},
        {"EmptyItem", "#a*b#", {{"", "", false}, {"a", "b", true}}, ""},
        {"EmptyWordAndDefinition", "*#", {{"", "", true}}, ""},
        {"Empty", "", {}, ""},
        {"Blank", "  \t ", {}, ""},
        // An item without its "#" is never finished: reading stops there.
        {"Unterminated", "a*b#c*d", {{"a", "b", true}}, "c*d"},
        {"OnlyUnterminated", "word*definition", {}, "word*definition"},
        {"Cp1250Bytes",
         Cp1250("źródło*miejsce, gdzie zaczyna się rzeka#"),
         {{Cp1250("źródło"), Cp1250("miejsce, gdzie zaczyna się rzeka"), true}},
         ""},
    };
    for (const ParseCase& c : cases) {
        // The parser reports an unfinished last item separately instead of adding it to the list,
        // so both parts are compared.
        const TDfContent parsed = ParseDfContent(c.content);
        EXPECT_TRUE(sameItems(parsed.Items, c.items)) << c.name << ": " << describe(parsed.Items);
        EXPECT_EQ(parsed.Unterminated, c.unterminated) << c.name;
    }
}

TEST(DefinitionsContent, TheScreenKeepsAtMostTwelveItems) {
    std::string content;
    // Builds w1*d1# to w14*d14#, two items more than the screen can hold.
    for (int k = 1; k <= 14; ++k)
        content += "w" + std::to_string(k) + "*d" + std::to_string(k) + "#";
    const TDfContent parsed = ParseDfContent(content);
    // Parsing itself has no limit of twelve: all 14 items come back here, and DfScreenItems does
    // the cutting.
    ASSERT_EQ(parsed.Items.size(), 14u);
    const std::vector<TDfItem> shown = DfScreenItems(parsed);
    ASSERT_EQ(shown.size(), 12u);
    // The first twelve are kept in their written order, so w13 and w14 are the ones dropped.
    EXPECT_EQ(shown.front().Word, "w1");
    EXPECT_EQ(shown.back().Word, "w12");
    EXPECT_EQ(DfScreenItems(ParseDfContent("a*b#")).size(), 1u);
}

// ---- The screen -------------------------------------------------------------------------------

using Item = std::pair<std::string, std::string>;

// Writes items in the form ParseDfContent reads: {"key", "x"} becomes "key*x#". A word must hold
// neither "*" nor "#", and a definition no "#", or the content would split elsewhere.
std::string DefinitionContent(const std::vector<Item>& items) {
    std::string content;
    for (const Item& item : items)
        content += item.first + "*" + item.second + "#";
    return content;
}

// The words must differ from one another, because the tests find a label by the text it shows.
const std::vector<Item> kFour = {{"river", "a large natural stream of water"},
                                 {"bread", "a food made from flour and water"},
                                 {"key", "a small piece of metal that opens a lock"},
                                 {"teacher", "a person who helps people to learn"}};

// Has to agree with the font of the word labels. The tests measure words with it to predict label
// widths, and from the widest of them the place of the slots and of the definitions.
QFont labelFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// The limit of 110 lets in the softened edges of black letters. It keeps out the light blue frame
// (102, 204, 255) by its green and blue, and red text by its red.
bool isDark(const QColor& c) {
    return c.red() < 110 && c.green() < 110 && c.blue() < 110;
}

// Whether any pixel of the rectangle of the image is dark (text ink).
bool hasInk(const QImage& image, const QRect& r) {
    // QRect::bottom() and right() name the last row and column inside the rectangle, so both loops
    // include them.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isDark(image.pixelColor(x, y))) return true;
    return false;
}

// Runs one definitions screen inside the lesson set up by the base fixture. The helpers translate
// between the two numberings in use: labels count from 0 in shuffled order, slots from 1 in the
// order of the definitions.
class Definitions : public ExerciseScreenTest {
protected:
    void SetUp() override {
        // The base sets up first and cleans up last, so the screen exists only while the base's
        // state does.
        ExerciseScreenTest::SetUp();
        def = std::make_unique<TC_DefForm>();
    }
    void TearDown() override {
        def.reset();
        ExerciseScreenTest::TearDown();
    }

    void open(const std::vector<Item>& items, int p6 = -1) {
        TCwiczenie e = Exercise("DF", DefinitionContent(items));
        // The sixth parameter gives the top of the word bank. With -1 the bank starts at y = 180,
        // with 150 at y = 150.
        e.P[5] = p6;
        OpenLesson({e});
        // The slots get their places when the screen is painted, so slotRect means nothing until
        // this has run.
        settle();
    }
    QImage settle() { return Settle(def.get()); }

    // The label (from 0) that shows this word, or -1.
    int labelOf(const std::string& word) const {
        // The bank is shuffled, so a test cannot know a label's index beforehand and has to look
        // the word up. The first match wins.
        for (int k = 0; k < def->State.ItemCount(); ++k)
            if (def->State.LabelTexts()[static_cast<size_t>(k)] == word) return k;
        return -1;
    }
    // The slot (from 1) of the definition the word belongs to.
    int ownSlot(const std::string& word) const {
        // The word must be on the screen: the -1 that labelOf gives for an unknown one would
        // become a huge index here.
        return def->State.LabelWord()[static_cast<size_t>(labelOf(word))];
    }
    QRect slotRect(int d) const { return def->podkl[static_cast<size_t>(d - 1)]->geometry(); }

    // Drags label i (from 0) by its middle to a point of the window, in a few moves, and
    // drops it there. Events go to the pressed label, as Qt delivers them while the button
    // is held, with positions relative to where the label stands at that moment.
    void drag(int i, QPoint to, int steps = 4) {
        // Stops at the -1 of an unknown word before it is used as an index.
        ASSERT_GE(i, 0);
        TDragWord* label = def->lbl[static_cast<size_t>(i)];
        const QPoint grip(label->width() / 2, label->height() / 2);
        const QPoint from = label->pos() + grip;
        QTest::mousePress(label, Qt::LeftButton, {}, grip);
        // The points lie evenly on the straight line, and the last one is exactly the target. From
        // (100, 180) to (140, 260) in 4 steps they are (110, 200), (120, 220), (130, 240) and
        // (140, 260).
        for (int s = 1; s <= steps; ++s)
            moveTo(label, from + (to - from) * s / steps);
        // The label has followed the pointer by now, so the release point is worked out from its
        // present position, not from where it was pressed.
        QTest::mouseRelease(label, Qt::LeftButton, {}, to - label->pos());
    }
    static void moveTo(QWidget* label, QPoint inWindow) {
        QPoint local = inWindow - label->pos();
        if (local.isNull()) local = QPoint(0, 1); // QTest reads a null point as "the middle"
        QTest::mouseMove(label, local);
    }
    void dropInSlot(const std::string& word, int d) { drag(labelOf(word), slotRect(d).center()); }
    // Clicks the button as a learner would. It works once per round, since the button is hidden
    // after a check.
    void check() { QTest::mouseClick(def->btn_sprawdz, Qt::LeftButton, {}, QPoint(10, 10)); }

    // Where label i stands when it is centred in slot d.
    QPoint centredIn(int i, int d) const {
        // Half the spare room goes on each side, rounded down. For a slot 61 wide at x = 15 and a
        // word 40 wide, that is 15 + 21 / 2 = 25.
        const QRect slot = slotRect(d);
        const QWidget* label = def->lbl[static_cast<size_t>(i)];
        return {slot.x() + (slot.width() - label->width()) / 2,
                slot.y() + (slot.height() - label->height()) / 2};
    }

    std::unique_ptr<TC_DefForm> def;
};

TEST_F(Definitions, TheWordsAreShuffledIntoTheBankAndTheSlotsArePlacedByThePaint) {
    open(kFour);
    ASSERT_TRUE(def->isVisible());
    EXPECT_EQ(Lesson.CurrentScreen, def.get());
    ASSERT_EQ(def->State.ItemCount(), 4);

    // Definitions stay in their written order; each label shows the word of its definition.
    std::set<int> definitions;
    // Measured independently of the screen, so the label widths are checked against the font and
    // not against themselves.
    const QFontMetrics metrics(labelFont());
    int widest = 0;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(def->State.Definitions()[static_cast<size_t>(k)],
                  kFour[static_cast<size_t>(k)].second);
        // LabelWord gives the definition, counted from 1, that label k's word belongs to. It is
        // the link from the shuffled bank back to the written order.
        const int d = def->State.LabelWord()[static_cast<size_t>(k)];
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 4);
        definitions.insert(d);
        EXPECT_EQ(def->State.LabelTexts()[static_cast<size_t>(k)],
                  kFour[static_cast<size_t>(d - 1)].first);
        EXPECT_EQ(def->lbl[static_cast<size_t>(k)]->text().toStdString(),
                  kFour[static_cast<size_t>(d - 1)].first);
        EXPECT_EQ(def->lbl[static_cast<size_t>(k)]->width(),
                  metrics.horizontalAdvance(
                      QString::fromStdString(kFour[static_cast<size_t>(d - 1)].first)));
        widest = std::max(widest, def->lbl[static_cast<size_t>(k)]->width());
    }
    // Four labels with numbers from 1 to 4 and four different ones among them: the shuffle neither
    // lost nor repeated a word.
    EXPECT_EQ(definitions.size(), 4u) << "every word once";
    EXPECT_EQ(def->WidestWord, widest);
    // The widest word sets the width of all slots, and with it the place of the dashes and the
    // definitions. The checks below are written in terms of it.
    const int W = widest;

    // The bank: one row from (15, 180), 20 pixels between words.
    int x = 15;
    for (int k = 0; k < 4; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Each word starts 20 pixels after the end of the one before it: a first word 30 wide at x
        // = 15 puts the second at 65.
        EXPECT_EQ(def->HomePositions[i], QPoint(x, 180)) << k;
        EXPECT_EQ(def->lbl[i]->pos(), def->HomePositions[i]);
        EXPECT_EQ(def->lbl[i]->cursor().shape(), Qt::PointingHandCursor);
        x += def->lbl[i]->width() + 20;
    }
    EXPECT_EQ(def->DxRamka->geometry().topLeft(), QPoint(W + 45, 260));
    // The box starts at W + 45, so its right edge stays at 620 whatever the widest word is.
    EXPECT_EQ(def->DxRamka->width(), 575 - W);
    EXPECT_EQ(def->lbl_komentarz->pos(), QPoint(15, 230));
    EXPECT_FALSE(def->lbl_komentarz->isVisible());
    EXPECT_EQ(def->PaintBox1->geometry().topLeft(), QPoint(16, 105));
    EXPECT_TRUE(def->btn_sprawdz->isVisible());
    EXPECT_FALSE(def->lbl_proc->isVisible());
    EXPECT_FALSE(def->lbl_jeszcze_raz->isVisible());

    // One line per definition: slots 17 high, 24 apart; frames one pixel round them.
    for (int d = 1; d <= 12; ++d) {
        const size_t s = static_cast<size_t>(d - 1);
        // There are twelve controls of each kind, and the ones past the number of items must stay
        // hidden. The marks are hidden for all twelve, as nothing has been checked yet.
        EXPECT_EQ(def->lbl[s]->isVisible(), d <= 4) << d;
        EXPECT_EQ(def->podkl[s]->isVisible(), d <= 4) << d;
        EXPECT_EQ(def->shp[s]->isVisible(), d <= 4) << d;
        EXPECT_EQ(def->mys[s]->isVisible(), d <= 4) << d;
        EXPECT_FALSE(def->img[s]->isVisible()) << d;
        if (d > 4) continue;
        // Holds for definitions of one line. The third, for example, starts at 260 + 48 = 308 and
        // its slot at 310.
        const int top = 260 + 24 * (d - 1);
        EXPECT_EQ(def->podkl[s]->geometry(), QRect(15, top + 2, W + 6, 17)) << d;
        // One pixel out on every side: x 14 against 15, and 2 more in width and in height than the
        // slot.
        EXPECT_EQ(def->shp[s]->geometry(), QRect(14, top + 1, W + 8, 19)) << d;
        // The dash begins 8 pixels after the slot, whose right edge is 15 + W + 6 = W + 21, and
        // lies 8 rows below its top, the middle of 17.
        EXPECT_EQ(def->mys[s]->geometry(), QRect(W + 29, top + 2 + 8, 10, 1)) << d;
    }

    // What the learner sees: white empty slots in light blue frames, black dashes, the
    // words in the bank and the definitions beside their slots.
    const QImage shot = settle();
    for (int d = 1; d <= 4; ++d) {
        const QRect slot = slotRect(d);
        EXPECT_EQ(shot.pixelColor(slot.center()).rgb(), QColor(Qt::white).rgb()) << d;
        // The top left corner of the frame, one pixel left of the slot and one above it.
        EXPECT_EQ(shot.pixelColor(14, slot.y() - 1).rgb(), QColor(102, 204, 255).rgb()) << d;
        // Inside the dash, which covers x from W + 29 to W + 38.
        EXPECT_EQ(shot.pixelColor(W + 33, slot.y() + 8).rgb(), QColor(Qt::black).rgb()) << d;
        EXPECT_TRUE(hasInk(shot, QRect(W + 45, slot.y(), 200, 15))) << "definition " << d;
        // Between the dash and the definition, the background picture.
        const QPoint gap(W + 42, slot.y() + 5);
        // W + 42 lies between the end of the dash at W + 38 and the box at W + 45. The pixel must
        // equal the background's, so nothing may be painted across the gap.
        EXPECT_EQ(shot.pixelColor(gap).rgb(), def->img_tlo->Picture().pixelColor(gap).rgb()) << d;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(hasInk(shot, def->lbl[static_cast<size_t>(k)]->geometry())) << k;
    EXPECT_FALSE(hasInk(shot, QRect(15, 200, 500, 50)))
        << "nothing between the bank and the definitions";
}

TEST_F(Definitions, TheBankWrapsBeforeX560AndStartsAtP6) {
    const std::vector<Item> items = {{"extraordinarily", "one"},     {"internationally", "two"},
                                     {"responsibilities", "three"},  {"misunderstanding", "four"},
                                     {"characteristically", "five"}, {"x", "six"}};
    // The words are wide enough to need several rows, and the bank starts at y = 150 instead of
    // 180. The shuffle decides which words share a row, so the loop checks the rule and not fixed
    // places.
    open(items, 150);
    ASSERT_EQ(def->State.ItemCount(), 6);
    std::set<int> rows;
    for (int k = 0; k < 6; ++k) {
        const size_t i = static_cast<size_t>(k);
        const QPoint home = def->HomePositions[i];
        rows.insert(home.y());
        // Rows are 20 pixels apart: 150, 170, 190 and so on.
        EXPECT_EQ((home.y() - 150) % 20, 0) << k;
        if (home.x() != 15) {
            // Not the first of its row: it follows its neighbour and ends before 560.
            ASSERT_GT(k, 0);
            EXPECT_EQ(home.y(), def->HomePositions[i - 1].y());
            EXPECT_EQ(home.x(), def->HomePositions[i - 1].x() + def->lbl[i - 1]->width() + 20);
            // Ending exactly at 560 is still allowed. After a neighbour at x = 400 with width 100,
            // a word starts at 520, so one 40 wide stays and one 41 wide wraps.
            EXPECT_LE(home.x() + def->lbl[i]->width(), 560) << k;
        } else if (k > 0) {
            // Starting a row: it would not have fitted after its neighbour.
            EXPECT_EQ(home.y(), def->HomePositions[i - 1].y() + 20);
            // Adds up where the word would have ended in the previous row. This shows that a row
            // is broken only when it has to be.
            EXPECT_GT(def->HomePositions[i - 1].x() + def->lbl[i - 1]->width() + 20 +
                          def->lbl[i]->width(),
                      560)
                << k;
        }
    }
    EXPECT_GE(rows.size(), 2u) << "five long words take more than one row";
    EXPECT_EQ(*rows.begin(), 150);
    // 80 below the top of the bank, and the comment 50 below it, the same distances as with the
    // bank at 180. A second row of words does not push them down.
    EXPECT_EQ(def->DxRamka->y(), 230);
    EXPECT_EQ(def->lbl_komentarz->pos(), QPoint(15, 200));
    EXPECT_EQ(slotRect(1).y(), 232);
}

TEST_F(Definitions, ADraggedWordFollowsThePointerAndLandsCentredInASlot) {
    open(kFour);
    const int k = labelOf("key");
    TDragWord* label = def->lbl[static_cast<size_t>(k)];
    const int d = ownSlot("key");
    EXPECT_FALSE(def->Touched);

    // Press and move over the background: the label follows, centred on the pointer.
    const QPoint grip(label->width() / 2, label->height() / 2);
    // Gripped by the middle, yet the later positions do not depend on that: the label centres
    // itself on the pointer at every move.
    QTest::mousePress(label, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(def->Touched) << "starting a drag touches the exercise";
    EXPECT_EQ(def->DraggedLabel, label);
    moveTo(label, QPoint(400, 220));
    // Half the label's size is taken off the pointer's position, which is what centring means
    // here.
    EXPECT_EQ(label->pos(), QPoint(400 - label->width() / 2, 220 - label->height() / 2));
    moveTo(label, QPoint(300, 210));
    EXPECT_EQ(label->pos(), QPoint(300 - label->width() / 2, 210 - label->height() / 2));
    moveTo(label, slotRect(d).center());
    QTest::mouseRelease(label, Qt::LeftButton, {}, slotRect(d).center() - label->pos());

    EXPECT_EQ(def->DraggedLabel, nullptr);
    // The state keeps both directions and they must agree: SlotOf gives the slot of a label,
    // SlotLabel the label in a slot. Both store numbers from 1, with 0 for none, so label k
    // appears in its slot as k + 1.
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k)], d);
    EXPECT_EQ(def->State.SlotLabel()[static_cast<size_t>(d - 1)], k + 1);
    EXPECT_EQ(label->pos(), centredIn(k, d));
    // Painted again before the pixels are read, so the picture shows the drop and not the state
    // before it.
    const QImage shot = settle();
    EXPECT_TRUE(hasInk(shot, slotRect(d))) << "the word shows in its slot";
    EXPECT_TRUE(label->geometry().intersects(slotRect(d)));
    // The bank place it left is empty now.
    EXPECT_FALSE(hasInk(shot, QRect(def->HomePositions[static_cast<size_t>(k)], label->size())));
}

TEST_F(Definitions, AClickWithoutAMoveTouchesTheExerciseAndLeavesTheWordInPlace) {
    open(kFour);
    const int k = labelOf("river");
    TDragWord* label = def->lbl[static_cast<size_t>(k)];
    // A press and a release at the same point, with no move between. It still counts as touching
    // the exercise, though the word has not left the bank.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(def->Touched);
    EXPECT_EQ(label->pos(), def->HomePositions[static_cast<size_t>(k)]);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k)], 0);

    // In a slot, a click keeps it there (the point lies in its own slot).
    dropInSlot("river", 2);
    // The label stands inside the slot, so a point near its corner is inside that slot too, and
    // the drop leads back to where it was.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k)], 2);
    EXPECT_EQ(label->pos(), centredIn(k, 2));
}

TEST_F(Definitions, TheRightButtonNeitherStartsNorEndsADrag) {
    open(kFour);
    // The events go through the window here and not straight to the label. Qt itself then picks
    // the receiver and keeps track of which buttons are down, which matters with two buttons at
    // once.
    QWindow* window = def->windowHandle();
    // A widget has no window handle until its native window exists.
    ASSERT_NE(window, nullptr);
    const int k = labelOf("bread");
    TDragWord* label = def->lbl[static_cast<size_t>(k)];
    const int d = ownSlot("bread");
    // In window coordinates, as the window gets the events, while the other drags use coordinates
    // of the label.
    const QPoint start = label->geometry().center();
    QTest::mousePress(window, Qt::RightButton, {}, start);
    EXPECT_EQ(def->DraggedLabel, nullptr);
    EXPECT_FALSE(def->Touched);
    QTest::mouseRelease(window, Qt::RightButton, {}, start);

    // A left drag goes on through a click of the right button and ends with the left one.
    const QPoint to = slotRect(d).center();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    EXPECT_EQ(def->DraggedLabel, label);
    QTest::mouseMove(window, QPoint(400, 220));
    QTest::mousePress(window, Qt::RightButton, {}, QPoint(400, 220));
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(400, 220));
    // Releasing the right button must leave the drag alone: the word is still held and has no slot
    // yet.
    EXPECT_EQ(def->DraggedLabel, label);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k)], 0);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    EXPECT_EQ(def->DraggedLabel, nullptr);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k)], d);
    EXPECT_EQ(label->pos(), centredIn(k, d));
}

TEST_F(Definitions, APressedWordKeepsItsPointerShapeBeforeAndAfterTheCheck) {
    open(kFour);
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "after the check" : "before the check");
        // The order of the loop matters: the check comes at the start of the second pass and
        // cannot be taken back, so the uncheck state is tested first.
        if (checked) check();
        const Qt::CursorShape shape = checked ? Qt::ArrowCursor : Qt::PointingHandCursor;
        TDragWord* label = def->lbl[static_cast<size_t>(labelOf("key"))];
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(label->cursor().shape(), shape);
        moveTo(label, QPoint(400, 220));
        EXPECT_EQ(label->cursor().shape(), shape);
        // Let go away from every slot. In the first pass this sends the word back to the bank, so
        // the check that follows finds all slots empty.
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(400, 220) - label->pos());
        EXPECT_EQ(label->cursor().shape(), shape);
    }
}

TEST_F(Definitions, DroppingOnASlotThatHoldsAnotherWordSendsTheDroppedWordBack) {
    open(kFour);
    const int river = labelOf("river");
    const int bread = labelOf("bread");
    dropInSlot("river", 3);
    // The drop is refused because the slot is taken. Whether either word belongs there plays no
    // part, as nothing is judged before the check.
    dropInSlot("bread", 3);
    EXPECT_EQ(def->State.SlotLabel()[2], river + 1) << "the other word stays";
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(river)], 3);
    EXPECT_EQ(def->lbl[static_cast<size_t>(river)]->pos(), centredIn(river, 3));
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(bread)], 0);
    EXPECT_EQ(def->lbl[static_cast<size_t>(bread)]->pos(),
              def->HomePositions[static_cast<size_t>(bread)]);

    // A word in a slot dropped on an occupied slot leaves its own slot free and goes home.
    dropInSlot("bread", 1);
    // A refused drop does not return the word to the slot it came from. It goes all the way to the
    // bank, and slot 1 must be free afterwards.
    dropInSlot("bread", 3);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(bread)], 0);
    EXPECT_EQ(def->State.SlotLabel()[0], 0);
    EXPECT_EQ(def->lbl[static_cast<size_t>(bread)]->pos(),
              def->HomePositions[static_cast<size_t>(bread)]);
}

TEST_F(Definitions, MovingAWordFromOneSlotToAnotherFreesTheFirst) {
    open(kFour);
    const int key = labelOf("key");
    dropInSlot("key", 1);
    ASSERT_EQ(def->State.SlotLabel()[0], key + 1);
    // The old slot has to be cleared together with filling the new one, or slot 1 would go on
    // refusing other words.
    dropInSlot("key", 4);
    EXPECT_EQ(def->State.SlotLabel()[0], 0);
    EXPECT_EQ(def->State.SlotLabel()[3], key + 1);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(key)], 4);
    // The freed slot takes another word.
    dropInSlot("teacher", 1);
    EXPECT_EQ(def->State.SlotLabel()[0], labelOf("teacher") + 1);
    // Dropped back in the bank, a word frees its slot.
    drag(key, QPoint(300, 190));
    EXPECT_EQ(def->State.SlotLabel()[3], 0);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(key)], 0);
    EXPECT_EQ(def->lbl[static_cast<size_t>(key)]->pos(),
              def->HomePositions[static_cast<size_t>(key)]);
}

TEST_F(Definitions, ASlotTakesAWordDroppedOnItsEdgesAndNotBeyond) {
    open(kFour);
    const int k = labelOf("bread");
    const QRect slot = slotRect(2);
    // One more than QRect::right(). The slot accepts this edge and refuses the next pixel, so the
    // area that takes a word is one pixel wider and higher than the rectangle. Slot 2 covers rows
    // 286 to 302, and 303 still counts.
    const int right = slot.x() + slot.width();
    const int bottom = slot.y() + slot.height();
    const struct {
        const char* name;
        QPoint at;
        int slot; // 0: back to the bank
    } cases[] = {
        {"TopLeft", slot.topLeft(), 2},
        {"RightBottomEdge", QPoint(right, bottom), 2},
        {"LeftOfIt", QPoint(slot.x() - 1, slot.y() + 5), 0},
        {"RightOfIt", QPoint(right + 1, slot.y() + 5), 0},
        {"AboveIt", QPoint(slot.x() + 5, slot.y() - 1), 0},
        {"OnTheDefinition", QPoint(def->DxRamka->x() + 20, slot.y() + 5), 0},
    };
    for (const auto& c : cases) {
        drag(k, c.at);
        EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k)], c.slot) << c.name;
        if (c.slot == 0) {
            EXPECT_EQ(def->lbl[static_cast<size_t>(k)]->pos(),
                      def->HomePositions[static_cast<size_t>(k)])
                << c.name;
        }
        // Starts the next case from the bank, so a refused drop cannot be mistaken for a word
        // still in the slot of the case before.
        drag(k, QPoint(300, 190)); // back to the bank
    }
}

TEST_F(Definitions, OverTheSidePanelTheWordFollowsOnlyWhileThePointerIsOnIt) {
    open(kFour);
    const int k = labelOf("teacher");
    TDragWord* label = def->lbl[static_cast<size_t>(k)];
    const QPoint home = label->pos();
    const QPoint grip(label->width() / 2, label->height() / 2);

    // A jump straight onto the side panel: the panel takes no drop, the word stays.
    QTest::mousePress(label, Qt::LeftButton, {}, grip);
    // The pointer leaves the word in one jump and lands on the side panel, which takes no drop, so
    // nothing moves the label.
    moveTo(label, QPoint(750, 300));
    EXPECT_EQ(label->pos(), home);
    // Over the background near the panel it follows, and from there over itself onto the
    // panel too (the word itself takes the drop).
    moveTo(label, QPoint(690, 300));
    EXPECT_EQ(label->pos(), QPoint(690 - label->width() / 2, 300 - label->height() / 2));
    // Only 12 pixels further. The label is centred on x = 690 and reaches more than 12 to each
    // side, so the pointer is still over the word itself and the move counts.
    moveTo(label, QPoint(702, 300));
    EXPECT_EQ(label->pos(), QPoint(702 - label->width() / 2, 300 - label->height() / 2));
    // Dropped away from every slot, it goes back to the bank.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(702, 300) - label->pos());
    EXPECT_EQ(label->pos(), home);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k)], 0);
}

TEST_F(Definitions, TheCheckMarksWrongAndEmptySlotsAndPutsEveryWordInItsOwnSlot) {
    open(kFour);
    // Sets up every outcome at once: "river" and "bread" right, "key" in the slot of "teacher",
    // and the slot of "key" empty.
    dropInSlot("river", ownSlot("river"));
    dropInSlot("bread", ownSlot("bread"));
    dropInSlot("key", ownSlot("teacher")); // wrong
    // "teacher" stays in the bank, so the slot of "key" stays empty.
    const int keySlot = ownSlot("key");
    const int teacherSlot = ownSlot("teacher");
    check();

    EXPECT_TRUE(def->CheckDone);
    EXPECT_EQ(def->GoodCount, 2);
    // An empty slot counts as bad just like a wrong word, so good and bad add up to the 4 items
    // and the score is 2 of 4, or 50.
    EXPECT_EQ(def->BadCount, 2);
    EXPECT_EQ(def->lbl_proc->text(), "50");
    EXPECT_TRUE(def->lbl_proc->isVisible());
    EXPECT_TRUE(def->ptoc_panel->isVisible());
    EXPECT_EQ(def->lbl_komentarz->text(), "Tekst 71");
    EXPECT_TRUE(def->lbl_komentarz->isVisible());
    EXPECT_FALSE(def->btn_sprawdz->isVisible());
    EXPECT_TRUE(def->lbl_jeszcze_raz->isVisible());

    const QImage& markPicture = BuiltinPicture("tmp_wykrzykniczek");
    for (int d = 1; d <= 4; ++d) {
        const TMImage* mark = def->img[static_cast<size_t>(d - 1)];
        const bool wrong = d == keySlot || d == teacherSlot;
        EXPECT_EQ(mark->isVisible(), wrong) << d;
        if (!wrong) continue;
        const QRect slot = slotRect(d);
        // The mark is 18 pixels square, overlaps the right end of the slot by 6 and is centred on
        // its height. For a slot 17 high the offset is (17 - 18) / 2, which C++ truncates to 0, so
        // the mark starts level with the slot.
        EXPECT_EQ(mark->geometry(),
                  QRect(slot.x() + slot.width() - 6, slot.y() + (slot.height() - 18) / 2, 18, 18))
            << d;
        EXPECT_TRUE(mark->Picture() == markPicture);
        EXPECT_EQ(mark->toolTipDuration(), 20000);
    }
    // The hint tells what the learner had put there, with "-" for nothing.
    EXPECT_EQ(def->img[static_cast<size_t>(keySlot - 1)]->toolTip(), "-") << "an empty slot";
    EXPECT_EQ(def->img[static_cast<size_t>(teacherSlot - 1)]->toolTip(), "key")
        << "the learner's word";

    // Every word now stands in its own slot, with the arrow cursor.
    for (int k = 0; k < 4; ++k) {
        // Compares with the word's own slot and not with the one the learner chose: the check
        // moves "key" out of the wrong slot and "teacher" out of the bank.
        EXPECT_EQ(def->lbl[static_cast<size_t>(k)]->pos(),
                  centredIn(k, def->State.LabelWord()[static_cast<size_t>(k)]))
            << k;
        EXPECT_EQ(def->lbl[static_cast<size_t>(k)]->cursor().shape(), Qt::ArrowCursor);
    }

    // On screen: the exclamation marks right of the wrong slots, the comment in red.
    const QImage shot = settle();
    // Compares the screen with one pixel of the mark's picture. The pixel must be opaque and not
    // under a label, as anything else would show another colour.
    for (int d : {keySlot, teacherSlot}) {
        const TMImage* mark = def->img[static_cast<size_t>(d - 1)];
        bool found = false;
        for (int y = 0; y < markPicture.height() && !found; ++y)
            for (int x = 0; x < markPicture.width() && !found; ++x) {
                const QColor c = markPicture.pixelColor(x, y);
                // A partly transparent pixel mixes with what lies behind it and cannot be compared
                // directly.
                if (c.alpha() != 255) continue;
                // The words stand in front of the marks: look where none covers it.
                bool covered = false;
                for (const TDragWord* label : def->lbl)
                    covered = covered || (label->isVisible() &&
                                          label->geometry().contains(mark->pos() + QPoint(x, y)));
                if (covered) continue;
                EXPECT_EQ(shot.pixelColor(mark->pos() + QPoint(x, y)).rgb(), c.rgb()) << d;
                found = true;
            }
        // If no pixel qualified, the comparison above never ran, and that has to count as a
        // failure.
        EXPECT_TRUE(found);
    }
    bool red = false;
    const QRect comment = def->lbl_komentarz->geometry();
    for (int y = comment.top(); y <= comment.bottom() && !red; ++y)
        for (int x = comment.left(); x < comment.left() + 120 && !red; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A range instead of pure red, as the edges of letters are blended. Dark text cannot
            // pass, since red must exceed 200.
            red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red) << "the not-all-right comment is red";

    // No more dragging, and a second check counts nothing again.
    const int teacher = labelOf("teacher");
    const QPoint before = def->lbl[static_cast<size_t>(teacher)]->pos();
    drag(teacher, slotRect(keySlot).center());
    EXPECT_EQ(def->lbl[static_cast<size_t>(teacher)]->pos(), before);
    // The label stands in its own slot, but the state still says it was never placed. The check
    // moves the labels and keeps the learner's answer as it was.
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(teacher)], 0);
    // Called directly, because the button is hidden by now and a click would not reach it. The
    // counts must not double.
    def->btn_sprawdzClick();
    EXPECT_EQ(def->GoodCount, 2);
    EXPECT_EQ(def->BadCount, 2);
}

TEST_F(Definitions, AllRightGivesTheBlackCommentAHundredAndNoMarks) {
    open(kFour);
    for (const Item& item : kFour)
        dropInSlot(item.first, ownSlot(item.first));
    // Remembered so that the check can be shown to move nothing when every word is already in its
    // own slot.
    std::vector<QPoint> placed;
    for (int k = 0; k < 4; ++k)
        placed.push_back(def->lbl[static_cast<size_t>(k)]->pos());
    check();
    EXPECT_EQ(def->GoodCount, 4);
    EXPECT_EQ(def->BadCount, 0);
    EXPECT_EQ(def->lbl_proc->text(), "100");
    EXPECT_EQ(def->lbl_komentarz->text(), "Tekst 70");
    // All twelve marks are looked at, including those that belong to no item.
    for (int d = 0; d < 12; ++d)
        EXPECT_FALSE(def->img[static_cast<size_t>(d)]->isVisible()) << d;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(def->lbl[static_cast<size_t>(k)]->pos(), placed[static_cast<size_t>(k)]);
    const QImage shot = settle();
    const QRect comment = def->lbl_komentarz->geometry();
    bool black = false;
    for (int y = comment.top(); y <= comment.bottom() && !black; ++y)
        for (int x = comment.left(); x < comment.left() + 120 && !black; ++x)
            black = shot.pixelColor(x, y).rgb() == QColor(Qt::black).rgb();
    EXPECT_TRUE(black) << "the all-right comment is black";
}

TEST_F(Definitions, ACheckWithNothingPlacedMarksEverySlotWithADash) {
    open(kFour);
    // No word was moved before this, so the touched state tested next comes from the check alone.
    check();
    EXPECT_TRUE(def->Touched);
    EXPECT_EQ(def->GoodCount, 0);
    // Four empty slots make four bad answers, and 0 of 4 gives a score of 0.
    EXPECT_EQ(def->BadCount, 4);
    EXPECT_EQ(def->lbl_proc->text(), "0");
    for (int d = 1; d <= 4; ++d) {
        EXPECT_TRUE(def->img[static_cast<size_t>(d - 1)]->isVisible()) << d;
        EXPECT_EQ(def->img[static_cast<size_t>(d - 1)]->toolTip(), "-") << d;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(def->lbl[static_cast<size_t>(k)]->pos(),
                  centredIn(k, def->State.LabelWord()[static_cast<size_t>(k)]))
            << k;
}

TEST_F(Definitions, ADefinitionOverTwoLinesGetsASlot34High) {
    // A definition of short words that needs exactly two lines of the definitions' box.
    const QFont font = FontOf(QStringLiteral("Arial"), 10);
    const QFontMetrics metrics(font);
    const QFontMetrics labelMetrics(labelFont());
    const int W = std::max({labelMetrics.horizontalAdvance(QStringLiteral("lake")),
                            labelMetrics.horizontalAdvance(QStringLiteral("pool")),
                            labelMetrics.horizontalAdvance(QStringLiteral("sea"))});
    const int boxWidth = 575 - W;
    const int step = metrics.horizontalAdvance(QStringLiteral("water "));
    const int word = metrics.horizontalAdvance(QStringLiteral("water"));
    int perLine = 0;
    // On leaving the loop, perLine words fit on a line and one more does not. With a step of 35, a
    // word of 31 and a box of 500, 13 * 35 + 31 = 486 fits and 14 * 35 + 31 = 521 does not, so the
    // result is 14.
    while (perLine * step + word <= boxWidth)
        ++perLine; // words on a full line
    std::string longDefinition;
    // Two words more than one line holds, so the text takes exactly two lines and the second stays
    // short.
    for (int i = 0; i < perLine + 2; ++i)
        longDefinition += (i ? " " : "") + std::string("water");
    open({{"lake", longDefinition}, {"pool", "a small area of water"}, {"sea", "salt water"}});
    // The text was built for this width. If the box had another one, the line count and everything
    // below would be wrong, so the test stops here.
    ASSERT_EQ(def->DxRamka->width(), boxWidth);

    const QRect first = slotRect(1);
    // Two lines of 17 make a slot 34 high. The frame still adds one pixel on each side, hence 36.
    EXPECT_EQ(first, QRect(15, 262, W + 6, 34));
    EXPECT_EQ(def->shp[0]->geometry(), QRect(14, 261, W + 8, 36));
    // The dash lies at half the slot's height, 34 / 2 = 17 below its top.
    EXPECT_EQ(def->mys[0]->y(), 262 + 17);
    // A definition of one line takes 24 pixels, and the extra line adds 17.
    EXPECT_EQ(slotRect(2).y(), first.y() + 41) << "the next definition starts 41 pixels lower";
    EXPECT_EQ(slotRect(2).height(), 17);
    EXPECT_EQ(slotRect(3).y(), first.y() + 41 + 24);

    // Two lines of ink beside the first slot, none on a third.
    const QImage shot = settle();
    const int left = def->DxRamka->x();
    EXPECT_TRUE(hasInk(shot, QRect(left, 262, boxWidth, 14)));
    EXPECT_TRUE(hasInk(shot, QRect(left, 262 + 17, 60, 14)));
    EXPECT_FALSE(hasInk(shot, QRect(left + 200, 262 + 17, boxWidth - 200, 14)))
        << "the second line is short";

    // The whole slot takes a word, its second line too.
    drag(labelOf("lake"), QPoint(first.center().x(), first.bottom() - 2));
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(labelOf("lake"))], 1);
    EXPECT_EQ(def->lbl[static_cast<size_t>(labelOf("lake"))]->pos(), centredIn(labelOf("lake"), 1));
}

TEST_F(Definitions, AgainAfterACheckStartsOverWithTheWordsInTheBank) {
    open(kFour);
    // A wrong answer, so the round that follows has a mark, a comment and a moved word to clear
    // away.
    dropInSlot("river", ownSlot("key"));
    check();
    ASSERT_TRUE(def->lbl_jeszcze_raz->isVisible());
    QTest::mouseClick(def->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    // Starting over lays the exercise out again, and the paint has to place the slots before their
    // positions are used.
    settle();
    EXPECT_FALSE(def->CheckDone);
    EXPECT_FALSE(def->Touched);
    EXPECT_EQ(def->GoodCount, 0);
    EXPECT_TRUE(def->btn_sprawdz->isVisible());
    EXPECT_FALSE(def->lbl_jeszcze_raz->isVisible());
    EXPECT_FALSE(def->lbl_komentarz->isVisible());
    EXPECT_FALSE(def->lbl_proc->isVisible());
    EXPECT_FALSE(def->ptoc_panel->isVisible());
    for (int k = 0; k < 4; ++k) {
        // One index serves both labels and slots, as there are four of each.
        const size_t i = static_cast<size_t>(k);
        EXPECT_EQ(def->State.SlotOf()[i], 0);
        EXPECT_EQ(def->State.SlotLabel()[i], 0);
        EXPECT_FALSE(def->img[i]->isVisible());
        EXPECT_EQ(def->lbl[i]->pos(), def->HomePositions[i]);
        EXPECT_EQ(def->lbl[i]->cursor().shape(), Qt::PointingHandCursor);
    }
    // Dragging works again.
    dropInSlot("river", ownSlot("river"));
    // Both the label and its slot are looked up again, so the check does not rely on the order
    // from before the restart.
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(labelOf("river"))], ownSlot("river"));
}

TEST_F(Definitions, TheShuffleDrawsFromTheProgramsGeneratorWithoutReseeding) {
    const std::vector<Item> six = {{"a1", "d1"}, {"a2", "d2"}, {"a3", "d3"},
                                   {"a4", "d4"}, {"a5", "d5"}, {"a6", "d6"}};
    // Seeds the generator, opens the exercise and returns which definition each label got. The
    // seed must come first, as opening is what draws the shuffle.
    auto orderAfterSeed = [&](std::uint32_t seed) {
        RandSeed(seed);
        open(six);
        const auto& words = def->State.LabelWord();
        // Copies just the entries in use, as many as there are items.
        std::vector<int> order(words.begin(), words.begin() + def->State.ItemCount());
        return order;
    };
    const std::vector<int> first = orderAfterSeed(1234);
    // This would not hold if the screen seeded the generator by itself from something that
    // changes, such as the time.
    EXPECT_EQ(orderAfterSeed(1234), first) << "the same seed gives the same order";
    std::set<std::vector<int>> orders;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::vector<int> order = orderAfterSeed(seed);
        // Every order must contain the numbers 1 to 6 once each, whatever the seed.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));
        orders.insert(order);
    }
    // Two different orders among eight seeds are enough. With a fixed seed inside the screen there
    // would be one.
    EXPECT_GE(orders.size(), 2u) << "different seeds give different orders";
}

TEST_F(Definitions, ClosingStoresTheResultAndTheRepetitionWithTypeFortyFive) {
    OpenLesson({Exercise("DF", DefinitionContent(kFour)), Exercise("MC", Questions(1))}, 3);
    settle();
    // Untouched, moving to the other tab stores nothing.
    OpenPosition(2);
    // No word was moved and no check was made, so the visit does not count as an attempt.
    EXPECT_EQ(ResultOfTab(1).Attempts, 0);
    EXPECT_TRUE(RepetitionStore.empty());
    EXPECT_TRUE(QFile::exists(ResolvePath(ResultsFilePath()))) << "written all the same";

    OpenPosition(1);
    settle();
    // Three of four words are placed and "teacher" stays in the bank, which gives 3 of 4, or 75.
    for (const char* word : {"river", "bread", "key"})
        dropInSlot(word, ownSlot(word));
    check();
    EXPECT_EQ(def->lbl_proc->text(), "75");
    // Leaving the screen is what stores the result, so the records are read after this click and
    // not after the check.
    QTest::mouseClick(def->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(def->isVisible());
    const TCW_Info& record = ResultOfTab(1);
    EXPECT_EQ(record.Score, 75);
    EXPECT_EQ(record.Attempts, 1);
    EXPECT_EQ(record.Done, 1);
    // Asserted before the entry is indexed below. One entry also shows that the untouched first
    // visit added none.
    ASSERT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].TypeCode, 45);
    EXPECT_EQ(RepetitionStore[0].Position, 1);
    EXPECT_EQ(RepetitionStore[0].ExerciseNumber, 4);
    // The marks' pictures are released with the screen.
    for (const TMImage* mark : def->img)
        EXPECT_TRUE(mark->Picture().isNull());
}

TEST_F(Definitions, HelpHintsAndTheMediaButtonComeFromTheFrame) {
    open(kFour);
    QTest::keyClick(def.get(), Qt::Key_F1);
    EXPECT_EQ(helpPages, (std::vector<std::string>{G.ProgramDir + "Htm_r\\h_comp.html#def"}));
    EXPECT_EQ(def->lbl_jeszcze_raz->toolTip(), "Tekst 23");
    // The object's name is spelt with a capital T although the field is not, so code that finds
    // the picture by name has to use this spelling.
    EXPECT_EQ(def->img_tlo->objectName(), "img_Tlo");
    EXPECT_EQ(def->btn_sprawdz->objectName(), "btn_sprawdz");
    EXPECT_EQ(def->PaintBox1->objectName(), "PaintBox1");
    // Every hint of the screen stays up for 20 seconds.
    for (const QWidget* w :
         {static_cast<const QWidget*>(def->lbl_jeszcze_raz),
          static_cast<const QWidget*>(def->img[0]), static_cast<const QWidget*>(def->MImage[0])})
        EXPECT_EQ(w->toolTipDuration(), 20000);
    // No film: the text's recording started and the media button is hidden.
    EXPECT_FALSE(def->btn_media->isVisible());
    // Guards the calls to last() below, which need a list with at least one entry.
    ASSERT_FALSE(log->Loaded.isEmpty());
    EXPECT_TRUE(log->Loaded.last().endsWith(QStringLiteral("Teksty_wav/7.wav")))
        << log->Loaded.last().toStdString();
}

TEST_F(Definitions, ContentOutsideTheLimitsNeitherHangsNorCrashes) {
    std::string thirteen;
    for (int k = 1; k <= 13; ++k)
        thirteen += "w" + std::to_string(k) + "*definition " + std::to_string(k) + "#";
    TCwiczenie many = Exercise("DF", thirteen);
    many.P[5] = 120; // a higher bank, so that twelve definitions fit the screen
    // Four tabs, one for each odd content: a single item followed by an unfinished one, thirteen
    // items, blanks only, and an item without a star.
    OpenLesson({Exercise("DF", "alone*the only item#never*ended"), many, Exercise("DF", "   "),
                Exercise("DF", "nostar#")});
    settle();
    // One item: nothing to shuffle; the item without its "#" is left out.
    ASSERT_EQ(def->State.ItemCount(), 1);
    EXPECT_EQ(def->State.LabelTexts()[0], "alone");
    EXPECT_TRUE(def->lbl[0]->isVisible());
    EXPECT_FALSE(def->lbl[1]->isVisible());
    dropInSlot("alone", 1);
    check();
    EXPECT_EQ(def->lbl_proc->text(), "100");

    // Thirteen items: twelve are shown and every one of them can be placed.
    OpenPosition(2);
    settle();
    ASSERT_EQ(def->State.ItemCount(), 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(def->lbl[static_cast<size_t>(k)]->isVisible());
    // The word past the limit is on no label, so it cannot be dragged or counted.
    EXPECT_EQ(labelOf("w13"), -1);
    EXPECT_LE(slotRect(12).bottom(), 600);
    for (int k = 1; k <= 12; ++k) {
        const std::string word = "w" + std::to_string(k);
        // Each word goes to its own slot, so no drop meets an occupied one, whatever order the
        // shuffle gave.
        dropInSlot(word, ownSlot(word));
    }
    check();
    EXPECT_EQ(def->GoodCount, 12);

    // Nothing at all: the check counts nothing and shows 0.
    OpenPosition(3);
    settle();
    EXPECT_EQ(def->State.ItemCount(), 0);
    for (int k = 0; k < 12; ++k)
        EXPECT_FALSE(def->lbl[static_cast<size_t>(k)]->isVisible());
    check();
    // With no items there is no share to work out, and the score has to read 0 all the same.
    EXPECT_EQ(def->lbl_proc->text(), "0");

    // An item without its "*": the whole item is the word, with an empty definition.
    OpenPosition(4);
    settle();
    ASSERT_EQ(def->State.ItemCount(), 1);
    EXPECT_EQ(def->State.LabelTexts()[0], "nostar");
    EXPECT_EQ(def->State.Definitions()[0], "");
    // An empty definition still takes up one full line, so its slot keeps the normal height and
    // can receive the word.
    EXPECT_EQ(slotRect(1).height(), 17);
}

} // namespace

// ---- By keyboard ------------------------------------------------------------------------------

namespace {

using namespace drag_keys;

// A word and the slot it goes to (0: back to the bank).
struct WordTo {
    std::string word;
    int slot;
};

// Adds keyboard counterparts to the mouse helpers, and solve, which plays the same moves either
// way so that the stored records can be compared byte by byte.
class DefinitionsByKeyboard : public Definitions {
protected:
    // Opens the four definitions afresh (the same shuffle each time), with the window active.
    void openFresh() {
        // Closing can store a result, so it comes before the stores are emptied and not after.
        if (def->isVisible()) def->Close();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        // A fixed seed gives the mouse run and the keyboard run the same bank.
        RandSeed(5);
        open(kFour);
        def->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(def.get()));
    }
    // ItemOf gives 0 for a widget that is not one of the words, such as a button.
    bool onAWord() const { return def->Keyboard->ItemOf(QApplication::focusWidget()) != 0; }
    TDragWord* label(const std::string& word) const {
        return def->lbl[static_cast<size_t>(labelOf(word))];
    }
    // Tab onto the words, Right to the word, Space, Right to its slot, Space or Enter.
    void moveByKeyboard(const WordTo& move, Qt::Key put = Qt::Key_Space) {
        ASSERT_TRUE(TabTo(def.get(), [this] { return onAWord(); }));
        // Counted from 1 to match the numbers in SlotLabel, where 0 means an empty slot.
        const int k = labelOf(move.word) + 1;
        ASSERT_TRUE(ArrowTo(def.get(), label(move.word)));
        Press(def.get(), Qt::Key_Space);
        // If the word was not picked up, the arrow keys below would move the focus instead of the
        // target, so the helper stops here.
        ASSERT_TRUE(def->Keyboard->Walk.Holding());
        // The places: the slots free for the word (its own among them), then the bank; a
        // word in the bank starts over the first, one in a slot over its own.
        std::vector<int> places;
        for (int d = 1; d <= def->State.ItemCount(); ++d) {
            const int holding = def->State.SlotLabel()[static_cast<size_t>(d - 1)];
            // Slots with another word are left out, because the arrow keys skip them.
            if (holding == 0 || holding == k) places.push_back(d);
        }
        places.push_back(0);
        const auto index = [&places](int d) {
            // The position in the list, not the slot number. With slots 2 and 3 open the list is
            // {2, 3, 0}, so slot 3 has index 1 and the bank index 2.
            return static_cast<int>(std::find(places.begin(), places.end(), d) - places.begin());
        };
        const int slot = def->State.SlotOf()[static_cast<size_t>(k - 1)];
        // The number of steps from the starting place to the goal. A word in slot 3 with places
        // {2, 3, 0} needs 0 - 1 = -1 to reach slot 2, one step back. From slot 2 with places {2,
        // 0} the bank is one step forward.
        Arrows(def.get(), index(move.slot) - (slot == 0 ? 0 : index(slot)));
        Press(def.get(), put);
        ASSERT_FALSE(def->Keyboard->Walk.Holding());
        EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(k - 1)], move.slot);
    }
    // The whole exercise by keyboard or by mouse: the moves, the check, closing; returns the
    // stored record's bytes.
    std::string solve(bool byKeyboard, const std::vector<WordTo>& moves) {
        // The records are compared as bytes, and a clock that runs between the two rounds could
        // make them differ.
        FixClock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
        openFresh();
        // A failed ASSERT in a helper returns from that helper alone, so the failure has to be
        // asked for here and again after each move.
        if (HasFatalFailure()) return {};
        for (size_t i = 0; i < moves.size(); ++i) {
            const WordTo& move = moves[i];
            // Even moves are put down with Enter and odd ones with Space, so a run of several
            // moves tries both keys.
            if (byKeyboard)
                moveByKeyboard(move, i % 2 == 0 ? Qt::Key_Return : Qt::Key_Space);
            else if (move.slot == 0)
                drag(labelOf(move.word), QPoint(650, 100));
            else
                dropInSlot(move.word, move.slot);
            if (HasFatalFailure()) return {};
        }
        if (byKeyboard) {
            EXPECT_TRUE(TabTo(def.get(),
                              [this] { return QApplication::focusWidget() == def->btn_sprawdz; }));
            Press(def.get(), Qt::Key_Space);
            EXPECT_TRUE(def->CheckDone);
            EXPECT_TRUE(
                TabTo(def.get(), [this] { return QApplication::focusWidget() == def->lbl_exit; }));
            Press(def.get(), Qt::Key_Space);
        } else {
            check();
            QTest::mouseClick(def->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
        }
        EXPECT_FALSE(def->isVisible());
        // The exercise is on the first tab, whose number sits at index 0. The record is read after
        // closing, which is when it is written.
        return StoredRecord(Lesson.TabExerciseNumbers[0]);
    }
    // The bar along the foot of slot d.
    QRect slotBar(int d) const {
        // The bar covers the last three rows of the slot. For a slot at y = 262 and 17 high,
        // bottom() is 278 and the bar takes rows 276 to 278.
        const QRect slot = slotRect(d);
        return {slot.x(), slot.bottom() - 2, slot.width(), 3};
    }
};

} // namespace

TEST_F(DefinitionsByKeyboard, TheKeyboardStoresWhatTheMouseStores) {
    struct Case {
        const char* name;
        std::vector<WordTo> moves;
        int score;
    };
    // Slot d belongs to definition d: river, bread, key, teacher.
    const Case cases[] = {
        {"all right", {{"teacher", 4}, {"river", 1}, {"key", 3}, {"bread", 2}}, 100},
        {"two wrong, one moved on, one back to the bank",
         {{"river", 2}, {"bread", 1}, {"key", 3}, {"teacher", 4}, {"river", 0}, {"key", 2}},
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string byMouse = solve(false, c.moves);
        const std::string byKeyboard = solve(true, c.moves);
        // A round that broke off returns an empty string, which must not reach the decoder below.
        ASSERT_EQ(byMouse.size(), kCW_InfoSize);
        EXPECT_EQ(DecodeCW_Info(byMouse).Score, c.score);
        EXPECT_EQ(DecodeCW_Info(byMouse).Done, 1);
        EXPECT_EQ(byKeyboard, byMouse);
    }
    // Replaces the time that solve fixed and does not undo itself, so it does not stay in force
    // for later tests.
    FixClock(QDateTime());
}

TEST_F(DefinitionsByKeyboard, TheFocusFrameAndTheMarkShowWhereTheWordWouldGo) {
    openFresh();
    // Covers the exercise without the side panel at its right. Counting in the whole area shows
    // that there is no bar anywhere, not merely none at one place.
    const QRect area(0, 0, 700, 600);
    ASSERT_EQ(CountMark(settle(), area, area).inside, 0);

    ASSERT_TRUE(TabTo(def.get(), [this] { return onAWord(); }));
    EXPECT_EQ(QApplication::focusWidget(), def->lbl[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(def->lbl[static_cast<size_t>(i)]->accessibleName(),
                  def->lbl[static_cast<size_t>(i)]->text());
    ASSERT_TRUE(ArrowTo(def.get(), label("key")));
    QImage shot = settle();
    EXPECT_TRUE(FrameAt(shot, FrameOf(label("key"))));
    // The frame must be on the focused word alone. The label to compare with is the first one, or
    // the second if "key" happens to be the first.
    EXPECT_FALSE(FrameAt(shot, FrameOf(def->lbl[0] == label("key") ? def->lbl[1] : def->lbl[0])));

    // Picked up: the bar lies along the foot of slot 1, then of slot 2, then under the word's
    // own place in the bank.
    Press(def.get(), Qt::Key_Space);
    shot = settle();
    // Every pixel of the bar must have the mark's colour, so the count is the width times 3 rows,
    // and the zero below rules out a second bar elsewhere.
    EXPECT_EQ(CountMark(shot, slotBar(1), area).inside, slotBar(1).width() * 3);
    EXPECT_EQ(CountMark(shot, slotBar(1), area).outside, 0);
    // All slots are free, so two steps lead from slot 1 to slot 3. Two more then pass slot 4 and
    // reach the bank.
    Press(def.get(), Qt::Key_Right);
    Press(def.get(), Qt::Key_Right);
    shot = settle();
    EXPECT_EQ(CountMark(shot, slotBar(3), area).inside, slotBar(3).width() * 3);
    EXPECT_EQ(CountMark(shot, slotBar(3), area).outside, 0);
    QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
    EXPECT_TRUE(
        shot.save(QStringLiteral(VANDOREL_SCREENSHOTS) + "/df_keyboard_insertion_mark.png"));
    Press(def.get(), Qt::Key_Right);
    Press(def.get(), Qt::Key_Right);
    const QPoint home = def->HomePositions[static_cast<size_t>(labelOf("key"))];
    // In the bank the bar lies directly below the word's home place, while in a slot it lies
    // inside, along the foot.
    const QRect bankBar(home.x(), home.y() + label("key")->height(), label("key")->width(), 3);
    shot = settle();
    EXPECT_EQ(CountMark(shot, bankBar, area).inside, bankBar.width() * 3);
    EXPECT_EQ(CountMark(shot, bankBar, area).outside, 0);
    // Escape lets go of the word without moving it. Walking over the places and giving up does not
    // count as touching the exercise.
    Press(def.get(), Qt::Key_Escape);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(labelOf("key"))], 0);
    EXPECT_FALSE(def->Touched);
    EXPECT_EQ(CountMark(settle(), area, area).inside, 0);

    // Put into slot 3: centred there, no bar; a slot holding another word is no place.
    Press(def.get(), Qt::Key_Space);
    // The walk starts over slot 1 again and goes round the end: three steps to the left pass the
    // bank and slot 4 and stop at slot 3.
    Press(def.get(), Qt::Key_Left);
    Press(def.get(), Qt::Key_Left);
    Press(def.get(), Qt::Key_Left);
    Press(def.get(), Qt::Key_Return);
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(labelOf("key"))], 3);
    EXPECT_EQ(label("key")->pos(), centredIn(labelOf("key"), 3));
    EXPECT_TRUE(def->Touched);
    shot = settle();
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_TRUE(FrameAt(shot, FrameOf(label("key"))));
    ASSERT_TRUE(ArrowTo(def.get(), label("river")));
    Press(def.get(), Qt::Key_Space);
    EXPECT_EQ(def->Keyboard->Walk.TargetCount(), 4) << "slots 1, 2 and 4 and the bank";

    // A mouse press drops what the keyboard held; frame and bar go.
    QTest::mousePress(def->DxRamka, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(def->DxRamka, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(def->Keyboard->Walk.Holding());
    shot = settle();
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_FALSE(FrameAt(shot, FrameOf(label("river"))));
    EXPECT_EQ(def->State.SlotOf()[static_cast<size_t>(labelOf("river"))], 0);

    // After the check nothing is picked up.
    check();
    // The words can still be reached with Tab after the check. What is refused is picking one up.
    ASSERT_TRUE(TabTo(def.get(), [this] { return onAWord(); }));
    Press(def.get(), Qt::Key_Space);
    EXPECT_FALSE(def->Keyboard->Walk.Holding());
}

// ---- What a screen reader reads ------------------------------------------------------------

TEST_F(Definitions, AScreenReaderReadsTheWordsDefinitionsGapsAndMarksBeforeAndAfterTheCheck) {
    open(kFour);
    auto walk = accessible_walk::Walk(def.get());
    // Nothing that a screen reader reaches may be without a name. The report lists the whole walk
    // when something is.
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
    for (const char* name : {"Polecenie", "Sprawdź", "Definicje", "river", "teacher",
                             "a small piece of metal that opens a lock",
                             "Luka: a small piece of metal that opens a lock", "Tekst 90"})
        EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name))) << name << "\n"
                                                                  << accessible_walk::Report(walk);
    // Each definition is read where it is painted: beside its own slot, with its ink inside.
    const QImage shot = settle();
    const int keySlot = ownSlot("key");
    QAccessibleInterface* key =
        accessible_walk::ChildNamed(def->DxRamka, "a small piece of metal that opens a lock");
    // Stops before a missing definition is used through a null pointer.
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->role(), QAccessible::StaticText);
    // Accessible rectangles are in screen coordinates, while the grabbed picture and slotRect use
    // those of the window.
    const QRect keyRect(def->mapFromGlobal(key->rect().topLeft()), key->rect().size());
    EXPECT_TRUE(hasInk(shot, keyRect));
    // The definition's area has the same top and height as its slot, so the reader finds text and
    // gap on one line.
    EXPECT_EQ(keyRect.top(), slotRect(keySlot).top());
    EXPECT_EQ(keyRect.height(), slotRect(keySlot).height());
    EXPECT_EQ(accessible_walk::ChildNames(def->DxRamka).size(), 4);

    dropInSlot("river", ownSlot("river"));
    dropInSlot("bread", ownSlot("bread"));
    dropInSlot("key", ownSlot("teacher")); // wrong; the slot of "key" stays empty
    check();
    // Walked again, because the first result is a snapshot from before the check.
    walk = accessible_walk::Walk(def.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
    EXPECT_FALSE(walk.Named.contains(QString::fromUtf8("Sprawdź")));
    EXPECT_TRUE(walk.Named.contains("Tekst 71"));
    EXPECT_TRUE(walk.Named.contains(QString::fromUtf8("Błąd: key")))
        << accessible_walk::Report(walk);
    EXPECT_TRUE(walk.Named.contains(QString::fromUtf8("Błąd: puste miejsce")))
        << accessible_walk::Report(walk);
    // Exactly two: one for the wrong word and one for the empty slot. The right answers get no
    // such entry.
    EXPECT_EQ(walk.Named.filter(QString::fromUtf8("Błąd: ")).size(), 2);
    // The mark read as "key" stands by the slot of "teacher".
    const TMImage* teacherMark = def->img[static_cast<size_t>(ownSlot("teacher") - 1)];
    // The cast is needed because Qt's query takes a pointer to a non-const object.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<TMImage*>(teacherMark))
                  ->text(QAccessible::Name),
              QString::fromUtf8("Błąd: key"));
    // The folder changes while the screen stays open. The next walk already reads the other
    // language, so these names are made when they are asked for and not when the screen is built.
    G.LangDir = LangDirOf(1);
    walk = accessible_walk::Walk(def.get());
    EXPECT_TRUE(walk.Named.contains("Mistake: empty place")) << accessible_walk::Report(walk);
    EXPECT_TRUE(walk.Named.contains("Gap: a person who helps people to learn"))
        << accessible_walk::Report(walk);
}

// ---- On the English demo course ---------------------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(DemoCourseScreen, TheParkTextsDefinitionsBeforeAndAfterACheck) {
    TC_DefForm def;

    // The text of the park, whose lesson has a definitions exercise.
    Lesson.LessonKey = "tek_3";
    ASSERT_TRUE(BeginText(3)); // not OpenText: its first tab's screen is not made here
    int position = 0;
    // Looks through the tabs for the exercise code. The position counts from 1, so 0 is left to
    // mean that no such tab was found.
    for (int p = 1; p <= Lesson.TabCount; ++p)
        if (ExerciseCode(Lesson.LessonTabs[static_cast<size_t>(p - 1)]) == "DF") position = p;
    ASSERT_GT(position, 0) << "the park text has a definitions exercise";
    // Seeded just before the screen opens and shuffles, so the screenshots show the same bank on
    // every run.
    RandSeed(7);
    OpenPosition(position);
    media->hide();
    QApplication::processEvents();
    // The picture is not used. Grabbing paints the screen, and the paint is what places the slots
    // that are dragged to below.
    def.grab();
    ASSERT_TRUE(def.isVisible());
    ASSERT_EQ(def.State.ItemCount(), 6);
    for (int k = 0; k < def.State.ItemCount(); ++k)
        EXPECT_TRUE(def.lbl[static_cast<size_t>(k)]->isVisible());
    EXPECT_TRUE(def.grab().save(shots + "/df_loaded.png"));

    // Four words in their own slots, one in a wrong slot, one left in the bank.
    auto labelFor = [&](int d) {
        // Goes from a definition's number to the label with its word, since the bank is shuffled.
        // It gives -1 if no label has it.
        for (int k = 0; k < def.State.ItemCount(); ++k)
            if (def.State.LabelWord()[static_cast<size_t>(k)] == d) return k;
        return -1;
    };
    auto dragTo = [&](int k, QPoint to) {
        TDragWord* label = def.lbl[static_cast<size_t>(k)];
        const QPoint grip(label->width() / 2, label->height() / 2);
        const QPoint from = label->pos() + grip;
        QTest::mousePress(label, Qt::LeftButton, {}, grip);
        // The label's position is read anew at every step, because the label has moved with the
        // step before.
        for (int s = 1; s <= 4; ++s)
            QTest::mouseMove(label, from + (to - from) * s / 4 - label->pos());
        QTest::mouseRelease(label, Qt::LeftButton, {}, to - label->pos());
    };
    for (int d = 1; d <= 4; ++d)
        dragTo(labelFor(d), def.podkl[static_cast<size_t>(d - 1)]->geometry().center());
    // The sixth word goes into the fifth slot, so slot 5 is wrong, slot 6 stays empty and the
    // fifth word is left in the bank.
    dragTo(labelFor(6), def.podkl[4]->geometry().center());
    EXPECT_EQ(def.State.SlotOf()[static_cast<size_t>(labelFor(6))], 5);
    EXPECT_TRUE(def.grab().save(shots + "/df_before_check.png"));

    // The last word on its way over the definitions, then let go there: back to the bank.
    TDragWord* last = def.lbl[static_cast<size_t>(labelFor(5))];
    const QPoint home = last->pos();
    QTest::mousePress(last, Qt::LeftButton, {}, QPoint(last->width() / 2, last->height() / 2));
    // Two moves, so the word is already following when the pointer reaches the definitions.
    QTest::mouseMove(last, QPoint(260, 300) - last->pos());
    QTest::mouseMove(last, QPoint(330, 352) - last->pos());
    // The word follows over the definitions too, though letting go there places it nowhere.
    EXPECT_EQ(last->pos(), QPoint(330 - last->width() / 2, 352 - last->height() / 2));
    EXPECT_TRUE(def.grab().save(shots + "/df_dragging.png"));
    QTest::mouseRelease(last, Qt::LeftButton, {}, QPoint(330, 352) - last->pos());
    EXPECT_EQ(last->pos(), home);

    QTest::mouseClick(def.btn_sprawdz, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(def.GoodCount, 4);
    // 4 of 6 is 66.67 percent, shown rounded to the nearest whole number.
    EXPECT_EQ(def.lbl_proc->text(), "67");
    // Index 4 is slot 5 with the wrong word, index 5 is slot 6 with nothing in it, hence the dash
    // in its hint.
    EXPECT_TRUE(def.img[4]->isVisible());
    EXPECT_TRUE(def.img[5]->isVisible());
    EXPECT_EQ(def.img[5]->toolTip(), "-");
    // The interface text is held in code page 1250 and has to be converted before it can be
    // compared with what the label shows.
    EXPECT_EQ(def.lbl_komentarz->text(), FromCp1250(InterfaceText(71)));
    EXPECT_TRUE(def.grab().save(shots + "/df_after_check.png"));
    def.Close();
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}
#endif
