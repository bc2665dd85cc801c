#pragma once
// The pieces of the screens that list units: a list drawn on a paint box that reports
// presses and double clicks, and the shapes laid over its rows (a filled highlight bar, a
// focus frame drawn with a pen).

#include "controls/paint_box.h"

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <functional>

class TFCSImage1;

// The selected row's bar (a pale sky blue) and the focus frame round it (navy).
inline const QColor kRowHighlight(170, 227, 255);
inline const QColor kRowFocusFrame(0x1f, 0x2a, 0x5a);

// A filled bar or a frame; it lets the mouse through to the list below it.
class TShape : public QWidget {
public:
    explicit TShape(QWidget* parent);
    QColor Brush; // invalid for no fill
    QColor Pen;   // invalid for no frame
    int PenWidth = 0;
    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list drawn by its owner. The press of a double click selects its row as any press does,
// then the double click is reported.
class TListBox : public TPaintBox {
public:
    explicit TListBox(QWidget* parent) : TPaintBox(parent) {}
    std::function<void(QPoint)> OnMouseDown;
    std::function<void(QPoint)> OnDblClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A hidden scroll arrow of a list, at (left, top), 24x24 until its picture sizes it,
// repeating while held: first after 250 ms, then every 60 ms.
TFCSImage1* NewListArrow(QWidget* parent, int left, int top, std::function<void()> onClick);
