/*
 * Checks how texts in UTF-8 become bytes in Windows-1250, or in Windows-1250 mixed with a second
 * code page, with CR LF after every line. ConvertSourceText takes the bytes, a name for messages
 * and, if wanted, the kind of file and the foreign code page; the kind decides which fields of a
 * line go to which page. Input that cannot be converted raises a SourceError carrying file, line
 * and message. Tables of input and expected result drive these tests, and the two smaller
 * functions at the end are called directly.
 */
#include "demo_gen/source_text.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using demo::ConvertSourceText;
using demo::SourceError;

TEST(SourceText, ConvertsLettersToWindows1250AndEndsEveryLineWithCrLf) {
    struct Case {
        const char* name;
        QByteArray utf8;
        // The expected bytes are hex escapes because they are not UTF-8. An escape swallows every
        // hex digit after it, so a literal is split where the next letter is one of a to f: DF
        // followed directly by the e of Größe would be read as a single number.
        std::string expected;
    };
    // Line ends are made uniform, not just replaced: a CR LF in the input stays one CR LF and
    // gains no second CR. Empty input has no line at all, so nothing is added to it.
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
    // Columns count characters from 1, not bytes: à is the ninth character of its line. The last
    // character needs two units in a QString, yet the message has to name the one code point
    // U+1F600.
    const Case cases[] = {
        {QByteArray("ok\nJe vais à la gare.\n"), 2, "\"à\" (U+00E0) in column 9"},
        {QByteArray("une sœur\n"), 1, "U+0153"},
        {QByteArray("a\nb\nè\n"), 3, "(U+00E8) in column 1"},
        {QByteArray("smile \xF0\x9F\x98\x80\n"), 1, "U+1F600"},
    };
    for (const Case& c : cases) {
        try {
            ConvertSourceText(c.utf8, "demo/fr/course/St_f.txt");
            // Without this, a conversion that wrongly succeeds would leave the try block quietly
            // and the case would pass.
            ADD_FAILURE() << "no error for " << c.utf8.constData();
        } catch (const SourceError& e) {
            EXPECT_EQ(e.file(), QStringLiteral("demo/fr/course/St_f.txt"));
            EXPECT_EQ(e.line(), c.line);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fragment))) << e.what();
            // The text of what() is UTF-8 and starts with file and line, for the first case
            // "demo/fr/course/St_f.txt:2: ".
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("demo/fr/course/St_f.txt:%1: ").arg(c.line)))
                << e.what();
        }
    }
}

