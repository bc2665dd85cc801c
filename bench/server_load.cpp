// server_load_bench: the real vandorel-server under a school's worth of learners at once.
//
//   server_load_bench [--seconds N] [--learners N] [--records N] [--rate R] [--postgres]
//                     [--server PATH]
//
// The program prepares a database (SQLite in a temporary folder; with --postgres also a
// database of a throwaway PostgreSQL cluster) with the learners, each with a results file,
// starts the server on it, and lets every learner log in once and then deliver results (RCW:),
// one connection each, as the program does. Without --rate every learner sends its next result
// as soon as the last one is answered; with --rate the learners together send R results a
// second on a fixed schedule, and a result's time is counted from the moment it was due, so
// that a server falling behind shows in the figures. The figures: results acknowledged, results
// a second, the time of an RCW: (connect to answer) at p50/p90/p99/max, failures, the CPU the
// server and this program took.

#include "results/results_store.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "support/postgres_cluster.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <latch>
#include <netinet/in.h>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Used both for the stored results files and in each request, so that a learner's results meet the
// file prepared for them.
const char* const kEdition = "lwa2_55";

// The defaults are a valid run by themselves; main checks the ranges after each option it reads.
struct Options {
    int seconds = 10;
    int learners = 200;
    int records = 300;
    double rate = 0; // results a second of all learners together; 0: as fast as answered
    bool postgres = false;
    QString server = QStringLiteral(VANDOREL_SERVER);
};

// Names and passwords are computed from the learner's number, so the preparation and the learner
// threads agree without sharing a list. Learner 0 is uczen1 with haslo-13, learner 1 is uczen2
// with haslo-7932.
std::string learnerName(int learner) {
    return "uczen" + std::to_string(learner + 1);
}
std::string learnerPassword(int learner) {
    return "haslo-" + std::to_string(learner * 7919 + 13);
}

// Record k (from 1) of every learner's results file.
TCW_Info fileRecord(int k) {
    // The load draws its results from these same records, so each one sent has a counterpart in
    // the learner's file. The slot wraps to stay within 0 to 255: record 300 gets type 1, slot 44
    // and group g0.
    TCW_Info record;
    record.Key = "tek_" + std::to_string(k);
    record.StoredName = "cwiczenie " + std::to_string(k);
    record.Type = 1 + k % 3;
    record.Slot = k % 256;
    record.Level = 1;
    record.LastMoment = 45000.25;
    record.GroupCode = "g" + std::to_string(k % 12);
    return record;
}

// The learners and their files. The Argon2id hashes are slow on purpose: they are made on
// every core at once.
void prepareDatabase(const QString& database, const Options& options) {
    QList<int> learners(options.learners);
    std::iota(learners.begin(), learners.end(), 0);
    // blockingMapped returns the hashes in the order of its input, so hashes[learner] belongs to
    // that learner.
    const QList<QString> hashes = QtConcurrent::blockingMapped(
        learners, [](int learner) { return HashPassword(learnerPassword(learner)); });
    // The file is encoded once and stored for each learner, as its contents don't depend on who
    // owns it.
    std::string file;
    for (int k = 1; k <= options.records; ++k)
        file += EncodeCW_Info(fileRecord(k));
    const auto storage = TServerStorage::Open(database);
    // One transaction for all the learners spares a commit, and its wait for the disk, for each of
    // them.
    storage->Transaction([&] {
        for (int learner = 0; learner < options.learners; ++learner) {
            TServerLearner account;
            account.Name = QString::fromStdString(learnerName(learner));
            account.PasswordHash = hashes[learner];
            const qint64 id = storage->AddLearner(account);
            storage->ReplaceResultsFile(id, kEdition, file);
        }
    });
}

