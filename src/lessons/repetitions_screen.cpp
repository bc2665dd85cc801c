/*
 * Lists the repetitions that are due and lets the learner open one, remove one or clear them all.
 * BuildDueList joins the repetition store with the results table into pairs of indexes, and
 * painting, selecting and opening all work from those pairs, so the list must be rebuilt after
 * either table changes. TopRow is the first due row in view and Shape3's Tag is the selected row
 * counted from there; scrolling changes both so that the selection keeps its exercise. Two modal
 * windows ask for confirmation and answer through their own Tag, which the caller clears before
 * showing them and reads afterwards.
 */
#include "lessons/repetitions_screen.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "lessons/dispatcher.h"
#include "lessons/unit_opening.h"
#include "media/media_messages.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_build.h"
#include "results/results_document.h"
#include "results/results_store.h"
#include "windows/help_hooks.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Where the list and the summary stand on the background's panels.
const QRect kListBox(60, 120, 373, 342);
const QRect kInfoBox(470, 120, 271, 96);
// The bar and the frame of the selected row (16769962 as the background's palette has it).
const QColor kSelection(170, 228, 255);

constexpr int kOkPicture = 0;     // ok2
constexpr int kCancelPicture = 1; // anuluj2
constexpr int kClearPicture = 51; // kas_powt

// k counts from 1, and anything outside the table gives nullptr. The pointer leads into the table
// itself, so it must not be kept across a call that may change the table.
const TCW_Info* recordAt(int k) {
    if (k < 1 || k > static_cast<int>(ResultsStore.Results.size())) return nullptr;
    return &ResultsStore.Results[static_cast<size_t>(k - 1)];
}

// The same rule for the repetition store. Indexes in DueList are checked again at each use,
// because the store can change after the list was built.
const RepetitionEntry* entryAt(int i) {
    if (i < 1 || i > static_cast<int>(RepetitionStore.size())) return nullptr;
    return &RepetitionStore[static_cast<size_t>(i - 1)];
}

// The icon of an exercise's kind; nullptr for a kind without one.
const char* kindIcon(int type) {
    // Types between the ranges, such as 53, have no icon. Their names still start at the same
    // column, since pbPaint draws text at a fixed x.
    if (type >= 40 && type <= 46) return "zda_tek";
    if (type >= 50 && type <= 52) return "zda_roz";
    if (type == 54) return "img_rpg";
    if (type >= 70 && type <= 74) return "img_dia";
    return nullptr;
}

// Texts, sentence packages and dialogues are repeated at one tab or mode: the row shows which.
bool hasPositionMark(int type) {
    // Type 54 has an icon but no mark, as its unit is opened without a position.
    return (type >= 40 && type <= 46) || (type >= 50 && type <= 52) || (type >= 70 && type <= 74);
}

// The mark of position n: a small tab with its number, as a tab of the exercise screens looks.
QImage positionMark(int n) {
    QImage mark = TransparentPicture(32, 16);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tab;
    // The half-pixel coordinates centre the one-pixel outline on whole pixels, so antialiasing
    // leaves its horizontal edges sharp.
    tab.moveTo(0.5, 15.5);
    tab.lineTo(4.5, 1.5);
    tab.lineTo(27.5, 1.5);
    tab.lineTo(31.5, 15.5);
    tab.closeSubpath();
    painter.fillPath(tab, QColor(255, 190, 60));
    painter.setPen(QPen(QColor(120, 70, 0), 1));
    painter.drawPath(tab);
    painter.setPen(Qt::black);
    QFont font = FontOf(QStringLiteral("Arial"), 8);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 2, 32, 14), Qt::AlignCenter, QString::number(n));
    return mark;
}

