#pragma once
// TFakePlaybackEngine and TFakeCapture, stand-ins for the sound hardware, for screen tests: a
// playback engine that plays nothing but keeps time (a WAV file lasts as long as its header says,
// anything else a set length) and a capture that "records" a tone of a set length. Install them
// with SetPlaybackEngineFactory / SetAudioCaptureFactory (or UseEngine on one player).

#include "media/media_player.h"
#include "media/recorder.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <memory>

// What every fake engine made by a FakeEngineFactory reports (tests read it).
struct TFakePlaybackLog {
    QStringList Loaded; // local paths, in order
    int Plays = 0;
};

class TFakePlaybackEngine : public TPlaybackEngine {
    Q_OBJECT
public:
    explicit TFakePlaybackEngine(std::shared_ptr<TFakePlaybackLog> log = nullptr);
    // The length of a file that is not a WAV file.
    qint64 OtherFileLengthMs = 5000;
    // Where the stream's clock starts (as a film's does, at its first frame).
    qint64 StartOffsetMs = 0;

    void Load(const QString& localPath) override;
    void Unload() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetPosition(qint64 ms) override;
    qint64 Position() const override;
    qint64 Duration() const override { return m_loaded ? m_duration : 0; }
    void SetVideoSink(QVideoSink* sink) override { m_sink = sink; }
    QVideoSink* VideoSink() const { return m_sink; }
    bool Playing() const { return m_playing; }

private:
    void scheduleEnd();
    std::shared_ptr<TFakePlaybackLog> m_log;
    bool m_loaded = false;
    bool m_playing = false;
    qint64 m_duration = 0;
    qint64 m_base = 0; // position (stream clock) when the clock last started or stopped
    QElapsedTimer m_clock;
    QTimer m_end;
    QVideoSink* m_sink = nullptr;
};

// A factory for SetPlaybackEngineFactory whose engines share one log.
TPlaybackEngineFactory FakeEngineFactory(std::shared_ptr<TFakePlaybackLog> log);

// A capture that returns a sine tone: of LengthMs when that is 0 or more, otherwise of the
// time between Start and Stop. With NoDevice set, it reports that there is no microphone.
class TFakeCapture : public TAudioCapture {
public:
    int LengthMs = -1;
    int FrequencyHz = 440;
    double Amplitude = 0.5; // of full scale
    int Rate = 16000;
    bool NoDevice = false;
    bool FailToStart = false;

    StartResult Start(QString& reason) override;
    std::vector<int16_t> Stop() override;
    int SampleRate() const override { return Rate; }

private:
    QElapsedTimer m_clock;
};

// A factory for SetAudioCaptureFactory whose captures take their settings from a template.
TAudioCaptureFactory FakeCaptureFactory(std::shared_ptr<TFakeCapture> settings);
