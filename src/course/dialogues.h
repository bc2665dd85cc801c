#pragma once
// The recorded dialogues: ProgramDir + "dialogi.txt" into the table Course._Dialogi.
//
// Each dialogue is a header line, one line record per spoken line and a line "*" (compared
// trimmed). Every field ends with "=" and is trimmed; a field whose "=" is missing reads as
// empty. Integers must be written out: an empty one is a fault.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

constexpr size_t kDialogueCapacity = 70;
constexpr size_t kDialogueLineCapacity = 25;

struct TDialog {
    int Group = 0;       // header field 5: group number
    int Level = 0;       // header field 6
    std::string Field4;  // header field 4, kept
    std::string Field3;  // header field 3, kept
    std::string NameKey; // header field 2: its DisplayName is the title; the results' StoredName
    std::string Tabs;    // header field 7: one letter per tab, "T" offers the tab
    int Layout = 0;      // header field 8: 1 wide text area, 0 narrow
    std::string PictureCode; // header field 1: without its first two characters, the background
    int LineCount = 0;       // number of line records
    // Line n (from 1) is at index n - 1 of each array.
    std::array<std::string, kDialogueLineCapacity> Recording; // line field 1
    std::array<int, kDialogueLineCapacity> Speaker{};    // line field 2: 1 to 5, persons A to E
    std::array<std::string, kDialogueLineCapacity> Text; // line field 3: "A: text"
    std::array<std::string, kDialogueLineCapacity> Translation; // line field 4
};

// Dialogue d (results key "dia_" + d) is Course._Dialogi[d - 1].

std::string DialoguesFileName();
std::vector<TDialog> ParseDialogues(const std::vector<std::string>& lines, const std::string& file);
