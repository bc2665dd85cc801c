// The real back end against the headless sound daemon (scripts/headless-audio, started by
// the CTest fixture media_audio): sounds play on its pipe sink, and a tone played into its
// virtual microphone is what the recorders record. What the media window plays is listened
// to on the sink's monitor.

#include "base/text_helpers.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/media_controls.h"
#include "media/media_window.h"
#include "media/recorder.h"
#include "media/video_panel.h"
#include "media/voice_analyser_window.h"
#include "media/waveform_view.h"
#include "media_screen_fixture.h"
#include "platform/rounding.h"
#include "sink_listener.h"
#include "support/printers.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <numbers>

namespace {

class WithSoundDaemon : public MediaScreenTest {
protected:
    void SetUp() override {
        MediaScreenTest::SetUp();
        SetPlaybackEngineFactory(nullptr);
        SetAudioCaptureFactory(nullptr);
        ASSERT_FALSE(QMediaDevices::audioInputs().isEmpty())
            << "no sound daemon: CTest starts one (scripts/headless-audio up DIR, then set "
               "XDG_RUNTIME_DIR and PULSE_SERVER)";
    }
    void TearDown() override {
        if (injector.state() != QProcess::NotRunning) {
            injector.kill();
            injector.waitForFinished(2000);
        }
        MediaScreenTest::TearDown();
    }
    // Plays a 1 kHz tone of half full scale into the virtual microphone, in real time.
    void startTone(int ms) {
        const std::string tone = MakeWavFileForTest(ToneSamples(ms, 1000, 0.5, 16000), 16000);
        course.writeBytes("tone.wav", tone);
        injector.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("micfeed"),
                                                  ResolvePath(course.dir() + "tone.wav")});
        ASSERT_TRUE(injector.waitForStarted(5000));
        // Let the tone reach the microphone before anything is recorded.
        QTest::qWait(400);
    }
    static std::string MakeWavFileForTest(const std::vector<int16_t>& samples, int rate) {
        return WavBytes(1, 16, 2, static_cast<uint32_t>(samples.size() * 2), Words(samples), rate);
    }
    // The middle of a recording, away from its edges.
    static std::vector<int16_t> middle(const std::vector<int16_t>& samples) {
        const size_t cut = samples.size() / 10;
        return std::vector<int16_t>(samples.begin() + cut, samples.end() - cut);
    }
    QProcess injector;
};

// A recording whose every second is a tone of its own, 400 + 200 k Hz in second k, so that
// what is heard says where in the file it comes from.
constexpr int kFirstToneHz = 400;
constexpr int kToneStepHz = 200;

std::vector<int16_t> steppedTones(int seconds, int rate) {
    std::vector<int16_t> out;
    double phase = 0;
    for (int k = 0; k < seconds; ++k) {
        const double hz = kFirstToneHz + kToneStepHz * k;
        for (int i = 0; i < rate; ++i) {
            out.push_back(static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(phase))));
            phase += 2 * std::numbers::pi * hz / rate;
        }
    }
    return out;
}

// The media window opened on that recording, as an exercise screen opens it, and a listener on
// the sound output.
class FirstPlayOfARecording : public WithSoundDaemon {
protected:
    static constexpr int kSeconds = 8;
    void openRecording() {
        const std::vector<int16_t> tones = steppedTones(kSeconds, 22050);
        course.writeBytes(
            "cd/Teksty_wav/5.wav",
            WavBytes(1, 16, 2, static_cast<uint32_t>(tones.size() * 2), Words(tones)));
        ASSERT_TRUE(listener.Start())
            << "nothing is heard from the sound output's monitor (parec -d spk.monitor)";
        form.Open(mkRecording, course.dir() + "cd\\Teksty_wav\\5.wav");
        ASSERT_TRUE(form.isVisible());
        ASSERT_EQ(form.mp1.Mode(), TMPMode::Stopped) << "a recording waits for the learner's play";
        ASSERT_NEAR(form.mp1.Length(), kSeconds * 1000, 20);
    }
    // Presses play; returns the moment of the press as an index into what is heard.
    size_t pressPlay() {
        const size_t at = listener.Mark();
        QTest::mouseClick(form.btn_play, Qt::LeftButton, {}, QPoint(5, 5));
        return at;
    }
    SinkListener listener;
    TMultimediaForm form;
};

class FirstPlayAfterAWait : public FirstPlayOfARecording,
                            public ::testing::WithParamInterface<int> {};

} // namespace

