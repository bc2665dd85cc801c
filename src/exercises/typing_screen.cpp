/*
 * Runs the typing exercise on screen, from reading its file to checking and printing the answers.
 * Prepare loads the words into State, and layOut then turns State into pixel positions. That one
 * walk serves painting, screen reader items and the rectangles in WordRects, which the mouse and
 * keyboard handlers use to find gaps. While a gap is open, its text lives in Edit1 and its entry
 * in State is empty. Code that moves the field to another gap, scrolls or checks must therefore
 * write the text back before Edit1Tag changes. State changes are followed by refresh, because
 * handlers trust WordRects to match what is shown.
 */
#include "exercises/typing_screen.h"

#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/special_letter_field.h"
#include "controls/transparent_button.h"
#include "course/course_parsing.h"
#include "lessons/dispatcher.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "windows/help_hooks.h"
#include "windows/printing.h"
#include "windows/shell_windows.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kPrintPicture = 55;    // rozum_druk
constexpr int kGlossaryPicture = 11; // slownik2
// layOut moves a wrong gap's text right by this same width, so the hover area ends where the text
// begins.
constexpr int kMarkWidth = 16;       // the area of a wrong gap's mark that shows its hint
constexpr int kMarkHeight = 18;
constexpr int kEditHeight = 18;
const QColor kGapColour(0, 0, 255);
const QColor kBoxBorder(102, 204, 255);

// Passed to the base constructor, which runs before any member of the form exists; hence a free
// function.
TExerciseFrameValues typingValues() {
    TExerciseFrameValues values;
    values.Code = "WP";
    values.TypeNumber = 44;
    values.CheckButtonName = "btn_sprawdz";
    values.InstructionBoxName = "pb_polecenie";
    values.InstructionDefaultTop = 106;
    values.InstructionWidth = TInstructionWidth::Full657;
    values.AgainHintText = 27;
    values.BackgroundName = "img_tlo";
    values.BackgroundExtension = ".jpg";
    values.HelpPage = "Htm_r\\h_comp.html#WPI";
    return values;
}

// Shared by layOut and TypingWordsWiderThanBox, so that the widths reported are measured in the
// font that is drawn. Both switch bold on a copy of their own.
QFont textFont() {
    QFont font = FontOf(QStringLiteral("Arial"), 10);
    font.setBold(false);
    return font;
}

// Lesson parameters use -1 for "not given"; 0 is a real value and is kept.
int orDefault(int parameter, int fallback) {
    return parameter == -1 ? fallback : parameter;
}

// The left margin of a line and the least room the layout keeps after a word.
constexpr int kLineStart = 3;
constexpr int kRightMargin = 3;

} // namespace

// Without P9 the box reaches to x = 625 wherever it starts: P5 = -1 gives 625 - 18 = 607, and P5 =
// 100 gives 525. A given P9 is taken as it is.
int TypingBoxWidth(int p5, int p9) {
    const int left = orDefault(p5, 18);
    return orDefault(p9, 625 - left);
}

// Walks the words as layOut does, carrying the bold state along, since a bold word is wider than
// the same word in plain type. With a box of 607 pixels the room is 607 - 3 - 3 = 601, and a word
// of exactly 601 still passes.
std::vector<TTypingProblem> TypingWordsWiderThanBox(const TTypingContent& content, int boxWidth,
                                                    int codePage) {
    const auto shown = [codePage](const std::string& bytes) {
        return codePage == 1252 ? FromCp1252(bytes) : FromCp1250(bytes);
    };
    std::vector<TTypingProblem> problems;
    QFont font = textFont();
    const int room = boxWidth - kLineStart - kRightMargin;
    for (const TTypingWord& word : content.Words) {
        if (word.Layout == TTypingLayout::BoldOn || word.Layout == TTypingLayout::BoldOff) {
            font.setBold(word.Layout == TTypingLayout::BoldOn);
            continue;
        }
        // Joins, raises and line breaks draw nothing, so they have no width to test.
        if (word.Layout != TTypingLayout::None) continue;
        const QFontMetrics metrics(font);
        int width = metrics.horizontalAdvance(shown(word.IsGap ? word.Answer : word.Text));
        if (word.IsGap) {
            // A gap changes what it shows, so its widest state counts. The 2 pixels are those
            // layOut adds to an empty gap: a gap width of 100 takes 102. The hint counts only
            // where it is drawn, which is not the case for blank gaps.
            width = std::max(width, content.GapWidth + 2);
            if (!content.BlankGaps)
                width = std::max(width, metrics.horizontalAdvance(shown(word.Hint)));
        }
        if (width <= room) continue;
        problems.push_back(
            {word.Line, (word.IsGap ? "the gap " : "the word ") + QuoteText(word.Text, codePage) +
                            " is " + std::to_string(width) +
                            " pixels wide; a line of the text's box holds " + std::to_string(room) +
                            ", so it runs past the box's right edge"});
    }
    return problems;
}

