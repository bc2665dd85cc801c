#include "users/classroom_client.h"

#include "base/globals.h"
#include "base/settings.h"
#include "base/text_helpers.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "users/classroom.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>
#include <unistd.h>

TClassroomClient ClassroomClient;

const char* const kUserRecordFailure =
    "Bład! Mozliwe przyczyny\r- serwer nie odpowiedzial na zadanie pobrania danych "
    "uzytkownika\rSkontaktuj sie z administratorem.";
const char* const kResultsDownloadFailure =
    "Bład! Mozliwe przyczyny\r- serwer nie odpowiedzial na zadanie pobrania CwInfo\r- blad "
    "podczas zapisu CwInfo na komputerze klienta...\rSkontaktuj sie z administratorem.";
const char* const kResultsMissingForUpload =
    "Na komputerze klienta nie znaleziono struktury CW_Info";
const char* const kResultsUploadFailure = "Bład serwera podczas przysyłania CW_Info. Błąd:";
const char* const kLessonsFailure =
    "Bład! Mozliwe przyczyny\r- serwer nie odpowiedzial na zadanie pobrania Lekcji\r- blad "
    "podczas zapisu Lekcji na komputerze klienta...\rSkontaktuj sie z administratorem.";
const char* const kPasswordRefused =
    "Bład - serwer odpowiedzial \"FALSE\" po otrzymaniu zadania zmiany hasla!\r\rMozliwe "
    "przyczyny:\r\r- zle podany user i/lub password\r\r- bark komunikacji z serverem.";
const char* const kPasswordChanged = "Hasło zostało zmienione!";
const char* const kPasswordFailure = "Bład!!!";
const char* const kOpenExerciseFailure =
    "Bład! Mozliwe przyczyny\r- serwer nie odpowiedzial na zadanie pobrania Ćw Otwartego.";
const char* const kSendRefused = "Wysłanie rekordu CW_Info nie powiodło się.";

QString LoginFailureText(const QString& failure) {
    return QString::fromUtf8("Błąd podczas próby połączenia z serwerem. (id: ") + failure +
           QString::fromUtf8("). Skontaktuj sie z administratorem.");
}

QString SendFailureText(const QString& failure) {
    return QString::fromUtf8("Błąd serwera: ") + failure +
           QString::fromUtf8(" - skontaktuj się z administratorem");
}

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TCommandOutcome success(const QString& message = {}) {
    return {true, message};
}

TCommandOutcome failure(const QString& message) {
    return {false, message};
}

// A command that failed: the failure's own text, as the socket or the file layer gives it.
struct ExchangeFailed {
    QString text;
    bool busy = false; // another command holds the connection: it must be left alone
};

} // namespace

// One command's use of the connection. Every wait runs a local event loop until the
// condition holds, the connection fails or the time limit passes; the last two throw
// ExchangeFailed with the failure's own text.
class TClassroomClient::Exchange {
public:
    Exchange(TClassroomClient& client) : m_client(client) {
        if (m_client.m_busy) throw ExchangeFailed{text("poprzednie polecenie jeszcze trwa"), true};
        m_client.m_busy = true;
    }
    ~Exchange() { m_client.m_busy = false; }

    QTcpSocket& socket() { return *m_client.m_socket; }

    // The login leaves its connection for the next command to close.
    void keepConnection() { m_client.m_keepConnection = true; }

    // Steps 1 and 2 of every command: drop a connection left open, connect anew.
    void connect() {
        m_client.m_keepConnection = false;
        m_client.Disconnect();
        m_client.m_socket = std::make_unique<QTcpSocket>();
        socket().connectToHost(FromCp1250(m_client.Host), static_cast<quint16>(m_client.Port));
        waitFor([this] { return socket().state() == QAbstractSocket::ConnectedState; },
                m_client.ConnectTimeoutMs,
                QString::fromUtf8("serwer nie odpowiedział w ciągu %1 s")
                    .arg(m_client.ConnectTimeoutMs / 1000.0));
    }

