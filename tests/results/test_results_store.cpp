/*
 * Checks how a result record becomes a 548-byte image in the results file and a line of fields
 * ended by "#", and how the table in ResultsStore is updated, sent, saved and loaded. sampleRecord
 * and handImage describe one record twice, as fields and as bytes at fixed offsets, which gives
 * the encoder and the decoder a common yardstick. The fixture points the globals in G at a course
 * folder with a learner folder "1", and stops the clock at the sample's own moment: 46371.75 days
 * is 2026-12-15 18:00.
 */
#include "base/globals.h"
#include "base/navigation.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "results/results_store.h"
#include "support/fixture_course.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace {

// Byte-level writers for hand-made images, independent of the code under test.
void put(std::string& b, size_t at, const void* data, size_t size) {
    std::memcpy(&b[at], data, size);
}
// A text field is a length byte followed by its characters: "tek_12" at 0 writes 6 there and the
// letters at 1 to 6. The rest of the field keeps its zeros.
void putString(std::string& b, size_t at, const std::string& s) {
    b[at] = static_cast<char>(s.size());
    put(b, at + 1, s.data(), s.size());
}

TCW_Info sampleRecord() {
    TCW_Info r;
    r.Key = "tek_12";
    r.StoredName = "Na dworcu";
    r.Type = 41;
    r.Slot = 44;
    r.Level = 3;
    r.LastMoment = 46371.75;
    r.Score = 80;
    // 258 is 0x102 and needs two bytes, so writing only the low byte would show up as 2.
    r.Attempts = 258;
    r.Done = 1;
    r.GroupCode = "PODR\xA3";
    r.LastTime = 0.75;
    // The literal is split because "e" is a hex digit and would be read as part of the escape
    // before it.
    r.ChosenTitle = "Podr\xF3\xBF"
                    "e";
    r.ChosenMode = 1;
    r.ChosenCode = "G7";
    return r;
}

std::string handImage() {
    // Bytes that no field covers, such as 355 and 365 to 367, stay zero, and the encoder has to
    // leave them zero too for the images to match.
    std::string b(548, '\0');
    putString(b, 0, "tek_12");
    putString(b, 101, "Na dworcu");
    b[352] = 41;
    b[353] = 44;
    b[354] = 3;
    const double moment = 46371.75, time = 0.75;
    put(b, 356, &moment, 8);
    b[364] = 80;
    const std::int32_t attempts = 258;
    put(b, 368, &attempts, 4);
    b[372] = 1;
    putString(b, 373, "PODR\xA3");
    put(b, 456, &time, 8);
    putString(b, 464,
              "Podr\xF3\xBF"
              "e");
    b[515] = 1;
    putString(b, 516, "G7");
    return b;
}

class ResultsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        G.LearnerDir = course.dir() + "1\\";
        MakeFolder(G.LearnerDir);
        ResultsStore = {};
        FixClock(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
    }
    void TearDown() override {
        SetClockSource({});
        // The callback captures a local vector of the test by reference, so it must not outlive
        // the test.
        Navigation.SendResult = nullptr;
        ResultsStore.Results.clear();
        ResetGlobals();
    }
    FixtureCourse course;
};

} // namespace

// A round trip alone would pass if both directions used the same wrong offset; comparing each with
// the hand-made bytes rules that out.
TEST(CW_Info, ARecordIsWrittenAtItsOffsetsAndReadBack) {
    EXPECT_EQ(EncodeCW_Info(sampleRecord()), handImage());
    EXPECT_EQ(DecodeCW_Info(handImage()), sampleRecord());
}

TEST(CW_Info, TextsAreCutToTheirMaximumAndBadLengthBytesAreBounded) {
    TCW_Info r;
    r.Key = std::string(120, 'k');
    r.ChosenTitle = std::string(60, 't');
    r.ChosenCode = std::string(40, 'c');
    const std::string bytes = EncodeCW_Info(r);
    ASSERT_EQ(bytes.size(), 548u);
    const TCW_Info back = DecodeCW_Info(bytes);
    EXPECT_EQ(back.Key, std::string(100, 'k'));
    EXPECT_EQ(back.ChosenTitle, std::string(50, 't'));
    EXPECT_EQ(back.ChosenCode, std::string(30, 'c'));
    std::string broken = bytes;
    broken[373] = static_cast<char>(200); // a group code claiming 200 characters
    // The group code has room for 12 characters; taking the 200 at its word would read into the
    // fields after it.
    EXPECT_EQ(DecodeCW_Info(broken).GroupCode.size(), 12u);
}

