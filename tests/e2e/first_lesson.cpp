// The first lesson end to end: the real program on a copy of the English demo course, on
// whatever platform it is started with (tests/e2e/under_xvfb.sh gives it a real X server and
// a sound daemon). A new learner logs in, opens the first text from the selection screen,
// answers its multiple-choice exercise (some right, some wrong, one left out), checks, moves
// on through the true/false, ordering and typing tabs, answering and checking each, and
// closes; then the learner's results file and repetition file are compared byte for byte with
// what the screens showed.

#include "app/main_menu.h"
#include "app/startup.h"
#include "base/display_scale.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "e2e_steps.h"
#include "exercises/multiple_choice_screen.h"
#include "exercises/ordering_screen.h"
#include "exercises/sorting_screen.h"
#include "exercises/true_false_screen.h"
#include "exercises/typing_screen.h"
#include "lessons/dispatcher.h"
#include "lessons/selective_choice_screen.h"
#include "lessons/unit_selection_screen.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "repetitions/repetition_store.h"
#include "results/results_document.h"
#include "results/results_store.h"
#include "users/local_login.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

QString demoCourse() {
    return QStringLiteral(VANDOREL_DEMO_COURSE);
}

using namespace e2e;

// The factor the program chose for the screen it runs on; the main menu keeps its design size
// (tests/e2e/startup_on_screens.sh checks its size on the X server).
void expectScaleOfScreen(QWidget* menu) {
    const QScreen* screen = menu->screen();
    const QSize physical =
        (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
    double expected = 1.0; // 1024x768: 90 % of 768 is less than 1.25 x 600
    if (physical == QSize(1920, 1080)) expected = 1.5;
    EXPECT_DOUBLE_EQ(ScaleInEffect(), expected) << physical.width() << "x" << physical.height();
    EXPECT_DOUBLE_EQ(menu->devicePixelRatioF(), expected);
    EXPECT_EQ(menu->size(), QSize(800, 600)) << "positions and sizes stay in design pixels";
}

} // namespace

