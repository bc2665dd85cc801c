#include "server/classroom_server.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "results/results_store.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "users/classroom_records.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// What the password check remembers: the password bound to the hash it was verified
// against, so that a password the teacher reset (in another process) is checked again.
std::string rememberedAs(const std::string& password, const QString& storedHash) {
    return password + '\0' + storedHash.toStdString();
}

} // namespace

// ---- One command ------------------------------------------------------------------------------

// A request from the network side, answered on the server's thread. It lives until it has
// answered (its answer held back while its batch is not yet committed).
class TClassroomServer::Command : public QObject {
public:
    Command(TClassroomServer& server, std::shared_ptr<TServerJob> job)
        : QObject(&server), m_server(server), m_job(std::move(job)),
          m_userName(FromCp1250(m_job->Request.User)) {}

    void start() {
        m_server.schedule(this, [this] { identify(); });
    }

    // A step that threw: what it did is undone, and the client is refused.
    void failed(const QString& why) {
        if (m_replied && !m_held) return;
        m_held.reset();
        m_replied = false;
        log("failed: " + why);
        refuse();
    }

    void sendHeldAnswer() {
        if (!m_held) return;
        TServerReply reply = std::move(*m_held);
        m_held.reset();
        m_server.reply(std::move(m_job), std::move(reply));
        deleteLater();
    }

private:
    // The first step of every command, in the server's batch: the user, then the password.
    void identify() {
        m_learner = m_server.m_storage.FindLearner(m_userName);
        if (!m_learner) {
            failedLogin("no such user");
            return;
        }
        if (m_job->Request.Command == "CHP:") {
            changePassword();
            return;
        }
        const TPasswordCheck::Verdict verdict = m_server.m_passwords->Check(
            m_learner->Id, m_userName,
            rememberedAs(m_job->Request.Password, m_learner->PasswordHash), TickMs());
        if (verdict == TPasswordCheck::Verdict::Known) {
            run();
        } else if (verdict == TPasswordCheck::Verdict::Throttled) {
            log("refused: too many failed logins, slowed down");
            refuse();
        } else {
            const QString hash = m_learner->PasswordHash;
            const std::string password = m_job->Request.Password;
            verifyAside([hash, password] { return VerifyPassword(hash, password); },
                        [this](bool right) {
                            if (!right) {
                                failedLogin("wrong password");
                                return;
                            }
                            m_server.m_passwords->Verified(
                                m_learner->Id,
                                rememberedAs(m_job->Request.Password, m_learner->PasswordHash),
                                TickMs());
                            m_server.schedule(this, [this] { run(); });
                        });
        }
    }

