/*
 * Reads the classroom server's address file and works out which lessons the learner may open now.
 * The network commands fill the shared Classroom object, and ClassroomChoiceNow only reads it, so
 * its answer is as fresh as the last fetch.
 */
#include "users/classroom.h"

#include "base/globals.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"

TClassroom Classroom;

std::string ServerAddressFilePath() {
    return G.ProgramDir + "dd.t";
}

int ReadServerAddress() {
    const std::string path = ServerAddressFilePath();
    if (!PathExists(path)) return -1;
    const std::optional<std::string> bytes = ReadFileBytes(path);
    // A file that exists but can't be read counts as empty text, and the result is still 1.
    const std::vector<std::string> lines = SplitLines(bytes.value_or(std::string()));
    Classroom.ServerHost = lines.empty() ? std::string() : lines[0];
    Classroom.LocalAllowed = lines.size() >= 2 && lines[1] == "1";
    return 1;
}

std::string NetworkLearnerDir() {
    return WritableDir() + "0_tmp\\";
}

TClassroomChoice ClassroomChoiceNow() {
    TClassroomChoice choice;
    choice.WholeCourseMode = Classroom.WholeCourseMode == 1;
    choice.WholeCourseAllowed = WholeCourseAllowedOf(Classroom.UserRecord);
    const double now = Now();
    for (const TAssignmentRecord& assignment : Classroom.Assignments) {
        if (!AssignmentAvailable(assignment, now)) continue;
        // An assignment that names no lesson of the table has nothing to open.
        if (assignment.LessonNumber < 1 ||
            assignment.LessonNumber > static_cast<int>(Classroom.ServerLessons.size()))
            continue;
        const TLessonRecord& lesson =
            Classroom.ServerLessons[static_cast<size_t>(assignment.LessonNumber - 1)];
        TAvailableLesson available;
        available.LessonName = lesson.LessonName;
        available.LessonCode = lesson.LessonCode;
        // Copies only the slots in use. DecodeLessonRecord keeps ExerciseCount between 0 and the
        // array's capacity, so the end of this range stays inside the array.
        available.ExerciseRefs.assign(lesson.ExerciseRefs.begin(),
                                      lesson.ExerciseRefs.begin() + lesson.ExerciseCount);
        choice.Available.push_back(std::move(available));
    }
    return choice;
}
