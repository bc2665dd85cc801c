/*
 * Drives the help window as a learner would, opening pages and clicking links and buttons, then
 * reads back the file shown, the first line, the scroll position, the history count and the pixel
 * colours. Before each test the fixture writes a small set of linked Windows-1250 pages into a
 * course and builds the windows. The tests mostly go through open, clickLink and click, which run
 * the pending events before they return, so the checks that follow see the settled page. G,
 * Windows and the path cache are shared by the whole process, so the fixture puts them back around
 * each test.
 */
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/modal_watcher.h"
#include "support/print_dialog.h"
#include "support/printers.h"
#include "windows/help_window.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Has to equal the #c01020 that SetUp writes into style.css, because pixelsOf compares colours
// exactly.
const QColor kHeadingColour(0xc0, 0x10, 0x20); // the fixture style sheet's h1
const QColor kDotColour(20, 160, 40);          // the fixture page's picture
const QColor kStripColour(30, 50, 90);         // the strip's background

// Converts a UTF-8 literal to Windows-1250 bytes: the letter ż takes two bytes in this source and
// one in the page file.
std::string cp1250(const char* utf8) {
    return ToCp1250(QString::fromUtf8(utf8));
}

// A help page: Windows-1250 HTML with the course's style sheet, as the course's pages are.
std::vector<std::string> page(const char* title, const std::string& body) {
    // The title is converted here, but the body goes in as it stands, so a caller with Polish
    // letters in the body must convert them first, as h_one.html does. The style sheet's address
    // is relative, so the page must lie in the same folder as style.css.
    return {cp1250("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                   "charset=windows-1250\"><link rel=\"stylesheet\" type=\"text/css\" "
                   "href=\"style.css\">"),
            cp1250("<title>") + cp1250(title) + "</title></head><body>",
            cp1250("<h1>") + cp1250(title) + "</h1>", body, "</body></html>"};
}

