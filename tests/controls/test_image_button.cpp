#include "base/globals.h"
#include "controls/holder.h"
#include "controls/image_list.h"
#include "controls/transparent_button.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kMagenta(255, 0, 255);
const QColor kBackground(200, 30, 30);

QRgb rgbOf(const QColor& colour) {
    return colour.rgb() & 0xFFFFFF;
}

// A 66x33 strip: frame 0 green, frame 1 blue, the bottom-left pixel magenta (transparent).
QImage twoFrameStrip() {
    QImage strip(66, 33, QImage::Format_RGB32);
    strip.fill(QColor(0, 160, 0));
    QPainter painter(&strip);
    painter.fillRect(33, 0, 33, 33, QColor(0, 0, 160));
    painter.fillRect(0, 28, 5, 5, kMagenta); // a transparent corner in frame 0
    painter.end();
    return strip;
}

// A parent with a plain red background holding one button.
struct ButtonOnBackground {
    ButtonOnBackground() {
        parent.resize(120, 80);
        parent.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kBackground);
        parent.setPalette(palette);
        list.AddImage(twoFrameStrip(), 2);
        button = new TTransparentButton(&parent);
        button->move(10, 10);
        button->SetImageList(&list);
        button->SetBitmapNormal(0);
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // The pointer may still stand where an earlier window had its button.
        QTest::mouseMove(&parent, QPoint(100, 70));
        button->SetStan(0);
    }
    // Colours compared by their red, green and blue only.
    QRgb centre() { return at(16, 16); }
    QRgb at(int x, int y) {
        return parent.grab().toImage().pixel(button->x() + x, button->y() + y) & 0xFFFFFF;
    }
    QWidget parent;
    TMyImageList list;
    TTransparentButton* button;
};

} // namespace

TEST(ImageList, AStripOf66Gives33PixelFramesAndUnknownIndicesMeasure33) {
    TMyImageList list;
    EXPECT_EQ(list.AddImage(twoFrameStrip(), 2, 5, 7), 0);
    EXPECT_EQ(list.FrameWidth(0), 33);
    EXPECT_EQ(list.Height(0), 33);
    EXPECT_EQ(list.DefaultLeft(0), 5);
    EXPECT_EQ(list.DefaultTop(0), 7);
    QImage tall(100, 50, QImage::Format_RGB32);
    tall.fill(Qt::white);
    EXPECT_EQ(list.AddImage(tall, 4), 1);
    EXPECT_EQ(list.FrameWidth(1), 25);
    EXPECT_EQ(list.Height(1), 50);
    for (int beyond : {2, 57, -1}) {
        EXPECT_EQ(list.FrameWidth(beyond), 33);
        EXPECT_EQ(list.Height(beyond), 33);
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FrameWidth(0), 33);
}

TEST(ImageList, AddRefusesMissingAndIndivisiblePicturesWithTheirName) {
    FixtureCourse course;
    course.writePicture("but_r/odd.bmp", 65, 33, Qt::white);
    TMyImageList list;
    try {
        list.Add(course.dir() + "but_r\\none.bmp", 2, 0, 0);
        FAIL();
    } catch (const ImageListError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Nie moge otworzyc pliku : \"" + course.dir() + "but_r/none.bmp\"");
    }
    try {
        list.Add(course.dir() + "BUT_R\\ODD.BMP", 2, 0, 0);
        FAIL();
    } catch (const ImageListError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "Dlugosc obrazka nie dzieli sie przez podana liczbe klatek"));
        EXPECT_NE(std::string(e.what()).find("odd.bmp"), std::string::npos);
    }
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, DrawCopiesTheFrameOrTheClippedPartOfIt) {
    TMyImageList list;
    list.AddImage(twoFrameStrip(), 2);
    QImage canvas(33, 33, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    list.Draw(painter, 0, 1, QRect(10, 10, 5, 5)); // only that part of frame 1
    painter.end();
    EXPECT_EQ(canvas.pixelColor(12, 12), QColor(0, 0, 160));
    EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::white));
}

