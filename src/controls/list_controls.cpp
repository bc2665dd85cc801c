#include "controls/list_controls.h"

#include "controls/small_controls.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Brush.isValid()) painter.fillRect(rect(), Brush);
    if (PenWidth > 0 && Pen.isValid()) {
        painter.setPen(QPen(Pen, PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        const int inset = PenWidth / 2;
        painter.drawRect(rect().adjusted(inset, inset, -PenWidth + inset, -PenWidth + inset));
    }
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnMouseDown) OnMouseDown(event->position().toPoint());
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (OnMouseDown) OnMouseDown(at);
    if (OnDblClick) OnDblClick(at);
}

TFCSImage1* NewListArrow(QWidget* parent, int left, int top, std::function<void()> onClick) {
    auto* image = new TFCSImage1(parent);
    image->setGeometry(left, top, 24, 24);
    image->AutoSize = true;
    image->InitRepeatpause = 250;
    image->Repeatpause = 60;
    image->setCursor(Qt::PointingHandCursor);
    image->OnClick = std::move(onClick);
    image->hide();
    return image;
}
