/*
 * Checks and converts what a teacher enters before it is stored, and turns stored results and
 * answers into rows for CSV files. The checks throw a TRefused at the first thing they reject, so
 * a caller that gets a value back knows every check before it has passed. ParseCsv splits text
 * into records with their line numbers; ParseLearnerImport builds on it and on the name and
 * password checks, and adds nothing to the storage itself. On the way out, the table functions
 * resolve learner ids through LearnerNames, and CsvBytes joins the rows, quoting through CsvField.
 */
#include "server/teacher_rules.h"
#include "base/globals.h"
#include "base/installation.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "users/classroom_client.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <map>

// The protocol carries text as Windows-1250 bytes; a character it lacks would arrive as "?".
bool FitsCp1250(const QString& text) {
    // The test is a round trip: a character that the code page lacks is lost on the way to bytes,
    // so the text that comes back differs from the one that went in.
    return FromCp1250(ToCp1250(text)) == text;
}

// A tab (0x09) counts as a control character here too, which is why MakeOpenExercise takes the
// tabs out of a task line before it asks.
bool HasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// A text that goes to the program in a "#"-separated line or a record: one line, in the
// code page, without "#", and within a length in bytes.
void CheckProtocolText(const QString& text, const QString& what, int byteLimit) {
    // Blanks alone count as empty, but the text itself is not trimmed here, so edge blanks still
    // count towards the limit below. Callers that want them gone trim first, as CheckedName does.
    if (text.trimmed().isEmpty()) throw TRefused{QStringLiteral("%1 is empty").arg(what)};
    if (HasControlCharacter(text))
        throw TRefused{QStringLiteral("%1 may not hold line ends or control characters").arg(what)};
    if (text.contains(QLatin1Char('#')))
        throw TRefused{
            QStringLiteral("%1 may not hold \"#\", which separates the fields the program reads")
                .arg(what)};
    // Both values go into one arg call, so a "%1" typed inside the text is not taken for a place
    // marker.
    if (!FitsCp1250(text))
        throw TRefused{QStringLiteral("%1 holds a character the program cannot show (it uses "
                                      "Windows-1250): \"%2\"")
                           .arg(what, text)};
    // The length is measured after the conversion because the limit is in bytes. Windows-1250 uses
    // one byte per character and the text has just been shown to fit it, so the message may speak
    // of characters.
    if (static_cast<int>(ToCp1250(text).size()) > byteLimit)
        throw TRefused{QStringLiteral("%1 is longer than %2 characters").arg(what).arg(byteLimit)};
}

// A learner's or class's name: what the learner types at the login, trimmed as the program
// trims it.
QString CheckedName(const QString& name, const char* what) {
    const QString trimmed = name.trimmed();
    // The check runs on the trimmed name, so blanks around it do not count towards kNameLimit, and
    // the text that was checked is the one returned.
    CheckProtocolText(trimmed, QString::fromUtf8(what), kNameLimit);
    return trimmed;
}

QStringList LinesOf(const QString& text) {
    // Splitting keeps empty pieces, so blank lines inside the text survive. For example
    // "a\r\n\r\nb\r\n" splits into "a\r", "\r", "b\r" and "", and the steps below leave "a", ""
    // and "b".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // One empty piece at most is dropped: "a\n\n" still gives "a" and "". An empty text gives an
    // empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the final line end
    return lines;
}

// A password as the program sends it: the Windows-1250 bytes of what the learner types.
std::string PasswordBytes(const QString& password, const QString& where) {
    // The password is not trimmed: blanks at its edges belong to it, and one made of blanks alone
    // passes. The messages leave the password itself out and name just the place, given in
    // "where".
    if (password.isEmpty()) throw TRefused{QStringLiteral("the password %1 is empty").arg(where)};
    if (HasControlCharacter(password))
        throw TRefused{QStringLiteral("the password %1 holds a control character").arg(where)};
    if (!FitsCp1250(password))
        throw TRefused{QStringLiteral("the password %1 holds a character the program cannot "
                                      "send (it uses Windows-1250)")
                           .arg(where)};
    return ToCp1250(password);
}

