#pragma once
// TAnimate, a small looping animation (an AVI file) played with Qt Multimedia and drawn by the
// control itself from the player's frames. The player is made when the animation first plays,
// so that a window with an animation does not start the media back end before it is needed.

#include <QImage>
#include <QWidget>
#include <string>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

class TAnimate : public QWidget {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* parent = nullptr);
    ~TAnimate() override;
    // The animation file, a Windows-style path.
    void SetFileName(const std::string& path);
    // Plays from the start, looping, or stops.
    void SetActive(bool active);
    bool Active() const { return m_active; }
    // The player, made now if it was not yet.
    QMediaPlayer* Player();
    // The frame shown now (empty before the first).
    const QImage& CurrentFrame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    QString m_source; // a local path, given to the player once it is made
    QImage m_frame;
    bool m_active = false;
};

// Whether Qt can turn the frame into a picture safely: Qt 6.4 writes past the end of the
// picture when it converts a YUV frame of odd width or height, so such frames are not drawn.
bool FrameIsSafeToConvert(const QVideoFrame& frame);
