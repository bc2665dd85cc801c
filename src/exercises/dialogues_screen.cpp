/*
 * Runs the five-tab dialogue screen as a layer over State: input goes to State, then refresh lays
 * the text out again and the controls follow. Open must load a dialogue before FormShow, which
 * sets up the first tab. A tab change or restart goes through stopPlayback, tidyTabs,
 * State.SetUpTab and setUpTab, in that order. Playback is a chain: runStep starts a file, the
 * player's notice reaches playbackEnded, and State names the next step. On tab 5 mouse and
 * keyboard both end in lblEndDrag. FormClose ends recording and playback and stores the result.
 */
#include "exercises/dialogues_screen.h"

#include "base/display_scale.h"
#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/drag_word.h"
#include "controls/holder.h"
#include "controls/keyboard_focus.h"
#include "controls/list_controls.h"
#include "controls/paint_box.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/dialogue_pictures.h"
#include "exercises/dialogue_printout.h"
#include "exercises/exercise_frame.h"
#include "exercises/unit_results.h"
#include "lessons/dispatcher.h"
#include "media/media_messages.h"
#include "media/media_player.h"
#include "media/playback.h"
#include "media/recorder.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "windows/help_hooks.h"
#include "windows/printing.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

// Pictures of the shared button list.
constexpr int kPlayAllPicture = 31; // D_play
// The buttons of persons B, C and D use this number plus 1, 2 and 3, so their pictures must stay
// consecutive in the list.
constexpr int kPlayAPicture = 32;   // D_playA .. D_playD
constexpr int kStartPicture = 36;   // D_Start
constexpr int kNextPicture = 37;    // D_Nastep
constexpr int kPrintPicture = 56;   // dial_druk

constexpr int kLineButtonSize = 18;
const QColor kBlue(0, 0, 255);

const char* const kHelpPage = "Htm_r\\h_comp.html#kon";

// Shared by the text box and the draggable words, so a word looks the same in the panel as in the
// text.
QFont textFont() {
    QFont font = FontOf(QStringLiteral("Arial CE"), 10);
    font.setBold(true);
    return font;
}

// The text of a line's bytes as shown: translations are Polish, spoken text is the edition's.
QString shown(const std::string& bytes, bool polish) {
    return polish ? FromCp1250(bytes) : ForeignText(bytes);
}

} // namespace

// ---- A line's buttons -------------------------------------------------------------------------

TLineButton::TLineButton(QWidget* parent) : QWidget(parent) {
    resize(kLineButtonSize, kLineButtonSize);
    setCursor(Qt::PointingHandCursor);
}

void TLineButton::SetPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void TLineButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SmoothWhenScaled(painter);
    painter.drawImage(0, 0, m_picture);
}

// Accepting the press makes Qt send the release to this widget too, even if the pointer has left
// it by then. Recording depends on this: it starts on the press and ends on the release.
void TLineButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (OnMouseDown) OnMouseDown(event->button());
}

void TLineButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (OnMouseUp) OnMouseUp(event->button());
}

// ---- The screen -------------------------------------------------------------------------------

