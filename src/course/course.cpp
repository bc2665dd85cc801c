/*
 * Fills the tables of the global Course object from the course files and answers lookups over
 * them. A loader builds its path, reads the lines, parses them and assigns the result last, so an
 * exception on the way leaves the old table standing. Three loaders treat an absent file as an
 * empty table and return false. Sentence packages are derived from the sentences, and the lookups
 * at the end search whatever has been loaded by then.
 */
#include "course/course.h"

#include "course/course_parsing.h"
#include "platform/paths.h"

TCourse Course;

void LoadGroups() {
    const std::string file = GroupsFileName();
    Course._grupy = ParseGroups(CourseFileLines(file), file);
}

void LoadTexts() {
    const std::string file = TextsFileName();
    Course._teksty = ParseTexts(CourseFileLines(file), file);
}

bool LoadPictureCatalogue() {
    const std::string file = PictureCatalogueFileName();
    if (!PathExists(file)) {
        // Emptied so that entries from an earlier load do not outlive a false result.
        Course._kurs_cwicz.clear();
        return false;
    }
    Course._kurs_cwicz = ParsePictureCatalogue(CourseFileLines(file), file);
    return true;
}

void LoadNames() {
    const std::string file = NamesFileName();
    Course._nazwy_cw = ParseNames(CourseFileLines(file), file);
}

std::string DisplayName(const std::string& name) {
    static const std::string kGroupPrefix = "DZIAL=";
    if (name.compare(0, kGroupPrefix.size(), kGroupPrefix) == 0) {
        const std::string rest = name.substr(kGroupPrefix.size());
        // Without a second "=" the whole rest is the code and there is no suffix.
        const size_t eq = rest.find('=');
        // For "DZIAL=A1=3" rest is "A1=3", so code is "A1" and suffix "3"; under the title "Verbs"
        // the result is "Verbs 3".
        const std::string code = rest.substr(0, eq);
        const std::string suffix = eq == std::string::npos ? std::string() : rest.substr(eq + 1);
        // The space is added even when suffix is empty, so "DZIAL=A1" gives the title with a
        // trailing space.
        for (const TGrupa& group : Course._grupy)
            if (group.Code == code) return group.Title + " " + suffix;
        // An unknown group code ends here; the names table is not tried for a "DZIAL=" name.
        return {};
    }
    for (const TNazwa& entry : Course._nazwy_cw)
        if (entry.Key == name) return entry.Value;
    return {};
}

void BuildPackages() {
    Course._paczki = PackagesOf(Course._zdania, SentencesFileName());
}

std::vector<int> ExercisesOfText(int n) {
    std::vector<int> numbers;
    // Index k holds record k + 1: exercises for texts 2, 5, 2 give {1, 3} when n is 2.
    for (size_t k = 0; k < Course._cwiczenia.size(); ++k)
        if (TextNumberOf(Course._cwiczenia[k]) == n) numbers.push_back(static_cast<int>(k + 1));
    return numbers;
}

void LoadTextExercises() {
    const std::string file = TextExercisesFileName();
    Course._cwiczenia = ParseTextExercises(CourseFileLines(file), file);
}

void LoadSentences() {
    const std::string file = SentencesFileName();
    // Sentences and packages are both completed in locals, because each step may throw; Course
    // then changes in both tables or in neither.
    auto sentences = ParseSentences(CourseFileLines(file), file);
    // The sentences screen has no room for a larger package.
    if (const auto oversize = OversizePackages(sentences, file); !oversize.empty())
        throw oversize.front();
    // Must come before the move below, which empties the local list.
    auto packages = PackagesOf(sentences, file);
    Course._zdania = std::move(sentences);
    Course._paczki = std::move(packages);
}

void LoadPictureItems() {
    const std::string file = PictureItemsFileName();
    Course._RozumieniaKurs_zdania = ParsePictureItems(CourseFileLines(file), file);
}

bool LoadOpenExercises() {
    const std::string file = OpenExercisesFileName();
    if (!PathExists(file)) {
        Course._otwarte.clear();
        return false;
    }
    Course._otwarte = ParseOpenExercises(CourseFileLines(file), file);
    return true;
}

void LoadDialogues() {
    const std::string file = DialoguesFileName();
    Course._Dialogi = ParseDialogues(CourseFileLines(file), file);
}

bool LoadEquivalences(const std::string& folder) {
    const std::string file = EquivalencesFileName(folder);
    if (!PathExists(file)) {
        Course._odpowiedniki.clear();
        return false;
    }
    Course._odpowiedniki = ParseEquivalences(CourseFileLines(file));
    return true;
}

std::vector<std::string> MakeAlternatives(const std::string& model) {
    return MakeAlternatives(model, Course._odpowiedniki);
}

bool Judge(const std::string& typed, const std::vector<std::string>& forms) {
    return Judge(typed, forms, Course._odpowiedniki);
}
