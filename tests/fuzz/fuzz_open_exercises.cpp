// Open exercises (otwarte.txt).
#include "course/content.h"
#include "fuzz_support.h"

// Feeds arbitrary lines to the open-exercise parser; an input it accepts must not give more
// exercises than the table holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        FuzzCheck(ParseOpenExercises(lines, kFuzzFile).size() <= kOpenExerciseCapacity,
                  "exercises beyond capacity");
    });
    return 0;
}
