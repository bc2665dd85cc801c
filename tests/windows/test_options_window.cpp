// The options window on a fixture course: every setting shown from G and stored back, the two
// repetition numbers checked (range, blank, not a number), closing without storing, the
// captions that toggle their boxes, the settings file written and a write that fails, the
// language applied at once, the language list from the folders, the hidden dictionary option,
// the keys; and the window on the English demo course with screenshots.

#include "base/display_scale.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/settings.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/modal_watcher.h"
#include "support/printers.h"
#include "windows/options_window.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A check box of the window, its caption, the setting and the caption's interface text.
struct BoxRow {
    // Names the row in failure messages and traces.
    const char* name;
    // Pointers to members, not to objects, so one constant table serves whichever window is alive;
    // a test applies a row with window.get()->*row.box.
    TFOM_Cb* TOpcjeForm::*box;
    TMLabel* TOpcjeForm::*caption;
    bool TSettings::*setting;
    // Number of the caption's interface text. The fixture's texts carry their own number, so 56
    // must show as "Tekst 56".
    int text;
    // False for the boxes the window keeps hidden. The mouse cannot reach these, so tests call
    // CheckBoxClick for them instead.
    bool shown;
};

// The order matters to the test that switches the boxes alternately on and off: starting with on,
// "match case" is on, "punctuation" off, "dictionary" on and "animations" off. A setting missing
// here would be neither toggled nor compared with its box.
const BoxRow kBoxes[] = {
    {"match case", &TOpcjeForm::cb_wielkoscliter, &TOpcjeForm::Label1, &TSettings::MatchCase, 56,
     true},
    {"punctuation", &TOpcjeForm::cb_interpunkcja, &TOpcjeForm::Label2,
     &TSettings::ComparePunctuation, 57, true},
    {"drag and drop", &TOpcjeForm::cb_zdaniadragdrop, &TOpcjeForm::Label3,
     &TSettings::SentenceDragDrop, 58, true},
    {"typing last", &TOpcjeForm::cb_blokujdostep, &TOpcjeForm::Label5,
     &TSettings::TypingAfterOthers, 59, true},
    {"dictionary", &TOpcjeForm::cb_slownikslownictwo, &TOpcjeForm::Label6,
     &TSettings::UseVocabularyDictionary, 60, false},
    {"animations", &TOpcjeForm::cb_animacje, &TOpcjeForm::Label8, &TSettings::Animations, 115,
     false},
    {"repetitions", &TOpcjeForm::CB_czy_Powtorki, &TOpcjeForm::Label15, &TSettings::RepetitionsOn,
     119, true},
    {"when interrupted", &TOpcjeForm::CB_Powtorki_gdy_przerwano, &TOpcjeForm::Label19,
     &TSettings::RepetitionsWhenInterrupted, 121, true},
};

// The text that the fixture's language 0 is expected to give for number n; Text(126) is "Tekst
// 126".
QString Text(int n) {
    return QStringLiteral("Tekst %1").arg(n);
}

