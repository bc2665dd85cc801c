// The open-exercise rules on their own: where the picture and the task go, how the task's words
// are laid out (line breaks, wrapping, the down arrow), the answer line, the identifier a
// local and a server-held exercise are sent under, a server's otwarte.txt, and the drafts.

#include "course/content.h"
#include "exercises/open_exercise_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every byte 10 pixels wide, the blank too.
int TenPerByte(const std::string& bytes) {
    // The width counts bytes and not letters, so a layout can be worked out by hand without a
    // font: "Look" is 4 bytes and 40 pixels wide.
    return 10 * static_cast<int>(bytes.size());
}

// Sets the three fields these tests read back; the rest of the exercise stays as its constructor
// leaves it.
TOtwarte Exercise(int identifier, const std::string& picture, const std::string& task) {
    TOtwarte exercise;
    exercise.Identifier = identifier;
    exercise.Picture = picture;
    exercise.Task = task;
    return exercise;
}

// Nought times gives an empty text.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A file that cannot be opened comes back as "<missing>", so a comparison fails with a telling
// value and is not mistaken for an empty file.
std::string FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

} // namespace

// ---- Where the picture and the task go --------------------------------------------------------

TEST(OpenExerciseLayout, PictureAndTaskDecideTheBoxes) {
    struct Case {
        const char* picture;
        const char* task;
        TOpenLayout layout;
        bool pictureShown;
        QRect picturePlace;
        bool taskShown;
        QRect taskPlace;
    };
    // A picture or task of blanks alone counts as absent. A box that is not shown must also have
    // the null rectangle. Side by side, the task ends where it ends alone: 328 + 309 = 637 = 20 +
    // 617.
    const Case cases[] = {
        {"", "Write an e-mail.", TOpenLayout::NoPicture, false, {}, true, QRect(20, 32, 617, 225)},
        {"  ", "Write.", TOpenLayout::NoPicture, false, {}, true, QRect(20, 32, 617, 225)},
        {"park.bmp", "Look at the picture.", TOpenLayout::PictureAndTask, true,
         QRect(20, 32, 293, 225), true, QRect(328, 32, 309, 225)},
        {"park.bmp", "", TOpenLayout::PictureOnly, true, QRect(20, 32, 665, 225), false, {}},
        {" park.bmp ", "   ", TOpenLayout::PictureOnly, true, QRect(20, 32, 665, 225), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("picture '") + c.picture + "', task '" + c.task + "'");
        // The layout found here is handed on to GeometryOf, so a wrong layout also shows up as
        // wrong places below.
        const TOpenLayout layout = TOtwarteState::LayoutOf(c.picture, c.task);
        EXPECT_EQ(layout, c.layout);
        const TOpenGeometry g = TOtwarteState::GeometryOf(layout);
        EXPECT_EQ(g.PictureShown, c.pictureShown);
        EXPECT_EQ(g.Picture, c.picturePlace);
        EXPECT_EQ(g.TaskShown, c.taskShown);
        EXPECT_EQ(g.Task, c.taskPlace);
    }
}

TEST(OpenExerciseLayout, ALocalExerciseOpensWithItsTrimmedPictureAndTask) {
    // The first fields, 101 and 102, differ from the positions 1 and 2 that OpenLocal takes, so
    // taking one for the other would open nothing.
    const std::vector<TOtwarte> exercises = {Exercise(101, " park.bmp ", "Look."),
                                             Exercise(102, "", "Write.")};
    TOtwarteState state;
    ASSERT_TRUE(state.OpenLocal(1, exercises));
    EXPECT_EQ(state.Picture(), "park.bmp");
    EXPECT_EQ(state.Layout(), TOpenLayout::PictureAndTask);
    // The same state is opened a second time. The first exercise's picture must not linger, or the
    // layout would still be PictureAndTask.
    ASSERT_TRUE(state.OpenLocal(2, exercises));
    EXPECT_EQ(state.Task(), "Write.");
    EXPECT_EQ(state.Layout(), TOpenLayout::NoPicture);
    EXPECT_EQ(state.Number(), 2);

    // No such exercise: refused, and the one open stays.
    EXPECT_FALSE(state.OpenLocal(3, exercises));
    // Positions count from 1, so nought is refused just as the position past the end is.
    EXPECT_FALSE(state.OpenLocal(0, exercises));
    EXPECT_EQ(state.Number(), 2);
    EXPECT_EQ(state.Task(), "Write.");
}

// ---- The task's words -------------------------------------------------------------------------

TEST(OpenExerciseTask, ALineBreakWordStartsTheNextLineAndIsNotDrawn) {
    // Three words go in and two come out: "<BR>" is used up by the move to the next line, which
    // starts 16 pixels lower.
    const TTaskLayout layout =
        TOtwarteState::LayOutTask("Look <BR> Write", 0, 617, 225, TenPerByte);
    ASSERT_EQ(layout.Words.size(), 2u);
    EXPECT_EQ(layout.Words[0].Text, "Look");
    EXPECT_EQ(layout.Words[0].X, 0);
    EXPECT_EQ(layout.Words[0].Y, 0);
    EXPECT_EQ(layout.Words[1].Text, "Write");
    EXPECT_EQ(layout.Words[1].X, 0);
    EXPECT_EQ(layout.Words[1].Y, 16);
    EXPECT_FALSE(layout.DownShown);
}

