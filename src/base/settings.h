#pragma once
// The learner's settings file, LearnerDir + "ustaw_" + EditionCode + ".txt": thirteen lines,
// one field a line. It is always rewritten whole, never edited in place.

#include "base/globals.h"

#include <string>

// What a learner without a settings file gets.
TSettings DefaultSettings();

struct SettingsFileContent {
    int LangNumber = 0;
    TSettings Settings;
};

// Reads the text of a settings file. Lines missing at the end read as empty. Throws
// FileError naming the line when line 1, 10, 11, 12 or 13 holds something other than a
// number or nothing; file() is left empty for the caller to fill.
SettingsFileContent ParseSettingsFile(const std::string& text);

// The text of a settings file, CR LF after each line.
std::string FormatSettingsFile(int langNumber, const TSettings& settings);

// LearnerDir + "ustaw_" + EditionCode + ".txt".
std::string SettingsFilePath();

// Reads the settings of the learner in LearnerDir into G. A learner without a file gets the
// defaults (and newLearnerLang as the language), which are written at once. Then LangDir
// follows LangNumber (back to "Lang_r\0\" when that language's folder is missing, the file
// left as it is) and the interface is reloaded. Throws FileError naming the file and line
// of a malformed file.
void LoadSettings(int newLearnerLang = 0);

// Writes G's settings to the learner's settings file, atomically.
void SaveSettings();
