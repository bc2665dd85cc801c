/*
 * Lets a learner hear a model recording, record their own voice and compare the two waveforms.
 * Open loads the model and runs the window modally, and FormShow puts the pictures, hints, curve
 * boxes and the learner's controls back to their starting state. Pressing the microphone button
 * starts the recorder; releasing it saves the take, measures it through the shared player and,
 * when it is long enough, reveals the lower controls and plays it. The m_recorded flag gates that
 * playback. Windows.MediaPlayer1 is shared, so whatever it holds is closed before another file is
 * played or recorded.
 */
#include "media/voice_analyser_window.h"

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/media_controls.h"
#include "media/media_messages.h"
#include "media/media_pictures.h"
#include "media/media_player.h"
#include "media/recorder.h"
#include "media/waveform_view.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

TTransparentButton* imageButton(QWidget* parent, int bitmap, int left, int top) {
    auto* button = new TTransparentButton(parent);
    button->move(left, top);
    // Form5 may not exist, so its image list is reached only after a null check.
    button->SetImageList(Windows.Form5 ? &Windows.Form5->MyImageList1 : nullptr);
    button->SetBitmapNormal(bitmap);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

TMyWavViewer* waveView(QWidget* parent, int top, bool curve) {
    auto* view = new TMyWavViewer(parent);
    view->setGeometry(12, top, 420, 128);
    view->Szer_Wykresu = 600;
    view->Szer_Belek = 0;
    // At 50 per cent the value 128 lands on y = 64, the middle of the 128-pixel height.
    view->YScale = 50;
    // Comes last because it redraws, while assigning the fields above does not.
    view->SetKrzywa(curve);
    return view;
}

TFOM_Cb* curveBox(QWidget* parent, int left, int top) {
    auto* box = new TFOM_Cb(parent);
    box->move(left, top);
    box->SetRysunek(CurveCheckBoxPicture(false));
    box->SetRysunek_Om(CurveCheckBoxPicture(false, true));
    box->SetRysunek_Checked(CurveCheckBoxPicture(true));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// Stops the shared player when it plays and closes it when it is open.
void releaseSharedPlayer() {
    if (!Windows.MediaPlayer1) return;
    TMediaPlayer& player = *Windows.MediaPlayer1;
    if (player.Mode() == TMPMode::Playing) player.Stop();
    if (player.IsOpen()) player.Close();
}

// Gives the file to the shared player, opens it and starts it without waiting.
void playOnSharedPlayer(const std::string& file) {
    if (!Windows.MediaPlayer1) return;
    releaseSharedPlayer();
    TMediaPlayer& player = *Windows.MediaPlayer1;
    player.FileName = file;
    if (!player.Open()) {
        // A failed open that the player reports as abandoned ends without a message; other
        // failures are shown with the resolved path and the player's own error.
        if (player.Abandoned()) return;
        TellLearner(QStringLiteral("Nie można odtworzyć pliku %1.\n%2")
                        .arg(ResolvePath(file), player.LastError()));
        return;
    }
    player.Play();
}

} // namespace

// File names are appended directly, so AnalyserDir must end with a separator: "D:/a/" gives
// "D:/a/temp1.wav", while "D:/a" would give "D:/atemp1.wav".
std::string TWavWievForm::recordingDir() const {
    return AnalyserDir.empty() ? WritableDir() : AnalyserDir;
}

TWavWievForm::TWavWievForm(QWidget* parent) : TForm(523, 379, parent) {
    Windows.WavWievForm = this;
    // Taken once here, so a later change of the current directory does not move the path FormShow
    // builds from it.
    m_pictureDir = QDir::currentPath().toStdString();
    // Either kind of slash counts as an ending, because FormShow appends the language folder with
    // no separator of its own.
    if (m_pictureDir.empty() || (m_pictureDir.back() != '/' && m_pictureDir.back() != '\\'))
        m_pictureDir += '/';

    Img_tlo = new TImage(this);
    Img_tlo->setGeometry(0, 0, 523, 379);
    Wiev1 = waveView(this, 60, true);
    Wiev2 = waveView(this, 224, false);
    Wiev2->hide();
    lbl_drag = new TMediaDragStrip(this);
    lbl_drag->setGeometry(0, 0, 205, 37);

    btn_exit = imageButton(this, 43, 493, 6);
    btn_exit->OnClick = [this] { Close(); };
    btn_oryginal = imageButton(this, 53, 468, 80);
    btn_oryginal->OnClick = [this] { btn_oryginalClick(); };
    FOM_Cb1 = curveBox(this, 473, 128);
    FOM_Cb1->OnClick = [this] { FOM_Cb1Click(); };

    btn_nagraj = new TFCSImage1(this);
    btn_nagraj->setGeometry(464, 186, 40, 40);
    btn_nagraj->setCursor(Qt::PointingHandCursor);
    btn_nagraj->OnMouseDown = [this](QMouseEvent* event) { btn_nagrajMouseDown(event->button()); };
    btn_nagraj->OnMouseUp = [this](QMouseEvent* event) { btn_nagrajMouseUp(event->button()); };
    btn_nagraj->OnMouseEnter = [this] {
        // Pictures 1 (idle) and 2 (pointer over) must not replace picture 3 while the button is
        // held, so both hover handlers check m_pressed.
        if (!m_pressed) showMicrophone(2);
    };
    btn_nagraj->OnMouseLeave = [this] {
        if (!m_pressed) showMicrophone(1);
    };
    showMicrophone(1);

    btn_odtworz = imageButton(this, 54, 468, 244);
    btn_odtworz->OnClick = [this] { btn_odtworzClick(); };
    btn_odtworz->hide();
    FOM_Cb2 = curveBox(this, 473, 292);
    FOM_Cb2->OnClick = [this] { FOM_Cb2Click(); };
    // The hints' texts (the show sets the hints); the second curve box and the close button
    // have no hint of their own.
    SetSpokenName(btn_exit, 90);
    SetSpokenName(btn_oryginal, 130);
    SetSpokenName(FOM_Cb1, 129);
    SetSpokenName(btn_nagraj, 132);
    SetSpokenName(btn_odtworz, 131);
    SetSpokenName(FOM_Cb2, 129);
    FOM_Cb2->hide();
    SetSpokenName(Wiev1, "Wykres nagrania wzorcowego", "Waveform of the model recording");
    SetSpokenName(Wiev2, "Wykres twojego nagrania", "Waveform of your recording");
}

TWavWievForm::~TWavWievForm() {
    // Clears the global pointer only when it still names this window, so a window created later
    // stays registered.
    if (Windows.WavWievForm == this) Windows.WavWievForm = nullptr;
}

void TWavWievForm::showMicrophone(int state) {
    btn_nagraj->SetPicture(MicrophonePicture(state));
}

void TWavWievForm::Open(const std::string& modelFile) {
    // Cleared so that a take from an earlier opening cannot be played against the new model.
    m_recorded = false;
    m_model = modelFile;
    // A model that cannot be read leaves the view empty rather than showing the last one.
    Wiev1->ResetTables();
    // Loaded before ShowModal, so a refused model is reported before the window appears.
    Wiev1->LoadWav(modelFile);
    ShowModal();
}

void TWavWievForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    Wiev1->SetKrzywa(false);
    Wiev2->SetKrzywa(false);
    FOM_Cb1->setToolTip(FromCp1250(InterfaceText(129)));
    btn_oryginal->setToolTip(FromCp1250(InterfaceText(130)));
    btn_odtworz->setToolTip(FromCp1250(InterfaceText(131)));
    btn_nagraj->setToolTip(FromCp1250(InterfaceText(132)));
    Wiev2->hide();
    Img_tlo->LoadFromFile(m_pictureDir + G.LangDir + "Gfx_r\\mowa.bmp");
    m_pressed = false;
    showMicrophone(1);
    btn_odtworz->hide();
    // The boxes must start in agreement with the views switched off above, because the click
    // handlers flip the box and copy its state to the view.
    FOM_Cb1->SetAktywny(false);
    FOM_Cb2->SetAktywny(false);
    FOM_Cb2->hide();
}

