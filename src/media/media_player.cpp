#include "media/media_player.h"

#include "platform/paths.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>
#include <algorithm>
#include <cstdio>

namespace {

TPlaybackEngineFactory& engineFactory() {
    static TPlaybackEngineFactory factory;
    return factory;
}

// Qt Multimedia: a QMediaPlayer with its own QAudioOutput on the default output device.
class QtPlaybackEngine : public TPlaybackEngine {
public:
    QtPlaybackEngine() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, this,
                         [this](QMediaPlayer::MediaStatus status) {
                             switch (status) {
                             case QMediaPlayer::LoadedMedia:
                                 if (m_loading) {
                                     m_loading = false;
                                     emit Loaded();
                                 }
                                 break;
                             case QMediaPlayer::InvalidMedia:
                                 fail(m_player.errorString());
                                 break;
                             case QMediaPlayer::EndOfMedia:
                                 m_doubting = false;
                                 emit Ended();
                                 break;
                             default:
                                 break;
                             }
                         });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error, const QString& text) { fail(text); });
    }

    void Load(const QString& localPath) override {
        warnOnceWithoutOutput();
        const QUrl url = QUrl::fromLocalFile(localPath);
        if (m_player.source() == url) m_player.setSource(QUrl());
        m_loading = true;
        m_failed = false;
        m_doubting = false;
        m_neverPlayed = true;
        m_player.setSource(url);
    }
    void Unload() override {
        m_loading = false;
        m_doubting = false;
        m_player.stop();
        m_player.setSource(QUrl());
    }
    void Play() override {
        if (m_neverPlayed) {
            // Loading prerolls the file into a sound stream whose clock runs from then on,
            // though nothing plays: the first play would put its sound as far into that stream
            // as the file has waited: silence as long as the wait, then the recording from
            // seconds into it. An output made afresh now starts its stream with this play.
            // Once a stream has played, pausing and stopping keep its clock right. Only a
            // recording needs it: a new output holds a film's pictures back (for good, under
            // load), and films start playing as soon as they are open, without a wait.
            m_neverPlayed = false;
            if (m_player.hasAudio() && !m_player.hasVideo()) {
                m_player.setAudioOutput(nullptr);
                m_player.setAudioOutput(&m_output);
            }
        }
        m_player.play();
    }
    void Pause() override { m_player.pause(); }
    void Stop() override {
        m_doubting = false;
        m_player.stop();
    }
    void SetPosition(qint64 ms) override { m_player.setPosition(ms); }
    qint64 Position() const override { return m_player.position(); }
    qint64 Duration() const override { return m_player.duration(); }
    void SetVideoSink(QVideoSink* sink) override { m_player.setVideoSink(sink); }

private:
    void fail(const QString& text) {
        if (m_failed || m_doubting) return;
        if (!m_loading && m_player.playbackState() == QMediaPlayer::PlayingState) {
            // Now and then the back end reports a stream error just as a play starts (the
            // output put back in Play) and plays on all the same: the sound is heard to its
            // end, and the end is reported. A failure is believed only when, a moment later,
            // the player has stopped or still finds the file invalid.
            m_doubting = true;
            QTimer::singleShot(kFailureCheckMs, this, [this, text, source = m_player.source()] {
                if (!m_doubting || m_player.source() != source) return;
                m_doubting = false;
                if (m_player.playbackState() == QMediaPlayer::PlayingState &&
                    m_player.mediaStatus() != QMediaPlayer::InvalidMedia) {
                    std::fprintf(stderr, "vandorel: %s: %s (the sound plays on)\n",
                                 qPrintable(source.toLocalFile()), qPrintable(text));
                    return;
                }
                report(text);
            });
            return;
        }
        report(text);
    }
    void report(const QString& text) {
        // A failure is reported once per file.
        if (m_failed) return;
        m_failed = true;
        m_loading = false;
        emit Failed(text.isEmpty() ? QStringLiteral("the file cannot be played") : text);
    }
    static void warnOnceWithoutOutput() {
        static bool warned = false;
        if (warned || !QMediaDevices::audioOutputs().isEmpty()) return;
        warned = true;
        std::fprintf(
            stderr,
            "vandorel: no sound output device was found; sounds play without being heard\n");
    }

    QMediaPlayer m_player;
    QAudioOutput m_output;
    bool m_loading = false;
    bool m_failed = false;
    bool m_neverPlayed = true; // since the file was loaded
    bool m_doubting = false;   // a failure reported while playing waits to be confirmed
    static constexpr int kFailureCheckMs = 250;
};

} // namespace

