/*
 * Lets the learner choose a section or assigned lesson on the left and one of its units on the
 * right, then opens that unit or prints results. ShowForView settles the classroom options and
 * shows the window; FormShow rereads the results table; runView then rebuilds the left list for
 * the exercises view (View 1) or the results view (View 2). Choosing a left entry refills the
 * right list, and choosing a right entry brings up its summary and B_OK. Selections count from 1,
 * with 0 for none, while entries, rows and offsets count from 0. Right entries hold record numbers
 * into ResultsStore.Results, so they go stale when the table changes.
 */
#include "lessons/unit_selection_screen.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/course.h"
#include "lessons/dispatcher.h"
#include "lessons/print_results_dialog.h"
#include "lessons/unit_opening.h"
#include "media/media_window.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/rounding.h"
#include "results/results_build.h"
#include "results/results_store.h"
#include "windows/help_hooks.h"
#include "windows/printing.h"
#include "windows/shell_windows.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// Without a ClassroomChoice hook the answer is a default-constructed choice, so callers need no
// test of their own for a missing classroom.
TClassroomChoice CurrentClassroomChoice() {
    return Navigation.ClassroomChoice ? Navigation.ClassroomChoice() : TClassroomChoice{};
}

// Both ends of the period are inclusive. availableAtOnce waives the start but not the end: with a
// period from 10 to 20, now = 5 passes only with the flag set, and now = 21 fails either way.
bool AssignmentAvailable(double availableFrom, bool availableAtOnce, double availableUntil,
                         double now) {
    return now <= availableUntil && (now >= availableFrom || availableAtOnce);
}

