// The French edition's French texts are Windows-1252: the checker decodes them so, and names
// each character in them that French writing does not use, at its file and line.

#include "course_check.h"
#include "exercise_bodies.h"
#include "french_letters.h"
#include "typing_file.h"

#include "course/course_parsing.h"
#include "platform/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

// "ł" in Windows-1250: "³" when read as Windows-1252.
const std::string kPolishL = "\xB3";

// One file's lines and the places where a problem is due. Columns count from 1 over the whole
// line, key included: in "10102_f01_02    " the key and blanks take 16 columns, so the first
// letter of the French text is in column 17.
struct LettersCase {
    const char* name;
    CourseFileKind kind;
    std::vector<std::string> lines;            // Windows bytes
    std::vector<std::pair<int, int>> reported; // line and column of each problem, in order
};

void PrintTo(const LettersCase& c, std::ostream* out) {
    *out << c.name;
}

class FrenchLetters : public ::testing::TestWithParam<LettersCase> {};

TEST_P(FrenchLetters, AreCheckedInTheFrenchTextsOnly) {
    const LettersCase& c = GetParam();
    std::vector<std::pair<int, int>> found;
    for (const FrenchLetterProblem& problem : FrenchLetterProblems(c.kind, c.lines))
        found.emplace_back(problem.line, problem.column);
    // The whole lists are compared, so a missing, extra or misplaced report fails the case, and an
    // empty list demands silence.
    EXPECT_EQ(found, c.reported);
}

// Several rows put the byte B3 both in a French text and beside it, so that a check of the whole
// line would report too much. In the TF line the titles end at column 37 and "T_" takes 38 and 39,
// so the B3 after "Il fait " is in column 48, while the one in the fourth title is passed over.
// The typing file is checked throughout, glossary included. One literal is split after \xAB
// because a hex escape swallows the hex digits that follow it, and "a" is one.
INSTANTIATE_TEST_SUITE_P(
    Files, FrenchLetters,
    ::testing::Values(
        // French letters in Windows-1252: à è ù ê œ Ç « ».
        LettersCase{"CleanFrench",
                    CourseFileKind::Sentences,
                    {"10102_f01_01    Voil\xE0 tr\xE8s o\xF9 \xEAtre s\x9Cur \xC7\xE0 \xAB"
                     "a\xBB.====f.wav=-=Pod\xB3oga.="},
                    {}},
        LettersCase{"SentenceVariantsButNotTheTranslation",
                    CourseFileKind::Sentences,
                    {"10102_f01_01    O\xF9 ?=O" + kPolishL + "===f.wav=-=Gdzie" + kPolishL + "?=",
                     "10102_f01_02    " + kPolishL + "a va.====f" + kPolishL + ".wav=-=Dobrze.="},
                    {{1, 23}, {2, 17}}},
        LettersCase{"DialogueSpokenTextButNotHeaderNorTranslation",
                    CourseFileKind::Dialogues,
                    {"D_x=DIA=" + kPolishL + "=dwie osoby=1=1=T=1=",
                     "f_1=1=Marie: Il fait " + kPolishL + "eau.=" + kPolishL + "adnie.=", "*"},
                    {{2, 22}}},
        LettersCase{
            "TrueFalseStatementsButNotTheColumnTitles",
            CourseFileKind::TextExercises,
            {"ST#1#m#Vrai ?#Czy to prawda" + kPolishL + "#True?#-####",
             "TF#Prawda#True#Vrai#Fa" + kPolishL + "sz#False#Faux#T_Il fait " + kPolishL + "eau.#",
             "10=10="},
            {{2, 48}}},
        LettersCase{
            "PictureItemFrenchFieldOnly",
            CourseFileKind::PictureItems,
            {"// " + kPolishL, "w1=f_w1=" + kPolishL + "adnie.=Il " + kPolishL + "eut.=a=b=c="},
            {{2, 20}}},
        LettersCase{"EveryOneInATypingFile",
                    CourseFileKind::TypingExercise,
                    {"Width:  110", "Glossary:   <b>le march\xE9</b> \x96 targ" + kPolishL,
                     "GapStyle: 1", "Marie va &" + kPolishL + " la gare" + kPolishL + "."},
                    {{2, 36}, {4, 11}, {4, 20}}},
        LettersCase{"InterfaceFilesAreNotChecked",
                    CourseFileKind::Other,
                    {"1=1=2=Na targu" + kPolishL + "="},
                    {}},
        // Bytes that Windows-1252 leaves unassigned and control characters are no French.
        LettersCase{"UnassignedBytesAndControlCharacters",
                    CourseFileKind::Equivalences,
                    {"s'il vous pla\x81t=s'il vous plait\x01="},
                    {{1, 14}, {1, 32}}}),
    [](const ::testing::TestParamInfo<LettersCase>& info) { return info.param.name; });

