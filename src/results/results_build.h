#pragma once
// Building a new learner's results table from the course, the registration of the class
// server's open exercises, and the summary texts of a unit.

#include <string>
#include <vector>

// Empties the results table and fills it from the course tables: texts with their exercises,
// picture comprehension, sentence packages (two or three modes by edition), dialogues by their tab
// letters, open exercises. The caller saves the table.
void BuildResultsTable();

// What fitting a learner's table to the course found.
struct ResultsFit {
    bool rebuilt = false; // ResultsStore.Results was rebuilt from the course
    int dropped = 0;      // records the course cannot have, or earlier records of one exercise
    int added = 0;        // exercises of the course that the table lacked
    int carried = 0;      // records whose results went into the rebuilt table
};

// Compares ResultsStore.Results with the table the course builds. A record belongs to the course
// when an exercise of it has the same key and type (the k-th such record the k-th such exercise)
// and its score is at most 100. When some record does not belong, an exercise is missing, or the
// order or a slot differs (the course gained a unit before it), ResultsStore.Results is rebuilt
// from the course with each belonging record's results carried over (score, dates, attempts,
// done flag and the learner's choices); the class server's "Otw_" records stay, after the
// course's. The caller keeps a copy of a file that lost records, and saves the table.
ResultsFit FitResultsToCourse();

// Appends the record of an open exercise held by the class server; its place (from 1), or
// -1 for a number outside 2000..3999 or one already registered.
int RegisterServerOpenExercise(int number, const std::string& name);

// One line (ended by a carriage return) per record with this key and type.
std::string ExerciseSummary(const std::string& key, int type);

// One line per exercise of the unit: for texts, packages and dialogues every record of the
// key, whatever its type.
std::string UnitSummary(const std::string& key, int type);
