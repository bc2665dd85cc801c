// The typing screen, opened through the dispatcher on exercise files of its own: typing into
// gaps with the mouse, Tab and Enter, scrolling, the check with and without the case setting,
// the marks and their hints, both gap styles' pixels, printing to PDF through the real dialog,
// the special letters, the glossary, a missing file; and the screen on the English demo
// course with screenshots.

#include "exercise_screen_fixture.h"
#include "support/accessible_walk.h"

#include "base/navigation.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "exercises/typing_screen.h"
#include "support/print_dialog.h"
#include "windows/printing.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>

using namespace exercise_test;

namespace {

constexpr int kGapWidth = 80;

// The three header lines of an exercise file: the labels are 8, 12 and 10 characters.
std::string Header(int gapWidth, const std::string& glossary, bool blankGaps) {
    return "Width:  " + std::to_string(gapWidth) + "\nGlossary:   " + glossary +
           "\nGapStyle: " + (blankGaps ? "1" : "0") + "\n";
}

bool IsGapBlue(QColor c) {
    return c.blue() > 150 && c.red() < 110 && c.green() < 110;
}

class TypingScreen : public ExerciseScreenTest {
protected:
    void SetUp() override {
        ExerciseScreenTest::SetUp();
        wp = std::make_unique<TCW_Wpisywanie1Form>();
    }
    void TearDown() override {
        wp.reset();
        Navigation.OpenInformation = nullptr;
        ExerciseScreenTest::TearDown();
    }

    // Writes Wpisywania\<name>.fcs (given in UTF-8, written in Windows-1250) and opens it.
    void Open(const std::string& name, const std::string& file) {
        if (!file.empty()) course.writeBytes("Wpisywania/" + name + ".fcs", Cp1250(file.c_str()));
        ClearPathCache();
        OpenLesson({Exercise("WP", name)});
        Settle(wp.get());
    }

    const std::string& Word(int k) const { return wp->State.Words()[static_cast<size_t>(k)]; }
    QRect Rect(int k) const { return wp->WordRects[static_cast<size_t>(k)]; }
    void ClickAt(QPoint point) { QTest::mouseClick(wp->DXRamka, Qt::LeftButton, {}, point); }
    void ClickGap(int k) { ClickAt(Rect(k).topLeft() + QPoint(5, 8)); }
    void Key(Qt::Key key) { QTest::keyClick(wp->Edit1, key); }
    QString HintAt(QPoint point) {
        QTest::mouseMove(wp->DXRamka, point);
        QApplication::processEvents();
        return wp->DXRamka->toolTip();
    }

    std::unique_ptr<TCW_Wpisywanie1Form> wp;
};

} // namespace

// ---- Typing -------------------------------------------------------------------------------

