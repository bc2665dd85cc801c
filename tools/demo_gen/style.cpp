/*
 * Provides the drawing helpers and image encoders for generated pictures. Drawing goes through a
 * caller's QPainter: text is measured, placed and filled as outlines, and WindowFrame builds on
 * the gradient, wave and text helpers. A finished QImage then becomes file bytes as a 24-bit BMP,
 * an 8-bit BMP with its own palette, or a JPEG. The BMP encoders write their headers field by
 * field, and the 8-bit one first chooses up to 256 colours by median cut, then dithers the pixels
 * to them.
 */
#include "demo_gen/style.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <vector>

namespace demo::style {

QFont Font(int pixelSize, bool bold, bool serif) {
    QFont font(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    // Sizes are in pixels, so the DPI of the paint device does not change them.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QImage NewImage(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the fill must come before any drawing that leaves
    // pixels uncovered.
    image.fill(fill);
    return image;
}

namespace {
// Writes the low byte first whatever the byte order of the machine: 0x1234 becomes 34 12. The
// array must already be long enough.
void putLe16(QByteArray& out, int offset, quint16 v) {
    out[offset] = char(v & 0xFF);
    out[offset + 1] = char((v >> 8) & 0xFF);
}
void putLe32(QByteArray& out, int offset, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out[offset + i] = char((v >> (8 * i)) & 0xFF);
}
} // namespace

QByteArray BmpBytes(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const int rowBytes = ((w * 3 + 3) / 4) * 4;
    const int dataSize = rowBytes * h;
    // The headers take 14 + 40 = 54 bytes. The zero fill also supplies the row padding and the
    // reserved header fields, which are not written below.
    QByteArray out(54 + dataSize, '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLe32(out, 2, quint32(out.size()));
    putLe32(out, 10, 54);
    putLe32(out, 14, 40);
    putLe32(out, 18, quint32(w));
    // A positive height means that the rows are stored from the bottom up, which is why the copy
    // loop starts with the last scan line.
    putLe32(out, 22, quint32(h));
    putLe16(out, 26, 1);
    putLe16(out, 28, 24);
    putLe32(out, 30, 0);
    putLe32(out, 34, quint32(dataSize));
    // Pixels per metre, across and then down: 3780 is about 96 dots per inch.
    putLe32(out, 38, 3780);
    putLe32(out, 42, 3780);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
        char* row = out.data() + 54 + y * rowBytes;
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
    }
    return out;
}

namespace {

// The key sorts the colours coarsely, while the sums keep the full channel values, so a palette
// entry can be a true average.
struct Bin {
    int key; // 15-bit colour
    qint64 count;
    qint64 r, g, b; // sums of the 8-bit channels
};

// The range is half open, and count is the sum of the counts of its bins.
struct Box {
    int begin, end; // range in the bin list
    qint64 count;
};

// Axis 0 is red, 1 green and 2 blue, with shifts of 10, 5 and 0; the result is 0 to 31.
int channel(int key, int axis) {
    return (key >> (10 - 5 * axis)) & 31;
}

} // namespace

QByteArray Bmp8Bytes(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Histogram of 15-bit colours.
    std::vector<Bin> table(32768);
    for (int k = 0; k < 32768; ++k)
        table[k] = Bin{k, 0, 0, 0, 0};
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Five bits of each channel form the key: (200, 100, 50) becomes 25, 12 and 6, so 25 *
            // 1024 + 12 * 32 + 6 = 25990.
            Bin& bin = table[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
            ++bin.count;
            bin.r += r;
            bin.g += g;
            bin.b += b;
        }
    }
    std::vector<Bin> bins;
    for (const Bin& bin : table)
        if (bin.count) bins.push_back(bin);
    // Median cut: split the box with the most pixels spread over the widest range.
    std::vector<Box> boxes{Box{0, int(bins.size()), qint64(w) * h}};
    while (boxes.size() < 256) {
        int best = -1, bestAxis = 0;
        qint64 bestScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            const Box& box = boxes[i];
            if (box.end - box.begin < 2) continue;
            for (int axis = 0; axis < 3; ++axis) {
                int lo = 31, hi = 0;
                for (int k = box.begin; k < box.end; ++k) {
                    lo = qMin(lo, channel(bins[k].key, axis));
                    hi = qMax(hi, channel(bins[k].key, axis));
                }
                // A range of 10 over 500 pixels scores 5000 and beats a range of 31 over 100
                // pixels with 3100. On a tie the first candidate stays, which keeps the result
                // repeatable.
                const qint64 score = qint64(hi - lo) * box.count;
                if (hi > lo && score > bestScore) {
                    bestScore = score;
                    best = i;
                    bestAxis = axis;
                }
            }
        }
        // Two bins in one box differ in at least one channel, so this is reached when each box is
        // down to a single bin. An image with fewer than 256 coarse colours ends here.
        if (best < 0) break;
        // A copy is needed: the slot is overwritten below while the old end and count are still in
        // use.
        Box box = boxes[best];
        // Only the bins of this box change places, so the ranges of the other boxes stay valid.
        // The stable sort fixes the order of equal channel values.
        std::stable_sort(bins.begin() + box.begin, bins.begin() + box.end,
                         [&](const Bin& a, const Bin& b) {
                             return channel(a.key, bestAxis) < channel(b.key, bestAxis);
                         });
        qint64 half = 0;
        int cut = box.begin;
        // Takes bins while they fit in half the pixels, leaving at least one for the right part.
        // Counts 5, 3, 2 are cut after the first bin, 5 pixels against 5.
        while (cut < box.end - 1 && half + bins[cut].count <= box.count / 2)
            half += bins[cut++].count;
        // When the first bin alone exceeds half, as with counts 9 and 1, it still goes left, so
        // neither part is empty.
        if (cut == box.begin) half += bins[cut++].count;
        boxes[best] = Box{box.begin, cut, half};
        boxes.push_back(Box{cut, box.end, box.count - half});
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        qint64 n = 0, r = 0, g = 0, b = 0;
        for (int k = box.begin; k < box.end; ++k) {
            n += bins[k].count;
            r += bins[k].r;
            g += bins[k].g;
            b += bins[k].b;
        }
        // Adding n / 2 rounds to the nearest value: a sum of 11 over 4 pixels gives 13 / 4 = 3.
        // The black case serves an image without pixels.
        palette.push_back(n ? qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n))
                            : qRgb(0, 0, 0));
    }
    while (palette.size() < 256)
        palette.push_back(qRgb(0, 0, 0));
    // Nearest palette entry, cached by 15-bit colour.
    std::vector<int> nearest(32768, -1);
    // Colours that share a key share one answer, measured from the middle of their cell: red 200
    // to 207 all count as 204. The answer therefore does not depend on which colour asks first.
    // The search stops at boxes.size(), so the black filler entries are not chosen.
    auto lookup = [&](int r, int g, int b) {
        const int key = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        if (nearest[key] < 0) {
            int bestIndex = 0;
            int bestDistance = INT_MAX;
            const int cr = (r & ~7) + 4, cg = (g & ~7) + 4, cb = (b & ~7) + 4;
            for (int i = 0; i < int(boxes.size()); ++i) {
                const int dr = qRed(palette[i]) - cr, dg = qGreen(palette[i]) - cg,
                          db = qBlue(palette[i]) - cb;
                // The weights make a difference in green count most and one in blue least.
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    bestIndex = i;
                }
            }
            nearest[key] = bestIndex;
        }
        return nearest[key];
    };
    // Error diffusion (Floyd-Steinberg), row by row.
    const int rowBytes = (w + 3) / 4 * 4;
    const int dataOffset = 54 + 256 * 4;
    QByteArray out(dataOffset + rowBytes * h, '\0');
    // Errors are kept in sixteenths. Pixel x uses slot x + 1, so the spare slot at each end takes
    // what spills past the edges without a bounds check.
    std::vector<int> errCur(3 * (w + 2), 0), errNext(3 * (w + 2), 0);
    for (int y = 0; y < h; ++y) {
        std::fill(errNext.begin(), errNext.end(), 0);
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The image is dithered from the top down but stored from the bottom up, so row 0 goes to
        // the end of the data.
        char* row = out.data() + dataOffset + (h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            // An error of 16 passes 16 * 7 = 112 to the right, which adds 112 / 16 = 7 here. The
            // bounds keep the key of lookup inside its table.
            const int r = qBound(0, qRed(line[x]) + errCur[3 * (x + 1)] / 16, 255);
            const int g = qBound(0, qGreen(line[x]) + errCur[3 * (x + 1) + 1] / 16, 255);
            const int b = qBound(0, qBlue(line[x]) + errCur[3 * (x + 1) + 2] / 16, 255);
            const int index = lookup(r, g, b);
            row[x] = char(index);
            const int e[3] = {r - qRed(palette[index]), g - qGreen(palette[index]),
                              b - qBlue(palette[index])};
            for (int c = 0; c < 3; ++c) {
                // The shares are 7 right, 3 below left, 5 below and 1 below right, 16 in all. The
                // right share goes into the current row because the next pixel reads it.
                errCur[3 * (x + 2) + c] += e[c] * 7;
                errNext[3 * x + c] += e[c] * 3;
                errNext[3 * (x + 1) + c] += e[c] * 5;
                errNext[3 * (x + 2) + c] += e[c];
            }
        }
        std::swap(errCur, errNext);
    }
    out[0] = 'B';
    out[1] = 'M';
    putLe32(out, 2, quint32(out.size()));
    putLe32(out, 10, quint32(dataOffset));
    putLe32(out, 14, 40);
    putLe32(out, 18, quint32(w));
    putLe32(out, 22, quint32(h));
    putLe16(out, 26, 1);
    putLe16(out, 28, 8);
    putLe32(out, 30, 0);
    putLe32(out, 34, quint32(rowBytes * h));
    putLe32(out, 38, 3780);
    putLe32(out, 42, 3780);
    // All 256 entries are declared, so the pixel data must start after 54 + 1024 = 1078 bytes.
    putLe32(out, 46, 256);
    putLe32(out, 50, 0);
    for (int i = 0; i < 256; ++i) {
        // An entry is blue, green, red and a reserved byte, which stays zero from the initial
        // fill.
        out[54 + 4 * i] = char(qBlue(palette[i]));
        out[54 + 4 * i + 1] = char(qGreen(palette[i]));
        out[54 + 4 * i + 2] = char(qRed(palette[i]));
    }
    return out;
}

