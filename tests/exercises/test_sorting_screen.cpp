// The sorting screen: its content parser, and the screen opened through the dispatcher and
// driven with the mouse: the word bank and the table, dragging words into columns and back,
// the check with its solution, marks and hints, again, closing, content outside the limits,
// the keyboard's way through it, and the English demo course.

#include "drag_keyboard_steps.h"
#include "exercise_screen_fixture.h"

#include "base/fonts.h"
#include "base/installation.h"
#include "controls/builtin_pictures.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/sorting_content.h"
#include "exercises/sorting_screen.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/accessible_walk.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <map>

using namespace exercise_test;
using namespace accessible_walk;

// ---- The content parser ---------------------------------------------------------------------

namespace {

// One row of the parser table. It holds the input and two sets of expectations, because a number
// can be read faithfully and still be refused: for "9#2#..." categoryCount is 9 while
// screenCategories is 8. Rows are filled by position, so a new field has to go into the same place
// in each entry of kParseCases.
struct ParseCase {
    const char* name;
    std::string content;
    // As read.
    bool countsRead;
    int categoryCount;
    int rows;
    std::vector<std::string> titles;
    std::vector<std::pair<std::string, int>> items;
    // Text after the last complete item that contains no star, such as "never ended" in "y*2#never
    // ended". Trailing blanks do not count as such text, and a word that has its star but no digit
    // becomes an item with category -1 instead.
    std::string unterminated;
    // As the screen keeps it.
    int screenCategories;
    int screenRows;
    // How many items survive the screen's limits. It can be smaller than items.size(): in
    // CategoryBeyondTheColumns four words are read and two are kept, since categories 3 and 0 name
    // no column of a two-column table.
    size_t screenItems;
    std::vector<std::string>
        problemWords; // each must appear in one of the problems; none: no problems
};

// Builds item text in the content's own form: manyItems(2, 1) gives "w1*1#w2*1#". The category
// must be a single digit, because the parser takes one digit after the star and a second one would
// spill into the next word.
std::string manyItems(int n, int category) {
    std::string items;
    for (int k = 1; k <= n; ++k)
        items += "w" + std::to_string(k) + "*" + std::to_string(category) + "#";
    return items;
}

// The list the parser should return for manyItems with the same arguments. Both functions form the
// word as "w" plus the number from 1, so a change to that pattern must be made in both.
std::vector<std::pair<std::string, int>> manyItemsRead(int n, int category) {
    std::vector<std::pair<std::string, int>> items;
    for (int k = 1; k <= n; ++k)
        items.push_back({"w" + std::to_string(k), category});
    return items;
}

// The rows pin the limits from both sides: 8 categories, 19 rows, 40 words, and at least 2 words.
// They also pin how one item is read: text up to the star, one digit, then one character skipped
// unseen. So in "x*12#y*2#" x gets category 1, the 2 is skipped in place of the hash, and the next
// word begins with that hash and reads "#y". The words in the last field are pieces of the Polish
// messages, so rewording a message can fail a row.
const ParseCase kParseCases[] = {
    {"WellFormed",
     "2#4#Tom#Lucy#eggs*1#bacon*2#",
     true,
     2,
     4,
     {"Tom", "Lucy"},
     {{"eggs", 1}, {"bacon", 2}},
     "",
     2,
     4,
     2,
     {}},
    {"WordsTrimmedTitlesNot",
     "2#3# Tom #Lucy#  tea with milk  *1#\tbread *2#",
     true,
     2,
     3,
     {" Tom ", "Lucy"},
     {{"tea with milk", 1}, {"bread", 2}},
     "",
     2,
     3,
     2,
     {}},
    {"NumbersTrimmed",
     " 2 # 3 #A#B#x*1#y*2#",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", 2}},
     "",
     2,
     3,
     2,
     {}},
    {"LastItemWithoutItsHash",
     "2#3#A#B#x*1#y*2",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", 2}},
     "",
     2,
     3,
     2,
     {}},
    {"TrailingBlanksEndTheItems",
     "2#3#A#B#x*1#y*2#   ",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", 2}},
     "",
     2,
     3,
     2,
     {}},
    {"TextWithoutStarIsLeftOut",
     "2#3#A#B#x*1#y*2#never ended",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", 2}},
     "never ended",
     2,
     3,
     2,
     {"*"}},
    {"TheCharacterAfterTheDigitIsSkippedWhateverItIs",
     "2#3#A#B#x*1;y*2#",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", 2}},
     "",
     2,
     3,
     2,
     {}},
    {"TwoDigitsMakeTheSecondPartOfTheNextWord",
     "2#3#A#B#x*12#y*2#",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"#y", 2}},
     "",
     2,
     3,
     2,
     {}},
    {"StarAtTheVeryEnd",
     "2#3#A#B#x*1#y*",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", -1}},
     "",
     2,
     3,
     1,
     {"wyraz nr 2", "co najmniej 2"}},
    {"NoDigitAfterTheStar",
     "2#3#A#B#x*1#y*z#v*2#",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", -1}, {"v", 2}},
     "",
     2,
     3,
     2,
     {"wyraz nr 2"}},
    {"CategoryBeyondTheColumns",
     "2#3#A#B#x*1#y*3#z*0#v*2#",
     true,
     2,
     3,
     {"A", "B"},
     {{"x", 1}, {"y", 3}, {"z", 0}, {"v", 2}},
     "",
     2,
     3,
     2,
     {"wyraz nr 2", "wyraz nr 3"}},
    {"CountNotANumber", "two#3#A#B#x*1#y*2#", false, 0, 0, {}, {}, "", 0, 0, 0, {"liczbami"}},
    {"RowsMissing", "2", false, 0, 0, {}, {}, "", 0, 0, 0, {"liczbami"}},
    {"Empty", "", false, 0, 0, {}, {}, "", 0, 0, 0, {"liczbami"}},
    {"EmptyCountReadsAsNought",
     "#3#x*1#",
     true,
     0,
     3,
     {},
     {{"x", 1}},
     "",
     0,
     3,
     0,
     {"kategorii 0", "wyraz nr 1", "co najmniej 2"}},
    {"NineCategoriesKeepEight",
     "9#2#1#2#3#4#5#6#7#8#9#a*8#b*9#c*1#",
     true,
     9,
     2,
     {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
     {{"a", 8}, {"b", 9}, {"c", 1}},
     "",
     8,
     2,
     2,
     {"kategorii 9", "wyraz nr 2"}},
    {"NegativeCount",
     "-1#3#x*1#y*1#",
     true,
     -1,
     3,
     {},
     {{"x", 1}, {"y", 1}},
     "",
     0,
     3,
     0,
     {"kategorii -1", "wyraz nr 1"}},
    {"HugeCountTakesWhatThereIs",
     "1000000#3#A#B#",
     true,
     1000000,
     3,
     {"A", "B"},
     {},
     "",
     8,
     3,
     0,
     {"kategorii 1000000", "tytułów", "co najmniej 2"}},
    {"TitlesMissing", "3#3#A#", true, 3, 3, {"A"}, {}, "", 3, 3, 0, {"tytułów", "co najmniej 2"}},
    {"TwentyRowsKeepNineteen",
     "1#20#A#x*1#y*1#",
     true,
     1,
     20,
     {"A"},
     {{"x", 1}, {"y", 1}},
     "",
     1,
     19,
     2,
     {"wierszy 20"}},
    {"NoRows",
     "1#0#A#x*1#y*1#",
     true,
     1,
     0,
     {"A"},
     {{"x", 1}, {"y", 1}},
     "",
     1,
     0,
     2,
     {"wierszy 0", "tylko 0"}},
    {"MoreWordsThanRows",
     "2#1#A#B#x*1#y*1#z*2#",
     true,
     2,
     1,
     {"A", "B"},
     {{"x", 1}, {"y", 1}, {"z", 2}},
     "",
     2,
     1,
     3,
     {"kategoria 1 ma 2"}},
    {"FortyWords",
     "1#19#A#" + manyItems(40, 1),
     true,
     1,
     19,
     {"A"},
     manyItemsRead(40, 1),
     "",
     1,
     19,
     40,
     {"kategoria 1 ma 40"}},
    {"FortyOneWordsKeepForty",
     "1#19#A#" + manyItems(41, 1),
     true,
     1,
     19,
     {"A"},
     manyItemsRead(41, 1),
     "",
     1,
     19,
     40,
     {"więcej niż 40", "nr 41"}},
};

class DdContentParsing : public ::testing::TestWithParam<ParseCase> {};

} // namespace