TEST_F(TypingScreen, ClickTypeAndMoveWithTabAndEnterWrappingToTheFirstGap) {
    // Words: She(1) went(2) to(3) the(4) shop(5) and(6) bought(7) bread(8) .(9)
    Open("shop", Header(kGapWidth, "", false) +
                     "She *(go) &went to the *(shop) &shop and *(buy) &bought bread.\n");
    ASSERT_TRUE(wp->isVisible());
    ASSERT_EQ(wp->State.WordCount(), 9);
    ASSERT_EQ(wp->State.GapCount(), 3);
    EXPECT_EQ(Word(2), "(go)"); // a hint gap starts as its hint
    EXPECT_FALSE(wp->Edit1->isVisible());
    EXPECT_FALSE(wp->Touched);

    ClickGap(2);
    ASSERT_TRUE(wp->Edit1->isVisible());
    EXPECT_EQ(wp->Edit1Tag, 2);
    EXPECT_EQ(wp->Edit1->text(), "(go)");
    EXPECT_EQ(wp->Edit1->selectedText(), "(go)");
    EXPECT_EQ(Word(2), ""); // the field holds it while typing
    EXPECT_EQ(wp->Edit1->geometry(),
              QRect(wp->DXRamka->pos() + Rect(2).topLeft(), QSize(kGapWidth - 5, 18)));
    EXPECT_EQ(wp->focusWidget(), wp->Edit1);
    EXPECT_EQ(wp->Edit1->maxLength(), 30);
    EXPECT_FALSE(wp->Edit1->hasFrame());

    QTest::keyClicks(wp->Edit1, "went");
    EXPECT_TRUE(wp->Touched);
    Key(Qt::Key_Tab);
    EXPECT_EQ(wp->Edit1Tag, 5);
    EXPECT_EQ(Word(2), "went");
    // "went" is wider than "(go)": the field stands on gap 5 where it is now.
    EXPECT_EQ(wp->Edit1->pos(), wp->DXRamka->pos() + Rect(5).topLeft());
    QTest::keyClicks(wp->Edit1, "shop");
    Key(Qt::Key_Return);
    EXPECT_EQ(wp->Edit1Tag, 7);
    EXPECT_EQ(Word(5), "shop");
    QTest::keyClicks(wp->Edit1, "  bought ");
    Key(Qt::Key_Tab); // from the last gap to the first
    EXPECT_EQ(wp->Edit1Tag, 2);
    EXPECT_EQ(Word(7), "bought"); // trimmed
    EXPECT_EQ(wp->Edit1->text(), "went");
    EXPECT_TRUE(wp->Edit1->isVisible());

    // A press beside the gaps closes the field into its gap; Tab goes on from there.
    ClickAt(Rect(1).topLeft() + QPoint(2, 8));
    EXPECT_FALSE(wp->Edit1->isVisible());
    EXPECT_EQ(Word(2), "went");
    EXPECT_EQ(wp->Edit1Tag, 2);
    wp->activateWindow();
    wp->setFocus();
    QTest::keyClick(wp.get(), Qt::Key_Tab);
    EXPECT_EQ(wp->Edit1Tag, 5);
    EXPECT_TRUE(wp->Edit1->isVisible());
    EXPECT_EQ(wp->Edit1->text(), "shop");
}