namespace {

constexpr int kPrintResultsPicture = 55; // rozum_druk

// Where the two lists stand on the window.
const QRect kLeftBox(47, 76, 274, 217);
// Both rectangles are in window coordinates. TListPanel::PlaceHighlight uses the same ones for the
// bars, which are children of the window, whereas the paint methods count from 0 inside their
// list.
const QRect kRightBox(362, 164, 379, 325);

// Starting rfind at position 0 leaves just one place to match, so a long text is not searched
// through.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Record numbers start at 1, the vector at 0. The entry must come from the table as it stands now,
// since no range is checked here, and the reference is good only until the table is reloaded.
const TCW_Info& recordOf(const TUnitEntry& entry) {
    return ResultsStore.Results[static_cast<size_t>(entry.Record - 1)];
}

// The text as it is when it measures less than the limit; otherwise cut at its end until,
// with "..." appended, it does.
QString shortened(const QFontMetrics& metrics, QString text, int limit) {
    // A text exactly as wide as the limit is cut too, so what is returned unshortened leaves at
    // least one pixel free.
    if (metrics.horizontalAdvance(text) < limit) return text;
    // The test for an empty text ends the loop when even the dots alone do not fit; the result is
    // then just "...".
    while (!text.isEmpty() && metrics.horizontalAdvance(text + QStringLiteral("...")) >= limit)
        text.chop(1);
    return text + QStringLiteral("...");
}

// The width of a bar for a percentage: three quarters of a pixel a percent, halves to even.
int barWidth(int percent) {
    // 50 percent gives 37.5 and so 38 pixels, 30 percent gives 22.5 and so 22. The clamp keeps a
    // percentage outside 0 to 100 from drawing beyond the 75 pixels of a full bar.
    return std::clamp(RoundHalfEven(percent * 0.75), 0, 75);
}

// A percentage with its bar frame and bar, in a row of a list.
void paintBar(QPainter& painter, int top, int textLeft, int frameLeft, int percent) {
    // The number is confined to the space between textLeft and the frame, so frameLeft sets both
    // the end of the text and the place of the bar.
    painter.drawText(QRect(textLeft, top, frameLeft - textLeft, TWyborZdanForm::kRowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(percent) + QStringLiteral("%"));
    // The bar is the left part of the full picture, set 2 pixels inside the frame on both axes. At
    // width 0 the frame is left empty.
    painter.drawImage(QPoint(frameLeft, top + 2), BuiltinPicture("img_progress_back"));
    const int width = barWidth(percent);
    if (width > 0)
        painter.drawImage(QPoint(frameLeft + 2, top + 4), BuiltinPicture("img_progress"),
                          QRect(0, 0, width, 10));
}

// The icon of a unit's type; results view shows picture comprehension's icon for open exercises.
const char* unitIconName(int type, int view) {
    // Types outside these ranges give a null pointer, and pb_paczkiPaint then leaves the icon
    // column blank. A new unit type needs its line here to get an icon.
    if (type >= 40 && type <= 46) return "zda_tek";
    if (type == 50) return "zda_ust";
    if (type == 51 || type == 52) return "zda_roz";
    if (type == 54) return "img_rpg";
    if (type >= 70 && type <= 74) return "img_dia";
    if (type == 90) return view == 1 ? "Img_otw" : "img_rpg";
    return nullptr;
}

} // namespace

// ---- The window ----------------------------------------------------------------------------

TWyborZdanForm::TWyborZdanForm(QWidget* parent) : TForm(800, 600, parent) {
    // Other screens reach this window through the global pointer; the destructor takes it back.
    Windows.WyborZdanForm = this;
    setWindowTitle(FromCp1250(G.WindowCaption));

    img_tlo = new TImage(this);
    img_tlo->setGeometry(0, 0, 800, 600);

    // The highlight bars lie under the lists' text; the focus frame over it.
    Shape2 = new TShape(this);
    // The bars are siblings of the lists, not children, so creating them before the lists is what
    // puts them underneath. Moving this block below the lists would cover the text.
    Shape2->Brush = kRowHighlight;
    Shape2->PenWidth = 0;
    Shape2->setGeometry(kLeftBox.left(), kLeftBox.top(), kLeftBox.width(), kRowHeight);
    Shape2->hide();
    Shape3 = new TShape(this);
    Shape3->Brush = kRowHighlight;
    Shape3->PenWidth = 0;
    Shape3->setGeometry(kRightBox.left(), kRightBox.top(), kRightBox.width(), kRowHeight);
    Shape3->hide();

    pb_dzialy2 = new TListBox(this);
    pb_dzialy2->setGeometry(kLeftBox);
    pb_dzialy2->OnPaint = [this](QPainter& painter) { pb_dzialy2Paint(painter); };
    // The list reports a point within itself, which becomes a visible row; SelectLeftRow adds the
    // scroll offset. A click below the last entry is dropped by the range test in selectLeftEntry.
    pb_dzialy2->OnMouseDown = [this](QPoint at) {
        const int row = at.y() / kRowHeight;
        if (row >= 0 && row < kLeftRows) SelectLeftRow(row);
    };
    new TWheelSteps(pb_dzialy2, [this](int step) { step < 0 ? L_btn_upClick() : L_btn_dnClick(); });
    pb_paczki = new TListBox(this);
    pb_paczki->setGeometry(kRightBox);
    pb_paczki->OnPaint = [this](QPainter& painter) { pb_paczkiPaint(painter); };
    pb_paczki->OnMouseDown = [this](QPoint at) {
        const int row = at.y() / kRowHeight;
        if (row >= 0 && row < kRightRows) SelectRightRow(row);
    };
    // B_OK is shown by selectRightEntry and hidden whenever the right choice is dropped, so its
    // visibility serves as the sign that a unit is chosen. The Enter key relies on the same test.
    pb_paczki->OnDblClick = [this](QPoint) {
        if (B_OK->isVisible()) B_OKClick();
    };
    new TWheelSteps(pb_paczki, [this](int step) { step < 0 ? btn_upClick() : btn_dnClick(); });
    SetSpokenName(pb_dzialy2, "Działy", "Sections");
    pb_dzialy2->PaintedItems = [this] { return leftRows(); };
    SetSpokenName(pb_paczki, "Ćwiczenia w dziale", "Exercises of the section");
    pb_paczki->PaintedItems = [this] { return rightRows(); };

    shp_focus = new TShape(this);
    shp_focus->Pen = kRowFocusFrame;
    shp_focus->PenWidth = 2;
    // The tag says which list has the keyboard: 1 the left, 2 the right, matching the FocusTag of
    // the two panels. It has to be set before the first PlaceHighlight, which compares against it.
    shp_focus->Tag = 1;
    shp_focus->hide();

    // The arrows stand at the outer corners of their list's panel: up above it, down below.
    L_btn_up = NewListArrow(this, 303, 43, [this] { L_btn_upClick(); });
    L_btn_dn = NewListArrow(this, 303, 302, [this] { L_btn_dnClick(); });
    btn_up = NewListArrow(this, 723, 131, [this] { btn_upClick(); });
    btn_dn = NewListArrow(this, 723, 498, [this] { btn_dnClick(); });
    SetScrollArrowNames(L_btn_up, L_btn_dn);
    SetScrollArrowNames(btn_up, btn_dn);

    lbl_info = new TSummaryBox(this);
    lbl_info->setGeometry(47, 346, 274, 140);
    lbl_info->setFont(FontOf(QStringLiteral("Arial"), 10));
    SetSpokenName(lbl_info, "Wyniki wybranego ćwiczenia", "Results of the chosen exercise");

    B_OK = NewImageButton(this, kOpenPicture, 362, 503);
    B_OK->setCursor(Qt::PointingHandCursor);
    B_OK->OnClick = [this] { B_OKClick(); };
    B_OK->hide();
    btn_help = NewImageButton(this, kHelpPicture, 738, 566);
    btn_help->setCursor(Qt::PointingHandCursor);
    // View is read at the moment of the click, so the one button serves the help of both views.
    btn_help->OnClick = [this] { ShowInformation("HH_" + InterfaceText(View == 1 ? 5 : 6)); };
    // The results print from here: the learner expects to print what the screen shows.
    btn_drukuj = NewImageButton(this, kPrintResultsPicture, 700, 563);
    btn_drukuj->setObjectName(QStringLiteral("btn_drukuj"));
    btn_drukuj->setCursor(Qt::PointingHandCursor);
    btn_drukuj->setToolTip(QString::fromUtf8("Drukuj wyniki"));
    btn_drukuj->OnClick = [this] { btn_drukujClick(); };
    b_zamknij = NewImageButton(this, kClosePicture, 768, 566);
    b_zamknij->setCursor(Qt::PointingHandCursor);
    b_zamknij->OnClick = [this] { Close(); };
    SetSpokenName(B_OK, "Otwórz", "Open");
    SetSpokenName(btn_help, "Pomoc", "Help");
    SetSpokenName(b_zamknij, 90); // the interface text of the close hint

    // The option pair of the classroom, under the summary.
    const auto option = [this](int left, int top, void (TWyborZdanForm::*click)()) {
        // Builds one of the two boxes. The handler comes as a pointer to a member and is captured
        // by value, since the lambda outlives this call.
        auto* box = new TFOM_Cb(this);
        box->move(left, top);
        box->SetRysunek(BuiltinPicture("img_normal"));
        box->SetRysunek_Om(BuiltinPicture("img_normal"));
        box->SetRysunek_Checked(BuiltinPicture("img_checked"));
        box->setCursor(Qt::PointingHandCursor);
        box->OnClick = [this, click] { (this->*click)(); };
        return box;
    };
    // Each caption is made of two labels: a black one, and a white one a pixel higher and further
    // left, which gives the white words a shadow. The white label is the clickable one.
    const auto caption = [this](QLabel* label, int left, int top, const char* text,
                                const char* colour) {
        label->setText(QString::fromUtf8(text));
        label->setFont(FontOf(QStringLiteral("Arial"), 10));
        label->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(QString::fromLatin1(colour)));
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->move(left, top);
        label->adjustSize();
    };
    cb_lekcje = option(47, 508, &TWyborZdanForm::cb_lekcjeClick);
    cb_caly_material = option(150, 508, &TWyborZdanForm::cb_caly_materialClick);
    Label3 = new QLabel(this);
    caption(Label3, 68, 508, "Lekcje", "black");
    Label4 = new QLabel(this);
    caption(Label4, 171, 508, "Cały materiał", "black");
    Label1 = new TMLabel(this);
    caption(Label1, 67, 507, "Lekcje", "white");
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->OnClick = [this] { cb_lekcjeClick(); };
    Label2 = new TMLabel(this);
    caption(Label2, 170, 507, "Cały materiał", "white");
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->OnClick = [this] { cb_caly_materialClick(); };
    // The boxes are read with the words beside them.
    SetSpokenName(cb_lekcje, [this] { return Label1->text(); });
    SetSpokenName(cb_caly_material, [this] { return Label2->text(); });
    showOptions(false);

