#pragma once
// TForm6, the answer window: a small borderless window that a screen opens over itself to show a
// text (the expected answer, for instance). It is dragged by its title strip and closes by its
// button, by Esc or Enter, and as soon as it loses the focus.

#include "controls/form.h"

#include <QLabel>
#include <functional>

class TImage;
class TTransparentButton;

class TForm6 : public TForm {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    ~TForm6() override;

    // A label that reports the mouse going down, moving and going up on it.
    class TDragLabel : public QLabel {
    public:
        explicit TDragLabel(QWidget* parent) : QLabel(parent) {}
        std::function<void(QPoint)> OnMouseDown;
        std::function<void(QPoint)> OnMouseMove;
        std::function<void()> OnMouseUp;

    protected:
        void mousePressEvent(QMouseEvent* event) override;
        void mouseMoveEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;
    };

    TImage* Image1;
    TDragLabel* Label1; // the title strip, by which the window is dragged
    QLabel* L_Odp;      // the text the caller sets
    TTransparentButton* btn_ok;

    // While dragging: where the mouse went down on Label1.
    bool Dragging = false;
    QPoint DragStart;

    void Label1MouseDown(QPoint at);
    void Label1MouseMove(QPoint at);
    void Label1MouseUp();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;
    bool FormKeyDown(QKeyEvent* key) override;
    bool event(QEvent* event) override;
};
