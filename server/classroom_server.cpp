#include "server/classroom_server.h"

#include "platform/codepage.h"
#include "results/results_store.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "users/classroom_records.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
std::function<void(const QString&)> g_logListener;
}

void ServerLog(const QString& text) {
    const QString line =
        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + ' ' + text + '\n';
    std::fputs(line.toUtf8().constData(), stderr);
    if (g_logListener) g_logListener(text);
}

void SetServerLogListener(std::function<void(const QString&)> listener) {
    g_logListener = std::move(listener);
}

namespace {

// The course's edition codes: the field that ends the user's part of a request.
bool isEditionCode(const std::string& text) {
    return text == "lwa2_55" || text == "lwb2_55" || text == "lwc2_55";
}

// What the password check remembers: the password bound to the hash it was verified
// against, so that a password the teacher reset (in another process) is checked again.
std::string rememberedAs(const std::string& password, const QString& storedHash) {
    return password + '\0' + storedHash.toStdString();
}

// Milliseconds of a steady clock, for the password checks.
qint64 steadyMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

std::optional<TServerRequest> ParseServerRequest(const std::string& line) {
    if (line.size() < 5) return std::nullopt;
    TServerRequest request;
    request.Command = line.substr(0, 4);
    static const char* const commands[] = {
        "LOG:", "GUI:", "GCW:", "PCW:", "GIL:", "CHP:", "GO1:", "GO2:", "RCW:", "OTW:"};
    if (std::find(std::begin(commands), std::end(commands), request.Command) == std::end(commands))
        return std::nullopt;
    const size_t userEnd = line.find('#', 4);
    if (userEnd == std::string::npos) return std::nullopt;
    request.User = line.substr(4, userEnd - 4);
    if (request.User.empty()) return std::nullopt;
    if (request.Command == "CHP:") {
        request.Rest = line.substr(userEnd + 1);
        return request;
    }
    // The first edition code standing between two "#" after the user's: the password is
    // what lies before it, whatever it holds.
    for (size_t at = line.find('#', userEnd + 1); at != std::string::npos;
         at = line.find('#', at + 1)) {
        const size_t next = line.find('#', at + 1);
        if (next == std::string::npos) break;
        const std::string field = line.substr(at + 1, next - at - 1);
        if (!isEditionCode(field)) continue;
        request.Password = line.substr(userEnd + 1, at - userEnd - 1);
        request.Edition = field;
        request.Rest = line.substr(next + 1);
        return request;
    }
    return std::nullopt;
}

// ---- One connection ---------------------------------------------------------------------------

class TClassroomServer::Connection : public QObject {
public:
    Connection(TClassroomServer& server, QTcpSocket* socket) : m_server(server), m_socket(socket) {
        m_socket->setParent(this);
        m_peer = m_socket->peerAddress().toString();
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(m_socket, &QTcpSocket::bytesWritten, this, [this] { m_idle.start(); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { peerClosed(); });
        m_idle.setSingleShot(true);
        m_idle.setInterval(m_server.m_settings.IdleTimeoutMs);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            log("closed: nothing for " + QString::number(m_idle.interval() / 1000) + " s");
            drop();
        });
        m_idle.start();
    }

    // A command is in progress: its request line has come (an upload or an answer's second
    // line may still be coming) and its answer is not yet out.
    bool busy() const {
        return m_state == State::Working || m_state == State::ReadingUpload ||
               (m_state == State::ReadingRequest && !m_line.empty());
    }

private:
    enum class State { ReadingRequest, ReadingUpload, Working, Done };

    void read() {
        if (m_state == State::Done || m_state == State::Working) {
            m_socket->readAll(); // nothing more is asked of the client
            return;
        }
        m_idle.start();
        m_bytes += m_socket->readAll();
        if (m_state == State::ReadingUpload) {
            if (m_bytes.size() > m_server.m_settings.UploadLimit) {
                log("PCW: refused: upload over " +
                    QString::number(m_server.m_settings.UploadLimit / (1024 * 1024)) + " MiB");
                drop();
            }
            return;
        }
        const qsizetype lineEnd = m_bytes.indexOf('\n');
        if (lineEnd < 0) {
            if (m_bytes.size() > m_server.m_settings.LineLimit) {
                log("closed: a request line over 64 KiB");
                drop();
            }
            return;
        }
        if (lineEnd > m_server.m_settings.LineLimit) {
            log("closed: a request line over 64 KiB");
            drop();
            return;
        }
        if (m_line.empty()) {
            m_line = lineOf(m_bytes.left(lineEnd));
            m_bytes.remove(0, lineEnd + 1);
            const std::optional<TServerRequest> request = ParseServerRequest(m_line);
            if (!request) {
                // The line itself is not logged: it may hold a password.
                log("closed: not a request");
                drop();
                return;
            }
            m_request = *request;
            if (m_request.Command == "PCW:") {
                m_state = State::ReadingUpload;
                keepWatchOnTheUpload();
                return;
            }
            if (m_request.Command == "OTW:") {
                read2ndLine();
                return;
            }
            startCommand();
            return;
        }
        read2ndLine();
    }