void SetPlaybackEngineFactory(TPlaybackEngineFactory factory) {
    engineFactory() = std::move(factory);
}

std::unique_ptr<TPlaybackEngine> MakeQtPlaybackEngine() {
    return std::make_unique<QtPlaybackEngine>();
}

std::unique_ptr<TPlaybackEngine> MakePlaybackEngine() {
    if (engineFactory()) return engineFactory()();
    return MakeQtPlaybackEngine();
}

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent) {}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::UseEngine(std::unique_ptr<TPlaybackEngine> engine) {
    if (m_engine) Close();
    m_engine = std::move(engine);
    connectEngine();
}

TPlaybackEngine* TMediaPlayer::Engine() {
    return &engine();
}

TPlaybackEngine& TMediaPlayer::engine() {
    if (!m_engine) {
        m_engine = MakePlaybackEngine();
        connectEngine();
    }
    return *m_engine;
}

void TMediaPlayer::connectEngine() {
    if (!m_engine) return;
    m_engine->SetVideoSink(m_display);
    connect(m_engine.get(), &TPlaybackEngine::Ended, this, &TMediaPlayer::engineEnded);
    connect(m_engine.get(), &TPlaybackEngine::Failed, this, &TMediaPlayer::engineFailed);
}

TMPMode TMediaPlayer::Mode() const {
    return m_open ? m_mode : TMPMode::NotReady;
}

void TMediaPlayer::setMode(TMPMode mode) {
    if (m_mode == mode) return;
    m_mode = mode;
    emit ModeChanged();
}

bool TMediaPlayer::Open() {
    if (m_open) Close();
    newCommand();
    const unsigned generation = m_generation;
    m_lastError.clear();
    m_abandoned = false;
    m_atEnd = false;
    m_offset = 0;
    if (FileName.empty() || !PathExists(FileName)) {
        m_lastError = QStringLiteral("no such file: ") + ResolvePath(FileName);
        return false;
    }
    TPlaybackEngine& e = engine();
    enum { Waiting, Done, Failed } outcome = Waiting;
    QEventLoop loop;
    // A command given while we wait ends the wait (newCommand quits this loop).
    QEventLoop* const outer = m_openLoop;
    m_openLoop = &loop;
    const auto loaded = connect(&e, &TPlaybackEngine::Loaded, &loop, [&] {
        outcome = Done;
        loop.quit();
    });
    const auto failed = connect(&e, &TPlaybackEngine::Failed, &loop, [&](const QString& reason) {
        outcome = Failed;
        m_lastError = reason;
        loop.quit();
    });
    bool timedOut = false;
    const auto load = [&] {
        outcome = Waiting;
        e.Load(ResolvePath(FileName));
        if (outcome == Waiting) {
            QTimer::singleShot(kOpenTimeLimitMs, &loop, [&] {
                timedOut = true;
                loop.quit();
            });
            loop.exec();
        }
    };
    load();
    // The sound back end now and then fails a good file that is loaded while the file before
    // is still being let go ("Internal data stream error"): a second load plays it. A file
    // that cannot be played fails again and is reported.
    if (outcome == Failed && generation == m_generation) {
        std::fprintf(stderr, "vandorel: %s: %s; loading it again\n",
                     qPrintable(ResolvePath(FileName)), qPrintable(m_lastError));
        m_lastError.clear();
        load();
    }
    m_openLoop = outer;
    disconnect(loaded);
    disconnect(failed);
    // Another command came while we waited (a close, a stop, another file): it decides, and
    // a file it closed is nothing to tell the learner about.
    if (generation != m_generation) {
        m_abandoned = !m_open;
        return m_open;
    }
    if (outcome != Done) {
        // The application's exit() ends every event loop, ours too: the program is ending
        // and the file is no failure of the learner's.
        if (outcome == Waiting && !timedOut) m_abandoned = true;
        if (outcome == Waiting && timedOut)
            m_lastError = QStringLiteral("the file did not load in time: ") + ResolvePath(FileName);
        e.Unload();
        return false;
    }
    m_offset = std::max<qint64>(0, e.Position());
    m_open = true;
    m_mode = TMPMode::Stopped;
    emit ModeChanged();
    return true;
}

void TMediaPlayer::newCommand() {
    ++m_generation;
    if (m_openLoop) m_openLoop->quit();
}

