#pragma once
// A fixture course with its interface (texts "Tekst n", button pictures, the message window's
// background), the holder with the shared player and the message window, and the sound
// hardware replaced by fakes: a playback engine that keeps time and a capture that returns
// a tone of a set length.

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "media/fake_media.h"
#include "media/playback.h"
#include "media_test_support.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "windows/shell_windows.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

class MediaScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        log = std::make_shared<TFakePlaybackLog>();
        SetPlaybackEngineFactory(FakeEngineFactory(log));
        capture = std::make_shared<TFakeCapture>();
        SetAudioCaptureFactory(FakeCaptureFactory(capture));
        course.writeInterface(0);
        G.ProgramDir = course.dir();
        G.WindowCaption = "Kurs";
        LoadInterfaceTexts();
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(course.dir()));
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        player = std::make_unique<TMediaPlayer>();
        Windows.MediaPlayer1 = player.get();
        form20 = std::make_unique<TForm20>();
        RegisterProgressTimer(nullptr);
    }
    void TearDown() override {
        form20.reset();
        Windows.MediaPlayer1 = nullptr;
        player.reset();
        holder.reset();
        SetPlaybackEngineFactory(nullptr);
        SetAudioCaptureFactory(nullptr);
        RegisterProgressTimer(nullptr);
        QDir::setCurrent(m_previousDir);
        ResetGlobals();
    }
    // A 16-bit mono WAV of a tone under the course folder; returns its Windows-style name.
    std::string toneFile(const std::string& relative, int ms, int rate = 22050) {
        course.writeBytes(relative, WavBytes(1, 16, 2, static_cast<uint32_t>(ms * rate / 1000 * 2),
                                             Words(ToneSamples(ms, 440, 0.5, rate)), rate));
        return course.dir() + relative;
    }
    TMediaPlayer& shared() { return *player; }

    FixtureCourse course;
    std::shared_ptr<TFakePlaybackLog> log;
    std::shared_ptr<TFakeCapture> capture;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TMediaPlayer> player;
    std::unique_ptr<TForm20> form20;

private:
    QString m_previousDir;
};