// Port 0 lets the system choose a free one. The probe stops listening when it goes out of scope,
// which leaves the port to the server.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// CPU seconds (user and system) a process has used so far.
double processCpuSeconds(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which ends with the last ")".
    const size_t nameEnd = stat.rfind(')');
    // A process that has already gone leaves the text empty, and its time counts as 0.
    if (nameEnd == std::string::npos) return 0;
    // Skipping the bracket and the space after it makes field 3 the first one read. Counting from
    // the start of the line would fail, as the command name may itself contain spaces.
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    double ticks = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14 || number == 15) ticks += std::stod(field); // utime, stime
        if (number == 15) break;
    }
    // The kernel counts in clock ticks: 250 ticks at 100 a second are 2.5 s.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Covers all threads of this process since it began, the password hashing included, so runLoad
// takes the difference of two readings.
double ownCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One exchange as the program makes it: connect, the request, the answer's line, and the
// server's close. Empty (with the reason) when the exchange failed.
std::optional<std::string> exchange(quint16 port, const std::string& request, std::string& why,
                                    int limitSeconds = 10) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        why = "socket: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    // The limit holds for each blocking call, not for the whole exchange. When it runs out the
    // call fails with an error, so a silent server can't hold a learner's thread for good.
    const timeval limit{limitSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::optional<std::string> answer;
    // With MSG_NOSIGNAL, sending to a connection the server has closed is an error to report here;
    // without it, SIGPIPE would end the whole benchmark.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        why = "connect: " + std::string(std::strerror(errno));
    } else if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
               static_cast<ssize_t>(request.size())) {
        why = "send: " + std::string(std::strerror(errno));
    } else {
        std::string received;
        char buffer[512];
        // Reads until the server closes the connection, not just to the end of the line, so the
        // measured time includes that close.
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                if (got < 0) why = "recv: " + std::string(std::strerror(errno));
                break;
            }
            received.append(buffer, static_cast<size_t>(got));
        }
        // A complete line counts as the answer even if a later recv failed, so `why` matters only
        // when nothing is returned. The line end is left out: "TRUE\r\n" returns "TRUE".
        const size_t lineEnd = received.find("\r\n");
        if (lineEnd != std::string::npos)
            answer = received.substr(0, lineEnd);
        else if (why.empty())
            why = "closed without an answer";
    }
    ::close(fd);
    return answer;
}

// The start of both requests after their command, for learner 0 "uczen1#haslo-13#lwa2_55#".
std::string userFields(int learner) {
    return learnerName(learner) + "#" + learnerPassword(learner) + "#" + kEdition + "#";
}

// One learner's own tally. Only that learner's thread writes it, and runLoad reads it after
// joining the threads, so it needs no lock.
struct LearnerLoad {
    std::vector<double> latenciesMs;
    std::vector<double> latenessMs; // on a schedule: how late the learner began, past its due
                                    // moment (this program's own share of a latency)
    long acknowledged = 0;
    long failures = 0;
    std::string firstFailure;
    Clock::time_point lastAnswer;
};

// The tallies of all learners together. Failed logins are counted apart from failed results, and a
// failed result has no latency here, so the percentiles describe acknowledged results only.
struct Figures {
    long acknowledged = 0;
    long failures = 0;
    long loginFailures = 0;
    double seconds = 0;
    std::vector<double> latenciesMs; // sorted
    std::vector<double> latenessMs;  // sorted
    double serverCpu = 0;            // seconds, during the timed part
    double ownCpu = 0;
    long stored = 0;
    std::string firstFailure;
};

// The nearest rank, with no interpolation: of 10 values, 0.5 gives the fifth and 0.99 gives rank
// 10, the largest. The input must be sorted; an empty one gives 0.
double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    const size_t at = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<size_t>(at, 1)) - 1];
}