QByteArray JpegBytes(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    writer.write(image.convertToFormat(QImage::Format_RGB32));
    return bytes;
}

void Smooth(QPainter& p) {
    // The hints stay set on the painter after the call, since nothing is saved or restored here.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void FillVertical(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void Panel(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border, qreal radius,
           bool shadow) {
    p.save();
    if (shadow) {
        // Four faint black layers are drawn from the largest to the smallest. They overlap, so the
        // shadow is darkest close to the panel; the outermost is moved down by 3.2 and widened by
        // 2.4 on each side.
        for (int i = 4; i >= 1; --i) {
            QColor s(0, 0, 0, 14);
            p.setPen(Qt::NoPen);
            p.setBrush(s);
            p.drawRoundedRect(
                r.translated(0, i * 0.8).adjusted(-i * 0.6, -i * 0.2, i * 0.6, i * 0.6), radius + i,
                radius + i);
        }
    }
    p.setBrush(fill);
    p.setPen(border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(border, 1.2));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

QRectF WindowFrame(QPainter& p, const QRectF& r, const QString& title, int stripHeight,
                   int titleLeft) {
    p.save();
    p.fillRect(r, Paper);
    const QRectF strip(r.left(), r.top(), r.width(), stripHeight);
    FillVertical(p, strip, Navy.lighter(112), Navy);
    WaveEmblem(p, strip.adjusted(strip.width() * 0.55, 0, 0, 0), Sky, 0.18);
    p.fillRect(QRectF(r.left(), r.top() + stripHeight, r.width(), 2), Amber);
    Text(p, QRectF(r.left() + titleLeft, r.top(), r.width() - titleLeft - 40, stripHeight), title,
         Font(qMin(16, stripHeight / 2 + 2), true), Paper);
    p.setPen(QPen(Navy, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel line on whole pixels instead of across two.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
    // The area left for content lies inside the border and below the amber line: a 400 x 300 frame
    // at the origin with a strip of 30 returns (1, 32) and 398 x 267.
    return QRectF(r.left() + 1, r.top() + stripHeight + 2, r.width() - 2,
                  r.height() - stripHeight - 3);
}

namespace {

// Text is filled as outlines rather than drawn through the glyph cache: the cache keeps
// state between calls (a glyph drawn earlier at another size changes how a later one is
// rasterised), and the same picture must come out byte for byte the same in every run.
void fillText(QPainter& p, QPointF baseline, const QString& text, const QFont& font,
              const QColor& color) {
    QPainterPath path;
    path.addText(baseline, font, text);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
    p.restore();
}

qreal alignedX(const QRectF& r, qreal width, int flags) {
    if (flags & Qt::AlignHCenter) return r.left() + (r.width() - width) / 2;
    if (flags & Qt::AlignRight) return r.right() - width;
    return r.left();
}

} // namespace

void Text(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
          int flags) {
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, r.width());
    // Measured after shortening, so that the text actually shown is what gets aligned.
    const qreal width = metrics.horizontalAdvance(shown);
    qreal baseline = r.top() + metrics.ascent();
    if (flags & Qt::AlignVCenter)
        baseline = r.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    if (flags & Qt::AlignBottom) baseline = r.bottom() - metrics.descent();
    fillText(p, QPointF(alignedX(r, width, flags), baseline), shown, font, color);
}

void WrappedText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                 const QColor& color, int flags) {
    const QFontMetricsF metrics(font);
    // Greedy wrapping at blanks; a line break in the text always breaks.
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        QString line;
        for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + ' ' + word;
            // A word wider than the rectangle still gets a line of its own and runs past the edge;
            // it is neither split nor shortened.
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > r.width()) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        // Also runs for an empty paragraph, so a blank line in the text keeps its height.
        lines << line;
    }
    // The gap after the last line does not count: three lines with spacing 15 and leading 2 are 43
    // high.
    const qreal height = lines.size() * metrics.lineSpacing() - metrics.leading();
    qreal top = r.top();
    if (flags & Qt::AlignVCenter) top = r.center().y() - height / 2;
    if (flags & Qt::AlignBottom) top = r.bottom() - height;
    for (int i = 0; i < lines.size(); ++i) {
        const qreal width = metrics.horizontalAdvance(lines[i]);
        fillText(
            p,
            QPointF(alignedX(r, width, flags), top + metrics.ascent() + i * metrics.lineSpacing()),
            lines[i], font, color);
    }
}

