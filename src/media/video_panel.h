#pragma once
// TVideoPanel, the display surface of a film: a plain panel that draws the frames a player sends to
// its video sink, scaled to the panel. Frames are turned into pictures by VideoFrameImage, which
// never hands Qt 6.4 a YUV frame of odd width or height (its converter writes past the end
// of the picture then): such frames of the usual planar 4:2:0 layouts are converted here.

#include <QImage>
#include <QWidget>

class QVideoFrame;
class QVideoSink;

// The frame as a picture; a null picture for a frame that cannot be converted safely.
QImage VideoFrameImage(const QVideoFrame& frame);

// The planes of a 4:2:0 picture: full-size luma, chroma at half width and height rounded up,
// either in two planes (U and V) or interleaved in one (UV, or VU when VFirst is set).
struct TYuv420Planes {
    int Width = 0;
    int Height = 0;
    bool Interleaved = false;
    bool VFirst = false;
    const uchar* Y = nullptr;
    int YStride = 0;
    qsizetype YBytes = 0;
    const uchar* U = nullptr; // the interleaved plane when Interleaved
    int UStride = 0;
    qsizetype UBytes = 0;
    const uchar* V = nullptr;
    int VStride = 0;
    qsizetype VBytes = 0;
};
// The picture (BT.601, studio range), read strictly within the planes; a null picture when
// a plane is too small for the size.
QImage Yuv420ToImage(const TYuv420Planes& planes);

class TVideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TVideoPanel(QWidget* parent = nullptr);
    // The sink films are drawn from, made on first use: making one starts the media back end,
    // which the program does not need before the first film or sound.
    QVideoSink* Sink();
    // The last frame drawn (null before the first).
    const QImage& CurrentFrame() const { return m_frame; }
    // Frames received since the last Clear.
    int FramesShown() const { return m_framesShown; }
    // Forgets the picture (the panel shows black).
    void Clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);
    QVideoSink* m_sink = nullptr;
    QImage m_frame;
    int m_framesShown = 0;
};
