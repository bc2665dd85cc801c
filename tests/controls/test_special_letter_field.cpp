/*
 * Sends real key strokes to fields that have TSpecialLetterField installed and checks the text
 * that comes out. All tests but the last build a FieldWindow, wait in Ready() until its field has
 * the focus, then choose an edition and type. The edition is read through a callback, so assigning
 * it between strokes changes the letters without a second Install. Where a stroke has no letter,
 * the result is compared with an identical field without the translator, so Qt's own behaviour is
 * the expectation. The last test leaves the callback out and steers the letters through the global
 * G.
 */
#include "controls/special_letter_field.h"

#include "base/globals.h"
#include "platform/codepage.h"
#include "support/printers.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// QPlainTextEdit does not derive from QTextEdit, so each of the two needs its own cast. A widget
// of another kind reads as empty text, which a caller cannot tell from an empty field.
QString textOf(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(field)) return rich->toPlainText();
    return {};
}

// A shown, active window holding a field with the translator, and beside it the same field
// without one, so a stroke can be compared with what the plain field does.
template <typename Field> struct FieldWindow {
    // Declared before the two fields because they are created as its children. The window deletes
    // them in its destructor, so the raw pointers below own nothing.
    QWidget window;
    Field* field = new Field(&window);
    Field* plain = new Field(&window);
    int edition = 1;

    FieldWindow() {
        // The lambda captures this and reads the member when it is called, so a test may set
        // edition long after construction. The struct must stay where it was built; its QWidget
        // member already forbids copying.
        TSpecialLetterField::Install(field, [this] { return edition; });
        // Child widgets start at the top left corner, so without the move the second field would
        // lie on the first.
        plain->move(0, 40);
        window.resize(300, 120);
        window.show();
        window.activateWindow();
    }
    bool Ready() {
        // The window system activates a window some time after the request, and a widget has no
        // focus while its window is inactive. Callers assert the result, so a desktop that refuses
        // activation stops the test here and not at a puzzling text comparison.
        if (!QTest::qWaitForWindowActive(&window)) return false;
        field->setFocus();
        return field->hasFocus();
    }
    // The same stroke on both fields.
    void Both(Qt::Key key, Qt::KeyboardModifiers mods) {
        // Each field holds the focus while it gets its stroke, since shortcuts depend on the
        // focused widget. The translated field has it back at the end, ready for further strokes.
        field->setFocus();
        QTest::keyClick(field, key, mods);
        plain->setFocus();
        QTest::keyClick(plain, key, mods);
        field->setFocus();
    }
};

} // namespace

