/*
 * Records what the sound output plays through a parec child process, and finds sounds in the
 * recording. Bytes reach m_samples through take, which runs when parec delivers output and again
 * inside Mark and Samples, so both answer with what has arrived by then. A sample index from Mark
 * can serve as the starting point for SoundOnset. LoudnessFrames reduces samples to a loudness
 * curve, and BestLoudnessMatch slides one such curve along another.
 */
#include "sink_listener.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cmath>

SinkListener::~SinkListener() {
    Stop();
}

bool SinkListener::Start() {
    connect(&m_parec, &QProcess::readyReadStandardOutput, this, &SinkListener::take);
    m_parec.start(QStringLiteral("parec"),
                  {QStringLiteral("-d"), QStringLiteral("spk.monitor"),
                   QStringLiteral("--latency-msec=10"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                   QStringLiteral("--channels=1")});
    if (!m_parec.waitForStarted(5000)) return false;
    // A monitor that has just been opened may deliver its first second late and at once:
    // wait until half a second brings at least 0.4 s of samples.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const size_t before = Mark();
        QTest::qWait(500);
        // At 16 kHz this asks for 6400 of the 8000 samples due in half a second; twenty failed
        // rounds give up after about ten seconds.
        if (Mark() - before >= static_cast<size_t>(kRate * 4 / 10)) return true;
    }
    return false;
}

void SinkListener::take() {
    const QByteArray bytes = m_parec.readAllStandardOutput();
    for (char byte : bytes) {
        // A read may end in the middle of a sample, so the low byte waits in m_pending for the
        // next call. Bytes 0x34 and 0x12 become 0x1234.
        if (!m_oddByte) {
            m_pending = byte;
            m_oddByte = true;
            continue;
        }
        m_oddByte = false;
        m_samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(m_pending) |
                                                 (static_cast<uint8_t>(byte) << 8)));
    }
}

size_t SinkListener::Mark() {
    take();
    return m_samples.size();
}

const std::vector<int16_t>& SinkListener::Samples() {
    take();
    return m_samples;
}

void SinkListener::Stop() {
    // Lets the destructor follow an explicit Stop without doing anything more.
    if (m_parec.state() == QProcess::NotRunning) return;
    take();
    m_parec.kill();
    m_parec.waitForFinished(2000);
}

std::vector<double> LoudnessFrames(const std::vector<int16_t>& samples, int rate) {
    const size_t frame = static_cast<size_t>(rate / 100);
    std::vector<double> out;
    // At 16 kHz a frame is 160 samples. An incomplete last frame is dropped, and a rate below 100
    // makes the frame zero and the result empty.
    for (size_t at = 0; frame > 0 && at + frame <= samples.size(); at += frame) {
        double sum = 0;
        for (size_t i = at; i < at + frame; ++i)
            sum += double(samples[i]) * samples[i];
        out.push_back(std::sqrt(sum / frame) / 32768.0);
    }
    return out;
}

long SoundOnset(const std::vector<int16_t>& samples, size_t from, double level, int rate) {
    const size_t frame = static_cast<size_t>(rate / 100);
    for (size_t at = from; frame > 0 && at + frame <= samples.size(); at += frame) {
        double sum = 0;
        for (size_t i = at; i < at + frame; ++i)
            sum += double(samples[i]) * samples[i];
        if (std::sqrt(sum / frame) / 32768.0 < level) continue;
        // The frame's first loud sample.
        for (size_t i = at; i < at + frame; ++i)
            if (std::abs(samples[i]) / 32768.0 >= level) return static_cast<long>(i);
        return static_cast<long>(at);
    }
    return -1;
}

LoudnessMatch BestLoudnessMatch(const std::vector<double>& whole,
                                const std::vector<double>& piece) {
    LoudnessMatch best;
    const size_t n = piece.size();
    if (n < 2 || whole.size() < n) return best;
    double pieceMean = 0;
    for (double v : piece)
        pieceMean += v;
    pieceMean /= n;
    for (size_t offset = 0; offset + n <= whole.size(); ++offset) {
        double wholeMean = 0;
        for (size_t i = 0; i < n; ++i)
            wholeMean += whole[offset + i];
        wholeMean /= n;
        double cross = 0, a2 = 0, b2 = 0;
        for (size_t i = 0; i < n; ++i) {
            // Subtracting the means and dividing by the spreads makes the score independent of
            // volume: a piece {0.1, 0.2} against {0.2, 0.4} gives 0.01 / sqrt(0.02 * 0.005) = 1.
            const double a = whole[offset + i] - wholeMean;
            const double b = piece[i] - pieceMean;
            cross += a * b;
            a2 += a * a;
            b2 += b * b;
        }
        // A flat stretch has no spread and would divide by zero. If the piece itself is flat,
        // every offset is skipped and frame stays -1.
        if (a2 <= 0 || b2 <= 0) continue;
        const double c = cross / std::sqrt(a2 * b2);
        // The strict comparison keeps the earliest of equal matches.
        if (c > best.correlation) best = {static_cast<int>(offset), c};
    }
    return best;
}
