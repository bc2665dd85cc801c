/*
 * Turns the bytes of a WAV file into the drawing tables of the waveform view, and builds WAV files
 * from samples. LoadWaveTables reads the file and hands its bytes to ReadWaveTables, which checks
 * the header, walks the samples through SampleStream to find each column's extremes, and ends with
 * BuildCurve. Failures travel back as a TWavStatus, which WavStatusMessage turns into text. The
 * checks come before the first write to the tables, so a refused file leaves the earlier recording
 * in place.
 */
#include "media/wav_file.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>

// On false the header is left untouched, so callers must test the result before using its fields.
bool ReadWavHeader(std::string_view fileBytes, TWavHeader& header) {
    if (fileBytes.size() < static_cast<size_t>(kWavHeaderSize)) return false;
    std::copy_n(reinterpret_cast<const uint8_t*>(fileBytes.data()), kWavHeaderSize,
                header.Bytes.begin());
    return true;
}

namespace {

// The samples after the header, read one at a time: unsigned bytes or little-endian words.
class SampleStream {
public:
    SampleStream(std::string_view data, bool sixteenBits, uint64_t declared)
        : m_data(reinterpret_cast<const uint8_t*>(data.data())), m_sixteen(sixteenBits) {
        const uint64_t present = sixteenBits ? data.size() / 2 : data.size();
        // The header's claim and the bytes present are both limits, so take() stays inside the
        // data even when the header declares too much. An odd last byte of 16-bit data is ignored:
        // 5 bytes hold 2 samples.
        m_count = std::min(declared, present);
    }
    bool atEnd() const { return m_next >= m_count; }
    // The next sample as an unsigned value; the caller checks atEnd() first.
    uint32_t take() {
        const uint64_t at = m_next++;
        if (!m_sixteen) return m_data[at];
        return static_cast<uint32_t>(m_data[2 * at] | (m_data[2 * at + 1] << 8));
    }
    // May step past the end after a final lone sample; atEnd() compares with >=, so it still
    // reports the end.
    void skip() { ++m_next; }

private:
    const uint8_t* m_data;
    bool m_sixteen;
    uint64_t m_count = 0;
    uint64_t m_next = 0;
};

} // namespace

TWavStatus ReadWaveTables(std::string_view fileBytes, int chartWidth, TWaveTables& tables) {
    TWavHeader header;
    if (!ReadWavHeader(fileBytes, header)) return TWavStatus::HeaderTooShort;
    const int channels = header.Channels();
    if (channels != 1 && channels != 2) return TWavStatus::BadChannels;
    const int bits = header.BitsPerSample();
    if (bits != 8 && bits != 16) return TWavStatus::BadBits;
    const uint64_t blockAlign = header.BlockAlign();
    // Together with the width check below this keeps the divisors of k above zero.
    if (blockAlign == 0) return TWavStatus::BlockAlignZero;
    // The upper limit also keeps the column index within the table: width 1001 fills columns 1 to
    // 1000.
    if (chartWidth < 1 || chartWidth > kMaxChartWidth) return TWavStatus::BadChartWidth;

    tables.Columns.fill(TWavePair{});
    const bool sixteen = bits == 16;
    const uint64_t dataSize = header.DataSize();
    const uint64_t n = sixteen ? dataSize / 2 : dataSize; // samples of every channel
    const uint64_t w = static_cast<uint64_t>(chartWidth);
    // Samples of the first channel per column, rounded down to whole sample frames as the
    // recording's layout needs them.
    uint64_t k = 0;
    // The four formulas agree for ordinary block aligns. With w = 600 and 60000 frames, 8-bit mono
    // gives 60000 / 600 = 100, and 16-bit stereo has n = 120000 and block align 4, so 4 * (120000
    // / 4800) = 100. A recording too short for the division gives k = 0, and the columns then keep
    // their starting values.
    if (!sixteen && channels == 1) k = n / (blockAlign * w);
    if (!sixteen && channels == 2) k = 2 * (n / (2 * blockAlign * w));
    if (sixteen && channels == 1) k = 2 * (n / (blockAlign * w));
    if (sixteen && channels == 2) k = 4 * (n / (2 * blockAlign * w));
    tables.SamplesPerColumn = static_cast<int>(std::min<uint64_t>(k, INT32_MAX));

    // The header check has proved at least 44 bytes, so substr cannot throw; a file of exactly 44
    // gives an empty stream.
    SampleStream samples(fileBytes.substr(kWavHeaderSize), sixteen, n);
    // k was divided by the full width but only width - 1 columns are filled, so the last share of
    // the recording is not read.
    for (int column = 1; column < chartWidth; ++column) {
        uint32_t high = 0;
        uint32_t low = sixteen ? 32768 : 255;
        for (uint64_t taken = 0; taken < k; ++taken) {
            // The column in progress is dropped, not stored from part of its samples.
            if (samples.atEnd()) return TWavStatus::DataTooShort;
            uint32_t value = samples.take();
            // Channels alternate sample by sample, so skipping one after each take keeps to the
            // first channel.
            if (channels == 2) samples.skip();
            // Moves signed words onto an unsigned scale with silence near the middle: 0 becomes
            // 32769, which the division by 256 below turns into 128.
            if (sixteen) value = (value - 32767u) & 0xFFFFu;
            high = std::max(high, value);
            low = std::min(low, value);
        }
        if (sixteen) {
            high /= 256;
            low /= 256;
        }
        tables.Columns[column] = TWavePair{static_cast<uint8_t>(high), static_cast<uint8_t>(low)};
    }
    BuildCurve(chartWidth, tables);
    return TWavStatus::Ok;
}

