#include "lessons/unit_opening.h"

#include "app/help_hooks.h"

std::function<void(int, int)> OpenSentencePackage = [](int, int) { ShowNotAvailable(); };
std::function<void(int)> OpenPictureExercise = [](int) { ShowNotAvailable(); };
std::function<void(int, int)> OpenDialogue = [](int, int) { ShowNotAvailable(); };
std::function<void(int)> OpenOpenExercise = [](int) { ShowNotAvailable(); };

void ResetUnitOpening() {
    OpenSentencePackage = [](int, int) { ShowNotAvailable(); };
    OpenPictureExercise = [](int) { ShowNotAvailable(); };
    OpenDialogue = [](int, int) { ShowNotAvailable(); };
    OpenOpenExercise = [](int) { ShowNotAvailable(); };
}
