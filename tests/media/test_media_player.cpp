/*
 * Checks the shared media player, and the PlaySound and StopPlayback calls built on it, against a
 * fake playback engine that works in real time. Tests write a small WAV into the course folder,
 * start it through PlaySound or by setting FileName and calling Open and Play, then read back
 * Mode, Position and Length. The fixture's log tells how often files were loaded and played.
 * Opening and waited plays keep the event loop running, so timers set before such a call act in
 * the middle of it.
 */
#include "media_screen_fixture.h"
#include "support/printers.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

using SharedPlayer = MediaScreenTest;

// An engine that says its file lasts 100 ms but plays on far longer (a stuck device).
class NeverEnding : public TFakePlaybackEngine {
public:
    // Zero is passed on until the base class knows a length; from then on 100 ms is claimed while
    // the base plays its real length.
    qint64 Duration() const override { return TFakePlaybackEngine::Duration() > 0 ? 100 : 0; }
};

// An engine whose files never finish loading (a busy machine, a slow disk).
class NeverLoading : public TFakePlaybackEngine {
public:
    // The base never hears of the file, so opening can end only by a close, the end of the program
    // or the time limit.
    void Load(const QString&) override {}
};

} // namespace

TEST_F(SharedPlayer, PlaySoundWithWaitReturnsWhenTheSoundHasEnded) {
    const std::string file = toneFile("Wav_r/ok.wav", 300);
    int notified = 0;
    shared().OnNotify = [&] { ++notified; };
    QElapsedTimer clock;
    clock.start();
    PlaySound(file, true);
    const qint64 elapsed = clock.elapsed();
    // The bound is 20 ms under the 300 ms tone, to leave room for timer inaccuracy.
    EXPECT_GE(elapsed, 280);
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
    EXPECT_EQ(shared().Length(), 300);
    // A sound that ends by itself leaves the position at its length, whereas StopPlayback returns
    // it to 0.
    EXPECT_EQ(shared().Position(), 300);
    EXPECT_EQ(notified, 1) << "the end of a waited play is notified once, after it returns";
    EXPECT_FALSE(shared().Wait) << "the wait flag applies to one play";
}

TEST_F(SharedPlayer, PlaySoundWithoutWaitReturnsAtOnceAndNotifiesTheEnd) {
    const std::string file = toneFile("Wav_r/ok.wav", 200);
    int notified = 0;
    shared().OnNotify = [&] { ++notified; };
    QElapsedTimer clock;
    clock.start();
    PlaySound(file, false);
    // The sound lasts 200 ms, so returning within 150 ms proves that the call did not wait for its
    // end.
    EXPECT_LT(clock.elapsed(), 150);
    EXPECT_EQ(shared().Mode(), TMPMode::Playing);
    EXPECT_EQ(notified, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notified == 1; }, 3000));
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
    // Running the event loop a little longer gives a second, unwanted notification the chance to
    // show up.
    QTest::qWait(50);
    EXPECT_EQ(notified, 1);
}

TEST_F(SharedPlayer, AMissingSoundIsReportedAndAnEmptyNameIgnored) {
    LearnerMessages messages;
    // The empty name must add no message: the single text expected below belongs to the missing
    // file.
    PlaySound("", true);
    PlaySound(course.dir() + "Wav_r\\brak.wav", true);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              "Brak pliku: " + ResolvePath(course.dir() + "Wav_r\\brak.wav") + ".");
    EXPECT_TRUE(log->Loaded.isEmpty());
    EXPECT_EQ(shared().Mode(), TMPMode::NotReady);
}

TEST_F(SharedPlayer, AFileAlreadyOpenIsNotOpenedAgainAndAnotherReplacesIt) {
    const std::string a = toneFile("Wav_r/ok.wav", 50);
    const std::string b = toneFile("Wav_r/no.wav", 50);
    PlaySound(a, true);
    PlaySound(a, true);
    EXPECT_EQ(log->Loaded.size(), 1);
    EXPECT_EQ(log->Plays, 2) << "a file at its end plays again from the start";
    PlaySound(b, true);
    ASSERT_EQ(log->Loaded.size(), 2);
    // The engine receives the resolved path, while FileName keeps the name as the caller wrote it.
    EXPECT_EQ(log->Loaded[1], ResolvePath(b));
    EXPECT_EQ(shared().FileName, b);
}

