/*
 * Runs the classroom client against a scripted server on the loopback address and checks both
 * sides: the bytes the server received, and the outcome, tables and files the client leaves
 * behind. A test queues replies on the peer and then calls ClassroomClient, whose commands take
 * them in order, one per connection. The client, Classroom, ResultsStore and G are process-wide,
 * so the fixture sets them up before each test and puts them back afterwards. Failures come from
 * cut, oversized or silent replies, a closed port and a listener that never accepts.
 */
#include "base/globals.h"
#include "platform/binary.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/printers.h"
#include "support/scripted_peer.h"
#include "users/classroom.h"
#include "users/classroom_client.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The reference list gives the count as well as the entries: {3, 2001} yields ExerciseCount 2 with
// the names "cw 3" and "cw 2001", and {} a lesson without exercises. Entries go in by index, so
// the list must not be longer than the record's table.
std::string lessonBytes(const std::string& code, std::initializer_list<int> refs) {
    TLessonRecord lesson;
    lesson.LessonCode = code;
    lesson.LessonName = "Lekcja " + code;
    lesson.ExerciseCount = static_cast<int>(refs.size());
    size_t i = 0;
    for (int ref : refs) {
        lesson.ExerciseRefs[i] = ref;
        lesson.ExerciseNames[i] = "cw " + std::to_string(ref);
        ++i;
    }
    return EncodeLessonRecord(lesson);
}

std::string assignmentBytes(int lesson) {
    return EncodeAssignmentRecord({lesson, 46000.0, true, 47000.0});
}

// A port on which nothing listens.
quint16 closedPort() {
    QTcpServer server;
    // Port 0 lets the system pick a free number, which is known only once the server listens.
    // After the close a connect to it is refused instead of running into the timeout.
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

class ClassroomClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that it cannot undo the G fields set below. LearnerDir is built
        // from ProgramDir and so follows it; its folder is made here because these tests never log
        // a learner in.
        ResetGlobals();
        ClearPathCache();
        Classroom = {};
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        G.LearnerDir = G.ProgramDir + "0_tmp\\";
        MakeFolder(G.LearnerDir);
        Classroom.UserName = "ala";
        // The password holds the '#' that also ends each field of a request, so the expected lines
        // show that the client does not escape it.
        Classroom.UserPassword = "ta#jna";
        ClassroomClient.Host = "127.0.0.1";
        ClassroomClient.Port = peer.port();
        // Short limits, so that a silent server fails a test in seconds; one test keeps the
        // program's own.
        ClassroomClient.ConnectTimeoutMs = 3000;
        ClassroomClient.ReadTimeoutMs = 2000;
    }
    void TearDown() override {
        // A login leaves its socket open, so it is dropped here before the peer goes away with the
        // fixture. The client itself outlives both, which is why its port and limits are put back
        // too.
        ClassroomClient.Disconnect();
        ClassroomClient.Host.clear();
        ClassroomClient.Port = kClassroomPort;
        ClassroomClient.ConnectTimeoutMs = 10000;
        ClassroomClient.ReadTimeoutMs = 30000;
        Classroom = {};
        ResultsStore = {};
        ResetGlobals();
    }
    std::string learnerFile(const std::string& name) { return course.read("0_tmp/" + name); }
    bool learnerFileExists(const std::string& name) { return course.exists("0_tmp/" + name); }

    FixtureCourse course;
    ScriptedPeer peer;
};

const QString kPlainRefused = QStringLiteral("Connection refused");

// ---- The login -----------------------------------------------------------------------------

TEST_F(ClassroomClientTest, LoginSendsTheValuesAsTheyStandAndLeavesTheConnectionOpen) {
    peer.thenLine("1#1#0#0#1#1#");
    peer.thenLine("TRUE");
    const TLoginExchange login = ClassroomClient.LogIn();
    ASSERT_TRUE(login.Answer.has_value()) << login.Failure.toStdString();
    EXPECT_EQ(login.Answer->TypingAllowed, 1);
    EXPECT_EQ(login.Answer->NumbersError, "");
    ASSERT_EQ(peer.received().size(), 1u);
    EXPECT_EQ(peer.received()[0], "LOG:ala#ta#jna#lwa2_55#\r\n") << "the '#' goes out unchanged";

    // The next command closes the login's connection before it opens its own.
    const TCommandOutcome sent = ClassroomClient.SendResult("tek_1#x#");
    EXPECT_TRUE(sent.Ok) << sent.Message.toStdString();
    EXPECT_EQ(peer.connections(), 2);
    EXPECT_EQ(peer.requestLines()[1], "RCW:ala#ta#jna#lwa2_55#tek_1#x#");
}

