/*
 * Drives the selective choice screen with clicks, keys and the wheel, and checks both its state
 * and the pixels it paints. Records come from small course files that are loaded and built into
 * the results table, or are put into that table by hand. Showing a kind of unit turns the table
 * into sorted rows, held as record numbers counted from 1. Calls that would open other windows are
 * replaced by recorders, so a test can read what was asked for. All of this state is global, and
 * the fixture sets it up and clears it around each test.
 */
#include "app/course_loading.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/windows.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "lessons/dispatcher.h"
#include "lessons/selective_choice_screen.h"
#include "lessons/unit_opening.h"
#include "media/media_window.h"
#include "platform/paths.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/longest_summary.h"
#include "support/modal_watcher.h"
#include "support/printers.h"
#include "support/screen_doubles.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The colours of the four backgrounds, told apart; light, as the list's panel is.
const std::vector<std::pair<std::string, QColor>> kBackgrounds = {
    {"gfx_r\\menu_video.bmp", QColor(200, 210, 230)},
    {"gfx_r\\menu_records.bmp", QColor(210, 230, 200)},
    {"gfx_r\\menu_sentences.bmp", QColor(230, 200, 220)},
    {"gfx_r\\menu_konwersacje.bmp", QColor(220, 220, 190)},
};

// A results record made by hand.
TCW_Info record(const std::string& key, int type, int level, const std::string& name) {
    // Attempts, score and the other fields keep their defaults, which the screen shows as a unit
    // not yet worked on. Tests that need work done set those fields afterwards.
    TCW_Info r;
    r.Key = key;
    r.Type = type;
    r.Level = level;
    r.StoredName = name;
    return r;
}

// The three lines of a text exercise of text n.
std::vector<std::string> exerciseLines(int n, const std::string& code) {
    // The text number in the first line ties the exercise to its text and the code in the second
    // gives its type; the rest is the same filler for each exercise.
    return {"ST#" + std::to_string(n) + "#pic#a#b#c#-####", code + "#content=x=T_y#", "10=10="};
}

// Whether every opaque pixel of the picture is found at `at` in the shot. Its two bottom rows
// are left out: on the selected row the focus frame covers them.
bool showsPicture(const QImage& shot, QPoint at, const QImage& picture) {
    // Counts the pixels really compared, so that a picture without one opaque pixel gives false
    // instead of matching everything.
    int compared = 0;
    for (int y = 0; y < picture.height() - 2; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Pixels that are not fully opaque blend with whatever lies under them, so their
            // colour in the shot cannot be foretold.
            if (qAlpha(p) != 255) continue;
            ++compared;
            if ((shot.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (p & 0xFFFFFF)) return false;
        }
    return compared > 0;
}

// The number of dark pixels in a rectangle of the shot: the names are written in black on
// light backgrounds.
int blackPixels(const QImage& shot, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // The limit of 100 also takes in the darker edges of smoothed letters. The focus
            // frame's colour (31, 42, 90) counts as dark too, so areas measured on the selected
            // row have to stay inside the frame.
            if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) ++n;
        }
    return n;
}

// Turns the wheel over a control by `angle` (120 a notch; positive is forward).
void turnWheel(QWidget* control, int angle) {
    // Aims at the middle of the control. The angle goes in as a vertical turn with no pixel
    // distance, as from an ordinary mouse wheel.
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once and leaves ownership here, so the event can live on the stack and
    // the caller can check the result on its next line.
    QApplication::sendEvent(control, &event);
}

// A fresh installation, an empty lesson and a new screen for each test. Tests either call
// loadCourse or fill ResultsStore.Results directly, and then call showKind, which rebuilds the
// list from whatever the table holds at that moment.
class SelectiveChoice : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        course.writeInstallation("Kurs", "1", "a");
        course.writeInterface(0);
        for (const auto& [name, colour] : kBackgrounds) {
            std::string file = "Lang_r/0/" + name;
            // The backgrounds are named with backslashes, as they are handed to the screen, while
            // the file on disk is written with forward slashes.
            std::replace(file.begin(), file.end(), '\\', '/');
            course.writePicture(file, 800, 600, colour);
        }
        course.write("Lang_r/0/gra.txt", {"1=G=Grupa pierwsza=GR1="});
        G.ProgramDir = course.dir();
        G.EditionLetter = "a";
        G.EditionCode = "lwa2_55";
        G.Edition = 1;
        // The holder with its button pictures, the interface texts and the groups are in place
        // before the screen is built. TearDown goes the other way and destroys the screen first.
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        LoadInterfaceTexts();
        LoadGroups();
        form20 = std::make_unique<TForm20>();
        // The recorders capture this fixture, so they must not outlive it; TearDown empties
        // Navigation for that reason.
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
        Navigation.OpenInformation = [this](const std::string& topic, int) {
            topics.push_back(topic);
        };
        Navigation.OpenPictureExercise = [this](int n) {
            opened.push_back("rpg " + std::to_string(n));
        };
        // Recorded as unit number and mode: package 4 in mode 50 becomes "zda 4 50". The dialogue
        // recorder writes its tab in the same place.
        Navigation.OpenSentencePackage = [this](int n, int mode) {
            opened.push_back("zda " + std::to_string(n) + " " + std::to_string(mode));
        };
        Navigation.OpenDialogue = [this](int n, int tab) {
            opened.push_back("dia " + std::to_string(n) + " " + std::to_string(tab));
        };
        screen = std::make_unique<TWybor_selektywny>();
        QCursor::setPos(QPoint(1000, 1000)); // no hover anywhere
    }
    void TearDown() override {
        screen.reset();
        mc.reset();
        form20.reset();
        holder.reset();
        // Drops the recorders, which would otherwise point to a fixture that no longer exists.
        Navigation = {};
        Windows.MediaWindowShown = false;
        ResultsStore = {};
        // Every table, with those that the demo course's run loads too: the tests that build a
        // table after it must not find them.
        Course = {};
        ResetLesson();
        ResetGlobals();
    }

    // Writes the course files, loads them and builds the learner's results table.
    void loadCourse(const std::vector<std::string>& texts,
                    const std::vector<std::string>& exercises,
                    const std::vector<std::string>& names = {},
                    const std::vector<std::string>& pictures = {},
                    const std::vector<std::string>& sentences = {}) {
        // Lists left out by the caller are written as empty files, so nothing from an earlier call
        // of loadCourse stays on disk under these names.
        course.write("rozumienie_a.txt", texts);
        course.write("St_a.txt", exercises);
        course.write("Lang_r/0/nazwy_r.txt", names);
        course.write("kurs_cwicz.zlm", pictures);
        course.write("zda_rozum.txt", sentences);
        // The order matters: files first, then the cache cleared so that they are found, then the
        // tables, and last the results table, which is built from the loaded tables.
        ClearPathCache();
        LoadNames();
        LoadTexts();
        LoadTextExercises();
        LoadPictureCatalogue();
        LoadSentences();
        LoadDialogues();
        BuildResultsTable();
    }

    void showKind(int kind, bool withFilm = false) {
        // The film choice affects the background only for kind 40; kinds 50 and 70 each have one
        // of their own.
        const char* background = kind == 50   ? "gfx_r\\menu_sentences.bmp"
                                 : kind == 70 ? "gfx_r\\menu_konwersacje.bmp"
                                 : withFilm   ? "gfx_r\\menu_video.bmp"
                                              : "gfx_r\\menu_records.bmp";
        ShowSelectiveChoice(kind, withFilm, background);
        // A failed ASSERT leaves only this helper, which is why it returns void; the calling test
        // goes on to its next line.
        ASSERT_TRUE(screen->isVisible());
    }

    // The stored names of the rows, in order.
    std::vector<std::string> rowNames() const {
        // ChoiceList holds record numbers counted from 1, hence the k - 1 when indexing the table.
        // Number 7 is Results[6].
        std::vector<std::string> names;
        for (int k : screen->ChoiceList)
            names.push_back(ResultsStore.Results[static_cast<size_t>(k - 1)].StoredName);
        return names;
    }

    // The centre of visible row r (from 1) in the list box.
    static QPoint rowCentre(int r) { return QPoint(100, 1 + (r - 1) * 18 + 9); }

    // The form's pixels of visible row r (from 1), as it stands on the window.
    static QRect rowArea(int r) { return QRect(60, 121 + (r - 1) * 18, 357, 17); }

    void clickButton(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Declared first and so destroyed last: the folder with the course files outlasts the widgets
    // that were loaded from it.
    FixtureCourse course;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TWybor_selektywny> screen;
    std::unique_ptr<CountingScreen> mc;
    std::vector<std::string> helpPages, topics, opened;
};

