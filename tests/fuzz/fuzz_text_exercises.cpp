// Text exercises (St_*.txt).
#include "course/content.h"
#include "fuzz_support.h"

#include <map>

// Parses arbitrary lines as text exercises and checks two limits: the whole table's, and the one
// per text, counted in a map. Exercises without a text number count towards the first limit alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        const auto exercises = ParseTextExercises(lines, kFuzzFile);
        FuzzCheck(exercises.size() <= kTextExerciseCapacity, "exercises beyond capacity");
        std::map<int, size_t> perText;
        for (const auto& exercise : exercises)
            if (const auto text = TextNumberOf(exercise))
                FuzzCheck(++perText[*text] <= kTextExercisesPerText,
                          "a text beyond its exercise capacity");
    });
    return 0;
}
