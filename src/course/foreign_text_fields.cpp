/*
 * Finds where the foreign-language text lies in each line of a course file, as spans of start and
 * length, leaving the line itself untouched. KindOfCourseFile picks the layout from the path, and
 * a ForeignTextReader then takes the lines one by one. For dialogues and text exercises a line's
 * meaning depends on those before it, so a reader serves one file, fed in order from its first
 * line. Byte and UTF-16 lines share the same templates through sizeOf and unitAt. A separate check
 * finds the first character that French writing does not use.
 */
#include "course/foreign_text_fields.h"

#include <QStringList>

namespace {

// The lines of either kind, read unit by unit: a byte, or a UTF-16 unit.
qsizetype sizeOf(std::string_view line) {
    return static_cast<qsizetype>(line.size());
}
qsizetype sizeOf(QStringView line) {
    return line.size();
}
char16_t unitAt(std::string_view line, qsizetype i) {
    // Without the unsigned cast, a byte such as 0xE9 would become 0xFFE9 where char is signed, and
    // no longer equal the unit 0x00E9.
    return static_cast<unsigned char>(line[static_cast<size_t>(i)]);
}
char16_t unitAt(QStringView line, qsizetype i) {
    return line[i].unicode();
}

// Blank as the loaders' Trim counts it: a space or any control character.
template <typename View> bool isBlankAt(View line, qsizetype i) {
    // A no-break space (0xA0) lies above this limit and counts as text.
    return unitAt(line, i) <= u' ';
}

template <typename View> qsizetype find(View line, char16_t unit, qsizetype from) {
    for (qsizetype i = from; i < sizeOf(line); ++i)
        if (unitAt(line, i) == unit) return i;
    return -1;
}

// The fields from position from on, each ended by the separator; the text after the last
// separator is no field.
template <typename View>
std::vector<TextSpan> terminatedFields(View line, qsizetype from, char16_t separator) {
    std::vector<TextSpan> fields;
    // Starts are offsets in the whole line, whatever from was: "ab=c=d" from 0 gives {0, 2} and
    // {3, 1}, and "d" is dropped.
    for (qsizetype end = find(line, separator, from); end >= 0; end = find(line, separator, from)) {
        fields.push_back({from, end - from});
        from = end + 1;
    }
    return fields;
}

// Fields first to last (from 1) of those, leaving out the empty ones.
std::vector<TextSpan> fieldsFromTo(const std::vector<TextSpan>& fields, size_t first, size_t last) {
    std::vector<TextSpan> spans;
    // Empty fields are left out only after numbering, so they do not shift the fields behind them.
    // A line with too few fields simply gives fewer spans.
    for (size_t n = first; n <= last && n <= fields.size(); ++n)
        if (fields[n - 1].length > 0) spans.push_back(fields[n - 1]);
    return spans;
}

template <typename View> std::vector<TextSpan> wholeLine(View line) {
    // An empty line gives no span rather than one of length 0.
    if (sizeOf(line) == 0) return {};
    return {{0, sizeOf(line)}};
}

template <typename View> bool startsWith(View line, std::u16string_view text) {
    if (sizeOf(line) < static_cast<qsizetype>(text.size())) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (unitAt(line, static_cast<qsizetype>(i)) != text[i]) return false;
    return true;
}

// The line, trimmed, is the text.
template <typename View> bool trimmedIs(View line, std::u16string_view text) {
    qsizetype first = 0, last = sizeOf(line);
    while (first < last && isBlankAt(line, first))
        ++first;
    // Stopping at first keeps an all-blank line from running below it; such a line ends with
    // length 0.
    while (last > first && isBlankAt(line, last - 1))
        --last;
    if (last - first != static_cast<qsizetype>(text.size())) return false;
    for (qsizetype i = first; i < last; ++i)
        if (unitAt(line, i) != text[static_cast<size_t>(i - first)]) return false;
    return true;
}

// The sentence and its three variants follow 16 fixed characters.
constexpr qsizetype kSentenceFixedCharacters = 16;
constexpr size_t kSentenceLastVariant = 4;
constexpr size_t kPictureItemForeignField = 4;
constexpr size_t kSpokenTextField = 3;
// A true/false body opens with "true" and "false" in three languages.
constexpr int kTrueFalseTitles = 6;

// The characters of French writing beyond printable ASCII.
const QString kFrenchCharacters = QStringLiteral("àâæçéèêëîïôœùûüÿ"
                                                 "ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ"
                                                 "«»‘’“”–—…\u00A0");

} // namespace