TEST(SpecialLetterField, CtrlAndAMappedKeyTypesTheEditionsLetter) {
    struct Case {
        int edition;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* letter; // UTF-8
        unsigned char byte; // in the edition's code page
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Shift picks the capital where the table has one: Ctrl+U gives ü (252) and Ctrl+Shift+U gives
    // Ü (220) in edition 2. ß and the French é come out the same with and without Shift.
    const Case cases[] = {
        {2, Qt::Key_U, ctrlShift, "Ü", 220}, {2, Qt::Key_U, ctrl, "ü", 252},
        {2, Qt::Key_S, ctrl, "ß", 223},      {2, Qt::Key_S, ctrlShift, "ß", 223},
        {2, Qt::Key_A, ctrl, "ä", 228},      {2, Qt::Key_E, ctrlShift, "Ë", 203},
        {3, Qt::Key_W, ctrl, "à", 224},      {3, Qt::Key_R, ctrl, "é", 233},
        {3, Qt::Key_R, ctrlShift, "é", 233}, {3, Qt::Key_L, ctrl, "û", 251},
        {3, Qt::Key_P, ctrlShift, "ù", 249}, {3, Qt::Key_E, ctrl, "ç", 231},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        // A new window for each case, so that the text holds exactly the one letter typed.
        FieldWindow<QLineEdit> w;
        ASSERT_TRUE(w.Ready());
        w.edition = c.edition;
        QTest::keyClick(w.field, c.key, c.mods);
        EXPECT_EQ(w.field->text(), QString::fromUtf8(c.letter));
        // The byte is cast to char because the values lie above 127 and char may be signed; the
        // expected string is one character long, for 252 the string "\xFC".
        EXPECT_EQ(ForeignTextToBytes(c.edition, w.field->text()), std::string(1, char(c.byte)));
    }
}

TEST(SpecialLetterField, TheFrenchAIsByte224OfWindows1252) {
    FieldWindow<QLineEdit> w;
    ASSERT_TRUE(w.Ready());
    w.edition = 3;
    QTest::keyClick(w.field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ToCp1252(w.field->text()), "\xE0");
    // Byte 0xE0 exists in Windows-1250 too, but stands there for ŕ. The conversion has to give "?"
    // and not pass the byte on as another letter.
    EXPECT_EQ(ToCp1250(w.field->text()), "?"); // the Polish code page has no à
}

TEST(SpecialLetterField, LettersMixWithPlainTypingAsTyped) {
    FieldWindow<QLineEdit> w;
    ASSERT_TRUE(w.Ready());
    w.edition = 2;
    // QLineEdit emits textEdited for the user's edits but not for setText. Letters put in with
    // setText would leave the count at 3, for G, r and e.
    QSignalSpy edited(w.field, &QLineEdit::textEdited);
    QTest::keyClicks(w.field, "Gr");
    QTest::keyClick(w.field, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(w.field, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClicks(w.field, "e");
    EXPECT_EQ(w.field->text(), QString::fromUtf8("Größe"));
    EXPECT_EQ(edited.count(), 5); // the letters count as typed, like the others
    // In the middle of the text, and undone like any typed letter.
    w.field->setCursorPosition(0);
    QTest::keyClick(w.field, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.field->text(), QString::fromUtf8("ÜGröße"));
    EXPECT_EQ(w.field->cursorPosition(), 1);
    // One undo has to take back the Ü alone and leave the five letters typed earlier. A letter
    // inserted through setText would fail here, because that call clears the undo history.
    w.field->undo();
    EXPECT_EQ(w.field->text(), QString::fromUtf8("Größe"));
}

TEST(SpecialLetterField, UnmappedStrokesDoWhatThePlainFieldDoes) {
    struct Case {
        int edition;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // The strokes cover an edition without letters (1), keys that have no letter in editions 2 and
    // 3, editing keys held with Ctrl, and mapped keys pressed without Ctrl. Key_A is here for
    // edition 3 but not for 2, where it types ä.
    const Case cases[] = {
        {1, Qt::Key_A, ctrl},
        {1, Qt::Key_U, ctrl | Qt::ShiftModifier},
        {1, Qt::Key_E, ctrl},
        {2, Qt::Key_B, ctrl},
        {3, Qt::Key_B, ctrl},
        {2, Qt::Key_Z, ctrl},
        {3, Qt::Key_A, ctrl},
        {2, Qt::Key_Left, ctrl},
        {3, Qt::Key_Backspace, ctrl},
        {2, Qt::Key_U, Qt::NoModifier},
        {3, Qt::Key_W, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.edition << " key " << c.key);
        FieldWindow<QLineEdit> w;
        ASSERT_TRUE(w.Ready());
        w.edition = c.edition;
        for (QLineEdit* field : {w.field, w.plain}) {
            // Position 5 lies between "d" and "e", so there is text on both sides and a move, a
            // deletion, an insertion or a selection shows up as a difference.
            field->setText("abc def");
            field->setCursorPosition(5);
        }
        w.Both(c.key, c.mods);
        EXPECT_EQ(w.field->text(), w.plain->text());
        EXPECT_EQ(w.field->cursorPosition(), w.plain->cursorPosition());
        EXPECT_EQ(w.field->selectedText(), w.plain->selectedText());
    }
    // Ctrl+A of the English edition selects the whole text, as in any field.
    FieldWindow<QLineEdit> english;
    ASSERT_TRUE(english.Ready());
    english.field->setText("abc");
    QTest::keyClick(english.field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(english.field->selectedText(), "abc");
    EXPECT_EQ(english.field->text(), "abc");
    // In the German edition it types ä instead.
    english.edition = 2;
    // setText also drops the selection left by the first Ctrl+A and puts the cursor at the end.
    // That is why the ä is appended to "abc" and does not replace it.
    english.field->setText("abc");
    QTest::keyClick(english.field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(english.field->hasSelectedText());
    EXPECT_EQ(english.field->text(), QString::fromUtf8("abcä"));
}

// Windows reports AltGr as Ctrl and Alt together, so such a stroke contains the Ctrl that selects
// our letters. In edition 2, Ctrl+A gives ä, yet AltGr+A must still give ą.
TEST(SpecialLetterField, AltGrTypesTheKeyboardsOwnLetter) {
    struct Case {
        int edition;
        Qt::Key key;
        const char* polish; // what a Polish keyboard gives with AltGr
    };
    const Case cases[] = {
        {2, Qt::Key_A, "ą"}, {2, Qt::Key_O, "ó"}, {2, Qt::Key_S, "ś"},
        {3, Qt::Key_E, "ę"}, {3, Qt::Key_L, "ł"}, {1, Qt::Key_A, "ą"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polish);
        FieldWindow<QLineEdit> w;
        ASSERT_TRUE(w.Ready());
        w.edition = c.edition;
        const QString letter = QString::fromUtf8(c.polish);
        for (QLineEdit* field : {w.field, w.plain}) {
            field->setFocus();
            // sendKeyEvent takes the text of the stroke as an argument. keyClick would derive it
            // from the key and could not produce the Polish letter.
            QTest::sendKeyEvent(QTest::Click, field, c.key, letter,
                                Qt::ControlModifier | Qt::AltModifier);
        }
        EXPECT_EQ(w.field->text(), w.plain->text());
        EXPECT_EQ(w.field->text(), letter);
        // And the test's own stroke without a Polish letter: nothing of ours either.
        w.Both(c.key, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(w.field->text(), w.plain->text());
    }
}

TEST(SpecialLetterField, ALetterStrokeIsNotTakenByTheWindowsShortcut) {
    FieldWindow<QLineEdit> w;
    auto* close = new QAction(&w.window);
    close->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_W));
    // A shortcut works only once its action belongs to a widget, so without this line the zero
    // count below would prove nothing.
    w.window.addAction(close);
    QSignalSpy triggered(close, &QAction::triggered);
    ASSERT_TRUE(w.Ready());

    w.edition = 3;
    // Qt offers a stroke to the focused widget before it fires a shortcut. Both halves are
    // checked: the letter arrives and the action stays silent.
    QTest::keyClick(w.field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QString::fromUtf8("à"));
    EXPECT_EQ(triggered.count(), 0);

    // Where Ctrl+W types nothing, the shortcut is the window's as before.
    w.edition = 2;
    QTest::keyClick(w.field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(w.field->text(), QString::fromUtf8("à"));
}

TEST(SpecialLetterField, MultiLineFieldsTakeTheLettersToo) {
    // Generic because the two window types differ. ASSERT_TRUE leaves just this lambda, which is
    // enough as no caller does anything after it.
    const auto check = [](auto& w) {
        ASSERT_TRUE(w.Ready());
        w.edition = 2;
        QTest::keyClicks(w.field, "Ma");
        QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w.field, Qt::Key_S, Qt::ControlModifier);
        w.edition = 3;
        // Ctrl+Y is redo in Qt's editors on Windows; with edition 3 the letter ê wins. The letters
        // typed under edition 2 stay as they are.
        QTest::keyClick(w.field, Qt::Key_Y, Qt::ControlModifier);
        // Ctrl+B still does what the plain field does with it.
        w.Both(Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(textOf(w.field), QString::fromUtf8("MaÄßê"));
    };
    {
        SCOPED_TRACE("QPlainTextEdit");
        FieldWindow<QPlainTextEdit> w;
        check(w);
    }
    {
        SCOPED_TRACE("QTextEdit");
        FieldWindow<QTextEdit> w;
        check(w);
    }
}

TEST(SpecialLetterField, TheFieldsMaximumLengthIsKept) {
    FieldWindow<QLineEdit> w;
    ASSERT_TRUE(w.Ready());
    w.edition = 2;
    w.field->setMaxLength(4);
    w.field->setText("abc");
    QTest::keyClick(w.field, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QString::fromUtf8("abcü"));
    // The field is full at four characters, so the ö is dropped, as a typed letter would be.
    QTest::keyClick(w.field, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QString::fromUtf8("abcü"));
    // A selection is replaced, as typing over it does.
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QString::fromUtf8("ß"));
}

TEST(SpecialLetterField, WithoutAnEditionSourceTheCoursesEditionIsRead) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    TSpecialLetterField::Install(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // G is changed after the assertion above, so a test that stops early leaves it untouched. The
    // same key gives ï and then ü, which shows that the edition is read anew at each stroke.
    G.Edition = 3;
    QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
    G.Edition = 2;
    QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
    // Reset before the expectation, so that the edition does not leak into other tests.
    ResetGlobals();
    EXPECT_EQ(field->text(), QString::fromUtf8("ïü"));
}
