/*
 * Keeps the classroom server's learners, classes, teachers, results, lessons and open exercises in
 * one SQL database, either SQLite or PostgreSQL, behind one set of functions. Opening picks the
 * driver from the address, connects and brings the schema up to date before the storage is handed
 * out. After that, the public functions turn records into values for SQL text and go through a few
 * private helpers that prepare, run and check statements. Those statements are shared by their
 * text, so a result is read out and finished before the same text can run again. Failures leave as
 * TStorageError, and a transaction that is under way is rolled back on the way out.
 */
#include "server/server_storage.h"

#include "platform/clock.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <atomic>
#include <initializer_list>
#include <map>
#include <unordered_map>

namespace {

// Every process opening a new PostgreSQL database takes this lock for its migrations, so
// that only one of them creates the tables. Any fixed number will do; it names the lock.
constexpr qint64 kMigrationLock = 0x56616e646f72; // "Vandor"

// The schema's text, written once for both dialects: "{id}" is an identity primary key and
// "{blob}" a column of bytes, filled in by ddlFor.
const char* const kMigration1[] = {
    R"(CREATE TABLE classes (
        id {id},
        name TEXT NOT NULL,
        name_lower TEXT NOT NULL UNIQUE))",
    R"(CREATE TABLE learners (
        id {id},
        name TEXT NOT NULL,
        name_lower TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL,
        class_id BIGINT REFERENCES classes (id),
        program_access INTEGER NOT NULL,
        whole_course_mode INTEGER NOT NULL,
        field4 INTEGER NOT NULL,
        typing_allowed INTEGER NOT NULL,
        dictionary_allowed INTEGER NOT NULL,
        whole_course_allowed INTEGER NOT NULL))",
    // The learner's results file, one row per 548-byte record; the key, type and slot are
    // copied out of the record so that a delivered result finds its record by the index.
    R"(CREATE TABLE results_records (
        learner_id BIGINT NOT NULL REFERENCES learners (id),
        edition TEXT NOT NULL,
        ordinal INTEGER NOT NULL,
        exercise_key TEXT NOT NULL,
        exercise_type INTEGER NOT NULL,
        slot INTEGER NOT NULL,
        record {blob} NOT NULL,
        PRIMARY KEY (learner_id, edition, ordinal)))",
    R"(CREATE INDEX results_records_by_exercise ON results_records
        (learner_id, edition, exercise_key, exercise_type, slot, ordinal))",
    // Every delivered result, its fields in columns for the teacher's exports.
    R"(CREATE TABLE results (
        id {id},
        learner_id BIGINT NOT NULL REFERENCES learners (id),
        edition TEXT NOT NULL,
        received_at TEXT NOT NULL,
        exercise_key TEXT NOT NULL,
        exercise_name TEXT NOT NULL,
        exercise_type INTEGER NOT NULL,
        slot INTEGER NOT NULL,
        level INTEGER NOT NULL,
        score INTEGER NOT NULL,
        attempts INTEGER NOT NULL,
        done INTEGER NOT NULL,
        last_moment TEXT NOT NULL,
        group_code TEXT NOT NULL,
        chosen_title TEXT NOT NULL,
        chosen_mode INTEGER NOT NULL,
        chosen_code TEXT NOT NULL,
        record {blob} NOT NULL))",
    R"(CREATE INDEX results_by_learner ON results (learner_id, id))",
    R"(CREATE TABLE lessons (
        id {id},
        position INTEGER NOT NULL,
        code TEXT NOT NULL,
        name TEXT NOT NULL,
        record {blob} NOT NULL))",
    R"(CREATE TABLE assignments (
        id {id},
        lesson_id BIGINT NOT NULL REFERENCES lessons (id),
        learner_id BIGINT REFERENCES learners (id),
        class_id BIGINT REFERENCES classes (id),
        available_from DOUBLE PRECISION NOT NULL,
        available_at_once INTEGER NOT NULL,
        available_until DOUBLE PRECISION NOT NULL,
        CHECK ((learner_id IS NULL) <> (class_id IS NULL))))",
    R"(CREATE INDEX assignments_by_learner ON assignments (learner_id))",
    R"(CREATE INDEX assignments_by_class ON assignments (class_id))",
    R"(CREATE TABLE open_exercises (
        number INTEGER PRIMARY KEY,
        text {blob} NOT NULL,
        medium_name TEXT NOT NULL,
        medium {blob} NOT NULL))",
    R"(CREATE TABLE open_answers (
        id {id},
        learner_id BIGINT NOT NULL REFERENCES learners (id),
        edition TEXT NOT NULL,
        identifier TEXT NOT NULL,
        title TEXT NOT NULL,
        answer_text TEXT NOT NULL,
        received_at TEXT NOT NULL,
        is_read INTEGER NOT NULL))",
    R"(CREATE INDEX open_answers_by_learner ON open_answers (learner_id, id))",
};

// Teachers of the web page, and the classes each one may see.
const char* const kMigration2[] = {
    R"(CREATE TABLE teachers (
        id {id},
        name TEXT NOT NULL,
        name_lower TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL))",
    R"(CREATE TABLE teacher_classes (
        teacher_id BIGINT NOT NULL REFERENCES teachers (id),
        class_id BIGINT NOT NULL REFERENCES classes (id),
        PRIMARY KEY (teacher_id, class_id)))",
};

// The statements of one schema step, as a half-open range: begin is the first statement and end
// lies one past the last, so arrays of different lengths fit in one table.
struct Migration {
    const char* const* begin;
    const char* const* end;
};

// The place in this table is the version number: the first entry makes version 1, the second
// version 2. A new step goes at the end. A database that has already recorded a version doesn't
// run that entry again, so a change inside an older entry reaches new databases but not existing
// ones.
const Migration kMigrations[] = {
    {std::begin(kMigration1), std::end(kMigration1)},
    {std::begin(kMigration2), std::end(kMigration2)},
};

