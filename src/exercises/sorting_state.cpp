#include "exercises/sorting_state.h"

#include "platform/random.h"

#include <algorithm>
#include <utility>

namespace {

// The hint of a slot the learner left empty and the solution filled.
const std::string kGapHint = "-";

} // namespace

void TSortingState::Load(const TDdScreenContent& content) {
    // DdScreenContent keeps the content within these limits; they are kept here too, so that
    // no content can reach past the arrays.
    m_categoryCount = std::clamp(content.CategoryCount, 0, kDdMaxCategories);
    m_rowCount = std::clamp(content.Rows, 0, kDdMaxRows) + 1;
    m_titles.fill(std::string());
    for (int c = 1; c <= m_categoryCount && c <= static_cast<int>(content.Titles.size()); ++c)
        m_titles[static_cast<size_t>(c)] = content.Titles[static_cast<size_t>(c - 1)];
    m_itemCount = std::min(static_cast<int>(content.Items.size()), kDdMaxItems);
    m_texts.fill(std::string());
    m_category.fill(0);
    for (int k = 1; k <= m_itemCount; ++k) {
        m_texts[static_cast<size_t>(k)] = content.Items[static_cast<size_t>(k - 1)].Text;
        m_category[static_cast<size_t>(k)] = content.Items[static_cast<size_t>(k - 1)].Category;
    }
    m_column.fill(0);
    for (auto& column : m_slots)
        column.fill(0);
    for (auto& column : m_slotsBeforeCheck)
        column.fill(0);
    for (auto& column : m_wrongWords)
        column.fill(std::string());
    m_anyDrag = false;
    m_checked = false;
    m_good = 0;
    m_bad = 0;
    shuffle();
}

void TSortingState::shuffle() {
    // Without reseeding: the order follows the generator's last seeding anywhere.
    if (m_itemCount < 2) return; // no two different words to draw
    for (int round = 0; round < 2 * m_itemCount; ++round) {
        int i = 0, j = 0;
        do {
            i = 1 + Random(m_itemCount);
            j = 1 + Random(m_itemCount);
        } while (i == j);
        std::swap(m_texts[static_cast<size_t>(i)], m_texts[static_cast<size_t>(j)]);
        std::swap(m_category[static_cast<size_t>(i)], m_category[static_cast<size_t>(j)]);
    }
}

bool TSortingState::Take(int k) {
    if (m_checked || !isItem(k)) return false;
    m_anyDrag = true;
    return true;
}

void TSortingState::place(int k, int column, int slot) {
    m_slots[static_cast<size_t>(column)][static_cast<size_t>(slot)] = k;
    m_column[static_cast<size_t>(k)] = column;
}

int TSortingState::SlotOf(int k) const {
    if (!isItem(k)) return 0;
    const int column = m_column[static_cast<size_t>(k)];
    if (column == 0) return 0;
    for (int s = 1; s <= kDdMaxSlots; ++s)
        if (m_slots[static_cast<size_t>(column)][static_cast<size_t>(s)] == k) return s;
    return 0;
}

int TSortingState::Drop(int k, int column) {
    if (!isItem(k)) return 0;
    if (m_checked) return SlotOf(k);

    // The word leaves its column first, so that it may land higher up in the same one.
    const int from = m_column[static_cast<size_t>(k)];
    if (from != 0) {
        for (int& word : m_slots[static_cast<size_t>(from)])
            if (word == k) word = 0;
        m_column[static_cast<size_t>(k)] = 0;
    }

    if (column < 1 || column > m_categoryCount) return 0;
    // Only the table's rows take a dropped word; the slot under it is the solution's.
    for (int s = 1; s <= m_rowCount - 1; ++s)
        if (m_slots[static_cast<size_t>(column)][static_cast<size_t>(s)] == 0) {
            place(k, column, s);
            return s;
        }
    return 0; // the column is full
}

void TSortingState::Check() {
    if (m_checked) return;
    m_checked = true;
    m_slotsBeforeCheck = m_slots;

    // Words in a wrong column go back to the bank; their slot remembers them for the hint.
    m_good = 0;
    for (int k = 1; k <= m_itemCount; ++k) {
        const size_t i = static_cast<size_t>(k);
        const int column = m_column[i];
        if (column != 0 && column != m_category[i]) {
            for (int s = 1; s <= kDdMaxSlots; ++s) {
                int& word = m_slots[static_cast<size_t>(column)][static_cast<size_t>(s)];
                if (word == k) {
                    m_wrongWords[static_cast<size_t>(column)][static_cast<size_t>(s)] = m_texts[i];
                    word = 0;
                }
            }
            m_column[i] = 0;
        } else if (column != 0 && m_anyDrag) {
            ++m_good;
        }
    }
    m_bad = m_itemCount - m_good;
    if (m_good == m_itemCount) return;

    // The solution: every word not in its column takes the first free slot there (for a
    // category with more words than rows, the slot under the table).
    for (int k = 1; k <= m_itemCount; ++k) {
        const int c = m_category[static_cast<size_t>(k)];
        if (m_column[static_cast<size_t>(k)] == c || c < 1 || c > m_categoryCount) continue;
        for (int s = 1; s <= std::min(m_rowCount, kDdMaxSlots); ++s) {
            const size_t column = static_cast<size_t>(c), slot = static_cast<size_t>(s);
            if (m_slots[column][slot] != 0) continue;
            place(k, c, s);
            if (m_slotsBeforeCheck[column][slot] == 0) m_wrongWords[column][slot] = kGapHint;
            break;
        }
    }
}
