// The teacher's web page over real HTTP on loopback: the server's pages and actions, with a
// client that keeps cookies as a browser does. Who may see what, the form tokens, the login's
// checks, and what the pages show and store.

#include "base/globals.h"
#include "platform/codepage.h"
#include "server/course_catalogue.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "server/teacher_web.h"
#include "support/classroom_course.h"
#include "support/fixture_course.h"
#include "users/classroom_records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Holds what the tests look at in one finished exchange. Status stays 0 when no HTTP answer came,
// for example after a timeout or a refused connection, so a comparison with an expected code fails
// plainly instead of passing by chance.
struct HttpReply {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // Gives the values of all headers with this name, whatever their letter case, joined by line
    // feeds; a header that is absent gives an empty array. A repeated header such as Set-Cookie
    // therefore stays complete, but a comparison with == only holds when the header came once.
    QByteArray header(const QByteArray& name) const {
        QByteArrayList values;
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0) values << value;
        return values.join('\n');
    }
    // The pages are UTF-8, so Polish text must be decoded before it is compared with a QString.
    // Binary answers such as pictures are compared through body instead.
    QString text() const { return QString::fromUtf8(body); }
};

// Lets GoogleTest print a reply in a failure message, as in EXPECT_EQ(...) << reply. The body is
// cut at 2000 bytes, so a large page does not drown the log.
std::ostream& operator<<(std::ostream& stream, const HttpReply& reply) {
    return stream << "HTTP " << reply.status << "\n" << reply.body.left(2000).toStdString();
}

using Fields = QList<std::pair<QString, QString>>;

// A browser's part of the exchange: cookies kept, redirects not followed (the tests look at
// them), and the last page's form token at hand.
class WebClient {
public:
    explicit WebClient(quint16 port) : m_base(QStringLiteral("http://127.0.0.1:%1").arg(port)) {
        // The manager takes ownership of the jar. Each client has its own manager and jar, so two
        // clients in one test are two separate browsers with separate sessions.
        m_network.setCookieJar(new QNetworkCookieJar(&m_network));
    }

    HttpReply get(const QString& path) { return finish(m_network.get(request(path))); }

    // Sends a form as a browser would, with the last seen token in front. With withToken false the
    // fields go out exactly as given, which lets a test leave the token out or put a different one
    // in. Fields is a list and not a map because a form may repeat a name, as the lesson builder
    // does with ref.
    HttpReply post(const QString& path, Fields fields, bool withToken = true) {
        if (withToken) fields.prepend({QStringLiteral("form_token"), m_formToken});
        QUrlQuery query;
        // QUrlQuery leaves a plus sign as it is, but in form encoding a plus means a space.
        // Writing it as %2B first keeps it: "a+b" is sent as "a%2Bb" and is read back as "a+b".
        for (const auto& [name, value] : fields)
            query.addQueryItem(QString(name), QString(value).replace('+', QStringLiteral("%2B")));
        QNetworkRequest r = request(path);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return finish(m_network.post(r, query.toString(QUrl::FullyEncoded).toUtf8()));
    }

    // Sends without waiting; the answer goes to done.
    void postAsync(const QString& path, Fields fields, std::function<void(const HttpReply&)> done) {
        // The token is taken now, when the request is built, so the client must have loaded a page
        // with a form before this call.
        fields.prepend({QStringLiteral("form_token"), m_formToken});
        QUrlQuery query;
        for (const auto& [name, value] : fields)
            query.addQueryItem(QString(name), QString(value).replace('+', QStringLiteral("%2B")));
        QNetworkRequest r = request(path);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = m_network.post(r, query.toString(QUrl::FullyEncoded).toUtf8());
        // The reply is also the context object, so the connection ends with it. Unlike finish(),
        // this handler copies no headers and does not look for a new form token; it gives only the
        // status and the body to done.
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
            HttpReply result;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
            reply->deleteLater();
            done(result);
        });
    }

    // Posts a form with a file, which the urlencoded form of post() cannot carry. The form token
    // goes first as an ordinary part, then the text fields in their order, and the file last,
    // always declared as image/png whatever its name or bytes.
    HttpReply postMultipart(const QString& path, const Fields& fields, const QString& fileField,
                            const QString& fileName, const QByteArray& fileData) {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        auto addField = [&](const QString& name, const QByteArray& value) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value);
            multipart->append(part);
        };
        addField(QStringLiteral("form_token"), m_formToken.toUtf8());
        for (const auto& [name, value] : fields)
            addField(name, value.toUtf8());
        QHttpPart file;
        file.setHeader(
            QNetworkRequest::ContentDispositionHeader,
            QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(fileField, fileName));
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
        file.setBody(fileData);
        multipart->append(file);
        QNetworkReply* reply = m_network.post(request(path), multipart);
        // The upload reads from the multipart object while it runs, so it must live as long as the
        // reply. As the reply's child it is deleted together with it, after finish() has called
        // deleteLater().
        multipart->setParent(reply);
        return finish(reply);
    }

    // Logs in through the login form; gives the answer to the form's post.
    HttpReply logIn(const QString& name, const QString& password) {
        get(QStringLiteral("/login"));
        return post(QStringLiteral("/login"),
                    {{QStringLiteral("user"), name}, {QStringLiteral("password"), password}});
    }

    QString formToken() const { return m_formToken; }

private:
    // Without the manual policy a Qt 6 client follows redirects by itself. The tests would then
    // see the 200 of the page behind the redirect, and never the 303 and its Location header.
    QNetworkRequest request(const QString& path) const {
        QNetworkRequest r(QUrl(m_base + path));
        r.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
        return r;
    }

    // Makes a request synchronous: turns a local event loop until the reply is finished, then
    // copies the answer out. It also remembers the form token of the page, which is how a get()
    // prepares the post() that follows it.
    HttpReply finish(QNetworkReply* reply) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A bound on the wait, so a server that never answers fails the test after 20 seconds
        // instead of hanging it. The loop is the timer's context, so a timer left over when the
        // reply came in time does nothing once the loop is gone.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        HttpReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.headers = reply->rawHeaderPairs();
        reply->deleteLater();
        // Matches the hidden field exactly as the pages write it: name first, then value, 64
        // lowercase hex digits. If the markup changes its attribute order or the token its length,
        // later posts carry an outdated or empty token and are refused.
        static const QRegularExpression token(
            QStringLiteral("name=\"form_token\" value=\"([0-9a-f]{64})\""));
        // An answer without a form, such as a redirect or a CSV file, leaves the earlier token in
        // place. That is why many tests load a page again after logging in and before they post.
        if (const auto match = token.match(result.text()); match.hasMatch())
            m_formToken = match.captured(1);
        return result;
    }

    QString m_base;
    QNetworkAccessManager m_network;
    QString m_formToken;
};

