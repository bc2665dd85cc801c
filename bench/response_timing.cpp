// response_bench: how long the program takes from the learner's click to the end of the
// window's next paint, for opening a text's first exercise from the selection screen and for
// switching the tabs of a text's exercises, on a full-capacity course. A timed run of the
// real program in this process (not a Google Benchmark), under a real X server: run it under
// Xvfb (scripts/bench --response).
//
//   response_bench [--runs N] [--demo DIR]
//
// The program runs from RunProgram as it does for a learner; a driver of steps (the one the
// end-to-end runs use) logs a new learner in, opens the selection screen and clicks. The
// application object notes when the top-level window the click opened (or changed) ends its
// next repaint, which includes the flush to the X server.

#include "e2e_steps.h"
#include "full_course.h"

#include "app/main_menu.h"
#include "base/windows.h"
#include "controls/small_controls.h"
#include "course/course.h"
#include "exercises/exercise_frame.h"
#include "exercises/multiple_choice_screen.h"
#include "lessons/dispatcher.h"
#include "lessons/unit_selection_screen.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Times the repaint of a window that a click opened or changed.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    // Starts the clock: a click on `window`'s behalf comes next (the window it opens, or the
    // one it changes).
    void clickFollows(QWidget* window) {
        m_watched = window;
        m_paintedInHandlers = -1;
        m_handlersDone = false;
        m_clock.start();
    }
    // After the click's handlers ran. The time ends with the window's next repaint; when the
    // handlers repainted it themselves (they waited for the screen) and nothing more comes
    // within 200 ms, it ends with that repaint. The handlers' own time goes to `handlers`.
    void clickDone(std::vector<double>* into, std::vector<double>* handlers) {
        handlers->push_back(m_clock.nsecsElapsed() / 1e6);
        m_into = into;
        m_handlersDone = true;
        QTimer::singleShot(200, this, [this, started = m_clock.msecsSinceReference()] {
            if (!m_watched || m_clock.msecsSinceReference() != started) return;
            if (m_paintedInHandlers >= 0) m_into->push_back(m_paintedInHandlers);
            m_watched = nullptr;
        });
    }
    // Whether a paint is still awaited: the next click waits for it.
    bool waiting() const { return m_watched != nullptr; }

    bool notify(QObject* receiver, QEvent* event) override {
        const bool result = QApplication::notify(receiver, event);
        // A window's repaint (every control of it and the flush to the screen) is done in its
        // update request, or in its expose event when it was just shown again.
        if (m_watched &&
            (receiver == m_watched ||
             (m_watched->windowHandle() && receiver == m_watched->windowHandle())) &&
            (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose)) {
            const double ms = m_clock.nsecsElapsed() / 1e6;
            if (!m_handlersDone) {
                m_paintedInHandlers = ms;
            } else {
                m_into->push_back(ms);
                m_watched = nullptr;
            }
        }
        return result;
    }

private:
    QWidget* m_watched = nullptr;
    std::vector<double>* m_into = nullptr;
    double m_paintedInHandlers = -1;
    bool m_handlersDone = false;
    QElapsedTimer m_clock;
};

TimingApplication* timing() {
    return static_cast<TimingApplication*>(QCoreApplication::instance());
}

// The exercise screen on the screen now (the dispatcher's current one).
QWidget* shownExerciseScreen();

// An exercise screen is up, nothing modal over it, and the last click's paint is done.
bool exerciseScreenSettled() {
    return shownExerciseScreen() && e2e::noModalWindow() && !timing()->waiting();
}

QWidget* shownExerciseScreen() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && dynamic_cast<TExerciseFrame*>(window)) return window;
    return nullptr;
}