TEST(OpenExerciseTask, AWordMayReachTheBoxWidthLessTenAndNoFurther) {
    // Box 100 wide: words may end at 90. Each word advances by its width and a blank.
    struct Case {
        const char* task;
        std::vector<std::pair<int, int>> places; // (x, y) of each word
    };
    // The width of "aaaa" and a blank put "bbbb" at 50, ending at 50 + 40 = 90; "bbbbb" would end
    // at 100. Single letters advance by 20, so the fifth ends at 90 and the sixth starts the next
    // line.
    const Case cases[] = {
        {"aaaa bbbb", {{0, 0}, {50, 0}}},            // bbbb ends exactly at 90
        {"aaaa bbbbb", {{0, 0}, {0, 16}}},           // one pixel too far
        {"aaaa bbbb c", {{0, 0}, {50, 0}, {0, 16}}}, // the line is full
        {"a b c d e f g h i",
         {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {0, 16}, {20, 16}, {40, 16}, {60, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const TTaskLayout layout = TOtwarteState::LayOutTask(c.task, 0, 100, 225, TenPerByte);
        // The loop reads both lists by the same index, so a differing count has to stop the test
        // here.
        ASSERT_EQ(layout.Words.size(), c.places.size());
        for (size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(layout.Words[i].X, c.places[i].first) << layout.Words[i].Text;
            EXPECT_EQ(layout.Words[i].Y, c.places[i].second) << layout.Words[i].Text;
        }
    }
}

TEST(OpenExerciseTask, WordsEndWhereOnlyBlanksAreLeft) {
    // The blanks after the last break must not become an empty word. LastY still moves to the new
    // line, although both words stand at 0.
    const TTaskLayout layout =
        TOtwarteState::LayOutTask("One two <BR>   ", 0, 617, 225, TenPerByte);
    ASSERT_EQ(layout.Words.size(), 2u);
    EXPECT_EQ(layout.Words[1].Text, "two");
    EXPECT_EQ(layout.LastY, 16); // the "<BR>" broke the line; nothing followed
    EXPECT_TRUE(TOtwarteState::LayOutTask("   ", 0, 617, 225, TenPerByte).Words.empty());
}

TEST(OpenExerciseTask, TheDownArrowShowsWhenTheLastLineStartsBelowTheBoxLessOneLine) {
    // In a box 225 high the last line may start at 209 at most: 13 breaks give 208, 14 give 224.
    struct Case {
        int breaks;
        int lastY;
        bool down;
    };
    for (const Case c : {Case{12, 192, false}, Case{13, 208, false}, Case{14, 224, true}}) {
        SCOPED_TRACE(c.breaks);
        // With n breaks the task has n + 1 lines of one letter. None is wide enough to wrap, so
        // the breaks alone put the last line at 16 times n.
        const std::string task = "a" + Repeat(" <BR> a", c.breaks);
        const TTaskLayout layout = TOtwarteState::LayOutTask(task, 0, 617, 225, TenPerByte);
        EXPECT_EQ(layout.LastY, c.lastY);
        EXPECT_EQ(layout.DownShown, c.down);
    }
}

// ---- The answer and what it is sent under -----------------------------------------------------

TEST(OpenExerciseAnswer, EveryLineOfTheAnswerIsFollowedByALineBreakWord) {
    struct Case {
        const char* text;
        const char* line;
    };
    // A closing line break adds no empty line of its own, while an empty line between two others
    // is kept. An empty answer has no lines and so no "<BR>", and "\r\n" counts as one break.
    const Case cases[] = {
        {"line1\nline2", "Park#line1<BR>line2<BR>"},
        {"", "Park#"},
        {"one line\n", "Park#one line<BR>"},
        {"a\n\nb", "Park#a<BR><BR>b<BR>"},
        {"a\r\nb", "Park#a<BR>b<BR>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TOtwarteState::AnswerLine("Park", TOtwarteState::AnswerLines(c.text)), c.line);
    }
}

TEST(OpenExerciseAnswer, LocalExercisesGoUnderTheirFirstFieldServerOnesUnderTheirNumber) {
    // Position 2 carries the first field 117, so a state that sent the position instead of the
    // field would be caught.
    const std::vector<TOtwarte> exercises = {Exercise(101, "", "A"), Exercise(117, "", "B")};
    TOtwarteState state;
    ASSERT_TRUE(state.OpenLocal(2, exercises));
    EXPECT_FALSE(state.FromServer());
    EXPECT_EQ(state.Identifier(), "117");
    // Opened over the local exercise: both the origin and the identifier have to change, with
    // nothing left of 117.
    state.OpenFromServer(2004, {"", "Task"});
    EXPECT_TRUE(state.FromServer());
    EXPECT_EQ(state.Identifier(), "2004");
}

TEST(OpenExerciseAnswer, AServersFileGivesThePictureOnLineThreeAndTheTaskAfterIt) {
    const std::vector<std::string> lines = {"2004", "ignored", "IMG:park.bmp ", "Look at it.",
                                            "Then write."};
    const TFetchedOpenExercise exercise = TOtwarteState::ReadServerExercise(lines);
    EXPECT_EQ(exercise.Picture, "park.bmp");
    // The blanks around "<BR>" matter: LayOutTask splits at blanks, and a marker stuck to its
    // neighbour would not be a word of its own.
    EXPECT_EQ(exercise.Task, "Look at it. <BR> Then write. <BR> ");

    // Each line of the file comes out as a line of the task.
    const TTaskLayout layout = TOtwarteState::LayOutTask(exercise.Task, 0, 309, 225, TenPerByte);
    // "Look at it." gives three words, so index 3 is the first word of the file's next line.
    ASSERT_EQ(layout.Words.size(), 5u);
    EXPECT_EQ(layout.Words[3].Text, "Then");
    EXPECT_EQ(layout.Words[3].X, 0);
    EXPECT_EQ(layout.Words[3].Y, 16);

    // Nothing after "IMG:", a third line shorter than that prefix, blanks alone, and a file with
    // no third line: each has to give an empty name and not read past the end.
    for (const std::vector<std::string>& noPicture : std::vector<std::vector<std::string>>{
             {"1", "2", "IMG:"}, {"1", "2", "IM"}, {"1", "2", "IMG:   ", "Task"}, {"1"}}) {
        const TFetchedOpenExercise read = TOtwarteState::ReadServerExercise(noPicture);
        EXPECT_EQ(read.Picture, "") << noPicture.size();
    }
    EXPECT_EQ(TOtwarteState::ReadServerExercise({"1", "2", "IMG:", "Task"}).Task, "Task <BR> ");
}

// ---- Drafts -----------------------------------------------------------------------------------

TEST(OpenExerciseDraft, NetworkDraftsCarryTheUserNameInHexadecimal) {
    // A local draft is named by the identifier alone; the user name passed in is ignored.
    EXPECT_EQ(TOtwarteState::DraftFileName("101", false, "ala"), "otw_101.szkic");
    EXPECT_EQ(TOtwarteState::DraftFileName("101", true, "ala"), "otw_101_616c61.szkic");
    // Windows-1250 bytes of "Zoś": Z o 0x9C.
    EXPECT_EQ(TOtwarteState::DraftFileName("2004", true, "Zo\x9c"), "otw_2004_5a6f9c.szkic");
    // Two users on a network must get different files for the same exercise, or one would
    // overwrite the other's draft.
    EXPECT_NE(TOtwarteState::DraftFileName("101", true, "ala"),
              TOtwarteState::DraftFileName("101", true, "ola"));
}

TEST(OpenExerciseDraft, ADraftIsWrittenRestoredAndRemoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/otw_101.szkic";
    // The letters outside ASCII and the line break test that the draft is kept as UTF-8 with its
    // lines intact.
    const QString text = QString::fromUtf8("Zażółć gęślą jaźń\nA man is walking.");

    TOtwarteState writer;
    writer.SetDraftFile(path);
    // With no file there is no value at all, which a caller can tell from an empty text.
    EXPECT_FALSE(writer.LoadDraft().has_value());
    // SaveDraft returns the message to show, so an empty string means the write succeeded.
    EXPECT_TRUE(writer.SaveDraft(text).isEmpty());
    EXPECT_EQ(FileBytes(QString::fromStdString(path)), text.toUtf8().toStdString());

    // A second state is used so that the text can only have come from the file and not from the
    // writer's memory.
    TOtwarteState reader; // the same exercise opened again
    reader.SetDraftFile(path);
    ASSERT_TRUE(reader.LoadDraft().has_value());
    EXPECT_EQ(*reader.LoadDraft(), text);

    reader.DropDraft();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_FALSE(reader.LoadDraft().has_value());

    // An answer box emptied leaves no draft behind.
    EXPECT_TRUE(writer.SaveDraft(QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(writer.SaveDraft(QString()).isEmpty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST(OpenExerciseDraft, AFailingWriteIsToldOncePerOpening) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder in between is not created, which makes the write fail.
    const std::string path = dir.path().toStdString() + "/no such folder/otw_101.szkic";
    TOtwarteState state;
    state.SetDraftFile(path);
    const QString first = state.SaveDraft(QStringLiteral("a"));
    EXPECT_TRUE(first.contains(QStringLiteral("otw_101.szkic"))) << first.toStdString();
    // The later failures stay silent, so a learner who goes on typing is not told again at each
    // save.
    EXPECT_TRUE(state.SaveDraft(QStringLiteral("ab")).isEmpty());
    EXPECT_TRUE(state.SaveDraft(QStringLiteral("abc")).isEmpty());

    // Setting the file starts a new opening even when the path is the same, so the next failure is
    // told again.
    state.SetDraftFile(path); // opened again
    EXPECT_FALSE(state.SaveDraft(QStringLiteral("a")).isEmpty());
}
