// The dragged word: the press, moves and release it reports (with the pointer within the
// label), the right button, its cursor during and after a drag, and a drag that begins with a
// press on another widget. The events go through the window as the window system's do, so
// the toolkit's routing (the pressed widget's implicit grab, the label's mouse grab) decides
// which widget gets them.

#include "controls/drag_word.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Report {
    std::string what; // "start", "move" or "end"
    TDragWord* word;
    QPoint inLabel;
    bool operator==(const Report&) const = default;
};
void PrintTo(const Report& r, std::ostream* out) {
    *out << r.what << " (" << r.inLabel.x() << ", " << r.inLabel.y() << ")";
}

// A plain widget that counts the mouse events it gets and may act on a press.
class Pad : public QWidget {
public:
    using QWidget::QWidget;
    int Presses = 0, Moves = 0, Releases = 0;
    std::function<void(QPoint)> OnPress;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++Presses;
        if (OnPress) OnPress(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent*) override { ++Moves; }
    void mouseReleaseEvent(QMouseEvent*) override { ++Releases; }
};

class DragWord : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<Pad>();
        window->setGeometry(100, 100, 400, 300);
        pad = new Pad(window.get());
        pad->setGeometry(200, 150, 150, 100);
        word = new TDragWord(window.get());
        word->setText(QStringLiteral("breakfast"));
        word->setGeometry(50, 40, 80, 20);
        word->OnStartDrag = [this](TDragWord* w, QPoint p) { reports.push_back({"start", w, p}); };
        word->OnDragMove = [this](TDragWord* w, QPoint p) { reports.push_back({"move", w, p}); };
        word->OnEndDrag = [this](TDragWord* w, QPoint p) { reports.push_back({"end", w, p}); };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        handle = window->windowHandle();
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override {
        // A test that failed half-way must not leave a button held for the next one.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
            if (held & b) QTest::mouseRelease(handle, b, {}, QPoint(1, 1));
        window.reset();
    }

    // Pointer actions at a position of the window.
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        held |= b;
        QTest::mousePress(handle, b, {}, at);
    }
    void move(QPoint at) { QTest::mouseMove(handle, at); }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        held &= ~Qt::MouseButtons(b);
        QTest::mouseRelease(handle, b, {}, at);
    }
    QPoint inWord(QPoint windowPos) const { return windowPos - word->pos(); }

    std::unique_ptr<Pad> window;
    Pad* pad = nullptr;
    TDragWord* word = nullptr;
    QWindow* handle = nullptr;
    Qt::MouseButtons held;
    std::vector<Report> reports;
};

} // namespace

