// The text-exercise bodies, read as their screens read them. Whatever the bytes, reading
// ends, and what a screen gets stays within its controls: at most 10 questions of at most 4
// answers with a correct answer among them; at most 8 categories, 19 rows and 40 words, each
// in one of the categories; at most 14 pairs or ordering items, 12 definitions.
#include "exercises/definitions_content.h"
#include "exercises/matching_content.h"
#include "exercises/multiple_choice_content.h"
#include "exercises/ordering_content.h"
#include "exercises/sorting_content.h"
#include "exercises/true_false_content.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);

    const TMcContent mc = ParseMcContent(content);
    const std::vector<TMcQuestion> questions = McScreenQuestions(mc);
    FuzzCheck(questions.size() <= kMcMaxQuestions, "more questions than the screen holds");
    for (const TMcQuestion& q : questions) {
        const int items = static_cast<int>(q.Items.size());
        FuzzCheck(items <= kMcMaxItems, "more answers than the screen holds");
        FuzzCheck(q.Marked.size() == q.Items.size(), "marks and items differ in number");
        if (items >= 2)
            FuzzCheck(q.CorrectItem >= 2 && q.CorrectItem <= items,
                      "the correct answer is not an answer");
        else
            FuzzCheck(q.CorrectItem == 0, "a question without answers has a correct one");
    }

    const TTfContent tf = ParseTfContent(content);
    FuzzCheck(tf.TitleCount >= 0 && tf.TitleCount <= kTfTitleCount, "title count out of range");
    for (int lang = -1; lang <= 3; ++lang)
        TfTitlesFor(tf, lang);

    const TDdScreenContent dd = DdScreenContent(ParseDdContent(content));
    FuzzCheck(dd.CategoryCount >= 0 && dd.CategoryCount <= kDdMaxCategories,
              "categories out of range");
    FuzzCheck(dd.Rows >= 0 && dd.Rows <= kDdMaxRows, "rows out of range");
    FuzzCheck(static_cast<int>(dd.Titles.size()) == dd.CategoryCount,
              "titles and categories differ in number");
    FuzzCheck(dd.Items.size() <= static_cast<size_t>(kDdMaxItems),
              "more words than the screen holds");
    for (const TDdItem& item : dd.Items)
        FuzzCheck(item.Category >= 1 && item.Category <= dd.CategoryCount,
                  "a word outside the columns");

    FuzzCheck(HhScreenPairs(ParseHhContent(content)).size() <= static_cast<size_t>(kHhMaxPairs),
              "too many pairs");
    FuzzCheck(DfScreenItems(ParseDfContent(content)).size() <= static_cast<size_t>(kDfMaxItems),
              "too many definitions");
    const TDvContent dv = ParseDvContent(content);
    for (const TDvItem& item : dv.Items)
        FuzzCheck(item.RowRead || item.TargetRow == 0, "an unread row that is not 0");
    return 0;
}