TEST_F(WithSoundDaemon, PlaySoundWithWaitReturnsAfterAOneSecondSound) {
    const std::string file = toneFile("Wav_r/ok.wav", 1000);
    QElapsedTimer clock;
    clock.start();
    PlaySound(file, true);
    const qint64 elapsed = clock.elapsed();
    std::printf("PlaySound of a 1000 ms WAV with wait returned after %lld ms; length %d ms\n",
                static_cast<long long>(elapsed), shared().Length());
    EXPECT_GE(elapsed, 1000);
    EXPECT_LE(elapsed, 2000);
    EXPECT_NEAR(shared().Length(), 1000, 20);
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
    // A second play of the same file waits again.
    clock.restart();
    PlaySound(file, true);
    EXPECT_GE(clock.elapsed(), 900);
}

TEST_F(WithSoundDaemon, TheMediaWindowPlaysTheDemoFilmAndJumpsToItsMarks) {
    const std::string film = std::string(VANDOREL_DEMO_COURSE) + "/Teksty_mpg_r/4.mpg";
    ASSERT_TRUE(PathExists(film)) << film << " (the build writes the demo course)";
    // The film's length, as ffprobe reads it from the file.
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                            QString::fromStdString(film)});
    ASSERT_TRUE(probe.waitForFinished(20000));
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble();
    ASSERT_GT(seconds, 15.0) << "the demo film runs past its 12-second mark";

    TMultimediaForm form;
    form.Marks = {-1, 5000, -1, 12000};
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    form.Open(mkFilm, film);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.mp1.Mode(), TMPMode::Playing);
    // Positions count from the film's first frame, not from the stream's start offset: the
    // film cannot have played longer than it has been open.
    EXPECT_LT(form.mp1.Position(), sinceOpen.elapsed() + 100)
        << "positions count from the film's first frame";
    const int length = form.mp1.Length();
    EXPECT_NEAR(length, seconds * 1000, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.sHAPE2->x() > form.shape1->x(); }, 10000));
    EXPECT_GT(form.Panel1->FramesShown(), 0);
    EXPECT_FALSE(form.Panel1->CurrentFrame().isNull());

    ASSERT_TRUE(form.mark[3]->isVisible());
    QTest::mouseClick(form.mark[3], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(400);
    const int position = form.mp1.Position();
    std::printf("mark_4 (12000 ms) jumped to %d ms\n", position);
    EXPECT_GE(position, 11400) << "seeks land on key frames, at most half a second early";
    EXPECT_LE(position, 13500);
    EXPECT_EQ(form.mp1.Mode(), TMPMode::Playing);
    QTest::qWait(250);
    const int travel = form.shape1->width() - form.sHAPE2->width();
    const int knob = form.sHAPE2->x() - form.shape1->x();
    EXPECT_NEAR(knob, RoundHalfEven(double(form.mp1.Position()) / length * travel), 3);
    EXPECT_NEAR(knob, RoundHalfEven(12000.0 / length * travel), 12)
        << "the knob stands at the 12-second mark";
    form.btn_zamknijClick();
    EXPECT_FALSE(form.mp1.IsOpen());
}

TEST_F(WithSoundDaemon, ARecordingOfATonePlayedIntoTheMicrophoneIsThatTone) {
    startTone(4000);
    TNamedFileRecorder& recorder = NamedFileRecorder();
    QElapsedTimer hold;
    hold.start();
    recorder.StartRecording();
    ASSERT_TRUE(recorder.Recording());
    WaitMs(1500);
    ASSERT_TRUE(recorder.StopAndSave(course.dir() + "save_1"));
    const qint64 held = hold.elapsed();

    const MonoRecording saved = ReadRecording(ResolvePath(course.dir() + "save_1.Wav"));
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.channels, 1);
    const double lengthMs = 1000.0 * saved.samples.size() / saved.rate;
    const double rms = Rms(middle(saved.samples));
    const double hz = ZeroCrossingHz(middle(saved.samples), saved.rate);
    std::printf("held %lld ms, recorded %.0f ms (LastLengthMs %d) at %d Hz; RMS %.3f of full "
                "scale, %.1f Hz\n",
                static_cast<long long>(held), lengthMs, recorder.LastLengthMs(), saved.rate, rms,
                hz);
    EXPECT_NEAR(lengthMs, held, 0.1 * held);
    EXPECT_NEAR(recorder.LastLengthMs(), lengthMs, 1);
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.08) << "a sine of half full scale";
    EXPECT_NEAR(hz, 1000, 25);
}

