// Text exercises, sentences, picture-comprehension items and open exercises.

#include "course/content.h"
#include "course/course.h"
#include "course_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// A label for the faults; the texts to parse are given as lines in each test.
const std::string kFile = "/kurs/St_a.txt";

// A text-exercise record of text n.
std::vector<std::string> ExerciseOf(int n, const std::string& parameters = "1=2=") {
    // Three lines to a record: header, body and parameters. The line numbers expected further down
    // rely on this. The text number is the header field after the first "#".
    return {"0#" + std::to_string(n) + "#tlo#", "MC#pytanie#", parameters};
}

// Strings the records together in the order given, as they would follow each other in a file.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

} // namespace

// ---- Text exercises --------------------------------------------------------------------------

TEST(TextExercises, HeaderBodyAndParameters) {
    // The blanks around the header and the parameter line are trimmed. In the header the text
    // number is field 1 when "x" counts as field 0, followed by the picture and the three
    // instructions, with Instruction2 ahead of Instruction0 and Instruction1.
    const auto exercises = ParseTextExercises(
        {"/ komentarz", "  x#12#tlo_mc#<B>Instr2</B>#Instrukcja#Instruction#y#5#10##  ",
         "MC#Pytanie?#a#b#", " 10=20=3= "},
        kFile);
    ASSERT_EQ(exercises.size(), 1u);
    const TCwiczenie& e = exercises[0];
    EXPECT_EQ(e.Header, "x#12#tlo_mc#<B>Instr2</B>#Instrukcja#Instruction#y#5#10##");
    EXPECT_EQ(e.TextField, "12");
    EXPECT_EQ(TextNumberOf(e), 12);
    EXPECT_EQ(e.Picture, "tlo_mc");
    EXPECT_EQ(e.Instruction2, "<B>Instr2</B>");
    EXPECT_EQ(e.Instruction0, "Instrukcja");
    EXPECT_EQ(e.Instruction1, "Instruction");
    EXPECT_TRUE(e.HasFilmMarks);
    // The marks are fields 7 to 9 of the header. The last one is empty between its two "#" and
    // reads as -1, like a missing parameter.
    EXPECT_THAT(e.FilmMarks, ElementsAre(5, 10, -1));
    EXPECT_EQ(e.Code, "MC");
    EXPECT_EQ(e.Body, "MC#Pytanie?#a#b#");
    // A parameter line of three numbers leaves P4 to P10 at -1.
    EXPECT_THAT(e.P, ElementsAre(10, 20, 3, -1, -1, -1, -1, -1, -1, -1));
}

