#pragma once
// TClassroomServer answers the program's classroom protocol: one request line (two for OTW:,
// a line and the results file's bytes for PCW:) on each connection, the answer, and the close.
// Everything runs on one thread's event loop, except the slow check of a password, which
// runs on the thread pool; each command's database work is one transaction, committed before
// the answer goes out. Every connection has limits: 64 KiB for a request line, 30 s without a
// byte, 16 MiB for an upload; at most 4,000 connections at once. One log line per command on
// standard error, with the user and the outcome, never the password.

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QTcpServer;
class QTcpSocket;
class TServerStorage;
class TPasswordCheck;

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

class TClassroomServer : public QObject {
    Q_OBJECT
public:
    TClassroomServer(TServerStorage& storage, TServerSettings settings, QObject* parent = nullptr);
    ~TClassroomServer() override;

    // Starts listening; false (with the reason) when the address cannot be taken.
    bool Listen(QString* error = nullptr);
    quint16 Port() const;
    int OpenConnections() const { return static_cast<int>(m_connections.size()); }

    // Stops taking connections, lets the commands in progress finish (at most the grace
    // time), then closes the rest and emits Finished.
    void Shutdown();

signals:
    void Finished();

private:
    class Connection;
    friend class Connection;
    void accept();
    void closed(Connection* connection);
    void checkFinished();

    TServerStorage& m_storage;
    TServerSettings m_settings;
    std::unique_ptr<QTcpServer> m_server;
    std::unique_ptr<TPasswordCheck> m_passwords;
    std::set<Connection*> m_connections;
    bool m_shuttingDown = false;
    QTimer m_graceTimer;
};

// Writes one log line on standard error: the moment, then the text.
void ServerLog(const QString& text);
// Also hands every log line to this function (tests read the log through it); empty: none.
void SetServerLogListener(std::function<void(const QString&)> listener);