// Owns one server process. Once the constructor returns, the server is listening; it throws if
// that doesn't happen.
class ServerRun {
public:
    ServerRun(const Options& options, const QString& database, const QString& folder)
        : m_logFile(folder + "/server.log") {
        m_port = freePort();
        m_process.setProgram(options.server);
        // Each learner holds one connection at a time, so this limit has room for 4000 learners at
        // once.
        m_process.setArguments({"--listen", "127.0.0.1:" + QString::number(m_port), "--database",
                                database, "--max-connections", "4000"});
        m_process.setWorkingDirectory(folder);
        // A file, never a pipe nobody reads: a full pipe would stop the server.
        m_process.setStandardErrorFile(m_logFile);
        m_process.start();
        if (!m_process.waitForStarted()) throw std::runtime_error("the server does not start");
        // Looks every 20 ms for the server's own message. A server that exits ends the wait at
        // once, one that stays silent after about 30 s; the error carries the log, which would
        // otherwise go with the temporary folder.
        for (int waited = 0; !log().contains("listening on"); waited += 20) {
            if (m_process.state() == QProcess::NotRunning || waited > 30000)
                throw std::runtime_error("the server does not listen: " + log().toStdString());
            QThread::msleep(20);
        }
    }
    // Kills a server still running, as when an exception cuts the run short or stop() timed out.
    // If the constructor throws, this doesn't run, and QProcess's own destructor ends the process.
    ~ServerRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    // Empty while the file can't be opened yet, which the constructor's loop takes as "not
    // listening yet".
    QString log() const {
        QFile file(m_logFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Asks for an orderly end and gives it 30 s; true only if the server finished in that time
    // with exit code 0.
    bool stop() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        return m_process.waitForFinished(30000) && m_process.exitCode() == 0;
    }

private:
    QString m_logFile;
    quint16 m_port = 0;
    QProcess m_process;
};

// Runs one server through logins, the timed load and shutdown. Each learner is a thread; two
// latches separate the untimed logins from the timed results, and the tallies are merged after the
// join.
Figures runLoad(const Options& options, const QString& database, const QString& folder) {
    ServerRun server(options, database, folder);
    std::printf("  server pid %lld on port %u\n", static_cast<long long>(server.pid()),
                server.port());
    std::fflush(stdout);

    const int learners = options.learners;
    // Sized before any thread starts and never resized, because the threads keep references to its
    // elements.
    std::vector<LearnerLoad> loads(static_cast<size_t>(learners));
    std::atomic<long> loginFailures{0};
    std::latch loggedIn(learners);
    std::latch go(1);
    // Written by the main thread before it opens `go` and read by the learners after waiting on
    // it. The latch orders the two, so plain variables are enough.
    Clock::time_point start;
    Clock::time_point deadline;

    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(learners));
    for (int learner = 0; learner < learners; ++learner) {
        // The learner's number is captured by value because the loop goes on changing it. The rest
        // is captured by reference and must live until the join.
        threads.emplace_back([&, learner] {
            LearnerLoad& load = loads[static_cast<size_t>(learner)];
            std::string why;
            // Every login waits for its slow password check, all of them queued at once.
            const std::optional<std::string> login =
                exchange(server.port(), "LOG:" + userFields(learner) + "\r\n", why, 120);
            // Only an answer that begins with "1#" is a login. A learner whose login failed is
            // counted and still sends results.
            if (!login || login->rfind("1#", 0) != 0) {
                ++loginFailures;
                load.firstFailure = "LOG: " + (login ? "answered " + *login : why);
            }
            // Counted down after a failed login too, or the main thread would wait for ever.
            loggedIn.count_down();
            go.wait();

            // Seeded from the learner's number: learners draw different sequences, and each draws
            // the same one again in the next run.
            std::mt19937 random(static_cast<unsigned>(learner) * 2654435761u + 1);
            std::uniform_int_distribution<int> recordOf(1, options.records);
            std::uniform_int_distribution<int> scoreOf(0, 100);
            // On a schedule the learners start spread over one interval.
            const double interval = options.rate > 0 ? learners / options.rate : 0;
            // The time between two results of one learner. With 200 learners and a rate of 100 it
            // is 2 s, and learner 50 starts 2 s x 50 / 200 = 0.5 s in. The multiplication comes
            // first so that the whole-number division loses next to nothing.
            const auto every = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(interval));
            Clock::time_point due = start + every * learner / learners;
            // The deadline only stops new results. One begun before it is finished and counted,
            // and on a schedule so is each one due before it, however late it is sent.
            for (int sent = 0;; ++sent) {
                if (options.rate > 0) {
                    if (due >= deadline) break;
                    std::this_thread::sleep_until(due);
                } else if (Clock::now() >= deadline) {
                    break;
                }
                TCW_Info record = fileRecord(recordOf(random));
                record.Score = scoreOf(random);
                record.Attempts = 1;
                record.Done = 1;
                // The running number makes each result of a learner different from the one before,
                // even when the same record and score are drawn again.
                record.ReservedInt1 = sent;
                record.LastMoment = 45200.5;
                // On a schedule the time runs from the due moment. A result due at 1000 ms, begun
                // at 1300 and answered at 1350 has a latency of 350 ms, of which 300 is lateness.
                const Clock::time_point began = options.rate > 0 ? due : Clock::now();
                if (options.rate > 0)
                    load.latenessMs.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - due).count());
                const std::optional<std::string> answer = exchange(
                    server.port(), "RCW:" + userFields(learner) + ResultText(record) + "\r\n", why);
                const Clock::time_point answered = Clock::now();
                // Only the exact answer "TRUE" is an acknowledgement; any other line is a failure
                // like a broken connection.
                if (answer && *answer == "TRUE") {
                    ++load.acknowledged;
                    load.latenciesMs.push_back(
                        std::chrono::duration<double, std::milli>(answered - began).count());
                } else {
                    ++load.failures;
                    if (load.firstFailure.empty())
                        load.firstFailure = "RCW: " + (answer ? "answered " + *answer : why);
                }
                load.lastAnswer = answered;
                // Counted from the last due moment, not from now, so a slow answer doesn't push
                // back the rest of the schedule. If the new moment has already passed, sleep_until
                // returns at once.
                due += every;
            }
        });
    }
    // The logins and their slow password checks end here, before the clocks and CPU readings of
    // the timed part.
    loggedIn.wait();
    std::printf("  %d learners logged in; results for %d s\n", learners, options.seconds);
    std::fflush(stdout);
    const double serverCpuBefore = processCpuSeconds(server.pid());
    const double ownCpuBefore = ownCpuSeconds();
    // Both moments must be set before `go` opens, as the learners use them straight away.
    start = Clock::now();
    deadline = start + std::chrono::seconds(options.seconds);
    go.count_down();
    for (std::thread& thread : threads)
        thread.join();

    Figures figures;
    // Read while the server still runs: its /proc entry goes when it ends.
    figures.serverCpu = processCpuSeconds(server.pid()) - serverCpuBefore;
    figures.ownCpu = ownCpuSeconds() - ownCpuBefore;
    figures.loginFailures = loginFailures;
    // Begins at the deadline and moves on to the last answer, so late answers are divided by the
    // time they really took. The length is never below the seconds asked for, hence never zero. A
    // learner that sent nothing has a default lastAnswer, which doesn't move it.
    Clock::time_point end = deadline;
    for (LearnerLoad& load : loads) {
        figures.acknowledged += load.acknowledged;
        figures.failures += load.failures;
        // The first in learner order, not in time.
        if (figures.firstFailure.empty()) figures.firstFailure = load.firstFailure;
        figures.latenciesMs.insert(figures.latenciesMs.end(), load.latenciesMs.begin(),
                                   load.latenciesMs.end());
        figures.latenessMs.insert(figures.latenessMs.end(), load.latenessMs.begin(),
                                  load.latenessMs.end());
        end = std::max(end, load.lastAnswer);
    }
    figures.seconds = std::chrono::duration<double>(end - start).count();
    // percentile() needs sorted values, and print() takes the last as the maximum.
    std::sort(figures.latenciesMs.begin(), figures.latenciesMs.end());
    std::sort(figures.latenessMs.begin(), figures.latenessMs.end());
    if (!server.stop()) std::printf("  the server did not stop cleanly on SIGTERM\n");
    // Opened after the server was told to stop. The count comes from the database itself, so it
    // can be held against the number acknowledged.
    const auto storage = TServerStorage::Open(database);
    figures.stored = static_cast<long>(storage->Results().size());
    return figures;
}

