// The main menu as a screen reader reads it: every visible control walked through
// QAccessibleInterface has a name in the interface language and a role, the background is
// decoration, and a module button is pressed through its action.
#include "app/main_menu.h"
#include "app/startup.h"
#include "base/globals.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "platform/paths.h"
#include "support/accessible_walk.h"
#include "support/fixture_course.h"
#include "windows/shell_windows.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using accessible_walk::Walk;

namespace {

class MainMenuAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        previousDir = QDir::currentPath();
        course.writeInstallation("Kurs testowy");
        course.writeInterface(0);
        course.writeInterface(1);
        holder = std::make_unique<TForm5>();
        menu = std::make_unique<TMainForm>(course.dir());
        form24 = std::make_unique<TForm24>();
        ReloadInterface();
    }
    void TearDown() override {
        form24.reset();
        menu.reset();
        holder.reset();
        QDir::setCurrent(previousDir);
        ResetGlobals();
    }
    // The menu with everything it can show: the dots, the repetition mark, a caption.
    void showEverything() {
        menu->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        menu->SetAnimation(true);
        menu->img_powt->show();
        menu->rol_subjects->show();
    }
    static QString nameOf(QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    }

    FixtureCourse course;
    QString previousDir;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TMainForm> menu;
    std::unique_ptr<TForm24> form24;
};

} // namespace

TEST_F(MainMenuAccessibility, EveryVisibleControlHasANameAndARole) {
    showEverything();
    const auto walk = Walk(menu.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << walk.Unnamed.join('\n').toStdString();
    // Seven modules, the close button, four areas of the picture and the repetition mark.
    EXPECT_EQ(walk.Named.size(), 13) << walk.Named.join(", ").toStdString();
    // The background, the caption picture and the dots.
    EXPECT_EQ(walk.Decoration, 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu->img_tlo)->role(), QAccessible::Graphic);
}

TEST_F(MainMenuAccessibility, TheNamesAreTheWordsTheLearnerSeesInTheInterfaceLanguage) {
    showEverything();
    struct Case {
        QWidget* control;
        QAccessible::Role role;
        const char* polish;
        const char* english;
    };
    const Case cases[] = {
        {menu->m_subj, QAccessible::Button, "Teksty", "Texts"},
        {menu->m_video, QAccessible::Button, "Filmy", "Films"},
        {menu->m_sent, QAccessible::Button, "Zdania", "Sentences"},
        {menu->m_rec, QAccessible::Button, "Nagrania", "Recordings"},
        {menu->m_conv, QAccessible::Button, "Konwersacje", "Conversations"},
        {menu->m_results, QAccessible::Button, "Wyniki", "Results"},
        {menu->l_powtorki, QAccessible::Button, "Powtórki", "Repetitions"},
        {menu->lbl_autorzy, QAccessible::Button, "O kursie i autorach", "About the course"},
        {menu->lbl_serwisy, QAccessible::Button, "Nasze serwisy", "Our websites"},
        {menu->lbl_pomoc, QAccessible::Button, "Pomoc", "Help"},
        {menu->lbl_opcje, QAccessible::Button, "Opcje", "Options"},
        {menu->img_powt, QAccessible::Graphic, "Są powtórki na dziś", "Repetitions are due today"},
        // The close hint's interface text (the fixture's texts are "Tekst n").
        {menu->lbl_exit, QAccessible::Button, "Tekst 90", "Tekst 90"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.control)->role(), c.role) << c.polish;
        EXPECT_EQ(nameOf(c.control), QString::fromUtf8(c.polish));
    }
    G.LangDir = LangDirOf(1);
    for (const Case& c : cases)
        EXPECT_EQ(nameOf(c.control), QString::fromUtf8(c.english));
}

TEST_F(MainMenuAccessibility, AModuleIsOpenedByItsPressAction) {
    int opened = 0;
    menu->OpenTexts = [&opened] { ++opened; };
    showEverything();
    QAccessibleInterface* texts = QAccessible::queryAccessibleInterface(menu->m_subj);
    ASSERT_TRUE(texts->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    texts->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, 1);
}

TEST_F(MainMenuAccessibility, TheWalkFindsAControlLeftWithoutAName) {
    showEverything();
    // A module whose name went missing, and an image button nobody named.
    SetSpokenName(menu->m_video, [] { return QString(); });
    auto* stray = NewImageButton(menu.get(), kHelpPicture, 700, 20);
    stray->setObjectName("stray");
    stray->show();
    const auto walk = Walk(menu.get());
    ASSERT_EQ(walk.Unnamed.size(), 2) << walk.Unnamed.join('\n').toStdString();
    EXPECT_TRUE(walk.Unnamed[0].contains("TTransparentButton")) << walk.Unnamed[0].toStdString();
    EXPECT_TRUE(walk.Unnamed[1].contains("stray")) << walk.Unnamed[1].toStdString();
}
