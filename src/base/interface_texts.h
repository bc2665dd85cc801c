#pragma once
// The interface texts of the current language, LangDir + "infa_r.txt": one text a line,
// numbered by the line's position from 1 (not by the number written in the line). A line is
// "number=skipped=text=rest"; a text without its closing "=" reads as empty.

#include <string>
#include <vector>

constexpr int kInterfaceTextCapacity = 200;

// Reads the texts of the lines; throws FileError naming the file and line for a first field
// that is not a number, or for more lines than the table holds.
std::vector<std::string> ParseInterfaceTexts(const std::vector<std::string>& lines,
                                             const std::string& fileName);

// Loads ProgramDir + LangDir + "infa_r.txt" into the table.
void LoadInterfaceTexts();

// Puts text n into destination; for n of 0, below 0 or beyond the last text the destination
// keeps what it held.
void InterfaceText(int n, std::string& destination);

// Text n, or empty.
std::string InterfaceText(int n);

// The interface languages on offer: folder 0 "polski" and folder 1 "english", each when its
// folder exists under ProgramDir, in this order.
struct LanguageChoice {
    std::string Name;
    int Folder;
};
std::vector<LanguageChoice> AvailableLanguages();

// The loaded texts (tests).
const std::vector<std::string>& InterfaceTexts();
