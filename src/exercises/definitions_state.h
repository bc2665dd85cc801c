#pragma once
// TDefinitionsState: the definitions of a definitions exercise and their shuffled words,
// which word stands in which slot, and the check that marks the slots and scores the words.

#include "exercises/definitions_content.h"

#include <array>
#include <string>
#include <vector>

class TDefinitionsState {
public:
    // Labels, definitions and slots are numbered from 1 as on the screen; the arrays are
    // indexed from 0 (label k is index k - 1). Slot d belongs to definition d.
    using TTexts = std::array<std::string, kDfMaxItems>;
    using TNumbers = std::array<int, kDfMaxItems>;

    // The load step: takes the first 12 items of the content, gives label k the word of item
    // k, shuffles the labels on the program's generator (not reseeded), puts every word in
    // the word bank and clears the check.
    void Load(const TDfContent& content);

    // Whether label k can still be moved: a shown label before the check.
    bool CanMove(int label) const;
    // Drops label k with the pointer over the given slots, in the order they are tried: the
    // first that is empty or holds this very label takes it, and the slot it stood in before
    // is freed. When none takes it, it goes back to the word bank (its slot freed). Returns
    // the slot it stands in afterwards, 0 for the word bank. Nothing moves after the check.
    int Drop(int label, const std::vector<int>& slotsUnderPointer);

    // Counts the labels that stand in their own definition's slot (by label, so a word that
    // two items share is right only in its own slot) and marks every other slot. A second
    // check changes nothing.
    void Check();

    int ItemCount() const { return m_itemCount; }
    const TTexts& Definitions() const { return m_definitions; } // definition d, as written
    const TTexts& LabelTexts() const { return m_labelTexts; }   // the word on label k (bytes)
    // The definition the word on label k belongs to.
    const TNumbers& LabelWord() const { return m_labelWord; }
    const TNumbers& SlotLabel() const { return m_slotLabel; } // the label in slot d, 0 when empty
    // The slot label k stands in, 0 in the word bank. The check does not change it.
    const TNumbers& SlotOf() const { return m_slotOf; }

    bool Checked() const { return m_checked; }
    int GoodCount() const { return m_goodCount; }
    int BadCount() const { return m_badCount; }
    bool AllRight() const { return m_checked && m_goodCount == m_itemCount; }
    // After the check: whether slot d is marked (it does not hold its own word), and the
    // learner's entry the mark tells of: the word in the slot, or "-" for an empty slot.
    bool Marked(int slot) const;
    std::string Entry(int slot) const;

private:
    int m_itemCount = 0;
    TTexts m_definitions;
    TTexts m_labelTexts;
    TNumbers m_labelWord{};
    TNumbers m_slotLabel{};
    TNumbers m_slotOf{};

    bool m_checked = false;
    int m_goodCount = 0;
    int m_badCount = 0;
    std::array<bool, kDfMaxItems> m_slotRight{};
};
