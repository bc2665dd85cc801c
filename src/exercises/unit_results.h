#pragma once
// What every exercise screen does with the learner's result when a unit or a tab is left:
// the result goes to the results table and the repetition store, and both files are written.

#include <string>

// Stores the score of a unit (results key, type, slot, done) into the results table, and its
// repetition at the given position; a full repetition list is told to the learner.
void StoreUnitResult(int score, const std::string& key, int type, int position, int slot,
                     bool done);

// Writes the results file and the repetition file. A file that cannot be written keeps its
// earlier contents and is told to the learner; the results stay in memory and the next close
// writes them again.
void SaveLearnerFiles();
