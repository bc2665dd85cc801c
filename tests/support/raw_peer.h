#pragma once
// A plain blocking TCP connection on loopback, for tests that decide when each byte goes to a
// server and how the connection ends (the bad peers, the server killed mid-exchange), and a
// free loopback port to tell a server to listen on.

#include <QHostAddress>
#include <QTcpServer>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

inline quint16 FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class RawPeer {
public:
    explicit RawPeer(quint16 port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // A guard against a server that never answers, not a measure of its speed.
        const timeval limit{30, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { close(); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return m_connected; }
    // Sends what the kernel takes; false once the server has closed.
    bool send(const std::string& bytes) {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // An upload ends when the client's side closes.
    void endSending() { ::shutdown(m_fd, SHUT_WR); }
    // Everything up to the server's normal close; empty on a reset or a timeout.
    std::optional<std::string> readToClose() {
        std::string received;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got == 0) return received;
            if (got < 0) return std::nullopt;
            received.append(buffer, static_cast<size_t>(got));
        }
    }
    // True when the server has closed the connection (waits up to the time given).
    bool closedByServer(int waitMs) {
        const timeval timeout{waitMs / 1000, (waitMs % 1000) * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got == 0) return true;
            if (got < 0) return errno == ECONNRESET;
        }
    }
    // Ends the connection with a reset, as a crashed or cut-off client does.
    void reset() {
        const linger now{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        close();
    }
    void close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};
