#pragma once
// TWyborZdanForm, the lesson and exercise selection screen: the course's groups (or, in the
// classroom, the lessons the teacher assigned) on the left, the units of the chosen one on the
// right, with their levels, practised marks and results. Its exercise view opens units; its results
// view shows percentages as bars.

#include "base/navigation.h"
#include "controls/form.h"
#include "controls/list_controls.h"
#include "results/results_document.h"

#include <QColor>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
struct TCW_Info;
class TFCSImage1;
class TFOM_Cb;
class TImage;
class TListBox;
class TMLabel;
class TShape;
class TTransparentButton;

// The classroom choice now (an empty one without the classroom client).
TClassroomChoice CurrentClassroomChoice();

// The rule of an assignment's dates: available when now is not after its end and either
// not before its start or marked available at once. Moments are day counts.
bool AssignmentAvailable(double availableFrom, bool availableAtOnce, double availableUntil,
                         double now);

class TWyborZdanForm : public TForm {
    Q_OBJECT
public:
    explicit TWyborZdanForm(QWidget* parent = nullptr);
    ~TWyborZdanForm() override;

    // One entry of the left list: a group or an assigned lesson.
    struct TLeftEntry {
        std::string Title;
        std::string Code;
        int Percent = 0;
        int Lesson = -1; // index of the assigned lesson (lessons only)
    };

    static constexpr int kRowHeight = 18;
    static constexpr int kLeftRows = 12;  // rows the left list's box shows
    static constexpr int kRightRows = 18; // rows the right list's box shows

    TImage* img_tlo;
    TShape* Shape2;
    TShape* Shape3;
    TListBox* pb_dzialy2;
    TListBox* pb_paczki;
    TShape* shp_focus;
    TFCSImage1* L_btn_up;
    TFCSImage1* L_btn_dn;
    TFCSImage1* btn_up;
    TFCSImage1* btn_dn;
    TSummaryBox* lbl_info; // the summary; scrolls when its lines do not fit
    TTransparentButton* B_OK;
    TTransparentButton* b_zamknij;
    TTransparentButton* btn_help;
    TTransparentButton* btn_drukuj; // prints the results (the dialog TDrukujWynikiForm)
    TFOM_Cb* cb_lekcje;
    TFOM_Cb* cb_caly_material;
    TMLabel* Label1; // "Lekcje"
    TMLabel* Label2; // "Cały materiał"
    QLabel* Label3;  // dark shadows under the two captions, for the picture behind them
    QLabel* Label4;
    TTransparentButton* btn_cwicz;  // hidden: the exercise view
    TTransparentButton* btn_wyniki; // hidden: the results view

    int View = 1; // 1 exercise view, 2 results view
    std::vector<TLeftEntry> LeftEntries;
    int LeftSelected = 1; // from 1
    int LeftOffset = 0;
    std::vector<TUnitEntry> RightEntries;
    int RightOffset = 0;
    int RightSelected = 0; // from 1; 0 when no right entry is selected

    // Shows the screen and runs one view, as the main menu does (ShowSelectionScreen).
    void ShowForView(bool resultsView);

    // The exercise view and the results view.
    void btn_cwiczClick();
    void btn_wynikiClick();
    // Shows the pair of options "Lekcje" / "Cały materiał" when the classroom allows the choice.
    void PrepareModeOptions();
    // The results document (HTML) for printing.
    std::string BuildResultsDocument(bool allGroups, bool details) const;
    // Builds the results document and prints it (to a printer or a PDF file); a print that
    // failed is told to the learner.
    void PrintResults(bool allGroups, bool details);
    void btn_drukujClick();

    // Selecting a row of a list (from 0, counted from the first row shown).
    void SelectLeftRow(int row);
    void SelectRightRow(int row);
    void L_btn_upClick();
    void L_btn_dnClick();
    void btn_upClick();
    void btn_dnClick();
    // Opens the selected unit by its key's prefix.
    void B_OKClick();
    void cb_lekcjeClick();
    void cb_caly_materialClick();

    // The list that has the keyboard focus: 1 left, 2 right.
    int FocusedList() const;

protected:
    void FormShow() override;
    void FormClose() override;
    void FormActivate() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    // One half of the screen: its list box of rows, the highlight bar of the selected row,
    // the two scroll arrows, and the form's offset and selection (from 1) of that list. The
    // two halves differ only in these.
    struct TListPanel {
        QRect Box;
        int Rows;
        int FocusTag; // shp_focus->Tag while this list has the keyboard focus
        TListBox* List;
        TShape* Highlight;
        TFCSImage1* Up;
        TFCSImage1* Down;
        int& Offset;
        int& Selected;
        std::function<int()> Count;

        // The highlight bar (and the focus frame, when this list has the focus) on the
        // selected row, hidden when that row is out of view.
        void PlaceHighlight(TShape* focus) const;
        // Each arrow shows while there are rows to scroll to on its side.
        void UpdateArrows() const;
        // One row up or down; false when the list cannot move that way.
        bool Scroll(int step);
        // Scrolls just enough for the entry (from 0) to be in view.
        void KeepInView(int entry);
    };
    // What a screen reader reads of the two lists.
    std::vector<TPaintedItem> leftRows();
    std::vector<TPaintedItem> rightRows();
    TListPanel leftPanel();
    TListPanel rightPanel();

    void runView(QObject* sender);
    void selectLeftEntry(int entry);  // from 0
    void selectRightEntry(int entry); // from 0
    void buildLeftList();
    void buildRightList();
    void refreshLeftPercents();
    void tabKey();
    void upKey();
    void downKey();
    void openUnit(const TCW_Info& record);
    void showOptions(bool shown);
    void checkOption(bool wholeCourse);
    void pb_dzialy2Paint(QPainter& painter);
    void pb_paczkiPaint(QPainter& painter);
    bool practised(const TUnitEntry& entry) const;
    bool wholeCourseChosen() const;

    std::vector<TAvailableLesson> m_lessons; // the assigned lessons of the left list
    bool m_optionsShown = false;
    bool m_viewFollows = false; // showing for a view that the caller runs next
};

// What the main menu's texts (false) and results (true) buttons do: prepare the mode
// options, show the screen and switch it to the view.
void ShowSelectionScreen(bool resultsView);
