#pragma once
// WAV files (RIFF WAVE, canonical 44-byte header): the reader behind the waveform view,
// which turns a recording into a table of columns (the highest and lowest sample of each
// stretch of the recording) and a smoothed curve, and the writer of the learner's
// recordings (16-bit PCM, one channel).
//
// The reader looks only at four header fields: channels (at 22), block align (at 32), bits
// per sample (at 34) and the data size (at 40); the samples are taken to start right after
// the 44 header bytes. Only the first channel is drawn.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kWavHeaderSize = 44;
// Columns 1 .. W - 1 of a chart of width W are kept, so W is at most this.
constexpr int kMaxChartWidth = 1001;
constexpr int kWaveTableSize = 1000;
// Columns averaged into one point of the curve.
constexpr int kCurveGroup = 15;

struct TWavHeader {
    std::array<uint8_t, kWavHeaderSize> Bytes{};

    uint16_t Channels() const { return word(22); }
    uint32_t SampleRate() const { return dword(24); }
    uint32_t ByteRate() const { return dword(28); }
    uint16_t BlockAlign() const { return word(32); }
    uint16_t BitsPerSample() const { return word(34); }
    uint32_t DataSize() const { return dword(40); }

private:
    uint16_t word(int at) const { return static_cast<uint16_t>(Bytes[at] | (Bytes[at + 1] << 8)); }
    uint32_t dword(int at) const {
        return static_cast<uint32_t>(Bytes[at]) | (static_cast<uint32_t>(Bytes[at + 1]) << 8) |
               (static_cast<uint32_t>(Bytes[at + 2]) << 16) |
               (static_cast<uint32_t>(Bytes[at + 3]) << 24);
    }
};

// The highest and the lowest sample value of a column (or their averages over a group of
// columns), scaled to 0..255.
struct TWavePair {
    uint8_t High = 0;
    uint8_t Low = 0;
    bool operator==(const TWavePair&) const = default;
};

// What the waveform view draws. Both tables are 1-based: index 0 is never used.
struct TWaveTables {
    std::array<TWavePair, kWaveTableSize + 1> Columns{};
    std::array<TWavePair, kWaveTableSize + 1> Curve{};
    int CurveLength = 0;
    // Samples of the first channel taken per column (k) by the last load.
    int SamplesPerColumn = 0;
};

enum class TWavStatus {
    Ok,
    FileMissing,    // "Plik ... nie został znaleziony!"
    HeaderTooShort, // fewer than 44 bytes
    BadChannels,    // neither 1 nor 2 channels
    BadBits,        // neither 8 nor 16 bits per sample
    BlockAlignZero, // the header's block align is 0
    BadChartWidth,  // the chart width is below 1 or above 1001
    DataTooShort,   // the samples end before the columns are filled
};

// Fills the column table from the bytes of a whole WAV file for a chart of width W, then
// the curve table. On a refusal (header, channels, bits, block align, chart width) the
// tables are left as they were. When the samples run out before the last column, the
// columns filled until then stay, the rest are (0, 0), the curve is not rebuilt and the
// result is DataTooShort.
TWavStatus ReadWaveTables(std::string_view fileBytes, int chartWidth, TWaveTables& tables);

// The same from a file named by a Windows-style path; FileMissing when it does not exist
// or cannot be read.
TWavStatus LoadWaveTables(const std::string& fileName, int chartWidth, TWaveTables& tables);

// The curve: for each group g of 15 columns, g = 1 .. (W - 1) / 15, the integer averages of
// the highs and of the lows of columns (g - 1) * 15 + 1 .. g * 15.
void BuildCurve(int chartWidth, TWaveTables& tables);

// The message the learner sees for a status, in UTF-8; fileName is the name as shown.
std::string WavStatusMessage(TWavStatus status, const std::string& fileName, int chartWidth = 0);

// A complete 16-bit PCM WAV file of one channel with the canonical 44-byte header.
std::string MakeWavFile(const std::vector<int16_t>& samples, int sampleRate);

// The length in milliseconds of a PCM recording of this many data bytes, rounded toward
// zero; 0 for a byte rate of 0.
int64_t WavLengthMs(uint64_t dataBytes, uint32_t byteRate);

// The header of a file's bytes, when it has 44 of them.
bool ReadWavHeader(std::string_view fileBytes, TWavHeader& header);
