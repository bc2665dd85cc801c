// A sentence package end to end: the real program on a copy of the English demo course, on
// whatever platform it is started with (tests/e2e/under_xvfb.sh gives it a real X server and
// a sound daemon). A new learner opens the first package from the main menu's sentence
// module, puts every Puzzle sentence in order (a word dragged, then words moved by clicks),
// types the Dictation, judges two Translation sentences (one known, one not) and leaves; the
// results file and the repetition file are then compared byte for byte with what the screen
// showed.

#include "app/main_menu.h"
#include "base/globals.h"
#include "base/windows.h"
#include "controls/drag_word.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "e2e_steps.h"
#include "exercises/exercise_frame.h"
#include "exercises/score_window.h"
#include "exercises/sentences_screen.h"
#include "lessons/selective_choice_screen.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "repetitions/repetition_store.h"
#include "users/local_login.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

using namespace e2e;

namespace {

TZdaniaForm& screen() {
    return *Windows.ZdaniaForm;
}

// The pointer's events go where the window system sends them: to the widget holding the mouse
// (a dragged word grabs it), else to the topmost control under the pointer.
QWidget* receiver(QPoint inScreen) {
    if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
    QWidget* under = screen().childAt(inScreen);
    return under ? under : &screen();
}
void moveMouse(QPoint inScreen) {
    QWidget* to = receiver(inScreen);
    const QPoint at = to->mapFrom(&screen(), inScreen);
    QTest::mouseMove(to, at + QPoint(1, 0));
    QTest::mouseMove(to, at);
}
void pressMouse(QPoint inScreen) {
    QWidget* to = receiver(inScreen);
    QTest::mousePress(to, Qt::LeftButton, {}, to->mapFrom(&screen(), inScreen));
}
void releaseMouse(QPoint inScreen) {
    QWidget* to = receiver(inScreen);
    QTest::mouseRelease(to, Qt::LeftButton, {}, to->mapFrom(&screen(), inScreen));
}
// The centre of Puzzle slot k, in the screen.
QPoint word(int k) {
    return screen().pb_tresc->pos() + screen().WordBoxes[static_cast<size_t>(k)].center();
}
std::vector<std::string> puzzleSlots() {
    const auto& all = screen().State.Slots();
    return std::vector<std::string>(all.begin() + 1, all.end());
}
// Moves word p to slot t as the learner would: dragged, or clicked and then clicked on t.
void moveWord(int p, int t, bool drag) {
    G.Settings.SentenceDragDrop = drag;
    moveMouse(word(p));
    ASSERT_TRUE(screen().Shape2->isVisible())
        << "no outline over word " << p
        << "; under the pointer: " << receiver(word(p))->metaObject()->className();
    pressMouse(word(p));
    if (drag) {
        ASSERT_TRUE(screen().MLabel1->Dragging());
        moveMouse(word(t) + QPoint(-4, 0));
        moveMouse(word(t));
        releaseMouse(word(t));
    } else {
        releaseMouse(word(p));
        ASSERT_EQ(screen().State.Picked(), p);
        moveMouse(word(t));
        pressMouse(word(t));
        releaseMouse(word(t));
    }
    QApplication::processEvents();
    ASSERT_EQ(screen().State.Picked(), 0);
}

} // namespace