// Many paragraphs, so that what follows them stands far down the page.
std::string filler(int paragraphs) {
    // Plain ASCII, so the result can be joined to a page body without conversion. Zero paragraphs
    // give an empty string.
    std::string text;
    for (int i = 1; i <= paragraphs; ++i)
        text += "<p>Akapit " + std::to_string(i) + " tekstu pomocy.</p>";
    return text;
}

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the learner and the caption are set, since they are part of the state a
        // test starts from.
        ResetGlobals();
        ClearPathCache();
        UseFixtureLearner(course);
        G.WindowCaption = "Kurs";
        // The folder on the disk in other letter case than the callers write it.
        course.write("htm_r/style.css",
                     {"body { color: #000000; }", "h1 { color: #c01020; font-size: 20pt; }"});
        // The contents page: the contents button leads here, and so does any request in these
        // tests for a page or anchor that is missing.
        course.write("htm_r/h_index.html",
                     page("Spis treści", "<ul><li><a href=\"h_one.html\">Pierwsza</a></li>"
                                         "<li><a href=\"h_pomoc.html\">Pomoc okna</a></li></ul>"));
        // One link for each outcome: a page named in other letter case, an anchor that exists, a
        // missing page, a missing anchor, and two addresses outside the help. The picture is
        // written with a backslash and in lower case, while the file is Pics/Dot.bmp, so it shows
        // only if the lookup copes with both.
        course.write(
            "htm_r/h_one.html",
            page("Strona pierwsza", cp1250("<p>Zażółć gęślą jaźń.</p><img src=\"pics\\dot.bmp\">") +
                                        "<p><a href=\"H_TWO.html\">Druga</a> "
                                        "<a href=\"h_two.html#far\">Daleko w drugiej</a> "
                                        "<a href=\"h_brak.html\">Brak</a> "
                                        "<a href=\"h_two.html#nigdzie\">Bez kotwicy</a> "
                                        "<a href=\"http://example.com/\">Internet</a> "
                                        "<a href=\"mailto:autor@example.com\">Poczta</a></p>"));
        // The anchor needs text on both sides. The paragraphs above it make reaching it a real
        // scroll, and those below let its heading rise to the top of the viewer; without them the
        // scroll bar would reach its end too early.
        course.write("htm_r/h_two.html",
                     page("Strona druga", "<p><a href=\"h_three.html\">Trzecia</a></p>" +
                                              filler(80) + "<h2><a name=\"far\">Daleko</a></h2>" +
                                              filler(80)));
        course.write("htm_r/h_three.html",
                     page("Strona trzecia", "<p><a href=\"h_one.html\">Pierwsza</a></p>"));
        course.write("htm_r/h_pomoc.html", page("Pomoc okna", "<p>Okno odpowiedzi.</p>"));
        // One flat colour over 40 by 30 dots, so the page test can expect exactly 1200 pixels of
        // it.
        course.writePicture("htm_r/Pics/Dot.bmp", 40, 30, kDotColour);
        // The same 100 by 600 as the strip's geometry, and one colour throughout, so any uncovered
        // point of the strip can be tested.
        course.writePicture("gfx_r/pod_pasek_help.bmp", 100, 600, kStripColour);
        // The files above were written after the first clearing, so the cache is emptied again
        // before the windows look for them.
        ClearPathCache();

        // The button pictures are loaded before the help window, whose buttons use them, is built.
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        form20 = std::make_unique<TForm20>();
        form = std::make_unique<THelpForm>();
        // Asks for a pointer position far down and to the right, away from the middle of the
        // screen where the window opens, so that the pointer does not rest on a button.
        QCursor::setPos(3000, 3000);
    }
    void TearDown() override {
        // A test may end with the help still open. It is closed while the other windows exist, and
        // then the windows go in the reverse of the order they were made.
        if (form->isVisible()) form->close();
        form.reset();
        form20.reset();
        holder.reset();
        // Set by the media window test, and shared, so it is cleared here before the next test.
        Windows.MediaWindowShown = false;
        ResetGlobals();
        ClearPathCache();
    }

    // Shows the window and the page, as the windows that offer help do.
    void open(const std::string& page) {
        form->ShowWindow();
        // The path is joined on without a separator, so ProgramDir must end in one. The demo test
        // adds a slash for this reason.
        form->OpenHelpPage(G.ProgramDir + page);
        QApplication::processEvents();
    }
    // The last part of the viewer's address. The tests expect the name as it is on the disk, even
    // when the page was asked for in other letter case.
    QString shownFile() const { return form->FrameViewer1->source().fileName(); }
    QString shownAnchor() const { return form->FrameViewer1->source().fragment(); }
    // A notice stands before the page's own heading, so this line alone tells whether one is
    // shown.
    QString firstLine() const { return form->FrameViewer1->document()->begin().text().trimmed(); }
    int scrolled() const { return form->FrameViewer1->verticalScrollBar()->value(); }

    // The position in the page of the first link that reads so, or of the first paragraph or
    // heading that does.
    int positionOf(const QString& text, bool link) const {
        // Goes through the page in reading order. A fragment is a run of text in one format, so a
        // link's words form a fragment of their own, which must match whole: "Druga" does not find
        // "Daleko w drugiej". For a paragraph the block's trimmed text is compared instead and the
        // fragment loop does not run. Gives -1 when nothing matches.
        const QTextDocument* document = form->FrameViewer1->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (!link && block.text().trimmed() == text) return block.position();
            for (auto it = block.begin(); link && !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.text() == text && !fragment.charFormat().anchorHref().isEmpty())
                    return fragment.position();
            }
        }
        return -1;
    }
    // Clicks the link of this text where the viewer shows it.
    void clickLink(const QString& text) {
        const int at = positionOf(text, true);
        // A failed ASSERT leaves only this helper. The test goes on with its own checks, against
        // the page that is still showing.
        ASSERT_GE(at, 0) << "no link " << text.toStdString();
        QTextCursor cursor(form->FrameViewer1->document());
        // One character in from the start, between the D and the r of "Druga", so the click lands
        // inside the link and not on its edge.
        cursor.setPosition(at + 1);
        const QRect place = form->FrameViewer1->cursorRect(cursor);
        // Nothing here scrolls, so the link must already be in view for the click to reach it.
        ASSERT_TRUE(form->FrameViewer1->viewport()->rect().contains(place.center()));
        QTest::mouseClick(form->FrameViewer1->viewport(), Qt::LeftButton, {}, place.center());
        QApplication::processEvents();
    }
    void click(TTransparentButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }
    // How many pixels of the viewer show the colour.
    int pixelsOf(const QColor& colour) {
        // Only exact matches count. The smoothed edges of letters have mixed colours and drop out,
        // which is why the heading is checked against a low bound and the flat picture against its
        // full area. That area holds where one picture dot is one screen pixel.
        const QImage shot = form->FrameViewer1->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == colour) ++count;
        return count;
    }

    // Declared in the order of use, so members are destroyed in reverse and the course outlasts
    // the windows that read its files.
    FixtureCourse course;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<THelpForm> form;
};

} // namespace