// The French edition writes its exercises in Windows-1252, which has the à and è that
// Windows-1250 lacks: the letters typed with Ctrl are judged against the file's bytes, and the
// gaps, the print-out and the glossary show them.
TEST_F(TypingScreen, InTheFrenchEditionCtrlLettersAreTypedJudgedPrintedAndShownAsInTheFile) {
    G.Edition = 3;
    G.Settings.MatchCase = false;
    // Words: Il(1) va(2) à(3) la(4) gare(5) ,(6) très(7) content(8) .(9)
    const std::string file =
        ToCp1252(QString::fromUtf8("Width:  80\nGlossary:   <b>très</b> – bardzo\nGapStyle: 1\n"
                                   "Il va &à la gare, &très content.\n"));
    ASSERT_EQ(file.find('?'), std::string::npos);
    course.writeBytes("Wpisywania/fr.fcs", file);
    ClearPathCache();
    OpenLesson({Exercise("WP", "fr")});
    Settle(wp.get());
    ASSERT_EQ(wp->State.GapCount(), 2);
    EXPECT_EQ(wp->State.GapAnswers()[1], "\xE0");

    ClickGap(3);
    ASSERT_EQ(wp->Edit1Tag, 3);
    QTest::keyClick(wp->Edit1, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(wp->Edit1->text(), QString::fromUtf8("à"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Word(3), "\xE0"); // the byte of à in Windows-1252
    ASSERT_EQ(wp->Edit1Tag, 7);
    // Capitals count as small letters unless the setting says otherwise, È as è too.
    QTest::keyClicks(wp->Edit1, "TR");
    QTest::keyClick(wp->Edit1, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(wp->Edit1, QString::fromUtf8("S"));
    EXPECT_EQ(wp->Edit1->text(), QString::fromUtf8("TRèS"));
    QTest::mouseClick(wp->btn_sprawdz, Qt::LeftButton);
    EXPECT_EQ(wp->GoodCount, 2);
    EXPECT_EQ(wp->BadCount, 0);
    EXPECT_EQ(Word(7), ToCp1252(QString::fromUtf8("TRèS")));
#ifdef VANDOREL_SCREENSHOTS
    QDir().mkpath(QStringLiteral(VANDOREL_SCREENSHOTS));
    EXPECT_TRUE(wp->grab().save(QStringLiteral(VANDOREL_SCREENSHOTS "/typing_french_checked.png")));
#endif

    std::vector<int> codePages;
    Navigation.OpenInformation = [&](const std::string& topic, int codePage) {
        EXPECT_EQ(FromCp1252(topic), QString::fromUtf8("<b>très</b> – bardzo"));
        codePages.push_back(codePage);
    };
    QTest::mouseClick(wp->btn_tlumacz, Qt::LeftButton);
    EXPECT_EQ(codePages, std::vector<int>{1252});

    QTemporaryDir out;
    const QString pdf = out.filePath("fr.pdf");
    PrintDialogDriver driver(
        [&](QPrintDialog& dialog) { chooseFileAndPress(dialog, pdf, QStringLiteral("&Print")); });
    QTest::mouseClick(wp->btn_print, Qt::LeftButton);
    ASSERT_TRUE(driver.acted) << "the print dialog was not shown";
    EXPECT_TRUE(
        pdfText(pdf).simplified().startsWith(QString::fromUtf8("Il va à la gare, TRèS content.")))
        << pdfText(pdf).toStdString();
}

TEST_F(TypingScreen, AFullStopAfterAWordIsAWordOfItsOwn) {
    Open("stop", Header(kGapWidth, "", true) + "I &went.\n");
    ASSERT_EQ(wp->State.WordCount(), 3);
    EXPECT_EQ(Word(3), ".");
    EXPECT_EQ(wp->State.GapAnswers()[1], "went");
    // No blank between the gap and its full stop: the stop follows the gap's box.
    EXPECT_EQ(Rect(3).x(), Rect(2).x() + kGapWidth + 2);
    ClickGap(2);
    QTest::keyClicks(wp->Edit1, "went");
    QTest::mouseClick(wp->btn_sprawdz, Qt::LeftButton);
    EXPECT_EQ(wp->GoodCount, 1);
    EXPECT_EQ(wp->BadCount, 0);
    EXPECT_EQ(wp->lbl_komentarz->text(), "Tekst 66");
}

// ---- Scrolling ----------------------------------------------------------------------------

TEST_F(TypingScreen, ScrollingAndTabbingToAGapOutOfViewClosesTheField) {
    // Gap 1 on the first line, gap 2 twenty lines lower, one line after it.
    std::string text = "First &one";
    for (int line = 1; line <= 20; ++line)
        text += " <BR> line";
    text += " &two <BR> end\n";
    Open("long", Header(kGapWidth, "", true) + text);
    const int height = wp->DXRamka->height();
    ASSERT_EQ(height, 553 - 176);
    const int lastTop = 23 + 21 * 23; // the line of "end"
    EXPECT_EQ(wp->ScrollLimit, (lastTop - height) / 23 + 1);
    EXPECT_TRUE(wp->btn_dn->isVisible());
    EXPECT_FALSE(wp->btn_up->isVisible());
    const int gap2 = wp->State.NextGap(2);
    ASSERT_GT(gap2, 2);
    EXPECT_GT(Rect(gap2).y(), height);

    ClickGap(2);
    QTest::keyClicks(wp->Edit1, "one");
    Key(Qt::Key_Tab);
    EXPECT_FALSE(wp->Edit1->isVisible());
    EXPECT_EQ(wp->Edit1Tag, 0);
    EXPECT_EQ(Word(2), "one");

    // Down to the end: every step moves the text up one line.
    const int before = Rect(gap2).y();
    for (int step = 1; step <= wp->ScrollLimit; ++step) {
        QTest::mouseClick(wp->btn_dn, Qt::LeftButton);
        EXPECT_EQ(wp->ScrollLines, step);
        EXPECT_TRUE(wp->btn_up->isVisible());
    }
    EXPECT_FALSE(wp->btn_dn->isVisible());
    EXPECT_EQ(Rect(gap2).y(), before - 23 * wp->ScrollLimit);
    EXPECT_LT(Rect(2).y(), 0);

    // Gap 2 is now in view; Tab from it wraps to gap 1, above the view: the field closes.
    ClickGap(gap2);
    ASSERT_TRUE(wp->Edit1->isVisible());
    QTest::keyClicks(wp->Edit1, "two");
    Key(Qt::Key_Tab);
    EXPECT_FALSE(wp->Edit1->isVisible());
    EXPECT_EQ(Word(gap2), "two");

    // Scrolling with the field open closes it into its gap.
    ClickGap(gap2);
    QTest::keyClicks(wp->Edit1, " 2 ");
    QTest::mouseClick(wp->btn_up, Qt::LeftButton);
    EXPECT_FALSE(wp->Edit1->isVisible());
    EXPECT_EQ(wp->Edit1Tag, 0);
    EXPECT_EQ(Word(gap2), "2");
    EXPECT_EQ(wp->ScrollLines, wp->ScrollLimit - 1);
    EXPECT_TRUE(wp->btn_dn->isVisible());
}

// ---- Checking -----------------------------------------------------------------------------

TEST_F(TypingScreen, TheCheckComparesLettersInAnyCaseUnlessTheSettingSaysOtherwise) {
    struct Case {
        bool matchCase;
        const char* typed;
        bool right;
    };
    const Case cases[] = {
        {false, "london", true},
        {false, "LONDON", true},
        {true, "london", false},
        {true, "London", true},
    };
    Open("city", Header(kGapWidth, "", true) + "I live in &London.\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.matchCase ? " matching case" : ""));
        G.Settings.MatchCase = c.matchCase;
        wp->Prepare(); // again: the file is read anew
        Settle(wp.get());
        ASSERT_EQ(Word(4), "");
        ClickGap(4);
        QTest::keyClicks(wp->Edit1, c.typed);
        QTest::mouseClick(wp->btn_sprawdz, Qt::LeftButton);
        EXPECT_TRUE(wp->CheckDone);
        EXPECT_FALSE(wp->Edit1->isVisible());
        EXPECT_FALSE(wp->btn_sprawdz->isVisible());
        EXPECT_EQ(wp->GoodCount, c.right ? 1 : 0);
        EXPECT_EQ(wp->BadCount, c.right ? 0 : 1);
        EXPECT_EQ(wp->lbl_komentarz->text(), c.right ? "Tekst 66" : "Tekst 67");
        EXPECT_EQ(wp->lbl_proc->text(), c.right ? "100" : "0");
        // A wrong gap shows the answer; a right one keeps what was typed.
        EXPECT_EQ(Word(4), c.right ? std::string(c.typed) : "London");
    }
}

TEST_F(TypingScreen, AnEmptyGapIsWrongShowsItsAnswerAndItsMarkHintsADash) {
    // Words: The(1) cat(2) sat(3) on(4) the(5) mat(6) in(7) the(8) sun(9) .(10)
    Open("cat", Header(kGapWidth, "", true) + "The &cat sat on the &mat in the &sun.\n");
    ClickGap(6);
    QTest::keyClicks(wp->Edit1, "mat");
    Key(Qt::Key_Tab);
    QTest::keyClicks(wp->Edit1, "moon");
    const QImage before = Settle(wp.get());
    const QRect catBefore = Rect(2);
    QTest::mouseClick(wp->btn_sprawdz, Qt::LeftButton);
    const QImage after = Settle(wp.get());

    EXPECT_EQ(wp->GoodCount, 1);
    EXPECT_EQ(wp->BadCount, 2);
    EXPECT_EQ(wp->lbl_proc->text(), "33");
    EXPECT_EQ(Word(2), "cat");
    EXPECT_EQ(Word(9), "sun");
    EXPECT_EQ(Rect(6), QRect(-50, -50, Rect(6).width(), 23)); // a right gap gives no hint
    EXPECT_EQ(Rect(2).topLeft(), catBefore.topLeft());

    // The mark stands where the empty gap was, and the answer follows it.
    const QPoint box = wp->DXRamka->pos();
    bool markDrawn = false;
    for (int x = catBefore.x() - 4; x < catBefore.x() + 12; ++x)
        for (int y = catBefore.y(); y < catBefore.y() + 16; ++y)
            if (after.pixel(box + QPoint(x, y)) != before.pixel(box + QPoint(x, y)))
                markDrawn = true;
    EXPECT_TRUE(markDrawn);

    EXPECT_EQ(HintAt(Rect(2).topLeft() + QPoint(8, 9)), "-");
    EXPECT_EQ(wp->DXRamka->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(HintAt(Rect(9).topLeft() + QPoint(8, 9)), "moon");
    EXPECT_EQ(HintAt(QPoint(2, 2)), "");
    EXPECT_EQ(wp->DXRamka->cursor().shape(), Qt::ArrowCursor);

    // After the check a press opens no gap.
    ClickGap(9);
    EXPECT_FALSE(wp->Edit1->isVisible());
}

// ---- Painting -----------------------------------------------------------------------------

TEST_F(TypingScreen, BlankGapsAreWhiteBoxesAndHintGapsShowTheirHintInBlue) {
    for (const bool blank : {true, false}) {
        SCOPED_TRACE(blank ? "blank gaps" : "hint gaps");
        Open(blank ? "blank" : "hint",
             Header(kGapWidth, "", blank) + "We *(eat) &ate and *(drink) &drank.\n");
        const QImage shot = Settle(wp.get());
        const QPoint box = wp->DXRamka->pos();
        const QRect gap = Rect(2).translated(box); // We(1) ate(2) and(3) drank(4) .(5)
        int white = 0;
        int blue = 0;
        for (int x = gap.left() + 2; x < gap.left() + kGapWidth - 2; ++x)
            for (int y = gap.top() + 1; y < gap.top() + 17; ++y) {
                const QColor c = shot.pixelColor(x, y);
                if (c == QColor(Qt::white)) ++white;
                if (IsGapBlue(c)) ++blue;
            }
        if (blank) {
            EXPECT_GT(white, (kGapWidth - 4) * 16 * 9 / 10) << "a white box";
            EXPECT_EQ(blue, 0) << "the underscores are under the box";
            EXPECT_EQ(shot.pixelColor(gap.left() - 3, gap.top() + 5), QColor(102, 204, 255));
        } else {
            EXPECT_EQ(white, 0);
            EXPECT_GT(blue, 10) << "the hint is written in blue";
            EXPECT_EQ(Word(2), "(eat)");
        }
        // The plain words are black.
        const QRect we = Rect(1).translated(box);
        int black = 0;
        for (int x = we.left(); x < we.right(); ++x)
            for (int y = we.top(); y < we.top() + 16; ++y)
                if (shot.pixelColor(x, y).lightness() < 60) ++black;
        EXPECT_GT(black, 5);
    }
}

// ---- Printing, the glossary, the double click ---------------------------------------------------

TEST_F(TypingScreen, AnUntouchedExerciseIsPrintedWithItsGapsAsUnderscoresOrHints) {
    QTemporaryDir out;
    for (const bool blank : {true, false}) {
        SCOPED_TRACE(blank ? "blank gaps" : "hint gaps");
        Open(blank ? "pblank" : "phint", Header(kGapWidth, "", blank) + "We *(eat) &ate bread.\n");
        const QString pdf = out.filePath(blank ? "blank.pdf" : "hint.pdf");
        PrintDialogDriver driver([&](QPrintDialog& dialog) {
            chooseFileAndPress(dialog, pdf, QStringLiteral("&Print"));
        });
        QTest::mouseClick(wp->btn_print, Qt::LeftButton);
        EXPECT_TRUE(driver.acted) << "the print dialog was not shown";
        EXPECT_FALSE(driver.timedOut);
        ASSERT_TRUE(QFile::exists(pdf));
        // The page number follows the text.
        const QString text = pdfText(pdf).simplified();
        EXPECT_TRUE(text.startsWith(blank ? "We __________ bread." : "We (eat) bread."))
            << text.toStdString();
    }
}

TEST_F(TypingScreen, TheGlossaryButtonShowsTheGlossaryUnlessBlankOrInLanguageTwo) {
    std::vector<std::string> topics;
    Navigation.OpenInformation = [&](const std::string& topic, int) { topics.push_back(topic); };
    Open("gl", Header(kGapWidth, "<b>cat</b> kot  ", true) + "A &cat.\n");
    ASSERT_TRUE(wp->btn_tlumacz->isVisible());
    EXPECT_EQ(wp->btn_tlumacz->toolTip(), "Tekst 28");
    EXPECT_EQ(wp->btn_print->toolTip(), "Tekst 123");
    QTest::mouseClick(wp->btn_tlumacz, Qt::LeftButton);
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0], "<b>cat</b> kot");

    G.LangNumber = 2;
    wp->Prepare();
    EXPECT_FALSE(wp->btn_tlumacz->isVisible());
    G.LangNumber = 0;
    course.writeBytes("Wpisywania/gl.fcs", Header(kGapWidth, "   ", true) + "A &cat.\n");
    wp->Prepare();
    EXPECT_FALSE(wp->btn_tlumacz->isVisible());
}

TEST_F(TypingScreen, ADoubleClickOnAWordShowsTheMessage) {
    Open("dbl", Header(kGapWidth, "", true) + "A big &cat.\n");
    QTest::mouseDClick(wp->DXRamka, Qt::LeftButton, {}, Rect(2).topLeft() + QPoint(3, 8));
    ASSERT_FALSE(watcher.texts.isEmpty());
    EXPECT_EQ(watcher.texts.last(), "Tekst 133");
}

// ---- A file that cannot be read ----------------------------------------------------------------

TEST_F(TypingScreen, AMissingFileIsToldOnceWithItsNameAndTheScreenStillShows) {
    Open("nothere", "");
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains("nothere.fcs")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(wp->isVisible());
    EXPECT_EQ(wp->State.WordCount(), 0);
    // Checking nothing is harmless.
    QTest::mouseClick(wp->btn_sprawdz, Qt::LeftButton);
    EXPECT_TRUE(wp->CheckDone);
    wp->Prepare();
    Settle(wp.get());
    EXPECT_EQ(watcher.texts.size(), 1) << "told once";
}

TEST_F(TypingScreen, AProblemInTheFileIsToldWithItsLine) {
    Open("bad", Header(kGapWidth, "", true) + "One &cat.\nTwo & here.\n");
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains("bad.fcs")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(watcher.texts[0].contains("wiersz 5")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(wp->isVisible());
    EXPECT_EQ(wp->State.GapAnswers()[1], "cat");
}

TEST_F(TypingScreen, AWordWiderThanTheBoxIsToldWithItsLineAndTheGapsStillWork) {
    const std::string wide(50, 'W');
    Open("wide", Header(kGapWidth, "", true) + "One &cat.\nTwo " + wide + " dogs &ran.\n");
    ASSERT_EQ(watcher.texts.size(), 1);
    const QString told = watcher.texts[0];
    EXPECT_TRUE(told.contains("wide.fcs, wiersz 5")) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromStdString(wide))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::number(wp->DXRamka->width() - 6))) << told.toStdString();
    ASSERT_TRUE(wp->isVisible());
    // The words after it are laid out, and the learner can still type into the gaps.
    const int ran = wp->State.NextGap(wp->State.NextGap(0));
    ClickGap(ran);
    ASSERT_EQ(wp->Edit1Tag, ran);
    QTest::keyClicks(wp->Edit1, "ran");
    QTest::mouseClick(wp->btn_sprawdz, Qt::LeftButton);
    EXPECT_EQ(wp->GoodCount, 1);
}

