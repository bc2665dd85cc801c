#pragma once
// TDragWord: a word (a label) the learner drags with the mouse. A left press on it starts the
// drag at once; while the button is held the label gets the pointer's moves and the release
// wherever the pointer goes, and hands each to the screen, which moves the label and decides
// where it lands. A drag can also start on another widget (a word painted in a paint box):
// the screen shows the label by the pointer and calls BeginDrag, and the label takes the rest
// of the drag.

#include <QCursor>
#include <QLabel>
#include <QPoint>
#include <functional>

class TDragWord : public QLabel {
    Q_OBJECT
public:
    explicit TDragWord(QWidget* parent = nullptr);
    int Tag = 0;
    // Shown over the label while it is being dragged; the label's own cursor comes back with
    // the release (unless the screen set another one meanwhile).
    QCursor DragCursor = QCursor(Qt::PointingHandCursor);
    // The buttons whose release ends the drag. Only the left button starts one.
    Qt::MouseButtons EndButtons = Qt::LeftButton;
    // Positions are the pointer within the label; a screen maps them with mapTo().
    std::function<void(TDragWord*, QPoint inLabel)> OnStartDrag; // left press on the label
    std::function<void(TDragWord*, QPoint inLabel)> OnDragMove;  // moves with the button held
    std::function<void(TDragWord*, QPoint inLabel)> OnEndDrag;   // the release
    bool Dragging() const { return m_dragging; }
    // Starts a drag whose press landed on another widget: from now on the label takes the
    // pointer's moves and the release (it grabs the mouse), as if pressed at `inLabel`, and
    // OnStartDrag is told so. Call it once the label is shown. Nothing happens while the label
    // is already being dragged. Hiding the label ends such a drag without telling anyone.
    void BeginDrag(QPoint inLabel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start(QPoint inLabel);
    // Ends the drag state: the grab let go, the cursor back.
    void finish();

    bool m_dragging = false;
    bool m_grabbing = false;  // the drag began elsewhere and the label holds the mouse
    bool m_hadCursor = false; // whether the label had a cursor of its own before the drag
    QCursor m_cursorBefore;
    Qt::CursorShape m_cursorSet = Qt::ArrowCursor;
};
