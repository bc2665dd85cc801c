#include "exercises/definitions_screen.h"

#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/list_controls.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kBankLeft = 15;   // the word bank's first column
constexpr int kBankRight = 560; // a word that would end beyond it starts a new row
constexpr int kBankRowStep = 20;
constexpr int kBankGap = 20;         // between two words of a row
constexpr int kDefaultBankTop = 180; // when P6 is -1
constexpr int kBankToDefinitions = 80;
constexpr int kCommentAbove = 30; // the comment stands this far above the definitions

constexpr int kSlotLeft = 15;
constexpr int kFrameLeft = 14;
constexpr int kLineHeight = 17;     // a line of a definition; a wrap moves this far down
constexpr int kDefinitionStep = 24; // from a definition's last line to the next definition
constexpr int kMarkSize = 18;

const QColor kFrameColour(102, 204, 255);

TExerciseFrameValues definitionsValues() {
    TExerciseFrameValues values;
    values.Code = "DF";
    values.TypeNumber = 45;
    values.CheckButtonName = "btn_sprawdz";
    values.InstructionBoxName = "PaintBox1";
    values.InstructionDefaultTop = 105;
    values.InstructionWidth = TInstructionWidth::Full657;
    values.AgainHintText = 23;
    values.BackgroundName = "img_Tlo";
    values.BackgroundExtension = ".jpg";
    values.HelpPage = "Htm_r\\h_comp.html#def";
    return values;
}

QFont wordFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QFont definitionFont() {
    return FontOf(QStringLiteral("Arial"), 10);
}

int orDefault(int parameter, int fallback) {
    return parameter == -1 ? fallback : parameter;
}

// Whether the rectangle, with its right and bottom edges, contains the point.
bool containsWithEdges(const QRect& r, QPoint p) {
    return p.x() >= r.x() && p.x() <= r.x() + r.width() && p.y() >= r.y() &&
           p.y() <= r.y() + r.height();
}

// One definition as painted in DxRamka: its words (each with the blank after it) at their top
// left points, and the top and height of its lines.
struct TDefinitionLines {
    std::vector<std::pair<QPoint, QString>> Words;
    int Top = 0;
    int Height = 0;
};

// The definitions word by word, each from (0, its top + 2), wrapped at the box's right edge,
// the next one kDefinitionStep below the last line of the one before.
std::vector<TDefinitionLines> layOutDefinitions(const TDefinitionsState& state, int width) {
    const QFontMetrics metrics(definitionFont());
    std::vector<TDefinitionLines> definitions;
    int a = 0;
    for (int d = 1; d <= state.ItemCount(); ++d) {
        TDefinitionLines definition;
        definition.Top = a + 2;
        int x = 0;
        int y = a + 2;
        int n = 0;
        std::string rest = state.Definitions()[static_cast<size_t>(d - 1)];
        while (!rest.empty()) {
            const std::string word = FirstWord(rest);
            rest.erase(0, std::min(rest.size(), word.size() + 1));
            const QString text = ForeignText(word);
            if (x + metrics.horizontalAdvance(text) > width) {
                x = 0;
                y += kLineHeight;
                n += kLineHeight;
            }
            const QString shown = text + ' ';
            definition.Words.emplace_back(QPoint(x, y), shown);
            x += metrics.horizontalAdvance(shown);
        }
        definition.Height = n + kLineHeight;
        definitions.push_back(std::move(definition));
        a += n + kDefinitionStep;
    }
    return definitions;
}

} // namespace

// ---- Creating ---------------------------------------------------------------------------------

