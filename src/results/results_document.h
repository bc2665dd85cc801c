#pragma once
// The units of a group or lesson as the selection screen lists them (a text, a sentence
// package or a dialogue is one entry however many records it has), the group means, and the
// results document printed from that screen. Everything here reads the results table.

#include <string>
#include <vector>

struct TCW_Info;

// One unit of a list: the results record that stands for it and its percentage.
struct TUnitEntry {
    int Record = 0; // its number in the results table, from 1
    int Percent = 0;

    bool operator==(const TUnitEntry&) const = default;
};

// Whether a record belongs to the group of this code. A record keeps only the first 12
// characters of its group's code, so the comparison is made on those.
bool InGroup(const TCW_Info& record, const std::string& groupCode);

// The mean score of every record of the group, rounded half to even; 0 for an empty group.
int GroupMeanPercent(const std::string& groupCode);

// The group's units in table order. A run of consecutive records of the group with the same
// "tek_", "dia_" or "zda_" key is one entry: the run's last record with the integer mean of
// the run's scores. Every other record is an entry with its own score.
std::vector<TUnitEntry> GroupUnits(const std::string& groupCode);

// The number after a results key's four-character prefix ("tek_12" gives 12); false when
// the rest is not a decimal number.
bool UnitNumberOfKey(const std::string& key, int& number);

// The name a unit shows: the display name of its trimmed stored name; a name the names file
// does not list (a text's own title) shows as it is stored. A local open exercise ("otw_")
// shows under the first words of its task (OpenExerciseTitle).
std::string UnitShownName(const TCW_Info& record);

// The digit that groups a unit's module in the sorts of both selection screens: "1" texts
// (types 40 to 46), "2" dialogues (70 to 74), "3" picture comprehension (54), "4" sentences
// (50 to 52), nothing for other types.
std::string ModuleDigit(int type);

// The text the right list is sorted by: a module digit ("1" texts, "2" dialogues, "3"
// picture comprehension, "4" sentences, nothing for other types), the level in decimal and
// the display name (for a local open exercise, the name it shows under).
std::string UnitSortText(const TCW_Info& record);

// A list that begins with a run of "tek_" entries followed by at least one other entry gets
// that leading run ordered by level (a stable sort); a list of texts only keeps its order.
void SortLeadingTextsByLevel(std::vector<TUnitEntry>& units);

// The group's units as the right list shows them: ordered by their sort texts byte by byte
// (equal texts keep table order), then the leading texts by level.
std::vector<TUnitEntry> SortedGroupUnits(const std::string& groupCode);

// The units of an assigned lesson, one per record number in its order (numbers outside the
// table are left out). A text's percentage is the integer mean of the record and the records
// directly before it with the same key; any other record has its own score. Then the
// leading texts by level.
std::vector<TUnitEntry> LessonUnits(const std::vector<int>& recordNumbers);

// The results document as HTML. With allGroups: every group's heading and mean, and with
// details its units (merged, in table order) under it. Without: the chosen group's heading
// and mean followed by the units of the right list.
std::string ResultsDocument(bool allGroups, bool details, const std::string& chosenTitle,
                            const std::string& chosenCode,
                            const std::vector<TUnitEntry>& chosenUnits);