TEST(FrenchLetters, TheMessageShowsTheCharacterAndWhatTheByteIsInWindows1250) {
    const auto problems = FrenchLetterProblems(
        CourseFileKind::Sentences, {"10102_f01_01    Il " + kPolishL + "\x81.====f.wav=-=x="});
    // Both messages are indexed below, so the test must stop here if either is missing. The key
    // and "Il " take 19 columns, which puts the two bytes in columns 20 and 21.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_THAT(problems[0].message, HasSubstr("„³” (U+00B3) in column 20 of the French text"));
    EXPECT_THAT(problems[0].message, HasSubstr("byte B3 is Windows-1250's „ł” (U+0142)"));
    // A byte neither code page assigns is shown by its code alone.
    EXPECT_THAT(problems[1].message, HasSubstr("U+FFFD in column 21"));
    EXPECT_THAT(problems[1].message, Not(HasSubstr("Windows-1250's")));
}

// The same bytes read in two code pages: E0 is "à" in Windows-1252 and "ŕ" in Windows-1250, E8 is
// "è" or "č". Edition 3 takes the first, edition 1 the second.
TEST(ForeignQuotation, IsDecodedInTheEditionsForeignCodePage) {
    const std::string text = "Voil\xE0 tr\xE8s";
    EXPECT_EQ(QuoteForeignText(text, 3), "„Voilà très”");
    EXPECT_EQ(QuoteForeignText(text, 1), "„Voilŕ trčs”");
    // A long text is cut to 60 characters and an ellipsis stands for the rest, here the last 10.
    EXPECT_EQ(QuoteForeignText(std::string(70, 'a'), 3), "„" + std::string(60, 'a') + "…”");
    EXPECT_EQ(QuoteText(text, 1252), "„Voilà très”");
    // Without a code page the text is read as Windows-1250.
    EXPECT_EQ(QuoteText(text), "„Voilŕ trčs”");
}

TEST(ForeignQuotation, OfExerciseBodiesAndTypingFilesFollowsTheEdition) {
    const std::array<int, 10> none = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Question 1 is complete, so the unclosed "Voil\xE0" is the one fault and its message has to
    // quote that text. ElementsAre with one matcher also fails on a second message.
    const std::string body = "Qui ?=T_oui=non#Voil\xE0";
    EXPECT_THAT(ExerciseBodyProblems("MC", body, none, 3),
                ElementsAre(HasSubstr("„Voilà” (question 2")));
    EXPECT_THAT(ExerciseBodyProblems("MC", body, none, 1),
                ElementsAre(HasSubstr("„Voilŕ” (question 2")));

    const std::vector<std::string> typing = {"Width:  110", "Glossary:", "GapStyle: 1",
                                             "Il va &\xE0\\ la gare."};
    const auto french = ReadTypingFile(typing, 3).problems;
    ASSERT_EQ(french.size(), 1u);
    EXPECT_EQ(french[0].line, 4);
    EXPECT_THAT(french[0].message, HasSubstr("„&à\\”"));
    EXPECT_THAT(ReadTypingFile(typing, 1).problems[0].message, HasSubstr("„&ŕ\\”"));
}

