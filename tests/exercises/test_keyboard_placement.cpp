// The keyboard's walk through a drag exercise: focus over the items, picking up, choosing the
// place, putting down or back, and leaving the items for the next control.
#include "exercises/keyboard_placement.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using K = TPlacementKey;
using S = TPlacementStep;

// Gives the same number of places to whichever item is asked about, with place 1 as the item's
// own. Passing 0 places makes items that have nowhere to go.
TKeyboardPlacement Walk(int items, int places = 3) {
    TKeyboardPlacement walk;
    walk.Reset(items);
    walk.PlacesOf = [places](int) { return TKeyboardPlacement::TPlaces{places, 1}; };
    return walk;
}

} // namespace

TEST(KeyboardPlacement, TabWalksTheItemsAndLeavesAtEitherEndWhileArrowsGoRound) {
    TKeyboardPlacement walk = Walk(3);
    // Enter(true) comes in from the front and lands on item 1; Enter(false) comes in from the end.
    // Once a Tab has left the items the focus is 0, so the walk has to be entered again.
    walk.Enter(true);
    EXPECT_EQ(walk.Focused(), 1);
    EXPECT_EQ(walk.Press(K::Tab).Item, 2);
    EXPECT_EQ(walk.Press(K::Tab).Item, 3);
    EXPECT_EQ(walk.Press(K::Tab).Kind, S::LeftAfter);
    EXPECT_EQ(walk.Focused(), 0);

    walk.Enter(false);
    EXPECT_EQ(walk.Focused(), 3) << "Shift+Tab comes in on the last item";
    EXPECT_EQ(walk.Press(K::Forward).Item, 1) << "the arrows go round";
    EXPECT_EQ(walk.Press(K::Back).Item, 3);
    // From item 3 two steps back reach 2 and 1; the third has nowhere further back and reports
    // leaving, where the Back arrow would have gone round to 3.
    walk.Press(K::BackTab);
    walk.Press(K::BackTab);
    EXPECT_EQ(walk.Press(K::BackTab).Kind, S::LeftBefore);
}

TEST(KeyboardPlacement, PickChooseAndPlaceTellTheItemAndThePlace) {
    TKeyboardPlacement walk;
    walk.Reset(2);
    // Item 2 starts in the third of four places, so the mark can be traced: Tab 3 to 4, Forward 4
    // round to 1, Back 1 to 4, and Enter reports 4.
    walk.PlacesOf = [](int item) { return TKeyboardPlacement::TPlaces{4, item == 2 ? 3 : 1}; };
    walk.Enter(true);
    walk.Press(K::Tab); // item 2
    const S picked = walk.Press(K::Space);
    EXPECT_EQ(picked.Kind, S::PickedUp);
    EXPECT_EQ(picked.Target, 3) << "the mark starts at the item's own place";
    EXPECT_EQ(walk.Press(K::Tab).Target, 4) << "Tab moves the mark while an item is held";
    EXPECT_EQ(walk.Press(K::Forward).Target, 1) << "and goes round";
    EXPECT_EQ(walk.Press(K::Back).Target, 4);
    const S placed = walk.Press(K::Enter);
    EXPECT_EQ(placed.Kind, S::Placed);
    EXPECT_EQ(placed.Item, 2);
    EXPECT_EQ(placed.Target, 4);
    EXPECT_FALSE(walk.Holding());
    EXPECT_EQ(walk.Focused(), 2) << "the focus stays on the placed item";

    // No Tab is needed here: item 2 kept the focus, so the first Space picks it up again and the
    // second puts it down where the mark stands.
    walk.Press(K::Space);
    EXPECT_EQ(walk.Press(K::Space).Kind, S::Placed) << "Space puts down too";
}

TEST(KeyboardPlacement, EscapePutsBackAndKeysThatMeanNothingDoNothing) {
    TKeyboardPlacement walk = Walk(2);
    EXPECT_EQ(walk.Press(K::Space).Kind, S::Nothing) << "no focused item";
    walk.Enter(true);
    EXPECT_EQ(walk.Press(K::Enter).Kind, S::Nothing) << "nothing held";
    EXPECT_EQ(walk.Press(K::Escape).Kind, S::Nothing);
    walk.Press(K::Space);
    walk.Press(K::Forward);
    const S back = walk.Press(K::Escape);
    EXPECT_EQ(back.Kind, S::PutBack);
    EXPECT_EQ(back.Item, 1);
    EXPECT_FALSE(walk.Holding());
}

