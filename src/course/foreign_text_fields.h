#pragma once
// Which parts of a course file are written in the course's foreign language.
//
// Course files are Windows-1250, but the French edition writes its foreign-language texts in
// Windows-1252 (ForeignCodePage), which has the à, è, ù, ê, û, ï and œ that French needs.
// Polish texts (instructions, translations, names, messages) stay Windows-1250 in every
// edition, so one line may hold both: the demo generator encodes each line's foreign spans in
// the edition's foreign code page and the rest in Windows-1250, and the course checker decodes
// them the same way. This is the one place that says which spans those are.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

enum class CourseFileKind {
    Other,          // interface and Polish texts only
    TextExercises,  // St_<letter>.txt: the exercise bodies after their type code, but for the
                    // six column titles of a true/false body and a typing body's file name
    TypingExercise, // Wpisywania/<name>.fcs: every line
    Sentences,      // zd<letter>_rozum.txt: fields 1 to 4 (the sentence and its variants)
    Equivalences,   // ss_r.t: every line
    PictureItems,   // rozum_pig.txt: field 4 of every item
    Dialogues,      // dialogi.txt: field 3 (the spoken text) of every line record
};

// The kind of a course file from its path relative to the course folder. Names are compared
// in any letter case; folders may be separated by "/" or "\". Files the program reads from
// other folders than these are Other.
CourseFileKind KindOfCourseFile(const QString& relativePath);

// A run of a line: its first position (from 0) and its length.
struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextSpan&) const = default;
};

// Reads the lines of one file in order, from its first line, telling their roles apart as
// the program's loader does (a text exercise's body is the line after its header, a
// dialogue's header is the line after a "*"), and gives the foreign spans of each line.
// Lines may be given as the bytes of the file or as the decoded lines of a source file:
// every separator is ASCII, so positions count alike in bytes and in UTF-16 units for any
// text a single-byte code page can hold. A field counts only when its separator ends it, as
// the loaders read it; spans are never empty.
class ForeignTextReader {
public:
    explicit ForeignTextReader(CourseFileKind kind);

    std::vector<TextSpan> Next(std::string_view line);
    std::vector<TextSpan> Next(QStringView line);

private:
    // Where the next line stands in a record of a file read record by record.
    enum class Role {
        RecordStart,     // a text exercise's header, or a comment or blank line before it
        ExerciseBody,    // the line after a text exercise's header
        Parameters,      // the line after its body
        DialogueHeader,  // the first line, and the line after a "*"
        FirstSpokenLine, // the line after a dialogue's header: always a line record
        SpokenLine,      // after a line record: another one, or the "*" ending the dialogue
    };

    template <typename View> std::vector<TextSpan> next(View line);
    template <typename View> std::vector<TextSpan> exerciseBody(View line) const;

    CourseFileKind m_kind;
    Role m_role;
};

// The foreign spans of every line of a file, in the order of the lines.
std::vector<std::vector<TextSpan>> ForeignSpansOfLines(CourseFileKind kind,
                                                       const std::vector<std::string>& lines);

// -1 when every character of the text is one French writing uses: printable ASCII, the tab,
// the letters àâæçéèêëîïôœùûüÿ and their capitals, « » ‘ ’ “ ” – — …, and the no-break space.
// Otherwise the position of the first other character.
qsizetype FirstCharacterFrenchDoesNotUse(const QString& text);
