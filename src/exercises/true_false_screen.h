#pragma once
// TC_TF_Form, the true/false screen: up to 18 statements about a text in a table, with a "true" and
// a "false" column of boxes on the left. The learner clicks one box per statement and presses the
// check button; the screen marks the wrong and the missing answers and scores the statements. The
// frame (pictures, tabs, media button, again, percent, storing on close) is TExerciseFrame's.

#include "exercises/exercise_frame.h"
#include "exercises/true_false_content.h"
#include "exercises/true_false_state.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <string>
#include <vector>

class TC_TF_Form : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TC_TF_Form(QWidget* parent = nullptr);
    ~TC_TF_Form() override;

    // The load step: parses the exercise CurrentExerciseLine, shuffles the statements,
    // resets the boxes, places the controls and shows the screen.
    void Prepare() override;

    TPaintBox* pb_tresc;
    TPaintBox* pb_polecenie;
    TTransparentButton* btn_ok;
    // Box k and mark k (index k - 1) belong to statement k; each box's tag is k.
    std::array<TMImage*, kTfMaxStatements> L{};   // L_1 .. L_18, the "true" column
    std::array<TMImage*, kTfMaxStatements> R{};   // R_1 .. R_18, the "false" column
    std::array<TMImage*, kTfMaxStatements> wyk{}; // wyk_1 .. wyk_18, the exclamation marks

    // The titles, the statements (statement k is index k - 1), the learner's marks and the
    // check.
    TTrueFalseState State;
    bool FirstPaintPending = false;
    // Where the two column titles and each statement lie in pb_tresc (written by every paint).
    std::array<QRect, 2> TitleAreas;
    std::array<QRect, kTfMaxStatements> StatementAreas;

    void pb_trescPaint(QPainter& painter);
    void L_1Click(int tag); // any "true" box
    void R_1Click(int tag); // any "false" box
    void btn_okClick();

protected:
    void FormShow() override;

private:
    // What a screen reader reads of pb_tresc, and the name of a statement's box.
    std::vector<TPaintedItem> paintedItems() const;
    QString boxName(const std::string& title, size_t statement) const;
    void showMark(int k);
    const QImage& img_normal;
    const QImage& img_checked;
    const QImage& img_bad;
    const QImage& tmp_wykrzykniczek;
};
