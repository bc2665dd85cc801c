// Anchors and links of a help page.

#include "help_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::UnorderedElementsAre;

namespace {

// Tag and attribute names match in either case, and values may have double, single or no quotes
// but keep their own case, as "WPI" does. A name on a picture, a data-id and plain text that looks
// like an attribute give no anchor.
TEST(HelpPages, AnchorsAreNamesOfLinksAndIdsOfAnyElement) {
    const auto page = ReadHtmlPage(
        "<html><body>\n<a name=\"mc\"></a><A NAME='tf'>x</A>\n<h2 id=WPI>Typing</h2>\n"
        "<p data-id=\"no\" class=\"name\">name=\"no\"</p><img name=\"pic\"></body></html>");
    EXPECT_THAT(page.anchors, UnorderedElementsAre("mc", "tf", "WPI"));
}

TEST(HelpPages, LinksAndPicturesKeepTheirLines) {
    const auto page =
        ReadHtmlPage("<html><head><link rel=\"stylesheet\" href=\"style.css\"></head>\r\n<body>\r\n"
                     "<a href=\"h_comp.html#mc\">MC</a>\r\n<img\r\n src=\"pics/a.bmp\">\r\n"
                     "<a href=\"#top\">top</a></body></html>");
    EXPECT_THAT(page.references, ElementsAre(Field(&HtmlReference::target, "style.css"),
                                             Field(&HtmlReference::target, "h_comp.html#mc"),
                                             Field(&HtmlReference::target, "pics/a.bmp"),
                                             Field(&HtmlReference::target, "#top")));
    std::vector<int> lines;
    for (const auto& reference : page.references)
        lines.push_back(reference.line);
    EXPECT_THAT(lines, ElementsAre(1, 3, 5, 6));
}

// Relative paths and bare "#" anchors count as part of the help folder, with or without a
// subfolder.
TEST(HelpPages, WebAddressesAreNotInTheHelpFolder) {
    EXPECT_TRUE(IsExternalTarget("https://example.org/"));
    EXPECT_TRUE(IsExternalTarget("mailto:someone@example.org"));
    EXPECT_FALSE(IsExternalTarget("h_comp.html#mc"));
    EXPECT_FALSE(IsExternalTarget("#top"));
    EXPECT_FALSE(IsExternalTarget("pics/a.bmp"));
}

} // namespace