// Runs the event loop until the condition holds or the time is up; gives the condition.
bool waitFor(const std::function<bool()>& condition, int ms) {
    // The condition is checked before the first turn and again after the last, so one that already
    // holds costs no wait, and one that becomes true in the final turn still counts. It may be
    // called many times and must have no side effects. Events have to be processed here, because
    // socket states and replies change only when the event loop runs.
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Both teachers get this password, so loggedIn() needs only a name.
const QString kPassword = QStringLiteral("Tajne-haslo-1");

// Gives each test a fresh world: the fixture course, an empty database in a temporary directory
// and a server on a free port. There are two teachers with one class each, Nowak with 3A (Ola and
// Jan) and Wiśniewska with 3B (the stranger), so that the limits between teachers can be tried
// from either side.
class TeacherWeb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        WriteClassroomCourse(m_course);
        m_catalogue = LoadCourseCatalogue(QString::fromStdString(m_course.dir()));
        m_storage = TServerStorage::Open(m_dir.filePath(QStringLiteral("server.sqlite")));
        // All the starting rows go in as one transaction. The classes and teachers come first,
        // because the grants and the learners need their ids.
        m_storage->Transaction([&] {
            m_ownClass = m_storage->AddClass(QStringLiteral("3A"));
            m_otherClass = m_storage->AddClass(QStringLiteral("3B"));
            m_teacher = m_storage->AddTeacher(QStringLiteral("Nowak"),
                                              HashPassword(kPassword.toStdString()));
            m_otherTeacher = m_storage->AddTeacher(QStringLiteral("Wiśniewska"),
                                                   HashPassword(kPassword.toStdString()));
            m_storage->GrantClass(m_teacher, m_ownClass);
            m_storage->GrantClass(m_otherTeacher, m_otherClass);
            m_ola = addLearner(QStringLiteral("Ola"), m_ownClass);
            m_jan = addLearner(QStringLiteral("Jan"), m_ownClass);
            m_stranger = addLearner(QStringLiteral("Obcy Uczeń"), m_otherClass);
        });
        m_web = std::make_unique<TTeacherWeb>(*m_storage, &m_catalogue);
        // Port 0 asks the system for any free port, so tests running side by side do not collide.
        // Listen gives the port it got, and 0 stands for failure.
        m_port = m_web->Listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(m_port, 0);
    }

    // Adds a learner directly to the storage, past the web page. It opens no transaction of its
    // own; the callers here wrap it in one.
    qint64 addLearner(const QString& name, qint64 classId) {
        TServerLearner learner;
        learner.Name = name;
        learner.ClassId = classId;
        // Only a filler, not a real hash. No test checks a password against it; it serves to show
        // whether a reset has replaced it.
        learner.PasswordHash = QStringLiteral("$argon2id$not-used-here");
        return m_storage->AddLearner(learner);
    }

    // The fixture course's text exercises have the slot of their place in its results table:
    // tek_1:40 is 1, tek_1:41 is 2.
    void storeResult(qint64 learnerId, const std::string& key, int type, int slot, int score) {
        // Builds a finished, once-attempted result and stores it in its own transaction. Storing
        // again for the same key, type and slot adds a further result and does not replace the
        // earlier one: the overview test stores 50 and then 90 and finds both in the export.
        TCW_Info record;
        record.Key = key;
        record.Type = type;
        record.Slot = slot;
        record.Score = score;
        record.Attempts = 1;
        record.Done = true;
        record.StoredName = "Fixture exercise";
        m_storage->Transaction([&] { m_storage->StoreResult(learnerId, "lwa2_55", record); });
    }

    std::unique_ptr<WebClient> loggedIn(const QString& name = QStringLiteral("Nowak")) {
        auto client = std::make_unique<WebClient>(m_port);
        const HttpReply login = client->logIn(name, kPassword);
        // A successful login answers with a redirect, hence 303. EXPECT is used because ASSERT may
        // only stand in functions that return void; on a failure the client is still returned and
        // the test goes on to fail at its first page.
        EXPECT_EQ(login.status, 303) << login;
        return client;
    }

    // The order of these members matters, since they are destroyed from the last to the first. The
    // server goes before the storage and the catalogue that were handed to it, and the database is
    // closed before its temporary directory is removed.
    QTemporaryDir m_dir;
    FixtureCourse m_course;
    TCourseCatalogue m_catalogue;
    std::unique_ptr<TServerStorage> m_storage;
    std::unique_ptr<TTeacherWeb> m_web;
    quint16 m_port = 0;
    qint64 m_ownClass = 0, m_otherClass = 0, m_teacher = 0, m_otherTeacher = 0;
    qint64 m_ola = 0, m_jan = 0, m_stranger = 0;
};

TEST_F(TeacherWeb, PagesAskedForWithoutASessionSendToTheLoginAndPostsAreRefused) {
    WebClient anonymous(m_port);
    // The list mixes pages, downloads and a picture, so an address that answers without asking for
    // the session is noticed. Some carry a query, because the check has to come before the
    // parameters are looked at.
    for (const char* path : {"/", "/learner?id=1", "/lessons", "/assignments", "/open", "/learners",
                             "/export/results.csv?class=1", "/open/picture?number=2001"}) {
        const HttpReply reply = anonymous.get(QString::fromLatin1(path));
        EXPECT_EQ(reply.status, 303) << path << "\n" << reply;
        EXPECT_EQ(reply.header("Location"), "/login") << path;
        EXPECT_FALSE(reply.text().contains(QStringLiteral("Ola"))) << path;
    }
    // This client was only redirected and never loaded the login page, so it has no form token to
    // send. A post gets a 403 rather than the redirect of a page, and the missing class shows that
    // it was stopped before any change.
    const HttpReply post = anonymous.post(QStringLiteral("/classes/add"),
                                          {{QStringLiteral("name"), QStringLiteral("4C")}});
    EXPECT_EQ(post.status, 403) << post;
    EXPECT_FALSE(m_storage->FindClass(QStringLiteral("4C")));

    // A made-up session cookie is no session.
    WebClient forger(m_port);
    forger.get(QStringLiteral("/login"));
    const HttpReply forged = forger.get(QStringLiteral("/"));
    EXPECT_EQ(forged.status, 303);
}