    // The hidden buttons whose handlers switch the view.
    btn_cwicz = NewImageButton(this, kOpenPicture, 0, 0);
    // These buttons are never shown by this code, but runView tells the views apart by comparing
    // its sender with btn_cwicz, so they must exist before the first call of btn_cwiczClick.
    btn_cwicz->OnClick = [this] { btn_cwiczClick(); };
    btn_cwicz->hide();
    btn_wyniki = NewImageButton(this, kOpenPicture, 0, 0);
    btn_wyniki->OnClick = [this] { btn_wynikiClick(); };
    btn_wyniki->hide();

    // Created before the course is loaded: this leaves ResultsStore.ChooserMode 1 and both lists
    // empty.
    btn_cwiczClick();
}

TWyborZdanForm::~TWyborZdanForm() {
    // The global pointer is cleared only while it still means this window, so that destroying one
    // instance does not unhook another that has taken its place.
    if (Windows.WyborZdanForm == this) Windows.WyborZdanForm = nullptr;
}

int TWyborZdanForm::FocusedList() const {
    return shp_focus->Tag;
}

// ---- Showing and closing -------------------------------------------------------------------

void TWyborZdanForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // Loaded at each showing, because FormClose drops the picture and because the path depends on
    // the current language folder and edition letter.
    img_tlo->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\wybor_cw_rozum_" + G.EditionLetter +
                          ".bmp");
    // The arrows take the pictures of the current interface.
    L_btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    L_btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));
    btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));
    lbl_info->SetArrowPictures(ButtonFrame(kArrowUpPicture), ButtonFrame(kArrowDownPicture));
    for (QWidget* control : {static_cast<QWidget*>(L_btn_up), static_cast<QWidget*>(L_btn_dn),
                             static_cast<QWidget*>(btn_up), static_cast<QWidget*>(btn_dn),
                             static_cast<QWidget*>(B_OK), static_cast<QWidget*>(btn_help),
                             static_cast<QWidget*>(btn_drukuj), static_cast<QWidget*>(b_zamknij)})
        control->raise();
    // Fitted here rather than in the constructor, once the background and the interface pictures
    // have been chosen for this showing.
    btn_drukuj->FitToPicture();

    // The results are read again: the exercise screens have written them. A file that cannot
    // be read leaves the table in memory as it was, so nothing is lost by a later save.
    const std::vector<TCW_Info> before = ResultsStore.Results;
    // A damaged file is reported but what was read from it is used. A FileError instead puts back
    // the copy taken above, since the table may have been changed before the exception came.
    try {
        const ResultsLoad load = LoadResults();
        if (load.damaged)
            ShowMessage(
                ToCp1250(QString::fromUtf8(
                             "Plik wyników %1 był uszkodzony: odczytano jego pełne rekordy, a cały "
                             "plik zachowano jako %2.")
                             .arg(ResolvePath(ResultsFilePath()), ResolvePath(load.damagedCopy))));
    } catch (const FileError& error) {
        ResultsStore.Results = before;
        ShowMessage(
            ToCp1250(QString::fromUtf8("Nie można odczytać pliku wyników %1: %2")
                         .arg(ResolvePath(error.file()), QString::fromLocal8Bit(error.what()))));
    }

    // Without results there is nothing to print.
    btn_drukuj->setVisible(!ResultsStore.Results.empty());
    if (!ResultsStore.Results.empty()) {
        // Shown for a view, the screen builds its lists once, in that view (a message of the
        // classroom mode then comes once, not twice).
        if (!m_viewFollows) btn_cwiczClick();
        return;
    }
    // An empty screen.
    LeftEntries.clear();
    // LeftSelected keeps its value, but with LeftEntries empty the range tests in FormActivate and
    // elsewhere treat it as no choice.
    RightEntries.clear();
    RightSelected = 0;
    lbl_info->clear();
    for (QWidget* control : {static_cast<QWidget*>(Shape2), static_cast<QWidget*>(Shape3),
                             static_cast<QWidget*>(shp_focus), static_cast<QWidget*>(B_OK),
                             static_cast<QWidget*>(L_btn_up), static_cast<QWidget*>(L_btn_dn),
                             static_cast<QWidget*>(btn_up), static_cast<QWidget*>(btn_dn)})
        control->hide();
    pb_dzialy2->update();
    pb_paczki->update();
    ShowPlainMessage(QStringLiteral("brak info o cw - wygeneruj!"));
}