void TWavWievForm::FormClose() {
    // Closing while a recording runs still ends it, so the recorder is not left running behind a
    // closed window; the result is not checked, as nothing will be shown.
    if (NamedFileRecorder().Recording()) NamedFileRecorder().StopAndSave(recordingDir() + "temp1");
    m_pressed = false;
    releaseSharedPlayer();
    Img_tlo->Clear();
}

// F1 counts as handled even when no help window is connected; other keys are passed back with
// false.
bool TWavWievForm::FormShortCut(QKeyEvent* key) {
    if (key->key() != Qt::Key_F1) return false;
    if (OpenHelp) OpenHelp("Htm_r\\h_ana.html");
    return true;
}

void TWavWievForm::btn_oryginalClick() {
    playOnSharedPlayer(m_model);
}

void TWavWievForm::btn_nagrajMouseDown(Qt::MouseButton) {
    m_pressed = true;
    showMicrophone(3);
    // The old take stops being playable as soon as a new one begins, and stays so if the new one
    // is refused.
    m_recorded = false;
    // The player may still have the previous temp1.wav open, the file this recording will replace.
    if (Windows.MediaPlayer1) Windows.MediaPlayer1->Close();
    NamedFileRecorder().StartRecording();
}

void TWavWievForm::btn_nagrajMouseUp(Qt::MouseButton button) {
    m_pressed = false;
    showMicrophone(1);
    if (m_recorded || button != Qt::LeftButton) return;
    // Nothing was recorded (no microphone, or it would not start): the learner was told
    // already, and an older recording must not be shown as this one.
    if (!NamedFileRecorder().StopAndSave(recordingDir() + "temp1")) return;
    // Stays 0 when there is no player or the file does not open, which leads to the refusal below.
    int length = 0;
    if (Windows.MediaPlayer1) {
        TMediaPlayer& player = *Windows.MediaPlayer1;
        player.FileName = RecordingFile();
        if (player.Open()) length = player.Length();
        player.Close();
    }
    // The limit itself is refused: 199 ms is too short, 200 ms passes.
    if (length > kShortestRefusedMs) {
        // Must be set before btn_odtworzClick, which returns at once while the flag is false.
        m_recorded = true;
        btn_odtworz->show();
        FOM_Cb2->show();
        btn_odtworzClick();
    } else {
        m_recorded = false;
        TellLearner(FromCp1250(InterfaceText(81)));
    }
}

void TWavWievForm::btn_odtworzClick() {
    if (!m_recorded) return;
    // Read again on each click, so the waveform shown matches the file about to be played.
    Wiev2->LoadWav(RecordingFile());
    Wiev2->show();
    playOnSharedPlayer(RecordingFile());
}

void TWavWievForm::FOM_Cb1Click() {
    FOM_Cb1->SetAktywny(!FOM_Cb1->Aktywny());
    Wiev1->SetKrzywa(FOM_Cb1->Aktywny());
}

void TWavWievForm::FOM_Cb2Click() {
    FOM_Cb2->SetAktywny(!FOM_Cb2->Aktywny());
    Wiev2->SetKrzywa(FOM_Cb2->Aktywny());
}
