/*
 * Turns the words of one administration command into reads and writes of the server's database,
 * and reports on two text streams with an exit code. RunAdmin finds the command in a table, parses
 * the remaining words by that entry's syntax, and calls the Admin method the entry points to. Each
 * method checks its arguments and looks up names before it writes inside a storage transaction,
 * then prints what was done. Failures travel as exceptions up to RunAdmin, which alone turns them
 * into messages and exit codes. The database is opened at the first use of storage(), so errors
 * found before that leave it untouched.
 */
#include "server/admin.h"

#include "app/course_loading.h"
#include "base/globals.h"
#include "base/installation.h"
#include "base/interface_texts.h"
#include "course/course.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "results/exercise_types.h"
#include "results/results_build.h"
#include "results/results_document.h"
#include "results/results_store.h"
#include "server/course_catalogue.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "server/teacher_rules.h"
#include "users/classroom_client.h"
#include "users/classroom_records.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

// A relative name, so the file is looked for in the folder the command is started from.
const char* const kDefaultDatabase = "vandorel-server.sqlite";
// Used for the option --password and for a surplus word after a command that takes a password. The
// text names neither, so a password typed by mistake is not printed again.
const char* const kPasswordNotOnCommandLine =
    "a password is not taken from the command line (it would stay in the shell history and "
    "show in the process list): give --password-file FILE, whose first line is the password, "
    "or leave it out to have one generated";

// A request the data does not allow: exit code 1, the message on err.
using Refused = TRefused;
// Arguments that do not make a command: exit code 2, the message and the usage on err.
struct UsageError {
    QString message;
};

// ---- Arguments -------------------------------------------------------------------------------

struct Parsed {
    // The words that are not options, in the order given; the command's own words have been taken
    // off before.
    QStringList positional;
    QMap<QString, QString> values; // options with a value, by name without "--"
    QSet<QString> flags;

    // An option given as --name= is present with an empty value, so the fallback is used only when
    // the option is absent. Code that must tell the two apart asks values.contains().
    QString value(const QString& name, const QString& otherwise = {}) const {
        return values.value(name, otherwise);
    }
    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

// What one command accepts. parseOptions checks words against it and AdminUsage prints its name
// and synopsis, so an option added to the lists must also be written into the synopsis by hand.
struct CommandSyntax {
    QString name;     // "learner add"
    QString synopsis; // what follows the name in the usage
    QStringList valueOptions;
    QStringList flagOptions;
    int minPositional = 0;
    int maxPositional = 0;      // -1: any number
    bool takesPassword = false; // an extra word is taken for a password and refused as one
};

// Sorts the words into positional arguments, options with values and flags, and throws UsageError
// at the first word that does not fit. Options and positional words may be mixed in any order.
// Whether an option is required is not checked here: commands such as "lesson add" do that
// themselves.
Parsed parseOptions(const CommandSyntax& syntax, const QStringList& words) {
    Parsed parsed;
    bool optionsEnd = false;
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // A single dash does not make an option: "-5" is kept as a positional word, and a command
        // that wants an id then refuses it through idArgument.
        if (optionsEnd || !word.startsWith(QLatin1String("--")) || word == QLatin1String("-")) {
            parsed.positional << word;
            continue;
        }
        // After a bare "--" every word is positional, so a name that itself begins with two dashes
        // can be given: learner add -- --Ann.
        if (word == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        QString name = word.mid(2);
        std::optional<QString> inlineValue;
        // Only the first "=" divides: --title=a=b gives the name "title" and the value "a=b". The
        // value is cut out before name is shortened, since both come from the same string.
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        // Tested before the command's own options, so each command answers --password with this
        // explanation instead of calling it an unknown option.
        if (name == QLatin1String("password")) throw UsageError{kPasswordNotOnCommandLine};
        // A repeated option is an error, not a silent choice between the two values. This holds
        // for both spellings, --class A and --class=A.
        if (parsed.has(name)) throw UsageError{QStringLiteral("--%1 is given twice").arg(name)};
        // --database belongs to every command and is therefore accepted here without standing in
        // the table.
        if (name == QLatin1String("database") || syntax.valueOptions.contains(name)) {
            if (inlineValue) {
                parsed.values.insert(name, *inlineValue);
            } else {
                // A value that starts with "--" is given as --name=value.
                if (i + 1 >= words.size() || words[i + 1].startsWith(QLatin1String("--")))
                    throw UsageError{QStringLiteral("--%1 needs a value").arg(name)};
                // Moving i forward consumes the value, so the loop does not take it for a
                // positional word as well.
                parsed.values.insert(name, words[++i]);
            }
        } else if (syntax.flagOptions.contains(name)) {
            if (inlineValue) throw UsageError{QStringLiteral("--%1 takes no value").arg(name)};
            parsed.flags.insert(name);
        } else {
            throw UsageError{QStringLiteral("\"%1\" has no option --%2").arg(syntax.name, name)};
        }
    }
    if (parsed.positional.size() < syntax.minPositional)
        throw UsageError{QStringLiteral("\"%1\" needs more arguments").arg(syntax.name)};
    // The count is checked after the whole line is read, because options may stand between or
    // after the positional words.
    if (syntax.maxPositional >= 0 && parsed.positional.size() > syntax.maxPositional) {
        // For "learner add Ann secret" the limit is 1 and two words were found; the second is most
        // likely a password, so the message explains --password-file and does not quote the word.
        if (syntax.takesPassword) throw UsageError{kPasswordNotOnCommandLine};
        // With at most maxPositional words allowed, the element at that index is the first one too
        // many.
        throw UsageError{QStringLiteral("\"%1\" takes no argument \"%2\"")
                             .arg(syntax.name, parsed.positional[syntax.maxPositional])};
    }
    return parsed;
}

// Accepts 1 and above; "0", "-3", "2.5" and a number too large for 64 bits all end in UsageError.
// lessonMove uses it for a position too, which also counts from 1.
qint64 idArgument(const QString& text, const char* what) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0)
        throw UsageError{QStringLiteral("%1 must be a whole number above 0, not \"%2\"")
                             .arg(QString::fromUtf8(what), text)};
    return id;
}

// ---- Texts and files -------------------------------------------------------------------------

QByteArray readFile(const QString& path, const char* what, qint64 limit = -1) {
    // Reads the whole file into memory. The parameter named what goes into the messages only, and
    // a negative limit means no limit.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refused{QStringLiteral("cannot read the %1 %2: %3")
                          .arg(QString::fromUtf8(what), path, file.errorString())};
    // The size is compared before reading, so an oversized file is refused without being loaded. A
    // file of exactly the limit passes.
    if (limit >= 0 && file.size() > limit)
        throw Refused{QStringLiteral("the %1 %2 is larger than %3 MiB")
                          .arg(QString::fromUtf8(what), path)
                          .arg(limit / (1024 * 1024))};
    return file.readAll();
}

