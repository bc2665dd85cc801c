/*
 * Turns the result of the general star-item reader into definition items, and separately cuts the
 * list to what the screen can hold.
 */
#include "exercises/definitions_content.h"

#include "base/text_helpers.h"
#include "exercises/star_items.h"

TDfContent ParseDfContent(const std::string& content) {
    const TStarItems read = ParseStarItems(content);
    TDfContent parsed;
    for (const TStarItem& item : read.Items)
        parsed.Items.push_back({item.First, item.Second, item.HasStar});
    parsed.Unterminated = read.Unterminated;
    return parsed;
}

std::vector<TDfItem> DfScreenItems(const TDfContent& content) {
    // A copy is cut, so the parsed content keeps its items beyond the twelfth.
    std::vector<TDfItem> items = content.Items;
    // The screen has twelve word labels and twelve slots.
    if (items.size() > static_cast<size_t>(kDfMaxItems))
        items.resize(static_cast<size_t>(kDfMaxItems));
    return items;
}
