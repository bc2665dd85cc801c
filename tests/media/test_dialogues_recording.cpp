// The dialogues screen's record buttons against the headless sound daemon: a tone played into
// the virtual microphone while the learner holds a line's button ends up in save_<n>.Wav, a
// click on the line is then heard as the learner's tone instead of the model, and the line's
// switch brings the model back. What is heard is taken from the output's monitor.

#include "base/text_helpers.h"
#include "base/windows.h"
#include "course/course.h"
#include "exercises/dialogues_screen.h"
#include "exercises/exercise_frame.h"
#include "lessons/dispatcher.h"
#include "media/media_player.h"
#include "media/recorder.h"
#include "media_screen_fixture.h"
#include "platform/files.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "sink_listener.h"
#include "support/printers.h"

#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kModelHz = 440;
constexpr int kLearnerHz = 1000;

// What came out of the output after a moment: when sound began, how long it lasted, its pitch
// and loudness.
struct Heard {
    bool found = false;
    double delayMs = 0;
    double soundMs = 0;
    double hz = 0;
    double rms = 0;
};

class DialoguesMicrophone : public MediaScreenTest {
protected:
    void SetUp() override {
        MediaScreenTest::SetUp();
        SetPlaybackEngineFactory(nullptr);
        SetAudioCaptureFactory(nullptr);
        ASSERT_FALSE(QMediaDevices::audioInputs().isEmpty())
            << "no sound daemon: CTest starts one (scripts/headless-audio up DIR)";
        G.MediaDir = G.ProgramDir + "cd\\";
        G.EditionCode = "lwa2_55";
        G.Edition = 1;
        G.LearnerDir = G.ProgramDir + "1\\";
        MakeFolder(G.LearnerDir);
        for (int k = 1; k <= 5; ++k) {
            course.writePicture("but_r/zakl/dial_" + std::to_string(k) + ".bmp", 100, 24,
                                QColor(20, 60, 90));
            course.writePicture("but_r/zakl/dial_" + std::to_string(k) + "a.bmp", 100, 24,
                                QColor(200, 100, 20));
        }
        course.writePicture("gfx_r/panel_dialogi.bmp", 100, 600, QColor(30, 40, 80));
        course.writePicture("cd/dialogi_tlo/tmp.jpg", 700, 600, QColor(250, 250, 235));
        // Every model a tone of 440 Hz; line 2's is the one listened to.
        for (int n = 1; n <= 3; ++n)
            toneFile("cd/Dialogi/l" + std::to_string(n) + ".wav", 600);

        TDialog dialogue;
        dialogue.PictureCode = "D_station";
        dialogue.NameKey = "DIA_TEST";
        dialogue.Tabs = "TTTTT";
        dialogue.Layout = 1;
        const char* texts[] = {"Ann: Good morning to you.", "Bob: Hello there, my dear friend.",
                               "Ann: Where are you going today?"};
        dialogue.LineCount = 3;
        for (int i = 0; i < 3; ++i) {
            dialogue.Recording[i] = "l" + std::to_string(i + 1);
            dialogue.Speaker[i] = i % 2 + 1;
            dialogue.Text[i] = texts[i];
            dialogue.Translation[i] = "Tlumaczenie.";
        }
        Course._Dialogi = {dialogue};
        Lesson.LessonKey = "dia_1";

        screen = std::make_unique<TDialogi_Form>();
        ASSERT_TRUE(screen->Open(1, 2));
        screen->ShowScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        QApplication::processEvents();
        ASSERT_EQ(screen->State.Tab(), 2);
        ASSERT_TRUE(screen->Nag[2]->isVisible());
    }
    void TearDown() override {
        if (injector.state() != QProcess::NotRunning) {
            injector.kill();
            injector.waitForFinished(2000);
        }
        listener.Stop();
        if (screen && screen->isVisible()) screen->Close();
        screen.reset();
        Course._Dialogi.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        MediaScreenTest::TearDown();
    }
    // Plays a 1 kHz tone of half full scale into the virtual microphone, in real time.
    void startTone(int ms) {
        const std::vector<int16_t> samples = ToneSamples(ms, kLearnerHz, 0.5, 16000);
        course.writeBytes("tone.wav", WavBytes(1, 16, 2, static_cast<uint32_t>(samples.size() * 2),
                                               Words(samples), 16000));
        injector.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("micfeed"),
                                                  ResolvePath(course.dir() + "tone.wav")});
        ASSERT_TRUE(injector.waitForStarted(5000));
        // Let the tone reach the microphone before anything is recorded.
        QTest::qWait(400);
    }
    // Presses line n's record button, holds it that long and lets it go; the release returns
    // after the recording's tail.
    void recordLine(int n, int holdMs) {
        TLineButton* button = screen->Nag[static_cast<size_t>(n)];
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(9, 9));
        ASSERT_TRUE(NamedFileRecorder().Recording());
        if (holdMs > 0) WaitMs(holdMs);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(9, 9));
        EXPECT_FALSE(NamedFileRecorder().Recording());
    }
    MonoRecording savedRecording(int n) const {
        return ReadRecording(ResolvePath(G.ProgramDir + "save_" + std::to_string(n) + ".Wav"));
    }
    static double lengthMs(const MonoRecording& recording) {
        return 1000.0 * recording.samples.size() / recording.rate;
    }
    static std::vector<int16_t> middle(const std::vector<int16_t>& samples) {
        const size_t cut = samples.size() / 10;
        return std::vector<int16_t>(samples.begin() + cut, samples.end() - cut);
    }
    // Clicks line n's box and listens to the output for a while.
    Heard clickLineAndListen(int n, int listenMs) {
        const TDialogBox& box = screen->State.Line(n).Box;
        const QPoint centre((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
        QTest::mouseMove(screen->PaintBox1, centre);
        const size_t clicked = listener.Mark();
        QTest::mouseClick(screen->PaintBox1, Qt::LeftButton, {}, centre);
        QTest::qWait(listenMs);
        const std::vector<int16_t>& samples = listener.Samples();
        Heard heard;
        const int rate = SinkListener::kRate;
        const long onset = SoundOnset(samples, clicked, 0.05, rate);
        if (onset < 0) return heard;
        heard.found = true;
        heard.delayMs = 1000.0 * (onset - static_cast<long>(clicked)) / rate;
        // The sound lasts until the first quiet 10 ms frame.
        const std::vector<double> frames =
            LoudnessFrames(std::vector<int16_t>(samples.begin() + onset, samples.end()), rate);
        size_t loud = 0;
        while (loud < frames.size() && frames[loud] >= 0.05)
            ++loud;
        heard.soundMs = 10.0 * loud;
        // 400 ms from 50 ms into the sound, away from its edges.
        const auto from = samples.begin() + onset + rate / 20;
        if (samples.end() - from < rate * 2 / 5) return heard;
        const std::vector<int16_t> piece(from, from + rate * 2 / 5);
        heard.hz = ZeroCrossingHz(piece, rate);
        heard.rms = Rms(piece);
        return heard;
    }

    std::unique_ptr<TDialogi_Form> screen;
    QProcess injector;
    SinkListener listener;
    LearnerMessages messages;
};

} // namespace

