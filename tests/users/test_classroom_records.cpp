/*
 * Pins the byte layouts and text forms exchanged with the classroom server, without any
 * connection. Records are checked against bytes placed by hand at fixed offsets, because an
 * encoder and a decoder that shared a mistake would still agree with each other. Noise in the
 * unused bytes shows up if the decoder reads them, and the text tests pin how '#' ends each field.
 */
#include "platform/binary.h"
#include "users/classroom_records.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A lesson's bytes written by hand at the documented offsets, not by the encoder under test.
std::string handMadeLesson() {
    // The noise is the letter 'U', so a string read past its length byte would show it. The 100
    // references of 4 bytes start at 228, which puts the names at 628; a name takes 101 bytes, a
    // length and up to 100 characters, so the third starts at 628 + 202.
    std::string bytes(kLessonRecordSize, '\x55'); // noise where nothing is read
    bytes[0] = 4;
    bytes.replace(1, 4, "L-07");
    bytes[31] = 11;
    bytes.replace(32, 11, "Lekcja \xB9\xE6 7"); // "Lekcja ąć 7" in Windows-1250
    PutI32(bytes, 224, 3);
    PutI32(bytes, 228, 17);
    PutI32(bytes, 232, 2004);
    PutI32(bytes, 236, 5);
    bytes[628] = 6;
    bytes.replace(629, 6, "Zadanie");
    bytes[628 + 101] = 0;
    bytes[628 + 202] = 100;
    bytes.replace(628 + 203, 100, std::string(100, 'z'));
    return bytes;
}

} // namespace

TEST(LessonRecord, FieldsAreReadAtTheirOffsets) {
    const TLessonRecord lesson = DecodeLessonRecord(handMadeLesson());
    EXPECT_EQ(lesson.LessonCode, "L-07");
    EXPECT_EQ(lesson.LessonName, "Lekcja \xB9\xE6 7");
    EXPECT_EQ(lesson.ExerciseCount, 3);
    EXPECT_EQ(lesson.ExerciseRefs[0], 17);
    EXPECT_EQ(lesson.ExerciseRefs[1], 2004);
    EXPECT_EQ(lesson.ExerciseRefs[2], 5);
    EXPECT_EQ(lesson.ExerciseNames[0], "Zadani") << "the length byte says 6";
    EXPECT_EQ(lesson.ExerciseNames[1], "");
    EXPECT_EQ(lesson.ExerciseNames[2], std::string(100, 'z'));
}

TEST(LessonRecord, EncodingWritesTheSameOffsetsAndZerosTheRest) {
    const TLessonRecord lesson = DecodeLessonRecord(handMadeLesson());
    const std::string bytes = EncodeLessonRecord(lesson);
    ASSERT_EQ(bytes.size(), kLessonRecordSize);
    EXPECT_EQ(DecodeLessonRecord(bytes), lesson);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x04L-07", 5));
    EXPECT_EQ(GetI32(bytes, 232), 2004);
    // The names end at 628 + 100 * 101 = 10728. The noise that filled the last 1600 bytes of the
    // input is not carried over.
    EXPECT_EQ(bytes.substr(10728), std::string(1600, '\0'));
}

TEST(LessonRecord, ACountOutsideTheTableIsHeldToIt) {
    // The count goes with tables of 100 entries, so -5 becomes 0, and 101 or 1073741824 becomes
    // 100 instead of leading past their end.
    for (const auto& [sent, read] : {std::pair{-5, 0}, {101, 100}, {1 << 30, 100}, {0, 0}}) {
        std::string bytes = handMadeLesson();
        PutI32(bytes, 224, sent);
        EXPECT_EQ(DecodeLessonRecord(bytes).ExerciseCount, read) << sent;
    }
}

TEST(AssignmentRecord, FieldsAreReadAtTheirOffsets) {
    std::string bytes(kAssignmentRecordSize, '\x77');
    PutI32(bytes, 0, 12);
    PutDouble(bytes, 4, 46000.25);
    bytes[12] = 1;
    PutDouble(bytes, 16, 46010.75);
    const TAssignmentRecord assignment = DecodeAssignmentRecord(bytes);
    EXPECT_EQ(assignment.LessonNumber, 12);
    EXPECT_EQ(assignment.AvailableFrom, 46000.25);
    EXPECT_TRUE(assignment.AvailableAtOnce);
    EXPECT_EQ(assignment.AvailableUntil, 46010.75);
    const std::string encoded = EncodeAssignmentRecord(assignment);
    // Bytes 13 to 15 lie between the flag and the second date and hold noise in the input, so the
    // comparison steps over them.
    EXPECT_EQ(encoded.substr(0, 13), bytes.substr(0, 13));
    EXPECT_EQ(encoded.substr(16), bytes.substr(16));
}

