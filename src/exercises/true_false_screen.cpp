/*
 * Shows true/false statements in a painted table, with picture controls laid over it as answer
 * boxes. Prepare loads and shuffles State and hides the boxes. How high a statement is turns out
 * only when its words are wrapped, so the next paint places and shows the boxes while
 * FirstPaintPending is set. A click goes to State first and changes the pictures only if State
 * accepts it. The check turns State's verdicts into pictures and exclamation marks and hands the
 * score to the frame.
 */
#include "exercises/true_false_screen.h"

#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/random.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kTitleTop = 4;
constexpr int kFirstStatementTop = 26;
// The two steps give the height of a statement: one that starts at 26 and wraps once has its last
// line at 26 + 17 = 43 and ends at 43 + 24 = 67, where the next one starts.
constexpr int kWrapStep = 17;     // a wrapped line of a statement
constexpr int kStatementEnd = 24; // from the top of a statement's last line to its end

const QColor kLineColour(51, 153, 204);

TExerciseFrameValues trueFalseValues() {
    TExerciseFrameValues values;
    values.Code = "TF";
    values.TypeNumber = 41;
    values.CheckButtonName = "btn_ok";
    values.InstructionBoxName = "pb_polecenie";
    values.InstructionDefaultTop = 106;
    values.InstructionWidth = TInstructionWidth::Full657;
    values.AgainHintText = 26;
    values.BackgroundName = "img_tlo";
    values.BackgroundExtension = ".jpg";
    values.HelpPage = "Htm_r\\h_comp.html#tf";
    return values;
}

QFont tableFont(bool bold) {
    QFont font = FontOf(QStringLiteral("Arial"), 10);
    font.setBold(bold);
    return font;
}

// Lesson parameters use -1 for "not given"; 0 is a real position and is kept.
int orDefault(int parameter, int fallback) {
    return parameter == -1 ? fallback : parameter;
}

} // namespace

// The four pictures are held by reference, not copied, so they have to outlive the form.
TC_TF_Form::TC_TF_Form(QWidget* parent)
    : TExerciseFrame(trueFalseValues(), parent), img_normal(BuiltinPicture("img_normal")),
      img_checked(BuiltinPicture("img_checked")), img_bad(BuiltinPicture("img_bad")),
      tmp_wykrzykniczek(BuiltinPicture("tmp_wykrzykniczek")) {
    Windows.C_TF_Form = this;
    setObjectName(QStringLiteral("C_TF_Form"));
    // Both are second names for controls of the frame, not new controls.
    btn_ok = CheckButton;
    pb_polecenie = InstructionBox;
    btn_ok->OnClick = [this] { btn_okClick(); };

    pb_tresc = new TPaintBox(this);
    pb_tresc->setObjectName(QStringLiteral("pb_tresc"));
    pb_tresc->setGeometry(16, 160, 641, 480);
    pb_tresc->OnPaint = [this](QPainter& painter) { pb_trescPaint(painter); };
    SetSpokenName(pb_tresc, "Zdania", "Statements");
    // The table's texts are painted and are no controls of their own, so this callback gives a
    // screen reader the texts and their places.
    pb_tresc->PaintedItems = [this] { return paintedItems(); };

    // All 18 rows are made once and stay hidden until a paint or the check shows them; later loads
    // use them again. The handlers capture k and index by value, since both are gone after the
    // round.
    for (int k = 1; k <= kTfMaxStatements; ++k) {
        const size_t index = static_cast<size_t>(k - 1);
        auto makeBox = [this, k](const QString& name) {
            auto* box = new TMImage(this);
            box->setObjectName(name.arg(k));
            box->AutoSize = true;
            box->SetPicture(img_normal);
            box->setCursor(Qt::PointingHandCursor);
            box->hide();
            return box;
        };
        L[index] = makeBox(QStringLiteral("L_%1"));
        L[index]->OnClick = [this, k] { L_1Click(k); };
        R[index] = makeBox(QStringLiteral("R_%1"));
        R[index]->OnClick = [this, k] { R_1Click(k); };
        // Each box is read with its column's title and its statement.
        MarkAsChoice(L[index], [this, index] { return State.MarkedTrue()[index]; });
        // The name is put together when it is asked for, because a load or a shuffle changes the
        // statement behind the box.
        SetSpokenName(L[index], [this, index] { return boxName(State.TrueTitle(), index); });
        MarkAsChoice(R[index], [this, index] { return State.MarkedFalse()[index]; });
        SetSpokenName(R[index], [this, index] { return boxName(State.FalseTitle(), index); });

        wyk[index] = new TMImage(this);
        wyk[index]->setObjectName(QStringLiteral("wyk_%1").arg(k));
        wyk[index]->AutoSize = true;
        wyk[index]->SetPicture(tmp_wykrzykniczek);
        SetSpokenName(wyk[index], [this, index] {
            return InInterfaceLanguage("Błąd", "Mistake") + QStringLiteral(": ") +
                   WithoutTags(ForeignText(State.Statements()[index]));
        });
        wyk[index]->hide();
    }
}

