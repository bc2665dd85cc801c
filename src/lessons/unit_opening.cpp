#include "lessons/unit_opening.h"

std::function<void(int, int)> OpenSentencePackage;
std::function<void(int)> OpenPictureExercise;
std::function<void(int, int)> OpenDialogue;
std::function<void(int)> OpenOpenExercise;
