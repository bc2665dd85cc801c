#include "server/teacher_sessions.h"

#include <algorithm>
#include <sodium.h>
#include <vector>

QByteArray TTeacherSessions::RandomToken(int bytes) {
    std::vector<unsigned char> random(static_cast<size_t>(bytes));
    randombytes_buf(random.data(), random.size());
    return QByteArray(reinterpret_cast<const char*>(random.data()), bytes).toHex();
}

bool TTeacherSessions::SameToken(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size() || a.isEmpty()) return false;
    return sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

QByteArray TTeacherSessions::Start(qint64 teacherId, qint64 nowMs) {
    // Ended and forgotten sessions go first, then, past the limit, the longest unused.
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = nowMs - it->second.LastUsedMs > kIdleLimitMs ? m_sessions.erase(it) : std::next(it);
    if (m_sessions.size() >= kSessionLimit) {
        const auto oldest = std::min_element(
            m_sessions.begin(), m_sessions.end(),
            [](const auto& a, const auto& b) { return a.second.LastUsedMs < b.second.LastUsedMs; });
        m_sessions.erase(oldest);
    }
    const QByteArray token = RandomToken();
    m_sessions[token] = TTeacherSession{teacherId, RandomToken(), nowMs};
    return token;
}

const TTeacherSession* TTeacherSessions::Find(const QByteArray& token, qint64 nowMs) {
    // The map is searched by the token's value; tokens are random and 256 bits long, so the
    // search tells an attacker nothing useful.
    const auto found = m_sessions.find(token);
    if (found == m_sessions.end()) return nullptr;
    if (nowMs - found->second.LastUsedMs > kIdleLimitMs) {
        m_sessions.erase(found);
        return nullptr;
    }
    found->second.LastUsedMs = nowMs;
    return &found->second;
}

void TTeacherSessions::End(const QByteArray& token) {
    m_sessions.erase(token);
}