TC_TF_Form::~TC_TF_Form() {
    // The entry is cleared only while it still points to this form, so the end of an old form does
    // not remove a newer one that has registered since.
    if (Windows.C_TF_Form == this) Windows.C_TF_Form = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

void TC_TF_Form::Prepare() {
    LoadCommon();
    FirstPaintPending = true;

    State.Load(Content, G.LangNumber);
    // A fresh order at every load.
    Randomize();
    // Shuffle draws from the generator as it stands, so the seeding comes before it. It also has
    // to follow Load, which puts the statements back in the content's order.
    State.Shuffle();

    // All 18 rows are reset, not just those now in use, because the exercise before may have had
    // more statements. The check also left arrow cursors and marks behind, which are undone here.
    for (size_t k = 0; k < static_cast<size_t>(kTfMaxStatements); ++k) {
        for (TMImage* box : {L[k], R[k]}) {
            box->SetPicture(img_normal);
            box->setCursor(Qt::PointingHandCursor);
            box->hide();
        }
        wyk[k]->hide();
    }

    pb_tresc->move(orDefault(Lesson.P5, 16), orDefault(Lesson.P6, 160));
    // The right edge stays at 657 wherever the table starts: x = 16 gives a width of 641, and x =
    // 100 gives 557. The move comes first because the width is taken from the new x.
    pb_tresc->resize(657 - pb_tresc->x(), pb_tresc->height());
    PlaceComment(pb_tresc->x(), pb_tresc->y() - 21);
    pb_tresc->update();
    ShowScreen();
}

void TC_TF_Form::FormShow() {
    TExerciseFrame::FormShow();
    // The boxes come back at the next paint, which places them: the show step may run after
    // a paint has already happened (the media window's opening delivers events).
    for (size_t k = 0; k < static_cast<size_t>(kTfMaxStatements); ++k) {
        L[k]->hide();
        R[k]->hide();
    }
    FirstPaintPending = true;
    pb_tresc->update();
}

// ---- Painting -----------------------------------------------------------------------------

void TC_TF_Form::pb_trescPaint(QPainter& painter) {
    // Measuring and drawing are one pass: the titles set the width of the columns, the columns set
    // where the statements start, and the wrapping of one statement sets the top of the next.
    painter.setBackgroundMode(Qt::TransparentMode);
    const QPen line(kLineColour, 2);

    // The column titles, bold, over a line as wide as the two columns.
    const QFont boldFont = tableFont(true);
    const QFontMetrics boldMetrics(boldFont);
    const QString trueTitle = FromCp1250(State.TrueTitle());
    const QString falseTitle = FromCp1250(State.FalseTitle());
    const int w1 = boldMetrics.horizontalAdvance(trueTitle);
    const int w2 = boldMetrics.horizontalAdvance(falseTitle);
    // Both columns are as wide as the wider title plus 5 pixels. Titles of 40 and 50 pixels give W
    // = 110 and H = 55, and the statements start at 115.
    const int W = 2 * std::max(w1, w2) + 10;
    const int H = W / 2;
    painter.setPen(line);
    painter.drawLine(0, 20, W, 20);
    painter.setFont(boldFont);
    painter.setPen(Qt::black);
    // Each title is centred in its own column, one pixel to the right: in a column of 55, a title
    // of 40 starts at (55 - 40) / 2 + 1 = 8.
    painter.drawText((H - w1) / 2 + 1, kTitleTop + boldMetrics.ascent(), trueTitle);
    painter.drawText(H + (H - w2) / 2 + 1, kTitleTop + boldMetrics.ascent(), falseTitle);
    // paintedItems measures nothing itself and returns these areas as the last paint left them.
    TitleAreas = {QRect(0, kTitleTop, H, boldMetrics.height()),
                  QRect(H, kTitleTop, H, boldMetrics.height())};

    // The statements, word by word from x0, wrapped at the box's right edge.
    const QFont font = tableFont(false);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const int x0 = W + 5;
    int t = kFirstStatementTop;
    for (int k = 1; k <= State.StatementCount(); ++k) {
        int x = x0;
        int y = t;
        std::string rest = State.Statements()[static_cast<size_t>(k - 1)];
        while (!rest.empty()) {
            const std::string word = FirstWord(rest);
            // The blank after the word goes with it, and min keeps the count inside the text at
            // the last word. At least one character goes in each round, even if the word is empty,
            // so the loop ends.
            rest.erase(0, std::min(rest.size(), word.size() + 1));
            const QString shown = ForeignText(word) + ' ';
            const int width = metrics.horizontalAdvance(shown);
            // The width includes the blank after the word, so a word also wraps when just that
            // blank would cross the edge.
            if (x + width > pb_tresc->width()) {
                x = x0;
                y += kWrapStep;
            }
            // The word's top sits at y, as on a canvas; the painter wants the baseline.
            painter.drawText(x, y + metrics.ascent(), shown);
            x += width;
        }
        // y is the top of the last line here, so a wrapped statement gets a higher block and its
        // boxes move down with the middle of it.
        const int C = y + kStatementEnd;
        StatementAreas[static_cast<size_t>(k - 1)] = QRect(x0, t, pb_tresc->width() - x0, C - t);
        const int half = (C - t) / 2;

        // Neither a click nor the check changes the titles or the statements, so later paints give
        // the same layout and leave the boxes where they are.
        if (FirstPaintPending) {
            // The boxes sit at the middle of the statement's block, under their titles.
            const int E = W / 4;
            TMImage* left = L[static_cast<size_t>(k - 1)];
            TMImage* right = R[static_cast<size_t>(k - 1)];
            const int top = pb_tresc->y() + t + half - (img_normal.height() / 2 + 5);
            left->move(pb_tresc->x() + E - left->width() / 2, top);
            right->move(pb_tresc->x() + 3 * E - right->width() / 2, top);
            left->show();
            right->show();
            left->raise();
            right->raise();
        }
        t = C;
    }
    // Cleared after the loop, so that one paint places the boxes of all the statements.
    FirstPaintPending = false;
    painter.setPen(line);
    // The line between the columns comes last, as its length depends on where the last statement
    // ended.
    painter.drawLine(H, 0, H, t + 10);
}

std::vector<TPaintedItem> TC_TF_Form::paintedItems() const {
    // The titles and the statements as text; the boxes beside them are controls of their own.
    std::vector<TPaintedItem> items = {{FromCp1250(State.TrueTitle()), TitleAreas[0]},
                                       {FromCp1250(State.FalseTitle()), TitleAreas[1]}};
    // The texts are there from the load on, but before the first paint the areas are still null
    // rectangles.
    for (size_t k = 0; k < static_cast<size_t>(State.StatementCount()); ++k)
        items.push_back({WithoutTags(ForeignText(State.Statements()[k])), StatementAreas[k]});
    return items;
}

QString TC_TF_Form::boxName(const std::string& title, size_t statement) const {
    return FromCp1250(title) + QStringLiteral(": ") +
           WithoutTags(ForeignText(State.Statements()[statement]));
}

// ---- Choosing -----------------------------------------------------------------------------

void TC_TF_Form::L_1Click(int tag) {
    // Tags count from 1 and State from 0. The pictures follow only after State has taken the mark,
    // so they do not show an answer that it refused.
    if (CheckDone || !State.ChooseTrue(tag - 1)) return;
    const size_t k = static_cast<size_t>(tag - 1);
    Touched = true;
    L[k]->SetPicture(img_checked);
    R[k]->SetPicture(img_normal);
}

void TC_TF_Form::R_1Click(int tag) {
    // State clears the "true" mark along with this choice, so both pictures are set, whichever box
    // was marked before.
    if (CheckDone || !State.ChooseFalse(tag - 1)) return;
    const size_t k = static_cast<size_t>(tag - 1);
    Touched = true;
    R[k]->SetPicture(img_checked);
    L[k]->SetPicture(img_normal);
}

// ---- Checking -----------------------------------------------------------------------------

void TC_TF_Form::showMark(int k) {
    // The mark takes its height from the "true" box of the row, so a paint must have placed the
    // boxes before.
    TMImage* mark = wyk[static_cast<size_t>(k - 1)];
    mark->move(pb_tresc->x() - 2, L[static_cast<size_t>(k - 1)]->y() + 3);
    mark->show();
    mark->raise();
}

void TC_TF_Form::btn_okClick() {
    CheckBegin();
    // State judges once, so another press would get the same score and verdicts and set the same
    // pictures again.
    const TTfScore score = State.Check();
    for (int k = 1; k <= State.StatementCount(); ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        L[i]->setCursor(Qt::ArrowCursor);
        R[i]->setCursor(Qt::ArrowCursor);
        switch (State.Verdicts()[i]) {
        case TTfVerdict::Missing:
            // The answer it wanted is shown.
            showMark(k);
            // The checked picture is the solution here, not a choice of the learner: State still
            // holds no mark for this statement, and the exclamation mark shows the difference.
            L[i]->SetPicture(State.IsTrue()[i] ? img_checked : img_normal);
            R[i]->SetPicture(State.IsTrue()[i] ? img_normal : img_checked);
            break;
        case TTfVerdict::TrueForFalse:
            // The learner's own box turns bad, and the other one shows the answer.
            L[i]->SetPicture(img_bad);
            R[i]->SetPicture(img_checked);
            showMark(k);
            break;
        case TTfVerdict::FalseForTrue:
            R[i]->SetPicture(img_bad);
            L[i]->SetPicture(img_checked);
            showMark(k);
            break;
        // A right answer keeps the picture its click gave it. NotChecked does not occur after the
        // check; it is named so that the switch covers the whole enum.
        case TTfVerdict::Right:
        case TTfVerdict::NotChecked:
            break;
        }
    }
    pb_tresc->update();
    GoodCount = score.Good;
    BadCount = score.Bad;
    CheckEnd(State.StatementCount(), 74, 75);
}
