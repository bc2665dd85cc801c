#pragma once
// The helpers through which the screens play short sounds on the shared player
// (Windows.MediaPlayer1): play a file, optionally waiting for its end, and stop.

#include <string>

class QTimer;

// Plays the file (a Windows-style path) on the shared player. An empty name does nothing; a
// missing file is reported to the learner as "Brak pliku: " + the file + "." and nothing
// plays. The player keeps a file that is already open; another file replaces it. With wait
// set, returns when the sound has ended (events are delivered meanwhile). Then the
// registered progress timer, if any, is switched on.
void PlaySound(const std::string& file, bool wait);

// Stops the shared player when it plays or is paused: the registered progress timer goes
// off, the player stops and goes back to the start.
void StopPlayback();

// Stops the shared player as StopPlayback does and closes its file: the file is let go (a
// recording may be written over it) and the next sound opens afresh.
void ClosePlayback();

// The one progress timer a screen may register (the pair-matching exercise does); every
// other screen clears the registration (nullptr) when it opens.
void RegisterProgressTimer(QTimer* timer);
QTimer* RegisteredProgressTimer();
