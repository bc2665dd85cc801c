/*
 * Plays a video file through a Qt player whose sink passes frames to showFrame, which keeps the
 * latest usable one as an image for paintEvent to draw. Player() makes player and sink together on
 * first use, so m_player tells whether either exists. Until then SetFileName only stores the path.
 */
#include "controls/animate.h"

#include "base/display_scale.h"
#include "platform/paths.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <cstdio>

// Packed formats pass at any size; every other format needs an even width and height. A 321x240
// frame passes as BGRA8888 but is refused as YUV420P.
bool FrameIsSafeToConvert(const QVideoFrame& frame) {
    if (!frame.isValid()) return false;
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return true; // packed pixels: a plain copy
    default:
        return frame.width() % 2 == 0 && frame.height() % 2 == 0;
    }
}

TAnimate::TAnimate(QWidget* parent) : QWidget(parent) {}

QMediaPlayer* TAnimate::Player() {
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_sink = new QVideoSink(this);
        m_player->setVideoSink(m_sink);
        m_player->setLoops(QMediaPlayer::Infinite);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &TAnimate::showFrame);
        // Hands over a path set before the player existed; later changes reach it straight from
        // SetFileName.
        if (!m_source.isEmpty()) m_player->setSource(QUrl::fromLocalFile(m_source));
    }
    return m_player;
}

TAnimate::~TAnimate() {
    if (!m_player) return;
    // The player and the sink are children, destroyed after this object: a player stopped by
    // its destruction still hands its sink a last frame, which must not reach a control that
    // is already gone.
    disconnect(m_sink, nullptr, this, nullptr);
    m_player->stop();
    m_player->setVideoSink(nullptr);
}

void TAnimate::SetFileName(const std::string& path) {
    m_source = ResolvePath(path);
    if (m_player) m_player->setSource(QUrl::fromLocalFile(m_source));
}

void TAnimate::SetActive(bool active) {
    m_active = active;
    if (active) {
        // Rewinds even when already playing. Player() also guarantees that m_player is set for the
        // next line.
        Player()->setPosition(0);
        m_player->play();
    } else if (m_player) {
        m_player->stop();
    }
}

void TAnimate::showFrame(const QVideoFrame& frame) {
    if (!FrameIsSafeToConvert(frame)) {
        if (frame.isValid() && m_frame.isNull())
            std::fprintf(stderr, "vandorel: %s: frames of odd size cannot be shown\n",
                         qPrintable(m_player->source().toLocalFile()));
        // A refused frame leaves m_frame untouched, so the last good picture stays on the control.
        return;
    }
    m_frame = frame.toImage();
    update();
}

void TAnimate::paintEvent(QPaintEvent*) {
    if (m_frame.isNull()) return;
    QPainter painter(this);
    SmoothWhenScaled(painter);
    // Stretched to the whole control, without keeping the proportions of the frame.
    painter.drawImage(rect(), m_frame);
}
