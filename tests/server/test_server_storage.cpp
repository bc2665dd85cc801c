// The server's storage on SQLite and on a throwaway PostgreSQL cluster: the same tests on
// both, through TServerStorage only.

#include "server/server_storage.h"
#include "support/postgres_cluster.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <latch>
#include <ostream>
#include <stdexcept>
#include <thread>

namespace {

enum class Backend { SQLite, PostgreSQL };

void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

TCW_Info resultRecord(const std::string& key, int type, int slot) {
    TCW_Info record;
    record.Key = key;
    record.StoredName = "Nagranie \xB9\xE6 " + key; // Windows-1250 letters
    record.Type = type;
    record.Slot = slot;
    record.Level = 2;
    record.LastMoment = 45000.5;
    record.Score = 10;
    record.Attempts = 1;
    record.GroupCode = "G1";
    record.LastTime = 0.5;
    record.ChosenTitle = "Grupa";
    record.ChosenMode = 2;
    record.ChosenCode = "K7";
    return record;
}

// The record as a client file may hold it: bytes between and after the fields that the
// encoder leaves zero are noise here, so only a byte-for-byte copy gives it back.
std::string noisyRecord(const TCW_Info& record, char noise) {
    std::string bytes = EncodeCW_Info(record);
    for (size_t offset : {355, 365, 366, 367, 447, 514, 547})
        bytes[offset] = noise;
    bytes[200] = '\0'; // inside the name's unused room
    bytes[201] = '\xFF';
    return bytes;
}

TLessonRecord lessonRecord(const std::string& code, std::initializer_list<int> refs) {
    TLessonRecord lesson;
    lesson.LessonCode = code;
    lesson.LessonName = "Lekcja \xA3\xF3" + code; // "Łó"
    lesson.ExerciseCount = static_cast<int>(refs.size());
    size_t i = 0;
    for (int ref : refs) {
        lesson.ExerciseRefs[i] = ref;
        lesson.ExerciseNames[i] = "zadanie " + std::to_string(ref);
        ++i;
    }
    return lesson;
}

TServerLearner learnerNamed(const QString& name) {
    TServerLearner learner;
    learner.Name = name;
    learner.PasswordHash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$aGFzaA");
    return learner;
}

class ServerStorage : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL && !PostgresCluster::Available())
            GTEST_SKIP() << "the PostgreSQL server programs are not installed";
        ASSERT_TRUE(m_folder.isValid());
        m_database = freshDatabase();
        m_storage = TServerStorage::Open(m_database);
    }

    // Another empty database of the same kind.
    QString freshDatabase() {
        if (GetParam() == Backend::PostgreSQL) return PostgresCluster::Shared().NewDatabaseUrl();
        return m_folder.filePath(QStringLiteral("server-%1.db").arg(++m_files));
    }

    // A second connection to the test's database, as another server process has it.
    std::unique_ptr<TServerStorage> openAgain() { return TServerStorage::Open(m_database); }

    qint64 addLearner(const QString& name, std::optional<qint64> classId = std::nullopt) {
        TServerLearner learner = learnerNamed(name);
        learner.ClassId = classId;
        return m_storage->AddLearner(learner);
    }

    QTemporaryDir m_folder;
    int m_files = 0;
    QString m_database;
    std::unique_ptr<TServerStorage> m_storage;
};

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ServerStorage,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

// ---- The schema

TEST_P(ServerStorage, MigrationsRunOnceAndASecondOpenRunsNothing) {
    EXPECT_EQ(m_storage->MigrationsRunAtOpen(), TServerStorage::LatestSchemaVersion());
    EXPECT_EQ(m_storage->SchemaVersion(), TServerStorage::LatestSchemaVersion());
    EXPECT_EQ(m_storage->IsPostgres(), GetParam() == Backend::PostgreSQL);
    const qint64 id = addLearner(QStringLiteral("Ola"));

    const auto again = openAgain();
    EXPECT_EQ(again->MigrationsRunAtOpen(), 0);
    EXPECT_EQ(again->SchemaVersion(), TServerStorage::LatestSchemaVersion());
    const auto found = again->FindLearner(QStringLiteral("Ola"));
    ASSERT_TRUE(found) << "a second open must keep what the first stored";
    EXPECT_EQ(found->Id, id);
}

