#pragma once
// Exercise type numbers and their names. The text exercises carry a two-letter code too,
// which decides the screen that shows them.

#include <string>

// The name of a type number, as shown in lists and summaries.
std::string TypeName(int type);

// The type number of a text exercise code ("MC" 40 ... "DV" 46), or -1.
int TypeOfCode(const std::string& code);
