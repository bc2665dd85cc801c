#pragma once
// TCourseCatalogue: what a teacher builds lessons from, read from a course folder the way the
// program reads it at start: every record of the course's results table (an exercise of a
// unit) with its group, in the table's order. The teacher's command line loads it for one
// command; the web page loads it once when the server starts.

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

// A course folder that cannot be read; the message names the folder and the fault.
class TCatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TCatalogueExercise {
    int Ref = 0;           // what a lesson record holds: the record's place in the table, from 1
    std::string Key;       // "tek_12"
    int Type = 0;          // 40...90
    int Slot = 0;          // tells two exercises of one text and type apart, as results do
    std::string GroupCode; // the group the unit belongs to
    std::string UnitName;  // Windows-1250, as the program shows the unit
    std::string TypeName;  // Windows-1250, in the course's interface language
    std::string Name;      // Windows-1250: "unit - type", as the program names the exercise
};

struct TCatalogueGroup {
    std::string Code;
    std::string Title; // Windows-1250
};

struct TCourseCatalogue {
    QString Folder;
    QString Edition; // "lwa2_55"
    std::vector<TCatalogueGroup> Groups;
    std::vector<TCatalogueExercise> Exercises; // in table order; Exercises[i].Ref == i + 1

    const TCatalogueExercise* ExerciseByRef(int ref) const;
    // The first record of this key and type; null when the course has none.
    const TCatalogueExercise* ExerciseOf(const std::string& key, int type) const;
};

// Loads the course in this folder; the program's globals are as they were afterwards. Throws
// TCatalogueError.
TCourseCatalogue LoadCourseCatalogue(const QString& folder);
