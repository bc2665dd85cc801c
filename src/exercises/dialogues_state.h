#pragma once
// TDialogiState: the rules of the dialogues screen (TDialogi_Form), which works on one
// recorded dialogue of up to 25 lines on five tabs: 1 Listening, 2 Speaking, 3 Translation,
// 4 Listening Comprehension (some lines are question marks; the learner clicks the one just
// heard) and 5 Drag & Drop (some words are gaps; the learner drags the missing words onto
// them). The state holds the working copy of the lines, the tab's counts and flags, the
// playback marker and its chain, the questions and gaps, and lays the text out in rows; the
// screen (dialogues_screen) paints that layout, plays, records and forwards the learner's
// input. Text is course bytes: the spoken text in the edition's foreign-language code page,
// the translations in Windows-1250.

#include "course/dialogues.h"

#include <QPoint>
#include <functional>
#include <string>
#include <vector>

constexpr int kDialogueRowHeight = 20;
constexpr int kDialogueVisibleRows = 23;
constexpr int kDialogueMaxGaps = 20;
constexpr int kDialogueHoldMsPerCharacter = 70;
// The type code of tab t's results record is kDialogueFirstType + t - 1 ('F' to 'J').
constexpr int kDialogueFirstType = 70;

// Put before a gap's word in a line's text until the word is dropped on it.
inline const std::string kGapMarker = "<!!TU>";

// The playback markers: what the chain of ends of playback does next.
namespace DialogueMarker {
inline const std::string Line = "dialog";            // one line, then stop
inline const std::string Question = "NIC";           // a question's line; nothing follows
inline const std::string All = "dialogi_All";        // the whole dialogue, line after line
inline const std::string ThenModel = "PotemLektor:"; // + the model name, after the learner's
std::string Person(int speaker);                     // "dialogi_A" .. "dialogi_D"
} // namespace DialogueMarker

// A rectangle with its edges included, as the screen's boxes are kept: a point on the right
// or bottom edge is inside.
struct TDialogBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(QPoint point) const;
    bool Empty() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
};

// One line of the working copy.
struct TDialogLine {
    std::string PlaybackName;  // the model name, or "save_" + n + ".wav" for the learner's
    bool Blue = false;         // being played (drawn blue, else black)
    int Speaker = 0;           // 1 to 5, persons A to E
    std::string Label;         // the speaker label before the text's first colon
    std::string Text;          // the text after the colon and the character after it
    std::string Translation;   // Polish
    std::string Model;         // the model name (line field 1)
    std::string RecordingPath; // ProgramDir + "save_" + n once recorded, else empty
    int RecordedState = 1;     // 1 plays the model, 2 the learner's recording
    bool Marked = false;       // the line asked (Translation, Listening Comprehension)
    TDialogBox Box;            // where the line lies in the paint box (not on tab 5)
    int Rows = 0;              // 20-pixel rows the line takes
};

// One gap of Drag & Drop.
struct TDialogGap {
    std::string Word; // the word as in the text (trimmed)
    std::string Bare; // without one final ".", ",", "?", "!" or ";"
    int Line = 0;     // from 1
    bool Solved = false;
    TDialogBox Box; // where its question mark lies in the paint box
};

// What to do next for the playback: nothing, play a file (a model name or "save_n.wav"), or
// hold a line of another person for kDialogueHoldMsPerCharacter per character of its text.
struct TDialogPlayStep {
    enum class Kind { Nothing, Play, Hold };
    Kind What = Kind::Nothing;
    int Line = 0;         // the line played or held (from 1); blue and current
    std::string Name;     // for Play: the playback name
    bool ScrollTo = true; // scroll so that the line is seen first
};

// How the screen measures and where it draws, for the layout.
struct TDialogMetrics {
    // Width in pixels of a text in the paint box's font; polish tells the code page of the
    // bytes (translations are Windows-1250, spoken text the edition's).
    std::function<int(const std::string& bytes, bool polish)> TextWidth;
    int SpeakerPictureWidth = 0; // the text column starts 6 pixels right of it
    int QuestionWidth = 0;       // the question-mark picture
    int QuestionHeight = 0;
    int BoxWidth = 656; // the paint box
    int BoxHeight = 461;
};

// One thing to draw, in paint-box coordinates.
struct TDialogDrawItem {
    enum class Kind { Speaker, Word, Question };
    Kind What = Kind::Word;
    QPoint At;
    int Line = 0;     // from 1
    int Speaker = 0;  // Kind::Speaker: 1 to 5
    std::string Text; // Kind::Word: the word and its blank
    bool Polish = false;
    bool Blue = false;
};