// Letter case, slash direction, empty parts and "." do not matter: "Wpisywania\.\A1.FCS" becomes
// "wpisywania" and "a1.fcs", a typing exercise. A ".." is kept as a part, not resolved.
CourseFileKind KindOfCourseFile(const QString& relativePath) {
    QStringList parts;
    for (const QString& part : QString(relativePath).replace('\\', '/').split('/'))
        if (!part.isEmpty() && part != QStringLiteral(".")) parts << part.toLower();
    // The size test rejects a file called just ".fcs".
    if (parts.size() == 2)
        return parts[0] == QStringLiteral("wpisywania") && parts[1].size() > 4 &&
                       parts[1].endsWith(QStringLiteral(".fcs"))
                   ? CourseFileKind::TypingExercise
                   : CourseFileKind::Other;
    if (parts.size() != 1) return CourseFileKind::Other;
    // The exact lengths below leave room for one edition letter: 3 + 1 + 4 = 8 for the text
    // exercises, 2 + 1 + 10 = 13 for the sentences. So "st_a.txt" matches and "st_ab.txt" is
    // Other.
    const QString& name = parts[0];
    // The edition letter stands in the names of the text exercises and the sentences.
    if (name.size() == 8 && name.startsWith(QStringLiteral("st_")) &&
        name.endsWith(QStringLiteral(".txt")))
        return CourseFileKind::TextExercises;
    if (name.size() == 13 && name.startsWith(QStringLiteral("zd")) &&
        name.endsWith(QStringLiteral("_rozum.txt")))
        return CourseFileKind::Sentences;
    if (name == QStringLiteral("ss_r.t")) return CourseFileKind::Equivalences;
    if (name == QStringLiteral("rozum_pig.txt")) return CourseFileKind::PictureItems;
    if (name == QStringLiteral("dialogi.txt")) return CourseFileKind::Dialogues;
    return CourseFileKind::Other;
}

// A dialogue file opens with a header; the starting role otherwise matters only to text exercises,
// which open where a record may start.
ForeignTextReader::ForeignTextReader(CourseFileKind kind)
    : m_kind(kind),
      m_role(kind == CourseFileKind::Dialogues ? Role::DialogueHeader : Role::RecordStart) {}

template <typename View> std::vector<TextSpan> ForeignTextReader::next(View line) {
    switch (m_kind) {
    case CourseFileKind::Other:
        return {};
    case CourseFileKind::TypingExercise:
    case CourseFileKind::Equivalences:
        return wholeLine(line);
    case CourseFileKind::Sentences:
        // The fields are counted from behind the fixed characters, so field 1 starts at offset 16;
        // a line no longer than that holds none.
        if (sizeOf(line) <= kSentenceFixedCharacters) return {};
        return fieldsFromTo(terminatedFields(line, kSentenceFixedCharacters, u'='), 1,
                            kSentenceLastVariant);
    case CourseFileKind::PictureItems:
        // Only a "//" in the first column marks a comment; with a space before it the line is
        // split like any other.
        if (startsWith(line, u"//")) return {};
        return fieldsFromTo(terminatedFields(line, 0, u'='), kPictureItemForeignField,
                            kPictureItemForeignField);
    case CourseFileKind::Dialogues:
        // Tested only once a spoken line has been read, as ParseDialogues does. Header, line, "*"
        // moves the role to FirstSpokenLine, SpokenLine and back to DialogueHeader.
        if (m_role == Role::SpokenLine && trimmedIs(line, u"*")) {
            m_role = Role::DialogueHeader;
            return {};
        }
        if (m_role == Role::DialogueHeader) {
            m_role = Role::FirstSpokenLine;
            return {};
        }
        m_role = Role::SpokenLine;
        // The span keeps the speaker's label: "r1=1=A: Oui=x=" gives {5, 6}, which covers "A:
        // Oui".
        return fieldsFromTo(terminatedFields(line, 0, u'='), kSpokenTextField, kSpokenTextField);
    case CourseFileKind::TextExercises:
        switch (m_role) {
        // After a header the next two lines are body and parameters whatever they hold; a blank
        // line there is counted, not skipped.
        case Role::ExerciseBody:
            m_role = Role::Parameters;
            return exerciseBody(line);
        case Role::Parameters:
            m_role = Role::RecordStart;
            return {};
        default: {
            // A comment or a blank line where a record may start is skipped; anything else
            // is a header.
            bool blank = true;
            for (qsizetype i = 0; i < sizeOf(line) && blank; ++i)
                blank = isBlankAt(line, i);
            // The blank test comes first because an empty line has no unit 0 to look at.
            if (!blank && unitAt(line, 0) != u'/') m_role = Role::ExerciseBody;
            return {};
        }
        }
    }
    return {};
}

