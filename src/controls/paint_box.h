#pragma once
// TPaintBox, a paint box: a plain, transparent area whose owner draws it in OnPaint. What the
// owner paints is only pixels, so it lists the items it painted in PaintedItems for a screen
// reader (controls/accessibility).

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

// One item a screen paints on a paint box, as a screen reader is told of it.
struct TPaintedItem {
    TPaintedItem() = default;
    TPaintedItem(QString text, QRect rect) : Text(std::move(text)), Rect(rect) {}

    QString Text;
    QRect Rect;             // where it is painted, in the box's coordinates
    bool Selected = false;  // a list's current row
    bool Checkable = false; // an answer the learner marks (Checked when marked)
    bool Checked = false;
    // What a click on the item does; empty for words that are only read.
    std::function<void()> Press;
};

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    std::function<void(QPainter&)> OnPaint;
    // The items painted now, in reading order; empty for a box that paints only pictures.
    std::function<std::vector<TPaintedItem>()> PaintedItems;

protected:
    void paintEvent(QPaintEvent* event) override;
};
