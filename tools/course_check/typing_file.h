#pragma once
// A typing exercise file (Wpisywania\ + name + ".fcs"), read the way the typing screen reads
// it: three header lines (an 8-character label and the gap width, a 12-character label and
// the glossary, a 10-character label and the gap style), then the text, whose words are cut
// at blanks after a blank is put before each punctuation mark; "*hint" gives the next word
// its hint, "&answer" makes it a gap ("+" joins the words of a two-word answer).

#include <string>
#include <vector>

constexpr int kTypingWordCapacity = 1400;

struct TypingFileProblem {
    int line = 0; // from 1; 0 for the file as a whole
    std::string message;
};

struct TypingFileContent {
    int gapWidth = 0;
    int words = 0;
    int gaps = 0;
    std::vector<TypingFileProblem> problems;
};

// The words of one text line as the screen cuts them.
std::vector<std::string> TypingLineTokens(const std::string& line);

TypingFileContent ReadTypingFile(const std::vector<std::string>& lines);
