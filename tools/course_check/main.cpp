// vandorel-course check DIR: checks a course installation and prints every problem as
// "file:line: message"; exits 1 when it finds any, 0 with a one-line summary otherwise.

#include "course_check.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <string>

namespace {

int usage() {
    std::fputs(
        "usage: vandorel-course check DIR\n"
        "  Loads the course installed in DIR with the program's loaders and checks every file,\n"
        "  picture, recording, film, help page and anchor it refers to; prints each problem as\n"
        "  file:line: message and exits with 1 when there is any.\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Typing texts are measured in the typing screen's font, which takes a graphical
    // application; no window is ever shown, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 || std::string(argv[1]) != "check") return usage();
    const std::string folder = argv[2];

    QElapsedTimer timer;
    timer.start();
    const CourseCheckResult result = CheckCourse(folder);
    for (const CourseProblem& problem : result.problems)
        std::printf("%s\n", FormatProblem(problem, folder).c_str());
    const std::string summary = FormatSummary(result.summary, folder);
    const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    if (!result.problems.empty()) {
        std::printf("%s; %zu problem%s (%.2f s)\n", summary.c_str(), result.problems.size(),
                    result.problems.size() == 1 ? "" : "s", seconds);
        return 1;
    }
    std::printf("%s; no problems (%.2f s)\n", summary.c_str(), seconds);
    return 0;
}
