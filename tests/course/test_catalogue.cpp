// Groups, texts, the picture-comprehension catalogue, display names and sentence packages.

#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Handed to the parsers beside the lines, as the name that their faults must repeat; ExpectFault
// compares it exactly.
const std::string kFile = "/kurs/test.txt";

// A sentence line: level, code, group, eleven uninterpreted characters, then the fields.
std::string SentenceLine(const std::string& level, const std::string& code,
                         const std::string& group, const std::string& fields = "Sentence.=") {
    // Nothing is padded or checked: level must be one character, code two and group two, or the
    // fields no longer start at character 17. Level "1", code "05" and group "03" give "10503",
    // the eleven dashes and then the fields.
    return level + code + group + "-----------" + fields;
}

} // namespace

// ---- Groups ----------------------------------------------------------------------------------

TEST(Groups, FieldsThreeAndFourAreTitleAndCodeAndEveryLineCounts) {
    // The bytes are Windows-1250. The last literal is split after \xF1 because "c" and "a" are
    // hexadecimal digits and would otherwise be read as part of the escape.
    const auto groups = ParseGroups({"1=x=Na lotnisku=LOT=", "", "2=y=Bez kodu=",
                                     "3=z=Tytu\xB3 bez ko\xF1"
                                     "ca"},
                                    kFile);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Title, "Na lotnisku");
    EXPECT_EQ(groups[0].Code, "LOT");
    // A blank line is a group of its own, so the numbering follows the lines.
    EXPECT_EQ(groups[1].Title, "");
    EXPECT_EQ(groups[2].Title, "Bez kodu");
    EXPECT_EQ(groups[2].Code, "");
    // A field without its terminating "=" reads as empty.
    EXPECT_EQ(groups[3].Title, "");
}

TEST(Groups, ThirtyFitAndTheThirtyFirstIsRefused) {
    EXPECT_EQ(ParseGroups(Repeated("a=b=T=C=", 30), kFile).size(), 30u);
    // The fault names the first line beyond the limit, and the message must mention the limit
    // itself.
    ExpectFault([] { ParseGroups(Repeated("a=b=T=C=", 31), kFile); }, kFile, 31, {"grup", "30"});
}

// ---- Texts -----------------------------------------------------------------------------------

TEST(Texts, FieldsAndCommentLines) {
    // The first line would be a well-formed text without its slash, so the slash alone makes it a
    // comment. The fields are number, level, group and name, each closed by "=".
    const auto texts = ParseTexts({"/12=1=1=Komentarz, cho\xE6 poprawny=", "12=3=2= Przy stole =",
                                   "7=1=1=Bez ko\xF1"
                                   "ca",
                                   "8=2=1=Imi\xEA=z=r\xF3wnym="},
                                  kFile);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Number, 12);
    EXPECT_EQ(texts[0].Level, 3);
    EXPECT_EQ(texts[0].Group, 2);
    EXPECT_EQ(texts[0].TextName, " Przy stole "); // not trimmed
    EXPECT_EQ(texts[1].TextName, "");             // no fourth "="
    EXPECT_EQ(texts[2].TextName, "Imi\xEA");      // ends at the fourth "="
    EXPECT_EQ(texts[0].Line, 2);                  // the comment is line 1
    EXPECT_EQ(texts[2].Line, 4);
}

TEST(Texts, AFieldThatIsNoIntegerNamesTheFileTheLineAndTheField) {
    struct Case {
        std::string line;
        std::string field;
    };
    // An empty line is no separator here, unlike in the picture catalogue: it is read as a text
    // whose first field is missing. Fields count from 1, so "1=1=" fails at field 3.
    const Case cases[] = {
        {"x=1=1=Nazwa=", "pole 1"},
        {"1= =1=Nazwa=", "pole 2"},
        {"1=1=", "pole 3"},
        {"1=2.5=1=Nazwa=", "pole 2"},
        {"", "pole 1"},
    };
    for (const auto& c : cases)
        ExpectFault(
            [&] {
                ParseTexts({"/ komentarz", "1=1=1=Dobry=", c.line}, kFile);
            },
            kFile, 3, {c.field});
}

