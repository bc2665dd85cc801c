/*
 * Tests each hook at the moment of the call, so one filled later works from the next request on;
 * an empty hook leads to the shared message.
 */
#include "windows/help_hooks.h"

#include "base/interface_texts.h"
#include "base/navigation.h"
#include "windows/shell_windows.h"

void ShowHelpPage(const std::string& page) {
    if (Navigation.OpenHelpPage)
        Navigation.OpenHelpPage(page);
    else
        ShowNotAvailable();
}

void ShowInformation(const std::string& topic, int codePage) {
    if (Navigation.OpenInformation)
        Navigation.OpenInformation(topic, codePage);
    else
        ShowNotAvailable();
}

void ShowNotAvailable() {
    ShowMessage(InterfaceText(85));
}
