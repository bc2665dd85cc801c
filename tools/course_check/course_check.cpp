/*
 * Reads a course folder with the program's own loaders and collects what is missing or
 * inconsistent in it as a sorted list of problems, with a summary of what the course holds. The
 * work runs in phases: the installation files settle the folders and the edition, the interface
 * languages give the groups and names, and the course files are then parsed into the global Course
 * and checked against them. The last phases use what was gathered on the way, such as the most
 * tabs of a text or the speakers met, to decide which pictures and sounds the screens need. Paths
 * and loaders depend on the globals G and Course, so the order of the phases matters and two
 * checks cannot run side by side. A file that cannot be read or parsed is reported and its phase
 * cut short, while the others go on. Two formatting functions turn problems and summary into text.
 */
#include "course_check.h"

#include "exercise_bodies.h"
#include "exercises/typing_screen.h"
#include "french_letters.h"
#include "help_pages.h"
#include "media_files.h"
#include "typing_file.h"

#include "base/globals.h"
#include "base/installation.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "controls/holder.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/course_parsing.h"
#include "course/dialogues.h"
#include "course/sentence_judging.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

namespace {

// The highest interface text number the screens use, and the numbers they use.
constexpr int kHighestInterfaceText = 133;
// The gaps are 13 to 20, 85 to 88, 90, 105, 106, 108 and 116: an empty text under one of these
// numbers is not reported. A screen that starts to use such a number needs it added here, and one
// above 133 needs kHighestInterfaceText raised too.
bool interfaceTextUsed(int n) {
    return (n >= 1 && n <= 12) || (n >= 21 && n <= 84) || n == 89 || (n >= 91 && n <= 104) ||
           n == 107 || (n >= 109 && n <= 115) || (n >= 117 && n <= kHighestInterfaceText);
}

constexpr size_t kStoredNameLength = 250; // the results record keeps this much of a unit's name
constexpr size_t kGroupCodeLength = 12;   // and this much of its group's code
constexpr int kLevels = 4;
constexpr int kSpeakers = 5;
constexpr int kDialogueTabs = 5;
constexpr int kSentenceBackgrounds = 20; // the sentences screen steps through them with F4
constexpr size_t kUnitsPerGroup = 150;   // rows of the selection screen's unit list
constexpr size_t kChoiceRows = 200;      // rows of the selective choice screen
constexpr int kPictureChoices = 3;
constexpr int kButtonFrames = 2;

const char* editionName(int edition) {
    switch (edition) {
    case 1:
        return "English";
    case 2:
        return "German";
    case 3:
        return "French";
    default:
        return "unknown";
    }
}

// Takes the letter as it stands in G.EditionLetter, which is not the one in p.txt: the file begins
// with h, k or f, and SetEditionCodeFromLetterLine sets the letter tested here. An unknown letter
// gives 0, which installation() treats as "edition not known".
int editionOfLetter(const std::string& letter) {
    return letter == "a" ? 1 : letter == "n" ? 2 : letter == "f" ? 3 : 0;
}

// Only the text is lowered, so the suffix must be given in lower case: "A.WAV" ends with ".wav".
// The size test comes first because a text shorter than the suffix would make the start position
// wrap round.
bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           LowerAZ(text.substr(text.size() - suffix.size())) == suffix;
}

// Where a record begins in its file (line from 1).
struct At {
    std::string file; // the file as the program names it
    // 0 stands for the file as a whole; FormatProblem prints a line number only when it is above
    // 0.
    int line = 0;
};

// An interface language folder and the catalogue files read with it.
struct Language {
    int number = 0;
    std::string dir; // "Lang_r\N\"
    // Holds nothing when the file could not be read or parsed, which differs from an empty list.
    // Later phases skip such a language, so one broken groups file does not bring a complaint
    // about each unit of the course.
    std::optional<std::vector<TGrupa>> groups;
    std::string groupsFile;
    std::optional<std::vector<TNazwa>> names;
    std::string namesFile;
    // The keys of names, gathered once so that checkName can look a key up without walking the
    // list.
    std::set<std::string> nameKeys;
};

// An instance serves for one run: the problems, line tables and counters grow during the phases
// and run() does not empty them. CheckCourse therefore makes a new Checker for each folder.
class Checker {
public:
    explicit Checker(std::string folder) : m_folder(std::move(folder)) {}
    CourseCheckResult run();

private:
    // ---- reporting ----
    std::string relative(const QString& local) const;
    std::string relative(const std::string& path) const { return relative(ResolvePath(path)); }
    // Problems are stored in the order they are found, with the path cut to the course folder;
    // run() sorts them at the end, so a phase may report in whatever order suits it.
    void report(const std::string& path, int line, const std::string& message) {
        m_result.problems.push_back({relative(path), line, message});
    }
    void report(const At& at, const std::string& message) { report(at.file, at.line, message); }
    // The loaders' exceptions carry their own file and line, so a parse fault is shown where the
    // loader met it and not at the place that asked for the file.
    void reportError(const FileError& error) { report(error.file(), error.line(), error.what()); }

    // A file that a record names; reported at the record. True when the program can use it.
    bool need(const At& at, const std::string& path, MediaKind kind, const std::string& what);
    // A file that the program itself names; reported as the file. Returns the file when found.
    const MediaFile* needOwn(const std::string& path, MediaKind kind, const std::string& role);
    // A picture in the list of button pictures: present, loadable and of even width.
    void needButton(const std::string& path, size_t index);

    // The lines of a course file, or nothing (reported) when it cannot be read.
    std::optional<std::vector<std::string>> linesOf(const std::string& file,
                                                    const std::string& role);
    // In the French edition, the characters of a file's French texts that French does not use.
    void frenchLetters(const std::string& file, const std::vector<std::string>& lines);
    // Runs one of the program's parsers and turns its FileError into a reported problem and an
    // empty result. The return type follows the parser's, so the caller gets, for example, an
    // optional vector of groups. Other exceptions are not caught here and leave the check
    // altogether.
    template <typename Parse>
    auto parsed(const std::string& file, const std::vector<std::string>& lines, Parse parse)
        -> std::optional<decltype(parse(lines, file))> {
        try {
            return parse(lines, file);
        } catch (const FileError& error) {
            reportError(error);
            return std::nullopt;
        }
    }

    // ---- the phases ----
    bool installation();
    void interfaceLanguage(int number);
    void compareGroups();
    void languagePictures(const Language& language);
    void buttonPictures();
    void course();
    void equivalences();
    void texts();
    void sentences();
    void pictureComprehension();
    void textExercises();
    void typingFile(const At& at, const std::string& name, int boxWidth);
    void openExercises();
    void dialogues();
    void programPictures();
    void helpPages();
    void unitsPerGroup();

    // A file of one record a line, each ending with its terminator: a last record that does
    // not is what a file cut short looks like (its last fields are lost).
    void cutLastLine(const std::string& file, const std::vector<std::string>& lines,
                     char terminator);

    // A unit's group number, checked against the groups of every language.
    void checkGroup(const At& at, int group, const std::string& unit);
    // A catalogue name that DisplayName looks up in every language's names.
    void checkName(const At& at, const std::string& key, const std::string& unit);

    std::string m_folder;
    std::string m_previousCurrent;
    QString m_root; // the course folder, resolved
    CourseCheckResult m_result;
    MediaFiles m_media;
    std::vector<Language> m_languages;

