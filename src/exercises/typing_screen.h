#pragma once
// TCW_Wpisywanie1Form, the typing screen: a text of up to 1400 words in which some words are
// gaps. The learner clicks a gap (or moves from gap to gap with Tab or Enter) and types the
// missing word into a small field laid over it. The check compares every gap with its answer,
// fills in the solution and marks the wrong gaps; hovering a mark shows what had been typed.
// The words, the gaps, what was typed and the check are TTypingState's; the screen lays the
// words out in pixels (and keeps where each was painted), moves the field and scrolls.
// The frame (pictures, tabs, media button, again, percent, storing on close) is
// TExerciseFrame's.

#include "exercises/exercise_frame.h"
#include "exercises/typing_state.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QLineEdit;
class QPainter;
class TFCSImage1;

// The width of the box the text is laid out in, from the exercise's parameters P5 (left) and
// P9 (width), -1 when not given.
int TypingBoxWidth(int p5, int p9);

// The words that cannot stand on a line of a box this wide, in the screen's font, even at the
// start of a line: a word, a gap (its box, answer and hint) or a hint wider than the box would
// run past its right edge. One problem per such word, with its line; the course checker
// reports the same.
std::vector<TTypingProblem> TypingWordsWiderThanBox(const TTypingContent& content, int boxWidth,
                                                    int codePage);

// The text's paint box: presses and moves as TContentBox, and double clicks.
class TTypingBox : public TContentBox {
    Q_OBJECT
public:
    explicit TTypingBox(QWidget* parent = nullptr);
    std::function<void(QPoint)> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TCW_Wpisywanie1Form : public TExerciseFrame {
    Q_OBJECT
public:
    explicit TCW_Wpisywanie1Form(QWidget* parent = nullptr);
    ~TCW_Wpisywanie1Form() override;

    // The load step: reads the exercise's file Wpisywania\<body>.fcs, places the text box and
    // its arrows and shows the screen. A file that is missing or cannot be used as written is
    // told to the learner; the screen shows what could be read.
    void Prepare() override;

    static constexpr int kLineHeight = 23; // a line of text and a scrolling step
    static constexpr int kEditMaxLength = 30;

    TTypingBox* DXRamka; // the text
    QLineEdit* Edit1;    // the typing field over the open gap
    int Edit1Tag = 0;    // the word number of the gap Edit1 is on; 0 when none
    TFCSImage1* btn_up;  // scrolling
    TFCSImage1* btn_dn;
    TTransparentButton* btn_sprawdz;
    TTransparentButton* btn_print;
    TTransparentButton* btn_tlumacz; // the glossary
    TPaintBox* pb_polecenie;

    TTypingState State;
    // Where word k was last laid out (index k; 0 unused). A right gap after the check is moved
    // out of the way, so that it gives no hint.
    std::vector<QRect> WordRects;
    int ScrollLines = 0;
    int ScrollLimit = 0;
    bool FirstPaintPending = false;
    std::string FileName; // the exercise file as its path is written (Windows style)

    void DXRamkaPaint(QPainter& painter);
    void DXRamkaMouseMove(QPoint point);
    void DXRamkaMouseDown(QPoint point);
    void DXRamkaDblClick(QPoint point);
    void btn_upClick();
    void btn_dnClick();
    void btn_sprawdzClick();
    void btn_printClick();
    void btn_tlumaczClick();

    // Puts the typing field on gap k, or closes it when gap k is scrolled out of view.
    void OpenGap(int k);
    // The gap word whose rectangle holds the point (bounds included); 0 when none.
    int GapAt(QPoint point) const;

protected:
    void FormShow() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    // Lays the words out, drawing them when a painter is given; WordRects follow the layout.
    // With `items`, also lists the words and gaps for a screen reader.
    void layOut(QPainter* painter, std::vector<TPaintedItem>* items = nullptr);
    // Lays the words out again and has the box repainted.
    void refresh();
    // Writes the field's trimmed text into the gap it is on.
    void storeEditText();
    // What an empty gap of the blank style shows: the shortest run of underscores as wide as
    // the field.
    std::string gapUnderscores(const QFontMetrics& metrics) const;
    // Reads the exercise's file into the state; returns what the learner is to be told of
    // it (empty when nothing), words too wide for a box of this width among it.
    QString readExerciseFile(int boxWidth);
    void tellOnce(const QString& text);

    const QImage& tmp_wykrzykniczek;
    std::set<QString> m_told; // what the learner was told about the exercise files
};
