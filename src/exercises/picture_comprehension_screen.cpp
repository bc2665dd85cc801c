/*
 * Runs the picture-comprehension exercise on screen. The constructor builds the widgets once, Open
 * loads an exercise into State and prepares its first item, and each picture click goes to
 * State.Click, whose answer decides which marks, texts and buttons appear. The next button asks
 * State.Next for another item or closes the window; closing stores the result and opens the score
 * window. m_shown and m_pausing tie the timed pause after a wrong click to the item it began on.
 * Open comes before the show, since FormShow sets up only the background, hint and buttons and
 * loads no item.
 */
#include "exercises/picture_comprehension_screen.h"

#include "base/display_scale.h"
#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "exercises/score_window.h"
#include "exercises/unit_results.h"
#include "lessons/dispatcher.h"
#include "media/media_messages.h"
#include "media/media_player.h"
#include "media/playback.h"
#include "media/voice_analyser_window.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// Pictures of the shared button list.
constexpr int kNextPicture = 45;     // next
constexpr int kPlayPicture = 49;     // rozum_graj
constexpr int kAnalyserPicture = 57; // analizator

// Pixels on the 800 x 600 form: the pictures span 81 to 241, 321 to 481 and 559 to 719 across, and
// 130 to 330 down, which leaves 40 pixels and more above them for a mark.
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 200;
constexpr int kPictureTop = 130;
constexpr int kPictureLefts[] = {81, 321, 559};

const char* const kHelpPage = "Htm_r\\h_comp.html#zdj";

// The disc is inset by 2 pixels so that its outline is not cut at the edge: at size 40 it spans 2
// to 38. The points of the tick and the cross are fixed for that size and do not follow kMarkSize,
// so a new size needs new points.
QImage answerMark(const QColor& colour, bool right) {
    const int size = TRozumienieForm::kMarkSize;
    QImage image = TransparentPicture(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (right) {
        p.drawPolyline(QPolygonF({QPointF(11, 21), QPointF(17, 27), QPointF(29, 13)}));
    } else {
        p.drawLine(QPointF(13, 13), QPointF(27, 27));
        p.drawLine(QPointF(27, 13), QPointF(13, 27));
    }
    return image;
}

// The label starts hidden, and img_Click shows it once the item has left the round. Plain text
// format keeps a "<" in the course text from being read as markup.
QLabel* textLabel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, height);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    label->hide();
    return label;
}

// The shown name of exercise n, for what the learner is told.
QString exerciseName(const TKursCwicz& exercise) {
    // Falls back to the raw name when DisplayName leaves nothing, so that the message still tells
    // which exercise is meant.
    const std::string shown = DisplayName(exercise.Name);
    return FromCp1250(shown.empty() ? exercise.Name : shown);
}

} // namespace

// Drawn at the first call and kept for the rest of the run, so the returned reference stays valid
// and later calls cost nothing.
const QImage& PictureRightMark() {
    static const QImage mark = answerMark(QColor(0x2E, 0x9E, 0x4F), true);
    return mark;
}

const QImage& PictureWrongMark() {
    static const QImage mark = answerMark(QColor(0xD3, 0x2F, 0x2F), false);
    return mark;
}

// ---- A picture --------------------------------------------------------------------------------

