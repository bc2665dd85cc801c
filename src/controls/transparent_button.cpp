/*
 * Draws a picture button and turns mouse events into a state number and calls to the owner's
 * handlers. Enter, leave, hide, press and release go through SetStan, which repaints on a change,
 * and paintEvent then asks FrameToDraw which frame of the list to show. The Style bits decide
 * which events change the state; the handlers run whatever the bits are. The list is held by plain
 * pointer and has to stay alive while it is set.
 */
#include "controls/transparent_button.h"

#include "base/display_scale.h"
#include "controls/image_list.h"

#include <QMouseEvent>
#include <QPainter>

TTransparentButton::TTransparentButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    m_reach = new TKeyboardReach(this, &OnClick);
    resize(33, 33);
}

void TTransparentButton::SetImageList(TMyImageList* list) {
    m_list = list;
    FitToPicture();
    update();
}

void TTransparentButton::SetBitmapNormal(int index) {
    m_bitmapNormal = index;
    FitToPicture();
    update();
}

void TTransparentButton::SetStan(int state) {
    if (m_stan == state) return;
    m_stan = state;
    update();
}

void TTransparentButton::FitToPicture() {
    if (m_list) resize(m_list->FrameWidth(m_bitmapNormal), m_list->Height(m_bitmapNormal));
}

int TTransparentButton::FrameToDraw() const {
    // With tbs_Pressed alone, state 2 draws frame 1; with tbs_Highlighted as well, it draws frame
    // 2.
    if (m_stan == 2 && !(Style & tbs_Highlighted)) return 1;
    return m_stan;
}

void TTransparentButton::paintEvent(QPaintEvent*) {
    if (!m_list) return;
    if (Style & tbs_DefPos)
        move(m_list->DefaultLeft(m_bitmapNormal), m_list->DefaultTop(m_bitmapNormal));
    // The pictures may have been reloaded since the button was sized.
    FitToPicture();
    QPainter painter(this);
    SmoothWhenScaled(painter);
    if (!HideNormal || m_stan != 0) m_list->Draw(painter, m_bitmapNormal, FrameToDraw(), QRect());
    if (m_reach->Shown()) DrawKeyboardFocus(painter, rect());
}

void TTransparentButton::enterEvent(QEnterEvent*) {
    if (!isEnabled()) return;
    if (Style & tbs_Highlighted) SetStan(1);
    if (OnMouseEnter) OnMouseEnter();
}

void TTransparentButton::leaveEvent(QEvent*) {
    if (Style & tbs_Highlighted) SetStan(0);
    if (OnMouseLeave) OnMouseLeave();
}

void TTransparentButton::hideEvent(QHideEvent*) {
    // A button (or its window) hidden while under the mouse never sees the mouse leave: a
    // window closed by its own close button would show that button lit when it comes back.
    if (Style & tbs_Highlighted) SetStan(0);
}

void TTransparentButton::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(event);
    if (event->button() == Qt::LeftButton && (Style & tbs_Pressed)) SetStan(2);
}

void TTransparentButton::mouseReleaseEvent(QMouseEvent* event) {
    // Settled before OnMouseUp runs, so a handler that moves or resizes the button cannot change
    // whether this release is a click.
    const bool click =
        event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (OnMouseUp) OnMouseUp(event);
    if (click && OnClick) OnClick();
    // Style and the state are still used after OnClick returns, so a handler must not delete the
    // button directly.
    if (event->button() == Qt::LeftButton && (Style & tbs_Pressed)) SetStan(0);
}

void TTransparentButton::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event);
}