TEST_P(ServerStorage, TwoOpensOfANewDatabaseAtOnceMigrateItOnce) {
    const QString database = freshDatabase();
    std::latch ready(2);
    int migrated[2] = {-1, -1};
    int versions[2] = {-1, -1};
    std::string failures[2];
    auto open = [&](int which) {
        ready.arrive_and_wait();
        try {
            // Each connection lives and dies in its own thread, as Qt Sql wants.
            const auto storage = TServerStorage::Open(database);
            migrated[which] = storage->MigrationsRunAtOpen();
            versions[which] = storage->SchemaVersion();
        } catch (const std::exception& error) {
            failures[which] = error.what();
        }
    };
    std::thread first(open, 0), second(open, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    EXPECT_EQ(migrated[0] + migrated[1], TServerStorage::LatestSchemaVersion());
    EXPECT_EQ(versions[0], TServerStorage::LatestSchemaVersion());
    EXPECT_EQ(versions[1], TServerStorage::LatestSchemaVersion());
}

// ---- Learners and classes

TEST_P(ServerStorage, LearnersAreFoundAndKeptUniqueWhateverTheLetterCase) {
    const qint64 ola = addLearner(QStringLiteral("Ola Nowak"));
    const qint64 lucja = addLearner(QString::fromUtf8("Łucja Żabińska"));
    struct Case {
        QString typed;
        qint64 found; // 0: nobody
    };
    const Case cases[] = {
        {QStringLiteral("Ola Nowak"), ola},
        {QStringLiteral("OLA NOWAK"), ola},
        {QStringLiteral("ola nowak"), ola},
        {QString::fromUtf8("łUCJA żABIŃSKA"), lucja},
        {QString::fromUtf8("ŁUCJA ŻABIŃSKA"), lucja},
        {QStringLiteral("Ola"), 0},
        {QStringLiteral("Ola Nowak "), 0},
        {QString::fromUtf8("Lucja Zabinska"), 0},
    };
    for (const Case& c : cases) {
        const auto learner = m_storage->FindLearner(c.typed);
        EXPECT_EQ(learner ? learner->Id : 0, c.found) << c.typed.toStdString();
    }
    for (const QString& taken : {QStringLiteral("OLA NOWAK"), QString::fromUtf8("łucja żabińska")})
        EXPECT_THROW(addLearner(taken), TStorageError) << taken.toStdString();
    EXPECT_EQ(m_storage->Learners().size(), 2u);
    EXPECT_EQ(m_storage->FindLearner(QStringLiteral("ola nowak"))->Name,
              QStringLiteral("Ola Nowak"))
        << "the name is kept as typed";
}

TEST_P(ServerStorage, ALearnersFieldsAreStoredAndUpdated) {
    const qint64 classA = m_storage->AddClass(QStringLiteral("3a"));
    const qint64 classB = m_storage->AddClass(QString::fromUtf8("3ż"));
    TServerLearner learner = learnerNamed(QStringLiteral("Kasia"));
    learner.ClassId = classA;
    learner.ProgramAccess = false;
    learner.WholeCourseMode = 2;
    learner.Field4 = 7;
    learner.TypingAllowed = 0;
    learner.DictionaryAllowed = 0;
    learner.WholeCourseAllowed = true;
    learner.Id = m_storage->AddLearner(learner);
    const auto stored = m_storage->LearnerById(learner.Id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name, learner.Name);
    EXPECT_EQ(stored->PasswordHash, learner.PasswordHash);
    EXPECT_EQ(stored->ClassId, classA);
    EXPECT_FALSE(stored->ProgramAccess);
    EXPECT_EQ(stored->WholeCourseMode, 2);
    EXPECT_EQ(stored->Field4, 7);
    EXPECT_EQ(stored->TypingAllowed, 0);
    EXPECT_EQ(stored->DictionaryAllowed, 0);
    EXPECT_TRUE(stored->WholeCourseAllowed);

    TServerLearner changed = *stored;
    changed.Name = QStringLiteral("Katarzyna");
    changed.ClassId = std::nullopt;
    changed.ProgramAccess = true;
    changed.WholeCourseMode = 1;
    changed.WholeCourseAllowed = false;
    m_storage->UpdateLearner(changed);
    m_storage->SetPasswordHash(learner.Id, QStringLiteral("$argon2id$new"));
    EXPECT_FALSE(m_storage->FindLearner(QStringLiteral("kasia")));
    const auto updated = m_storage->FindLearner(QStringLiteral("KATARZYNA"));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->Id, learner.Id);
    EXPECT_EQ(updated->ClassId, std::nullopt);
    EXPECT_TRUE(updated->ProgramAccess);
    EXPECT_EQ(updated->WholeCourseMode, 1);
    EXPECT_FALSE(updated->WholeCourseAllowed);
    EXPECT_EQ(updated->PasswordHash, QStringLiteral("$argon2id$new"));
    EXPECT_FALSE(m_storage->LearnerById(learner.Id + 100));

    TServerLearner nobody = changed;
    nobody.Id = learner.Id + 100;
    nobody.Name = QStringLiteral("Nikt");
    EXPECT_THROW(m_storage->UpdateLearner(nobody), TStorageError);
    EXPECT_THROW(m_storage->SetPasswordHash(learner.Id + 100, QStringLiteral("x")), TStorageError);

    EXPECT_EQ(m_storage->FindClass(QString::fromUtf8("3Ż"))->Id, classB);
    EXPECT_FALSE(m_storage->FindClass(QStringLiteral("3b")));
    const auto classes = m_storage->Classes();
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].Id, classA);
    EXPECT_EQ(classes[1].Name, QString::fromUtf8("3ż"));
}

