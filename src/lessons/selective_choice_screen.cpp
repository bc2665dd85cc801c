#include "lessons/selective_choice_screen.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "lessons/dispatcher.h"
#include "lessons/unit_opening.h"
#include "media/media_window.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "results/results_build.h"
#include "results/results_document.h"
#include "results/results_store.h"
#include "windows/help_hooks.h"
#include "windows/help_window.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

// Where the list and the summary stand: on the two panels of the backgrounds.
const QRect kListBox(60, 120, 357, 361);
const QRect kInfoBox(470, 120, 271, 96);

// Record k (from 1), or nullptr when the table no longer has it.
const TCW_Info* recordAt(int k) {
    if (k < 1 || k > static_cast<int>(ResultsStore.Results.size())) return nullptr;
    return &ResultsStore.Results[static_cast<size_t>(k - 1)];
}

// Whether the text of a "tek_" record has its film: the film is named by the text field of
// the text's exercises.
bool textHasFilm(const TCW_Info& record) {
    int number = 0;
    if (!UnitNumberOfKey(record.Key, number)) return false;
    const std::vector<int> exercises = ExercisesOfText(number);
    if (exercises.empty()) return false;
    return PathExists(
        FilmPathOf(Course._cwiczenia[static_cast<size_t>(exercises.front() - 1)].TextField));
}

// Whether record j belongs to the material of the kind.
bool ofKind(const TCW_Info& record, int choiceKind) {
    return record.Type == choiceKind || (choiceKind == 50 && record.Type == 54) ||
           (choiceKind == 40 && record.Type >= 41 && record.Type <= 46);
}

// Worked on: any record of the unit has an attempt; a picture-comprehension exercise is a
// unit of one record.
bool workedOn(const TCW_Info& record) {
    if (record.Type == 54) return record.Attempts > 0;
    return std::any_of(
        ResultsStore.Results.begin(), ResultsStore.Results.end(),
        [&](const TCW_Info& other) { return other.Key == record.Key && other.Attempts > 0; });
}

} // namespace

// ---- The window ------------------------------------------------------------------------------

TWybor_selektywny::TWybor_selektywny(QWidget* parent) : TForm(800, 600, parent) {
    Windows.Wybor_selektywny = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    // Black where the background picture is missing.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 800, 600);

    // The bar lies under the list's text, the frame over it.
    Shape3 = new TShape(this);
    Shape3->Brush = kRowHighlight;
    Shape3->Tag = 1;
    Shape3->setGeometry(kListBox.left(), kListBox.top() + 1, kListBox.width(), kRowHeight - 1);

    pb1 = new TListBox(this);
    pb1->setGeometry(kListBox);
    pb1->setCursor(Qt::PointingHandCursor);
    pb1->OnPaint = [this](QPainter& painter) { pb1Paint(painter); };
    // Rows begin one pixel below the box's top.
    const auto rowAt = [](QPoint at) { return std::max(0, at.y() - 1) / kRowHeight + 1; };
    pb1->OnMouseDown = [this, rowAt](QPoint at) {
        const int row = rowAt(at);
        if (row <= kVisibleRows) SelectRow(row);
    };
    pb1->OnDblClick = [this, rowAt](QPoint at) {
        const int row = rowAt(at);
        if (row <= kVisibleRows) SelectRow(row);
        B_OKClick();
    };
    new TWheelSteps(pb1, [this](int step) { step < 0 ? btn_upClick() : btn_dnClick(); });
    SetSpokenName(pb1, "Wybierz z listy", "Choose from the list");
    pb1->PaintedItems = [this] { return visibleRows(); };

    shp_focus = new TShape(this);
    shp_focus->Pen = kRowFocusFrame;
    shp_focus->PenWidth = 2;
    shp_focus->setGeometry(Shape3->geometry());

    lbl_info = new TSummaryBox(this);
    lbl_info->setGeometry(kInfoBox);
    lbl_info->setFont(FontOf(QStringLiteral("Arial"), 10));
    SetSpokenName(lbl_info, "Twoje wyniki", "Your results");
    lbl_info->hide();

    // Under the list, on the dark part of the background.
    lbl_pominiete = new QLabel(this);
    lbl_pominiete->setGeometry(kListBox.left(), 492, 330, 20);
    lbl_pominiete->setFont(FontOf(QStringLiteral("Arial"), 9));
    lbl_pominiete->setAttribute(Qt::WA_TranslucentBackground);
    lbl_pominiete->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lbl_pominiete->hide();

    // The arrows stand at the right corners of the list's panel: up above it, down below.
    btn_up = NewListArrow(this, 399, 88, [this] { btn_upClick(); });
    btn_dn = NewListArrow(this, 399, 490, [this] { btn_dnClick(); });

    B_OK = NewImageButton(this, kOpenPicture, 669, 228);
    B_OK->setCursor(Qt::PointingHandCursor);
    B_OK->OnClick = [this] { B_OKClick(); };
    B_OK->hide();
    btn_help = NewImageButton(this, kHelpPicture, 738, 566);
    btn_help->setCursor(Qt::PointingHandCursor);
    btn_help->OnClick = [this] { btn_helpClick(); };
    btn_exit = NewImageButton(this, kClosePicture, 768, 566);
    btn_exit->setCursor(Qt::PointingHandCursor);
    btn_exit->OnClick = [this] { Close(); };
    SetScrollArrowNames(btn_up, btn_dn);
    SetSpokenName(B_OK, "Otwórz", "Open");
    SetSpokenName(btn_help, "Pomoc", "Help");
    SetSpokenName(btn_exit, 90); // the interface text of the close hint
}

