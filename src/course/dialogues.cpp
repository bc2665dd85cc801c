/*
 * Turns the lines of the dialogue file into TDialog records. One index runs through the lines: the
 * outer loop takes a header, the inner loop takes spoken lines until a "*" follows one, and the
 * finished record is appended. Any fault throws, so the caller gets the full list or none.
 */
#include "course/dialogues.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "course/course_parsing.h"

std::string DialoguesFileName() {
    return G.ProgramDir + "dialogi.txt";
}

namespace {

// The trimmed "=" terminated fields of a header or line record.
std::vector<std::string> TrimmedFields(const std::string& line) {
    auto fields = TerminatedFields(line, '=');
    for (auto& field : fields)
        field = Trim(field);
    return fields;
}

} // namespace

std::vector<TDialog> ParseDialogues(const std::vector<std::string>& lines,
                                    const std::string& file) {
    std::vector<TDialog> dialogues;
    size_t i = 0;
    while (i < lines.size()) {
        // Taken before i advances, so header faults and later messages about this dialogue name
        // the header's own line, counted from 1.
        const int headerLine = static_cast<int>(i + 1);
        if (dialogues.size() >= kDialogueCapacity)
            throw CourseFileError(file, headerLine,
                                  "Za dużo dialogów (najwyżej " +
                                      std::to_string(kDialogueCapacity) + ").");
        // Blank lines are not skipped: one standing here, even at the end of the file, is read as
        // a header and fails on its empty group field.
        const auto header = TrimmedFields(lines[i++]);
        TDialog dialog;
        dialog.PictureCode = FieldAt(header, 1);
        dialog.NameKey = FieldAt(header, 2);
        dialog.Field3 = FieldAt(header, 3);
        dialog.Field4 = FieldAt(header, 4);
        dialog.Group =
            IntegerField(FieldAt(header, 5), file, headerLine, "pole 5 nagłówka dialogu (grupa)");
        dialog.Level =
            IntegerField(FieldAt(header, 6), file, headerLine, "pole 6 nagłówka dialogu (poziom)");
        dialog.Tabs = FieldAt(header, 7);
        dialog.Layout =
            IntegerField(FieldAt(header, 8), file, headerLine, "pole 8 nagłówka dialogu (układ)");

        // At least one line record; "*" is looked for only after a line record.
        for (;;) {
            if (i >= lines.size())
                throw CourseFileError(
                    file, static_cast<int>(lines.size()),
                    "Plik kończy się przed wierszem „*” dialogu z wiersza " +
                        std::to_string(headerLine) +
                        ": brakujący wiersz czytany jako pusty nie ma numeru osoby.");
            const int at = static_cast<int>(i + 1);
            // Checked before the fixed arrays are indexed. A "*" after the 25th line has already
            // ended the loop below, so exactly 25 lines are accepted.
            if (static_cast<size_t>(dialog.LineCount) >= kDialogueLineCapacity)
                throw CourseFileError(file, at,
                                      "Za dużo kwestii w dialogu z wiersza " +
                                          std::to_string(headerLine) + " (najwyżej " +
                                          std::to_string(kDialogueLineCapacity) + ").");
            // A "*" directly after the header lands here as a spoken line and fails, having no
            // speaker field.
            const auto fields = TrimmedFields(lines[i++]);
            // The count so far is the next free index: after two lines, the third goes to index 2.
            const size_t n = static_cast<size_t>(dialog.LineCount);
            dialog.Recording[n] = FieldAt(fields, 1);
            dialog.Speaker[n] =
                IntegerField(FieldAt(fields, 2), file, at, "pole 2 kwestii (osoba)");
            dialog.Text[n] = FieldAt(fields, 3);
            dialog.Translation[n] = FieldAt(fields, 4);
            ++dialog.LineCount;
            // Only peeks at the next line; unless it is "*", i stays put and the next pass reads
            // it as a spoken line.
            if (i < lines.size() && Trim(lines[i]) == "*") {
                ++i;
                break;
            }
        }
        dialogues.push_back(std::move(dialog));
    }
    return dialogues;
}
