// The real back end (Qt Multimedia, GStreamer, the microphone) on a machine without any sound
// device: CTest points PULSE_SERVER nowhere for these tests. Films and sounds still play in
// time (silently), the recorders tell the learner that there is no microphone, and nothing
// crashes.

#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/media_controls.h"
#include "media/media_window.h"
#include "media/video_panel.h"
#include "media/voice_analyser_window.h"
#include "media/waveform_view.h"
#include "media_screen_fixture.h"
#include "support/printers.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTest>

namespace {

class WithoutSoundDevices : public MediaScreenTest {
protected:
    void SetUp() override {
        MediaScreenTest::SetUp();
        // The base SetUp has to run first: a null factory selects the real back end, and setting
        // it earlier could be undone by the base.
        SetPlaybackEngineFactory(nullptr);
        SetAudioCaptureFactory(nullptr);
    }
};

} // namespace

TEST_F(WithoutSoundDevices, TheMachineHasNoSoundDevices) {
    // This guards the tests below: with a device present they would take another path and say
    // nothing about a silent machine.
    EXPECT_TRUE(QMediaDevices::audioInputs().isEmpty())
        << "run by CTest, which points PULSE_SERVER nowhere";
    EXPECT_TRUE(QMediaDevices::audioOutputs().isEmpty());
}

TEST_F(WithoutSoundDevices, TheRecordersSayThereIsNoMicrophone) {
    LearnerMessages messages;
    FixedFileRecorder().StartRecording();
    EXPECT_FALSE(FixedFileRecorder().Recording());
    EXPECT_FALSE(FixedFileRecorder().StopAndSave());
    NamedFileRecorder().StartRecording();
    EXPECT_FALSE(NamedFileRecorder().StopAndSave(course.dir() + "save_1"));
    const QString text = QString::fromUtf8(kNoInputDeviceMessage);
    // Four calls give two texts: a failed start and the stop that follows it tell the learner
    // once, and only the first recorder's text ends in Open.
    EXPECT_EQ(messages.texts, (QStringList{text + " Open", text}));
    EXPECT_FALSE(course.exists("tmp1.Wav"));
    EXPECT_FALSE(course.exists("save_1.Wav"));
}

TEST_F(WithoutSoundDevices, PlaySoundStillKeepsTheTimeOfTheSound) {
    const std::string file = toneFile("Wav_r/ok.wav", 1000);
    QElapsedTimer clock;
    clock.start();
    // With true the call returns only when the sound has ended, which is what the clock measures.
    // The 1000 ms sound may finish a little early, and the upper bound leaves two seconds for
    // starting up.
    PlaySound(file, true);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 3000);
    EXPECT_EQ(shared().Length(), 1000);
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
}

TEST_F(WithoutSoundDevices, TheAnalyserTellsTheLearnerAndPlaysTheModel) {
    course.writePicture("Lang_r/0/Gfx_r/mowa.bmp", 523, 379, Qt::white);
    const std::string model = toneFile("cd/bsgram/a.wav", 800);
    TWavWievForm form;
    LearnerMessages messages;
    bool ran = false;
    // Open does not return until the form closes, so the steps are queued beforehand and run
    // inside its event loop. Closing the form in the last step is what lets the test go on, and
    // ran shows that the steps were reached.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isVisible(); }, 5000));
        QTest::mousePress(form.btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(form.btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_FALSE(form.Recorded());
        EXPECT_FALSE(form.Wiev2->isVisible());
        form.btn_oryginalClick();
        EXPECT_EQ(shared().Mode(), TMPMode::Playing);
        ran = true;
        form.Close();
    });
    form.Open(model);
    EXPECT_TRUE(ran);
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(kNoInputDeviceMessage)});
}

TEST_F(WithoutSoundDevices, TheMediaWindowPlaysTheDemoFilmAndItsKnobMoves) {
    const std::string film = std::string(VANDOREL_DEMO_COURSE) + "/Teksty_mpg_r/4.mpg";
    ASSERT_TRUE(PathExists(film)) << film << " (the build writes the demo course)";
    TMultimediaForm form;
    form.Open(mkFilm, film);
    ASSERT_TRUE(form.isVisible());
    // The film lasts over 20 seconds, so it cannot run out during the wait of up to 10 seconds
    // below.
    EXPECT_GT(form.mp1.Length(), 20000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.sHAPE2->x() > form.shape1->x(); }, 10000));
    EXPECT_GT(form.Panel1->FramesShown(), 0);
    form.btn_zamknijClick();
}
