// The classroom end to end against the real classroom server: the teacher prepares the class
// with the server's command line (a learner, a lesson from the English demo course with the
// first text's multiple choice and an open exercise with a picture, the lesson assigned to
// the class), the server runs on a SQLite database, and the real program on a copy of the
// demo course with a server address file, on a real X server, logs in, works the lesson,
// sends an open answer and ends. The teacher's CSV exports then hold the result and the
// answer.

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
#include "server/admin.h"
#include "server/classroom_server.h"
#include "server/server_storage.h"
#include "users/classroom_client.h"
#include "users/network_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace e2e;

namespace {

// Runs one command of the teacher's command line; its output, or the test fails.
QString admin(const QStringList& arguments) {
    QString output, errors;
    QTextStream out(&output), err(&errors);
    const int code = RunAdmin(arguments, out, err);
    out.flush();
    err.flush();
    EXPECT_EQ(code, 0) << arguments.join(' ').toStdString() << ": " << errors.toStdString();
    return output;
}

void writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ClassroomServerLesson, TheTeachersClassWorkedInTheProgramShowsInTheExports) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString course = work.path() + "/course";
    ASSERT_EQ(QProcess::execute("cp", {"-r", QStringLiteral(VANDOREL_DEMO_COURSE), course}), 0);
    writeText(course + "/dd.t", "127.0.0.1\r\n0\r\n");

    // The teacher's preparations.
    const QString database = work.path() + "/classroom.sqlite";
    const QStringList db = {"--database", database};
    writeText(work.path() + "/password.txt", "tajne#1\n");
    writeText(work.path() + "/task.txt", "Opisz, co robia ludzie w parku.\n");
    admin(QStringList{"class", "add", "3B"} + db);
    admin(QStringList{"learner", "add", "uczen1", "--class", "3B", "--password-file",
                      work.path() + "/password.txt"} +
          db);
    admin(QStringList{"open", "add", "2001", "--title", "Pisanie o parku", "--task-file",
                      work.path() + "/task.txt", "--picture", course + "/Otwarte_r/park.bmp"} +
          db);
    admin(QStringList{"lesson", "add", "--course", course, "--edition", "lwa2_55", "--code", "K1",
                      "--name", "Lekcja klasowa", "tek_1:40", "otw_2001"} +
          db);
    admin(QStringList{"assign", "1", "--class", "3B", "--at-once"} + db);

    const auto storage = TServerStorage::Open(database);
    TServerSettings settings;
    settings.ListenAddress = QHostAddress::LocalHost;
    settings.Port = 0;
    TClassroomServer server(*storage, settings);
    ASSERT_TRUE(server.Listen());
    // The protocol's port is fixed; the test's server listens where the system let it.
    ClassroomClient.Port = server.Port();

    Driver driver;
    TAssignedLessonSeen seen;
    driver.add(
        "the network login", [] { return shown(Windows.NetLoginForm); },
        [] {
            TNetLoginForm& login = *Windows.NetLoginForm;
            EXPECT_FALSE(login.img_lokalna->isVisible());
            EXPECT_FALSE(login.btn_ok->isVisible());
            typeIntoEdit(login.edit_user, "uczen1");
            typeIntoEdit(login.edit_password, "tajne#1");
            click(login.btn_ok);
        });
    driver.add(
        "the main menu in network mode", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [] { click(Windows.MainForm->m_subj); });
    addAssignedLessonSteps(driver, seen, "Otw_2001", "e2e_server");
    driver.add(
        "the log-out window", [] { return shown(Windows.NetKoniecForm); },
        [] {
            Windows.NetKoniecForm->ComboBox1->setCurrentIndex(0); // end the program
            click(Windows.NetKoniecForm->B_OK);
        });

    driver.start();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const int code = RunProgram(*app, course);
    ClassroomClient.Port = kClassroomPort;
    ASSERT_TRUE(driver.failure.empty()) << driver.failure;
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.lessonsListed, QStringList{"Lekcja klasowa"});
    EXPECT_EQ(seen.keys, (std::vector<std::string>{"tek_1", "Otw_2001"}));
    EXPECT_TRUE(seen.pictureShown);

    // What the server keeps: the learner's results file with the result in it.
    const TServerLearner learner = *storage->FindLearner("uczen1");
    const std::vector<TServerResult> results = storage->Results(learner.Id);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(ResultText(results[0].Record), seen.resultLine);
    const std::string file = storage->ResultsFile(learner.Id, "lwa2_55").value_or("");
    const std::vector<TCW_Info> records = decodeResults(file);
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const TCW_Info& record) {
        return record.Key == "tek_1" && record.Type == 40 && record.Attempts == 1;
    }));

    // The teacher's exports hold the result and the answer.
    const QString resultsCsv = work.path() + "/results.csv";
    const QString answersCsv = work.path() + "/answers.csv";
    admin(QStringList{"results", "--csv", resultsCsv} + db);
    admin(QStringList{"answers", "--csv", answersCsv} + db);
    const QString resultsText = QString::fromUtf8(readAll(resultsCsv).c_str());
    const QString answersText = QString::fromUtf8(readAll(answersCsv).c_str());
    const QStringList resultRows = resultsText.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(resultRows.size(), 2) << resultsText.toStdString();
    EXPECT_TRUE(resultRows[1].startsWith("uczen1,3B,lwa2_55,")) << resultRows[1].toStdString();
    EXPECT_TRUE(resultRows[1].contains(",tek_1,")) << resultRows[1].toStdString();
    EXPECT_TRUE(resultRows[1].contains(QString::number(results[0].Record.Score)));
    EXPECT_TRUE(answersText.contains("uczen1,3B,")) << answersText.toStdString();
    EXPECT_TRUE(answersText.contains("otw_2001"));
    EXPECT_TRUE(answersText.contains("People are walking.\nA dog is running."))
        << answersText.toStdString();
}