// Holds a course with one learner, the forms the window relies on, and recorders in place of the
// program's navigation hooks. A test sets G.Settings, calls Open, works the controls and then
// looks at G, the settings file and the recorders. The window is kept between openings within one
// test, so a second Open also checks that showing refreshes what an earlier showing left behind.
class OptionsWindow : public ::testing::Test {
protected:
    // The globals are reset before the learner is set up, because the later steps read
    // G.ProgramDir and G.LangDir. The background picture is written before any window is shown, in
    // a colour that belongs to language 0, so a test can tell from one pixel which language's
    // picture was loaded.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        UseFixtureLearner(course);
        G.WindowCaption = "Kurs";
        G.Settings = {};
        course.writePicture("Lang_r/0/gfx_r/ustawienia_rozum.bmp", 399, 421,
                            LanguagePictureColour(0));
        // A file was added since the last clearing, so path lookups start afresh before the button
        // pictures are loaded.
        ClearPathCache();
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        form20 = std::make_unique<TForm20>();
        // Counts the call and also does the reload, since tests expect captions and refusals in
        // the new language right after OK. The lambdas here capture this, which is why TearDown
        // empties Navigation.
        Navigation.OnReloadInterface = [this] {
            ++reloads;
            LoadInterfaceTexts();
            holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        };
        // The help and information hooks only note what they were asked for; nothing opens, so a
        // test can go on clicking in the options window.
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
        Navigation.OpenInformation = [this](const std::string& topic, int) {
            topics.push_back(topic);
        };
    }

    // Takes things down in the reverse order of their making: the window goes while the holder and
    // form20 still exist. The hooks are cleared next, as they point into this fixture, which is
    // destroyed after the test.
    void TearDown() override {
        // The pointer is null here when a test made no window or destroyed it itself.
        if (window && window->isVisible()) window->hide();
        window.reset();
        form20.reset();
        holder.reset();
        Navigation = {};
        ResetGlobals();
        ClearPathCache();
    }

    // A second interface language whose texts read "Text N", so that a text shows which
    // language it came from.
    void AddEnglish() {
        // Must run before Make, because the language list is built when the window is created.
        // After that, showing the window again would not add the new folder.
        course.writeInterface(1);
        std::vector<std::string> texts;
        // Replaces the texts just written by writeInterface with lines such as "56==Text 56=",
        // which read back as "Text 56" where language 0 has "Tekst 56".
        for (int n = 1; n <= 133; ++n)
            texts.push_back(std::to_string(n) + "==Text " + std::to_string(n) + "=");
        course.write("Lang_r/1/infa_r.txt", texts);
        course.writePicture("Lang_r/1/gfx_r/ustawienia_rozum.bmp", 399, 421,
                            LanguagePictureColour(1));
        ClearPathCache();
    }

    // The window is made after the course's folders are in place: its language list is
    // built when it is created.
    void Make() {
        // On a repeated call the new window is constructed first and the old one destroyed
        // afterwards, when the pointer is assigned.
        window = std::make_unique<TOpcjeForm>();
        // Records the value instead of switching animations. The tests use it as a sign of
        // storing: one entry after an accepted OK, none after a cancelled or failed one.
        window->SetAnimations = [this](bool on) { animations.push_back(on); };
    }

    // Creates the window on the first call only, so anything put on disk for the language list has
    // to be there by then. The ASSERT inside ends this helper, not the test that called it.
    void Open() {
        if (!window) Make();
        window->show();
        // Waits until the window is really on the screen, then handles the pending events, so that
        // the simulated clicks and keys meet a window that is laid out and painted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }

    // Types over an edit's whole text, as the learner would; empty text clears it.
    static void TypeInto(QLineEdit* edit, const QString& text) {
        // The selection makes the first typed character replace the old text. With an empty string
        // keyClicks would send no key and the old text would stay, so Backspace deletes the
        // selection instead.
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }

    static void Click(QWidget* widget) {
        // A point near the top left corner rather than the centre, so the same helper serves small
        // boxes as well as wide captions.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
    }

    // Relative to the course folder, as the course's read, remove and exists expect it; it lies in
    // the folder of learner 1.
    std::string SettingsFile() const { return "1/ustaw_lwa2_55.txt"; }

    FixtureCourse course;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TOpcjeForm> window;
    // Number of interface reloads asked for; a test expects 0 unless a different language was
    // confirmed with OK.
    int reloads = 0;
    std::vector<std::string> helpPages;
    std::vector<std::string> topics;
    std::vector<bool> animations;
};

