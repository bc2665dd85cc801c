#pragma once
// TMImage, TMLabel, TFCSImage1, TFOM_Cb and their kin, small controls: pictures and a label that
// report the mouse entering and leaving them, an arrow picture that repeats its click while held,
// and a check box drawn with pictures.

#include "controls/image.h"
#include "controls/keyboard_focus.h"

#include <QLabel>
#include <functional>
#include <memory>

// A picture that reports the mouse entering and leaving it.
class TMImage : public TImage {
    Q_OBJECT
public:
    explicit TMImage(QWidget* parent = nullptr) : TImage(parent) {}
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    void enterEvent(QEnterEvent*) override {
        if (OnMouseEnter) OnMouseEnter();
    }
    void leaveEvent(QEvent*) override {
        if (OnMouseLeave) OnMouseLeave();
    }
};

// The same, as the dialogues screen names it.
class TFreshOnMouseImage : public TMImage {
    Q_OBJECT
public:
    explicit TFreshOnMouseImage(QWidget* parent = nullptr) : TMImage(parent) {}
};

// A label that reports the mouse entering and leaving it. With a click it is reached by Tab and
// clicked by Space or Enter (TKeyboardReach).
class TMLabel : public QLabel {
    Q_OBJECT
public:
    explicit TMLabel(QWidget* parent = nullptr);
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void()> OnClick;

protected:
    void enterEvent(QEnterEvent*) override {
        if (OnMouseEnter) OnMouseEnter();
    }
    void leaveEvent(QEvent*) override {
        if (OnMouseLeave) OnMouseLeave();
    }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TKeyboardReach* m_reach;
};

// The timer behind a repeating arrow; tests put a manual one in its place.
class TRepeatTimer {
public:
    virtual ~TRepeatTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void SetInterval(int intervalMs) = 0;
    virtual void Stop() = 0;
    std::function<void()> OnTimer;
};

// An arrow picture whose click repeats while a mouse button is held: the first repeat after
// InitRepeatpause, then every Repeatpause, and the ordinary click at the release.
class TFCSImage1 : public TMImage {
    Q_OBJECT
public:
    explicit TFCSImage1(QWidget* parent = nullptr);
    ~TFCSImage1() override;
    unsigned Repeatpause = 75;
    unsigned InitRepeatpause = 250;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseUp;
    // Replaces the real timer (tests drive a manual one).
    void UseTimer(std::unique_ptr<TRepeatTimer> timer);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TRepeatTimer& timer();
    std::unique_ptr<TRepeatTimer> m_timer;
};

// A check box drawn with pictures: Rysunek unchecked, Rysunek_Checked checked. It does not
// toggle itself: the window's click handler sets Aktywny.
class TFOM_Cb : public TMImage {
    Q_OBJECT
public:
    explicit TFOM_Cb(QWidget* parent = nullptr);
    void SetRysunek(const QImage& picture);
    void SetRysunek_Om(const QImage& picture);
    void SetRysunek_Checked(const QImage& picture);
    void SetAktywny(bool checked);
    bool Aktywny() const { return m_aktywny; }

private:
    void showState();
    QImage m_rysunek, m_rysunekOm, m_rysunekChecked;
    bool m_aktywny = false;
};