// ---- The list ---------------------------------------------------------------------------------

TEST_F(SelectiveChoice, TextsAreListedOnceUnderFilmsOrRecordingsByTheirFilmFile) {
    // Text 1 has six exercises and a film; text 2 one exercise and no film.
    std::vector<std::string> st;
    // Six exercises of text 1 become records 1 to 6, and the single one of text 2 becomes record
    // 7. The row of each text carries the number of its first record, hence 1 and 7 below.
    for (const char* code : {"MC", "TF", "DD", "HH", "DF", "DV"})
        for (const std::string& line : exerciseLines(1, code))
            st.push_back(line);
    for (const std::string& line : exerciseLines(2, "MC"))
        st.push_back(line);
    loadCourse({"1=1=1=Na dworcu=", "2=2=1=W kawiarni="}, st);
    // The content is no real film; it is the presence of a file named after the text's number that
    // puts the text under films. The cache is cleared so that the new file is noticed.
    course.writeBytes("Teksty_mpg_r/1.mpg", "film");
    ClearPathCache();
    ASSERT_EQ(ResultsStore.Results.size(), 7u);

    showKind(40, true);
    EXPECT_EQ(rowNames(), std::vector<std::string>{"Na dworcu"}) << "six exercises, one row";
    EXPECT_EQ(screen->ChoiceList, std::vector<int>{1});
    // A pixel in the middle of the picture tells which background was loaded, since each was
    // written in one plain colour.
    EXPECT_EQ(screen->Image1->Picture().pixel(400, 300) & 0xFFFFFF,
              QColor(200, 210, 230).rgb() & 0xFFFFFF);

    showKind(40, false);
    EXPECT_EQ(rowNames(), std::vector<std::string>{"W kawiarni"});
    EXPECT_EQ(screen->ChoiceList, std::vector<int>{7});
    EXPECT_EQ(screen->Image1->Picture().pixel(400, 300) & 0xFFFFFF,
              QColor(210, 230, 200).rgb() & 0xFFFFFF);

    // Without its film, the first text moves to the recordings.
    course.remove("Teksty_mpg_r/1.mpg");
    // Without this the removed film could still be found through the cache, and the text would
    // stay under films.
    ClearPathCache();
    showKind(40, true);
    EXPECT_TRUE(screen->ChoiceList.empty());
    showKind(40, false);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Na dworcu", "W kawiarni"}));
}

