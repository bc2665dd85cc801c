#pragma once
// TMediaShape and TMediaDragStrip, small controls of the media windows: a plain filled rectangle
// (the position bar and its knob) that reports presses, and a transparent strip by which a window
// is dragged.

#include <QLabel>
#include <QWidget>
#include <functional>

class TMediaShape : public QWidget {
    Q_OBJECT
public:
    explicit TMediaShape(QWidget* parent = nullptr);
    QColor Fill = Qt::white;
    QColor Edge = Qt::black;
    // A left press at x (pixels from the shape's left edge).
    std::function<void(int x)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// While the left button is held on the strip, its window follows the pointer.
class TMediaDragStrip : public QLabel {
    Q_OBJECT
public:
    explicit TMediaDragStrip(QWidget* parent = nullptr);
    bool Dragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    QPoint m_offset; // pointer minus window position, in screen pixels
};
