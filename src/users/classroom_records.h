#pragma once
// The records of the classroom protocol, read and written field by field at their byte
// offsets: the lesson a teacher prepared (LessonRecord), a lesson assigned to the learner
// (AssignmentRecord), the user record, the login answer and the request lines. The client
// reads them and the classroom server writes them, with these same functions.

#include <array>
#include <cstdint>
#include <string>

constexpr size_t kLessonRecordSize = 12328;
constexpr size_t kAssignmentRecordSize = 24;
constexpr size_t kUserRecordSize = 292;
constexpr size_t kUserRecordWholeCourseOffset = 115;
constexpr int kLessonExercisesCapacity = 100;
// Lessons and assignments that one learner may hold; a longer list fails the command.
constexpr int kClassroomTableCapacity = 3000;
constexpr int kClassroomPort = 9099;
// Open exercises numbered from here up to 3999 are held by the class server.
constexpr int kFirstServerOpenExercise = 2000;

// One lesson prepared by the teacher. Texts are Windows-1250 bytes.
struct TLessonRecord {
    std::string LessonCode; // up to 30 characters, stored with the lesson's results
    std::string LessonName; // up to 192 characters
    int ExerciseCount = 0;  // 0 to 100
    // Results-table record numbers from 1; 2000 to 3999 name an open exercise of the server.
    std::array<std::int32_t, kLessonExercisesCapacity> ExerciseRefs{};
    std::array<std::string, kLessonExercisesCapacity> ExerciseNames; // up to 100 characters
    bool operator==(const TLessonRecord&) const = default;
};

// The 12328 bytes of a lesson; the last 1600 (not read by the client) are zeros.
std::string EncodeLessonRecord(const TLessonRecord& lesson);
// Reads a lesson from its 12328 bytes; a count outside 0..100 reads as the nearest bound.
TLessonRecord DecodeLessonRecord(const std::string& bytes);

// One lesson assigned to the learner; dates are day counts since 1899-12-30.
struct TAssignmentRecord {
    int LessonNumber = 0; // in the lesson table, from 1
    double AvailableFrom = 0;
    bool AvailableAtOnce = false;
    double AvailableUntil = 0;
    bool operator==(const TAssignmentRecord&) const = default;
};

std::string EncodeAssignmentRecord(const TAssignmentRecord& assignment);
TAssignmentRecord DecodeAssignmentRecord(const std::string& bytes);

// Available when now is not after AvailableUntil and either not before AvailableFrom or
// AvailableAtOnce is set.
bool AssignmentAvailable(const TAssignmentRecord& assignment, double now);

// The learner may choose between the assigned lessons and the whole course.
bool WholeCourseAllowedOf(const std::string& userRecord);

// The login answer: six "#"-ended fields.
struct TLoginAnswer {
    std::string Result;     // "0" wrong user or password, "2" no access, else success
    std::string HasResults; // "0" when the server holds no results for the learner
    int WholeCourseMode = 0;
    int Field4 = 0;
    int TypingAllowed = 0;
    int DictionaryAllowed = 0;
    // Fields 3 to 6 must be integers (an empty one is not); when one is not, this names it
    // and the four numbers are 0. The login reads them only after a success.
    std::string NumbersError;
};

// Reads the answer line.
TLoginAnswer ParseLoginAnswer(const std::string& line);
// The line the server answers a login with.
std::string LoginAnswerLine(const TLoginAnswer& answer);

// A big-endian signed 32-bit count, as GIL: sends the lengths of its two lists.
std::string EncodeCount(std::int32_t count);
std::int32_t DecodeCount(const std::string& fourBytes);

// A request line without its CR LF: the command ("LOG:") and each value followed by "#".
// Values go out as they stand: a "#" inside one is sent unchanged.
std::string RequestLine(const std::string& command, std::initializer_list<std::string> values);