// A confirmation window's buttons, side by side at the bottom of its 300x100.
void placeAnswerButtons(TTransparentButton* ok, TTransparentButton* cancel) {
    // The sizes must be fitted first, because the widths are read below. Two buttons 80 wide make
    // a total of 180, so they start at 60 and 160. Their bottoms line up 4 pixels above the
    // window's lower edge even when their heights differ.
    ok->FitToPicture();
    cancel->FitToPicture();
    const int gap = 20;
    const int total = ok->width() + gap + cancel->width();
    const int left = (300 - total) / 2;
    ok->move(left, 96 - ok->height());
    cancel->move(left + ok->width() + gap, 96 - cancel->height());
}

void blackBackground(QWidget* window) {
    // Qt paints the palette's window colour over a child or custom widget's area only when this is
    // on.
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);
}

} // namespace

// ---- The window ------------------------------------------------------------------------------

TPowtorkiForm::TPowtorkiForm(QWidget* parent) : TForm(800, 600, parent) {
    Windows.PowtorkiForm = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    blackBackground(this);

    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 800, 600);

    // These images are never shown as controls. They hold the six ready-made marks, and pbPaint
    // draws their pictures after the names.
    for (int n = 1; n <= 6; ++n) {
        TImage*& mark = ex[static_cast<size_t>(n - 1)];
        mark = new TImage(this);
        mark->SetPicture(positionMark(n));
        mark->setGeometry(0, 0, 32, 16);
        mark->hide();
    }

    // The bar lies under the list's text, the frame over it.
    Shape3 = new TShape(this);
    Shape3->Brush = kSelection;
    // Tag is the only store of the selected row: 1 is the top row in view, whatever exercise
    // stands there.
    Shape3->Tag = 1;
    Shape3->hide();

    pb = new TListBox(this);
    pb->setGeometry(kListBox);
    pb->setCursor(Qt::PointingHandCursor);
    pb->OnPaint = [this](QPainter& painter) { pbPaint(painter); };
    // Turns a height inside the list into a row from 1: y = 0 gives row 1 and y = 2 * kRowHeight
    // gives row 3. Points above the list count as row 1, and rows past the end are turned down by
    // SelectRow.
    const auto visibleRow = [](QPoint at) { return std::max(0, at.y()) / kRowHeight + 1; };
    pb->OnMouseDown = [this, visibleRow](QPoint at) { SelectRow(visibleRow(at)); };
    pb->OnDblClick = [this, visibleRow](QPoint at) {
        SelectRow(visibleRow(at));
        B_OKClick();
    };
    // The wheel uses the arrows' own handlers, so their limits and the shifting of the selection
    // apply to it too.
    new TWheelSteps(pb, [this](int step) { step < 0 ? btn_upClick() : btn_dnClick(); });
    SetSpokenName(pb, "Ćwiczenia do powtórzenia dzisiaj", "Exercises to repeat today");
    // The rows are painted and are not controls, so visibleRows has to describe them one by one.
    pb->PaintedItems = [this] { return visibleRows(); };

    shp_focus = new TShape(this);
    shp_focus->Pen = kSelection;
    shp_focus->PenWidth = 2;
    shp_focus->hide();

    lbl_info = new TSummaryBox(this);
    lbl_info->setGeometry(kInfoBox);
    lbl_info->setFont(FontOf(QStringLiteral("Arial"), 10));
    SetSpokenName(lbl_info, "Wyniki wybranego ćwiczenia", "Results of the chosen exercise");

    // QRect's right and bottom are the last pixels inside it: 60 + 373 - 1 = 432 and 120 + 342 - 1
    // = 461. The arrows therefore stand at (408, 88) and (408, 471).
    btn_up =
        NewListArrow(this, kListBox.right() - 24, kListBox.top() - 32, [this] { btn_upClick(); });
    btn_dn = NewListArrow(this, kListBox.right() - 24, kListBox.bottom() + 10,
                          [this] { btn_dnClick(); });

    B_OK = NewImageButton(this, kOpenPicture, 669, 228);
    B_OK->OnClick = [this] { B_OKClick(); };
    // Stays hidden until BuildDueList finds something to open.
    B_OK->hide();
    k_kasuj_powt = NewImageButton(this, kClearPicture, 470, 420);
    k_kasuj_powt->OnClick = [this] { k_kasuj_powtClick(); };
    k_kasuj_powt->hide();
    b_zamknij = NewImageButton(this, kClosePicture, 768, 566);
    b_zamknij->OnClick = [this] { Close(); };
    for (QWidget* button : {static_cast<QWidget*>(B_OK), static_cast<QWidget*>(k_kasuj_powt),
                            static_cast<QWidget*>(b_zamknij)})
        button->setCursor(Qt::PointingHandCursor);
    SetScrollArrowNames(btn_up, btn_dn);
    SetSpokenName(B_OK, "Otwórz", "Open");
    SetSpokenName(k_kasuj_powt, "Usuń wszystkie", "Remove all");
    SetSpokenName(b_zamknij, 90); // the interface text of the close hint
}

