// classroom_learner: one learner working against a running vandorel-server, through the
// program's own protocol client (TClassroomClient) and the program's own builders of the
// result and answer lines. Browser tests of the teacher's side run it to make a learner log in,
// see the lessons, and send results and open answers.
//
//   classroom_learner --port P --user NAME --password-file FILE --learner-dir DIR
//                     [--host HOST] [--edition CODE] COMMAND...
//
// Commands, run in the order given:
//   login                   LOG:, then GUI: as the network login does   -> "login ok"
//   lessons                 GIL:  -> "lesson <n> <code> <name> <exercise-count>" per lesson,
//                           then "exercise <ref> <name>" per exercise of it (UTF-8)
//   result KEY TYPE SLOT SCORE  RCW: one result line for that exercise -> "result ok"
//                           (SLOT tells two exercises of one text and type apart)
//   answer NUMBER TEXT      OTW: the answer to "otw_" + NUMBER         -> "answer ok"
//                           (titled with that exercise's name in the learner's lessons; GIL:
//                           first when "lessons" has not run; 2000 to 3999 only)
//
// The whole command line is checked before anything is sent. Every failure ends the run at once
// with a message on stderr: exit 1 when the server or the connection failed or refused, 2 for a
// wrong command line.
//
// The password is the first line of FILE (UTF-8), trimmed as the login window's text is. DIR
// stands for the program's folder: the learner's files go to DIR/0_tmp/, as in network mode.
// The edition (lwa2_55, lwb2_55 or lwc2_55; English by default) goes with every request, as
// the program's own edition does.

#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/installation.h"
#include "base/text_helpers.h"
#include "exercises/open_exercise_state.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "results/results_store.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "users/network_login_sequence.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int kFailureExit = 1;
constexpr int kUsageExit = 2;

const char* const kUsage =
    "usage: classroom_learner --port P --user NAME --password-file FILE --learner-dir DIR\n"
    "                         [--host HOST] [--edition CODE] COMMAND...\n"
    "commands: login | lessons | result KEY TYPE SLOT SCORE | answer NUMBER TEXT\n";

struct Failure {
    QString text;
    int exitCode = kFailureExit;
};

[[noreturn]] void usageError(const QString& text) {
    throw Failure{text, kUsageExit};
}

void say(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// A command's message as one line: the program breaks its messages with "\r".
QString oneLine(QString message) {
    message.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return message.simplified();
}

void check(const TCommandOutcome& outcome, const char* command) {
    if (!outcome.Ok)
        throw Failure{
            QString::fromUtf8(command) + ": " +
            (outcome.Message.isEmpty() ? QStringLiteral("failed") : oneLine(outcome.Message))};
}

int wholeNumber(const QString& text, const char* what) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) usageError(QStringLiteral("%1 must be a whole number, not \"%2\"").arg(what, text));
    return value;
}

// The edition as the start-up sets it from the course's letter line, found by its code.
void setEdition(const QString& code) {
    for (const char* letter : {"h", "k", "f"}) {
        SetEditionCodeFromLetterLine(letter);
        if (QString::fromStdString(G.EditionCode) != code) continue;
        for (int edition = 1; edition <= 3; ++edition) {
            G.Edition = edition;
            if (EditionLetter() == G.EditionLetter) return;
        }
    }
    usageError(QStringLiteral("unknown edition \"%1\" (lwa2_55, lwb2_55 or lwc2_55)").arg(code));
}

std::string passwordOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("password file %1: %2").arg(path, file.errorString())};
    const QString text = QString::fromUtf8(file.readAll());
    const QString first = text.split(QLatin1Char('\n')).value(0);
    const std::string password = Trim(ToCp1250(first));
    if (password.empty()) throw Failure{QStringLiteral("password file %1 is empty").arg(path)};
    return password;
}

// ---- The commands ---------------------------------------------------------------------------

