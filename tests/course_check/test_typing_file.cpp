// Typing exercise files read as the typing screen reads them.

#include "typing_file.h"

#include "exercises/typing_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> file(std::vector<std::string> text,
                              const std::string& width = "Width:  110") {
    std::vector<std::string> lines = {width, "Glossary:   <b>bill</b> - rachunek", "GapStyle: 1"};
    lines.insert(lines.end(), text.begin(), text.end());
    return lines;
}

TEST(TypingLineTokens, PunctuationBecomesWordsOfItsOwnUntilAMarkAlreadyStandsApart) {
    EXPECT_THAT(TypingLineTokens("I like &tea, and &milk."),
                ElementsAre("I", "like", "&tea", ",", "and", "&milk", "."));
    // The second full stop already has a blank before it, so the third is not split off.
    EXPECT_THAT(TypingLineTokens("One. Two . Three."),
                ElementsAre("One", ".", "Two", ".", "Three."));
    // Two blanks in a row give no empty word between them, and a hint stays in the list with its
    // "*".
    EXPECT_THAT(TypingLineTokens("*hint &word  <BR>"), ElementsAre("*hint", "&word", "<BR>"));
}

TEST(TypingFile, ARightFileHasItsWidthWordsAndGaps) {
    const auto content = ReadTypingFile(
        file({"Tom orders *(to+eat) &English+breakfast.", "<BR> He pays the &bill."}));
    EXPECT_THAT(content.problems, IsEmpty());
    EXPECT_EQ(content.gapWidth, 110);
    EXPECT_EQ(content.gaps, 2);
    // Tom orders &English+breakfast . <BR> He pays the &bill . (the hint is no word)
    EXPECT_EQ(content.words, 10);
}

struct TypingCase {
    const char* name;
    std::vector<std::string> lines;
    int line;
    std::string expected;
    // Rows that leave this out get 0, so the made-up words in them cannot add a problem about
    // width.
    int boxWidth = 0; // 0: words are not measured
};

void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.name;
}

class TypingFileFaults : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingFileFaults, NameTheLine) {
    const auto& c = GetParam();
    const auto problems = ReadTypingFile(c.lines, 1, c.boxWidth).problems;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, c.line);
    EXPECT_THAT(problems[0].message, HasSubstr(c.expected));
}

// The typing box of an exercise without parameters.
const int kBox = TypingBoxWidth(-1, -1);
// Fifty wide letters without a blank, so the word cannot be broken over two lines.
const std::string kWide(50, 'W');

// One line of exactly count words. The first is a gap, since a text without one would be reported
// for that as well.
std::vector<std::string> words(int count) {
    std::string line = "&gap";
    for (int k = 2; k <= count; ++k)
        line += " w";
    return {line};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypingFileFaults,
    ::testing::Values(TypingCase{"WidthNotANumber", file({"a &b"}, "Width:  11O"), 1,
                                 "not a whole number: „11O”"},
                      TypingCase{"WidthMissing", file({"a &b"}, "Width:"), 1, "missing"},
                      TypingCase{"WidthTooSmall", file({"a &b"}, "Width:  5"), 1, "is 5"},
                      TypingCase{"GapWithoutAnswer", file({"a b", "c & d"}), 5,
                                 "without its answer"},
                      TypingCase{"NoGap", file({"no gaps here"}), 0, "no gap"},
                      TypingCase{"TwoLines", {"Width:  110", "Glossary:"}, 0, "has 2 lines"},
                      TypingCase{"Word1401", file({"x", words(1400)[0]}), 5, "word 1401"},
                      // Words that no line of the box can hold, measured in the screen's font.
                      TypingCase{"WordWiderThanTheBox", file({"a &b", "c " + kWide}), 5,
                                 "the word „" + kWide + "” is", kBox},
                      TypingCase{"GapWiderThanTheBox", file({"a &b"}, "Width:  900"), 4,
                                 "the gap „&b” is 902 pixels wide", kBox},
                      TypingCase{"AnswerWiderThanTheBox", file({"a &" + kWide}), 4,
                                 "runs past the box's right edge", kBox},
                      TypingCase{"WiderThanANarrowBox", file({"a &b", "Hello"}, "Width:  10"), 5,
                                 "the word „Hello”", 30}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

// The limit itself is allowed: 1400 words pass, even with the width check switched on by kBox.
TEST(TypingFile, FourteenHundredWordsFit) {
    EXPECT_THAT(ReadTypingFile(file(words(1400)), 1, kBox).problems, IsEmpty());
}

} // namespace