TEST_F(OptionsWindow, EverySettingIsShownFromTheSettingsAndStoredBackByOk) {
    course.writeBytes("slow_4_s.exe", "program"); // so that the dictionary box takes clicks
    ClearPathCache();
    // Two opposite patterns, so that every box is seen both on and off. The two hint flags
    // the window does not show must come through untouched.
    for (bool first : {true, false}) {
        // The two passes share one window. The second starts from settings opposite to the first,
        // so a box that kept its old state instead of reading G would be caught.
        SCOPED_TRACE(first ? "odd boxes on" : "even boxes on");
        TSettings shown;
        bool on = first;
        for (const BoxRow& row : kBoxes) {
            shown.*row.setting = on;
            on = !on;
        }
        // These two flags have no control in the window. They are opposite to each other and swap
        // between the passes, so a lost, reset or exchanged flag shows in the comparison after OK.
        shown.SentenceHintPending = first;
        shown.ExerciseHintPending = !first;
        // Both numbers, like the 99 and 5 typed later, lie within the accepted 1 to 100, so OK is
        // not refused.
        shown.RepetitionThreshold = 42;
        shown.FirstRepetitionInterval = 7;
        G.Settings = shown;
        // Each pass expects exactly one recorded call, so the entry of the first pass has to go.
        animations.clear();

        Open();
        for (const BoxRow& row : kBoxes) {
            EXPECT_EQ((window.get()->*row.box)->Aktywny(), shown.*row.setting) << row.name;
            EXPECT_EQ((window.get()->*row.caption)->text(), Text(row.text)) << row.name;
            EXPECT_EQ((window.get()->*row.box)->isVisible(), row.shown) << row.name;
        }
        EXPECT_EQ(window->E_powtorki_wynik->text(), "42");
        EXPECT_EQ(window->E_powtorki_interwal->text(), "7");
        EXPECT_FALSE(window->B_OK->isVisible()) << "filling the controls is no change";

        // Every box toggled: the shown ones clicked, the hidden ones through their handler.
        TSettings expected = shown;
        for (const BoxRow& row : kBoxes) {
            TFOM_Cb* box = window.get()->*row.box;
            if (row.shown)
                Click(box);
            else
                window->CheckBoxClick(box);
            // Follows the toggling row by row. In the first pass "animations" starts off, so after
            // OK the expected setting is on and the recorder must hold a single true.
            expected.*row.setting = !(expected.*row.setting);
        }
        TypeInto(window->E_powtorki_wynik, "99");
        TypeInto(window->E_powtorki_interwal, "5");
        expected.RepetitionThreshold = 99;
        expected.FirstRepetitionInterval = 5;
        // The button appears only after a change. An ASSERT, since the checks that follow make no
        // sense if OK cannot be clicked.
        ASSERT_TRUE(window->B_OK->isVisible());
        Click(window->B_OK);

        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->ModalResult, mrOk);
        // Compares the whole structure, so the two hint flags are checked along with the settings
        // that have controls.
        EXPECT_EQ(G.Settings, expected);
        // The file read back holds the same.
        const SettingsFileContent file = ParseSettingsFile(course.read(SettingsFile()));
        EXPECT_EQ(file.Settings, expected);
        EXPECT_EQ(file.LangNumber, 0);
        EXPECT_EQ(animations, std::vector<bool>{expected.Animations});
        EXPECT_TRUE(window->Image1->Picture().isNull()) << "the background is released";
    }
    // The language was left alone in both passes, so OK must not have reloaded the interface.
    EXPECT_EQ(reloads, 0);
}

