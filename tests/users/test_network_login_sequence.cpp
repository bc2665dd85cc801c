/*
 * Runs the network login against a scripted server on the local host and checks the requests sent,
 * the messages shown and the state left behind. A login sends LOG, then fetches the results with
 * GCW or uploads a fresh table with PCW, then asks for the user record with GUI and the lessons
 * with GIL. Each test queues the replies in that order before logging in. The helpers encode
 * replies with the program's own record functions, and the fixture resets the shared course,
 * classroom and result stores.
 */
#include "base/globals.h"
#include "course/course.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/learner_files.h"
#include "support/scripted_peer.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "users/network_login_sequence.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A reference is either a record number in the results table, counted from 1, or a server open
// exercise such as 2004. Names and references share an index, and the count comes from refs.
std::string lessonBytes(const std::string& code, std::vector<int> refs) {
    TLessonRecord lesson;
    lesson.LessonCode = code;
    lesson.LessonName = "Lekcja " + code;
    lesson.ExerciseCount = static_cast<int>(refs.size());
    for (size_t i = 0; i < refs.size(); ++i) {
        lesson.ExerciseRefs[i] = refs[i];
        lesson.ExerciseNames[i] = "Pisanie " + std::to_string(refs[i]);
    }
    return EncodeLessonRecord(lesson);
}

std::string userRecord(bool wholeCourseAllowed) {
    std::string record(kUserRecordSize, '\0');
    // Byte 115 is the flag for the whole course; the other bytes stay zero.
    record[115] = wholeCourseAllowed ? 1 : 0;
    return record;
}

// What the server's lessons command sends: lessons, then assignments available at once.
std::string lessonsAnswer(const std::vector<std::string>& lessons, int assignments) {
    std::string bytes = EncodeCount(static_cast<int>(lessons.size()));
    for (const std::string& lesson : lessons)
        bytes += lesson;
    bytes += EncodeCount(assignments);
    for (int k = 1; k <= assignments; ++k)
        bytes += EncodeAssignmentRecord({k, 0.0, true, 1e6});
    return bytes;
}

class NetworkLoginSequence : public ::testing::Test {
protected:
    // The stores are emptied before the course is set up, and the client gets the peer's port,
    // which is known because the peer is built with the fixture. The read timeout is 2 seconds, so
    // a silent server does not hold up a test.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        Classroom = {};
        ResultsStore = {};
        RepetitionStore.clear();
        Course = {};
        // Built tables carry the moment of their build: one moment for the whole test.
        FixClock(QDateTime(QDate(2026, 3, 2), QTime(10, 15)));
        // Two local open exercises: a built table has their two records.
        Course._otwarte = {{101, 1, 1, "", "Opisz dom."}, {102, 1, 2, "", "Napisz list."}};
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        ClassroomClient.Host = "127.0.0.1";
        ClassroomClient.Port = peer.port();
        ClassroomClient.ReadTimeoutMs = 2000;
    }
    // The client disconnects before its address, port and timeout go back to their usual values.
    // The fixed clock is released too, so that later tests see real time.
    void TearDown() override {
        ClassroomClient.Disconnect();
        ClassroomClient.Host.clear();
        ClassroomClient.Port = kClassroomPort;
        ClassroomClient.ReadTimeoutMs = 30000;
        Classroom = {};
        ResultsStore = {};
        Course = {};
        SetClockSource({});
        ResetGlobals();
    }

    // The default name and password carry outer blanks, which must be trimmed, and a "#" inside
    // the password, which must stay. The messages are cleared first, so shown tells about the
    // latest login alone.
    bool logIn(const std::string& user = "  ala ", const std::string& password = " has#lo ") {
        shown.clear();
        return RunNetworkLogin(
            user, password, [this](const TNetLoginMessage& message) { shown.push_back(message); });
    }
    // The server's copy of the learner's results: the course's table with one result.
    std::string serverResults() {
        // The table is built in the global store, so the store is emptied afterwards: a score of
        // 65 found after a login can then only come from the download. Call this before logIn.
        BuildResultsTable();
        ResultsStore.Results[1].Score = 65;
        std::string bytes;
        for (const TCW_Info& record : ResultsStore.Results)
            bytes += EncodeCW_Info(record);
        ResultsStore.Results.clear();
        return bytes;
    }
    std::vector<std::string> commands() {
        std::vector<std::string> names;
        for (const std::string& line : peer.requestLines())
            names.push_back(line.substr(0, 4));
        return names;
    }
    QStringList texts() const {
        QStringList all;
        for (const TNetLoginMessage& message : shown)
            all << message.Text;
        return all;
    }

    FixtureCourse course;
    ScriptedPeer peer;
    std::vector<TNetLoginMessage> shown;
};