struct TDialogLayout {
    std::vector<TDialogDrawItem> Items;
    // Per line (index 0 unused): the y of its first row in the paint box, as drawn with the
    // current scroll position.
    std::vector<int> LineTops;
    // This layout was the first after a set-up: on tab 5 the gaps were numbered and their
    // words taken from the text, and the word labels are to be shown and laid out.
    bool FirstAfterSetUp = false;
};

class TDialogiState {
public:
    // Whether tab t (1 to 5) is offered: letter t of the dialogue's tab letters is "T", and
    // the Translation tab never in the English edition (1) with interface language 2.
    static bool TabShown(const std::string& tabLetters, int tab, int edition, int langNumber);
    // The translation box of Listening is shown only in the English edition with an interface
    // language other than 2.
    static bool TranslationBoxShown(int edition, int langNumber);
    // The label text of a gap's word: less a final "...", a final or leading double quote
    // and one final ".", ",", "?", "!" or ";", between two blanks on each side.
    static std::string GapLabelText(const std::string& word);
    // The words of a text (FirstWord after FirstWord, each with the blank after it taken
    // away, until the rest is empty when trimmed); each word trimmed.
    static std::vector<std::string> Words(const std::string& text);
    // Gaps a line of that many words gets: 0 for 0 to 3, 1 for 4 to 10, 2 for 11 to 20,
    // 3 for 21 to 800, 0 beyond.
    static int GapsForWordCount(int words);
    // Questions of Listening Comprehension for a dialogue of n lines: n div 3, but 2 for 3 to 5.
    static int QuestionsForLineCount(int lines);
    // Where each word label goes in the panel: labels of these sizes are taken in a random
    // order and placed in rows from (panel left + 2, panel top + 6), 4 pixels apart, a new row
    // when the next would pass the panel's width - 20. Returns the home position of each.
    static std::vector<QPoint> PanelPositions(const std::vector<QPoint>& sizes, QPoint panelTopLeft,
                                              int panelWidth);

    // The dialogue the screen works on. Lines beyond the capacity are not there.
    void Load(const TDialog& dialogue);
    const TDialog& Dialogue() const { return m_dialogue; }
    // The highest speaker number of the dialogue.
    int HighestSpeaker() const;

    // Sets tab t (1 to 5) up: the playback marker, current line, scroll, counts and flags
    // cleared; the working copy rebuilt from the dialogue; on tab 3 a random line asked, on
    // tab 4 the questions drawn (the first is current), on tab 5 the gaps drawn and their
    // markers put into the lines. The next layout is the first after a set-up.
    void SetUpTab(int tab);
    int Tab() const { return m_tab; }
    // The line last chosen in Translation is forgotten (on a tab switch).
    void ForgetTranslationLine() { m_lastTranslationLine = 0; }

    int LineCount() const { return static_cast<int>(m_lines.size()) - 1; }
    const TDialogLine& Line(int n) const { return m_lines[n]; }

    // ---- Layout and scrolling ----
    // Lays the text out for painting with the current scroll position, as drawn each paint:
    // rows of 20 pixels, the speaker's picture at the left, words wrapped 30 pixels before the
    // box's right edge; a marked line of tab 4 is a question mark, a marked line of tab 3 its
    // translation; gaps are question marks. Updates the boxes of lines and gaps, the rows of
    // each line and, after a set-up or a question answered, the greatest scroll position and
    // the scroll buttons.
    TDialogLayout LayOut(const TDialogMetrics& metrics);
    int Scroll() const { return m_scroll; }
    int GreatestScroll() const { return m_greatestScroll; }
    bool UpShown() const { return m_upShown; }
    bool DownShown() const { return m_downShown; }
    // Scrolls so that line n is seen (only when the text is longer than the box). Returns
    // whether the scroll position changed.
    bool ScrollToLine(int n);
    // One row up or down within 0 .. greatest; returns whether it moved.
    bool ScrollUp();
    bool ScrollDown();
    void ScrollToTop() { m_scroll = 0; }
    // The line whose box holds the point (edges included), 0 when none.
    int LineAt(QPoint point) const;

