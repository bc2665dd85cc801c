#pragma once
// What the end-to-end runs share: a driver of steps that wait for a condition and then act,
// polled from a timer inside whatever event loop the program is in (its main loop or a modal
// window's), and the small checks and clicks the steps are made of.

#include "app/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace e2e {

class Driver : public QObject {
public:
    void add(std::string what, std::function<bool()> ready, std::function<void()> act) {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    void start(int pollMs = 40) {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(pollMs);
        m_stepStarted.start();
    }
    bool finished() const { return m_next == m_steps.size(); }
    // Why the run gave up (a step that waited 30 s for its condition); empty when it did not.
    std::string failure;

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void poll() {
        if (finished() || !failure.empty()) return;
        Step& step = m_steps[m_next];
        if (!step.ready()) {
            if (m_stepStarted.elapsed() > 30000) giveUp("timed out waiting for: " + step.what);
            return;
        }
        // An action may open a modal window. Qt does not run a timer again while its own
        // handler is still running, so the action runs from a timer of its own and this one
        // goes on polling inside the modal window's loop.
        std::fprintf(stderr, "e2e: %s (%lld ms after the step before)\n", step.what.c_str(),
                     static_cast<long long>(m_stepStarted.elapsed()));
        ++m_next;
        m_stepStarted.restart();
        QTimer::singleShot(0, this, step.act);
    }
    // A run that cannot go on ends the process at once: closing the windows would ask the
    // learner questions in modal windows that nobody answers.
    void giveUp(const std::string& why) {
        failure = why;
        std::fprintf(stderr, "e2e: gave up: %s\n", why.c_str());
        // What the learner would see: the windows up, and the one that takes the input.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                std::fprintf(stderr, "e2e: window up: %s %s\n", window->metaObject()->className(),
                             qPrintable(window->objectName()));
        if (QWidget* modal = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "e2e: modal window: %s\n", modal->metaObject()->className());
            for (const QLabel* label : modal->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    std::fprintf(stderr, "e2e:   it says: %s\n", qPrintable(label->text()));
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_stepStarted;
};

inline bool shown(QWidget* window) {
    return window && window->isVisible();
}

// The window on top takes the events: a modal one (the message window) blocks the others.
inline bool noModalWindow() {
    return QApplication::activeModalWidget() == nullptr;
}

// Moves the pointer to the widget (its centre, or `at`) and clicks there.
inline void click(QWidget* widget, QPoint at = QPoint()) {
    ASSERT_TRUE(widget);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    const QPoint where = at.isNull() ? widget->rect().center() : at;
    QTest::mouseMove(widget, where);
    QTest::mouseClick(widget, Qt::LeftButton, {}, where);
}

} // namespace e2e