    // Sends the bytes and waits until the system took them all.
    void send(const std::string& bytes) {
        if (socket().write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
            throw ExchangeFailed{socket().errorString()};
        waitFor([this] { return socket().bytesToWrite() == 0; }, m_client.ReadTimeoutMs,
                readTimeoutText());
    }

    void sendLine(const std::string& line) { send(line + "\r\n"); }

    // Up to the next LF; a CR before it is dropped.
    std::string readLine() {
        waitForData([this] {
            if (socket().canReadLine()) return true;
            if (socket().bytesAvailable() > kLineLimit)
                throw ExchangeFailed{text("wiersz odpowiedzi serwera jest dłuższy niż 64 KiB")};
            return false;
        });
        // At most the limit, the CR and the LF; a line that is longer does not end in it.
        QByteArray line = socket().readLine(kLineLimit + 3);
        if (!line.endsWith('\n'))
            throw ExchangeFailed{text("wiersz odpowiedzi serwera jest dłuższy niż 64 KiB")};
        line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        return line.toStdString();
    }

    std::string readExactly(qint64 count) {
        waitForData([this, count] { return socket().bytesAvailable() >= count; });
        return socket().read(count).toStdString();
    }

    // Everything until the server closes, into a temporary file beside the target that
    // replaces it only when the transfer ended normally, within the limit, and in a size
    // the file may have (unit: a multiple of it, and not nothing). A server that breaks
    // the connection off looks like one that closed it; the size tells them apart.
    void readUntilClose(const std::string& target, qint64 limit, qint64 unit = 1) {
        QSaveFile file(ResolvePath(target));
        if (!file.open(QIODevice::WriteOnly))
            throw ExchangeFailed{file.errorString() + " (" + file.fileName() + ")"};
        qint64 written = 0;
        const auto drain = [&] {
            const QByteArray bytes = socket().readAll();
            written += bytes.size();
            if (written > limit) {
                file.cancelWriting();
                throw ExchangeFailed{QString::fromUtf8("plik od serwera jest większy niż %1 MiB")
                                         .arg(limit / (1024 * 1024))};
            }
            if (file.write(bytes) != bytes.size()) throw ExchangeFailed{file.errorString()};
        };
        try {
            waitUntilClosed(drain);
            drain();
            if (written == 0 || written % unit != 0)
                throw ExchangeFailed{
                    QString::fromUtf8("niepełny plik od serwera (%1 B)").arg(written)};
            if (!file.flush() || ::fsync(file.handle()) != 0 || !file.commit())
                throw ExchangeFailed{file.errorString()};
        } catch (...) {
            file.cancelWriting();
            throw;
        }
        InvalidateFolderOf(file.fileName());
    }

    // True when the server has closed and nothing more will come.
    bool closed() {
        return socket().state() == QAbstractSocket::UnconnectedState &&
               socket().bytesAvailable() == 0;
    }

private:
    QString readTimeoutText() const {
        return QString::fromUtf8("serwer nie odpowiedział przez %1 s")
            .arg(m_client.ReadTimeoutMs / 1000.0);
    }

    // Waits for bytes until ready() holds; a closed connection or a silence longer than
    // the read limit fails.
    template <typename Ready> void waitForData(Ready ready) {
        waitFor(ready, m_client.ReadTimeoutMs, readTimeoutText());
    }

    // Waits until the server closes the connection, passing each arrival to take. A
    // connection that breaks instead of closing fails.
    template <typename Take> void waitUntilClosed(Take take) {
        waitFor(
            [&] {
                take();
                if (socket().state() != QAbstractSocket::UnconnectedState) return false;
                failOnError();
                return true;
            },
            m_client.ReadTimeoutMs, readTimeoutText());
    }

    // A failure of the socket other than the server's normal close.
    void failOnError() {
        const QAbstractSocket::SocketError error = socket().error();
        if (error != QAbstractSocket::UnknownSocketError &&
            error != QAbstractSocket::RemoteHostClosedError)
            throw ExchangeFailed{socket().errorString()};
    }

    template <typename Done> void waitFor(Done done, int limitMs, const QString& timeoutText) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        // A coarse timer may fire up to 5 % early; a limit is a limit.
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTcpSocket* s = &socket();
        // Every byte that moves starts the limit again: it limits silence, not the length of
        // a transfer.
        const auto progress = [&] {
            timer.start(limitMs);
            loop.quit();
        };
        QObject::connect(s, &QTcpSocket::readyRead, &loop, progress);
        QObject::connect(s, &QTcpSocket::bytesWritten, &loop, progress);
        QObject::connect(s, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        QObject::connect(s, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QObject::connect(s, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        timer.start(limitMs);
        for (;;) {
            if (done()) return;
            if (s->state() == QAbstractSocket::UnconnectedState) {
                failOnError();
                throw ExchangeFailed{text("serwer zamknął połączenie przed końcem odpowiedzi")};
            }
            if (!timer.isActive()) throw ExchangeFailed{timeoutText};
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }

    TClassroomClient& m_client;
};

TClassroomClient::TClassroomClient() = default;
TClassroomClient::~TClassroomClient() {
    // A socket may not outlive the application object; at the end of the run the system
    // closes what is left.
    if (m_socket && !QCoreApplication::instance()) (void)m_socket.release();
}

void TClassroomClient::Disconnect() {
    if (!m_socket) return;
    m_socket->abort();
    // Deleted later: a signal of this socket may be on its way through a waiting loop.
    m_socket.release()->deleteLater();
}

namespace {

std::string userFields() {
    return RequestLine("", {Classroom.UserName, Classroom.UserPassword, G.EditionCode});
}

} // namespace

// Runs one command: the exchange, then the connection closed; a failure gives the command's
// message, made from the failure's own text. A failure because another command still uses
// the connection leaves that connection alone.
template <typename Body, typename FailureText>
TCommandOutcome TClassroomClient::command(Body body, FailureText failureText) {
    try {
        Exchange exchange(*this);
        TCommandOutcome outcome = body(exchange);
        if (!m_keepConnection) Disconnect();
        return outcome;
    } catch (const ExchangeFailed& failed) {
        if (!failed.busy) Disconnect();
        return failure(failureText(failed.text));
    }
}

TLoginExchange TClassroomClient::LogIn() {
    std::string line;
    const TCommandOutcome outcome = command(
        [&](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine("LOG:" + userFields());
            line = exchange.readLine();
            // The connection stays open; the next command closes it.
            exchange.keepConnection();
            return success();
        },
        [](const QString& failure) { return failure; });
    if (!outcome.Ok) return {std::nullopt, outcome.Message};
    return {ParseLoginAnswer(line), {}};
}

TCommandOutcome TClassroomClient::FetchUserRecord() {
    // A failure must not leave an earlier learner's record to decide for this one.
    Classroom.UserRecord.clear();
    return command(
        [](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine("GUI:" + userFields());
            Classroom.UserRecord = exchange.readExactly(kUserRecordSize);
            return success();
        },
        [](const QString&) { return text(kUserRecordFailure); });
}

TCommandOutcome TClassroomClient::DownloadResults() {
    return command(
        [](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine("GCW:" + userFields());
            exchange.readUntilClose(ResultsFilePath(), kResultsDownloadLimit, kCW_InfoSize);
            return success();
        },
        [](const QString&) { return text(kResultsDownloadFailure); });
}

TCommandOutcome TClassroomClient::UploadResults() {
    return command(
        [](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine("PCW:" + userFields());
            const std::optional<std::string> results = ReadFileBytes(ResultsFilePath());
            if (!results) return failure(text(kResultsMissingForUpload));
            // No length before the bytes and nothing after them: the server learns the end
            // from the closing of the connection.
            exchange.send(*results);
            return success();
        },
        [](const QString& failed) { return text(kResultsUploadFailure) + failed; });
}

TCommandOutcome TClassroomClient::FetchLessons() {
    Classroom.ServerLessons.clear();
    Classroom.Assignments.clear();
    return command(
        [](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine("GIL:" + userFields());
            const auto readCount = [&] {
                const std::int32_t count = DecodeCount(exchange.readExactly(4));
                if (count < 0 || count > kClassroomTableCapacity)
                    throw ExchangeFailed{
                        QString::fromUtf8("serwer zapowiedział %1 pozycji").arg(count)};
                return count;
            };
            // Only whole records are taken: what was read before a failure stays.
            const std::int32_t lessons = readCount();
            for (std::int32_t k = 0; k < lessons; ++k)
                Classroom.ServerLessons.push_back(
                    DecodeLessonRecord(exchange.readExactly(kLessonRecordSize)));
            const std::int32_t assignments = readCount();
            for (std::int32_t k = 0; k < assignments; ++k)
                Classroom.Assignments.push_back(
                    DecodeAssignmentRecord(exchange.readExactly(kAssignmentRecordSize)));
            return success();
        },
        [](const QString&) { return text(kLessonsFailure); });
}

TCommandOutcome TClassroomClient::ChangePassword(const std::string& user,
                                                 const std::string& oldPassword,
                                                 const std::string& newPassword) {
    return command(
        [&](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine(RequestLine("CHP:", {user, oldPassword, newPassword}));
            if (exchange.readLine() != "TRUE") return failure(text(kPasswordRefused));
            return success(text(kPasswordChanged));
        },
        [](const QString&) { return text(kPasswordFailure); });
}

bool AcceptableMediumName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '.' || name.back() == ' ')
        return false;
    if (name.find("..") != std::string::npos) return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    const std::string lower = LowerAZ(name);
    for (const std::string& own :
         {G.EditionCode, "powt_" + G.EditionCode, "ustaw_" + G.EditionCode + ".txt"})
        if (lower == LowerAZ(own)) return false;
    return true;
}

TCommandOutcome TClassroomClient::FetchOpenExercise(int number) {
    const std::string fields = userFields() + std::to_string(number) + "#";
    return command(
        [&](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine("GO1:" + fields);
            exchange.readUntilClose(G.LearnerDir + "otwarte.txt", kOpenTextDownloadLimit);
            exchange.connect();
            exchange.sendLine("GO2:" + fields);
            const std::string name = exchange.readLine();
            if (name == "FALSE") return success(); // the exercise has no medium
            if (!AcceptableMediumName(name)) throw ExchangeFailed{text("niedozwolona nazwa pliku")};
            exchange.readUntilClose(G.LearnerDir + name, kMediumDownloadLimit);
            return success();
        },
        [](const QString&) { return text(kOpenExerciseFailure); });
}

TCommandOutcome TClassroomClient::SendResult(const std::string& resultText) {
    return command(
        [&](Exchange& exchange) {
            exchange.connect();
            // The result line ends with "#" itself.
            exchange.sendLine("RCW:" + userFields() + resultText);
            if (exchange.readLine() != "TRUE") return failure(text(kSendRefused));
            return success();
        },
        SendFailureText);
}

TCommandOutcome TClassroomClient::SendOpenAnswer(const std::string& identifier,
                                                 const std::string& answerLine) {
    return command(
        [&](Exchange& exchange) {
            exchange.connect();
            exchange.sendLine("OTW:" + userFields() + "otw_" + identifier + "#");
            exchange.sendLine(answerLine);
            if (exchange.readLine() != "TRUE") return failure(text(kSendRefused));
            return success();
        },
        SendFailureText);
}
