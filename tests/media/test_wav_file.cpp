/*
 * Pins down how sound bytes become the tables a waveform is drawn from. ReadWaveTables checks the
 * header and the chart width W, shares the samples out over columns 1 .. W - 1 as highest and
 * lowest values, and averages groups of fifteen columns into the curve. Many tests build a file in
 * memory with WavBytes and compare the status and the tables, and some also check the learner's
 * message. Others call BuildCurve alone, load from disk by path, or read back a file made by
 * MakeWavFile.
 */
#include "media/wav_file.h"
#include "media_test_support.h"
#include "platform/paths.h"
#include "support/fixture_course.h"

#include <gtest/gtest.h>

namespace {

std::string bytesOf(const std::vector<uint8_t>& samples) {
    return std::string(samples.begin(), samples.end());
}

// A table filled with a marker, to see what a refused load leaves.
TWaveTables markedTables() {
    TWaveTables tables;
    // The marker pair {7, 7} differs from the {0, 0} of an unfilled column, so an untouched table
    // can be told from a cleared one.
    tables.Columns.fill(TWavePair{7, 7});
    tables.CurveLength = 3;
    return tables;
}

} // namespace

TEST(WavReader, MonoEightBitsAtWidth600Takes99SamplesPerColumnAnd39CurvePoints) {
    // 59 900 samples: every column of 99 starts with 10 and ends with 240, the rest 128; a
    // column of any other length would mix two columns' ends.
    std::vector<uint8_t> samples(59900);
    for (size_t j = 0; j < samples.size(); ++j)
        samples[j] = j % 99 == 0 ? 10 : (j % 99 == 98 ? 240 : 128);
    TWaveTables tables;
    ASSERT_EQ(ReadWaveTables(WavBytes(1, 8, 1, 59900, bytesOf(samples)), 600, tables),
              TWavStatus::Ok);
    // 59 900 / 600 is 99.8 and is cut to 99, so 599 columns use 59 301 samples and the remaining
    // 599 belong to no column.
    EXPECT_EQ(tables.SamplesPerColumn, 99);
    for (int i = 1; i <= 599; ++i)
        ASSERT_EQ(tables.Columns[i], (TWavePair{240, 10})) << "column " << i;
    EXPECT_EQ(tables.Columns[600], (TWavePair{0, 0})) << "only columns 1 .. W - 1 are filled";
    EXPECT_EQ(tables.CurveLength, 39);
    EXPECT_EQ(tables.Curve[39], (TWavePair{240, 10}));
    EXPECT_EQ(tables.Curve[40], (TWavePair{0, 0}));
}

TEST(WavReader, SixteenBitSilenceGivesTheCentreValueInEveryColumn) {
    TWaveTables tables;
    const std::vector<int16_t> silence(22050, 0);
    ASSERT_EQ(ReadWaveTables(WavBytes(1, 16, 2, 44100, Words(silence)), 600, tables),
              TWavStatus::Ok);
    EXPECT_EQ(tables.SamplesPerColumn, 2 * (22050 / (2 * 600)));
    for (int i = 1; i <= 599; ++i)
        ASSERT_EQ(tables.Columns[i], (TWavePair{128, 128})) << "column " << i;
    EXPECT_EQ(tables.Curve[1], (TWavePair{128, 128}));
}