// ---- The window -------------------------------------------------------------------------------

TEST_F(HelpWindow, HasItsViewerStripAndButtons) {
    // The first checks run before anything is shown: registration, sizes and button pictures are
    // settled by the constructor alone. Viewer and strip share the width, 700 + 100 = 800.
    EXPECT_EQ(Windows.HelpForm, form.get());
    EXPECT_EQ(form->size(), QSize(800, 600));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->FrameViewer1->geometry(), QRect(0, 0, 700, 600));
    EXPECT_EQ(form->img_tlo->geometry(), QRect(700, 0, 100, 600));
    EXPECT_EQ(form->btn_back->BitmapNormal(), 14);
    EXPECT_EQ(form->Button2->BitmapNormal(), 13);
    EXPECT_EQ(form->btn_spis->BitmapNormal(), 30);
    EXPECT_EQ(form->btn_exit->BitmapNormal(), 43);
    EXPECT_FALSE(form->FrameViewer1->textInteractionFlags() & Qt::TextSelectableByMouse);

    open("Htm_r\\h_one.html");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kurs"));
    const QRect strip(700, 0, 100, 600);
    for (TTransparentButton* b : {form->btn_back, form->Button2, form->btn_spis, form->btn_exit}) {
        EXPECT_TRUE(strip.contains(b->geometry())) << b->objectName().toStdString();
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << b->objectName().toStdString();
    }
    // The right edge of a QRect is its last column, so in a window 800 wide the corner is at 799.
    EXPECT_EQ(form->btn_exit->geometry().topRight(), QPoint(799, 0));
    EXPECT_EQ(form->btn_back->toolTip(), QStringLiteral("Tekst 53"));
    EXPECT_EQ(form->Button2->toolTip(), QStringLiteral("Tekst 54"));
    EXPECT_EQ(form->btn_spis->toolTip(), QStringLiteral("Tekst 55"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen of 1920 by 1080 this gives 560 and 240. The screen's own top left is added
    // because the primary screen need not start at 0, 0.
    EXPECT_EQ(form->pos(),
              screen.topLeft() + QPoint((screen.width() - 800) / 2, (screen.height() - 600) / 2));
    // The strip's background shows beside the buttons.
    const QImage shot = form->grab().toImage();
    // Five pixels into the strip and ten above its bottom, a spot the buttons leave free.
    EXPECT_EQ(shot.pixelColor(705, 590), kStripColour);
    form->close();
    EXPECT_TRUE(form->img_tlo->Picture().isNull()) << "the background is released on closing";
    {
        // The newest window takes over the registration. When it goes, the pointer becomes null,
        // although the fixture's own window still exists.
        THelpForm second;
        EXPECT_EQ(Windows.HelpForm, &second);
    }
    EXPECT_EQ(Windows.HelpForm, nullptr) << "leaves on destruction";
}

// The pages are read as Windows-1250 and shown with their style sheet and pictures, each
// found whatever the letter case of its name.
TEST_F(HelpWindow, APageShowsItsTextStyleSheetAndPictures) {
    // Folder and file name both differ in letter case from htm_r/h_one.html on the disk.
    open("HTM_R\\H_One.HTML");
    EXPECT_EQ(shownFile(), QStringLiteral("h_one.html"));
    const QString text = form->FrameViewer1->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Zażółć gęślą jaźń."))) << text.toStdString();
    EXPECT_GT(pixelsOf(kHeadingColour), 50) << "the heading in the style sheet's colour";
    EXPECT_EQ(pixelsOf(kDotColour), 40 * 30) << "the picture of pics\\dot.bmp";
    // The count includes the page on show, so 1 means there is nothing to go back to.
    EXPECT_EQ(form->HelpPageCount, 1);
    EXPECT_FALSE(form->btn_back->isVisible());
}

TEST_F(HelpWindow, TheContentsButtonIsHiddenOnlyOnTheProgramsOwnHelpPage) {
    const struct {
        const char* page;
        bool contentsButton;
    } cases[] = {
        {"Htm_r\\h_pomoc.html", false},  {"HTM_R\\H_POMOC.HTML", false},
        {"Htm_r\\h_one.html", true},     {"Htm_r\\h_index.html", true},
        {"Htm_r\\h_two.html#far", true},
    };
    // All the cases run in one window. Back stays hidden each time, which shows that opening a
    // page starts a new history instead of adding to the last one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        open(c.page);
        EXPECT_EQ(form->btn_spis->isVisible(), c.contentsButton);
        EXPECT_FALSE(form->btn_back->isVisible());
    }
    // Reached by a link, too.
    open("Htm_r\\h_index.html");
    clickLink(QStringLiteral("Pomoc okna"));
    EXPECT_EQ(shownFile(), QStringLiteral("h_pomoc.html"));
    EXPECT_FALSE(form->btn_spis->isVisible());
    // Going back has to bring the contents button out again, so its state follows the page shown
    // and not the way it was reached.
    click(form->btn_back);
    EXPECT_TRUE(form->btn_spis->isVisible());
}