    // What the course holds, as far as it could be read.
    std::vector<int> m_textLines;     // line of each text in rozumienie_*.txt
    // Entry k of a line table belongs to entry k of the matching vector in Course. The parsed
    // records do not give their line, so each phase walks the raw lines again with the same
    // skipping rules as its parser; a change to the parser's rules has to be made in that walk
    // too.
    std::vector<int> m_exerciseLines; // header line of each text exercise
    std::vector<int> m_pictureLines;  // first line of each picture-comprehension exercise
    std::vector<int> m_itemLines;     // line of each picture item
    std::vector<int> m_openLines;     // line of each open exercise
    std::vector<int> m_dialogueLines; // header line of each dialogue
    // Indexed by dialogue, then by line within the dialogue, both from 0; the values are file
    // lines from 1.
    std::vector<std::vector<int>> m_dialogueLineLines; // line of each spoken line
    // Set once a file has been parsed, so that "read but empty" can be told from "not read".
    // Without m_textsRead, an unreadable texts file would make each exercise look as if its text
    // did not exist; m_itemsRead does the same for the item keys.
    bool m_textsRead = false, m_exercisesRead = false, m_itemsRead = false;
    std::set<int> m_speakers;          // speakers 1 to 5 that some dialogue line has
    std::set<std::string> m_filmTexts; // header field 1 of the texts that have a film
    std::set<QString> m_frenchChecked; // files whose French texts were checked, resolved
    // The largest number of exercises that one text has; programPictures() asks for tab pictures
    // from 1 up to it.
    size_t m_mostTabs = 0;
};

// The slash is part of the comparison so that a neighbouring folder with a longer name is not
// taken for the course. With the root "/c/en", "/c/en/cd/p.txt" becomes "cd/p.txt", while
// "/c/en2/a" stays whole. The root itself becomes the empty string, which FormatProblem shows as
// the folder alone. Before m_root is set, paths come back unchanged.
std::string Checker::relative(const QString& local) const {
    if (!m_root.isEmpty() && local == m_root) return {};
    if (!m_root.isEmpty() && local.startsWith(m_root + '/'))
        return local.mid(m_root.size() + 1).toStdString();
    return local.toStdString();
}

// The problem is placed at the record because that is where the wrong name can be corrected, and
// the message gives the resolved path that was looked for. True means found and without a fault,
// so callers such as typingFile() go on to read the file only then.
bool Checker::need(const At& at, const std::string& path, MediaKind kind, const std::string& what) {
    const MediaFile& file = m_media.look(path, kind);
    if (!file.found) {
        report(at, what + " " + relative(file.local) + " not found");
        return false;
    }
    if (!file.fault.empty()) {
        report(at, what + " " + relative(file.local) + " " + file.fault);
        return false;
    }
    return true;
}

const MediaFile* Checker::needOwn(const std::string& path, MediaKind kind,
                                  const std::string& role) {
    const MediaFile& file = m_media.look(path, kind);
    if (!file.found) {
        report(path, 0, std::string(MediaKindName(kind)) + " not found (" + role + ")");
        return nullptr;
    }
    if (!file.fault.empty()) {
        report(path, 0, file.fault + " (" + role + ")");
        return nullptr;
    }
    return &file;
}

// The width is tested only for a picture that could be loaded, so one file does not get two
// complaints. The frames lie side by side: a width of 66 gives two of 33, while 65 leaves a
// remainder of 1 and is reported.
void Checker::needButton(const std::string& path, size_t index) {
    const std::string role = "button picture " + std::to_string(index);
    if (const MediaFile* file = needOwn(path, MediaKind::Picture, role))
        if (file->size.width() % kButtonFrames != 0)
            report(path, 0,
                   "width " + std::to_string(file->size.width()) + " is not divisible by its " +
                       std::to_string(kButtonFrames) + " frames (" + role + ")");
}

std::optional<std::vector<std::string>> Checker::linesOf(const std::string& file,
                                                         const std::string& role) {
    std::vector<std::string> lines;
    try {
        lines = CourseFileLines(file);
    } catch (const FileError&) {
        // Whether the file exists is asked only after reading has failed, to tell a missing file
        // from one that is there but cannot be read.
        report(file, 0, (PathExists(file) ? "cannot be read (" : "not found (") + role + ")");
        return std::nullopt;
    }
    // Every course file the program reads is read here, so its French texts are checked here.
    frenchLetters(file, lines);
    return lines;
}

void Checker::frenchLetters(const std::string& file, const std::vector<std::string>& lines) {
    if (G.Edition != 3) return;
    const QString local = ResolvePath(file);
    // A typing file that two exercises name is read twice, but checked once.
    if (!m_frenchChecked.insert(local).second) return;
    // The kind is judged by the path within the course folder, so m_root has to be set before the
    // first file is read; installation() does that ahead of its first linesOf() call.
    const CourseFileKind kind = KindOfCourseFile(QString::fromStdString(relative(local)));
    for (const FrenchLetterProblem& problem : FrenchLetterProblems(kind, lines))
        report(file, problem.line, problem.message);
}

// ---- installation files ----------------------------------------------------------------------

bool Checker::installation() {
    // Returns false when the later phases could not even form their file names: the path is no
    // folder, or the edition letter is unknown. Other faults, a missing vr55.ini among them, are
    // reported and the check goes on, so one run shows as much as possible.
    const QFileInfo folder(QString::fromStdString(m_folder));
    if (!folder.isDir()) {
        m_result.problems.push_back({"", 0, "not a folder"});
        return false;
    }
    const std::string programDir = folder.absoluteFilePath().toStdString() + "/";
    // Set before anything is read, since the later paths are built on these two. They keep the
    // program's own style, with backslashes inside; ResolvePath gives the local path, and m_root
    // is resolved in the same way so that relative() can compare the two.
    G.ProgramDir = programDir;
    G.MediaDir = programDir + "cd\\";
    m_root = ResolvePath(programDir);

    // The same files FindFolders reads, looked at first so that a fault can be named with
    // its line.
    bool fatal = false;
    if (!PathExists(programDir + "vr55.ini")) {
        report(programDir + "vr55.ini", 0,
               "file not found (the program does not start without it)");
        fatal = true;
    }
    // 0 means "not known": the file is missing, its letter is not accepted, or the letter has no
    // number. An unreadable file has been reported by linesOf(), and an empty one counts as an
    // empty first line and is refused like a wrong letter.
    int letterEdition = 0;
    const std::string letterFile = G.MediaDir + "p.txt";
    if (const auto lines = linesOf(letterFile, "the edition letter")) {
        if (SetEditionCodeFromLetterLine(lines->empty() ? std::string() : (*lines)[0]))
            letterEdition = editionOfLetter(G.EditionLetter);
        else
            report(letterFile, 1, "the first line must begin with the edition letter h, k or f");
    }
    int titleEdition = 0;
    const std::string titleFile = programDir + "vand_r.txt";
    if (const auto lines = linesOf(titleFile, "the caption and the edition")) {
        try {
            // The edition stands on the second line; a file with fewer lines gives an empty text
            // here. A number out of range, such as 4, is reported and then set back to 0, so that
            // it is neither compared with the letter nor used as the edition.
            titleEdition = EditionOfText(lines->size() > 1 ? (*lines)[1] : std::string());
            if (titleEdition < 1 || titleEdition > 3) {
                report(titleFile, 2,
                       "edition " + std::to_string(titleEdition) + "; it must be 1, 2 or 3");
                titleEdition = 0;
            }
        } catch (const ConversionError& e) {
            report(titleFile, 2, "the edition is not a whole number: " + QuoteText(e.text()));
        }
    }
    // Compared only when both are known, since a missing one has been reported already. The
    // problem is placed at p.txt, but both files are named, because either may be the wrong one.
    if (letterEdition && titleEdition && letterEdition != titleEdition)
        report(letterFile, 1,
               "names the " + std::string(editionName(letterEdition)) +
                   " edition, while vand_r.txt names the " + editionName(titleEdition) +
                   " edition");
    // The program's own start-up search runs only when vr55.ini is there and both editions are
    // known; otherwise it could fail over a fault that is already in the list. Its warnings belong
    // to the folder as a whole, while a failure is put down to vand_r.txt.
    if (!fatal && letterEdition && titleEdition) {
        try {
            FindFolders(programDir, [&](const QString& warning) {
                report(programDir, 0, warning.toStdString());
            });
        } catch (const StartupFailure& failure) {
            report(titleFile, 0, failure.message().toStdString());
        }
    }
    // Without the edition letter no course file can be named.
    if (!letterEdition) return false;
    // When the two files disagree, the number in vand_r.txt wins; the letter's edition stands in
    // when that number could not be read. The edition decides, among other things, whether
    // frenchLetters() looks at the files that follow.
    G.Edition = titleEdition ? titleEdition : letterEdition;
    m_result.summary.edition = G.Edition;
    return true;
}

