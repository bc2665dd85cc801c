// The display factor: the step that fits a screen, a chosen factor kept within the screen,
// and the choice kept with QSettings on the computer.
#include "base/display_scale.h"

#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(DisplayScale, TheFittingStepKeepsTheWindowWithinNinetyPercentOfTheHeightAndTheWidth) {
    struct Case {
        int width, height; // available area
        double factor;
    };
    const Case cases[] = {
        {1920, 1080, 1.5},  // 0.9 x 1080 / 600 = 1.62
        {1920, 1040, 1.5},  // a panel takes 40 pixels: 1.56
        {1024, 768, 1.0},   // 1.15
        {1280, 1024, 1.5},  // 1.536; the width allows 1.6
        {1366, 768, 1.0},   // 1.15
        {2560, 1440, 2.0},  // 2.16
        {3840, 2160, 3.0},  // 3.24
        {1080, 1920, 1.25}, // upright: the width (1.35) decides
        {800, 600, 1.0},    // never below the design size
        {1600, 1000, 1.5},  // exactly 1.5
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FittingScale(c.width, c.height), c.factor) << c.width << "x" << c.height;
}

TEST(DisplayScale, AChosenFactorIsUsedWhereTheWholeDesignStillFits) {
    EXPECT_DOUBLE_EQ(ScaleFor(1.25, 1920, 1080), 1.25);
    EXPECT_DOUBLE_EQ(ScaleFor(1.0, 1920, 1080), 1.0) << "a learner may keep the design size";
    EXPECT_DOUBLE_EQ(ScaleFor(2.0, 1920, 1080), 1.75) << "900 x 2 would leave the screen";
    EXPECT_DOUBLE_EQ(ScaleFor(3.0, 1024, 768), 1.25) << "1000x750 is the largest that fits";
    EXPECT_DOUBLE_EQ(ScaleFor(3.0, 900, 700), 1.0);
    EXPECT_DOUBLE_EQ(ScaleFor(std::nullopt, 1920, 1080), 1.5);
}

TEST(DisplayScale, TheChoiceIsKeptOnTheComputerAndAnythingElseMeansFit) {
    QStandardPaths::setTestModeEnabled(true);
    StoreChosenScale(std::nullopt);
    EXPECT_FALSE(ChosenScale().has_value());
    StoreChosenScale(1.75);
    ASSERT_TRUE(ChosenScale().has_value());
    EXPECT_DOUBLE_EQ(*ChosenScale(), 1.75);

    QSettings settings(QStringLiteral("Vandorel"), QStringLiteral("Vandorel"));
    for (const char* stored : {"1.3", "big", "-2", "0"}) {
        settings.setValue(QStringLiteral("display/scale"), QString::fromLatin1(stored));
        settings.sync();
        EXPECT_FALSE(ChosenScale().has_value()) << stored;
    }
    StoreChosenScale(std::nullopt);
    settings.sync();
    EXPECT_FALSE(settings.contains(QStringLiteral("display/scale")));
}
