/*
 * Checks the two voice recorders, one that saves to a fixed file in the program folder and one
 * that is told a base name, using a fake capture in place of a microphone. A test sets up the
 * capture, calls StartRecording and StopAndSave, then reads the saved file or the messages
 * gathered in failures. Both recorders are reached through functions and outlive a test, so the
 * fixture must stop them and take back its callbacks. The player from shared() matters too, since
 * it may hold the very file being overwritten.
 */
#include "media/recorder.h"
#include "media/wav_file.h"
#include "media_screen_fixture.h"
#include "support/printers.h"

#include <QDir>

namespace {

class Recorders : public MediaScreenTest {
protected:
    void SetUp() override {
        MediaScreenTest::SetUp();
        // Count the captures made: one per started recording.
        SetAudioCaptureFactory([this] {
            ++capturesMade;
            return std::make_unique<TFakeCapture>(*capture);
        });
        // The two recorders have different types, and the list needs one, hence the casts to their
        // common base.
        for (TVoiceRecorder* recorder : {static_cast<TVoiceRecorder*>(&FixedFileRecorder()),
                                         static_cast<TVoiceRecorder*>(&NamedFileRecorder())})
            recorder->ShowFailure = [this](const QString& text) { failures << text; };
    }
    void TearDown() override {
        // The recorders live for the run: leave them idle and quiet.
        FixedFileRecorder().StopAndSave();
        NamedFileRecorder().StopAndSave(course.dir() + "leftover");
        // The callbacks hold this fixture's address. They are cleared after the stops, which may
        // still report something, and before the fixture is gone.
        FixedFileRecorder().ShowFailure = nullptr;
        NamedFileRecorder().ShowFailure = nullptr;
        MediaScreenTest::TearDown();
    }
    int capturesMade = 0;
    QStringList failures;
};

} // namespace

TEST_F(Recorders, TheFixedFileRecorderSavesTmp1InTheProgramFolder) {
    capture->LengthMs = 750;
    capture->Rate = 16000;
    TFixedFileRecorder& recorder = FixedFileRecorder();
    recorder.StartRecording();
    EXPECT_TRUE(recorder.Recording());
    ASSERT_TRUE(recorder.StopAndSave());
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(recorder.LastLengthMs(), 750);
    ASSERT_TRUE(course.exists("tmp1.Wav"));
    const MonoRecording saved = ReadRecording(ResolvePath(course.dir() + "tmp1.Wav"));
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.channels, 1);
    EXPECT_EQ(saved.rate, 16000);
    // 750 ms at 16000 samples a second is 12000 samples, so nothing is lost or padded at either
    // end.
    EXPECT_EQ(saved.samples.size(), 12000u);
    EXPECT_NEAR(ZeroCrossingHz(saved.samples, 16000), 440, 5);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Recorders, ASecondStartOfTheFixedFileRecorderChangesNothing) {
    capture->LengthMs = 300;
    FixedFileRecorder().StartRecording();
    FixedFileRecorder().StartRecording();
    // The second start must not replace the capture in progress, or the sound recorded so far
    // would go with it.
    EXPECT_EQ(capturesMade, 1);
    EXPECT_TRUE(FixedFileRecorder().StopAndSave());
    EXPECT_FALSE(FixedFileRecorder().StopAndSave()) << "one recording is saved";
}

TEST_F(Recorders, AStopWhileIdleSavesNothing) {
    EXPECT_FALSE(FixedFileRecorder().StopAndSave());
    EXPECT_FALSE(NamedFileRecorder().StopAndSave(course.dir() + "temp1"));
    EXPECT_FALSE(course.exists("tmp1.Wav"));
    EXPECT_FALSE(course.exists("temp1.Wav"));
    EXPECT_FALSE(FixedFileRecorder().Recording());
    EXPECT_EQ(capturesMade, 0);
}

TEST_F(Recorders, TheNamedFileRecorderAddsWavToTheBaseName) {
    capture->LengthMs = 400;
    NamedFileRecorder().StartRecording();
    // The caller passes a path without an extension: save_3 becomes save_3.Wav.
    ASSERT_TRUE(NamedFileRecorder().StopAndSave(G.ProgramDir + "save_" + std::to_string(3)));
    EXPECT_TRUE(course.exists("save_3.Wav"));
    EXPECT_EQ(NamedFileRecorder().LastLengthMs(), 400);
}