// The login answer read as the network login reads it, then the user record.
void logIn() {
    const TLoginExchange login = ClassroomClient.LogIn();
    if (!login.Answer) throw Failure{"login: " + oneLine(LoginFailureText(login.Failure))};
    if (login.Answer->Result == "0")
        throw Failure{"login: " + oneLine(QString::fromUtf8(kLoginRefused))};
    if (login.Answer->Result == "2")
        throw Failure{"login: " + oneLine(QString::fromUtf8(kNoAccess))};
    if (!login.Answer->NumbersError.empty())
        throw Failure{"login: " +
                      oneLine(LoginFailureText(FromCp1250(login.Answer->NumbersError)))};
    Classroom.WholeCourseMode = login.Answer->WholeCourseMode;
    Classroom.LoginField4 = login.Answer->Field4;
    G.TypingAllowed = login.Answer->TypingAllowed != 0;
    Classroom.DictionaryAllowed = login.Answer->DictionaryAllowed;
    check(ClassroomClient.FetchUserRecord(), "login (user record)");
    G.RunMode = kNetworkMode;
    say(QStringLiteral("login ok"));
}

bool lessonsFetched = false;

void fetchLessons() {
    check(ClassroomClient.FetchLessons(), "lessons");
    lessonsFetched = true;
}

void listLessons() {
    fetchLessons();
    for (size_t k = 0; k < Classroom.ServerLessons.size(); ++k) {
        const TLessonRecord& lesson = Classroom.ServerLessons[k];
        say(QStringLiteral("lesson %1 %2 %3 %4")
                .arg(k + 1)
                .arg(FromCp1250(lesson.LessonCode), FromCp1250(lesson.LessonName))
                .arg(lesson.ExerciseCount));
        for (int i = 0; i < lesson.ExerciseCount; ++i) {
            const auto place = static_cast<size_t>(i);
            say(QStringLiteral("exercise %1 %2")
                    .arg(lesson.ExerciseRefs[place])
                    .arg(FromCp1250(lesson.ExerciseNames[place])));
        }
    }
}

// The record as the results store holds it after the learner finished the exercise once,
// sent as the store sends it in network mode. Its stored name stays empty: no course is loaded
// here to build it from.
void sendResult(const std::string& key, int type, int slot, int score) {
    TCW_Info record;
    record.Key = LowerAZ(key);
    record.Type = type;
    record.Slot = slot;
    record.Score = score;
    record.Attempts = 1;
    record.Done = 1;
    const double now = Now();
    record.LastMoment = now;
    record.LastTime = now - std::floor(now);
    record.ChosenMode = ResultsStore.ChooserMode;
    check(ClassroomClient.SendResult(ResultText(record)), "result");
    say(QStringLiteral("result ok"));
}

// The title the open-exercise screen sends: the stored name of the exercise's record, which
// the network login makes from the lesson's name of that exercise.
std::string openExerciseTitle(int number) {
    if (!lessonsFetched) fetchLessons();
    for (const TLessonRecord& lesson : Classroom.ServerLessons)
        for (int i = 0; i < lesson.ExerciseCount; ++i) {
            const auto place = static_cast<size_t>(i);
            if (lesson.ExerciseRefs[place] == number)
                return lesson.ExerciseNames[place].substr(0, 250);
        }
    throw Failure{QStringLiteral("answer: the open exercise %1 is in none of the learner's "
                                 "lessons")
                      .arg(number)};
}

void sendAnswer(int number, const QString& text) {
    const std::string title = openExerciseTitle(number);
    const std::string line =
        TOtwarteState::AnswerLine(title, TOtwarteState::AnswerLines(ForeignBytes(text)));
    check(ClassroomClient.SendOpenAnswer(std::to_string(number), line), "answer");
    say(QStringLiteral("answer ok"));
}

// ---- The command line -----------------------------------------------------------------------

