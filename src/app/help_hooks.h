#pragma once
// The help window and the information window, which every screen opens (its F1 key and its
// information button). They register themselves here when they are created; until a window
// is there, asking for it tells the learner that the function is not available.

#include <functional>
#include <string>

// Shows the help window on a page under ProgramDir (a Windows-style path, with an optional
// "#anchor").
extern std::function<void(const std::string& page)> OpenHelpPage;
// Shows the information window on a topic ("HH_" followed by an interface text).
extern std::function<void(const std::string& topic)> OpenInformation;

void ShowHelpPage(const std::string& page);
void ShowInformation(const std::string& topic);

// Tells the learner, in the message window, that what they asked for is not available
// (interface text 85), and changes nothing else.
void ShowNotAvailable();
