/*
 * Checks start-up: FindFolders takes a program folder, reads vr55.ini, vand_r.txt and cd/p.txt,
 * and either fills the global G or throws a StartupFailure with a message for the user. Most tests
 * write a small installation through the fixture course, run it through find() and then compare G
 * or the message. G, the path cache and the current folder belong to the whole process, so they
 * are set up afresh around each fixture test. The screen size check at the end stands apart and
 * needs none of this.
 */
#include "base/globals.h"
#include "base/installation.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"

#include <QDir>
#include <gtest/gtest.h>

class Installation : public ::testing::Test {
protected:
    // The current folder is saved here because a successful FindFolders moves the process into the
    // program folder.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        previousDir = QDir::currentPath();
    }
    // Without going back, later tests would run with the course folder as their current folder.
    void TearDown() override {
        QDir::setCurrent(previousDir);
        ResetGlobals();
    }
    // Runs FindFolders and gives the failure message, or empty on success.
    QString find() {
        // Only StartupFailure becomes a message. Another exception leaves find() and fails the
        // test by itself.
        try {
            FindFolders(course.dir(), [this](const QString& w) { warnings << w; });
        } catch (const StartupFailure& f) {
            return f.message();
        }
        return {};
    }
    FixtureCourse course;
    QString previousDir;
    // Collects across calls: find() does not empty it, so a test that calls find() twice sees the
    // warnings of both runs.
    QStringList warnings;
};

TEST_F(Installation, ACompleteInstallationSetsFoldersCaptionAndEdition) {
    // The literal is split before "d" because d is a hexadecimal digit and would otherwise be read
    // as part of the escape \xF3.
    course.writeInstallation("Vandorel \xA3\xF3"
                             "d\x9F",
                             "1", "h");
    EXPECT_EQ(find(), QString());
    EXPECT_EQ(G.ProgramDir, course.dir());
    EXPECT_EQ(G.MediaDir, course.dir() + "cd\\");
    EXPECT_EQ(G.WindowCaption, "Vandorel \xA3\xF3"
                               "d\x9F");
    EXPECT_EQ(G.Edition, 1);
    EXPECT_EQ(G.EditionLetter, "a");
    EXPECT_EQ(G.EditionCode, "lwa2_55");
    // QDir::currentPath() has no slash at the end while course.dir() has one, hence the added "/".
    EXPECT_EQ(QDir::currentPath() + "/", QString::fromStdString(course.dir()));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(Installation, TheEditionComesFromTheSecondLineOfTheTitleFile) {
    // An empty line and 0 both mean edition 1, and blanks around the number are ignored.
    const std::pair<std::string, int> cases[] = {{"", 1}, {"0", 1}, {" 2 ", 2}, {"3", 3}, {"1", 1}};
    for (const auto& [line, edition] : cases) {
        course.writeInstallation("T", line, "h");
        EXPECT_EQ(find(), QString()) << line;
        EXPECT_EQ(G.Edition, edition) << "'" << line << "'";
    }
    // Replaces only the title file; the others remain from the last round of the loop. A missing
    // second line counts like an empty one.
    course.write("vand_r.txt", {"Only a caption"});
    EXPECT_EQ(find(), QString());
    EXPECT_EQ(G.Edition, 1);
}

TEST_F(Installation, TheLetterFileGivesCodeAndLetter) {
    struct Case {
        std::string line, letter, code;
    };
    // "KURS" gives the same as "k" and " fr " the same as "f": blanks and case are ignored and the
    // first letter decides.
    const Case cases[] = {
        {"h", "a", "lwa2_55"},    {"  H  ", "a", "lwa2_55"}, {"k", "n", "lwb2_55"},
        {"KURS", "n", "lwb2_55"}, {"f", "f", "lwc2_55"},     {" fr ", "f", "lwc2_55"},
    };
    for (const auto& c : cases) {
        course.writeInstallation("T", "1", c.line);
        EXPECT_EQ(find(), QString()) << c.line;
        EXPECT_EQ(G.EditionLetter, c.letter) << c.line;
        EXPECT_EQ(G.EditionCode, c.code) << c.line;
    }
}

TEST_F(Installation, EachMissingFileEndsStartUpWithItsMessageAndName) {
    struct Case {
        const char* missing;
        const char* message;
    };
    const Case cases[] = {
        {"vr55.ini", "Brak plików systemowych, proszę powtórzyć instalację programu!"},
        {"vand_r.txt", "Brak plików systemowych programu!"},
        {"cd/p.txt", "Brak plików systemowych programu!"},
    };
    for (const auto& c : cases) {
        // Written again in each round, so that exactly one file is missing at a time.
        course.writeInstallation();
        course.remove(c.missing);
        const QString message = find();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
        // The message holds the bare file name, so "cd/p.txt" is cut to "p.txt" before the search.
        EXPECT_TRUE(message.contains(QString::fromStdString(c.missing).section('/', -1)))
            << message.toStdString();
    }
}

TEST_F(Installation, BadLinesEndStartUpNamingFileAndLine) {
    course.writeInstallation("T", "angielski", "h");
    QString message = find();
    EXPECT_TRUE(message.startsWith(QString::fromUtf8("Brak plików systemowych programu!")));
    EXPECT_TRUE(message.contains("vand_r.txt, wiersz 2")) << message.toStdString();
    EXPECT_TRUE(message.contains("angielski")) << message.toStdString();

    // A number is not enough: 7 is no known edition and is refused like the word above.
    course.writeInstallation("T", "7", "h");
    EXPECT_TRUE(find().contains("vand_r.txt, wiersz 2"));

    course.writeInstallation("T", "1", "x");
    message = find();
    EXPECT_TRUE(message.contains("p.txt, wiersz 1")) << message.toStdString();
}

TEST_F(Installation, FilesAreFoundWhateverTheirLetterCase) {
    // The names differ in case from those in the other tests, which matters on file systems that
    // tell case apart. Edition 2 comes from the title file and the code lwb2_55 from the "k" in
    // the letter file.
    course.write("VR55.INI", {""});
    course.write("Vand_R.TXT", {"Caption", "2"});
    course.write("CD/P.TXT", {"k"});
    EXPECT_EQ(find(), QString());
    EXPECT_EQ(G.Edition, 2);
    EXPECT_EQ(G.EditionCode, "lwb2_55");
}

TEST_F(Installation, AFolderThatCannotBeEnteredWarnsAndGoesOn) {
    // The folder does not exist: the warning comes first, then vr55.ini is missing.
    const std::string missing = course.dir() + "nowhere/";
    // Called directly because find() would pass the course folder instead of the missing one.
    try {
        FindFolders(missing, [this](const QString& w) { warnings << w; });
        FAIL();
    } catch (const StartupFailure& f) {
        EXPECT_TRUE(f.message().startsWith(QString::fromUtf8("Brak plików systemowych, proszę")));
    }
    EXPECT_EQ(warnings, QStringList{"Cannot find directory"});
}

TEST(Screen, TheProgramNeedsAtLeast800x600) {
    struct Case {
        int w, h;
        bool ok;
    };
    // Both limits are inclusive, and one pixel too few in either direction is enough to refuse:
    // 799x600 and 800x599 fail.
    const Case cases[] = {{800, 600, true},  {1024, 768, true}, {640, 480, false},
                          {799, 600, false}, {800, 599, false}, {1920, 1080, true}};
    for (const auto& c : cases)
        EXPECT_EQ(ScreenIsLargeEnough(c.w, c.h), c.ok) << c.w << "x" << c.h;
}
