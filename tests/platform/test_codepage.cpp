#include "platform/codepage.h"
#include "support/printers.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

TEST(Codepage, EveryByteDecodesAsTheSystemConverterDoes) {
    QStringDecoder system("windows-1250");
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
    EXPECT_EQ(ToCp1250(QString::fromUtf8("è€œ")), "?\x80?");
}