TEST_F(WithSoundDaemon, TheAnalyserRecordsShowsAndPlaysTheLearnersVoice) {
    course.writePicture("Lang_r/0/Gfx_r/mowa.bmp", 523, 379, Qt::white);
    const std::string model = toneFile("cd/bsgram/a.wav", 800);
    TWavWievForm form;
    LearnerMessages messages;
    QElapsedTimer hold;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isVisible(); }, 5000));
        startTone(3000);
        hold.start();
        QTest::mousePress(form.btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
        WaitMs(1000);
        QTest::mouseRelease(form.btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(form.Recorded());
        EXPECT_TRUE(form.Wiev2->isVisible());
        EXPECT_EQ(shared().Mode(), TMPMode::Playing) << "the recording plays at once";
        EXPECT_NEAR(shared().Length(), 1000, 150);
        // The tone fills the learner's view: tall bars in the middle of the recording.
        const TWavePair column = form.Wiev2->Tables().Columns[300];
        EXPECT_GT(column.High, 128 + 40);
        EXPECT_LT(column.Low, 128 - 40);
        ran = true;
        form.Close();
    });
    form.Open(model);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

// The recording's first second is what is heard first, within 300 ms of the press, however
// long the window waited for it.
TEST_P(FirstPlayAfterAWait, IsHeardFromTheRecordingsStartAtOnce) {
    const int waitMs = GetParam();
    openRecording();
    if (HasFatalFailure()) return;
    QTest::qWait(waitMs);
    const size_t pressed = pressPlay();
    QTest::qWait(1500);
    const std::vector<int16_t>& heard = listener.Samples();
    const long onset = SoundOnset(heard, pressed, 0.05, SinkListener::kRate);
    ASSERT_GE(onset, 0) << "nothing was heard in 1.5 s after play";
    const double delayMs = 1000.0 * (onset - static_cast<long>(pressed)) / SinkListener::kRate;
    // Half a second from the start of the sound, away from its first edge.
    const auto from = heard.begin() + onset + SinkListener::kRate / 10;
    ASSERT_GE(heard.end() - from, SinkListener::kRate / 2);
    const double hz = ZeroCrossingHz(std::vector<int16_t>(from, from + SinkListener::kRate / 2),
                                     SinkListener::kRate);
    std::printf(
        "after a wait of %d ms: sound %.0f ms after play, at %.0f Hz (%.2f s into the recording)\n",
        waitMs, delayMs, hz, (hz - kFirstToneHz) / kToneStepHz);
    EXPECT_LE(delayMs, 300);
    EXPECT_NEAR(hz, kFirstToneHz, kToneStepHz / 4)
        << "the first second of the recording is a tone of " << kFirstToneHz << " Hz";
    form.btn_zamknijClick();
}

INSTANTIATE_TEST_SUITE_P(Waits, FirstPlayAfterAWait, ::testing::Values(0, 6000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Wait" + std::to_string(info.param) + "ms";
                         });

// The knob leaves the bar's start with the sound: 1.5 s into an 8 s recording it stands
// 1.5 / 8 of the way along, drawn there, and the bar's start shows again.
TEST_F(FirstPlayOfARecording, TheKnobMovesFromTheFirstPlayAfterAWait) {
    openRecording();
    if (HasFatalFailure()) return;
    QTest::qWait(5000);
    ASSERT_EQ(form.sHAPE2->x(), form.shape1->x());
    QElapsedTimer sincePlay;
    pressPlay();
    sincePlay.start();
    QTest::qWait(1500);
    const int travel = form.shape1->width() - form.sHAPE2->width();
    const int knob = form.sHAPE2->x() - form.shape1->x();
    const double playedMs = static_cast<double>(sincePlay.elapsed());
    std::printf("knob %d of %d pixels %.0f ms after play\n", knob, travel, playedMs);
    // The sound may start up to 300 ms after the press.
    EXPECT_GE(knob, static_cast<int>((playedMs - 400) / (kSeconds * 1000) * travel));
    EXPECT_LE(knob, static_cast<int>(std::ceil(playedMs / (kSeconds * 1000) * travel)) + 1);

    const QImage picture = form.grab().toImage();
    const QPoint knobMiddle = form.sHAPE2->geometry().center();
    EXPECT_EQ(QColor(picture.pixel(knobMiddle)), form.sHAPE2->Fill)
        << "the knob is drawn where it stands";
    const QPoint barStart(form.shape1->x() + form.sHAPE2->width() / 2,
                          form.shape1->geometry().center().y());
    EXPECT_EQ(QColor(picture.pixel(barStart)), form.shape1->Fill)
        << "the knob has left the bar's start";

    QTest::qWait(1000);
    EXPECT_GT(form.sHAPE2->x() - form.shape1->x(), knob) << "the knob goes on moving";
    form.btn_zamknijClick();
}
