/*
 * Checks the path a video picture takes from raw planes to the screen. Hand-made 4:2:0 planes with
 * padded rows go to Yuv420ToImage, which must give the right colours for odd sizes and a null
 * image when a plane is too small. Frames allocated by Qt go through VideoFrameImage and through
 * the panel's sink, where the stored frame, the frame count and the painted pixels are examined.
 * The last test plays a generated film in the media window, so it needs ffmpeg and a running event
 * loop.
 */
#include "controls/holder.h"
#include "media/media_window.h"
#include "media/video_panel.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <gtest/gtest.h>

namespace {

// Hand-made 4:2:0 planes whose first pair of columns is red (Y 81, U 90, V 240) and the
// rest white (Y 235, U and V 128), with strides wider than the rows.
struct Planes {
    // The bytes live here and view only points into them, so a Planes object must outlive the
    // conversion of its view. Moving one hands over the buffers and keeps those pointers good,
    // while a copy would still point into the original's vectors.
    std::vector<uchar> y, u, v;
    TYuv420Planes view;
};

Planes twoColours(int w, int h, bool interleaved, bool vFirst) {
    Planes p;
    // Chroma is rounded up, so an odd last column or row still has its own sample: 5x3 gives 3x2,
    // where rounding down would give 2x1.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    // With 5x3 the luma stride is 8, the planar chroma stride 8 and the interleaved one 2 x 3 + 5
    // = 11. The padding stays zero, so a converter that took the width for the stride would slide
    // off the pattern.
    const int yStride = w + 3, cStride = (interleaved ? 2 * cw : cw) + 5;
    p.y.assign(static_cast<size_t>(yStride * h), 0);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            p.y[r * yStride + x] = x < 2 ? 81 : 235;
    p.u.assign(static_cast<size_t>(cStride * ch), 0);
    p.v.assign(static_cast<size_t>(cStride * ch), 0);
    for (int r = 0; r < ch; ++r)
        for (int cx = 0; cx < cw; ++cx) {
            const uchar u = cx == 0 ? 90 : 128, v = cx == 0 ? 240 : 128;
            if (interleaved) {
                p.u[r * cStride + 2 * cx] = vFirst ? v : u;
                p.u[r * cStride + 2 * cx + 1] = vFirst ? u : v;
            } else {
                p.u[r * cStride + cx] = u;
                p.v[r * cStride + cx] = v;
            }
        }
    p.view = TYuv420Planes{w,
                           h,
                           interleaved,
                           vFirst,
                           p.y.data(),
                           yStride,
                           qsizetype(p.y.size()),
                           p.u.data(),
                           cStride,
                           qsizetype(p.u.size()),
                           interleaved ? nullptr : p.v.data(),
                           interleaved ? 0 : cStride,
                           interleaved ? 0 : qsizetype(p.v.size())};
    return p;
}

void expectRedThenWhite(const QImage& image, const char* what) {
    // Red is read from the bottom row and white from the last column, because these use the last
    // chroma row and column, the ones lost when an odd size is halved downwards. The bounds leave
    // room for rounding in the conversion.
    const QColor red = image.pixelColor(1, image.height() - 1);
    const QColor white = image.pixelColor(image.width() - 1, 0);
    EXPECT_GT(red.red(), 230) << what;
    EXPECT_LT(red.green(), 25) << what;
    EXPECT_LT(red.blue(), 25) << what;
    EXPECT_GT(white.red(), 240) << what;
    EXPECT_GT(white.green(), 240) << what;
    EXPECT_GT(white.blue(), 240) << what;
}

} // namespace

TEST(VideoFrames, FourTwoZeroPicturesOfAnySizeAreConvertedWithinTheirPlanes) {
    struct Case {
        const char* what;
        int w, h;
        bool interleaved, vFirst;
    };
    const Case cases[] = {
        {"planar 5x3", 5, 3, false, false}, {"planar 7x4", 7, 4, false, false},
        {"planar 6x4", 6, 4, false, false}, {"NV12 5x5", 5, 5, true, false},
        {"NV21 3x3", 3, 3, true, true},
    };
    for (const Case& c : cases) {
        Planes planes = twoColours(c.w, c.h, c.interleaved, c.vFirst);
        const QImage image = Yuv420ToImage(planes.view);
        ASSERT_EQ(image.size(), QSize(c.w, c.h)) << c.what;
        expectRedThenWhite(image, c.what);
    }
}

