// What a screen reader is told of our controls, read through QAccessibleInterface as a screen
// reader reads it: the role and name of each kind of control, the press action that really
// clicks, the check box's state, the tab, a list's rows and a paint box's painted items with the
// places where they are painted.
#include "base/globals.h"
#include "base/interface_texts.h"
#include "controls/accessibility.h"
#include "controls/form.h"
#include "controls/image.h"
#include "controls/image_list.h"
#include "controls/list_controls.h"
#include "controls/paint_box.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "support/fixture_course.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QImage plain(int w, int h, const QColor& colour) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Qt keeps and owns the returned interface, so the tests hold the bare pointer across state
// changes and never delete it.
QAccessibleInterface* ifaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object) {
    return ifaceOf(object)->text(QAccessible::Name);
}

// An interface without actions may return null here, which becomes an empty list, so callers can
// use contains() and isEmpty() on any control.
QStringList actionsOf(QAccessibleInterface* iface) {
    auto* actions = iface->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

// Gives each test a fresh window, an image list and a click counter. Controls are made with a bare
// new and the window as parent, so the window deletes them.
class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        // A TForm is every window; its constructor installs the factory.
        window = std::make_unique<TForm>(400, 300);
        list.AddImage(plain(66, 33, Qt::green), 2);
    }
    // The window goes first, while the image list is still alive: its buttons were given the
    // list's address, and by declaration order the list would otherwise be destroyed before the
    // window.
    void TearDown() override {
        window.reset();
        ResetGlobals();
    }
    TTransparentButton* newButton() {
        auto* button = new TTransparentButton(window.get());
        button->SetImageList(&list);
        button->OnClick = [this] { ++clicks; };
        return button;
    }
    // Waits until the window is active, because QApplication::focusWidget() is null without an
    // active window and the key presses are sent to that widget.
    void showWindow() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<TForm> window;
    TMyImageList list;
    int clicks = 0;
};

} // namespace

TEST_F(Accessibility, AnImageButtonIsAButtonNamedByItsHintOrItsWindow) {
    // Both interface sets are written and G.ProgramDir points at them before the texts are loaded;
    // text 90 below is looked up by its number.
    FixtureCourse course;
    course.writeInterface(0, false);
    course.writeInterface(1, false);
    G.ProgramDir = course.dir();
    LoadInterfaceTexts();

    TTransparentButton* hinted = newButton();
    hinted->setToolTip("Zamknij okno");
    // Must lose to the hint set just above.
    hinted->setAccessibleName("nie to");
    TTransparentButton* named = newButton();
    named->setAccessibleName("Sprawdź");
    TTransparentButton* fromText = newButton();
    SetSpokenName(fromText, 90);
    TTransparentButton* fromWords = newButton();
    // Carries two wordings, and the interface language picks one when the name is asked for.
    SetSpokenName(fromWords, "W górę", "Up");
    TTransparentButton* nameless = newButton();

    for (TTransparentButton* button : {hinted, named, fromText, fromWords, nameless})
        EXPECT_EQ(ifaceOf(button)->role(), QAccessible::Button);
    EXPECT_EQ(nameOf(hinted), "Zamknij okno"); // the hint is what the mouse shows
    EXPECT_EQ(nameOf(named), QString::fromUtf8("Sprawdź"));
    EXPECT_EQ(nameOf(fromText), "Tekst 90");
    EXPECT_EQ(nameOf(fromWords), QString::fromUtf8("W górę"));
    EXPECT_EQ(nameOf(nameless), "");

    // The names follow the interface language as it changes.
    G.LangDir = LangDirOf(1);
    // The name was not set again after the language changed, so it has to be worked out at each
    // query and not stored.
    EXPECT_EQ(nameOf(fromWords), "Up");
    // A hint set later wins over the window's name.
    named->setToolTip("Sprawdź odpowiedzi");
    EXPECT_EQ(nameOf(named), QString::fromUtf8("Sprawdź odpowiedzi"));
}

