#include "controls/keyboard_focus.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>

bool TKeyboardReach::FocusIn(const QFocusEvent* event) {
    const bool byKeyboard =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKeyboard == m_shown) return false;
    m_shown = byKeyboard;
    return true;
}

bool TKeyboardReach::FocusOut() {
    if (!m_shown) return false;
    m_shown = false;
    return true;
}

bool TKeyboardReach::Clicks(const QKeyEvent* key) const {
    if (!m_shown || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
           key->key() == Qt::Key_Enter;
}

void DrawKeyboardFocus(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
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
