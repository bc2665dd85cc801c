#include "controls/small_controls.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A timer on a clock that moves only when the test says so.
class ManualTimer : public TRepeatTimer {
public:
    void Start(int intervalMs) override {
        m_running = true;
        m_interval = intervalMs;
        m_due = m_now + intervalMs;
    }
    // Changing the interval of a running timer restarts it from now.
    void SetInterval(int intervalMs) override {
        m_interval = intervalMs;
        m_due = m_now + intervalMs;
    }
    void Stop() override { m_running = false; }
    void Advance(int ms) {
        const long long target = m_now + ms;
        while (m_running && m_due <= target) {
            m_now = m_due;
            m_due = m_now + m_interval;
            if (OnTimer) OnTimer();
        }
        m_now = target;
    }

private:
    bool m_running = false;
    int m_interval = 0;
    long long m_now = 0;
    long long m_due = 0;
};

} // namespace

TEST(RepeatingArrow, AHeldPressRepeatsItsClick) {
    struct Case {
        int heldMs;
        unsigned repeatPause;
        int clicks;
    };
    const Case cases[] = {
        {100, 75, 1}, // a short press: the click at the release
        {380, 75, 3}, // 250, 325 and the release
        {380, 60, 4}, // 250, 310, 370 and the release
        {250, 75, 2}, {249, 75, 1},
    };
    for (const auto& c : cases) {
        QWidget parent;
        auto* arrow = new TFCSImage1(&parent);
        arrow->resize(20, 20);
        arrow->Repeatpause = c.repeatPause;
        auto timer = std::make_unique<ManualTimer>();
        ManualTimer* clock = timer.get();
        arrow->UseTimer(std::move(timer));
        int clicks = 0;
        arrow->OnClick = [&] { ++clicks; };
        parent.show();
        QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(10, 10));
        clock->Advance(c.heldMs);
        QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(10, 10));
        clock->Advance(1000); // nothing more after the release
        EXPECT_EQ(clicks, c.clicks) << c.heldMs << " ms with Repeatpause " << c.repeatPause;
    }
}

TEST(RepeatingArrow, TheRealTimerRepeatsToo) {
    QWidget parent;
    auto* arrow = new TFCSImage1(&parent);
    arrow->resize(20, 20);
    arrow->InitRepeatpause = 20;
    arrow->Repeatpause = 10;
    int clicks = 0;
    arrow->OnClick = [&] { ++clicks; };
    parent.show();
    QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks >= 3; }, 5000));
    QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(10, 10));
    const int atRelease = clicks;
    QTest::qWait(60);
    EXPECT_EQ(clicks, atRelease) << "the repeats stop at the release";
}

TEST(PictureCheckBox, AktywnyShowsTheCheckedPictureAndFiresNothing) {
    QImage unchecked(12, 12, QImage::Format_RGB32), checked(12, 12, QImage::Format_RGB32);
    unchecked.fill(Qt::white);
    checked.fill(Qt::black);
    TFOM_Cb box;
    box.SetRysunek(unchecked);
    box.SetRysunek_Checked(checked);
    int clicks = 0, entered = 0;
    box.OnClick = [&] { ++clicks; };
    box.OnMouseEnter = [&] { ++entered; };
    EXPECT_EQ(box.Picture().pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(box.size(), QSize(12, 12));
    box.SetAktywny(true);
    box.SetAktywny(true);
    EXPECT_TRUE(box.Aktywny());
    EXPECT_EQ(box.Picture().pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(clicks + entered, 0);
    box.SetAktywny(false);
    EXPECT_EQ(box.Picture().pixelColor(5, 5), QColor(Qt::white));
}

TEST(PictureCheckBox, AClickDoesNotToggleItself) {
    QWidget parent;
    auto* box = new TFOM_Cb(&parent);
    QImage picture(12, 12, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    box->SetRysunek(picture);
    int clicks = 0;
    box->OnClick = [&] { ++clicks; };
    parent.show();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(box->Aktywny());
}

TEST(MouseAwareControls, EnterAndLeaveAreReported) {
    QWidget parent;
    parent.resize(200, 100);
    auto* image = new TMImage(&parent);
    image->setGeometry(0, 0, 50, 50);
    auto* label = new TMLabel(&parent);
    label->setGeometry(100, 0, 50, 50);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseMove(&parent, QPoint(75, 80)); // away from both, wherever the pointer was
    QStringList events;
    image->OnMouseEnter = [&] { events << "image in"; };
    image->OnMouseLeave = [&] { events << "image out"; };
    label->OnMouseEnter = [&] { events << "label in"; };
    label->OnMouseLeave = [&] { events << "label out"; };
    QTest::mouseMove(&parent, QPoint(10, 10));
    QTest::mouseMove(&parent, QPoint(110, 10));
    QTest::mouseMove(&parent, QPoint(75, 80));
    EXPECT_EQ(events, (QStringList{"image in", "image out", "label in", "label out"}));
}
