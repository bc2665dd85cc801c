/*
 * Checks the pictures drawn for the demo without any stored reference images: sizes, single
 * pixels, colour counts and differences between variants are measured instead. The drawing
 * functions supply the images; the bitmap and button tests also send them through a BMP writer and
 * back through decode, so what is measured there is what a reader of the file bytes gets. Wording
 * for buttons and windows comes from label files on disk, read through labels. Each test builds
 * its own images and shares no state with the others.
 */
#include "demo_gen/buttons.h"
#include "demo_gen/labels.h"
#include "demo_gen/scenes.h"
#include "demo_gen/source_text.h"
#include "demo_gen/style.h"
#include "demo_gen/window_pictures.h"
#include "support/printers.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The format is named, so Qt does not guess it from the content. Bytes that cannot be read as BMP
// give a null image, which the callers notice by checking the size or isNull before they look at
// pixels.
QImage decode(const QByteArray& bytes) {
    return QImage::fromData(bytes, "BMP");
}

// The number of different colours in a picture.
int colourCount(const QImage& image) {
    QSet<QRgb> colours;
    // One common format comes first: RGB32 has no alpha that could split a colour in two, and a
    // palette image yields its real colours, so an 8-bit copy can be counted like its 24-bit
    // source.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    return int(colours.size());
}

// The first argument of Load is the path that is opened, the second the name that a SourceError
// reports. VANDOREL_DEMO_DIR must be a string literal, because it is joined with the text after it
// at compile time.
demo::Labels labels(const char* file) {
    return demo::Labels::Load(QStringLiteral(VANDOREL_DEMO_DIR "/common/pictures/") + file, file);
}

} // namespace

TEST(Pictures, A24BitBitmapKeepsEveryPixel) {
    QImage image(7, 3, QImage::Format_RGB32); // odd width: rows are padded to 4 bytes
    // Each channel follows its own rule, so swapped channels, a mirrored row or a shifted column
    // change some pixel. The largest values are 180, 160 and 204, so none of them wraps.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 80, (x * y * 17) % 256));
    const QByteArray bytes = demo::style::BmpBytes(image);
    // The file header of 14 bytes and the info header of 40 make 54. Seven pixels of 3 bytes are
    // 21, padded to 24, so three rows take 72 and the whole file 126 bytes.
    EXPECT_EQ(bytes.size(), 54 + 3 * 24);
    EXPECT_EQ(bytes.mid(0, 2), QByteArray("BM"));
    // The depth field starts 14 bytes into the info header, which itself starts at 14, hence 28.
    // The cast is needed because the elements of a QByteArray are plain char.
    EXPECT_EQ(quint8(bytes[28]), 24) << "bits per pixel";
    const QImage back = decode(bytes);
    // This has to stop the test: with a null or smaller picture the loop below would ask for
    // pixels outside it.
    ASSERT_EQ(back.size(), image.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

TEST(Pictures, An8BitBitmapKeepsFlatColoursExactAndGradientsClose) {
    // Few colours: every pixel comes back exactly.
    QImage flat(50, 40, QImage::Format_RGB32);
    flat.fill(demo::style::Paper);
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 45; ++x)
            flat.setPixel(x, y, demo::style::Navy.rgb());
    // A single pixel of a third colour: a palette that dropped rare colours would lose it and fail
    // the exact comparison below.
    flat.setPixel(0, 0, demo::style::Amber.rgb());
    const QByteArray bytes = demo::style::Bmp8Bytes(flat);
    EXPECT_EQ(quint8(bytes[28]), 8) << "bits per pixel";
    // The palette is written in full, 256 entries of 4 bytes, although three colours would do. A
    // row of 50 index bytes grows to 52, so the file has 54 + 1024 + 2080 = 3158 bytes.
    EXPECT_EQ(bytes.size(), 54 + 1024 + 52 * 40) << "rows padded to 4 bytes";
    const QImage back = decode(bytes).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), flat.size());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(back.pixel(x, y), flat.pixel(x, y)) << x << "," << y;

    // Thousands of colours: each pixel stays near its own, and the average is kept.
    QImage gradient(256, 64, QImage::Format_RGB32);
    // Red follows x and blue follows y, so no two pixels share a colour: 256 times 64 gives 16384
    // of them, far more than a palette can hold. Blue ends at 255 - 126 = 129 and needs no modulo.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            gradient.setPixel(x, y, qRgb(x, (x + y * 3) % 256, 255 - y * 2));
    ASSERT_GT(colourCount(gradient), 256);
    const QImage approx =
        decode(demo::style::Bmp8Bytes(gradient)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(approx.size(), gradient.size());
    EXPECT_LE(colourCount(approx), 256);
    double error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = gradient.pixel(x, y), b = approx.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    // The sum is spread over 256 * 64 * 3 = 49152 channel values, so it has to stay below 589824.
    // The bound is on the mean, not on any single pixel.
    EXPECT_LT(error / (256 * 64 * 3), 12.0) << "mean error per channel";
}