// A UTF-8 text file (a leading byte-order mark is dropped); invalid UTF-8 is refused.
QString readUtf8(const QString& path, const char* what) {
    QByteArray bytes = readFile(path, what);
    // The mark is removed before the comparison below, so that both sides are without it.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    // Decoding puts a replacement character where bytes are not valid UTF-8, and encoding that
    // character again gives different bytes. Text that survives the round trip unchanged was
    // therefore valid.
    if (text.toUtf8() != bytes)
        throw Refused{
            QStringLiteral("the %1 %2 is not UTF-8 text").arg(QString::fromUtf8(what), path)};
    return text;
}

// Only the first line counts; later lines are ignored. If there is no line at all, an empty text
// goes to PasswordBytes, which gets the last word on what is accepted.
std::string passwordFromFile(const QString& path) {
    const QStringList lines = LinesOf(readUtf8(path, "password file"));
    return PasswordBytes(lines.isEmpty() ? QString() : lines.first(),
                         QStringLiteral("in %1").arg(path));
}

// ---- Output ----------------------------------------------------------------------------------

// Rows in columns two spaces apart, the first row the heading.
void printTable(QTextStream& out, const std::vector<QStringList>& rows) {
    // The first pass finds the widest cell of each column over all rows, heading included; the
    // second prints. Rows may have different numbers of cells.
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype c = 0; c < row.size(); ++c) {
            // c rises by one from 0, so at most one column is missing at this point and a single
            // push_back is enough.
            if (static_cast<size_t>(c) >= widths.size()) widths.push_back(0);
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)], row[c].size());
        }
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) line += QStringLiteral("  ");
            // Cells are padded except the last of a row. With the heading "name" and the cell
            // "Al", the width is 4, so the next column starts at offset 6 in both lines.
            line +=
                c + 1 < row.size() ? row[c].leftJustified(widths[static_cast<size_t>(c)]) : row[c];
        }
        // A row that ends in empty cells, such as a learner without flags, would otherwise end in
        // padding.
        out << line.trimmed() << '\n';
    }
}

// Writes the rows (the first the heading) as UTF-8 CSV, CR LF after each; the file is
// replaced only once it is written whole.
void writeCsv(const QString& path, const std::vector<QStringList>& rows) {
    const QByteArray bytes = CsvBytes(rows);
    QSaveFile file(path);
    // The three steps must run in this order, and the || stops at the first that fails. Until
    // commit() succeeds the data is in a temporary file, so a failed write leaves an existing file
    // at this path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Refused{QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
}

// ---- The course ------------------------------------------------------------------------------

struct LessonExercise {
    // Either the Ref of a catalogue record or the number of one of the server's open exercises.
    // Numbers from kFirstServerOpenExercise up mean the latter, which is how printLesson tells
    // them apart.
    int Ref = 0;
    std::string Name; // Windows-1250
};

