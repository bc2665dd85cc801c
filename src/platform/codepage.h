#pragma once
// Windows-1250 is the code page of every course file, results record and protocol line.
// The core keeps such text as std::string bytes; screens decode it here and encode what
// the learner typed back the same way. The French edition writes its foreign-language texts
// in Windows-1252, whose à, è, ù, ê and û Windows-1250 lacks.

#include <QString>
#include <string>
#include <string_view>

// Bytes in Windows-1250 to Unicode. Every byte maps to a character (the five unassigned
// bytes become U+FFFD), so decoding never fails.
QString FromCp1250(std::string_view bytes);

// Unicode to Windows-1250. Characters the code page lacks become "?".
std::string ToCp1250(const QString& text);

// Bytes in Windows-1252 to Unicode; the five unassigned bytes become U+FFFD.
QString FromCp1252(std::string_view bytes);

// Unicode to Windows-1252. Characters the code page lacks become "?".
std::string ToCp1252(const QString& text);

// The code page of an edition's foreign-language texts and of the letters typed in its answer
// fields: 1252 for the French edition (3), 1250 for the others.
int ForeignCodePage(int edition);

// Foreign-language text of an edition, decoded and encoded in that edition's code page.
QString ForeignTextFromBytes(int edition, std::string_view bytes);
std::string ForeignTextToBytes(int edition, const QString& text);

// The bytes with every capital letter of the code page (1250 or 1252) made small, as Unicode
// lowers it; a letter whose small form the code page lacks stays as it is.
std::string LowerCaseBytes(std::string_view bytes, int codePage);
