// The program's own protocol client against the real classroom server on loopback: every
// command, on SQLite and on a PostgreSQL cluster started for the test, and the server's
// refusals. Client and server share this thread's event loop: the client's waits run it.

#include "base/globals.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "results/results_store.h"
#include "server/classroom_server.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "support/fixture_course.h"
#include "support/postgres_cluster.h"
#include "users/classroom.h"
#include "users/classroom_client.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Equal arguments give equal records; only the key, type and slot differ between calls. The result
// test needs that to build two records that cannot be told apart.
TCW_Info sampleRecord(const std::string& key, int type, int slot) {
    TCW_Info record;
    record.Key = key;
    record.StoredName = "Nazwa " + key;
    record.Type = type;
    record.Slot = slot;
    record.Level = 1;
    record.LastMoment = 46000.5;
    record.LastTime = 0.5;
    record.GroupCode = "G1";
    return record;
}

// Joins the encoded records with nothing between them. Each takes kCW_InfoSize bytes, so record n
// starts at n * kCW_InfoSize, which is how the result test cuts the file up again. No records give
// an empty string.
std::string resultsFile(const std::vector<TCW_Info>& records) {
    std::string bytes;
    for (const TCW_Info& record : records)
        bytes += EncodeCW_Info(record);
    return bytes;
}

// Runs each test once per database named by the parameter. Every test gets its own database,
// server, port and course folder, but G, Classroom and ClassroomClient are program-wide, so SetUp
// fills them and TearDown must put them back.
class ClassroomServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            // A skip returns from SetUp at once and the test body is not run, but TearDown still
            // is. It then meets a null server and storage, which reset() accepts.
            if (!PostgresCluster::Available()) GTEST_SKIP() << "no PostgreSQL here";
            database = PostgresCluster::Shared().NewDatabaseUrl();
        } else {
            database = folder.filePath("classroom.sqlite");
        }
        storage = TServerStorage::Open(database);
        TServerLearner ala;
        ala.Name = "Ala";
        // The # is also the separator of the protocol's fields, so every login here checks that a
        // password containing one survives the trip.
        ala.PasswordHash = HashPassword("ta#jna");
        ala.TypingAllowed = 0;
        ala.WholeCourseAllowed = true;
        alaId = storage->AddLearner(ala);

        TServerSettings settings;
        settings.ListenAddress = QHostAddress::LocalHost;
        // Port 0 lets the system pick a free port, so the real number is known only after Listen;
        // the client is given server->Port() further down.
        settings.Port = 0;
        server = std::make_unique<TClassroomServer>(*storage, settings);
        ASSERT_TRUE(server->Listen());
        // The network thread logs too.
        SetServerLogListener([this](const QString& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log << line;
        });

        ResetGlobals();
        ClearPathCache();
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        // The trailing backslash is needed because file names are appended directly, as in
        // G.LearnerDir + "otwarte.txt".
        G.LearnerDir = G.ProgramDir + "0_tmp\\";
        MakeFolder(G.LearnerDir);
        Classroom = {};
        Classroom.UserName = "ala"; // the letter case of a name does not matter
        Classroom.UserPassword = "ta#jna";
        ClassroomClient.Host = "127.0.0.1";
        ClassroomClient.Port = server->Port();
        ClassroomClient.ReadTimeoutMs = 10000;
    }
    // Undoes SetUp in an order that matters. The log listener holds a pointer to this fixture and
    // goes first, the client disconnects while the server still exists, and the server is
    // destroyed before the storage it was built on.
    void TearDown() override {
        SetServerLogListener({});
        ClassroomClient.Disconnect();
        ClassroomClient.Host.clear();
        ClassroomClient.Port = kClassroomPort;
        ClassroomClient.ReadTimeoutMs = 30000;
        Classroom = {};
        server.reset();
        storage.reset();
        ResetGlobals();
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed
    // exchange the caller gets a default answer, and the test goes on with the failure already
    // recorded.
    TLoginAnswer logIn() {
        const TLoginExchange login = ClassroomClient.LogIn();
        EXPECT_TRUE(login.Answer.has_value()) << login.Failure.toStdString();
        return login.Answer.value_or(TLoginAnswer{});
    }
    // Returns a copy made under the lock, so callers can walk through the lines while the network
    // thread adds more.
    QStringList logLines() {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }
    bool logged(const QString& text) {
        const QStringList lines = logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.contains(text); });
    }

    QTemporaryDir folder;
    QString database;
    FixtureCourse course;
    // Declared before the server, so that even without TearDown the server would be destroyed
    // first.
    std::unique_ptr<TServerStorage> storage;
    std::unique_ptr<TClassroomServer> server;
    qint64 alaId = 0;
    std::mutex logMutex;
    QStringList log;
};