// ---- The text's box -------------------------------------------------------------------------

TTypingBox::TTypingBox(QWidget* parent) : TContentBox(parent) {}

void TTypingBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    // The second press of a double click is a press too, then the double click is reported.
    if (OnMouseDown) OnMouseDown(event->position().toPoint());
    if (OnDblClick) OnDblClick(event->position().toPoint());
}

// ---- The screen -----------------------------------------------------------------------------

TCW_Wpisywanie1Form::TCW_Wpisywanie1Form(QWidget* parent)
    : TExerciseFrame(typingValues(), parent), WordRects(static_cast<size_t>(TTypingState::kSize)),
      tmp_wykrzykniczek(BuiltinPicture("tmp_wykrzykniczek")) {
    Windows.CW_Wpisywanie1Form = this;
    setObjectName(QStringLiteral("CW_Wpisywanie1Form"));
    btn_sprawdz = CheckButton;
    pb_polecenie = InstructionBox;
    btn_sprawdz->OnClick = [this] { btn_sprawdzClick(); };

    DXRamka = new TTypingBox(this);
    DXRamka->setObjectName(QStringLiteral("DXRamka"));
    DXRamka->setGeometry(18, 176, 607, 377);
    DXRamka->setMouseTracking(true);
    DXRamka->OnPaint = [this](QPainter& painter) { DXRamkaPaint(painter); };
    SetSpokenName(DXRamka, "Tekst", "Text");
    // Lists the items by a layout without a painter. This also rewrites WordRects, with the same
    // positions a paint would give.
    DXRamka->PaintedItems = [this] {
        std::vector<TPaintedItem> items;
        layOut(nullptr, &items);
        return items;
    };
    DXRamka->OnMouseDown = [this](QPoint point) { DXRamkaMouseDown(point); };
    DXRamka->OnMouseMove = [this](QPoint point) { DXRamkaMouseMove(point); };
    DXRamka->OnDblClick = [this](QPoint point) { DXRamkaDblClick(point); };

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    QFont editFont = FontOf(QStringLiteral("Arial"), 10);
    editFont.setPixelSize(13);
    Edit1->setFont(editFont);
    Edit1->setMaxLength(kEditMaxLength);
    Edit1->setContextMenuPolicy(Qt::NoContextMenu); // its pop-up menu is empty
    Edit1->hide();
    TSpecialLetterField::Install(Edit1);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Touched = true; });

    // Both arrows start at 0, 0 because Prepare places them once the box and their pictures are
    // known.
    btn_up = NewListArrow(this, 0, 0, [this] { btn_upClick(); });
    btn_up->setObjectName(QStringLiteral("btn_up"));
    btn_dn = NewListArrow(this, 0, 0, [this] { btn_dnClick(); });
    btn_dn->setObjectName(QStringLiteral("btn_dn"));
    SetScrollArrowNames(btn_up, btn_dn);
    Edit1->setAccessibleName(InInterfaceLanguage("Luka", "Gap"));

    btn_print = NewImageButton(this, kPrintPicture, 733, 470);
    btn_print->setObjectName(QStringLiteral("btn_print"));
    btn_print->setCursor(Qt::PointingHandCursor);
    btn_print->OnClick = [this] { btn_printClick(); };

    btn_tlumacz = NewImageButton(this, kGlossaryPicture, 733, 520);
    btn_tlumacz->setObjectName(QStringLiteral("btn_tlumacz"));
    btn_tlumacz->setCursor(Qt::PointingHandCursor);
    btn_tlumacz->OnClick = [this] { btn_tlumaczClick(); };
    btn_tlumacz->hide();
    // The hints' texts, before the first show sets the hints.
    SetSpokenName(btn_print, 123);
    SetSpokenName(btn_tlumacz, 28);
}