void WaveEmblem(QPainter& p, const QRectF& r, const QColor& color, qreal strength) {
    p.save();
    p.setClipRect(r);
    QColor c = color;
    for (int k = 0; k < 5; ++k) {
        // Each curve is fainter than the one before: at strength 0.18 the first has alpha 0.18 and
        // the fifth about 0.065.
        c.setAlphaF(qBound(0.0, strength * (1.0 - k * 0.16), 1.0));
        p.setPen(QPen(c, 1.6 + k * 0.2));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        const qreal amp = r.height() * (0.12 + 0.06 * k);
        const qreal mid = r.top() + r.height() * 0.5;
        const int steps = 80;
        for (int i = 0; i <= steps; ++i) {
            const qreal x = r.left() + r.width() * i / steps;
            const qreal phase = (x - r.left()) / qMax<qreal>(40, r.height() * 1.4) * M_PI + k * 0.9;
            // The second sine is zero at both ends, so all the curves meet at mid height on the
            // left and right edges.
            const qreal y = mid + amp * qSin(phase) * qSin(M_PI * i / steps);
            if (i == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        p.drawPath(path);
    }
    p.restore();
}

QColor Mix(const QColor& a, const QColor& b, qreal t) {
    // t = 0 gives a and t = 1 gives b. Alpha is not mixed; the result is opaque.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace demo::style
