#pragma once
// TC_HForm, the matching screen: up to 14 pairs split into two columns, each column shuffled on its
// own, one left and one right item per row, joined by a short line. The learner clicks an
// item in one column and then one in the other: the second moves into the row of the first,
// and the item that stood there takes its old row. The check counts the rows that hold a
// true pair; when not all are right, right rows turn green and in wrong rows the right item
// is replaced by the correct partner, in red. The pairs, the moves and the check are
// TMatchingState's; the screen lays them out and paints them. The frame (pictures, tabs,
// media button, again, storing on close) is TExerciseFrame's; this screen shows no comment
// and no percent, and its instruction box and media button keep their designed places.
// By keyboard: Tab or the arrows go over the items row by row, Space picks one up, Tab or the
// arrows choose the row it moves to (a bar under it), Space or Enter moves it, Escape puts it
// back; the move is the same pair of clicks as by mouse (the other column's item, then it).

#include "exercises/drag_keyboard.h"
#include "exercises/exercise_frame.h"
#include "exercises/matching_state.h"

#include <QColor>
#include <array>

class TMLabel;
class TShape;

class TC_HForm : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TC_HForm(QWidget* parent = nullptr);
    ~TC_HForm() override;

    // The load step: parses the exercise CurrentExerciseLine, shuffles both columns, lays out
    // the rows and shows the screen.
    void Prepare() override;

    // The labels count from 1 as rows, items and pairs do: index 0 is unused.
    static constexpr int kSize = TMatchingState::kSize;

    TPaintBox* PaintBox1;
    TTransparentButton* btn_ok;
    std::array<TMLabel*, kSize> lbl_L{}; // lbl_L1 .. lbl_L14: left item k
    std::array<TMLabel*, kSize> lbl_P{}; // lbl_P1 .. lbl_P14: right item k
    std::array<TShape*, 2 * kHhMaxPairs + 1>
        shp{};                          // shp_1 .. shp_14 left frames, shp_15 .. shp_28 right
    std::array<TShape*, kSize> Shape{}; // Shape1 .. Shape14: the line joining row k

    // The pairs, their columns, the rows, the selection and the check; the labels show it.
    TMatchingState State;

    void lbl_L1Click(int tag); // any left label
    void lbl_P1Click(int tag); // any right label
    void btn_OKClick();

    // The colours of the labels: as loaded, selected or wrong, right after a check.
    static const QColor kNormal;
    static const QColor kSelected;
    static const QColor kRight;

    // The keyboard's walk over the items, row by row: walk item 2r - 1 is the left item of
    // row r, 2r the right one.
    TDragKeyboard* Keyboard;

protected:
    bool FormShortCut(QKeyEvent* key) override;

private:
    // Stands every label of a column in the row the state gives its item.
    void placeColumn(const std::array<TMLabel*, kSize>& labels,
                     const std::array<int, kSize>& inRow);
    // The keyboard: the label of walk item n, where the bar shows while it is held over row
    // `to`, and the move there.
    TMLabel* walkLabel(int n) const;
    QRect markOf(int n, int to) const;
    void placeByKeyboard(int n, int to);
};
