#pragma once
// How the selection screens open the units that are not texts: the module screens set these
// when they are created. Until a module's screen is there, choosing one of its units tells
// the learner that it is not available and leaves them where they were.

#include <functional>

// The sentence package n in a mode (50, 51, 52), from its first sentence.
extern std::function<void(int package, int mode)> OpenSentencePackage;
// The picture-comprehension exercise n.
extern std::function<void(int number)> OpenPictureExercise;
// The dialogue n on one of its tabs (0 the first).
extern std::function<void(int number, int startTab)> OpenDialogue;
// The open exercise n: below 2000 a local one, from 2000 one held by the class server.
extern std::function<void(int number)> OpenOpenExercise;

// Puts back what the hooks are before any module screen sets them.
void ResetUnitOpening();
