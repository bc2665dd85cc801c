#pragma once
// What the windows tell a screen reader of their controls beyond a hint: spoken names in the
// interface language, and the role of a control a screen paints itself (a tab, a choice, a
// button, a progress bar, a mark after the check). The factory in controls/accessibility reads
// it; this file names no control class, so that the controls can use it too.

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

// What a window told of a control beyond its hint and accessible name.
struct TAccessibleDetails {
    std::function<QString()> Name;
    std::function<bool()> OpenTab;                // set for a tab of a tab strip
    std::function<bool()> Marked;                 // set for a picture that marks a choice
    bool Mistake = false;                         // a mark after the check
    bool Button = false;                          // a screen's own control read as a button
    std::function<void()> Press;                  // and what its press action does (empty: none)
    std::function<int()> Percent;                 // set for a progress bar
    QAccessible::Role Role = QAccessible::NoRole; // a screen's own control of another role
};

// What was told of the control; null when nothing was.
const TAccessibleDetails* AccessibleDetailsOf(const QWidget* control);

// The spoken name of a control without a hint, asked whenever a screen reader wants it.
void SetSpokenName(QWidget* control, std::function<QString()> name);
// The same from interface text n of the current interface language.
void SetSpokenName(QWidget* control, int interfaceText);
// The same for words the interface-text table does not hold (they are drawn in a picture):
// the Polish wording, or the English one in the English interface.
void SetSpokenName(QWidget* control, const char* polish, const char* english);

// Names a pair of scroll arrows.
void SetScrollArrowNames(QWidget* up, QWidget* down);

// The Polish wording, or the English one when the interface is English.
QString InInterfaceLanguage(const char* polish, const char* english);

// The text without its markup tags (<b>, <BR>, ...), blanks made single: what is read aloud.
QString WithoutTags(const QString& text);

// Makes a clicked picture a tab of a tab strip; `open` says whether it is the open tab.
void MarkAsTab(QWidget* tab, std::function<bool()> open);

// Makes a control of a screen's own class a button (before a screen reader first asks for it);
// `press` is what its press action does, as a click does; empty for a control that is only
// held down (a record button), which has no press action.
void MarkAsButton(QWidget* control, std::function<void()> press);

// Makes a control of a screen's own class a progress bar whose value is `percent` (0..100).
void MarkAsProgress(QWidget* bar, std::function<int()> percent);

// The role of a control of a screen's own class that is neither button nor progress bar (a
// title bar; Graphic without a name for decoration). Set before a screen reader first asks.
void SetSpokenRole(QWidget* control, QAccessible::Role role);

// Makes a clicked picture one of a few choices (a true/false box); `marked` says whether the
// learner marked it.
void MarkAsChoice(QWidget* box, std::function<bool()> marked);

// How a mark after the check is read: "Błąd: " and what was wrong there. The dash a hint shows
// for a place the learner left empty is said in words.
QString MistakeName(const QString& what);
// Makes a picture a mark after the check: it is read as MistakeName of its hint (or name).
void MarkAsMistake(QWidget* mark);
