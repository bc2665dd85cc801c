#pragma once
// TWavWievForm, the voice analyser: the model recording's waveform above, the learner's below. The
// learner records while holding the microphone button, and can play either recording and switch on
// the smoothed curve of either view. Opened modally with the full name of a model recording.

#include "controls/form.h"

#include <functional>
#include <string>

class TFCSImage1;
class TFOM_Cb;
class TImage;
class TMediaDragStrip;
class TMyWavViewer;
class TTransparentButton;
class QMouseEvent;

class TWavWievForm : public TForm {
    Q_OBJECT
public:
    explicit TWavWievForm(QWidget* parent = nullptr);
    ~TWavWievForm() override;

    // The folder the learner's recording goes to ("temp1.wav"), ending with a separator; when
    // empty, the program's folder for what it writes (G.DataDir).
    std::string AnalyserDir;

    // Clears the recorded flag, loads the model into the upper view and shows the window
    // modally.
    void Open(const std::string& modelFile);
    const std::string& ModelFile() const { return m_model; }
    // Set when the learner's last recording was long enough to be shown.
    bool Recorded() const { return m_recorded; }
    // The learner's recording.
    std::string RecordingFile() const { return recordingDir() + "temp1.wav"; }

    TImage* Img_tlo;
    TMyWavViewer* Wiev1;
    TMyWavViewer* Wiev2;
    TTransparentButton* btn_oryginal;
    TFCSImage1* btn_nagraj;
    TTransparentButton* btn_odtworz;
    TFOM_Cb* FOM_Cb1;
    TFOM_Cb* FOM_Cb2;
    TMediaDragStrip* lbl_drag;
    TTransparentButton* btn_exit;

    void btn_oryginalClick();
    void btn_nagrajMouseDown(Qt::MouseButton button);
    void btn_nagrajMouseUp(Qt::MouseButton button);
    void btn_odtworzClick();
    void FOM_Cb1Click();
    void FOM_Cb2Click();

    // Opens the help window on a page under the program folder (F1 asks for
    // "Htm_r\h_ana.html"); the help window connects it.
    std::function<void(const std::string& page)> OpenHelp;

    // Recordings of this many milliseconds or less are refused (interface text 81).
    static constexpr int kShortestRefusedMs = 199;

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    std::string recordingDir() const;
    // The current directory at creation (the course folder): the window's picture is there.
    std::string m_pictureDir;
    void showMicrophone(int state);
    std::string m_model;
    bool m_recorded = false;
    bool m_pressed = false;
};