TPowtorkiForm::~TPowtorkiForm() {
    // A newer window may have taken the place; only this window's own pointer is cleared.
    if (Windows.PowtorkiForm == this) Windows.PowtorkiForm = nullptr;
}

int TPowtorkiForm::SelectedRow() const {
    return Shape3->Tag;
}

// ---- Showing and closing ----------------------------------------------------------------------

void TPowtorkiForm::ShowScreen() {
    // Shown already: close it first, so that the showing starts from the top again.
    if (isVisible()) Close();
    show();
    raise();
    activateWindow();
}

void TPowtorkiForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // Loaded at each showing because FormClose drops the picture, and because LangDir is read
    // afresh.
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\powtorki.bmp");
    btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));
    lbl_info->SetArrowPictures(ButtonFrame(kArrowUpPicture), ButtonFrame(kArrowDownPicture));
    B_OK->FitToPicture();
    k_kasuj_powt->FitToPicture();
    b_zamknij->FitToPicture();
    // Must come before BuildDueList, which only clamps the old value and would otherwise keep the
    // last scroll position.
    TopRow = 1;
    BuildDueList();
}

void TPowtorkiForm::FormClose() {
    Image1->Clear();
}

// Unlike FormShow this keeps TopRow, so the learner returns to the same part of the list. The
// selection still goes back to the first row in view.
void TPowtorkiForm::FormActivate() {
    // Back from an exercise: its closing may have moved or dropped repetitions.
    BuildDueList();
}

// ---- The due list -----------------------------------------------------------------------------

void TPowtorkiForm::BuildDueList() {
    // Every due entry is looked up in the whole results table, so the rows follow the order of the
    // repetition store. An entry without a matching record gets no row, and one that matches two
    // records gets two.
    DueList.clear();
    for (int i = 1; i <= static_cast<int>(RepetitionStore.size()); ++i) {
        const RepetitionEntry& entry = RepetitionStore[static_cast<size_t>(i - 1)];
        // An entry removed since the load has no name.
        if (entry.Name.empty() || !IsDue(entry)) continue;
        for (int j = 1; j <= static_cast<int>(ResultsStore.Results.size()); ++j) {
            const TCW_Info& record = ResultsStore.Results[static_cast<size_t>(j - 1)];
            // Key, type and slot must all agree. Only the record's key is lower-cased here, so the
            // entry's name has to be in lower case already to match. Once kMaxRows rows are in,
            // further matches are passed over.
            if (LowerAZ(record.Key) == entry.Name && record.Type == entry.TypeCode &&
                record.Slot == entry.ExerciseNumber && DueCount() < kMaxRows)
                DueList.push_back({j, i});
        }
    }
    // A shorter list than before (a removal, an exercise done) keeps its rows in view.
    TopRow = std::clamp(TopRow, 1, std::max(1, DueCount() - kVisibleRows + 1));

    const bool any = DueCount() > 0;
    B_OK->setVisible(any);
    k_kasuj_powt->setVisible(any);
    // Set before placeSelection, which reads it. With an empty list row 1 has no exercise, so the
    // bar and the frame are hidden there.
    Shape3->Tag = 1;
    placeSelection();
    // Without the clearing, the summary of an exercise that has just left the list would stay on
    // the screen.
    if (any)
        showSummary();
    else
        lbl_info->clear();

    btn_up->setVisible(TopRow > 1);
    // Counts the rows from TopRow to the end. With one row more than fits, the arrow shows at
    // TopRow = 1 and goes at TopRow = 2.
    btn_dn->setVisible(DueCount() - TopRow + 1 > kVisibleRows);
    pb->update();
}

