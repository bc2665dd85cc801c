/*
 * Checks the waveform picture pixel by pixel. A shared fixture gives the view a course folder, a
 * fixed chart width and scale, and a message handler that collects texts instead of showing them.
 * The tests write a small sound file, load it with LoadWav, and then read single columns of the
 * picture by colour: blue for the bars, red for the averaged curve. Changes of scale or curve are
 * checked after Redraw or SetKrzywa, without loading again.
 */
#include "media/waveform_view.h"
#include "media_test_support.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// The analyser's view: 420x128, W = 600, no margin, half scale.
class WaveView : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPathCache();
        view.resize(420, 128);
        // The chart is wider than the view, so columns from 420 on fall outside the picture while
        // the samples are still shared out over 600.
        view.Szer_Wykresu = 600;
        view.Szer_Belek = 0;
        view.YScale = 50;
        view.ShowMessage = [this](const QString& text) { messages << text; };
    }
    std::string file(const std::string& name, const std::string& bytes) {
        course.writeBytes(name, bytes);
        return course.dir() + name;
    }
    // The rows of column x that are not white.
    std::vector<int> inkRows(int x, QRgb colour) const {
        // The match is on the exact colour, so a blended pixel at a line's edge would not count;
        // the expected rows hold only for lines drawn without smoothing.
        std::vector<int> rows;
        const QImage& picture = view.Picture();
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) == colour) rows.push_back(y);
        return rows;
    }
    FixtureCourse course;
    TMyWavViewer view;
    QStringList messages;
};

} // namespace

TEST_F(WaveView, SixteenBitSilenceIsAFlatLineAtTheScaledCentre) {
    view.LoadWav(file("silence.wav", WavBytes(1, 16, 2, 44100, std::string(44100, '\0'))));
    ASSERT_EQ(view.LastStatus(), TWavStatus::Ok);
    const QImage& picture = view.Picture();
    ASSERT_EQ(picture.size(), QSize(420, 128));
    // round(128 x 0.5) = 64, from the start point x = 1 to the right edge.
    EXPECT_EQ(picture.pixel(0, 64), kWhite);
    for (int x = 1; x < 420; ++x)
        ASSERT_EQ(inkRows(x, kBlue), std::vector<int>{64}) << "x " << x;
    EXPECT_TRUE(messages.isEmpty());

    view.YScale = 75; // round(128 x 0.75) = 96
    view.Redraw();
    EXPECT_EQ(inkRows(200, kBlue), std::vector<int>{96});
}

TEST_F(WaveView, HeightsAreRoundedHalfToEven) {
    struct Case {
        uint8_t sample;
        int row;
    };
    // 129 x 0.5 = 64.5 goes to 64, 131 x 0.5 = 65.5 to 66, 130 x 0.5 = 65.
    const Case cases[] = {{129, 64}, {131, 66}, {130, 65}, {255, 128}};
    for (const Case& c : cases) {
        // 255 x 0.5 = 127.5 goes to row 128, which a view 128 pixels high would not contain.
        view.resize(420, 140);
        view.LoadWav(file("level.wav", WavBytes(1, 8, 1, 6000, std::string(6000, char(c.sample)))));
        EXPECT_EQ(inkRows(200, kBlue), std::vector<int>{c.row}) << "sample " << int(c.sample);
    }
}

TEST_F(WaveView, EachColumnIsABarFromItsHighestToItsLowestValue) {
    // Every column swings from 0 to 255: the bars join into one zig-zag line that covers
    // each column from y = 0 to y = round(255 x 0.5) = 128 (below the 128-pixel view).
    std::string swing;
    for (int j = 0; j < 12000; ++j)
        swing += char(j % 2 ? 255 : 0);
    view.LoadWav(file("swing.wav", WavBytes(1, 8, 1, 12000, swing)));
    for (int x : {2, 100, 419})
        EXPECT_EQ(inkRows(x, kBlue).size(), 128u) << "x " << x;
    EXPECT_EQ(inkRows(0, kBlue).size(), 0u);
}

TEST_F(WaveView, TheCurveIsDrawnInRedOverTheBarsAndSwitchesOff) {
    view.LoadWav(file("silence.wav", WavBytes(1, 16, 2, 44100, std::string(44100, '\0'))));
    view.SetKrzywa(true);
    // The averaged low of 128 lands on the bar's own row 64, so red covers blue there; switching
    // the curve off must bring the blue back.
    EXPECT_EQ(inkRows(300, kRed), std::vector<int>{64});
    EXPECT_TRUE(inkRows(300, kBlue).empty());
    view.SetKrzywa(false);
    EXPECT_TRUE(inkRows(300, kRed).empty());
    EXPECT_EQ(inkRows(300, kBlue), std::vector<int>{64});
}

