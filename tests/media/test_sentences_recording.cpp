// The sentences screen's microphone against the headless sound daemon: a tone played into the
// virtual microphone while the learner holds the button is what ends up in tmp1.Wav, and a
// press released at once is refused.

#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/sentences_screen.h"
#include "media/recorder.h"
#include "media_screen_fixture.h"
#include "platform/files.h"
#include "support/printers.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <cstdio>

namespace {

// Uses real audio devices where the other tests use fakes, so its timings are real time and its
// limits have to be loose. The screen needs a course, and the fixture builds the smallest one: a
// single sentence with a model recording, in a single package.
class SentencesMicrophone : public MediaScreenTest {
protected:
    void SetUp() override {
        MediaScreenTest::SetUp();
        // Takes out the fake engine and capture that the base fixture works with, which must
        // happen before the screen is built and opened.
        SetPlaybackEngineFactory(nullptr);
        SetAudioCaptureFactory(nullptr);
        ASSERT_FALSE(QMediaDevices::audioInputs().isEmpty())
            << "no sound daemon: CTest starts one (scripts/headless-audio up DIR)";
        G.MediaDir = G.ProgramDir + "cd\\";
        G.EditionCode = "lwa2_55";
        G.LearnerDir = G.ProgramDir + "1\\";
        MakeFolder(G.LearnerDir);
        toneFile("cd/bsgram/model.wav", 400);
        TZdanie sentence;
        sentence.Variant1 = "We like green tea.";
        sentence.Recording = "model.wav";
        sentence.Translation = "Lubimy zielona herbate.";
        Course._zdania = {sentence};
        TPaczka package;
        package.SentenceNumbers = {1};
        package.Count = 1;
        // The package refers to the sentence by its number, 1, so both lists have to be filled
        // before Open.
        Course._paczki = {package};
        screen = std::make_unique<TZdaniaForm>();
        ASSERT_TRUE(screen->Open(1, '2'));
        screen->ShowScreen();
        // Lets the screen finish showing itself before a test sends mouse events to its buttons.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The tone is longer than the tests need, so the process is often still playing here and
        // would otherwise sound into the next test's microphone.
        if (injector.state() != QProcess::NotRunning) {
            injector.kill();
            injector.waitForFinished(2000);
        }
        // The screen goes first, while the course data it was opened on is still there.
        screen.reset();
        Course._zdania.clear();
        Course._paczki.clear();
        MediaScreenTest::TearDown();
    }
    // Plays a 1 kHz tone of half full scale into the virtual microphone, in real time.
    void startTone(int ms) {
        const std::vector<int16_t> samples = ToneSamples(ms, 1000, 0.5, 16000);
        // The data size is in bytes, two for each 16-bit sample: 4000 ms at 16000 a second is
        // 64000 samples and 128000 bytes.
        course.writeBytes("tone.wav", WavBytes(1, 16, 2, static_cast<uint32_t>(samples.size() * 2),
                                               Words(samples), 16000));
        injector.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("micfeed"),
                                                  ResolvePath(course.dir() + "tone.wav")});
        ASSERT_TRUE(injector.waitForStarted(5000));
        // Let the tone reach the microphone before anything is recorded.
        QTest::qWait(400);
    }
    // Drops a tenth from each end, where the sound may be starting or breaking off, so level and
    // pitch are measured on the steady part. Of 16000 samples, 14400 remain.
    static std::vector<int16_t> middle(const std::vector<int16_t>& samples) {
        const size_t cut = samples.size() / 10;
        return std::vector<int16_t>(samples.begin() + cut, samples.end() - cut);
    }

    std::unique_ptr<TZdaniaForm> screen;
    QProcess injector;
    LearnerMessages messages;
};

} // namespace

TEST_F(SentencesMicrophone, HoldingTheButtonForASecondRecordsTheToneIntoTmp1) {
    // Long enough to cover the 400 ms wait and the whole second of holding, so the recording has
    // no silence at its end.
    startTone(4000);
    QElapsedTimer hold;
    hold.start();
    QTest::mousePress(screen->K_Nagraj, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(FixedFileRecorder().Recording());
    WaitMs(1000);
    QTest::mouseRelease(screen->K_Nagraj, Qt::LeftButton, {}, QPoint(20, 20));
    // Read after the release has returned. The release handler saves and plays before it returns,
    // so this covers much more than the time the button was down.
    const qint64 held = hold.elapsed();
    EXPECT_FALSE(FixedFileRecorder().Recording());

    const MonoRecording saved = ReadRecording(ResolvePath(course.dir() + "tmp1.Wav"));
    ASSERT_TRUE(saved.ok);
    // Worked out from the samples and the file's own rate, as a real device need not record at the
    // rate of the tone.
    const double lengthMs = 1000.0 * saved.samples.size() / saved.rate;
    const double rms = Rms(middle(saved.samples));
    const double hz = ZeroCrossingHz(middle(saved.samples), saved.rate);
    std::printf("held %lld ms (release returned after both were played), recorded %.0f ms; "
                "RMS %.3f, %.1f Hz\n",
                static_cast<long long>(held), lengthMs, rms, hz);
    EXPECT_NEAR(lengthMs, 1000, 150);
    // A sine's RMS is its peak divided by the square root of 2, so a peak of 0.5 gives about
    // 0.354.
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.08) << "a sine of half full scale";
    EXPECT_NEAR(hz, 1000, 25);
    EXPECT_TRUE(screen->Recorded);
    EXPECT_TRUE(screen->k_play_nagrane->isVisible());
    // The release played the learner's second (waiting for its end), then the model.
    EXPECT_GE(held, 1000 + 900);
    // The player was last given the model, which shows that the learner's recording came first.
    EXPECT_EQ(shared().FileName, screen->ModelRecording());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

TEST_F(SentencesMicrophone, AReleaseUnderTwoHundredMillisecondsIsRefused) {
    startTone(2000);
    QTest::mousePress(screen->K_Nagraj, Qt::LeftButton, {}, QPoint(20, 20));
    // Well below the limit of 200 ms, which leaves room for the delay of a real device in starting
    // and stopping.
    WaitMs(60);
    QTest::mouseRelease(screen->K_Nagraj, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(FixedFileRecorder().Recording());
    // The short recording is still saved to tmp1.Wav. The refusal lies in the message and in the
    // screen not counting it as recorded.
    const MonoRecording saved = ReadRecording(ResolvePath(course.dir() + "tmp1.Wav"));
    ASSERT_TRUE(saved.ok);
    EXPECT_LT(1000.0 * saved.samples.size() / saved.rate, 200);
    EXPECT_EQ(messages.texts, QStringList{"Tekst 81"});
    EXPECT_FALSE(screen->Recorded);
    // The button for playing the recording stays hidden, so the learner cannot play back a refused
    // attempt.
    EXPECT_FALSE(screen->k_play_nagrane->isVisible());
}