// ---- Links and history ------------------------------------------------------------------------

TEST_F(HelpWindow, TwoLinksForwardAndTwiceBackReturnToTheFirstPage) {
    // The count runs 1, 2, 3 on the way forward and 2, 1 on the way back, and Back disappears when
    // it is 1 again.
    open("Htm_r\\h_one.html");
    clickLink(QStringLiteral("Druga"));
    EXPECT_EQ(shownFile(), QStringLiteral("h_two.html")) << "H_TWO.html found in any case";
    EXPECT_EQ(form->HelpPageCount, 2);
    EXPECT_TRUE(form->btn_back->isVisible());
    clickLink(QStringLiteral("Trzecia"));
    EXPECT_EQ(shownFile(), QStringLiteral("h_three.html"));
    EXPECT_EQ(form->HelpPageCount, 3);

    click(form->btn_back);
    EXPECT_EQ(shownFile(), QStringLiteral("h_two.html"));
    EXPECT_EQ(form->HelpPageCount, 2);
    EXPECT_TRUE(form->btn_back->isVisible());
    click(form->btn_back);
    EXPECT_EQ(shownFile(), QStringLiteral("h_one.html"));
    EXPECT_EQ(form->HelpPageCount, 1);
    EXPECT_FALSE(form->btn_back->isVisible());
    EXPECT_TRUE(form->FrameViewer1->toPlainText().contains(QString::fromUtf8("Zażółć")));
}

// With three pages in the history, the contents button brings the count to 1. A link followed from
// there can be undone as far as the contents and no further.
TEST_F(HelpWindow, TheTableOfContentsStartsANewHistory) {
    open("Htm_r\\h_one.html");
    clickLink(QStringLiteral("Druga"));
    clickLink(QStringLiteral("Trzecia"));
    click(form->btn_spis);
    EXPECT_EQ(shownFile(), QStringLiteral("h_index.html"));
    EXPECT_EQ(form->HelpPageCount, 1);
    EXPECT_FALSE(form->btn_back->isVisible());
    clickLink(QStringLiteral("Pierwsza"));
    EXPECT_EQ(shownFile(), QStringLiteral("h_one.html"));
    click(form->btn_back);
    EXPECT_EQ(shownFile(), QStringLiteral("h_index.html"));
    EXPECT_FALSE(form->btn_back->isVisible()) << "nothing before the contents";
}

