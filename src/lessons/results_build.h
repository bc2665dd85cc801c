#pragma once
// Building a new learner's results table from the course, the registration of the class
// server's open exercises, and the summary texts of a unit.

#include <string>

// Empties Results and fills it from the course tables: texts with their exercises, picture
// comprehension, sentence packages (two or three modes by edition), dialogues by their tab
// letters, open exercises. The caller saves the table.
void BuildResultsTable();

// Appends the record of an open exercise held by the class server; its place (from 1), or
// -1 for a number outside 2000..3999 or one already registered.
int RegisterServerOpenExercise(int number, const std::string& name);

// One line (ended by a carriage return) per record with this key and type.
std::string ExerciseSummary(const std::string& key, int type);

// One line per exercise of the unit: for texts, packages and dialogues every record of the
// key, whatever its type.
std::string UnitSummary(const std::string& key, int type);
