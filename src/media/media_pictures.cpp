/*
 * Paints small images from fixed shapes and a few shared colours. Each function returns a new
 * QImage and keeps nothing between calls. The button and check box pictures start from a
 * transparent image, so what lies behind shows around their rounded outlines; the frame pieces are
 * opaque and take their width from the caller.
 */
#include "media/media_pictures.h"

#include "controls/builtin_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

const QColor kNavy(0x1F, 0x33, 0x52);
const QColor kNavyLight(0x35, 0x55, 0x80);
const QColor kPaper(0xF4, 0xF1, 0xEA);
const QColor kAmber(0xE8, 0xA3, 0x17);
const QColor kRecord(0xC8, 0x28, 0x28);

} // namespace

QImage MicrophonePicture(int state) {
    QImage image = TransparentPicture(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Any state other than 2 or 3 gets the normal look.
    const QColor face = state == 3 ? kRecord : state == 2 ? kNavyLight : kNavy;
    p.setPen(QPen(state == 2 ? kAmber : QColor(0x10, 0x1C, 0x2E), 2));
    p.setBrush(face);
    // The 2-pixel pen reaches one pixel outside the shape, so the ring covers 1 to 39 and fits in
    // the 40-pixel image.
    p.drawEllipse(QRectF(2, 2, 36, 36));
    // The microphone: a capsule on a stand.
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(16, 9, 8, 15), 4, 4);
    p.setPen(QPen(kPaper, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: half a turn
    // from 180 degrees is the lower half. Its lowest point, 13 + 15 = 28, is where the stand
    // begins.
    p.drawArc(QRectF(12, 13, 16, 15), 180 * 16, 180 * 16);
    p.drawLine(QPointF(20, 28), QPointF(20, 32));
    p.drawLine(QPointF(15, 32), QPointF(25, 32));
    return image;
}

QImage CurveCheckBoxPicture(bool checked, bool underPointer) {
    QImage image = TransparentPicture(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(underPointer ? kAmber : kNavy, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2, 2, 18, 18), 3, 3);
    if (checked) {
        // A small red curve: the box switches the smoothed curve on.
        QPainterPath curve;
        curve.moveTo(5, 14);
        // Two pieces joined at (12, 11): a hump first, then a dip that ends at (17, 8).
        curve.cubicTo(8, 4, 11, 4, 12, 11);
        curve.cubicTo(13, 17, 16, 17, 17, 8);
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    }
    return image;
}

QImage MediaTopPicture(int width) {
    // A zero width would give a null image that cannot be painted on, so the least is one pixel.
    QImage image(std::max(1, width), 20, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, 20);
    shade.setColorAt(0, kNavyLight);
    shade.setColorAt(1, kNavy);
    p.fillRect(image.rect(), shade);
    // Row 19 is the last of the 20, so this line closes the frame's lower edge.
    p.fillRect(QRect(0, 19, image.width(), 1), kAmber);
    return image;
}

QImage MediaBottomPicture(int width, int height) {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    QPainter p(&image);
    // The shade runs over the image's own height, which is at least 1 even when the argument is
    // not.
    QLinearGradient shade(0, 0, 0, image.height());
    shade.setColorAt(0, QColor(0xE9, 0xE4, 0xD8));
    shade.setColorAt(1, QColor(0xC9, 0xC2, 0xB0));
    p.fillRect(image.rect(), shade);
    p.setPen(QColor(0x8A, 0x80, 0x6C));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage MediaClosePicture() {
    QImage image = TransparentPicture(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kRecord);
    p.drawRoundedRect(QRectF(1, 1, 16, 16), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(5.5, 5.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 5.5), QPointF(5.5, 12.5));
    return image;
}
