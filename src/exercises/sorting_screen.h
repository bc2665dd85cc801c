#pragma once
// The sorting screen: a word bank of up to 40 shuffled words over a table of up to 8
// category columns. The learner drags each word into the column where it belongs (mouse
// press on the word, move, release; the word follows the pointer). The check sends the wrong
// words back, fills in the correct solution and marks every slot where the learner was wrong
// or left a gap; the pointer over a mark shows the learner's word there as a hint ("-" for a
// gap). The frame (pictures, tabs, media button, again, percent, storing on close) is
// TExerciseFrame's.

#include "exercises/sorting_content.h"
#include "exercises/exercise_frame.h"

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <array>
#include <string>

class TC_DDForm;

// A word of the bank: a transparent label that starts a drag when pressed.
class TDdWordLabel : public QLabel {
    Q_OBJECT
public:
    TDdWordLabel(TC_DDForm* form, int tag);
    const int Tag; // 1 .. 40: the label shows item Tag

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TC_DDForm* m_form;
};

// A drop area: its edges belong to it.
struct TDdRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    bool Contains(QPoint p) const { return p.x() >= Left && p.x() <= Right && p.y() >= Top && p.y() <= Bottom; }
};

constexpr int kDdMaxSlots = 20; // slot rows of a column (19 rows, and one below for overfull content)

class TC_DDForm : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TC_DDForm(QWidget* parent = nullptr);
    ~TC_DDForm() override;

    // The load step: parses the exercise CurrentExerciseLine, shuffles the words (without
    // reseeding the generator), lays out the word bank and the table and shows the screen.
    void Prepare() override;

    TPaintBox* PaintBox1;       // the instruction
    TContentBox* PaintBox2;     // the whole 700x600 area: titles, marks and their hints
    TTransparentButton* btn_ok;
    std::array<TDdWordLabel*, kDdMaxItems> lbl{}; // lbl_1 .. lbl_40 (index k - 1)
    QLabel* lbl_tmp;            // hidden, measures texts in the words' font

    // Indexed from 1 as the screen counts (index 0 unused), so that "slot s of column c"
    // is Slots[c][s].
    int CategoryCount = 0;
    int RowCount = 0; // the title row plus the slot rows
    std::array<std::string, kDdMaxCategories + 1> CategoryTitles;
    int ItemCount = 0;
    std::array<std::string, kDdMaxItems + 1> ItemTexts;
    std::array<int, kDdMaxItems + 1> ItemCategory{};
    std::array<std::array<int, kDdMaxSlots + 1>, kDdMaxCategories + 1> Slots{};
    std::array<std::array<int, kDdMaxSlots + 1>, kDdMaxCategories + 1> SlotsBeforeCheck{};
    std::array<std::array<std::string, kDdMaxSlots + 1>, kDdMaxCategories + 1> WrongWords;
    std::array<int, kDdMaxItems + 1> ItemColumn{};
    std::array<QPoint, kDdMaxItems + 1> HomePositions{};
    std::array<TDdRect, kDdMaxCategories + 1> ColumnRects{};
    int ColumnWidth = 0;
    int TableLeft = 0;
    int TableTop = 0;
    int BankTop = 0;
    TDdWordLabel* DraggedLabel = nullptr;
    bool AnyDrag = false;

    void PaintBox2Paint(QPainter& painter);
    void PaintBox2MouseMove(QPoint point);
    // Dragging: the press on a word, the pointer moving (form coordinates) and the release
    // (the end position P in form coordinates).
    void lbl_1StartDrag(TDdWordLabel* label);
    void lbl_1DragOver(QPoint formPoint);
    void lbl_1EndDrag(QPoint formPoint);
    void btn_OKClick();

private:
    void shuffle();
    void layOutBank();
    // Puts label k into slot s of column c.
    void placeInSlot(int k, int c, int s);
    void sendHome(int k);
    // Whether a drag over this form position is accepted (background, PaintBox2, the
    // instruction or a word).
    bool acceptsDrop(QPoint formPoint) const;
    const QImage& tmp_wykrzykniczek;
};

