#pragma once
// TWybor_selektywny, the selective choice screen: one kind of material at a time (the texts that
// have a film, the texts that have only a recording, the sentence packages with the
// picture-comprehension exercises, or the dialogues), one row per unit from the results table,
// grouped by level and kind and sorted by name. It marks the units already worked on, shows the
// results of the selected one and opens it directly in its exercise screen.

#include "controls/form.h"
#include "controls/list_controls.h"

#include <QColor>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class TFCSImage1;
class TImage;
class TTransparentButton;

class TWybor_selektywny : public TForm {
    Q_OBJECT
public:
    explicit TWybor_selektywny(QWidget* parent = nullptr);
    ~TWybor_selektywny() override;

    static constexpr int kRowHeight = 18;
    static constexpr int kVisibleRows = 20;
    // The list holds at most this many rows; the records beyond are left out and counted.
    static constexpr int kMaxRows = 200;

    // Set before the screen is shown (ShowSelectiveChoice).
    int ChoiceKind = 40;    // 40 texts, 50 sentences and picture comprehension, 70 dialogues
    bool WithFilm = true;   // kind 40: the texts with a film, or those with only a recording
    std::string Background; // the picture under LangDir, "gfx_r\menu_video.bmp" and so on

    // The rows: results-table record numbers (from 1), in the order shown.
    std::vector<int> ChoiceList;
    // Records that qualified but did not fit in the list.
    int LeftOut = 0;
    // The row shown first (from 1).
    int TopRow = 1;

    TImage* Image1;
    TShape* Shape3;
    TListBox* pb1;
    TShape* shp_focus;
    TSummaryBox* lbl_info; // the summary; scrolls when its lines do not fit
    QLabel* lbl_pominiete; // says how many records were left out of a full list
    TFCSImage1* btn_up;
    TFCSImage1* btn_dn;
    TTransparentButton* B_OK;
    TTransparentButton* btn_exit;
    TTransparentButton* btn_help;

    // The selected visible row (the tag of Shape3): 1 to 20 while in view; it follows its unit
    // when the list scrolls, so it may lie outside the view.
    int SelectedRow() const { return Shape3->Tag; }

    // Builds the list of the current kind from the results table.
    void BuildChoiceList();
    // A click on visible row `row` (1 to 20): selects it when a record stands there.
    void SelectRow(int row);
    void btn_upClick();
    void btn_dnClick();
    // Opens the unit of the selected row.
    void B_OKClick();
    void btn_helpClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void FormActivate() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    void pb1Paint(QPainter& painter);
    // What a screen reader reads of the list.
    std::vector<TPaintedItem> visibleRows();
    void placeSelection();
    void upKey();
    void downKey();
    void showLeftOut();
    int rowCount() const { return static_cast<int>(ChoiceList.size()); }
};

// What the main menu's films, recordings, sentences and conversations buttons do: set the
// kind and its background and show the screen. `withFilm` counts for kind 40 only; the other
// kinds leave WithFilm as it is.
//   m_video: 40, true,  "gfx_r\menu_video.bmp"      m_rec:  40, false, "gfx_r\menu_records.bmp"
//   m_sent:  50, -,     "gfx_r\menu_sentences.bmp"  m_conv: 70, -,     "gfx_r\menu_konwersacje.bmp"
void ShowSelectiveChoice(int choiceKind, bool withFilm, const std::string& background);
