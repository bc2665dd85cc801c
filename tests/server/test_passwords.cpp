// The server's passwords: Argon2id hashes, the ten-minute memory of a verified password and
// the slowing down of a user after repeated failures.

#include "server/passwords.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Verdict = TPasswordCheck::Verdict;

// Turns a verdict into text for the failure messages of the slowing-down test below. The switch
// has no default label, so a compiler that warns about unhandled enumerators can point here when a
// verdict is added; until then "?" stands for a value without a case.
const char* verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Known:
        return "Known";
    case Verdict::NeedsHash:
        return "NeedsHash";
    case Verdict::Throttled:
        return "Throttled";
    }
    return "?";
}

} // namespace

TEST(PasswordHash, VerifiesTheSameBytesAndNothingElse) {
    // The protocol carries passwords as Windows-1250 bytes: "Zażółć" in that code page is a
    // different password from its UTF-8 bytes.
    const std::string polishCp1250 = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1";
    // Only the first word, for the row that stores the same six letters in Windows-1250: six bytes
    // there against ten here, so the two must not verify as equal.
    const std::string polishUtf8 = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
    struct Case {
        std::string stored;
        std::string given;
        bool accepted;
    };
    // The rows with # use the character that separates fields in the protocol, so cutting a
    // password at it would let "ab" pass. The rows with a zero byte give the length 3 explicitly,
    // since a std::string built from the bare literal would end at "a" and the last row would
    // compare equal passwords.
    const Case cases[] = {
        {"tajne123", "tajne123", true},
        {"tajne123", "Tajne123", false},
        {"tajne123", "tajne12", false},
        {"tajne123", "", false},
        {"ab#cd#", "ab#cd#", true},
        {"ab#cd#", "ab", false},
        {polishCp1250, polishCp1250, true},
        {"Za\xBF\xF3\xB3\xE6", polishUtf8, false},
        {std::string("a\0b", 3), std::string("a\0b", 3), true},
        {std::string("a\0b", 3), "a", false},
    };
    for (const Case& c : cases) {
        const QString hash = HashPassword(c.stored);
        EXPECT_TRUE(hash.startsWith("$argon2id$v=19$")) << hash.toStdString();
        // The hash must not carry the password in clear. fromLatin1 makes one character of each
        // byte and takes the size, so zero bytes survive. The check for an empty password is
        // needed because every string contains the empty one.
        EXPECT_FALSE(hash.contains(QString::fromLatin1(c.stored.data(), c.stored.size())) &&
                     !c.stored.empty());
        EXPECT_EQ(VerifyPassword(hash, c.given), c.accepted) << c.stored << " / " << c.given;
    }
}

TEST(PasswordHash, EachHashHasItsOwnSaltAndAForeignTextIsNoHash) {
    const QString first = HashPassword("haslo");
    const QString second = HashPassword("haslo");
    // Two hashes of one password differ by their salt, so a password can't be checked by hashing
    // it again and comparing the texts; VerifyPassword has to read the salt from the stored hash.
    EXPECT_NE(first, second);
    EXPECT_TRUE(VerifyPassword(first, "haslo"));
    EXPECT_TRUE(VerifyPassword(second, "haslo"));
    // A null string, the bare password, a hash cut by four characters and an unknown algorithm
    // name must all give false. The bare password would pass if verification ever fell back to
    // comparing plain text.
    for (const QString& notAHash :
         {QString(), QStringLiteral("haslo"), first.left(first.size() - 4),
          QString(first).replace("argon2id", "argon2xx")})
        EXPECT_FALSE(VerifyPassword(notAHash, "haslo")) << notAHash.toStdString();
}

TEST(PasswordHash, RandomPasswordsAvoidLookAlikes) {
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string password = NewRandomPassword();
        ASSERT_EQ(password.size(), 12u);
        for (const char c : password) {
            // The cast matters: std::isalnum is undefined for a negative char, which a byte above
            // 127 would be where char is signed.
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << password;
            EXPECT_EQ(std::string("0O1lI").find(c), std::string::npos) << password;
        }
        seen.insert(QString::fromStdString(password));
    }
    // The set merges duplicates, so a size of 200 means that no password came twice.
    EXPECT_EQ(seen.size(), 200);
}

