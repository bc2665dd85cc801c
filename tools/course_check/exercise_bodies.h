#pragma once
// The content of a text exercise (the body line after its type code and "#"), read the way
// its screen reads it, and held against the screen's limits. Content outside them does not
// show as its author meant: a question without answers is not shuffled, one without a "T_"
// answer takes its first answer as the correct one, text after the last "#" is left out,
// a ninth category or a 41st item has no control to show it.

#include <array>
#include <string>
#include <vector>

// The problems of one body, as messages (UTF-8); empty when the content fits its screen.
// code is the type code ("MC", "TF", "DD", "HH", "WP", "DF", "DV"), content the body after
// its first three characters, parameters P1 to P10 (-1 when absent). The text a message quotes
// is decoded in the foreign code page of the edition (1 English, 2 German, 3 French).
std::vector<std::string> ExerciseBodyProblems(const std::string& code, const std::string& content,
                                              const std::array<int, 10>& parameters,
                                              int edition = 1);

// True for the seven codes that open a screen.
bool IsExerciseCode(const std::string& code);
