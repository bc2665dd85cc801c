/*
 * Draws small one-colour icons by name from vector shapes. DrawIcon fits a 100 x 100 design square
 * into the middle of the caller's box, finds the drawer in a table built on first use and runs it
 * in those coordinates; names with the prefix "play_letter_" are handled before the table. The
 * drawers change pen and brush freely, because DrawIcon saves the painter's state before and
 * restores it afterwards. Within a drawer the order of calls matters: later shapes cover earlier
 * ones, and the helpers may leave their own pen and brush set.
 */
#include "demo_gen/icons.h"

#include "demo_gen/style.h"

#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <map>

namespace demo {

namespace {

// Icons are designed in a 100 x 100 square.
using Drawer = std::function<void(QPainter&, const QColor&)>;

// The width is in design units and grows with the icon. A stroke reaches half its width beyond its
// path, and round caps do so at the ends too, so shapes near the edge of the square need that
// margin.
QPen line(const QColor& c, qreal w = 8) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws the loudspeaker with two sound waves, optionally smaller and moved sideways to leave room
// for a badge. The painter is restored at the end, so callers go on in the unmoved square and must
// set their own pen.
void speaker(QPainter& p, const QColor& c, qreal dx = 0, qreal scale = 1) {
    p.save();
    p.translate(dx, 0);
    // Moving to the centre, scaling and moving back makes the icon shrink around (50, 50). The
    // shift dx was applied first and is therefore not scaled: with -6 and 0.9 the left edge at 14
    // lands on 50 - 32.4 - 6 = 11.6.
    p.translate(50, 50);
    p.scale(scale, scale);
    p.translate(-50, -50);
    QPainterPath body;
    body.moveTo(14, 38);
    body.lineTo(30, 38);
    body.lineTo(50, 20);
    body.lineTo(50, 80);
    body.lineTo(30, 62);
    body.lineTo(14, 62);
    body.closeSubpath();
    // An outline in the fill colour makes the body slightly larger and rounds its corners.
    p.setPen(line(c, 5));
    p.setBrush(c);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(line(c, 7));
    // Qt counts arc angles in sixteenths of a degree, from three o'clock and counterclockwise.
    // Starting at -60 and spanning 120 gives a wave that opens evenly to the right.
    p.drawArc(QRectF(46, 34, 22, 32), -60 * 16, 120 * 16);
    p.drawArc(QRectF(44, 22, 40, 56), -60 * 16, 120 * 16);
    p.restore();
}

// Draws a filled triangle whose tip lies exactly on the given point. The angle runs clockwise on
// the screen because y points down: 0 is right, 180 left and -40 up to the right. Pen and brush
// stay changed afterwards.
void arrowHead(QPainter& p, QPointF tip, qreal angleDeg, qreal size, const QColor& c) {
    QPainterPath head;
    const qreal a = qDegreesToRadians(angleDeg);
    const QPointF back(tip.x() - size * qCos(a), tip.y() - size * qSin(a));
    // This vector is at right angles to the direction, so the base is 1.2 times the size wide. A
    // tip at (84, 50) with angle 0 and size 26 has its base corners at (58, 65.6) and (58, 34.4).
    const QPointF n(-qSin(a) * size * 0.6, qCos(a) * size * 0.6);
    head.moveTo(tip);
    head.lineTo(back + n);
    head.lineTo(back - n);
    head.closeSubpath();
    p.setPen(line(c, 3));
    p.setBrush(c);
    p.drawPath(head);
}

// The font size is in design units like everything else, so the letter scales with the icon.
// Without a rectangle it is centred in the whole square.
void glyph(QPainter& p, const QColor& c, const QString& text, int px,
           QRectF r = QRectF(0, 0, 100, 100)) {
    style::Text(p, r, text, style::Font(px, true), c, Qt::AlignCenter);
}

// The table is built at the first call and kept for the life of the program, so the returned
// reference stays valid. A drawer that paints a closed shape has to set its brush itself, since at
// the start the painter still holds the caller's.
const std::map<QString, Drawer>& icons() {
    static const std::map<QString, Drawer> table = {
        {"check",
         [](QPainter& p, const QColor& c) {
             // A polyline is never filled, so no brush needs to be set.
             p.setPen(line(c, 13));
             p.drawPolyline(QPolygonF{QPointF(18, 52), QPointF(40, 74), QPointF(82, 28)});
         }},
        {"cross",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 12));
             p.drawLine(QPointF(26, 26), QPointF(74, 74));
             p.drawLine(QPointF(74, 26), QPointF(26, 74));
         }},
        {"play",
         [](QPainter& p, const QColor& c) {
             QPainterPath t;
             t.moveTo(32, 20);
             t.lineTo(80, 50);
             t.lineTo(32, 80);
             t.closeSubpath();
             p.setPen(line(c, 6));
             p.setBrush(c);
             p.drawPath(t);
         }},
        {"stop",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(c);
             p.drawRoundedRect(QRectF(26, 26, 48, 48), 5, 5);
         }},
        {"pause",
         [](QPainter& p, const QColor& c) {
             // Without an outline the bars keep their exact width of 17 and the gap of 14 between
             // them.
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(26, 22, 17, 56), 4, 4);
             p.drawRoundedRect(QRectF(57, 22, 17, 56), 4, 4);
         }},
        {"up",
         [](QPainter& p, const QColor& c) {
             QPainterPath t;
             t.moveTo(50, 24);
             t.lineTo(80, 66);
             t.lineTo(20, 66);
             t.closeSubpath();
             p.setPen(line(c, 8));
             p.setBrush(c);
             p.drawPath(t);
         }},
        {"down",
         [](QPainter& p, const QColor& c) {
             // The "up" triangle mirrored at y = 50: 24 becomes 76 and 66 becomes 34.
             QPainterPath t;
             t.moveTo(50, 76);
             t.lineTo(80, 34);
             t.lineTo(20, 34);
             t.closeSubpath();
             p.setPen(line(c, 8));
             p.setBrush(c);
             p.drawPath(t);
         }},
        {"speaker", [](QPainter& p, const QColor& c) { speaker(p, c); }},
        {"speaker_model",
         [](QPainter& p, const QColor& c) {
             // Shrunk and moved left so that the badge with the letter fits into the upper right
             // corner.
             speaker(p, c, -6, 0.9);
             p.setPen(line(c, 5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(70, 8, 24, 24));
             glyph(p, c, "A", 17, QRectF(70, 8, 24, 24));
         }},
        {"speaker_own",
         [](QPainter& p, const QColor& c) {
             speaker(p, c, -6, 0.9);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(74, 6, 16, 16));
             // The pie covers the upper half of its ellipse, from y = 22 to 35, and so forms
             // shoulders right below the head, which ends at 22.
             p.drawPie(QRectF(68, 22, 28, 26), 0, 180 * 16);
         }},
        {"mic",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 7));
             p.setBrush(c);
             p.drawRoundedRect(QRectF(38, 12, 24, 46), 12, 12);
             p.setBrush(Qt::NoBrush);
             // Starting at 180 degrees and spanning another 180 gives the lower half of the
             // ellipse. Its lowest point is y = 72, where the stand begins.
             p.drawArc(QRectF(26, 28, 48, 44), 180 * 16, 180 * 16);
             p.drawLine(QPointF(50, 72), QPointF(50, 86));
             p.drawLine(QPointF(36, 88), QPointF(64, 88));
         }},
        {"book",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             // The two pages mirror each other at x = 50 and share the ends of the spine, (50, 28)
             // and (50, 82). A change to one page needs the mirrored change in the other.
             QPainterPath left, right;
             left.moveTo(50, 28);
             left.cubicTo(40, 20, 24, 20, 14, 24);
             left.lineTo(14, 78);
             left.cubicTo(24, 74, 40, 74, 50, 82);
             right.moveTo(50, 28);
             right.cubicTo(60, 20, 76, 20, 86, 24);
             right.lineTo(86, 78);
             right.cubicTo(76, 74, 60, 74, 50, 82);
             p.drawPath(left);
             p.drawPath(right);
             p.drawLine(QPointF(50, 28), QPointF(50, 82));
             p.setPen(line(c, 3.5));
             for (int i = 0; i < 3; ++i) {
                 p.drawLine(QPointF(22, 36 + 12 * i), QPointF(42, 36 + 12 * i));
                 p.drawLine(QPointF(58, 36 + 12 * i), QPointF(78, 36 + 12 * i));
             }
         }},
        {"repeat",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 8));
             p.setBrush(Qt::NoBrush);
             // The arc runs from 40 to 320 degrees and leaves a gap of 80 on the right, with the
             // arrow head at its upper end.
             p.drawArc(QRectF(20, 20, 60, 60), 40 * 16, 280 * 16);
             arrowHead(p, QPointF(76, 22), -40, 20, c);
         }},
        {"printer",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(30, 14, 40, 24));
             p.setBrush(c);
             p.drawRoundedRect(QRectF(14, 38, 72, 32), 6, 6);
             // The sheet is filled with white to hide the part of the body it overlaps, between y
             // = 58 and 70, so it must be drawn after the body. It is the only part of this icon
             // not in the given colour.
             p.setBrush(style::White);
             p.drawRect(QRectF(30, 58, 40, 28));
             p.setPen(line(c, 4));
             p.drawLine(QPointF(37, 68), QPointF(63, 68));
             p.drawLine(QPointF(37, 77), QPointF(58, 77));
         }},
        {"back",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 10));
             // The shaft stops at x = 30, inside the head that reaches from 16 to 42, so its round
             // end is covered and the tip stays sharp.
             p.drawLine(QPointF(78, 50), QPointF(30, 50));
             arrowHead(p, QPointF(16, 50), 180, 26, c);
         }},
        {"next",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 10));
             p.drawLine(QPointF(22, 50), QPointF(70, 50));
             arrowHead(p, QPointF(84, 50), 0, 26, c);
         }},
        {"contents",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Dot and bar of a row share their middle at y = 24 + 18 * i, so the four rows lie at
             // 24, 42, 60 and 78.
             for (int i = 0; i < 4; ++i) {
                 p.drawEllipse(QRectF(16, 19 + 18 * i, 10, 10));
                 p.drawRoundedRect(QRectF(34, 20 + 18 * i, 50, 8), 4, 4);
             }
         }},
        {"info",
         [](QPainter& p, const QColor& c) {
             // The ring is drawn with the pen alone, the dot and stem below with the brush alone.
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(14, 14, 72, 72));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(44, 26, 12, 12));
             p.drawRoundedRect(QRectF(44, 44, 12, 30), 4, 4);
         }},
        {"help", [](QPainter& p, const QColor& c) { glyph(p, c, "?", 78); }},
        {"close",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 14));
             p.drawLine(QPointF(28, 28), QPointF(72, 72));
             p.drawLine(QPointF(72, 28), QPointF(28, 72));
         }},
        {"digit1", [](QPainter& p, const QColor& c) { glyph(p, c, "1", 70); }},
        {"digit2", [](QPainter& p, const QColor& c) { glyph(p, c, "2", 70); }},
        {"digit3", [](QPainter& p, const QColor& c) { glyph(p, c, "3", 70); }},
        {"digit4", [](QPainter& p, const QColor& c) { glyph(p, c, "4", 70); }},
        {"document",
         [](QPainter& p, const QColor& c) {
             QPainterPath page;
             page.moveTo(24, 10);
             page.lineTo(62, 10);
             page.lineTo(78, 26);
             page.lineTo(78, 90);
             page.lineTo(24, 90);
             page.closeSubpath();
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             p.drawPath(page);
             p.setPen(line(c, 5));
             // The lines lie at y = 36, 49, 62 and 75; the last one is shorter, like the end of a
             // paragraph.
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(34, 36 + 13 * i), QPointF(i == 3 ? 56 : 68, 36 + 13 * i));
         }},
        {"film",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(12, 30, 76, 54), 6, 6);
             p.setBrush(c);
             QPainterPath clap;
             clap.moveTo(12, 28);
             clap.lineTo(84, 12);
             clap.lineTo(86, 22);
             clap.lineTo(14, 38);
             clap.closeSubpath();
             p.drawPath(clap);
             QPainterPath tri;
             tri.moveTo(42, 44);
             tri.lineTo(64, 57);
             tri.lineTo(42, 70);
             tri.closeSubpath();
             p.drawPath(tri);
         }},
        {"sentences",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             QPainterPath bubble;
             bubble.addRoundedRect(QRectF(10, 14, 80, 56), 14, 14);
             p.drawPath(bubble);
             // The tail starts and ends at y = 70, the lower edge of the bubble, and stays open
             // there so that it joins the outline.
             p.drawPolyline(QPolygonF{QPointF(28, 70), QPointF(24, 88), QPointF(44, 70)});
             p.setPen(line(c, 6));
             p.drawLine(QPointF(24, 32), QPointF(76, 32));
             p.drawLine(QPointF(24, 44), QPointF(70, 44));
             p.drawLine(QPointF(24, 56), QPointF(56, 56));
         }},
        {"headphones",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 8));
             p.setBrush(Qt::NoBrush);
             // The upper half of the circle ends at y = 48 on both sides, just above the ear
             // pieces, which begin at 50.
             p.drawArc(QRectF(16, 14, 68, 68), 0, 180 * 16);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(12, 50, 16, 32), 6, 6);
             p.drawRoundedRect(QRectF(72, 50, 16, 32), 6, 6);
         }},
        {"bubbles",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(8, 12, 56, 38), 12, 12);
             p.drawPolyline(QPolygonF{QPointF(20, 50), QPointF(16, 64), QPointF(32, 50)});
             // The second bubble is filled and drawn later, so it covers the corner of the first
             // where they overlap.
             p.setBrush(c);
             p.drawRoundedRect(QRectF(38, 46, 54, 36), 12, 12);
             QPainterPath tail;
             // QPainter fills an open path as if it were closed. The base at y = 80 lies inside
             // the bubble, which ends at 82, so no gap shows.
             tail.moveTo(76, 80);
             tail.lineTo(84, 94);
             tail.lineTo(64, 80);
             p.drawPath(tail);
         }},
        {"chart",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.drawLine(QPointF(14, 86), QPointF(88, 86));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // All three bars end at y = 82, for instance 54 + 28, just above the axis; to change
             // a height, change the top by the same amount.
             p.drawRoundedRect(QRectF(20, 54, 14, 28), 3, 3);
             p.drawRoundedRect(QRectF(43, 30, 14, 52), 3, 3);
             p.drawRoundedRect(QRectF(66, 14, 14, 68), 3, 3);
         }},
        {"calendar",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(14, 20, 72, 66), 8, 8);
             p.setBrush(c);
             p.drawRect(QRectF(14, 20, 72, 16));
             p.drawLine(QPointF(32, 12), QPointF(32, 26));
             p.drawLine(QPointF(68, 12), QPointF(68, 26));
             p.setBrush(Qt::NoBrush);
             p.setPen(line(c, 6));
             // The arc runs from 60 to 350 degrees; the gap of 70 at the upper right is where the
             // arrow head goes.
             p.drawArc(QRectF(34, 44, 32, 32), 60 * 16, 290 * 16);
             arrowHead(p, QPointF(60, 45), -20, 12, c);
         }},
        {"user_plus",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(22, 14, 30, 30));
             // Only the upper half of the ellipse is drawn, from y = 50 to 80, so nothing leaves
             // the square although the rectangle reaches to 110.
             p.drawPie(QRectF(8, 50, 58, 60), 0, 180 * 16);
             p.setPen(line(c, 9));
             p.drawLine(QPointF(78, 30), QPointF(78, 62));
             p.drawLine(QPointF(62, 46), QPointF(94, 46));
         }},
        {"flag",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 7));
             p.drawLine(QPointF(26, 12), QPointF(26, 90));
             p.setBrush(c);
             QPainterPath f;
             f.moveTo(28, 16);
             f.cubicTo(44, 8, 58, 26, 80, 16);
             f.lineTo(80, 52);
             f.cubicTo(58, 62, 44, 44, 28, 52);
             f.closeSubpath();
             // The cloth gets a thinner outline than the pole, and its left edge at x = 28 lies
             // within the pole's stroke, so no gap appears between them.
             p.setPen(line(c, 3));
             p.drawPath(f);
         }},
        {"shuffle",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 7));
             p.setBrush(Qt::NoBrush);
             QPainterPath a, b;
             a.moveTo(12, 30);
             a.cubicTo(40, 30, 50, 70, 76, 70);
             b.moveTo(12, 70);
             b.cubicTo(40, 70, 50, 30, 76, 30);
             p.drawPath(a);
             p.drawPath(b);
             // The heads reach from x = 72 to 90 and cover the ends of the curves at 76.
             arrowHead(p, QPointF(90, 30), 0, 18, c);
             arrowHead(p, QPointF(90, 70), 0, 18, c);
         }},
        {"wave",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             const qreal heights[] = {14, 30, 52, 36, 66, 44, 24, 40, 18};
             // The count must match the list of heights. The strokes stand at x = 14 to 86 and are
             // centred on y = 50, so a height of 66 runs from 17 to 83.
             for (int i = 0; i < 9; ++i) {
                 const qreal x = 14 + i * 9;
                 p.drawLine(QPointF(x, 50 - heights[i] / 2), QPointF(x, 50 + heights[i] / 2));
             }
         }},
        {"eye",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             QPainterPath e;
             e.moveTo(10, 50);
             // A quadratic curve reaches only halfway to its control point: with the control at y
             // = 10 the lid peaks at 30, and the lower one at 70, which leaves room around the
             // pupil.
             e.quadTo(50, 10, 90, 50);
             e.quadTo(50, 90, 10, 50);
             p.drawPath(e);
             p.setBrush(c);
             p.drawEllipse(QRectF(38, 38, 24, 24));
         }},
        {"trash",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             p.setBrush(Qt::NoBrush);
             p.drawLine(QPointF(18, 26), QPointF(82, 26));
             p.drawLine(QPointF(40, 16), QPointF(60, 16));
             QPainterPath can;
             // The can is left open at the top, where the separate line of the lid closes it to
             // the eye.
             can.moveTo(26, 30);
             can.lineTo(32, 88);
             can.lineTo(68, 88);
             can.lineTo(74, 30);
             p.drawPath(can);
             p.drawLine(QPointF(44, 42), QPointF(44, 76));
             p.drawLine(QPointF(56, 42), QPointF(56, 76));
         }},
        {"play_all",
         [](QPainter& p, const QColor& c) {
             p.setPen(line(c, 6));
             for (int i = 0; i < 3; ++i)
                 p.drawLine(QPointF(10, 26 + 22 * i), QPointF(40, 26 + 22 * i));
             QPainterPath t;
             // The tip at y = 48 is level with the middle one of the three lines, which lie at 26,
             // 48 and 70.
             t.moveTo(52, 22);
             t.lineTo(90, 48);
             t.lineTo(52, 74);
             t.closeSubpath();
             p.setBrush(c);
             p.drawPath(t);
         }},
    };
    return table;
}

} // namespace

