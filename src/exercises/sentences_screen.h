#pragma once
// TZdaniaForm, the sentences screen: one package of recorded sentences drilled on three tabs,
// Puzzle (the shuffled words are put in order, by dragging or by clicks), Dictation (the
// sentence is heard and typed) and Translation (heard, then shown with its Polish
// translation, and judged by the learner). The learner can replay the model recording,
// record their own voice and hear both, and open the voice analyser on the model.
// The rules (drill order, next sentence, Puzzle words and moves, checks, counts, score) are
// TZdaniaState's; the screen paints, plays, records and forwards the learner's input.
// A touched tab is scored into the results and the repetitions when it is left and when the
// screen closes.
// By keyboard, Tab reaches the Puzzle words: the arrows walk over them, Space picks one up, the
// arrows or Tab move the insertion mark between the words, Space or Enter puts it there and
// Escape puts it back, through the same moves of the state as the mouse.

#include "controls/form.h"
#include "controls/image.h"
#include "controls/list_controls.h"
#include "controls/paint_box.h"
#include "controls/small_controls.h"
#include "exercises/keyboard_placement.h"
#include "exercises/sentences_state.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPainter;
class QTimer;
class TContentBox;
class TDragWord;
class TTransparentButton;

// The outline round the Puzzle word under the pointer: it takes the press that picks the word
// up, and passes the pointer's moves on to the words below.
class TWordOutline : public TShape {
    Q_OBJECT
public:
    explicit TWordOutline(QWidget* parent);
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QPoint inOutline)> OnMouseMove;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A picture that reports a button going down and coming up on it, and the pointer entering
// and leaving it (the learner's microphone, the insertion mark).
class TPressPicture : public TMImage {
    Q_OBJECT
public:
    explicit TPressPicture(QWidget* parent) : TMImage(parent) {}
    int Tag = 0;
    std::function<void(Qt::MouseButton)> OnMouseDown;
    std::function<void(Qt::MouseButton)> OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TZdaniaForm : public TForm {
    Q_OBJECT
public:
    explicit TZdaniaForm(QWidget* parent = nullptr);
    ~TZdaniaForm() override;

    // The caller's entry: package n (Course._paczki[n - 1]) from position 1, on the tab of the
    // code '2' Puzzle, '3' Dictation or '4' Translation. The previous tab is not scored again
    // (closing scored it). Returns whether a tab was selected: any other code, or a package
    // the course does not have, selects nothing. The caller then shows the screen.
    bool Open(int package, char tabCode);

    // The learner's recording and the voice analyser's limit: shorter recordings are refused.
    static constexpr int kShortestRecordingMs = 200;
    static constexpr int kRecordingLimitMs = 15000;
    static constexpr int kBackgroundCount = 20;
    static constexpr int kLineStep = 20; // a line of Puzzle words

    TZdaniaState State;
    int Package = 0;
    TZdMode Tab = TZdMode::None; // the tab shown; None until the entry selects one
    int Background = 1;          // Zdania<n>.jpg of the media folder
    std::string HelpAnchor;      // under "Htm_r\"
    bool Recorded = false;       // the learner's last recording is long enough to play
    // Where each Puzzle slot was last laid out in pb_tresc (index 0 unused).
    std::vector<QRect> WordBoxes;
    // The keyboard's walk over the Puzzle words: item k is slot k, place t is before slot t.
    TKeyboardPlacement Keyboard;

    TPressPicture* img_tlo; // a press cancels a click-mode pick; a click replays the model
    TImage* img_panel;
    TImage* Image1; // the tabs: Puzzle, Dictation, Translation
    TImage* Image2;
    TImage* Image3;
    TMLabel* lbl_info;
    TContentBox* pb_tresc;
    TWordOutline* Shape2;
    TPressPicture* shape1; // the insertion mark; its Tag is the slot it stands before
    TDragWord* MLabel1;
    TPaintBox* KeyMarks; // over the words: the keyboard's focus frame and insertion mark
    QLineEdit* Memo2;
    QLabel* lbl_odp;
    QLabel* lbl_1;
    QLabel* lbl_2;
    TTransparentButton* btn_sprawdz;
    TTransparentButton* btn_sprawdz_3;
    TTransparentButton* btn_tak;
    TTransparentButton* btn_nie;
    TTransparentButton* btn_nastepne;
    TTransparentButton* btn_play;
    TPressPicture* K_Nagraj;
    TTransparentButton* k_play_nagrane;
    TTransparentButton* btn_analizator;
    TTransparentButton* btn_slownik;
    TTransparentButton* btn_exit;
    QLabel* L_Stat1;
    QLabel* L_Stat2;
    QLabel* L_Stat3;
    QLabel* L_Stat4;
    QTimer* Timer1;

    // Handlers.
    void Image1Click(int tag); // the three tabs: 1 Puzzle, 2 Dictation, 3 Translation
    void btn_sprawdzClick();
    void btn_sprawdz_3Click();
    void btn_takClick();
    void btn_nieClick();
    void btn_nastepneClick();
    void btn_playClick();
    void K_NagrajMouseDown(Qt::MouseButton button);
    void K_NagrajMouseUp(Qt::MouseButton button);
    void k_play_nagraneClick();
    void btn_analizatorClick();
    void btn_slownikClick();
    void btn_exitClick();
    void img_tloClick();
    void lbl_infoClick();
    void pb_trescMouseMove(QPoint point);
    void pb_trescMouseDown(QPoint point);
    void Shape2MouseDown(QMouseEvent* event);
    void shape1Click();
    void MLabel1DragMove(QPoint inForm);
    void MLabel1EndDrag(QPoint inForm);

    // The model recording of the current sentence: MediaDir + "bsgram\" + its file name.
    std::string ModelRecording() const;
    // The learner's recording.
    std::string LearnerRecording() const { return m_learnerFile; }
    // The Puzzle slot (from 1) whose laid-out box holds the point of pb_tresc (edges
    // included); 0 when none.
    int SlotAt(QPoint point) const;
    // Where the keyboard's focus frame and insertion mark are drawn, in the screen; empty
    // while the keyboard shows none.
    QRect KeyboardFrame() const;
    QRect InsertionBar() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;
    bool FormKeyDown(QKeyEvent* key) override;

private:
    void nameControls();
    // The Puzzle words as a screen reader reads them, where they were laid out.
    std::vector<TPaintedItem> puzzleWords() const;
    std::vector<TZdSentence> sentencesOf(int package) const;
    void setUpSentence(); // the controls for the state's current sentence and tab
    void setUpDictation();
    void setUpPuzzle();
    void setUpTranslation();
    void hideAnswerControls();
    void showInfo(int text, bool red);
    void showStatistics();
    void checkDictation();
    void checkPuzzle();
    void afterWrongAnswer();
    void openScoreWindow(const QString& fourthLine, bool fromExit);
    void showWrongAnswer();
    void playModel();
    void playBoth();
    void loadBackground();
    void storeTab();
    // Lays the Puzzle words out, drawing them when a painter is given.
    void layOut(QPainter* painter);
    void refreshWords();
    void hideMoveMarks();
    void showOutlineAt(int slot);
    void showMarkBefore(int slot);
    bool memoKey(QKeyEvent* key);
    bool puzzleKey(QKeyEvent* key);
    void keyboardStep(const TPlacementStep& step);
    void wordsFocusChanged(QEvent* event);
    // The mouse or a new set-up takes over: a word held by keyboard goes back, marks vanish.
    void leaveKeyboard();
    void showKeyMarks();
    void paintKeyMarks(QPainter& painter);

    std::string m_learnerFile;
    bool m_recordingHeld = false;
    int m_toldPackage = 0;        // the package whose length the learner was told of
    bool m_keyboardShown = false; // the words were reached by Tab: focus and mark are drawn
};
