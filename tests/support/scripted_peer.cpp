/*
 * Each new connection takes the reply at the front of the script or, when that is empty, waits for
 * the chooser to pick one from its first line. Its bytes gather in a record until enough lines
 * have come, and the answer then goes out once. Signals drive all of it, so the thread's event
 * loop must run.
 */
#include "support/scripted_peer.h"

#include <QTcpSocket>

ScriptedPeer::ScriptedPeer() {
    // Port 0 lets the system pick a free port, which port() reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedPeer::accept);
}

ScriptedPeer::~ScriptedPeer() {
    // The sockets go with the server, after the connections' records: they must not reach
    // those records on their way out.
    for (const Connection& c : m_connections)
        QObject::disconnect(c.socket, nullptr, this, nullptr);
}

quint16 ScriptedPeer::port() const {
    return m_server.serverPort();
}

void ScriptedPeer::then(PeerReply reply) {
    m_script.push_back(std::move(reply));
}

void ScriptedPeer::thenLine(const std::string& line) {
    then({1, line + "\r\n", true});
}

void ScriptedPeer::answerBy(std::function<PeerReply(const std::string& firstLine)> chooser) {
    m_chooser = std::move(chooser);
}

void ScriptedPeer::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        Connection connection;
        connection.socket = socket;
        if (m_script.empty() && m_chooser) {
            connection.chosen = false;
        } else if (m_script.empty()) {
            ++m_unscripted;
            // With neither script nor chooser the client meets silence: one line brings an empty
            // answer and no close.
            connection.reply = {1, {}, false};
        } else {
            connection.reply = m_script.front();
            m_script.pop_front();
        }
        m_connections.push_back(connection);
        // The handlers keep an index, not a pointer, because the vector may move its records as it
        // grows; none is removed, so the index stays right.
        const size_t index = m_connections.size() - 1;
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { take(index); });
        connect(socket, &QTcpSocket::disconnected, this, [this, index] {
            take(index);
            Connection& c = m_connections[index];
            if (!c.answered && c.reply.requestLines == 0) answer(c);
        });
    }
}

void ScriptedPeer::take(size_t index) {
    Connection& c = m_connections[index];
    c.bytes += c.socket->readAll();
    if (!c.chosen) {
        // A line may come in pieces; without its LF the choice waits for more bytes.
        const qsizetype end = c.bytes.indexOf('\n');
        if (end < 0) return;
        QByteArray line = c.bytes.left(end);
        if (line.endsWith('\r')) line.chop(1);
        c.reply = m_chooser(line.toStdString());
        c.chosen = true;
    }
    if (c.answered || c.reply.requestLines == 0) return;
    // The count includes the first line: with requestLines 2, "a\r\nb" has one LF and waits,
    // "a\r\nb\r\n" is answered.
    if (c.bytes.count('\n') >= c.reply.requestLines) answer(c);
}

void ScriptedPeer::answer(Connection& c) {
    c.answered = true;
    if (c.socket->state() != QAbstractSocket::ConnectedState) return;
    c.socket->write(c.reply.answer.data(), static_cast<qint64>(c.reply.answer.size()));
    // Qt closes the socket only after the pending bytes are written.
    if (c.reply.close) c.socket->disconnectFromHost();
}

// Bytes that came after the answer are included, as take() stores them first.
std::vector<std::string> ScriptedPeer::received() const {
    std::vector<std::string> all;
    for (const Connection& c : m_connections)
        all.push_back(c.bytes.toStdString());
    return all;
}

std::vector<std::string> ScriptedPeer::requestLines() const {
    std::vector<std::string> lines;
    for (const Connection& c : m_connections) {
        QByteArray line = c.bytes.left(c.bytes.indexOf('\n'));
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}
