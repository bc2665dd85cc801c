/*
 * Paints small pictures with QPainter on first use and hands out references to the same images
 * afterwards. The helpers in the unnamed namespace each draw on a transparent image and return it
 * by value; the public functions keep the results in function-local statics, so a returned
 * reference stays valid while the program runs. Numbers out of range get a null image. Pictures
 * with a letter or a question mark draw text, which in Qt needs the application object to exist
 * before the first call.
 */
#include "exercises/dialogue_pictures.h"

#include "controls/builtin_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

const QColor kNavy(0x23, 0x3D, 0x63);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kRecord(0xD0, 0x21, 0x21);
const QColor kModel(0x2F, 0x6F, 0xB8);
const QColor kOwn(0xE0, 0x8A, 0x1E);

// The same colours as the badges of the printed dialogues, so the screen and the paper agree.
const QColor kSpeakerColours[] = {QColor(0xE0, 0x6C, 0x4F), QColor(0x2A, 0x9D, 0x8F),
                                  QColor(0xF2, 0xA5, 0x41), QColor(0x3C, 0x6E, 0x9F),
                                  QColor(0x8E, 0x6C, 0xB8)};

QFont boldFont(int pixelSize) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Expects 1 to 5: the number indexes the five colours without a test, and DialogueSpeakerPicture
// keeps to that range. The letter is counted from A, so speaker 3 gets 'A' + 2, a C.
QImage speakerFace(int speaker) {
    const QColor colour = kSpeakerColours[speaker - 1];
    QImage image = TransparentPicture(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    // The half-pixel inset centres the 1-pixel pen on the outer pixels: the shape runs from 0.5 to
    // 19.5 and its outline fills 0 to 20, neither blurred across two pixels nor clipped.
    p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    p.setFont(boldFont(12));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString(QChar('A' + speaker - 1)));
    return image;
}

QImage questionMark() {
    QImage image = TransparentPicture(26, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xA9, 0xBD, 0xD6), 1));
    p.setBrush(QColor(0xE6, 0xEE, 0xF8));
    p.drawRoundedRect(QRectF(0.5, 0.5, 25, 17), 4, 4);
    p.setFont(boldFont(15));
    p.setPen(kNavy);
    p.drawText(QRectF(0, 0, 26, 18), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

QImage translationBox(int height) {
    QImage image = TransparentPicture(652, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xD9, 0xC2, 0x6A), 1));
    p.setBrush(QColor(0xFF, 0xF8, 0xD2));
    p.drawRoundedRect(QRectF(0.5, 0.5, 651, height - 1), 6, 6);
    return image;
}

QImage wordPanel() {
    QImage image = TransparentPicture(535, 74);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8F, 0xA3, 0xBF), 1));
    p.setBrush(QColor(0xEC, 0xF0, 0xF6));
    p.drawRoundedRect(QRectF(0.5, 0.5, 534, 73), 6, 6);
    return image;
}

QImage microphone(bool recording) {
    const QColor colour = recording ? kRecord : kGrey;
    QImage image = TransparentPicture(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The capsule, then the cradle around its lower half and the stand.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(6, 1.5, 6, 10), 3, 3);
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 and sweeping another 180 draws the lower half, a cup open at the top.
    p.drawArc(QRectF(3.5, 4, 11, 10), 180 * 16, 180 * 16);
    p.drawLine(QPointF(9, 14), QPointF(9, 16.5));
    p.drawLine(QPointF(6, 16.5), QPointF(12, 16.5));
    return image;
}

QImage loudspeaker() {
    QImage image = TransparentPicture(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kModel);
    p.drawPolygon(QPolygonF({QPointF(1.5, 6.5), QPointF(5, 6.5), QPointF(9.5, 2.5),
                             QPointF(9.5, 15.5), QPointF(5, 11.5), QPointF(1.5, 11.5)}));
    // Two sound waves.
    p.setPen(QPen(kModel, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Each wave sweeps from 50 degrees below the horizontal to 50 above it, on the right side of
    // its ellipse, so both waves curve round the loudspeaker.
    p.drawArc(QRectF(7, 5.5, 6, 7), -50 * 16, 100 * 16);
    p.drawArc(QRectF(7, 2.5, 10, 13), -50 * 16, 100 * 16);
    return image;
}

QImage head() {
    QImage image = TransparentPicture(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kOwn);
    p.drawEllipse(QRectF(5, 1.5, 8, 8));
    // The shoulders: the top half of a wide rounded shape, cut off by the picture's bottom.
    QPainterPath shoulders;
    shoulders.moveTo(1.5, 17);
    shoulders.cubicTo(1.5, 11.5, 5, 10.5, 9, 10.5);
    shoulders.cubicTo(13, 10.5, 16.5, 11.5, 16.5, 17);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    return image;
}

} // namespace

const QImage& DialogueSpeakerPicture(int speaker) {
    // All five faces are drawn on the first call, even when that call asks for a number out of
    // range. C++ runs the initialiser of such a static once.
    static const std::array<QImage, 5> faces = [] {
        std::array<QImage, 5> drawn;
        for (int i = 0; i < 5; ++i)
            drawn[i] = speakerFace(i + 1);
        return drawn;
    }();
    static const QImage none;
    if (speaker < 1 || speaker > 5) return none;
    return faces[speaker - 1];
}

const QImage& DialogueQuestionPicture() {
    static const QImage picture = questionMark();
    return picture;
}

const QImage& TranslationBoxPicture(int size) {
    // The order small, medium, big is what size indexes. The heights match those TDialogi_Form
    // gives Image6 for each size, so a change here needs the same change there.
    static const std::array<QImage, 3> boxes = {translationBox(62), translationBox(97),
                                                translationBox(212)};
    static const QImage none;
    if (size < 0 || size > 2) return none;
    return boxes[size];
}

const QImage& WordPanelPicture() {
    static const QImage panel = wordPanel();
    return panel;
}

const QImage& LineRecordPicture(bool recording) {
    static const QImage idle = microphone(false);
    static const QImage active = microphone(true);
    return recording ? active : idle;
}

const QImage& LineSwitchPicture(bool own) {
    static const QImage model = loudspeaker();
    static const QImage learner = head();
    return own ? learner : model;
}
