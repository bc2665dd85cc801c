#pragma once
// Stand-ins the screen tests share: an exercise screen that counts what the dispatcher asks
// of it, and a repeat timer that fires only when the test ticks it.

#include "controls/form.h"
#include "controls/small_controls.h"
#include "lessons/dispatcher.h"

#include <vector>

class CountingScreen : public TForm, public TExerciseScreen {
public:
    // With showWhenPrepared the window shows itself as a real screen's load step does.
    explicit CountingScreen(bool showWhenPrepared = true)
        : TForm(100, 100), m_show(showWhenPrepared) {}
    ~CountingScreen() override { UnregisterExerciseScreen(this); }
    TForm* Window() override { return this; }
    void Prepare() override {
        ++prepared;
        preparedLines.push_back(Lesson.CurrentExerciseLine);
        if (m_show) show();
    }
    void RunFormShow() override { ++extraShows; }
    int prepared = 0;
    int extraShows = 0;
    int closes = 0;
    std::vector<int> preparedLines; // the exercise record of each load

protected:
    void FormClose() override { ++closes; }

private:
    bool m_show;
};

class ManualTimer : public TRepeatTimer {
public:
    void Start(int intervalMs) override {
        running = true;
        interval = intervalMs;
        intervals.push_back(intervalMs);
    }
    void SetInterval(int intervalMs) override {
        interval = intervalMs;
        intervals.push_back(intervalMs);
    }
    void Stop() override { running = false; }
    void tick() {
        if (running && OnTimer) OnTimer();
    }
    bool running = false;
    int interval = 0;           // the interval now
    std::vector<int> intervals; // every interval set, in order
};