TDialogi_Form::TDialogi_Form(QWidget* parent) : TForm(800, 600, parent) {
    // The controls are built once here, and those that belong to single tabs start hidden.
    // Pictures and hints that depend on the course or the language wait for FormShow. The global
    // pointer set here is cleared again in the destructor.
    Windows.Dialogi_Form = this;
    setObjectName(QStringLiteral("Dialogi_Form"));
    KeyPreview = true;
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // The wait between hold steps in runStep goes through this member, so another function can be
    // put in its place.
    HoldPause = [](int ms) { WaitMs(ms); };

    img_tlo = new TMImage(this);
    img_tlo->setObjectName(QStringLiteral("img_tlo"));
    img_tlo->setGeometry(0, 0, kPanelLeft, 600);
    // The cast is valid because the object was created as a TMImage just above. When the pointer
    // enters the background it has left the text, so the translation box is hidden.
    static_cast<TMImage*>(img_tlo)->OnMouseEnter = [this] { img_tloMouseMove(); };

    img_panel_right = new TImage(this);
    img_panel_right->setObjectName(QStringLiteral("img_panel_right"));
    img_panel_right->setGeometry(kPanelLeft, 0, 100, 600);

    // Image is indexed by tab number, from 1. The places given here are provisional, since
    // FormShow stacks the shown tabs again without gaps.
    for (int t = 1; t <= 5; ++t) {
        auto* tab = new TFreshOnMouseImage(this);
        tab->setObjectName(QStringLiteral("Image%1").arg(t));
        tab->setGeometry(kPanelLeft, kTabTop + 6 + 25 * (t - 1), 100, 24);
        tab->setCursor(Qt::PointingHandCursor);
        tab->OnClick = [this, t] { ImageClick(t); };
        Image[t] = tab;
    }

    PaintBox1 = new TContentBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(16, 56, 656, 461);
    PaintBox1->setFont(textFont());
    PaintBox1->OnPaint = [this](QPainter& painter) { paintText(painter); };
    PaintBox1->OnMouseMove = [this](QPoint point) { PaintBox1MouseMove(point); };
    PaintBox1->OnMouseDown = [this](QPoint point) { PaintBox1MouseDown(point); };

    lbl_polecenie = new QLabel(this);
    lbl_polecenie->setObjectName(QStringLiteral("lbl_polecenie"));
    lbl_polecenie->setGeometry(16, 22, 656, 30);
    QFont instruction = FontOf(QStringLiteral("Arial"), 12);
    instruction.setBold(true);
    lbl_polecenie->setFont(instruction);
    lbl_polecenie->setWordWrap(true);
    lbl_polecenie->setTextFormat(Qt::PlainText);
    lbl_polecenie->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_polecenie->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    // The line buttons stand right of the text: the record button in the 30 pixels the words
    // leave free at the paint box's right, the switch just beyond it.
    for (int n = 1; n <= kMaxLines; ++n) {
        auto* record = new TLineButton(this);
        record->setObjectName(QStringLiteral("Nag_%1").arg(n));
        record->Tag = n;
        record->SetPicture(LineRecordPicture(false));
        // The record button needs both halves of a click, the press to start and the release to
        // end. The switch beside it acts on the release of the left button alone.
        record->OnMouseDown = [this, n](Qt::MouseButton button) { NagMouseDown(n, button); };
        record->OnMouseUp = [this, n](Qt::MouseButton button) { NagMouseUp(n, button); };
        record->hide();
        Nag[n] = record;
        auto* own = new TLineButton(this);
        own->setObjectName(QStringLiteral("Lek_%1").arg(n));
        own->Tag = n;
        own->SetPicture(LineSwitchPicture(false));
        own->OnMouseUp = [this, n](Qt::MouseButton button) {
            if (button == Qt::LeftButton) LekClick(n);
        };
        own->hide();
        Lek[n] = own;
    }

    img_Panel = new TImage(this);
    img_Panel->setObjectName(QStringLiteral("img_Panel"));
    img_Panel->setGeometry(108, 524, 535, 74);
    img_Panel->SetPicture(WordPanelPicture());
    img_Panel->hide();

    for (int n = 1; n <= kMaxLines; ++n) {
        auto* word = new TDragWord(this);
        word->setObjectName(QStringLiteral("lbl_%1").arg(n));
        word->Tag = n;
        word->setFont(textFont());
        word->setTextFormat(Qt::PlainText);
        word->setAutoFillBackground(true);
        word->setStyleSheet(QStringLiteral("color: black; background: #fff6c8; "
                                           "border: 1px solid #8a7a3a;"));
        word->setCursor(Qt::PointingHandCursor);
        // A stop of the Tab walk; its keys are the screen's.
        word->setFocusPolicy(Qt::TabFocus);
        // A mouse drag ends the keyboard's walk first, so its frame and insertion mark do not
        // linger while the mouse moves a word.
        word->OnStartDrag = [this](TDragWord* label, QPoint) {
            leaveKeyboard();
            lblStartDrag(label->Tag);
        };
        // The points arrive relative to the label, which itself moves during the drag. mapTo turns
        // them into window coordinates, which the drag methods expect.
        word->OnDragMove = [this](TDragWord* label, QPoint inLabel) {
            lblDragMove(label->Tag, label->mapTo(this, inLabel));
        };
        word->OnEndDrag = [this](TDragWord* label, QPoint inLabel) {
            lblEndDrag(label->Tag, label->mapTo(this, inLabel));
        };
        word->hide();
        lbl[n] = word;
    }

    Image6 = new TImage(this);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setGeometry(40, 536, 652, 62);
    Image6->OnClick = [this] { Image6Click(); };
    Image6->hide();
    lbl_tlumacz = new TMLabel(this);
    lbl_tlumacz->setObjectName(QStringLiteral("lbl_tlumacz"));
    lbl_tlumacz->setGeometry(44, 540, 646, 58);
    lbl_tlumacz->setFont(FontOf(QStringLiteral("Arial"), 11));
    lbl_tlumacz->setWordWrap(true);
    lbl_tlumacz->setTextFormat(Qt::PlainText);
    lbl_tlumacz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_tlumacz->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lbl_tlumacz->OnClick = [this] { Image6Click(); };
    lbl_tlumacz->hide();

    // The side panel: play buttons under the tab rail, then the question's replay and the
    // next set-up, printing and help at the bottom.
    btn_playAll = NewNamedImageButton(this, "btn_playAll", kPlayAllPicture, 712, 214);
    btn_playAll->OnClick = [this] { btn_playAllClick(); };
    btn_play_A = NewNamedImageButton(this, "btn_play_A", kPlayAPicture, 755, 214);
    btn_play_A->OnClick = [this] { btn_playClick(1); };
    btn_play_B = NewNamedImageButton(this, "btn_play_B", kPlayAPicture + 1, 712, 254);
    btn_play_B->OnClick = [this] { btn_playClick(2); };
    btn_play_C = NewNamedImageButton(this, "btn_play_C", kPlayAPicture + 2, 755, 254);
    btn_play_C->OnClick = [this] { btn_playClick(3); };
    btn_play_D = NewNamedImageButton(this, "btn_play_D", kPlayAPicture + 3, 712, 294);
    btn_play_D->OnClick = [this] { btn_playClick(4); };
    btn_start = NewNamedImageButton(this, "btn_start", kStartPicture, 733, 334);
    btn_start->OnClick = [this] { btn_startClick(); };
    // btn_odtworz stands on the same spot as btn_playAll, and btn_nastepne on that of btn_start.
    // The screen must therefore show at most one of each pair at a time.
    btn_odtworz = NewNamedImageButton(this, "btn_odtworz", kPlayAllPicture, 712, 214);
    btn_odtworz->OnClick = [this] { btn_odtworzClick(); };
    btn_nastepne = NewNamedImageButton(this, "btn_nastepne", kNextPicture, 733, 334);
    btn_nastepne->OnClick = [this] { btn_nastepneClick(); };
    btn_print = NewNamedImageButton(this, "btn_print", kPrintPicture, 712, 420);
    btn_print->OnClick = [this] { btn_printClick(); };
    btn_help = NewNamedImageButton(this, "btn_help", kHelpPicture, 755, 420);
    btn_help->OnClick = [this] { btn_helpClick(); };
    btn_exit = NewNamedImageButton(this, "btn_exit", kClosePicture, 776, 0);
    btn_exit->OnClick = [this] { btn_exitClick(); };
    for (TTransparentButton* button : {btn_playAll, btn_play_A, btn_play_B, btn_play_C, btn_play_D,
                                       btn_start, btn_odtworz, btn_nastepne})
        button->hide();

    btn_up = NewListArrow(this, 733, 470, [this] { btn_upClick(); });
    btn_up->setObjectName(QStringLiteral("btn_up"));
    btn_dn = NewListArrow(this, 733, 500, [this] { btn_dnClick(); });
    btn_dn->setObjectName(QStringLiteral("btn_dn"));

    KeyMarks = new TPaintBox(this);
    KeyMarks->setObjectName(QStringLiteral("KeyMarks"));
    KeyMarks->setGeometry(0, 0, kPanelLeft, 600);
    // The overlay covers the whole text side of the window. Without this attribute it would catch
    // the clicks and drags meant for the lines and words below it.
    KeyMarks->setAttribute(Qt::WA_TransparentForMouseEvents);
    KeyMarks->OnPaint = [this](QPainter& painter) { paintKeyMarks(painter); };
    KeyMarks->hide();
    // m_keyGaps starts with a filler 0, so {0, 2, 5} stands for two places. The word's number is
    // ignored, because each word may be tried in each open gap.
    Keyboard.PlacesOf = [this](int) {
        return TKeyboardPlacement::TPlaces{static_cast<int>(m_keyGaps.size()) - 1, 1};
    };
    nameControls();
}

void TDialogi_Form::nameControls() {
    // The hints name most controls when the screen shows; these have none, or are not
    // buttons Qt knows of.
    for (int t = 1; t <= 5; ++t)
        MarkAsTab(Image[t], [this, t] { return State.Tab() == t; });
    for (int n = 1; n <= kMaxLines; ++n) {
        MarkAsButton(Nag[n], {}); // held down while the learner speaks: no press of its own
        MarkAsButton(Lek[n], [this, n] { LekClick(n); });
    }
    SetSpokenName(Image6, "Tłumaczenie", "Translation");
    SetSpokenName(btn_help, "Pomoc", "Help");
    SetSpokenName(btn_exit, 90); // the interface text of the close hint
    SetScrollArrowNames(btn_up, btn_dn);
    SetSpokenName(PaintBox1, "Dialog", "Dialogue");
    PaintBox1->PaintedItems = [this] { return lineItems(); };
}