// The French edition: the foreign-language spans of a course file in Windows-1252, the rest in
// Windows-1250. The letters chosen differ between the two: à è ù œ are ŕ č ů ś in
// Windows-1250, whose œ byte (9C) is Windows-1252's ś.
TEST(SourceText, WritesTheForeignTextOfAFrenchCourseFileInWindows1252) {
    struct Case {
        const char* name;
        CourseFileKind kind;
        QByteArray utf8;
        std::string expected;
    };
    // The mixed cases need both code pages within one line, so writing it all in one page fails.
    // In the first, œ becomes 9C in Windows-1252 and Ś becomes 8C in Windows-1250; read in the
    // opposite page, the same bytes would be ś and Œ. Fields are parted by = in sentences,
    // dialogues and picture items, but by # in exercises.
    const Case cases[] = {
        {"a sentence: its variants 1252, its translation 1250", CourseFileKind::Sentences,
         QByteArray("10102_f01_01    Où est ma sœur ?=Où est ma sœur===f.wav=-=Gdzie jest ma "
                    "siostra? Świetnie.=\n"),
         "10102_f01_01    O\xF9 est ma s\x9Cur ?=O\xF9 est ma s\x9Cur===f.wav=-=Gdzie jest ma "
         "siostra? \x8Cwietnie.=\r\n"},
        {"a dialogue: the header 1250, the spoken text 1252, the translation 1250",
         CourseFileKind::Dialogues,
         QByteArray("D_m=DIA_F_01=łódź=deux=2=1=TTTTT=1=\nf_1=1=Élise: Voilà !=Proszę!=\n*\n"),
         "D_m=DIA_F_01=\xB3\xF3"
         "d\x9F=deux=2=1=TTTTT=1=\r\nf_1=1=\xC9lise: Voil\xE0 !=Prosz\xEA!=\r\n"
         "*\r\n"},
        {"true or false: the column titles 1250, the statements 1252",
         CourseFileKind::TextExercises,
         QByteArray("/ Ćwiczenia\nST#1#m#Vrai ?#Czy to prawda?#True?#-####\n"
                    "TF#Prawda#True#Vrai#Fałsz#False#Faux#T_Il est très tôt.#Il va à Paris.#\n"
                    "10=10=\n"),
         "/ \xC6wiczenia\r\nST#1#m#Vrai ?#Czy to prawda?#True?#-####\r\n"
         "TF#Prawda#True#Vrai#Fa\xB3sz#False#Faux#T_Il est tr\xE8s t\xF4t.#Il va \xE0 Paris.#\r\n"
         "10=10=\r\n"},
        {"a typing file: every line 1252", CourseFileKind::TypingExercise,
         QByteArray("Width:  110\nGlossary:   <b>la fenêtre</b> – là où\nGapStyle: 1\n"),
         "Width:  110\r\nGlossary:   <b>la fen\xEAtre</b> \x96 l\xE0 o\xF9\r\nGapStyle: 1\r\n"},
        {"a picture item: field 4 1252", CourseFileKind::PictureItems,
         QByteArray("// ś=\nw1=f_w1=Ładnie.=Il fait très beau.=a=b=c=\n"),
         "// \x9C=\r\nw1=f_w1=\xA3"
         "adnie.=Il fait tr\xE8s beau.=a=b=c=\r\n"},
        {"a Polish file: 1250 throughout", CourseFileKind::Other, QByteArray("1=1=2=Zażółć, ś=\n"),
         "1=1=2=Za\xBF\xF3\xB3\xE6, \x9C=\r\n"},
    };
    // The foreign page 1252 is passed for every kind, also for Other, whose result must still be
    // Windows-1250 throughout.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertSourceText(c.utf8, "x.txt", c.kind, 1252), c.expected) << c.name;
}

TEST(SourceText, AnEditionWhoseForeignTextIsWindows1250IsWrittenAsBefore) {
    const QByteArray lines[] = {
        QByteArray("10102_d01_01    Größe, ja.=Größe===d.wav=-=Wielkość.=\n"),
        QByteArray("D_m=DIA=Straße=zwei=2=1=T=1=\nd_1=1=Jörg: Grüß Gott!=Dzień dobry!=\n*\n"),
        QByteArray("ST#1#m#a#b#c#-####\nTF#Prawda#True#Wahr#Fałsz#False#Falsch#T_Schön.#\n1=\n"),
        QByteArray("Glossary:   <b>die Tür</b> – drzwi\n"),
    };
    // Entry i names the kind of entry i in lines, so the two arrays must keep the same length and
    // order.
    const CourseFileKind kinds[] = {CourseFileKind::Sentences, CourseFileKind::Dialogues,
                                    CourseFileKind::TextExercises, CourseFileKind::TypingExercise};
    // The call without kind and page is the yardstick: when the foreign page is 1250 as well,
    // splitting a line into fields must not change a single byte.
    for (size_t i = 0; i < std::size(lines); ++i)
        EXPECT_EQ(ConvertSourceText(lines[i], "x.txt", kinds[i], 1250),
                  ConvertSourceText(lines[i], "x.txt"))
            << lines[i].constData();
}