// Tries the word as an open exercise of the server, then as a results key with an optional type,
// then as a name shown by the course. The first form that fits decides: a word shaped like a key
// that the course lacks is refused, not tried as a name. Throws Refused when nothing matches or a
// unit name is ambiguous.
LessonExercise resolveExercise(const QString& word, const TCourseCatalogue& catalogue,
                               TServerStorage& storage) {
    // Both patterns are static, so they are built once and not again for each exercise of a
    // lesson.
    static const QRegularExpression serverOpen(QStringLiteral("^otw_(\\d+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyAndType(QStringLiteral("^([a-z]{3}_\\d+)(?::(\\d+))?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (const auto match = serverOpen.match(word); match.hasMatch()) {
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        // Smaller numbers are left for the course's own table: "otw_3" also fits the key pattern
        // below and is looked up there. A number too large for an int leaves ok false and goes the
        // same way.
        if (ok && number >= kFirstServerOpenExercise) {
            if (number > 3999)
                throw Refused{QStringLiteral("%1: the server's open exercises are numbered "
                                             "2000 to 3999")
                                  .arg(word)};
            // The exercise must already be stored, because its title is copied into the lesson as
            // the exercise's name.
            const auto exercise = storage.OpenExercise(number);
            if (!exercise)
                throw Refused{QStringLiteral("%1: the server holds no open exercise %2 (add it "
                                             "with \"open add %2\")")
                                  .arg(word)
                                  .arg(number)};
            return {number, ServerOpenExerciseTitle(exercise->Text)};
        }
    }
    const std::vector<TCatalogueExercise>& table = catalogue.Exercises;
    if (const auto match = keyAndType.match(word); match.hasMatch()) {
        // The word is lowered because the comparison with the catalogue's Key is exact: "TEK_1:40"
        // becomes the key "tek_1" and the type 40.
        const std::string key = match.captured(1).toLower().toStdString();
        // Needed beside the number, since an absent type also converts to 0 and could not be told
        // from ":0".
        const bool typed = !match.captured(2).isEmpty();
        const int type = match.captured(2).toInt();
        QStringList typesOfKey;
        for (const TCatalogueExercise& exercise : table) {
            if (exercise.Key != key) continue;
            // Without a type the first record of the key in table order is taken. With one, the
            // records of other types are only noted for the error message.
            if (!typed || exercise.Type == type) return {exercise.Ref, exercise.Name};
            typesOfKey << QString::number(exercise.Type);
        }
        // An empty list means that the key never occurred. Otherwise a type was given and none of
        // the key's records has it, for without a type the loop would have returned.
        if (typesOfKey.isEmpty())
            throw Refused{QStringLiteral("%1: the course has no exercise %2")
                              .arg(word, QString::fromStdString(key))};
        // One key can have several records of the same type; each type is named once in the
        // message.
        typesOfKey.removeDuplicates();
        throw Refused{QStringLiteral("%1: %2 has no exercise of type %3 (its types: %4)")
                          .arg(word, QString::fromStdString(key))
                          .arg(type)
                          .arg(typesOfKey.join(QStringLiteral(", ")))};
    }
    // A name as the course shows it: the exercise's ("unit - type"), or the unit's, which
    // stands for the unit's first record.
    const TCatalogueExercise* byExercise = nullptr;
    // Holds one record for each different key whose unit name matches, the first in table order.
    // The pointers lead into the catalogue's own table, which does not change during the call.
    std::vector<const TCatalogueExercise*> byUnit;
    for (const TCatalogueExercise& exercise : table) {
        if (!byExercise && FromCp1250(exercise.Name).compare(word, Qt::CaseInsensitive) == 0)
            byExercise = &exercise;
        // Several records of one unit share a key, and counting them all would make an ordinary
        // unit name look ambiguous. The none_of test lets only the first of each key in.
        if (FromCp1250(exercise.UnitName).compare(word, Qt::CaseInsensitive) == 0 &&
            std::none_of(byUnit.begin(), byUnit.end(),
                         [&](const TCatalogueExercise* u) { return u->Key == exercise.Key; }))
            byUnit.push_back(&exercise);
    }
    // A full exercise name wins over a unit name, even if the word also fits one or more units.
    if (byExercise) return {byExercise->Ref, byExercise->Name};
    if (byUnit.size() == 1) return {byUnit[0]->Ref, byUnit[0]->Name};
    // Two units with the same name cannot be told apart by it, so the keys are listed and the user
    // has to choose.
    if (byUnit.size() > 1) {
        QStringList keys;
        for (const TCatalogueExercise* u : byUnit)
            keys << QString::fromStdString(u->Key);
        throw Refused{QStringLiteral("\"%1\" names several units (%2): give the key instead")
                          .arg(word, keys.join(QStringLiteral(", ")))};
    }
    throw Refused{QStringLiteral("the course has no exercise \"%1\"").arg(word)};
}

// ---- Commands --------------------------------------------------------------------------------

class Admin {
public:
    // Only remembers the stream and the database name; nothing is opened yet.
    Admin(QTextStream& out, const QString& database) : m_out(out), m_database(database) {}

    // Opens the database on the first call and hands out the same object afterwards. The methods
    // below therefore call storage() freely, also within a transaction, and stay on one connection
    // object.
    TServerStorage& storage() {
        if (!m_storage) m_storage = TServerStorage::Open(m_database);
        return *m_storage;
    }

    // The name and class are settled before a password is read or generated, so a refusal on those
    // grounds never involves one.
    void learnerAdd(const Parsed& p) {
        const QString name = CheckedName(p.positional[0], "the learner's name");
        TServerLearner learner;
        learner.Name = name;
        // Stays empty without --class; a class that does not exist is refused and not created.
        learner.ClassId = classIdOf(p, QStringLiteral("class"));
        learner.WholeCourseMode = p.has(QStringLiteral("whole-course")) ? 1 : 0;
        learner.WholeCourseAllowed = p.has(QStringLiteral("whole-course-allowed"));
        learner.TypingAllowed = p.has(QStringLiteral("no-typing")) ? 0 : 1;
        learner.DictionaryAllowed = p.has(QStringLiteral("no-dictionary")) ? 0 : 1;
        learner.ProgramAccess = !p.has(QStringLiteral("no-access"));
        // FindLearner is asked first to give a readable message.
        if (storage().FindLearner(name))
            throw Refused{
                QStringLiteral("a learner named %1 exists already (letter case aside)").arg(name)};
        const auto [password, generated] = chosenPassword(p);
        // The hash is computed before the transaction begins, so that work does not lengthen the
        // time the transaction is open.
        learner.PasswordHash = HashPassword(password);
        storage().Transaction([&] { storage().AddLearner(learner); });
        m_out << "learner " << name << " added\n";
        // Printed only after the transaction has returned. This is the one place where the
        // generated password appears, since only its hash goes into the learner's record.
        if (generated) showPassword(name, password);
    }

    // Works in three steps: parse the whole file, hash all passwords, then store. A fault in the
    // last line of the list therefore stops the import before the first learner is written.
    void learnerImport(const Parsed& p) {
        const QString path = p.positional[0];
        std::vector<TImportedLearner> rows;
        try {
            rows = ParseLearnerImport(readUtf8(path, "list of learners"), storage());
        } catch (const TRefused& refused) {
            // The parser gets only the text and cannot name the file, so the path is put in front
            // of its message here.
            throw Refused{path + QStringLiteral(": ") + refused.message};
        }
        // Done for all rows ahead of the transaction, which then contains nothing but the inserts.
        for (TImportedLearner& row : rows)
            row.Learner.PasswordHash = HashPassword(row.Password);
        // One transaction for the whole list, not one for each row, so that a failure midway does
        // not leave part of a class behind.
        storage().Transaction([&] {
            for (const TImportedLearner& row : rows)
                storage().AddLearner(row.Learner);
        });
        m_out << rows.size() << (rows.size() == 1 ? " learner" : " learners") << " imported\n";
        for (const TImportedLearner& row : rows)
            if (row.Generated) showPassword(row.Learner.Name, row.Password);
    }

    // An unknown learner is refused before the password file is opened or a password generated.
    // The stored record's Id and Name are used from there on, so the reply shows the name as it is
    // stored.
    void learnerPassword(const Parsed& p) {
        const TServerLearner learner = learnerNamed(p.positional[0]);
        const auto [password, generated] = chosenPassword(p);
        const QString hash = HashPassword(password);
        storage().Transaction([&] { storage().SetPasswordHash(learner.Id, hash); });
        m_out << "password of " << learner.Name << " changed\n";
        if (generated) showPassword(learner.Name, password);
    }

    void teacherAdd(const Parsed& p) {
        const QString name = CheckedName(p.positional[0], "the teacher's name");
        if (storage().FindTeacher(name))
            throw Refused{
                QStringLiteral("a teacher named %1 exists already (letter case aside)").arg(name)};
        // The class is looked up before the teacher is written, so a mistyped class name does not
        // leave a new teacher without it.
        const std::optional<qint64> classId = classIdOf(p, QStringLiteral("class"));
        const auto [password, generated] = chosenPassword(p);
        const QString hash = HashPassword(password);
        // The grant needs the id that AddTeacher returns. Both are in one transaction, so the
        // teacher and the class are stored together.
        storage().Transaction([&] {
            const qint64 id = storage().AddTeacher(name, hash);
            if (classId) storage().GrantClass(id, *classId);
        });
        m_out << "teacher " << name << " added\n";
        if (generated) showPassword(name, password);
    }

    // Adds one class to those the teacher already sees. Both names must exist; neither is created
    // here.
    void teacherGrant(const Parsed& p) {
        const TServerTeacher teacher = teacherNamed(p.positional[0]);
        const QString className = p.positional[1].trimmed();
        const auto found = storage().FindClass(className);
        if (!found)
            throw Refused{
                QStringLiteral("there is no class %1 (add it with \"class add\")").arg(className)};
        storage().Transaction([&] { storage().GrantClass(teacher.Id, found->Id); });
        m_out << "teacher " << teacher.Name << " sees class " << found->Name << '\n';
    }

    // The same course as learnerPassword, on the teachers' records: the two kinds of account have
    // separate lookups and separate setters.
    void teacherPassword(const Parsed& p) {
        const TServerTeacher teacher = teacherNamed(p.positional[0]);
        const auto [password, generated] = chosenPassword(p);
        const QString hash = HashPassword(password);
        storage().Transaction([&] { storage().SetTeacherPasswordHash(teacher.Id, hash); });
        m_out << "password of teacher " << teacher.Name << " changed\n";
        if (generated) showPassword(teacher.Name, password);
    }

    void learnerList(const Parsed&) {
        const QMap<qint64, QString> classes = classNames();
        std::vector<QStringList> rows = {
            {QStringLiteral("name"), QStringLiteral("class"), QStringLiteral("flags")}};
        for (const TServerLearner& learner : storage().Learners()) {
            // Only departures from the plain settings are listed, under the same words as the
            // options of "learner add", so a learner added without options has an empty column.
            QStringList flags;
            if (!learner.ProgramAccess) flags << QStringLiteral("no-access");
            // Compared with 1, and the two permissions below with 0, so that any other stored
            // value of these numbers shows no flag.
            if (learner.WholeCourseMode == 1) flags << QStringLiteral("whole-course");
            if (learner.WholeCourseAllowed) flags << QStringLiteral("whole-course-allowed");
            if (learner.TypingAllowed == 0) flags << QStringLiteral("no-typing");
            if (learner.DictionaryAllowed == 0) flags << QStringLiteral("no-dictionary");
            rows.push_back({learner.Name,
                            learner.ClassId ? classes.value(*learner.ClassId) : QString(),
                            flags.join(QLatin1Char(' '))});
        }
        printTable(m_out, rows);
    }

    void classAdd(const Parsed& p) {
        const QString name = CheckedName(p.positional[0], "the class's name");
        if (storage().FindClass(name))
            throw Refused{
                QStringLiteral("a class named %1 exists already (letter case aside)").arg(name)};
        storage().Transaction([&] { storage().AddClass(name); });
        m_out << "class " << name << " added\n";
    }

    void classList(const Parsed&) {
        // Learners are counted by class in one pass. Those without a class are left out of the
        // count.
        std::map<qint64, int> members;
        for (const TServerLearner& learner : storage().Learners())
            if (learner.ClassId) ++members[*learner.ClassId];
        std::vector<QStringList> rows = {{QStringLiteral("class"), QStringLiteral("learners")}};
        // The rows come from the classes, not from the counts, so an empty class is listed too:
        // members[] makes a 0 for an id it has not met.
        for (const TServerClass& c : storage().Classes())
            rows.push_back({c.Name, QString::number(members[c.Id])});
        printTable(m_out, rows);
    }

    // Checks the options, the course and each exercise before it stores anything. The record is
    // filled in memory and written once at the end, so a single unknown exercise means that no
    // lesson is added.
    void lessonAdd(const Parsed& p) {
        // The parser accepts a command line without these options, so their presence is tested
        // here.
        for (const char* required : {"course", "edition", "code", "name"})
            if (!p.values.contains(QString::fromUtf8(required)))
                throw UsageError{QStringLiteral("\"lesson add\" needs --%1").arg(required)};
        const QString code = p.value(QStringLiteral("code"));
        const QString name = p.value(QStringLiteral("name"));
        CheckProtocolText(code, QStringLiteral("the lesson's code"), 30);
        CheckProtocolText(name, QStringLiteral("the lesson's name"), 192);
        // This must come before the loop that fills the record: the loop writes to ExerciseRefs
        // and ExerciseNames by index and relies on this limit.
        if (p.positional.size() > kLessonExercisesCapacity)
            throw Refused{QStringLiteral("a lesson holds at most %1 exercises, not %2")
                              .arg(kLessonExercisesCapacity)
                              .arg(p.positional.size())};
        const QString folder = p.value(QStringLiteral("course"));
        TCourseCatalogue catalogue;
        try {
            catalogue = LoadCourseCatalogue(folder);
        } catch (const TCatalogueError& error) {
            throw Refused{QString::fromUtf8(error.what())};
        }
        const QString edition = p.value(QStringLiteral("edition"));
        // The edition is asked for as a cross-check on the folder. The comparison is exact, letter
        // case included.
        if (catalogue.Edition != edition)
            throw Refused{QStringLiteral("the course in %1 is the edition %2, not %3")
                              .arg(folder, catalogue.Edition, edition)};
        TLessonRecord record;
        record.LessonCode = ToCp1250(code);
        record.LessonName = ToCp1250(name);
        // The order of the words becomes the order of the exercises in the lesson, and a word
        // given twice is entered twice.
        for (const QString& word : p.positional) {
            const LessonExercise exercise = resolveExercise(word, catalogue, storage());
            // The old count is the free place and the increment makes it taken: the first exercise
            // goes to index 0 and leaves the count at 1.
            const size_t place = static_cast<size_t>(record.ExerciseCount++);
            record.ExerciseRefs[place] = exercise.Ref;
            // At most 100 bytes are kept. The text is Windows-1250, with one byte to a character,
            // so the cut cannot split a letter.
            record.ExerciseNames[place] = exercise.Name.substr(0, 100);
        }
        qint64 id = 0;
        storage().Transaction([&] { id = storage().AddLesson(record); });
        m_out << "lesson " << id << " added:\n";
        // Shows the record just built instead of reading it back. The position is passed as 0,
        // which printLesson leaves out.
        printLesson(TServerLesson{id, 0, record});
    }

    void lessonList(const Parsed&) {
        for (const TServerLesson& lesson : storage().Lessons())
            printLesson(lesson);
    }

    // Changes the name in a copy of the stored lesson and writes the whole lesson back, so its
    // code, exercises and position stay as they were.
    void lessonRename(const Parsed& p) {
        TServerLesson lesson = lessonWithId(idArgument(p.positional[0], "the lesson's id"));
        const QString name = p.positional[1];
        CheckProtocolText(name, QStringLiteral("the lesson's name"), 192);
        lesson.Record.LessonName = ToCp1250(name);
        storage().Transaction([&] { storage().UpdateLesson(lesson); });
        m_out << "lesson " << lesson.Id << " renamed\n";
    }

    // Takes the lesson out of the ordered list, puts it in at its new place and numbers the list
    // afresh. Reading and writing share one transaction, so the order is computed from the same
    // state it is written to.
    void lessonMove(const Parsed& p) {
        const qint64 id = idArgument(p.positional[0], "the lesson's id");
        const qint64 position = idArgument(p.positional[1], "the position");
        storage().Transaction([&] {
            std::vector<TServerLesson> lessons = storage().Lessons();
            const auto found = std::find_if(lessons.begin(), lessons.end(),
                                            [&](const TServerLesson& l) { return l.Id == id; });
            // Both refusals in this block are thrown before the first update, so nothing has been
            // changed by then.
            if (found == lessons.end())
                throw Refused{QStringLiteral("there is no lesson %1").arg(id)};
            if (position > static_cast<qint64>(lessons.size()))
                throw Refused{QStringLiteral("there are %1 lessons: the position must be 1 to %1")
                                  .arg(lessons.size())};
            // A copy is needed, because erase() makes the iterator found unusable.
            const TServerLesson moved = *found;
            lessons.erase(found);
            // With A B C D and D moved to 2, erasing leaves A B C and inserting at offset 1 gives
            // A D B C. For the last position the offset equals the shortened length, so the lesson
            // is put at the end.
            lessons.insert(lessons.begin() + (position - 1), moved);
            // The whole order is written again, 1, 2, 3..., so that no two lessons share a
            // place.
            for (size_t i = 0; i < lessons.size(); ++i) {
                // Lessons already in their place are not written. In A D B C, numbered 1 to 4
                // before the move, A is skipped and the other three are updated.
                if (lessons[i].Position == static_cast<int>(i + 1)) continue;
                lessons[i].Position = static_cast<int>(i + 1);
                storage().UpdateLesson(lessons[i]);
            }
        });
        m_out << "lesson " << id << " moved to position " << position << '\n';
    }

    void lessonDelete(const Parsed& p) {
        const TServerLesson lesson = lessonWithId(idArgument(p.positional[0], "the lesson's id"));
        // Counted before the deletion, for the message only.
        int assignments = 0;
        for (const TServerAssignment& a : storage().Assignments())
            if (a.LessonId == lesson.Id) ++assignments;
        storage().Transaction([&] { storage().DeleteLesson(lesson.Id); });
        m_out << "lesson " << lesson.Id << " deleted";
        if (assignments > 0) m_out << " with its " << assignments << " assignment(s)";
        m_out << '\n';
    }

    void assign(const Parsed& p) {
        const TServerLesson lesson = lessonWithId(idArgument(p.positional[0], "the lesson's id"));
        const bool toLearner = p.values.contains(QStringLiteral("learner"));
        // The two tests are equal when both options are given and when neither is, so one
        // comparison refuses both cases.
        if (toLearner == p.values.contains(QStringLiteral("class")))
            throw UsageError{QStringLiteral("\"assign\" needs either --learner or --class")};
        TServerAssignment assignment;
        assignment.LessonId = lesson.Id;
        QString to;
        if (toLearner) {
            const TServerLearner learner = learnerNamed(p.value(QStringLiteral("learner")));
            assignment.LearnerId = learner.Id;
            to = QStringLiteral("learner ") + learner.Name;
        } else {
            // The assignment gets either LearnerId or ClassId, never both; assignmentList depends
            // on this when it reads the class of an assignment without a learner.
            assignment.ClassId = classIdOf(p, QStringLiteral("class"));
            // The result is used without a test because classIdOf has just refused a class that
            // cannot be found. Looking it up again gives the name in its stored spelling.
            to = QStringLiteral("class ") +
                 storage().FindClass(p.value(QStringLiteral("class")).trimmed())->Name;
        }
        // Without --from the lesson is available from the present moment.
        assignment.AvailableFrom = p.values.contains(QStringLiteral("from"))
                                       ? dayCountArgument(p.value(QStringLiteral("from")), false)
                                       : Now();
        // Without --until the end is the last minute of the year 9999, so the field always holds a
        // real date and comparisons need no special case.
        assignment.AvailableUntil = p.values.contains(QStringLiteral("until"))
                                        ? dayCountArgument(p.value(QStringLiteral("until")), true)
                                        : DayCountOf(QDateTime(QDate(9999, 12, 31), QTime(23, 59)));
        assignment.AvailableAtOnce = p.has(QStringLiteral("at-once"));
        // Equal moments are allowed. The same day for both options also passes, since it runs from
        // 00:00 to 23:59.
        if (assignment.AvailableUntil < assignment.AvailableFrom)
            throw Refused{QStringLiteral("the lesson would be over before it is available "
                                         "(--until is before --from)")};
        qint64 id = 0;
        storage().Transaction([&] { id = storage().AddAssignment(assignment); });
        m_out << "assignment " << id << ": lesson " << lesson.Id << " to " << to << ", from "
              << DayCountText(assignment.AvailableFrom) << " until "
              << DayCountText(assignment.AvailableUntil)
              << (assignment.AvailableAtOnce ? ", at once" : "") << '\n';
    }

    void assignmentList(const Parsed&) {
        // Names of classes, learners and lessons are gathered into maps first, so the loop over
        // the assignments needs no further queries.
        const QMap<qint64, QString> classes = classNames();
        QMap<qint64, QString> learners;
        for (const TServerLearner& learner : storage().Learners())
            learners.insert(learner.Id, learner.Name);
        QMap<qint64, QString> lessonCodes;
        for (const TServerLesson& lesson : storage().Lessons())
            lessonCodes.insert(lesson.Id, FromCp1250(lesson.Record.LessonCode));
        std::vector<QStringList> rows = {{QStringLiteral("id"), QStringLiteral("lesson"),
                                          QStringLiteral("to"), QStringLiteral("from"),
                                          QStringLiteral("until"), QStringLiteral("at once")}};
        for (const TServerAssignment& a : storage().Assignments()) {
            // An assignment has a learner or, failing that, a class, so ClassId is read without a
            // test. A name missing from the maps comes out empty.
            const QString to = a.LearnerId
                                   ? QStringLiteral("learner ") + learners.value(*a.LearnerId)
                                   : QStringLiteral("class ") + classes.value(*a.ClassId);
            rows.push_back(
                {QString::number(a.Id),
                 QStringLiteral("%1 %2").arg(a.LessonId).arg(lessonCodes.value(a.LessonId)), to,
                 DayCountText(a.AvailableFrom), DayCountText(a.AvailableUntil),
                 a.AvailableAtOnce ? QStringLiteral("yes") : QStringLiteral("no")});
        }
        printTable(m_out, rows);
    }

    void assignmentDelete(const Parsed& p) {
        const qint64 id = idArgument(p.positional[0], "the assignment's id");
        // The list is searched first so that an unknown id is reported instead of being answered
        // with "deleted".
        const auto all = storage().Assignments();
        if (std::none_of(all.begin(), all.end(),
                         [&](const TServerAssignment& a) { return a.Id == id; }))
            throw Refused{QStringLiteral("there is no assignment %1").arg(id)};
        storage().Transaction([&] { storage().DeleteAssignment(id); });
        m_out << "assignment " << id << " deleted\n";
    }

    // Reads and checks the number, the task file and the picture before it touches the database,
    // then stores the exercise under its number, in place of an earlier one if there is one.
    void openAdd(const Parsed& p) {
        bool ok = false;
        const int number = p.positional[0].toInt(&ok);
        // Text that is not a number and a number outside the range get the same usage error.
        if (!ok || number < kFirstServerOpenExercise || number > 3999)
            throw UsageError{QStringLiteral("the open exercise's number must be 2000 to 3999, not "
                                            "\"%1\"")
                                 .arg(p.positional[0])};
        for (const char* required : {"title", "task-file"})
            if (!p.values.contains(QString::fromUtf8(required)))
                throw UsageError{QStringLiteral("\"open add\" needs --%1").arg(required)};
        const QString title = p.value(QStringLiteral("title"));
        const QString taskPath = p.value(QStringLiteral("task-file"));
        const QStringList task = LinesOf(readUtf8(taskPath, "task file"));
        QString pictureName;
        QByteArray picture;
        if (p.values.contains(QStringLiteral("picture"))) {
            const QString picturePath = p.value(QStringLiteral("picture"));
            // Only the name is kept, without the folders: "pictures/map.bmp" is stored as
            // "map.bmp". It is checked before the file is read.
            pictureName = QFileInfo(picturePath).fileName();
            CheckPictureName(pictureName);
            picture = readFile(picturePath, "picture", kPictureLimit);
        }
        TServerOpenExercise exercise;
        // MakeOpenExercise gets lines and not a file, so its messages speak of "the task". The
        // handler puts the path in those words' place, so the user sees which file to correct.
        try {
            exercise = MakeOpenExercise(number, title, task, pictureName, picture);
        } catch (const TRefused& refused) {
            throw Refused{
                QString(refused.message)
                    .replace(QStringLiteral("of the task"), QStringLiteral("of ") + taskPath)};
        }
        bool replaced = false;
        storage().Transaction([&] {
            // Asked before the write and within the same transaction, because afterwards the
            // exercise exists in either case.
            replaced = storage().OpenExercise(number).has_value();
            storage().PutOpenExercise(exercise);
        });
        m_out << "open exercise " << number << (replaced ? " replaced" : " added") << '\n';
    }

    void openList(const Parsed&) {
        std::vector<QStringList> rows = {
            {QStringLiteral("number"), QStringLiteral("title"), QStringLiteral("picture")}};
        for (const TServerOpenExercise& exercise : storage().OpenExercises())
            rows.push_back({QString::number(exercise.Number),
                            FromCp1250(ServerOpenExerciseTitle(exercise.Text)),
                            exercise.MediumName});
        printTable(m_out, rows);
    }

    void results(const Parsed& p) {
        // Empty when no learner is named, which asks for everyone's results; an unknown name is
        // refused and does not give an empty list.
        const std::optional<qint64> learnerId = learnerFilter(p);
        const std::vector<TServerResult> results = storage().Results(learnerId);
        const std::vector<QStringList> rows = ResultsTable(storage(), results);
        // The file and the screen get the same rows. The count in the message is taken from
        // results, because rows also contains the heading.
        if (p.values.contains(QStringLiteral("csv"))) {
            writeCsv(p.value(QStringLiteral("csv")), rows);
            m_out << results.size() << " results written to " << p.value(QStringLiteral("csv"))
                  << '\n';
        } else {
            printTable(m_out, rows);
        }
    }

    // Writes one table for --csv, but free text for the screen, because an answer of several lines
    // would break the columns of printTable.
    void answers(const Parsed& p) {
        const std::optional<qint64> learnerId = learnerFilter(p);
        const QMap<qint64, QString> classes = classNames();
        const std::vector<TServerOpenAnswer> answers = storage().OpenAnswers(learnerId);
        if (p.values.contains(QStringLiteral("csv"))) {
            const std::vector<QStringList> rows = AnswersTable(storage(), answers);
            writeCsv(p.value(QStringLiteral("csv")), rows);
            m_out << answers.size() << " answers written to " << p.value(QStringLiteral("csv"))
                  << '\n';
            return;
        }
        // Answers run over several lines: each under a line that says whose it is.
        for (const TServerOpenAnswer& a : answers) {
            const auto [learner, className] = learnerAndClass(a.LearnerId, classes);
            m_out << learner;
            if (!className.isEmpty()) m_out << " (" << className << ")";
            m_out << ", " << LocalTimeOfUtc(a.ReceivedAt) << ", " << a.Identifier << " \""
                  << a.Title << "\":\n";
            // The indent sets the answer's own lines apart from the heading lines, which start at
            // the margin.
            for (const QString& line : LinesOf(a.Text))
                m_out << "    " << line << '\n';
        }
    }

private:
    // The password of --password-file, or a new random one (generated: to be shown once).
    static std::pair<std::string, bool> chosenPassword(const Parsed& p) {
        // The second value tells the caller whether to print the password: one read from a file is
        // already known to the user and is not shown.
        if (p.has(QStringLiteral("password-file")))
            return {passwordFromFile(p.value(QStringLiteral("password-file"))), false};
        return {NewRandomPassword(), true};
    }

    void showPassword(const QString& name, const std::string& password) {
        // The password is held as Windows-1250 bytes and has to be decoded before it goes to the
        // text stream.
        m_out << "password for " << name << ": " << FromCp1250(password) << '\n';
    }

    // Spaces around the name are dropped for the search and the message. The stored record is
    // returned, so callers can rely on its Id.
    TServerLearner learnerNamed(const QString& name) {
        const auto learner = storage().FindLearner(name.trimmed());
        if (!learner) throw Refused{QStringLiteral("there is no learner %1").arg(name.trimmed())};
        return *learner;
    }

    TServerTeacher teacherNamed(const QString& name) {
        const auto teacher = storage().FindTeacher(name.trimmed());
        if (!teacher) throw Refused{QStringLiteral("there is no teacher %1").arg(name.trimmed())};
        return *teacher;
    }

    // An empty result means that the option was not given. A class that was named but does not
    // exist throws instead, so callers need not tell the two apart.
    std::optional<qint64> classIdOf(const Parsed& p, const QString& option) {
        if (!p.values.contains(option)) return std::nullopt;
        const QString name = p.value(option).trimmed();
        const auto found = storage().FindClass(name);
        if (!found)
            throw Refused{
                QStringLiteral("there is no class %1 (add it with \"class add\")").arg(name)};
        return found->Id;
    }

    std::optional<qint64> learnerFilter(const Parsed& p) {
        if (!p.values.contains(QStringLiteral("learner"))) return std::nullopt;
        return learnerNamed(p.value(QStringLiteral("learner"))).Id;
    }

    // Read afresh on each call, so a command that needs the names for many rows calls it once and
    // passes the map on.
    QMap<qint64, QString> classNames() {
        QMap<qint64, QString> names;
        for (const TServerClass& c : storage().Classes())
            names.insert(c.Id, c.Name);
        return names;
    }

    std::pair<QString, QString> learnerAndClass(qint64 learnerId,
                                                const QMap<qint64, QString>& classes) {
        // The learners are read on the first call and kept for the rest of the command, so a long
        // list of answers does not query them again for each one.
        if (!m_learners) {
            m_learners.emplace();
            for (const TServerLearner& learner : storage().Learners())
                m_learners->insert(learner.Id, learner);
        }
        const auto found = m_learners->constFind(learnerId);
        // An answer whose learner is not in the list is still printed, with the id in place of the
        // name: "#17" and no class.
        if (found == m_learners->constEnd()) return {QStringLiteral("#%1").arg(learnerId), {}};
        return {found->Name, found->ClassId ? classes.value(*found->ClassId) : QString()};
    }

    // Goes through all lessons for the one with this id. Returning it from inside the loop gives
    // the caller a copy, which it may change before writing it back.
    TServerLesson lessonWithId(qint64 id) {
        for (const TServerLesson& lesson : storage().Lessons())
            if (lesson.Id == id) return lesson;
        throw Refused{QStringLiteral("there is no lesson %1").arg(id)};
    }

    void printLesson(const TServerLesson& lesson) {
        const TLessonRecord& r = lesson.Record;
        m_out << "lesson " << lesson.Id;
        // Positions count from 1, so 0 means that none is known, as for a lesson that has just
        // been added.
        if (lesson.Position > 0) m_out << " (position " << lesson.Position << ")";
        m_out << ": " << FromCp1250(r.LessonCode) << " \"" << FromCp1250(r.LessonName) << "\", "
              << r.ExerciseCount << (r.ExerciseCount == 1 ? " exercise" : " exercises") << '\n';
        for (int i = 0; i < r.ExerciseCount; ++i) {
            // The number alone tells the kind: from kFirstServerOpenExercise up it is one of the
            // server's open exercises, below that a record of the course.
            const int ref = r.ExerciseRefs[static_cast<size_t>(i)];
            m_out << "    "
                  << (ref >= kFirstServerOpenExercise ? QStringLiteral("open exercise %1").arg(ref)
                                                      : QStringLiteral("record %1").arg(ref))
                  << ": " << FromCp1250(r.ExerciseNames[static_cast<size_t>(i)]) << '\n';
        }
    }

    // "YYYY-MM-DD HH:MM" in local time; a day alone means its start, or for the end of an
    // availability its last minute.
    static double dayCountArgument(const QString& text, bool endOfDay) {
        const QString trimmed = text.trimmed();
        // The full form is tried first, then the day alone. endOfDay matters only for the second:
        // "2026-09-01" becomes 00:00 for --from and 23:59 for --until, while a time that was typed
        // is used as it stands.
        QDateTime moment = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!moment.isValid()) {
            const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
            if (day.isValid()) moment = QDateTime(day, endOfDay ? QTime(23, 59) : QTime(0, 0));
        }
        if (!moment.isValid())
            throw UsageError{QStringLiteral("\"%1\" is not a date and time like \"2026-09-01 "
                                            "08:00\"")
                                 .arg(text)};
        return DayCountOf(moment);
    }

    // A reference to the caller's stream, which must outlive this object.
    QTextStream& m_out;
    QString m_database;
    // Null until storage() is first called; methods go through storage() and do not use the
    // pointer directly.
    std::unique_ptr<TServerStorage> m_storage;
    // Empty until learnerAndClass fills it. It is not refreshed after a write, which suits its one
    // user, answers(), because that only reads.
    std::optional<QHash<qint64, TServerLearner>> m_learners;
};

struct Command {
    CommandSyntax syntax;
    // A pointer to the Admin method that carries out the command. It is called with the parsed
    // words after their number and option names have been checked against syntax.
    void (Admin::*run)(const Parsed&);
};

// The table that both the dispatch and the usage text are made from, so a new command needs its
// method and one entry here. It is built on the first call and then kept, which lets RunAdmin hold
// a pointer to an entry. The order of the entries is the order in the usage.
const std::vector<Command>& commands() {
    static const std::vector<Command> list = {
        {{QStringLiteral("learner add"),
          QStringLiteral("NAME [--class CLASS] [--password-file FILE] [--whole-course] "
                         "[--whole-course-allowed] [--no-typing] [--no-dictionary] [--no-access]"),
          {QStringLiteral("class"), QStringLiteral("password-file")},
          {QStringLiteral("whole-course"), QStringLiteral("whole-course-allowed"),
           QStringLiteral("no-typing"), QStringLiteral("no-dictionary"),
           QStringLiteral("no-access")},
          1,
          1,
          true},
         &Admin::learnerAdd},
        {{QStringLiteral("learner import"), QStringLiteral("FILE.csv"), {}, {}, 1, 1, false},
         &Admin::learnerImport},
        {{QStringLiteral("learner password"),
          QStringLiteral("NAME [--password-file FILE]"),
          {QStringLiteral("password-file")},
          {},
          1,
          1,
          true},
         &Admin::learnerPassword},
        {{QStringLiteral("learner list"), {}, {}, {}, 0, 0, false}, &Admin::learnerList},
        {{QStringLiteral("teacher add"),
          QStringLiteral("NAME [--class CLASS] [--password-file FILE]"),
          {QStringLiteral("class"), QStringLiteral("password-file")},
          {},
          1,
          1,
          true},
         &Admin::teacherAdd},
        {{QStringLiteral("teacher grant"), QStringLiteral("NAME CLASS"), {}, {}, 2, 2, false},
         &Admin::teacherGrant},
        {{QStringLiteral("teacher password"),
          QStringLiteral("NAME [--password-file FILE]"),
          {QStringLiteral("password-file")},
          {},
          1,
          1,
          true},
         &Admin::teacherPassword},
        {{QStringLiteral("class add"), QStringLiteral("NAME"), {}, {}, 1, 1, false},
         &Admin::classAdd},
        {{QStringLiteral("class list"), {}, {}, {}, 0, 0, false}, &Admin::classList},
        {{QStringLiteral("lesson add"),
          QStringLiteral("--course DIR --edition CODE --code CODE --name NAME EXERCISE..."),
          {QStringLiteral("course"), QStringLiteral("edition"), QStringLiteral("code"),
           QStringLiteral("name")},
          {},
          1,
          -1,
          false},
         &Admin::lessonAdd},
        {{QStringLiteral("lesson list"), {}, {}, {}, 0, 0, false}, &Admin::lessonList},
        {{QStringLiteral("lesson rename"), QStringLiteral("ID NAME"), {}, {}, 2, 2, false},
         &Admin::lessonRename},
        {{QStringLiteral("lesson move"), QStringLiteral("ID POSITION"), {}, {}, 2, 2, false},
         &Admin::lessonMove},
        {{QStringLiteral("lesson delete"), QStringLiteral("ID"), {}, {}, 1, 1, false},
         &Admin::lessonDelete},
        {{QStringLiteral("assign"),
          QStringLiteral("LESSON_ID (--learner NAME | --class CLASS) [--from \"YYYY-MM-DD "
                         "HH:MM\"] [--until \"YYYY-MM-DD HH:MM\"] [--at-once]"),
          {QStringLiteral("learner"), QStringLiteral("class"), QStringLiteral("from"),
           QStringLiteral("until")},
          {QStringLiteral("at-once")},
          1,
          1,
          false},
         &Admin::assign},
        {{QStringLiteral("assignment list"), {}, {}, {}, 0, 0, false}, &Admin::assignmentList},
        {{QStringLiteral("assignment delete"), QStringLiteral("ID"), {}, {}, 1, 1, false},
         &Admin::assignmentDelete},
        {{QStringLiteral("open add"),
          QStringLiteral("NUMBER --title TITLE --task-file FILE [--picture FILE]"),
          {QStringLiteral("title"), QStringLiteral("task-file"), QStringLiteral("picture")},
          {},
          1,
          1,
          false},
         &Admin::openAdd},
        {{QStringLiteral("open list"), {}, {}, {}, 0, 0, false}, &Admin::openList},
        {{QStringLiteral("results"),
          QStringLiteral("[--learner NAME] [--csv FILE]"),
          {QStringLiteral("learner"), QStringLiteral("csv")},
          {},
          0,
          0,
          false},
         &Admin::results},
        {{QStringLiteral("answers"),
          QStringLiteral("[--learner NAME] [--csv FILE]"),
          {QStringLiteral("learner"), QStringLiteral("csv")},
          {},
          0,
          0,
          false},
         &Admin::answers},
    };
    return list;
}

} // namespace

