#pragma once
// Checking a course installation before learners meet it: the course is loaded with the
// program's own loaders, and every file, anchor, picture and number that the program will
// follow is looked up the way the program looks it up (case-insensitive names through the
// path resolver). Each problem names the file at fault and its line; a file that is missing
// is reported at the record that names it, or as a file of its own when the program itself
// names it (window pictures, button pictures, help pages).

#include <string>
#include <vector>

struct CourseProblem {
    std::string file;    // relative to the course folder, with "/" between folders
    int line = 0;        // from 1; 0 when the file as a whole is meant
    std::string message; // UTF-8
};

// What was checked, for the one-line summary.
struct CourseCheckSummary {
    int edition = 0; // 1 English, 2 German, 3 French; 0 when unknown
    int languages = 0;
    int texts = 0;
    int textExercises = 0;
    int sentences = 0;
    int packages = 0;
    int pictureExercises = 0;
    int pictureItems = 0;
    int openExercises = 0;
    int dialogues = 0;
    int filesChecked = 0; // distinct files looked up (pictures, recordings, films, pages, ...)
};

struct CourseCheckResult {
    std::vector<CourseProblem> problems; // in order of file and line
    CourseCheckSummary summary;
};

// Checks the installation in the folder. Uses the program's globals and course tables
// (they hold the checked course afterwards); the current directory is restored.
CourseCheckResult CheckCourse(const std::string& folder);

// "file:line: message", or "file: message" for a whole file; the file is shown under
// shownFolder (the folder as the user named it).
std::string FormatProblem(const CourseProblem& problem, const std::string& shownFolder);

// One line: the edition and what the course holds.
std::string FormatSummary(const CourseCheckSummary& summary, const std::string& shownFolder);
