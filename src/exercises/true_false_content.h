#pragma once
// The content of a true/false exercise (the body after its "TF#"): six "#"-terminated
// column titles (the "true" title in interface languages 0, 1 and 2, then the "false"
// title likewise), then the statements, one per "#"-terminated field; a statement whose
// field begins with "T_" is true. Shared by the true/false screen and the course checker.

#include <array>
#include <string>
#include <utility>
#include <vector>

constexpr int kTfMaxStatements = 18;
constexpr int kTfTitleCount = 6;

struct TTfStatement {
    std::string Text; // trimmed, without its "T_" marker
    bool IsTrue = false;
};

struct TTfContent {
    std::array<std::string, kTfTitleCount> Titles; // fields 1 to 6; empty when missing
    int TitleCount = 0;                            // how many of the six were found
    std::vector<TTfStatement> Statements;          // every statement ended by "#", in order
    // What follows the last "#" when it is not blank (a statement without its "#", or the
    // titles that were missing), as found; empty otherwise.
    std::string Unterminated;
};

// Reads the titles and the statements the way the screen does. A statement counts only
// with its "#": reading stops at text that has none left, kept in Unterminated.
TTfContent ParseTfContent(const std::string& content);

// The "true" and "false" titles of an interface language: fields 1 and 4 for language 0,
// 2 and 5 for language 1, 3 and 6 for language 2 (and for any other number, those of 0).
std::pair<std::string, std::string> TfTitlesFor(const TTfContent& content, int langNumber);