TEST_F(ClassroomClientTest, LoginFailuresCarryTheirOwnText) {
    struct Case {
        PeerReply reply;
        const char* text; // part of the failure's own text
    };
    // A reply holds the number of request lines to wait for, the answer, and whether the peer then
    // closes. The third case is 71,680 letters, above 64 KiB (65,536 bytes), so the line is given
    // up for its size. The fourth stays open, so the 2000 ms read limit ends it, which the text
    // shows as 2 s.
    const Case cases[] = {
        {{1, "1#1#0#0#1#1#", true}, "przed końcem"}, // no LF: the server closed
        {{1, "", true}, "przed końcem"},
        {{1, std::string(70 * 1024, 'a') + "\r\n", true}, "64 KiB"},
        {{1, "1#1#", false}, "nie odpowiedział przez 2 s"}, // a line never ended
    };
    for (const Case& c : cases) {
        peer.then(c.reply);
        const TLoginExchange login = ClassroomClient.LogIn();
        EXPECT_FALSE(login.Answer.has_value());
        EXPECT_TRUE(login.Failure.contains(QString::fromUtf8(c.text)))
            << c.reply.answer.substr(0, 20) << ": " << login.Failure.toStdString();
        EXPECT_TRUE(
            LoginFailureText(login.Failure)
                .startsWith(QString::fromUtf8("Błąd podczas próby połączenia z serwerem. (id: ")));
    }
    // The port is not put back within the test, so the refused connection has to be the last case.
    ClassroomClient.Port = closedPort();
    const TLoginExchange refused = ClassroomClient.LogIn();
    EXPECT_EQ(LoginFailureText(refused.Failure),
              QString::fromUtf8("Błąd podczas próby połączenia z serwerem. (id: Connection "
                                "refused). Skontaktuj sie z administratorem."));
}

// ---- User record and results ---------------------------------------------------------------

TEST_F(ClassroomClientTest, UserRecordIsExactly292Bytes) {
    // The seven bytes of "surplus" must not reach UserRecord, and their presence is no error. Byte
    // 115 is set so that the comparison does not run on zeros alone.
    std::string record(kUserRecordSize, '\0');
    record[115] = 1;
    peer.then({1, record + "surplus", true});
    EXPECT_TRUE(ClassroomClient.FetchUserRecord().Ok);
    EXPECT_EQ(Classroom.UserRecord, record);
    EXPECT_EQ(peer.requestLines()[0], "GUI:ala#ta#jna#lwa2_55#");

    // One byte short of 292: a cut record is a failure and is not padded to length.
    peer.then({1, std::string(291, '\1'), true});
    const TCommandOutcome shortRecord = ClassroomClient.FetchUserRecord();
    EXPECT_FALSE(shortRecord.Ok);
    EXPECT_EQ(shortRecord.Message, QString::fromUtf8(kUserRecordFailure));
}

TEST_F(ClassroomClientTest, ResultsDownloadReplacesTheFileOnlyWhenWhole) {
    course.writeBytes("0_tmp/lwa2_55", "earlier");
    const std::string results(3 * kCW_InfoSize, 'r');
    peer.then({1, results, true});
    EXPECT_TRUE(ClassroomClient.DownloadResults().Ok);
    EXPECT_EQ(learnerFile("lwa2_55"), results);
    EXPECT_EQ(peer.requestLines()[0], "GCW:ala#ta#jna#lwa2_55#");

    // A transfer that stops half-way, one that grows past its limit, one cut off between
    // records or before the first (a server breaking the connection off looks closed), and a
    // refused connection leave the file as it was.
    peer.then({1, std::string(1000, 'h'), false});
    peer.then({1, std::string(kResultsDownloadLimit + 1, 'b'), true});
    peer.then({1, std::string(kCW_InfoSize + 100, 'c'), true});
    peer.then({1, "", true});
    // Attempts 0 to 3 use up the four queued replies in order; attempt 4 turns to a closed port
    // and takes none. The first reply stays open after 1000 bytes, so it costs the full read
    // limit. Comparing the file after each attempt names the one that damaged it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt == 4) ClassroomClient.Port = closedPort();
        const TCommandOutcome failed = ClassroomClient.DownloadResults();
        EXPECT_FALSE(failed.Ok) << attempt;
        EXPECT_EQ(failed.Message, QString::fromUtf8(kResultsDownloadFailure));
        EXPECT_EQ(learnerFile("lwa2_55"), results) << attempt;
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(ResolvePath(G.LearnerDir)).entryList(QDir::Files), QStringList{"lwa2_55"});
}

