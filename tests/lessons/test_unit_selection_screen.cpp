/*
 * Drives the real unit selection window without a person: each test fills the global course and
 * results table, shows the screen, sends it clicks, keys, wheel turns or window events, then
 * checks widgets, pixels and global state. The fixture builds a small course on disk, sets the
 * globals, creates the windows and undoes all of it afterwards. Groups, records and navigation
 * hooks must be in place before the screen is shown, because showing it saves the table and then
 * reads it back. List entries point into the table by one-based record numbers, so an entry's
 * record is found at index Record - 1. The demo course test stands outside the fixture and does
 * its own setting up and clearing.
 */
#include "app/course_loading.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/installation.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "lessons/dispatcher.h"
#include "lessons/print_results_dialog.h"
#include "lessons/unit_opening.h"
#include "lessons/unit_selection_screen.h"
#include "media/media_window.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/rounding.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "support/accessible_walk.h"
#include "support/fixture_course.h"
#include "support/longest_summary.h"
#include "support/modal_watcher.h"
#include "support/print_dialog.h"
#include "support/printers.h"
#include "support/screen_doubles.h"
#include "support/scripted_peer.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The fixture paints the whole background picture in this one colour. Expected pictures are
// composed over the same colour, so their transparent parts can be compared with a shot of the
// window.
const QColor kBackground(250, 246, 238);

// Builds one results record with just the fields that matter here. Attempts, Done and LastMoment
// keep their defaults, so a test that needs a practised unit sets them itself.
TCW_Info unit(const std::string& key, int type, int level, int score, const std::string& group,
              const std::string& name = "", int slot = 0) {
    TCW_Info r;
    r.Key = key;
    r.Type = type;
    r.Level = level;
    r.Score = score;
    r.GroupCode = group;
    // Without a name the key doubles as the stored name: unit("rpg_1", 54, 1, 0, "A") is stored as
    // "rpg_1".
    r.StoredName = name.empty() ? key : name;
    r.Slot = slot;
    return r;
}

// A picture drawn over the plain background, as a list draws it.
QImage onBackground(const QImage& picture, const QColor& background = kBackground) {
    // RGB32 has no transparency, so painting here settles each see-through pixel to the background
    // colour. Compared directly, a transparent pixel would bring its raw colour values instead of
    // what a viewer sees.
    QImage composed(picture.size(), QImage::Format_RGB32);
    composed.fill(background);
    QPainter painter(&composed);
    painter.drawImage(0, 0, picture);
    return composed;
}

// Whether the part of the shot at `at` shows the picture (within a small rounding error).
bool shows(const QImage& shot, QPoint at, const QImage& expected) {
    // The expected picture must fit inside the shot from this point on, since a pixel read outside
    // an image has no defined value. Comparison stops at the first pixel that differs too much.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = shot.pixel(at.x() + x, at.y() + y);
            const QRgb b = expected.pixel(x, y);
            // Each channel is judged alone and may differ by up to 3: 100 against 103 passes, 100
            // against 104 fails the whole picture.
            if (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 ||
                std::abs(qBlue(a) - qBlue(b)) > 3)
                return false;
        }
    return true;
}

// Turns the wheel over a control by `angle` (120 a notch; positive is forward).
void turnWheel(QWidget* control, int angle) {
    // The event goes straight to the control and is handled before the call returns, so the result
    // can be checked on the next line and the real pointer position does not matter. Only the
    // angle is filled in; the pixel distance stays empty.
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
}

// The number of dark (text) pixels in a rectangle of a shot.
int darkPixels(const QImage& shot, const QRect& area) {
    // QRect's bottom and right are the last coordinates inside the rectangle, hence the inclusive
    // loops. A rectangle of height 0 has its bottom above its top, so nothing is read and the
    // count is 0; the check of the blank strip under the summary relies on that when the lines
    // fill the box exactly.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // All three channels must be below 100. The background (250, 246, 238) is far from
            // that, and the pale edges of smoothed letters are left out too, so the count is a
            // lower bound for the text drawn.
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++n;
        }
    return n;
}

// The interface texts with long names for the seven text-exercise types (texts 29 to 35).
void writeLongTypeNames(FixtureCourse& course) {
    // Writes a complete set of 133 texts, not just the seven long ones, because the file replaces
    // the one the fixture wrote.
    std::vector<std::string> texts;
    for (int n = 1; n <= 133; ++n) {
        const std::string name = n >= 29 && n <= 35
                                     ? "Przyporzadkowanie wyrazow do kategorii " + std::to_string(n)
                                     : "Tekst " + std::to_string(n);
        // The file's form is number, two equals signs, text and a closing equals sign, as in
        // "1==Tekst 1=".
        texts.push_back(std::to_string(n) + "==" + name + "=");
    }
    course.write("Lang_r/0/infa_r.txt", texts);
    // SetUp has already loaded the short texts, so the new file has no effect until it is loaded
    // again.
    LoadInterfaceTexts();
}

// The longest summary a text gives: eight exercises, each tried hundreds of times, none done.
std::vector<TCW_Info> textOfEightExercises(const std::string& key, const std::string& group) {
    std::vector<TCW_Info> records;
    // The eight records share one key, which makes the screen show them as a single entry. Type 45
    // comes twice, so a text may hold two exercises of the same type.
    for (int type : {40, 41, 42, 43, 44, 45, 46, 45}) {
        TCW_Info r = unit(key, type, 1, 100, group, "Na dworcu");
        r.Attempts = 999;
        r.Done = 0;
        r.LastMoment = 45000.5;
        records.push_back(r);
    }
    return records;
}

// The course, results table, navigation hooks, lesson and program settings are globals shared by
// the whole test program. Resetting them both before and after each test keeps one test's groups
// or records from reaching the next.
class SelectionScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Old state is cleared first, then the files are written, then the globals are pointed at
        // them. The loading calls further down depend on both the files and the folders being in
        // place.
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        course.writeInstallation();
        course.writeInterface(0);
        course.writePicture("Lang_r/0/gfx_r/wybor_cw_rozum_a.bmp", 800, 600, kBackground);
        G.ProgramDir = course.dir();
        G.LangDir = LangDirOf(0);
        G.EditionLetter = "a";
        // The edition code also names the results file in the learner's folder, here "1/lwa2_55",
        // and it is part of the requests sent to the class server. Tests that spell out either one
        // must change with it.
        G.EditionCode = "lwa2_55";
        G.Edition = 1;
        G.WindowCaption = "Kurs";
        // "1/" is appended without a separator, so the course folder's path has to end with one.
        // The folder is created here because saving the results writes into it.
        G.LearnerDir = course.dir() + "1/";
        QDir().mkpath(QString::fromStdString(G.LearnerDir));
        // The holder and its button pictures come before the screen and go after it, so the screen
        // never exists without them.
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        LoadInterfaceTexts();
        form20 = std::make_unique<TForm20>();
        screen = std::make_unique<TWyborZdanForm>();
        // The hooks only record what they were asked to open, so no help window appears during a
        // test. They capture the fixture, which is why TearDown has to empty Navigation before the
        // fixture is destroyed.
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
        Navigation.OpenInformation = [this](const std::string& topic, int) {
            topics.push_back(topic);
        };
    }
    void TearDown() override {
        // The windows go first, in the reverse order of their making. The screen's entries are
        // numbers into the results table, and the table is emptied only once no screen is left
        // that could look them up.
        screen.reset();
        form20.reset();
        holder.reset();
        ResultsStore.Results.clear();
        Course = {};
        // Drops the hooks together with the fixture pointer they hold; a hook left behind would
        // write into a destroyed fixture.
        Navigation = {};
        ResultsStore = {};
        ResetLesson();
        ResetGlobals();
    }

    // Saves the table as the learner's file (the screen reads it when shown) and opens the
    // screen in a view, as the main menu does.
    void openScreen(bool resultsView) {
        // Saving has to come before showing. The screen takes its table from the learner's file,
        // so records that a test merely put in memory would otherwise be replaced by whatever the
        // file holds.
        SaveResults();
        // Only the view is passed, so the form made in SetUp has to exist by now. True asks for
        // the results view, which the screen reports as View 2, and false for the exercise view.
        ShowSelectionScreen(resultsView);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        QTest::mouseMove(screen.get(), QPoint(450, 585)); // away from every control
    }
    // Activation is what makes the screen refresh its scores and marks when the learner returns
    // from a unit. Sending the event directly keeps the tests independent of how the platform
    // hands out window focus.
    void activate() {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(screen.get(), &event);
    }
    // Grabbing draws the window with its child controls into a picture, so coordinates in the shot
    // are window coordinates, not those of a list.
    QImage shot() { return screen->grab().toImage(); }
    // The middle of a row of a list.
    static QPoint row(int n) { return QPoint(150, n * 18 + 9); }
    // Where a right-list row's pictures stand on the window.
    static QPoint rightAt(int x, int rowNumber) {
        // The right list starts at (362, 164), its rows are 18 pixels high and a picture stands
        // one pixel below the row's top. So rightAt(38, 1) is (400, 183). In the exercise view the
        // columns are 0 for the level mark, 19 for the practised mark and 38 for the kind of unit.
        return QPoint(362 + x, 164 + rowNumber * 18 + 1);
    }
    // Gives the keys in the order shown, following each entry to its record. Two exercises under
    // one key, such as a pair of "rpg_1" records, give the key twice.
    std::vector<std::string> rightKeys() const {
        std::vector<std::string> keys;
        for (const TUnitEntry& entry : screen->RightEntries)
            keys.push_back(ResultsStore.Results[entry.Record - 1].Key);
        return keys;
    }

    // Members are destroyed in reverse order, so the course, being first, outlasts the windows and
    // lists declared after it.
    FixtureCourse course;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TWyborZdanForm> screen;
    // Both lists keep the order of the calls: pages asked for through F1 land here, topics asked
    // for through the help button in the next one.
    std::vector<std::string> helpPages;
    std::vector<std::string> topics;
};

} // namespace

