/*
 * Runs the sentence exercise, in which the learner writes a sentence from hearing, puts its words
 * in order or judges a translation. Open loads a package into State and goes through Image1Click,
 * which stores the tab being left, starts the new one and calls setUpSentence. The answer handlers
 * let State judge, refresh the statistics and either set up the next sentence or open the score
 * window. In the Puzzle, mouse and keyboard both end in State's Pick, DropOn and CancelPick, and
 * refreshWords must follow such a change because WordBoxes serves painting, hit-testing and the
 * keyboard marks. FormClose stores the last tab if the learner touched it.
 */
#include "exercises/sentences_screen.h"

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
#include "controls/special_letter_field.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/answer_window.h"
#include "exercises/exercise_frame.h"
#include "exercises/score_window.h"
#include "exercises/unit_results.h"
#include "lessons/dispatcher.h"
#include "media/media_messages.h"
#include "media/media_pictures.h"
#include "media/media_player.h"
#include "media/playback.h"
#include "media/recorder.h"
#include "media/voice_analyser_window.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "users/classroom.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {

// Pictures of the shared button list.
constexpr int kPlayPicture = 7;        // Glosnik2
constexpr int kGlossaryPicture = 11;   // slownik2
constexpr int kComparePicture = 28;    // glos_maly
constexpr int kRevealPicture = 39;     // zd_sprawdz
constexpr int kNextPicture = 40;       // zd_ok_duzy
constexpr int kKnewItPicture = 41;     // zd_umiem
constexpr int kDidNotKnowPicture = 42; // zd_nie_umiem
constexpr int kAnalyserPicture = 57;   // analizator

// The microphone's looks.
constexpr int kMicrophoneNormal = 1;
constexpr int kMicrophoneOver = 2;
constexpr int kMicrophonePressed = 3;

// Where a dragged word stands from the pointer.
const QPoint kDragOffset(13, 10);

// Page and anchor in one string; FormShortCut appends it to the help folder's path.
const char* const kHelpAnchor = "h_comp.html#zda";

// Runs a function on the events of one object; returning true swallows the event.
class TEventHook : public QObject {
public:
    // The target is also the parent, so Qt deletes the hook together with the watched control and
    // no caller has to keep the pointer.
    TEventHook(QObject* target, std::function<bool(QEvent*)> hook)
        : QObject(target), m_hook(std::move(hook)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_hook(event); }

private:
    std::function<bool(QEvent*)> m_hook;
};

// Shared by the painted words, the dragged label, the answer field and the answer label. layOut
// measures with this font too, so the boxes fit the text that is drawn.
QFont wordFont() {
    return FontOf(QStringLiteral("Arial"), 14);
}

// The insertion mark: a thin upright bar with short serifs, 9x22.
QImage insertionMark() {
    QImage mark(9, 22, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn on it.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    // The strokes are two pixels thick and therefore keep one pixel away from the edges. The
    // picture's size must match the 9x22 geometry given to shape1.
    painter.drawLine(4, 1, 4, 20);
    painter.drawLine(1, 1, 7, 1);
    painter.drawLine(1, 20, 7, 20);
    return mark;
}

QLabel* boldLabel(QWidget* parent, int left, int top, int width, int height) {
    auto* label = new QLabel(parent);
    label->setGeometry(left, top, width, height);
    QFont font = FontOf(QStringLiteral("Arial"), 14);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    // Plain text, so that a character such as < in a course sentence is shown as it stands and not
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    return label;
}

} // namespace

// ---- The small controls -----------------------------------------------------------------------

TWordOutline::TWordOutline(QWidget* parent) : TShape(parent) {
    // The outline takes the press that picks its word up.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Without tracking Qt reports moves only while a button is down, and the screen needs plain
    // hovering to shift the outline from word to word.
    setMouseTracking(true);
}

void TWordOutline::mousePressEvent(QMouseEvent* event) {
    // An accepted press does not travel on to the parent widget.
    event->accept();
    if (OnMouseDown) OnMouseDown(event);
}

// The point is in the outline's own coordinates; the handler set by the screen converts it.
void TWordOutline::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

void TPressPicture::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (OnMouseDown) OnMouseDown(event->button());
}

void TPressPicture::mouseReleaseEvent(QMouseEvent* event) {
    // The screen's handler runs before the base class handles the release.
    if (OnMouseUp) OnMouseUp(event->button());
    TMImage::mouseReleaseEvent(event);
}

// ---- The screen -------------------------------------------------------------------------------

