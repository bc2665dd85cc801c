/*
 * Reads and writes the learner's settings file and brings the globals in line with it.
 * LoadSettings parses an existing file or creates one with defaults, then settles the language
 * folder and calls the reload hook. Parsing and formatting share letterFlags, so the order of the
 * flag lines stays the same in both directions.
 */
#include "base/settings.h"

#include "base/navigation.h"
#include "base/text_helpers.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <vector>

TSettings DefaultSettings() {
    TSettings s;
    s.MatchCase = true;
    s.ComparePunctuation = true;
    s.SentenceDragDrop = true;
    s.TypingAfterOthers = false;
    s.SentenceHintPending = true;
    s.UseVocabularyDictionary = true;
    s.ExerciseHintPending = true;
    s.Animations = true;
    s.RepetitionsOn = true;
    s.RepetitionThreshold = 61;
    s.FirstRepetitionInterval = 3;
    s.RepetitionsWhenInterrupted = false;
    return s;
}

namespace {

// The flags of lines 2 to 9, in file order.
std::vector<bool TSettings::*> letterFlags() {
    return {&TSettings::MatchCase,           &TSettings::ComparePunctuation,
            &TSettings::SentenceDragDrop,    &TSettings::TypingAfterOthers,
            &TSettings::SentenceHintPending, &TSettings::UseVocabularyDictionary,
            &TSettings::ExerciseHintPending, &TSettings::Animations};
}

} // namespace

SettingsFileContent ParseSettingsFile(const std::string& text) {
    std::vector<std::string> lines = SplitLines(text);
    // Pads a short file to 13 lines so the reads below stay in range. Missing lines count as
    // empty: flags are off and numbers 0. Lines after the 13th are ignored.
    lines.resize(std::max<size_t>(lines.size(), 13));
    auto number = [&](int line) {
        try {
            return IntOfText(lines[line - 1]);
        } catch (const ConversionError& e) {
            // The parser does not know the path, so the name stays empty here; LoadSettings throws
            // the error again with the path and the same line.
            throw FileError("", line, e.what());
        }
    };

    SettingsFileContent content;
    content.LangNumber = number(1);
    const auto flags = letterFlags();
    for (size_t i = 0; i < flags.size(); ++i)
        content.Settings.*flags[i] = Trim(lines[i + 1]) == "T"; // "t" is off: case matters
    // Only 1 switches this on; any other number means off.
    content.Settings.RepetitionsOn = number(10) == 1;
    content.Settings.RepetitionThreshold = number(11);
    content.Settings.FirstRepetitionInterval = number(12);
    content.Settings.RepetitionsWhenInterrupted = number(13) == 1;
    return content;
}

// Writes the 13 lines in the order ParseSettingsFile reads them, so a new setting has to be added
// to both.
std::string FormatSettingsFile(int langNumber, const TSettings& settings) {
    std::vector<std::string> lines;
    lines.push_back(std::to_string(langNumber));
    for (auto flag : letterFlags())
        lines.push_back(settings.*flag ? "T" : "N");
    lines.push_back(settings.RepetitionsOn ? "1" : "0");
    lines.push_back(std::to_string(settings.RepetitionThreshold));
    lines.push_back(std::to_string(settings.FirstRepetitionInterval));
    lines.push_back(settings.RepetitionsWhenInterrupted ? "1" : "0");
    return JoinLinesCrLf(lines);
}

std::string SettingsFilePath() {
    // Needs LearnerDir from the login and EditionCode from FindFolders. Each edition has its own
    // file, such as "ustaw_lwa2_55.txt".
    return G.LearnerDir + "ustaw_" + G.EditionCode + ".txt";
}

void LoadSettings(int newLearnerLang) {
    const std::string path = SettingsFilePath();
    if (PathExists(path)) {
        // An unreadable file is an error, never a reason to overwrite it with defaults.
        const auto text = ReadFileBytes(path);
        if (!text) throw FileError(path, 0, "cannot read the file");
        // Parsed into a local first, so a malformed file leaves the language and settings in G
        // unchanged.
        SettingsFileContent content;
        try {
            content = ParseSettingsFile(*text);
        } catch (const FileError& e) {
            throw FileError(path, e.line(), e.what());
        }
        G.LangNumber = content.LangNumber;
        G.Settings = content.Settings;
    } else {
        G.LangNumber = newLearnerLang;
        G.Settings = DefaultSettings();
        // Saved before the folder check below, so a new file records the language asked for even
        // if the program falls back to language 0.
        SaveSettings();
    }

    G.LangDir = LangDirOf(G.LangNumber);
    if (!FolderExists(G.ProgramDir + G.LangDir)) {
        // A language whose folder is gone (a course installed without it): show the first
        // language and keep the learner's file as it is.
        G.LangNumber = 0;
        G.LangDir = LangDirOf(0);
    }
    // Comes last because LoadInterfaceTexts builds its path from G.LangDir, which must be final by
    // then.
    if (Navigation.OnReloadInterface) Navigation.OnReloadInterface();
}

void SaveSettings() {
    // Writes whatever G holds at this moment, so changes must be in G before the call.
    WriteFileAtomic(SettingsFilePath(), FormatSettingsFile(G.LangNumber, G.Settings));
}
