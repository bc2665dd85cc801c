/*
 * Keeps the learner table in step with usr.t and makes one entry the current learner. ReadLearners
 * fills Learners, AddLearner appends to it and rewrites the file, and LogInLearner takes a place
 * in it, counted from 1. A login points G.LearnerDir at the learner's folder before it touches any
 * of their files, then loads results, repetitions and settings in that order. A FileError in the
 * first two undoes the login and is thrown on, while one in the settings only adds a message to
 * LoginReport.
 */
#include "users/learners.h"

#include "base/globals.h"
#include "base/navigation.h"
#include "base/settings.h"
#include "base/text_helpers.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_build.h"
#include "results/results_store.h"

#include <QFileInfo>

std::vector<TLearner> Learners;

// The file lies directly in WritableDir, beside the numbered learner folders that LogInLearner
// makes.
std::string LearnersFilePath() {
    return WritableDir() + "usr.t";
}

// The order of the lines becomes the order of the places in the table. The first "=" splits a
// line, so " 3=Anna=B " gives number 3 and the name "Anna=B".
std::vector<TLearner> ParseLearners(const std::vector<std::string>& lines, const std::string& file,
                                    int* leftOut) {
    std::vector<TLearner> learners;
    if (leftOut) *leftOut = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Counts skipped lines too, so that an error names the line as a text editor shows it.
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string line = Trim(lines[i]);
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // This test comes before the number is checked: past the 250th learner a line with a bad
        // number is counted, not thrown. A file with 252 learner lines gives leftOut 2.
        if (learners.size() >= kLearnerCapacity) {
            // The program starts with the learners it has room for; the rest stay in the
            // file, which is not rewritten while the table is full.
            if (leftOut) ++*leftOut;
            continue;
        }
        const std::string number = line.substr(0, equals);
        // A plain decimal number: no blanks around it, unlike what IntOfText would accept.
        if (number.empty() || number != Trim(number))
            throw FileError(file, lineNumber, "'" + number + "' is not a valid integer value");
        TLearner learner;
        // A ConversionError knows neither file nor line, so it is turned into a FileError that
        // carries both.
        try {
            learner.Number = IntOfText(number);
        } catch (const ConversionError& e) {
            throw FileError(file, lineNumber, e.what());
        }
        // The name may come out empty, as from "5="; the learner is still listed, but TForm9
        // offers no OK for them.
        learner.Name = Trim(line.substr(equals + 1));
        learners.push_back(learner);
    }
    return learners;
}

int ReadLearners() {
    // Emptied first, so the table stays empty when the file is missing or ParseLearners throws.
    Learners.clear();
    const std::string path = LearnersFilePath();
    if (!PathExists(path)) return 0;
    int leftOut = 0;
    Learners = ParseLearners(ReadTextLines(path), path, &leftOut);
    return leftOut;
}

std::string LearnersLeftOutMessage(int leftOut) {
    return ToCp1250(
        QString::fromUtf8("Plik uczniów %1 zawiera więcej uczniów, niż program może obsłużyć. "
                          "Wczytano pierwszych %2, pominięto %3.")
            .arg(ResolvePath(LearnersFilePath()))
            .arg(kLearnerCapacity)
            .arg(leftOut));
}

void WriteLearners() {
    std::vector<std::string> lines;
    for (const TLearner& learner : Learners)
        lines.push_back(std::to_string(learner.Number) + "=" + Trim(learner.Name));
    WriteFileAtomic(LearnersFilePath(), JoinLinesCrLf(lines));
}