TEST_F(OptionsWindow, TheRepetitionNumbersAreCheckedBeforeAnythingIsStored) {
    struct Case {
        const char* threshold;
        const char* interval;
        int refusal; // the interface text shown; 0 when the numbers are taken
    };
    // The cases also fix the order of the checks: both edits are tested for blanks first, then the
    // threshold's value, then the interval's. So "0" with an empty interval gives 125, not 126,
    // and "1a" with "0" gives 126, not 127. The limits 1 and 100 are accepted for both, 0 and 101
    // refused. Blanks around a number are allowed, while an edit holding only blanks counts as
    // empty.
    const Case cases[] = {
        {"0", "5", 126},  {"101", "5", 126}, {"100", "5", 0},    {"1", "5", 0},    {"50", "1", 0},
        {"50", "100", 0}, {"50", "0", 127},  {"50", "101", 127}, {"", "5", 124},   {"  ", "5", 124},
        {"0", "", 125},   {"1a", "5", 126},  {"5", "1a", 127},   {"-5", "5", 126}, {" 7 ", "3", 0},
        {"x", "", 125},   {"1a", "0", 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("threshold '") + c.threshold + "', interval '" + c.interval + "'");
        // An accepted case stores its numbers and writes the file. Both are undone here, so that
        // the checks for "nothing stored" in the next case do not see what the previous one left.
        G.Settings = DefaultSettings();
        course.remove(SettingsFile());
        ClearPathCache();
        // One watcher per case, so its list holds only the messages of this case.
        ModalWatcher watcher;
        Open();
        TypeInto(window->E_powtorki_wynik, QString::fromLatin1(c.threshold));
        TypeInto(window->E_powtorki_interwal, QString::fromLatin1(c.interval));
        // A change that has nothing to do with the numbers: a refusal must keep it in the window
        // but out of G, and an accepted OK must store it.
        Click(window->cb_wielkoscliter);
        Click(window->B_OK);
        QApplication::processEvents();
        if (c.refusal) {
            EXPECT_EQ(watcher.texts, QStringList{Text(c.refusal)});
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->E_powtorki_wynik->text(), QString::fromLatin1(c.threshold));
            EXPECT_EQ(window->E_powtorki_interwal->text(), QString::fromLatin1(c.interval));
            EXPECT_FALSE(window->cb_wielkoscliter->Aktywny()) << "the learner's entry stays";
            EXPECT_EQ(G.Settings, DefaultSettings());
            EXPECT_FALSE(course.exists(SettingsFile()));
            // Leaves the refused window without storing, so the next case can open it again with
            // its own settings.
            window->Close();
        } else {
            EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("|").toStdString();
            EXPECT_FALSE(window->isVisible());
            // The expected value comes from the typed text itself, so " 7 " must be stored as the
            // same number that IntOfText reads from it.
            EXPECT_EQ(G.Settings.RepetitionThreshold, IntOfText(c.threshold));
            EXPECT_EQ(G.Settings.FirstRepetitionInterval, IntOfText(c.interval));
            EXPECT_FALSE(G.Settings.MatchCase);
            EXPECT_TRUE(course.exists(SettingsFile()));
        }
    }
}

TEST_F(OptionsWindow, EscapeAndTheCloseButtonStoreNothing) {
    // Called before the first Open, as there must be a second item in the list for the Down key to
    // reach.
    AddEnglish();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "B_Zamknij");
        G.Settings = DefaultSettings();
        Open();
        Click(window->cb_wielkoscliter);
        Click(window->CB_czy_Powtorki);
        TypeInto(window->E_powtorki_wynik, "12");
        window->cb_lang->setFocus();
        QTest::keyClick(window->cb_lang, Qt::Key_Down); // english
        // Makes sure the language really was changed in the list; otherwise the unchanged
        // G.LangNumber below would prove nothing.
        ASSERT_EQ(window->cb_lang->currentIndex(), 1);
        if (escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            Click(window->B_Zamknij);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->ModalResult, mrCancel);
        EXPECT_EQ(G.Settings, DefaultSettings());
        EXPECT_EQ(G.LangNumber, 0);
        EXPECT_EQ(G.LangDir, "Lang_r\\0\\");
        EXPECT_FALSE(course.exists(SettingsFile()));
        // Cancelling must not pass the animation setting on either, even though the settings have
        // one.
        EXPECT_TRUE(animations.empty());
    }
    EXPECT_EQ(reloads, 0);

    // Shown again, the window forgets what was left unstored.
    Open();
    // The box, the number and the language were all altered before both closings; here they show
    // the defaults from G again, and OK is hidden because nothing has been changed yet.
    EXPECT_TRUE(window->cb_wielkoscliter->Aktywny());
    EXPECT_EQ(window->E_powtorki_wynik->text(), "61");
    EXPECT_EQ(window->cb_lang->currentIndex(), 0);
    EXPECT_FALSE(window->B_OK->isVisible());
    window->Close();
}