TEST_F(SelectiveChoice, TheSentencesKindListsPackagesAndPictureExercisesWithTheirIcons) {
    // One picture exercise and one sentence; with edition 1 the sentence's package has three
    // modes, so the table holds four records.
    loadCourse({}, {}, {"P0001=Pogoda"},
               {"0001xx0101", "Weather", "What's the weather?", "w1=w2=", "-"},
               {"10101_a01_01    Hello.=Hello!===a01_01.wav=-=Cze\x9C\xE6.="});
    // A package in three modes, then the picture exercise; the package's records come after.
    ASSERT_EQ(ResultsStore.Results.size(), 4u);
    // A dialogue is not of this kind.
    ResultsStore.Results.push_back(record("dia_1", 70, 1, "Rozmowa"));

    showKind(50);
    // Level 1 for both: the picture exercise (kind digit 3) before the package (4); one row a
    // package, by its mode-50 record.
    ASSERT_EQ(screen->ChoiceList.size(), 2u);
    EXPECT_EQ(ResultsStore.Results[static_cast<size_t>(screen->ChoiceList[0] - 1)].Type, 54);
    EXPECT_EQ(ResultsStore.Results[static_cast<size_t>(screen->ChoiceList[1] - 1)].Type, 50);

    const QImage shot = screen->grab().toImage();
    // The icon column starts at 60 + 16 + 16 + 7 = 99. The level mark stands at 61 and the
    // worked-on mark at 80, and the name follows 28 pixels after the icon's left edge.
    const int iconLeft = 60 + 16 + 16 + 7;
    EXPECT_TRUE(showsPicture(shot, QPoint(iconLeft, 121 + 1), BuiltinPicture("img_rpg")));
    EXPECT_TRUE(showsPicture(shot, QPoint(iconLeft, 121 + 18 + 1), BuiltinPicture("zda_roz")));
    // The opposite check shows that the comparison can tell the two icons apart, so the matches
    // above mean something.
    EXPECT_FALSE(showsPicture(shot, QPoint(iconLeft, 121 + 18 + 1), BuiltinPicture("img_rpg")));
    // Both level marks and the not-worked-on marks.
    for (int row : {1, 2}) {
        EXPECT_TRUE(
            showsPicture(shot, QPoint(61, 121 + (row - 1) * 18 + 1), BuiltinPicture("poz_1")));
        EXPECT_TRUE(showsPicture(shot, QPoint(60 + 20, 121 + (row - 1) * 18 + 1),
                                 BuiltinPicture("rob_no")));
    }
    // The names follow the icon: "Pogoda" and the group's title with the code.
    EXPECT_GT(blackPixels(shot, QRect(iconLeft + 28, 122, 150, 15)), 20);
    EXPECT_GT(blackPixels(shot, QRect(iconLeft + 28, 140, 150, 15)), 20);
    EXPECT_EQ(blackPixels(shot, QRect(iconLeft + 28, 122 + 36, 150, 15)), 0) << "no third row";
}

TEST_F(SelectiveChoice, OtherKindsDrawNoKindIconAndMarkTheUnitsWorkedOn) {
    ResultsStore.Results = {record("dia_1", 70, 2, "Rozmowa"), record("dia_1", 72, 2, "Rozmowa"),
                            record("dia_2", 70, 3, "Zakupy")};
    // The attempt belongs to record 2 while the row stands for record 1, so the mark has to be
    // worked out from all the unit's records.
    ResultsStore.Results[1].Attempts = 1; // one of the first dialogue's modes has been tried
    showKind(70);
    EXPECT_EQ(screen->ChoiceList, (std::vector<int>{1, 3}));
    const QImage shot = screen->grab().toImage();
    EXPECT_TRUE(showsPicture(shot, QPoint(61, 122), BuiltinPicture("poz_2")));
    EXPECT_TRUE(showsPicture(shot, QPoint(80, 122), BuiltinPicture("rob_yes")));
    EXPECT_TRUE(showsPicture(shot, QPoint(61, 140), BuiltinPicture("poz_3")));
    EXPECT_TRUE(showsPicture(shot, QPoint(80, 140), BuiltinPicture("rob_no")));
    // Position 99 is where the sentences kind draws its icon; here the name has to begin in that
    // place.
    EXPECT_FALSE(showsPicture(shot, QPoint(99, 140), BuiltinPicture("img_dia")));
    // The name starts right after the marks.
    EXPECT_GT(blackPixels(shot, QRect(99, 140, 20, 15)), 3);
}

TEST_F(SelectiveChoice, RowsAreBubbleSortedByLevelKindNameAndRecordNumberAsText) {
    // Record numbers 1 to 12; those not of the sentences kind are dialogues.
    ResultsStore.Results.assign(12, record("dia_9", 70, 1, "Dialog"));
    ResultsStore.Results[0] = record("zda_1", 50, 1, "B"); // 1 4 B
    ResultsStore.Results[1] = record("rpg_1", 54, 1, "Z"); // 1 3 Z: pictures before sentences
    ResultsStore.Results[2] = record("rpg_2", 54, 1, "M"); // 1 3 M =3=
    ResultsStore.Results[4] = record("rpg_3", 54, 2, "A"); // 2 3 A
    ResultsStore.Results[5] =
        record("zda_2", 50, 10, "A");                      // 10 4 A: "10" sorts before "13" and "2"
    ResultsStore.Results[7] = record("zda_3", 51, 1, "A"); // mode 51: not listed
    ResultsStore.Results[11] = record("rpg_4", 54, 1, "M"); // 1 3 M =12=, before =3=
    showKind(50);
    // Level, kind digit, name and number are joined into one text and compared as text: 104A,
    // 13M=12=, 13M=3=, 13Z, 14B, 23A. So level 10 comes first, and for equal names record 12
    // precedes record 3 because 1 sorts before 3.
    EXPECT_EQ(screen->ChoiceList, (std::vector<int>{6, 12, 3, 2, 1, 5}));
}

TEST_F(SelectiveChoice, TheListStopsAt200RowsAndSaysHowManyWereLeftOut) {
    // Adding 1000 gives each name four digits, P1001 to P1230, so that sorting by text keeps the
    // order of the records.
    for (int n = 1; n <= 230; ++n)
        ResultsStore.Results.push_back(
            record("rpg_" + std::to_string(n), 54, 1, "P" + std::to_string(1000 + n)));
    showKind(50);
    EXPECT_EQ(screen->ChoiceList.size(), 200u);
    // 230 units less the 200 rows kept leaves 30.
    EXPECT_EQ(screen->LeftOut, 30);
    EXPECT_TRUE(screen->lbl_pominiete->isVisible());
    EXPECT_TRUE(screen->lbl_pominiete->text().contains(QStringLiteral("200")));
    EXPECT_TRUE(screen->lbl_pominiete->text().contains(QStringLiteral("pominięto 30")));
    // The first 200 records of the table are the ones kept, sorted.
    EXPECT_EQ(screen->ChoiceList.front(), 1);
    EXPECT_EQ(screen->ChoiceList.back(), 200);

    // Texts count once each, whatever their number of exercises.
    ResultsStore.Results.clear();
    // Two records for each of 203 texts make 406 records, but the number left out is counted in
    // units: 203 - 200 = 3.
    for (int n = 1; n <= 203; ++n) {
        ResultsStore.Results.push_back(
            record("tek_" + std::to_string(n), 40, 1, "T" + std::to_string(1000 + n)));
        ResultsStore.Results.push_back(
            record("tek_" + std::to_string(n), 41, 1, "T" + std::to_string(1000 + n)));
    }
    showKind(40, false);
    EXPECT_EQ(screen->ChoiceList.size(), 200u);
    EXPECT_EQ(screen->LeftOut, 3);
    // The full stop after the 3 keeps a text that says 30 from passing.
    EXPECT_TRUE(screen->lbl_pominiete->text().contains(QStringLiteral("pominięto 3.")));

    // A list that fits says nothing.
    ResultsStore.Results.resize(20);
    showKind(40, false);
    EXPECT_EQ(screen->LeftOut, 0);
    EXPECT_FALSE(screen->lbl_pominiete->isVisible());
}

