// A dialogue end to end: the real program on a copy of the English demo course, on whatever
// platform it is started with (tests/e2e/under_xvfb.sh gives it a real X server and a sound
// daemon whose microphone hears silence). A new learner opens the first dialogue from the main
// menu's conversation module, listens to person A's part, records a line on Speaking, answers
// every Listening Comprehension question, drags the Drag & Drop words onto their gaps (one
// wrong drop first), prints the dialogue to a PDF file through the print dialog and leaves;
// the printed text, the results file and the repetition file are then compared with what the
// screen showed.

#include "app/main_menu.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/drag_word.h"
#include "controls/image.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "e2e_steps.h"
#include "exercises/dialogues_screen.h"
#include "exercises/exercise_frame.h"
#include "lessons/selective_choice_screen.h"
#include "media/media_player.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/rounding.h"
#include "repetitions/repetition_store.h"
#include "support/modal_watcher.h"
#include "support/print_dialog.h"
#include "users/local_login.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>

using namespace e2e;

namespace {

TDialogi_Form& screen() {
    return *Windows.Dialogi_Form;
}

// A line's play failed in the sound back end: the player stopped without reaching the end, so
// the screen's chain of plays waits for an end that does not come. The run goes on, so that
// the other tabs are checked too, and the failure is reported.
bool playFailed() {
    const TMediaPlayer* player = Windows.MediaPlayer1;
    return player->Mode() != TMPMode::Playing && !player->LastError().isEmpty();
}

// The centre of a box of the paint box, in the paint box and in the screen.
QPoint centreOf(const TDialogBox& box) {
    return QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
}
QPoint inScreen(const TDialogBox& box) {
    return screen().PaintBox1->pos() + centreOf(box);
}

// Drags word label g to a point of the screen with real presses and moves. The pressed label
// keeps the pointer's events until the release, as the window system gives them.
void dragWord(int g, QPoint to) {
    TDragWord* word = screen().lbl[static_cast<size_t>(g)];
    ASSERT_TRUE(word->isVisible()) << "word " << g;
    const QPoint from = word->geometry().center();
    QTest::mouseMove(word, word->rect().center());
    QTest::mousePress(word, Qt::LeftButton, {}, word->rect().center());
    for (QPoint at : {from + QPoint(5, -5), (from + to) / 2, to})
        QTest::mouseMove(word, word->mapFrom(&screen(), at));
    QTest::mouseRelease(word, Qt::LeftButton, {}, word->mapFrom(&screen(), to));
    QApplication::processEvents();
}

// The text as it is compared with the printed page: no blanks, since the page wraps lines.
QString withoutBlanks(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

} // namespace

TEST(DialogueLesson, EveryTabTouchedIsScoredPrintedAndStoredAsTheScreenShowedIt) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", QStringLiteral(VANDOREL_DEMO_COURSE), course}), 0);
    const QString pdf = work.path() + "/dialogue.pdf";

    Driver driver;
    std::string resultsAtLogin;
    std::string repetitionsAtLogin;
    TSettings settings;
    std::string key; // the dialogue's results key
    int chooserMode = 0;
    std::string chosenTitle;
    std::string chosenCode;
    double before = 0;
    double after = 0;

    // Listening: the files played while person A's part ran, and what A's lines are.
    std::vector<std::string> played;
    std::vector<std::string> personA;
    bool wasPlaying = false;
    QMetaObject::Connection watchPlayer;
    std::unique_ptr<ModalWatcher> watcher;
    QStringList listeningMessages;
    bool chainEnded = false;
    QString playError;
    QStringList lineTexts;
    QStringList lineTranslations;

    int recordedState = 0;
    std::string recordedName;
    int questions = 0;
    int questionsRight = 0;
    int questionsWrong = -1;
    int gaps = 0;
    int gapsRight = 0;
    int gapsWrong = 0;
    bool dragCompleted = false;
    std::unique_ptr<PrintDialogDriver> printing;
    QString afterPrinting;

