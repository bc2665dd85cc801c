/*
 * Runs a two-column matching exercise in which the learner moves items until partners share a row.
 * Prepare loads the content into State, lays out both columns and restarts the keyboard walk.
 * Mouse clicks and keyboard placements both go through State.Join, after which placeColumn moves
 * the labels of the changed column to the rows State gives. btn_OKClick has State judge the rows
 * and paints the result, and CheckDone then blocks further pairing until the next load. Labels are
 * indexed by item number, not by row, so LeftInRow and RightInRow must be used to find what stands
 * in a row.
 */
#include "exercises/matching_screen.h"

#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/playback.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

const QColor TC_HForm::kNormal(0, 0, 0);
// Also marks both items of a wrong row after the check.
const QColor TC_HForm::kSelected(255, 0, 0);
const QColor TC_HForm::kRight(0, 255, 0); // lime

namespace {

constexpr int kFirstRowTop = 200;
constexpr int kRowStep = 24;
constexpr int kColumnsWidth = 670; // the two columns are centred in this width
constexpr int kFrameHeight = 20;
constexpr int kLineWidth = 60;
constexpr int kSelectionPauseMs = 100;

const QColor kFrameColour(128, 128, 128);

TExerciseFrameValues matchingValues() {
    TExerciseFrameValues values;
    values.Code = "HH";
    values.TypeNumber = 43;
    values.CheckButtonName = "btn_ok";
    values.InstructionBoxName = "PaintBox1";
    values.InstructionDefaultTop = 105;
    // The instruction box and the media button stay where they were designed.
    values.InstructionWidth = TInstructionWidth::Designed;
    values.PlacedByParameters = false;
    values.AgainHintText = 24;
    values.BackgroundName = "img_Tlo";
    values.BackgroundExtension = ".jpg";
    values.HelpPage = "Htm_r\\h_comp.html#h";
    values.TimerStopsOnShow = true;
    return values;
}

QFont labelFont() {
    return FontOf(QStringLiteral("Arial"), 10);
} // 13 pixels

void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Rows count from 1: row 1 is at 200 and row 14 at 200 + 24 * 13 = 512.
int rowTop(int row) {
    return kFirstRowTop + kRowStep * (row - 1);
}

} // namespace

TC_HForm::TC_HForm(QWidget* parent) : TExerciseFrame(matchingValues(), parent) {
    Windows.C_HForm = this;
    setObjectName(QStringLiteral("C_HForm"));
    // These are second names for controls the frame created, not new widgets.
    btn_ok = CheckButton;
    PaintBox1 = InstructionBox;
    btn_ok->OnClick = [this] { btn_OKClick(); };

    // Switched off, without a handler: the shared player switches it on after a sound.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    const QFont font = labelFont();
    for (int k = 1; k <= kHhMaxPairs; ++k) {
        // Frames 1 to 14 belong to the left column and 15 to 28 to the right, so the right frame
        // of row r is r + kHhMaxPairs.
        auto makeFrame = [this](int number) {
            auto* frame = new TShape(this);
            frame->setObjectName(QStringLiteral("shp_%1").arg(number));
            frame->Pen = kFrameColour;
            frame->PenWidth = 1;
            frame->hide();
            return frame;
        };
        shp[static_cast<size_t>(k)] = makeFrame(k);
        shp[static_cast<size_t>(k + kHhMaxPairs)] = makeFrame(k + kHhMaxPairs);

        auto* line = new TShape(this);
        line->setObjectName(QStringLiteral("Shape%1").arg(k));
        line->Brush = Qt::black;
        line->resize(kLineWidth, 1);
        line->hide();
        Shape[static_cast<size_t>(k)] = line;

        auto makeLabel = [this, &font](const QString& name) {
            auto* label = new TMLabel(this);
            label->setObjectName(name);
            label->setFont(font);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setCursor(Qt::PointingHandCursor);
            // Only the height matters here, because Prepare sets the width from the longest text
            // of the column.
            label->resize(label->width(), QFontMetrics(font).height() + 1);
            label->hide();
            return label;
        };
        lbl_L[static_cast<size_t>(k)] = makeLabel(QStringLiteral("lbl_L%1").arg(k));
        lbl_L[static_cast<size_t>(k)]->OnClick = [this, k] { lbl_L1Click(k); };
        lbl_P[static_cast<size_t>(k)] = makeLabel(QStringLiteral("lbl_P%1").arg(k));
        lbl_P[static_cast<size_t>(k)]->OnClick = [this, k] { lbl_P1Click(k); };
    }

    Keyboard = new TDragKeyboard(this, QRect(0, 0, kPanelLeft, 600));
    // The walk numbers positions on the screen, not items: 2 * row - 1 is the left one of a row
    // and 2 * row the right one. The label behind a number therefore changes when a column is
    // rearranged.
    Keyboard->ItemWidget = [this](int n) -> QWidget* { return walkLabel(n); };
    Keyboard->Walk.CanPick = [this](int) { return !CheckDone; };
    // The places are the rows, and the first one marked is the row the item already stands in.
    Keyboard->Walk.PlacesOf = [this](int n) {
        return TKeyboardPlacement::TPlaces{State.PairCount(), (n + 1) / 2};
    };
    Keyboard->MarkOf = [this](int n, int to) { return markOf(n, to); };
    Keyboard->OnPlaced = [this](int n, int to) { placeByKeyboard(n, to); };
    // The held item shows as a clicked one does.
    Keyboard->OnStep = [this](const TPlacementStep& step) {
        // Putting back restores black only before a check, since afterwards the label's colour
        // shows whether its row was right.
        if (step.Kind == TPlacementStep::PickedUp)
            setColour(walkLabel(step.Item), kSelected);
        else if (step.Kind == TPlacementStep::PutBack && !CheckDone)
            setColour(walkLabel(step.Item), kNormal);
    };
}

