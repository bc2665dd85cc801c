#pragma once
// What the media tests share: WAV files made from literal samples or tones, reading a
// recording back, simple measures of a signal, and a catcher for what the screens tell the
// learner (the message window and message boxes), which closes them as the learner would.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

// A canonical 44-byte WAV header with the given fields, followed by the data bytes. The data
// size field says dataSize (which may differ from the bytes that follow).
std::string WavBytes(int channels, int bits, int blockAlign, uint32_t dataSize,
                     const std::string& data, int sampleRate = 22050);
// 16-bit little-endian samples as bytes.
std::string Words(const std::vector<int16_t>& samples);
// A sine tone of 16-bit samples, one channel.
std::vector<int16_t> ToneSamples(int ms, int hz, double amplitude, int rate);

struct MonoRecording {
    bool ok = false;
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};
// Reads a 16-bit PCM WAV with the canonical header written by the recorders.
MonoRecording ReadRecording(const QString& localPath);

// RMS as a fraction of full scale, and the frequency from the crossings of zero (Hz).
double Rms(const std::vector<int16_t>& samples);
double ZeroCrossingHz(const std::vector<int16_t>& samples, int rate);

class LearnerMessages : public QObject {
public:
    LearnerMessages();
    QStringList texts;

private:
    void poll();
    QTimer m_timer;
};
