/*
 * Defines the single shared hook table, empty until it is filled.
 */
#include "base/navigation.h"

TNavigation Navigation;