TC_DefForm::TC_DefForm(QWidget* parent)
    : TExerciseFrame(definitionsValues(), parent),
      tmp_wykrzykniczek(BuiltinPicture("tmp_wykrzykniczek")) {
    Windows.C_DefForm = this;
    setObjectName(QStringLiteral("C_DefForm"));
    btn_sprawdz = CheckButton;
    PaintBox1 = InstructionBox;
    btn_sprawdz->OnClick = [this] { btn_sprawdzClick(); };

    DxRamka = new TPaintBox(this);
    DxRamka->setObjectName(QStringLiteral("DxRamka"));
    DxRamka->setGeometry(145, 260, 475, 340);
    DxRamka->OnPaint = [this](QPainter& painter) { DxRamkaPaint(painter); };
    SetSpokenName(DxRamka, "Definicje", "Definitions");
    DxRamka->PaintedItems = [this] { return definitionItems(); };

    const QFont labelFont = wordFont();
    for (int k = 1; k <= kDfMaxItems; ++k) {
        const size_t i = static_cast<size_t>(k - 1);

        // The frame lies one pixel round its slot; both let the pointer through to what is
        // under them only where the slot does not cover it.
        shp[i] = new TShape(this);
        shp[i]->setObjectName(QStringLiteral("shp%1").arg(k));
        shp[i]->Pen = kFrameColour;
        shp[i]->PenWidth = 1;
        shp[i]->hide();

        podkl[i] = new QLabel(this);
        podkl[i]->setObjectName(QStringLiteral("podkl_%1").arg(k));
        podkl[i]->setAutoFillBackground(true);
        QPalette white = podkl[i]->palette();
        white.setColor(QPalette::Window, Qt::white);
        podkl[i]->setPalette(white);
        // An empty slot is read as the gap of its definition.
        SetSpokenRole(podkl[i], QAccessible::StaticText);
        SetSpokenName(podkl[i], [this, i] {
            const bool shown = i < static_cast<size_t>(State.ItemCount());
            return InInterfaceLanguage("Luka", "Gap") + QStringLiteral(": ") +
                   (shown ? ForeignText(State.Definitions()[i]).simplified() : QString());
        });
        podkl[i]->hide();

        mys[i] = new TShape(this);
        mys[i]->setObjectName(QStringLiteral("mys_%1").arg(k));
        mys[i]->Brush = Qt::black;
        mys[i]->resize(10, 1);
        mys[i]->hide();

        lbl[i] = new TDragWord(this);
        lbl[i]->setObjectName(QStringLiteral("lbl_%1").arg(k));
        lbl[i]->Tag = k;
        lbl[i]->setFont(labelFont);
        lbl[i]->setTextFormat(Qt::PlainText);
        lbl[i]->setMargin(0);
        lbl[i]->setIndent(0);
        lbl[i]->setCursor(Qt::PointingHandCursor);
        lbl[i]->OnStartDrag = [this, k](TDragWord*, QPoint) { lbl_1StartDrag(k); };
        lbl[i]->OnDragMove = [this](TDragWord* l, QPoint inLabel) {
            lbl_1DragOver(l->mapTo(this, inLabel));
        };
        lbl[i]->OnEndDrag = [this, k](TDragWord*, QPoint inLabel) { lbl_1EndDrag(k, inLabel); };
        // A Tab stop; the screen's keyboard walk moves the focus between the words.
        lbl[i]->setFocusPolicy(Qt::TabFocus);
        lbl[i]->hide();

        img[i] = new TMImage(this);
        img[i]->setObjectName(QStringLiteral("img_%1").arg(k));
        img[i]->resize(kMarkSize, kMarkSize);
        // Read as a mistake with its hint, the learner's word in the slot.
        MarkAsMistake(img[i]);
        img[i]->hide();
    }

    Keyboard = new TDragKeyboard(this, QRect(0, 0, kPanelLeft, 600));
    Keyboard->ItemWidget = [this](int k) -> QWidget* { return lbl[static_cast<size_t>(k - 1)]; };
    Keyboard->Walk.CanPick = [this](int k) { return !CheckDone && State.CanMove(k); };
    Keyboard->Walk.PlacesOf = [this](int k) { return placesOf(k); };
    Keyboard->MarkOf = [this](int k, int target) { return markOf(k, target); };
    Keyboard->OnPlaced = [this](int k, int target) { placeByKeyboard(k, target); };

    // While this screen is active its hints stay up for 20 seconds.
    for (QWidget* child : findChildren<QWidget*>())
        child->setToolTipDuration(kHintPause);
}

