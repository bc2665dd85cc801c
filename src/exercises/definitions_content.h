#pragma once
// The content of a definitions exercise (the body after its "DF#"): items, each written as
// the word, a "*", the definition and a "#". Texts are taken as written (not trimmed).
// Shared by the definitions screen and the course checker.

#include <string>
#include <vector>

constexpr int kDfMaxItems = 12;

struct TDfItem {
    std::string Word;       // the text before the item's first "*"
    std::string Definition; // the text after it, up to the item's "#"
    bool HasStar = true;    // false when the item has no "*": the whole item is then the word
};

struct TDfContent {
    std::vector<TDfItem> Items; // every item ended by "#", in order
    // What follows the last "#" when it is not blank (an item without its "#"), as found;
    // empty otherwise.
    std::string Unterminated;
};

// Reads the items the way the screen does, until the remaining text is blank. An item
// counts only with its "#": reading stops at text that has none left, kept in Unterminated.
TDfContent ParseDfContent(const std::string& content);

// The items as the screen shows them: at most 12, in order.
std::vector<TDfItem> DfScreenItems(const TDfContent& content);
