#include "exercises/multiple_choice_screen.h"

#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/media_window.h"
#include "platform/codepage.h"
#include "platform/random.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kLineStep = 24;       // a line of an item, and the gap after each item and question
constexpr int kBreakStep = 18;      // a line started by <BR>
constexpr int kItemLeft = 15;       // where a question starts (and an answer's box)
constexpr int kTextLeft = 40;       // where an answer's text starts, and where wrapped lines go on
constexpr int kTopMargin = 2;       // a box stands 2 pixels above its line: room for it at the top
constexpr int kContentHeight = 390; // the question area's designed height
constexpr int kMinContentHeight = 48; // two lines, even for an area placed at the very bottom

TExerciseFrameValues multipleChoiceValues() {
    TExerciseFrameValues values;
    values.Code = "MC";
    values.TypeNumber = 40;
    values.CheckButtonName = "btn_ok";
    values.InstructionBoxName = "pb_polecenie";
    values.InstructionDefaultTop = 106;
    values.InstructionWidth = TInstructionWidth::ToRightEdge;
    values.AgainHintText = 25;
    values.BackgroundName = "img_tlo";
    values.BackgroundExtension = ".jpg";
    values.HelpPage = "Htm_r\\h_comp.html#mc";
    values.TimerStopsOnShow = true;
    return values;
}

QFont contentFont(bool bold, bool italic) {
    QFont font = FontOf(QStringLiteral("Arial"), 10);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

int orDefault(int parameter, int fallback) {
    return parameter == -1 ? fallback : parameter;
}

} // namespace

TC_MC_Form::TC_MC_Form(QWidget* parent)
    : TExerciseFrame(multipleChoiceValues(), parent), img_normal(BuiltinPicture("img_normal")),
      img_checked(BuiltinPicture("img_checked")), img_bad(BuiltinPicture("img_bad")),
      tmp_wykrzykniczek(BuiltinPicture("tmp_wykrzykniczek")) {
    Windows.C_MC_Form = this;
    setObjectName(QStringLiteral("C_MC_Form"));
    btn_ok = CheckButton;
    pb_polecenie = InstructionBox;
    btn_ok->OnClick = [this] { btn_okClick(); };

    pb_tresc = new TContentBox(this);
    pb_tresc->setObjectName(QStringLiteral("pb_tresc"));
    pb_tresc->setGeometry(16, 176, 609, kContentHeight);
    pb_tresc->OnPaint = [this](QPainter& painter) { pb_trescPaint(painter); };
    pb_tresc->OnMouseMove = [this](QPoint point) { pb_trescMouseMove(point); };
    pb_tresc->OnMouseDown = [this](QPoint point) { pb_trescMouseDown(point); };
    new TWheelSteps(pb_tresc, [this](int step) { step < 0 ? btn_upClick() : btn_dnClick(); });
    SetSpokenName(pb_tresc, "Pytania", "Questions");
    pb_tresc->PaintedItems = [this] { return paintedItems(); };

    btn_up = new TFCSImage1(this);
    btn_up->setObjectName(QStringLiteral("btn_up"));
    btn_up->setGeometry(630, 176, 24, 24);
    btn_up->setCursor(Qt::PointingHandCursor);
    btn_up->OnClick = [this] { btn_upClick(); };
    btn_up->hide();

    btn_dn = new TFCSImage1(this);
    btn_dn->setObjectName(QStringLiteral("btn_dn"));
    btn_dn->setGeometry(630, 542, 24, 24);
    btn_dn->setCursor(Qt::PointingHandCursor);
    btn_dn->OnClick = [this] { btn_dnClick(); };
    SetScrollArrowNames(btn_up, btn_dn);
    btn_dn->hide();
}