// OK applies the chosen language first and checks the numbers afterwards. A refusal therefore
// comes when the language is already in force, and Escape undoes only the entries that were not
// stored, not the language.
TEST_F(OptionsWindow, ALanguageAppliedByARefusedOkStaysAfterClosing) {
    AddEnglish();
    G.Settings = DefaultSettings();
    ModalWatcher watcher;
    Open();
    window->cb_lang->setFocus();
    QTest::keyClick(window->cb_lang, Qt::Key_Down);
    // An empty threshold is refused with text 124, which stops OK after the language was applied.
    TypeInto(window->E_powtorki_wynik, "");
    Click(window->B_OK);
    QApplication::processEvents();
    // Reloaded before the check: the refusal already speaks the new language.
    EXPECT_EQ(watcher.texts, QStringList{"Text 124"});
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(G.LangNumber, 1);
    EXPECT_EQ(G.LangDir, "Lang_r\\1\\");
    EXPECT_EQ(window->Label1->text(), "Text 56");
    // A point near the middle of the 399 by 421 background, whose colour tells the language it was
    // loaded for.
    EXPECT_EQ(window->Image1->Picture().pixelColor(200, 200), LanguagePictureColour(1));
    ASSERT_TRUE(window->isVisible());

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(G.LangNumber, 1);
    EXPECT_EQ(G.LangDir, "Lang_r\\1\\");
    EXPECT_EQ(G.Settings, DefaultSettings());
    EXPECT_FALSE(course.exists(SettingsFile())) << "only a confirmed window writes the file";
    EXPECT_EQ(reloads, 1);
}

TEST_F(OptionsWindow, ALanguageChangeReloadsTheInterfaceOnceAndIsWritten) {
    AddEnglish();
    G.Settings = DefaultSettings();
    ModalWatcher watcher;
    Open();
    EXPECT_EQ(window->Image1->Picture().pixelColor(200, 200), LanguagePictureColour(0));
    window->cb_lang->setFocus();
    QTest::keyClick(window->cb_lang, Qt::Key_Down);
    EXPECT_TRUE(window->B_OK->isVisible()) << "another language is a change";
    // An interval of 0 is refused with text 127, so the first OK gets as far as the reload but
    // stores nothing.
    TypeInto(window->E_powtorki_interwal, "0");
    Click(window->B_OK);
    QApplication::processEvents();
    EXPECT_EQ(watcher.texts, QStringList{"Text 127"});
    EXPECT_EQ(reloads, 1);
    // Put right and confirmed: the language is in force already and is not reloaded again.
    TypeInto(window->E_powtorki_interwal, "4");
    Click(window->B_OK);
    EXPECT_FALSE(window->isVisible());
    // The second OK finds the selected language equal to the one in G and only stores, so the
    // count stays at 1.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(G.LangNumber, 1);
    EXPECT_EQ(G.LangDir, "Lang_r\\1\\");
    const SettingsFileContent file = ParseSettingsFile(course.read(SettingsFile()));
    EXPECT_EQ(file.LangNumber, 1);
    EXPECT_EQ(file.Settings.FirstRepetitionInterval, 4);

    // Shown again in that language, with that language selected.
    Open();
    EXPECT_EQ(window->cb_lang->currentIndex(), 1);
    EXPECT_EQ(window->Label7->text(), "Text 61");
    EXPECT_EQ(window->Image1->Picture().pixelColor(200, 200), LanguagePictureColour(1));
    // The same language again is no change of language.
    Click(window->cb_interpunkcja);
    Click(window->B_OK);
    // A later OK that changes just a box must not reload either, though the window was opened in
    // the second language.
    EXPECT_EQ(reloads, 1);
}

TEST_F(OptionsWindow, TheLanguageListHasAnItemPerLanguageFolder) {
    struct Case {
        bool english;
        QStringList items;
        std::vector<int> folders;
    };
    // The case with one folder has to come first: AddEnglish adds files that stay in the course
    // until the test ends.
    const Case cases[] = {{false, {"polski"}, {0}}, {true, {"polski", "english"}, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "two folders" : "one folder");
        if (c.english) AddEnglish();
        // A new window for each case, because a kept one would still have the list built from the
        // earlier folders.
        Make();
        QStringList items;
        for (int i = 0; i < window->cb_lang->count(); ++i)
            items << window->cb_lang->itemText(i);
        EXPECT_EQ(items, c.items);
        // Runs parallel to the list: the item at an index belongs to the folder number at the same
        // index.
        EXPECT_EQ(window->LanguageFolders(), c.folders);
    }
}

