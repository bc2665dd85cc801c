/*
 * Exercises the record that lets a later run skip files it has already made. A first BuildState
 * notes each file with the digest of its recipe and saves that to the state file; a second one
 * loads it and answers which files are current and which are left over. Load has to come before
 * those questions, and Save after the last Produced, or the second object knows nothing of the
 * first.
 */
#include "demo_gen/build_state.h"
#include "support/printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using demo::BuildState;

namespace {
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

TEST(BuildState, AFileIsCurrentOnlyWhenItExistsAndWasMadeFromTheSameRecipe) {
    QTemporaryDir dir;
    const QString state = dir.filePath(".state");
    const QByteArray a = BuildState::Digest("recipe a");
    const QByteArray b = BuildState::Digest("recipe b");
    {
        BuildState first(state, dir.path());
        first.Load(); // no file yet: nothing is current
        EXPECT_FALSE(first.IsCurrent("one.bmp", a));
        // IsCurrent looks at the disk as well as the record, so the files must really exist before
        // they are noted.
        touch(dir.filePath("one.bmp"));
        touch(dir.filePath("two.wav"));
        first.Produced("one.bmp", a);
        first.Produced("two.wav", a);
        first.Save();
    }
    BuildState second(state, dir.path());
    second.Load();
    EXPECT_TRUE(second.IsCurrent("one.bmp", a));
    EXPECT_FALSE(second.IsCurrent("one.bmp", b)) << "a changed recipe makes the file again";
    QFile::remove(dir.filePath("two.wav"));
    EXPECT_FALSE(second.IsCurrent("two.wav", a)) << "a deleted file is made again";
    EXPECT_FALSE(second.IsCurrent("three.txt", a));
}

TEST(BuildState, StaleFilesAreThoseOfThePreviousRunNotMadeAgain) {
    QTemporaryDir dir;
    // The sub folder does not exist yet, so the second object can read the record back only if
    // Save creates it.
    const QString state = dir.filePath("sub/.state");
    const QByteArray d = BuildState::Digest("r");
    {
        BuildState first(state, dir.path());
        first.Produced("keep.txt", d);
        first.Produced("gone.wav", d);
        first.Produced("also/gone.bmp", d);
        first.Save();
    }
    BuildState second(state, dir.path());
    second.Load();
    second.Produced("keep.txt", d);
    second.Produced("new.txt", d);
    // The previous run's three names less keep.txt, which was made again, in sorted order and not
    // in the order of making. No file was written here: the answer comes from the records.
    EXPECT_EQ(second.StaleFiles(), (QStringList{"also/gone.bmp", "gone.wav"}));
    EXPECT_TRUE(second.WasProduced("new.txt"));
    EXPECT_FALSE(second.WasProduced("gone.wav"));
}

TEST(BuildState, TheStateFileIsTheSameWhateverTheOrderOfMaking) {
    QTemporaryDir dir;
    const QByteArray d = BuildState::Digest("r");
    BuildState one(dir.filePath("one"), dir.path());
    one.Produced("b", d);
    one.Produced("a", d);
    one.Save();
    BuildState two(dir.filePath("two"), dir.path());
    two.Produced("a", d);
    two.Produced("b", d);
    two.Save();
    QFile f1(dir.filePath("one")), f2(dir.filePath("two"));
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    const QByteArray bytes = f1.readAll();
    EXPECT_EQ(bytes, f2.readAll());
    EXPECT_TRUE(bytes.startsWith(d + "\ta\n"));
}
