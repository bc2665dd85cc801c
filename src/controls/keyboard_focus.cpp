/*
 * Filters a control's events to give it a keyboard click. Show decides whether it is a Tab stop,
 * focus events switch m_shown, and key presses click only while m_shown is set. The control's own
 * painting reads that flag through Shown(), so each change of it is followed by update(). The two
 * drawing helpers restore the painter they are given.
 */
#include "controls/keyboard_focus.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

TKeyboardReach::TKeyboardReach(QWidget* control, const std::function<void()>* click)
    : QObject(control), m_control(control), m_click(click) {
    control->installEventFilter(this);
}

bool TKeyboardReach::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // The handler is looked at on each show, so one assigned while the control is visible
        // makes it a Tab stop only at the next show.
        m_control->setFocusPolicy(*m_click ? Qt::TabFocus : Qt::NoFocus);
        return false;
    case QEvent::FocusIn:
        if (focusIn(static_cast<QFocusEvent*>(event))) m_control->update();
        return false;
    case QEvent::FocusOut:
        if (focusOut(static_cast<QFocusEvent*>(event))) m_control->update();
        return false;
    case QEvent::KeyPress:
        if (!clicks(static_cast<QKeyEvent*>(event)) || !m_control->isEnabled() || !*m_click)
            return false;
        (*m_click)();
        return true;
    default:
        return false;
    }
}

bool TKeyboardReach::focusIn(const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    bool shown = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    // Coming back from another window brings the earlier state back; other reasons, such as a
    // mouse click or setFocus, hide the frame.
    if (reason == Qt::ActiveWindowFocusReason) shown = m_shownBeforeDeactivation;
    m_shownBeforeDeactivation = false;
    if (shown == m_shown) return false;
    m_shown = shown;
    return true;
}

bool TKeyboardReach::focusOut(const QFocusEvent* event) {
    // This must be noted before m_shown is cleared below, or the frame could not return with the
    // window.
    m_shownBeforeDeactivation = m_shown && event->reason() == Qt::ActiveWindowFocusReason;
    if (!m_shown) return false;
    m_shown = false;
    return true;
}

bool TKeyboardReach::clicks(const QKeyEvent* key) const {
    if (!m_shown || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
           key->key() == Qt::Key_Enter;
}

void DrawKeyboardFocus(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws its right and bottom lines at x + width and y + height, so a 24x24
    // area needs a 23x23 rectangle to keep them inside.
    const QRect frame = area.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
    painter.restore();
}

void DrawInsertionMark(QPainter& painter, const QRect& bar) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 90, 220));
    painter.drawRect(bar);
    painter.restore();
}

bool IsTabKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}
