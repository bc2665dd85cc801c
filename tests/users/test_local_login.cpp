/*
 * Drives the local login and new-learner windows with simulated keys and clicks, then checks the
 * global state, the learner list and the files they leave in a temporary course folder. The
 * fixture writes an installation, installs navigation handlers and builds the holder window; each
 * test may then write usr.t and afterwards makes the login windows. ShowModal blocks its caller,
 * so a test queues its actions with whenShown first and asserts mostly after the window has
 * closed. The windows share G, Learners, Navigation and the results stores, which the fixture
 * clears between tests.
 */
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/settings.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/course.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/modal_watcher.h"
#include "support/printers.h"
#include "users/learners.h"
#include "users/local_login.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class LocalLogin : public ::testing::Test {
protected:
    // The order matters: the globals and the path cache are cleared before the course files are
    // written, and G must point at the course before the reload handler runs, because that handler
    // loads from G.ProgramDir.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        course.writeInstallation();
        course.writeInterface(0);
        course.writeInterface(1);
        // Folder 1 is the second interface language. These two files are written with no lines in
        // them.
        course.write("Lang_r/1/gra.txt", {});
        course.write("Lang_r/1/nazwy_r.txt", {});
        std::vector<std::string> texts;
        // Text n is "Tn", so a text that turns up in a window can be traced to its number. Text 83
        // is the exception: it holds Windows-1250 bytes, \xF1 for ń and \xBF for ż, and the
        // duplicate-name test expects it decoded.
        for (int n = 1; n <= 133; ++n)
            texts.push_back(std::to_string(n) + "==" +
                            (n == 83 ? std::string("Taki ucze\xF1 ju\xBF istnieje.")
                                     : "T" + std::to_string(n)) +
                            "=");
        course.write("Lang_r/0/infa_r.txt", texts);
        G.ProgramDir = course.dir();
        G.EditionCode = "lwa2_55";
        G.EditionLetter = "a";
        G.Edition = 1;
        G.WindowCaption = "Kurs";
        holder = std::make_unique<TForm5>();
        // The same handler serves the first load below and later reloads by the program. It
        // reaches the holder through Windows.Form5, so the holder is made before the first call.
        Navigation.OnReloadInterface = [] {
            LoadInterfaceTexts();
            LoadNames();
            LoadGroups();
            Windows.Form5->LoadButtonPictures(G.ProgramDir, G.LangDir);
        };
        Navigation.OnReloadInterface();
        // The lambda holds the fixture's address, which is why TearDown replaces Navigation before
        // the fixture goes away.
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
    }
    // Windows go first, in the reverse order of their making and with the holder last, while the
    // globals and stores they work with still hold their values.
    void TearDown() override {
        form10.reset();
        form9.reset();
        form20.reset();
        holder.reset();
        Navigation = {};
        Learners.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetGlobals();
    }
    // Call this after usr.t is written: the test of 250 learners reads the list straight after
    // this call, without showing the window.
    void makeWindows() {
        form20 = std::make_unique<TForm20>();
        form9 = std::make_unique<TForm9>();
        form10 = std::make_unique<TForm10>();
    }
    // Runs the actions once the window shows (while it is modal).
    static void whenShown(QWidget* window, std::function<void()> actions) {
        // ShowModal does not return until the window closes, so the actions have to be waiting
        // before it is called. The timer then polls every 5 ms from inside the modal loop. The
        // window is held as a bare pointer and must live until it shows.
        auto* poll = new QTimer();
        QObject::connect(poll, &QTimer::timeout, [=] {
            if (!window->isVisible()) return;
            // The timer stops before the actions run, because they may open another modal window
            // whose event loop would fire it again. It is still emitting its signal here, hence
            // deleteLater instead of a plain delete.
            poll->stop();
            poll->deleteLater();
            actions();
        });
        poll->start(5);
    }
    // Creates a learner through the new-learner window opened from the login window.
    void createLearner(const QString& name, int languageIndex, bool* loginClosed = nullptr) {
        // Two levels are nested: the click on L_powtorki opens form10 modally and returns when
        // that closes, so the actions for form10 are queued before the click.
        whenShown(form9.get(), [=, this] {
            whenShown(form10.get(), [=, this] {
                QTest::keyClicks(form10->Edit1, name);
                form10->cb_lang->setCurrentIndex(languageIndex);
                QTest::keyClick(form10->Edit1, Qt::Key_Return);
                // If the name was refused, the window is still open and would block the test for
                // good; Escape closes it.
                if (form10->isVisible()) QTest::keyClick(form10.get(), Qt::Key_Escape);
            });
            QTest::mouseClick(form9->L_powtorki, Qt::LeftButton, {}, QPoint(5, 5));
            // Read before the Escape below, which would close the window in either case and hide
            // whether the login itself did.
            if (loginClosed) *loginClosed = !form9->isVisible();
            if (form9->isVisible()) QTest::keyClick(form9.get(), Qt::Key_Escape);
        });
        form9->ShowModal();
    }

    FixtureCourse course;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TForm9> form9;
    std::unique_ptr<TForm10> form10;
    // Pages passed to Navigation.OpenHelpPage, in the order they were asked for.
    std::vector<std::string> helpPages;
};

} // namespace