    // Runs the slow check on the thread pool and comes back to this thread with its answer;
    // nothing happens if the connection went meanwhile.
    template <typename Check, typename Then> void verifyAside(Check check, Then then) {
        auto* watcher = new QFutureWatcher<bool>(this);
        connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, then] {
            const bool right = watcher->result();
            watcher->deleteLater();
            if (!m_replied) then(right); // not when its batch failed meanwhile
        });
        watcher->setFuture(QtConcurrent::run(check));
    }

    void failedLogin(const QString& why) {
        if (m_server.m_passwords->Failed(m_userName, TickMs()))
            log("five failed logins within a minute: slowing this user down");
        log("refused: " + why);
        refuse();
    }

    // What a refused user is answered: the login's "0", FALSE where a line is read, and a
    // broken connection where data would follow (so the client never takes an empty answer
    // for a file).
    void refuse() {
        const std::string& command = m_job->Request.Command;
        if (command == "LOG:")
            answerLine("0#0#0#0#0#0#");
        else if (command == "CHP:" || command == "RCW:" || command == "OTW:")
            answerLine("FALSE");
        else
            drop();
    }

    // ---- The commands

    void run() {
        const std::string& command = m_job->Request.Command;
        if (command == "LOG:")
            logIn();
        else if (command == "GUI:")
            userRecord();
        else if (command == "GCW:")
            resultsFile();
        else if (command == "PCW:")
            uploadResults();
        else if (command == "GIL:")
            lessons();
        else if (command == "GO1:")
            openExerciseText();
        else if (command == "GO2:")
            openExerciseMedium();
        else if (command == "RCW:")
            result();
        else if (command == "OTW:")
            openAnswer();
    }

    QString edition() const { return QString::fromStdString(m_job->Request.Edition); }

    void logIn() {
        if (!m_learner->ProgramAccess) {
            log("refused: no access to this program");
            answerLine("2#0#0#0#0#0#");
            return;
        }
        const bool hasResults =
            m_server.m_storage.ResultsFile(m_learner->Id, edition()).has_value();
        TLoginAnswer answer;
        answer.Result = "1";
        answer.HasResults = hasResults ? "1" : "0";
        answer.WholeCourseMode = m_learner->WholeCourseMode;
        answer.Field4 = m_learner->Field4;
        answer.TypingAllowed = m_learner->TypingAllowed;
        answer.DictionaryAllowed = m_learner->DictionaryAllowed;
        log(hasResults ? "logged in" : "logged in, no results yet");
        answerLine(LoginAnswerLine(answer));
    }

    void userRecord() {
        std::string record(kUserRecordSize, '\0');
        record[kUserRecordWholeCourseOffset] = m_learner->WholeCourseAllowed ? 1 : 0;
        log("user record sent");
        answerBytes(record);
    }

    void resultsFile() {
        const std::optional<std::string> file =
            m_server.m_storage.ResultsFile(m_learner->Id, edition());
        log("results file sent, " + QString::number(file ? file->size() / kCW_InfoSize : 0) +
            " records");
        answerBytes(file.value_or(std::string()));
    }

    void uploadResults() {
        const qint64 size = m_job->Upload.size();
        // The network side has kept the upload within its limit.
        if (size == 0 || size % static_cast<qint64>(kCW_InfoSize) != 0) {
            log("PCW: refused: " + QString::number(size) + " bytes is not a whole results file");
            finish();
            return;
        }
        m_server.m_storage.ReplaceResultsFile(m_learner->Id, edition(),
                                              m_job->Upload.toStdString());
        log("results file stored, " + QString::number(size / kCW_InfoSize) + " records");
        finish();
    }

    void lessons() {
        const auto given = m_server.m_storage.LessonsFor(m_learner->Id);
        std::string bytes = EncodeCount(static_cast<std::int32_t>(given.first.size()));
        for (const TLessonRecord& lesson : given.first)
            bytes += EncodeLessonRecord(lesson);
        bytes += EncodeCount(static_cast<std::int32_t>(given.second.size()));
        for (const TAssignmentRecord& assignment : given.second)
            bytes += EncodeAssignmentRecord(assignment);
        log(QString::number(given.first.size()) + " lessons, " +
            QString::number(given.second.size()) + " assignments sent");
        answerBytes(bytes);
    }

    // The open exercise's number: the field after the edition.
    std::optional<TServerOpenExercise> openExercise() {
        const std::string field = m_job->Request.Rest.substr(0, m_job->Request.Rest.find('#'));
        bool ok = false;
        const int number = QString::fromStdString(field).toInt(&ok);
        if (!ok) return std::nullopt;
        return m_server.m_storage.OpenExercise(number);
    }

    void openExerciseText() {
        const std::optional<TServerOpenExercise> exercise = openExercise();
        if (!exercise) {
            log("refused: no such open exercise");
            drop();
            return;
        }
        log("open exercise " + QString::number(exercise->Number) + " sent");
        answerBytes(exercise->Text);
    }

    void openExerciseMedium() {
        const std::optional<TServerOpenExercise> exercise = openExercise();
        if (!exercise) {
            log("refused: no such open exercise");
            drop();
            return;
        }
        if (exercise->MediumName.isEmpty()) {
            log("open exercise " + QString::number(exercise->Number) + ": no medium");
            answerLine("FALSE");
            return;
        }
        log("open exercise " + QString::number(exercise->Number) + ": medium sent");
        answerBytes(ToCp1250(exercise->MediumName) + "\r\n" + exercise->Medium);
    }

    void result() {
        const std::optional<TCW_Info> record = ParseResultText(m_job->Request.Rest);
        if (!record) {
            log("RCW: refused: not a result line");
            answerLine("FALSE");
            return;
        }
        const bool inFile = m_server.m_storage.StoreResult(m_learner->Id, edition(), *record);
        log("result " + FromCp1250(record->Key) + "/" + QString::number(record->Type) + " " +
            QString::number(record->Score) + "% stored" +
            (inFile ? QString() : QStringLiteral(" (not in the results file)")));
        answerLine("TRUE");
    }

    void openAnswer() {
        const std::string identifier = m_job->Request.Rest.substr(0, m_job->Request.Rest.find('#'));
        if (identifier.rfind("otw_", 0) != 0) {
            log("OTW: refused: no exercise");
            answerLine("FALSE");
            return;
        }
        TServerOpenAnswer answer;
        answer.LearnerId = m_learner->Id;
        answer.Edition = edition();
        answer.Identifier = FromCp1250(identifier);
        const size_t titleEnd = m_job->SecondLine.find('#');
        answer.Title = FromCp1250(m_job->SecondLine.substr(0, titleEnd));
        QString text = titleEnd == std::string::npos
                           ? QString()
                           : FromCp1250(m_job->SecondLine.substr(titleEnd + 1));
        text.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
        if (text.endsWith('\n')) text.chop(1);
        answer.Text = text;
        answer.ReceivedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        m_server.m_storage.AddOpenAnswer(answer);
        log("open answer to " + answer.Identifier + " stored");
        answerLine("TRUE");
    }

    // CHP: the old password decides, then the new one is stored. Its two passwords are
    // separated by a "#" that either may hold too: each way of splitting them is tried.
    void changePassword() {
        std::string rest = m_job->Request.Rest;
        if (rest.empty() || rest.back() != '#') {
            log("CHP: refused: not a password change");
            answerLine("FALSE");
            return;
        }
        rest.pop_back();
        std::vector<std::pair<std::string, std::string>> splits;
        for (size_t at = rest.find('#'); at != std::string::npos && splits.size() < 4;
             at = rest.find('#', at + 1))
            splits.emplace_back(rest.substr(0, at), rest.substr(at + 1));
        const TPasswordCheck::Verdict verdict = m_server.m_passwords->Check(
            m_learner->Id, m_userName, splits.empty() ? std::string() : splits[0].first, TickMs());
        if (verdict == TPasswordCheck::Verdict::Throttled) {
            log("refused: too many failed logins, slowed down");
            refuse();
            return;
        }
        const QString hash = m_learner->PasswordHash;
        auto newHash = std::make_shared<QString>();
        verifyAside(
            [hash, splits, newHash] {
                for (const auto& [oldPassword, newPassword] : splits)
                    if (!newPassword.empty() && VerifyPassword(hash, oldPassword)) {
                        *newHash = HashPassword(newPassword);
                        return true;
                    }
                return false;
            },
            [this, newHash](bool changed) {
                if (!changed) {
                    failedLogin("password change: wrong password");
                    return;
                }
                m_server.schedule(this, [this, newHash] {
                    m_server.m_storage.SetPasswordHash(m_learner->Id, *newHash);
                    m_server.m_passwords->Forget(m_learner->Id);
                    log("password changed");
                    answerLine("TRUE");
                });
            });
    }

    // ---- Answers

    void answerLine(const std::string& line) { answerBytes(line + "\r\n"); }
    void answerBytes(const std::string& bytes) { send({TServerReply::Kind::Answer, bytes}); }
    // Breaks the connection off: the client sees a failure, not an empty answer.
    void drop() { send({TServerReply::Kind::Drop, {}}); }
    // Closes the connection without an answer.
    void finish() { send({TServerReply::Kind::Close, {}}); }

    // Inside a batch the answer waits until the batch is committed: a client is told TRUE only
    // for what is stored.
    void send(TServerReply reply) {
        m_replied = true;
        if (m_server.m_holdingAnswers) {
            m_held = std::move(reply);
            m_server.m_held.emplace_back(this);
            return;
        }
        m_server.reply(std::move(m_job), std::move(reply));
        deleteLater();
    }

    void log(const QString& text) {
        if (!m_job) return; // answered already: nothing more is said of it
        ServerLog(m_job->Peer + ' ' + QString::fromStdString(m_job->Request.Command) +
                  " user=" + m_userName + ' ' + text);
    }

    TClassroomServer& m_server;
    std::shared_ptr<TServerJob> m_job; // handed back with the answer
    const QString m_userName;
    std::optional<TServerLearner> m_learner;
    bool m_replied = false;
    std::optional<TServerReply> m_held; // until the batch is committed
};

