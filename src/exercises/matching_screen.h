#pragma once
// The matching screen: up to 14 pairs split into two columns, each column shuffled on its
// own, one left and one right item per row, joined by a short line. The learner clicks an
// item in one column and then one in the other: the second moves into the row of the first,
// and the item that stood there takes its old row. The check counts the rows that hold a
// true pair; when not all are right, right rows turn green and in wrong rows the right item
// is replaced by the correct partner, in red. The frame (pictures, tabs, media button,
// again, storing on close) is TExerciseFrame's; this screen shows no comment and no percent,
// and its instruction box and media button keep their designed places.

#include "exercises/exercise_frame.h"
#include "exercises/matching_content.h"

#include <QColor>
#include <array>
#include <string>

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

    // Everything below counts from 1 as rows, items and pairs do: index 0 is unused.
    static constexpr int kSize = kHhMaxPairs + 1;

    TPaintBox* PaintBox1;
    TTransparentButton* btn_ok;
    std::array<TMLabel*, kSize> lbl_L{}; // lbl_L1 .. lbl_L14: left item k
    std::array<TMLabel*, kSize> lbl_P{}; // lbl_P1 .. lbl_P14: right item k
    std::array<TShape*, 2 * kHhMaxPairs + 1> shp{}; // shp_1 .. shp_14 left frames, shp_15 .. shp_28 right
    std::array<TShape*, kSize> Shape{};  // Shape1 .. Shape14: the line joining row k

    int PairCount = 0;
    std::array<std::string, kSize> LeftTexts;  // left item k after shuffling
    std::array<int, kSize> LeftPair{};         // the pair left item k belongs to
    std::array<std::string, kSize> RightTexts; // right item k after shuffling
    std::array<int, kSize> RightPair{};
    std::array<std::string, kSize> PairLeftText;  // pair p as written in the content
    std::array<std::string, kSize> PairRightText;
    std::array<int, kSize> LeftInRow{};  // the left item standing in row r
    std::array<int, kSize> RightInRow{}; // the right item standing in row r
    int SelectedLeft = 0;  // the item clicked in each column and not yet paired; 0 for none
    int SelectedRight = 0;

    void lbl_L1Click(int tag); // any left label
    void lbl_P1Click(int tag); // any right label
    void btn_OKClick();

    // The colours of the labels: as loaded, selected or wrong, right after a check.
    static const QColor kNormal;
    static const QColor kSelected;
    static const QColor kRight;

private:
    void shuffleColumn(std::array<std::string, kSize>& texts, std::array<int, kSize>& pairs);
    // Moves item `moving` of one column into `row`, and the item that stood there to the row
    // `moving` leaves.
    void moveIntoRow(std::array<TMLabel*, kSize>& labels, std::array<int, kSize>& inRow, int moving, int row);
    static int rowOf(const std::array<int, kSize>& inRow, int item, int count);
};