// ---- The demo course ----------------------------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(DemoCourseScreen, TheFirstTextsTypingExerciseBeforeAndAfterTheCheck) {
    TC_MC_Form mc;
    TC_TF_Form tf;
    TCW_Wpisywanie1Form wp;
    ASSERT_TRUE(OpenTabOfCode(1, "WP"));
    wp.grab();
    QApplication::processEvents();
    ASSERT_TRUE(wp.isVisible());
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join("; ").toStdString();
    ASSERT_GE(wp.State.GapCount(), 3);

    // The first gap right, the second wrong, the third left empty.
    int k = wp.State.NextGap(0);
    QTest::mouseClick(wp.DXRamka, Qt::LeftButton, {},
                      wp.WordRects[static_cast<size_t>(k)].topLeft() + QPoint(5, 8));
    ASSERT_TRUE(wp.Edit1->isVisible());
    QTest::keyClicks(wp.Edit1, FromCp1250(wp.State.GapAnswers()[1]));
    QTest::keyClick(wp.Edit1, Qt::Key_Tab);
    QTest::keyClicks(wp.Edit1, "wrong");
    EXPECT_TRUE(wp.grab().save(shots + "/typing_before_check.png"));
    QTest::mouseClick(wp.btn_sprawdz, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(wp.grab().save(shots + "/typing_after_check.png"));
    EXPECT_GE(wp.GoodCount, 1);
    EXPECT_GE(wp.BadCount, 2);
    EXPECT_EQ(wp.GoodCount + wp.BadCount, wp.State.GapCount());
}
#endif

