#pragma once
// TShape, TListBox, TWheelSteps and TSummaryBox, the pieces of the screens that list units: a list
// drawn on a paint box that reports presses and double clicks, the shapes laid over its rows (a
// filled highlight bar, a focus frame drawn with a pen), the mouse wheel turned into arrow steps,
// and the summary box that scrolls its lines.

#include "controls/paint_box.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>

class TFCSImage1;

// The selected row's bar (a pale sky blue) and the focus frame round it (navy).
inline const QColor kRowHighlight(170, 227, 255);
inline const QColor kRowFocusFrame(0x1f, 0x2a, 0x5a);

// A filled bar or a frame; it lets the mouse through to the list below it.
class TShape : public QWidget {
public:
    explicit TShape(QWidget* parent);
    QColor Brush; // invalid for no fill
    QColor Pen;   // invalid for no frame
    int PenWidth = 0;
    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list drawn by its owner. The press of a double click selects its row as any press does,
// then the double click is reported.
class TListBox : public TPaintBox {
public:
    explicit TListBox(QWidget* parent) : TPaintBox(parent) {}
    std::function<void(QPoint)> OnMouseDown;
    std::function<void(QPoint)> OnDblClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A hidden scroll arrow of a list, at (left, top), 24x24 until its picture sizes it,
// repeating while held: first after 250 ms, then every 60 ms.
TFCSImage1* NewListArrow(QWidget* parent, int left, int top, std::function<void()> onClick);

// Turns the mouse wheel over a control into the steps its arrows make: one step per notch
// (120 units of angle), -1 up and +1 down. The parts of a notch that fine wheels send are
// added up; turning the other way starts afresh. The wheel goes no further than the control.
class TWheelSteps : public QObject {
public:
    TWheelSteps(QWidget* control, std::function<void(int)> onStep);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> m_onStep;
    int m_rest = 0;
};

// A word-wrapped text in a box of fixed size, shown in whole lines. When its lines do not all
// fit, two repeating arrows appear at the box's right edge (up at the top, down at the
// bottom), the text wraps left of them, and the arrows and the wheel scroll it a line a step.
class TSummaryBox : public QWidget {
public:
    explicit TSummaryBox(QWidget* parent);

    // Line breaks ("\n") start new lines; a new text starts at its first line.
    void setText(const QString& text);
    QString text() const { return m_text; }
    void clear() { setText(QString()); }
    // The arrows' pictures, from the current interface; the arrows take their size.
    void SetArrowPictures(const QImage& up, const QImage& down);

    // The lines as wrapped (without the line breaks that end the text).
    const QStringList& Lines() const { return m_lines; }
    int TopLine() const { return m_topLine; }
    int VisibleLines() const;
    int LineHeight() const;
    void ScrollUp();
    void ScrollDown();

    TFCSImage1* btn_up;
    TFCSImage1* btn_dn;

    static constexpr int kArrowGap = 4; // between the text and the arrows

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList wrapped(int width) const;
    void layOut();
    void updateArrows();

    QString m_text;
    QStringList m_lines;
    int m_topLine = 0;
};
