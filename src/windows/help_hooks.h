#pragma once
// The way every screen opens the help window and the information window (its F1 key and its
// information button): through their hooks in Navigation, which start-up fills. Until a
// window is there, asking for it tells the learner that the function is not available.

#include <string>

// The help window on a page, or, when it is not there, the not-available message.
void ShowHelpPage(const std::string& page);
// The information window on a topic, or the not-available message. Interface texts are
// Windows-1250; a glossary of the French edition is Windows-1252.
void ShowInformation(const std::string& topic, int codePage = 1250);

// Tells the learner, in the message window, that what they asked for is not available
// (interface text 85), and changes nothing else.
void ShowNotAvailable();