TEST_F(LocalLogin, WithoutLearnersOnlyTheNewLearnerAndEndButtonsAct) {
    makeWindows();
    // Starts as the opposite of the expected value, so the test also fails if the queued actions
    // never ran.
    bool okShown = true;
    whenShown(form9.get(), [&] {
        okShown = form9->B_OK->isVisible();
        QTest::keyClick(form9.get(), Qt::Key_Return); // nothing to log in
        QTest::keyClick(form9.get(), Qt::Key_Escape);
    });
    form9->ShowModal();
    EXPECT_EQ(form9->ComboBox1->count(), 0);
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(form9->EndProgram);
    EXPECT_TRUE(G.LearnerDir.empty());
}

TEST_F(LocalLogin, TheLastLearnerIsPreselectedAndEnterLogsIn) {
    // Each line is "number=name". The last line is preselected, row 1 counted from 0, and its
    // number 2 names the learner folder "2\".
    course.write("usr.t", {"1=Anna", "2=Ola"});
    makeWindows();
    EXPECT_EQ(form9->size(), QSize(300, 200));
    EXPECT_EQ(form9->ComboBox1->size(), QSize(257, 98));
    QStringList names;
    whenShown(form9.get(), [&] {
        for (int i = 0; i < form9->ComboBox1->count(); ++i)
            names << form9->ComboBox1->item(i)->text();
        EXPECT_EQ(form9->ComboBox1->currentRow(), 1);
        EXPECT_TRUE(form9->B_OK->isVisible());
        // Help is asked for while the login is open and must not close it: the Enter that follows
        // still has to log in.
        QTest::keyClick(form9.get(), Qt::Key_F1);
        QTest::keyClick(form9->ComboBox1, Qt::Key_Return);
    });
    form9->ShowModal();
    EXPECT_EQ(names, (QStringList{"Anna", "Ola"}));
    EXPECT_FALSE(form9->EndProgram);
    EXPECT_EQ(G.LearnerDir, course.dir() + "2\\");
    EXPECT_TRUE(course.exists("2/lwa2_55"));
    EXPECT_TRUE(course.exists("2/ustaw_lwa2_55.txt"));
    EXPECT_EQ(helpPages, std::vector<std::string>{course.dir() + "Htm_r\\h_log.html"});
}

TEST_F(LocalLogin, ABlankNameCannotBeLoggedIn) {
    // The blank name stands last, so it is the one preselected at showing and the OK button must
    // start hidden. Selecting the first row brings the button back.
    course.write("usr.t", {"1=Anna", "2="});
    makeWindows();
    bool okForBlank = true, okForAnna = false;
    whenShown(form9.get(), [&] {
        okForBlank = form9->B_OK->isVisible();
        const QRect first = form9->ComboBox1->visualItemRect(form9->ComboBox1->item(0));
        // An item view takes its mouse events on the viewport, so the click goes there, in the
        // viewport's own coordinates.
        QTest::mouseClick(form9->ComboBox1->viewport(), Qt::LeftButton, {}, first.center());
        okForAnna = form9->B_OK->isVisible();
        QTest::mouseDClick(form9->ComboBox1->viewport(), Qt::LeftButton, {}, first.center());
    });
    form9->ShowModal();
    EXPECT_FALSE(okForBlank);
    EXPECT_TRUE(okForAnna);
    EXPECT_EQ(G.LearnerDir, course.dir() + "1\\") << "a double click logs in";
}

