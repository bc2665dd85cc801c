// A repetition and the interface language end to end: the real program on a copy of the English
// demo course, on whatever platform it is started with (tests/e2e/under_xvfb.sh gives it a real
// X server and a sound daemon). A new learner does the Translation of the first sentence
// package badly (every sentence once not known), which schedules its repetition; the program's
// clock is then moved past the day it falls due, the main menu shows its mark, the repetitions
// screen lists it and opens the package on its Translation tab, and everything is cleared.
// Last, the options window switches the interface to the other language.

#include "app/main_menu.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/image.h"
#include "controls/list_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "e2e_steps.h"
#include "exercises/score_window.h"
#include "exercises/sentences_screen.h"
#include "lessons/repetitions_screen.h"
#include "lessons/selective_choice_screen.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "repetitions/repetition_store.h"
#include "users/local_login.h"
#include "windows/options_window.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

using namespace e2e;

namespace {

TZdaniaForm& sentences() {
    return *Windows.ZdaniaForm;
}
TPowtorkiForm& repetitions() {
    return *Windows.PowtorkiForm;
}
TMainForm& menu() {
    return *Windows.MainForm;
}

// The mark blinks while a repetition is due: its timer runs and flips it every 750 ms.
bool markBlinking() {
    return menu().Timer2.isActive();
}

// The first line of a text file, without its line end.
std::string firstLine(const QString& path) {
    const std::string text = readAll(path);
    return text.substr(0, text.find_first_of("\r\n"));
}

// The clock goes back to the system's whatever ends the test.
struct ClockRestorer {
    ~ClockRestorer() { SetClockSource(nullptr); }
};

} // namespace

