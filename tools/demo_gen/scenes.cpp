/*
 * Paints two families of pictures purely from shapes: named scenes, and small cards showing
 * weather, a clock, a cat with a box or a plate of fruit. PaintScene looks the name up in a table
 * and fills a Stage, from which the scene functions take the horizon, the scale, the sky variant
 * and the time, so that a scene fits whatever rectangle it gets. Everything is painted back to
 * front, because later shapes cover earlier ones. Nothing but constant tables survives a call, so
 * equal arguments give equal pictures and films are made by changing the time alone.
 */
#include "demo_gen/scenes.h"

#include "demo_gen/style.h"

#include <QPainterPath>
#include <QRegularExpression>
#include <QtMath>
#include <functional>
#include <map>

namespace demo {

using namespace style;

namespace {

// ---- Shared pieces -------------------------------------------------------------------

struct Stage {
    // The target rectangle. PaintScene clips to it, so scene functions may let shapes run over its
    // edges.
    QRectF r;
    qreal ground; // y of the horizon line
    qreal unit;   // size of a person, roughly
    // Only its remainder by 4 counts; it selects the sky colours and the colour of the sun.
    int variant;
    // Drives all movement: positions add a multiple of it and walking figures take their leg phase
    // from it. At 0 everything stands at its starting place.
    double t;
};

// Upper sky colour. Variant 6 gives 6 % 4 = 2, the orange sky; a negative variant has a remainder
// of 0 or below and falls to the default.
QColor skyTop(int variant) {
    switch (variant % 4) {
    case 1:
        return QColor(0x8F, 0xC1, 0xE8);
    case 2:
        return QColor(0xF6, 0xB2, 0x7A);
    case 3:
        return QColor(0x9A, 0xB4, 0xD6);
    default:
        return QColor(0x7F, 0xB8, 0xE6);
    }
}
// Lower sky colour, to be kept in step with skyTop. Variant 1 has no case here and shares the pale
// blue of variant 0.
QColor skyBottom(int variant) {
    switch (variant % 4) {
    case 2:
        return QColor(0xFD, 0xE2, 0xB8);
    case 3:
        return QColor(0xDD, 0xE8, 0xF2);
    default:
        return QColor(0xE4, 0xF1, 0xFA);
    }
}

// Covers the area above the horizon plus 1 unit, so that no gap shows where the ground begins. The
// ground itself is left to the scene.
void sky(QPainter& p, const Stage& s) {
    FillVertical(p, QRectF(s.r.left(), s.r.top(), s.r.width(), s.ground - s.r.top() + 1),
                 skyTop(s.variant), skyBottom(s.variant));
}

// The fractions fx and fy place the centre within the sky, not the whole picture: fy = 0 is the
// top edge and fy = 1 the horizon.
void sun(QPainter& p, const Stage& s, qreal fx, qreal fy) {
    const qreal rad = s.unit * 0.28;
    const QPointF c(s.r.left() + s.r.width() * fx, s.r.top() + (s.ground - s.r.top()) * fy);
    // Variant 2 has the orange sky, so its sun is a deeper orange too.
    const QColor core = s.variant % 4 == 2 ? QColor(0xFF, 0x9E, 0x5A) : QColor(0xFF, 0xD4, 0x5C);
    // Three faint discs of 2.05, 1.7 and 1.35 radii lie on top of each other, so the glow gets
    // denser towards the core.
    for (int i = 3; i >= 1; --i) {
        QColor glow = core;
        glow.setAlpha(40);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, rad * (1 + 0.35 * i), rad * (1 + 0.35 * i));
    }
    p.setBrush(core);
    p.drawEllipse(c, rad, rad);
}

// Three ellipses joined by a rounded bar, together about 1.67 sizes wide. Each part is blended on
// its own, so with an opacity below 1 the overlaps look slightly denser.
void cloud(QPainter& p, QPointF c, qreal size, qreal opacity = 0.95) {
    QColor white(255, 255, 255);
    white.setAlphaF(opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawEllipse(QPointF(c.x() - size * 0.45, c.y() + size * 0.08), size * 0.38, size * 0.26);
    p.drawEllipse(QPointF(c.x(), c.y() - size * 0.06), size * 0.45, size * 0.36);
    p.drawEllipse(QPointF(c.x() + size * 0.48, c.y() + size * 0.1), size * 0.36, size * 0.24);
    p.drawRoundedRect(QRectF(c.x() - size * 0.8, c.y() + size * 0.02, size * 1.6, size * 0.3),
                      size * 0.15, size * 0.15);
}

// Three clouds at fixed fractions of the sky, drifting to the right. The factor 1 + 0.3 * i gives
// them speeds of 1, 1.3 and 1.6, so they do not move as one block.
void clouds(QPainter& p, const Stage& s) {
    const qreal drift = s.t * s.unit * 0.08;
    const qreal h = s.ground - s.r.top();
    const qreal xs[] = {0.18, 0.55, 0.86};
    const qreal ys[] = {0.25, 0.15, 0.35};
    for (int i = 0; i < 3; ++i) {
        // The remainder brings a cloud back to the left after it leaves on the right. Its centre
        // can get 0.7 units past the right edge, while the largest cloud reaches only about 0.66
        // units to its left, so it is out of sight before it jumps.
        qreal x = s.r.left() +
                  std::fmod(s.r.width() * xs[i] + drift * (1 + 0.3 * i), s.r.width() + s.unit) -
                  s.unit * 0.3;
        cloud(p, QPointF(x, s.r.top() + h * ys[i]), s.unit * (0.55 + 0.12 * i), 0.9);
    }
}

// Paints the distant ridge in one colour and then the whole ground below the horizon in the other,
// so scenes that call it need no ground of their own.
void hills(QPainter& p, const Stage& s, const QColor& back, const QColor& front) {
    const QRectF& r = s.r;
    QPainterPath far;
    far.moveTo(r.left(), s.ground);
    const int n = 6;
    for (int i = 0; i <= n; ++i) {
        const qreal x = r.left() + r.width() * i / n;
        // The sine replaces a random height: ridge points lie between 0.07 and 0.43 units above
        // the horizon and stay the same in each frame of a film.
        const qreal y = s.ground - s.unit * (0.25 + 0.18 * qSin(i * 1.7 + 0.4));
        far.quadTo(QPointF(x - r.width() / n / 2, y - s.unit * 0.12), QPointF(x, y));
    }
    // Reaching 2 below the horizon avoids a seam; the ground fill that follows covers the surplus.
    far.lineTo(r.right(), s.ground + 2);
    far.lineTo(r.left(), s.ground + 2);
    far.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawPath(far);
    p.fillRect(QRectF(r.left(), s.ground, r.width(), r.bottom() - s.ground + 1), front);
}

// Here x is the middle of the trunk and ground its foot. The crown ends 1.06 sizes up, so size is
// roughly the height.
void tree(QPainter& p, qreal x, qreal ground, qreal size,
          const QColor& leaves = QColor(0x5E, 0x9E, 0x4E)) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7A, 0x55, 0x3A));
    p.drawRoundedRect(QRectF(x - size * 0.06, ground - size * 0.55, size * 0.12, size * 0.55), 2,
                      2);
    // The crown reaches down to 0.38 sizes and the trunk up to 0.55, so the two overlap without a
    // gap.
    p.setBrush(leaves);
    p.drawEllipse(QPointF(x, ground - size * 0.72), size * 0.34, size * 0.34);
    p.setBrush(leaves.lighter(115));
    p.drawEllipse(QPointF(x - size * 0.12, ground - size * 0.82), size * 0.18, size * 0.16);
}

// Three triangles that overlap downwards, with tips at 1.0, 0.78 and 0.56 sizes and half widths of
// 0.18, 0.26 and 0.34.
void pine(QPainter& p, qreal x, qreal ground, qreal size) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6B, 0x4A, 0x32));
    p.drawRect(QRectF(x - size * 0.05, ground - size * 0.2, size * 0.1, size * 0.2));
    p.setBrush(QColor(0x2F, 0x6B, 0x4F));
    for (int i = 0; i < 3; ++i) {
        QPainterPath t;
        const qreal top = ground - size * (1.0 - 0.22 * i);
        const qreal base = ground - size * (0.15 + 0.22 * (2 - i) * 0.55);
        const qreal half = size * (0.18 + 0.08 * i);
        t.moveTo(x, top);
        t.lineTo(x + half, base + size * 0.1 * i);
        t.lineTo(x - half, base + size * 0.1 * i);
        t.closeSubpath();
        p.drawPath(t);
    }
}

