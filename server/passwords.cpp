#include "server/passwords.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace {

// libsodium must be set up once before its first use; later calls only say it already is.
void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0) throw std::runtime_error("libsodium cannot be initialised");
}

} // namespace

QString HashPassword(const std::string& password) {
    ensureSodium();
    char hash[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(hash, password.data(), password.size(),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to hash a password");
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& hash, const std::string& password) {
    ensureSodium();
    const QByteArray text = hash.toLatin1();
    // libsodium reads the hash up to its terminating zero; a longer text is no hash of ours.
    if (text.isEmpty() || text.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(text.constData(), password.data(), password.size()) == 0;
}

std::string NewRandomPassword() {
    ensureSodium();
    // Letters and digits a learner cannot mistake for one another when the teacher reads the
    // password out or writes it on the board.
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr uint32_t kLetters = sizeof(kAlphabet) - 1;
    std::string password;
    for (int i = 0; i < 12; ++i)
        password += kAlphabet[randombytes_uniform(kLetters)];
    return password;
}

namespace {

using Digest = std::array<unsigned char, 32>;

// The keyed BLAKE2b digest of the learner's id (eight bytes, so that the id and the password
// cannot run into each other) followed by the password.
Digest digestOf(const std::array<unsigned char, 32>& key, qint64 learnerId,
                const std::string& password) {
    unsigned char id[8];
    for (int i = 0; i < 8; ++i)
        id[i] = static_cast<unsigned char>(static_cast<quint64>(learnerId) >> (8 * i));
    crypto_generichash_state state;
    crypto_generichash_init(&state, key.data(), key.size(), crypto_generichash_BYTES);
    crypto_generichash_update(&state, id, sizeof id);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                              password.size());
    Digest digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    // The state has absorbed the password.
    sodium_memzero(&state, sizeof state);
    return digest;
}

} // namespace

static_assert(crypto_generichash_BYTES == 32);
static_assert(crypto_generichash_KEYBYTES == 32);

TPasswordCheck::TPasswordCheck() {
    ensureSodium();
    randombytes_buf(m_key.data(), m_key.size());
}

TPasswordCheck::~TPasswordCheck() {
    sodium_memzero(m_key.data(), m_key.size());
}

TPasswordCheck::Verdict TPasswordCheck::Check(qint64 learnerId, const QString& userName,
                                              const std::string& password, qint64 nowMs) {
    const QString user = userName.toLower();
    if (const auto found = m_failures.find(user); found != m_failures.end()) {
        Failures& failures = found->second;
        dropOldFailures(failures, nowMs);
        if (static_cast<int>(failures.times.size()) >= kFailuresBeforeSlowing &&
            nowMs - failures.lastAttempt < kSlowedIntervalMs)
            return Verdict::Throttled;
        failures.lastAttempt = nowMs;
    }
    if (learnerId == 0) return Verdict::NeedsHash;
    m_names[learnerId] = user;
    const auto remembered = m_remembered.find(learnerId);
    if (remembered == m_remembered.end()) return Verdict::NeedsHash;
    if (nowMs >= remembered->second.until) {
        m_remembered.erase(remembered);
        return Verdict::NeedsHash;
    }
    Digest digest = digestOf(m_key, learnerId, password);
    const bool same =
        sodium_memcmp(digest.data(), remembered->second.digest.data(), digest.size()) == 0;
    sodium_memzero(digest.data(), digest.size());
    if (!same) return Verdict::NeedsHash;
    m_failures.erase(user);
    return Verdict::Known;
}

void TPasswordCheck::Verified(qint64 learnerId, const std::string& password, qint64 nowMs) {
    Remembered& remembered = m_remembered[learnerId];
    remembered.digest = digestOf(m_key, learnerId, password);
    remembered.until = nowMs + kRememberMs;
    if (const auto name = m_names.find(learnerId); name != m_names.end())
        m_failures.erase(name->second);
}

bool TPasswordCheck::Failed(const QString& userName, qint64 nowMs) {
    // Failures under names nobody uses again must not pile up for the life of the server.
    if (m_failures.size() >= kFailuresKept) {
        for (auto it = m_failures.begin(); it != m_failures.end();) {
            dropOldFailures(it->second, nowMs);
            it = it->second.times.empty() ? m_failures.erase(it) : std::next(it);
        }
    }
    Failures& failures = m_failures[userName.toLower()];
    dropOldFailures(failures, nowMs);
    failures.times.push_back(nowMs);
    failures.lastAttempt = nowMs;
    return static_cast<int>(failures.times.size()) == kFailuresBeforeSlowing;
}

void TPasswordCheck::Forget(qint64 learnerId) {
    if (const auto found = m_remembered.find(learnerId); found != m_remembered.end()) {
        sodium_memzero(found->second.digest.data(), found->second.digest.size());
        m_remembered.erase(found);
    }
}

void TPasswordCheck::dropOldFailures(Failures& failures, qint64 nowMs) {
    std::erase_if(failures.times, [nowMs](qint64 at) { return nowMs - at >= kFailureWindowMs; });
}
