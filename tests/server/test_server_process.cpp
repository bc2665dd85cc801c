// The real vandorel-server program, started as a process on a temporary SQLite database,
// against bad peers: a thousand connections that say nothing, a sender of one byte a
// second, a 10 MB line, uploads cut short, a user name made to break SQL, twenty wrong
// passwords. Meanwhile a normal learner is answered within a second (the client's own time
// limit is set to one second), nothing partial is stored, and the log says what happened.
// Last, SIGTERM: the program lets its commands finish and exits.

#include "base/globals.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "results/results_store.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "support/fixture_course.h"
#include "support/raw_peer.h"
#include "users/classroom.h"
#include "users/classroom_client.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class ServerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // A thousand connections, and their server side in the other process.
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);

        database = folder.filePath("classroom.sqlite");
        {
            const auto storage = TServerStorage::Open(database);
            TServerLearner ala;
            ala.Name = "ala";
            ala.PasswordHash = HashPassword("haslo");
            alaId = storage->AddLearner(ala);
            TServerLearner ola;
            ola.Name = "ola";
            ola.PasswordHash = HashPassword("sekret");
            const qint64 olaId = storage->AddLearner(ola);
            storage->ReplaceResultsFile(alaId, "lwa2_55", std::string(2 * kCW_InfoSize, 'r'));
            storage->ReplaceResultsFile(olaId, "lwa2_55", std::string(kCW_InfoSize, 'o'));
        }
        port = FreeLoopbackPort();
        server.setProgram(QStringLiteral(VANDOREL_SERVER));
        server.setArguments(
            {"--listen", "127.0.0.1:" + QString::number(port), "--database", database});
        server.setWorkingDirectory(folder.path());
        // The log goes to a file: a pipe that nobody reads while the test waits would fill
        // and stop the server.
        logFile = folder.filePath("server.log");
        server.setStandardErrorFile(logFile);
        server.start();
        ASSERT_TRUE(server.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return readLog().contains("listening on"); }, 10000))
            << log.toStdString();

        ResetGlobals();
        ClearPathCache();
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        G.LearnerDir = G.ProgramDir + "0_tmp\\";
        MakeFolder(G.LearnerDir);
        Classroom = {};
        ClassroomClient.Host = "127.0.0.1";
        ClassroomClient.Port = port;
        // A normal learner must be answered within a second, whatever else goes on.
        ClassroomClient.ConnectTimeoutMs = 1000;
        ClassroomClient.ReadTimeoutMs = 1000;
    }
    void TearDown() override {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished();
        }
        ClassroomClient.Disconnect();
        ClassroomClient.Host.clear();
        ClassroomClient.Port = kClassroomPort;
        ClassroomClient.ConnectTimeoutMs = 10000;
        ClassroomClient.ReadTimeoutMs = 30000;
        Classroom = {};
        ResetGlobals();
    }
    QString readLog() {
        log = QString::fromUtf8(ReadFileBytes(logFile.toStdString()).value_or("").c_str());
        return log;
    }
    // A normal learner's login and a download of their results: both answered in time.
    void normalLearnerIsServed(const char* when) {
        SCOPED_TRACE(when);
        Classroom.UserName = "ola";
        Classroom.UserPassword = "sekret";
        const TLoginExchange login = ClassroomClient.LogIn();
        ASSERT_TRUE(login.Answer.has_value()) << login.Failure.toStdString();
        EXPECT_EQ(login.Answer->Result, "1");
        EXPECT_TRUE(ClassroomClient.DownloadResults().Ok);
        EXPECT_EQ(ReadFileBytes(ResultsFilePath()), std::string(kCW_InfoSize, 'o'));
    }
    std::string storedResults() {
        const auto storage = TServerStorage::Open(database);
        return storage->ResultsFile(alaId, "lwa2_55").value_or("none");
    }

    QTemporaryDir folder;
    QString database;
    FixtureCourse course;
    QProcess server;
    quint16 port = 0;
    qint64 alaId = 0;
    QString log;
    QString logFile;
};

TEST_F(ServerProcess, ConnectionsBeyondTheLimitAreClosedAtOnce) {
    server.kill();
    server.waitForFinished();
    server.setArguments({"--listen", "127.0.0.1:" + QString::number(port), "--database", database,
                         "--max-connections", "3"});
    server.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLog().contains("listening on"); }, 10000));
    std::vector<std::unique_ptr<RawPeer>> open;
    for (int i = 0; i < 3; ++i)
        open.push_back(std::make_unique<RawPeer>(port));
    RawPeer fourth(port);
    EXPECT_TRUE(fourth.closedByServer(3000));
    EXPECT_TRUE(readLog().contains("refused: 3 connections open")) << log.toStdString();
    open.clear(); // the three go; a learner gets in again
    QTest::qWait(300);
    normalLearnerIsServed("once the connections are below the limit");
}

