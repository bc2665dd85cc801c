/*
 * Turns the lines of a typing exercise into one list of words, gaps and layout marks. The three
 * header lines are read by position; each later line is split into tokens, and the first character
 * decides: "*" keeps a hint for the next word, "&" makes a gap, and other tokens are looked up as
 * layout marks. Problems are collected with their line and reading goes on, except after too few
 * lines or too many words.
 */
#include "exercises/typing_content.h"

#include "base/text_helpers.h"
#include "course/course_parsing.h"

#include <algorithm>

namespace {

// Labels are skipped by their length and not compared, so their wording is free but their number
// of characters is not.
constexpr size_t kWidthLabel = 8;
constexpr size_t kGlossaryLabel = 12;
constexpr size_t kStyleLabel = 10;
constexpr size_t kHeaderLines = 3;

const char kMarks[] = {'.', ',', ';', '!', '?'};

// The line after its label; empty when the line is no longer than the label.
std::string afterLabel(const std::string& line, size_t label) {
    return line.size() > label ? line.substr(label) : std::string();
}

// A blank before each punctuation mark that follows a word directly: for each mark, the
// occurrences are visited from the start of the line until one already has a blank before it.
std::string spacedPunctuation(std::string line) {
    for (const char mark : kMarks) {
        size_t at = line.find(mark);
        while (at != std::string::npos) {
            // A mark at the very start of the line has nothing before it and gets a blank too.
            if (at > 0 && line[at - 1] == ' ') break;
            line.insert(at, 1, ' ');
            // Two places on lies past the new blank and the mark itself: in "a,b" the comma moves
            // from 1 to 2 and the search goes on at 3. A smaller step would find the same comma
            // again.
            at = line.find(mark, at + 2);
        }
    }
    return line;
}

// Answers of two words are written with a "+" between them.
std::string withBlank(std::string answer) {
    // Only the first "+" becomes a blank: "a+b+c" gives "a b+c".
    const size_t plus = answer.find('+');
    if (plus != std::string::npos) answer[plus] = ' ';
    return answer;
}

void readWidth(const std::string& line, int codePage, TTypingContent& content) {
    const std::string width = afterLabel(line, kWidthLabel);
    try {
        content.GapWidth = IntOfText(width);
    } catch (const ConversionError& e) {
        content.Problems.push_back(
            {1, "the gap width after the 8-character label is not a whole number: " +
                    QuoteText(e.text(), codePage)});
        // Leaves before the range test, which would report a second problem for the same line.
        return;
    }
    if (content.GapWidth <= kTypingEditMargin)
        content.Problems.push_back(
            {1,
             "the gap width after the 8-character label is " +
                 (Trim(width).empty() ? std::string("missing") : std::to_string(content.GapWidth)) +
                 "; it must be more than 5 pixels"});
}

// Fills in a gap's answer and alternative from its token ("&answer" or "&answer\other").
void readGap(const std::string& token, int line, int codePage, TTypingWord& word,
             std::vector<TTypingProblem>& problems) {
    word.IsGap = true;
    const std::string written = Trim(token.substr(1));
    const size_t slash = written.find('\\');
    // Without a backslash, slash is npos and the whole text is the answer. "&do+not\don't" gives
    // the answer "do not" and the alternative "don't".
    word.Answer = withBlank(written.substr(0, slash));
    if (Trim(word.Answer).empty()) problems.push_back({line, "a gap (\"&\") without its answer"});
    if (slash == std::string::npos) return;
    word.Alternative = withBlank(written.substr(slash + 1));
    if (Trim(word.Alternative).empty())
        problems.push_back({line, "a gap (\"&\") whose alternative answer after \"\\\" is empty: " +
                                      QuoteText(token, codePage)});
}

} // namespace

TTypingLayout TypingLayoutOf(const std::string& word) {
    // Upper case makes "<br>" and "<BR>" the same mark.
    const std::string w = UpperAZ(Trim(word));
    if (w == "$%^") return TTypingLayout::Join;
    if (w == ">>") return TTypingLayout::Raise;
    if (w == "<BR>") return TTypingLayout::Break;
    if (w == "<B>") return TTypingLayout::BoldOn;
    if (w == "</B>") return TTypingLayout::BoldOff;
    return TTypingLayout::None;
}

bool IsTypingPunctuation(const std::string& word) {
    const std::string w = Trim(word);
    return w.size() == 1 &&
           std::find(std::begin(kMarks), std::end(kMarks), w[0]) != std::end(kMarks);
}

int TTypingContent::GapCount() const {
    return static_cast<int>(
        std::count_if(Words.begin(), Words.end(), [](const TTypingWord& w) { return w.IsGap; }));
}

std::vector<std::string> TypingLineTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string rest = spacedPunctuation(line);
    while (!rest.empty()) {
        const std::string word = FirstWord(rest);
        rest.erase(0, std::min(rest.size(), word.size() + 1));
        // Empty words are dropped, so ReadTypingContent can look at token[0] of each token.
        if (!word.empty()) tokens.push_back(word);
    }
    return tokens;
}

TTypingContent ReadTypingContent(const std::vector<std::string>& lines, int codePage) {
    TTypingContent content;
    // The header lines are read by index below, so a shorter list has to stop here.
    if (lines.size() < kHeaderLines) {
        content.Problems.push_back(
            {0, "has " + std::to_string(lines.size()) +
                    " lines; the typing screen reads three header lines (gap width, glossary, "
                    "gap style) before the text"});
        return content;
    }
    readWidth(lines[0], codePage, content);
    content.GlossaryText = Trim(afterLabel(lines[1], kGlossaryLabel));
    content.BlankGaps = Trim(afterLabel(lines[2], kStyleLabel)) == "1";

    // A hint waits for the next word, on this line or a later one.
    std::string hint;
    for (size_t i = kHeaderLines; i < lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        for (const std::string& token : TypingLineTokens(lines[i])) {
            if (token[0] == '*') {
                // A second hint replaces one that still waits, and a hint with no word after it is
                // lost.
                hint = token.substr(1);
                continue;
            }
            // Tested before a word is added and after the hints, so a text with exactly the
            // maximum of words, even with a hint at its end, is no problem.
            if (content.Words.size() == static_cast<size_t>(kTypingMaxWords)) {
                content.Problems.push_back(
                    {line, "word " + std::to_string(kTypingMaxWords + 1) +
                               ": the typing screen holds at most 1400 words; the rest of the "
                               "text is left out"});
                return content;
            }
            TTypingWord word;
            word.Text = token;
            word.Hint = hint;
            word.Line = line;
            // Cleared at once, so that a hint serves one word; a layout mark that comes next uses
            // it up too.
            hint.clear();
            if (token[0] == '&')
                readGap(token, line, codePage, word, content.Problems);
            else
                word.Layout = TypingLayoutOf(token);
            content.Words.push_back(word);
        }
    }
    return content;
}