TZdaniaForm::TZdaniaForm(QWidget* parent) : TForm(800, 600, parent) {
    // Other windows reach the screen through this pointer; the destructor takes it back.
    Windows.ZdaniaForm = this;
    setObjectName(QStringLiteral("ZdaniaForm"));
    KeyPreview = true;
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    m_learnerFile = WritableDir() + "tmp1.wav";

    img_tlo = new TPressPicture(this);
    img_tlo->setObjectName(QStringLiteral("img_tlo"));
    img_tlo->setGeometry(0, 0, kPanelLeft, 600);
    img_tlo->OnMouseDown = [this](Qt::MouseButton) {
        // In click mode a press beside the words puts the picked word back.
        leaveKeyboard();
        if (!G.Settings.SentenceDragDrop && State.Picked() != 0) {
            State.CancelPick();
            shape1->hide();
            refreshWords();
        }
    };
    // The press handler above has run by the time of the click, so a picked word is already back
    // in its place when the recording plays.
    img_tlo->OnClick = [this] { img_tloClick(); };

    img_panel = new TImage(this);
    img_panel->setObjectName(QStringLiteral("img_panel"));
    img_panel->setGeometry(kPanelLeft, 0, 100, 600);

    // The tag is captured by value because OnClick runs long after the constructor has returned.
    const auto tab = [this](const char* name, int tag, int top) {
        auto* picture = new TImage(this);
        picture->setObjectName(QString::fromLatin1(name));
        picture->setGeometry(kPanelLeft, top, 100, 24);
        picture->setCursor(Qt::PointingHandCursor);
        picture->OnClick = [this, tag] { Image1Click(tag); };
        return picture;
    };
    Image1 = tab("Image1", 1, 66);
    Image2 = tab("Image2", 2, 91);
    Image3 = tab("Image3", 3, 116);

    lbl_info = new TMLabel(this);
    lbl_info->setObjectName(QStringLiteral("lbl_info"));
    lbl_info->setGeometry(32, 20, 640, 44);
    QFont infoFont = FontOf(QStringLiteral("Arial"), 12);
    infoFont.setBold(true);
    lbl_info->setFont(infoFont);
    lbl_info->setWordWrap(true);
    lbl_info->setTextFormat(Qt::PlainText);
    lbl_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_info->setText(QString::fromUtf8("Ułóż wyrazy w odpowiednim szyku."));
    lbl_info->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lbl_info->OnClick = [this] { lbl_infoClick(); };

    pb_tresc = new TContentBox(this);
    pb_tresc->setObjectName(QStringLiteral("pb_tresc"));
    pb_tresc->setGeometry(36, 152, 601, 121);
    pb_tresc->OnPaint = [this](QPainter& painter) { layOut(&painter); };
    pb_tresc->OnMouseMove = [this](QPoint point) { pb_trescMouseMove(point); };
    pb_tresc->OnMouseDown = [this](QPoint point) { pb_trescMouseDown(point); };
    // The words are one stop of the Tab walk; the keys within it are the screen's.
    pb_tresc->setFocusPolicy(Qt::TabFocus);
    new TEventHook(pb_tresc, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            wordsFocusChanged(event);
        // The event is only watched, so the box still does its own focus handling.
        return false;
    });
    pb_tresc->hide();
    // The answer does not depend on which word is asked about: once the sentence is answered no
    // word can be lifted.
    Keyboard.CanPick = [this](int) { return Tab == TZdMode::Puzzle && !State.Answered(); };
    // A word may go before any slot; it is first marked where it stands.
    Keyboard.PlacesOf = [this](int item) {
        return TKeyboardPlacement::TPlaces{State.SlotCount(), item};
    };

    Shape2 = new TWordOutline(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->Pen = QColor(0, 0, 160);
    Shape2->PenWidth = 1;
    Shape2->setCursor(Qt::PointingHandCursor);
    Shape2->OnMouseDown = [this](QMouseEvent* event) { Shape2MouseDown(event); };
    Shape2->OnMouseMove = [this](QPoint inOutline) {
        // The outline lies over the word and takes the moves meant for the box below, so the point
        // is carried over, through the form, into the box's coordinates.
        pb_trescMouseMove(pb_tresc->mapFrom(this, Shape2->mapTo(this, inOutline)));
    };
    Shape2->hide();

    shape1 = new TPressPicture(this);
    shape1->setObjectName(QStringLiteral("shape1"));
    shape1->setGeometry(0, 0, 9, 22);
    shape1->SetPicture(insertionMark());
    shape1->setCursor(Qt::PointingHandCursor);
    shape1->OnClick = [this] { shape1Click(); };
    shape1->hide();

    MLabel1 = new TDragWord(this);
    MLabel1->setObjectName(QStringLiteral("MLabel1"));
    MLabel1->setFont(wordFont());
    MLabel1->setTextFormat(Qt::PlainText);
    MLabel1->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    MLabel1->DragCursor = QCursor(Qt::PointingHandCursor);
    MLabel1->OnDragMove = [this](TDragWord* label, QPoint inLabel) {
        MLabel1DragMove(label->mapTo(this, inLabel));
    };
    MLabel1->OnEndDrag = [this](TDragWord* label, QPoint inLabel) {
        MLabel1EndDrag(label->mapTo(this, inLabel));
    };
    MLabel1->hide();

    // A little wider than the words, so that the mark before a line's first word shows.
    KeyMarks = new TPaintBox(this);
    KeyMarks->setObjectName(QStringLiteral("KeyMarks"));
    // For a word at x 0 the insertion bar starts at -7 and the focus frame at -4, so both fit in
    // the 8-pixel margin.
    KeyMarks->setGeometry(pb_tresc->geometry().adjusted(-8, -4, 8, 4));
    // The marks lie over the words, which must still receive the mouse.
    KeyMarks->setAttribute(Qt::WA_TransparentForMouseEvents);
    KeyMarks->OnPaint = [this](QPainter& painter) { paintKeyMarks(painter); };
    KeyMarks->hide();

    Memo2 = new QLineEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(32, 124, 601, 32);
    Memo2->setFont(wordFont());
    Memo2->hide();
    // Our filter sees the keys after the special-letter translator: filters installed later
    // run first.
    new TEventHook(Memo2, [this](QEvent* event) {
        // The type test has to come first: the cast is valid for key events alone.
        return event->type() == QEvent::KeyPress && memoKey(static_cast<QKeyEvent*>(event));
    });
    TSpecialLetterField::Install(Memo2);

    lbl_odp = new QLabel(this);
    lbl_odp->setObjectName(QStringLiteral("lbl_odp"));
    lbl_odp->setGeometry(32, 124, 601, 105);
    lbl_odp->setFont(wordFont());
    lbl_odp->setWordWrap(true);
    lbl_odp->setTextFormat(Qt::PlainText);
    lbl_odp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_odp->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lbl_odp->hide();

    lbl_1 = boldLabel(this, 32, 124, 620, 60);
    lbl_1->setObjectName(QStringLiteral("lbl_1"));
    lbl_1->hide();
    lbl_2 = boldLabel(this, 28, 188, 624, 60);
    lbl_2->setObjectName(QStringLiteral("lbl_2"));
    lbl_2->hide();

    btn_sprawdz = NewNamedImageButton(this, "btn_sprawdz", kCheckPicture, 717, 290);
    btn_sprawdz->OnClick = [this] { btn_sprawdzClick(); };
    btn_sprawdz_3 = NewNamedImageButton(this, "btn_sprawdz_3", kRevealPicture, 32, 260);
    btn_sprawdz_3->OnClick = [this] { btn_sprawdz_3Click(); };
    btn_sprawdz_3->hide();
    // Shares its place with btn_sprawdz_3; btn_sprawdz_3Click hides that one before this one
    // appears.
    btn_tak = NewNamedImageButton(this, "btn_tak", kKnewItPicture, 32, 260);
    btn_tak->OnClick = [this] { btn_takClick(); };
    btn_tak->hide();
    btn_nie = NewNamedImageButton(this, "btn_nie", kDidNotKnowPicture, 172, 260);
    btn_nie->OnClick = [this] { btn_nieClick(); };
    btn_nie->hide();
    btn_nastepne = NewNamedImageButton(this, "btn_nastepne", kNextPicture, 717, 340);
    btn_nastepne->OnClick = [this] { btn_nastepneClick(); };
    btn_nastepne->hide();

    btn_play = NewNamedImageButton(this, "btn_play", kPlayPicture, 714, 168);
    btn_play->setToolTip(QString::fromUtf8("Odtwórz nagranie"));
    btn_play->OnClick = [this] { btn_playClick(); };

    K_Nagraj = new TPressPicture(this);
    K_Nagraj->setObjectName(QStringLiteral("K_Nagraj"));
    K_Nagraj->setGeometry(752, 164, 40, 40);
    K_Nagraj->setCursor(Qt::PointingHandCursor);
    K_Nagraj->setToolTip(QStringLiteral("Nagrywanie"));
    K_Nagraj->SetPicture(MicrophonePicture(kMicrophoneNormal));
    K_Nagraj->OnMouseDown = [this](Qt::MouseButton button) { K_NagrajMouseDown(button); };
    K_Nagraj->OnMouseUp = [this](Qt::MouseButton button) { K_NagrajMouseUp(button); };
    // The hover looks give way while a recording is held, so that the pressed look stays even when
    // the pointer slides off the button.
    K_Nagraj->OnMouseEnter = [this] {
        if (!m_recordingHeld) K_Nagraj->SetPicture(MicrophonePicture(kMicrophoneOver));
    };
    K_Nagraj->OnMouseLeave = [this] {
        if (!m_recordingHeld) K_Nagraj->SetPicture(MicrophonePicture(kMicrophoneNormal));
    };

    k_play_nagrane = NewNamedImageButton(this, "k_play_nagrane", kComparePicture, 718, 214);
    k_play_nagrane->setToolTip(QString::fromUtf8("Porównaj nagrania"));
    k_play_nagrane->OnClick = [this] { k_play_nagraneClick(); };
    k_play_nagrane->hide();

    btn_analizator = NewNamedImageButton(this, "btn_analizator", kAnalyserPicture, 752, 210);
    btn_analizator->OnClick = [this] { btn_analizatorClick(); };

    btn_slownik = NewNamedImageButton(this, "btn_slownik", kGlossaryPicture, 733, 400);
    btn_slownik->setToolTip(QString::fromUtf8("Słownik"));
    btn_slownik->OnClick = [this] { btn_slownikClick(); };

    btn_exit = NewNamedImageButton(this, "btn_exit", kClosePicture, 776, 0);
    btn_exit->OnClick = [this] { btn_exitClick(); };

    const auto statLine = [this](const char* name, int top) {
        auto* label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(744, top, 50, 18);
        QFont font = FontOf(QStringLiteral("Arial"), 10);
        font.setBold(true);
        label->setFont(font);
        // On the side panel's dark rows.
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        return label;
    };
    L_Stat1 = statLine("L_Stat1", 460);
    L_Stat2 = statLine("L_Stat2", 480);
    L_Stat3 = statLine("L_Stat3", 500);
    L_Stat4 = statLine("L_Stat4", 520);

    nameControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kRecordingLimitMs);
    // The limit acts as the release of the button.
    connect(Timer1, &QTimer::timeout, this, [this] { K_NagrajMouseUp(Qt::LeftButton); });
}