// Runs a row through both stages. ParseDdContent must report the content as written, even when the
// values are impossible, and DdScreenContent then cuts it to what the screen can show and words
// the problems.
TEST_P(DdContentParsing, ReadsAndKeepsWhatTheScreenShows) {
    const ParseCase& c = GetParam();
    const TDdContent parsed = ParseDdContent(c.content);
    EXPECT_EQ(parsed.CountsRead, c.countsRead);
    EXPECT_EQ(parsed.CategoryCount, c.categoryCount);
    EXPECT_EQ(parsed.Rows, c.rows);
    EXPECT_EQ(parsed.Titles, c.titles);
    // Text and category are copied into pairs so that the whole list can be compared with the row
    // in one step, in the order the words were written.
    std::vector<std::pair<std::string, int>> items;
    for (const TDdItem& item : parsed.Items)
        items.push_back({item.Text, item.Category});
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(parsed.Unterminated, c.unterminated);

    // The second stage works from the parsed result, not from the text. A wrong value that the
    // first stage had quietly corrected could no longer be reported here.
    const TDdScreenContent screen = DdScreenContent(parsed);
    EXPECT_EQ(screen.CategoryCount, c.screenCategories);
    EXPECT_EQ(screen.Rows, c.screenRows);
    // The title list has to match the number of columns kept, even when fewer titles were written.
    // In TitlesMissing one title is read for three categories and the screen content still holds
    // three, so a column number can index the list without a check.
    EXPECT_EQ(screen.Titles.size(), static_cast<size_t>(c.screenCategories));
    EXPECT_EQ(screen.Items.size(), c.screenItems);
    // A kept item names an existing column, from 1 up to CategoryCount. The screen can therefore
    // use the category as a column index; the -1 of a word without a digit and the 3 of a
    // two-column table must be gone by now.
    for (const TDdItem& item : screen.Items) {
        EXPECT_GE(item.Category, 1);
        EXPECT_LE(item.Category, screen.CategoryCount);
    }
    // The messages are joined so that an expected word may stand in whichever of them mentions it.
    // The joined text is also what a failure prints.
    std::string all;
    for (const std::string& problem : screen.Problems)
        all += problem + " | ";
    // An empty problemWords is a claim of its own, namely that no problem is reported. Without
    // this branch a false alarm on good content would pass, as the loop below would have nothing
    // to look for.
    if (c.problemWords.empty()) {
        EXPECT_TRUE(screen.Problems.empty()) << all;
    }
    for (const std::string& word : c.problemWords)
        EXPECT_NE(all.find(word), std::string::npos) << word << " in " << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, DdContentParsing, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             // GoogleTest builds the test's name from this string, so the names in
                             // the table must be unique and made of letters and digits, without
                             // spaces.
                             return std::string(info.param.name);
                         });

// ---- The screen -----------------------------------------------------------------------------

namespace {

// A light colour whose channels add up to 665. The title test counts a pixel as ink when its sum
// is below 200, so the background cannot be mistaken for lettering.
const QColor kBmpBackground(200, 225, 240);

// Two categories of four rows, eight words (the demo course's café exercise, shortened titles).
const std::string kBreakfast = "2#4#Tom#Lucy#eggs*1#bacon*1#sausages*1#tea with "
                               "milk*1#pancakes*2#fruit and honey*2#orange juice*2#cappuccino*2#";

// Fixture for the mouse tests. It owns one form per test and translates between what a test talks
// about (word numbers, columns, slots) and the form's pixels. Item, column and slot numbers start
// at 1; column 0 means the bank and slot row 0 the titles.
class Sorting : public ExerciseScreenTest {
protected:
    // The order matters: the base class prepares the course first, then the bitmap is written into
    // it and the path cache is cleared, and the form comes last. The form is thus made when the
    // background it will show is already on disk.
    void SetUp() override {
        ExerciseScreenTest::SetUp();
        // This screen's background is a bitmap.
        course.writePicture("cd/teksty/pic.bmp", 700, 600, kBmpBackground);
        ClearPathCache();
        dd = std::make_unique<TC_DDForm>();
    }
    void TearDown() override {
        // The form goes before the base class takes down what it was built on, the reverse of the
        // order in SetUp.
        dd.reset();
        ExerciseScreenTest::TearDown();
    }

    // Opens a lesson of one sorting exercise and returns the picture of the form once it has
    // settled. In p a value of -1 leaves that place to the screen's own layout, for example a
    // centred table; other values are pixel positions, as the test of the parameters shows.
    QImage open(const std::string& content,
                std::array<int, 10> p = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}) {
        TCwiczenie e = Exercise("DD", content);
        e.P = p;
        OpenLesson({e});
        return Settle(dd.get());
    }

    // The item number (label number) showing this word, or 0.
    int item(const std::string& text) const {
        // The words are shuffled when the exercise opens, so the number of a word differs with the
        // state of the generator. Tests look a word up by its text for this reason, and the texts
        // within one exercise have to differ for the answer to be clear.
        for (int k = 1; k <= dd->State.ItemCount(); ++k)
            if (dd->State.ItemTexts()[k] == text) return k;
        ADD_FAILURE() << "no word " << text;
        return 0;
    }
    // Item numbers start at 1 and the label array at 0. A caller must pass at least 1, which is
    // why tests assert that a slot is filled before they ask for its label.
    TDragWord* label(int k) const { return dd->lbl[k - 1]; }

    // Presses word k at its middle, moves the pointer through the form points and releases
    // it at the last one, as a learner dragging it does.
    void drag(int k, const std::vector<QPoint>& path) {
        TDragWord* word = label(k);
        QTest::mousePress(word, Qt::LeftButton, {}, QPoint(word->width() / 2, word->height() / 2));
        // The events go to the word itself, as it keeps receiving them while it is pressed. The
        // word moves under the pointer, so its own coordinates have to be worked out afresh for
        // each point; a value computed before the loop would point somewhere else after the first
        // move. The path must hold at least one point, because the release uses its last one.
        for (const QPoint& point : path)
            QTest::mouseMove(word, word->mapFrom(dd.get(), point));
        QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(dd.get(), path.back()));
    }
    void drag(int k, QPoint to) { drag(k, std::vector<QPoint>{to}); }

    // A point in slot row s (0: the title row) of column c.
    QPoint inColumn(int c, int s = 1) const {
        // Rows are 20 pixels high and the title row is row 0, so with the table at 240 slot 1 has
        // its middle at 240 + 20 + 10 = 270.
        return {dd->ColumnRects[c].Left + dd->ColumnWidth / 2, dd->TableTop + 20 * s + 10};
    }
    // Where word k stands in slot s of column c.
    QPoint slotPosition(int k, int c, int s) const {
        // The word is centred in the slot both ways, then shifted by 9 from the column rectangle's
        // left. With a column 100 wide starting at 47 and a word 60 by 16, slot 1 of a table at
        // 240 gives x = 20 + 47 + 9 = 76 and y = 240 + 20 + 2 = 262.
        const TDragWord* word = label(k);
        return {(dd->ColumnWidth - word->width()) / 2 + dd->ColumnRects[c].Left + 9,
                dd->TableTop + 20 * s + (20 - word->height()) / 2};
    }
    void check() { QTest::mouseClick(dd->btn_ok, Qt::LeftButton, {}, QPoint(10, 10)); }
    void hover(QPoint point) {
        // The event is made by hand with no button down and sent straight to the paint box,
        // whatever lies over that point. sendEvent returns after it has been handled, so the tool
        // tip and the cursor can be read on the next line.
        QMouseEvent move(QEvent::MouseMove, point, dd->PaintBox2->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, {});
        QApplication::sendEvent(dd->PaintBox2, &move);
    }
    // Whether the exclamation mark is drawn with its top left at (x, y).
    static bool markAt(const QImage& shot, int x, int y) {
        // Compares the picture with the screenshot pixel by pixel. Pixels that are partly or
        // wholly transparent mix with what lies behind them and are left out. The test for opaque
        // > 0 keeps a picture without solid pixels from matching everywhere.
        const QImage& mark = BuiltinPicture("tmp_wykrzykniczek");
        int opaque = 0, same = 0;
        for (int my = 0; my < mark.height(); ++my)
            for (int mx = 0; mx < mark.width(); ++mx) {
                const QColor c = mark.pixelColor(mx, my);
                if (c.alpha() != 255) continue;
                ++opaque;
                if (shot.pixelColor(x + mx, y + my).rgb() == c.rgb()) ++same;
            }
        return opaque > 0 && same == opaque;
    }

    std::unique_ptr<TC_DDForm> dd;
};

} // namespace