TEST_F(DragWord, PressMovesAndReleaseAreReportedWithThePointerWithinTheLabel) {
    press({60, 45});
    EXPECT_TRUE(word->Dragging());
    // The label gets the moves wherever the pointer goes, over the pad and off its own edges.
    move({300, 200});
    move({5, 290});
    // The screen moves the label under the pointer; the next positions are the moved label's.
    word->move(0, 270);
    move({10, 280});
    release({10, 280});
    EXPECT_FALSE(word->Dragging());
    move({30, 30}); // after the release nothing is reported any more
    press({300, 200});
    release({300, 200});

    const std::vector<Report> expected = {
        {"start", word, {10, 5}}, {"move", word, {250, 160}}, {"move", word, {-45, 250}},
        {"move", word, {10, 10}}, {"end", word, {10, 10}},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(pad->Moves, 0) << "the moves of the drag are the label's";
    EXPECT_EQ(pad->Presses, 1);
    EXPECT_EQ(pad->Releases, 1);
    EXPECT_EQ(window->Presses, 0) << "the press on the label stays with it";
}

TEST_F(DragWord, TheRightButtonStartsNothingAndEndsOnlyWhenAskedTo) {
    struct Case {
        const char* name;
        Qt::MouseButtons endButtons;
        std::vector<std::string> expected; // the reports, in order
    };
    const Case cases[] = {
        // Left down, right down, a move, right up, a move, left up.
        {"LeftOnly", Qt::LeftButton, {"start", "move", "move", "end"}},
        {"AnyButton", Qt::AllButtons, {"start", "move", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        word->EndButtons = c.endButtons;

        // The right button alone: the press is taken but starts no drag.
        press({60, 45}, Qt::RightButton);
        EXPECT_FALSE(word->Dragging());
        move({70, 50});
        release({70, 50}, Qt::RightButton);
        move({60, 45});
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(window->Presses, 0);

        press({60, 45});
        press({60, 45}, Qt::RightButton);
        move({62, 46});
        release({62, 46}, Qt::RightButton);
        EXPECT_EQ(word->Dragging(), !(c.endButtons & Qt::RightButton));
        move({66, 48});
        release({66, 48});
        EXPECT_FALSE(word->Dragging());

        std::vector<std::string> got;
        for (const Report& r : reports)
            got.push_back(r.what);
        EXPECT_EQ(got, c.expected);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().inLabel,
                  inWord(c.endButtons & Qt::RightButton ? QPoint(62, 46) : QPoint(66, 48)));
    }
}

TEST_F(DragWord, TheDragCursorShowsDuringTheDragAndTheOwnOneComesBack) {
    struct Case {
        const char* name;
        std::optional<Qt::CursorShape> own;    // the label's cursor before the drag
        std::optional<Qt::CursorShape> during; // set by the screen while dragging
        Qt::CursorShape after;
        bool ownAfter; // whether the label has a cursor of its own afterwards
    };
    const Case cases[] = {
        {"OwnCursor", Qt::IBeamCursor, std::nullopt, Qt::IBeamCursor, true},
        {"NoOwnCursor", std::nullopt, std::nullopt, Qt::ArrowCursor, false},
        // The screen's change during the drag (the check) is kept.
        {"ChangedDuring", Qt::IBeamCursor, Qt::ForbiddenCursor, Qt::ForbiddenCursor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.own)
            word->setCursor(*c.own);
        else
            word->unsetCursor();
        word->DragCursor = QCursor(Qt::ClosedHandCursor);
        word->OnDragMove = [&](TDragWord* w, QPoint) {
            if (c.during) w->setCursor(*c.during);
        };

        press({60, 45});
        EXPECT_EQ(word->cursor().shape(), Qt::ClosedHandCursor);
        move({200, 100});
        EXPECT_EQ(word->cursor().shape(), c.during.value_or(Qt::ClosedHandCursor));
        release({200, 100});
        EXPECT_EQ(word->cursor().shape(), c.after);
        EXPECT_EQ(word->testAttribute(Qt::WA_SetCursor), c.ownAfter);

        // A press of the right button does not show the drag cursor.
        press({60, 45}, Qt::RightButton);
        EXPECT_EQ(word->cursor().shape(), c.after);
        release({60, 45}, Qt::RightButton);
    }
    word->OnDragMove = nullptr;
}

TEST_F(DragWord, ADragBegunByAPressElsewhereGoesOnInTheLabel) {
    struct Case {
        const char* name;
        bool pressStraightToThePad; // the press sent to the pad itself, not through the window
    };
    const Case cases[] = {{"ThroughTheWindow", false}, {"StraightToThePad", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        pad->Presses = pad->Moves = pad->Releases = 0;
        word->hide();
        word->DragCursor = QCursor(Qt::ClosedHandCursor);
        word->setCursor(Qt::PointingHandCursor);
        // As the sentences' paint box does: the pressed word's label appears by the pointer
        // and takes the drag, pressed where the pointer is within it.
        const QPoint grip(7, 4);
        pad->OnPress = [&](QPoint inPad) {
            const QPoint at = pad->mapTo(window.get(), inPad);
            word->move(at - grip);
            word->show();
            word->BeginDrag(grip);
        };

        const QPoint pressAt(240, 180);
        if (c.pressStraightToThePad) {
            held |= Qt::LeftButton;
            QTest::mousePress(pad, Qt::LeftButton, {}, pad->mapFrom(window.get(), pressAt));
        } else {
            press(pressAt);
        }
        ASSERT_EQ(pad->Presses, 1);
        EXPECT_TRUE(word->Dragging());
        EXPECT_EQ(QWidget::mouseGrabber(), word);
        EXPECT_EQ(word->cursor().shape(), Qt::ClosedHandCursor);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], (Report{"start", word, grip}));

        // The label stays where it appeared; the pointer moves over the pad and beyond.
        const QPoint labelAt = word->pos();
        move({260, 200});
        move({390, 20});
        move({300, 220});
        release({300, 220});

        const std::vector<Report> expected = {
            {"start", word, grip},
            {"move", word, QPoint(260, 200) - labelAt},
            {"move", word, QPoint(390, 20) - labelAt},
            {"move", word, QPoint(300, 220) - labelAt},
            {"end", word, QPoint(300, 220) - labelAt},
        };
        EXPECT_EQ(reports, expected);
        EXPECT_EQ(pad->Moves, 0);
        EXPECT_EQ(pad->Releases, 0);
        EXPECT_FALSE(word->Dragging());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the release lets the mouse go";
        EXPECT_EQ(word->cursor().shape(), Qt::PointingHandCursor);

        // The pad has its presses and releases back.
        pad->OnPress = nullptr;
        press({300, 220});
        release({300, 220});
        EXPECT_EQ(pad->Presses, 2);
        EXPECT_EQ(pad->Releases, 1);
        EXPECT_EQ(reports.size(), expected.size());
    }
}

TEST_F(DragWord, ABegunDragIgnoresASecondBeginAndEndsSilentlyWhenTheLabelIsHidden) {
    press({240, 180}); // on the pad
    word->BeginDrag({3, 3});
    word->BeginDrag({9, 9});
    ASSERT_EQ(reports.size(), 1u) << "one start only";
    EXPECT_EQ(reports[0].inLabel, QPoint(3, 3));

    word->hide();
    EXPECT_FALSE(word->Dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    move({250, 190});
    release({250, 190});
    EXPECT_EQ(reports.size(), 1u) << "no move and no end reported after the hiding";

    // Shown again, the label is pressed and dragged as usual.
    word->show();
    move({60, 45});
    press({60, 45});
    release({60, 45});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1], (Report{"start", word, {10, 5}}));
    EXPECT_EQ(reports[2], (Report{"end", word, {10, 5}}));
}