// ---- Layout, selection and scrolling ------------------------------------------------------------

TEST_F(SelectiveChoice, ShowingSelectsTheFirstRowAndClickingARowShowsItsSummary) {
    // Records 1 and 2 are two modes of one dialogue and share a row; record 3 makes the second
    // row. Only record 1 has been worked on, so its 80% tells the two summaries apart.
    ResultsStore.Results = {record("dia_1", 70, 1, "A"), record("dia_1", 71, 1, "A"),
                            record("dia_2", 70, 1, "B")};
    ResultsStore.Results[0].Attempts = 2;
    ResultsStore.Results[0].Score = 80;
    ResultsStore.Results[0].Done = 1;
    showKind(70);
    EXPECT_EQ(screen->size(), QSize(800, 600));
    // The height of 361 is one pixel of border and twenty rows of 18. On the window the first row
    // starts at 121, and the bar, 17 high, leaves one pixel free before the next row.
    EXPECT_EQ(screen->pb1->geometry(), QRect(60, 120, 357, 361));
    EXPECT_EQ(screen->lbl_info->geometry(), QRect(470, 120, 271, 96));
    EXPECT_EQ(screen->Shape3->geometry(), QRect(60, 121, 357, 17));
    EXPECT_EQ(screen->shp_focus->geometry(), QRect(60, 121, 357, 17));
    EXPECT_EQ(screen->SelectedRow(), 1);
    EXPECT_TRUE(screen->Shape3->isVisible());
    EXPECT_TRUE(screen->B_OK->isVisible());
    // Two rows fit in the box, so neither arrow has anywhere to scroll.
    EXPECT_FALSE(screen->btn_up->isVisible());
    EXPECT_FALSE(screen->btn_dn->isVisible());
    EXPECT_TRUE(screen->lbl_info->isVisible());
    EXPECT_TRUE(screen->lbl_info->text().contains(QStringLiteral("80%")))
        << screen->lbl_info->text().toStdString();
    EXPECT_EQ(screen->lbl_info->text().count(QLatin1Char('\n')), 2) << "both modes of the dialogue";

    // rowCentre(2) is y 1 + 18 + 9 = 28 in the box, which is 148 on the window and within the
    // second row, whose bar starts at 121 + 18 = 139.
    QTest::mouseClick(screen->pb1, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(screen->SelectedRow(), 2);
    EXPECT_EQ(screen->Shape3->geometry().top(), 139);
    EXPECT_FALSE(screen->lbl_info->text().contains(QStringLiteral("80%")));
    // The bar is drawn under the row, in its colour.
    const QImage shot = screen->grab().toImage();
    // The point at x 400 lies beyond the short name, so the bar's own colour is seen there; x 60
    // is the left edge, where the frame is drawn over the bar.
    EXPECT_EQ(shot.pixel(400, 139 + 8) & 0xFFFFFF, QColor(170, 227, 255).rgb() & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(60, 139 + 8) & 0xFFFFFF, QColor(0x1f, 0x2a, 0x5a).rgb() & 0xFFFFFF)
        << "the focus frame";

    // A click below the last row changes nothing.
    QTest::mouseClick(screen->pb1, Qt::LeftButton, {}, rowCentre(5));
    EXPECT_EQ(screen->SelectedRow(), 2);
}

TEST_F(SelectiveChoice, TwentyOneRowsShowTheDownArrowAndOneStepShowsRowsTwoToTwentyOne) {
    for (int n = 1; n <= 21; ++n) {
        // The leading zero keeps the order by text equal to the order by number; without it Dialog
        // 10 would sort before Dialog 2.
        const std::string name = "Dialog " + std::string(n < 10 ? "0" : "") + std::to_string(n);
        ResultsStore.Results.push_back(record("dia_" + std::to_string(n), 70, 1, name));
    }
    showKind(70);
    ASSERT_EQ(screen->ChoiceList.size(), 21u);
    EXPECT_TRUE(screen->btn_dn->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());
    // Row 1 carries the bar; compare rows without it.
    QTest::mouseClick(screen->pb1, Qt::LeftButton, {}, rowCentre(1));
    const QImage before = screen->grab().toImage();

    QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    // With 21 units and 20 visible rows the last possible top row is 21 - 20 + 1 = 2, so one step
    // reaches the end and the down arrow goes.
    EXPECT_EQ(screen->TopRow, 2);
    EXPECT_FALSE(screen->btn_dn->isVisible());
    EXPECT_TRUE(screen->btn_up->isVisible());
    // The selected unit scrolled out of view: the bar and the frame go; it stays chosen, with
    // its summary and B_OK.
    const QString summary = screen->lbl_info->text();
    EXPECT_FALSE(screen->Shape3->isVisible());
    EXPECT_FALSE(screen->shp_focus->isVisible());
    EXPECT_TRUE(screen->B_OK->isVisible());
    // SelectedRow counts from the top visible row, so for the first unit it is now 0: 2 + 0 - 1 =
    // 1. A value outside 1 to 20 means that the selection is out of view.
    EXPECT_EQ(screen->TopRow + screen->SelectedRow() - 1, 1) << "still the first unit";
    EXPECT_EQ(screen->lbl_info->text(), summary);

    const QImage after = screen->grab().toImage();
    // After one step, visible row r has to look exactly like row r + 1 did before. The first row
    // is left out because it held the selection bar in the earlier shot.
    for (int r = 2; r <= 19; ++r)
        EXPECT_EQ(after.copy(rowArea(r)), before.copy(rowArea(r + 1))) << "visible row " << r;
    EXPECT_GT(blackPixels(after, rowArea(20)), 20) << "row 21 is shown last";
    EXPECT_NE(after.copy(rowArea(20)), before.copy(rowArea(20)));

    // A further step does nothing; the way back brings the selection into view again.
    screen->btn_dnClick();
    EXPECT_EQ(screen->TopRow, 2);
    QTest::mouseClick(screen->btn_up, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->TopRow, 1);
    EXPECT_FALSE(screen->btn_up->isVisible());
    EXPECT_TRUE(screen->btn_dn->isVisible());
    EXPECT_EQ(screen->SelectedRow(), 1);
    EXPECT_TRUE(screen->Shape3->isVisible());
    EXPECT_TRUE(screen->B_OK->isVisible());
}

TEST_F(SelectiveChoice, AHeldArrowRepeatsAfter250MsThenEvery60) {
    for (int n = 1; n <= 25; ++n)
        ResultsStore.Results.push_back(
            record("dia_" + std::to_string(n), 70, 1, "D" + std::to_string(100 + n)));
    // The test drives the repeat by hand instead of waiting. Ownership passes to the button, so
    // the plain pointer is taken first and is valid only while the button keeps the timer.
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* manual = timer.get();
    screen->btn_dn->UseTimer(std::move(timer));
    showKind(70);
    QTest::mousePress(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->TopRow, 1) << "a press alone does not scroll";
    // Each tick scrolls one row, from 1 to 2 and then to 3. The release adds the step of an
    // ordinary click, giving 4, which is below the limit of 6 for 25 units.
    manual->tick();
    manual->tick();
    EXPECT_EQ(screen->TopRow, 3);
    QTest::mouseRelease(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->TopRow, 4) << "and the release scrolls once more";
    // 250 is set at the press, and 60 after each of the two ticks.
    EXPECT_EQ(manual->intervals, (std::vector<int>{250, 60, 60}));
    EXPECT_FALSE(manual->running);
}

TEST_F(SelectiveChoice, UpAndDownKeysMoveTheSelectionAndScrollAtTheEdges) {
    // With 22 units the top row can go up to 22 - 20 + 1 = 3, which leaves two scrolling steps
    // beyond the first view.
    for (int n = 1; n <= 22; ++n)
        ResultsStore.Results.push_back(
            record("dia_" + std::to_string(n), 70, 1, "D" + std::to_string(100 + n)));
    showKind(70);
    struct Step {
        Qt::Key key;
        int times;
        int topRow;
        int selected;
    };
    // Each step starts where the one before it ended. Five presses of Down from top row 2 scroll
    // once to 3, and the other four change nothing, as the last unit is already selected.
    const std::vector<Step> steps = {
        {Qt::Key_Up, 1, 1, 1},     // on the first row without an up arrow: stays
        {Qt::Key_Down, 19, 1, 20}, // down to the last visible row
        {Qt::Key_Down, 1, 2, 20},  // scrolls, the selection stays on the last row
        {Qt::Key_Down, 5, 3, 20},  // until the list ends
        {Qt::Key_Up, 19, 3, 1},    {Qt::Key_Up, 1, 2, 1}, // scrolls back up
        {Qt::Key_Up, 3, 1, 1},
    };
    for (const Step& step : steps) {
        for (int i = 0; i < step.times; ++i)
            QTest::keyClick(screen.get(), step.key);
        EXPECT_EQ(screen->TopRow, step.topRow);
        EXPECT_EQ(screen->SelectedRow(), step.selected);
    }
    // The summary follows the keys: it names the selected unit's key's records.
    QTest::keyClick(screen.get(), Qt::Key_Down);
    EXPECT_EQ(screen->SelectedRow(), 2);
    EXPECT_TRUE(screen->lbl_info->isVisible());

    // With the selection scrolled out of view the keys do nothing.
    screen->btn_dnClick();
    screen->btn_dnClick();
    ASSERT_FALSE(screen->Shape3->isVisible());
    QTest::keyClick(screen.get(), Qt::Key_Down);
    QTest::keyClick(screen.get(), Qt::Key_Up);
    EXPECT_EQ(screen->TopRow, 3);
    EXPECT_EQ(screen->SelectedRow(), 0);
}

TEST_F(SelectiveChoice, TheWheelScrollsTheListARowANotchWithinItsEnds) {
    for (int n = 1; n <= 25; ++n)
        ResultsStore.Results.push_back(
            record("dia_" + std::to_string(n), 70, 1, "D" + std::to_string(100 + n)));
    showKind(70);
    struct Step {
        int angle;
        int topRow;
    };
    // Half notches add up: the first -60 moves nothing and the second completes 120, going from 4
    // to 5. Large turns stop at the ends, 1 and 25 - 20 + 1 = 6. The steps run on from one
    // another, with one turn of the wheel each.
    const Step steps[] = {{-120, 2}, {-240, 4}, {-60, 4},   {-60, 5},
                          {120, 4},  {1200, 1}, {-2400, 6}, {-120, 6}};
    for (const Step& step : steps) {
        turnWheel(screen->pb1, step.angle);
        EXPECT_EQ(screen->TopRow, step.topRow) << step.angle;
        // An arrow is shown exactly when there are rows beyond its end of the box.
        EXPECT_EQ(screen->btn_up->isVisible(), step.topRow > 1) << step.angle;
        EXPECT_EQ(screen->btn_dn->isVisible(), step.topRow < 6) << step.angle;
    }
    // The selection stayed with the first unit, out of view now.
    EXPECT_EQ(screen->TopRow + screen->SelectedRow() - 1, 1);
    EXPECT_FALSE(screen->Shape3->isVisible());
}

// A text of eight exercises with long type names: the summary box shows whole lines, and the
// rest scrolls with the box's arrows and the wheel.
TEST_F(SelectiveChoice, TheLongestSummaryOfATextScrollsInWholeLines) {
    std::vector<std::string> texts;
    // Only texts 29 to 35 are long: they name the types 40 to 46 used below, so each line of the
    // summary gets wide.
    for (int n = 1; n <= 133; ++n) {
        const std::string name = n >= 29 && n <= 35
                                     ? "Przyporzadkowanie wyrazow do kategorii " + std::to_string(n)
                                     : "Tekst " + std::to_string(n);
        texts.push_back(std::to_string(n) + "==" + name + "=");
    }
    course.write("Lang_r/0/infa_r.txt", texts);
    LoadInterfaceTexts();
    // Type 45 comes twice to make eight records under one key, which is still a single row. High
    // attempt counts and full scores lengthen the lines further.
    for (int type : {40, 41, 42, 43, 44, 45, 46, 45}) {
        TCW_Info r = record("tek_1", type, 1, "Na dworcu");
        r.Attempts = 999;
        r.Score = 100;
        r.LastMoment = 45000.5;
        ResultsStore.Results.push_back(r);
    }
    showKind(40, false);
    ASSERT_EQ(screen->ChoiceList.size(), 1u);
    TSummaryBox* box = screen->lbl_info;
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->text().count('\n'), 8);
    const int lines = static_cast<int>(box->Lines().size());
    const int visible = box->VisibleLines();
    const int line = box->LineHeight();
    // The summary has to overflow the box, or the scrolling checks below would pass without
    // testing anything.
    ASSERT_GT(lines, visible);
    EXPECT_EQ(box->geometry(), QRect(470, 120, 271, 96)) << "on its panel of the background";
    for (QWidget* arrow :
         {static_cast<QWidget*>(box->btn_up), static_cast<QWidget*>(box->btn_dn)}) {
        // An arrow's position is relative to the summary box, so it is mapped to the window before
        // it is compared with the box and the OK button.
        const QRect onWindow(box->mapTo(screen.get(), arrow->pos()), arrow->size());
        EXPECT_TRUE(box->geometry().contains(onWindow));
        EXPECT_FALSE(screen->B_OK->geometry().intersects(onWindow));
    }

    // The arrows' column and the gap before it are left out, since dark pixels of the arrows would
    // be counted as text.
    const QRect textColumn(470, 120, 271 - box->btn_dn->width() - TSummaryBox::kArrowGap, 96);
    const auto lastLine = [&] {
        return QRect(textColumn.left(), 120 + (visible - 1) * line, textColumn.width(), line);
    };
    // The strip left over when the box height of 96 is not a whole number of lines; it has to stay
    // empty at each scroll position checked.
    const auto belowLines = [&] {
        return QRect(textColumn.left(), 120 + visible * line, textColumn.width(),
                     96 - visible * line);
    };
    QImage shot = screen->grab().toImage();
    EXPECT_GT(blackPixels(shot, lastLine()), 10);
    EXPECT_EQ(blackPixels(shot, belowLines()), 0) << "no line cut in half under the last whole one";
    ASSERT_TRUE(box->btn_dn->isVisible());

    int steps = 0;
    // Clicks and wheel notches take turns, and each has to move by one line. The limit of 50 ends
    // the loop if the arrow stays visible, and the count below then fails.
    while (box->btn_dn->isVisible() && steps < 50) {
        if (steps % 2 == 0) {
            QTest::mouseClick(box->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            turnWheel(box, -120);
        }
        ++steps;
    }
    // One step for each line that did not fit at first, which holds only if neither way of
    // scrolling skips or repeats a line.
    EXPECT_EQ(steps, lines - visible);
    EXPECT_EQ(box->TopLine() + visible, lines);
    shot = screen->grab().toImage();
    EXPECT_GT(blackPixels(shot, lastLine()), 10) << "the last line of the summary";
    EXPECT_EQ(blackPixels(shot, belowLines()), 0);
    // Choosing the row again starts the summary at its top.
    QTest::mouseClick(screen->pb1, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(box->TopLine(), 0);
}

// ---- Opening ----------------------------------------------------------------------------------

TEST_F(SelectiveChoice, EnterWithAnEmptyListDoesNothing) {
    // The table has no records at all here, so no row gets selected. Enter and a double click then
    // have to leave the recorders, the lesson and the screen as they were.
    showKind(70);
    EXPECT_TRUE(screen->ChoiceList.empty());
    EXPECT_FALSE(screen->B_OK->isVisible());
    EXPECT_FALSE(screen->lbl_info->isVisible());
    QTest::keyClick(screen.get(), Qt::Key_Return);
    QTest::mouseDClick(screen->pb1, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Lesson.LessonKey, "");
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(SelectiveChoice, AnEmptyListShowsNoSelectionBarOrFrame) {
    // First a list with units, then a kind without any.
    ResultsStore.Results = {record("dia_1", 70, 1, "A")};
    showKind(70);
    ASSERT_TRUE(screen->Shape3->isVisible());
    // Kind 50 finds nothing in a table that holds only a dialogue, so the bar and frame left by
    // the previous list have to be taken away.
    showKind(50);
    EXPECT_TRUE(screen->ChoiceList.empty());
    EXPECT_FALSE(screen->Shape3->isVisible());
    EXPECT_FALSE(screen->shp_focus->isVisible());
    EXPECT_FALSE(screen->B_OK->isVisible());
    // No bar colour and no frame colour on the first row.
    const QImage shot = screen->grab().toImage();
    // The middle of the first row and its left and right edges: the row is 357 wide from 60, so
    // its last column is 416, and 129 is halfway down.
    for (const QPoint& at : {QPoint(200, 129), QPoint(60, 129), QPoint(416, 129)}) {
        EXPECT_NE(shot.pixel(at) & 0xFFFFFF, QColor(170, 227, 255).rgb() & 0xFFFFFF) << at.x();
        EXPECT_NE(shot.pixel(at) & 0xFFFFFF, QColor(0x1f, 0x2a, 0x5a).rgb() & 0xFFFFFF) << at.x();
    }
    // The keys find nothing to move.
    QTest::keyClick(screen.get(), Qt::Key_Down);
    EXPECT_FALSE(screen->Shape3->isVisible());
}

TEST_F(SelectiveChoice, TheExitButtonIsUnlitWhenTheScreenComesBack) {
    ResultsStore.Results = {record("dia_1", 70, 1, "A")};
    showKind(70);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    // The pointer comes over the button (sent directly: the offscreen platform's own
    // enter events depend on where earlier tests left its pointer).
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10),
                      screen->btn_exit->mapToGlobal(QPointF(10, 10)));
    // Stan is 1 while the pointer is over the button. Closing hides the button without a leave
    // event from this test, so showing the screen again has to put the state back.
    QApplication::sendEvent(screen->btn_exit, &enter);
    ASSERT_EQ(screen->btn_exit->Stan(), 1);
    clickButton(screen->btn_exit);
    ASSERT_FALSE(screen->isVisible());
    // The learner comes back from the main menu, the pointer elsewhere.
    QCursor::setPos(QPoint(5, 300));
    showKind(70);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    EXPECT_EQ(screen->btn_exit->Stan(), 0);
    const QPoint centre = screen->btn_exit->geometry().center();
    // Checks the painted button as well as its state, since the state could be reset without the
    // button being drawn again.
    EXPECT_EQ(screen->grab().toImage().pixelColor(centre).rgb(), ButtonFrameColour(43, 0, 0).rgb());
}

TEST_F(SelectiveChoice, EnterAndOkOpenTheSelectedTextOnItsFirstTab) {
    mc = std::make_unique<CountingScreen>();
    RegisterExerciseScreen("MC", mc.get());
    std::vector<std::string> st;
    for (int n : {1, 2})
        for (const char* code : {"MC", "TF"})
            for (const std::string& line : exerciseLines(n, code))
                st.push_back(line);
    loadCourse({"1=1=1=Pierwszy=", "2=1=1=Drugi="}, st);
    showKind(40, false);
    // Both texts have level 1, so the name decides, and text 2 comes first although it was loaded
    // second. This keeps row number and text number apart in the checks below.
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"Drugi", "Pierwszy"}));

    QTest::keyClick(screen.get(), Qt::Key_Return);
    EXPECT_EQ(Lesson.LessonKey, "tek_2");
    EXPECT_EQ(Lesson.CurrentStoredName, "Drugi");
    EXPECT_EQ(Lesson.TabCount, 2);
    EXPECT_EQ(Lesson.CurrentTab, 1);
    EXPECT_EQ(Lesson.CurrentExerciseLine, 3) << "text 2's first exercise";
    EXPECT_EQ(Lesson.CurrentSlot, ResultsStore.Results[2].Slot);
    EXPECT_EQ(mc->prepared, 1);

    // The exercise screen is hidden again and the choice screen brought forward, so that the next
    // click goes to a window in use.
    mc->hide();
    screen->activateWindow();
    QTest::mouseClick(screen->pb1, Qt::LeftButton, {}, rowCentre(2));
    clickButton(screen->B_OK);
    EXPECT_EQ(Lesson.LessonKey, "tek_1");
    EXPECT_EQ(Lesson.CurrentExerciseLine, 1);
    EXPECT_EQ(mc->prepared, 2);

    // A double click on a row opens it too.
    mc->hide();
    QTest::mouseDClick(screen->pb1, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(Lesson.LessonKey, "tek_2");
    EXPECT_EQ(mc->prepared, 3);
}