TWybor_selektywny::~TWybor_selektywny() {
    if (Windows.Wybor_selektywny == this) Windows.Wybor_selektywny = nullptr;
}

// ---- Showing and closing ----------------------------------------------------------------------

void TWybor_selektywny::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + Background);
    // The arrows take the pictures of the current interface.
    btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));
    lbl_info->SetArrowPictures(ButtonFrame(kArrowUpPicture), ButtonFrame(kArrowDownPicture));
    B_OK->FitToPicture();
    btn_help->FitToPicture();
    btn_exit->FitToPicture();

    TopRow = 1;
    BuildChoiceList();
    // The first visible row is the selected one.
    Shape3->Tag = 1;
    placeSelection();
    B_OK->hide();
    // As the activation that follows the showing does: the first row's unit is selected.
    SelectRow(1);
    pb1->update();
}

void TWybor_selektywny::FormClose() {
    Image1->Clear();
}

void TWybor_selektywny::FormActivate() {
    // Back from a unit: its media window goes away and the summary shows the results just stored.
    Windows.MediaWindowShown = false;
    if (Windows.MultimediaForm) Windows.MultimediaForm->hide();
    if (Shape3->isVisible()) SelectRow(SelectedRow());
    pb1->update();
}

// ---- The list ---------------------------------------------------------------------------------

void TWybor_selektywny::BuildChoiceList() {
    lbl_info->hide();
    ChoiceList.clear();
    LeftOut = 0;
    std::string previousKey;

    for (size_t index = 0; index < ResultsStore.Results.size(); ++index) {
        const TCW_Info& record = ResultsStore.Results[index];
        if (!ofKind(record, ChoiceKind)) continue;
        if (ChoiceKind == 40) {
            // Every text once, by its first record, and only when its film is there (films) or
            // not there (recordings).
            if (record.Key == previousKey) continue;
            previousKey = record.Key;
            if (textHasFilm(record) != WithFilm) continue;
        }
        if (rowCount() == kMaxRows) {
            ++LeftOut;
            continue;
        }
        ChoiceList.push_back(static_cast<int>(index + 1));
    }

    btn_up->hide();
    btn_dn->setVisible(rowCount() > kVisibleRows);

    // Sort texts: level, kind digit, shown name, "=", record number, "=". The shown name is
    // the one painted, so a level's texts come in the order of the titles the learner reads
    // (texts have no entry in the names file; their record numbers would order 10 before 9).
    // The record number
    // travels with its text rather than being read back from it, since a shown name may itself
    // hold an "=".
    std::vector<std::pair<std::string, int>> rows;
    for (int k : ChoiceList) {
        const TCW_Info& record = ResultsStore.Results[static_cast<size_t>(k - 1)];
        rows.emplace_back(std::to_string(record.Level) + ModuleDigit(record.Type) +
                              UnitShownName(record) + "=" + std::to_string(k) + "=",
                          k);
    }
    // Bubble sort by character codes: passes swapping neighbours until one swaps nothing.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 1; i < rows.size(); ++i) {
            if (rows[i].first < rows[i - 1].first) {
                std::swap(rows[i], rows[i - 1]);
                swapped = true;
            }
        }
    }
    for (size_t i = 0; i < rows.size(); ++i)
        ChoiceList[i] = rows[i].second;

    showLeftOut();
}

