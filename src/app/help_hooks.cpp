#include "app/help_hooks.h"

std::function<void(const std::string&)> OpenHelpPage;
std::function<void(const std::string&)> OpenInformation;
