/*
 * Supplies the parts of a scrolling list, and a text box built from them. In TSummaryBox a change
 * of text, font, size or arrow pictures goes through layOut, which wraps the text, brings
 * m_topLine back into range and places the arrows. The arrows and the wheel both end in ScrollUp
 * or ScrollDown, which move m_topLine by one and repaint.
 */
#include "controls/list_controls.h"

#include "base/display_scale.h"
#include "controls/accessible_names.h"
#include "controls/small_controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>

TShape::TShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SmoothWhenScaled(painter);
    if (Brush.isValid()) painter.fillRect(rect(), Brush);
    if (PenWidth > 0 && Pen.isValid()) {
        painter.setPen(QPen(Pen, PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the rectangle's line, so the line moves in to keep the stroke
        // inside. With PenWidth 3 in a 30-wide shape, inset is 1 and the line runs from x 1 to 28,
        // covering 0 to 2 and 27 to 29.
        const int inset = PenWidth / 2;
        painter.drawRect(rect().adjusted(inset, inset, -PenWidth + inset, -PenWidth + inset));
    }
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnMouseDown) OnMouseDown(event->position().toPoint());
}

// Qt sends this event in place of the second press, so OnMouseDown is called here first and the
// row is selected before OnDblClick acts on it.
void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (OnMouseDown) OnMouseDown(at);
    if (OnDblClick) OnDblClick(at);
}

TFCSImage1* NewListArrow(QWidget* parent, int left, int top, std::function<void()> onClick) {
    auto* image = new TFCSImage1(parent);
    image->setGeometry(left, top, 24, 24);
    image->AutoSize = true;
    image->InitRepeatpause = 250;
    image->Repeatpause = 60;
    image->setCursor(Qt::PointingHandCursor);
    image->OnClick = std::move(onClick);
    image->hide();
    return image;
}

TWheelSteps::TWheelSteps(QWidget* control, std::function<void(int)> onStep)
    : QObject(control), m_onStep(std::move(onStep)) {
    control->installEventFilter(this);
}

bool TWheelSteps::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // With 80 left over, a turn of -40 starts from 0 and leaves -40, not 40.
    if ((delta > 0 && m_rest < 0) || (delta < 0 && m_rest > 0)) m_rest = 0;
    m_rest += delta;
    // Wheel forward (a positive angle) moves towards the top, as the up arrow does.
    while (m_rest >= 120) {
        // A delta of 300 makes two steps and leaves 60 for the next event.
        m_rest -= 120;
        if (m_onStep) m_onStep(-1);
    }
    while (m_rest <= -120) {
        m_rest += 120;
        if (m_onStep) m_onStep(1);
    }
    // Accepting the event and returning true keeps it from the control and from its parents, which
    // might scroll as well.
    event->accept();
    return true;
}

TSummaryBox::TSummaryBox(QWidget* parent) : QWidget(parent) {
    btn_up = NewListArrow(this, 0, 0, [this] { ScrollUp(); });
    btn_dn = NewListArrow(this, 0, 0, [this] { ScrollDown(); });
    SetScrollArrowNames(btn_up, btn_dn);
    new TWheelSteps(this, [this](int step) { step < 0 ? ScrollUp() : ScrollDown(); });
}

void TSummaryBox::setText(const QString& text) {
    m_text = text;
    // layOut only limits the top line to the valid range, so without this a new long text would
    // open part-way down.
    m_topLine = 0;
    layOut();
}

void TSummaryBox::SetArrowPictures(const QImage& up, const QImage& down) {
    btn_up->SetPicture(up);
    btn_dn->SetPicture(down);
    // The new pictures can change the arrows' width, and with it the room left for the text.
    layOut();
}

int TSummaryBox::LineHeight() const {
    // At least 1, because VisibleLines divides by it.
    return std::max(1, QFontMetrics(font()).lineSpacing());
}

int TSummaryBox::VisibleLines() const {
    return std::max(1, height() / LineHeight());
}

void TSummaryBox::ScrollUp() {
    if (m_topLine <= 0) return;
    --m_topLine;
    updateArrows();
    update();
}

void TSummaryBox::ScrollDown() {
    if (m_topLine + VisibleLines() >= m_lines.size()) return;
    ++m_topLine;
    updateArrows();
    update();
}

QStringList TSummaryBox::wrapped(int width) const {
    QStringList lines;
    QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    // The line break that ends a summary opens no line of its own.
    while (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            // An empty paragraph is kept as an empty line, so blank lines inside the text still
            // take up height.
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the start and length are read, since it decides where
            // the line breaks.
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

void TSummaryBox::layOut() {
    // The full width is tried first, so a text that fits loses no room to arrows. Otherwise, with
    // 24-pixel arrows and the gap of 4, a box 200 wide wraps at 172.
    m_lines = wrapped(width());
    // Too long for the box: the text makes room for the arrows.
    if (m_lines.size() > VisibleLines()) m_lines = wrapped(width() - btn_dn->width() - kArrowGap);
    // After a resize or font change there may be fewer lines to scroll: 10 lines with 4 visible
    // allow a top line of 6 at most, and a text that fits allows only 0.
    m_topLine =
        std::clamp(m_topLine, 0, std::max(0, static_cast<int>(m_lines.size()) - VisibleLines()));
    updateArrows();
    update();
}

void TSummaryBox::updateArrows() {
    btn_up->move(width() - btn_up->width(), 0);
    btn_dn->move(width() - btn_dn->width(), height() - btn_dn->height());
    btn_up->setVisible(m_topLine > 0);
    btn_dn->setVisible(m_topLine + VisibleLines() < m_lines.size());
}

void TSummaryBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SmoothWhenScaled(painter);
    painter.setFont(font());
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    // Whole lines only: a line that would be cut at the bottom waits for the next step.
    const int shown = std::min(VisibleLines(), static_cast<int>(m_lines.size()) - m_topLine);
    for (int i = 0; i < shown; ++i)
        painter.drawText(0, i * LineHeight() + metrics.ascent(), m_lines[m_topLine + i]);
}

void TSummaryBox::resizeEvent(QResizeEvent*) {
    layOut();
}

void TSummaryBox::changeEvent(QEvent* event) {
    // A different font changes both the wrapping and the line height, so the lines are worked out
    // again.
    if (event->type() == QEvent::FontChange) layOut();
    QWidget::changeEvent(event);
}