void TZdaniaForm::nameControls() {
    // What a screen reader says of the controls whose words are only drawn in their pictures;
    // the others are named by their hints, set when the screen shows.
    SetSpokenName(img_tlo, "Tło: kliknięcie odtwarza nagranie",
                  "Background: a click plays the recording");
    SetSpokenName(shape1, "Wstaw wyraz tutaj", "Put the word here");
    SetSpokenName(btn_sprawdz, "Sprawdź", "Check");
    SetSpokenName(btn_sprawdz_3, "Pokaż zdanie", "Show the sentence");
    SetSpokenName(btn_tak, "Wiedziałem", "I knew it");
    SetSpokenName(btn_nie, "Nie wiedziałem", "I did not know it");
    SetSpokenName(btn_nastepne, "Dalej", "Next");
    SetSpokenName(btn_analizator, "Analizator mowy", "Voice analyser");
    SetSpokenName(btn_exit, 90); // the interface text of the close hint
    // The three conditions read Tab when they are called, so a tab change needs no update here.
    MarkAsTab(Image1, [this] { return Tab == TZdMode::Puzzle; });
    MarkAsTab(Image2, [this] { return Tab == TZdMode::Dictation; });
    MarkAsTab(Image3, [this] { return Tab == TZdMode::Translation; });
    // The Puzzle words are read in the order they stand, the sentence being built; while the
    // keyboard walks over them the box takes the focused word's name.
    SetSpokenName(pb_tresc, "Układanie zdania", "Putting the sentence in order");
    pb_tresc->PaintedItems = [this] { return puzzleWords(); };
}

// Gives the words with the boxes of the last layOut, in slot order, which is the sentence as it
// stands at the moment. Outside the Puzzle the list is empty.
std::vector<TPaintedItem> TZdaniaForm::puzzleWords() const {
    std::vector<TPaintedItem> items;
    if (Tab != TZdMode::Puzzle) return items;
    // Slots count from 1 and WordBoxes has an unused entry 0. The second bound covers the moment
    // when State already holds a longer sentence than the one last laid out.
    for (int k = 1; k <= State.SlotCount() && k < static_cast<int>(WordBoxes.size()); ++k) {
        const QString word = ForeignText(Trim(State.Slots()[static_cast<size_t>(k)]));
        if (word.isEmpty()) continue; // the place after the last word
        TPaintedItem item(word, WordBoxes[static_cast<size_t>(k)]);
        item.Selected = k == State.Picked();
        items.push_back(item);
    }
    return items;
}

TZdaniaForm::~TZdaniaForm() {
    // The pointer is cleared only while it still names this screen, so that destroying an old
    // screen does not unregister a newer one.
    if (Windows.ZdaniaForm == this) Windows.ZdaniaForm = nullptr;
}

// ---- Entry ------------------------------------------------------------------------------------

std::vector<TZdSentence> TZdaniaForm::sentencesOf(int package) const {
    // Package and sentence numbers both count from 1. An unknown package gives an empty list, and
    // a sentence number outside the course is skipped, so the result may be shorter than the
    // package's own list.
    std::vector<TZdSentence> sentences;
    if (package < 1 || package > static_cast<int>(Course._paczki.size())) return sentences;
    for (int number : Course._paczki[static_cast<size_t>(package - 1)].SentenceNumbers) {
        if (number < 1 || number > static_cast<int>(Course._zdania.size())) continue;
        const TZdanie& record = Course._zdania[static_cast<size_t>(number - 1)];
        TZdSentence sentence;
        sentence.Text = record.Variant1;
        sentence.Forms = {record.Variant1, record.Variant2, record.Variant3, record.Variant4};
        // Kept within the four slots of Forms: a count of 0 becomes 1 and a count of 6 becomes 4,
        // so FormCount - 1 can serve as an index.
        sentence.FormCount = std::clamp(record.VariantCount, 1, 4);
        sentence.Translation = record.Translation;
        sentence.Recording = record.Recording;
        sentences.push_back(std::move(sentence));
    }
    return sentences;
}

bool TZdaniaForm::Open(int package, char tabCode) {
    // Returns false for an unknown tab code or a package with no sentences; State has been loaded
    // by then all the same. Tab is cleared before Image1Click is called, because that method
    // ignores the tab that is already current and would store a touched one a second time.
    Package = package;
    // The tab left last was scored when the screen closed.
    Tab = TZdMode::None;
    std::vector<TZdSentence> sentences = sentencesOf(package);
    // Taken before the move below, after which the vector's contents can no longer be relied on.
    const size_t length = sentences.size();
    State.Load(std::move(sentences));
    const TZdMode mode = TZdaniaState::ModeOfTabCode(tabCode);
    if (mode == TZdMode::None) return false;
    if (length == 0) {
        TellLearner(QString::fromUtf8("Pakiet zdań nr %1 nie ma zdań.").arg(package));
        return false;
    }
    // Only the last package told about is remembered. Reopening package 3 straight away is silent,
    // but after a visit to another overlong package it is told again.
    if (length > static_cast<size_t>(kZdMaxSentences) && m_toldPackage != package) {
        m_toldPackage = package;
        TellLearner(QString::fromUtf8("Pakiet zdań nr %1 ma %2 zdań; ćwiczy się pierwsze %3.")
                        .arg(package)
                        .arg(length)
                        .arg(kZdMaxSentences));
    }
    // Image1Click turns the tag back into the mode, so opening the screen and clicking a tab take
    // the same path.
    Image1Click(mode == TZdMode::Puzzle ? 1 : mode == TZdMode::Dictation ? 2 : 3);
    return true;
}