// A simple person: head, body, legs; phase animates walking.
void person(QPainter& p, qreal x, qreal ground, qreal height, const QColor& clothes,
            const QColor& hair, double phase = 0, bool facingRight = true) {
    // The figure is measured in tenths of its height above the ground: hips at 3.6, shoulders at
    // 7.4, middle of the head at 8.6, top of the hair at 9.95. The body starts at 3.2, which hides
    // the joint of the legs.
    const qreal u = height / 10;
    // Callers rely on their pen and brush coming back unchanged; many go on drawing without
    // setting the pen again.
    p.save();
    p.setPen(QPen(Ink, u * 0.9, Qt::SolidLine, Qt::RoundCap));
    // The feet swing in opposite directions by at most 1.2 tenths. A phase of 0 puts both legs on
    // one line, a person standing still.
    const qreal swing = qSin(phase) * u * 1.2;
    p.drawLine(QPointF(x, ground - u * 3.6), QPointF(x + swing, ground));
    p.drawLine(QPointF(x, ground - u * 3.6), QPointF(x - swing, ground));
    p.setPen(Qt::NoPen);
    p.setBrush(clothes);
    p.drawRoundedRect(QRectF(x - u * 1.3, ground - u * 7.4, u * 2.6, u * 4.2), u * 0.9, u * 0.9);
    p.setPen(QPen(clothes.darker(120), u * 0.8, Qt::SolidLine, Qt::RoundCap));
    // Only the arm on the facing side is drawn, and it swings with the legs at 0.4 of their
    // stride.
    p.drawLine(QPointF(x + (facingRight ? 1 : -1) * u * 1.1, ground - u * 6.8),
               QPointF(x + (facingRight ? 1 : -1) * (u * 1.6 + swing * 0.4), ground - u * 4.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF1, 0xC2, 0x9B));
    p.drawEllipse(QPointF(x, ground - u * 8.6), u * 1.25, u * 1.25);
    p.setBrush(hair);
    // Qt counts pie angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse.
    p.drawPie(QRectF(x - u * 1.3, ground - u * 9.95, u * 2.6, u * 2.4), 0, 180 * 16);
    p.restore();
}

// Here x is the left wall and size the width. The walls take 0.6 of the height and the roof the
// rest, overhanging by 0.08 on each side.
void house(QPainter& p, qreal x, qreal ground, qreal size, const QColor& wall, const QColor& roof) {
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawRect(QRectF(x, ground - size * 0.6, size, size * 0.6));
    QPainterPath r;
    r.moveTo(x - size * 0.08, ground - size * 0.6);
    r.lineTo(x + size * 0.5, ground - size);
    r.lineTo(x + size * 1.08, ground - size * 0.6);
    r.closeSubpath();
    p.setBrush(roof);
    p.drawPath(r);
    p.setBrush(QColor(0xFF, 0xF1, 0xC4));
    p.drawRect(QRectF(x + size * 0.14, ground - size * 0.45, size * 0.22, size * 0.18));
    p.drawRect(QRectF(x + size * 0.64, ground - size * 0.45, size * 0.22, size * 0.18));
    p.setBrush(roof.darker(130));
    p.drawRect(QRectF(x + size * 0.4, ground - size * 0.3, size * 0.2, size * 0.3));
}

// The window grid follows the proportions of the wall, with at least two columns and two rows. A
// wall of 55 by 70 gives 55 / 12.2 = 4 columns and 70 / 13.1 = 5 rows.
void building(QPainter& p, qreal x, qreal ground, qreal w, qreal h, const QColor& wall) {
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawRect(QRectF(x, ground - h, w, h));
    p.setBrush(QColor(0xFF, 0xF4, 0xD2, 230));
    const int cols = qMax(2, int(w / (h * 0.16 + 1)));
    const int rows = qMax(2, int(h / (w * 0.22 + 1)));
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            // The extra half row leaves a strip of plain wall at street level.
            const qreal cw = w / cols, rh = h / (rows + 0.5);
            p.drawRect(QRectF(x + c * cw + cw * 0.25, ground - h + r * rh + rh * 0.3, cw * 0.5,
                              rh * 0.45));
        }
}

// Six stripes in alternating colours, each ending in a rounded flap at the lower edge.
void awning(QPainter& p, const QRectF& r, const QColor& a, const QColor& b) {
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        QPainterPath s;
        const qreal x0 = r.left() + r.width() * i / stripes,
                    x1 = r.left() + r.width() * (i + 1) / stripes;
        s.moveTo(x0, r.top());
        s.lineTo(x1, r.top());
        s.lineTo(x1, r.bottom() - r.height() * 0.2);
        // A quadratic curve gets only halfway to its control point, so the flap ends 0.025 heights
        // above the bottom of the rectangle and not below it.
        s.quadTo((x0 + x1) / 2, r.bottom() + r.height() * 0.15, x0, r.bottom() - r.height() * 0.2);
        s.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? b : a);
        p.drawPath(s);
    }
}

// Five overlapping fruits centred on x, the middle one raised by 0.4 sizes. Every other fruit is a
// little lighter, so that they stay distinct without outlines.
void fruitPile(QPainter& p, qreal x, qreal y, qreal size, const QColor& c) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? c : c.lighter(112));
        p.drawEllipse(QPointF(x + (i - 2) * size * 0.5, y - (i == 2 ? size * 0.4 : 0)), size * 0.32,
                      size * 0.32);
    }
}

// ---- Scenes ----------------------------------------------------------------------------

void station(QPainter& p, const Stage& s) {
    // The backdrop comes first: sky, sun, clouds, then hills, whose second colour becomes the
    // ground. The clouds may pass in front of the sun. Other outdoor scenes build on the same
    // order and put their own objects over it.
    sky(p, s);
    sun(p, s, 0.85, 0.35);
    clouds(p, s);
    hills(p, s, QColor(0xA8, 0xC8, 0x9A), QColor(0x9E, 0xA7, 0xAE));
    const qreal u = s.unit;
    // Station building with a clock.
    const qreal bx = s.r.left() + s.r.width() * 0.06;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD9, 0x8C, 0x5F));
    p.drawRect(QRectF(bx, s.ground - u * 1.6, u * 2.6, u * 1.6));
    p.setBrush(QColor(0x8E, 0x4B, 0x3A));
    p.drawRect(QRectF(bx - u * 0.1, s.ground - u * 1.75, u * 2.8, u * 0.2));
    p.setBrush(Paper);
    p.drawEllipse(QPointF(bx + u * 1.3, s.ground - u * 1.2), u * 0.28, u * 0.28);
    // The hands point up and to the right, the upper one being longer, so the clock shows three.
    // The width is held at 1 or more, as in other thin lines here, so that it stays visible in
    // small pictures.
    p.setPen(QPen(Ink, qMax<qreal>(1, u * 0.04)));
    p.drawLine(QPointF(bx + u * 1.3, s.ground - u * 1.2),
               QPointF(bx + u * 1.3, s.ground - u * 1.38));
    p.drawLine(QPointF(bx + u * 1.3, s.ground - u * 1.2),
               QPointF(bx + u * 1.42, s.ground - u * 1.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xEE, 0xC0));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(bx + u * (0.25 + 0.8 * i), s.ground - u * 0.75, u * 0.45, u * 0.5));
    // Platform and rails.
    p.setBrush(QColor(0xC9, 0xC2, 0xB5));
    p.drawRect(QRectF(s.r.left(), s.ground, s.r.width(), u * 0.18));
    p.setBrush(QColor(0x6E, 0x66, 0x5E));
    p.drawRect(QRectF(s.r.left(), s.ground + u * 0.36, s.r.width(), u * 0.06));
    // The train, moving in films.
    const qreal tx = s.r.left() + s.r.width() * 0.38 - s.t * u * 0.35;
    // The left end of the train falls by 0.35 units for each 1.0 of time, so it rolls to the left.
    // Stripe, windows and wheels are measured from the same tx and go with it.
    p.setBrush(QColor(0x2F, 0x6F, 0xA8));
    p.drawRoundedRect(QRectF(tx, s.ground - u * 1.05, u * 4.2, u * 1.0), u * 0.25, u * 0.25);
    p.setBrush(Amber);
    p.drawRect(QRectF(tx, s.ground - u * 0.45, u * 4.2, u * 0.12));
    p.setBrush(QColor(0xE8, 0xF3, 0xFB));
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(tx + u * (0.25 + 0.78 * i), s.ground - u * 0.9, u * 0.5, u * 0.35),
                          3, 3);
    // The wheels come after the body, as they overlap its lower edge.
    p.setBrush(Ink);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(tx + u * (0.5 + 1.05 * i), s.ground + u * 0.02), u * 0.14, u * 0.14);
    person(p, s.r.left() + s.r.width() * 0.86, s.ground + u * 0.1, u * 1.0, Coral,
           QColor(0x4A, 0x32, 0x2A), s.t * 3, false);
    person(p, s.r.left() + s.r.width() * 0.93, s.ground + u * 0.1, u * 0.9, Teal,
           QColor(0x2A, 0x2A, 0x2A));
}