void print(const char* databaseKind, const Options& options, const Figures& figures) {
    std::printf("%s: %d learners, %.1f s, %ld results acknowledged, %.0f results/s\n", databaseKind,
                options.learners, figures.seconds, figures.acknowledged,
                figures.acknowledged / figures.seconds);
    const std::vector<double>& times = figures.latenciesMs;
    std::printf("  RCW: latency ms  p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n",
                percentile(times, 0.50), percentile(times, 0.90), percentile(times, 0.99),
                times.empty() ? 0.0 : times.back());
    if (!figures.latenessMs.empty())
        std::printf("  of which this program's own lateness ms  p50 %.2f  p90 %.2f  p99 %.2f\n",
                    percentile(figures.latenessMs, 0.50), percentile(figures.latenessMs, 0.90),
                    percentile(figures.latenessMs, 0.99));
    std::printf("  failures %ld (logins %ld)%s%s\n", figures.failures, figures.loginFailures,
                figures.firstFailure.empty() ? "" : ", the first: ", figures.firstFailure.c_str());
    // A share of one core, so it can pass 100: 15 s of CPU time in a 10 s run is 150 %.
    std::printf("  results stored %ld; CPU: server %.0f %% of a core, load %.0f %% of a core\n",
                figures.stored, 100 * figures.serverCpu / figures.seconds,
                100 * figures.ownCpu / figures.seconds);
    std::fflush(stdout);
}