TEST(KeyboardPlacement, AnItemThatMayNotMoveOrHasNowhereToGoIsNotPickedUp) {
    TKeyboardPlacement walk = Walk(2);
    // The predicate bars item 1 alone. A refused pick-up leaves the focus where it was, so the
    // next Tab goes on to item 2, which may be picked.
    walk.CanPick = [](int item) { return item != 1; };
    walk.Enter(true);
    EXPECT_EQ(walk.Press(K::Space).Kind, S::Nothing);
    walk.Press(K::Tab);
    EXPECT_EQ(walk.Press(K::Space).Kind, S::PickedUp);

    TKeyboardPlacement nowhere = Walk(1, 0);
    nowhere.Enter(true);
    EXPECT_EQ(nowhere.Press(K::Space).Kind, S::Nothing);
    EXPECT_FALSE(nowhere.Holding());
}

TEST(KeyboardPlacement, TheMouseTakingOverDropsWhatWasHeldAndEmptyScreensAreLeftAtOnce) {
    TKeyboardPlacement walk = Walk(3);
    walk.Enter(true);
    walk.Press(K::Space);
    // Item 1 is held when the focus is set from outside the keys; the hold has to end, or later
    // keys would go on moving its mark.
    walk.FocusItem(3);
    EXPECT_FALSE(walk.Holding());
    EXPECT_EQ(walk.Focused(), 3);
    walk.FocusItem(9);
    EXPECT_EQ(walk.Focused(), 0) << "an item that is not there focuses none";

    // With no items Enter has nothing to focus, and even Forward, which otherwise goes round,
    // reports leaving.
    TKeyboardPlacement empty = Walk(0);
    empty.Enter(true);
    EXPECT_EQ(empty.Focused(), 0);
    EXPECT_EQ(empty.Press(K::Tab).Kind, S::LeftAfter);
    EXPECT_EQ(empty.Press(K::Forward).Kind, S::LeftAfter);
}

TEST(KeyboardPlacement, QtKeysMapToPlacementKeys) {
    const std::vector<std::pair<int, K>> keys = {
        {Qt::Key_Tab, K::Tab},       {Qt::Key_Backtab, K::BackTab}, {Qt::Key_Right, K::Forward},
        {Qt::Key_Down, K::Forward},  {Qt::Key_Left, K::Back},       {Qt::Key_Up, K::Back},
        {Qt::Key_Space, K::Space},   {Qt::Key_Return, K::Enter},    {Qt::Key_Enter, K::Enter},
        {Qt::Key_Escape, K::Escape},
    };
    for (const auto& [qtKey, key] : keys) {
        ASSERT_TRUE(PlacementKeyOf(qtKey).has_value()) << qtKey;
        EXPECT_EQ(*PlacementKeyOf(qtKey), key) << qtKey;
    }
    EXPECT_FALSE(PlacementKeyOf(Qt::Key_A).has_value());
    EXPECT_FALSE(PlacementKeyOf(Qt::Key_F1).has_value());
}

TEST(KeyboardPlacement, AWindowsKeyIsTakenOnlyWhenItMovesTheWalk) {
    TKeyboardPlacement walk = Walk(2);
    walk.Enter(true);
    EXPECT_FALSE(walk.PressQtKey(Qt::Key_Space, true).has_value()) << "Ctrl or Alt: a short-cut";
    EXPECT_FALSE(walk.Holding());
    EXPECT_FALSE(walk.PressQtKey(Qt::Key_A, false).has_value());
    EXPECT_FALSE(walk.PressQtKey(Qt::Key_Return, false).has_value()) << "Enter with nothing held";
    const auto picked = walk.PressQtKey(Qt::Key_Space, false);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->Kind, S::PickedUp);
    walk.PressQtKey(Qt::Key_Escape, false);
    // Escape left the focus on item 1, so this Tab reaches item 2 and the next one leaves. That
    // last key returns nothing although it did change the walk: the focus is 0 afterwards.
    walk.PressQtKey(Qt::Key_Tab, false); // item 2
    EXPECT_FALSE(walk.PressQtKey(Qt::Key_Tab, false).has_value()) << "Tab past the last leaves";
    EXPECT_EQ(walk.Focused(), 0);
}
