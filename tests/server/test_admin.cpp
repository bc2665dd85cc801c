// The teacher's command line against a temporary SQLite database: learners and classes,
// lessons built from a small course, assignments, the server's open exercises and the CSV
// exports.

#include "base/globals.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "server/admin.h"
#include "server/passwords.h"
#include "server/server_storage.h"
#include "support/classroom_course.h"
#include "support/fixture_course.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// What one command left behind. The code starts at -1, which no test expects, so an outcome that
// was never filled cannot pass for success.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << "exit " << outcome.code << "\nout: " << outcome.out.toStdString()
                  << "\nerr: " << outcome.err.toStdString();
}

// Each test gets its own temporary folder with a database file in it, removed with the fixture.
// Commands and checks meet in that file: run calls RunAdmin on it, and storage opens it separately
// and shows what was really written.
class Admin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_database = m_dir.filePath("server.sqlite");
    }
    // A test may stop the clock with FixClock; the source is global and would otherwise stay
    // stopped for later tests.
    void TearDown() override { SetClockSource({}); }

    Outcome run(QStringList arguments) {
        // Appended last, so an option without its value at the end of a test's arguments is
        // followed by --database. "--class" must then still be reported as lacking a value, not
        // take --database for a class.
        arguments << "--database" << m_database;
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        outcome.code = RunAdmin(arguments, out, err);
        // The streams buffer, and the outcome is only complete once both are flushed.
        out.flush();
        err.flush();
        return outcome;
    }
    // Runs a command that must succeed.
    Outcome ok(const QStringList& arguments) {
        const Outcome outcome = run(arguments);
        // Records a failure but does not stop the test, so the steps after a failed command still
        // run.
        EXPECT_EQ(outcome.code, 0) << arguments.join(' ').toStdString() << "\n" << outcome;
        return outcome;
    }
    // Tests that keep the handle reset it before they run the next command, so that two handles
    // are not open on the file at once.
    std::unique_ptr<TServerStorage> storage() { return TServerStorage::Open(m_database); }

    QString file(const QString& name, const QByteArray& bytes) {
        // A second call with the same name overwrites the file, which tests use for "p.txt". A
        // name with a folder in it needs that folder made first.
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write";
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The password the command showed for the learner, or empty.
    static std::string shownPassword(const Outcome& outcome, const QString& name) {
        // The name is escaped so that any character in it stands for itself. MultilineOption makes
        // ^ and $ match at each line, since the output may hold several passwords.
        const QRegularExpression line(
            QStringLiteral("^password for %1: (\\S+)$").arg(QRegularExpression::escape(name)),
            QRegularExpression::MultilineOption);
        return line.match(outcome.out).captured(1).toStdString();
    }

    QTemporaryDir m_dir;
    QString m_database;
};

// A whole text with "{T}" where a local "yyyy-MM-dd HH:mm:ss" moment stands.
QRegularExpression withMoments(const QString& expected) {
    // The fixed parts are escaped and the pattern of a moment goes between them: "a,{T},b" splits
    // into "a," and ",b" and gives one moment in the middle. A comparison can thus cover a whole
    // export although the time of receipt varies.
    QString pattern;
    const QStringList parts = expected.split(QStringLiteral("{T}"));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) pattern += QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
        pattern += QRegularExpression::escape(parts[i]);
    }
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"));
}

} // namespace

