// A text's recording end to end: the real program on a copy of the English demo course, run by
// tests/e2e/under_xvfb.sh on a real X server with the headless sound daemon. A new learner
// opens "A New Job" (a text with a recording and no film) from the recordings list; its
// exercise screen opens the recording in the media window, which waits for the learner. Five
// seconds later the learner presses play: what the sound output plays is listened to on its
// monitor, and its first second must be the recording's first second, heard at once.

#include "app/main_menu.h"
#include "app/startup.h"
#include "base/windows.h"
#include "controls/transparent_button.h"
#include "e2e_steps.h"
#include "exercises/exercise_frame.h"
#include "lessons/selective_choice_screen.h"
#include "media/media_controls.h"
#include "media/media_test_support.h"
#include "media/media_window.h"
#include "media/sink_listener.h"
#include "results/results_store.h"
#include "users/local_login.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitBeforePlayMs = 5000;
constexpr int kListenMs = 2500;

using namespace e2e;

TExerciseFrame* shownExercise() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<TExerciseFrame*>(window); frame && frame->isVisible())
            return frame;
    return nullptr;
}

bool recordingOpen() {
    return shown(Windows.MultimediaForm) && Windows.MultimediaForm->Kind() == mkRecording &&
           Windows.MultimediaForm->mp1.IsOpen();
}

} // namespace

TEST(RecordingStart, TheFirstPlayAfterAWaitIsHeardFromTheRecordingsStart) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", QStringLiteral(VANDOREL_DEMO_COURSE), course}), 0);
    // "A New Job" is text 5; its recording is the text's number.
    const MonoRecording recording = ReadRecording(course + "/cd/Teksty_wav/5.wav");
    ASSERT_TRUE(recording.ok) << "the demo recording of text 5";
    ASSERT_EQ(recording.channels, 1);

    SinkListener listener;
    ASSERT_TRUE(listener.Start())
        << "nothing is heard from the sound output's monitor (under_xvfb.sh starts the daemon)";

    Driver driver;
    QElapsedTimer sinceOpen, sincePlay;
    size_t pressed = 0;
    bool modeAtPlay = false;
    int knobAtStart = -1, knobAfterPlay = -1;

    addNewLearnerLogin(driver, QString::fromUtf8("Jan Kowalski"));
    driver.add(
        "the main menu", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [] { click(Windows.MainForm->m_rec); });
    driver.add(
        "the recordings list", [] { return shown(Windows.Wybor_selektywny) && noModalWindow(); },
        [] {
            TWybor_selektywny& form = *Windows.Wybor_selektywny;
            int row = -1;
            for (size_t i = 0; i < form.ChoiceList.size(); ++i)
                if (ResultsStore.Results.at(form.ChoiceList[i] - 1).Key == "tek_5")
                    row = static_cast<int>(i) + 1 - (form.TopRow - 1);
            ASSERT_TRUE(row >= 1 && row <= TWybor_selektywny::kVisibleRows)
                << "text 5 is not in view on the recordings list";
            click(form.pb1, QPoint(40, (row - 1) * TWybor_selektywny::kRowHeight + 9));
            ASSERT_EQ(form.SelectedRow(), row);
            click(form.B_OK);
        });
    // A new learner's one-time hint may come over the first exercise, before or after the
    // recording opens.
    driver.add(
        "the recording open in the media window",
        [] {
            if (shown(Windows.Form20)) {
                click(Windows.Form20->B_OK);
                return false;
            }
            return shownExercise() && recordingOpen() && noModalWindow();
        },
        [&] {
            sinceOpen.start();
            knobAtStart = Windows.MultimediaForm->sHAPE2->x() - Windows.MultimediaForm->shape1->x();
            EXPECT_EQ(Windows.MultimediaForm->mp1.Mode(), TMPMode::Stopped)
                << "the recording waits for the learner";
        });
    driver.add(
        "five seconds later, play",
        [&] { return sinceOpen.isValid() && sinceOpen.elapsed() >= kWaitBeforePlayMs; },
        [&] {
            ASSERT_TRUE(recordingOpen());
            pressed = listener.Mark();
            click(Windows.MultimediaForm->btn_play);
            sincePlay.start();
            modeAtPlay = Windows.MultimediaForm->mp1.Mode() == TMPMode::Playing;
        });
    driver.add(
        "the first seconds heard",
        [&] { return sincePlay.isValid() && sincePlay.elapsed() >= kListenMs; },
        [&] {
            listener.Mark();
            knobAfterPlay =
                Windows.MultimediaForm->sHAPE2->x() - Windows.MultimediaForm->shape1->x();
            click(shownExercise()->lbl_exit);
        });
    driver.add(
        "back on the recordings list",
        [] { return shown(Windows.Wybor_selektywny) && !shownExercise() && noModalWindow(); },
        [] { click(Windows.Wybor_selektywny->btn_exit); });
    driver.add(
        "the main menu at the end",
        [] {
            return shown(Windows.MainForm) && !shown(Windows.Wybor_selektywny) && noModalWindow();
        },
        [] { click(Windows.MainForm->lbl_exit); });
    driver.add(
        "the exit question", [] { return shown(Windows.Form24); },
        [] { click(Windows.Form24->B_OK); });

    driver.start(20);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const int code = RunProgram(*app, course);
    ASSERT_TRUE(driver.failure.empty()) << driver.failure;
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(modeAtPlay);
    EXPECT_EQ(knobAtStart, 0);
    EXPECT_GT(knobAfterPlay, 0) << "the knob moves with the sound";

    // When sound came: the recording's own first sound, counted from the press.
    constexpr double kLevel = 0.02;
    const long fileOnset = SoundOnset(recording.samples, 0, kLevel, recording.rate);
    ASSERT_GE(fileOnset, 0);
    const std::vector<int16_t>& heard = listener.Samples();
    const long onset = SoundOnset(heard, pressed, kLevel, SinkListener::kRate);
    ASSERT_GE(onset, 0) << "nothing was heard after play";
    const double fileOnsetMs = 1000.0 * fileOnset / recording.rate;
    const double delayMs =
        1000.0 * (onset - static_cast<long>(pressed)) / SinkListener::kRate - fileOnsetMs;

    // What came: the loudness of the first second heard, found in the recording's first 20 s.
    const auto start = heard.begin() + onset;
    ASSERT_GE(heard.end() - start, SinkListener::kRate);
    const std::vector<double> piece = LoudnessFrames(
        std::vector<int16_t>(start, start + SinkListener::kRate), SinkListener::kRate);
    std::vector<int16_t> opening(
        recording.samples.begin(),
        recording.samples.begin() +
            std::min<size_t>(recording.samples.size(), 20 * recording.rate));
    const LoudnessMatch match = BestLoudnessMatch(LoudnessFrames(opening, recording.rate), piece);
    const double heardFromMs = match.frame * 10.0 - fileOnsetMs;
    std::printf("play after %d ms: sound %.0f ms after the press; the first second heard is the "
                "recording's from %.0f ms "
                "(loudness correlation %.2f); knob %d px\n",
                kWaitBeforePlayMs, delayMs, heardFromMs, match.correlation, knobAfterPlay);
    EXPECT_LE(delayMs, 300);
    EXPECT_GT(match.correlation, 0.8) << "the sound heard is the recording's";
    EXPECT_NEAR(heardFromMs, 0, 30) << "the first second heard is the recording's first second";
}