TEST(CW_Info, TheResultTextJoinsTheFieldsWithHashes) {
    EXPECT_EQ(ResultText(sampleRecord()),
              "tek_12#Na dworcu#41#44#3#2026-12-15#80#258#1#PODR\xA3##0#0#18-00-00#Podr\xF3\xBF"
              "e#1#G7#");
    TCW_Info longName = sampleRecord();
    longName.StoredName = std::string(300, 'n');
    // The key's 6 characters, two hashes and 247 of the 300 letters make 255; "41#" brings the
    // compared part to 258.
    const std::string text = ResultText(longName);
    EXPECT_EQ(text.substr(0, 258), "tek_12#" + std::string(247, 'n') + "#41#")
        << "key, name and their hashes fit in 255 characters, separators kept";
}

TEST(CW_Info, AResultTextReadsBackAsTheServerReadsIt) {
    TCW_Info record = sampleRecord();
    record.ReservedInt1 = -3;
    EXPECT_EQ(ParseResultText(ResultText(record)), record) << "18:00 is a whole second";
    // A "#" in the name, and an empty name, leave the fields after it where they are.
    record.StoredName = "Dom # ogr\xF3d";
    // With a "#" inside the name, the fields after it cannot be found by counting hashes from the
    // left.
    EXPECT_EQ(ParseResultText(ResultText(record)), record);
    record.StoredName.clear();
    EXPECT_EQ(ParseResultText(ResultText(record)), record);

    const std::string good = ResultText(sampleRecord());
    const std::string bad[] = {
        "", "tek_12#", good.substr(0, good.size() - 1),                 // the last "#" missing
        good.substr(good.find('#') + 1),                                // no key
        "tek_12#n#x1#44#3#2026-12-15#80#258#1#G##0#0#18-00-00#T#1#G7#", // a type that is not a
                                                                        // number
        "tek_12#n#41#44#3#2026-13-15#80#258#1#G##0#0#18-00-00#T#1#G7#", // month 13
        "tek_12#n#41#44#3#2026-12-15#80#258#1#G##0#0#25-00-00#T#1#G7#", // hour 25
        "#n#41#44#3#2026-12-15#80#258#1#G##0#0#18-00-00#T#1#G7#",       // an empty key
    };
    for (const std::string& line : bad)
        EXPECT_FALSE(ParseResultText(line).has_value()) << line;
}

TEST_F(ResultsStoreTest, StoreResultUpdatesTheLastMatchingRecord) {
    TCW_Info first = sampleRecord(), second = sampleRecord(), other = sampleRecord();
    first.Attempts = second.Attempts = 0;
    other.Slot = 45;
    ResultsStore.Results = {first, second, other};
    ResultsStore.SelectedGroupTitle = std::string(70, 'T');
    ResultsStore.SelectedGroupCode = std::string(40, 'C');
    // The key matches whatever its case, the score -5 is raised to 0, and the result is the index
    // from 0 of the last match: records 0 and 1 are alike, so 1.
    EXPECT_EQ(StoreResult(-5, "TEK_12", 41, 44, false), 1);
    EXPECT_EQ(ResultsStore.Results[0].Attempts, 0) << "only the later duplicate receives results";
    const TCW_Info& stored = ResultsStore.Results[1];
    EXPECT_EQ(stored.Score, 0);
    EXPECT_EQ(stored.Attempts, 1);
    EXPECT_EQ(stored.Done, 0);
    EXPECT_DOUBLE_EQ(stored.LastMoment, 46371.75);
    EXPECT_DOUBLE_EQ(stored.LastTime, 0.75);
    EXPECT_EQ(stored.ChosenTitle, std::string(50, 'T'));
    EXPECT_EQ(stored.ChosenCode, std::string(30, 'C'));
    EXPECT_EQ(ResultsStore.Results[2].Attempts, 258) << "another slot is another record";

    ResultsStore.ChooserMode = 3; // a mode whose choice is not written
    ResultsStore.SelectedGroupTitle = "inny";
    // Mode 3 itself is stored, but title and code keep what the first call wrote.
    EXPECT_EQ(StoreResult(90, "tek_12", 41, 44, true), 1);
    EXPECT_EQ(ResultsStore.Results[1].ChosenMode, 3);
    EXPECT_EQ(ResultsStore.Results[1].ChosenTitle, std::string(50, 'T'));
    EXPECT_EQ(ResultsStore.Results[1].Score, 90);
    EXPECT_EQ(ResultsStore.Results[1].Done, 1);
    EXPECT_EQ(StoreResult(90, "tek_99", 41, 44, true), -1);
}