TEST_F(HelpWindow, TheHistoryKeepsAtMostFiftyPages) {
    // p0 links to p1, p1 to p2, and so on.
    for (int n = 0; n <= 60; ++n)
        course.write("htm_r/p" + std::to_string(n) + ".html",
                     page("Strona", "<p><a href=\"p" + std::to_string(n + 1) + ".html\">Dalej " +
                                        std::to_string(n) + "</a></p>"));
    // These pages were added after SetUp cleared the cache.
    ClearPathCache();
    open("Htm_r\\p0.html");
    // Each page's link carries its own number, so "Dalej 5" exists only on p5. A step that did not
    // happen makes the next clickLink fail at once.
    for (int n = 0; n < 60; ++n)
        clickLink(QStringLiteral("Dalej %1").arg(n));
    EXPECT_EQ(shownFile(), QStringLiteral("p60.html"));
    EXPECT_EQ(form->HelpPageCount, THelpForm::kHistoryLimit);
    // The 50 pages kept are p11 to p60. From p60, 49 steps back lead through p59 down to p11,
    // where the count is 1.
    for (int n = 59; n >= 11; --n) {
        ASSERT_TRUE(form->btn_back->isVisible()) << n;
        click(form->btn_back);
        ASSERT_EQ(shownFile(), QStringLiteral("p%1.html").arg(n));
    }
    EXPECT_EQ(form->HelpPageCount, 1);
    EXPECT_FALSE(form->btn_back->isVisible()) << "p10 and before are not kept";
    // The hidden button cannot be clicked, so its handler is called directly. With one page left
    // it must leave that page showing.
    form->btn_backClick();
    EXPECT_EQ(shownFile(), QStringLiteral("p11.html"));
}

// A web address and a mail address are both refused: the page, the count and the Back button stay
// as they were.
TEST_F(HelpWindow, LinksOutOfTheHelpAreNotFollowed) {
    open("Htm_r\\h_one.html");
    for (const char* link : {"Internet", "Poczta"}) {
        clickLink(QString::fromUtf8(link));
        EXPECT_EQ(shownFile(), QStringLiteral("h_one.html")) << link;
        EXPECT_EQ(form->HelpPageCount, 1) << link;
        EXPECT_FALSE(form->btn_back->isVisible()) << link;
    }
}

// ---- Anchors ----------------------------------------------------------------------------------

