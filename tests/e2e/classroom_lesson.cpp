// The classroom end to end: the real program on a copy of the English demo course with a
// server address file, on a real X server, against a classroom server played by a scripted
// peer on loopback. A learner logs in (the server has no results for them, so a fresh table
// goes up), opens the lesson the teacher assigned, answers its multiple-choice exercise (the
// server receives the result line), writes and sends an answer to the lesson's open exercise
// (fetched from the server with its picture), then logs out, changes the password in the
// login window and ends the program. The peer's requests and the learner's folder are
// compared with what the screens showed.

#include "app/main_menu.h"
#include "base/globals.h"
#include "base/windows.h"
#include "classroom_steps.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "e2e_steps.h"
#include "exercises/multiple_choice_screen.h"
#include "exercises/open_exercise_screen.h"
#include "exercises/true_false_screen.h"
#include "lessons/dispatcher.h"
#include "lessons/unit_selection_screen.h"
#include "platform/codepage.h"
#include "results/results_store.h"
#include "support/scripted_peer.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "users/network_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace e2e;

namespace {

constexpr int kOpenExercise = 2001;
const std::string kUser = "uczen1";
const std::string kPassword = "tajne#1";
const std::string kOpenExerciseName = "Pisanie o parku";

// The classroom server's answers, by command.
struct ClassServer {
    std::string picture; // the open exercise's picture, as the server holds it
    std::vector<std::string> commands;
    int mcRecord = 0; // the results record the lesson names for the text's first exercise

    PeerReply reply(const std::string& line) {
        const std::string command = line.substr(0, 4);
        commands.push_back(command);
        if (command == "LOG:") return {1, "1#0#0#0#1#1#\r\n", true};
        if (command == "PCW:") return {0, "", true};
        if (command == "GUI:") return {1, std::string(kUserRecordSize, '\0'), true};
        if (command == "GIL:") return {1, lessons(), true};
        if (command == "GO1:")
            return {1, "2001\r\n1\r\nobr:park.bmp\r\nOpisz, co robia ludzie w parku.\r\n", true};
        if (command == "GO2:") return {1, "park.bmp\r\n" + picture, true};
        if (command == "OTW:") return {2, "TRUE\r\n", true};
        return {1, "TRUE\r\n", true}; // RCW:, CHP:
    }

    // One lesson with the first text's multiple choice and an open exercise of the server,
    // assigned at once. The record is found in the table the login has just built.
    std::string lessons() {
        for (size_t i = 0; i < ResultsStore.Results.size() && mcRecord == 0; ++i)
            if (ResultsStore.Results[i].Key == "tek_1" && ResultsStore.Results[i].Type == 40)
                mcRecord = static_cast<int>(i) + 1;
        TLessonRecord lesson;
        lesson.LessonCode = "K1";
        lesson.LessonName = "Lekcja klasowa";
        lesson.ExerciseCount = 2;
        lesson.ExerciseRefs[0] = mcRecord;
        lesson.ExerciseNames[0] = "Test wyboru";
        lesson.ExerciseRefs[1] = kOpenExercise;
        lesson.ExerciseNames[1] = kOpenExerciseName;
        return EncodeCount(1) + EncodeLessonRecord(lesson) + EncodeCount(1) +
               EncodeAssignmentRecord({1, 0.0, true, 1e6});
    }
};

// Every file under the folder that holds these bytes.
QStringList filesHolding(const QString& folder, const std::string& bytes) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (readAll(path).find(bytes) != std::string::npos) found << path;
    }
    return found;
}

} // namespace

