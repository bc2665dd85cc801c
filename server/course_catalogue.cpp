/*
 * Loads a course through the program's own start-up code and copies what lessons need into a plain
 * catalogue. That code fills the globals G, Course and ResultsStore.Results, so a guard object
 * saves them, runs the load, and puts them back when LoadCourseCatalogue returns or the load
 * throws. The copying has to happen while the guard is alive. The globals and the process's
 * current folder change during a load, so nothing else may use them meanwhile.
 */
#include "server/course_catalogue.h"
#include "app/course_loading.h"
#include "base/globals.h"
#include "base/installation.h"
#include "base/interface_texts.h"
#include "course/course.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "results/exercise_types.h"
#include "results/results_build.h"
#include "results/results_document.h"
#include "results/results_store.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The course loaded as the program loads it at start, with its results table built; the
// program's globals are given back as they were when it goes.
class CourseInMemory {
public:
    // The copies are taken before the body changes a global. A constructor that throws never gets
    // its destructor run, so each catch below calls restore() itself.
    explicit CourseInMemory(const QString& folder)
        : m_globals(G), m_course(Course), m_results(ResultsStore.Results) {
        const QFileInfo info(folder);
        // Nothing has been changed yet at this point, so this throw needs no restore.
        if (!info.isDir())
            throw TCatalogueError(
                QStringLiteral("there is no course folder %1").arg(folder).toStdString());
        const QString keepCurrent = QDir::currentPath();
        try {
            ResetGlobals();
            ClearPathCache();
            FindFolders(info.absoluteFilePath().toStdString() + "/", [](const QString&) {});
            // Finding the folders makes the course's the current one; relative paths are
            // still taken from where the command was given.
            QDir::setCurrent(keepCurrent);
            G.LangNumber = 0;
            G.LangDir = LangDirOf(0);
            LoadInterfaceTexts();
            LoadNames();
            LoadGroups();
            LoadCourse();
            BuildResultsTable();
        } catch (const StartupFailure& failure) {
            // A failure inside FindFolders skips the setCurrent above, so the current folder is
            // put back here too.
            QDir::setCurrent(keepCurrent);
            restore();
            throw TCatalogueError(QStringLiteral("cannot load the course in %1: %2")
                                      .arg(folder, failure.message())
                                      .toStdString());
        } catch (const std::exception& error) {
            QDir::setCurrent(keepCurrent);
            restore();
            throw TCatalogueError(QStringLiteral("cannot load the course in %1: %2")
                                      .arg(folder, QString::fromUtf8(error.what()))
                                      .toStdString());
        }
    }
    ~CourseInMemory() { restore(); }
    CourseInMemory(const CourseInMemory&) = delete;
    CourseInMemory& operator=(const CourseInMemory&) = delete;

private:
    // Also clears the path cache, which was filled for the course's folder; the current folder is
    // the constructor's job.
    void restore() {
        G = m_globals;
        Course = m_course;
        ResultsStore.Results = m_results;
        ClearPathCache();
    }
    TGlobals m_globals;
    TCourse m_course;
    std::vector<TCW_Info> m_results;
};

} // namespace

// With three exercises, ref 3 gives Exercises[2], while 0 and 4 give null. The pointer is into the
// vector and holds only while Exercises is unchanged.
const TCatalogueExercise* TCourseCatalogue::ExerciseByRef(int ref) const {
    if (ref < 1 || ref > static_cast<int>(Exercises.size())) return nullptr;
    return &Exercises[static_cast<size_t>(ref - 1)];
}

// Exercises that differ only in Slot look the same here: the earlier one wins, and the later one
// is reached by its Ref.
const TCatalogueExercise* TCourseCatalogue::ExerciseOf(const std::string& key, int type) const {
    for (const TCatalogueExercise& exercise : Exercises)
        if (exercise.Key == key && exercise.Type == type) return &exercise;
    return nullptr;
}

TCourseCatalogue LoadCourseCatalogue(const QString& folder) {
    // Looks unused, but its lifetime matters: G, Course and ResultsStore.Results hold this course
    // only until it is destroyed at the return.
    const CourseInMemory course(folder);
    TCourseCatalogue catalogue;
    catalogue.Folder = QFileInfo(folder).absoluteFilePath();
    catalogue.Edition = QString::fromStdString(G.EditionCode);
    for (const TGrupa& group : Course._grupy)
        catalogue.Groups.push_back({group.Code, group.Title});
    const std::vector<TCW_Info>& table = ResultsStore.Results;
    for (size_t i = 0; i < table.size(); ++i) {
        const TCW_Info& record = table[i];
        TCatalogueExercise exercise;
        // Ref equals the index plus one because no record of the table is skipped; filtering here
        // would break ExerciseByRef.
        exercise.Ref = static_cast<int>(i + 1);
        exercise.Key = record.Key;
        exercise.Type = record.Type;
        exercise.Slot = record.Slot;
        exercise.GroupCode = record.GroupCode;
        exercise.UnitName = UnitShownName(record);
        exercise.TypeName = TypeName(record.Type);
        // A type without a name leaves the unit's name alone, with no trailing " - ".
        exercise.Name = exercise.TypeName.empty() ? exercise.UnitName
                                                  : exercise.UnitName + " - " + exercise.TypeName;
        catalogue.Exercises.push_back(std::move(exercise));
    }
    return catalogue;
}
