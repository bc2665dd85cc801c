/*
 * The value is split into its floor and a fraction, so halves below zero also go to even: -2.5
 * gives -2.
 */
#include "platform/rounding.h"

#include <cmath>

int RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    if (fraction > 0.5) {
        result = lower + 1;
    } else if (fraction == 0.5) {
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
    }
    return static_cast<int>(result);
}