    // OTW: carries the answer on a second line.
    void read2ndLine() {
        const qsizetype lineEnd = m_bytes.indexOf('\n');
        if (lineEnd < 0) {
            if (m_bytes.size() > m_server.m_settings.LineLimit) {
                log("closed: a request line over 64 KiB");
                drop();
            }
            return;
        }
        m_secondLine = lineOf(m_bytes.left(lineEnd));
        startCommand();
    }

    static std::string lineOf(QByteArray bytes) {
        if (bytes.endsWith('\r')) bytes.chop(1);
        return bytes.toStdString();
    }

    // An upload ends when the client closes. Qt reports a connection that broke off (a
    // reset) as closed too, so the upload keeps a second descriptor of its socket, which
    // outlives Qt's: after a normal close the socket waits for our side to close
    // (CLOSE_WAIT), after a reset it is closed outright.
    void keepWatchOnTheUpload() {
        if (m_socket->socketDescriptor() != -1)
            m_watch = ::dup(static_cast<int>(m_socket->socketDescriptor()));
    }

    // The descriptor stays open until the connection finishes: closing it is what closes
    // the connection now, and that must wait until the upload is committed.
    bool uploadEndedNormally() {
        if (m_watch < 0) return false;
        tcp_info info{};
        socklen_t size = sizeof info;
        const bool known = ::getsockopt(m_watch, IPPROTO_TCP, TCP_INFO, &info, &size) == 0;
        return known && info.tcpi_state == TCP_CLOSE_WAIT;
    }

    void peerClosed() {
        // Whatever happens next, the server's shutdown may be waiting for this connection.
        struct Recheck {
            TClassroomServer& server;
            ~Recheck() { server.checkFinished(); }
        } recheck{m_server};
        if (m_state == State::ReadingUpload) {
            m_bytes += m_socket->readAll();
            if (uploadEndedNormally()) {
                startCommand();
                return;
            }
            log("PCW: refused: the upload broke off");
        }
        finish();
    }

    // ---- The user and the password, before anything else

    void startCommand() {
        m_state = State::Working;
        m_idle.stop();
        m_userName = FromCp1250(m_request.User);
        try {
            m_learner = m_server.m_storage.FindLearner(m_userName);
        } catch (const std::exception& error) {
            log("failed: " + QString::fromUtf8(error.what()));
            refuse();
            return;
        }
        if (!m_learner) {
            failedLogin("no such user");
            return;
        }
        if (m_request.Command == "CHP:") {
            changePassword();
            return;
        }
        const TPasswordCheck::Verdict verdict = m_server.m_passwords->Check(
            m_learner->Id, m_userName, rememberedAs(m_request.Password, m_learner->PasswordHash),
            steadyMs());
        if (verdict == TPasswordCheck::Verdict::Known) {
            run();
        } else if (verdict == TPasswordCheck::Verdict::Throttled) {
            log("refused: too many failed logins, slowed down");
            refuse();
        } else {
            const QString hash = m_learner->PasswordHash;
            const std::string password = m_request.Password;
            verifyAside([hash, password] { return VerifyPassword(hash, password); },
                        [this](bool right) {
                            if (!right) {
                                failedLogin("wrong password");
                                return;
                            }
                            m_server.m_passwords->Verified(
                                m_learner->Id,
                                rememberedAs(m_request.Password, m_learner->PasswordHash),
                                steadyMs());
                            run();
                        });
        }
    }

    // Runs the slow check on the thread pool and comes back to this thread with its answer;
    // nothing happens if the connection went meanwhile.
    template <typename Check, typename Then> void verifyAside(Check check, Then then) {
        auto* watcher = new QFutureWatcher<bool>(this);
        connect(watcher, &QFutureWatcher<bool>::finished, this, [watcher, then] {
            const bool right = watcher->result();
            watcher->deleteLater();
            then(right);
        });
        watcher->setFuture(QtConcurrent::run(check));
    }

    void failedLogin(const QString& why) {
        if (m_server.m_passwords->Failed(m_userName, steadyMs()))
            log("five failed logins within a minute: slowing this user down");
        log("refused: " + why);
        refuse();
    }

