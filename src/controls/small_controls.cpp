/*
 * Adds clicks, repeats and a checked state to labels and pictures. TFCSImage1 starts its timer at
 * the press, calls OnClick at each tick, and at the release makes the ordinary TImage click before
 * stopping. TFOM_Cb keeps its own pictures and shows the current one through SetPicture.
 */
#include "controls/small_controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TMLabel::TMLabel(QWidget* parent) : QLabel(parent) {
    m_reach = new TKeyboardReach(this, &OnClick);
}

void TMLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        OnClick();
    QLabel::mouseReleaseEvent(event);
}

void TMLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The frame is drawn after QLabel has painted, so that the text or background does not cover
    // it.
    if (!m_reach->Shown()) return;
    QPainter painter(this);
    DrawKeyboardFocus(painter, rect());
}

namespace {

class QtRepeatTimer : public TRepeatTimer {
public:
    QtRepeatTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (OnTimer) OnTimer();
        });
    }
    void Start(int intervalMs) override { m_timer.start(intervalMs); }
    void SetInterval(int intervalMs) override { m_timer.setInterval(intervalMs); }
    void Stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

TFCSImage1::TFCSImage1(QWidget* parent) : TMImage(parent) {}

TFCSImage1::~TFCSImage1() = default;

void TFCSImage1::UseTimer(std::unique_ptr<TRepeatTimer> timer) {
    m_timer = std::move(timer);
}

TRepeatTimer& TFCSImage1::timer() {
    if (!m_timer) m_timer = std::make_unique<QtRepeatTimer>();
    // Set on each call, so a timer given through UseTimer is connected as well as the default one.
    m_timer->OnTimer = [this] {
        // The first tick replaces the longer first pause: with 250 and 60, clicks come about 250,
        // 310 and 370 ms after the press.
        m_timer->SetInterval(static_cast<int>(Repeatpause));
        if (OnClick) OnClick();
    };
    return *m_timer;
}

void TFCSImage1::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(event);
    timer().Start(static_cast<int>(InitRepeatpause));
}

void TFCSImage1::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(event);
    // The base class clicks only for the left button released over the control, so a short press
    // gives one click and a release outside adds none.
    TMImage::mouseReleaseEvent(event); // the ordinary click, over the control
    timer().Stop();
}

TFOM_Cb::TFOM_Cb(QWidget* parent) : TMImage(parent) {
    // Set before a picture arrives, so the control takes the size of whichever state it shows.
    AutoSize = true;
}

void TFOM_Cb::SetRysunek(const QImage& picture) {
    m_rysunek = picture;
    showState();
}

void TFOM_Cb::SetRysunek_Om(const QImage& picture) {
    m_rysunekOm = picture;
}

void TFOM_Cb::SetRysunek_Checked(const QImage& picture) {
    m_rysunekChecked = picture;
    showState();
}

void TFOM_Cb::SetAktywny(bool checked) {
    // No click handler is called here, so a window can set the state from its own OnClick without
    // calling itself again.
    m_aktywny = checked;
    showState();
}

void TFOM_Cb::showState() {
    SetPicture(m_aktywny ? m_rysunekChecked : m_rysunek);
}