TEST_F(HelpWindow, AnAnchorBringsItsPlaceToTheTopOfTheViewer) {
    // cursorRect measures from the viewer's visible top edge, so 0 means the heading is at the
    // very top, whatever the scroll position. A position of -1 is recorded as a failure and then
    // raised to 0, which keeps setPosition within the page.
    const auto anchorTop = [this] {
        QTextCursor cursor(form->FrameViewer1->document());
        const int at = positionOf(QStringLiteral("Daleko"), false);
        EXPECT_GE(at, 0);
        cursor.setPosition(std::max(at, 0));
        return form->FrameViewer1->cursorRect(cursor).top();
    };
    const struct {
        const char* how;
        std::function<void()> go;
    } ways[] = {
        {"opened", [&] { open("Htm_r\\h_two.html#far"); }},
        {"in other letter case", [&] { open("Htm_r\\h_two.html#FAR"); }},
        {"by a link",
         [&] {
             open("Htm_r\\h_one.html");
             clickLink(QStringLiteral("Daleko w drugiej"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.go();
        EXPECT_EQ(shownFile(), QStringLiteral("h_two.html"));
        // A page opened without an anchor starts at 0, as the end of this test checks, so a value
        // this large comes from going to the anchor.
        EXPECT_GT(scrolled(), 500);
        EXPECT_GE(anchorTop(), 0);
        // The 40 pixels leave room for the spacing above the heading.
        EXPECT_LT(anchorTop(), 40) << "the anchor's heading at the top";
        EXPECT_TRUE(firstLine().startsWith(QStringLiteral("Strona druga"))) << "no notice";
    }
    form->ScrollToTop();
    EXPECT_EQ(scrolled(), 0);
    // The page opened again without an anchor starts at its top.
    open("Htm_r\\h_two.html#far");
    // The same file is already showing, scrolled far down, so the old position must not be kept.
    open("Htm_r\\h_two.html");
    EXPECT_EQ(scrolled(), 0);
}

// A page or an anchor that is not there opens the table of contents with a line naming it.
TEST_F(HelpWindow, AMissingPageOrAnchorOpensTheContentsWithANotice) {
    // The notice names the file and the anchor but not the folder. An existing page with an
    // unknown anchor counts as missing too, and h_one.html asked for in a folder that does not
    // exist is not taken from Htm_r instead.
    const struct {
        const char* page;
        const char* notice;
    } cases[] = {
        {"Htm_r\\h_xyz.html", "Nie ma strony pomocy: h_xyz.html"},
        {"Htm_r\\h_xyz.html#abc", "Nie ma strony pomocy: h_xyz.html#abc"},
        {"Htm_r\\h_two.html#abc", "Nie ma strony pomocy: h_two.html#abc"},
        {"Nie_ma\\h_one.html", "Nie ma strony pomocy: h_one.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        open(c.page);
        EXPECT_EQ(shownFile(), QStringLiteral("h_index.html"));
        EXPECT_EQ(firstLine(), QString::fromUtf8(c.notice));
        EXPECT_TRUE(form->FrameViewer1->toPlainText().contains(QString::fromUtf8("Spis treści")));
        EXPECT_EQ(form->HelpPageCount, 1);
        EXPECT_FALSE(form->btn_back->isVisible());
        EXPECT_TRUE(form->btn_spis->isVisible());
        EXPECT_EQ(scrolled(), 0);
    }
    // The contents asked for shows no notice.
    click(form->btn_spis);
    EXPECT_EQ(firstLine(), QString::fromUtf8("Spis treści"));
}

// Unlike a page opened directly, a failed link keeps the history: the contents with the notice
// become its second page, and Back returns to the page that held the link, without the notice.
TEST_F(HelpWindow, ALinkToAMissingPageOrAnchorShowsTheNoticeAndBackLeavesIt) {
    const struct {
        const char* link;
        const char* notice;
    } cases[] = {
        {"Brak", "Nie ma strony pomocy: h_brak.html"},
        {"Bez kotwicy", "Nie ma strony pomocy: h_two.html#nigdzie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        open("Htm_r\\h_one.html");
        clickLink(QString::fromUtf8(c.link));
        EXPECT_EQ(shownFile(), QStringLiteral("h_index.html"));
        EXPECT_EQ(firstLine(), QString::fromUtf8(c.notice));
        EXPECT_EQ(form->HelpPageCount, 2);
        click(form->btn_back);
        EXPECT_EQ(shownFile(), QStringLiteral("h_one.html"));
        EXPECT_EQ(firstLine(), QStringLiteral("Strona pierwsza"));
    }
}

// ---- Printing ---------------------------------------------------------------------------------

TEST_F(HelpWindow, ThePagePrintsToPdfWithItsTextAndPicture) {
    open("Htm_r\\h_one.html");
    // The HTML prepared for printing must no longer refer to the style sheet file.
    EXPECT_FALSE(form->PrintPage().contains(QStringLiteral("<link"), Qt::CaseInsensitive));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("help.pdf"));
    ModalWatcher watcher;
    // Set up before the click, because the dialog has to be answered while the click is still
    // being handled; acted is read straight after it.
    PrintDialogDriver driver(
        [&](QPrintDialog& dialog) { chooseFileAndPress(dialog, pdf, QStringLiteral("&Print")); });
    click(form->Button2);
    ASSERT_TRUE(driver.acted) << "the print dialog was not shown";
    // Runs of spaces and line breaks become single spaces, so a phrase is found even where the PDF
    // text breaks it.
    const QString text = pdfText(pdf).simplified();
    for (const char* expected : {"Strona pierwsza", "Zażółć gęślą jaźń.", "Druga"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // pdfimages lists two lines of heading, then one line a picture.
    const QStringList pictures =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(pictures.size(), 3) << pictures.join(QLatin1Char('\n')).toStdString();
    // Exactly one message appears during the printing. A second one, such as an error, would make
    // the lists differ.
    EXPECT_EQ(watcher.texts, QStringList({QStringLiteral("Tekst 128")}));
}

// ---- Showing and closing ----------------------------------------------------------------------

TEST_F(HelpWindow, EscapeAndTheCloseButtonCloseIt) {
    // Escape is sent to the viewer and not to the window, so it has to work while the viewer has
    // the keyboard.
    const std::function<void()> closers[] = {
        [&] { QTest::keyClick(form->FrameViewer1, Qt::Key_Escape); },
        [&] { click(form->btn_exit); },
    };
    for (const auto& closeIt : closers) {
        // Each round opens the window anew, which also shows that it can be used again after being
        // closed.
        open("Htm_r\\h_one.html");
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        closeIt();
        EXPECT_FALSE(form->isVisible());
    }
}

// The media window gives way to the help, and comes back when it was up before.
TEST_F(HelpWindow, TheMediaWindowIsHiddenWhileTheHelpShows) {
    for (const bool mediaUp : {true, false}) {
        SCOPED_TRACE(mediaUp);
        int hidden = 0;
        int shownAgain = 0;
        // These callbacks refer to counters that live for one round only, so the window is closed
        // before the round ends, and the next round sets new ones before it opens the help.
        form->OnShowHelp = [&] { ++hidden; };
        form->OnCloseHelp = [&] { ++shownAgain; };
        Windows.MediaWindowShown = mediaUp;
        open("Htm_r\\h_one.html");
        // The hiding callback runs once in both rounds, even when the media window was not up.
        // Only the callback on closing depends on MediaWindowShown, which is therefore set before
        // the help opens.
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(shownAgain, 0);
        open("Htm_r\\h_two.html");
        EXPECT_EQ(hidden, 1) << "already showing";
        form->Close();
        EXPECT_EQ(shownAgain, mediaUp ? 1 : 0);
    }
}

// Asked for from a window that waits for the learner, the help still takes clicks; the window
// it was asked from goes on when the help closes.
TEST_F(HelpWindow, OverAWaitingWindowTheHelpCanBeUsed) {
    TForm waiting(300, 200);
    bool usable = false;
    // ShowModal does not return until the window is closed, so the work is queued first and runs
    // inside its event loop. The result is kept in usable and checked afterwards.
    QTimer::singleShot(0, [&] {
        open("Htm_r\\h_one.html");
        // Through the window system, which holds back input to a blocked window.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->btn_spis->geometry().center());
        QApplication::processEvents();
        usable = shownFile() == QStringLiteral("h_index.html");
        form->Close();
        // Ends ShowModal; without it the test would wait for ever.
        waiting.Close();
    });
    waiting.ShowModal();
    EXPECT_TRUE(usable);
    EXPECT_EQ(form->windowModality(), Qt::NonModal) << "shown from the menu again, it is not modal";
    open("Htm_r\\h_one.html");
    EXPECT_EQ(form->windowModality(), Qt::NonModal);
}

// ---- On the demo course, with screenshots -----------------------------------------------------

#ifdef VANDOREL_DEMO_COURSE
TEST_F(HelpWindow, ScreenshotsOfTheDemoCoursesHelp) {
    const std::string demo = std::string(VANDOREL_DEMO_COURSE) + "/";
    if (!QFile::exists(QString::fromStdString(demo + "Htm_r/h_index.html")))
        GTEST_SKIP() << "no demo course at " << demo;
    // The fixture's folders are replaced by the demo course's, so the cached paths, the interface
    // texts and the button pictures taken from the fixture are renewed before a page is opened.
    G.ProgramDir = demo;
    G.LangDir = "Lang_r\\0\\";
    ClearPathCache();
    LoadInterfaceTexts();
    holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
    const QString shots = QStringLiteral(VANDOREL_SCREENSHOTS);
    // Saving a picture does not create folders, so the target folder is made first.
    QDir().mkpath(shots);
    const auto shoot = [&](const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(shots + "/" + name)) << name;
    };

    open("Htm_r\\h_index.html");
    EXPECT_TRUE(form->FrameViewer1->toPlainText().contains(QString::fromUtf8("Spis treści")));
    EXPECT_FALSE(form->img_tlo->Picture().isNull());
    shoot("help_contents.png");
    open("Htm_r\\h_comp.html#zda");
    EXPECT_EQ(shownAnchor(), QStringLiteral("zda"));
    EXPECT_GT(scrolled(), 0);
    // This page's own first line has the same words as the contents page. Had the anchor been
    // missing, the notice would stand there instead.
    EXPECT_EQ(firstLine(), QString::fromUtf8("Spis treści")) << "no notice";
    shoot("help_sentences_anchor.png");
    form->Close();
}
#endif