TEST(RepetitionAndOptions, ARepetitionFallsDueIsOpenedAndClearedThenTheLanguageChanges) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", QStringLiteral(VANDOREL_DEMO_COURSE), course}), 0);
    const QString repetitionFile = course + "/1/powt_lwa2_55";
    const QString settingsFile = course + "/1/ustaw_lwa2_55.txt";

    ClockRestorer restorer;
    // A fixed start, so that "days later" is a date the test chose.
    const QDateTime start(QDate(2026, 3, 10), QTime(10, 0, 0));
    FixClock(start);

    Driver driver;
    std::string key; // the package's results key
    int sentenceCount = 0;
    int firstInterval = 0;
    bool markAfterLesson = true;
    std::string repetitionsAfterLesson;
    QStringList dueRowsShown;
    int dueAfterRepeat = -1;
    std::string repetitionsAfterRepeat;
    std::string repetitionsAfterClear = "not read";
    int dueAfterClear = -1;
    bool markAfterClear = true;
    std::string langDirBefore;
    std::string langDirAfter;
    std::string textBefore; // an interface text shown on the sentence screen
    std::string textAfter;
    QImage menuBefore;
    QImage menuAfter;
    int languageItem = -1;
    std::string settingsLineBefore;
    std::string settingsLineAfter;

    // A new learner who picks the first language of the list, Polish (folder 0): the English
    // demo offers English first otherwise, and the options switch to English later.
    driver.add(
        "the login window", [] { return shown(Windows.Form9); },
        [] { click(Windows.Form9->L_powtorki); });
    driver.add(
        "the new learner window", [] { return shown(Windows.Form10); },
        [] {
            TForm10& form = *Windows.Form10;
            ASSERT_GE(form.cb_lang->count(), 2);
            form.cb_lang->setCurrentIndex(0);
            form.Edit1->setFocus();
            QTest::keyClicks(form.Edit1, QString::fromUtf8("Iga Lis"));
            click(form.B_OK);
        });
    driver.add(
        "the main menu", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [&] {
            ASSERT_EQ(G.LangDir, "Lang_r\\0\\");
            EXPECT_FALSE(menu().img_powt->isVisible());
            EXPECT_FALSE(markBlinking());
            firstInterval = G.Settings.FirstRepetitionInterval;
            EXPECT_TRUE(G.Settings.RepetitionsOn);
            click(menu().m_sent);
        });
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
            click(form.B_OK);
        });
    driver.add(
        "the Puzzle tab", [] { return shown(Windows.ZdaniaForm) && noModalWindow(); },
        [] { click(sentences().Image3); });
    // Every sentence once not known, then every one known: the tab is done to the end with
    // half the answers wrong. The last answer opens the score window.
    driver.add(
        "the Translation tab",
        [] { return shown(Windows.ZdaniaForm) && sentences().Tab == TZdMode::Translation; },
        [&] {
            TZdaniaForm& form = sentences();
            sentenceCount = form.State.SentenceCount();
            ASSERT_GE(sentenceCount, 1);
            for (int k = 0; k < sentenceCount; ++k) {
                click(form.btn_sprawdz_3);
                click(form.btn_nie);
            }
            EXPECT_EQ(form.State.Wrong(), sentenceCount);
            for (int k = 1; k < sentenceCount; ++k) {
                click(form.btn_sprawdz_3);
                click(form.btn_tak);
            }
            EXPECT_EQ(form.State.Right(), sentenceCount - 1);
            click(form.btn_sprawdz_3);
            click(form.btn_tak); // the score window, modal
        });
    driver.add(
        "the Translation's score window", [] { return shown(Windows.Form25); },
        [] { click(Windows.Form25->B_OK); });
    driver.add(
        "back in the sentence module",
        [] {
            return shown(Windows.Wybor_selektywny) && !shown(Windows.ZdaniaForm) && noModalWindow();
        },
        [&] {
            repetitionsAfterLesson = readAll(repetitionFile);
            click(Windows.Wybor_selektywny->btn_exit);
        });
    // Nothing is due yet: the mark stays hidden. Then the days pass and the menu is shown
    // again, as it is when the program starts, and finds the repetition due.
    driver.add(
        "the main menu after the lesson",
        [] {
            return shown(Windows.MainForm) && !shown(Windows.Wybor_selektywny) && noModalWindow();
        },
        [&] {
            menu().hide();
            menu().show();
            markAfterLesson = markBlinking() || menu().img_powt->isVisible();
            FixClock(start.addDays(firstInterval + 1));
            menu().hide();
            menu().show();
        });
    driver.add(
        "the repetition mark",
        [] { return shown(Windows.MainForm) && menu().img_powt->isVisible(); },
        [&] {
            EXPECT_TRUE(markBlinking());
            screenshot(&menu(), "e2e_repetitions_menu_mark");
            click(menu().l_powtorki);
        });
    driver.add(
        "the repetitions screen", [] { return shown(Windows.PowtorkiForm) && noModalWindow(); },
        [&] {
            TPowtorkiForm& form = repetitions();
            for (const TPowtorkiForm::DueRow& row : form.DueList)
                dueRowsShown << QString::fromStdString(
                                    ResultsStore.Results.at(row.Record - 1).Key) +
                                    "/" +
                                    QString::number(RepetitionStore.at(row.Entry - 1).Position);
            EXPECT_EQ(form.SelectedRow(), 1);
            screenshot(&form, "e2e_repetitions_list");
            click(form.B_OK);
        });
    // The package opens straight on the repeated tab; one sentence looked at, then left.
    driver.add(
        "the repeated Translation",
        [] {
            return shown(Windows.ZdaniaForm) && sentences().Tab == TZdMode::Translation &&
                   noModalWindow();
        },
        [&] {
            TZdaniaForm& form = sentences();
            screenshot(&form, "e2e_repetitions_translation");
            click(form.btn_sprawdz_3);
            click(form.btn_exit); // the score window, modal
        });
    driver.add(
        "the score window on leaving", [] { return shown(Windows.Form25); },
        [] { click(Windows.Form25->B_OK); });
    // The tab left early is not recorded (the learner's settings leave interrupted ones out):
    // the repetition stays as it was.
    driver.add(
        "back on the repetitions screen",
        [] { return shown(Windows.PowtorkiForm) && !shown(Windows.ZdaniaForm) && noModalWindow(); },
        [&] {
            dueAfterRepeat = repetitions().DueCount();
            repetitionsAfterRepeat = readAll(repetitionFile);
            click(repetitions().k_kasuj_powt);
        });
    driver.add(
        "the clear-all question", [] { return shown(Windows.kas_powt_Form); },
        [] {
            screenshot(Windows.kas_powt_Form, "e2e_repetitions_clear_question");
            click(Windows.kas_powt_Form->B_OK);
        });
    driver.add(
        "the repetitions screen, cleared",
        [] {
            return shown(Windows.PowtorkiForm) && !shown(Windows.kas_powt_Form) && noModalWindow();
        },
        [&] {
            dueAfterClear = repetitions().DueCount();
            repetitionsAfterClear = readAll(repetitionFile);
            markAfterClear = markBlinking() || menu().img_powt->isVisible();
            screenshot(&repetitions(), "e2e_repetitions_cleared");
            click(repetitions().b_zamknij);
        });
    driver.add(
        "the main menu before the options",
        [] { return shown(Windows.MainForm) && !shown(Windows.PowtorkiForm) && noModalWindow(); },
        [&] {
            langDirBefore = G.LangDir;
            textBefore = InterfaceText(20);
            settingsLineBefore = firstLine(settingsFile);
            screenshot(&menu(), "e2e_options_menu_before");
            menuBefore = menu().grab().toImage();
            click(menu().lbl_opcje); // the options window, modal
        });
    driver.add(
        "the options window", [] { return shown(Windows.OpcjeForm); },
        [&] {
            TOpcjeForm& form = *Windows.OpcjeForm;
            const std::vector<int>& folders = form.LanguageFolders();
            for (size_t i = 0; i < folders.size(); ++i)
                if (folders[i] == 1) languageItem = static_cast<int>(i);
            ASSERT_GE(languageItem, 0);
            ASSERT_NE(form.cb_lang->currentIndex(), languageItem);
            screenshot(&form, "e2e_options_window_before");
            form.cb_lang->setCurrentIndex(languageItem);
            ASSERT_TRUE(form.B_OK->isVisible());
            screenshot(&form, "e2e_options_window_chosen");
            click(form.B_OK);
        });
    driver.add(
        "the main menu in the other language",
        [] { return shown(Windows.MainForm) && !shown(Windows.OpcjeForm) && noModalWindow(); },
        [&] {
            langDirAfter = G.LangDir;
            textAfter = InterfaceText(20);
            settingsLineAfter = firstLine(settingsFile);
            menu().update();
            screenshot(&menu(), "e2e_options_menu_after");
            menuAfter = menu().grab().toImage();
            click(menu().lbl_exit);
        });
    driver.add(
        "the exit question", [] { return shown(Windows.Form24); },
        [] { QTest::keyClick(Windows.Form24, Qt::Key_Return); });

    driver.start();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const int code = RunProgram(*app, course);
    ASSERT_TRUE(driver.failure.empty()) << driver.failure;
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(code, 0);

    // The Translation done to the end is scheduled for the first interval from the lesson.
    EXPECT_FALSE(markAfterLesson);
    ASSERT_EQ(repetitionsAfterLesson.size(), kRepetitionEntrySize);
    RepetitionEntry expected;
    expected.Name = key;
    expected.TypeCode = 52;
    expected.ExerciseNumber = 0;
    expected.Position = 3;
    expected.IntervalDays = firstInterval;
    expected.LastDate = DayCountOf(start.date().startOfDay());
    expected.NextDate = DayCountOf(start) + firstInterval;
    EXPECT_EQ(DecodeRepetitionEntry(repetitionsAfterLesson), expected);

    // Days later: exactly that one listed, and left as it was by the tab left early.
    EXPECT_EQ(dueRowsShown, QStringList{QString::fromStdString(key) + "/3"});
    EXPECT_EQ(dueAfterRepeat, 1);
    EXPECT_EQ(repetitionsAfterRepeat, repetitionsAfterLesson);

    // Cleared: nothing listed, the file empty, the mark stopped.
    EXPECT_EQ(dueAfterClear, 0);
    EXPECT_EQ(repetitionsAfterClear, std::string());
    EXPECT_TRUE(QFileInfo::exists(repetitionFile));
    EXPECT_FALSE(markAfterClear);

    // The other language: its folder, its texts, its pictures, and the settings file says so.
    EXPECT_EQ(langDirBefore, "Lang_r\\0\\");
    EXPECT_EQ(langDirAfter, "Lang_r\\1\\");
    // The Translation's instruction, as the demo's two text files word it.
    EXPECT_EQ(FromCp1250(textBefore),
              QString::fromUtf8("Posłuchaj zdania, przetłumacz je w myślach i sprawdź się."));
    EXPECT_EQ(textAfter, "Listen to the sentence, translate it in your head and check yourself.");
    ASSERT_EQ(menuBefore.size(), menuAfter.size());
    EXPECT_NE(menuBefore, menuAfter);
    EXPECT_EQ(settingsLineBefore, "0");
    EXPECT_EQ(settingsLineAfter, "1");
}