void TWyborZdanForm::FormClose() {
    img_tlo->Clear();
}

void TWyborZdanForm::FormActivate() {
    // Back from a unit: the media window of the exercise goes away, and the lists show the
    // results just stored, with the same rows chosen and the right list where it was.
    if (Windows.MultimediaForm) Windows.MultimediaForm->hide();
    // Nothing is chosen on the left, so there is no right list to bring up to date.
    if (LeftSelected < 1 || LeftSelected > static_cast<int>(LeftEntries.size())) return;
    // These three are saved first because selectLeftEntry below moves the focus to the left list
    // and sets RightOffset and RightSelected to 0.
    const int focused = FocusedList();
    const int rightOffset = RightOffset;
    const int rightSelected = RightSelected; // chosen even when scrolled out of view

    // The means are taken again before the entry is chosen, so that the left list repaints with
    // the results just stored.
    refreshLeftPercents();
    selectLeftEntry(LeftSelected - 1);
    const int count = static_cast<int>(RightEntries.size());
    // The rebuilt list may be shorter than before, so the old offset is limited to the last one
    // that still fills the box, or to 0 when the whole list fits.
    RightOffset = std::clamp(rightOffset, 0, std::max(0, count - kRightRows));
    rightPanel().UpdateArrows();
    if (rightSelected >= 1 && rightSelected <= count) selectRightEntry(rightSelected - 1);
    // selectRightEntry has just moved the focus to the right list. If the learner was on the left,
    // the tag and the frame go back there, while the right choice and its summary stay.
    if (focused == 1) {
        shp_focus->Tag = 1;
        leftPanel().PlaceHighlight(shp_focus);
    }
    pb_paczki->update();
}

// ---- The views and the left list -----------------------------------------------------------

void TWyborZdanForm::btn_cwiczClick() {
    runView(btn_cwicz);
}

void TWyborZdanForm::btn_wynikiClick() {
    runView(btn_wyniki);
}

bool TWyborZdanForm::wholeCourseChosen() const {
    // Where the learner may choose, the options say; otherwise the classroom does.
    if (m_optionsShown) return cb_caly_material->Aktywny();
    return CurrentClassroomChoice().WholeCourseMode;
}

// The sender alone decides the view: btn_cwicz means exercises, anything else results. View must
// be set before the lists are repainted, since both paint methods lay out their columns by it.
void TWyborZdanForm::runView(QObject* sender) {
    View = sender == btn_cwicz ? 1 : 2;
    buildLeftList();
    pb_dzialy2->update();
    pb_paczki->update();
}

// Fills LeftEntries from the course's groups or from the classroom's lessons and records which in
// ChooserMode, which buildRightList and refreshLeftPercents read later. LeftSelected is kept as a
// position, so a valid one is chosen again in the new list and refills the right side.
void TWyborZdanForm::buildLeftList() {
    LeftEntries.clear();
    m_lessons.clear();
    if (G.RunMode != kNetworkMode || wholeCourseChosen()) {
        ResultsStore.ChooserMode = 1;
        // The last member is the index into m_lessons; -1 marks an entry that is a course group
        // and has no lesson behind it.
        for (const TGrupa& group : Course._grupy)
            LeftEntries.push_back({group.Title, group.Code, GroupMeanPercent(group.Code), -1});
        pb_dzialy2->show();
    } else {
        ResultsStore.ChooserMode = 2;
        // The lessons are kept in a member because the right list is built later, from the
        // exercise references of the lesson chosen by index.
        m_lessons = CurrentClassroomChoice().Available;
        // Lessons carry 0 as their percentage; in network mode neither painting nor the spoken
        // rows use it.
        for (size_t i = 0; i < m_lessons.size(); ++i)
            LeftEntries.push_back(
                {m_lessons[i].LessonName, m_lessons[i].LessonCode, 0, static_cast<int>(i)});
        // Hidden until a lesson is chosen; selectLeftEntry shows it again.
        pb_paczki->hide();
        if (LeftEntries.empty()) {
            RightEntries.clear();
            RightSelected = 0;
            lbl_info->clear();
            for (QWidget* control :
                 {static_cast<QWidget*>(L_btn_up), static_cast<QWidget*>(L_btn_dn),
                  static_cast<QWidget*>(btn_up), static_cast<QWidget*>(btn_dn),
                  static_cast<QWidget*>(Shape2), static_cast<QWidget*>(Shape3),
                  static_cast<QWidget*>(shp_focus), static_cast<QWidget*>(B_OK)})
                control->hide();
            ShowMessage(ToCp1250(QString::fromUtf8("Nie ma żadnych zadanych dostępnych lekcji.")));
            return;
        }
    }

    const int count = static_cast<int>(LeftEntries.size());
    // The new list may be shorter than the one scrolled before. With 3 entries more than fit, the
    // largest offset is 3; with fewer entries than rows it is 0.
    LeftOffset = std::clamp(LeftOffset, 0, std::max(0, count - kLeftRows));
    if (LeftSelected >= 1 && LeftSelected <= count) {
        // The chosen entry is brought into the box, so that it can be seen and reached.
        const int entry = LeftSelected - 1;
        leftPanel().KeepInView(entry);
        selectLeftEntry(entry);
    } else {
        // No valid choice on the left means the right side must be emptied too; otherwise it would
        // go on showing units of a list that is gone.
        RightEntries.clear();
        RightSelected = 0;
        lbl_info->clear();
        Shape2->hide();
        Shape3->hide();
        shp_focus->hide();
        B_OK->hide();
        leftPanel().UpdateArrows();
        rightPanel().UpdateArrows();
    }
}