TEST(SentencesLesson, PuzzleDictationAndTranslationAreStoredAsTheScreenShowedThem) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", QStringLiteral(VANDOREL_DEMO_COURSE), course}), 0);

    Driver driver;
    std::string resultsAtLogin;
    std::string key; // the package's results key
    double before = 0;
    double after = 0;
    int sentences = 0;
    int drags = 0;
    int clicks = 0;
    struct Tab {
        QString shownPercent;
        int score = -1;
    } puzzle, dictation, translation;
    QStringList scoreWindow;
    QStringList puzzleScoreWindow;

    addNewLearnerLogin(driver, QString::fromUtf8("Ola Kos"));
    driver.add(
        "the main menu", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [&] {
            resultsAtLogin = readAll(course + "/1/lwa2_55");
            click(Windows.MainForm->m_sent);
        });
    // The first sentence package of the list.
    driver.add(
        "the sentence module", [] { return shown(Windows.Wybor_selektywny) && noModalWindow(); },
        [&] {
            TWybor_selektywny& form = *Windows.Wybor_selektywny;
            int row = -1;
            for (size_t i = 0; i < form.ChoiceList.size() && row < 0; ++i)
                if (ResultsStore.Results.at(form.ChoiceList[i] - 1).Key.rfind("zda_", 0) == 0) {
                    row = static_cast<int>(i) + 2 - form.TopRow;
                    key = ResultsStore.Results.at(form.ChoiceList[i] - 1).Key;
                }
            ASSERT_TRUE(row >= 1 && row <= TWybor_selektywny::kVisibleRows);
            click(form.pb1, QPoint(80, (row - 1) * TWybor_selektywny::kRowHeight + 9));
            before = Now();
            click(form.B_OK);
        });
    driver.add(
        "the Puzzle tab", [] { return shown(Windows.ZdaniaForm) && noModalWindow(); },
        [&] {
            TZdaniaForm& form = screen();
            ASSERT_EQ(form.Tab, TZdMode::Puzzle);
            sentences = form.State.SentenceCount();
            ASSERT_GE(sentences, 2);
            screenshot(&form, "e2e_sentences_puzzle_before");
            // Every sentence put in order: the first move is dragged, the others clicked.
            for (int k = 1; k <= sentences; ++k) {
                form.pb_tresc->repaint();
                QApplication::processEvents();
                const std::string model = form.State.Current().Text;
                std::vector<std::string> wanted;
                for (size_t from = 0; from <= model.size();) {
                    const size_t blank = std::min(model.find(' ', from), model.size());
                    wanted.push_back(model.substr(from, blank - from));
                    from = blank + 1;
                }
                for (size_t i = 0; i < wanted.size(); ++i) {
                    const std::vector<std::string> now = puzzleSlots();
                    const auto at =
                        std::find(now.begin() + static_cast<long>(i), now.end(), wanted[i]);
                    ASSERT_NE(at, now.end()) << wanted[i];
                    const int p = static_cast<int>(at - now.begin()) + 1;
                    const int t = static_cast<int>(i) + 1;
                    if (p == t) continue;
                    const bool drag = drags == 0;
                    moveWord(p, t, drag);
                    ++(drag ? drags : clicks);
                }
                EXPECT_EQ(form.State.BuiltSentence(), model);
                click(form.btn_sprawdz);
                EXPECT_EQ(form.lbl_odp->text(), FromCp1250(model));
                if (k == 1) screenshot(&form, "e2e_sentences_puzzle_after");
                if (k < sentences) click(form.btn_sprawdz); // the next sentence
            }
            EXPECT_TRUE(form.State.Completed());
            puzzle.shownPercent = form.L_Stat3->text();
            puzzle.score = form.State.Score();
            // Once more: the drill is over and the score window opens.
            click(form.btn_sprawdz);
        });
    driver.add(
        "the Puzzle's score window", [] { return shown(Windows.Form25); },
        [&] {
            puzzleScoreWindow = {Windows.Form25->l_Stat1->text(), Windows.Form25->L_Stat2->text(),
                                 Windows.Form25->L_Stat3->text(), Windows.Form25->L_stat4->text()};
            ASSERT_TRUE(Windows.Form25->K_wroc->isVisible());
            click(Windows.Form25->K_wroc); // back to the screen
        });
    driver.add(
        "the Puzzle tab, done",
        [] { return shown(Windows.ZdaniaForm) && !shown(Windows.Form25) && noModalWindow(); },
        [] { click(screen().Image2); });
    driver.add(
        "the Dictation tab",
        [] { return shown(Windows.ZdaniaForm) && screen().Tab == TZdMode::Dictation; },
        [&] {
            TZdaniaForm& form = screen();
            ASSERT_TRUE(form.Memo2->isVisible());
            form.activateWindow();
            form.Memo2->setFocus();
            QTest::keyClicks(form.Memo2, FromCp1250(form.State.Current().Text));
            screenshot(&form, "e2e_sentences_dictation_before");
            QTest::keyClick(form.Memo2, Qt::Key_Return);
            EXPECT_EQ(form.State.Right(), 1);
            dictation.shownPercent = form.L_Stat3->text();
            dictation.score = form.State.Score();
            screenshot(&form, "e2e_sentences_dictation_after");
            click(form.Image3);
        });
    // The first sentence known, the second not.
    driver.add(
        "the Translation tab",
        [] { return shown(Windows.ZdaniaForm) && screen().Tab == TZdMode::Translation; },
        [&] {
            TZdaniaForm& form = screen();
            screenshot(&form, "e2e_sentences_translation_before");
            click(form.btn_sprawdz_3);
            ASSERT_TRUE(form.lbl_2->isVisible());
            screenshot(&form, "e2e_sentences_translation_after");
            click(form.btn_tak);
            click(form.btn_sprawdz_3);
            click(form.btn_nie);
            EXPECT_EQ(form.State.Right(), 1);
            EXPECT_EQ(form.State.Wrong(), 1);
            translation.shownPercent = form.L_Stat3->text();
            translation.score = form.State.Score();
            click(form.btn_exit);
        });
    driver.add(
        "the score window", [] { return shown(Windows.Form25); },
        [&] {
            scoreWindow = {Windows.Form25->l_Stat1->text(), Windows.Form25->L_Stat2->text(),
                           Windows.Form25->L_Stat3->text(), Windows.Form25->L_stat4->text()};
            click(Windows.Form25->B_OK);
            after = Now();
        });
    // The package's list is where the learner left it.
    driver.add(
        "back in the sentence module",
        [] {
            return shown(Windows.Wybor_selektywny) && !shown(Windows.ZdaniaForm) && noModalWindow();
        },
        [] { click(Windows.Wybor_selektywny->btn_exit); });
    driver.add(
        "the main menu at the end",
        [] {
            return shown(Windows.MainForm) && !shown(Windows.ZdaniaForm) &&
                   !shown(Windows.Wybor_selektywny) && noModalWindow();
        },
        [] { click(Windows.MainForm->lbl_exit); });
    driver.add(
        "the exit question", [] { return shown(Windows.Form24); },
        [] { QTest::keyClick(Windows.Form24, Qt::Key_Return); });

    driver.start();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const int code = RunProgram(*app, course);
    ASSERT_TRUE(driver.failure.empty()) << driver.failure;
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(code, 0);
    EXPECT_GE(drags, 1);
    EXPECT_GE(clicks, 1);

    // N right of N, one right of N, one right and one wrong of N: the percent is
    // right * 100 / (N + wrong), shown truncated and stored rounded.
    const double n = sentences;
    EXPECT_EQ(puzzle.shownPercent, QStringLiteral("100"));
    EXPECT_EQ(puzzleScoreWindow, (QStringList{QString::number(sentences), "0", "100", ""}));
    EXPECT_EQ(dictation.shownPercent, QString::number(static_cast<int>(100 / n)));
    EXPECT_EQ(translation.shownPercent, QString::number(static_cast<int>(100 / (n + 1))));
    EXPECT_EQ(scoreWindow,
              (QStringList{"1", "1", translation.shownPercent, QString::number(sentences)}));

    // The results file: the package's three records changed, and only they.
    const std::string finalResults = readAll(course + "/1/lwa2_55");
    ASSERT_EQ(finalResults.size(), resultsAtLogin.size());
    const std::vector<TCW_Info> built = decodeResults(resultsAtLogin);
    const std::vector<TCW_Info> stored = decodeResults(finalResults);
    int changed = 0;
    for (size_t i = 0; i < built.size(); ++i) {
        const std::string storedBytes = finalResults.substr(i * kCW_InfoSize, kCW_InfoSize);
        const int type = built[i].Type;
        if (built[i].Key != key || type < 50 || type > 52) {
            EXPECT_EQ(storedBytes, resultsAtLogin.substr(i * kCW_InfoSize, kCW_InfoSize))
                << "record " << i + 1;
            continue;
        }
        ++changed;
        TCW_Info expected = built[i];
        expected.Score = type == 50   ? puzzle.score
                         : type == 51 ? dictation.score
                                      : translation.score;
        expected.Attempts = 1;
        expected.Done = type == 50 ? 1 : 0; // only the Puzzle was done to the end
        expected.ChosenTitle = stored[i].ChosenTitle;
        expected.ChosenCode = stored[i].ChosenCode;
        expected.ChosenMode = stored[i].ChosenMode;
        EXPECT_GE(stored[i].LastMoment, before - 1e-6);
        EXPECT_LE(stored[i].LastMoment, after + 1e-6);
        expected.LastMoment = stored[i].LastMoment;
        expected.LastTime = stored[i].LastTime;
        EXPECT_EQ(storedBytes, EncodeCW_Info(expected)) << "record " << i + 1;
    }
    EXPECT_EQ(changed, 3);

    // The repetitions: the Puzzle, done to the end, is to be repeated in three days; the tabs
    // left before their end are not (the learner's settings leave interrupted ones out).
    const std::string repetitions = readAll(course + "/1/powt_lwa2_55");
    ASSERT_EQ(repetitions.size(), kRepetitionEntrySize);
    const RepetitionEntry entry = DecodeRepetitionEntry(repetitions);
    RepetitionEntry expected;
    expected.Name = key;
    expected.TypeCode = 50;
    expected.ExerciseNumber = 0;
    expected.Position = 1;
    expected.IntervalDays = 3;
    expected.LastDate = Today();
    EXPECT_GE(entry.NextDate, before + 3 - 1e-6);
    EXPECT_LE(entry.NextDate, after + 3 + 1e-6);
    expected.NextDate = entry.NextDate;
    EXPECT_EQ(repetitions, EncodeRepetitionEntry(expected));
}