TEST_F(Sorting, LoadsTheWordsAndLaysOutTheBankAndTheTable) {
    const QImage shot = open(kBreakfast);
    ASSERT_TRUE(dd->isVisible());
    EXPECT_EQ(Lesson.CurrentScreen, dd.get());
    EXPECT_EQ(dd->State.CategoryCount(), 2);
    // One more than the 4 rows of the content, because the title row is counted. Slot loops
    // therefore run from 1 to RowCount() - 1.
    EXPECT_EQ(dd->State.RowCount(), 5);
    EXPECT_EQ(dd->State.CategoryTitles()[1], "Tom");
    EXPECT_EQ(dd->State.CategoryTitles()[2], "Lucy");
    ASSERT_EQ(dd->State.ItemCount(), 8);
    const std::map<std::string, int> expected = {
        {"eggs", 1},     {"bacon", 1},           {"sausages", 1},     {"tea with milk", 1},
        {"pancakes", 2}, {"fruit and honey", 2}, {"orange juice", 2}, {"cappuccino", 2}};
    // Compared as a map because the shuffle makes the order unknown. What must hold is that a word
    // and its category travelled together through the swaps.
    std::map<std::string, int> found;
    for (int k = 1; k <= 8; ++k)
        found[dd->State.ItemTexts()[k]] = dd->State.ItemCategory()[k];
    EXPECT_EQ(found, expected);

    // Columns as wide as the widest word (in the words' font) plus 18, centred in 670.
    const QFontMetrics metrics(FontOf(QStringLiteral("Arial"), 10));
    // Measured here with the font the words use, not written as a number, because the advance of a
    // text depends on the fonts installed. If the width came out as 118, the table would start at
    // (670 - 236) / 2 = 217.
    const int width = metrics.horizontalAdvance(QStringLiteral("fruit and honey")) + 18;
    EXPECT_EQ(dd->ColumnWidth, width);
    EXPECT_EQ(dd->TableLeft, (670 - 2 * width) / 2);
    EXPECT_EQ(dd->TableTop, 240);
    EXPECT_EQ(dd->BankTop, 140);
    for (int c = 1; c <= 2; ++c) {
        // A column's rectangle starts 3 pixels left of its share of the table. Neighbouring
        // rectangles share an edge, as Right is Left plus the width, which matters for a drop
        // exactly on the border.
        EXPECT_EQ(dd->ColumnRects[c].Left, dd->TableLeft + (c - 1) * width - 3);
        EXPECT_EQ(dd->ColumnRects[c].Right, dd->ColumnRects[c].Left + width);
        EXPECT_EQ(dd->ColumnRects[c].Top, 240);
        EXPECT_EQ(dd->ColumnRects[c].Bottom, 240 + 5 * 20);
    }
    EXPECT_EQ(dd->lbl_komentarz->pos(), QPoint(dd->TableLeft, 240 - 45));
    EXPECT_FALSE(dd->lbl_komentarz->isVisible());
    // The height is taken from the widget itself, so this line checks the left edge, the top and
    // the width of 641 and says nothing about the height.
    EXPECT_EQ(dd->PaintBox1->geometry(), QRect(16, 105, 657 - 16, dd->PaintBox1->height()))
        << "ends at 657";
    EXPECT_EQ(dd->PaintBox2->geometry(), QRect(0, 0, 700, 600));

    // The bank: rows from (30, 140), the words 20 pixels apart, a row ending where the next
    // word would pass 600 pixels.
    int x = 0, y = 140;
    // Goes over the 40 labels, the highest number of words an exercise may have. Labels beyond the
    // word count must stay hidden, otherwise empty or old words would show in the bank.
    for (int k = 1; k <= 40; ++k) {
        TDragWord* word = label(k);
        EXPECT_EQ(word->isVisible(), k <= 8) << k;
        if (k > 8) continue;
        EXPECT_EQ(word->text().toStdString(), dd->State.ItemTexts()[k]);
        EXPECT_EQ(word->width(), metrics.horizontalAdvance(word->text()));
        EXPECT_EQ(word->height(), metrics.height());
        // The same wrapping rule as the screen's, recomputed from the real widths. The 30 pixel
        // margin is not part of x: a word 60 wide at x = 550 would end at 610 and starts a new
        // row, while one ending at exactly 600 stays.
        if (x + word->width() > 600) {
            x = 0;
            y += word->height();
        }
        EXPECT_EQ(word->pos(), QPoint(30 + x, y)) << dd->State.ItemTexts()[k];
        EXPECT_EQ(dd->HomePositions[k], word->pos());
        EXPECT_EQ(word->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(word->palette().color(QPalette::WindowText).rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(dd->State.ItemColumn()[k], 0);
        x += word->width() + 20;
    }

    // The background is the exercise's bitmap; the titles are drawn at their columns' middle.
    EXPECT_TRUE(dd->Label1->text().endsWith(QStringLiteral("pic.bmp")))
        << dd->Label1->text().toStdString();
    EXPECT_EQ(shot.pixelColor(5, 590).rgb(), kBmpBackground.rgb());
    QFont bold = FontOf(QStringLiteral("MS Sans Serif"), 8);
    bold.setBold(true);
    const QFontMetrics titleMetrics(bold);
    for (int c = 1; c <= 2; ++c) {
        const QString title = QString::fromStdString(dd->State.CategoryTitles()[c]);
        // The title is centred within the table's share, from TableLeft, and not within the column
        // rectangle, which lies 3 pixels further left.
        const int left =
            dd->TableLeft + (c - 1) * width + (width - titleMetrics.horizontalAdvance(title)) / 2;
        int ink = 0, outside = 0;
        for (int y = 240; y < 260; ++y)
            for (int px = dd->ColumnRects[c].Left; px < dd->ColumnRects[c].Right; ++px) {
                const QColor colour = shot.pixelColor(px, y);
                // A sum below 200 means dark lettering. Dark pixels are then sorted into those
                // within the title's expected box and those elsewhere in the title row. Requiring
                // some inside and none outside proves the position without comparing glyph shapes.
                if (colour.red() + colour.green() + colour.blue() >= 200) continue;
                if (px >= left && px < left + titleMetrics.horizontalAdvance(title) + 1 &&
                    y >= 243 && y < 243 + titleMetrics.height())
                    ++ink;
                else
                    ++outside;
            }
        EXPECT_GT(ink, 10) << "title " << c;
        EXPECT_EQ(outside, 0) << "title " << c;
    }
    // No lines are drawn: the table's slots show the background.
    EXPECT_EQ(shot.pixelColor(dd->ColumnRects[1].Left + 3, 280).rgb(), kBmpBackground.rgb());
}

TEST_F(Sorting, TheParametersPlaceTheTableTheBankAndTheComment) {
    // The places in the array are, in order: media button x and y, instruction x and y, table left
    // and top, one left at -1, then the top of the bank. The expected values below follow from
    // them.
    open(kBreakfast, {20, 30, 40, 90, 50, 300, -1, 200, -1, -1});
    EXPECT_EQ(dd->btn_media->pos(), QPoint(20, 30));
    EXPECT_EQ(dd->PaintBox1->pos(), QPoint(40, 90));
    EXPECT_EQ(dd->PaintBox1->width(), 617) << "clamped to end at 657";
    EXPECT_EQ(dd->TableLeft, 50);
    EXPECT_EQ(dd->TableTop, 300);
    EXPECT_EQ(dd->BankTop, 200);
    // 50 - 3, so the column rectangles move along with the table. The comment below likewise stays
    // 45 pixels above the table's top: 300 - 45 = 255.
    EXPECT_EQ(dd->ColumnRects[1].Left, 47);
    EXPECT_EQ(dd->lbl_komentarz->pos(), QPoint(50, 255));
    EXPECT_EQ(dd->HomePositions[1], QPoint(30, 200));
}

TEST_F(Sorting, TheShuffleDrawsFromTheGeneratorWithoutReseeding) {
    // The same seed gives the same order; the order is what 2 x 8 swaps of two different
    // positions drawn from the generator give.
    const auto parsed = DdScreenContent(ParseDdContent(kBreakfast));
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        // The generator is seeded twice with the same number, once for the order worked out here
        // and once before the screen opens. The test fails if opening the exercise reseeds the
        // generator or draws from it before the shuffle.
        RandSeed(seed);
        std::vector<std::string> order;
        for (const TDdItem& i : parsed.Items)
            order.push_back(i.Text);
        const int n = static_cast<int>(order.size());
        for (int round = 0; round < 2 * n; ++round) {
            int i = 0, j = 0;
            // Both positions are drawn again when they are equal. The number of draws is part of
            // the expected result: drawing just the second one again would use up fewer numbers
            // and shift the swaps that follow.
            do {
                i = Random(n);
                j = Random(n);
            } while (i == j);
            std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        }
        RandSeed(seed);
        // The form is still showing the exercise of the previous seed, so it is hidden and the
        // lesson reset before the next opening. No random number may be drawn between the seeding
        // above and the shuffle.
        dd->hide();
        ResetLesson();
        open(kBreakfast);
        std::vector<std::string> shown;
        for (int k = 1; k <= 8; ++k)
            shown.push_back(dd->State.ItemTexts()[k]);
        EXPECT_EQ(shown, order) << "seed " << seed;
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(label(k)->text().toStdString(), dd->State.ItemTexts()[k]);
    }
}

TEST_F(Sorting, ABankRowEndsWhereTheNextWordWouldPass600Pixels) {
    // Twelve words of different widths wrap over several rows.
    std::string content = "1#19#Things#";
    // The words are 5, 7, 9 and so on up to 27 letters long. Different lengths give different
    // widths and make the texts distinct, and the sum is far too wide for a single row.
    for (int k = 1; k <= 12; ++k)
        content += std::string(static_cast<size_t>(3 + 2 * k), 'm') + "*1#";
    open(content);
    ASSERT_EQ(dd->State.ItemCount(), 12);
    int x = 0, y = 140, rows = 1;
    for (int k = 1; k <= 12; ++k) {
        TDragWord* word = label(k);
        if (x + word->width() > 600) {
            x = 0;
            y += word->height();
            ++rows;
        }
        EXPECT_EQ(word->pos(), QPoint(30 + x, y)) << k;
        EXPECT_LE(word->geometry().right(), 30 + 600);
        x += word->width() + 20;
    }
    // Guards the test itself. If a narrow font let the words fit into fewer rows, the wrapping
    // branch above would hardly be exercised.
    EXPECT_GE(rows, 3);
}

TEST_F(Sorting, ADraggedWordFollowsThePointerAndDropsIntoTheFirstFreeSlot) {
    open(kBreakfast);
    const int eggs = item("eggs");
    const int bacon = item("bacon");
    TDragWord* word = label(eggs);

    // Pressing starts the drag: the word comes to the front and the exercise is touched.
    QTest::mousePress(word, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dd->DraggedLabel, word);
    EXPECT_TRUE(dd->Touched);
    EXPECT_TRUE(dd->State.AnyDrag());
    // Qt keeps the children of a widget in stacking order, and raising one puts it at the end of
    // the list. The dragged word must be last, or it would pass behind other words.
    EXPECT_EQ(dd->children().indexOf(word), dd->children().size() - 1) << "brought to the front";
    // Over the background the word follows: its left at px - width / 2 + 9, its top at py - height
    // / 2.
    const QPoint over(300, 400);
    QTest::mouseMove(word, word->mapFrom(dd.get(), over));
    // The position depends on the pointer and the word's size and not on where the word was
    // gripped: it was pressed at (5, 5), yet a word 40 wide has its left at 300 - 20 + 9 = 289.
    EXPECT_EQ(word->pos(), QPoint(300 - word->width() / 2 + 9, 400 - word->height() / 2));
    // Over the instruction too.
    const QPoint overInstruction(200, 120);
    QTest::mouseMove(word, word->mapFrom(dd.get(), overInstruction));
    EXPECT_EQ(word->pos(), QPoint(200 - word->width() / 2 + 9, 120 - word->height() / 2));
    // Over the side panel it stays where it was.
    const QPoint before = word->pos();
    // The point (750, 550) lies right of the 700 pixels the background covers. The drag is still
    // going on, so the following move over the table picks the word up again from where it
    // stopped.
    QTest::mouseMove(word, word->mapFrom(dd.get(), QPoint(750, 550)));
    EXPECT_EQ(word->pos(), before);
    QTest::mouseMove(word, word->mapFrom(dd.get(), inColumn(1, 3)));
    QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(dd.get(), inColumn(1, 3)));
    EXPECT_EQ(dd->DraggedLabel, nullptr);

    // Dropped low in column 1: it takes slot 1, centred in the column.
    EXPECT_EQ(dd->State.Slots()[1][1], eggs);
    EXPECT_EQ(dd->State.ItemColumn()[eggs], 1);
    EXPECT_EQ(word->pos(), slotPosition(eggs, 1, 1));
    // The next word dropped on the title row takes slot 2.
    drag(bacon, inColumn(1, 0));
    EXPECT_EQ(dd->State.Slots()[1][2], bacon);
    EXPECT_EQ(label(bacon)->pos(), slotPosition(bacon, 1, 2));

    // Out of the column and back to the bank: the slot is freed and the word goes home.
    drag(eggs, QPoint(300, 500));
    EXPECT_EQ(dd->State.Slots()[1][1], 0);
    EXPECT_EQ(dd->State.ItemColumn()[eggs], 0);
    EXPECT_EQ(word->pos(), dd->HomePositions[eggs]);
    // A word dropped within its own column moves to the first free slot, above its old one.
    drag(bacon, inColumn(1, 4));
    EXPECT_EQ(dd->State.Slots()[1][1], bacon);
    EXPECT_EQ(dd->State.Slots()[1][2], 0);
    EXPECT_EQ(label(bacon)->pos(), slotPosition(bacon, 1, 1));
    // Into the other column.
    drag(bacon, {QPoint(300, 400), inColumn(2, 2)});
    EXPECT_EQ(dd->State.Slots()[1][1], 0);
    EXPECT_EQ(dd->State.Slots()[2][1], bacon);
    EXPECT_EQ(dd->State.ItemColumn()[bacon], 2);
}