// Fills in the two placeholders for the chosen database. The same "id {id}" becomes a BIGINT
// identity column on PostgreSQL and an INTEGER PRIMARY KEY on SQLite, where that exact type makes
// the column the row id that insert reads back. AUTOINCREMENT also keeps SQLite from giving a
// deleted row's id to a later row.
QString ddlFor(const char* statement, bool postgres) {
    QString ddl = QString::fromUtf8(statement);
    ddl.replace(QStringLiteral("{id}"),
                postgres ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                         : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    ddl.replace(QStringLiteral("{blob}"),
                postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    return ddl;
}

// Numbers the connections of this process. It is atomic so that storages created on different
// threads at the same moment still get different connection names.
std::atomic<quint64> g_connectionCount{0};

// A null QString or QByteArray is bound as NULL; the columns want an empty value instead.
QVariant text(const QString& value) {
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}
// Record fields arrive as code page 1250 bytes and are stored as Unicode text. A key goes through
// this same conversion when a results file is written and when a single result is looked up in it,
// so the two compare equal.
QVariant text(const std::string& cp1250) {
    return text(FromCp1250(cp1250));
}
// The size is passed along with the data, so zero bytes inside a record are kept instead of ending
// the value.
QVariant bytes(const std::string& value) {
    return QVariant(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
}
// A missing id becomes a NULL that still has the type of a 64-bit integer, to match the BIGINT
// columns it is bound for.
QVariant optionalId(const std::optional<qint64>& id) {
    return id ? QVariant(*id) : QVariant(QMetaType(QMetaType::LongLong));
}
std::string bytesOf(const QVariant& value) {
    // Copies by length for the same reason as bytes does: a fixed-size record may hold zero bytes
    // in its middle.
    const QByteArray array = value.toByteArray();
    return std::string(array.constData(), static_cast<size_t>(array.size()));
}
std::optional<qint64> optionalIdOf(const QVariant& value) {
    // NULL has to be told apart before the conversion, because toLongLong would turn it into 0,
    // which looks like an id.
    if (value.isNull()) return std::nullopt;
    return value.toLongLong();
}

// The moment in UTC to the second, in ISO form with a closing "Z". Texts of this fixed shape sort
// in time order. It is the form of the received_at and applied_at columns, unlike isoMoment, which
// writes local time without a zone.
QString utcNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The day count as local date and time, "yyyy-MM-ddTHH:mm:ss", for exports.
QString isoMoment(double days) {
    const TDateAndTime moment = DateAndTimeOfDayCount(days);
    return moment.Date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
           moment.Time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// The connection and the state that belongs to it. The statement cache and the inTransaction flag
// have no lock, and a Qt SQL connection is tied to a thread, so one storage is for one thread at a
// time. The public functions go through the helpers here, which keep the flag, the cache and the
// error messages consistent.
struct TServerStorage::Private {
    // The key of this connection in Qt's process-wide list of connections; the destructor needs it
    // to take the connection out again.
    QString connectionName;
    QSqlDatabase db;
    bool postgres = false;
    QString password;    // kept only to blank it out of driver messages
    QString description; // the database without its password, for messages
    // True from a successful BEGIN until the outermost work has returned or thrown. Nested calls,
    // Savepoint and Checkpoint decide by it.
    bool inTransaction = false;
    // Counts the schema steps this storage ran itself; it stays 0 when the database was already up
    // to date or another process did the work first.
    int migrationsRun = 0;
    // Set once SQLite's own checkpoints are turned off; from then on Checkpoint does the copying.
    // It stays false on PostgreSQL.
    bool checkpointsByCaller = false;
    QElapsedTimer sinceCheckpoint;
    // Prepared once per connection, by their text (a std::map keeps references stable).
    std::map<QString, QSqlQuery> statements;

    // Builds messages of the form "opening the database (school.db): driver's text". The driver's
    // text may quote the connection settings, so the password is blanked out before the text goes
    // anywhere. The three parts are put in by one arg call, so a "%1" inside the driver's text is
    // not taken for a placeholder.
    [[noreturn]] void fail(const QString& what, const QSqlError& error) const {
        QString driverText = error.text();
        if (!password.isEmpty()) driverText.replace(password, QStringLiteral("***"));
        throw TStorageError(QStringLiteral("%1 (%2): %3")
                                .arg(what, description, driverText.trimmed())
                                .toStdString());
    }

    // Gives the one statement kept for this SQL text, preparing it on first use. Two calls with
    // the same text share the same query object, so running it again discards rows that the first
    // caller has not read yet. SQL text should therefore stay constant and carry its values as
    // "?"; text with values written into it would add an entry for each value.
    QSqlQuery& prepared(const QString& sql) {
        auto found = statements.find(sql);
        if (found != statements.end()) return found->second;
        QSqlQuery query(db);
        // Rows are read once from first to last, so the driver need not keep the ones already
        // passed. This has to be set before the statement runs.
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(QStringLiteral("preparing \"%1\"").arg(sql.simplified()), query.lastError());
        return statements.emplace(sql, std::move(query)).first->second;
    }

    // Runs a prepared statement with these values for its "?" in order.
    QSqlQuery& run(const QString& what, const QString& sql,
                   std::initializer_list<QVariant> values) {
        QSqlQuery& query = prepared(sql);
        int position = 0;
        for (const QVariant& value : values)
            query.bindValue(position++, value);
        if (!query.exec()) fail(what, query.lastError());
        return query;
    }

    // Runs an INSERT and gives the new row's id.
    qint64 insert(const QString& what, const QString& sql, std::initializer_list<QVariant> values) {
        if (postgres) {
            QSqlQuery& query = run(what, sql + QStringLiteral(" RETURNING id"), values);
            if (!query.next()) fail(what, query.lastError());
            const qint64 id = query.value(0).toLongLong();
            query.finish();
            return id;
        }
        QSqlQuery& query = run(what, sql, values);
        const qint64 id = query.lastInsertId().toLongLong();
        query.finish();
        return id;
    }

    // An UPDATE of one row that must exist.
    void updateOne(const QString& what, const QString& sql,
                   std::initializer_list<QVariant> values) {
        QSqlQuery& query = run(what, sql, values);
        // The count belongs to the result just made, so it is taken before finish releases that
        // result.
        const int affected = query.numRowsAffected();
        query.finish();
        if (affected < 1)
            throw TStorageError(QStringLiteral("%1: there is no such row").arg(what).toStdString());
    }

    // A statement that is not prepared: transaction control, pragmas, the schema.
    void execute(const QString& what, const QString& sql) {
        QSqlQuery query(db);
        if (!query.exec(sql)) fail(what, query.lastError());
    }

    // A statement of transaction control that runs for every command: prepared once on SQLite
    // (PostgreSQL's driver takes it as it is).
    void control(const QString& what, const QString& sql) {
        if (postgres) {
            execute(what, sql);
            return;
        }
        QSqlQuery& query = prepared(sql);
        if (!query.exec()) fail(what, query.lastError());
        // Resets the statement, so that it can run again and doesn't stay active while later
        // statements run.
        query.finish();
    }

    void begin() {
        // SQLite: take the write lock at once, so that two writers wait for each other (the
        // busy timeout) instead of failing when one of them upgrades a read lock.
        execute(QStringLiteral("beginning a transaction"),
                postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    }

    // Used when another error is already on its way to the caller. A failure of the rollback
    // itself is ignored so that it cannot hide that first error.
    void rollbackQuietly() {
        QSqlQuery query(db);
        query.exec(QStringLiteral("ROLLBACK"));
    }

    // Runs work between BEGIN and COMMIT, or inside the transaction that is already open. This
    // lets a function such as AddLearner be used alone or as a part of a larger transaction. A
    // nested call has no rollback of its own: its exception has to reach the outermost call to
    // undo anything. Code that catches it earlier keeps the half-done changes unless they were
    // made inside Savepoint.
    void transaction(const std::function<void()>& work) {
        if (inTransaction) { // the caller's transaction holds it already
            work();
            return;
        }
        // BEGIN stands outside the try block: if it fails there is nothing to roll back, and the
        // flag is still false.
        begin();
        inTransaction = true;
        try {
            work();
        } catch (...) {
            // The flag is cleared before the exception goes on, so the storage can start a new
            // transaction after a failed one.
            inTransaction = false;
            rollbackQuietly();
            throw;
        }
        inTransaction = false;
        QSqlQuery commit(db);
        // A COMMIT that fails can leave the transaction open, for example when SQLite is busy. The
        // rollback ends it, so that the next BEGIN doesn't fail, and the error reported is the one
        // the COMMIT gave.
        if (!commit.exec(QStringLiteral("COMMIT"))) {
            const QSqlError error = commit.lastError();
            rollbackQuietly();
            fail(QStringLiteral("committing a transaction"), error);
        }
    }

    void openSqlite(const QString& path);
    void openPostgres(const QString& address);
    void migrate();
    int schemaVersion();
};

// Opens the database file and sets up this connection. Most of these settings last only as long as
// the connection, so they are made again at each opening. The name of the file serves as the
// description in error messages.
void TServerStorage::Private::openSqlite(const QString& path) {
    description = path;
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (!db.isValid())
        throw TStorageError("the SQLite driver of Qt Sql is not available (" + path.toStdString() +
                            ")");
    db.setDatabaseName(path);
    // A writer waits up to 5 s for another connection's write lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) fail(QStringLiteral("opening the database"), db.lastError());
    // Pragmas run outside any transaction (foreign_keys does nothing inside one).
    execute(QStringLiteral("setting WAL mode"), QStringLiteral("PRAGMA journal_mode = WAL"));
    // In WAL mode this setting flushes to disk at checkpoints and not at each commit. A power cut
    // may lose the latest commits, but the database stays consistent.
    execute(QStringLiteral("setting the synchronous mode"),
            QStringLiteral("PRAGMA synchronous = NORMAL"));
    // SQLite leaves foreign keys unchecked unless a connection asks for them. Without this line
    // the REFERENCES clauses of the schema would have no effect here, while PostgreSQL enforces
    // them.
    execute(QStringLiteral("turning foreign keys on"), QStringLiteral("PRAGMA foreign_keys = ON"));
    // A delivered result touches pages all over the learners' files: up to 64 MiB of them stay
    // in memory instead of the default 2 MiB, which a class outgrows.
    execute(QStringLiteral("setting the cache size"), QStringLiteral("PRAGMA cache_size = -65536"));
}

// Takes the address apart and connects. The password and the description are set first, because
// fail uses both: one to blank out, the other to name the database. A missing database name or an
// unknown parameter is refused before any connection is tried.
void TServerStorage::Private::openPostgres(const QString& address) {
    postgres = true;
    const QUrl url(address, QUrl::StrictMode);
    password = url.password(QUrl::FullyDecoded);
    description = url.toString(QUrl::RemovePassword);
    if (!url.isValid())
        throw TStorageError("the database address is not a valid URL: " +
                            url.toString(QUrl::RemovePassword).toStdString());
    QString host = url.host(QUrl::FullyDecoded);
    const QUrlQuery query(url);
    // "host" is the one parameter understood here, and it replaces the host from the address
    // itself. Any other parameter ends the opening with an error that names it, so it is not
    // passed over in silence.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            host = value; // a socket directory, as libpq reads it
        else
            throw TStorageError("unknown parameter \"" + key.toStdString() +
                                "\" in the database address " + description.toStdString());
    }
    QString database = url.path(QUrl::FullyDecoded);
    // The path of the address starts with a slash that is not part of the name: "/school" means
    // the database "school". A path of "/" alone leaves an empty name, which the next check
    // refuses.
    if (database.startsWith(QLatin1Char('/'))) database.remove(0, 1);
    if (database.isEmpty())
        throw TStorageError("the database address names no database: " + description.toStdString());

    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid())
        throw TStorageError("the PostgreSQL driver of Qt Sql is not available (" +
                            description.toStdString() + ")");
    db.setDatabaseName(database);
    // Parts that the address leaves out are not set at all, so libpq falls back on its own
    // defaults for them. QUrl gives -1 for a missing port, which is why the port is compared with
    // 0.
    if (!host.isEmpty()) db.setHostName(host);
    if (url.port() > 0) db.setPort(url.port());
    if (!url.userName().isEmpty()) db.setUserName(url.userName(QUrl::FullyDecoded));
    // Without a password in the address libpq looks in ~/.pgpass.
    if (!password.isEmpty()) db.setPassword(password);
    if (!db.open()) fail(QStringLiteral("connecting to the database"), db.lastError());
    // "already exists, skipping" notices of the migrations would only clutter the log.
    execute(QStringLiteral("setting the message level"),
            QStringLiteral("SET client_min_messages TO WARNING"));
}

// Gives the highest version recorded, or 0 for a table without rows. The schema_version table must
// exist already; migrate creates it before the first call.
int TServerStorage::Private::schemaVersion() {
    QSqlQuery& query =
        run(QStringLiteral("reading the schema version"),
            QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version"), {});
    const int version = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    return version;
}

// Brings the schema up to date, one transaction for each version. With version 1 recorded and two
// known, the first turn finds 1 >= 1 and does nothing, and the second runs kMigrations[1] and
// records 2. Schema statements are transactional on both databases, so a step that fails leaves no
// half-made tables, and the next opening resumes at that step.
void TServerStorage::Private::migrate() {
    const int latest = static_cast<int>(std::size(kMigrations));
    for (int number = 1; number <= latest; ++number) {
        transaction([&] {
            // PostgreSQL: a second process waits here until the first one has committed,
            // then finds the migration done. SQLite's write lock does the same.
            if (postgres)
                run(QStringLiteral("waiting for the migration lock"),
                    QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kMigrationLock})
                    .finish();
            execute(QStringLiteral("creating the schema_version table"),
                    QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                                   "version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)"));
            // The version is read after the lock is held. Read any earlier, it could miss a step
            // that another process was just finishing, and the tables would be created twice.
            // Returning here still commits, which also ends the wait of the next process.
            if (schemaVersion() >= number) return;
            const Migration& migration = kMigrations[number - 1];
            for (auto statement = migration.begin; statement != migration.end; ++statement)
                execute(QStringLiteral("running migration %1").arg(number),
                        ddlFor(*statement, postgres));
            run(QStringLiteral("recording migration %1").arg(number),
                QStringLiteral("INSERT INTO schema_version (version, applied_at) VALUES (?, ?)"),
                {number, utcNow()})
                .finish();
            ++migrationsRun;
        });
    }
    // The schema changed under statements prepared so far (the version's).
    statements.clear();
}

// Only picks a connection name. Qt keeps connections in one list by name, and adding a second one
// under the same name would replace the first, so each storage needs its own.
TServerStorage::TServerStorage() : d(std::make_unique<Private>()) {
    d->connectionName = QStringLiteral("vandorel-storage-%1").arg(++g_connectionCount);
}

// The order matters: Qt expects no query or database handle to be using a connection when it is
// removed. The statements go first, then the connection is closed and its handle replaced by an
// empty one. The name is copied at the start because it lives in the object that d.reset()
// destroys.
TServerStorage::~TServerStorage() {
    const QString name = d->connectionName;
    d->statements.clear();
    if (d->db.isOpen()) d->db.close();
    d->db = QSqlDatabase();
    d.reset();
    if (QSqlDatabase::contains(name)) QSqlDatabase::removeDatabase(name);
}

// Picks the database by the start of the text; anything without a known prefix is taken as the
// path of an SQLite file. If connecting or migrating throws, the half-opened storage is destroyed,
// which closes and removes its connection.
std::unique_ptr<TServerStorage> TServerStorage::Open(const QString& database) {
    std::unique_ptr<TServerStorage> storage(new TServerStorage);
    if (database.startsWith(QLatin1String("postgresql://")) ||
        database.startsWith(QLatin1String("postgres://")))
        storage->d->openPostgres(database);
    else if (database.startsWith(QLatin1String("sqlite:")))
        storage->d->openSqlite(database.mid(7));
    else
        storage->d->openSqlite(database);
    storage->d->migrate();
    return storage;
}

int TServerStorage::SchemaVersion() {
    return d->schemaVersion();
}

int TServerStorage::LatestSchemaVersion() {
    return static_cast<int>(std::size(kMigrations));
}

int TServerStorage::MigrationsRunAtOpen() const {
    return d->migrationsRun;
}

bool TServerStorage::IsPostgres() const {
    return d->postgres;
}

// Turns off SQLite's automatic checkpoints, which would otherwise run inside whichever commit
// makes the log long enough. After this call someone must call Checkpoint regularly, since the
// write-ahead log grows until it is copied. On PostgreSQL, or when called a second time, it does
// nothing.
void TServerStorage::TakeOverCheckpoints() {
    if (d->postgres || d->checkpointsByCaller) return;
    d->execute(QStringLiteral("taking over the checkpoints"),
               QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    d->checkpointsByCaller = true;
    d->sinceCheckpoint.start();
}

// Meant to be called often: unless the checkpoints were taken over and the interval has passed, it
// returns at once. A call inside a transaction is skipped too.
void TServerStorage::Checkpoint() {
    // Every 50 ms: a short copy of what was written meanwhile, and one flush to disk.
    constexpr qint64 kIntervalMs = 50;
    if (!d->checkpointsByCaller || d->inTransaction || d->sinceCheckpoint.elapsed() < kIntervalMs)
        return;
    // The timer restarts before the attempt, so a failing checkpoint is also tried at most once in
    // an interval.
    d->sinceCheckpoint.start();
    // A copy that fails is tried again at the next turn; the log only grows meanwhile.
    QSqlQuery checkpoint(d->db);
    // PASSIVE copies what it can without waiting for readers or writers, so the call doesn't block
    // on another connection; pages still in use are left for a later turn.
    checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

void TServerStorage::Transaction(const std::function<void()>& work) {
    d->transaction(work);
}

// Lets one piece of work inside an open transaction fail without losing the rest. When work
// throws, its changes are undone and the exception goes on. The caller has to catch it inside the
// transaction's own work, or the whole transaction is rolled back after all. On PostgreSQL this is
// also what makes the transaction usable again after a failed statement.
void TServerStorage::Savepoint(const std::function<void()>& work) {
    if (!d->inTransaction)
        throw TStorageError("a savepoint outside a transaction (" + d->description.toStdString() +
                            ")");
    d->control(QStringLiteral("marking a savepoint"), QStringLiteral("SAVEPOINT command"));
    try {
        work();
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint itself in place. The RELEASE
        // after it removes the savepoint, so that they don't pile up over a long transaction with
        // many failed commands.
        d->control(QStringLiteral("undoing a command"),
                   QStringLiteral("ROLLBACK TO SAVEPOINT command"));
        d->control(QStringLiteral("undoing a command"),
                   QStringLiteral("RELEASE SAVEPOINT command"));
        throw;
    }
    d->control(QStringLiteral("keeping a command"), QStringLiteral("RELEASE SAVEPOINT command"));
}

// ---- Learners and classes

namespace {

// The order of these columns is the order of the positions in learnerOf. A column added or moved
// here has to be changed there too.
const QString kLearnerColumns =
    QStringLiteral("id, name, password_hash, class_id, program_access, whole_course_mode, field4, "
                   "typing_allowed, dictionary_allowed, whole_course_allowed");

TServerLearner learnerOf(const QSqlQuery& query) {
    TServerLearner learner;
    learner.Id = query.value(0).toLongLong();
    learner.Name = query.value(1).toString();
    learner.PasswordHash = query.value(2).toString();
    // A learner without a class has NULL here, which becomes an empty optional and not class 0.
    learner.ClassId = optionalIdOf(query.value(3));
    learner.ProgramAccess = query.value(4).toInt() != 0;
    learner.WholeCourseMode = query.value(5).toInt();
    learner.Field4 = query.value(6).toInt();
    learner.TypingAllowed = query.value(7).toInt();
    learner.DictionaryAllowed = query.value(8).toInt();
    learner.WholeCourseAllowed = query.value(9).toInt() != 0;
    return learner;
}

// Names are compared in Unicode lower case, the same on both databases (SQLite's lower()
// knows only ASCII letters).
QString nameKey(const QString& name) {
    return name.toLower();
}

} // namespace

// An unknown name gives an empty optional, not an error. The learner is copied out before finish,
// because the query is shared with the next call.
std::optional<TServerLearner> TServerStorage::FindLearner(const QString& name) {
    QSqlQuery& query =
        d->run(QStringLiteral("finding a learner"),
               QStringLiteral("SELECT %1 FROM learners WHERE name_lower = ?").arg(kLearnerColumns),
               {text(nameKey(name))});
    std::optional<TServerLearner> learner;
    if (query.next()) learner = learnerOf(query);
    query.finish();
    return learner;
}

std::optional<TServerLearner> TServerStorage::LearnerById(qint64 id) {
    QSqlQuery& query =
        d->run(QStringLiteral("reading a learner"),
               QStringLiteral("SELECT %1 FROM learners WHERE id = ?").arg(kLearnerColumns), {id});
    std::optional<TServerLearner> learner;
    if (query.next()) learner = learnerOf(query);
    query.finish();
    return learner;
}

std::vector<TServerLearner> TServerStorage::Learners() {
    QSqlQuery& query = d->run(
        QStringLiteral("listing the learners"),
        QStringLiteral("SELECT %1 FROM learners ORDER BY name_lower, id").arg(kLearnerColumns), {});
    std::vector<TServerLearner> learners;
    while (query.next())
        learners.push_back(learnerOf(query));
    query.finish();
    return learners;
}

// The id in the given record is ignored; the database assigns one and it is returned. The lookup
// and the insert share a transaction, which on SQLite already holds the write lock, so no other
// writer can take the name in between. The UNIQUE column behind the check would still refuse a
// duplicate, with the driver's message instead of this one.
qint64 TServerStorage::AddLearner(const TServerLearner& learner) {
    qint64 id = 0;
    d->transaction([&] {
        if (FindLearner(learner.Name))
            throw TStorageError("adding the learner \"" + learner.Name.toStdString() +
                                "\": the name is taken (letter case aside)");
        id = d->insert(QStringLiteral("adding a learner"),
                       QStringLiteral("INSERT INTO learners (name, name_lower, password_hash, "
                                      "class_id, program_access, whole_course_mode, field4, "
                                      "typing_allowed, dictionary_allowed, whole_course_allowed) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {text(learner.Name), text(nameKey(learner.Name)), text(learner.PasswordHash),
                        optionalId(learner.ClassId), int(learner.ProgramAccess),
                        learner.WholeCourseMode, learner.Field4, learner.TypingAllowed,
                        learner.DictionaryAllowed, int(learner.WholeCourseAllowed)});
    });
    return id;
}

// Writes the whole record, password hash and class included, so the caller should start from a
// freshly read learner; an old copy would put old values back. A new name that another learner
// already has is refused by the UNIQUE column, and an unknown id throws.
void TServerStorage::UpdateLearner(const TServerLearner& learner) {
    d->updateOne(QStringLiteral("updating learner %1").arg(learner.Id),
                 QStringLiteral("UPDATE learners SET name = ?, name_lower = ?, password_hash = ?, "
                                "class_id = ?, program_access = ?, whole_course_mode = ?, "
                                "field4 = ?, typing_allowed = ?, dictionary_allowed = ?, "
                                "whole_course_allowed = ? WHERE id = ?"),
                 {text(learner.Name), text(nameKey(learner.Name)), text(learner.PasswordHash),
                  optionalId(learner.ClassId), int(learner.ProgramAccess), learner.WholeCourseMode,
                  learner.Field4, learner.TypingAllowed, learner.DictionaryAllowed,
                  int(learner.WholeCourseAllowed), learner.Id});
}

// Changes the hash alone, so it cannot overwrite other settings of the learner with old values, as
// a full update could. The text is stored as given; any hashing has been done by the caller.
void TServerStorage::SetPasswordHash(qint64 learnerId, const QString& hash) {
    d->updateOne(QStringLiteral("setting the password of learner %1").arg(learnerId),
                 QStringLiteral("UPDATE learners SET password_hash = ? WHERE id = ?"),
                 {text(hash), learnerId});
}

// There is no check for the name beforehand: a class whose name differs only in letter case fails
// on the UNIQUE column, and the caller gets that as a TStorageError.
qint64 TServerStorage::AddClass(const QString& name) {
    return d->insert(QStringLiteral("adding the class \"%1\"").arg(name),
                     QStringLiteral("INSERT INTO classes (name, name_lower) VALUES (?, ?)"),
                     {text(name), text(nameKey(name))});
}

std::optional<TServerClass> TServerStorage::FindClass(const QString& name) {
    QSqlQuery& query = d->run(QStringLiteral("finding a class"),
                              QStringLiteral("SELECT id, name FROM classes WHERE name_lower = ?"),
                              {text(nameKey(name))});
    std::optional<TServerClass> found;
    if (query.next()) found = TServerClass{query.value(0).toLongLong(), query.value(1).toString()};
    query.finish();
    return found;
}

std::vector<TServerClass> TServerStorage::Classes() {
    QSqlQuery& query =
        d->run(QStringLiteral("listing the classes"),
               QStringLiteral("SELECT id, name FROM classes ORDER BY name_lower, id"), {});
    std::vector<TServerClass> classes;
    while (query.next())
        classes.push_back({query.value(0).toLongLong(), query.value(1).toString()});
    query.finish();
    return classes;
}

// ---- Teachers

qint64 TServerStorage::AddTeacher(const QString& name, const QString& passwordHash) {
    return d->insert(QStringLiteral("adding the teacher \"%1\"").arg(name),
                     QStringLiteral("INSERT INTO teachers (name, name_lower, password_hash) "
                                    "VALUES (?, ?, ?)"),
                     {text(name), text(nameKey(name)), text(passwordHash)});
}

namespace {
// Takes the first row, if there is one, and finishes the shared query for both teacher lookups.
// The SELECT must give id, name and password hash in this order.
std::optional<TServerTeacher> teacherFrom(QSqlQuery& query) {
    std::optional<TServerTeacher> found;
    if (query.next())
        found = TServerTeacher{query.value(0).toLongLong(), query.value(1).toString(),
                               query.value(2).toString()};
    query.finish();
    return found;
}
} // namespace

std::optional<TServerTeacher> TServerStorage::FindTeacher(const QString& name) {
    return teacherFrom(
        d->run(QStringLiteral("finding a teacher"),
               QStringLiteral("SELECT id, name, password_hash FROM teachers WHERE name_lower = ?"),
               {text(nameKey(name))}));
}

std::optional<TServerTeacher> TServerStorage::TeacherById(qint64 id) {
    return teacherFrom(
        d->run(QStringLiteral("finding a teacher"),
               QStringLiteral("SELECT id, name, password_hash FROM teachers WHERE id = ?"), {id}));
}

void TServerStorage::SetTeacherPasswordHash(qint64 teacherId, const QString& hash) {
    d->updateOne(QStringLiteral("setting teacher %1's password").arg(teacherId),
                 QStringLiteral("UPDATE teachers SET password_hash = ? WHERE id = ?"),
                 {text(hash), teacherId});
}

// Granting a class a second time changes nothing. The lookup comes first because the pair is the
// primary key, and a second INSERT of it would fail and, on PostgreSQL, break off the transaction
// around it.
void TServerStorage::GrantClass(qint64 teacherId, qint64 classId) {
    QSqlQuery& known = d->run(QStringLiteral("checking a teacher's classes"),
                              QStringLiteral("SELECT 1 FROM teacher_classes WHERE teacher_id = ? "
                                             "AND class_id = ?"),
                              {teacherId, classId});
    const bool already = known.next();
    known.finish();
    if (already) return;
    d->run(QStringLiteral("giving a teacher a class"),
           QStringLiteral("INSERT INTO teacher_classes (teacher_id, class_id) VALUES (?, ?)"),
           {teacherId, classId})
        .finish();
}

// Goes through the join table, so a teacher without any granted class gets an empty list, as an
// unknown teacher id does.
std::vector<TServerClass> TServerStorage::TeacherClasses(qint64 teacherId) {
    QSqlQuery& query = d->run(QStringLiteral("listing a teacher's classes"),
                              QStringLiteral("SELECT c.id, c.name FROM classes c JOIN "
                                             "teacher_classes t ON t.class_id = c.id WHERE "
                                             "t.teacher_id = ? ORDER BY c.name_lower, c.id"),
                              {teacherId});
    std::vector<TServerClass> classes;
    while (query.next())
        classes.push_back({query.value(0).toLongLong(), query.value(1).toString()});
    query.finish();
    return classes;
}

// ---- The learner's results file

std::optional<std::string> TServerStorage::ResultsFile(qint64 learnerId, const QString& edition) {
    QSqlQuery& query =
        d->run(QStringLiteral("reading the results file"),
               QStringLiteral("SELECT record FROM results_records WHERE learner_id = "
                              "? AND edition = ? ORDER BY ordinal"),
               {learnerId, text(edition)});
    std::optional<std::string> file;
    while (query.next()) {
        if (!file) file.emplace();
        *file += bytesOf(query.value(0));
    }
    query.finish();
    return file;
}

// Swaps the whole file for a new one. The old rows are deleted and the new ones written in a
// single transaction, so a record that cannot be decoded or stored leaves the old file as it was.
// Other editions of the same learner are not touched.
void TServerStorage::ReplaceResultsFile(qint64 learnerId, const QString& edition,
                                        const std::string& bytes) {
    // Checked before anything is deleted. With records of 548 bytes, a file of 1,096 bytes holds
    // two, while 1,100 bytes leave a remainder of 4 and are refused. Zero bytes pass and empty the
    // file.
    if (bytes.size() % kCW_InfoSize != 0)
        throw TStorageError("a results file of " + std::to_string(bytes.size()) +
                            " bytes is not a sequence of whole records");
    d->transaction([&] {
        d->run(QStringLiteral("emptying the results file"),
               QStringLiteral("DELETE FROM results_records WHERE learner_id = ? AND edition = ?"),
               {learnerId, text(edition)})
            .finish();
        // Ordinals count from 1 while offsets count from 0: in a file of two 548-byte records,
        // offset 0 gets ordinal 1 and offset 548 gets ordinal 2.
        for (size_t offset = 0, ordinal = 1; offset < bytes.size();
             offset += kCW_InfoSize, ++ordinal) {
            const std::string record = bytes.substr(offset, kCW_InfoSize);
            // Decoded only to fill the search columns. The record column gets the original bytes,
            // so ResultsFile returns exactly what was put in. The parameter hides the helper named
            // bytes, hence the "::" in the call.
            const TCW_Info info = DecodeCW_Info(record);
            d->run(QStringLiteral("writing the results file"),
                   QStringLiteral("INSERT INTO results_records (learner_id, edition, ordinal, "
                                  "exercise_key, exercise_type, slot, record) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {learnerId, text(edition), qint64(ordinal), text(info.Key), info.Type, info.Slot,
                    ::bytes(record)})
                .finish();
        }
    });
}

// Keeps a result in two places: a new row in the results history, and the matching record of the
// learner's results file. Both happen in one transaction, so neither is stored without the other.
// The return value tells whether the file had such a record; false still means that the result is
// kept in the history.
bool TServerStorage::StoreResult(qint64 learnerId, const QString& edition, const TCW_Info& record) {
    const std::string encoded = EncodeCW_Info(record);
    bool found = false;
    d->transaction([&] {
        d->run(QStringLiteral("storing a result"),
               QStringLiteral("INSERT INTO results (learner_id, edition, received_at, "
                              "exercise_key, exercise_name, exercise_type, slot, level, score, "
                              "attempts, done, last_moment, group_code, chosen_title, "
                              "chosen_mode, chosen_code, record) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {learnerId, text(edition), utcNow(), text(record.Key), text(record.StoredName),
                record.Type, record.Slot, record.Level, record.Score, record.Attempts, record.Done,
                isoMoment(record.LastMoment), text(record.GroupCode), text(record.ChosenTitle),
                record.ChosenMode, text(record.ChosenCode), bytes(encoded)})
            .finish();
        // If a file holds several records with the same key, type and slot, the last one is
        // replaced: with matches at ordinals 2 and 5, record 5 changes and 2 stays. With no match
        // MAX gives NULL, the comparison with it is true for no row, and nothing is updated. The
        // file is not extended in that case.
        QSqlQuery& update = d->run(
            QStringLiteral("putting a result into the results file"),
            QStringLiteral("UPDATE results_records SET record = ? WHERE learner_id = ? AND "
                           "edition = ? AND ordinal = (SELECT MAX(ordinal) FROM results_records "
                           "WHERE learner_id = ? AND edition = ? AND exercise_key = ? AND "
                           "exercise_type = ? AND slot = ?)"),
            {bytes(encoded), learnerId, text(edition), learnerId, text(edition), text(record.Key),
             record.Type, record.Slot});
        // At most one row can match, because learner, edition and ordinal form the primary key.
        // The count has to be read before finish.
        found = update.numRowsAffected() > 0;
        update.finish();
    });
    return found;
}

// With a learner id it lists that learner's results, without one everybody's, in the order they
// were stored. The fields come from decoding the stored record; the separate columns for exports
// are not read back here.
std::vector<TServerResult> TServerStorage::Results(std::optional<qint64> learnerId) {
    const QString columns = QStringLiteral("SELECT id, learner_id, edition, received_at, record "
                                           "FROM results ");
    QSqlQuery& query =
        learnerId
            ? d->run(QStringLiteral("listing the results"),
                     columns + QStringLiteral("WHERE learner_id = ? ORDER BY id"), {*learnerId})
            : d->run(QStringLiteral("listing the results"), columns + QStringLiteral("ORDER BY id"),
                     {});
    std::vector<TServerResult> results;
    while (query.next()) {
        TServerResult result;
        result.Id = query.value(0).toLongLong();
        result.LearnerId = query.value(1).toLongLong();
        result.Edition = query.value(2).toString();
        result.ReceivedAt = query.value(3).toString();
        result.Record = DecodeCW_Info(bytesOf(query.value(4)));
        results.push_back(std::move(result));
    }
    query.finish();
    return results;
}

// ---- Lessons and assignments

qint64 TServerStorage::AddLesson(const TLessonRecord& record) {
    qint64 id = 0;
    d->transaction([&] {
        QSqlQuery& last =
            d->run(QStringLiteral("finding the end of the lessons"),
                   QStringLiteral("SELECT COALESCE(MAX(position), 0) FROM lessons"), {});
        const int position = last.next() ? last.value(0).toInt() + 1 : 1;
        last.finish();
        id = d->insert(QStringLiteral("adding a lesson"),
                       QStringLiteral("INSERT INTO lessons (position, code, name, record) "
                                      "VALUES (?, ?, ?, ?)"),
                       {position, text(record.LessonCode), text(record.LessonName),
                        bytes(EncodeLessonRecord(record))});
    });
    return id;
}

// The code and name columns are copies of fields in the record and are written together with it,
// so that they stay in step. Positions are not checked for duplicates; the lists order lessons
// with equal positions by id.
void TServerStorage::UpdateLesson(const TServerLesson& lesson) {
    d->updateOne(QStringLiteral("updating lesson %1").arg(lesson.Id),
                 QStringLiteral("UPDATE lessons SET position = ?, code = ?, name = ?, record = ? "
                                "WHERE id = ?"),
                 {lesson.Position, text(lesson.Record.LessonCode), text(lesson.Record.LessonName),
                  bytes(EncodeLessonRecord(lesson.Record)), lesson.Id});
}

// The assignments go first because they refer to the lesson, and the foreign key would refuse to
// delete a lesson that still has some. One transaction keeps a failure from removing the
// assignments alone. An unknown id deletes nothing and is not an error.
void TServerStorage::DeleteLesson(qint64 lessonId) {
    d->transaction([&] {
        d->run(QStringLiteral("deleting the assignments of a lesson"),
               QStringLiteral("DELETE FROM assignments WHERE lesson_id = ?"), {lessonId})
            .finish();
        d->run(QStringLiteral("deleting a lesson"),
               QStringLiteral("DELETE FROM lessons WHERE id = ?"), {lessonId})
            .finish();
    });
}

// Sorted by the teacher's positions, with the id to settle ties, so the order is the same at each
// call.
std::vector<TServerLesson> TServerStorage::Lessons() {
    QSqlQuery& query = d->run(
        QStringLiteral("listing the lessons"),
        QStringLiteral("SELECT id, position, record FROM lessons ORDER BY position, id"), {});
    std::vector<TServerLesson> lessons;
    while (query.next())
        lessons.push_back({query.value(0).toLongLong(), query.value(1).toInt(),
                           DecodeLessonRecord(bytesOf(query.value(2)))});
    query.finish();
    return lessons;
}

qint64 TServerStorage::AddAssignment(const TServerAssignment& assignment) {
    // The two sides are equal when both ids are given or when both are missing, and both cases are
    // refused. The table's CHECK holds the same rule; testing here gives a clearer message and
    // comes before any SQL runs.
    if (assignment.LearnerId.has_value() == assignment.ClassId.has_value())
        throw TStorageError("an assignment goes to one learner or to one class");
    return d->insert(QStringLiteral("adding an assignment"),
                     QStringLiteral("INSERT INTO assignments (lesson_id, learner_id, class_id, "
                                    "available_from, available_at_once, available_until) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {assignment.LessonId, optionalId(assignment.LearnerId),
                      optionalId(assignment.ClassId), assignment.AvailableFrom,
                      int(assignment.AvailableAtOnce), assignment.AvailableUntil});
}

// Nothing else in the schema refers to an assignment, so one DELETE is enough. An id that is
// already gone is not an error.
void TServerStorage::DeleteAssignment(qint64 assignmentId) {
    d->run(QStringLiteral("deleting an assignment"),
           QStringLiteral("DELETE FROM assignments WHERE id = ?"), {assignmentId})
        .finish();
}

std::vector<TServerAssignment> TServerStorage::Assignments() {
    QSqlQuery& query = d->run(QStringLiteral("listing the assignments"),
                              QStringLiteral("SELECT id, lesson_id, learner_id, class_id, "
                                             "available_from, available_at_once, available_until "
                                             "FROM assignments ORDER BY id"),
                              {});
    std::vector<TServerAssignment> assignments;
    while (query.next()) {
        TServerAssignment assignment;
        assignment.Id = query.value(0).toLongLong();
        assignment.LessonId = query.value(1).toLongLong();
        // One of these two is empty in each row, by the table's CHECK.
        assignment.LearnerId = optionalIdOf(query.value(2));
        assignment.ClassId = optionalIdOf(query.value(3));
        assignment.AvailableFrom = query.value(4).toDouble();
        assignment.AvailableAtOnce = query.value(5).toInt() != 0;
        assignment.AvailableUntil = query.value(6).toDouble();
        assignments.push_back(assignment);
    }
    query.finish();
    return assignments;
}

// Gives the lessons a learner may have, without repeats, and the assignments that point at them by
// number. Rows for the lessons with ids 7, 7 and 9 give two lessons, and assignments with the
// lesson numbers 1, 1 and 2. For a learner without a class the inner SELECT gives NULL, which
// matches no row, so just the learner's own assignments remain.
std::pair<std::vector<TLessonRecord>, std::vector<TAssignmentRecord>>
TServerStorage::LessonsFor(qint64 learnerId) {
    std::pair<std::vector<TLessonRecord>, std::vector<TAssignmentRecord>> answer;
    // The assignment rows of the learner and of the learner's class, in the teacher's
    // order of their lessons; a lesson given twice is numbered once. One statement: it
    // sees one state of the database.
    QSqlQuery& query =
        d->run(QStringLiteral("listing the lessons of a learner"),
               QStringLiteral("SELECT l.id, l.record, a.available_from, a.available_at_once, "
                              "a.available_until FROM assignments a JOIN lessons l ON l.id = "
                              "a.lesson_id WHERE a.learner_id = ? OR a.class_id = (SELECT class_id "
                              "FROM learners WHERE id = ?) ORDER BY l.position, l.id, a.id"),
               {learnerId, learnerId});
    qint64 lastLesson = 0;
    while (query.next()) {
        const qint64 lessonId = query.value(0).toLongLong();
        // Comparing with the row before is enough, because the sort by position and then by lesson
        // id puts rows of one lesson next to each other. The test for an empty list makes the
        // first row start a lesson whatever its id is.
        if (answer.first.empty() || lessonId != lastLesson) {
            answer.first.push_back(DecodeLessonRecord(bytesOf(query.value(1))));
            lastLesson = lessonId;
        }
        TAssignmentRecord assignment;
        // Numbers count from 1, as a position in the returned list: the size just after the lesson
        // was added is the number of that lesson.
        assignment.LessonNumber = static_cast<int>(answer.first.size());
        assignment.AvailableFrom = query.value(2).toDouble();
        assignment.AvailableAtOnce = query.value(3).toInt() != 0;
        assignment.AvailableUntil = query.value(4).toDouble();
        answer.second.push_back(assignment);
    }
    query.finish();
    return answer;
}

// ---- Open exercises and answers

void TServerStorage::PutOpenExercise(const TServerOpenExercise& exercise) {
    d->run(
         QStringLiteral("storing open exercise %1").arg(exercise.Number),
         QStringLiteral("INSERT INTO open_exercises (number, text, medium_name, medium) "
                        "VALUES (?, ?, ?, ?) ON CONFLICT (number) DO UPDATE SET "
                        "text = excluded.text, medium_name = excluded.medium_name, "
                        "medium = excluded.medium"),
         {exercise.Number, bytes(exercise.Text), text(exercise.MediumName), bytes(exercise.Medium)})
        .finish();
}

// Reads the exercise with its medium, which may be large; a number that is not stored gives an
// empty optional.
std::optional<TServerOpenExercise> TServerStorage::OpenExercise(int number) {
    QSqlQuery& query = d->run(
        QStringLiteral("reading open exercise %1").arg(number),
        QStringLiteral("SELECT text, medium_name, medium FROM open_exercises WHERE number = ?"),
        {number});
    std::optional<TServerOpenExercise> exercise;
    if (query.next())
        exercise = TServerOpenExercise{number, bytesOf(query.value(0)), query.value(1).toString(),
                                       bytesOf(query.value(2))};
    query.finish();
    return exercise;
}

// Leaves the medium empty so that listing doesn't load the media of all exercises into memory. An
// entry from this list must not be passed back to PutOpenExercise as it is, since that would
// overwrite the stored medium with nothing; OpenExercise gives the full one.
std::vector<TServerOpenExercise> TServerStorage::OpenExercises() {
    QSqlQuery& query = d->run(
        QStringLiteral("listing the open exercises"),
        QStringLiteral("SELECT number, text, medium_name FROM open_exercises ORDER BY number"), {});
    std::vector<TServerOpenExercise> exercises;
    while (query.next())
        exercises.push_back(
            {query.value(0).toInt(), bytesOf(query.value(1)), query.value(2).toString(), {}});
    query.finish();
    return exercises;
}

// The id in the given answer is ignored and the new one returned. An answer without a moment of
// receipt gets the present one in UTC, while a given moment is kept as it is, for instance for
// answers brought over from elsewhere. An unknown learner id is refused by the foreign key.
qint64 TServerStorage::AddOpenAnswer(const TServerOpenAnswer& answer) {
    return d->insert(QStringLiteral("storing an open answer"),
                     QStringLiteral("INSERT INTO open_answers (learner_id, edition, identifier, "
                                    "title, answer_text, received_at, is_read) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {answer.LearnerId, text(answer.Edition), text(answer.Identifier),
                      text(answer.Title), text(answer.Text),
                      answer.ReceivedAt.isEmpty() ? utcNow() : answer.ReceivedAt,
                      int(answer.Read)});
}

// Lists one learner's answers, or everybody's without an id, oldest stored first. Read and unread
// answers come together; the Read field tells them apart.
std::vector<TServerOpenAnswer> TServerStorage::OpenAnswers(std::optional<qint64> learnerId) {
    const QString columns =
        QStringLiteral("SELECT id, learner_id, edition, identifier, title, answer_text, "
                       "received_at, is_read FROM open_answers ");
    QSqlQuery& query =
        learnerId
            ? d->run(QStringLiteral("listing the open answers"),
                     columns + QStringLiteral("WHERE learner_id = ? ORDER BY id"), {*learnerId})
            : d->run(QStringLiteral("listing the open answers"),
                     columns + QStringLiteral("ORDER BY id"), {});
    std::vector<TServerOpenAnswer> answers;
    while (query.next()) {
        TServerOpenAnswer answer;
        answer.Id = query.value(0).toLongLong();
        answer.LearnerId = query.value(1).toLongLong();
        answer.Edition = query.value(2).toString();
        answer.Identifier = query.value(3).toString();
        answer.Title = query.value(4).toString();
        answer.Text = query.value(5).toString();
        answer.ReceivedAt = query.value(6).toString();
        answer.Read = query.value(7).toInt() != 0;
        answers.push_back(std::move(answer));
    }
    query.finish();
    return answers;
}

// Marking an answer that is read already succeeds, since its row still matches; an unknown id
// throws.
void TServerStorage::MarkOpenAnswerRead(qint64 answerId) {
    d->updateOne(QStringLiteral("marking open answer %1 read").arg(answerId),
                 QStringLiteral("UPDATE open_answers SET is_read = 1 WHERE id = ?"), {answerId});
}
