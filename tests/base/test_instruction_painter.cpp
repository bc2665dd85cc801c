/*
 * Checks how instruction texts with simple tags are laid out and drawn. LayoutInstruction cuts a
 * text at its spaces into words with a position and a style, and most tests examine that list
 * without painting. PaintInstruction picks one of three texts by the language folder in G.LangDir
 * and draws it; those tests render to an image and look for dark pixels. Expected positions are
 * measured with the font at run time, so they do not depend on fixed widths. G.LangDir is shared
 * by the whole process, so tests that try other folders set it back to folder 0.
 */
#include "base/fonts.h"
#include "base/globals.h"
#include "base/instruction_painter.h"
#include "controls/paint_box.h"
#include "support/printers.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QStringList textsOf(const std::vector<PlacedWord>& words) {
    QStringList out;
    for (const auto& w : words)
        out << w.text;
    return out;
}

// Measures the advance, not the inked box, so the space at the end of a word counts. Bold text has
// its own widths, hence the flag.
int widthOf(const QString& shown, bool bold = false) {
    QFont font = FontOf("Arial", 11);
    font.setBold(bold);
    return QFontMetrics(font).horizontalAdvance(shown);
}

// Rows of the image that hold at least one dark pixel.
std::vector<bool> inkedRows(const QImage& image) {
    std::vector<bool> rows(image.height(), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) rows[y] = true;
    return rows;
}

} // namespace

TEST(InstructionLayout, WordsFlowLeftToRightWithTheirSpace) {
    const auto words = LayoutInstruction("Listen and choose", 400);
    // The space belongs to the word before it, and the last word gets one even though the text
    // ends without it.
    ASSERT_EQ(textsOf(words), (QStringList{"Listen ", "and ", "choose "}));
    EXPECT_EQ(words[0].x, 0);
    EXPECT_EQ(words[1].x, widthOf("Listen "));
    EXPECT_EQ(words[2].x, widthOf("Listen ") + widthOf("and "));
    for (const auto& w : words)
        EXPECT_EQ(w.y, 0);
}

TEST(InstructionLayout, TagsSetStylesAndBreakLines) {
    const auto words =
        LayoutInstruction("<B> Bold </B> <I> slanted </I> plain <br> next <BR> last", 400);
    ASSERT_EQ(textsOf(words), (QStringList{"Bold ", "slanted ", "plain ", "next ", "last "}));
    EXPECT_TRUE(words[0].bold);
    EXPECT_FALSE(words[0].italic);
    EXPECT_TRUE(words[1].italic);
    EXPECT_FALSE(words[1].bold);
    EXPECT_FALSE(words[2].bold || words[2].italic);
    // Lines are 18 pixels apart: the first break leads to y 18, the second to 36, and x starts
    // again at 0.
    EXPECT_EQ(words[2].y, 0);
    EXPECT_EQ(words[3].y, 18); // "<br>" in lower case still breaks
    EXPECT_EQ(words[3].x, 0);
    EXPECT_EQ(words[4].y, 36);
    // The position after a bold word rests on its bold width. The tags before it take up no room.
    EXPECT_EQ(words[1].x, widthOf("Bold ", true));
}

TEST(InstructionLayout, OtherTagsAndGluedWordsAreSwallowed) {
    // "<B>word" is a tag glued to a word: swallowed whole, with no effect. "<b>" is not the bold
    // tag. "<font>" is unknown. "a<b>" does not begin with "<", so it is drawn.
    const auto words = LayoutInstruction("<B>glued one <b> two <font> three a<b>", 400);
    ASSERT_EQ(textsOf(words), (QStringList{"one ", "two ", "three ", "a<b> "}));
    for (const auto& w : words)
        EXPECT_FALSE(w.bold);
}

