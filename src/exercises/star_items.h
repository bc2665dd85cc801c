#pragma once
// The item list shared by the ordering, matching and definitions exercises: items, each
// written as a first text, a "*", a second text and a "#" ("text*row#", "left*right#",
// "word*definition#"). Texts are kept as written; the screens and the course checker read
// them through this one reader.

#include <string>
#include <vector>

struct TStarItem {
    std::string First;   // the text before the item's first "*" (the whole item without one)
    std::string Second;  // the text after it, up to the item's "#"
    bool HasStar = true; // false when the item has no "*"
};

struct TStarItems {
    std::vector<TStarItem> Items; // every item ended by "#", in order
    // What follows the last "#" when it is not blank (an item without its "#"), as found;
    // empty otherwise.
    std::string Unterminated;
};

// Reads the items until the remaining text is blank. An item counts only with its "#":
// reading stops at text that has none left, which is kept in Unterminated (such an item
// could never be finished, and reading it would make no progress).
TStarItems ParseStarItems(const std::string& content);
