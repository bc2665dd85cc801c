#pragma once
// TMainForm, the main menu: the program's main window, with the module buttons, the help, authors,
// web site and options areas, the repetition marker and the exit button.

#include "controls/form.h"

#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TAnimate;
class TImage;
class TMLabel;
class TTransparentButton;

class TMainForm : public TForm {
    Q_OBJECT
public:
    // Creating the main menu finds the folders and reads the installation files; throws
    // StartupFailure.
    explicit TMainForm(const std::string& programDir, QWidget* parent = nullptr);
    ~TMainForm() override;

    TImage* img_tlo;
    TTransparentButton* m_subj;
    TTransparentButton* m_video;
    TTransparentButton* m_sent;
    TTransparentButton* m_rec;
    TTransparentButton* m_conv;
    TTransparentButton* m_results;
    TTransparentButton* l_powtorki;
    TImage* img_powt;
    TTransparentButton* lbl_exit;
    TMLabel* lbl_autorzy;
    TMLabel* lbl_serwisy;
    TMLabel* lbl_pomoc;
    TMLabel* lbl_opcje;
    TImage* rol_subjects;
    TImage* rol_video;
    TImage* rol_sentences;
    TImage* rol_records;
    TImage* rol_conversations;
    TImage* rol_results;
    TImage* rol_powtorki;
    TAnimate* Kropka;
    QTimer Timer2;

    // Loads the background and the seven module captions from the current language folder
    // (part of every interface load). Throws FileError naming a missing picture.
    void LoadLanguagePictures();

    // What the module buttons open; each screen connects its own as it is built.
    std::function<void()> OpenTexts, OpenFilms, OpenSentences, OpenRecordings, OpenConversations,
        OpenResults, OpenRepetitions, OpenOptions;
    // The options window's animation setting: the dot animation runs (shown) or stops
    // (hidden).
    void SetAnimation(bool on);
    // Shows the modules of the run mode (network mode has the texts alone) and starts the
    // repetition mark when one is due.
    void ShowModulesOfMode();
    // Nothing is due any more: the repetition mark stops blinking and goes.
    void StopRepetitionMarker();
    // Whether a repetition is due (the repetition store answers it).
    std::function<bool()> RepetitionDue;
    // Plays the opening sound.
    std::function<void()> PlayOpeningSound;

    // The module button's caption picture.
    TImage* CaptionOf(TTransparentButton* module) const;
    // The address the web site area opens.
    static QString WebSiteAddress();
    // Opens the web site in the desktop's browser, or tells the learner that it cannot.
    static void lbl_serwisyClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    TTransparentButton* moduleButton(int bitmap, int left, int top, TImage* caption,
                                     std::function<void()> TMainForm::*action);
    TMLabel* textArea(int left, int top, int width, int height, std::function<void()> action);
    TImage* captionImage(int left, int top);
    void moduleEnter(TImage* caption);
    void moduleLeave(TImage* caption);
    void Timer2Timer();
    // The main menu's close in network mode: go on, end, or log out.
    bool networkClose();
    std::vector<std::pair<TTransparentButton*, TImage*>> m_captions;
};

// Ends the program (the learner confirmed). It may be asked before the event loop runs, from
// a window shown modally at start-up: ApplicationEnding() then tells start-up not to run it.
void EndApplication();
bool ApplicationEnding();
void ResetApplicationEnding();
