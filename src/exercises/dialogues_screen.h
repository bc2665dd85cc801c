#pragma once
// TDialogi_Form, the dialogues screen: one recorded dialogue on five tabs, Listening (the whole
// dialogue or one person's part, the translation of the line under the pointer), Speaking
// (the learner records any line and hears it in place of the model), Translation (a random
// line in Polish, recorded by the learner and then heard with the model), Listening
// Comprehension (the learner clicks the question mark of the line just heard) and Drag & Drop
// (the missing words are dragged from a panel onto their gaps). The dialogue prints with its
// speakers' pictures and translations.
// The rules (working copy, set-up of each tab, playback chain, questions, gaps, layout,
// scrolling, counts and score) are TDialogiState's; the screen paints its layout, plays,
// records and forwards the learner's input. A touched tab is scored into the results and the
// repetitions when it is left and when the screen closes.
// By keyboard, Tab reaches the Drag & Drop words in the panel: the arrows walk over them, Space
// picks one up, the arrows or Tab mark a gap (a bar under it), Space or Enter drops the word
// there as the mouse would and Escape puts it back.

#include "controls/form.h"
#include "controls/paint_box.h"
#include "exercises/dialogues_state.h"
#include "exercises/keyboard_placement.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class TDragWord;
class TFCSImage1;
class TFreshOnMouseImage;
class TImage;
class TMLabel;
class TPaintBox;
class TContentBox;
class TTransparentButton;

// A line's record button or switch: a small picture that reports a button going down and
// coming up on it. Its Tag is the line's number.
class TLineButton : public QWidget {
    Q_OBJECT
public:
    explicit TLineButton(QWidget* parent);
    int Tag = 0;
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }
    std::function<void(Qt::MouseButton)> OnMouseDown;
    std::function<void(Qt::MouseButton)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

class TDialogi_Form : public TForm {
    Q_OBJECT
public:
    explicit TDialogi_Form(QWidget* parent = nullptr);
    ~TDialogi_Form() override;

    // The caller's entry: dialogue n (Course._Dialogi[n - 1]) on a starting tab (0 or 1 to 5;
    // 0 is tab 1). Lesson.LessonKey is the caller's ("dia_" + n). Returns false, and tells
    // the learner, for a dialogue the course does not have; the caller then shows the screen.
    bool Open(int dialogue, int startTab);

    static constexpr int kMaxLines = 25;
    static constexpr int kRecordingTailMs = 300; // recording goes on after the release

    TDialogiState State;
    int Dialogue = 0;
    int StartTab = 0;
    // The position number of each tab (index 1 to 5): the k-th shown tab has position k.
    std::array<int, 6> TabPosition{};

    TImage* img_tlo;
    TImage* img_panel_right;
    TContentBox* PaintBox1;
    QLabel* lbl_polecenie;
    std::array<TFreshOnMouseImage*, 6> Image{}; // Image[1] .. Image[5], the tabs
    TTransparentButton* btn_playAll;
    TTransparentButton* btn_play_A;
    TTransparentButton* btn_play_B;
    TTransparentButton* btn_play_C;
    TTransparentButton* btn_play_D;
    TTransparentButton* btn_start;
    TTransparentButton* btn_odtworz;
    TTransparentButton* btn_nastepne;
    TTransparentButton* btn_print;
    TTransparentButton* btn_help;
    TTransparentButton* btn_exit;
    TFCSImage1* btn_up;
    TFCSImage1* btn_dn;
    std::array<TLineButton*, kMaxLines + 1> Nag{}; // Nag[1] .. Nag[25]
    std::array<TLineButton*, kMaxLines + 1> Lek{}; // Lek[1] .. Lek[25]
    std::array<TDragWord*, kMaxLines + 1> lbl{};   // lbl[1] .. lbl[25], the missing words
    std::array<QPoint, kMaxLines + 1> LabelHome{}; // where each word waits in the panel
    TImage* img_Panel;
    TImage* Image6; // the translation box
    TMLabel* lbl_tlumacz;
    // The keyboard's walk over the words: item k is the k-th open word of the panel (row by
    // row), place t the t-th open gap of the text.
    TKeyboardPlacement Keyboard;
    TPaintBox* KeyMarks; // over the text and panel: the keyboard's focus frame and mark

