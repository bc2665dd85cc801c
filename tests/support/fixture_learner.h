#pragma once
// The learner the screen tests work as: the English edition's files in the learner's folder
// "1\" of a fixture course, and the settings under which every unit left is kept for
// repetition, two days after.

#include "base/globals.h"
#include "base/interface_texts.h"
#include "platform/files.h"
#include "support/fixture_course.h"

// Writes the course's interface (language folder 0), points G at the course and the learner
// and reads the interface texts.
inline void UseFixtureLearner(FixtureCourse& course) {
    course.writeInterface(0);
    G.ProgramDir = course.dir();
    G.MediaDir = G.ProgramDir + "cd\\";
    G.EditionLetter = "a";
    G.EditionCode = "lwa2_55";
    G.LearnerDir = G.ProgramDir + "1\\";
    MakeFolder(G.LearnerDir);
    G.Settings.RepetitionsOn = true;
    G.Settings.RepetitionsWhenInterrupted = true;
    G.Settings.FirstRepetitionInterval = 2;
    G.Settings.RepetitionThreshold = 80;
    LoadInterfaceTexts();
}