TEST_P(ServerStorage, NamesThatLookLikeSqlAreStoredAndFoundAsThemselvesOnly) {
    const qint64 decoy = addLearner(QStringLiteral("Adam"));
    const QString names[] = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("'; DROP TABLE learners; --"),
        QStringLiteral("back\\slash\\' OR 1=1 --"),
        QStringLiteral("\"double\" quoted"),
        QStringLiteral("50% _x_"),
        QStringLiteral("?"),
    };
    std::vector<qint64> ids;
    for (const QString& name : names)
        ids.push_back(addLearner(name));
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto found = m_storage->FindLearner(names[i]);
        ASSERT_TRUE(found) << names[i].toStdString();
        EXPECT_EQ(found->Id, ids[i]) << names[i].toStdString();
        EXPECT_EQ(found->Name, names[i]);
    }
    for (const QString& probe : {QStringLiteral("x"), QStringLiteral("50% _y_"),
                                 QStringLiteral("%"), QStringLiteral("' OR ''='")})
        EXPECT_FALSE(m_storage->FindLearner(probe)) << probe.toStdString();
    EXPECT_EQ(m_storage->Learners().size(), std::size(names) + 1);
    EXPECT_EQ(m_storage->LearnerById(decoy)->Name, QStringLiteral("Adam"));
}

// ---- The results file

TEST_P(ServerStorage, AResultsFileIsReplacedAndReadBackByteForByte) {
    const qint64 ola = addLearner(QStringLiteral("Ola"));
    const qint64 ewa = addLearner(QStringLiteral("Ewa"));
    const QString edition = QStringLiteral("lwa2_55");
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), std::nullopt);

    const std::string three = noisyRecord(resultRecord("tek_1", 1, 0), '\xAB') +
                              noisyRecord(resultRecord("tek_2", 3, 4), '\x00') +
                              noisyRecord(resultRecord("sl_9", 7, 255), '\x9C');
    m_storage->ReplaceResultsFile(ola, edition, three);
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), three);
    EXPECT_EQ(m_storage->ResultsFile(ola, QStringLiteral("lwa2_56")), std::nullopt);
    EXPECT_EQ(m_storage->ResultsFile(ewa, edition), std::nullopt);

    const std::string two =
        noisyRecord(resultRecord("tek_5", 1, 1), '\x01') + EncodeCW_Info(resultRecord("x", 2, 2));
    m_storage->ReplaceResultsFile(ola, edition, two);
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), two) << "nothing of the longer file stays";

    m_storage->ReplaceResultsFile(ewa, edition, three);
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), two);
    EXPECT_EQ(m_storage->ResultsFile(ewa, edition), three);

    EXPECT_THROW(m_storage->ReplaceResultsFile(ola, edition, two + "x"), TStorageError);
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), two);
    m_storage->ReplaceResultsFile(ola, edition, "");
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), std::nullopt);
}

