#pragma once
// TTeacherWeb: the teacher's web page of the classroom server, served by Qt HTTP Server on a
// port of its own (127.0.0.1:8099 unless the administrator says otherwise). Pages are made on
// the server, work without JavaScript and fit a phone: the class overview, a learner's
// results, the lesson builder, assignments, the server's open exercises with their inbox,
// learners and classes, and CSV exports.
//
// A teacher logs in with a name and password of their own (Argon2id, checked on the thread
// pool) and sees only the classes given to them: every page and action checks that. The
// session cookie is HttpOnly and SameSite=Strict, every form carries the session's form
// token, and the pages forbid scripts through their Content-Security-Policy. It runs on the
// thread that owns the database, between the classroom server's batches.

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <memory>

class TServerStorage;
struct TCourseCatalogue;

// What one peer may take of the web page: it is open to a school's network, where anyone may
// connect. The defaults serve real teachers; tests make them small.
struct TWebLimits {
    int Connections = 256;            // open at once; further ones are closed at once
    int IdleMs = 30 * 1000;           // a connection that sends nothing this long is closed
    qint64 RequestBytes = 16LL << 20; // the most one connection may send (a picture's upload)
};

class TTeacherWeb : public QAbstractHttpServer {
    Q_OBJECT
public:
    // The catalogue is the course lessons are built from; without one (no --course), the
    // builder offers only the server's open exercises and the overview shows no scores.
    TTeacherWeb(TServerStorage& storage, const TCourseCatalogue* catalogue, TWebLimits limits = {},
                QObject* parent = nullptr);
    ~TTeacherWeb() override;

    // Gives the port listened on, or 0 when it cannot listen there.
    quint16 Listen(const QHostAddress& address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
