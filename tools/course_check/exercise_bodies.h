#pragma once
// The content of a text exercise (the body line after its type code and "#"), read the way
// its screen reads it, and held against the screen's limits. Content outside them breaks
// the screen: a question without answers never ends its shuffle, text after the last "#"
// never ends the parsing, a ninth category or a 41st item has no control to show it.

#include <array>
#include <string>
#include <vector>

// The problems of one body, as messages (UTF-8); empty when the content fits its screen.
// code is the type code ("MC", "TF", "DD", "HH", "WP", "DF", "DV"), content the body after
// its first three characters, parameters P1 to P10 (-1 when absent).
std::vector<std::string> ExerciseBodyProblems(const std::string& code, const std::string& content,
                                              const std::array<int, 10>& parameters);

// True for the seven codes that open a screen.
bool IsExerciseCode(const std::string& code);