TEST_F(DialoguesMicrophone, AHeldLineIsRecordedAndHeardInPlaceOfTheModelUntilSwitchedBack) {
    startTone(4000);
    QElapsedTimer hold;
    hold.start();
    recordLine(2, 1000);
    const qint64 held = hold.elapsed();
    ASSERT_FALSE(HasFatalFailure());

    // The file holds the held second and the tail after the release, all of it the tone.
    const MonoRecording saved = savedRecording(2);
    ASSERT_TRUE(saved.ok);
    const double savedMs = lengthMs(saved);
    const double savedRms = Rms(middle(saved.samples));
    const double savedHz = ZeroCrossingHz(middle(saved.samples), saved.rate);
    std::printf("pressed to released %lld ms; save_2.Wav %.0f ms at %d Hz, RMS %.3f, %.1f Hz\n",
                static_cast<long long>(held), savedMs, saved.rate, savedRms, savedHz);
    EXPECT_NEAR(savedMs, 1000 + TDialogi_Form::kRecordingTailMs, 150);
    EXPECT_NEAR(savedRms, 0.5 / std::sqrt(2.0), 0.08) << "a sine of half full scale";
    EXPECT_NEAR(savedHz, kLearnerHz, 25);
    EXPECT_EQ(screen->State.Line(2).RecordedState, 2);
    EXPECT_EQ(screen->State.Line(2).PlaybackName, "save_2.wav");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    injector.kill();
    injector.waitForFinished(2000);

    ASSERT_TRUE(listener.Start())
        << "nothing is heard from the sound output's monitor (parec -d spk.monitor)";

    // A click on the line plays the learner's file.
    const Heard learner = clickLineAndListen(2, 2000);
    std::printf("learner's line: sound %.0f ms after the click, lasting %.0f ms, %.1f Hz, "
                "RMS %.3f\n",
                learner.delayMs, learner.soundMs, learner.hz, learner.rms);
    EXPECT_EQ(shared().FileName, G.ProgramDir + "save_2.wav");
    EXPECT_EQ(ResolvePath(shared().FileName), ResolvePath(G.ProgramDir + "save_2.Wav"));
    ASSERT_TRUE(learner.found) << "nothing was heard in 2 s after the click";
    EXPECT_LE(learner.delayMs, 500);
    EXPECT_NEAR(learner.hz, kLearnerHz, 25) << "the model is " << kModelHz << " Hz";
    EXPECT_NEAR(learner.soundMs, savedMs, 150) << "the whole recording is played";
    // The end of the line ends the playback chain.
    EXPECT_TRUE(QTest::qWaitFor([this] { return screen->State.Marker().empty(); }, 3000))
        << "marker \"" << screen->State.Marker() << "\", player mode "
        << static_cast<int>(shared().Mode()) << " at " << shared().Position() << " of "
        << shared().Length() << " ms, last error \"" << shared().LastError().toStdString() << "\"";

    // The switch puts the model back.
    QTest::mouseClick(screen->Lek[2], Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_EQ(screen->State.Line(2).RecordedState, 1);
    const Heard model = clickLineAndListen(2, 1500);
    std::printf("after the switch: sound %.0f ms after the click, lasting %.0f ms, %.1f Hz, "
                "RMS %.3f\n",
                model.delayMs, model.soundMs, model.hz, model.rms);
    EXPECT_EQ(shared().FileName, G.MediaDir + "Dialogi\\l2.wav");
    ASSERT_TRUE(model.found) << "nothing was heard in 1.5 s after the click";
    EXPECT_LE(model.delayMs, 500);
    EXPECT_NEAR(model.hz, kModelHz, 15);
    EXPECT_NEAR(model.soundMs, 600, 100);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

// A press let go at once still records through the 300 ms tail, so the file lasts about the
// acceptance limit: whichever side of it the device's latency puts the file, the line follows
// the file's length.
TEST_F(DialoguesMicrophone, AQuickPressIsAcceptedExactlyWhenTheFileLastsMoreThan299Ms) {
    startTone(2000);
    recordLine(2, 0);
    ASSERT_FALSE(HasFatalFailure());
    const MonoRecording saved = savedRecording(2);
    ASSERT_TRUE(saved.ok);
    const int savedMs = static_cast<int>(saved.samples.size() * 1000 / saved.rate);
    std::printf("a quick press: save_2.Wav %d ms (recorder counted %d ms), RMS %.3f; line "
                "state %d; told: %s\n",
                savedMs, NamedFileRecorder().LastLengthMs(), Rms(saved.samples),
                screen->State.Line(2).RecordedState,
                messages.texts.join("|").toStdString().c_str());
    EXPECT_LT(savedMs, TDialogi_Form::kRecordingTailMs + 150) << "the tail and a little";
    if (savedMs > 299) {
        EXPECT_EQ(screen->State.Line(2).RecordedState, 2);
        EXPECT_EQ(screen->State.Line(2).PlaybackName, "save_2.wav");
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    } else {
        EXPECT_EQ(screen->State.Line(2).RecordedState, 1);
        EXPECT_EQ(screen->State.Line(2).PlaybackName, "l2");
        EXPECT_TRUE(screen->State.Line(2).RecordingPath.empty());
        EXPECT_EQ(messages.texts, QStringList{"Tekst 82"});
    }
}
