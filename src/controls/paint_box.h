#pragma once
// TPaintBox, a paint box: a plain, transparent area whose owner draws it in OnPaint.

#include <QWidget>
#include <functional>

class QPainter;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};
