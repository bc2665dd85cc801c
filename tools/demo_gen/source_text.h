#pragma once
// The demo course is written in UTF-8 and installed in Windows-1250 with CR LF line ends,
// except for the foreign-language texts of the French edition, which are Windows-1252
// (course/foreign_text_fields.h says which parts of which files they are). Conversion refuses
// any character that the code page of its place lacks, naming the file, the line and the
// column, so that a course never ships a letter the program would show as something else.

#include "course/foreign_text_fields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

namespace demo {

// A problem in a source file of the demo course: "file:line: message" (line 0 when the
// problem concerns the whole file).
class SourceError : public std::runtime_error {
public:
    SourceError(const QString& file, int line, const QString& message);
    const QString& file() const { return m_file; }
    int line() const { return m_line; }
    const QString& message() const { return m_message; }

private:
    QString m_file;
    int m_line;
    QString m_message;
};

// The UTF-8 bytes as course text, every line ended by CR LF (LF and CR LF are both accepted in
// the source; a final line without a line end gets one). A leading byte-order mark is dropped.
// The foreign-language spans of a file of the given kind are written in foreignCodePage (1250
// or 1252), everything else in Windows-1250. Throws SourceError for bytes that are not UTF-8
// and for characters the code page of their place lacks.
std::string ConvertSourceText(const QByteArray& utf8, const QString& fileName,
                              CourseFileKind kind = CourseFileKind::Other,
                              int foreignCodePage = 1250);

// The same check without the conversion: the first character that Windows-1250 lacks in a
// text, as its position (from 0), or -1 when every character has a byte.
qsizetype FirstCharacterOutsideCp1250(const QString& text);

// The lines of a UTF-8 source file, without their line ends; no empty line after a final
// line end. Throws SourceError for bytes that are not UTF-8.
QStringList SourceLines(const QByteArray& utf8, const QString& fileName);

} // namespace demo
