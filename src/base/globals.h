#pragma once
// TGlobals: the program's folders, edition, interface language, run mode and the learner's
// settings. One instance, G, read by every screen; start-up, the login and the options set
// it. Strings are Windows-1250 bytes; folders end with a backslash, and relative ones are
// taken from ProgramDir.

#include <string>

// The learner's settings, in the order of the settings file.
struct TSettings {
    bool MatchCase = false;
    bool ComparePunctuation = false;
    bool SentenceDragDrop = false;
    bool TypingAfterOthers = false;
    bool SentenceHintPending = false;
    bool UseVocabularyDictionary = false;
    bool ExerciseHintPending = false;
    bool Animations = false;
    bool RepetitionsOn = false;
    int RepetitionThreshold = 0;
    int FirstRepetitionInterval = 0;
    bool RepetitionsWhenInterrupted = false;

    bool operator==(const TSettings&) const = default;
};

constexpr int kLocalMode = -1;
constexpr int kNetworkMode = 1;

struct TGlobals {
    std::string ProgramDir; // folder of the course installation, ends with "/"
    std::string MediaDir;   // ProgramDir + "cd\"
    // Where the program writes (the learners list, the learners' folders, recordings), ends
    // with "/": ProgramDir, or a folder of this user's when the course folder is not writable
    // (ChooseDataDir). Read it through WritableDir().
    std::string DataDir;
    std::string LearnerDir; // folder of the learner who logged in; empty before
    int LangNumber = 0;     // interface language; the first line of the settings file
    std::string LangDir = "Lang_r\\0\\";
    std::string WindowCaption; // first line of vand_r.txt
    int Edition = 1;           // 1 English, 2 German, 3 French (vand_r.txt)
    std::string EditionLetter; // "a", "n" or "f" (from p.txt)
    std::string EditionCode;   // "lwa2_55", "lwb2_55" or "lwc2_55" (from p.txt)
    int RunMode = kLocalMode;
    bool TypingAllowed =
        true;           // the class may forbid the typing exercises; local learners may always type
    TSettings Settings; // every flag off and every number 0 until a learner's file is read
};

extern TGlobals G;

// The folder the program writes into: DataDir once chosen, the course folder before.
const std::string& WritableDir();

// The language folder of a language number: "Lang_r\" + number + "\".
std::string LangDirOf(int langNumber);

// Puts every global back to its value at start (tests).
void ResetGlobals();
