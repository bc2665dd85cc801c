// Which parts of a course file's lines are foreign-language text, read line by line as the
// loaders read the files.

#include "course/foreign_text_fields.h"
#include "platform/codepage.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The kind is decided from the path alone, relative to the course folder; no file is opened.
TEST(KindOfCourseFile, NamesTheFilesThatHoldForeignTextInAnyLetterCase) {
    struct Case {
        const char* path;
        CourseFileKind kind;
    };
    // Either slash and a leading "./" are accepted. The edition part is one letter, so "St_f.txt"
    // matches and "St_fr.txt" does not, and an .fcs file needs a name before its extension.
    const Case cases[] = {
        {"St_f.txt", CourseFileKind::TextExercises},
        {"ST_A.TXT", CourseFileKind::TextExercises},
        {"Wpisywania/f_marche.fcs", CourseFileKind::TypingExercise},
        {"wpisywania\\A_CAFE.FCS", CourseFileKind::TypingExercise},
        {"./Wpisywania/x.fcs", CourseFileKind::TypingExercise},
        {"zdf_rozum.txt", CourseFileKind::Sentences},
        {"ZDA_ROZUM.TXT", CourseFileKind::Sentences},
        {"ss_r.t", CourseFileKind::Equivalences},
        {"SS_R.T", CourseFileKind::Equivalences},
        {"rozum_pig.txt", CourseFileKind::PictureItems},
        {"Dialogi.txt", CourseFileKind::Dialogues},
        // Polish and interface texts.
        {"rozumienie_f.txt", CourseFileKind::Other},
        {"kurs_cwicz.zlm", CourseFileKind::Other},
        {"otwarte.txt", CourseFileKind::Other},
        {"vand_r.txt", CourseFileKind::Other},
        {"cd/p.txt", CourseFileKind::Other},
        {"Lang_r/0/nazwy_r.txt", CourseFileKind::Other},
        {"Lang_r/1/grf.txt", CourseFileKind::Other},
        {"Lang_r/0/infa_r.txt", CourseFileKind::Other},
        {"Htm_r/h_index.html", CourseFileKind::Other},
        // The program reads these names from the course folder only, and no others.
        {"cd/dialogi.txt", CourseFileKind::Other},
        {"Wpisywania/notes.txt", CourseFileKind::Other},
        {"Wpisywania/.fcs", CourseFileKind::Other},
        {"St_fr.txt", CourseFileKind::Other},
        {"zdf_rozum.txt.bak", CourseFileKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOfCourseFile(QString::fromUtf8(c.path)), c.kind) << c.path;
}

// One whole file with the texts expected from each line. The order of the lines matters, because
// the reader judges a line by those before it.
struct FileCase {
    const char* name;
    CourseFileKind kind;
    // Each line of the file and its foreign texts, in UTF-8.
    std::vector<std::pair<const char*, std::vector<const char*>>> lines;
};

// Text exercises run in threes: header, body, parameters. The span of a body starts after its type
// code and first "#", and keeps the closing "#"; a TF body also skips six titles and has no span
// when they are incomplete. A sentence line has a 16-character prefix, then up to four variants,
// of which empty ones give no span. Picture items use field 4 and spoken dialogue lines field 3.
// Inserting or removing a line can change the role of all lines after it.
const FileCase kFiles[] = {
    {"text exercises",
     CourseFileKind::TextExercises,
     {
         {"/ Text 1: Au marché", {}},
         {"", {}},
         {"ST#1#market#Écoute le texte.#Posłuchaj tekstu.#Listen.#-####", {}},
         {"MC#Avec qui ?=avec sa fille=T_avec son fils#",
          {"Avec qui ?=avec sa fille=T_avec son fils#"}},
         {"10=10=", {}},
         // The six column titles of a true/false body are in the interface languages.
         {"ST#1#market#Vrai ou faux ?#Czy te zdania są prawdziwe?#True or false?#-####", {}},
         {"TF#Prawda#True#Vrai#Fałsz#False#Faux#T_C'est déjà l'été.#Hugo reste là.#",
          {"T_C'est déjà l'été.#Hugo reste là.#"}},
         {"10=10=", {}},
         {"ST#1#market#x#y#z#-####", {}},
         {"TF#Prawda#True#Vrai#Fałsz#", {}},
         {"10=10=", {}},
         // A typing body names its file.
         {"ST#1#market#Remplis les trous.#Wpisz wyrazy.#Type the words.#-####", {}},
         {"WP#f_marche", {}},
         {"10=10=", {}},
         // The loader trims the body.
         {"ST#2#city#Associe.#Połącz.#Match.#-####", {}},
         {"  HH#la gare*là où on prend le train#  ", {"la gare*là où on prend le train#"}},
         {"350=10=", {}},
         // The line after a header is its body, and the one after that its parameters,
         // whatever they hold; a body's place is never a comment.
         {"ST#2#city#Ordre.#Kolejność.#Order.#-####", {}},
         {"/DV#être*1#", {"être*1#"}},
         {"/ 10=10=", {}},
         {"DV#not a body here*1#", {}},
         {"MC#à*1#", {"à*1#"}},
         {"10=10=", {}},
         {"HH", {}},
     }},
    {"sentences",
     CourseFileKind::Sentences,
     {
         {"10102_f01_01    Très bien.=Très bien=== f01_01.wav=-=Bardzo dobrze.=",
          {"Très bien.", "Très bien"}},
         {"10102_f01_02    Où ?=Où=Où donc ?=Où ça ?=f01_02.wav=-=Gdzie?=",
          {"Où ?", "Où", "Où donc ?", "Où ça ?"}},
         {"10102_f01_03    ", {}},
         // A field without its "=" is none.
         {"10102_f01_04    Voilà", {}},
     }},
    {"picture items",
     CourseFileKind::PictureItems,
     {
         {"// key=recording=Polish=French=right=wrong=wrong=", {}},
         {"w1=f_w1=Jest ładna pogoda.=Il fait très beau.=weather_sun=weather_rain=weather_cloud=",
          {"Il fait très beau."}},
         {"w2=f_w2=Pada deszcz.=Il pleut là", {}},
     }},
    {"dialogues",
     CourseFileKind::Dialogues,
     {
         {"D_market=DIA_F_01=marché=deux personnes=2=1=TTTTT=1=", {}},
         {"f_d1_01=1=Vendeur: Ça fait trois euros.=Trzy euro.=", {"Vendeur: Ça fait trois euros."}},
         {"f_d1_02=2=Marie: Voilà !=Proszę!=", {"Marie: Voilà !"}},
         {" * ", {}},
         {"D_park=DIA_F_02=dimanche=trois personnes=1=2=TNTNT=0=", {}},
         {"f_d2_01=1=Claire: Où ça ?=Gdzie?=", {"Claire: Où ça ?"}},
         {"*", {}},
         // After a "*", the next dialogue's header; after a header, always a line record.
         {"D_x=K=Où=là=1=1=T=0=", {}},
         {"*=1=Très bien !=Dobrze.=", {"Très bien !"}},
         {"*", {}},
     }},
    {"typing exercise",
     CourseFileKind::TypingExercise,
     {
         {"Width:  110", {"Width:  110"}},
         {"Glossary:   <b>le marché</b> – l'endroit où on achète",
          {"Glossary:   <b>le marché</b> – l'endroit où on achète"}},
         {"", {}},
         {"Marie va &à la gare.", {"Marie va &à la gare."}},
     }},
    {"equivalences",
     CourseFileKind::Equivalences,
     {{"s'il vous plaît=s'il vous plait=", {"s'il vous plaît=s'il vous plait="}}}},
    {"other files", CourseFileKind::Other, {{"1=1=2=Au marché=", {}}, {"DIA_F_01=Na targu", {}}}},
};

// Needs no set-up of its own; each test gets its file through GetParam().
class ForeignSpans : public ::testing::TestWithParam<FileCase> {};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FileCase. It makes a failed case show its name instead of a dump of the object.
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(ForeignSpans, AreTheForeignFieldsOfEachLineInTheBytesAndInTheSourceText) {
    const FileCase& c = GetParam();
    // Two readers are needed because Next() moves a reader on by one line. A single reader given
    // both forms would see each line twice and lose its place in the record.
    ForeignTextReader source(c.kind);
    ForeignTextReader bytes(c.kind);
    std::vector<std::string> file;
    for (const auto& [utf8, expected] : c.lines) {
        const QString line = QString::fromUtf8(utf8);
        // Every line goes through Next(), also those with no expected text, since headers, stars
        // and parameters decide how the next line is read.
        const std::vector<TextSpan> spans = source.Next(QStringView(line));
        QStringList texts;
        // Start and length count UTF-16 units here, which is what QString::mid takes.
        for (const TextSpan& span : spans)
            texts << line.mid(span.start, span.length);
        QStringList wanted;
        for (const char* text : expected)
            wanted << QString::fromUtf8(text);
        EXPECT_EQ(texts, wanted) << utf8;
        // In a single-byte code page, a character is a byte: the same spans.
        const std::string encoded = ToCp1252(line);
        // For "10102_f01_02    Où ?=Où=" the first two spans are 16 with length 4 and 21 with
        // length 2. UTF-8 bytes would give 16 with 5 and 22 with 3, because "ù" takes two bytes
        // there.
        EXPECT_EQ(bytes.Next(std::string_view(encoded)), spans) << utf8;
        file.push_back(encoded);
    }
    // The whole file at once reads the same.
    const auto all = ForeignSpansOfLines(c.kind, file);
    // There is one entry per line, empty where the line has no foreign text, so the index below
    // fits both lists.
    ASSERT_EQ(all.size(), c.lines.size());
    // A new reader is needed, as the other two have already reached the end of the file.
    ForeignTextReader again(c.kind);
    for (size_t i = 0; i < file.size(); ++i)
        EXPECT_EQ(all[i], again.Next(std::string_view(file[i]))) << c.lines[i].first;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// "text exercises" becomes "text_exercises". A new entry in kFiles needs a name that stays
// distinct after this change.
INSTANTIATE_TEST_SUITE_P(Files, ForeignSpans, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// The result is an index into the QString, or -1 when nothing is found; it is not a byte offset
// into the UTF-8 literal.
TEST(FirstCharacterFrenchDoesNotUse, AcceptsFrenchWritingAndFindsTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        qsizetype at;
    };
    // In the second row the euro sign is what stops the search, at index 53. Tab and the no-break
    // space pass, while a newline and the control character 0x7F do not. In "„tak”" the opening
    // mark is the one found, since the closing one also serves in “non”. The emoji takes two
    // UTF-16 units and is reported at the first, 6.
    const Case cases[] = {
        {"", -1},
        {"Je vais à la gare, c'est très près d'où je suis : 10 € ?", 53},
        {"Ma sœur « Zoé » – Noël, naïf, l’été… ‘oui’ “non” — Œ Ÿ Ç À É È Ê Ô Û Ù Ï Î Ë Ü Â Æ æ ÿ û",
         -1},
        {"un\u00A0!\tdeux ~{}|", -1},
        {"Fałsz", 2},
        {"Straße", 4},
        {"„tak”", 0},
        {"café\n", 4},
        {"un ³", 3},
        {"Größe", 2},
        {"smile \xF0\x9F\x98\x80", 6},
        {"x\x7F", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstCharacterFrenchDoesNotUse(QString::fromUtf8(c.text)), c.at) << c.text;
}

} // namespace
