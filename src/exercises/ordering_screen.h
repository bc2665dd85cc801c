#pragma once
// TC_DDVForm, the ordering screen: up to 14 words, phrases or sentences in one column of rows, in
// shuffled order. The learner drags them up and down; dropping an item on a row puts it
// there and shifts the items between its old and its new row by one. The check marks every
// row that holds a wrong item (with that item as the mark's hint) and then puts every item
// in its correct row. The items, their rows, the moves and the check are TOrderingState's;
// the screen lays them out in pixels. The frame (pictures, tabs, media button, again,
// percent, storing on close) is TExerciseFrame's.
// By keyboard: Tab or the arrows go over the rows, Space picks an item up, Tab or the arrows
// choose the row it goes to (a bar shows where), Space or Enter puts it there, Escape back.

#include "controls/drag_word.h"
#include "exercises/drag_keyboard.h"
#include "exercises/exercise_frame.h"
#include "exercises/ordering_state.h"

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <array>
#include <string>

class TMImage;

class TC_DDVForm : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TC_DDVForm(QWidget* parent = nullptr);
    ~TC_DDVForm() override;

    // The load step: parses the exercise CurrentExerciseLine, shuffles the items, places the
    // column and the labels and shows the screen.
    void Prepare() override;

    // Rows, items, labels and marks count from 1 as on the screen; index k - 1 holds k.
    static constexpr int kRowHeight = 25;

    TPaintBox* PaintBox1; // the instruction
    TPaintBox* PaintBox2; // the 700x600 area on which the column is drawn
    TTransparentButton* btn_ok;
    std::array<TDragWord*, kDvMaxItems> lbl{}; // lbl_1 .. lbl_14: label k shows item k
    QLabel* lbl_tmp;                           // hidden: measures the item texts
    std::array<TMImage*, kDvMaxItems> img{};   // img_1 .. img_14: the mark of row k

    TOrderingState State;                            // the items and their rows
    std::array<QPoint, kDvMaxItems> HomePositions{}; // label k's place in its row
    int ColumnWidth = 0;
    int TableLeft = 0;
    int TableTop = 0;
    TDragWord* DraggedLabel = nullptr;

    void PaintBox2Paint(QPainter& painter);
    // Dragging: the start on a label; the pointer over the exercise area (the background,
    // PaintBox2, the instruction box and the labels cover it), at a position of the window;
    // the end, with the pointer's position within the dragged label.
    void lbl_1StartDrag(TDragWord* label);
    void lbl_1DragOver(QPoint windowPos);
    void lbl_1EndDrag(TDragWord* label, QPoint within);
    void btn_OKClick();

    // The keyboard's walk over the rows (walk item r is the item standing in row r).
    TDragKeyboard* Keyboard;

protected:
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    // Puts label k in the row the state has item k in: centred there, that place its home.
    void placeInRow(int k);
    int centredLeft(int k) const;
    int rowTop(int row) const { return TableTop + kRowHeight * (row - 1) + 5; }
    void reportContentProblems(const TDvContent& content);
    // The keyboard: where the bar shows while the item of row `from` is held over row `to`,
    // and the move there.
    QRect markOf(int from, int to) const;
    void placeByKeyboard(int from, int to);
    const QImage& tmp_wykrzykniczek;
};