TEST_F(Accessibility, ThePressActionClicksAsSpaceDoes) {
    newButton(); // the window's first stop, so that Tab moves to the second
    TTransparentButton* button = newButton();
    // Moved aside so that the two buttons do not lie on top of each other at the origin.
    button->move(40, 0);
    button->setToolTip("Dalej");
    showWindow();
    QAccessibleInterface* iface = ifaceOf(button);
    ASSERT_TRUE(actionsOf(iface).contains(QAccessibleActionInterface::pressAction()));
    // Goes through the button's own OnClick, which is what raises the counter.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);

    // Space clicks it the same once Tab reached it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);

    // A control Space cannot click, disabled or hidden, is not clicked either.
    button->setEnabled(false);
    // A disabled button no longer offers the press action, and asking for it by name all the same
    // must do nothing.
    EXPECT_FALSE(actionsOf(iface).contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Enabled again first, so that in the next step being hidden is the only thing that can stop
    // the click.
    button->setEnabled(true);
    button->hide();
    EXPECT_TRUE(iface->state().invisible);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Still 2 after both refused presses, the one while disabled and the one while hidden.
    EXPECT_EQ(clicks, 2);
}

// The same classes appear here with and without an OnClick handler. The handler decides the role:
// a TMLabel with one is a button, a TMLabel without one is static text.
TEST_F(Accessibility, PicturesAndLabelsAreButtonsWithAClickAndDecorationWithout) {
    auto* background = new TImage(window.get());
    background->SetPicture(plain(50, 50, Qt::gray));
    auto* picture = new TMImage(window.get());
    picture->setGeometry(60, 0, 20, 20);
    // The three handlers add 1, 10 and 100, so a press that reached the wrong control, or more
    // than one, shows in the sum.
    picture->OnClick = [this] { ++clicks; };
    picture->setAccessibleName("Obrazek 1");
    auto* arrow = new TFCSImage1(window.get());
    arrow->setGeometry(90, 0, 20, 20);
    arrow->OnClick = [this] { clicks += 10; };
    SetSpokenName(arrow, "W dół", "Down");
    auto* link = new TMLabel(window.get());
    link->setGeometry(120, 0, 60, 20);
    link->OnClick = [this] { clicks += 100; };
    SetSpokenName(link, "Pomoc", "Help");
    auto* label = new TMLabel(window.get());
    label->setGeometry(120, 30, 60, 20);
    label->setText("Wynik");
    showWindow();

    // A picture with neither handler nor name is plain decoration: an empty name and no action to
    // offer.
    EXPECT_EQ(ifaceOf(background)->role(), QAccessible::Graphic);
    EXPECT_EQ(nameOf(background), "");
    EXPECT_TRUE(actionsOf(ifaceOf(background)).isEmpty());
    EXPECT_EQ(ifaceOf(label)->role(), QAccessible::StaticText);
    EXPECT_EQ(nameOf(label), "Wynik");

    struct Case {
        QWidget* control;
        const char* name;
        int clicks;
    };
    const Case cases[] = {{picture, "Obrazek 1", 1}, {arrow, "W dół", 10}, {link, "Pomoc", 100}};
    for (const Case& c : cases) {
        QAccessibleInterface* iface = ifaceOf(c.control);
        EXPECT_EQ(iface->role(), QAccessible::Button) << c.name;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        // Reset for each control, so the expected number is that control's own amount and not a
        // running total.
        clicks = 0;
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(Accessibility, APictureCheckBoxTellsItsStateAndTogglesByItsClick) {
    auto* box = new TFOM_Cb(window.get());
    box->SetRysunek(plain(16, 16, Qt::white));
    box->SetRysunek_Checked(plain(16, 16, Qt::black));
    box->setToolTip("Pokaż wygładzony wykres");
    // As the windows do: the click handler sets the state.
    box->OnClick = [box] { box->SetAktywny(!box->Aktywny()); };
    showWindow();

    QAccessibleInterface* iface = ifaceOf(box);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8("Pokaż wygładzony wykres"));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    ASSERT_TRUE(actionsOf(iface).contains(QAccessibleActionInterface::toggleAction()));
    // The state changes only inside OnClick, so a checked box afterwards proves that the toggle
    // action went through the click handler and did not set the state by itself.
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(box->Aktywny());
    EXPECT_TRUE(iface->state().checked);
    // What the learner sees: the checked picture.
    EXPECT_EQ(window->grab().toImage().pixel(box->x() + 8, box->y() + 8) & 0xFFFFFF, 0u);
    // The handler inverts the state, so a second toggle has to clear it again.
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(iface->state().checked);
}

TEST_F(Accessibility, ATabIsAPageTabSelectedWhenOpen) {
    int open = 1;
    TMImage* tabs[2];
    for (int k = 0; k < 2; ++k) {
        tabs[k] = new TMImage(window.get());
        tabs[k]->setGeometry(0, k * 26, 100, 24);
        tabs[k]->setToolTip(k == 0 ? QString::fromUtf8("Wybór odpowiedzi") : "Prawda czy fałsz");
        // Tab k stands for the value k + 1 of open. With open at 1 the first tab is selected;
        // pressing the second sets 2 and moves the selection.
        tabs[k]->OnClick = [&open, k] { open = k + 1; };
        // The predicate is kept and asked again at each state query, so no call is needed to tell
        // the tabs that the selection moved.
        MarkAsTab(tabs[k], [&open, k] { return open == k + 1; });
    }
    showWindow();
    EXPECT_EQ(ifaceOf(tabs[0])->role(), QAccessible::PageTab);
    EXPECT_EQ(nameOf(tabs[1]), "Prawda czy fałsz");
    EXPECT_TRUE(ifaceOf(tabs[0])->state().selected);
    EXPECT_FALSE(ifaceOf(tabs[1])->state().selected);
    ifaceOf(tabs[1])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(open, 2);
    EXPECT_FALSE(ifaceOf(tabs[0])->state().selected);
    EXPECT_TRUE(ifaceOf(tabs[1])->state().selected);
}

TEST_F(Accessibility, AListBoxHasOneChildPerRow) {
    QStringList rows = {"Dział 1", "Dział 2", "Dział 3"};
    int selected = 1;
    auto* listBox = new TListBox(window.get());
    listBox->setGeometry(20, 40, 200, 60);
    listBox->setAccessibleName("Działy");
    // Describes the rows as they are at the moment of asking. Row r covers y from r * 20 to r * 20
    // + 19, so the three rows fill the box's height of 60.
    listBox->PaintedItems = [&] {
        std::vector<TPaintedItem> items;
        for (int r = 0; r < rows.size(); ++r) {
            items.emplace_back(rows[r], QRect(0, r * 20, 200, 20));
            items.back().Selected = r == selected;
        }
        return items;
    };
    showWindow();

    QAccessibleInterface* iface = ifaceOf(listBox);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8("Działy"));
    ASSERT_EQ(iface->childCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QAccessibleInterface* row = iface->child(r);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), rows[r]);
        EXPECT_EQ(row->state().selected, r == selected) << r;
        // Painted items use the box's own coordinates, while an accessible rectangle is in screen
        // coordinates, hence the mapping.
        EXPECT_EQ(row->rect(), QRect(listBox->mapToGlobal(QPoint(0, r * 20)), QSize(200, 20)));
        EXPECT_EQ(row->parent(), iface);
        // Parent, child and index must agree, since a screen reader walks the tree in both
        // directions.
        EXPECT_EQ(iface->indexOfChild(row), r);
    }
    // The same child each time, and its words follow the list.
    QAccessibleInterface* second = iface->child(1);
    EXPECT_EQ(iface->child(1), second);
    // Only the data changes here and the list box is not notified; the child already handed out
    // must read the new words.
    rows[1] = "Dział drugi";
    EXPECT_EQ(second->text(QAccessible::Name), QString::fromUtf8("Dział drugi"));
    rows.removeLast();
    EXPECT_EQ(iface->childCount(), 2);
    // The row count shrank to 2, so index 2 is now out of range and gives null, although a child
    // was handed out for it earlier.
    EXPECT_EQ(iface->child(2), nullptr);
}