TCW_Wpisywanie1Form::~TCW_Wpisywanie1Form() {
    // The pointer is cleared only if it still names this form; another form may have registered
    // itself since.
    if (Windows.CW_Wpisywanie1Form == this) Windows.CW_Wpisywanie1Form = nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

void TCW_Wpisywanie1Form::Prepare() {
    LoadCommon();
    FirstPaintPending = true;
    ScrollLines = 0;
    ScrollLimit = 0;
    btn_up->hide();

    // Must be 0 before the new words are used: a number left from the previous text would make
    // storeEditText write the old field's text into the new exercise.
    Edit1Tag = 0;
    Edit1->hide();
    // layOut sets no rectangle for layout marks. One left from the previous text would stay at
    // such an index and answer to double clicks.
    for (QRect& rect : WordRects)
        rect = QRect();
    const int left = orDefault(Lesson.P5, 18);
    // Worked out before the file is read, because the reading also tests the words against this
    // width.
    const int width = TypingBoxWidth(Lesson.P5, Lesson.P9);
    const QString problems = readExerciseFile(width);

    // The arrows take their size from their pictures, so they are placed after these.
    btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));
    const int top = orDefault(Lesson.P6, 176);
    // The default bottom edge is 553: a top of 176 gives a height of 377, a top of 200 gives 353.
    const int height = orDefault(Lesson.P10, 553 - top);
    DXRamka->setGeometry(left, top, width, height);
    btn_up->move(left + width + 6, top);
    // The lower arrow ends level with the box's bottom edge, so its height must already be that of
    // its picture.
    btn_dn->move(left + width + 6, top + height - btn_dn->height());
    btn_dn->hide(); // the first paint shows it when the text is longer than the box
    PlaceComment(left, top - 18);

    btn_tlumacz->setVisible(!Trim(State.GlossaryText()).empty() && G.LangNumber != 2);

    // Needs the box's new geometry, since lines wrap at its width.
    refresh();
    ShowScreen();
    Edit1->raise();
    // Told over the screen, which shows what could be read.
    if (!problems.isEmpty()) tellOnce(problems);
}

// When the file cannot be read, the lines stay empty and State is still loaded with that empty
// content, so the previous exercise's words do not remain on screen.
QString TCW_Wpisywanie1Form::readExerciseFile(int boxWidth) {
    FileName = G.ProgramDir + "Wpisywania\\" + Content + ".fcs";
    std::vector<std::string> lines;
    QStringList told;
    try {
        lines = CourseFileLines(FileName);
    } catch (const FileError& error) {
        told << QString::fromUtf8("Nie można odczytać pliku ćwiczenia %1: %2")
                    .arg(ResolvePath(FileName), QString::fromUtf8(error.what()));
    }
    const TTypingContent content = ReadTypingContent(lines, ForeignTextCodePage());
    State.Load(content);
    std::vector<TTypingProblem> found = content.Problems;
    for (const TTypingProblem& wide :
         TypingWordsWiderThanBox(content, boxWidth, ForeignTextCodePage()))
        found.push_back(wide);
    // After a failed read only that failure is told; the problems found in the empty content would
    // merely follow from it.
    if (told.isEmpty())
        for (const TTypingProblem& problem : found) {
            const QString where = problem.Line > 0 ? QString::fromUtf8("%1, wiersz %2")
                                                         .arg(ResolvePath(FileName))
                                                         .arg(problem.Line)
                                                   : ResolvePath(FileName);
            told << QStringLiteral("%1: %2").arg(where, QString::fromUtf8(problem.Message));
        }
    return told.join('\n');
}

