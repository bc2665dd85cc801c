/*
 * Paints a bordered rectangle that passes left presses to a callback, and lets a label move the
 * window it lies in. A drag runs in three steps: the press stores the pointer's distance from the
 * window's corner, each move applies it, and the release ends it.
 */
#include "media/media_controls.h"

#include "base/display_scale.h"
#include "controls/accessibility.h"

#include <QMouseEvent>
#include <QPainter>

TMediaShape::TMediaShape(QWidget* parent) : QWidget(parent) {}

void TMediaShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SmoothWhenScaled(painter);
    painter.fillRect(rect(), Fill);
    painter.setPen(Edge);
    // A one-pixel outline is drawn one pixel past the rectangle's right and bottom, so both are
    // pulled in to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TMediaShape::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown(event->position().toPoint().x());
}

TMediaDragStrip::TMediaDragStrip(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The strip shows no words; a screen reader says what it is for.
    SetSpokenRole(this, QAccessible::TitleBar);
    SetSpokenName(this, "Pasek okna: przeciągnij, by przesunąć okno",
                  "Window bar: drag it to move the window");
}

void TMediaDragStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_dragging = true;
    // With the pointer at (500, 300) and the window at (400, 250) this is (100, 50); a move to
    // (520, 310) then puts the window at (420, 260).
    m_offset = event->globalPosition().toPoint() - window()->pos();
}

void TMediaDragStrip::mouseMoveEvent(QMouseEvent* event) {
    // In a move event button() is empty, so the held buttons are tested; this also ignores moves
    // after a release that never arrived here.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) return;
    window()->move(event->globalPosition().toPoint() - m_offset);
}

void TMediaDragStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
}
