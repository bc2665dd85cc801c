// The program: runs the start-up sequence on the course folder and then the event loop.

#include "app/startup.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

// --help and --version are answered before QApplication is made, so that they work without a
// display. Returns the exit code when one of them was given, -1 otherwise.
int AnswerHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--course") == 0) {
            ++i; // its folder, whatever it is called
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vandorel %s\n", VANDOREL_VERSION);
            return 0;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "usage: vandorel [--course DIR] [Qt options]\n"
                "       vandorel --help | --version\n"
                "\n"
                "Starts the listening course installed in DIR. Without --course the course is\n"
                "the folder in the environment variable VANDOREL_COURSE, else the program's own\n"
                "folder.\n"
                "\n"
                "  --course DIR  the course folder (it holds vr55.ini)\n"
                "  --help, -h    print this and exit\n"
                "  --version     print the program's version and exit\n"
                "\n"
                "Qt's own options, such as -platform NAME or -style NAME, are taken as well.\n");
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (const int code = AnswerHelpOrVersion(argc, argv); code >= 0) return code;
    // Qt 6.4's FFmpeg media backend crashes without an audio device; GStreamer does not.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    return RunProgram(app, CourseFolder(app.arguments()));
}