TEST_F(ClassroomClientTest, ResultsUploadSendsTheFileWholeAfterTheLine) {
    std::string results;
    for (int i = 0; i < 4; ++i)
        results += std::string(kCW_InfoSize, static_cast<char>('a' + i));
    results[17] = '\n'; // binary bytes go out as they are
    course.writeBytes("0_tmp/lwa2_55", results);
    peer.then({0, "", true});
    const TCommandOutcome upload = ClassroomClient.UploadResults();
    EXPECT_TRUE(upload.Ok) << upload.Message.toStdString();
    // The upload can return before the peer has taken in the last bytes, so the event loop runs
    // until they are there. The 25 is the request with its line end: 4 for "PCW:", 4 for "ala#", 7
    // for "ta#jna#", 8 for "lwa2_55#" and 2 for CR LF.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return peer.received().size() == 1 && peer.received()[0].size() == 25 + results.size();
    }));
    EXPECT_EQ(peer.received()[0], "PCW:ala#ta#jna#lwa2_55#\r\n" + results);
}

TEST_F(ClassroomClientTest, ResultsUploadWithoutAFileSendsOnlyTheLine) {
    peer.then({0, "", true});
    // The request line goes out although there is no file, so the server sees PCW with nothing
    // after it while the learner gets the message about the missing file.
    const TCommandOutcome upload = ClassroomClient.UploadResults();
    EXPECT_FALSE(upload.Ok);
    EXPECT_EQ(upload.Message, QString::fromUtf8(kResultsMissingForUpload));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received().size() == 1; }));
    // The extra 50 ms gives stray bytes after the line time to arrive; without it the comparison
    // could pass too early.
    QTest::qWait(50);
    EXPECT_EQ(peer.received()[0], "PCW:ala#ta#jna#lwa2_55#\r\n");

    // The file is still missing here, but the refused connection is what gets reported.
    ClassroomClient.Port = closedPort();
    EXPECT_EQ(ClassroomClient.UploadResults().Message,
              QString::fromUtf8("Bład serwera podczas przysyłania CW_Info. Błąd:") + kPlainRefused);
}

// ---- Lessons and assignments ---------------------------------------------------------------

TEST_F(ClassroomClientTest, LessonsAndAssignmentsComeAsTwoCountedLists) {
    // Each list is a count followed by that many records, lessons first. Assignments keep their
    // order and repeats: lesson 2 comes before lesson 1, and lesson 1 is listed twice, which makes
    // three.
    peer.then({1,
               EncodeCount(2) + lessonBytes("A", {3, 2001}) + lessonBytes("B", {}) +
                   EncodeCount(3) + assignmentBytes(2) + assignmentBytes(1) + assignmentBytes(1),
               true});
    EXPECT_TRUE(ClassroomClient.FetchLessons().Ok);
    EXPECT_EQ(peer.requestLines()[0], "GIL:ala#ta#jna#lwa2_55#");
    ASSERT_EQ(Classroom.ServerLessons.size(), 2u);
    EXPECT_EQ(Classroom.ServerLessons[0].LessonCode, "A");
    EXPECT_EQ(Classroom.ServerLessons[0].ExerciseRefs[1], 2001);
    ASSERT_EQ(Classroom.Assignments.size(), 3u);
    EXPECT_EQ(Classroom.Assignments[0].LessonNumber, 2);

    // Counts 0 and 0: both tables empty, and a success.
    peer.then({1, EncodeCount(0) + EncodeCount(0), true});
    // The tables still hold two lessons and three assignments from the first fetch, so this also
    // shows that a success replaces them.
    EXPECT_TRUE(ClassroomClient.FetchLessons().Ok);
    EXPECT_TRUE(Classroom.ServerLessons.empty());
    EXPECT_TRUE(Classroom.Assignments.empty());
}

