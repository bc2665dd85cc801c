// What a classroom server sends and the program reads: the login answer, a result line (as
// the server reads it back), and the lesson and assignment records. Whatever the bytes, the
// readers return within their limits and a result line read back writes the same fields.
#include "fuzz_support.h"
#include "results/results_store.h"
#include "users/classroom_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const TLoginAnswer answer = ParseLoginAnswer(bytes);
    if (!answer.NumbersError.empty())
        FuzzCheck(answer.WholeCourseMode == 0 && answer.DictionaryAllowed == 0,
                  "numbers kept from an answer that failed");

    if (const auto record = ParseResultText(bytes)) {
        FuzzCheck(!record->Key.empty(), "a result without a key");
        const auto again = ParseResultText(ResultText(*record));
        // A long name is cut on the way out; everything after it stays.
        if (record->Key.size() + record->StoredName.size() < 250) {
            FuzzCheck(again.has_value(), "a result line written back does not read");
            FuzzCheck(again->Type == record->Type && again->Score == record->Score &&
                          again->ChosenCode == record->ChosenCode,
                      "a result line written back reads differently");
        }
    }

    const TLessonRecord lesson = DecodeLessonRecord(bytes);
    FuzzCheck(lesson.ExerciseCount >= 0 && lesson.ExerciseCount <= kLessonExercisesCapacity,
              "exercise count out of range");
    FuzzCheck(lesson.LessonCode.size() <= 30 && lesson.LessonName.size() <= 192,
              "a text longer than its field");
    FuzzCheck(DecodeLessonRecord(EncodeLessonRecord(lesson)) == lesson,
              "a lesson written back reads differently");
    const TAssignmentRecord assignment = DecodeAssignmentRecord(bytes);
    (void)AssignmentAvailable(assignment, 46000.5);
    (void)DecodeCount(bytes);
    return 0;
}
