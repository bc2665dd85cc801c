/*
 * Checks the local learners from the list in usr.t to a finished login. Parsing is tested on plain
 * lines; the fixture tests write files into a temporary course, call ReadLearners, then AddLearner
 * or LogInLearner, and look at the files and the globals afterwards. A login sets G.LearnerDir,
 * loads or builds the results table, reads the settings and returns the problems it met, while a
 * folder that cannot be made is thrown as a FileError. Learners, ResultsStore, RepetitionStore,
 * Course and G are shared by all of this, so the fixture clears them around each test.
 */
#include "base/globals.h"
#include "base/installation.h"
#include "base/settings.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "users/classroom.h"
#include "users/learners.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

TEST(LearnersFile, LinesAreNumberEqualsName) {
    // A line without "=" is skipped, but "3=" counts as a learner with an empty name. The order is
    // that of the lines, not of the numbers. The second argument is the file name.
    const auto learners =
        ParseLearners({"1=Anna", "  2=x", "bez znaku", "", "7=  Piotr Nowak  ", "3="}, "usr.t");
    ASSERT_EQ(learners.size(), 4u);
    EXPECT_EQ(learners[0].Number, 1);
    EXPECT_EQ(learners[0].Name, "Anna");
    EXPECT_EQ(learners[1].Number, 2) << "the line is trimmed before it is split";
    EXPECT_EQ(learners[2].Number, 7);
    EXPECT_EQ(learners[2].Name, "Piotr Nowak");
    EXPECT_EQ(learners[3].Name, "");
}

TEST(LearnersFile, OnlyTheFirst250LearnersAreRead) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 253; ++n)
        lines.push_back(std::to_string(n) + "=u" + std::to_string(n));
    // The line without "=" stands within the first 250, so it would cost a learner if the limit
    // counted lines. 253 learners less 250 leaves 3 left out.
    lines.insert(lines.begin() + 100, "bez znaku"); // not a learner, wherever it stands
    // Starting at -1 shows that the call writes the value; the second call must set it back to 0.
    int leftOut = -1;
    const auto learners = ParseLearners(lines, "usr.t", &leftOut);
    ASSERT_EQ(learners.size(), 250u);
    EXPECT_EQ(learners.back().Name, "u250");
    EXPECT_EQ(leftOut, 3);
    EXPECT_EQ(ParseLearners({"1=a"}, "usr.t", &leftOut).size(), 1u);
    EXPECT_EQ(leftOut, 0);
}

TEST(LearnersFile, ABadNumberNamesTheLine) {
    // Lines are counted from 1. A blank before the "=" makes the number invalid, although blanks
    // at the start of a line are accepted.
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
        // The installation and the language folder have to exist before a login. G is filled in
        // after its reset, and the path cache is cleared because each test has a folder of its
        // own.
        course.writeInstallation();
        course.write("Lang_r/1/infa_r.txt", {"1==x="});
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        Learners.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
    }
    void TearDown() override {
        Learners.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        Course = {};
        ResetGlobals();
    }
    // A course of this many texts with one multiple-choice exercise each.
    static void courseOfTexts(int count) {
        // TextField ties exercise n to text n, so the results table gets one row per text: the key
        // "tek_70" stands at index 69.
        Course = {};
        for (int n = 1; n <= count; ++n) {
            Course._teksty.push_back({n, 1, 0, "Tekst " + std::to_string(n)});
            TCwiczenie exercise;
            exercise.TextField = std::to_string(n);
            exercise.Code = "MC";
            Course._cwiczenia.push_back(exercise);
        }
    }
    FixtureCourse course;
};

TEST_F(LocalLearners, NewLearnersTakeTheNextNumberAndUniqueNames) {
    // The numbers leave a gap on purpose: the new learner gets 6, not 2. The name is trimmed
    // before it is stored, and "ANNA" counts as a duplicate of "Anna". The file is compared after
    // the duplicate, which must not add a line.
    course.write("usr.t", {"1=Anna", "5=Ola"});
    ReadLearners();
    EXPECT_EQ(AddLearner("  Jan  "), AddLearnerResult::Added);
    EXPECT_EQ(Learners.back().Number, 6);
    EXPECT_EQ(Learners.back().Name, "Jan");
    EXPECT_EQ(AddLearner("ANNA"), AddLearnerResult::Duplicate);
    EXPECT_EQ(course.read("usr.t"), "1=Anna\r\n5=Ola\r\n6=Jan\r\n");

    Learners.clear();
    for (int i = 1; i <= 250; ++i)
        Learners.push_back({i, "u" + std::to_string(i)});
    EXPECT_EQ(AddLearner("one too many"), AddLearnerResult::Full);
    EXPECT_EQ(Learners.size(), 250u);
}

