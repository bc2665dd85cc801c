#pragma once
// The button pictures of the shared bitmap list, in the list's order, and the tab pictures.
// Each button picture is a strip of two equal frames, normal and under the mouse; every
// pixel of the key colour (the colour of the bottom-left pixel) is transparent.

#include "demo_gen/labels.h"

#include <QImage>
#include <QString>
#include <vector>

namespace demo {

struct ButtonPicture {
    enum class Look { Tile, Module, Pill, Round };
    QString name;      // file name without folder and extension ("ok2" is but_r\ok2.bmp)
    bool language;     // lies in the interface language folder (Lang_r\N\but_r\)
    int width, height; // one frame
    Look look;
    QString icon;     // icon name (see icons.h), may be empty for a text button
    QString labelKey; // key of its wording in the picture texts, for text buttons
};

// The 58 button pictures in the order of the shared bitmap list.
const std::vector<ButtonPicture>& ButtonPictures();

// Draws the two-frame strip of a button; label is its wording for text buttons.
QImage DrawButtonStrip(const ButtonPicture& button, const QString& label);

// A tab of the exercise screens' side panel: number 1 to 8, current or not.
QImage DrawTab(int number, bool current);

} // namespace demo