// ---- The server -------------------------------------------------------------------------------

TClassroomServer::TClassroomServer(TServerStorage& storage, TServerSettings settings,
                                   QObject* parent)
    : QObject(parent), m_storage(storage), m_passwords(std::make_unique<TPasswordCheck>()) {
    // A long-running server copies its write-ahead log between batches, so that commits stay
    // short.
    try {
        m_storage.TakeOverCheckpoints();
    } catch (const std::exception& error) {
        ServerLog(QStringLiteral("checkpoints stay with the committing command: %1")
                      .arg(QString::fromUtf8(error.what())));
    }
    // The network side hands each request over to this thread, and says here when a
    // shutdown is over.
    m_network = new TServerNetwork(
        std::move(settings),
        [this](std::shared_ptr<TServerJob> job) {
            QMetaObject::invokeMethod(
                this, [this, job] { start(job); }, Qt::QueuedConnection);
        },
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { emit Finished(); }, Qt::QueuedConnection);
        });
    m_network->moveToThread(&m_networkThread);
    m_networkThread.setObjectName(QStringLiteral("network"));
    m_networkThread.start();
}

TClassroomServer::~TClassroomServer() {
    QMetaObject::invokeMethod(
        m_network, [this] { m_network->CloseAll(); }, Qt::BlockingQueuedConnection);
    m_networkThread.quit();
    m_networkThread.wait();
    delete m_network;
}

