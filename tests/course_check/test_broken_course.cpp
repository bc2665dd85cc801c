// The English demo edition, copied and broken one way at a time: each break must be found,
// naming the file and the line at fault, and nothing else may change.

#include "course_check.h"

#include "platform/files.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

// The adjacent literals are joined when compiled, so VANDOREL_DEMO_COURSE has to expand to a
// string literal. The tests read this folder and change only copies of it.
const std::string kDemo = VANDOREL_DEMO_COURSE "/en";

// A copy of the English edition in the build folder. Files are hard links to the edition's
// where the file system allows; a break replaces a file (unlink, then write) and never
// writes through a link.
class CourseCopy {
public:
    CourseCopy() : m_dir(QStringLiteral(VANDOREL_COURSE_CHECK_WORK "/copy-XXXXXX")) {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot make a folder in " VANDOREL_COURSE_CHECK_WORK);
        std::error_code error;
        // The overload with an error code does not throw when links cannot be made, for example
        // across file systems, which leaves room for the plain copy below.
        fs::copy(kDemo, dir(), fs::copy_options::recursive | fs::copy_options::create_hard_links,
                 error);
        if (error) {
            // A failed attempt may leave some files behind, and a plain copy reports an error for
            // a file that already exists. Only the contents are removed, since the folder itself
            // belongs to m_dir.
            for (const auto& entry : fs::directory_iterator(dir()))
                fs::remove_all(entry.path());
            fs::copy(kDemo, dir(), fs::copy_options::recursive);
        }
    }
    std::string dir() const { return m_dir.path().toStdString(); }
    std::string path(const std::string& relative) const { return dir() + "/" + relative; }

    std::vector<std::string> lines(const std::string& relative) const {
        return ReadTextLines(path(relative));
    }
    void write(const std::string& relative, const std::vector<std::string>& lines) {
        writeBytes(relative, JoinLinesCrLf(lines));
    }
    void writeBytes(const std::string& relative, const std::string& bytes) {
        // Removing first cuts the link; opening the existing file for writing would truncate the
        // demo course's own file as well. It also means that only files already in the course can
        // be written, as remove throws for others.
        remove(relative);
        // The file is closed when this object goes out of scope, so the bytes are on disk before
        // the checker or another helper reads them.
        QFile file(QString::fromStdString(path(relative)));
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + relative);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // The picture has one plain colour, as the cases that use it depend only on its size. QImage
    // chooses the format from the extension of the name.
    void writePicture(const std::string& relative, int width, int height) {
        remove(relative);
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(30, 90, 160));
        if (!picture.save(QString::fromStdString(path(relative))))
            throw std::runtime_error("cannot write " + relative);
    }
    void remove(const std::string& relative) {
        // fs::remove returns false for a file that does not exist. Throwing then keeps a misspelt
        // name from passing as a break that changed nothing.
        if (!fs::remove(path(relative)))
            throw std::runtime_error("no file " + relative + " in the demo course");
    }
    // The number (from 1) of the first line that begins with the text.
    int lineBeginning(const std::string& relative, const std::string& text,
                      int occurrence = 1) const {
        const auto all = lines(relative);
        // The counter goes down only on lines that match, because && evaluates from left to right:
        // with occurrence 9 the first eight matches are passed over. Comparing from position 0 is
        // valid for empty lines too.
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].compare(0, text.size(), text) == 0 && --occurrence == 0)
                return static_cast<int>(i + 1);
        throw std::runtime_error("no line beginning " + text + " in " + relative);
    }
    // Replaces the first occurrence of a piece of line n.
    void replaceInLine(const std::string& relative, int n, const std::string& from,
                       const std::string& to) {
        auto all = lines(relative);
        // Line numbers start at 1 and the vector at 0. A number outside the file, 0 included,
        // makes at() throw.
        std::string& line = all.at(static_cast<size_t>(n - 1));
        const size_t at = line.find(from);
        // A piece that is not there throws, so a change in the demo course shows up here and not
        // as a break without effect.
        if (at == std::string::npos)
            throw std::runtime_error("no " + from + " in line " + std::to_string(n));
        line.replace(at, from.size(), to);
        write(relative, all);
    }

