/*
 * Checks the pictures that BuiltinPicture returns by name: that the listed ones exist in their
 * expected sizes with something drawn on them, and that unknown names give a null image. Marks
 * meant to be told apart are compared pixel by pixel, and corner and bar pixels are tested for
 * transparency. The checks do not fix the exact artwork, so a picture may be redrawn as long as
 * its size, contrast and transparency hold.
 */
#include "controls/builtin_pictures.h"

#include <gtest/gtest.h>

namespace {

// Pixels that differ between two pictures of the same size.
int differingPixels(const QImage& a, const QImage& b) {
    // The loops run over the size of a, so b must be at least as large.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

bool hasTransparentCorner(const QImage& image) {
    return qAlpha(image.pixel(0, 0)) == 0;
}

} // namespace

TEST(BuiltinPictures, EveryPictureHasItsSizeAndIsDrawn) {
    const struct {
        const char* name;
        QSize size;
    } cases[] = {
        {"poz_1", {16, 16}},
        {"poz_2", {16, 16}},
        {"poz_3", {16, 16}},
        {"poz_4", {16, 16}},
        {"rob_yes", {16, 16}},
        {"rob_no", {16, 16}},
        {"zda_tek", {25, 16}},
        {"zda_ust", {25, 16}},
        {"zda_dyk", {25, 16}},
        {"zda_roz", {25, 16}},
        {"img_rpg", {25, 16}},
        {"img_dia", {25, 16}},
        {"Img_otw", {25, 16}},
        {"stat_1", {16, 16}},
        {"stat_2", {16, 16}},
        {"stat_3", {16, 16}},
        {"stat_4", {16, 16}},
        {"stat_5", {16, 16}},
        {"img_progress_back", {79, 14}},
        {"img_progress", {75, 10}},
        {"img_normal", {16, 16}},
        {"img_checked", {16, 16}},
        {"img_bad", {16, 16}},
        {"tmp_wykrzykniczek", {12, 18}},
    };
    for (const auto& c : cases) {
        const QImage& picture = BuiltinPicture(c.name);
        // Stops the test here, since a null image has no corner pixel to read below.
        ASSERT_FALSE(picture.isNull()) << c.name;
        EXPECT_EQ(picture.size(), c.size) << c.name;
        // Something is drawn: not every pixel is the corner's.
        const QRgb corner = picture.pixel(0, 0);
        // The search ends at the first pixel that differs from the corner.
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = picture.pixel(x, y) != corner;
        EXPECT_TRUE(drawn) << c.name;
    }
    // Near misses count as unknown: names match in full and by case, so "STAT_1" and "zda_dy" find
    // nothing.
    for (const char* unknown : {"no_such_picture", "stat_0", "stat_6", "STAT_1", "zda_dy"})
        EXPECT_TRUE(BuiltinPicture(unknown).isNull()) << unknown;
}

TEST(BuiltinPictures, MarksThatMeanDifferentThingsLookDifferent) {
    // Rows hold up to four names of equal picture size; nullptr ends a shorter row.
    const char* const families[][4] = {{"poz_1", "poz_2", "poz_3", "poz_4"},
                                       {"img_normal", "img_checked", "img_bad", nullptr},
                                       {"rob_yes", "rob_no", nullptr, nullptr},
                                       {"zda_tek", "zda_ust", "zda_roz", "img_rpg"},
                                       {"img_rpg", "img_dia", "Img_otw", "zda_tek"},
                                       {"zda_dyk", "zda_tek", "zda_roz", "Img_otw"},
                                       {"stat_1", "stat_2", "stat_3", "stat_4"},
                                       {"stat_5", "stat_1", "stat_3", "stat_4"},
                                       {"stat_1", "rob_yes", "stat_2", "img_bad"}};
    // Compares each pair in a row once, six pairs for four names, and asks for more than 20
    // differing pixels.
    for (const auto& family : families)
        for (int i = 0; i < 4 && family[i]; ++i)
            for (int j = i + 1; j < 4 && family[j]; ++j)
                EXPECT_GT(differingPixels(BuiltinPicture(family[i]), BuiltinPicture(family[j])), 20)
                    << family[i] << " " << family[j];
}

TEST(BuiltinPictures, MarksLeaveTheirBackgroundTransparentAndTheBarIsSolid) {
    for (const char* name : {"poz_1", "rob_yes", "img_checked", "tmp_wykrzykniczek", "zda_tek",
                             "zda_dyk", "stat_1", "stat_5"})
        EXPECT_TRUE(hasTransparentCorner(BuiltinPicture(name))) << name;
    const QImage& bar = BuiltinPicture("img_progress");
    // Row 5 lies inside the bar's height of 10, and its pixels must be fully opaque from edge to
    // edge.
    for (int x = 0; x < bar.width(); ++x)
        EXPECT_EQ(qAlpha(bar.pixel(x, 5)), 255) << x;
}