TEST(TextExercises, BlankOrMissingParametersReadAsMinusOne) {
    // A parameter can be absent in several ways: nothing or blanks between two "=", an empty line,
    // or a number without its closing "=". They all give -1 and no fault; text that is no number
    // is refused instead.
    const auto exercises = ParseTextExercises(Joined({ExerciseOf(1, "1==  =4=5=6=7=8=9=10=11=12="),
                                                      ExerciseOf(1, ""), ExerciseOf(1, "7=8")}),
                                              kFile);
    ASSERT_EQ(exercises.size(), 3u);
    EXPECT_THAT(exercises[0].P,
                ElementsAre(1, -1, -1, 4, 5, 6, 7, 8, 9, 10)); // beyond ten: ignored
    EXPECT_THAT(exercises[1].P, ElementsAre(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    EXPECT_THAT(exercises[2].P,
                ElementsAre(7, -1, -1, -1, -1, -1, -1, -1, -1, -1)); // "8" has no "="
}

TEST(TextExercises, AHeaderWithFewerThanFiveHashesHasNoFilmMarks) {
    const auto exercises =
        ParseTextExercises({"x#3#tlo#a#", "TF#", "", "x#3#tlo#a#b#", "TF#", ""}, kFile);
    ASSERT_EQ(exercises.size(), 2u);
    EXPECT_FALSE(exercises[0].HasFilmMarks);
    EXPECT_TRUE(exercises[1].HasFilmMarks);
    EXPECT_THAT(exercises[1].FilmMarks, ElementsAre(-1, -1, -1));
}

TEST(TextExercises, BlankAndCommentLinesAreRecordLinesInsideARecord) {
    const auto exercises = ParseTextExercises(
        {"", "/ komentarz", "   ", "x#1#tlo#", "", "5=", "", "x#2#tlo#", "/DD#", "", "x#3#tlo#"},
        kFile);
    ASSERT_EQ(exercises.size(), 3u);
    EXPECT_EQ(exercises[0].Body, "");
    EXPECT_EQ(exercises[0].P[0], 5);
    EXPECT_EQ(exercises[1].Body, "/DD#");
    // The code is the body up to its first "#", so here the slash belongs to it and does not start
    // a comment.
    EXPECT_EQ(exercises[1].Code, "/DD");
    EXPECT_EQ(exercises[1].Parameters, "");
    // The last record is cut by the end of the file: its missing lines read as empty.
    EXPECT_EQ(exercises[2].TextField, "3");
    EXPECT_EQ(exercises[2].Code, "");
    // Each record knows its header's line, to name it to the learner.
    EXPECT_EQ(exercises[0].Line, 4);
    EXPECT_EQ(exercises[1].Line, 8);
    EXPECT_EQ(exercises[2].Line, 11);
}

TEST(TextExercises, NumbersThatAreNoIntegersNameTheirLine) {
    ExpectFault(
        [] {
            ParseTextExercises({"/", "x#1#t#", "MC#", "1=x=3="}, kFile);
        },
        kFile, 4, {"P2", "„x”"});
    ExpectFault(
        [] {
            // "1,5" follows the eighth "#", and header fields count from 0, hence "pole 8". A
            // decimal comma makes no integer.
            ParseTextExercises({"x#1#t#a#b#c#d#5#1,5#", "MC#", ""}, kFile);
        },
        kFile, 1, {"pole 8"});
}

TEST(TextExercises, ATextHasAtMostEightExercises) {
    std::vector<std::string> lines;
    for (int i = 0; i < 8; ++i) {
        // The order alternates as 4, 5, 5, 4, 4, 5 and so on, so the exercises of a text are
        // mostly not adjacent. The limit has to be counted for each text over the whole file.
        const auto one =
            ExerciseOf(i % 2 == 0 ? 4 : 5); // eight of text 4 and eight of text 5, interleaved
        const auto other = ExerciseOf(i % 2 == 0 ? 5 : 4);
        lines.insert(lines.end(), one.begin(), one.end());
        lines.insert(lines.end(), other.begin(), other.end());
    }
    EXPECT_EQ(ParseTextExercises(lines, kFile).size(), 16u);
    // "04" is text 4 as well.
    lines.insert(lines.end(), {"0#04#tlo#", "MC#", ""});
    ExpectFault([&] { ParseTextExercises(lines, kFile); }, kFile, 49, {"tekstu 4", "8"});
}

TEST(TextExercises, ThreeHundredFitAndOneMoreIsRefused) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 300; ++i) {
        // Each exercise gets a text of its own, or the limit of eight for one text would strike
        // long before 300. The refused header follows 900 lines.
        const auto one = ExerciseOf(i);
        lines.insert(lines.end(), one.begin(), one.end());
    }
    EXPECT_EQ(ParseTextExercises(lines, kFile).size(), 300u);
    lines.insert(lines.end(), {"0#301#tlo#", "MC#", ""});
    ExpectFault([&] { ParseTextExercises(lines, kFile); }, kFile, 901, {"300"});
}

