// Texts of the text module (rozumienie_*.txt).
#include "course/catalogue.h"
#include "fuzz_support.h"

// Feeds arbitrary lines to the text parser; an input it accepts must not exceed the text table's
// capacity.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        FuzzCheck(ParseTexts(lines, kFuzzFile).size() <= kTextCapacity, "texts beyond capacity");
    });
    return 0;
}
