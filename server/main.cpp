// vandorel-server: the classroom server, or with "admin" the teacher's command line.
//
//   vandorel-server [--config FILE] [--listen ADDR:PORT] [--database PATH|URL]
//                   [--max-connections N] [--web ADDR:PORT|off] [--course DIR]
//   vandorel-server admin COMMAND ... (see vandorel-server admin help)
//
// Settings come from the configuration file's [server] section (default
// /etc/vandorel-server.conf, when it exists), and the command line overrides them.

#include "server/admin.h"
#include "server/classroom_server.h"
#include "server/course_catalogue.h"
#include "server/server_storage.h"
#include "server/teacher_web.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Global because a signal handler is passed no context: onSignal writes to end 1, and the notifier
// in main reads end 0.
int g_signalPipe[2] = {-1, -1};

// Runs in the middle of whatever was interrupted, so it may only make async-signal-safe calls such
// as write(); logging, allocating or calling Qt here could deadlock.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// As many open files as the system lets this process have: each connection is one.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // A process may raise its soft limit up to the hard one without privileges: soft 1024 and hard
    // 4096 become 4096.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // The limit was read again just above, so the log shows what is in force even if raising it
    // failed.
    ServerLog(QStringLiteral("open-file limit %1").arg(static_cast<qulonglong>(limit.rlim_cur)));
}

// Writes address and port only once every check has passed, so a refused text leaves the caller's
// values as they were.
bool parseAddress(const QString& text, QHostAddress& address, quint16& port) {
    // The last colon is the one before the port, since an IPv6 address has colons of its own:
    // "[::1]:8080" splits into "[::1]" and 8080. A text with no colon, or with nothing before it,
    // is refused.
    const qsizetype colon = text.lastIndexOf(':');
    if (colon <= 0) return false;
    QString host = text.left(colon);
    if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    // Without the upper bound, 65536 would wrap to port 0 in the cast below.
    if (!ok || number > 65535) return false;
    // "*" means every IPv4 interface. QHostAddress parses literal addresses and looks up no names,
    // so a host name comes out null and is refused.
    const QHostAddress parsed(host == QStringLiteral("*") ? QStringLiteral("0.0.0.0") : host);
    if (parsed.isNull()) return false;
    address = parsed;
    port = static_cast<quint16>(number);
    return true;
}

bool parseListen(const QString& text, TServerSettings& settings) {
    return parseAddress(text, settings.ListenAddress, settings.Port);
}

// Where the teacher's web page listens; "off" for nowhere.
struct WebSettings {
    bool On = true;
    // Unless configured otherwise, the page is on but reachable only from this machine.
    QHostAddress Address = QHostAddress(QHostAddress::LocalHost);
    quint16 Port = 8099;
};

bool parseWeb(const QString& text, WebSettings& web) {
    if (text.trimmed() == QStringLiteral("off")) {
        web.On = false;
        return true;
    }
    // Set again here so that an address on the command line turns the page back on after the
    // configuration file said "off".
    web.On = true;
    return parseAddress(text, web.Address, web.Port);
}