// A copy of a demo edition of the build, whose files can be changed: hard links where the
// file system allows, and a change replaces a file rather than writing through its link.
class EditionCopy {
public:
    // Fills a fresh folder with the edition's files. The folder is made in the initializer, before
    // the checks; a missing edition or an unusable work folder throws, which fails the test with
    // the reason.
    explicit EditionCopy(const std::string& edition)
        : m_dir(QStringLiteral(VANDOREL_COURSE_CHECK_WORK "/french-XXXXXX")) {
        const std::string from = VANDOREL_DEMO_COURSE "/" + edition;
        if (!fs::is_directory(from))
            throw std::runtime_error(from + " is missing: build the demo_course target");
        if (!m_dir.isValid())
            throw std::runtime_error("cannot make a folder in " VANDOREL_COURSE_CHECK_WORK);
        // The error code keeps a refused hard link from throwing, as happens when the work folder
        // is on another file system than the build.
        std::error_code error;
        fs::copy(from, dir(), fs::copy_options::recursive | fs::copy_options::create_hard_links,
                 error);
        // Some links may exist by the time the copy fails, and a plain copy stops at a file that
        // is already there, so the folder is emptied first. The second copy takes no error code:
        // if it fails too, it throws.
        if (error) {
            for (const auto& entry : fs::directory_iterator(dir()))
                fs::remove_all(entry.path());
            fs::copy(from, dir(), fs::copy_options::recursive);
        }
    }
    std::string dir() const { return m_dir.path().toStdString(); }

    // The number (from 1) of the first line of the file that begins with the text.
    int lineBeginning(const std::string& file, const std::string& text) const {
        const auto lines = ReadTextLines(dir() + "/" + file);
        // Lines shorter than the text compare as unequal, so no length check is needed. The first
        // match wins, so the text must be long enough to pick out the intended line.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].compare(0, text.size(), text) == 0) return static_cast<int>(i + 1);
        // Throwing stops a test whose demo course no longer has the expected line; a returned 0
        // would be used as a line number.
        throw std::runtime_error("no line beginning " + text + " in " + file);
    }

    // Replaces the first occurrence of a piece of the line that begins with the text, and
    // gives the line's number and the column (from 1) where the new piece starts.
    std::pair<int, int> replace(const std::string& file, const std::string& lineStart,
                                const std::string& from, const std::string& to) {
        const std::string path = dir() + "/" + file;
        auto lines = ReadTextLines(path);
        // Line numbers count from 1 and the vector from 0, hence the n - 1 below. The number stays
        // right after the change as long as the new piece holds no line break.
        const int n = lineBeginning(file, lineStart);
        std::string& line = lines[static_cast<size_t>(n - 1)];
        const size_t at = line.find(from);
        if (at == std::string::npos) throw std::runtime_error("no " + from + " in " + file);
        line.replace(at, from.size(), to);
        // WriteOnly truncates an existing file in place, and under a hard link that would also
        // change the demo edition other tests read. Removing the name first makes the open create
        // a new file.
        fs::remove(path);
        QFile out(QString::fromStdString(path));
        const std::string bytes = JoinLinesCrLf(lines);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            throw std::runtime_error("cannot write " + file);
        // The offset is in bytes, which equals the column because the course texts use one byte
        // for a character.
        return {n, static_cast<int>(at + 1)};
    }

private:
    // Owns the folder and deletes it when the copy goes out of scope. Deleting a hard link leaves
    // the build's own file in place.
    QTemporaryDir m_dir;
};

// Puts each problem on a line of its own for failure messages; an empty list gives an empty
// string.
std::string listed(const std::vector<CourseProblem>& problems) {
    std::string text;
    for (const CourseProblem& problem : problems)
        text += "\n  " + FormatProblem(problem, "");
    return text;
}

