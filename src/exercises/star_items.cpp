/*
 * Cuts the text at each "#" and each piece at its first "*", so later stars stay in the second
 * text: "a*b*c#" gives "a" and "b*c".
 */
#include "exercises/star_items.h"

#include "base/text_helpers.h"

TStarItems ParseStarItems(const std::string& content) {
    TStarItems parsed;
    std::string text = content;
    // Blank text ends the reading, but a blank field closed by "#" still counts as an item.
    while (!Trim(text).empty()) {
        const size_t hash = text.find('#');
        if (hash == std::string::npos) {
            parsed.Unterminated = text;
            break;
        }
        const std::string field = text.substr(0, hash);
        text.erase(0, hash + 1); // every round takes at least the "#"
        TStarItem item;
        const size_t star = field.find('*');
        if (star == std::string::npos) {
            item.First = field;
            item.HasStar = false;
        } else {
            item.First = field.substr(0, star);
            item.Second = field.substr(star + 1);
        }
        parsed.Items.push_back(std::move(item));
    }
    return parsed;
}
