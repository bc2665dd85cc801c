/*
 * Defines the one shared set of window slots, empty at start.
 */
#include "base/windows.h"

TWindows Windows;
