#include "demo_gen/course_pictures.h"

#include "demo_gen/scenes.h"
#include "demo_gen/style.h"
#include "exercises/sorting_content.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace demo {

namespace {

constexpr int kRowHeight = 20;
constexpr int kColumnPadding = 18;

// The sorting screen's word font: "Arial" (Liberation Sans, which has its widths) at 13
// pixels, measured as the screen measures it.
QFont sortingWordFont() {
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               QStringList{QStringLiteral("Liberation Sans")});
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

int orDefault(const QList<int>& parameters, int index, int fallback) {
    const int value = index < parameters.size() ? parameters[index] : -1;
    return value == -1 ? fallback : value;
}

} // namespace

QRect SortingTable::Column(int c) const {
    return QRect(left - 3 + c * columnWidth, top, columnWidth, (rows + 1) * kRowHeight);
}

SortingTable SortingTableOf(const QString& content, const QList<int>& parameters) {
    // The screen's own reading of the content, so that the table has the screen's columns
    // and rows even where the content passes its limits.
    const TDdScreenContent screen = DdScreenContent(ParseDdContent(content.toStdString()));
    SortingTable table;
    table.rows = screen.Rows;
    const QFontMetrics measure(sortingWordFont());
    int widest = 0;
    for (const std::string& title : screen.Titles) {
        table.titles << QString::fromStdString(title);
        widest = std::max(widest, measure.horizontalAdvance(table.titles.last()));
    }
    for (const TDdItem& item : screen.Items)
        widest = std::max(widest, measure.horizontalAdvance(QString::fromStdString(item.Text)));
    table.columnWidth = widest + kColumnPadding;
    const int count = int(table.titles.size());
    table.left = orDefault(parameters, 4, (670 - table.columnWidth * count) / 2);
    table.top = orDefault(parameters, 5, 240);
    return table;
}

QImage TextExerciseBackground(const QString& scene) {
    QImage img = style::NewImage(700, 600, style::Paper);
    QPainter p(&img);
    style::Smooth(p);
    // A frieze: the lower part of a larger scene, cropped by the band.
    p.save();
    p.setClipRect(QRectF(0, 0, 700, 96));
    PaintScene(p, QRectF(0, -58, 700, 178), scene, 0, 0);
    p.restore();
    p.fillRect(QRectF(0, 96, 700, 3), style::Amber);
    style::FillVertical(p, QRectF(0, 99, 700, 501), style::Paper, QColor(0xF6, 0xEE, 0xDE));
    style::WaveEmblem(p, QRectF(420, 520, 280, 80), style::Sea, 0.08);
    p.fillRect(QRectF(692, 99, 8, 501), QColor(0xEA, 0xDF, 0xC9));
    return img;
}

QImage SortingBackground(const QString& scene, const SortingTable& table) {
    QImage img = TextExerciseBackground(scene);
    QPainter p(&img);
    style::Smooth(p);
    const QColor body(0xD6, 0xE6, 0xF5);
    const QColor header = style::AmberLight;
    for (int c = 0; c < table.titles.size(); ++c) {
        // A pixel of page between neighbours keeps the columns apart; the rest of the drop
        // area is the column.
        const QRectF column = QRectF(table.Column(c)).adjusted(1, 0, -1, 0);
        QPainterPath shape;
        shape.addRoundedRect(column, 6, 6);
        style::Panel(p, column, body, style::Sea, 6, false);
        p.save();
        p.setClipPath(shape);
        // The title row: the screen writes the title into it.
        p.fillRect(QRectF(column.left(), column.top(), column.width(), kRowHeight), header);
        p.fillRect(QRectF(column.left(), column.top() + kRowHeight - 1, column.width(), 1.5),
                   style::Sea);
        // A faint line between two slots.
        for (int s = 2; s <= table.rows; ++s)
            p.fillRect(
                QRectF(column.left() + 4, column.top() + kRowHeight * s, column.width() - 8, 1),
                style::Mix(body, style::Sea, 0.25));
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style::Sea, 1.2));
        p.drawPath(shape);
    }
    return img;
}

QImage FilmFrame(const QString& scene, const QList<double>& shotStarts, double t, int width,
                 int height) {
    int shot = 0;
    for (int k = 0; k < shotStarts.size(); ++k)
        if (t >= shotStarts[k]) shot = k;
    const double since = shotStarts.isEmpty() ? t : std::max(0.0, t - shotStarts[shot]);
    // The framings take turns: the whole scene, then closer views of its left, its right and
    // its middle; each drifts a few pixels a second.
    struct Framing {
        double zoom, across, drift;
    };
    const Framing framings[] = {
        {1.0, 0.5, 0.0}, {1.45, 0.15, 5.0}, {1.35, 0.85, -5.0}, {1.2, 0.5, 3.0}};
    const Framing& f = framings[shot % 4];
    const double zoom = f.zoom + 0.006 * since;
    const double w = width * zoom, h = height * zoom;
    const double x = std::clamp(-(w - width) * f.across + f.drift * since, width - w, 0.0);
    // Closer views keep the ground, where the people are, in the frame.
    const double y = -(h - height) * 0.7;

    QImage img = style::NewImage(width, height, style::Paper);
    QPainter p(&img);
    style::Smooth(p);
    // The scene's people walk from the start of each shot.
    PaintScene(p, QRectF(x, y, w, h), scene, 0, since);
    return img;
}

} // namespace demo