void TPicturePlace::paintEvent(QPaintEvent*) {
    // Without a picture nothing is drawn. Otherwise it is centred at its own size: one 140 wide in
    // a place 160 wide starts at x = 10, while one 200 wide starts at -20 and loses 20 pixels on
    // either side.
    const QImage& picture = Picture();
    if (picture.isNull()) return;
    QPainter painter(this);
    SmoothWhenScaled(painter);
    painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

// ---- The screen -------------------------------------------------------------------------------

TRozumienieForm::TRozumienieForm(QWidget* parent) : TForm(800, 600, parent) {
    Windows.RozumienieForm = this;
    setObjectName(QStringLiteral("RozumienieForm"));
    setAutoFillBackground(true);
    // Auto fill paints with the Window colour, so the form is black beneath the background
    // picture.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    WrongPause = [](int ms) { WaitMs(ms); };

    // Created before the other widgets because Qt stacks siblings in the order of their creation;
    // made later, the background would cover them.
    img_tlo = new TImage(this);
    img_tlo->setObjectName(QStringLiteral("img_tlo"));
    img_tlo->setGeometry(0, 0, 800, 600);

    std::array<TPicturePlace*, 3> pictures{};
    for (int k = 1; k <= 3; ++k) {
        auto* picture = new TPicturePlace(this);
        picture->setObjectName(QStringLiteral("img_%1").arg(k));
        picture->setGeometry(kPictureLefts[k - 1], kPictureTop, kPictureWidth, kPictureHeight);
        picture->setCursor(Qt::PointingHandCursor);
        // k is captured by value, so each picture goes on reporting its own place, 1 to 3, after
        // the loop has ended.
        picture->OnClick = [this, k] { img_Click(k); };
        SetSpokenName(picture, [k] {
            return InInterfaceLanguage("Obrazek", "Picture") + QStringLiteral(" %1").arg(k);
        });
        pictures[static_cast<size_t>(k - 1)] = picture;
    }
    img_1 = pictures[0];
    img_2 = pictures[1];
    img_3 = pictures[2];

    // The instruction fills the box at the top of the backgrounds, the item's texts the box
    // under the pictures.
    lbl_polecenie = new QLabel(this);
    lbl_polecenie->setObjectName(QStringLiteral("lbl_polecenie"));
    lbl_polecenie->setGeometry(50, 28, 700, 62);
    QFont instruction = FontOf(QStringLiteral("Arial"), 12);
    instruction.setBold(true);
    lbl_polecenie->setFont(instruction);
    lbl_polecenie->setWordWrap(true);
    lbl_polecenie->setTextFormat(Qt::PlainText);
    lbl_polecenie->setAlignment(Qt::AlignCenter);
    lbl_polecenie->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    lbl_angielskie2 = textLabel(this, "lbl_angielskie2", 76, 370, 648, 46);
    lbl_polskie = textLabel(this, "lbl_polskie", 76, 422, 648, 46);

    btn_play = NewNamedImageButton(this, "btn_play", kPlayPicture, 320, 506);
    btn_play->OnClick = [this] { btn_playClick(); };
    btn_analizator = NewNamedImageButton(this, "btn_analizator", kAnalyserPicture, 380, 510);
    btn_analizator->OnClick = [this] { btn_analizatorClick(); };
    btn_next = NewNamedImageButton(this, "btn_next", kNextPicture, 620, 510);
    btn_next->OnClick = [this] { btn_nextClick(); };
    btn_next->hide();
    lbl_koniec = NewNamedImageButton(this, "lbl_koniec", kClosePicture, 776, 0);
    lbl_koniec->OnClick = [this] { lbl_koniecClick(); };
    SetSpokenName(btn_play, 52); // its hint's text, before the first show sets the hint
    SetSpokenName(btn_analizator, "Analizator mowy", "Voice analyser");
    SetSpokenName(btn_next, "Dalej", "Next");
    SetSpokenName(lbl_koniec, 90); // the interface text of the close hint

    // Both marks wait hidden at the corner of the form; img_Click moves them to a picture before
    // it shows them.
    shape1 = new TImage(this);
    shape1->setObjectName(QStringLiteral("shape1"));
    shape1->setGeometry(0, 0, kMarkSize, kMarkSize);
    shape1->SetPicture(PictureRightMark());
    shape1->hide();
    shape2 = new TImage(this);
    shape2->setObjectName(QStringLiteral("shape2"));
    shape2->setGeometry(0, 0, kMarkSize, kMarkSize);
    shape2->SetPicture(PictureWrongMark());
    SetSpokenName(shape1, "Dobrze", "Right");
    SetSpokenName(shape2, "Źle", "Wrong");
    shape2->hide();

    std::array<QLabel*, 3> names{};
    for (int k = 1; k <= 3; ++k) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(k));
        label->setTextFormat(Qt::PlainText);
        label->hide();
        names[static_cast<size_t>(k - 1)] = label;
    }
    Label1 = names[0];
    Label2 = names[1];
    Label3 = names[2];
}

TRozumienieForm::~TRozumienieForm() {
    // Cleared only while it still points here, so a form that registered itself later is not lost
    // from Windows.
    if (Windows.RozumienieForm == this) Windows.RozumienieForm = nullptr;
}

// Gives nullptr for a place outside 1 to 3. img_Click may use the result unchecked because
// State.Click has by then ignored such places.
TPicturePlace* TRozumienieForm::Picture(int place) const {
    return place == 1 ? img_1 : place == 2 ? img_2 : place == 3 ? img_3 : nullptr;
}

std::string TRozumienieForm::RecordingFile() const {
    // With no current item CurrentItem would throw, so the empty name is returned before it is
    // asked.
    if (State.Current() < 1) return std::string();
    return G.ProgramDir + "rozumienia_wav_r\\" + State.CurrentItem().Recording;
}

// ---- Entry ------------------------------------------------------------------------------------