// Rebuilds whole lines from the separate items of m_layout, so it describes the text as the last
// refresh laid it out. Texts and rectangles are gathered in two arrays indexed by line number,
// with index 0 unused. Before a tab is set up the list is empty.
std::vector<TPaintedItem> TDialogi_Form::lineItems() const {
    std::vector<TPaintedItem> items;
    if (State.Tab() < 1) return items;
    // Each line as it is painted: the speaker, its words (a question mark is read as a
    // question on tab 4 and as a gap on tab 5), the rectangle round them.
    const QFontMetrics font(PaintBox1->font());
    const size_t count = static_cast<size_t>(State.LineCount()) + 1;
    std::vector<QString> texts(count);
    std::vector<QRect> rects(count);
    for (const TDialogDrawItem& item : m_layout.Items) {
        const size_t n = static_cast<size_t>(item.Line);
        // Guards both arrays. A negative line number turns into a very large size_t and is skipped
        // as well.
        if (n >= count) continue;
        switch (item.What) {
        case TDialogDrawItem::Kind::Speaker:
            // The label goes in front of whatever has been gathered for the line, so it is read
            // first even if a word item came earlier.
            texts[n] = shown(State.Line(item.Line).Label, false) + QStringLiteral(": ") + texts[n];
            rects[n] |= QRect(item.At, DialogueSpeakerPicture(item.Speaker).size());
            break;
        case TDialogDrawItem::Kind::Question:
            texts[n] += (State.Tab() == 4 ? InInterfaceLanguage("pytanie", "question")
                                          : InInterfaceLanguage("luka", "gap")) +
                        QLatin1Char(' ');
            rects[n] |= QRect(item.At, DialogueQuestionPicture().size());
            break;
        case TDialogDrawItem::Kind::Word: {
            const QString word = shown(item.Text, item.Polish);
            texts[n] += word;
            rects[n] |= QRect(item.At, QSize(font.horizontalAdvance(word), font.height()));
            break;
        }
        }
    }
    // The translation box shows a line's translation under the pointer; here it follows it.
    const bool translations =
        State.Tab() == 1 && TDialogiState::TranslationBoxShown(G.Edition, G.LangNumber);
    for (size_t n = 1; n < count; ++n) {
        // Lines without text are left out, and so are lines scrolled wholly out of the box. A line
        // that is partly visible is still reported.
        if (texts[n].trimmed().isEmpty() || !rects[n].intersects(PaintBox1->rect())) continue;
        TPaintedItem line(texts[n].simplified(), rects[n]);
        line.Selected = State.Line(static_cast<int>(n)).Blue; // being played
        items.push_back(line);
        if (translations)
            items.emplace_back(InInterfaceLanguage("Tłumaczenie", "Translation") +
                                   QStringLiteral(": ") +
                                   FromCp1250(State.Line(static_cast<int>(n)).Translation),
                               rects[n]);
    }
    return items;
}

TDialogi_Form::~TDialogi_Form() {
    // The callback captures this screen, so a notice arriving after its destruction would call
    // into a dead object. The window pointer is cleared only if it still points here, because
    // another instance may have taken its place.
    if (Windows.MediaPlayer1) Windows.MediaPlayer1->OnNotify = nullptr;
    if (Windows.Dialogi_Form == this) Windows.Dialogi_Form = nullptr;
}

// ---- Entry ------------------------------------------------------------------------------------

bool TDialogi_Form::Open(int dialogue, int startTab) {
    // Dialogue numbers count from 1: with 12 dialogues, 1 to 12 pass, while 0 and 13 are reported
    // and leave the loaded dialogue unchanged. A start tab outside 1 to 5 is no error and falls
    // back to 1.
    if (dialogue < 1 || dialogue > static_cast<int>(Course._Dialogi.size())) {
        TellLearner(QString::fromUtf8("Kurs nie ma dialogu nr %1.").arg(dialogue));
        return false;
    }
    Dialogue = dialogue;
    StartTab = startTab >= 1 && startTab <= 5 ? startTab : 1;
    State.Load(Course._Dialogi[static_cast<size_t>(dialogue - 1)]);
    return true;
}

// ---- Showing and closing ----------------------------------------------------------------------

void TDialogi_Form::FormShow() {
    // Sets what depends on the language, the edition and the loaded dialogue, then opens the start
    // tab. switchTab stays last, because its layout uses the geometry and pictures settled above
    // it.
    setWindowTitle(FromCp1250(G.WindowCaption));
    const auto hint = [](QWidget* control, int text) {
        control->setToolTip(FromCp1250(InterfaceText(text)));
    };
    hint(btn_start, 91);
    hint(btn_playAll, 92);
    hint(btn_nastepne, 93);
    hint(btn_odtworz, 94);
    hint(btn_play_A, 95);
    hint(btn_play_B, 96);
    hint(btn_play_C, 97);
    hint(btn_play_D, 97);
    for (int n = 1; n <= kMaxLines; ++n) {
        hint(Nag[n], 98);
        hint(Lek[n], 99);
    }
    for (int t = 1; t <= 5; ++t)
        hint(Image[t], 108 + t);
    hint(btn_print, 123);
    // The buttons measure their pictures again (the list is reloaded with the language).
    for (TTransparentButton* button :
         {btn_playAll, btn_play_A, btn_play_B, btn_play_C, btn_play_D, btn_start, btn_odtworz,
          btn_nastepne, btn_print, btn_help, btn_exit})
        button->FitToPicture();
    btn_exit->move(800 - btn_exit->width(), 0);
    btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));

    const TDialog& dialogue = State.Dialogue();
    // The file name takes the code from its third byte on, so "xx07" leads to dial_tlo_07.jpg. The
    // size test also covers codes of two bytes or fewer, which give an empty part.
    const std::string code = dialogue.PictureCode.size() > 2 ? dialogue.PictureCode.substr(2) : "";
    const std::string background = G.MediaDir + "dialogi_tlo\\dial_tlo_" + code + ".jpg";
    // When the dialogue has no background of its own, tmp.jpg is used. If loading fails as well,
    // the picture is cleared so that one from an earlier showing does not stay.
    if (!img_tlo->LoadFromFile(PathExists(background) ? background
                                                      : G.MediaDir + "dialogi_tlo\\tmp.jpg"))
        img_tlo->Clear();
    img_panel_right->LoadFromFile(G.ProgramDir + "gfx_r\\panel_dialogi.bmp");

    // Layout 1 gives the wide text box, 0 a narrower one set further right, and another value
    // leaves the box as it was. This has to precede the first layout, which takes its line width
    // from the box.
    if (dialogue.Layout == 1) PaintBox1->setGeometry(16, 56, 656, 461);
    if (dialogue.Layout == 0) PaintBox1->setGeometry(110, 56, 544, 461);
    lbl_polecenie->setGeometry(PaintBox1->x(), lbl_polecenie->y(), PaintBox1->width(),
                               lbl_polecenie->height());
    Image6->setGeometry(40, Image6->y(), 652, Image6->height());
    lbl_tlumacz->setGeometry(44, lbl_tlumacz->y(), 646, lbl_tlumacz->height());

    // The shown tabs are stacked from the top; hidden ones keep their own position numbers.
    int shownCount = 0;
    // TabPosition is the number of the picture a tab wears. If tabs 1, 3 and 4 are shown, tab 3 is
    // second: it stands at 66 + 25 = 91 and gets picture 2.
    for (int t = 1; t <= 5; ++t) {
        const bool shownTab = TDialogiState::TabShown(dialogue.Tabs, t, G.Edition, G.LangNumber);
        Image[t]->setVisible(shownTab);
        if (shownTab) {
            Image[t]->move(kPanelLeft, 66 + 25 * shownCount);
            TabPosition[t] = ++shownCount;
        } else {
            TabPosition[t] = t;
        }
    }
    loadTabPictures();
    Image[StartTab]->LoadFromFile(G.ProgramDir + "but_r\\zakl\\dial_" + std::to_string(StartTab) +
                                  "a.bmp");
    if (Windows.MediaPlayer1) {
        // Only the end of a line this screen played drives its playback chain.
        Windows.MediaPlayer1->OnNotify = [this] {
            // The serial is noted when the notice arrives, but the work waits for the event loop,
            // so the player is not closed and reopened inside its own callback. If another file
            // starts meanwhile, the serials differ and playbackEnded ignores the notice. Passing
            // this as context makes Qt drop the call if the screen is destroyed.
            const unsigned serial = m_playSerial;
            QTimer::singleShot(0, this, [this, serial] { playbackEnded(serial); });
        };
    }
    RegisterProgressTimer(nullptr);
    switchTab(StartTab, false);
}

