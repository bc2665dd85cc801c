#pragma once
// TMultimediaForm, the media window: a small window that floats over the exercise screens and shows
// a film, a recording (transport buttons, a position bar and up to four jump marks) or a picture.
// It has its own player, mp1. It exists for the whole run and is shown and hidden.

#include "controls/form.h"
#include "media/media_player.h"

#include <QPointer>
#include <QTimer>
#include <array>
#include <string>

class TImage;
class TMediaDragStrip;
class TMediaShape;
class TTransparentButton;
class TVideoPanel;

// Set when the media window opens; cleared when it closes by its close button and by every
// exercise screen when it closes.

enum TMediaKind { mkFilm = 1, mkRecording = 2, mkPicture = 3 };

class TMultimediaForm : public TForm {
    Q_OBJECT
public:
    explicit TMultimediaForm(QWidget* parent = nullptr);
    ~TMultimediaForm() override;

    // Set by the opener before Open: four positions in milliseconds (-1 = no mark; when the
    // second is -1 there are no marks at all) and the window's offset from the main menu's
    // corner (-1 means 10).
    std::array<int, 4> Marks{-1, -1, -1, -1};
    int OffsetLeft = -1;
    int OffsetTop = -1;
    // The window whose corner the offsets count from (the main menu; start-up sets it);
    // without one, the screen's corner.
    QPointer<QWidget> PlacedOver;

    // Opens a film (1), recording (2) or picture (3); the kind is taken from the file name
    // when it contains ".avi" (film) or ".wav" (recording). A missing file is reported
    // ("Tutaj będzie film", "Tutaj będzie nagranie", "Tutaj bedzie obrazek!") and the window
    // is not shown.
    void Open(int kind, const std::string& file);

    int Kind() const { return m_kind; }
    bool HasMarks() const { return m_hasMarks; }
    // Set while the window's player plays.
    bool Playing() const { return m_playing; }

    TVideoPanel* Panel1;
    TImage* img;
    TTransparentButton* btn_play;
    TTransparentButton* btn_pause;
    TTransparentButton* btn_stop;
    std::array<TTransparentButton*, 4> mark{};
    TMediaShape* shape1;
    TMediaShape* sHAPE2;
    TMediaDragStrip* Label1;
    TImage* btn_zamknij;
    TImage* Image1;
    TImage* img_up;
    TImage* img_video_dol;
    TImage* img_audio_dol;
    TImage* img_audio_dol_big;
    TMediaPlayer mp1;
    QTimer Timer1;

    void btn_playClick();
    void btn_pauseClick();
    void btn_stopClick();
    void btn_zamknijClick();
    // A press on the position bar, x pixels from its left end.
    void shape1MouseDown(int x);
    // Jump to mark k (1 .. 4).
    void markClick(int k);
    void Timer1Timer();

protected:
    bool FormShortCut(QKeyEvent* key) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layOut(int kind);
    void releasePlayer();
    int m_kind = 0;
    bool m_hasMarks = false;
    bool m_playing = false;
};