    // What a refused user is answered: the login's "0", FALSE where a line is read, and a
    // broken connection where data would follow (so the client never takes an empty answer
    // for a file).
    void refuse() {
        const std::string& command = m_request.Command;
        if (command == "LOG:")
            answerLine("0#0#0#0#0#0#");
        else if (command == "CHP:" || command == "RCW:" || command == "OTW:")
            answerLine("FALSE");
        else
            drop();
    }

    // ---- The commands

    void run() {
        const std::string& command = m_request.Command;
        try {
            if (command == "LOG:")
                logIn();
            else if (command == "GUI:")
                userRecord();
            else if (command == "GCW:")
                resultsFile();
            else if (command == "PCW:")
                uploadResults();
            else if (command == "GIL:")
                lessons();
            else if (command == "GO1:")
                openExerciseText();
            else if (command == "GO2:")
                openExerciseMedium();
            else if (command == "RCW:")
                result();
            else if (command == "OTW:")
                openAnswer();
        } catch (const std::exception& error) {
            log("failed: " + QString::fromUtf8(error.what()));
            refuse();
        }
    }

    QString edition() const { return QString::fromStdString(m_request.Edition); }

    void logIn() {
        if (!m_learner->ProgramAccess) {
            log("refused: no access to this program");
            answerLine("2#0#0#0#0#0#");
            return;
        }
        bool hasResults = false;
        m_server.m_storage.Transaction([&] {
            hasResults = m_server.m_storage.ResultsFile(m_learner->Id, edition()).has_value();
        });
        TLoginAnswer answer;
        answer.Result = "1";
        answer.HasResults = hasResults ? "1" : "0";
        answer.WholeCourseMode = m_learner->WholeCourseMode;
        answer.Field4 = m_learner->Field4;
        answer.TypingAllowed = m_learner->TypingAllowed;
        answer.DictionaryAllowed = m_learner->DictionaryAllowed;
        log(hasResults ? "logged in" : "logged in, no results yet");
        answerLine(LoginAnswerLine(answer));
    }

    void userRecord() {
        std::string record(kUserRecordSize, '\0');
        record[kUserRecordWholeCourseOffset] = m_learner->WholeCourseAllowed ? 1 : 0;
        log("user record sent");
        answerBytes(record);
    }

    void resultsFile() {
        std::optional<std::string> file;
        m_server.m_storage.Transaction(
            [&] { file = m_server.m_storage.ResultsFile(m_learner->Id, edition()); });
        log("results file sent, " + QString::number(file ? file->size() / kCW_InfoSize : 0) +
            " records");
        answerBytes(file.value_or(std::string()));
    }

    void uploadResults() {
        const qint64 size = m_bytes.size();
        if (size == 0 || size % static_cast<qint64>(kCW_InfoSize) != 0 ||
            size > m_server.m_settings.UploadLimit) {
            log("PCW: refused: " + QString::number(size) + " bytes is not a whole results file");
            finish();
            return;
        }
        m_server.m_storage.Transaction([&] {
            m_server.m_storage.ReplaceResultsFile(m_learner->Id, edition(), m_bytes.toStdString());
        });
        log("results file stored, " + QString::number(size / kCW_InfoSize) + " records");
        finish();
    }

    void lessons() {
        std::pair<std::vector<TLessonRecord>, std::vector<TAssignmentRecord>> given;
        m_server.m_storage.Transaction(
            [&] { given = m_server.m_storage.LessonsFor(m_learner->Id); });
        std::string bytes = EncodeCount(static_cast<std::int32_t>(given.first.size()));
        for (const TLessonRecord& lesson : given.first)
            bytes += EncodeLessonRecord(lesson);
        bytes += EncodeCount(static_cast<std::int32_t>(given.second.size()));
        for (const TAssignmentRecord& assignment : given.second)
            bytes += EncodeAssignmentRecord(assignment);
        log(QString::number(given.first.size()) + " lessons, " +
            QString::number(given.second.size()) + " assignments sent");
        answerBytes(bytes);
    }

    // The open exercise's number: the field after the edition.
    std::optional<TServerOpenExercise> openExercise() {
        const std::string field = m_request.Rest.substr(0, m_request.Rest.find('#'));
        bool ok = false;
        const int number = QString::fromStdString(field).toInt(&ok);
        if (!ok) return std::nullopt;
        std::optional<TServerOpenExercise> exercise;
        m_server.m_storage.Transaction([&] { exercise = m_server.m_storage.OpenExercise(number); });
        return exercise;
    }