// ---- interface languages ---------------------------------------------------------------------

void Checker::interfaceLanguage(int number) {
    Language language;
    language.number = number;
    language.dir = LangDirOf(number);
    // The globals are switched to this language before anything is read, because NamesFileName and
    // GroupsFileName take no argument and go by shared state. They stay on the last language
    // checked until course() goes back to language 0.
    G.LangNumber = number;
    G.LangDir = language.dir;

    const std::string textsFile = G.ProgramDir + G.LangDir + "infa_r.txt";
    if (const auto lines = linesOf(textsFile, "the interface texts")) {
        if (const auto texts = parsed(textsFile, *lines, ParseInterfaceTexts)) {
            // A file that is too short is reported once as a whole; the loop below covers only the
            // texts that exist, so the missing ones are not listed one by one.
            if (texts->size() < static_cast<size_t>(kHighestInterfaceText))
                report(textsFile, 0,
                       "holds " + std::to_string(texts->size()) +
                           " texts; the screens use texts up to " +
                           std::to_string(kHighestInterfaceText));
            // Text n stands on line n, so n serves as both the text number and the reported line,
            // while the vector counts from 0. An empty text under a number that no screen uses is
            // let pass.
            for (size_t n = 1; n <= texts->size(); ++n)
                if (interfaceTextUsed(static_cast<int>(n)) && Trim((*texts)[n - 1]).empty())
                    report(textsFile, static_cast<int>(n),
                           "interface text " + std::to_string(n) +
                               " is empty, but the screens show it (a text without its closing "
                               "\"=\" reads as empty)");
        }
    }

    language.namesFile = NamesFileName();
    if (const auto lines = linesOf(language.namesFile, "the display names"))
        language.names = parsed(language.namesFile, *lines, ParseNames);
    if (language.names)
        for (const TNazwa& name : *language.names)
            language.nameKeys.insert(name.Key);

    language.groupsFile = GroupsFileName();
    if (const auto lines = linesOf(language.groupsFile, "the groups")) {
        language.groups = parsed(language.groupsFile, *lines, ParseGroups);
        if (language.groups) {
            // Remembers the group that had a code first. emplace leaves an existing entry alone,
            // so with the codes A, B, A the third group is reported as sharing the code of group
            // 1, and a fourth A would name group 1 as well.
            std::map<std::string, size_t> lineOfCode;
            for (size_t g = 0; g < language.groups->size(); ++g) {
                const TGrupa& group = (*language.groups)[g];
                const int line = static_cast<int>(g + 1);
                if (Trim(group.Title).empty())
                    report(language.groupsFile, line,
                           "group " + std::to_string(line) + " has no title (field 3)");
                if (group.Code.empty()) {
                    report(language.groupsFile, line,
                           "group " + std::to_string(line) + " has no code (field 4)");
                    // An empty code is not entered in the map; otherwise the second group without
                    // a code would also be reported as a duplicate of the first.
                    continue;
                }
                // The limit is kGroupCodeLength: a code of exactly 12 characters still fits, one
                // of 13 would be stored shortened and no longer match its group.
                if (group.Code.size() > kGroupCodeLength)
                    report(language.groupsFile, line,
                           "group code " + QuoteText(group.Code) +
                               " is longer than 12 characters; the results keep 12, so its units "
                               "would be listed under no group");
                const auto [it, added] = lineOfCode.emplace(group.Code, g + 1);
                if (!added)
                    report(language.groupsFile, line,
                           "group code " + QuoteText(group.Code) + " is also the code of group " +
                               std::to_string(it->second));
            }
        }
    }

    languagePictures(language);
    // The index runs over the whole list, not just the language's own pictures, so that the number
    // in a message is the picture's place in ButtonPictures(). buttonPictures() takes the
    // remaining entries, once for all languages.
    for (size_t index = 0; index < ButtonPictures().size(); ++index)
        if (ButtonPictures()[index].fromLanguage)
            needButton(G.ProgramDir + G.LangDir + "but_r\\" + ButtonPictures()[index].name + ".bmp",
                       index);

    m_languages.push_back(std::move(language));
}

void Checker::compareGroups() {
    // A result is stored with its group's code; another interface language must find the
    // same groups under the same codes.
    const Language* first = nullptr;
    // The first language whose groups could be read serves as the model and the others are
    // compared with it. The codes are compared by position as far as the shorter list goes: with 6
    // groups against 8, groups 1 to 6 are compared and the two extra ones are covered by the
    // message about the number.
    for (const Language& language : m_languages) {
        if (!language.groups) continue;
        if (!first) {
            first = &language;
            continue;
        }
        const auto& a = *first->groups;
        const auto& b = *language.groups;
        if (a.size() != b.size())
            report(language.groupsFile, 0,
                   "has " + std::to_string(b.size()) + " groups, " + relative(first->groupsFile) +
                       " has " + std::to_string(a.size()) +
                       "; every interface language needs the same groups");
        for (size_t g = 0; g < std::min(a.size(), b.size()); ++g)
            if (a[g].Code != b[g].Code)
                report(language.groupsFile, static_cast<int>(g + 1),
                       "group code " + QuoteText(b[g].Code) + " differs from " +
                           QuoteText(a[g].Code) + " in " + relative(first->groupsFile) +
                           "; results are found by the code, whatever the language");
    }
}

void Checker::languagePictures(const Language& language) {
    const std::string folder = G.ProgramDir + language.dir + "gfx_r\\";
    // Names are given with the role they play, since a file name alone tells little about where
    // the gap would show. The selection screen's background has the edition letter in its name, so
    // this list can be built only after installation() has found the letter.
    const std::pair<std::string, const char*> pictures[] = {
        {"Main_rozum.bmp", "background of the main menu"},
        {"m_subjects.bmp", "caption of the main menu"},
        {"m_video.bmp", "caption of the main menu"},
        {"m_sentences.bmp", "caption of the main menu"},
        {"m_records.bmp", "caption of the main menu"},
        {"m_conversations.bmp", "caption of the main menu"},
        {"m_results.bmp", "caption of the main menu"},
        {"m_powtorki.bmp", "caption of the main menu"},
        {"menu_video.bmp", "background of the films list"},
        {"menu_sentences.bmp", "background of the sentences list"},
        {"menu_records.bmp", "background of the recordings list"},
        {"menu_konwersacje.bmp", "background of the conversations list"},
        {"info.bmp", "background of the message window"},
        {"koniec.bmp", "background of the exit confirmation"},
        {"ustawienia_rozum.bmp", "background of the options window"},
        {"logowanie.bmp", "background of the login window"},
        {"logow_new.bmp", "background of the new learner window"},
        {"statystyka.bmp", "background of the score window"},
        {"twoja_odp_2.bmp", "background of the answer window"},
        {"help.bmp", "background of the information window"},
        {"tlumaczenia.bmp", "background of the information window"},
        {"powtorki.bmp", "background of the repetitions screen"},
        {"skasowacpowtorki.bmp", "background of the clear-repetitions window"},
        {"skasowacpowtorke.bmp", "background of the remove-repetition window"},
        {"wybor_cw_rozum_" + G.EditionLetter + ".bmp", "background of the selection screen"},
        {"mowa.bmp", "background of the voice analyser"},
    };
    for (const auto& [name, role] : pictures)
        needOwn(folder + name, MediaKind::Picture, role);
    // The network windows always take their pictures from the folder of language 0.
    if (language.number == 0)
        for (const char* name : {"net_logowanie.bmp", "net_zmiana.bmp", "net_koniec.bmp"})
            needOwn(folder + name, MediaKind::Picture, "background of a network window");
}

void Checker::buttonPictures() {
    for (size_t index = 0; index < ButtonPictures().size(); ++index)
        if (!ButtonPictures()[index].fromLanguage)
            needButton(G.ProgramDir + "but_r\\" + ButtonPictures()[index].name + ".bmp", index);
}

// ---- groups and names --------------------------------------------------------------------------

