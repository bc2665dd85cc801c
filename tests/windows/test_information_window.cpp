#include "app/startup.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/windows.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/paint_box.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/printers.h"
#include "users/local_login.h"
#include "windows/information_markup.h"
#include "windows/information_window.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Tokens = std::vector<std::string>;

// "w1 w2 ... wn".
std::string numberedWords(int n, const char* separator = " ") {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += (i > 1 ? separator : "") + ("w" + std::to_string(i));
    return text;
}

} // namespace

// ---- Splitting and classifying ----------------------------------------------------------

TEST(InformationMarkup, TextsSplitIntoWordsTagsAndBlanks) {
    const struct {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"Ala ma kota", {"Ala", "ma", "kota"}},
        {"  \tAla ma \r\n", {"Ala", "ma"}},
        {"", {}},
        {"   ", {}},
        // The tags in any case, each a token as written.
        {"a<br>b", {"a", "<br>", "b"}},
        {"a<BR>b<Br>c", {"a", "<BR>", "b", "<Br>", "c"}},
        {"<B>bold</b> <I>it</i>", {"<B>", "bold", "</b>", "", "<I>", "it", "</i>"}},
        {"x</B>y</I>z", {"x", "</B>", "y", "</I>", "z"}},
        // "@" joins two lines without blanks; blanks around it give empty words.
        {"a@b", {"a", "@", "b"}},
        {"a@@b", {"a", "@", "@", "b"}},
        {"a @ b", {"a", "@", "", "b"}},
        {"<br> x", {"<br>", "", "x"}},
        {"x<b>", {"x", "<b>"}},
        // One blank ends a word; a second one starts the next word.
        {"a  b", {"a", " b"}},
        // Icon markers are plain words to the splitter.
        {"[TYP_1] [yes]", {"[TYP_1]", "[yes]"}},
        // A "<" or ">" that opens no tag stays in its word, and the walk goes on.
        {"x < y", {"x", "<", "y"}},
        {"a<b", {"a<b"}},
        {"1>0 ok", {"1>0", "ok"}},
        {"<brx", {"<brx"}},
        {"<<br>", {"<", "<br>"}},
        {"<i <b>z", {"<i", "<b>", "z"}},
        {"ą<b>ę", {"ą", "<b>", "ę"}},
    };
    for (const auto& c : cases) {
        const std::string text = ToCp1250(QString::fromUtf8(c.text));
        Tokens expected;
        for (const std::string& token : c.tokens)
            expected.push_back(ToCp1250(QString::fromUtf8(token.c_str())));
        EXPECT_EQ(SplitInformationText(text), expected) << c.text;
    }
}

TEST(InformationMarkup, TheTableStopsAt3100Tokens) {
    struct Case {
        std::string text;
        std::string last; // the 3100th token
    };
    const Case cases[] = {
        {numberedWords(4000), "w3100"},
        // The limit reached by the word that a tag ends: the tag is left out.
        {numberedWords(3099) + " x@y", "x"},
        // The limit reached by the tag: the word after it is left out.
        {numberedWords(3099) + " @z", "@"},
        // The limit reached by a word that a blank ends: the empty word is left out.
        {numberedWords(3098) + " @ q", ""},
    };
    for (const auto& c : cases) {
        const Tokens tokens = SplitInformationText(c.text);
        ASSERT_EQ(tokens.size(), 3100u) << c.last;
        EXPECT_EQ(tokens.front(), "w1");
        EXPECT_EQ(tokens.back(), c.last);
    }
    EXPECT_EQ(SplitInformationText(numberedWords(3100)).size(), 3100u);
    EXPECT_EQ(SplitInformationText(numberedWords(3099)).size(), 3099u);
}