// ---- A screen reader --------------------------------------------------------------------

TEST_F(TypingScreen, AScreenReaderReadsTheTextAndOpensAGapByItsAction) {
    Open("shop", Header(kGapWidth, "", false) +
                     "She *(go) &went to the *(shop) &shop and *(buy) &bought bread.\n");
    const auto walk = accessible_walk::Walk(wp.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << walk.Unnamed.join('\n').toStdString();

    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(wp->DXRamka);
    QStringList names;
    for (int i = 0; i < text->childCount(); ++i)
        names << text->child(i)->text(QAccessible::Name);
    // The words between the gaps on one line, each gap (showing its hint) on its own.
    ASSERT_GE(names.size(), 6) << names.join('|').toStdString();
    EXPECT_EQ(names.mid(0, 6), QStringList({"She", "(go)", "to the", "(shop)", "and", "(buy)"}))
        << names.join('|').toStdString();

    QAccessibleInterface* gap = text->child(3);
    EXPECT_EQ(gap->role(), QAccessible::Button);
    EXPECT_EQ(gap->rect(), QRect(wp->DXRamka->mapToGlobal(Rect(5).topLeft()), gap->rect().size()));
    gap->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(wp->Edit1->isVisible());
    EXPECT_EQ(wp->Edit1Tag, 5);
    QTest::keyClicks(wp->Edit1, "shop");
    Key(Qt::Key_Return);
    // The typed word is what the gap now says.
    EXPECT_EQ(text->child(3)->text(QAccessible::Name), "shop");
}