TEST(SourceText, RefusesALetterMissingFromTheCodePageOfItsPlaceInAFrenchFile) {
    struct Case {
        const char* name;
        CourseFileKind kind;
        QByteArray utf8;
        int line;
        const char* fragment;
    };
    // A letter that one page has is put where the other applies. Columns count from the start of
    // the whole line, not of the field: in the first case 16 characters of number and spaces, 10
    // of the first variant and one = come before the second variant, which starts at 28 and has
    // its ł at 34. In a typing file even the Polish part of a glossary line falls under
    // Windows-1252, so ł is refused there too.
    const Case cases[] = {
        {"a Polish letter in a sentence variant", CourseFileKind::Sentences,
         QByteArray("10102_f01_01    Très bien.====f.wav=-=Dobrze.=\n"
                    "10102_f01_02    Très bien.=Tres błen.===f.wav=-=Dobrze.=\n"),
         2, "\"ł\" (U+0142) in column 34 is not in Windows-1252"},
        {"a French letter in a translation", CourseFileKind::Sentences,
         QByteArray("10102_f01_01    Très bien.====f.wav=-=Dobrze à.=\n"), 1,
         "\"à\" (U+00E0) in column 46 is not in Windows-1250"},
        {"a Polish letter in a spoken line", CourseFileKind::Dialogues,
         QByteArray("D=K=x=y=1=1=T=1=\nf=1=A: Voilà, Łukasz !=Proszę.=\n*\n"), 2,
         "(U+0141) in column 15 is not in Windows-1252"},
        {"a French letter in a dialogue header", CourseFileKind::Dialogues,
         QByteArray("D=K=là=y=1=1=T=1=\nf=1=A: Voilà !=Proszę.=\n*\n"), 1,
         "\"à\" (U+00E0) in column 6 is not in Windows-1250"},
        {"a French letter in the Polish instruction of an exercise", CourseFileKind::TextExercises,
         QByteArray("ST#1#m#Ou ?#Gdzie è?#Where?#-####\nMC#x#\n"), 1,
         "(U+00E8) in column 19 is not in Windows-1250"},
        {"a Polish letter in a typing file", CourseFileKind::TypingExercise,
         QByteArray("Width:  110\nGlossary:   <b>le marché</b> – targ, rynek, plac ł\n"), 2,
         "(U+0142) in column 50 is not in Windows-1252"},
    };
    for (const Case& c : cases) {
        try {
            ConvertSourceText(c.utf8, "demo/fr/course/x.txt", c.kind, 1252);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fragment)))
                << c.name << ": " << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("demo/fr/course/x.txt:%1: ").arg(c.line)))
                << e.what();
        }
    }
}

TEST(SourceText, RefusesBytesThatAreNotUtf8AndControlCharacters) {
    struct Case {
        QByteArray bytes;
        int line;
    };
    // E9 announces a sequence of three bytes and C3 one of two, and a line end can continue
    // neither. The space after 01 ends the escape, since c is a hex digit too. Tab is also a
    // control character, but the first test shows that it is let through.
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
            // The line number has to be right even where the line itself cannot be decoded.
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
    }
}

TEST(SourceText, FindsTheFirstCharacterOutsideTheCodePage) {
    // The result is an index from 0, or -1 when every character fits: è in très is at 2, while the
    // column in an error message would be 3.
    EXPECT_EQ(demo::FirstCharacterOutsideCp1250(QString::fromUtf8("Zażółć – „ok”")), -1);
    EXPECT_EQ(demo::FirstCharacterOutsideCp1250(QString::fromUtf8("très bien")), 2);
}

TEST(SourceText, SplitsLinesWithoutAnEmptyLastOne) {
    // A line end closes a line and does not open another, so two in a row after a give a and one
    // empty line, and empty text gives no line. The CR of a CR LF is not kept in the line.
    EXPECT_EQ(demo::SourceLines("a\r\nb\n", "f"), (QStringList{"a", "b"}));
    EXPECT_EQ(demo::SourceLines("a\n\n", "f"), (QStringList{"a", ""}));
    EXPECT_EQ(demo::SourceLines("", "f"), QStringList{});
}