// ---- Showing and closing ----------------------------------------------------------------------

void TZdaniaForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    // The class server may forbid the dictionary.
    btn_slownik->setVisible(!(G.RunMode == kNetworkMode && Classroom.DictionaryAllowed == 0));
    // The results of edition 2 have no Translation records; nor does the English edition
    // with interface language 2.
    Image3->setVisible(!(G.Edition == 2 || (G.Edition == 1 && G.LangNumber == 2)));

    // The texts are read again on every show, replacing the Polish hints from the constructor with
    // those of the current interface language.
    btn_play->setToolTip(FromCp1250(InterfaceText(45)));
    K_Nagraj->setToolTip(FromCp1250(InterfaceText(46)));
    k_play_nagrane->setToolTip(FromCp1250(InterfaceText(47)));
    btn_slownik->setToolTip(FromCp1250(InterfaceText(48)));
    Image1->setToolTip(FromCp1250(InterfaceText(49)));
    Image2->setToolTip(FromCp1250(InterfaceText(50)));
    Image3->setToolTip(FromCp1250(InterfaceText(51)));
    Memo2->setAccessibleName(InInterfaceLanguage("Twoja odpowiedź", "Your answer"));
    // The numbers' captions are drawn in the side panel; a screen reader says them.
    const std::pair<QLabel*, QString> captions[] = {
        {L_Stat1, InInterfaceLanguage("Dobrze", "Right")},
        {L_Stat2, InInterfaceLanguage("Źle", "Wrong")},
        {L_Stat3, InInterfaceLanguage("Wynik %", "Score %")},
        {L_Stat4, InInterfaceLanguage("Zostało", "Left to do")},
    };
    for (const auto& [label, caption] : captions)
        label->setAccessibleDescription(caption);
    Timer1->stop();

    Background = Random(2) + 1;
    loadBackground();
    img_panel->LoadFromFile(G.ProgramDir + "gfx_r\\pod_pasek.bmp");
    // The buttons measure their pictures again (the list is reloaded with the language).
    for (TTransparentButton* button :
         {btn_sprawdz, btn_sprawdz_3, btn_tak, btn_nie, btn_nastepne, btn_play, k_play_nagrane,
          btn_analizator, btn_slownik, btn_exit})
        button->FitToPicture();
    // The width is known only after FitToPicture; a picture 24 pixels wide puts the button at 776,
    // flush with the right edge.
    btn_exit->move(800 - btn_exit->width(), 0);
    K_Nagraj->SetPicture(MicrophonePicture(kMicrophoneNormal));
    m_learnerFile = WritableDir() + "tmp1.wav";

    // Open may have set up a Dictation while the screen was still invisible, and setUpDictation
    // then skips the focus. The test is isHidden, which tells whether the field itself was hidden,
    // whatever the state of its window.
    if (!Memo2->isHidden()) Memo2->setFocus();
}

void TZdaniaForm::FormClose() {
    // Stopped first, so that the recording limit cannot fire into a closed screen.
    Timer1->stop();
    if (m_recordingHeld) {
        // Cleared before the recorder stops, so that a late release of the button finds nothing to
        // finish.
        m_recordingHeld = false;
        FixedFileRecorder().StopAndSave();
    }
    MLabel1->hide(); // a drag in progress lets the mouse go
    leaveKeyboard();
    ClosePlayback();
    // Storing comes before the learner's files are written, so that the new result can go with
    // them. Tab keeps its value here; Open clears it, which keeps the same score from being stored
    // again at the next visit.
    if (Tab != TZdMode::None && State.Touched()) storeTab();
    // Both files are written on every close.
    SaveLearnerFiles();
    // FormShow loads both pictures again, so they need not be kept while the screen is closed.
    img_tlo->Clear();
    img_panel->Clear();
}

void TZdaniaForm::loadBackground() {
    // The number is part of the file's name: background 2 is Zdania2.jpg.
    img_tlo->LoadFromFile(G.MediaDir + "Zdania\\Zdania" + std::to_string(Background) + ".jpg");
}

// ---- Storing ----------------------------------------------------------------------------------

void TZdaniaForm::storeTab() {
    // The type of a tab's record is its code's byte: '2' 50, '3' 51, '4' 52.
    const int type = static_cast<unsigned char>(TZdaniaState::TabCodeOf(Tab));
    // Both callers first check that there is a tab and that it was touched, so a tab merely looked
    // at leaves no result.
    StoreUnitResult(State.Score(), Lesson.LessonKey, type, TZdaniaState::TabNumberOf(Tab), 0,
                    State.Completed());
}

// ---- Tabs -------------------------------------------------------------------------------------

void TZdaniaForm::Image1Click(int tag) {
    const TZdMode mode = tag == 1   ? TZdMode::Puzzle
                         : tag == 2 ? TZdMode::Dictation
                         : tag == 3 ? TZdMode::Translation
                                    : TZdMode::None;
    // A click on the current tab must do nothing: going on would store it and start it over,
    // losing the learner's progress.
    if (mode == TZdMode::None || mode == Tab) return;
    int k = 1;
    // All three tabs get their plain picture before the clicked one gets its own. For tag 2 that
    // is dial_1, dial_2 and dial_3, and then dial_2a over the second.
    for (TImage* picture : {Image1, Image2, Image3})
        picture->LoadFromFile(G.ProgramDir + "but_r\\zakl\\dial_" + std::to_string(k++) + ".bmp");
    TImage* clicked = tag == 1 ? Image1 : tag == 2 ? Image2 : Image3;
    clicked->LoadFromFile(G.ProgramDir + "but_r\\zakl\\dial_" + std::to_string(tag) + "a.bmp");

    // The tab left is scored; nothing of its progress survives the switch.
    if (Tab != TZdMode::None && State.Touched()) storeTab();
    SaveLearnerFiles();

    // Changed only after storeTab, which still needs the old Tab and the old State. StartTab then
    // prepares State before the statistics and the sentence are read from it.
    Tab = mode;
    State.StartTab(mode);
    showStatistics();
    setUpSentence();
}

// ---- Setting a sentence up --------------------------------------------------------------------