void TDialogi_Form::FormClose() {
    // A recording cut short by closing is still saved under its line's name. Clearing m_recording
    // also tells a NagMouseUp that is still waiting out its tail that the recorder has been
    // stopped, so it returns without saving again.
    if (m_recording) {
        m_recording = false;
        NamedFileRecorder().StopAndSave(WritableDir() + "save_" + std::to_string(m_recordingLine));
    }
    for (int n = 1; n <= kMaxLines; ++n)
        lbl[n]->hide(); // a drag in progress lets the mouse go
    leaveKeyboard();
    stopPlayback();
    // The callback is removed because the player may be used by others once this screen is closed,
    // and their notices must not drive the chain here.
    if (Windows.MediaPlayer1) Windows.MediaPlayer1->OnNotify = nullptr;
    recordResult();
    img_tlo->Clear();
    img_panel_right->Clear();
}

// The words on tab 5 get the key before help does. True means the key was used up here, false that
// it goes on to its usual handling.
bool TDialogi_Form::FormShortCut(QKeyEvent* key) {
    if (wordKey(key)) return true;
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + kHelpPage);
        return true;
    }
    return false;
}

// Gives all five tabs their unselected look. The caller then loads a picture ending in "a.bmp"
// over one of them to show it as selected.
void TDialogi_Form::loadTabPictures() {
    for (int t = 1; t <= 5; ++t)
        Image[t]->LoadFromFile(G.ProgramDir + "but_r\\zakl\\dial_" +
                               std::to_string(TabPosition[t]) + ".bmp");
}

// ---- Tabs -------------------------------------------------------------------------------------

void TDialogi_Form::ImageClick(int tab) {
    // A click on the open tab is ignored; going on would set its exercise up again in the middle
    // of the learner's work.
    if (tab == State.Tab()) return;
    switchTab(tab, true);
}

void TDialogi_Form::switchTab(int tab, bool byClick) {
    if (byClick) {
        recordResult();
        loadTabPictures();
        Image[tab]->LoadFromFile(G.ProgramDir + "but_r\\zakl\\dial_" +
                                 std::to_string(TabPosition[tab]) + "a.bmp");
    }
    stopPlayback();
    tidyTabs();
    State.ForgetTranslationLine();
    State.SetUpTab(tab);
    setUpTab();
}

void TDialogi_Form::recordResult() {
    // Only a touched tab stores a result, so opening a tab and leaving it without doing anything
    // does not enter a score. Before the first set-up the tab number is below 1 and nothing is
    // stored either.
    if (State.Tab() >= 1 && State.Touched())
        StoreUnitResult(State.Score(), Lesson.LessonKey, State.TypeCode(), State.Tab(), 0,
                        State.Completed());
    // Both files are written whether or not the tab counted.
    SaveLearnerFiles();
}

// Hides whatever a single tab may have shown, so setUpTab need only show what its own tab uses.
// The keyboard's walk is emptied too, since its item numbers refer to words that are about to go.
void TDialogi_Form::tidyTabs() {
    leaveKeyboard();
    Keyboard.Reset(0);
    for (QWidget* control : std::initializer_list<QWidget*>{btn_playAll, btn_play_A, btn_play_B,
                                                            btn_play_C, btn_play_D, btn_start,
                                                            btn_odtworz, btn_nastepne, img_Panel})
        control->hide();
    for (int n = 1; n <= kMaxLines; ++n) {
        Nag[n]->hide();
        Lek[n]->hide();
        lbl[n]->hide();
    }
    hideTranslation();
}

// Shows the controls of the tab State is on, so State.SetUpTab must have run before. The
// instruction is an interface text counted from the tab: tab 1 takes text 13 and tab 5 text 17.
void TDialogi_Form::setUpTab() {
    const int tab = State.Tab();
    lbl_polecenie->setText(FromCp1250(InterfaceText(12 + tab)));
    m_recording = false;
    const int speakers = State.HighestSpeaker();
    switch (tab) {
    case 1:
        btn_playAll->show();
        btn_play_A->show();
        btn_play_B->show();
        // Person C's button needs at least three speakers and person D's four, so a dialogue for
        // three shows C without D.
        btn_play_C->setVisible(speakers >= 3);
        btn_play_D->setVisible(speakers >= 4);
        break;
    case 2:
        btn_playAll->show();
        btn_play_A->show();
        btn_play_B->show();
        btn_play_C->setVisible(speakers != 2);
        // Only the pictures are reset here. Which line buttons are visible, and where they stand,
        // is decided by the refresh at the end.
        for (int n = 1; n <= State.LineCount(); ++n) {
            Nag[n]->SetPicture(LineRecordPicture(false));
            Lek[n]->SetPicture(LineSwitchPicture(false));
        }
        break;
    case 3:
        btn_start->hide();
        btn_nastepne->show();
        for (int n = 1; n <= State.LineCount(); ++n)
            if (State.Line(n).Marked) Nag[n]->SetPicture(LineRecordPicture(false));
        break;
    case 4:
        btn_start->hide();
        btn_nastepne->hide();
        btn_odtworz->show();
        break;
    case 5:
        img_Panel->show();
        btn_nastepne->hide();
        btn_playAll->hide();
        break;
    default:
        break;
    }
    refresh();
    // The question is played last: playName may show a message about a missing file, and by then
    // the tab's controls and text are in place.
    if (tab == 4) playQuestion();
}

// Sets the current tab up from the beginning, and the next button takes the same path. Playback
// must end first, or a file still playing would carry its chain into the new set-up.
void TDialogi_Form::btn_startClick() {
    stopPlayback();
    tidyTabs();
    State.SetUpTab(State.Tab());
    setUpTab();
}

void TDialogi_Form::btn_nastepneClick() {
    btn_startClick();
}

// ---- Layout and painting ----------------------------------------------------------------------

TDialogMetrics TDialogi_Form::metrics() const {
    // Collects the sizes State needs for its layout, so that State does not have to measure fonts
    // or pictures itself. The lambda keeps its own copy of the font metrics and stays valid after
    // this method returns. It measures decoded text, the same text that paintText draws.
    TDialogMetrics m;
    const QFontMetrics font(PaintBox1->font());
    m.TextWidth = [font](const std::string& bytes, bool polish) {
        return font.horizontalAdvance(shown(bytes, polish));
    };
    // One face is enough to measure, since the five are drawn at the same size.
    m.SpeakerPictureWidth = DialogueSpeakerPicture(1).width();
    m.QuestionWidth = DialogueQuestionPicture().width();
    m.QuestionHeight = DialogueQuestionPicture().height();
    m.BoxWidth = PaintBox1->width();
    m.BoxHeight = PaintBox1->height();
    return m;
}

