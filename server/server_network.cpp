#include "server/server_network.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

// ---- The log ----------------------------------------------------------------------------------

namespace {
std::mutex g_logMutex;
std::function<void(const QString&)> g_logListener;
} // namespace

void ServerLog(const QString& text) {
    const QByteArray line =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + ' ' + text + '\n').toUtf8();
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::fputs(line.constData(), stderr);
    if (g_logListener) g_logListener(text);
}

void SetServerLogListener(std::function<void(const QString&)> listener) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logListener = std::move(listener);
}

// ---- Requests ---------------------------------------------------------------------------------

namespace {

// The course's edition codes: the field that ends the user's part of a request.
bool isEditionCode(const std::string& text) {
    return text == "lwa2_55" || text == "lwb2_55" || text == "lwc2_55";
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

class TServerNetwork::Connection : public QObject {
public:
    Connection(TServerNetwork& network, QTcpSocket* socket, quint64 id)
        : m_network(network), m_socket(socket), m_id(id) {
        m_socket->setParent(this);
        m_peer = m_socket->peerAddress().toString();
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(m_socket, &QTcpSocket::bytesWritten, this, [this] { m_idle.start(); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { peerClosed(); });
        m_idle.setSingleShot(true);
        m_idle.setTimerType(Qt::PreciseTimer);
        m_idle.setInterval(m_network.m_settings.IdleTimeoutMs);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            log("closed: nothing for " + QString::number(m_idle.interval() / 1000) + " s");
            drop();
        });
        m_idle.start();
    }
    ~Connection() override {
        if (m_watch >= 0) ::close(m_watch);
    }

    quint64 id() const { return m_id; }

    // A command is in progress: its request line has come (an upload or an answer's second
    // line may still be coming) and its answer is not yet out.
    bool busy() const {
        return m_state == State::Working || m_state == State::ReadingUpload ||
               (m_state == State::ReadingRequest && !m_line.empty());
    }

    // What the command side answered.
    void deliver(const TServerReply& reply) {
        if (m_state != State::Working) return;
        switch (reply.What) {
        case TServerReply::Kind::Answer:
            answer(reply.Bytes);
            break;
        case TServerReply::Kind::Drop:
            drop();
            break;
        case TServerReply::Kind::Close:
            finish();
            break;
        }
    }

    // The request, whole, for the command side (which then owns it).
    std::shared_ptr<TServerJob> takeJob() {
        auto job = std::make_shared<TServerJob>();
        job->ConnectionId = m_id;
        job->Peer = m_peer;
        job->Request = m_request;
        job->SecondLine = std::move(m_secondLine);
        job->Upload = std::move(m_bytes);
        m_bytes.clear();
        return job;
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
            if (m_bytes.size() > m_network.m_settings.UploadLimit) {
                log("PCW: refused: upload over " +
                    QString::number(m_network.m_settings.UploadLimit / (1024 * 1024)) + " MiB");
                drop();
            }
            return;
        }
        if (m_line.empty()) {
            if (!takeLine(m_line)) return;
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
            if (m_request.Command != "OTW:") {
                startCommand();
                return;
            }
        }
        // OTW: carries the answer on a second line.
        if (!takeLine(m_secondLine)) return;
        m_bytes.clear();
        startCommand();
    }

    // Takes the next line off what has come, once it has come whole: false while it is
    // still coming, and when it grew over the limit (the connection is then closed).
    bool takeLine(std::string& line) {
        const qsizetype lineEnd = m_bytes.indexOf('\n');
        if ((lineEnd < 0 ? m_bytes.size() : lineEnd) > m_network.m_settings.LineLimit) {
            log("closed: a request line over 64 KiB");
            drop();
            return false;
        }
        if (lineEnd < 0) return false;
        line = lineOf(m_bytes.left(lineEnd));
        m_bytes.remove(0, lineEnd + 1);
        return true;
    }

    static std::string lineOf(QByteArray bytes) {
        if (bytes.endsWith('\r')) bytes.chop(1);
        return bytes.toStdString();
    }

    void startCommand() {
        m_state = State::Working;
        m_idle.stop();
        m_network.submit(this);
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
        if (m_state == State::ReadingUpload) {
            m_bytes += m_socket->readAll();
            if (uploadEndedNormally()) {
                startCommand();
                return;
            }
            log("PCW: refused: the upload broke off");
        }
        // A command still working keeps its connection's record until it answers; the
        // answer then goes nowhere.
        if (m_state != State::Working) finish();
    }

    void answer(const std::string& bytes) {
        m_state = State::Done;
        m_idle.start();
        m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        m_socket->disconnectFromHost();
        if (m_socket->state() == QAbstractSocket::UnconnectedState) finish();
        m_network.checkFinished();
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
        m_network.closed(this);
    }