void TZdaniaForm::setUpSentence() {
    // Reached both from a tab change and from moving on to the next sentence; State must already
    // stand on the sentence to be shown.
    switch (Tab) {
    case TZdMode::Dictation:
        setUpDictation();
        break;
    case TZdMode::Puzzle:
        setUpPuzzle();
        break;
    case TZdMode::Translation:
        setUpTranslation();
        break;
    case TZdMode::None:
        break;
    }
}

void TZdaniaForm::hideAnswerControls() {
    // Clears what any of the three tabs may have left on the screen, so each set-up method shows
    // just what it needs. The keyboard is left first, so that a word it holds is put back before
    // the words disappear.
    leaveKeyboard();
    for (QWidget* control :
         std::initializer_list<QWidget*>{Memo2, lbl_odp, pb_tresc, Shape2, shape1, MLabel1, lbl_1,
                                         lbl_2, btn_sprawdz, btn_sprawdz_3, btn_tak, btn_nie})
        control->hide();
}

void TZdaniaForm::showInfo(int text, bool red) {
    lbl_info->setText(FromCp1250(InterfaceText(text)));
    // The colour is set for black as well, or the red of a wrong answer would stay on into the
    // next sentence's instruction.
    lbl_info->setStyleSheet(red ? QStringLiteral("color: #ff0000; background: transparent;")
                                : QStringLiteral("color: black; background: transparent;"));
}

void TZdaniaForm::setUpDictation() {
    HelpAnchor = kHelpAnchor;
    Timer1->stop();
    // A recording made for the previous sentence would be compared with the wrong model, so the
    // learner has to record anew before the compare button returns.
    Recorded = false;
    k_play_nagrane->hide();
    hideAnswerControls();
    showInfo(18, false);
    btn_sprawdz->show();
    Memo2->clear();
    // The first form's length plus 25 leaves room for longer forms and for slips: a first form of
    // 40 allows 65 characters.
    Memo2->setMaxLength(static_cast<int>(State.Current().Forms[0].size()) + 25);
    Memo2->show();
    // An invisible window is left alone here; FormShow gives the focus when the screen appears.
    if (isVisible()) Memo2->setFocus();
    playModel();
}

void TZdaniaForm::setUpPuzzle() {
    HelpAnchor = kHelpAnchor;
    Recorded = false;
    k_play_nagrane->hide();
    hideAnswerControls();
    showInfo(19, false);
    btn_sprawdz->show();
    pb_tresc->show();
    // The keyboard walks over words, so it is told the word count, while its places are counted in
    // slots, which include the one after the last word.
    Keyboard.Reset(State.WordCount());
    // Lays the new sentence out at once; until then WordBoxes still describes the previous one.
    refreshWords();
    playModel();
}

void TZdaniaForm::setUpTranslation() {
    HelpAnchor = kHelpAnchor;
    hideAnswerControls();
    // Both texts are filled in while their labels are hidden. The learner first hears the
    // sentence, and btn_sprawdz_3Click then reveals them.
    lbl_1->setText(ForeignText(State.Current().Text));
    lbl_2->setText(FromCp1250(State.Current().Translation));
    btn_sprawdz_3->show();
    showInfo(20, false);
    playModel();
}

// ---- Statistics and the score window ----------------------------------------------------------

void TZdaniaForm::showStatistics() {
    // The score window copies its figures from these labels, not from State, so this must run
    // after each judged answer and before that window opens.
    L_Stat1->setText(QString::number(State.Right()));
    L_Stat2->setText(QString::number(State.Wrong()));
    L_Stat3->setText(QString::number(State.ShownPercent()));
    L_Stat4->setText(QString::number(State.StillToSolve()));
}

void TZdaniaForm::openScoreWindow(const QString& fourthLine, bool fromExit) {
    TForm25* window = Windows.Form25;
    if (!window) {
        // With no score window to ask in, leaving goes ahead at once, while a finished exercise
        // simply stays on the screen.
        if (fromExit) Close();
        return;
    }
    window->l_Stat1->setText(L_Stat1->text());
    window->L_Stat2->setText(L_Stat2->text());
    window->L_Stat3->setText(L_Stat3->text());
    window->L_stat4->setText(fourthLine);
    // After a finished exercise the check button goes at once, so even a learner who returns to
    // the screen cannot check again, by mouse or by Enter. On the way out it is hidden only when
    // leaving is confirmed.
    if (!fromExit) btn_sprawdz->hide();
    // Reset before showing, so that the 1 of an earlier visit is not taken as the answer and
    // closing the window without a choice means going back.
    window->Tag = 0;
    window->K_wroc->show();
    window->ShowModal();
    if (window->Tag != 1) return;
    if (fromExit) btn_sprawdz->hide();
    // The result is not stored here; FormClose does that.
    Close();
}

// ---- Checking ---------------------------------------------------------------------------------

void TZdaniaForm::btn_sprawdzClick() {
    // One button has two jobs, told apart by whether the sentence has been answered. A first press
    // checks the answer; the next moves on.
    State.Touch();
    if (State.Answered()) {
        // After a check the button moves on.
        if (State.Right() < State.SentenceCount()) {
            // The tab goes on until the right answers equal the sentences: with 10 sentences and 9
            // right another one follows, and at 10 the score window opens.
            State.NextSentence();
            setUpSentence();
        } else {
            openScoreWindow(QString(), false);
        }
        return;
    }
    if (Tab == TZdMode::Dictation)
        checkDictation();
    else if (Tab == TZdMode::Puzzle)
        checkPuzzle();
}

void TZdaniaForm::checkDictation() {
    // The typed text is turned into the course's own bytes first, the form in which State keeps
    // the sentences.
    const bool right = State.CheckDictation(ForeignBytes(Memo2->text()));
    showInfo(right ? 78 : 79, !right);
    const TZdSentence& sentence = State.Current();
    // The answer shown is the last of the valid forms: a FormCount of 3 picks index 2. It is shown
    // after a right answer too, even if the learner wrote another form.
    const int last = std::clamp(sentence.FormCount, 1, 4);
    lbl_odp->setText(ForeignText(Trim(sentence.Forms[static_cast<size_t>(last - 1)])));
    Memo2->hide();
    lbl_odp->show();
    showStatistics();
    if (!right) afterWrongAnswer();
}

void TZdaniaForm::checkPuzzle() {
    // Read before the check, so that the learner's order is kept whatever checking does to State.
    const std::string built = State.BuiltSentence();
    const bool right = State.CheckPuzzle();
    showInfo(right ? 76 : 77, !right);
    // A right answer stays in the order the learner built; a wrong one is replaced by the course's
    // sentence.
    lbl_odp->setText(ForeignText(right ? built : Trim(State.Current().Text)));
    leaveKeyboard();
    // leaveKeyboard puts back only a word held by the keyboard; this covers one picked with the
    // mouse.
    State.CancelPick();
    hideMoveMarks();
    pb_tresc->hide();
    lbl_odp->show();
    showStatistics();
    if (!right) afterWrongAnswer();
}