TEST_F(LocalLearners, LoggingInPreparesTheLearnersFolderAndFiles) {
    course.write("usr.t", {"1=Anna", "2=Ola", "3=Jan"});
    ReadLearners();
    bool closed = false;
    // The arguments are the learner's number, a callback that a successful login runs, and the
    // language for a learner who has no settings yet. That language becomes the first line of the
    // settings file and the folder in G.LangDir.
    const LoginReport report = LogInLearner(
        3, [&] { closed = true; }, 1);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_TRUE(closed);
    EXPECT_EQ(G.LearnerDir, course.dir() + "3\\");
    EXPECT_TRUE(course.exists("3/lwa2_55")) << "the built results are saved at once";
    EXPECT_TRUE(course.exists("3/ustaw_lwa2_55.txt"));
    EXPECT_EQ(course.read("3/ustaw_lwa2_55.txt").substr(0, 3), "1\r\n")
        << "the new learner's language";
    EXPECT_EQ(G.LangDir, "Lang_r\\1\\");
    EXPECT_EQ(G.Settings, DefaultSettings());
}

TEST_F(LocalLearners, DamagedFilesAreReportedAndKept) {
    course.write("usr.t", {"1=Anna"});
    ReadLearners();
    courseOfTexts(1);
    TCW_Info record;
    record.Key = "tek_1";
    record.Type = 40;
    record.Slot = 1;
    // One whole record that fits the one-text course, then 13 bytes that are too few for another.
    // The record must survive, while the copy keeps the tail as well.
    const std::string results = EncodeCW_Info(record) + "half a record";
    course.writeBytes("1/lwa2_55", results);
    course.writeBytes("1/powt_lwa2_55", std::string(137, '\0'));
    course.writeBytes("1/ustaw_lwa2_55.txt", "jeden\r\n");
    const LoginReport report = LogInLearner(1);
    // The problems come in a fixed order: results, repetitions, settings. The first two name a
    // ".damaged" copy, while the settings file stays where it is and the defaults apply.
    ASSERT_EQ(report.problems.size(), 3u);
    EXPECT_NE(report.problems[0].find("lwa2_55.damaged"), std::string::npos);
    EXPECT_NE(report.problems[1].find("powt_lwa2_55.damaged"), std::string::npos);
    EXPECT_NE(report.problems[2].find("ustaw_lwa2_55.txt"), std::string::npos);
    EXPECT_EQ(ResultsStore.Results.size(), 1u) << "the whole record is kept, not rebuilt";
    EXPECT_EQ(course.read("1/lwa2_55.damaged"), results);
    EXPECT_EQ(course.read("1/ustaw_lwa2_55.txt"), "jeden\r\n")
        << "the settings file is left to mend";
    EXPECT_EQ(G.Settings, DefaultSettings());
}

TEST_F(LocalLearners, LeftoversOfCutWritesAreRemovedAtLogin) {
    course.write("usr.t", {"1=Anna"});
    ReadLearners();
    // A leftover is one of the learner's three files followed by a dot and six letters. The names
    // to keep each miss that rule: "damaged" has seven letters, "notatki" and "lwb2_55" are other
    // files, and "abc123" contains digits.
    const char* const leftovers[] = {"lwa2_55.EVuFCM", "powt_lwa2_55.AbCdEf",
                                     "ustaw_lwa2_55.txt.QwErTy"};
    const char* const learnersOwn[] = {"lwa2_55.damaged", "notatki.AbCdEf", "lwb2_55.AbCdEf",
                                       "lwa2_55.abc123"};
    for (const char* name : leftovers)
        course.writeBytes(std::string("1/") + name, "cut short");
    for (const char* name : learnersOwn)
        course.writeBytes(std::string("1/") + name, "kept");
    const LoginReport report = LogInLearner(1);
    EXPECT_TRUE(report.problems.empty());
    for (const char* name : leftovers)
        EXPECT_FALSE(course.exists(std::string("1/") + name)) << name;
    for (const char* name : learnersOwn)
        EXPECT_EQ(course.read(std::string("1/") + name), "kept") << name;
    EXPECT_TRUE(course.exists("1/lwa2_55"));
}