TEST_P(ServerStorage, AResultGoesIntoTheLastRecordWithItsKeyTypeAndSlot) {
    const qint64 ola = addLearner(QStringLiteral("Ola"));
    const qint64 ewa = addLearner(QStringLiteral("Ewa"));
    const QString edition = QStringLiteral("lwa2_55");
    const std::vector<std::string> file = {
        noisyRecord(resultRecord("tek_1", 1, 0), '\x11'), // same key, type, slot: not the last
        noisyRecord(resultRecord("tek_2", 1, 0), '\x12'),
        noisyRecord(resultRecord("tek_1", 1, 0), '\x13'), // the one to change
        noisyRecord(resultRecord("tek_1", 2, 0), '\x14'), // another type
        noisyRecord(resultRecord("tek_1", 1, 5), '\x15'), // another slot
        noisyRecord(resultRecord("tek_10", 1, 0), '\x16'),
    };
    std::string bytes;
    for (const std::string& record : file)
        bytes += record;
    m_storage->ReplaceResultsFile(ola, edition, bytes);
    m_storage->ReplaceResultsFile(ewa, edition, bytes);
    m_storage->ReplaceResultsFile(ola, QStringLiteral("lwa2_56"), bytes);

    TCW_Info delivered = resultRecord("tek_1", 1, 0);
    delivered.Score = 85;
    delivered.Attempts = 3;
    delivered.Done = 1;
    delivered.LastMoment = 45678.25;
    delivered.LastTime = 0.25;
    delivered.ChosenTitle = "Inna grupa";
    EXPECT_TRUE(m_storage->StoreResult(ola, edition, delivered));

    std::string expected = bytes;
    expected.replace(2 * kCW_InfoSize, kCW_InfoSize, EncodeCW_Info(delivered));
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), expected);
    EXPECT_EQ(m_storage->ResultsFile(ewa, edition), bytes) << "another learner's file";
    EXPECT_EQ(m_storage->ResultsFile(ola, QStringLiteral("lwa2_56")), bytes)
        << "another edition's file";

    const auto results = m_storage->Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].LearnerId, ola);
    EXPECT_EQ(results[0].Edition, edition);
    EXPECT_EQ(results[0].Record, delivered);
    const QDateTime received = QDateTime::fromString(results[0].ReceivedAt, Qt::ISODate);
    EXPECT_TRUE(received.isValid()) << results[0].ReceivedAt.toStdString();
    EXPECT_EQ(received.timeSpec(), Qt::UTC) << results[0].ReceivedAt.toStdString();

    // No such record: the row is kept all the same and the file stays as it was.
    const TCW_Info stray = resultRecord("tek_99", 1, 0);
    EXPECT_FALSE(m_storage->StoreResult(ewa, edition, stray));
    EXPECT_EQ(m_storage->ResultsFile(ewa, edition), bytes);
    EXPECT_FALSE(m_storage->StoreResult(ewa, QStringLiteral("lwa2_99"), stray));
    EXPECT_EQ(m_storage->ResultsFile(ewa, QStringLiteral("lwa2_99")), std::nullopt);
    EXPECT_EQ(m_storage->Results().size(), 3u);
    const auto ewasResults = m_storage->Results(ewa);
    ASSERT_EQ(ewasResults.size(), 2u);
    EXPECT_EQ(ewasResults[0].Record, stray);
    EXPECT_EQ(ewasResults[1].Edition, QStringLiteral("lwa2_99"));
}