TEST_F(ResultsStoreTest, OnlyNetworkModeSendsAndOnlyWhatWasFound) {
    ResultsStore.Results = {sampleRecord()};
    std::vector<std::string> sent;
    Navigation.SendResult = [&](const std::string& text) { sent.push_back(text); };
    StoreResult(70, "tek_12", 41, 44, true);
    EXPECT_TRUE(sent.empty()) << "local mode sends nothing";
    G.RunMode = kNetworkMode;
    StoreResult(70, "tek_77", 41, 44, true);
    EXPECT_TRUE(sent.empty()) << "nothing found, nothing sent";
    StoreResult(70, "tek_12", 41, 44, true);
    ASSERT_EQ(sent.size(), 1u);
    // The text is made after the update, so it carries the new score 70 rather than the sample's
    // 80.
    EXPECT_EQ(sent[0], ResultText(ResultsStore.Results[0]));
}

TEST_F(ResultsStoreTest, SaveAndLoadKeepEveryRecord) {
    TCW_Info second = sampleRecord();
    second.Key = "zda_3";
    ResultsStore.Results = {sampleRecord(), second};
    SaveResults();
    // The file is the images one after another, with no header or count, so its size alone tells
    // how many records it has.
    EXPECT_EQ(course.read("1/lwa2_55"), handImage() + EncodeCW_Info(second));
    ResultsStore.Results.clear();
    const ResultsLoad load = LoadResults();
    EXPECT_FALSE(load.damaged);
    ASSERT_EQ(ResultsStore.Results.size(), 2u);
    EXPECT_EQ(ResultsStore.Results[1].Key, "zda_3");

    course.remove("1/lwa2_55");
    LoadResults();
    EXPECT_TRUE(ResultsStore.Results.empty()) << "a learner without a file has an empty table";
}

TEST_F(ResultsStoreTest, ADamagedFileKeepsItsWholeRecordsAndACopy) {
    // 1196 bytes are two whole records and 100 bytes over; the remainder is what marks the file as
    // damaged.
    const std::string file = handImage() + handImage() + std::string(100, 'x');
    course.writeBytes("1/lwa2_55", file);
    const ResultsLoad load = LoadResults();
    EXPECT_TRUE(load.damaged);
    EXPECT_EQ(ResultsStore.Results.size(), 2u);
    EXPECT_EQ(course.read("1/lwa2_55.damaged"), file);
    EXPECT_EQ(course.read("1/lwa2_55"), file) << "nothing is overwritten by the load";
}

TEST_F(ResultsStoreTest, ALaterDamageKeepsTheEarlierCopy) {
    const std::string first = handImage() + std::string(100, 'x');
    const std::string second = handImage() + handImage() + std::string(7, 'y');
    course.writeBytes("1/lwa2_55", first);
    EXPECT_EQ(LoadResults().damagedCopy, ResultsFilePath() + ".damaged");
    course.writeBytes("1/lwa2_55", second);
    EXPECT_EQ(LoadResults().damagedCopy, ResultsFilePath() + ".damaged.2");
    EXPECT_EQ(course.read("1/lwa2_55.damaged"), first);
    EXPECT_EQ(course.read("1/lwa2_55.damaged.2"), second);
}

TEST_F(ResultsStoreTest, ASaveThatCannotBeWrittenLeavesThePreviousFileWhole) {
    ResultsStore.Results = {sampleRecord()};
    SaveResults();
    const std::string before = course.read("1/lwa2_55");
    ResultsStore.Results.assign(50, sampleRecord()); // 27 400 bytes to write

    // The system refuses to let this process write files larger than 10 000 bytes, as a
    // full disk would: the write fails part way.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
    // SaveResults can report.
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 10000;
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    try {
        SaveResults();
    } catch (const FileError& e) {
        failed = true;
        EXPECT_EQ(e.file(), ResultsFilePath());
    }
    // Limit and signal handling belong to the whole process, so they are restored before the
    // checks and before other tests write files.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed) << "the failed save must be reported";
    // 18 whole records would have fitted under the limit; a file written in place would now hold
    // those and a torn one instead of the single old record.
    EXPECT_EQ(course.read("1/lwa2_55"), before);
    ResultsStore.Results.clear();
    LoadResults();
    ASSERT_EQ(ResultsStore.Results.size(), 1u);
    EXPECT_EQ(ResultsStore.Results[0], sampleRecord());
}