TC_DefForm::~TC_DefForm() {
    if (Windows.C_DefForm == this) Windows.C_DefForm = nullptr;
}

// ---- Loading ----------------------------------------------------------------------------------

void TC_DefForm::Prepare() {
    LoadCommon(); // clears Touched, CheckDone and the counts, places btn_media and PaintBox1
    DraggedLabel = nullptr;

    // Content beyond the screen's limits is cut: at most 12 items. Label k gets word k, and
    // the labels are shuffled.
    State.Load(ParseDfContent(Content));
    const int count = State.ItemCount();

    for (size_t i = 0; i < static_cast<size_t>(kDfMaxItems); ++i) {
        lbl[i]->hide();
        podkl[i]->hide();
        shp[i]->hide();
        mys[i]->hide();
        img[i]->hide();
        lbl[i]->setStyleSheet(QStringLiteral("color: black;"));
    }

    // The labels are as wide as their words.
    const QFontMetrics metrics(wordFont());
    WidestWord = 0;
    for (int k = 1; k <= count; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        const QString word = ForeignText(State.LabelTexts()[i]);
        lbl[i]->setText(word);
        lbl[i]->setAccessibleName(word);
        lbl[i]->resize(metrics.horizontalAdvance(word), metrics.height());
        WidestWord = std::max(WidestWord, lbl[i]->width());
    }

    // The word bank, row by row from (15, T); the definitions 80 pixels below its top.
    const int T = orDefault(Lesson.P6, kDefaultBankTop);
    DxRamka->setGeometry(WidestWord + 45, T + kBankToDefinitions, 575 - WidestWord,
                         std::max(0, 600 - (T + kBankToDefinitions)));
    int x = kBankLeft;
    int y = T;
    for (int k = 1; k <= count; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        if (x + lbl[i]->width() > kBankRight) {
            x = kBankLeft;
            y += kBankRowStep;
        }
        HomePositions[i] = QPoint(x, y);
        lbl[i]->move(HomePositions[i]);
        x += lbl[i]->width() + kBankGap;
    }
    PlaceComment(kBankLeft, DxRamka->y() - kCommentAbove);

    // The slots, their frames and dashes take their tops and heights when the definitions
    // are painted.
    for (int k = 1; k <= count; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        lbl[i]->setCursor(Qt::PointingHandCursor);
        lbl[i]->DragCursor = QCursor(Qt::PointingHandCursor);
        podkl[i]->setGeometry(kSlotLeft, podkl[i]->y(), WidestWord + 6, podkl[i]->height());
        shp[i]->setGeometry(kFrameLeft, shp[i]->y(), WidestWord + 8, shp[i]->height());
        mys[i]->move(WidestWord + 29, mys[i]->y());
        shp[i]->show();
        podkl[i]->show();
        mys[i]->show();
        lbl[i]->show();
        lbl[i]->raise();
    }
    DxRamka->update();
    Keyboard->Reset(count);
    ShowScreen();
}

// ---- Painting ---------------------------------------------------------------------------------

void TC_DefForm::DxRamkaPaint(QPainter& painter) {
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFont font = definitionFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int top = DxRamka->y();
    const std::vector<TDefinitionLines> definitions = layOutDefinitions(State, DxRamka->width());
    for (size_t i = 0; i < definitions.size(); ++i) {
        const TDefinitionLines& definition = definitions[i];
        // A word's top sits at its point, as on a canvas; the painter wants the baseline.
        for (const auto& [at, word] : definition.Words)
            painter.drawText(at.x(), at.y() + metrics.ascent(), word);

        // The slot is as high as the definition's lines; its frame one pixel round it.
        QLabel* slot = podkl[i];
        slot->setGeometry(slot->x(), top + definition.Top, slot->width(), definition.Height);
        shp[i]->setGeometry(shp[i]->x(), top + definition.Top - 1, shp[i]->width(),
                            definition.Height + 2);
        mys[i]->move(mys[i]->x(), slot->y() + slot->height() / 2);
    }
}

