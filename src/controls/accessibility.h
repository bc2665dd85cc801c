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

#include "controls/accessible_names.h"

#include <QString>

class QWidget;

// Installs the factory (once; every TForm's constructor asks for it).
void InstallAccessibility();

// The name a screen reader is told for the control (empty for none).
QString SpokenNameOf(const QWidget* control);
