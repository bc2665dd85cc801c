#pragma once
// How the selection screens open the units that are not texts: through the module screens'
// hooks in Navigation. Until a module's screen is there, choosing one of its units tells the
// learner that it is not available and leaves them where they were.

// The sentence package n in a mode (50, 51, 52), from its first sentence.
void OpenSentencePackageUnit(int package, int mode);
// The picture-comprehension exercise n.
void OpenPictureExerciseUnit(int number);
// The dialogue n on one of its tabs (0 the first).
void OpenDialogueUnit(int number, int startTab);
// The open exercise n: below 2000 a local one, from 2000 one held by the class server.
void OpenOpenExerciseUnit(int number);
