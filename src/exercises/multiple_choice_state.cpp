#include "exercises/multiple_choice_state.h"

#include "platform/random.h"

#include <utility>

void TMultipleChoiceState::Load(const std::string& content) {
    QuestionCount = 0;
    ItemCount.fill(0);
    CorrectItem.fill(0);
    for (auto& question : Items)
        question.fill(std::string());
    for (auto& question : Marks)
        question.fill(TMcMarks());
    Checked = false;
    Score = TMcScore();

    // Content beyond the screen's limits is cut: at most 10 questions of at most 4 answers.
    for (const TMcQuestion& question : McScreenQuestions(ParseMcContent(content))) {
        const size_t q = static_cast<size_t>(QuestionCount++);
        ItemCount[q] = static_cast<int>(question.Items.size());
        for (size_t i = 0; i < question.Items.size(); ++i)
            Items[q][i] = question.Items[i];
        CorrectItem[q] = question.CorrectItem;
    }
}

void TMultipleChoiceState::Shuffle() {
    for (int q = 0; q < QuestionCount; ++q) {
        const size_t qi = static_cast<size_t>(q);
        const int answers = AnswerCount(q);
        if (answers < 2) continue; // nothing to swap (and no two different answers to draw)
        for (int round = 0; round < 4; ++round) {
            int i = 0, j = 0;
            do {
                i = 2 + Random(answers);
                j = 2 + Random(answers);
            } while (i == j);
            std::swap(Items[qi][static_cast<size_t>(i - 1)], Items[qi][static_cast<size_t>(j - 1)]);
            if (CorrectItem[qi] == i)
                CorrectItem[qi] = j;
            else if (CorrectItem[qi] == j)
                CorrectItem[qi] = i;
        }
    }
}

bool TMultipleChoiceState::Choose(int q, int a) {
    if (Checked || q < 0 || q >= QuestionCount || a < 0 || a >= AnswerCount(q)) return false;
    for (TMcMarks& other : Marks[static_cast<size_t>(q)])
        other.Chosen = false;
    Marks[static_cast<size_t>(q)][static_cast<size_t>(a)].Chosen = true;
    return true;
}

TMcScore TMultipleChoiceState::Check() {
    if (Checked) return Score;
    Checked = true;
    Score = TMcScore();
    for (int q = 0; q < QuestionCount; ++q) {
        auto& marks = Marks[static_cast<size_t>(q)];
        const int answers = AnswerCount(q);
        const int c = CorrectItem[static_cast<size_t>(q)] - 2; // the correct answer's index
        if (answers < 1 || c < 0 || c >= answers) continue;    // no answers: not right
        bool anyChosen = false;
        for (int a = 0; a < answers; ++a)
            anyChosen = anyChosen || marks[static_cast<size_t>(a)].Chosen;
        TMcMarks& correct = marks[static_cast<size_t>(c)];
        if (!anyChosen) correct.Flagged = true;
        if (correct.Chosen) ++Score.Good;
        for (int a = 0; a < answers; ++a) {
            TMcMarks& mark = marks[static_cast<size_t>(a)];
            if (a != c && mark.Chosen) {
                mark.Wrong = true;
                mark.Flagged = true;
            }
        }
        correct.Chosen = true;
    }
    Score.Bad = QuestionCount - Score.Good;
    return Score;
}