TEST(PasswordCheck, AVerifiedPasswordIsKnownForTenMinutes) {
    TPasswordCheck check;
    const qint64 start = 1'000'000;
    EXPECT_EQ(check.Check(7, "Anna", "tajne", start), Verdict::NeedsHash);
    check.Verified(7, "tajne", start);
    EXPECT_EQ(check.Check(7, "Anna", "tajne", start + 1), Verdict::Known);
    // A password that isn't the remembered one gives NeedsHash rather than a refusal: Check can't
    // tell that it is wrong, only that the full hash has to decide.
    EXPECT_EQ(check.Check(7, "Anna", "tajne2", start + 1), Verdict::NeedsHash);
    EXPECT_EQ(check.Check(7, "Anna", "", start + 1), Verdict::NeedsHash);
    // The digest is the learner's own: the same password of another learner is not known.
    EXPECT_EQ(check.Check(8, "Ola", "tajne", start + 1), Verdict::NeedsHash);
    // A wrong password tried meanwhile does not make the right one forgotten.
    EXPECT_EQ(check.Check(7, "Anna", "tajne", start + 2), Verdict::Known);
    EXPECT_EQ(check.Check(7, "Anna", "tajne", start + TPasswordCheck::kRememberMs - 1),
              Verdict::Known);
    // The limit is exclusive: age kRememberMs - 1 is still known, age kRememberMs is not, and the
    // successful checks in between have not extended it. This call must stay before the next one,
    // which asks with an earlier moment and so shows that the entry was dropped, not merely judged
    // too old.
    EXPECT_EQ(check.Check(7, "Anna", "tajne", start + TPasswordCheck::kRememberMs),
              Verdict::NeedsHash);
    // Once expired it stays forgotten until verified again.
    EXPECT_EQ(check.Check(7, "Anna", "tajne", start + 1), Verdict::NeedsHash);
    check.Verified(7, "tajne", start + TPasswordCheck::kRememberMs);
    EXPECT_EQ(check.Check(7, "Anna", "tajne", start + TPasswordCheck::kRememberMs + 1),
              Verdict::Known);
}

TEST(PasswordCheck, ForgettingDropsOnlyThatLearner) {
    TPasswordCheck check;
    check.Verified(7, "tajne", 0);
    check.Verified(8, "inne", 0);
    check.Forget(7);
    EXPECT_EQ(check.Check(7, "Anna", "tajne", 1), Verdict::NeedsHash);
    EXPECT_EQ(check.Check(8, "Ola", "inne", 1), Verdict::Known);
    check.Forget(99); // nobody remembered under it
    EXPECT_EQ(check.Check(8, "Ola", "inne", 2), Verdict::Known);
}

TEST(PasswordCheck, AnUnknownUserIsNeverKnown) {
    TPasswordCheck check;
    // Id 0 must not be remembered even when reported as verified; otherwise names without an
    // account, sharing that id, would share a known password.
    check.Verified(0, "tajne", 0);
    EXPECT_EQ(check.Check(0, "Nikt", "tajne", 1), Verdict::NeedsHash);
}

