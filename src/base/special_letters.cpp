#include "base/special_letters.h"

#include <QtCore/qnamespace.h>

namespace {

struct TLetterKey {
    int key;
    unsigned char letter;
    unsigned char capital; // with Shift held
};

// German edition: the umlauts, ë and ß; Shift gives the capital (ß has none).
constexpr TLetterKey kGerman[] = {
    {Qt::Key_A, 228, 196}, // ä Ä
    {Qt::Key_E, 235, 203}, // ë Ë
    {Qt::Key_O, 246, 214}, // ö Ö
    {Qt::Key_S, 223, 223}, // ß
    {Qt::Key_U, 252, 220}, // ü Ü
};

// French edition, Windows-1252: Shift makes no difference.
constexpr TLetterKey kFrench[] = {
    {Qt::Key_E, 231, 231}, // ç
    {Qt::Key_I, 238, 238}, // î
    {Qt::Key_L, 251, 251}, // û
    {Qt::Key_O, 244, 244}, // ô
    {Qt::Key_P, 249, 249}, // ù
    {Qt::Key_Q, 226, 226}, // â
    {Qt::Key_R, 233, 233}, // é
    {Qt::Key_T, 232, 232}, // è
    {Qt::Key_U, 239, 239}, // ï
    {Qt::Key_W, 224, 224}, // à
    {Qt::Key_Y, 234, 234}, // ê
};

template <typename Map> char lookUp(const Map& map, int key, bool shift) {
    for (const TLetterKey& entry : map)
        if (entry.key == key) return static_cast<char>(shift ? entry.capital : entry.letter);
    return 0;
}

} // namespace

char SpecialLetterOf(int key, bool shift, bool ctrl, bool alt, int edition) {
    if (!ctrl || alt) return 0;
    switch (edition) {
    case 2:
        return lookUp(kGerman, key, shift);
    case 3:
        return lookUp(kFrench, key, shift);
    default:
        return 0;
    }
}

void TSpecialLetters::KeyDown(int key, bool shift, bool ctrl, bool alt, int edition) {
    PendingLetter = SpecialLetterOf(key, shift, ctrl, alt, edition);
}

char TSpecialLetters::KeyPress(char typed) const {
    return PendingLetter != 0 ? PendingLetter : typed;
}
