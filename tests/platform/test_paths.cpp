/*
 * Checks how names written in the Windows manner, with backslashes and any letter case, are
 * matched to the files really on disk. ResolvePath gives the on-disk spelling as a QString, and
 * PathExists, FolderExists and MakeFolder accept the same loose names. Look-ups go through a cache
 * of folder listings shared by the whole process, so the fixture clears it before each test, and
 * several tests check that our own writes show up in it.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"

#include <QDir>
#include <gtest/gtest.h>

class Paths : public ::testing::Test {
protected:
    // Listings cached by an earlier test would otherwise still be there, since the cache outlives
    // the fixture.
    void SetUp() override { ClearPathCache(); }
    FixtureCourse course;
    // Builds the expected result: the name as it is spelled on disk, with forward slashes. dir()
    // already ends in a separator.
    QString local(const std::string& relative) {
        return QString::fromStdString(course.dir() + relative);
    }
};

TEST_F(Paths, WindowsStyleNamesFindFilesWhateverTheirCase) {
    course.writeBytes("Lang_r/0/gfx_r/info.bmp", "BM");
    course.writeBytes("cd/Teksty_wav/tekst1.wav", "RIFF");
    struct Case {
        std::string asWritten;
        std::string onDisk;
    };
    // Besides case, the names vary the separators, and the last one has "." and ".." parts that
    // must be worked out before the look-up.
    const Case cases[] = {
        {"LANG_R\\0\\GFX_R\\INFO.bmp", "Lang_r/0/gfx_r/info.bmp"},
        {"Lang_r\\0\\Gfx_r\\info.BMP", "Lang_r/0/gfx_r/info.bmp"},
        {"lang_r/0/gfx_r/info.bmp", "Lang_r/0/gfx_r/info.bmp"},
        {"CD\\teksty_WAV\\Tekst1.Wav", "cd/Teksty_wav/tekst1.wav"},
        {"cd\\.\\Teksty_wav\\..\\Teksty_wav\\tekst1.wav", "cd/Teksty_wav/tekst1.wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(course.dir() + c.asWritten), local(c.onDisk)) << c.asWritten;
        EXPECT_TRUE(PathExists(course.dir() + c.asWritten)) << c.asWritten;
    }
    EXPECT_TRUE(FolderExists(course.dir() + "LANG_R\\0\\"));
    EXPECT_FALSE(FolderExists(course.dir() + "Lang_r\\0\\gfx_r\\info.bmp"));
}

TEST_F(Paths, RelativeNamesStartAtTheCurrentDirectory) {
    course.writeBytes("Sub/File.txt", "x");
    // The current directory belongs to the whole process and has to be put back. The check in
    // between is an EXPECT, since a failing ASSERT would return before the restore.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(course.dir()));
    EXPECT_EQ(ResolvePath("SUB\\FILE.TXT"), local("Sub/File.txt"));
    QDir::setCurrent(before);
}

TEST_F(Paths, AMissingNameKeepsItsSpellingAndTheExistingPartsTheirs) {
    course.writeBytes("Lang_r/1/x.txt", "x");
    // "LANG_R" takes its spelling from the disk; the last part matches nothing and stays as
    // written.
    EXPECT_EQ(ResolvePath(course.dir() + "LANG_R\\1\\New Name.TXT"),
              local("Lang_r/1/New Name.TXT"));
    EXPECT_FALSE(PathExists(course.dir() + "lang_r\\1\\missing.txt"));
}

TEST_F(Paths, FolderListingsAreCachedUntilWeWriteThere) {
    course.writeBytes("dir/a.txt", "a");
    const long long before = FolderListingsRead();
    EXPECT_EQ(ResolvePath(course.dir() + "dir\\A.TXT"), local("dir/a.txt"));
    const long long afterFirst = FolderListingsRead();
    EXPECT_GT(afterFirst, before);
    EXPECT_EQ(ResolvePath(course.dir() + "dir\\A.TXT"), local("dir/a.txt"));
    EXPECT_EQ(FolderListingsRead(), afterFirst) << "the second look must use the cached listing";

    // A file we write there shows up in the next look-up of a case variant of its name.
    WriteFileAtomic(course.dir() + "dir\\b.txt", "b");
    // The listing of "dir" was cached before b.txt existed. If the write left it as it was,
    // "B.TXT" would match nothing and keep its capitals.
    EXPECT_EQ(ResolvePath(course.dir() + "dir\\B.TXT"), local("dir/b.txt"));
}

TEST_F(Paths, ANewFileReusesAnExistingCaseVariantOfItsName) {
    course.writeBytes("learner/tmp1.wav", "old");
    // On a disk that tells case apart, writing the name as given would put a second file beside
    // the old one.
    WriteFileAtomic(course.dir() + "learner\\tmp1.Wav", "new");
    EXPECT_EQ(course.read("learner/tmp1.wav"), "new");
    EXPECT_FALSE(course.exists("learner/tmp1.Wav"));
    EXPECT_EQ(QDir(local("learner")).entryList(QDir::Files), QStringList{"tmp1.wav"});
}

TEST_F(Paths, MakeFolderCreatesMissingLevelsAndTheCacheSeesThem) {
    course.writeBytes("x.txt", "x");
    EXPECT_FALSE(
        FolderExists(course.dir() + "Learners\\7\\")); // fills the cache of the course folder
    EXPECT_TRUE(MakeFolder(course.dir() + "Learners\\7\\"));
    EXPECT_TRUE(FolderExists(course.dir() + "LEARNERS\\7"));
    // The folder list below would show a second entry, "learners", if the other spelling had made
    // a new folder.
    EXPECT_TRUE(MakeFolder(course.dir() + "learners\\7\\")); // exists already, under another case
    EXPECT_EQ(
        QDir(QString::fromStdString(course.dir())).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList{"Learners"});
}

TEST_F(Paths, InstallationFoldersWithPolishNamesWorkBesideWindows1250DataNames) {
    // The folder the course is installed in has a UTF-8 name; a recording named in the data
    // has a Windows-1250 one ("żaba.wav", stored on disk in UTF-8).
    course.writeBytes("Kurs \xC5\x81ukasza/Dialogi/\xC5\xBC"
                      "aba.wav",
                      "RIFF");                                           // UTF-8 on disk
    const std::string installed = course.dir() + "Kurs \xC5\x81ukasza/"; // UTF-8
    // \xBF is "ż" in Windows-1250 and no valid UTF-8 by itself, so the joined path below holds two
    // encodings and cannot be decoded as a whole in either.
    const std::string fromData = "DIALOGI\\\xBF"
                                 "aba.wav"; // Windows-1250
    EXPECT_EQ(ResolvePath(installed + fromData),
              QString::fromUtf8((course.dir() + "Kurs Łukasza/Dialogi/żaba.wav").c_str()));
    EXPECT_TRUE(PathExists(installed + fromData));
    // A new file named by the data keeps its Windows-1250 name, read as Unicode.
    EXPECT_EQ(ResolvePath(installed + "Dialogi\\\xB3\xF3"
                                      "d\x9F.txt"),
              QString::fromUtf8((course.dir() + "Kurs Łukasza/Dialogi/łódź.txt").c_str()));
}