TEST(InstructionLayout, WrappingLeavesTenPixelsAtTheRight) {
    // Room for two words plus the free 10 pixels, so "bbb " ends exactly at the limit and stays on
    // the first line.
    const int boxWidth = widthOf("aaa ") + widthOf("bbb ") + 10;
    auto words = LayoutInstruction("aaa bbb ccc", boxWidth);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].y, 0); // exactly fits
    EXPECT_EQ(words[2].y, 18);
    EXPECT_EQ(words[2].x, 0);

    // One pixel less sends bbb to the second line, where ccc follows it, so both have y 18.
    words = LayoutInstruction("aaa bbb ccc", boxWidth - 1);
    EXPECT_EQ(words[1].y, 18);
    EXPECT_EQ(words[2].y, 18);
}

TEST(InstructionLayout, AWordWiderThanTheBoxAlwaysStartsANewLine) {
    // The long word does not fit even at x 0, yet it still moves down a line. Nothing fits after
    // it, so "x" goes to the third line at 36.
    const auto words = LayoutInstruction("Unbreakablewordthatistoolong x", 60);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].y, 18) << "the first line stays empty";
    EXPECT_EQ(words[0].x, 0);
    EXPECT_EQ(words[1].y, 36);
}

TEST(InstructionLayout, TwoSpacesMakeAnEmptyWord) {
    const auto words = LayoutInstruction("a  b", 400);
    // The text is cut at each space, so two in a row leave an empty word between them. It gets its
    // own space, which keeps the wider gap before b.
    ASSERT_EQ(textsOf(words), (QStringList{"a ", " ", "b "}));
    EXPECT_EQ(words[2].x, widthOf("a ") + widthOf(" "));
}

TEST(InstructionPainter, TheLanguageFolderChoosesTheText) {
    const std::string two = "two", zero = "zero", one = "one";
    const std::pair<std::string, std::string> cases[] = {{"Lang_r\\0\\", "zero"},
                                                         {"Lang_r\\1\\", "one"},
                                                         {"Lang_r\\2\\", "two"},
                                                         {"Lang_r\\3\\", ""}};
    // The arguments are in the order two, zero, one, not by folder number. Folder 3 has no text
    // and gives an empty one.
    for (const auto& [dir, expected] : cases) {
        G.LangDir = dir;
        EXPECT_EQ(InstructionForLanguage(two, zero, one), expected) << dir;
    }
    G.LangDir = "Lang_r\\0\\";
}

TEST(InstructionPainter, APaintBoxShowsTheLinesWhereTheLayoutPutsThem) {
    G.LangDir = "Lang_r\\0\\";
    TPaintBox box;
    box.resize(300, 80);
    // A white background makes unpainted rows count as light whatever the desktop colours are.
    box.setAutoFillBackground(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, Qt::white);
    box.setPalette(palette);
    // G.LangDir is read when the box paints, so the same handler serves the blank case further
    // down.
    box.OnPaint = [&](QPainter& p) {
        PaintInstruction(p, box.width(), "", "Pierwsza <BR> Druga", "other");
    };
    // grab() paints the box into an image without a visible window.
    const QImage image = box.grab().toImage();
    const auto rows = inkedRows(image);
    auto anyInk = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            if (rows[y]) return true;
        return false;
    };
    EXPECT_TRUE(anyInk(0, 18)) << "first line";
    EXPECT_TRUE(anyInk(18, 36)) << "second line";
    // Starts at 37, so ink that just touches row 36 does not fail the test.
    EXPECT_FALSE(anyInk(37, 80)) << "nothing below the second line";

    // A folder with no text paints nothing.
    G.LangDir = "Lang_r\\5\\";
    const auto blank = inkedRows(box.grab().toImage());
    EXPECT_EQ(std::count(blank.begin(), blank.end(), true), 0);
    G.LangDir = "Lang_r\\0\\";
}

TEST(InstructionPainter, BoldWordsAreDrawnBolder) {
    auto inkOf = [](const std::string& text) {
        QImage image(300, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        G.LangDir = "Lang_r\\0\\";
        PaintInstruction(painter, 300, "", text, "");
        // Ends the painting before the pixels are counted.
        painter.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // Bold must give over a tenth more dark pixels: 1000 plain ones call for more than 1100. The
    // product is taken first, since 11 / 10 alone would be 1 in whole numbers.
    EXPECT_GT(inkOf("<B> Mmmm </B>"), inkOf("Mmmm") * 11 / 10);
}
