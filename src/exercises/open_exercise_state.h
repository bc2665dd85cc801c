#pragma once
// TOtwarteState: the rules of the open-exercise screen (TOtwarteForm). An open exercise is a
// task (words separated by blanks, "<BR>" words breaking lines) with or without a picture,
// and a free answer that goes to the teacher through the class server; nothing is scored.
// Local exercises come from otwarte.txt of the course (numbers below 2000), the others from
// the class server, which leaves them in the learner's folder as otwarte.txt. The state holds
// the exercise as opened, chooses the places of the picture and the task, lays the task's
// words out, builds the answer line and keeps the learner's draft so that an answer is never
// lost. Text is course bytes (Windows-1250); the draft is UTF-8 text.

#include "users/classroom_records.h"

#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TOtwarte;

// Where the picture and the task stand.
enum class TOpenLayout {
    NoPicture,      // the task alone, in the wide box
    PictureAndTask, // the picture on the left, the task on its right
    PictureOnly,    // the picture over the whole width, no task box
};

struct TOpenGeometry {
    bool PictureShown = false;
    QRect Picture; // img_picture, when shown
    bool TaskShown = false;
    QRect Task; // pb, when shown
};

// A word of the task and where it is drawn in the task box (its top-left corner).
struct TPlacedWord {
    std::string Text; // drawn followed by a blank
    int X = 0;
    int Y = 0;
};

struct TTaskLayout {
    std::vector<TPlacedWord> Words;
    int LastY = 0;          // the top of the last line
    bool DownShown = false; // the text is taller than the box: btn_dn is shown
};

// The width in pixels of a text of course bytes, in the task's font.
using TTextWidth = std::function<int(const std::string& bytes)>;

// What a server-held exercise's otwarte.txt gives.
struct TFetchedOpenExercise {
    std::string Picture; // a file name in the learner's folder; empty for none
    std::string Task;
};

class TOtwarteState {
public:
    static constexpr int kLineHeight = 16;
    static constexpr int kRightMargin = 10; // a word may not come closer to the box's right edge

    // Local exercise n (exercises[n - 1]). False, and nothing changed, when there is no such
    // exercise.
    bool OpenLocal(int n, const std::vector<TOtwarte>& exercises);
    // A server-held exercise under its number (2000 or more), as its file gave it.
    void OpenFromServer(int number, const TFetchedOpenExercise& exercise);

    int Number() const { return m_number; }
    bool FromServer() const { return m_number >= kFirstServerOpenExercise; }
    const std::string& Task() const { return m_task; }
    const std::string& Picture() const { return m_picture; } // trimmed
    // The scroll arrows have no action: the task is always shown from its first line.
    int ScrollOffset() const { return 0; }
    // What the answer is sent under (after "otw_"): a server-held exercise's own number, a
    // local one's field 1.
    std::string Identifier() const;
    TOpenLayout Layout() const { return LayoutOf(m_picture, m_task); }

    // The layout by the picture's name and the task: without a picture the task alone;
    // with one, picture and task, or the picture alone when the task is blank.
    static TOpenLayout LayoutOf(const std::string& picture, const std::string& task);
    static TOpenGeometry GeometryOf(TOpenLayout layout);

    // The task's words placed in a box of that size. Words are taken one at a time up to the
    // first blank (the blank goes with the word) until what is left is blank. A word that
    // would come closer than kRightMargin to the right edge, and every "<BR>", start a new
    // line; "<BR>" itself is not drawn. Each word is followed by a blank.
    TTaskLayout LayOutTask(int boxWidth, int boxHeight, const TTextWidth& width) const;
    static TTaskLayout LayOutTask(const std::string& task, int scrollOffset, int boxWidth,
                                  int boxHeight, const TTextWidth& width);

    // The lines of the answer box's text (bytes): as many as the box shows, so that an empty
    // box has none and a final line end adds none.
    static std::vector<std::string> AnswerLines(const std::string& text);
    // The line sent to the class server: the unit's stored name, "#", then every line of the
    // answer followed by "<BR>".
    static std::string AnswerLine(const std::string& storedName,
                                  const std::vector<std::string>& lines);

    // The exercise in a server's otwarte.txt: lines 1 and 2 skipped, line 3 without its first
    // four characters names the picture, and every further line followed by " <BR> " makes
    // the task.
    static TFetchedOpenExercise ReadServerExercise(const std::vector<std::string>& lines);

    // ---- Drafts -------------------------------------------------------------------------
    // The answer box is written to a draft file in the learner's folder on every change and
    // comes back when the same exercise opens again; the draft goes once the server took
    // the answer. In network mode the folder is shared by every learner of the computer, so
    // the name carries the user name (its bytes in hexadecimal).
    static std::string DraftFileName(const std::string& identifier, bool network,
                                     const std::string& userName);

    // The draft file of the exercise now open; setting it starts a new opening, in which a
    // failing write is told once.
    void SetDraftFile(const std::string& path);
    const std::string& DraftFile() const { return m_draftFile; }
    // The draft's text, or nothing when there is none or it cannot be read.
    std::optional<QString> LoadDraft() const;
    // Writes the text as the draft (an empty text removes it). Returns what to tell the
    // learner: the failure's text the first time a write fails in this opening, else empty.
    QString SaveDraft(const QString& text);
    // Removes the draft (the server took the answer).
    void DropDraft();

private:
    int m_number = 0;
    int m_localIdentifier = 0;
    std::string m_picture;
    std::string m_task;
    std::string m_draftFile;
    bool m_draftFailureTold = false;
};
