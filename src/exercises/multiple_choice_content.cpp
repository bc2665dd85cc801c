/*
 * Cuts a multiple-choice body into questions in two stages. ParseMcContent eats a copy of the text
 * from the front, one group at a time, without applying any size limit. McScreenQuestions then
 * cuts copies of those questions to the display limits and settles the correct answer again,
 * because the marked one may have been cut off.
 */
#include "exercises/multiple_choice_content.h"

#include "base/text_helpers.h"

#include <algorithm>

namespace {

bool beginsWithMarker(const std::string& item) {
    return item.compare(0, 2, "T_") == 0;
}

void addItem(TMcQuestion& question, const std::string& item) {
    const bool marked = beginsWithMarker(item);
    question.Items.push_back(marked ? item.substr(2) : item);
    question.Marked.push_back(marked);
}

// The last marked item from 2 to `last`, or 0.
int lastMarkedAnswer(const TMcQuestion& question, size_t last) {
    // Index i counts from 0 and the result from 1: for the items Q, a, T_b the mark sits at i = 2
    // and gives 3.
    int correct = 0;
    for (size_t i = 1; i < std::min(last, question.Items.size()); ++i)
        if (question.Marked[i]) correct = static_cast<int>(i) + 1;
    return correct;
}

} // namespace

TMcContent ParseMcContent(const std::string& content) {
    TMcContent parsed;
    std::string text = content;
    while (!text.empty()) {
        const size_t hash = text.find('#');
        // A group without its "#" can never be finished: it is left out.
        if (hash == std::string::npos) {
            parsed.Unterminated = text;
            break;
        }
        TMcQuestion question;
        for (;;) {
            const size_t eq = text.find('=');
            // An "=" beyond the "#" belongs to a later group.
            if (eq == std::string::npos || eq > text.find('#')) break;
            addItem(question, text.substr(0, eq));
            text.erase(0, eq + 1);
        }
        const size_t end = text.find('#');
        const std::string last = text.substr(0, end);
        // Only a blank last item is dropped: "Q=a=#" gives two items, while "Q==a#" keeps its
        // empty middle one.
        if (!Trim(last).empty()) addItem(question, last);
        text.erase(0, end + 1);
        question.CorrectItem = lastMarkedAnswer(question, question.Items.size());
        parsed.Questions.push_back(std::move(question));
    }
    return parsed;
}

std::vector<TMcQuestion> McScreenQuestions(const TMcContent& content) {
    std::vector<TMcQuestion> questions;
    for (const TMcQuestion& whole : content.Questions) {
        if (static_cast<int>(questions.size()) == kMcMaxQuestions) break;
        TMcQuestion question = whole;
        if (question.Items.size() > static_cast<size_t>(kMcMaxItems)) {
            // Both lists are cut alike, as they share their indexes.
            question.Items.resize(kMcMaxItems);
            question.Marked.resize(kMcMaxItems);
        }
        question.CorrectItem = lastMarkedAnswer(question, question.Items.size());
        // Item 2 is the first answer; a question without answers stays at 0.
        if (question.CorrectItem == 0 && question.Items.size() >= 2) question.CorrectItem = 2;
        questions.push_back(std::move(question));
    }
    return questions;
}