QString AdminUsage() {
    QString usage = QStringLiteral(
        "Usage: vandorel-server admin COMMAND [--database PATH|URL]\n"
        "The database is the SQLite file vandorel-server.sqlite in the current folder unless\n"
        "--database names another file or a PostgreSQL address (postgresql://user@host/db).\n"
        "\nCommands:\n");
    // The command lines come from the table, while the notes on passwords, CSV and dates around
    // them are fixed text that has to be kept in step by hand.
    for (const Command& command : commands()) {
        usage += QStringLiteral("  ") + command.syntax.name;
        if (!command.syntax.synopsis.isEmpty()) usage += QLatin1Char(' ') + command.syntax.synopsis;
        usage += QLatin1Char('\n');
    }
    usage += QStringLiteral(
        "\nA teacher logs in to the web page and sees only the classes given to them (teacher\n"
        "grant); a class the teacher adds on the page is theirs.\n"
        "Without --password-file a password is generated and shown once. A password is never\n"
        "taken from the command line. learner import reads UTF-8 CSV with the heading\n"
        "name,class or name,class,password; it imports every line or none.\n"
        "A lesson's EXERCISE is a results key with an optional type (tek_1, tek_1:40), the\n"
        "exercise's name as the course shows it, or an open exercise of the server (otw_2001).\n"
        "Dates are local time; --until is far in the future unless given.\n");
    return usage;
}

