/*
 * Converts the star items read from an exercise body into left and right pairs, keeping them all
 * when parsing and cutting to kHhMaxPairs only for the screen.
 */
#include "exercises/matching_content.h"

#include "base/text_helpers.h"
#include "exercises/star_items.h"

THhContent ParseHhContent(const std::string& content) {
    const TStarItems read = ParseStarItems(content);
    THhContent parsed;
    for (const TStarItem& item : read.Items)
        parsed.Pairs.push_back({item.First, item.Second, item.HasStar});
    parsed.Unterminated = read.Unterminated;
    return parsed;
}

std::vector<THhPair> HhScreenPairs(const THhContent& content) {
    std::vector<THhPair> pairs = content.Pairs;
    if (pairs.size() > static_cast<size_t>(kHhMaxPairs)) pairs.resize(kHhMaxPairs);
    return pairs;
}
