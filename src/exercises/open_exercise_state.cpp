/*
 * Keeps the rules of an open exercise apart from its screen: which exercise is open, where its
 * picture and task go, how the task wraps, how the answer is packed and where its draft lives. One
 * of the two Open calls sets the number, picture and task that the layout and Identifier work
 * from. Drafts need SetDraftFile first; with an empty path, loading, saving and dropping do
 * nothing. Widths come from a function the caller passes in, so the wrapping needs no font or
 * window here.
 */
#include "exercises/open_exercise_state.h"

#include "base/text_helpers.h"
#include "course/content.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>

namespace {

const std::string kLineBreakWord = "<BR>";

} // namespace

// ---- Opening ----------------------------------------------------------------------------------

bool TOtwarteState::OpenLocal(int n, const std::vector<TOtwarte>& exercises) {
    // Exercises count from 1, so n = 1 is element 0. The test comes before any member is written,
    // which leaves the open exercise intact on failure.
    if (n < 1 || n > static_cast<int>(exercises.size())) return false;
    const TOtwarte& exercise = exercises[static_cast<size_t>(n - 1)];
    m_number = n;
    m_localIdentifier = exercise.Identifier;
    m_picture = Trim(exercise.Picture);
    m_task = exercise.Task;
    return true;
}

void TOtwarteState::OpenFromServer(int number, const TFetchedOpenExercise& exercise) {
    m_number = number;
    m_localIdentifier = 0;
    m_picture = Trim(exercise.Picture);
    m_task = exercise.Task;
}

std::string TOtwarteState::Identifier() const {
    // A server exercise is known by its number, a local one by the identifier from the course, not
    // by its place in the list. The draft's file name and the sent answer both use this.
    return std::to_string(FromServer() ? m_number : m_localIdentifier);
}

// ---- Layout -----------------------------------------------------------------------------------

TOpenLayout TOtwarteState::LayoutOf(const std::string& picture, const std::string& task) {
    // A name of blanks counts as no picture. With neither picture nor task the result is still
    // NoPicture, which shows an empty task box.
    if (Trim(picture).empty()) return TOpenLayout::NoPicture;
    return Trim(task).empty() ? TOpenLayout::PictureOnly : TOpenLayout::PictureAndTask;
}

TOpenGeometry TOtwarteState::GeometryOf(TOpenLayout layout) {
    TOpenGeometry g;
    switch (layout) {
    case TOpenLayout::NoPicture:
        g.TaskShown = true;
        g.Task = QRect(20, 32, 617, 225);
        break;
    case TOpenLayout::PictureAndTask:
        g.PictureShown = true;
        g.Picture = QRect(20, 32, 293, 225);
        g.TaskShown = true;
        g.Task = QRect(328, 32, 309, 225);
        break;
    case TOpenLayout::PictureOnly:
        g.PictureShown = true;
        g.Picture = QRect(20, 32, 665, 225);
        break;
    }
    return g;
}

TTaskLayout TOtwarteState::LayOutTask(int boxWidth, int boxHeight, const TTextWidth& width) const {
    return LayOutTask(m_task, ScrollOffset(), boxWidth, boxHeight, width);
}

TTaskLayout TOtwarteState::LayOutTask(const std::string& task, int scrollOffset, int boxWidth,
                                      int boxHeight, const TTextWidth& width) {
    TTaskLayout layout;
    int x = 0;
    // The offset moves the starting line, and every later line follows from it; an offset of -2
    // puts the first line two line heights above the box.
    int y = kLineHeight * scrollOffset;
    std::string rest = task;
    while (!Trim(rest).empty()) {
        const std::string word = FirstWord(rest);
        // The word goes together with the character after it.
        rest.erase(0, std::min(rest.size(), word.size() + 1));
        const int w = width(word);
        const bool lineBreak = word == kLineBreakWord;
        // The fit is tested without the trailing space, though x advances with it, so a space
        // alone never pushes a word down. A break word starts a new line even where there is room,
        // and is not itself placed.
        if (x + w > boxWidth - kRightMargin || lineBreak) {
            x = 0;
            y += kLineHeight;
        }
        if (lineBreak) continue;
        layout.Words.push_back({word, x, y});
        x += width(word + " ");
    }
    layout.LastY = y;
    // True when the last line starts too low to fit whole in the box; a line starting exactly at
    // boxHeight - kLineHeight still fits.
    layout.DownShown = y > boxHeight - kLineHeight;
    return layout;
}

