/*
 * Cuts a formatted text into tokens and tells what a token does. SplitInformationText walks the
 * bytes once, gathering a word until a blank or a tag ends it; ClassifyInformationToken then
 * judges one whole token at a time. The splitter knows nothing of icon markers: it leaves them as
 * words, and the classifier tells them apart.
 */
#include "windows/information_markup.h"

#include "base/text_helpers.h"

#include <utility>

namespace {

// In the order in which they are tried.
const char* const kTags[] = {"<br>", "@", "<i>", "</i>", "<b>", "</b>"};

// The length of the tag the text begins with at `at`, or 0.
size_t tagAt(const std::string& text, size_t at) {
    for (const char* tag : kTags) {
        const std::string wanted(tag);
        // Near the end of the text substr gives a shorter piece, which equals no tag, so a cut-off
        // "<b" stays plain characters.
        if (LowerAZ(text.substr(at, wanted.size())) == wanted) return wanted.size();
    }
    return 0;
}

} // namespace

std::vector<std::string> SplitInformationText(const std::string& text) {
    const std::string trimmed = Trim(text);
    std::vector<std::string> tokens;
    const auto full = [&] { return tokens.size() >= static_cast<size_t>(kMaxInformationTokens); };
    std::string word;
    size_t at = 0;
    while (at < trimmed.size() && !full()) {
        const char c = trimmed[at];
        const size_t tag = (c == '<' || c == '>' || c == '@') ? tagAt(trimmed, at) : 0;
        if (tag > 0) {
            if (!word.empty()) tokens.push_back(std::exchange(word, {}));
            // The word just stored may have taken the last free place, so the limit is tested
            // again before the tag.
            if (full()) break;
            tokens.push_back(trimmed.substr(at, tag));
            at += tag;
        } else {
            // A "<" or ">" that opens no tag stays in the word, so the walk always moves on.
            word += c;
            ++at;
        }
        // "a <b> c" gives "a", "<b>", "" and "c": the blank after the tag makes the empty token,
        // which the window draws as one space.
        if (at < trimmed.size() && trimmed[at] == ' ' && !full()) {
            tokens.push_back(std::exchange(word, {}));
            ++at;
        }
    }
    if (!word.empty() && !full()) tokens.push_back(word);
    return tokens;
}

InfoToken ClassifyInformationToken(const std::string& token) {
    static const std::pair<const char*, InfoTokenKind> tags[] = {
        {"<br>", InfoTokenKind::LineBreak}, {"@", InfoTokenKind::LineBreak},
        {"<b>", InfoTokenKind::BoldOn},     {"</b>", InfoTokenKind::BoldOff},
        {"<i>", InfoTokenKind::ItalicOn},   {"</i>", InfoTokenKind::ItalicOff},
    };
    static const std::pair<const char*, const char*> icons[] = {
        {"[1]", "poz_1"},          {"[2]", "poz_2"},          {"[3]", "poz_3"},
        {"[4]", "poz_4"},          {"[typ_1]", "zda_dyk"},    {"[typ_2]", "zda_roz"},
        {"[typ_3]", "zda_tek"},    {"[typ_4]", "img_rpg"},    {"[typ_5]", "img_dia"},
        {"[yes]", "rob_yes"},      {"[no]", "rob_no"},        {"[stat_ok]", "stat_1"},
        {"[stat_no]", "stat_2"},   {"[stat_proc]", "stat_3"}, {"[stat_abc]", "stat_4"},
        {"[stat_strz]", "stat_5"},
    };
    // A marker counts only as a whole token: "[YES]" is an icon, but "[yes]," with its comma is a
    // word.
    const std::string lower = LowerAZ(token);
    for (const auto& [tag, kind] : tags)
        if (lower == tag) return {kind, {}};
    for (const auto& [marker, picture] : icons)
        if (lower == marker) return {InfoTokenKind::Icon, picture};
    return {InfoTokenKind::Word, {}};
}
