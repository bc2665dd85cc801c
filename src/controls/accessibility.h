#pragma once
// What a screen reader is told of the program's own controls. They paint themselves, so Qt
// cannot tell what they are; this factory gives each an interface of its own:
//
// - image buttons, pictures and labels with a click: Button, with the press action (it clicks
//   the control, as Space does);
// - the exercise tabs (MarkAsTab): PageTab, selected when it is the open one;
// - pictures that mark one of a few choices (MarkAsChoice): RadioButton, checked when marked;
// - picture check boxes (TFOM_Cb): CheckBox with its state and the toggle action;
// - a list box (TListBox): List, one ListItem per row its owner lists in PaintedItems;
// - a paint box with PaintedItems: Pane, one child per painted item (its words, where they are
//   painted, a radio button for an answer the learner marks);
// - a summary box (TSummaryBox): StaticText, named by its text, or while empty by its name;
// - a screen's own control marked as a button (MarkAsButton): Button, pressed as it is clicked;
//   as a progress bar (MarkAsProgress): ProgressBar with its value; or of the role it is given
//   (SetSpokenRole);
// - a mark after the check (MarkAsMistake): named "Błąd: " and its hint;
// - a picture without a click and without a name: decoration, role Graphic with no name (as an
//   image with an empty alternative text on a web page), which a screen reader passes over; so
//   are the bars over list rows (Graphic) and the looping animations (Animation).
//
// A control's name is its hint (toolTip), so the reader says what the mouse hint shows; without
// a hint, the accessible name its window set; without either, its spoken name (SetSpokenName),
// asked each time so that it follows the interface language; a label's own text last.

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

// Installs the factory (once; every TForm's constructor asks for it).
void InstallAccessibility();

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

// The name a screen reader is told for the control (empty for none).
QString SpokenNameOf(const QWidget* control);