    // ---- Playback ----
    const std::string& Marker() const { return m_marker; }
    void SetMarker(const std::string& marker) { m_marker = marker; }
    int CurrentLine() const { return m_current; }
    // Clears the marker and takes the blue off the current line.
    void StopPlayback();
    // Notes that something was played on tab 1 or 2: right is 1, completed and touched.
    void NotePlayed();
    // The whole dialogue from line 1 (after StopPlayback; the caller scrolls to the top).
    TDialogPlayStep PlayAll();
    // Person s (1 to 4): Nothing when the marker is already theirs; otherwise the marker is
    // set and, for person 1, their first line plays at once; for the others the lines before
    // it are held first, one after the other.
    TDialogPlayStep PlayPerson(int speaker);
    // A click on line n (tabs 1 to 3): that line plays alone; on tab 3 the asked line, once
    // recorded, plays the learner's recording and then the model.
    TDialogPlayStep PlayLine(int n);
    // The chain at the end of a playback, by the marker.
    TDialogPlayStep AfterPlayEnded();
    // The walk of a person's part after the hold of the current line ended.
    TDialogPlayStep AfterHold();
    // The number of pauses of kDialogueHoldMsPerCharacter that hold line n.
    int HoldSteps(int n) const;

    // ---- Recording ----
    // The learner's recording of line n, of that length, was saved at path (ProgramDir +
    // "save_" + n). Longer than 299 ms it replaces the model in playback (on tabs 2 and 3 it
    // also counts: right 1, completed, touched) and true is returned; otherwise nothing
    // changes.
    bool AcceptRecording(int n, int lengthMs, const std::string& path);
    // Switches line n between the model and the learner's recording; only a recorded line.
    void SwitchRecording(int n);

    // ---- Listening Comprehension (tab 4) ----
    // The lines asked still open, in the order they are asked; the current one's place.
    const std::vector<int>& Questions() const { return m_questions; }
    int CurrentQuestion() const; // its line, 0 when none is open
    int QuestionCount() const { return m_questionCount; }
    enum class TAnswer { NotAQuestion, Right, LastRight, Wrong };
    // A click on line n: the current question is right (it shows its text again, leaves the
    // list, and the next question is the one a place further on, counted after the removal);
    // another asked line is wrong; any other line is no answer.
    TAnswer AnswerQuestion(int n);
    // A question was answered right and the scroll needs recounting at the next layout (the
    // line shows its text again and may take more rows).
    bool ScrollRecount() const { return m_scrollRecount; }

    // ---- Drag & Drop (tab 5) ----
    const std::vector<TDialogGap>& Gaps() const { return m_gaps; } // index 0 unused
    int GapCount() const { return static_cast<int>(m_gaps.size()) - 1; }
    enum class TDrop { Right, LastRight, Wrong, MarkerMissing };
    // The word of gap g dropped at a point of the paint box: right when the point lies in gap
    // g's box; its marker leaves the line and the gap is solved. A gap whose marker is no
    // longer in its line changes nothing.
    TDrop DropWord(int g, QPoint point);

    // ---- Counts ----
    void Touch() { m_touched = true; }
    bool Touched() const { return m_touched; }
    bool Completed() const { return m_completed; }
    int Right() const { return m_right; }
    int Wrong() const { return m_wrong; }
    // The percentage of right among right + wrong, rounded (halves to even); 0 for none.
    int Score() const;
    // The type code of the tab's results record: 70 + tab - 1.
    int TypeCode() const { return kDialogueFirstType + m_tab - 1; }

private:
    // Tab t with nothing done: counts, flags, marker, scroll, questions and gaps cleared and
    // the working copy rebuilt.
    void clearTab(int tab);
    void buildWorkingCopy();
    void pickTranslationLine();
    void pickQuestions();
    void pickGaps();
    void setBlue(int n, bool blue);
    TDialogPlayStep stepTo(int n, bool scroll);
    void showScrollButtons();

    TDialog m_dialogue;
    int m_tab = 0;
    std::vector<TDialogLine> m_lines{TDialogLine()}; // index 0 unused
    std::string m_marker;
    int m_current = 0;
    int m_scroll = 0;
    int m_greatestScroll = 0;
    bool m_upShown = false;
    bool m_downShown = false;
    bool m_relayout = false;
    bool m_scrollRecount = false;
    // A person's walk has not reached their first line yet: its holds do not scroll.
    bool m_walking = false;
    int m_right = 0;
    int m_wrong = 0;
    bool m_completed = false;
    bool m_touched = false;
    int m_lastTranslationLine = 0;
    std::vector<int> m_questions;
    int m_questionIndex = 0; // from 0 in m_questions
    int m_questionCount = 0;
    std::vector<TDialogGap> m_gaps{TDialogGap()};
    int m_solved = 0;
};
