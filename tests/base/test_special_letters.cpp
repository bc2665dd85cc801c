/*
 * Checks how Ctrl with a letter key types a letter of the taught language. KeyDown looks at the
 * key, the modifiers and the edition and leaves a byte in PendingLetter, or 0 for none; KeyPress
 * then returns that byte in place of the typed character, or the character itself. The calls must
 * come in that order, as in a real key stroke. The table kMapped states the expected letters apart
 * from the program's own maps and also tells which keys must give nothing. The last test asks
 * SpecialLetterOf directly, without an object.
 */
#include "base/special_letters.h"
#include "platform/codepage.h"
#include "support/printers.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Holds each letter both as a byte and as a Unicode character, because the byte has a meaning only
// together with the edition's code page.
struct MappedKey {
    int edition;
    int key;
    unsigned char letter;  // byte in the edition's code page
    unsigned char capital; // with Shift
    char16_t shown;        // what the letter is on screen
    char16_t shownCapital;
};

// Every letter of the two maps, written out on their own.
const MappedKey kMapped[] = {
    {2, Qt::Key_A, 228, 196, u'ä', u'Ä'}, {2, Qt::Key_E, 235, 203, u'ë', u'Ë'},
    {2, Qt::Key_O, 246, 214, u'ö', u'Ö'}, {2, Qt::Key_S, 223, 223, u'ß', u'ß'},
    {2, Qt::Key_U, 252, 220, u'ü', u'Ü'}, {3, Qt::Key_E, 231, 231, u'ç', u'ç'},
    {3, Qt::Key_I, 238, 238, u'î', u'î'}, {3, Qt::Key_L, 251, 251, u'û', u'û'},
    {3, Qt::Key_O, 244, 244, u'ô', u'ô'}, {3, Qt::Key_P, 249, 249, u'ù', u'ù'},
    {3, Qt::Key_Q, 226, 226, u'â', u'â'}, {3, Qt::Key_R, 233, 233, u'é', u'é'},
    {3, Qt::Key_T, 232, 232, u'è', u'è'}, {3, Qt::Key_U, 239, 239, u'ï', u'ï'},
    {3, Qt::Key_W, 224, 224, u'à', u'à'}, {3, Qt::Key_Y, 234, 234, u'ê', u'ê'},
};

// Gives null for a key that has no letter in that edition.
const MappedKey* mappedKey(int edition, int key) {
    for (const MappedKey& m : kMapped)
        if (m.edition == edition && m.key == key) return &m;
    return nullptr;
}

// char may be signed, and byte 228 would then compare as -28.
unsigned char byteOf(char c) {
    return static_cast<unsigned char>(c);
}

constexpr char kCtrlA = '\x01'; // what the keyboard produces for Ctrl and a letter key

} // namespace

TEST(SpecialLetters, EveryMappedKeyGivesItsLetterAndWithShiftItsCapital) {
    for (const MappedKey& m : kMapped) {
        // Qt's codes for the letter keys equal the ASCII capitals, so char() prints the key's
        // name.
        SCOPED_TRACE(testing::Message() << "edition " << m.edition << " key " << char(m.key));
        TSpecialLetters letters;
        letters.KeyDown(m.key, false, true, false, m.edition);
        EXPECT_EQ(byteOf(letters.PendingLetter), m.letter);
        // The same control character serves for all the keys, since a pending letter replaces
        // whatever was typed.
        EXPECT_EQ(byteOf(letters.KeyPress(kCtrlA)), m.letter);
        // PendingLetter is read after KeyPress and must still hold the letter: KeyPress does not
        // clear it, the next KeyDown does.
        EXPECT_EQ(ForeignTextFromBytes(m.edition, std::string(1, letters.PendingLetter)),
                  QString(QChar(m.shown)));

        // The same object is used again, so this stroke must replace the small letter. Where the
        // table gives one byte twice, as for ß and the French letters, Shift changes nothing.
        letters.KeyDown(m.key, true, true, false, m.edition);
        EXPECT_EQ(byteOf(letters.PendingLetter), m.capital);
        EXPECT_EQ(byteOf(letters.KeyPress(kCtrlA)), m.capital);
        EXPECT_EQ(ForeignTextFromBytes(m.edition, std::string(1, letters.PendingLetter)),
                  QString(QChar(m.shownCapital)));
    }
}