TEST(Pictures, TheButtonListHasItsFiftyEightPicturesInOrder) {
    const auto& list = demo::ButtonPictures();
    ASSERT_EQ(list.size(), 58u);
    // Both lists are compared whole, so a moved, renamed or repeated entry fails. Adding a button
    // means changing the count above and this table together, at the same position.
    const QStringList order = {
        "ok2",          "anuluj2",     "play",       "stop",          "strz_up",    "strz_dn",
        "Pause",        "Glosnik2",    "ok_duzy",    "sprawdz_rozum", "mikrof2",    "slownik2",
        "repeat_cw",    "podr_druk2",  "podr_back2", "op_gora",       "op_dol",     "info2_rozum",
        "nagr_a",       "nagr_b",      "nagr_c",     "nagr_d",        "m_subj",     "m_video",
        "m_sent",       "m_rec",       "m_conv",     "cw_back",       "glos_maly",  "nowy_user",
        "podr_spis2",   "D_play",      "D_playA",    "D_playB",       "D_playC",    "D_playD",
        "D_Start",      "D_Nastep",    "D_Help",     "zd_sprawdz",    "zd_ok_duzy", "zd_umiem",
        "zd_nie_umiem", "close_panel", "help",       "next",          "m_repet",    "Wybor_ok",
        "ok_rozum",     "rozum_graj",  "panel_film", "kas_powt",      "m_result",   "glosniki_gora",
        "glosniki_dol", "rozum_druk",  "dial_druk",  "analizator"};
    QStringList names, inLanguageFolder;
    for (const auto& b : list) {
        names << b.name;
        if (b.language) inLanguageFolder << b.name;
    }
    EXPECT_EQ(names, order);
    EXPECT_EQ(inLanguageFolder, (QStringList{"nowy_user", "zd_sprawdz", "zd_umiem", "zd_nie_umiem",
                                             "next", "ok_rozum", "kas_powt"}));
}

TEST(Pictures, EveryButtonIsTwoFramesWithTheKeyColourBottomLeftAndSomethingDrawnInEach) {
    const demo::Labels polish = labels("pl.txt");
    for (const auto& b : demo::ButtonPictures()) {
        // Get throws for a key it does not have, so a button without a label key must go round it
        // and is drawn with an empty text.
        const QString label = b.labelKey.isEmpty() ? QString() : polish.Get(b.labelKey);
        // One strip holds both frames side by side: frame 0 starts at x = 0 and frame 1 at x =
        // b.width. The trip through the 24-bit writer also shows that the key colour is stored
        // exactly.
        const QImage strip = decode(demo::style::BmpBytes(demo::DrawButtonStrip(b, label)));
        ASSERT_FALSE(strip.isNull()) << b.name.toStdString();
        EXPECT_EQ(strip.width(), 2 * b.width) << b.name.toStdString();
        EXPECT_EQ(strip.width() % 2, 0) << b.name.toStdString();
        EXPECT_EQ(strip.height(), b.height) << b.name.toStdString();
        // QImage counts rows from the top, so the bottom left corner is in row height - 1. The
        // value found here then serves as the background colour for the count in each frame.
        const QRgb key = strip.pixel(0, strip.height() - 1);
        EXPECT_EQ(key, demo::style::Key.rgb()) << b.name.toStdString();
        for (int frame = 0; frame < 2; ++frame) {
            int opaque = 0;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x)
                    opaque += strip.pixel(frame * b.width + x, y) != key;
            // More than a third of each frame must differ from the key colour; a frame of 30 by 30
            // would need at least 301 such pixels. Counting per frame keeps a blank second frame
            // from hiding behind a full first one.
            EXPECT_GT(opaque, b.width * b.height / 3) << b.name.toStdString() << " frame " << frame;
        }
        // The two frames differ: the second is the look under the mouse.
        EXPECT_NE(strip.copy(0, 0, b.width, b.height), strip.copy(b.width, 0, b.width, b.height))
            << b.name.toStdString();
    }
}