    void openExerciseText() {
        const std::optional<TServerOpenExercise> exercise = openExercise();
        if (!exercise) {
            log("refused: no such open exercise");
            drop();
            return;
        }
        log("open exercise " + QString::number(exercise->Number) + " sent");
        answerBytes(exercise->Text);
    }

    void openExerciseMedium() {
        const std::optional<TServerOpenExercise> exercise = openExercise();
        if (!exercise) {
            log("refused: no such open exercise");
            drop();
            return;
        }
        if (exercise->MediumName.isEmpty()) {
            log("open exercise " + QString::number(exercise->Number) + ": no medium");
            answerLine("FALSE");
            return;
        }
        log("open exercise " + QString::number(exercise->Number) + ": medium sent");
        answerBytes(ToCp1250(exercise->MediumName) + "\r\n" + exercise->Medium);
    }

    void result() {
        const std::optional<TCW_Info> record = ParseResultText(m_request.Rest);
        if (!record) {
            log("RCW: refused: not a result line");
            answerLine("FALSE");
            return;
        }
        bool inFile = false;
        m_server.m_storage.Transaction(
            [&] { inFile = m_server.m_storage.StoreResult(m_learner->Id, edition(), *record); });
        log("result " + FromCp1250(record->Key) + "/" + QString::number(record->Type) + " " +
            QString::number(record->Score) + "% stored" +
            (inFile ? QString() : QStringLiteral(" (not in the results file)")));
        answerLine("TRUE");
    }

    void openAnswer() {
        const std::string identifier = m_request.Rest.substr(0, m_request.Rest.find('#'));
        if (identifier.rfind("otw_", 0) != 0) {
            log("OTW: refused: no exercise");
            answerLine("FALSE");
            return;
        }
        TServerOpenAnswer answer;
        answer.LearnerId = m_learner->Id;
        answer.Edition = edition();
        answer.Identifier = FromCp1250(identifier);
        const size_t titleEnd = m_secondLine.find('#');
        answer.Title = FromCp1250(m_secondLine.substr(0, titleEnd));
        QString text = titleEnd == std::string::npos
                           ? QString()
                           : FromCp1250(m_secondLine.substr(titleEnd + 1));
        text.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
        if (text.endsWith('\n')) text.chop(1);
        answer.Text = text;
        answer.ReceivedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        m_server.m_storage.Transaction([&] { m_server.m_storage.AddOpenAnswer(answer); });
        log("open answer to " + answer.Identifier + " stored");
        answerLine("TRUE");
    }

    // CHP: the old password decides, then the new one is stored. Its two passwords are
    // separated by a "#" that either may hold too: each way of splitting them is tried.
    void changePassword() {
        std::string rest = m_request.Rest;
        if (rest.empty() || rest.back() != '#') {
            log("CHP: refused: not a password change");
            answerLine("FALSE");
            return;
        }
        rest.pop_back();
        std::vector<std::pair<std::string, std::string>> splits;
        for (size_t at = rest.find('#'); at != std::string::npos && splits.size() < 4;
             at = rest.find('#', at + 1))
            splits.emplace_back(rest.substr(0, at), rest.substr(at + 1));
        const TPasswordCheck::Verdict verdict = m_server.m_passwords->Check(
            m_learner->Id, m_userName, splits.empty() ? std::string() : splits[0].first,
            steadyMs());
        if (verdict == TPasswordCheck::Verdict::Throttled) {
            log("refused: too many failed logins, slowed down");
            refuse();
            return;
        }
        const QString hash = m_learner->PasswordHash;
        auto newHash = std::make_shared<QString>();
        verifyAside(
            [hash, splits, newHash] {
                for (const auto& [oldPassword, newPassword] : splits)
                    if (!newPassword.empty() && VerifyPassword(hash, oldPassword)) {
                        *newHash = HashPassword(newPassword);
                        return true;
                    }
                return false;
            },
            [this, newHash](bool changed) {
                if (!changed) {
                    failedLogin("password change: wrong password");
                    return;
                }
                try {
                    m_server.m_storage.Transaction(
                        [&] { m_server.m_storage.SetPasswordHash(m_learner->Id, *newHash); });
                } catch (const std::exception& error) {
                    log("failed: " + QString::fromUtf8(error.what()));
                    answerLine("FALSE");
                    return;
                }
                m_server.m_passwords->Forget(m_learner->Id);
                log("password changed");
                answerLine("TRUE");
            });
    }

    // ---- Answers and the end of the connection

    void answerLine(const std::string& line) { answerBytes(line + "\r\n"); }