TEST_F(OptionsWindow, ACaptionClickTogglesItsBoxAndShowsOk) {
    for (const BoxRow& row : kBoxes) {
        if (!row.shown) continue;
        SCOPED_TRACE(row.name);
        // Empty settings leave the boxes off, so one click must turn a box on and the next one off
        // again. Starting every round from them also drops what the previous caption did.
        G.Settings = {};
        Open();
        ASSERT_FALSE(window->B_OK->isVisible());
        TMLabel* caption = window.get()->*row.caption;
        TFOM_Cb* box = window.get()->*row.box;
        Click(caption);
        EXPECT_TRUE(box->Aktywny());
        EXPECT_TRUE(window->B_OK->isVisible());
        Click(caption);
        EXPECT_FALSE(box->Aktywny());
        // Only its own box moves.
        for (const BoxRow& other : kBoxes)
            if (other.box != row.box) {
                // Includes the hidden boxes, so a caption wired to the wrong box is noticed even
                // when that box cannot be seen.
                EXPECT_FALSE((window.get()->*other.box)->Aktywny()) << other.name;
            }
        window->Close();
    }
    Open();
    for (QWidget* hand :
         {static_cast<QWidget*>(window->Label1), static_cast<QWidget*>(window->Label2),
          static_cast<QWidget*>(window->Label3), static_cast<QWidget*>(window->Label5),
          static_cast<QWidget*>(window->B_OK), static_cast<QWidget*>(window->B_Zamknij),
          static_cast<QWidget*>(window->btn_help)})
        EXPECT_EQ(hand->cursor().shape(), Qt::PointingHandCursor)
            << hand->objectName().toStdString();
    // An edit changed is a change too.
    QTest::keyClicks(window->E_powtorki_wynik, "1");
    // The window was opened afresh without touching a box, so it is the typed digit alone that
    // brings OK up.
    EXPECT_TRUE(window->B_OK->isVisible());
    window->Close();
}

TEST_F(OptionsWindow, TheDictionaryOptionIsHiddenAndTakesClicksOnlyWithTheDictionary) {
    // Without the program first: the file written in the second pass is not removed again. The
    // window from the first pass is shown again, so its enabled state has to be worked out at each
    // showing and not just at creation.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "with slow_4_s.exe" : "without slow_4_s.exe");
        if (present) course.writeBytes("slow_4_s.exe", "program");
        ClearPathCache();
        G.Settings = {};
        Open();
        EXPECT_EQ(window->cb_slownikslownictwo->isEnabled(), present);
        EXPECT_EQ(window->Label6->isEnabled(), present);
        EXPECT_FALSE(window->cb_slownikslownictwo->isVisible());
        EXPECT_FALSE(window->Label6->isVisible());
        EXPECT_FALSE(window->cb_animacje->isVisible());
        EXPECT_FALSE(window->Label8->isVisible());
        // Calls the handler directly, as a hidden box gets no mouse clicks. The handler must
        // ignore a disabled box, so the box turns on only in the pass where the program file
        // exists.
        window->CheckBoxClick(window->cb_slownikslownictwo);
        EXPECT_EQ(window->cb_slownikslownictwo->Aktywny(), present);
        window->Close();
    }
}

TEST_F(OptionsWindow, ASettingsFileThatCannotBeWrittenIsToldAndNothingChanges) {
    G.Settings = DefaultSettings();
    // A folder stands where the settings file is rewritten.
    QDir().mkpath(QString::fromStdString(course.dir() + SettingsFile()));
    // The folder was made behind the path cache's back, so earlier lookups are dropped before the
    // window tries to write.
    ClearPathCache();
    ModalWatcher watcher;
    Open();
    Click(window->cb_blokujdostep);
    TypeInto(window->E_powtorki_wynik, "33");
    Click(window->B_OK);
    QApplication::processEvents();
    ASSERT_EQ(watcher.texts.size(), 1);
    // The message has to name the file by its resolved path, the one on disk, not by the form the
    // program uses internally.
    EXPECT_TRUE(watcher.texts[0].contains(ResolvePath(G.LearnerDir + "ustaw_lwa2_55.txt")))
        << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains("cannot write")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->cb_blokujdostep->Aktywny());
    EXPECT_EQ(window->E_powtorki_wynik->text(), "33");
    // A failed write must leave G as it was, so that memory and file do not disagree; the window
    // stays open with the entries and OK can be tried again.
    EXPECT_EQ(G.Settings, DefaultSettings());
    EXPECT_TRUE(animations.empty());
    window->Close();
}