TEST(TextExercises, ExercisesOfATextInFileOrder) {
    // ExercisesOfText works on the global Course, so the parsed records are put there first. The
    // text field "zz" of the last one is no number, yet the record is accepted; it just has no
    // text number.
    Course._cwiczenia = ParseTextExercises(
        Joined({ExerciseOf(2), ExerciseOf(3), ExerciseOf(2), {"0#zz#t#", "MC#", ""}}), kFile);
    // The results are positions in the file counted from 1, while _cwiczenia is indexed from 0.
    EXPECT_THAT(ExercisesOfText(2), ElementsAre(1, 3));
    EXPECT_THAT(ExercisesOfText(3), ElementsAre(2));
    EXPECT_TRUE(ExercisesOfText(7).empty());
    EXPECT_EQ(TextNumberOf(Course._cwiczenia[3]), std::nullopt);
    // The list is global and would otherwise stay filled for other tests.
    Course._cwiczenia.clear();
}

// ---- Sentences -------------------------------------------------------------------------------

TEST(Sentences, FixedCharactersAndFields) {
    // In the first line, "3" is the level, "x7" the code, "12" the group and "abcdefghijk" the
    // eleven characters passed over. Then come four variants, the recording, a field that is not
    // checked here, and the translation.
    const auto sentences = ParseSentences(
        {"3x712abcdefghijkWhere is it?=Where's it?==  = zd12.wav =x= Gdzie to jest? =",
         "1AB03-----------Only the sentence.=", "1AB03-----------One=  =   =four=",
         "2AB03-----------One=two=", "2AB03-----------One= =three=", "0AB03-----------"},
        "/kurs/zda_rozum.txt");
    ASSERT_EQ(sentences.size(), 6u);
    const TZdanie& s = sentences[0];
    EXPECT_EQ(s.Level, 3);
    EXPECT_EQ(s.Code, "x7");
    EXPECT_EQ(s.Group, 12);
    EXPECT_EQ(s.Variant1, "Where is it?");
    EXPECT_EQ(s.Variant2, "Where's it?");
    EXPECT_EQ(s.Variant4, "  ");
    // The count is the number of the last variant that is not blank, and at least 1. Here field 3
    // is empty and field 4 holds two blanks, so it stays 2. "One= =three=" gives 3 although its
    // second variant is blank.
    EXPECT_EQ(s.VariantCount, 2);
    EXPECT_EQ(s.Recording, "zd12.wav");
    EXPECT_EQ(s.Translation, " Gdzie to jest? "); // not trimmed
    // Only field 1: one variant and the stand-in translation.
    EXPECT_EQ(sentences[1].Variant1, "Only the sentence.");
    EXPECT_EQ(sentences[1].VariantCount, 1);
    // This text is filled in by the parser, so a sentence without a translation cannot be
    // recognised by an empty string.
    EXPECT_EQ(sentences[1].Translation, "Brak tlumaczenia!!!");
    // Blank fields 2 and 3 but a filled field 4: four variants; fields keep their blanks.
    EXPECT_EQ(sentences[2].VariantCount, 4);
    EXPECT_EQ(sentences[2].Variant3, "   ");
    EXPECT_EQ(sentences[3].VariantCount, 2);
    EXPECT_EQ(sentences[4].VariantCount, 3);
    EXPECT_EQ(sentences[5].Variant1, "");
    EXPECT_EQ(sentences[5].VariantCount, 1);
}

TEST(Sentences, LevelAndGroupMustBeDigits) {
    struct Case {
        std::string line;
        std::string position;
    };
    // Characters count from 1: the level is character 1 and the group characters 4 and 5, while
    // the code between them may hold anything. A line that is too short is faulted at the first
    // character it lacks, and an empty line at character 1.
    const Case cases[] = {{"A1203-----------S=", "Znak 1"},
                          {"1AB0x-----------S=", "Znak 5"},
                          {"1AB 3-----------S=", "Znak 4"},
                          {"1AB", "Znak 4"},
                          {"", "Znak 1"}};
    for (const auto& c : cases)
        ExpectFault(
            [&] {
                ParseSentences({"1AB01-----------S=", c.line}, "zd.txt");
            },
            "zd.txt", 2, {c.position});
}

