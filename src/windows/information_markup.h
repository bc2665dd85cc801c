#pragma once
// The small markup of the information window's texts: "<br>" or "@" for a new line, "<b>",
// "</b>", "<i>", "</i>" for bold and italic, and icon markers such as "[TYP_3]" or "[YES]"
// that stand for the icons of the selection screens. Text is Windows-1250 bytes.

#include <string>
#include <vector>

// The token table holds no more than this; the rest of a longer text is not shown.
constexpr int kMaxInformationTokens = 3100;

// The text trimmed and cut into tokens: words (a blank ends one, and makes a token even when
// the word is empty), and the six tags "<br>", "@", "<i>", "</i>", "<b>", "</b>" found in
// any case, each a token of its own as written. A "<" or ">" that begins none of the tags is
// a character of the word around it.
std::vector<std::string> SplitInformationText(const std::string& text);

enum class InfoTokenKind { LineBreak, BoldOn, BoldOff, ItalicOn, ItalicOff, Icon, Word };

struct InfoToken {
    InfoTokenKind Kind = InfoTokenKind::Word;
    std::string Picture; // the built-in picture of an icon marker, else empty
};

// What a token does, the tags and icon markers compared without regard to case.
InfoToken ClassifyInformationToken(const std::string& token);
