#pragma once
// A window that the X server fills black by itself (its background pixel), so that the
// program paints nothing there and keeps no picture of it. Xlib's names stay in this file's
// source, away from Qt's.

#include <QWindow>

// Whether the program runs on an X server it can ask this of.
bool XServerCanFillBlack();
// Makes the X server fill the window black now and whenever it is uncovered.
void FillBlackByXServer(WId window);