int run(const QStringList& arguments) {
    std::map<QString, QString> options = {{"host", "127.0.0.1"}, {"edition", "lwa2_55"}};
    const QStringList known = {"port", "user", "password-file", "learner-dir", "host", "edition"};
    qsizetype at = 0;
    while (at < arguments.size() && arguments[at].startsWith(QStringLiteral("--"))) {
        const QString name = arguments[at].mid(2);
        if (!known.contains(name)) usageError(QStringLiteral("unknown option --%1").arg(name));
        if (at + 1 >= arguments.size()) usageError(QStringLiteral("--%1 needs a value").arg(name));
        options[name] = arguments[at + 1];
        at += 2;
    }
    for (const char* required : {"port", "user", "password-file", "learner-dir"})
        if (!options.contains(required)) usageError(QStringLiteral("--%1 is needed").arg(required));
    if (at >= arguments.size()) usageError(QStringLiteral("no command given"));

    // The globals as the network login leaves them, on a folder of the caller's.
    ResetGlobals();
    ClearPathCache();
    SetConventions();
    setEdition(options["edition"]);
    QString folder = options["learner-dir"];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    G.ProgramDir = folder.toStdString();
    G.LearnerDir = NetworkLearnerDir();
    try {
        MakeFolderOrThrow(G.LearnerDir);
    } catch (const FileError& error) {
        throw Failure{QStringLiteral("learner folder %1: %2")
                          .arg(ResolvePath(G.LearnerDir), QString::fromUtf8(error.what()))};
    }
    Classroom = {};
    Classroom.UserName = Trim(ToCp1250(options["user"]));
    Classroom.UserPassword = passwordOf(options["password-file"]);
    if (Classroom.UserName.empty()) usageError(QStringLiteral("the user name is empty"));
    ClassroomClient.Host = ToCp1250(options["host"]);
    const int port = wholeNumber(options["port"], "the port");
    if (port < 1 || port > 65535) usageError(QStringLiteral("the port must be 1 to 65535"));
    ClassroomClient.Port = port;

    // The whole command line is read before anything is sent.
    std::vector<std::function<void()>> steps;
    while (at < arguments.size()) {
        const QString command = arguments[at++];
        const auto take = [&](int count) {
            if (at + count > arguments.size())
                usageError(QStringLiteral("\"%1\" needs %2 argument(s)").arg(command).arg(count));
            const QStringList values = arguments.mid(at, count);
            at += count;
            return values;
        };
        if (command == QStringLiteral("login")) {
            steps.push_back(logIn);
        } else if (command == QStringLiteral("lessons")) {
            steps.push_back(listLessons);
        } else if (command == QStringLiteral("result")) {
            const QStringList values = take(4);
            if (values[0].isEmpty() || values[0].contains(QLatin1Char('#')))
                usageError(QStringLiteral("the exercise's key must be a word without \"#\""));
            const std::string key = ToCp1250(values[0]);
            const int type = wholeNumber(values[1], "the exercise's type");
            const int slot = wholeNumber(values[2], "the slot");
            if (slot < 0 || slot > 255) usageError(QStringLiteral("the slot must be 0 to 255"));
            const int score = wholeNumber(values[3], "the score");
            if (score < 0 || score > 100) usageError(QStringLiteral("the score must be 0 to 100"));
            steps.push_back([key, type, slot, score] { sendResult(key, type, slot, score); });
        } else if (command == QStringLiteral("answer")) {
            const QStringList values = take(2);
            const int number = wholeNumber(values[0], "the open exercise's number");
            if (number < kFirstServerOpenExercise || number > 3999)
                usageError(QStringLiteral("the server's open exercises are numbered %1 to 3999")
                               .arg(kFirstServerOpenExercise));
            const QString text = values[1];
            steps.push_back([number, text] { sendAnswer(number, text); });
        } else {
            usageError(QStringLiteral("unknown command \"%1\"").arg(command));
        }
    }
    for (const auto& step : steps)
        step();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int exitCode = 0;
    try {
        exitCode = run(app.arguments().mid(1));
    } catch (const Failure& failure) {
        std::fputs(("classroom_learner: " + failure.text + "\n").toUtf8().constData(), stderr);
        if (failure.exitCode == kUsageExit) std::fputs(kUsage, stderr);
        exitCode = failure.exitCode;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "classroom_learner: %s\n", error.what());
        exitCode = kFailureExit;
    }
    // The socket goes before the application object.
    ClassroomClient.Disconnect();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
