#pragma once
// Line icons of the buttons and tabs, drawn in one colour into a square box.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace demo {

// Draws the named icon centred in the box; returns false for an unknown name.
bool DrawIcon(QPainter& p, const QString& name, const QRectF& box, const QColor& color);

} // namespace demo
