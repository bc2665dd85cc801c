/*
 * Holds the fixed table of button pictures and paints them, along with the numbered tabs. A caller
 * takes an entry from the table and hands it to DrawButtonStrip together with its wording. That
 * calls drawFrame twice, plain and lit, and copies both smooth-edged frames into a single strip
 * without alpha, where a key colour stands for transparency. The entry's look picks shape,
 * gradient and icon size, while the lit state changes only colours, so both frames have the same
 * layout. Tabs are painted directly onto an opaque background and use neither the table nor the
 * key colour.
 */
#include "demo_gen/buttons.h"

#include "demo_gen/icons.h"
#include "demo_gen/style.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace demo {

using Look = ButtonPicture::Look;

// The table is built on the first call and then shared, so the returned reference stays valid for
// the rest of the run. Position matters as well as name: insert, remove or move an entry and the
// ones after it shift in the shared list. The entries with a label key are exactly those marked as
// language pictures, and all of them are pills, the only look that draws a label.
const std::vector<ButtonPicture>& ButtonPictures() {
    static const std::vector<ButtonPicture> list = {
        {"ok2", false, 33, 33, Look::Tile, "check", {}},
        {"anuluj2", false, 33, 33, Look::Tile, "cross", {}},
        {"play", false, 22, 22, Look::Tile, "play", {}},
        {"stop", false, 22, 22, Look::Tile, "stop", {}},
        {"strz_up", false, 24, 24, Look::Tile, "up", {}},
        {"strz_dn", false, 24, 24, Look::Tile, "down", {}},
        {"Pause", false, 22, 22, Look::Tile, "pause", {}},
        {"Glosnik2", false, 33, 33, Look::Tile, "speaker", {}},
        {"ok_duzy", false, 66, 40, Look::Pill, "check", {}},
        {"sprawdz_rozum", false, 80, 33, Look::Pill, "check", {}},
        {"mikrof2", false, 33, 33, Look::Tile, "mic", {}},
        {"slownik2", false, 33, 33, Look::Tile, "book", {}},
        {"repeat_cw", false, 33, 33, Look::Tile, "repeat", {}},
        {"podr_druk2", false, 40, 40, Look::Tile, "printer", {}},
        {"podr_back2", false, 40, 40, Look::Tile, "back", {}},
        {"op_gora", false, 20, 20, Look::Round, "up", {}},
        {"op_dol", false, 20, 20, Look::Round, "down", {}},
        {"info2_rozum", false, 33, 33, Look::Tile, "info", {}},
        {"nagr_a", false, 22, 22, Look::Tile, "digit1", {}},
        {"nagr_b", false, 22, 22, Look::Tile, "digit2", {}},
        {"nagr_c", false, 22, 22, Look::Tile, "digit3", {}},
        {"nagr_d", false, 22, 22, Look::Tile, "digit4", {}},
        {"m_subj", false, 80, 80, Look::Module, "document", {}},
        {"m_video", false, 80, 80, Look::Module, "film", {}},
        {"m_sent", false, 80, 80, Look::Module, "sentences", {}},
        {"m_rec", false, 80, 80, Look::Module, "headphones", {}},
        {"m_conv", false, 80, 80, Look::Module, "bubbles", {}},
        {"cw_back", false, 60, 24, Look::Pill, "back", {}},
        {"glos_maly", false, 24, 24, Look::Tile, "speaker_own", {}},
        {"nowy_user", true, 132, 28, Look::Pill, "user_plus", "button.new_learner"},
        {"podr_spis2", false, 40, 40, Look::Tile, "contents", {}},
        {"D_play", false, 33, 33, Look::Tile, "play_all", {}},
        {"D_playA", false, 33, 33, Look::Tile, "play_letter_A", {}},
        {"D_playB", false, 33, 33, Look::Tile, "play_letter_B", {}},
        {"D_playC", false, 33, 33, Look::Tile, "play_letter_C", {}},
        {"D_playD", false, 33, 33, Look::Tile, "play_letter_D", {}},
        {"D_Start", false, 33, 33, Look::Tile, "flag", {}},
        {"D_Nastep", false, 33, 33, Look::Tile, "shuffle", {}},
        {"D_Help", false, 33, 33, Look::Tile, "help", {}},
        {"zd_sprawdz", true, 118, 33, Look::Pill, "eye", "button.show"},
        {"zd_ok_duzy", false, 66, 40, Look::Pill, "check", {}},
        {"zd_umiem", true, 118, 33, Look::Pill, "check", "button.knew"},
        {"zd_nie_umiem", true, 118, 33, Look::Pill, "cross", "button.did_not_know"},
        {"close_panel", false, 24, 24, Look::Round, "close", {}},
        {"help", false, 24, 24, Look::Round, "help", {}},
        {"next", true, 104, 33, Look::Pill, "next", "button.next"},
        {"m_repet", false, 64, 74, Look::Module, "calendar", {}},
        {"Wybor_ok", false, 72, 36, Look::Pill, "check", {}},
        {"ok_rozum", true, 104, 33, Look::Pill, "check", "button.done"},
        {"rozum_graj", false, 40, 40, Look::Round, "play", {}},
        {"panel_film", false, 33, 33, Look::Tile, "film", {}},
        {"kas_powt", true, 150, 30, Look::Pill, "trash", "button.clear_repetitions"},
        {"m_result", false, 74, 74, Look::Module, "chart", {}},
        {"glosniki_gora", false, 33, 33, Look::Tile, "speaker_model", {}},
        {"glosniki_dol", false, 33, 33, Look::Tile, "speaker_own", {}},
        {"rozum_druk", false, 33, 33, Look::Tile, "printer", {}},
        {"dial_druk", false, 33, 33, Look::Tile, "printer", {}},
        {"analizator", false, 33, 33, Look::Tile, "wave", {}},
    };
    return list;
}

