#pragma once
// TOrderingState: the items of an ordering exercise in the rows of their column, the
// learner's moves of an item to another row, and the check that marks the items standing in
// a wrong row and counts the right ones.
//
// Items and rows count from 1 as on the screen; the arrays hold item k (or row r) at index
// k - 1 (r - 1). The screen keeps the places in pixels and asks the state what stands where.

#include "exercises/ordering_content.h"

#include <array>
#include <string>

class TOrderingState {
public:
    using TPerItem = std::array<int, kDvMaxItems>;

    // Starts the exercise afresh from the parsed content: its first fourteen items (the
    // screen's rows), shuffled by 2 x ItemCount swaps of two different items drawn from the
    // program's generator as it stands (no reseeding; nothing is drawn for fewer than two
    // items); item k then stands in row k. Nothing is checked.
    void Load(const TDvContent& content);

    // Whether the learner may take item k to move it: not after the check, and only an
    // item there is.
    bool CanMove(int k) const;
    // The learner drops item k on a row: it stands there, and the items between its old row
    // and the new one shift by one row towards the old one. A row outside the column, an item
    // there is not, or a move after the check changes nothing.
    void Move(int k, int row);

    // The check: an item is right when it stands in its correct row. The learner's rows stay
    // as they were (the screen shows the solution by itself, as a correct row may be no row
    // of the column). The exercise is checked once: a second call changes nothing.
    void Check();

    int ItemCount() const { return m_itemCount; }
    const std::array<std::string, kDvMaxItems>& ItemTexts() const { return m_texts; }
    // Item k's correct row as read (0 when it had none; it may lie outside the column).
    const TPerItem& TargetRow() const { return m_target; }
    // The row item k stands in.
    const TPerItem& RowOf() const { return m_rowOf; }
    // The item that stands in row r.
    const TPerItem& ItemAt() const { return m_itemAt; }
    bool Checked() const { return m_checked; }
    // After the check: whether item k stands in its correct row.
    bool IsRight(int k) const;
    int GoodCount() const { return m_good; }
    int BadCount() const { return m_bad; }

private:
    void shuffle();
    void place(int k, int row);
    bool isItem(int k) const { return k >= 1 && k <= m_itemCount; }

    int m_itemCount = 0;
    std::array<std::string, kDvMaxItems> m_texts;
    TPerItem m_target{};
    TPerItem m_rowOf{};
    TPerItem m_itemAt{};
    std::array<bool, kDvMaxItems> m_right{};
    bool m_checked = false;
    int m_good = 0;
    int m_bad = 0;
};
