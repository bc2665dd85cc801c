/*
 * Answers a screen reader's questions about controls that paint themselves. Qt asks the factory
 * for an interface when a widget is first queried; the factory settles what kind of control it is,
 * and the interface then works out role, name, state and actions afresh at each question, from the
 * control and from the details its window registered. A paint box also hands out one child
 * interface per painted item, made on demand and released with the box's own interface. Actions
 * end in the same handlers that a click runs.
 */
#include "controls/accessibility.h"

#include "base/globals.h"
#include "base/interface_texts.h"
#include "controls/animate.h"
#include "controls/image.h"
#include "controls/list_controls.h"
#include "controls/paint_box.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>

namespace {

// The click of a control the learner clicks; empty for one without a click.
std::function<void()> clickOf(QWidget* control) {
    // A control marked as a button answers with its registered Press, even an empty one, before
    // its class is looked at. So a picture with both a mark and an OnClick is pressed through the
    // mark.
    if (const TAccessibleDetails* found = AccessibleDetailsOf(control); found && found->Button)
        return found->Press;
    if (auto* button = qobject_cast<TTransparentButton*>(control)) return button->OnClick;
    if (auto* image = qobject_cast<TImage*>(control)) return image->OnClick;
    if (auto* label = qobject_cast<TMLabel*>(control)) return label->OnClick;
    return {};
}

// ---- A painted item ---------------------------------------------------------------------

class TPaintedItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holds just the box and a position. The item itself is fetched from the box at each question,
    // so the answers follow whatever the box lists at that moment.
    TPaintedItemInterface(TPaintBox* box, int index) : m_box(box), m_index(index) {}

