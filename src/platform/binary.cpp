/*
 * Reads and writes single fields inside a record held as a string of bytes. The record must
 * already be long enough for the field, since the writers overwrite bytes in place and do not grow
 * it. Signed integers and doubles pass through unsigned integers of the same size, so one pair of
 * byte loops serves both.
 */
#include "platform/binary.h"

#include <bit>
#include <cstring>

void PutShortString(std::string& record, size_t offset, size_t max, const std::string& text) {
    // The length must fit its single byte, so max may not exceed 255. With max 5, "abc" is stored
    // as 3, a, b, c, 0, 0.
    const size_t length = std::min(text.size(), max);
    record[offset] = static_cast<char>(length);
    std::memset(&record[offset + 1], 0, max);
    std::memcpy(&record[offset + 1], text.data(), length);
}

std::string GetShortString(const std::string& record, size_t offset, size_t max) {
    // Read as unsigned, so a length byte of 200 does not turn negative.
    const size_t length = std::min<size_t>(static_cast<unsigned char>(record[offset]), max);
    return record.substr(offset + 1, length);
}

void PutU8(std::string& record, size_t offset, std::uint8_t value) {
    record[offset] = static_cast<char>(value);
}

std::uint8_t GetU8(const std::string& record, size_t offset) {
    return static_cast<std::uint8_t>(record[offset]);
}

namespace {

template <typename T> void putLittleEndian(std::string& record, size_t offset, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

template <typename T> T getLittleEndian(const std::string& record, size_t offset) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<unsigned char>(record[offset + i])) << (8 * i);
    return value;
}

} // namespace

void PutI32(std::string& record, size_t offset, std::int32_t value) {
    putLittleEndian(record, offset, static_cast<std::uint32_t>(value));
}

std::int32_t GetI32(const std::string& record, size_t offset) {
    return static_cast<std::int32_t>(getLittleEndian<std::uint32_t>(record, offset));
}

void PutDouble(std::string& record, size_t offset, double value) {
    putLittleEndian(record, offset, std::bit_cast<std::uint64_t>(value));
}

double GetDouble(const std::string& record, size_t offset) {
    return std::bit_cast<double>(getLittleEndian<std::uint64_t>(record, offset));
}