// Translates a row in view into a due row: with TopRow = 4, row 2 is due row 5, stored at index 4.
// Rows outside the view or past the end give nullptr, and callers use that to tell whether the
// selection can be seen. The pointer is lost when BuildDueList clears the list.
const TPowtorkiForm::DueRow* TPowtorkiForm::rowAt(int row) const {
    const int k = TopRow + row - 1;
    if (row < 1 || row > kVisibleRows || k < 1 || k > DueCount()) return nullptr;
    return &DueList[static_cast<size_t>(k - 1)];
}

void TPowtorkiForm::pbPaint(QPainter& painter) {
    painter.setFont(FontOf(QStringLiteral("Arial"), 10));
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    for (int k = TopRow; k <= DueCount() && k < TopRow + kVisibleRows; ++k) {
        const DueRow& row = DueList[static_cast<size_t>(k - 1)];
        const TCW_Info* record = recordAt(row.Record);
        const RepetitionEntry* entry = entryAt(row.Entry);
        // A row whose record or entry has gone is left blank. The others keep their places,
        // because y comes from k, so a click still meets the row that is seen.
        if (!record || !entry) continue;
        const int y = kRowHeight * (k - TopRow);
        if (const char* icon = kindIcon(record->Type))
            painter.drawImage(QPoint(0, y + 1), BuiltinPicture(icon));
        // The names file's title, or the stored name itself where it has none (texts).
        const QString name = FromCp1250(Trim(UnitShownName(*record)));
        // drawText takes the baseline, so the ascent is added to keep the letters inside their
        // row.
        painter.drawText(25, y + metrics.ascent(), name);
        // The range check guards the index into the six marks. The mark follows the name by 5
        // pixels: a name 100 wide puts it at x = 130.
        if (hasPositionMark(record->Type) && entry->Position >= 1 && entry->Position <= 6)
            painter.drawImage(QPoint(25 + metrics.horizontalAdvance(name) + 5, y + 1),
                              ex[static_cast<size_t>(entry->Position - 1)]->Picture());
    }
}

std::vector<TPaintedItem> TPowtorkiForm::visibleRows() {
    // The rows in view, as the mouse reaches them; the arrows bring the others.
    std::vector<TPaintedItem> rows;
    for (int k = TopRow; k <= DueCount() && k < TopRow + kVisibleRows; ++k) {
        const DueRow& row = DueList[static_cast<size_t>(k - 1)];
        const TCW_Info* record = recordAt(row.Record);
        // Leaves out the same rows that pbPaint leaves blank.
        if (!record || !entryAt(row.Entry)) continue;
        const int visible = k - TopRow + 1;
        TPaintedItem item{FromCp1250(Trim(UnitShownName(*record))),
                          QRect(0, kRowHeight * (visible - 1), pb->width(), kRowHeight)};
        // When the selected exercise has been scrolled out of view, its row number matches none of
        // these rows and B_OK is hidden, so no item is reported as selected.
        item.Selected = B_OK->isVisible() && SelectedRow() == visible;
        // The press carries a row number and not an exercise, so an item is right only until the
        // list is scrolled or rebuilt.
        item.Press = [this, visible] { SelectRow(visible); };
        rows.push_back(item);
    }
    return rows;
}

// ---- Selecting and scrolling ------------------------------------------------------------------