TEST(Texts, TwoHundredFitAndTheTwoHundredFirstIsRefused) {
    auto lines = Repeated("1=1=1=T=", 200);
    lines.insert(lines.begin(), "/ comments do not count");
    EXPECT_EQ(ParseTexts(lines, kFile).size(), 200u);
    lines.push_back("2=1=1=T=");
    // One comment and 201 texts make 202 lines: the limit counts texts, while the fault gives the
    // position in the file.
    ExpectFault([&] { ParseTexts(lines, kFile); }, kFile, 202, {"200"});
}

// ---- Picture-comprehension catalogue ---------------------------------------------------------

TEST(PictureCatalogue, ARecordAfterBlankAndCommentLinesLoads) {
    const auto exercises = ParsePictureCatalogue(
        {"", "   ", "", "* komentarz", "ABCDxx0203", "  drugie  ", "trzecie",
         " k1=k2=k3= ", "-----", "*", "WXYZ..1104", "", "*nie komentarz", "q=", "-----"},
        kFile);
    ASSERT_EQ(exercises.size(), 2u);
    const TKursCwicz& first = exercises[0];
    EXPECT_EQ(first.Code, "ABCDxx0203");
    // The name is "P" and the first four characters of the code. Characters 7 and 8 give the level
    // and 9 and 10 the group, so "ABCDxx0203" is level 2, group 3.
    EXPECT_EQ(first.Name, "PABCD");
    EXPECT_EQ(first.Level, 2);
    EXPECT_EQ(first.Group, 3);
    EXPECT_EQ(first.Text2, "drugie");
    EXPECT_EQ(first.Text3, "trzecie");
    EXPECT_EQ(first.KeyList, "k1=k2=k3=");
    EXPECT_THAT(first.Keys, ElementsAre("k1", "k2", "k3"));
    // Inside a record a blank line and a "*" line are fields, not separators or comments.
    const TKursCwicz& second = exercises[1];
    EXPECT_EQ(second.Level, 11);
    EXPECT_EQ(second.Group, 4);
    EXPECT_EQ(second.Text2, "");
    EXPECT_EQ(second.Text3, "*nie komentarz");
    EXPECT_THAT(second.Keys, ElementsAre("q"));
}

TEST(PictureCatalogue, LinesMissingAtTheEndReadAsEmpty) {
    // The file ends after the second of five lines. That is accepted, and an empty key list gives
    // no keys rather than one empty key.
    const auto exercises = ParsePictureCatalogue({"ABCD..0101", "tekst"}, kFile);
    ASSERT_EQ(exercises.size(), 1u);
    EXPECT_EQ(exercises[0].Text3, "");
    EXPECT_TRUE(exercises[0].Keys.empty());
}

TEST(PictureCatalogue, TheCodeMustCarryLevelAndGroupDigits) {
    struct Case {
        std::string code;
        std::string position;
    };
    // Positions count from 1. "ABCD" ends before character 7, the third code has a blank at 9, and
    // the last is one digit short, so its missing character 10 is named.
    const Case cases[] = {{"ABCD", "Znak 7"},
                          {"ABCDxxA101", "Znak 7"},
                          {"ABCDxx01 1", "Znak 9"},
                          {"ABCDxx011", "Znak 10"}};
    for (const auto& c : cases)
        ExpectFault(
            [&] {
                ParsePictureCatalogue({"* x", c.code, "a", "b", "k=", "-"}, kFile);
            },
            kFile, 2, {c.position});
}

TEST(PictureCatalogue, TwentyItemsFitAndTheTwentyFirstStopsWithTheKnownMessage) {
    std::string twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += "k" + std::to_string(i) + "=";
    EXPECT_EQ(ParsePictureCatalogue({"ABCDxx0101", "", "", twenty, ""}, kFile)[0].Keys.size(), 20u);
    try {
        ParsePictureCatalogue({"", "ABCDxx0101", "", "", twenty + "k21=", ""}, kFile);
        ADD_FAILURE() << "21 items were taken";
    } catch (const CourseFileError& e) {
        EXPECT_EQ(e.line(), 5); // the key list's line
        // The documented message is compared to the letter, uneven accents included. The limit is
        // looked for in what().
        EXPECT_EQ(e.documented(), "Za duzo przykładów w cwiczeniu!!!");
        EXPECT_THAT(e.what(), ::testing::HasSubstr("20"));
    }
}

