#pragma once
// TClassroomClient, the program's side of the classroom protocol: each command opens a TCP
// connection to the server (port 9099), sends one request line (two for OTW:), reads the
// answer, and closes; the login's connection stays open until the next command. Commands run
// on the user-interface thread and wait in a local event loop that repaints the windows but
// holds back the learner's input, so nothing starts a second command meanwhile.
//
// Nothing waits for ever: a connect has 10 s, and a command that waits for the server gets
// 30 s without a byte before it fails with a text that says so. A line longer than 64 KiB
// fails the command. Downloads go to a temporary file beside the target, which replaces the
// target only when the server closed normally and the size stayed within the download's
// limit, and not empty (a results file: whole records). The password goes only into request
// lines: never into a file, a log or a message.

#include "users/classroom_records.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

class QTcpSocket;

// What a command did: Ok, and the message for the learner (empty when there is none). The
// messages are the program's own texts; "\r" breaks a line in them.
struct TCommandOutcome {
    bool Ok = false;
    QString Message;
};

// The login's exchange: the answer, or the failure's own text.
struct TLoginExchange {
    std::optional<TLoginAnswer> Answer;
    QString Failure; // when Answer is empty
};

constexpr qint64 kResultsDownloadLimit = 16LL * 1024 * 1024;
constexpr qint64 kOpenTextDownloadLimit = 1LL * 1024 * 1024;
constexpr qint64 kMediumDownloadLimit = 256LL * 1024 * 1024;
constexpr qint64 kLineLimit = 64 * 1024;

class TClassroomClient {
public:
    TClassroomClient();
    ~TClassroomClient();
    TClassroomClient(const TClassroomClient&) = delete;
    TClassroomClient& operator=(const TClassroomClient&) = delete;

    // Where the commands go; start-up takes the host from dd.t. Tests change the port and
    // the limits.
    std::string Host;
    int Port = kClassroomPort;
    int ConnectTimeoutMs = 10000;
    int ReadTimeoutMs = 30000;

    // LOG: with Classroom.UserName and UserPassword; the connection stays open.
    TLoginExchange LogIn();
    // GUI: into Classroom.UserRecord.
    TCommandOutcome FetchUserRecord();
    // GCW: into the results file of LearnerDir.
    TCommandOutcome DownloadResults();
    // PCW: the results file of LearnerDir, whole.
    TCommandOutcome UploadResults();
    // GIL: into Classroom.ServerLessons and Classroom.Assignments.
    TCommandOutcome FetchLessons();
    // CHP: with the three texts as typed.
    TCommandOutcome ChangePassword(const std::string& user, const std::string& oldPassword,
                                   const std::string& newPassword);
    // GO1: into LearnerDir + "otwarte.txt", then GO2: into the medium it names.
    TCommandOutcome FetchOpenExercise(int number);
    // RCW: one result line (which ends with "#").
    TCommandOutcome SendResult(const std::string& resultText);
    // OTW: the answer line for the open exercise "otw_" + identifier.
    TCommandOutcome SendOpenAnswer(const std::string& identifier, const std::string& answerLine);

    // Closes a connection left open (by the login).
    void Disconnect();

private:
    class Exchange;
    template <typename Body, typename FailureText>
    TCommandOutcome command(Body body, FailureText failureText);

    std::unique_ptr<QTcpSocket> m_socket;
    bool m_busy = false;
    bool m_keepConnection = false;
};

extern TClassroomClient ClassroomClient;

// The messages of the commands, exactly as the learner sees them.
QString LoginFailureText(const QString& failure);
extern const char* const kUserRecordFailure;
extern const char* const kResultsDownloadFailure;
extern const char* const kResultsMissingForUpload;
extern const char* const kResultsUploadFailure; // followed by the failure's own text
extern const char* const kLessonsFailure;
extern const char* const kPasswordRefused;
extern const char* const kPasswordChanged;
extern const char* const kPasswordFailure;
extern const char* const kOpenExerciseFailure;
extern const char* const kSendRefused;
QString SendFailureText(const QString& failure);

// The medium's file name that GO2: gave, if it is a bare name that may be written in the
// learner's folder: no folder separators, no "..", no leading dot, no control character, and
// none of the learner's own files (results, repetitions, settings).
bool AcceptableMediumName(const std::string& name);
