#pragma once
// TMyWavViewer: a picture control that reads a WAV file and draws its waveform as one
// zig-zag line of vertical bars (one bar per column: the highest and the lowest sample of
// the column's stretch of the recording), optionally with a smoothed red curve.
//
// Column i (1 .. Szer_Wykresu - 1) is drawn at x = Szer_Belek + 1 + i; a value v at
// y = round(v * YScale / 100), halves to even, so greater values are drawn lower.

#include "controls/image.h"
#include "media/wav_file.h"

#include <QString>
#include <functional>
#include <string>

class TMyWavViewer : public TImage {
    Q_OBJECT
public:
    explicit TMyWavViewer(QWidget* parent = nullptr);

    // Chart width W: the recording is divided into W columns (1 .. 1001).
    int Szer_Wykresu = 600;
    // Left margin in pixels.
    int Szer_Belek = 0;
    // Vertical scale in per cent.
    int YScale = 100;

    // Draw the smoothed curve; setting it redraws the picture from the current tables.
    void SetKrzywa(bool curve);
    bool Krzywa() const { return m_krzywa; }

    // Reads the file (a Windows-style path), fills the tables and draws. A refused file is
    // reported in a message box (ShowMessage) and the picture keeps what it showed.
    void LoadWav(const std::string& fileName);
    // The outcome of the last LoadWav.
    TWavStatus LastStatus() const { return m_lastStatus; }

    const TWaveTables& Tables() const { return m_tables; }
    // Forgets the recording: the tables are emptied and the picture stays blank until the
    // next recording is loaded.
    void ResetTables();
    // Clears the picture and draws from the current tables.
    void Redraw();

    // Where the messages go; a message box when not set. Tests catch them here.
    std::function<void(const QString&)> ShowMessage;

private:
    TWaveTables m_tables;
    bool m_krzywa = false;
    bool m_empty = true; // no recording was read into the tables
    TWavStatus m_lastStatus = TWavStatus::Ok;
};