void TPowtorkiForm::placeSelection() {
    const int row = SelectedRow();
    const bool inView = rowAt(row) != nullptr;
    // The shapes lie on the window and not inside pb, so the list's corner is added: row 3 starts
    // at 120 + 2 * kRowHeight. A row out of view also gets a position here, but the shapes are
    // then hidden.
    const QRect bar(kListBox.left(), kListBox.top() + (row - 1) * kRowHeight, 355, 17);
    Shape3->setGeometry(bar);
    shp_focus->setGeometry(bar);
    Shape3->setVisible(inView);
    shp_focus->setVisible(inView);
    // Stacking is set again at each move, since the bar must stay behind the painted names and the
    // frame in front of them.
    Shape3->stackUnder(pb);
    shp_focus->raise();
}

void TPowtorkiForm::showSummary() {
    const DueRow* row = rowAt(SelectedRow());
    const TCW_Info* record = row ? recordAt(row->Record) : nullptr;
    // Without a row in view the former summary is left standing; BuildDueList clears it when
    // nothing is due.
    if (!record) return;
    QString summary = FromCp1250(UnitSummary(record->Key, record->Type));
    // Each carriage return is replaced on its own, so a return followed by a newline would become
    // two newlines.
    summary.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lbl_info->setText(summary);
}

void TPowtorkiForm::SelectRow(int row) {
    // A press below the last exercise changes nothing, and the earlier selection stays.
    if (!rowAt(row)) return;
    Shape3->Tag = row;
    placeSelection();
    // Scrolling may have hidden the button together with the selection, so choosing a row has to
    // bring it back.
    B_OK->show();
    showSummary();
}

void TPowtorkiForm::btn_dnClick() {
    // The wheel gets here even while the arrow is hidden, so the end of the list is tested again.
    if (DueCount() < TopRow + kVisibleRows) return;
    ++TopRow;
    btn_up->show();
    btn_dn->setVisible(DueCount() >= TopRow + kVisibleRows);
    // The selection stays on its exercise, which moves one row up.
    Shape3->Tag = SelectedRow() - 1;
    placeSelection();
    // A selection in row 1 moves to row 0, which rowAt refuses, so the bar, the frame and this
    // button disappear. Tag goes on counting below zero, and scrolling back up brings the same
    // exercise into view again.
    B_OK->setVisible(Shape3->isVisible());
    pb->update();
}

void TPowtorkiForm::btn_upClick() {
    if (TopRow < 2) return;
    --TopRow;
    btn_dn->show();
    btn_up->setVisible(TopRow > 1);
    // The opposite shift: a selection in the last visible row passes out below and returns when
    // the list is scrolled down.
    Shape3->Tag = SelectedRow() + 1;
    placeSelection();
    B_OK->setVisible(Shape3->isVisible());
    pb->update();
}

void TPowtorkiForm::upKey() {
    // With the selection out of view the key does nothing; a row has to be chosen with the mouse
    // or the list scrolled back first.
    if (!Shape3->isVisible()) return;
    // The scroll moves the selection from row 1 to row 2, and the step below takes it back to row
    // 1, where the newly shown exercise stands. At the very top nothing scrolls and row 1 is
    // selected again.
    if (SelectedRow() == 1 && btn_up->isVisible()) btn_upClick();
    SelectRow(std::max(1, SelectedRow() - 1));
}

void TPowtorkiForm::downKey() {
    if (!Shape3->isVisible()) return;
    // After the scroll the selection is one row higher, so the next row is again the last visible
    // one, now holding the new exercise.
    if (SelectedRow() == kVisibleRows && btn_dn->isVisible()) btn_dnClick();
    const int next = SelectedRow() + 1;
    // At the end of the list there is no next row, and the current one is chosen again.
    SelectRow(rowAt(next) ? next : SelectedRow());
}

// ---- Opening, removing and clearing -----------------------------------------------------------

