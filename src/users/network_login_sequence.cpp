#include "users/network_login_sequence.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "users/classroom.h"
#include "users/classroom_client.h"

const char* const kNoUserName = "Nie podano nazwy użytkownika!";
const char* const kNoPassword = "Nie podano hasła!";
const char* const kLoginRefused = "Próba logowania zakończyła się niepowodzeniem (podano błędny "
                                  "login i/lub password).\rSkontaktuj sie z administratorem.";
const char* const kNoAccess =
    "Nie masz dostępu do tego programu.\rSkontaktuj sie z administratorem.";
const char* const kNothingToWorkOn =
    "Nie ma żadnych przygotowanych lekcji, nie masz mozliwosci korzystania z wersji lokalnej "
    "lub pracy na calym materiale!";

namespace {

void plain(const TNetLoginShow& show, const QString& text) {
    if (show) show({false, text});
}

void inWindow(const TNetLoginShow& show, const QString& text) {
    if (show) show({true, text});
}

QString fileFailure(const FileError& error) {
    return QString::fromUtf8(error.what()) + " (" + ResolvePath(error.file()) + ")";
}

// Steps after the login answer: the learner's folder and results, the permissions, the
// user record, lessons and assignments. False when the sequence stops.
bool bringLearnersWork(const TLoginAnswer& answer, const TNetLoginShow& show) {
    G.LearnerDir = NetworkLearnerDir();
    MakeFolderOrThrow(G.LearnerDir);
    RemoveWriteLeftovers({ResultsFilePath(), RepetitionFilePath()});
    if (answer.HasResults == "0") {
        // The server has no results for this learner: a fresh table goes up before anything
        // else is fetched.
        BuildResultsTable();
        SaveResults();
        const TCommandOutcome upload = ClassroomClient.UploadResults();
        if (!upload.Message.isEmpty()) plain(show, upload.Message);
    } else {
        const TCommandOutcome download = ClassroomClient.DownloadResults();
        if (!download.Ok) {
            plain(show, download.Message);
            return false;
        }
    }

    // The four numbers are read only now: a bad one fails the login after the results.
    if (!answer.NumbersError.empty()) {
        inWindow(show, LoginFailureText(FromCp1250(answer.NumbersError)));
        return false;
    }
    Classroom.WholeCourseMode = answer.WholeCourseMode;
    Classroom.LoginField4 = answer.Field4;
    G.TypingAllowed = answer.TypingAllowed != 0;
    Classroom.DictionaryAllowed = answer.DictionaryAllowed;

    const TCommandOutcome user = ClassroomClient.FetchUserRecord();
    if (!user.Ok) plain(show, user.Message);
    const TCommandOutcome lessons = ClassroomClient.FetchLessons();
    if (!lessons.Ok) plain(show, lessons.Message);
    if (Classroom.Assignments.empty() && !WholeCourseAllowedOf(Classroom.UserRecord) &&
        !Classroom.LocalAllowed) {
        inWindow(show, QString::fromUtf8(kNothingToWorkOn));
        return false;
    }
    return true;
}

// The record of an open exercise of the server already registered, or -1.
int serverOpenExerciseRecord(int number) {
    if (number < 2000 || number >= 4000) return -1;
    const std::string key = "Otw_" + std::to_string(number);
    for (size_t i = 0; i < ResultsStore.Results.size(); ++i)
        if (ResultsStore.Results[i].Key == key) return static_cast<int>(i) + 1;
    return -1;
}

// Reads the results brought in and adds a record for every open exercise of the server's
// lessons, which then name that record.
void prepareResults(const TNetLoginShow& show) {
    const ResultsLoad load = LoadResults();
    if (load.damaged)
        plain(show, QString::fromUtf8("Plik wyników %1 od serwera był niepełny; jego kopię "
                                      "zachowano jako %2.")
                        .arg(ResolvePath(ResultsFilePath()), ResolvePath(load.damagedCopy)));
    // A results file without a single record would leave nothing to work on.
    if (ResultsStore.Results.empty()) BuildResultsTable();
    for (TLessonRecord& lesson : Classroom.ServerLessons)
        for (int i = 0; i < lesson.ExerciseCount; ++i) {
            const auto place = static_cast<size_t>(i);
            const int reference = lesson.ExerciseRefs[place];
            int record = RegisterServerOpenExercise(reference, lesson.ExerciseNames[place]);
            // An open exercise that two lessons share (or one lesson twice) was registered
            // by the first: the others name the same record.
            if (record == -1) record = serverOpenExerciseRecord(reference);
            if (record != -1) lesson.ExerciseRefs[place] = record;
        }
    SaveResults();
}

} // namespace

bool RunNetworkLogin(const std::string& typedUser, const std::string& typedPassword,
                     const TNetLoginShow& show) {
    const std::string user = Trim(typedUser);
    const std::string password = Trim(typedPassword);
    if (user.empty()) {
        plain(show, QString::fromUtf8(kNoUserName));
        return false;
    }
    if (password.empty()) {
        plain(show, QString::fromUtf8(kNoPassword));
        return false;
    }
    Classroom.UserName = user;
    Classroom.UserPassword = password;

    const TLoginExchange login = ClassroomClient.LogIn();
    if (!login.Answer) {
        inWindow(show, LoginFailureText(login.Failure));
        return false;
    }
    if (login.Answer->Result == "0") {
        inWindow(show, QString::fromUtf8(kLoginRefused));
        return false;
    }
    if (login.Answer->Result == "2") {
        inWindow(show, QString::fromUtf8(kNoAccess));
        return false;
    }
    try {
        if (!bringLearnersWork(*login.Answer, show)) return false;
        prepareResults(show);
    } catch (const FileError& error) {
        inWindow(show, LoginFailureText(fileFailure(error)));
        return false;
    }
    G.RunMode = kNetworkMode;
    return true;
}
