#pragma once
// TNavigation: the hooks through which a lower layer reaches what a higher one provides: the
// help and information windows, the module screens that open units, the classroom client
// and the reloading of the interface. Start-up fills them; an empty hook means that what
// it leads to is not there, and its caller says so or does without.

#include <functional>
#include <string>
#include <vector>

// An assigned lesson that can be worked on now (classroom mode).
struct TAvailableLesson {
    std::string LessonName;
    std::string LessonCode;
    std::vector<int> ExerciseRefs; // results record numbers, from 1
};

// What the classroom login found out about the learner's work.
struct TClassroomChoice {
    bool WholeCourseMode = false;    // the learner works on the whole course, as locally
    bool WholeCourseAllowed = false; // the learner may choose between lessons and the whole course
    std::vector<TAvailableLesson>
        Available; // available assignments, in the order of the assignments
};

struct TNavigation {
    // The help window on a page under ProgramDir (a Windows-style path, with an optional
    // "#anchor").
    std::function<void(const std::string& page)> OpenHelpPage;
    // The information window on a topic ("HH_" followed by an interface text) or a glossary,
    // whose bytes are in the code page given (1250, or 1252 for a French glossary).
    std::function<void(const std::string& topic, int codePage)> OpenInformation;
    // The sentence package n in a mode (50, 51, 52), from its first sentence.
    std::function<void(int package, int mode)> OpenSentencePackage;
    // The picture-comprehension exercise n.
    std::function<void(int number)> OpenPictureExercise;
    // The dialogue n on one of its tabs (0 the first).
    std::function<void(int number, int startTab)> OpenDialogue;
    // The open exercise n: below 2000 a local one, from 2000 one held by the class server.
    std::function<void(int number)> OpenOpenExercise;
    // The classroom login's choice; unset, a classroom learner has no assigned lesson and no
    // whole course.
    std::function<TClassroomChoice()> ClassroomChoice;
    // Sends a result line to the class server.
    std::function<void(const std::string& resultText)> SendResult;
    // Reloads the interface texts and pictures after the interface language changed.
    std::function<void()> OnReloadInterface;
};

extern TNavigation Navigation;
