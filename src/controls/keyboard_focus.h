#pragma once
// Keyboard reach for the controls the learner clicks (image buttons, pictures with a click,
// clickable labels): Tab and Shift+Tab walk over them, a dotted frame shows the one reached, and
// Space or Enter clicks it. The focus a window gives a control by itself when it opens (not by
// the learner's Tab) shows nothing and clicks nothing, so the keys each window already uses
// (Enter in a login window, Space in a player) keep their meaning. A control reached by Tab
// keeps its frame across a message window shown over its own.
//
// The drag screens draw their own focus over the words with DrawKeyboardFocus and the place a
// word would go with DrawInsertionMark, so every screen shows the keyboard the same way.

#include <QObject>
#include <QRect>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QPainter;
class QWidget;

// Made by the control it serves (its parent), with the control's click handler: watches the
// control's focus and keys, repaints it when the frame comes or goes, and on Space or Enter
// calls the handler. Only a control with a handler when it is shown is a Tab stop; without one
// the keys go on to the window.
class TKeyboardReach : public QObject {
public:
    TKeyboardReach(QWidget* control, const std::function<void()>* click);
    // Whether the dotted frame shows: the focus came with Tab or Shift+Tab. The control's paint
    // draws it (DrawKeyboardFocus).
    bool Shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Both return whether the control should repaint.
    bool focusIn(const QFocusEvent* event);
    bool focusOut(const QFocusEvent* event);
    // Whether the key clicks the control: Space or Enter while the frame shows.
    bool clicks(const QKeyEvent* key) const;

    QWidget* m_control;
    const std::function<void()>* m_click; // the control's own OnClick
    bool m_shown = false;
    // The frame showed when another window (a message) took the activation: it comes back
    // with the focus when this window is active again.
    bool m_shownBeforeDeactivation = false;
};

// The dotted frame of the keyboard's focus, just inside `area`, in black over white so that it
// shows on any picture.
void DrawKeyboardFocus(QPainter& painter, const QRect& area);
// Where a word picked up by keyboard would be put: a bar three pixels wide in a strong blue,
// upright (between two words in a row) or lying (a gap or a row of a column).
void DrawInsertionMark(QPainter& painter, const QRect& bar);

// Whether the key is Tab or Shift+Tab (Qt reports Shift+Tab as Backtab).
bool IsTabKey(const QKeyEvent* key);
