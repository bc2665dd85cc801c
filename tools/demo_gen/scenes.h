#pragma once
// Flat illustrations drawn with QPainter: the scenes behind texts, dialogues, sentences and
// films, and the small pictures of the picture-comprehension exercises. A picture's name
// in the course files says what is drawn ("station", "clock_0730", "cat_under").

#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace demo {

// Scenes by name; variant 0..3 changes the time of day, t (seconds) animates films.
QStringList SceneNames();
bool SceneExists(const QString& name);
void PaintScene(QPainter& p, const QRectF& r, const QString& name, int variant = 0, double t = 0);

// Pictures of the picture-comprehension exercises, 160 x 200:
//   weather_sun, weather_rain, weather_snow, weather_wind, weather_cloud, weather_storm;
//   clock_HHMM (an analogue clock showing that time);
//   cat_on, cat_in, cat_under, cat_behind, cat_next (a cat and a box);
//   fruit_<apple|pear|orange|banana>_<1..6> (a number of pieces of fruit on a plate).
bool ItemPictureExists(const QString& name);
void PaintItemPicture(QPainter& p, const QRectF& r, const QString& name);
// The numbered placeholder shown when an item's picture is missing.
void PaintPlaceholder(QPainter& p, const QRectF& r, int number);

// A small portrait badge of a dialogue person (1 to 5 for A to E).
void PaintSpeakerBadge(QPainter& p, const QRectF& r, int person);

} // namespace demo