TEST(PasswordCheck, RepeatedFailuresSlowTheUserDown) {
    // Each step is a failure (F, with whether it starts the slowing down), a check (C, with
    // its verdict) or a verification (V) at a moment in milliseconds.
    struct Step {
        // The loop below treats a letter other than F and V as a check, so a mistyped one runs as
        // C.
        char what;
        QString user;
        qint64 at;
        Verdict verdict = Verdict::NeedsHash; // for C
        bool starts = false;                  // for F
    };
    using V = Verdict;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The fifth failure, at 4000, starts the slowing down, which lasts until 4000 + 5000 = 9000: a
    // check at 8999 is throttled and one at 9000 is not.
    const std::vector<Step> fiveFailures = {{'F', "anna", 0},
                                            {'F', "anna", 1000},
                                            {'F', "anna", 2000},
                                            {'F', "anna", 3000},
                                            {'F', "anna", 4000, V::NeedsHash, true}};
    // Works on a copy, so each row gets the same five failures; its own steps must continue from
    // moment 4000.
    auto after = [&](std::vector<Step> more) {
        std::vector<Step> steps = fiveFailures;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // A failure exactly 60000 ms old no longer counts: at 60000 the one from 0 has dropped out and
    // four remain, while at 60002 those from 10000, 20000, 30000, 60000 and 60002 make five.
    // Failed returns true only when slowing begins, so the sixth failure at 9000 returns false yet
    // throttles until 14000. In the last row the Known at 5500 also clears the failures, or the
    // one at 5600 would throttle the check at 5700.
    const Case cases[] = {
        {"four failures do not slow",
         {{'F', "anna", 0},
          {'F', "anna", 1},
          {'F', "anna", 2},
          {'F', "anna", 3},
          {'C', "anna", 4, V::NeedsHash}}},
        {"the fifth within a minute slows for five seconds",
         after({{'C', "anna", 4001, V::Throttled},
                {'C', "anna", 8999, V::Throttled},
                {'C', "anna", 9000, V::NeedsHash}})},
        {"refused attempts do not put the next one off",
         after({{'C', "anna", 5000, V::Throttled},
                {'C', "anna", 8000, V::Throttled},
                {'C', "anna", 9000, V::NeedsHash}})},
        {"a failure while slowed keeps slowing and is not told again",
         after({{'C', "anna", 9000, V::NeedsHash},
                {'F', "anna", 9000, V::NeedsHash, false},
                {'C', "anna", 13999, V::Throttled},
                {'C', "anna", 14000, V::NeedsHash}})},
        {"letter case names the same user",
         after({{'C', "ANNA", 5000, V::Throttled}, {'C', "Anna", 6000, V::Throttled}})},
        {"other users are not slowed", after({{'C', "ola", 4001, V::NeedsHash}})},
        {"failures older than a minute do not count",
         {{'F', "anna", 0},
          {'F', "anna", 10000},
          {'F', "anna", 20000},
          {'F', "anna", 30000},
          {'F', "anna", 60000, V::NeedsHash, false},
          {'C', "anna", 60001, V::NeedsHash},
          {'F', "anna", 60002, V::NeedsHash, true},
          {'C', "anna", 60003, V::Throttled}}},
        {"slowing ends when the failures age", after({{'C', "anna", 61000, V::NeedsHash},
                                                      {'F', "anna", 61000, V::NeedsHash, false},
                                                      {'C', "anna", 62000, V::NeedsHash}})},
        {"a verified password clears the failures", after({{'C', "anna", 9000, V::NeedsHash},
                                                           {'V', "anna", 9000},
                                                           {'F', "anna", 9001, V::NeedsHash, false},
                                                           {'C', "anna", 9002, V::Known}})},
        {"a remembered password does not pass the slowing down",
         {{'V', "anna", 0},
          {'F', "anna", 100},
          {'F', "anna", 200},
          {'F', "anna", 300},
          {'F', "anna", 400},
          {'F', "anna", 500, V::NeedsHash, true},
          {'C', "anna", 600, V::Throttled},
          {'C', "anna", 5500, V::Known},
          {'F', "anna", 5600, V::NeedsHash, false},
          {'C', "anna", 5700, V::Known}}},
    };
    const qint64 annaId = 7;
    for (const Case& c : cases) {
        // A new object for each case, so that failures and remembered passwords don't leak into
        // the next one.
        TPasswordCheck check;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // Failures are counted by user name and verified passwords are kept by id; Check
            // receives both. "ANNA" and "Anna" must therefore map to the same id here.
            const qint64 id = step.user.toLower() == "anna" ? annaId : 8;
            if (step.what == 'F') {
                // Steps are numbered from 1 and include the shared failures, so in a row built
                // with after() step 6 is the first of its own.
                EXPECT_EQ(check.Failed(step.user, step.at), step.starts)
                    << c.name << ", step " << i + 1;
            } else if (step.what == 'V') {
                check.Verified(id, "tajne", step.at);
            } else {
                const Verdict got = check.Check(id, step.user, "tajne", step.at);
                EXPECT_EQ(got, step.verdict)
                    << c.name << ", step " << i + 1 << ": " << verdictName(got) << " instead of "
                    << verdictName(step.verdict);
            }
        }
    }
}
