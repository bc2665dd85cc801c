#include "exercises/matching_screen.h"

#include "base/fonts.h"
#include "base/text_helpers.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/playback.h"
#include "platform/codepage.h"
#include "platform/random.h"
#include "base/windows.h"

#include <QFontMetrics>
#include <QTimer>
#include <algorithm>


const QColor TC_HForm::kNormal(0, 0, 0);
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

QFont labelFont() { return FontOf(QStringLiteral("Arial"), 10); } // 13 pixels

void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

int rowTop(int row) { return kFirstRowTop + kRowStep * (row - 1); }

} // namespace

TC_HForm::TC_HForm(QWidget* parent) : TExerciseFrame(matchingValues(), parent) {
    Windows.C_HForm = this;
    setObjectName(QStringLiteral("C_HForm"));
    btn_ok = CheckButton;
    PaintBox1 = InstructionBox;
    btn_ok->OnClick = [this] { btn_OKClick(); };

    // Switched off, without a handler: the shared player switches it on after a sound.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    const QFont font = labelFont();
    for (int k = 1; k <= kHhMaxPairs; ++k) {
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
            label->resize(label->width(), QFontMetrics(font).height() + 1);
            label->hide();
            return label;
        };
        lbl_L[static_cast<size_t>(k)] = makeLabel(QStringLiteral("lbl_L%1").arg(k));
        lbl_L[static_cast<size_t>(k)]->OnClick = [this, k] { lbl_L1Click(k); };
        lbl_P[static_cast<size_t>(k)] = makeLabel(QStringLiteral("lbl_P%1").arg(k));
        lbl_P[static_cast<size_t>(k)]->OnClick = [this, k] { lbl_P1Click(k); };
    }
}

