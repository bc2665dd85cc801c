#pragma once
// TMatchingState: the pairs of a matching exercise in their two shuffled columns, which item
// stands in which row, the learner's selection and pairing, and the check that scores the rows.

#include "exercises/matching_content.h"

#include <array>
#include <string>

// The two columns of the matching screen.
enum class THhColumn { Left, Right };

// How a row shows after the check. The solution shows only when not every row is right: then
// right rows are marked Right and the others Wrong; otherwise (and before a check) None.
enum class THhMark { None, Right, Wrong };

class TMatchingState {
public:
    // Rows, items and pairs count from 1: index 0 of every array is unused.
    static constexpr int kSize = kHhMaxPairs + 1;

    // The load step: takes the first 14 pairs of the content, shuffles the left column and
    // then the right one on the program's generator (not reseeded), stands item r in row r
    // and clears the selection and the check.
    void Load(const THhContent& content);

    // Selects an item of a column, replacing that column's earlier selection. Refused (false)
    // after the check and for an item that is not shown.
    bool SelectLeft(int item);
    bool SelectRight(int item);

    // Pairs the two selected items: the item of the column clicked last moves into the row
    // of the other column's selected item, and the item that stood there takes the row it
    // left. Both selections are then cleared. Does nothing while one of the columns has no
    // selection. Returns whether an item moved (not when the two already share a row).
    bool Join(THhColumn clickedLast);

    // Counts the rows that hold a true pair (the left and the right item of the same pair, by
    // pair and not by text) and marks the rows. The selection is left as it is.
    void Check();

    int PairCount() const { return m_pairCount; }
    const std::array<std::string, kSize>& PairLeftText() const { return m_pairLeftText; }
    const std::array<std::string, kSize>& PairRightText() const { return m_pairRightText; }
    // Item k of each column after the shuffle, and the pair it belongs to.
    const std::array<std::string, kSize>& LeftTexts() const { return m_leftTexts; }
    const std::array<int, kSize>& LeftPair() const { return m_leftPair; }
    const std::array<std::string, kSize>& RightTexts() const { return m_rightTexts; }
    const std::array<int, kSize>& RightPair() const { return m_rightPair; }
    // The item of each column standing in row r.
    const std::array<int, kSize>& LeftInRow() const { return m_leftInRow; }
    const std::array<int, kSize>& RightInRow() const { return m_rightInRow; }
    // The row an item of a column stands in; 0 for an item that is not shown.
    int RowOf(THhColumn column, int item) const;
    // The item selected in each column and not yet paired; 0 for none.
    int SelectedLeft() const { return m_selectedLeft; }
    int SelectedRight() const { return m_selectedRight; }

    bool Checked() const { return m_checked; }
    int GoodCount() const { return m_goodCount; }
    int BadCount() const { return m_badCount; }
    THhMark Mark(int row) const;
    // The right text a row shows after the check: in a Wrong row the partner of the row's
    // left text (of the last pair with that left text), elsewhere the text of the right item
    // standing there.
    const std::string& ShownRightText(int row) const;

private:
    bool select(int item, int& selected);

    int m_pairCount = 0;
    std::array<std::string, kSize> m_pairLeftText;
    std::array<std::string, kSize> m_pairRightText;
    std::array<std::string, kSize> m_leftTexts;
    std::array<int, kSize> m_leftPair{};
    std::array<std::string, kSize> m_rightTexts;
    std::array<int, kSize> m_rightPair{};
    std::array<int, kSize> m_leftInRow{};
    std::array<int, kSize> m_rightInRow{};
    int m_selectedLeft = 0;
    int m_selectedRight = 0;

    bool m_checked = false;
    int m_goodCount = 0;
    int m_badCount = 0;
    std::array<bool, kSize> m_rowRight{};
};