TEST_F(WaveView, TheCurveFollowsTheAveragedLowsOfEachGroup) {
    // Lows of 40 (y = 20) in the first 15 columns, 100 (y = 50) in the next 15; the curve
    // runs from (1, 64) to (1, 20), then to (16, 50) and on at y = 50.
    std::string data;
    for (int column = 1; column <= 599; ++column)
        data += std::string(10, char(column <= 15 ? 40 : 100));
    // The ten extra samples bring the total to 6000, which gives 10 a column. With 5990 the
    // division would be cut to 9, and the step from 40 to 100 would no longer fall between columns
    // 15 and 16.
    view.LoadWav(file("steps.wav", WavBytes(1, 8, 1, static_cast<uint32_t>(data.size() + 10),
                                            data + std::string(10, char(100)))));
    view.SetKrzywa(true);
    // The stroke at x = 1 joins the start at row 64 to the first point at row 20, so both ends
    // must be inked there.
    const std::vector<int> atStart = inkRows(1, kRed);
    ASSERT_FALSE(atStart.empty());
    EXPECT_EQ(atStart.front(), 20);
    EXPECT_EQ(atStart.back(), 64);
    EXPECT_EQ(inkRows(20, kRed), std::vector<int>{50});
}

TEST_F(WaveView, ARefusedFileIsReportedAndThePictureKeepsWhatItShowed) {
    view.LoadWav(file("silence.wav", WavBytes(1, 16, 2, 44100, std::string(44100, '\0'))));
    // QImage shares its data and copies on the first change, so before keeps the old pixels even
    // if the view paints again.
    const QImage before = view.Picture();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"three.wav", WavBytes(3, 16, 6, 60, std::string(60, '\0')),
         "Próbka posiada niedozwoloną liczbę kanałów! <>1 and <>2"},
        {"deep.wav", WavBytes(1, 24, 3, 60, std::string(60, '\0')),
         "WavHeader.BytesPerSample is <>8 and <>16!"},
        {"short.wav", std::string(30, 'R'), "Błąd podczas odczytu nagłówka pliku! WavHeader <> 44"},
    };
    for (const Case& c : cases) {
        messages.clear();
        const std::string name = file(c.name, c.bytes);
        view.LoadWav(name);
        ASSERT_EQ(messages.size(), 1) << c.name;
        // The expected path is built with ResolvePath, since the message shows the resolved file
        // name rather than the text passed to LoadWav.
        EXPECT_EQ(messages[0], QString::fromUtf8(c.message) + "\n\nPlik: " + ResolvePath(name))
            << c.name;
        EXPECT_EQ(view.Picture(), before) << c.name;
    }
    messages.clear();
    view.LoadWav(course.dir() + "Brak\\nic.wav");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Plik " + ResolvePath(course.dir() + "Brak\\nic.wav") +
                               QString::fromUtf8(" nie został znaleziony!"));
    EXPECT_EQ(view.Picture(), before);
}

TEST_F(WaveView, AnOutOfRangeChartWidthIsRefusedWithAMessage) {
    for (int width : {0, 1002}) {
        messages.clear();
        view.Szer_Wykresu = width;
        view.LoadWav(file("silence.wav", WavBytes(1, 16, 2, 400, std::string(400, '\0'))));
        EXPECT_EQ(view.LastStatus(), TWavStatus::BadChartWidth);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("Szerokość wykresu %1").arg(width)))
            << messages[0].toStdString();
    }
}

TEST_F(WaveView, AfterResettingTheViewStaysBlank) {
    view.LoadWav(file("silence.wav", WavBytes(1, 16, 2, 44100, std::string(44100, '\0'))));
    view.ResetTables();
    // With the tables emptied, this redraw has no data for bars or curve, and neither may leave a
    // mark, not even a line along row 0.
    view.SetKrzywa(true);
    EXPECT_TRUE(inkRows(200, kBlue).empty());
    EXPECT_TRUE(inkRows(200, kRed).empty());
    EXPECT_EQ(view.Picture().pixel(200, 64), kWhite);
}
