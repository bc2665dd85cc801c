#include "exercises/true_false_state.h"

#include "platform/random.h"

#include <tuple>
#include <utility>

void TTrueFalseState::Load(const std::string& content, int langNumber) {
    StatementCount = 0;
    Statements.fill(std::string());
    IsTrue.fill(false);
    MarkedTrue.fill(false);
    MarkedFalse.fill(false);
    Verdicts.fill(TTfVerdict::NotChecked);
    Checked = false;
    Score = TTfScore();

    // Content beyond the screen's limits is cut: at most 18 statements.
    const TTfContent parsed = ParseTfContent(content);
    std::tie(TrueTitle, FalseTitle) = TfTitlesFor(parsed, langNumber);
    for (const TTfStatement& statement : parsed.Statements) {
        if (StatementCount == kTfMaxStatements) break;
        Statements[static_cast<size_t>(StatementCount)] = statement.Text;
        IsTrue[static_cast<size_t>(StatementCount)] = statement.IsTrue;
        ++StatementCount;
    }
}

void TTrueFalseState::Shuffle() {
    if (StatementCount < 2) return; // nothing to swap (and no two different statements to draw)
    for (int round = 0; round < StatementCount; ++round) {
        int i = 0, j = 0;
        do {
            i = Random(StatementCount);
            j = Random(StatementCount);
        } while (i == j);
        std::swap(Statements[static_cast<size_t>(i)], Statements[static_cast<size_t>(j)]);
        std::swap(IsTrue[static_cast<size_t>(i)], IsTrue[static_cast<size_t>(j)]);
    }
}

bool TTrueFalseState::choose(int k, bool asTrue) {
    if (Checked || k < 0 || k >= StatementCount) return false;
    MarkedTrue[static_cast<size_t>(k)] = asTrue;
    MarkedFalse[static_cast<size_t>(k)] = !asTrue;
    return true;
}

bool TTrueFalseState::ChooseTrue(int k) {
    return choose(k, true);
}

bool TTrueFalseState::ChooseFalse(int k) {
    return choose(k, false);
}

TTfScore TTrueFalseState::Check() {
    if (Checked) return Score;
    Checked = true;
    Score = TTfScore();
    for (size_t k = 0; k < static_cast<size_t>(StatementCount); ++k) {
        if (IsTrue[k] ? MarkedTrue[k] : MarkedFalse[k]) {
            Verdicts[k] = TTfVerdict::Right;
            ++Score.Good;
        } else if (!MarkedTrue[k] && !MarkedFalse[k]) {
            Verdicts[k] = TTfVerdict::Missing;
        } else {
            Verdicts[k] = MarkedTrue[k] ? TTfVerdict::TrueForFalse : TTfVerdict::FalseForTrue;
        }
    }
    Score.Bad = StatementCount - Score.Good;
    return Score;
}

bool TTrueFalseState::Flagged(int k) const {
    const TTfVerdict verdict = Verdicts[static_cast<size_t>(k)];
    return verdict != TTfVerdict::NotChecked && verdict != TTfVerdict::Right;
}
