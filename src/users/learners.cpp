#include "users/learners.h"

#include "app/globals.h"
#include "app/settings.h"
#include "app/text_helpers.h"
#include "lessons/results_build.h"
#include "lessons/results_store.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"

std::vector<TLearner> Learners;

std::string LearnersFilePath() { return G.ProgramDir + "usr.t"; }

std::vector<TLearner> ParseLearners(const std::vector<std::string>& lines, const std::string& file) {
    std::vector<TLearner> learners;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string line = Trim(lines[i]);
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string number = line.substr(0, equals);
        // A plain decimal number: no blanks around it, unlike what IntOfText would accept.
        if (number.empty() || number != Trim(number))
            throw FileError(file, lineNumber, "'" + number + "' is not a valid integer value");
        TLearner learner;
        try {
            learner.Number = IntOfText(number);
        } catch (const ConversionError& e) {
            throw FileError(file, lineNumber, e.what());
        }
        learner.Name = Trim(line.substr(equals + 1));
        if (learners.size() >= kLearnerCapacity)
            throw FileError(file, lineNumber, "more than " + std::to_string(kLearnerCapacity) + " learners");
        learners.push_back(learner);
    }
    return learners;
}

void ReadLearners() {
    Learners.clear();
    const std::string path = LearnersFilePath();
    if (!PathExists(path)) return;
    Learners = ParseLearners(ReadTextLines(path), path);
}

void WriteLearners() {
    std::vector<std::string> lines;
    for (const TLearner& learner : Learners) lines.push_back(std::to_string(learner.Number) + "=" + Trim(learner.Name));
    WriteFileAtomic(LearnersFilePath(), JoinLinesCrLf(lines));
}

AddLearnerResult AddLearner(const std::string& name) {
    const std::string trimmed = Trim(name);
    int largest = 0;
    for (const TLearner& learner : Learners) {
        if (LowerAZ(learner.Name) == LowerAZ(trimmed)) return AddLearnerResult::Duplicate;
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

std::string damagedMessage(const std::string& what, const std::string& file, const std::string& copy) {
    return ToCp1250(QString::fromUtf8("Plik %1 (%2) był uszkodzony: odczytano jego pełne rekordy, a cały plik "
                                      "zachowano jako %3.")
                        .arg(QString::fromUtf8(what.c_str()), ResolvePath(file), ResolvePath(copy)));
}

} // namespace

LoginReport LogInLearner(int position, const std::function<void()>& closeLoginWindow, int newLearnerLang) {
    LoginReport report;
    const TLearner& learner = Learners.at(static_cast<size_t>(position - 1));
    G.LearnerDir = G.ProgramDir + std::to_string(learner.Number);
    if (G.LearnerDir.back() != '\\' && G.LearnerDir.back() != '/') G.LearnerDir += '\\';
    if (!MakeFolder(G.LearnerDir)) throw FileError(G.LearnerDir, 0, "cannot create the learner's folder");

    const ResultsLoad results = LoadResults();
    if (results.damaged) report.problems.push_back(damagedMessage("wyników", ResultsFilePath(), results.damagedCopy));
    if (Results.empty()) {
        BuildResultsTable();
        SaveResults();
    }

    const RepetitionsLoad repetitions = LoadRepetitions();
    if (repetitions.damaged)
        report.problems.push_back(damagedMessage("powtórek", RepetitionFilePath(), repetitions.damagedCopy));
    if (repetitions.leftOut > 0)
        report.problems.push_back(ToCp1250(QString::fromUtf8("Plik powtórek %1 ma więcej niż %2 pozycji; "
                                                             "pominięto %3.")
                                               .arg(ResolvePath(RepetitionFilePath()))
                                               .arg(kRepetitionCapacity)
                                               .arg(repetitions.leftOut)));

    if (closeLoginWindow) closeLoginWindow();
    try {
        LoadSettings(newLearnerLang);
    } catch (const FileError& e) {
        // The learner works on with the usual settings; the file is left as it is, to be
        // mended or replaced when the learner saves the options.
        G.Settings = DefaultSettings();
        G.LangNumber = 0;
        G.LangDir = LangDirOf(0);
        if (OnReloadInterface) OnReloadInterface();
        report.problems.push_back(ToCp1250(QString::fromUtf8("Błąd w pliku ustawień %1, wiersz %2: %3")
                                               .arg(ResolvePath(e.file()))
                                               .arg(e.line())
                                               .arg(QString::fromUtf8(e.what()))));
    }
    return report;
}