TEST_F(NetworkLoginSequence, ALearnerWithResultsOnTheServerGetsThemAndTheLessons) {
    const std::string results = serverResults();
    // A first field of 1 lets the learner in. The second tells whether the server has results: 1
    // leads to a GCW download, 0 to a PCW upload.
    peer.thenLine("1#1#0#0#1#1#");
    peer.then({1, results, true});
    peer.then({1, userRecord(false), true});
    peer.then(
        {1, lessonsAnswer({lessonBytes("L1", {2, 2004}), lessonBytes("L2", {2004, 1})}, 2), true});

    ASSERT_TRUE(logIn()) << texts().join('|').toStdString();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(peer.requestLines(),
              (std::vector<std::string>{"LOG:ala#has#lo#lwa2_55#", "GCW:ala#has#lo#lwa2_55#",
                                        "GUI:ala#has#lo#lwa2_55#", "GIL:ala#has#lo#lwa2_55#"}))
        << "user name and password trimmed, the '#' unchanged";
    EXPECT_EQ(G.RunMode, kNetworkMode);
    EXPECT_EQ(G.LearnerDir, G.ProgramDir + "0_tmp\\");
    EXPECT_EQ(Classroom.UserPassword, "has#lo");
    EXPECT_TRUE(G.TypingAllowed);
    EXPECT_EQ(Classroom.DictionaryAllowed, 1);
    EXPECT_EQ(Classroom.WholeCourseMode, 0);

    // The server's open exercise got one record after the course's, which both lessons name.
    ASSERT_EQ(ResultsStore.Results.size(), 3u);
    // The course table has records 1 and 2, so exercise 2004 is registered as record 3, at index
    // 2. It appears in both lessons but is registered once, and both references become 3, while
    // references 2 and 1 stay.
    const TCW_Info& open = ResultsStore.Results[2];
    EXPECT_EQ(open.Key, "Otw_2004");
    EXPECT_EQ(open.StoredName, "Pisanie 2004");
    EXPECT_EQ(open.ChosenMode, 2);
    EXPECT_EQ(Classroom.ServerLessons[0].ExerciseRefs[1], 3);
    EXPECT_EQ(Classroom.ServerLessons[1].ExerciseRefs[0], 3);
    EXPECT_EQ(Classroom.ServerLessons[1].ExerciseRefs[1], 1) << "a course record stays";
    EXPECT_EQ(ResultsStore.Results[1].Score, 65);

    // The results file holds the server's table and the registered record.
    const auto saved = DecodeResultsFile(course.read("0_tmp/lwa2_55"));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].Key, "Otw_2004");
    // The saved file must begin with exactly the bytes the server sent; the registered record
    // follows them.
    EXPECT_EQ(course.read("0_tmp/lwa2_55").substr(0, results.size()), results);

    const TClassroomChoice choice = ClassroomChoiceNow();
    ASSERT_EQ(choice.Available.size(), 2u);
    EXPECT_EQ(choice.Available[0].LessonName, "Lekcja L1");
    EXPECT_EQ(choice.Available[0].ExerciseRefs, (std::vector<int>{2, 3}));
    EXPECT_FALSE(choice.WholeCourseAllowed);
}

TEST_F(NetworkLoginSequence, ALearnerWithoutResultsGetsAFreshTableUploadedFirst) {
    peer.thenLine("1#0#1#0#0#0#");
    peer.then({0, "", true});
    peer.then({1, userRecord(true), true});
    peer.then({1, lessonsAnswer({}, 0), true});
    ASSERT_TRUE(logIn()) << texts().join('|').toStdString();
    EXPECT_EQ(commands(), (std::vector<std::string>{"LOG:", "PCW:", "GUI:", "GIL:"}));
    // The table is built a second time to compare with the upload. The bytes can match because the
    // clock is fixed and the course has not changed.
    BuildResultsTable();
    std::string built;
    for (const TCW_Info& record : ResultsStore.Results)
        built += EncodeCW_Info(record);
    EXPECT_TRUE(peer.received()[1] == "PCW:ala#has#lo#lwa2_55#\r\n" + built)
        << "the upload is the request line and the built table";
    EXPECT_FALSE(G.TypingAllowed);
    EXPECT_EQ(Classroom.DictionaryAllowed, 0);
    EXPECT_TRUE(ClassroomChoiceNow().WholeCourseMode);
}

