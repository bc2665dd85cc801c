#include "exercises/ordering_screen.h"

#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "lessons/dispatcher.h"
#include "media/media_messages.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>

namespace {

constexpr int kMarkSize = 18;
constexpr int kExerciseWidth = 700; // the background, PaintBox2 and the labels live here
constexpr int kExerciseHeight = 600;

TExerciseFrameValues orderingValues() {
    TExerciseFrameValues values;
    values.Code = "DV";
    values.TypeNumber = 46;
    values.CheckButtonName = "btn_ok";
    values.InstructionBoxName = "PaintBox1";
    values.InstructionDefaultTop = 105;
    values.InstructionWidth = TInstructionWidth::Full657;
    values.AgainHintText = 22;
    values.BackgroundName = "img_Tlo";
    values.BackgroundExtension = ".jpg";
    values.HelpPage = "Htm_r\\h_comp.html#ddv";
    return values;
}

// "Arial", 13 pixels high.
QFont itemFont() {
    return FontOf(QStringLiteral("Arial"), 10);
}

int orDefault(int parameter, int fallback) {
    return parameter == -1 ? fallback : parameter;
}

} // namespace

// ---- The screen -----------------------------------------------------------------------------

TC_DDVForm::TC_DDVForm(QWidget* parent)
    : TExerciseFrame(orderingValues(), parent),
      tmp_wykrzykniczek(BuiltinPicture("tmp_wykrzykniczek")) {
    Windows.C_DDVForm = this;
    setObjectName(QStringLiteral("C_DDVForm"));
    btn_ok = CheckButton;
    PaintBox1 = InstructionBox;
    btn_ok->OnClick = [this] { btn_OKClick(); };

    // The column is drawn over the background and under everything else.
    PaintBox2 = new TPaintBox(this);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setGeometry(0, 0, kExerciseWidth, kExerciseHeight);
    PaintBox2->OnPaint = [this](QPainter& painter) { PaintBox2Paint(painter); };
    PaintBox2->stackUnder(PaintBox1);

    lbl_tmp = new QLabel(this);
    lbl_tmp->setObjectName(QStringLiteral("lbl_tmp"));
    lbl_tmp->setFont(itemFont());
    lbl_tmp->hide();

    for (int k = 1; k <= kDvMaxItems; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        auto* label = new TDragWord(this);
        label->setObjectName(QStringLiteral("lbl_%1").arg(k));
        label->Tag = k;
        label->setFont(itemFont());
        QPalette black = label->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(black);
        label->OnStartDrag = [this](TDragWord* l, QPoint) { lbl_1StartDrag(l); };
        label->OnDragMove = [this](TDragWord* l, QPoint within) {
            lbl_1DragOver(l->mapTo(this, within));
        };
        label->OnEndDrag = [this](TDragWord* l, QPoint within) { lbl_1EndDrag(l, within); };
        // A Tab stop; the screen's keyboard walk moves the focus between the rows.
        label->setFocusPolicy(Qt::TabFocus);
        label->hide();
        lbl[i] = label;

        auto* mark = new TMImage(this);
        mark->setObjectName(QStringLiteral("img_%1").arg(k));
        mark->resize(kMarkSize, kMarkSize);
        mark->setCursor(Qt::PointingHandCursor);
        // Read as a mistake with its hint, the item that stood in the row.
        MarkAsMistake(mark);
        mark->hide();
        img[i] = mark;
    }

    Keyboard = new TDragKeyboard(this, QRect(0, 0, kExerciseWidth, kExerciseHeight));
    Keyboard->ItemWidget = [this](int row) -> QWidget* {
        return lbl[static_cast<size_t>(State.ItemAt()[static_cast<size_t>(row - 1)] - 1)];
    };
    Keyboard->Walk.CanPick = [this](int row) {
        return !CheckDone && State.CanMove(State.ItemAt()[static_cast<size_t>(row - 1)]);
    };
    Keyboard->Walk.PlacesOf = [this](int row) {
        return TKeyboardPlacement::TPlaces{State.ItemCount(), row};
    };
    Keyboard->MarkOf = [this](int from, int to) { return markOf(from, to); };
    Keyboard->OnPlaced = [this](int from, int to) { placeByKeyboard(from, to); };
}

