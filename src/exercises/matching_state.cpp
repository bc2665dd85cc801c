/*
 * Keeps a matching exercise as number tables: an item carries the number of the pair it came from,
 * and a separate table per column tells which item stands in which row. Load fills and shuffles
 * the items once; after that the learner's moves change only the row tables, through SelectLeft
 * and SelectRight followed by Join. Check compares pair numbers row by row and freezes the
 * position, since selecting and joining are refused until the next Load. Mark and ShownRightText
 * work out what to display from that result and change nothing.
 */
#include "exercises/matching_state.h"

#include "platform/random.h"

#include <utility>

namespace {

// Shuffles items 1 .. count of a column in place: count swaps of two different items. The
// generator is not reseeded here: the order follows from its last seeding anywhere.
void shuffleColumn(std::array<std::string, TMatchingState::kSize>& texts,
                   std::array<int, TMatchingState::kSize>& pairs, int count) {
    if (count < 2) return; // nothing to swap (and no two different items to draw)
    for (int round = 0; round < count; ++round) {
        int i = 0, j = 0;
        do {
            i = 1 + Random(count);
            j = 1 + Random(count);
        } while (i == j);
        // Text and pair number swap together, so an item still knows its pair wherever it lands.
        std::swap(texts[static_cast<size_t>(i)], texts[static_cast<size_t>(j)]);
        std::swap(pairs[static_cast<size_t>(i)], pairs[static_cast<size_t>(j)]);
    }
}

} // namespace

void TMatchingState::Load(const THhContent& content) {
    *this = TMatchingState();
    // The count rises before it is used, so the first pair lands at index 1. The loop has no bound
    // of its own: it relies on HhScreenPairs giving at most kHhMaxPairs pairs.
    for (const THhPair& pair : HhScreenPairs(content)) {
        const size_t p = static_cast<size_t>(++m_pairCount);
        m_pairLeftText[p] = pair.Left;
        m_pairRightText[p] = pair.Right;
        m_leftTexts[p] = pair.Left;
        m_rightTexts[p] = pair.Right;
        m_leftPair[p] = m_pairCount;
        m_rightPair[p] = m_pairCount;
    }
    // The columns are shuffled one after the other, each on its own.
    shuffleColumn(m_leftTexts, m_leftPair, m_pairCount);
    shuffleColumn(m_rightTexts, m_rightPair, m_pairCount);
    for (int r = 1; r <= m_pairCount; ++r) {
        m_leftInRow[static_cast<size_t>(r)] = r;
        m_rightInRow[static_cast<size_t>(r)] = r;
    }
}

int TMatchingState::RowOf(THhColumn column, int item) const {
    const std::array<int, kSize>& inRow = column == THhColumn::Left ? m_leftInRow : m_rightInRow;
    for (int r = 1; r <= m_pairCount; ++r)
        if (inRow[static_cast<size_t>(r)] == item) return r;
    return 0;
}

bool TMatchingState::select(int item, int& selected) {
    if (m_checked || item < 1 || item > m_pairCount) return false;
    selected = item;
    return true;
}

bool TMatchingState::SelectLeft(int item) {
    return select(item, m_selectedLeft);
}

bool TMatchingState::SelectRight(int item) {
    return select(item, m_selectedRight);
}

bool TMatchingState::Join(THhColumn clickedLast) {
    if (m_checked || m_selectedLeft == 0 || m_selectedRight == 0) return false;
    const bool leftMoves = clickedLast == THhColumn::Left;
    const THhColumn other = leftMoves ? THhColumn::Right : THhColumn::Left;
    const int moving = leftMoves ? m_selectedLeft : m_selectedRight;
    // Both rows are looked up before anything is written. With left item 3 in row 3, right item 5
    // in row 5 and the right one clicked last, row is 3 and oldRow is 5.
    const int row = RowOf(other, leftMoves ? m_selectedRight : m_selectedLeft);
    const int oldRow = RowOf(clickedLast, moving);
    // Cleared ahead of the same-row return, so a click pair that moves nothing still ends the
    // selection.
    m_selectedLeft = 0;
    m_selectedRight = 0;
    if (row == oldRow) return false;
    std::array<int, kSize>& inRow = leftMoves ? m_leftInRow : m_rightInRow;
    // The displaced item must be copied out before its place is overwritten; this order keeps
    // every item in exactly one row.
    inRow[static_cast<size_t>(oldRow)] = inRow[static_cast<size_t>(row)];
    inRow[static_cast<size_t>(row)] = moving;
    return true;
}

void TMatchingState::Check() {
    m_checked = true;
    m_goodCount = 0;
    for (int r = 1; r <= m_pairCount; ++r) {
        const size_t row = static_cast<size_t>(r);
        m_rowRight[row] = m_leftPair[static_cast<size_t>(m_leftInRow[row])] ==
                          m_rightPair[static_cast<size_t>(m_rightInRow[row])];
        if (m_rowRight[row]) ++m_goodCount;
    }
    m_badCount = m_pairCount - m_goodCount;
}

THhMark TMatchingState::Mark(int row) const {
    if (!m_checked || m_goodCount == m_pairCount || row < 1 || row > m_pairCount)
        return THhMark::None;
    return m_rowRight[static_cast<size_t>(row)] ? THhMark::Right : THhMark::Wrong;
}

const std::string& TMatchingState::ShownRightText(int row) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    if (row < 1 || row > m_pairCount) return none;
    const std::string& standing =
        m_rightTexts[static_cast<size_t>(m_rightInRow[static_cast<size_t>(row)])];
    if (Mark(row) != THhMark::Wrong) return standing;
    // Pairs that share a left text all lead to the partner of the last of them.
    const std::string& leftText =
        m_leftTexts[static_cast<size_t>(m_leftInRow[static_cast<size_t>(row)])];
    const std::string* partner = &standing;
    for (int p = 1; p <= m_pairCount; ++p)
        if (m_pairLeftText[static_cast<size_t>(p)] == leftText)
            partner = &m_pairRightText[static_cast<size_t>(p)];
    return *partner;
}
