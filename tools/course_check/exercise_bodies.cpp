/*
 * Holds one exercise body against the limits of its screen, choosing a checker by the type code.
 * Five of the formats go through the parsers their screens use; the "DD" body is cut up here,
 * field by field, from a copy that shrinks as it is read. The checkers append to a single list and
 * carry on after a fault wherever the rest can still be told apart, so one body may give several
 * messages, in the order they are found. The edition has no influence on what counts as a problem,
 * only on how quoted text is decoded.
 */
#include "exercise_bodies.h"

#include "french_letters.h"

#include "base/text_helpers.h"
#include "course/course_parsing.h"
#include "exercises/multiple_choice_content.h"
#include "exercises/star_items.h"
#include "exercises/true_false_content.h"

#include <algorithm>
#include <map>

namespace {

// In pixels; the lower edge of the "DD" table is measured against it. The message there spells out
// 600 itself, so the two change together.
constexpr int kScreenHeight = 600;

// Zero takes the plural: 0 gives "0 answers", 1 gives "1 answer".
std::string countOf(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool isBlank(const std::string& text) {
    return Trim(text).empty();
}

// "MC": question groups ended by "#", items separated by "=", the correct answer marked "T_";
// read by the screen's own parser.
void multipleChoice(const std::string& content, int edition, std::vector<std::string>& problems) {
    const TMcContent parsed = ParseMcContent(content);
    for (size_t k = 0; k < parsed.Questions.size(); ++k) {
        const TMcQuestion& question = parsed.Questions[k];
        const std::string q = "question " + std::to_string(k + 1);
        // Everything below needs item 0. Without this exit the unsigned subtraction for the
        // answers would wrap round to a huge number.
        if (question.Items.empty()) {
            problems.push_back(q + " is blank");
            continue;
        }
        if (question.Marked[0])
            problems.push_back(q +
                               " begins with \"T_\", which marks a correct answer, not a question");
        // The first item is the question itself, so four items make a question with three answers.
        const size_t answers = question.Items.size() - 1;
        if (answers < static_cast<size_t>(2) || answers > static_cast<size_t>(kMcMaxAnswers))
            problems.push_back(q + " has " + countOf(answers, "answer", "answers") +
                               "; a question takes 2 to 4");
        // Counting starts after the question's own mark, so a "T_" there, reported above, does not
        // pass for a marked answer.
        const size_t marked = static_cast<size_t>(
            std::count(question.Marked.begin() + 1, question.Marked.end(), true));
        // The hint about the first answer is added only when there is an answer to fall back on.
        if (marked == 0)
            problems.push_back(
                q + " has no answer marked \"T_\"" +
                (answers > 0 ? "; the screen takes its first answer as the correct one" : ""));
        else if (marked > 1)
            problems.push_back(q + " has " + std::to_string(marked) +
                               " answers marked \"T_\"; only the last one counts");
    }
    // A group without its "#" counts as a question here, as it does for the author.
    size_t questions = parsed.Questions.size();
    if (!parsed.Unterminated.empty()) {
        // Raised before the message is built, so that it names the right question: after three
        // finished ones the loose text is question 4. It also enters the limit check, where ten
        // finished questions and one unfinished make 11.
        ++questions;
        problems.push_back(
            "text after the last \"#\": " + QuoteForeignText(parsed.Unterminated, edition) +
            " (question " + std::to_string(questions) +
            " does not end with \"#\"; the screen leaves it out)");
    }
    if (questions == 0)
        problems.push_back("no questions");
    else if (questions > static_cast<size_t>(kMcMaxQuestions))
        problems.push_back(countOf(questions, "question", "questions") +
                           "; the screen holds at most 10");
}

// "TF": six column titles, then statements ended by "#", the true ones beginning "T_"; read
// by the screen's own parser.
void trueFalse(const std::string& content, int edition, std::vector<std::string>& problems) {
    const TTfContent parsed = ParseTfContent(content);
    // The statements follow the titles, so with a title missing they cannot be judged. Returning
    // here spares the author further messages that come from the same fault.
    if (parsed.TitleCount < kTfTitleCount) {
        problems.push_back("only " + std::to_string(parsed.TitleCount) +
                           " column titles; the content begins with six (\"true\" and \"false\" in "
                           "three languages)");
        return;
    }
    for (size_t k = 0; k < parsed.Statements.size(); ++k)
        if (isBlank(parsed.Statements[k].Text))
            problems.push_back("statement " + std::to_string(k + 1) + " is blank");
    if (!parsed.Unterminated.empty())
        problems.push_back(
            "text after the last \"#\": " + QuoteForeignText(parsed.Unterminated, edition) +
            " (statement " + std::to_string(parsed.Statements.size() + 1) +
            " does not end with \"#\"; the screen leaves it out)");
    // Unlike the questions of "MC", an unfinished statement is not counted. One finished and one
    // unfinished statement therefore give two messages, the second about "1 statement".
    const size_t statements = parsed.Statements.size();
    if (statements < 2 || statements > static_cast<size_t>(kTfMaxStatements))
        problems.push_back(countOf(statements, "statement", "statements") +
                           "; the screen takes 2 to 18");
}

// The whole "#"-terminated field at the front of text, removed from it; false when text has no "#".
bool takeField(std::string& text, std::string& field) {
    // From "3#5#A#" this takes "3" and leaves "5#A#". An empty field, as in "#A#", is still a
    // success, while without a "#" both strings stay as they were.
    const size_t hash = text.find('#');
    if (hash == std::string::npos) return false;
    field = text.substr(0, hash);
    text.erase(0, hash + 1);
    return true;
}

// A decimal integer field; a message when it is not one.
bool integerOf(const std::string& field, const std::string& what, int& value, int edition,
               std::vector<std::string>& problems) {
    // Tested before the conversion so that an empty field gets a message of its own instead of an
    // empty quotation.
    if (isBlank(field)) {
        problems.push_back(what + " is empty; it must be a whole number");
        return false;
    }
    try {
        // A failed conversion throws before the assignment, so value keeps what the caller put
        // there.
        value = IntOfText(field);
        return true;
    } catch (const ConversionError& e) {
        problems.push_back(what + " is not a whole number: " + QuoteForeignText(e.text(), edition));
        return false;
    }
}

// "DD": the number of categories, the number of rows, the category titles, then items
// "word*digit#".
void sortingIntoCategories(const std::string& content, const std::array<int, 10>& p, int edition,
                           std::vector<std::string>& problems) {
    // The row height and default top are in pixels. The messages below repeat the limits as plain
    // text and have to follow any change made here.
    constexpr int kMaxCategories = 8, kMaxRows = 19, kRowHeight = 20, kDefaultTop = 240;
    constexpr size_t kMinItems = 2, kMaxItems = 40;
    // takeField removes what it reads, so the parsing works on a copy.
    std::string text = content;
    std::string field;
    int categories = 0, rows = 0;
    if (!takeField(text, field)) {
        problems.push_back("the number of categories (field 1) is missing");
        return;
    }
    // Without this number nobody can tell where the titles stop and the items begin, so reading
    // ends here. A number that is merely out of range is reported further down and reading goes
    // on.
    if (!integerOf(field, "the number of categories (field 1)", categories, edition, problems))
        return;
    if (!takeField(text, field)) {
        problems.push_back("the number of rows (field 2) is missing");
        return;
    }
    if (!integerOf(field, "the number of rows (field 2)", rows, edition, problems)) return;
    if (categories < 1 || categories > kMaxCategories)
        problems.push_back(std::to_string(categories) +
                           " categories; the screen has columns for 1 to 8");
    if (rows < 1 || rows > kMaxRows)
        problems.push_back(std::to_string(rows) + " rows; the table takes 1 to 19");
    // The array counts from 0, so p[5] is P6; -1 means the parameter is absent.
    const int top = p[5] == -1 ? kDefaultTop : p[5];
    // The table takes one row height more than its rows. At the default top 17 rows end at 240 +
    // 18 * 20 = 600 and just fit, while 18 rows end at 620 and are reported.
    if (rows >= 1 && top + (rows + 1) * kRowHeight > kScreenHeight)
        problems.push_back("the table of " + std::to_string(rows) + " rows at top " +
                           std::to_string(top) + (p[5] == -1 ? "" : " (P6)") + " ends at " +
                           std::to_string(top + (rows + 1) * kRowHeight) +
                           ", below the screen's 600 pixels");
    // A count outside the range has been reported already. Clamping bounds the titles read and the
    // digits accepted below: 12 is treated as 8, and a negative count as 0, which reads no titles.
    const int shownCategories = std::clamp(categories, 0, kMaxCategories);
    for (int c = 1; c <= shownCategories; ++c)
        if (!takeField(text, field)) {
            // Title c is the one not found, so c - 1 were there: with three announced and two
            // present the loop stops at c = 3. The text left has no "#", hence no complete item,
            // and the check ends.
            problems.push_back("only " + std::to_string(c - 1) + " of the " +
                               std::to_string(categories) + " category titles");
            return;
        }

    // Items per category, counted only for valid digits; the map's order makes the messages at the
    // end run by category number.
    std::map<int, int> perCategory;
    size_t items = 0;
    // Each turn either removes text past the next star or leaves the loop, so it comes to an end.
    // Blanks after the last item are no fault.
    while (!isBlank(text)) {
        const size_t star = text.find('*');
        if (star == std::string::npos) {
            problems.push_back("text after the last item has no \"*\" and category: " +
                               QuoteForeignText(text, edition));
            break;
        }
        ++items;
        const std::string item = "item " + std::to_string(items) + " " +
                                 QuoteForeignText(Trim(text.substr(0, star)), edition);
        // The zero character stands for "past the end of the text". It fails both tests below, so
        // a body ending in "dog*" is reported without reading beyond the string.
        const char digit = star + 1 < text.size() ? text[star + 1] : '\0';
        const char end = star + 2 < text.size() ? text[star + 2] : '\0';
        // Characters are compared, not numbers: with three categories '1' to '3' pass. With none
        // the upper bound is '0' and no digit passes.
        if (digit < '1' || digit > '0' + std::max(shownCategories, 0))
            problems.push_back(item + ": its category must be one digit from 1 to " +
                               std::to_string(shownCategories) + ", found " +
                               (digit ? QuoteForeignText(std::string(1, digit), edition)
                                      : std::string("nothing")));
        else
            ++perCategory[digit - '0'];
        if (end != '#') {
            problems.push_back(item + ": the category digit must be followed by \"#\"");
            // Reading resumes after the next "#", so one bad item does not spoil the following
            // ones: in "dog*12#cat*1#" the first is reported and "cat*1#" is read normally. The
            // search starts at the star because a "#" before it belongs to the part already dealt
            // with.
            const size_t hash = text.find('#', star);
            if (hash == std::string::npos) break;
            text.erase(0, hash + 1);
            continue;
        }
        // Steps over the star, the digit and the "#".
        text.erase(0, star + 3);
    }
    if (items < kMinItems || items > kMaxItems)
        problems.push_back(countOf(items, "item", "items") + "; the screen takes 2 to 40");
    // A row count below 1 has its own message; comparing against it would only add one for every
    // category in use.
    for (const auto& [category, count] : perCategory)
        if (rows >= 1 && count > rows)
            problems.push_back("category " + std::to_string(category) + " has " +
                               std::to_string(count) + " items but the table only " +
                               std::to_string(rows) + " rows");
}

// Items "left*right#" ("DV": text*row, "HH": left*right, "DF": word*definition), read by
// the screens' own reader.
std::vector<TStarItem> starItems(const std::string& content, int edition,
                                 std::vector<std::string>& problems) {
    // Items are numbered from 1 in messages, in the order they stand in the content.
    const TStarItems read = ParseStarItems(content);
    for (size_t k = 0; k < read.Items.size(); ++k)
        if (!read.Items[k].HasStar)
            problems.push_back("item " + std::to_string(k + 1) + " " +
                               QuoteForeignText(read.Items[k].First, edition) + " has no \"*\"");
    if (!read.Unterminated.empty())
        problems.push_back(
            "text after the last \"#\": " + QuoteForeignText(read.Unterminated, edition) +
            " (every item ends with \"#\"; the screen never finishes reading this one)");
    // Items without a star are returned too, so that positions and counts match the content.
    // Callers test HasStar before they use the second half.
    return read.Items;
}

// The lower limit of two is common to "DV", "HH" and "DF"; the upper one comes from the caller.
void itemCount(size_t count, size_t most, const char* one, const char* many,
               std::vector<std::string>& problems) {
    if (count < 2 || count > most)
        problems.push_back(countOf(count, one, many) + "; the screen takes 2 to " +
                           std::to_string(most));
}

// "DV": items "text*row#", the rows 1 to the number of items, each once.
void ordering(const std::string& content, int edition, std::vector<std::string>& problems) {
    const std::vector<TStarItem> items = starItems(content, edition, problems);
    itemCount(items.size(), 14, "item", "items", problems);
    // Maps each row to the number, from 1, of the item that claimed it first.
    std::map<int, size_t> itemOfRow;
    for (size_t k = 0; k < items.size(); ++k) {
        // The missing star was reported by starItems.
        if (!items[k].HasStar) continue;
        const std::string what = "the row of item " + std::to_string(k + 1);
        int row = 0;
        if (!integerOf(items[k].Second, what, row, edition, problems)) continue;
        // Rows must lie between 1 and the item count and must not repeat; if every item passes, no
        // row can be left out, so gaps need no check. emplace keeps the first claimant: when items
        // 2 and 5 both name row 3 the message names both, and a later item 7 is again set against
        // item 2.
        if (row < 1 || row > static_cast<int>(items.size()))
            problems.push_back(what + " is " + std::to_string(row) + "; rows run from 1 to " +
                               std::to_string(items.size()));
        else if (!itemOfRow.emplace(row, k + 1).second)
            problems.push_back("items " + std::to_string(itemOfRow[row]) + " and " +
                               std::to_string(k + 1) + " both belong in row " +
                               std::to_string(row));
    }
}

// Serves "HH" and "DF", which differ here only in their upper limit and in the noun used in
// messages.
void pairs(const std::string& content, size_t most, const char* one, const char* many, int edition,
           std::vector<std::string>& problems) {
    const std::vector<TStarItem> items = starItems(content, edition, problems);
    itemCount(items.size(), most, one, many, problems);
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k].HasStar && (isBlank(items[k].First) || isBlank(items[k].Second)))
            problems.push_back(std::string(one) + " " + std::to_string(k + 1) +
                               " has an empty side");
}

} // namespace