TEST_F(ClassroomClientTest, BrokenListsFailAndKeepWhatWasWhole) {
    const std::string twoLessons = lessonBytes("A", {1}) + lessonBytes("B", {2});
    struct Case {
        std::string answer;
        bool close;
        size_t lessonsKept;
        size_t assignmentsKept;
    };
    // Whole records before the break are kept. In the first case 3 lessons are announced but the
    // answer ends 500 bytes into the second, so 1 stays. A count of 3001 is one over the table's
    // 3000 and stops the reading; as the second count it leaves the 2 lessons already read.
    const Case cases[] = {
        // Closed in the middle of the second lesson.
        {EncodeCount(3) + twoLessons.substr(0, kLessonRecordSize + 500), true, 1, 0},
        // A count no table may hold, and a negative one: nothing more is read.
        {EncodeCount(2147483647) + twoLessons, true, 0, 0},
        {EncodeCount(-1) + twoLessons, true, 0, 0},
        {EncodeCount(3001), true, 0, 0},
        {EncodeCount(2) + twoLessons + EncodeCount(3001), true, 2, 0},
        // The assignments cut short after one whole record.
        {EncodeCount(1) + lessonBytes("A", {1}) + EncodeCount(2) + assignmentBytes(1) + "xx", true,
         1, 1},
        // A server that goes silent after the first lesson.
        {EncodeCount(2) + lessonBytes("A", {1}), false, 1, 0},
    };
    // The tables carry over from case to case, so the sizes also show that a fetch starts them
    // empty: the first case leaves 1 lesson and the second expects 0.
    for (const Case& c : cases) {
        peer.then({1, c.answer, c.close});
        const TCommandOutcome outcome = ClassroomClient.FetchLessons();
        EXPECT_FALSE(outcome.Ok);
        EXPECT_EQ(outcome.Message, QString::fromUtf8(kLessonsFailure));
        EXPECT_EQ(Classroom.ServerLessons.size(), c.lessonsKept);
        EXPECT_EQ(Classroom.Assignments.size(), c.assignmentsKept);
    }
    // The full table is taken.
    std::string full = EncodeCount(kClassroomTableCapacity);
    // Codes run from "0" to "2999", so checking the last one shows that the final record was taken
    // from its own place.
    for (int i = 0; i < kClassroomTableCapacity; ++i)
        full += lessonBytes(std::to_string(i), {i});
    peer.then({1, full + EncodeCount(0), true});
    EXPECT_TRUE(ClassroomClient.FetchLessons().Ok);
    EXPECT_EQ(Classroom.ServerLessons.size(), size_t(kClassroomTableCapacity));
    EXPECT_EQ(Classroom.ServerLessons.back().LessonCode, "2999");
}

// ---- Password change -----------------------------------------------------------------------

TEST_F(ClassroomClientTest, PasswordChangeSendsTheThreeTextsAndReadsOneLine) {
    peer.thenLine("TRUE");
    peer.thenLine("FALSE");
    // The user name comes from the argument, not from Classroom. The blanks and the '#' belong to
    // the values: trimming them would change the password that is sent.
    const TCommandOutcome changed = ClassroomClient.ChangePassword(" ala ", "st#are", " nowe ");
    EXPECT_EQ(changed.Message, QString::fromUtf8("Hasło zostało zmienione!"));
    EXPECT_EQ(peer.received()[0], "CHP: ala #st#are# nowe #\r\n") << "no edition, untrimmed";
    EXPECT_EQ(ClassroomClient.ChangePassword("ala", "a", "b").Message,
              QString::fromUtf8(kPasswordRefused));
    ClassroomClient.Port = closedPort();
    EXPECT_EQ(ClassroomClient.ChangePassword("ala", "a", "b").Message,
              QString::fromUtf8("Bład!!!"));
    EXPECT_EQ(Classroom.UserPassword, "ta#jna") << "the change leaves the login's password";
}

// ---- Open exercises ------------------------------------------------------------------------

