/*
 * Translates between the classroom protocol's bytes and the program's structures: fixed-size
 * lesson and assignment records, four-byte counts, and text lines whose fields end in "#".
 * Encoders and decoders share one set of offsets and must change together. The functions keep no
 * state; two more of them judge an assignment's dates and a user record's permission.
 */
#include "users/classroom_records.h"

#include "base/text_helpers.h"
#include "platform/binary.h"

#include <algorithm>

namespace {

// A short string takes one byte more than its length limit: the code fills bytes 0 to 30, the name
// 31 to 223, and the count starts at 224. The 400 bytes from 228 to 628 hold 100 four-byte
// references.
constexpr size_t kLessonCodeOffset = 0;
constexpr size_t kLessonCodeLength = 30;
constexpr size_t kLessonNameOffset = 31;
constexpr size_t kLessonNameLength = 192;
constexpr size_t kExerciseCountOffset = 224;
constexpr size_t kExerciseRefsOffset = 228;
constexpr size_t kExerciseNamesOffset = 628;
constexpr size_t kExerciseNameWidth = 101;
constexpr size_t kExerciseNameLength = 100;

// Also cuts longer input. Short input reads as zeros in the missing fields instead of being read
// past its end.
std::string padded(const std::string& bytes, size_t size) {
    std::string record = bytes;
    record.resize(size, '\0');
    return record;
}

} // namespace

std::string EncodeLessonRecord(const TLessonRecord& lesson) {
    std::string record(kLessonRecordSize, '\0');
    PutShortString(record, kLessonCodeOffset, kLessonCodeLength, lesson.LessonCode);
    PutShortString(record, kLessonNameOffset, kLessonNameLength, lesson.LessonName);
    PutI32(record, kExerciseCountOffset, lesson.ExerciseCount);
    for (size_t i = 0; i < kLessonExercisesCapacity; ++i) {
        PutI32(record, kExerciseRefsOffset + 4 * i, lesson.ExerciseRefs[i]);
        PutShortString(record, kExerciseNamesOffset + kExerciseNameWidth * i, kExerciseNameLength,
                       lesson.ExerciseNames[i]);
    }
    return record;
}

TLessonRecord DecodeLessonRecord(const std::string& bytes) {
    const std::string record = padded(bytes, kLessonRecordSize);
    TLessonRecord lesson;
    lesson.LessonCode = GetShortString(record, kLessonCodeOffset, kLessonCodeLength);
    lesson.LessonName = GetShortString(record, kLessonNameOffset, kLessonNameLength);
    // The count comes from outside and later bounds a copy from ExerciseRefs, so -5 becomes 0 and
    // a huge value becomes the capacity.
    lesson.ExerciseCount =
        std::clamp<int>(GetI32(record, kExerciseCountOffset), 0, kLessonExercisesCapacity);
    for (size_t i = 0; i < kLessonExercisesCapacity; ++i) {
        lesson.ExerciseRefs[i] = GetI32(record, kExerciseRefsOffset + 4 * i);
        lesson.ExerciseNames[i] = GetShortString(
            record, kExerciseNamesOffset + kExerciseNameWidth * i, kExerciseNameLength);
    }
    return lesson;
}

std::string EncodeAssignmentRecord(const TAssignmentRecord& assignment) {
    std::string record(kAssignmentRecordSize, '\0');
    PutI32(record, 0, assignment.LessonNumber);
    PutDouble(record, 4, assignment.AvailableFrom);
    // Bytes 13 to 15 stay zero; the second date starts at 16.
    PutU8(record, 12, assignment.AvailableAtOnce ? 1 : 0);
    PutDouble(record, 16, assignment.AvailableUntil);
    return record;
}

TAssignmentRecord DecodeAssignmentRecord(const std::string& bytes) {
    const std::string record = padded(bytes, kAssignmentRecordSize);
    TAssignmentRecord assignment;
    assignment.LessonNumber = GetI32(record, 0);
    assignment.AvailableFrom = GetDouble(record, 4);
    assignment.AvailableAtOnce = GetU8(record, 12) != 0;
    assignment.AvailableUntil = GetDouble(record, 16);
    return assignment;
}

bool AssignmentAvailable(const TAssignmentRecord& assignment, double now) {
    // Written so that a NaN date (a damaged record) makes the lesson unavailable.
    if (!(now <= assignment.AvailableUntil)) return false;
    // AvailableAtOnce waives only the start date, never the end. Both limits are inclusive.
    return assignment.AvailableAtOnce || now >= assignment.AvailableFrom;
}

bool WholeCourseAllowedOf(const std::string& userRecord) {
    // An empty record, as a failed FetchUserRecord leaves it, gives no permission.
    return userRecord.size() > kUserRecordWholeCourseOffset &&
           userRecord[kUserRecordWholeCourseOffset] != '\0';
}

TLoginAnswer ParseLoginAnswer(const std::string& line) {
    TLoginAnswer answer;
    answer.Result = FieldOf(line, 1);
    answer.HasResults = FieldOf(line, 2);
    int* numbers[] = {&answer.WholeCourseMode, &answer.Field4, &answer.TypingAllowed,
                      &answer.DictionaryAllowed};
    for (int field = 3; field <= 6; ++field) {
        const std::string text = Trim(FieldOf(line, field));
        try {
            // A blank field is refused like any other text that isn't a number.
            if (text.empty()) throw ConversionError(text);
            *numbers[field - 3] = IntOfText(text);
        } catch (const ConversionError&) {
            // Starts from a fresh answer so that numbers already read don't survive: if field 3 is
            // "1" and field 4 is "x", WholeCourseMode returns to its default and NumbersError
            // quotes "x".
            TLoginAnswer refused;
            refused.Result = answer.Result;
            refused.HasResults = answer.HasResults;
            refused.NumbersError = "'" + text + "' is not a valid integer value";
            return refused;
        }
    }
    return answer;
}

std::string LoginAnswerLine(const TLoginAnswer& answer) {
    return answer.Result + "#" + answer.HasResults + "#" + std::to_string(answer.WholeCourseMode) +
           "#" + std::to_string(answer.Field4) + "#" + std::to_string(answer.TypingAllowed) + "#" +
           std::to_string(answer.DictionaryAllowed) + "#";
}

// Highest byte first: 300 becomes 00 00 01 2C.
std::string EncodeCount(std::int32_t count) {
    const auto value = static_cast<std::uint32_t>(count);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
    return bytes;
}

// Bytes FF FF FF FF give -1, which FetchLessons refuses. The unsigned char cast keeps a byte of 80
// or above from setting the higher bits.
std::int32_t DecodeCount(const std::string& fourBytes) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < fourBytes.size(); ++i)
        value = (value << 8) | static_cast<unsigned char>(fourBytes[i]);
    return static_cast<std::int32_t>(value);
}

// The last value gets its "#" too: "CHP:" with a, b and c gives "CHP:a#b#c#". The line end is left
// to the sender.
std::string RequestLine(const std::string& command, std::initializer_list<std::string> values) {
    std::string line = command;
    for (const std::string& value : values)
        line += value + "#";
    return line;
}
