#include "lessons/unit_opening.h"

#include "app/help_hooks.h"

namespace {

// A unit in a mode or on a tab (sentence packages, dialogues), and a unit alone.
void unitInModeNotAvailable(int, int) { ShowNotAvailable(); }
void unitNotAvailable(int) { ShowNotAvailable(); }

} // namespace

std::function<void(int, int)> OpenSentencePackage = unitInModeNotAvailable;
std::function<void(int)> OpenPictureExercise = unitNotAvailable;
std::function<void(int, int)> OpenDialogue = unitInModeNotAvailable;
std::function<void(int)> OpenOpenExercise = unitNotAvailable;

void ResetUnitOpening() {
    OpenSentencePackage = unitInModeNotAvailable;
    OpenPictureExercise = unitNotAvailable;
    OpenDialogue = unitInModeNotAvailable;
    OpenOpenExercise = unitNotAvailable;
}