    void log(const QString& text) {
        const QString user =
            m_request.User.empty() ? QStringLiteral("-") : FromCp1250(m_request.User);
        const QString command = m_request.Command.empty()
                                    ? QStringLiteral("-")
                                    : QString::fromStdString(m_request.Command);
        ServerLog(m_peer + ' ' + command + " user=" + user + ' ' + text);
    }

    TServerNetwork& m_network;
    QTcpSocket* m_socket;
    const quint64 m_id;
    QString m_peer;
    QTimer m_idle;
    State m_state = State::ReadingRequest;
    QByteArray m_bytes;
    std::string m_line;
    std::string m_secondLine;
    TServerRequest m_request;
    bool m_finished = false;
    int m_watch = -1; // a second descriptor of an upload's socket
};

// ---- The network side -------------------------------------------------------------------------

namespace {

// Hands out sockets without Qt's write buffer: an answer goes to the kernel in one write,
// without a buffer allocated and filled for it first (Qt keeps what the kernel does not take).
class TUnbufferedTcpServer : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                         QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            delete socket;
            ::close(static_cast<int>(descriptor));
            return;
        }
        addPendingConnection(socket);
    }
};

} // namespace

TServerNetwork::TServerNetwork(TServerSettings settings,
                               std::function<void(std::shared_ptr<TServerJob>)> submit,
                               std::function<void()> finished)
    : m_settings(std::move(settings)), m_submit(std::move(submit)),
      m_finished(std::move(finished)) {}

TServerNetwork::~TServerNetwork() {
    CloseAll();
}

bool TServerNetwork::Listen(QString* error) {
    m_server = std::make_unique<TUnbufferedTcpServer>();
    m_server->setMaxPendingConnections(1024);
    m_server->setListenBacklogSize(1024);
    connect(m_server.get(), &QTcpServer::newConnection, this, [this] { accept(); });
    if (!m_server->listen(m_settings.ListenAddress, m_settings.Port)) {
        if (error) *error = m_server->errorString();
        m_server.reset();
        return false;
    }
    m_port = m_server->serverPort();
    ServerLog(QStringLiteral("listening on %1:%2")
                  .arg(m_settings.ListenAddress.toString())
                  .arg(m_server->serverPort()));
    return true;
}

void TServerNetwork::accept() {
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
        const quint64 id = ++m_lastId;
        m_connections.emplace(id, new Connection(*this, socket, id));
        m_openConnections = static_cast<int>(m_connections.size());
    }
}

void TServerNetwork::submit(Connection* connection) {
    m_submit(connection->takeJob());
}

void TServerNetwork::Deliver(quint64 connectionId, const TServerReply& reply) {
    const auto found = m_connections.find(connectionId);
    if (found == m_connections.end()) return;
    found->second->deliver(reply);
    checkFinished();
}

void TServerNetwork::closed(Connection* connection) {
    if (m_connections.erase(connection->id()) == 0) return;
    m_openConnections = static_cast<int>(m_connections.size());
    connection->deleteLater();
    checkFinished();
}

void TServerNetwork::Shutdown() {
    if (m_shuttingDown) return;
    m_shuttingDown = true;
    if (m_server) m_server->close();
    ServerLog(QStringLiteral("shutting down: letting running commands finish"));
    m_graceTimer = new QTimer(this);
    m_graceTimer->setSingleShot(true);
    connect(m_graceTimer, &QTimer::timeout, this, [this] {
        ServerLog(QStringLiteral("shutting down: %1 commands still running are cut off")
                      .arg(std::count_if(m_connections.begin(), m_connections.end(),
                                         [](const auto& entry) { return entry.second->busy(); })));
        endShutdown();
    });
    m_graceTimer->start(m_settings.ShutdownGraceMs);
    checkFinished();
}

void TServerNetwork::checkFinished() {
    if (!m_shuttingDown || !m_graceTimer || !m_graceTimer->isActive()) return;
    if (std::any_of(m_connections.begin(), m_connections.end(),
                    [](const auto& entry) { return entry.second->busy(); }))
        return;
    ServerLog(QStringLiteral("stopped"));
    endShutdown();
}

void TServerNetwork::endShutdown() {
    m_graceTimer->stop();
    for (const auto& [id, connection] : m_connections)
        connection->deleteLater();
    m_connections.clear();
    m_openConnections = 0;
    m_finished();
}

void TServerNetwork::CloseAll() {
    m_server.reset();
    for (const auto& [id, connection] : m_connections)
        delete connection;
    m_connections.clear();
    m_openConnections = 0;
}
