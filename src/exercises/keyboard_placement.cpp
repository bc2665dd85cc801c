/*
 * Turns key presses into steps of a small state machine that either walks over the items or holds
 * one of them. Press chooses the action from the key and m_holding, while PressQtKey wraps it for
 * raw key codes and reports only the steps that used the key up. No widget is touched here: the
 * caller acts on the returned step. m_target and m_targets are non-zero only while an item is
 * held, so every way out of holding clears them together with m_holding.
 */
#include "exercises/keyboard_placement.h"

#include <QtCore/qnamespace.h>

std::optional<TPlacementKey> PlacementKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Tab:
        return TPlacementKey::Tab;
    case Qt::Key_Backtab:
        return TPlacementKey::BackTab;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return TPlacementKey::Forward;
    case Qt::Key_Left:
    case Qt::Key_Up:
        return TPlacementKey::Back;
    case Qt::Key_Space:
        return TPlacementKey::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TPlacementKey::Enter;
    case Qt::Key_Escape:
        return TPlacementKey::Escape;
    default:
        return std::nullopt;
    }
}

void TKeyboardPlacement::Reset(int itemCount) {
    m_items = itemCount < 0 ? 0 : itemCount;
    m_focused = 0;
    m_holding = false;
    m_target = 0;
    m_targets = 0;
}

void TKeyboardPlacement::Enter(bool forward) {
    // An item that already has the focus keeps it, whichever direction the focus comes from.
    if (m_items == 0 || m_focused != 0) return;
    m_focused = forward ? 1 : m_items;
}

void TKeyboardPlacement::FocusItem(int item) {
    m_holding = false;
    m_target = 0;
    m_targets = 0;
    // A number outside 1..m_items counts as no item, so m_focused can't point past the end.
    m_focused = item >= 1 && item <= m_items ? item : 0;
}

TPlacementStep TKeyboardPlacement::Press(TPlacementKey key) {
    switch (key) {
    case TPlacementKey::Tab:
        return m_holding ? moveTarget(1) : moveFocus(1, false);
    case TPlacementKey::BackTab:
        return m_holding ? moveTarget(-1) : moveFocus(-1, false);
    case TPlacementKey::Forward:
        return m_holding ? moveTarget(1) : moveFocus(1, true);
    case TPlacementKey::Back:
        return m_holding ? moveTarget(-1) : moveFocus(-1, true);
    case TPlacementKey::Space:
        return m_holding ? place() : pick();
    case TPlacementKey::Enter:
        return m_holding ? place() : TPlacementStep{};
    case TPlacementKey::Escape:
        return m_holding ? putBack() : TPlacementStep{};
    }
    return {};
}

std::optional<TPlacementStep> TKeyboardPlacement::PressQtKey(int qtKey, bool ctrlOrAlt) {
    if (ctrlOrAlt) return std::nullopt;
    const std::optional<TPlacementKey> key = PlacementKeyOf(qtKey);
    if (!key) return std::nullopt;
    const TPlacementStep step = Press(*key);
    // For Tab past an end, Press has already cleared m_focused, so the walk is left even though no
    // step is reported.
    if (step.Kind == TPlacementStep::Nothing || step.Kind == TPlacementStep::LeftAfter ||
        step.Kind == TPlacementStep::LeftBefore)
        return std::nullopt;
    return step;
}

TPlacementStep TKeyboardPlacement::moveFocus(int step, bool wrap) {
    if (m_items == 0)
        return {step > 0 ? TPlacementStep::LeftAfter : TPlacementStep::LeftBefore, 0, 0};
    // Without a focus, a forward step starts at item 1 and a backward one at the last. With 3
    // items, a forward step from 3 gives 4: the arrows wrap it to 1, Tab clears the focus and
    // leaves.
    int next = m_focused == 0 ? (step > 0 ? 1 : m_items) : m_focused + step;
    if (next > m_items || next < 1) {
        if (!wrap) {
            m_focused = 0;
            return {step > 0 ? TPlacementStep::LeftAfter : TPlacementStep::LeftBefore, 0, 0};
        }
        next = next > m_items ? 1 : m_items;
    }
    m_focused = next;
    return {TPlacementStep::FocusMoved, m_focused, 0};
}

TPlacementStep TKeyboardPlacement::moveTarget(int step) {
    if (m_targets == 0) return {};
    m_target += step;
    if (m_target > m_targets) m_target = 1;
    if (m_target < 1) m_target = m_targets;
    return {TPlacementStep::TargetMoved, m_focused, m_target};
}

TPlacementStep TKeyboardPlacement::pick() {
    if (m_focused == 0 || (CanPick && !CanPick(m_focused))) return {};
    const TPlaces places = PlacesOf ? PlacesOf(m_focused) : TPlaces{};
    // Refusing an item without places keeps m_targets at 1 or more while holding, so place() has a
    // real target to report.
    if (places.Count <= 0) return {};
    m_holding = true;
    m_targets = places.Count;
    m_target = places.First >= 1 && places.First <= places.Count ? places.First : 1;
    return {TPlacementStep::PickedUp, m_focused, m_target};
}

TPlacementStep TKeyboardPlacement::place() {
    // The step is built first because the lines below clear the target it reports.
    const TPlacementStep step{TPlacementStep::Placed, m_focused, m_target};
    m_holding = false;
    m_target = 0;
    m_targets = 0;
    return step;
}

TPlacementStep TKeyboardPlacement::putBack() {
    const TPlacementStep step{TPlacementStep::PutBack, m_focused, 0};
    m_holding = false;
    m_target = 0;
    m_targets = 0;
    return step;
}
