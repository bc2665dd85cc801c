/*
 * Draws small pictures with QPainter the first time each is asked for and keeps them for the rest
 * of the run. BuiltinPicture looks the name up in its map and on a miss calls make, which checks
 * the name and picks the drawing function. The drawing functions trust make for their argument:
 * the numbered marks index their colour tables with it directly. All coordinates are pixels of the
 * finished picture.
 */
#include "controls/builtin_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <map>

namespace {

const QColor kNavy(0x1f, 0x2a, 0x5a);
const QColor kAmber(0xf2, 0xa9, 0x00);
const QColor kGreen(0x2e, 0x9d, 0x4b);
const QColor kRed(0xd0, 0x21, 0x21);
const QColor kGrey(0x9a, 0x9a, 0x9a);

// Smooths curves, slanted lines and fractional edges. The progress pictures do without it, since
// their edges lie on whole pixels.
void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
}

// A rounded square in the level's colour with its digit.
QImage levelMark(int level) {
    static const QColor colours[] = {QColor(0x3b, 0xa5, 0x5c), QColor(0x2f, 0x7f, 0xc8),
                                     QColor(0xe0, 0x8a, 0x1e), QColor(0xc8, 0x32, 0x32)};
    QImage image = TransparentPicture(16, 16);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    // Levels count from 1 and the table from 0: "poz_3" gives level 3 and colours[2], the orange.
    // make lets only 1 to 4 through, which keeps the index within the four colours.
    p.setBrush(colours[level - 1]);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the digit inside the 16x16 mark whatever the screen
    // resolution.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(level));
    return image;
}

QImage practised(bool yes) {
    QImage image = TransparentPicture(16, 16);
    QPainter p(&image);
    prepare(p);
    if (yes) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
    } else {
        p.setPen(QPen(kGrey, 1.5));
        p.setBrush(Qt::white);
        // The outline is centred on the edge of the circle, so it reaches 0.75 pixel beyond it,
        // from 1.25 to 14.75, and still fits the 16 pixels.
        p.drawEllipse(QRectF(2, 2, 12, 12));
    }
    return image;
}

// Unit icons: 25x16, a navy badge with a simple sign of the kind of unit.
QImage unitIcon(const std::string& name) {
    // Every kind shares the badge and differs only in the sign; a name without a branch below
    // would leave the badge bare, so a new icon needs both a branch here and its name in make.
    QImage image = TransparentPicture(25, 16);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawRoundedRect(QRectF(0.5, 0.5, 24, 15), 3, 3);
    p.setBrush(Qt::NoBrush);
    QPen light(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The starting state for the signs is white lines without a fill; branches that need another
    // pen or a filled shape set their own.
    p.setPen(light);
    if (name == "zda_tek") { // a page of text
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 3, 9, 10));
        p.setPen(QPen(kNavy, 1));
        // Lines at y = 5, 7, 9 and 11, within the page that spans 3 to 13.
        for (int y = 5; y <= 11; y += 2)
            p.drawLine(QPointF(9.5, y), QPointF(15.5, y));
    } else if (name == "zda_ust") { // an ear: listening
        QPainterPath ear;
        // One open stroke: up from the lower left and over the top to (17, 8), then curling back
        // down to the lobe at (14, 13).
        ear.moveTo(10, 12);
        ear.cubicTo(8, 4, 17, 1, 17, 8);
        ear.cubicTo(17, 11, 14, 10, 14, 13);
        p.drawPath(ear);
    } else if (name == "zda_roz") { // lines of a sentence
        p.drawLine(QPointF(5, 5), QPointF(20, 5));
        p.drawLine(QPointF(5, 8), QPointF(17, 8));
        p.drawLine(QPointF(5, 11), QPointF(19, 11));
    } else if (name == "img_rpg") { // a picture: sun over a hill
        p.setPen(QPen(kAmber, 1.2));
        p.drawRect(QRectF(5, 3, 15, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        p.drawEllipse(QRectF(14, 4.5, 3.5, 3.5));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(6, 12.5), QPointF(10, 7), QPointF(14, 12.5)}));
    } else if (name == "img_dia") { // two speech bubbles
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(3, 2.5, 11, 7));
        // Painted second, so the amber bubble covers the white one where they overlap, between x =
        // 11 and 14.
        p.setBrush(kAmber);
        p.drawEllipse(QRectF(11, 6.5, 11, 7));
    } else if (name == "zda_dyk") { // typed lines and the cursor: writing what is heard
        p.drawLine(QPointF(5, 5), QPointF(15, 5));
        p.drawLine(QPointF(5, 8.5), QPointF(12, 8.5));
        p.drawLine(QPointF(5, 12), QPointF(9, 12));
        // Flat caps end the cursor at exactly 3 and 13; round ones would add 0.8 pixel at each
        // end.
        p.setPen(QPen(kAmber, 1.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(19, 3), QPointF(19, 13));
    } else if (name == "Img_otw") { // a pencil
        p.setPen(QPen(kAmber, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(8, 12), QPointF(17, 4));
        // The thin white tip carries on from the lower end of the amber shaft, at (8, 12).
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(6, 14), QPointF(8, 12));
    }
    return image;
}

