#pragma once
// Windows-1250 is the code page of every course file, results record and protocol line.
// The core keeps such text as std::string bytes; screens decode it here and encode what
// the learner typed back the same way.

#include <QString>
#include <string>
#include <string_view>

// Bytes in Windows-1250 to Unicode. Every byte maps to a character (the five unassigned
// bytes become U+FFFD), so decoding never fails.
QString FromCp1250(std::string_view bytes);

// Unicode to Windows-1250. Characters the code page lacks become "?".
std::string ToCp1250(const QString& text);
