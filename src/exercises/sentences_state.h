#pragma once
// TZdaniaState: the rules of the sentences screen, which drills one package of recorded
// sentences on three tabs: Puzzle (the shuffled words are put in order), Dictation (the
// sentence is heard and typed) and Translation (the sentence is heard, then shown with its
// Polish translation, and the learner says whether they knew it). The state holds the drill
// order, the current sentence, the Puzzle words and the tallies; the screen
// (sentences_screen) paints, plays the recordings and forwards the learner's input.
// Text is course bytes (the foreign-language code page of the edition).

#include <array>
#include <string>
#include <vector>

constexpr int kZdMaxSentences = 20; // a package holds at most this many on the screen
constexpr int kZdMaxWords = 199;    // a Puzzle sentence holds at most this many words

// The blank slot after the last Puzzle word: a target for dropping a word at the end.
inline const std::string kZdTrailingSlot = "     ";

enum class TZdMode { None = 0, Dictation = 1, Puzzle = 2, Translation = 3 };

// One sentence of the package as the screen uses it.
struct TZdSentence {
    std::string Text;                 // the sentence, its first accepted form, the Puzzle model
    std::array<std::string, 4> Forms; // the accepted forms; Forms[0] is Text
    int FormCount = 1;                // 1 to 4
    std::string Translation;          // Polish (Windows-1250)
    std::string Recording;            // file name under MediaDir + "bsgram\"
};

class TZdaniaState {
public:
    // The tab codes towards the caller and the stores: '2' Puzzle, '3' Dictation,
    // '4' Translation; any other code is None, whose code is '0'. The tab number is the code
    // minus '1'.
    static TZdMode ModeOfTabCode(char code);
    static char TabCodeOf(TZdMode mode);
    static int TabNumberOf(TZdMode mode);

    // The package's sentences in package order, at most kZdMaxSentences (more are cut off).
    void Load(std::vector<TZdSentence> sentences);
    int SentenceCount() const; // N

    // Starts a tab: a new drill order, right = wrong = 0, completed and touched cleared,
    // position 1, and the first sentence set up for the mode.
    void StartTab(TZdMode mode);
    TZdMode Mode() const;

    // The drill order: place k (from 1) holds the package slot (from 1) asked at position k.
    // Places hold 1..N; for N of at least 2, exactly N swaps of two different places drawn
    // with the program's random generator.
    const std::vector<int>& Order() const; // index 0 unused
    int Position() const;                  // from 1
    bool Solved(int position) const;
    const TZdSentence& Current() const; // the sentence at the current position

    // From the current position, steps forward (wrapping from N to 1) to the next position
    // whose sentence is not solved, and sets it up for the current mode.
    void NextSentence();

    // ---- Puzzle ----
    // The slots in display order: the words, then kZdTrailingSlot. Index 0 unused.
    const std::vector<std::string>& Slots() const;
    int WordCount() const;
    int SlotCount() const; // WordCount() + 1
    // The word picked up for moving (from 1), 0 when none.
    int Picked() const;
    // Picks word p up (1..WordCount); the trailing slot cannot be picked.
    void Pick(int p);
    void CancelPick();
    // Moves the picked word to slot t (from 1): before t when t is before it, to t - 1 when
    // t is after the word after it; on itself or the next slot nothing moves. Picked
    // becomes 0 in every case.
    void DropOn(int t);
    // The slots joined, each followed by one blank, trimmed: what the learner built.
    std::string BuiltSentence() const;

    // ---- Checking ----
    // Sets touched. Puzzle: the built sentence against the model, exactly (case and
    // punctuation count). Returns whether it was right and counts it.
    bool CheckPuzzle();
    // Dictation: the typed text against the accepted forms with the sentence judging of the
    // course (normalisation, case and punctuation by the learner's settings, equivalences).
    bool CheckDictation(const std::string& typed);
    // Translation: the learner says whether they knew it.
    void JudgeTranslation(bool knewIt);

    // After a Dictation or Puzzle check, until the next sentence is set up.
    bool Answered() const;
    bool Touched() const;
    void Touch();
    int Right() const;
    int Wrong() const;
    bool Completed() const; // every sentence answered right on this tab
    // right * 100 / (N + wrong) in floating point; shown truncated, stored rounded (halves
    // to even).
    double Percentage() const;
    int ShownPercent() const;
    int Score() const;
    int StillToSolve() const; // N - right
    // The last wrong Dictation text or Puzzle order; empty after a right answer.
    const std::string& WrongAnswer() const;

private:
    void setUp();
    void shufflePuzzle();
    void count(bool right);

    std::vector<TZdSentence> m_sentences;
    TZdMode m_mode = TZdMode::None;
    std::vector<int> m_order{0};
    std::vector<bool> m_solved;
    int m_position = 1;
    std::vector<std::string> m_slots{std::string()};
    int m_picked = 0;
    bool m_answered = false;
    bool m_touched = false;
    bool m_completed = false;
    int m_right = 0;
    int m_wrong = 0;
    std::string m_wrongAnswer;
};