void TCW_Wpisywanie1Form::tellOnce(const QString& text) {
    // "Again" reads the file again; the learner hears of its faults once.
    if (!m_told.insert(text).second) return;
    ShowMessage(ToCp1250(text));
}

void TCW_Wpisywanie1Form::FormShow() {
    TExerciseFrame::FormShow();
    btn_print->setToolTip(FromCp1250(InterfaceText(123)));
    btn_tlumacz->setToolTip(FromCp1250(InterfaceText(28)));
    btn_print->FitToPicture();
    btn_tlumacz->FitToPicture();
}

// ---- Painting -----------------------------------------------------------------------------

std::string TCW_Wpisywanie1Form::gapUnderscores(const QFontMetrics& metrics) const {
    // Adds underscores until the run is at least as wide as the field. With a gap width of 100 and
    // an underscore 7 pixels wide, 13 give 91, below 95, so the run has 14 and measures 98. A gap
    // width of 5 or less gives an empty run.
    std::string run;
    while (metrics.horizontalAdvance(QString::fromStdString(run)) <
           State.GapWidth() - kTypingEditMargin)
        run += '_';
    return run;
}

void TCW_Wpisywanie1Form::DXRamkaPaint(QPainter& painter) {
    layOut(&painter);
}

// Places the words from left to right with x and y as the pen. Layout marks only move the pen or
// change the font and then skip the rest of the loop, so a step that each shown word needs belongs
// below them. Anything that affects a position must happen with and without a painter, or the
// rectangles would no longer match the picture.
void TCW_Wpisywanie1Form::layOut(QPainter* painter, std::vector<TPaintedItem>* items) {
    QFont font = textFont();
    if (painter) {
        painter->setFont(font);
        painter->setBrush(Qt::NoBrush);
    }
    QFontMetrics metrics(font);
    const std::string underscores = State.BlankGaps() ? gapUnderscores(metrics) : std::string();
    const int boxWidth = DXRamka->width();
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    int x = 3;
    // The first line stands at y = 23 unscrolled, and each scrolling step lifts the text by one
    // line: after two steps it is at -23, above the box.
    int y = kLineHeight - kLineHeight * ScrollLines;
    bool raised = false;
    const int count = State.WordCount();
    for (int k = 1; k <= count; ++k) {
        const size_t i = static_cast<size_t>(k);
        const std::string& word = State.Words()[i];
        const TTypingLayout layout = State.Layouts()[i];
        if (layout == TTypingLayout::Join) {
            // The previous word's advance already contained the blank after it; this takes it
            // back, so the next word touches it.
            x -= blank;
            continue;
        }
        const bool gap = State.IsGap()[i];
        const QString separator = ForeignText(State.SeparatorAfter(k));
        QString shown = ForeignText(word);
        int advance = metrics.horizontalAdvance(shown) + metrics.horizontalAdvance(separator);
        // An empty gap takes a fixed width whatever its hint measures: a gap width of 100 advances
        // 102 pixels plus the separator, which leaves room for the 95 pixel field. A filled gap
        // takes the width of its text.
        if (gap && Trim(word).empty()) {
            shown = ForeignText(State.BlankGaps() ? underscores : State.Hints()[i]);
            advance = metrics.horizontalAdvance(separator) + State.GapWidth() + 2;
        }
        if (layout == TTypingLayout::Raise) {
            y -= 4;
            x -= blank;
            // The lift holds for the next shown word and is undone after it. A bold mark in
            // between does not end it, because marks leave the loop before that point.
            raised = true;
            continue;
        }
        if (layout == TTypingLayout::Break) {
            x = 3;
            y += kLineHeight;
            continue;
        }
        if (layout == TTypingLayout::BoldOn || layout == TTypingLayout::BoldOff) {
            font.setBold(layout == TTypingLayout::BoldOn);
            // The metrics belong to one font, so they are renewed with it, even when nothing is
            // painted.
            metrics = QFontMetrics(font);
            if (painter) painter->setFont(font);
            continue;
        }
        // In a box 607 wide a word moves to the next line once x + advance reaches 589: at x = 500
        // an advance of 88 stays and 89 wraps. Punctuation never wraps, so that no line begins
        // with a mark cut off from its word.
        if (x + advance + 15 >= boxWidth - 3 && !IsTypingPunctuation(word)) {
            x = 3;
            y += kLineHeight;
        }
        WordRects[i] = QRect(x, y, metrics.horizontalAdvance(shown), kLineHeight);
        const bool wrongGap = gap && State.Checked() && !State.GapRight()[i];
        if (gap) {
            const bool right = State.Checked() && State.GapRight()[i];
            // At y = -50 and 23 high, the rectangle ends at -27, so even a very wide right gap
            // lies above any point in the box. Other gaps take the full advance, separator
            // included, as their clickable area.
            WordRects[i] =
                right ? QRect(-50, -50, advance, kLineHeight) : QRect(x, y, advance, kLineHeight);
        }
        if (wrongGap) {
            if (painter) painter->drawImage(x - 4, y, tmp_wykrzykniczek);
            // Moved after the rectangle was set, so the rectangle begins at the mark while the
            // text starts 16 pixels further on.
            x += kMarkWidth;
        }
        const QString text = shown + separator;
        if (items) {
            // The text line by line, each open gap an item of its own that a press opens.
            const QRect place(x, y, advance, kLineHeight);
            // A right gap after the check is treated as plain text and joins the run around it.
            if (gap && !(State.Checked() && State.GapRight()[i])) {
                TPaintedItem item(Trim(word).empty() ? InInterfaceLanguage("Luka", "Gap")
                                                     : ForeignText(word),
                                  place);
                // The press goes through the same handler as the mouse, with the centre of the gap
                // as its point. After the check there is nothing to open, so the item gets no
                // press.
                if (!State.Checked())
                    item.Press = [this, at = WordRects[i].center()] { DXRamkaMouseDown(at); };
                // Text is appended only to an item at the same height that cannot be pressed. Text
                // after an open gap therefore starts a new item, and so does a raised word, whose
                // y is 4 less.
                items->push_back(item);
            } else if (!items->empty() && items->back().Rect.y() == y && !items->back().Press) {
                items->back().Text += text;
                items->back().Rect |= place;
            } else {
                items->emplace_back(text, place);
            }
        }
        if (painter) {
            // Set anew for each word, because drawing a gap's box below changes the pen.
            painter->setPen(gap ? kGapColour : QColor(Qt::black));
            // The position is the text's top left, as the words' rectangles are.
            painter->drawText(x, y + metrics.ascent(), text);
            if (text.startsWith(QLatin1Char('_'))) {
                // An empty gap of the blank style shows as a white box.
                painter->setPen(kBoxBorder);
                painter->setBrush(Qt::white);
                // Drawn after the text with a white filling, so the box covers the underscores;
                // they only decide that a box is wanted.
                painter->drawRect(QRect(x - 3, y - 2, advance - 1, 20));
                painter->setBrush(Qt::NoBrush);
            }
        }
        x += advance;
        if (raised) {
            y += 4;
            raised = false;
        }
        // Keeps a row of dots together: "." followed by ".." loses the blank between them and
        // shows as "...".
        if (word == "." && k + 1 < count) {
            const std::string& next = State.Words()[i + 1];
            if (next.size() > 1 && next[0] == '.') x -= blank;
        }
    }
    // Trimmed only at the end, since the separators were needed while words were being appended.
    if (items)
        for (TPaintedItem& item : *items)
            item.Text = item.Text.trimmed();
    if (painter && FirstPaintPending) {
        // Counted once per load, on the first real paint and before any scrolling, when y is the
        // top of the last line. With a height of 377 and a last line at 483, (483 - 377) / 23 + 1
        // gives 5 steps.
        if (DXRamka->height() < y) {
            ScrollLimit = (y - DXRamka->height()) / kLineHeight + 1;
            btn_dn->show();
        } else {
            btn_dn->hide();
        }
        FirstPaintPending = false;
    }
}