void Checker::checkGroup(const At& at, int group, const std::string& unit) {
    // Group numbers count from 1 and are lines of the groups file: with 6 groups, 0 and 7 are both
    // reported. The loop ends at the first language that lacks the group, so a unit is reported
    // once even when both languages lack it. Languages without a readable groups file have no say.
    for (const Language& language : m_languages) {
        if (!language.groups) continue;
        if (group < 1 || group > static_cast<int>(language.groups->size())) {
            report(at, unit + ": group " + std::to_string(group) + " is not a line of " +
                           relative(language.groupsFile) + " (" +
                           std::to_string(language.groups->size()) +
                           " groups), so no list shows the unit");
            return;
        }
    }
}

void Checker::checkName(const At& at, const std::string& key, const std::string& unit) {
    // Unlike checkGroup(), this goes on after a miss: a key may be absent from one names file and
    // present in the other, and each file needs its own entry.
    for (const Language& language : m_languages)
        if (language.names && !language.nameKeys.count(key))
            report(at, unit + ": its name " + QuoteText(key) + " has no entry in " +
                           relative(language.namesFile) + ", so the lists show the bare key");
}

// ---- the course files
// ----------------------------------------------------------------------------

void Checker::equivalences() {
    const std::string file = EquivalencesFileName(G.ProgramDir);
    if (!PathExists(file)) return; // optional: no alternatives then
    const auto lines = linesOf(file, "the sentence equivalences");
    if (!lines) return;
    Course._odpowiedniki = ParseEquivalences(*lines);
    // Lines without "=" do not count as pairs, and the short-circuit && keeps the counter still
    // for them. The message comes at the first pair beyond the capacity, number 71 for the 70
    // pairs it speaks of, and the loop stops there so that a long surplus gives one problem and
    // not dozens.
    size_t pairs = 0;
    for (size_t i = 0; i < lines->size(); ++i)
        if ((*lines)[i].find('=') != std::string::npos && ++pairs == kEquivalenceCapacity + 1) {
            report(file, static_cast<int>(i + 1),
                   "pair " + std::to_string(pairs) +
                       ": the program reads only the first 70 pairs and ignores the rest");
            break;
        }
}

void Checker::texts() {
    const std::string file = TextsFileName();
    const auto lines = linesOf(file, "the texts");
    if (!lines) return;
    const auto table = parsed(file, *lines, ParseTexts);
    if (!table) return;
    // From here on the texts are also there for the other phases: textExercises() looks up its
    // text numbers in them and unitsPerGroup() counts them.
    Course._teksty = *table;
    m_textsRead = true;
    cutLastLine(file, *lines, '=');
    for (size_t i = 0; i < lines->size(); ++i)
        if ((*lines)[i].empty() || (*lines)[i][0] != '/')
            m_textLines.push_back(static_cast<int>(i + 1));
    // The first line of each text number; since emplace does not overwrite, a number used three
    // times is reported twice, both times pointing at the first text.
    std::map<int, int> lineOfNumber;
    for (size_t k = 0; k < Course._teksty.size(); ++k) {
        const TTekst& text = Course._teksty[k];
        const At at{file, m_textLines[k]};
        const std::string unit = "text " + std::to_string(text.Number);
        if (text.Level < 1 || text.Level > kLevels)
            report(at, unit + ": level " + std::to_string(text.Level) + "; levels are 1 to 4");
        checkGroup(at, text.Group, unit);
        if (text.TextName.size() > kStoredNameLength)
            report(at, unit + ": its name is longer than 250 characters; the results keep 250");
        if (Trim(text.TextName).empty()) report(at, unit + " has no name (field 4)");
        const auto [it, added] = lineOfNumber.emplace(text.Number, m_textLines[k]);
        if (!added)
            report(at, unit + ": the number is also that of the text on line " +
                           std::to_string(it->second) + "; their results would be mixed");
    }
}

void Checker::cutLastLine(const std::string& file, const std::vector<std::string>& lines,
                          char terminator) {
    // Walks back from the end to the last line that is neither blank nor a comment and judges that
    // one alone; a missing terminator further up is not looked for here. The decrement inside the
    // condition lets the unsigned index reach 0 without wrapping, and the blank test comes first
    // so that lines[i][0] exists.
    for (size_t i = lines.size(); i-- > 0;) {
        const std::string line = Trim(lines[i]);
        if (line.empty() || lines[i][0] == '/') continue;
        if (line.back() != terminator)
            report(file, static_cast<int>(i + 1),
                   std::string("the line does not end with „") + terminator +
                       "”: the file looks cut short in the middle of its last record, whose last "
                       "field is lost");
        return;
    }
}

void Checker::sentences() {
    const std::string file = SentencesFileName();
    const auto lines = linesOf(file, "the sentences");
    if (!lines) return;
    const auto table = parsed(file, *lines, ParseSentences);
    if (!table) return;
    Course._zdania = *table;
    cutLastLine(file, *lines, '=');
    // The loader refuses the first of these; every one of them is worth knowing.
    for (const CourseFileError& fault : OversizePackages(Course._zdania, file))
        reportError(fault);
    try {
        // If the packages cannot be formed, Course._paczki keeps the value it had after run()
        // cleared Course, and the sentences are still checked one by one. programPictures() then
        // sees no packages and does not ask for the pictures of the sentences screen.
        Course._paczki = PackagesOf(Course._zdania, file);
    } catch (const FileError& error) {
        reportError(error);
    }
    for (size_t k = 0; k < Course._zdania.size(); ++k) {
        const TZdanie& sentence = Course._zdania[k];
        // The sentence file is taken to hold one record on each line with no comments between, so
        // sentence k stands on line k + 1 and no line table is needed.
        const At at{file, static_cast<int>(k + 1)};
        const std::string unit = "sentence " + std::to_string(k + 1);
        checkGroup(at, sentence.Group, unit);
        if (Trim(sentence.Variant1).empty()) report(at, unit + " is empty (field 1)");
        if (sentence.Recording.empty())
            report(at, unit + " names no recording (field 5)");
        else
            need(at, G.MediaDir + "bsgram\\" + sentence.Recording,
                 endsWithNoCase(sentence.Recording, ".wav") ? MediaKind::Recording
                                                            : MediaKind::Page,
                 "recording");
    }
}

