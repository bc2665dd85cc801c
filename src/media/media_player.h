#pragma once
// TMediaPlayer, the media player the screens drive: the shared player of the hidden holder (short
// sounds) and the media window's own player (films and long recordings). It works like a
// media-control device: give it a file name, open, play (optionally waiting until the end),
// pause, stop, seek, close; lengths and positions are in milliseconds, counted from the
// start of the recording and never beyond its length.
//
// The decoding and output behind it is a TPlaybackEngine: Qt Multimedia on its GStreamer
// back end in the program, a fake that keeps time without sound in screen tests.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QVideoSink;

// What plays the file. All calls and notifications happen on the user-interface thread.
// Positions and durations are in milliseconds of the engine's own clock; the player corrects
// them for a stream that does not start at 0.
class TPlaybackEngine : public QObject {
    Q_OBJECT
public:
    ~TPlaybackEngine() override = default;
    // Starts loading a local file; Loaded or Failed follows (possibly at once, or later
    // from the event loop).
    virtual void Load(const QString& localPath) = 0;
    // Drops the file.
    virtual void Unload() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops playing and goes back to the start.
    virtual void Stop() = 0;
    virtual void SetPosition(qint64 ms) = 0;
    virtual qint64 Position() const = 0;
    // 0 while unknown.
    virtual qint64 Duration() const = 0;
    // Where the pictures of a film go (nullptr: nowhere).
    virtual void SetVideoSink(QVideoSink* sink) = 0;

signals:
    void Loaded();
    void Failed(const QString& reason);
    // The end of the file was reached while playing.
    void Ended();
};

// Makes the engine of every player created afterwards (and of those whose engine was not
// made yet). Tests set a fake; nullptr puts back the Qt Multimedia engine.
using TPlaybackEngineFactory = std::function<std::unique_ptr<TPlaybackEngine>()>;
void SetPlaybackEngineFactory(TPlaybackEngineFactory factory);
std::unique_ptr<TPlaybackEngine> MakePlaybackEngine();

// The Qt Multimedia engine (QMediaPlayer with a QAudioOutput on the default output).
std::unique_ptr<TPlaybackEngine> MakeQtPlaybackEngine();

enum class TMPMode { NotReady, Stopped, Playing, Paused };

class QEventLoop;

class TMediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit TMediaPlayer(QObject* parent = nullptr);
    ~TMediaPlayer() override;

    // The file to open, a Windows-style path.
    std::string FileName;
    // When set, the next Play returns only when the playing has ended (or failed, or a time
    // limit of the length plus a margin has passed), delivering events meanwhile. Like the
    // media-control player's flag it applies to one Play: Play clears it.
    bool Wait = false;
    // Called when a play reaches the end of the file (after Play returns, for a waited
    // play). A stop, a pause, a close or a failure does not call it.
    std::function<void()> OnNotify;

    // Opens FileName and waits until its length is known or it cannot be played (at most
    // a few seconds, delivering events meanwhile). True when it is open; otherwise
    // LastError() says why and the player stays closed. When the program is ending, or a
    // command given meanwhile (a close, another file) leaves the player closed, the wait is
    // cut short: Open is false and Abandoned() true, and there is nothing to tell.
    bool Open();
    bool Abandoned() const { return m_abandoned; }
    // Stops and forgets the file.
    void Close();
    bool IsOpen() const { return m_open; }
    TMPMode Mode() const;

    // Plays from the current position (from the start when at the end).
    void Play();
    // Pauses while playing; resumes while paused (a toggle); nothing otherwise.
    void Pause();
    // Stops; the position stays where it was.
    void Stop();
    // Moves to a position (clamped to 0 .. Length); playing goes on from there.
    void Seek(int ms);
    int Position() const;
    int Length() const;

    const QString& LastError() const { return m_lastError; }

    // The display surface for films (nullptr detaches it).
    void SetDisplay(QVideoSink* sink);

    // Replaces the engine (tests).
    void UseEngine(std::unique_ptr<TPlaybackEngine> engine);
    TPlaybackEngine* Engine();

    // How long Open waits for a file to load, and the margin a waited play allows beyond
    // the length.
    static constexpr int kOpenTimeLimitMs = 10000;
    static constexpr int kPlayMarginMs = 3000;

signals:
    // The mode changed (played, paused, stopped, ended, closed).
    void ModeChanged();

private:
    // Every command counts as a new one: an Open still waiting gives way to it.
    void newCommand();
    TPlaybackEngine& engine();
    void connectEngine();
    void engineEnded();
    void engineFailed(const QString& reason);
    void setMode(TMPMode mode);
    void waitForEnd();

    std::unique_ptr<TPlaybackEngine> m_engine;
    QVideoSink* m_display = nullptr;
    bool m_open = false;
    TMPMode m_mode = TMPMode::NotReady;
    bool m_atEnd = false;
    bool m_notifyAtEnd = false;
    bool m_waiting = false;
    bool m_endedWhileWaiting = false;
    qint64 m_offset = 0; // the stream's position when the file was loaded
    QString m_lastError;
    bool m_abandoned = false;
    // Bumped by every command, so a wait can tell that the play it waits for was replaced.
    unsigned m_generation = 0;
    // The wait of an Open under way, which any later command ends.
    QEventLoop* m_openLoop = nullptr;
};
