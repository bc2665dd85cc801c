#pragma once
// A classroom server that follows a script: a QTcpServer on loopback that answers each
// connection, in the order they come, with the bytes given for it. Tests use it to play a
// good server and every kind of bad one (a connection cut short, a line without its end, a
// server that says nothing).

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QTcpSocket;

struct PeerReply {
    // What the connection must send before the answer goes out: this many LF-ended lines,
    // or (0) everything until the client closes.
    int requestLines = 1;
    std::string answer; // sent at once, whole
    bool close = true;  // the server closes after the answer; otherwise it stays silent
};

class ScriptedPeer : public QObject {
public:
    ScriptedPeer();
    ~ScriptedPeer() override;
    quint16 port() const;
    // The reply to the next connection not yet scripted.
    void then(PeerReply reply);
    // A normal answer of one line (the request is one line).
    void thenLine(const std::string& line);
    // Once the script is used up, each connection's reply is chosen by its first line, as
    // a server does; the chooser decides how much more the request holds.
    void answerBy(std::function<PeerReply(const std::string& firstLine)> chooser);

    // Everything each connection sent, in the order of the connections.
    std::vector<std::string> received() const;
    // The request lines (without CR LF) of each connection, one string per connection: its
    // first line.
    std::vector<std::string> requestLines() const;
    int connections() const { return static_cast<int>(m_connections.size()); }
    // Connections that found no reply left in the script.
    int unscripted() const { return m_unscripted; }

private:
    struct Connection {
        QTcpSocket* socket = nullptr;
        QByteArray bytes;
        PeerReply reply;
        bool chosen = true; // false while the chooser waits for the first line
        bool answered = false;
    };
    void accept();
    void take(size_t index);
    void answer(Connection& connection);

    QTcpServer m_server;
    std::deque<PeerReply> m_script;
    std::function<PeerReply(const std::string&)> m_chooser;
    std::vector<Connection> m_connections;
    int m_unscripted = 0;
};
