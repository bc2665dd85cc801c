#pragma once
// Loading the course into memory at start-up.

#include <QString>
#include <functional>

// Loads the course tables, in their fixed order, after the interface (which brings the
// display names and the groups): sentence equivalences, texts, sentences with their
// packages, the picture-comprehension catalogue and its items, text exercises, open
// exercises and dialogues. Throws StartupFailure naming the file (and line) at fault. What
// the learner is told while start-up goes on (a missing kurs_cwicz.zlm) goes to tell.
void LoadCourse(const std::function<void(const QString&)>& tell = {});
