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

    std::string TrueTitle;
    std::string FalseTitle;
    int StatementCount = 0;
    std::array<std::string, kTfMaxStatements> Statements;
    std::array<bool, kTfMaxStatements> IsTrue{};
    std::array<bool, kTfMaxStatements> MarkedTrue{};
    std::array<bool, kTfMaxStatements> MarkedFalse{};
    std::array<TTfVerdict, kTfMaxStatements> Verdicts{};
    bool Checked = false;
    TTfScore Score; // of the check, once done

private:
    bool choose(int k, bool asTrue);
};