void TCW_Wpisywanie1Form::refresh() {
    // The rectangles are wanted at once (Tab opens the gap by its place), not at the paint.
    layOut(nullptr);
    DXRamka->update();
}

// ---- The typing field -------------------------------------------------------------------------

void TCW_Wpisywanie1Form::storeEditText() {
    // With no current gap this does nothing. It leaves Edit1Tag alone, so it may run twice for the
    // same gap: the field still holds the same text.
    if (Edit1Tag > 0) State.SetGapText(Edit1Tag, Trim(ForeignBytes(Edit1->text())));
}

void TCW_Wpisywanie1Form::OpenGap(int k) {
    // Turns away numbers that are no word, such as 0.
    if (k < 1 || k > State.WordCount()) return;
    const QRect rect = WordRects[static_cast<size_t>(k)];
    // A gap needs at least 10 pixels of its line inside the box. With a height of 377 a gap at y =
    // 345 opens, while one at 368 is beyond 367 and closes the field.
    if (rect.y() < 0 || rect.y() > DXRamka->height() - 10) {
        // Out of view: the field closes instead.
        storeEditText();
        Edit1Tag = 0;
        Edit1->hide();
        refresh();
        return;
    }
    // Has to come before the field gets its new text and number, or the old gap would lose what
    // was typed. It also matters when the open gap is opened again: its entry in State is empty
    // until this line fills it.
    storeEditText();
    Edit1->setText(ForeignText(State.Words()[static_cast<size_t>(k)]));
    Edit1Tag = k;
    // While typing, the gap shows its hint or box under the field.
    State.SetGapText(k, std::string());
    refresh();
    // The gap is where it stands now: the text written into the gap left may have moved it.
    const QRect now = WordRects[static_cast<size_t>(k)];
    // The field is a child of the form, not of the box, so the box's position is added to the
    // rectangle's.
    Edit1->setGeometry(DXRamka->x() + now.x(), DXRamka->y() + now.y(),
                       State.GapWidth() - kTypingEditMargin, kEditHeight);
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus();
    Edit1->selectAll();
}