TWavStatus LoadWaveTables(const std::string& fileName, int chartWidth, TWaveTables& tables) {
    if (!PathExists(fileName)) return TWavStatus::FileMissing;
    const auto bytes = ReadFileBytes(fileName);
    if (!bytes) return TWavStatus::HeaderTooShort; // present but unreadable: no header came
    return ReadWaveTables(*bytes, chartWidth, tables);
}

void BuildCurve(int chartWidth, TWaveTables& tables) {
    // The clamp keeps any width within the table. Width 600 gives 599 / 15 = 39 groups, so columns
    // 586 to 599 add nothing to the curve.
    const int groups = std::clamp(chartWidth - 1, 0, kWaveTableSize) / kCurveGroup;
    for (int g = 1; g <= groups; ++g) {
        int highs = 0;
        int lows = 0;
        for (int column = (g - 1) * kCurveGroup + 1; column <= g * kCurveGroup; ++column) {
            highs += tables.Columns[column].High;
            lows += tables.Columns[column].Low;
        }
        tables.Curve[g] = TWavePair{static_cast<uint8_t>(highs / kCurveGroup),
                                    static_cast<uint8_t>(lows / kCurveGroup)};
    }
    // Points beyond this length may be left from an earlier recording, so readers must stop here.
    tables.CurveLength = groups;
}

std::string WavStatusMessage(TWavStatus status, const std::string& fileName, int chartWidth) {
    std::string text;
    switch (status) {
    case TWavStatus::Ok:
        return {};
    case TWavStatus::FileMissing:
        // Returns directly because the text already names the file; the other messages get the
        // name appended at the end.
        return "Plik " + fileName + " nie został znaleziony!";
    case TWavStatus::HeaderTooShort:
        text = "Błąd podczas odczytu nagłówka pliku! WavHeader <> 44";
        break;
    case TWavStatus::BadChannels:
        text = "Próbka posiada niedozwoloną liczbę kanałów! <>1 and <>2";
        break;
    case TWavStatus::BadBits:
        text = "WavHeader.BytesPerSample is <>8 and <>16!";
        break;
    case TWavStatus::BlockAlignZero:
        text = "Nagłówek pliku podaje zerową długość ramki próbek (BlockAlign = 0)!";
        break;
    case TWavStatus::BadChartWidth:
        text = "Szerokość wykresu " + std::to_string(chartWidth) + " jest poza zakresem 1..1001!";
        break;
    case TWavStatus::DataTooShort:
        text = "Dane próbek są krótsze, niż podaje nagłówek pliku!";
        break;
    }
    return text + "\n\nPlik: " + fileName;
}

namespace {

void putWord(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low word first, each word low byte first: 16 is written as 10 00 00 00 in hex.
void putDword(std::string& out, uint32_t value) {
    putWord(out, value & 0xFFFF);
    putWord(out, value >> 16);
}

} // namespace

std::string MakeWavFile(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(kWavHeaderSize + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes, hence 44 - 8 = 36 plus the data: 100
    // samples give 236.
    putDword(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putDword(out, 16);
    putWord(out, 1); // PCM
    putWord(out, 1); // one channel
    putDword(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second at two bytes a sample: 22050 Hz gives 44100.
    putDword(out, static_cast<uint32_t>(sampleRate) * 2);
    putWord(out, 2);
    putWord(out, 16);
    out += "data";
    putDword(out, dataBytes);
    for (int16_t sample : samples)
        putWord(out, static_cast<uint16_t>(sample));
    return out;
}

int64_t WavLengthMs(uint64_t dataBytes, uint32_t byteRate) {
    if (byteRate == 0) return 0;
    // Multiplied before dividing to keep the fraction: 22050 bytes at 44100 a second give 500 ms,
    // not 0.
    return static_cast<int64_t>(dataBytes * 1000 / byteRate);
}
