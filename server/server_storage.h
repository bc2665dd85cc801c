#pragma once
// TServerStorage, everything the classroom server keeps, through Qt Sql: SQLite in one file by
// default, or PostgreSQL ("postgresql://user@host:port/database") for a school that runs
// several server processes against one database. One schema, created and upgraded by numbered
// migrations. Every statement is parameterised. Texts are UTF-8 in the database; the
// protocol's Windows-1250 bytes are converted at its edge.

#include "results/results_store.h"
#include "users/classroom_records.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A statement or a connection that failed; the message names the statement's purpose and
// the driver's text.
class TStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A learner's account: the login answer's flags and the user record's whole-course byte.
struct TServerLearner {
    qint64 Id = 0;
    QString Name;                  // as typed at the login, unique whatever its letter case
    QString PasswordHash;          // Argon2id, in libsodium's string form
    std::optional<qint64> ClassId; // the learner's class, if any
    bool ProgramAccess = true;     // false: the login answers "2"
    int WholeCourseMode = 0;
    int Field4 = 0;
    int TypingAllowed = 1;
    int DictionaryAllowed = 1;
    bool WholeCourseAllowed = false;
};

struct TServerClass {
    qint64 Id = 0;
    QString Name;
};

// A teacher of the web page; they see only the classes they were given.
struct TServerTeacher {
    qint64 Id = 0;
    QString Name;         // unique whatever its letter case
    QString PasswordHash; // Argon2id, as the learners'
};

// A lesson as the teacher built it; its record is what GIL: sends.
struct TServerLesson {
    qint64 Id = 0;
    int Position = 0; // the teacher's order
    TLessonRecord Record;
};

// A lesson given to a learner or to a whole class (exactly one of the two).
struct TServerAssignment {
    qint64 Id = 0;
    qint64 LessonId = 0;
    std::optional<qint64> LearnerId;
    std::optional<qint64> ClassId;
    double AvailableFrom = 0; // day counts since 1899-12-30
    bool AvailableAtOnce = false;
    double AvailableUntil = 0;
};

// An open exercise held by the server (numbers 2000 to 3999): its text (what GO1: sends, as
// stored) and its medium (GO2:), whose name is a bare file name checked at import.
struct TServerOpenExercise {
    int Number = 0;
    std::string Text;   // Windows-1250 bytes, as the client writes them into otwarte.txt
    QString MediumName; // empty: no medium
    std::string Medium;
};

// One result as RCW: delivered it.
struct TServerResult {
    qint64 Id = 0;
    qint64 LearnerId = 0;
    QString Edition;
    QString ReceivedAt; // ISO 8601, UTC
    TCW_Info Record;    // as read from the line
};

struct TServerOpenAnswer {
    qint64 Id = 0;
    qint64 LearnerId = 0;
    QString Edition;
    QString Identifier; // "otw_" + number, as the client sent it
    QString Title;      // before the first "#" of the answer line
    QString Text;       // the learner's lines, "<BR>" turned into line ends
    QString ReceivedAt;
    bool Read = false;
};

class TServerStorage {
public:
    // Opens the database, creating it and running the migrations it lacks. Throws
    // TStorageError when it cannot.
    static std::unique_ptr<TServerStorage> Open(const QString& database);
    ~TServerStorage();
    TServerStorage(const TServerStorage&) = delete;
    TServerStorage& operator=(const TServerStorage&) = delete;

    // The migration the database stands at (the number of the last one run).
    int SchemaVersion();
    static int LatestSchemaVersion();
    // How many migrations this Open ran: 0 when the database was already up to date (or
    // another process migrated it meanwhile).
    int MigrationsRunAtOpen() const;
    bool IsPostgres() const;

    // SQLite: from now on the write-ahead log is copied into the database file only when the
    // caller says so (Checkpoint), not inside a commit: the server does it after the answers
    // of a batch are out, so that no answer waits for the copy and its flush to disk. A
    // short-lived process (the teacher's command line) leaves it to SQLite.
    void TakeOverCheckpoints();
    // Between two transactions: copies the log into the database file if the last copy is
    // 50 ms old, so that the log starts over at the next write and stays short.
    void Checkpoint();

