// Typing into gaps end to end, in the German edition: the real program on a copy of the German
// demo course, on whatever platform it is started with (tests/e2e/under_xvfb.sh gives it a real
// X server and a sound daemon). A new learner opens the first text, goes to its typing tab,
// types the gaps (the umlaut and ß with the Ctrl keys, one gap wrong, one left empty), checks,
// prints the exercise to a PDF file through the print dialog and closes; the printed page and
// the learner's results file are then compared with what the screen showed.

#include "app/main_menu.h"
#include "base/globals.h"
#include "base/windows.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "e2e_steps.h"
#include "exercises/multiple_choice_screen.h"
#include "exercises/typing_screen.h"
#include "lessons/dispatcher.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "repetitions/repetition_store.h"
#include "support/print_dialog.h"
#include "users/local_login.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

using namespace e2e;

namespace {

// What the learner types into the gaps of the demo's first German text, in order: letters
// between braces are typed with Ctrl (a gives ä, s gives ß); an empty entry leaves the gap.
const char* const kTyped[] = {"acht Uhr", "Bahnhof",   "f{a}hrt",    "Gro{s}mutter",
                              "kauft",    "Fahrkarte", "Verspatung", ""};

void typeInto(QLineEdit* field, const std::string& typed) {
    for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '{') {
            const Qt::Key key = typed[i + 1] == 'a' ? Qt::Key_A : Qt::Key_S;
            QTest::keyClick(field, key, Qt::ControlModifier);
            i += 2;
            continue;
        }
        QTest::keyClicks(field, QString(QChar(typed[i])));
    }
}

} // namespace