// Draws the icon centred in the box and returns true. An unknown name draws nothing and returns
// false, and the painter comes back unchanged in both cases.
bool DrawIcon(QPainter& p, const QString& name, const QRectF& box, const QColor& color) {
    p.save();
    style::Smooth(p);
    // The shorter side decides, so icons are never stretched. In a box of 60 x 40 at the origin
    // the side is 40, the square starts at (10, 0) and the scale is 0.4, which puts the design
    // centre (50, 50) on (30, 20).
    const qreal side = qMin(box.width(), box.height());
    p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p.scale(side / 100.0, side / 100.0);
    bool known = true;
    // Whatever follows the prefix is accepted, so these names always count as known and need no
    // entry in the table.
    if (name.startsWith(QStringLiteral("play_letter_"))) {
        // Play with one person: a small triangle and the person's letter.
        QPainterPath t;
        t.moveTo(8, 30);
        t.lineTo(36, 50);
        t.lineTo(8, 70);
        t.closeSubpath();
        p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(color);
        p.drawPath(t);
        // The prefix is 12 characters long, so "play_letter_B" leaves "B", which is centred in the
        // 66 units to the right of the triangle.
        glyph(p, color, name.mid(12), 70, QRectF(34, 0, 66, 100));
    } else if (const auto it = icons().find(name); it != icons().end()) {
        it->second(p, color);
    } else {
        known = false;
    }
    // Reached on all three branches, so each save above has its restore.
    p.restore();
    return known;
}

} // namespace demo
