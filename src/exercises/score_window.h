#pragma once
// TForm25, the score window: four lines of statistics shown modally when the learner finishes or
// leaves an exercise; where the caller offers it, it tells whether to leave (Tag 1) or to go
// back to the exercise (Tag 0).

#include "controls/form.h"

class QLabel;
class QPushButton;
class TImage;
class TTransparentButton;

class TForm25 : public TForm {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);
    ~TForm25() override;

    TImage* Image1;
    QLabel* l_Stat1;
    QLabel* L_Stat2;
    QLabel* L_Stat3;
    QLabel* L_stat4;
    TTransparentButton* B_OK;   // leave
    TTransparentButton* K_wroc; // go back; the caller shows it when going back is possible
    TTransparentButton* btn_help;
    QPushButton* K_next_cw; // kept from the window's design, never shown
    QPushButton* K_wroc_old;

    // The window's result: 0 go back to the exercise, 1 leave it.
    int Tag = 0;

    void L_KoniecClick();
    void K_wroc_oldClick();
    void btn_helpClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;
    bool FormKeyDown(QKeyEvent* key) override;
};