template <typename View> std::vector<TextSpan> ForeignTextReader::exerciseBody(View line) const {
    // The loader trims the body; its type code runs to the first "#".
    qsizetype first = 0, end = sizeOf(line);
    // Trimming only moves the bounds, so spans stay relative to the untrimmed line: " AB#x y" has
    // its "#" at 3 and gives {4, 3}.
    while (first < end && isBlankAt(line, first))
        ++first;
    while (end > first && isBlankAt(line, end - 1))
        --end;
    const qsizetype hash = find(line, u'#', first);
    if (hash < 0 || hash >= end) return {};
    const qsizetype codeLength = hash - first;
    auto codeIs = [&](std::u16string_view code) {
        // Comparing lengths first makes the match exact, so a longer code that merely begins with
        // "TF" is not taken for it.
        if (codeLength != static_cast<qsizetype>(code.size())) return false;
        for (qsizetype i = 0; i < codeLength; ++i)
            if (unitAt(line, first + i) != code[static_cast<size_t>(i)]) return false;
        return true;
    };
    // A typing body names its file.
    if (codeIs(u"WP")) return {};
    qsizetype from = hash + 1;
    if (codeIs(u"TF")) {
        // The column titles are in the interface languages.
        for (int title = 0; title < kTrueFalseTitles; ++title) {
            // Each pass steps over one title and its "#": in "TF#a#b#c#d#e#f#text" from goes from
            // 3 to 15, giving {15, 4}. With fewer than six titles ended there is no span.
            const qsizetype ends = find(line, u'#', from);
            if (ends < 0 || ends >= end) return {};
            from = ends + 1;
        }
    }
    if (from >= end) return {};
    return {{from, end - from}};
}

std::vector<TextSpan> ForeignTextReader::Next(std::string_view line) {
    return next(line);
}

// Positions here count UTF-16 units, in the overload above bytes; they agree when each byte was
// decoded to one unit.
std::vector<TextSpan> ForeignTextReader::Next(QStringView line) {
    return next(line);
}

std::vector<std::vector<TextSpan>> ForeignSpansOfLines(CourseFileKind kind,
                                                       const std::vector<std::string>& lines) {
    // One reader for the whole list, as its role must carry over between lines. Every line adds an
    // entry, if only an empty one, so spans[k] belongs to lines[k].
    ForeignTextReader reader(kind);
    std::vector<std::vector<TextSpan>> spans;
    spans.reserve(lines.size());
    for (const std::string& line : lines)
        spans.push_back(reader.Next(std::string_view(line)));
    return spans;
}

qsizetype FirstCharacterFrenchDoesNotUse(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t u = ch.unicode();
        // Tab is the one control character let through; a line break left in the text would be
        // reported.
        if ((u >= 0x20 && u < 0x7F) || u == u'\t') continue;
        // The test is per UTF-16 unit, so an accent stored as a separate combining mark is
        // reported at the mark. For "été ñ" the result is 4.
        if (!kFrenchCharacters.contains(ch)) return i;
    }
    return -1;
}