void TDialogi_Form::refresh() {
    // The new layout replaces m_layout, which painting and the screen reader's items use as it
    // stands. Call refresh after each change in State that affects the text, its colours or the
    // scroll position, or the screen keeps showing the old layout.
    m_layout = State.LayOut(metrics());
    const int tab = State.Tab();
    // The line buttons follow their lines; those of lines scrolled out of the box are hidden.
    const int recordLeft = PaintBox1->x() + PaintBox1->width() - kLineButtonSize - 8;
    // With the box at 16 and 656 wide, the record buttons stand at 16 + 656 - 18 - 8 = 646, inside
    // the box, and the switches at 674, just outside it.
    const int switchLeft = PaintBox1->x() + PaintBox1->width() + 2;
    for (int n = 1; n <= kMaxLines; ++n) {
        const bool line = n <= State.LineCount() && n < static_cast<int>(m_layout.LineTops.size());
        // -1000 stands for a line without a place; it fails the test y >= 0, so both its buttons
        // stay hidden. A line cut off at the top or bottom edge counts as outside too.
        const int y = line ? m_layout.LineTops[static_cast<size_t>(n)] : -1000;
        const bool inBox = y >= 0 && y + kDialogueRowHeight <= PaintBox1->height();
        const int top = PaintBox1->y() + y + 2;
        Nag[n]->move(recordLeft, top);
        Lek[n]->move(switchLeft, top);
        const bool record = line && (tab == 2 || (tab == 3 && State.Line(n).Marked));
        Nag[n]->setVisible(record && inBox);
        Lek[n]->setVisible(line && tab == 2 && inBox);
        if (line) Lek[n]->SetPicture(LineSwitchPicture(State.Line(n).RecordedState == 2));
    }
    // The words are placed only at the first layout after a set-up. Doing it at each refresh would
    // show solved words again, since placeLabels shows the word of each gap.
    if (m_layout.FirstAfterSetUp && tab == 5) placeLabels();
    btn_up->setVisible(State.UpShown());
    btn_dn->setVisible(State.DownShown());
    PaintBox1->update();
    KeyMarks->update(); // the marked gap moves with the text
}

void TDialogi_Form::placeLabels() {
    // Works in two passes: the first sets the texts and measures the labels, the second places
    // them. PanelPositions needs all the sizes together, because the words share the width of the
    // panel.
    std::vector<QPoint> sizes;
    for (int g = 1; g <= State.GapCount() && g <= kMaxLines; ++g) {
        TDragWord* word = lbl[g];
        word->setText(
            shown(TDialogiState::GapLabelText(State.Gaps()[static_cast<size_t>(g)].Word), false));
        word->adjustSize();
        sizes.emplace_back(word->width(), word->height());
    }
    const std::vector<QPoint> homes =
        TDialogiState::PanelPositions(sizes, img_Panel->pos(), img_Panel->width());
    for (int g = 1; g <= static_cast<int>(homes.size()); ++g) {
        // homes counts from 0 and the labels from 1. The place is kept in LabelHome because a
        // wrong drop sends the word back to it, and because the keyboard's order is worked out
        // from it.
        LabelHome[g] = homes[static_cast<size_t>(g - 1)];
        lbl[g]->move(LabelHome[g]);
        lbl[g]->setAccessibleName(lbl[g]->text().trimmed());
        lbl[g]->show();
        lbl[g]->raise();
    }
    // Tab walks the words as they stand in the panel, not in the text's order.
    resetKeyboardItems();
    // Starts at 2 because index 0 is a filler and each call links a word to the one before it. For
    // {0, 3, 1} there is one link, from label 3 to label 1.
    for (size_t k = 2; k < m_keyWords.size(); ++k)
        QWidget::setTabOrder(lbl[m_keyWords[k - 1]], lbl[m_keyWords[k]]);
}

void TDialogi_Form::paintText(QPainter& painter) {
    if (State.Tab() < 1) return;
    painter.setFont(PaintBox1->font());
    for (const TDialogDrawItem& item : m_layout.Items) {
        switch (item.What) {
        case TDialogDrawItem::Kind::Speaker:
            painter.drawImage(item.At, DialogueSpeakerPicture(item.Speaker));
            break;
        case TDialogDrawItem::Kind::Question:
            painter.drawImage(item.At, DialogueQuestionPicture());
            break;
        case TDialogDrawItem::Kind::Word: {
            painter.setPen(item.Blue ? kBlue : QColor(Qt::black));
            const QFontMetrics font(painter.font());
            // drawText expects the baseline, while item.At is the top left corner of the word, so
            // the font's ascent is added.
            painter.drawText(item.At + QPoint(0, font.ascent()), shown(item.Text, item.Polish));
            break;
        }
        }
    }
}

// ---- Scrolling --------------------------------------------------------------------------------

void TDialogi_Form::btn_upClick() {
    // State reports whether the text moved; at the end of the range there is nothing to lay out
    // again.
    if (State.ScrollUp()) refresh();
}

void TDialogi_Form::btn_dnClick() {
    if (State.ScrollDown()) refresh();
}

// ---- Playback ---------------------------------------------------------------------------------

std::string TDialogi_Form::PlaybackFile(const std::string& name) const {
    // rfind from position 0 tests whether the name begins with "save_". "save_3" is looked up in
    // the writable directory as it stands, while "abc" becomes Dialogi\abc.wav in the media
    // directory.
    if (name.rfind("save_", 0) == 0) return WritableDir() + name;
    return G.MediaDir + "Dialogi\\" + name + ".wav";
}

void TDialogi_Form::stopPlayback() {
    State.StopPlayback();
    refresh();
    ClosePlayback();
}

void TDialogi_Form::playName(const std::string& name) {
    const std::string file = PlaybackFile(name);
    TMediaPlayer* player = Windows.MediaPlayer1;
    if (!PathExists(file)) {
        // State and screen go back to rest before the message appears, so no line looks as if it
        // were playing while the learner reads it.
        State.StopPlayback();
        refresh();
        ShowMessage(ToCp1250(QStringLiteral("Nie odnaleziono pliku: ") + ResolvePath(file)));
        return;
    }
    if (!player) return;
    // A new serial makes the end notice of an earlier file stale, and playbackEnded drops notices
    // that do not carry the current one. It must change before the player is closed and reopened.
    ++m_playSerial;
    player->Close();
    player->FileName = file;
    if (!player->Open()) {
        if (player->Abandoned()) return;
        State.StopPlayback();
        refresh();
        TellLearner(QStringLiteral("Nie można odtworzyć pliku ") + ResolvePath(file) +
                    QStringLiteral(".\n") + player->LastError());
        return;
    }
    // Play is not to wait for the end of the sound. The end is reported through OnNotify, and that
    // is what moves the chain to the next step.
    player->Wait = false;
    player->Play();
}

