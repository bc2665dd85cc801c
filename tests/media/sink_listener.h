#pragma once
// Listens to what the headless sound daemon's output plays (the monitor of its sink "spk",
// scripts/headless-audio), through parec, as 16 kHz mono samples kept with their arrival:
// a test marks the moment it acts and finds when sound came after it and what it was. It
// trusts no player's report of its position.

#include <QObject>
#include <QProcess>
#include <cstdint>
#include <vector>

class SinkListener : public QObject {
public:
    static constexpr int kRate = 16000;
    ~SinkListener() override;
    // Starts parec on the output's monitor; true once samples flow in real time.
    bool Start();
    // The number of samples heard so far: the index of this moment in Samples().
    size_t Mark();
    // Everything heard since Start.
    const std::vector<int16_t>& Samples();
    void Stop();

private:
    void take();
    QProcess m_parec;
    std::vector<int16_t> m_samples;
    bool m_oddByte = false;
    char m_pending = 0;
};

// The first sample at or after `from` that begins sound: the first 10 ms frame whose RMS is at
// least `level` of full scale. -1 when there is none.
long SoundOnset(const std::vector<int16_t>& samples, size_t from, double level, int rate);

// The short-time loudness of a signal: the RMS of each 10 ms frame, as a fraction of full
// scale.
std::vector<double> LoudnessFrames(const std::vector<int16_t>& samples, int rate);

// Where in `whole` (frames of LoudnessFrames) the piece matches best: the frame offset with
// the highest normalised correlation, and that correlation (-1 .. 1).
struct LoudnessMatch {
    int frame = -1;
    double correlation = -1;
};
LoudnessMatch BestLoudnessMatch(const std::vector<double>& whole, const std::vector<double>& piece);
