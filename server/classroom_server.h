#pragma once
// TClassroomServer answers the program's classroom protocol: one request on each connection,
// the answer, and the close. It works on two threads. The network side (TServerNetwork, on a
// thread of its own) reads the requests within their limits and writes the answers; the
// commands run on this object's thread, which owns the database. The commands that arrive
// together (in one pass of the event loop) run in one transaction, each in a savepoint of its
// own, and their answers go out once it is committed: one commit, and one write of the
// database's pages, serves them all. The slow check of a password runs on the thread pool.
// One log line per command on standard error, with the user and the outcome, never the
// password.

#include "server/server_network.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

class TServerStorage;
class TPasswordCheck;

class TClassroomServer : public QObject {
    Q_OBJECT
public:
    TClassroomServer(TServerStorage& storage, TServerSettings settings, QObject* parent = nullptr);
    ~TClassroomServer() override;

    // Starts listening; false (with the reason) when the address cannot be taken.
    bool Listen(QString* error = nullptr);
    quint16 Port() const;
    int OpenConnections() const;

    // Stops taking connections, lets the commands in progress finish (at most the grace
    // time), then closes the rest and emits Finished.
    void Shutdown();

signals:
    void Finished();

private:
    class Command;
    friend class Command;
    void start(const std::shared_ptr<TServerJob>& job);
    void reply(std::shared_ptr<TServerJob> job, TServerReply reply);
    // Queues a command's database work for the next batch.
    void schedule(Command* command, std::function<void()> work);
    void runBatch();

    TServerStorage& m_storage;
    std::unique_ptr<TPasswordCheck> m_passwords;
    QThread m_networkThread;
    TServerNetwork* m_network; // lives on m_networkThread

    struct Step {
        QPointer<Command> command;
        std::function<void()> work;
    };
    std::vector<Step> m_steps;
    bool m_batchQueued = false;
    bool m_holdingAnswers = false;         // while a batch runs
    std::vector<QPointer<Command>> m_held; // commands whose answers wait for its commit
};