TEST_F(SelectiveChoice, OtherUnitsOpenInTheirModulesScreens) {
    // Package 4 and picture exercise 7 make the two rows of kind 50, in that order by level;
    // dialogue 3 is the only row of kind 70. The second mode of each unit must not add a row.
    ResultsStore.Results = {record("zda_4", 50, 1, "A"), record("zda_4", 51, 1, "A"),
                            record("rpg_7", 54, 2, "B"), record("dia_3", 70, 1, "C"),
                            record("dia_3", 73, 1, "C")};
    ResultsStore.Results[0].Slot = 0;
    showKind(50);
    QTest::keyClick(screen.get(), Qt::Key_Return);
    // The recorder opens nothing, so the choice screen is still up and the second row can be
    // chosen straight away.
    QTest::mouseClick(screen->pb1, Qt::LeftButton, {}, rowCentre(2));
    QTest::keyClick(screen.get(), Qt::Key_Return);
    EXPECT_EQ(Lesson.LessonKey, "rpg_7");
    EXPECT_EQ(Lesson.CurrentType, 54);
    EXPECT_EQ(Lesson.CurrentStoredName, "B");
    showKind(70);
    QTest::keyClick(screen.get(), Qt::Key_Return);
    EXPECT_EQ(Lesson.LessonKey, "dia_3");
    EXPECT_EQ(Lesson.CurrentType, 70);
    // The package is opened by its mode, 50, but the dialogue by a tab counted from 0, so type 70
    // becomes tab 0. The picture exercise takes only its number.
    EXPECT_EQ(opened, (std::vector<std::string>{"zda 4 50", "rpg 7", "dia 3 0"}));
}