TEST_F(Admin, LearnersAreAddedWithTheirClassFlagsAndPasswords) {
    ok({"class", "add", "3a"});
    // The password file is UTF-8; the program sends the password as Windows-1250 bytes.
    const QString passwordFile =
        file("anna.txt", QByteArray("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87#1\r\nsecond line\r\n"));
    // 3A finds the class added as 3a. The password file ends its first line with CR LF and has a
    // second one; neither becomes part of the password.
    const Outcome anna =
        ok({"learner", "add", "Anna", "--class", "3A", "--password-file", passwordFile});
    EXPECT_FALSE(anna.out.contains("password")) << anna;
    const Outcome ola = ok({"learner", "add", "  Ola  ", "--whole-course", "--whole-course-allowed",
                            "--no-typing", "--no-dictionary", "--no-access"});
    const std::string olaPassword = shownPassword(ola, "Ola");
    ASSERT_EQ(olaPassword.size(), 12u) << ola;
    EXPECT_EQ(ola.out.count(QString::fromStdString(olaPassword)), 1); // shown once

    auto db = storage();
    const auto annaRow = db->FindLearner("anna");
    ASSERT_TRUE(annaRow.has_value());
    EXPECT_EQ(annaRow->Name, "Anna");
    ASSERT_TRUE(annaRow->ClassId.has_value());
    EXPECT_EQ(*annaRow->ClassId, db->FindClass("3a")->Id);
    EXPECT_TRUE(annaRow->ProgramAccess);
    EXPECT_EQ(annaRow->WholeCourseMode, 0);
    EXPECT_EQ(annaRow->TypingAllowed, 1);
    EXPECT_EQ(annaRow->DictionaryAllowed, 1);
    EXPECT_FALSE(annaRow->WholeCourseAllowed);
    EXPECT_TRUE(annaRow->PasswordHash.startsWith("$argon2id$"));
    // The hash is made over bytes. The same four letters are BF F3 B3 E6 in Windows-1250 and C5 BC
    // C3 B3 C5 82 C4 87 in UTF-8, so only the first form, the one the program sends, verifies.
    EXPECT_TRUE(VerifyPassword(annaRow->PasswordHash, "Za\xBF\xF3\xB3\xE6#1"));
    EXPECT_FALSE(VerifyPassword(annaRow->PasswordHash, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87#1"));

    // Learners are looked up without regard to case, while the stored name keeps the case it was
    // given.
    const auto olaRow = db->FindLearner("OLA");
    ASSERT_TRUE(olaRow.has_value());
    EXPECT_EQ(olaRow->Name, "Ola"); // trimmed, as the program trims what is typed
    EXPECT_FALSE(olaRow->ClassId.has_value());
    EXPECT_FALSE(olaRow->ProgramAccess);
    EXPECT_EQ(olaRow->WholeCourseMode, 1);
    EXPECT_TRUE(olaRow->WholeCourseAllowed);
    EXPECT_EQ(olaRow->TypingAllowed, 0);
    EXPECT_EQ(olaRow->DictionaryAllowed, 0);
    EXPECT_TRUE(VerifyPassword(olaRow->PasswordHash, olaPassword));
    db.reset();

    const Outcome list = ok({"learner", "list"});
    // Anna has no flags to list, so only blanks may follow her class; Ola has no class, so her
    // flags follow the name directly.
    EXPECT_TRUE(list.out.contains(
        QRegularExpression("^Anna +3a\\s*$", QRegularExpression::MultilineOption)))
        << list;
    EXPECT_TRUE(list.out.contains(QRegularExpression(
        "^Ola +no-access whole-course whole-course-allowed no-typing no-dictionary$",
        QRegularExpression::MultilineOption)))
        << list;
    const Outcome classes = ok({"class", "list"});
    EXPECT_TRUE(
        classes.out.contains(QRegularExpression("^3a +1$", QRegularExpression::MultilineOption)))
        << classes;
}

TEST_F(Admin, RefusalsLeaveTheDatabaseAsItWas) {
    ok({"class", "add", "3a"});
    // One learner and one class are the baseline; the counts at the end show that no refused
    // command added anything.
    ok({"learner", "add", "Anna", "--password-file", file("p.txt", "tajne\n")});
    struct Case {
        QStringList arguments;
        int code;
        QString says;
    };
    const QString fromCommandLine = "not taken from the command line";
    // Code 2 stands for a command line that is wrong in itself, code 1 for one that is well formed
    // but refused for its data, such as a missing class, a name already taken or an empty
    // password.
    const Case cases[] = {
        {{"learner", "add", "ANNA"}, 1, "exists already"},
        {{"learner", "add", "Ewa", "--class", "9z"}, 1, "no class 9z"},
        {{"learner", "add", "Ewa", "--password", "tajne"}, 2, fromCommandLine},
        {{"learner", "add", "Ewa", "--password=tajne"}, 2, fromCommandLine},
        {{"learner", "add", "Ewa", "tajne"}, 2, fromCommandLine},
        {{"learner", "password", "Anna", "tajne"}, 2, fromCommandLine},
        {{"learner", "add", "Ewa", "--password-file", m_dir.filePath("missing.txt")},
         1,
         "cannot read the password file"},
        {{"learner", "add", "Ewa", "--password-file", file("empty.txt", "\n")}, 1, "empty"},
        {{"learner", "add", "Ewa#2"}, 1, "\"#\""},
        {{"learner", "add", QString::fromUtf8("\xE5\xAD\xA6\xE7\x94\x9F")}, 1, "Windows-1250"},
        {{"learner", "add", "   "}, 1, "empty"},
        {{"learner", "add", "Ewa", "--class"}, 2, "--class needs a value"},
        {{"learner", "add", "Ewa", "--colour", "red"}, 2, "no option --colour"},
        {{"learner", "password", "Nobody"}, 1, "no learner Nobody"},
        {{"class", "add", "3A"}, 1, "exists already"},
        {{"learner", "fly"}, 2, "unknown command"},
        {{}, 2, "Usage:"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.code, c.code) << c.arguments.join(' ').toStdString() << "\n" << outcome;
        EXPECT_TRUE(outcome.err.contains(c.says)) << c.arguments.join(' ').toStdString() << "\n"
                                                  << outcome;
        // A refused command must not show a password, since nothing was stored that it would open.
        EXPECT_FALSE(outcome.out.contains("password for")) << outcome;
        if (c.code == 2) {
            EXPECT_TRUE(outcome.err.contains("Usage:")) << outcome;
        }
    }
    auto db = storage();
    ASSERT_EQ(db->Learners().size(), 1u);
    // The password is "tajne" without the line break of its file, and the refused attempts to
    // change it had no effect.
    EXPECT_TRUE(VerifyPassword(db->Learners()[0].PasswordHash, "tajne"));
    EXPECT_EQ(db->Classes().size(), 1u);
}

TEST_F(Admin, APasswordIsResetFromAFileOrGeneratedAndShownOnce) {
    ok({"learner", "add", "Anna", "--password-file", file("p.txt", "first")});
    // No password file is given, so a password of 12 characters is generated. It is shown under
    // the stored name Anna although the command said anna.
    const Outcome generated = ok({"learner", "password", "anna"});
    const std::string password = shownPassword(generated, "Anna");
    ASSERT_EQ(password.size(), 12u) << generated;
    // The row is read again after each reset, as the hash held from before would still accept the
    // old password.
    QString hash = storage()->FindLearner("Anna")->PasswordHash;
    EXPECT_TRUE(VerifyPassword(hash, password));
    EXPECT_FALSE(VerifyPassword(hash, "first"));

    const Outcome fromFile =
        ok({"learner", "password", "Anna", "--password-file", file("q.txt", "second\n")});
    // Only a generated password is shown; one read from a file is not repeated.
    EXPECT_FALSE(fromFile.out.contains("second")) << fromFile;
    hash = storage()->FindLearner("Anna")->PasswordHash;
    EXPECT_TRUE(VerifyPassword(hash, "second"));
    EXPECT_FALSE(VerifyPassword(hash, password));
}

TEST_F(Admin, ImportReadsQuotedFieldsAndShowsTheGeneratedPasswords) {
    ok({"class", "add", "3a"});
    ok({"class", "add", "3b"});
    // The rows cover a comma within quotes, doubled quotes for one quote, a blank line to skip, a
    // byte order mark before the heading, and a last row that leaves out the password field
    // altogether.
    const QByteArray csv = "\xEF\xBB\xBFName,Class,Password\r\n"
                           "\"Kowalska, Anna\",3a,\r\n"
                           "\r\n"
                           "\"Jan \"\"Johnny\"\" Nowak\",3b,tajne\r\n"
                           "Zo\xC5\x9B"
                           "ka,,\"pa,ss\"\"word\"\r\n"
                           "Piotr,3A\r\n";
    const Outcome outcome = ok({"learner", "import", file("class.csv", csv)});
    EXPECT_TRUE(outcome.out.contains("4 learners imported")) << outcome;
    auto db = storage();
    ASSERT_EQ(db->Learners().size(), 4u);
    const auto anna = db->FindLearner("Kowalska, Anna");
    const auto jan = db->FindLearner("Jan \"Johnny\" Nowak");
    const auto zoska = db->FindLearner(QString::fromUtf8("Zo\xC5\x9Bka"));
    const auto piotr = db->FindLearner("Piotr");
    ASSERT_TRUE(anna && jan && zoska && piotr);
    EXPECT_EQ(anna->ClassId, db->FindClass("3a")->Id);
    EXPECT_EQ(jan->ClassId, db->FindClass("3b")->Id);
    EXPECT_FALSE(zoska->ClassId.has_value());
    EXPECT_EQ(piotr->ClassId, db->FindClass("3a")->Id);
    EXPECT_TRUE(VerifyPassword(jan->PasswordHash, "tajne"));
    EXPECT_TRUE(VerifyPassword(zoska->PasswordHash, "pa,ss\"word"));
    // The rows without a password got one, shown here; the others are not shown.
    EXPECT_TRUE(VerifyPassword(anna->PasswordHash, shownPassword(outcome, "Kowalska, Anna")));
    EXPECT_TRUE(VerifyPassword(piotr->PasswordHash, shownPassword(outcome, "Piotr")));
    EXPECT_EQ(shownPassword(outcome, "Jan \"Johnny\" Nowak"), "");
    EXPECT_FALSE(outcome.out.contains("tajne")) << outcome;
    // Anna has an empty password field and Piotr none; both count as no password, which makes two
    // generated ones.
    EXPECT_EQ(outcome.out.count("password for"), 2) << outcome;
}

TEST_F(Admin, ABadImportLineIsNamedAndNothingIsImported) {
    ok({"class", "add", "3a"});
    ok({"learner", "add", "Anna", "--password-file", file("p.txt", "tajne")});
    struct Case {
        QByteArray csv;
        QString says;
    };
    const Case cases[] = {
        {"name,class\nEwa,3a\n,3a\n", "line 3: the name is empty"},
        {"name,class\nEwa,3a\nOla,3a\nEWA,\n", "line 4: EWA is on line 2 already"},
        {"name,class\nEwa,3a\nanna,3a\n", "line 3: a learner named anna exists already"},
        {"name,class\nEwa,3a\nOla,3c\n", "line 3: there is no class 3c"},
        {"name,class\nEwa,3a\n\"Ola,3a\n", "line 3: a quoted field is not closed"},
        {"name,class\nEwa,\"3a\n\"\nOla,3a,x\n", "line 4: 3 fields"},
        {"name,class\nEwa,3a\n\"Ola\"x,3a\n", "line 3: text after a closing quote"},
        {"learner,group\nEwa,3a\n", "line 1: the first line must be the heading"},
        {"name,class,password\nEwa,3a,\xE5\xAD\xA6\n", "line 2: the password"},
        {"", "is empty"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run({"learner", "import", file("bad.csv", c.csv)});
        EXPECT_EQ(outcome.code, 1) << c.csv.toStdString() << "\n" << outcome;
        EXPECT_TRUE(outcome.err.contains(c.says)) << c.csv.toStdString() << "\n" << outcome;
        EXPECT_FALSE(outcome.out.contains("password for")) << outcome;
    }
    ASSERT_EQ(storage()->Learners().size(), 1u);
}

TEST_F(Admin, LessonsTakeRecordNumbersOfTheCourseTable) {
    FixtureCourse course;
    WriteClassroomCourse(course);
    const QString folder = QString::fromStdString(course.dir());
    // The open exercise is added first, because the lesson below refers to it and a lesson with an
    // unknown one is refused.
    ok({"open", "add", "2001", "--title", "My room", "--task-file",
        file("task.txt", "Describe it.")});
    const QString currentBefore = QDir::currentPath();
    // An exercise can be named by the unit's key, by key and type, or by its name, in upper or
    // lower case alike. The key alone takes the unit's first record: tek_1 is record 1 and
    // tek_1:41 record 2; dia_1 is 5 and dia_1:72 is 7.
    const Outcome added =
        ok({"lesson", "add", "--course", folder, "--edition", "lwa2_55", "--code", "W1", "--name",
            QString::fromUtf8("Tydzie\xC5\x84 1"), "tek_1", "tek_1:41", "TEK_2", "dia_1:72",
            "in the kitchen", "at the station - true or false", "otw_2001", "dia_1"});
    // The course was loaded as the program loads it and left nothing behind.
    EXPECT_EQ(QDir::currentPath(), currentBefore);
    EXPECT_EQ(G.ProgramDir, "");

    auto db = storage();
    const auto lessons = db->Lessons();
    ASSERT_EQ(lessons.size(), 1u);
    const TLessonRecord& r = lessons[0].Record;
    EXPECT_EQ(r.LessonCode, "W1");
    // 0xF1 is ń in Windows-1250: the name arrives as UTF-8 and is stored in the program's code
    // page.
    EXPECT_EQ(r.LessonName, "Tydzie\xF1 1");
    struct Expected {
        int ref;
        std::string name;
    };
    // Records 2 and 3 appear twice, since an exercise may be repeated and the order of the
    // arguments is kept. Course exercises are stored by record number from 1, the server's open
    // ones by their own number, such as 2001.
    const Expected expected[] = {
        {1, "At the Station - Choice"},
        {2, "At the Station - True or false"},
        {3, "In the Kitchen - Gaps"},
        {7, "A talk at the station - Dialogue - translation"},
        {3, "In the Kitchen - Gaps"},
        {2, "At the Station - True or false"},
        {2001, "My room"},
        {5, "A talk at the station - Text 40"},
    };
    ASSERT_EQ(r.ExerciseCount, static_cast<int>(std::size(expected))) << added;
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(r.ExerciseRefs[i], expected[i].ref) << "exercise " << i + 1;
        EXPECT_EQ(r.ExerciseNames[i], expected[i].name) << "exercise " << i + 1;
    }
    db.reset();
    const Outcome list = ok({"lesson", "list"});
    EXPECT_TRUE(list.out.contains(QString::fromUtf8("W1 \"Tydzie\xC5\x84 1\", 8 exercises")))
        << list;
    EXPECT_TRUE(list.out.contains("record 7: A talk at the station - Dialogue - translation"))
        << list;
    EXPECT_TRUE(list.out.contains("open exercise 2001: My room")) << list;
}

TEST_F(Admin, ALessonThatCannotBeBuiltIsRefused) {
    FixtureCourse course;
    WriteClassroomCourse(course);
    const QString folder = QString::fromStdString(course.dir());
    const QStringList common = {"lesson",  "add",    "--course", folder,   "--edition",
                                "lwa2_55", "--code", "W1",       "--name", "Week"};
    QStringList tooMany = common;
    for (int i = 0; i < 101; ++i)
        tooMany << "tek_1";
    struct Case {
        QStringList arguments;
        int code;
        QString says;
    };
    // "At the Station" is the name of two units, tek_1 and tek_3, so it is refused as ambiguous;
    // the full name with the exercise, as used in the previous test, is unique. tek_1:44 is
    // refused with the types the unit does have. m_dir itself exists but holds no course, which is
    // reported differently from a folder that is missing.
    const Case cases[] = {
        {common + QStringList{"tek_9"}, 1, "no exercise tek_9"},
        {common + QStringList{"tek_1:44"}, 1,
         "tek_1 has no exercise of type 44 (its types: 40, 41)"},
        {common + QStringList{"Nowhere"}, 1, "no exercise \"Nowhere\""},
        {common + QStringList{"At the Station"}, 1, "several units (tek_1, tek_3)"},
        {common + QStringList{"otw_2002"}, 1, "no open exercise 2002"},
        {common + QStringList{"otw_4000"}, 1, "2000 to 3999"},
        {tooMany, 1, "at most 100 exercises"},
        {{"lesson", "add", "--course", folder, "--edition", "lwb2_55", "--code", "W1", "--name",
          "Week", "tek_1"},
         1,
         "edition lwa2_55, not lwb2_55"},
        {{"lesson", "add", "--course", m_dir.filePath("nothing"), "--edition", "lwa2_55", "--code",
          "W1", "--name", "Week", "tek_1"},
         1,
         "no course folder"},
        {{"lesson", "add", "--course", m_dir.path(), "--edition", "lwa2_55", "--code", "W1",
          "--name", "Week", "tek_1"},
         1,
         "cannot load the course"},
        {common + QStringList{"--code", "W2", "tek_1"}, 2, "--code is given twice"},
        {{"lesson", "add", "--course", folder, "--code", "W1", "--name", "Week", "tek_1"},
         2,
         "needs --edition"},
        {common, 2, "needs more arguments"},
        {{"lesson", "add", "--course", folder, "--edition", "lwa2_55", "--code",
          "a-code-longer-than-thirty-characters", "--name", "Week", "tek_1"},
         1,
         "longer than 30"},
        {{"lesson", "add", "--course", folder, "--edition", "lwa2_55", "--code", "W1", "--name",
          "Week #1", "tek_1"},
         1,
         "\"#\""},
    };
    const QString currentBefore = QDir::currentPath();
    for (const Case& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.code, c.code) << outcome;
        EXPECT_TRUE(outcome.err.contains(c.says)) << outcome;
        EXPECT_EQ(QDir::currentPath(), currentBefore);
    }
    EXPECT_TRUE(storage()->Lessons().empty());
}

TEST_F(Admin, LessonsAreRenamedMovedAndDeletedWithTheirAssignments) {
    FixtureCourse course;
    WriteClassroomCourse(course);
    const QString folder = QString::fromStdString(course.dir());
    for (const char* code : {"L1", "L2", "L3"})
        ok({"lesson", "add", "--course", folder, "--edition", "lwa2_55", "--code", code, "--name",
            QString("Lesson ") + code, "tek_1"});
    ok({"learner", "add", "Anna", "--password-file", file("p.txt", "tajne")});
    // Opens the database for each call, so the order is read from the file after the move and not
    // from an earlier list.
    auto codes = [&] {
        QStringList list;
        for (const TServerLesson& lesson : storage()->Lessons())
            list << QString::fromStdString(lesson.Record.LessonCode);
        return list.join(' ');
    };
    // The ids are taken once, in the order of creation. They stay with their lessons when
    // positions change, which is why the moves below can go on using first and third.
    const auto ids = [&] {
        std::vector<qint64> list;
        for (const TServerLesson& lesson : storage()->Lessons())
            list.push_back(lesson.Id);
        return list;
    }();
    ASSERT_EQ(ids.size(), 3u);
    const QString first = QString::number(ids[0]), third = QString::number(ids[2]);

    // Positions count from 1 in the list after the move: the third lesson goes to place 1 and
    // pushes the others back, L1 L2 L3 becoming L3 L1 L2.
    ok({"lesson", "move", third, "1"});
    EXPECT_EQ(codes(), "L3 L1 L2");
    ok({"lesson", "move", third, "3"});
    EXPECT_EQ(codes(), "L1 L2 L3");
    ok({"lesson", "move", first, "2"});
    EXPECT_EQ(codes(), "L2 L1 L3");
    // With three lessons there is no place 4; the command is refused and does not move the lesson
    // to the end.
    const Outcome beyond = run({"lesson", "move", first, "4"});
    EXPECT_EQ(beyond.code, 1) << beyond;
    EXPECT_EQ(codes(), "L2 L1 L3");
    EXPECT_EQ(run({"lesson", "move", "999", "1"}).code, 1);
    EXPECT_EQ(run({"lesson", "move", "x", "1"}).code, 2);

    ok({"lesson", "rename", first, QString::fromUtf8("Lekcja \xC5\xBC")});
    for (const TServerLesson& lesson : storage()->Lessons())
        if (lesson.Id == ids[0]) {
            EXPECT_EQ(lesson.Record.LessonName, "Lekcja \xBF");
        }

    // Two lessons are assigned so that the deletion can be seen to take the first one's assignment
    // and leave the third's.
    ok({"assign", first, "--learner", "Anna"});
    ok({"assign", third, "--learner", "Anna"});
    const Outcome deleted = ok({"lesson", "delete", first});
    EXPECT_TRUE(deleted.out.contains("with its 1 assignment")) << deleted;
    EXPECT_EQ(codes(), "L2 L3");
    auto db = storage();
    ASSERT_EQ(db->Assignments().size(), 1u);
    EXPECT_EQ(db->Assignments()[0].LessonId, ids[2]);
    db.reset();
    EXPECT_EQ(run({"lesson", "delete", first}).code, 1);
}

TEST_F(Admin, AssignmentsGoToALearnerOrAClassWithLocalDates) {
    // An assignment without --from starts at the present moment, so the clock is stopped to make
    // that value known.
    FixClock(QDateTime(QDate(2026, 9, 1), QTime(7, 45)));
    FixtureCourse course;
    WriteClassroomCourse(course);
    ok({"class", "add", "3a"});
    ok({"learner", "add", "Anna", "--class", "3a", "--password-file", file("p.txt", "tajne")});
    ok({"learner", "add", "Ola", "--password-file", file("p.txt", "tajne")});
    ok({"lesson", "add", "--course", QString::fromStdString(course.dir()), "--edition", "lwa2_55",
        "--code", "W1", "--name", "Week", "tek_2", "dia_1:72"});
    const QString lesson = QString::number(storage()->Lessons()[0].Id);

    // The start has a time, the end only a date. A bare date as the end means the last minute of
    // that day, so 2026-09-14 becomes 23:59 and the whole day counts.
    ok({"assign", lesson, "--class", "3A", "--from", "2026-09-07 08:00", "--until", "2026-09-14",
        "--at-once"});
    ok({"assign", lesson, "--learner", "ola"});

    auto db = storage();
    const auto assignments = db->Assignments();
    ASSERT_EQ(assignments.size(), 2u);
    EXPECT_EQ(assignments[0].ClassId, db->FindClass("3a")->Id);
    EXPECT_FALSE(assignments[0].LearnerId.has_value());
    EXPECT_DOUBLE_EQ(assignments[0].AvailableFrom,
                     DayCountOf(QDateTime(QDate(2026, 9, 7), QTime(8, 0))));
    EXPECT_DOUBLE_EQ(assignments[0].AvailableUntil,
                     DayCountOf(QDateTime(QDate(2026, 9, 14), QTime(23, 59))));
    EXPECT_TRUE(assignments[0].AvailableAtOnce);
    EXPECT_EQ(assignments[1].LearnerId, db->FindLearner("Ola")->Id);
    // Without dates: from now, until far ahead.
    EXPECT_DOUBLE_EQ(assignments[1].AvailableFrom,
                     DayCountOf(QDateTime(QDate(2026, 9, 1), QTime(7, 45))));
    EXPECT_GT(assignments[1].AvailableUntil, DayCountOf(QDateTime(QDate(9000, 1, 1), QTime(0, 0))));
    EXPECT_FALSE(assignments[1].AvailableAtOnce);

    // What the program gets at GIL: Anna through her class, with the lesson's record numbers.
    const auto [lessons, given] = db->LessonsFor(db->FindLearner("Anna")->Id);
    // Anna has no assignment of her own. The one for 3a reaches her, and Ola's, for the same
    // lesson, does not.
    ASSERT_EQ(lessons.size(), 1u);
    EXPECT_EQ(lessons[0].ExerciseCount, 2);
    // tek_2 is record 3 of the course table and dia_1:72 record 7; the type picks the record
    // within the unit.
    EXPECT_EQ(lessons[0].ExerciseRefs[0], 3);
    EXPECT_EQ(lessons[0].ExerciseRefs[1], 7);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_TRUE(given[0].AvailableAtOnce);
    const qint64 olaAssignment = assignments[1].Id;
    db.reset();

    struct Case {
        QStringList arguments;
        int code;
        QString says;
    };
    // The target must be given exactly once, and neither both nor none is accepted. A date in
    // another form is wrong usage with code 2; a well-formed end before the start is refused with
    // code 1.
    const Case cases[] = {
        {{"assign", lesson, "--learner", "Anna", "--class", "3a"},
         2,
         "either --learner or --class"},
        {{"assign", lesson}, 2, "either --learner or --class"},
        {{"assign", lesson, "--learner", "Anna", "--from", "1.9.2026"}, 2, "not a date"},
        {{"assign", lesson, "--learner", "Nobody"}, 1, "no learner Nobody"},
        {{"assign", lesson, "--class", "9z"}, 1, "no class 9z"},
        {{"assign", "999", "--learner", "Anna"}, 1, "no lesson 999"},
        {{"assign", lesson, "--learner", "Anna", "--from", "2026-09-10 08:00", "--until",
          "2026-09-09 08:00"},
         1,
         "before"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.code, c.code) << outcome;
        EXPECT_TRUE(outcome.err.contains(c.says)) << outcome;
    }
    EXPECT_EQ(storage()->Assignments().size(), 2u);

    const Outcome list = ok({"assignment", "list"});
    EXPECT_TRUE(
        list.out.contains(QRegularExpression("class 3a +2026-09-07 08:00 +2026-09-14 23:59 +yes")))
        << list;
    EXPECT_TRUE(list.out.contains(QRegularExpression("learner Ola +2026-09-01 07:45"))) << list;
    ok({"assignment", "delete", QString::number(olaAssignment)});
    EXPECT_EQ(storage()->Assignments().size(), 1u);
    EXPECT_EQ(run({"assignment", "delete", QString::number(olaAssignment)}).code, 1);
}

TEST_F(Admin, AnOpenExerciseIsStoredAsTheProgramReadsIt) {
    // The file has a byte order mark and mixed line ends, CR LF and then LF; the stored text has
    // no mark and CR LF throughout.
    const QString task = file("task.txt", "\xEF\xBB\xBF"
                                          "Opisz sw\xC3\xB3j pok\xC3\xB3j.\r\n"
                                          "Co wida\xC4\x87 za oknem?\n");
    // i * 7 cut to a byte runs through all 256 values, as 7 is odd, zero and line breaks included.
    // Handling the picture as text would therefore change it.
    QByteArray picture(3000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7);
    QDir().mkpath(m_dir.filePath("pictures"));
    const QString picturePath = file("pictures/room-1_b.png", picture);
    const Outcome added =
        ok({"open", "add", "2001", "--title", QString::fromUtf8("M\xC3\xB3j pok\xC3\xB3j"),
            "--task-file", task, "--picture", picturePath});
    EXPECT_TRUE(added.out.contains("open exercise 2001 added")) << added;

    auto db = storage();
    auto stored = db->OpenExercise(2001);
    ASSERT_TRUE(stored.has_value());
    // The stored text is the number, the title, a line "obr:" with the picture's name, and then
    // the task, all in Windows-1250.
    EXPECT_EQ(stored->Text, "2001\r\nM\xF3j pok\xF3j\r\nobr:room-1_b.png\r\n"
                            "Opisz sw\xF3j pok\xF3j.\r\nCo wida\xE6 za oknem?\r\n");
    EXPECT_EQ(stored->MediumName, "room-1_b.png");
    EXPECT_EQ(stored->Medium, picture.toStdString());
    db.reset();

    // Adding the same number again replaces the exercise. No picture is given this time, so the
    // name is emptied, while the "obr:" line stays and the task still starts on the fourth line.
    ok({"open", "add", "2001", "--title", "Room", "--task-file", task});
    stored = storage()->OpenExercise(2001);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Text.substr(0, 20), "2001\r\nRoom\r\nobr:\r\nOp");
    EXPECT_EQ(stored->MediumName, "");
    const Outcome list = ok({"open", "list"});
    EXPECT_TRUE(
        list.out.contains(QRegularExpression("^2001 +Room$", QRegularExpression::MultilineOption)))
        << list;
}