bool TRozumienieForm::Open(int exercise) {
    // Exercises count from 1 and the catalogue from 0: with 12 records, 1 to 12 pass and exercise
    // 12 is at index 11.
    if (exercise < 1 || exercise > static_cast<int>(Course._kurs_cwicz.size())) {
        ShowMessage(ToCp1250(
            QString::fromUtf8("Kurs nie ma ćwiczenia rozumienia ze zdjęć nr %1.").arg(exercise)));
        return false;
    }
    const TKursCwicz& record = Course._kurs_cwicz[static_cast<size_t>(exercise - 1)];
    Exercise = exercise;
    m_pausing = false;
    lbl_polecenie->setText(FromCp1250(InterfaceText(12)));
    const TRozumienieOpening opening =
        State.Open(TRozumienieState::SplitKeys(record.KeyList), Course._RozumieniaKurs_zdania);
    // The course loader refuses longer lists; one that got here anyway is cut, not fatal.
    if (opening.Listed > TRozumienieState::kMaxItems)
        ShowMessage(ToCp1250(QString::fromUtf8("Ćwiczenie %1 ma %2 przykładów; ćwiczy się "
                                               "pierwsze %3.")
                                 .arg(exerciseName(record))
                                 .arg(opening.Listed)
                                 .arg(TRozumienieState::kMaxItems)));
    // State and Exercise already hold the new exercise here, so returning false does not bring
    // back the one opened before.
    if (State.ItemCount() == 0) {
        ShowMessage(ToCp1250(QString::fromUtf8("Ćwiczenie %1 nie ma żadnego przykładu w pliku "
                                               "rozum_pig.txt.")
                                 .arg(exerciseName(record))));
        return false;
    }
    // This also starts the first recording, so the sound does not wait for the window to be shown.
    showItem();
    return true;
}

// ---- Showing and closing ----------------------------------------------------------------------

void TRozumienieForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    btn_play->setToolTip(FromCp1250(InterfaceText(52)));
    // The buttons measure their pictures again (the list is reloaded with the language).
    for (TTransparentButton* button : {btn_play, btn_next, btn_analizator, lbl_koniec})
        button->FitToPicture();
    // Keeps the close button flush with the right edge whatever its picture measures: a width of
    // 24 puts it at x = 776.
    lbl_koniec->move(800 - lbl_koniec->width(), 0);
    RegisterProgressTimer(nullptr);

    // r runs from 1 to 10: 1 to 3 choose background 1, 4 to 6 background 2 and 7 to 10 background
    // 3, so the third comes up slightly more often.
    const int r = Random(10) + 1;
    Background = r <= 3 ? 1 : r <= 6 ? 2 : 3;
    img_tlo->LoadFromFile(G.ProgramDir + "Gfx_r\\rozum_tlo" + std::to_string(Background) + ".bmp");
    btn_next->hide();
    lbl_polskie->hide();
    lbl_angielskie2->hide();
}

void TRozumienieForm::FormClose() {
    m_pausing = false;
    ++m_shown; // a pause still running ends with nothing more to do
    ClosePlayback();
    // Any click on a picture that reached the state counts as touched. An exercise opened and left
    // without one stores nothing, while one left halfway is stored with Completed false.
    if (State.Touched()) {
        StoreUnitResult(State.Score(), Lesson.LessonKey, kTypeCode, 0, 0, State.Completed());
        SaveLearnerFiles();
    }
    // Shown for an untouched exercise too; right, wrong and score are then 0 and only the total is
    // filled.
    showScoreWindow();
    img_tlo->Clear();
    for (int k = 1; k <= 3; ++k)
        Picture(k)->Clear();
}

// Does nothing when no score window is registered. The figures are written before ShowModal, and
// K_wroc is hidden because the exercise it would lead back to is already closing.
void TRozumienieForm::showScoreWindow() {
    TForm25* window = Windows.Form25;
    if (!window) return;
    window->l_Stat1->setText(QString::number(State.Right()));
    window->L_Stat2->setText(QString::number(State.Wrong()));
    window->L_Stat3->setText(QString::number(State.Score()));
    window->L_stat4->setText(QString::number(State.ItemCount()));
    window->Tag = 0;
    window->K_wroc->hide();
    window->ShowModal();
}

bool TRozumienieForm::FormShortCut(QKeyEvent* key) {
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + kHelpPage);
        return true;
    }
    return false;
}

// ---- An item ----------------------------------------------------------------------------------