TEST_F(ClassroomClientTest, OpenExerciseBringsItsTextAndItsMedium) {
    // The "obr:" line is part of the text and is stored unchanged; the medium's file name is taken
    // from the first line of the GO2 answer, and its bytes run from there until the server closes.
    const std::string text = "1\r\n2\r\nobr:obraz.jpg\r\nNapisz list.\r\n";
    const std::string picture(200000, '\xAB');
    peer.then({1, text, true});
    peer.then({1, "obraz.jpg\r\n" + picture, true});
    EXPECT_TRUE(ClassroomClient.FetchOpenExercise(2004).Ok);
    EXPECT_EQ(peer.requestLines(), (std::vector<std::string>{"GO1:ala#ta#jna#lwa2_55#2004#",
                                                             "GO2:ala#ta#jna#lwa2_55#2004#"}));
    EXPECT_EQ(learnerFile("otwarte.txt"), text);
    EXPECT_EQ(learnerFile("obraz.jpg"), picture);
}

TEST_F(ClassroomClientTest, OpenExerciseWithoutAMediumWritesOnlyTheText) {
    // FALSE in answer to GO2 means that there is no medium. That is a success, and it must not be
    // taken for a file name.
    peer.then({1, "a\r\nb\r\nobr:\r\nZadanie\r\n", true});
    peer.thenLine("FALSE");
    EXPECT_TRUE(ClassroomClient.FetchOpenExercise(2000).Ok);
    EXPECT_EQ(QDir(ResolvePath(G.LearnerDir)).entryList(QDir::Files), QStringList{"otwarte.txt"});
}

TEST_F(ClassroomClientTest, AMediumNameOutsideTheLearnersFolderIsRefused) {
    course.writeBytes("0_tmp/lwa2_55", "results");
    course.writeBytes("usr.t", "1=Ala\r\n");
    // The list covers parent folders with both kinds of slash, an absolute path, a subfolder, a
    // leading dot, the learner's own files, a control character and an empty name. LWA2_55 is
    // refused too, though it differs from the results file only in letter case.
    const char* names[] = {"../usr.t",          "..\\usr.t", "/tmp/x",  "a/b.jpg",
                           ".hidden",           "..",        "LWA2_55", "powt_lwa2_55",
                           "ustaw_lwa2_55.txt", "a\tb",      ""};
    for (const char* name : names) {
        peer.then({1, "t\r\n", true});
        peer.then({1, std::string(name) + "\r\nEVIL", true});
        const TCommandOutcome outcome = ClassroomClient.FetchOpenExercise(2001);
        EXPECT_FALSE(outcome.Ok) << name;
        EXPECT_EQ(outcome.Message, QString::fromUtf8(kOpenExerciseFailure)) << name;
    }
    EXPECT_EQ(course.read("usr.t"), "1=Ala\r\n");
    EXPECT_EQ(learnerFile("lwa2_55"), "results");
    // Hidden is asked for so that a file called .hidden would show up. otwarte.txt is expected,
    // because the text stays when its medium is refused.
    QStringList files = QDir(ResolvePath(G.LearnerDir)).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"lwa2_55", "otwarte.txt"}));
    EXPECT_FALSE(QFile::exists("/tmp/x"));
}

TEST_F(ClassroomClientTest, OpenExerciseFailsWhenEitherHalfFails) {
    peer.then({1, "tekst", false}); // GO1: never ends
    EXPECT_EQ(ClassroomClient.FetchOpenExercise(2001).Message,
              QString::fromUtf8(kOpenExerciseFailure));
    peer.then({1, "tekst", true});
    // Only the server's close ends a medium, so 100 bytes followed by silence run into the read
    // limit. The unfinished medium leaves no file, but the text fetched before it stays.
    peer.then({1, "film.avi\r\n" + std::string(100, 'f'), false}); // the medium stops
    EXPECT_FALSE(ClassroomClient.FetchOpenExercise(2001).Ok);
    EXPECT_EQ(learnerFile("otwarte.txt"), "tekst");
    EXPECT_FALSE(learnerFileExists("film.avi"));
}

// ---- Results and open answers --------------------------------------------------------------