private:
    QTemporaryDir m_dir;
};

// Field n (from 1) of a line of "=" terminated fields.
std::string fieldOf(const std::string& line, size_t n) {
    // For "a=b=c=" and n = 2 the loop moves from to 2, behind the first sign, and the result runs
    // up to the next sign at 3: "b". The line must hold at least n - 1 signs.
    size_t from = 0;
    for (size_t k = 1; k < n; ++k)
        from = line.find('=', from) + 1;
    return line.substr(from, line.find('=', from) - from);
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    return text;
}

// One problem the check has to report. The test compares by position, so a case lists these in the
// order in which CheckCourse reports them.
struct Expected {
    std::string file;
    // It is 0 when the problem concerns the file as a whole, such as a picture of the wrong width.
    int line;
    std::string piece; // a piece of the message
};

struct BreakCase {
    // It also becomes the name of the test, so it has to be unique and made of letters and digits.
    const char* name;
    // Damages the copy and returns what must then be reported. Names and line numbers are mostly
    // read from the course itself, so they follow its contents; a value that the break destroys
    // has to be read before it.
    std::function<std::vector<Expected>(CourseCopy&)> breakIt;
};

// The problems of the whole demo edition (none, when it is right); a break must add exactly
// its own.
const std::vector<CourseProblem>& baseline() {
    // The whole edition is checked once, on the first call, and the result is shared by the later
    // ones. If the lambda throws, the variable stays uninitialised and the next call tries again.
    static const std::vector<CourseProblem> problems = [] {
        if (!QDir(QString::fromStdString(kDemo)).exists())
            throw std::runtime_error(kDemo + " is missing: build the demo_course target");
        return CheckCourse(kDemo).problems;
    }();
    return problems;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BreakCase. Without it, failures would show the parameter as raw bytes.
void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenCourse : public ::testing::TestWithParam<BreakCase> {};

// The line is compared too, so a known problem that moves to another line counts as a new one.
bool sameProblem(const CourseProblem& a, const CourseProblem& b) {
    return a.file == b.file && a.line == b.line && a.message == b.message;
}

// Keeps the order of the input, which the comparison by position needs. It works across two
// folders because the file names in the problems are relative to the course. A baseline problem
// that disappears is not noticed.
std::vector<CourseProblem> newProblems(const std::vector<CourseProblem>& problems) {
    std::vector<CourseProblem> added;
    for (const CourseProblem& problem : problems)
        if (std::none_of(baseline().begin(), baseline().end(),
                         [&](const CourseProblem& b) { return sameProblem(problem, b); }))
            added.push_back(problem);
    return added;
}

std::string listed(const std::vector<CourseProblem>& problems) {
    std::string text;
    for (const CourseProblem& problem : problems)
        text += "\n  " + FormatProblem(problem, "");
    return text;
}

TEST_P(BrokenCourse, IsFoundAtItsFileAndLine) {
    // Called before copying, so that a demo course that was not built is reported with its build
    // target and not as a failed copy.
    baseline();
    CourseCopy copy;
    const std::vector<Expected> expected = GetParam().breakIt(copy);
    const auto added = newProblems(CheckCourse(copy.dir()).problems);
    // The size is asserted, not just expected, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(added.size(), expected.size()) << listed(added);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(added[i].file, expected[i].file) << listed(added);
        EXPECT_EQ(added[i].line, expected[i].line) << listed(added);
        EXPECT_THAT(added[i].message, HasSubstr(expected[i].piece));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demo, BrokenCourse,
    ::testing::Values(
        // ---- a missing recording, wherever a record names one ----
        BreakCase{"MissingSentenceRecording",
                  [](CourseCopy& c) {
                      // The fields of a sentence record begin after its first 16 characters, and
                      // the recording is the fifth of them. Spaces around it are cut before it
                      // serves as a file name.
                      const std::string recording =
                          trimmed(fieldOf(c.lines("zda_rozum.txt")[0].substr(16), 5));
                      c.remove("cd/bsgram/" + recording);
                      return std::vector<Expected>{
                          {"zda_rozum.txt", 1, "cd/bsgram/" + recording + " not found"}};
                  }},
        // ---- sentences beyond the room of the sentences screen ----
        BreakCase{"PackagesOfMoreThanTwentySentences",
                  [](CourseCopy& c) {
                      // The first package grows to 22 sentences, the one starting on line
                      // `other` to 21; each is named once, at its 21st sentence.
                      auto lines = c.lines("zda_rozum.txt");
                      // Without trailing empty lines the added sentences follow the last record
                      // directly, and the size of the vector is the number of the last line.
                      while (!lines.empty() && lines.back().empty())
                          lines.pop_back();
                      const auto grow = [&lines](size_t first, int to) {
                          // The first five characters tell which package a sentence belongs to.
                          const std::string key = lines[first].substr(0, 5);
                          const auto has =
                              std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
                                  return l.compare(0, 5, key) == 0;
                              });
                          // This is a copy and not a reference, because push_back may move the
                          // elements.
                          const std::string copy = lines[first];
                          for (auto k = has; k < to; ++k)
                              lines.push_back(copy);
                          return static_cast<int>(lines.size()) - (to - 21);
                      };
                      // Looks for the first line of another package, so the file has to hold at
                      // least two.
                      size_t other = 1;
                      while (lines[other].compare(0, 5, lines[0].substr(0, 5)) == 0)
                          ++other;
                      // Sentences are only added at the end, so the index other and the line
                      // number found for the first package remain right after the second call.
                      const int first = grow(0, 22);
                      const int second = grow(other, 21);
                      c.write("zda_rozum.txt", lines);
                      return std::vector<Expected>{
                          {"zda_rozum.txt", first,
                           "Za dużo zdań w paczce „" + lines[0].substr(1, 2) + "”"},
                          {"zda_rozum.txt", second,
                           "Za dużo zdań w paczce „" + lines[other].substr(1, 2) + "”"}};
                  }},
        BreakCase{"SentenceOfTwoHundredWords",
                  [](CourseCopy& c) {
                      const std::string sentence =
                          fieldOf(c.lines("zda_rozum.txt")[1].substr(16), 1);
                      // One word here and 199 from the loop make 200, one more than the limit.
                      std::string longer = "one";
                      for (int k = 1; k < 200; ++k)
                          longer += " one";
                      // The closing sign is part of the search, so that the whole field is
                      // replaced.
                      c.replaceInLine("zda_rozum.txt", 2, sentence + "=", longer + "=");
                      return std::vector<Expected>{
                          {"zda_rozum.txt", 2, "Za dużo słów w zdaniu: 200 (najwyżej 199)"}};
                  }},
        BreakCase{"SentenceOfOneHundredNinetyNineWordsFits",
                  [](CourseCopy& c) {
                      const std::string sentence =
                          fieldOf(c.lines("zda_rozum.txt")[1].substr(16), 1);
                      // One word and 198 from the loop make 199, the largest number allowed.
                      std::string longer = "one";
                      for (int k = 1; k < 199; ++k)
                          longer += " one";
                      c.replaceInLine("zda_rozum.txt", 2, sentence + "=", longer + "=");
                      // An empty list means that the check must report nothing beyond the
                      // baseline.
                      return std::vector<Expected>{};
                  }},
        BreakCase{"MissingDialogueRecording",
                  [](CourseCopy& c) {
                      // The dialogue file names its recordings without the extension, so it is
                      // added here.
                      const std::string name = fieldOf(c.lines("dialogi.txt")[1], 1);
                      c.remove("cd/Dialogi/" + name + ".wav");
                      return std::vector<Expected>{
                          {"dialogi.txt", 2, "cd/Dialogi/" + name + ".wav not found"}};
                  }},
        BreakCase{"MissingTextRecording",
                  [](CourseCopy& c) {
                      // Text 1 has no film: every exercise plays its recording.
                      c.remove("cd/Teksty_wav/1.wav");
                      // However many exercises the text has, its recording is expected to be
                      // reported once, at the header of the first.
                      return std::vector<Expected>{{"St_a.txt",
                                                    c.lineBeginning("St_a.txt", "ST#1#"),
                                                    "cd/Teksty_wav/1.wav not found"}};
                  }},
        BreakCase{
            "MissingPictureItemRecording",
            [](CourseCopy& c) {
                const int line = c.lineBeginning("rozum_pig.txt", "w1=");
                const std::string name =
                    fieldOf(c.lines("rozum_pig.txt")[static_cast<size_t>(line - 1)], 2);
                c.remove("rozumienia_wav_r/" + name + ".wav");
                return std::vector<Expected>{{"rozum_pig.txt", line, name + ".wav not found"}};
            }},
        BreakCase{"RecordingThatIsNoWave",
                  [](CourseCopy& c) {
                      // The file exists but its contents are plain text, so looking for the name
                      // alone would not find this break.
                      c.writeBytes("cd/Teksty_wav/1.wav", "not a recording");
                      return std::vector<Expected>{{"St_a.txt",
                                                    c.lineBeginning("St_a.txt", "ST#1#"),
                                                    "not a WAV recording"}};
                  }},
        // ---- a broken integer, in each file that holds them ----
        BreakCase{"BrokenTextLevel",
                  [](CourseCopy& c) {
                      const int line = c.lineBeginning("rozumienie_a.txt", "2=");
                      // The search starts with the record's own number, which ties the replacement
                      // to the second field.
                      c.replaceInLine("rozumienie_a.txt", line, "2=1=", "2=one=");
                      return std::vector<Expected>{{"rozumienie_a.txt", line, "pole 2"}};
                  }},
        BreakCase{"BrokenExerciseParameter",
                  [](CourseCopy& c) {
                      // An exercise takes three lines: header, body and parameters. Two lines
                      // below the header of text 2 are therefore its parameters.
                      const int line = c.lineBeginning("St_a.txt", "ST#2#") + 2;
                      // A capital letter O replaces the zero in the second number. A reader that
                      // stops at the first character that is no digit would take it for 1.
                      c.replaceInLine("St_a.txt", line, "10=10=", "10=1O=");
                      return std::vector<Expected>{{"St_a.txt", line, "P2"}};
                  }},
        BreakCase{"BrokenDialogueSpeaker",
                  [](CourseCopy& c) {
                      const std::string speaker = fieldOf(c.lines("dialogi.txt")[2], 2);
                      // The signs on both sides make the search match a whole field and not a part
                      // of another one.
                      c.replaceInLine("dialogi.txt", 3, "=" + speaker + "=", "=B=");
                      return std::vector<Expected>{{"dialogi.txt", 3, "pole 2 kwestii"}};
                  }},
        BreakCase{"BrokenOpenExerciseGroup",
                  [](CourseCopy& c) {
                      const int line = c.lineBeginning("otwarte.txt", "101=");
                      c.replaceInLine("otwarte.txt", line, "101=4=", "101=four=");
                      return std::vector<Expected>{{"otwarte.txt", line, "pole 2"}};
                  }},
        BreakCase{"BrokenGapWidth",
                  [](CourseCopy& c) {
                      // Again a letter O stands for the zero, and the message has to quote the
                      // value as written.
                      c.replaceInLine("Wpisywania/a_cafe.fcs", 1, "110", "11O");
                      return std::vector<Expected>{
                          {"Wpisywania/a_cafe.fcs", 1, "not a whole number: „11O”"}};
                  }},
        BreakCase{"BrokenCategoryCount",
                  [](CourseCopy& c) {
                      const int line = c.lineBeginning("St_a.txt", "DD#");
                      // The x goes in front of the count, so no digits can be read from the start
                      // of the field.
                      c.replaceInLine("St_a.txt", line, "DD#", "DD#x");
                      return std::vector<Expected>{
                          {"St_a.txt", line,
                           "number of categories (field 1) is not a whole number"}};
                  }},
        // ---- a button picture of odd width ----
        BreakCase{"OddButton",
                  [](CourseCopy& c) {
                      // The two frames share the width equally, and 65 leaves a remainder of 1.
                      // The height plays no part in the message.
                      c.writePicture("but_r/play.bmp", 65, 33);
                      return std::vector<Expected>{
                          {"but_r/play.bmp", 0,
                           "width 65 is not divisible by its 2 frames (button picture 2)"}};
                  }},
        BreakCase{"OddLanguageButton",
                  [](CourseCopy& c) {
                      c.writePicture("Lang_r/1/but_r/next.bmp", 67, 33);
                      return std::vector<Expected>{{"Lang_r/1/but_r/next.bmp", 0, "width 67"}};
                  }},
        BreakCase{"MissingButton",
                  [](CourseCopy& c) {
                      c.remove("Lang_r/0/but_r/nowy_user.bmp");
                      return std::vector<Expected>{
                          {"Lang_r/0/but_r/nowy_user.bmp", 0, "not found (button picture 29)"}};
                  }},
        // ---- a text with nine exercises ----
        BreakCase{
            "TextWithNineExercises",
            [](CourseCopy& c) {
                auto lines = c.lines("St_a.txt");
                int count = 0;
                size_t first = 0, afterLast = 0;
                // Notes where the first exercise of text 1 begins and where its last one ends,
                // three lines after its header. New records placed there cannot split an existing
                // one.
                for (size_t i = 0; i < lines.size(); ++i)
                    if (lines[i].compare(0, 5, "ST#1#") == 0) {
                        if (count++ == 0) first = i;
                        afterLast = i + 3;
                    }
                // The record is copied out first, because inserting a range of a vector into the
                // same vector is not allowed and insertion can invalidate its iterators.
                const std::vector<std::string> record(lines.begin() + static_cast<long>(first),
                                                      lines.begin() + static_cast<long>(first + 3));
                // Brings the text to nine exercises: if it has 4, five copies are added. Identical
                // records may all go in at the same place.
                for (int k = count; k < 9; ++k)
                    lines.insert(lines.begin() + static_cast<long>(afterLast), record.begin(),
                                 record.end());
                c.write("St_a.txt", lines);
                // The file is searched again after writing, and the header of the ninth exercise
                // is the line at fault.
                return std::vector<Expected>{{"St_a.txt", c.lineBeginning("St_a.txt", "ST#1#", 9),
                                              "Za dużo ćwiczeń do tekstu 1 (najwyżej 8)"}};
            }},
        // ---- files cut short, records that open nothing ----
        BreakCase{"ExercisesFileCutAfterAHeader",
                  [](CourseCopy& c) {
                      auto lines = c.lines("St_a.txt");
                      // Trailing empty lines have to go first, or cutting two lines would remove
                      // those and leave the last exercise whole.
                      while (!lines.empty() && lines.back().empty())
                          lines.pop_back();
                      lines.resize(lines.size() - 2); // the last exercise keeps only its header
                      c.write("St_a.txt", lines);
                      // The header is now the last line, so its number equals the number of lines.
                      // Both problems are expected there, in this order.
                      const int header = static_cast<int>(lines.size());
                      return std::vector<Expected>{
                          {"St_a.txt", header, "the file ends in the middle of this exercise"},
                          {"St_a.txt", header, "has no body after its header"}};
                  }},
        BreakCase{"ExercisesFileCutInAParameterLine",
                  [](CourseCopy& c) {
                      auto lines = c.lines("St_a.txt");
                      while (!lines.empty() && lines.back().empty())
                          lines.pop_back();
                      std::string& last = lines.back();
                      // Taking off two characters removes the closing sign together with the
                      // character before it.
                      last = last.substr(0, last.size() - 2);
                      c.write("St_a.txt", lines);
                      return std::vector<Expected>{{"St_a.txt", static_cast<int>(lines.size()),
                                                    "parameter line does not end"}};
                  }},
        BreakCase{"TextsFileCutInItsLastLine",
                  [](CourseCopy& c) {
                      auto lines = c.lines("rozumienie_a.txt");
                      while (!lines.empty() && lines.back().empty())
                          lines.pop_back();
                      std::string& last = lines.back();
                      // The search starts before the closing sign and finds the one in front of
                      // the last field; adding 4 keeps that sign and three letters. "9=1=x=Name of
                      // it=" becomes "9=1=x=Nam", and a field without its closing sign counts as
                      // absent.
                      last = last.substr(0, last.rfind('=', last.size() - 2) + 4); // into the name
                      c.write("rozumienie_a.txt", lines);
                      const int line = static_cast<int>(lines.size());
                      return std::vector<Expected>{
                          {"rozumienie_a.txt", line, "looks cut short"},
                          {"rozumienie_a.txt", line, "has no name (field 4)"}};
                  }},
        BreakCase{"OpenExerciseWithoutTask",
                  [](CourseCopy& c) {
                      const int line = c.lineBeginning("otwarte.txt", "101=");
                      auto lines = c.lines("otwarte.txt");
                      std::string& exercise = lines[static_cast<size_t>(line - 1)];
                      // The position just behind the fourth sign, where the fifth field starts.
                      const size_t fourth = [&] {
                          size_t at = 0;
                          for (int k = 0; k < 4; ++k)
                              at = exercise.find('=', at) + 1;
                          return at;
                      }();
                      // The added sign closes an empty fifth field, so the line is complete and
                      // only the task is lacking: "101=4=a=b=task=" becomes "101=4=a=b==".
                      exercise = exercise.substr(0, fourth) + "=";
                      c.write("otwarte.txt", lines);
                      return std::vector<Expected>{{"otwarte.txt", line, "has no task (field 5)"}};
                  }},
        // ---- exercise content and interface texts ----
        BreakCase{"QuestionWithoutCorrectAnswer",
                  [](CourseCopy& c) {
                      const int line = c.lineBeginning("St_a.txt", "MC#");
                      // Only the mark of the first correct answer on the line is taken away; the
                      // answer itself stays, so the number of answers does not change.
                      c.replaceInLine("St_a.txt", line, "=T_", "=");
                      return std::vector<Expected>{
                          {"St_a.txt", line, "(MC): question 1 has no answer marked \"T_\""}};
                  }},
        BreakCase{"EmptyInterfaceText",
                  [](CourseCopy& c) {
                      auto lines = c.lines("Lang_r/0/infa_r.txt");
                      lines.at(24) = lines.at(24).substr(
                          0, lines.at(24).find('=', lines.at(24).find('=') + 1) + 1);
                      c.write("Lang_r/0/infa_r.txt", lines);
                      return std::vector<Expected>{
                          {"Lang_r/0/infa_r.txt", 25, "interface text 25 is empty"}};
                  }},
        BreakCase{"TooFewInterfaceTexts",
                  [](CourseCopy& c) {
                      auto lines = c.lines("Lang_r/1/infa_r.txt");
                      lines.pop_back();
                      c.write("Lang_r/1/infa_r.txt", lines);
                      return std::vector<Expected>{{"Lang_r/1/infa_r.txt", 0, "holds 132 texts"}};
                  }},
        // ---- pictures, pages and anchors ----
        BreakCase{"MissingLanguagePicture",
                  [](CourseCopy& c) {
                      c.remove("Lang_r/1/gfx_r/info.bmp");
                      return std::vector<Expected>{
                          {"Lang_r/1/gfx_r/info.bmp", 0,
                           "not found (background of the message window)"}};
                  }},
        BreakCase{"MissingExerciseBackground",
                  [](CourseCopy& c) {
                      c.remove("cd/teksty/market.jpg");
                      // Text 4 happens at the market; its sorting exercise uses market.bmp.
                      std::vector<Expected> expected;
                      const auto lines = c.lines("St_a.txt");
                      // One problem is expected for each exercise that shows this picture. The
                      // line after a header is its body, which tells the kind of exercise, so the
                      // loop stops one line before the end.
                      for (size_t i = 0; i + 1 < lines.size(); ++i)
                          if (lines[i].find("#market#") != std::string::npos &&
                              lines[i + 1].compare(0, 3, "DD#") != 0)
                              expected.push_back({"St_a.txt", static_cast<int>(i + 1),
                                                  "cd/teksty/market.jpg not found"});
                      return expected;
                  }},
        BreakCase{"MissingHelpAnchor",
                  [](CourseCopy& c) {
                      std::string page = *ReadFileBytes(c.path("Htm_r/h_comp.html"));
                      // The piece name="WPI" is 10 characters long. Only its letter case changes,
                      // so this also shows that anchors, unlike file names, are matched with their
                      // case.
                      page.replace(page.find("name=\"WPI\""), 10, "name=\"wpi\"");
                      c.writeBytes("Htm_r/h_comp.html", page);
                      int link = 0;
                      const auto index = c.lines("Htm_r/h_index.html");
                      // Stops at the first link to the anchor, since link is no longer 0 then.
                      for (size_t i = 0; i < index.size() && !link; ++i)
                          if (index[i].find("h_comp.html#WPI") != std::string::npos)
                              link = static_cast<int>(i + 1);
                      // One lost anchor breaks two things: the help key of the typing screen,
                      // which belongs to no line, and the link in the index page.
                      return std::vector<Expected>{
                          {"Htm_r/h_comp.html", 0, "no anchor \"WPI\" (F1 on the typing screen"},
                          {"Htm_r/h_index.html", link, "has no anchor \"WPI\""}};
                  }},
        BreakCase{"MissingTypingFile",
                  [](CourseCopy& c) {
                      c.remove("Wpisywania/a_rain.fcs");
                      // The body line names the typing file, so the problem belongs there and not
                      // at the exercise header.
                      return std::vector<Expected>{{"St_a.txt",
                                                    c.lineBeginning("St_a.txt", "WP#a_rain"),
                                                    "Wpisywania/a_rain.fcs not found"}};
                  }},
        BreakCase{"GroupCodeOfOneLanguage",
                  [](CourseCopy& c) {
                      // Only the file of language folder 1 changes, and the message has to quote
                      // the code it no longer agrees with.
                      c.replaceInLine("Lang_r/1/gra.txt", 3, "=FOOD=", "=MEALS=");
                      return std::vector<Expected>{{"Lang_r/1/gra.txt", 3, "differs from „FOOD”"}};
                  }}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST(DemoCourse, FileNamesMatchWhateverTheirLetterCase) {
    baseline();
    CourseCopy copy;
    // The program asks for cd\teksty\station.jpg, but\ok2.bmp and Htm_r\h_comp.html.
    fs::rename(copy.path("cd/teksty/station.jpg"), copy.path("cd/teksty/STATION.JPG"));
    // Renaming a folder affects every path that leads through it, so the comparison without case
    // has to cover folders as well as file names.
    fs::rename(copy.path("but_r"), copy.path("BUT_R"));
    fs::rename(copy.path("Htm_r/h_comp.html"), copy.path("Htm_r/H_Comp.HTML"));
    const auto problems = CheckCourse(copy.dir()).problems;
    EXPECT_THAT(newProblems(problems), IsEmpty()) << listed(newProblems(problems));
}

TEST(DemoCourse, AnUnknownEditionLetterStopsTheCheckAtThatLine) {
    CourseCopy copy;
    // The edition is taken from the first letter of this file, and x stands for none.
    copy.write("cd/p.txt", {"x - no edition"});
    const auto problems = CheckCourse(copy.dir()).problems;
    // The full list is counted here, without leaving out the baseline, because nothing after this
    // line may be checked.
    ASSERT_EQ(problems.size(), 1u) << listed(problems);
    EXPECT_EQ(problems[0].file, "cd/p.txt");
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_THAT(problems[0].message, HasSubstr("edition letter h, k or f"));
}

TEST(DemoCourse, AnEditionLetterThatContradictsTheTitleFileIsNamed) {
    CourseCopy copy;
    // The letter k is valid in itself; it is wrong only beside a title file that names the English
    // edition.
    copy.write("cd/p.txt", {"k - German"});
    const auto problems = CheckCourse(copy.dir()).problems;
    ASSERT_FALSE(problems.empty());
    // Other problems may come with this one when English files are checked as another edition, so
    // it is looked for anywhere in the list.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const CourseProblem& p) {
        return p.file == "cd/p.txt" && p.line == 1 &&
               p.message.find("German edition, while vand_r.txt names the English") !=
                   std::string::npos;
    })) << listed(problems);
}