TEST_F(Admin, AnOpenExerciseWithABadPictureOrNumberIsRefused) {
    const QString task = file("task.txt", "Describe it.\n");
    const QByteArray small(10, 'x');
    QDir().mkpath(m_dir.filePath("p"));
    struct Case {
        QStringList arguments;
        int code;
        QString says;
    };
    // The file is really created with ten bytes, so a refusal can only come from its name and not
    // from a missing picture.
    auto withPicture = [&](const QString& name) {
        return QStringList{"open",    "add",       "2001",
                           "--title", "T",         "--task-file",
                           task,      "--picture", file("p/" + name, small)};
    };
    // Over the program's download limit: a sparse file, refused before it is read.
    const QString huge = m_dir.filePath("p/huge.png");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Setting the size makes the file one byte too large without writing 256 MiB.
        ASSERT_TRUE(f.resize(256LL * 1024 * 1024 + 1));
    }
    // The refused names have a leading dot, a space, a letter outside ASCII or two dots in a row,
    // or contain an edition code, as the name of a results file does. In latin2.txt the byte F3
    // opens a longer UTF-8 sequence that "j" cannot continue, so the file is recognised as not
    // UTF-8.
    const Case cases[] = {
        {withPicture(".hidden.png"), 1, "cannot go to the learners"},
        {withPicture("my room.png"), 1, "cannot go to the learners"},
        {withPicture(QString::fromUtf8("pok\xC3\xB3j.png")), 1, "cannot go to the learners"},
        {withPicture("a..b.png"), 1, "cannot go to the learners"},
        {withPicture("lwa2_55"), 1, "cannot go to the learners"},
        {withPicture("POWT_lwb2_55"), 1, "cannot go to the learners"},
        {withPicture("ustaw_lwc2_55.txt"), 1, "cannot go to the learners"},
        {{"open", "add", "2001", "--title", "T", "--task-file", task, "--picture", huge},
         1,
         "larger than 256 MiB"},
        {{"open", "add", "1999", "--title", "T", "--task-file", task}, 2, "2000 to 3999"},
        {{"open", "add", "4000", "--title", "T", "--task-file", task}, 2, "2000 to 3999"},
        {{"open", "add", "2001", "--title", "T", "--task-file", m_dir.filePath("none.txt")},
         1,
         "cannot read the task file"},
        {{"open", "add", "2001", "--task-file", task}, 2, "needs --title"},
        {{"open", "add", "2001", "--title", "A#B", "--task-file", task}, 1, "\"#\""},
        {{"open", "add", "2001", "--title", "T", "--task-file",
          file("bad.txt", "\xE5\xAD\xA6\xE7\x94\x9F\n")},
         1,
         "line 1 of"},
        {{"open", "add", "2001", "--title", "T", "--task-file", file("latin2.txt", "pok\xF3j\n")},
         1,
         "not UTF-8"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.code, c.code) << c.arguments.join(' ').toStdString() << "\n" << outcome;
        EXPECT_TRUE(outcome.err.contains(c.says)) << c.arguments.join(' ').toStdString() << "\n"
                                                  << outcome;
    }
    EXPECT_TRUE(storage()->OpenExercises().empty());
}

