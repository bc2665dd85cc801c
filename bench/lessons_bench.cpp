// What a learner waits for around the lessons, on a course whose tables are full: building
// and saving a new learner's results, fitting a learner's table to the course at login, closing an
// exercise (its result and repetition stored, both files rewritten whole), switching groups on the
// selection screen, and the results document of every group.

#include "full_course.h"

#include "base/globals.h"
#include "course/catalogue.h"
#include "course/course.h"
#include "repetitions/repetition_store.h"
#include "results/results_build.h"
#include "results/results_document.h"
#include "results/results_store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The full course loaded, and a learner folder of its own.
class FullCourseLearner {
public:
    FullCourseLearner() {
        UseCourse(m_course);
        LoadEverything();
        G.LearnerDir = m_learner.path().toStdString() + "/";
        G.EditionCode = "lwa2_55";
        BuildResultsTable();
    }

private:
    FullCourse m_course;
    QTemporaryDir m_learner;
};

} // namespace

static void BM_NewLearnerResultsBuiltAndSaved(benchmark::State& state) {
    const FullCourseLearner learner;
    for (auto _ : state) {
        BuildResultsTable();
        SaveResults();
    }
    state.counters["records"] = static_cast<double>(ResultsStore.Results.size());
}
BENCHMARK(BM_NewLearnerResultsBuiltAndSaved)->Unit(benchmark::kMillisecond);

// Every login compares the learner's table with the course: nothing to do for a table that
// fits, a rebuild with every result carried over for one that lost its last records.
static void BM_LoginFitsATableOfTheCourse(benchmark::State& state) {
    const FullCourseLearner learner;
    const std::vector<TCW_Info> table = ResultsStore.Results;
    for (auto _ : state) {
        ResultsStore.Results = table;
        benchmark::DoNotOptimize(FitResultsToCourse());
    }
}
BENCHMARK(BM_LoginFitsATableOfTheCourse)->Unit(benchmark::kMillisecond);

static void BM_LoginRebuildsATableCutShort(benchmark::State& state) {
    const FullCourseLearner learner;
    std::vector<TCW_Info> table = ResultsStore.Results;
    table.resize(table.size() / 2);
    for (auto _ : state) {
        ResultsStore.Results = table;
        benchmark::DoNotOptimize(FitResultsToCourse());
    }
    state.counters["records"] = static_cast<double>(ResultsStore.Results.size());
}
BENCHMARK(BM_LoginRebuildsATableCutShort)->Unit(benchmark::kMillisecond);

static void BM_ExerciseClosedAndBothFilesSaved(benchmark::State& state) {
    const FullCourseLearner learner;
    const std::string key = ResultsStore.Results.front().Key;
    int score = 0;
    for (auto _ : state) {
        score = (score + 37) % 101;
        StoreResult(score, key, ResultsStore.Results.front().Type,
                    ResultsStore.Results.front().Slot, true);
        RecordRepetition(score, key, ResultsStore.Results.front().Type, 1,
                         ResultsStore.Results.front().Slot, true);
        SaveResults();
        SaveRepetitions();
    }
}
BENCHMARK(BM_ExerciseClosedAndBothFilesSaved)->Unit(benchmark::kMillisecond);

static void BM_EveryGroupsUnitsSorted(benchmark::State& state) {
    const FullCourseLearner learner;
    size_t units = 0;
    for (auto _ : state) {
        units = 0;
        for (const auto& group : Course._grupy)
            units += SortedGroupUnits(group.Code).size();
        benchmark::DoNotOptimize(units);
    }
    state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(BM_EveryGroupsUnitsSorted)->Unit(benchmark::kMillisecond);

static void BM_ResultsDocumentOfEveryGroupWithDetails(benchmark::State& state) {
    const FullCourseLearner learner;
    size_t bytes = 0;
    for (auto _ : state)
        bytes = ResultsDocument(true, true, "", "", {}).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ResultsDocumentOfEveryGroupWithDetails)->Unit(benchmark::kMillisecond);
