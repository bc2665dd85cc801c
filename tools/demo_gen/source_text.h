#pragma once
// The demo course is written in UTF-8 and installed in Windows-1250 with CR LF line ends.
// Conversion refuses any character that Windows-1250 lacks, naming the file and the line,
// so that a course never ships a letter the program would show as something else.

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

// The UTF-8 bytes as Windows-1250 text, every line ended by CR LF (LF and CR LF are both
// accepted in the source; a final line without a line end gets one). A leading byte-order
// mark is dropped. Throws SourceError for bytes that are not UTF-8 and for characters the
// code page lacks.
std::string ConvertSourceText(const QByteArray& utf8, const QString& fileName);

// The same check without the conversion: the first character that Windows-1250 lacks in a
// text, as its position (from 0), or -1 when every character has a byte.
qsizetype FirstCharacterOutsideCp1250(const QString& text);

// The lines of a UTF-8 source file, without their line ends; no empty line after a final
// line end. Throws SourceError for bytes that are not UTF-8.
QStringList SourceLines(const QByteArray& utf8, const QString& fileName);

} // namespace demo
