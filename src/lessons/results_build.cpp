/*
 * Turns the course tables into records of the shared Results table and later reads that table back
 * as summary text. A record is tied to its unit by a key made of a prefix and a number, so the
 * records of one text, package or dialogue share a key and differ by type. Building empties the
 * table first, so open exercises of the server have to be registered after it, or they are lost.
 */
#include "lessons/results_build.h"

#include "app/globals.h"
#include "app/text_helpers.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/dialogues.h"
#include "lessons/exercise_types.h"
#include "lessons/results_store.h"
#include "platform/clock.h"

#include <cmath>

namespace {

// A record with the fields every built record shares, for a unit of the given group.
TCW_Info builtRecord(const std::string& key, const std::string& name, int type, int level, int group) {
    TCW_Info record;
    record.Key = key;
    record.StoredName = name;
    record.Type = type;
    record.Level = level;
    const double now = Now();
    record.LastMoment = now;
    // Keeps only the fraction of the moment: 45000.75 gives 0.75.
    record.LastTime = now - std::floor(now);
    // Groups count from 1; with any other number, such as the 0 passed for server exercises, the
    // group fields stay as they were.
    if (group >= 1 && group <= static_cast<int>(_grupy.size())) {
        record.GroupCode = _grupy[static_cast<size_t>(group - 1)].Code.substr(0, 12);
        record.ChosenTitle = _grupy[static_cast<size_t>(group - 1)].Title.substr(0, 50);
    }
    record.ChosenMode = 1;
    return record;
}

// "0012" gives "12"; a code of zeros alone, or an empty one, gives an empty string.
std::string withoutLeadingZeros(const std::string& code) {
    const size_t first = code.find_first_not_of('0');
    return first == std::string::npos ? std::string() : code.substr(first);
}

std::string summary(const std::string& key, int type, bool wholeUnit, const char* unfinishedMark) {
    const std::string wanted = LowerAZ(key);
    std::string text;
    for (const TCW_Info& r : Results) {
        // With wholeUnit the type is ignored, so every record under the key adds its line.
        if (r.Key != wanted || (!wholeUnit && r.Type != type)) continue;
        text += TypeName(r.Type);
        // An exercise never attempted shows its type name alone. With a score of 80 after 3
        // attempts the line goes on with the date and "80%, (3) ", then the mark if it is not
        // done.
        if (r.Attempts > 0) {
            text += ", " + DateText(r.LastMoment) + ", " + std::to_string(r.Score) + "%, (" +
                    std::to_string(r.Attempts) + ") ";
            if (r.Done != 1) text += unfinishedMark;
        }
        text += '\r';
    }
    return text;
}

} // namespace

void BuildResultsTable() {
    Results.clear();

    for (const TTekst& text : _teksty) {
        for (int exercise : ExercisesOfText(text.Number)) {
            const int type = TypeOfCode(_cwiczenia[static_cast<size_t>(exercise - 1)].Code);
            TCW_Info record = builtRecord("tek_" + std::to_string(text.Number), text.TextName, type, text.Level,
                                          text.Group);
            // The record's coming place from 1, wrapped to 0..255: the 255th record gets 255, the
            // 256th gets 0.
            record.Slot = static_cast<int>((Results.size() + 1) % 256);
            Results.push_back(record);
        }
    }

    for (size_t k = 0; k < _kurs_cwicz.size(); ++k) {
        const TKursCwicz& exercise = _kurs_cwicz[k];
        Results.push_back(builtRecord("rpg_" + std::to_string(k + 1), exercise.Name, 54, exercise.Level, exercise.Group));
    }

    for (size_t n = 0; n < _paczki.size(); ++n) {
        const TPaczka& package = _paczki[n];
        std::string firstCode;
        // Sentence numbers count from 1. A package without sentences keeps an empty code, and its
        // name then ends in "=()".
        if (!package.SentenceNumbers.empty())
            firstCode = _zdania[static_cast<size_t>(package.SentenceNumbers.front() - 1)].Code;
        std::string groupCode;
        if (package.Group >= 1 && package.Group <= static_cast<int>(_grupy.size()))
            groupCode = _grupy[static_cast<size_t>(package.Group - 1)].Code;
        const std::string name = "DZIAL=" + groupCode + "=(" + withoutLeadingZeros(firstCode) + ")";
        const int lastMode = G.Edition == 2 ? 51 : 52;
        for (int mode = 50; mode <= lastMode; ++mode)
            Results.push_back(builtRecord("zda_" + std::to_string(n + 1), name, mode, package.Level, package.Group));
    }

    for (size_t d = 0; d < _Dialogi.size(); ++d) {
        const TDialog& dialogue = _Dialogi[d];
        for (size_t letter = 0; letter < 5; ++letter) {
            // The length test comes first because Tabs may hold fewer than five letters. A 'T' at
            // the first and third places gives types 70 and 72.
            if (letter >= dialogue.Tabs.size() || dialogue.Tabs[letter] != 'T') continue;
            Results.push_back(builtRecord("dia_" + std::to_string(d + 1), dialogue.NameKey,
                                          70 + static_cast<int>(letter), dialogue.Level, dialogue.Group));
        }
    }

    for (size_t k = 0; k < _otwarte.size(); ++k) {
        const TOtwarte& exercise = _otwarte[k];
        Results.push_back(builtRecord("otw_" + std::to_string(k + 1), "Nazwa1 PL=Nazwa2 ANG=Nazwa3 NIEM=", 90,
                                      exercise.Level, exercise.Group));
    }
}

int RegisterServerOpenExercise(int number, const std::string& name) {
    if (number < 2000 || number >= 4000) return -1;
    const std::string key = "Otw_" + std::to_string(number);
    for (const TCW_Info& r : Results)
        if (r.Key == key) return -1;
    // Group 0 matches no course group, so the group code is set by hand below.
    TCW_Info record = builtRecord(key, name.substr(0, 250), 90, 1, 0);
    record.GroupCode = "Otw";
    record.ChosenTitle.clear();
    record.ChosenMode = 2;
    Results.push_back(record);
    // The record was appended last, so the new size is its place from 1.
    return static_cast<int>(Results.size());
}

std::string ExerciseSummary(const std::string& key, int type) { return summary(key, type, false, ", !"); }

std::string UnitSummary(const std::string& key, int type) {
    const std::string lower = LowerAZ(key);
    // Units with other prefixes keep the type filter.
    const bool wholeUnit = lower.starts_with("tek_") || lower.starts_with("zda_") || lower.starts_with("dia_");
    return summary(key, type, wholeUnit, " !");
}
