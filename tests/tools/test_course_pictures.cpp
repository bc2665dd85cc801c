// The pictures of the text exercises and the frames of the films: the sorting backgrounds'
// columns lie where the sorting screen takes the words, in every sorting exercise of every
// edition, and a film is the moving scene of its text.

#include "demo_gen/course_pictures.h"
#include "demo_gen/course_sources.h"
#include "demo_gen/generator.h"
#include "exercises/exercise_screen_fixture.h"
#include "exercises/sorting_screen.h"
#include "sorting_picture_checks.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace exercise_test;

// Pairs an exercise with a label for failure messages: file and line for the demo's own, the
// content itself for those written below.
struct SortingExercise {
    std::string name; // where it is written
    demo::TextExerciseEntry entry;
};

// Every sorting exercise of the three editions' sources.
std::vector<SortingExercise> DemoSortingExercises() {
    std::vector<SortingExercise> found;
    for (const QString edition : {"en", "de", "fr"}) {
        const QString shown = "demo/" + edition + "/course";
        const demo::CourseSources sources =
            demo::ReadCourseSources(QStringLiteral(VANDOREL_DEMO_DIR "/") + edition + "/course",
                                    shown, demo::EditionLetterOf(edition));
        // DD is the code of a sorting exercise; the other kinds in the sources are passed over.
        for (const demo::TextExerciseEntry& e : sources.exercises)
            if (e.code == "DD")
                found.push_back({QStringLiteral("%1:%2").arg(e.file).arg(e.line).toStdString(), e});
    }
    return found;
}

// Sorting exercises beyond the demo: the parameters that place the table, accented words.
std::vector<SortingExercise> PlacedSortingExercises() {
    // The literals are UTF-8 and become Unicode here; open() turns them into code page 1250 for
    // the screen.
    auto exercise = [](const char* content, QList<int> parameters) {
        demo::TextExerciseEntry e;
        e.code = "DD";
        e.picture = "park";
        e.content = QString::fromUtf8(content);
        e.parameters = parameters;
        return SortingExercise{content, e};
    };
    // The lists have ten, six and no parameters, so both a full list and missing values are
    // covered. The value at index 5 is the table's top: 300 in the first, 260 in the second.
    return {exercise("3#2#früh#spät#nie#Brötchen mit Käse*1#Kaffee*2#Tee*3#",
                     {-1, -1, -1, -1, 40, 300, -1, -1, -1, -1}),
            exercise("2#5#le matin#le soir#prend son vélo*1#va au travail*1#lit un roman*2#",
                     {350, 10, -1, -1, -1, 260}),
            exercise("1#3#wszystko#żółć*1#gęś*1#", {})};
}

class SortingBackgrounds : public ExerciseScreenTest {
protected:
    void SetUp() override {
        ExerciseScreenTest::SetUp();
        // Puts a plain picture of the page's size in place before the form is made; open() later
        // overwrites this same file with each exercise's background.
        course.writePicture("cd/teksty/pic.bmp", 700, 600, QColor(200, 225, 240));
        ClearPathCache();
        dd = std::make_unique<TC_DDForm>();
    }
    void TearDown() override {
        // The form goes before the fixture it was built on, the reverse of SetUp.
        dd.reset();
        ExerciseScreenTest::TearDown();
    }

    // Opens the exercise on the sorting screen, as the course gives it to the program, on
    // the background drawn for it.
    void open(const demo::TextExerciseEntry& e, const demo::SortingTable& table) {
        // The background must be on disk before the lesson opens. Every exercise uses the same
        // file name, so the path cache is cleared again after the picture is replaced.
        ASSERT_TRUE(demo::SortingBackground(e.picture, table)
                        .save(QString::fromStdString(course.dir()) + "cd/teksty/pic.bmp"));
        ClearPathCache();
        TCwiczenie exercise = Exercise("DD", ToCp1250(e.content));
        // The program's exercise has ten parameters, and those the source leaves out become -1.
        // With six given, P[6] to P[9] are -1; with none, all ten are.
        for (int k = 0; k < 10; ++k)
            exercise.P[static_cast<size_t>(k)] = k < e.parameters.size() ? e.parameters[k] : -1;
        OpenLesson({exercise});
        Settle(dd.get());
    }

