/*
 * Splits the content with the star-item reader, then turns row texts into numbers; an item with an
 * unreadable row is kept and flagged, not dropped, so later items keep their positions.
 */
#include "exercises/ordering_content.h"

#include "base/text_helpers.h"
#include "exercises/star_items.h"

TDvContent ParseDvContent(const std::string& content) {
    const TStarItems read = ParseStarItems(content);
    TDvContent parsed;
    for (const TStarItem& field : read.Items) {
        TDvItem item;
        item.HasStar = field.HasStar;
        item.Text = Trim(field.First);
        item.RowText = field.Second;
        // A blank row is no row (it would read as 0).
        if (item.HasStar && !Trim(item.RowText).empty()) {
            try {
                item.TargetRow = IntOfText(item.RowText);
                // Reached only if the conversion did not throw.
                item.RowRead = true;
            } catch (const ConversionError&) {
                // Rows count from 1, so with 0 the check finds this item wrong in whichever row it
                // stands.
                item.TargetRow = 0;
            }
        }
        parsed.Items.push_back(std::move(item));
    }
    parsed.Unterminated = read.Unterminated;
    return parsed;
}
