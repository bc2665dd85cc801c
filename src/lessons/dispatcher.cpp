#include "lessons/dispatcher.h"

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "controls/form.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "media/playback.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "results/exercise_types.h"
#include "results/results_document.h"
#include "results/results_store.h"
#include "windows/shell_windows.h"

#include <QString>

#include <map>

TLessonState Lesson;

namespace {

std::map<std::string, TExerciseScreen*>& screens() {
    static std::map<std::string, TExerciseScreen*> registered;
    return registered;
}

// The number after "tek_" in a results key, when the rest is a decimal number.
bool textNumberOfKey(const std::string& key, int& number) {
    return key.compare(0, 4, "tek_") == 0 && UnitNumberOfKey(key, number);
}

} // namespace

void RegisterExerciseScreen(const std::string& code, TExerciseScreen* screen) {
    if (screen)
        screens()[code] = screen;
    else
        screens().erase(code);
}

void UnregisterExerciseScreen(TExerciseScreen* screen) {
    for (auto it = screens().begin(); it != screens().end();)
        it = it->second == screen ? screens().erase(it) : std::next(it);
    if (Lesson.CurrentScreen == screen) Lesson.CurrentScreen = nullptr;
}

namespace {
std::function<void()>& screensMaker() {
    static std::function<void()> make;
    return make;
}
} // namespace

void SetExerciseScreensMaker(std::function<void()> make) {
    screensMaker() = std::move(make);
}

TExerciseScreen* ExerciseScreenOf(const std::string& code) {
    auto found = screens().find(code);
    if (found == screens().end() && screensMaker()) {
        // Once: the maker goes before it runs.
        const std::function<void()> make = std::move(screensMaker());
        screensMaker() = nullptr;
        make();
        found = screens().find(code);
    }
    return found == screens().end() ? nullptr : found->second;
}

std::string ExerciseCode(int r) {
    if (r < 1 || r > static_cast<int>(Course._cwiczenia.size())) return {};
    return Course._cwiczenia[r - 1].Code;
}

std::string FilmPathOf(const std::string& mediaName) {
    return G.ProgramDir + "Teksty_mpg_r\\" + mediaName + ".mpg";
}

void ResetLesson() {
    Lesson = TLessonState();
    G.TypingAllowed = true;
}

void OpenText(int n) {
    if (BeginText(n)) OpenPosition(1);
}

bool BeginText(int n) {
    // The text's exercises in file order; they share the text's film and its marks.
    const std::vector<int> records = ExercisesOfText(n);
    if (records.empty()) {
        // Nothing to open: the learner stays where they were and hears what is missing.
        ShowMessage(TextWithoutExercisesMessage(n));
        return false;
    }

    Lesson.FilmMarks = {-1, -1, -1, -1};
    Lesson.TabCount = 0;
    Lesson.LessonTabs.fill(0);
    for (int r : records) {
        if (Lesson.TabCount == kMaxLessonTabs) break;
        Lesson.LessonTabs[Lesson.TabCount++] = r;
        const TCwiczenie& exercise = Course._cwiczenia[r - 1];
        Lesson.FilmAvailable = PathExists(FilmPathOf(exercise.TextField)) ? 1 : 2;
        if (exercise.HasFilmMarks) {
            Lesson.FilmMarks[0] = 0;
            for (int m = 0; m < 3; ++m)
                if (exercise.FilmMarks[m] >= 0)
                    Lesson.FilmMarks[m + 1] = exercise.FilmMarks[m] * 1000;
        }
    }

    // The results records of the text, in table order, hold the slots position by position:
    // the table was built with the text's exercises in the same order.
    Lesson.TabExerciseNumbers.fill(0);
    int position = 0;
    for (const TCW_Info& record : ResultsStore.Results) {
        int number = 0;
        if (position < kMaxLessonTabs && textNumberOfKey(record.Key, number) && number == n)
            Lesson.TabExerciseNumbers[position++] = record.Slot;
    }

    Lesson.CurrentScreen = nullptr;
    Lesson.CurrentTab = kNoTab;
    Lesson.Opened.fill(false);
    return true;
}

