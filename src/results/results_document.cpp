/*
 * Turns the flat results table into lists of units with percentages, and those lists into the
 * printed document. An entry holds a record number counted from 1, not a copy of the record, so a
 * list fits the table only as long as the records keep their places. Group lists are merged first,
 * then sorted by text, and finally their leading texts are put in order of level. The functions
 * read ResultsStore and the course tables and change neither.
 */
#include "results/results_document.h"

#include "base/text_helpers.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "platform/rounding.h"
#include "results/results_store.h"

#include <algorithm>
#include <charconv>

namespace {

// The width of the group code a results record keeps.
constexpr size_t kRecordGroupCodeLength = 12;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Keys whose records are the exercises or modes of one unit.
bool isMultiRecordKey(const std::string& key) {
    return startsWith(key, "tek_") || startsWith(key, "dia_") || startsWith(key, "zda_");
}

// The number is not checked, so an entry must come from the current table or be tested by the
// caller first.
const TCW_Info& recordOf(const TUnitEntry& entry) {
    return ResultsStore.Results[static_cast<size_t>(entry.Record - 1)];
}

std::string percentText(int percent) {
    return std::to_string(percent) + "%";
}

} // namespace

bool InGroup(const TCW_Info& record, const std::string& groupCode) {
    return record.GroupCode == groupCode.substr(0, kRecordGroupCodeLength);
}

// Each record weighs the same, so a text with four exercises counts four times. Untried records
// take part with their score of 0.
int GroupMeanPercent(const std::string& groupCode) {
    long sum = 0;
    long count = 0;
    for (const TCW_Info& record : ResultsStore.Results) {
        if (!InGroup(record, groupCode)) continue;
        sum += record.Score;
        ++count;
    }
    // A mean of 82.5 becomes 82 and one of 83.5 becomes 84. The test for 0 also prevents a
    // division by zero.
    return count == 0 ? 0 : RoundHalfEven(static_cast<double>(sum) / static_cast<double>(count));
}

std::vector<TUnitEntry> GroupUnits(const std::string& groupCode) {
    std::vector<TUnitEntry> units;
    std::string runKey; // key of the run being merged; empty when the last entry is not one
    int runSum = 0;
    int runCount = 0;
    for (size_t i = 0; i < ResultsStore.Results.size(); ++i) {
        const TCW_Info& record = ResultsStore.Results[i];
        // Records of other groups are passed over without ending a run, so "consecutive" refers to
        // the records of this group.
        if (!InGroup(record, groupCode)) continue;
        const int number = static_cast<int>(i) + 1;
        if (!runKey.empty() && record.Key == runKey) {
            runSum += record.Score;
            ++runCount;
            // The entry moves on to the newest record, and its mean is taken from the full sum so
            // that truncation does not build up. Scores 80, 91 and 100 in records 5 to 7 give {5,
            // 80}, {6, 85} and finally {7, 90}.
            units.back() = {number, runSum / runCount};
            continue;
        }
        units.push_back({number, record.Score});
        if (isMultiRecordKey(record.Key)) {
            runKey = record.Key;
            runSum = record.Score;
            runCount = 1;
        } else {
            // Without this, a later record with the old key would be merged into the entry of an
            // unrelated unit.
            runKey.clear();
        }
    }
    return units;
}

// The prefix itself is not examined. The number counts only when the result is true: "tek_12a"
// fails, yet it has already stored 12. A minus sign is accepted, so callers check the range.
bool UnitNumberOfKey(const std::string& key, int& number) {
    if (key.size() <= 4) return false;
    const char* first = key.data() + 4;
    const char* last = key.data() + key.size();
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last;
}

namespace {

// A local open exercise shows under the first words of its task: its stored name is a
// placeholder that no names entry lists. (The class server's "Otw_" records carry their own
// names.) Empty for every other unit.
std::string openExerciseTitleOf(const TCW_Info& record) {
    int number = 0;
    if (!startsWith(record.Key, "otw_") || !UnitNumberOfKey(record.Key, number)) return {};
    // The key comes from the learner's table and may name an exercise that the loaded course does
    // not have.
    if (number < 1 || number > static_cast<int>(Course._otwarte.size())) return {};
    return OpenExerciseTitle(Course._otwarte[static_cast<size_t>(number - 1)].Task);
}

} // namespace

std::string UnitShownName(const TCW_Info& record) {
    if (std::string title = openExerciseTitleOf(record); !title.empty()) return title;
    const std::string shown = DisplayName(Trim(record.StoredName));
    return shown.empty() ? record.StoredName : shown;
}