// The comparison is exact, so lower-case codes are refused. A code added here also needs its
// branch in ExerciseBodyProblems.
bool IsExerciseCode(const std::string& code) {
    static const char* const kCodes[] = {"MC", "TF", "DD", "HH", "WP", "DF", "DV"};
    return std::any_of(std::begin(kCodes), std::end(kCodes),
                       [&](const char* c) { return code == c; });
}

// An unknown code gives an empty list, just like a body without faults, so a caller who must tell
// them apart asks IsExerciseCode. For "WP" only the presence of a name is checked; the file it
// names is not opened here.
std::vector<std::string> ExerciseBodyProblems(const std::string& code, const std::string& content,
                                              const std::array<int, 10>& parameters, int edition) {
    std::vector<std::string> problems;
    if (code == "MC")
        multipleChoice(content, edition, problems);
    else if (code == "TF")
        trueFalse(content, edition, problems);
    else if (code == "DD")
        sortingIntoCategories(content, parameters, edition, problems);
    else if (code == "DV")
        ordering(content, edition, problems);
    else if (code == "HH")
        pairs(content, 14, "pair", "pairs", edition, problems);
    else if (code == "DF")
        pairs(content, 12, "item", "items", edition, problems);
    else if (code == "WP" && isBlank(content))
        problems.push_back("the typing exercise names no file");
    return problems;
}
