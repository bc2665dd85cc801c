#pragma once
// The content of a sorting exercise (the body after its "DD#"), fields ended by "#": the
// number of categories, the number of rows of the table, one title per category, then the
// items, each written as the word, a "*", one digit (its category, from 1) and one more
// character (the "#" that ends it). Words are trimmed, titles are not.
//
// ParseDdContent reads the text as written; DdScreenContent keeps what the screen can show
// (at most 8 categories, 19 rows and 40 items, every item in an existing category) and says
// what it had to leave out, so that content outside the limits never hangs or crashes.

#include <string>
#include <vector>

constexpr int kDdMaxCategories = 8;
constexpr int kDdMaxRows = 19;
constexpr int kDdMaxItems = 40;
constexpr int kDdMinItems = 2;

struct TDdItem {
    std::string Text; // trimmed
    int Category =
        -1; // the digit after "*" (0 to 9); -1 when that character is no digit or missing
};

struct TDdContent {
    bool CountsRead = false; // both numbers were present and decimal integers
    int CategoryCount = 0;   // field 1
    int Rows = 0;            // field 2, R; the screen's RowCount is R + 1
    std::vector<std::string>
        Titles;                 // the title fields found (at most CategoryCount, never negative)
    std::vector<TDdItem> Items; // in order
    // Text after the last item that has no "*" (it can never be an item), as found; empty
    // when nothing but blanks is left.
    std::string Unterminated;
    // A field 1 or 2 that is missing or is not a decimal integer, as found.
    std::string BadNumber;
};

// Reads the content the way the screen does: the two numbers, the titles, then items until
// the rest is blank. Never loops without progress: each item consumes its "*" and the two
// characters after it.
TDdContent ParseDdContent(const std::string& content);

// What the screen shows: CategoryCount and Rows clamped to 0..8 and 0..19 (titles beyond 8
// dropped), items whose category is not one of the columns left out, then at most 40 items.
// Problems describes, in Polish for the learner's message (UTF-8 program text; it names items
// and categories by number, never quotes course text), each thing that was outside the limits
// (also fewer than two items and a category with more items than rows); empty when the
// content is within them.
struct TDdScreenContent {
    int CategoryCount = 0;
    int Rows = 0;
    std::vector<std::string> Titles; // CategoryCount of them (missing ones empty)
    std::vector<TDdItem> Items;
    std::vector<std::string> Problems;
};

TDdScreenContent DdScreenContent(const TDdContent& parsed);