std::string ModuleDigit(int type) {
    if (type >= 40 && type <= 46) return "1";
    if (type >= 70 && type <= 74) return "2";
    if (type == 54) return "3";
    if (type >= 50 && type <= 52) return "4";
    return "";
}

// A text of level 2 with the display name "Zoo" gives "12Zoo". The level is compared as characters
// here, which is why the leading texts are ordered by number afterwards.
std::string UnitSortText(const TCW_Info& record) {
    std::string name = openExerciseTitleOf(record);
    if (name.empty()) name = DisplayName(record.StoredName);
    return ModuleDigit(record.Type) + std::to_string(record.Level) + name;
}

void SortLeadingTextsByLevel(std::vector<TUnitEntry>& units) {
    const auto firstOther = std::find_if(units.begin(), units.end(), [](const TUnitEntry& entry) {
        return !startsWith(recordOf(entry).Key, "tek_");
    });
    if (firstOther == units.end()) return; // texts only (or nothing): the order stays
    // Being stable, the sort leaves texts of one level in the order they arrived in, which for
    // SortedGroupUnits is that of their sort texts.
    std::stable_sort(units.begin(), firstOther, [](const TUnitEntry& a, const TUnitEntry& b) {
        return recordOf(a).Level < recordOf(b).Level;
    });
}

std::vector<TUnitEntry> SortedGroupUnits(const std::string& groupCode) {
    std::vector<TUnitEntry> units = GroupUnits(groupCode);
    // Each sort text is made once and kept beside its entry, instead of being rebuilt for every
    // comparison.
    std::vector<std::pair<std::string, TUnitEntry>> keyed;
    keyed.reserve(units.size());
    for (const TUnitEntry& entry : units)
        keyed.emplace_back(UnitSortText(recordOf(entry)), entry);
    // std::string compares its bytes as unsigned characters: byte by byte, as the list wants.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = keyed[i].second;
    SortLeadingTextsByLevel(units);
    return units;
}

std::vector<TUnitEntry> LessonUnits(const std::vector<int>& recordNumbers) {
    std::vector<TUnitEntry> units;
    for (const int number : recordNumbers) {
        if (number < 1 || number > static_cast<int>(ResultsStore.Results.size())) continue;
        const TCW_Info& record = ResultsStore.Results[static_cast<size_t>(number - 1)];
        int percent = record.Score;
        if (startsWith(record.Key, "tek_")) {
            int sum = 0;
            int count = 0;
            // The walk starts at the record itself, so count is at least 1. With scores 60 and 90
            // in records 3 and 4 of one text, number 4 gives 75 and number 3 gives 60.
            for (int k = number;
                 k >= 1 && ResultsStore.Results[static_cast<size_t>(k - 1)].Key == record.Key;
                 --k) {
                sum += ResultsStore.Results[static_cast<size_t>(k - 1)].Score;
                ++count;
            }
            percent = sum / count;
        }
        units.push_back({number, percent});
    }
    // Sorting comes last, so the lesson's own order survives among texts of equal level and for
    // everything after the leading texts.
    SortLeadingTextsByLevel(units);
    return units;
}

std::string ResultsDocument(bool allGroups, bool details, const std::string& chosenTitle,
                            const std::string& chosenCode,
                            const std::vector<TUnitEntry>& chosenUnits) {
    std::string html =
        "Obecnie wyniki sa drukowane bez sortowania - kolejnosc brana jest z CW_Info;<br><br>";
    // Lines carry the stored name, not the name that UnitShownName gives.
    const auto unitLine = [](const TUnitEntry& entry) {
        return "&nbsp;&nbsp;&nbsp;&nbsp;" + recordOf(entry).StoredName + " - " +
               percentText(entry.Percent) + "<br>";
    };
    // The chosen title, code and units are ignored in this branch.
    if (allGroups) {
        for (const TGrupa& group : Course._grupy) {
            html += "<B>" + group.Title + " - " + percentText(GroupMeanPercent(group.Code)) +
                    "</B><BR>";
            if (!details) continue;
            for (const TUnitEntry& entry : GroupUnits(group.Code))
                html += unitLine(entry);
        }
        return html;
    }
    html += "<b>" + chosenTitle + " - " + percentText(GroupMeanPercent(chosenCode)) + "</b><br>";
    for (const TUnitEntry& entry : chosenUnits) {
        // These entries come from the caller, and recordOf would index outside the table for a
        // number that is not in it.
        if (entry.Record < 1 || entry.Record > static_cast<int>(ResultsStore.Results.size()))
            continue;
        html += unitLine(entry);
    }
    return html;
}
