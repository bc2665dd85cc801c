// The pieces of the list screens: the mouse wheel turned into arrow steps, and the summary
// box that shows whole lines and scrolls the rest.

#include "base/fonts.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Turns the wheel over a control by `angle` units (120 a notch; positive is forward).
void turnWheel(QWidget* control, int angle) {
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
}

// A plain arrow picture of the size the screens' arrows have.
QImage arrowPicture(const QColor& colour) {
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// The number of dark pixels (text) in a rectangle of a picture.
int darkPixels(const QImage& picture, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++n;
        }
    return n;
}

// A summary box of the selective choice screen's size on a white window.
struct BoxOnWindow {
    BoxOnWindow() {
        window.resize(300, 140);
        window.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        box = new TSummaryBox(&window);
        box->setGeometry(10, 10, 271, 96);
        box->setFont(FontOf(QStringLiteral("Arial"), 10));
        box->SetArrowPictures(arrowPicture(QColor(0, 160, 0)), arrowPicture(QColor(0, 0, 160)));
        window.show();
    }
    QImage shot() { return box->grab().toImage(); }
    QWidget window;
    TSummaryBox* box;
};

} // namespace

TEST(WheelSteps, EachNotchIsOneStepAndPartsOfANotchAddUp) {
    struct Case {
        const char* name;
        std::vector<int> angles;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"one notch down", {-120}, {1}},
        {"one notch up", {120}, {-1}},
        {"a turn of three notches", {-360}, {1, 1, 1}},
        {"two halves make one", {-60, -60}, {1}},
        {"a fine wheel's eighths", {-15, -15, -15, -15, -15, -15, -15, -15}, {1}},
        {"less than a notch does nothing", {-100}, {}},
        {"turning back starts afresh", {-100, 60, 60}, {-1}},
    };
    for (const Case& c : cases) {
        QWidget control;
        control.resize(50, 50);
        std::vector<int> steps;
        new TWheelSteps(&control, [&](int step) { steps.push_back(step); });
        for (int angle : c.angles)
            turnWheel(&control, angle);
        EXPECT_EQ(steps, c.steps) << c.name;
    }
}

TEST(WheelSteps, TheWheelGoesNoFurtherThanTheControl) {
    // A scroll area around the list would otherwise scroll too.
    struct Parent : QWidget {
        int wheels = 0;
        void wheelEvent(QWheelEvent*) override { ++wheels; }
    } parent;
    auto* list = new QWidget(&parent);
    list->resize(50, 50);
    int steps = 0;
    new TWheelSteps(list, [&](int) { ++steps; });
    turnWheel(list, -120);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(parent.wheels, 0);
}

TEST(SummaryBox, AShortTextShowsAllItsLinesWithoutArrows) {
    BoxOnWindow scene;
    scene.box->setText(QStringLiteral("Wybór odpowiedzi, 2024-05-01, 80%, (1) \nKolejność\n"));
    EXPECT_EQ(scene.box->Lines(),
              (QStringList{QStringLiteral("Wybór odpowiedzi, 2024-05-01, 80%, (1)"),
                           QStringLiteral("Kolejność")}))
        << "the line break that ends the text opens no line";
    EXPECT_FALSE(scene.box->btn_up->isVisible());
    EXPECT_FALSE(scene.box->btn_dn->isVisible());
    const QImage shot = scene.shot();
    const int line = scene.box->LineHeight();
    EXPECT_GT(darkPixels(shot, QRect(0, 0, 271, line)), 20);
    EXPECT_GT(darkPixels(shot, QRect(0, line, 271, line)), 5);
    EXPECT_EQ(darkPixels(shot, QRect(0, 2 * line, 271, 96 - 2 * line)), 0);
    // The wheel has nothing to scroll.
    turnWheel(scene.box, -120);
    EXPECT_EQ(scene.box->TopLine(), 0);
}

