#include "platform/files.h"
#include "support/fixture_course.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Files, LinesSplitOnCrLfOrLfWithNoEmptyLineAfterTheLastEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"x\ry\r\n", {"x\ry"}}, // a lone CR is part of the line
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    FixtureCourse course;
    course.writeBytes("1/results", std::string(548, 'x'));
    WriteFileAtomic(course.dir() + "1\\results", std::string("\0\1\2", 3));
    EXPECT_EQ(course.read("1/results"), std::string("\0\1\2", 3));
    EXPECT_EQ(QDir(QString::fromStdString(course.dir() + "1")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"results"});
    EXPECT_EQ(ReadTextLines(course.dir() + "1\\RESULTS").size(), 1u);
}

TEST(Files, AFailedWriteNamesTheFileAndKeepsTheOldOne) {
    FixtureCourse course;
    course.writeBytes("ustaw.txt", "old");
    // A folder stands where the new file should go: the write cannot succeed.
    QDir().mkpath(QString::fromStdString(course.dir() + "blocked"));
    try {
        WriteFileAtomic(course.dir() + "blocked", "new");
        FAIL() << "writing over a folder must fail";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), course.dir() + "blocked");
    }
    try {
        WriteFileAtomic(course.dir() + "no such folder\\ustaw.txt", "new");
        FAIL() << "writing into a missing folder must fail";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write"), std::string::npos);
    }
    EXPECT_EQ(course.read("ustaw.txt"), "old");
}

TEST(Files, AMissingFileIsReportedByName) {
    FixtureCourse course;
    EXPECT_FALSE(ReadFileBytes(course.dir() + "none.txt").has_value());
    try {
        ReadTextLines(course.dir() + "none.txt");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), course.dir() + "none.txt");
    }
}
