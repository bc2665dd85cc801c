#pragma once
// The one visual style of the demo course: a calm navy and cream palette with amber
// highlights, flat shapes with soft gradients, Liberation Sans lettering. Every picture of
// the course is drawn through these helpers so that windows, buttons and illustrations
// look like one family.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace demo::style {

// Palette.
inline const QColor Ink(0x1B, 0x26, 0x3B);       // text and outlines
inline const QColor Navy(0x23, 0x3D, 0x63);      // window headers, panels
inline const QColor NavyDark(0x16, 0x22, 0x38);  // the main menu's lower band
inline const QColor Sea(0x3C, 0x6E, 0x9F);       // secondary blue
inline const QColor Sky(0xB7, 0xD6, 0xEE);       // light blue
inline const QColor Paper(0xFB, 0xF6, 0xEC);     // text areas
inline const QColor PaperEdge(0xE3, 0xD7, 0xC0); // borders of text areas
inline const QColor Amber(0xF2, 0xA5, 0x41);     // highlights
inline const QColor AmberLight(0xFF, 0xD8, 0x8F);
inline const QColor Coral(0xE0, 0x6C, 0x4F);
inline const QColor Teal(0x2A, 0x9D, 0x8F);
inline const QColor Leaf(0x78, 0xB0, 0x5A);
inline const QColor Red(0xC9, 0x3C, 0x3C);
inline const QColor White(0xFF, 0xFF, 0xFF);
// The colour of the transparent parts of button pictures (their bottom-left pixel).
inline const QColor Key(0xFF, 0x00, 0xFF);

// Liberation Sans (or Serif) at a pixel size.
QFont Font(int pixelSize, bool bold = false, bool serif = false);

// A new opaque picture filled with one colour.
QImage NewImage(int width, int height, const QColor& fill);

// A 24-bit uncompressed Windows bitmap of the picture, bottom-up, 96 DPI.
QByteArray BmpBytes(const QImage& image);
// An 8-bit Windows bitmap of the picture: a palette of at most 256 colours chosen by
// median cut, with error diffusion. A third of the size of the 24-bit file; used for the
// large backgrounds so that an edition stays small.
QByteArray Bmp8Bytes(const QImage& image);
// A baseline JPEG of the picture.
QByteArray JpegBytes(const QImage& image, int quality = 88);

// Prepares a painter for smooth drawing.
void Smooth(QPainter& p);

// A vertical gradient between two colours over a rectangle.
void FillVertical(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom);

// A rounded panel with a soft shadow.
void Panel(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border,
           qreal radius = 10, bool shadow = true);

// The frame of a small window: navy title strip with the title, cream body, fine border.
// Returns the body rectangle.
QRectF WindowFrame(QPainter& p, const QRectF& r, const QString& title, int stripHeight = 30,
                   int titleLeft = 14);

// Text in one line, elided to the width when needed.
void Text(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
          int flags = Qt::AlignLeft | Qt::AlignVCenter);

// Text wrapped into a rectangle.
void WrappedText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                 const QColor& color, int flags = Qt::AlignLeft | Qt::AlignTop);

// A faint pattern of sound waves, the course's emblem, drawn in a colour over a rectangle.
void WaveEmblem(QPainter& p, const QRectF& r, const QColor& color, qreal strength);

// A colour between two others, t from 0 to 1.
QColor Mix(const QColor& a, const QColor& b, qreal t);

} // namespace demo::style