void TPowtorkiForm::B_OKClick() {
    const DueRow* row = rowAt(SelectedRow());
    if (!row) return;
    const TCW_Info* foundRecord = recordAt(row->Record);
    const RepetitionEntry* foundEntry = entryAt(row->Entry);
    if (!foundRecord || !foundEntry) return;
    // The screen opened below may reload the tables: work on copies.
    const TCW_Info record = *foundRecord;
    const int position = foundEntry->Position;
    // Filled in before anything opens, because BeginText and OpenPosition expect the caller to
    // have set LessonKey. For a text, LoadExercise works out the type and the slot again from the
    // opened tab.
    Lesson.LessonKey = record.Key;
    Lesson.CurrentType = record.Type;
    Lesson.CurrentSlot = record.Slot;
    Lesson.CurrentStoredName = record.StoredName;

    const std::string key = LowerAZ(record.Key);
    int number = 0;
    // A key without a unit number opens nothing.
    if (!UnitNumberOfKey(key, number)) return;
    // The key "tek_12" gives the prefix "tek_" and the number 12. A sentence package turns its
    // position into a type: position 2 gives 49 + 2 = 51, and a position outside 1 to 3 falls back
    // to 50. A prefix not listed here opens nothing.
    const std::string prefix = key.substr(0, 4);
    if (prefix == "dia_") {
        OpenDialogueUnit(number, position);
    } else if (prefix == "rpg_") {
        OpenPictureExerciseUnit(number);
    } else if (prefix == "zda_") {
        // Positions 1 to 3 are the puzzle, the dictation and the translation.
        OpenSentencePackageUnit(number, position >= 1 && position <= 3 ? 49 + position : 50);
    } else if (prefix == "tek_") {
        // The text's lesson with no tab open yet, then straight to the repeated tab.
        if (BeginText(number)) OpenPosition(position);
    }
}

void TPowtorkiForm::saveStore() {
    // The failure ends here as a message, so the callers go on and rebuild the list from the store
    // in memory.
    try {
        SaveRepetitions();
    } catch (const FileError& error) {
        TellLearner(QString::fromUtf8("Nie można zapisać pliku powtórek %1: %2")
                        .arg(ResolvePath(error.file()), QString::fromLocal8Bit(error.what())));
    }
}

void TPowtorkiForm::RemoveSelected() {
    const DueRow* row = rowAt(SelectedRow());
    // Nothing is removed unless the learner can see which row is meant and the question can be
    // asked.
    if (!row || !Shape3->isVisible() || !Windows.KasPowtForm) return;
    const TCW_Info* found = recordAt(row->Record);
    if (!found) return;
    // A copy, because the question below runs its own event loop and a pointer into the table
    // might not outlast it.
    const TCW_Info record = *found;
    // Cleared first, so that closing the question in any way other than with its OK button counts
    // as a refusal.
    Windows.KasPowtForm->Tag = 0;
    Windows.KasPowtForm->ShowModal();
    if (Windows.KasPowtForm->Tag != 1) return;
    // The entry leaves memory before the file is written, and the list is rebuilt last, since
    // until then DueList still refers to the removed entry.
    RemoveRepetition(record.Key, record.Type, record.Slot);
    saveStore();
    BuildDueList();
}

void TPowtorkiForm::k_kasuj_powtClick() {
    // If the question window has not been created, nothing is cleared.
    if (Windows.kas_powt_Form) {
        Windows.kas_powt_Form->Tag = 0;
        Windows.kas_powt_Form->ShowModal();
        if (Windows.kas_powt_Form->Tag == 1) {
            ClearRepetitions();
            // Nothing is due any more, whether or not the empty file could be written.
            saveStore();
            BuildDueList();
            // Called last, after the clearing, the saving and the rebuilding, so the listener
            // finds them done. The callback is optional.
            if (OnRepetitionsCleared) OnRepetitionsCleared();
        }
    }
    pb->update();
}

// ---- Keys -------------------------------------------------------------------------------------