void TRozumienieForm::showItem() {
    // The new number tells a pause begun on an earlier item that its item is gone, so it leaves
    // the marks and buttons of this one alone.
    ++m_shown;
    m_pausing = false;
    const TRozumienieItem& item = State.CurrentItem();
    for (int k = 1; k <= 3; ++k) {
        TPicturePlace* picture = Picture(k);
        const std::string& name = item.Pictures[static_cast<size_t>(k - 1)];
        picture->Tag = k == item.RightPicture ? 1 : 0;
        // The hand returns here because img_Click set the arrow when the previous item was
        // answered.
        picture->setCursor(Qt::PointingHandCursor);
        const std::string folder = G.MediaDir + "Rozumienia_gfx_r\\";
        const std::string file = folder + name + ".bmp";
        // A picture the course lacks gives way to the numbered placeholder.
        if (!PathExists(file) || !picture->LoadFromFile(file))
            picture->LoadFromFile(folder + "tmp_" + std::to_string(k) + ".bmp");
    }
    Label1->setText(FromCp1250(item.Pictures[0]));
    Label2->setText(FromCp1250(item.Pictures[1]));
    Label3->setText(FromCp1250(item.Pictures[2]));
    // Clears what the last answer left. An item that comes back keeps the picture order it got
    // when the exercise opened, as only Open shuffles.
    shape1->hide();
    shape2->hide();
    btn_next->hide();
    lbl_polskie->hide();
    lbl_angielskie2->hide();
    // The texts are filled in now but stay hidden until img_Click finds that the item has left the
    // round.
    lbl_polskie->setText(FromCp1250(Trim(item.PolishText)));
    lbl_angielskie2->setText(ForeignText(Trim(item.ForeignText)));
    // An item without its recording gives a beep and can still be answered.
    if (PathExists(RecordingFile()))
        playRecording();
    else
        QApplication::beep();
}

// State.Click counts the answer before anything is drawn or waited for, so closing the window
// during the pause still stores a wrong click. The rest of the method only shows what the state
// decided.
void TRozumienieForm::img_Click(int place) {
    if (m_pausing) return;
    const TRozumienieState::TClick click = State.Click(place);
    if (click == TRozumienieState::TClick::Ignored) return;
    TPicturePlace* clicked = Picture(place);
    // Sets the mark above the picture with their right edges in line: for img_1 that is x = 81 +
    // 160 - 40 = 201 and y = 130 - 40 = 90.
    const QPoint corner(clicked->x() + clicked->width() - kMarkSize, clicked->y() - kMarkSize);
    if (click == TRozumienieState::TClick::Right) {
        shape1->move(corner);
        shape1->show();
        shape1->raise();
    } else {
        shape2->move(corner);
        shape2->show();
        shape2->raise();
        // On the third wrong try the right picture gets its mark at the upper left corner, 3
        // pixels out: for img_2 at 318, 127. It stays after the pause, when the wrong mark goes.
        if (State.RightShownAfterWrong()) {
            const TPicturePlace* right = Picture(State.CurrentItem().RightPicture);
            shape1->move(right->x() - 3, right->y() - 3);
            shape1->show();
            shape1->raise();
        }
        // The wrong mark stays a moment; clicks on the pictures meanwhile count for nothing.
        const QPointer<TRozumienieForm> alive(this);
        // The form may be closed, deleted or moved to another item before the pause returns; the
        // number noted here shows whether the same item is still on.
        const unsigned shown = m_shown;
        m_pausing = true;
        WrongPause(kWrongPauseMs);
        // alive is tested first, because m_shown and isVisible belong to the form and must not be
        // read once it is deleted.
        if (!alive || shown != m_shown || !isVisible()) return;
        m_pausing = false;
        shape2->hide();
    }
    // The arrow shows that the pictures take no more clicks until the next item.
    for (int k = 1; k <= 3; ++k)
        Picture(k)->setCursor(Qt::ArrowCursor);
    // After a first or second wrong click no text appears, since the item will come back and its
    // text would give the answer away.
    if (State.TextsShown()) {
        lbl_polskie->show();
        lbl_polskie->raise();
        // The foreign text needs both conditions; the Polish one is shown without them.
        if (G.Edition == 1 && G.LangNumber != 2) {
            lbl_angielskie2->show();
            lbl_angielskie2->raise();
        }
    }
    // Reached only after the pause, so the learner cannot move on while the wrong mark is still
    // up.
    btn_next->show();
}

void TRozumienieForm::btn_nextClick() {
    if (!State.Answered()) return;
    // When no item is left, Next has set completed before it returns false, so FormClose stores
    // the exercise as finished.
    if (!State.Next()) {
        Close();
        return;
    }
    showItem();
}

// ---- Sound ------------------------------------------------------------------------------------

void TRozumienieForm::playRecording() {
    // Played afresh from its start, without waiting.
    ClosePlayback();
    PlaySound(RecordingFile(), false);
}

void TRozumienieForm::btn_playClick() {
    if (State.Current() < 1) return;
    if (!PathExists(RecordingFile())) {
        QApplication::beep();
        return;
    }
    playRecording();
}

void TRozumienieForm::btn_analizatorClick() {
    // Without a registered analyser window the learner is told so and nothing is opened.
    if (!Windows.WavWievForm) {
        ShowNotAvailable();
        return;
    }
    Windows.WavWievForm->Open(RecordingFile());
}

void TRozumienieForm::lbl_koniecClick() {
    ClosePlayback();
    Close();
}