TEST(PictureCatalogue, AKeyWithoutItsTerminatorIsRefused) {
    ExpectFault(
        [] {
            // "a" is closed by "=" and "b" is not. A group's title in the same state silently
            // reads as empty, but here it is a fault that quotes the leftover text.
            ParsePictureCatalogue({"ABCDxx0101", "", "", "a=b", ""}, kFile);
        },
        kFile, 4, {"„b”"});
}

TEST(PictureCatalogue, AHundredFitAndTheHundredAndFirstIsRefused) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i)
        lines.insert(lines.end(), {"ABCDxx0101", "a", "b", "k=", "--"});
    EXPECT_EQ(ParsePictureCatalogue(lines, kFile).size(), 100u);
    lines.insert(lines.end(), {"ABCDxx0101", "a", "b", "k=", "--"});
    ExpectFault([&] { ParsePictureCatalogue(lines, kFile); }, kFile, 501, {"100"});
}

// ---- Display names ---------------------------------------------------------------------------

TEST(Names, KeyBeforeTheFirstEqualsSignAndNothingTrimmed) {
    // Each line makes an entry, even an empty one. The first "=" ends the key and later ones
    // belong to the value; a line without "=" is all value, with an empty key.
    const auto names = ParseNames({"x=y=z", "bez znaku", " k = v ", "=", ""}, kFile);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0].Key, "x");
    EXPECT_EQ(names[0].Value, "y=z");
    EXPECT_EQ(names[1].Key, "");
    EXPECT_EQ(names[1].Value, "bez znaku");
    EXPECT_EQ(names[2].Key, " k ");
    EXPECT_EQ(names[2].Value, " v ");
    EXPECT_EQ(names[3].Key, "");
    EXPECT_EQ(names[3].Value, "");
    EXPECT_EQ(names[4].Value, "");
}

TEST(Names, TenThousandFitAndOneMoreIsRefused) {
    EXPECT_EQ(ParseNames(Repeated("k=v", 10000), kFile).size(), 10000u);
    ExpectFault([] { ParseNames(Repeated("k=v", 10001), kFile); }, kFile, 10001, {"10000"});
}

// Fills the global Course, from which DisplayName reads its groups and names. The data holds
// duplicates on purpose: two groups with the code LOT and two names with the key dia1, so that the
// first match can be told from the second.
class DisplayNames : public ::testing::Test {
protected:
    void SetUp() override {
        Course._grupy =
            ParseGroups({"1=a=Na lotnisku=LOT=", "2=b=Drugi=LOT=", "3=c=W sklepie=SKL="}, kFile);
        // The last entry has the key "DZIAL" and is a decoy: a name that starts with "DZIAL=" must
        // be resolved through the groups and not through this list.
        Course._nazwy_cw = ParseNames({"dia1=Rozmowa w sklepie", "Dia1=Inna", "dia1=Druga",
                                       "DZIAL=LOT=zwyk\xB3"
                                       "a nazwa"},
                                      kFile);
    }
    // Course outlives the test, so it is emptied as a whole to keep these groups and names from
    // others.
    void TearDown() override { Course = {}; }
};

TEST_F(DisplayNames, AGroupNameShowsTheFirstGroupsTitleAndTheSuffix) {
    // The text between the two "=" is the group's code, and what follows is appended to the title
    // after a blank. That blank stays when the suffix is empty, hence "W sklepie ". An unknown
    // code gives an empty name, without the suffix.
    EXPECT_EQ(DisplayName("DZIAL=LOT=(5)"), "Na lotnisku (5)");
    EXPECT_EQ(DisplayName("DZIAL=SKL=(12)"), "W sklepie (12)");
    EXPECT_EQ(DisplayName("DZIAL=SKL="), "W sklepie ");
    EXPECT_EQ(DisplayName("DZIAL=NIE=(5)"), "");
    // The whole rest is the code when no "=" follows it.
    EXPECT_EQ(DisplayName("DZIAL=SKL"), "W sklepie ");
}

