/*
 * The repetition table lives in memory and is stored as fixed-size records. Loading replaces it,
 * results change it in memory only, and nothing reaches the disk until it is saved. Removing an
 * entry just clears its name: searches and saving pass over such entries, but they hold their
 * place in the vector until a full table is tidied or the table is cleared or loaded again.
 */
#include "repetitions/repetition_store.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "results/results_store.h"

#include <algorithm>

std::vector<RepetitionEntry> RepetitionStore;

std::string EncodeRepetitionEntry(const RepetitionEntry& e) {
    // Each field has a fixed offset that DecodeRepetitionEntry must share. Position takes the
    // single byte 132, and bytes 133 to 135 stay zero.
    std::string bytes(kRepetitionEntrySize, '\0');
    PutShortString(bytes, 0, 100, e.Name);
    PutI32(bytes, 104, e.TypeCode);
    PutI32(bytes, 108, e.ExerciseNumber);
    PutI32(bytes, 112, e.IntervalDays);
    PutDouble(bytes, 116, e.NextDate);
    PutDouble(bytes, 124, e.LastDate);
    // Only the low 8 bits are kept, so a position outside 0 to 255 would read back as another
    // number.
    PutU8(bytes, 132, static_cast<std::uint8_t>(e.Position));
    return bytes;
}

RepetitionEntry DecodeRepetitionEntry(const std::string& bytes) {
    RepetitionEntry e;
    e.Name = GetShortString(bytes, 0, 100);
    e.TypeCode = GetI32(bytes, 104);
    e.ExerciseNumber = GetI32(bytes, 108);
    e.IntervalDays = GetI32(bytes, 112);
    e.NextDate = GetDouble(bytes, 116);
    e.LastDate = GetDouble(bytes, 124);
    e.Position = GetU8(bytes, 132);
    return e;
}

std::string RepetitionFilePath() {
    return G.LearnerDir + "powt_" + G.EditionCode;
}

bool RecordRepetition(int score, const std::string& name, int typeCode, int position,
                      int exerciseNumber, bool completed) {
    // Nothing is recorded here, yet the answer is true, because false is kept for a full table.
    if (!G.Settings.RepetitionsOn) return true;
    if (!completed && !G.Settings.RepetitionsWhenInterrupted) return true;
    const std::string wanted = LowerAZ(name);

    RepetitionEntry* match = nullptr;
    // The loop runs to the end, so the last of several matching entries is the one updated. The
    // pointer stays valid because the vector changes only when no match was found.
    for (RepetitionEntry& entry : RepetitionStore)
        if (!entry.Name.empty() && entry.Name == wanted && entry.TypeCode == typeCode &&
            entry.Position == position)
            match = &entry;

    const double today = Today();
    if (!match) {
        if (RepetitionStore.size() >= kRepetitionCapacity) {
            // Make room from the entries removed since the load before giving up.
            std::erase_if(RepetitionStore, [](const RepetitionEntry& e) { return e.Name.empty(); });
            if (RepetitionStore.size() >= kRepetitionCapacity) return false;
        }
        RepetitionEntry entry;
        entry.Name = wanted.substr(0, 100);
        entry.TypeCode = typeCode;
        entry.ExerciseNumber = exerciseNumber;
        entry.Position = position;
        // The score plays no part in a first result: even a very good one schedules a repetition.
        entry.IntervalDays = G.Settings.FirstRepetitionInterval;
        entry.NextDate = Now() + entry.IntervalDays;
        entry.LastDate = today;
        RepetitionStore.push_back(entry);
        return true;
    }

    // A score under 15 sets 3 days whatever the date. Otherwise an interval of 4 becomes 8 on a
    // new day, and a second result on that day leaves it at 8.
    if (score < 15) {
        match->IntervalDays = 3;
    } else if (match->LastDate != today) {
        match->IntervalDays *= 2;
    }
    // This must follow the comparison above, or each result would look like a second one on the
    // same day and the interval would never double.
    match->LastDate = today;
    if (score > G.Settings.RepetitionThreshold) {
        match->Name.clear(); // removed; left out of the file at the next save
    } else {
        match->NextDate = today + match->IntervalDays;
    }
    return true;
}

void RemoveRepetition(const std::string& name, int typeCode, int exerciseNumber) {
    const std::string wanted = LowerAZ(name);
    RepetitionEntry* match = nullptr;
    for (RepetitionEntry& entry : RepetitionStore)
        if (!entry.Name.empty() && entry.Name == wanted && entry.TypeCode == typeCode &&
            entry.ExerciseNumber == exerciseNumber)
            match = &entry;
    // When nothing matches, the call does nothing.
    if (match) match->Name.clear();
}

RepetitionsLoad LoadRepetitions() {
    // The table is emptied before the file is read, so it stays empty if reading throws.
    RepetitionStore.clear();
    const RecordFile file = ReadRecordFile(RepetitionFilePath(), kRepetitionEntrySize);
    RepetitionsLoad load{file.damaged, file.damagedCopy, 0};
    for (const std::string& bytes : file.records) {
        // Records past the limit are counted, not loaded: 1003 whole records fill the table with
        // 1000 and set leftOut to 3.
        if (RepetitionStore.size() >= kRepetitionCapacity) {
            ++load.leftOut;
            continue;
        }
        RepetitionStore.push_back(DecodeRepetitionEntry(bytes));
    }
    return load;
}

void SaveRepetitions() {
    std::string bytes;
    for (const RepetitionEntry& entry : RepetitionStore)
        if (!entry.Name.empty()) bytes += EncodeRepetitionEntry(entry);
    WriteFileAtomic(RepetitionFilePath(), bytes);
}

void ClearRepetitions() {
    RepetitionStore.clear();
}

bool IsDue(const RepetitionEntry& entry) {
    // The comparison is between texts, so it depends on DateText giving dates in a form that sorts
    // by day.
    return DateText(entry.NextDate) <= DateText(Today());
}

bool AnyRepetitionDue() {
    for (const RepetitionEntry& entry : RepetitionStore) {
        if (entry.Name.empty() || !IsDue(entry)) continue;
        // Stored names are in lower case, so the key is lowered before comparing. Position is not
        // compared: a result with the same name and type is enough.
        for (const TCW_Info& record : ResultsStore.Results)
            if (LowerAZ(record.Key) == entry.Name && record.Type == entry.TypeCode) return true;
    }
    return false;
}