void TWyborZdanForm::refreshLeftPercents() {
    // In mode 2 the entries are lessons, whose codes are not group codes, so no mean is taken for
    // them.
    if (ResultsStore.ChooserMode != 1) return;
    for (TLeftEntry& entry : LeftEntries)
        entry.Percent = GroupMeanPercent(entry.Code);
    pb_dzialy2->update();
}

void TWyborZdanForm::SelectLeftRow(int row) {
    if (row >= 0) selectLeftEntry(LeftOffset + row);
}

// The one way a left entry gets chosen, by mouse, keys, screen reader or rebuild. It does not
// scroll: callers that need the entry visible call KeepInView first, as the bar is placed from the
// current offset. Choosing the same entry again still rebuilds the right list and drops the choice
// there.
void TWyborZdanForm::selectLeftEntry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(LeftEntries.size())) return;
    // Set before leftPanel() is asked for, because the panel places its bar from the selection it
    // is given.
    LeftSelected = entry + 1;
    shp_focus->Tag = 1;
    leftPanel().PlaceHighlight(shp_focus);
    // The printed document takes its section from these two fields, so they must follow the
    // choice.
    ResultsStore.SelectedGroupTitle = LeftEntries[static_cast<size_t>(entry)].Title;
    ResultsStore.SelectedGroupCode = LeftEntries[static_cast<size_t>(entry)].Code;
    // Offset and choice belong to the old right list and are reset before the new one is built, so
    // the panel is not asked to show a row that may no longer exist.
    RightOffset = 0;
    RightSelected = 0;
    buildRightList();
    lbl_info->clear();
    Shape3->hide();
    B_OK->hide();
    // The right list is shown again once an assigned lesson is chosen.
    pb_paczki->show();
    leftPanel().UpdateArrows();
    rightPanel().UpdateArrows();
    pb_dzialy2->update();
    pb_paczki->update();
}

// Needs a valid LeftSelected, which selectLeftEntry has just set; the entry is taken without a
// test. The lesson's own references supply the units in mode 2, the group code in mode 1.
void TWyborZdanForm::buildRightList() {
    const TLeftEntry& chosen = LeftEntries[static_cast<size_t>(LeftSelected - 1)];
    if (ResultsStore.ChooserMode == 2 && chosen.Lesson >= 0 &&
        chosen.Lesson < static_cast<int>(m_lessons.size())) {
        RightEntries = LessonUnits(m_lessons[static_cast<size_t>(chosen.Lesson)].ExerciseRefs);
    } else {
        RightEntries = SortedGroupUnits(chosen.Code);
    }
}

// Bundles what the left list's scrolling and highlighting need. The Offset in it has to reach
// LeftOffset itself: callers use KeepInView on a temporary panel and then read the member.
TWyborZdanForm::TListPanel TWyborZdanForm::leftPanel() {
    return {kLeftBox,
            kLeftRows,
            1,
            pb_dzialy2,
            Shape2,
            L_btn_up,
            L_btn_dn,
            LeftOffset,
            LeftSelected,
            [this] { return static_cast<int>(LeftEntries.size()); }};
}

TWyborZdanForm::TListPanel TWyborZdanForm::rightPanel() {
    return {kRightBox,
            kRightRows,
            2,
            pb_paczki,
            Shape3,
            btn_up,
            btn_dn,
            RightOffset,
            RightSelected,
            [this] { return static_cast<int>(RightEntries.size()); }};
}

// Turns the choice into a visible row. With Selected 5 and Offset 2 the row is 2, so the bar lies
// two row heights below the top of the box. A choice scrolled out of view stays chosen and only
// its bar is hidden. The shared focus frame is moved only when its tag names this list, so
// scrolling the other list leaves it alone.
void TWyborZdanForm::TListPanel::PlaceHighlight(TShape* focus) const {
    const int row = Selected - 1 - Offset;
    const bool inView = Selected >= 1 && Selected <= Count() && row >= 0 && row < Rows;
    const QRect bar(Box.left(), Box.top() + row * kRowHeight, Box.width(), kRowHeight);
    Highlight->setGeometry(bar);
    Highlight->setVisible(inView);
    if (focus->Tag == FocusTag) {
        focus->setGeometry(bar);
        focus->setVisible(inView);
        focus->raise();
    }
}

void TWyborZdanForm::TListPanel::UpdateArrows() const {
    Up->setVisible(Offset > 0);
    // The lower arrow is needed while more entries remain from the offset on than the box has
    // rows; a list that exactly fits shows neither arrow at offset 0.
    Down->setVisible(Count() - Offset > Rows);
}

// Moves by one row and returns false at either end, so callers can skip repainting. With 12
// entries and 10 rows the offset stops at 2, since 12 - 2 is no longer more than 10.
bool TWyborZdanForm::TListPanel::Scroll(int step) {
    if (step < 0 ? Offset <= 0 : Count() - Offset <= Rows) return false;
    Offset += step < 0 ? -1 : 1;
    return true;
}

// Scrolls by the least that makes the entry visible. With 10 rows and offset 0, entry 10 gives
// offset 1 and lands on the bottom row; an entry already in view changes nothing. The entry must
// be a valid index, as the offset is not limited here.
void TWyborZdanForm::TListPanel::KeepInView(int entry) {
    if (entry < Offset) Offset = entry;
    if (entry >= Offset + Rows) Offset = entry - Rows + 1;
}

// ---- The right list ------------------------------------------------------------------------

void TWyborZdanForm::SelectRightRow(int row) {
    if (row >= 0) selectRightEntry(RightOffset + row);
}