    // The screen's table is the drawn one: same columns, same rows, same place.
    void expectSameTable(const SortingExercise& s) {
        // Computed from content and parameters alone, without the screen, so the comparisons below
        // set two separate layouts against each other.
        const demo::SortingTable table = demo::SortingTableOf(s.entry.content, s.entry.parameters);
        open(s.entry, table);
        ASSERT_TRUE(dd->isVisible()) << s.name;
        // A differing count has to stop here, because the loop below uses the drawn table's count
        // to index the screen's columns.
        ASSERT_EQ(dd->State.CategoryCount(), table.titles.size()) << s.name;
        EXPECT_EQ(dd->State.RowCount(), table.rows + 1) << s.name;
        EXPECT_EQ(dd->ColumnWidth, table.columnWidth) << s.name;
        EXPECT_EQ(dd->TableLeft, table.left) << s.name;
        EXPECT_EQ(dd->TableTop, table.top) << s.name;
        for (int c = 0; c < table.titles.size(); ++c) {
            const QRect drawn = table.Column(c);
            // The screen numbers its columns from 1 and the drawn table from 0, hence c + 1.
            const TDdRect& taken = dd->ColumnRects[static_cast<size_t>(c + 1)];
            // The screen counts its right and bottom edges in; the drawn area ends one before.
            EXPECT_EQ(
                QRect(QPoint(taken.Left, taken.Top), QPoint(taken.Right - 1, taken.Bottom - 1)),
                drawn)
                << s.name << ", column " << c + 1;
            // The screen holds titles as code page 1250 bytes, so the drawn title is converted
            // before comparing.
            EXPECT_EQ(dd->State.CategoryTitles()[static_cast<size_t>(c + 1)],
                      ToCp1250(table.titles[c]))
                << s.name;
        }
        // Every word dragged into its column stands in a slot of the drawn column.
        for (int k = 1; k <= dd->State.ItemCount(); ++k) {
            // Three numberings meet here: items and categories count from 1, while the drawn
            // columns and the word labels count from 0. Item 1 of category 2 is lbl[0] and goes to
            // Column(1).
            const int c = dd->State.ItemCategory()[static_cast<size_t>(k)];
            const QRect column = table.Column(c - 1);
            TDragWord* word = dd->lbl[static_cast<size_t>(k - 1)];
            // 30 pixels down is below the 20 pixels of the title row that the check after the drop
            // cuts off.
            const QPoint to(column.center().x(), column.top() + 30);
            QTest::mousePress(word, Qt::LeftButton, {},
                              QPoint(word->width() / 2, word->height() / 2));
            // Mouse positions are given in the word's own coordinates, so the target is mapped
            // from the form. It is mapped afresh for the release, since the word may have moved in
            // between.
            QTest::mouseMove(word, word->mapFrom(dd.get(), to));
            QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(dd.get(), to));
            const std::string text = dd->State.ItemTexts()[static_cast<size_t>(k)];
            EXPECT_EQ(dd->State.ItemColumn()[static_cast<size_t>(k)], c) << s.name << ": " << text;
            // The whole word must lie inside the column below its title row. With a column top of
            // 300, the word may start no higher than 320.
            EXPECT_TRUE(column.adjusted(0, 20, 0, 0).contains(word->geometry()))
                << s.name << ": " << text;
        }
        QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
        // The number runs on through both loops of the test, so one exercise's picture does not
        // overwrite another's.
        const QString shot =
            QStringLiteral(VANDOREL_SCREENSHOTS "/demo_sorting_%1.png").arg(++shotNumber);
        EXPECT_TRUE(dd->grab().save(shot));
        // The form is closed but kept, and the next exercise opens on the same object.
        dd->Close();
    }

    std::unique_ptr<TC_DDForm> dd;
    int shotNumber = 0;
};

TEST_F(SortingBackgrounds, TheDrawnColumnsAreWhereTheScreenTakesTheWordsInEveryEdition) {
    const std::vector<SortingExercise> exercises = DemoSortingExercises();
    // Stops the test when the sources yield too few exercises, since the loop would pass with
    // nothing to check.
    ASSERT_GE(exercises.size(), 6u) << "four English, one German and one French sorting exercise";
    for (const SortingExercise& s : exercises)
        expectSameTable(s);
    for (const SortingExercise& s : PlacedSortingExercises())
        expectSameTable(s);
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
}

TEST(SortingBackground, ShowsEachColumnAndItsTitleRowOnThePage) {
    std::vector<SortingExercise> exercises = DemoSortingExercises();
    for (const SortingExercise& s : PlacedSortingExercises())
        exercises.push_back(s);
    for (const SortingExercise& s : exercises) {
        const demo::SortingTable table = demo::SortingTableOf(s.entry.content, s.entry.parameters);
        const QImage picture = demo::SortingBackground(s.entry.picture, table);
        // The size is checked first because the colour samples are taken at fixed places on a 700
        // x 600 page.
        ASSERT_EQ(picture.size(), QSize(700, 600));
        sorting_check::ExpectColumnsShown(picture, table, s.name);
    }
}

// ---- Films -----------------------------------------------------------------------------------

TEST(FilmFrames, MoveWithinAShotAndChangeFromShotToShot) {
    // The seconds at which shots begin. Times 1.0 and 2.5 both fall in the shot from 0.4, 3.5
    // falls in the one from 3.0, and 7.0 in the one from 6.5.
    const QList<double> starts{0.4, 3.0, 6.5, 9.0, 12.0};
    auto frame = [&](double t) { return demo::FilmFrame("market", starts, t, 320, 240); };
    auto differing = [](const QImage& a, const QImage& b) {
        // Counts pixels whose summed channel difference exceeds 30. A frame has 76800 pixels, so
        // the limit of 20000 is about a quarter of the picture and 200 is well under one percent.
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (sorting_check::Distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 30) ++count;
        return count;
    };
    const QImage first = frame(1.0);
    ASSERT_EQ(first.size(), QSize(320, 240));
    EXPECT_GT(differing(first, frame(2.5)), 200) << "people walk and the camera drifts";
    EXPECT_GT(differing(first, frame(3.5)), 20000) << "a new shot frames another part of the scene";
    EXPECT_GT(differing(frame(3.5), frame(7.0)), 20000);
    // The same moment always gives the same frame.
    EXPECT_EQ(first, frame(1.0));
}

} // namespace