TEST_F(Accessibility, APaintBoxTellsItsPaintedItemsWhereTheyArePainted) {
    struct Answer {
        QString text;
        QRect rect;
        QColor colour;
    };
    std::vector<Answer> answers = {{"pytanie pierwsze", QRect(10, 5, 150, 20), Qt::blue},
                                   {"odpowiedź a", QRect(30, 30, 90, 20), Qt::red},
                                   {"odpowiedź b", QRect(30, 55, 90, 20), Qt::darkGreen}};
    int chosen = -1;
    auto* box = new TPaintBox(window.get());
    box->setGeometry(50, 60, 200, 120);
    box->setAccessibleName("Pytania");
    // Painting and PaintedItems read the same answers vector, so the rectangles told can be
    // checked against real pixels.
    box->OnPaint = [&](QPainter& painter) {
        for (size_t i = 0; i < answers.size(); ++i)
            painter.fillRect(answers[i].rect,
                             static_cast<int>(i) == chosen ? Qt::black : answers[i].colour);
    };
    box->PaintedItems = [&] {
        std::vector<TPaintedItem> items;
        // The question is neither checkable nor pressable, which makes it static text without
        // actions.
        items.push_back({answers[0].text, answers[0].rect});
        // The index doubles as the value of chosen: answer a is checked when chosen equals a, and
        // -1 means that nothing is chosen yet.
        for (int a = 1; a <= 2; ++a) {
            TPaintedItem item{answers[a].text, answers[a].rect};
            item.Checkable = true;
            item.Checked = chosen == a;
            // Captures a by value, as the loop variable is gone by the time the item is pressed.
            item.Press = [&chosen, box, a] {
                chosen = a;
                box->update();
            };
            items.push_back(item);
        }
        return items;
    };
    showWindow();

    QAccessibleInterface* iface = ifaceOf(box);
    EXPECT_EQ(iface->role(), QAccessible::Pane);
    EXPECT_EQ(iface->text(QAccessible::Name), "Pytania");
    ASSERT_EQ(iface->childCount(), 3);
    EXPECT_EQ(iface->child(0)->role(), QAccessible::StaticText);
    EXPECT_TRUE(actionsOf(iface->child(0)).isEmpty());
    // Taken before anything is chosen, so the items still show their own colours and not black.
    const QImage shot = window->grab().toImage();
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* item = iface->child(i);
        EXPECT_EQ(item->text(QAccessible::Name), answers[static_cast<size_t>(i)].text);
        // The rectangle told is where the item's pixels are.
        const QRect told = item->rect();
        // Back from screen to window coordinates to sample the grab. The first answer starts at
        // (30, 30) in a box placed at (50, 60), so its corner is at (80, 90) in the window.
        const QPoint centre = window->mapFromGlobal(told.center());
        EXPECT_EQ(shot.pixelColor(centre), answers[static_cast<size_t>(i)].colour) << i;
        EXPECT_EQ(told.size(), answers[static_cast<size_t>(i)].rect.size());
        // Hit testing takes screen coordinates too, and must return the very interface that
        // child(i) gave.
        EXPECT_EQ(iface->childAt(told.center().x(), told.center().y()), item);
    }

    QAccessibleInterface* second = iface->child(2);
    // Checkable is what turns a painted item into a radio button with a toggle action.
    EXPECT_EQ(second->role(), QAccessible::RadioButton);
    EXPECT_FALSE(second->state().checked);
    ASSERT_TRUE(actionsOf(second).contains(QAccessibleActionInterface::toggleAction()));
    second->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(chosen, 2);
    // True even before the repaint, because the state comes from chosen and not from what is on
    // the screen.
    EXPECT_TRUE(second->state().checked);
    // update() only queues a paint event; this lets it run before the window is grabbed.
    QApplication::processEvents();
    const QPoint centre = window->mapFromGlobal(second->rect().center());
    EXPECT_EQ(window->grab().toImage().pixelColor(centre), QColor(Qt::black));

    // An item scrolled out of the box is there, but off the screen.
    answers[2].rect.moveTop(-40);
    // At top -40 with a height of 20 the item ends above the box's upper edge, while the answer
    // before it still starts at 30, inside the box.
    EXPECT_TRUE(second->state().offscreen);
    EXPECT_FALSE(iface->child(1)->state().offscreen);
}