TEST(SummaryBox, ALongTextShowsWholeLinesAndScrollsLineByLineToItsEnd) {
    BoxOnWindow scene;
    QStringList lines;
    for (int n = 1; n <= 9; ++n)
        lines << QStringLiteral("Linia %1").arg(n);
    scene.box->setText(lines.join('\n') + '\n');
    const int line = scene.box->LineHeight();
    const int visible = 96 / line;
    ASSERT_LT(visible, 9);
    EXPECT_EQ(scene.box->VisibleLines(), visible);
    EXPECT_EQ(scene.box->Lines(), lines);
    EXPECT_FALSE(scene.box->btn_up->isVisible());
    ASSERT_TRUE(scene.box->btn_dn->isVisible());
    // The arrows stand inside the box at its right edge, the text left of them.
    EXPECT_EQ(scene.box->btn_up->geometry(), QRect(271 - 24, 0, 24, 24));
    EXPECT_EQ(scene.box->btn_dn->geometry(), QRect(271 - 24, 96 - 24, 24, 24));

    // No line is cut: under the last whole line the box is empty.
    QImage shot = scene.shot();
    const QRect textColumn(0, 0, 271 - 24 - TSummaryBox::kArrowGap, 96);
    EXPECT_GT(darkPixels(shot, QRect(0, (visible - 1) * line, textColumn.width(), line)), 5);
    EXPECT_EQ(darkPixels(shot, QRect(0, visible * line, textColumn.width(), 96 - visible * line)),
              0);

    // The down arrow and the wheel each move one line; at the end the down arrow goes.
    const QImage first = shot;
    QTest::mouseClick(scene.box->btn_dn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(scene.box->TopLine(), 1);
    EXPECT_TRUE(scene.box->btn_up->isVisible());
    shot = scene.shot();
    EXPECT_EQ(shot.copy(0, 0, textColumn.width(), line),
              first.copy(0, line, textColumn.width(), line))
        << "the second line moved to the top";
    for (int i = 0; i < 20; ++i)
        turnWheel(scene.box, -120);
    EXPECT_EQ(scene.box->TopLine(), 9 - visible);
    EXPECT_FALSE(scene.box->btn_dn->isVisible());
    EXPECT_TRUE(scene.box->btn_up->isVisible());
    turnWheel(scene.box, 120);
    EXPECT_EQ(scene.box->TopLine(), 8 - visible);
    EXPECT_TRUE(scene.box->btn_dn->isVisible());
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(scene.box->btn_up, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(scene.box->TopLine(), 0);
    EXPECT_FALSE(scene.box->btn_up->isVisible());

    // A new text starts at its top.
    scene.box->ScrollDown();
    scene.box->setText(lines.join('\n'));
    EXPECT_EQ(scene.box->TopLine(), 0);
    scene.box->clear();
    EXPECT_TRUE(scene.box->Lines().isEmpty());
    EXPECT_FALSE(scene.box->btn_dn->isVisible());
}

TEST(SummaryBox, ALongLineWrapsLeftOfTheArrowsOnlyWhenTheTextScrolls) {
    BoxOnWindow scene;
    const QString longLine =
        QStringLiteral("Przyporządkowanie wyrazów do kategorii, 2024-12-31, 100%, (999) !");
    const QFontMetrics metrics(scene.box->font());
    ASSERT_GT(metrics.horizontalAdvance(longLine), 271);
    scene.box->setText(longLine);
    ASSERT_EQ(scene.box->Lines().size(), 2);
    EXPECT_FALSE(scene.box->btn_dn->isVisible());
    for (const QString& line : scene.box->Lines())
        EXPECT_LE(metrics.horizontalAdvance(line), 271);

    QStringList many(6, longLine);
    scene.box->setText(many.join('\n'));
    ASSERT_TRUE(scene.box->btn_dn->isVisible());
    for (const QString& line : scene.box->Lines())
        EXPECT_LE(metrics.horizontalAdvance(line), 271 - 24 - TSummaryBox::kArrowGap)
            << line.toStdString();
    // Every word is somewhere in the lines.
    EXPECT_EQ(scene.box->Lines().join(' ').split(' ', Qt::SkipEmptyParts),
              many.join(' ').split(' ', Qt::SkipEmptyParts));
}
