#pragma once
// TDrukujWynikiForm, the small dialog in which the learner chooses what of their results to
// print: every group (CheckBox1) and the units under each group (CheckBox2). The selection
// screen's print button shows it modally; OK hands the choice to OnPrint (the selection screen
// builds its results document and prints it) and the dialog stays open.

#include "controls/form.h"

#include <functional>

class QCheckBox;
class QPushButton;
class TMLabel;

class TDrukujWynikiForm : public TForm {
    Q_OBJECT
public:
    explicit TDrukujWynikiForm(QWidget* parent = nullptr);
    ~TDrukujWynikiForm() override;

    QCheckBox* CheckBox1; // every group
    QCheckBox* CheckBox2; // the units under each group
    TMLabel* Label1;
    TMLabel* Label2;
    QPushButton* btn_OK;
    QPushButton* btn_anuluj;

    // What OK prints: all groups, details.
    std::function<void(bool allGroups, bool details)> OnPrint;

    void btn_OKClick();
    void btn_anulujClick();

protected:
    void FormShow() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    void boxesChanged();
};
