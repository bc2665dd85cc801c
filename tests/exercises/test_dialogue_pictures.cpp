/*
 * Looks at the pixels of the pictures used in dialogues: their sizes, see-through corners, the
 * opaque panel behind the translation and the colours that keep meanings apart. Colours are not
 * compared with fixed values. Instead inkColour averages the well-covered pixels of a picture and
 * the tests compare such averages with each other, so shades may change as long as the differences
 * stay large enough.
 */
#include "exercises/dialogue_pictures.h"

#include <QColor>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Each comparison adds 1 when the pixels differ. The loops follow the size of a, so b must be at
// least as large.
int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The average colour of the pixels that are mostly covered.
QColor inkColour(const QImage& image) {
    long red = 0, green = 0, blue = 0, count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Thinly covered pixels, such as soft edges, would pull the average away from the
            // colour that is seen.
            if (c.alpha() < 200) continue;
            red += c.red();
            green += c.green();
            blue += c.blue();
            ++count;
        }
    // An invalid colour says that nothing counted, and the return avoids a division by zero.
    if (count == 0) return QColor();
    return QColor(int(red / count), int(green / count), int(blue / count));
}

// Red must lead both other channels by more than 80: (200, 60, 50) passes, (200, 130, 40) does
// not, since 200 is less than 210.
bool reddish(const QColor& c) {
    return c.isValid() && c.red() > c.green() + 80 && c.red() > c.blue() + 80;
}

} // namespace

TEST(DialoguePictures, SizesAndTransparentCorners) {
    const struct {
        QString name;
        const QImage& picture;
        QSize size;
    } cases[] = {
        {"speaker 1", DialogueSpeakerPicture(1), {20, 20}},
        {"speaker 2", DialogueSpeakerPicture(2), {20, 20}},
        {"speaker 3", DialogueSpeakerPicture(3), {20, 20}},
        {"speaker 4", DialogueSpeakerPicture(4), {20, 20}},
        {"speaker 5", DialogueSpeakerPicture(5), {20, 20}},
        {"question", DialogueQuestionPicture(), {26, 18}},
        {"small box", TranslationBoxPicture(0), {652, 62}},
        {"medium box", TranslationBoxPicture(1), {652, 97}},
        {"big box", TranslationBoxPicture(2), {652, 212}},
        {"word panel", WordPanelPicture(), {535, 74}},
        {"record", LineRecordPicture(false), {18, 18}},
        {"recording", LineRecordPicture(true), {18, 18}},
        {"model", LineSwitchPicture(false), {18, 18}},
        {"own", LineSwitchPicture(true), {18, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_FALSE(c.picture.isNull());
        EXPECT_EQ(c.picture.size(), c.size);
        // The last pixel lies at width - 1 and height - 1; one step further would be outside the
        // picture.
        const int right = c.picture.width() - 1, bottom = c.picture.height() - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            EXPECT_EQ(qAlpha(c.picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
        EXPECT_TRUE(inkColour(c.picture).isValid()) << "nothing drawn";
    }
    // Speakers run from 1 to 5, and a number outside that range gives a null picture.
    for (int outside : {0, 6, -1, 100})
        EXPECT_TRUE(DialogueSpeakerPicture(outside).isNull()) << outside;
}

TEST(DialoguePictures, TranslationBoxIsOpaqueAndPaleInside) {
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const QImage& box = TranslationBoxPicture(size);
        // Everything away from the rounded corners is covered, so the text sits on the panel.
        for (int y = 1; y < box.height() - 1; ++y)
            for (int x = 8; x < box.width() - 8; ++x)
                ASSERT_EQ(qAlpha(box.pixel(x, y)), 255) << x << "," << y;
        // The centre stands for the panel's colour, and the top middle pixel, compared with it
        // below, for the border.
        const QColor inside = box.pixelColor(box.width() / 2, box.height() / 2);
        EXPECT_GT(inside.lightness(), 200);
        // The border is darker than the panel.
        EXPECT_LT(box.pixelColor(box.width() / 2, 0).lightness(), inside.lightness() - 20);
    }
}

TEST(DialoguePictures, PicturesThatMeanDifferentThingsLookDifferent) {
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b) {
            // Told apart by colour, not only by the letter.
            const QColor ca = inkColour(DialogueSpeakerPicture(a));
            const QColor cb = inkColour(DialogueSpeakerPicture(b));
            // The differences of the three channels are added up: (200, 40, 40) against (40, 80,
            // 200) gives 160 + 40 + 160 = 360, well over 60.
            const int distance = std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) +
                                 std::abs(ca.blue() - cb.blue());
            EXPECT_GT(distance, 60) << a << " vs " << b;
        }

    EXPECT_TRUE(reddish(inkColour(LineRecordPicture(true))));
    EXPECT_FALSE(reddish(inkColour(LineRecordPicture(false))));

    const QImage& model = LineSwitchPicture(false);
    const QImage& own = LineSwitchPicture(true);
    // More than a quarter of the 324 pixels, that is more than 81, must differ, so a small change
    // of detail is not enough.
    EXPECT_GT(differingPixels(model, own), 18 * 18 / 4);
    const QColor modelInk = inkColour(model), ownInk = inkColour(own);
    EXPECT_GT(std::abs(modelInk.hue() - ownInk.hue()), 60);
}