// ---- Transactions

TEST_P(ServerStorage, ATransactionThatThrowsLeavesNothing) {
    const qint64 ola = addLearner(QStringLiteral("Ola"));
    const QString edition = QStringLiteral("lwa2_55");
    const std::string before = EncodeCW_Info(resultRecord("tek_1", 1, 0));
    m_storage->ReplaceResultsFile(ola, edition, before);

    EXPECT_THROW(m_storage->Transaction([&] {
        addLearner(QStringLiteral("Ewa"));
        m_storage->ReplaceResultsFile(ola, edition, before + before);
        m_storage->StoreResult(ola, edition, resultRecord("tek_1", 1, 0));
        m_storage->AddLesson(lessonRecord("L1", {1}));
        throw std::logic_error("the command failed");
    }),
                 std::logic_error);
    EXPECT_FALSE(m_storage->FindLearner(QStringLiteral("Ewa")));
    EXPECT_EQ(m_storage->ResultsFile(ola, edition), before);
    EXPECT_TRUE(m_storage->Results().empty());
    EXPECT_TRUE(m_storage->Lessons().empty());

    // A statement that fails inside takes back what came before it, and the connection goes
    // on working.
    EXPECT_THROW(m_storage->Transaction([&] {
        m_storage->AddClass(QStringLiteral("3a"));
        addLearner(QStringLiteral("OLA"));
    }),
                 TStorageError);
    EXPECT_FALSE(m_storage->FindClass(QStringLiteral("3a")));
    m_storage->Transaction([&] { addLearner(QStringLiteral("Ewa")); });
    EXPECT_TRUE(openAgain()->FindLearner(QStringLiteral("ewa")));
}

TEST_P(ServerStorage, ASavepointTakesBackOnlyItsOwnWork) {
    EXPECT_THROW(m_storage->Savepoint([] {}), TStorageError) << "only inside a transaction";
    m_storage->Transaction([&] {
        m_storage->Savepoint([&] { addLearner(QStringLiteral("Ola")); });
        EXPECT_THROW(m_storage->Savepoint([&] {
            addLearner(QStringLiteral("Ewa"));
            addLearner(QStringLiteral("OLA")); // a name already taken: the statement fails
        }),
                     TStorageError);
        EXPECT_THROW(m_storage->Savepoint([&] {
            m_storage->AddClass(QStringLiteral("3a"));
            throw std::logic_error("the command failed");
        }),
                     std::logic_error);
        m_storage->Savepoint([&] { addLearner(QStringLiteral("Iza")); });
    });
    const auto again = openAgain();
    EXPECT_TRUE(again->FindLearner(QStringLiteral("Ola")));
    EXPECT_TRUE(again->FindLearner(QStringLiteral("Iza")));
    EXPECT_FALSE(again->FindLearner(QStringLiteral("Ewa")));
    EXPECT_FALSE(again->FindClass(QStringLiteral("3a")));
}

// The server copies the write-ahead log into the database file itself, between its batches.
TEST(ServerStorageCheckpoints, TheCallersCheckpointPutsTheLogIntoTheDatabaseFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("classroom.db"));
    const auto storage = TServerStorage::Open(path);
    storage->TakeOverCheckpoints();
    // What the main file alone holds: a copy of it without its log, opened on its own.
    const auto learnerInTheFileAlone = [&](int copy) {
        const QString copied = folder.filePath(QStringLiteral("copy%1.db").arg(copy));
        EXPECT_TRUE(QFile::copy(path, copied));
        return TServerStorage::Open(copied)->FindLearner(QStringLiteral("Ola")).has_value();
    };
    TServerLearner ola;
    ola.Name = QStringLiteral("Ola");
    ola.PasswordHash = QStringLiteral("$argon2id$not-a-real-hash");
    storage->Transaction([&] { storage->AddLearner(ola); });
    EXPECT_FALSE(learnerInTheFileAlone(1)) << "the new learner is only in the log";

    QThread::msleep(60); // the checkpoint copies at most every 50 ms
    storage->Checkpoint();
    EXPECT_TRUE(learnerInTheFileAlone(2));
}