TEST_F(NetworkLoginSequence, RefusalsStopWithTheirMessage) {
    struct Case {
        std::string user, password, answer;
        bool inWindow;
        const char* message;
        int connections;
    };
    const Case cases[] = {
        {"   ", "x", "", false, kNoUserName, 0},
        {"ala", "  ", "", false, kNoPassword, 0},
        {"ala", "x", "0#0#0#0#0#0#", true, kLoginRefused, 1},
        {"ala", "x", "2#0#0#0#0#0#", true, kNoAccess, 1},
        {"ala", "x", "0#", true, kLoginRefused, 1}, // a refusal needs no further fields
    };
    // The peer counts connections over its whole life, so the expected number is summed: blank
    // fields add 0 and each of the three refusals adds 1.
    int connections = 0;
    for (const Case& c : cases) {
        // A login stopped by a blank field never connects, and a reply queued for it would be
        // given to the next case.
        if (!c.answer.empty()) peer.thenLine(c.answer);
        EXPECT_FALSE(logIn(c.user, c.password)) << c.message;
        ASSERT_EQ(shown.size(), 1u) << c.message;
        EXPECT_EQ(shown[0].InMessageWindow, c.inWindow) << c.message;
        EXPECT_EQ(shown[0].Text, QString::fromUtf8(c.message));
        connections += c.connections;
        EXPECT_EQ(peer.connections(), connections);
        EXPECT_NE(G.RunMode, kNetworkMode);
    }
    // A field that is not a number fails the login once the results are in.
    peer.thenLine("1#0#0#0#1#");
    peer.then({0, "", true});
    EXPECT_FALSE(logIn());
    EXPECT_EQ(commands(), (std::vector<std::string>{"LOG:", "LOG:", "LOG:", "LOG:", "PCW:"}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].InMessageWindow);
    EXPECT_EQ(shown[0].Text,
              QString::fromUtf8("Błąd podczas próby połączenia z serwerem. (id: '' is not a valid "
                                "integer value). Skontaktuj sie z administratorem."));
    EXPECT_NE(G.RunMode, kNetworkMode);
}

TEST_F(NetworkLoginSequence, AFailedResultsDownloadStopsAndFetchFailuresDoNot) {
    peer.thenLine("1#1#0#0#1#1#");
    // The results break off, so the login ends here and neither GUI nor GIL is sent.
    peer.then({1, "partial", false});
    EXPECT_FALSE(logIn());
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8(kResultsDownloadFailure)});
    EXPECT_EQ(commands(), (std::vector<std::string>{"LOG:", "GCW:"}));

    // The user record and the lessons fail: both are told, and a learner who may work
    // locally is logged in all the same.
    Classroom.LocalAllowed = true;
    peer.thenLine("1#1#0#0#1#1#");
    peer.then({1, serverResults(), true});
    // Too few bytes for a user record. The lessons reply below promises one lesson and then holds
    // three bytes instead of a record.
    peer.then({1, "short", true});
    peer.then({1, EncodeCount(1) + "cut", true});
    EXPECT_TRUE(logIn());
    EXPECT_EQ(texts(), (QStringList{QString::fromUtf8(kUserRecordFailure),
                                    QString::fromUtf8(kLessonsFailure)}));
}

TEST_F(NetworkLoginSequence, NothingToWorkOnIsRefusedUnlessLocalWorkIsAllowed) {
    // The refusal runs first, because the check for four commands counts all requests since the
    // start of the test.
    for (const bool localAllowed : {false, true}) {
        Classroom.LocalAllowed = localAllowed;
        peer.thenLine("1#1#0#0#1#1#");
        peer.then({1, serverResults(), true});
        peer.then({1, userRecord(false), true});
        // The lesson has no assignment, so it is not available, and the user record does not allow
        // the whole course either. That leaves local work as the one thing to decide the login.
        peer.then({1, lessonsAnswer({lessonBytes("L1", {1})}, 0), true});
        EXPECT_EQ(logIn(), localAllowed);
        if (localAllowed) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].InMessageWindow);
            EXPECT_EQ(shown[0].Text, QString::fromUtf8(kNothingToWorkOn));
            EXPECT_EQ(commands().size(), 4u) << "refused after every download";
        }
    }
}

TEST_F(NetworkLoginSequence, TheResultsFolderCannotBeMade) {
    course.writeBytes("0_tmp", "a file where the folder should be");
    // One reply is enough: the folder is needed before the results are, and the message has to
    // name the folder, not a failed download.
    peer.thenLine("1#1#0#0#1#1#");
    EXPECT_FALSE(logIn());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.contains("0_tmp")) << shown[0].Text.toStdString();
    EXPECT_NE(G.RunMode, kNetworkMode);
}

} // namespace
