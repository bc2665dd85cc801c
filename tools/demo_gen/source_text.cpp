/*
 * Re-encodes UTF-8 text as single-byte course text and stops with a SourceError at the first
 * character that has no byte. Data runs from decodeOrThrow through SourceLines, which cuts the
 * text into lines, to ConvertSourceText, which looks up each non-ASCII character in the table of
 * the code page that applies at its column. The tables are the program's decoders turned round;
 * FirstCharacterOutsideCp1250 uses the same 1250 table, so both checks agree on what has a byte.
 */
#include "demo_gen/source_text.h"

#include "platform/codepage.h"

#include <QHash>
#include <QStringDecoder>

namespace demo {

SourceError::SourceError(const QString& file, int line, const QString& message)
    : std::runtime_error((line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message)
                                   : QStringLiteral("%1: %2").arg(file, message))
                             .toStdString()),
      m_file(file), m_line(line), m_message(message) {}

namespace {

// Unicode to byte for the upper half of Windows-1250 or Windows-1252, taken from the program's
// own tables.
const QHash<char16_t, char>& upperHalf(int codePage) {
    // Each byte from 0x80 up is decoded on its own and stored the other way round. A byte that
    // decodes to U+FFFD gets no entry, so a failed lookup means the code page lacks the character.
    auto tableOf = [](QString (*decode)(std::string_view)) {
        QHash<char16_t, char> map;
        for (int b = 0x80; b < 0x100; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const QString ch = decode(byte);
            if (ch.size() == 1 && ch[0].unicode() != 0xFFFD) map.insert(ch[0].unicode(), byte[0]);
        }
        return map;
    };
    // Both tables are built on the first call, whichever page is asked for; a page other than 1252
    // gets the 1250 table.
    static const QHash<char16_t, char> cp1250 = tableOf(FromCp1250);
    static const QHash<char16_t, char> cp1252 = tableOf(FromCp1252);
    return codePage == 1252 ? cp1252 : cp1250;
}

QString decodeOrThrow(const QByteArray& utf8, const QString& fileName) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError() || text.contains(QChar(0xFFFD))) {
        // Find the line of the first bad byte sequence by decoding line by line.
        const QList<QByteArray> lines = utf8.split('\n');
        // Cutting at the byte 0x0A is sound because UTF-8 does not use it inside a longer
        // sequence.
        for (int i = 0; i < lines.size(); ++i) {
            QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString line = lineDecoder(lines[i]);
            if (lineDecoder.hasError() || line.contains(QChar(0xFFFD)))
                throw SourceError(fileName, i + 1, QStringLiteral("the line is not valid UTF-8"));
        }
        throw SourceError(fileName, 0, QStringLiteral("the file is not valid UTF-8"));
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QString hex4(uint code) {
    // Longer codes keep all their digits: 0xE9 gives 00E9, 0x1F600 gives 1F600.
    return QString::number(code, 16).toUpper().rightJustified(4, QChar('0'));
}

} // namespace

qsizetype FirstCharacterOutsideCp1250(const QString& text) {
    const auto& table = upperHalf(1250);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) continue;
        if (!table.contains(u)) return i;
    }
    return -1;
}

QStringList SourceLines(const QByteArray& utf8, const QString& fileName) {
    const QString text = decodeOrThrow(utf8, fileName);
    QStringList lines = text.split(QChar('\n'));
    // The split leaves an empty string after a final line end. One is removed, so two line ends
    // after "a" give "a" and an empty line, and an empty file gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QChar('\r'))) line.chop(1);
    return lines;
}

std::string ConvertSourceText(const QByteArray& utf8, const QString& fileName, CourseFileKind kind,
                              int foreignCodePage) {
    const QStringList lines = SourceLines(utf8, fileName);
    ForeignTextReader foreign(kind);
    std::string out;
    // Room for the CR added to each line: two one-letter lines ended by LF are 4 bytes of UTF-8
    // and 4 + 2 = 6 bytes here.
    out.reserve(static_cast<size_t>(utf8.size()) + static_cast<size_t>(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const std::vector<TextSpan> spans = foreign.Next(QStringView(line));
        size_t span = 0; // the first span that does not end before the column
        for (qsizetype c = 0; c < line.size(); ++c) {
            const QChar ch = line[c];
            const char16_t u = ch.unicode();
            if (u < 0x80) {
                if (u < 0x20 && u != '\t')
                    throw SourceError(fileName, i + 1,
                                      QStringLiteral("control character U+%1 in column %2")
                                          .arg(hex4(u))
                                          .arg(c + 1));
                out.push_back(static_cast<char>(u));
                continue;
            }
            // The index only moves forward, so the spans must be sorted and must not overlap. A
            // span with start 5 and length 3 covers columns 5 to 7 and is passed at column 8.
            // ASCII characters skip this step, so several spans may be passed at once.
            while (span < spans.size() && spans[span].start + spans[span].length <= c)
                ++span;
            const bool isForeign = span < spans.size() && spans[span].start <= c;
            const int codePage = isForeign ? foreignCodePage : 1250;
            const auto& table = upperHalf(codePage);
            const auto it = table.find(u);
            if (it == table.end()) {
                const QString shown =
                    ch.isSurrogate() && c + 1 < line.size() ? QString(line.mid(c, 2)) : QString(ch);
                // The tables hold single UTF-16 units, so a surrogate pair fails at its first
                // half. Joining the halves reports U+1F600 instead of U+D83D.
                const uint code = ch.isHighSurrogate() && c + 1 < line.size()
                                      ? QChar::surrogateToUcs4(ch, line[c + 1])
                                      : uint(u);
                // Where the code pages differ, say which part of the line the column is in.
                const QString place =
                    foreignCodePage == 1250 ? QString()
                    : isForeign ? QStringLiteral(", the code page of the foreign-language text")
                                : QStringLiteral(", the code page of everything but the "
                                                 "foreign-language text");
                throw SourceError(
                    fileName, i + 1,
                    QStringLiteral("\"%1\" (U+%2) in column %3 is not in Windows-%4%5")
                        .arg(shown, hex4(code))
                        .arg(c + 1)
                        .arg(codePage)
                        .arg(place));
            }
            out.push_back(it.value());
        }
        out += "\r\n";
    }
    return out;
}

} // namespace demo