TEST_F(Recorders, ARecordingOverwritesTheFileWhateverTheCaseOfItsName) {
    // The recorder writes tmp1.Wav, and this file differs only in case. On a file system that
    // tells case apart, a plain write would leave two files.
    course.writeBytes("tmp1.wav", "old");
    capture->LengthMs = 250;
    FixedFileRecorder().StartRecording();
    ASSERT_TRUE(FixedFileRecorder().StopAndSave());
    const QStringList files =
        QDir(QString::fromStdString(course.dir())).entryList({"tmp1*"}, QDir::Files);
    // The folder is listed because it shows the real names: one file, which keeps its old spelling
    // and has the new sound.
    EXPECT_EQ(files, QStringList{"tmp1.wav"});
    EXPECT_TRUE(ReadRecording(ResolvePath(course.dir() + "tmp1.wav")).ok);
}

TEST_F(Recorders, SavingClosesTheSharedPlayerThatHeldTheFile) {
    shared().FileName = toneFile("tmp1.Wav", 300);
    ASSERT_TRUE(shared().Open());
    capture->LengthMs = 500;
    FixedFileRecorder().StartRecording();
    EXPECT_TRUE(shared().IsOpen()) << "starting leaves the player alone";
    // The player is closed at the save and not at the start, so a learner's earlier recording
    // stays open until it is really replaced.
    FixedFileRecorder().StopAndSave();
    EXPECT_FALSE(shared().IsOpen());
    shared().FileName = course.dir() + "tmp1.wav";
    ASSERT_TRUE(shared().Open());
    // The old file lasted 300 ms, so 500 shows that the player reads the new one.
    EXPECT_EQ(shared().Length(), 500);
}

TEST_F(Recorders, WithoutAMicrophoneBothRecordersSaySoAndStartNothing) {
    capture->NoDevice = true;
    FixedFileRecorder().StartRecording();
    EXPECT_FALSE(FixedFileRecorder().Recording());
    NamedFileRecorder().StartRecording();
    EXPECT_FALSE(NamedFileRecorder().Recording());
    const QString text = QString::fromUtf8(kNoInputDeviceMessage);
    // The fixed file recorder adds the name of the failed command to the text, while the other
    // gives the text alone.
    EXPECT_EQ(failures, (QStringList{text + " Open", text}));
    EXPECT_FALSE(FixedFileRecorder().StopAndSave());
    EXPECT_FALSE(course.exists("tmp1.Wav"));
    // The stop after the failed start finds nothing recording, so it returns false without a
    // message of its own.
    EXPECT_EQ(failures.size(), 2) << "one message, not one for every command";
}

TEST_F(Recorders, FailedCommandsAreReportedByTheFixedFileRecorderOnly) {
    capture->FailToStart = true;
    FixedFileRecorder().StartRecording();
    NamedFileRecorder().StartRecording();
    // Both starts failed but only one message came, unlike a missing microphone, which both
    // recorders report.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], QString::fromUtf8("Urządzenie nagrywające nie odpowiada. Record"));

    // Saving into a folder that cannot exist (its parent is a file).
    failures.clear();
    capture->FailToStart = false;
    capture->LengthMs = 300;
    course.writeBytes("plik", "x");
    // The fixed file recorder takes its folder from here when it saves, so this sends it below a
    // plain file, where no folder can be made.
    G.ProgramDir = course.dir() + "plik/";
    FixedFileRecorder().StartRecording();
    EXPECT_FALSE(FixedFileRecorder().StopAndSave());
    NamedFileRecorder().StartRecording();
    EXPECT_FALSE(NamedFileRecorder().StopAndSave(course.dir() + "plik/save_1"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].endsWith(" Save")) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(ResolvePath(course.dir() + "plik/tmp1.Wav")))
        << failures[0].toStdString();
    // A failed save still ends the recording, so the recorder is free to start again.
    EXPECT_FALSE(FixedFileRecorder().Recording());
}
