// The multiple-choice and true/false bodies, read as their screens read them. Whatever the
// bytes, reading ends, and what a screen gets stays within its controls: at most 10
// questions of at most 4 answers with a correct answer among them, at most 18 statements.
#include "exercises/mc_content.h"
#include "exercises/tf_content.h"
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
        if (items >= 2) FuzzCheck(q.CorrectItem >= 2 && q.CorrectItem <= items, "the correct answer is not an answer");
        else FuzzCheck(q.CorrectItem == 0, "a question without answers has a correct one");
    }

    const TTfContent tf = ParseTfContent(content);
    FuzzCheck(tf.TitleCount >= 0 && tf.TitleCount <= kTfTitleCount, "title count out of range");
    for (int lang = -1; lang <= 3; ++lang) TfTitlesFor(tf, lang);
    return 0;
}