TEST(SpecialLetters, NoOtherKeyOrEditionGivesALetter) {
    // Every letter key outside the maps, every key of the English edition and of editions
    // that do not exist, and keys that are not letters.
    std::vector<int> keys;
    // The codes from Key_A to Key_Z follow one another without gaps.
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        keys.push_back(key);
    for (int key : {int(Qt::Key_0), int(Qt::Key_Space), int(Qt::Key_Control), int(Qt::Key_Shift),
                    int(Qt::Key_Adiaeresis), int(Qt::Key_Return)})
        keys.push_back(key);
    int unmapped = 0;
    // Editions 1 to 3 exist; 0 and 4 lie just outside.
    for (int edition : {0, 1, 2, 3, 4}) {
        for (int key : keys) {
            if (mappedKey(edition, key)) continue;
            ++unmapped;
            for (bool shift : {false, true}) {
                // A new object for each stroke, so no letter can be left from the one before.
                TSpecialLetters letters;
                letters.KeyDown(key, shift, true, false, edition);
                EXPECT_EQ(letters.PendingLetter, 0)
                    << "edition " << edition << " key " << key << " shift " << shift;
                EXPECT_EQ(letters.KeyPress(kCtrlA), kCtrlA);
            }
        }
    }
    // 26 letters and 6 other keys in 5 editions make 160 pairs; less the 16 in the table, 144
    // remain. A repeated table entry, or one outside the tried keys, would break this sum.
    EXPECT_EQ(unmapped, 5 * int(keys.size()) - int(std::size(kMapped)));
}

TEST(SpecialLetters, AMappedKeyGivesNothingWithoutCtrlOrWithCtrlAndAlt) {
    struct Held {
        bool shift, ctrl, alt;
    };
    // AltGr arrives as Ctrl and Alt together, so Alt has to block the letter; otherwise Polish
    // letters could not be typed on these keys.
    const Held held[] = {
        {false, true, true},                         // AltGr: the keyboard's Polish letter
        {true, true, true},                          // Shift+AltGr
        {false, false, false},                       // the plain key
        {true, false, false},  {false, false, true}, // Alt alone
    };
    for (const MappedKey& m : kMapped) {
        for (const Held& h : held) {
            TSpecialLetters letters;
            letters.KeyDown(m.key, h.shift, h.ctrl, h.alt, m.edition);
            EXPECT_EQ(letters.PendingLetter, 0)
                << "edition " << m.edition << " key " << char(m.key) << " shift " << h.shift
                << " ctrl " << h.ctrl << " alt " << h.alt;
            EXPECT_EQ(letters.KeyPress('\xB9'), '\xB9'); // ą passes as typed
        }
    }
}

TEST(SpecialLetters, TheNextStrokeDropsAPendingLetterUnlessItGivesOneItself) {
    struct Case {
        const char* name;
        int key;
        bool shift, ctrl, alt;
        char typed;
        char expected; // what the second stroke's character becomes
    };
    // In the last case the second stroke gives a letter itself, so '\x0F' becomes 214 (0xD6). In
    // the others the waiting 252 must be gone and the typed character passes.
    const Case cases[] = {
        {"plain u", Qt::Key_U, false, false, false, 'u', 'u'},
        {"plain blank", Qt::Key_Space, false, false, false, ' ', ' '},
        {"Ctrl+B", Qt::Key_B, false, true, false, '\x02', '\x02'},
        {"AltGr+A", Qt::Key_A, false, true, true, '\xB9', '\xB9'},
        {"Ctrl+Shift+O", Qt::Key_O, true, true, false, '\x0F', '\xD6'},
    };
    for (const Case& c : cases) {
        TSpecialLetters letters;
        letters.KeyDown(Qt::Key_U, false, true, false, 2);
        // Stops here if nothing is pending, because the second stroke would then prove nothing.
        ASSERT_EQ(byteOf(letters.PendingLetter), 252);
        letters.KeyDown(c.key, c.shift, c.ctrl, c.alt, 2);
        EXPECT_EQ(letters.KeyPress(c.typed), c.expected) << c.name;
    }
}

TEST(SpecialLetters, TheSameKeyGivesEachEditionsOwnLetter) {
    struct Case {
        int key;
        bool shift;
        unsigned char english, german, french;
    };
    // 0 stands for no letter, as in the whole English column. Key_U gives 252 in German and 239 in
    // French, and Shift changes only the German one, to 220.
    const Case cases[] = {
        {Qt::Key_U, false, 0, 252, 239}, {Qt::Key_U, true, 0, 220, 239},
        {Qt::Key_E, false, 0, 235, 231}, {Qt::Key_O, true, 0, 214, 244},
        {Qt::Key_A, false, 0, 228, 0},   {Qt::Key_W, false, 0, 0, 224},
    };
    for (const Case& c : cases) {
        // Editions count from 1 and the array from 0, hence edition - 1 below.
        const unsigned char byEdition[] = {c.english, c.german, c.french};
        for (int edition = 1; edition <= 3; ++edition)
            EXPECT_EQ(byteOf(SpecialLetterOf(c.key, c.shift, true, false, edition)),
                      byEdition[edition - 1])
                << "edition " << edition << " key " << char(c.key) << " shift " << c.shift;
    }
}
