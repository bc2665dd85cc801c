#pragma once
// The small pictures that belong to the program itself rather than to a course: level
// marks, practised marks, unit icons, statistics marks, progress bar, check boxes and the
// exclamation mark.
// They are drawn here, once, with a transparent background.

#include <QImage>
#include <string>

// An empty, fully transparent picture to draw on.
QImage TransparentPicture(int width, int height);

// The picture of that name; an unknown name gives a null image.
//   "poz_1" .. "poz_4"       level marks, 16x16
//   "rob_yes", "rob_no"      practised / not practised, 16x16
//   "zda_tek", "zda_ust", "zda_dyk", "zda_roz", "img_rpg", "img_dia", "Img_otw"
//                            unit icons, 25x16
//   "stat_1" .. "stat_5"     the information window's statistics marks (right, wrong, per
//                            cent, letters, arrow), 16x16
//   "img_progress_back"      frame of a progress bar, 79x14
//   "img_progress"           the bar itself, 75x10 (drawn 2 pixels inside the frame)
//   "img_normal", "img_checked", "img_bad"   empty, marked and wrong box, 16x16
//   "tmp_wykrzykniczek"      exclamation mark, 12x18
const QImage& BuiltinPicture(const std::string& name);