TEST(ImageButton, StatesShowTheirFramesAndFollowTheMouse) {
    ButtonOnBackground scene;
    EXPECT_EQ(scene.button->size(), QSize(33, 33));
    EXPECT_EQ(scene.centre(), rgbOf(QColor(0, 160, 0))) << "frame 0 in state 0";

    int entered = 0, left = 0;
    scene.button->OnMouseEnter = [&] { ++entered; };
    scene.button->OnMouseLeave = [&] { ++left; };
    QTest::mouseMove(&scene.parent, QPoint(100, 70));
    QTest::mouseMove(scene.button, QPoint(16, 16));
    EXPECT_EQ(scene.button->Stan(), 1);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(scene.centre(), rgbOf(QColor(0, 0, 160))) << "frame 1 under the mouse";
    QTest::mouseMove(&scene.parent, QPoint(100, 70));
    EXPECT_EQ(scene.button->Stan(), 0);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(scene.centre(), rgbOf(QColor(0, 160, 0)));
}

// A window closed by its own button under the mouse: the button never sees the mouse leave,
// yet the window comes back with the button unlit.
TEST(ImageButton, AButtonHiddenUnderTheMouseIsUnlitWhenShownAgain) {
    ButtonOnBackground scene;
    scene.button->OnClick = [&] { scene.parent.hide(); };
    QTest::mouseMove(scene.button, QPoint(16, 16));
    ASSERT_EQ(scene.button->Stan(), 1);
    QTest::mouseClick(scene.button, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_FALSE(scene.parent.isVisible());
    EXPECT_EQ(scene.button->Stan(), 0);
    scene.parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.parent));
    EXPECT_EQ(scene.button->Stan(), 0);
    EXPECT_EQ(scene.centre(), rgbOf(QColor(0, 160, 0))) << "frame 0, the normal picture";
}

TEST(ImageButton, ADisabledButtonDoesNotLightUp) {
    ButtonOnBackground scene;
    scene.button->setEnabled(false);
    int entered = 0;
    scene.button->OnMouseEnter = [&] { ++entered; };
    QTest::mouseMove(&scene.parent, QPoint(100, 70));
    QTest::mouseMove(scene.button, QPoint(16, 16));
    EXPECT_EQ(scene.button->Stan(), 0);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(scene.centre(), rgbOf(QColor(0, 160, 0)));
}

TEST(ImageButton, PressedFramesDependOnTheStyle) {
    struct Case {
        int style;
        int frameWhilePressed;
    };
    // With both styles pressing asks for frame 2, which a two-frame picture lacks: its last
    // frame is drawn.
    const Case cases[] = {
        {tbs_Pressed, 1}, {tbs_Pressed | tbs_Highlighted, 2}, {tbs_Highlighted, 1}};
    for (const auto& c : cases) {
        ButtonOnBackground scene;
        scene.button->Style = c.style;
        int clicks = 0;
        scene.button->OnClick = [&] { ++clicks; };
        QTest::mousePress(scene.button, Qt::LeftButton, {}, QPoint(16, 16));
        if (c.style & tbs_Pressed) {
            EXPECT_EQ(scene.button->Stan(), 2) << c.style;
            EXPECT_EQ(scene.button->FrameToDraw(), c.frameWhilePressed) << c.style;
            EXPECT_EQ(scene.centre(), rgbOf(QColor(0, 0, 160))) << c.style;
        }
        QTest::mouseRelease(scene.button, Qt::LeftButton, {}, QPoint(16, 16));
        EXPECT_EQ(clicks, 1) << c.style;
        if (c.style & tbs_Pressed) {
            EXPECT_EQ(scene.button->Stan(), 0) << c.style;
        }
    }
}

TEST(ImageButton, AReleaseOutsideIsNoClick) {
    ButtonOnBackground scene;
    int clicks = 0;
    scene.button->OnClick = [&] { ++clicks; };
    QTest::mousePress(scene.button, Qt::LeftButton, {}, QPoint(16, 16));
    QTest::mouseRelease(scene.button, Qt::LeftButton, {}, QPoint(60, 16));
    EXPECT_EQ(clicks, 0);
}

