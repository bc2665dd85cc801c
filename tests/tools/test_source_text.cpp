#include "demo_gen/source_text.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using demo::ConvertSourceText;
using demo::SourceError;

TEST(SourceText, ConvertsLettersToWindows1250AndEndsEveryLineWithCrLf) {
    struct Case {
        const char* name;
        QByteArray utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"Polish letters", QByteArray("Zażółć gęślą jaźń\n"),
         "Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1\r\n"},
        {"German letters", QByteArray("Größe Äpfel\n"),
         "Gr\xF6\xDF"
         "e \xC4pfel\r\n"},
        {"French letters the code page has", QByteArray("café garçon hôtel\n"),
         "caf\xE9 gar\xE7on h\xF4tel\r\n"},
        {"dash and quotes", QByteArray("„tak” – nie\n"), "\x84tak\x94 \x96 nie\r\n"},
        {"LF and CR LF both become CR LF", QByteArray("a\r\nb\nc\n"), "a\r\nb\r\nc\r\n"},
        {"a last line without a line end gets one", QByteArray("a\nb"), "a\r\nb\r\n"},
        {"a byte-order mark is dropped", QByteArray("\xEF\xBB\xBFx\n"), "x\r\n"},
        {"empty lines stay", QByteArray("a\n\nb\n"), "a\r\n\r\nb\r\n"},
        {"tabs stay", QByteArray("a\tb\n"), "a\tb\r\n"},
        {"an empty file stays empty", QByteArray(""), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertSourceText(c.utf8, "x.txt"), c.expected) << c.name;
}

TEST(SourceText, RefusesACharacterTheCodePageLacksNamingFileLineAndColumn) {
    struct Case {
        QByteArray utf8;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {QByteArray("ok\nJe vais à la gare.\n"), 2, "\"à\" (U+00E0) in column 9"},
        {QByteArray("une sœur\n"), 1, "U+0153"},
        {QByteArray("a\nb\nè\n"), 3, "(U+00E8) in column 1"},
        {QByteArray("smile \xF0\x9F\x98\x80\n"), 1, "U+1F600"},
    };
    for (const Case& c : cases) {
        try {
            ConvertSourceText(c.utf8, "demo/fr/course/St_f.txt");
            ADD_FAILURE() << "no error for " << c.utf8.constData();
        } catch (const SourceError& e) {
            EXPECT_EQ(e.file(), QStringLiteral("demo/fr/course/St_f.txt"));
            EXPECT_EQ(e.line(), c.line);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fragment))) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("demo/fr/course/St_f.txt:%1: ").arg(c.line)))
                << e.what();
        }
    }
}

TEST(SourceText, RefusesBytesThatAreNotUtf8AndControlCharacters) {
    struct Case {
        QByteArray bytes;
        int line;
    };
    const Case cases[] = {
        {QByteArray("fine\nLatin-1 caf\xE9\n"), 2}, // a Windows-1250 file given by mistake
        {QByteArray("a\nb\x01 c\n"), 2},            // a control character
        {QByteArray("\xC3\n"), 1},                  // a cut multi-byte sequence
    };
    for (const Case& c : cases) {
        try {
            ConvertSourceText(c.bytes, "f.txt");
            ADD_FAILURE() << "no error";
        } catch (const SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
    }
}

TEST(SourceText, FindsTheFirstCharacterOutsideTheCodePage) {
    EXPECT_EQ(demo::FirstCharacterOutsideCp1250(QString::fromUtf8("Zażółć – „ok”")), -1);
    EXPECT_EQ(demo::FirstCharacterOutsideCp1250(QString::fromUtf8("très bien")), 2);
}

TEST(SourceText, SplitsLinesWithoutAnEmptyLastOne) {
    EXPECT_EQ(demo::SourceLines("a\r\nb\n", "f"), (QStringList{"a", "b"}));
    EXPECT_EQ(demo::SourceLines("a\n\n", "f"), (QStringList{"a", ""}));
    EXPECT_EQ(demo::SourceLines("", "f"), QStringList{});
}
