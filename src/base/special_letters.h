#pragma once
// TSpecialLetters: the letters of the German and the French edition that a Polish keyboard
// lacks, typed by holding Ctrl and pressing a letter key. An answer field passes every key
// stroke through it: KeyDown when the key goes down, then KeyPress with the character the
// keyboard produced, which it replaces while a letter is pending. The English edition has no
// such letters. Letters are single bytes of the edition's code page (Windows-1252 for the
// French edition, Windows-1250 otherwise; the German letters have the same codes in both).

// The letter that Ctrl and a key give in an edition, or 0 for none. key is the letter key as
// Qt::Key_A..Qt::Key_Z (the same numbers as the keyboard's virtual keys). Ctrl and Alt held
// together (AltGr, which types the Polish letters) never give one.
char SpecialLetterOf(int key, bool shift, bool ctrl, bool alt, int edition);

class TSpecialLetters {
public:
    // The byte that replaces the next typed character; 0 while no letter is pending (no
    // mapped letter is 0, and a blank stays a character that could be typed).
    char PendingLetter = 0;

    // A key went down: what it gives becomes pending, and any earlier letter is dropped.
    void KeyDown(int key, bool shift, bool ctrl, bool alt, int edition);

    // The character the keyboard produced for that key: the pending letter in its place, or
    // the character itself when none is pending.
    char KeyPress(char typed) const;
};