TEST(TypingLesson, GermanLettersTypedWithCtrlAreJudgedPrintedAndStored) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", QStringLiteral(VANDOREL_DEMO_COURSE), course}), 0);
    const QString pdf = work.path() + "/typing.pdf";

    Driver driver;
    std::string resultsAtLogin;
    double before = 0;
    double after = 0;
    int slot = 0;
    int percent = -1;
    QString percentText;
    QStringList gapsAfterCheck;
    std::unique_ptr<PrintDialogDriver> printing;

    addNewLearnerLogin(driver, QString::fromUtf8("Jan Lis"));
    driver.add(
        "the main menu", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [&] {
            ASSERT_EQ(G.Edition, 2);
            resultsAtLogin = readAll(course + "/1/lwb2_55");
            click(Windows.MainForm->m_subj);
        });
    driver.add(
        "the selection screen", [] { return shown(Windows.WyborZdanForm) && noModalWindow(); },
        [&] {
            chooseUnit(Course._teksty.at(0).Group, "tek_1");
            before = Now();
            click(Windows.WyborZdanForm->B_OK);
        });
    driver.add(
        "the one-time hint", [] { return shown(Windows.Form20); },
        [] { click(Windows.Form20->B_OK); });
    driver.add(
        "the first exercise",
        [] {
            return shown(Windows.C_MC_Form) && noModalWindow() &&
                   !Windows.C_MC_Form->FirstPaintPending;
        },
        [] {
            ASSERT_EQ(ExerciseCode(Lesson.LessonTabs[2]), "WP");
            click(Windows.C_MC_Form->MImage[2]);
        });
    driver.add(
        "the typing screen",
        [] {
            return shown(Windows.CW_Wpisywanie1Form) && noModalWindow() &&
                   !shown(Windows.C_MC_Form);
        },
        [&] {
            TCW_Wpisywanie1Form& form = *Windows.CW_Wpisywanie1Form;
            ASSERT_EQ(form.State.GapCount(), static_cast<int>(std::size(kTyped)));
            screenshot(&form, "e2e_typing_german_before");
            const int first = form.State.NextGap(0);
            click(form.DXRamka,
                  form.WordRects[static_cast<size_t>(first)].topLeft() + QPoint(5, 8));
            for (const char* typed : kTyped) {
                ASSERT_TRUE(form.Edit1->isVisible());
                form.Edit1->selectAll();
                typeInto(form.Edit1, typed);
                QTest::keyClick(form.Edit1, Qt::Key_Tab);
            }
            screenshot(&form, "e2e_typing_german_typed");
            click(form.btn_sprawdz);
            percentText = form.lbl_proc->text();
            percent = TExerciseFrame::PercentOf(form.GoodCount, form.BadCount);
            EXPECT_EQ(form.GoodCount, 6);
            EXPECT_EQ(form.BadCount, 2);
            for (int k = form.State.NextGap(0); k > 0; k = form.State.NextGap(k)) {
                gapsAfterCheck << FromCp1250(form.State.Words()[static_cast<size_t>(k)]);
                if (form.State.NextGap(k) <= k) break;
            }
            slot = Lesson.CurrentSlot;
            screenshot(&form, "e2e_typing_german_checked");
            printing = std::make_unique<PrintDialogDriver>([&](QPrintDialog& dialog) {
                chooseFileAndPress(dialog, pdf, QStringLiteral("&Print"));
            });
            click(form.btn_print);
        });
    driver.add(
        "the typing screen after printing",
        [&] { return printing && printing->acted && noModalWindow(); },
        [&] {
            EXPECT_FALSE(printing->timedOut);
            click(Windows.CW_Wpisywanie1Form->lbl_exit);
            after = Now();
        });
    driver.add(
        "back on the selection screen",
        [] {
            return shown(Windows.WyborZdanForm) && !shown(Windows.CW_Wpisywanie1Form) &&
                   noModalWindow();
        },
        [] { click(Windows.WyborZdanForm->b_zamknij); });
    driver.add(
        "the main menu at the end",
        [] { return shown(Windows.MainForm) && !shown(Windows.WyborZdanForm) && noModalWindow(); },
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

    // The screen: six right, the wrong gap and the empty one filled with their answers.
    EXPECT_EQ(percent, 75);
    EXPECT_EQ(percentText, QStringLiteral("75"));
    EXPECT_EQ(
        gapsAfterCheck.join('|'),
        QString::fromUtf8("acht Uhr|Bahnhof|fährt|Großmutter|kauft|Fahrkarte|Verspätung|dauert"));

    // The printed page shows the text with the gaps as they stood after the check.
    const QString printed = pdfText(pdf).simplified();
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Jonas steht am Bahnhof in Köln")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Er fährt heute nach München")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString::fromUtf8("seine Großmutter hat Geburtstag")))
        << printed.toStdString();

    // The results file: only the typing exercise's record changed.
    const std::string finalResults = readAll(course + "/1/lwb2_55");
    ASSERT_EQ(finalResults.size(), resultsAtLogin.size());
    const std::vector<TCW_Info> built = decodeResults(resultsAtLogin);
    const std::vector<TCW_Info> stored = decodeResults(finalResults);
    int changed = 0;
    for (size_t i = 0; i < built.size(); ++i) {
        const std::string storedBytes = finalResults.substr(i * kCW_InfoSize, kCW_InfoSize);
        if (!(built[i].Key == "tek_1" && built[i].Type == 44 && built[i].Slot == slot)) {
            EXPECT_EQ(storedBytes, resultsAtLogin.substr(i * kCW_InfoSize, kCW_InfoSize))
                << "record " << i + 1;
            continue;
        }
        ++changed;
        TCW_Info expected = built[i];
        expected.Score = 75;
        expected.Attempts = 1;
        expected.Done = 1;
        expected.ChosenTitle = stored[i].ChosenTitle;
        expected.ChosenCode = stored[i].ChosenCode;
        expected.ChosenMode = 1;
        EXPECT_GE(stored[i].LastMoment, before - 1e-6);
        EXPECT_LE(stored[i].LastMoment, after + 1e-6);
        expected.LastMoment = stored[i].LastMoment;
        expected.LastTime = stored[i].LastTime;
        EXPECT_EQ(storedBytes, EncodeCW_Info(expected)) << "record " << i + 1;
    }
    EXPECT_EQ(changed, 1);

    // One repetition, of the typing exercise at its tab.
    const std::string repetitions = readAll(course + "/1/powt_lwb2_55");
    ASSERT_EQ(repetitions.size(), kRepetitionEntrySize);
    const RepetitionEntry entry = DecodeRepetitionEntry(repetitions);
    EXPECT_EQ(entry.Name, "tek_1");
    EXPECT_EQ(entry.TypeCode, 44);
    EXPECT_EQ(entry.ExerciseNumber, slot);
    EXPECT_EQ(entry.Position, 3);
}