TEST_F(LocalLogin, ANewLearnerGetsTheNextNumberAFolderAndTheirLanguage) {
    course.write("usr.t", {"1=Anna", "2=Ola"});
    makeWindows();
    bool loginClosed = false;
    // The blanks around the name are typed on purpose: usr.t must get "3=Ewa Nowak", without them.
    // Number 3 follows the highest one, 2.
    createLearner("  Ewa Nowak  ", 1, &loginClosed);
    EXPECT_TRUE(loginClosed) << "the new learner is logged in at once";
    EXPECT_EQ(course.read("usr.t"), "1=Anna\r\n2=Ola\r\n3=Ewa Nowak\r\n");
    EXPECT_EQ(G.LearnerDir, course.dir() + "3\\");
    EXPECT_TRUE(course.exists("3/lwa2_55"));
    // The first line of the settings file is the chosen language index, 1, which also selects the
    // folder Lang_r\1\.
    EXPECT_EQ(course.read("3/ustaw_lwa2_55.txt").substr(0, 3), "1\r\n");
    EXPECT_EQ(G.LangDir, "Lang_r\\1\\");
    EXPECT_FALSE(form10->isVisible());
}

TEST_F(LocalLogin, ANameDifferingOnlyInCaseIsRefused) {
    course.write("usr.t", {"1=Anna"});
    makeWindows();
    ModalWatcher watcher;
    QString editAfter = "?";
    bool stillOpen = false;
    // createLearner is not used here, because the state between the refused Enter and the Escape
    // has to be read.
    whenShown(form9.get(), [&] {
        whenShown(form10.get(), [&] {
            QTest::keyClicks(form10->Edit1, "ANNA");
            QTest::keyClick(form10->Edit1, Qt::Key_Return);
            stillOpen = form10->isVisible();
            editAfter = form10->Edit1->text();
            QTest::keyClick(form10.get(), Qt::Key_Escape);
        });
        QTest::mouseClick(form9->L_powtorki, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(form9.get(), Qt::Key_Escape);
    });
    form9->ShowModal();
    // The box shows text 83 from the interface file, decoded from Windows-1250, and the edit is
    // emptied for another try.
    EXPECT_EQ(watcher.texts, QStringList{QString::fromUtf8("Taki uczeń już istnieje.")});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(editAfter, "");
    EXPECT_EQ(course.read("usr.t"), "1=Anna\r\n");
    EXPECT_TRUE(G.LearnerDir.empty());
}

TEST_F(LocalLogin, TheOkButtonWaitsForTwoCharacters) {
    makeWindows();
    // Shown without a modal loop, so the test can type and check step by step with no timer.
    form10->show();
    QTest::keyClicks(form10->Edit1, "J");
    EXPECT_FALSE(form10->B_OK->isVisible());
    // The text is now "J" and two blanks, which still counts as one character. The "o" typed next
    // makes "J  o", and the button appears.
    QTest::keyClicks(form10->Edit1, "  ");
    EXPECT_FALSE(form10->B_OK->isVisible()) << "blanks do not count";
    QTest::keyClicks(form10->Edit1, "o");
    EXPECT_TRUE(form10->B_OK->isVisible());
    EXPECT_EQ(form10->Edit1->maxLength(), 30);
    QTest::keyClick(form10.get(), Qt::Key_F1);
    EXPECT_EQ(helpPages.size(), 1u);
    form10->Close();
}

TEST_F(LocalLogin, TheLanguageListFollowsTheFoldersAndTheEdition) {
    makeWindows();
    struct Case {
        int edition;
        QStringList items;
        int selected;
    };
    // Index 0 is polski and 1 is english. Edition 1 preselects english, editions 2 and 3 polski,
    // while the items stay the same.
    const Case cases[] = {{1, {"polski", "english"}, 1},
                          {2, {"polski", "english"}, 0},
                          {3, {"polski", "english"}, 0}};
    for (const auto& c : cases) {
        G.Edition = c.edition;
        form10->show();
        QStringList items;
        for (int i = 0; i < form10->cb_lang->count(); ++i)
            items << form10->cb_lang->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(form10->cb_lang->currentIndex(), c.selected) << "edition " << c.edition;
        form10->Close();
    }
    QDir(QString::fromStdString(course.dir() + "Lang_r/1")).removeRecursively();
    // The path cache may still know the removed folder, so it is cleared before the window looks
    // for languages again. One language is then left.
    ClearPathCache();
    G.Edition = 1;
    form10->show();
    EXPECT_EQ(form10->cb_lang->count(), 1);
    EXPECT_EQ(form10->cb_lang->currentText(), "polski");
    form10->Close();
}

// The tests may run as root, who may write into any folder: a regular file stands where the
// learner's folder should be, so that it cannot be made.
TEST_F(LocalLogin, AFolderThatCannotBeMadeIsToldAndTheLearnerStaysAtTheLogin) {
    course.write("usr.t", {"1=Anna"});
    course.writeBytes("1", "not a folder");
    makeWindows();
    ModalWatcher watcher;
    bool stillOpen = false;
    whenShown(form9.get(), [&] {
        // Enter tries to make folder "1", where a regular file stands. The login must survive
        // that, so the Escape after it is what ends the program.
        QTest::keyClick(form9->ComboBox1, Qt::Key_Return);
        stillOpen = form9->isVisible();
        QTest::keyClick(form9.get(), Qt::Key_Escape);
    });
    form9->ShowModal();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains(ResolvePath(course.dir() + "1")))
        << watcher.texts[0].toStdString();
    // The system's own reason is part of the message, next to the resolved path.
    EXPECT_TRUE(watcher.texts[0].contains("File exists")) << watcher.texts[0].toStdString();
    EXPECT_TRUE(form9->EndProgram);
    EXPECT_TRUE(G.LearnerDir.empty());
}