// ---- Help, closing and coming back --------------------------------------------------------------

TEST_F(SelectiveChoice, HelpNamesTheKindsTopicAndPage) {
    struct Case {
        int kind;
        bool film;
        const char* topic;
        const char* anchor;
    };
    // Only kind 40 has two topics, one with films and one without, and both share the same page
    // anchor.
    for (const Case& c :
         {Case{40, true, "HH_Tekst 8", "filmy"}, Case{40, false, "HH_Tekst 9", "filmy"},
          Case{50, true, "HH_Tekst 10", "zda"}, Case{70, true, "HH_Tekst 11", "kon"}}) {
        topics.clear();
        helpPages.clear();
        showKind(c.kind, c.film);
        // The button asks for the topic and F1 for the page. Each list must hold exactly one
        // entry, so neither action may trigger the other as well.
        clickButton(screen->btn_help);
        QTest::keyClick(screen.get(), Qt::Key_F1);
        EXPECT_EQ(topics, std::vector<std::string>{c.topic}) << c.kind;
        EXPECT_EQ(helpPages,
                  std::vector<std::string>{course.dir() + "Htm_r\\h_comp.html#" + c.anchor})
            << c.kind;
    }
}

TEST_F(SelectiveChoice, TheSentencesAndConversationsButtonsKeepTheFilmChoice) {
    // Kind 40 sets the film choice to false; the next two calls pass true, which has to be
    // ignored. The old choice is then still there when the learner returns to the texts.
    ShowSelectiveChoice(40, false, "gfx_r\\menu_records.bmp");
    ShowSelectiveChoice(50, true, "gfx_r\\menu_sentences.bmp");
    EXPECT_FALSE(screen->WithFilm);
    EXPECT_EQ(screen->ChoiceKind, 50);
    EXPECT_EQ(screen->Image1->Picture().pixel(10, 10) & 0xFFFFFF,
              QColor(230, 200, 220).rgb() & 0xFFFFFF);
    ShowSelectiveChoice(70, true, "gfx_r\\menu_konwersacje.bmp");
    EXPECT_FALSE(screen->WithFilm);
    EXPECT_EQ(screen->Image1->Picture().pixel(10, 10) & 0xFFFFFF,
              QColor(220, 220, 190).rgb() & 0xFFFFFF);
}