// Results and answers as the server stores them from RCW: and OTW:, exported for a
// spreadsheet.
class AdminExports : public Admin {
protected:
    void SetUp() override {
        // The base sets the database path that ok and storage need, so it has to run first.
        Admin::SetUp();
        ok({"class", "add", "3a"});
        ok({"learner", "add", "Anna", "--class", "3a", "--password-file", file("p.txt", "x")});
        ok({"learner", "add", "Ola", "--password-file", file("p.txt", "x")});
        auto db = storage();
        const qint64 anna = db->FindLearner("Anna")->Id;
        const qint64 ola = db->FindLearner("Ola")->Id;
        db->StoreResult(anna, "lwa2_55", result("tek_1", "At the Station", 40, 85, 2, 1));
        // A name that a spreadsheet would take for a formula, with quotes that the CSV has to
        // double.
        db->StoreResult(ola, "lwa2_55", result("dia_1", "=HYPERLINK(\"x\")", 72, 0, 1, 0));
        // The bytes are Żółw in Windows-1250 and the name has a comma, so the export must convert
        // it to UTF-8 and put it in quotes.
        db->StoreResult(anna, "lwa2_55", result("tek_2", "\xAF\xF3\xB3w, part 2", 41, 100, 1, 1));
        TServerOpenAnswer answer;
        answer.LearnerId = anna;
        answer.Edition = "lwa2_55";
        answer.Identifier = "otw_2001";
        answer.Title = "My room";
        answer.Text = "-5 degrees outside\nI stay in\n@home";
        db->AddOpenAnswer(answer);
        answer.LearnerId = ola;
        answer.Title = "+1 idea";
        answer.Text = "fine";
        db->AddOpenAnswer(answer);
    }
    static TCW_Info result(const std::string& key, const std::string& name, int type, int score,
                           int attempts, int done) {
        TCW_Info r;
        r.Key = key;
        r.StoredName = name;
        r.Type = type;
        r.Score = score;
        r.Attempts = attempts;
        r.Done = done;
        // The exercise's own date is fixed, so it can be compared exactly; the time of receipt
        // comes with the storing and is matched by {T}.
        r.LastMoment = DayCountOf(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
        return r;
    }
};

TEST_F(AdminExports, ResultsGoToCsvWithFormulasDefused) {
    const QString csv = m_dir.filePath("results.csv");
    const Outcome outcome = ok({"results", "--csv", csv});
    EXPECT_TRUE(outcome.out.contains("3 results written")) << outcome;
    const QString text = QString::fromUtf8(read(csv));
    // The exercise name in Ola's row gets an apostrophe before the "=", so that a spreadsheet
    // shows it as text, and then the quotes: the field is enclosed and inner quotes are doubled.
    // Her class is an empty field.
    const QRegularExpression expected = withMoments(QString::fromUtf8(
        "learner,class,edition,received at,key,name,type,score,attempts,done,date\r\n"
        "Anna,3a,lwa2_55,{T},tek_1,At the Station,Multiple choice,85,2,yes,2026-05-04 10:30\r\n"
        "Ola,,lwa2_55,{T},dia_1,\"'=HYPERLINK(\"\"x\"\")\",Dialogue - translation,0,1,no,"
        "2026-05-04 10:30\r\n"
        "Anna,3a,lwa2_55,{T},tek_2,\"\xC5\xBB\xC3\xB3\xC5\x82w, part 2\",True or false,100,1,yes,"
        "2026-05-04 10:30\r\n"));
    EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();

    const Outcome ola = ok({"results", "--learner", "OLA", "--csv", csv});
    EXPECT_TRUE(ola.out.contains("1 results written")) << ola;
    // The text ends with CR LF, which would give an empty last part. Two lines are the heading and
    // one row, so the second export replaced the first file.
    const QStringList lines = QString::fromUtf8(read(csv)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("Ola,,lwa2_55,")) << lines[1].toStdString();

    const Outcome table = ok({"results", "--learner", "Anna"});
    EXPECT_TRUE(table.out.contains(QRegularExpression(
        "^Anna +3a +lwa2_55 +\\S+ \\S+ +tek_1 +At the Station +Multiple choice +85 +2 +yes +"
        "2026-05-04 10:30$",
        QRegularExpression::MultilineOption)))
        << table;
    EXPECT_FALSE(table.out.contains("Ola")) << table;
    const Outcome nobody = run({"results", "--learner", "Nobody"});
    EXPECT_EQ(nobody.code, 1) << nobody;
}

TEST_F(AdminExports, AnswersGoToCsvWithTheirLinesInOneField) {
    const QString csv = m_dir.filePath("answers.csv");
    const Outcome outcome = ok({"answers", "--csv", csv});
    EXPECT_TRUE(outcome.out.contains("2 answers written")) << outcome;
    // Only the start of a field matters: "-5" and "+1" get an apostrophe, "@home" at the start of
    // an inner line does not. The line breaks put the answer in quotes and stay LF, while rows end
    // in CR LF.
    const QRegularExpression expected =
        withMoments("learner,class,received at,exercise,title,text\r\n"
                    "Anna,3a,{T},otw_2001,My room,\"'-5 degrees outside\nI stay in\n@home\"\r\n"
                    "Ola,,{T},otw_2001,'+1 idea,fine\r\n");
    const QString text = QString::fromUtf8(read(csv));
    EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();

    const Outcome table = ok({"answers", "--learner", "anna"});
    EXPECT_TRUE(table.out.contains("Anna (3a), ")) << table;
    // On the screen the answer is as written, without the apostrophe, and each line is indented by
    // four spaces.
    EXPECT_TRUE(table.out.contains("otw_2001 \"My room\":\n    -5 degrees outside\n    I stay in\n"
                                   "    @home\n"))
        << table;
    EXPECT_FALSE(table.out.contains("Ola")) << table;
}

TEST_F(Admin, HelpListsTheCommandsAndTheDefaultDatabaseIsInTheCurrentFolder) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // RunAdmin is called directly, as run would add --database and hide the default.
    EXPECT_EQ(RunAdmin({"help"}, outStream, errStream), 0);
    outStream.flush();
    errStream.flush();
    EXPECT_TRUE(out.contains("learner import FILE.csv")) << out.toStdString();
    EXPECT_TRUE(out.contains("answers [--learner NAME] [--csv FILE]")) << out.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    // The default is a file in the current folder, which belongs to the whole process: the test
    // moves into its temporary folder and goes back right after the command, before any check can
    // end the test.
    const QString keep = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const int code = RunAdmin({"class", "add", "3a"}, outStream, errStream);
    QDir::setCurrent(keep);
    EXPECT_EQ(code, 0) << err.toStdString();
    const QString file = m_dir.filePath("vandorel-server.sqlite");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(TServerStorage::Open(file)->FindClass("3a").has_value());
}