void Checker::pictureComprehension() {
    // The items first: the exercises name them by key.
    const std::string itemsFile = PictureItemsFileName();
    std::map<std::string, size_t> itemOfKey; // the last entry of a key wins
    if (const auto lines = linesOf(itemsFile, "the picture-comprehension items")) {
        if (const auto items = parsed(itemsFile, *lines, ParsePictureItems)) {
            Course._RozumieniaKurs_zdania = *items;
            cutLastLine(itemsFile, *lines, '=');
            m_itemsRead = true;
            // Comments here need two slashes, unlike the single one in the texts file; a line that
            // begins with one slash is an item and must be counted. A line shorter than two
            // characters compares unequal and so counts as well.
            for (size_t i = 0; i < lines->size(); ++i)
                if ((*lines)[i].compare(0, 2, "//") != 0)
                    m_itemLines.push_back(static_cast<int>(i + 1));
            for (size_t k = 0; k < Course._RozumieniaKurs_zdania.size(); ++k) {
                const std::string& key = Course._RozumieniaKurs_zdania[k].Key;
                if (key.empty()) report(itemsFile, m_itemLines[k], "the item has no key (field 1)");
                if (const auto found = itemOfKey.find(key); found != itemOfKey.end())
                    report(itemsFile, m_itemLines[k],
                           "item key " + QuoteText(key) + " is also on line " +
                               std::to_string(m_itemLines[found->second]) +
                               "; the exercises take this later item");
                itemOfKey[key] = k;
            }
        }
    }

    const std::string file = PictureCatalogueFileName();
    if (!PathExists(file)) {
        report(file, 0,
               "file not found (the learner is told \"Nie znaleziono pliku\" at every start, and "
               "there is no picture comprehension)");
        return;
    }
    const auto lines = linesOf(file, "the picture-comprehension exercises");
    if (!lines) return;
    const auto table = parsed(file, *lines, ParsePictureCatalogue);
    if (!table) return;
    Course._kurs_cwicz = *table;
    for (size_t i = 0; i < lines->size();) {
        const std::string& line = (*lines)[i];
        if ((!line.empty() && line[0] == '*') || Trim(line).empty()) {
            ++i;
            continue;
        }
        m_pictureLines.push_back(static_cast<int>(i + 1));
        i += 5;
    }

    // A set, because several exercises may ask the same item: its recording and pictures are then
    // checked once, in the order of the items file.
    std::set<size_t> usedItems;
    for (size_t n = 0; n < Course._kurs_cwicz.size(); ++n) {
        const TKursCwicz& exercise = Course._kurs_cwicz[n];
        const At at{file, m_pictureLines[n]};
        const std::string unit = "picture exercise " + std::to_string(n + 1);
        checkGroup(at, exercise.Group, unit);
        checkName(at, exercise.Name, unit);
        if (exercise.Keys.empty())
            report({file, at.line + 3}, unit + " lists no items (line 4 of the record)");
        // Without the items file no key can be found, and each one would be reported as missing
        // although the fault is that of the file.
        if (!m_itemsRead) continue;
        for (const std::string& key : exercise.Keys) {
            const auto item = itemOfKey.find(key);
            if (item == itemOfKey.end())
                report({file, at.line + 3},
                       unit + ": item key " + QuoteText(key) + " is not in " + relative(itemsFile));
            else
                usedItems.insert(item->second);
        }
    }

    // The items that an exercise asks.
    bool placeholderNeeded = false;
    for (size_t k : usedItems) {
        const TRozumienieZdanie& item = Course._RozumieniaKurs_zdania[k];
        const At at{itemsFile, m_itemLines[k]};
        need(at, G.ProgramDir + "rozumienia_wav_r\\" + item.Recording + ".wav",
             MediaKind::Recording, "recording");
        for (const std::string* picture :
             {&item.RightPicture, &item.WrongPicture1, &item.WrongPicture2}) {
            // Uses look() and not need(), because a missing picture has a consequence of its own:
            // the screen falls back on a placeholder, so the placeholders must exist too. A
            // picture that is there but faulty is reported without asking for them.
            const MediaFile& file = m_media.look(
                G.MediaDir + "Rozumienia_gfx_r\\" + *picture + ".bmp", MediaKind::Picture);
            if (!file.found) {
                report(at, "picture " + relative(file.local) +
                               " not found; the screen shows a placeholder instead");
                placeholderNeeded = true;
            } else if (!file.fault.empty()) {
                report(at, "picture " + relative(file.local) + " " + file.fault);
            }
        }
    }
    // The placeholders tmp_1 to tmp_3 are demanded only when some picture is missing; a complete
    // course may do without them.
    if (placeholderNeeded)
        for (int k = 1; k <= kPictureChoices; ++k)
            needOwn(G.MediaDir + "Rozumienia_gfx_r\\tmp_" + std::to_string(k) + ".bmp",
                    MediaKind::Picture, "placeholder for a missing picture-comprehension picture");
}

void Checker::textExercises() {
    const std::string file = TextExercisesFileName();
    const auto lines = linesOf(file, "the text exercises");
    if (!lines) return;
    const auto table = parsed(file, *lines, ParseTextExercises);
    if (!table) return;
    Course._cwiczenia = *table;
    m_exercisesRead = true;
    for (size_t i = 0; i < lines->size();) {
        const std::string& line = (*lines)[i];
        if ((!line.empty() && line[0] == '/') || Trim(line).empty()) {
            ++i;
            continue;
        }
        m_exerciseLines.push_back(static_cast<int>(i + 1));
        i += 3;
    }
    // A record's three lines run past the end of a file that was cut short.
    if (!m_exerciseLines.empty()) {
        const int last = m_exerciseLines.back();
        const int present =
            static_cast<int>(lines->size()) - last + 1; // lines of the last record in the file
        if (present < 3)
            report(file, last,
                   std::string("the file ends in the middle of this exercise: its ") +
                       (present == 1 ? "body and parameter lines are" : "parameter line is") +
                       " missing, so the file looks cut short");
        else if (const std::string parameters = Trim((*lines)[static_cast<size_t>(last + 1)]);
                 !parameters.empty() && parameters.back() != '=')
            report(file, last + 2,
                   "the parameter line does not end with „=”: the file looks cut short in the "
                   "middle of it");
    }

    // An instruction is demanded only for an interface language that the course has: language 0
    // reads Instruction0 and language 1 reads Instruction1. A course without the English folder
    // gets no complaint about missing English instructions.
    const bool polish = std::any_of(m_languages.begin(), m_languages.end(),
                                    [](const Language& l) { return l.number == 0; });
    const bool english = std::any_of(m_languages.begin(), m_languages.end(),
                                     [](const Language& l) { return l.number == 1; });
    // Film and recording belong to the text, not to the single exercise, so they are checked at
    // the first exercise that names the text and not repeated for the others.
    std::set<std::string> mediaChecked;
    std::map<int, size_t> tabsOfText;
    for (size_t k = 0; k < Course._cwiczenia.size(); ++k) {
        const TCwiczenie& exercise = Course._cwiczenia[k];
        const At header{file, m_exerciseLines[k]};
        const At body{file, header.line + 1};
        const std::string unit = "text exercise " + std::to_string(k + 1);

        const auto number = TextNumberOf(exercise);
        if (!number) {
            report(header, unit + ": header field 1 must be the number of its text, found " +
                               QuoteText(exercise.TextField));
        } else {
            // Counts the exercises of the text and keeps the highest count so far: a third
            // exercise for text 7 makes tabsOfText[7] 3 and lifts m_mostTabs to at least 3. An
            // exercise without a valid number is left out, as it belongs to no text.
            m_mostTabs = std::max(m_mostTabs, ++tabsOfText[*number]);
            if (m_textsRead && std::none_of(Course._teksty.begin(), Course._teksty.end(),
                                            [&](const TTekst& t) { return t.Number == *number; }))
                report(header, unit + ": text " + std::to_string(*number) + " is not in " +
                                   relative(TextsFileName()) +
                                   ", so the exercise is never offered");
        }
        if (polish && Trim(exercise.Instruction0).empty())
            report(header, unit + " has no instruction for the Polish interface (header field 4)");
        if (english && Trim(exercise.Instruction1).empty())
            report(header, unit + " has no instruction for the English interface (header field 5)");

        // The three cases exclude one another: without a body there is no code to judge, and with
        // an unknown code neither the content rules nor the type of the picture would be known.
        // The film or recording below is looked at in all three cases.
        if (Trim(exercise.Body).empty()) {
            report(header, unit + " has no body after its header (line " +
                               std::to_string(body.line) +
                               " is blank or missing): its tab would open nothing");
        } else if (!IsExerciseCode(exercise.Code)) {
            report(
                body,
                unit + ": type code " + QuoteText(exercise.Code) +
                    " is not one of MC, TF, DD, HH, WP, DF, DV, so the exercise opens no screen");
        } else {
            // The first three characters of the body are cut off and the rest is what the content
            // checks receive. A body of three characters or fewer gives an empty content.
            const std::string content =
                exercise.Body.size() > 3 ? exercise.Body.substr(3) : std::string();
            for (const std::string& message :
                 ExerciseBodyProblems(exercise.Code, content, exercise.P, G.Edition))
                report(body, unit + " (" + exercise.Code + "): " + message);
            // The picture's extension depends on the type: DD takes a .bmp and the other codes a
            // .jpg.
            need(header,
                 G.MediaDir + "teksty\\" + exercise.Picture +
                     (exercise.Code == "DD" ? ".bmp" : ".jpg"),
                 MediaKind::Picture, "background picture");
            // For WP the content is the name of a typing file, which is opened and checked in
            // turn. The box width is worked out from this exercise's own parameters, because the
            // text in the file has to fit that box.
            if (exercise.Code == "WP" && !Trim(content).empty())
                typingFile(body, content, TypingBoxWidth(exercise.P[4], exercise.P[8]));
        }

        // The text's film, or else its recording, which every exercise of the text plays.
        if (mediaChecked.insert(exercise.TextField).second) {
            // A film that is found settles the matter even if it is faulty: need() then reports
            // the fault and no recording is asked for. Only a text without a film must have its
            // recording. unitsPerGroup() later uses m_filmTexts to tell the two kinds apart.
            const std::string film = G.ProgramDir + "Teksty_mpg_r\\" + exercise.TextField + ".mpg";
            if (m_media.look(film, MediaKind::Film).found) {
                m_filmTexts.insert(exercise.TextField);
                need(header, film, MediaKind::Film, "film");
            } else {
                need(header, G.MediaDir + "Teksty_wav\\" + exercise.TextField + ".wav",
                     MediaKind::Recording, "the text has no film, and its recording");
            }
        }
    }

    // The opposite direction, possible only after all exercises have been counted: texts that no
    // exercise names. It is skipped when the texts were not read, since m_textLines is then empty.
    if (m_textsRead)
        for (size_t k = 0; k < Course._teksty.size(); ++k)
            if (!tabsOfText.count(Course._teksty[k].Number))
                report(TextsFileName(), m_textLines[k],
                       "text " + std::to_string(Course._teksty[k].Number) +
                           " has no exercises in " + relative(file) +
                           "; opening it would show nothing");
}