TEST(AssignmentRecord, AvailabilityFollowsTheWindowOrTheAtOnceFlag) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double from, until;
        bool atOnce;
        double now;
        bool available;
    };
    // A lesson is available when now is not after the end, and is not before the start unless the
    // flag is set; both ends belong to the window. Comparisons with NaN are false, so a NaN end
    // closes the lesson even with the flag.
    const Case cases[] = {
        {10, 20, false, 15, true},
        {10, 20, false, 10, true},
        {10, 20, false, 20, true},
        {10, 20, false, 9.99, false},
        {10, 20, false, 20.01, false},
        {10, 20, true, 5, true},    // before the window, but available at once
        {10, 20, true, 21, false},  // the end holds even then
        {10, nan, true, 15, false}, // a damaged date never opens a lesson
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssignmentAvailable({1, c.from, c.atOnce, c.until}, c.now), c.available)
            << c.from << ".." << c.until << " at " << c.now << (c.atOnce ? " at once" : "");
}

TEST(UserRecord, WholeCourseAllowedIsTheByteAt115) {
    std::string record(kUserRecordSize, '\0');
    EXPECT_FALSE(WholeCourseAllowedOf(record));
    record[115] = 2;
    EXPECT_TRUE(WholeCourseAllowedOf(record));
    record[115] = 0;
    // Both neighbours are set to catch a read that is off by one. The 115-byte record below ends
    // at index 114, so the byte is absent and counts as not allowed.
    record[114] = record[116] = 1;
    EXPECT_FALSE(WholeCourseAllowedOf(record));
    EXPECT_FALSE(WholeCourseAllowedOf(std::string(115, '\1'))) << "a record cut short";
}

TEST(LoginAnswer, SixFieldsEachEndedByHash) {
    const TLoginAnswer answer = ParseLoginAnswer("1#1#0#0#1#1#");
    EXPECT_EQ(answer.NumbersError, "");
    EXPECT_EQ(answer.Result, "1");
    EXPECT_EQ(answer.HasResults, "1");
    EXPECT_EQ(answer.WholeCourseMode, 0);
    EXPECT_EQ(answer.Field4, 0);
    EXPECT_EQ(answer.TypingAllowed, 1);
    EXPECT_EQ(answer.DictionaryAllowed, 1);
    EXPECT_EQ(LoginAnswerLine(answer), "1#1#0#0#1#1#");
}

TEST(LoginAnswer, FieldsThreeToSixMustBeNumbers) {
    const char* bad[] = {
        "1#1#0#0#1#1", // the last field lacks its "#" and reads as empty
        "1#1#0#0#1##", "1#1#x#0#1#1#", "1#0#", "", "1#1#0#0#1#1.5#",
    };
    for (const char* line : bad) {
        const TLoginAnswer answer = ParseLoginAnswer(line);
        EXPECT_FALSE(answer.NumbersError.empty()) << line;
        // One bad number is enough to leave TypingAllowed at 0, even where its own field reads 1,
        // as in the first line.
        EXPECT_EQ(answer.TypingAllowed, 0) << line;
    }
    // Fields 1 and 2 are texts, read whatever follows them: a refusal needs no numbers.
    const TLoginAnswer refused = ParseLoginAnswer("0#");
    EXPECT_EQ(refused.Result, "0");
    EXPECT_FALSE(refused.NumbersError.empty());
    EXPECT_EQ(ParseLoginAnswer("1#x#-1#0#7#0#").HasResults, "x");
    // Blanks around a number are accepted, and so is a negative one.
    EXPECT_EQ(ParseLoginAnswer(" 2 #x# -1 #0#7#0#").WholeCourseMode, -1);
}

TEST(ClassroomCounts, AreBigEndianSigned) {
    EXPECT_EQ(EncodeCount(1), std::string("\0\0\0\x01", 4));
    EXPECT_EQ(EncodeCount(0x01020304), "\x01\x02\x03\x04");
    EXPECT_EQ(DecodeCount("\x7F\xFF\xFF\xFF"), 2147483647);
    EXPECT_EQ(DecodeCount("\xFF\xFF\xFF\xFE"), -2);
    EXPECT_EQ(DecodeCount(EncodeCount(3000)), 3000);
}

TEST(RequestLines, ValuesGoOutAsTheyStand) {
    EXPECT_EQ(RequestLine("LOG:", {"ala", "ha#slo", "lwa2_55"}), "LOG:ala#ha#slo#lwa2_55#");
    // Each value is followed by '#', so an empty one shows as "##". The line end is not part of
    // the result.
    EXPECT_EQ(RequestLine("CHP:", {" ala ", "", "n"}), "CHP: ala ##n#");
}
