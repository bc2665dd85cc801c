/*
 * Checks the text helpers, largely through tables of inputs and expected results that one loop
 * runs. The searching, splitting, parsing and folding helpers are called with plain arguments.
 * StripPunctuation and EditionLetter also depend on the global G.Edition, so their tests set it
 * before each call and put it back to 1 for the tests that follow. The last test needs a running
 * Qt event system, since it expects a timer to fire during a wait.
 */
#include "base/globals.h"
#include "base/text_helpers.h"
#include "platform/clock.h"

#include <QTimer>
#include <gtest/gtest.h>

// Positions count from 1 and -1 means no match. In "a=b=c" the signs stand at 2 and 4, so a start
// of 2 finds 2 itself and a start of 3 finds 4. A start below 1 or past the end gives -1, as does
// an empty pattern.
TEST(TextHelpers, PosFromSearchesAtOrAfterTheStart) {
    struct Case {
        int start;
        std::string text, pattern;
        int expected;
    };
    const Case cases[] = {
        {3, "a=b=c", "=", 4},   {1, "a=b=c", "=", 2},   {2, "a=b=c", "=", 2},
        {6, "a=b=c", "=", -1},  {5, "a=b=c", "=", -1},  {1, "a=b=c", "", -1},
        {1, "", "=", -1},       {0, "a=b=c", "=", -1},  {-1, "a=b=c", "=", -1},
        {1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {1, "ABC", "b", -1},
        {1, "ab", "abc", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosFrom(c.start, c.text, c.pattern), c.expected)
            << c.text << " / " << c.pattern << " from " << c.start;
}

// Fields count from 1 and exist only once a '#' closes them: "MC#x#y" has no field 3, "MC#x#y#"
// has "y". An absent field and an empty one both give "".
TEST(TextHelpers, FieldsAreTerminatedByHash) {
    struct Case {
        std::string record;
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {"MC#x#y", 3, ""}, {"MC#x#y#", 3, "y"}, {"MC#x#", 1, "MC"}, {"MC#x#", 2, "x"},
        {"MC#x#", 3, ""},  {"MC#x#", 9, ""},    {"a##c#", 2, ""},   {"a##c#", 3, "c"},
        {"", 1, ""},       {"no hash", 1, ""},  {"#lead#", 1, ""},  {"#lead#", 2, "lead"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldOf(c.record, c.n), c.expected) << c.record << " field " << c.n;
}

TEST(TextHelpers, IntOfTextTrimsAndReadsDecimals) {
    const std::pair<std::string, int> cases[] = {
        {"  ", 0},  {"", 0},   {" 12 ", 12}, {"\t7\r", 7},
        {"-3", -3}, {"+4", 4}, {"007", 7},   {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(IntOfText(text), value) << "'" << text << "'";
}

TEST(TextHelpers, IntOfTextRefusesOtherTextAndCarriesIt) {
    for (const std::string text :
         {"x", "1 2", "12a", "1.5", "--1", "+-1", "2147483648", "+", "-"}) {
        try {
            IntOfText(text);
            ADD_FAILURE() << "'" << text << "' was accepted";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.text(), text);
        }
    }
    try {
        IntOfText("  abc ");
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.text(), "abc"); // the trimmed text
    }
}

TEST(TextHelpers, FirstWordStopsAtTheFirstSpace) {
    EXPECT_EQ(FirstWord("Hello world"), "Hello");
    EXPECT_EQ(FirstWord("single"), "single");
    EXPECT_EQ(FirstWord("  two"), "");
    EXPECT_EQ(FirstWord(""), "");
}

// Only edition 2 drops the apostrophe; editions 1 and 3 keep it.
TEST(TextHelpers, PunctuationDependsOnTheEdition) {
    struct Case {
        int edition;
        std::string text, expected;
    };
    const Case cases[] = {
        {1, "Don't stop, Sam!", "Don't stop Sam"},
        {3, "Don't stop, Sam!", "Don't stop Sam"},
        {2, "Don't stop, Sam!", "Dont stop Sam"},
        {1, "a.b,c;d:e!f?g", "abcdefg"},
        {1, "...??", ""},
        {2, "Wie geht's? - Gut.", "Wie gehts - Gut"},
        {1, "\xB9\xEA-\"x\"", "\xB9\xEA-\"x\""}, // letters, dashes and quotes stay
    };
    for (const auto& c : cases) {
        G.Edition = c.edition;
        EXPECT_EQ(StripPunctuation(c.text), c.expected) << c.text << " in edition " << c.edition;
    }
    G.Edition = 1;
}

TEST(TextHelpers, EditionLetterFollowsTheEdition) {
    const std::pair<int, std::string> cases[] = {{1, "a"}, {2, "n"}, {3, "f"}};
    for (const auto& [edition, letter] : cases) {
        G.Edition = edition;
        EXPECT_EQ(EditionLetter(), letter);
    }
    G.Edition = 1;
}

TEST(TextHelpers, CaseFoldingTouchesOnlyAToZ) {
    EXPECT_EQ(LowerAZ("ABC xyz \xA5\xCA\xD3"), "abc xyz \xA5\xCA\xD3"); // Ą Ę Ó stay
    EXPECT_EQ(UpperAZ("abc \xB9\xEA"), "ABC \xB9\xEA");
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
}

TEST(TextHelpers, WaitMsDeliversEventsWhileItWaits) {
    bool fired = false;
    // Fires only if WaitMs processes events; a plain sleep would leave the flag false.
    QTimer::singleShot(5, [&] { fired = true; });
    const auto start = TickMs();
    WaitMs(60);
    EXPECT_TRUE(fired) << "a timer due during the wait must run";
    EXPECT_GE(TickMs() - start, 55);
}
