#pragma once
// The classroom server's network side, on a thread of its own: it takes connections, reads each
// one's request (one line; two for OTW:; a line and the results file's bytes for PCW:) within
// its limits, hands the whole request to the command side, and writes back what that answers.
// Every connection has limits: 64 KiB for a request line, 30 s without a byte, 16 MiB for an
// upload; at most 4,000 connections at once.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class QTcpServer;
class QTimer;

struct TServerSettings {
    QHostAddress ListenAddress = QHostAddress::Any;
    quint16 Port = 9099;
    int MaxConnections = 4000;
    int IdleTimeoutMs = 30000;
    qint64 LineLimit = 64 * 1024;
    qint64 UploadLimit = 16 * 1024 * 1024;
    int ShutdownGraceMs = 10000;
};

// A request line taken apart. User names never hold "#"; the edition is the first of the
// course's edition codes between two "#" after the user name, so a password may hold "#".
struct TServerRequest {
    std::string Command; // "LOG:", ...
    std::string User;
    std::string Password; // empty for CHP:, whose passwords are in Rest
    std::string Edition;  // empty for CHP:
    std::string Rest;     // what follows the edition's "#" (CHP: what follows the user's)
};
std::optional<TServerRequest> ParseServerRequest(const std::string& line);

// A request read whole, on its way from the network side to the command side.
struct TServerJob {
    quint64 ConnectionId = 0;
    QString Peer;
    TServerRequest Request;
    std::string SecondLine; // OTW:'s answer
    QByteArray Upload;      // PCW:'s file, as it came
};

// What the command side answers for a connection.
struct TServerReply {
    enum class Kind {
        Answer, // these bytes, then a normal close
        Drop,   // a broken-off connection: the client sees a failure, not an empty answer
        Close,  // a normal close without an answer (PCW:)
    };
    Kind What = Kind::Close;
    std::string Bytes;
};

// Writes one log line on standard error: the moment, then the text. Either thread may log.
void ServerLog(const QString& text);
// Also hands every log line to this function (tests read the log through it); empty: none.
// It is called on whichever thread logs, one line at a time.
void SetServerLogListener(std::function<void(const QString&)> listener);

// Lives on the network thread: every function but the constructor, OpenConnections and Port
// runs there.
class TServerNetwork : public QObject {
    Q_OBJECT
public:
    // submit is called on the network thread with each whole request; finished once a
    // shutdown is over.
    TServerNetwork(TServerSettings settings,
                   std::function<void(std::shared_ptr<TServerJob>)> submit,
                   std::function<void()> finished);
    ~TServerNetwork() override;

    bool Listen(QString* error);
    quint16 Port() const { return m_port; }
    int OpenConnections() const { return m_openConnections; }

    // The command side's answer; nothing happens when the connection is gone meanwhile.
    void Deliver(quint64 connectionId, const TServerReply& reply);

    // Stops taking connections, lets the commands in progress finish (at most the grace
    // time), then closes the rest and calls finished.
    void Shutdown();
    // Closes the listening socket and every connection at once.
    void CloseAll();

private:
    class Connection;
    friend class Connection;
    void accept();
    void closed(Connection* connection);
    void submit(Connection* connection);
    void checkFinished();
    void endShutdown();

    const TServerSettings m_settings;
    const std::function<void(std::shared_ptr<TServerJob>)> m_submit;
    const std::function<void()> m_finished;
    std::unique_ptr<QTcpServer> m_server;
    std::unordered_map<quint64, Connection*> m_connections;
    quint64 m_lastId = 0;
    std::atomic<int> m_openConnections = 0;
    std::atomic<quint16> m_port = 0;
    bool m_shuttingDown = false;
    QTimer* m_graceTimer = nullptr;
};
