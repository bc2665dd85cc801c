#pragma once
// TOtwarteForm, the open-exercise screen: a task with or without a picture and a box in which
// the learner writes an answer of any length, sent to the teacher through the class server.
// Nothing is scored and nothing goes to the results. A local exercise comes from the course's
// otwarte.txt; one held by the class server has been fetched into the learner's folder by the
// selection screen just before it opens. What the learner writes is kept as a draft on every
// change and comes back when the same exercise opens again, until the server takes it.
// The rules (layout, the task's words, the answer line, the draft) are TOtwarteState's; the
// screen shows them, paints the task and sends.

#include "controls/form.h"
#include "controls/image.h"
#include "controls/paint_box.h"
#include "exercises/open_exercise_state.h"

#include <QImage>
#include <string>
#include <vector>

class QPainter;
class QPlainTextEdit;
class TFCSImage1;
class TMLabel;
class TPaintBox;
class TTransparentButton;

// The screen's background, drawn in code: a calm paper panel with a frame round the task and
// round the answer, and the send area at btn_ok's place with "Wyślij" on it.
QImage OpenExerciseBackground();

// The exercise's picture, centred in its box; a picture larger than the box is scaled down to
// fit it, keeping its proportions.
class TCentredPicture : public TImage {
    Q_OBJECT
public:
    explicit TCentredPicture(QWidget* parent) : TImage(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TOtwarteForm : public TForm {
    Q_OBJECT
public:
    explicit TOtwarteForm(QWidget* parent = nullptr);
    ~TOtwarteForm() override;

    // The caller's entries; each shows the screen. Local exercise n (Course._otwarte[n - 1]);
    // the learner is told, and nothing opens, for an exercise the course does not have.
    void OpenLocal(int n);
    // Exercise `number` (2000 or more) that the class server left in LearnerDir +
    // "otwarte.txt"; the learner is told, and nothing opens, when the file is not there.
    void OpenFromServer(int number);

    TOtwarteState State;

    TImage* img_tlo;
    TCentredPicture* img_picture;
    TPaintBox* pb;
    TFCSImage1* btn_up;
    TFCSImage1* btn_dn;
    QPlainTextEdit* Memo1;
    TMLabel* btn_ok;
    TTransparentButton* btn_exit;

    // Handlers.
    void btn_okClick();
    void btn_exitClick();
    void Memo1Change();

    // The picture file of the exercise open now; empty without a picture.
    std::string PictureFile() const;
    // The task as last laid out for the paint box.
    const TTaskLayout& TaskLayout() const { return m_taskLayout; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    // What a screen reader reads of the task.
    std::vector<TPaintedItem> taskLines() const;
    void applyLayout();
    void loadPicture();
    void refreshTask();
    void paintTask(QPainter& painter);
    void startAnswer();

    TTaskLayout m_taskLayout;
    bool m_restoring = false; // the draft is being put back: no need to write it again
};
