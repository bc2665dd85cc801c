/*
 * Serves the teacher's web page. For each request handleRequest has identify work out the teacher,
 * classes and form, dispatch pick the handler, and send write the Reply with the common headers.
 * Handlers reach learners, assignments and answers through the visible... helpers, which keep a
 * teacher to their own classes, and successful changes mostly answer with a redirect. Password
 * hashing is put into Reply::later: that part runs on the thread pool, and the function it gives
 * back runs on the server's own thread, where storage, sessions and login counts are used.
 * LimitedTcpServer sits below this and cuts connections off at the set limits.
 */
#include "server/teacher_web.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "server/course_catalogue.h"
#include "server/passwords.h"
#include "server/server_network.h"
#include "server/server_storage.h"
#include "server/teacher_pages.h"
#include "server/teacher_rules.h"
#include "server/teacher_sessions.h"
#include "users/classroom_records.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace {

// The value of this cookie is the key under which TTeacherSessions keeps the session; logout has
// to clear it under the same name and path.
const QByteArray kSessionCookie = "vandorel_session";
const QByteArray kLoginCookie = "vandorel_login"; // the log-in form's token, before a session
const QByteArray kLanguageCookie = "vandorel_language";

// ---- Requests

QByteArray headerOf(const QHttpServerRequest& request, const QByteArray& name) {
    // Header names are compared without regard to case, as HTTP requires. The first match wins,
    // and an absent header looks the same as an empty one.
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QByteArray cookieOf(const QHttpServerRequest& request, const QByteArray& name) {
    // The name is compared together with its "=", so a cookie whose name merely starts the same
    // way does not match. A missing cookie gives an empty value, which SameToken refuses and
    // identify treats as no session.
    for (const QByteArray& pair : headerOf(request, "Cookie").split(';')) {
        const QByteArray trimmed = pair.trimmed();
        if (trimmed.startsWith(name + '=')) return trimmed.mid(name.size() + 1);
    }
    return {};
}

// The fields of a posted form, and its files (multipart forms only).
struct Form {
    // A multimap, because one name may come several times: each ticked exercise of a new lesson
    // arrives as another "ref".
    QMultiMap<QString, QString> fields;
    struct File {
        QString name;
        QByteArray data;
    };
    QMap<QString, File> files;

    // When a name is repeated this gives the one inserted last; a missing name gives an empty
    // string, the same as a field left empty.
    QString value(const QString& name) const { return fields.value(name); }
    QStringList values(const QString& name) const {
        QStringList all = fields.values(name);
        std::reverse(all.begin(), all.end()); // QMultiMap gives the last inserted first
        return all;
    }
};

QString decodedFormPart(QByteArray part) {
    // Plus signs have to become blanks before the percent codes are decoded. Otherwise "1%2B1"
    // would first turn into "1+1" and then lose its plus; in this order it stays "1+1".
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

// A form of the pages has a few dozen fields (a lesson at most a hundred exercises); past
// these, a body is no form of ours and is read no further.
constexpr qsizetype kFormLimit = 1024 * 1024; // URL-encoded bodies
// The count covers fields and files together in a multipart form, and fields alone in a
// URL-encoded one.
constexpr qsizetype kFieldLimit = 2000;

Form urlEncodedForm(const QByteArray& body) {
    Form form;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) continue;
        if (form.fields.size() >= kFieldLimit) break;
        // The pair is cut at its first "=", so a value may hold further ones. A pair without "="
        // is a field with an empty value.
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            form.fields.insert(decodedFormPart(pair), QString());
        else
            form.fields.insert(decodedFormPart(pair.left(equals)),
                               decodedFormPart(pair.mid(equals + 1)));
    }
    return form;
}