TEST_F(Sorting, ADragThroughTheWindowSystemReachesThePressedWord) {
    // Events as the desktop delivers them, to the window at its coordinates: the moves and
    // the release go to the pressed word although the pointer leaves it.
    open(kBreakfast);
    // The form is a top-level window, so form coordinates and window coordinates are the same and
    // no mapping is needed. The other drags send events to the label directly and could not show
    // that Qt routes the moves to it.
    QWindow* window = dd->windowHandle();
    ASSERT_NE(window, nullptr);
    const int eggs = item("eggs");
    TDragWord* word = label(eggs);
    const QPoint start = word->geometry().center();
    const QPoint to = inColumn(1, 2);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    EXPECT_EQ(dd->DraggedLabel, word);
    QTest::mouseMove(window, QPoint(320, 420));
    EXPECT_EQ(word->pos(), QPoint(320 - word->width() / 2 + 9, 420 - word->height() / 2));
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    EXPECT_EQ(dd->DraggedLabel, nullptr);
    EXPECT_EQ(dd->State.Slots()[1][1], eggs);
    EXPECT_EQ(word->pos(), slotPosition(eggs, 1, 1));
}

// A drag is started by the left button alone, but it is ended by the release of either one. The
// events go through the window so that both buttons are down at once, as on a real desktop.
TEST_F(Sorting, TheRightButtonStartsNoDragButItsReleaseDropsTheDraggedWord) {
    open(kBreakfast);
    QWindow* window = dd->windowHandle();
    ASSERT_NE(window, nullptr);
    const int eggs = item("eggs");
    TDragWord* word = label(eggs);
    const QPoint start = word->geometry().center();
    QTest::mousePress(window, Qt::RightButton, {}, start);
    EXPECT_EQ(dd->DraggedLabel, nullptr);
    EXPECT_FALSE(dd->Touched);
    QTest::mouseRelease(window, Qt::RightButton, {}, start);
    EXPECT_EQ(word->pos(), dd->HomePositions[eggs]);

    // Dragged with the left button, the word drops where the right button is let go.
    const QPoint to = inColumn(1, 2);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    EXPECT_EQ(dd->DraggedLabel, word);
    QTest::mouseMove(window, to);
    QTest::mousePress(window, Qt::RightButton, {}, to);
    EXPECT_EQ(dd->DraggedLabel, word) << "the right press changes nothing";
    QTest::mouseRelease(window, Qt::RightButton, {}, to);
    EXPECT_EQ(dd->DraggedLabel, nullptr);
    EXPECT_EQ(dd->State.Slots()[1][1], eggs);
    EXPECT_EQ(word->pos(), slotPosition(eggs, 1, 1));
    // The rest of the left button's drag moves nothing.
    QTest::mouseMove(window, QPoint(300, 400));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_EQ(word->pos(), slotPosition(eggs, 1, 1));
    EXPECT_EQ(dd->State.Slots()[1][1], eggs);
}

TEST_F(Sorting, APressedWordKeepsItsPointerShapeBeforeAndAfterTheCheck) {
    open(kBreakfast);
    // The second pass runs on the same form after the check, when words no longer react to being
    // dragged and show the arrow. In the first pass the release at (300, 400) is below the table,
    // which ends at 340, so the word is back in the bank before the check.
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "after the check" : "before the check");
        if (checked) check();
        const Qt::CursorShape shape = checked ? Qt::ArrowCursor : Qt::PointingHandCursor;
        TDragWord* word = label(item("bacon"));
        QTest::mousePress(word, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(word->cursor().shape(), shape);
        QTest::mouseMove(word, word->mapFrom(dd.get(), QPoint(300, 400)));
        EXPECT_EQ(word->cursor().shape(), shape);
        QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(dd.get(), QPoint(300, 400)));
        EXPECT_EQ(word->cursor().shape(), shape);
    }
}

TEST_F(Sorting, AWordDroppedOnAFullColumnGoesBackToTheBank) {
    open("2#2#A#B#a1*1#a2*1#b1*2#b2*2#");
    const int words[] = {item("a1"), item("b1"), item("b2")};
    // b1 belongs to the other category and is accepted all the same: before the check a column
    // takes whatever fits. With two rows the third word finds no free slot.
    drag(words[0], inColumn(1));
    drag(words[1], inColumn(1));
    drag(words[2], inColumn(1));
    EXPECT_EQ(dd->State.Slots()[1][1], words[0]);
    EXPECT_EQ(dd->State.Slots()[1][2], words[1]);
    EXPECT_EQ(dd->State.ItemColumn()[words[2]], 0);
    EXPECT_EQ(label(words[2])->pos(), dd->HomePositions[words[2]]);
    // The slot array reaches beyond the rows in use. A refused word must not be parked in one of
    // the slots under the table, which would leave it recorded there while it shows in the bank.
    for (int s = 3; s <= 20; ++s)
        EXPECT_EQ(dd->State.Slots()[1][s], 0) << s;
}

TEST_F(Sorting, TheDropAreaIncludesItsEdges) {
    open("2#3#A#B#a*1#b*2#c*1#");
    struct Drop {
        const char* what;
        QPoint p;
        int column; // where the word lands, 0 in the bank
    };
    const TDdRect& r1 = dd->ColumnRects[1];
    const TDdRect& r2 = dd->ColumnRects[2];
    // The rectangles include all four edges, so Left, Top, Right and Bottom still hit and one
    // pixel further misses. A miss anywhere means the bank.
    const Drop drops[] = {{"left top corner of column 1", {r1.Left, r1.Top}, 1},
                          {"left of column 1", {r1.Left - 1, r1.Top + 10}, 0},
                          {"right bottom corner of column 2", {r2.Right, r2.Bottom}, 2},
                          {"right of column 2", {r2.Right + 1, r2.Top + 10}, 0},
                          {"below column 2", {r2.Left + 10, r2.Bottom + 1}, 0},
                          {"above column 2", {r2.Left + 10, r2.Top - 1}, 0},
                          {"just inside column 2", {r2.Left + 1, r2.Top + 10}, 2}};
    const int k = item("a");
    // The word is not sent home between drops; each one starts where the last left it. That is
    // sound because the column is decided from the release point, and mapFrom is asked again with
    // the word's current position.
    for (const Drop& d : drops) {
        // The release alone decides: press, then release there.
        TDragWord* word = label(k);
        QTest::mousePress(word, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(dd.get(), d.p));
        EXPECT_EQ(dd->State.ItemColumn()[k], d.column) << d.what;
    }
    // The shared edge of columns 1 and 2 belongs to column 1, which is tried first.
    const QPoint shared(r1.Right, r1.Top + 10);
    // Makes sure the point really lies on both rectangles. If the columns were ever set apart, the
    // drop below would no longer test which of them wins.
    ASSERT_EQ(shared.x(), r2.Left);
    drag(k, shared);
    EXPECT_EQ(dd->State.ItemColumn()[k], 1);
}