void TMediaPlayer::Close() {
    newCommand();
    if (m_engine) {
        m_engine->Stop();
        m_engine->Unload();
    }
    m_open = false;
    m_atEnd = false;
    m_notifyAtEnd = false;
    setMode(TMPMode::NotReady);
}

int TMediaPlayer::Length() const {
    if (!m_open || !m_engine) return 0;
    return static_cast<int>(std::clamp<qint64>(m_engine->Duration(), 0, INT32_MAX));
}

int TMediaPlayer::Position() const {
    if (!m_open || !m_engine) return 0;
    const int length = Length();
    if (m_atEnd) return length;
    qint64 position = std::max<qint64>(0, m_engine->Position() - m_offset);
    if (length > 0) position = std::min<qint64>(position, length);
    return static_cast<int>(std::min<qint64>(position, INT32_MAX));
}

void TMediaPlayer::Play() {
    if (!m_open) return;
    newCommand();
    TPlaybackEngine& e = engine();
    const int length = Length();
    if (m_atEnd || (length > 0 && Position() >= length)) e.SetPosition(m_offset);
    m_atEnd = false;
    m_notifyAtEnd = true;
    const bool wait = Wait;
    Wait = false;
    m_waiting = false;
    e.Play();
    setMode(TMPMode::Playing);
    if (!wait) return;
    const unsigned generation = m_generation;
    m_waiting = true;
    m_endedWhileWaiting = false;
    waitForEnd();
    // A command given meanwhile (another sound, a stop) replaced this play.
    if (generation != m_generation) return;
    m_waiting = false;
    if (m_endedWhileWaiting && OnNotify) OnNotify();
}

void TMediaPlayer::waitForEnd() {
    const unsigned generation = m_generation;
    const int length = Length();
    const int limit = (length > 0 ? std::max(0, length - Position()) : 60000) + kPlayMarginMs;
    QEventLoop loop;
    bool timedOut = false;
    const auto changed = connect(this, &TMediaPlayer::ModeChanged, &loop, [&] {
        if (m_mode != TMPMode::Playing) loop.quit();
    });
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    connect(&limitTimer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    limitTimer.start(limit);
    if (m_mode == TMPMode::Playing && m_open) loop.exec();
    disconnect(changed);
    if (timedOut && generation == m_generation && m_mode == TMPMode::Playing) {
        std::fprintf(stderr, "vandorel: %s did not end within %d ms; stopped\n",
                     qPrintable(ResolvePath(FileName)), limit);
        Stop();
    }
}

void TMediaPlayer::Pause() {
    if (!m_open) return;
    newCommand();
    if (m_mode == TMPMode::Playing) {
        engine().Pause();
        setMode(TMPMode::Paused);
    } else if (m_mode == TMPMode::Paused) {
        engine().Play();
        setMode(TMPMode::Playing);
    }
}

void TMediaPlayer::Stop() {
    if (!m_open) return;
    newCommand();
    if (m_mode == TMPMode::Playing || m_mode == TMPMode::Paused) engine().Pause();
    m_notifyAtEnd = false;
    setMode(TMPMode::Stopped);
}

void TMediaPlayer::Seek(int ms) {
    if (!m_open) return;
    const int length = Length();
    qint64 target = std::max(0, ms);
    if (length > 0) target = std::min<qint64>(target, length);
    m_atEnd = false;
    engine().SetPosition(target + m_offset);
}

void TMediaPlayer::SetDisplay(QVideoSink* sink) {
    m_display = sink;
    if (m_engine) m_engine->SetVideoSink(sink);
}

void TMediaPlayer::engineEnded() {
    if (!m_open || m_mode != TMPMode::Playing) return;
    m_atEnd = true;
    const bool notify = m_notifyAtEnd;
    m_notifyAtEnd = false;
    if (m_waiting) {
        m_endedWhileWaiting = notify;
        setMode(TMPMode::Stopped);
        return;
    }
    setMode(TMPMode::Stopped);
    if (notify && OnNotify) OnNotify();
}

void TMediaPlayer::engineFailed(const QString& reason) {
    if (!m_open) return; // a failure while opening is Open's to report
    m_lastError = reason;
    std::fprintf(stderr, "vandorel: %s: %s\n", qPrintable(ResolvePath(FileName)),
                 qPrintable(reason));
    m_notifyAtEnd = false;
    setMode(TMPMode::Stopped);
}
