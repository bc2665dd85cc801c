/*
 * Keeps one picture and paints it. LoadFromFile hands what it read to SetPicture, which applies
 * Transparent and AutoSize at that moment, so both flags must be set before the picture. Mouse
 * releases call OnClick directly, while the TKeyboardReach made in the constructor reaches the
 * same handler from the keyboard.
 */
#include "controls/image.h"

#include "base/display_scale.h"
#include "platform/paths.h"

#include <QMouseEvent>
#include <QPainter>

QImage WithTransparentColour(const QImage& picture) {
    if (picture.isNull()) return picture;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Both sides of the comparison get full alpha, so pixels match by colour alone. In a 10x8
    // picture the key is pixel (0, 7).
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // The address of OnClick is passed, so a handler assigned after construction is still found.
    m_reach = new TKeyboardReach(this, &OnClick);
}

bool TImage::LoadFromFile(const std::string& path) {
    QImage picture(ResolvePath(path));
    SetPicture(picture);
    return !picture.isNull();
}

void TImage::SetPicture(const QImage& picture) {
    m_picture = Transparent ? WithTransparentColour(picture) : picture;
    if (AutoSize && !m_picture.isNull()) resize(m_picture.size());
    update();
}

void TImage::Clear() {
    m_picture = QImage();
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull() && !m_reach->Shown()) return;
    QPainter painter(this);
    SmoothWhenScaled(painter);
    if (Stretch) {
        painter.drawImage(rect(), m_picture);
    } else if (!m_picture.isNull()) {
        painter.drawImage(0, 0, m_picture);
    }
    if (m_reach->Shown()) DrawKeyboardFocus(painter, rect());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        OnClick();
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (OnDblClick) {
        OnDblClick();
    } else {
        // QWidget's default passes the event to mousePressEvent, so a subclass that acts on
        // presses sees the quick second one too.
        QWidget::mouseDoubleClickEvent(event);
    }
}