// Without a PaintedItems callback the role is Graphic instead of Pane.
TEST_F(Accessibility, APaintBoxWithoutItemsIsAPicture) {
    auto* box = new TPaintBox(window.get());
    box->setGeometry(0, 0, 50, 50);
    EXPECT_EQ(ifaceOf(box)->role(), QAccessible::Graphic);
    EXPECT_EQ(ifaceOf(box)->childCount(), 0);
}

TEST_F(Accessibility, AChoicePictureIsARadioButtonCheckedWhenMarked) {
    bool marked = false;
    auto* box = new TMImage(window.get());
    box->setGeometry(0, 0, 16, 16);
    box->OnClick = [&marked] { marked = true; };
    // Like MarkAsTab, takes a predicate for the current state, but yields a checkable radio button
    // instead of a page tab.
    MarkAsChoice(box, [&marked] { return marked; });
    // This form takes a function instead of fixed wordings.
    SetSpokenName(box, [] { return QStringLiteral("Prawda: Anna mieszka w Londynie"); });
    showWindow();
    QAccessibleInterface* iface = ifaceOf(box);
    EXPECT_EQ(iface->role(), QAccessible::RadioButton);
    EXPECT_EQ(iface->text(QAccessible::Name), "Prawda: Anna mieszka w Londynie");
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    ASSERT_TRUE(actionsOf(iface).contains(QAccessibleActionInterface::toggleAction()));
    // The action runs OnClick, which sets the variable that the predicate reads back.
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(marked);
    EXPECT_TRUE(iface->state().checked);
}

TEST_F(Accessibility, ASummaryBoxIsReadAsItsTextAndItsArrowsAreNamed) {
    auto* summary = new TSummaryBox(window.get());
    summary->setGeometry(0, 0, 120, 40);
    SetSpokenName(summary, "Twoje wyniki", "Your results");
    QAccessibleInterface* iface = ifaceOf(summary);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    // Empty, it says what it is for; filled, its text.
    EXPECT_EQ(iface->text(QAccessible::Name), "Twoje wyniki");
    summary->setText("Wynik: 80%\nData: 2026-12-16");
    // The content replaces the spoken name once there is any, and the line break is read as a
    // space.
    EXPECT_EQ(iface->text(QAccessible::Name), "Wynik: 80% Data: 2026-12-16");
    // The test gives the arrows no names; the box brings them along with the arrows.
    EXPECT_EQ(nameOf(summary->btn_up), QString::fromUtf8("Przewiń w górę"));
    EXPECT_EQ(nameOf(summary->btn_dn), QString::fromUtf8("Przewiń w dół"));
}
