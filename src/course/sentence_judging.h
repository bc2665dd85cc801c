#pragma once
// Judging a typed sentence against a sentence's accepted forms. The judgement forgives
// spacing around punctuation and a final full stop or question mark, and, by the learner's
// settings (G.Settings.MatchCase, G.Settings.ComparePunctuation), letter case and
// punctuation; it also accepts the forms that arise when a text listed in the equivalence
// file ss_r.t is replaced in the model by its equivalent. Text is Windows-1250 bytes.

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t kEquivalenceCapacity = 70;
constexpr size_t kAlternativeCapacity = 40;

// One line of ss_r.t. Nothing is trimmed: leading and trailing spaces belong to the pair.
struct TOdpowiednik {
    std::string Form;       // the text before the first "="
    std::string Equivalent; // the text between the first and the second "=", or all after the first
};

std::string EquivalencesFileName(const std::string& folder);
// Lines without "=" are skipped; after 70 pairs the rest of the file is ignored.
std::vector<TOdpowiednik> ParseEquivalences(const std::vector<std::string>& lines);

// No space before the separator and exactly one after it; for the space itself, runs of
// spaces collapse to one. Trims the result.
std::string SpaceAround(const std::string& text, char separator);

// Trimmed, spaced around " ,;.!:-?" in that order, without one final "." or "?".
std::string Normalise(const std::string& text);

// The forms of the model with listed texts replaced by their equivalents: for each pair
// found, the model with it replaced, and for each further pair found after it, the model
// with that one replaced and with both replaced. At most 40; once full, each further
// alternative overwrites the 40th.
std::vector<std::string> MakeAlternatives(const std::string& model,
                                          const std::vector<TOdpowiednik>& table);

// True when the typed text matches one of the accepted forms, or one of their alternatives
// with these equivalences.
bool Judge(const std::string& typed, const std::vector<std::string>& forms,
           const std::vector<TOdpowiednik>& equivalences);