TEST_F(SharedPlayer, TheRegisteredProgressTimerRunsWithTheSoundAndStopsWithIt) {
    const std::string file = toneFile("Wav_r/long.wav", 3000);
    QTimer progress;
    progress.setInterval(1000);
    RegisterProgressTimer(&progress);
    PlaySound(file, false);
    EXPECT_TRUE(progress.isActive());
    QTest::qWait(100);
    EXPECT_GT(shared().Position(), 0);
    StopPlayback();
    EXPECT_FALSE(progress.isActive());
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
    EXPECT_EQ(shared().Position(), 0);

    // Stop does nothing while nothing plays: the timer keeps its state.
    progress.start();
    // Nothing plays by now, so this call has to leave alone the timer started by hand just before.
    StopPlayback();
    EXPECT_TRUE(progress.isActive());

    // Paused counts as playing for Stop.
    PlaySound(file, false);
    shared().Pause();
    ASSERT_EQ(shared().Mode(), TMPMode::Paused);
    StopPlayback();
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
    EXPECT_FALSE(progress.isActive());

    // The timer is a local of this test, so its registration must not outlast it. With none
    // registered, a play leaves the timer stopped.
    RegisterProgressTimer(nullptr);
    PlaySound(file, false);
    EXPECT_FALSE(progress.isActive());
}

TEST_F(SharedPlayer, PauseTogglesStopKeepsThePlaceAndSeeksStayWithinTheLength) {
    TMediaPlayer& player = shared();
    player.FileName = toneFile("cd/Dialogi/x.wav", 2000);
    ASSERT_TRUE(player.Open());
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    EXPECT_EQ(player.Length(), 2000);
    player.Pause();
    EXPECT_EQ(player.Mode(), TMPMode::Stopped) << "nothing to pause";
    player.Play();
    QTest::qWait(120);
    player.Pause();
    EXPECT_EQ(player.Mode(), TMPMode::Paused);
    const int paused = player.Position();
    // Of the 120 ms waited, 20 are allowed for a slow start.
    EXPECT_GE(paused, 100);
    QTest::qWait(80);
    EXPECT_EQ(player.Position(), paused);
    player.Pause();
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    player.Stop();
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    EXPECT_GE(player.Position(), paused) << "stop leaves the position";
    // Seeks are clamped at both ends: in a 2000 ms file 5000 becomes 2000, and -30 becomes 0.
    player.Seek(5000);
    EXPECT_EQ(player.Position(), 2000);
    player.Seek(-30);
    EXPECT_EQ(player.Position(), 0);
    player.Seek(1500);
    EXPECT_EQ(player.Position(), 1500);
    player.Close();
    EXPECT_EQ(player.Mode(), TMPMode::NotReady);
    EXPECT_EQ(player.Length(), 0);
    EXPECT_EQ(player.Position(), 0);
}

TEST_F(SharedPlayer, AFileThatCannotBeOpenedLeavesThePlayerClosed) {
    TMediaPlayer& player = shared();
    course.writeBytes("bad.wav", "not a sound");
    // Three ways to fail: a file that does not exist, one whose bytes are no sound, and no name at
    // all.
    for (const std::string& name :
         {course.dir() + "brak.wav", course.dir() + "bad.wav", std::string()}) {
        player.FileName = name;
        EXPECT_FALSE(player.Open()) << name;
        EXPECT_FALSE(player.LastError().isEmpty()) << name;
        EXPECT_EQ(player.Mode(), TMPMode::NotReady) << name;
        // Play on a player that failed to open must change nothing.
        player.Play();
        EXPECT_EQ(player.Mode(), TMPMode::NotReady) << name;
    }
    LearnerMessages messages;
    PlaySound(course.dir() + "bad.wav", true);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QString::fromUtf8("Nie można odtworzyć pliku ") +
                                             ResolvePath(course.dir() + "bad.wav")))
        << messages.texts[0].toStdString();
}

