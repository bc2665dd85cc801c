// Picture-comprehension catalogue (kurs_cwicz.zlm).
#include "course/catalogue.h"
#include "fuzz_support.h"

// Parses arbitrary lines as a picture catalogue and checks both levels of an accepted result: the
// number of exercises, then the number of keys in each of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        const auto exercises = ParsePictureCatalogue(lines, kFuzzFile);
        FuzzCheck(exercises.size() <= kPictureExerciseCapacity, "exercises beyond capacity");
        for (const auto& exercise : exercises)
            FuzzCheck(exercise.Keys.size() <= kPictureExerciseItemCapacity,
                      "items beyond capacity");
    });
    return 0;
}