void cafe(QPainter& p, const Stage& s) {
    sky(p, s);
    sun(p, s, 0.12, 0.3);
    clouds(p, s);
    hills(p, s, QColor(0xB5, 0xCF, 0xA0), QColor(0xD8, 0xC6, 0xA8));
    const qreal u = s.unit;
    const qreal cx = s.r.left() + s.r.width() * 0.4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF3, 0xE3, 0xC8));
    p.drawRect(QRectF(cx, s.ground - u * 2.0, u * 3.4, u * 2.0));
    // The awning hangs over the wall by 0.1 units on both sides. It ends 1.1 units above the
    // ground, so it clears the window at 0.95 and the door at 1.0.
    awning(p, QRectF(cx - u * 0.1, s.ground - u * 1.55, u * 3.6, u * 0.45), Coral, Paper);
    p.setBrush(QColor(0x8D, 0xB9, 0xD6));
    p.drawRect(QRectF(cx + u * 0.3, s.ground - u * 0.95, u * 1.3, u * 0.8));
    p.setBrush(QColor(0x7A, 0x4E, 0x36));
    p.drawRect(QRectF(cx + u * 2.1, s.ground - u * 1.0, u * 0.8, u * 1.0));
    // Tables with cups.
    for (int i = 0; i < 2; ++i) {
        // The tables start at 0.12 and 0.74 of the width. The cups, the guest and the table leg
        // all hang on tx, so one change moves the whole group.
        const qreal tx = s.r.left() + s.r.width() * (0.12 + 0.62 * i) + u * 0.2;
        p.setBrush(QColor(0x5C, 0x5C, 0x5C));
        p.drawRect(QRectF(tx + u * 0.45, s.ground - u * 0.55, u * 0.08, u * 0.55));
        p.setBrush(Paper);
        p.drawEllipse(QRectF(tx, s.ground - u * 0.65, u * 1.0, u * 0.2));
        p.setBrush(White);
        p.drawRoundedRect(QRectF(tx + u * 0.25, s.ground - u * 0.82, u * 0.18, u * 0.18), 2, 2);
        p.drawRoundedRect(QRectF(tx + u * 0.6, s.ground - u * 0.82, u * 0.18, u * 0.18), 2, 2);
        person(p, tx - u * 0.2, s.ground, u * 0.95, i ? Teal : Sea, QColor(0x3A, 0x2A, 0x20));
    }
    tree(p, s.r.left() + s.r.width() * 0.95, s.ground, u * 1.6);
}

void market(QPainter& p, const Stage& s) {
    sky(p, s);
    sun(p, s, 0.78, 0.28);
    clouds(p, s);
    hills(p, s, QColor(0xB9, 0xD1, 0xA4), QColor(0xD6, 0xCC, 0xB8));
    const qreal u = s.unit;
    // One row for each stall, indexed by the loop below; the number of rows and of fruit colours
    // has to match its three passes.
    const QColor awn[][2] = {{Coral, Paper}, {Teal, Paper}, {Amber, Paper}};
    const QColor fruit[] = {QColor(0xD6, 0x3A, 0x2F), QColor(0x8C, 0xC0, 0x4A),
                            QColor(0xF3, 0x9C, 0x2B)};
    for (int i = 0; i < 3; ++i) {
        const qreal x = s.r.left() + s.r.width() * (0.05 + 0.32 * i);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8A, 0x6A, 0x4A));
        // The posts are drawn before the awning, which then hides their upper ends.
        p.drawRect(QRectF(x + u * 0.05, s.ground - u * 1.5, u * 0.08, u * 1.5));
        p.drawRect(QRectF(x + u * 1.95, s.ground - u * 1.5, u * 0.08, u * 1.5));
        awning(p, QRectF(x - u * 0.1, s.ground - u * 1.7, u * 2.3, u * 0.45), awn[i][0], awn[i][1]);
        p.setBrush(QColor(0xB0, 0x84, 0x5A));
        p.drawRect(QRectF(x, s.ground - u * 0.55, u * 2.1, u * 0.55));
        fruitPile(p, x + u * 0.55, s.ground - u * 0.62, u * 0.38, fruit[i]);
        // The second pile takes the next stall's fruit, and the remainder leads the last stall
        // back to the first colour.
        fruitPile(p, x + u * 1.5, s.ground - u * 0.62, u * 0.38, fruit[(i + 1) % 3]);
    }
    // Place and leg phase both come from the time, so the shopper steps while moving to the right.
    person(p, s.r.left() + s.r.width() * 0.3 + s.t * u * 0.3, s.ground + u * 0.05, u * 1.0, Sea,
           QColor(0x5A, 0x3A, 0x22), s.t * 4);
    person(p, s.r.left() + s.r.width() * 0.62, s.ground + u * 0.05, u * 0.95, Coral,
           QColor(0x22, 0x22, 0x22), 0, false);
}

void park(QPainter& p, const Stage& s) {
    sky(p, s);
    sun(p, s, 0.2, 0.3);
    clouds(p, s);
    hills(p, s, QColor(0x9C, 0xC9, 0x84), QColor(0x86, 0xBE, 0x6C));
    const qreal u = s.unit;
    // Path and pond.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE4, 0xD2, 0xA8));
    // The path is 0.08 of the width at the horizon and 0.32 at the lower edge, which makes it seem
    // to lead away from the viewer.
    QPainterPath path;
    path.moveTo(s.r.left() + s.r.width() * 0.42, s.ground);
    path.lineTo(s.r.left() + s.r.width() * 0.5, s.ground);
    path.lineTo(s.r.left() + s.r.width() * 0.62, s.r.bottom() + 1);
    path.lineTo(s.r.left() + s.r.width() * 0.3, s.r.bottom() + 1);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(0x6F, 0xB2, 0xD8));
    p.drawEllipse(QRectF(s.r.left() + s.r.width() * 0.68, s.ground + u * 0.15, u * 2.4, u * 0.5));
    // The house is painted before the trees, so the last one, at 0.86 of the width, stands in
    // front of it.
    house(p, s.r.left() + s.r.width() * 0.83, s.ground - u * 0.05, u * 1.1,
          QColor(0xF0, 0xD9, 0xB5), Coral);
    // Odd trees are shifted by 0.3 units and the sizes run 1.4, 1.65, 1.9, 1.4, 1.65, so that the
    // row does not look regular.
    for (int i = 0; i < 5; ++i)
        tree(p, s.r.left() + s.r.width() * (0.06 + 0.2 * i) + (i % 2) * u * 0.3,
             s.ground + u * 0.05, u * (1.4 + 0.25 * (i % 3)));
    // Bench and lamp.
    const qreal bx = s.r.left() + s.r.width() * 0.2;
    p.setBrush(QColor(0x8A, 0x5A, 0x3A));
    p.drawRect(QRectF(bx, s.ground - u * 0.35, u * 1.1, u * 0.1));
    p.drawRect(QRectF(bx, s.ground - u * 0.62, u * 1.1, u * 0.08));
    p.setBrush(Ink);
    p.drawRect(QRectF(bx + u * 0.1, s.ground - u * 0.3, u * 0.06, u * 0.3));
    p.drawRect(QRectF(bx + u * 0.94, s.ground - u * 0.3, u * 0.06, u * 0.3));
    p.drawRect(QRectF(s.r.left() + s.r.width() * 0.58, s.ground - u * 1.5, u * 0.06, u * 1.5));
    p.setBrush(AmberLight);
    p.drawEllipse(QPointF(s.r.left() + s.r.width() * 0.58 + u * 0.03, s.ground - u * 1.55),
                  u * 0.14, u * 0.14);
    person(p, s.r.left() + s.r.width() * 0.45 + s.t * u * 0.25, s.ground + u * 0.25, u * 1.0, Coral,
           QColor(0x6A, 0x3A, 0x1A), s.t * 4);
    // A dog.
    const qreal dx = s.r.left() + s.r.width() * 0.52 + s.t * u * 0.25;
    // The dog moves at the walker's rate of 0.25 units, so the distance between them stays at 0.07
    // of the width.
    p.setBrush(QColor(0x9A, 0x6A, 0x3A));
    p.drawEllipse(QRectF(dx, s.ground + u * 0.05, u * 0.5, u * 0.22));
    p.drawEllipse(QPointF(dx + u * 0.52, s.ground + u * 0.05), u * 0.12, u * 0.11);
}

