#pragma once
// TCW_Info and TResultsStore, the learner's results table: one CW_Info record for every exercise of
// the course, kept in LearnerDir + EditionCode as a plain sequence of 548-byte records, rewritten
// whole.

#include <optional>
#include <string>
#include <vector>

struct TCW_Info {
    std::string Key;        // "tek_12", lower case ("Otw_" for the class server's open exercises)
    std::string StoredName; // the unit's name as built
    int Type = 0;
    int Slot = 0; // text exercises: the record's place at build, modulo 256
    int Level = 0;
    double LastMoment = 0; // day count of the last stored result (the build before any)
    int Score = 0;         // percent
    int Attempts = 0;
    int Done = 0; // 1 when the last attempt ran to its end
    std::string GroupCode;
    std::string Reserved;
    int ReservedInt1 = 0;
    int ReservedInt2 = 0;
    double LastTime = 0; // time of day of the last stored result
    std::string ChosenTitle;
    int ChosenMode = 1;
    std::string ChosenCode;

    bool operator==(const TCW_Info&) const = default;
};

constexpr size_t kCW_InfoSize = 548;

// The record's 548 bytes at their documented offsets; texts are cut to their maximum.
std::string EncodeCW_Info(const TCW_Info& record);
TCW_Info DecodeCW_Info(const std::string& bytes);

// The results store: the learner's table, and the selection screen's current choice, which
// StoreResult writes into the record. The login fills the table; the screens' results and
// the selection screen change it; nothing else does.
struct TResultsStore {
    std::vector<TCW_Info> Results;  // record k (from 1) is Results[k - 1]
    int ChooserMode = 1;            // 1 from start-up
    std::string SelectedGroupTitle; // empty until a left entry has been selected
    std::string SelectedGroupCode;
};

extern TResultsStore ResultsStore;

std::string ResultsFilePath();

// What a load found.
struct ResultsLoad {
    bool damaged = false;    // the file ended in a partial record
    std::string damagedCopy; // where the file as it was has been kept
};

// Empties the table and reads the learner's file; a missing file leaves the table empty.
ResultsLoad LoadResults();
// Rewrites the learner's file with the whole table, atomically.
void SaveResults();

// Updates the last record with this key (lower-cased), type and slot, and sends it in
// network mode. Returns its index in ResultsStore.Results, or -1 when there is none.
int StoreResult(int score, const std::string& key, int type, int slot, bool done);

// The record as one line for the class server.
std::string ResultText(const TCW_Info& record);
// Reads a result line back, as the class server does: the name is what lies between the key
// and the fifteen fields after it, so a "#" in a name does not shift them; dates and times
// come back to the second. Empty when the line is not a result.
std::optional<TCW_Info> ParseResultText(const std::string& line);