// Does not scroll, so an entry out of view can be chosen, as FormActivate does; its bar then
// appears once it is scrolled back. The caller repaints or moves the list where that is needed.
void TWyborZdanForm::selectRightEntry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(RightEntries.size())) return;
    RightSelected = entry + 1;
    shp_focus->Tag = 2;
    rightPanel().PlaceHighlight(shp_focus);
    B_OK->show();
    B_OK->raise();
    const TCW_Info& record = recordOf(RightEntries[static_cast<size_t>(entry)]);
    QString summary = FromCp1250(UnitSummary(record.Key, record.Type));
    // The summary separates its lines with carriage returns, which are turned into line feeds for
    // the box.
    summary.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lbl_info->setText(summary);
}

bool TWyborZdanForm::practised(const TUnitEntry& entry) const {
    const TCW_Info& record = recordOf(entry);
    // Picture comprehension and open exercises count their own attempts; the other units
    // any record of their key.
    if (record.Type == 54 || record.Type == 90) return record.Attempts > 0;
    // Several records may share a key, and attempts in one of them mark the unit as practised,
    // even when the record in the list has none.
    return std::any_of(
        ResultsStore.Results.begin(), ResultsStore.Results.end(),
        [&](const TCW_Info& other) { return other.Key == record.Key && other.Attempts > 0; });
}

// ---- Scrolling -----------------------------------------------------------------------------

void TWyborZdanForm::L_btn_upClick() {
    // Scrolling leaves the choice as it is. The bar is placed after the offset has changed, so it
    // travels with its entry or disappears when the entry leaves the box.
    TListPanel panel = leftPanel();
    if (!panel.Scroll(-1)) return;
    panel.PlaceHighlight(shp_focus);
    panel.UpdateArrows();
    pb_dzialy2->update();
}

void TWyborZdanForm::L_btn_dnClick() {
    TListPanel panel = leftPanel();
    if (!panel.Scroll(1)) return;
    panel.PlaceHighlight(shp_focus);
    panel.UpdateArrows();
    pb_dzialy2->update();
}

void TWyborZdanForm::btn_upClick() {
    // The same steps as for the left list, on the right panel; the summary and B_OK stay, because
    // the chosen unit is still chosen when out of view.
    TListPanel panel = rightPanel();
    if (!panel.Scroll(-1)) return;
    panel.PlaceHighlight(shp_focus);
    panel.UpdateArrows();
    pb_paczki->update();
}

void TWyborZdanForm::btn_dnClick() {
    TListPanel panel = rightPanel();
    if (!panel.Scroll(1)) return;
    panel.PlaceHighlight(shp_focus);
    panel.UpdateArrows();
    pb_paczki->update();
}

// ---- Keys ----------------------------------------------------------------------------------

bool TWyborZdanForm::FormShortCut(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        tabKey();
        return true;
    case Qt::Key_Up:
        upKey();
        return true;
    case Qt::Key_Down:
        downKey();
        return true;
    case Qt::Key_F1:
        ShowHelpPage(G.ProgramDir + (View == 1 ? "Htm_r\\h_comp.html" : "Htm_r\\h_stat.html"));
        return true;
    default:
        break;
    }
    if (IsEnterKey(key)) {
        // Enter counts as handled even when no unit is chosen, so it does not go on to another
        // control.
        if (B_OK->isVisible()) B_OKClick();
        return true;
    }
    return false;
}

void TWyborZdanForm::tabKey() {
    // With no left entries there is no list to move to.
    if (LeftEntries.empty()) return;
    if (FocusedList() == 1) {
        if (RightEntries.empty()) return;
        // With no unit chosen yet, moving right chooses the first one in view, which also brings
        // up its summary and B_OK. An earlier choice is kept and only the frame moves.
        if (RightSelected == 0) {
            SelectRightRow(0);
            return;
        }
        shp_focus->Tag = 2;
        rightPanel().PlaceHighlight(shp_focus);
        return;
    }
    // To the left list: its entry is chosen again, which rebuilds the right list.
    if (LeftSelected < 1 || LeftSelected > static_cast<int>(LeftEntries.size()))
        LeftSelected = LeftOffset + 1;
    const int entry = LeftSelected - 1;
    leftPanel().KeepInView(entry);
    selectLeftEntry(entry);
}

void TWyborZdanForm::upKey() {
    if (FocusedList() == 1) {
        // The choice counts from 1 and entries from 0, so the entry above is LeftSelected - 2:
        // from the third entry (3) to index 1. On the first entry, or with nothing chosen, the
        // result is negative and the key does nothing.
        const int entry = LeftSelected - 2;
        if (entry < 0 || entry >= static_cast<int>(LeftEntries.size())) return;
        leftPanel().KeepInView(entry);
        selectLeftEntry(entry);
        return;
    }
    const int entry = RightSelected - 2;
    if (entry < 0 || entry >= static_cast<int>(RightEntries.size())) return;
    rightPanel().KeepInView(entry);
    // Needed here and not for the left list, because selectRightEntry does not refresh the arrows
    // and selectLeftEntry does.
    rightPanel().UpdateArrows();
    selectRightEntry(entry);
    pb_paczki->update();
}

void TWyborZdanForm::downKey() {
    if (FocusedList() == 1) {
        // Counting from 1 makes LeftSelected itself the index of the next entry. With nothing
        // chosen it is 0, so Down chooses the first entry.
        const int entry = LeftSelected;
        if (entry < 0 || entry >= static_cast<int>(LeftEntries.size())) return;
        leftPanel().KeepInView(entry);
        selectLeftEntry(entry);
        return;
    }
    const int entry = RightSelected;
    if (entry >= static_cast<int>(RightEntries.size())) return;
    // The offset is settled before the entry is chosen, since selectRightEntry places the bar from
    // it; in the other order the bar would stand on the old row.
    rightPanel().KeepInView(entry);
    rightPanel().UpdateArrows();
    selectRightEntry(entry);
    pb_paczki->update();
}