TEST(WavReader, SixteenBitValuesFollowTheDocumentedArithmetic) {
    // value = (word - 32767) mod 65536, high from 0, low from 32768, both divided by 256.
    struct Case {
        int16_t sample;
        TWavePair pair;
    };
    // Sample 16384 gives 49153, hence 192 for the high value, while the low one stays at its start
    // of 32768, hence 128. Sample -16384 gives 16385, so both become 64. At the top, 32766 gives
    // 65535 and 255, but 32767 gives 0 and cannot lift the high value above its start.
    const Case cases[] = {
        {0, {128, 128}},    {-1, {128, 128}},    {1, {128, 128}}, {16384, {192, 128}},
        {-16384, {64, 64}}, {32766, {255, 128}}, {32767, {0, 0}}, {-32768, {0, 0}},
    };
    for (const Case& c : cases) {
        TWaveTables tables;
        // W = 2, N = 4: k = 2 x (4 / (2 x 2)) = 2 samples in the one column drawn.
        const std::vector<int16_t> four(4, c.sample);
        ASSERT_EQ(ReadWaveTables(WavBytes(1, 16, 2, 8, Words(four)), 2, tables), TWavStatus::Ok);
        EXPECT_EQ(tables.SamplesPerColumn, 2);
        EXPECT_EQ(tables.Columns[1], c.pair)
            << "sample " << c.sample << " gives (" << int(tables.Columns[1].High) << ", "
            << int(tables.Columns[1].Low) << ")";
    }
}

TEST(WavReader, TwoChannelsUseOnlyTheFirst) {
    struct Case {
        const char* what;
        std::string file;
        int k;
        TWavePair pair;
    };
    // The second channel holds values far from the first: had it been mixed in, the low value
    // would drop from 200 to 10 in the 8-bit case, and the high value would rise from 64 to 192 in
    // the 16-bit one.
    std::string eightBits;
    for (int f = 0; f < 8; ++f)
        eightBits += std::string{char(200), char(10)};
    std::vector<int16_t> sixteen;
    for (int f = 0; f < 16; ++f) {
        sixteen.push_back(-16384);
        sixteen.push_back(16384);
    }
    // The expected counts are samples of one channel: 8 frames over W = 2 give 4, and 16 frames
    // give 8.
    const Case cases[] = {
        {"8 bits", WavBytes(2, 8, 2, 16, eightBits), 2 * (16 / (2 * 2 * 2)), {200, 200}},
        {"16 bits", WavBytes(2, 16, 4, 64, Words(sixteen)), 4 * (32 / (2 * 4 * 2)), {64, 64}},
    };
    for (const Case& c : cases) {
        TWaveTables tables;
        ASSERT_EQ(ReadWaveTables(c.file, 2, tables), TWavStatus::Ok) << c.what;
        EXPECT_EQ(tables.SamplesPerColumn, c.k) << c.what;
        EXPECT_EQ(tables.Columns[1], c.pair) << c.what;
    }
}

TEST(WavReader, ColumnsWithoutSamplesGetTheirStartingValues) {
    TWaveTables tables;
    ASSERT_EQ(ReadWaveTables(WavBytes(1, 8, 1, 100, std::string(100, char(128))), 600, tables),
              TWavStatus::Ok);
    // 100 samples over 600 columns give 0 per column, so no sample is compared and the starting
    // values show: high 0 and low 255 for 8 bits, low 32768 / 256 = 128 for 16 bits.
    EXPECT_EQ(tables.SamplesPerColumn, 0);
    EXPECT_EQ(tables.Columns[1], (TWavePair{0, 255}));
    EXPECT_EQ(tables.Columns[599], (TWavePair{0, 255}));
    ASSERT_EQ(ReadWaveTables(WavBytes(1, 16, 2, 100, std::string(100, '\0')), 600, tables),
              TWavStatus::Ok);
    EXPECT_EQ(tables.Columns[1], (TWavePair{0, 128}));
}

