#pragma once
// TC_MC_Form, the multiple-choice screen: up to ten questions on a text, each with two to four
// answers, in one scrollable paint box. The learner marks one answer per question by clicking it
// and presses the check button; the screen then marks the chosen and the correct answers and scores
// the questions. The frame (pictures, tabs, media button, again, percent, storing on close) is
// TExerciseFrame's.

#include "exercises/exercise_frame.h"
#include "exercises/multiple_choice_content.h"
#include "exercises/multiple_choice_state.h"

#include <QImage>
#include <QRect>
#include <array>
#include <vector>

class TFCSImage1;

// One answer of a question: where it lies in pb_tresc (written by every paint). Its marks are
// the state's.
struct TMcAnswer {
    int Left = 0;
    int Top = 0;
    int Right = -1; // an answer not painted yet contains no point
    int Bottom = -1;

    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

class TC_MC_Form : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TC_MC_Form(QWidget* parent = nullptr);
    ~TC_MC_Form() override;

    // The load step: parses the exercise CurrentExerciseLine, shuffles the answers of each
    // question, places the controls and shows the screen.
    void Prepare() override;

    TContentBox* pb_tresc;
    TPaintBox* pb_polecenie;
    TFCSImage1* btn_up;
    TFCSImage1* btn_dn;
    TTransparentButton* btn_ok;

    // The questions, the learner's marks and the check.
    TMultipleChoiceState State;
    // Where answer a of question q (both from 0) lies: Answers[q][a], beside State.Marks()[q][a].
    std::array<std::array<TMcAnswer, kMcMaxAnswers>, kMcMaxQuestions> Answers;
    // Where question q (from 0) lies in pb_tresc (written by every paint).
    std::array<QRect, kMcMaxQuestions> QuestionAreas;
    int ScrollLines = 0;
    int ScrollLimit = 0;
    bool FirstPaintPending = false;

    void pb_trescPaint(QPainter& painter);
    void pb_trescMouseMove(QPoint point);
    void pb_trescMouseDown(QPoint point);
    void btn_upClick();
    void btn_dnClick();
    void btn_okClick();

protected:
    void FormShow() override;
    void BeforeClose() override;

private:
    void chooseAnswer(int q, int a);
    // What a screen reader reads of pb_tresc.
    std::vector<TPaintedItem> paintedItems();
    const QImage& img_normal;
    const QImage& img_checked;
    const QImage& img_bad;
    const QImage& tmp_wykrzykniczek;
};