TC_DDVForm::~TC_DDVForm() {
    if (Windows.C_DDVForm == this) Windows.C_DDVForm = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

void TC_DDVForm::Prepare() {
    LoadCommon();
    DraggedLabel = nullptr;

    // The screen has fourteen rows: the state leaves out the items beyond them, and
    // shuffles the rest.
    const TDvContent content = ParseDvContent(Content);
    State.Load(content);
    const int itemCount = State.ItemCount();

    for (size_t i = 0; i < static_cast<size_t>(kDvMaxItems); ++i) {
        TDragWord* label = lbl[i];
        label->setCursor(Qt::PointingHandCursor);
        label->DragCursor = QCursor(Qt::PointingHandCursor);
        label->hide();
        img[i]->hide();
    }

    const QFontMetrics metrics(lbl_tmp->font());
    int widest = 0;
    for (int k = 1; k <= itemCount; ++k) {
        TDragWord* label = lbl[static_cast<size_t>(k - 1)];
        const QString text = ForeignText(State.ItemTexts()[static_cast<size_t>(k - 1)]);
        label->setText(text);
        label->setAccessibleName(text);
        // The label is as wide as its text (measured the same way in lbl_tmp).
        lbl_tmp->setText(text);
        const int width = metrics.horizontalAdvance(text);
        label->resize(width, metrics.height());
        widest = std::max(widest, width);
    }
    ColumnWidth = widest + 31;

    // C++ division rounds towards zero, as the column's centring wants.
    TableLeft = orDefault(Lesson.P5, (720 - ColumnWidth) / 2);
    TableTop = orDefault(Lesson.P6, 240);
    PlaceComment(TableLeft, TableTop - 25);

    for (int k = 1; k <= itemCount; ++k) {
        placeInRow(k);
        lbl[static_cast<size_t>(k - 1)]->show();
    }

    Keyboard->Reset(itemCount);
    ShowScreen();
    PaintBox2->update();
    reportContentProblems(content);
}

int TC_DDVForm::centredLeft(int k) const {
    return TableLeft + (ColumnWidth - lbl[static_cast<size_t>(k - 1)]->width()) / 2;
}

void TC_DDVForm::placeInRow(int k) {
    const size_t i = static_cast<size_t>(k - 1);
    const QPoint home(centredLeft(k), rowTop(State.RowOf()[i]));
    lbl[i]->move(home);
    HomePositions[i] = home;
}

void TC_DDVForm::reportContentProblems(const TDvContent& content) {
    // The course checker finds these too; the learner sees what the screen could read and
    // learns where the course is wrong.
    QStringList problems;
    for (size_t i = 0; i < content.Items.size() && i < static_cast<size_t>(kDvMaxItems); ++i) {
        const TDvItem& item = content.Items[i];
        if (item.RowRead) continue;
        problems << QString::fromUtf8("element %1 „%2” nie ma numeru wiersza (po „*”: „%3”)")
                        .arg(i + 1)
                        .arg(ForeignText(item.Text),
                             item.HasStar ? ForeignText(item.RowText) : QString());
    }
    if (content.Items.size() > static_cast<size_t>(kDvMaxItems))
        problems << QString::fromUtf8("elementów jest %1, ekran pokazuje pierwsze %2")
                        .arg(content.Items.size())
                        .arg(kDvMaxItems);
    if (!content.Unterminated.empty())
        problems << QString::fromUtf8("tekst po ostatnim „#” pominięto: „%1”")
                        .arg(ForeignText(content.Unterminated));
    TellContentProblems(problems);
}

// ---- Painting -----------------------------------------------------------------------------

void TC_DDVForm::PaintBox2Paint(QPainter& painter) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 2));
    // The outline runs through its corner points, as the row lines run through theirs.
    painter.drawRect(QRectF(TableLeft, TableTop, ColumnWidth, kRowHeight * State.ItemCount() + 1));
    for (int c = 1; c <= State.ItemCount() - 1; ++c) {
        const int y = TableTop + kRowHeight * c;
        painter.drawLine(TableLeft, y, TableLeft + ColumnWidth - 1, y);
    }
}

// ---- Dragging -----------------------------------------------------------------------------

void TC_DDVForm::lbl_1StartDrag(TDragWord* label) {
    if (CheckDone || !State.CanMove(label->Tag)) return;
    DraggedLabel = label;
    label->raise();
    Touched = true;
}

