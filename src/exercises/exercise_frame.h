#pragma once
// TExerciseFrame, the common frame of the text-exercise screens. Each screen shows one exercise of
// a text lesson: the background picture and the instruction on the left 700 pixels, the side panel
// on the right 100 with the tab strip (one tab per exercise of the lesson), the check
// button, the again button and the percent display; the film or recording button; F1 help.
// Closing a screen stores its result and its repetition when the learner worked in it, and
// writes the results file and the repetition file every time.
//
// A screen derives from TExerciseFrame, gives its values (code, type number, ...) to the
// constructor, and implements Prepare (its load step, which calls LoadCommon) and its check
// handler (which calls CheckBegin and CheckEnd around its own evaluation).

#include "controls/form.h"
#include "controls/paint_box.h"
#include "lessons/dispatcher.h"

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QTimer;
class TImage;
class TMImage;
class TTransparentButton;

// How a screen clamps the width of its instruction box after placing it.
enum class TInstructionWidth {
    ToRightEdge, // ends at x = 657 (multiple choice)
    Full657,     // 657 wide when it would end before x = 657 (most screens)
    Designed,    // kept as designed (matching pairs)
};

// What differs between the screens that share the frame.
struct TExerciseFrameValues {
    std::string Code;                // "MC", "TF", "DD", "HH", "WP", "DF", "DV"
    int TypeNumber = 0;              // 40 .. 46: the type stored with results and repetitions
    std::string CheckButtonName;     // "btn_ok" or "btn_sprawdz"
    std::string InstructionBoxName;  // "pb_polecenie" or "PaintBox1"
    int InstructionDefaultTop = 106; // top of the instruction box when P4 is -1
    TInstructionWidth InstructionWidth = TInstructionWidth::Full657;
    bool PlacedByParameters = true;  // P1 to P4 place the media button and the instruction box
    int AgainHintText = 0;           // interface text of the again button's hint
    std::string BackgroundName;      // "img_tlo" or "img_Tlo"
    std::string BackgroundExtension; // ".jpg" or ".bmp"
    std::string HelpPage;            // under ProgramDir, with its anchor
    bool TimerStopsOnShow = false;   // the screen's Timer1 is switched off when it shows
};

// A paint box that also reports mouse presses and moves (with the pointer's position).
class TContentBox : public TPaintBox {
    Q_OBJECT
public:
    explicit TContentBox(QWidget* parent = nullptr);
    std::function<void(QPoint)> OnMouseDown;
    std::function<void(QPoint)> OnMouseMove;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The right panel's controls: places on the 100-pixel panel at x = 700.
constexpr int kPanelLeft = 700;
constexpr int kTabTop = 60;  // the tab rail of the side panel starts here
constexpr int kTabStep = 26; // 24-pixel tabs, 2 pixels apart

class TExerciseFrame : public TForm, public TExerciseScreen {
    Q_OBJECT
public:
    TExerciseFrame(TExerciseFrameValues values, QWidget* parent = nullptr);
    ~TExerciseFrame() override;

    const TExerciseFrameValues& Values() const { return m_values; }

    // TExerciseScreen (Prepare is the screen's own).
    TForm* Window() override { return this; }
    void RunFormShow() override { FormShow(); }

    // The percent of the last check: 100 x good / (good + bad), halves to the even
    // neighbour; 0 when nothing was counted.
    int Percent() const;
    static int PercentOf(int good, int bad);

    // Controls of the frame.
    TImage* img_tlo; // the background (its object name is the screen's: img_tlo or img_Tlo)
    QLabel* Label1;  // hidden: the background's path
    TImage* Image2;  // the side panel
    std::array<TMImage*, kMaxLessonTabs> MImage{}; // MImage1 .. MImage8, tags 1 .. 8
    TTransparentButton* btn_media;
    TTransparentButton* lbl_exit;
    TTransparentButton* lbl_jeszcze_raz;
    TTransparentButton* CheckButton; // btn_ok or btn_sprawdz
    TPaintBox* InstructionBox;       // pb_polecenie or PaintBox1
    QLabel* lbl_komentarz;
    QFrame* ptoc_panel;
    QLabel* lbl_proc;
    QTimer* Timer1 = nullptr; // set by the screens that have one

    // State every screen keeps, reset by its load step.
    int GoodCount = 0;
    int BadCount = 0;
    bool Touched = false;
    bool CheckDone = false;

    // The header of the exercise shown (record CurrentExerciseLine).
    std::string MediaName;    // field 1
    std::string PictureName;  // field 2
    std::string Instruction2; // field 3, for Lang_r\2\ .
    std::string Instruction0; // field 4, for Lang_r\0\ .
    std::string Instruction1; // field 5, for Lang_r\1\ .
    // The body after its first three characters (the type code and "#").
    std::string Content;

    // Handlers shared by the screens.
    void MImage1Click(int tag);
    void lbl_exitClick();
    void btn_mediaClick();
    void lbl_jeszcze_razClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

    // The load step's common part: reads the header and the body of CurrentExerciseLine,
    // clears Touched and CheckDone and the counts, shows the check button, hides the again
    // button, the comment and the percent, places the media button and the instruction box
    // from the parameters (clamping the box's width). The screen then does its own part and
    // calls ShowScreen.
    void LoadCommon();
    // Empties and hides the comment and puts it at (left, top).
    void PlaceComment(int left, int top);

    // The check's first steps: Touched and CheckDone set, the check button hidden, playback
    // stopped.
    void CheckBegin();
    // The check's last steps after the evaluation set GoodCount and BadCount: the again
    // button shown, the comment (all-right text in black when every one of itemCount items is
    // right, the other in red), the percent.
    void CheckEnd(int itemCount, int allRightText, int notAllRightText);

    // Run first when the screen closes (the multiple-choice screen hides the media window).
    virtual void BeforeClose() {}

    // Stores the result of the exercise as it stands (percent, done when checked) and its
    // repetition.
    void RecordResult();

    // Tells the learner (and so the course author) what of the exercise's content lies
    // outside what the screen can show, naming the exercises file and the exercise's number.
    // Told once for an exercise: "again" and the second show do not repeat it.
    void TellContentProblems(const QStringList& problems);

private:
    void placeFromParameters();
    // What a screen reader reads of the instruction box.
    std::vector<TPaintedItem> instructionItems() const;
    void fillTabs();
    void showPlainBackground(const std::string& missing);
    std::set<std::string> m_toldMissingPictures; // missing backgrounds the learner was told of
    TExerciseFrameValues m_values;
    int m_toldExercise = 0;              // the exercise whose content problems were told last
    bool m_recordingPending = false;     // the recording opens once the screen is shown
    int m_instructionDesignedWidth = -1; // taken at the first load, before any placing
};
