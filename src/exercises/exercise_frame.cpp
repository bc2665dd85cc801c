#include "exercises/exercise_frame.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/instruction_painter.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/content.h"
#include "course/course.h"
#include "exercises/unit_results.h"
#include "media/media_messages.h"
#include "media/media_window.h"
#include "media/playback.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/rounding.h"
#include "repetitions/repetition_store.h"
#include "results/exercise_types.h"
#include "results/results_store.h"
#include "windows/help_hooks.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTimer>

namespace {

// The right end of the instruction box and of the content areas.
constexpr int kContentRight = 657;
constexpr int kDesignedInstructionLeft = 16;
constexpr int kDesignedInstructionHeight = 54;

const QColor kPanelAmber(0xf2, 0xa5, 0x41);
// Behind an exercise whose background picture is missing.
const QColor kPlainBackground(0xf4, 0xf1, 0xe6);

int orDefault(int parameter, int fallback) {
    return parameter == -1 ? fallback : parameter;
}

} // namespace

TContentBox::TContentBox(QWidget* parent) : TPaintBox(parent) {
    setMouseTracking(true);
}

void TContentBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnMouseDown) OnMouseDown(event->position().toPoint());
}

void TContentBox::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

TExerciseFrame::TExerciseFrame(TExerciseFrameValues values, QWidget* parent)
    : TForm(800, 600, parent), m_values(std::move(values)) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    img_tlo = new TImage(this);
    img_tlo->setObjectName(QString::fromStdString(m_values.BackgroundName));
    img_tlo->setGeometry(0, 0, kPanelLeft, 600);

    Label1 = new QLabel(this);
    Label1->hide();

    Image2 = new TImage(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(kPanelLeft, 0, 100, 600);

    InstructionBox = new TPaintBox(this);
    InstructionBox->setObjectName(QString::fromStdString(m_values.InstructionBoxName));
    InstructionBox->setGeometry(kDesignedInstructionLeft, m_values.InstructionDefaultTop,
                                kContentRight - kDesignedInstructionLeft,
                                kDesignedInstructionHeight);
    InstructionBox->OnPaint = [this](QPainter& painter) {
        PaintInstruction(painter, InstructionBox->width(), Instruction2, Instruction0,
                         Instruction1);
    };
    SetSpokenName(InstructionBox, "Polecenie", "Instruction");
    InstructionBox->PaintedItems = [this] { return instructionItems(); };

    btn_media = NewImageButton(this, kMediaPicture, 10, 10);
    btn_media->setObjectName(QStringLiteral("btn_media"));
    btn_media->setCursor(Qt::PointingHandCursor);
    btn_media->OnClick = [this] { btn_mediaClick(); };
    SetSpokenName(btn_media, 89); // its hint's text, before the first show sets the hint

    for (int k = 1; k <= kMaxLessonTabs; ++k) {
        auto* tab = new TMImage(this);
        tab->setObjectName(QStringLiteral("MImage%1").arg(k));
        tab->setGeometry(kPanelLeft, kTabTop + (k - 1) * kTabStep, 100, 24);
        tab->setCursor(Qt::PointingHandCursor);
        tab->OnClick = [this, k] { MImage1Click(k); };
        MarkAsTab(tab, [k] { return Lesson.CurrentTab == k; });
        tab->hide();
        MImage[static_cast<size_t>(k - 1)] = tab;
    }

    CheckButton = NewImageButton(this, kCheckPicture, 717, 290);
    CheckButton->setObjectName(QString::fromStdString(m_values.CheckButtonName));
    CheckButton->setCursor(Qt::PointingHandCursor);
    SetSpokenName(CheckButton, "Sprawdź", "Check"); // the word its picture shows

    lbl_jeszcze_raz = NewImageButton(this, kAgainPicture, 733, 346);
    lbl_jeszcze_raz->setObjectName(QStringLiteral("lbl_jeszcze_raz"));
    lbl_jeszcze_raz->setCursor(Qt::PointingHandCursor);
    lbl_jeszcze_raz->OnClick = [this] { lbl_jeszcze_razClick(); };
    SetSpokenName(lbl_jeszcze_raz, m_values.AgainHintText);
    lbl_jeszcze_raz->hide();

    // The percent: a framed box on the panel with the number and a percent sign.
    ptoc_panel = new QFrame(this);
    ptoc_panel->setObjectName(QStringLiteral("ptoc_panel"));
    ptoc_panel->setGeometry(712, 396, 76, 40);
    ptoc_panel->setStyleSheet(QStringLiteral("QFrame { border: 2px solid %1; border-radius: 6px; }")
                                  .arg(kPanelAmber.name()));
    auto* percentSign = new QLabel(QStringLiteral("%"), ptoc_panel);
    percentSign->setGeometry(52, 2, 20, 36);
    percentSign->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(kPanelAmber.name()));
    percentSign->setFont(FontOf(QStringLiteral("Arial"), 14));
    ptoc_panel->hide();

    lbl_proc = new QLabel(this);
    lbl_proc->setObjectName(QStringLiteral("lbl_proc"));
    lbl_proc->setGeometry(714, 398, 48, 36);
    lbl_proc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont percentFont = FontOf(QStringLiteral("Arial"), 18);
    percentFont.setBold(true);
    lbl_proc->setFont(percentFont);
    lbl_proc->setStyleSheet(QStringLiteral("color: white;"));
    lbl_proc->hide();

    lbl_exit = NewImageButton(this, kClosePicture, 776, 0);
    lbl_exit->setObjectName(QStringLiteral("lbl_exit"));
    lbl_exit->setCursor(Qt::PointingHandCursor);
    lbl_exit->OnClick = [this] { lbl_exitClick(); };
    SetSpokenName(lbl_exit, 90); // the interface text of the close hint

    lbl_komentarz = new QLabel(this);
    lbl_komentarz->setObjectName(QStringLiteral("lbl_komentarz"));
    QFont commentFont = FontOf(QStringLiteral("Arial"), 10);
    commentFont.setBold(true);
    lbl_komentarz->setFont(commentFont);
    lbl_komentarz->setGeometry(16, 158, 600, 18);
    lbl_komentarz->hide();

    RegisterExerciseScreen(m_values.Code, this);
}