TEST(WavReader, RefusesWhatItCannotReadAndLeavesTheTables) {
    struct Case {
        const char* what;
        std::string file;
        int width;
        TWavStatus status;
        const char* message;
    };
    // Each case breaks one rule and keeps the others, so the status must name exactly that rule.
    // The widths 0 and 1002 sit just outside the range 1..1001.
    const Case cases[] = {
        {"30 bytes", std::string(30, 'x'), 600, TWavStatus::HeaderTooShort,
         "Błąd podczas odczytu nagłówka pliku! WavHeader <> 44"},
        {"3 channels", WavBytes(3, 16, 6, 60, std::string(60, '\0')), 600, TWavStatus::BadChannels,
         "Próbka posiada niedozwoloną liczbę kanałów! <>1 and <>2"},
        {"0 channels", WavBytes(0, 16, 2, 60, std::string(60, '\0')), 600, TWavStatus::BadChannels,
         "Próbka posiada niedozwoloną liczbę kanałów! <>1 and <>2"},
        {"24 bits", WavBytes(1, 24, 3, 60, std::string(60, '\0')), 600, TWavStatus::BadBits,
         "WavHeader.BytesPerSample is <>8 and <>16!"},
        {"block align 0", WavBytes(1, 16, 0, 60, std::string(60, '\0')), 600,
         TWavStatus::BlockAlignZero,
         "Nagłówek pliku podaje zerową długość ramki próbek (BlockAlign = 0)!"},
        {"width 0", WavBytes(1, 16, 2, 60, std::string(60, '\0')), 0, TWavStatus::BadChartWidth,
         "Szerokość wykresu 0 jest poza zakresem 1..1001!"},
        {"width -5", WavBytes(1, 16, 2, 60, std::string(60, '\0')), -5, TWavStatus::BadChartWidth,
         "Szerokość wykresu -5 jest poza zakresem 1..1001!"},
        {"width 1002", WavBytes(1, 16, 2, 60, std::string(60, '\0')), 1002,
         TWavStatus::BadChartWidth, "Szerokość wykresu 1002 jest poza zakresem 1..1001!"},
    };
    for (const Case& c : cases) {
        // These refusals are decided before anything is written, so a caller may go on showing the
        // tables of the previous file.
        TWaveTables tables = markedTables();
        EXPECT_EQ(ReadWaveTables(c.file, c.width, tables), c.status) << c.what;
        EXPECT_EQ(tables.Columns[1], (TWavePair{7, 7})) << c.what << ": the tables are untouched";
        EXPECT_EQ(tables.CurveLength, 3) << c.what;
        EXPECT_EQ(WavStatusMessage(c.status, "/k/a.wav", c.width),
                  std::string(c.message) + "\n\nPlik: /k/a.wav")
            << c.what;
    }
    EXPECT_EQ(WavStatusMessage(TWavStatus::FileMissing, "/k/a.wav"),
              "Plik /k/a.wav nie został znaleziony!");
}

TEST(WavReader, TheWidestChartHas1000ColumnsAnd66CurvePoints) {
    TWaveTables tables;
    ASSERT_EQ(ReadWaveTables(WavBytes(1, 8, 1, 10010, std::string(10010, char(100))),
                             kMaxChartWidth, tables),
              TWavStatus::Ok);
    // 10 010 / 1001 = 10 samples, and 1000 columns make 66 groups with ten columns over.
    EXPECT_EQ(tables.SamplesPerColumn, 10);
    EXPECT_EQ(tables.Columns[1000], (TWavePair{100, 100}));
    EXPECT_EQ(tables.CurveLength, 66);
    ASSERT_EQ(ReadWaveTables(WavBytes(1, 8, 1, 10, std::string(10, char(100))), 1, tables),
              TWavStatus::Ok);
    EXPECT_EQ(tables.CurveLength, 0);
}

TEST(WavReader, SamplesEndingBeforeTheHeaderSaysKeepTheColumnsReadSoFar) {
    // The header promises 1000 samples, 500 follow; W = 11 gives 90 samples a column, so
    // five columns are whole and the sixth runs out.
    std::string data(500, char(200));
    TWaveTables tables = markedTables();
    // Unlike a refused header, a short file changes the tables: the columns are cleared first,
    // five are filled from 450 samples, and the last 50 do not complete a sixth. The marker 7 is
    // therefore gone from columns 6 to 10, while the curve length still belongs to the earlier
    // contents.
    EXPECT_EQ(ReadWaveTables(WavBytes(1, 8, 1, 1000, data), 11, tables), TWavStatus::DataTooShort);
    EXPECT_EQ(tables.SamplesPerColumn, 90);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(tables.Columns[i], (TWavePair{200, 200})) << i;
    for (int i = 6; i <= 10; ++i)
        EXPECT_EQ(tables.Columns[i], (TWavePair{0, 0})) << i;
    EXPECT_EQ(tables.CurveLength, 3) << "the curve is not rebuilt";
    EXPECT_NE(WavStatusMessage(TWavStatus::DataTooShort, "x.wav").find("Plik: x.wav"),
              std::string::npos);

    // A data size far beyond the file reads no further than the file.
    EXPECT_EQ(ReadWaveTables(WavBytes(1, 16, 2, 0xFFFFFFFFu, std::string(64, '\0')), 600, tables),
              TWavStatus::DataTooShort);
}