std::vector<TPaintedItem> TC_DefForm::definitionItems() const {
    std::vector<TPaintedItem> items;
    const std::vector<TDefinitionLines> definitions = layOutDefinitions(State, DxRamka->width());
    for (size_t i = 0; i < definitions.size(); ++i)
        items.emplace_back(ForeignText(State.Definitions()[i]).simplified(),
                           QRect(0, definitions[i].Top, DxRamka->width(), definitions[i].Height));
    return items;
}

// ---- Dragging ---------------------------------------------------------------------------------

void TC_DefForm::lbl_1StartDrag(int k) {
    if (CheckDone || !State.CanMove(k)) return;
    TDragWord* label = lbl[static_cast<size_t>(k - 1)];
    Touched = true;
    label->raise();
    DraggedLabel = label;
}

bool TC_DefForm::acceptsDrop(const QWidget* target) const {
    // The background, the definitions, the instruction, a slot or a word label (the dragged
    // one too: it sits under the pointer once it follows it).
    if (!target) return false;
    if (target == img_tlo || target == DxRamka || target == PaintBox1) return true;
    for (int d = 0; d < State.ItemCount(); ++d)
        if (target == podkl[static_cast<size_t>(d)] || target == lbl[static_cast<size_t>(d)])
            return true;
    return false;
}

void TC_DefForm::lbl_1DragOver(QPoint inWindow) {
    if (CheckDone || !DraggedLabel) return;
    if (!acceptsDrop(childAt(inWindow))) return;
    // The label follows the pointer, centred on it.
    DraggedLabel->move(inWindow.x() - DraggedLabel->width() / 2,
                       inWindow.y() - DraggedLabel->height() / 2);
}

void TC_DefForm::centreInSlot(int k, int d) {
    TDragWord* label = lbl[static_cast<size_t>(k - 1)];
    const QLabel* slot = podkl[static_cast<size_t>(d - 1)];
    label->move(slot->x() + (slot->width() - label->width()) / 2,
                slot->y() + (slot->height() - label->height()) / 2);
}

void TC_DefForm::lbl_1EndDrag(int k, QPoint inLabel) {
    if (CheckDone || !DraggedLabel || DraggedLabel != lbl[static_cast<size_t>(k - 1)]) return;
    TDragWord* label = DraggedLabel;
    DraggedLabel = nullptr;
    const size_t i = static_cast<size_t>(k - 1);
    const QPoint P = label->pos() + inLabel;

    // The slots under the point, in order: the first that is empty or holds this very label
    // takes it; when none does, the word goes back to the bank.
    std::vector<int> under;
    for (int d = 1; d <= State.ItemCount(); ++d)
        if (containsWithEdges(podkl[static_cast<size_t>(d - 1)]->geometry(), P)) under.push_back(d);
    const int d = State.Drop(k, under);
    if (d != 0)
        centreInSlot(k, d);
    else
        label->move(HomePositions[i]);
}

// ---- The keyboard -----------------------------------------------------------------------------

bool TC_DefForm::FormShortCut(QKeyEvent* key) {
    return Keyboard->Key(key) || TExerciseFrame::FormShortCut(key);
}

