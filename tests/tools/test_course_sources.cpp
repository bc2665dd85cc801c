/*
 * Checks how the course's text files and the media description are turned into entries, and that a
 * fault is reported with its file and line. CourseFolder holds a valid set of files in memory; a
 * test may replace one, and read() then writes the set to a temporary folder and parses it. Faults
 * arrive as SourceError exceptions, which the table-driven tests catch case by case.
 */
#include "demo_gen/course_sources.h"
#include "demo_gen/source_text.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// A course folder of the German edition made of literal lines.
class CourseFolder {
public:
    // These files are valid together, so when a test replaces one of them, the error it gets comes
    // from that file.
    CourseFolder() {
        set("rozumienie_n.txt", "/ comment\n1=1=1=Ein Tag=\n");
        set("St_n.txt", "/ comment\n\nST#1#park#i2#i0#i1#-####\nMC#Wo?=T_hier=dort#\n10=10=\n");
        set("zdn_rozum.txt", "10101_n01_01    Guten Tag.====n01_01.wav=-=Dzień dobry.=\n");
        set("rozum_pig.txt",
            "// comment\nw1=n_w1=Pada.=Es regnet.=weather_rain=weather_sun=weather_snow=\n");
        set("dialogi.txt", "D_cafe=K=-=-=1=1=TTTTT=1=\nn_d1=1=Anna: Hallo, Tom!=Cześć, "
                           "Tom!=\nn_d2=2=Tom: Hallo!=Cześć!=\n*\n");
        set("otwarte.txt", "/ comment\n1=1=1=park.bmp=Schreib.=\n2=1=1==Schreib.=\n");
    }
    // Replaces the text held under that name; nothing reaches the disk until read().
    void set(const QString& name, const QByteArray& text) { m_files[name] = text; }
    demo::CourseSources read() {
        for (const auto& [name, text] : m_files) {
            QFile f(m_dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
        // The letter "n" goes with the _n in the file names, and "course" is the folder shown in
        // error messages in place of the temporary path.
        return demo::ReadCourseSources(m_dir.path(), "course", "n");
    }

private:
    QTemporaryDir m_dir;
    std::map<QString, QByteArray> m_files;
};

} // namespace

TEST(CourseSources, ReadsEveryMediaReferenceOfTheCourse) {
    CourseFolder folder;
    const demo::CourseSources c = folder.read();
    ASSERT_EQ(c.texts.size(), 1);
    EXPECT_EQ(c.texts[0].number, "1");
    EXPECT_EQ(c.texts[0].line, 2);
    ASSERT_EQ(c.exercises.size(), 1);
    EXPECT_EQ(c.exercises[0].picture, "park");
    EXPECT_EQ(c.exercises[0].code, "MC");
    // An exercise carries the line of its ST header, not that of the MC line below it.
    EXPECT_EQ(c.exercises[0].line, 3);
    ASSERT_EQ(c.sentences.size(), 1);
    EXPECT_EQ(c.sentences[0].text, "Guten Tag.");
    EXPECT_EQ(c.sentences[0].recording, "n01_01.wav");
    ASSERT_EQ(c.pictureItems.size(), 1);
    EXPECT_EQ(c.pictureItems[0].recording, "n_w1");
    EXPECT_EQ(c.pictureItems[0].foreignText, "Es regnet.");
    EXPECT_EQ(c.pictureItems[0].pictures,
              (QStringList{"weather_rain", "weather_sun", "weather_snow"}));
    ASSERT_EQ(c.dialogues.size(), 1);
    EXPECT_EQ(c.dialogues[0].pictureCode, "D_cafe");
    ASSERT_EQ(c.dialogues[0].lines.size(), 2);
    EXPECT_EQ(c.dialogues[0].lines[0].text, "Hallo, Tom!") << "the speaker label is not spoken";
    EXPECT_EQ(c.dialogues[0].lines[1].speaker, 2);
    ASSERT_EQ(c.openExercises.size(), 2);
    EXPECT_EQ(c.openExercises[0].picture, "park.bmp");
    // The field between the two separators is empty but still counts, so the exercise is read with
    // no picture instead of being refused.
    EXPECT_EQ(c.openExercises[1].picture, "");
}

TEST(CourseSources, FaultsNameTheFileAndTheLine) {
    struct Case {
        const char* file;
        QByteArray text;
        const char* shown;
        int line;
    };
    const Case cases[] = {
        {"rozumienie_n.txt", "1=1=1=Ein Tag=\n2=1=Kein Ende\n", "course/rozumienie_n.txt", 2},
        {"St_n.txt", "ST#1#park#a#b#c#-####\nMC#x=T_y#\n", "course/St_n.txt", 1},
        {"zdn_rozum.txt",
         "10101_n01_01    Guten Tag.====n01_01.wav=-=x=\n10101_n01_02    Ohne Aufnahme.=\n",
         "course/zdn_rozum.txt", 2},
        {"rozum_pig.txt", "w1=n_w1=Pada.=Es regnet.=weather_rain=\n", "course/rozum_pig.txt", 1},
        {"dialogi.txt", "D_cafe=K=-=-=1=1=TTTTT=1=\nn_d1=7=Anna: Hallo!=Cześć!=\n*\n",
         "course/dialogi.txt", 2},
        {"dialogi.txt", "D_cafe=K=-=-=1=1=TTTTT=1=\nn_d1=1=Hallo!=Cześć!=\n*\n",
         "course/dialogi.txt", 2},
        {"dialogi.txt", "D_cafe=K=-=-=1=1=TTTTT=1=\nn_d1=1=Anna: Hallo!=Cześć!=\n",
         "course/dialogi.txt", 2},
        {"otwarte.txt", "1=1=1=park.bmp=\n", "course/otwarte.txt", 1},
    };
    for (const Case& c : cases) {
        CourseFolder folder;
        folder.set(c.file, c.text);
        try {
            folder.read();
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text.constData();
        } catch (const demo::SourceError& e) {
            EXPECT_EQ(e.file(), QString::fromUtf8(c.shown)) << e.what();
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
    }
}

TEST(CourseSources, FieldsAreEndedByTheirSeparator) {
    EXPECT_EQ(demo::TerminatedFields("a=b=c=", '='), (QStringList{"a", "b", "c"}));
    // The separator ends a field and does not merely divide, so the unended "c" is dropped. This
    // is how a line missing its last = comes out a field short.
    EXPECT_EQ(demo::TerminatedFields("a=b=c", '='), (QStringList{"a", "b"}));
    EXPECT_EQ(demo::TerminatedFields("", '='), QStringList{});
    EXPECT_EQ(demo::TerminatedFields("==", '='), (QStringList{"", ""}));
}

TEST(CourseSources, TheMediaDescriptionGivesVoicesPassagesAndFilms) {
    QTemporaryDir dir;
    auto write = [&](const QByteArray& text) {
        // Opening for writing empties the file, so each call replaces the previous description.
        QFile f(dir.filePath("media.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    };
    write("# voices\nvoice narrator de+m3 140\nvoice speaker2 de+f2\n\npassage 1\nErster "
          "Satz.\n\nZweiter Satz.\nend\n"
          "film 2 market\nEin Markt.\nend\n");
    const demo::MediaDescription m =
        demo::ReadMediaDescription(dir.filePath("media.txt"), "media.txt");
    EXPECT_EQ(m.VoiceOf("narrator").name, "de+m3");
    EXPECT_EQ(m.VoiceOf("narrator").speed, 140);
    EXPECT_EQ(m.VoiceOf("speaker2").speed, 150) << "the default speed";
    EXPECT_THROW(m.VoiceOf("speaker3"), demo::SourceError);
    ASSERT_EQ(m.passages.size(), 1);
    // The blank line between the two sentences adds no empty entry.
    EXPECT_EQ(m.passages[0].sentences, (QStringList{"Erster Satz.", "Zweiter Satz."}));
    ASSERT_EQ(m.films.size(), 1);
    EXPECT_EQ(m.films[0].scene, "market");

    struct Case {
        QByteArray text;
        int line;
    };
    const Case faults[] = {
        {"voice narrator\n", 1},
        {"voice teacher de\n", 1},
        {"voice narrator de 999\n", 1},
        {"\npassage 1\nText.\n", 2},
        {"film 2 volcano\nText.\nend\n", 1},
        {"passage 1\nend\n", 1},
        {"say hello\n", 1},
    };
    for (const Case& c : faults) {
        write(c.text);
        try {
            demo::ReadMediaDescription(dir.filePath("media.txt"), "media.txt");
            ADD_FAILURE() << "no error for " << c.text.constData();
        } catch (const demo::SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
    }
}
