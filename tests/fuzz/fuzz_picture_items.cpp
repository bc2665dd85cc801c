// Picture-comprehension items (rozum_pig.txt).
#include "course/content.h"
#include "fuzz_support.h"

// Feeds arbitrary lines to the picture-item parser; an input it accepts must not give more items
// than the table holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        FuzzCheck(ParsePictureItems(lines, kFuzzFile).size() <= kPictureItemCapacity,
                  "items beyond capacity");
    });
    return 0;
}