// The information window's statistics marks, 16x16: a coloured square with a white sign for
// right answers, wrong answers, the percentage, the letters typed and the arrows.
QImage statisticsMark(int which) {
    static const QColor colours[] = {kGreen, kRed, QColor(0x2f, 0x7f, 0xc8), kNavy, kAmber};
    QImage image = TransparentPicture(16, 16);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    // Counts from 1 like the level marks: "stat_4" takes colours[3], navy. make admits only 1 to
    // 5.
    p.setBrush(colours[which - 1]);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 2, 2);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case 1: // right
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
        break;
    case 2: // wrong
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case 3: { // per cent
        // Thinner than the shared pen, to leave the 3-pixel circles a visible hole: 3 - 1.4 = 1.6
        // pixels across.
        p.setPen(QPen(Qt::white, 1.4));
        p.drawEllipse(QRectF(3.5, 3.5, 3, 3));
        p.drawEllipse(QRectF(9.5, 9.5, 3, 3));
        p.drawLine(QPointF(11.5, 4), QPointF(4.5, 12));
        break;
    }
    // The braces end the life of font within this case; without them the jump to default would
    // cross its initialisation, which C++ does not allow.
    case 4: { // letters
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("abc"));
        break;
    }
    // Reached only for 5, given the range make admits.
    default: // an arrow
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.drawPolyline(QPolygonF({QPointF(8.5, 4.5), QPointF(12, 8), QPointF(8.5, 11.5)}));
        break;
    }
    return image;
}

// All three states start from the same outlined box, so swapping one for another does not shift
// it; "img_normal" matches neither branch and stays empty.
QImage box(const std::string& name) {
    QImage image = TransparentPicture(16, 16);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(kNavy, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    if (name == "img_checked") {
        p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
    } else if (name == "img_bad") {
        p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    }
    return image;
}

QImage exclamation() {
    QImage image = TransparentPicture(12, 18);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(4, 1, 4, 11), 2, 2);
    // The dot starts at y = 13, one pixel below the bar, which ends at 12.
    p.drawEllipse(QRectF(4, 13, 4, 4));
    return image;
}

QImage progressFrame() {
    QImage image = TransparentPicture(79, 14);
    QPainter p(&image);
    p.setPen(kNavy);
    p.setBrush(Qt::white);
    // A one-pixel outline adds a pixel to the width and height given, so 78x13 fills the 79x14
    // picture exactly.
    p.drawRect(0, 0, 78, 13);
    return image;
}

QImage progressBar() {
    // Needs no transparent start, because the gradient below covers every pixel. With 2 pixels of
    // frame on each side, 75 + 4 = 79 and 10 + 4 = 14, the frame's size.
    QImage image(75, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 75, 0);
    gradient.setColorAt(0, QColor(0xc8, 0x32, 0x32));
    gradient.setColorAt(0.5, kAmber);
    gradient.setColorAt(1, kGreen);
    p.fillRect(image.rect(), gradient);
    return image;
}

QImage make(const std::string& name) {
    // The length is tested first, so name[4] exists and "poz_12" is refused; "poz_5" fails the
    // digit range. Names are compared with case, as "Img_otw" shows.
    if (name.size() == 5 && name.compare(0, 4, "poz_") == 0 && name[4] >= '1' && name[4] <= '4')
        return levelMark(name[4] - '0');
    if (name == "rob_yes") return practised(true);
    if (name == "rob_no") return practised(false);
    if (name == "zda_tek" || name == "zda_ust" || name == "zda_dyk" || name == "zda_roz" ||
        name == "img_rpg" || name == "img_dia" || name == "Img_otw")
        return unitIcon(name);
    if (name.size() == 6 && name.compare(0, 5, "stat_") == 0 && name[5] >= '1' && name[5] <= '5')
        return statisticsMark(name[5] - '0');
    if (name == "img_progress_back") return progressFrame();
    if (name == "img_progress") return progressBar();
    if (name == "img_normal" || name == "img_checked" || name == "img_bad") return box(name);
    if (name == "tmp_wykrzykniczek") return exclamation();
    // A null image, which BuiltinPicture stores like any other.
    return QImage();
}

} // namespace

QImage TransparentPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn over part
    // of it.
    image.fill(Qt::transparent);
    return image;
}

const QImage& BuiltinPicture(const std::string& name) {
    static std::map<std::string, QImage> drawn;
    auto found = drawn.find(name);
    // An unknown name is stored too, so make runs once for each name. Entries are never removed
    // and a std::map does not move them, so the returned reference stays valid as more pictures
    // are added.
    if (found == drawn.end()) found = drawn.emplace(name, make(name)).first;
    return found->second;
}
