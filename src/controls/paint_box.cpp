/*
 * Passes each repaint to the owner's handler with a prepared painter, when one is set.
 */
#include "controls/paint_box.h"

#include "base/display_scale.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint) return;
    QPainter painter(this);
    SmoothWhenScaled(painter);
    OnPaint(painter);
}