void TWybor_selektywny::showLeftOut() {
    if (LeftOut == 0) {
        lbl_pominiete->hide();
        return;
    }
    lbl_pominiete->setText(QString::fromUtf8("Lista mieści najwyżej %1 pozycji; pominięto %2.")
                               .arg(kMaxRows)
                               .arg(LeftOut));
    lbl_pominiete->show();
}

void TWybor_selektywny::pb1Paint(QPainter& painter) {
    painter.setFont(FontOf(QStringLiteral("Arial"), 10));
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    const int levelWidth = BuiltinPicture("poz_1").width();
    const int markWidth = BuiltinPicture("rob_no").width();
    const int iconWidth = BuiltinPicture("img_rpg").width();

    for (int i = 0; i < kVisibleRows; ++i) {
        const int k = TopRow + i;
        if (k > rowCount()) break;
        const TCW_Info* record = recordAt(ChoiceList[static_cast<size_t>(k - 1)]);
        if (!record) continue;
        const int y = 1 + i * kRowHeight;
        if (record->Level >= 1 && record->Level <= 4)
            painter.drawImage(QPoint(1, y + 1),
                              BuiltinPicture("poz_" + std::to_string(record->Level)));
        painter.drawImage(QPoint(levelWidth + 4, y + 1),
                          BuiltinPicture(workedOn(*record) ? "rob_yes" : "rob_no"));
        int x = levelWidth + markWidth + 7;
        if (ChoiceKind == 50) {
            painter.drawImage(QPoint(x, y + 1),
                              BuiltinPicture(record->Type == 54 ? "img_rpg" : "zda_roz"));
            x += iconWidth + 3;
        }
        painter.drawText(x, y + metrics.ascent(), FromCp1250(UnitShownName(*record)));
    }
}

// ---- Selecting and scrolling ------------------------------------------------------------------

void TWybor_selektywny::placeSelection() {
    const int row = SelectedRow();
    // Only a row that holds a unit is marked: an empty list shows neither bar nor frame.
    const bool inView = row >= 1 && row <= kVisibleRows && TopRow + row - 1 <= rowCount();
    const QRect bar(kListBox.left(), kListBox.top() + 1 + (row - 1) * kRowHeight, kListBox.width(),
                    kRowHeight - 1);
    Shape3->setGeometry(bar);
    shp_focus->setGeometry(bar);
    Shape3->setVisible(inView);
    shp_focus->setVisible(inView);
    shp_focus->raise();
}

std::vector<TPaintedItem> TWybor_selektywny::visibleRows() {
    // The rows in view, as the mouse reaches them; the arrows bring the others.
    std::vector<TPaintedItem> rows;
    for (int i = 0; i < kVisibleRows && TopRow + i <= rowCount(); ++i) {
        const TCW_Info* record = recordAt(ChoiceList[static_cast<size_t>(TopRow + i - 1)]);
        if (!record) continue;
        TPaintedItem item{FromCp1250(UnitShownName(*record)),
                          QRect(0, 1 + i * kRowHeight, pb1->width(), kRowHeight)};
        item.Selected = B_OK->isVisible() && SelectedRow() == i + 1;
        item.Press = [this, i] { SelectRow(i + 1); };
        rows.push_back(item);
    }
    return rows;
}

void TWybor_selektywny::SelectRow(int row) {
    if (row < 1 || row > kVisibleRows) return;
    const int k = TopRow + row - 1;
    if (k > rowCount()) return;
    const TCW_Info* record = recordAt(ChoiceList[static_cast<size_t>(k - 1)]);
    if (!record) return;
    Shape3->Tag = row;
    placeSelection();
    B_OK->show();
    QString summary = FromCp1250(UnitSummary(record->Key, record->Type));
    summary.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lbl_info->setText(summary);
    lbl_info->show();
}

