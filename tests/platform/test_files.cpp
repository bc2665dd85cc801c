/*
 * Runs the file layer against a real folder: splitting text into lines, atomic writes, clearing
 * away temporary files, keeping damaged copies and making folders. Each test that touches the disk
 * builds its own FixtureCourse and names files by adding to course.dir(), so no test sees
 * another's files. The functions under test mostly get names with backslashes, the fixture's
 * helpers names with forward slashes. Failures are expected as FileError, whose file() must give
 * back the name exactly as the caller wrote it.
 */
#include "platform/files.h"
#include "support/fixture_course.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Files, LinesSplitOnCrLfOrLfWithNoEmptyLineAfterTheLastEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not open another: "a\r\nb\r\n" gives two lines and an
    // empty text none, while "\r\n" alone gives one empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"x\ry\r\n", {"x\ry"}}, // a lone CR is part of the line
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    FixtureCourse course;
    // The old file is longer than the new one (548 bytes against 3), so bytes left over from it
    // would show. The length is passed along with the new bytes because the first of them is a
    // NUL, where a plain literal would end.
    course.writeBytes("1/results", std::string(548, 'x'));
    WriteFileAtomic(course.dir() + "1\\results", std::string("\0\1\2", 3));
    EXPECT_EQ(course.read("1/results"), std::string("\0\1\2", 3));
    // Hidden files are listed as well, so a temporary file left under a hidden name would also
    // fail the test.
    EXPECT_EQ(
        QDir(QString::fromStdString(course.dir() + "1")).entryList(QDir::Files | QDir::Hidden),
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
    // The two readers report a missing file differently: this one returns an empty optional,
    // ReadTextLines throws.
    EXPECT_FALSE(ReadFileBytes(course.dir() + "none.txt").has_value());
    try {
        ReadTextLines(course.dir() + "none.txt");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), course.dir() + "none.txt");
    }
}

TEST(Files, AnAtomicWriteSyncsItsFolderAfterTheRename) {
    FixtureCourse course;
    // The counter is compared with its value before the write, so syncs done by earlier tests do
    // not matter.
    const long long before = FolderSyncs();
    WriteFileAtomic(course.dir() + "results", "abc");
    EXPECT_EQ(FolderSyncs(), before + 1);
    try {
        WriteFileAtomic(course.dir() + "no such folder\\results", "abc");
    } catch (const FileError&) {
    }
    EXPECT_EQ(FolderSyncs(), before + 1) << "a write that failed renamed nothing";
}

// A write cut short between the temporary file's naming and its rename leaves the file's
// name followed by "." and six letters (as QSaveFile names it). Only those go.
TEST(Files, OnlyTheWritersTemporaryFilesOfTheNamedFilesAreRemoved) {
    FixtureCourse course;
    const char* const removed[] = {"lwa2_55.EVuFCM", "lwa2_55.abcdef", "powt_lwa2_55.QwErTy",
                                   "ustaw_lwa2_55.txt.ZZZZZZ"};
    // Each name misses the pattern in one way: five or seven letters, digits, something after the
    // six letters, or a base name that was not passed in. "damaged" has seven letters, which is
    // what keeps the damaged copies out of the clean-up.
    const char* const kept[] = {"lwa2_55",          "lwa2_55.damaged",      "lwa2_55.damaged.2",
                                "lwa2_55.abcde",    "lwa2_55.abcdefg",      "lwa2_55.abc123",
                                "lwa2_55.ABCDEF.x", "xlwa2_55.ABCDEF",      "lwb2_55.ABCDEF",
                                "notatki.ABCDEF",   "ustaw_lwa2_55.ABCDEF", "powt_lwa2_55"};
    for (const char* name : removed)
        course.writeBytes(std::string("1/") + name, "temp");
    for (const char* name : kept)
        course.writeBytes(std::string("1/") + name, "learner's");
    // "FOLDER" has six letters, so by its name alone this would be removed.
    QDir().mkpath(QString::fromStdString(course.dir() + "1/lwa2_55.FOLDER")); // not a file

    const std::string folder = course.dir() + "1\\";
    const std::vector<QString> gone = RemoveWriteLeftovers(
        {folder + "lwa2_55", folder + "powt_lwa2_55", folder + "ustaw_lwa2_55.txt"});

    EXPECT_EQ(gone.size(), std::size(removed));
    for (const char* name : removed)
        EXPECT_FALSE(course.exists(std::string("1/") + name)) << name;
    for (const char* name : kept)
        EXPECT_EQ(course.read(std::string("1/") + name), "learner's") << name;
    EXPECT_TRUE(course.exists("1/lwa2_55.FOLDER"));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(RemoveWriteLeftovers({course.dir() + "missing\\lwa2_55"}).empty());
}

TEST(Files, ADamagedCopyNeverOverwritesAnEarlierOne) {
    FixtureCourse course;
    const std::string path = course.dir() + "powt_lwa2_55";
    // The order matters: each call picks the first free suffix after the copies that the calls
    // before it left on disk.
    const std::pair<const char*, const char*> copies[] = {
        {".damaged", "a"}, {".damaged.2", "b"}, {".damaged.3", "c"}};
    for (const auto& [suffix, bytes] : copies)
        EXPECT_EQ(KeepDamagedCopy(path, bytes), path + suffix);
    // Read back in a second loop, once all copies exist, so a later call that overwrote an earlier
    // copy would be caught.
    for (const auto& [suffix, bytes] : copies)
        EXPECT_EQ(course.read(std::string("powt_lwa2_55") + suffix), bytes) << suffix;
}

// The tests may run as root, for whom no folder is read-only: a regular file stands where
// the folder, or one of its parents, should be.
TEST(Files, AFolderThatCannotBeMadeIsNamedWithTheSystemsReason) {
    FixtureCourse course;
    course.writeBytes("1", "a file");
    // In the first case the file has the very name of the wanted folder; in the second it stands
    // where a parent should be, which the system reports with another error.
    const std::pair<std::string, const char*> cases[] = {
        {course.dir() + "1\\", "File exists"},
        {course.dir() + "1\\sub\\", "Not a directory"},
    };
    for (const auto& [folder, reason] : cases) {
        try {
            MakeFolderOrThrow(folder);
            ADD_FAILURE() << folder << " was made";
        } catch (const FileError& e) {
            EXPECT_EQ(e.file(), folder);
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(course.read("1"), "a file");
    MakeFolderOrThrow(course.dir() + "2\\3\\");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(course.dir() + "2/3")).isDir());
}