TEST_F(ServerProcess, AThousandSilentConnectionsNeitherStopOthersNorStayForEver) {
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 1000; ++i) {
        silent.push_back(std::make_unique<RawPeer>(port));
        ASSERT_TRUE(silent.back()->connected()) << i;
    }
    normalLearnerIsServed("with a thousand silent connections open");
    // Thirty seconds without a byte close them.
    EXPECT_TRUE(silent.front()->closedByServer(35000));
    EXPECT_TRUE(silent.back()->closedByServer(5000));
    EXPECT_TRUE(readLog().contains("closed: nothing for 30 s"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

TEST_F(ServerProcess, ASlowSenderAndALongLineDoNotHoldTheServer) {
    RawPeer slow(port);
    const std::string request = "LOG:ala#haslo#lwa2_55#";
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(slow.send(request.substr(i, 1)));
        normalLearnerIsServed("while a request comes a byte a second");
        QTest::qWait(1000);
    }
    RawPeer flood(port);
    const std::string megabyte(1024 * 1024, 'A');
    int sent = 0;
    while (sent < 10 && flood.send(megabyte))
        ++sent;
    EXPECT_LT(sent, 10) << "the server read 10 MB of one line";
    EXPECT_TRUE(flood.closedByServer(5000));
    EXPECT_TRUE(readLog().contains("a request line over 64 KiB"));
    normalLearnerIsServed("after a 10 MB line");
}

TEST_F(ServerProcess, AnUploadCutShortStoresNothing) {
    const std::string line = "PCW:ala#haslo#lwa2_55#\r\n";
    {
        RawPeer broken(port);
        ASSERT_TRUE(broken.send(line + std::string(3 * kCW_InfoSize, 'n')));
        QTest::qWait(200);
        broken.reset(); // the client crashed: the connection breaks off
    }
    {
        RawPeer partial(port);
        ASSERT_TRUE(partial.send(line + std::string(kCW_InfoSize + 100, 'p')));
        partial.close(); // closed normally, in the middle of a record
    }
    {
        RawPeer empty(port);
        ASSERT_TRUE(empty.send(line));
        empty.close(); // the client had no results file
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString text = readLog();
            return text.count("PCW:") >= 3;
        },
        10000))
        << log.toStdString();
    EXPECT_EQ(storedResults(), std::string(2 * kCW_InfoSize, 'r'));
    EXPECT_TRUE(log.contains("the upload broke off"));
    EXPECT_TRUE(log.contains("is not a whole results file"));
    normalLearnerIsServed("after the broken uploads");
}

TEST_F(ServerProcess, WrongPasswordsAndABreakingUserNameAreRefusedAndLogged) {
    Classroom.UserName = "x' OR '1'='1";
    Classroom.UserPassword = "haslo";
    ASSERT_TRUE(ClassroomClient.LogIn().Answer.has_value());
    EXPECT_EQ(ClassroomClient.LogIn().Answer->Result, "0");
    ClassroomClient.ReadTimeoutMs = 5000; // the slow checks of one user queue up
    Classroom.UserName = "ala";
    Classroom.UserPassword = "zle";
    for (int attempt = 0; attempt < 20; ++attempt) {
        const TLoginExchange login = ClassroomClient.LogIn();
        ASSERT_TRUE(login.Answer.has_value()) << attempt << login.Failure.toStdString();
        EXPECT_EQ(login.Answer->Result, "0") << attempt;
    }
    ClassroomClient.ReadTimeoutMs = 1000;
    normalLearnerIsServed("after twenty wrong passwords of another user");
    readLog();
    EXPECT_TRUE(log.contains("user=x' OR '1'='1 refused: no such user"));
    EXPECT_TRUE(log.contains("user=ala refused: wrong password"));
    EXPECT_TRUE(log.contains("slowing this user down"));
    EXPECT_FALSE(log.contains("zle")) << "a password in the log";
    EXPECT_FALSE(log.contains("sekret")) << "a password in the log";
    const auto storage = TServerStorage::Open(database);
    EXPECT_EQ(storage->Learners().size(), 2u);
}

TEST_F(ServerProcess, SigtermLetsAnUploadInProgressFinish) {
    const std::string upload(3 * kCW_InfoSize, 'u');
    RawPeer uploader(port);
    ASSERT_TRUE(uploader.send("PCW:ala#haslo#lwa2_55#\r\n" + upload.substr(0, 1000)));
    QTest::qWait(300);
    ::kill(static_cast<pid_t>(server.processId()), SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLog().contains("shutting down"); }, 5000));
    // New connections are turned away meanwhile.
    RawPeer late(port);
    EXPECT_TRUE(!late.connected() || late.closedByServer(3000));
    ASSERT_TRUE(uploader.send(upload.substr(1000)));
    uploader.close();
    ASSERT_TRUE(server.waitForFinished(12000));
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_EQ(storedResults(), upload);
    EXPECT_TRUE(readLog().contains("results file stored, 3 records")) << log.toStdString();
}

TEST_F(ServerProcess, SigtermLetsTheServerStopCleanly) {
    normalLearnerIsServed("before SIGTERM");
    ::kill(static_cast<pid_t>(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(12000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_TRUE(readLog().contains("stopped")) << log.toStdString();
}

} // namespace