TEST(FirstLesson, ALearnerAnswersTheFirstTextAndTheFilesHoldWhatTheScreensShowed) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", demoCourse(), course}), 0)
        << "no demo course at " << demoCourse().toStdString();

    Driver driver;
    std::string resultsAtLogin; // the results file as the login built it
    double before = 0;          // the moments between which the results were stored
    double after = 0;
    QStringList messages; // what the message window said
    struct Shown {
        int percent = -1;
        QString percentText;
        int slot = 0;
    } mc, tf, dv, wp;
    QString groupTitle, groupCode;
    QString openExerciseName; // the name the first open exercise is listed under

    // Log in a new learner.
    addNewLearnerLogin(driver, QString::fromUtf8("Ewa Nowak"));
    driver.add(
        "the main menu", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [&] {
            resultsAtLogin = readAll(course + "/1/lwa2_55"); // the first learner's folder
            expectScaleOfScreen(Windows.MainForm);
            screenshot(Windows.MainForm, "e2e_main_menu");
            click(Windows.MainForm->m_subj);
        });
    // The selection screen: the group of the first text, then the text.
    driver.add(
        "the selection screen", [] { return shown(Windows.WyborZdanForm) && noModalWindow(); },
        [&] {
            screenshot(Windows.WyborZdanForm, "e2e_selection_exercises");
            // Text 1's group is a line of the groups file, listed in that order on the left.
            TWyborZdanForm& form = *Windows.WyborZdanForm;
            chooseUnit(Course._teksty.at(0).Group, "tek_1");
            groupTitle = FromCp1250(ResultsStore.SelectedGroupTitle);
            groupCode = FromCp1250(ResultsStore.SelectedGroupCode);
            ASSERT_TRUE(form.B_OK->isVisible());
            before = Now();
            click(Windows.WyborZdanForm->B_OK);
        });
    // The one-time hint of a new learner comes over the first exercise.
    driver.add(
        "the one-time hint", [] { return shown(Windows.Form20); },
        [&] {
            messages << Windows.Form20->Label1->text();
            click(Windows.Form20->B_OK);
        });
    // The answers are where the first paint put them.
    driver.add(
        "the multiple-choice screen",
        [] {
            return shown(Windows.C_MC_Form) && noModalWindow() &&
                   !Windows.C_MC_Form->FirstPaintPending;
        },
        [&] {
            screenshot(Windows.C_MC_Form, "e2e_mc_before_check");
            // Questions 1 and 3 right, question 2 wrong, the others left out.
            TC_MC_Form& form = *Windows.C_MC_Form;
            ASSERT_GE(form.State.QuestionCount(), 4);
            // Questions and answers are indexed from 0 on the screen; CorrectItem counts items
            // from 1, the question being item 1, so answer a (from 0) is item a + 2.
            const auto chooseAnswer = [&](int q, bool right) {
                const int correct = form.State.CorrectItem()[q] - 2;
                const int answer = right ? correct : (correct == 0 ? 1 : 0);
                const TMcAnswer& a = form.Answers[q][answer];
                click(form.pb_tresc, QPoint(a.Left + 30, a.Top + 8));
                ASSERT_TRUE(form.State.Marks()[q][answer].Chosen);
            };
            chooseAnswer(0, true);
            chooseAnswer(1, false);
            chooseAnswer(2, true);
            click(form.btn_ok);
            mc.percentText = form.lbl_proc->text();
            mc.percent =
                qRound(100.0 * 2 / form.State.QuestionCount()); // no half can arise with 2 right
            mc.slot = Lesson.CurrentSlot;
            screenshot(Windows.C_MC_Form, "e2e_mc_after_check");
            click(form.MImage[1]); // the second tab: true/false
        });
    // The boxes appear with the first paint.
    driver.add(
        "the true/false screen",
        [] {
            return shown(Windows.C_TF_Form) && noModalWindow() &&
                   !Windows.C_TF_Form->FirstPaintPending && Windows.C_TF_Form->L[0]->isVisible();
        },
        [&] {
            TC_TF_Form& form = *Windows.C_TF_Form;
            ASSERT_GE(form.State.StatementCount(), 3);
            // Every statement right but the first; the last is left out.
            for (int k = 0; k + 1 < form.State.StatementCount(); ++k) {
                const bool answerTrue = k == 0 ? !form.State.IsTrue()[k] : form.State.IsTrue()[k];
                click(answerTrue ? form.L[k] : form.R[k]);
            }
            screenshot(Windows.C_TF_Form, "e2e_tf_answered");
            click(form.btn_ok);
            tf.percentText = form.lbl_proc->text();
            tf.percent =
                qRound(100.0 * (form.State.StatementCount() - 2) / form.State.StatementCount());
            tf.slot = Lesson.CurrentSlot;
            screenshot(Windows.C_TF_Form, "e2e_tf_after_check");
            click(form.MImage[2]); // the third tab: ordering
        });
    // The ordering screen: the item standing first goes to the last row.
    driver.add(
        "the ordering screen",
        [] { return shown(Windows.C_DDVForm) && noModalWindow() && !shown(Windows.C_TF_Form); },
        [&] {
            TC_DDVForm& form = *Windows.C_DDVForm;
            ASSERT_GE(form.State.ItemCount(), 3);
            TDragWord* first = form.lbl[static_cast<size_t>(form.State.ItemAt()[0] - 1)];
            const TDragWord* last = form.lbl[static_cast<size_t>(
                form.State.ItemAt()[static_cast<size_t>(form.State.ItemCount() - 1)] - 1)];
            const QPoint grip(first->width() / 2, first->height() / 2);
            const QPoint from = first->pos() + grip;
            const QPoint to = last->geometry().center();
            QTest::mousePress(first, Qt::LeftButton, {}, grip);
            for (int step = 1; step <= 5; ++step)
                QTest::mouseMove(first, from + (to - from) * step / 5 - first->pos());
            QTest::mouseRelease(first, Qt::LeftButton, {}, to - first->pos());
            EXPECT_EQ(
                form.State.RowOf()[static_cast<size_t>(
                    form.State.ItemAt()[static_cast<size_t>(form.State.ItemCount() - 1)] - 1)],
                form.State.ItemCount());
            screenshot(Windows.C_DDVForm, "e2e_dv_moved");
            click(form.btn_ok);
            dv.percentText = form.lbl_proc->text();
            dv.percent = TExerciseFrame::PercentOf(form.GoodCount, form.BadCount);
            dv.slot = Lesson.CurrentSlot;
            screenshot(Windows.C_DDVForm, "e2e_dv_after_check");
            // The fourth tab: typing into gaps.
            ASSERT_EQ(ExerciseCode(Lesson.LessonTabs[3]), "WP");
            click(form.MImage[3]);
        });
    // The first gap typed right, the second wrong, the others left empty.
    driver.add(
        "the typing screen",
        [] {
            return shown(Windows.CW_Wpisywanie1Form) && noModalWindow() &&
                   !shown(Windows.C_DDVForm);
        },
        [&] {
            TCW_Wpisywanie1Form& form = *Windows.CW_Wpisywanie1Form;
            ASSERT_GE(form.State.GapCount(), 3);
            const int first = form.State.NextGap(0);
            click(form.DXRamka,
                  form.WordRects[static_cast<size_t>(first)].topLeft() + QPoint(5, 8));
            ASSERT_TRUE(form.Edit1->isVisible());
            QTest::keyClicks(form.Edit1, FromCp1250(form.State.GapAnswers()[1]));
            QTest::keyClick(form.Edit1, Qt::Key_Tab);
            QTest::keyClicks(form.Edit1, QStringLiteral("wrongly"));
            screenshot(&form, "e2e_typing_before_check");
            click(form.btn_sprawdz);
            wp.percentText = form.lbl_proc->text();
            wp.percent = TExerciseFrame::PercentOf(1, form.State.GapCount() - 1);
            EXPECT_EQ(form.GoodCount, 1);
            wp.slot = Lesson.CurrentSlot;
            screenshot(&form, "e2e_typing_after_check");
            EXPECT_EQ(Lesson.CurrentTab, 4);
            click(form.lbl_exit);
            after = Now();
        });
    // The group of the first open exercise lists it under the first words of its task.
    driver.add(
        "back on the selection screen",
        [] {
            return shown(Windows.WyborZdanForm) && !shown(Windows.CW_Wpisywanie1Form) &&
                   noModalWindow();
        },
        [&] {
            screenshot(Windows.WyborZdanForm, "e2e_selection_after_lesson");
            TWyborZdanForm& form = *Windows.WyborZdanForm;
            chooseUnit(Course._otwarte.at(0).Group, "otw_1");
            for (const TUnitEntry& entry : form.RightEntries)
                if (ResultsStore.Results.at(entry.Record - 1).Key == "otw_1")
                    openExerciseName =
                        FromCp1250(UnitShownName(ResultsStore.Results.at(entry.Record - 1)));
            screenshot(Windows.WyborZdanForm, "e2e_selection_open_exercise");
            // Text 2, whose second exercise sorts words into columns.
            chooseUnit(Course._teksty.at(1).Group, "tek_2");
            click(form.B_OK);
        });
    driver.add(
        "text 2's first exercise",
        [] {
            return shown(Windows.C_MC_Form) && noModalWindow() &&
                   !Windows.C_MC_Form->FirstPaintPending;
        },
        [] {
            ASSERT_EQ(ExerciseCode(Lesson.LessonTabs[1]), "DD");
            click(Windows.C_MC_Form->MImage[1]);
        });
    driver.add(
        "the sorting screen",
        [] { return shown(Windows.C_DDForm) && noModalWindow() && !shown(Windows.C_MC_Form); },
        [] {
            screenshot(Windows.C_DDForm, "e2e_dd_columns");
            click(Windows.C_DDForm->lbl_exit);
        });
    driver.add(
        "back on the selection screen after text 2",
        [] { return shown(Windows.WyborZdanForm) && !shown(Windows.C_DDForm) && noModalWindow(); },
        [] { click(Windows.WyborZdanForm->b_zamknij); });
    // The results view, then the four kinds of the selective choice screen.
    driver.add(
        "the main menu again",
        [] { return shown(Windows.MainForm) && !shown(Windows.WyborZdanForm) && noModalWindow(); },
        [] { click(Windows.MainForm->m_results); });
    driver.add(
        "the results view", [] { return shown(Windows.WyborZdanForm) && noModalWindow(); },
        [&] {
            EXPECT_EQ(Windows.WyborZdanForm->View, 2);
            screenshot(Windows.WyborZdanForm, "e2e_selection_results");
            click(Windows.WyborZdanForm->b_zamknij);
        });
    struct Kind {
        TTransparentButton* TMainForm::*button;
        const char* name;
        int choiceKind;
    };
    static const Kind kinds[] = {{&TMainForm::m_video, "films", 40},
                                 {&TMainForm::m_rec, "recordings", 40},
                                 {&TMainForm::m_sent, "sentences", 50},
                                 {&TMainForm::m_conv, "conversations", 70}};
    std::map<std::string, std::vector<std::string>> listed; // the keys each kind listed
    for (const Kind& kind : kinds) {
        driver.add(
            std::string("the main menu before ") + kind.name,
            [] {
                return shown(Windows.MainForm) && !shown(Windows.Wybor_selektywny) &&
                       !shown(Windows.WyborZdanForm) && noModalWindow();
            },
            [&kind] { click(Windows.MainForm->*kind.button); });
        driver.add(
            std::string("the selective choice of ") + kind.name,
            [] { return shown(Windows.Wybor_selektywny) && noModalWindow(); },
            [&kind, &listed] {
                EXPECT_EQ(Windows.Wybor_selektywny->ChoiceKind, kind.choiceKind);
                for (int record : Windows.Wybor_selektywny->ChoiceList)
                    listed[kind.name].push_back(ResultsStore.Results.at(record - 1).Key);
                screenshot(Windows.Wybor_selektywny, QString("e2e_selective_") + kind.name);
                if (std::string(kind.name) == "recordings") {
                    // Text 7 has eight exercises: its summary scrolls to its last line.
                    TWybor_selektywny& form = *Windows.Wybor_selektywny;
                    int row = -1;
                    for (size_t i = 0; i < form.ChoiceList.size(); ++i)
                        if (ResultsStore.Results.at(form.ChoiceList[i] - 1).Key == "tek_7")
                            row = static_cast<int>(i) + 2 - form.TopRow;
                    ASSERT_TRUE(row >= 1 && row <= TWybor_selektywny::kVisibleRows);
                    click(form.pb1, QPoint(80, (row - 1) * TWybor_selektywny::kRowHeight + 9));
                    TSummaryBox& summary = *form.lbl_info;
                    EXPECT_EQ(summary.Lines().size(), 8);
                    EXPECT_LT(summary.VisibleLines(), 8);
                    screenshot(&form, "e2e_selective_long_summary");
                    for (int step = 0; step < 8 && summary.btn_dn->isVisible(); ++step)
                        click(summary.btn_dn);
                    EXPECT_EQ(summary.TopLine() + summary.VisibleLines(), 8)
                        << "the last line is in view";
                    EXPECT_FALSE(summary.btn_dn->isVisible());
                    screenshot(&form, "e2e_selective_long_summary_end");
                }
                click(Windows.Wybor_selektywny->btn_exit);
            });
    }
    driver.add(
        "the main menu at the end",
        [] {
            return shown(Windows.MainForm) && !shown(Windows.Wybor_selektywny) && noModalWindow();
        },
        [] { click(Windows.MainForm->lbl_exit); });
    // Enter answers yes.
    driver.add(
        "the exit question", [] { return shown(Windows.Form24); },
        [] {
            screenshot(Windows.Form24, "e2e_exit_question");
            QTest::keyClick(Windows.Form24, Qt::Key_Return);
        });

    driver.start();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const int code = RunProgram(*app, course);
    ASSERT_TRUE(driver.failure.empty()) << driver.failure;
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(openExerciseName.startsWith("Look at the picture"))
        << openExerciseName.toStdString();

    // The demo has one film, of text 4: films list it alone, recordings the six others.
    EXPECT_EQ(listed["films"], std::vector<std::string>{"tek_4"});
    EXPECT_EQ(listed["recordings"].size(), 6u);
    for (const std::string& key : listed["recordings"])
        EXPECT_EQ(key.compare(0, 4, "tek_"), 0) << key;
    EXPECT_FALSE(listed["sentences"].empty());
    for (const std::string& key : listed["sentences"])
        EXPECT_TRUE(key.compare(0, 4, "zda_") == 0 || key.compare(0, 4, "rpg_") == 0) << key;
    EXPECT_FALSE(listed["conversations"].empty());
    for (const std::string& key : listed["conversations"])
        EXPECT_EQ(key.compare(0, 4, "dia_"), 0) << key;

    // What the screens showed.
    EXPECT_EQ(mc.percentText, QString::number(mc.percent));
    EXPECT_EQ(tf.percentText, QString::number(tf.percent));
    EXPECT_EQ(dv.percentText, QString::number(dv.percent));
    EXPECT_EQ(wp.percentText, QString::number(wp.percent));

    // The results file: the four records of the text's first four exercises changed, and
    // only they, field by field as the screens showed them.
    const QString learnerDir = course + "/1";
    const std::string finalResults = readAll(learnerDir + "/lwa2_55");
    ASSERT_EQ(finalResults.size(), resultsAtLogin.size());
    ASSERT_EQ(finalResults.size() % kCW_InfoSize, 0u);
    const std::vector<TCW_Info> built = decodeResults(resultsAtLogin);
    const std::vector<TCW_Info> stored = decodeResults(finalResults);
    int changed = 0;
    for (size_t i = 0; i < built.size(); ++i) {
        const bool isMc =
            built[i].Key == "tek_1" && built[i].Type == 40 && built[i].Slot == mc.slot;
        const bool isTf =
            built[i].Key == "tek_1" && built[i].Type == 41 && built[i].Slot == tf.slot;
        const bool isDv =
            built[i].Key == "tek_1" && built[i].Type == 46 && built[i].Slot == dv.slot;
        const bool isWp =
            built[i].Key == "tek_1" && built[i].Type == 44 && built[i].Slot == wp.slot;
        const std::string storedBytes = finalResults.substr(i * kCW_InfoSize, kCW_InfoSize);
        if (!isMc && !isTf && !isDv && !isWp) {
            EXPECT_EQ(storedBytes, resultsAtLogin.substr(i * kCW_InfoSize, kCW_InfoSize))
                << "record " << i + 1;
            continue;
        }
        ++changed;
        TCW_Info expected = built[i];
        expected.Score = isMc ? mc.percent : isTf ? tf.percent : isDv ? dv.percent : wp.percent;
        expected.Attempts = 1;
        expected.Done = 1;
        expected.ChosenTitle = ToCp1250(groupTitle).substr(0, 50);
        expected.ChosenCode = ToCp1250(groupCode).substr(0, 30);
        expected.ChosenMode = 1;
        // The moment is the one of the close: between opening the text and the end.
        EXPECT_GE(stored[i].LastMoment, before - 1e-6);
        EXPECT_LE(stored[i].LastMoment, after + 1e-6);
        EXPECT_EQ(DateText(stored[i].LastMoment), DateText(Today()));
        expected.LastMoment = stored[i].LastMoment;
        expected.LastTime = stored[i].LastTime;
        EXPECT_NEAR(stored[i].LastTime,
                    stored[i].LastMoment - static_cast<int>(stored[i].LastMoment), 1e-3);
        EXPECT_EQ(storedBytes, EncodeCW_Info(expected)) << "record " << i + 1;
    }
    EXPECT_EQ(changed, 4);

    // The repetition file: one entry per exercise, a first repetition in three days (the new
    // learner's settings), in the order the exercises closed.
    const std::string repetitions = readAll(learnerDir + "/powt_lwa2_55");
    ASSERT_EQ(repetitions.size(), 4 * kRepetitionEntrySize);
    const struct {
        int type;
        int slot;
        int position;
    } expectedEntries[] = {{40, mc.slot, 1}, {41, tf.slot, 2}, {46, dv.slot, 3}, {44, wp.slot, 4}};
    for (int e = 0; e < 4; ++e) {
        const std::string bytes =
            repetitions.substr(e * kRepetitionEntrySize, kRepetitionEntrySize);
        const RepetitionEntry entry = DecodeRepetitionEntry(bytes);
        RepetitionEntry expected;
        expected.Name = "tek_1";
        expected.TypeCode = expectedEntries[e].type;
        expected.ExerciseNumber = expectedEntries[e].slot;
        expected.Position = expectedEntries[e].position;
        expected.IntervalDays = 3;
        expected.LastDate = Today();
        EXPECT_GE(entry.NextDate, before + 3 - 1e-6);
        EXPECT_LE(entry.NextDate, after + 3 + 1e-6);
        expected.NextDate = entry.NextDate;
        EXPECT_EQ(bytes, EncodeRepetitionEntry(expected)) << "entry " << e + 1;
    }
}
