// The clicked controls by keyboard: Tab reaches the image button, a picture with a click and a
// clickable label (not a picture without one), a dotted frame shows the control reached, and
// Space or Enter clicks it; focus a window gives by itself shows nothing and clicks nothing.
#include "controls/image.h"
#include "controls/image_list.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kGreen(0, 160, 0);

QImage plain(int w, int h, const QColor& colour) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

struct Window {
    Window() {
        parent.resize(300, 100);
        list.AddImage(plain(66, 33, kGreen), 2);
        button = new TTransparentButton(&parent);
        button->move(10, 10);
        button->SetImageList(&list);
        button->OnClick = [this] { ++buttonClicks; };
        background = new TImage(&parent); // no click: not a stop
        background->setGeometry(60, 10, 30, 30);
        background->SetPicture(plain(30, 30, Qt::gray));
        picture = new TImage(&parent);
        picture->setGeometry(100, 10, 40, 40);
        picture->SetPicture(plain(40, 40, kGreen));
        picture->OnClick = [this] { ++pictureClicks; };
        label = new TMLabel(&parent);
        label->setGeometry(160, 10, 80, 20);
        label->setText("Dalej");
        label->OnClick = [this] { ++labelClicks; };
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&parent));
    }
    // Whether the control shows the dotted frame: a black pixel on its top edge.
    bool framed(QWidget* control) {
        const QImage shot = parent.grab().toImage();
        for (int x = control->x() + 1; x < control->x() + control->width() - 1; ++x)
            if ((shot.pixel(x, control->y()) & 0xFFFFFF) == 0) return true;
        return false;
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    QWidget parent;
    TMyImageList list;
    TTransparentButton* button;
    TImage* background;
    TImage* picture;
    TMLabel* label;
    int buttonClicks = 0, pictureClicks = 0, labelClicks = 0;
};

} // namespace

TEST(KeyboardReach, TabWalksTheClickedControlsAndSpaceOrEnterClicksThem) {
    Window w;
    w.parent.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&w.parent, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.button);
    EXPECT_TRUE(w.framed(w.button));
    EXPECT_FALSE(w.framed(w.picture));
    w.key(Qt::Key_Space);
    EXPECT_EQ(w.buttonClicks, 1);

    w.key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.picture) << "the picture without a click is passed";
    EXPECT_TRUE(w.framed(w.picture));
    EXPECT_FALSE(w.framed(w.button));
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.pictureClicks, 1);

    w.key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.label);
    EXPECT_TRUE(w.framed(w.label));
    w.key(Qt::Key_Enter);
    EXPECT_EQ(w.labelClicks, 1);

    QTest::keyClick(w.label, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w.picture);
    w.key(Qt::Key_A);
    EXPECT_EQ(w.buttonClicks + w.pictureClicks + w.labelClicks, 3) << "other keys click nothing";
}

TEST(KeyboardReach, FocusNotGivenByTabShowsNoFrameAndLeavesSpaceToTheWindow) {
    Window w;
    int windowSpaces = 0;
    struct SpaceCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &windowSpaces;
    w.parent.installEventFilter(&counter);

    w.button->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(w.framed(w.button));
    QTest::keyClick(w.button, Qt::Key_Space);
    EXPECT_EQ(w.buttonClicks, 0);
    EXPECT_EQ(windowSpaces, 1) << "the key goes on to the window";

    w.parent.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&w.parent, Qt::Key_Tab);
    ASSERT_TRUE(w.framed(w.button));
    w.parent.setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(w.framed(w.button)) << "the frame goes with the focus";
}

TEST(KeyboardReach, AControlReachedByTabKeepsItsFrameAcrossAMessageWindow) {
    Window w;
    w.parent.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&w.parent, Qt::Key_Tab);
    ASSERT_TRUE(w.framed(w.button));
    {
        QWidget message;
        message.resize(100, 50);
        message.show();
        message.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&message));
        EXPECT_FALSE(w.framed(w.button)) << "no frame in a window that is not active";
    }
    w.parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.parent));
    ASSERT_EQ(QApplication::focusWidget(), w.button);
    EXPECT_TRUE(w.framed(w.button));
    QTest::keyClick(w.button, Qt::Key_Space);
    EXPECT_EQ(w.buttonClicks, 1);
}