TEST(InformationMarkup, TokensAreClassifiedWithoutRegardToCase) {
    using K = InfoTokenKind;
    const struct {
        const char* token;
        K kind;
        const char* picture;
    } cases[] = {
        {"<br>", K::LineBreak, ""},
        {"<bR>", K::LineBreak, ""},
        {"@", K::LineBreak, ""},
        {"<b>", K::BoldOn, ""},
        {"</B>", K::BoldOff, ""},
        {"<I>", K::ItalicOn, ""},
        {"</i>", K::ItalicOff, ""},
        {"[1]", K::Icon, "poz_1"},
        {"[2]", K::Icon, "poz_2"},
        {"[3]", K::Icon, "poz_3"},
        {"[4]", K::Icon, "poz_4"},
        {"[TYP_1]", K::Icon, "zda_dyk"},
        {"[typ_2]", K::Icon, "zda_roz"},
        {"[Typ_3]", K::Icon, "zda_tek"},
        {"[TYP_4]", K::Icon, "img_rpg"},
        {"[TYP_5]", K::Icon, "img_dia"},
        {"[YES]", K::Icon, "rob_yes"},
        {"[no]", K::Icon, "rob_no"},
        {"[STAT_OK]", K::Icon, "stat_1"},
        {"[stat_no]", K::Icon, "stat_2"},
        {"[Stat_Proc]", K::Icon, "stat_3"},
        {"[STAT_ABC]", K::Icon, "stat_4"},
        {"[stat_strz]", K::Icon, "stat_5"},
        {"[5]", K::Word, ""},
        {"[TYP_6]", K::Word, ""},
        {"[YES] ", K::Word, ""},
        {"YES", K::Word, ""},
        {"<br", K::Word, ""},
        {"word", K::Word, ""},
        {"", K::Word, ""},
    };
    for (const auto& c : cases) {
        const InfoToken token = ClassifyInformationToken(c.token);
        EXPECT_EQ(token.Kind, c.kind) << c.token;
        EXPECT_EQ(token.Picture, c.picture) << c.token;
        // Every icon names a picture the program draws.
        if (c.kind == K::Icon) {
            EXPECT_FALSE(BuiltinPicture(c.picture).isNull()) << c.token;
        }
    }
}

// ---- The window on the demo course ------------------------------------------------------

namespace {

class InformationWindow : public ::testing::Test {
protected:
    void SetUp() override {
        demo = qEnvironmentVariable("VANDOREL_DEMO_COURSE", QStringLiteral(VANDOREL_DEMO_COURSE));
        if (!QDir(demo).exists()) GTEST_SKIP() << "no demo course at " << demo.toStdString();
        ResetGlobals();
        ClearPathCache();
        G.ProgramDir = QDir(demo).absolutePath().toStdString() + "/";
        G.WindowCaption = "Kurs demonstracyjny";
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        LoadInterfaceTexts();
        form = std::make_unique<TInformacjaForm>();
        QCursor::setPos(QPoint(3000, 3000)); // no button under the mouse
    }
    void TearDown() override {
        form.reset();
        holder.reset();
        ResetGlobals();
    }
    // Shows the text (UTF-8 here) without waiting, as the modal showing does.
    void show(const char* utf8) {
        form->close();
        form->InfoText = ToCp1250(QString::fromUtf8(utf8));
        form->show();
    }
    QImage window() { return form->grab().toImage(); }
    // What the text box shows now.
    QImage box() { return window().copy(form->Pb1->geometry()); }
    QImage boxOf(const char* utf8) {
        show(utf8);
        return box();
    }
    // Whether line n (from 0) of the box has dark ink in it.
    static bool inkInLine(const QImage& box, int n) {
        const int top = 1 + n * kInformationLineHeight;
        for (int y = top; y < top + kInformationLineHeight && y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                if (box.pixelColor(x, y).lightness() < 100) return true;
        return false;
    }
    void click(TTransparentButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    QString demo;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TInformacjaForm> form;
};

} // namespace

TEST_F(InformationWindow, HasItsSizeControlsAndCaption) {
    EXPECT_EQ(form->size(), QSize(455, 266));
    EXPECT_EQ(Windows.InformacjaForm, form.get());
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form->Pb1->size(), QSize(381, 201));
    EXPECT_EQ(form->btn_up->BitmapNormal(), 15);
    EXPECT_EQ(form->btn_dn->BitmapNormal(), 16);
    EXPECT_EQ(form->B_OK->BitmapNormal(), 43);
    // Everything inside the window, and the box clear of the arrows and the button.
    const QRect inside(QPoint(0, 0), form->size());
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->Pb1, form->btn_up, form->btn_dn, form->B_OK})
        EXPECT_TRUE(inside.contains(w->geometry())) << w->geometry().x();
    for (QWidget* w : {form->btn_up, form->btn_dn, form->B_OK})
        EXPECT_FALSE(form->Pb1->geometry().intersects(w->geometry()));
    show("x");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kurs demonstracyjny"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form->pos(),
              screen.topLeft() + QPoint((screen.width() - 455) / 2, (screen.height() - 266) / 2))
        << "centred";
    form->close();
    {
        TInformacjaForm second;
        EXPECT_EQ(Windows.InformacjaForm, &second);
    }
    EXPECT_EQ(Windows.InformacjaForm, nullptr) << "leaves on destruction";
}

