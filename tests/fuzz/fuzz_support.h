#pragma once
// What the course fuzz targets share: the input's bytes as the lines of a course file, and
// the rule that a parse either succeeds within its table's capacity or refuses with a
// FileError naming a line of the input. Anything else (another exception, a crash, a
// sanitizer report) is a finding.

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

inline const std::string kFuzzFile = "/fuzz/input.txt";

inline std::vector<std::string> FuzzLines(const uint8_t* data, size_t size) {
    return SplitLines(std::string(reinterpret_cast<const char*>(data), size));
}

[[noreturn]] inline void FuzzFinding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

inline void FuzzCheck(bool condition, const char* what) {
    if (!condition) FuzzFinding(what);
}

// Runs the parse; a FileError must name the input and a line within it (or the line just
// after its end, where a record was cut short), and carry a message.
template <typename Parse> void FuzzParse(const std::vector<std::string>& lines, Parse parse) {
    try {
        parse();
    } catch (const FileError& e) {
        FuzzCheck(e.file() == kFuzzFile, "the error names another file");
        FuzzCheck(e.line() >= 0 && static_cast<size_t>(e.line()) <= lines.size() + 1,
                  "the error names no line of the input");
        FuzzCheck(std::string(e.what()).size() > 0, "the error has no message");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unexpected exception: %s\n", e.what());
        std::abort();
    }
}