// Returns the exit code for wrong arguments, so that main can end with `return usage()`.
int usage() {
    std::fputs("usage: server_load_bench [--seconds N] [--learners N] [--records N] [--rate R] "
               "[--postgres] [--server PATH]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    Options options;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Only --postgres stands alone; each other option takes the next argument as its value, and a
    // missing one ends in the usage text.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == QStringLiteral("--postgres")) {
            options.postgres = true;
            continue;
        }
        if (i + 1 >= arguments.size()) return usage();
        const QString value = arguments[++i];
        bool ok = true;
        if (option == QStringLiteral("--seconds"))
            options.seconds = value.toInt(&ok);
        else if (option == QStringLiteral("--learners"))
            options.learners = value.toInt(&ok);
        else if (option == QStringLiteral("--records"))
            options.records = value.toInt(&ok);
        else if (option == QStringLiteral("--rate"))
            options.rate = value.toDouble(&ok);
        else if (option == QStringLiteral("--server"))
            options.server = value;
        else
            return usage();
        // Text that is not a number clears `ok`. The check runs after each option, so the first
        // bad value ends the program before anything is prepared.
        if (!ok || options.seconds < 1 || options.learners < 1 || options.records < 1 ||
            options.rate < 0)
            return usage();
    }
    // Each learner's connection and its server side are open files of these processes.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Raises the soft limit to the hard one, which needs no privileges. It must come before the
    // server starts, as a child process inherits the limit.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);

    std::printf("server_load_bench: %d learners, %d records each, %d s, %s\n", options.learners,
                options.records, options.seconds,
                options.rate > 0
                    ? qPrintable(QStringLiteral("%1 results/s on a schedule").arg(options.rate))
                    : "each learner sending as soon as answered");
    std::fflush(stdout);
    try {
        // Holds the SQLite database and the server's log, and is removed when the block ends, also
        // after an exception.
        QTemporaryDir folder;
        const QString sqlite = folder.filePath(QStringLiteral("classroom.sqlite"));
        prepareDatabase(sqlite, options);
        print("SQLite", options, runLoad(options, sqlite, folder.path()));
        if (options.postgres) {
            // The SQLite figures are already printed by now, so a machine without PostgreSQL still
            // counts as a success.
            if (!PostgresCluster::Available()) {
                std::printf("PostgreSQL: skipped, the server programs are not installed\n");
                return 0;
            }
            // Must outlive runLoad, whose server and final count both use a database in this
            // cluster.
            PostgresCluster cluster;
            const QString url = cluster.NewDatabaseUrl();
            prepareDatabase(url, options);
            print("PostgreSQL", options, runLoad(options, url, folder.path()));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "server_load_bench: %s\n", error.what());
        return 1;
    }
    // Failed logins or results show in the printed figures and don't change the exit code.
    return 0;
}
