#include "lessons/unit_opening.h"

#include "base/navigation.h"
#include "users/classroom_client.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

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
    if (!Navigation.OpenOpenExercise) {
        ShowNotAvailable();
        return;
    }
    // The class server's open exercises are fetched into the learner's folder first; the
    // screen opens even when that fails, and says what it could not read.
    if (number >= kFirstServerOpenExercise) {
        const TCommandOutcome fetched = ClassroomClient.FetchOpenExercise(number);
        if (!fetched.Message.isEmpty()) ShowPlainMessage(fetched.Message);
    }
    Navigation.OpenOpenExercise(number);
}
