#pragma once
// TC_DefForm, the definitions screen: up to 12 definitions in a list, each with an empty slot on
// its left, and the matching words, shuffled, in a word bank above. The learner drags each word
// into the slot of its definition. The check marks every slot that does not hold its own
// word (with the learner's word, or "-", as the mark's hint) and then moves every word into
// its own slot. The items, the moves and the check are TDefinitionsState's; the screen lays
// them out and paints them. The frame (pictures, tabs, media button, again, percent, storing
// on close) is TExerciseFrame's.
// By keyboard: Tab or the arrows go over the words, Space picks one up, Tab or the arrows go over
// the slots free for it (then the bank), Space or Enter puts it there, Escape puts it back.

#include "controls/drag_word.h"
#include "exercises/definitions_state.h"
#include "exercises/drag_keyboard.h"
#include "exercises/exercise_frame.h"

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <array>
#include <string>
#include <vector>

class TShape;

class TC_DefForm : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TC_DefForm(QWidget* parent = nullptr);
    ~TC_DefForm() override;

    // The load step: parses the exercise CurrentExerciseLine, shuffles the words into the
    // word bank, places the controls and shows the screen.
    void Prepare() override;

    TPaintBox* PaintBox1; // the instruction
    TPaintBox* DxRamka;   // the definitions
    TTransparentButton* btn_sprawdz;
    // Set k (index k - 1): the word label lbl_k (tag k), the slot podkl_k with its frame
    // shpk and its dash mys_k, and the mark image img_k. Slot d belongs to definition d.
    std::array<TDragWord*, kDfMaxItems> lbl{};
    std::array<QLabel*, kDfMaxItems> podkl{};
    std::array<TShape*, kDfMaxItems> shp{};
    std::array<TShape*, kDfMaxItems> mys{};
    std::array<TMImage*, kDfMaxItems> img{};

    // The definitions, the words on the labels, which word stands in which slot and the
    // check; the labels, slots and marks show it.
    TDefinitionsState State;

    // Label k's place in the word bank (index k - 1).
    std::array<QPoint, kDfMaxItems> HomePositions{};
    int WidestWord = 0;
    TDragWord* DraggedLabel = nullptr;

    void DxRamkaPaint(QPainter& painter);
    // Dragging label k: the start, the pointer over the window at a point, the end with the
    // pointer at a point within the label.
    void lbl_1StartDrag(int k);
    void lbl_1DragOver(QPoint inWindow);
    void lbl_1EndDrag(int k, QPoint inLabel);
    void btn_sprawdzClick();

    // How long a hint stays up on this screen (the marks' hints are read at leisure).
    static constexpr int kHintPause = 20000;

    // The keyboard's walk over the words (walk item k is label k).
    TDragKeyboard* Keyboard;

protected:
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    bool acceptsDrop(const QWidget* target) const;
    // The definitions as a screen reader reads them, where they are painted.
    std::vector<TPaintedItem> definitionItems() const;
    void centreInSlot(int k, int d);
    // The keyboard: the places label k may go when picked up (the slots free for it, 0 for
    // the bank), the mark of one of them, and the drop there.
    TKeyboardPlacement::TPlaces placesOf(int k);
    QRect markOf(int k, int target) const;
    void placeByKeyboard(int k, int target);
    std::vector<int> m_keyPlaces;
    const QImage& tmp_wykrzykniczek;
};