// Runs one command and returns the exit code: 0 when it is done or help was asked for, 2 for a
// command line that makes no sense, 1 for a failure while carrying it out.
int RunAdmin(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // Common end of all usage errors. An empty message leaves out the "error:" line, as when no
    // command was given at all.
    const auto usageError = [&](const QString& message) {
        if (!message.isEmpty()) err << "error: " << message << "\n\n";
        err << AdminUsage();
        err.flush();
        return 2;
    };
    if (arguments.isEmpty()) return usageError({});
    // Help is recognised only as the sole word, and goes to out because it was asked for; after a
    // usage error the same text goes to err.
    if (arguments.size() == 1 &&
        (arguments[0] == QLatin1String("help") || arguments[0] == QLatin1String("--help") ||
         arguments[0] == QLatin1String("-h"))) {
        out << AdminUsage();
        out.flush();
        return 0;
    }
    // The command is its first word, or its first two ("learner add").
    const Command* command = nullptr;
    int wordsUsed = 0;
    for (const Command& candidate : commands()) {
        const QStringList words = candidate.syntax.name.split(QLatin1Char(' '));
        // Whole words are compared, so "assignment list" does not match "assign". No command's
        // words begin another's, so the first match is the only one.
        if (arguments.size() >= words.size() && arguments.mid(0, words.size()) == words) {
            command = &candidate;
            wordsUsed = static_cast<int>(words.size());
            break;
        }
    }
    // Up to two words are quoted, because most names have two: "learner remove Ann" is reported as
    // "learner remove".
    if (!command)
        return usageError(
            QStringLiteral("unknown command \"%1\"")
                .arg(arguments.mid(0, std::min<qsizetype>(2, arguments.size())).join(' ')));
    try {
        // The command's own words are cut off first: for "learner add Ann" wordsUsed is 2 and only
        // "Ann" is parsed.
        const Parsed parsed = parseOptions(command->syntax, arguments.mid(wordsUsed));
        Admin admin(out,
                    parsed.value(QStringLiteral("database"), QString::fromUtf8(kDefaultDatabase)));
        (admin.*(command->run))(parsed);
        out.flush();
        return 0;
    } catch (const UsageError& error) {
        // Each handler flushes out before anything goes to err, so lines printed before the
        // failure are not held back behind the error message.
        out.flush();
        return usageError(error.message);
    } catch (const Refused& refused) {
        out.flush();
        err << "error: " << refused.message << '\n';
    } catch (const TStorageError& error) {
        out.flush();
        err << "error: " << QString::fromUtf8(error.what()) << '\n';
    } catch (const std::exception& error) {
        // Comes last because it is the most general: placed higher, it would take any more
        // specific exception derived from std::exception.
        out.flush();
        err << "error: " << QString::fromUtf8(error.what()) << '\n';
    }
    err.flush();
    return 1;
}
