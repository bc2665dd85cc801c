#include "typing_file.h"

#include "exercises/typing_screen.h"
#include "platform/codepage.h"

TypingFileContent ReadTypingFile(const std::vector<std::string>& lines, int edition, int boxWidth) {
    const TTypingContent read = ReadTypingContent(lines, ForeignCodePage(edition));
    TypingFileContent content;
    content.gapWidth = read.GapWidth;
    content.words = static_cast<int>(read.Words.size());
    content.gaps = read.GapCount();
    for (const TTypingProblem& problem : read.Problems)
        content.problems.push_back({problem.Line, problem.Message});
    if (boxWidth > 0)
        for (const TTypingProblem& wide :
             TypingWordsWiderThanBox(read, boxWidth, ForeignCodePage(edition)))
            content.problems.push_back({wide.Line, wide.Message});
    // A file too short for its header has no text to look for gaps in.
    if (lines.size() >= 3 && content.gaps == 0)
        content.problems.push_back({0, "the text has no gap (a word written \"&answer\")"});
    return content;
}
