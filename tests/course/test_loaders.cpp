// The loaders read their files from the course folder by the documented names, in any letter
// case, and fill the global tables.

#include "base/globals.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "course/sentence_judging.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fixture_course.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

// The loaders take their folder and edition from G and leave their results in Course. GoogleTest
// builds a new fixture object for each test, so each one has its own course folder, while the
// globals are shared and have to be reset.
class Loaders : public ::testing::Test {
protected:
    // The reset comes first, since it would undo the assignments after it. MediaDir is built from
    // ProgramDir and so must follow it.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        G.ProgramDir = course.dir();
        G.MediaDir = G.ProgramDir + "cd\\";
        // The edition letter becomes part of file names: with "n" the loaders look for
        // rozumienie_n.txt, zdn_rozum.txt and St_n.txt.
        G.EditionLetter = "n";
    }
    // The globals outlive the fixture, so they are cleared here too and do not keep pointing to
    // this test's folder.
    void TearDown() override {
        ResetGlobals();
        ClearPathCache();
    }
    FixtureCourse course;
};

TEST_F(Loaders, EveryFileIsFoundByItsNameInAnyLetterCase) {
    // Each file holds just one record, so a size of 1 in the checks below shows that its own file
    // was read.
    course.write("LANG_R/0/GRN.TXT", {"1=a=Zakupy=ZAK="});
    course.write("LANG_R/0/Nazwy_R.txt", {"dia_1=W sklepie"});
    course.write("Rozumienie_N.TXT", {"5=1=1=Im Laden="});
    course.write("ZDN_ROZUM.txt", {"1AB01-----------Guten Tag.="});
    course.write("Kurs_Cwicz.ZLM", {"ABCDxx0101", "", "", "k1=", ""});
    course.write("ROZUM_PIG.TXT", {"k1=n1=pl=de=r=w1=w2="});
    course.write("st_N.txt", {"0#5#tlo#", "MC#", "1="});
    course.write("OTWARTE.TXT", {"7=1=1==Schreib.="});
    course.write("Dialogi.Txt", {"d=dia_1=x=y=1=1=TTTTT=0=", "r=1=A: Hallo.=Cze\x9C\xE6.=", "*"});
    course.write("SS_R.T", {" ich bin= ich bin's="});

    LoadNames();
    LoadGroups();
    // The three loaders checked for true are those of the optional files, which report a missing
    // file by returning false instead of throwing.
    EXPECT_TRUE(LoadEquivalences(G.ProgramDir));
    LoadTexts();
    LoadSentences();
    EXPECT_TRUE(LoadPictureCatalogue());
    LoadPictureItems();
    LoadTextExercises();
    EXPECT_TRUE(LoadOpenExercises());
    LoadDialogues();

    ASSERT_EQ(Course._grupy.size(), 1u);
    EXPECT_EQ(Course._grupy[0].Code, "ZAK");
    EXPECT_EQ(DisplayName("dia_1"), "W sklepie");
    ASSERT_EQ(Course._teksty.size(), 1u);
    EXPECT_EQ(Course._teksty[0].TextName, "Im Laden");
    ASSERT_EQ(Course._zdania.size(), 1u);
    ASSERT_EQ(Course._paczki.size(), 1u); // built with the sentences
    EXPECT_EQ(Course._paczki[0].Code, "AB");
    ASSERT_EQ(Course._kurs_cwicz.size(), 1u);
    ASSERT_EQ(Course._RozumieniaKurs_zdania.size(), 1u);
    ASSERT_EQ(Course._cwiczenia.size(), 1u);
    // The 1 comes from "1=", the parameter line that follows the exercise's header and body.
    EXPECT_EQ(Course._cwiczenia[0].P[0], 1);
    ASSERT_EQ(Course._otwarte.size(), 1u);
    ASSERT_EQ(Course._Dialogi.size(), 1u);
    EXPECT_EQ(Course._Dialogi[0].Text[0], "A: Hallo.");
    ASSERT_EQ(Course._odpowiedniki.size(), 1u);
}

TEST_F(Loaders, GroupsAndNamesComeFromTheCurrentLanguageFolder) {
    course.write("Lang_r/0/grn.txt", {"1=a=Zakupy=ZAK="});
    course.write("Lang_r/1/grn.txt", {"1=a=Shopping=ZAK="});
    // Both folders hold the same group code and differ only in the title, so the title tells which
    // file was read.
    G.LangDir = "Lang_r\\1\\";
    LoadGroups();
    ASSERT_EQ(Course._grupy.size(), 1u);
    EXPECT_EQ(Course._grupy[0].Title, "Shopping");
}

