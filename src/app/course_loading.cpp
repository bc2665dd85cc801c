/*
 * Runs the course loaders one after another and turns their two kinds of error into
 * StartupFailure, so a caller has one exception type to handle for a bad or missing course file.
 * Exceptions of other types pass through unchanged.
 */
#include "app/course_loading.h"

#include "base/globals.h"
#include "base/installation.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/course_parsing.h"
#include "course/dialogues.h"
#include "course/sentence_judging.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

void LoadCourse(const std::function<void(const QString&)>& tell) {
    // A fault in a course file's content; the program cannot go on with it.
    static const char* const kCourseFileFault = "Błąd w pliku kursu.";
    try {
        LoadEquivalences(G.ProgramDir);
        LoadTexts();
        LoadSentences();
        // A missing picture catalogue is not fatal: false only leads to a message, and loading
        // goes on with the picture items. With an empty tell the message is skipped.
        if (!LoadPictureCatalogue() && tell)
            tell(QStringLiteral("Nie znaleziono pliku ") + FromCp1250(PictureCatalogueFileName()));
        LoadPictureItems();
        LoadTextExercises();
        LoadOpenExercises();
        LoadDialogues();
    } catch (const CourseFileError& error) {
        // A std::string copy, so that the pointer from c_str() stays valid while the message is
        // built.
        const std::string documented =
            error.documented().empty() ? kCourseFileFault : error.documented();
        throw StartupFailure(MessageNamingFile(documented.c_str(), error.file(), error.line(),
                                               QString::fromUtf8(error.what())));
    } catch (const FileError& error) {
        // The file layer's own error: the file is missing or cannot be read.
        throw StartupFailure(
            MessageNamingFile(StartupMessages::NoProgramSystemFiles, error.file(), error.line(),
                              PathExists(error.file()) ? QStringLiteral("Nie można odczytać pliku.")
                                                       : QStringLiteral("Nie ma takiego pliku.")));
    }
}
