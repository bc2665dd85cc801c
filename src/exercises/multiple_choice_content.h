#pragma once
// The content of a multiple-choice exercise (the body after its "MC#"): question groups
// each ended by "#"; inside a group the items are separated by "=", the first item is the
// question and the others are its answers; the correct answer begins with "T_". Items are
// not trimmed. Shared by the multiple-choice screen and the course checker.

#include <string>
#include <vector>

constexpr int kMcMaxQuestions = 10;
constexpr int kMcMaxAnswers = 4;
constexpr int kMcMaxItems = kMcMaxAnswers + 1;

struct TMcQuestion {
    // Item 1 is the question, the others its answers, each without its "T_" marker.
    std::vector<std::string> Items;
    // Which items began with "T_" (the question may too, by mistake).
    std::vector<bool> Marked;
    // The index (from 1) of the correct answer: the last marked item from 2 on; 0 when no
    // answer is marked.
    int CorrectItem = 0;
};

struct TMcContent {
    // Every group ended by "#", in order; a blank group is a question without items.
    std::vector<TMcQuestion> Questions;
    // What follows the last "#" (a group without its "#"), as found; empty when nothing does.
    std::string Unterminated;
};

// Reads the groups the way the screen does: items up to each "=" that comes before the
// group's "#", then the text before the "#" as the last item unless it is blank. Reading
// stops at text that has no "#" left, which is kept in Unterminated.
TMcContent ParseMcContent(const std::string& content);

// The questions as the screen shows them: at most 10, each with its question and at most
// 4 answers. The correct answer is the last marked one among those kept; a question with
// answers but none of them marked takes its first answer as the correct one.
std::vector<TMcQuestion> McScreenQuestions(const TMcContent& content);