    addNewLearnerLogin(driver, QString::fromUtf8("Ewa Sowa"));
    driver.add(
        "the main menu", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [&] {
            resultsAtLogin = readAll(course + "/1/lwa2_55");
            repetitionsAtLogin = readAll(course + "/1/powt_lwa2_55");
            settings = G.Settings;
            click(Windows.MainForm->m_conv);
        });
    // The first dialogue of the list.
    driver.add(
        "the conversation module",
        [] { return shown(Windows.Wybor_selektywny) && noModalWindow(); },
        [&] {
            TWybor_selektywny& form = *Windows.Wybor_selektywny;
            ASSERT_EQ(form.ChoiceKind, 70);
            int row = -1;
            for (size_t i = 0; i < form.ChoiceList.size() && row < 0; ++i)
                if (ResultsStore.Results.at(form.ChoiceList[i] - 1).Key.rfind("dia_", 0) == 0) {
                    row = static_cast<int>(i) + 2 - form.TopRow;
                    key = ResultsStore.Results.at(form.ChoiceList[i] - 1).Key;
                }
            ASSERT_TRUE(row >= 1 && row <= TWybor_selektywny::kVisibleRows);
            click(form.pb1, QPoint(80, (row - 1) * TWybor_selektywny::kRowHeight + 9));
            before = Now();
            click(form.B_OK);
        });
    driver.add(
        "the Listening tab", [] { return shown(Windows.Dialogi_Form) && noModalWindow(); },
        [&] {
            TDialogi_Form& form = screen();
            ASSERT_EQ(Lesson.LessonKey, key);
            ASSERT_EQ(form.State.Tab(), 1);
            chooserMode = ResultsStore.ChooserMode;
            chosenTitle = ResultsStore.SelectedGroupTitle;
            chosenCode = ResultsStore.SelectedGroupCode;
            for (int n = 1; n <= form.State.LineCount(); ++n) {
                const TDialogLine& line = form.State.Line(n);
                lineTexts << ForeignText(line.Text);
                lineTranslations << FromCp1250(line.Translation);
                if (line.Speaker == 1) personA.push_back(form.PlaybackFile(line.PlaybackName));
            }
            ASSERT_GE(personA.size(), 2u);
            TMediaPlayer* player = Windows.MediaPlayer1;
            ASSERT_TRUE(player);
            watchPlayer = QObject::connect(player, &TMediaPlayer::ModeChanged, &driver, [&] {
                const bool playing = Windows.MediaPlayer1->Mode() == TMPMode::Playing;
                if (playing && !wasPlaying) played.push_back(Windows.MediaPlayer1->FileName);
                wasPlaying = playing;
            });
            // The notice of persons B and C is not for A; any message is kept and closed.
            watcher = std::make_unique<ModalWatcher>();
            click(form.btn_play_A);
        });
    // A's part walks the whole dialogue (the other lines are held silently): it is waited
    // for in two halves.
    driver.add(
        "person A's part half played",
        [&] {
            return played.size() >= (personA.size() + 1) / 2 || screen().State.Marker().empty() ||
                   playFailed();
        },
        [] {});
    driver.add(
        "person A's part played", [] { return screen().State.Marker().empty() || playFailed(); },
        [&] {
            QObject::disconnect(watchPlayer);
            chainEnded = screen().State.Marker().empty();
            playError = Windows.MediaPlayer1->LastError();
            listeningMessages = watcher->texts;
            watcher.reset();
            screenshot(&screen(), "e2e_dialogue_listening");
            click(screen().Image[2]);
        });
    driver.add(
        "the Speaking tab", [] { return screen().State.Tab() == 2 && noModalWindow(); },
        [&] {
            TDialogi_Form& form = screen();
            TLineButton* record = form.Nag[1];
            ASSERT_TRUE(record->isVisible());
            QTest::mousePress(record, Qt::LeftButton, {}, record->rect().center());
            WaitMs(600);
            QTest::mouseRelease(record, Qt::LeftButton, {}, record->rect().center());
            QApplication::processEvents();
            recordedState = form.State.Line(1).RecordedState;
            recordedName = form.State.Line(1).PlaybackName;
            screenshot(&form, "e2e_dialogue_speaking");
            click(form.Image[4]);
        });
    // Each question is answered once its line is heard. The step waits outside the program's
    // handlers until the first question is open in the player: while the tab opens, the
    // player's own wait for the file runs the event loop, and a step run from inside it would
    // hold that wait up.
    driver.add(
        "the Listening Comprehension tab",
        [] {
            TDialogi_Form& form = screen();
            const int line = form.State.CurrentQuestion();
            return form.State.Tab() == 4 && noModalWindow() && line >= 1 &&
                   Windows.MediaPlayer1->IsOpen() &&
                   Windows.MediaPlayer1->FileName ==
                       form.PlaybackFile(form.State.Line(line).PlaybackName);
        },
        [&] {
            TDialogi_Form& form = screen();
            questions = form.State.QuestionCount();
            ASSERT_GE(questions, 1);
            for (int asked = 1; asked <= questions && !form.State.Completed(); ++asked) {
                const int line = form.State.CurrentQuestion();
                ASSERT_GE(line, 1) << "question " << asked;
                const std::string heard = form.PlaybackFile(form.State.Line(line).PlaybackName);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return Windows.MediaPlayer1->FileName == heard &&
                               Windows.MediaPlayer1->IsOpen();
                    },
                    10000))
                    << "question " << asked << " (line " << line << ") was not played; the player "
                    << (Windows.MediaPlayer1->IsOpen() ? "holds " : "closed, last ")
                    << Windows.MediaPlayer1->FileName << ", "
                    << Windows.MediaPlayer1->LastError().toStdString();
                const TDialogBox box = form.State.Line(line).Box;
                ASSERT_TRUE(form.PaintBox1->rect().contains(centreOf(box))) << "line " << line;
                click(form.PaintBox1, centreOf(box));
            }
            EXPECT_TRUE(form.State.Completed());
            questionsRight = form.State.Right();
            questionsWrong = form.State.Wrong();
            EXPECT_TRUE(form.btn_nastepne->isVisible());
            screenshot(&form, "e2e_dialogue_comprehension");
            click(form.Image[5]);
        });
    driver.add(
        "the Drag & Drop tab", [] { return screen().State.Tab() == 5 && noModalWindow(); },
        [&] {
            TDialogi_Form& form = screen();
            gaps = form.State.GapCount();
            ASSERT_GE(gaps, 2);
            for (int g = 1; g <= gaps; ++g)
                ASSERT_TRUE(form.PaintBox1->rect().contains(
                    centreOf(form.State.Gaps()[static_cast<size_t>(g)].Box)))
                    << "gap " << g;
            screenshot(&form, "e2e_dialogue_drag_and_drop_words");
            // Word 1 on gap 2 goes back home and counts wrong.
            dragWord(1, inScreen(form.State.Gaps()[2].Box));
            EXPECT_EQ(form.State.Wrong(), 1);
            EXPECT_FALSE(form.State.Gaps()[2].Solved);
            EXPECT_EQ(form.lbl[1]->pos(), form.LabelHome[1]);
            for (int g = 1; g <= gaps; ++g) {
                dragWord(g, inScreen(form.State.Gaps()[static_cast<size_t>(g)].Box));
                EXPECT_TRUE(form.State.Gaps()[static_cast<size_t>(g)].Solved) << "gap " << g;
            }
            dragCompleted = form.State.Completed();
            gapsRight = form.State.Right();
            gapsWrong = form.State.Wrong();
            EXPECT_FALSE(form.img_Panel->isVisible());
            screenshot(&form, "e2e_dialogue_drag_and_drop");
            printing = std::make_unique<PrintDialogDriver>([&](QPrintDialog& dialog) {
                chooseFileAndPress(dialog, pdf, QStringLiteral("&Print"));
            });
            click(form.btn_print);
        });
    driver.add(
        "the message after printing",
        [&] { return printing && printing->acted && shown(Windows.Form20); },
        [&] {
            afterPrinting = Windows.Form20->Label1->text();
            click(Windows.Form20->B_OK);
        });
    driver.add(
        "the dialogue after printing",
        [] { return shown(Windows.Dialogi_Form) && noModalWindow(); },
        [&] {
            EXPECT_FALSE(printing->timedOut);
            click(screen().btn_exit);
            after = Now();
        });
    driver.add(
        "back in the conversation module",
        [] {
            return shown(Windows.Wybor_selektywny) && !shown(Windows.Dialogi_Form) &&
                   noModalWindow();
        },
        [] { click(Windows.Wybor_selektywny->btn_exit); });
    driver.add(
        "the main menu at the end",
        [] {
            return shown(Windows.MainForm) && !shown(Windows.Dialogi_Form) &&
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

    // Listening: A's lines, and only they, were played, in order, to the end of the part,
    // with no message.
    EXPECT_TRUE(playError.isEmpty()) << "a line's play failed: " << playError.toStdString();
    EXPECT_TRUE(chainEnded) << "person A's part did not run to its end";
    EXPECT_EQ(played, personA);
    EXPECT_TRUE(listeningMessages.isEmpty()) << listeningMessages.join('|').toStdString();
    // Speaking: the line plays the learner's recording.
    EXPECT_EQ(recordedState, 2);
    EXPECT_EQ(recordedName, "save_1.wav");
    // Listening Comprehension: every question right at the first click.
    EXPECT_EQ(questionsRight, questions);
    EXPECT_EQ(questionsWrong, 0);
    // Drag & Drop: every gap right, after one wrong drop.
    EXPECT_TRUE(dragCompleted);
    EXPECT_EQ(gapsRight, gaps);
    EXPECT_EQ(gapsWrong, 1);

    // The printed page holds every line and its translation; the message said it was printed.
    const QString printed = withoutBlanks(pdfText(pdf));
    ASSERT_FALSE(lineTexts.isEmpty());
    for (int n = 0; n < lineTexts.size(); ++n) {
        EXPECT_TRUE(printed.contains(withoutBlanks(lineTexts[n])))
            << "line " << n + 1 << ": " << lineTexts[n].toStdString();
        EXPECT_TRUE(printed.contains(withoutBlanks(lineTranslations[n])))
            << "translation " << n + 1 << ": " << lineTranslations[n].toStdString();
    }
    QString printedMessage = FromCp1250(InterfaceText(128));
    printedMessage.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    EXPECT_EQ(afterPrinting, printedMessage);

    // The results file: the records of the four tabs touched changed, and only they.
    struct Tab {
        int type;
        int position;
        int score;
    };
    const std::vector<Tab> touched = {
        {70, 1, 100},
        {71, 2, 100},
        {73, 4, 100},
        {74, 5, RoundHalfEven(100.0 * gapsRight / (gapsRight + gapsWrong))},
    };
    const auto touchedTab = [&](int type) -> const Tab* {
        for (const Tab& tab : touched)
            if (tab.type == type) return &tab;
        return nullptr;
    };
    const std::string finalResults = readAll(course + "/1/lwa2_55");
    ASSERT_EQ(finalResults.size(), resultsAtLogin.size());
    const std::vector<TCW_Info> built = decodeResults(resultsAtLogin);
    const std::vector<TCW_Info> stored = decodeResults(finalResults);
    int dialogueRecords = 0;
    int changed = 0;
    std::map<int, double> storedAt; // by type: when the tab's result was stored
    for (size_t i = 0; i < built.size(); ++i) {
        const std::string storedBytes = finalResults.substr(i * kCW_InfoSize, kCW_InfoSize);
        if (built[i].Key == key) ++dialogueRecords;
        const Tab* tab = built[i].Key == key ? touchedTab(built[i].Type) : nullptr;
        if (!tab) {
            EXPECT_EQ(storedBytes, resultsAtLogin.substr(i * kCW_InfoSize, kCW_InfoSize))
                << "record " << i + 1;
            continue;
        }
        ++changed;
        TCW_Info expected = built[i];
        expected.Score = tab->score;
        expected.Attempts = 1;
        expected.Done = 1;
        expected.ChosenMode = chooserMode;
        if (chooserMode == 1 || chooserMode == 2) {
            expected.ChosenTitle = chosenTitle.substr(0, 50);
            expected.ChosenCode = chosenCode.substr(0, 30);
        }
        EXPECT_GE(stored[i].LastMoment, before - 1e-6) << "record " << i + 1;
        EXPECT_LE(stored[i].LastMoment, after + 1e-6) << "record " << i + 1;
        storedAt[tab->type] = stored[i].LastMoment;
        expected.LastMoment = stored[i].LastMoment;
        expected.LastTime = stored[i].LastMoment - std::floor(stored[i].LastMoment);
        EXPECT_EQ(storedBytes, EncodeCW_Info(expected)) << "record " << i + 1;
    }
    EXPECT_EQ(dialogueRecords, 5); // Translation's record (72) is there, untouched
    EXPECT_EQ(changed, 4);
    // Each tab was stored when it was left, in the order they were left.
    for (size_t k = 1; k < touched.size(); ++k)
        EXPECT_LE(storedAt[touched[k - 1].type], storedAt[touched[k].type]) << touched[k].type;

    // The repetitions: each tab's first result schedules it, in the order the tabs were left,
    // whatever its score (the threshold only drops a repetition already there).
    ASSERT_TRUE(settings.RepetitionsOn);
    EXPECT_TRUE(repetitionsAtLogin.empty());
    const std::string repetitions = readAll(course + "/1/powt_lwa2_55");
    ASSERT_EQ(repetitions.size(), touched.size() * kRepetitionEntrySize);
    for (size_t k = 0; k < touched.size(); ++k) {
        const std::string bytes =
            repetitions.substr(k * kRepetitionEntrySize, kRepetitionEntrySize);
        const RepetitionEntry entry = DecodeRepetitionEntry(bytes);
        RepetitionEntry expected;
        expected.Name = key;
        expected.TypeCode = touched[k].type;
        expected.ExerciseNumber = 0;
        expected.Position = touched[k].position;
        expected.IntervalDays = settings.FirstRepetitionInterval;
        expected.LastDate = Today();
        EXPECT_GE(entry.NextDate, before + expected.IntervalDays - 1e-6) << "entry " << k + 1;
        EXPECT_LE(entry.NextDate, after + expected.IntervalDays + 1e-6) << "entry " << k + 1;
        expected.NextDate = entry.NextDate;
        EXPECT_EQ(bytes, EncodeRepetitionEntry(expected)) << "entry " << k + 1;
    }
}