TC_HForm::~TC_HForm() {
    if (RegisteredProgressTimer() == Timer1) RegisterProgressTimer(nullptr);
    if (Windows.C_HForm == this) Windows.C_HForm = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

void TC_HForm::Prepare() {
    LoadCommon();
    RegisterProgressTimer(Timer1);

    // Content beyond the screen's limits is cut: at most 14 pairs.
    PairCount = 0;
    for (const THhPair& pair : HhScreenPairs(ParseHhContent(Content))) {
        const size_t p = static_cast<size_t>(++PairCount);
        PairLeftText[p] = pair.Left;
        PairRightText[p] = pair.Right;
        LeftTexts[p] = pair.Left;
        RightTexts[p] = pair.Right;
        LeftPair[p] = PairCount;
        RightPair[p] = PairCount;
    }

    // The columns are shuffled one after the other, each on its own.
    shuffleColumn(LeftTexts, LeftPair);
    shuffleColumn(RightTexts, RightPair);

    SelectedLeft = 0;
    SelectedRight = 0;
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

    const QFontMetrics metrics(labelFont());
    int WL = 0;
    int WR = 0;
    for (int k = 1; k <= PairCount; ++k) {
        LeftInRow[static_cast<size_t>(k)] = k;
        RightInRow[static_cast<size_t>(k)] = k;
        const QString left = FromCp1250(LeftTexts[static_cast<size_t>(k)]);
        const QString right = FromCp1250(RightTexts[static_cast<size_t>(k)]);
        lbl_L[static_cast<size_t>(k)]->setText(left);
        lbl_P[static_cast<size_t>(k)]->setText(right);
        WL = std::max(WL, metrics.horizontalAdvance(left));
        WR = std::max(WR, metrics.horizontalAdvance(right));
    }
    const int X = (kColumnsWidth - WL - WR) / 2;

    for (int k = 1; k <= PairCount; ++k) {
        const int t = rowTop(k);
        TMLabel* left = lbl_L[static_cast<size_t>(k)];
        TMLabel* right = lbl_P[static_cast<size_t>(k)];
        left->setGeometry(X, t, WL, left->height());
        right->setGeometry(X + WL + 80, t, WR, right->height());
        Shape[static_cast<size_t>(k)]->move(X + WL + 10, t + 9);
        Shape[static_cast<size_t>(k)]->show();
        shp[static_cast<size_t>(k)]->setGeometry(X - 8, t, WL + 15, kFrameHeight);
        shp[static_cast<size_t>(k + kHhMaxPairs)]->setGeometry(X + WL + 72, t, WR + 15, kFrameHeight);
        shp[static_cast<size_t>(k)]->show();
        shp[static_cast<size_t>(k + kHhMaxPairs)]->show();
        left->show();
        right->show();
        left->raise();
        right->raise();
    }
    ShowScreen();
}

void TC_HForm::shuffleColumn(std::array<std::string, kSize>& texts, std::array<int, kSize>& pairs) {
    // The generator is not reseeded here: the order follows from its last seeding anywhere.
    if (PairCount < 2) return; // nothing to swap (and no two different items to draw)
    for (int round = 0; round < PairCount; ++round) {
        int i = 0, j = 0;
        do {
            i = 1 + Random(PairCount);
            j = 1 + Random(PairCount);
        } while (i == j);
        std::swap(texts[static_cast<size_t>(i)], texts[static_cast<size_t>(j)]);
        std::swap(pairs[static_cast<size_t>(i)], pairs[static_cast<size_t>(j)]);
    }
}

// ---- Pairing ------------------------------------------------------------------------------

int TC_HForm::rowOf(const std::array<int, kSize>& inRow, int item, int count) {
    for (int r = 1; r <= count; ++r)
        if (inRow[static_cast<size_t>(r)] == item) return r;
    return 0;
}

void TC_HForm::moveIntoRow(std::array<TMLabel*, kSize>& labels, std::array<int, kSize>& inRow, int moving, int row) {
    const int oldRow = rowOf(inRow, moving, PairCount);
    const int standing = inRow[static_cast<size_t>(row)];
    TMLabel* movingLabel = labels[static_cast<size_t>(moving)];
    TMLabel* standingLabel = labels[static_cast<size_t>(standing)];
    movingLabel->move(movingLabel->x(), rowTop(row));
    standingLabel->move(standingLabel->x(), rowTop(oldRow));
    inRow[static_cast<size_t>(row)] = moving;
    inRow[static_cast<size_t>(oldRow)] = standing;
}

void TC_HForm::lbl_L1Click(int tag) {
    if (CheckDone || tag < 1 || tag > PairCount) return;
    if (SelectedLeft != 0) setColour(lbl_L[static_cast<size_t>(SelectedLeft)], kNormal);
    SelectedLeft = tag;
    TMLabel* label = lbl_L[static_cast<size_t>(tag)];
    setColour(label, kSelected);
    label->repaint();
    WaitMs(kSelectionPauseMs);
    // Other clicks, the check or a closing may have come during the pause: go on only while
    // this selection still stands.
    if (CheckDone || SelectedLeft != tag || !isVisible()) return;
    if (SelectedRight == 0) return;

    // The item clicked second moves into the row of the first.
    const int row = rowOf(RightInRow, SelectedRight, PairCount);
    if (row != rowOf(LeftInRow, tag, PairCount)) {
        moveIntoRow(lbl_L, LeftInRow, tag, row);
        Touched = true;
    }
    setColour(label, kNormal);
    setColour(lbl_P[static_cast<size_t>(SelectedRight)], kNormal);
    SelectedLeft = 0;
    SelectedRight = 0;
}

void TC_HForm::lbl_P1Click(int tag) {
    if (CheckDone || tag < 1 || tag > PairCount) return;
    if (SelectedRight != 0) setColour(lbl_P[static_cast<size_t>(SelectedRight)], kNormal);
    SelectedRight = tag;
    TMLabel* label = lbl_P[static_cast<size_t>(tag)];
    setColour(label, kSelected);
    label->repaint();
    WaitMs(kSelectionPauseMs);
    if (CheckDone || SelectedRight != tag || !isVisible()) return;
    if (SelectedLeft == 0) return;

    const int row = rowOf(LeftInRow, SelectedLeft, PairCount);
    if (row != rowOf(RightInRow, tag, PairCount)) {
        moveIntoRow(lbl_P, RightInRow, tag, row);
        Touched = true;
    }
    setColour(label, kNormal);
    setColour(lbl_L[static_cast<size_t>(SelectedLeft)], kNormal);
    SelectedLeft = 0;
    SelectedRight = 0;
}

// ---- Checking -----------------------------------------------------------------------------

void TC_HForm::btn_OKClick() {
    // No comment and no percent on this screen: only the frame's first steps and the again
    // button.
    CheckBegin();
    GoodCount = 0;
    std::array<bool, kSize> rowRight{};
    for (int r = 1; r <= PairCount; ++r) {
        const size_t row = static_cast<size_t>(r);
        rowRight[row] = LeftPair[static_cast<size_t>(LeftInRow[row])] == RightPair[static_cast<size_t>(RightInRow[row])];
        if (rowRight[row]) ++GoodCount;
    }
    BadCount = PairCount - GoodCount;
    lbl_jeszcze_raz->show();

    if (GoodCount != PairCount) {
        // The solution: right rows green; in a wrong row the right item gives way to the
        // partner of the left item (of the last pair with that left text), both red.
        for (int r = 1; r <= PairCount; ++r) {
            const size_t row = static_cast<size_t>(r);
            TMLabel* left = lbl_L[static_cast<size_t>(LeftInRow[row])];
            TMLabel* right = lbl_P[static_cast<size_t>(RightInRow[row])];
            if (rowRight[row]) {
                setColour(left, kRight);
                setColour(right, kRight);
                continue;
            }
            const std::string& leftText = LeftTexts[static_cast<size_t>(LeftInRow[row])];
            for (int p = 1; p <= PairCount; ++p)
                if (PairLeftText[static_cast<size_t>(p)] == leftText)
                    right->setText(FromCp1250(PairRightText[static_cast<size_t>(p)]));
            setColour(left, kSelected);
            setColour(right, kSelected);
        }
    }
    for (int k = 1; k <= kHhMaxPairs; ++k) {
        lbl_L[static_cast<size_t>(k)]->setCursor(Qt::ArrowCursor);
        lbl_P[static_cast<size_t>(k)]->setCursor(Qt::ArrowCursor);
    }
}
