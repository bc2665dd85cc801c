#pragma once
// Steps the drag screens' keyboard tests share: keys pressed where the learner's focus is, Tab
// to a control, the stored result record as the results file holds it, and reading the focus
// frame and the insertion mark off a screenshot.

#include "exercises/drag_keyboard.h"
#include "platform/files.h"
#include "results/results_store.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>

namespace drag_keys {

// The insertion mark's colour.
inline const QColor kMarkColour(0, 90, 220);

// A key pressed as the learner presses it: to the focused control, or to the window.
inline void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
}

// Tab (forward) until `wanted` holds the focus; false when it never does in 60 presses.
inline bool TabTo(QWidget* window, const std::function<bool()>& wanted) {
    for (int i = 0; i < 60; ++i) {
        if (wanted()) return true;
        Press(window, Qt::Key_Tab);
    }
    return wanted();
}

// Right until `widget` holds the focus; false when it never does in 60 presses.
inline bool ArrowTo(QWidget* window, const QWidget* widget) {
    for (int i = 0; i < 60; ++i) {
        if (QApplication::focusWidget() == widget) return true;
        Press(window, Qt::Key_Right);
    }
    return QApplication::focusWidget() == widget;
}

// Presses Right (n > 0) or Left (n < 0) |n| times.
inline void Arrows(QWidget* window, int n) {
    for (int i = 0; i < n; ++i)
        Press(window, Qt::Key_Right);
    for (int i = 0; i > n; --i)
        Press(window, Qt::Key_Left);
}

// The 548 bytes of results record `number` (from 1) as the results file holds them; empty
// when the file has no such record.
inline std::string StoredRecord(int number) {
    const auto bytes = ReadFileBytes(ResultsFilePath());
    const size_t at = static_cast<size_t>(number - 1) * kCW_InfoSize;
    if (!bytes || bytes->size() < at + kCW_InfoSize) return {};
    return bytes->substr(at, kCW_InfoSize);
}

// How many pixels of `area` have the mark's colour, and how many outside it within `within`.
struct MarkPixels {
    int inside = 0;
    int outside = 0;
};
inline MarkPixels CountMark(const QImage& shot, const QRect& area, const QRect& within) {
    MarkPixels count;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (shot.pixelColor(x, y).rgb() == kMarkColour.rgb())
                ++(area.contains(x, y) ? count.inside : count.outside);
    return count;
}

// Whether the dotted focus frame runs along the top and the left edge of `frame`: black and
// white pixels alternate there.
inline bool FrameAt(const QImage& shot, const QRect& frame) {
    int black = 0, white = 0;
    for (int x = frame.left(); x < frame.right(); ++x) {
        const QRgb c = shot.pixel(x, frame.top());
        black += c == QColor(Qt::black).rgb();
        white += c == QColor(Qt::white).rgb();
    }
    for (int y = frame.top(); y < frame.bottom(); ++y) {
        const QRgb c = shot.pixel(frame.left(), y);
        black += c == QColor(Qt::black).rgb();
        white += c == QColor(Qt::white).rgb();
    }
    const int edge = frame.width() + frame.height() - 2;
    return black >= edge / 3 && white >= edge / 3 && black + white >= edge - 2;
}

// The frame the keyboard draws round an item widget.
inline QRect FrameOf(const QWidget* item) {
    return item->geometry().adjusted(-3, -2, 3, 2);
}

} // namespace drag_keys
