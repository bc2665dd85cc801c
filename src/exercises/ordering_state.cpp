#include "exercises/ordering_state.h"

#include "platform/random.h"

#include <utility>

void TOrderingState::Load(const TDvContent& content) {
    // The column has fourteen rows: items beyond them are left out.
    m_itemCount = 0;
    m_texts.fill(std::string());
    m_target.fill(0);
    for (const TDvItem& item : content.Items) {
        if (m_itemCount == kDvMaxItems) break;
        m_texts[static_cast<size_t>(m_itemCount)] = item.Text;
        m_target[static_cast<size_t>(m_itemCount)] = item.TargetRow;
        ++m_itemCount;
    }
    m_rowOf.fill(0);
    m_itemAt.fill(0);
    m_right.fill(false);
    m_checked = false;
    m_good = 0;
    m_bad = 0;
    shuffle();
    for (int k = 1; k <= m_itemCount; ++k)
        place(k, k);
}

void TOrderingState::shuffle() {
    // Draws from the program's generator as it stands (no reseeding here). With fewer than
    // two items there are no two different rows to swap and the draw would never end.
    if (m_itemCount < 2) return;
    for (int round = 0; round < 2 * m_itemCount; ++round) {
        int i = 0, j = 0;
        do {
            i = Random(m_itemCount) + 1;
            j = Random(m_itemCount) + 1;
        } while (i == j);
        std::swap(m_texts[static_cast<size_t>(i - 1)], m_texts[static_cast<size_t>(j - 1)]);
        std::swap(m_target[static_cast<size_t>(i - 1)], m_target[static_cast<size_t>(j - 1)]);
    }
}

void TOrderingState::place(int k, int row) {
    m_rowOf[static_cast<size_t>(k - 1)] = row;
    m_itemAt[static_cast<size_t>(row - 1)] = k;
}

bool TOrderingState::CanMove(int k) const {
    return !m_checked && isItem(k);
}

void TOrderingState::Move(int k, int row) {
    if (!CanMove(k) || row < 1 || row > m_itemCount) return;
    const int from = m_rowOf[static_cast<size_t>(k - 1)];
    if (row > from) {
        // The items below the old row, down to the new one, go up one row.
        for (int r = from + 1; r <= row; ++r)
            place(m_itemAt[static_cast<size_t>(r - 1)], r - 1);
    } else if (row < from) {
        // The items from the new row down to the old one go down one row, the lowest first.
        for (int r = from - 1; r >= row; --r)
            place(m_itemAt[static_cast<size_t>(r - 1)], r + 1);
    }
    place(k, row);
}

void TOrderingState::Check() {
    if (m_checked) return;
    m_checked = true;
    m_good = 0;
    for (int k = 1; k <= m_itemCount; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        m_right[i] = m_rowOf[i] == m_target[i];
        if (m_right[i]) ++m_good;
    }
    m_bad = m_itemCount - m_good;
}

bool TOrderingState::IsRight(int k) const {
    return isItem(k) && m_right[static_cast<size_t>(k - 1)];
}