// The name is compared before room is checked, so a known name gives Duplicate even when the table
// is full. An empty name is not refused here; TForm10 asks for two characters before it calls
// this.
AddLearnerResult AddLearner(const std::string& name) {
    const std::string trimmed = Trim(name);
    int largest = 0;
    for (const TLearner& learner : Learners) {
        if (LowerAZ(learner.Name) == LowerAZ(trimmed)) return AddLearnerResult::Duplicate;
        // The new number is one past the largest, not the first gap: 1, 2 and 5 give 6. No listed
        // learner then shares a folder with the new one. An empty table gives 1.
        largest = std::max(largest, learner.Number);
    }
    if (Learners.size() >= kLearnerCapacity) return AddLearnerResult::Full;
    Learners.push_back({largest + 1, trimmed.substr(0, kLearnerNameLength)});
    try {
        WriteLearners();
    } catch (...) {
        Learners.pop_back(); // the table stays as the file is
        throw;
    }
    return AddLearnerResult::Added;
}

namespace {

// The first argument is UTF-8 and names the kind of file in the form the Polish sentence needs;
// the result is Windows-1250, as LoginReport holds it.
std::string damagedMessage(const std::string& what, const std::string& file,
                           const std::string& copy) {
    return ToCp1250(
        QString::fromUtf8("Plik %1 (%2) był uszkodzony: odczytano jego pełne rekordy, a cały plik "
                          "zachowano jako %3.")
            .arg(QString::fromUtf8(what.c_str()), ResolvePath(file), ResolvePath(copy)));
}

// Reads the learner's results; builds them for a new learner and fits them to the course
// otherwise. A file that lost records on the way is kept whole beside itself first.
void loadResultsForLogin(LoginReport& report) {
    const ResultsLoad load = LoadResults();
    bool save = load.damaged; // the file is mended at once, so that the copy is made once
    QString message;
    if (load.damaged)
        message = FromCp1250(damagedMessage("wyników", ResultsFilePath(), load.damagedCopy));
    // No record at all means that there is nothing to fit, so the table is built from the course,
    // also after a damaged file that yielded no whole record.
    if (ResultsStore.Results.empty()) {
        BuildResultsTable();
        save = true;
    } else {
        const ResultsFit fit = FitResultsToCourse();
        save = save || fit.rebuilt;
        if (fit.dropped > 0) {
            // A copy made by LoadResults is used again. Otherwise the file is copied now, while it
            // still holds the dropped records, because SaveResults below overwrites it.
            std::string copy = load.damagedCopy;
            if (copy.empty()) {
                const auto bytes = ReadFileBytes(ResultsFilePath());
                // Without the bytes there can be no copy, so the login fails before anything is
                // overwritten. The words "cannot read" also choose the verb in
                // LoginFailureMessage.
                if (!bytes) throw FileError(ResultsFilePath(), 0, "cannot read the file");
                copy = KeepDamagedCopy(ResultsFilePath(), *bytes);
            }
            // Replaces the message about damage, since this text already tells of it and names the
            // copy. The branch for added exercises appends instead, because it says nothing of
            // damage.
            message = QString::fromUtf8(
                          "Plik wyników %1 był uszkodzony albo nie pasował do kursu: %2 jego "
                          "rekordów nie odpowiadało żadnemu ćwiczeniu. Cały plik zachowano jako "
                          "%3, a tabelę wyników odtworzono z kursu, przenosząc do niej wyniki "
                          "%4 ćwiczeń.")
                          .arg(ResolvePath(ResultsFilePath()))
                          .arg(fit.dropped)
                          .arg(ResolvePath(copy))
                          .arg(fit.carried);
        } else if (fit.added > 0) {
            if (!message.isEmpty()) message += ' ';
            message += QString::fromUtf8(
                           "Kurs ma ćwiczenia, których nie było w tabeli wyników (%1); dodano je "
                           "do niej. Dotychczasowe wyniki zostały zachowane.")
                           .arg(fit.added);
        }
    }
    // Must stay after the copy is made. If the save throws, the login fails and the message
    // gathered here is not reported.
    if (save) SaveResults();
    if (!message.isEmpty()) report.problems.push_back(ToCp1250(message));
}

void loadRepetitionsForLogin(LoginReport& report) {
    // Damage and overflow are separate problems, so one file can add two messages.
    const RepetitionsLoad repetitions = LoadRepetitions();
    if (repetitions.damaged) {
        report.problems.push_back(
            damagedMessage("powtórek", RepetitionFilePath(), repetitions.damagedCopy));
        // The copy holds the whole file; mending it now keeps a copy from being made at
        // every login.
        SaveRepetitions();
    }
    if (repetitions.leftOut > 0)
        report.problems.push_back(
            ToCp1250(QString::fromUtf8("Plik powtórek %1 ma więcej niż %2 pozycji; "
                                       "pominięto %3.")
                         .arg(ResolvePath(RepetitionFilePath()))
                         .arg(kRepetitionCapacity)
                         .arg(repetitions.leftOut)));
}

} // namespace

