#pragma once
// The part of a classroom run that both classroom end-to-end runs share: from the main menu in
// network mode through the assigned lesson (its multiple choice answered right, its open
// exercise answered with two lines) back to the main menu before the log-out.

#include "e2e_steps.h"

#include "app/main_menu.h"
#include "base/windows.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "exercises/multiple_choice_screen.h"
#include "exercises/open_exercise_screen.h"
#include "exercises/true_false_screen.h"
#include "lessons/dispatcher.h"
#include "lessons/unit_selection_screen.h"
#include "platform/codepage.h"
#include "results/results_store.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <string>
#include <vector>

namespace e2e {

// What the assigned lesson's steps saw, filled in as they go.
struct TAssignedLessonSeen {
    QStringList lessonsListed;     // the left list in network mode
    std::vector<std::string> keys; // the assigned lesson's units
    std::string resultLine;        // the multiple choice's result as the program stores it
    std::string storedName;        // the open exercise's name as the selection screen gave it
    bool pictureShown = false;     // the open exercise's picture
};

// Adds the steps from the selection screen (opened by the main menu's step) to the main menu
// before the log-out. The open exercise is the unit `openKey`; the screenshots are named
// `screenshotPrefix` + "_selection" and "_open_exercise".
inline void addAssignedLessonSteps(Driver& driver, TAssignedLessonSeen& seen,
                                   const std::string& openKey, const QString& screenshotPrefix) {
    driver.add(
        "the assigned lesson", [] { return shown(Windows.WyborZdanForm) && noModalWindow(); },
        [&seen, screenshotPrefix] {
            TWyborZdanForm& form = *Windows.WyborZdanForm;
            for (const auto& entry : form.LeftEntries)
                seen.lessonsListed << FromCp1250(entry.Title);
            chooseUnit(1, "tek_1");
            for (const auto& entry : form.RightEntries)
                seen.keys.push_back(ResultsStore.Results.at(entry.Record - 1).Key);
            screenshot(&form, screenshotPrefix + "_selection");
            click(form.B_OK);
        });
    driver.add(
        "the multiple-choice screen",
        [] {
            return shown(Windows.C_MC_Form) && noModalWindow() &&
                   !Windows.C_MC_Form->FirstPaintPending;
        },
        [] {
            TC_MC_Form& form = *Windows.C_MC_Form;
            const int correct = form.State.CorrectItem()[0] - 2;
            const TMcAnswer& answer = form.Answers[0][correct];
            click(form.pb_tresc, QPoint(answer.Left + 30, answer.Top + 8));
            click(form.btn_ok);
            // Moving on stores the result, which goes to the server at once.
            click(form.MImage[1]);
        });
    driver.add(
        "the true/false screen",
        [] {
            return shown(Windows.C_TF_Form) && noModalWindow() &&
                   !Windows.C_TF_Form->FirstPaintPending && Windows.C_TF_Form->L[0]->isVisible();
        },
        [&seen] {
            for (const TCW_Info& record : ResultsStore.Results)
                if (record.Key == "tek_1" && record.Type == 40)
                    seen.resultLine = ResultText(record);
            click(Windows.C_TF_Form->lbl_exit);
        });
    driver.add(
        "back on the selection screen",
        [] { return shown(Windows.WyborZdanForm) && !shown(Windows.C_TF_Form) && noModalWindow(); },
        [openKey] {
            chooseUnit(1, openKey);
            click(Windows.WyborZdanForm->B_OK);
        });
    driver.add(
        "the open exercise", [] { return shown(Windows.OtwarteForm) && noModalWindow(); },
        [&seen, screenshotPrefix] {
            TOtwarteForm& form = *Windows.OtwarteForm;
            seen.storedName = Lesson.CurrentStoredName;
            seen.pictureShown = form.img_picture->isVisible();
            form.Memo1->setFocus();
            QTest::keyClicks(form.Memo1, QStringLiteral("People are walking."));
            QTest::keyClick(form.Memo1, Qt::Key_Return);
            QTest::keyClicks(form.Memo1, QStringLiteral("A dog is running."));
            screenshot(&form, screenshotPrefix + "_open_exercise");
            click(form.btn_ok);
            click(form.btn_exit);
        });
    driver.add(
        "the selection screen after the answer",
        [] {
            return shown(Windows.WyborZdanForm) && !shown(Windows.OtwarteForm) && noModalWindow();
        },
        [] { click(Windows.WyborZdanForm->b_zamknij); });
    driver.add(
        "the main menu before the log-out",
        [] { return shown(Windows.MainForm) && !shown(Windows.WyborZdanForm) && noModalWindow(); },
        [] { click(Windows.MainForm->lbl_exit); });
}

} // namespace e2e