// Returns the exit code so that main can end with "return usage()": 2 is for bad options or
// configuration, 1 for a start-up step that failed.
int usage() {
    std::fputs("usage: vandorel-server [--config FILE] [--listen ADDR:PORT] "
               "[--database PATH|URL] [--max-connections N]\n"
               "                       [--web ADDR:PORT|off] [--course DIR]\n"
               "       vandorel-server admin COMMAND ...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt's own poll loop rather than glib's: glib wakes itself with a write each time a socket
    // starts or stops being watched, a few times for every connection.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vandorel-server"));
    QStringList arguments = QCoreApplication::arguments().mid(1);

    // Recognised only as the first argument. This path ends before the configuration file is read
    // and without starting the event loop.
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("admin")) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunAdmin(arguments.mid(1), out, err);
    }

    QString configFile = QStringLiteral("/etc/vandorel-server.conf");
    // Looked for ahead of the other options, wherever it stands, because the file must be read
    // before they override it. The pair is then removed, so a second --config reaches the loop
    // below and is a usage error.
    const qsizetype configAt = arguments.indexOf(QStringLiteral("--config"));
    const bool configGiven = configAt >= 0;
    if (configGiven) {
        if (configAt + 1 >= arguments.size()) return usage();
        configFile = arguments[configAt + 1];
        arguments.remove(configAt, 2);
    }
    TServerSettings settings;
    QString database = QStringLiteral("vandorel-server.sqlite");
    WebSettings web;
    QString course;
    if (QFile::exists(configFile)) {
        QSettings config(configFile, QSettings::IniFormat);
        config.beginGroup(QStringLiteral("server"));
        // A missing key keeps the default; parsing its empty value would be refused as a bad
        // address.
        if (config.contains(QStringLiteral("listen")) &&
            !parseListen(config.value(QStringLiteral("listen")).toString(), settings)) {
            std::fprintf(stderr, "vandorel-server: %s: listen is not ADDR:PORT\n",
                         qPrintable(configFile));
            return 2;
        }
        if (config.contains(QStringLiteral("web")) &&
            !parseWeb(config.value(QStringLiteral("web")).toString(), web)) {
            std::fprintf(stderr, "vandorel-server: %s: web is not ADDR:PORT or off\n",
                         qPrintable(configFile));
            return 2;
        }
        database = config.value(QStringLiteral("database"), database).toString();
        course = config.value(QStringLiteral("course"), course).toString();
        settings.MaxConnections =
            config.value(QStringLiteral("max-connections"), settings.MaxConnections).toInt();
    } else if (configGiven) {
        // Only a file named with --config has to exist; a missing default file just leaves the
        // defaults.
        std::fprintf(stderr, "vandorel-server: no configuration file %s\n", qPrintable(configFile));
        return 2;
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // Each option takes exactly one value, so the loop moves two arguments a round, and an
        // option standing last is a usage error.
        if (i + 1 >= arguments.size()) return usage();
        const QString value = arguments[++i];
        if (option == QStringLiteral("--listen")) {
            if (!parseListen(value, settings)) return usage();
        } else if (option == QStringLiteral("--database")) {
            database = value;
        } else if (option == QStringLiteral("--web")) {
            if (!parseWeb(value, web)) return usage();
        } else if (option == QStringLiteral("--course")) {
            course = value;
        } else if (option == QStringLiteral("--max-connections")) {
            bool ok = false;
            settings.MaxConnections = value.toInt(&ok);
            if (!ok || settings.MaxConnections < 1) return usage();
        } else {
            return usage();
        }
    }

    // Done before listening, so that the first connections already have the higher limit.
    raiseOpenFileLimit();
    // Declared before the server and the web page, which are both given it: locals are destroyed
    // in reverse order, so the storage goes last.
    std::unique_ptr<TServerStorage> storage;
    try {
        storage = TServerStorage::Open(database);
    } catch (const std::exception& error) {
        ServerLog(
            QStringLiteral("cannot open the database: %1").arg(QString::fromUtf8(error.what())));
        return 1;
    }
    TClassroomServer server(*storage, settings);
    QString error;
    if (!server.Listen(&error)) {
        ServerLog(QStringLiteral("cannot listen: %1").arg(error));
        return 1;
    }

    // The teacher's web page and the course its lessons are built from. Neither stops the
    // classroom when it fails: the log says why, and the learners go on working.
    std::optional<TCourseCatalogue> catalogue;
    // The server is already listening, but its commands run on this thread and wait in the queue
    // until app.exec(). No command therefore runs while the loader swaps the program's globals.
    if (!course.isEmpty()) {
        try {
            catalogue = LoadCourseCatalogue(course);
            ServerLog(QStringLiteral("course %1 (edition %2, %3 exercises)")
                          .arg(catalogue->Folder, catalogue->Edition)
                          .arg(catalogue->Exercises.size()));
        } catch (const TCatalogueError& failure) {
            ServerLog(QString::fromUtf8(failure.what()));
        }
    }
    std::unique_ptr<TTeacherWeb> teacherWeb;
    if (web.On) {
        // The page gets a pointer into catalogue, or null when no course was loaded, so catalogue
        // is declared first and must not be reset while the page exists.
        teacherWeb = std::make_unique<TTeacherWeb>(*storage, catalogue ? &*catalogue : nullptr);
        const quint16 port = teacherWeb->Listen(web.Address, web.Port);
        // Zero means that listening failed. Otherwise the port logged is the one Listen returned,
        // and an IPv6 address is bracketed to keep its colons apart from the port's.
        if (port == 0)
            ServerLog(QStringLiteral("cannot listen for the teacher's web page on %1:%2")
                          .arg(web.Address.toString())
                          .arg(web.Port));
        else
            ServerLog(QStringLiteral("teacher's web page on http://%1:%2/")
                          .arg(web.Address.protocol() == QAbstractSocket::IPv6Protocol
                                   ? QStringLiteral("[%1]").arg(web.Address.toString())
                                   : web.Address.toString())
                          .arg(port));
    }

    // SIGTERM and SIGINT reach the event loop through a pipe: the server stops taking
    // connections and lets the running commands finish.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return 1;
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte = 0;
        // The byte has to be taken out: the notifier fires for as long as unread data remains.
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        // Only queues the request to the network thread; the event loop keeps running so that
        // commands in progress can still answer.
        server.Shutdown();
    });
    struct sigaction action {};
    // Installed after the socket pair exists, so the handler never writes to descriptor -1.
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are resumed rather than failing with EINTR. SIGPIPE
    // is ignored below because writing to a connection the client has closed would otherwise end
    // the process.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // Finished comes once the shutdown is over; quitting then makes exec() return, and the locals
    // are torn down.
    QObject::connect(&server, &TClassroomServer::Finished, &app, &QCoreApplication::quit);
    return app.exec();
}