// The indoor counterpart of sky and hills: the horizon becomes the line where wall and floor meet.
// It has to be called first, as it covers the whole stage.
void interiorWall(QPainter& p, const Stage& s, const QColor& wall, const QColor& floor) {
    FillVertical(p, QRectF(s.r.left(), s.r.top(), s.r.width(), s.ground - s.r.top()),
                 wall.lighter(106), wall);
    FillVertical(p, QRectF(s.r.left(), s.ground, s.r.width(), s.r.bottom() - s.ground + 1), floor,
                 floor.darker(112));
    // The skirting board ends at the floor line and is painted over the foot of the wall.
    p.fillRect(QRectF(s.r.left(), s.ground - s.unit * 0.08, s.r.width(), s.unit * 0.08),
               wall.darker(125));
}

// Here w is the pane alone; the frame lies outside it. Rain replaces the sky of the variant with
// grey, otherwise the window shows the same sky colours as the outdoor scenes.
void window(QPainter& p, const QRectF& w, const Stage& s, bool rain) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF6, 0xF0, 0xE6));
    // The width is used for the vertical margins too, so the frame is equally thick on all sides.
    p.drawRect(
        w.adjusted(-w.width() * 0.06, -w.width() * 0.06, w.width() * 0.06, w.width() * 0.06));
    FillVertical(p, w, rain ? QColor(0x8A, 0x9B, 0xAE) : skyTop(s.variant),
                 rain ? QColor(0xB8, 0xC4, 0xD0) : skyBottom(s.variant));
    p.save();
    // Without the clip the cloud, the slanting drops and the foot of the tree, which lies below
    // the sill, would spill onto the wall.
    p.setClipRect(w);
    if (rain) {
        cloud(p, QPointF(w.center().x(), w.top() + w.height() * 0.25), w.width() * 0.45, 0.85);
        p.setPen(QPen(QColor(0xE8, 0xF0, 0xF8), qMax<qreal>(1, w.width() * 0.015)));
        for (int i = 0; i < 14; ++i) {
            // Steps of 37 modulo 100 scatter the drops over the pane (0, 37, 74, 11 and so on)
            // without a random source, so each drop keeps its column from frame to frame.
            const qreal x = w.left() + w.width() * ((i * 37) % 100) / 100.0;
            // Drops fall and start again within a band from 0.35 to 0.94 of the height. Drop 1 is
            // at 0.88 when the time is 0, and at 0.5 it has wrapped: (53 + 20) % 60 = 13, so 0.48.
            const qreal y = w.top() + w.height() * (0.35 + ((i * 53 + int(s.t * 40)) % 60) / 100.0);
            p.drawLine(QPointF(x, y), QPointF(x - w.width() * 0.03, y + w.height() * 0.08));
        }
    } else {
        cloud(p, QPointF(w.left() + w.width() * 0.35, w.top() + w.height() * 0.35),
              w.width() * 0.3);
        tree(p, w.left() + w.width() * 0.75, w.bottom() + w.height() * 0.1, w.height() * 0.8);
    }
    p.restore();
    // The bars are drawn after restore, so they lie over the weather and are not cut by the clip.
    p.setPen(QPen(QColor(0xF6, 0xF0, 0xE6), qMax<qreal>(2, w.width() * 0.04)));
    p.drawLine(QPointF(w.center().x(), w.top()), QPointF(w.center().x(), w.bottom()));
    p.drawLine(QPointF(w.left(), w.center().y()), QPointF(w.right(), w.center().y()));
}

void home(QPainter& p, const Stage& s) {
    interiorWall(p, s, QColor(0xE8, 0xD8, 0xC4), QColor(0xB5, 0x8B, 0x62));
    const qreal u = s.unit;
    // It always rains here, so the variant does not show in this scene.
    window(p, QRectF(s.r.left() + s.r.width() * 0.1, s.ground - u * 2.1, u * 1.6, u * 1.3), s,
           true);
    // Sofa.
    const qreal sx = s.r.left() + s.r.width() * 0.45;
    p.setPen(Qt::NoPen);
    p.setBrush(Teal);
    p.drawRoundedRect(QRectF(sx, s.ground - u * 1.1, u * 2.6, u * 0.7), u * 0.15, u * 0.15);
    p.setBrush(Teal.darker(115));
    // The seat is wider than the back and painted over its lower part, which makes it stand out in
    // front.
    p.drawRoundedRect(QRectF(sx - u * 0.15, s.ground - u * 0.7, u * 2.9, u * 0.5), u * 0.15,
                      u * 0.15);
    p.setBrush(Amber);
    p.drawRoundedRect(QRectF(sx + u * 0.2, s.ground - u * 0.95, u * 0.5, u * 0.35), 4, 4);
    // Lamp, plant, cat.
    const qreal lx = s.r.left() + s.r.width() * 0.88;
    p.setBrush(Ink);
    p.drawRect(QRectF(lx, s.ground - u * 1.6, u * 0.05, u * 1.6));
    p.setBrush(AmberLight);
    QPainterPath shade;
    // The shade is centred on the middle of the pole, 0.025 units right of lx, which explains the
    // uneven offsets on its two sides.
    shade.moveTo(lx - u * 0.3, s.ground - u * 1.5);
    shade.lineTo(lx - u * 0.15, s.ground - u * 1.85);
    shade.lineTo(lx + u * 0.2, s.ground - u * 1.85);
    shade.lineTo(lx + u * 0.35, s.ground - u * 1.5);
    shade.closeSubpath();
    p.drawPath(shade);
    p.setBrush(QColor(0x4E, 0x4E, 0x4E));
    // The cat lies across the upper edge of the sofa back, which is 1.1 units above the floor.
    p.drawEllipse(QRectF(sx + u * 1.6, s.ground - u * 1.25, u * 0.55, u * 0.3));
    p.drawEllipse(QPointF(sx + u * 2.18, s.ground - u * 1.2), u * 0.14, u * 0.13);
    person(p, sx + u * 1.0, s.ground - u * 0.1, u * 0.95, Coral, QColor(0x5A, 0x3A, 0x22));
}

void office(QPainter& p, const Stage& s) {
    interiorWall(p, s, QColor(0xD9, 0xE4, 0xEC), QColor(0x9C, 0xA5, 0xAE));
    const qreal u = s.unit;
    window(p, QRectF(s.r.left() + s.r.width() * 0.62, s.ground - u * 2.2, u * 2.2, u * 1.4), s,
           false);
    const qreal dx = s.r.left() + s.r.width() * 0.18;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA8, 0x7B, 0x55));
    p.drawRect(QRectF(dx, s.ground - u * 0.8, u * 2.6, u * 0.12));
    p.drawRect(QRectF(dx + u * 0.1, s.ground - u * 0.7, u * 0.1, u * 0.7));
    p.drawRect(QRectF(dx + u * 2.4, s.ground - u * 0.7, u * 0.1, u * 0.7));
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(dx + u * 0.9, s.ground - u * 1.45, u * 1.0, u * 0.62), 3, 3);
    p.setBrush(Sky);
    // The screen is inset by 0.06 units on all four sides, which leaves the dark casing as an even
    // border.
    p.drawRect(QRectF(dx + u * 0.96, s.ground - u * 1.39, u * 0.88, u * 0.5));
    p.setBrush(QColor(0x4F, 0x9A, 0x52));
    p.drawEllipse(QPointF(dx + u * 0.35, s.ground - u * 1.05), u * 0.22, u * 0.25);
    // The pot follows the leaves and covers their lower end.
    p.setBrush(Coral);
    p.drawRect(QRectF(dx + u * 0.22, s.ground - u * 0.95, u * 0.26, u * 0.16));
    person(p, dx + u * 1.4, s.ground + u * 0.05, u * 0.95, Navy, QColor(0x2E, 0x22, 0x1A));
    person(p, dx + u * 3.4, s.ground + u * 0.05, u * 1.0, Teal, QColor(0x8A, 0x5A, 0x2A), 0, false);
}

