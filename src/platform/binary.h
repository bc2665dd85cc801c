#pragma once
// Fields of the fixed-layout binary records (results, repetitions), read and written one by
// one at their byte offsets, little-endian, never by copying a struct.

#include <cstdint>
#include <string>

// A short string: one length byte, then up to max characters (bytes after the length are
// not significant; we write zeros). Text longer than max is cut.
void PutShortString(std::string& record, size_t offset, size_t max, const std::string& text);
// The text of a short string; a length byte above max reads as max.
std::string GetShortString(const std::string& record, size_t offset, size_t max);

void PutU8(std::string& record, size_t offset, std::uint8_t value);
std::uint8_t GetU8(const std::string& record, size_t offset);
void PutI32(std::string& record, size_t offset, std::int32_t value);
std::int32_t GetI32(const std::string& record, size_t offset);
void PutDouble(std::string& record, size_t offset, double value);
double GetDouble(const std::string& record, size_t offset);