TEST(WavReader, TheCurveAveragesGroupsOfFifteenColumns) {
    TWaveTables tables;
    for (int i = 1; i <= 30; ++i)
        tables.Columns[i] = TWavePair{static_cast<uint8_t>(i), static_cast<uint8_t>(100 + i)};
    BuildCurve(31, tables);
    EXPECT_EQ(tables.CurveLength, 2);
    EXPECT_EQ(tables.Curve[1], (TWavePair{8, 108}));  // (1 + .. + 15) / 15
    EXPECT_EQ(tables.Curve[2], (TWavePair{23, 123})); // (16 + .. + 30) / 15
    BuildCurve(30, tables);
    EXPECT_EQ(tables.CurveLength, 1) << "(30 - 1) / 15 rounds toward zero";
}

TEST(WavReader, ReadsFilesByTheirWindowsNameAndReportsMissingOnes) {
    FixtureCourse course;
    course.writeBytes("Wav_r/ok.wav", WavBytes(1, 8, 1, 600, std::string(600, char(30))));
    TWaveTables tables;
    // The file was written as Wav_r/ok.wav; the backslash and the other letter case must still
    // find it on a case-sensitive file system.
    EXPECT_EQ(LoadWaveTables(course.dir() + "WAV_R\\OK.WAV", 7, tables), TWavStatus::Ok);
    EXPECT_EQ(tables.Columns[6], (TWavePair{30, 30}));
    EXPECT_EQ(LoadWaveTables(course.dir() + "Wav_r\\brak.wav", 7, tables), TWavStatus::FileMissing);
}

TEST(WavWriter, WritesACanonicalSixteenBitMonoFileThatTheReaderAccepts) {
    const std::vector<int16_t> samples = ToneSamples(1000, 1000, 0.5, 16000);
    const std::string file = MakeWavFile(samples, 16000);
    ASSERT_EQ(file.size(), 44u + 32000u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    // The chunk name at 36 and its four-byte size end the header at byte 44, where the samples
    // start.
    EXPECT_EQ(file.substr(36, 4), "data");
    TWavHeader header;
    ASSERT_TRUE(ReadWavHeader(file, header));
    EXPECT_EQ(header.Channels(), 1);
    EXPECT_EQ(header.SampleRate(), 16000u);
    EXPECT_EQ(header.ByteRate(), 32000u);
    EXPECT_EQ(header.BlockAlign(), 2);
    EXPECT_EQ(header.BitsPerSample(), 16);
    EXPECT_EQ(header.DataSize(), 32000u);
    EXPECT_EQ(WavLengthMs(header.DataSize(), header.ByteRate()), 1000);
    // 4799 x 1000 / 32 000 = 149.97. A byte rate of 0 gives length 0 instead of a division by
    // zero.
    EXPECT_EQ(WavLengthMs(4799, 32000), 149) << "rounded toward zero";
    EXPECT_EQ(WavLengthMs(100, 0), 0);
    TWaveTables tables;
    EXPECT_EQ(ReadWaveTables(file, 600, tables), TWavStatus::Ok);
    // A column covers 2 x (16 000 / 1200) = 26 samples, and it must reach above 178 and below 78
    // around the centre of 128.
    EXPECT_GT(tables.Columns[300].High, 128 + 50);
    EXPECT_LT(tables.Columns[300].Low, 128 - 50);
}