TExerciseFrame::~TExerciseFrame() {
    UnregisterExerciseScreen(this);
}

int TExerciseFrame::PercentOf(int good, int bad) {
    if (good + bad <= 0) return 0;
    return RoundHalfEven(100.0 * good / (good + bad));
}

int TExerciseFrame::Percent() const {
    return PercentOf(GoodCount, BadCount);
}

// ---- Loading ------------------------------------------------------------------------------

void TExerciseFrame::LoadCommon() {
    const int r = Lesson.CurrentExerciseLine;
    const TCwiczenie none;
    const TCwiczenie& exercise =
        r >= 1 && r <= static_cast<int>(Course._cwiczenia.size()) ? Course._cwiczenia[r - 1] : none;
    MediaName = exercise.TextField;
    PictureName = exercise.Picture;
    Instruction2 = exercise.Instruction2;
    Instruction0 = exercise.Instruction0;
    Instruction1 = exercise.Instruction1;
    Content = exercise.Body.size() > 3 ? exercise.Body.substr(3) : std::string();

    Touched = false;
    CheckDone = false;
    // An exercise closed without a check is recorded with 0 percent.
    GoodCount = 0;
    BadCount = 0;
    CheckButton->show();
    lbl_jeszcze_raz->hide();
    lbl_proc->hide();
    ptoc_panel->hide();
    if (m_values.PlacedByParameters) placeFromParameters();
    InstructionBox->update();
}

void TExerciseFrame::placeFromParameters() {
    btn_media->move(orDefault(Lesson.P1, 10), orDefault(Lesson.P2, 10));

    const int left = orDefault(Lesson.P3, 16);
    const int top = orDefault(Lesson.P4, m_values.InstructionDefaultTop);
    // Every load starts from the designed width, not from what an earlier exercise left.
    if (m_instructionDesignedWidth < 0) m_instructionDesignedWidth = InstructionBox->width();
    int width = m_instructionDesignedWidth;
    if (left + width > kContentRight) width = kContentRight - left;
    if (left + width < kContentRight) {
        if (m_values.InstructionWidth == TInstructionWidth::ToRightEdge)
            width = kContentRight - left;
        else if (m_values.InstructionWidth == TInstructionWidth::Full657)
            width = kContentRight;
    }
    InstructionBox->setGeometry(left, top, width, InstructionBox->height());
}

