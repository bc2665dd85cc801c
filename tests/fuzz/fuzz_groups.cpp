// Groups file (gr*.txt), and display names of "DZIAL=" names against the groups read.
#include "course/catalogue.h"
#include "course/course.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        Course._grupy = ParseGroups(lines, kFuzzFile);
        FuzzCheck(Course._grupy.size() <= kGroupCapacity, "groups beyond capacity");
        for (const auto& line : lines)
            (void)DisplayName("DZIAL=" + line);
    });
    Course._grupy.clear();
    return 0;
}