void TC_DDVForm::lbl_1DragOver(QPoint windowPos) {
    if (!DraggedLabel) return;
    // Only the exercise area takes the item; over the side panel it stays where it was.
    if (!QRect(0, 0, kExerciseWidth, kExerciseHeight).contains(windowPos)) return;
    DraggedLabel->move(windowPos.x() - DraggedLabel->width() / 2,
                       windowPos.y() - DraggedLabel->height() / 2);
}

void TC_DDVForm::lbl_1EndDrag(TDragWord* label, QPoint within) {
    if (label != DraggedLabel) return;
    DraggedLabel = nullptr;
    const int k = label->Tag;
    const size_t i = static_cast<size_t>(k - 1);
    const QPoint pointer = label->pos() + within;
    const int ry = pointer.y() - TableTop;
    const int x = pointer.x();
    const bool onColumn = QRect(0, 0, kExerciseWidth, kExerciseHeight).contains(pointer) &&
                          1 < ry && ry < kRowHeight * State.ItemCount() - 1 && TableLeft + 1 < x &&
                          x < TableLeft + ColumnWidth - 1;
    if (!onColumn) {
        label->move(HomePositions[i]);
        return;
    }
    // The item takes the row under the pointer and the rows between shift; every label
    // then stands in its item's row (the dropped one too).
    State.Move(k, ry / kRowHeight + 1);
    for (int item = 1; item <= State.ItemCount(); ++item)
        placeInRow(item);
}

// ---- The keyboard ---------------------------------------------------------------------------

bool TC_DDVForm::FormShortCut(QKeyEvent* key) {
    return Keyboard->Key(key) || TExerciseFrame::FormShortCut(key);
}

QRect TC_DDVForm::markOf(int from, int to) const {
    // Moved up, the item goes above the one in row `to`; moved down, below it.
    const int y = to > from ? TableTop + kRowHeight * to : TableTop + kRowHeight * (to - 1);
    return {TableLeft + 2, y - 1, ColumnWidth - 4, 3};
}

void TC_DDVForm::placeByKeyboard(int from, int to) {
    // The mouse's moves: the press takes the item, the release over row `to` moves it there.
    const int k = State.ItemAt()[static_cast<size_t>(from - 1)];
    if (CheckDone || !State.CanMove(k)) return;
    lbl[static_cast<size_t>(k - 1)]->raise();
    Touched = true;
    State.Move(k, to);
    for (int item = 1; item <= State.ItemCount(); ++item)
        placeInRow(item);
    // The focus goes with the item to its new row.
    Keyboard->Walk.FocusItem(State.RowOf()[static_cast<size_t>(k - 1)]);
}

// ---- Checking -----------------------------------------------------------------------------

void TC_DDVForm::btn_OKClick() {
    CheckBegin();
    State.Check();
    GoodCount = State.GoodCount();
    BadCount = State.BadCount();
    const int itemCount = State.ItemCount();
    for (int k = 1; k <= itemCount; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        if (State.IsRight(k)) continue;
        // The mark of the row the wrong item stands in, with that item as its hint.
        TMImage* mark = img[static_cast<size_t>(State.RowOf()[i] - 1)];
        mark->SetPicture(tmp_wykrzykniczek);
        mark->setToolTip(lbl[i]->text());
        mark->move(TableLeft - kMarkSize, lbl[i]->y());
        mark->show();
        mark->raise();
    }
    if (GoodCount != itemCount) {
        // Every item goes to its correct row.
        for (int k = 1; k <= itemCount; ++k) {
            const size_t i = static_cast<size_t>(k - 1);
            lbl[i]->move(centredLeft(k), rowTop(State.TargetRow()[i]));
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(kDvMaxItems); ++i) {
        lbl[i]->setCursor(Qt::ArrowCursor);
        lbl[i]->DragCursor = QCursor(Qt::ArrowCursor);
    }
    CheckEnd(itemCount, 72, 73);
    Keyboard->Update();
}

// ---- Closing ------------------------------------------------------------------------------

void TC_DDVForm::FormClose() {
    TExerciseFrame::FormClose();
    for (TMImage* mark : img)
        mark->Clear();
}