// The help background for "HH_" texts, the glossary one for the others: where the two
// pictures differ, the window shows the one it should; the text itself is the same.
TEST_F(InformationWindow, AnExplanationShowsOnTheHelpBackgroundAndOtherTextsOnTheGlossary) {
    const QString gfx = demo + "/Lang_r/0/gfx_r/";
    const QImage help = QImage(gfx + "help.bmp").convertToFormat(QImage::Format_RGB32);
    const QImage glossary = QImage(gfx + "tlumaczenia.bmp").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(help.isNull());
    ASSERT_FALSE(glossary.isNull());

    show("HH_Station <b>platform</b>@ticket");
    const QImage asHelp = window().convertToFormat(QImage::Format_RGB32);
    const QImage helpBox = box();
    show("Station <b>platform</b>@ticket");
    const QImage asGlossary = window().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(box(), helpBox) << "the same text either way, without its prefix";

    QRegion covered;
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->Pb1, form->btn_up, form->btn_dn, form->B_OK})
        covered += w->geometry();
    std::vector<QPoint> differing;
    for (int y = 0; y < help.height(); ++y)
        for (int x = 0; x < help.width(); ++x)
            if (help.pixel(x, y) != glossary.pixel(x, y) && !covered.contains(QPoint(x, y)))
                differing.emplace_back(x, y);
    EXPECT_GT(differing.size(), 100u) << "the two backgrounds differ in their titles";
    // Whether the window shows that background wherever the two differ.
    const auto shows = [&](const QImage& shot, const QImage& background) {
        for (const QPoint& at : differing)
            if (shot.pixel(at) != background.pixel(at)) return false;
        return true;
    };
    EXPECT_TRUE(shows(asHelp, help));
    EXPECT_TRUE(shows(asGlossary, glossary));

    // A prefix anywhere but at the start is text; "HH_" alone is an empty explanation.
    show("Station HH_x");
    EXPECT_TRUE(shows(window().convertToFormat(QImage::Format_RGB32), glossary));
    EXPECT_TRUE(inkInLine(box(), 0));
    show("HH_");
    EXPECT_TRUE(shows(window().convertToFormat(QImage::Format_RGB32), help));
    EXPECT_FALSE(inkInLine(box(), 0));

    form->close();
    EXPECT_TRUE(form->Image2->Picture().isNull()) << "the background is released on closing";
}

TEST_F(InformationWindow, AnAtSignStartsANewLine) {
    const QImage joined = boxOf("alpha@beta");
    EXPECT_TRUE(inkInLine(joined, 0));
    EXPECT_TRUE(inkInLine(joined, 1)) << "beta stands on line 2";
    EXPECT_FALSE(inkInLine(joined, 2));
    // Line 2 shows what "beta" alone shows on line 1.
    const QImage beta = boxOf("beta");
    EXPECT_EQ(joined.copy(0, 21, 381, 20), beta.copy(0, 1, 381, 20));
    const QImage blank = boxOf("alpha beta");
    EXPECT_FALSE(inkInLine(blank, 1));
    const QImage tagged = boxOf("alpha<BR>beta");
    EXPECT_EQ(tagged, joined);
}

