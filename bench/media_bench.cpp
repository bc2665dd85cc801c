// The waveform view reads a whole recording on every load: a model sentence of a few
// seconds, the learner's recording, or (the worst case) a text's long recording. The
// numbers here are the reader over recordings of those sizes, from memory and from a file,
// and the drawing of the analyser's view.

#include "media/wav_file.h"
#include "media/waveform_view.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// A 16-bit mono recording at 22 050 Hz of the given length: a changing tone.
std::string recording(int seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds) * 22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(i * (0.05 + 0.00001 * (i % 5000))));
    return MakeWavFile(samples, 22050);
}

} // namespace

static void BM_WavReaderFromMemory(benchmark::State& state) {
    const std::string file = recording(static_cast<int>(state.range(0)));
    TWaveTables tables;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWaveTables(file, 600, tables));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.size()));
}
// A sentence (3 s), a long recording (40 s, like the demo's texts) and ten minutes.
BENCHMARK(BM_WavReaderFromMemory)->Arg(3)->Arg(40)->Arg(600)->Unit(benchmark::kMillisecond);

static void BM_WavReaderFromFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.wav");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    const std::string file = recording(static_cast<int>(state.range(0)));
    out.write(file.data(), static_cast<qint64>(file.size()));
    out.close();
    TWaveTables tables;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadWaveTables(path.toStdString(), 600, tables));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_WavReaderFromFile)->Arg(40)->Arg(600)->Unit(benchmark::kMillisecond);

static void BM_WaveViewDraw(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("model.wav");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    const std::string file = recording(3);
    out.write(file.data(), static_cast<qint64>(file.size()));
    out.close();
    TMyWavViewer view;
    view.resize(420, 128);
    view.YScale = 50;
    view.LoadWav(path.toStdString());
    view.SetKrzywa(true);
    for (auto _ : state)
        view.Redraw();
}
BENCHMARK(BM_WaveViewDraw)->Unit(benchmark::kMicrosecond);