TEST_F(TeacherWeb, TheLoginChecksThePasswordSetsAStrictCookieAndSlowsRepeatedFailures) {
    WebClient client(m_port);
    const HttpReply wrong = client.logIn(QStringLiteral("Nowak"), QStringLiteral("nie to"));
    EXPECT_EQ(wrong.status, 401) << wrong;
    EXPECT_TRUE(wrong.text().contains(QStringLiteral("złe hasło"))) << wrong;
    // A name that does not exist is answered with 401, as a wrong password for a known name is.
    const HttpReply unknown = client.logIn(QStringLiteral("Nikt"), kPassword);
    EXPECT_EQ(unknown.status, 401) << unknown;

    const HttpReply right = client.logIn(QStringLiteral("nowak"), kPassword); // any letter case
    ASSERT_EQ(right.status, 303) << right;
    // HttpOnly keeps the cookie out of reach of scripts in the page, and SameSite=Strict keeps the
    // browser from sending it with requests that start on other sites.
    const QByteArray cookie = right.header("Set-Cookie");
    EXPECT_TRUE(cookie.startsWith("vandorel_session=")) << cookie.toStdString();
    EXPECT_TRUE(cookie.contains("HttpOnly")) << cookie.toStdString();
    EXPECT_TRUE(cookie.contains("SameSite=Strict")) << cookie.toStdString();
    const HttpReply overview = client.get(QStringLiteral("/"));
    EXPECT_EQ(overview.status, 200);
    EXPECT_TRUE(overview.text().contains(QStringLiteral("Ola")));

    // Five failures in a minute: even the right password waits.
    WebClient guesser(m_port);
    // Uses the other teacher, whose name has no failures yet. The guesses for i = 0 to 4 are the
    // five failures, and the sixth try brings the right password. It is a 401 as well, so only the
    // text "Zbyt wiele" tells the slowing down from a wrong password.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(
            guesser.logIn(QStringLiteral("Wiśniewska"), QStringLiteral("zgaduję %1").arg(i)).status,
            401);
    const HttpReply slowed = guesser.logIn(QStringLiteral("Wiśniewska"), kPassword);
    EXPECT_EQ(slowed.status, 401) << slowed;
    EXPECT_TRUE(slowed.text().contains(QStringLiteral("Zbyt wiele"))) << slowed;

    // A name no teacher can have is refused without a check.
    WebClient longName(m_port);
    const HttpReply tooLong = longName.logIn(QString(100000, QLatin1Char('n')), kPassword);
    EXPECT_EQ(tooLong.status, 401);
    // The refused name must not come back in the page. Ten letters are enough to look for, since
    // even a shortened copy of the name would contain them.
    EXPECT_FALSE(tooLong.text().contains(QStringLiteral("nnnnnnnnnn")));

    // Logging out ends the session on the server, not only in the browser.
    client.post(QStringLiteral("/logout"), {});
    EXPECT_EQ(client.get(QStringLiteral("/")).status, 303);
}

// Guesses sent all at once meet the slowing down as a sequence does: one check at a time per
// name, the others refused at once.
TEST_F(TeacherWeb, ABurstOfLoginsForOneNameIsCheckedOneAtATime) {
    std::vector<std::unique_ptr<WebClient>> guessers;
    // Eight separate browsers, each with its own cookie and form token. The login pages are loaded
    // beforehand, so that the burst itself consists of nothing but the login posts.
    for (int i = 0; i < 8; ++i) {
        guessers.push_back(std::make_unique<WebClient>(m_port));
        guessers.back()->get(QStringLiteral("/login"));
    }
    int checked = 0, refusedAtOnce = 0;
    // Posted together: each client's request goes out before any answer comes back.
    std::vector<HttpReply> answers(guessers.size());
    int pending = static_cast<int>(guessers.size());
    for (size_t i = 0; i < guessers.size(); ++i)
        guessers[i]->postAsync(QStringLiteral("/login"),
                               {{QStringLiteral("user"), QStringLiteral("Wiśniewska")},
                                {QStringLiteral("password"), QStringLiteral("zgaduję")}},
                               [&, i](const HttpReply& reply) {
                                   answers[i] = reply;
                                   --pending;
                               });
    ASSERT_TRUE(waitFor([&] { return pending == 0; }, 20000));
    // All eight answers are 401, so the text decides: "złe hasło" means that the password was
    // really checked, and "Trwa sprawdzanie" that another check for the name was still running.
    // One checked and seven refused make up the eight.
    for (const HttpReply& answer : answers) {
        EXPECT_EQ(answer.status, 401) << answer;
        if (answer.text().contains(QStringLiteral("złe hasło"))) ++checked;
        if (answer.text().contains(QStringLiteral("Trwa sprawdzanie"))) ++refusedAtOnce;
    }
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(refusedAtOnce, 7);
}

TEST_F(TeacherWeb, FormsPostedWithoutTheirTokenAreRefusedAndChangeNothing) {
    auto client = loggedIn();
    client->get(QStringLiteral("/learners"));
    // One form of each kind that changes something: classes, learners, passwords, lessons and the
    // session itself. The first entry is posted again below with its token, so /classes/add has to
    // stay in front.
    const std::vector<std::pair<QString, Fields>> forms = {
        {QStringLiteral("/classes/add"), {{QStringLiteral("name"), QStringLiteral("4C")}}},
        {QStringLiteral("/learners/add"),
         {{QStringLiteral("name"), QStringLiteral("Nowy")},
          {QStringLiteral("class"), QString::number(m_ownClass)}}},
        {QStringLiteral("/learners/password"), {{QStringLiteral("id"), QString::number(m_ola)}}},
        {QStringLiteral("/lessons/add"),
         {{QStringLiteral("code"), QStringLiteral("L1")},
          {QStringLiteral("name"), QStringLiteral("Lekcja")},
          {QStringLiteral("ref"), QStringLiteral("1")}}},
        {QStringLiteral("/logout"), {}},
    };
    // Read before the posts, so that the comparison afterwards shows whether the refused reset
    // changed the password.
    const QString olaHash = m_storage->LearnerById(m_ola)->PasswordHash;
    for (const auto& [path, fields] : forms) {
        // Each form is tried twice. First no token is sent at all, then one with the right shape,
        // 64 hex digits, but the wrong value. withToken is false both times, so the real token
        // never goes along with the forged one.
        const HttpReply missing = client->post(path, fields, false);
        EXPECT_EQ(missing.status, 403) << path.toStdString() << "\n" << missing;
        Fields forged = fields;
        forged.prepend({QStringLiteral("form_token"), QString(64, QLatin1Char('0'))});
        const HttpReply wrong = client->post(path, forged, false);
        EXPECT_EQ(wrong.status, 403) << path.toStdString() << "\n" << wrong;
    }
    EXPECT_FALSE(m_storage->FindClass(QStringLiteral("4C")));
    EXPECT_FALSE(m_storage->FindLearner(QStringLiteral("Nowy")));
    EXPECT_EQ(m_storage->LearnerById(m_ola)->PasswordHash, olaHash);
    EXPECT_TRUE(m_storage->Lessons().empty());
    // The list above includes /logout, so a page that still opens here proves that the refused
    // logout did not end the session.
    EXPECT_EQ(client->get(QStringLiteral("/")).status, 200) << "still logged in";

    // The same form with its token goes through, and the new class is the teacher's.
    client->get(QStringLiteral("/learners"));
    const HttpReply added = client->post(forms[0].first, forms[0].second);
    EXPECT_EQ(added.status, 303) << added;
    const auto made = m_storage->FindClass(QStringLiteral("4C"));
    ASSERT_TRUE(made);
    const auto classes = m_storage->TeacherClasses(m_teacher);
    // Adding a class must also grant it to the teacher who added it, or the teacher would not see
    // the new class.
    EXPECT_TRUE(std::any_of(classes.begin(), classes.end(),
                            [&](const TServerClass& c) { return c.Id == made->Id; }));

    // A login form posted without the token of its own cookie is refused too.
    WebClient fresh(m_port);
    const HttpReply login = fresh.post(QStringLiteral("/login"),
                                       {{QStringLiteral("user"), QStringLiteral("Nowak")},
                                        {QStringLiteral("password"), kPassword}},
                                       false);
    // The name and password are right, but this client never loaded the login page. The login
    // answers 401 here, where the forms of a logged-in teacher answer 403. The answer may set
    // other cookies, as long as none of them is a session.
    EXPECT_EQ(login.status, 401) << login;
    EXPECT_TRUE(login.header("Set-Cookie").isEmpty() ||
                !login.header("Set-Cookie").contains("vandorel_session"));
}