std::string LoginFailureMessage(const FileError& error) {
    // FileError says what failed, then after ": " the system's reason.
    const std::string what = error.what();
    // Only the first ": " splits the text: "cannot write: disk full" gives "disk full" as the
    // reason. A text without one, such as "cannot read the file", is shown whole.
    const size_t colon = what.find(": ");
    const QString reason =
        QString::fromLocal8Bit(colon == std::string::npos ? what : what.substr(colon + 2));
    const QString local = ResolvePath(error.file());
    // A folder is told from a file by its closing slash alone, which is why LogInLearner ends
    // LearnerDir with one.
    const bool isFolder = error.file().ends_with('\\') || error.file().ends_with('/');
    QString text;
    if (isFolder)
        text = QString::fromUtf8("Nie można zalogować ucznia: nie da się utworzyć jego folderu %1.")
                   .arg(local);
    else
        text =
            QString::fromUtf8("Nie można zalogować ucznia: w folderze %1 nie da się %2 pliku %3.")
                .arg(QFileInfo(local).path(),
                     QString::fromUtf8(what.starts_with("cannot read") ? "odczytać" : "zapisać"),
                     QFileInfo(local).fileName());
    return ToCp1250(text + QString::fromUtf8("\rPrzyczyna: ") + reason);
}

LoginReport LogInLearner(int position, const std::function<void()>& closeLoginWindow,
                         int newLearnerLang) {
    LoginReport report;
    // For a position of 0 or past the end, at() throws std::out_of_range before any global is
    // changed.
    const TLearner& learner = Learners.at(static_cast<size_t>(position - 1));
    // The folder is named after the number, not the place or the name: learner 7 in third place
    // gets the folder 7.
    G.LearnerDir = WritableDir() + std::to_string(learner.Number);
    if (G.LearnerDir.back() != '\\' && G.LearnerDir.back() != '/') G.LearnerDir += '\\';
    try {
        // The folder must exist before results are saved into it, and leftovers of cut writes go
        // before the files are read.
        MakeFolderOrThrow(G.LearnerDir);
        RemoveWriteLeftovers({ResultsFilePath(), RepetitionFilePath(), SettingsFilePath()});
        loadResultsForLogin(report);
        loadRepetitionsForLogin(report);
    } catch (const FileError&) {
        // Nobody is logged in: nothing may be saved into this folder, nor another learner's.
        G.LearnerDir.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        throw;
    }

    // Called only once results and repetitions are loaded, so a login that fails keeps its window
    // open. Settings come later because an error in them does not stop the login.
    if (closeLoginWindow) closeLoginWindow();
    try {
        LoadSettings(newLearnerLang);
    } catch (const FileError& e) {
        // The learner works on with the usual settings; the file is left as it is, to be
        // mended or replaced when the learner saves the options.
        G.Settings = DefaultSettings();
        // A new learner's chosen language may be in force by now; it goes back to language 0 with
        // the default settings, and the interface is reloaded to match.
        G.LangNumber = 0;
        G.LangDir = LangDirOf(0);
        if (Navigation.OnReloadInterface) Navigation.OnReloadInterface();
        report.problems.push_back(
            ToCp1250(QString::fromUtf8("Błąd w pliku ustawień %1, wiersz %2: %3")
                         .arg(ResolvePath(e.file()))
                         .arg(e.line())
                         .arg(QString::fromUtf8(e.what()))));
    }
    return report;
}