TEST(ClassroomLesson, ALearnerLogsInWorksTheAssignedLessonAnswersAndLogsOut) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", QStringLiteral(VANDOREL_DEMO_COURSE), course}), 0);
    // The server's address, and no local work for this class.
    {
        QFile address(course + "/dd.t");
        ASSERT_TRUE(address.open(QIODevice::WriteOnly));
        address.write("127.0.0.1\r\n0\r\n");
    }
    const QString learnerDir = course + "/0_tmp";

    ClassServer server;
    server.picture = readAll(course + "/Otwarte_r/park.bmp");
    ASSERT_FALSE(server.picture.empty());
    ScriptedPeer peer;
    peer.answerBy([&server](const std::string& line) { return server.reply(line); });
    // The protocol's port is fixed; the test's server listens where the system let it.
    ClassroomClient.Port = peer.port();

    Driver driver;
    QStringList modulesShown;
    TAssignedLessonSeen seen;
    QString passwordMessage;
    QStringList logoutItems;

    driver.add(
        "the network login", [] { return shown(Windows.NetLoginForm); },
        [] {
            TNetLoginForm& login = *Windows.NetLoginForm;
            EXPECT_FALSE(login.img_lokalna->isVisible());
            EXPECT_FALSE(login.btn_ok->isVisible());
            typeIntoEdit(login.edit_user, " " + kUser + " ");
            typeIntoEdit(login.edit_password, kPassword);
            screenshot(&login, "e2e_net_login");
            click(login.btn_ok);
        });
    driver.add(
        "the main menu in network mode", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [&] {
            const TMainForm& menu = *Windows.MainForm;
            const std::pair<TTransparentButton*, const char*> modules[] = {
                {menu.m_subj, "m_subj"},        {menu.m_video, "m_video"},
                {menu.m_sent, "m_sent"},        {menu.m_rec, "m_rec"},
                {menu.m_conv, "m_conv"},        {menu.m_results, "m_results"},
                {menu.l_powtorki, "l_powtorki"}};
            for (const auto& [module, name] : modules)
                if (module->isVisible()) modulesShown << name;
            click(Windows.MainForm->m_subj);
        });
    addAssignedLessonSteps(driver, seen, "Otw_" + std::to_string(kOpenExercise), "e2e_net");
    driver.add(
        "the log-out window", [] { return shown(Windows.NetKoniecForm); },
        [&] {
            TNetKoniecForm& question = *Windows.NetKoniecForm;
            for (int i = 0; i < question.ComboBox1->count(); ++i)
                logoutItems << question.ComboBox1->itemText(i);
            question.ComboBox1->setCurrentIndex(1);
            screenshot(&question, "e2e_net_logout");
            click(question.B_OK);
        });
    driver.add(
        "the network login after the log-out",
        [] { return shown(Windows.NetLoginForm) && !shown(Windows.NetKoniecForm); },
        [] { click(Windows.NetLoginForm->img_zmienhaslo); });
    driver.add(
        "the password change", [] { return shown(Windows.ZmienPassForm); },
        [] {
            TZmienPassForm& change = *Windows.ZmienPassForm;
            typeIntoEdit(change.edit_user, kUser);
            typeIntoEdit(change.edit_password, kPassword);
            typeIntoEdit(change.edit_new_password1, "nowe#2");
            typeIntoEdit(change.edit_new_password2, "nowe#2");
            screenshot(&change, "e2e_net_password");
            click(change.button1);
        });
    driver.add(
        "the password changed",
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            passwordMessage = box->text();
            box->accept();
        });
    driver.add(
        "the network login, to end",
        [] {
            return shown(Windows.NetLoginForm) && !shown(Windows.ZmienPassForm) &&
                   QApplication::activeModalWidget() == Windows.NetLoginForm;
        },
        [] { click(Windows.NetLoginForm->btn_anuluj); });

    driver.start();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const int code = RunProgram(*app, course);
    ASSERT_TRUE(driver.failure.empty()) << driver.failure;
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(code, 0);

    EXPECT_EQ(modulesShown, QStringList{"m_subj"});
    EXPECT_EQ(seen.lessonsListed, QStringList{"Lekcja klasowa"});
    EXPECT_EQ(seen.keys, (std::vector<std::string>{"tek_1", "Otw_2001"}));
    EXPECT_TRUE(seen.pictureShown);
    EXPECT_EQ(seen.storedName, kOpenExerciseName);
    EXPECT_EQ(passwordMessage, QString::fromUtf8("Hasło zostało zmienione!"));
    EXPECT_EQ(logoutItems, (QStringList{"Zamknij program", "Wyloguj: uczen1"}));

    // Every command in the order the learner caused them, and each request line exact.
    EXPECT_EQ(server.commands, (std::vector<std::string>{"LOG:", "PCW:", "GUI:", "GIL:", "RCW:",
                                                         "GO1:", "GO2:", "OTW:", "CHP:"}));
    const std::string fields = kUser + "#" + kPassword + "#lwa2_55#";
    const std::vector<std::string> received = peer.received();
    ASSERT_EQ(received.size(), 9u);
    EXPECT_EQ(received[0], "LOG:" + fields + "\r\n");
    ASSERT_FALSE(seen.resultLine.empty());
    EXPECT_NE(seen.resultLine.find("#40#"), std::string::npos);
    EXPECT_EQ(received[4], "RCW:" + fields + seen.resultLine + "\r\n");
    EXPECT_EQ(received[5], "GO1:" + fields + "2001#\r\n");
    EXPECT_EQ(received[7], "OTW:" + fields + "otw_2001#\r\n" + kOpenExerciseName +
                               "#People are walking.<BR>A dog is running.<BR>\r\n");
    EXPECT_EQ(received[8], "CHP:" + kUser + "#" + kPassword + "#nowe#2#\r\n");

    // The learner's folder: the results with the lesson's open exercise and the stored score,
    // the fetched exercise and its picture, and no draft left after the answer went.
    const std::vector<TCW_Info> saved = decodeResults(readAll(learnerDir + "/lwa2_55"));
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved.back().Key, "Otw_2001");
    EXPECT_EQ(saved.at(static_cast<size_t>(server.mcRecord - 1)).Attempts, 1);
    EXPECT_EQ(readAll(learnerDir + "/park.bmp"), server.picture);
    EXPECT_TRUE(QDir(learnerDir).entryList({"*.szkic"}, QDir::Files).isEmpty());
    // The password is in no file of the course folder.
    EXPECT_EQ(filesHolding(course, kPassword), QStringList());
    EXPECT_EQ(filesHolding(course, "nowe#2"), QStringList());
}