void TExerciseFrame::TellContentProblems(const QStringList& problems) {
    if (problems.isEmpty() || m_toldExercise == Lesson.CurrentExerciseLine) return;
    m_toldExercise = Lesson.CurrentExerciseLine;
    QString text =
        QString::fromUtf8("Ćwiczenie nr %1 w pliku %2 wykracza poza ograniczenia ekranu:")
            .arg(Lesson.CurrentExerciseLine)
            .arg(ResolvePath(TextExercisesFileName()));
    for (const QString& problem : problems)
        text += QStringLiteral("\n- ") + problem;
    TellLearner(text);
}

void TExerciseFrame::PlaceComment(int left, int top) {
    lbl_komentarz->clear();
    lbl_komentarz->hide();
    lbl_komentarz->move(left, top);
}

// ---- Showing ------------------------------------------------------------------------------

void TExerciseFrame::FormShow() {
    btn_media->setToolTip(FromCp1250(InterfaceText(89)));

    const std::string background =
        G.MediaDir + "teksty\\" + PictureName + m_values.BackgroundExtension;
    if (!img_tlo->LoadFromFile(background)) showPlainBackground(background);
    Label1->setText(FromCp1250(background));

    lbl_jeszcze_raz->setToolTip(FromCp1250(InterfaceText(m_values.AgainHintText)));
    Image2->LoadFromFile(G.ProgramDir + "\\gfx_r\\panel_prawy_teksty_" + G.EditionLetter + ".bmp");
    if (Timer1 && m_values.TimerStopsOnShow) Timer1->stop();

    // The buttons measure their pictures again (the list is reloaded with the language).
    for (TTransparentButton* button : {btn_media, CheckButton, lbl_jeszcze_raz, lbl_exit})
        button->FitToPicture();
    lbl_exit->move(800 - lbl_exit->width(),
                   0); // in the top right corner whatever its picture's size

    fillTabs();

    if (Lesson.FilmAvailable == 2) {
        // No film: the text's recording opens at once, as soon as the screen is up. Opening
        // waits for the file in an event loop, which must not run inside the show: the window
        // would wait unmapped, and a second show (the dispatcher's) would open it twice.
        btn_media->hide();
        if (!m_recordingPending) {
            m_recordingPending = true;
            QTimer::singleShot(0, this, [this] {
                m_recordingPending = false;
                if (isVisible()) btn_mediaClick();
            });
        }
    } else {
        btn_media->show();
        btn_media->raise();
    }
}

std::vector<TPaintedItem> TExerciseFrame::instructionItems() const {
    // The instruction as painted: its words without the markup, over the lines they fill.
    const std::vector<PlacedWord> words = LayoutInstruction(
        InstructionForLanguage(Instruction2, Instruction0, Instruction1), InstructionBox->width());
    if (words.empty()) return {};
    QString text;
    for (const PlacedWord& word : words)
        text += word.text;
    constexpr int kInstructionLine = 18; // the painter's line
    return {
        {text.trimmed(), QRect(0, 0, InstructionBox->width(), words.back().y + kInstructionLine)}};
}

void TExerciseFrame::showPlainBackground(const std::string& missing) {
    // Without its picture the exercise would be black, and its black text invisible: a plain
    // light background keeps it usable, and the course's missing file is named once.
    QImage plain(kPanelLeft, 600, QImage::Format_RGB32);
    plain.fill(kPlainBackground);
    img_tlo->SetPicture(plain);
    if (!m_toldMissingPictures.insert(missing).second) return;
    // The message waits in a loop of its own, which must not run inside the show.
    const QString text =
        QString::fromUtf8("Brak obrazka tła ćwiczenia: %1 (ćwiczenie nr %2 w pliku %3). "
                          "Ćwiczenie pokazano na jednolitym tle.")
            .arg(ResolvePath(missing))
            .arg(Lesson.CurrentExerciseLine)
            .arg(ResolvePath(TextExercisesFileName()));
    QTimer::singleShot(0, this, [text] { TellLearner(text); });
}

void TExerciseFrame::fillTabs() {
    for (TMImage* tab : MImage)
        tab->hide();
    const int tabs = std::min(Lesson.TabCount, kMaxLessonTabs);
    for (int k = 1; k <= tabs; ++k) {
        TMImage* tab = MImage[static_cast<size_t>(k - 1)];
        const std::string suffix = k == Lesson.CurrentTab ? "a" : "";
        tab->LoadFromFile(G.ProgramDir + "\\but_r\\zakl\\_" + std::to_string(k) + suffix + ".bmp");
        const int type = TypeOfCode(ExerciseCode(Lesson.LessonTabs[static_cast<size_t>(k - 1)]));
        tab->setToolTip(FromCp1250(TypeName(type)));
        // A screen reader names the window by the exercise open in it.
        if (k == Lesson.CurrentTab) setAccessibleName(tab->toolTip());
        tab->show();
    }
}

