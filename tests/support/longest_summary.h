#pragma once
// The longest summary a text can have, for the screens that show one: the unit's records
// are made eight exercises (types 40 to 46, then 40 again, after its own), every one tried
// 999 times at 100 % and left unfinished.

#include "results/results_store.h"

#include <string>

inline void MakeLongestTextSummary(const std::string& key) {
    size_t last = 0;
    int count = 0;
    for (size_t i = 0; i < ResultsStore.Results.size(); ++i)
        if (ResultsStore.Results[i].Key == key) {
            last = i;
            ++count;
        }
    if (count == 0) return;
    TCW_Info exercise = ResultsStore.Results[last];
    for (int type = 40; count < 8; ++count, type = type == 46 ? 40 : type + 1) {
        exercise.Type = type;
        ResultsStore.Results.insert(ResultsStore.Results.begin() + static_cast<long>(++last),
                                    exercise);
    }
    for (TCW_Info& r : ResultsStore.Results)
        if (r.Key == key) {
            r.Attempts = 999;
            r.Score = 100;
            r.Done = 0;
        }
}
