#pragma once
// The content of a matching-pairs exercise (the body after its "HH#"): pairs, each written as
// the left text, a "*", the right text and a "#". The texts are taken as written (not
// trimmed). Shared by the matching screen and the course checker.

#include <string>
#include <vector>

constexpr int kHhMaxPairs = 14;

struct THhPair {
    std::string Left;
    std::string Right;
    // Whether the pair had its "*". Without one the whole field is the left text and the
    // right text is empty.
    bool HasStar = true;
};

struct THhContent {
    // Every pair ended by "#", in order.
    std::vector<THhPair> Pairs;
    // What follows the last "#" when it is not blank (a pair without its "#"), as found;
    // empty otherwise.
    std::string Unterminated;
};

// Reads the pairs: each "#"-terminated field is one pair, split at its first "*". Reading
// stops when the rest is blank, or at text that has no "#" left, which is kept in
// Unterminated (such a pair could never be finished, so it is left out).
THhContent ParseHhContent(const std::string& content);

// The pairs as the screen shows them: the first 14.
std::vector<THhPair> HhScreenPairs(const THhContent& content);
