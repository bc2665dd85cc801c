// Equivalence file (ss_r.t) and the judging of a typed sentence: the first line is typed, the
// second and third are accepted forms, the rest is the equivalence file. Every setting and
// edition is tried.
#include "base/globals.h"
#include "course/course.h"
#include "course/sentence_judging.h"
#include "fuzz_support.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto lines = FuzzLines(data, size);
    lines.resize(std::max<size_t>(lines.size(), 3));
    const std::string typed = lines[0];
    const std::vector<std::string> forms = {lines[1], lines[2]};
    Course._odpowiedniki =
        ParseEquivalences(std::vector<std::string>(lines.begin() + 3, lines.end()));
    FuzzCheck(Course._odpowiedniki.size() <= kEquivalenceCapacity, "equivalences beyond capacity");
    FuzzCheck(MakeAlternatives(forms[0]).size() <= kAlternativeCapacity,
              "alternatives beyond capacity");
    for (int settings = 0; settings < 8; ++settings) {
        G.Settings.MatchCase = settings & 1;
        G.Settings.ComparePunctuation = settings & 2;
        G.Edition = settings & 4 ? 2 : 1;
        (void)Judge(typed, forms);
        // A form always matches itself when it is not blank.
        bool blank = true;
        for (char c : forms[0])
            blank = blank && static_cast<unsigned char>(c) <= ' ';
        FuzzCheck(blank || Judge(forms[0], forms), "a form does not match itself");
    }
    return 0;
}