TEST_F(LocalLogin, ANewLearnerWhoseFolderCannotBeMadeIsListedButNotLoggedIn) {
    course.write("usr.t", {"1=Anna"});
    // The new learner will get number 2, and a file already stands where that folder would go.
    course.writeBytes("2", "not a folder");
    makeWindows();
    ModalWatcher watcher;
    bool loginClosed = true;
    createLearner("Ewa", 0, &loginClosed);
    EXPECT_FALSE(loginClosed);
    EXPECT_FALSE(form10->isVisible());
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains(ResolvePath(course.dir() + "2")))
        << watcher.texts[0].toStdString();
    // The line is added to usr.t although the folder failed, so the learner is in the list but
    // G.LearnerDir stays empty.
    EXPECT_EQ(course.read("usr.t"), "1=Anna\r\n2=Ewa\r\n");
    EXPECT_EQ(form9->ComboBox1->count(), 2);
    EXPECT_TRUE(G.LearnerDir.empty());
}

TEST_F(LocalLogin, OnlyTheFirst250LearnersAreListed) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 260; ++n)
        lines.push_back(std::to_string(n) + "=u" + std::to_string(n));
    course.write("usr.t", lines);
    makeWindows();
    EXPECT_EQ(form9->ComboBox1->count(), 250);
    EXPECT_EQ(form9->ComboBox1->item(249)->text(), "u250");
    // 260 lines less the 250 listed leaves 10; the last row, 249 counted from 0, is u250.
    EXPECT_EQ(form9->LearnersLeftOut, 10);
    EXPECT_TRUE(FromCp1250(LearnersLeftOutMessage(10)).contains(QString::fromUtf8("pominięto 10")));
}

TEST_F(LocalLogin, ALearnersFileThatCannotBeWrittenIsToldAndNobodyIsAdded) {
    course.write("usr.t", {"1=Anna"});
    // The windows are made while usr.t is still a file, so one learner is loaded before the file
    // is replaced by a folder.
    makeWindows();
    // A folder now stands where usr.t is rewritten.
    course.remove("usr.t");
    QDir().mkpath(QString::fromStdString(course.dir() + "usr.t"));
    ClearPathCache();
    ModalWatcher watcher;
    bool stillOpen = false;
    whenShown(form9.get(), [&] {
        whenShown(form10.get(), [&] {
            QTest::keyClicks(form10->Edit1, "Ewa");
            QTest::keyClick(form10->Edit1, Qt::Key_Return);
            stillOpen = form10->isVisible();
            QTest::keyClick(form10.get(), Qt::Key_Escape);
        });
        QTest::mouseClick(form9->L_powtorki, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(form9.get(), Qt::Key_Escape);
    });
    form9->ShowModal();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(watcher.texts.size(), 1);
    EXPECT_TRUE(watcher.texts[0].contains(ResolvePath(course.dir() + "usr.t")))
        << watcher.texts[0].toStdString();
    // The failed write must leave both the list in memory and the one in the window as they were,
    // with one learner.
    EXPECT_EQ(Learners.size(), 1u);
    EXPECT_EQ(form9->ComboBox1->count(), 1);
    EXPECT_TRUE(G.LearnerDir.empty());
}
