/*
 * Keeps the rules and tallies of one picture-comprehension exercise, with no drawing or sound.
 * SplitKeys turns a key list into the keys that Open looks up, and Open builds and shuffles the
 * items. From then on Click and Next alternate: Click settles the current item and blocks further
 * clicks, and Next lifts the block on the following one. Score is worked out again at each counted
 * click, so it is up to date even when the exercise is left early.
 */
#include "exercises/picture_comprehension_state.h"

#include "base/text_helpers.h"
#include "course/content.h"
#include "platform/random.h"
#include "platform/rounding.h"

#include <algorithm>
#include <utility>

bool TRozumienieItem::OutOfRound() const {
    return Solved || Tries >= TRozumienieState::kTriesOut;
}

std::vector<std::string> TRozumienieState::SplitKeys(const std::string& keyList) {
    std::vector<std::string> keys;
    size_t from = 0;
    // "a=b=" and "a=b" both give a and b. Two "=" in a row give an empty key: "a==b=" gives a, an
    // empty one and b.
    while (from < keyList.size() && !Trim(keyList.substr(from)).empty()) {
        const size_t end = keyList.find('=', from);
        if (end == std::string::npos) {
            keys.push_back(keyList.substr(from));
            break;
        }
        keys.push_back(keyList.substr(from, end - from));
        from = end + 1;
    }
    return keys;
}

TRozumienieOpening TRozumienieState::Open(const std::vector<std::string>& keys,
                                          const std::vector<TRozumienieZdanie>& entries) {
    m_items.clear();
    m_right = 0;
    m_wrong = 0;
    m_score = 0;
    m_touched = false;
    m_completed = false;
    m_answered = false;
    m_last = TClick::Ignored;

    TRozumienieOpening opening;
    opening.Listed = static_cast<int>(keys.size());
    opening.Used = std::min(opening.Listed, kMaxItems);
    for (int k = 0; k < opening.Used; ++k) {
        const std::string& key = keys[static_cast<size_t>(k)];
        const TRozumienieZdanie* found = nullptr;
        for (const TRozumienieZdanie& entry : entries)
            if (entry.Key == key) found = &entry;
        if (!found) {
            opening.Missing.push_back(key);
            continue;
        }
        TRozumienieItem item;
        item.Key = key;
        item.Recording = found->Recording + ".wav";
        item.ForeignText = found->ForeignText;
        item.PolishText = found->PolishText;
        item.Pictures = {found->RightPicture, found->WrongPicture1, found->WrongPicture2};
        // The entry's right picture was put first, so its place starts as 1, and shuffle keeps the
        // number in step.
        item.RightPicture = 1;
        m_items.push_back(std::move(item));
    }
    for (TRozumienieItem& item : m_items)
        shuffle(item);
    m_current = m_items.empty() ? 0 : 1;
    return opening;
}

void TRozumienieState::shuffle(TRozumienieItem& item) {
    item.Tries = 0;
    item.Solved = false;
    int c = 0;
    int d = 0;
    // Draws until the two places differ, so exactly one swap is made and the order as read never
    // remains. With c = 1 and d = 3 the right picture moves from place 1 to 3; with 2 and 3 it
    // stays at 1.
    while (c == d) {
        c = Random(3) + 1;
        d = Random(3) + 1;
    }
    std::swap(item.Pictures[static_cast<size_t>(c - 1)], item.Pictures[static_cast<size_t>(d - 1)]);
    if (item.RightPicture == c)
        item.RightPicture = d;
    else if (item.RightPicture == d)
        item.RightPicture = c;
}

int TRozumienieState::ItemCount() const {
    return static_cast<int>(m_items.size());
}

const TRozumienieItem& TRozumienieState::Item(int n) const {
    // at() throws for an n outside 1 to ItemCount, which includes the 0 that Current gives with no
    // items.
    return m_items.at(static_cast<size_t>(n - 1));
}

int TRozumienieState::Current() const {
    return m_current;
}

const TRozumienieItem& TRozumienieState::CurrentItem() const {
    return Item(m_current);
}

TRozumienieState::TClick TRozumienieState::Click(int place) {
    m_touched = true;
    if (m_answered || m_current < 1 || place < 1 || place > 3) return TClick::Ignored;
    TRozumienieItem& item = m_items[static_cast<size_t>(m_current - 1)];
    ++item.Tries;
    if (place == item.RightPicture) {
        item.Solved = true;
        ++m_right;
        m_last = TClick::Right;
    } else {
        ++m_wrong;
        m_last = TClick::Wrong;
    }
    score();
    m_answered = true;
    return m_last;
}

bool TRozumienieState::Answered() const {
    return m_answered;
}

bool TRozumienieState::TextsShown() const {
    // m_answered is tested first: it is true only with a current item, so CurrentItem cannot throw
    // here.
    return m_answered && CurrentItem().OutOfRound();
}

bool TRozumienieState::RightShownAfterWrong() const {
    return m_answered && m_last == TClick::Wrong && CurrentItem().Tries >= kTriesOut;
}

bool TRozumienieState::Next() {
    const int n = ItemCount();
    int out = 0;
    for (const TRozumienieItem& item : m_items)
        if (item.OutOfRound()) ++out;
    // Also true with no items, which keeps the step below from dividing by 0. Past this point some
    // item is still in the round, so the loop ends.
    if (out == n) {
        m_completed = true;
        return false;
    }
    m_answered = false;
    m_last = TClick::Ignored;
    do {
        // With three items, 3 is followed by 3 % 3 + 1 = 1. If only the current item is left, the
        // walk comes back to it.
        m_current = m_current % n + 1;
    } while (CurrentItem().OutOfRound());
    return true;
}

void TRozumienieState::score() {
    const int n = ItemCount();
    // Items not yet answered weigh on the score through n: with 4 items, 2 right and 1 wrong it is
    // 2 / 5 x 100 = 40.
    m_score = n < 1 ? 0 : RoundHalfEven(static_cast<double>(m_right) / (n + m_wrong) * 100.0);
}

int TRozumienieState::Right() const {
    return m_right;
}

int TRozumienieState::Wrong() const {
    return m_wrong;
}

int TRozumienieState::Score() const {
    return m_score;
}

bool TRozumienieState::Completed() const {
    return m_completed;
}

bool TRozumienieState::Touched() const {
    return m_touched;
}