TEST_F(SelectionScreen, TheWindowAndItsControlsStandInTheirPlaces) {
    // A group is a title and a code. Units join it through their GroupCode, so the "DOM" here and
    // in the record below must match.
    Course._grupy = {{"Dom", "DOM"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 0, "DOM")};
    openScreen(false);
    EXPECT_EQ(screen->size(), QSize(800, 600));
    EXPECT_TRUE(screen->windowFlags() & Qt::FramelessWindowHint);
    // Both boxes are a whole number of 18-pixel rows plus one pixel: 12 * 18 + 1 = 217 on the left
    // and 18 * 18 + 1 = 325 on the right. The scrolling tests count on these 12 and 18 rows.
    EXPECT_EQ(screen->pb_dzialy2->geometry(), QRect(47, 76, 274, 217));
    EXPECT_EQ(screen->pb_paczki->geometry(), QRect(362, 164, 379, 325));
    EXPECT_EQ(screen->lbl_info->geometry(), QRect(47, 346, 274, 140));
    EXPECT_EQ(screen->B_OK->BitmapNormal(), 47);
    EXPECT_EQ(screen->b_zamknij->BitmapNormal(), 43);
    EXPECT_EQ(screen->btn_help->BitmapNormal(), 44);
    for (TFCSImage1* arrow : {screen->L_btn_up, screen->L_btn_dn, screen->btn_up, screen->btn_dn}) {
        // A held arrow waits 250 before its first repeat and 60 between later ones. The held-arrow
        // test reads the same two values from its timer.
        EXPECT_EQ(arrow->InitRepeatpause, 250u);
        EXPECT_EQ(arrow->Repeatpause, 60u);
    }
    // The two view buttons stay hidden, so tests that change the view call their click handlers
    // directly instead of clicking.
    EXPECT_FALSE(screen->btn_cwicz->isVisible());
    EXPECT_FALSE(screen->btn_wyniki->isVisible());
    // Local mode: no option pair.
    EXPECT_FALSE(screen->cb_lekcje->isVisible());
    EXPECT_FALSE(screen->cb_caly_material->isVisible());
    EXPECT_FALSE(screen->Label1->isVisible());
    // The background picture shows where no control is.
    EXPECT_EQ(shot().pixel(10, 590) & 0xFFFFFF, kBackground.rgb() & 0xFFFFFF);
    // The close button closes the screen and releases the background.
    QTest::mouseClick(screen->b_zamknij, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(screen->img_tlo->Picture().isNull());
}

TEST_F(SelectionScreen, ATextOfFourExercisesIsOneEntryWithTheirMeanAndItsPractisedMark) {
    Course._grupy = {{"Dom", "DOM"}};
    Course._nazwy_cw = {{"W kuchni", "W kuchni"}};
    // Four records with one "tek_" key become one entry, while the picture exercise stays an entry
    // of its own: five records, two rows.
    ResultsStore.Results = {
        unit("tek_3", 40, 2, 100, "DOM", "W kuchni", 1),
        unit("tek_3", 41, 2, 50, "DOM", "W kuchni", 2),
        unit("tek_3", 42, 2, 25, "DOM", "W kuchni", 3),
        unit("tek_3", 46, 2, 0, "DOM", "W kuchni", 4),
        unit("rpg_1", 54, 1, 10, "DOM", "PK001"),
    };
    openScreen(false);
    ASSERT_EQ(screen->RightEntries.size(), 2u);
    // The sum is 175 and 175 / 4 = 43.75, so a text's mean is cut down, not rounded; later 57.5
    // becomes 57. The entry points at record 4, the last of the text's four, counted from one.
    EXPECT_EQ(screen->RightEntries[0], (TUnitEntry{4, 43})); // (100 + 50 + 25 + 0) / 4
    EXPECT_EQ(screen->RightEntries[1], (TUnitEntry{5, 10}));
    QImage picture = shot();
    EXPECT_TRUE(shows(picture, rightAt(0, 0), onBackground(BuiltinPicture("poz_2"))));
    // Scores alone do not make a text practised. Three of these records have a score above zero
    // but no attempts, and the mark is still "rob_no".
    EXPECT_TRUE(shows(picture, rightAt(19, 0), onBackground(BuiltinPicture("rob_no"))));
    EXPECT_TRUE(shows(picture, rightAt(38, 0), onBackground(BuiltinPicture("zda_tek"))));
    EXPECT_TRUE(shows(picture, rightAt(38, 1), onBackground(BuiltinPicture("img_rpg"))));

    // One of the four exercises is done: back on the screen, the text is practised and its
    // mean follows the new score; the picture exercise is not.
    ASSERT_GE(StoreResult(80, "tek_3", 42, 3, true), 0);
    SaveResults();
    activate();
    EXPECT_EQ(screen->RightEntries[0], (TUnitEntry{4, 57})); // (100 + 50 + 80 + 0) / 4
    picture = shot();
    // One practised exercise out of four is enough for the text's mark.
    EXPECT_TRUE(shows(picture, rightAt(19, 0), onBackground(BuiltinPicture("rob_yes"))));
    EXPECT_TRUE(shows(picture, rightAt(19, 1), onBackground(BuiltinPicture("rob_no"))));

    // Choosing the text shows the summary of all its exercises.
    QTest::mouseClick(screen->pb_paczki, Qt::LeftButton, {}, row(0));
    // The summary comes in code page 1250 with carriage returns between its lines, while the box
    // holds Unicode text with line feeds. Both have to be converted before they can be compared.
    QString summary = FromCp1250(UnitSummary("tek_3", 40));
    summary.replace('\r', '\n');
    EXPECT_EQ(screen->lbl_info->text(), summary);
    // One line break for each of the four exercises; the text of eight exercises gives 8 in the
    // same way.
    EXPECT_EQ(screen->lbl_info->text().count('\n'), 4);
    EXPECT_TRUE(screen->B_OK->isVisible());
}

// The summary box shows whole lines; what does not fit scrolls with its arrows and the wheel.
TEST_F(SelectionScreen, TheLongestSummaryOfATextScrollsInWholeLines) {
    // The long names have to be loaded before the row is chosen, since the summary's lines are
    // made from them.
    writeLongTypeNames(course);
    Course._grupy = {{"Dom", "DOM"}};
    ResultsStore.Results = textOfEightExercises("tek_1", "DOM");
    openScreen(false);
    // The second pass starts with the box scrolled almost to its end by the first. Choosing the
    // row again in the results view must bring it back to the top, which the hidden up arrow and
    // the count from TopLine 1 confirm.
    for (bool resultsView : {false, true}) {
        if (resultsView) screen->btn_wynikiClick();
        QTest::mouseClick(screen->pb_paczki, Qt::LeftButton, {}, row(0));
        TSummaryBox* box = screen->lbl_info;
        ASSERT_EQ(box->text().count('\n'), 8);
        const int lines = static_cast<int>(box->Lines().size());
        const int visible = box->VisibleLines();
        const int line = box->LineHeight();
        ASSERT_GT(lines, visible) << "eight long lines do not fit 140 pixels";
        // The division drops the remainder, so only whole lines are shown. With a line height of
        // 16, for example, 140 / 16 gives 8 lines and leaves 12 blank pixels at the bottom.
        EXPECT_EQ(visible, 140 / line);
        EXPECT_FALSE(box->btn_up->isVisible());

        // The arrows stand inside the box and cover no other control.
        for (QWidget* arrow :
             {static_cast<QWidget*>(box->btn_up), static_cast<QWidget*>(box->btn_dn)}) {
            // An arrow's position is relative to the box it sits in. It is mapped to the window
            // first, because the box and its neighbours give their geometry in window coordinates.
            const QRect onWindow(box->mapTo(screen.get(), arrow->pos()), arrow->size());
            EXPECT_TRUE(box->geometry().contains(onWindow));
            // The background picture lies under all the controls and the box holds the arrows
            // itself, so those two are left out. Hidden controls may share the space and are
            // skipped as well.
            for (QWidget* other :
                 screen->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (other != box && other != screen->img_tlo && other->isVisible()) {
                    EXPECT_FALSE(other->geometry().intersects(onWindow))
                        << other->metaObject()->className();
                }
        }

        // No line is cut at the box's bottom; the last shown line is whole.
        const QRect textColumn(box->x(), box->y(),
                               box->width() - box->btn_dn->width() - TSummaryBox::kArrowGap,
                               box->height());
        // The measured column stops before the arrows and their gap, otherwise the arrows' own
        // dark pixels could pass for text. The last whole line must contain letters, and the strip
        // below it must contain none, which is how a half-shown line would be noticed.
        QImage picture = shot();
        EXPECT_GT(darkPixels(picture, QRect(textColumn.left(), box->y() + (visible - 1) * line,
                                            textColumn.width(), line)),
                  10);
        EXPECT_EQ(darkPixels(picture, QRect(textColumn.left(), box->y() + visible * line,
                                            textColumn.width(), box->height() - visible * line)),
                  0);
        ASSERT_TRUE(box->btn_dn->isVisible());

        // Every line can be brought into view: one arrow click or one wheel notch a line.
        QTest::mouseClick(box->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(box->TopLine(), 1);
        EXPECT_TRUE(box->btn_up->isVisible());
        // The arrow click above is the first step, so the count begins at 1 and the loop adds the
        // wheel notches.
        int steps = 1;
        // The down arrow disappears once the last line is in view, which ends the loop. The limit
        // of 50 keeps the test from running forever if the arrow stays.
        while (box->btn_dn->isVisible() && steps < 50) {
            turnWheel(box, -120);
            ++steps;
        }
        EXPECT_EQ(steps, lines - visible);
        EXPECT_EQ(box->TopLine() + visible, lines);
        picture = shot();
        EXPECT_GT(darkPixels(picture, QRect(textColumn.left(), box->y() + (visible - 1) * line,
                                            textColumn.width(), line)),
                  10)
            << "the summary's last line, shown last";
        EXPECT_EQ(darkPixels(picture, QRect(textColumn.left(), box->y() + visible * line,
                                            textColumn.width(), box->height() - visible * line)),
                  0);
        // One notch forward moves one line back, so the last line leaves the view and the down
        // arrow has to return.
        turnWheel(box, 120);
        EXPECT_EQ(box->TopLine() + visible, lines - 1);
        EXPECT_TRUE(box->btn_dn->isVisible());
    }
}

TEST_F(SelectionScreen, PictureAndOpenExercisesArePractisedByTheirOwnAttempts) {
    Course._grupy = {{"Dom", "DOM"}};
    // Records of these two kinds are not merged by key as texts are: four records give four rows,
    // each with its own practised mark.
    ResultsStore.Results = {
        unit("rpg_1", 54, 1, 0, "DOM", "PA"), unit("rpg_1", 54, 1, 0, "DOM", "PB"),
        unit("otw_1", 90, 1, 0, "DOM", "PC"), unit("otw_1", 90, 1, 0, "DOM", "PD")};
    // Indexes 1 and 3 are "PB" and "PD", the second exercise under each key, so a mark taken from
    // the key's first record would be noticed.
    ResultsStore.Results[1].Attempts = 1;
    ResultsStore.Results[3].Attempts = 2;
    openScreen(false);
    // Sort texts: the open exercises ("1") before the picture exercises ("31").
    ASSERT_EQ(rightKeys(), (std::vector<std::string>{"otw_1", "otw_1", "rpg_1", "rpg_1"}));
    const QImage picture = shot();
    // The open exercises move to the front, so the rows are PC, PD, PA, PB. The attempts set at
    // table indexes 3 and 1 therefore show on rows 1 and 3.
    const char* expected[] = {"rob_no", "rob_yes", "rob_no", "rob_yes"};
    for (int r = 0; r < 4; ++r)
        EXPECT_TRUE(shows(picture, rightAt(19, r), onBackground(BuiltinPicture(expected[r]))))
            << "row " << r;
    EXPECT_TRUE(shows(picture, rightAt(38, 0), onBackground(BuiltinPicture("Img_otw"))));
}

TEST_F(SelectionScreen, TwentyFiveUnitsScrollAndAClickAfterTwoStepsSelectsTheThird) {
    Course._grupy = {{"Obrazki", "G"}};
    // The units stay in numeric order although their keys are texts: the third entry is "rpg_3",
    // where sorting by key would put "rpg_10" before "rpg_2".
    for (int k = 1; k <= 25; ++k)
        ResultsStore.Results.push_back(unit("rpg_" + std::to_string(k), 54, 1, k, "G"));
    openScreen(false);
    ASSERT_EQ(screen->RightEntries.size(), 25u);
    EXPECT_TRUE(screen->btn_dn->isVisible());
    EXPECT_FALSE(screen->btn_up->isVisible());
    QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    // RightOffset counts the units scrolled off the top, so the first visible row now holds unit
    // 3.
    EXPECT_EQ(screen->RightOffset, 2);
    EXPECT_TRUE(screen->btn_up->isVisible());
    QTest::mouseClick(screen->pb_paczki, Qt::LeftButton, {}, row(0));
    // The choice is counted from one over the whole list: offset 2 + row 0 + 1 = 3. The matching
    // entry is at index 2, and a choice of 0 means that no unit is chosen.
    EXPECT_EQ(screen->RightSelected, 3);
    EXPECT_EQ(ResultsStore.Results[screen->RightEntries[2].Record - 1].Key, "rpg_3");
    EXPECT_TRUE(screen->Shape3->isVisible());
    EXPECT_EQ(screen->Shape3->geometry(), QRect(362, 164, 379, 18));
    // The focus frame lies exactly on the selection bar while the right list has the focus, and
    // both go out of sight together when the chosen row is scrolled away.
    EXPECT_EQ(screen->shp_focus->geometry(), screen->Shape3->geometry());
    EXPECT_EQ(screen->lbl_info->text(), FromCp1250(UnitSummary("rpg_3", 54)).replace('\r', '\n'));

    // Down to the end: the last unit on the last row, the down arrow gone, the chosen row
    // scrolled out of view with its bar.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    // With 25 units and 18 rows the offset ends at 25 - 18 = 7. Twelve clicks were made in all,
    // and those past the end change nothing.
    EXPECT_EQ(screen->RightOffset, 7);
    EXPECT_FALSE(screen->btn_dn->isVisible());
    EXPECT_FALSE(screen->Shape3->isVisible());
    EXPECT_FALSE(screen->shp_focus->isVisible());
    QTest::mouseClick(screen->pb_paczki, Qt::LeftButton, {}, row(17));
    EXPECT_EQ(screen->RightSelected, 25);
    // A click below the last row selects nothing.
    QTest::mouseClick(screen->pb_paczki, Qt::LeftButton, {}, QPoint(150, 18 * 18 + 3));
    EXPECT_EQ(screen->RightSelected, 25);
    QTest::mouseClick(screen->btn_up, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->RightOffset, 6);
    EXPECT_TRUE(screen->btn_dn->isVisible());
    // Unit 25 at offset 6 falls on row 25 - 6 - 1 = 18, one below the last visible row 17. The bar
    // still follows it to 164 + 324, but it has to stay hidden there.
    EXPECT_EQ(screen->Shape3->geometry().top(), 164 + 18 * 18);
    EXPECT_FALSE(screen->Shape3->isVisible());
}

TEST_F(SelectionScreen, TheWheelScrollsBothListsARowANotchWithinTheirEnds) {
    // 14 groups on the left (12 shown), the first with 25 units on the right (18 shown).
    for (int g = 1; g <= 14; ++g)
        Course._grupy.push_back({"Grupa " + std::to_string(g), "G" + std::to_string(g)});
    for (int k = 1; k <= 25; ++k)
        ResultsStore.Results.push_back(unit("rpg_" + std::to_string(k), 54, 1, k, "G1"));
    openScreen(false);
    // One turn of the wheel and the offset expected after it. The steps build on each other, so
    // their order matters.
    struct Step {
        int angle;
        int offset;
    };
    // Half a notch is remembered: the first -60 moves nothing and the second completes the row, 3
    // to 4. Big turns stop at the ends, ten notches forward at 0 and twenty back at 7, which is 25
    // units less 18 rows.
    const Step right[] = {{-120, 1}, {-240, 3}, {-60, 3},   {-60, 4},
                          {120, 3},  {1200, 0}, {-2400, 7}, {-120, 7}};
    for (const Step& step : right) {
        turnWheel(screen->pb_paczki, step.angle);
        EXPECT_EQ(screen->RightOffset, step.offset) << step.angle;
        // Each arrow is visible only while there is something left to scroll to on its side.
        EXPECT_EQ(screen->btn_up->isVisible(), step.offset > 0) << step.angle;
        EXPECT_EQ(screen->btn_dn->isVisible(), step.offset < 7) << step.angle;
    }
    // Fourteen groups on twelve rows leave offsets 0 to 2, so the third turn back changes nothing.
    const Step left[] = {{-120, 1}, {-120, 2}, {-120, 2}, {120, 1}, {240, 0}, {120, 0}};
    for (const Step& step : left) {
        turnWheel(screen->pb_dzialy2, step.angle);
        EXPECT_EQ(screen->LeftOffset, step.offset) << step.angle;
        EXPECT_EQ(screen->L_btn_dn->isVisible(), step.offset < 2) << step.angle;
    }
    // Scrolling chooses nothing.
    EXPECT_EQ(screen->LeftSelected, 1);
    // The left list chose its first group on opening and keeps it, while the right list still has
    // no unit chosen.
    EXPECT_EQ(screen->RightSelected, 0);
}

TEST_F(SelectionScreen, TheCloseButtonIsUnlitWhenTheScreenComesBack) {
    Course._grupy = {{"Dom", "A"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 0, "A")};
    openScreen(false);
    // The pointer comes over the button (sent directly: the offscreen platform's own
    // enter events depend on where earlier tests left its pointer).
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10),
                      screen->b_zamknij->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(screen->b_zamknij, &enter);
    // State 1 is the lit button. Making sure of it first matters, as the later check for 0 would
    // prove nothing if the button had never been lit.
    ASSERT_EQ(screen->b_zamknij->Stan(), 1);
    // The window is hidden while the button is still lit and no leave event is sent, so it is
    // showing the screen again that has to put the light out.
    QTest::mouseClick(screen->b_zamknij, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_FALSE(screen->isVisible());
    // The learner comes back from the main menu, the pointer elsewhere.
    QCursor::setPos(QPoint(5, 300));
    ShowSelectionScreen(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    EXPECT_EQ(screen->b_zamknij->Stan(), 0);
    // Picture 43 is this button's normal one. Its colour at the centre shows that the button was
    // also drawn unlit, not only that its state was reset.
    const QPoint centre = screen->b_zamknij->geometry().center();
    EXPECT_EQ(shot().pixelColor(centre).rgb(), ButtonFrameColour(43, 0, 0).rgb())
        << "the normal picture";
}

TEST_F(SelectionScreen, AHeldArrowRepeatsItsScrolling) {
    Course._grupy = {{"Obrazki", "G"}};
    for (int k = 1; k <= 30; ++k)
        ResultsStore.Results.push_back(unit("rpg_" + std::to_string(k), 54, 1, 0, "G"));
    // Replaces the arrow's timer with one that the test ticks by hand, so the number of repeats
    // does not depend on the machine's speed.
    auto timer = std::make_unique<ManualTimer>();
    // The arrow takes ownership on the next line. The plain pointer keeps the timer within reach
    // and is valid only as long as the arrow holds it.
    ManualTimer* manual = timer.get();
    screen->btn_dn->UseTimer(std::move(timer));
    openScreen(false);
    // Pressing starts the timer but scrolls nothing yet. The two ticks move the list to 2 and the
    // release adds the ordinary click's row, which makes 3; 30 units allow 12 rows of scrolling,
    // so no end gets in the way.
    QTest::mousePress(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(manual->interval, 250);
    manual->tick();
    EXPECT_EQ(manual->interval, 60);
    manual->tick();
    EXPECT_EQ(screen->RightOffset, 2);
    QTest::mouseRelease(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->RightOffset, 3);
    // A timer still running after the release would go on scrolling with no button held.
    EXPECT_FALSE(manual->running);
}

TEST_F(SelectionScreen, TheResultsViewDrawsBarsOfThreeQuartersOfThePercentHalvesToEven) {
    Course._grupy = {{"Obrazki", "G"}};
    struct Case {
        int percent;
        int width;
    };
    // Widths are three quarters of the percent, with halves going to the even number: 30 gives
    // 22.5 and 22, 10 gives 7.5 and 8, 50 gives 37.5 and 38, 2 gives 1.5 and 2. The 3 gives 2.25
    // and is rounded in the plain way.
    const Case cases[] = {{100, 75}, {30, 22}, {10, 8}, {50, 38}, {0, 0}, {2, 2}, {3, 2}};
    for (size_t k = 0; k < std::size(cases); ++k)
        ResultsStore.Results.push_back(
            unit("rpg_" + std::to_string(k + 1), 54, 1, cases[k].percent, "G"));
    openScreen(true);
    EXPECT_EQ(screen->View, 2);
    const QImage picture = shot();
    const QImage& bar = BuiltinPicture("img_progress");
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Row top, 4 pixels down to the bar and 5 more to its middle, which is why the bar picture
        // is read at height 5 below.
        const int y = 164 + static_cast<int>(k) * 18 + 4 + 5; // the bar's middle line
        // Each column is compared with the same column of the full picture, so a short bar must be
        // the picture's left part and not the whole of it squeezed. The mask drops the top byte,
        // which holds the opacity, before colours are compared. At 0% nothing is compared here and
        // only the white pixel after it counts.
        for (int x = 0; x < cases[k].width; ++x)
            ASSERT_EQ(picture.pixel(362 + 297 + x, y) & 0xFFFFFF, bar.pixel(x, 5) & 0xFFFFFF)
                << cases[k].percent << "% at " << x;
        // Past the bar the frame is empty (white).
        EXPECT_EQ(picture.pixel(362 + 297 + cases[k].width, y) & 0xFFFFFF, 0xFFFFFFu)
            << cases[k].percent << "%";
        // The frame's left edge, and the unit's icon at 19.
        EXPECT_NE(picture.pixel(362 + 295, y) & 0xFFFFFF, 0xFFFFFFu);
        // In this view the unit's icon stands at 19, the column that holds the practised mark in
        // the exercise view.
        EXPECT_TRUE(shows(picture, rightAt(19, static_cast<int>(k)),
                          onBackground(BuiltinPicture("img_rpg"))));
    }
    // The 100% unit's bar is 75 pixels wide: the frame's last white column comes right after.
    EXPECT_EQ(picture.pixel(362 + 372, 164 + 9) & 0xFFFFFF, 0xFFFFFFu);
    // The bar covers columns 297 to 371 of the list, as 297 + 75 = 372 is the first one after it.
    EXPECT_NE(picture.pixel(362 + 371, 164 + 9) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(SelectionScreen, TheLeftListShowsGroupMeansRoundedHalfToEven) {
    Course._grupy = {{"Pierwsza", "A"}, {"Druga", "B"}, {"Pusta", "C"}};
    // The pairs give the two halves that tell the rounding apart: plain rounding up would turn
    // 62.5 into 63, and cutting would turn 63.5 into 63.
    ResultsStore.Results = {
        unit("rpg_1", 54, 1, 62, "A"), unit("rpg_2", 54, 1, 63, "A"),  // 62.5 -> 62
        unit("rpg_3", 54, 1, 63, "B"), unit("rpg_4", 54, 1, 64, "B")}; // 63.5 -> 64
    openScreen(true);
    ASSERT_EQ(screen->LeftEntries.size(), 3u);
    EXPECT_EQ(screen->LeftEntries[0].Percent, 62);
    EXPECT_EQ(screen->LeftEntries[1].Percent, 64);
    // A group without any units is still listed, with 0 percent, so the mean has to cope with a
    // count of zero.
    EXPECT_EQ(screen->LeftEntries[2].Percent, 0);
    // The bars at 191 of each row: 62% is 46.5 -> 46 pixels, 64% is 48.
    const QImage picture = shot();
    const int widths[] = {46, 48, 0};
    for (int r = 0; r < 3; ++r) {
        // Middle of the row: rows start at 76 and are 18 high, so row 1 is read at 76 + 18 + 9 =
        // 103.
        const int y = 76 + r * 18 + 9;
        // A bar of width 0 has no last pixel to look at, so for the empty group only the white
        // after it is checked.
        if (widths[r] > 0) {
            EXPECT_NE(picture.pixel(47 + 191 + widths[r] - 1, y) & 0xFFFFFF, 0xFFFFFFu) << r;
        }
        EXPECT_EQ(picture.pixel(47 + 191 + widths[r], y) & 0xFFFFFF, 0xFFFFFFu) << r;
    }
    // The exercise view has no bars on the left.
    screen->btn_cwiczClick();
    QApplication::processEvents();
    EXPECT_NE(shot().pixel(47 + 191 + 46, 76 + 18 + 9) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(SelectionScreen, TheRightListIsSortedBySortTextThenItsLeadingTextsByLevel) {
    Course._grupy = {{"Dom", "G"}};
    // Pairs a stored name with the name that is shown and sorted by, so the record stored as "t3"
    // sorts as "Bank".
    Course._nazwy_cw = {
        {"t1", "Apteka"}, {"t2", "Zoo"}, {"t3", "Bank"}, {"d1", "Rozmowa"}, {"p1", "Obrazek"}};
    ResultsStore.Results = {
        unit("rpg_1", 54, 1, 0, "G", "p1"),
        unit("tek_1", 40, 10, 0, "G", "t1"), // level 10 sorts as "110": before level 2 as text
        unit("tek_2", 40, 2, 0, "G", "t2"),
        unit("tek_3", 40, 2, 0, "G", "t3"),
        unit("zda_1", 50, 1, 0, "G", "DZIAL=G=(1)"),
        unit("dia_1", 70, 3, 0, "G", "d1"),
    };
    // Sorted as text, "tek_1" of level 10 would come before the level 2 texts. The texts at the
    // front are then put in order of their level as a number, which moves it behind them, while
    // "Bank" keeps its place before "Zoo" because their levels are equal. The other kinds stay
    // where the text sort left them.
    openScreen(false);
    EXPECT_EQ(rightKeys(),
              (std::vector<std::string>{"tek_3", "tek_2", "tek_1", "dia_1", "rpg_1", "zda_1"}));
}

TEST_F(SelectionScreen, AClassroomLessonListsItsRecordsWithItsTextsByLevel) {
    // In network mode the left list shows the lessons given by the ClassroomChoice hook instead of
    // the course's groups, so no groups are set here.
    G.RunMode = kNetworkMode;
    ResultsStore.Results = {
        unit("tek_1", 40, 3, 90, "G"),
        unit("tek_1", 41, 3, 61, "G"), // text 1, level 3
        unit("tek_2", 40, 1, 40, "G"), // text 2, level 1
        unit("dia_1", 70, 1, 30, "G"),
    };
    // The hook has to be set before the screen opens, since the lessons are asked for while it is
    // being shown. Each lesson has a title, a code and the one-based numbers of its records.
    Navigation.ClassroomChoice = [] {
        TClassroomChoice choice;
        choice.Available = {{"Lekcja pierwsza", "L1", {2, 3, 4}}, {"Lekcja druga", "L2", {4}}};
        return choice;
    };
    openScreen(false);
    // Mode 2 stands for lessons and mode 1 for the whole course.
    EXPECT_EQ(ResultsStore.ChooserMode, 2);
    ASSERT_EQ(screen->LeftEntries.size(), 2u);
    EXPECT_EQ(screen->LeftEntries[1].Title, "Lekcja druga");
    EXPECT_EQ(ResultsStore.SelectedGroupTitle, "Lekcja pierwsza");
    EXPECT_EQ(ResultsStore.SelectedGroupCode, "L1");
    // Record 3, the level 1 text, comes before record 2, a text of level 3, and the dialogue
    // follows. The 75 is (90 + 61) / 2 = 75.5 cut down: the mean takes in record 1 as well,
    // although the lesson lists just record 2 of that text.
    EXPECT_EQ(screen->RightEntries, (std::vector<TUnitEntry>{{3, 40}, {2, 75}, {4, 30}}));
    EXPECT_TRUE(screen->pb_paczki->isVisible());
    EXPECT_FALSE(screen->cb_lekcje->isVisible()); // the whole course is not allowed
    QTest::mouseClick(screen->pb_dzialy2, Qt::LeftButton, {}, row(1));
    EXPECT_EQ(ResultsStore.SelectedGroupCode, "L2");
    // One record may belong to several lessons: number 4 is in both and is listed again here.
    EXPECT_EQ(screen->RightEntries, (std::vector<TUnitEntry>{{4, 30}}));
}

TEST_F(SelectionScreen, TheOptionPairSwitchesBetweenLessonsAndTheWholeCourse) {
    G.RunMode = kNetworkMode;
    Course._grupy = {{"Dom", "G"}, {"Miasto", "M"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 50, "G"), unit("rpg_2", 54, 1, 70, "M")};
    Navigation.ClassroomChoice = [] {
        TClassroomChoice choice;
        // Only with this permission are the two options shown; the lesson test before leaves it
        // out and the pair stays hidden.
        choice.WholeCourseAllowed = true;
        choice.Available = {{"Lekcja", "L1", {2}}};
        return choice;
    };
    openScreen(false);
    EXPECT_TRUE(screen->cb_lekcje->isVisible());
    EXPECT_TRUE(screen->cb_caly_material->isVisible());
    EXPECT_EQ(screen->Label1->text(), "Lekcje");
    EXPECT_EQ(screen->Label2->text(), QString::fromUtf8("Cały materiał"));
    EXPECT_TRUE(screen->cb_lekcje->Aktywny());
    EXPECT_FALSE(screen->cb_caly_material->Aktywny());
    EXPECT_EQ(ResultsStore.ChooserMode, 2);
    // One entry for the single lesson. The same list grows to the two course groups once the other
    // option is chosen, so its size shows where it was filled from.
    ASSERT_EQ(screen->LeftEntries.size(), 1u);

    QTest::mouseClick(screen->cb_caly_material, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(screen->cb_caly_material->Aktywny());
    EXPECT_FALSE(screen->cb_lekcje->Aktywny());
    EXPECT_EQ(ResultsStore.ChooserMode, 1);
    EXPECT_EQ(screen->LeftEntries.size(), 2u);
    // Changing the option rebuilds the left list and chooses its first entry, so the selected code
    // moves from the lesson's to the first group's.
    EXPECT_EQ(ResultsStore.SelectedGroupCode, "G");
    // Clicking the checked option changes nothing; the caption of the other switches back.
    QTest::mouseClick(screen->cb_caly_material, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ResultsStore.ChooserMode, 1);
    QTest::mouseClick(screen->Label1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ResultsStore.ChooserMode, 2);
    EXPECT_TRUE(screen->cb_lekcje->Aktywny());
}

TEST_F(SelectionScreen, AClassroomLearnerWithoutAvailableLessonsIsToldOnce) {
    G.RunMode = kNetworkMode;
    Course._grupy = {{"Dom", "G"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 50, "G")};
    // Has to be in place before the screen opens, because the message is modal and comes up inside
    // that call. Without it the test would wait for someone to close the message.
    ModalWatcher watcher;
    openScreen(false);
    EXPECT_EQ(watcher.texts,
              QStringList{QString::fromUtf8("Nie ma żadnych zadanych dostępnych lekcji.")});
    // The screen stays in lesson mode with empty lists. It does not fall back to the whole course,
    // although a group and a unit exist.
    EXPECT_EQ(ResultsStore.ChooserMode, 2);
    EXPECT_TRUE(screen->LeftEntries.empty());
    EXPECT_FALSE(screen->pb_paczki->isVisible());
    // A braced list in a range loop needs a single type, so each control is cast to its common
    // base.
    for (QWidget* hidden :
         {static_cast<QWidget*>(screen->L_btn_up), static_cast<QWidget*>(screen->L_btn_dn),
          static_cast<QWidget*>(screen->btn_up), static_cast<QWidget*>(screen->btn_dn),
          static_cast<QWidget*>(screen->Shape2), static_cast<QWidget*>(screen->Shape3),
          static_cast<QWidget*>(screen->shp_focus), static_cast<QWidget*>(screen->B_OK)})
        EXPECT_FALSE(hidden->isVisible());
    // The availability rule of an assignment's dates.
    EXPECT_TRUE(AssignmentAvailable(10.0, false, 20.0, 15.0));
    // The arguments are the start, a flag, the end and the present moment. The end itself still
    // counts as available, 20.0 but not 20.5. The flag lifts the start limit, so 9.5 passes, but
    // not the end limit, so 21.0 fails even with it.
    EXPECT_TRUE(AssignmentAvailable(10.0, false, 20.0, 20.0));
    EXPECT_FALSE(AssignmentAvailable(10.0, false, 20.0, 20.5));
    EXPECT_FALSE(AssignmentAvailable(10.0, false, 20.0, 9.5));
    EXPECT_TRUE(AssignmentAvailable(10.0, true, 20.0, 9.5));
    EXPECT_FALSE(AssignmentAvailable(10.0, true, 20.0, 21.0));
}

TEST_F(SelectionScreen, TheTwelveRowLeftBoxScrollsSoEveryGroupCanBeReached) {
    // Two groups more than the box has rows, each with one unit of the same number, so the right
    // list shows which group is really chosen.
    for (int g = 1; g <= 14; ++g) {
        const std::string code = "G" + std::to_string(g);
        Course._grupy.push_back({"Grupa " + std::to_string(g), code});
        ResultsStore.Results.push_back(unit("rpg_" + std::to_string(g), 54, 1, g, code));
    }
    openScreen(false);
    EXPECT_EQ(screen->pb_dzialy2->height() / 18, TWyborZdanForm::kLeftRows);
    EXPECT_TRUE(screen->L_btn_dn->isVisible());
    EXPECT_FALSE(screen->L_btn_up->isVisible());
    // 1 is the left list and 2 the right one; the left has the focus when the screen opens.
    EXPECT_EQ(screen->FocusedList(), 1);
    for (int i = 0; i < 13; ++i)
        QTest::keyClick(screen.get(), Qt::Key_Down);
    EXPECT_EQ(screen->LeftSelected, 14);
    // The list scrolls only as far as it must: group 14 on the last of 12 rows needs offset 2. The
    // bar is then on row 14 - 2 - 1 = 11.
    EXPECT_EQ(screen->LeftOffset, 2);
    EXPECT_EQ(ResultsStore.SelectedGroupCode, "G14");
    EXPECT_EQ(ResultsStore.Results[screen->RightEntries.at(0).Record - 1].Key, "rpg_14");
    EXPECT_EQ(screen->Shape2->geometry(), QRect(47, 76 + 11 * 18, 274, 18));
    EXPECT_TRUE(screen->Shape2->isVisible());
    EXPECT_EQ(screen->shp_focus->geometry(), screen->Shape2->geometry());
    EXPECT_FALSE(screen->L_btn_dn->isVisible());
    EXPECT_TRUE(screen->L_btn_up->isVisible());
    QTest::keyClick(screen.get(), Qt::Key_Down); // the last group: nothing further
    EXPECT_EQ(screen->LeftSelected, 14);

    // Up to the top scrolls back at the box's edge.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(screen.get(), Qt::Key_Up);
    // Twelve steps up from 14 lead to 2. Offset 2 shows groups 3 to 14, so only the last step
    // crosses the top edge and scrolls one row back, which puts the bar on row 0.
    EXPECT_EQ(screen->LeftSelected, 2);
    EXPECT_EQ(screen->LeftOffset, 1);
    EXPECT_EQ(screen->Shape2->geometry().top(), 76);
    // The arrows scroll without choosing; the bar leaves the box with its group.
    QTest::mouseClick(screen->L_btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->LeftOffset, 2);
    // Offset 2 hides groups 1 and 2, so the chosen group 2 and its bar are out of view, though the
    // choice itself remains.
    EXPECT_FALSE(screen->Shape2->isVisible());
    QTest::mouseClick(screen->L_btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen->LeftOffset, 2);
    QTest::mouseClick(screen->pb_dzialy2, Qt::LeftButton, {}, row(11));
    // Row 11 at offset 2 is group 11 + 2 + 1 = 14, so a click takes the scrolling into account
    // just as the bar does.
    EXPECT_EQ(screen->LeftSelected, 14);
    EXPECT_EQ(ResultsStore.SelectedGroupTitle, "Grupa 14");
}

TEST_F(SelectionScreen, TabMovesBetweenTheListsAndUpDownMoveTheChoice) {
    Course._grupy = {{"Dom", "A"}, {"Miasto", "B"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 0, "A"), unit("rpg_2", 54, 1, 0, "A"),
                            unit("rpg_3", 54, 1, 0, "B")};
    openScreen(false);
    EXPECT_EQ(screen->FocusedList(), 1);
    EXPECT_EQ(screen->RightSelected, 0);
    EXPECT_FALSE(screen->B_OK->isVisible());

    QTest::keyClick(screen.get(), Qt::Key_Tab);
    EXPECT_EQ(screen->FocusedList(), 2);
    // Moving to the right list with nothing chosen there picks its first unit. That in turn brings
    // up the OK button, which is visible only while a unit is chosen.
    EXPECT_EQ(screen->RightSelected, 1);
    EXPECT_TRUE(screen->B_OK->isVisible());
    EXPECT_EQ(screen->shp_focus->geometry(), QRect(362, 164, 379, 18));
    QTest::keyClick(screen.get(), Qt::Key_Down);
    EXPECT_EQ(screen->RightSelected, 2);
    EXPECT_EQ(screen->Shape3->geometry(), QRect(362, 182, 379, 18));
    QTest::keyClick(screen.get(), Qt::Key_Down); // the last unit
    // The choice stops at the last unit and does not wrap round to the first.
    EXPECT_EQ(screen->RightSelected, 2);
    QTest::keyClick(screen.get(), Qt::Key_Up);
    EXPECT_EQ(screen->RightSelected, 1);

    // Back to the left: its group is chosen again, which rebuilds the right list.
    QTest::keyClick(screen.get(), Qt::Key_Tab);
    EXPECT_EQ(screen->FocusedList(), 1);
    EXPECT_EQ(screen->LeftSelected, 1);
    EXPECT_EQ(screen->RightSelected, 0);
    EXPECT_FALSE(screen->B_OK->isVisible());
    EXPECT_FALSE(screen->Shape3->isVisible());
    EXPECT_TRUE(screen->lbl_info->text().isEmpty());
    EXPECT_EQ(screen->shp_focus->geometry(), QRect(47, 76, 274, 18));
    QTest::keyClick(screen.get(), Qt::Key_Down);
    EXPECT_EQ(screen->LeftSelected, 2);
    // Stepping to the next group fills the right list at once with that group's single unit,
    // without Enter or Tab.
    EXPECT_EQ(screen->RightEntries.size(), 1u);
    // Enter without a chosen unit opens nothing.
    QTest::keyClick(screen.get(), Qt::Key_Return);
    EXPECT_EQ(Lesson.LessonKey, "");
}

TEST_F(SelectionScreen, F1AndTheHelpButtonFollowTheView) {
    Course._grupy = {{"Dom", "A"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 0, "A")};
    openScreen(false);
    QTest::keyClick(screen.get(), Qt::Key_F1);
    QTest::mouseClick(screen->btn_help, Qt::LeftButton, {}, QPoint(5, 5));
    screen->btn_wynikiClick();
    QTest::keyClick(screen.get(), Qt::Key_F1);
    QTest::mouseClick(screen->btn_help, Qt::LeftButton, {}, QPoint(5, 5));
    // F1 asks for a page file and the button for a named topic, so each view gives one entry in
    // either list: the exercise view first, the results view second. The page path joins the
    // folder and the file with a backslash.
    EXPECT_EQ(helpPages, (std::vector<std::string>{course.dir() + "Htm_r\\h_comp.html",
                                                   course.dir() + "Htm_r\\h_stat.html"}));
    EXPECT_EQ(topics, (std::vector<std::string>{"HH_Tekst 5", "HH_Tekst 6"}));
}

TEST_F(SelectionScreen, EnterOpensTheChosenUnitByTheKeysPrefix) {
    Course._grupy = {{"Dom", "G"}};
    // Text 7 has one exercise, whose screen counts its openings.
    TCwiczenie exercise;
    // The text number in the exercise, 7, ties it to the key "tek_7", and its code "MC" leads to
    // the screen registered below.
    exercise.Header = "ST#7#pic#a#b#c#";
    exercise.TextField = "7";
    exercise.Code = "MC";
    exercise.Body = "MC#x#";
    Course._cwiczenia = {exercise};
    CountingScreen mcScreen(false);
    RegisterExerciseScreen("MC", &mcScreen);
    std::vector<std::string> opened;
    // Each hook writes down the name, number and extra argument it got, so one comparison covers
    // both which screen was asked for and with what.
    Navigation.OpenSentencePackage = [&](int n, int mode) {
        opened.push_back("zda " + std::to_string(n) + " " + std::to_string(mode));
    };
    Navigation.OpenPictureExercise = [&](int n) { opened.push_back("rpg " + std::to_string(n)); };
    Navigation.OpenDialogue = [&](int n, int tab) {
        opened.push_back("dia " + std::to_string(n) + " " + std::to_string(tab));
    };
    Navigation.OpenOpenExercise = [&](int n) { opened.push_back("otw " + std::to_string(n)); };
    // The class server's open exercise is fetched before its screen opens.
    ScriptedPeer server;
    // The script holds one answer for each of the two requests that opening "Otw_2005" sends: the
    // exercise's text for GO1 and "FALSE" for GO2. The text must later be found unchanged in
    // otwarte.txt.
    server.then({1, "1\r\n2\r\nobr:\r\nZadanie\r\n", true});
    server.thenLine("FALSE");
    ClassroomClient.Host = "127.0.0.1";
    // The port is taken from the scripted server, so the test does not need a fixed one to be
    // free.
    ClassroomClient.Port = server.port();
    Classroom.UserName = "ala";
    Classroom.UserPassword = "x";
    // The open exercise with a capital letter in its key is fetched from the class server, while
    // "otw_1" opens without any request. Both reach the same hook with the number from their key.
    ResultsStore.Results = {
        unit("tek_7", 40, 1, 0, "G", "Na dworcu", 5), unit("zda_3", 50, 1, 0, "G", "DZIAL=G=(3)"),
        unit("rpg_4", 54, 1, 0, "G", "PK004"),        unit("Otw_2005", 90, 2, 0, "G", "Serwerowe"),
        unit("otw_1", 90, 3, 0, "G", "Lokalne"),      unit("dia_2", 72, 1, 0, "G", "DIA_B")};
    openScreen(false);
    struct Case {
        std::string key;
        std::string call;
    };
    // The number after the underscore is what gets passed on. A sentence package also passes its
    // type, 50, and dialogue type 72 opens with 0 as its second argument.
    const Case cases[] = {{"zda_3", "zda 3 50"},
                          {"rpg_4", "rpg 4"},
                          {"Otw_2005", "otw 2005"},
                          {"otw_1", "otw 1"},
                          {"dia_2", "dia 2 0"}};
    const std::vector<std::string> keys = rightKeys();
    for (const Case& c : cases) {
        // Six entries fit without scrolling, so the position in the list is also the row to click.
        // A missing key gives the list's size, which the next check refuses before a wrong row is
        // clicked.
        const int r = static_cast<int>(std::find(keys.begin(), keys.end(), c.key) - keys.begin());
        ASSERT_LT(r, static_cast<int>(keys.size())) << c.key;
        opened.clear();
        QTest::mouseClick(screen->pb_paczki, Qt::LeftButton, {}, row(r));
        QTest::keyClick(screen.get(), Qt::Key_Return);
        EXPECT_EQ(opened, std::vector<std::string>{c.call}) << c.key;
        // Looked up after the unit has opened. A reference into the table taken earlier would be
        // lost if the table were filled again in between.
        const TCW_Info& record = ResultsStore.Results[screen->RightEntries[r].Record - 1];
        EXPECT_EQ(Lesson.LessonKey, c.key);
        EXPECT_EQ(Lesson.CurrentType, record.Type);
        EXPECT_EQ(Lesson.CurrentSlot, 0);
        EXPECT_EQ(Lesson.CurrentStoredName, record.StoredName);
    }

    // Exactly two requests over the whole loop, so none of the other units turned to the server.
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{"GO1:ala#x#lwa2_55#2005#", "GO2:ala#x#lwa2_55#2005#"}));
    EXPECT_EQ(ReadFileBytes(G.LearnerDir + "otwarte.txt"), "1\r\n2\r\nobr:\r\nZadanie\r\n");
    // TearDown does not name the class client or the class data, so they are put back here;
    // otherwise later tests would start with this server's address and user.
    ClassroomClient.Host.clear();
    ClassroomClient.Port = kClassroomPort;
    Classroom = {};

    // A text goes through the dispatcher, which opens its first exercise.
    const int text = static_cast<int>(std::find(keys.begin(), keys.end(), "tek_7") - keys.begin());
    opened.clear();
    QTest::mouseDClick(screen->pb_paczki, Qt::LeftButton, {}, row(text));
    // None of the hooks is called for a text. The registered exercise screen is prepared instead,
    // which its counter shows below.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Lesson.LessonKey, "tek_7");
    EXPECT_EQ(Lesson.CurrentStoredName, "Na dworcu");
    EXPECT_EQ(Lesson.TabCount, 1);
    EXPECT_EQ(Lesson.CurrentTab, 1);
    // The slot comes from the text's record, made with slot 5, while the units opened before it
    // left 0.
    EXPECT_EQ(Lesson.CurrentSlot, 5);
    EXPECT_EQ(Lesson.CurrentType, 40);
    EXPECT_EQ(mcScreen.prepared, 1);
}

TEST_F(SelectionScreen, WithoutResultsRecordsTheScreenSaysSoAndStaysEmpty) {
    Course._grupy = {{"Dom", "G"}};
    ModalWatcher watcher;
    openScreen(false);
    EXPECT_EQ(watcher.texts, QStringList{QStringLiteral("brak info o cw - wygeneruj!")});
    // With no records the group is not listed at all, unlike an empty group in a course that has
    // records, which appears with 0 percent.
    EXPECT_TRUE(screen->LeftEntries.empty());
    EXPECT_TRUE(screen->RightEntries.empty());
    EXPECT_FALSE(screen->B_OK->isVisible());
    EXPECT_FALSE(screen->Shape2->isVisible());
    EXPECT_FALSE(screen->btn_dn->isVisible());
    // Keys do nothing on the empty screen.
    QTest::keyClick(screen.get(), Qt::Key_Tab);
    QTest::keyClick(screen.get(), Qt::Key_Down);
    QTest::keyClick(screen.get(), Qt::Key_Return);
    EXPECT_EQ(screen->RightSelected, 0);
}

TEST_F(SelectionScreen, ADamagedResultsFileIsReportedAndItsWholeRecordsShown) {
    Course._grupy = {{"Dom", "G"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 40, "G"), unit("rpg_2", 54, 1, 60, "G")};
    // Saved here and not through openScreen, because that helper saves again right before showing
    // and would replace the damaged file with a whole one.
    SaveResults();
    // A partial record at the end of the file.
    course.writeBytes("1/lwa2_55", course.read("1/lwa2_55") + std::string(100, 'x'));
    ClearPathCache();
    ModalWatcher watcher;
    ShowSelectionScreen(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    ASSERT_EQ(watcher.texts.size(), 1);
    // The message names the copy that was kept of the damaged file, and the last check makes sure
    // that the copy is really on the disk.
    EXPECT_TRUE(watcher.texts[0].contains("lwa2_55.damaged")) << watcher.texts[0].toStdString();
    // Only the incomplete tail is dropped; both records before it are read as usual.
    EXPECT_EQ(ResultsStore.Results.size(), 2u);
    EXPECT_EQ(screen->RightEntries.size(), 2u);
    EXPECT_TRUE(course.exists("1/lwa2_55.damaged"));
}

TEST_F(SelectionScreen, ReturningToTheScreenHidesTheMediaWindowAndKeepsTheChoice) {
    Course._grupy = {{"Obrazki", "G"}};
    for (int k = 1; k <= 25; ++k)
        ResultsStore.Results.push_back(unit("rpg_" + std::to_string(k), 54, 1, 0, "G"));
    TMultimediaForm media;
    openScreen(false);
    QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(screen->pb_paczki, Qt::LeftButton, {}, row(1));
    // Offset 2, row 1 and one for counting from one make unit 4.
    ASSERT_EQ(screen->RightSelected, 4);
    Lesson.LessonKey = "rpg_4";
    ASSERT_GE(StoreResult(90, "rpg_4", 54, 0, true), 0);
    media.show();
    activate();
    EXPECT_FALSE(media.isVisible());
    EXPECT_EQ(screen->RightOffset, 2);
    EXPECT_EQ(screen->RightSelected, 4);
    EXPECT_EQ(screen->RightEntries[3].Percent, 90);
    // The scroll position is kept, so unit 4 is still on row 4 - 2 - 1 = 1 and the bar at 164 + 18
    // = 182.
    EXPECT_EQ(screen->Shape3->geometry(), QRect(362, 164 + 18, 379, 18));
    EXPECT_TRUE(screen->Shape3->isVisible());
    EXPECT_TRUE(screen->B_OK->isVisible());
    EXPECT_TRUE(screen->btn_up->isVisible());
    EXPECT_TRUE(screen->lbl_info->text().contains("90%"));
    // The group's mean on the left follows too.
    EXPECT_EQ(screen->LeftEntries[0].Percent, RoundHalfEven(90.0 / 25));

    // A unit opened after scrolling its row out of view stays chosen when the learner is back.
    for (int step = 0; step < 4; ++step)
        QTest::mouseClick(screen->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    // Four more rows bring the offset to 6, which hides units 1 to 6, the chosen one among them.
    ASSERT_EQ(screen->RightOffset, 6);
    ASSERT_FALSE(screen->Shape3->isVisible());
    activate();
    // The refresh neither scrolls back to the chosen unit nor drops it: OK and the summary still
    // refer to a unit that is out of view.
    EXPECT_EQ(screen->RightOffset, 6);
    EXPECT_EQ(screen->RightSelected, 4);
    EXPECT_FALSE(screen->Shape3->isVisible());
    EXPECT_TRUE(screen->B_OK->isVisible());
    EXPECT_TRUE(screen->lbl_info->text().contains("90%"));
}

TEST_F(SelectionScreen, TheResultsDocumentCoversTheChosenGroupOrAllGroups) {
    Course._grupy = {{"Dom", "A"}, {"Miasto", "B"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 20, "A", "PK001"),
                            unit("rpg_2", 54, 1, 41, "B", "PK002")};
    openScreen(false);
    // Opens every document compared here. The comparison is exact, so even the case of the tags
    // counts: a single group uses small letters and the list of groups capitals.
    const std::string head =
        "Obecnie wyniki sa drukowane bez sortowania - kolejnosc brana jest z CW_Info;<br><br>";
    EXPECT_EQ(screen->BuildResultsDocument(false, false),
              head + "<b>Dom - 20%</b><br>&nbsp;&nbsp;&nbsp;&nbsp;PK001 - 20%<br>");
    QTest::mouseClick(screen->pb_dzialy2, Qt::LeftButton, {}, row(1));
    // The chosen group alone is written, and its units appear whether the second argument is true
    // or false.
    EXPECT_EQ(screen->BuildResultsDocument(false, true),
              head + "<b>Miasto - 41%</b><br>&nbsp;&nbsp;&nbsp;&nbsp;PK002 - 41%<br>");
    // With the first argument true all groups are written, and without the second just their
    // means, with no units beneath.
    EXPECT_EQ(screen->BuildResultsDocument(true, false),
              head + "<B>Dom - 20%</B><BR><B>Miasto - 41%</B><BR>");
}

TEST_F(SelectionScreen, ThePrintButtonPrintsTheChosenResultsToPdf) {
    Course._grupy = {{"Dom", "A"}, {"Miasto", "B"}};
    ResultsStore.Results = {unit("rpg_1", 54, 1, 20, "A", "PK001"),
                            unit("rpg_2", 54, 1, 41, "B", "PK002")};
    // Made before the print button is clicked, so that the click has a dialog to show and the
    // timer's steps can reach its controls.
    TDrukujWynikiForm dialog;
    openScreen(true);
    ASSERT_TRUE(screen->btn_drukuj->isVisible());
    QTemporaryDir out;
    const QString pdf = out.filePath("results.pdf");
    // Both start as false and are checked after the dialog has closed. If the steps inside the
    // timer stopped early or never ran, the test would fail instead of passing unnoticed.
    bool okHiddenWithoutBoxes = false;
    bool okBackWithUnits = false;
    // The dialog is modal: it is worked from inside its own wait, as the learner would.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.CheckBox1->isChecked());
        QTest::mouseClick(dialog.Label1, Qt::LeftButton); // every group off
        // With neither box checked there would be nothing to print, so OK is hidden until one is
        // checked again.
        okHiddenWithoutBoxes = !dialog.CheckBox2->isChecked() && !dialog.btn_OK->isVisible();
        QTest::mouseClick(dialog.Label2, Qt::LeftButton); // units on
        okBackWithUnits = dialog.btn_OK->isVisible();
        QTest::mouseClick(dialog.Label1, Qt::LeftButton); // every group on again
#ifdef VANDOREL_SCREENSHOTS
        QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
        EXPECT_TRUE(
            dialog.grab().save(QStringLiteral(VANDOREL_SCREENSHOTS) + "/print_results_dialog.png"));
#endif
        // The driver must be ready before OK is clicked, because the system's print dialog is
        // modal too and the click does not return until that dialog is finished.
        PrintDialogDriver driver(
            [&](QPrintDialog& print) { chooseFileAndPress(print, pdf, QStringLiteral("&Print")); });
        QTest::mouseClick(dialog.btn_OK, Qt::LeftButton);
        EXPECT_TRUE(driver.acted) << "the print dialog was not shown";
        EXPECT_TRUE(dialog.isVisible()) << "OK leaves the dialog open";
        // OK leaves this dialog open, so it is Cancel that ends its wait and lets the click on the
        // print button below return.
        QTest::mouseClick(dialog.btn_anuluj, Qt::LeftButton);
    });
    QTest::mouseClick(screen->btn_drukuj, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(okHiddenWithoutBoxes);
    EXPECT_TRUE(okBackWithUnits);
    // Line breaks and repeated blanks from the page layout are folded into single blanks, so an
    // expected text is found even if the page breaks it at a space.
    const QString text = pdfText(pdf).simplified();
    for (const char* expected : {"Dom - 20%", "PK001 - 20%", "Miasto - 41%", "PK002 - 41%"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

// The screen on the English demo course, in both views; the pictures are kept in the build
// folder's screenshots.
TEST(SelectionScreenOnTheDemoCourse, BothViewsShowTheCoursesGroupsAndUnits) {
    // The build's demo course, or another one named by VANDOREL_DEMO_COURSE_DIR.
    const QString demo = qEnvironmentVariableIsEmpty("VANDOREL_DEMO_COURSE_DIR")
                             ? QStringLiteral(VANDOREL_DEMO_COURSE)
                             : qEnvironmentVariable("VANDOREL_DEMO_COURSE_DIR");
    // Skipped before any global is touched, so there is nothing to undo on this way out.
    if (!QFileInfo::exists(demo + "/vr55.ini")) GTEST_SKIP() << "the demo course is not built";
    // Kept so that the working folder can be put back at the end, whatever the loading of the
    // course does to it.
    const QString previousDir = QDir::currentPath();
    ResetGlobals();
    ResetLesson();
    ClearPathCache();
    FindFolders(demo.toStdString() + "/", [](const QString&) {});
    TForm5 holder;
    TForm20 form20;
    ReloadInterface();
    LoadCourse();
    // Results go to a temporary folder, so the demo course itself gets no learner files.
    QTemporaryDir learner;
    G.LearnerDir = learner.path().toStdString() + "/";
    BuildResultsTable();
    // Some work done: every third record has a result.
    for (size_t i = 0; i < ResultsStore.Results.size(); i += 3) {
        // A copy, because StoreResult changes the table that a reference would point into.
        const TCW_Info r = ResultsStore.Results[i];
        // Gives a spread of scores from 0 to 100 that is the same in every run: record 3 gets 111
        // % 101 = 10 and record 6 gets 222 % 101 = 20. Even indexes are stored as done and odd
        // ones as not done.
        StoreResult(static_cast<int>((i * 37) % 101), r.Key, r.Type, r.Slot, i % 2 == 0);
    }
    // The screen reads the file when it is shown, so the scores have to be on the disk by then.
    SaveResults();
    TWyborZdanForm screen;
    QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));

    ShowSelectionScreen(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTest::mouseMove(&screen, QPoint(450, 585));
    EXPECT_EQ(screen.LeftEntries.size(), Course._grupy.size());
    ASSERT_FALSE(screen.RightEntries.empty());
    QTest::mouseClick(screen.pb_paczki, Qt::LeftButton, {}, QPoint(150, 18 + 9));
    EXPECT_FALSE(screen.lbl_info->text().isEmpty());
    QImage picture = screen.grab().toImage();
    // The first unit's level mark stands at the row's start.
    const TCW_Info& first = ResultsStore.Results[screen.RightEntries[0].Record - 1];
    // Only levels 1 to 4 are compared with a mark here; a first unit of another level just goes
    // without this check.
    if (first.Level >= 1 && first.Level <= 4) {
        const QImage& mark = BuiltinPicture("poz_" + std::to_string(first.Level));
        // Compares one pixel inside the mark, at (8, 8), counted from where the picture starts,
        // one pixel below the row's top.
        EXPECT_EQ(picture.pixel(362 + 8, 164 + 1 + 8) & 0xFFFFFF, mark.pixel(8, 8) & 0xFFFFFF);
    }
    EXPECT_TRUE(picture.save(QStringLiteral(VANDOREL_SCREENSHOTS "/selection_exercises.png")));

    // A text of the list with eight exercises, all tried: the longest summary.
    const auto textEntry = std::find_if(
        screen.RightEntries.begin(), screen.RightEntries.end(), [](const TUnitEntry& e) {
            return ResultsStore.Results[e.Record - 1].Key.starts_with("tek_");
        });
    ASSERT_NE(textEntry, screen.RightEntries.end());
    const int textRow = static_cast<int>(textEntry - screen.RightEntries.begin());
    // The click below works out its position from the entry's index without scrolling, so the text
    // must be among the rows visible from the start.
    ASSERT_LT(textRow, TWyborZdanForm::kRightRows);
    const std::string textKey = ResultsStore.Results[textEntry->Record - 1].Key;
    MakeLongestTextSummary(textKey);
    QEvent activation(QEvent::WindowActivate);
    // The records were changed behind the screen's back. Activation makes it take them up before
    // the row is chosen and its summary built.
    QApplication::sendEvent(&screen, &activation);
    QTest::mouseClick(screen.pb_paczki, Qt::LeftButton, {}, QPoint(150, textRow * 18 + 9));
    ASSERT_EQ(screen.lbl_info->text().count('\n'), 8);
    EXPECT_TRUE(screen.lbl_info->btn_dn->isVisible());
    EXPECT_TRUE(
        screen.grab().save(QStringLiteral(VANDOREL_SCREENSHOTS "/selection_long_summary.png")));

    QTest::mouseClick(screen.pb_dzialy2, Qt::LeftButton, {}, QPoint(100, 9));
    // The window is already open, so this changes its view as the main menu would, without closing
    // it first.
    ShowSelectionScreen(true);
    EXPECT_EQ(screen.View, 2);
    QTest::mouseClick(screen.pb_paczki, Qt::LeftButton, {}, QPoint(150, 9));
    picture = screen.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(VANDOREL_SCREENSHOTS "/selection_results.png")));

    // Long lists: more groups than the left box shows and more units than the right one;
    // both lists scrolled by one, so all four arrows show.
    const std::string firstCode = Course._grupy[0].Code;
    for (int g = 1; g <= 10; ++g)
        Course._grupy.push_back(
            {"Dodatkowa grupa " + std::to_string(g), "EXTRA" + std::to_string(g)});
    // A copy of a real record serves as the pattern, so fields not set in the loop keep plausible
    // values. A reference would be lost when the table grows.
    TCW_Info extra = ResultsStore.Results[screen.RightEntries[0].Record - 1];
    for (int k = 1; k <= 20; ++k) {
        // Numbers from 901 up keep the added units apart from the course's own. Levels go through
        // 2, 3, 4, 1, scores rise from 5 to 100, and every other unit is practised, so all kinds
        // of row get into the picture.
        extra.Key = "rpg_" + std::to_string(900 + k);
        extra.Type = 54;
        extra.Level = 1 + k % 4;
        extra.GroupCode = firstCode;
        extra.StoredName = "P000" + std::to_string(1 + k % 4);
        extra.Score = k * 5;
        extra.Attempts = k % 2;
        ResultsStore.Results.push_back(extra);
    }
    // Without saving, showing the screen again would read the old file and the added units would
    // be gone.
    SaveResults();
    screen.hide();
    ShowSelectionScreen(false);
    // Chooses the first group, the one the extra units were added to. Its 20 or more units exceed
    // the 18 rows.
    QTest::mouseClick(screen.pb_dzialy2, Qt::LeftButton, {}, QPoint(100, 9));
    // One step away from the top leaves something to scroll to on both sides, which is the only
    // position where a list shows both of its arrows.
    QTest::mouseClick(screen.L_btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(screen.btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(screen.pb_paczki, Qt::LeftButton, {}, QPoint(150, 3 * 18 + 9));
    QTest::mouseMove(&screen, QPoint(450, 585));
    for (QWidget* arrow :
         {static_cast<QWidget*>(screen.L_btn_up), static_cast<QWidget*>(screen.L_btn_dn),
          static_cast<QWidget*>(screen.btn_up), static_cast<QWidget*>(screen.btn_dn)})
        EXPECT_TRUE(arrow->isVisible());
    EXPECT_TRUE(screen.grab().toImage().save(
        QStringLiteral(VANDOREL_SCREENSHOTS "/selection_scrolling.png")));

    // No fixture tidies up after this test, so it empties the shared globals and restores the
    // working folder itself.
    screen.close();
    ResultsStore.Results.clear();
    Course = {};
    ResetLesson();
    ResetGlobals();
    ClearPathCache();
    QDir::setCurrent(previousDir);
}

TEST_F(SelectionScreen, AScreenReaderReadsBothListsRowByRowAndChoosesARow) {
    Course._grupy = {{"Obrazki", "G"}};
    for (int k = 1; k <= 25; ++k)
        ResultsStore.Results.push_back(unit("rpg_" + std::to_string(k), 54, 1, k, "G"));
    openScreen(false);
    // Goes through the window as a screen reader would and gathers the controls that have a name
    // and those that lack one. The lacking ones are printed if the check fails.
    const auto walk = accessible_walk::Walk(screen.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << walk.Unnamed.join('\n').toStdString();
    EXPECT_TRUE(walk.Named.contains("Obrazki"));

    QAccessibleInterface* units = QAccessible::queryAccessibleInterface(screen->pb_paczki);
    EXPECT_EQ(units->role(), QAccessible::List);
    // Every unit is a row, those below the view too (off the screen).
    ASSERT_EQ(units->childCount(), 25);
    for (int e = 0; e < 25; ++e) {
        const TCW_Info& record = ResultsStore.Results[screen->RightEntries[e].Record - 1];
        // The row's name is the same shown name the list is drawn with, converted from code page
        // 1250.
        EXPECT_EQ(units->child(e)->text(QAccessible::Name), FromCp1250(UnitShownName(record)));
        EXPECT_EQ(units->child(e)->role(), QAccessible::ListItem);
    }
    // Accessibility rectangles are in screen coordinates, so the row's place in the list is mapped
    // to the screen before comparing.
    EXPECT_EQ(units->child(1)->rect(),
              QRect(screen->pb_paczki->mapToGlobal(QPoint(0, 18)), QSize(379, 18)));
    EXPECT_FALSE(units->child(1)->state().offscreen);
    // Indexes 0 to 17 are in view at the start. Row 24 exists for the reader all the same, and is
    // only marked as being off the screen.
    EXPECT_TRUE(units->child(24)->state().offscreen);

    // Pressing a row chooses it as a click does: the bar and the summary follow.
    units->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Children count from 0 and the choice from 1, so pressing child 2 chooses unit 3.
    EXPECT_EQ(screen->RightSelected, 3);
    EXPECT_TRUE(units->child(2)->state().selected);
    EXPECT_FALSE(units->child(0)->state().selected);
    EXPECT_EQ(screen->Shape3->geometry(), QRect(362, 164 + 2 * 18, 379, 18));
    EXPECT_EQ(screen->lbl_info->text(), FromCp1250(UnitSummary("rpg_3", 54)).replace('\r', '\n'));
}