void TZdaniaForm::afterWrongAnswer() {
    // The first wrong answer tells where the right one is shown; then the hint is spent.
    if (!G.Settings.SentenceHintPending) return;
    // Dictation and Puzzle share this flag, so a hint given in one is not repeated in the other.
    G.Settings.SentenceHintPending = false;
    ShowMessage(InterfaceText(80));
}

// ---- Translation ------------------------------------------------------------------------------

void TZdaniaForm::btn_sprawdz_3Click() {
    // Looking at the answer already counts as work on the tab, so leaving now leads through the
    // score window.
    State.Touch();
    btn_sprawdz_3->hide();
    lbl_1->show();
    lbl_2->show();
    btn_tak->show();
    btn_nie->show();
}

void TZdaniaForm::btn_takClick() {
    // Judged first, because btn_nastepneClick decides from the new count whether the tab is
    // finished.
    State.JudgeTranslation(true);
    showStatistics();
    // After the last sentence the score window opens without another set-up, so the buttons must
    // go here; left standing, they would let the same sentence be judged twice.
    btn_tak->hide();
    btn_nie->hide();
    btn_nastepneClick();
}

void TZdaniaForm::btn_nieClick() {
    // Keeps the order of btn_takClick: judge, refresh the figures, remove the buttons, move on.
    State.JudgeTranslation(false);
    showStatistics();
    btn_tak->hide();
    btn_nie->hide();
    btn_nastepneClick();
}

void TZdaniaForm::btn_nastepneClick() {
    // The end is reached when all are right: with 8 right out of 10 the next sentence follows.
    if (State.Right() == State.SentenceCount()) {
        openScoreWindow(QString(), false);
        return;
    }
    State.NextSentence();
    setUpSentence();
}

// ---- The Puzzle words -------------------------------------------------------------------------

void TZdaniaForm::layOut(QPainter* painter) {
    // Measures the words and, given a painter, also draws them. Both uses share one loop, so the
    // boxes tested for hits cannot drift from the words on the screen.
    const QFont font = wordFont();
    const QFontMetrics metrics(font);
    if (painter) {
        painter->setFont(font);
        painter->setBrush(Qt::NoBrush);
    }
    const int slotCount = State.SlotCount();
    // Entry 0 stays empty so that boxes and slots share their numbers: 5 slots make 6 entries.
    WordBoxes.assign(static_cast<size_t>(slotCount) + 1, QRect());
    const int width = pb_tresc->width();
    int x = 0;
    int y = 0;
    for (int k = 1; k <= slotCount; ++k) {
        const QString word = ForeignText(State.Slots()[static_cast<size_t>(k)]);
        const QString shown = word + QStringLiteral("  ");
        // The two blanks count when a line is broken. At x 560, a word of 37 pixels with blanks of
        // 8 reaches 605, past the box's 601, and wraps although the word alone would end at 597.
        const int advance = metrics.horizontalAdvance(shown);
        // A word wider than the box stays on its line rather than leaving an empty one.
        if (x > 0 && x + advance > width) {
            x = 0;
            y += kLineStep;
        }
        // The box leaves the blanks out, so a pointer between two words is on neither of them.
        WordBoxes[static_cast<size_t>(k)] =
            QRect(x, y, metrics.horizontalAdvance(word), metrics.height());
        if (painter) {
            painter->setPen(k == State.Picked() ? QColor(Qt::gray) : QColor(Qt::black));
            // Qt takes the baseline as y, so the ascent is added to make the text's top meet the
            // top of its box.
            painter->drawText(x, y + metrics.ascent(), shown);
        }
        x += advance;
    }
}

void TZdaniaForm::refreshWords() {
    // The boxes are wanted at once for hit-testing, not at the next paint.
    layOut(nullptr);
    pb_tresc->update();
}

int TZdaniaForm::SlotAt(QPoint point) const {
    // Expects a point in the coordinates of pb_tresc. The far edges count as inside: a box at x 40
    // with width 30 answers from 40 to 70, one pixel more than QRect::contains would.
    for (int k = 1; k < static_cast<int>(WordBoxes.size()); ++k) {
        const QRect& box = WordBoxes[static_cast<size_t>(k)];
        if (point.x() >= box.x() && point.x() <= box.x() + box.width() && point.y() >= box.y() &&
            point.y() <= box.y() + box.height())
            return k;
    }
    // Slots start at 1, which leaves 0 free to mean that no word was hit.
    return 0;
}

void TZdaniaForm::hideMoveMarks() {
    shape1->hide();
    Shape2->hide();
    MLabel1->hide();
}

void TZdaniaForm::showOutlineAt(int slot) {
    // The slot must have a box, so callers pass a non-zero result of SlotAt. The outline is a
    // child of the form, hence the shift by the position of pb_tresc: with that at 36, a box at 50
    // of width 40 gets an outline from 83 to 128, around a word from 86 to 126.
    const QRect& box = WordBoxes[static_cast<size_t>(slot)];
    Shape2->setGeometry(pb_tresc->x() + box.x() - 3, pb_tresc->y() + box.y(), box.width() + 5,
                        box.height() + 2);
    // The Tag tells Shape2MouseDown which word was pressed.
    Shape2->Tag = slot;
    Shape2->show();
    Shape2->raise();
}

void TZdaniaForm::showMarkBefore(int slot) {
    const QRect& box = WordBoxes[static_cast<size_t>(slot)];
    // The mark is 9 pixels wide, so it ends exactly where the word's box begins.
    shape1->move(pb_tresc->x() + box.x() - 9, pb_tresc->y() + box.y() - 1);
    // The slot goes along with the mark: shape1Click and MLabel1EndDrag read it from here instead
    // of searching for it again.
    shape1->Tag = slot;
    shape1->show();
    shape1->raise();
}

void TZdaniaForm::pb_trescMouseMove(QPoint point) {
    if (Tab != TZdMode::Puzzle || State.Answered()) return;
    const int slot = SlotAt(point);
    // In click mode no outline appears while a word is picked: it would take the press that has to
    // reach the box as a drop.
    if (G.Settings.SentenceDragDrop || State.Picked() == 0) {
        // The empty place after the last word cannot be picked up, so it gets no outline, yet a
        // word may be put there and the mark below does show before it.
        if (slot != 0 && !Trim(State.Slots()[static_cast<size_t>(slot)]).empty())
            showOutlineAt(slot);
        else
            Shape2->hide();
    }
    // Off the words the mark stays where it last stood, so that the pointer can travel to it and
    // click it.
    if (State.Picked() != 0 && slot != 0) showMarkBefore(slot);
}

void TZdaniaForm::pb_trescMouseDown(QPoint point) {
    // Comes before the test of Picked, so that a word held by the keyboard is put back and not
    // dropped by this press.
    leaveKeyboard();
    // This is the second press of click mode. In drag mode the drop arrives through
    // MLabel1EndDrag.
    if (G.Settings.SentenceDragDrop || State.Picked() == 0 || State.Answered()) return;
    const int slot = SlotAt(point);
    // A click beside the words keeps the word picked.
    if (slot == 0) return;
    State.DropOn(slot);
    hideMoveMarks();
    refreshWords();
}