// A CSV field: one that a spreadsheet would take for a formula gets a leading "'", and one
// with a separator, a quote, a line end or edge blanks is quoted.
QString CsvField(QString field) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe goes in before the quoting is decided, so that it ends up inside the quotes:
    // "=A1,B1" becomes "'=A1,B1" and is then quoted for its comma. A negative number such as -5
    // gets the apostrophe as well.
    if (!field.isEmpty() && formulaStarts.contains(field.front())) field.prepend(QLatin1Char('\''));
    const bool quoted = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                        field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                        field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' '));
    if (!quoted) return field;
    // Inner quotes are doubled before the outer pair is put on; the other way round the outer pair
    // would be doubled too. A field a"b becomes "a""b".
    field.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

// Reads CSV: comma-separated fields, a field in double quotes may hold commas, line ends and
// doubled quotes. Each record comes with the line it starts on; blank lines are left out.

std::vector<TCsvRecord> ParseCsv(const QString& text) {
    // A single pass over the text, with three pieces of state: the field being read, the record it
    // will join, and the current line number. Quoted fields are read to their end in an inner
    // loop; the rest goes character by character.
    std::vector<TCsvRecord> records;
    TCsvRecord record;
    QString field;
    int line = 1;
    record.line = 1;
    bool fieldStarted = false; // something (even "") was read into this record
    // Closes the record: the field still being read is its last one, then the state is cleared for
    // the next record. The new record's line is 0 until the caller sets it.
    auto endRecord = [&] {
        record.fields << field;
        // A line of blanks gives one unquoted field and is dropped. A line holding just "" is
        // kept, because the quote set fieldStarted, and a line holding a single comma is kept with
        // two empty fields.
        const bool blank =
            record.fields.size() == 1 && record.fields[0].trimmed().isEmpty() && !fieldStarted;
        if (!blank) records.push_back(record);
        record = TCsvRecord{};
        field.clear();
        fieldStarted = false;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // A quote opens a quoted field only when nothing but blanks came before it in the field;
        // those blanks are then thrown away. In ab"c the quote is an ordinary character.
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // A quoted field: up to the quote that is not doubled.
            const int opened = line;
            field.clear();
            fieldStarted = true;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw TRefused{
                        QStringLiteral("line %1: a quoted field is not closed").arg(opened)};
                const QChar q = text[i];
                if (q == QLatin1Char('"')) {
                    // Two quotes in a row stand for one, and both are skipped. A quote followed by
                    // anything else, or by the end of the text, closes the field.
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Line ends inside quotes do not end the record but are still counted, so that the
                // line numbers of later records and messages stay right.
                if (q == QLatin1Char('\n')) ++line;
                field += q;
                ++i;
            }
            // Only blanks may stand between the closing quote and the separator.
            while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
                ++i;
            if (i < text.size() && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') &&
                text[i] != QLatin1Char('\r'))
                throw TRefused{QStringLiteral("line %1: text after a closing quote").arg(line)};
            // The separator or line end is left unread: the next turn of the main loop sees it and
            // closes the field or the record.
            continue;
        }
        if (c == QLatin1Char(',')) {
            record.fields << field;
            field.clear();
            fieldStarted = true;
            ++i;
            continue;
        }
        // The CR of a CR LF pair is skipped and the LF then ends the record. A CR that stands
        // alone is kept as part of the field.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\n')) {
            endRecord();
            ++line;
            // endRecord has just reset the record, so its starting line has to be set after the
            // call and after the count went up.
            record.line = line;
            ++i;
            continue;
        }
        field += c;
        ++i;
    }
    // This closes a last line that has no line end. When the text did end with one, all three
    // conditions are false and no extra record appears.
    if (!field.isEmpty() || fieldStarted || !record.fields.isEmpty()) endRecord();
    return records;
}