TEST_F(ClassroomClientTest, ResultAndOpenAnswerLinesAndTheirAnswers) {
    peer.thenLine("TRUE");
    peer.thenLine("FALSE");
    // An open answer goes out as two lines, the request and the text, so this reply waits for 2.
    peer.then({2, "TRUE\r\n", true});
    EXPECT_TRUE(ClassroomClient.SendResult("tek_1#Nazwa#40#0#").Ok);
    const TCommandOutcome refused = ClassroomClient.SendResult("tek_1#Nazwa#40#0#");
    EXPECT_EQ(refused.Message, QString::fromUtf8("Wysłanie rekordu CW_Info nie powiodło się."));
    EXPECT_TRUE(ClassroomClient.SendOpenAnswer("2004", "Tytul#linia 1<BR>linia 2<BR>").Ok);
    const auto received = peer.received();
    EXPECT_EQ(received[0], "RCW:ala#ta#jna#lwa2_55#tek_1#Nazwa#40#0#\r\n");
    EXPECT_EQ(received[2], "OTW:ala#ta#jna#lwa2_55#otw_2004#\r\nTytul#linia 1<BR>linia 2<BR>\r\n");

    ClassroomClient.Port = closedPort();
    EXPECT_EQ(ClassroomClient.SendOpenAnswer("101", "x#").Message,
              QString::fromUtf8("Błąd serwera: Connection refused - skontaktuj się z "
                                "administratorem"));
}

// ---- Waiting -------------------------------------------------------------------------------

TEST_F(ClassroomClientTest, ACommandWhileAnotherWaitsIsRefused) {
    peer.then({1, "", false}); // the result's server stays silent
    TCommandOutcome nested;
    // The client waits in an event loop, so this timer fires during the outer call: 300 ms lies
    // well inside the 2000 ms read limit. The nested call must be turned away without a
    // connection, which the count of 1 at the end shows.
    QTimer::singleShot(300, [&] { nested = ClassroomClient.SendResult("tek_2#"); });
    const TCommandOutcome outer = ClassroomClient.SendResult("tek_1#");
    EXPECT_FALSE(outer.Ok);
    EXPECT_FALSE(nested.Ok);
    EXPECT_TRUE(nested.Message.contains(QString::fromUtf8("poprzednie polecenie jeszcze trwa")))
        << nested.Message.toStdString();
    EXPECT_EQ(peer.connections(), 1);
}

TEST_F(ClassroomClientTest, AConnectThatIsNeverAnsweredEndsAtItsLimit) {
    // A listening socket whose queue is full: the system leaves further connects unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> fillers;
    // A backlog of 0 can still hold a connection, so several connects are used to fill the queue.
    // They are non-blocking, or the test itself would hang in the one that gets no answer.
    for (int i = 0; i < 4; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    QTest::qWait(200);
    ClassroomClient.Port = ntohs(address.sin_port);
    ClassroomClient.ConnectTimeoutMs = 1500;
    QElapsedTimer clock;
    clock.start();
    const TCommandOutcome outcome = ClassroomClient.SendResult("tek_1#");
    const qint64 elapsed = clock.elapsed();
    // The sockets stay open until the command has returned: closing them earlier could free a
    // place in the queue and let the connect through.
    for (int filler : fillers)
        ::close(filler);
    ::close(listener);
    EXPECT_EQ(outcome.Message,
              SendFailureText(QString::fromUtf8("serwer nie odpowiedział w ciągu 1.5 s")));
    // The 100 ms below the limit allow for a coarse timer; a much shorter time would mean that the
    // command failed for another reason.
    EXPECT_GE(elapsed, 1400);
}

TEST_F(ClassroomClientTest, ASilentServerFailsTheCommandAfterThirtySeconds) {
    ClassroomClient.ReadTimeoutMs = 30000; // the program's own limit
    peer.then({1, "", false});
    // The test waits the full limit in real time, and the clock starts before the command, so
    // connecting counts as well.
    QElapsedTimer clock;
    clock.start();
    const TCommandOutcome outcome = ClassroomClient.SendResult("tek_1#");
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(outcome.Message,
              SendFailureText(QString::fromUtf8("serwer nie odpowiedział przez 30 s")));
    EXPECT_GE(elapsed, 29900);
    EXPECT_LT(elapsed, 40000) << "the server would have said nothing for 40 s";
}

} // namespace