// ---- The answer -------------------------------------------------------------------------------

std::vector<std::string> TOtwarteState::AnswerLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        // Empty lines inside the text are kept, but a final line end adds none: "a\r\n\r\nb\r\n"
        // gives "a", "" and "b".
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

std::string TOtwarteState::AnswerLine(const std::string& storedName,
                                      const std::vector<std::string>& lines) {
    // The last line gets a break word too: name "Ala" with lines "x" and "y" gives
    // "Ala#x<BR>y<BR>".
    std::string line = storedName + "#";
    for (const std::string& l : lines)
        line += l + kLineBreakWord;
    return line;
}

TFetchedOpenExercise TOtwarteState::ReadServerExercise(const std::vector<std::string>& lines) {
    TFetchedOpenExercise exercise;
    // The third line names the picture after a prefix of four characters; a shorter line, or a
    // file of fewer than three lines, leaves the picture empty.
    if (lines.size() >= 3 && lines[2].size() > 4) exercise.Picture = Trim(lines[2].substr(4));
    // The task starts at the fourth line. The spaces round the break word let LayOutTask find it
    // as a word of its own.
    for (size_t i = 3; i < lines.size(); ++i)
        exercise.Task += lines[i] + " " + kLineBreakWord + " ";
    return exercise;
}

// ---- Drafts -----------------------------------------------------------------------------------

std::string TOtwarteState::DraftFileName(const std::string& identifier, bool network,
                                         const std::string& userName) {
    std::string name = "otw_" + identifier;
    if (network) {
        static const char digits[] = "0123456789abcdef";
        name += "_";
        // Each byte of the name becomes two hex digits, so any character can stand in a file name
        // and different users get different files: identifier 12 and user "Ab" give
        // "otw_12_4162.szkic". The cast keeps bytes above 127 from giving a negative index.
        for (const char c : userName) {
            const auto byte = static_cast<unsigned char>(c);
            name += digits[byte >> 4];
            name += digits[byte & 0x0F];
        }
    }
    return name + ".szkic";
}

void TOtwarteState::SetDraftFile(const std::string& path) {
    m_draftFile = path;
    // A newly opened exercise may report a failed save once again.
    m_draftFailureTold = false;
}

std::optional<QString> TOtwarteState::LoadDraft() const {
    if (m_draftFile.empty()) return std::nullopt;
    const std::optional<std::string> bytes = ReadFileBytes(m_draftFile);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

QString TOtwarteState::SaveDraft(const QString& text) {
    if (m_draftFile.empty()) return {};
    // Clearing the box deletes the draft instead of leaving an empty file.
    if (text.isEmpty()) {
        DropDraft();
        return {};
    }
    try {
        const QByteArray utf8 = text.toUtf8();
        WriteFileAtomic(m_draftFile,
                        std::string(utf8.constData(), static_cast<size_t>(utf8.size())));
        return {};
    } catch (const FileError& error) {
        // Later failures stay silent until SetDraftFile is called again.
        if (m_draftFailureTold) return {};
        m_draftFailureTold = true;
        return QString::fromUtf8("Nie można zapisać szkicu odpowiedzi w pliku %1: %2\n"
                                 "Odpowiedź zostaje w oknie, ale po jego zamknięciu przepadnie, "
                                 "jeśli nie zostanie wysłana.")
            .arg(ResolvePath(m_draftFile), QString::fromStdString(error.what()));
    }
}

void TOtwarteState::DropDraft() {
    if (m_draftFile.empty()) return;
    const QString local = ResolvePath(m_draftFile);
    // A draft that was never written is no error.
    if (QFile::exists(local)) QFile::remove(local);
    InvalidateFolderOf(local);
}
