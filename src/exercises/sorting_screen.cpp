/*
 * Shows the words as draggable labels over a painted table and keeps them in step with State,
 * which decides where each word stands. Prepare has to run first: it loads State, then derives the
 * table's geometry and the bank positions from it. Mouse and keyboard both end in the same two
 * steps, State.Drop and then placeAsState, so a label moves to the place State reports and not to
 * where the pointer let go. The check reuses placeAsState to show the solution, while the marks
 * and their hints come from State.WrongWords.
 */
#include "exercises/sorting_screen.h"

#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "course/content.h"
#include "media/media_messages.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr int kRowHeight = 20;
constexpr int kBankLeft = 30;
constexpr int kBankWidth = 600; // a bank row ends where the next word would pass this
constexpr int kBankGap = 20;    // between two words of the bank
constexpr int kColumnPadding = 18;
constexpr int kMarkSize = 18; // the area of a mark that shows its hint

TExerciseFrameValues sortingValues() {
    TExerciseFrameValues values;
    values.Code = "DD";
    values.TypeNumber = 42;
    values.CheckButtonName = "btn_ok";
    values.InstructionBoxName = "PaintBox1";
    values.InstructionDefaultTop = 105;
    values.InstructionWidth = TInstructionWidth::Full657;
    values.AgainHintText = 21;
    values.BackgroundName = "img_tlo";
    values.BackgroundExtension = ".bmp";
    values.HelpPage = "Htm_r\\h_comp.html#dd";
    return values;
}

// The words: "Arial", 13 pixels.
QFont wordFont() {
    return FontOf(QStringLiteral("Arial"), 10);
}

// The screen's font for the column titles: "MS Sans Serif", 11 pixels, bold.
QFont titleFont() {
    QFont font = FontOf(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    return font;
}

int orDefault(int parameter, int fallback) {
    return parameter == -1 ? fallback : parameter;
}

} // namespace

// ---- The screen -----------------------------------------------------------------------------

