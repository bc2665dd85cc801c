#include "lessons/unit_opening.h"

#include "base/navigation.h"
#include "windows/help_hooks.h"

void OpenSentencePackageUnit(int package, int mode) {
    if (Navigation.OpenSentencePackage)
        Navigation.OpenSentencePackage(package, mode);
    else
        ShowNotAvailable();
}

void OpenPictureExerciseUnit(int number) {
    if (Navigation.OpenPictureExercise)
        Navigation.OpenPictureExercise(number);
    else
        ShowNotAvailable();
}

void OpenDialogueUnit(int number, int startTab) {
    if (Navigation.OpenDialogue)
        Navigation.OpenDialogue(number, startTab);
    else
        ShowNotAvailable();
}

void OpenOpenExerciseUnit(int number) {
    if (Navigation.OpenOpenExercise)
        Navigation.OpenOpenExercise(number);
    else
        ShowNotAvailable();
}
