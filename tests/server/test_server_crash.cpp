// The real vandorel-server program killed with SIGKILL in the middle of its exchanges, three
// times in a run of two hundred, and started again on the same database each time. The run
// is random but seeded (the seed is printed; VANDOREL_CRASH_SEED repeats a run). Whatever the
// moment of the kill, the learner's results file stays whole: ten records of one uploaded
// version (or the first one), with exactly the results stored after that upload in their
// records; and every result the server answered TRUE to is among the stored results.

#include "results/results_store.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "support/postgres_cluster.h"
#include "support/raw_peer.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

enum class Backend { SQLite, PostgreSQL };

constexpr int kRecords = 10;
constexpr int kExchanges = 200;
constexpr int kKills = 3;
const char* const kEdition = "lwa2_55";
const std::string kUserFields = std::string("ala#haslo#") + kEdition + "#";

// Record k (from 1) of the file uploaded as this version; version 0 is the first file.
TCW_Info versionRecord(int version, int k) {
    TCW_Info record;
    record.Key = "tek_" + std::to_string(k);
    record.StoredName = "cwiczenie " + std::to_string(k);
    record.Type = 1;
    record.Slot = k;
    record.Level = 1;
    record.LastMoment = 45000.25;
    record.GroupCode = "v" + std::to_string(version);
    return record;
}

std::string versionFile(int version) {
    std::string file;
    for (int k = 1; k <= kRecords; ++k)
        file += EncodeCW_Info(versionRecord(version, k));
    return file;
}

// A result for record k; its sequence number tells it from every other one.
TCW_Info resultRecord(int k, int sequence, int score) {
    TCW_Info record = versionRecord(0, k);
    record.GroupCode = "r";
    record.Score = score;
    record.Attempts = 1;
    record.Done = 1;
    record.ReservedInt1 = sequence;
    record.LastMoment = 45200.5; // whole seconds: the line carries no more
    return record;
}

