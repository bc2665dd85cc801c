#pragma once
// TLessonState and the dispatcher: the lesson of the text module that is open now, and the
// dispatcher that moves between its exercises: Open text starts a text's lesson, OpenPosition opens
// the exercise on one of its tabs (refusing the typing tab until its time has come) and
// LoadExercise shows the screen of the exercise's code. One lesson at a time.

#include <array>
#include <functional>
#include <string>

class TForm;

// What the dispatcher needs of a text-exercise screen. The seven screens implement it (the
// common exercise frame does) and register with RegisterExerciseScreen.
class TExerciseScreen {
public:
    virtual ~TExerciseScreen() = default;
    // The window itself.
    virtual TForm* Window() = 0;
    // The screen's load step: parses the exercise CurrentExerciseLine, resets the screen's
    // state, shuffles where the screen does, places the controls and shows the window.
    virtual void Prepare() = 0;
    // The screen's show handler, run once more by the dispatcher; gives the same result
    // however often it runs.
    virtual void RunFormShow() = 0;
};

constexpr int kMaxLessonTabs = 8;
constexpr int kNoTab = 999;

struct TLessonState {
    std::array<int, kMaxLessonTabs> LessonTabs{};         // record numbers of the text's exercises
    std::array<int, kMaxLessonTabs> TabExerciseNumbers{}; // the results slot of each position
    int TabCount = 0;
    int CurrentTab = kNoTab;                   // 1..8, or kNoTab when none is open
    std::array<bool, kMaxLessonTabs> Opened{}; // positions opened since the start
    std::string LessonKey;                     // "tek_12", "zda_3", ... of the unit last opened
    std::string CurrentStoredName;             // that unit's stored name
    TExerciseScreen* CurrentScreen = nullptr;
    int CurrentExerciseLine = 0; // record number of the open exercise
    int CurrentType = 0;         // 40 .. 46
    int CurrentSlot = 0;
    int FilmAvailable = 2;                        // 1 the text's film exists, 2 it does not
    std::array<int, 4> FilmMarks{-1, -1, -1, -1}; // milliseconds, -1 when absent
    // The open exercise's parameter line, -1 for a field that is missing or blank.
    int P1 = -1, P2 = -1, P3 = -1, P4 = -1, P5 = -1, P6 = -1, P7 = -1, P8 = -1, P9 = -1, P10 = -1;
};

extern TLessonState Lesson;

// Whether the class allows the typing exercises (the classroom login sets it; local
// learners always may type).

// Registers the screen that shows exercises with this code ("MC", "TF", ...). A screen
// registered again replaces the earlier one; nullptr removes it.
void RegisterExerciseScreen(const std::string& code, TExerciseScreen* screen);
// Removes a screen that goes away from every code it was registered for (and from the
// lesson, when it is the current screen): screens call it from their destructor.
void UnregisterExerciseScreen(TExerciseScreen* screen);
TExerciseScreen* ExerciseScreenOf(const std::string& code);
// What makes the exercise screens when one is first asked for and none is registered yet
// (start-up sets it: the screens are made when the first exercise opens, not at start).
void SetExerciseScreensMaker(std::function<void()> make);

// Starts the lesson of text number n and opens its first exercise. The caller has set
// Lesson.LessonKey. A text without exercises opens nothing and the learner is told so.
void OpenText(int n);
// The first half of OpenText: the lesson of text n (its tabs, their results slots, its film)
// with no exercise open yet. False, the learner told, for a text without exercises.
bool BeginText(int n);

// Opens the exercise at position n (1..8) of the current lesson. Refuses the typing
// exercise (interface text 84 in the message window) while the learner must first do the
// others; does nothing for the open position. An exercise without a body or of an unknown
// kind, or one whose screen is not there yet (interface text 85), is not opened: the open
// exercise stays open and the learner is told why.
void OpenPosition(int n);

// What the learner is told about a text without exercises and about exercise record r
// whose body is missing or of an unknown kind (the exercises file and the line).
std::string TextWithoutExercisesMessage(int n);
std::string ExerciseWithoutBodyMessage(int r);

// Reads exercise record r, sets the parameters and the current type and shows its screen.
void LoadExercise(int r);

// The code of record r ("MC", ...): its body up to the first "#"; empty for no record.
std::string ExerciseCode(int r);

// The film of a text: ProgramDir + "Teksty_mpg_r\" + name + ".mpg".
std::string FilmPathOf(const std::string& mediaName);

// Forgets the lesson (tests, and a learner logging out).
void ResetLesson();