TEST_F(Sorting, TheCheckSendsWrongWordsBackFillsInTheSolutionAndMarksTheSlots) {
    open(kBreakfast);
    const int eggs = item("eggs"), bacon = item("bacon"), pancakes = item("pancakes"),
              juice = item("orange juice");
    // The order of the drops fixes the slots used below, since a word takes the first free slot of
    // its column: eggs 1 and pancakes 2 in Tom, bacon 1 and juice 2 in Lucy.
    drag(eggs, inColumn(1));     // right, slot 1 of Tom
    drag(pancakes, inColumn(1)); // wrong, slot 2 of Tom
    drag(bacon, inColumn(2));    // wrong, slot 1 of Lucy
    drag(juice, inColumn(2));    // right, slot 2 of Lucy
    check();

    EXPECT_TRUE(dd->CheckDone);
    // The words still in the bank count as wrong too: 2 misplaced and 4 never moved make 6. Two
    // good ones of 8 give the 25 shown.
    EXPECT_EQ(dd->GoodCount, 2);
    EXPECT_EQ(dd->BadCount, 6);
    EXPECT_EQ(dd->lbl_proc->text(), "25");
    EXPECT_TRUE(dd->lbl_proc->isVisible());
    EXPECT_TRUE(dd->ptoc_panel->isVisible());
    EXPECT_FALSE(dd->btn_ok->isVisible());
    EXPECT_TRUE(dd->lbl_jeszcze_raz->isVisible());
    EXPECT_EQ(dd->lbl_komentarz->text(), "Tekst 69");
    EXPECT_TRUE(dd->lbl_komentarz->isVisible());
    EXPECT_NE(dd->lbl_komentarz->styleSheet().indexOf("#ff0000"), -1);

    // What stood before the check.
    EXPECT_EQ(dd->State.SlotsBeforeCheck()[1][1], eggs);
    EXPECT_EQ(dd->State.SlotsBeforeCheck()[1][2], pancakes);
    EXPECT_EQ(dd->State.SlotsBeforeCheck()[2][1], bacon);
    EXPECT_EQ(dd->State.SlotsBeforeCheck()[2][2], juice);
    // The solution: every word in its column, the right ones where they were.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(dd->State.ItemColumn()[k], dd->State.ItemCategory()[k])
            << dd->State.ItemTexts()[k];
    // Words that were right keep their slots and the solution is filled in around them. Juice
    // stays in slot 2 of Lucy and is not pushed up when bacon leaves slot 1.
    EXPECT_EQ(dd->State.Slots()[1][1], eggs);
    EXPECT_EQ(dd->State.Slots()[2][2], juice);
    for (int c = 1; c <= 2; ++c)
        for (int s = 1; s <= 4; ++s) {
            const int k = dd->State.Slots()[c][s];
            // A 0 here would mean an empty slot, and label(0) would reach before the start of the
            // array, so the test stops instead.
            ASSERT_GT(k, 0);
            EXPECT_EQ(label(k)->pos(), slotPosition(k, c, s));
        }
    // The marks: the wrong words over the slots they held, "-" over the gaps that received a
    // word; none over the right ones.
    EXPECT_EQ(dd->State.WrongWords()[1][1], "");
    EXPECT_EQ(dd->State.WrongWords()[1][2], "pancakes");
    EXPECT_EQ(dd->State.WrongWords()[1][3], "-");
    EXPECT_EQ(dd->State.WrongWords()[1][4], "-");
    EXPECT_EQ(dd->State.WrongWords()[2][1], "bacon");
    EXPECT_EQ(dd->State.WrongWords()[2][2], "");
    EXPECT_EQ(dd->State.WrongWords()[2][3], "-");
    EXPECT_EQ(dd->State.WrongWords()[2][4], "-");

    const QImage shot = Settle(dd.get());
    // The picture must agree with the stored marks slot by slot, in both directions: drawn where
    // WrongWords() has a text, absent where it is empty. A mark starts at the column's left edge
    // and the slot's top.
    for (int c = 1; c <= 2; ++c)
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(markAt(shot, dd->ColumnRects[c].Left, 240 + 20 * s),
                      !dd->State.WrongWords()[c][s].empty())
                << "column " << c << " slot " << s;

    // After the check nothing moves.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(label(k)->cursor().shape(), Qt::ArrowCursor);
    const QPoint stays = label(eggs)->pos();
    // A full drag, press to release, of a word that stands in its column. The check must have
    // switched dragging off, as a word leaving now would make the solution and the stored counts
    // disagree.
    drag(eggs, {QPoint(300, 500)});
    EXPECT_EQ(label(eggs)->pos(), stays);
    EXPECT_EQ(dd->State.ItemColumn()[eggs], 1);
    EXPECT_EQ(dd->DraggedLabel, nullptr);
}

TEST_F(Sorting, TheMarksShowTheLearnersWordAsAHint) {
    open(kBreakfast);
    const int pancakes = item("pancakes");
    // This is a point where a mark will be after the check, so an empty hint shows that the
    // position alone is not enough.
    hover(QPoint(dd->ColumnRects[1].Left + 5, 240 + 20 + 5));
    EXPECT_TRUE(dd->PaintBox2->toolTip().isEmpty()) << "no hints before the check";
    drag(pancakes, inColumn(1));
    check();
    ASSERT_EQ(dd->State.WrongWords()[1][1], "pancakes");
    ASSERT_EQ(dd->State.WrongWords()[1][2], "-");

    struct Hover {
        const char* what;
        QPoint point;
        const char* hint;
    };
    const int left = dd->ColumnRects[1].Left;
    // The hint's area includes its edges and starts one pixel above the drawn mark: slot 1 covers
    // y 259 to 277 and x from the column's left to 18 further. Slot 2 begins at 279, so the areas
    // do not overlap and the point at 283 finds the dash of slot 2.
    const Hover hovers[] = {
        {"mark of slot 1, top left", {left, 240 + 19}, "pancakes"},
        {"mark of slot 1, bottom right", {left + 18, 240 + 19 + 18}, "pancakes"},
        {"mark of slot 2", {left + 4, 240 + 20 + 19 + 4}, "-"},
        {"right of the mark", {left + 19, 240 + 25}, ""},
        {"above the marks", {left + 4, 240 + 10}, ""},
        {"elsewhere", {100, 500}, ""}};
    for (const Hover& h : hovers) {
        hover(h.point);
        EXPECT_EQ(dd->PaintBox2->toolTip().toStdString(), h.hint) << h.what;
        // The hand must appear together with the hint and go with it. The last three points come
        // after hits, so they also prove that an old hint and its cursor are taken back.
        EXPECT_EQ(dd->PaintBox2->cursor().shape(),
                  *h.hint ? Qt::PointingHandCursor : Qt::ArrowCursor)
            << h.what;
    }
}

TEST_F(Sorting, EveryWordInItsColumnIsAllRightWithoutMarks) {
    open(kBreakfast);
    // Uses the categories in the state, so it holds for whatever order the shuffle gave. Four
    // words go into each column of four rows, so the columns end up exactly full.
    for (int k = 1; k <= 8; ++k)
        drag(k, inColumn(dd->State.ItemCategory()[k]));
    check();
    EXPECT_EQ(dd->GoodCount, 8);
    EXPECT_EQ(dd->BadCount, 0);
    EXPECT_EQ(dd->lbl_proc->text(), "100");
    EXPECT_EQ(dd->lbl_komentarz->text(), "Tekst 68");
    EXPECT_NE(dd->lbl_komentarz->styleSheet().indexOf("black"), -1);
    const QImage shot = Settle(dd.get());
    for (int c = 1; c <= 2; ++c)
        for (int s = 1; s <= 4; ++s) {
            EXPECT_TRUE(dd->State.WrongWords()[c][s].empty());
            EXPECT_FALSE(markAt(shot, dd->ColumnRects[c].Left, 240 + 20 * s));
        }
}

TEST_F(Sorting, WordsLeftInTheBankCountAsWrongAndGetADashHint) {
    open(kBreakfast);
    check();
    // No word was moved here, so it is the check itself that counts as using the exercise. The
    // eight dashes below come from slots that were empty before the solution filled them.
    EXPECT_TRUE(dd->Touched);
    EXPECT_EQ(dd->GoodCount, 0);
    EXPECT_EQ(dd->BadCount, 8);
    EXPECT_EQ(dd->lbl_proc->text(), "0");
    EXPECT_EQ(dd->lbl_komentarz->text(), "Tekst 69");
    for (int c = 1; c <= 2; ++c)
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(dd->State.WrongWords()[c][s], "-");
            EXPECT_EQ(dd->State.ItemCategory()[dd->State.Slots()[c][s]], c);
        }
    const QImage shot = Settle(dd.get());
    EXPECT_TRUE(markAt(shot, dd->ColumnRects[2].Left, 240 + 20 * 4));
}