    void answerBytes(const std::string& bytes) {
        m_state = State::Done;
        m_idle.start();
        m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        m_socket->disconnectFromHost();
        if (m_socket->state() == QAbstractSocket::UnconnectedState) finish();
        m_server.checkFinished();
    }

    // Breaks the connection off: the client sees a failure, not an empty answer.
    void drop() {
        m_state = State::Done;
        const linger now{1, 0};
        if (m_socket->socketDescriptor() != -1)
            ::setsockopt(static_cast<int>(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER,
                         &now, sizeof now);
        if (m_watch >= 0) ::setsockopt(m_watch, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        m_socket->abort();
        finish();
    }

    void finish() {
        if (m_watch >= 0) ::close(m_watch);
        m_watch = -1;
        if (m_finished) return;
        m_finished = true;
        m_state = State::Done;
        m_idle.stop();
        m_server.closed(this);
    }

    void log(const QString& text) {
        const QString user = m_userName.isEmpty() ? QStringLiteral("-") : m_userName;
        const QString command = m_request.Command.empty()
                                    ? QStringLiteral("-")
                                    : QString::fromStdString(m_request.Command);
        ServerLog(m_peer + ' ' + command + " user=" + user + ' ' + text);
    }

    TClassroomServer& m_server;
    QTcpSocket* m_socket;
    QString m_peer;
    QTimer m_idle;
    State m_state = State::ReadingRequest;
    QByteArray m_bytes;
    std::string m_line;
    std::string m_secondLine;
    TServerRequest m_request;
    QString m_userName;
    std::optional<TServerLearner> m_learner;
    bool m_finished = false;
    int m_watch = -1; // a second descriptor of an upload's socket
};

// ---- The server -------------------------------------------------------------------------------

TClassroomServer::TClassroomServer(TServerStorage& storage, TServerSettings settings,
                                   QObject* parent)
    : QObject(parent), m_storage(storage), m_settings(settings),
      m_server(std::make_unique<QTcpServer>()), m_passwords(std::make_unique<TPasswordCheck>()) {
    m_server->setMaxPendingConnections(1024);
    m_server->setListenBacklogSize(1024);
    connect(m_server.get(), &QTcpServer::newConnection, this, [this] { accept(); });
    m_graceTimer.setSingleShot(true);
    connect(&m_graceTimer, &QTimer::timeout, this, [this] {
        ServerLog(QStringLiteral("shutting down: %1 commands still running are cut off")
                      .arg(std::count_if(m_connections.begin(), m_connections.end(),
                                         [](Connection* c) { return c->busy(); })));
        for (Connection* connection : std::set<Connection*>(m_connections))
            connection->deleteLater();
        m_connections.clear();
        emit Finished();
    });
}

TClassroomServer::~TClassroomServer() {
    for (Connection* connection : m_connections)
        delete connection;
}

bool TClassroomServer::Listen(QString* error) {
    if (m_server->listen(m_settings.ListenAddress, m_settings.Port)) {
        ServerLog(QStringLiteral("listening on %1:%2")
                      .arg(m_settings.ListenAddress.toString())
                      .arg(m_server->serverPort()));
        return true;
    }
    if (error) *error = m_server->errorString();
    return false;
}

quint16 TClassroomServer::Port() const {
    return m_server->serverPort();
}

void TClassroomServer::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_shuttingDown || static_cast<int>(m_connections.size()) >= m_settings.MaxConnections) {
            ServerLog(socket->peerAddress().toString() +
                      (m_shuttingDown ? QStringLiteral(" - refused: shutting down")
                                      : QStringLiteral(" - refused: %1 connections open")
                                            .arg(m_connections.size())));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections.insert(new Connection(*this, socket));
    }
}

void TClassroomServer::closed(Connection* connection) {
    if (m_connections.erase(connection) == 0) return;
    connection->deleteLater();
    checkFinished();
}

void TClassroomServer::Shutdown() {
    if (m_shuttingDown) return;
    m_shuttingDown = true;
    m_server->close();
    ServerLog(QStringLiteral("shutting down: letting running commands finish"));
    m_graceTimer.start(m_settings.ShutdownGraceMs);
    checkFinished();
}

void TClassroomServer::checkFinished() {
    if (!m_shuttingDown || !m_graceTimer.isActive()) return;
    if (std::any_of(m_connections.begin(), m_connections.end(),
                    [](Connection* c) { return c->busy(); }))
        return;
    m_graceTimer.stop();
    for (Connection* connection : std::set<Connection*>(m_connections))
        connection->deleteLater();
    m_connections.clear();
    ServerLog(QStringLiteral("stopped"));
    emit Finished();
}