// A screen closing while its sound still loads (the learner left at once) closes the player;
// the sound that was loading is nothing to tell the learner about.
TEST_F(SharedPlayer, AClosingWhileASoundLoadsShowsNoMessage) {
    shared().UseEngine(std::make_unique<NeverLoading>());
    LearnerMessages messages;
    QTimer closer; // ends with the test
    closer.setSingleShot(true);
    // This fires inside PlaySound, whose wait for the load keeps events running.
    QObject::connect(&closer, &QTimer::timeout, [this] { shared().Close(); });
    closer.start(50);
    QElapsedTimer clock;
    clock.start();
    PlaySound(toneFile("Wav_r/open.wav", 300), false);
    EXPECT_GE(clock.elapsed(), 40) << "the sound was still loading when the player closed";
    // Half the opening time limit tells a return caused by the close from one caused by the
    // timeout.
    EXPECT_LT(clock.elapsed(), TMediaPlayer::kOpenTimeLimitMs / 2);
    EXPECT_TRUE(shared().Abandoned());
    EXPECT_FALSE(shared().IsOpen());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

// The program ending while a sound loads (exit() ends every event loop) is nothing to tell
// the learner about.
TEST_F(SharedPlayer, TheProgramEndingWhileASoundLoadsShowsNoMessage) {
    shared().UseEngine(std::make_unique<NeverLoading>());
    LearnerMessages messages;
    // The exit has to come while PlaySound is waiting, because it ends only loops already running.
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    QElapsedTimer clock;
    clock.start();
    PlaySound(toneFile("Wav_r/open.wav", 300), true);
    EXPECT_LT(clock.elapsed(), TMediaPlayer::kOpenTimeLimitMs / 2);
    EXPECT_TRUE(shared().Abandoned());
    EXPECT_FALSE(shared().IsOpen());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

TEST_F(SharedPlayer, AStopDuringAWaitedPlayEndsTheWaitWithoutNotification) {
    const std::string file = toneFile("Wav_r/long.wav", 5000);
    int notified = 0;
    shared().OnNotify = [&] { ++notified; };
    QTimer::singleShot(150, [&] { StopPlayback(); });
    QElapsedTimer clock;
    clock.start();
    PlaySound(file, true);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
    // A notification still queued after the stop would be delivered here.
    QTest::qWait(20);
    EXPECT_EQ(notified, 0);
}

TEST_F(SharedPlayer, AnotherSoundStartedDuringAWaitedPlayReplacesIt) {
    const std::string first = toneFile("Wav_r/long.wav", 5000);
    const std::string second = toneFile("Wav_r/ok.wav", 100);
    // The inner PlaySound runs within the outer one's wait and takes over the same player, so the
    // outer call must return without waiting out its 5 seconds.
    QTimer::singleShot(100, [&] { PlaySound(second, false); });
    QElapsedTimer clock;
    clock.start();
    PlaySound(first, true);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(shared().FileName, second);
}

TEST_F(SharedPlayer, AWaitedPlayThatNeverEndsIsStoppedAfterItsLengthAndAMargin) {
    shared().UseEngine(std::make_unique<NeverEnding>());
    shared().FileName = toneFile("Wav_r/stuck.wav", 20000);
    ASSERT_TRUE(shared().Open());
    // PlaySound is bypassed here, so the flag is set by hand; it makes Play itself block.
    shared().Wait = true;
    QElapsedTimer clock;
    clock.start();
    shared().Play();
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), (100 + TMediaPlayer::kPlayMarginMs) * 9 / 10);
    EXPECT_LT(clock.elapsed(), 100 + TMediaPlayer::kPlayMarginMs + 2000);
    EXPECT_EQ(shared().Mode(), TMPMode::Stopped);
}

TEST_F(SharedPlayer, PositionsAreCountedFromTheStreamsStartAndClampedToTheLength) {
    auto engine = std::make_unique<TFakePlaybackEngine>();
    engine->StartOffsetMs = 540;
    engine->OtherFileLengthMs = 24000;
    // Ownership moves to the player below, so this pointer is kept to look at the engine's own
    // positions.
    TFakePlaybackEngine* fake = engine.get();
    TMediaPlayer player;
    player.UseEngine(std::move(engine));
    // These bytes are no real film; the length comes from OtherFileLengthMs.
    course.writeBytes("Teksty_mpg_r/4.mpg", "film");
    player.FileName = course.dir() + "Teksty_mpg_r\\4.mpg";
    ASSERT_TRUE(player.Open());
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.Length(), 24000);
    player.Seek(12000);
    // The engine counts from the stream's start: 12000 + 540 = 12540. The player takes the 540 off
    // again when it reports its position.
    EXPECT_EQ(fake->Position(), 12540);
    EXPECT_EQ(player.Position(), 12000);
    player.Seek(30000);
    EXPECT_EQ(player.Position(), 24000);
}