TEST_P(ClassroomServerTest, ALearnersFirstLoginUploadAndDownloadOfResults) {
    TLoginAnswer answer = logIn();
    EXPECT_EQ(answer.Result, "1");
    EXPECT_EQ(answer.HasResults, "0") << "the server has no results for a new learner";
    EXPECT_EQ(answer.TypingAllowed, 0);
    EXPECT_EQ(answer.DictionaryAllowed, 1);

    const std::string file = resultsFile(
        {sampleRecord("tek_1", 40, 0), sampleRecord("tek_1", 41, 1), sampleRecord("otw_1", 90, 0)});
    WriteFileAtomic(ResultsFilePath(), file);
    EXPECT_TRUE(ClassroomClient.UploadResults().Ok);
    // The upload's Ok is not taken as proof that the file is already stored. qWaitFor keeps the
    // event loop turning, which the server needs to finish, and gives up after its default time
    // limit.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return storage->ResultsFile(alaId, "lwa2_55").has_value(); }));
    EXPECT_EQ(*storage->ResultsFile(alaId, "lwa2_55"), file);

    EXPECT_EQ(logIn().HasResults, "1");
    // Different contents on disk make sure that the comparison below sees downloaded bytes and not
    // the file written before the upload.
    WriteFileAtomic(ResultsFilePath(), "stale");
    EXPECT_TRUE(ClassroomClient.DownloadResults().Ok);
    EXPECT_EQ(ReadFileBytes(ResultsFilePath()), file);

    EXPECT_TRUE(ClassroomClient.FetchUserRecord().Ok);
    ASSERT_EQ(Classroom.UserRecord.size(), kUserRecordSize);
    EXPECT_TRUE(WholeCourseAllowedOf(Classroom.UserRecord));
    EXPECT_TRUE(logged("user=ala logged in, no results yet"));
}

TEST_P(ClassroomServerTest, AResultIsStoredAsARowAndInTheResultsFile) {
    // The first two records agree in key, type and slot, so the server has to choose between them;
    // the third differs in key and slot and must stay untouched.
    const std::vector<TCW_Info> records = {
        sampleRecord("tek_1", 40, 0), sampleRecord("tek_1", 40, 0), sampleRecord("tek_2", 40, 1)};
    storage->ReplaceResultsFile(alaId, "lwa2_55", resultsFile(records));
    TCW_Info done = records[1];
    done.Score = 75;
    done.Attempts = 2;
    done.Done = 1;
    done.LastMoment = 46001.25; // 06:00:00
    done.LastTime = 0.25;
    done.ChosenTitle = "Lekcja";
    done.ChosenMode = 2;
    EXPECT_TRUE(ClassroomClient.SendResult(ResultText(done)).Ok);

    const std::vector<TServerResult> rows = storage->Results(alaId);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Record, done);
    // The last record with that key, type and slot has it; the first is as it was.
    const std::string file = *storage->ResultsFile(alaId, "lwa2_55");
    EXPECT_EQ(DecodeCW_Info(file.substr(0, kCW_InfoSize)), records[0]);
    EXPECT_EQ(DecodeCW_Info(file.substr(kCW_InfoSize, kCW_InfoSize)), done);
    EXPECT_EQ(file.substr(2 * kCW_InfoSize), EncodeCW_Info(records[2]));

    // This text cannot be read as a result. The client must report the refusal, and the row count
    // must stay at one.
    const TCommandOutcome refused = ClassroomClient.SendResult("tek_1#not a result#");
    EXPECT_EQ(refused.Message, QString::fromUtf8(kSendRefused));
    EXPECT_EQ(storage->Results(alaId).size(), 1u);
}