TEST(FrenchCourse, APolishLetterInAFrenchTextIsFoundAtItsFileAndLine) {
    EditionCopy course("fr");
    // The unchanged copy must pass first, or problems already in the demo course would be counted
    // with those made below.
    ASSERT_THAT(CheckCourse(course.dir()).problems, IsEmpty())
        << "the French demo edition must pass" << listed(CheckCourse(course.dir()).problems);

    struct Expected {
        std::string file;
        int line;
        std::string piece;
    };
    std::vector<Expected> expected;
    // Makes one change in a French text and records the report it must cause. replace() gives the
    // column of the new piece, and the letter's offset inside it is added: in "Il ple³t." the
    // offset is 6. The blank after the number keeps column 2 from matching column 23.
    auto polishL = [&](const std::string& file, const std::string& lineStart,
                       const std::string& from, const std::string& to) {
        const auto [line, column] = course.replace(file, lineStart, from, to);
        const int at = column + static_cast<int>(to.find(kPolishL));
        expected.push_back({file, line, "„³” (U+00B3) in column " + std::to_string(at) + " "});
    };
    // In Polish texts, on the lines changed below and elsewhere: not. (Changed first, so
    // that the columns found below stay right.)
    course.replace("zdf_rozum.txt", "10102_f01_02", "truskawki", kPolishL + "truskawki");
    course.replace("dialogi.txt", "f_d1_04", "truskawki", kPolishL + "truskawki");
    course.replace("dialogi.txt", "D_market", "deux personnes", "dwie osoby " + kPolishL);
    course.replace("rozum_pig.txt", "w2=", "Pada deszcz.", "Pada " + kPolishL + " deszcz.");
    course.replace("St_f.txt", "ST#1#market#Vrai", "prawdziwe", "prawdziwe " + kPolishL);
    course.replace("rozumienie_f.txt", "1=", "Au march", "Au " + kPolishL + " march");
    // In French texts: reported.
    polishL("zdf_rozum.txt", "10102_f01_02", "fraises", "fra" + kPolishL + "ses");
    polishL("dialogi.txt", "f_d1_04", "fraises", "fra" + kPolishL + "ses");
    polishL("St_f.txt", "TF#", "Hugo mange", "Hugo " + kPolishL + " mange");
    polishL("rozum_pig.txt", "w2=", "Il pleut.", "Il ple" + kPolishL + "t.");
    polishL("Wpisywania/f_marche.fcs", "C'est samedi", "samedi", "sa" + kPolishL + "edi");
    polishL("ss_r.t", "s'il", "plait", "pl" + kPolishL + "it");
    // What the readers quote from a French text is French.
    {
        // Text after the last "#" becomes an unclosed sixth question, whose message quotes it. The
        // expected piece holds the quotation and no column.
        const auto [line, column] =
            course.replace("St_f.txt", "MC#", "trop ch\xE8res.#", "trop ch\xE8res.#Voil\xE0");
        expected.push_back({"St_f.txt", line, "„Voilà” (question 6"});
    }
    {
        // The backslash joins the gap's answer, and the message about it must show the letter
        // before it as "à".
        const auto [line, column] =
            course.replace("Wpisywania/f_marche.fcs", "<BR> Ensuite", "&\xE0 ", "&\xE0\\ ");
        expected.push_back({"Wpisywania/f_marche.fcs", line, "„&à\\”"});
    }
    // The problems are compared by position, so the expected ones, recorded in the order of the
    // changes, are put in order of file and then line. Strings compare by byte, which puts
    // "Wpisywania/" ahead of "dialogi.txt".
    std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });

    const auto problems = CheckCourse(course.dir()).problems;
    // Eight changes are expected to be reported, six letters and two quotations. The exact count
    // also proves that the changes made first stay silent, and it guards the indexing in the loop.
    ASSERT_EQ(problems.size(), expected.size()) << listed(problems);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(problems[i].file, expected[i].file) << listed(problems);
        EXPECT_EQ(problems[i].line, expected[i].line) << listed(problems);
        EXPECT_THAT(problems[i].message, HasSubstr(expected[i].piece)) << listed(problems);
        const std::string shown =
            "fr/" + expected[i].file + ":" + std::to_string(expected[i].line) + ": ";
        // rfind from position 0 can match at the start alone, so this checks that the line begins
        // with folder, file and line number.
        EXPECT_EQ(FormatProblem(problems[i], "fr").rfind(shown, 0), 0u)
            << FormatProblem(problems[i], "fr");
    }
}

TEST(FrenchCourse, OtherEditionsAreNotHeldToFrenchLetters) {
    EditionCopy course("en");
    // Puts B3 before the first "=" of the first line that begins with "1". The French edition
    // reports this byte in its French texts; here nothing may be reported.
    course.replace("zda_rozum.txt", "1", "=", kPolishL + "=");
    const auto problems = CheckCourse(course.dir()).problems;
    EXPECT_THAT(problems, IsEmpty()) << listed(problems);
}

} // namespace
