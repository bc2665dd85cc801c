/*
 * Makes WAV data in memory, reads recordings back and measures them, and dismisses messages while
 * a test runs. Samples from ToneSamples pass through Words into WavBytes; every number is split
 * into bytes by shifts, so the result is little-endian on any host. ReadRecording reverses this,
 * and its samples suit Rms and ZeroCrossingHz. LearnerMessages works from a timer, so it acts only
 * while an event loop is running.
 */
#include "media_test_support.h"

#include "base/windows.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>
#include <numbers>

namespace {

void putWord(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void putDword(std::string& out, uint32_t v) {
    putWord(out, v & 0xFFFF);
    putWord(out, v >> 16);
}
uint32_t word(const QByteArray& b, int at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t dword(const QByteArray& b, int at) {
    return word(b, at) | (word(b, at + 2) << 16);
}

} // namespace

std::string WavBytes(int channels, int bits, int blockAlign, uint32_t dataSize,
                     const std::string& data, int sampleRate) {
    std::string out = "RIFF";
    // The RIFF size counts what follows its own field: 36 header bytes plus the bytes really
    // supplied. It ignores dataSize, so 600 data bytes give 636 even when the data field claims
    // otherwise.
    putDword(out, 36 + static_cast<uint32_t>(data.size()));
    out += "WAVEfmt ";
    putDword(out, 16);
    putWord(out, 1);
    putWord(out, static_cast<uint32_t>(channels));
    putDword(out, static_cast<uint32_t>(sampleRate));
    putDword(out, static_cast<uint32_t>(sampleRate * blockAlign));
    putWord(out, static_cast<uint32_t>(blockAlign));
    putWord(out, static_cast<uint32_t>(bits));
    out += "data";
    putDword(out, dataSize);
    return out + data;
}

std::string Words(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples)
        putWord(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> ToneSamples(int ms, int hz, double amplitude, int rate) {
    // The product is taken in 64 bits so that a long tone cannot overflow it; 200 ms at 22050 Hz
    // gives 4410 samples.
    std::vector<int16_t> out(static_cast<size_t>(static_cast<int64_t>(ms) * rate / 1000));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(
            amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
    return out;
}

MonoRecording ReadRecording(const QString& localPath) {
    MonoRecording r;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) return r;
    const QByteArray b = file.readAll();
    // The fixed offsets hold only for a 16-byte format chunk directly followed by "data"; a file
    // with another chunk in between is refused.
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " ||
        b.mid(36, 4) != "data")
        return r;
    r.channels = static_cast<int>(word(b, 22));
    r.rate = static_cast<int>(dword(b, 24));
    r.bits = static_cast<int>(word(b, 34));
    const uint32_t size = dword(b, 40);
    // The format fields are already filled in here while ok is still false, so callers must check
    // ok first.
    if (r.bits != 16 || size != static_cast<uint32_t>(b.size() - 44)) return r;
    for (int at = 44; at + 1 < b.size(); at += 2)
        r.samples.push_back(static_cast<int16_t>(word(b, at)));
    r.ok = true;
    return r;
}

double Rms(const std::vector<int16_t>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / samples.size()) / 32768.0;
}

double ZeroCrossingHz(const std::vector<int16_t>& samples, int rate) {
    if (samples.size() < 2 || rate <= 0) return 0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    const double seconds = double(samples.size()) / rate;
    // A sine crosses zero twice in each period, hence the halving: 880 crossings in one second
    // mean 440 Hz.
    return crossings / 2.0 / seconds;
}

LearnerMessages::LearnerMessages() {
    connect(&m_timer, &QTimer::timeout, this, &LearnerMessages::poll);
    m_timer.start(5);
}

void LearnerMessages::poll() {
    if (Windows.Form20 && Windows.Form20->isVisible()) {
        // The text is kept before closing, and one message at most is handled per tick.
        texts << Windows.Form20->Label1->text();
        Windows.Form20->Close();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
        texts << box->text();
        const auto buttons = box->buttons();
        if (!buttons.isEmpty()) {
            buttons.first()->click();
        } else {
            box->close();
        }
    }
}
