/*
 * Keeps text, truth, marks and verdict of a statement in parallel arrays under one index. Load
 * comes first and resets them all. Shuffle belongs between Load and the first mark, because it
 * moves texts and truths but leaves the marks where they are. Check then closes the exercise: no
 * mark is taken until the next Load.
 */
#include "exercises/true_false_state.h"

#include "platform/random.h"

#include <tuple>
#include <utility>

void TTrueFalseState::Load(const std::string& content, int langNumber) {
    m_statementCount = 0;
    m_statements.fill(std::string());
    m_isTrue.fill(false);
    m_markedTrue.fill(false);
    m_markedFalse.fill(false);
    m_verdicts.fill(TTfVerdict::NotChecked);
    m_checked = false;
    m_score = TTfScore();

    // Content beyond the screen's limits is cut: at most 18 statements.
    const TTfContent parsed = ParseTfContent(content);
    std::tie(m_trueTitle, m_falseTitle) = TfTitlesFor(parsed, langNumber);
    for (const TTfStatement& statement : parsed.Statements) {
        if (m_statementCount == kTfMaxStatements) break;
        m_statements[static_cast<size_t>(m_statementCount)] = statement.Text;
        m_isTrue[static_cast<size_t>(m_statementCount)] = statement.IsTrue;
        ++m_statementCount;
    }
}

void TTrueFalseState::Shuffle() {
    if (m_statementCount < 2) return; // nothing to swap (and no two different statements to draw)
    for (int round = 0; round < m_statementCount; ++round) {
        int i = 0, j = 0;
        // Equal draws are repeated, which can end only with two or more statements; the test above
        // sees to that.
        do {
            i = Random(m_statementCount);
            j = Random(m_statementCount);
        } while (i == j);
        std::swap(m_statements[static_cast<size_t>(i)], m_statements[static_cast<size_t>(j)]);
        // The truth moves with its text, or the check would judge the wrong statement.
        std::swap(m_isTrue[static_cast<size_t>(i)], m_isTrue[static_cast<size_t>(j)]);
    }
}

bool TTrueFalseState::choose(int k, bool asTrue) {
    if (m_checked || k < 0 || k >= m_statementCount) return false;
    m_markedTrue[static_cast<size_t>(k)] = asTrue;
    m_markedFalse[static_cast<size_t>(k)] = !asTrue;
    return true;
}

bool TTrueFalseState::ChooseTrue(int k) {
    return choose(k, true);
}

bool TTrueFalseState::ChooseFalse(int k) {
    return choose(k, false);
}

TTfScore TTrueFalseState::Check() {
    if (m_checked) return m_score;
    m_checked = true;
    m_score = TTfScore();
    for (size_t k = 0; k < static_cast<size_t>(m_statementCount); ++k) {
        // Only the mark that fits the truth counts as right, so an unanswered statement falls
        // through to Missing.
        if (m_isTrue[k] ? m_markedTrue[k] : m_markedFalse[k]) {
            m_verdicts[k] = TTfVerdict::Right;
            ++m_score.Good;
        } else if (!m_markedTrue[k] && !m_markedFalse[k]) {
            m_verdicts[k] = TTfVerdict::Missing;
        } else {
            m_verdicts[k] = m_markedTrue[k] ? TTfVerdict::TrueForFalse : TTfVerdict::FalseForTrue;
        }
    }
    // Missing answers count as bad: 10 statements with 6 right give 4, even if 3 of those were
    // left blank.
    m_score.Bad = m_statementCount - m_score.Good;
    return m_score;
}

bool TTrueFalseState::Flagged(int k) const {
    // k has to be an index of the array, 0 to 17; rows without a statement stay NotChecked and are
    // not flagged.
    const TTfVerdict verdict = m_verdicts[static_cast<size_t>(k)];
    return verdict != TTfVerdict::NotChecked && verdict != TTfVerdict::Right;
}