// ---- Opening a unit ------------------------------------------------------------------------

void TWyborZdanForm::B_OKClick() {
    // Guards the vector access against no choice or a list that has shrunk.
    if (RightSelected < 1 || RightSelected > static_cast<int>(RightEntries.size())) return;
    openUnit(recordOf(RightEntries[static_cast<size_t>(RightSelected - 1)]));
}

// Hands the unit over to its exercise screen. The fields of Lesson are filled before that screen
// opens, and the prefix of the key, not the record type, decides which screen it is.
void TWyborZdanForm::openUnit(const TCW_Info& chosen) {
    // The record may move when a screen opened below reloads the table: work on a copy.
    const TCW_Info record = chosen;
    Lesson.LessonKey = record.Key;
    Lesson.CurrentSlot = record.Slot;
    Lesson.CurrentType = record.Type;
    Lesson.CurrentStoredName = record.StoredName;
    // Lowered so that the prefixes below match whatever the case of the stored key;
    // Lesson.LessonKey keeps the stored spelling.
    const std::string key = LowerAZ(record.Key);
    int number = 0;
    // A key from which no number can be read opens nothing.
    if (!UnitNumberOfKey(key, number)) return;
    if (startsWith(key, "tek_")) {
        OpenText(number);
    } else if (startsWith(key, "zda_")) {
        // Packages open in mode 50 from here, whatever type the chosen record has; the record's
        // own type travels in Lesson.CurrentType.
        OpenSentencePackageUnit(number, 50);
    } else if (startsWith(key, "rpg_")) {
        OpenPictureExerciseUnit(number);
    } else if (startsWith(key, "otw_")) {
        OpenOpenExerciseUnit(number);
    } else if (startsWith(key, "dia_")) {
        OpenDialogueUnit(number, 0);
    }
}

// ---- The option pair of the classroom --------------------------------------------------------

