// Display names file (nazwy_r.txt), and lookups of every line as a name.
#include "course/catalogue.h"
#include "course/course.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        Course._nazwy_cw = ParseNames(lines, kFuzzFile);
        FuzzCheck(Course._nazwy_cw.size() <= kNameCapacity, "names beyond capacity");
        for (const auto& line : lines)
            (void)DisplayName(line);
    });
    Course._nazwy_cw.clear();
    return 0;
}