TEST_F(Sorting, AgainClearsTheCheckAndStartsFromTheBank) {
    open(kBreakfast);
    drag(item("pancakes"), inColumn(1));
    check();
    // The check left words in the columns, marks, a snapshot, the score and the hidden button
    // behind. The lines below go through these one group at a time, so state that is added to the
    // check needs a matching line here.
    QTest::mouseClick(dd->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage shot = Settle(dd.get());
    EXPECT_FALSE(dd->CheckDone);
    EXPECT_FALSE(dd->Touched);
    EXPECT_FALSE(dd->State.AnyDrag());
    EXPECT_TRUE(dd->btn_ok->isVisible());
    EXPECT_FALSE(dd->lbl_jeszcze_raz->isVisible());
    EXPECT_FALSE(dd->lbl_komentarz->isVisible());
    EXPECT_FALSE(dd->lbl_proc->isVisible());
    EXPECT_FALSE(dd->ptoc_panel->isVisible());
    // Cursors are tested along with positions: the check turned them into arrows, and a word that
    // went home with an arrow would look fixed although it can be dragged again.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(dd->State.ItemColumn()[k], 0);
        EXPECT_EQ(label(k)->pos(), dd->HomePositions[k]);
        EXPECT_EQ(label(k)->cursor().shape(), Qt::PointingHandCursor);
    }
    for (int c = 1; c <= 2; ++c)
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(dd->State.Slots()[c][s], 0);
            EXPECT_TRUE(dd->State.WrongWords()[c][s].empty());
            EXPECT_FALSE(markAt(shot, dd->ColumnRects[c].Left, 240 + 20 * s));
        }
    // And the words move again.
    const int eggs = item("eggs");
    drag(eggs, inColumn(1));
    EXPECT_EQ(dd->State.ItemColumn()[eggs], 1);
}

TEST_F(Sorting, ClosingStoresTheResultAsTypeFortyTwo) {
    open(kBreakfast);
    drag(item("eggs"), inColumn(1));
    drag(item("bacon"), inColumn(1));
    drag(item("pancakes"), inColumn(2));
    check();
    // 3 / 8 is 37.5, which rounds to the even 38. Rounding down would show 37, and the same 38
    // must be found in the stored record.
    EXPECT_EQ(dd->lbl_proc->text(), "38") << "3 of 8 is 37.5, to the even neighbour";
    // The result is written when the screen closes, so the record is read after this click. The
    // repetition list must have gained exactly one entry with the same type code.
    QTest::mouseClick(dd->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dd->isVisible());
    const TCW_Info& record = ResultOfTab(1);
    EXPECT_EQ(record.Score, 38);
    EXPECT_EQ(record.Done, 1);
    EXPECT_EQ(record.Type, 42);
    ASSERT_EQ(RepetitionStore.size(), 1u);
    EXPECT_EQ(RepetitionStore[0].TypeCode, 42);
    EXPECT_EQ(RepetitionStore[0].Position, 1);
}

TEST_F(Sorting, ADragAloneTouchesTheExerciseAndIsStoredAsNotDone) {
    open(kBreakfast);
    const int eggs = item("eggs");
    drag(eggs, QPoint(300, 500)); // to the bank again
    EXPECT_TRUE(dd->Touched);
    // Closed without a check: the attempt is counted because the word was touched, but Done stays
    // 0 and so does the score. Compare the test above, where the check sets Done to 1.
    dd->Close();
    const TCW_Info& record = ResultOfTab(1);
    EXPECT_EQ(record.Score, 0);
    EXPECT_EQ(record.Done, 0);
    EXPECT_EQ(record.Attempts, 1);
    EXPECT_EQ(record.Type, 42);
}

TEST_F(Sorting, TheFrameValuesOfTheSortingScreen) {
    open(kBreakfast);
    EXPECT_EQ(dd->lbl_jeszcze_raz->toolTip(), "Tekst 21");
    EXPECT_EQ(ExerciseScreenOf("DD"), dd.get());
    QTest::keyClick(dd.get(), Qt::Key_F1);
    ASSERT_EQ(helpPages.size(), 1u);
    EXPECT_EQ(helpPages[0], G.ProgramDir + "Htm_r\\h_comp.html#dd");
}

TEST_F(Sorting, AColumnWithMoreWordsThanRowsUsesTheSlotUnderTheTable) {
    // Two rows, three words of category 1: the solution's third word goes under the table.
    open("2#2#A#B#a1*1#a2*1#a3*1#b1*2#");
    // The content has 3 words for 2 rows, which is reported once on opening. The words are kept
    // all the same, and the check has to find a place for the third.
    ASSERT_EQ(watcher.texts.size(), 1);
    check();
    // Three words in column 1 add up to 3. None of them may stay in the bank with column 0, even
    // though the table has too few rows.
    EXPECT_EQ(dd->State.ItemColumn()[item("a1")] + dd->State.ItemColumn()[item("a2")] +
                  dd->State.ItemColumn()[item("a3")],
              3);
    const int under = dd->State.Slots()[1][3];
    ASSERT_GT(under, 0);
    EXPECT_EQ(label(under)->pos(), slotPosition(under, 1, 3));
    // The mark's text is stored for slot 3 as well, but the painting stops at the table's last
    // row. That is why the picture is examined separately below, with slot 2 as the counterpart
    // that is painted.
    EXPECT_EQ(dd->State.WrongWords()[1][3], "-");
    const QImage shot = Settle(dd.get());
    EXPECT_FALSE(markAt(shot, dd->ColumnRects[1].Left, 240 + 60)) << "no mark under the table";
    EXPECT_TRUE(markAt(shot, dd->ColumnRects[1].Left, 240 + 40));
}

TEST_F(Sorting, ContentOutsideTheLimitsIsToldOnceAndNeverHangs) {
    struct Case {
        const char* name;
        std::string content;
        int items;
    };
    const Case cases[] = {{"one word", "1#3#A#only*1#", 1},
                          {"no words", "1#3#A#", 0},
                          {"numbers that are not", "x#y#A#a*1#b*1#", 0},
                          {"a category that is no column", "2#3#A#B#a*1#b*2#c*5#", 2},
                          {"text without a star", "1#3#A#a*1#b*1#and more", 2}};
    std::vector<TCwiczenie> exercises;
    for (const Case& c : cases)
        exercises.push_back(Exercise("DD", c.content));
    // The faulty exercises share one lesson, so the messages pile up in the watcher. After
    // exercise i + 1 there must be exactly i + 1 of them, which catches both a missing message and
    // a repeated one.
    OpenLesson(exercises);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (i > 0) OpenPosition(static_cast<int>(i) + 1);
        Settle(dd.get());
        ASSERT_TRUE(dd->isVisible()) << c.name;
        EXPECT_EQ(dd->State.ItemCount(), c.items) << c.name;
        ASSERT_EQ(watcher.texts.size(), static_cast<qsizetype>(i + 1)) << c.name;
        // The message has to lead a course author to the place: it names the exercise by its
        // number in the lesson and the text file the content belongs to.
        const QString message = watcher.texts.back();
        EXPECT_TRUE(message.contains(QStringLiteral("Ćwiczenie nr %1").arg(i + 1)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("St_a.txt"))) << message.toStdString();
        check();
        // Written as a relation because the number of words differs from case to case. Words that
        // were refused, like c with category 5, must not enter the count: there it is made of 2
        // words and not 3.
        EXPECT_EQ(dd->BadCount, c.items - dd->GoodCount) << c.name;
        // Again does not tell it a second time.
        QTest::mouseClick(dd->lbl_jeszcze_raz, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(watcher.texts.size(), static_cast<qsizetype>(i + 1)) << c.name;
    }
    // With no words, the check counts nothing.
    OpenPosition(2);
    check();
    EXPECT_EQ(dd->lbl_proc->text(), "0");
    // Content within the limits tells nothing.
    const qsizetype told = watcher.texts.size();
    Course._cwiczenia.push_back(Exercise("DD", kBreakfast));
    // The tab is pointed at the exercise just appended. The lesson's numbers start at 1, so the
    // new size is its number. Clearing CurrentTab makes position 1 count as not open yet, so it is
    // opened with the new content.
    Lesson.LessonTabs[0] = static_cast<int>(Course._cwiczenia.size());
    Lesson.CurrentTab = kNoTab;
    OpenPosition(1);
    Settle(dd.get());
    EXPECT_EQ(dd->State.ItemCount(), 8);
    EXPECT_EQ(watcher.texts.size(), told);
}

// ---- By keyboard ----------------------------------------------------------------------------