// A results file of whole records that does not fit the course: random bytes, or a file cut
// at a record boundary. The table is rebuilt from the course with what still fits.
TEST_F(LocalLearners, AResultsFileThatDoesNotFitTheCourseIsRebuiltAndTold) {
    courseOfTexts(71);
    BuildResultsTable();
    std::vector<TCW_Info> built = ResultsStore.Results;
    // Index 4 lies within the first ten records, so this result is in the file cut to 10 and must
    // come through the rebuild.
    built[4].Score = 85;
    built[4].Attempts = 2;
    std::string whole;
    for (const TCW_Info& record : built)
        whole += EncodeCW_Info(record);
    // The fixed seed gives the same bytes on each run. Their length is exactly 40 records, so the
    // size gives nothing away and only the contents can show that the file does not fit.
    std::mt19937 random(40);
    std::string garbage(40 * kCW_InfoSize, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    struct Case {
        const char* what;
        std::string file;
        bool copyKept;      // something was dropped
        const char* told;   // a phrase of the message
        bool resultCarried; // record 5's result survives
    };
    // Random records are dropped, so the file is copied first and no result survives. With 10 of
    // 71 records nothing is dropped, only 61 are missing, so there is no copy.
    const Case cases[] = {
        {"40 records of random bytes", garbage, true, "nie pasował do kursu", false},
        {"10 of 71 records", whole.substr(0, 10 * kCW_InfoSize), false,
         "których nie było w tabeli wyników (61)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder goes so that a ".damaged" copy from the first case cannot be seen in the
        // second, and the path cache is cleared because the files behind it have changed.
        QDir(QString::fromStdString(course.dir() + "1")).removeRecursively();
        ClearPathCache();
        course.write("usr.t", {"1=Anna"});
        course.writeBytes("1/lwa2_55", c.file);
        ReadLearners();
        const LoginReport report = LogInLearner(1);

        ASSERT_EQ(report.problems.size(), 1u) << "the learner is told once";
        // Problems are Windows-1250 bytes, so they are converted before the Polish phrase is
        // looked for.
        const QString message = FromCp1250(report.problems[0]);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.told))) << message.toStdString();
        EXPECT_EQ(course.exists("1/lwa2_55.damaged"), c.copyKept);
        if (c.copyKept) {
            EXPECT_EQ(course.read("1/lwa2_55.damaged"), c.file);
            EXPECT_TRUE(message.contains(ResolvePath(G.LearnerDir + "lwa2_55.damaged")))
                << message.toStdString();
        }
        ASSERT_EQ(ResultsStore.Results.size(), 71u);
        for (size_t i = 0; i < ResultsStore.Results.size(); ++i)
            EXPECT_EQ(ResultsStore.Results[i].Key, built[i].Key) << i;
        EXPECT_EQ(ResultsStore.Results[4].Score, c.resultCarried ? 85 : 0);
        EXPECT_EQ(ResultsStore.Results[4].Attempts, c.resultCarried ? 2 : 0);
        EXPECT_EQ(course.read("1/lwa2_55").size(), 71 * kCW_InfoSize)
            << "the rebuilt table is saved";
        // The return value is the row's index, so "tek_70" gives 69; a table of 10 or 40 rows
        // would have no such row.
        EXPECT_EQ(StoreResult(50, "tek_70", 40, 70, true), 69) << "results can be stored again";

        // The table is whole now: the next login finds nothing to tell.
        EXPECT_TRUE(LogInLearner(1).problems.empty());
    }
}