namespace {

// Draws one frame with antialiasing into a transparent picture.
QImage drawFrame(const ButtonPicture& b, const QString& label, bool lit) {
    QImage frame(b.width, b.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting; the alpha left
    // here later decides what becomes transparent.
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    style::Smooth(p);
    // One pixel is kept free on every side for the outline: a 33 x 33 frame gives a 31 x 31
    // rectangle starting at (1, 1).
    const QRectF r(1, 1, b.width - 2, b.height - 2);
    QColor iconColor = style::Navy;
    switch (b.look) {
    case Look::Module: {
        const qreal radius = 16;
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (lit) {
            g.setColorAt(0, style::AmberLight);
            g.setColorAt(1, style::Amber);
        } else {
            g.setColorAt(0, style::Sea);
            g.setColorAt(1, style::Navy);
        }
        // The pen is 2 wide and centred on its path, so moving the path in by 1 puts the outer
        // edge of the stroke exactly on the edge of r.
        p.setPen(QPen(lit ? style::White : style::Sky, 2));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
        iconColor = lit ? style::Ink : style::Paper;
        // The shorter side sets the icon size, so it also fits modules that are not square: 64 x
        // 74 gives r = 62 x 72 and an icon of about 36.
        const qreal side = qMin(r.width(), r.height()) * 0.58;
        DrawIcon(p, b.icon,
                 QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                 iconColor);
        break;
    }
    case Look::Tile:
    case Look::Round: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (lit) {
            g.setColorAt(0, style::AmberLight);
            g.setColorAt(1, style::Amber);
        } else {
            g.setColorAt(0, style::White);
            g.setColorAt(1, style::Mix(style::Sky, style::White, 0.45));
        }
        // Frames from 30 pixels wide get the heavier outline. Its outer half, 0.8, reaches 0.3
        // beyond r after the inset of 0.5, which the free pixel around r takes up.
        p.setPen(QPen(style::Navy, b.width >= 30 ? 1.6 : 1.2));
        p.setBrush(g);
        if (b.look == Look::Round)
            p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        else
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() * 0.22,
                              r.height() * 0.22);
        // A square of 0.62 has a diagonal of about 0.88, so the icon's corners stay inside the
        // circle; at 0.72 the diagonal would be about 1.02 and they would stick out.
        const qreal side = qMin(r.width(), r.height()) * (b.look == Look::Round ? 0.62 : 0.72);
        DrawIcon(p, b.icon,
                 QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                 style::Navy);
        break;
    }
    case Look::Pill: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (lit) {
            g.setColorAt(0, style::AmberLight);
            g.setColorAt(1, style::Amber);
        } else {
            g.setColorAt(0, style::Sea.lighter(115));
            g.setColorAt(1, style::Navy);
        }
        p.setPen(QPen(lit ? style::Navy : style::NavyDark, 1.4));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
        iconColor = lit ? style::Ink : style::Paper;
        const qreal side = r.height() * 0.62;
        // Without wording the icon stands alone in the middle, as on "ok_duzy"; an empty label for
        // a text button ends up here too.
        if (label.isEmpty()) {
            DrawIcon(p, b.icon,
                     QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                     iconColor);
        } else {
            // The largest type, up to 14 pixels, with which the label fits beside its icon.
            const qreal room = r.width() - side - 6 - r.height() * 0.7;
            // The starting size also follows the height: a pill 28 high has r.height() = 26 and
            // starts at int(12.48) = 12, while one 33 high gets int(14.88) = 14.
            int size = qMin(14, int(r.height() * 0.48));
            QFont font = style::Font(size, true);
            // Shrinks a pixel at a time and stops at 9 even if the label is still too wide. With a
            // 132 x 28 pill the room is 130 - 16.12 - 6 - 18.2, about 90 pixels.
            while (size > 9 && QFontMetricsF(font).horizontalAdvance(label) > room)
                font = style::Font(--size, true);
            const qreal textWidth = QFontMetricsF(font).horizontalAdvance(label);
            const qreal total = side + 6 + textWidth;
            qreal x = r.center().x() - total / 2;
            // Takes effect only when the label is too wide even at the smallest type. The room
            // above leaves 0.35 of the height at either end, so a label that fits never starts
            // further left than this; one that doesn't keeps its icon clear of the round end and
            // runs on to the right.
            if (x < r.left() + r.height() * 0.35) x = r.left() + r.height() * 0.35;
            DrawIcon(p, b.icon, QRectF(x, r.center().y() - side / 2, side, side), iconColor);
            style::Text(p,
                        QRectF(x + side + 6, r.top(), r.right() - (x + side + 6) - r.height() * 0.3,
                               r.height()),
                        label, font, iconColor);
        }
        break;
    }
    }
    p.end();
    return frame;
}

} // namespace

