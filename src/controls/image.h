#pragma once
// TImage, a picture control: shows a bitmap or JPEG picture at its top-left corner (or stretched
// over the control). A transparent picture leaves out its bottom-left colour. A picture with a
// click is reached by Tab and clicked by Space or Enter (TKeyboardReach).

#include "controls/keyboard_focus.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    // Loads the picture named by a Windows-style path; false (and an empty picture) when it
    // cannot be read.
    bool LoadFromFile(const std::string& path);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }
    // Releases the picture (windows release their backgrounds when they close).
    void Clear();

    bool Stretch = false;
    bool Transparent = false;
    // Sizes the control to its picture when one is set.
    bool AutoSize = false;

    std::function<void()> OnClick;
    // Without a double-click handler a quick second press counts as a press of its own.
    std::function<void()> OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TKeyboardReach* m_reach;
    QImage m_picture;
};

// The picture with every pixel of its bottom-left colour made transparent.
QImage WithTransparentColour(const QImage& picture);