    // Handlers.
    void ImageClick(int tab); // a tab
    void btn_playAllClick();
    void btn_playClick(int speaker); // btn_play_A .. btn_play_D: 1 to 4
    void btn_startClick();
    void btn_odtworzClick();
    void btn_nastepneClick();
    void btn_upClick();
    void btn_dnClick();
    void btn_printClick();
    void btn_helpClick();
    void btn_exitClick();
    void NagMouseDown(int n, Qt::MouseButton button);
    void NagMouseUp(int n, Qt::MouseButton button);
    void LekClick(int n);
    void PaintBox1MouseMove(QPoint point);
    void PaintBox1MouseDown(QPoint point);
    void img_tloMouseMove();
    void Image6Click();
    void lblStartDrag(int n);
    void lblDragMove(int n, QPoint inForm);
    void lblEndDrag(int n, QPoint inForm);

    // The file a playback name stands for: ProgramDir + name for the learner's recordings
    // ("save_..."), MediaDir + "Dialogi\" + name + ".wav" for the models.
    std::string PlaybackFile(const std::string& name) const;
    // The printed page of the dialogue, as HTML.
    QString PrintPage() const;
    // Each pause of a person's walk (kDialogueHoldMsPerCharacter); tests count them.
    std::function<void(int ms)> HoldPause;
    // Where the pointer stands over the paint box, for tests (in paint-box coordinates).
    const TDialogLayout& Layout() const { return m_layout; }
    // Where the keyboard's focus frame and insertion mark are drawn, in the screen; empty
    // while the keyboard shows none.
    QRect KeyboardFrame() const;
    QRect InsertionBar() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;
    bool focusNextPrevChild(bool next) override;

private:
    void nameControls();
    // The lines as a screen reader reads them, where they are painted.
    std::vector<TPaintedItem> lineItems() const;
    void loadTabPictures();
    void switchTab(int tab, bool byClick);
    void recordResult();
    void stopPlayback();
    void tidyTabs();
    void setUpTab();
    void refresh(); // lays the text out again, moves the line buttons, repaints
    void paintText(QPainter& painter);
    void runStep(TDialogPlayStep step);
    void playName(const std::string& name);
    void playbackEnded(unsigned serial);
    void playQuestion();
    void hideTranslation();
    void placeLabels();
    TDialogMetrics metrics() const;
    bool wordKey(QKeyEvent* key);
    void keyboardStep(const TPlacementStep& step);
    // The open words in panel order and the open gaps in text order, for the keyboard.
    void countKeyboardItems();
    void resetKeyboardItems(); // counted anew, nothing focused
    int keyboardWord(int item) const;
    int keyboardGap(int place) const;
    void focusKeyboardWord();
    // The mouse or a new set-up takes over: nothing stays held, the marks vanish.
    void leaveKeyboard();
    void showKeyMarks();
    void paintKeyMarks(QPainter& painter);

    TDialogLayout m_layout;
    bool m_recording = false; // a line's record button is held
    int m_recordingLine = 0;
    bool m_toldPersonNotice = false; // the notice of "Czytaj B" and "Czytaj C", once per run
    unsigned m_playSerial = 0;       // each line played; an end notice of an older play is stale
    std::vector<int> m_keyWords{0};  // gap numbers of the keyboard's items (index 0 unused)
    std::vector<int> m_keyGaps{0};   // gap numbers of the keyboard's places (index 0 unused)
    bool m_keyboardShown = false;    // the words were reached by Tab: focus and mark are drawn
    bool m_movingFocus = false;      // the screen itself moves the focus between the words
};