class ServerCrash : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL && !PostgresCluster::Available())
            GTEST_SKIP() << "the PostgreSQL server programs are not installed";
        ASSERT_TRUE(m_folder.isValid());
        m_database = GetParam() == Backend::PostgreSQL
                         ? PostgresCluster::Shared().NewDatabaseUrl()
                         : m_folder.filePath(QStringLiteral("classroom.sqlite"));
        const auto storage = TServerStorage::Open(m_database);
        TServerLearner ala;
        ala.Name = QStringLiteral("ala");
        ala.PasswordHash = HashPassword("haslo");
        m_learnerId = storage->AddLearner(ala);
        storage->ReplaceResultsFile(m_learnerId, kEdition, versionFile(0));
    }
    void TearDown() override {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    // Starts the program on the test's database, on a new port, with a log of its own.
    void startServer() {
        m_port = FreeLoopbackPort();
        m_logFile = m_folder.filePath(QStringLiteral("server-%1.log").arg(++m_starts));
        m_server.setProgram(QStringLiteral(VANDOREL_SERVER));
        m_server.setArguments(
            {"--listen", "127.0.0.1:" + QString::number(m_port), "--database", m_database});
        m_server.setWorkingDirectory(m_folder.path());
        // A file, never a pipe: a pipe nobody reads would fill and stop the server.
        m_server.setStandardErrorFile(m_logFile);
        m_server.start();
        ASSERT_TRUE(m_server.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return log().contains("listening on"); }, 30000))
            << log().toStdString();
    }

    void killServer() {
        ::kill(static_cast<pid_t>(m_server.processId()), SIGKILL);
        ASSERT_TRUE(m_server.waitForFinished(30000));
        EXPECT_EQ(m_server.exitStatus(), QProcess::CrashExit);
    }

    QString log() const {
        QFile file(m_logFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_folder;
    QString m_database;
    qint64 m_learnerId = 0;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_logFile;
    int m_starts = 0;
};

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

unsigned runSeed() {
    const QByteArray given = qgetenv("VANDOREL_CRASH_SEED");
    if (!given.isEmpty()) return given.toUInt();
    return std::random_device{}();
}

// What the records of a file show, for a failure's message.
std::string describe(const std::string& file) {
    std::string text;
    for (size_t offset = 0; offset + kCW_InfoSize <= file.size(); offset += kCW_InfoSize) {
        const TCW_Info record = DecodeCW_Info(file.substr(offset, kCW_InfoSize));
        text +=
            " " + record.Key + ":" + record.GroupCode + "/" + std::to_string(record.ReservedInt1);
    }
    return text;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ServerCrash,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

TEST_P(ServerCrash, KilledMidExchangeItKeepsAWholeFileAndEveryAcknowledgedResult) {
    const unsigned seed = runSeed();
    std::cout << "seed " << seed << " (VANDOREL_CRASH_SEED repeats the run)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::set<int> killAt;
    while (static_cast<int>(killAt.size()) < kKills)
        killAt.insert(std::uniform_int_distribution<int>(0, kExchanges - 1)(random));

    ASSERT_NO_FATAL_FAILURE(startServer());
    // Exchange i carries sequence number i + 1: a result's ReservedInt1, an upload's version.
    std::map<int, int> resultsSent; // sequence -> record
    std::set<int> acknowledged;     // results answered TRUE
    std::set<int> uploadsCutOff;    // uploads the kill may or may not have let through
    std::set<int> uploadsSent;
    int lastUploadStored = 0; // the last upload the server closed normally after
    for (int i = 0; i < kExchanges; ++i) {
        const int sequence = i + 1;
        const bool upload = std::uniform_int_distribution<int>(0, 3)(random) == 0;
        RawPeer peer(m_port);
        ASSERT_TRUE(peer.connected()) << "exchange " << i;
        if (upload) {
            ASSERT_TRUE(peer.send("PCW:" + kUserFields + "\r\n" + versionFile(sequence)));
            peer.endSending();
            uploadsSent.insert(sequence);
        } else {
            const int k = std::uniform_int_distribution<int>(1, kRecords)(random);
            const int score = std::uniform_int_distribution<int>(0, 100)(random);
            ASSERT_TRUE(peer.send("RCW:" + kUserFields +
                                  ResultText(resultRecord(k, sequence, score)) + "\r\n"));
            resultsSent[sequence] = k;
        }
        if (killAt.count(i)) {
            // Anywhere from before the server has read the request to after it has answered.
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random)));
            ASSERT_NO_FATAL_FAILURE(killServer()) << "exchange " << i;
            if (upload) uploadsCutOff.insert(sequence);
            ASSERT_NO_FATAL_FAILURE(startServer()) << "after exchange " << i;
            continue;
        }
        const std::optional<std::string> answer = peer.readToClose();
        ASSERT_TRUE(answer.has_value()) << "exchange " << i << ": the connection broke off";
        if (upload) {
            // The server closes after the upload is committed, and answers nothing.
            EXPECT_EQ(*answer, "") << "exchange " << i;
            lastUploadStored = sequence;
        } else {
            ASSERT_EQ(*answer, "TRUE\r\n") << "exchange " << i;
            acknowledged.insert(sequence);
        }
    }
    m_server.kill();
    m_server.waitForFinished();

    const auto storage = TServerStorage::Open(m_database);
    std::map<int, TCW_Info> stored; // by sequence
    for (const TServerResult& result : storage->Results(m_learnerId)) {
        const int sequence = result.Record.ReservedInt1;
        EXPECT_TRUE(resultsSent.count(sequence)) << "a result never sent: " << sequence;
        EXPECT_TRUE(stored.emplace(sequence, result.Record).second)
            << "result " << sequence << " stored twice";
    }
    for (const int sequence : acknowledged)
        EXPECT_TRUE(stored.count(sequence)) << "result " << sequence << " answered TRUE, then lost";

    const std::optional<std::string> file = storage->ResultsFile(m_learnerId, kEdition);
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->size(), kRecords * kCW_InfoSize) << describe(*file);
    // The file the server must hold if upload `version` was the last one it took: that
    // version's records, each replaced by the last result stored for it after the upload.
    const auto fileIs = [&](int version) {
        for (int k = 1; k <= kRecords; ++k) {
            const std::string actual = file->substr((k - 1) * kCW_InfoSize, kCW_InfoSize);
            std::optional<TCW_Info> latest;
            for (const auto& [sequence, record] : stored)
                if (sequence > version && resultsSent.at(sequence) == k) latest = record;
            if (latest ? DecodeCW_Info(actual) != *latest
                       : actual != EncodeCW_Info(versionRecord(version, k)))
                return false;
        }
        return true;
    };
    // The last upload the server closed normally after, or a later one the kill cut off.
    std::vector<int> possible{lastUploadStored};
    for (const int version : uploadsCutOff)
        if (version > lastUploadStored) possible.push_back(version);
    const bool whole = std::any_of(possible.begin(), possible.end(), fileIs);
    EXPECT_TRUE(whole) << "the file:" << describe(*file) << "; uploads: " << uploadsSent.size()
                       << ", the last stored " << lastUploadStored;
}