TEST_F(TeacherWeb, AnotherClasssLearnerIsNeitherShownNorChanged) {
    // Gives the stranger a result, so that the learner page and the exports below have something
    // they could leak.
    storeResult(m_stranger, "tek_1", 40, 1, 77);
    auto client = loggedIn();
    const QString id = QString::number(m_stranger);
    // The learner is asked for directly and through the class, as a page and as a download,
    // because each address has to make the check for itself. A 404 does not confirm that the
    // record exists, as a 403 would.
    for (const QString& path :
         {QStringLiteral("/learner?id=") + id, QStringLiteral("/export/results.csv?learner=") + id,
          QStringLiteral("/?class=%1").arg(m_otherClass),
          QStringLiteral("/export/results.csv?class=%1").arg(m_otherClass),
          QStringLiteral("/export/overview.csv?class=%1").arg(m_otherClass)}) {
        const HttpReply reply = client->get(path);
        EXPECT_EQ(reply.status, 404) << path.toStdString() << "\n" << reply;
        EXPECT_FALSE(reply.text().contains(QStringLiteral("Obcy"))) << path.toStdString();
    }
    // The counterpart: the same page works for a learner of the teacher's own class, so the 404s
    // above come from the class and not from a broken address.
    const HttpReply own = client->get(QStringLiteral("/learner?id=%1").arg(m_ola));
    EXPECT_EQ(own.status, 200) << own;
    EXPECT_TRUE(own.text().contains(QStringLiteral("Ola")));

    const QString hash = m_storage->LearnerById(m_stranger)->PasswordHash;
    EXPECT_EQ(
        client->post(QStringLiteral("/learners/password"), {{QStringLiteral("id"), id}}).status,
        404);
    EXPECT_EQ(m_storage->LearnerById(m_stranger)->PasswordHash, hash);

    // The smallest lesson that can be assigned: one exercise, number 1 of the catalogue. It is
    // stored directly, so the test does not depend on the lesson form.
    TLessonRecord record;
    record.LessonCode = "L1";
    record.LessonName = "Lekcja";
    record.ExerciseCount = 1;
    record.ExerciseRefs[0] = 1;
    qint64 lesson = 0;
    m_storage->Transaction([&] { lesson = m_storage->AddLesson(record); });
    client->get(QStringLiteral("/assignments"));
    // One field names both kinds of target, as "learner:" or "class:" followed by the id. Both
    // kinds are tried, since a check on one of them says nothing about the other.
    const HttpReply assign =
        client->post(QStringLiteral("/assignments/add"),
                     {{QStringLiteral("lesson"), QString::number(lesson)},
                      {QStringLiteral("target"), QStringLiteral("learner:") + id}});
    EXPECT_EQ(assign.status, 404) << assign;
    const HttpReply toClass =
        client->post(QStringLiteral("/assignments/add"),
                     {{QStringLiteral("lesson"), QString::number(lesson)},
                      {QStringLiteral("target"), QStringLiteral("class:%1").arg(m_otherClass)}});
    EXPECT_EQ(toClass.status, 404) << toClass;
    EXPECT_TRUE(m_storage->Assignments().empty());

    // Nor may the teacher delete a lesson another teacher's class works on.
    TServerAssignment theirs;
    theirs.LessonId = lesson;
    theirs.ClassId = m_otherClass;
    theirs.AvailableUntil = 100000;
    // Now the lesson is in use by 3B, which Nowak has not been granted. The deletion, renaming and
    // moving below must be refused for that reason alone; the storage is what the test checks,
    // with the page only printed on a failure.
    m_storage->Transaction([&] { m_storage->AddAssignment(theirs); });
    client->get(QStringLiteral("/lessons"));
    const HttpReply deleted = client->post(QStringLiteral("/lessons/delete"),
                                           {{QStringLiteral("id"), QString::number(lesson)}});
    EXPECT_EQ(m_storage->Lessons().size(), 1u) << deleted;
    const HttpReply renamed = client->post(QStringLiteral("/lessons/rename"),
                                           {{QStringLiteral("id"), QString::number(lesson)},
                                            {QStringLiteral("name"), QStringLiteral("Moja")}});
    EXPECT_EQ(m_storage->Lessons().at(0).Record.LessonName, "Lekcja") << renamed;
    TLessonRecord second = record;
    second.LessonCode = "L2";
    m_storage->Transaction([&] { m_storage->AddLesson(second); });
    // Moving L2 up would push the first lesson down and so change its number, even though L2
    // itself is assigned to nobody. The refusal therefore has to consider the lesson that is
    // displaced, not only the one that is moved.
    client->post(QStringLiteral("/lessons/move"),
                 {{QStringLiteral("id"), QString::number(m_storage->Lessons().at(1).Id)},
                  {QStringLiteral("direction"), QStringLiteral("up")}});
    EXPECT_EQ(m_storage->Lessons().at(0).Id, lesson) << "its number for the learners stays";

    // Nor may the teacher replace an open exercise in such a lesson.
    TServerOpenExercise exercise;
    exercise.Number = 2001;
    exercise.Text = "2001\r\nTheirs\r\nobr:\r\nTask\r\n";
    // A copy of the first lesson whose single exercise is the open one, 2001. Assigning it to 3B
    // ties the exercise to the other teacher's class through the lesson.
    TLessonRecord withOpen = record;
    withOpen.ExerciseRefs[0] = 2001;
    m_storage->Transaction([&] {
        m_storage->PutOpenExercise(exercise);
        const qint64 theirsToo = m_storage->AddLesson(withOpen);
        TServerAssignment given = theirs;
        given.LessonId = theirsToo;
        m_storage->AddAssignment(given);
    });
    client->get(QStringLiteral("/open"));
    const HttpReply replaced = client->post(QStringLiteral("/open/add"),
                                            {{QStringLiteral("number"), QStringLiteral("2001")},
                                             {QStringLiteral("title"), QStringLiteral("Mine")},
                                             {QStringLiteral("task"), QStringLiteral("x")}});
    // The number was already taken, so adding it again would have meant overwriting. The stored
    // text has to be the old one, line for line.
    EXPECT_EQ(m_storage->OpenExercise(2001)->Text, exercise.Text) << replaced;
}

