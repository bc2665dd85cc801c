/*
 * Turns the body of a sorting exercise into data in two passes. The first cuts fields off the
 * front of a shrinking copy of the text and records the values as written, stopping early when the
 * two counts cannot be read. The second clamps those values to the screen's limits, copies the
 * items that fit and adds a message for what falls outside. Since the limits are judged in the
 * second pass, its messages can give the numbers as written.
 */
#include "exercises/sorting_content.h"

#include "base/text_helpers.h"

#include <algorithm>

namespace {

// Takes the "#"-terminated field at the front of text; false when text has no "#" left.
bool takeField(std::string& text, std::string& field) {
    // When no "#" is left, both strings stay as they were, so the caller can still report the
    // rest. An empty field counts as found.
    const size_t hash = text.find('#');
    if (hash == std::string::npos) return false;
    field = text.substr(0, hash);
    text.erase(0, hash + 1);
    return true;
}

std::string number(int n) {
    return std::to_string(n);
}

} // namespace

TDdContent ParseDdContent(const std::string& content) {
    TDdContent parsed;
    std::string text = content;

    std::string countField, rowsField;
    // The || stops at the first missing field, so BadNumber gets what was left at that moment: for
    // "3#5" the first field is taken and "5" is reported.
    if (!takeField(text, countField) || !takeField(text, rowsField)) {
        parsed.BadNumber = text;
        return parsed;
    }
    try {
        parsed.CategoryCount = IntOfText(countField);
        parsed.Rows = IntOfText(rowsField);
    } catch (const ConversionError& error) {
        parsed.BadNumber = error.text();
        return parsed;
    }
    parsed.CountsRead = true;

    // A title count larger than the text can hold ends with the text's last "#".
    for (int c = 1; c <= parsed.CategoryCount; ++c) {
        std::string title;
        if (!takeField(text, title)) break;
        parsed.Titles.push_back(title);
    }

    while (!Trim(text).empty()) {
        const size_t star = text.find('*');
        // Without a "*" the rest can never be an item: reading ends here.
        if (star == std::string::npos) {
            parsed.Unterminated = text;
            break;
        }
        TDdItem item;
        item.Text = Trim(text.substr(0, star));
        // For "kot*2#pies*1#" star is 3, the category becomes 2 and six characters are cut,
        // leaving "pies*1#". An item without a digit is kept too, so item numbers in the messages
        // match the text.
        if (star + 1 < text.size() && text[star + 1] >= '0' && text[star + 1] <= '9')
            item.Category = text[star + 1] - '0';
        parsed.Items.push_back(item);
        // The digit and the character after it (the "#" that ends the item) go with it.
        text.erase(0, std::min(text.size(), star + 3));
    }
    return parsed;
}

TDdScreenContent DdScreenContent(const TDdContent& parsed) {
    TDdScreenContent screen;
    std::vector<std::string>& problems = screen.Problems;
    if (!parsed.CountsRead) {
        problems.push_back(
            "liczba kategorii i liczba wierszy (pola 1 i 2) muszą być liczbami całkowitymi");
        return screen;
    }

    screen.CategoryCount = std::clamp(parsed.CategoryCount, 0, kDdMaxCategories);
    if (parsed.CategoryCount < 1 || parsed.CategoryCount > kDdMaxCategories)
        problems.push_back("liczba kategorii " + number(parsed.CategoryCount) +
                           " (ekran ma od 1 do 8 kolumn)");
    screen.Rows = std::clamp(parsed.Rows, 0, kDdMaxRows);
    if (parsed.Rows < 1 || parsed.Rows > kDdMaxRows)
        problems.push_back("liczba wierszy " + number(parsed.Rows) +
                           " (tabela ma od 1 do 19 wierszy)");

    if (static_cast<int>(parsed.Titles.size()) < std::max(parsed.CategoryCount, 0))
        problems.push_back("brak tytułów kategorii: jest ich " +
                           number(static_cast<int>(parsed.Titles.size())) + " z " +
                           number(parsed.CategoryCount));
    for (int c = 0; c < screen.CategoryCount; ++c)
        screen.Titles.push_back(c < static_cast<int>(parsed.Titles.size())
                                    ? parsed.Titles[static_cast<size_t>(c)]
                                    : std::string());

    std::vector<int> perCategory(static_cast<size_t>(kDdMaxCategories) + 1, 0);
    for (size_t k = 0; k < parsed.Items.size(); ++k) {
        const TDdItem& item = parsed.Items[k];
        // The clamped count is the test, so with 10 categories declared a word of category 9 is
        // left out. This also catches the parser's -1 and keeps the index into perCategory within
        // 1 to 8.
        if (item.Category < 1 || item.Category > screen.CategoryCount) {
            problems.push_back("wyraz nr " + number(static_cast<int>(k) + 1) +
                               " ma kategorię spoza kolumn tabeli i został pominięty");
            continue;
        }
        // Tested after the category, so skipped words use up no room. The number in the message
        // does count them, as it is the word's position in the text.
        if (static_cast<int>(screen.Items.size()) == kDdMaxItems) {
            problems.push_back("więcej niż 40 wyrazów: pominięto wyrazy od nr " +
                               number(static_cast<int>(k) + 1));
            break;
        }
        screen.Items.push_back(item);
        ++perCategory[static_cast<size_t>(item.Category)];
    }
    if (!parsed.Unterminated.empty())
        problems.push_back(
            "tekst po ostatnim wyrazie nie ma znaku \"*\" i kategorii; pominięto go");
    if (static_cast<int>(screen.Items.size()) < kDdMinItems)
        problems.push_back("wyrazów jest " + number(static_cast<int>(screen.Items.size())) +
                           " (potrzeba co najmniej 2)");
    // Kept words are compared with the clamped rows: 25 rows declared and 20 words in one category
    // still give a message, as 20 exceeds 19. The words stay in Items all the same.
    for (int c = 1; c <= screen.CategoryCount; ++c)
        if (perCategory[static_cast<size_t>(c)] > screen.Rows)
            problems.push_back("kategoria " + number(c) + " ma " +
                               number(perCategory[static_cast<size_t>(c)]) +
                               " wyrazów, a tabela tylko " + number(screen.Rows) + " wierszy");
    return screen;
}
