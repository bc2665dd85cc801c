// Start-up loads the course files in their fixed order; a fault ends the program with a
// message that names the file and the line.

#include "app/course_loading.h"
#include "base/globals.h"
#include "base/installation.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

class CourseLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        G.ProgramDir = course.dir();
        G.MediaDir = G.ProgramDir + "cd\\";
        G.EditionLetter = "a";
    }
    void TearDown() override {
        ResetGlobals();
        ClearPathCache();
    }
    // The message of the StartupFailure that loading ends with, or empty when it loads.
    QString failure() {
        ClearPathCache();
        told.clear();
        try {
            LoadCourse([this](const QString& text) { told << text; });
        } catch (const StartupFailure& e) {
            return e.message();
        }
        return {};
    }
    FixtureCourse course;
    QStringList told;
};

TEST_F(CourseLoading, FilesAreReadInTheStartUpOrderAndTheFirstFaultEndsTheProgram) {
    // Each run stops at one file, which is then mended, so the file named by each run must be
    // the next one in the order. The optional files start with a fault of their own.
    const char* const missing = "Brak plików systemowych programu!";
    const char* const faulty = "Błąd w pliku kursu.";
    struct Step {
        std::string file;                 // named by the failure of this run
        const char* documented;           // the text the message starts with
        int line;                         // the line it names, 0 for none
        std::vector<std::string> content; // the mended file, written before the next run
    };
    const Step steps[] = {
        {"ss_r.t", missing, 0, {" I am= I'm="}},
        {"rozumienie_a.txt", missing, 0, {"1=1=1=Na dworcu="}},
        {"zda_rozum.txt", missing, 0, {"1AB01-----------Hello.="}},
        {"kurs_cwicz.zlm", faulty, 1, {"ABCDxx0101", "", "", "k=", ""}},
        {"rozum_pig.txt", missing, 0, {"k=n=p=f=r=w=v="}},
        {"St_a.txt", missing, 0, {"x#1#tlo#", "MC#", "1="}},
        {"otwarte.txt", faulty, 1, {"1=1=1=p=t="}},
        {"dialogi.txt", missing, 0, {"d=dia_1=x=y=1=1=TTTTT=0=", "r=1=A: Hi.=Cze\x9C\xE6.=", "*"}},
    };
    QDir().mkpath(QString::fromStdString(course.dir() + "ss_r.t")); // there, but no file to read
    course.write("kurs_cwicz.zlm", {"ABCD", "", "", "k=", ""});
    course.write("otwarte.txt", {"x=1=1=p=t="});
    for (const Step& step : steps) {
        const QString message = failure();
        ASSERT_TRUE(message.startsWith(QString::fromUtf8(step.documented)))
            << step.file << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromStdString(step.file))) << message.toStdString();
        EXPECT_EQ(message.contains(", wiersz"), step.line > 0) << message.toStdString();
        if (step.line > 0) {
            EXPECT_TRUE(message.contains(QStringLiteral(", wiersz %1").arg(step.line)))
                << message.toStdString();
        }
        if (step.file == "ss_r.t")
            QDir(QString::fromStdString(course.dir() + "ss_r.t")).removeRecursively();
        course.write(step.file, step.content);
    }
    EXPECT_EQ(failure(), QString());
    EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
    EXPECT_EQ(Course._teksty.size(), 1u);
    EXPECT_EQ(Course._paczki.size(), 1u);
    EXPECT_EQ(Course._Dialogi.size(), 1u);
}

TEST_F(CourseLoading, AFaultInAFileNamesItsLineAfterTheKnownTextWhereThereIsOne) {
    std::string keys;
    for (int i = 1; i <= 21; ++i)
        keys += "k" + std::to_string(i) + "=";
    struct Case {
        std::string file;
        std::vector<std::string> content;
        std::string startsWith;
        std::string names;
    };
    const Case cases[] = {
        {"rozumienie_a.txt",
         {"/ teksty", "1=1=1=Dobry=", "2=dwa=1=Z\xB3y="},
         "Błąd w pliku kursu.",
         "rozumienie_a.txt, wiersz 3"},
        {"kurs_cwicz.zlm",
         {"* katalog", "ABCDxx0101", "", "", keys, ""},
         "Za duzo przykładów w cwiczeniu!!!",
         "kurs_cwicz.zlm, wiersz 5"},
        {"dialogi.txt",
         {"d=dia_1=x=y=1=1=TTTTT=0=", "r=1=A: Hi.=Cze\x9C\xE6.=", "*", ""},
         "Błąd w pliku kursu.",
         "dialogi.txt, wiersz 4"},
        {"otwarte.txt",
         {"1=1=1=p=t=", "x=1=1=p=t="},
         "Błąd w pliku kursu.",
         "otwarte.txt, wiersz 2"},
    };
    for (const Case& c : cases) {
        FixtureCourse fresh;
        fresh.writeInstallation();
        G.ProgramDir = fresh.dir();
        fresh.write(c.file, c.content);
        const QString message = failure();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.startsWith.c_str())))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.names.c_str()))) << message.toStdString();
    }
}

TEST_F(CourseLoading, WithoutThePictureCatalogueTheLearnerIsToldAndLoadingGoesOn) {
    course.writeInstallation();
    course.write("dialogi.txt", {"d=dia_1=x=y=1=1=TTTTT=0=", "r=1=A: Hi.=Cze\x9C\xE6.=", "*"});
    course.remove("kurs_cwicz.zlm");
    EXPECT_EQ(failure(), QString());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0],
              "Nie znaleziono pliku " + QString::fromStdString(course.dir()) + "kurs_cwicz.zlm");
    EXPECT_TRUE(Course._kurs_cwicz.empty());
    EXPECT_EQ(Course._Dialogi.size(), 1u); // the last file was still read
}