    // Runs the work in one transaction: committed when it returns, rolled back when it throws
    // (the exception goes on). Every command of the server is one.
    void Transaction(const std::function<void()>& work);
    // Runs the work inside the transaction in progress as a unit of its own: when it throws,
    // what it did is undone and the rest of the transaction stays (the exception goes on).
    // The server runs the commands that arrive together in one transaction this way, so that
    // one commit (and one write of the database's pages) serves them all.
    void Savepoint(const std::function<void()>& work);

    // An update of a row that does not exist throws; a delete of one does nothing.

    // ---- Learners and classes
    std::optional<TServerLearner> FindLearner(const QString& name); // letter case ignored
    std::optional<TServerLearner> LearnerById(qint64 id);
    std::vector<TServerLearner> Learners();
    qint64 AddLearner(const TServerLearner& learner);  // throws on a name already taken
    void UpdateLearner(const TServerLearner& learner); // every field but Id
    void SetPasswordHash(qint64 learnerId, const QString& hash);
    qint64 AddClass(const QString& name);
    std::optional<TServerClass> FindClass(const QString& name);
    std::vector<TServerClass> Classes();

    // ---- Teachers
    qint64 AddTeacher(const QString& name, const QString& passwordHash); // throws on a name taken
    std::optional<TServerTeacher> FindTeacher(const QString& name);      // letter case ignored
    std::optional<TServerTeacher> TeacherById(qint64 id);
    void SetTeacherPasswordHash(qint64 teacherId, const QString& hash);
    void GrantClass(qint64 teacherId, qint64 classId); // a class given twice is kept once
    std::vector<TServerClass> TeacherClasses(qint64 teacherId);

    // ---- The learner's results file, one per edition ("lwa2_55", ...)
    // The file as the client wrote it, record by record; empty when the server has none.
    std::optional<std::string> ResultsFile(qint64 learnerId, const QString& edition);
    // Replaces the whole file (a multiple of 548 bytes; the caller checks).
    void ReplaceResultsFile(qint64 learnerId, const QString& edition, const std::string& bytes);
    // Stores one delivered result as a row, and puts it into the file's record with the same
    // key, type and slot (the last in table order). False when the file has no such record
    // (the row is stored all the same).
    bool StoreResult(qint64 learnerId, const QString& edition, const TCW_Info& record);
    std::vector<TServerResult> Results(std::optional<qint64> learnerId = std::nullopt);

    // ---- Lessons and assignments
    qint64 AddLesson(const TLessonRecord& record);  // at the end of the teacher's order
    void UpdateLesson(const TServerLesson& lesson); // record and position
    void DeleteLesson(qint64 lessonId);             // with its assignments
    std::vector<TServerLesson> Lessons();           // in the teacher's order
    qint64 AddAssignment(const TServerAssignment& assignment);
    void DeleteAssignment(qint64 assignmentId);
    std::vector<TServerAssignment> Assignments();
    // What GIL: sends to this learner: the lessons given to them or to their class, each
    // once, numbered from 1 in the teacher's order, and the assignments pointing at them.
    std::pair<std::vector<TLessonRecord>, std::vector<TAssignmentRecord>>
    LessonsFor(qint64 learnerId);

    // ---- Open exercises and answers
    void PutOpenExercise(const TServerOpenExercise& exercise); // adds or replaces
    std::optional<TServerOpenExercise> OpenExercise(int number);
    std::vector<TServerOpenExercise> OpenExercises(); // without their media
    qint64 AddOpenAnswer(const TServerOpenAnswer& answer);
    std::vector<TServerOpenAnswer> OpenAnswers(std::optional<qint64> learnerId = std::nullopt);
    void MarkOpenAnswerRead(qint64 answerId);

private:
    TServerStorage();
    struct Private;
    std::unique_ptr<Private> d;
};
