// startup_bench: how long the program takes from exec to its first window mapped on the X
// server, and how much memory it holds two seconds later, next to an empty Qt window started
// the same way, on the English demo course and on a full-capacity course. A timed run of the
// real programs (not a Google Benchmark): it is an X client that watches the root window for
// the first MapNotify of each child it starts. Run it under Xvfb (scripts/bench --startup).
//
//   startup_bench [--runs N] [--program PATH] [--empty PATH] [--demo DIR]

#include "full_course.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double mapMs = -1;    // the first window
    double secondMs = -1; // the second (the program's login, over the black background)
    long rssKb = -1;
};

long rssOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Starts the command, waits for its first window to be mapped (at most 20 s), notes a second
// one mapped within the next two seconds, reads its resident memory then, and ends it.
Sample runOnce(Display* display, const std::vector<std::string>& command) {
    while (XPending(display)) { // events of an earlier run
        XEvent stale;
        XNextEvent(display, &stale);
    }
    Sample sample;
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const int fd = ConnectionNumber(display);
    while (sample.mapMs < 0) {
        const double waited =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (waited > 20000) break;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && sample.mapMs < 0)
                sample.mapMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        }
        if (sample.mapMs >= 0) break;
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 50);
    }
    const auto mapped = Clock::now();
    while (Clock::now() - mapped < std::chrono::seconds(2)) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && sample.secondMs < 0)
                sample.secondMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }
    sample.rssKb = rssOf(pid);
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 5;
    std::string program = VANDOREL_PROGRAM, empty = VANDOREL_EMPTY_WINDOW, demo = VANDOREL_DEMO_EN;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--program")
            program = argv[i + 1];
        else if (option == "--empty")
            empty = argv[i + 1];
        else if (option == "--demo")
            demo = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: startup_bench [--runs N] [--program PATH] [--empty PATH] "
                                 "[--demo DIR]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_bench: no X display (run it under xvfb-run)\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // The full course: the demo course's installation with every table filled.
    QTemporaryDir full;
    if (!CopyFolder(QString::fromStdString(demo), full.path())) {
        std::fprintf(stderr, "startup_bench: cannot copy %s\n", demo.c_str());
        return 1;
    }
    WriteFullCourseInto(full.path().toStdString());
    // Each run starts as a learner starts the program the first time: no learners yet.
    QFile::remove(full.path() + "/usr.t");

    struct Subject {
        const char* name;
        std::vector<std::string> command;
        std::vector<double> ms;
        std::vector<double> rss;
        std::vector<double> second;
    };
    std::vector<Subject> subjects = {
        {"empty 800x600 Qt window", {empty}, {}, {}},
        {"vandorel, English demo course", {program, "--course", demo}, {}, {}},
        {"vandorel, full-capacity course",
         {program, "--course", full.path().toStdString()},
         {},
         {}},
    };
    // Round robin, so that a slow moment of the machine falls on all three alike.
    for (int run = 0; run < runs; ++run)
        for (Subject& subject : subjects) {
            const Sample sample = runOnce(display, subject.command);
            subject.ms.push_back(sample.mapMs);
            if (sample.secondMs >= 0) subject.second.push_back(sample.secondMs);
            subject.rss.push_back(sample.rssKb / 1024.0);
        }
    const double emptyMs = median(subjects[0].ms), emptyRss = median(subjects[0].rss);
    std::printf("%d runs each; medians: exec -> first window mapped, resident memory 2 s later\n",
                runs);
    for (const Subject& subject : subjects) {
        const double ms = median(subject.ms), rss = median(subject.rss);
        std::printf("  %-32s %7.1f ms (%.2fx)  %6.1f MB (%.2fx)   runs:", subject.name, ms,
                    ms / emptyMs, rss, rss / emptyRss);
        for (const double each : subject.ms)
            std::printf(" %.0f", each);
        std::printf("\n");
        if (!subject.second.empty())
            std::printf("  %-32s %7.1f ms to the second window (the login)\n", "",
                        median(subject.second));
    }
    XCloseDisplay(display);
    return 0;
}
