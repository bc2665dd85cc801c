// The WAV reader behind the waveform view. The first two bytes of the input choose the chart
// width (0 .. 1100, so refused widths come up too); the rest is the file. A read either
// refuses and leaves the tables as they were, or fills them within their bounds.
#include "fuzz_support.h"
#include "media/wav_file.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int width = (data[0] | (data[1] << 8)) % 1101;
    const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);

    TWaveTables tables;
    tables.Columns.fill(TWavePair{7, 9});
    tables.CurveLength = 5;
    const TWaveTables before = tables;
    const TWavStatus status = ReadWaveTables(file, width, tables);
    FuzzCheck(!WavStatusMessage(status, "fuzz.wav", width).empty() || status == TWavStatus::Ok,
              "a refusal without a message");

    switch (status) {
    case TWavStatus::HeaderTooShort:
    case TWavStatus::BadChannels:
    case TWavStatus::BadBits:
    case TWavStatus::BlockAlignZero:
    case TWavStatus::BadChartWidth:
        FuzzCheck(tables.Columns == before.Columns && tables.CurveLength == before.CurveLength,
                  "a refused file changed the tables");
        return 0;
    case TWavStatus::FileMissing:
        FuzzFinding("a file in memory reported missing");
    case TWavStatus::Ok:
    case TWavStatus::DataTooShort:
        break;
    }
    FuzzCheck(file.size() >= static_cast<size_t>(kWavHeaderSize), "samples read without a header");
    FuzzCheck(width >= 1 && width <= kMaxChartWidth, "a width out of range was accepted");
    FuzzCheck(tables.SamplesPerColumn >= 0, "a negative number of samples per column");
    TWavHeader header;
    ReadWavHeader(file, header);
    for (int column = width; column <= kWaveTableSize; ++column)
        FuzzCheck(tables.Columns[column] == TWavePair{}, "a column beyond the chart was filled");
    if (header.BitsPerSample() == 16)
        for (int column = 1; column < width; ++column)
            FuzzCheck(tables.Columns[column].Low <= 128, "a 16-bit column's low above the centre");
    if (status == TWavStatus::Ok) {
        FuzzCheck(tables.CurveLength == std::min(width - 1, kWaveTableSize) / kCurveGroup,
                  "wrong curve length");
    } else {
        FuzzCheck(tables.CurveLength == before.CurveLength,
                  "the curve was rebuilt after a short read");
    }
    return 0;
}