void beach(QPainter& p, const Stage& s) {
    sky(p, s);
    sun(p, s, 0.8, 0.3);
    clouds(p, s);
    const qreal u = s.unit;
    p.setPen(Qt::NoPen);
    // The sea runs from 0.4 units above the horizon to 0.2 below it and so hides the lower edge of
    // the sky. There are no hills here, hence the sea and the sand have to fill the ground.
    FillVertical(p, QRectF(s.r.left(), s.ground - u * 0.4, s.r.width(), u * 0.6),
                 QColor(0x3E, 0x8E, 0xC2), QColor(0x6C, 0xB8, 0xDE));
    p.setPen(QPen(White, qMax<qreal>(1, u * 0.04)));
    for (int i = 0; i < 6; ++i) {
        // Adding i to the time puts the six crests out of step, so each sways by up to 0.1 units
        // on its own.
        const qreal x = s.r.left() + s.r.width() * (i + 0.3) / 6 + qSin(s.t + i) * u * 0.1;
        p.drawLine(QPointF(x, s.ground - u * 0.2), QPointF(x + u * 0.3, s.ground - u * 0.2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xEE, 0xD9, 0xA6));
    // The sand starts 0.2 units lower but keeps the full height, so it runs past the lower edge
    // and is clipped there.
    p.drawRect(QRectF(s.r.left(), s.ground + u * 0.2, s.r.width(), s.r.bottom() - s.ground));
    // Boat.
    const qreal bx = s.r.left() + s.r.width() * 0.18 + s.t * u * 0.1;
    // Hull and sail share bx, which grows by 0.1 units for each 1.0 of time. The keel, 0.15 units
    // above the horizon, stays within the strip of sea.
    p.setBrush(Coral);
    QPainterPath hull;
    hull.moveTo(bx, s.ground - u * 0.35);
    hull.lineTo(bx + u * 0.9, s.ground - u * 0.35);
    hull.lineTo(bx + u * 0.7, s.ground - u * 0.15);
    hull.lineTo(bx + u * 0.15, s.ground - u * 0.15);
    hull.closeSubpath();
    p.drawPath(hull);
    p.setBrush(White);
    QPainterPath sail;
    sail.moveTo(bx + u * 0.45, s.ground - u * 1.1);
    sail.lineTo(bx + u * 0.45, s.ground - u * 0.4);
    sail.lineTo(bx + u * 0.85, s.ground - u * 0.4);
    sail.closeSubpath();
    p.drawPath(sail);
    // Umbrella and towel.
    const qreal ux = s.r.left() + s.r.width() * 0.62;
    p.setBrush(Ink);
    p.drawRect(QRectF(ux, s.ground - u * 0.9, u * 0.05, u * 1.3));
    QPainterPath top;
    top.moveTo(ux - u * 0.9, s.ground - u * 0.8);
    // The control point is at 1.6 units, so the canopy itself peaks halfway, at 1.2. It is painted
    // after the pole and hides its tip.
    top.quadTo(ux, s.ground - u * 1.6, ux + u * 0.95, s.ground - u * 0.8);
    top.closeSubpath();
    p.setBrush(Amber);
    p.drawPath(top);
    p.setBrush(Teal);
    p.drawRect(QRectF(ux + u * 0.3, s.ground + u * 0.35, u * 1.2, u * 0.2));
    person(p, ux - u * 0.6, s.ground + u * 0.5, u * 0.9, Sea, QColor(0xC0, 0x80, 0x30));
}

void city(QPainter& p, const Stage& s) {
    sky(p, s);
    sun(p, s, 0.5, 0.25);
    clouds(p, s);
    const qreal u = s.unit;
    const QColor walls[] = {QColor(0xC9, 0x8A, 0x6B), QColor(0x9F, 0xB4, 0xC8),
                            QColor(0xE0, 0xC0, 0x8A), QColor(0x8F, 0xA8, 0x8C),
                            QColor(0xD4, 0xA5, 0xA5)};
    qreal x = s.r.left();
    int i = 0;
    // Houses are set side by side until the right edge is passed; the last may stick out and is
    // clipped. Each pass advances x by at least 1.18 units, which ends the loop as long as the
    // unit is positive.
    while (x < s.r.right()) {
        // Widths cycle through 1.1, 1.5 and 1.9 units and heights through 1.4, 1.9, 2.4 and 2.9.
        // With five wall colours the same house returns only after 60.
        const qreal w = u * (1.1 + 0.4 * ((i * 7) % 3));
        const qreal h = u * (1.4 + 0.5 * ((i * 5) % 4));
        building(p, x, s.ground, w, h, walls[i % 5]);
        x += w + u * 0.08;
        ++i;
    }
    p.fillRect(QRectF(s.r.left(), s.ground, s.r.width(), s.r.bottom() - s.ground + 1),
               QColor(0x8C, 0x8F, 0x94));
    // A bus.
    const qreal bx = s.r.left() + s.r.width() * 0.25 + s.t * u * 0.4;
    // The bus body, windows and wheels are all placed from bx and move to the right together.
    p.setPen(Qt::NoPen);
    p.setBrush(Coral);
    p.drawRoundedRect(QRectF(bx, s.ground - u * 0.75, u * 2.4, u * 0.8), u * 0.15, u * 0.15);
    p.setBrush(QColor(0xE8, 0xF3, 0xFB));
    for (int k = 0; k < 4; ++k)
        p.drawRect(QRectF(bx + u * (0.15 + 0.55 * k), s.ground - u * 0.65, u * 0.4, u * 0.3));
    p.setBrush(Ink);
    p.drawEllipse(QPointF(bx + u * 0.5, s.ground + u * 0.05), u * 0.14, u * 0.14);
    p.drawEllipse(QPointF(bx + u * 1.9, s.ground + u * 0.05), u * 0.14, u * 0.14);
    person(p, s.r.left() + s.r.width() * 0.8, s.ground + u * 0.2, u * 0.95, Teal,
           QColor(0x33, 0x22, 0x11), s.t * 4, false);
}

void mountains(QPainter& p, const Stage& s) {
    sky(p, s);
    sun(p, s, 0.15, 0.3);
    clouds(p, s);
    const qreal u = s.unit;
    const QRectF& r = s.r;
    // Two ranges: the far one is paler and higher with four peaks, the near one has five, so its
    // peaks do not line up with those behind.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath m;
        m.moveTo(r.left(), s.ground);
        const int peaks = 4 + layer;
        for (int i = 0; i < peaks; ++i) {
            const qreal x0 = r.left() + r.width() * i / peaks;
            const qreal x1 = r.left() + r.width() * (i + 1) / peaks;
            const qreal top =
                s.ground - u * (layer ? 1.4 : 2.3) * (0.8 + 0.3 * ((i * 3 + layer) % 3) / 2.0);
            m.lineTo((x0 + x1) / 2, top);
            m.lineTo(x1, s.ground - u * 0.3);
        }
        m.lineTo(r.right(), s.ground);
        m.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(layer ? QColor(0x6E, 0x8C, 0xA8) : QColor(0x9A, 0xB0, 0xC6));
        p.drawPath(m);
        // Only the far range has snow. It is painted before the near range, which may then cover
        // parts of it.
        if (!layer) {
            p.setBrush(White);
            for (int i = 0; i < peaks; ++i) {
                const qreal x0 = r.left() + r.width() * i / peaks;
                const qreal x1 = r.left() + r.width() * (i + 1) / peaks;
                // This must give the same height as the formula for the far range above, or the
                // caps would come off their peaks.
                const qreal top = s.ground - u * 2.3 * (0.8 + 0.3 * ((i * 3) % 3) / 2.0);
                QPainterPath snow;
                const qreal cx = (x0 + x1) / 2;
                // The slope is the fall of the flank for each unit sideways, so depth / slope
                // places the right corner of the cap on the flank. With a unit of 50 and a half
                // width of 40, the fall is 77, the slope 1.925, and a depth of 17.5 lies 9.1 to
                // the side.
                const qreal slope = (s.ground - u * 0.3 - top) / ((x1 - x0) / 2);
                const qreal depth = u * 0.35;
                snow.moveTo(cx, top);
                snow.lineTo(cx + depth / slope, top + depth);
                // The middle of the lower edge is only 0.7 of the depth down, which gives the cap
                // a notch.
                snow.lineTo(cx, top + depth * 0.7);
                snow.lineTo(cx - depth / slope, top + depth);
                snow.closeSubpath();
                p.drawPath(snow);
            }
        }
    }
    p.fillRect(QRectF(r.left(), s.ground, r.width(), r.bottom() - s.ground + 1),
               QColor(0x7F, 0xAE, 0x6A));
    // The pines stand slightly below the horizon, on the meadow, with sizes cycling through 0.8,
    // 1.0 and 1.2 units.
    for (int i = 0; i < 7; ++i)
        pine(p, r.left() + r.width() * (0.05 + 0.14 * i), s.ground + u * 0.1,
             u * (0.8 + 0.2 * (i % 3)));
}

