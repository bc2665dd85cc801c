// Opens the voice analyser on a recording of a course, on a real X server, and saves a
// screenshot of it (and a second one with the model's curve switched on); then the media
// window on the course's film, beside them as media_window.png. Exits with 0 when the
// model's waveform was drawn and the film showed pictures.
// Usage: media_analyser_shot COURSE_DIR RECORDING OUTPUT.png

#include "base/fonts.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "controls/holder.h"
#include "controls/small_controls.h"
#include "media/media_controls.h"
#include "media/media_window.h"
#include "media/video_panel.h"
#include "media/voice_analyser_window.h"
#include "media/waveform_view.h"
#include "platform/paths.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

int bluePixels(const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(0, 0, 255)) ++count;
    return count;
}

QImage grabWindowFromScreen(const QWidget& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, window.x(), window.y(), window.width(), window.height()).toImage();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s COURSE_DIR RECORDING OUTPUT.png\n", argv[0]);
        return 2;
    }
    InstallFontSubstitutions();
    const QString course = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    G.ProgramDir = course.toStdString() + "/";
    G.MediaDir = G.ProgramDir + "cd\\";
    G.LangDir = LangDirOf(0);
    G.WindowCaption = "Vandorel";
    QDir::setCurrent(course);
    ClearPathCache();
    LoadInterfaceTexts();
    TForm5 holder;
    holder.LoadButtonPictures(G.ProgramDir, G.LangDir);
    TForm20 messages;
    TWavWievForm form;
    const QString output = QString::fromLocal8Bit(argv[3]);
    int waveform = 0;
    bool saved = false;

    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitForWindowExposed(&form, 5000))
            std::fprintf(stderr, "the analyser was not exposed\n");
        QTest::qWait(700); // let the window manager-less server settle and paint
        waveform = bluePixels(form.Wiev1->Picture());
        saved = grabWindowFromScreen(form).save(output);
        form.FOM_Cb1Click();
        QTest::qWait(300);
        QString withCurve = output;
        withCurve.replace(QStringLiteral(".png"), QStringLiteral("_curve.png"));
        grabWindowFromScreen(form).save(withCurve);
        form.Close();
    });
    form.Open(G.ProgramDir + argv[2]);
    std::printf("analyser on %s: %d blue pixels in the model's view; screenshot %s %s\n", argv[2],
                waveform, qPrintable(output), saved ? "saved" : "NOT saved");

    // The media window on the film, 2 s in, with two marks.
    TMultimediaForm media;
    media.Marks = {-1, 5000, -1, 12000};
    media.OffsetLeft = 100;
    media.OffsetTop = 80;
    media.Open(mkFilm, G.ProgramDir + "Teksty_mpg_r\\4.mpg");
    if (!QTest::qWaitForWindowExposed(&media, 5000))
        std::fprintf(stderr, "the media window was not exposed\n");
    QTest::qWait(2000);
    const int frames = media.Panel1->FramesShown();
    const QString filmShot = QFileInfo(output).dir().filePath(QStringLiteral("media_window.png"));
    const bool filmSaved = grabWindowFromScreen(media).save(filmShot);
    std::printf("media window: %d frames shown, knob at %d of the bar; screenshot %s %s\n", frames,
                media.sHAPE2->x() - media.shape1->x(), qPrintable(filmShot),
                filmSaved ? "saved" : "NOT saved");
    media.btn_zamknijClick();
    return waveform > 500 && saved && frames > 0 && filmSaved ? 0 : 1;
}