// Follows the steps State gives until a file starts or nothing is left. A Play step returns at
// once and the walk goes on from playbackEnded; a hold is waited out here and the loop takes the
// step after it.
void TDialogi_Form::runStep(TDialogPlayStep step) {
    while (step.What != TDialogPlayStep::Kind::Nothing) {
        if (step.ScrollTo) State.ScrollToLine(step.Line);
        refresh();
        if (step.What == TDialogPlayStep::Kind::Play) {
            playName(step.Name);
            return;
        }
        // A line of another person is held; any other action meanwhile changes the marker
        // and ends the walk.
        const std::string marker = State.Marker();
        // The learner can act or close the screen during a pause, so after each one the loop
        // checks that the object still exists, is visible and has the same marker. The marker is
        // copied, because a reference would change along with State and the comparison would never
        // fail.
        const QPointer<TDialogi_Form> alive(this);
        for (int i = 0; i < State.HoldSteps(step.Line); ++i) {
            HoldPause(kDialogueHoldMsPerCharacter);
            if (!alive || !isVisible() || State.Marker() != marker) return;
        }
        step = State.AfterHold();
    }
    refresh();
}

void TDialogi_Form::playbackEnded(unsigned serial) {
    // A different serial means another file was started after this notice was queued. Going on
    // would skip ahead in the new chain.
    if (serial != m_playSerial || !isVisible()) return;
    runStep(State.AfterPlayEnded());
}

void TDialogi_Form::btn_playAllClick() {
    if (State.Tab() == 1 || State.Tab() == 2) State.NotePlayed();
    // The scroll comes before stopPlayback, whose refresh then shows the text from the top.
    State.ScrollToTop();
    stopPlayback();
    runStep(State.PlayAll());
}

void TDialogi_Form::btn_playClick(int speaker) {
    // The marker names the person being played, so a second click on the same button leaves the
    // running walk alone instead of starting it over.
    if (State.Marker() == DialogueMarker::Person(speaker)) return;
    if (State.Tab() == 1 || State.Tab() == 2) State.NotePlayed();
    if ((speaker == 2 || speaker == 3) && !m_toldPersonNotice) {
        // The flag goes up before the message, so another click while the message is open does not
        // bring up a second one.
        m_toldPersonNotice = true;
        ShowMessage(InterfaceText(114));
    }
    State.ScrollToTop();
    stopPlayback();
    runStep(State.PlayPerson(speaker));
}

void TDialogi_Form::PaintBox1MouseDown(QPoint point) {
    const int tab = State.Tab();
    const int n = State.LineAt(point);
    if (n == 0) return;
    if (tab >= 1 && tab <= 3) {
        // On tab 3 a marked line is the learner's own part. It can be heard only when its state is
        // 2, which stands for the learner's recording; the unmarked lines play as usual.
        if (tab == 3 && State.Line(n).Marked && State.Line(n).RecordedState != 2) return;
        if (tab <= 2) State.NotePlayed();
        stopPlayback();
        runStep(State.PlayLine(n));
        return;
    }
    if (tab != 4) return;
    // On tab 4 a click on a line is the answer to the question being played. Each outcome but
    // NotAQuestion refreshes first, so the text is up to date before the sound is heard.
    switch (State.AnswerQuestion(n)) {
    case TDialogiState::TAnswer::NotAQuestion:
        return;
    case TDialogiState::TAnswer::Wrong:
        refresh();
        PlaySound(G.ProgramDir + "Wav_r\\no.wav", true);
        return;
    case TDialogiState::TAnswer::Right:
        refresh();
        PlaySound(G.ProgramDir + "Wav_r\\ok.wav", false);
        PlaySound(G.ProgramDir + "Wav_r\\ok.wav", true);
        // The learner may have left the tab or closed the screen by the time the sound is over, so
        // the next question starts only if tab 4 is still in view.
        if (isVisible() && State.Tab() == 4) playQuestion();
        return;
    case TDialogiState::TAnswer::LastRight:
        refresh();
        PlaySound(G.ProgramDir + "Wav_r\\ok.wav", false);
        // No question is left to replay, so the replay button gives way to the one that brings the
        // next set.
        btn_nastepne->show();
        btn_odtworz->hide();
        stopPlayback();
        return;
    }
}

void TDialogi_Form::playQuestion() {
    // 0 means that no question is left. Otherwise the tab counts as touched from here on, and
    // since setUpTab calls this method, opening tab 4 with a question to play is enough for
    // recordResult to store a result.
    const int line = State.CurrentQuestion();
    if (line == 0) return;
    State.Touch();
    stopPlayback();
    // Set after stopPlayback, which ends whatever State was playing before; the other way round
    // the reset would hit the new question.
    State.SetMarker(DialogueMarker::Question);
    playName(State.Line(line).PlaybackName);
}

void TDialogi_Form::btn_odtworzClick() {
    playQuestion();
}

// ---- The translation box ----------------------------------------------------------------------

void TDialogi_Form::PaintBox1MouseMove(QPoint point) {
    const int tab = State.Tab();
    // On tab 5 the lines are treated as if the pointer were over none of them: they take dropped
    // words there and are not clicked.
    const int n = tab == 5 ? 0 : State.LineAt(point);
    PaintBox1->setCursor(n != 0 && tab <= 4 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (n == 0 || tab != 1 || !TDialogiState::TranslationBoxShown(G.Edition, G.LangNumber)) {
        hideTranslation();
        return;
    }
    const std::string& translation = State.Line(n).Translation;
    const size_t length = translation.size();
    int size = 0;
    // The length is in bytes, which in Windows-1250 equals characters: 300 still gets the small
    // box, 301 the medium one and 551 the big one. The boxes grow upwards and end near the same
    // line: 536 + 62 = 598, 502 + 97 = 599 and 387 + 212 = 599.
    if (length <= 300) {
        Image6->setGeometry(Image6->x(), 536, Image6->width(), 62);
        lbl_tlumacz->setGeometry(lbl_tlumacz->x(), 540, lbl_tlumacz->width(), 58);
    } else if (length <= 550) {
        size = 1;
        Image6->setGeometry(Image6->x(), 502, Image6->width(), 97);
        lbl_tlumacz->setGeometry(lbl_tlumacz->x(), 506, lbl_tlumacz->width(), 89);
    } else {
        size = 2;
        Image6->setGeometry(Image6->x(), 387, Image6->width(), 212);
        lbl_tlumacz->setGeometry(lbl_tlumacz->x(), 391, lbl_tlumacz->width(), 204);
    }
    Image6->SetPicture(TranslationBoxPicture(size));
    lbl_tlumacz->setText(FromCp1250(translation));
    // The background is raised before the label, so the text lies on top of it and both lie above
    // the other controls.
    Image6->show();
    Image6->raise();
    lbl_tlumacz->show();
    lbl_tlumacz->raise();
}

void TDialogi_Form::img_tloMouseMove() {
    hideTranslation();
}

void TDialogi_Form::Image6Click() {
    hideTranslation();
}

void TDialogi_Form::hideTranslation() {
    Image6->hide();
    lbl_tlumacz->hide();
}

// ---- Recording --------------------------------------------------------------------------------

void TDialogi_Form::NagMouseDown(int n, Qt::MouseButton button) {
    // Playback is stopped before the recorder starts, so that the microphone does not pick up the
    // model's voice. The line's number is kept, and NagMouseUp uses it to ignore the release of
    // another line's button.
    if (button != Qt::LeftButton || (State.Tab() != 2 && State.Tab() != 3)) return;
    stopPlayback();
    m_recording = true;
    m_recordingLine = n;
    NamedFileRecorder().StartRecording();
    Nag[n]->SetPicture(LineRecordPicture(true));
}

void TDialogi_Form::NagMouseUp(int n, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !m_recording || n != m_recordingLine) return;
    // The recording goes on a moment after the release, so the last word is not cut off.
    const QPointer<TDialogi_Form> alive(this);
    WaitMs(kRecordingTailMs);
    // The screen may have been closed, or another tab set up, during the wait. Both clear
    // m_recording, and then there is nothing left to finish here.
    if (!alive || !m_recording) return;
    m_recording = false;
    const std::string base = WritableDir() + "save_" + std::to_string(n);
    const bool saved = NamedFileRecorder().StopAndSave(base);
    Nag[n]->SetPicture(LineRecordPicture(false));
    if (!saved) return; // the learner was told why nothing was recorded
    // The length is the saved file's, counted from its bytes. Opening the file in the shared
    // player only to measure it would load it twice in a row, and the sound back end then
    // fails now and then on the play that follows.
    const int length = NamedFileRecorder().LastLengthMs();
    // State decides by the length whether the recording counts. When it does, refresh brings the
    // line's switch up to date; otherwise the learner gets a message and the text is not laid out
    // again.
    if (State.AcceptRecording(n, length, base))
        refresh();
    else
        ShowMessage(InterfaceText(82));
}

