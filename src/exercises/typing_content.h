#pragma once
// The content of a typing exercise: the file Wpisywania\ + name + ".fcs", read as lines of
// Windows-1250 bytes (kept as bytes here). Three header lines come first: an 8-character label
// and the gap width in pixels, a 12-character label and the glossary, a 10-character label and
// the gap style ("1" gives blank gaps, anything else hint gaps). The text follows: in each line
// a blank is put before punctuation that follows a word directly, then the line is cut into
// words at blanks. "*hint" gives the next word its hint, "&answer" makes the word a gap, and
// "colour\color" gives a gap the alternative answer "color"; the first "+" of an answer and of
// an alternative stands for a blank ("&English+breakfast").
//
// The typing screen and the course checker read the file with the same ReadTypingContent, so
// that what the checker reports is what the screen would show.

#include <string>
#include <vector>

constexpr int kTypingMaxWords = 1400;
// The edit field over a gap is the gap width less 5 pixels; a narrower gap has no room for it.
constexpr int kTypingEditMargin = 5;

// Words with a layout meaning rather than text to show.
enum class TTypingLayout {
    None,    // text
    Join,    // "$%^": the next word joins the previous one without a blank
    Raise,   // ">>": the next word sits 4 pixels higher and joins the previous one
    Break,   // "<BR>": a new line
    BoldOn,  // "<B>"
    BoldOff, // "</B>"
};

// The layout meaning of a word: compared trimmed, the letters in any case.
TTypingLayout TypingLayoutOf(const std::string& word);

// True for a word that is, trimmed, one of the punctuation marks ". , ; ! ?": no blank goes
// before it.
bool IsTypingPunctuation(const std::string& word);

struct TTypingWord {
    std::string Text; // as written ("&colour\color" for a gap)
    std::string Hint; // from the "*hint" before it; empty when none
    bool IsGap = false;
    std::string Answer;      // a gap's answer, trimmed, its first "+" made a blank
    std::string Alternative; // a gap's alternative answer (after "\"); empty when none
    TTypingLayout Layout = TTypingLayout::None; // always None for a gap
    int Line = 0;                               // the file's line it stands on, from 1
};

struct TTypingProblem {
    int Line = 0;        // from 1; 0 for the file as a whole
    std::string Message; // UTF-8, quoting the file's text with QuoteText
};

struct TTypingContent {
    int GapWidth = 0; // 0 when the header gives no number
    std::string GlossaryText;
    bool BlankGaps = false;
    std::vector<TTypingWord> Words; // at most 1400; the words beyond are left out
    // What the screen cannot use as written: a file shorter than three lines, a gap width
    // that is no number above 5, words beyond 1400, a gap without its answer or with an
    // empty alternative. In reading order.
    std::vector<TTypingProblem> Problems;

    int GapCount() const;
};

// The words of one text line: a blank is put before each punctuation mark that follows a
// word directly (for each mark in the order ". , ; ! ?", its occurrences are visited from the
// start of the line until one already has a blank before it), then the line is cut at blanks.
// Hints ("*...") are among the words returned.
std::vector<std::string> TypingLineTokens(const std::string& line);

// Reads a whole file, given as its lines. A file of fewer than three lines gives no words.
// Problems quote the file's text decoded in its code page (1252 in the French edition).
TTypingContent ReadTypingContent(const std::vector<std::string>& lines, int codePage = 1250);
