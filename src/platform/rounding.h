#pragma once
// Percentages and means are rounded to the nearest integer, an exact half going to the even
// neighbour (62.5 gives 62, 63.5 gives 64). Every such rounding in the program uses this.

int RoundHalfEven(double value);