void classroom(QPainter& p, const Stage& s) {
    interiorWall(p, s, QColor(0xF0, 0xE6, 0xCF), QColor(0xA9, 0x82, 0x5C));
    const qreal u = s.unit;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x5E, 0x3C));
    const QRectF board(s.r.left() + s.r.width() * 0.25, s.ground - u * 2.3, u * 3.6, u * 1.5);
    // The frame is a larger rectangle under the board, showing 0.08 units on each side.
    p.drawRect(board.adjusted(-u * 0.08, -u * 0.08, u * 0.08, u * 0.08));
    p.setBrush(QColor(0x2F, 0x5D, 0x4A));
    p.drawRect(board);
    p.setPen(QPen(QColor(0xF0, 0xF0, 0xE8), qMax<qreal>(1, u * 0.04)));
    // The three chalk lines get shorter downwards, 2.3, 1.7 and 1.1 units, like lines of writing.
    for (int i = 0; i < 3; ++i)
        p.drawLine(
            QPointF(board.left() + u * 0.3, board.top() + u * (0.35 + 0.35 * i)),
            QPointF(board.left() + u * (2.6 - 0.6 * i), board.top() + u * (0.35 + 0.35 * i)));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const qreal dx = s.r.left() + s.r.width() * (0.08 + 0.32 * i);
        // The pupil is painted before the desk, so the desk top and legs pass in front. The desk
        // needs no new pen, because person restores the one set before the loop.
        person(p, dx + u * 0.6, s.ground + u * 0.1, u * 0.85, i == 1 ? Coral : Teal,
               QColor(0x44, 0x30, 0x20));
        p.setBrush(QColor(0xC8, 0x9B, 0x6A));
        p.drawRect(QRectF(dx, s.ground - u * 0.4, u * 1.4, u * 0.1));
        p.drawRect(QRectF(dx + u * 0.1, s.ground - u * 0.3, u * 0.08, u * 0.35));
        p.drawRect(QRectF(dx + u * 1.2, s.ground - u * 0.3, u * 0.08, u * 0.35));
    }
}

void shop(QPainter& p, const Stage& s) {
    sky(p, s);
    clouds(p, s);
    const qreal u = s.unit;
    // The house front covers the lower 0.7 of the sky, so only the top 0.3 stays visible and the
    // lower clouds are partly or wholly hidden.
    p.fillRect(QRectF(s.r.left(), s.r.top() + (s.ground - s.r.top()) * 0.3, s.r.width(),
                      (s.ground - s.r.top()) * 0.7 + 1),
               QColor(0xE9, 0xD6, 0xB8));
    p.fillRect(QRectF(s.r.left(), s.ground, s.r.width(), s.r.bottom() - s.ground + 1),
               QColor(0xB9, 0xB4, 0xAC));
    // The two passes differ in awning colour and goods: round loaves under the first, upright
    // books under the second.
    for (int i = 0; i < 2; ++i) {
        const qreal x = s.r.left() + s.r.width() * (0.08 + 0.5 * i);
        awning(p, QRectF(x, s.ground - u * 1.9, u * 3.0, u * 0.45), i ? Teal : Coral, Paper);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xA9, 0xD2, 0xE8));
        p.drawRect(QRectF(x + u * 0.2, s.ground - u * 1.3, u * 1.6, u * 1.0));
        p.setBrush(QColor(0x6E, 0x45, 0x2C));
        p.drawRect(QRectF(x + u * 2.1, s.ground - u * 1.3, u * 0.7, u * 1.3));
        // Goods in the window: loaves or books.
        for (int k = 0; k < 3; ++k) {
            p.setBrush(i ? QColor(0xC2, 0x4E, 0x3C) : QColor(0xD9, 0x9A, 0x4E));
            if (i)
                p.drawRect(
                    QRectF(x + u * (0.35 + 0.45 * k), s.ground - u * 0.75, u * 0.25, u * 0.4));
            else
                p.drawEllipse(
                    QRectF(x + u * (0.3 + 0.48 * k), s.ground - u * 0.6, u * 0.42, u * 0.24));
        }
    }
    person(p, s.r.left() + s.r.width() * 0.46 + s.t * u * 0.3, s.ground + u * 0.15, u * 1.0, Sea,
           QColor(0x3A, 0x2A, 0x1A), s.t * 4);
}

using SceneFn = std::function<void(QPainter&, const Stage&)>;
// The table is built on the first call and holds every scene that can be asked for. A new scene
// needs a function with this signature and an entry here; the three public functions then know it.
const std::map<QString, SceneFn>& scenes() {
    static const std::map<QString, SceneFn> table = {
        {"station", station},     {"cafe", cafe},           {"market", market}, {"park", park},
        {"home", home},           {"office", office},       {"beach", beach},   {"city", city},
        {"mountains", mountains}, {"classroom", classroom}, {"shop", shop},
    };
    return table;
}

} // namespace

// The names come out in alphabetical order, as the map is sorted by key, and not in the order of
// the table.
QStringList SceneNames() {
    QStringList names;
    for (const auto& [name, fn] : scenes())
        names << name;
    return names;
}

bool SceneExists(const QString& name) {
    return scenes().count(name) > 0;
}

// An unknown name paints nothing and reports nothing, so callers that must notice one should ask
// SceneExists. The return comes before save, which keeps save and restore paired.
void PaintScene(QPainter& p, const QRectF& r, const QString& name, int variant, double t) {
    const auto it = scenes().find(name);
    if (it == scenes().end()) return;
    p.save();
    Smooth(p);
    p.setClipRect(r);
    Stage s;
    s.r = r;
    // The horizon lies 0.74 of the height down, which leaves about a quarter of the picture for
    // the ground.
    s.ground = r.top() + r.height() * 0.74;
    // The size of things follows the height, but a very wide strip keeps them smaller.
    s.unit = qMin(r.height() * 0.34, r.width() * 0.14);
    s.variant = variant;
    s.t = t;
    it->second(p, s);
    p.restore();
}

// ---- Picture-comprehension pictures ----------------------------------------------------

namespace {

// Background shared by the item pictures: paper over the whole rectangle, then a rounded panel 6
// inside it with corners of radius 12.
void card(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    p.fillRect(r, Paper);
    const QRectF inner = r.adjusted(6, 6, -6, -6);
    QPainterPath clip;
    clip.addRoundedRect(inner, 12, 12);
    p.save();
    // The panel is filled as a plain rectangle, so this clip is what rounds its corners.
    p.setClipPath(clip);
    FillVertical(p, inner, top, bottom);
    p.restore();
    // The outline is drawn after restore, since the clip runs along its middle and would cut off
    // the outer half.
    p.setPen(QPen(PaperEdge, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, 12, 12);
}

// Draws one weather symbol over a strip of ground. The lengths follow the inner width, except for
// pens, flakes and some small offsets, which are fixed. An unknown kind leaves just the card and
// the ground.
void weather(QPainter& p, const QRectF& r, const QString& kind) {
    // These four kinds get a grey sky; sun and wind keep the blue one.
    const bool grey = kind == "rain" || kind == "storm" || kind == "snow" || kind == "cloud";
    card(p, r, grey ? QColor(0x9A, 0xA8, 0xB8) : QColor(0x7F, 0xB8, 0xE6),
         grey ? QColor(0xD4, 0xDC, 0xE4) : QColor(0xE4, 0xF1, 0xFA));
    // The same inset and radius as in card, so that the ground and the symbols keep to the rounded
    // panel. Change them in both places.
    const QRectF in = r.adjusted(6, 6, -6, -6);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(in, 12, 12);
    p.setClipPath(clip);
    const qreal groundY = in.top() + in.height() * 0.78;
    p.fillRect(QRectF(in.left(), groundY, in.width(), in.bottom() - groundY),
               kind == "snow" ? White : QColor(0x86, 0xBE, 0x6C));
    const QPointF c(in.center().x(), in.top() + in.height() * 0.32);
    const qreal u = in.width();
    if (kind == "sun") {
        p.setPen(QPen(QColor(0xFF, 0xC2, 0x3C), 5, Qt::SolidLine, Qt::RoundCap));
        // Twelve rays, 30 degrees apart, run from 0.26 to 0.36 of the width and so leave a gap
        // around the disc of 0.2.
        for (int i = 0; i < 12; ++i) {
            const qreal a = i * M_PI / 6;
            p.drawLine(c + QPointF(qCos(a), qSin(a)) * u * 0.26,
                       c + QPointF(qCos(a), qSin(a)) * u * 0.36);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xD4, 0x5C));
        p.drawEllipse(c, u * 0.2, u * 0.2);
    } else if (kind == "cloud") {
        cloud(p, c + QPointF(-u * 0.12, -u * 0.05), u * 0.42);
        cloud(p, c + QPointF(u * 0.15, u * 0.12), u * 0.46);
    } else if (kind == "rain" || kind == "storm" || kind == "snow") {
        cloud(p, c, u * 0.5, 1.0);
        if (kind == "rain") {
            p.setPen(QPen(QColor(0x3E, 0x7E, 0xC8), 3.5, Qt::SolidLine, Qt::RoundCap));
            // Nine slanting drops in columns from 0.15 to 0.87 of the width; i % 3 spreads them
            // over three rows.
            for (int i = 0; i < 9; ++i) {
                const qreal x = in.left() + in.width() * (0.15 + 0.09 * i);
                const qreal y = c.y() + u * (0.25 + 0.12 * (i % 3));
                p.drawLine(QPointF(x, y), QPointF(x - 4, y + 12));
            }
        } else if (kind == "snow") {
            p.setPen(QPen(White, 2.5, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 10; ++i) {
                // Here (i * 2) % 3 runs 0, 2, 1, so neighbouring flakes are at clearly different
                // heights.
                const QPointF f(in.left() + in.width() * (0.12 + 0.085 * i),
                                c.y() + u * (0.28 + 0.11 * ((i * 2) % 3)));
                // Three strokes through the same point, 60 degrees apart, make a flake with six
                // arms.
                for (int k = 0; k < 3; ++k) {
                    const qreal a = k * M_PI / 3;
                    p.drawLine(f - QPointF(qCos(a), qSin(a)) * 5,
                               f + QPointF(qCos(a), qSin(a)) * 5);
                }
            }
        } else {
            // The one kind left at this point is the storm. The bolt starts within the cloud,
            // which is already painted, so it seems to strike out of it.
            QPainterPath bolt;
            bolt.moveTo(c.x() + 6, c.y() + u * 0.15);
            bolt.lineTo(c.x() - 12, c.y() + u * 0.45);
            bolt.lineTo(c.x() + 2, c.y() + u * 0.45);
            bolt.lineTo(c.x() - 8, c.y() + u * 0.72);
            bolt.lineTo(c.x() + 18, c.y() + u * 0.36);
            bolt.lineTo(c.x() + 4, c.y() + u * 0.36);
            bolt.lineTo(c.x() + 16, c.y() + u * 0.15);
            bolt.closeSubpath();
            p.setPen(QPen(QColor(0xC8, 0x8A, 0x10), 1.5));
            p.setBrush(QColor(0xFF, 0xD4, 0x2C));
            p.drawPath(bolt);
        }
    } else if (kind == "wind") {
        // A bent tree, flying leaves and wind lines.
        p.setPen(QPen(QColor(0x7A, 0x55, 0x3A), 8, Qt::SolidLine, Qt::RoundCap));
        QPainterPath trunk;
        trunk.moveTo(in.left() + in.width() * 0.35, groundY);
        trunk.quadTo(in.left() + in.width() * 0.38, groundY - u * 0.3,
                     in.left() + in.width() * 0.55, groundY - u * 0.5);
        // The trunk is a stroked curve. With a brush set, Qt would also fill the area between the
        // curve and its chord.
        p.setBrush(Qt::NoBrush);
        p.drawPath(trunk);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x5E, 0x9E, 0x4E));
        p.drawEllipse(QPointF(in.left() + in.width() * 0.62, groundY - u * 0.6), u * 0.24,
                      u * 0.17);
        p.setBrush(QColor(0x8C, 0xC0, 0x4A));
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(in.left() + in.width() * (0.72 + 0.06 * i),
                                  in.top() + u * (0.35 + 0.09 * i)),
                          4, 2.5);
        p.setPen(QPen(White, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            QPainterPath w;
            const qreal y = in.top() + u * (0.22 + 0.14 * i);
            w.moveTo(in.left() + 10, y);
            // One control point lies 8 above the line and the other 8 below it, which bends each
            // gust into a flat S.
            w.cubicTo(in.left() + u * 0.35, y - 8, in.left() + u * 0.55, y + 8, in.left() + u * 0.8,
                      y - 2);
            p.drawPath(w);
        }
    }
    p.restore();
}

