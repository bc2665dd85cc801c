/*
 * Takes the six titles off the front of the text and reads the statements from what remains; a
 * missing title ends the reading, so there are statements only when TitleCount is 6.
 */
#include "exercises/true_false_content.h"

#include "base/text_helpers.h"

TTfContent ParseTfContent(const std::string& content) {
    TTfContent parsed;
    std::string text = content;
    for (std::string& title : parsed.Titles) {
        const size_t hash = text.find('#');
        if (hash == std::string::npos) {
            if (!Trim(text).empty()) parsed.Unterminated = text;
            return parsed;
        }
        title = text.substr(0, hash);
        text.erase(0, hash + 1);
        ++parsed.TitleCount;
    }
    while (!Trim(text).empty()) {
        const size_t hash = text.find('#');
        // A statement without its "#" can never be finished: it is left out.
        if (hash == std::string::npos) {
            parsed.Unterminated = text;
            break;
        }
        TTfStatement statement;
        // The marker has to open the field: "T_Yes#" is a true "Yes", while "Yes#" is a false one.
        statement.IsTrue = text.compare(0, 2, "T_") == 0;
        statement.Text = Trim(statement.IsTrue ? text.substr(2, hash - 2) : text.substr(0, hash));
        parsed.Statements.push_back(std::move(statement));
        text.erase(0, hash + 1);
    }
    return parsed;
}

std::pair<std::string, std::string> TfTitlesFor(const TTfContent& content, int langNumber) {
    const int language = langNumber >= 0 && langNumber <= 2 ? langNumber : 0;
    // The "false" titles lie three places after the "true" ones: language 1 takes Titles[1] and
    // Titles[4].
    return {content.Titles[static_cast<size_t>(language)],
            content.Titles[static_cast<size_t>(language) + 3]};
}