// The program itself: the problems on standard output as file:line: message, exit status 1;
// a course without problems gives one summary line and status 0.
TEST(CourseCheckProgram, PrintsEachProblemWithFileAndLineAndFails) {
    CourseCopy copy;
    const int line = copy.lineBeginning("rozumienie_a.txt", "3=");
    // Two independent breaks, one with a line number and one for a whole file, show that the
    // program goes on after the first problem.
    copy.replaceInLine("rozumienie_a.txt", line, "3=2=", "3=2x=");
    copy.writePicture("but_r/stop.bmp", 35, 33);

    QProcess program;
    program.start(QStringLiteral(VANDOREL_COURSE_PROGRAM),
                  {QStringLiteral("check"), QString::fromStdString(copy.dir())});
    // Waits up to 60 seconds for the program to end; its exit code and complete output are there
    // only after that.
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 1) << output.toStdString();
    const QString folder = QString::fromStdString(copy.dir());
    EXPECT_TRUE(output.contains(folder + QStringLiteral("/rozumienie_a.txt:%1: ").arg(line)))
        << output.toStdString();
    EXPECT_TRUE(
        output.contains(folder + QStringLiteral("/but_r/stop.bmp: width 35 is not divisible")))
        << output.toStdString();
    // The summary counts the baseline problems too, so the two breaks are added to their number.
    EXPECT_TRUE(output.trimmed().endsWith(QStringLiteral(")")) &&
                output.contains(QStringLiteral("; %1 problems (").arg(baseline().size() + 2)))
        << output.toStdString();
}

