/*
 * Draws a recording's column table as a connected blue line, with an optional red curve over it.
 * LoadWav fills the tables and redraws on success; SetKrzywa and ResetTables change the state and
 * redraw from memory without reading the file again. The m_empty flag decides between a blank
 * white picture and a drawn one.
 */
#include "media/waveform_view.h"

#include "controls/accessibility.h"
#include "media/media_messages.h"
#include "platform/paths.h"
#include "platform/rounding.h"

#include <QPainter>
#include <algorithm>

TMyWavViewer::TMyWavViewer(QWidget* parent) : TImage(parent) {
    // Not decoration: the picture is the recording. A window may say whose it is.
    SetSpokenName(this, "Wykres nagrania", "Waveform of the recording");
}

void TMyWavViewer::SetKrzywa(bool curve) {
    m_krzywa = curve;
    Redraw();
}

void TMyWavViewer::ResetTables() {
    m_tables = TWaveTables{};
    m_empty = true;
    Redraw();
}

void TMyWavViewer::LoadWav(const std::string& fileName) {
    m_lastStatus = LoadWaveTables(fileName, Szer_Wykresu, m_tables);
    // Read (wholly or, when the samples ran short, partly) into the tables.
    if (m_lastStatus == TWavStatus::Ok || m_lastStatus == TWavStatus::DataTooShort) m_empty = false;
    if (m_lastStatus == TWavStatus::Ok) {
        Redraw();
        return;
    }
    // Nothing is redrawn on this path, so the old picture stays. After DataTooShort the partly
    // filled tables appear at the next Redraw.
    const QString message = QString::fromStdString(
        WavStatusMessage(m_lastStatus, ResolvePath(fileName).toStdString(), Szer_Wykresu));
    if (ShowMessage) {
        ShowMessage(message);
    } else {
        MediaMessageBox(message);
    }
}

void TMyWavViewer::Redraw() {
    if (width() <= 0 || height() <= 0) {
        Clear();
        return;
    }
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (m_empty) {
        SetPicture(picture);
        return;
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const double s = YScale / 100.0;
    const int h = height();
    // Halves go to the even neighbour: at 50 per cent, 255 gives 127.5 and lands on 128, while 5
    // gives 2.5 and lands on 2.
    auto y = [s](int value) { return RoundHalfEven(value * s); };

    // One line through the tops and bottoms of all bars.
    painter.setPen(QPen(Qt::blue, 1));
    QPoint at(Szer_Belek + 1, h / 2);
    auto lineTo = [&](QPoint next) {
        painter.drawLine(at, next);
        at = next;
    };
    // Szer_Wykresu is a public field, so the table size limits the index here as well.
    const int columns = std::min(Szer_Wykresu - 1, kWaveTableSize);
    for (int i = 1; i <= columns; ++i) {
        const int x = Szer_Belek + 1 + i;
        lineTo(QPoint(x, y(m_tables.Columns[i].High)));
        lineTo(QPoint(x, y(m_tables.Columns[i].Low)));
    }

    if (m_krzywa) {
        painter.setPen(QPen(Qt::red, 1));
        // Restarts the pen at the left edge; otherwise the curve would begin with a line back from
        // the last bar.
        at = QPoint(Szer_Belek + 1, h / 2);
        const int groups = std::min(m_tables.CurveLength, kWaveTableSize);
        for (int g = 1; g <= groups; ++g)
            lineTo(QPoint((g - 1) * kCurveGroup + Szer_Belek + 1, y(m_tables.Curve[g].Low)));
    }
    // Painting must end before the image is handed over, as the painter is still active on it.
    painter.end();
    SetPicture(picture);
}
