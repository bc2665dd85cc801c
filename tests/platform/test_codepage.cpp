/*
 * Checks the two single-byte tables, Windows-1250 and Windows-1252, and the functions that choose
 * between them. Decoding is compared byte by byte with Qt's own converter where it has one, and
 * encoding is checked with fixed byte values and round trips. Text in a foreign language goes
 * through the edition number: editions 1 and 2 use 1250, edition 3 uses 1252, so one byte can mean
 * different letters. Lower-casing works on the bytes and needs the code page too.
 */
#include "platform/codepage.h"
#include "support/printers.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

TEST(Codepage, EveryByteDecodesAsTheSystemConverterDoes) {
    QStringDecoder system("windows-1250");
    // Converters beyond the Unicode ones and Latin-1 depend on how Qt was built and on the system,
    // so a missing one skips the test instead of failing it.
    if (!system.isValid()) GTEST_SKIP() << "this Qt has no windows-1250 converter to compare with";
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const QString ours = FromCp1250(byte);
        const QString theirs = system(QByteArray(byte.data(), 1));
        // The five unassigned bytes differ between converters; both give one character.
        if (ours == QString(QChar(0xFFFD))) continue;
        EXPECT_EQ(ours, theirs) << "byte " << b;
    }
}

TEST(Codepage, PolishGermanAndFrenchLettersRoundTrip) {
    const QString text = QString::fromUtf8("Zażółć gęślą jaźń ŻÓŁW Äpfel Größe été ça ô");
    const std::string bytes = ToCp1250(text);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(text.size())); // one byte a letter
    EXPECT_EQ(FromCp1250(bytes), text);
    // Known byte values of the Polish letters.
    EXPECT_EQ(ToCp1250(QString::fromUtf8("ąęłńóśźżĄĘŁŃÓŚŹŻ")),
              "\xB9\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
}

TEST(Codepage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // The euro sign is in the code page, at 0x80; è and œ are not, and each costs one question
    // mark, so the length is kept.
    EXPECT_EQ(ToCp1250(QString::fromUtf8("è€œ")), "?\x80?");
}

TEST(Codepage, Cp1252EveryByteDecodesAsTheSystemConverterDoes) {
    QStringDecoder system("windows-1252");
    if (!system.isValid()) GTEST_SKIP() << "this Qt has no windows-1252 converter to compare with";
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const QString ours = FromCp1252(byte);
        const QString theirs = system(QByteArray(byte.data(), 1));
        // U+FFFD marks a byte without a character in our table; the next test checks those bytes
        // by number.
        if (ours == QString(QChar(0xFFFD))) continue;
        EXPECT_EQ(ours, theirs) << "byte " << b;
    }
}

TEST(Codepage, Cp1252KnownBytesAndRoundTrip) {
    struct Case {
        int byte;
        char16_t character;
    };
    // The French letters, the characters of 0x80..0x9F that differ from Latin-1, and the
    // upper half that is Latin-1.
    const Case cases[] = {
        {224, u'à'},       {226, u'â'},       {231, u'ç'},       {232, u'è'},
        {233, u'é'},       {234, u'ê'},       {238, u'î'},       {239, u'ï'},
        {244, u'ô'},       {249, u'ù'},       {251, u'û'},       {220, u'Ü'},
        {223, u'ß'},       {0x80, u'\u20AC'}, {0x83, u'\u0192'}, {0x8C, u'\u0152'},
        {0x9C, u'\u0153'}, {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xFF, u'ÿ'},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(FromCp1252(byte), QString(QChar(c.character))) << "byte " << c.byte;
        EXPECT_EQ(ToCp1252(QString(QChar(c.character))), byte) << "byte " << c.byte;
    }
    // These five bytes have no character in Windows-1252, so they decode to the replacement
    // character and are left out of the round trips above.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(FromCp1252(std::string(1, static_cast<char>(b))), QString(QChar(0xFFFD)));

    const QString text = QString::fromUtf8("À la fenêtre, où l'œuvre coûte 5 €: Größe");
    const std::string bytes = ToCp1252(text);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(text.size()));
    EXPECT_EQ(FromCp1252(bytes), text);
}

TEST(Codepage, Cp1252CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8("ąłé\u0100")), "??\xE9?");
}

TEST(Codepage, ForeignTextUsesTheEditionsCodePage) {
    struct Case {
        int edition;
        int codePage;
        const char* text; // UTF-8
        const char* bytes;
    };
    // Letters such as b, d and e are written as \x62, \x64 and \x65 after an escape, because a hex
    // escape takes in all hex digits that follow it: \x9Fd would be read as one number.
    const Case cases[] = {
        {1, 1250, "źdźbło", "\x9F\x64\x9F\x62\xB3o"},
        {2, 1250, "Über Größe", "\xDC\x62\x65r Gr\xF6\xDF\x65"},
        {3, 1252, "Über Größe", "\xDC\x62\x65r Gr\xF6\xDF\x65"},
        {3, 1252, "où à été", "o\xF9 \xE0 \xE9t\xE9"},
        {2, 1250, "où à", "o? ?"},         // Windows-1250 lacks ù and à
        {3, 1252, "żółw", "?\xF3?w"},      // Windows-1252 lacks ż and ł
        {1, 1250, "\xE2\x80\x9E", "\x84"}, // the low quotation mark of both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ForeignCodePage(c.edition), c.codePage);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ForeignTextToBytes(c.edition, text), c.bytes);
        // A question mark stands for a lost letter, so these rows cannot give the text back and
        // only the encoding is checked.
        if (!QString::fromLatin1(c.bytes).contains(u'?')) {
            EXPECT_EQ(ForeignTextFromBytes(c.edition, c.bytes), text);
        }
    }
    // The same byte is a different letter in the French edition.
    EXPECT_EQ(ForeignTextFromBytes(3, "\xE0"), QString::fromUtf8("à"));
    EXPECT_EQ(ForeignTextFromBytes(2, "\xE0"), QString::fromUtf8("ŕ"));
}

// Lower case is the code page's own: Windows-1252 puts other letters at the bytes where
// Windows-1250 keeps its Polish capitals (£ stands where Ł does, Ÿ where ź does).
TEST(Codepage, LowerCaseBytesFollowsTheCodePage) {
    // £ is byte 0xA3 in Windows-1252, where Ł sits in Windows-1250; the Polish rule would turn it
    // into 0xB3. ß (0xDF) and × (0xD7) must stay too, although adding 0x20 to them gives the bytes
    // of ÿ and ÷.
    const struct {
        int codePage;
        const char* utf8;
        const char* expected;
    } cases[] = {
        {1250, "ŁÓDŹ Żółw ŚĆĘ ĄŃ Über", "łódź żółw śćę ąń über"},
        {1250, "ABC xyz 12 ?!", "abc xyz 12 ?!"},
        {1252, "ŒUVRE À L'ÎLE, ÇA VA, ÊTRE", "œuvre à l'île, ça va, être"},
        {1252, "Ÿ £ ß ×", "ÿ £ ß ×"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        const std::string bytes = c.codePage == 1252 ? ToCp1252(text) : ToCp1250(text);
        const std::string lower = LowerCaseBytes(bytes, c.codePage);
        const QString shown = c.codePage == 1252 ? FromCp1252(lower) : FromCp1250(lower);
        EXPECT_EQ(shown, QString::fromUtf8(c.expected)) << c.codePage << " " << c.utf8;
    }
}
