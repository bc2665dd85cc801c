/*
 * Lays out the results table of the loaded course, fits a learner's existing table to that layout,
 * and writes the summary texts of a unit. The fresh build and the fit both start from the same
 * private layout function, so they agree on keys, types, order and slots. The course tables must
 * be loaded before either runs, and the fit also expects the learner's records in
 * ResultsStore.Results. All changes are made to that table in memory.
 */
#include "results/results_build.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "platform/clock.h"
#include "results/exercise_types.h"
#include "results/results_store.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// A record with the fields every built record shares, for a unit of the given group.
TCW_Info builtRecord(const std::string& key, const std::string& name, int type, int level,
                     int group) {
    // Slot, score, attempts and done flag keep their default of 0, so a built record counts as not
    // yet tried.
    TCW_Info record;
    record.Key = key;
    record.StoredName = name;
    record.Type = type;
    record.Level = level;
    const double now = Now();
    // Both fields come from one reading of the clock: a day count of 45000.75 gives a LastTime of
    // 0.75.
    record.LastMoment = now;
    record.LastTime = now - std::floor(now);
    // Group numbers start at 1. A number outside the table, such as the 0 passed for server
    // exercises, leaves the group code and title empty.
    if (group >= 1 && group <= static_cast<int>(Course._grupy.size())) {
        // The cuts to 12 and 50 characters match the widths of the saved record, and InGroup
        // compares against a code cut to the same 12.
        record.GroupCode = Course._grupy[static_cast<size_t>(group - 1)].Code.substr(0, 12);
        record.ChosenTitle = Course._grupy[static_cast<size_t>(group - 1)].Title.substr(0, 50);
    }
    record.ChosenMode = 1;
    return record;
}

// "0012" gives "12"; an empty code or one of zeros only gives an empty string.
std::string withoutLeadingZeros(const std::string& code) {
    const size_t first = code.find_first_not_of('0');
    return first == std::string::npos ? std::string() : code.substr(first);
}

// Collects one line per matching record in table order; no match gives an empty text. With
// wholeUnit set the type is ignored.
std::string summary(const std::string& key, int type, bool wholeUnit, const char* unfinishedMark) {
    const std::string wanted = LowerAZ(key);
    std::string text;
    for (const TCW_Info& r : ResultsStore.Results) {
        if (r.Key != wanted || (!wholeUnit && r.Type != type)) continue;
        text += TypeName(r.Type);
        // A built record already carries the moment of the build as its date, so the attempts
        // decide whether date and score are shown.
        if (r.Attempts > 0) {
            text += ", " + DateText(r.LastMoment) + ", " + std::to_string(r.Score) + "%, (" +
                    std::to_string(r.Attempts) + ") ";
            if (r.Done != 1) text += unfinishedMark;
        }
        text += '\r';
    }
    return text;
}

// The table the course builds, in its fixed order.
std::vector<TCW_Info> courseTable() {
    std::vector<TCW_Info> table;

    // Texts must come first: the slot below is taken from the table's size, which at this stage
    // counts text exercises alone.
    for (const TTekst& text : Course._teksty) {
        for (int exercise : ExercisesOfText(text.Number)) {
            // Exercise numbers start at 1, hence the subtraction for the index.
            const int type = TypeOfCode(Course._cwiczenia[static_cast<size_t>(exercise - 1)].Code);
            TCW_Info record = builtRecord("tek_" + std::to_string(text.Number), text.TextName, type,
                                          text.Level, text.Group);
            // The place counts from 1 and is reduced to fit the one byte it has in the file: the
            // 255th record gets 255, the 256th gets 0, the 257th gets 1.
            record.Slot = static_cast<int>((table.size() + 1) % 256);
            table.push_back(record);
        }
    }

    for (size_t k = 0; k < Course._kurs_cwicz.size(); ++k) {
        const TKursCwicz& exercise = Course._kurs_cwicz[k];
        table.push_back(builtRecord("rpg_" + std::to_string(k + 1), exercise.Name, 54,
                                    exercise.Level, exercise.Group));
    }

    for (size_t n = 0; n < Course._paczki.size(); ++n) {
        const TPaczka& package = Course._paczki[n];
        // A package without sentences keeps an empty code, and its name then ends in "()".
        std::string firstCode;
        if (!package.SentenceNumbers.empty())
            firstCode =
                Course._zdania[static_cast<size_t>(package.SentenceNumbers.front() - 1)].Code;
        std::string groupCode;
        if (package.Group >= 1 && package.Group <= static_cast<int>(Course._grupy.size()))
            groupCode = Course._grupy[static_cast<size_t>(package.Group - 1)].Code;
        // Group code "A1" and first sentence code "0007" give "DZIAL=A1=(7)". The group code is
        // not shortened here.
        const std::string name = "DZIAL=" + groupCode + "=(" + withoutLeadingZeros(firstCode) + ")";
        // Edition 2 gets the types 50 and 51, any other edition 50 to 52.
        const int lastMode = G.Edition == 2 ? 51 : 52;
        for (int mode = 50; mode <= lastMode; ++mode)
            table.push_back(builtRecord("zda_" + std::to_string(n + 1), name, mode, package.Level,
                                        package.Group));
    }

    for (size_t d = 0; d < Course._Dialogi.size(); ++d) {
        const TDialog& dialogue = Course._Dialogi[d];
        for (size_t letter = 0; letter < 5; ++letter) {
            // The position of a "T" gives the type: tabs "T-TT" build 70, 72 and 73. A shorter
            // string simply lacks the later tabs.
            if (letter >= dialogue.Tabs.size() || dialogue.Tabs[letter] != 'T') continue;
            table.push_back(builtRecord("dia_" + std::to_string(d + 1), dialogue.NameKey,
                                        70 + static_cast<int>(letter), dialogue.Level,
                                        dialogue.Group));
        }
    }

    for (size_t k = 0; k < Course._otwarte.size(); ++k) {
        const TOtwarte& exercise = Course._otwarte[k];
        table.push_back(builtRecord("otw_" + std::to_string(k + 1),
                                    "Nazwa1 PL=Nazwa2 ANG=Nazwa3 NIEM=", 90, exercise.Level,
                                    exercise.Group));
    }
    return table;
}

} // namespace