// ---- Lessons and assignments

TEST_P(ServerStorage, LessonsForALearnerComeFromTheLearnerAndTheClassEachOnce) {
    const qint64 classA = m_storage->AddClass(QStringLiteral("3a"));
    const qint64 classB = m_storage->AddClass(QStringLiteral("3b"));
    const qint64 ola = addLearner(QStringLiteral("Ola"), classA);
    const qint64 ewa = addLearner(QStringLiteral("Ewa"), classB);
    const qint64 jan = addLearner(QStringLiteral("Jan"));
    const TLessonRecord p1 = lessonRecord("P1", {1, 2}), p2 = lessonRecord("P2", {2004}),
                        p3 = lessonRecord("P3", {7, 8, 9}), p4 = lessonRecord("P4", {});
    const qint64 id1 = m_storage->AddLesson(p1), id2 = m_storage->AddLesson(p2),
                 id3 = m_storage->AddLesson(p3), id4 = m_storage->AddLesson(p4);
    // The teacher moves P4 to the front.
    m_storage->UpdateLesson({id4, 0, p4});
    const auto lessons = m_storage->Lessons();
    ASSERT_EQ(lessons.size(), 4u);
    EXPECT_EQ(lessons[0].Id, id4);
    EXPECT_EQ(lessons[1].Record, p1);
    EXPECT_EQ(lessons[3].Id, id3);

    auto give = [&](qint64 lesson, std::optional<qint64> learner, std::optional<qint64> inClass,
                    double from, bool atOnce, double until) {
        return m_storage->AddAssignment({0, lesson, learner, inClass, from, atOnce, until});
    };
    give(id3, std::nullopt, classA, 45100.0, false, 45200.75);
    give(id2, ola, std::nullopt, 45001.5, true, 45002.999988425923);
    give(id2, std::nullopt, classA, 45010.0, false, 45020.0); // P2 a second time, to the class
    give(id4, ola, std::nullopt, 45300.125, false, 45400.0);
    give(id1, std::nullopt, classB, 45000.0, true, 46000.0);
    EXPECT_THROW(give(id1, ola, classA, 0, false, 0), TStorageError) << "both";
    EXPECT_THROW(give(id1, std::nullopt, std::nullopt, 0, false, 0), TStorageError) << "neither";

    const auto [olasLessons, olasAssignments] = m_storage->LessonsFor(ola);
    EXPECT_EQ(olasLessons, (std::vector<TLessonRecord>{p4, p2, p3}));
    const std::vector<TAssignmentRecord> expected = {
        {1, 45300.125, false, 45400.0},
        {2, 45001.5, true, 45002.999988425923},
        {2, 45010.0, false, 45020.0},
        {3, 45100.0, false, 45200.75},
    };
    EXPECT_EQ(olasAssignments, expected);

    const auto [ewasLessons, ewasAssignments] = m_storage->LessonsFor(ewa);
    EXPECT_EQ(ewasLessons, (std::vector<TLessonRecord>{p1}));
    EXPECT_EQ(ewasAssignments, (std::vector<TAssignmentRecord>{{1, 45000.0, true, 46000.0}}));
    const auto [jansLessons, jansAssignments] = m_storage->LessonsFor(jan);
    EXPECT_TRUE(jansLessons.empty());
    EXPECT_TRUE(jansAssignments.empty());

    // A deleted lesson takes its assignments along; the numbers close up.
    m_storage->DeleteLesson(id2);
    EXPECT_EQ(m_storage->Assignments().size(), 3u);
    const auto [after, afterAssignments] = m_storage->LessonsFor(ola);
    EXPECT_EQ(after, (std::vector<TLessonRecord>{p4, p3}));
    EXPECT_EQ(afterAssignments, (std::vector<TAssignmentRecord>{{1, 45300.125, false, 45400.0},
                                                                {2, 45100.0, false, 45200.75}}));
    const auto assignments = m_storage->Assignments();
    m_storage->DeleteAssignment(assignments[0].Id);
    EXPECT_EQ(assignments[0].ClassId, classA);
    EXPECT_EQ(assignments[0].LessonId, id3);
    EXPECT_EQ(m_storage->LessonsFor(ola).first, (std::vector<TLessonRecord>{p4}));
}