void Checker::typingFile(const At& at, const std::string& name, int boxWidth) {
    const std::string path = G.ProgramDir + "\\Wpisywania\\" + name + ".fcs";
    // A missing file is reported at the exercise that names it; faults inside the file are
    // reported at their own lines below. A file shared by two exercises is read for each of them,
    // as the box width may differ.
    if (!need(at, path, MediaKind::Page, "typing exercise file")) return;
    const auto lines = linesOf(path, "a typing exercise");
    if (!lines) return;
    for (const TypingFileProblem& problem : ReadTypingFile(*lines, G.Edition, boxWidth).problems)
        report(path, problem.line, problem.message);
}

void Checker::openExercises() {
    const std::string file = OpenExercisesFileName();
    if (!PathExists(file)) return; // optional
    const auto lines = linesOf(file, "the open exercises");
    if (!lines) return;
    const auto table = parsed(file, *lines, ParseOpenExercises);
    if (!table) return;
    Course._otwarte = *table;
    cutLastLine(file, *lines, '=');
    // The same rule as for the texts: only a leading "/" makes a comment, and empty lines count as
    // records, so that entry k stays in step with the parsed exercise k.
    for (size_t i = 0; i < lines->size(); ++i)
        if ((*lines)[i].empty() || (*lines)[i][0] != '/')
            m_openLines.push_back(static_cast<int>(i + 1));
    std::map<int, int> lineOfIdentifier;
    for (size_t k = 0; k < Course._otwarte.size(); ++k) {
        const TOtwarte& exercise = Course._otwarte[k];
        const At at{file, m_openLines[k]};
        const std::string unit = "open exercise " + std::to_string(k + 1);
        checkGroup(at, exercise.Group, unit);
        // One message covers an exercise with neither picture nor task; the second branch keeps it
        // from being reported again for the task alone. A task without a picture is fine.
        if (exercise.Picture.empty() && exercise.Task.empty())
            report(at, unit + " has neither a picture nor a task");
        else if (exercise.Task.empty())
            report(at, unit + " has no task (field 5): the learner is not told what to write, and "
                              "the lists, which "
                              "show an open exercise under the first words of its task, show it "
                              "without a name");
        if (!exercise.Picture.empty())
            need(at, G.ProgramDir + "Otwarte_r\\" + exercise.Picture, MediaKind::Picture,
                 "picture");
        // Keeps the first line of each identifier, so later duplicates all point back to that one.
        const auto [it, added] = lineOfIdentifier.emplace(exercise.Identifier, at.line);
        if (!added)
            report(at, unit + ": identifier " + std::to_string(exercise.Identifier) +
                           " is also that of line " + std::to_string(it->second) +
                           "; the server could not tell their answers apart");
    }
}

void Checker::dialogues() {
    const std::string file = DialoguesFileName();
    const auto lines = linesOf(file, "the dialogues");
    if (!lines) return;
    const auto table = parsed(file, *lines, ParseDialogues);
    if (!table) return;
    Course._Dialogi = *table;
    // Header, line records, then "*" after a line record.
    for (size_t i = 0; i < lines->size();) {
        m_dialogueLines.push_back(static_cast<int>(i + 1));
        std::vector<int> spoken;
        ++i;
        do
            spoken.push_back(static_cast<int>(++i));
        while (i < lines->size() && Trim((*lines)[i]) != "*");
        ++i;
        m_dialogueLineLines.push_back(spoken);
    }

    bool placeholderNeeded = false;
    for (size_t d = 0; d < Course._Dialogi.size(); ++d) {
        const TDialog& dialog = Course._Dialogi[d];
        const At header{file, m_dialogueLines[d]};
        const std::string unit = "dialogue " + std::to_string(d + 1);
        checkGroup(header, dialog.Group, unit);
        checkName(header, dialog.NameKey, unit);
        // Only the first five letters count as tabs; a "T" in sixth place does not make the
        // dialogue visible. A shorter field is taken as it is.
        const std::string tabs = dialog.Tabs.substr(0, kDialogueTabs);
        if (std::count(tabs.begin(), tabs.end(), 'T') == 0)
            report(header, unit + ": header field 7 offers no tab (no \"T\" in its five letters), "
                                  "so no list shows the dialogue");
        if (dialog.Layout != 0 && dialog.Layout != 1)
            report(header, unit + ": layout (header field 8) is " + std::to_string(dialog.Layout) +
                               "; it must be 0 or 1");
        // Two characters are dropped from the picture code: "xx12" gives "dial_tlo_12". A code of
        // two characters or fewer gives the bare "dial_tlo_"; the size test also keeps substr(2)
        // from throwing on a code shorter than two.
        const std::string background =
            "dial_tlo_" +
            (dialog.PictureCode.size() > 2 ? dialog.PictureCode.substr(2) : std::string());
        // As with the picture items, look() is used so that a missing background can also call for
        // its placeholder, tmp.jpg, which is checked once after all dialogues.
        const MediaFile& picture =
            m_media.look(G.MediaDir + "dialogi_tlo\\" + background + ".jpg", MediaKind::Picture);
        if (!picture.found) {
            report(header, unit + ": background picture " + relative(picture.local) +
                               " not found (from header field 1 without its first two characters); "
                               "the screen shows "
                               "dialogi_tlo/tmp.jpg instead");
            placeholderNeeded = true;
        } else if (!picture.fault.empty()) {
            report(header,
                   unit + ": background picture " + relative(picture.local) + " " + picture.fault);
        }
        // LineCount comes from the parser and the line numbers from the walk above, so both must
        // split the file in the same way for the index to hold.
        for (int n = 0; n < dialog.LineCount; ++n) {
            const At at{file, m_dialogueLineLines[d][static_cast<size_t>(n)]};
            const int speaker = dialog.Speaker[static_cast<size_t>(n)];
            // Only speakers from 1 to 5 are remembered, because programPictures() turns each
            // number into a letter for a file name; a wrong number would lead it to ask for a
            // picture that no one needs.
            if (speaker < 1 || speaker > kSpeakers)
                report(at, unit + ", line " + std::to_string(n + 1) + ": speaker " +
                               std::to_string(speaker) + "; speakers are 1 to 5 (persons A to E)");
            else
                m_speakers.insert(speaker);
            need(at, G.MediaDir + "Dialogi\\" + dialog.Recording[static_cast<size_t>(n)] + ".wav",
                 MediaKind::Recording, "recording");
        }
    }
    if (placeholderNeeded)
        needOwn(G.MediaDir + "dialogi_tlo\\tmp.jpg", MediaKind::Picture,
                "placeholder for a missing dialogue background");
}

