#pragma once
// The content of an ordering exercise (the body after its "DV#"): items, each written as
// its text, a "*", its correct row as a decimal integer (1 = top row) and a "#". The text
// is trimmed. Reading stops when the rest is blank. Shared by the ordering screen and its
// tests; the course checker reports the same mistakes to the author.

#include <string>
#include <vector>

// The screen has fourteen rows.
constexpr int kDvMaxItems = 14;

struct TDvItem {
    std::string Text;    // before the first "*" of the item, trimmed
    std::string RowText; // after that "*", as found (empty when the item has no "*")
    bool HasStar = false;
    // Whether RowText reads as a decimal integer (surrounding spaces allowed); TargetRow
    // is 0 when it does not.
    bool RowRead = false;
    int TargetRow = 0;
};

struct TDvContent {
    // Every item ended by "#", in order (all of them, also beyond the screen's fourteen).
    std::vector<TDvItem> Items;
    // What follows the last "#" when it is not blank (an item without its "#"), as found;
    // empty otherwise. Such text is never an item: reading stops there.
    std::string Unterminated;
};

// Reads the items. Every step consumes at least one "#", so any text ends the reading.
TDvContent ParseDvContent(const std::string& content);
