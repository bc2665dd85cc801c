#pragma once
// TMultipleChoiceState: the questions of a multiple-choice exercise, the learner's marks, and
// the check that scores them.
//
// Questions and answers are indexed from 0 (question q; answer a of it is item a + 2, the
// question itself being item 1). Positions on screen belong to the screen.

#include "exercises/multiple_choice_content.h"

#include <array>
#include <string>

// The marks of one answer.
struct TMcMarks {
    bool Chosen = false;  // the learner's mark; after the check, also the correct answer
    bool Wrong = false;   // chosen but not correct
    bool Flagged = false; // shows the exclamation mark after the check
};

struct TMcScore {
    int Good = 0; // questions answered rightly
    int Bad = 0;  // the others, unanswered and answerless ones included
};

class TMultipleChoiceState {
public:
    // Reads the questions from the exercise body after its "MC#", as the screen shows them
    // (at most 10, of at most 4 answers), in the content's order, with every mark cleared.
    void Load(const std::string& content);
    // Swaps the answers of each question with two or more of them four times, each time two
    // different ones drawn from the program's generator; the question never moves and the
    // correct item follows its answer. The caller seeds the generator.
    void Shuffle();

    // The learner marks answer a of question q, alone in its question. Refused (false) after
    // the check and for a question or answer that does not exist; choosing the chosen answer
    // again keeps it chosen.
    bool Choose(int q, int a);

    // Scores every question once: right when its correct answer is the one chosen. A chosen
    // wrong answer is marked wrong and flagged; an unanswered question has its correct answer
    // flagged; the correct answer of every question is then shown as chosen. A question
    // without answers counts as not right. A second check changes nothing and gives the same
    // score.
    TMcScore Check();

    int QuestionCount() const { return m_questionCount; }
    // The items of each question: its text and then its answers.
    const std::array<int, kMcMaxQuestions>& ItemCount() const { return m_itemCount; }
    int AnswerCount(int q) const { return m_itemCount[static_cast<size_t>(q)] - 1; }
    // Items()[q][i - 1] is item i of question q, as shuffled.
    const std::array<std::array<std::string, kMcMaxItems>, kMcMaxQuestions>& Items() const {
        return m_items;
    }
    // The correct item, counted from 1 (2 .. 5); 0 for a question without answers.
    const std::array<int, kMcMaxQuestions>& CorrectItem() const { return m_correctItem; }
    // Marks()[q][a]: the marks of answer a of question q.
    const std::array<std::array<TMcMarks, kMcMaxAnswers>, kMcMaxQuestions>& Marks() const {
        return m_marks;
    }
    bool Checked() const { return m_checked; }
    const TMcScore& Score() const { return m_score; } // of the check, once done

private:
    int m_questionCount = 0;
    std::array<int, kMcMaxQuestions> m_itemCount{};
    std::array<std::array<std::string, kMcMaxItems>, kMcMaxQuestions> m_items;
    std::array<int, kMcMaxQuestions> m_correctItem{};
    std::array<std::array<TMcMarks, kMcMaxAnswers>, kMcMaxQuestions> m_marks;
    bool m_checked = false;
    TMcScore m_score;
};
