#pragma once
// Helpers shared by the course tests: checking that a parse refuses its input with a
// message naming the file and the line.

#include "course/course_parsing.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

// Runs parse, which must throw a FileError for file at line whose message contains each of
// the given texts.
inline void ExpectFault(const std::function<void()>& parse, const std::string& file, int line,
                        std::initializer_list<std::string> texts) {
    try {
        parse();
        ADD_FAILURE() << "no error for " << file << ":" << line;
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.line(), line) << e.what();
        for (const auto& text : texts)
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
}

// A line of n copies of the text.
inline std::vector<std::string> Repeated(const std::string& line, size_t n) {
    return std::vector<std::string>(n, line);
}