TKeyboardPlacement::TPlaces TC_DefForm::placesOf(int k) {
    // A slot that holds another word is left out: dropped there, the word would only go back
    // to the bank.
    m_keyPlaces.clear();
    for (int d = 1; d <= State.ItemCount(); ++d) {
        const int holding = State.SlotLabel()[static_cast<size_t>(d - 1)];
        if (holding == 0 || holding == k) m_keyPlaces.push_back(d);
    }
    m_keyPlaces.push_back(0);
    TKeyboardPlacement::TPlaces places;
    places.Count = static_cast<int>(m_keyPlaces.size());
    const int slot = State.SlotOf()[static_cast<size_t>(k - 1)];
    const auto here = std::find(m_keyPlaces.begin(), m_keyPlaces.end(), slot);
    // A word in the bank starts over the first free slot, not over the bank it is in.
    places.First = slot == 0 ? 1 : static_cast<int>(here - m_keyPlaces.begin()) + 1;
    return places;
}

QRect TC_DefForm::markOf(int k, int target) const {
    const int d = m_keyPlaces[static_cast<size_t>(target - 1)];
    if (d == 0) {
        // The word's own place in the bank: a bar under it.
        const TDragWord* label = lbl[static_cast<size_t>(k - 1)];
        const QPoint home = HomePositions[static_cast<size_t>(k - 1)];
        return {home.x(), home.y() + label->height(), label->width(), 3};
    }
    // Along the foot of the slot, inside its frame.
    const QRect slot = podkl[static_cast<size_t>(d - 1)]->geometry();
    return {slot.x(), slot.y() + slot.height() - 3, slot.width(), 3};
}

void TC_DefForm::placeByKeyboard(int k, int target) {
    // The mouse's moves: the press takes the word, the release over the slot drops it.
    if (CheckDone || !State.CanMove(k)) return;
    TDragWord* label = lbl[static_cast<size_t>(k - 1)];
    Touched = true;
    label->raise();
    const int place = m_keyPlaces[static_cast<size_t>(target - 1)];
    const int d = State.Drop(k, place == 0 ? std::vector<int>{} : std::vector<int>{place});
    if (d != 0)
        centreInSlot(k, d);
    else
        label->move(HomePositions[static_cast<size_t>(k - 1)]);
}

// ---- Checking ---------------------------------------------------------------------------------

void TC_DefForm::btn_sprawdzClick() {
    Touched = true;
    if (CheckDone) return;
    CheckBegin(); // CheckDone set, the check button hidden, playback stopped

    State.Check();
    const int count = State.ItemCount();
    for (int d = 1; d <= count; ++d) {
        TMImage* mark = img[static_cast<size_t>(d - 1)];
        if (!State.Marked(d)) {
            mark->hide();
            continue;
        }
        const QLabel* slot = podkl[static_cast<size_t>(d - 1)];
        mark->SetPicture(tmp_wykrzykniczek);
        mark->move(slot->x() + slot->width() - 6, slot->y() + (slot->height() - kMarkSize) / 2);
        // Its hint is the learner's entry: the word in the slot, or "-" for an empty slot.
        mark->setToolTip(ForeignText(State.Entry(d)));
        mark->show();
        mark->raise();
    }

    GoodCount = State.GoodCount();
    BadCount = State.BadCount();
    if (!State.AllRight()) {
        // Every word moves into its own slot, in front.
        for (int k = 1; k <= count; ++k) {
            lbl[static_cast<size_t>(k - 1)]->raise();
            centreInSlot(k, State.LabelWord()[static_cast<size_t>(k - 1)]);
        }
    }
    for (int k = 1; k <= count; ++k) {
        lbl[static_cast<size_t>(k - 1)]->setCursor(Qt::ArrowCursor);
        lbl[static_cast<size_t>(k - 1)]->DragCursor = QCursor(Qt::ArrowCursor);
    }
    DxRamka->update();
    CheckEnd(count, 70, 71); // the again button, the comment, the percent
    Keyboard->Update();
}

// ---- Closing ----------------------------------------------------------------------------------

void TC_DefForm::FormClose() {
    TExerciseFrame::FormClose();
    for (TMImage* mark : img)
        mark->Clear();
}