TEST_F(OptionsWindow, EnterConfirmsOnlyOnceThereIsAChangeAndTheHelpKeysOpenTheirPages) {
    G.Settings = DefaultSettings();
    int result = -1;
    bool openAfterPlainEnter = false;
    // Queued before the window exists and run by the event loop inside ShowModal. The lambda reads
    // the window pointer when it fires, by which time Make has set it.
    QTimer::singleShot(0, [&] {
        // With nothing changed there is nothing to confirm, so Enter must leave the window open.
        QTest::keyClick(window->E_powtorki_wynik, Qt::Key_Return);
        openAfterPlainEnter = window->isVisible();
        QTest::keyClick(window.get(), Qt::Key_F1);
        Click(window->btn_help);
        Click(window->cb_interpunkcja);
        // Now that a box was changed, Enter acts as OK and ends ShowModal. Without this the test
        // would stay in the modal loop.
        QTest::keyClick(window->E_powtorki_wynik, Qt::Key_Enter);
    });
    Make();
    result = window->ShowModal();
    EXPECT_TRUE(openAfterPlainEnter);
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(G.Settings.ComparePunctuation);
    EXPECT_TRUE(course.exists(SettingsFile()));
    EXPECT_EQ(helpPages, std::vector<std::string>{G.ProgramDir + "Htm_r\\h_pres.html"});
    // The information topic is the prefix "HH_" followed by interface text 3, while F1 goes to a
    // help page through the other hook.
    EXPECT_EQ(topics, std::vector<std::string>{"HH_Tekst 3"});
    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The halves are cut to whole pixels: on a screen 1920 by 1080 starting at 0,0 the window
    // stands at 760,329, from 1521 / 2 and 659 / 2.
    EXPECT_EQ(window->pos(), QPoint(screen.x() + (screen.width() - 399) / 2,
                                    screen.y() + (screen.height() - 421) / 2));
    EXPECT_EQ(window->size(), QSize(399, 421));
    EXPECT_EQ(Windows.OpcjeForm, window.get());
    // The window enters itself in Windows when made and must take itself out when destroyed, or
    // others would find a dangling pointer there.
    window.reset();
    EXPECT_EQ(Windows.OpcjeForm, nullptr);
}

TEST_F(OptionsWindow, TheWindowSizeIsKeptForTheComputerAndToldToApplyFromTheNextStart) {
    // Sends the standard locations of Qt to test folders, so files kept there do not mix with
    // those of the user running the tests.
    QStandardPaths::setTestModeEnabled(true);
    // Starts with no choice stored, which the window shows as its first item.
    StoreChosenScale(std::nullopt);
    // Both numbers are within 1 to 100, so that OK is not refused on their account and the one
    // message expected below is the one about the size.
    G.Settings.RepetitionThreshold = 50;
    G.Settings.FirstRepetitionInterval = 3;
    const TSettings before = G.Settings;
    Open();
    EXPECT_EQ(window->cb_skala->currentIndex(), 0) << "fitted to the screen";
    EXPECT_EQ(window->cb_skala->currentText(), QString::fromUtf8("Dopasuj"));
    // The fitting item comes first, followed by one item per scale on offer.
    EXPECT_EQ(window->cb_skala->count(), 1 + static_cast<int>(ScaleChoices().size()));
    EXPECT_FALSE(window->B_OK->isVisible());

    window->cb_skala->setCurrentIndex(window->cb_skala->findText(QStringLiteral("150 %")));
    ASSERT_TRUE(window->B_OK->isVisible());
    {
        // The watcher lives for a single OK, so the messages of the separate confirmations are
        // counted apart.
        ModalWatcher watcher;
        Click(window->B_OK);
        ASSERT_EQ(watcher.texts.size(), 1);
        EXPECT_TRUE(watcher.texts[0].contains(QString::fromUtf8("ponownym uruchomieniu")))
            << watcher.texts[0].toStdString();
    }
    ASSERT_TRUE(ChosenScale().has_value());
    // The list shows percent while the stored value is a factor: "150 %" becomes 1.5.
    EXPECT_DOUBLE_EQ(*ChosenScale(), 1.5);
    EXPECT_EQ(G.Settings, before) << "the learner's settings do not hold it";
    EXPECT_EQ(ParseSettingsFile(course.read(SettingsFile())).Settings, before);

    // Shown again: the choice; OK with another change says nothing of the size.
    Open();
    EXPECT_EQ(window->cb_skala->currentText(), QStringLiteral("150 %"));
    Click(window->cb_wielkoscliter);
    {
        ModalWatcher watcher;
        // The size on show equals the stored one, so confirming another change must not announce a
        // restart.
        Click(window->B_OK);
        EXPECT_TRUE(watcher.texts.isEmpty());
    }
    // Back to fitting: the choice is removed.
    Open();
    window->cb_skala->setCurrentIndex(0);
    {
        ModalWatcher watcher;
        Click(window->B_OK);
        // Going back to fitting is a change of size too and is announced like the first one.
        EXPECT_EQ(watcher.texts.size(), 1);
    }
    EXPECT_FALSE(ChosenScale().has_value());
}