// The first line of a server-held exercise's text after the number: its title.
std::string ServerOpenExerciseTitle(const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    return lines.size() > 1 ? lines[1] : std::string();
}

// ---- Names for the exports -------------------------------------------------------------------

// Type names for the teacher's exports, which are made without the course's interface.
QString ExportTypeName(int type) {
    static const std::map<int, const char*> names = {
        {40, "Multiple choice"},
        {41, "True or false"},
        {42, "Sorting into groups"},
        {43, "Matching pairs"},
        {44, "Filling in the gaps"},
        {45, "Words and definitions"},
        {46, "Putting in order"},
        {50, "Sentences - puzzle"},
        {51, "Sentences - dictation"},
        {52, "Sentences - translation"},
        {54, "Picture comprehension"},
        {70, "Dialogue - listening"},
        {71, "Dialogue - speaking"},
        {72, "Dialogue - translation"},
        {73, "Dialogue - comprehension"},
        {74, "Dialogue - missing words"},
        {90, "Open exercise"},
    };
    // A type missing from the table is not an error: 99 comes out as "type 99", so an export still
    // has a row for it.
    if (const auto found = names.find(type); found != names.end())
        return QString::fromUtf8(found->second);
    return QStringLiteral("type %1").arg(type);
}

QString LocalTimeOfUtc(const QString& iso) {
    QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
    // A moment that cannot be read is given back as it stands, so the raw text shows up in the
    // page or export instead of an empty cell. A readable 10:00:00Z becomes 12:00:00 on a server
    // two hours ahead of UTC.
    if (!moment.isValid()) return iso;
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DayCountText(double days) {
    // Zero and negative counts stand for "no date" and give an empty text.
    if (days <= 0) return {};
    return DateTimeOfDayCount(days).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A picture's name is written as it stands into every learner's folder: a bare name of
// letters, digits, ".", "-" and "_" that the program accepts in every edition.
void CheckPictureName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    bool acceptable = plain.match(name).hasMatch();
    if (acceptable) {
        // Which names are acceptable depends on the edition set in the global G, so each of the
        // three editions is set in turn and G is put back afterwards. Nothing else may use G while
        // the loop runs.
        const TGlobals keep = G;
        for (const char* letter : {"h", "k", "f"}) {
            SetEditionCodeFromLetterLine(letter);
            // The result is accumulated: a name refused under one edition stays refused, whatever
            // the others say.
            acceptable = acceptable && AcceptableMediumName(name.toStdString());
        }
        G = keep;
    }
    if (!acceptable)
        throw TRefused{QStringLiteral("the picture's file name \"%1\" cannot go to the learners: "
                                      "use letters, digits, \".\", \"-\" and \"_\" only, not "
                                      "starting with \".\" and not the name of a learner's "
                                      "own file")
                           .arg(name)};
}

QByteArray CsvBytes(const std::vector<QStringList>& rows) {
    QByteArray bytes;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& field : row)
            fields << CsvField(field);
        bytes += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return bytes;
}

