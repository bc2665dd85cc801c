// The whole course is read at start-up before the first window shows. This loads a course
// that fills every table to its capacity, made in a temporary folder, in the start-up order;
// and times the two lookups the screens repeat: display names and sentence judging.

#include "full_course.h"

#include "base/globals.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "course/sentence_judging.h"

#include <benchmark/benchmark.h>

static void BM_LoadFullCourse(benchmark::State& state) {
    const FullCourse course;
    UseCourse(course);
    for (auto _ : state)
        LoadEverything();
    if (Course._grupy.size() != 30 || Course._nazwy_cw.size() != 10000 ||
        Course._odpowiedniki.size() != 70 || Course._teksty.size() != 200 ||
        Course._zdania.size() != 2600 || Course._paczki.size() != 450 ||
        Course._kurs_cwicz.size() != 100 || Course._RozumieniaKurs_zdania.size() != 600 ||
        Course._cwiczenia.size() != 300 || Course._otwarte.size() != 250 ||
        Course._Dialogi.size() != 70 || Course._Dialogi.back().LineCount != 25)
        state.SkipWithError("the course did not fill every table");
}
BENCHMARK(BM_LoadFullCourse)->Unit(benchmark::kMillisecond);

static void BM_DisplayNameLastOfTenThousand(benchmark::State& state) {
    const FullCourse course;
    UseCourse(course);
    LoadNames();
    LoadGroups();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisplayName("nazwa_10000"));
        benchmark::DoNotOptimize(DisplayName("DZIAL=GR30=(5)"));
    }
}
BENCHMARK(BM_DisplayNameLastOfTenThousand)->Unit(benchmark::kMicrosecond);

static void BM_JudgeWithSeventyEquivalences(benchmark::State& state) {
    // Every pair occurs in the model, so the alternatives step does its most work.
    Course._odpowiedniki.clear();
    std::string model;
    for (int n = 1; n <= 70; ++n) {
        Course._odpowiedniki.push_back({" w" + std::to_string(n), " W" + std::to_string(n)});
        model += " w" + std::to_string(n);
    }
    G.Settings.MatchCase = false;
    G.Settings.ComparePunctuation = false;
    const std::vector<std::string> forms = {model + ".", model + " ?", model + "!", model};
    for (auto _ : state)
        benchmark::DoNotOptimize(Judge("a wrong answer", forms));
    Course._odpowiedniki.clear();
}
BENCHMARK(BM_JudgeWithSeventyEquivalences)->Unit(benchmark::kMillisecond);