void TDialogi_Form::LekClick(int n) {
    // Without a recording there is only the model to hear, so the switch does nothing.
    if (State.Line(n).RecordingPath.empty()) return;
    State.SwitchRecording(n);
    refresh();
}

// ---- Drag & Drop ------------------------------------------------------------------------------

void TDialogi_Form::lblStartDrag(int n) {
    // The word is raised so that it passes over the others on its way. Touching State at the start
    // makes the attempt count even when the word ends in the wrong place.
    lbl[n]->raise();
    State.Touch();
}

void TDialogi_Form::lblDragMove(int n, QPoint inForm) {
    // The word follows the pointer over the text's side of the screen.
    if (inForm.x() < 0 || inForm.x() >= kPanelLeft || inForm.y() < 0 || inForm.y() >= 600) return;
    // The word's middle is kept under the pointer: a word of 60 by 20 with the pointer at (200,
    // 300) goes to (170, 290). While the pointer is outside the allowed area the word waits at its
    // last place.
    lbl[n]->move(inForm - QPoint(lbl[n]->width() / 2, lbl[n]->height() / 2));
}

void TDialogi_Form::lblEndDrag(int n, QPoint inForm) {
    // The word is copied before the drop, because DropWord works on the gaps and the last case
    // still needs the text for its message.
    const std::string word = State.Gaps()[static_cast<size_t>(n)].Word;
    switch (State.DropWord(n, PaintBox1->mapFrom(this, inForm))) {
    case TDialogiState::TDrop::Right:
        lbl[n]->hide();
        refresh();
        // Comes after the drop and the hiding, because the keyboard's lists leave out solved gaps
        // and hidden words. Counted earlier, they would still offer this one.
        resetKeyboardItems();
        PlaySound(G.ProgramDir + "Wav_r\\ok.wav", false);
        return;
    case TDialogiState::TDrop::LastRight:
        // With the last gap filled the exercise is over: the words and their panel go, and the
        // button for the next set appears.
        for (int k = 1; k <= kMaxLines; ++k)
            lbl[k]->hide();
        img_Panel->hide();
        btn_nastepne->show();
        refresh();
        resetKeyboardItems();
        PlaySound(G.ProgramDir + "Wav_r\\ok.wav", false);
        return;
    case TDialogiState::TDrop::Wrong:
        lbl[n]->move(LabelHome[n]);
        PlaySound(G.ProgramDir + "Wav_r\\no.wav", true);
        return;
    case TDialogiState::TDrop::MarkerMissing:
        lbl[n]->move(LabelHome[n]);
        ShowMessage("Blad przy wyszukiwaniu <!!TU>+Wyraz - x1 zwrocil -1 !!!\r\r" + word);
        return;
    }
}

// ---- Drag & Drop by keyboard ------------------------------------------------------------------

void TDialogi_Form::countKeyboardItems() {
    // Both lists begin with a filler 0, so items and places count from 1 and 0 can mean none. The
    // words are sorted as they stand in the panel and the gaps stay in the order of the text, so
    // item 2 and place 2 need not belong together.
    m_keyWords = {0};
    m_keyGaps = {0};
    if (State.Tab() != 5) return;
    std::vector<int> words;
    for (int g = 1; g <= State.GapCount() && g <= kMaxLines; ++g)
        if (!State.Gaps()[static_cast<size_t>(g)].Solved && !lbl[g]->isHidden()) words.push_back(g);
    std::stable_sort(words.begin(), words.end(), [this](int a, int b) {
        const QPoint& x = LabelHome[a];
        const QPoint& y = LabelHome[b];
        // Rows come first, then left to right within a row: a word at (200, 530) stands before one
        // at (110, 560).
        return x.y() != y.y() ? x.y() < y.y() : x.x() < y.x();
    });
    m_keyWords.insert(m_keyWords.end(), words.begin(), words.end());
    for (int g = 1; g <= State.GapCount(); ++g)
        if (!State.Gaps()[static_cast<size_t>(g)].Solved) m_keyGaps.push_back(g);
}

void TDialogi_Form::resetKeyboardItems() {
    countKeyboardItems();
    Keyboard.Reset(static_cast<int>(m_keyWords.size()) - 1);
}

// Turns an item of the walk into the number of its word. With {0, 4, 1}, item 1 gives word 4,
// while item 0 or 3 gives 0, which callers take as no word.
int TDialogi_Form::keyboardWord(int item) const {
    return item >= 1 && item < static_cast<int>(m_keyWords.size())
               ? m_keyWords[static_cast<size_t>(item)]
               : 0;
}

int TDialogi_Form::keyboardGap(int place) const {
    return place >= 1 && place < static_cast<int>(m_keyGaps.size())
               ? m_keyGaps[static_cast<size_t>(place)]
               : 0;
}

// Takes a key only on tab 5 and only while one of the words has the focus, so the keys keep their
// usual meaning elsewhere on the screen. The search begins at index 1 because the labels are
// numbered from 1.
bool TDialogi_Form::wordKey(QKeyEvent* key) {
    if (State.Tab() != 5) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || std::find(lbl.begin() + 1, lbl.end(), focus) == lbl.end()) return false;
    const std::optional<TPlacementStep> step =
        Keyboard.PressQtKey(key->key(), key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Tab past the ends goes on to Qt's walk.
    if (!step) return false;
    keyboardStep(*step);
    return true;
}

