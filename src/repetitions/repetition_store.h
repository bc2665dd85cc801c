#pragma once
// RepetitionEntry and RepetitionStore, the exercises a learner should do again, and when. Every
// exercise screen reports its result on closing; a first result schedules a repetition, later ones
// move it further out (the interval doubles each new day), shorten it after a poor result, or drop
// it after a good one. The table is kept in LearnerDir + "powt_" + EditionCode, rewritten whole.

#include <string>
#include <vector>

struct RepetitionEntry {
    std::string Name; // the results key, lower case; empty for an entry removed since the load
    int TypeCode = 0;
    int ExerciseNumber = 0; // the slot of a text exercise, else 0
    int IntervalDays = 0;
    double NextDate = 0; // when it falls due (day count with time)
    double LastDate = 0; // the day it was last recorded (at 00:00)
    int Position = 0;    // tab, sentence mode or dialogue mode

    bool operator==(const RepetitionEntry&) const = default;
};

constexpr size_t kRepetitionEntrySize = 136;
constexpr size_t kRepetitionCapacity = 1000;

std::string EncodeRepetitionEntry(const RepetitionEntry& entry);
RepetitionEntry DecodeRepetitionEntry(const std::string& bytes);

// The table; entry k (from 1) is RepetitionStore[k - 1].
extern std::vector<RepetitionEntry> RepetitionStore;

std::string RepetitionFilePath();

struct RepetitionsLoad {
    bool damaged = false; // the file ended in a partial record (kept in damagedCopy)
    std::string damagedCopy;
    int leftOut = 0; // records beyond the table's capacity
};

// Schedules, moves or drops the repetition of an exercise after a result (score in percent;
// completed is false for an exercise left early). Returns false when the table is full and
// a new repetition could not be scheduled.
bool RecordRepetition(int score, const std::string& name, int typeCode, int position,
                      int exerciseNumber, bool completed);
// Removes the last entry with this name, type and exercise number.
void RemoveRepetition(const std::string& name, int typeCode, int exerciseNumber);
RepetitionsLoad LoadRepetitions();
// Writes every entry not removed, atomically.
void SaveRepetitions();
void ClearRepetitions();
// Whether the entry is due: its day is today or earlier, whatever the time.
bool IsDue(const RepetitionEntry& entry);
// Whether some entry is due for an exercise the results table holds.
bool AnyRepetitionDue();