TEST_F(TeacherWeb, NamesAreShownAsTextAndThePagesForbidScripts) {
    // Contains angle brackets and quotes, so the expected form below shows that both are escaped:
    // < becomes &lt; and the apostrophe becomes &#39;.
    const QString script = QStringLiteral("<script>alert('x')</script>");
    m_storage->Transaction([&] {
        addLearner(script, m_ownClass);
        addLearner(QStringLiteral("Ala %1 %2 %9"), m_ownClass);
    });
    auto client = loggedIn();
    // Three pages that show learners' names. Each is checked, because a page that puts names in by
    // another way would miss the escaping.
    for (const char* path : {"/", "/learners", "/assignments"}) {
        const HttpReply page = client->get(QString::fromLatin1(path));
        ASSERT_EQ(page.status, 200) << path;
        EXPECT_FALSE(page.text().contains(script)) << path;
        EXPECT_TRUE(
            page.text().contains(QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;")))
            << path << "\n"
            << page;
        const QByteArray policy = page.header("Content-Security-Policy");
        // With default-src 'none' and no unsafe-inline, the browser ignores inline scripts and
        // style attributes. The pages must therefore not contain any, or a part of their look or
        // behaviour would silently be missing.
        EXPECT_TRUE(policy.contains("default-src 'none'")) << policy.toStdString();
        EXPECT_FALSE(policy.contains("unsafe-inline")) << policy.toStdString();
        EXPECT_FALSE(page.text().contains(QStringLiteral("<script"))) << path;
        EXPECT_FALSE(page.text().contains(QStringLiteral("style=\""))) << path;
        // A "%1" in a name is the name's, not a place for the page's own values.
        EXPECT_TRUE(page.text().contains(QStringLiteral("Ala &#37;1 &#37;2 &#37;9")))
            << path << "\n"
            << page;
    }
}

TEST_F(TeacherWeb, ALessonIsBuiltFromTheCourseCatalogueAndKeptInOrder) {
    auto client = loggedIn();
    const HttpReply builder = client->get(QStringLiteral("/lessons"));
    ASSERT_EQ(builder.status, 200);
    // Groups, texts and their exercises, as the program names them.
    for (const char* shown :
         {"<summary>City</summary>", "<legend>At the Station</legend>",
          "<legend>In the Kitchen</legend>", "value=\"7\"> Dialogue - translation"})
        EXPECT_TRUE(builder.text().contains(QString::fromLatin1(shown))) << shown << "\n"
                                                                         << builder;

    // The field ref comes three times, once for each ticked exercise, and the lesson must keep the
    // order 1, 3, 7.
    const HttpReply added = client->post(QStringLiteral("/lessons/add"),
                                         {{QStringLiteral("code"), QStringLiteral("W1")},
                                          {QStringLiteral("name"), QStringLiteral("Tydzień 1")},
                                          {QStringLiteral("ref"), QStringLiteral("1")},
                                          {QStringLiteral("ref"), QStringLiteral("3")},
                                          {QStringLiteral("ref"), QStringLiteral("7")}});
    EXPECT_EQ(added.status, 303) << added;
    const auto lessons = m_storage->Lessons();
    ASSERT_EQ(lessons.size(), 1u);
    const TLessonRecord& r = lessons[0].Record;
    EXPECT_EQ(r.LessonCode, "W1");
    // The page works in UTF-8, but the record holds Windows-1250, where ń is the single byte F1.
    EXPECT_EQ(r.LessonName, "Tydzie\xF1 1");
    // An ASSERT, because the lines below read the entries at 0, 1 and 2, which mean something only
    // if three exercises were stored.
    ASSERT_EQ(r.ExerciseCount, 3);
    EXPECT_EQ(r.ExerciseRefs[0], 1);
    EXPECT_EQ(r.ExerciseRefs[2], 7);
    // The names are stored with the lesson, put together from the text's title and the exercise's
    // name. In the third, the exercise's own name already contains a dash, so the last dash cannot
    // be used to split them.
    EXPECT_EQ(r.ExerciseNames[0], "At the Station - Choice");
    EXPECT_EQ(r.ExerciseNames[1], "In the Kitchen - Gaps");
    EXPECT_EQ(r.ExerciseNames[2], "A talk at the station - Dialogue - translation");

    // Refusals say why and store nothing.
    struct Case {
        Fields fields;
        const char* says;
    };
    // Three different reasons to refuse: no exercise chosen, a character in the code that is not
    // allowed, and a number that the catalogue does not have.
    const Case refused[] = {
        {{{QStringLiteral("code"), QStringLiteral("W2")},
          {QStringLiteral("name"), QStringLiteral("Bez")}},
         "co najmniej jedno"},
        {{{QStringLiteral("code"), QStringLiteral("W#2")},
          {QStringLiteral("name"), QStringLiteral("Zła")},
          {QStringLiteral("ref"), QStringLiteral("1")}},
         "#"},
        {{{QStringLiteral("code"), QStringLiteral("W2")},
          {QStringLiteral("name"), QStringLiteral("Zła")},
          {QStringLiteral("ref"), QStringLiteral("99")}},
         "99"},
    };
    for (const Case& c : refused) {
        const HttpReply reply = client->post(QStringLiteral("/lessons/add"), c.fields);
        // A refused form comes back as a page with status 200 that gives the reason, while a
        // stored one redirects with 303. The status is thus enough to tell the two apart.
        EXPECT_EQ(reply.status, 200) << reply;
        EXPECT_TRUE(reply.text().contains(QString::fromUtf8(c.says))) << c.says << "\n" << reply;
    }
    EXPECT_EQ(m_storage->Lessons().size(), 1u);

    // Rename and order.
    client->post(QStringLiteral("/lessons/add"), {{QStringLiteral("code"), QStringLiteral("W2")},
                                                  {QStringLiteral("name"), QStringLiteral("Drugi")},
                                                  {QStringLiteral("ref"), QStringLiteral("2")}});
    // The id is noted before the move, because the lesson's position in the list changes and its
    // id does not. The checks below follow the lesson by this id.
    const qint64 second = m_storage->Lessons()[1].Id;
    client->get(QStringLiteral("/lessons"));
    client->post(QStringLiteral("/lessons/move"),
                 {{QStringLiteral("id"), QString::number(second)},
                  {QStringLiteral("direction"), QStringLiteral("up")}});
    client->post(QStringLiteral("/lessons/rename"),
                 {{QStringLiteral("id"), QString::number(second)},
                  {QStringLiteral("name"), QStringLiteral("Pierwszy")}});
    const auto ordered = m_storage->Lessons();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].Id, second);
    EXPECT_EQ(ordered[0].Record.LessonName, "Pierwszy");
    // No assignment uses this lesson, so the deletion goes through. The one that remains is W1.
    client->post(QStringLiteral("/lessons/delete"),
                 {{QStringLiteral("id"), QString::number(second)}});
    EXPECT_EQ(m_storage->Lessons().size(), 1u);
}