void TZdaniaForm::shape1Click() {
    if (G.Settings.SentenceDragDrop || State.Picked() == 0 || State.Answered()) return;
    // The mark stands before its slot: a click on it is a click on that slot.
    State.DropOn(shape1->Tag);
    hideMoveMarks();
    refreshWords();
}

void TZdaniaForm::Shape2MouseDown(QMouseEvent* event) {
    leaveKeyboard();
    // Any button counts as touching the exercise, though the right one picks nothing up.
    State.Touch();
    if (event->button() == Qt::RightButton) return;
    const int slot = Shape2->Tag;
    // Bounded by the words and not by the slots, which also hold the place after the last word.
    if (slot < 1 || slot > State.WordCount()) return;
    Shape2->hide();
    State.Pick(slot);
    if (G.Settings.SentenceDragDrop) {
        const QPoint pointer = Shape2->mapTo(this, event->position().toPoint());
        MLabel1->setText(ForeignText(State.Slots()[static_cast<size_t>(slot)]));
        MLabel1->adjustSize();
        MLabel1->move(pointer + kDragOffset);
        MLabel1->show();
        MLabel1->raise();
        refreshWords();
        // The drag is told where the pointer stands as seen from the label. A pointer at (100,
        // 200) puts the label at (113, 210), which gives (-13, -10).
        MLabel1->BeginDrag(pointer - MLabel1->pos());
        return;
    }
    // In click mode the word just turns grey and waits for the press that drops it or puts it
    // back.
    refreshWords();
}

void TZdaniaForm::MLabel1DragMove(QPoint inForm) {
    // The word follows over the left side: the background, the words and the marks.
    if (!img_tlo->geometry().contains(inForm)) return;
    MLabel1->move(inForm + kDragOffset);
    if (const int slot = SlotAt(inForm - pb_tresc->pos())) showMarkBefore(slot);
}

void TZdaniaForm::MLabel1EndDrag(QPoint inForm) {
    int slot = 0;
    // The mark is tried before the words because it stands to the left of its slot's box, where
    // SlotAt would not answer with that slot.
    if (!shape1->isHidden() && shape1->geometry().contains(inForm))
        slot = shape1->Tag;
    else if (img_tlo->geometry().contains(inForm))
        slot = SlotAt(inForm - pb_tresc->pos());
    if (slot != 0)
        State.DropOn(slot);
    else
        State.CancelPick();
    hideMoveMarks();
    refreshWords();
}

// ---- The Puzzle words by keyboard ------------------------------------------------------------

bool TZdaniaForm::puzzleKey(QKeyEvent* key) {
    // The words take keys only while they have the focus, so the same keys keep their usual
    // meaning elsewhere on the screen.
    if (QApplication::focusWidget() != pb_tresc || Tab != TZdMode::Puzzle || State.Answered())
        return false;
    const std::optional<TPlacementStep> step =
        Keyboard.PressQtKey(key->key(), key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Tab past the ends goes on to Qt's walk; a key that means nothing here (Enter with no
    // word held checks) goes on to the screen's keys.
    if (!step) return false;
    keyboardStep(*step);
    return true;
}

void TZdaniaForm::keyboardStep(const TPlacementStep& step) {
    // Turned on by every keyboard step and off by leaveKeyboard, so the marks do not appear for a
    // learner who uses the mouse.
    m_keyboardShown = true;
    switch (step.Kind) {
    case TPlacementStep::PickedUp:
        // As a press on the word's outline does.
        State.Touch();
        State.Pick(step.Item);
        refreshWords();
        break;
    case TPlacementStep::Placed: {
        // As a drop on the slot does; the focus follows the word to where it went.
        const int from = step.Item;
        const int before = step.Target;
        State.DropOn(before);
        hideMoveMarks();
        refreshWords();
        // Lifting a word moves those after it one place down. Word 2 put before 5 ends up at 4,
        // and word 4 put before 2 ends up at 2. Put before itself or before its right neighbour,
        // it stays where it was.
        Keyboard.FocusItem(before < from ? before : before > from + 1 ? before - 1 : from);
        break;
    }
    case TPlacementStep::PutBack:
        State.CancelPick();
        refreshWords();
        break;
    // A mere move of the focus changes nothing in State; the new name and the marks below are
    // enough.
    default:
        break;
    }
    // The box takes the focused word's name so that a screen reader speaks the word; with no word
    // focused the name is left alone.
    if (const int k = Keyboard.Focused())
        pb_tresc->setAccessibleName(ForeignText(Trim(State.Slots()[static_cast<size_t>(k)])));
    showKeyMarks();
}

void TZdaniaForm::wordsFocusChanged(QEvent* event) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::FocusIn) {
        // Only the Tab key begins a walk over the words. A click, or a window becoming active
        // again, leaves the keyboard's position as it was.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return;
        Keyboard.Enter(reason == Qt::TabFocusReason);
        // Sent through keyboardStep as a plain move, so that the first word is named and framed
        // like the later ones.
        keyboardStep({TPlacementStep::FocusMoved, Keyboard.Focused(), 0});
        return;
    }
    // The focus only lent to another window (a message) comes back to the same word.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) leaveKeyboard();
}

void TZdaniaForm::leaveKeyboard() {
    // Cancels a pick only if the keyboard holds it; a mouse pick is left to the caller. The
    // question must come before the focus is cleared below.
    if (Keyboard.Holding()) {
        State.CancelPick();
        refreshWords();
    }
    // Item 0 stands for no word.
    Keyboard.FocusItem(0);
    m_keyboardShown = false;
    showKeyMarks();
}

void TZdaniaForm::showKeyMarks() {
    const bool shown = m_keyboardShown && Keyboard.Focused() != 0 && !pb_tresc->isHidden();
    KeyMarks->setVisible(shown);
    if (!shown) return;
    // Raised again each time because the outline, the insertion mark and the dragged word raise
    // themselves too.
    KeyMarks->raise();
    KeyMarks->update();
}

QRect TZdaniaForm::KeyboardFrame() const {
    const int k = Keyboard.Focused();
    // An empty rectangle means there is nothing to draw; the upper bound guards against a focus
    // beyond the words last laid out.
    if (!m_keyboardShown || k < 1 || k >= static_cast<int>(WordBoxes.size())) return {};
    const QRect box = WordBoxes[static_cast<size_t>(k)].translated(pb_tresc->pos());
    return box.adjusted(-4, -1, 4, 2);
}

QRect TZdaniaForm::InsertionBar() const {
    const int t = Keyboard.Target();
    if (!m_keyboardShown || !Keyboard.Holding() || t < 1 || t >= static_cast<int>(WordBoxes.size()))
        return {};
    // In the blanks before slot t, left of where its focus frame would stand.
    const QRect box = WordBoxes[static_cast<size_t>(t)].translated(pb_tresc->pos());
    // Three pixels wide from -7, the bar covers -7 to -5 and ends just short of the focus frame,
    // which starts at -4.
    return QRect(box.x() - 7, box.y(), 3, box.height());
}

