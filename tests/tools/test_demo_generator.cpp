/*
 * Runs the whole generator on a small course in a temporary folder and examines the installation
 * it writes. DemoSources holds the inputs, which a test may change between runs; generate() makes
 * or updates an output folder, and digests() reduces that folder to one hash per file so that two
 * states can be compared. The tests cover remaking only what changed, identical bytes from
 * separate runs, faults traced to a source line, and the look of the sorting backgrounds and
 * films. Film frames are read back through the ffmpeg program, which must be installed.
 */
#include "demo_gen/course_pictures.h"
#include "demo_gen/generator.h"
#include "demo_gen/source_text.h"
#include "sorting_picture_checks.h"
#include "support/printers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// A small German edition: one text with its recording, one exercise, one sentence, one
// picture item, a dialogue of two lines and an open exercise with a picture.
class DemoSources {
public:
    DemoSources() {
        // QFile::copy does not create folders, so the target folder has to exist first.
        QDir(m_dir.path()).mkpath("common/pictures");
        // These two are copied from the real demo; the other sources are written out below.
        for (const char* name : {"pl.txt", "en.txt"})
            QFile::copy(QStringLiteral(VANDOREL_DEMO_DIR "/common/pictures/") + name,
                        m_dir.filePath("common/pictures/") + name);
        set("common/course/vr55.ini", "[Vandorel]\n");
        set("de/course/vand_r.txt", "Vandorel 5.5 - Rozumienie ze słuchu (niemiecki)\n2\n");
        set("de/course/rozumienie_n.txt", "1=1=1=Ein Tag=\n");
        set("de/course/St_n.txt",
            "ST#1#park#i2#Wybierz.#Choose.#-####\nMC#Wo?=T_hier=dort#\n10=10=\n");
        set("de/course/zdn_rozum.txt",
            "10101_n01_01    Guten Tag.====n01_01.wav=-=Dzień dobry.=\n");
        set("de/course/rozum_pig.txt",
            "w1=n_w1=Pada.=Es regnet.=weather_rain=weather_sun=weather_snow=\n");
        set("de/course/dialogi.txt", "D_cafe=K=-=-=1=1=TTTTT=1=\nn_d1=1=Anna: "
                                     "Hallo!=Cześć!=\nn_d2=2=Tom: Tschüs!=Cześć!=\n*\n");
        set("de/course/otwarte.txt", "1=1=1=park.bmp=Schreib.=\n");
        set("de/media.txt", "voice narrator de+m3\nvoice sentences de+f2\nvoice pictures "
                            "de+m1\nvoice speaker1 de+f3\n"
                            "voice speaker2 de+m2\npassage 1\nHeute ist ein schöner Tag.\nend\n");
    }
    // Creates missing parent folders and replaces a file that is already there, so tests can call
    // it again to edit a source.
    void set(const QString& path, const QByteArray& text) {
        const QString full = m_dir.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    demo::GeneratorReport generate(const QString& out) {
        // The state file lies beside the output folder, not in it, so digests() of the folder does
        // not see it. Running again with the same folder continues from its record, and a new
        // folder starts clean.
        return demo::Generator({m_dir.path(), "de", out, out + ".state"}).Run();
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

std::map<QString, QByteArray> digests(const QString& root) {
    std::map<QString, QByteArray> result;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Keys are relative to the root, so trees in different temporary folders can be compared
        // name by name.
        result[QDir(root).relativeFilePath(path)] =
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return result;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Frame `number` of a film, decoded by ffmpeg.
QImage filmFrame(const QString& film, int number) {
    // The picture is written next to the film, inside the output folder, so digests taken
    // afterwards would include it.
    const QString png = film + QStringLiteral(".%1.png").arg(number);
    QProcess ffmpeg;
    // Frames count from 0 in the select filter. The comma is escaped because a bare one would end
    // the filter and start another.
    ffmpeg.start("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i", film, "-vf",
                            QStringLiteral("select=eq(n\\,%1)").arg(number), "-vsync", "0",
                            "-frames:v", "1", png});
    ffmpeg.waitForFinished(60000);
    // If ffmpeg fails or is missing, no picture is there to load and the result is a null image,
    // which the callers' size checks catch.
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// The mean distance of two pictures' colours, per pixel.
double meanDistance(const QImage& a, const QImage& b) {
    // Both pictures must have the same size and not be empty, as the sum is divided by a's area.
    // The distance adds three channels, so the result runs from 0 to 765.
    long total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            total += sorting_check::Distance(a.pixelColor(x, y), b.pixelColor(x, y));
    return double(total) / (a.width() * a.height());
}

} // namespace

TEST(DemoGenerator, WritesACompleteInstallationAndRemakesOnlyWhatChanged) {
    DemoSources sources;
    QTemporaryDir outRoot;
    const QString out = outRoot.filePath("de");
    const demo::GeneratorReport first = sources.generate(out);
    // Nothing is recorded yet, so every file has to be made.
    EXPECT_EQ(first.kept, 0);
    EXPECT_GT(first.made, 100);
    for (const char* file : {"vr55.ini",
                             "vand_r.txt",
                             "St_n.txt",
                             "Lang_r/0/gfx_r/Main_rozum.bmp",
                             "Lang_r/1/gfx_r/wybor_cw_rozum_n.bmp",
                             "Lang_r/0/gfx_r/net_koniec.bmp",
                             "Lang_r/1/but_r/nowy_user.bmp",
                             "but_r/ok2.bmp",
                             "but_r/zakl/_8a.bmp",
                             "but_r/zakl/dial_5.bmp",
                             "gfx_r/kropka.avi",
                             "gfx_r/panel_prawy_teksty_n.bmp",
                             "gfx_r/dialogE.bmp",
                             "Wav_r/ok.wav",
                             "Wav_r/no.wav",
                             "Wav_r/r_open.wav",
                             "cd/teksty/park.jpg",
                             "cd/Zdania/Zdania20.jpg",
                             "cd/dialogi_tlo/dial_tlo_cafe.jpg",
                             "cd/dialogi_tlo/tmp.jpg",
                             "cd/Rozumienia_gfx_r/tmp_3.bmp",
                             "cd/Rozumienia_gfx_r/weather_snow.bmp",
                             "cd/bsgram/n01_01.wav",
                             "cd/Dialogi/n_d2.wav",
                             "rozumienia_wav_r/n_w1.wav",
                             "cd/Teksty_wav/1.wav",
                             "Otwarte_r/park.bmp"})
        EXPECT_TRUE(QFile::exists(out + "/" + file)) << file;
    // This picture belongs to language folder 0, where the list above finds it, and must not turn
    // up in folder 1.
    EXPECT_FALSE(QFile::exists(out + "/Lang_r/1/gfx_r/net_koniec.bmp"));
    // The source is UTF-8 with bare line feeds, while the installed file is code page 1250 with CR
    // LF. The ł shrinks from two bytes to the single byte B3.
    EXPECT_EQ(bytesOf(out + "/vand_r.txt"),
              QByteArray("Vandorel 5.5 - Rozumienie ze s\xB3uchu (niemiecki)\r\n2\r\n"));
    // RIFF opens every WAV file, so this tells a real recording from an empty or wrongly encoded
    // one.
    EXPECT_TRUE(bytesOf(out + "/cd/bsgram/n01_01.wav").startsWith("RIFF"));

    // A file that the program writes into its installation is left alone.
    QFile learner(out + "/usr.t");
    ASSERT_TRUE(learner.open(QIODevice::WriteOnly));
    learner.write("1=Anna\r\n");
    learner.close();

    // Taken after usr.t was written, so the comparison also shows that the learner's file keeps
    // its contents.
    const auto before = digests(out);
    const demo::GeneratorReport second = sources.generate(out);
    EXPECT_EQ(second.made, 0);
    // Each file of the first run is accounted for as kept, so none was dropped from the count.
    EXPECT_EQ(second.kept, first.made);
    EXPECT_TRUE(digests(out) == before) << "nothing is rewritten";

    // A changed sentence remakes its line of text and its recording, nothing else.
    sources.set("de/course/zdn_rozum.txt",
                "10101_n01_01    Guten Abend.====n01_01.wav=-=Dobry wieczór.=\n");
    const demo::GeneratorReport third = sources.generate(out);
    EXPECT_EQ(third.made, 2);
    const auto after = digests(out);
    QStringList changed;
    // Looks at the files that existed before; at() throws if one has vanished. An additional file
    // would not show here, but the count of two made files above rules it out.
    for (const auto& [file, digest] : before)
        if (after.at(file) != digest) changed << file;
    // The map is ordered by name, so the list comes out sorted whatever the order of making.
    EXPECT_EQ(changed, (QStringList{"cd/bsgram/n01_01.wav", "zdn_rozum.txt"}));

    // A recording that the course no longer names is removed; the program's files stay.
    sources.set("de/course/zdn_rozum.txt",
                "10101_n01_01    Guten Abend.====n01_09.wav=-=Dobry wieczór.=\n");
    const demo::GeneratorReport fourth = sources.generate(out);
    // The recording is now called n01_09.wav. The old name is in the previous run's record but not
    // in this one, so it is removed, whereas usr.t was never recorded and stays.
    EXPECT_EQ(fourth.removed, 1);
    EXPECT_FALSE(QFile::exists(out + "/cd/bsgram/n01_01.wav"));
    EXPECT_TRUE(QFile::exists(out + "/cd/bsgram/n01_09.wav"));
    EXPECT_TRUE(QFile::exists(out + "/usr.t"));
}

TEST(DemoGenerator, TwoRunsFromCleanWriteTheSameBytes) {
    DemoSources sources;
    // Text 1 gets a film in place of its passage, so that the encoded video is also held to
    // identical bytes.
    sources.set(
        "de/media.txt",
        "voice narrator de+m3\nvoice sentences de+f2\nvoice pictures de+m1\nvoice speaker1 de+f3\n"
        "voice speaker2 de+m2\nfilm 1 market\nHeute ist Markt.\nend\n");
    QTemporaryDir a, b;
    // Separate output folders mean separate state files, so the second run cannot reuse anything
    // from the first.
    sources.generate(a.filePath("de"));
    sources.generate(b.filePath("de"));
    const auto one = digests(a.filePath("de"));
    const auto two = digests(b.filePath("de"));
    EXPECT_TRUE(one.count("Teksty_mpg_r/1.mpg")) << "the film";
    EXPECT_GT(one.size(), 100u);
    QStringList different;
    // Finds files missing from the second run or different in it. A file present only in the
    // second is caught by comparing the sizes.
    for (const auto& [file, digest] : one)
        if (!two.count(file) || two.at(file) != digest) different << file;
    EXPECT_EQ(one.size(), two.size());
    EXPECT_EQ(different, QStringList{});
}

TEST(DemoGenerator, FaultsInTheSourcesNameTheFileAndTheLine) {
    struct Case {
        const char* file;
        QByteArray text;
        const char* shown;
        int line;
    };
    const Case cases[] = {
        {"de/course/St_n.txt", "ST#1#volcano#i2#i0#i1#-####\nMC#Wo?=T_hier=dort#\n10=10=\n",
         "demo/de/course/St_n.txt", 1},
        {"de/course/St_n.txt", "ST#1#park#i2#i0#i1#-####\nMC#Où?=T_là=ici#\n10=10=\n",
         "demo/de/course/St_n.txt", 2},
        {"de/course/rozumienie_n.txt", "1=1=1=Ein Tag=\n2=1=1=Ohne Aufnahme=\n",
         "demo/de/course/rozumienie_n.txt", 2},
        {"de/course/rozum_pig.txt",
         "w1=n_w1=Pada.=Es regnet.=weather_rain=weather_fog=weather_snow=\n",
         "demo/de/course/rozum_pig.txt", 1},
        {"de/course/dialogi.txt", "X_volcano=K=-=-=1=1=TTTTT=1=\nn_d1=1=Anna: Hallo!=Cześć!=\n*\n",
         "demo/de/course/dialogi.txt", 1},
        {"de/course/zdn_rozum.txt", "10101_n01_01    Guten Tag.====n01_01.mp3=-=x=\n",
         "demo/de/course/zdn_rozum.txt", 1},
        {"de/media.txt",
         "voice narrator de+m3\nvoice sentences de+f2\nvoice pictures de+m1\nvoice speaker1 "
         "de+f3\nvoice speaker2 de+m2\n"
         "passage 3\nText.\nend\n",
         "demo/de/media.txt", 6},
        {"de/media.txt",
         "voice narrator de+m3\nvoice sentences de+f2\nvoice pictures de+m1\nvoice speaker1 de+f3\n"
         "passage 1\nText.\nend\n",
         "demo/de/media.txt", 0},
        // Two sorting exercises on one background whose columns lie in different places.
        {"de/course/St_n.txt",
         "ST#1#park#i2#i0#i1#-####\nDD#2#3#Lena#Paul#Tee*1#Kaffee*2#\n10=10=\n"
         "ST#1#park#i2#i0#i1#-####\nDD#2#3#Lena#Paul#Orangensaft*1#Kaffee*2#\n10=10=\n",
         "demo/de/course/St_n.txt", 4},
    };
    for (const Case& c : cases) {
        // Fresh sources and a fresh output folder for each case, so one fault cannot carry over
        // into the next.
        DemoSources sources;
        sources.set(c.file, c.text);
        QTemporaryDir out;
        try {
            sources.generate(out.filePath("de"));
            ADD_FAILURE() << "no error for " << c.text.constData();
        } catch (const demo::SourceError& e) {
            EXPECT_EQ(e.file(), QString::fromUtf8(c.shown)) << e.what();
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
    }
}

TEST(DemoGenerator, TheSortingBackgroundHasTheColumnsOfItsExercise) {
    DemoSources sources;
    // The same string goes into the source file and into the expected table, so the two cannot
    // drift apart.
    const QString content =
        QStringLiteral("3#3#Obst#Gemüse#Bäckerei#Äpfel*1#Birnen*1#Tomaten*2#Kartoffeln*2#Brot*3#");
    sources.set("de/course/St_n.txt", "ST#1#park#i2#i0#i1#-####\nMC#Wo?=T_hier=dort#\n10=10=\n"
                                      "ST#1#market#i2#i0#i1#-####\nDD#" +
                                          content.toUtf8() + "\n10=10=-1=-1=-1=260=\n");
    QTemporaryDir out;
    sources.generate(out.filePath("de"));
    // The page with a sorting exercise is written as .bmp, while the page of the ordinary exercise
    // is park.jpg.
    const QImage picture(out.filePath("de/cd/teksty/market.bmp"));
    ASSERT_EQ(picture.size(), QSize(700, 600));
    // The source line gives six parameters, the last being 260; the remaining four are filled with
    // -1 here to make ten.
    const demo::SortingTable table =
        demo::SortingTableOf(content, {10, 10, -1, -1, -1, 260, -1, -1, -1, -1});
    EXPECT_EQ(table.top, 260);
    sorting_check::ExpectColumnsShown(picture.convertToFormat(QImage::Format_RGB32), table,
                                      "market.bmp");
    EXPECT_TRUE(QFile::exists(out.filePath("de/cd/teksty/park.jpg")))
        << "the other exercise's page";
}

TEST(DemoGenerator, TheFilmShowsItsSceneAndNoneOfItsWords) {
    // Two films of one scene whose only sentences differ: while either is spoken, the
    // pictures are the same, and they are the scene filling the frame.
    auto film = [](const QByteArray& sentence, const QString& out) {
        // Each film gets its own sources, which are deleted on return; the output folder belongs
        // to the caller and outlives them.
        DemoSources sources;
        sources.set("de/media.txt", "voice narrator de+m3\nvoice sentences de+f2\nvoice pictures "
                                    "de+m1\nvoice speaker1 de+f3\n"
                                    "voice speaker2 de+m2\nfilm 1 market\n" +
                                        sentence + "\nend\n");
        sources.generate(out);
        return filmFrame(out + "/Teksty_mpg_r/1.mpg", 25);
    };
    QTemporaryDir a, b;
    const QImage one = film("Heute ist Markt auf dem Platz.", a.filePath("de"));
    const QImage two = film("Morgen kaufen wir Brot, Käse und Äpfel.", b.filePath("de"));
    // Stops here if a frame could not be decoded, before the loops read pixels from a null image.
    ASSERT_EQ(one.size(), QSize(320, 240));
    ASSERT_EQ(two.size(), QSize(320, 240));
    // Lossy video may alter colours slightly, so a pixel counts only when its channels differ by
    // more than 60 in sum, and fewer than 20 of the 76800 pixels may do so. Lettering on the
    // picture would change far more.
    int differing = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (sorting_check::Distance(one.pixelColor(x, y), two.pixelColor(x, y)) > 60)
                ++differing;
    EXPECT_LT(differing, 20) << "the words spoken are not shown";
    // Frame 25 is 1 s in, 0.6 s into the first sentence's shot.
    const QImage scene =
        demo::FilmFrame("market", {0.4}, 1.0, 320, 240).convertToFormat(QImage::Format_RGB32);
    // The decoded frame cannot match the drawn one exactly after compression, so the mean
    // difference is limited to 20 of a possible 765.
    EXPECT_LT(meanDistance(one, scene), 20.0);
}
