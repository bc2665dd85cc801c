#pragma once
// TRozumienieForm, the picture-comprehension screen: a short recording is played and three
// pictures are shown; the learner clicks the one that matches what was said. A right click
// is marked on the picture; a wrong one is marked for a moment, and the third wrong click on
// an item marks the right picture too. An item answered (right, or wrong three times) shows
// its text in Polish and, in the English edition, in English. The items come back until
// each has left the round; then the screen closes, stores the score into the results and
// the repetitions and shows it in the score window.
// The rules (items, shuffle, tries, next item, score) are TRozumienieState's; the screen
// shows the pictures and marks, plays the recordings and forwards the clicks.

#include "controls/form.h"
#include "controls/image.h"
#include "exercises/picture_comprehension_state.h"

#include <QImage>
#include <array>
#include <functional>
#include <string>

class QLabel;
class TTransparentButton;

// The two marks of an answer, 40x40 with a transparent background, drawn in code.
const QImage& PictureRightMark(); // a green disc with a white tick
const QImage& PictureWrongMark(); // a red disc with a white cross

// One of the three pictures: drawn centred in its place; its Tag is 1 on the right picture.
class TPicturePlace : public TImage {
    Q_OBJECT
public:
    explicit TPicturePlace(QWidget* parent) : TImage(parent) {}
    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TRozumienieForm : public TForm {
    Q_OBJECT
public:
    explicit TRozumienieForm(QWidget* parent = nullptr);
    ~TRozumienieForm() override;

    // The caller's entry: exercise n of the picture-comprehension catalogue
    // (Course._kurs_cwicz[n - 1]) with its first item shown. Lesson.LessonKey is the
    // caller's ("rpg_" + n). Returns false, and tells the learner, for an exercise the course
    // does not have or one none of whose items is in rozum_pig.txt; the caller then shows
    // the screen.
    bool Open(int exercise);

    static constexpr int kTypeCode = 54;
    static constexpr int kWrongPauseMs = 1500;
    static constexpr int kMarkSize = 40;

    TRozumienieState State;
    int Exercise = 0;
    int Background = 1; // Gfx_r\rozum_tlo<n>.bmp

    TImage* img_tlo;
    TPicturePlace* img_1;
    TPicturePlace* img_2;
    TPicturePlace* img_3;
    QLabel* lbl_polecenie;
    QLabel* lbl_polskie;
    QLabel* lbl_angielskie2;
    TTransparentButton* btn_play;
    TTransparentButton* btn_next;
    TTransparentButton* btn_analizator;
    TTransparentButton* lbl_koniec;
    TImage* shape1; // the right mark
    TImage* shape2; // the wrong mark
    QLabel* Label1; // the pictures' file names, never shown
    QLabel* Label2;
    QLabel* Label3;

    // Handlers.
    void img_Click(int place); // img_1 .. img_3: 1 to 3
    void btn_playClick();
    void btn_nextClick();
    void btn_analizatorClick();
    void lbl_koniecClick();

    // The picture at place 1 to 3.
    TPicturePlace* Picture(int place) const;
    // The current item's recording: ProgramDir + "rozumienia_wav_r\" + its file name.
    std::string RecordingFile() const;
    // The pause after a wrong click (WaitMs); tests replace it.
    std::function<void(int ms)> WrongPause;

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    void showItem();
    void playRecording();
    void showScoreWindow();

    bool m_pausing = false; // the pause after a wrong click: picture clicks are ignored
    unsigned m_shown = 0;   // each item shown; a pause that outlives its item does nothing more
};
