/*
 * Text is converted through one 128-entry table per code page, because bytes below 0x80 mean the
 * same in both. Decoding indexes that table directly, while encoding searches a hash map inverted
 * from it, which is built on the first call and kept for the rest of the run. The edition
 * functions only choose between the two pairs of converters. Lower-casing runs the same
 * conversions over all 256 byte values to fill a table, and from then on works on bytes alone.
 */
#include "platform/codepage.h"

#include <array>
#include <unordered_map>

namespace {

// The upper half of a single-byte code page (bytes 0x80..0xFF); 0xFFFD marks unassigned bytes.
using UpperHalf = std::array<char16_t, 128>;
using ReverseTable = std::unordered_map<char16_t, unsigned char>;

// The entry for byte b stands at index b - 0x80, so the order is the data: byte 0x8A is index 10
// and gives 0x0160. An entry added or dropped would shift all those after it.
constexpr UpperHalf kCp1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Windows-1252: its own characters in 0x80..0x9F, Latin-1 from 0xA0 on.
constexpr UpperHalf kCp1252 = [] {
    UpperHalf table{
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, // 88
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, // 98
    };
    // Here the byte's value is also the character's code: i = 0x69 gives byte 0xE9 and U+00E9.
    for (int i = 0x20; i < 0x80; ++i)
        table[i] = static_cast<char16_t>(0x80 + i);
    return table;
}();

ReverseTable reverseOf(const UpperHalf& upper) {
    ReverseTable map;
    // Unassigned bytes stay out of the map. Otherwise U+FFFD would encode to byte 0x81, the first
    // of them, instead of "?".
    for (int i = 0; i < 128; ++i)
        if (upper[i] != 0xFFFD) map.emplace(upper[i], static_cast<unsigned char>(0x80 + i));
    return map;
}

QString decode(std::string_view bytes, const UpperHalf& upper) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        // Where char is signed, byte 0xB9 would be negative and pass the test for ASCII, so it is
        // made unsigned first.
        const auto b = static_cast<unsigned char>(c);
        out.append(QChar(b < 0x80 ? char16_t(b) : upper[b - 0x80]));
    }
    return out;
}

std::string encode(const QString& text, const ReverseTable& reverse) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (auto it = reverse.find(u); it != reverse.end()) {
            out.push_back(static_cast<char>(it->second));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

} // namespace

QString FromCp1250(std::string_view bytes) {
    return decode(bytes, kCp1250);
}

std::string ToCp1250(const QString& text) {
    static const ReverseTable reverse = reverseOf(kCp1250);
    return encode(text, reverse);
}

QString FromCp1252(std::string_view bytes) {
    return decode(bytes, kCp1252);
}

std::string ToCp1252(const QString& text) {
    static const ReverseTable reverse = reverseOf(kCp1252);
    return encode(text, reverse);
}

int ForeignCodePage(int edition) {
    // An edition number that is not known falls to 1250 too.
    return edition == 3 ? 1252 : 1250;
}

QString ForeignTextFromBytes(int edition, std::string_view bytes) {
    return ForeignCodePage(edition) == 1252 ? FromCp1252(bytes) : FromCp1250(bytes);
}

std::string ForeignTextToBytes(int edition, const QString& text) {
    return ForeignCodePage(edition) == 1252 ? ToCp1252(text) : ToCp1250(text);
}

namespace {

using LowerTable = std::array<unsigned char, 256>;

LowerTable lowerTableOf(int codePage) {
    LowerTable table{};
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const QString letter = codePage == 1252 ? FromCp1252(byte) : FromCp1250(byte);
        const QString lower = letter.toLower();
        const std::string back = codePage == 1252 ? ToCp1252(lower) : ToCp1250(lower);
        // A "?" from the encoder usually means the small form is missing, so it counts only when
        // the letter itself is "?". In 1250, byte 0xA5 (U+0104) lowers to U+0105 and becomes 0xB9.
        // An unassigned byte decodes to U+FFFD, encodes to "?" and so keeps its own value.
        const bool kept = back.size() == 1 && (back[0] != '?' || lower == QStringLiteral("?"));
        table[static_cast<size_t>(b)] =
            kept ? static_cast<unsigned char>(back[0]) : static_cast<unsigned char>(b);
    }
    return table;
}

} // namespace

std::string LowerCaseBytes(std::string_view bytes, int codePage) {
    static const LowerTable lower1250 = lowerTableOf(1250);
    static const LowerTable lower1252 = lowerTableOf(1252);
    // A code page other than 1252 is treated as 1250.
    const LowerTable& table = codePage == 1252 ? lower1252 : lower1250;
    std::string out(bytes);
    for (char& c : out)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}