int TCW_Wpisywanie1Form::GapAt(QPoint point) const {
    for (int k = 1; k <= State.WordCount(); ++k) {
        if (!State.IsGap()[static_cast<size_t>(k)]) continue;
        const QRect& r = WordRects[static_cast<size_t>(k)];
        // Neighbouring rectangles can share an edge because the bounds are included; the earlier
        // word then wins.
        if (point.x() >= r.x() && point.x() <= r.x() + r.width() && point.y() >= r.y() &&
            point.y() <= r.y() + r.height())
            return k;
    }
    return 0;
}

bool TCW_Wpisywanie1Form::FormShortCut(QKeyEvent* key) {
    if (TExerciseFrame::FormShortCut(key)) return true;
    if (key->key() != Qt::Key_Tab && !IsEnterKey(key)) return false;
    // With no current gap, or after the check, the key is left to its usual handling.
    if (Edit1Tag == 0 || CheckDone) return false;
    OpenGap(State.NextGap(Edit1Tag));
    return true;
}

// ---- The mouse ----------------------------------------------------------------------------

void TCW_Wpisywanie1Form::DXRamkaMouseDown(QPoint point) {
    if (CheckDone) return;
    if (const int k = GapAt(point)) {
        OpenGap(k);
        return;
    }
    // Elsewhere the field closes; its gap stays the current one, so Tab goes on from there.
    if (Edit1->isVisible()) storeEditText();
    Edit1->hide();
    refresh();
}