    // Turns false when the box is destroyed or its list shrinks: index 4 is valid with five items
    // and no longer with four.
    bool isValid() const override { return m_box && m_index < itemCount(); }
    // An item is no QObject, so Qt cannot find its interface through an object;
    // TControlInterface::child registers it under an id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_box ? QAccessible::queryAccessibleInterface(m_box.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? item().Text : QString();
    }

    QRect rect() const override {
        if (!m_box) return {};
        // Item rectangles are in the box's coordinates. Moving the top left corner to the screen
        // is enough, as the size stays the same.
        const QRect area = item().Rect;
        return QRect(m_box->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override {
        const TPaintedItem shown = item();
        // The order decides: a row of a list box stays a ListItem even when it can be pressed, and
        // a checkable item is a RadioButton before it is a Button.
        if (dynamic_cast<TListBox*>(m_box.data())) return QAccessible::ListItem;
        if (shown.Checkable) return QAccessible::RadioButton;
        if (shown.Press) return QAccessible::Button;
        return QAccessible::StaticText;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!m_box) return state;
        const TPaintedItem shown = item();
        state.invisible = !m_box->isVisible();
        // An item scrolled wholly out of the box's area is still listed, but reported as off
        // screen; one that shows in part is not.
        state.offscreen = !m_box->rect().intersects(shown.Rect);
        state.selectable = dynamic_cast<TListBox*>(m_box.data()) != nullptr;
        state.selected = shown.Selected;
        state.checkable = shown.Checkable;
        state.checked = shown.Checked;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        const TPaintedItem shown = item();
        if (!shown.Press || !m_box || !m_box->isEnabled()) return {};
        return {shown.Checkable ? toggleAction() : pressAction()};
    }

    void doAction(const QString& action) override {
        // Besides refusing unknown names, this checks that the box is alive and enabled and that
        // the item has a Press, since actionNames is empty otherwise.
        if (!actionNames().contains(action)) return;
        // A copy: the click may repaint the box and so change its items.
        const std::function<void()> press = item().Press;
        press();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Runs the owner's PaintedItems at each call and returns the list by value, so nothing here
    // points into a list that a repaint may replace.
    std::vector<TPaintedItem> items() const {
        if (!m_box || !m_box->PaintedItems) return {};
        return m_box->PaintedItems();
    }
    int itemCount() const { return static_cast<int>(items().size()); }
    TPaintedItem item() const {
        const std::vector<TPaintedItem> all = items();
        // A position past the end gives a default item, so a question about a row that has just
        // gone gets a plain answer instead of reading outside the list.
        return m_index < static_cast<int>(all.size()) ? all[static_cast<size_t>(m_index)]
                                                      : TPaintedItem();
    }

    // Becomes null by itself when the box is destroyed; a screen reader may still hold this
    // interface then.
    QPointer<TPaintBox> m_box;
    int m_index;
};

// ---- Our controls -----------------------------------------------------------------------

enum class TKind { Button, Picture, Label, CheckBox, PaintBox, Summary, Progress, Own };

class TControlInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // The kind is fixed for the life of the interface, while the role is worked out from it at
    // each call. A picture can thus turn from Graphic into Button when it gets a click.
    TControlInterface(QWidget* control, TKind kind) : QAccessibleWidget(control), m_kind(kind) {}

    ~TControlInterface() override {
        // The painted items' interfaces are this box's: they go with it.
        for (QAccessible::Id id : std::as_const(m_itemIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override {
        switch (m_kind) {
        case TKind::Button:
            return QAccessible::Button;
        case TKind::CheckBox:
            return QAccessible::CheckBox;
        case TKind::Picture:
            // A tab or a choice usually has a click too, so both marks are tested before the
            // click; otherwise it would be announced as a mere Button.
            if (openTab()) return QAccessible::PageTab;
            if (marked()) return QAccessible::RadioButton;
            return clickOf(widget()) ? QAccessible::Button : QAccessible::Graphic;
        case TKind::Label:
            return clickOf(widget()) ? QAccessible::Button : QAccessible::StaticText;
        case TKind::PaintBox:
            if (dynamic_cast<TListBox*>(widget())) return QAccessible::List;
            return paintBox()->PaintedItems ? QAccessible::Pane : QAccessible::Graphic;
        case TKind::Summary:
            return QAccessible::StaticText;
        case TKind::Progress:
            return QAccessible::ProgressBar;
        case TKind::Own: {
            const TAccessibleDetails* found = AccessibleDetailsOf(widget());
            // Client is the fallback when no details are registered for the control.
            return found ? found->Role : QAccessible::Client;
        }
        }
        return QAccessible::Client;
    }

    // ---- A progress bar's value, in per cent.
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The class inherits the value interface for every kind, so this test is what keeps
        // buttons and labels from being offered as something with a value.
        if (type == QAccessible::ValueInterface && m_kind == TKind::Progress)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override {
        const TAccessibleDetails* found = AccessibleDetailsOf(widget());
        return found && found->Percent ? found->Percent() : 0;
    }
    void setCurrentValue(const QVariant&) override {} // the learner sets it with the mouse only
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    QString text(QAccessible::Text t) const override {
        // A summary says its text; empty, what it is for.
        if (t == QAccessible::Name && m_kind == TKind::Summary) {
            // simplified() joins lines and runs of blanks into single spaces, so a summary holding
            // nothing but blanks counts as empty and falls back to its name.
            const QString summary = static_cast<TSummaryBox*>(widget())->text().simplified();
            return summary.isEmpty() ? SpokenNameOf(widget()) : summary;
        }
        if (t == QAccessible::Name) return SpokenNameOf(widget());
        // The hint is the name already: saying it twice helps nobody.
        if (t == QAccessible::Description) return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        // Starts from what Qt knows of the widget, such as focus and visibility, and adds the
        // states that only our marks can tell.
        QAccessible::State state = QAccessibleWidget::state();
        if (m_kind == TKind::CheckBox) {
            state.checkable = true;
            state.checked = static_cast<TFOM_Cb*>(widget())->Aktywny();
        }
        // The mark is a function asked each time, so the selection follows the open tab without
        // any notice from the window. An empty function means the control is no tab.
        if (const auto& open = openTab()) {
            state.selectable = true;
            state.selected = open();
        }
        if (const auto& isMarked = marked()) {
            state.checkable = true;
            state.checked = isMarked();
        }
        return state;
    }

    // ---- The painted items, after the child widgets.
    int childCount() const override { return QAccessibleWidget::childCount() + itemCount(); }

    // Widgets come first, then items. With two child widgets and three items, indexes 0 and 1 are
    // widgets, 2 to 4 are items 0 to 2, and 5 gives null. childCount and indexOfChild must keep
    // the same order.
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const int item = index - widgets;
        if (item < 0 || item >= itemCount()) return nullptr;
        // Made at the first request and remembered by item number, so that asking again gives the
        // same interface. After registration Qt holds it, and the destructor here has it deleted
        // by its id.
        if (!m_itemIds.contains(item)) {
            auto* created = new TPaintedItemInterface(paintBox(), item);
            m_itemIds.insert(item, QAccessible::registerAccessibleInterface(created));
        }
        return QAccessible::accessibleInterface(m_itemIds.value(item));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Items are searched by identity among those already made, because the base class knows
        // widgets only. One whose row has gone from the list gives -1, though its interface still
        // exists.
        for (auto it = m_itemIds.constBegin(); it != m_itemIds.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < itemCount() ? QAccessibleWidget::childCount() + it.key() : -1;
        return QAccessibleWidget::indexOfChild(child);
    }

    // ---- The click.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first, ahead of the actions Qt offers for any widget, so that the click is the
        // leading action.
        if (clicks()) names.prepend(clickAction());
        return names;
    }

    void doAction(const QString& action) override {
        // The name must match the kind: "press" sent to a check box is not its click, which is the
        // toggle action, and goes to the base class.
        const bool click = action == clickAction();
        if (!click) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Tested again here, since the control may have been disabled or hidden after its actions
        // were listed. It also ensures that the handler called below is not empty.
        if (!clicks()) return;
        // A copy: the click may close the window and change the handler.
        const std::function<void()> onClick = clickOf(widget());
        onClick();
    }

private:
    // Clicked as Space clicks it: it has a click and the learner can reach it.
    bool clicks() const {
        // A paint box has no click of its own here; its items carry theirs.
        return m_kind != TKind::PaintBox && clickOf(widget()) && widget()->isEnabled() &&
               widget()->isVisible();
    }
    // A check box and a choice toggle, as Qt's own do; the others press.
    QString clickAction() const {
        return m_kind == TKind::CheckBox || marked() ? toggleAction() : pressAction();
    }
    std::function<bool()> openTab() const {
        const TAccessibleDetails* found = AccessibleDetailsOf(widget());
        return found ? found->OpenTab : std::function<bool()>();
    }
    std::function<bool()> marked() const {
        const TAccessibleDetails* found = AccessibleDetailsOf(widget());
        return found ? found->Marked : std::function<bool()>();
    }
    // Null for the other kinds, which makes itemCount 0 and leaves them with their child widgets
    // alone.
    TPaintBox* paintBox() const {
        return m_kind == TKind::PaintBox ? static_cast<TPaintBox*>(widget()) : nullptr;
    }
    int itemCount() const {
        TPaintBox* box = paintBox();
        return box && box->PaintedItems ? static_cast<int>(box->PaintedItems().size()) : 0;
    }

    TKind m_kind;
    // Item number to interface id. Mutable because child() is const but fills it on demand.
    mutable QHash<int, QAccessible::Id> m_itemIds;
};

QAccessibleInterface* controlFactory(const QString& className, QObject* object) {
    // Asked once for each class from the object's own up: answer the first time only.
    if (!object || className != QLatin1String(object->metaObject()->className())) return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // Our classes are tested before the registered details, so a marked TImage stays a Picture,
    // and its marks act through role(), state() and clickOf.
    if (qobject_cast<TTransparentButton*>(widget))
        return new TControlInterface(widget, TKind::Button);
    if (qobject_cast<TFOM_Cb*>(widget)) return new TControlInterface(widget, TKind::CheckBox);
    if (qobject_cast<TImage*>(widget)) return new TControlInterface(widget, TKind::Picture);
    if (qobject_cast<TMLabel*>(widget)) return new TControlInterface(widget, TKind::Label);
    if (qobject_cast<TPaintBox*>(widget)) return new TControlInterface(widget, TKind::PaintBox);
    if (dynamic_cast<TSummaryBox*>(widget)) return new TControlInterface(widget, TKind::Summary);
    // The bars and frames laid over list rows only show where the selection is, and the
    // looping animations only move: decoration.
    if (dynamic_cast<TShape*>(widget)) return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (qobject_cast<TAnimate*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Animation);
    // A screen's own controls, told of by their windows.
    if (const TAccessibleDetails* found = AccessibleDetailsOf(widget)) {
        // A control with several marks takes the first that fits: button, then progress bar, then
        // given role. Qt keeps the interface it gets, so the marks that decide the kind belong
        // before the first query.
        if (found->Button) return new TControlInterface(widget, TKind::Button);
        if (found->Percent) return new TControlInterface(widget, TKind::Progress);
        if (found->Role != QAccessible::NoRole) return new TControlInterface(widget, TKind::Own);
    }
    // Null leaves the widget to Qt's own interfaces, as for standard edit fields.
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(controlFactory);
}

namespace {

// The first text that is not empty wins. A registered Name that returns nothing does not end the
// search: a label or summary still falls back to its own text.
QString ownName(const QWidget* control) {
    if (!control->toolTip().isEmpty()) return control->toolTip();
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    if (const TAccessibleDetails* found = AccessibleDetailsOf(control); found && found->Name) {
        const QString name = found->Name();
        if (!name.isEmpty()) return name;
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* summary = dynamic_cast<const TSummaryBox*>(control))
        return summary->text().simplified();
    return {};
}

} // namespace

QString SpokenNameOf(const QWidget* control) {
    const QString name = ownName(control);
    const TAccessibleDetails* found = AccessibleDetailsOf(control);
    // A nameless mark stays nameless, so the reader never hears the mistake prefix with nothing
    // after it.
    return found && found->Mistake && !name.isEmpty() ? MistakeName(name) : name;
}