void Checker::course() {
    // In the order of the start-up, with the names and groups of language 0.
    if (const auto first = std::find_if(m_languages.begin(), m_languages.end(),
                                        [](const Language& l) { return l.number == 0; });
        first != m_languages.end()) {
        G.LangNumber = 0;
        G.LangDir = first->dir;
        if (first->names) Course._nazwy_cw = *first->names;
        if (first->groups) Course._grupy = *first->groups;
    }
    // texts() has to come before textExercises(), which compares the exercises with Course._teksty
    // and reports texts without exercises by m_textLines. All of them need the languages loaded
    // first, for checkGroup() and checkName().
    equivalences();
    texts();
    sentences();
    pictureComprehension();
    textExercises();
    openExercises();
    dialogues();

    // The counts are taken from Course, so a file that could not be parsed counts as 0 even if it
    // has records.
    m_result.summary.texts = static_cast<int>(Course._teksty.size());
    m_result.summary.textExercises = static_cast<int>(Course._cwiczenia.size());
    m_result.summary.sentences = static_cast<int>(Course._zdania.size());
    m_result.summary.packages = static_cast<int>(Course._paczki.size());
    m_result.summary.pictureExercises = static_cast<int>(Course._kurs_cwicz.size());
    m_result.summary.pictureItems = static_cast<int>(Course._RozumieniaKurs_zdania.size());
    m_result.summary.openExercises = static_cast<int>(Course._otwarte.size());
    m_result.summary.dialogues = static_cast<int>(Course._Dialogi.size());
}

// ---- pictures and sounds of the program folder
// ----------------------------------------------------

void Checker::programPictures() {
    // Files used by a particular screen are asked for only when the course has content for it; a
    // course without dialogues, for instance, is not blamed for a missing dialogue panel. This is
    // why the phase follows course().
    const std::string gfx = G.ProgramDir + "gfx_r\\";
    const std::string tabs = G.ProgramDir + "but_r\\zakl\\";
    needOwn(gfx + "kropka.avi", MediaKind::Animation, "the main menu's dot animation");
    needOwn(G.ProgramDir + "wav_r\\r_open.wav", MediaKind::Recording,
            "the main menu's opening sound");
    needOwn(gfx + "pod_pasek_help.bmp", MediaKind::Picture, "the help window's side strip");

    if (!Course._cwiczenia.empty()) {
        needOwn(gfx + "panel_prawy_teksty_" + G.EditionLetter + ".bmp", MediaKind::Picture,
                "side panel of the text exercises");
        // Each tab has two pictures, told apart by a final "a". With at most 2 exercises to a
        // text, _1.bmp, _1a.bmp, _2.bmp and _2a.bmp are looked for.
        for (size_t k = 1; k <= m_mostTabs; ++k)
            for (const char* state : {"", "a"})
                needOwn(tabs + "_" + std::to_string(k) + state + ".bmp", MediaKind::Picture,
                        "tab " + std::to_string(k) + " of the text exercises");
    }
    if (!Course._paczki.empty()) {
        needOwn(gfx + "pod_pasek.bmp", MediaKind::Picture, "side panel of the sentences screen");
        for (int k = 1; k <= kSentenceBackgrounds; ++k)
            needOwn(G.MediaDir + "Zdania\\Zdania" + std::to_string(k) + ".jpg", MediaKind::Picture,
                    "background of the sentences screen");
    }
    // The sentences and dialogues screens share these tabs. Dialogues need five, which include the
    // three of the sentences screen, so the larger number is tested first; with neither kind of
    // content none are needed.
    const int tabPictures = !Course._Dialogi.empty()  ? kDialogueTabs
                            : !Course._paczki.empty() ? 3
                                                      : 0;
    for (int k = 1; k <= tabPictures; ++k)
        for (const char* state : {"", "a"})
            needOwn(tabs + "dial_" + std::to_string(k) + state + ".bmp", MediaKind::Picture,
                    "tab " + std::to_string(k) + " of the sentences and dialogues screens");
    if (!Course._kurs_cwicz.empty())
        for (int k = 1; k <= 3; ++k)
            needOwn(gfx + "rozum_tlo" + std::to_string(k) + ".bmp", MediaKind::Picture,
                    "background of the picture-comprehension screen");
    if (!Course._Dialogi.empty()) {
        needOwn(gfx + "panel_dialogi.bmp", MediaKind::Picture,
                "side panel of the dialogues screen");
        needOwn(G.ProgramDir + "Wav_r\\ok.wav", MediaKind::Recording,
                "the sound of a right answer in the dialogue exercises");
        needOwn(G.ProgramDir + "Wav_r\\no.wav", MediaKind::Recording,
                "the sound of a wrong answer in the dialogue exercises");
        // Only speakers who appear in some dialogue are needed: 1 becomes dialogA.bmp and 5
        // dialogE.bmp.
        for (int speaker : m_speakers)
            needOwn(gfx + "dialog" + std::string(1, static_cast<char>('A' + speaker - 1)) + ".bmp",
                    MediaKind::Picture,
                    "speaker " + std::to_string(speaker) + " in the dialogue printout");
    }
}

// ---- help pages --------------------------------------------------------------------------------

void Checker::helpPages() {
    const std::string folder = G.ProgramDir + "Htm_r\\";
    // The pages and anchors the screens open.
    struct Opened {
        const char* page;
        const char* anchor;
        const char* by;
    };
    // A page may stand here several times with different anchors. The loops below rely on that
    // being harmless: the page is read once, and each entry's anchor is looked for separately.
    static const Opened kOpened[] = {
        {"h_index.html", "", "the main menu and the help window's contents button"},
        {"h_dormo.html", "", "the main menu's authors label"},
        {"h_comp.html", "", "F1 on the selection screen"},
        {"h_stat.html", "", "F1 on the results view"},
        {"h_pomoc.html", "", "the answer window and the print dialog"},
        {"h_log.html", "", "F1 on the login windows"},
        {"h_rep.html", "", "F1 on the repetitions screen"},
        {"h_pres.html", "", "F1 on the options window"},
        {"h_ana.html", "", "F1 on the voice analyser"},
        {"h_comp.html", "filmy", "F1 on the films and recordings lists"},
        {"h_comp.html", "zda", "F1 on the sentences list and the sentences screen"},
        {"h_comp.html", "kon", "F1 on the conversations list and the dialogues screen"},
        {"h_comp.html", "mc", "F1 on the multiple-choice screen"},
        {"h_comp.html", "tf", "F1 on the true/false screen"},
        {"h_comp.html", "dd", "F1 on the sorting screen"},
        {"h_comp.html", "h", "F1 on the matching screen"},
        {"h_comp.html", "WPI", "F1 on the typing screen"},
        {"h_comp.html", "def", "F1 on the definitions screen"},
        {"h_comp.html", "ddv", "F1 on the ordering screen"},
        {"h_comp.html", "e3", "F1 on the score window"},
        {"h_comp.html", "zdj", "F1 on the picture-comprehension screen"},
    };
    needOwn(G.ProgramDir + "htm_r\\style.css", MediaKind::Page,
            "style sheet of the printed typing exercises");

    std::map<QString, std::optional<HtmlPage>> pages; // by resolved path; empty when missing
    // Reads a page at its first use and keeps the outcome, a failure included, so that a missing
    // page is not tried again. The returned pointer stays valid while more pages are added,
    // because a std::map does not move its entries; the link loop relies on this when it holds one
    // page and loads another.
    auto pageAt = [&](const std::string& path) -> const HtmlPage* {
        const QString local = ResolvePath(path);
        auto it = pages.find(local);
        if (it == pages.end()) {
            std::optional<HtmlPage> page;
            const MediaFile& file = m_media.look(path, MediaKind::Page);
            if (file.found && file.fault.empty())
                if (const auto bytes = ReadFileBytes(path)) page = ReadHtmlPage(*bytes);
            it = pages.emplace(local, std::move(page)).first;
        }
        return it->second ? &*it->second : nullptr;
    };

    std::deque<std::string> toFollow;
    for (const Opened& opened : kOpened) {
        const std::string path = folder + opened.page;
        // Must be asked before pageAt(), which enters the page in the map. It makes a missing page
        // reported once, although several screens open it, and puts an existing page on the queue
        // once.
        const bool known = pages.count(ResolvePath(path));
        const HtmlPage* page = pageAt(path);
        if (!page) {
            if (!known)
                report(path, 0, std::string("help page not found (opened by ") + opened.by + ")");
            continue;
        }
        if (!known) toFollow.push_back(path);
        if (*opened.anchor && !page->anchors.count(opened.anchor))
            report(path, 0,
                   std::string("no anchor \"") + opened.anchor + "\" (" + opened.by + " opens " +
                       opened.page + "#" + opened.anchor + ")");
    }

    // The links the learner can follow from there, page by page.
    std::set<QString> followed;
    while (!toFollow.empty()) {
        const std::string path = toFollow.front();
        toFollow.pop_front();
        const QString local = ResolvePath(path);
        // Help pages may link to each other in circles; a page already followed is dropped here,
        // which is what brings the loop to an end.
        if (!followed.insert(local).second) continue;
        const HtmlPage* page = pageAt(path);
        if (!page) continue;
        // Link targets are taken relative to the folder of the page that holds them, which need
        // not be the help folder itself.
        const std::string pageFolder = QFileInfo(local).path().toStdString() + "/";
        for (const HtmlReference& reference : page->references) {
            if (IsExternalTarget(reference.target)) continue;
            // Splits the target at "#": "h_comp.html#mc" gives the page "h_comp.html" and the
            // anchor "mc", while "#mc" gives an empty page name, meaning the current page. Without
            // a "#", find returns npos and substr(0, npos) keeps the whole target.
            const size_t hash = reference.target.find('#');
            const std::string target = reference.target.substr(0, hash);
            const std::string anchor =
                hash == std::string::npos ? std::string() : reference.target.substr(hash + 1);
            const std::string targetPath = target.empty() ? path : pageFolder + target;
            const bool html =
                target.empty() || endsWithNoCase(target, ".html") || endsWithNoCase(target, ".htm");
            const bool picture = endsWithNoCase(target, ".bmp") || endsWithNoCase(target, ".jpg") ||
                                 endsWithNoCase(target, ".png") || endsWithNoCase(target, ".gif");
            const At at{path, reference.line};
            // A missing target is reported at the line of the link, and there is then no anchor to
            // look for. Pictures are examined as pictures, other targets as pages.
            if (!need(at, targetPath, picture ? MediaKind::Picture : MediaKind::Page,
                      "link target"))
                continue;
            if (!html) continue;
            const HtmlPage* linked = pageAt(targetPath);
            if (!anchor.empty() && linked && !linked->anchors.count(anchor))
                report(at, "link to " + QuoteText(reference.target) + ": " + relative(targetPath) +
                               " has no anchor \"" + anchor + "\"");
            // Only links that name a page are queued; one to an anchor on the same page leads
            // nowhere new. A page queued more than once is sorted out by the followed set.
            if (!target.empty()) toFollow.push_back(targetPath);
        }
    }
}

