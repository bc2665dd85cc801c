#pragma once
// TRozumienieState: the rules of the picture-comprehension screen. An exercise is a list of
// item keys; each item (an entry of rozum_pig.txt) is a recording, its text in the course
// language and in Polish, and three pictures, the right one first, shuffled when the exercise
// opens. The learner clicks the picture that matches the recording; an item answered right,
// or tried three times, leaves the round, and the others come back until none is left.
// The state holds the items, the current one, the tallies and the score; the screen
// (picture_comprehension_screen) shows the pictures and marks, plays the recordings and
// forwards the clicks. Text is course bytes, as read.

#include <array>
#include <string>
#include <vector>

struct TRozumienieZdanie;

// One item of the open exercise, as the screen shows it (after the shuffle).
struct TRozumienieItem {
    std::string Key;
    std::string Recording;   // file name under ProgramDir + "rozumienia_wav_r\" (field 2 + ".wav")
    std::string ForeignText; // field 4, in the course language
    std::string PolishText;  // field 3
    std::array<std::string, 3> Pictures; // picture names, places 1 to 3 at index 0 to 2
    int RightPicture = 1;                // the place (1 to 3) of the right picture
    int Tries = 0;                       // clicks on a picture for this item
    bool Solved = false;                 // answered right
    // Solved, or tried kTriesOut times: the item takes no further part in the round.
    bool OutOfRound() const;
};

// What opening an exercise found in its key list, for what the learner is told.
struct TRozumienieOpening {
    int Listed = 0;                   // keys in the list
    int Used = 0;                     // keys looked up: the first kMaxItems of them
    std::vector<std::string> Missing; // keys looked up that no entry has, in list order
};

class TRozumienieState {
public:
    static constexpr int kMaxItems = 20;
    static constexpr int kTriesOut = 3;

    enum class TClick {
        Ignored, // the item was answered already, or the place is not a picture
        Right,
        Wrong,
    };

    // The keys of a key list: every piece before an "=" in turn; the splitting stops where
    // what remains is blank. A last piece with no "=" after it counts as a key too.
    static std::vector<std::string> SplitKeys(const std::string& keyList);

    // Opens an exercise: right = wrong = score = 0, touched and completed cleared, item 1
    // current. Of the keys the first kMaxItems are looked up in the entries (the last entry
    // with the same key wins); a key no entry has is left out. Each item's pictures are
    // shuffled with the program's random generator.
    TRozumienieOpening Open(const std::vector<std::string>& keys,
                            const std::vector<TRozumienieZdanie>& entries);

    int ItemCount() const;                    // N
    const TRozumienieItem& Item(int n) const; // n from 1
    int Current() const;                      // from 1; 0 with no items
    const TRozumienieItem& CurrentItem() const;

    // A click on picture place 1 to 3 of the current item. Sets touched in every case; an
    // answered item takes no more clicks. Counts the try and right or wrong, and scores.
    TClick Click(int place);
    // The current item was clicked since it was shown; the next button is offered.
    bool Answered() const;
    // After the current item's last click: its texts are shown (it left the round), and,
    // after a wrong click, the right picture is marked too (its third try).
    bool TextsShown() const;
    bool RightShownAfterWrong() const;

    // Moves on from an answered item: when every item has left the round, sets completed
    // and returns false (the screen closes); otherwise steps forward from the current item,
    // wrapping from N to 1, to the next item still in the round, and returns true.
    bool Next();

    int Right() const;
    int Wrong() const;
    // right / (N + wrong) x 100, rounded half to even; 0 with no items.
    int Score() const;
    bool Completed() const;
    bool Touched() const;

private:
    void shuffle(TRozumienieItem& item);
    void score();

    std::vector<TRozumienieItem> m_items;
    int m_current = 0;
    int m_right = 0;
    int m_wrong = 0;
    int m_score = 0;
    bool m_completed = false;
    bool m_touched = false;
    bool m_answered = false;
    TClick m_last = TClick::Ignored;
};