TEST_F(LocalLearners, ALaterDamageKeepsTheEarlierCopy) {
    courseOfTexts(3);
    course.write("usr.t", {"1=Anna"});
    ReadLearners();
    // A record whose key is not in the course makes the file one that does not fit. The two files
    // differ in key and length, so the copies cannot be mistaken for each other.
    TCW_Info stranger;
    stranger.Key = "xyz_1";
    const std::string first = EncodeCW_Info(stranger);
    stranger.Key = "xyz_2";
    const std::string second = EncodeCW_Info(stranger) + EncodeCW_Info(stranger);
    course.writeBytes("1/lwa2_55", first);
    LogInLearner(1);
    // The first login has saved a rebuilt table over the file, so the damage has to be written
    // again.
    course.writeBytes("1/lwa2_55", second);
    const LoginReport report = LogInLearner(1);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("lwa2_55.damaged.2"), std::string::npos);
    EXPECT_EQ(course.read("1/lwa2_55.damaged"), first);
    EXPECT_EQ(course.read("1/lwa2_55.damaged.2"), second);
}

// The tests may run as root, who may write into any folder: a regular file stands where the
// learner's folder should be.
TEST_F(LocalLearners, AFolderThatCannotBeMadeLogsNobodyIn) {
    course.write("usr.t", {"1=Anna"});
    course.writeBytes("1", "not a folder");
    ReadLearners();
    bool closed = false;
    try {
        LogInLearner(1, [&] { closed = true; });
        FAIL() << "the login must fail";
    } catch (const FileError& e) {
        // The exception names the folder, with its backslash; the message shows the resolved path
        // and the system's own reason.
        EXPECT_EQ(e.file(), course.dir() + "1\\");
        const QString message = FromCp1250(LoginFailureMessage(e));
        EXPECT_TRUE(message.contains(ResolvePath(course.dir() + "1"))) << message.toStdString();
        EXPECT_TRUE(message.contains("File exists")) << message.toStdString();
    }
    // The callback has not run and the globals are as SetUp left them, so a failed login leaves no
    // learner half logged in.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(G.LearnerDir.empty());
    EXPECT_TRUE(ResultsStore.Results.empty());
    EXPECT_EQ(course.read("1"), "not a folder");
}

// An installed course is read-only: every learner's file goes to the user's data folder, in
// the course folder's layout, and the course folder is left as it was.
TEST_F(LocalLearners, AReadOnlyCourseKeepsTheLearnersFilesInTheUsersDataFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end.
    const QByteArray keep = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QStringList courseBefore = QDir(QString::fromStdString(course.dir())).entryList();

    ChooseDataDir(false);
    // The folder under the user's data is named after the course folder, and the learner paths
    // checked below are built from it.
    const std::string dataDir = home.path().toStdString() + "/vandorel/" +
                                QDir(QString::fromStdString(course.dir())).dirName().toStdString() +
                                "/";
    EXPECT_EQ(G.DataDir, dataDir);
    EXPECT_EQ(WritableDir(), dataDir);
    EXPECT_EQ(LearnersFilePath(), dataDir + "usr.t");
    EXPECT_EQ(NetworkLearnerDir(), dataDir + "0_tmp\\");

    // There is no usr.t yet, so the list starts empty and the first learner gets number 1.
    ReadLearners();
    ASSERT_EQ(AddLearner("Ola"), AddLearnerResult::Added);
    EXPECT_TRUE(LogInLearner(1).problems.empty());
    EXPECT_EQ(G.LearnerDir, dataDir + "1\\");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dataDir + "usr.t")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dataDir + "1/lwa2_55")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dataDir + "1/ustaw_lwa2_55.txt")));
    EXPECT_EQ(QDir(QString::fromStdString(course.dir())).entryList(), courseBefore);

    // A writable course keeps its learners in its own folder, as always.
    ChooseDataDir(true);
    EXPECT_EQ(LearnersFilePath(), course.dir() + "usr.t");

    // A data folder that cannot be made stops the start with its name.
    const QString blocked = home.filePath(QStringLiteral("blocked"));
    // A regular file stands where the data folder's parent should be, so making the folder fails
    // even for root.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    try {
        ChooseDataDir(false);
        ADD_FAILURE() << "a data folder inside a file cannot be made";
    } catch (const StartupFailure& failure) {
        EXPECT_TRUE(failure.message().contains(blocked + QStringLiteral("/vandorel/")))
            << failure.message().toStdString();
    }
    // A null value means that the variable was not set, which is not the same as set but empty, so
    // the two are restored differently.
    if (keep.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", keep);
}