TEST_F(InformationWindow, WordsAndIconsThatDoNotFitTheLineGoOnTheNext) {
    // Words alone, and icons among words: an icon that would stand past the edge starts the
    // next line as a word does.
    const std::string icons = numberedWords(12) + " [TYP_5] [TYP_5] [TYP_5] [TYP_5] [TYP_5] "
                                                  "[TYP_5] [TYP_5] [TYP_5] [TYP_5] [TYP_5]";
    for (const std::string& text : {numberedWords(60), icons}) {
        SCOPED_TRACE(text);
        const QImage paragraph = boxOf(text.c_str());
        EXPECT_TRUE(inkInLine(paragraph, 0));
        EXPECT_TRUE(inkInLine(paragraph, 1));
        // Nothing is cut at the right edge: the last columns stay clean.
        for (int y = 0; y < paragraph.height(); ++y)
            for (int x = paragraph.width() - 3; x < paragraph.width(); ++x)
                ASSERT_GT(paragraph.pixelColor(x, y).lightness(), 100) << x << "," << y;
    }
    EXPECT_TRUE(inkInLine(boxOf(numberedWords(60).c_str()), 2));
}

// The arrows: a text that fits needs none; a longer one scrolls line by line until its last
// line is in the box (the box holds ten lines), and back.
TEST_F(InformationWindow, TheArrowsScrollALongTextLineByLine) {
    const struct {
        int lines;
        int largest;
    } cases[] = {{1, 0}, {10, 0}, {11, 1}, {30, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        show(numberedWords(c.lines, "@").c_str());
        EXPECT_FALSE(form->btn_up->isVisible());
        EXPECT_EQ(form->btn_dn->isVisible(), c.largest > 0);
        EXPECT_EQ(form->LargestScrollPosition(), c.largest);
        EXPECT_EQ(form->ScrollPosition(), 0);
    }

    show(numberedWords(30, "@").c_str());
    const QImage top = box();
    EXPECT_TRUE(inkInLine(top, 9));
    for (int step = 1; step <= 20; ++step) {
        click(form->btn_dn);
        ASSERT_EQ(form->ScrollPosition(), step);
        EXPECT_TRUE(form->btn_up->isVisible()) << step;
        EXPECT_EQ(form->btn_dn->isVisible(), step < 20) << step;
    }
    // The last ten lines show, as lines 21 to 30 would on their own.
    show("w21@w22@w23@w24@w25@w26@w27@w28@w29@w30");
    const QImage lastTen = box();
    show(numberedWords(30, "@").c_str());
    for (int step = 0; step < 20; ++step)
        click(form->btn_dn);
    EXPECT_EQ(box(), lastTen);
    for (int step = 19; step >= 0; --step) {
        click(form->btn_up);
        ASSERT_EQ(form->ScrollPosition(), step);
        EXPECT_TRUE(form->btn_dn->isVisible()) << step;
        EXPECT_EQ(form->btn_up->isVisible(), step > 0) << step;
    }
    EXPECT_EQ(box(), top);

    // Showing again starts at the top.
    click(form->btn_dn);
    show(numberedWords(30, "@").c_str());
    EXPECT_EQ(form->ScrollPosition(), 0);
    EXPECT_FALSE(form->btn_up->isVisible());
    EXPECT_TRUE(form->btn_dn->isVisible());
}

TEST_F(InformationWindow, IconMarkersDrawTheirPicturesInAnyCase) {
    const QImage upper = boxOf("[TYP_1] [STAT_OK] [YES] [1] x");
    const QImage lower = boxOf("[typ_1] [stat_ok] [yes] [1] x");
    EXPECT_EQ(lower, upper);
    const QImage words = boxOf("TYP_1 STAT_OK YES 1 x");
    EXPECT_NE(upper, words);
    // The first icon stands at the top left of the box: dyktando's navy badge.
    const QImage dyk = BuiltinPicture("zda_dyk");
    EXPECT_EQ(upper.pixel(1 + 2, 1 + 8), dyk.pixel(2, 8) | 0xff000000u);
    // The next one 3 pixels after it (the blank only ends the marker's word).
    const QImage stat = BuiltinPicture("stat_1");
    const int next = 1 + dyk.width() + 3;
    for (const QPoint at : {QPoint(8, 2), QPoint(8, 13), QPoint(2, 8)})
        EXPECT_EQ(upper.pixel(next + at.x(), 1 + at.y()), stat.pixel(at) | 0xff000000u)
            << at.x() << "," << at.y();
}

TEST_F(InformationWindow, BoldAndItalicChangeHowAWordIsWritten) {
    const QImage plain = boxOf("Station");
    const QImage bold = boxOf("<b>Station</b>");
    const QImage italic = boxOf("<i>Station</i>");
    EXPECT_NE(bold, plain);
    EXPECT_NE(italic, plain);
    EXPECT_NE(italic, bold);
    EXPECT_EQ(boxOf("<B>Station</B>"), bold);
    EXPECT_EQ(boxOf("<I>Station</I>"), italic);
    // Off again: the word after the closing tag is plain.
    EXPECT_EQ(boxOf("<b>x</b>@Station").copy(0, 21, 381, 20), plain.copy(0, 1, 381, 20));
}

TEST_F(InformationWindow, EscapeEnterAndTheCloseButtonCloseIt) {
    const std::function<void()> closers[] = {
        [&] { QTest::keyClick(form.get(), Qt::Key_Escape); },
        [&] { QTest::keyClick(form.get(), Qt::Key_Return); },
        [&] { QTest::keyClick(form.get(), Qt::Key_Enter, Qt::KeypadModifier); },
        [&] { click(form->B_OK); },
    };
    for (const auto& close : closers) {
        bool shown = false;
        bool stayed = false;
        auto* poll = new QTimer();
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (!form->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            shown = !form->Image2->Picture().isNull();
            QTest::keyClick(form.get(), Qt::Key_A); // another key leaves it open
            stayed = form->isVisible();
            close();
            if (form->isVisible()) form->Close();
        });
        poll->start(5);
        form->InfoText = "HH_x";
        form->ShowModal();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(stayed);
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->Image2->Picture().isNull());
    }
}