TEST(VideoFrames, PlanesTooSmallForTheSizeAreRefused) {
    // Chroma of one row for a picture three rows high: half the height rounded down, as Qt
    // 6.4 allocates it.
    Planes planes = twoColours(5, 3, false, false);
    planes.view.UBytes = planes.view.UStride;
    EXPECT_TRUE(Yuv420ToImage(planes.view).isNull());
    planes = twoColours(5, 3, false, false);
    planes.view.YStride = 4; // narrower than a row
    EXPECT_TRUE(Yuv420ToImage(planes.view).isNull());
    planes.view.Y = nullptr;
    EXPECT_TRUE(Yuv420ToImage(planes.view).isNull());

    // The same holds for frames Qt allocates itself: an odd-sized one is refused, an even one
    // goes through Qt's converter.
    QVideoFrame odd(QVideoFrameFormat(QSize(5, 3), QVideoFrameFormat::Format_YUV420P));
    EXPECT_TRUE(VideoFrameImage(odd).isNull());
    QVideoFrame even(QVideoFrameFormat(QSize(6, 4), QVideoFrameFormat::Format_YUV420P));
    EXPECT_EQ(VideoFrameImage(even).size(), QSize(6, 4));
}

TEST(VideoFrames, ThePanelShowsTheFramesItsSinkReceives) {
    TVideoPanel panel;
    panel.resize(120, 80);
    EXPECT_TRUE(panel.CurrentFrame().isNull());
    // This format stores blue first, so on a little-endian machine a 32-bit word reads 0xAARRGGBB:
    // 0xFFFF0000 is opaque red and 0xFF00FF00 opaque green.
    QVideoFrame frame(QVideoFrameFormat(QSize(6, 4), QVideoFrameFormat::Format_BGRA8888));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0))[x] =
                x < 3 ? 0xFFFF0000u : 0xFF00FF00u;
    frame.unmap();
    panel.Sink()->setVideoFrame(frame);
    // Nothing waits here: the sink signals in the same thread, so the panel has taken the frame
    // when setVideoFrame returns.
    EXPECT_EQ(panel.FramesShown(), 1);
    EXPECT_EQ(panel.CurrentFrame().size(), QSize(6, 4));
    const QImage shown = panel.grab().toImage();
    // 6x4 scaled into 120x80 fills it: red at the left, green at the right.
    EXPECT_GT(shown.pixelColor(5, 40).red(), 200);
    EXPECT_GT(shown.pixelColor(114, 40).green(), 200);
    panel.Clear();
    EXPECT_EQ(panel.grab().toImage().pixelColor(60, 40), QColor(Qt::black));
    panel.Sink()->setVideoFrame(
        QVideoFrame(QVideoFrameFormat({5, 3}, QVideoFrameFormat::Format_IMC1)));
    // The count is 0, not 1, because Clear resets it and the refused frame does not raise it.
    EXPECT_EQ(panel.FramesShown(), 0) << "a layout that cannot be converted safely is not drawn";
}

TEST(VideoFrames, AFilmOfOddSizeIsShownOnThePanel) {
    // A film 321x241 (MPEG-1, 4:2:0) made with ffmpeg, played by the real back end.
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("odd.mpg"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "testsrc=size=321x241:rate=25", "-t", "1", "-pix_fmt", "yuv420p", "-c:v",
                  "mpeg1video", film});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000)) << "ffmpeg (scripts/setup installs it)";
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();

    TForm5 holder;
    TMultimediaForm form;
    form.Open(mkFilm, film.toStdString());
    ASSERT_TRUE(form.isVisible());
    // Frames arrive through the event loop, which qWaitFor keeps turning. One second at 25 frames
    // a second gives about 25, so three are well within reach.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Panel1->FramesShown() >= 3; }, 10000));
    EXPECT_EQ(form.Panel1->CurrentFrame().size(), QSize(321, 241));
    // The test picture has colour bars: not one plain colour.
    const QImage picture = form.Panel1->CurrentFrame();
    EXPECT_NE(picture.pixelColor(20, 60), picture.pixelColor(300, 60));
    form.btn_zamknijClick();
}