// ---- Shared handlers ------------------------------------------------------------------------

void TExerciseFrame::btn_mediaClick() {
    // The text's film or recording, named by the header of the open tab's exercise.
    const int tab = Lesson.CurrentTab;
    const int record = tab >= 1 && tab <= Lesson.TabCount
                           ? Lesson.LessonTabs[static_cast<size_t>(tab - 1)]
                           : Lesson.CurrentExerciseLine;
    const std::string name = record >= 1 && record <= static_cast<int>(Course._cwiczenia.size())
                                 ? Course._cwiczenia[record - 1].TextField
                                 : MediaName;
    if (!Windows.MultimediaForm) return;
    Windows.MultimediaForm->Marks = Lesson.FilmMarks;
    Windows.MultimediaForm->OffsetLeft = Lesson.P1;
    Windows.MultimediaForm->OffsetTop = Lesson.P2;
    if (Lesson.FilmAvailable == 1) {
        Windows.MultimediaForm->Open(mkFilm, G.ProgramDir + "Teksty_mpg_r\\" + name + ".mpg");
    } else {
        Windows.MultimediaForm->Open(mkRecording, G.MediaDir + "Teksty_wav\\" + name + ".wav");
    }
}

void TExerciseFrame::MImage1Click(int tag) {
    // The dispatcher closes this screen first, which records its result.
    OpenPosition(tag);
}

void TExerciseFrame::lbl_exitClick() {
    StopPlayback();
    Close();
}

void TExerciseFrame::lbl_jeszcze_razClick() {
    // A checked exercise is a finished attempt: it is stored (and both files written) as
    // closing would store it, before the exercise starts over untouched.
    if (CheckDone) {
        RecordResult();
        SaveLearnerFiles();
    }
    Prepare();
    FormShow();
}

bool TExerciseFrame::FormShortCut(QKeyEvent* key) {
    if (key->key() != Qt::Key_F1) return false;
    ShowHelpPage(G.ProgramDir + m_values.HelpPage);
    return true;
}

// ---- Checking -------------------------------------------------------------------------------

void TExerciseFrame::CheckBegin() {
    Touched = true;
    CheckDone = true;
    CheckButton->hide();
    StopPlayback();
}

void TExerciseFrame::CheckEnd(int itemCount, int allRightText, int notAllRightText) {
    lbl_jeszcze_raz->show();
    const bool allRight = GoodCount == itemCount;
    lbl_komentarz->setText(FromCp1250(InterfaceText(allRight ? allRightText : notAllRightText)));
    lbl_komentarz->setStyleSheet(allRight ? QStringLiteral("color: black;")
                                          : QStringLiteral("color: #ff0000;"));
    lbl_komentarz->show();
    lbl_komentarz->raise();
    ptoc_panel->show();
    lbl_proc->setText(GoodCount + BadCount < 1 ? QStringLiteral("0") : QString::number(Percent()));
    // Read with its sign, which is a label of its own.
    lbl_proc->setAccessibleName(lbl_proc->text() + QLatin1Char('%'));
    lbl_proc->show();
    lbl_proc->raise();
}

// ---- Closing --------------------------------------------------------------------------------

void TExerciseFrame::FormClose() {
    BeforeClose();

    img_tlo->Clear();
    Image2->Clear();
    if (Timer1) Timer1->stop();
    RegisterProgressTimer(nullptr);

    if (Touched) RecordResult();
    // Both files are written on every close.
    SaveLearnerFiles();

    Windows.MediaWindowShown = false;
    if (Windows.MultimediaForm) Windows.MultimediaForm->hide();
}

void TExerciseFrame::RecordResult() {
    const int percent = Percent();
    const int tab = Lesson.CurrentTab;
    const int slot = tab >= 1 && tab <= kMaxLessonTabs
                         ? Lesson.TabExerciseNumbers[static_cast<size_t>(tab - 1)]
                         : 0;
    StoreUnitResult(percent, Lesson.LessonKey, m_values.TypeNumber, tab, slot, CheckDone);
}