TServerOpenExercise MakeOpenExercise(int number, const QString& title, const QStringList& task,
                                     const QString& pictureName, const QByteArray& picture) {
    // The range is checked first, because the number decides how a lesson's reference is read:
    // from kFirstServerOpenExercise up it means one of the server's own exercises, below that one
    // of the course's.
    if (number < kFirstServerOpenExercise || number > 3999)
        throw TRefused{
            QStringLiteral("the open exercise's number must be 2000 to 3999, not %1").arg(number)};
    CheckProtocolText(title, QStringLiteral("the title"), 100);
    for (int i = 0; i < task.size(); ++i) {
        // Tabs are allowed in a task, so they are removed from a copy before the test; the line
        // itself keeps them.
        if (HasControlCharacter(QString(task[i]).remove(QLatin1Char('\t'))))
            throw TRefused{
                QStringLiteral("line %1 of the task holds a control character").arg(i + 1)};
        if (!FitsCp1250(task[i]))
            throw TRefused{QStringLiteral("line %1 of the task holds a character the program "
                                          "cannot show (it uses Windows-1250)")
                               .arg(i + 1)};
    }
    TServerOpenExercise exercise;
    exercise.Number = number;
    // Without a name the picture's bytes are ignored and the exercise has no medium; the "obr:"
    // line is then written with nothing after it.
    if (!pictureName.isEmpty()) {
        CheckPictureName(pictureName);
        if (picture.size() > kPictureLimit)
            throw TRefused{QStringLiteral("the picture %1 is larger than %2 MiB")
                               .arg(pictureName)
                               .arg(kPictureLimit / (1024 * 1024))};
        exercise.MediumName = pictureName;
        exercise.Medium.assign(picture.constData(), static_cast<size_t>(picture.size()));
    }
    // The order of the lines is fixed: number, title, picture, task. Number 2000 with the title
    // "Lato" and no picture starts as "2000", "Lato", "obr:", each ended by CR LF.
    std::string text = std::to_string(number) + "\r\n" + ToCp1250(title) +
                       "\r\nobr:" + ToCp1250(exercise.MediumName) + "\r\n";
    for (const QString& line : task)
        text += ToCp1250(line) + "\r\n";
    // The limit applies to the finished text, so the three lines at the top and the line ends
    // count towards it as well as the task.
    if (static_cast<qint64>(text.size()) > kOpenTextLimit)
        throw TRefused{QStringLiteral("the task is longer than the program takes (%1 KiB)")
                           .arg(kOpenTextLimit / 1024)};
    exercise.Text = text;
    return exercise;
}