TEST_F(DisplayNames, AnyOtherNameIsLookedUpExactlyAndTheFirstEntryWins) {
    // The comparison is exact in case and length: "DIA1" and the shortened "dia" find nothing.
    EXPECT_EQ(DisplayName("dia1"), "Rozmowa w sklepie");
    EXPECT_EQ(DisplayName("Dia1"), "Inna");
    EXPECT_EQ(DisplayName("DIA1"), "");
    EXPECT_EQ(DisplayName("dia"), "");
}

// ---- Sentence packages -----------------------------------------------------------------------

TEST(Packages, SameCodeAndGroupWithDifferentLevelsMakeTwoPackages) {
    // Level, code and group together identify a package. Sentences 1 and 3 agree in all three; 2
    // differs in level, 4 in group and 5 in code. Packages appear in the order of their first
    // sentence, and sentence numbers count from 1.
    const auto sentences =
        ParseSentences({SentenceLine("1", "05", "03"), SentenceLine("2", "05", "03"),
                        SentenceLine("1", "05", "03"), SentenceLine("1", "05", "04"),
                        SentenceLine("1", "06", "03")},
                       kFile);
    const auto packages = PackagesOf(sentences, kFile);
    ASSERT_EQ(packages.size(), 4u);
    EXPECT_EQ(packages[0].Level, 1);
    EXPECT_EQ(packages[0].Code, "05");
    EXPECT_EQ(packages[0].Group, 3);
    EXPECT_EQ(packages[0].Count, 2);
    EXPECT_THAT(packages[0].SentenceNumbers, ElementsAre(1, 3)); // file order, not adjacent
    EXPECT_EQ(packages[1].Level, 2);
    EXPECT_THAT(packages[1].SentenceNumbers, ElementsAre(2));
    EXPECT_THAT(packages[2].SentenceNumbers, ElementsAre(4));
    EXPECT_THAT(packages[3].SentenceNumbers, ElementsAre(5));
}

TEST(Packages, FourHundredFiftyPackagesFitAndOneMoreIsRefused) {
    std::vector<std::string> lines;
    // A code has just two characters, so the packages are spread over levels: 5 levels of 91 codes
    // make 455 different ones, cut to 451 below. Codes under 10 need the leading zero to keep the
    // line's fixed positions.
    for (int level = 0; level < 5; ++level)
        for (int code = 0; code < 91; ++code) {
            const std::string twoDigits = (code < 10 ? "0" : "") + std::to_string(code);
            lines.push_back(SentenceLine(std::to_string(level), twoDigits, "01"));
        }
    lines.resize(451);
    auto sentences = ParseSentences(lines, kFile);
    // Parsing takes all 451, as the package limit belongs to PackagesOf. Without the last sentence
    // exactly 450 packages remain.
    sentences.pop_back();
    EXPECT_EQ(PackagesOf(sentences, kFile).size(), 450u);
    ExpectFault([&] { PackagesOf(ParseSentences(lines, kFile), kFile); }, kFile, 451, {"450"});
}

TEST(Packages, FiveHundredSentencesFitInAPackageAndOneMoreIsRefused) {
    auto lines = Repeated(SentenceLine("1", "AB", "01"), 500);
    lines.push_back(SentenceLine("2", "AB", "01"));
    const auto packages = PackagesOf(ParseSentences(lines, kFile), kFile);
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[0].Count, 500);
    EXPECT_EQ(packages[0].SentenceNumbers.back(), 500);
    lines.push_back(SentenceLine("1", "AB", "01"));
    ExpectFault([&] { PackagesOf(ParseSentences(lines, kFile), kFile); }, kFile, 502, {"500"});
}
