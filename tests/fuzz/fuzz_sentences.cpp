// Sentences (zd*_rozum.txt) and the packages built from them.
#include "course/catalogue.h"
#include "course/content.h"
#include "fuzz_support.h"

// Parses arbitrary lines into sentences, groups those into packages and checks the two results
// against each other. A FileError from either step ends the run quietly if it names the input,
// while a broken limit aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = FuzzLines(data, size);
    FuzzParse(lines, [&] {
        const auto sentences = ParseSentences(lines, kFuzzFile);
        FuzzCheck(sentences.size() <= kSentenceCapacity, "sentences beyond capacity");
        for (const auto& sentence : sentences)
            FuzzCheck(sentence.VariantCount >= 1 && sentence.VariantCount <= 4,
                      "variant count out of range");
        const auto packages = PackagesOf(sentences, kFuzzFile);
        FuzzCheck(packages.size() <= kPackageCapacity, "packages beyond capacity");
        size_t total = 0;
        for (const auto& package : packages) {
            FuzzCheck(package.SentenceNumbers.size() <= kPackageSentenceCapacity,
                      "package beyond capacity");
            FuzzCheck(static_cast<size_t>(package.Count) == package.SentenceNumbers.size(),
                      "count differs");
            total += package.SentenceNumbers.size();
        }
        // Sums agree when the packages split the sentences: 5 sentences in packages of 3 and 2
        // pass, 3 and 3 do not.
        FuzzCheck(total == sentences.size(), "a sentence is in no package or in two");
    });
    return 0;
}