TEST_P(ClassroomServerTest, LessonsAndAssignmentsOfTheLearnerAndTheirClass) {
    const qint64 classId = storage->AddClass("3B");
    TServerLearner ala = *storage->LearnerById(alaId);
    ala.ClassId = classId;
    storage->UpdateLearner(ala);
    TLessonRecord first, second, other;
    first.LessonCode = "L1";
    first.LessonName = "Pierwsza";
    first.ExerciseCount = 2;
    first.ExerciseRefs[0] = 4;
    first.ExerciseRefs[1] = 2001;
    first.ExerciseNames[1] = "Pisanie";
    second.LessonCode = "L2";
    other.LessonCode = "L3";
    // The lesson of the other class is stored between the two that Ala gets, so leaving it out
    // must also close the gap in the numbering.
    const qint64 firstId = storage->AddLesson(first);
    const qint64 otherId = storage->AddLesson(other);
    const qint64 secondId = storage->AddLesson(second);
    // The second lesson is assigned to Ala herself and the first to her class. They are added in
    // reverse, so the order of the lessons received cannot come from the order of the assignments.
    storage->AddAssignment({0, secondId, alaId, std::nullopt, 46000, false, 46100});
    storage->AddAssignment({0, firstId, std::nullopt, classId, 0, true, 1e6});
    storage->AddAssignment({0, otherId, std::nullopt, storage->AddClass("4A"), 0, true, 1e6});

    EXPECT_TRUE(ClassroomClient.FetchLessons().Ok);
    ASSERT_EQ(Classroom.ServerLessons.size(), 2u) << "the other class's lesson is not sent";
    EXPECT_EQ(Classroom.ServerLessons[0], first) << "in the teacher's order";
    EXPECT_EQ(Classroom.ServerLessons[1].LessonCode, "L2");
    ASSERT_EQ(Classroom.Assignments.size(), 2u);
    std::vector<int> numbers;
    for (const TAssignmentRecord& assignment : Classroom.Assignments)
        numbers.push_back(assignment.LessonNumber);
    // Only the set of numbers matters. They are places in the list just sent, counted from 1: L2
    // was stored third but is number 2, since L3 is not sent.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
}

TEST_P(ClassroomServerTest, OpenExercisesAndAnswers) {
    // The medium is long and is not valid UTF-8, so a transfer that cut it short or treated it as
    // text would change it.
    TServerOpenExercise withPicture{2001, "2001\r\nPark\r\nobr:park.jpg\r\nOpisz park.\r\n",
                                    "park.jpg", std::string(300000, '\xC3')};
    TServerOpenExercise plain{2002, "2002\r\nList\r\nobr:\r\nNapisz list.\r\n", {}, {}};
    storage->PutOpenExercise(withPicture);
    storage->PutOpenExercise(plain);

    EXPECT_TRUE(ClassroomClient.FetchOpenExercise(2001).Ok);
    EXPECT_EQ(ReadFileBytes(G.LearnerDir + "otwarte.txt"), withPicture.Text);
    EXPECT_EQ(ReadFileBytes(G.LearnerDir + "park.jpg"), withPicture.Medium);
    EXPECT_TRUE(ClassroomClient.FetchOpenExercise(2002).Ok);
    // Both exercises use the same file name, so the second text must replace the first completely.
    EXPECT_EQ(ReadFileBytes(G.LearnerDir + "otwarte.txt"), plain.Text);
    EXPECT_EQ(ClassroomClient.FetchOpenExercise(2999).Message,
              QString::fromUtf8(kOpenExerciseFailure));

    // The part before the # becomes the title. The rest arrives in Windows-1250, where B3 is ł and
    // B9 is ą, and is stored as Unicode. Each <BR> becomes a line break, except that the last one
    // leaves none at the end.
    EXPECT_TRUE(
        ClassroomClient.SendOpenAnswer("2001", "Park#W parku \xB3\xB9ka.<BR>Dzieci biegaj\xB9.<BR>")
            .Ok);
    const std::vector<TServerOpenAnswer> answers = storage->OpenAnswers(alaId);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Identifier, "otw_2001");
    EXPECT_EQ(answers[0].Title, "Park");
    EXPECT_EQ(answers[0].Text, QString::fromUtf8("W parku łąka.\nDzieci biegają."));
}

TEST_P(ClassroomServerTest, APasswordChangeTakesEffectAtOnce) {
    EXPECT_EQ(logIn().Result, "1"); // the password is now remembered
    // Both passwords contain a #, so the separators alone do not show where the old one ends and
    // the new one begins.
    EXPECT_EQ(ClassroomClient.ChangePassword("ala", "ta#jna", "no#we").Message,
              QString::fromUtf8(kPasswordChanged));
    EXPECT_EQ(logIn().Result, "0") << "the remembered old password is forgotten";
    Classroom.UserPassword = "no#we";
    EXPECT_EQ(logIn().Result, "1");
    // A wrong old password must change nothing, so the login after it still uses no#we.
    EXPECT_EQ(ClassroomClient.ChangePassword("ala", "zle", "x").Message,
              QString::fromUtf8(kPasswordRefused));
    EXPECT_EQ(logIn().Result, "1");
}