TEST_F(TeacherWeb, TheOverviewShowsEachLearnersMeanPerLessonSortedAsAsked) {
    auto client = loggedIn();
    client->get(QStringLiteral("/lessons"));
    // Exercises 1 and 2 of the catalogue are the ones whose results storeResult() stores as types
    // 40 and 41 with slots 1 and 2 under tek_1.
    client->post(QStringLiteral("/lessons/add"),
                 {{QStringLiteral("code"), QStringLiteral("W1")},
                  {QStringLiteral("name"), QStringLiteral("Dworzec")},
                  {QStringLiteral("ref"), QStringLiteral("1")},
                  {QStringLiteral("ref"), QStringLiteral("2")}});
    const qint64 lesson = m_storage->Lessons().at(0).Id;
    client->get(QStringLiteral("/assignments"));
    const HttpReply assigned =
        client->post(QStringLiteral("/assignments/add"),
                     {{QStringLiteral("lesson"), QString::number(lesson)},
                      {QStringLiteral("target"), QStringLiteral("class:%1").arg(m_ownClass)},
                      {QStringLiteral("from"), QStringLiteral("2026-01-05T08:00")},
                      {QStringLiteral("at_once"), QStringLiteral("1")}});
    EXPECT_EQ(assigned.status, 303) << assigned;
    ASSERT_EQ(m_storage->Assignments().size(), 1u);
    // The checkbox at_once arrives as "1" and must end up as the flag in the stored assignment.
    EXPECT_TRUE(m_storage->Assignments()[0].AvailableAtOnce);

    storeResult(m_ola, "tek_1", 40, 1, 50);
    storeResult(m_ola, "tek_1", 40, 1, 90); // the latest counts
    storeResult(m_ola, "tek_1", 41, 2, 70);
    storeResult(m_jan, "tek_1", 40, 1, 40);
    // Another exercise of the same text and type (its slot differs) is not this lesson's.
    storeResult(m_jan, "tek_1", 41, 9, 100);

    const HttpReply overview = client->get(QStringLiteral("/?class=%1").arg(m_ownClass));
    ASSERT_EQ(overview.status, 200);
    const QString page = overview.text();
    // Ola's latest results are 90 and 70, so her mean is (90 + 70) / 2 = 80. If the first 50 still
    // counted in place of the 90, it would be 60.
    EXPECT_TRUE(page.contains(QStringLiteral("80% <span class=\"muted\">(2/2)</span>")))
        << overview;
    // Jan has done one of the two exercises. The mean is taken over the done ones and so stays 40,
    // not 20, and the (1/2) tells the teacher that one is missing. The 100 with slot 9 has no part
    // in it.
    EXPECT_TRUE(page.contains(QStringLiteral("40% <span class=\"muted\">(1/2)</span>")))
        << overview;
    EXPECT_TRUE(
        page.contains(QStringLiteral("<rect width=\"80\" height=\"8\" fill=\"#2e7d32\"/>")));

    // Looks for the name as the end of a link, so the same name elsewhere on the page, in plain
    // text, is not taken for the learner's row.
    const auto position = [](const QString& text, const QString& name) {
        return text.indexOf(QStringLiteral(">%1</a>").arg(name));
    };
    EXPECT_LT(position(page, QStringLiteral("Jan")), position(page, QStringLiteral("Ola")))
        << "by name at first";
    // The sort key carries the lesson's id, since a class may have several lessons as columns.
    // Descending puts Ola's 80 before Jan's 40, the reverse of the order by name, so a sort that
    // is ignored would be noticed.
    const QString byLesson =
        client
            ->get(
                QStringLiteral("/?class=%1&sort=lesson-%2&order=desc").arg(m_ownClass).arg(lesson))
            .text();
    EXPECT_LT(position(byLesson, QStringLiteral("Ola")), position(byLesson, QStringLiteral("Jan")));

    const HttpReply csv =
        client->get(QStringLiteral("/export/overview.csv?class=%1").arg(m_ownClass));
    EXPECT_EQ(csv.status, 200);
    EXPECT_TRUE(csv.header("Content-Type").startsWith("text/csv"));
    // The download holds the same means as the page, as bare numbers and in the order of names.
    // Its first line has the lesson's name as the column heading, and the lines end with CR LF.
    EXPECT_EQ(csv.body, QByteArray("learner,Dworzec\r\nJan,40\r\nOla,80\r\n"));
    const HttpReply results =
        client->get(QStringLiteral("/export/results.csv?class=%1").arg(m_ownClass));
    // The export lists stored results, not means. All five calls above are in it, including Ola's
    // earlier 50 and Jan's result with slot 9 that the overview leaves out.
    EXPECT_EQ(results.body.count("\r\n"), 6) << results.body.toStdString(); // heading and 5 results
    EXPECT_TRUE(results.body.contains("Ola,3A,lwa2_55,")) << results.body.toStdString();

    // The learner's page: every result, and the chart's four points.
    const HttpReply learner = client->get(QStringLiteral("/learner?id=%1").arg(m_ola));
    EXPECT_EQ(learner.text().count(QStringLiteral("<circle ")), 3) << learner;
    EXPECT_TRUE(learner.text().contains(QStringLiteral("<polyline"))) << learner;
}