QImage DrawButtonStrip(const ButtonPicture& b, const QString& label) {
    // This format carries no alpha, so transparency has to be expressed by the key colour alone.
    QImage strip(b.width * 2, b.height, QImage::Format_RGB32);
    // Everything starts as key colour; the loop below writes only covered pixels and leaves the
    // others as they are.
    strip.fill(style::Key);
    for (int f = 0; f < 2; ++f) {
        // The conversion undoes the premultiplied alpha. Without it a white edge pixel at alpha
        // 128 would be read as mid grey, and edges would come out dark.
        const QImage frame = drawFrame(b, label, f == 1).convertToFormat(QImage::Format_ARGB32);
        // Pixels covered at least half become opaque in their own colour; the rest take the
        // key colour, so no button gets a fringe of the key colour around it.
        for (int y = 0; y < b.height; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            // The offset counts pixels, not bytes, because the pointer is already a QRgb pointer:
            // frame 1 starts at column b.width of each row.
            QRgb* dst = reinterpret_cast<QRgb*>(strip.scanLine(y)) + f * b.width;
            for (int x = 0; x < b.width; ++x) {
                const int a = qAlpha(src[x]);
                if (a >= 128) {
                    QRgb c = qRgb(qRed(src[x]), qGreen(src[x]), qBlue(src[x]));
                    // A drawn pixel that happens to equal the key would become a hole in the
                    // button, so it is swapped for another colour. Both values compared have full
                    // alpha, so only the colour decides.
                    if (c == style::Key.rgb()) c = qRgb(0xFE, 0x00, 0xFE);
                    dst[x] = c;
                }
            }
        }
    }
    // The bottom-left pixel names the transparent colour.
    strip.setPixel(0, b.height - 1, style::Key.rgb());
    return strip;
}

// The number is printed as given, without a range check; the current tab differs from the others
// in colours only.
QImage DrawTab(int number, bool current) {
    const int w = 100, h = 24;
    QImage image = style::NewImage(w, h, style::NavyDark);
    QPainter p(&image);
    style::Smooth(p);
    // The shape runs to x = 112 in a picture 100 wide, so its right-hand rounded corners are cut
    // off and the tab meets the right edge with straight sides.
    const QRectF r(8, 2, w - 8 + 12, h - 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (current) {
        g.setColorAt(0, style::AmberLight);
        g.setColorAt(1, style::Amber);
    } else {
        g.setColorAt(0, style::Sea.lighter(110));
        g.setColorAt(1, style::Navy);
    }
    p.setPen(QPen(current ? style::Paper : style::Sea.lighter(140), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 9, 9);
    const QColor text = current ? style::Ink : style::Paper;
    // The outline pen is switched off so that the dot drawn next is a plain filled circle.
    p.setPen(Qt::NoPen);
    p.setBrush(current ? style::Navy : style::Amber);
    p.drawEllipse(QRectF(16, h / 2.0 - 4, 8, 8));
    style::Text(p, QRectF(32, 0, 60, h), QString::number(number), style::Font(15, true), text);
    p.end();
    return image;
}

} // namespace demo
