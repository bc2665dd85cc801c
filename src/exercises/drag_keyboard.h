#pragma once
// TDragKeyboard: the keyboard of a drag screen, between Qt's focus and the walk
// (TKeyboardPlacement). Every shown item widget is a Tab stop; the walk's keys that reach one
// (Tab, Shift+Tab, the arrows, Space, Enter, Escape) go to the walk, and the Qt focus follows
// the walk's item, so that a screen reader names the item. Tab past the last item goes on to
// the window's next control, Shift+Tab before the first to the one before.
//
// A layer over the exercise area, transparent to the mouse, draws the focus frame round the
// focused item and the insertion mark where a held item would go, only while the keyboard is
// in use: a mouse press anywhere in the window, or the focus leaving the items, ends that use
// and drops a held item without a placement.

#include "exercises/keyboard_placement.h"

#include <QObject>
#include <QRect>
#include <functional>

class QKeyEvent;
class QPainter;
class QWidget;
class TPaintBox;

class TDragKeyboard : public QObject {
public:
    // The layer covers `area` of the form (form coordinates).
    TDragKeyboard(QWidget* form, QRect area);

    // The walk; the screen sets its CanPick and PlacesOf.
    TKeyboardPlacement Walk;
    // The widget of walk item n (1..), in the order the walk goes over them.
    std::function<QWidget*(int item)> ItemWidget;
    // Where the insertion mark stands while item n is held over place t (form coordinates).
    std::function<QRect(int item, int target)> MarkOf;
    // The screen puts item n at place t through the same moves of its state as a mouse drop;
    // it may move the walk's focus (FocusItem) to where the item went.
    std::function<void(int item, int target)> OnPlaced;
    // Told of every step, and of a held item dropped by the mouse or by the focus leaving (as
    // PutBack), so a screen can show the held item as selected.
    std::function<void(const TPlacementStep&)> OnStep;

    // A new exercise of itemCount items: nothing focused, nothing held, nothing drawn.
    void Reset(int itemCount);
    // From the screen's FormShortCut: true when the key was the walk's.
    bool Key(QKeyEvent* key);
    // Whether the keyboard is in use: the focus frame and the insertion mark show.
    bool InUse() const { return m_inUse; }
    // The walk item a widget shows, 0 for none.
    int ItemOf(const QObject* widget) const;
    TPaintBox* Layer() const { return m_layer; }
    // Redraws the layer (the items moved or the state changed).
    void Update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusWalkItem();
    void leave(bool forward);
    void dropHeld();
    void paintLayer(QPainter& painter);

    QWidget* m_form;
    TPaintBox* m_layer;
    bool m_inUse = false;
};