// Draws an alarm clock with hands at the given time. Hours may run from 0 to 23, as only their
// place on the twelve-hour dial matters.
void clockFace(QPainter& p, const QRectF& r, int hours, int minutes) {
    card(p, r, QColor(0xE8, 0xDD, 0xCB), QColor(0xD7, 0xC6, 0xAA));
    // The dial sits 6 below the middle to leave room for the bells.
    const QPointF c = r.center() + QPointF(0, 6);
    const qreal rad = r.width() * 0.36;
    p.setPen(QPen(Navy, 6));
    p.setBrush(White);
    p.drawEllipse(c, rad, rad);
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        // The marks at 12, 3, 6 and 9 start further in and are therefore longer.
        const qreal inner = i % 3 == 0 ? rad * 0.74 : rad * 0.84;
        // Angles count clockwise from twelve. As y grows downwards, (sin, -cos) gives (0, -1), the
        // top, for 0 and (1, 0), the right, for a quarter turn. The hands use the same form.
        p.drawLine(c + QPointF(qSin(a), -qCos(a)) * inner,
                   c + QPointF(qSin(a), -qCos(a)) * rad * 0.92);
    }
    const qreal minuteAngle = minutes * M_PI / 30;
    // The hour hand moves on with the minutes: 15:30 gives (3 + 0.5) * 30 = 105 degrees, halfway
    // between three and four.
    const qreal hourAngle = ((hours % 12) + minutes / 60.0) * M_PI / 6;
    p.setPen(QPen(Ink, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(qSin(hourAngle), -qCos(hourAngle)) * rad * 0.5);
    p.setPen(QPen(Coral, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(qSin(minuteAngle), -qCos(minuteAngle)) * rad * 0.78);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(c, 5, 5);
    // Bells on top: an alarm clock.
    p.setBrush(Navy);
    p.drawEllipse(c + QPointF(-rad * 0.7, -rad * 0.95), rad * 0.22, rad * 0.16);
    p.drawEllipse(c + QPointF(rad * 0.7, -rad * 0.95), rad * 0.22, rad * 0.16);
}

// Draws the cat upwards from feet, the middle of its lower edge. The ears end 1.12 sizes above
// that point, which callers have to allow for.
void catShape(QPainter& p, QPointF feet, qreal size, bool sitting = true) {
    const QColor fur(0x6B, 0x6B, 0x72);
    p.setPen(Qt::NoPen);
    p.setBrush(fur);
    if (sitting) {
        p.drawEllipse(QRectF(feet.x() - size * 0.3, feet.y() - size * 0.7, size * 0.6, size * 0.7));
        const QPointF head(feet.x(), feet.y() - size * 0.82);
        p.drawEllipse(head, size * 0.22, size * 0.2);
        // Each ear is an open line of three points; filling closes it to a triangle.
        QPainterPath ears;
        ears.moveTo(head + QPointF(-size * 0.2, -size * 0.05));
        ears.lineTo(head + QPointF(-size * 0.15, -size * 0.3));
        ears.lineTo(head + QPointF(-size * 0.03, -size * 0.15));
        ears.moveTo(head + QPointF(size * 0.2, -size * 0.05));
        ears.lineTo(head + QPointF(size * 0.15, -size * 0.3));
        ears.lineTo(head + QPointF(size * 0.03, -size * 0.15));
        p.drawPath(ears);
        p.setPen(QPen(fur, size * 0.08, Qt::SolidLine, Qt::RoundCap));
        // The tail is a stroke, so the brush is switched off to keep its curve from being filled.
        p.setBrush(Qt::NoBrush);
        QPainterPath tail;
        tail.moveTo(feet + QPointF(size * 0.25, -size * 0.1));
        tail.quadTo(feet + QPointF(size * 0.6, -size * 0.1),
                    feet + QPointF(size * 0.5, -size * 0.5));
        p.drawPath(tail);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF2, 0xD0, 0x4E));
        p.drawEllipse(head + QPointF(-size * 0.08, -size * 0.02), size * 0.04, size * 0.045);
        p.drawEllipse(head + QPointF(size * 0.08, -size * 0.02), size * 0.04, size * 0.045);
    }
}

