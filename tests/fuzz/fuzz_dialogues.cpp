// Dialogue file (dialogi.txt).
#include "course/dialogues.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        const auto dialogues = ParseDialogues(lines, kFuzzFile);
        FuzzCheck(dialogues.size() <= kDialogueCapacity, "dialogues beyond capacity");
        // A dialogue without lines must not be returned, and a full one is allowed. The signed
        // count is compared with 1 first, so no negative number reaches the cast.
        for (const auto& dialogue : dialogues)
            FuzzCheck(dialogue.LineCount >= 1 &&
                          static_cast<size_t>(dialogue.LineCount) <= kDialogueLineCapacity,
                      "line count out of range");
    });
    return 0;
}
