#pragma once
// The foreign-language texts of a course in the checker. The French edition writes them in
// Windows-1252 (course/foreign_text_fields.h says which parts of which files they are), so
// the checker decodes them so, and names every character in them that French writing does
// not use: a Polish letter typed into a French text, or a file saved in Windows-1250, shows
// there as a stray sign ("ł" is byte B3, which Windows-1252 reads as "³").

#include "course/foreign_text_fields.h"

#include <string>
#include <vector>

struct FrenchLetterProblem {
    int line = 0;   // from 1
    int column = 0; // from 1: the character's byte in the line
    std::string message;
};

// Each character of the foreign-language text of a French edition's file, of the given kind
// and given as its lines, that French writing does not use; in the order of the lines.
std::vector<FrenchLetterProblem> FrenchLetterProblems(CourseFileKind kind,
                                                      const std::vector<std::string>& lines);

// Foreign-language text of the edition quoted in a message, as QuoteText quotes Polish text:
// "„text”", cut after 60 bytes.
std::string QuoteForeignText(const std::string& bytes, int edition);
