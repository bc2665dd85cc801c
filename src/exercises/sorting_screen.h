#pragma once
// TC_DDForm, the sorting screen: a word bank of up to 40 shuffled words over a table of up to 8
// category columns. The learner drags each word into the column where it belongs (mouse
// press on the word, move, release; the word follows the pointer). The check sends the wrong
// words back, fills in the correct solution and marks every slot where the learner was wrong
// or left a gap; the pointer over a mark shows the learner's word there as a hint ("-" for a
// gap). The words, the columns, what stands where and the check are TSortingState's; the
// screen lays them out in pixels. The frame (pictures, tabs, media button, again, percent,
// storing on close) is TExerciseFrame's.
// By keyboard: Tab or the arrows go over the words, Space picks one up, Tab or the arrows go over
// the columns with room for it (then the bank), Space or Enter drops it there, Escape puts it back.

#include "controls/drag_word.h"
#include "exercises/drag_keyboard.h"
#include "exercises/exercise_frame.h"
#include "exercises/sorting_state.h"

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <array>
#include <string>
#include <vector>

// A drop area: its edges belong to it.
struct TDdRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    bool Contains(QPoint p) const {
        return p.x() >= Left && p.x() <= Right && p.y() >= Top && p.y() <= Bottom;
    }
};

class TC_DDForm : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TC_DDForm(QWidget* parent = nullptr);
    ~TC_DDForm() override;

    // The load step: parses the exercise CurrentExerciseLine, shuffles the words (without
    // reseeding the generator), lays out the word bank and the table and shows the screen.
    void Prepare() override;

    TPaintBox* PaintBox1;   // the instruction
    TContentBox* PaintBox2; // the whole 700x600 area: titles, marks and their hints
    TTransparentButton* btn_ok;
    std::array<TDragWord*, kDdMaxItems> lbl{}; // lbl_1 .. lbl_40 (index k - 1)
    QLabel* lbl_tmp;                           // hidden, measures texts in the words' font

    // The words, the columns and the learner's moves; label k shows word k.
    TSortingState State;
    // Indexed from 1 as the state counts (index 0 unused).
    std::array<QPoint, kDdMaxItems + 1> HomePositions{};
    std::array<TDdRect, kDdMaxCategories + 1> ColumnRects{};
    int ColumnWidth = 0;
    int TableLeft = 0;
    int TableTop = 0;
    int BankTop = 0;
    TDragWord* DraggedLabel = nullptr;

    void PaintBox2Paint(QPainter& painter);
    void PaintBox2MouseMove(QPoint point);
    // Dragging: the press on a word, the pointer moving (form coordinates) and the release
    // (the end position P in form coordinates).
    void lbl_1StartDrag(TDragWord* label);
    void lbl_1DragOver(QPoint formPoint);
    void lbl_1EndDrag(QPoint formPoint);
    void btn_OKClick();

    // The keyboard's walk over the words (walk item k is word k).
    TDragKeyboard* Keyboard;

protected:
    bool FormShortCut(QKeyEvent* key) override;

private:
    void layOutBank();
    // Moves label k to slot s of column c.
    void placeInSlot(int k, int c, int s);
    void sendHome(int k);
    // Moves label k to where the state has word k: its slot, or its place in the bank.
    void placeAsState(int k);
    // Whether a drag over this form position is accepted (background, PaintBox2, the
    // instruction or a word).
    bool acceptsDrop(QPoint formPoint) const;
    // The keyboard: the places word k may go when picked up (columns with room, 0 for the
    // bank), the mark of one of them, and the drop there.
    TKeyboardPlacement::TPlaces placesOf(int k);
    QRect markOf(int k, int target) const;
    void placeByKeyboard(int k, int target);
    // Where column c's title is painted, and the area of the mark of slot s that shows its
    // hint (PaintBox2 coordinates); what a screen reader reads there.
    QRect titleRect(int c) const;
    QRect markArea(int c, int s) const;
    std::vector<TPaintedItem> paintedItems() const;
    // The slot word k would take in column c: the first that is free or its own; 0 when full.
    int landingSlot(int k, int c) const;
    std::vector<int> m_keyPlaces;
    const QImage& tmp_wykrzykniczek;
};