void OpenPosition(int n) {
    if (n < 1 || n > Lesson.TabCount) return;
    const std::string code = ExerciseCode(Lesson.LessonTabs[n - 1]);

    int opened = 0;
    for (int i = 0; i < Lesson.TabCount; ++i)
        opened += Lesson.Opened[i] ? 1 : 0;
    // The typing exercise comes after the others, when the learner asked for that, and only
    // when the class allows typing.
    if (code == "WP" && ((G.Settings.TypingAfterOthers && opened < Lesson.TabCount - 1) ||
                         (G.RunMode == kNetworkMode && !G.TypingAllowed))) {
        ShowMessage(InterfaceText(84));
        return;
    }
    if (n == Lesson.CurrentTab) return;

    // An exercise that cannot be shown leaves the open one as it is: the learner is told
    // why and stays where they were.
    const int record = Lesson.LessonTabs[n - 1];
    if (TypeOfCode(code) < 0) {
        ShowMessage(ExerciseWithoutBodyMessage(record));
        return;
    }
    if (!ExerciseScreenOf(code)) {
        ShowMessage(InterfaceText(85));
        return;
    }

    StopPlayback();
    Lesson.Opened[n - 1] = true;
    // Closing the open exercise stores its result.
    if (Lesson.CurrentScreen && Lesson.CurrentScreen->Window()->isVisible())
        Lesson.CurrentScreen->Window()->Close();
    Lesson.CurrentTab = n;
    LoadExercise(Lesson.LessonTabs[n - 1]);
}

std::string TextWithoutExercisesMessage(int n) {
    QString where;
    for (const TTekst& text : Course._teksty)
        if (text.Number == n) {
            where = QString::fromUtf8(" („%1”, plik %2, wiersz %3)")
                        .arg(FromCp1250(Trim(text.TextName)), ResolvePath(TextsFileName()))
                        .arg(text.Line);
            break;
        }
    return ToCp1250(QString::fromUtf8("Tekst nr %1%2 nie ma żadnego ćwiczenia w pliku %3.")
                        .arg(n)
                        .arg(where, ResolvePath(TextExercisesFileName())));
}

std::string ExerciseWithoutBodyMessage(int r) {
    if (r < 1 || r > static_cast<int>(Course._cwiczenia.size())) return {};
    const TCwiczenie& exercise = Course._cwiczenia[static_cast<size_t>(r - 1)];
    const QString file = ResolvePath(TextExercisesFileName());
    if (Trim(exercise.Body).empty())
        return ToCp1250(
            QString::fromUtf8("Ćwiczenie z pliku %1, wiersz %2, nie ma treści: po nagłówku brakuje "
                              "wiersza z rodzajem ćwiczenia (na przykład „MC#…”).")
                .arg(file)
                .arg(exercise.Line));
    return ToCp1250(
        QString::fromUtf8("Ćwiczenie z pliku %1, wiersz %2, ma nieznany rodzaj „%3” (wiersz %4).")
            .arg(file)
            .arg(exercise.Line)
            .arg(FromCp1250(exercise.Code))
            .arg(exercise.Line + 1));
}

void LoadExercise(int r) {
    Lesson.CurrentExerciseLine = r;
    Lesson.CurrentSlot = Lesson.CurrentTab >= 1 && Lesson.CurrentTab <= kMaxLessonTabs
                             ? Lesson.TabExerciseNumbers[Lesson.CurrentTab - 1]
                             : 0;

    const std::string code = ExerciseCode(r);
    const int type = TypeOfCode(code);
    TExerciseScreen* screen = type > 0 ? ExerciseScreenOf(code) : nullptr;
    if (screen) {
        const auto& p = Course._cwiczenia[r - 1].P;
        Lesson.P1 = p[0], Lesson.P2 = p[1], Lesson.P3 = p[2], Lesson.P4 = p[3], Lesson.P5 = p[4];
        Lesson.P6 = p[5], Lesson.P7 = p[6], Lesson.P8 = p[7], Lesson.P9 = p[8], Lesson.P10 = p[9];
        Lesson.CurrentType = type;

        TExerciseScreen* previous = Lesson.CurrentScreen;
        screen->Prepare();
        // Showing a window that was hidden ran its show handler already; a window shown
        // again in its own place (or the first one) gets it once more, as the screens expect.
        if (previous == screen || previous == nullptr) screen->RunFormShow();
        Lesson.CurrentScreen = screen;
    }

    if (G.Settings.ExerciseHintPending) {
        G.Settings.ExerciseHintPending = false;
        ShowMessage(InterfaceText(63));
    }
}