namespace {

using namespace drag_keys;

// A word and the column it goes to (0: back to the bank).
struct WordTo {
    std::string word;
    int column;
};

// Adds to the mouse fixture the same actions done by keys, so that both ways can be run over one
// exercise and their stored results compared.
class SortingByKeyboard : public Sorting {
protected:
    // Opens the exercise afresh (the same shuffle each time), with the window active.
    void openFresh() {
        // Earlier results are cleared as well, so that the second run of a comparison starts with
        // the same attempt count as the first. The fixed seed gives both runs the same word
        // numbers. Keys reach a widget only in the active window, hence the wait; its ASSERT
        // leaves just this function, so callers look at HasFatalFailure().
        if (dd->isVisible()) dd->Close();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        RandSeed(99);
        open(kBreakfast);
        dd->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dd.get()));
    }
    // ItemOf gives 0 for a widget that is not one of the words, such as a button, and the word's
    // number otherwise.
    bool onAWord() const { return dd->Keyboard->ItemOf(QApplication::focusWidget()) != 0; }
    // Tab onto the words, Right to the word, Space, Right to its column, Space.
    void moveByKeyboard(const WordTo& move) {
        ASSERT_TRUE(TabTo(dd.get(), [this] { return onAWord(); }));
        const int k = item(move.word);
        ASSERT_TRUE(ArrowTo(dd.get(), label(k)));
        Press(dd.get(), Qt::Key_Space);
        ASSERT_TRUE(dd->Keyboard->Walk.Holding());
        // The places: the columns with room, in order, then the bank; a word in the bank
        // starts over the first column, one in a column over its own.
        std::vector<int> places;
        // Works out by itself which places the screen should offer. A full column is left out, but
        // the column the word stands in stays, because its own slot will be free once it is picked
        // up.
        for (int c = 1; c <= dd->State.CategoryCount(); ++c) {
            bool room = false;
            for (int s = 1; s < dd->State.RowCount(); ++s)
                room = room || dd->State.Slots()[c][s] == 0 || dd->State.Slots()[c][s] == k;
            if (room) places.push_back(c);
        }
        places.push_back(0);
        // The column asked for must have room. A full one is not in the list, and the index would
        // then be one past the bank and lead to the wrong place.
        const auto index = [&places](int c) {
            return static_cast<int>(std::find(places.begin(), places.end(), c) - places.begin());
        };
        // Arrow steps are counted from where the held word starts. With room in both columns the
        // places are 1, 2, 0: a word in column 2 starts at index 1, and the bank at index 2 is one
        // step to the right. A step count below zero goes left.
        const int from = dd->State.ItemColumn()[k] == 0 ? 0 : index(dd->State.ItemColumn()[k]);
        Arrows(dd.get(), index(move.column) - from);
        // Both keys put a word down. Columns with an even number, and the bank, use Return and odd
        // ones Space, so a run over several words exercises both.
        Press(dd.get(), move.column % 2 == 0 ? Qt::Key_Return : Qt::Key_Space);
        ASSERT_FALSE(dd->Keyboard->Walk.Holding());
    }
    // The whole exercise by keyboard or by mouse: the moves, the check, closing; returns the
    // stored record's bytes.
    std::string solve(bool byKeyboard, const std::vector<WordTo>& moves) {
        // The stored record is compared byte for byte, so the clock is held still; otherwise the
        // time of the run would make two equal solutions differ.
        FixClock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
        openFresh();
        // A failed ASSERT in a helper ends the helper and not this function. Without the check the
        // moves would go on against a form that did not open; the empty string returned instead
        // cannot pass for a record.
        if (HasFatalFailure()) return {};
        for (const WordTo& move : moves) {
            if (byKeyboard)
                moveByKeyboard(move);
            else
                drag(item(move.word), move.column == 0 ? QPoint(300, 500) : inColumn(move.column));
            if (HasFatalFailure()) return {};
        }
        if (byKeyboard) {
            EXPECT_TRUE(
                TabTo(dd.get(), [this] { return QApplication::focusWidget() == dd->btn_ok; }));
            Press(dd.get(), Qt::Key_Space);
            EXPECT_TRUE(dd->CheckDone);
            EXPECT_TRUE(
                TabTo(dd.get(), [this] { return QApplication::focusWidget() == dd->lbl_exit; }));
            Press(dd.get(), Qt::Key_Space);
        } else {
            check();
            QTest::mouseClick(dd->lbl_exit, Qt::LeftButton, {}, QPoint(5, 5));
        }
        EXPECT_FALSE(dd->isVisible());
        return StoredRecord(Lesson.TabExerciseNumbers[0]);
    }
    // Where the keyboard's bar stands for slot row s of column c.
    QRect slotBar(int c, int s) const {
        // The bar is 3 pixels high and lies across the middle of the slot: for slot 1 of a table
        // at 240, rows 269 to 271 of a slot that runs from 260 to 279.
        return {dd->ColumnRects[c].Left + 15, dd->TableTop + 20 * s + 9, dd->ColumnWidth - 12, 3};
    }
};

} // namespace

TEST_F(SortingByKeyboard, TheKeyboardStoresWhatTheMouseStores) {
    struct Case {
        const char* name;
        std::vector<WordTo> moves;
        int score;
    };
    const Case cases[] = {
        {"all right",
         {{"eggs", 1},
          {"bacon", 1},
          {"sausages", 1},
          {"tea with milk", 1},
          {"pancakes", 2},
          {"fruit and honey", 2},
          {"orange juice", 2},
          {"cappuccino", 2}},
         100},
        {"two wrong, one moved twice, one left in the bank",
         {{"eggs", 2},
          {"bacon", 1},
          {"pancakes", 1},
          {"cappuccino", 2},
          {"bacon", 2},
          {"bacon", 1},
          {"orange juice", 0}},
         25},
    };
    // The second case, traced: bacon goes to 1, over to 2 and back to 1, and cappuccino lies in 2,
    // so two are right. Eggs and pancakes are in the wrong columns and the rest are in the bank,
    // which gives 2 of 8, or 25. Orange juice is picked up and put back, so a move without effect
    // is covered too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string byMouse = solve(false, c.moves);
        const std::string byKeyboard = solve(true, c.moves);
        // Asserted before decoding, since an empty string from a run that broke off has no fields
        // to decode. With the mouse's record checked for itself, the byte comparison cannot pass
        // on two records that are wrong alike by being empty.
        ASSERT_EQ(byMouse.size(), kCW_InfoSize);
        EXPECT_EQ(DecodeCW_Info(byMouse).Score, c.score);
        EXPECT_EQ(DecodeCW_Info(byMouse).Done, 1);
        EXPECT_EQ(byKeyboard, byMouse);
    }
    FixClock(QDateTime());
}

TEST_F(SortingByKeyboard, TheFocusFrameAndTheMarkShowWhereTheWordWouldGo) {
    openFresh();
    // The working area without the side panel. Given as both the expected and the searched
    // rectangle, it makes CountMark count the bar's pixels anywhere on the exercise.
    const QRect area(0, 0, 700, 600);
    QImage shot = Settle(dd.get());
    EXPECT_EQ(CountMark(shot, area, area).inside, 0) << "nothing before the keyboard";

    // Tab reaches the first word: a frame round it, no mark.
    ASSERT_TRUE(TabTo(dd.get(), [this] { return onAWord(); }));
    EXPECT_EQ(QApplication::focusWidget(), label(1));
    EXPECT_FALSE(label(1)->accessibleName().isEmpty());
    EXPECT_EQ(label(1)->accessibleName(), label(1)->text());
    shot = Settle(dd.get());
    EXPECT_TRUE(FrameAt(shot, FrameOf(label(1))));
    EXPECT_FALSE(FrameAt(shot, FrameOf(label(2))));
    Press(dd.get(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), label(2));
    shot = Settle(dd.get());
    EXPECT_TRUE(FrameAt(shot, FrameOf(label(2))));
    EXPECT_FALSE(FrameAt(shot, FrameOf(label(1))));

    // Space picks it up: the bar lies across the first slot of column 1; Right moves it to
    // column 2, then to the bank (under the word's own place), then round to column 1.
    const int eggs = item("eggs");
    ASSERT_TRUE(ArrowTo(dd.get(), label(eggs)));
    Press(dd.get(), Qt::Key_Space);
    shot = Settle(dd.get());
    MarkPixels mark = CountMark(shot, slotBar(1, 1), area);
    // Full coverage: the width times the 3 rows must be in the mark's colour, and nothing outside.
    // This catches a bar that is too short as well as an old one left behind at the previous
    // place.
    EXPECT_EQ(mark.inside, slotBar(1, 1).width() * 3);
    EXPECT_EQ(mark.outside, 0);
    EXPECT_TRUE(FrameAt(shot, FrameOf(label(eggs)))) << "the held word keeps its frame";
    QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
    EXPECT_TRUE(
        shot.save(QStringLiteral(VANDOREL_SCREENSHOTS) + "/dd_keyboard_insertion_mark.png"));
    Press(dd.get(), Qt::Key_Right);
    shot = Settle(dd.get());
    mark = CountMark(shot, slotBar(2, 1), area);
    EXPECT_EQ(mark.inside, slotBar(2, 1).width() * 3);
    EXPECT_EQ(mark.outside, 0);
    // While a word is held, Tab moves to the next place like Right and does not leave the words.
    // From column 2 that is the bank, shown by a bar directly under the word's own home position.
    Press(dd.get(), Qt::Key_Tab);
    shot = Settle(dd.get());
    const QRect home(dd->HomePositions[eggs].x(),
                     dd->HomePositions[eggs].y() + label(eggs)->height(), label(eggs)->width(), 3);
    mark = CountMark(shot, home, area);
    EXPECT_EQ(mark.inside, home.width() * 3);
    EXPECT_EQ(mark.outside, 0);
    Press(dd.get(), Qt::Key_Right);
    // Escape puts it back: nothing moved, nothing touched.
    Press(dd.get(), Qt::Key_Escape);
    EXPECT_EQ(dd->State.ItemColumn()[eggs], 0);
    // Picking up by keyboard does not yet count as using the exercise, unlike a mouse press, which
    // sets Touched at once. It becomes true further down, when the word is put into the column.
    EXPECT_FALSE(dd->Touched);
    EXPECT_EQ(CountMark(Settle(dd.get()), area, area).inside, 0);

    // Placed in column 1, the word stands in its first slot, the bar is gone and the frame
    // has followed the word; with slot 1 taken the next word's bar lies over slot 2.
    Press(dd.get(), Qt::Key_Space);
    Press(dd.get(), Qt::Key_Return);
    EXPECT_EQ(dd->State.Slots()[1][1], eggs);
    EXPECT_EQ(label(eggs)->pos(), slotPosition(eggs, 1, 1));
    EXPECT_TRUE(dd->Touched);
    shot = Settle(dd.get());
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_TRUE(FrameAt(shot, FrameOf(label(eggs))));
    const int bacon = item("bacon");
    ASSERT_TRUE(ArrowTo(dd.get(), label(bacon)));
    Press(dd.get(), Qt::Key_Space);
    EXPECT_EQ(CountMark(Settle(dd.get()), slotBar(1, 2), area).inside, slotBar(1, 2).width() * 3);

    // A mouse press ends the keyboard's use: the held word stays, frame and bar go.
    QTest::mousePress(dd->PaintBox2, Qt::LeftButton, {}, QPoint(300, 500));
    QTest::mouseRelease(dd->PaintBox2, Qt::LeftButton, {}, QPoint(300, 500));
    EXPECT_FALSE(dd->Keyboard->Walk.Holding());
    shot = Settle(dd.get());
    EXPECT_EQ(CountMark(shot, area, area).inside, 0);
    EXPECT_FALSE(FrameAt(shot, FrameOf(label(bacon))));
    EXPECT_EQ(dd->State.ItemColumn()[bacon], 0);
}

