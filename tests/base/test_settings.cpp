/*
 * Checks the learner's settings file, first as text and then on disk. ParseSettingsFile and
 * FormatSettingsFile are each other's inverse on well-formed files and touch no globals.
 * LoadSettings reads the file in G.LearnerDir, or creates it with the defaults, then sets
 * G.Settings and the language and calls Navigation.OnReloadInterface; SaveSettings writes G back.
 * G.ProgramDir, G.EditionCode and G.LearnerDir must be set before that, which the LearnerSettings
 * fixture does.
 */
#include "base/globals.h"
#include "base/navigation.h"
#include "base/settings.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fixture_course.h"

#include <gtest/gtest.h>

namespace {
// Thirteen lines, each ended by CR LF: the language number, eight T or N flags, a 1 or 0 flag, two
// numbers (61 and 3) and a last 1 or 0 flag.
const std::string kDefaultFile =
    "0\r\nT\r\nT\r\nT\r\nN\r\nT\r\nT\r\nT\r\nT\r\n1\r\n61\r\n3\r\n0\r\n";
}

TEST(SettingsFile, DefaultsAreWrittenInTheDocumentedLayout) {
    EXPECT_EQ(FormatSettingsFile(0, DefaultSettings()), kDefaultFile);
}

TEST(SettingsFile, AFileRoundTripsByteForByte) {
    // The second file alternates N and T, so a flag read from the neighbouring line would show up
    // in the checks below.
    const std::string files[] = {
        kDefaultFile,
        "1\r\nN\r\nT\r\nN\r\nT\r\nN\r\nT\r\nN\r\nT\r\n0\r\n100\r\n1\r\n1\r\n",
        "2\r\nN\r\nN\r\nN\r\nN\r\nN\r\nN\r\nN\r\nN\r\n0\r\n0\r\n0\r\n0\r\n",
    };
    for (const auto& file : files) {
        const SettingsFileContent content = ParseSettingsFile(file);
        EXPECT_EQ(FormatSettingsFile(content.LangNumber, content.Settings), file);
    }
    const SettingsFileContent second = ParseSettingsFile(files[1]);
    EXPECT_EQ(second.LangNumber, 1);
    EXPECT_FALSE(second.Settings.MatchCase);
    EXPECT_TRUE(second.Settings.ComparePunctuation);
    EXPECT_FALSE(second.Settings.RepetitionsOn);
    EXPECT_EQ(second.Settings.RepetitionThreshold, 100);
    EXPECT_EQ(second.Settings.FirstRepetitionInterval, 1);
    EXPECT_TRUE(second.Settings.RepetitionsWhenInterrupted);
}

TEST(SettingsFile, AOneLineFileTurnsEverythingOff) {
    const SettingsFileContent content = ParseSettingsFile("1\r\n");
    EXPECT_EQ(content.LangNumber, 1);
    // Missing lines count as off or 0. They do not take the default values.
    EXPECT_EQ(content.Settings, TSettings{}); // every flag off, both numbers 0
}

TEST(SettingsFile, FlagLinesAreReadStrictly) {
    // Lines 2 to 9 are on only for an exact "T" (trimmed); lines 10 and 13 only for the number 1.
    const SettingsFileContent content =
        ParseSettingsFile("0\r\nt\r\n T \r\nTak\r\n\r\nT\r\nN\r\nT\r\nT\r\n01\r\n 5\r\n\r\n2\r\n");
    EXPECT_FALSE(content.Settings.MatchCase);
    EXPECT_TRUE(content.Settings.ComparePunctuation);
    EXPECT_FALSE(content.Settings.SentenceDragDrop);
    EXPECT_FALSE(content.Settings.TypingAfterOthers);
    EXPECT_TRUE(content.Settings.SentenceHintPending);
    EXPECT_TRUE(content.Settings.RepetitionsOn);
    EXPECT_EQ(content.Settings.RepetitionThreshold, 5);
    EXPECT_EQ(content.Settings.FirstRepetitionInterval, 0);
    EXPECT_FALSE(content.Settings.RepetitionsWhenInterrupted);
}

TEST(SettingsFile, ANonNumberInANumberLineNamesTheLine) {
    const std::pair<std::string, int> cases[] = {
        {"x\r\n", 1},
        {"0\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\n", 10},
        {"0\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\n1\r\n6l\r\n", 11},
        {"0\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\nT\r\n1\r\n61\r\n3\r\nN\r\n", 13},
    };
    for (const auto& [text, line] : cases) {
        try {
            ParseSettingsFile(text);
            // Notes the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "accepted a bad line " << line;
        } catch (const FileError& e) {
            EXPECT_EQ(e.line(), line);
        }
    }
}

class LearnerSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        course.writeInstallation();
        // Makes language folder 1 exist, so that language 1 can be chosen.
        course.write("Lang_r/1/infa_r.txt", {"x"});
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        G.LearnerDir = course.dir() + "3\\";
        MakeFolder(G.LearnerDir);
        Navigation.OnReloadInterface = [this] { reloadedWith.push_back(G.LangDir); };
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        Navigation.OnReloadInterface = nullptr;
        ResetGlobals();
    }
    FixtureCourse course;
    // One entry for each reload, holding the folder at that moment. Comparing with a list of one
    // shows that the reload came once, and after G.LangDir was set.
    std::vector<std::string> reloadedWith;
};

TEST_F(LearnerSettings, ALearnerWithoutAFileGetsTheDefaultsAndTheFile) {
    LoadSettings(1);
    EXPECT_EQ(G.Settings, DefaultSettings());
    EXPECT_EQ(G.LangNumber, 1);
    EXPECT_EQ(G.LangDir, "Lang_r\\1\\");
    // The argument 1 becomes the language of the new file; the other bytes are the defaults.
    EXPECT_EQ(course.read("3/ustaw_lwa2_55.txt"), "1" + kDefaultFile.substr(1));
    EXPECT_EQ(reloadedWith, std::vector<std::string>{"Lang_r\\1\\"});
}

TEST_F(LearnerSettings, AnExistingFileIsReadAndNotRewritten) {
    const std::string file = "1\r\nN\r\nN\r\nN\r\nN\r\nN\r\nN\r\nN\r\nN\r\n0\r\n50\r\n7\r\n1\r\n";
    course.writeBytes("3/USTAW_LWA2_55.TXT", file);
    // The argument 0 counts only when there is no file: here the file's own language 1 wins.
    LoadSettings(0);
    EXPECT_EQ(G.LangNumber, 1);
    EXPECT_EQ(G.Settings.RepetitionThreshold, 50);
    EXPECT_EQ(G.Settings.FirstRepetitionInterval, 7);
    EXPECT_TRUE(G.Settings.RepetitionsWhenInterrupted);
    EXPECT_EQ(course.read("3/USTAW_LWA2_55.TXT"), file);
    EXPECT_FALSE(course.exists("3/ustaw_lwa2_55.txt"));
}

TEST_F(LearnerSettings, AMissingLanguageFolderFallsBackToTheFirstAndKeepsTheFile) {
    // No folder exists for language 5, so language 0 is used for now. The file keeps its 5, and
    // the learner's choice is not lost.
    const std::string file = "5\r\nT\r\nT\r\nT\r\nN\r\nT\r\nT\r\nT\r\nT\r\n1\r\n61\r\n3\r\n0\r\n";
    course.writeBytes("3/ustaw_lwa2_55.txt", file);
    LoadSettings(0);
    EXPECT_EQ(G.LangNumber, 0);
    EXPECT_EQ(G.LangDir, "Lang_r\\0\\");
    EXPECT_EQ(reloadedWith, std::vector<std::string>{"Lang_r\\0\\"});
    EXPECT_EQ(course.read("3/ustaw_lwa2_55.txt"), file);
}

TEST_F(LearnerSettings, AMalformedFileNamesFileAndLineAndStaysIntact) {
    course.writeBytes("3/ustaw_lwa2_55.txt", "jeden\r\n");
    try {
        LoadSettings(0);
        FAIL() << "a bad first line must be refused";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), G.LearnerDir + "ustaw_lwa2_55.txt");
        EXPECT_EQ(e.line(), 1);
    }
    EXPECT_EQ(course.read("3/ustaw_lwa2_55.txt"), "jeden\r\n");
    // The error comes before the language is applied, so the interface is not reloaded.
    EXPECT_TRUE(reloadedWith.empty());
}

TEST_F(LearnerSettings, SaveWritesWhatTheLearnerChose) {
    LoadSettings(0);
    G.Settings.MatchCase = false;
    G.Settings.RepetitionThreshold = 80;
    SaveSettings();
    const SettingsFileContent back = ParseSettingsFile(course.read("3/ustaw_lwa2_55.txt"));
    // Compares all the settings, so a field lost in writing or reading would show, not just the
    // two changed above.
    EXPECT_EQ(back.Settings, G.Settings);
    EXPECT_EQ(back.LangNumber, 0);
}