void TWyborZdanForm::showOptions(bool shown) {
    for (QWidget* control :
         {static_cast<QWidget*>(cb_lekcje), static_cast<QWidget*>(cb_caly_material),
          static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
          static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        control->setVisible(shown);
    if (shown) {
        Label1->raise();
        Label2->raise();
    }
}

// Keeps the two boxes opposite, so exactly one is checked. It changes only the boxes; the caller
// rebuilds the lists.
void TWyborZdanForm::checkOption(bool wholeCourse) {
    cb_lekcje->SetAktywny(!wholeCourse);
    cb_caly_material->SetAktywny(wholeCourse);
}

// Has to run before the lists are built, because wholeCourseChosen reads m_optionsShown and the
// box. The learner gets a choice only in network mode, with at least one available lesson and the
// whole course allowed; otherwise the classroom's mode applies directly.
void TWyborZdanForm::PrepareModeOptions() {
    const TClassroomChoice choice = CurrentClassroomChoice();
    m_optionsShown =
        G.RunMode == kNetworkMode && !choice.Available.empty() && choice.WholeCourseAllowed;
    showOptions(m_optionsShown);
    if (m_optionsShown) checkOption(choice.WholeCourseMode);
}

void TWyborZdanForm::cb_lekcjeClick() {
    // A click on the option already in force is ignored, which spares a rebuild and keeps the
    // scroll positions.
    if (cb_lekcje->Aktywny()) return;
    // The boxes are switched first, as buildLeftList asks them which list to build. The offsets go
    // back to 0 because they belong to the other list, and the current view is kept.
    checkOption(false);
    LeftOffset = 0;
    RightOffset = 0;
    runView(View == 1 ? btn_cwicz : btn_wyniki);
}

void TWyborZdanForm::cb_caly_materialClick() {
    if (cb_caly_material->Aktywny()) return;
    checkOption(true);
    LeftOffset = 0;
    RightOffset = 0;
    runView(View == 1 ? btn_cwicz : btn_wyniki);
}

// ---- Painting ------------------------------------------------------------------------------

void TWyborZdanForm::pb_dzialy2Paint(QPainter& painter) {
    painter.setFont(FontOf(QStringLiteral("Arial"), 10));
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    const int count = static_cast<int>(LeftEntries.size());
    for (int row = 0; row < kLeftRows && LeftOffset + row < count; ++row) {
        const TLeftEntry& entry = LeftEntries[static_cast<size_t>(LeftOffset + row)];
        const int top = row * kRowHeight;
        QString title = FromCp1250(entry.Title);
        // The results view cuts titles to below 125 pixels because the percentages begin at 149.
        // The exercises view has the full width of the box.
        if (View == 2) title = shortened(metrics, title, 125);
        painter.drawText(QRect(0, top, kLeftBox.width(), kRowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
        // The number stands at 149 and the frame at 189, so a full bar runs from 191 to 266,
        // inside the 274 pixels of the list. In network mode no percentages are drawn.
        if (View == 2 && G.RunMode != kNetworkMode) paintBar(painter, top, 149, 189, entry.Percent);
    }
}

void TWyborZdanForm::pb_paczkiPaint(QPainter& painter) {
    painter.setFont(FontOf(QStringLiteral("Arial"), 10));
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    const int count = static_cast<int>(RightEntries.size());
    // The loop stops at the end of the box or of the list, whichever comes first, so a short list
    // leaves the remaining rows blank.
    for (int row = 0; row < kRightRows && RightOffset + row < count; ++row) {
        const TUnitEntry& entry = RightEntries[static_cast<size_t>(RightOffset + row)];
        const TCW_Info& record = recordOf(entry);
        const int top = row * kRowHeight;
        // Pictures exist here for levels 1 to 4 only; another level leaves its column empty, and
        // the later columns keep their places.
        if (record.Level >= 1 && record.Level <= 4)
            painter.drawImage(QPoint(0, top + 1),
                              BuiltinPicture("poz_" + std::to_string(record.Level)));
        const char* icon = unitIconName(record.Type, View);
        // The exercises view has the columns level, practised mark, icon and name, at 0, 19, 38
        // and 66.
        if (View == 1) {
            painter.drawImage(QPoint(19, top + 1),
                              BuiltinPicture(practised(entry) ? "rob_yes" : "rob_no"));
            if (icon) painter.drawImage(QPoint(38, top + 1), BuiltinPicture(icon));
            painter.drawText(QRect(66, top, kRightBox.width() - 66, kRowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, FromCp1250(UnitShownName(record)));
        } else {
            // Without the practised mark the icon and name move left, to 19 and 47, and the name
            // is cut below 195 pixels to stay clear of the percentage at 255. A full bar ends at
            // 372 of the list's 379 pixels.
            if (icon) painter.drawImage(QPoint(19, top + 1), BuiltinPicture(icon));
            painter.drawText(QRect(47, top, 255 - 47, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             shortened(metrics, FromCp1250(UnitShownName(record)), 195));
            paintBar(painter, top, 255, 295, entry.Percent);
        }
    }
}

std::vector<TPaintedItem> TWyborZdanForm::leftRows() {
    // Every section, those scrolled out of the list too; the results view adds its percent.
    std::vector<TPaintedItem> rows;
    for (size_t e = 0; e < LeftEntries.size(); ++e) {
        const TLeftEntry& entry = LeftEntries[e];
        // Negative for entries scrolled off the top, which puts their rectangle above the list;
        // the position stays true to the scrolling.
        const int row = static_cast<int>(e) - LeftOffset;
        QString text = FromCp1250(entry.Title);
        if (View == 2 && G.RunMode != kNetworkMode)
            text += QStringLiteral(", %1%").arg(entry.Percent);
        TPaintedItem item{text, QRect(0, row * kRowHeight, kLeftBox.width(), kRowHeight)};
        item.Selected = LeftSelected == static_cast<int>(e) + 1;
        // The index is captured by value and tested again in selectLeftEntry, so a press arriving
        // after the list has shrunk does nothing.
        item.Press = [this, e] { selectLeftEntry(static_cast<int>(e)); };
        rows.push_back(item);
    }
    return rows;
}

// The counterpart of leftRows for the units, with the percentage in the results view, network mode
// included, as in pb_paczkiPaint.
std::vector<TPaintedItem> TWyborZdanForm::rightRows() {
    std::vector<TPaintedItem> rows;
    for (size_t e = 0; e < RightEntries.size(); ++e) {
        const TUnitEntry& entry = RightEntries[e];
        const int row = static_cast<int>(e) - RightOffset;
        QString text = FromCp1250(UnitShownName(recordOf(entry)));
        if (View == 2) text += QStringLiteral(", %1%").arg(entry.Percent);
        TPaintedItem item{text, QRect(0, row * kRowHeight, kRightBox.width(), kRowHeight)};
        item.Selected = RightSelected == static_cast<int>(e) + 1;
        item.Press = [this, e] { selectRightEntry(static_cast<int>(e)); };
        rows.push_back(item);
    }
    return rows;
}

// ---- The results document ------------------------------------------------------------------

std::string TWyborZdanForm::BuildResultsDocument(bool allGroups, bool details) const {
    // The section comes from the fields set by selectLeftEntry and the units from the current
    // right list, so the document follows the choice on screen.
    return ResultsDocument(allGroups, details, ResultsStore.SelectedGroupTitle,
                           ResultsStore.SelectedGroupCode, RightEntries);
}

void TWyborZdanForm::PrintResults(bool allGroups, bool details) {
    const std::string styleSheet = CourseStyleSheetPath();
    // Both values go in through one call of arg, which replaces the markers in a single pass. With
    // two chained calls, a marker-like text such as %2 inside the first value would be replaced as
    // well.
    const QString html =
        QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\" type=\"text/css\">"
                       "</head><body>%2</body></html>")
            .arg(FromCp1250(styleSheet), FromCp1250(BuildResultsDocument(allGroups, details)));
    const PrintOutcome outcome = PrintHtmlPage(html, styleSheet, this);
    // An empty error text means there is nothing to report.
    if (!outcome.error.isEmpty()) ShowMessage(ToCp1250(outcome.error));
}

void TWyborZdanForm::btn_drukujClick() {
    TDrukujWynikiForm* dialog = Windows.DrukujWynikiForm;
    if (!dialog) return;
    // Set at each opening, before the dialog is shown modally, so its print action reaches this
    // window with the choices made there.
    dialog->OnPrint = [this](bool allGroups, bool details) { PrintResults(allGroups, details); };
    dialog->CenterOnScreen();
    dialog->ShowModal();
}

// ---- The main menu's entry -----------------------------------------------------------------

void TWyborZdanForm::ShowForView(bool resultsView) {
    PrepareModeOptions();
    m_viewFollows = true;
    show();
    m_viewFollows = false;
    raise();
    activateWindow();
    // Without results the screen has said so and stays empty.
    if (ResultsStore.Results.empty()) return;
    // Goes through the hidden buttons' handlers, so the first build after showing takes the same
    // path as a later switch of view.
    if (resultsView) {
        btn_wynikiClick();
    } else {
        btn_cwiczClick();
    }
}

// Does nothing while no selection window exists; the window itself is created elsewhere and is
// only shown here.
void ShowSelectionScreen(bool resultsView) {
    if (Windows.WyborZdanForm) Windows.WyborZdanForm->ShowForView(resultsView);
}