TEST_F(SortingByKeyboard, TabLeavesTheWordsAtEitherEndAndAFullColumnIsNoPlace) {
    openFresh();
    ASSERT_TRUE(TabTo(dd.get(), [this] { return onAWord(); }));
    // Shift+Tab before the first word goes to the control before the words.
    Press(dd.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(onAWord());
    // Tab comes back onto the first, Shift+Tab from after them onto the last.
    Press(dd.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), label(1));
    // The arrows wrap round within the words while Tab passes through them as a single stop.
    // Leaving the words is therefore possible from either end, whichever word has the focus.
    Arrows(dd.get(), -1);
    EXPECT_EQ(QApplication::focusWidget(), label(8)) << "the arrows go round";
    Press(dd.get(), Qt::Key_Tab);
    EXPECT_FALSE(onAWord()) << "Tab after the last word leaves them";
    Press(dd.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), label(8));

    // Column 1 has four rows: with four words in it, a fifth word's places are column 2
    // and the bank.
    for (const char* word : {"eggs", "bacon", "pancakes", "cappuccino"})
        moveByKeyboard({word, 1});
    ASSERT_TRUE(ArrowTo(dd.get(), label(item("sausages"))));
    Press(dd.get(), Qt::Key_Space);
    // The two places are column 2 and the bank. Since the full column is not offered, the held
    // word starts over column 2, and the Space below drops it there with no arrow pressed.
    EXPECT_EQ(dd->Keyboard->Walk.TargetCount(), 2);
    Press(dd.get(), Qt::Key_Space);
    EXPECT_EQ(dd->State.ItemColumn()[item("sausages")], 2);

    // After the check nothing is picked up.
    check();
    // The words can still be reached after the check, so they can be read; Space on one must have
    // no effect, as dragging with the mouse has none.
    ASSERT_TRUE(TabTo(dd.get(), [this] { return onAWord(); }));
    Press(dd.get(), Qt::Key_Space);
    EXPECT_FALSE(dd->Keyboard->Walk.Holding());
}

// ---- What a screen reader reads ------------------------------------------------------------

TEST_F(Sorting, AScreenReaderReadsTheWordsTheColumnsAndTheMarksBeforeAndAfterTheCheck) {
    open(kBreakfast);
    // Collects what the accessible tree offers: the named elements and those that lack a name. The
    // second list must stay empty, as a reader would announce such a control without saying what
    // it is.
    auto walk = Walk(dd.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << Report(walk);
    for (const char* name :
         {"Polecenie", "Sprawdź", "Kategorie", "Tom", "Lucy", "eggs", "tea with milk", "Tekst 90"})
        EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name))) << name << "\n" << Report(walk);
    // The titles are read where they are painted, over their columns.
    QAccessibleInterface* tom = ChildNamed(dd->PaintBox2, "Tom");
    ASSERT_NE(tom, nullptr) << ChildNames(dd->PaintBox2).join(", ").toStdString();
    EXPECT_EQ(tom->role(), QAccessible::StaticText);
    // The accessible rectangle is in screen coordinates and is brought back into the paint box,
    // where the columns are known. The titles are painted and have no widget, so this ties the
    // spoken element to the drawn one.
    const QRect tomRect(dd->PaintBox2->mapFromGlobal(tom->rect().topLeft()), tom->rect().size());
    EXPECT_TRUE(
        tomRect.intersects(QRect(dd->ColumnRects[1].Left, dd->TableTop, dd->ColumnWidth, 20)));
    // The first 4 pixels of column 2 are left out, so an area that ends right at the shared border
    // still passes, while one that stretches over the next column fails.
    EXPECT_FALSE(tomRect.intersects(
        QRect(dd->ColumnRects[2].Left + 4, dd->TableTop, dd->ColumnWidth - 4, 20)));
    EXPECT_FALSE(ChildNames(dd->PaintBox2).join(' ').contains(QString::fromUtf8("Błąd")))
        << "no marks before the check";

    drag(item("pancakes"), inColumn(1)); // wrong in slot 1 of Tom; slot 2 left empty
    check();
    walk = Walk(dd.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << Report(walk);
    EXPECT_FALSE(walk.Named.contains(QString::fromUtf8("Sprawdź")));
    EXPECT_TRUE(walk.Named.contains("Tekst 69"));
    // Each mark is read with the hint its pointer shows, where it is painted.
    QAccessibleInterface* wrong = ChildNamed(dd->PaintBox2, QString::fromUtf8("Błąd: pancakes"));
    ASSERT_NE(wrong, nullptr) << ChildNames(dd->PaintBox2).join(", ").toStdString();
    const QPoint markCentre = dd->PaintBox2->mapFromGlobal(wrong->rect().center());
    // Ties the three together at one point: the middle of the spoken element shows the hint with
    // the same word, and lies within the 18 by 18 pixels where the mark is painted.
    hover(markCentre);
    EXPECT_EQ(dd->PaintBox2->toolTip(), "pancakes");
    const QImage shot = Settle(dd.get());
    EXPECT_TRUE(markAt(shot, dd->ColumnRects[1].Left, 240 + 20));
    EXPECT_TRUE(QRect(dd->ColumnRects[1].Left, 240 + 20, 18, 18).contains(markCentre));
    // An empty place is said in words, not as the dash its hint shows; 7 of the 8 slots.
    EXPECT_EQ(ChildNames(dd->PaintBox2).count(QString::fromUtf8("Błąd: puste miejsce")), 7);

    // The English interface reads the same in English (away from the marks, the box has no
    // hint to be read by).
    hover(QPoint(100, 500));
    // The language is switched with the screen still open and checked. The names must follow at
    // once, so they have to be formed when they are asked for and not kept from the opening.
    G.LangDir = LangDirOf(1);
    EXPECT_NE(ChildNamed(dd->PaintBox2, "Mistake: pancakes"), nullptr);
    EXPECT_NE(ChildNamed(dd->PaintBox2, "Mistake: empty place"), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dd->PaintBox2)->text(QAccessible::Name),
              "Categories");
}

// ---- On the English demo course -------------------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(DemoCourseScreen, TheCafeExerciseBeforeAndAfterACheck) {
    TC_MC_Form mc;
    TC_TF_Form tf;
    TC_DDForm dd;

    // Text 2's second exercise sorts the breakfast between Tom and Lucy.
    ASSERT_TRUE(OpenTabOfCode(2, "DD")) << "text 2 has a sorting exercise";
    // The picture is thrown away. Rendering the form once has it laid out and painted before its
    // state is examined.
    dd.grab();
    ASSERT_TRUE(dd.isVisible());
    EXPECT_EQ(dd.State.CategoryCount(), 2);
    EXPECT_EQ(dd.State.ItemCount(), 8);
    EXPECT_FALSE(dd.img_tlo->Picture().isNull()) << "the .bmp background";
    EXPECT_TRUE(dd.grab().save(shots + "/dd_start.png"));

    // Three words right, one wrong, the rest left in the bank.
    auto dragTo = [&dd](int k, QPoint to) {
        TDragWord* word = dd.lbl[static_cast<size_t>(k - 1)];
        QTest::mousePress(word, Qt::LeftButton, {}, QPoint(word->width() / 2, word->height() / 2));
        QTest::mouseMove(word, word->mapFrom(&dd, to));
        QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(&dd, to));
    };
    auto columnMiddle = [&dd](int c) {
        // 30 pixels below the table's top is the middle of slot 1, past the 20 pixels of the title
        // row.
        return QPoint(dd.ColumnRects[c].Left + dd.ColumnWidth / 2, dd.TableTop + 30);
    };
    // Words 1 to 3 go to their own columns, whatever the shuffle made them; the loop also ends if
    // there are fewer words. Word 4 is then sent wrong on purpose: with two categories, 3 minus
    // the category gives the other one, 2 for 1 and 1 for 2.
    int placed = 0;
    for (int k = 1; k <= dd.State.ItemCount() && placed < 3; ++k, ++placed)
        dragTo(k, columnMiddle(dd.State.ItemCategory()[k]));
    dragTo(4, columnMiddle(3 - dd.State.ItemCategory()[4]));
    EXPECT_TRUE(dd.grab().save(shots + "/dd_before_check.png"));
    QTest::mouseClick(dd.btn_ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(dd.GoodCount, 3);
    // 3 of 8 is 37.5 and shows as 38, with the wrong word and the four left in the bank counted
    // against it.
    EXPECT_EQ(dd.lbl_proc->text(), "38");
    EXPECT_TRUE(dd.grab().save(shots + "/dd_after_check.png"));
    dd.Close();
    // Exercises outside the limits bring up a message when they open. An empty list shows that the
    // demo course's own content stays within them.
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}
#endif
