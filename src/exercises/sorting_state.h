#pragma once
// TSortingState: the words and the category columns of a sorting exercise, which slot of
// which column the learner put each word in, and the check that sends the wrong words back,
// fills in the solution, marks the slots and counts the right words.
//
// Everything counts from 1 as the screen does (index 0 unused): word k, column c, and slot s
// of a column (slot 1 is the row under the title). The screen keeps the places in pixels and
// asks the state what stands where.

#include "exercises/sorting_content.h"

#include <array>
#include <string>

// Slot rows of a column: 19 rows, and one below the table for overfull content.
constexpr int kDdMaxSlots = 20;

class TSortingState {
public:
    using TColumnSlots = std::array<std::array<int, kDdMaxSlots + 1>, kDdMaxCategories + 1>;
    using TSlotTexts = std::array<std::array<std::string, kDdMaxSlots + 1>, kDdMaxCategories + 1>;

    // Starts the exercise afresh from the content the screen shows: every word in the bank,
    // nothing checked, and the words shuffled by 2 x ItemCount swaps of two different words
    // drawn from the program's generator as it stands (no reseeding, so that the same seed
    // gives the same order); with fewer than two words nothing is drawn.
    void Load(const TDdScreenContent& content);

    // The learner takes word k to drag it. False when it cannot move: after the check, or
    // when there is no word k.
    bool Take(int k);
    // The learner lets word k go over column c (0 or a number beyond the columns: over none).
    // The word first leaves the slot it held, so that it may land higher up in the same
    // column, then takes the first free slot of the column's rows; over no column or over a
    // full one it goes back to the bank. After the check nothing moves. Returns the slot the
    // word now holds, 0 for the bank.
    int Drop(int k, int column);

    // The check: the words in a wrong column go back to the bank and their slots keep them as
    // hints; a word counts as right when it stands in its own column. Unless every word is
    // right, each word not in its column then takes the first free slot there (the slot
    // under the table too, for a category with more words than rows), and a slot that
    // receives a word but was empty before gets the hint "-". A word that finds no free slot
    // stays in the bank. The exercise is checked once: a second call changes nothing.
    void Check();

    int CategoryCount() const { return m_categoryCount; }
    int RowCount() const { return m_rowCount; } // the title row plus the slot rows
    const std::array<std::string, kDdMaxCategories + 1>& CategoryTitles() const { return m_titles; }
    int ItemCount() const { return m_itemCount; }
    const std::array<std::string, kDdMaxItems + 1>& ItemTexts() const { return m_texts; }
    const std::array<int, kDdMaxItems + 1>& ItemCategory() const { return m_category; }
    // The column word k stands in, 0 in the bank.
    const std::array<int, kDdMaxItems + 1>& ItemColumn() const { return m_column; }
    // The slot word k holds in its column, 0 in the bank.
    int SlotOf(int k) const;
    // The word in slot s of column c (Slots()[c][s]), 0 for none.
    const TColumnSlots& Slots() const { return m_slots; }
    // The slots as they stood when the check began.
    const TColumnSlots& SlotsBeforeCheck() const { return m_slotsBeforeCheck; }
    // After the check, the hint of each marked slot: the wrong word it held, or "-" for a gap
    // the solution filled; empty for a slot without a mark.
    const TSlotTexts& WrongWords() const { return m_wrongWords; }
    // Whether the learner took any word since the load; words count as right only then.
    bool AnyDrag() const { return m_anyDrag; }
    bool Checked() const { return m_checked; }
    int GoodCount() const { return m_good; }
    int BadCount() const { return m_bad; }

private:
    void shuffle();
    void place(int k, int column, int slot);
    bool isItem(int k) const { return k >= 1 && k <= m_itemCount; }

    int m_categoryCount = 0;
    int m_rowCount = 0;
    std::array<std::string, kDdMaxCategories + 1> m_titles;
    int m_itemCount = 0;
    std::array<std::string, kDdMaxItems + 1> m_texts;
    std::array<int, kDdMaxItems + 1> m_category{};
    std::array<int, kDdMaxItems + 1> m_column{};
    TColumnSlots m_slots{};
    TColumnSlots m_slotsBeforeCheck{};
    TSlotTexts m_wrongWords;
    bool m_anyDrag = false;
    bool m_checked = false;
    int m_good = 0;
    int m_bad = 0;
};
