#include "controls/drag_word.h"

#include <QMouseEvent>

TDragWord::TDragWord(QWidget* parent) : QLabel(parent) {}

void TDragWord::start(QPoint inLabel) {
    m_dragging = true;
    m_hadCursor = testAttribute(Qt::WA_SetCursor);
    m_cursorBefore = cursor();
    setCursor(DragCursor);
    m_cursorSet = DragCursor.shape();
    // The screen may refuse (after the check): it ignores the moves and the release then.
    if (OnStartDrag) OnStartDrag(this, inLabel);
}

void TDragWord::finish() {
    m_dragging = false;
    if (m_grabbing) {
        m_grabbing = false;
        releaseMouse();
    }
    // A screen that changed the cursor during the drag (the check) keeps its own.
    if (cursor().shape() != m_cursorSet) return;
    if (m_hadCursor)
        setCursor(m_cursorBefore);
    else
        unsetCursor();
}

void TDragWord::BeginDrag(QPoint inLabel) {
    if (m_dragging) return;
    // The press went to another widget, which would get the rest of the drag: take it.
    grabMouse();
    m_grabbing = true;
    start(inLabel);
}

void TDragWord::mousePressEvent(QMouseEvent* event) {
    // Taken whatever the button: a press on a word never reaches what lies under it.
    event->accept();
    if (event->button() != Qt::LeftButton || m_dragging) return;
    start(event->position().toPoint());
}

void TDragWord::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_dragging && OnDragMove) OnDragMove(this, event->position().toPoint());
}

void TDragWord::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_dragging || !(EndButtons & event->button())) return;
    finish();
    if (OnEndDrag) OnEndDrag(this, event->position().toPoint());
}

void TDragWord::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    // A hidden label must not keep the mouse; the screen that hid it knows the drag is over.
    if (m_grabbing) finish();
}
