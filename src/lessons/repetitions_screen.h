#pragma once
// TPowtorkiForm, the repetitions screen: the exercises due for repetition today, one row per due
// entry of the repetition store that the results table knows, with the icon of its kind and the
// mark of its tab or mode. It opens the selected exercise directly in its screen and stays open
// under it; it removes one repetition (after TKasPowtForm asks) or clears them all (after
// Tkas_powt_Form asks).

#include "controls/form.h"
#include "controls/paint_box.h"

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPainter;
class TFCSImage1;
class TImage;
class TListBox;
class TShape;
class TSummaryBox;
class TTransparentButton;

class TPowtorkiForm : public TForm {
    Q_OBJECT
public:
    explicit TPowtorkiForm(QWidget* parent = nullptr);
    ~TPowtorkiForm() override;

    static constexpr int kRowHeight = 18;
    static constexpr int kVisibleRows = 19;
    static constexpr int kMaxRows = 1000;

    // A row of the due list: the results-table record and the repetition-store entry behind
    // it, both counted from 1.
    struct DueRow {
        int Record = 0;
        int Entry = 0;
        bool operator==(const DueRow&) const = default;
    };
    std::vector<DueRow> DueList;
    int DueCount() const { return static_cast<int>(DueList.size()); }
    // The row shown first (from 1).
    int TopRow = 1;

    TImage* Image1;
    TShape* Shape3;
    TListBox* pb;
    TShape* shp_focus;
    TSummaryBox* lbl_info;
    TFCSImage1* btn_up;
    TFCSImage1* btn_dn;
    TTransparentButton* B_OK;
    TTransparentButton* k_kasuj_powt;
    TTransparentButton* b_zamknij;
    // The marks of positions 1 to 6, never shown themselves: the list draws their pictures.
    std::array<TImage*, 6> ex{};

    // Connected by start-up: stops the main menu's repetition indicator once all are cleared.
    std::function<void()> OnRepetitionsCleared;

    // The selected visible row (the tag of Shape3); it follows its exercise when the list
    // scrolls, so it may lie outside the view.
    int SelectedRow() const;

    // What the main menu does: shows the screen (from the top of the list) and brings it up.
    void ShowScreen();
    // Rebuilds the due list from the repetition store and selects the first visible row.
    void BuildDueList();
    // A click on visible row `row` (1 to 19): selects it when a due row stands there.
    void SelectRow(int row);
    void btn_upClick();
    void btn_dnClick();
    // Opens the exercise of the selected row.
    void B_OKClick();
    // Asks, then removes the selected row's repetition.
    void RemoveSelected();
    // Asks, then clears every repetition.
    void k_kasuj_powtClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void FormActivate() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    void pbPaint(QPainter& painter);
    // What a screen reader reads of the list.
    std::vector<TPaintedItem> visibleRows();
    void placeSelection();
    void showSummary();
    void upKey();
    void downKey();
    // The row k of the due list shown at visible row `row`, or nullptr.
    const DueRow* rowAt(int row) const;
    // Writes the repetition file; a failure is told to the learner.
    void saveStore();
};

// The question before one repetition is removed. Tag 1 when the learner agreed.
class TKasPowtForm : public TForm {
    Q_OBJECT
public:
    explicit TKasPowtForm(QWidget* parent = nullptr);
    ~TKasPowtForm() override;

    int Tag = 0;
    TImage* Image1;
    TTransparentButton* B_OK;
    TTransparentButton* B_Zamknij;

protected:
    void FormShow() override;
    void FormClose() override;
};

// The question before every repetition is cleared. Tag 1 when the learner agreed.
class Tkas_powt_Form : public TForm {
    Q_OBJECT
public:
    explicit Tkas_powt_Form(QWidget* parent = nullptr);
    ~Tkas_powt_Form() override;

    int Tag = 0;
    TImage* Image1;
    QLabel* Label1;
    TTransparentButton* B_OK;
    TTransparentButton* B_Zamknij;

protected:
    void FormShow() override;
    void FormClose() override;
};