void report(const char* what, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * ms.size()))]; };
    std::printf("%-44s n=%zu  median %.1f ms  p90 %.1f ms  max %.1f ms\n", what, ms.size(), at(0.5),
                at(0.9), ms.back());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    int runs = 20;
    std::string demo = VANDOREL_DEMO_EN;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--demo")
            demo = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: response_bench [--runs N] [--demo DIR]\n");
            return 2;
        }
    }
    TimingApplication app(argc, argv);

    // The full course: the demo course's installation with every table filled (its texts
    // have eight exercises each).
    QTemporaryDir full;
    if (!CopyFolder(QString::fromStdString(demo), full.path())) {
        std::fprintf(stderr, "response_bench: cannot copy %s\n", demo.c_str());
        return 1;
    }
    WriteFullCourseInto(full.path().toStdString());

    using namespace e2e;
    std::vector<double> opening, switching, openingHandlers, switchingHandlers;
    Driver driver;
    addNewLearnerLogin(driver, QStringLiteral("Pomiar"));
    driver.add(
        "the main menu", [] { return shown(Windows.MainForm) && noModalWindow(); },
        [] { click(Windows.MainForm->m_subj); });
    // Text 1's exercises are all multiple choice: they open on that screen.
    const auto openFirstText = [](bool timed) {
        chooseUnit(Course._teksty.at(0).Group, "tek_1");
        if (timed) timing()->clickFollows(Windows.C_MC_Form);
        click(Windows.WyborZdanForm->B_OK);
    };
    // The first opening is not timed: a new learner's one-time hint comes over it.
    driver.add(
        "the selection screen", [] { return shown(Windows.WyborZdanForm) && noModalWindow(); },
        [openFirstText] { openFirstText(false); });
    driver.add(
        "the one-time hint", [] { return shown(Windows.Form20); },
        [] { click(Windows.Form20->B_OK); });
    for (int run = 0; run < runs; ++run) {
        driver.add("an exercise screen to leave", exerciseScreenSettled,
                   [] { click(static_cast<TExerciseFrame*>(shownExerciseScreen())->lbl_exit); });
        driver.add(
            "the selection screen again",
            [] {
                return !shownExerciseScreen() && shown(Windows.WyborZdanForm) && noModalWindow();
            },
            [&opening, &openingHandlers, openFirstText] {
                openFirstText(true);
                timing()->clickDone(&opening, &openingHandlers);
            });
    }
    // Every tab in turn, round the text's eight exercises.
    for (int run = 0; run < runs; ++run) {
        driver.add("an exercise screen", exerciseScreenSettled,
                   [&switching, &switchingHandlers, run] {
                       auto* screen = static_cast<TExerciseFrame*>(shownExerciseScreen());
                       const int tabs = Lesson.TabCount;
                       TMImage* tab = screen->MImage[static_cast<size_t>((run + 1) % tabs)];
                       timing()->clickFollows(screen);
                       click(tab);
                       timing()->clickDone(&switching, &switchingHandlers);
                   });
    }
    driver.add("the last exercise screen", exerciseScreenSettled,
               [] { click(static_cast<TExerciseFrame*>(shownExerciseScreen())->lbl_exit); });
    driver.add(
        "the selection screen at the end",
        [] { return !shownExerciseScreen() && shown(Windows.WyborZdanForm) && noModalWindow(); },
        [] { click(Windows.WyborZdanForm->b_zamknij); });
    driver.add(
        "the main menu at the end",
        [] { return shown(Windows.MainForm) && !shown(Windows.WyborZdanForm) && noModalWindow(); },
        [] { click(Windows.MainForm->lbl_exit); });
    driver.add(
        "the exit question", [] { return shown(Windows.Form24); },
        [] { QTest::keyClick(Windows.Form24, Qt::Key_Return); });

    driver.start(5);
    const int code = RunProgram(app, full.path());
    if (!driver.finished() || code != 0) {
        std::fprintf(stderr, "response_bench: the run did not finish (%s)\n",
                     driver.failure.c_str());
        return 1;
    }
    std::printf("full-capacity course (200 texts, 300 exercises, 8 tabs a text), click to the "
                "end of the window's next paint:\n");
    report("opening text 1's first exercise", opening);
    report("  of which the click's handlers", openingHandlers);
    report("switching to another exercise tab", switching);
    report("  of which the click's handlers", switchingHandlers);
    return 0;
}