TEST_F(Loaders, AMissingMandatoryFileIsAnErrorNamingIt) {
    // Nothing has been written to the course folder, so each loader has to fail on its own file,
    // whatever the others do.
    const std::pair<void (*)(), std::string> loaders[] = {
        {LoadGroups, "grn.txt"},
        {LoadNames, "nazwy_r.txt"},
        {LoadTexts, "rozumienie_n.txt"},
        {LoadSentences, "zdn_rozum.txt"},
        {LoadPictureItems, "rozum_pig.txt"},
        {LoadTextExercises, "St_n.txt"},
        {LoadDialogues, "dialogi.txt"},
    };
    for (const auto& [load, name] : loaders) {
        try {
            load();
            // Records the failure without leaving the loop, so the remaining loaders are still
            // tried.
            ADD_FAILURE() << name << " was not missed";
        } catch (const FileError& e) {
            EXPECT_THAT(e.file(), HasSubstr(name));
            EXPECT_EQ(e.line(), 0);
        }
    }
}

TEST_F(Loaders, TheOptionalFilesLeaveTheirTablesEmptyWhenMissing) {
    // The tables start with three entries each, so finding them empty proves that the loaders
    // cleared them.
    Course._kurs_cwicz.resize(3);
    Course._otwarte.resize(3);
    Course._odpowiedniki.resize(3);
    EXPECT_FALSE(LoadPictureCatalogue());
    EXPECT_FALSE(LoadOpenExercises());
    EXPECT_FALSE(LoadEquivalences(G.ProgramDir));
    EXPECT_TRUE(Course._kurs_cwicz.empty());
    EXPECT_TRUE(Course._otwarte.empty());
    EXPECT_TRUE(Course._odpowiedniki.empty());
    // The name can be had even though the file is missing, which lets a message say what was
    // looked for.
    EXPECT_EQ(PictureCatalogueFileName(), G.ProgramDir + "kurs_cwicz.zlm");
}

TEST_F(Loaders, AFaultyFileLeavesTheTableAsItWasAndNamesFileAndLine) {
    course.write("rozumienie_n.txt", {"1=1=1=Dobry="});
    LoadTexts();
    course.write("rozumienie_n.txt", {"1=1=1=Dobry=", "/ komentarz", "2=x=1=Zły="});
    try {
        LoadTexts();
        ADD_FAILURE() << "the faulty line was taken";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), G.ProgramDir + "rozumienie_n.txt");
        EXPECT_EQ(e.line(), 3);
    }
    ASSERT_EQ(Course._teksty.size(), 1u);
    EXPECT_EQ(Course._teksty[0].TextName, "Dobry");
}

TEST_F(Loaders, SentencesBeyondTheScreensRoomAreRefusedWithFileAndLine) {
    // A good load first, so that there are tables for the refused files to leave alone.
    course.write("zdn_rozum.txt", {"1AB01-----------Guten Tag.="});
    LoadSentences();
    ASSERT_EQ(Course._zdania.size(), 1u);

    // One word and 199 more make 200, the smallest count this test expects to be refused.
    std::string longSentence = "Wort";
    for (int k = 1; k < 200; ++k)
        longSentence += " Wort";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int line;
        std::string piece;
    };
    // Twenty sentences of one package with one of another put in as the fourth line: 21 lines in
    // all. The stranger shows that the limit counts sentences per package and not lines in a row.
    std::vector<std::string> package(20, "1AB01-----------Guten Tag.=");
    package.insert(package.begin() + 3, "2AB01-----------Hallo.=");
    std::vector<std::string> tooMany = package;
    tooMany.push_back("1AB01-----------Noch einer.=");
    const Case cases[] = {
        {"TwentyOneInAPackage", tooMany, 22, "Za dużo zdań w paczce „AB” poziomu 1, grupy 1"},
        {"TwoHundredWords",
         {"1AB01-----------Hallo.=", "1AB02-----------" + longSentence + "="},
         2,
         "Za dużo słów w zdaniu: 200"},
    };
    for (const Case& c : cases) {
        course.write("zdn_rozum.txt", c.lines);
        try {
            LoadSentences();
            ADD_FAILURE() << c.name << ": the file was taken";
        } catch (const FileError& e) {
            EXPECT_EQ(e.file(), G.ProgramDir + "zdn_rozum.txt") << c.name;
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_THAT(e.what(), HasSubstr(c.piece)) << c.name;
        }
        // The tables stay as they were.
        ASSERT_EQ(Course._zdania.size(), 1u) << c.name;
        EXPECT_EQ(Course._zdania[0].Variant1, "Guten Tag.") << c.name;
        ASSERT_EQ(Course._paczki.size(), 1u) << c.name;
    }

    // Twenty in a package fit.
    course.write("zdn_rozum.txt", package);
    // The load that succeeds replaces the tables kept through the failures. Lines starting "1AB"
    // and "2AB" form separate packages, hence two, the first with its full 20.
    LoadSentences();
    ASSERT_EQ(Course._paczki.size(), 2u);
    EXPECT_EQ(Course._paczki[0].Count, 20);
}