bool TPowtorkiForm::FormShortCut(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_F1:
        ShowHelpPage(G.ProgramDir + "Htm_r\\h_rep.html");
        return true;
    case Qt::Key_Up:
        upKey();
        return true;
    case Qt::Key_Down:
        downKey();
        return true;
    case Qt::Key_Delete:
        RemoveSelected();
        return true;
    default:
        break;
    }
    if (IsEnterKey(key)) {
        if (B_OK->isVisible()) B_OKClick();
        // Enter counts as handled even when there is nothing to open, so it is not passed on.
        return true;
    }
    return false;
}

// ---- The two questions -------------------------------------------------------------------------

TKasPowtForm::TKasPowtForm(QWidget* parent) : TForm(300, 100, parent) {
    Windows.KasPowtForm = this;
    blackBackground(this);
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 300, 100);
    // The buttons start at the corner; FormShow places them once their pictures have given them a
    // size.
    B_OK = NewImageButton(this, kOkPicture, 0, 0);
    B_OK->setCursor(Qt::PointingHandCursor);
    B_OK->OnClick = [this] {
        // Tag is set before Close, because the caller reads it as soon as ShowModal returns.
        Tag = 1;
        Close();
    };
    B_Zamknij = NewImageButton(this, kCancelPicture, 0, 0);
    B_Zamknij->setCursor(Qt::PointingHandCursor);
    B_Zamknij->OnClick = [this] {
        Tag = 0;
        Close();
    };
    // The question is drawn in the background picture.
    SetSpokenName(Image1, "Usunąć tę powtórkę?", "Remove this repetition?");
    SetSpokenName(B_OK, "Tak", "Yes");
    SetSpokenName(B_Zamknij, "Nie", "No");
}

TKasPowtForm::~TKasPowtForm() {
    if (Windows.KasPowtForm == this) Windows.KasPowtForm = nullptr;
}

void TKasPowtForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\skasowacpowtorke.bmp");
    // Repeated at each showing, as the places depend on the current sizes of the button pictures.
    placeAnswerButtons(B_OK, B_Zamknij);
}

void TKasPowtForm::FormClose() {
    Image1->Clear();
}

Tkas_powt_Form::Tkas_powt_Form(QWidget* parent) : TForm(300, 100, parent) {
    Windows.kas_powt_Form = this;
    blackBackground(this);
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 300, 100);
    // Here the question is a label over the picture, not part of the picture as in TKasPowtForm.
    Label1 = new QLabel(this);
    Label1->setGeometry(10, 8, 280, 50);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = FontOf(QStringLiteral("Arial"), 10);
    font.setBold(true);
    Label1->setFont(font);
    // Together with the transparent style below, this lets the background picture show behind the
    // words.
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setStyleSheet(QStringLiteral("background: transparent;"));
    B_OK = NewImageButton(this, kOkPicture, 0, 0);
    B_OK->setCursor(Qt::PointingHandCursor);
    B_OK->OnClick = [this] {
        Tag = 1;
        Close();
    };
    B_Zamknij = NewImageButton(this, kCancelPicture, 0, 0);
    B_Zamknij->setCursor(Qt::PointingHandCursor);
    // Leaves Tag alone, so a refusal relies on the zero that k_kasuj_powtClick sets before showing
    // the window.
    B_Zamknij->OnClick = [this] { Close(); };
    SetSpokenName(B_OK, "Tak", "Yes");
    SetSpokenName(B_Zamknij, "Nie", "No");
}

Tkas_powt_Form::~Tkas_powt_Form() {
    if (Windows.kas_powt_Form == this) Windows.kas_powt_Form = nullptr;
}

void Tkas_powt_Form::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\skasowacpowtorki.bmp");
    // The text is fetched at each showing and converted from the program's code page for Qt.
    Label1->setText(FromCp1250(InterfaceText(117)));
    placeAnswerButtons(B_OK, B_Zamknij);
}

void Tkas_powt_Form::FormClose() {
    // The picture is dropped while the window is closed; FormShow loads it again.
    Image1->Clear();
}