// The new hash goes straight into the storage, so no command tells the server about it. A
// remembered password must therefore still be compared with what is stored now.
TEST_P(ClassroomServerTest, APasswordResetElsewhereIsCheckedAgain) {
    EXPECT_EQ(logIn().Result, "1"); // remembered for ten minutes
    // The teacher's command line, another process, stores a new password.
    storage->SetPasswordHash(alaId, HashPassword("nowe"));
    EXPECT_EQ(logIn().Result, "0") << "the remembered old password no longer opens";
    Classroom.UserPassword = "nowe";
    EXPECT_EQ(logIn().Result, "1");
}

TEST_P(ClassroomServerTest, AWrongPasswordOrAnUnknownUserGetsNothing) {
    // Gives the server something to send, so a failed download cannot be explained by missing
    // results.
    storage->ReplaceResultsFile(alaId, "lwa2_55", resultsFile({sampleRecord("tek_1", 40, 0)}));
    WriteFileAtomic(ResultsFilePath(), "mine");
    for (const std::string& user :
         {std::string("ala"), std::string("x' OR '1'='1"), std::string("ala'--")}) {
        SCOPED_TRACE(user);
        Classroom.UserName = user;
        // The odd names come with Ala's right password, so only the name can be the reason for
        // refusal. Their quotes must reach the database as plain text.
        Classroom.UserPassword = user == "ala" ? "wrong" : "ta#jna";
        EXPECT_EQ(logIn().Result, "0");
        // A download breaks off: the learner's file stays as it was.
        EXPECT_FALSE(ClassroomClient.DownloadResults().Ok);
        EXPECT_EQ(ReadFileBytes(ResultsFilePath()), "mine");
        EXPECT_EQ(ClassroomClient.SendResult(ResultText(sampleRecord("tek_1", 40, 0))).Message,
                  QString::fromUtf8(kSendRefused));
    }
    EXPECT_TRUE(storage->Results().empty());
    EXPECT_EQ(storage->Learners().size(), 1u);
    EXPECT_TRUE(logged("user=x' OR '1'='1 refused: no such user"));
}

// A wrong password and a slowed-down user both answer "0", so only the log tells them apart. Six
// attempts are enough for both messages to appear.
TEST_P(ClassroomServerTest, RepeatedWrongPasswordsSlowTheUserDown) {
    Classroom.UserPassword = "wrong";
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_EQ(logIn().Result, "0");
    EXPECT_TRUE(logged("slowing this user down"));
    EXPECT_TRUE(logged("refused: too many failed logins"));
    // Meanwhile the right password of the same user waits its turn too.
    Classroom.UserPassword = "ta#jna";
    EXPECT_EQ(logIn().Result, "0");
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains("wrong") && line.contains("ta#jna")) << "no password is logged";
}

// The parameter becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ClassroomServerTest,
                         ::testing::Values(std::string("sqlite"), std::string("postgresql")),
                         [](const auto& info) { return info.param; });

// Needs no server. A password may contain #, so the parser cannot stop at the next separator: in
// the first request it takes everything between the user and lwa2_55 as the password, giving
// ha#sl#o.
TEST(ServerRequests, TheEditionCodeEndsTheUsersPart) {
    const auto request = ParseServerRequest("RCW:ala#ha#sl#o#lwa2_55#tek_1#a#b#");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->Command, "RCW:");
    EXPECT_EQ(request->User, "ala");
    EXPECT_EQ(request->Password, "ha#sl#o");
    EXPECT_EQ(request->Edition, "lwa2_55");
    EXPECT_EQ(request->Rest, "tek_1#a#b#");
    // This command carries no edition code. The user ends at the first #, with its spaces kept,
    // and both passwords stay together in Rest.
    const auto change = ParseServerRequest("CHP: ala #st#are#no#we#");
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->User, " ala ");
    EXPECT_EQ(change->Rest, "st#are#no#we#");
    // In turn: empty text, a command with nothing after it, an unknown command, an empty user, an
    // edition code that is not recognised, and a user with no separator after it.
    for (const char* bad :
         {"", "LOG:", "XYZ:a#b#lwa2_55#", "LOG:#p#lwa2_55#", "LOG:a#p#lwz2_55#", "LOG:ala"})
        EXPECT_FALSE(ParseServerRequest(bad).has_value()) << bad;
}

} // namespace