// Shows where the cat is through the painting order: what is painted later stands in front. An
// unknown place leaves the card with an empty floor.
void catAndBox(QPainter& p, const QRectF& r, const QString& where) {
    card(p, r, QColor(0xF3, 0xE9, 0xD8), QColor(0xE6, 0xD6, 0xBC));
    const QRectF in = r.adjusted(6, 6, -6, -6);
    const qreal floorY = in.top() + in.height() * 0.82;
    p.fillRect(QRectF(in.left() + 2, floorY, in.width() - 4, in.bottom() - floorY - 2),
               QColor(0xC9, 0xA7, 0x7C));
    const qreal bw = in.width() * 0.5, bh = in.height() * 0.26;
    qreal boxX = in.center().x() - bw / 2;
    // The box moves to the left to make room: it ends at 0.58 of the width and the cat sits at
    // 0.78.
    if (where == "next") boxX = in.left() + in.width() * 0.08;
    const QRectF box(boxX, floorY - bh, bw, bh);
    const qreal catSize = in.height() * 0.36;
    // Draws the box in its fixed place, either with two flaps folded outwards or closed, with a
    // short line down from the middle of the lid.
    auto drawBox = [&](bool open) {
        p.setPen(QPen(QColor(0x8A, 0x5E, 0x34), 2));
        p.setBrush(QColor(0xD9, 0xA4, 0x62));
        p.drawRect(box);
        if (open) {
            p.setBrush(QColor(0xC2, 0x8C, 0x4E));
            QPainterPath flapL, flapR;
            flapL.moveTo(box.topLeft());
            flapL.lineTo(box.left() - bw * 0.18, box.top() - bh * 0.35);
            flapL.lineTo(box.left() + bw * 0.25, box.top() - bh * 0.35);
            flapL.lineTo(box.left() + bw * 0.3, box.top());
            flapR.moveTo(box.topRight());
            flapR.lineTo(box.right() + bw * 0.18, box.top() - bh * 0.35);
            flapR.lineTo(box.right() - bw * 0.25, box.top() - bh * 0.35);
            flapR.lineTo(box.right() - bw * 0.3, box.top());
            p.drawPath(flapL);
            p.drawPath(flapR);
        } else {
            p.drawLine(QPointF(box.center().x(), box.top()),
                       QPointF(box.center().x(), box.top() + bh * 0.35));
        }
    };
    if (where == "on") {
        drawBox(false);
        // The cat's feet are on the upper edge of the box.
        catShape(p, QPointF(box.center().x(), box.top()), catSize);
    } else if (where == "in") {
        // The cat's head and ears look out of the open box.
        catShape(p, QPointF(box.center().x(), box.top() + catSize * 0.45), catSize);
        p.setPen(QPen(QColor(0x8A, 0x5E, 0x34), 2));
        p.setBrush(QColor(0xD9, 0xA4, 0x62));
        p.drawRect(box);
        drawBox(true);
    } else if (where == "under") {
        // A table with the cat under it.
        const QRectF top(in.left() + in.width() * 0.12, floorY - in.height() * 0.5,
                         in.width() * 0.76, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9A, 0x68, 0x40));
        p.drawRect(top);
        p.drawRect(QRectF(top.left() + 6, top.bottom(), 7, floorY - top.bottom()));
        p.drawRect(QRectF(top.right() - 13, top.bottom(), 7, floorY - top.bottom()));
        // The smaller cat reaches about 0.34 of the panel height with its ears, well below the
        // table top at 0.5.
        catShape(p, QPointF(in.center().x(), floorY), catSize * 0.85);
    } else if (where == "behind") {
        // Only the ears and the tail show behind the box.
        catShape(p, QPointF(box.center().x() + bw * 0.1, floorY - bh * 0.55), catSize);
        drawBox(false);
    } else if (where == "next") {
        drawBox(false);
        catShape(p, QPointF(box.right() + in.width() * 0.2, floorY), catSize);
    }
}

// Lays the fruit on the plate in a front row of up to three and puts the rest in a second row
// above it.
void fruitPlate(QPainter& p, const QRectF& r, const QString& kind, int count) {
    card(p, r, QColor(0xE6, 0xF2, 0xE4), QColor(0xCF, 0xE3, 0xCB));
    const QRectF in = r.adjusted(6, 6, -6, -6);
    p.setPen(QPen(PaperEdge, 2));
    p.setBrush(White);
    p.drawEllipse(
        QRectF(in.left() + 8, in.top() + in.height() * 0.55, in.width() - 16, in.height() * 0.3));
    const QColor colours[] = {QColor(0xD6, 0x3A, 0x2F), QColor(0xA6, 0xC8, 0x48),
                              QColor(0xF3, 0x9C, 0x2B), QColor(0xF2, 0xD0, 0x3E)};
    // Any kind other than apple, pear or orange counts as a banana, so names should pass
    // ItemPictureExists first.
    const int index = kind == "apple" ? 0 : kind == "pear" ? 1 : kind == "orange" ? 2 : 3;
    const qreal size = in.width() * 0.17;
    for (int i = 0; i < count; ++i) {
        const int row = i < 3 ? 0 : 1;
        // Five pieces make rows of 3 and 2, six make 3 and 3.
        const int inRow = row == 0 ? qMin(count, 3) : count - 3;
        const int col = row == 0 ? i : i - 3;
        // Centres the row: with two pieces the offsets are -0.5 and 0.5 steps, with three -1, 0
        // and 1. A step is 1.55 sizes.
        const qreal x = in.center().x() + (col - (inRow - 1) / 2.0) * size * 1.55;
        const qreal y = in.top() + in.height() * (row == 0 ? 0.62 : 0.4);
        p.setPen(QPen(colours[index].darker(140), 1.5));
        p.setBrush(colours[index]);
        if (index == 3) {
            QPainterPath banana;
            banana.moveTo(x - size * 0.7, y - size * 0.3);
            // Two curves between the same tips, the outer one sagging more than the inner, enclose
            // a crescent.
            banana.quadTo(x, y + size * 0.9, x + size * 0.7, y - size * 0.3);
            banana.quadTo(x, y + size * 0.35, x - size * 0.7, y - size * 0.3);
            p.drawPath(banana);
        } else if (index == 1) {
            p.drawEllipse(QPointF(x, y), size * 0.5, size * 0.6);
            p.drawEllipse(QPointF(x, y - size * 0.55), size * 0.32, size * 0.36);
        } else {
            p.drawEllipse(QPointF(x, y), size * 0.6, size * 0.6);
        }
        p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 2));
        // The stalk starts at the upper edge of the fruit, which is higher for the pear with its
        // second ellipse than for the round ones.
        p.drawLine(QPointF(x, y - size * (index == 1 ? 0.9 : 0.6)),
                   QPointF(x + 2, y - size * (index == 1 ? 1.1 : 0.85)));
    }
}

} // namespace

// Checks the whole name, including the number ranges, and so guards PaintItemPicture, which does
// not check its parts. The patterns are compiled on the first call only.
bool ItemPictureExists(const QString& name) {
    static const QRegularExpression weatherRe("^weather_(sun|rain|snow|wind|cloud|storm)$");
    // Four digits on the 24-hour clock: clock_0745 and clock_2359 match, clock_2400 and clock_745
    // do not.
    static const QRegularExpression clockRe("^clock_([01][0-9]|2[0-3])([0-5][0-9])$");
    static const QRegularExpression catRe("^cat_(on|in|under|behind|next)$");
    static const QRegularExpression fruitRe("^fruit_(apple|pear|orange|banana)_([1-6])$");
    return weatherRe.match(name).hasMatch() || clockRe.match(name).hasMatch() ||
           catRe.match(name).hasMatch() || fruitRe.match(name).hasMatch();
}

// The part before the first underscore selects the painter and the rest supplies its arguments. An
// unknown first part paints nothing.
void PaintItemPicture(QPainter& p, const QRectF& r, const QString& name) {
    p.save();
    Smooth(p);
    // Splitting yields at least one part even for an empty name, so parts[0] exists. The later
    // parts are read with value, which gives an empty string when one is missing.
    const QStringList parts = name.split('_');
    if (parts[0] == "weather")
        weather(p, r, parts.value(1));
    else if (parts[0] == "clock")
        clockFace(p, r, parts.value(1).left(2).toInt(), parts.value(1).mid(2).toInt());
    else if (parts[0] == "cat")
        catAndBox(p, r, parts.value(1));
    else if (parts[0] == "fruit")
        fruitPlate(p, r, parts.value(1), parts.value(2).toInt());
    p.restore();
}

// Paints a card with a dashed frame, a question mark and the number below it. The distances are
// fixed, so the rectangle has to be clearly larger than the 20 taken off each side.
void PaintPlaceholder(QPainter& p, const QRectF& r, int number) {
    p.save();
    Smooth(p);
    card(p, r, Mix(Sky, White, 0.3), Sky);
    p.setPen(QPen(Navy, 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(20, 20, -20, -20), 10, 10);
    // Moving both edges up by 20 raises the question mark by 20, while lowering just the top edge
    // by 60 in the next call moves the number down by 30.
    Text(p, r.adjusted(0, -20, 0, -20), QStringLiteral("?"), Font(64, true), Navy, Qt::AlignCenter);
    Text(p, r.adjusted(0, 60, 0, 0), QString::number(number), Font(22, true), Sea, Qt::AlignCenter);
    p.restore();
}

// Paints a round badge whose colour and letter both follow from the person's number, so that a
// speaker looks the same wherever the badge appears.
void PaintSpeakerBadge(QPainter& p, const QRectF& r, int person) {
    static const QColor colours[] = {Coral, Teal, Amber, Sea, QColor(0x8E, 0x6C, 0xB8)};
    // Numbers outside 1 to 5 are clamped here and for the letter alike: 3 gives Amber and "C", 0
    // gives Coral and "A", and 7 gives the violet and "E".
    const QColor c = colours[(qBound(1, person, 5) - 1)];
    p.save();
    Smooth(p);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(c);
    // The inset of 0.5 keeps the outline, 1 wide, within the rectangle.
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // The letter takes 0.62 of the height, rounded down: a badge 20 high gets size 12.
    Text(p, r, QString(QChar('A' + qBound(1, person, 5) - 1)), Font(int(r.height() * 0.62), true),
         White, Qt::AlignCenter);
    p.restore();
}

} // namespace demo