// ---- capacities of the lists
// ---------------------------------------------------------------------

void Checker::unitsPerGroup() {
    // The five kinds of content are added up because they share one list on the selection screen:
    // 100 texts and 60 dialogues in a group exceed 150 together. Sentences count by package, not
    // singly.
    std::map<int, size_t> units;
    for (const TTekst& text : Course._teksty)
        ++units[text.Group];
    for (const TPaczka& package : Course._paczki)
        ++units[package.Group];
    for (const TKursCwicz& exercise : Course._kurs_cwicz)
        ++units[exercise.Group];
    for (const TDialog& dialog : Course._Dialogi)
        ++units[dialog.Group];
    for (const TOtwarte& exercise : Course._otwarte)
        ++units[exercise.Group];
    // A group's number is also its line in the groups file, so it serves as the reported line.
    // Numbers outside the file are left out, as checkGroup() has reported those units.
    for (const Language& language : m_languages)
        if (language.groups)
            for (const auto& [group, count] : units)
                if (count > kUnitsPerGroup && group >= 1 &&
                    group <= static_cast<int>(language.groups->size()))
                    report(language.groupsFile, group,
                           "group " + std::to_string(group) + " holds " + std::to_string(count) +
                               " units; the selection screen lists at most 150");

    size_t films = 0, recordings = 0;
    // The conditional picks the counter that the 1 is added to, so each text lands in exactly one
    // of the two lists.
    for (const TTekst& text : Course._teksty)
        (m_filmTexts.count(std::to_string(text.Number)) ? films : recordings) += 1;
    // Packages and picture exercises fill one list on the choice screen, so their sum is what
    // counts: 120 and 90 make 210 and are reported, though neither is over 200 alone.
    const std::pair<size_t, std::string> lists[] = {
        {films, "texts with a film"},
        {recordings, "texts with a recording"},
        {Course._paczki.size() + Course._kurs_cwicz.size(),
         "sentence packages and picture exercises"},
        {Course._Dialogi.size(), "dialogues"},
    };
    for (const auto& [count, what] : lists)
        if (count > kChoiceRows)
            report(G.ProgramDir, 0,
                   "the course has " + std::to_string(count) + " " + what +
                       "; the selective choice screen lists at most 200");
}

CourseCheckResult Checker::run() {
    // The working folder is kept and put back at the end, so that a check leaves it as it was for
    // the caller. Path cache, globals and Course are emptied first, because the results of an
    // earlier check would otherwise be taken for this course's.
    m_previousCurrent = QDir::currentPath().toStdString();
    ClearPathCache();
    ResetGlobals();
    Course = {};

    // The order is fixed by what each phase leaves behind: installation() gives the paths and
    // edition, the languages give groups and names for course(), and the pictures, help pages and
    // list sizes come last because they go by the course content or the paths. If installation()
    // fails, its problems are still sorted and returned.
    if (installation()) {
        if (!FolderExists(G.ProgramDir + "Lang_r\\0"))
            report(G.ProgramDir + "Lang_r\\0", 0,
                   "interface folder not found (the program starts in language 0)");
        // Folders that do not exist are passed over; only a missing language 0 has been reported
        // above. A course may thus have one interface language or both.
        for (int number : {0, 1})
            if (FolderExists(G.ProgramDir + "Lang_r\\" + std::to_string(number)))
                interfaceLanguage(number);
        compareGroups();
        buttonPictures();
        course();
        programPictures();
        helpPages();
        unitsPerGroup();
        m_result.summary.languages = static_cast<int>(m_languages.size());
    }
    m_result.summary.filesChecked = m_media.filesLookedUp();

    std::stable_sort(m_result.problems.begin(), m_result.problems.end(),
                     [](const CourseProblem& a, const CourseProblem& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    QDir::setCurrent(QString::fromStdString(m_previousCurrent));
    // Only the language goes back to 0; G and Course otherwise keep what the checked course left
    // in them, so a caller who wants another course has to load it afresh.
    G.LangNumber = 0;
    G.LangDir = LangDirOf(0);
    return m_result;
}

} // namespace

CourseCheckResult CheckCourse(const std::string& folder) {
    return Checker(folder).run();
}

std::string FormatProblem(const CourseProblem& problem, const std::string& shownFolder) {
    std::string file = shownFolder;
    if (!problem.file.empty()) {
        if (!file.empty() && file.back() != '/') file += '/';
        file += problem.file;
    }
    return file + (problem.line > 0 ? ":" + std::to_string(problem.line) : std::string()) + ": " +
           problem.message;
}

namespace {
// The plural is made by adding "s" for any number but 1, 0 included, so what must be a word that
// takes a plain "s": "1 text", "0 texts", "3 picture exercises".
std::string counted(int n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}
} // namespace

std::string FormatSummary(const CourseCheckSummary& s, const std::string& shownFolder) {
    return shownFolder + ": " + editionName(s.edition) + " edition, " +
           counted(s.languages, "interface language") + ", " + counted(s.texts, "text") + " with " +
           counted(s.textExercises, "exercise") + ", " + counted(s.sentences, "sentence") + " in " +
           counted(s.packages, "package") + ", " + counted(s.pictureExercises, "picture exercise") +
           " with " + counted(s.pictureItems, "item") + ", " +
           counted(s.openExercises, "open exercise") + ", " + counted(s.dialogues, "dialogue") +
           "; " + counted(s.filesChecked, "file") + " checked";
}
