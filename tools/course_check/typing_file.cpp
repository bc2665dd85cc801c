#include "typing_file.h"

#include "base/text_helpers.h"
#include "course/course_parsing.h"

namespace {

constexpr size_t kWidthLabel = 8;
constexpr int kEditMargin = 5; // the edit field over a gap is the gap width less 5 pixels

// A blank before each punctuation mark that follows a word directly: for each mark, the
// occurrences are visited from the start of the line until one already has a blank before it.
std::string spacedPunctuation(std::string line) {
    for (const char mark : {'.', ',', ';', '!', '?'}) {
        size_t at = line.find(mark);
        while (at != std::string::npos) {
            if (at > 0 && line[at - 1] == ' ') break;
            line.insert(at, 1, ' ');
            at = line.find(mark, at + 2);
        }
    }
    return line;
}

} // namespace

std::vector<std::string> TypingLineTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string rest = spacedPunctuation(line);
    while (!rest.empty()) {
        const std::string word = FirstWord(rest);
        rest.erase(0, std::min(rest.size(), word.size() + 1));
        if (!word.empty()) tokens.push_back(word);
    }
    return tokens;
}

TypingFileContent ReadTypingFile(const std::vector<std::string>& lines) {
    TypingFileContent content;
    if (lines.size() < 3) {
        content.problems.push_back(
            {0, "has " + std::to_string(lines.size()) +
                    " lines; the typing screen reads three header lines (gap width, glossary, "
                    "gap style) before the text"});
        return content;
    }
    const std::string width =
        lines[0].size() > kWidthLabel ? lines[0].substr(kWidthLabel) : std::string();
    try {
        content.gapWidth = IntOfText(width);
        if (content.gapWidth <= kEditMargin)
            content.problems.push_back(
                {1, "the gap width after the 8-character label is " +
                        (Trim(width).empty() ? std::string("missing")
                                             : std::to_string(content.gapWidth)) +
                        "; it must be more than 5 pixels"});
    } catch (const ConversionError& e) {
        content.problems.push_back(
            {1, "the gap width after the 8-character label is not a whole number: " +
                    QuoteText(e.text())});
    }

    bool capacityReported = false;
    for (size_t i = 3; i < lines.size(); ++i) {
        const int at = static_cast<int>(i + 1);
        for (const std::string& token : TypingLineTokens(lines[i])) {
            if (token[0] == '*') continue; // the hint of the next word
            ++content.words;
            if (content.words > kTypingWordCapacity && !capacityReported) {
                content.problems.push_back(
                    {at, "word " + std::to_string(content.words) +
                             ": the typing screen holds at most 1400 words"});
                capacityReported = true;
            }
            if (token[0] != '&') continue;
            ++content.gaps;
            if (Trim(token.substr(1)).empty())
                content.problems.push_back({at, "a gap (\"&\") without its answer"});
        }
    }
    if (content.gaps == 0)
        content.problems.push_back({0, "the text has no gap (a word written \"&answer\")"});
    return content;
}
