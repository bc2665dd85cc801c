/*
 * Holds the questions of a multiple-choice exercise and scores them. Load comes first, since it
 * clears the marks, the score and the checked flag; Shuffle then swaps answers while m_correctItem
 * follows the right one. Choose records marks until Check, which sets m_checked, counts the good
 * questions and turns the marks into what is shown afterwards. Shuffling reorders m_items but not
 * m_marks, so it belongs before the first Choose.
 */
#include "exercises/multiple_choice_state.h"

#include "platform/random.h"

#include <utility>

void TMultipleChoiceState::Load(const std::string& content) {
    m_questionCount = 0;
    m_itemCount.fill(0);
    m_correctItem.fill(0);
    for (auto& question : m_items)
        question.fill(std::string());
    for (auto& question : m_marks)
        question.fill(TMcMarks());
    m_checked = false;
    m_score = TMcScore();

    // Content beyond the screen's limits is cut: at most 10 questions of at most 4 answers.
    for (const TMcQuestion& question : McScreenQuestions(ParseMcContent(content))) {
        const size_t q = static_cast<size_t>(m_questionCount++);
        // The count includes the question's own text, which is why AnswerCount is one less: a
        // question with three answers stores 4.
        m_itemCount[q] = static_cast<int>(question.Items.size());
        for (size_t i = 0; i < question.Items.size(); ++i)
            m_items[q][i] = question.Items[i];
        m_correctItem[q] = question.CorrectItem;
    }
}

void TMultipleChoiceState::Shuffle() {
    for (int q = 0; q < m_questionCount; ++q) {
        const size_t qi = static_cast<size_t>(q);
        const int answers = AnswerCount(q);
        if (answers < 2) continue; // nothing to swap (and no two different answers to draw)
        for (int round = 0; round < 4; ++round) {
            int i = 0, j = 0;
            do {
                // Answers are items 2 to answers + 1, and item i sits at index i - 1. With i = 2
                // and j = 4, indexes 1 and 3 swap and a correct item of 2 becomes 4.
                i = 2 + Random(answers);
                j = 2 + Random(answers);
            } while (i == j);
            std::swap(m_items[qi][static_cast<size_t>(i - 1)],
                      m_items[qi][static_cast<size_t>(j - 1)]);
            if (m_correctItem[qi] == i)
                m_correctItem[qi] = j;
            else if (m_correctItem[qi] == j)
                m_correctItem[qi] = i;
        }
    }
}

bool TMultipleChoiceState::Choose(int q, int a) {
    if (m_checked || q < 0 || q >= m_questionCount || a < 0 || a >= AnswerCount(q)) return false;
    for (TMcMarks& other : m_marks[static_cast<size_t>(q)])
        other.Chosen = false;
    m_marks[static_cast<size_t>(q)][static_cast<size_t>(a)].Chosen = true;
    return true;
}

TMcScore TMultipleChoiceState::Check() {
    if (m_checked) return m_score;
    m_checked = true;
    m_score = TMcScore();
    for (int q = 0; q < m_questionCount; ++q) {
        auto& marks = m_marks[static_cast<size_t>(q)];
        const int answers = AnswerCount(q);
        const int c = m_correctItem[static_cast<size_t>(q)] - 2; // the correct answer's index
        if (answers < 1 || c < 0 || c >= answers) continue;      // no answers: not right
        bool anyChosen = false;
        for (int a = 0; a < answers; ++a)
            anyChosen = anyChosen || marks[static_cast<size_t>(a)].Chosen;
        TMcMarks& correct = marks[static_cast<size_t>(c)];
        if (!anyChosen) correct.Flagged = true;
        if (correct.Chosen) ++m_score.Good;
        for (int a = 0; a < answers; ++a) {
            TMcMarks& mark = marks[static_cast<size_t>(a)];
            if (a != c && mark.Chosen) {
                mark.Wrong = true;
                mark.Flagged = true;
            }
        }
        // Set after the scoring: done earlier, it would make an unanswered or wrong question count
        // as good.
        correct.Chosen = true;
    }
    // Subtraction puts the questions skipped above among the bad ones.
    m_score.Bad = m_questionCount - m_score.Good;
    return m_score;
}