TC_MC_Form::~TC_MC_Form() {
    if (Windows.C_MC_Form == this) Windows.C_MC_Form = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

void TC_MC_Form::Prepare() {
    for (auto& question : Answers)
        question.fill(TMcAnswer());
    QuestionAreas.fill(QRect());
    LoadCommon();

    FirstPaintPending = true;
    ScrollLines = 0;
    ScrollLimit = 0; // until the first paint measures the questions
    btn_up->hide();
    btn_dn->hide();

    State.Load(Content);
    // A fresh order at every load.
    Randomize();
    State.Shuffle();

    pb_tresc->move(orDefault(Lesson.P5, 16), orDefault(Lesson.P6, 176));
    // The area keeps its designed height but never runs below the window: its last lines and
    // the down arrow must stay where the learner can reach them.
    const int areaHeight = std::clamp(height() - pb_tresc->y(), kMinContentHeight, kContentHeight);
    pb_tresc->resize(orDefault(Lesson.P9, 625 - pb_tresc->x()), areaHeight);
    const int arrowsLeft = pb_tresc->x() + pb_tresc->width() + 5;
    btn_up->move(arrowsLeft, pb_tresc->y());
    btn_dn->move(arrowsLeft, pb_tresc->y() + pb_tresc->height() - btn_dn->height());
    PlaceComment(pb_tresc->x(), pb_tresc->y() - 18);
    pb_tresc->update();
    ShowScreen();
}

void TC_MC_Form::FormShow() {
    TExerciseFrame::FormShow();
    btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));
}

// ---- Painting -----------------------------------------------------------------------------

void TC_MC_Form::pb_trescPaint(QPainter& painter) {
    painter.setBackgroundMode(Qt::TransparentMode);
    bool bold = false; // stays as the last <b> or </b> left it, across items
    bool italic = false;
    const int boxWidth = pb_tresc->width();
    // Scrolling moves by whole lines, and a line is drawn only when all of it (its box
    // included) lies below the area's top, so the first answer shown has its whole box.
    int y = kTopMargin - kLineStep * ScrollLines;
    int x = kItemLeft;
    int contentBottom = 0;
    for (int q = 0; q < State.QuestionCount(); ++q) {
        for (int i = 1; i <= State.ItemCount()[q]; ++i) {
            painter.setPen(Qt::black);
            TMcAnswer* answer = i >= 2 ? &Answers[q][i - 2] : nullptr;
            const int itemTop = y;
            if (answer) {
                const TMcMarks& marks = State.Marks()[q][i - 2];
                if (y - kTopMargin >= 0) {
                    if (CheckDone && marks.Flagged)
                        painter.drawImage(x - 15, y - 2, tmp_wykrzykniczek);
                    painter.drawImage(x, y - 2,
                                      marks.Wrong    ? img_bad
                                      : marks.Chosen ? img_checked
                                                     : img_normal);
                }
                contentBottom = std::max(contentBottom, y - 2 + img_normal.height());
                answer->Left = x;
                answer->Top = y;
                x += 25;
            }

            // The words, at single blanks (two blanks in a row give an empty word).
            int widest = 0;
            std::string rest = State.Items()[q][i - 1];
            while (!rest.empty()) {
                const std::string word = FirstWord(rest);
                rest.erase(0, std::min(rest.size(), word.size() + 1));
                const std::string lower = LowerAZ(Trim(word));
                if (lower == "<b>") {
                    bold = true;
                    continue;
                }
                if (lower == "</b>") {
                    bold = false;
                    continue;
                }
                widest = std::max(widest, x);
                if (!word.empty() && word[0] == '<' && word.find('>') != std::string::npos) {
                    // A tag is never drawn: <BR> (exactly) breaks the line, the style tags
                    // apply, any other tag is swallowed.
                    if (word == "<BR>") {
                        y += kBreakStep;
                        x = kTextLeft;
                    } else if (word == "<I>") {
                        italic = true;
                    } else if (word == "</I>") {
                        italic = false;
                    }
                    continue;
                }
                const QFont font = contentFont(bold, italic);
                const QFontMetrics metrics(font);
                const QString shown = ForeignText(word) + ' ';
                const int width = metrics.horizontalAdvance(shown);
                if (x + width > boxWidth) {
                    y += kLineStep;
                    x = kTextLeft;
                }
                if (y - kTopMargin >= 0) {
                    painter.setFont(font);
                    // The word's top sits at y, as on a canvas; the painter wants the baseline.
                    painter.drawText(x, y + metrics.ascent(), shown);
                }
                x += width;
                contentBottom = std::max(contentBottom, y + metrics.height());
            }
            if (answer) {
                answer->Right = std::max(widest, x);
                answer->Bottom = y + 25;
            } else {
                QuestionAreas[static_cast<size_t>(q)] =
                    QRect(QPoint(kItemLeft, itemTop), QPoint(std::max(widest, x), y + 25));
            }
            y += kLineStep;
            x = kItemLeft;
        }
        y += kLineStep;
    }

    if (FirstPaintPending) {
        // The fewest steps that bring the last line (its words and boxes) wholly into the
        // area: there the end is in view and the down arrow goes.
        const int below = contentBottom + kLineStep * ScrollLines - pb_tresc->height();
        ScrollLimit = below > 0 ? (below + kLineStep - 1) / kLineStep : 0;
        btn_dn->setVisible(ScrollLines < ScrollLimit);
        FirstPaintPending = false;
    }
}

