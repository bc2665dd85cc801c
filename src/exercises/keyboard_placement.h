#pragma once
// TKeyboardPlacement: the keyboard's way through a drag exercise. The focus walks over the
// screen's items (Tab and Shift+Tab leave the items at either end, the arrows go round);
// Space picks the focused item up; then Tab or the arrows walk over the places it may go
// (the screen draws an insertion mark there), Space or Enter puts it there and Escape puts it
// back where it was. The screen says how many items there are, which may be picked up and
// where each may go; it paints the focus and the mark and makes a placement through the same
// move of its state as a mouse drop, so both are judged and stored alike.
//
// Items and places are numbered from 1; 0 is none.

#include <functional>
#include <optional>

enum class TPlacementKey {
    Tab,     // Tab: on to the next item, or out after the last; while holding, the next place
    BackTab, // Shift+Tab: the same backwards
    Forward, // Right or Down: the next item or place, round from the last to the first
    Back,    // Left or Up: the same backwards
    Space,   // picks the focused item up, or puts the held one down
    Enter,   // puts the held one down
    Escape,  // puts the held one back
};

// The placement key of a Qt key code (Qt::Key_...), none for any other key.
std::optional<TPlacementKey> PlacementKeyOf(int qtKey);

struct TPlacementStep {
    enum TKind {
        Nothing,    // the key means nothing now
        FocusMoved, // Item has the focus
        LeftAfter,  // Tab past the last item: the focus goes on to the next control
        LeftBefore, // Shift+Tab before the first item
        PickedUp,   // Item is held, Target is the place first marked
        TargetMoved,
        Placed,  // put Item at Target
        PutBack, // Item went back unplaced
    };
    TKind Kind = Nothing;
    int Item = 0;
    int Target = 0;
};

class TKeyboardPlacement {
public:
    // A new exercise: itemCount items, none focused, none held.
    void Reset(int itemCount);
    // Whether item k may be picked up now (default: every item).
    std::function<bool(int item)> CanPick;
    // How many places item k may go to, and the one marked first (1.., its current place when
    // it has one). The screen decides what place n means.
    struct TPlaces {
        int Count = 0;
        int First = 1;
    };
    std::function<TPlaces(int item)> PlacesOf;

    TPlacementStep Press(TPlacementKey key);
    // A key pressed in the window (a Qt key code, and whether Ctrl or Alt was held): the step
    // it made, or nothing when the key is not the walk's now: another key, a short-cut, a key
    // that means nothing here, or Tab past either end (it goes on to the next control).
    std::optional<TPlacementStep> PressQtKey(int qtKey, bool ctrlOrAlt);
    // The focus comes to the items from outside: by Tab onto the first, by Shift+Tab onto the
    // last (or stays where it was when an item already had it).
    void Enter(bool forward);
    // The mouse took over: whatever was held is dropped without a placement, and the focus
    // moves to item k (0: no item).
    void FocusItem(int item);

    int ItemCount() const { return m_items; }
    int Focused() const { return m_focused; }
    bool Holding() const { return m_holding; }
    int Target() const { return m_target; }
    int TargetCount() const { return m_targets; }

private:
    TPlacementStep moveFocus(int step, bool wrap);
    TPlacementStep moveTarget(int step);
    TPlacementStep pick();
    TPlacementStep place();
    TPlacementStep putBack();

    int m_items = 0;
    int m_focused = 0;
    bool m_holding = false;
    int m_target = 0;
    int m_targets = 0;
};
