#pragma once
// The learner's results file and repetition file read back as records, as the tests compare
// them with what the screens showed. Whole records only; an empty or missing file has none.

#include "repetitions/repetition_store.h"
#include "results/results_store.h"

#include <string>
#include <vector>

inline std::vector<TCW_Info> DecodeResultsFile(const std::string& bytes) {
    std::vector<TCW_Info> records;
    for (size_t at = 0; at + kCW_InfoSize <= bytes.size(); at += kCW_InfoSize)
        records.push_back(DecodeCW_Info(bytes.substr(at, kCW_InfoSize)));
    return records;
}

inline std::vector<RepetitionEntry> DecodeRepetitionFile(const std::string& bytes) {
    std::vector<RepetitionEntry> entries;
    for (size_t at = 0; at + kRepetitionEntrySize <= bytes.size(); at += kRepetitionEntrySize)
        entries.push_back(DecodeRepetitionEntry(bytes.substr(at, kRepetitionEntrySize)));
    return entries;
}