// Replaces everything in the table, including earlier results and registered server exercises.
void BuildResultsTable() {
    ResultsStore.Results = courseTable();
}

ResultsFit FitResultsToCourse() {
    // An exercise is known by its unit's key and its type; a unit with several exercises of
    // one type has them in table order. The slot is not part of it: it is the record's place
    // in the table, which moves for every later unit when the course gains a text.
    using Exercise = std::tuple<std::string, int>; // key, type
    // Until a rebuild proves necessary, this copy is used just for its keys, types and slots.
    const std::vector<TCW_Info> built = courseTable();
    std::map<Exercise, std::vector<size_t>> builtPlaces, learnerRecords;
    for (size_t i = 0; i < built.size(); ++i)
        builtPlaces[Exercise(built[i].Key, built[i].Type)].push_back(i);

    ResultsFit fit;
    std::vector<TCW_Info> serverRecords;
    for (size_t j = 0; j < ResultsStore.Results.size(); ++j) {
        const TCW_Info& record = ResultsStore.Results[j];
        const Exercise exercise(record.Key, record.Type);
        // The course has no place for these records, so they are set aside without being counted
        // as dropped.
        if (record.Key.starts_with("Otw_"))
            serverRecords.push_back(record);
        else if (!builtPlaces.contains(exercise) || record.Score > 100)
            ++fit.dropped;
        else
            learnerRecords[exercise].push_back(j);
    }
    // The learner's records of an exercise go to its places in order. Of surplus records
    // the later ones are kept: only the last record of an exercise ever receives results.
    std::vector<int> source(built.size(), -1); // the learner's record carried to each place
    for (const auto& [exercise, records] : learnerRecords) {
        const std::vector<size_t>& places = builtPlaces.at(exercise);
        // With three records for two places the surplus is 1: the first record is dropped, and the
        // second and third go to the first and second place.
        const size_t surplus = records.size() > places.size() ? records.size() - places.size() : 0;
        fit.dropped += static_cast<int>(surplus);
        for (size_t k = 0; k + surplus < records.size(); ++k)
            source[places[k]] = static_cast<int>(records[surplus + k]);
    }
    // A place still at -1 found no record of the learner, so its exercise is new to the table.
    fit.added = static_cast<int>(std::count(source.begin(), source.end(), -1));
    const bool inOrder = std::is_sorted(source.begin(), source.end());
    bool sameSlots = true;
    // StoreResult looks a record up by its slot as well, so a record with an outdated slot would
    // no longer receive results.
    for (size_t i = 0; i < built.size(); ++i)
        if (source[i] >= 0 &&
            ResultsStore.Results[static_cast<size_t>(source[i])].Slot != built[i].Slot)
            sameSlots = false;
    // The learner's table is left untouched here, with rebuilt false and carried 0.
    if (fit.dropped == 0 && fit.added == 0 && inOrder && sameSlots) return fit;

    // Key, name, type, slot, level and group code come from the course; the fields copied below
    // come from the learner's record.
    std::vector<TCW_Info> table = built;
    for (size_t i = 0; i < table.size(); ++i) {
        if (source[i] < 0) continue;
        const TCW_Info& old = ResultsStore.Results[static_cast<size_t>(source[i])];
        TCW_Info& record = table[i];
        record.LastMoment = old.LastMoment;
        record.Score = old.Score;
        record.Attempts = old.Attempts;
        record.Done = old.Done;
        record.Reserved = old.Reserved;
        record.ReservedInt1 = old.ReservedInt1;
        record.ReservedInt2 = old.ReservedInt2;
        record.LastTime = old.LastTime;
        record.ChosenTitle = old.ChosenTitle;
        record.ChosenMode = old.ChosenMode;
        record.ChosenCode = old.ChosenCode;
        ++fit.carried;
    }
    table.insert(table.end(), serverRecords.begin(), serverRecords.end());
    ResultsStore.Results = std::move(table);
    fit.rebuilt = true;
    return fit;
}

int RegisterServerOpenExercise(int number, const std::string& name) {
    // The comparison of keys below respects case, so a local "otw_" record never blocks a server
    // number.
    if (number < 2000 || number >= 4000) return -1;
    const std::string key = "Otw_" + std::to_string(number);
    for (const TCW_Info& r : ResultsStore.Results)
        if (r.Key == key) return -1;
    // The name is cut to its width in the file. Group 0 matches no course group, so the group code
    // is set by hand below.
    TCW_Info record = builtRecord(key, name.substr(0, 250), 90, 1, 0);
    record.GroupCode = "Otw";
    record.ChosenTitle.clear();
    record.ChosenMode = 2;
    ResultsStore.Results.push_back(record);
    // The new record is the last one, so the table's size is its place counted from 1.
    return static_cast<int>(ResultsStore.Results.size());
}

std::string ExerciseSummary(const std::string& key, int type) {
    return summary(key, type, false, ", !");
}

// Picture comprehension and open exercises do not have one of these prefixes, so for them the type
// still selects the records.
std::string UnitSummary(const std::string& key, int type) {
    const std::string lower = LowerAZ(key);
    const bool wholeUnit =
        lower.starts_with("tek_") || lower.starts_with("zda_") || lower.starts_with("dia_");
    return summary(key, type, wholeUnit, " !");
}