TEST(Pictures, WindowPicturesHaveTheSizesOfTheirWindowsInBothLanguages) {
    struct Size {
        const char* name;
        int w, h;
    };
    // The loop below runs over the names that LanguagePictureNames returns and looks each one up
    // here, so a row takes effect only when its name is returned. A name without a row only has to
    // give a picture that is not null and has enough colours.
    const Size sizes[] = {{"Main_rozum.bmp", 800, 600},
                          {"m_subjects.bmp", 195, 34},
                          {"menu_video.bmp", 800, 600},
                          {"menu_konwersacje.bmp", 800, 600},
                          {"info.bmp", 440, 120},
                          {"koniec.bmp", 300, 100},
                          {"ustawienia_rozum.bmp", 399, 421},
                          {"logowanie.bmp", 300, 200},
                          {"logow_new.bmp", 320, 150},
                          {"statystyka.bmp", 300, 220},
                          {"twoja_odp_2.bmp", 540, 160},
                          {"help.bmp", 455, 266},
                          {"tlumaczenia.bmp", 455, 266},
                          {"powtorki.bmp", 800, 600},
                          {"skasowacpowtorke.bmp", 300, 100},
                          {"skasowacpowtorki.bmp", 300, 100},
                          {"mowa.bmp", 523, 379},
                          {"wybor_cw_rozum_n.bmp", 800, 600},
                          {"net_logowanie.bmp", 380, 200},
                          {"net_zmiana.bmp", 380, 250},
                          {"net_koniec.bmp", 380, 140}};
    // The position is also the folder number: 0 is Polish, 1 is English, and only position 0 asks
    // for the network pictures.
    const demo::Labels languages[] = {labels("pl.txt"), labels("en.txt")};
    EXPECT_TRUE(demo::LanguagePictureNames("n", true).contains("net_zmiana.bmp"));
    EXPECT_FALSE(demo::LanguagePictureNames("n", false).contains("net_zmiana.bmp"))
        << "network pictures only in folder 0";
    for (int lang = 0; lang < 2; ++lang) {
        const QStringList names = demo::LanguagePictureNames("n", lang == 0);
        for (const QString& name : names) {
            const QImage picture = demo::DrawLanguagePicture(name, languages[lang], "n");
            bool known = false;
            for (const Size& s : sizes)
                if (name == s.name) {
                    known = true;
                    EXPECT_EQ(picture.size(), QSize(s.w, s.h)) << name.toStdString();
                }
            if (!known) {
                EXPECT_FALSE(picture.isNull()) << name.toStdString();
            }
            EXPECT_GT(colourCount(picture), 3) << name.toStdString();
        }
    }
    // The wording follows the language.
    EXPECT_NE(demo::DrawLanguagePicture("Main_rozum.bmp", languages[0], "a"),
              demo::DrawLanguagePicture("Main_rozum.bmp", languages[1], "a"));
}

