#pragma once
// How large the program's windows, designed at 800x600, are drawn on this computer's screen.
// By default the largest step of 0.25 (at least 1) with which a window fills at most 90 % of
// the screen's available height and fits its width; or a factor chosen in the options window.
// The choice belongs to the computer, not to a learner: it is kept with QSettings in the
// user's configuration folder, so the learner's settings file keeps its format. Qt draws
// every window at the factor (text at the scaled size, pictures scaled); positions, sizes and
// events stay in design pixels. The factor is set once, before the first window, and a new
// choice takes effect at the next start.

#include <optional>
#include <vector>

class QPainter;

// The factors the options window offers.
const std::vector<double>& ScaleChoices();

// The factor that fits a screen whose available area is width x height (in Qt's pixels,
// before the program's own factor).
double FittingScale(int availableWidth, int availableHeight);
// The factor to use: the chosen one, made smaller where the 800x600 design would not fit the
// screen whole, or the fitting one.
double ScaleFor(std::optional<double> chosen, int availableWidth, int availableHeight);

// The factor chosen on this computer; nothing means "fit to the screen" (also for a value
// that is not one of ScaleChoices).
std::optional<double> ChosenScale();
void StoreChosenScale(std::optional<double> factor);

// Sets the factor for the whole program from the choice and the primary screen. Call it
// right after the application object is made, before any window exists. Returns the factor.
double ApplyDisplayScale();
// The factor in effect (1 until ApplyDisplayScale ran).
double ScaleInEffect();

// Pictures drawn on a scaled window are scaled smoothly; at factor 1 nothing changes, so
// stretched pictures keep their exact pixels.
void SmoothWhenScaled(QPainter& painter);