// A parameter of a header such as Content-Disposition: name="x" or boundary=x.
QByteArray headerParameter(const QByteArray& header, const QByteArray& name) {
    for (const QByteArray& piece : header.split(';')) {
        const QByteArray trimmed = piece.trimmed();
        // The name must be given in lower case, since it is compared with a lower-cased copy. The
        // value is cut from the original piece, because a boundary is case-sensitive.
        if (!trimmed.toLower().startsWith(name + '=')) continue;
        QByteArray value = trimmed.mid(name.size() + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

Form multipartForm(const QByteArray& body, const QByteArray& contentType) {
    Form form;
    const QByteArray boundary = headerParameter(contentType, "boundary");
    // Without a boundary the parts cannot be told apart, so the form stays empty; in dispatch it
    // then fails the test of the form token.
    if (boundary.isEmpty()) return form;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    // Each turn handles one part, with "at" on the delimiter before it. A body that breaks off in
    // the middle of a part ends the loop, and the parts read before it are kept.
    while (at >= 0 && form.fields.size() + form.files.size() < kFieldLimit) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--") break; // the closing delimiter
        if (body.mid(start, 2) == "\r\n") start += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", start);
        if (headersEnd < 0) break;
        // The CR LF before a delimiter belongs to the delimiter, so it is searched for together
        // with it and does not end up in the data. The search starts right after the headers,
        // where an empty value has its delimiter.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0) break;
        QByteArray disposition;
        // The 20 cut off below is the length of "content-disposition:". The comparison uses a
        // lower-cased copy, but the file name and field name are taken from the line as it was
        // sent.
        for (const QByteArray& line : body.mid(start, headersEnd - start).split('\n'))
            if (line.trimmed().toLower().startsWith("content-disposition:"))
                disposition = line.trimmed().mid(20);
        const QString name = QString::fromUtf8(headerParameter(disposition, "name"));
        const QByteArray data = body.mid(headersEnd + 4, next - (headersEnd + 4));
        // The presence of a filename parameter makes the part a file, whose bytes are kept
        // undecoded. Browsers send a file field left empty as a part with an empty name and no
        // data, a case openAdd handles.
        if (disposition.contains("filename="))
            form.files.insert(name,
                              {QString::fromUtf8(headerParameter(disposition, "filename")), data});
        else
            form.fields.insert(name, QString::fromUtf8(data));
        // Skips the CR LF that was found along with the delimiter, so that "at" points to its two
        // dashes as it did on the first turn.
        at = next + 2;
    }
    return form;
}

// ---- Replies

struct Reply {
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // Slow work (a password's hash) that runs on the thread pool instead of the thread the
    // classroom's commands run on; it gives back what then runs on that thread to make the
    // reply. Set instead of everything above.
    std::function<std::function<Reply()>()> later;
};

Reply redirect(const QString& location) {
    Reply reply;
    // With status 303 the browser fetches the new page with GET, so reloading it does not send the
    // form a second time.
    reply.status = QHttpServerResponder::StatusCode::SeeOther;
    reply.headers.push_back({"Location", location.toUtf8()});
    return reply;
}

QString sessionCookie(const QByteArray& token) {
    // There is no Max-Age, so how long the browser keeps the cookie is its own affair; the end of
    // a session is decided in TTeacherSessions::Find. HttpOnly keeps it from scripts, and
    // SameSite=Strict from requests started by other sites.
    return QStringLiteral("%1=%2; Path=/; HttpOnly; SameSite=Strict")
        .arg(QString::fromLatin1(kSessionCookie), QString::fromLatin1(token));
}

void send(Reply reply, QHttpServerResponder&& responder) {
    // Every reply of this class goes out through here, pages, pictures and exports alike, so a
    // header added here applies to each of them.
    QHttpServerResponse response(reply.contentType, reply.body, reply.status);
    // Scripts, frames, plugins and other sites' resources are all refused; style sheets
    // and pictures come from this server only (the score charts are inline SVG markup).
    response.setHeader("Content-Security-Policy",
                       "default-src 'none'; style-src 'self'; img-src 'self'; "
                       "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    // Browsers are told to keep to the declared type. This matters for /open/picture, where the
    // bytes come from an uploaded file and the type just from its name.
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("X-Frame-Options", "DENY");
    response.setHeader("Referrer-Policy", "no-referrer");
    // Pages may show learners' names and freshly made passwords, so no cache is to keep a copy.
    response.setHeader("Cache-Control", "no-store");
    // These are added rather than set, so a reply may carry several headers of the same name, such
    // as two Set-Cookie lines.
    for (const auto& [name, value] : reply.headers)
        response.addHeader(name, value);
    response.write(std::move(responder));
}

// An id from a query or a form; 0 when it is not one.
qint64 idOf(const QString& text) {
    // Empty text, letters, an overflowing number, zero and negative numbers all give 0: "12" gives
    // 12, "-3" and "12a" give 0. Callers pass the 0 on to a lookup and answer as for an unknown
    // id.
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

QString dateText(double dayCount) {
    return DayCountText(dayCount);
}

// "yyyy-MM-ddTHH:mm" from a datetime-local field, as a day count; nullopt when malformed.
std::optional<double> dayCountOfField(const QString& text) {
    // The format has to match exactly after trimming; a text with seconds, for instance, is
    // malformed here.
    const QDateTime moment =
        QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-ddTHH:mm"));
    if (!moment.isValid()) return std::nullopt;
    return DayCountOf(moment);
}

} // namespace

// ---- The pages ----------------------------------------------------------------------------------

struct TTeacherWeb::Private {
    // The storage is used by reference and the catalogue through a plain pointer, so both have to
    // outlive this object. The catalogue may be null when the server runs without a course, and
    // code that uses it has to allow for that.
    TServerStorage& storage;
    const TCourseCatalogue* catalogue;
    TTeacherSessions sessions;
    TPasswordCheck logins; // only its count of failures: teachers' passwords are not remembered
    TWebLimits limits;

    // What one request brings: who asks, in which language, with which form.
    struct Context {
        // Points to the request handleRequest was given. It is cleared before anything is put off
        // to the thread pool, so code that runs later must not use it.
        const QHttpServerRequest* http = nullptr; // during identify and dispatch only
        TPageLanguage language = TPageLanguage::Polish;
        QByteArray token;
        std::optional<TTeacherSession> session; // a copy: the session may end meanwhile
        TServerTeacher teacher;
        // Both members hold the same classes: the list keeps their order and names for the pages,
        // the set answers whether an id is among them. identify fills them together.
        std::vector<TServerClass> classes; // the teacher's
        QSet<qint64> classIds;
        Form form;
        QString path;

        // Both texts are given at the place of use, Polish first. The result may still hold
        // markers such as %1 for a later arg call.
        QString say(const char* polish, const char* english) const {
            return QString::fromUtf8(language == TPageLanguage::Polish ? polish : english);
        }
        QUrlQuery urlQuery;
        QString query(const char* name) const {
            return urlQuery.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
        }
        bool post = false;
    };

    Private(TServerStorage& s, const TCourseCatalogue* c) : storage(s), catalogue(c) {}

    // ---- Frame and access

    Reply page(const Context& c, const QString& title, const QString& current, const QString& body,
               const QString& notice = {}, const QString& error = {}) const {
        TPageFrame frame;
        frame.Language = c.language;
        frame.Title = title;
        // Without a session the teacher's name stays empty, and the frame is then drawn without
        // its menu. A refusal shown to somebody who is not logged in takes this way.
        if (c.session) {
            frame.TeacherName = c.teacher.Name;
            frame.FormToken = c.session->FormToken;
        }
        frame.Current = current;
        frame.Notice = notice;
        frame.Error = error;
        Reply reply;
        reply.body = PageHtml(frame, body);
        return reply;
    }

    Reply refusal(const Context& c, QHttpServerResponder::StatusCode status,
                  const QString& message) const {
        // The message goes into the frame's error line and the body stays empty.
        Reply reply = page(c, c.say("Odmowa", "Refused"), {}, {}, {}, message);
        reply.status = status;
        return reply;
    }

    Reply failure(const Context& c, const std::exception& error) const {
        // The exception's text goes to the log, while the browser gets a general sentence, so that
        // details of the storage do not show on a page.
        ServerLog(
            QStringLiteral("web: %1 failed: %2").arg(c.path, QString::fromUtf8(error.what())));
        return refusal(c, QHttpServerResponder::StatusCode::InternalServerError,
                       c.say("Błąd serwera; szczegóły są w dzienniku.",
                             "The server failed; the log says why."));
    }

    Reply notFound(const Context& c) const {
        // An id that does not exist and one that belongs to another teacher get the same answer,
        // so the page does not tell which of the two it was.
        return refusal(c, QHttpServerResponder::StatusCode::NotFound,
                       c.say("Nie ma takiej strony albo nie masz do niej dostępu.",
                             "There is no such page, or it is not yours to see."));
    }

    std::optional<TServerLearner> visibleLearner(const Context& c, qint64 id) {
        // Gives the learner only when they are in one of the teacher's classes; a learner without
        // a class is visible to nobody. Callers rely on this when they use ClassId without testing
        // it again.
        if (id <= 0) return std::nullopt;
        std::optional<TServerLearner> learner = storage.LearnerById(id);
        if (!learner || !learner->ClassId || !c.classIds.contains(*learner->ClassId))
            return std::nullopt;
        return learner;
    }

    std::vector<TServerLearner> visibleLearners(const Context& c,
                                                std::optional<qint64> classId = {}) {
        // With a class given, both conditions apply, so another teacher's class gives an empty
        // list rather than its learners.
        std::vector<TServerLearner> learners;
        for (TServerLearner& learner : storage.Learners())
            if (learner.ClassId && c.classIds.contains(*learner.ClassId) &&
                (!classId || *learner.ClassId == *classId))
                learners.push_back(std::move(learner));
        return learners;
    }

    bool assignmentVisible(const Context& c, const TServerAssignment& a,
                           const QSet<qint64>& learnerIds) const {
        // An assignment is for a class or for a single learner, and either may make it visible.
        // The ids passed in must be those of visibleLearners, or the answer is wrong for
        // assignments to single learners.
        return (a.ClassId && c.classIds.contains(*a.ClassId)) ||
               (a.LearnerId && learnerIds.contains(*a.LearnerId));
    }

    static QSet<qint64> idsOf(const std::vector<TServerLearner>& learners) {
        QSet<qint64> ids;
        for (const TServerLearner& learner : learners)
            ids.insert(learner.Id);
        return ids;
    }

    QString doneNotice(const Context& c) const {
        // The address carries a short code, not the sentence, so a made-up link cannot put its own
        // words on the page: an unknown code gives no notice. A new "done=" redirect needs its
        // code added here.
        static const std::map<QString, std::pair<const char*, const char*>> notices = {
            {QStringLiteral("lesson-added"), {"Lekcja dodana.", "Lesson added."}},
            {QStringLiteral("lesson-renamed"), {"Nazwa lekcji zmieniona.", "Lesson renamed."}},
            {QStringLiteral("lesson-moved"), {"Kolejność zmieniona.", "Order changed."}},
            {QStringLiteral("lesson-deleted"), {"Lekcja usunięta.", "Lesson deleted."}},
            {QStringLiteral("assigned"), {"Lekcja przydzielona.", "Lesson assigned."}},
            {QStringLiteral("assignment-deleted"), {"Przydział usunięty.", "Assignment deleted."}},
            {QStringLiteral("open-saved"), {"Ćwiczenie zapisane.", "Exercise saved."}},
            {QStringLiteral("answer-read"), {"Oznaczono jako przeczytane.", "Marked as read."}},
            {QStringLiteral("class-added"), {"Klasa dodana.", "Class added."}},
        };
        const auto found = notices.find(c.query("done"));
        return found == notices.end() ? QString()
                                      : c.say(found->second.first, found->second.second);
    }

    // ---- Scores

    // An exercise as results name it: its key, type and slot (two exercises of one text and
    // type differ in their slot).
    using ExerciseId = std::tuple<std::string, int, int>;

    // The latest score of each exercise in the course's edition.
    std::map<ExerciseId, int> latestScores(qint64 learnerId) {
        // A later row overwrites an earlier one with the same key, type and slot, so the map holds
        // the last score in the order in which Results gives the rows. With a catalogue, results
        // from other editions are passed over.
        std::map<ExerciseId, int> scores;
        for (const TServerResult& result : storage.Results(learnerId))
            if (!catalogue || result.Edition == catalogue->Edition)
                scores[{result.Record.Key, result.Record.Type, result.Record.Slot}] =
                    result.Record.Score;
        return scores;
    }

    // The mean is unset when nothing was done, which is different from a mean of 0. On the
    // overview 78% (2/5) means two of five scored exercises done, with an average of 78.
    struct LessonMean {
        std::optional<int> mean; // over the exercises done
        int done = 0;
        int scored = 0; // exercises that give a score
    };

    LessonMean meanOf(const TLessonRecord& lesson, const std::map<ExerciseId, int>& scores) const {
        LessonMean result;
        // Without a catalogue the exercises' keys are unknown, so the result is empty: no mean and
        // zero counts.
        if (!catalogue) return result;
        int sum = 0;
        for (int i = 0; i < lesson.ExerciseCount; ++i) {
            const int ref = lesson.ExerciseRefs[static_cast<size_t>(i)];
            const TCatalogueExercise* exercise =
                ref >= kFirstServerOpenExercise ? nullptr : catalogue->ExerciseByRef(ref);
            if (!exercise) continue; // the server's open exercises have no score
            // Counted before the score is looked up, so an exercise not done yet is part of the
            // total but does not pull the mean down. References the catalogue does not know are in
            // neither count.
            ++result.scored;
            const auto found = scores.find({exercise->Key, exercise->Type, exercise->Slot});
            if (found == scores.end()) continue;
            ++result.done;
            sum += found->second;
        }
        // Adding half the divisor rounds to the nearest whole number: scores of 75 and 80 give
        // (155 + 1) / 2 = 78, where plain integer division would give 77.
        if (result.done > 0) result.mean = (sum + result.done / 2) / result.done;
        return result;
    }

    // The lessons given to the class or to one of its learners, in the teacher's order.
    std::vector<TServerLesson> lessonsOfClass(qint64 classId, const QSet<qint64>& learnerIds) {
        // The ids are gathered first and the lessons then walked in storage order. That keeps the
        // order and lists a lesson once, even when it is assigned both to the class and to one of
        // its learners.
        QSet<qint64> lessonIds;
        for (const TServerAssignment& a : storage.Assignments())
            if ((a.ClassId && *a.ClassId == classId) ||
                (a.LearnerId && learnerIds.contains(*a.LearnerId)))
                lessonIds.insert(a.LessonId);
        std::vector<TServerLesson> lessons;
        for (TServerLesson& lesson : storage.Lessons())
            if (lessonIds.contains(lesson.Id)) lessons.push_back(std::move(lesson));
        return lessons;
    }

    // The means stand in the order of the lessons passed to overviewRows, one for each. The
    // sorting, the table and the export match them to their columns by position.
    struct OverviewRow {
        TServerLearner learner;
        std::vector<LessonMean> means;
    };

    std::vector<OverviewRow> overviewRows(const Context& c, qint64 classId,
                                          const std::vector<TServerLesson>& lessons) {
        std::vector<OverviewRow> rows;
        for (TServerLearner& learner : visibleLearners(c, classId)) {
            OverviewRow row;
            // The scores are read once per learner and used for every lesson. This has to come
            // before the learner is moved into the row, since it needs the id.
            const auto scores = latestScores(learner.Id);
            for (const TServerLesson& lesson : lessons)
                row.means.push_back(meanOf(lesson.Record, scores));
            row.learner = std::move(learner);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::optional<TServerClass> visibleClass(const Context& c, qint64 id) const {
        // Searches the classes loaded for this request, so an id of 0 or of another teacher's
        // class finds nothing. Handlers use it as their permission check for a class.
        for (const TServerClass& cls : c.classes)
            if (cls.Id == id) return cls;
        return std::nullopt;
    }

    // ---- Overview

    Reply overview(const Context& c) {
        const QString title = c.say("Przegląd klasy", "Class overview");
        // This return also makes sure that the list is not empty when its first class is taken
        // further down.
        if (c.classes.empty())
            return page(c, title, QStringLiteral("/"),
                        QStringLiteral("<p>%1</p>")
                            .arg(c.say("Nie masz jeszcze żadnej klasy. Dodaj ją na stronie "
                                       "„Uczniowie i klasy”.",
                                       "You have no class yet. Add one under \"Learners and "
                                       "classes\".")));
        std::optional<TServerClass> cls = visibleClass(c, idOf(c.query("class")));
        // A class that was asked for but is not the teacher's is refused; the first class is shown
        // only when none was asked for.
        if (!c.query("class").isEmpty() && !cls) return notFound(c);
        if (!cls) cls = c.classes.front();
        const std::vector<TServerLearner> learners = visibleLearners(c, cls->Id);
        const std::vector<TServerLesson> lessons = lessonsOfClass(cls->Id, idsOf(learners));
        std::vector<OverviewRow> rows = overviewRows(c, cls->Id, lessons);

        // Sorting: by name, or by one lesson's mean (learners without one last).
        const QString sort = c.query("sort");
        const bool descending = c.query("order") == QStringLiteral("desc");
        // Stays -1, which means sorting by name, when the address names no lesson or one that this
        // table does not have.
        int sortColumn = -1;
        for (size_t i = 0; i < lessons.size(); ++i)
            if (sort == QStringLiteral("lesson-%1").arg(lessons[i].Id))
                sortColumn = static_cast<int>(i);
        std::stable_sort(rows.begin(), rows.end(), [&](const OverviewRow& a, const OverviewRow& b) {
            if (sortColumn >= 0) {
                const auto& ma = a.means[static_cast<size_t>(sortColumn)].mean;
                const auto& mb = b.means[static_cast<size_t>(sortColumn)].mean;
                // This test ignores the direction, so learners without a mean stay at the bottom
                // both ways.
                if (ma.has_value() != mb.has_value()) return ma.has_value();
                // Equal means fall through to the name, which is compared in ascending order in
                // both directions. Descending, 90 comes before 70, and two learners with 70 stand
                // alphabetically.
                if (ma && *ma != *mb) return descending ? *ma > *mb : *ma < *mb;
                return a.learner.Name.compare(b.learner.Name, Qt::CaseInsensitive) < 0;
            }
            const int order = a.learner.Name.compare(b.learner.Name, Qt::CaseInsensitive);
            return descending ? order > 0 : order < 0;
        });

        QString body = QStringLiteral("<p>");
        for (const TServerClass& each : c.classes)
            body += each.Id == cls->Id ? QStringLiteral("<strong>%1</strong> ").arg(Html(each.Name))
                                       : QStringLiteral("<a href=\"/?class=%1\">%2</a> ")
                                             .arg(each.Id)
                                             .arg(Html(each.Name));
        body += QStringLiteral("</p>");
        if (!catalogue)
            body += QStringLiteral("<p class=\"muted\">%1</p>")
                        .arg(c.say("Serwer działa bez kursu (--course), więc nie liczy wyników "
                                   "lekcji.",
                                   "The server runs without a course (--course), so it cannot "
                                   "score the lessons."));
        // Makes a column heading that is a link. Clicking the column already sorted in ascending
        // order turns it round; any other click sorts in ascending order.
        const auto sortLink = [&](const QString& key, const QString& text) {
            // With no "sort" in the address the table is sorted by name, so the name column has to
            // count as active then too, or it would lack its arrow and could not be turned round.
            const bool active = sort == key || (key == QStringLiteral("name") && sortColumn < 0 &&
                                                sort != key && sort.isEmpty());
            const QString next =
                active && !descending ? QStringLiteral("desc") : QStringLiteral("asc");
            const QString mark =
                active ? (descending ? QStringLiteral(" ▼") : QStringLiteral(" ▲")) : QString();
            return QStringLiteral("<a href=\"/?class=%1&amp;sort=%2&amp;order=%3\">%4</a>%5")
                .arg(cls->Id)
                .arg(key, next, Html(text), mark);
        };
        body += QStringLiteral("<div class=\"scroll\"><table><thead><tr><th>%1</th>")
                    .arg(sortLink(QStringLiteral("name"), c.say("Uczeń", "Learner")));
        for (const TServerLesson& lesson : lessons)
            body += QStringLiteral("<th>%1</th>")
                        .arg(sortLink(QStringLiteral("lesson-%1").arg(lesson.Id),
                                      FromCp1250(lesson.Record.LessonName)));
        body += QStringLiteral("</tr></thead><tbody>");
        for (const OverviewRow& row : rows) {
            body += QStringLiteral("<tr><td><a href=\"/learner?id=%1\">%2</a></td>")
                        .arg(row.learner.Id)
                        .arg(Html(row.learner.Name));
            for (const LessonMean& mean : row.means) {
                // A dash, not 0%, marks a lesson in which the learner has no scored exercise done
                // yet.
                if (!mean.mean) {
                    body += QStringLiteral("<td class=\"score muted\">—</td>");
                    continue;
                }
                body += QStringLiteral("<td class=\"score\">%1% <span class=\"muted\">(%2/%3)"
                                       "</span>%4</td>")
                            .arg(*mean.mean)
                            .arg(mean.done)
                            .arg(mean.scored)
                            .arg(ScoreBar(*mean.mean));
            }
            body += QStringLiteral("</tr>");
        }
        // The message spans one column per lesson plus the one for names.
        if (rows.empty())
            body += QStringLiteral("<tr><td colspan=\"%1\" class=\"muted\">%2</td></tr>")
                        .arg(lessons.size() + 1)
                        .arg(c.say("W tej klasie nie ma uczniów.", "This class has no learners."));
        body +=
            QStringLiteral("</tbody></table></div><p>%1: <a href=\"/export/overview.csv?class=%2\">"
                           "%3</a> · <a href=\"/export/results.csv?class=%2\">%4</a></p>")
                .arg(c.say("Eksport CSV", "CSV export"))
                .arg(cls->Id)
                .arg(c.say("ta tabela", "this table"),
                     c.say("wszystkie wyniki klasy", "every result of the class"));
        return page(c, title + QStringLiteral(": ") + cls->Name, QStringLiteral("/"), body,
                    doneNotice(c));
    }

    // ---- A learner

    // The exercise's kind in the course's own words, or in the exports' English.
    QString kindName(const TCW_Info& record) const {
        // Three cases end at the export name: no course, an exercise the course does not have, and
        // one whose type name is empty.
        const TCatalogueExercise* exercise =
            catalogue ? catalogue->ExerciseOf(record.Key, record.Type) : nullptr;
        return exercise && !exercise->TypeName.empty() ? FromCp1250(exercise->TypeName)
                                                       : ExportTypeName(record.Type);
    }

    // The unit's name as the course shows it, or as the result carried it.
    QString exerciseName(const TCW_Info& record) const {
        const TCatalogueExercise* exercise =
            catalogue ? catalogue->ExerciseOf(record.Key, record.Type) : nullptr;
        // The course's name is preferred because the stored one is whatever came in with the
        // result; the stored one is still needed for exercises the course does not have.
        return exercise ? FromCp1250(exercise->UnitName) : FromCp1250(record.StoredName).trimmed();
    }

    Reply learner(const Context& c) {
        const std::optional<TServerLearner> learner = visibleLearner(c, idOf(c.query("id")));
        // From here on the learner is known to be in one of the teacher's classes, so their
        // results and answers can be read by id.
        if (!learner) return notFound(c);
        const std::vector<TServerResult> results = storage.Results(learner->Id);
        std::vector<std::pair<double, int>> points;
        QString table;
        for (const TServerResult& result : results) {
            const TCW_Info& r = result.Record;
            const QDateTime received = QDateTime::fromString(result.ReceivedAt, Qt::ISODate);
            // The chart wants an increasing unit; a readable time is turned from milliseconds into
            // seconds.
            points.push_back({received.isValid() ? received.toMSecsSinceEpoch() / 1000.0
                                                 : static_cast<double>(points.size()),
                              r.Score});
            // The texts go through Html, which also encodes the percent sign. Without that, a name
            // holding "%4" would be filled in by one of the arg calls that follow.
            table += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td class=\"score\">%4%"
                                    "%5</td><td>%6</td><td>%7</td></tr>")
                         .arg(Html(LocalTimeOfUtc(result.ReceivedAt)), Html(exerciseName(r)),
                              Html(kindName(r)))
                         .arg(r.Score)
                         .arg(ScoreBar(r.Score))
                         .arg(r.Attempts)
                         .arg(r.Done ? c.say("tak", "yes") : c.say("nie", "no"));
        }
        // Both dereferences depend on visibleLearner: it returned a learner whose class is set and
        // is among the request's classes, so visibleClass finds it.
        QString body =
            QStringLiteral("<p>%1: %2</p>")
                .arg(c.say("Klasa", "Class"), Html(visibleClass(c, *learner->ClassId)->Name));
        // The labels are the first ten characters of the local time, "yyyy-MM-dd". The first and
        // last results serve as the ends of the chart, so this counts on storage giving them in
        // order of time.
        body += ScoreChart(
            points, c.say("Wyniki w czasie", "Scores over time"),
            results.empty() ? QString() : LocalTimeOfUtc(results.front().ReceivedAt).left(10),
            results.empty() ? QString() : LocalTimeOfUtc(results.back().ReceivedAt).left(10));
        body += QStringLiteral("<h2>%1</h2>").arg(c.say("Wyniki", "Results"));
        if (results.empty()) {
            body += QStringLiteral("<p class=\"muted\">%1</p>")
                        .arg(c.say("Brak wyników.", "No results yet."));
        } else {
            body += QStringLiteral("<div class=\"scroll\"><table><thead><tr><th>%1</th><th>%2</th>"
                                   "<th>%3</th><th>%4</th><th>%5</th><th>%6</th></tr></thead>"
                                   "<tbody>%7</tbody></table></div>")
                        .arg(c.say("Data", "Date"), c.say("Ćwiczenie", "Exercise"),
                             c.say("Rodzaj", "Kind"), c.say("Wynik", "Score"),
                             c.say("Próby", "Attempts"), c.say("Ukończone", "Done"), table);
        }
        body += QStringLiteral("<p><a href=\"/export/results.csv?learner=%1\">%2</a></p>")
                    .arg(learner->Id)
                    .arg(c.say("Eksport CSV", "CSV export"));
        const std::vector<TServerOpenAnswer> answers = storage.OpenAnswers(learner->Id);
        if (!answers.empty()) {
            body += QStringLiteral("<h2>%1</h2>").arg(c.say("Odpowiedzi otwarte", "Open answers"));
            for (const TServerOpenAnswer& a : answers)
                body +=
                    QStringLiteral("<p><strong>%1</strong> · %2</p><div class=\"answer\">%3</div>")
                        .arg(Html(a.Title), Html(LocalTimeOfUtc(a.ReceivedAt)), Html(a.Text));
        }
        // The reset is a form with POST and the form token, not a link, so that following or
        // prefetching an address cannot change a password.
        body += QStringLiteral("<form class=\"card\" method=\"post\" action=\"/learners/password\">"
                               "%1<input type=\"hidden\" name=\"id\" value=\"%2\">"
                               "<button class=\"plain\">%3</button></form>")
                    .arg(FormTokenField(c.session->FormToken))
                    .arg(learner->Id)
                    .arg(c.say("Nadaj nowe hasło", "Reset the password"));
        return page(c, learner->Name, {}, body);
    }

    // ---- Lessons

    Reply lessons(const Context& c, const QString& error = {}) {
        const QByteArray token = c.session->FormToken;
        // The full list is shown to every teacher, since lessons are shared; whether one may be
        // changed is tested when its form is posted.
        const std::vector<TServerLesson> all = storage.Lessons();
        QString body;
        if (all.empty())
            body += QStringLiteral("<p class=\"muted\">%1</p>")
                        .arg(c.say("Nie ma jeszcze lekcji.", "No lessons yet."));
        else {
            body += QStringLiteral("<div class=\"scroll\"><table><thead><tr><th>#</th><th>%1</th>"
                                   "<th>%2</th><th>%3</th><th></th></tr></thead><tbody>")
                        .arg(c.say("Kod", "Code"), c.say("Nazwa", "Name"),
                             c.say("Ćwiczenia", "Exercises"));
            for (size_t i = 0; i < all.size(); ++i) {
                const TServerLesson& lesson = all[i];
                QString exercises;
                for (int e = 0; e < lesson.Record.ExerciseCount; ++e)
                    exercises +=
                        Html(FromCp1250(lesson.Record.ExerciseNames[static_cast<size_t>(e)])) +
                        QStringLiteral("<br>");
                // The token and the lesson's id, prepared once for the three small forms of the
                // row: rename, move and delete.
                const QString hidden =
                    FormTokenField(token) +
                    QStringLiteral("<input type=\"hidden\" name=\"id\" value=\"%1\">")
                        .arg(lesson.Id);
                // The last cell is left open here, because the delete form below is added to it
                // and closes both the cell and the row. Marker %3 occurs twice, so one arg fills
                // in the hidden fields of both forms.
                body +=
                    QStringLiteral(
                        "<tr><td>%1</td><td>%2</td><td><form class=\"inline\" method=\"post\" "
                        "action=\"/lessons/rename\">%3<input type=\"text\" name=\"name\" "
                        "value=\"%4\" aria-label=\"%5\" maxlength=\"192\"><button "
                        "class=\"plain\">%6</button></form></td><td>%7</td><td>"
                        "<form class=\"inline\" method=\"post\" action=\"/lessons/move\">%3"
                        "<button class=\"plain\" name=\"direction\" value=\"up\" "
                        "aria-label=\"%8\">↑</button><button class=\"plain\" "
                        "name=\"direction\" value=\"down\" aria-label=\"%9\">↓</button></form> ")
                        .arg(i + 1)
                        .arg(Html(FromCp1250(lesson.Record.LessonCode)), hidden,
                             Html(FromCp1250(lesson.Record.LessonName)),
                             c.say("Nazwa lekcji", "Lesson name"), c.say("Zmień nazwę", "Rename"),
                             exercises, c.say("Wyżej", "Up"), c.say("Niżej", "Down"));
                body += QStringLiteral("<form class=\"inline\" method=\"post\" "
                                       "action=\"/lessons/delete\">%1<button class=\"danger\">%2"
                                       "</button></form></td></tr>")
                            .arg(hidden, c.say("Usuń", "Delete"));
            }
            body += QStringLiteral("</tbody></table></div>");
        }

        // The builder: the course's groups, their texts and each text's exercises.
        body += QStringLiteral("<form class=\"card\" method=\"post\" action=\"/lessons/add\">"
                               "<h2>%1</h2>%2<label for=\"code\">%3</label><input type=\"text\" "
                               "id=\"code\" name=\"code\" maxlength=\"30\" required><label "
                               "for=\"name\">%4</label><input type=\"text\" id=\"name\" "
                               "name=\"name\" maxlength=\"192\" required><p>%5</p>")
                    .arg(c.say("Nowa lekcja", "New lesson"), FormTokenField(token),
                         c.say("Kod lekcji", "Lesson code"), c.say("Nazwa lekcji", "Lesson name"),
                         c.say("Zaznacz ćwiczenia (najwyżej %1), w kolejności kursu.",
                               "Tick the exercises (at most %1), in the course's order.")
                             .arg(kLessonExercisesCapacity));
        // Without a course this part is left out, and a lesson can be built from the server's own
        // open exercises alone.
        if (catalogue) {
            for (const TCatalogueGroup& group : catalogue->Groups) {
                QString texts;
                std::string unit;
                for (const TCatalogueExercise& exercise : catalogue->Exercises) {
                    if (exercise.GroupCode != group.Code) continue;
                    // A new key closes the fieldset of the previous text and opens the next. This
                    // counts on the exercises of one text standing next to each other in the
                    // catalogue; if they were scattered, the text would get several fieldsets.
                    if (exercise.Key != unit) {
                        if (!unit.empty()) texts += QStringLiteral("</ul></fieldset>");
                        unit = exercise.Key;
                        texts +=
                            QStringLiteral("<fieldset><legend>%1</legend><ul class=\"exercises\">")
                                .arg(Html(FromCp1250(exercise.UnitName)));
                    }
                    // Within a text the kind of exercise tells the entries apart, so it is
                    // preferred; the exercise's own name is used when there is none.
                    const QString name =
                        FromCp1250(exercise.TypeName.empty() ? exercise.Name : exercise.TypeName);
                    texts += QStringLiteral("<li><label class=\"check\"><input type=\"checkbox\" "
                                            "name=\"ref\" value=\"%1\"> %2</label></li>")
                                 .arg(exercise.Ref)
                                 .arg(Html(name));
                }
                // No key was seen, so the group has no exercises: it is left out, and there is no
                // fieldset to close.
                if (unit.empty()) continue;
                texts += QStringLiteral("</ul></fieldset>");
                body += QStringLiteral("<details><summary>%1</summary>%2</details>")
                            .arg(Html(FromCp1250(group.Title)), texts);
            }
        }
        const std::vector<TServerOpenExercise> open = storage.OpenExercises();
        if (!open.empty()) {
            body += QStringLiteral("<details><summary>%1</summary><ul class=\"exercises\">")
                        .arg(c.say("Ćwiczenia otwarte serwera", "The server's open exercises"));
            // The number itself is sent as the reference. It lies at or above
            // kFirstServerOpenExercise, which is how lessonAdd tells it from a course exercise.
            for (const TServerOpenExercise& exercise : open)
                body += QStringLiteral("<li><label class=\"check\"><input type=\"checkbox\" "
                                       "name=\"ref\" value=\"%1\"> %1: %2</label></li>")
                            .arg(exercise.Number)
                            .arg(Html(FromCp1250(ServerOpenExerciseTitle(exercise.Text))));
            body += QStringLiteral("</ul></details>");
        }
        body += QStringLiteral("<p><button>%1</button></p></form>")
                    .arg(c.say("Dodaj lekcję", "Add the lesson"));
        return page(c, c.say("Lekcje", "Lessons"), QStringLiteral("/lessons"), body, doneNotice(c),
                    error);
    }

    Reply lessonAdd(const Context& c) {
        try {
            const QString code = c.form.value(QStringLiteral("code")).trimmed();
            const QString name = c.form.value(QStringLiteral("name")).trimmed();
            // The limits repeat the maxlength of the form's inputs, because a browser's limit does
            // not bind what is posted.
            CheckProtocolText(code, c.say("Kod lekcji", "The lesson's code"), 30);
            CheckProtocolText(name, c.say("Nazwa lekcji", "The lesson's name"), 192);
            const QStringList refs = c.form.values(QStringLiteral("ref"));
            if (refs.isEmpty())
                throw TRefused{
                    c.say("Zaznacz co najmniej jedno ćwiczenie.", "Tick at least one exercise.")};
            // Tested before the loop because the record's arrays have a fixed number of places:
            // after this, each reference is sure to have one.
            if (refs.size() > kLessonExercisesCapacity)
                throw TRefused{c.say("Lekcja mieści najwyżej %1 ćwiczeń.",
                                     "A lesson holds at most %1 exercises.")
                                   .arg(kLessonExercisesCapacity)};
            TLessonRecord record;
            record.LessonCode = ToCp1250(code);
            record.LessonName = ToCp1250(name);
            for (const QString& text : refs) {
                // Text that is not a number becomes 0, which is below the server's range and is
                // therefore looked up in the catalogue.
                const int ref = static_cast<int>(idOf(text));
                std::string exerciseName;
                if (ref >= kFirstServerOpenExercise) {
                    const auto open = storage.OpenExercise(ref);
                    if (!open)
                        throw TRefused{
                            c.say("Nie ma ćwiczenia %1.", "There is no exercise %1.").arg(text)};
                    exerciseName = ServerOpenExerciseTitle(open->Text);
                } else {
                    // With no catalogue loaded every course reference is refused, instead of
                    // storing a lesson whose exercises cannot be named.
                    const TCatalogueExercise* exercise =
                        catalogue ? catalogue->ExerciseByRef(ref) : nullptr;
                    if (!exercise)
                        throw TRefused{
                            c.say("Nie ma ćwiczenia %1.", "There is no exercise %1.").arg(text)};
                    exerciseName = exercise->Name;
                }
                // The old count is the place to fill, and the count goes up in the same step, so
                // the two arrays and ExerciseCount stay together.
                const size_t place = static_cast<size_t>(record.ExerciseCount++);
                record.ExerciseRefs[place] = ref;
                // Cut to 100 bytes. The name is in Windows-1250, one byte per character, so the
                // cut cannot split a letter.
                record.ExerciseNames[place] = exerciseName.substr(0, 100);
            }
            qint64 id = 0;
            storage.Transaction([&] { id = storage.AddLesson(record); });
            ServerLog(
                QStringLiteral("web: %1 added lesson %2").arg(c.teacher.Name, QString::number(id)));
            return redirect(QStringLiteral("/lessons?done=lesson-added"));
        } catch (const TRefused& refused) {
            // The page is drawn again with the message instead of a redirect, since a redirect
            // would lose it. Nothing has been stored by then, as the checks come before the
            // transaction.
            return lessons(c, refused.message);
        }
    }

    std::optional<TServerLesson> lessonWithId(qint64 id) {
        for (TServerLesson& lesson : storage.Lessons())
            if (lesson.Id == id) return std::move(lesson);
        return std::nullopt;
    }

    // The lessons a class the teacher does not see works on: only the teachers of all its
    // classes together could change one, so none may alone.
    QSet<qint64> lessonsUsedElsewhere(const Context& c) {
        const QSet<qint64> learnerIds = idsOf(visibleLearners(c));
        QSet<qint64> lessonIds;
        // A lesson with no assignments is not in the set, so any teacher may change it. One
        // assigned to a learner who has no class is in the set for everybody, because nobody sees
        // that learner.
        for (const TServerAssignment& a : storage.Assignments())
            if (!assignmentVisible(c, a, learnerIds)) lessonIds.insert(a.LessonId);
        return lessonIds;
    }

    QString usedElsewhereText(const Context& c) const {
        return c.say("Tej lekcji używają klasy innego nauczyciela; nie można jej zmienić.",
                     "Another teacher's classes use this lesson; it cannot be changed.");
    }

    Reply lessonRename(const Context& c) {
        std::optional<TServerLesson> lesson =
            lessonWithId(idOf(c.form.value(QStringLiteral("id"))));
        if (!lesson) return notFound(c);
        // Tested on the server although the form is shown for every lesson: the list does not mark
        // which lessons are locked.
        if (lessonsUsedElsewhere(c).contains(lesson->Id)) return lessons(c, usedElsewhereText(c));
        try {
            const QString name = c.form.value(QStringLiteral("name")).trimmed();
            CheckProtocolText(name, c.say("Nazwa lekcji", "The lesson's name"), 192);
            lesson->Record.LessonName = ToCp1250(name);
            // The whole record is written back, so the lesson must be the one just read from
            // storage, with nothing but the name changed.
            storage.Transaction([&] { storage.UpdateLesson(*lesson); });
        } catch (const TRefused& refused) {
            return lessons(c, refused.message);
        }
        ServerLog(QStringLiteral("web: %1 renamed lesson %2")
                      .arg(c.teacher.Name, QString::number(lesson->Id)));
        return redirect(QStringLiteral("/lessons?done=lesson-renamed"));
    }

    // A lesson's place is its number for the learners who have it, so neither of the two
    // lessons that change places may be another teacher's class's.
    Reply lessonMove(const Context& c) {
        const qint64 id = idOf(c.form.value(QStringLiteral("id")));
        const bool up = c.form.value(QStringLiteral("direction")) == QStringLiteral("up");
        std::vector<TServerLesson> all = storage.Lessons();
        const auto at = std::find_if(all.begin(), all.end(),
                                     [&](const TServerLesson& l) { return l.Id == id; });
        if (at == all.end()) return notFound(c);
        // At either end of the list there is no neighbour and "other" is the lesson itself, so the
        // swap changes nothing and the answer is the ordinary redirect.
        const auto other =
            up ? (at == all.begin() ? at : at - 1) : (at + 1 == all.end() ? at : at + 1);
        const QSet<qint64> elsewhere = lessonsUsedElsewhere(c);
        // Both lessons are tested, since moving one also changes the number of the other.
        if (elsewhere.contains(at->Id) || elsewhere.contains(other->Id))
            return lessons(c, usedElsewhereText(c));
        std::iter_swap(at, other);
        storage.Transaction([&] {
            // The whole order is written again, 1, 2, 3..., so that no two lessons share a place.
            for (size_t i = 0; i < all.size(); ++i) {
                // Lessons already in their place are not written. With places 1, 2, 3, moving the
                // third up gives the order first, third, second: the first is skipped, the other
                // two get 2 and 3.
                if (all[i].Position == static_cast<int>(i + 1)) continue;
                all[i].Position = static_cast<int>(i + 1);
                storage.UpdateLesson(all[i]);
            }
        });
        return redirect(QStringLiteral("/lessons?done=lesson-moved"));
    }

    Reply lessonDelete(const Context& c) {
        const std::optional<TServerLesson> lesson =
            lessonWithId(idOf(c.form.value(QStringLiteral("id"))));
        if (!lesson) return notFound(c);
        // This has to come before the transaction: the deletion itself takes just an id and knows
        // nothing of who asks.
        if (lessonsUsedElsewhere(c).contains(lesson->Id)) return lessons(c, usedElsewhereText(c));
        storage.Transaction([&] { storage.DeleteLesson(lesson->Id); });
        ServerLog(QStringLiteral("web: %1 deleted lesson %2")
                      .arg(c.teacher.Name, QString::number(lesson->Id)));
        return redirect(QStringLiteral("/lessons?done=lesson-deleted"));
    }

    // ---- Assignments

    Reply assignments(const Context& c, const QString& error = {}) {
        const std::vector<TServerLearner> learners = visibleLearners(c);
        const QSet<qint64> learnerIds = idsOf(learners);
        // The three name tables are built once, so that each assignment's row needs no further
        // reading from storage. They hold the names unescaped; Html is applied where a name goes
        // into the page.
        QMap<qint64, QString> learnerNames;
        for (const TServerLearner& learner : learners)
            learnerNames.insert(learner.Id, learner.Name);
        QMap<qint64, QString> classNames;
        for (const TServerClass& cls : c.classes)
            classNames.insert(cls.Id, cls.Name);
        const std::vector<TServerLesson> all = storage.Lessons();
        QMap<qint64, QString> lessonNames;
        for (const TServerLesson& lesson : all)
            lessonNames.insert(lesson.Id, FromCp1250(lesson.Record.LessonCode) +
                                              QStringLiteral(" – ") +
                                              FromCp1250(lesson.Record.LessonName));
        QString rows;
        for (const TServerAssignment& a : storage.Assignments()) {
            if (!assignmentVisible(c, a, learnerIds)) continue;
            // An assignment that got past the test above without a class must have a learner, so
            // the second dereference has a value.
            const QString to = a.ClassId ? c.say("klasa ", "class ") + classNames.value(*a.ClassId)
                                         : learnerNames.value(*a.LearnerId);
            // The escaped names go in first, six values in one call; the id and the button's text
            // follow.
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>"
                                   "<form class=\"inline\" method=\"post\" "
                                   "action=\"/assignments/delete\">%6<input type=\"hidden\" "
                                   "name=\"id\" value=\"%7\"><button class=\"danger\">%8</button>"
                                   "</form></td></tr>")
                        .arg(Html(lessonNames.value(a.LessonId)), Html(to),
                             Html(dateText(a.AvailableFrom)), Html(dateText(a.AvailableUntil)),
                             a.AvailableAtOnce ? c.say("tak", "yes") : c.say("nie", "no"),
                             FormTokenField(c.session->FormToken))
                        .arg(a.Id)
                        .arg(c.say("Usuń", "Delete"));
        }
        QString body;
        if (rows.isEmpty())
            body += QStringLiteral("<p class=\"muted\">%1</p>")
                        .arg(c.say("Brak przydziałów.", "No assignments."));
        else
            body += QStringLiteral("<div class=\"scroll\"><table><thead><tr><th>%1</th><th>%2</th>"
                                   "<th>%3</th><th>%4</th><th>%5</th><th></th></tr></thead><tbody>"
                                   "%6</tbody></table></div>")
                        .arg(c.say("Lekcja", "Lesson"), c.say("Dla", "To"), c.say("Od", "From"),
                             c.say("Do", "Until"), c.say("Od razu", "At once"), rows);
        QString lessonOptions;
        for (const TServerLesson& lesson : all)
            lessonOptions += QStringLiteral("<option value=\"%1\">%2</option>")
                                 .arg(lesson.Id)
                                 .arg(Html(lessonNames.value(lesson.Id)));
        QString targets;
        for (const TServerClass& cls : c.classes) {
            // The values "class:5" and "learner:12" tell assignmentAdd which kind of id follows.
            // One select can thus offer both, with each class's learners grouped under it.
            targets +=
                QStringLiteral("<optgroup label=\"%1\"><option value=\"class:%2\">%3</option>")
                    .arg(Html(cls.Name))
                    .arg(cls.Id)
                    .arg(c.say("cała klasa ", "the whole class ") + Html(cls.Name));
            for (const TServerLearner& learner : learners)
                if (learner.ClassId && *learner.ClassId == cls.Id)
                    targets += QStringLiteral("<option value=\"learner:%1\">%2</option>")
                                   .arg(learner.Id)
                                   .arg(Html(learner.Name));
            targets += QStringLiteral("</optgroup>");
        }
        // The time fields send their value as "yyyy-MM-ddTHH:mm", the format dayCountOfField
        // reads, or an empty text when left blank.
        body += QStringLiteral(
                    "<form class=\"card\" method=\"post\" action=\"/assignments/add\"><h2>%1</h2>%2"
                    "<label for=\"lesson\">%3</label><select id=\"lesson\" name=\"lesson\" "
                    "required>%4</select><label for=\"target\">%5</label><select id=\"target\" "
                    "name=\"target\" required>%6</select><label for=\"from\">%7</label><input "
                    "type=\"datetime-local\" id=\"from\" name=\"from\"><label for=\"until\">%8"
                    "</label><input type=\"datetime-local\" id=\"until\" name=\"until\"><p><label "
                    "class=\"check\"><input type=\"checkbox\" id=\"at_once\" name=\"at_once\" "
                    "value=\"1\"> %9</label></p>")
                    .arg(c.say("Przydziel lekcję", "Assign a lesson"),
                         FormTokenField(c.session->FormToken), c.say("Lekcja", "Lesson"),
                         lessonOptions, c.say("Dla", "To"), targets,
                         c.say("Dostępna od (puste: teraz)", "Available from (empty: now)"),
                         c.say("Dostępna do (puste: bez końca)", "Available until (empty: no end)"),
                         c.say("Dostępna od razu", "Available at once"));
        body +=
            QStringLiteral("<p><button>%1</button></p></form>").arg(c.say("Przydziel", "Assign"));
        return page(c, c.say("Przydziały", "Assignments"), QStringLiteral("/assignments"), body,
                    doneNotice(c), error);
    }

    Reply assignmentAdd(const Context& c) {
        TServerAssignment assignment;
        const std::optional<TServerLesson> lesson =
            lessonWithId(idOf(c.form.value(QStringLiteral("lesson"))));
        // Deleting is open to other teachers too, so a lesson that was offered when the page was
        // drawn may be gone by now.
        if (!lesson) return assignments(c, c.say("Wybierz lekcję.", "Choose a lesson."));
        assignment.LessonId = lesson->Id;
        const QString target = c.form.value(QStringLiteral("target"));
        if (target.startsWith(QStringLiteral("class:"))) {
            // The 6 skips "class:", and the 8 further down skips "learner:". The id is looked up
            // among what the teacher sees, because a post can carry ids the select never offered.
            const auto cls = visibleClass(c, idOf(target.mid(6)));
            if (!cls) return notFound(c);
            assignment.ClassId = cls->Id;
        } else if (target.startsWith(QStringLiteral("learner:"))) {
            const auto learner = visibleLearner(c, idOf(target.mid(8)));
            if (!learner) return notFound(c);
            assignment.LearnerId = learner->Id;
        } else {
            return assignments(
                c, c.say("Wybierz, dla kogo jest lekcja.", "Choose whom the lesson is for."));
        }
        const QString from = c.form.value(QStringLiteral("from"));
        const QString until = c.form.value(QStringLiteral("until"));
        // An empty field and a malformed one are kept apart: empty gets a default, here the
        // present moment, while malformed gives nullopt and is refused below.
        const std::optional<double> fromDay =
            from.trimmed().isEmpty() ? std::optional<double>(Now()) : dayCountOfField(from);
        // "No end" is stored as a far date, so the column holds a real day count in each case and
        // the comparison below needs no exception.
        const std::optional<double> untilDay =
            until.trimmed().isEmpty()
                ? std::optional<double>(DayCountOf(QDateTime(QDate(9999, 12, 31), QTime(23, 59))))
                : dayCountOfField(until);
        if (!fromDay || !untilDay)
            return assignments(c, c.say("Data nie jest poprawna.", "A date is not valid."));
        // An end equal to the start is let through; just an earlier one is refused.
        if (*untilDay < *fromDay)
            return assignments(c, c.say("Lekcja kończy się, zanim się zacznie.",
                                        "The lesson would end before it starts."));
        assignment.AvailableFrom = *fromDay;
        assignment.AvailableUntil = *untilDay;
        // A browser sends a checkbox only when it is ticked, so the field's presence with a value
        // is the answer.
        assignment.AvailableAtOnce = !c.form.value(QStringLiteral("at_once")).isEmpty();
        qint64 id = 0;
        storage.Transaction([&] { id = storage.AddAssignment(assignment); });
        ServerLog(QStringLiteral("web: %1 added assignment %2 (lesson %3)")
                      .arg(c.teacher.Name, QString::number(id), QString::number(lesson->Id)));
        return redirect(QStringLiteral("/assignments?done=assigned"));
    }

    Reply assignmentDelete(const Context& c) {
        const qint64 id = idOf(c.form.value(QStringLiteral("id")));
        const QSet<qint64> learnerIds = idsOf(visibleLearners(c));
        // The assignment is searched for among the visible ones instead of being deleted by the
        // posted id, so another teacher's assignment gives the "not found" page. The loop is left
        // right after the deletion.
        for (const TServerAssignment& a : storage.Assignments())
            if (a.Id == id && assignmentVisible(c, a, learnerIds)) {
                storage.Transaction([&] { storage.DeleteAssignment(id); });
                ServerLog(QStringLiteral("web: %1 deleted assignment %2")
                              .arg(c.teacher.Name, QString::number(id)));
                return redirect(QStringLiteral("/assignments?done=assignment-deleted"));
            }
        return notFound(c);
    }

    // ---- Open exercises and their answers

    std::vector<TServerOpenAnswer> visibleAnswers(const Context& c) {
        // Goes by the learners of the teacher's classes: the open exercises are common to all
        // teachers, but their answers are not.
        const QSet<qint64> learnerIds = idsOf(visibleLearners(c));
        std::vector<TServerOpenAnswer> answers;
        for (TServerOpenAnswer& a : storage.OpenAnswers())
            if (learnerIds.contains(a.LearnerId)) answers.push_back(std::move(a));
        return answers;
    }

    // The name under which answers refer to an exercise, such as otw_2005. It is compared without
    // regard to case, and answerRead cuts its four-character prefix off again, so the two must
    // change together.
    static QString identifierOf(int number) { return QStringLiteral("otw_%1").arg(number); }

    Reply openExercises(const Context& c, const QString& error = {}) {
        const std::vector<TServerOpenAnswer> answers = visibleAnswers(c);
        QString rows;
        for (const TServerOpenExercise& exercise : storage.OpenExercises()) {
            // The counts cover just the answers this teacher may see, so two teachers can see
            // different numbers for the same exercise.
            int count = 0, unread = 0;
            for (const TServerOpenAnswer& a : answers)
                if (a.Identifier.compare(identifierOf(exercise.Number), Qt::CaseInsensitive) == 0) {
                    ++count;
                    if (!a.Read) ++unread;
                }
            // The number goes in first and fills both places of %1, the cell and the link; the
            // single call after it fills in the rest.
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td><a "
                                   "href=\"/open/answers?exercise=%1\"%4>%5</a></td></tr>")
                        .arg(exercise.Number)
                        .arg(Html(FromCp1250(ServerOpenExerciseTitle(exercise.Text))),
                             exercise.MediumName.isEmpty()
                                 ? QString()
                                 : QStringLiteral("<img src=\"/open/picture?number=%1\" alt=\"%2\" "
                                                  "width=\"96\">")
                                       .arg(exercise.Number)
                                       .arg(Html(exercise.MediumName)),
                             unread > 0 ? QStringLiteral(" class=\"unread\"") : QString(),
                             c.say("odpowiedzi: %1, nieprzeczytane: %2", "answers: %1, unread: %2")
                                 .arg(count)
                                 .arg(unread));
        }
        QString body;
        if (rows.isEmpty())
            body += QStringLiteral("<p class=\"muted\">%1</p>")
                        .arg(c.say("Serwer nie ma jeszcze ćwiczeń otwartych.",
                                   "The server holds no open exercises yet."));
        else
            body += QStringLiteral("<div class=\"scroll\"><table><thead><tr><th>%1</th><th>%2</th>"
                                   "<th>%3</th><th>%4</th></tr></thead><tbody>%5</tbody></table>"
                                   "</div>")
                        .arg(c.say("Numer", "Number"), c.say("Tytuł", "Title"),
                             c.say("Obrazek", "Picture"), c.say("Odpowiedzi", "Answers"), rows);
        // The form has a file field and is therefore sent as multipart/form-data, which identify
        // reads with multipartForm rather than with the URL-encoded reader.
        body += QStringLiteral(
                    "<form class=\"card\" method=\"post\" action=\"/open/add\" "
                    "enctype=\"multipart/form-data\"><h2>%1</h2>%2<label for=\"number\">%3"
                    "</label><input type=\"number\" id=\"number\" name=\"number\" min=\"2000\" "
                    "max=\"3999\" required><label for=\"title\">%4</label><input type=\"text\" "
                    "id=\"title\" name=\"title\" maxlength=\"100\" required><label for=\"task\">%5"
                    "</label><textarea id=\"task\" name=\"task\" required></textarea><label "
                    "for=\"picture\">%6</label><input type=\"file\" id=\"picture\" "
                    "name=\"picture\" accept=\"image/*\"><p><button>%7</button></p></form>")
                    .arg(c.say("Nowe ćwiczenie otwarte", "New open exercise"),
                         FormTokenField(c.session->FormToken),
                         c.say("Numer (2000–3999; istniejący zostanie zastąpiony)",
                               "Number (2000–3999; an existing one is replaced)"),
                         c.say("Tytuł", "Title"), c.say("Polecenie", "Task"),
                         c.say("Obrazek (nieobowiązkowy)", "Picture (optional)"),
                         c.say("Zapisz", "Save"));
        return page(c, c.say("Ćwiczenia otwarte", "Open exercises"), QStringLiteral("/open"), body,
                    doneNotice(c), error);
    }

    Reply openAdd(const Context& c) {
        try {
            bool ok = false;
            // This makes sure just that there is a number; whether it lies in the allowed range is
            // tested in MakeOpenExercise, before anything is stored.
            const int number = c.form.value(QStringLiteral("number")).trimmed().toInt(&ok);
            if (!ok)
                throw TRefused{c.say("Numer musi być liczbą od 2000 do 3999.",
                                     "The number must be 2000 to 3999.")};
            // An exercise in a lesson of another teacher's class stays as it is.
            if (storage.OpenExercise(number)) {
                // Needed only when the number is taken, since a new exercise cannot be in use. The
                // set is worked out once, before the walk over the lessons.
                const QSet<qint64> elsewhere = lessonsUsedElsewhere(c);
                for (const TServerLesson& lesson : storage.Lessons())
                    for (int i = 0; i < lesson.Record.ExerciseCount; ++i)
                        if (lesson.Record.ExerciseRefs[static_cast<size_t>(i)] == number &&
                            elsewhere.contains(lesson.Id))
                            throw TRefused{c.say("Ćwiczenia %1 używa lekcja klasy innego "
                                                 "nauczyciela; nie można go zastąpić.",
                                                 "A lesson of another teacher's class uses "
                                                 "exercise %1; it cannot be replaced.")
                                               .arg(number)};
            }
            // When the form carried no such file this is an empty File, which the next step treats
            // like a field left empty.
            const Form::File picture = c.form.files.value(QStringLiteral("picture"));
            // Browsers send the lines of a textarea with CR LF, which is reduced to LF before the
            // split. A picture without data also loses its name, so an exercise is not built with
            // the name of a picture it lacks.
            const TServerOpenExercise exercise = MakeOpenExercise(
                number, c.form.value(QStringLiteral("title")).trimmed(),
                LinesOf(QString(c.form.value(QStringLiteral("task")))
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))),
                picture.data.isEmpty() ? QString() : picture.name, picture.data);
            storage.Transaction([&] { storage.PutOpenExercise(exercise); });
            ServerLog(QStringLiteral("web: %1 saved open exercise %2")
                          .arg(c.teacher.Name, QString::number(number)));
            return redirect(QStringLiteral("/open?done=open-saved"));
        } catch (const TRefused& refused) {
            return openExercises(c, refused.message);
        }
    }

    Reply openPicture(const Context& c) {
        // There is no test of classes here: the server's open exercises, pictures included, are
        // common to every teacher who is logged in.
        const auto exercise = storage.OpenExercise(static_cast<int>(idOf(c.query("number"))));
        if (!exercise || exercise->MediumName.isEmpty()) return notFound(c);
        static const std::map<QString, QByteArray> types = {{QStringLiteral("png"), "image/png"},
                                                            {QStringLiteral("jpg"), "image/jpeg"},
                                                            {QStringLiteral("jpeg"), "image/jpeg"},
                                                            {QStringLiteral("gif"), "image/gif"},
                                                            {QStringLiteral("bmp"), "image/bmp"}};
        // The type is taken from the last piece after a dot, in lower case: "plan.v2.PNG" gives
        // "png". Other endings are not served, so a file stored under such a name gets the "not
        // found" page.
        const auto type = types.find(exercise->MediumName.section(QLatin1Char('.'), -1).toLower());
        if (type == types.end()) return notFound(c);
        Reply reply;
        reply.contentType = type->second;
        // The conversion goes by the string's length, so zero bytes inside a picture do not cut it
        // short.
        reply.body = QByteArray::fromStdString(exercise->Medium);
        return reply;
    }

    Reply inbox(const Context& c) {
        const auto exercise = storage.OpenExercise(static_cast<int>(idOf(c.query("exercise"))));
        if (!exercise) return notFound(c);
        QMap<qint64, QString> names;
        // The same learners decide which answers are listed below, so each answer shown has a name
        // here.
        for (const TServerLearner& learner : visibleLearners(c))
            names.insert(learner.Id, learner.Name);
        QString body = QStringLiteral("<p><a href=\"/export/answers.csv?exercise=%1\">%2</a></p>")
                           .arg(exercise->Number)
                           .arg(c.say("Eksport CSV", "CSV export"));
        int shown = 0;
        for (const TServerOpenAnswer& a : visibleAnswers(c)) {
            if (a.Identifier.compare(identifierOf(exercise->Number), Qt::CaseInsensitive) != 0)
                continue;
            ++shown;
            body +=
                QStringLiteral("<section class=\"card\"><p%1><a href=\"/learner?id=%2\">%3</a> · "
                               "%4 · %5</p><div class=\"answer\">%6</div>")
                    .arg(a.Read ? QString() : QStringLiteral(" class=\"unread\""))
                    .arg(a.LearnerId)
                    .arg(Html(names.value(a.LearnerId)), Html(LocalTimeOfUtc(a.ReceivedAt)),
                         a.Read ? c.say("przeczytana", "read") : c.say("nowa", "new"),
                         Html(a.Text));
            // An answer already read gets no button; the page offers no way to mark it unread
            // again.
            if (!a.Read)
                body += QStringLiteral("<form method=\"post\" action=\"/open/read\">%1<input "
                                       "type=\"hidden\" name=\"id\" value=\"%2\"><button "
                                       "class=\"plain\">%3</button></form>")
                            .arg(FormTokenField(c.session->FormToken))
                            .arg(a.Id)
                            .arg(c.say("Oznacz jako przeczytaną", "Mark as read"));
            body += QStringLiteral("</section>");
        }
        if (shown == 0)
            body += QStringLiteral("<p class=\"muted\">%1</p>")
                        .arg(c.say("Brak odpowiedzi.", "No answers yet."));
        return page(c,
                    c.say("Odpowiedzi: ", "Answers: ") + QString::number(exercise->Number) +
                        QStringLiteral(" ") + FromCp1250(ServerOpenExerciseTitle(exercise->Text)),
                    QStringLiteral("/open"), body, doneNotice(c));
    }

    Reply answerRead(const Context& c) {
        const qint64 id = idOf(c.form.value(QStringLiteral("id")));
        // As with assignments, the id is looked up among the visible answers first, so a teacher
        // cannot mark an answer from another's class.
        for (const TServerOpenAnswer& a : visibleAnswers(c))
            if (a.Id == id) {
                storage.Transaction([&] { storage.MarkOpenAnswerRead(id); });
                // Takes the exercise's number back out of the identifier, "otw_2005" giving 2005,
                // to return to the page the button was on. Passing it through idOf keeps anything
                // but digits out of the address.
                const QString number = a.Identifier.mid(4);
                return redirect(
                    QStringLiteral("/open/answers?exercise=%1&done=answer-read").arg(idOf(number)));
            }
        return notFound(c);
    }

    // ---- Learners and classes

    Reply learners(const Context& c, const QString& notice = {}, const QString& error = {},
                   const QString& passwords = {}) {
        // Serves as the page itself and as the answer to the posts that make passwords. Those
        // cannot redirect, because a new password exists in plain form just for that one reply.
        const QByteArray token = c.session->FormToken;
        QString body;
        // This parameter is finished HTML, made by passwordLine, and goes in without further
        // escaping; callers must not pass plain text here.
        if (!passwords.isEmpty())
            body += QStringLiteral("<section class=\"card\"><h2>%1</h2>%2</section>")
                        .arg(c.say("Nowe hasła (pokazane tylko teraz)",
                                   "New passwords (shown only now)"),
                             passwords);
        const std::vector<TServerLearner> all = visibleLearners(c);
        for (const TServerClass& cls : c.classes) {
            body += QStringLiteral("<h2>%1</h2><ul>").arg(Html(cls.Name));
            int count = 0;
            for (const TServerLearner& learner : all)
                if (learner.ClassId && *learner.ClassId == cls.Id) {
                    ++count;
                    body += QStringLiteral("<li><a href=\"/learner?id=%1\">%2</a></li>")
                                .arg(learner.Id)
                                .arg(Html(learner.Name));
                }
            if (count == 0)
                body += QStringLiteral("<li class=\"muted\">%1</li>")
                            .arg(c.say("brak uczniów", "no learners"));
            body += QStringLiteral("</ul>");
        }
        QString classOptions;
        for (const TServerClass& cls : c.classes)
            classOptions +=
                QStringLiteral("<option value=\"%1\">%2</option>").arg(cls.Id).arg(Html(cls.Name));
        body += QStringLiteral("<form class=\"card\" method=\"post\" action=\"/classes/add\"><h2>%1"
                               "</h2>%2<label for=\"class_name\">%3</label><input type=\"text\" "
                               "id=\"class_name\" name=\"name\" maxlength=\"64\" required><p>"
                               "<button>%4</button></p></form>")
                    .arg(c.say("Nowa klasa", "New class"), FormTokenField(token),
                         c.say("Nazwa klasy", "Class name"), c.say("Dodaj klasę", "Add the class"));
        // A learner added from this page needs a class, so the two forms appear once there is one.
        if (!c.classes.empty()) {
            body +=
                QStringLiteral("<form class=\"card\" method=\"post\" action=\"/learners/add\">"
                               "<h2>%1</h2>%2<label for=\"learner_name\">%3</label><input "
                               "type=\"text\" id=\"learner_name\" name=\"name\" maxlength=\"64\" "
                               "required><label for=\"learner_class\">%4</label><select "
                               "id=\"learner_class\" name=\"class\">%5</select><p><button>%6"
                               "</button></p></form>")
                    .arg(c.say("Nowy uczeń", "New learner"), FormTokenField(token),
                         c.say("Imię i nazwisko (nazwa logowania)", "Name (the login name)"),
                         c.say("Klasa", "Class"), classOptions,
                         c.say("Dodaj ucznia", "Add the learner"));
            // The text area starts with the short heading already filled in, so a teacher can
            // paste names and classes under it.
            body +=
                QStringLiteral("<form class=\"card\" method=\"post\" action=\"/learners/import\">"
                               "<h2>%1</h2>%2<p>%3</p><label for=\"csv\">CSV</label><textarea "
                               "id=\"csv\" name=\"csv\" required>name,class\n</textarea><p>"
                               "<button>%4</button></p></form>")
                    .arg(c.say("Import z CSV", "Import from CSV"), FormTokenField(token),
                         c.say("Nagłówek name,class albo name,class,password; puste hasło "
                               "zostanie wygenerowane. Importowane są wszystkie wiersze "
                               "albo żaden.",
                               "The heading name,class or name,class,password; an empty "
                               "password is generated. Every line is imported, or none."),
                         c.say("Importuj", "Import"));
        }
        // A notice passed in directly goes before one from the address.
        return page(c, c.say("Uczniowie i klasy", "Learners and classes"),
                    QStringLiteral("/learners"), body, notice.isEmpty() ? doneNotice(c) : notice,
                    error);
    }

    QString passwordLine(const QString& name, const std::string& password) const {
        // The password is kept as Windows-1250 bytes, so it is converted back before it is shown,
        // then escaped, since markup characters may occur in it.
        return QStringLiteral("<p>%1: <span class=\"password\">%2</span></p>")
            .arg(Html(name), Html(FromCp1250(password)));
    }

    Reply classAdd(Context& c) {
        try {
            const QString name =
                CheckedName(c.form.value(QStringLiteral("name")), "the class's name");
            // Tested beforehand so that the teacher gets a readable message rather than a failure
            // of the storage.
            if (storage.FindClass(name))
                throw TRefused{
                    c.say("Klasa %1 już istnieje.", "A class %1 exists already.").arg(name)};
            // The class and the teacher's right to it are stored in one transaction: a class
            // without that grant would appear on nobody's page.
            storage.Transaction([&] {
                const qint64 id = storage.AddClass(name);
                storage.GrantClass(c.teacher.Id, id);
            });
            ServerLog(QStringLiteral("web: %1 added class %2").arg(c.teacher.Name, name));
            // The list of classes in this context was read before the class was added. The
            // redirect makes the browser ask again, and identify then loads the new class too.
            return redirect(QStringLiteral("/learners?done=class-added"));
        } catch (const TRefused& refused) {
            return learners(c, {}, refused.message);
        }
    }

    static QString nameTakenText(const Context& c, const QString& name) {
        return c.say("Uczeń o nazwie %1 już istnieje.", "A learner named %1 exists already.")
            .arg(name);
    }

    // A copy of the request's context that outlives the request, for what runs after the slow
    // work.
    static Context kept(const Context& c) {
        // The copy takes the teacher, classes, session and form along by value; the pointer to the
        // request is cleared, since the request will be gone by then.
        Context copy = c;
        copy.http = nullptr;
        return copy;
    }

    Reply learnerAdd(const Context& c) {
        try {
            const QString name =
                CheckedName(c.form.value(QStringLiteral("name")), "the learner's name");
            // The class is looked up among the teacher's own, so a posted id cannot place a
            // learner in another teacher's class.
            const auto cls = visibleClass(c, idOf(c.form.value(QStringLiteral("class"))));
            if (!cls) return notFound(c);
            // An early test that saves the slow hash in the usual case; it is repeated after the
            // hash, when it decides.
            if (storage.FindLearner(name)) throw TRefused{nameTakenText(c, name)};
            TServerLearner learner;
            learner.Name = name;
            learner.ClassId = cls->Id;
            const std::string password = NewRandomPassword();
            Reply reply;
            // Runs on the thread pool and must not use storage or other members: it works on its
            // own copies. It is mutable because the hash is put into its copy of the learner.
            reply.later = [this, learner, password, c = kept(c)]() mutable {
                learner.PasswordHash = HashPassword(password);
                // Runs back on the server's thread, where storage may be used. The test of the
                // name and the insertion happen here in one go, with no other request's handler
                // between them.
                return std::function<Reply()>([this, learner, password, c]() -> Reply {
                    // Another teacher may have taken the name meanwhile.
                    if (storage.FindLearner(learner.Name))
                        return learners(c, {}, nameTakenText(c, learner.Name));
                    storage.Transaction([&] { storage.AddLearner(learner); });
                    ServerLog(QStringLiteral("web: %1 added learner %2")
                                  .arg(c.teacher.Name, learner.Name));
                    // The plain password is shown here and then gone: storage gets just the hash,
                    // and the log line above names the learner alone.
                    return learners(c, c.say("Uczeń dodany.", "Learner added."), {},
                                    passwordLine(learner.Name, password));
                });
            };
            return reply;
        } catch (const TRefused& refused) {
            return learners(c, {}, refused.message);
        }
    }

    Reply learnerImport(const Context& c) {
        try {
            std::vector<TImportedLearner> rows =
                ParseLearnerImport(c.form.value(QStringLiteral("csv")), storage);
            // ParseLearnerImport accepts a missing class and any class that exists. The page is
            // stricter: each line must name a class of this teacher.
            for (const TImportedLearner& row : rows)
                if (!row.Learner.ClassId || !c.classIds.contains(*row.Learner.ClassId))
                    throw TRefused{
                        c.say("%1: podaj jedną ze swoich klas.", "%1: give one of your classes.")
                            .arg(row.Learner.Name)};
            Reply reply;
            reply.later = [this, rows, c = kept(c)]() mutable {
                // One slow hash per learner, all in a single task, so a long list keeps the reply
                // waiting but does not hold up the server's thread.
                for (TImportedLearner& row : rows)
                    row.Learner.PasswordHash = HashPassword(row.Password);
                return std::function<Reply()>([this, rows, c]() -> Reply {
                    try {
                        // The refusal is thrown out of the transaction on purpose: that is how a
                        // name taken meanwhile stops the whole import, including the rows added
                        // before it.
                        storage.Transaction([&] {
                            for (const TImportedLearner& row : rows) {
                                if (storage.FindLearner(row.Learner.Name))
                                    throw TRefused{nameTakenText(c, row.Learner.Name)};
                                storage.AddLearner(row.Learner);
                            }
                        });
                    } catch (const TRefused& refused) {
                        return learners(c, {}, refused.message);
                    }
                    QString passwords;
                    // Passwords that stood in the CSV are already known to the teacher and are not
                    // shown again.
                    for (const TImportedLearner& row : rows)
                        if (row.Generated)
                            passwords += passwordLine(row.Learner.Name, row.Password);
                    ServerLog(QStringLiteral("web: %1 imported %2 learners")
                                  .arg(c.teacher.Name, QString::number(rows.size())));
                    return learners(c,
                                    c.say("Zaimportowano uczniów: %1.", "Learners imported: %1.")
                                        .arg(rows.size()),
                                    {}, passwords);
                });
            };
            return reply;
        } catch (const TRefused& refused) {
            return learners(c, {}, refused.message);
        }
    }

    Reply learnerPassword(const Context& c) {
        const std::optional<TServerLearner> learner =
            visibleLearner(c, idOf(c.form.value(QStringLiteral("id"))));
        // The posted id passes the same visibility test as a page would, so a teacher can reset
        // passwords in their own classes alone.
        if (!learner) return notFound(c);
        const std::string password = NewRandomPassword();
        Reply reply;
        reply.later = [this, learner, password, c = kept(c)] {
            const QString hash = HashPassword(password);
            return std::function<Reply()>([this, learner, password, hash, c]() -> Reply {
                // The old password stays in force until this point; if hashing fails, the learner
                // can still log in with it.
                storage.Transaction([&] { storage.SetPasswordHash(learner->Id, hash); });
                ServerLog(QStringLiteral("web: %1 reset the password of %2")
                              .arg(c.teacher.Name, learner->Name));
                return learners(c, c.say("Hasło zmienione.", "Password changed."), {},
                                passwordLine(learner->Name, password));
            });
        };
        return reply;
    }

    // ---- Exports

    Reply csv(const std::vector<QStringList>& rows, const QString& fileName) {
        Reply reply;
        reply.contentType = "text/csv; charset=utf-8";
        reply.body = CsvBytes(rows);
        // The callers build the file name from fixed text and a number, so it needs no quoting for
        // the header. "attachment" makes the browser save the file rather than show it.
        reply.headers.push_back(
            {"Content-Disposition",
             QStringLiteral("attachment; filename=\"%1\"").arg(fileName).toLatin1()});
        return reply;
    }

    Reply exportResults(const Context& c) {
        // A learner in the address goes before a class. Without either, the class lookup gets 0
        // and the answer is the "not found" page.
        if (!c.query("learner").isEmpty()) {
            const auto learner = visibleLearner(c, idOf(c.query("learner")));
            if (!learner) return notFound(c);
            return csv(ResultsTable(storage, storage.Results(learner->Id)),
                       QStringLiteral("results-learner-%1.csv").arg(learner->Id));
        }
        const auto cls = visibleClass(c, idOf(c.query("class")));
        if (!cls) return notFound(c);
        // Results are read for everybody and filtered by this set, so the rows keep the order
        // storage gives them.
        const QSet<qint64> learnerIds = idsOf(visibleLearners(c, cls->Id));
        std::vector<TServerResult> results;
        for (TServerResult& result : storage.Results())
            if (learnerIds.contains(result.LearnerId)) results.push_back(std::move(result));
        return csv(ResultsTable(storage, results),
                   QStringLiteral("results-class-%1.csv").arg(cls->Id));
    }

    Reply exportOverview(const Context& c) {
        const auto cls = visibleClass(c, idOf(c.query("class")));
        if (!cls) return notFound(c);
        // The same lessons in the same order as on the page, so that the file has the same
        // columns; the rows, however, keep the order of storage, as the page's sorting is not
        // applied.
        const std::vector<TServerLesson> lessons =
            lessonsOfClass(cls->Id, idsOf(visibleLearners(c, cls->Id)));
        QStringList heading = {QStringLiteral("learner")};
        for (const TServerLesson& lesson : lessons)
            heading << FromCp1250(lesson.Record.LessonName);
        std::vector<QStringList> rows = {heading};
        for (const OverviewRow& row : overviewRows(c, cls->Id, lessons)) {
            QStringList fields = {row.learner.Name};
            // A lesson without a mean leaves an empty field, so a spreadsheet does not average it
            // in as 0.
            for (const LessonMean& mean : row.means)
                fields << (mean.mean ? QString::number(*mean.mean) : QString());
            rows.push_back(fields);
        }
        return csv(rows, QStringLiteral("overview-class-%1.csv").arg(cls->Id));
    }

    Reply exportAnswers(const Context& c) {
        // Whether the exercise exists is not tested: a number without visible answers gives a file
        // with the heading alone.
        const int number = static_cast<int>(idOf(c.query("exercise")));
        std::vector<TServerOpenAnswer> answers;
        for (TServerOpenAnswer& a : visibleAnswers(c))
            if (a.Identifier.compare(identifierOf(number), Qt::CaseInsensitive) == 0)
                answers.push_back(std::move(a));
        return csv(AnswersTable(storage, answers), QStringLiteral("answers-%1.csv").arg(number));
    }

    // ---- Logging in and out

    // The login form; its token rides in a cookie of its own until there is a session.
    static Reply loginPage(TPageLanguage language, const QByteArray& cookieToken,
                           const QString& name = {}, const QString& error = {}) {
        // Made just for its say(): there is no session yet, and the function is static and uses
        // nothing of the server's state.
        Context c;
        c.language = language;
        Reply reply;
        QByteArray token = cookieToken;
        // A token of RandomToken's default size has 32 bytes, written as 64 hexadecimal digits. A
        // cookie of that length is kept, so login forms open in several tabs stay valid together;
        // otherwise a new one is made and sent.
        if (token.size() != 64) {
            token = TTeacherSessions::RandomToken();
            reply.headers.push_back(
                {"Set-Cookie", kLoginCookie + '=' + token + "; Path=/; HttpOnly; SameSite=Strict"});
        }
        TPageFrame frame;
        frame.Language = language;
        frame.Title = c.say("Logowanie nauczyciela", "Teacher's login");
        frame.Error = error;
        reply.body = PageHtml(
            frame, QStringLiteral("<form class=\"card\" method=\"post\" action=\"/login\">%1"
                                  "<label for=\"user\">%2</label><input type=\"text\" "
                                  "id=\"user\" name=\"user\" value=\"%3\" "
                                  "autocomplete=\"username\" required><label for=\"password\">"
                                  "%4</label><input type=\"password\" id=\"password\" "
                                  "name=\"password\" autocomplete=\"current-password\" required>"
                                  "<p><button>%5</button></p></form>")
                       .arg(FormTokenField(token), c.say("Nauczyciel", "Teacher"), Html(name),
                            c.say("Hasło", "Password"), c.say("Zaloguj", "Log in")));
        // The page is the same with and without an error, but with one it goes out with status
        // 401.
        if (!error.isEmpty()) reply.status = QHttpServerResponder::StatusCode::Unauthorized;
        return reply;
    }

    // The names whose password is being checked now: one check at a time per name, and a few
    // at once in all, so that a burst of guesses meets the slowing down like a sequence does.
    QSet<QString> checking;
    // The limit counts different names, as one name can be in the set just once: with four being
    // checked, a fifth is asked to try again.
    static constexpr int kChecksAtOnce = 4;

    Reply login(const Context& c) {
        const QByteArray loginCookie = cookieOf(*c.http, kLoginCookie);
        // The token in the form must equal the one in the cookie, which another site can neither
        // read nor set through its own form. Two empty ones do not match, so a request without the
        // cookie is refused.
        if (!TTeacherSessions::SameToken(c.form.value(QStringLiteral("form_token")).toLatin1(),
                                         loginCookie))
            return loginPage(c.language, loginCookie, {},
                             c.say("Formularz logowania wygasł; spróbuj ponownie.",
                                   "The login form expired; try again."));
        // One sentence for both cases, so the reply does not tell whether the teacher exists.
        const QString refusedText =
            c.say("Nieznany nauczyciel albo złe hasło.", "Unknown teacher or wrong password.");
        const QString name = c.form.value(QStringLiteral("user")).trimmed();
        // A name no teacher can have is refused before it is looked up, counted or logged.
        if (name.isEmpty() || name.size() > kNameLimit || HasControlCharacter(name)) {
            // The name is left out of the log on purpose: it may be very long or hold line ends
            // that would look like further log lines.
            ServerLog(QStringLiteral("web: a login with a name no teacher can have, refused"));
            return loginPage(c.language, loginCookie, {}, refusedText);
        }
        // Lower-cased, so that writing a name in different letter case does not allow several
        // checks of it at once.
        const QString key = name.toLower();
        if (checking.contains(key) || checking.size() >= kChecksAtOnce)
            return loginPage(c.language, loginCookie, name,
                             c.say("Trwa sprawdzanie innego logowania; spróbuj za chwilę.",
                                   "Another login is being checked; try again in a moment."));
        const std::string password = ToCp1250(c.form.value(QStringLiteral("password")));
        const std::optional<TServerTeacher> teacher = storage.FindTeacher(name);
        // Asked before the slow work is queued: a name with too many failures is turned away
        // without costing a hash.
        if (logins.Check(teacher ? teacher->Id : 0, name, password, TickMs()) ==
            TPasswordCheck::Verdict::Throttled) {
            ServerLog(QStringLiteral("web: login of %1 refused: too many failures").arg(name));
            return loginPage(c.language, loginCookie, name,
                             c.say("Zbyt wiele nieudanych prób; odczekaj chwilę.",
                                   "Too many failed attempts; wait a moment."));
        }
        // From here on the name is marked, and the function returned by "later" has to take it out
        // again. No return may come between this line and the setting of "later", or the name
        // would stay locked.
        checking.insert(key);
        const QString hash = teacher ? teacher->PasswordHash : QString();
        const TPageLanguage language = c.language;
        Reply reply;
        reply.later = [this, hash, password, teacher, name, key, loginCookie, language,
                       refusedText] {
            // An unknown teacher costs the same slow check, so that the time taken does not
            // tell which names exist.
            static const QString standIn = HashPassword("not a password of anyone");
            bool verified = false;
            try {
                // The second condition is needed because an unknown name is checked against the
                // hash made above: even a match there must not log anybody in.
                verified = VerifyPassword(hash.isEmpty() ? standIn : hash, password) &&
                           teacher.has_value();
            } catch (const std::exception&) {
                // An exception counts as a wrong password. Letting it out would skip the function
                // below, and with it the removal of the name from "checking".
                verified = false;
            }
            return std::function<Reply()>([=, this]() -> Reply {
                // Comes first, so the name is free again whichever way the login ends. The set is
                // touched here and in login alone, both on the server's thread, and therefore
                // needs no lock.
                checking.remove(key);
                if (verified) {
                    // A successful login gets a fresh token; the login form's token is not carried
                    // over into the session.
                    const QByteArray token = sessions.Start(teacher->Id, TickMs());
                    ServerLog(QStringLiteral("web: %1 logged in").arg(teacher->Name));
                    Reply done = redirect(QStringLiteral("/"));
                    done.headers.push_back({"Set-Cookie", sessionCookie(token).toLatin1()});
                    return done;
                }
                // The failure is counted after the check, when it is certain. The result says
                // whether it made the server slow this name down, which is worth a log line of its
                // own.
                if (logins.Failed(name, TickMs()))
                    ServerLog(QStringLiteral("web: logins of %1 slowed down after repeated "
                                             "failures")
                                  .arg(name));
                ServerLog(QStringLiteral("web: login of %1 refused").arg(name));
                return loginPage(language, loginCookie, name, refusedText);
            });
        };
        return reply;
    }

    Reply languageChoice(const Context& c) {
        // Just two fixed values can reach the cookie, whatever the address says; anything but "en"
        // means Polish.
        const QByteArray to = c.query("to") == QStringLiteral("en") ? "en" : "pl";
        Reply reply = redirect(QStringLiteral("/"));
        // The cookie lasts 31536000 seconds, which is 365 days. It is not tied to a session, so
        // the choice survives logging out.
        reply.headers.push_back({"Set-Cookie", kLanguageCookie + '=' + to +
                                                   "; Path=/; Max-Age=31536000; SameSite=Strict"});
        return reply;
    }

    Reply logout(const Context& c) {
        // The session is ended on the server first, so the token is worthless even if the browser
        // keeps the cookie. Max-Age=0 then asks the browser to drop it.
        sessions.End(c.token);
        Reply reply = redirect(QStringLiteral("/login"));
        reply.headers.push_back(
            {"Set-Cookie", kSessionCookie + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict"});
        ServerLog(QStringLiteral("web: %1 logged out").arg(c.teacher.Name));
        return reply;
    }

    // ---- Dispatch

    // Everything but the login's post, which checks the password on the thread pool.
    Reply dispatch(Context& c) {
        // The order of the tests is the access rule: what stands above the session test is open to
        // everybody, what stands below needs a teacher who is logged in.
        const bool post = c.post;
        const bool get = c.http->method() == QHttpServerRequest::Method::Get;
        if (get && c.path == QStringLiteral("/style.css")) {
            Reply reply;
            reply.contentType = "text/css; charset=utf-8";
            reply.body = StyleSheet();
            return reply;
        }
        if (get && c.path == QStringLiteral("/language")) return languageChoice(c);
        // Login has no session and so no session token to compare; it tests the token of its own
        // form instead.
        if (post && c.path == QStringLiteral("/login")) return login(c);
        if (get && c.path == QStringLiteral("/login")) {
            if (c.session) return redirect(QStringLiteral("/"));
            return loginPage(c.language, cookieOf(*c.http, kLoginCookie));
        }
        // After this test c.session has a value, and the handlers below use it without asking
        // again. A page that is asked for leads to the login; a posted form is refused with a
        // message, as it cannot be carried over.
        if (!c.session) {
            if (get) return redirect(QStringLiteral("/login"));
            return refusal(c, QHttpServerResponder::StatusCode::Forbidden,
                           c.say("Zaloguj się ponownie.", "Please log in again."));
        }
        if (post) {
            // The one place where posted forms are tested against the session's token. A new post
            // belongs below it, so that the test covers it too.
            if (!TTeacherSessions::SameToken(c.form.value(QStringLiteral("form_token")).toLatin1(),
                                             c.session->FormToken)) {
                ServerLog(QStringLiteral("web: a form for %1 without its token, refused")
                              .arg(c.teacher.Name));
                return refusal(c, QHttpServerResponder::StatusCode::Forbidden,
                               c.say("Formularz jest nieważny; otwórz stronę ponownie.",
                                     "The form is not valid; open the page again."));
            }
            // The table holds pointers to members of one signature, so its handlers take a const
            // Context. A path that is not here gets the "not found" page.
            static const std::map<QString, Reply (Private::*)(const Context&)> posts = {
                {QStringLiteral("/lessons/add"), &Private::lessonAdd},
                {QStringLiteral("/lessons/rename"), &Private::lessonRename},
                {QStringLiteral("/lessons/move"), &Private::lessonMove},
                {QStringLiteral("/lessons/delete"), &Private::lessonDelete},
                {QStringLiteral("/assignments/add"), &Private::assignmentAdd},
                {QStringLiteral("/assignments/delete"), &Private::assignmentDelete},
                {QStringLiteral("/open/add"), &Private::openAdd},
                {QStringLiteral("/open/read"), &Private::answerRead},
                {QStringLiteral("/learners/add"), &Private::learnerAdd},
                {QStringLiteral("/learners/import"), &Private::learnerImport},
                {QStringLiteral("/learners/password"), &Private::learnerPassword},
                {QStringLiteral("/logout"), &Private::logout},
            };
            // Called by itself because it takes a Context that is not const, which does not fit
            // the table's type.
            if (c.path == QStringLiteral("/classes/add")) return classAdd(c);
            const auto found = posts.find(c.path);
            if (found != posts.end()) return (this->*found->second)(c);
            return notFound(c);
        }
        // Methods other than GET and POST, HEAD included, end here for a teacher who is logged in.
        if (!get) return notFound(c);
        static const std::map<QString, Reply (Private::*)(const Context&)> gets = {
            {QStringLiteral("/"), &Private::overview},
            {QStringLiteral("/learner"), &Private::learner},
            {QStringLiteral("/open"), &Private::openExercisesPage},
            {QStringLiteral("/open/answers"), &Private::inbox},
            {QStringLiteral("/open/picture"), &Private::openPicture},
            {QStringLiteral("/assignments"), &Private::assignmentsPage},
            {QStringLiteral("/learners"), &Private::learnersPage},
            {QStringLiteral("/export/results.csv"), &Private::exportResults},
            {QStringLiteral("/export/overview.csv"), &Private::exportOverview},
            {QStringLiteral("/export/answers.csv"), &Private::exportAnswers},
        };
        // Called directly because lessons has a further parameter with a default, and a pointer to
        // a member does not carry defaults.
        if (c.path == QStringLiteral("/lessons")) return lessons(c);
        const auto found = gets.find(c.path);
        if (found != gets.end()) return (this->*found->second)(c);
        return notFound(c);
    }

    // These three give the table the plain signature it needs; the pages behind them have optional
    // parameters for messages.
    Reply openExercisesPage(const Context& c) { return openExercises(c); }
    Reply assignmentsPage(const Context& c) { return assignments(c); }
    Reply learnersPage(const Context& c) { return learners(c); }

    // Fills in who asks: the session, the teacher and their classes; and, for a teacher or
    // the login, the posted form. A body is read only then, within its limits.
    void identify(Context& c) {
        // Anything but "en", a missing cookie included, means Polish.
        c.language = cookieOf(*c.http, kLanguageCookie) == "en" ? TPageLanguage::English
                                                                : TPageLanguage::Polish;
        c.path = c.http->url().path();
        c.urlQuery = c.http->query();
        c.post = c.http->method() == QHttpServerRequest::Method::Post;
        c.token = cookieOf(*c.http, kSessionCookie);
        // Find also notes the use, so every request with a live session starts its idle time anew.
        if (const TTeacherSession* session =
                c.token.isEmpty() ? nullptr : sessions.Find(c.token, TickMs())) {
            // The teacher and the classes are read again for each request, so a removed teacher or
            // a changed grant takes effect at once and not just at the next login.
            const std::optional<TServerTeacher> teacher = storage.TeacherById(session->TeacherId);
            if (!teacher) {
                sessions.End(c.token);
            } else {
                // Copied, because the pointer leads into the session map and that entry may be
                // erased while a slow reply is still being made.
                c.session = *session;
                c.teacher = *teacher;
                c.classes = storage.TeacherClasses(teacher->Id);
                for (const TServerClass& cls : c.classes)
                    c.classIds.insert(cls.Id);
            }
        }
        // Posts from anybody else are not parsed at all; dispatch refuses them anyway for want of
        // a session.
        if (c.post && (c.session || c.path == QStringLiteral("/login"))) {
            const QByteArray type = headerOf(*c.http, "Content-Type");
            const QByteArray& body = c.http->body();
            // kFormLimit does not apply to multipart bodies, which may carry a picture; for them
            // the connection's byte limit is the bound. A URL-encoded body over the limit leaves
            // the form empty, and the token test then refuses it.
            if (type.toLower().startsWith("multipart/form-data"))
                c.form = multipartForm(body, type);
            else if (body.size() <= kFormLimit)
                c.form = urlEncodedForm(body);
        }
    }
};

namespace {

// Qt HTTP Server reads whatever a connection sends and keeps no connection from staying open:
// this listener closes a connection past the limits before Qt reads more of it. Its slot on
// each socket is connected before Qt's, so it counts every byte as it arrives.
class LimitedTcpServer : public QTcpServer {
public:
    // The limits are copied, so changing the originals afterwards has no effect on this listener.
    explicit LimitedTcpServer(TWebLimits limits) : m_limits(limits) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        // Without a usable socket nothing has been counted yet, so it can simply be deleted.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The connection has to be taken up before it can be closed, so the count is tested after
        // the descriptor is set. This socket is not counted and is not handed on to the HTTP
        // server.
        if (m_open >= m_limits.Connections) {
            ServerLog(
                QStringLiteral("web: %1 connections open already; one more closed").arg(m_open));
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++m_open;
        // The count goes down when the socket object is destroyed, not when the connection closes,
        // and destruction happens once for each socket, so the count cannot drift.
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        // A child of the socket, so it goes with it. It is restarted by each arrival and each
        // write, and closes the connection when neither happened for IdleMs.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setTimerType(Qt::PreciseTimer);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        const int idleMs = m_limits.IdleMs;
        const qint64 byteLimit = m_limits.RequestBytes;
        idle->start(idleMs);
        // Shared, because two slots use it: one adds what arrives, the other sets it back to zero.
        // It lives as long as either of them.
        auto received = std::make_shared<qint64>(0);
        connect(socket, &QTcpSocket::readyRead, socket, [=] {
            *received += socket->bytesAvailable();
            idle->start(idleMs);
            // Exactly the limit is still allowed; one byte more closes the connection without a
            // reply.
            if (*received > byteLimit) {
                ServerLog(QStringLiteral("web: a connection sent more than %1 bytes; closed")
                              .arg(byteLimit));
                socket->abort();
            }
        });
        // A connection that was answered and that the browser keeps open counts as idle too.
        // The byte limit is per request: once an answer went out, the next request counts anew.
        connect(socket, &QTcpSocket::bytesWritten, idle, [=] {
            idle->start(idleMs);
            *received = 0;
        });
        // Handing the socket over comes last: the HTTP server connects its own slots after this,
        // and the ones above therefore run first.
        addPendingConnection(socket);
    }

private:
    TWebLimits m_limits;
    int m_open = 0;
};

} // namespace

TTeacherWeb::TTeacherWeb(TServerStorage& storage, const TCourseCatalogue* catalogue,
                         TWebLimits limits, QObject* parent)
    : QAbstractHttpServer(parent), d(std::make_unique<Private>(storage, catalogue)) {
    // Set before Listen can be called, which copies them into the listener.
    d->limits = limits;
}

// Defined here and not in the header, because destroying the unique_ptr needs the full definition
// of Private, which this file holds.
TTeacherWeb::~TTeacherWeb() = default;

quint16 TTeacherWeb::Listen(const QHostAddress& address, quint16 port) {
    auto server = std::make_unique<LimitedTcpServer>(d->limits);
    // On failure the listener is deleted with its unique_ptr and 0 is returned, which is not a
    // port one can listen on.
    if (!server->listen(address, port)) return 0;
    // Asked from the listener rather than taken from the argument: with port 0 the system picks a
    // free one, and the caller learns which.
    const quint16 listening = server->serverPort();
    bind(server.release()); // the HTTP server owns it from now on
    return listening;
}

bool TTeacherWeb::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Private::Context c;
    c.http = &request;
    Reply reply;
    // Failures of storage or the platform end here as a page with status 500. TRefused does not
    // derive from std::exception and would pass through, so a handler that can meet one has to
    // catch it itself.
    try {
        d->identify(c);
        reply = d->dispatch(c);
    } catch (const std::exception& error) {
        reply = d->failure(c, error);
    }
    c.http = nullptr; // the request goes when this returns
    // Most requests are answered at once. With "later" set, the other members of the reply are
    // ignored, and the real reply comes from the function it gives back.
    if (!reply.later) {
        send(std::move(reply), makeResponder(request, socket));
        return true;
    }
    // The slow part runs on the thread pool; what follows it runs here, even when the browser
    // has gone meanwhile, and the reply goes if it is still there.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // Becomes null when the socket is destroyed, so the slot below can tell whether there is still
    // anybody to answer.
    const QPointer<QTcpSocket> alive(socket);
    auto* watcher = new QFutureWatcher<std::function<Reply()>>(this);
    // Connected before the future is set, so that a task that finishes very quickly is not missed.
    // The context is captured by value, since the local one is gone when the slot runs.
    connect(watcher, &QFutureWatcher<std::function<Reply()>>::finished, this,
            [this, watcher, responder, alive, c] {
                watcher->deleteLater();
                Reply done;
                try {
                    // result() waits for nothing here, as the task has finished, and throws again
                    // what the task threw. The second pair of brackets runs the function it gave
                    // back, so one try covers both halves.
                    done = watcher->result()();
                } catch (const std::exception& error) {
                    done = d->failure(c, error);
                }
                // The work above was done either way, so a learner is added even when the browser
                // has left; sending is the only step that depends on the socket.
                if (alive) send(std::move(done), std::move(*responder));
            });
    // Starts the work. The function is moved out of the reply, which is not used after this.
    watcher->setFuture(QtConcurrent::run(std::move(reply.later)));
    return true;
}

void TTeacherWeb::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    Private::Context c;
    c.http = &request;
    // identify is not called here, so the context keeps its defaults: the page is in Polish and
    // has no menu, whoever asks.
    send(d->notFound(c), makeResponder(request, socket));
}
