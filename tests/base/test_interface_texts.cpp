/*
 * Checks the texts of the user interface, from the lines of infa_r.txt to the lookup by number.
 * ParseInterfaceTexts works on lines alone; LoadInterfaceTexts reads the file in G.LangDir under
 * G.ProgramDir, and InterfaceText then answers from what was loaded. Both folders must therefore
 * be set before loading, and the tests load again after a change of language. AvailableLanguages
 * looks at which language folders exist.
 */
#include "base/globals.h"
#include "base/interface_texts.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fixture_course.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(InterfaceTexts, TheTextIsTheThirdFieldAndTheLineNumberCounts) {
    const std::vector<std::string> lines = {
        "1=x=Pomoc=uwaga",   // a rest after the text
        "2==Zamknij=",       // an empty skipped field
        "2==Powt\xF3rz=",    // a repeated number: still text 3
        "9==Dalej",          // no closing "=": empty
        "10==Pi\xB9ty=",     // text 5 whatever its number
        "",                  // an empty line: number 0, empty text
        "  7 ==  spacje  =", // spaces kept inside the text
    };
    const auto texts = ParseInterfaceTexts(lines, "infa_r.txt");
    // Seven lines give seven texts: nothing is skipped, so texts[0] is text 1 and the position
    // decides, not the written number.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "Pomoc");
    EXPECT_EQ(texts[1], "Zamknij");
    EXPECT_EQ(texts[2], "Powt\xF3rz");
    EXPECT_EQ(texts[3], "");
    EXPECT_EQ(texts[4], "Pi\xB9ty");
    EXPECT_EQ(texts[5], "");
    EXPECT_EQ(texts[6], "  spacje  ");
}

TEST(InterfaceTexts, ANonNumberOrTooManyLinesNameTheLine) {
    try {
        // Although the number does not place the text, a word in its field is refused. Lines are
        // counted from 1.
        ParseInterfaceTexts({"1==a=", "dwa==b="}, "infa_r.txt");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), "infa_r.txt");
        EXPECT_EQ(e.line(), 2);
    }
    const std::vector<std::string> full(200, "1==t=");
    EXPECT_EQ(ParseInterfaceTexts(full, "infa_r.txt").size(), 200u);
    std::vector<std::string> over(201, "1==t=");
    try {
        ParseInterfaceTexts(over, "infa_r.txt");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.line(), 201);
        EXPECT_NE(std::string(e.what()).find("200"), std::string::npos);
    }
}

class LoadedTexts : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        // The language folders are looked up below the program folder, so it must point to the
        // course.
        G.ProgramDir = course.dir();
    }
    void TearDown() override { ResetGlobals(); }
    FixtureCourse course;
};

TEST_F(LoadedTexts, AskingBeyondTheLastTextKeepsTheDestination) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 140; ++n)
        lines.push_back(std::to_string(n) + "==text " + std::to_string(n) + "=");
    course.write("Lang_r/0/infa_r.txt", lines);
    LoadInterfaceTexts();
    std::string label = "previous";
    // 141 is just past the last text, and 0 and -1 lie before the first. In each case the caller's
    // string stays as it was.
    for (int n : {150, 141, 0, -1}) {
        InterfaceText(n, label);
        EXPECT_EQ(label, "previous") << n;
    }
    InterfaceText(140, label);
    EXPECT_EQ(label, "text 140");
    EXPECT_EQ(InterfaceText(5), "text 5");
}

TEST_F(LoadedTexts, TheLanguageFolderChoosesTheFile) {
    course.write("Lang_r/0/infa_r.txt", {"1==Pomoc="});
    // Upper case on purpose: the file is found whatever the case of its name.
    course.write("Lang_r/1/INFA_R.TXT", {"1==Help="});
    G.LangDir = "Lang_r\\1\\";
    LoadInterfaceTexts();
    EXPECT_EQ(InterfaceText(1), "Help");
    G.LangDir = "Lang_r\\0\\";
    LoadInterfaceTexts();
    EXPECT_EQ(InterfaceText(1), "Pomoc");
}

TEST_F(LoadedTexts, LanguagesAreOfferedWhenTheirFoldersExist) {
    course.write("Lang_r/0/infa_r.txt", {"1==a="});
    auto languages = AvailableLanguages();
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0].Name, "polski");
    EXPECT_EQ(languages[0].Folder, 0);

    course.write("Lang_r/1/infa_r.txt", {"1==a="});
    // The folder was added after the first lookup, so the cache is cleared before asking again.
    ClearPathCache();
    languages = AvailableLanguages();
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[1].Name, "english");
    EXPECT_EQ(languages[1].Folder, 1);

    course.remove("Lang_r/0/infa_r.txt");
    // Both the file and its folder go. English then moves to index 0, so a place in the list is
    // not a folder number; Folder holds that.
    QDir(QString::fromStdString(course.dir() + "Lang_r/0")).removeRecursively();
    ClearPathCache();
    languages = AvailableLanguages();
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0].Name, "english");
}
