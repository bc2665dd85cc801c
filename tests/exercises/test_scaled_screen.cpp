// An exercise screen on a 1920x1080 screen (the offscreen platform told so by its
// configuration file): the program draws at factor 1.5 while the screen keeps its 800x600
// design, takes the mouse in design pixels, draws text at the scaled size and scales pictures
// smoothly.
#include "base/display_scale.h"
#include "base/fonts.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "exercise_screen_fixture.h"

#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>

using namespace exercise_test;

namespace {

// The factor is set once, before the first window, as the program does at start-up.
class ScaleFirst : public ::testing::Environment {
public:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        StoreChosenScale(std::nullopt);
        factor = ApplyDisplayScale();
    }
    double factor = 0;
};
ScaleFirst* const g_scale =
    static_cast<ScaleFirst*>(::testing::AddGlobalTestEnvironment(new ScaleFirst));

// The rows of `image` that hold a pixel darker than mid-grey, and how many of those dark
// pixels are nearly black (ink drawn at its size has solid strokes; a small picture of text
// enlarged has soft ones).
struct Ink {
    int rows = 0;
    int dark = 0;
    int solid = 0;
};
Ink inkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (grey < 128) {
                any = true;
                ++ink.dark;
                if (grey < 40) ++ink.solid;
            }
        }
        if (any) ++ink.rows;
    }
    return ink;
}

class ScaledScreen : public ExerciseScreenTest {};

} // namespace

TEST_F(ScaledScreen, TheScreenIsDrawnAtOneAndAHalfAndTakesTheMouseInDesignPixels) {
    ASSERT_DOUBLE_EQ(g_scale->factor, 1.5) << "the offscreen screen is 1920x1080";
    OpenLesson({Exercise("MC", Questions(2)), Exercise("TF", TrueFalseContent({"T_yes#no"}))});
    ASSERT_TRUE(mc->isVisible());
    EXPECT_EQ(mc->size(), QSize(800, 600));
    EXPECT_DOUBLE_EQ(mc->devicePixelRatioF(), 1.5);
    const QImage shot = Settle(mc.get());
    EXPECT_EQ(shot.size(), QSize(1200, 900));
    QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
    shot.save(QStringLiteral(VANDOREL_SCREENSHOTS "/mc_offscreen_factor_1.5.png"));

    // The second tab, clicked where the design has it, opens the true/false screen.
    QTest::mouseClick(mc->MImage[1], Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_TRUE(tf->isVisible());
    EXPECT_FALSE(mc->isVisible());
}

TEST_F(ScaledScreen, TextIsDrawnAtTheScaledSizeNotEnlargedFromTheDesignSize) {
    QWidget window;
    window.resize(300, 60);
    window.setStyleSheet(QStringLiteral("background: white; color: black;"));
    auto* label = new QLabel(QStringLiteral("Sprawdź odpowiedzi"), &window);
    label->setFont(FontOf(QStringLiteral("Arial"), 12));
    label->setGeometry(10, 10, 280, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage scaled = label->grab().toImage();
    ASSERT_EQ(scaled.size(), QSize(420, 60));
    // The same label painted at the design size and enlarged smoothly by 1.5.
    QImage design(280, 40, QImage::Format_RGB32);
    design.setDevicePixelRatio(1.0);
    design.fill(Qt::white);
    label->render(&design);
    const QImage enlarged = design.scaled(420, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const Ink drawn = inkOf(scaled);
    const Ink small = inkOf(design);
    const Ink blown = inkOf(enlarged);
    ASSERT_GT(small.rows, 5);
    EXPECT_NEAR(drawn.rows, 1.5 * small.rows, 3) << "the letters are half as tall again";
    const double drawnSolid = double(drawn.solid) / drawn.dark;
    const double blownSolid = double(blown.solid) / blown.dark;
    EXPECT_GT(drawnSolid, blownSolid + 0.1)
        << "strokes drawn at the size are solid: " << drawnSolid << " against " << blownSolid;
}

TEST_F(ScaledScreen, PicturesAreScaledSmoothly) {
    // Columns of one black and one white pixel: enlarged by 1.5 without smoothing they stay
    // black and white; smoothly, greys appear between them.
    QImage stripes(40, 20, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QWidget window;
    window.resize(100, 60);
    auto* picture = new TImage(&window);
    picture->setGeometry(10, 10, 40, 20);
    picture->SetPicture(stripes);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = picture->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(60, 30));
    QSet<int> greys;
    for (int x = 0; x < shot.width(); ++x)
        greys.insert(qGray(shot.pixel(x, 15)));
    EXPECT_GT(greys.size(), 2) << "only black and white: the picture was not smoothed";
}