void TCW_Wpisywanie1Form::DXRamkaMouseMove(QPoint point) {
    if (!CheckDone) {
        DXRamka->setCursor(GapAt(point) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    // Cleared on each move, so that the tip goes away when the pointer leaves a mark.
    QToolTip::hideText();
    DXRamka->setToolTip(QString());
    for (int k = 1; k <= State.WordCount(); ++k) {
        if (!State.IsGap()[static_cast<size_t>(k)]) continue;
        const QRect& r = WordRects[static_cast<size_t>(k)];
        // The rectangle's left edge is the mark's place, so only the first 16 by 18 pixels react
        // and the word beside it does not.
        const bool over = point.x() >= r.x() && point.x() <= r.x() + kMarkWidth &&
                          point.y() >= r.y() && point.y() <= r.y() + kMarkHeight;
        const std::string hint = State.HintOver(k);
        if (over && !hint.empty()) {
            DXRamka->setToolTip(ForeignText(hint));
            DXRamka->setCursor(Qt::PointingHandCursor);
            return;
        }
    }
    DXRamka->setCursor(Qt::ArrowCursor);
}

void TCW_Wpisywanie1Form::DXRamkaDblClick(QPoint point) {
    for (int k = 1; k <= State.WordCount(); ++k) {
        const QRect& r = WordRects[static_cast<size_t>(k)];
        // Layout marks have no place; their null rectangle would otherwise be hit at the point 0,
        // 0.
        if (r.isNull()) continue;
        if (point.x() >= r.x() && point.x() <= r.x() + r.width() && point.y() >= r.y() &&
            point.y() <= r.y() + r.height()) {
            ShowMessage(InterfaceText(133));
            return;
        }
    }
}

// ---- Scrolling ----------------------------------------------------------------------------

void TCW_Wpisywanie1Form::btn_upClick() {
    // The text moves under the field, so an open field is stored and closed. Edit1Tag becomes 0,
    // and Tab then has no gap to go on from until one is clicked.
    if (ScrollLines > 0) --ScrollLines;
    if (ScrollLines == 0) btn_up->hide();
    btn_dn->show();
    if (Edit1->isVisible()) {
        Edit1->hide();
        storeEditText();
        Edit1Tag = 0;
    }
    refresh();
}

void TCW_Wpisywanie1Form::btn_dnClick() {
    // Stops at the limit the first paint counted, where the arrow also disappears.
    if (ScrollLines < ScrollLimit) ++ScrollLines;
    if (ScrollLines == ScrollLimit) btn_dn->hide();
    btn_up->show();
    if (Edit1->isVisible()) {
        Edit1->hide();
        storeEditText();
        Edit1Tag = 0;
    }
    refresh();
}

// ---- Checking -----------------------------------------------------------------------------

void TCW_Wpisywanie1Form::btn_sprawdzClick() {
    CheckBegin();
    // Tested by the number and not by visibility: a field closed by a click elsewhere still holds
    // its gap's text, so writing it again changes nothing but the blanks around it.
    if (Edit1Tag > 0) {
        // Written as typed: the check trims both sides itself.
        State.SetGapText(Edit1Tag, ForeignBytes(Edit1->text()));
        Edit1Tag = 0;
    }
    Edit1->hide();
    // Comes after the open gap has been written back, as that gap would otherwise be checked as
    // empty.
    State.Check(G.Settings.MatchCase, ForeignTextCodePage());
    GoodCount = State.GoodCount();
    BadCount = State.BadCount();
    // Lays the text out with the results: solutions in place, marks before the wrong gaps, right
    // gaps out of the mouse's reach.
    refresh();
    CheckEnd(State.GapCount(), 66, 67);
}

// ---- Printing and the glossary --------------------------------------------------------------

void TCW_Wpisywanie1Form::btn_printClick() {
    const std::string styleSheet = CourseStyleSheetPath();
    // Both values go into one arg call, which fills the places in a single pass, so a "%1" within
    // the exercise's own text stays as it is. The path and the body are decoded separately, since
    // the body is in the course's code page.
    const QString html =
        QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\" type=\"text/css\">"
                       "</head><body>%2</body></html>")
            .arg(FromCp1250(styleSheet), ForeignText(State.PrintedBody()));
    const PrintOutcome outcome = PrintHtmlPage(html, styleSheet, this);
    if (!outcome.error.isEmpty()) ShowMessage(ToCp1250(outcome.error));
}

void TCW_Wpisywanie1Form::btn_tlumaczClick() {
    // The glossary is handed over as bytes, so its code page goes with it.
    ShowInformation(State.GlossaryText(), ForeignTextCodePage());
}
