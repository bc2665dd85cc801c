/*
 * Keeps two views of one placement in step: the slot each label stands in and the label each slot
 * holds, with 0 for none on either side. Load fills and shuffles the labels, Drop moves one label
 * by writing both arrays, and Check freezes the placement and derives the score from it. The
 * methods that take a label or slot number test its range before they index an array at that
 * number minus 1.
 */
#include "exercises/definitions_state.h"

#include "platform/random.h"

#include <utility>

void TDefinitionsState::Load(const TDfContent& content) {
    *this = TDefinitionsState();
    const std::vector<TDfItem> items = DfScreenItems(content);
    m_itemCount = static_cast<int>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        m_labelTexts[i] = items[i].Word;
        m_definitions[i] = items[i].Definition;
        m_labelWord[i] = static_cast<int>(i) + 1;
    }

    // Draws from the program's generator without reseeding it.
    if (m_itemCount < 2) return; // nothing to swap (and no two different labels to draw)
    for (int round = 0; round < m_itemCount; ++round) {
        int i = 0, j = 0;
        do {
            i = Random(m_itemCount);
            j = Random(m_itemCount);
        } while (i == j);
        // Text and owner number are swapped together; if only one moved, Check would score a word
        // against another word's definition.
        std::swap(m_labelTexts[static_cast<size_t>(i)], m_labelTexts[static_cast<size_t>(j)]);
        std::swap(m_labelWord[static_cast<size_t>(i)], m_labelWord[static_cast<size_t>(j)]);
    }
}

bool TDefinitionsState::CanMove(int label) const {
    return !m_checked && label >= 1 && label <= m_itemCount;
}

int TDefinitionsState::Drop(int label, const std::vector<int>& slotsUnderPointer) {
    if (label < 1 || label > m_itemCount) return 0;
    int& slotOf = m_slotOf[static_cast<size_t>(label - 1)];
    if (m_checked) return slotOf;
    int taken = 0;
    for (const int d : slotsUnderPointer) {
        if (d < 1 || d > m_itemCount) continue;
        const int holding = m_slotLabel[static_cast<size_t>(d - 1)];
        if (holding != 0 && holding != label) continue;
        taken = d;
        break;
    }
    // The slot it stood in is freed whether or not another takes it.
    if (slotOf != 0) m_slotLabel[static_cast<size_t>(slotOf - 1)] = 0;
    // Freeing comes before taking. When label 3 is dropped on slot 2, where it already stands, the
    // slot goes to 0 and then back to 3; the other order would leave it empty.
    slotOf = taken;
    if (taken != 0) m_slotLabel[static_cast<size_t>(taken - 1)] = label;
    return taken;
}

void TDefinitionsState::Check() {
    if (m_checked) return;
    m_checked = true;
    for (size_t i = 0; i < static_cast<size_t>(m_itemCount); ++i) {
        if (m_slotOf[i] != 0 && m_slotOf[i] == m_labelWord[i]) {
            ++m_goodCount;
            m_slotRight[static_cast<size_t>(m_slotOf[i] - 1)] = true;
        }
    }
    // Words left in the bank count as bad: 5 items with 3 right, 1 misplaced and 1 unplaced give
    // 2.
    m_badCount = m_itemCount - m_goodCount;
}

bool TDefinitionsState::Marked(int slot) const {
    return m_checked && slot >= 1 && slot <= m_itemCount &&
           !m_slotRight[static_cast<size_t>(slot - 1)];
}

std::string TDefinitionsState::Entry(int slot) const {
    if (slot < 1 || slot > m_itemCount) return {};
    const int label = m_slotLabel[static_cast<size_t>(slot - 1)];
    return label != 0 ? m_labelTexts[static_cast<size_t>(label - 1)] : "-";
}
