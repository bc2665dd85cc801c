/*
 * Turns the frames of a film into pictures and paints the latest one, centred on black. The sink's
 * signal leads to showFrame, which converts the frame, stores the result and asks for a repaint;
 * paintEvent only draws what is stored. Conversion goes to Qt where FrameIsSafeToConvert allows
 * it, and otherwise to the 4:2:0 code here, which checks the plane sizes before it reads a pixel.
 * A null image means failure all along this path.
 */
#include "media/video_panel.h"

#include "base/display_scale.h"
#include "controls/animate.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cstdio>

namespace {

inline uint8_t clampByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// BT.601, studio range, as MPEG-1 films are coded.
inline QRgb yuvToRgb(int y, int u, int v) {
    // Fixed-point arithmetic with factors scaled by 256; adding 128 before the shift rounds. With
    // neutral chroma (128), luma 16 gives 0 and luma 235 gives (298 * 219 + 128) >> 8 = 255.
    // Values outside that range are why the results are clamped.
    const int c = 298 * (y - 16);
    const int d = u - 128;
    const int e = v - 128;
    return qRgb(clampByte((c + 409 * e + 128) >> 8), clampByte((c - 100 * d - 208 * e + 128) >> 8),
                clampByte((c + 516 * d + 128) >> 8));
}

// A planar or semi-planar 4:2:0 frame of any size.
QImage convert420(const QVideoFrame& source) {
    // Mapping needs a non-const frame; this copy shares the pixel data and does not duplicate it.
    QVideoFrame frame(source);
    if (!frame.map(QVideoFrame::ReadOnly)) return {};
    const auto format = frame.pixelFormat();
    TYuv420Planes planes;
    planes.Width = frame.width();
    planes.Height = frame.height();
    planes.Interleaved =
        format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    planes.VFirst = format == QVideoFrameFormat::Format_NV21;
    const int count = frame.planeCount();
    auto plane = [&](int index, const uchar*& bits, int& stride, qsizetype& bytes) {
        // A plane the frame lacks keeps its null pointer, which Yuv420ToImage rejects.
        if (index >= count) return;
        bits = frame.bits(index);
        stride = frame.bytesPerLine(index);
        bytes = frame.mappedBytes(index);
    };
    plane(0, planes.Y, planes.YStride, planes.YBytes);
    plane(1, planes.U, planes.UStride, planes.UBytes);
    if (!planes.Interleaved) {
        plane(2, planes.V, planes.VStride, planes.VBytes);
        if (format == QVideoFrameFormat::Format_YV12) { // V comes before U
            std::swap(planes.U, planes.V);
            std::swap(planes.UStride, planes.VStride);
            std::swap(planes.UBytes, planes.VBytes);
        }
    }
    // The plane pointers hold only while the frame is mapped, so the picture is built before
    // unmap.
    QImage image = Yuv420ToImage(planes);
    frame.unmap();
    return image;
}

} // namespace

QImage Yuv420ToImage(const TYuv420Planes& p) {
    const int width = p.Width;
    const int height = p.Height;
    if (width <= 0 || height <= 0) return {};
    // Rounded up so that the last odd column and row have chroma: at width 5, x = 4 reads chroma
    // column 2, the third of 3.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    auto fits = [](const uchar* bits, int stride, qsizetype bytes, int rows, int rowBytes) {
        if (!bits || stride < rowBytes) return false;
        // The last row may end without its padding: 3 rows of 50 bytes at stride 64 need 2 * 64 +
        // 50 = 178 bytes, not 192.
        return bytes >= static_cast<qsizetype>(stride) * (rows - 1) + rowBytes;
    };
    const bool ok = fits(p.Y, p.YStride, p.YBytes, height, width) &&
                    (p.Interleaved ? fits(p.U, p.UStride, p.UBytes, chromaHeight, 2 * chromaWidth)
                                   : fits(p.U, p.UStride, p.UBytes, chromaHeight, chromaWidth) &&
                                         fits(p.V, p.VStride, p.VBytes, chromaHeight, chromaWidth));
    if (!ok) return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* luma = p.Y + static_cast<qsizetype>(y) * p.YStride;
        const int cy = y / 2;
        for (int x = 0; x < width; ++x) {
            int u, v;
            if (p.Interleaved) {
                // Two neighbouring pixels share a pair: x = 4 and x = 5 both read bytes 4 and 5 of
                // the chroma row.
                const uchar* pair = p.U + static_cast<qsizetype>(cy) * p.UStride + 2 * (x / 2);
                u = p.VFirst ? pair[1] : pair[0];
                v = p.VFirst ? pair[0] : pair[1];
            } else {
                u = p.U[static_cast<qsizetype>(cy) * p.UStride + x / 2];
                v = p.V[static_cast<qsizetype>(cy) * p.VStride + x / 2];
            }
            line[x] = yuvToRgb(luma[x], u, v);
        }
    }
    return image;
}

QImage VideoFrameImage(const QVideoFrame& frame) {
    if (!frame.isValid()) return {};
    if (FrameIsSafeToConvert(frame)) return frame.toImage();
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
        return convert420(frame);
    default:
        return {};
    }
}

TVideoPanel::TVideoPanel(QWidget* parent) : QWidget(parent) {
    // Qt then does not erase the background, so paintEvent must cover the whole panel itself,
    // which its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QVideoSink* TVideoPanel::Sink() {
    if (!m_sink) {
        m_sink = new QVideoSink(this);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &TVideoPanel::showFrame);
    }
    return m_sink;
}

void TVideoPanel::Clear() {
    m_frame = QImage();
    m_framesShown = 0;
    update();
}

void TVideoPanel::showFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    QImage image = VideoFrameImage(frame);
    // A frame that cannot be converted leaves the last picture standing. It is logged only while
    // no frame has been shown since the last Clear.
    if (image.isNull()) {
        if (m_framesShown == 0)
            std::fprintf(stderr, "vandorel: a film frame of format %d (%dx%d) cannot be shown\n",
                         static_cast<int>(frame.pixelFormat()), frame.width(), frame.height());
        return;
    }
    m_frame = std::move(image);
    ++m_framesShown;
    update();
}

void TVideoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SmoothWhenScaled(painter);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull()) return;
    // The whole picture, as large as the panel allows, centred.
    QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
    // A 320x240 frame on a 640x400 panel is scaled to 533x400 and starts at x = 53, leaving black
    // bars on both sides.
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}