TEST(Sentences, TwoThousandSixHundredFitAndOneMoreIsRefused) {
    // All 2600 sentences share one package and still parse: the size of a package is judged later,
    // by OversizePackages and PackagesOf.
    auto lines = Repeated("1AB01-----------S=", 2600);
    EXPECT_EQ(ParseSentences(lines, "zd.txt").size(), 2600u);
    lines.push_back(lines.back());
    ExpectFault([&] { ParseSentences(lines, "zd.txt"); }, "zd.txt", 2601, {"2600"});
}

TEST(Sentences, PuzzleWordsAreCutAtEachBlank) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    // Each blank ends a word, even an empty one, and what is left after the last blank is a word
    // only if it is not empty. So one final blank adds nothing, while a second one adds an empty
    // word.
    const Case cases[] = {
        {"Where is it?", {"Where", "is", "it?"}},
        {"Two  blanks", {"Two", "", "blanks"}},
        {"Ends with a blank ", {"Ends", "with", "a", "blank"}},
        {"Ends with two  ", {"Ends", "with", "two", ""}},
        {" Leading", {"", "Leading"}},
        {"One", {"One"}},
        {"", {}},
        {" ", {""}},
        {"Tab\tis no blank", {"Tab\tis", "no", "blank"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PuzzleWords(c.text), c.words) << '"' << c.text << '"';
}

// Field 1 of n words "w".
std::string Words(size_t n, const std::string& blank = " ") {
    // The separator goes between words and not after the last. With two blanks, three words give
    // "w  w  w", which PuzzleWords cuts into five: the three and two empty ones between them.
    std::string text;
    for (size_t k = 0; k < n; ++k)
        text += (k ? blank : "") + std::string("w");
    return text;
}

TEST(Sentences, OneHundredNinetyNineWordsFitAndOneMoreIsRefused) {
    struct Case {
        std::string field;
        bool fits;
    };
    const Case cases[] = {
        {Words(199), true},
        {Words(199) + " ", true}, // a final blank makes no word
        {Words(200), false},
        {Words(100, "  "), true},      // 100 words and 99 empty ones between them
        {Words(101, "  "), false},     // 201 as the Puzzle cuts them
        {std::string(199, ' '), true}, // each blank ends an empty word
        {std::string(200, ' '), false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = {"1AB01-----------Short.=",
                                                "1AB01-----------" + c.field + "=Short.="};
        // The number expected in the message comes from PuzzleWords, so the parser's count and the
        // cutting of the Puzzle cannot drift apart unnoticed.
        const size_t words = PuzzleWords(c.field).size();
        if (c.fits) {
            const auto sentences = ParseSentences(lines, "zd.txt");
            ASSERT_EQ(sentences.size(), 2u) << words;
            EXPECT_EQ(sentences[1].Variant1, c.field);
        } else {
            ExpectFault([&] { ParseSentences(lines, "zd.txt"); }, "zd.txt", 2,
                        {"Za dużo słów", std::to_string(words), "199"});
        }
    }
    // Only field 1 is cut into words: a long variant is no Puzzle.
    EXPECT_EQ(ParseSentences({"1AB01-----------Short.=" + Words(250) + "="}, "zd.txt").size(), 1u);
}

TEST(Sentences, TwentySentencesFitInAPackageAndTheTwentyFirstIsNamed) {
    // Packages are one level, code and group; sentences of others in between do not count.
    std::vector<std::string> lines;
    // Twenty rounds of four packages give 80 lines, with each package exactly at its limit and
    // none of its sentences adjacent.
    for (int k = 0; k < 20; ++k) {
        lines.push_back("1AB01-----------S=");
        lines.push_back("2AB01-----------S="); // another level
        lines.push_back("1AC01-----------S="); // another code
        lines.push_back("1AB02-----------S="); // another group
    }
    auto sentences = ParseSentences(lines, "zd.txt");
    // The faults are returned in a list and not thrown, so that several packages can be named at
    // once; ParseSentences itself accepts such a file.
    EXPECT_TRUE(OversizePackages(sentences, "zd.txt").empty());

    lines.push_back("1AC01-----------S=");
    lines.push_back("3XY09-----------S=");
    lines.push_back("1AB01-----------S="); // line 83: the 21st of 1AB01
    // This and the next line are the 22nd sentences of their packages and must not bring a second
    // fault for either.
    lines.push_back("1AC01-----------S=");
    lines.push_back("1AB01-----------S=");
    sentences = ParseSentences(lines, "zd.txt");
    const auto faults = OversizePackages(sentences, "zd.txt");
    ASSERT_EQ(faults.size(), 2u);
    struct Expect {
        int line;
        std::string code;
    };
    // 1AC01 reached 21 on line 81; 1AB01 on line 83. Each package is named once.
    const Expect expected[] = {{81, "AC"}, {83, "AB"}};
    // The faults follow the lines on which the limit was passed. AC therefore comes before AB,
    // although AB has the first sentence of the file.
    for (size_t i = 0; i < faults.size(); ++i) {
        EXPECT_EQ(faults[i].file(), "zd.txt");
        EXPECT_EQ(faults[i].line(), expected[i].line);
        EXPECT_THAT(std::string(faults[i].what()),
                    ::testing::AllOf(
                        ::testing::HasSubstr("Za dużo zdań w paczce „" + expected[i].code + "”"),
                        ::testing::HasSubstr("20")));
    }
}

// ---- Picture-comprehension items -------------------------------------------------------------

TEST(PictureItems, SevenTrimmedFieldsAndDoubleSlashComments) {
    // A comment needs two slashes here, where texts and open exercises take one. Fields are
    // trimmed and stand in the order key, recording, Polish text, foreign text, right picture and
    // two wrong ones.
    const auto items = ParsePictureItems({"// komentarz",
                                          " k1 = nagr1 = Kot \xBF"
                                          "je. = The cat eats. = kot = pies = ryba =",
                                          "/k2=n2=p=f=r=w1=w2=", "k3=n3="},
                                         "rozum_pig.txt");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Key, "k1");
    EXPECT_EQ(items[0].Recording, "nagr1");
    EXPECT_EQ(items[0].PolishText, "Kot \xBF"
                                   "je.");
    EXPECT_EQ(items[0].ForeignText, "The cat eats.");
    EXPECT_EQ(items[0].RightPicture, "kot");
    EXPECT_EQ(items[0].WrongPicture1, "pies");
    EXPECT_EQ(items[0].WrongPicture2, "ryba");
    EXPECT_EQ(items[1].Key, "/k2"); // a single slash is no comment
    // "k3=n3=" ends after its second field. The missing ones read as empty, and the short line is
    // not refused.
    EXPECT_EQ(items[2].PolishText, "");
}

TEST(PictureItems, SixHundredFitAndOneMoreIsRefused) {
    auto lines = Repeated("k=n=p=f=r=w=v=", 600);
    lines.insert(lines.begin(), "// komentarz");
    EXPECT_EQ(ParsePictureItems(lines, "rozum_pig.txt").size(), 600u);
    lines.push_back("k=n=p=f=r=w=v=");
    ExpectFault([&] { ParsePictureItems(lines, "rozum_pig.txt"); }, "rozum_pig.txt", 602, {"600"});
}

// ---- Open exercises --------------------------------------------------------------------------

TEST(OpenExercises, FieldsAreTrimmedAndSlashLinesAreComments) {
    // The order is identifier, group, level. In the list of texts, level comes before group, so
    // the same "12=3=2" means group 3 and level 2 here, but level 3 and group 2 there.
    const auto exercises = ParseOpenExercises(
        {"/ komentarz",
         " 12 = 3 = 2 = obrazek.jpg = Napisz list <BR> do kolegi. =", "13=1=1==Bez obrazka="},
        "otwarte.txt");
    ASSERT_EQ(exercises.size(), 2u);
    EXPECT_EQ(exercises[0].Identifier, 12);
    EXPECT_EQ(exercises[0].Group, 3);
    EXPECT_EQ(exercises[0].Level, 2);
    EXPECT_EQ(exercises[0].Picture, "obrazek.jpg");
    // The markup stays in the task; it is taken out when OpenExerciseTitle makes the name.
    EXPECT_EQ(exercises[0].Task, "Napisz list <BR> do kolegi.");
    EXPECT_EQ(exercises[1].Picture, "");
}

TEST(OpenExercises, TheFirstThreeFieldsMustBeIntegers) {
    struct Case {
        std::string line;
        std::string field;
    };
    // An empty line counts as an exercise with a missing first field, not as a separator. "2x" is
    // refused as a whole: its leading digit does not make it a number.
    const Case cases[] = {{"x=1=1=a=b=", "pole 1"},
                          {"1=1==a=b=", "pole 3"},
                          {"", "pole 1"},
                          {"1=2x=1=a=b=", "pole 2"}};
    for (const auto& c : cases)
        ExpectFault(
            [&] {
                ParseOpenExercises({"/", c.line}, "otwarte.txt");
            },
            "otwarte.txt", 2, {c.field});
}

TEST(OpenExercises, TwoHundredFiftyFitAndOneMoreIsRefused) {
    auto lines = Repeated("1=1=1=p=t=", 250);
    EXPECT_EQ(ParseOpenExercises(lines, "otwarte.txt").size(), 250u);
    lines.push_back("1=1=1=p=t=");
    ExpectFault([&] { ParseOpenExercises(lines, "otwarte.txt"); }, "otwarte.txt", 251, {"250"});
}

TEST(OpenExercises, TheNameShownIsTheTasksFirstWordsCutAtAWord) {
    struct Case {
        std::string task;
        std::string title;
    };
    const std::string ellipsis = "\x85"; // "…" in Windows-1250
    // More than 40 characters leave 39 for the words and one for the sign. "Look at the picture.
    // What are the" has 33 and " people" would make 40, so the cut falls before it. In the example
    // with the dash, 38 characters fit up to "time -", and the dash and its blank are then
    // dropped.
    const Case cases[] = {
        {"Write a letter.", "Write a letter."},
        {"", ""},
        // Markup and runs of blanks are one blank.
        {"Write  a <B>short</B> letter<BR>to a friend.", "Write a short letter to a friend."},
        {"<BR>  Napisz list. <BR>", "Napisz list."},
        // Forty characters fit whole; more are cut at the last word that leaves room for "…".
        {"0123456789 0123456789 0123456789 0123456", "0123456789 0123456789 0123456789 0123456"},
        {"Look at the picture. What are the people in the park doing?",
         "Look at the picture. What are the" + ellipsis},
        // A cut does not end on a comma or a dash.
        {"Describe your flat, your street, and the town where you live.",
         "Describe your flat, your street, and" + ellipsis},
        {"Look at this picture for a long time - then describe it.",
         "Look at this picture for a long time" + ellipsis},
        // One word longer than the room is cut inside it.
        {std::string(60, 'x'), std::string(39, 'x') + ellipsis},
    };
    for (const Case& c : cases) {
        const std::string title = OpenExerciseTitle(c.task);
        EXPECT_EQ(title, c.title) << c.task;
        // size() counts bytes, which equals characters because the ellipsis is a single byte in
        // Windows-1250. In UTF-8 it would take three, and the cut titles could exceed the limit.
        EXPECT_LE(title.size(), kOpenExerciseTitleLength) << c.task;
    }
}