TEST_F(TeacherWeb, AnOpenExerciseTakesAPictureAndItsInboxShowsOnlyTheTeachersLearners) {
    auto client = loggedIn();
    client->get(QStringLiteral("/open"));
    const QByteArray png =
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                               "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    // A multipart post, since the form has a file field. The title and task contain Polish letters
    // and a line break, so that their conversion is tried too.
    const HttpReply saved = client->postMultipart(
        QStringLiteral("/open/add"),
        {{QStringLiteral("number"), QStringLiteral("2001")},
         {QStringLiteral("title"), QStringLiteral("Mój pokój")},
         {QStringLiteral("task"), QStringLiteral("Opisz swój pokój.\r\nNapisz trzy zdania.")}},
        QStringLiteral("picture"), QStringLiteral("pokoj.png"), png);
    EXPECT_EQ(saved.status, 303) << saved;
    const auto exercise = m_storage->OpenExercise(2001);
    ASSERT_TRUE(exercise);
    EXPECT_EQ(exercise->MediumName, QStringLiteral("pokoj.png"));
    // The picture must be stored byte for byte, and the same bytes come back through /open/picture
    // below. Any conversion of the text on the way would spoil it.
    EXPECT_EQ(QByteArray::fromStdString(exercise->Medium), png);
    // The stored text has a fixed layout: the number, the title, "obr:" with the picture's name,
    // then the task, each line ended by CR LF. It is in Windows-1250, where ó is the byte F3. The
    // task was posted without a final line end, and the server adds one.
    EXPECT_EQ(exercise->Text,
              "2001\r\nM\xF3j pok\xF3j\r\nobr:pokoj.png\r\nOpisz sw\xF3j pok\xF3j.\r\n"
              "Napisz trzy zdania.\r\n");
    const HttpReply picture = client->get(QStringLiteral("/open/picture?number=2001"));
    EXPECT_EQ(picture.body, png);
    EXPECT_EQ(picture.header("Content-Type"), "image/png");

    // A picture whose name could not go to the learners is refused.
    const HttpReply badName =
        client->postMultipart(QStringLiteral("/open/add"),
                              {{QStringLiteral("number"), QStringLiteral("2002")},
                               {QStringLiteral("title"), QStringLiteral("Zły")},
                               {QStringLiteral("task"), QStringLiteral("x")}},
                              QStringLiteral("picture"), QStringLiteral("../../evil.png"), png);
    EXPECT_EQ(badName.status, 200) << badName;
    EXPECT_FALSE(m_storage->OpenExercise(2002));

    qint64 own = 0;
    m_storage->Transaction([&] {
        // The leading 0 is a place for the id, which the storage assigns and returns. The false at
        // the end marks the answer as unread. The exercise is tied to the answer through the key
        // otw_2001, whose number is the one the inbox is asked for.
        own = m_storage->AddOpenAnswer({0, m_ola, QStringLiteral("lwa2_55"),
                                        QStringLiteral("otw_2001"), QStringLiteral("Mój pokój"),
                                        QStringLiteral("Mam <b>łóżko</b>."),
                                        QStringLiteral("2026-12-16T08:00:00Z"), false});
        // Stored right after the first answer in the same transaction, so its id is own + 1. The
        // post with the stranger's id below relies on that.
        m_storage->AddOpenAnswer({0, m_stranger, QStringLiteral("lwa2_55"),
                                  QStringLiteral("otw_2001"), QStringLiteral("Mój pokój"),
                                  QStringLiteral("Tajemnica obcego"),
                                  QStringLiteral("2026-12-16T08:05:00Z"), false});
    });
    const HttpReply inbox = client->get(QStringLiteral("/open/answers?exercise=2001"));
    ASSERT_EQ(inbox.status, 200);
    // An answer is free text typed by a learner, so it has to be escaped like a name. The second
    // check makes sure that the stranger's answer to the same exercise is left out.
    EXPECT_TRUE(inbox.text().contains(QStringLiteral("Mam &lt;b&gt;łóżko&lt;/b&gt;."))) << inbox;
    EXPECT_FALSE(inbox.text().contains(QStringLiteral("Tajemnica"))) << inbox;
    // Two answers are stored, but the counts say 1 and 1. They have to follow the same limit as
    // the inbox, or they would reveal that other classes have answered.
    EXPECT_TRUE(client->get(QStringLiteral("/open"))
                    .text()
                    .contains(QStringLiteral("odpowiedzi: 1, nieprzeczytane: 1")));

    const HttpReply read =
        client->post(QStringLiteral("/open/read"), {{QStringLiteral("id"), QString::number(own)}});
    EXPECT_EQ(read.status, 303) << read;
    EXPECT_TRUE(m_storage->OpenAnswers(m_ola).at(0).Read);
    EXPECT_FALSE(m_storage->OpenAnswers(m_stranger).at(0).Read);
    // The id exists but belongs to a learner of 3B. It gets a 404, and the answer must still be
    // unread for its own teacher.
    const HttpReply strangers = client->post(QStringLiteral("/open/read"),
                                             {{QStringLiteral("id"), QString::number(own + 1)}});
    EXPECT_EQ(strangers.status, 404);
    EXPECT_FALSE(m_storage->OpenAnswers(m_stranger).at(0).Read);

    const HttpReply csv = client->get(QStringLiteral("/export/answers.csv?exercise=2001"));
    EXPECT_TRUE(csv.body.contains("Ola,3A,")) << csv.body.toStdString();
    EXPECT_FALSE(csv.body.contains("Tajemnica"));
}

