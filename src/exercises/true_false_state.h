#pragma once
// TTrueFalseState: the statements of a true/false exercise, the learner's "true" and "false"
// marks, and the check that judges and scores them.
//
// Statements are indexed from 0 (statement k on the screen, whose boxes have tag k, is index
// k - 1). Where the boxes and marks lie belongs to the screen.

#include "exercises/true_false_content.h"

#include <array>
#include <string>

// What the check found for one statement.
enum class TTfVerdict {
    NotChecked,
    Right,        // marked as it is
    Missing,      // marked neither way
    TrueForFalse, // a false statement marked true
    FalseForTrue, // a true statement marked false
};

struct TTfScore {
    int Good = 0; // statements marked as they are
    int Bad = 0;  // the others, unanswered ones included
};

class TTrueFalseState {
public:
    // Reads the column titles of the interface language and the statements (at most 18) from
    // the exercise body after its "TF#", in the content's order, with every mark cleared.
    void Load(const std::string& content, int langNumber);
    // As many rounds as there are statements, each swapping two different statements drawn
    // from the program's generator. The caller seeds the generator.
    void Shuffle();

    // The learner marks statement k true (or false), which clears its other mark. Refused
    // (false) after the check and for a statement that does not exist.
    bool ChooseTrue(int k);
    bool ChooseFalse(int k);

    // Judges every statement once (Verdicts) and scores them. A second check changes nothing
    // and gives the same score.
    TTfScore Check();
    // Whether the check put an exclamation mark at statement k: any verdict but right.
    bool Flagged(int k) const;

    // The titles of the "true" and the "false" column.
    const std::string& TrueTitle() const { return m_trueTitle; }
    const std::string& FalseTitle() const { return m_falseTitle; }
    int StatementCount() const { return m_statementCount; }
    // Statement k's text and truth, as shuffled.
    const std::array<std::string, kTfMaxStatements>& Statements() const { return m_statements; }
    const std::array<bool, kTfMaxStatements>& IsTrue() const { return m_isTrue; }
    // The learner's marks: at most one of the two for each statement.
    const std::array<bool, kTfMaxStatements>& MarkedTrue() const { return m_markedTrue; }
    const std::array<bool, kTfMaxStatements>& MarkedFalse() const { return m_markedFalse; }
    // What the check found, NotChecked before it.
    const std::array<TTfVerdict, kTfMaxStatements>& Verdicts() const { return m_verdicts; }
    bool Checked() const { return m_checked; }
    const TTfScore& Score() const { return m_score; } // of the check, once done

private:
    bool choose(int k, bool asTrue);

    std::string m_trueTitle;
    std::string m_falseTitle;
    int m_statementCount = 0;
    std::array<std::string, kTfMaxStatements> m_statements;
    std::array<bool, kTfMaxStatements> m_isTrue{};
    std::array<bool, kTfMaxStatements> m_markedTrue{};
    std::array<bool, kTfMaxStatements> m_markedFalse{};
    std::array<TTfVerdict, kTfMaxStatements> m_verdicts{};
    bool m_checked = false;
    TTfScore m_score;
};
