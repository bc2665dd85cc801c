/*
 * Holds the two window hooks and calls them if set; an empty hook leads to the "not available"
 * message instead of a std::bad_function_call.
 */
#include "app/help_hooks.h"

#include "app/interface_texts.h"
#include "app/shell_windows.h"

std::function<void(const std::string&)> OpenHelpPage;
std::function<void(const std::string&)> OpenInformation;

void ShowHelpPage(const std::string& page) {
    if (OpenHelpPage) OpenHelpPage(page);
    else ShowNotAvailable();
}

void ShowInformation(const std::string& topic) {
    if (OpenInformation) OpenInformation(topic);
    else ShowNotAvailable();
}

void ShowNotAvailable() { ShowMessage(InterfaceText(85)); }