std::vector<TImportedLearner> ParseLearnerImport(const QString& csvText, TServerStorage& storage) {
    // Nothing is returned until the last line has passed: the first refusal leaves by exception,
    // so a caller cannot end up with part of a list.
    const std::vector<TCsvRecord> records = ParseCsv(csvText);
    if (records.empty()) throw TRefused{QStringLiteral("the list of learners is empty")};
    QStringList header;
    for (const QString& field : records[0].fields)
        header << field.trimmed().toLower();
    // The headings were trimmed and lower-cased, so " Name , CLASS" is accepted, but the order of
    // the columns is fixed.
    const bool withPasswords =
        header ==
        QStringList{QStringLiteral("name"), QStringLiteral("class"), QStringLiteral("password")};
    if (!withPasswords && header != QStringList{QStringLiteral("name"), QStringLiteral("class")})
        throw TRefused{QStringLiteral("line %1: the first line must be the heading "
                                      "name,class or name,class,password")
                           .arg(records[0].line)};
    std::vector<TImportedLearner> rows;
    QHash<QString, int> lineOfName; // lower case
    for (size_t r = 1; r < records.size(); ++r) {
        const TCsvRecord& record = records[r];
        const QString at = QStringLiteral("line %1").arg(record.line);
        // Too many fields are refused, since they often mean an unquoted comma; missing ones at
        // the end are read as empty by the lambda below.
        if (record.fields.size() > header.size())
            throw TRefused{QStringLiteral("%1: %2 fields where the heading has %3")
                               .arg(at)
                               .arg(record.fields.size())
                               .arg(header.size())};
        auto field = [&](int n) { return n < record.fields.size() ? record.fields[n] : QString(); };
        TImportedLearner row;
        // CheckedName does not know the line, so its refusal is caught and thrown again with the
        // line in front.
        try {
            row.Learner.Name = CheckedName(field(0), "the name");
        } catch (const TRefused& refused) {
            throw TRefused{at + QStringLiteral(": ") + refused.message};
        }
        const QString key = row.Learner.Name.toLower();
        if (lineOfName.contains(key))
            throw TRefused{QStringLiteral("%1: %2 is on line %3 already")
                               .arg(at, row.Learner.Name)
                               .arg(lineOfName.value(key))};
        lineOfName.insert(key, record.line);
        if (storage.FindLearner(row.Learner.Name))
            throw TRefused{
                QStringLiteral("%1: a learner named %2 exists already").arg(at, row.Learner.Name)};
        // An empty class is accepted and leaves ClassId unset; a caller that needs a class has to
        // test for it.
        if (const QString className = field(1).trimmed(); !className.isEmpty()) {
            const auto found = storage.FindClass(className);
            if (!found)
                throw TRefused{QStringLiteral("%1: there is no class %2").arg(at, className)};
            row.Learner.ClassId = found->Id;
        }
        // The password is taken untrimmed, unlike the name and the class. An empty one, or a list
        // without that column, gets a generated password and is marked so that it can be shown.
        const QString password = withPasswords ? field(2) : QString();
        if (password.isEmpty()) {
            row.Password = NewRandomPassword();
            row.Generated = true;
        } else {
            try {
                row.Password = PasswordBytes(password, QStringLiteral("of this line"));
            } catch (const TRefused& refused) {
                throw TRefused{at + QStringLiteral(": ") + refused.message};
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// The learner's name and class name for an export row.
class LearnerNames {
public:
    // Classes and learners are read once here, so a table of many rows needs one hash lookup per
    // row instead of a query.
    explicit LearnerNames(TServerStorage& storage) {
        QMap<qint64, QString> classes;
        for (const TServerClass& c : storage.Classes())
            classes.insert(c.Id, c.Name);
        for (const TServerLearner& learner : storage.Learners())
            m_names.insert(
                learner.Id,
                {learner.Name, learner.ClassId ? classes.value(*learner.ClassId) : QString()});
    }
    std::pair<QString, QString> of(qint64 learnerId) const {
        // A row whose learner is not in the list is still exported, under "#" and the id, with an
        // empty class.
        return m_names.value(learnerId, {QStringLiteral("#%1").arg(learnerId), QString()});
    }

private:
    QHash<qint64, std::pair<QString, QString>> m_names;
};

} // namespace

std::vector<QStringList> ResultsTable(TServerStorage& storage,
                                      const std::vector<TServerResult>& results) {
    const LearnerNames names(storage);
    std::vector<QStringList> rows = {
        {QStringLiteral("learner"), QStringLiteral("class"), QStringLiteral("edition"),
         QStringLiteral("received at"), QStringLiteral("key"), QStringLiteral("name"),
         QStringLiteral("type"), QStringLiteral("score"), QStringLiteral("attempts"),
         QStringLiteral("done"), QStringLiteral("date")}};
    for (const TServerResult& result : results) {
        const TCW_Info& r = result.Record;
        const auto [learner, className] = names.of(result.LearnerId);
        // The fields must stay in the order of the heading above, since nothing but their position
        // ties the two together.
        rows.push_back(
            {learner, className, result.Edition, LocalTimeOfUtc(result.ReceivedAt),
             FromCp1250(r.Key), FromCp1250(r.StoredName).trimmed(), ExportTypeName(r.Type),
             QString::number(r.Score), QString::number(r.Attempts),
             r.Done ? QStringLiteral("yes") : QStringLiteral("no"), DayCountText(r.LastMoment)});
    }
    return rows;
}

std::vector<QStringList> AnswersTable(TServerStorage& storage,
                                      const std::vector<TServerOpenAnswer>& answers) {
    const LearnerNames names(storage);
    std::vector<QStringList> rows = {{QStringLiteral("learner"), QStringLiteral("class"),
                                      QStringLiteral("received at"), QStringLiteral("exercise"),
                                      QStringLiteral("title"), QStringLiteral("text")}};
    for (const TServerOpenAnswer& a : answers) {
        const auto [learner, className] = names.of(a.LearnerId);
        rows.push_back(
            {learner, className, LocalTimeOfUtc(a.ReceivedAt), a.Identifier, a.Title, a.Text});
    }
    return rows;
}
