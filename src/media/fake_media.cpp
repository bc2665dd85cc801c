/*
 * Simulates playback and recording with timers and arithmetic instead of sound devices. Loading
 * works out a length and reports success or failure later through the event loop; playing then
 * pairs an elapsed clock, which gives the position, with a single-shot timer, which announces the
 * end. Both work from one base position, so pausing, stopping and seeking have to keep base, clock
 * and timer in step. The capture computes its samples only when it is stopped.
 */
#include "media/fake_media.h"

#include "media/wav_file.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <numbers>

TFakePlaybackEngine::TFakePlaybackEngine(std::shared_ptr<TFakePlaybackLog> log)
    : m_log(std::move(log)) {
    m_end.setSingleShot(true);
    connect(&m_end, &QTimer::timeout, this, [this] {
        m_playing = false;
        // Parks the position at the end, which is how the next Play knows to start over.
        m_base = StartOffsetMs + m_duration;
        emit Ended();
    });
}

void TFakePlaybackEngine::Load(const QString& localPath) {
    Unload();
    if (m_log) m_log->Loaded << localPath;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QTimer::singleShot(0, this,
                           [this] { emit Failed(QStringLiteral("cannot open the file")); });
        return;
    }
    if (localPath.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)) {
        const QByteArray head = file.read(kWavHeaderSize);
        TWavHeader header;
        if (!ReadWavHeader(std::string_view(head.constData(), static_cast<size_t>(head.size())),
                           header) ||
            std::string_view(head.constData(), 4) != "RIFF") {
            QTimer::singleShot(0, this, [this] { emit Failed(QStringLiteral("not a WAV file")); });
            return;
        }
        // A header may claim more data than the file holds, so the smaller size counts: 32000
        // claimed with 16000 present gives the length of 16000 bytes.
        const uint64_t present =
            static_cast<uint64_t>(std::max<qint64>(0, file.size() - kWavHeaderSize));
        m_duration = WavLengthMs(std::min<uint64_t>(header.DataSize(), present), header.ByteRate());
    } else {
        m_duration = OtherFileLengthMs;
    }
    m_base = StartOffsetMs;
    // Until this runs, Play does nothing and Position and Duration return 0.
    QTimer::singleShot(0, this, [this] {
        m_loaded = true;
        emit Loaded();
    });
}

void TFakePlaybackEngine::Unload() {
    m_end.stop();
    m_loaded = false;
    m_playing = false;
    m_duration = 0;
    m_base = StartOffsetMs;
}

void TFakePlaybackEngine::Play() {
    if (!m_loaded || m_playing) return;
    if (m_log) ++m_log->Plays;
    if (m_base >= StartOffsetMs + m_duration) m_base = StartOffsetMs; // from the start again
    m_playing = true;
    m_clock.start();
    scheduleEnd();
}

void TFakePlaybackEngine::scheduleEnd() {
    // With an offset of 200, a duration of 5000 and a base of 1200, the end comes in 4000 ms.
    m_end.start(static_cast<int>(std::max<qint64>(0, StartOffsetMs + m_duration - m_base)));
}

void TFakePlaybackEngine::Pause() {
    if (!m_playing) return;
    // Must precede clearing m_playing, since Position ignores the clock once that is false.
    m_base = Position();
    m_playing = false;
    m_end.stop();
}

void TFakePlaybackEngine::Stop() {
    m_end.stop();
    m_playing = false;
    m_base = StartOffsetMs;
}

void TFakePlaybackEngine::SetPosition(qint64 ms) {
    m_base = std::clamp(ms, StartOffsetMs, StartOffsetMs + m_duration);
    if (m_playing) {
        // Elapsed time counts from m_base, so a new base needs a restarted clock.
        m_clock.start();
        scheduleEnd();
    }
}

qint64 TFakePlaybackEngine::Position() const {
    if (!m_loaded) return 0;
    if (!m_playing) return m_base;
    return std::min(m_base + m_clock.elapsed(), StartOffsetMs + m_duration);
}

TPlaybackEngineFactory FakeEngineFactory(std::shared_ptr<TFakePlaybackLog> log) {
    return [log] { return std::make_unique<TFakePlaybackEngine>(log); };
}

TAudioCapture::StartResult TFakeCapture::Start(QString& reason) {
    if (NoDevice) {
        reason = QString::fromUtf8(kNoInputDeviceMessage);
        return StartResult::NoDevice;
    }
    if (FailToStart) {
        reason = QStringLiteral("Urządzenie nagrywające nie odpowiada.");
        return StartResult::Failed;
    }
    m_clock.start();
    return StartResult::Started;
}

std::vector<int16_t> TFakeCapture::Stop() {
    // A negative LengthMs without an earlier Start gives no samples.
    const qint64 ms = LengthMs >= 0 ? LengthMs : (m_clock.isValid() ? m_clock.elapsed() : 0);
    // Multiplying first keeps fractions of a second: 250 ms at 16000 gives 4000 samples.
    const size_t count = static_cast<size_t>(ms * Rate / 1000);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(std::lround(
            Amplitude * 32767.0 *
            std::sin(2.0 * std::numbers::pi * FrequencyHz * static_cast<double>(i) / Rate)));
    return samples;
}

TAudioCaptureFactory FakeCaptureFactory(std::shared_ptr<TFakeCapture> settings) {
    // Copies the settings on each call, so later changes reach only captures made afterwards.
    return [settings] { return std::make_unique<TFakeCapture>(*settings); };
}
