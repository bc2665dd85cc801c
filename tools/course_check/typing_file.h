#pragma once
// A typing exercise file (Wpisywania\ + name + ".fcs") as the course checker sees it: read by
// the typing screen's own reader (exercises/typing_content.h), with what the checker reports
// on top of the reader's problems (a text without any gap).

#include "exercises/typing_content.h"

#include <string>
#include <vector>

struct TypingFileProblem {
    int line = 0; // from 1; 0 for the file as a whole
    std::string message;
};

struct TypingFileContent {
    int gapWidth = 0;
    int words = 0; // the words the screen keeps (at most 1400)
    int gaps = 0;
    std::vector<TypingFileProblem> problems;
};

// The whole file is foreign-language text: what a message quotes from it is decoded in the
// foreign code page of the edition (1 English, 2 German, 3 French). Words wider than a line
// of the text's box (boxWidth pixels, see TypingBoxWidth) are reported as the screen tells
// them; a box width of 0 leaves that check out.
TypingFileContent ReadTypingFile(const std::vector<std::string>& lines, int edition = 1,
                                 int boxWidth = 0);
