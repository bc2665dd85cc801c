// The dialogue file.

#include "course/dialogues.h"
#include "course_test_support.h"

#include <gtest/gtest.h>

namespace {

// ParseDialogues takes its lines from memory, so no such file has to exist; the path is there for
// the faults to name.
const std::string kFile = "/kurs/dialogi.txt";
// Eight fields, each closed by "=". Fields 5, 6 and 8 must be whole numbers and arrive as Group 2,
// Level 3 and Layout 1.
const std::string kHeader = "d_sklep=dia_sklep=trzy=cztery=2=3=TNTNT=1=";
// The Polish letter is a single Windows-1250 byte. The blank after \xF1 also ends the escape,
// which would otherwise take in hex digits that follow it.
const std::string kLine = "sk01=1=A: Good morning.=Dzie\xF1 dobry.=";

std::vector<std::string> Dialogue(int lines) {
    std::vector<std::string> out = {kHeader};
    for (int i = 0; i < lines; ++i)
        out.push_back(kLine);
    out.push_back("*");
    return out;
}

// Dialogues follow each other with no blank line between them. Dialogue n starts on line (n - 1) *
// (lines + 2) + 1, which the line numbers in the limit tests rely on.
std::vector<std::string> Dialogues(int count, int lines = 1) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const auto one = Dialogue(lines);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

} // namespace

TEST(Dialogues, HeaderAndLineFieldsAreTrimmedAndStoredInTheirPlaces) {
    const auto dialogues =
        ParseDialogues({" d_sklep = dia_sklep = trzy = cztery = 2 = 3 = TNTNT = 1 = ",
                        " sk01 = 1 = A: Good morning. = Dzie\xF1 dobry. = ",
                        "sk02=2=B: Hello!=Cze\x9C\xE6!=", "*"},
                       kFile);
    ASSERT_EQ(dialogues.size(), 1u);
    const TDialog& d = dialogues[0];
    EXPECT_EQ(d.PictureCode, "d_sklep");
    EXPECT_EQ(d.NameKey, "dia_sklep");
    EXPECT_EQ(d.Field3, "trzy");
    EXPECT_EQ(d.Field4, "cztery");
    EXPECT_EQ(d.Group, 2);
    EXPECT_EQ(d.Level, 3);
    EXPECT_EQ(d.Tabs, "TNTNT");
    EXPECT_EQ(d.Layout, 1);
    // Asserted, not just expected, because the checks below read entries 0 and 1.
    ASSERT_EQ(d.LineCount, 2);
    EXPECT_EQ(d.Recording[0], "sk01");
    EXPECT_EQ(d.Speaker[0], 1);
    EXPECT_EQ(d.Text[0], "A: Good morning.");
    EXPECT_EQ(d.Translation[0], "Dzie\xF1 dobry.");
    EXPECT_EQ(d.Speaker[1], 2);
    EXPECT_EQ(d.Text[1], "B: Hello!");
}

TEST(Dialogues, OneSpokenLineAndAStarWithBlanksEndingIt) {
    // "r=3=C: x" closes only its first two fields, so "C: x" is dropped, yet the record still
    // counts as a spoken line.
    const auto dialogues =
        ParseDialogues({kHeader, kLine, "  *  ", kHeader, "r=3=C: x", "\t*"}, kFile);
    ASSERT_EQ(dialogues.size(), 2u);
    EXPECT_EQ(dialogues[0].LineCount, 1);
    EXPECT_EQ(dialogues[1].LineCount, 1);
    EXPECT_EQ(dialogues[1].Speaker[0], 3);
    // A field whose "=" is missing reads as empty.
    EXPECT_EQ(dialogues[1].Text[0], "");
    EXPECT_EQ(dialogues[1].Translation[0], "");
}

TEST(Dialogues, AStarIsLookedForOnlyAfterALineRecord) {
    // Right after the header, "*" is a line record without a speaker number.
    ExpectFault(
        [] {
            ParseDialogues({kHeader, "*", kLine, "*"}, kFile);
        },
        kFile, 2, {"pole 2 kwestii"});
}

TEST(Dialogues, AnEmptyLineAfterTheLastStarIsReadAsAHeaderAndFails) {
    EXPECT_EQ(ParseDialogues(Dialogues(2), kFile).size(), 2u);
    auto lines = Dialogues(2);
    lines.push_back("");
    ExpectFault([&] { ParseDialogues(lines, kFile); }, kFile, 7, {"pole 5 nagłówka"});
}

TEST(Dialogues, ALastDialogueWithoutItsStarFailsNamingTheEndOfTheFile) {
    ExpectFault(
        [] {
            ParseDialogues({kHeader, kLine, "*", kHeader, kLine, kLine}, kFile);
        },
        kFile, 6, {"„*”", "wiersza 4"});
    ExpectFault([] { ParseDialogues({kHeader}, kFile); }, kFile, 1, {"„*”"});
}

TEST(Dialogues, HeaderNumbersAndSpeakersMustBeIntegers) {
    struct Case {
        std::vector<std::string> lines;
        int line;
        std::string field;
    };
    // The rows cover letters, an empty field and an absent one. The last row has a good header and
    // first record, so the fault must carry the line of the second record, 3.
    const Case cases[] = {
        {{"a=b=c=d=x=1=T=1=", kLine, "*"}, 1, "pole 5"},
        {{"a=b=c=d=1==T=1=", kLine, "*"}, 1, "pole 6"},
        {{"a=b=c=d=1=1=T=", kLine, "*"}, 1, "pole 8"},
        {{kHeader, kLine, "r=A=A: x=y=", "*"}, 3, "pole 2 kwestii"},
    };
    for (const auto& c : cases)
        ExpectFault([&] { ParseDialogues(c.lines, kFile); }, kFile, c.line, {c.field});
}

TEST(Dialogues, SeventyDialoguesFitAndTheSeventyFirstIsRefused) {
    EXPECT_EQ(ParseDialogues(Dialogues(70), kFile).size(), 70u);
    ExpectFault([] { ParseDialogues(Dialogues(71), kFile); }, kFile, 211, {"dialogów", "70"});
}

TEST(Dialogues, TwentyFiveLinesFitAndTheTwentySixthIsRefused) {
    const auto full = ParseDialogues(Dialogue(25), kFile);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].LineCount, 25);
    EXPECT_EQ(full[0].Text[24], "A: Good morning.");
    ExpectFault([] { ParseDialogues(Dialogues(1, 26), kFile); }, kFile, 27, {"kwestii", "25"});
}