// ---- Open exercises and answers

TEST_P(ServerStorage, AnOpenExerciseIsPutReplacedAndReadWithItsMedium) {
    std::string medium;
    for (int i = 0; i < 3 * 256; ++i)
        medium += static_cast<char>(i % 256);
    const std::string text = "Pytanie \xB3\xF3" + std::string("\0\r\n#", 4) + "koniec";
    m_storage->PutOpenExercise({2001, text, QStringLiteral("nagranie.mp3"), medium});
    m_storage->PutOpenExercise({2500, "drugie", QString(), {}});

    auto read = m_storage->OpenExercise(2001);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Number, 2001);
    EXPECT_EQ(read->Text, text);
    EXPECT_EQ(read->MediumName, QStringLiteral("nagranie.mp3"));
    EXPECT_EQ(read->Medium, medium);
    EXPECT_FALSE(m_storage->OpenExercise(2002));

    m_storage->PutOpenExercise({2001, "nowe", QString(), {}});
    read = m_storage->OpenExercise(2001);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, "nowe");
    EXPECT_EQ(read->MediumName, QString());
    EXPECT_EQ(read->Medium, "");

    m_storage->PutOpenExercise({2000, "pierwsze", QStringLiteral("a.wav"), "RIFF"});
    const auto listed = m_storage->OpenExercises();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].Number, 2000);
    EXPECT_EQ(listed[0].Text, "pierwsze");
    EXPECT_EQ(listed[0].MediumName, QStringLiteral("a.wav"));
    EXPECT_EQ(listed[0].Medium, "") << "listed without the medium";
    EXPECT_EQ(listed[2].Number, 2500);
}

TEST_P(ServerStorage, OpenAnswersAreListedAndMarkedRead) {
    const qint64 ola = addLearner(QStringLiteral("Ola"));
    const qint64 ewa = addLearner(QStringLiteral("Ewa"));
    TServerOpenAnswer first{0,
                            ola,
                            QStringLiteral("lwa2_55"),
                            QStringLiteral("otw_2001"),
                            QString::fromUtf8("Mój dom"),
                            QString::fromUtf8("Pierwsza linia\nDruga żółta"),
                            QStringLiteral("2024-05-01T10:00:00Z"),
                            false};
    TServerOpenAnswer second = first;
    second.LearnerId = ewa;
    second.Identifier = QStringLiteral("otw_2002");
    second.Text = QStringLiteral("x' OR '1'='1");
    second.ReceivedAt.clear(); // the storage notes the moment
    TServerOpenAnswer third = first;
    third.Title = QString();
    third.Text = QString();
    first.Id = m_storage->AddOpenAnswer(first);
    second.Id = m_storage->AddOpenAnswer(second);
    third.Id = m_storage->AddOpenAnswer(third);

    const auto all = m_storage->OpenAnswers();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Id, first.Id);
    EXPECT_EQ(all[0].LearnerId, ola);
    EXPECT_EQ(all[0].Edition, first.Edition);
    EXPECT_EQ(all[0].Identifier, first.Identifier);
    EXPECT_EQ(all[0].Title, first.Title);
    EXPECT_EQ(all[0].Text, first.Text);
    EXPECT_EQ(all[0].ReceivedAt, first.ReceivedAt);
    EXPECT_FALSE(all[0].Read);
    EXPECT_EQ(all[1].Text, second.Text);
    EXPECT_TRUE(QDateTime::fromString(all[1].ReceivedAt, Qt::ISODate).isValid())
        << all[1].ReceivedAt.toStdString();
    EXPECT_EQ(all[2].Title, QString(""));
    EXPECT_EQ(all[2].Text, QString(""));

    const auto olas = m_storage->OpenAnswers(ola);
    ASSERT_EQ(olas.size(), 2u);
    EXPECT_EQ(olas[0].Id, first.Id);
    EXPECT_EQ(olas[1].Id, third.Id);

    m_storage->MarkOpenAnswerRead(third.Id);
    const auto marked = m_storage->OpenAnswers();
    EXPECT_FALSE(marked[0].Read);
    EXPECT_FALSE(marked[1].Read);
    EXPECT_TRUE(marked[2].Read);
    EXPECT_THROW(m_storage->MarkOpenAnswerRead(third.Id + 100), TStorageError);
}

