#pragma once
// TLearner and Learners, the learners of one computer: usr.t in ProgramDir ("number=name" a line,
// in the order of creation), each with a folder named after the number that holds their results,
// repetitions and settings.

#include "platform/files.h"

#include <functional>
#include <string>
#include <vector>

struct TLearner {
    int Number = 0;
    std::string Name; // at most 30 characters, unique whatever the case of its letters
};

constexpr size_t kLearnerCapacity = 250;
constexpr size_t kLearnerNameLength = 30;

// The table; learner k (from 1) is Learners[k - 1].
extern std::vector<TLearner> Learners;

std::string LearnersFilePath();

// Reads the lines of usr.t; a line without "=" is skipped. Throws FileError naming the line
// whose text before the "=" is not a plain decimal number. Only the first kLearnerCapacity
// learners are read; leftOut (when given) gets the number of learner lines after them.
std::vector<TLearner> ParseLearners(const std::vector<std::string>& lines, const std::string& file,
                                    int* leftOut = nullptr);
// Empties the table and reads usr.t when it exists; returns how many learners of the file
// were left out for want of room.
int ReadLearners();
// What the learner is told when usr.t holds more learners than the table (Windows-1250).
std::string LearnersLeftOutMessage(int leftOut);
// Rewrites usr.t with the whole table (CR LF), atomically.
void WriteLearners();

enum class AddLearnerResult { Added, Duplicate, Full };
// Appends a learner with the next number and the trimmed name, and rewrites usr.t.
AddLearnerResult AddLearner(const std::string& name);

// What the login found wrong with the learner's files, to tell the learner.
struct LoginReport {
    std::vector<std::string> problems; // messages in Windows-1250, one per problem
};

// Makes the learner at this place (from 1) the current one: sets and creates LearnerDir,
// removes what writes cut short left there, reads the results (building and saving them
// for a new learner, fitting them to the course otherwise) and the repetitions, lets
// closeLoginWindow close the window, then reads the settings (a learner without a settings
// file gets newLearnerLang as language). Problems with damaged files are reported, never
// hidden, and never cost the learner data. Throws FileError when the learner's folder or
// files cannot be made or written; then nobody is logged in (LearnerDir is empty) and the
// results and repetition tables are empty.
LoginReport LogInLearner(int position, const std::function<void()>& closeLoginWindow = {},
                         int newLearnerLang = 0);

// What the learner is told when a login failed on a folder or file (Windows-1250): the
// folder, the file, and the system's reason.
std::string LoginFailureMessage(const FileError& error);
