#pragma once
// Whether a sorting exercise's background shows its drop columns: each column's slotArea and
// its title row stand out from the page around the table, and reach to the edges of the
// area where the screen takes a dropped word. Colours are averaged over small areas, so the
// checks hold for the 8-bit pictures of the course too.

#include "demo_gen/course_pictures.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace sorting_check {

inline QColor Mean(const QImage& image, const QRect& area) {
    long r = 0, g = 0, b = 0, n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    if (n == 0) return {};
    return QColor(int(r / n), int(g / n), int(b / n));
}

// The colour around a point (3 x 3).
inline QColor Around(const QImage& image, int x, int y) {
    return Mean(image, QRect(x - 1, y - 1, 3, 3));
}

inline int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

constexpr int kStandsOut = 40; // between the column and the page
constexpr int kSame = 24;      // within one area

inline void ExpectColumnsShown(const QImage& image, const demo::SortingTable& table,
                               const std::string& what) {
    ASSERT_FALSE(table.titles.isEmpty()) << what;
    const QRect whole = table.Column(0).united(table.Column(int(table.titles.size()) - 1));
    // The page just beside and below the table.
    const QColor left = Mean(image, QRect(whole.left() - 12, whole.top(), 8, whole.height()));
    const QColor right = Mean(image, QRect(whole.right() + 5, whole.top(), 8, whole.height()));
    const QColor below = Mean(image, QRect(whole.left(), whole.bottom() + 5, whole.width(), 8));
    const int slotMiddle = whole.top() + 30;
    for (int c = 0; c < table.titles.size(); ++c) {
        const QRect column = table.Column(c);
        const std::string where = what + ", column " + std::to_string(c + 1);
        const QColor slotArea = Mean(image, QRect(column.left() + 4, column.top() + 24,
                                                  column.width() - 8, column.height() - 28));
        const QColor titleRow =
            Mean(image, QRect(column.left() + 4, column.top() + 3, column.width() - 8, 14));
        EXPECT_GT(Distance(slotArea, left), kStandsOut) << where;
        EXPECT_GT(Distance(slotArea, right), kStandsOut) << where;
        EXPECT_GT(Distance(slotArea, below), kStandsOut) << where;
        EXPECT_GT(Distance(titleRow, slotArea), kStandsOut) << where << ": the title row";
        // The column fills its drop area to within a few pixels of both sides and the bottom.
        EXPECT_LT(Distance(Around(image, column.left() + 4, slotMiddle), slotArea), kSame)
            << where << ": left edge";
        EXPECT_LT(Distance(Around(image, column.right() - 4, slotMiddle), slotArea), kSame)
            << where << ": right edge";
        EXPECT_LT(Distance(Around(image, column.center().x(), column.bottom() - 4), slotArea),
                  kSame)
            << where << ": bottom";
    }
    // Just outside the drop areas is page.
    EXPECT_LT(Distance(Around(image, whole.left() - 4, slotMiddle), left), kSame)
        << what << ": left of the table";
    EXPECT_LT(Distance(Around(image, whole.right() + 4, slotMiddle), right), kSame)
        << what << ": right of the table";
    EXPECT_LT(Distance(Around(image, whole.center().x(), whole.bottom() + 4), below), kSame)
        << what << ": below the table";
}

} // namespace sorting_check