TEST_F(OptionsWindow, TheBuiltInCaptionsStayWhereTheInterfaceHasNoText) {
    // An interface file of only three texts.
    course.write("Lang_r/0/infa_r.txt", {"1==a=", "2==b=", "3==c="});
    // Reads the shortened file in place of the full one. Number 56 and the others used by the
    // captions are now absent, so the window must keep the captions it was built with.
    LoadInterfaceTexts();
    Open();
    EXPECT_EQ(window->Label1->text(), QString::fromUtf8("Rozróżniaj wielkość liter"));
    EXPECT_EQ(window->Label15->text(), QString::fromUtf8("Wyznaczaj powtórki:"));
    EXPECT_EQ(window->Label22->text(), QString::fromUtf8("Powtórki:"));
    EXPECT_EQ(window->Label4->text(), "wersja 5.0r");
    window->Close();
}

#ifdef VANDOREL_DEMO_COURSE
TEST_F(OptionsWindow, ScreenshotsOnTheDemoCourse) {
    // Only G is pointed at the demo course; the hooks and forms stay those of the fixture. The
    // test closes the window without OK, so no settings are written.
    const std::string demo = std::string(VANDOREL_DEMO_COURSE) + "/";
    if (!QFile::exists(QString::fromStdString(demo + "Lang_r/0/gfx_r/ustawienia_rozum.bmp")))
        GTEST_SKIP() << "no demo course at " << demo;
    G.ProgramDir = demo;
    G.MediaDir = demo + "cd\\";
    G.LangDir = "Lang_r\\0\\";
    G.LangNumber = 0;
    G.Settings = DefaultSettings();
    ClearPathCache();
    LoadInterfaceTexts();
    // SetUp loaded the pictures of the fixture course, so they are replaced before the window is
    // shown.
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    const QString shots = QStringLiteral(VANDOREL_SCREENSHOTS);
    QDir().mkpath(shots);
    // Handles pending events before grabbing, so the picture includes the latest change.
    const auto shoot = [&](const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(shots + "/" + name)) << name;
    };

    Open();
    EXPECT_EQ(window->cb_lang->count(), 2);
    EXPECT_FALSE(window->Image1->Picture().isNull());
    shoot("options_polish.png");
    window->Close();

    // Switches the language in G directly and does by hand what the reload hook would do; the
    // window picks the new language up when it is shown again.
    G.LangDir = "Lang_r\\1\\";
    G.LangNumber = 1;
    LoadInterfaceTexts();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    Open();
    // One change, so that the second picture shows the window with its OK button.
    Click(window->cb_blokujdostep);
    shoot("options_english_changed.png");
    window->Close();
}
#endif

} // namespace