bool TClassroomServer::Listen(QString* error) {
    bool listening = false;
    QMetaObject::invokeMethod(
        m_network, [&] { listening = m_network->Listen(error); }, Qt::BlockingQueuedConnection);
    return listening;
}

quint16 TClassroomServer::Port() const {
    return m_network->Port();
}

int TClassroomServer::OpenConnections() const {
    return m_network->OpenConnections();
}

void TClassroomServer::Shutdown() {
    QMetaObject::invokeMethod(
        m_network, [this] { m_network->Shutdown(); }, Qt::QueuedConnection);
}

void TClassroomServer::start(const std::shared_ptr<TServerJob>& job) {
    (new Command(*this, job))->start();
}

void TClassroomServer::reply(std::shared_ptr<TServerJob> job, TServerReply reply) {
    // The job goes back with the answer and is freed where it was made: glibc's free of
    // another thread's memory waits for that thread's allocator.
    QMetaObject::invokeMethod(
        m_network,
        [network = m_network, job = std::move(job), reply = std::move(reply)] {
            network->Deliver(job->ConnectionId, reply);
        },
        Qt::QueuedConnection);
}

void TClassroomServer::schedule(Command* command, std::function<void()> work) {
    m_steps.push_back({command, std::move(work)});
    if (m_batchQueued) return;
    m_batchQueued = true;
    // A queued call runs after the sockets that are ready now have all been read.
    QMetaObject::invokeMethod(
        this, [this] { runBatch(); }, Qt::QueuedConnection);
}

void TClassroomServer::runBatch() {
    m_batchQueued = false;
    // A bounded batch, so that one pass of the loop never holds the answers for long.
    constexpr size_t kMostInOneBatch = 64;
    std::vector<Step> steps;
    if (m_steps.size() <= kMostInOneBatch) {
        steps.swap(m_steps);
    } else {
        steps.assign(std::make_move_iterator(m_steps.begin()),
                     std::make_move_iterator(m_steps.begin() + kMostInOneBatch));
        m_steps.erase(m_steps.begin(), m_steps.begin() + kMostInOneBatch);
        m_batchQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { runBatch(); }, Qt::QueuedConnection);
    }
    m_holdingAnswers = true;
    try {
        m_storage.Transaction([&] {
            for (Step& step : steps) {
                if (!step.command) continue;
                try {
                    m_storage.Savepoint(step.work);
                } catch (const std::exception& error) {
                    if (step.command) step.command->failed(QString::fromUtf8(error.what()));
                }
            }
        });
    } catch (const std::exception& error) {
        // Nothing of the batch is stored: every command in it is refused, whatever it was
        // about to answer.
        m_holdingAnswers = false;
        m_held.clear();
        const QString why = QString::fromUtf8(error.what());
        for (Step& step : steps)
            if (step.command) step.command->failed(why);
        return;
    }
    m_holdingAnswers = false;
    std::vector<QPointer<Command>> held;
    held.swap(m_held);
    for (QPointer<Command>& command : held)
        if (command) command->sendHeldAnswer();
    m_storage.Checkpoint();
}