TEST(CourseCheckProgram, SucceedsWithASummaryOnTheDemoCourse) {
    // Stops here if the demo course has problems, as the program could not succeed then and the
    // list says more than a wrong exit code.
    ASSERT_THAT(baseline(), IsEmpty())
        << listed(baseline()) << "\nthe demo course itself has problems";
    QProcess program;
    program.start(QStringLiteral(VANDOREL_COURSE_PROGRAM),
                  {QStringLiteral("check"), QString::fromStdString(kDemo)});
    ASSERT_TRUE(program.waitForFinished(60000));
    // The line break at the end of the output would give an empty last part, which must not count
    // as a line.
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(program.exitCode(), 0);
    // Asserted because lines[0] is read below and would not exist if nothing was printed.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("English edition"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("no problems"))) << lines[0].toStdString();
}

TEST(CourseCheckProgram, RefusesOtherCommands) {
    QProcess program;
    program.start(QStringLiteral(VANDOREL_COURSE_PROGRAM),
                  {QStringLiteral("fix"), QString::fromStdString(kDemo)});
    ASSERT_TRUE(program.waitForFinished(60000));
    // Status 2 tells wrong usage apart from status 1 for a course with problems. The usage text
    // goes to standard error, away from the problem list.
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError())
                    .contains(QStringLiteral("usage: vandorel-course check DIR")));
}

} // namespace
