#pragma once
// The help window and the information window, which every screen opens (its F1 key and its
// information button). They register themselves here when they are created.

#include <functional>
#include <string>

// Shows the help window on a page under ProgramDir (a Windows-style path, with an optional
// "#anchor").
extern std::function<void(const std::string& page)> OpenHelpPage;
// Shows the information window on a topic ("HH_" followed by an interface text).
extern std::function<void(const std::string& topic)> OpenInformation;

inline void ShowHelpPage(const std::string& page) {
    if (OpenHelpPage) OpenHelpPage(page);
}
inline void ShowInformation(const std::string& topic) {
    if (OpenInformation) OpenInformation(topic);
}
