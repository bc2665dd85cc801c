// The program: runs the start-up sequence on the course folder and then the event loop.

#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Qt 6.4's FFmpeg media backend crashes without an audio device; GStreamer does not.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    return RunProgram(app, CourseFolder(app.arguments()));
}