// Screenshots kept in the build folder: an explanation with the selection screen's icons,
// and a glossary.
TEST_F(InformationWindow, Screenshots) {
    const QString output =
        qEnvironmentVariable("VANDOREL_SCREENSHOTS", QStringLiteral(VANDOREL_SCREENSHOTS));
    QDir().mkpath(output);
    form->InfoText = "HH_" + InterfaceText(5);
    form->show();
    EXPECT_TRUE(form->grab().save(output + "/information_window.png"));
    show("<b>station</b> - dworzec@<b>platform</b> - peron@<b>ticket office</b> - kasa "
         "biletowa@<b>timetable</b> - rozkład jazdy@<b>delay</b> - opóźnienie@<b>return "
         "ticket</b> - bilet powrotny@<b>to change trains</b> - przesiadać się@<b>departure</b> "
         "- odjazd@<b>arrival</b> - przyjazd@<b>luggage</b> - bagaż@<b>carriage</b> - "
         "wagon@<b>seat reservation</b> - miejscówka");
    EXPECT_TRUE(form->btn_dn->isVisible());
    EXPECT_TRUE(form->grab().save(output + "/information_glossary.png"));
}

// ---- Start-up ------------------------------------------------------------------------------

// The program's information hook opens this window: the login's information button shows
// its explanation, and the window is gone with the program.
TEST(InformationAtStartUp, TheLoginsInformationButtonOpensTheWindow) {
    ResetGlobals();
    const QString previousDir = QDir::currentPath();
    FixtureCourse course;
    course.writeInstallation();
    course.writeInterface(0);
    std::string shownText;
    bool loginOpenAfter = false;
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (!Windows.Form9 || !Windows.Form9->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(0, [&] {
            TInformacjaForm* info = Windows.InformacjaForm;
            if (info && info->isVisible()) {
                shownText = info->InfoText;
                QTest::keyClick(info, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(Windows.Form9->btn_help, Qt::LeftButton, {}, QPoint(5, 5));
        loginOpenAfter = Windows.Form9->isVisible();
        QTest::keyClick(Windows.Form9, Qt::Key_Escape);
    });
    poll->start(10);
    EXPECT_EQ(RunProgram(*qApp, QString::fromStdString(course.dir())), 0);
    EXPECT_EQ(shownText, "HH_Tekst 1");
    EXPECT_TRUE(loginOpenAfter) << "closing the information goes back to the login";
    EXPECT_EQ(Windows.InformacjaForm, nullptr);
    EXPECT_FALSE(Navigation.OpenInformation) << "no hook to a window that is gone";
    QDir::setCurrent(previousDir);
    ResetGlobals();
}
