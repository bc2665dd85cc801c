#include "exercises/drag_keyboard.h"

#include "controls/keyboard_focus.h"
#include "controls/paint_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

TDragKeyboard::TDragKeyboard(QWidget* form, QRect area)
    : QObject(form), m_form(form), m_layer(new TPaintBox(form)) {
    m_layer->setObjectName(QStringLiteral("KeyboardLayer"));
    m_layer->setGeometry(area);
    // The mouse goes through to what lies under it, and drops land as before.
    m_layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layer->OnPaint = [this](QPainter& painter) { paintLayer(painter); };
    m_layer->hide();
    // Focus changes and mouse presses anywhere in the window.
    qApp->installEventFilter(this);
}

void TDragKeyboard::Reset(int itemCount) {
    Walk.Reset(itemCount);
    m_inUse = false;
    m_layer->hide();
}

int TDragKeyboard::ItemOf(const QObject* widget) const {
    if (!widget || !ItemWidget) return 0;
    for (int n = 1; n <= Walk.ItemCount(); ++n)
        if (ItemWidget(n) == widget) return n;
    return 0;
}

bool TDragKeyboard::Key(QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const std::optional<TPlacementKey> placementKey = PlacementKeyOf(key->key());
    if (!placementKey) return false;
    const int at = ItemOf(QApplication::focusWidget());
    if (at == 0 && !Walk.Holding()) return false;
    // The mouse may have moved the walk since the last key.
    if (!Walk.Holding() && Walk.Focused() != at) Walk.FocusItem(at);

    const TPlacementStep step = Walk.Press(*placementKey);
    if (step.Kind == TPlacementStep::Nothing &&
        (*placementKey == TPlacementKey::Enter || *placementKey == TPlacementKey::Escape))
        return false; // Enter and Escape keep their meaning for the window
    m_inUse = true;
    switch (step.Kind) {
    case TPlacementStep::LeftAfter:
    case TPlacementStep::LeftBefore:
        leave(step.Kind == TPlacementStep::LeftAfter);
        return true;
    case TPlacementStep::Placed:
        if (OnPlaced) OnPlaced(step.Item, step.Target);
        break;
    default:
        break;
    }
    if (OnStep) OnStep(step);
    focusWalkItem();
    Update();
    return true;
}

void TDragKeyboard::focusWalkItem() {
    if (!ItemWidget || Walk.Focused() == 0) return;
    // Not a Tab reason: a clickable label would draw a second frame of its own.
    if (QWidget* widget = ItemWidget(Walk.Focused())) widget->setFocus(Qt::OtherFocusReason);
}

void TDragKeyboard::leave(bool forward) {
    m_inUse = false;
    m_layer->hide();
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != m_form) return;
    // The next control of the window's Tab order that is not one of the items.
    QWidget* widget = start;
    for (int guard = 0; guard < 10000; ++guard) {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (!widget || widget == start) return;
        if (widget->window() != m_form || ItemOf(widget) != 0) continue;
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() || !widget->isEnabled())
            continue;
        widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

void TDragKeyboard::dropHeld() {
    const bool held = Walk.Holding();
    const int item = Walk.Focused();
    Walk.FocusItem(0);
    if (held && OnStep) OnStep({TPlacementStep::PutBack, item, 0});
}

void TDragKeyboard::Update() {
    m_layer->setVisible(m_inUse);
    if (!m_inUse) return;
    m_layer->raise();
    m_layer->update();
}

bool TDragKeyboard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_form) return false;
        if (!m_inUse && !Walk.Holding()) return false;
        // The mouse takes over: nothing held, nothing drawn.
        dropHeld();
        m_inUse = false;
        Update();
        return false;
    }
    case QEvent::FocusIn: {
        const int item = ItemOf(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (item == 0 || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        // Tab from another control: onto the first item, Shift+Tab onto the last.
        Walk.Enter(reason == Qt::TabFocusReason);
        m_inUse = true;
        if (Walk.Focused() != item) focusWalkItem();
        Update();
        return true; // the item's own frame would double the layer's
    }
    case QEvent::FocusOut: {
        if (ItemOf(watched) == 0) return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (ItemOf(QApplication::focusWidget()) != 0) return false; // on to another item
        dropHeld();
        m_inUse = false;
        Update();
        return false;
    }
    default:
        return false;
    }
}

void TDragKeyboard::paintLayer(QPainter& painter) {
    if (!m_inUse || !ItemWidget || Walk.Focused() == 0) return;
    const QPoint origin = m_layer->pos();
    if (QWidget* widget = ItemWidget(Walk.Focused()))
        DrawKeyboardFocus(painter, widget->geometry().adjusted(-3, -2, 3, 2).translated(-origin));
    if (Walk.Holding() && MarkOf)
        DrawInsertionMark(painter, MarkOf(Walk.Focused(), Walk.Target()).translated(-origin));
}