TC_DDForm::TC_DDForm(QWidget* parent)
    : TExerciseFrame(sortingValues(), parent),
      tmp_wykrzykniczek(BuiltinPicture("tmp_wykrzykniczek")) {
    Windows.C_DDForm = this;
    setObjectName(QStringLiteral("C_DDForm"));
    btn_ok = CheckButton;
    PaintBox1 = InstructionBox;
    btn_ok->OnClick = [this] { btn_OKClick(); };

    // Over the background and under everything else, the instruction included.
    PaintBox2 = new TContentBox(this);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setGeometry(0, 0, kPanelLeft, 600);
    PaintBox2->stackUnder(PaintBox1);
    PaintBox2->OnPaint = [this](QPainter& painter) { PaintBox2Paint(painter); };
    PaintBox2->OnMouseMove = [this](QPoint point) { PaintBox2MouseMove(point); };
    SetSpokenName(PaintBox2, "Kategorie", "Categories");
    PaintBox2->PaintedItems = [this] { return paintedItems(); };

    lbl_tmp = new QLabel(this);
    lbl_tmp->setObjectName(QStringLiteral("lbl_tmp"));
    lbl_tmp->setFont(wordFont());
    lbl_tmp->hide();

    // All 40 labels are made once and hidden; Prepare shows as many as the exercise has words. Tag
    // holds the word number from 1, while the array counts from 0.
    for (int k = 1; k <= kDdMaxItems; ++k) {
        auto* label = new TDragWord(this);
        label->setObjectName(QStringLiteral("lbl_%1").arg(k));
        label->Tag = k;
        label->setFont(wordFont());
        label->setMargin(0);
        label->setIndent(0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The release of any button drops the word, not only the left one's.
        label->EndButtons = Qt::AllButtons;
        // lbl_1StartDrag sets DraggedLabel only when State accepts the word. The two handlers
        // below compare against it, so moves and releases after a refused press do nothing. They
        // also turn label coordinates into form coordinates, which the column areas use.
        label->OnStartDrag = [this](TDragWord* l, QPoint) { lbl_1StartDrag(l); };
        label->OnDragMove = [this](TDragWord* l, QPoint inLabel) {
            if (DraggedLabel == l) lbl_1DragOver(l->mapTo(this, inLabel));
        };
        label->OnEndDrag = [this](TDragWord* l, QPoint inLabel) {
            if (DraggedLabel == l) lbl_1EndDrag(l->mapTo(this, inLabel));
        };
        // A Tab stop; the screen's keyboard walk moves the focus between the words.
        label->setFocusPolicy(Qt::TabFocus);
        label->hide();
        lbl[k - 1] = label;
    }

    Keyboard = new TDragKeyboard(this, QRect(0, 0, kPanelLeft, 600));
    Keyboard->ItemWidget = [this](int k) -> QWidget* { return lbl[k - 1]; };
    Keyboard->Walk.CanPick = [this](int) { return !CheckDone; };
    Keyboard->Walk.PlacesOf = [this](int k) { return placesOf(k); };
    Keyboard->MarkOf = [this](int k, int target) { return markOf(k, target); };
    Keyboard->OnPlaced = [this](int k, int target) { placeByKeyboard(k, target); };
}

TC_DDForm::~TC_DDForm() {
    // Another form may have registered itself since; its pointer must not be cleared.
    if (Windows.C_DDForm == this) Windows.C_DDForm = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

void TC_DDForm::Prepare() {
    LoadCommon();
    DraggedLabel = nullptr;

    // Content beyond the screen's limits is cut to them (and the learner told, below). The
    // state shuffles the words.
    const TDdScreenContent content = DdScreenContent(ParseDdContent(Content));
    State.Load(content);
    const int categoryCount = State.CategoryCount();
    const int itemCount = State.ItemCount();

    // The columns are as wide as the widest title or word, plus a margin.
    const QFontMetrics measure(lbl_tmp->font());
    int widest = 0;
    for (int c = 1; c <= categoryCount; ++c)
        widest =
            std::max(widest, measure.horizontalAdvance(ForeignText(State.CategoryTitles()[c])));
    for (int k = 1; k <= itemCount; ++k)
        widest = std::max(widest, measure.horizontalAdvance(ForeignText(State.ItemTexts()[k])));
    ColumnWidth = widest + kColumnPadding;

    // Without a given position the table is centred in 670 pixels: a widest text of 82 gives
    // columns of 100, and three of them start at (670 - 300) / 2 = 185.
    TableLeft = orDefault(Lesson.P5, (670 - ColumnWidth * categoryCount) / 2);
    TableTop = orDefault(Lesson.P6, 240);
    BankTop = orDefault(Lesson.P8, 140);
    PlaceComment(TableLeft, TableTop - 45);

    for (int c = 1; c <= categoryCount; ++c) {
        TDdRect& rect = ColumnRects[c];
        // With TableLeft 185 and columns of 100, column 1 spans 182 to 282 and column 2 spans 282
        // to 382, so neighbours share an edge. The height is RowCount rows: row 0 holds the title
        // and the others are the table's slots.
        rect.Left = TableLeft + (c - 1) * ColumnWidth - 3;
        rect.Right = rect.Left + ColumnWidth;
        rect.Top = TableTop;
        rect.Bottom = TableTop + State.RowCount() * kRowHeight;
    }

    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    for (TDragWord* label : lbl) {
        label->setPalette(black);
        label->hide();
    }

    layOutBank();
    for (int k = 1; k <= itemCount; ++k) {
        TDragWord* label = lbl[k - 1];
        label->setCursor(Qt::PointingHandCursor);
        label->DragCursor = QCursor(Qt::PointingHandCursor);
        label->show();
        label->raise();
    }
    PaintBox2->setToolTip(QString());
    PaintBox2->setCursor(Qt::ArrowCursor);
    PaintBox2->update();
    Keyboard->Reset(itemCount);
    ShowScreen();

    QStringList problems;
    for (const std::string& problem : content.Problems)
        problems << QString::fromStdString(problem);
    TellContentProblems(problems);
}

void TC_DDForm::layOutBank() {
    const QFontMetrics metrics(lbl_tmp->font());
    int x = 0;
    int y = BankTop;
    for (int k = 1; k <= State.ItemCount(); ++k) {
        TDragWord* label = lbl[k - 1];
        const QString text = ForeignText(State.ItemTexts()[k]);
        label->setText(text);
        label->setAccessibleName(text);
        label->resize(metrics.horizontalAdvance(text), metrics.height());
        // x is counted from the left edge of the bank. A word 50 wide at x = 560 would end at 610,
        // past 600, so it opens the next row at x = 0.
        if (x + label->width() > kBankWidth) {
            x = 0;
            y += label->height();
        }
        HomePositions[k] = QPoint(x + kBankLeft, y);
        label->move(HomePositions[k]);
        x += label->width() + kBankGap;
    }
}

// ---- Painting -----------------------------------------------------------------------------

QRect TC_DDForm::titleRect(int c) const {
    const QFontMetrics metrics(titleFont());
    const QString title = ForeignText(State.CategoryTitles()[c]);
    const int width = metrics.horizontalAdvance(title);
    return {TableLeft + (c - 1) * ColumnWidth + (ColumnWidth - width) / 2, TableTop + 3, width,
            metrics.height()};
}

// The area starts one pixel above the picture: with TableTop 240, the mark of slot 1 is painted at
// 260 and its area starts at 240 + 19 = 259.
QRect TC_DDForm::markArea(int c, int s) const {
    return {ColumnRects[c].Left, TableTop + kRowHeight * (s - 1) + 19, kMarkSize + 1,
            kMarkSize + 1};
}

std::vector<TPaintedItem> TC_DDForm::paintedItems() const {
    std::vector<TPaintedItem> items;
    for (int c = 1; c <= State.CategoryCount(); ++c)
        items.emplace_back(ForeignText(State.CategoryTitles()[c]), titleRect(c));
    // The loops over marks, here and below, stop at RowCount() - 1, the table's last row. The
    // extra slot under the table can hold a solution word but gets no mark.
    if (!CheckDone) return items;
    // Each mark is read with the hint its pointer shows, column by column.
    for (int c = 1; c <= State.CategoryCount(); ++c)
        for (int s = 1; s <= State.RowCount() - 1; ++s)
            if (const std::string& wrong = State.WrongWords()[c][s]; !wrong.empty())
                items.emplace_back(MistakeName(ForeignText(wrong)), markArea(c, s));
    return items;
}

void TC_DDForm::PaintBox2Paint(QPainter& painter) {
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFont font = titleFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int c = 1; c <= State.CategoryCount(); ++c) {
        // The painter wants the baseline.
        const QRect title = titleRect(c);
        painter.drawText(title.x(), title.y() + metrics.ascent(),
                         ForeignText(State.CategoryTitles()[c]));
    }
    if (!CheckDone) return;
    for (int c = 1; c <= State.CategoryCount(); ++c)
        for (int s = 1; s <= State.RowCount() - 1; ++s)
            if (!State.WrongWords()[c][s].empty())
                painter.drawImage(ColumnRects[c].Left, TableTop + kRowHeight * s,
                                  tmp_wykrzykniczek);
}

void TC_DDForm::PaintBox2MouseMove(QPoint point) {
    if (!CheckDone) return;
    QToolTip::hideText();
    PaintBox2->setToolTip(QString());
    for (int c = 1; c <= State.CategoryCount(); ++c) {
        for (int s = 1; s <= State.RowCount() - 1; ++s) {
            const bool over = markArea(c, s).contains(point);
            const std::string& wrong = State.WrongWords()[c][s];
            if (over && !wrong.empty()) {
                PaintBox2->setToolTip(ForeignText(wrong));
                PaintBox2->setCursor(Qt::PointingHandCursor);
                return;
            }
        }
    }
    PaintBox2->setCursor(Qt::ArrowCursor);
}

// ---- Dragging -----------------------------------------------------------------------------

void TC_DDForm::lbl_1StartDrag(TDragWord* label) {
    // Take also records that the learner moved something, which State.Check needs before it counts
    // a placed word as good. It is not reached once CheckDone is set.
    if (CheckDone || !State.Take(label->Tag)) return;
    DraggedLabel = label;
    label->raise();
    Touched = true;
}

bool TC_DDForm::acceptsDrop(QPoint formPoint) const {
    // childAt finds the topmost child, which is often the dragged word itself since it follows the
    // pointer. Words therefore have to be accepted, or the drag would stall.
    QWidget* over = childAt(formPoint);
    if (!over) return false;
    return over == PaintBox2 || over == PaintBox1 || over == img_tlo ||
           qobject_cast<TDragWord*>(over) != nullptr;
}

void TC_DDForm::lbl_1DragOver(QPoint formPoint) {
    if (!DraggedLabel || !acceptsDrop(formPoint)) return;
    // The word is centred 9 pixels to the right of the pointer: one 50 by 16 with the pointer at
    // (300, 250) moves to (284, 242). Over a refused place it stays where it last was.
    DraggedLabel->move(formPoint.x() - DraggedLabel->width() / 2 + 9,
                       formPoint.y() - DraggedLabel->height() / 2);
}

// Row 0 is the title's, so slot 1 starts one row down: with a column top of 240, a label 16 high
// lands at 240 + 20 + 2 = 262. Slot RowCount, which State.Check may fill, starts at the column's
// Bottom, just under the table.
void TC_DDForm::placeInSlot(int k, int c, int s) {
    TDragWord* label = lbl[k - 1];
    const TDdRect& rect = ColumnRects[c];
    label->move((ColumnWidth - label->width()) / 2 + rect.Left + 9,
                rect.Top + kRowHeight * s + (kRowHeight - label->height()) / 2);
}

void TC_DDForm::sendHome(int k) {
    lbl[k - 1]->move(HomePositions[k]);
}

void TC_DDForm::placeAsState(int k) {
    const int slot = State.SlotOf(k);
    if (slot != 0)
        placeInSlot(k, State.ItemColumn()[k], slot);
    else
        sendHome(k);
}

void TC_DDForm::lbl_1EndDrag(QPoint formPoint) {
    TDragWord* label = DraggedLabel;
    DraggedLabel = nullptr;
    if (!label || CheckDone) return;
    const int k = label->Tag;

    // The first column whose area holds the point takes the word (a shared edge belongs to
    // the left one).
    int over = 0;
    for (int c = 1; c <= State.CategoryCount() && over == 0; ++c)
        if (ColumnRects[c].Contains(formPoint)) over = c;
    // over stays 0 when no column was hit, which Drop takes as a return to the bank. A full column
    // ends the same way, so Drop's result is not needed: placeAsState asks State again.
    State.Drop(k, over);
    placeAsState(k);
}

// ---- The keyboard ---------------------------------------------------------------------------

bool TC_DDForm::FormShortCut(QKeyEvent* key) {
    return Keyboard->Key(key) || TExerciseFrame::FormShortCut(key);
}

// Must agree with State.Drop, which takes the word out of its column before looking for room;
// hence its own slot counts as free. With words 5 and 7 in slots 1 and 2 and slot 3 empty, word 7
// gets 2 and word 9 gets 3.
int TC_DDForm::landingSlot(int k, int c) const {
    for (int s = 1; s <= State.RowCount() - 1; ++s) {
        const int word = State.Slots()[c][s];
        if (word == 0 || word == k) return s;
    }
    return 0;
}

// The walk knows places as targets counted from 1, and m_keyPlaces translates them to columns for
// markOf and placeByKeyboard until the next call. With column 2 of 3 full and the word in column
// 3, the list is 1, 3, 0, Count is 3 and First is 2.
TKeyboardPlacement::TPlaces TC_DDForm::placesOf(int k) {
    // Full columns are left out: a word dropped there would only go back to the bank.
    m_keyPlaces.clear();
    for (int c = 1; c <= State.CategoryCount(); ++c)
        if (landingSlot(k, c) != 0) m_keyPlaces.push_back(c);
    m_keyPlaces.push_back(0);
    TKeyboardPlacement::TPlaces places;
    places.Count = static_cast<int>(m_keyPlaces.size());
    // The search finds a placed word's column, because landingSlot accepts the word's own slot.
    // With all columns full, a word in the bank has just the bank in its list, and First = 1 still
    // points at an entry.
    const auto here = std::find(m_keyPlaces.begin(), m_keyPlaces.end(), State.ItemColumn()[k]);
    // A word in the bank starts over the first column, not over the bank it is in.
    places.First =
        State.ItemColumn()[k] == 0 ? 1 : static_cast<int>(here - m_keyPlaces.begin()) + 1;
    return places;
}

QRect TC_DDForm::markOf(int k, int target) const {
    const int c = m_keyPlaces[static_cast<size_t>(target - 1)];
    if (c == 0) {
        // The word's own place in the bank: a bar under it.
        const TDragWord* label = lbl[k - 1];
        return {HomePositions[k].x(), HomePositions[k].y() + label->height(), label->width(), 3};
    }
    // Across the slot row the word would take, where the words of the column stand.
    const int s = landingSlot(k, c);
    // The bar is centred on the word's place: 6 pixels in from each side of the column, shifted by
    // the same 9 as in placeInSlot. With TableTop 240 and slot 2 it covers pixel rows 289 to 291.
    return {ColumnRects[c].Left + 9 + 6, TableTop + kRowHeight * s + kRowHeight / 2 - 1,
            ColumnWidth - 12, 3};
}

void TC_DDForm::placeByKeyboard(int k, int target) {
    // The mouse's moves: the press takes the word, the release drops it over the column.
    if (CheckDone || !State.Take(k)) return;
    lbl[k - 1]->raise();
    Touched = true;
    State.Drop(k, m_keyPlaces[static_cast<size_t>(target - 1)]);
    placeAsState(k);
}

// ---- Checking -----------------------------------------------------------------------------

void TC_DDForm::btn_OKClick() {
    CheckBegin();
    // A word still held by the mouse is let go here, so its later release cannot move it.
    DraggedLabel = nullptr;
    // Check settles the counts and moves the words within State. Of 5 words with 3 in the right
    // column, GoodCount becomes 3 and BadCount 2; a word left in the bank counts as bad.
    State.Check();
    GoodCount = State.GoodCount();
    BadCount = State.BadCount();
    CheckEnd(State.ItemCount(), 68, 69);

    // The wrong words went back to the bank and the solution filled the columns.
    for (int k = 1; k <= State.ItemCount(); ++k)
        placeAsState(k);
    for (TDragWord* label : lbl) {
        label->setCursor(Qt::ArrowCursor);
        label->DragCursor = QCursor(Qt::ArrowCursor);
    }
    PaintBox2->update();
    Keyboard->Update();
}