TEST_F(SelectiveChoice, TheExitButtonClosesAndReleasesTheBackground) {
    showKind(70);
    // Makes sure that a picture was loaded, so that the empty one after closing shows it was
    // really released.
    ASSERT_FALSE(screen->Image1->Picture().isNull());
    clickButton(screen->btn_exit);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(screen->Image1->Picture().isNull());
}

TEST_F(SelectiveChoice, ComingBackHidesTheMediaWindowAndRefreshesTheSummary) {
    ResultsStore.Results = {record("dia_1", 70, 1, "A"), record("dia_2", 70, 1, "B")};
    showKind(70);
    QTest::mouseClick(screen->pb1, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_FALSE(screen->lbl_info->text().contains(QStringLiteral("55%")));
    // Meanwhile the dialogue was worked on, with its media window open.
    Windows.MediaWindowShown = true;
    ResultsStore.Results[1].Attempts = 1;
    ResultsStore.Results[1].Score = 55;
    // Sent directly, so the test does not depend on how the platform hands out window focus. The
    // table was altered without telling the screen; activation alone has to bring the new values
    // in.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(screen.get(), &activate);
    EXPECT_FALSE(Windows.MediaWindowShown);
    // The refresh must not jump back to the first row, as showing the list anew would.
    EXPECT_EQ(screen->SelectedRow(), 2);
    EXPECT_TRUE(screen->lbl_info->text().contains(QStringLiteral("55%")));
    const QImage shot = screen->grab().toImage();
    EXPECT_TRUE(showsPicture(shot, QPoint(80, 140), BuiltinPicture("rob_yes")));
}

// ---- Screenshots on the demo course
// ---------------------------------------------------------------

TEST_F(SelectiveChoice, ScreenshotsOnTheDemoCourse) {
    // The environment variable takes the place of the path built in at compile time. Without the
    // course folder the test is skipped and does not fail.
    const QString demo =
        qEnvironmentVariable("VANDOREL_DEMO_COURSE", QStringLiteral(VANDOREL_DEMO_COURSE));
    if (!QDir(demo).exists()) GTEST_SKIP() << "no demo course at " << demo.toStdString();
    const QString output =
        qEnvironmentVariable("VANDOREL_SCREENSHOTS", QStringLiteral(VANDOREL_SCREENSHOTS));
    QDir().mkpath(output);
    // File names are joined straight on to ProgramDir, so it needs the closing slash. The cache is
    // cleared because SetUp filled it with the small course's paths.
    G.ProgramDir = demo.toStdString() + "/";
    ClearPathCache();
    // Pictures, texts and groups loaded by SetUp belong to the small course, so they are loaded
    // again here before the demo course's tables and results are built.
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    LoadInterfaceTexts();
    LoadNames();
    LoadGroups();
    LoadCourse();
    BuildResultsTable();
    // Some work done, for the marks and the summary.
    for (TCW_Info& r : ResultsStore.Results)
        if (r.Key == "tek_1" || r.Key == "rpg_1" || r.Key == "dia_1") {
            r.Attempts = 1;
            r.Score = 80;
            // Type 41 stays unfinished, so a summary can show both finished and unfinished work.
            r.Done = r.Type == 41 ? 0 : 1;
        }

    struct Shot {
        int kind;
        bool film;
        const char* file;
    };
    for (const Shot& shot :
         {Shot{40, true, "selective_films.png"}, Shot{40, false, "selective_recordings.png"},
          Shot{50, true, "selective_sentences.png"},
          Shot{70, true, "selective_conversations.png"}}) {
        showKind(shot.kind, shot.film);
        ASSERT_FALSE(screen->Image1->Picture().isNull()) << shot.file;
        EXPECT_FALSE(screen->ChoiceList.empty()) << shot.file;
        EXPECT_TRUE(screen->grab().save(output + "/" + shot.file));
    }

    // The first recording's text with eight exercises, all tried: the longest summary, first
    // as it opens, then scrolled to its end.
    showKind(40, false);
    ASSERT_FALSE(screen->ChoiceList.empty());
    // The key is copied, not referred to, because the next call works on the records it comes
    // from.
    const std::string key =
        ResultsStore.Results[static_cast<size_t>(screen->ChoiceList[0] - 1)].Key;
    MakeLongestTextSummary(key);
    showKind(40, false);
    // The list is built anew from the changed table, so this makes sure that the first row is
    // still the same text before its summary is looked at.
    ASSERT_EQ(ResultsStore.Results[static_cast<size_t>(screen->ChoiceList[0] - 1)].Key, key);
    ASSERT_EQ(screen->lbl_info->text().count('\n'), 8);
    EXPECT_TRUE(screen->lbl_info->btn_dn->isVisible());
    EXPECT_TRUE(screen->grab().save(output + "/selective_long_summary.png"));
    // The arrow disappears once the last line is in view, and that ends the loop.
    while (screen->lbl_info->btn_dn->isVisible())
        clickButton(screen->lbl_info->btn_dn);
    EXPECT_TRUE(screen->grab().save(output + "/selective_long_summary_end.png"));
}

} // namespace
