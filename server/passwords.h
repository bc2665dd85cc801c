#pragma once
// Passwords of the classroom server: stored as Argon2id hashes (libsodium), never in the
// clear. The protocol carries the password on every command, so a password verified once is
// remembered for ten minutes as a keyed BLAKE2b digest (the key is made at start and lives in
// memory only); a changed password is forgotten at once. Five failed logins of one user
// within a minute slow that user's further attempts down to one per five seconds.

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The Argon2id hash of the password, in libsodium's string form ("$argon2id$v=19$...").
QString HashPassword(const std::string& password);
// The slow check of a password against its hash.
bool VerifyPassword(const QString& hash, const std::string& password);
// A new random password for a reset: 12 letters and digits, without look-alikes (0 O 1 l I).
std::string NewRandomPassword();

class TPasswordCheck {
public:
    TPasswordCheck();
    ~TPasswordCheck(); // wipes the key

    enum class Verdict {
        Known,     // the digest of a password verified in the last ten minutes matches
        NeedsHash, // the slow check must decide; tell the result with Verified or Failed
        Throttled, // too many failures: refused without a check
    };
    // What to do with this password of this user at this moment (milliseconds of any steady
    // clock). A user the server does not know is passed with learnerId 0.
    Verdict Check(qint64 learnerId, const QString& userName, const std::string& password,
                  qint64 nowMs);
    // The slow check said yes: remember the digest for ten minutes.
    void Verified(qint64 learnerId, const std::string& password, qint64 nowMs);
    // The slow check said no (or the user does not exist): count a failure. True when this
    // failure starts the slowing down (the log says so once).
    bool Failed(const QString& userName, qint64 nowMs);
    // The password changed: drop what was remembered.
    void Forget(qint64 learnerId);

    static constexpr qint64 kRememberMs = 10 * 60 * 1000;
    static constexpr int kFailuresBeforeSlowing = 5;
    static constexpr qint64 kFailureWindowMs = 60 * 1000;
    static constexpr qint64 kSlowedIntervalMs = 5 * 1000;
    // Past this many user names with failures, names whose failures have all aged out go.
    static constexpr size_t kFailuresKept = 1024;

private:
    std::array<unsigned char, 32> m_key{}; // for the digests; random, in memory only
    struct Remembered {
        std::array<unsigned char, 32> digest{};
        qint64 until = 0;
    };
    std::map<qint64, Remembered> m_remembered;
    struct Failures {
        std::vector<qint64> times; // within the window
        qint64 lastAttempt = 0;
    };
    std::map<QString, Failures> m_failures; // by user name in lower case
    // The name (lower case) each learner was last checked under, so that a verification
    // clears that name's failures.
    std::map<qint64, QString> m_names;
    static void dropOldFailures(Failures& failures, qint64 nowMs);
};