TEST(ImageButton, TheTransparentColourLetsTheBackgroundThrough) {
    ButtonOnBackground scene;

    EXPECT_EQ(scene.at(2, 30), rgbOf(kBackground)) << "magenta corner";
    EXPECT_EQ(scene.at(10, 30), rgbOf(QColor(0, 160, 0)));
}

TEST(ImageButton, AButtonBeyondTheListMeasures33AndDrawsNothing) {
    ButtonOnBackground scene;
    scene.button->SetBitmapNormal(5);
    EXPECT_EQ(scene.button->size(), QSize(33, 33));
    EXPECT_EQ(scene.centre(), rgbOf(kBackground));
    scene.button->HideNormal = true;
    scene.button->SetBitmapNormal(0);
    EXPECT_EQ(scene.centre(), rgbOf(kBackground)) << "HideNormal draws nothing in state 0";
    scene.button->SetStan(1);
    EXPECT_EQ(scene.centre(), rgbOf(QColor(0, 0, 160)));
}

TEST(ImageButton, DefPosMovesTheButtonToItsPicturesDefaultPlace) {
    ButtonOnBackground scene;
    scene.list.SetDefaultPosition(0, 40, 20);
    scene.button->Style = tbs_Highlighted | tbs_DefPos;
    scene.parent.grab(); // paints
    EXPECT_EQ(scene.button->pos(), QPoint(40, 20));
}

TEST(ButtonPictures, TheHolderLoadsAll58AndTheLanguagePicturesFollowTheLanguage) {
    ResetGlobals();
    ClearPathCache();
    FixtureCourse course;
    course.writeInterface(0);
    course.writeInterface(1);
    G.ProgramDir = course.dir();
    TForm5 holder;
    EXPECT_EQ(ButtonPictures().size(), 58u);
    EXPECT_STREQ(ButtonPictures()[0].name, "ok2");
    EXPECT_STREQ(ButtonPictures()[29].name, "nowy_user");
    EXPECT_STREQ(ButtonPictures()[57].name, "analizator");

    auto frameColour = [&](int index) {
        QImage canvas(33, 33, QImage::Format_RGB32);
        QPainter painter(&canvas);
        holder.MyImageList1.Draw(painter, index, 0, QRect());
        painter.end();
        return canvas.pixelColor(16, 16);
    };
    G.LangDir = "Lang_r\\0\\";
    holder.LoadButtonPictures(G.ProgramDir, G.LangDir);
    EXPECT_EQ(holder.MyImageList1.Count(), 58);
    EXPECT_EQ(frameColour(29), ButtonFrameColour(29, 0, 0));
    EXPECT_EQ(frameColour(22), ButtonFrameColour(22, 0, 0));

    G.LangDir = "Lang_r\\1\\";
    holder.LoadButtonPictures(G.ProgramDir, G.LangDir);
    EXPECT_EQ(holder.MyImageList1.Count(), 58);
    for (int index : {29, 39, 41, 42, 45, 48, 51})
        EXPECT_EQ(frameColour(index), ButtonFrameColour(index, 0, 1)) << index;
    EXPECT_EQ(frameColour(22), ButtonFrameColour(22, 0, 0)) << "pictures without text stay";

    course.remove("but_r/m_conv.bmp");
    ClearPathCache();
    try {
        holder.LoadButtonPictures(G.ProgramDir, G.LangDir);
        FAIL() << "a missing picture must stop the load";
    } catch (const ImageListError& e) {
        EXPECT_NE(std::string(e.what()).find("m_conv.bmp"), std::string::npos);
    }
    ResetGlobals();
}

TEST(ImageButton, AButtonMadeBeforeItsPictureTakesThePicturesSizeWhenPainted) {
    QWidget parent;
    parent.resize(200, 100);
    TMyImageList list;
    auto* button = new TTransparentButton(&parent);
    button->SetImageList(&list);
    button->SetBitmapNormal(0);
    EXPECT_EQ(button->size(), QSize(33, 33));
    QImage strip(100, 45, QImage::Format_RGB32);
    strip.fill(Qt::darkGreen);
    list.AddImage(strip, 2);
    parent.show();
    parent.grab();
    EXPECT_EQ(button->size(), QSize(50, 45));
}
