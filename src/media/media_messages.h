#pragma once
// How the media screens tell the learner something: in the message window (TForm20) when it
// exists, otherwise in a plain message box; and plain message boxes where a box is wanted.

#include <QString>

// Shows the text in the message window and returns when it closes.
void TellLearner(const QString& text);

// Shows the text in a plain message box with the program's title (also on stderr).
void MediaMessageBox(const QString& text);
