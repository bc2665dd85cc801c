/*
 * Finds characters foreign to French in the parts of a file that ForeignTextReader picks out of
 * each line. Those bytes are decoded as Windows-1252 and tested one by one, and each hit becomes a
 * message with its line and column. Quoting for the other checkers is here too, using the code
 * page of their edition.
 */
#include "french_letters.h"

#include "course/course_parsing.h"
#include "platform/codepage.h"

#include <QString>

namespace {

// Pads with zeros on the left: 0xB3 gives "B3" with two digits and "00B3" with four.
std::string hex(unsigned value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, QChar('0')).toStdString();
}

// How a character is shown in a message: quoted when it can be seen, with its code point.
std::string shown(QChar ch) {
    const std::string code = "U+" + hex(ch.unicode(), 4);
    if (!ch.isPrint() || ch.unicode() == 0xFFFD) return code;
    return "„" + QString(ch).toStdString() + "” (" + code + ")";
}

} // namespace

std::vector<FrenchLetterProblem> FrenchLetterProblems(CourseFileKind kind,
                                                      const std::vector<std::string>& lines) {
    std::vector<FrenchLetterProblem> problems;
    // One reader takes all the lines in order, since Next is given no line number.
    ForeignTextReader reader(kind);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        for (const TextSpan& span : reader.Next(std::string_view(line))) {
            const std::string_view bytes = std::string_view(line).substr(
                static_cast<size_t>(span.start), static_cast<size_t>(span.length));
            // One byte is one character in Windows-1252.
            const QString text = FromCp1252(bytes);
            for (qsizetype k = 0; k < text.size(); ++k) {
                const QChar ch = text[k];
                // A negative result means the character is accepted.
                if (FirstCharacterFrenchDoesNotUse(QString(ch)) < 0) continue;
                const std::string byte(1, bytes[static_cast<size_t>(k)]);
                // Both offsets count from 0: a span starting at 10 with k = 2 gives column 13.
                const int column = static_cast<int>(span.start + k + 1);
                std::string message = shown(ch) + " in column " + std::to_string(column) +
                                      " of the French text is no letter or sign French uses";
                // A file or a field saved in the code page of the Polish texts reads so.
                const QString polish = FromCp1250(byte);
                // The hint appears only where the code pages disagree; a byte that reads the same
                // in both would explain nothing.
                if (polish != QString(ch) && polish[0].unicode() != 0xFFFD)
                    message += "; the French texts are Windows-1252, and byte " +
                               hex(static_cast<unsigned char>(byte[0]), 2) + " is Windows-1250's " +
                               shown(polish[0]);
                problems.push_back({static_cast<int>(i + 1), column, message});
            }
        }
    }
    return problems;
}

std::string QuoteForeignText(const std::string& bytes, int edition) {
    return QuoteText(bytes, ForeignCodePage(edition));
}