TC_HForm::~TC_HForm() {
    // The timer is a child of this form and dies with it, so a registration left behind would
    // dangle. It is dropped only if it is still this one, because another timer may have been
    // registered since.
    if (RegisteredProgressTimer() == Timer1) RegisterProgressTimer(nullptr);
    if (Windows.C_HForm == this) Windows.C_HForm = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

void TC_HForm::Prepare() {
    // Must come first: it fills Content, which is parsed below, and clears CheckDone, which would
    // otherwise keep the clicks and the keyboard blocked.
    LoadCommon();
    RegisterProgressTimer(Timer1);

    // Content beyond the screen's limits is cut: at most 14 pairs. Both columns are
    // shuffled and item r stands in row r.
    State.Load(ParseHhContent(Content));
    const int count = State.PairCount();

    // Runs over all 14 rows, not just count, because the labels are reused and may still show
    // texts and colours of the exercise before.
    for (int k = 1; k <= kHhMaxPairs; ++k) {
        for (TMLabel* label : {lbl_L[static_cast<size_t>(k)], lbl_P[static_cast<size_t>(k)]}) {
            label->hide();
            setColour(label, kNormal);
            label->setCursor(Qt::PointingHandCursor); // the check left the arrow
        }
        Shape[static_cast<size_t>(k)]->hide();
        // Frames of rows an earlier, longer exercise used must not stay behind.
        shp[static_cast<size_t>(k)]->hide();
        shp[static_cast<size_t>(k + kHhMaxPairs)]->hide();
    }

    // Measured with the same font the labels use, so that the widest text of each column fits its
    // labels.
    const QFontMetrics metrics(labelFont());
    int WL = 0;
    int WR = 0;
    for (int k = 1; k <= count; ++k) {
        const QString left = ForeignText(State.LeftTexts()[static_cast<size_t>(k)]);
        const QString right = ForeignText(State.RightTexts()[static_cast<size_t>(k)]);
        lbl_L[static_cast<size_t>(k)]->setText(left);
        lbl_P[static_cast<size_t>(k)]->setText(right);
        lbl_L[static_cast<size_t>(k)]->setAccessibleName(left);
        lbl_P[static_cast<size_t>(k)]->setAccessibleName(right);
        WL = std::max(WL, metrics.horizontalAdvance(left));
        WR = std::max(WR, metrics.horizontalAdvance(right));
    }
    // With WL = 100 and WR = 170, X is (670 - 270) / 2 = 200: the left labels start at 200, the
    // joining lines run from 310 to 370 and the right labels start at 380.
    const int X = (kColumnsWidth - WL - WR) / 2;

    for (int k = 1; k <= count; ++k) {
        const int t = rowTop(k);
        TMLabel* left = lbl_L[static_cast<size_t>(k)];
        TMLabel* right = lbl_P[static_cast<size_t>(k)];
        left->setGeometry(X, t, WL, left->height());
        right->setGeometry(X + WL + 80, t, WR, right->height());
        Shape[static_cast<size_t>(k)]->move(X + WL + 10, t + 9);
        Shape[static_cast<size_t>(k)]->show();
        // Each frame starts 8 pixels left of its label and is 15 wider, which leaves 7 pixels on
        // the right. The left frame thus ends at X + WL + 7, before the line begins at X + WL +
        // 10.
        shp[static_cast<size_t>(k)]->setGeometry(X - 8, t, WL + 15, kFrameHeight);
        shp[static_cast<size_t>(k + kHhMaxPairs)]->setGeometry(X + WL + 72, t, WR + 15,
                                                               kFrameHeight);
        shp[static_cast<size_t>(k)]->show();
        shp[static_cast<size_t>(k + kHhMaxPairs)]->show();
        left->show();
        right->show();
        // The labels share their area with the frames, so they are raised to keep the text and the
        // clicks on top.
        left->raise();
        right->raise();
    }
    // Each pair gives two stops of the walk, its left and its right position. State must be loaded
    // by now, since walkLabel looks the items up there.
    Keyboard->Reset(2 * count);
    ShowScreen();
}

// ---- Pairing ------------------------------------------------------------------------------

void TC_HForm::placeColumn(const std::array<TMLabel*, kSize>& labels,
                           const std::array<int, kSize>& inRow) {
    // inRow gives the item number for each row. Only the height changes, as the labels of a column
    // share one x.
    for (int r = 1; r <= State.PairCount(); ++r) {
        TMLabel* label = labels[static_cast<size_t>(inRow[static_cast<size_t>(r)])];
        label->move(label->x(), rowTop(r));
    }
}

// Selects a left item and, if a right one is already selected, joins the two by moving the left
// item into the right one's row. With no right item selected it stays red and waits for the
// partner.
void TC_HForm::lbl_L1Click(int tag) {
    // Read before SelectLeft replaces it, or the label selected earlier could not be turned back
    // to black.
    const int previous = State.SelectedLeft();
    if (CheckDone || !State.SelectLeft(tag)) return;
    if (previous != 0) setColour(lbl_L[static_cast<size_t>(previous)], kNormal);
    TMLabel* label = lbl_L[static_cast<size_t>(tag)];
    setColour(label, kSelected);
    // Paints the red at once, so the learner sees the selection before a join clears it again.
    label->repaint();
    WaitMs(kSelectionPauseMs);
    // Other clicks, the check or a closing may have come during the pause: go on only while
    // this selection still stands.
    if (CheckDone || State.SelectedLeft() != tag || !isVisible()) return;
    // Read after the pause, because the right selection may have changed while it lasted.
    const int right = State.SelectedRight();
    if (right == 0) return;

    // The item clicked second moves into the row of the first.
    if (State.Join(THhColumn::Left)) {
        // The labels follow State only when Join returns true, and only then does the exercise
        // count as worked in.
        placeColumn(lbl_L, State.LeftInRow());
        Touched = true;
    }
    // Both labels go back to black whatever Join returned, since the selection has been dealt
    // with.
    setColour(label, kNormal);
    setColour(lbl_P[static_cast<size_t>(right)], kNormal);
}

// The mirror of lbl_L1Click: the right item is the one clicked second, so the right column is
// rearranged and the left one stays.
void TC_HForm::lbl_P1Click(int tag) {
    const int previous = State.SelectedRight();
    if (CheckDone || !State.SelectRight(tag)) return;
    if (previous != 0) setColour(lbl_P[static_cast<size_t>(previous)], kNormal);
    TMLabel* label = lbl_P[static_cast<size_t>(tag)];
    setColour(label, kSelected);
    label->repaint();
    WaitMs(kSelectionPauseMs);
    // Same test as in lbl_L1Click: the pause may have let in another click, a check or a closing.
    if (CheckDone || State.SelectedRight() != tag || !isVisible()) return;
    const int left = State.SelectedLeft();
    if (left == 0) return;

    if (State.Join(THhColumn::Right)) {
        placeColumn(lbl_P, State.RightInRow());
        Touched = true;
    }
    setColour(label, kNormal);
    setColour(lbl_L[static_cast<size_t>(left)], kNormal);
}

// ---- The keyboard ---------------------------------------------------------------------------

bool TC_HForm::FormShortCut(QKeyEvent* key) {
    // The walk gets the key first, and the frame's own short-cuts see only what the walk doesn't
    // use.
    return Keyboard->Key(key) || TExerciseFrame::FormShortCut(key);
}

// Turns a walk position into the label standing there now. Positions 5 and 6 both give row 3, the
// odd one its left item and the even one its right. n must be from 1 to twice the pair count.
TMLabel* TC_HForm::walkLabel(int n) const {
    const size_t row = static_cast<size_t>((n + 1) / 2);
    if (n % 2 == 1) return lbl_L[static_cast<size_t>(State.LeftInRow()[row])];
    return lbl_P[static_cast<size_t>(State.RightInRow()[row])];
}

QRect TC_HForm::markOf(int n, int to) const {
    // Under the frame of row `to` in the held item's column.
    const size_t frame = static_cast<size_t>(n % 2 == 1 ? to : to + kHhMaxPairs);
    const QRect f = shp[frame]->geometry();
    // The 3-pixel mark fits between the rows: the frame of row 2 covers 224 to 244, and the next
    // one starts at 248.
    return {f.x(), f.y() + f.height(), f.width(), 3};
}

// Moves the item at walk position n into row `to` of its own column. For n = 5 and to = 1, the
// left item of row 3 is held and the right item of row 1 is the anchor; Join moves the held one to
// row 1 and the focus ends at 2 * 1 - 1 = 1.
void TC_HForm::placeByKeyboard(int n, int to) {
    // The mouse's clicks: first the other column's item in row `to`, then the held item,
    // which moves into that row.
    if (CheckDone) return;
    const bool left = n % 2 == 1;
    const size_t row = static_cast<size_t>(to);
    // The item numbers are looked up before Join, because the rows they are read from change with
    // it.
    const int held = left ? State.LeftInRow()[static_cast<size_t>((n + 1) / 2)]
                          : State.RightInRow()[static_cast<size_t>((n + 1) / 2)];
    const int anchor = left ? State.RightInRow()[row] : State.LeftInRow()[row];
    // Whatever the mouse had selected gives way, as a click elsewhere makes it do.
    for (int k = 1; k <= State.PairCount(); ++k) {
        setColour(lbl_L[static_cast<size_t>(k)], kNormal);
        setColour(lbl_P[static_cast<size_t>(k)], kNormal);
    }
    if (left) {
        if (!State.SelectRight(anchor) || !State.SelectLeft(held)) return;
        if (State.Join(THhColumn::Left)) {
            placeColumn(lbl_L, State.LeftInRow());
            Touched = true;
        }
    } else {
        if (!State.SelectLeft(anchor) || !State.SelectRight(held)) return;
        if (State.Join(THhColumn::Right)) {
            placeColumn(lbl_P, State.RightInRow());
            Touched = true;
        }
    }
    // The focus goes with the item to its new row.
    Keyboard->Walk.FocusItem(2 * to - (left ? 1 : 0));
}

// ---- Checking -----------------------------------------------------------------------------

void TC_HForm::btn_OKClick() {
    // No comment and no percent on this screen: only the frame's first steps and the again
    // button.
    CheckBegin();
    // Must run before the counts, marks and shown texts are read, as they all come from this
    // evaluation.
    State.Check();
    GoodCount = State.GoodCount();
    BadCount = State.BadCount();
    lbl_jeszcze_raz->show();

    // The solution, when not all rows are right: right rows green; in a wrong row the right
    // item gives way to the partner of the left item, both red.
    for (int r = 1; r <= State.PairCount(); ++r) {
        const THhMark mark = State.Mark(r);
        // A row without a mark keeps its black text and its plain accessible names.
        if (mark == THhMark::None) continue;
        const size_t row = static_cast<size_t>(r);
        TMLabel* left = lbl_L[static_cast<size_t>(State.LeftInRow()[row])];
        TMLabel* right = lbl_P[static_cast<size_t>(State.RightInRow()[row])];
        // The colours say right or wrong; a screen reader says it in words.
        if (mark == THhMark::Wrong) {
            // Only the label's text changes, not the pairing in State. It has to be set before the
            // accessible name below, which is built from the new text.
            right->setText(ForeignText(State.ShownRightText(r)));
            left->setAccessibleName(MistakeName(left->text()));
            right->setAccessibleName(InInterfaceLanguage("Poprawnie", "Correct") +
                                     QStringLiteral(": ") + right->text());
        } else {
            const QString good = InInterfaceLanguage("Dobrze", "Right") + QStringLiteral(": ");
            left->setAccessibleName(good + left->text());
            right->setAccessibleName(good + right->text());
        }
        const QColor& colour = mark == THhMark::Right ? kRight : kSelected;
        setColour(left, colour);
        setColour(right, colour);
    }
    // The arrow shows that the items no longer react to clicks; Prepare brings the hand back.
    for (int k = 1; k <= kHhMaxPairs; ++k) {
        lbl_L[static_cast<size_t>(k)]->setCursor(Qt::ArrowCursor);
        lbl_P[static_cast<size_t>(k)]->setCursor(Qt::ArrowCursor);
    }
    Keyboard->Update();
}
