#pragma once
// Walks a window as a screen reader does, through QAccessibleInterface from the window down
// (child(i) of child(i) ...), and lists every visible control it could not tell the learner
// about: one without a name, or without a role that says what it is (Client, the role of a
// widget nobody described). Decoration needs neither: a picture, animation or frame with no
// name and no action, which a screen reader passes over.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace accessible_walk {

inline bool IsDecoration(QAccessibleInterface* iface) {
    const QAccessible::Role role = iface->role();
    if (role != QAccessible::Graphic && role != QAccessible::Animation &&
        role != QAccessible::Border)
        return false;
    if (!iface->text(QAccessible::Name).isEmpty()) return false;
    QAccessibleActionInterface* actions = iface->actionInterface();
    return !actions ||
           (!actions->actionNames().contains(QAccessibleActionInterface::pressAction()) &&
            !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
}

// How a failure names the control: its class and object name, or its parent's for a painted item.
inline QString Describe(QAccessibleInterface* iface) {
    QObject* object = iface->object();
    if (!object && iface->parent()) {
        QObject* parent = iface->parent()->object();
        return QStringLiteral("item %1 of %2 %3")
            .arg(iface->parent()->indexOfChild(iface))
            .arg(parent ? parent->metaObject()->className() : "?")
            .arg(parent ? parent->objectName() : QString());
    }
    return QStringLiteral("%1 %2 at %3,%4")
        .arg(object ? object->metaObject()->className() : "?")
        .arg(object ? object->objectName() : QString())
        .arg(iface->rect().x())
        .arg(iface->rect().y());
}

struct TWalk {
    QStringList Unnamed; // "what: why" for each control a screen reader could not tell of
    QStringList Named;   // the names of every visible control, in walk order
    int Decoration = 0;
};

inline void WalkInto(QAccessibleInterface* iface, TWalk& walk) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child) {
            walk.Unnamed << QStringLiteral("child %1 of %2: missing").arg(i).arg(Describe(iface));
            continue;
        }
        if (child->state().invisible) continue;
        if (IsDecoration(child)) {
            ++walk.Decoration;
        } else {
            const QString name = child->text(QAccessible::Name);
            if (name.trimmed().isEmpty()) walk.Unnamed << Describe(child) + ": no name";
            if (child->role() == QAccessible::Client || child->role() == QAccessible::NoRole)
                walk.Unnamed << Describe(child) + ": no role";
            if (!name.isEmpty()) walk.Named << name;
        }
        WalkInto(child, walk);
    }
}

inline TWalk Walk(QWidget* window) {
    TWalk walk;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root) {
        walk.Unnamed << QStringLiteral("the window has no interface");
        return walk;
    }
    WalkInto(root, walk);
    return walk;
}

// The names of the children a control's interface lists: a paint box's painted items, in order.
inline QStringList ChildNames(QWidget* control) {
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    for (int i = 0; iface && i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i)) names << child->text(QAccessible::Name);
    return names;
}

// The child of a control's interface named `name`; null when there is none.
inline QAccessibleInterface* ChildNamed(QWidget* control, const QString& name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child && child->text(QAccessible::Name) == name) return child;
    }
    return nullptr;
}

// A walk's failures, one a line, for a test's message.
inline std::string Report(const TWalk& walk) {
    return (walk.Unnamed.join('\n') + QStringLiteral("\nnamed: ") + walk.Named.join(" | "))
        .toStdString();
}

} // namespace accessible_walk