// Carries out on the screen what Keyboard has decided. Keyboard knows only item and place numbers;
// here they are turned into words and gaps, and after each step the focus and the marks are
// brought into line.
void TDialogi_Form::keyboardStep(const TPlacementStep& step) {
    m_keyboardShown = true;
    switch (step.Kind) {
    case TPlacementStep::PickedUp:
    case TPlacementStep::TargetMoved: {
        // The marked gap is scrolled into sight, as the learner would scroll to it.
        const TDialogGap& gap = State.Gaps()[static_cast<size_t>(keyboardGap(step.Target))];
        // A gap counts as out of sight when its top is above the box or its bottom below it. The
        // refresh after a scroll matters, because it works out the place where the mark is then
        // drawn.
        if ((gap.Box.Top < 0 || gap.Box.Bottom > PaintBox1->height()) &&
            State.ScrollToLine(gap.Line))
            refresh();
        break;
    }
    case TPlacementStep::Placed: {
        // The drop the mouse makes: the word released over the middle of the gap.
        const int g = keyboardWord(step.Item);
        const TDialogBox box = State.Gaps()[static_cast<size_t>(keyboardGap(step.Target))].Box;
        // A gap from 100 to 126 across and 40 to 58 down has its middle at (113, 49). mapTo turns
        // it into window coordinates, which lblEndDrag maps back to the text box.
        const QPoint middle((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
        m_movingFocus = true; // a solved word hides and Qt moves the focus on by itself
        lblStartDrag(g);
        lblEndDrag(g, PaintBox1->mapTo(this, middle));
        // Solving a word shortens the walk by one, so the old item number now means the next word.
        // After item 3 of 3 only two are left, and min(3, 2) falls back to the last; with none
        // left it gives 0.
        m_movingFocus = false;
        // A solved word left the walk: the focus goes to the word after it.
        if (State.Gaps()[static_cast<size_t>(g)].Solved)
            Keyboard.FocusItem(std::min(step.Item, Keyboard.ItemCount()));
        break;
    }
    default:
        break;
    }
    // The focus is settled before the marks, because focusKeyboardWord clears m_keyboardShown when
    // no word is left, and showKeyMarks reads that flag.
    focusKeyboardWord();
    showKeyMarks();
}

void TDialogi_Form::focusKeyboardWord() {
    const int g = keyboardWord(Keyboard.Focused());
    if (g == 0) {
        // Every gap filled: the keyboard goes on to the next set of gaps.
        m_keyboardShown = false;
        if (!btn_nastepne->isHidden()) btn_nastepne->setFocus(Qt::TabFocusReason);
        return;
    }
    if (QApplication::focusWidget() != lbl[g]) lbl[g]->setFocus(Qt::TabFocusReason);
}

// Compares the focus before and after Qt's own Tab move to notice when it enters or leaves the
// words. On entry Keyboard is given the direction of travel, and the FocusMoved step only updates
// focus and marks. On leaving, the walk ends and the marks go.
bool TDialogi_Form::focusNextPrevChild(bool next) {
    const auto isWord = [this](QWidget* widget) {
        return widget && std::find(lbl.begin() + 1, lbl.end(), widget) != lbl.end();
    };
    const bool fromWord = isWord(QApplication::focusWidget());
    const bool moved = TForm::focusNextPrevChild(next);
    // A word that hides while it has the focus makes Qt move the focus on. keyboardStep chooses
    // the next word itself, so this move must not count as entering or leaving.
    if (m_movingFocus) return moved;
    const bool toWord = isWord(QApplication::focusWidget());
    if (toWord && !fromWord) {
        Keyboard.Enter(next);
        keyboardStep({TPlacementStep::FocusMoved, Keyboard.Focused(), 0});
    } else if (fromWord && !toWord) {
        leaveKeyboard();
    }
    return moved;
}

void TDialogi_Form::leaveKeyboard() {
    // A word held by keyboard never left its place: nothing to put back.
    Keyboard.FocusItem(0);
    m_keyboardShown = false;
    showKeyMarks();
}

void TDialogi_Form::showKeyMarks() {
    // The overlay is shown only while there is something for it to mark: the walk has been used, a
    // word is focused and tab 5 is open. It is raised each time because placed and dragged words
    // raise themselves.
    const bool shown = m_keyboardShown && Keyboard.Focused() != 0 && State.Tab() == 5;
    KeyMarks->setVisible(shown);
    if (!shown) return;
    KeyMarks->raise();
    KeyMarks->update();
}

QRect TDialogi_Form::KeyboardFrame() const {
    const int g = keyboardWord(Keyboard.Focused());
    if (!m_keyboardShown || g == 0) return {};
    // The frame lies 3 pixels outside the word on each side: a word of 60 by 20 at (120, 530)
    // gives a frame of 66 by 26 at (117, 527).
    return lbl[g]->geometry().adjusted(-3, -3, 3, 3);
}

// Gives an empty rectangle unless a word is held and a gap with a place on the screen is chosen.
// With the text box at (16, 56), a gap from 100 to 126 with its bottom at 58 gives a bar 26 wide
// at (116, 116).
QRect TDialogi_Form::InsertionBar() const {
    const int gap = keyboardGap(Keyboard.Target());
    if (!m_keyboardShown || !Keyboard.Holding() || gap == 0) return {};
    const TDialogBox& box = State.Gaps()[static_cast<size_t>(gap)].Box;
    if (box.Empty()) return {};
    // Lying just under the gap's question mark.
    return QRect(PaintBox1->x() + box.Left, PaintBox1->y() + box.Bottom + 2, box.Right - box.Left,
                 3);
}

void TDialogi_Form::paintKeyMarks(QPainter& painter) {
    // Both rectangles are in window coordinates while the painter works in those of the overlay,
    // so the overlay's position is subtracted.
    const QPoint origin = KeyMarks->pos();
    if (const QRect frame = KeyboardFrame(); !frame.isEmpty())
        DrawKeyboardFocus(painter, frame.translated(-origin));
    if (const QRect bar = InsertionBar(); !bar.isEmpty())
        DrawInsertionMark(painter, bar.translated(-origin));
}

// ---- Help, printing, leaving ------------------------------------------------------------------

void TDialogi_Form::btn_helpClick() {
    // The help text follows the open tab: tab 1 takes interface text 100 and tab 5 text 104.
    ShowInformation("HH_" + InterfaceText(100 + State.Tab() - 1));
}

QString TDialogi_Form::PrintPage() const {
    const TDialog& dialogue = State.Dialogue();
    // Builds the page without printing it. The spoken text is decoded with the edition's code
    // page, and the footer gets the current day.
    return DialoguePrintPage(dialogue, FromCp1250(DisplayName(dialogue.NameKey)), G.ProgramDir,
                             CourseStyleSheetPath(), ForeignTextCodePage(),
                             DateTimeOfDayCount(Now()).date());
}

void TDialogi_Form::btn_printClick() {
    const PrintOutcome outcome = PrintHtmlPage(PrintPage(), CourseStyleSheetPath(), this);
    // There are three outcomes: an error is shown as a message, a finished print is confirmed, and
    // a page neither printed nor failed ends without a word.
    if (!outcome.error.isEmpty()) {
        ShowMessage(ToCp1250(outcome.error));
        return;
    }
    if (outcome.printed) ShowMessage(InterfaceText(128));
}

void TDialogi_Form::btn_exitClick() {
    Close();
}