// ---- Choosing and scrolling ---------------------------------------------------------------

void TC_MC_Form::pb_trescMouseMove(QPoint point) {
    if (CheckDone) return;
    for (int q = 0; q < State.QuestionCount(); ++q)
        for (int a = 0; a < State.AnswerCount(q); ++a)
            if (Answers[q][a].Contains(point.x(), point.y())) {
                pb_tresc->setCursor(Qt::PointingHandCursor);
                return;
            }
    pb_tresc->setCursor(Qt::ArrowCursor);
}

void TC_MC_Form::pb_trescMouseDown(QPoint point) {
    if (CheckDone) return;
    for (int q = 0; q < State.QuestionCount(); ++q)
        for (int a = 0; a < State.AnswerCount(q); ++a)
            if (Answers[q][a].Contains(point.x(), point.y())) {
                chooseAnswer(q, a);
                return;
            }
}

void TC_MC_Form::chooseAnswer(int q, int a) {
    Touched = true;
    State.Choose(q, a);
    pb_tresc->update();
}

std::vector<TPaintedItem> TC_MC_Form::paintedItems() {
    // The questions as text, their answers as radio buttons a screen reader can mark (until
    // the check), each where the last paint put it.
    std::vector<TPaintedItem> items;
    for (int q = 0; q < State.QuestionCount(); ++q) {
        const auto& texts = State.Items()[static_cast<size_t>(q)];
        items.push_back(
            {WithoutTags(ForeignText(texts[0])), QuestionAreas[static_cast<size_t>(q)]});
        for (int a = 0; a < State.AnswerCount(q); ++a) {
            const TMcAnswer& place = Answers[static_cast<size_t>(q)][static_cast<size_t>(a)];
            TPaintedItem answer{
                WithoutTags(ForeignText(texts[static_cast<size_t>(a + 1)])),
                QRect(QPoint(place.Left, place.Top), QPoint(place.Right, place.Bottom))};
            answer.Checkable = true;
            answer.Checked = State.Marks()[static_cast<size_t>(q)][static_cast<size_t>(a)].Chosen;
            if (!CheckDone) answer.Press = [this, q, a] { chooseAnswer(q, a); };
            items.push_back(answer);
        }
    }
    return items;
}

void TC_MC_Form::btn_upClick() {
    if (ScrollLines > 0) --ScrollLines;
    // The wheel steps here too, also over content that does not scroll.
    btn_up->setVisible(ScrollLines > 0);
    btn_dn->setVisible(ScrollLines < ScrollLimit);
    pb_tresc->update();
}

void TC_MC_Form::btn_dnClick() {
    if (ScrollLines < ScrollLimit) ++ScrollLines;
    btn_dn->setVisible(ScrollLines < ScrollLimit);
    btn_up->setVisible(ScrollLines > 0);
    pb_tresc->update();
}

// ---- Checking -----------------------------------------------------------------------------

void TC_MC_Form::btn_okClick() {
    CheckBegin();
    const TMcScore score = State.Check();
    GoodCount = score.Good;
    BadCount = score.Bad;
    CheckEnd(State.QuestionCount(), 64, 65);
    pb_tresc->update();
}

// ---- Closing ------------------------------------------------------------------------------

void TC_MC_Form::BeforeClose() {
    if (Windows.MultimediaForm) Windows.MultimediaForm->hide();
}