// ---- Two connections, as two server processes

TEST_P(ServerStorage, AWriteOfOneConnectionIsReadByTheOtherOnceCommitted) {
    const auto other = openAgain();
    const qint64 ola = addLearner(QStringLiteral("Ola"));
    ASSERT_TRUE(other->FindLearner(QStringLiteral("ola")));
    EXPECT_EQ(other->FindLearner(QStringLiteral("ola"))->Id, ola);

    const std::string file = EncodeCW_Info(resultRecord("tek_1", 1, 0));
    other->ReplaceResultsFile(ola, QStringLiteral("lwa2_55"), file);
    EXPECT_EQ(m_storage->ResultsFile(ola, QStringLiteral("lwa2_55")), file);

    m_storage->Transaction([&] {
        addLearner(QStringLiteral("Ewa"));
        EXPECT_FALSE(other->FindLearner(QStringLiteral("Ewa"))) << "not yet committed";
    });
    EXPECT_TRUE(other->FindLearner(QStringLiteral("Ewa")));
}

TEST_P(ServerStorage, TwoConnectionsWritingAtOnceBothSucceed) {
    // Each adds learners (a read, then a write, in one transaction) while the other does the
    // same: the second writer waits for the first instead of failing.
    constexpr int kEach = 40;
    std::latch ready(2);
    std::string failures[2];
    auto write = [&](int which) {
        try {
            const auto storage = TServerStorage::Open(m_database);
            ready.arrive_and_wait();
            for (int i = 0; i < kEach; ++i)
                storage->AddLearner(learnerNamed(QStringLiteral("w%1-%2").arg(which).arg(i)));
        } catch (const std::exception& error) {
            failures[which] = error.what();
        }
    };
    std::thread first(write, 0), second(write, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    EXPECT_EQ(m_storage->Learners().size(), 2u * kEach);
}

// ---- Opening

TEST(ServerStorageOpening, SqliteIsOpenedWithOrWithoutItsPrefix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("server.db"));
    qint64 id = 0;
    {
        const auto storage = TServerStorage::Open(QStringLiteral("sqlite:") + path);
        EXPECT_FALSE(storage->IsPostgres());
        id = storage->AddClass(QStringLiteral("3a"));
    }
    const auto again = TServerStorage::Open(path);
    EXPECT_EQ(again->MigrationsRunAtOpen(), 0);
    EXPECT_EQ(again->FindClass(QStringLiteral("3a"))->Id, id);
}

TEST(ServerStorageOpening, AFailureNamesTheDatabaseButNeverThePassword) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        QString database;
        std::string mentioned; // a part of the message
    };
    const Case cases[] = {
        {QStringLiteral("postgresql://ala:Tajne%23Haslo9@:1/szkola?host=") + folder.path(),
         "szkola"},
        {QStringLiteral("postgresql://ala:Tajne%23Haslo9@/szkola?sslmode=require"), "sslmode"},
        {QStringLiteral("postgresql://ala:Tajne%23Haslo9@localhost:1/"), "no database"},
        {folder.filePath(QStringLiteral("missing/folder/server.db")), "missing/folder"},
    };
    for (const Case& c : cases) {
        try {
            TServerStorage::Open(c.database);
            ADD_FAILURE() << "opened " << c.database.toStdString();
        } catch (const TStorageError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find("Tajne"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentioned), std::string::npos) << message;
        }
    }
}
