#pragma once
// The screens name the fonts "Arial", "Arial CE", "MS Sans Serif" and "Times New Roman" with
// sizes in points at 96 dots per inch. They are mapped to the Liberation families, which
// have the same widths, and sized in pixels so that text lands where the layouts expect it
// whatever the screen's DPI.

#include <QFont>

// Maps the fonts the screens name to the Liberation families.
void InstallFontSubstitutions();

// A font of the family and size in points at 96 DPI (11 points = 15 pixels).
QFont FontOf(const QString& family, int points);
