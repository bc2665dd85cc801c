#include "app/globals.h"
#include "app/settings.h"
#include "lessons/results_store.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "support/fixture_course.h"
#include "users/learners.h"

#include <gtest/gtest.h>

TEST(LearnersFile, LinesAreNumberEqualsName) {
    const auto learners = ParseLearners({"1=Anna", "  2=x", "bez znaku", "", "7=  Piotr Nowak  ", "3="}, "usr.t");
    ASSERT_EQ(learners.size(), 4u);
    EXPECT_EQ(learners[0].Number, 1);
    EXPECT_EQ(learners[0].Name, "Anna");
    EXPECT_EQ(learners[1].Number, 2) << "the line is trimmed before it is split";
    EXPECT_EQ(learners[2].Number, 7);
    EXPECT_EQ(learners[2].Name, "Piotr Nowak");
    EXPECT_EQ(learners[3].Name, "");
}

TEST(LearnersFile, ABadNumberNamesTheLine) {
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"1=Anna", "2 =Ola"}, 2}, // a blank before the "="
        {{"x=Ola"}, 1},
        {{"1=a", "2=b", "=c"}, 3},
    };
    for (const auto& [lines, line] : cases) {
        try {
            ParseLearners(lines, "usr.t");
            ADD_FAILURE() << "accepted line " << line;
        } catch (const FileError& e) {
            EXPECT_EQ(e.line(), line);
        }
    }
}

class LocalLearners : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        course.writeInstallation();
        course.write("Lang_r/1/infa_r.txt", {"1==x="});
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        Learners.clear();
        Results.clear();
        RepetitionStore.clear();
    }
    void TearDown() override {
        Learners.clear();
        Results.clear();
        RepetitionStore.clear();
        ResetGlobals();
    }
    FixtureCourse course;
};

TEST_F(LocalLearners, NewLearnersTakeTheNextNumberAndUniqueNames) {
    course.write("usr.t", {"1=Anna", "5=Ola"});
    ReadLearners();
    EXPECT_EQ(AddLearner("  Jan  "), AddLearnerResult::Added);
    EXPECT_EQ(Learners.back().Number, 6);
    EXPECT_EQ(Learners.back().Name, "Jan");
    EXPECT_EQ(AddLearner("ANNA"), AddLearnerResult::Duplicate);
    EXPECT_EQ(course.read("usr.t"), "1=Anna\r\n5=Ola\r\n6=Jan\r\n");

    Learners.clear();
    for (int i = 1; i <= 250; ++i) Learners.push_back({i, "u" + std::to_string(i)});
    EXPECT_EQ(AddLearner("one too many"), AddLearnerResult::Full);
    EXPECT_EQ(Learners.size(), 250u);
}

TEST_F(LocalLearners, LoggingInPreparesTheLearnersFolderAndFiles) {
    course.write("usr.t", {"1=Anna", "2=Ola", "3=Jan"});
    ReadLearners();
    bool closed = false;
    const LoginReport report = LogInLearner(3, [&] { closed = true; }, 1);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_TRUE(closed);
    EXPECT_EQ(G.LearnerDir, course.dir() + "3\\");
    EXPECT_TRUE(course.exists("3/lwa2_55")) << "the built results are saved at once";
    EXPECT_TRUE(course.exists("3/ustaw_lwa2_55.txt"));
    EXPECT_EQ(course.read("3/ustaw_lwa2_55.txt").substr(0, 3), "1\r\n") << "the new learner's language";
    EXPECT_EQ(G.LangDir, "Lang_r\\1\\");
    EXPECT_EQ(G.Settings, DefaultSettings());
}

TEST_F(LocalLearners, DamagedFilesAreReportedAndKept) {
    course.write("usr.t", {"1=Anna"});
    ReadLearners();
    TCW_Info record;
    record.Key = "tek_1";
    const std::string results = EncodeCW_Info(record) + "half a record";
    course.writeBytes("1/lwa2_55", results);
    course.writeBytes("1/powt_lwa2_55", std::string(137, '\0'));
    course.writeBytes("1/ustaw_lwa2_55.txt", "jeden\r\n");
    const LoginReport report = LogInLearner(1);
    ASSERT_EQ(report.problems.size(), 3u);
    EXPECT_NE(report.problems[0].find("lwa2_55.damaged"), std::string::npos);
    EXPECT_NE(report.problems[1].find("powt_lwa2_55.damaged"), std::string::npos);
    EXPECT_NE(report.problems[2].find("ustaw_lwa2_55.txt"), std::string::npos);
    EXPECT_EQ(Results.size(), 1u) << "the whole record is kept, not rebuilt";
    EXPECT_EQ(course.read("1/lwa2_55.damaged"), results);
    EXPECT_EQ(course.read("1/ustaw_lwa2_55.txt"), "jeden\r\n") << "the settings file is left to mend";
    EXPECT_EQ(G.Settings, DefaultSettings());
}