void TWybor_selektywny::btn_dnClick() {
    if (rowCount() < TopRow + kVisibleRows) return;
    ++TopRow;
    btn_up->show();
    btn_dn->setVisible(rowCount() >= TopRow + kVisibleRows);
    // The selection stays on its unit, which moves one row up.
    // Out of view it stays chosen: the summary still describes it and B_OK still opens it.
    Shape3->Tag = SelectedRow() - 1;
    placeSelection();
    pb1->update();
}

void TWybor_selektywny::btn_upClick() {
    if (TopRow < 2) return;
    --TopRow;
    btn_dn->show();
    btn_up->setVisible(TopRow > 1);
    Shape3->Tag = SelectedRow() + 1;
    placeSelection();
    pb1->update();
}

void TWybor_selektywny::upKey() {
    if (!Shape3->isVisible()) return;
    if (SelectedRow() == 1 && btn_up->isVisible()) btn_upClick();
    SelectRow(std::max(1, SelectedRow() - 1));
}

void TWybor_selektywny::downKey() {
    if (!Shape3->isVisible()) return;
    if (SelectedRow() == kVisibleRows && btn_dn->isVisible()) btn_dnClick();
    const int next = SelectedRow() + 1;
    SelectRow(next <= kVisibleRows && TopRow + next - 1 <= rowCount() ? next : SelectedRow());
}

// ---- Opening, help and keys -------------------------------------------------------------------

void TWybor_selektywny::B_OKClick() {
    const int k = TopRow + SelectedRow() - 1;
    if (k < 1 || k > rowCount()) return;
    const TCW_Info* found = recordAt(ChoiceList[static_cast<size_t>(k - 1)]);
    if (!found) return;
    // The table may be reloaded by a screen opened below: work on a copy.
    const TCW_Info record = *found;
    Lesson.LessonKey = record.Key;
    Lesson.CurrentType = record.Type;
    Lesson.CurrentSlot = record.Slot;
    Lesson.CurrentStoredName = record.StoredName;

    int number = 0;
    if (!UnitNumberOfKey(record.Key, number)) return;
    const std::string prefix = record.Key.substr(0, 4);
    if (prefix == "dia_") {
        // Dialogues open on their first tab.
        OpenDialogueUnit(number, 0);
    } else if (prefix == "rpg_") {
        OpenPictureExerciseUnit(number);
    } else if (prefix == "zda_") {
        OpenSentencePackageUnit(number, 50);
    } else if (prefix == "tek_") {
        OpenText(number);
    }
}

void TWybor_selektywny::btn_helpClick() {
    int text = 0;
    if (ChoiceKind == 40) text = WithFilm ? 8 : 9;
    if (ChoiceKind == 50) text = 10;
    if (ChoiceKind == 70) text = 11;
    if (text > 0) ShowInformation("HH_" + InterfaceText(text));
}

bool TWybor_selektywny::FormShortCut(QKeyEvent* key) {
    if (key->key() == Qt::Key_F1) {
        const char* anchor = ChoiceKind == 40   ? "filmy"
                             : ChoiceKind == 50 ? "zda"
                             : ChoiceKind == 70 ? "kon"
                                                : nullptr;
        if (anchor) ShowHelpPage(G.ProgramDir + "Htm_r\\h_comp.html#" + anchor);
        // The viewer then stands at the page's top.
        if (Windows.HelpForm) Windows.HelpForm->ScrollToTop();
        return true;
    }
    if (key->key() == Qt::Key_Up) {
        upKey();
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        downKey();
        return true;
    }
    if (IsEnterKey(key)) {
        B_OKClick();
        return true;
    }
    return false;
}

void ShowSelectiveChoice(int choiceKind, bool withFilm, const std::string& background) {
    if (!Windows.Wybor_selektywny) return;
    Windows.Wybor_selektywny->ChoiceKind = choiceKind;
    if (choiceKind == 40) Windows.Wybor_selektywny->WithFilm = withFilm;
    Windows.Wybor_selektywny->Background = background;
    // Shown already (only a test does that): close it first, so the showing runs again.
    if (Windows.Wybor_selektywny->isVisible()) Windows.Wybor_selektywny->Close();
    Windows.Wybor_selektywny->show();
    Windows.Wybor_selektywny->raise();
    Windows.Wybor_selektywny->activateWindow();
}
