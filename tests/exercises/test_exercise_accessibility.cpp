// The multiple-choice screen as a screen reader reads it: every visible control walked through
// QAccessibleInterface has a name and a role, before and after the check; the tabs are tabs;
// the questions and answers painted in the question area are its children, where they are
// painted, and an answer is marked through its action as a click marks it.
#include "controls/accessibility.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "exercise_screen_fixture.h"
#include "results/exercise_types.h"
#include "support/accessible_walk.h"

using namespace exercise_test;
using accessible_walk::Walk;

namespace {

class ExerciseAccessibility : public ExerciseScreenTest {
protected:
    void openMultipleChoice() {
        OpenLesson({Exercise("MC", Questions(3)), Exercise("TF", TrueFalseContent({"A", "B"}))});
        ASSERT_TRUE(mc->isVisible());
    }
    QAccessibleInterface* ifaceOf(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }
    // The painted item of pb_tresc named `name`; null when there is none.
    QAccessibleInterface* itemNamed(const QString& name) {
        QAccessibleInterface* area = ifaceOf(mc->pb_tresc);
        for (int i = 0; i < area->childCount(); ++i)
            if (area->child(i)->text(QAccessible::Name) == name) return area->child(i);
        return nullptr;
    }
};

} // namespace

TEST_F(ExerciseAccessibility, EveryVisibleControlHasANameAndARoleBeforeAndAfterTheCheck) {
    openMultipleChoice();
    auto walk = Walk(mc.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << walk.Unnamed.join('\n').toStdString();
    for (const char* name :
         {"Polecenie", "Pytania", "Sprawdź", "Tekst 90", "Question 1", "right 2", "wrong 3 b"})
        EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name))) << name;
    // The background and the side panel.
    EXPECT_EQ(walk.Decoration, 2);

    ifaceOf(mc->btn_ok)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(mc->CheckDone);
    Settle();
    walk = Walk(mc.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << walk.Unnamed.join('\n').toStdString();
    // The comment, the percent with its sign, the again button; the check button is gone.
    EXPECT_TRUE(walk.Named.contains("Tekst 65"));
    EXPECT_TRUE(walk.Named.contains("0%"));
    EXPECT_TRUE(walk.Named.contains("Tekst 25"));
    EXPECT_FALSE(walk.Named.contains(QString::fromUtf8("Sprawdź")));
}

TEST_F(ExerciseAccessibility, TheTabsAreTabsNamedByTheirExercises) {
    openMultipleChoice();
    QAccessibleInterface* first = ifaceOf(mc->MImage[0]);
    QAccessibleInterface* second = ifaceOf(mc->MImage[1]);
    EXPECT_EQ(first->role(), QAccessible::PageTab);
    EXPECT_EQ(first->text(QAccessible::Name), FromCp1250(TypeName(40)));
    EXPECT_EQ(second->text(QAccessible::Name), FromCp1250(TypeName(41)));
    EXPECT_TRUE(first->state().selected);
    EXPECT_FALSE(second->state().selected);
    // The window is named by the open exercise.
    EXPECT_EQ(ifaceOf(mc.get())->text(QAccessible::Name), FromCp1250(TypeName(40)));

    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_TRUE(tf->isVisible());
    EXPECT_FALSE(mc->isVisible());
}

TEST_F(ExerciseAccessibility, TheQuestionsAndAnswersAreReadWhereTheyArePainted) {
    openMultipleChoice();
    QAccessibleInterface* area = ifaceOf(mc->pb_tresc);
    EXPECT_EQ(area->role(), QAccessible::Pane);
    // Three questions of one text and three answers each.
    ASSERT_EQ(area->childCount(), 12);
    QAccessibleInterface* question = area->child(0);
    EXPECT_EQ(question->role(), QAccessible::StaticText);
    EXPECT_EQ(question->text(QAccessible::Name), "Question 1");
    EXPECT_TRUE(
        mc->pb_tresc->rect().contains(mc->pb_tresc->mapFromGlobal(question->rect().center())));

    QAccessibleInterface* right = itemNamed("right 1");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->role(), QAccessible::RadioButton);
    EXPECT_FALSE(right->state().checked);
    // Its rectangle is the answer's place: a click there marks the same answer.
    const QImage before = Settle();
    right->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(right->state().checked);
    EXPECT_TRUE(mc->Touched);
    const QImage after = Settle();
    const QPoint box = mc->mapFromGlobal(right->rect().topLeft()) + QPoint(8, 6);
    EXPECT_NE(before.pixel(box), after.pixel(box)) << "the answer's box shows the mark";

    QAccessibleInterface* wrong = itemNamed("wrong 1 a");
    ASSERT_NE(wrong, nullptr);
    QTest::mouseClick(mc->pb_tresc, Qt::LeftButton, {},
                      mc->pb_tresc->mapFromGlobal(wrong->rect().center()));
    EXPECT_TRUE(wrong->state().checked);
    EXPECT_FALSE(right->state().checked);

    // After the check nothing can be marked any more.
    ifaceOf(mc->btn_ok)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(right->actionInterface()->actionNames().isEmpty());
}

TEST_F(ExerciseAccessibility, TheTrueFalseBoxesAreChoicesReadWithTheirStatements) {
    OpenLesson({Exercise("TF", TrueFalseContent({"T_Anna lives in London", "Tom is ten"}))});
    ASSERT_TRUE(tf->isVisible());
    Settle(tf.get());
    const auto walk = Walk(tf.get());
    EXPECT_TRUE(walk.Unnamed.isEmpty()) << walk.Unnamed.join('\n').toStdString();

    // The statements are shuffled: find the box of "Tom is ten" by its name.
    QAccessibleInterface* box = nullptr;
    TMImage* control = nullptr;
    for (TMImage* left : tf->L) {
        if (!left->isVisible()) continue;
        QAccessibleInterface* candidate = ifaceOf(left);
        if (candidate->text(QAccessible::Name) == "Prawda: Tom is ten") {
            box = candidate;
            control = left;
        }
    }
    ASSERT_NE(box, nullptr) << walk.Named.join(", ").toStdString();
    EXPECT_EQ(box->role(), QAccessible::RadioButton);
    EXPECT_FALSE(box->state().checked);
    const QImage before = control->grab().toImage();
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(box->state().checked);
    EXPECT_NE(control->grab().toImage(), before) << "the box shows the mark";
    // The statements are read from the table too, where they are painted.
    QAccessibleInterface* table = ifaceOf(tf->pb_tresc);
    QStringList texts;
    for (int i = 0; i < table->childCount(); ++i) {
        texts << table->child(i)->text(QAccessible::Name);
        EXPECT_TRUE(tf->pb_tresc->rect().intersects(
            QRect(tf->pb_tresc->mapFromGlobal(table->child(i)->rect().topLeft()),
                  table->child(i)->rect().size())))
            << texts.last().toStdString();
    }
    EXPECT_TRUE(texts.contains("Prawda"));
    EXPECT_TRUE(texts.contains("Tom is ten"));
}
