#pragma once
// TTeacherSessions: who is logged in to the teacher's web page. A session is a random token
// (the cookie, HttpOnly and SameSite=Strict) with a second random token that every form of the
// session carries (the guard against another site posting in the teacher's name). Sessions
// live in memory only: a restart of the server logs every teacher out. A session unused for
// eight hours ends.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <map>

struct TTeacherSession {
    qint64 TeacherId = 0;
    QByteArray FormToken; // the hidden field of every form
    qint64 LastUsedMs = 0;
};

class TTeacherSessions {
public:
    static constexpr qint64 kIdleLimitMs = 8LL * 60 * 60 * 1000;
    static constexpr size_t kSessionLimit = 10000; // past it, the longest unused goes

    // A new session; gives its token (64 hexadecimal digits).
    QByteArray Start(qint64 teacherId, qint64 nowMs);
    // The session of this token, if it is still alive (its use is noted); null otherwise.
    const TTeacherSession* Find(const QByteArray& token, qint64 nowMs);
    void End(const QByteArray& token);

    // Random hexadecimal text of 2 * bytes digits, from the system's secure source.
    static QByteArray RandomToken(int bytes = 32);
    // Compares in a time that does not depend on where the two differ.
    static bool SameToken(const QByteArray& a, const QByteArray& b);

private:
    std::map<QByteArray, TTeacherSession> m_sessions;
};
