#pragma once
// TTransparentButton, the image button used by every window: shows one frame of a picture from a
// shared list for its state (0 normal, 1 under the mouse, 2 pressed). Tab reaches it and Space or
// Enter clicks it (TKeyboardReach).

#include "controls/keyboard_focus.h"

#include <QWidget>
#include <functional>

class TMyImageList;
class QMouseEvent;

enum TButtonStyle { tbs_Highlighted = 1, tbs_Pressed = 2, tbs_DefPos = 4 };

class TTransparentButton : public QWidget {
    Q_OBJECT
public:
    explicit TTransparentButton(QWidget* parent = nullptr);

    void SetImageList(TMyImageList* list);
    TMyImageList* ImageList() const { return m_list; }
    void SetBitmapNormal(int index);
    int BitmapNormal() const { return m_bitmapNormal; }
    void SetStan(int state);
    int Stan() const { return m_stan; }

    int Style = tbs_Highlighted;
    bool HideNormal = false;

    // The frame the button draws now.
    int FrameToDraw() const;
    // Sizes the button to its picture (after the list was reloaded).
    void FitToPicture();

    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseUp;
    std::function<void(QMouseEvent*)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TKeyboardReach* m_reach;
    TMyImageList* m_list = nullptr;
    int m_bitmapNormal = 0;
    int m_stan = 0;
};
