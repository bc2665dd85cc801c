#pragma once
// Text written in the course's foreign language (exercise bodies, typing files, sentence
// forms, dialogue lines, the picture items' texts) in the code page of the running edition:
// Windows-1252 for the French edition, Windows-1250 for the others. Polish texts (interface
// texts, instructions, translations, names, messages) are always FromCp1250.

#include <QString>
#include <string>
#include <string_view>

// Course bytes of a foreign-language field as shown.
QString ForeignText(std::string_view bytes);

// What the learner typed, as the bytes a foreign-language field of the course holds, so that
// judging compares bytes written in the same code page. Letters the code page lacks become "?".
std::string ForeignBytes(const QString& text);

// The code page of the running edition's foreign-language texts (1250 or 1252).
int ForeignTextCodePage();