void TZdaniaForm::paintKeyMarks(QPainter& painter) {
    // Both rectangles are in the form's coordinates, while the painter starts at the corner of
    // KeyMarks.
    const QPoint origin = KeyMarks->pos();
    if (const QRect frame = KeyboardFrame(); !frame.isEmpty())
        DrawKeyboardFocus(painter, frame.translated(-origin));
    if (const QRect bar = InsertionBar(); !bar.isEmpty())
        DrawInsertionMark(painter, bar.translated(-origin));
}

// ---- Playing and recording --------------------------------------------------------------------

std::string TZdaniaForm::ModelRecording() const {
    // Reads the current sentence, so a package with no sentences has to be ruled out first, as
    // playModel does.
    return G.MediaDir + "bsgram\\" + State.Current().Recording;
}

void TZdaniaForm::playModel() {
    if (State.SentenceCount() == 0) return;
    PlaySound(ModelRecording(), false);
}

void TZdaniaForm::playBoth() {
    // The learner's recording goes first and the model follows, so that the right version is heard
    // last.
    PlaySound(LearnerRecording(), true);
    playModel();
}

void TZdaniaForm::btn_playClick() {
    playModel();
}

void TZdaniaForm::img_tloClick() {
    // The background works as a large play button only while the real one is not hidden.
    if (!btn_play->isHidden()) playModel();
}

void TZdaniaForm::K_NagrajMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    m_recordingHeld = true;
    K_Nagraj->SetPicture(MicrophonePicture(kMicrophonePressed));
    // Cleared at the start, because the release handler ignores a release while Recorded is set.
    Recorded = false;
    // The player may still have the learner's file open from the last release, and the new
    // recording is saved under the same name.
    if (Windows.MediaPlayer1) Windows.MediaPlayer1->Close();
    Timer1->start(kRecordingLimitMs);
    FixedFileRecorder().StartRecording();
}

void TZdaniaForm::K_NagrajMouseUp(Qt::MouseButton button) {
    Timer1->stop();
    // The time limit and the real release both end here, and whichever comes first does the work.
    // If the limit fires while the button is down, the later release finds m_recordingHeld cleared
    // and returns.
    if (Recorded || button != Qt::LeftButton || !m_recordingHeld) return;
    m_recordingHeld = false;
    K_Nagraj->SetPicture(MicrophonePicture(kMicrophoneNormal));
    // Nothing was recorded (no microphone, or it would not start): the learner was told, and
    // an older recording must not be played as this one.
    if (!FixedFileRecorder().StopAndSave()) return;
    m_learnerFile = WritableDir() + "tmp1.wav";
    // Stays 0 when there is no player or the file will not open, and then counts as a recording
    // that is too short.
    int length = 0;
    if (TMediaPlayer* player = Windows.MediaPlayer1) {
        player->FileName = m_learnerFile;
        if (player->Open()) length = player->Length();
    }
    if (length >= kShortestRecordingMs) {
        Recorded = true;
        k_play_nagrane->show();
    } else {
        ShowMessage(InterfaceText(81));
    }
    // Played after a recording that was too short as well, though the compare button is then not
    // offered.
    playBoth();
}

void TZdaniaForm::k_play_nagraneClick() {
    playBoth();
}

void TZdaniaForm::btn_analizatorClick() {
    if (!Windows.WavWievForm) {
        ShowNotAvailable();
        return;
    }
    Windows.WavWievForm->Open(ModelRecording());
}

void TZdaniaForm::btn_slownikClick() {
    ShowMessage(InterfaceText(107));
}

void TZdaniaForm::btn_exitClick() {
    // A tab the learner did not touch has no score to show, so the screen closes without asking.
    if (Tab != TZdMode::None && State.Touched()) {
        // On the way out the fourth line carries the number of sentences. Whether the screen then
        // closes is decided in openScoreWindow.
        openScoreWindow(QString::number(State.SentenceCount()), true);
        return;
    }
    Close();
}

// ---- Keys -------------------------------------------------------------------------------------

void TZdaniaForm::showWrongAnswer() {
    const std::string wrong = Trim(State.WrongAnswer());
    // With no wrong answer to show, the call does nothing and gives no message.
    if (wrong.empty() || !Windows.Form6) return;
    Windows.Form6->L_Odp->setText(ForeignText(wrong));
    // The window is not modal and may still be open behind this one, so besides being shown it is
    // raised and activated.
    Windows.Form6->show();
    Windows.Form6->raise();
    Windows.Form6->activateWindow();
}

void TZdaniaForm::lbl_infoClick() {
    if (State.Answered()) showWrongAnswer();
}

bool TZdaniaForm::FormShortCut(QKeyEvent* key) {
    // Asked first, so that the word being moved has the first claim on a key.
    if (puzzleKey(key)) return true;
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + "Htm_r\\" + HelpAnchor);
        return true;
    }
    if (key->key() == Qt::Key_F4) {
        // The remainder brings the last background back to 1 and otherwise moves one on: from 1 to
        // 2, from 2 to 3.
        Background = Background % kBackgroundCount + 1;
        loadBackground();
        return true;
    }
    return false;
}

bool TZdaniaForm::FormKeyDown(QKeyEvent* key) {
    if (key->key() == Qt::Key_W && key->modifiers().testFlag(Qt::ControlModifier)) {
        playModel();
        return true;
    }
    // Enter stands for the check button and depends on it: in Translation, or once the exercise is
    // finished, that button is hidden and Enter does nothing here.
    if (IsEnterKey(key) && !btn_sprawdz->isHidden()) {
        btn_sprawdzClick();
        return true;
    }
    if (key->key() == Qt::Key_F5) {
        // Unlike a click on lbl_info, this does not ask whether the current sentence has been
        // answered; it shows whatever wrong answer State holds.
        showWrongAnswer();
        return true;
    }
    return false;
}

bool TZdaniaForm::memoKey(QKeyEvent* key) {
    // Any key pressed in the field counts as touching the exercise, even an arrow that changes no
    // text.
    State.Touch();
    // Swallowed so that the field does nothing of its own with Enter; checking belongs to
    // FormKeyDown.
    if (IsEnterKey(key)) return true;
    // A Ctrl stroke the special-letter translator did not turn into a letter types nothing
    // (nor pastes, nor selects); Ctrl+Alt is AltGr, the Polish letters.
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    // The range covers the Latin-1 keys. Arrows, Home and Backspace have much higher codes, so
    // Ctrl+Left still moves by a word while Ctrl+V is swallowed.
    const bool character = key->key() >= Qt::Key_Space && key->key() <= Qt::Key_ydiaeresis;
    return ctrl && character;
}