TEST(Pictures, ProgramPicturesAndTabsHaveTheirSizes) {
    for (const QString& name : demo::ProgramPictureNames("a")) {
        const QImage picture = demo::DrawProgramPicture(name, "a");
        // The beginning of the name picks the expected size. A new name with any other beginning
        // lands in the last branch and must be 100 by 600.
        const QSize expected = name.startsWith("rozum_tlo") ? QSize(800, 600)
                               : name.startsWith("dialog")  ? QSize(20, 20)
                                                            : QSize(100, 600);
        EXPECT_EQ(picture.size(), expected) << name.toStdString();
    }
    EXPECT_EQ(demo::DrawTab(8, true).size(), QSize(100, 24));
    // Tab 3 has to change with the flag, and tabs 3 and 4 have to differ under the same flag, so
    // both arguments must reach the drawing.
    EXPECT_NE(demo::DrawTab(3, true), demo::DrawTab(3, false));
    EXPECT_NE(demo::DrawTab(3, false), demo::DrawTab(4, false));
    const auto frames = demo::DotAnimationFrames();
    // Frames count from 0, so frame 10 is the eleventh.
    ASSERT_GE(frames.size(), 11) << "the animation stops on frame 10";
    for (const QImage& f : frames)
        EXPECT_EQ(f.size(), QSize(59, 8));
}

TEST(Pictures, ItemPictureNamesSayWhatIsDrawn) {
    struct Case {
        const char* name;
        bool drawable;
    };
    // The refused names lie close to accepted ones: hour 24 in clock_2459, three digits in
    // clock_730, 7 where 6 is still drawn. Knowing the first word of a name is therefore not
    // enough; the rest is checked too.
    const Case cases[] = {{"weather_rain", true}, {"weather_fog", false}, {"clock_0730", true},
                          {"clock_2459", false},  {"clock_730", false},   {"cat_under", true},
                          {"cat_above", false},   {"fruit_pear_6", true}, {"fruit_pear_7", false},
                          {"dog_on", false}};
    for (const Case& c : cases)
        EXPECT_EQ(demo::ItemPictureExists(c.name), c.drawable) << c.name;
    // Different times give different clocks.
    QImage a(160, 200, QImage::Format_RGB32), b(160, 200, QImage::Format_RGB32);
    QPainter pa(&a), pb(&b);
    demo::PaintItemPicture(pa, QRectF(0, 0, 160, 200), "clock_0730");
    demo::PaintItemPicture(pb, QRectF(0, 0, 160, 200), "clock_0815");
    // Painting has to be finished before the images are compared.
    pa.end();
    pb.end();
    EXPECT_NE(a, b);
}

TEST(Pictures, EverySceneDrawsAPictureOfManyColours) {
    ASSERT_GE(demo::SceneNames().size(), 10);
    for (const QString& scene : demo::SceneNames()) {
        QImage image(300, 200, QImage::Format_RGB32);
        // Black marks what the scene left unpainted. A new QImage has undefined content, so the
        // ground check below, ten rows above the bottom edge, depends on this fill.
        image.fill(Qt::black);
        QPainter p(&image);
        demo::PaintScene(p, QRectF(0, 0, 300, 200), scene);
        p.end();
        EXPECT_GT(colourCount(image), 20) << scene.toStdString();
        EXPECT_NE(image.pixel(150, 190), qRgb(0, 0, 0))
            << scene.toStdString() << " leaves the ground unpainted";
    }
    EXPECT_FALSE(demo::SceneExists("volcano"));
}

TEST(Pictures, PictureTextsNameTheirFileAndLineWhenWrong) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pl.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The comment line is counted as well, so the line without a separator is number 3.
    file.write("# comment\na=b\nno separator here\n");
    file.close();
    try {
        // The file is opened at its temporary path, but the error has to carry the second
        // argument.
        demo::Labels::Load(path, "pictures/pl.txt");
        ADD_FAILURE() << "no error";
    } catch (const demo::SourceError& e) {
        EXPECT_EQ(e.file(), QStringLiteral("pictures/pl.txt"));
        EXPECT_EQ(e.line(), 3);
    }
    // WriteOnly empties the file first, so the bad line is gone and one pair remains. Closing it
    // before Load makes sure the buffered text is on disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a=b\n");
    file.close();
    const demo::Labels l = demo::Labels::Load(path, "pictures/pl.txt");
    EXPECT_EQ(l.Get("a"), QStringLiteral("b"));
    EXPECT_THROW(l.Get("missing"), demo::SourceError);
}