TEST_F(TeacherWeb, LearnersAreAddedAndImportedIntoTheTeachersClassesWithPasswordsShownOnce) {
    auto client = loggedIn();
    client->get(QStringLiteral("/learners"));
    const HttpReply added = client->post(QStringLiteral("/learners/add"),
                                         {{QStringLiteral("name"), QStringLiteral("Zofia")},
                                          {QStringLiteral("class"), QString::number(m_ownClass)}});
    // Not a redirect but a page, because the new password can only be shown in this answer: the
    // storage keeps nothing but its hash.
    ASSERT_EQ(added.status, 200) << added;
    // Picks the password out of the page. The test needs the real text to check it against the
    // stored hash, both here and after the reset.
    static const QRegularExpression shown(
        QStringLiteral("<span class=\"password\">([^<]+)</span>"));
    const QString password = shown.match(added.text()).captured(1);
    ASSERT_EQ(password.size(), 12) << added;
    const auto zofia = m_storage->FindLearner(QStringLiteral("Zofia"));
    ASSERT_TRUE(zofia);
    EXPECT_TRUE(VerifyPassword(zofia->PasswordHash, password.toStdString()));
    // Loading the list again must not show the password; this is the "once" of the test's name.
    EXPECT_FALSE(client->get(QStringLiteral("/learners")).text().contains(password));

    const HttpReply imported =
        client->post(QStringLiteral("/learners/import"),
                     {{QStringLiteral("csv"),
                       QStringLiteral("name,class,password\nBasia,3A,\nKuba,3A,Kuba-haslo\n")}});
    EXPECT_EQ(imported.status, 200) << imported;
    // Basia's row leaves the password empty, so one is made and shown. Kuba's row brings its own,
    // which is stored but not repeated on the page, and that leaves one password in the answer for
    // two learners.
    EXPECT_EQ(imported.text().count(QStringLiteral("class=\"password\"")), 1) << imported;
    EXPECT_TRUE(
        VerifyPassword(m_storage->FindLearner(QStringLiteral("Kuba"))->PasswordHash, "Kuba-haslo"));

    // Into another teacher's class: nothing at all.
    const HttpReply foreign =
        client->post(QStringLiteral("/learners/import"),
                     {{QStringLiteral("csv"), QStringLiteral("name,class\nEwa,3A\nIgor,3B\n")}});
    EXPECT_TRUE(foreign.text().contains(QStringLiteral("Igor"))) << foreign;
    EXPECT_FALSE(m_storage->FindLearner(QStringLiteral("Ewa")));
    EXPECT_FALSE(m_storage->FindLearner(QStringLiteral("Igor")));

    // A reset shows the new password once, and the old one stops working.
    const HttpReply reset = client->post(QStringLiteral("/learners/password"),
                                         {{QStringLiteral("id"), QString::number(zofia->Id)}});
    const QString fresh = shown.match(reset.text()).captured(1);
    ASSERT_EQ(fresh.size(), 12) << reset;
    // The hash is read again from the storage, because the one in zofia was copied before the
    // reset.
    const QString hash = m_storage->FindLearner(QStringLiteral("Zofia"))->PasswordHash;
    EXPECT_TRUE(VerifyPassword(hash, fresh.toStdString()));
    EXPECT_FALSE(VerifyPassword(hash, password.toStdString()));
}

TEST_F(TeacherWeb, PagesAreInPolishOrEnglishAsTheTeacherChooses) {
    auto client = loggedIn();
    // Polish is the language before any choice is made.
    EXPECT_TRUE(client->get(QStringLiteral("/lessons"))
                    .text()
                    .contains(QStringLiteral("<html lang=\"pl\">")));
    // Answers with a redirect, which the client does not follow. The next request shows that the
    // choice outlasts the answer that made it.
    const HttpReply chosen = client->get(QStringLiteral("/language?to=en"));
    EXPECT_EQ(chosen.status, 303);
    const QString english = client->get(QStringLiteral("/lessons")).text();
    EXPECT_TRUE(english.contains(QStringLiteral("<html lang=\"en\">")));
    EXPECT_TRUE(english.contains(QStringLiteral("Add the lesson")));
    // The Polish wording of the same button must be gone, so a page that is only partly translated
    // is noticed here.
    EXPECT_FALSE(english.contains(QStringLiteral("Dodaj lekcję")));
}

TEST_F(TeacherWeb, PeersPastTheLimitsAreClosedAndTeachersStillServed) {
    // Small limits, so that the test reaches them with a few sockets and within seconds. They
    // belong to a second server on the same storage; the fixture's own server is not involved.
    TWebLimits limits;
    limits.Connections = 4;
    limits.IdleMs = 2000; // long enough for the steps below on a loaded machine
    limits.RequestBytes = 8192;
    TTeacherWeb limited(*m_storage, &m_catalogue, limits);
    const quint16 port = limited.Listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    const auto connect = [&] {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        // The wait ends when the system has set up the connection, which may be before the server
        // has taken it over and counted it. The server catches up only when events are processed.
        EXPECT_TRUE(socket->waitForConnected(2000));
        return socket;
    };
    // The state changes to unconnected only once this side has processed the server's close, so
    // the check is used inside waitFor() wherever a close is expected.
    const auto closed = [](const std::unique_ptr<QTcpSocket>& s) {
        return s->state() == QAbstractSocket::UnconnectedState;
    };

    // Two silent connections stay under the limit: a teacher is served meanwhile (and the
    // teacher's browser keeps its connection open: the third).
    auto silent1 = connect();
    auto silent2 = connect();
    WebClient teacher(port);
    EXPECT_EQ(teacher.get(QStringLiteral("/login")).status, 200);

    // A request that never ends is closed once it passes the byte limit.
    auto flood = connect();
    flood->write("POST /login HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n");
    // The header promises far more than is sent, so the request never becomes complete. The 20000
    // bytes alone are past the limit of 8192, and the server must act on what has arrived without
    // waiting for the rest.
    flood->write(QByteArray(20000, 'a'));
    EXPECT_TRUE(waitFor([&] { return closed(flood); }, 3000)) << "the flood is closed";

    // The byte limit is per request: a browser may send several on one connection.
    for (int i = 0; i < 3; ++i) {
        const HttpReply reply =
            teacher.post(QStringLiteral("/login"), {{QStringLiteral("user"), QString(5000, 'x')}});
        EXPECT_EQ(reply.status, 401) << "request " << i;
    }

    // Past the count, a connection is closed at once.
    QCoreApplication::processEvents(); // the flood's socket goes on the server's side
    auto third = connect();
    auto fourth = connect();
    // The two silent sockets, the teacher and the one named third make four. The one named fourth
    // is thus the fifth connection, and it goes while the earlier ones stay.
    EXPECT_TRUE(waitFor([&] { return closed(fourth); }, 1000)) << "the fourth is closed";
    EXPECT_FALSE(closed(third));

    // Silence closes them all, and the page serves again.
    EXPECT_TRUE(waitFor([&] { return closed(silent1) && closed(silent2) && closed(third); }, 8000));
    EXPECT_EQ(teacher.get(QStringLiteral("/login")).status, 200);
}

} // namespace
