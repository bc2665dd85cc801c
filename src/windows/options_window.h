#pragma once
// TOpcjeForm, the options window: the learner's settings (how sentences and typed answers are
// compared, how sentences are built, when the typing exercise opens, the interface language
// and the four repetition settings), shown from G and, once both repetition numbers are in
// range, stored back into G and written to the learner's settings file. The main menu opens
// it modally. A change of language takes effect at once, before the numbers are checked.

#include "base/globals.h"
#include "controls/form.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class TFOM_Cb;
class TImage;
class TMLabel;
class TTransparentButton;

class TOpcjeForm : public TForm {
    Q_OBJECT
public:
    explicit TOpcjeForm(QWidget* parent = nullptr);
    ~TOpcjeForm() override;

    static constexpr int kWidth = 399;
    static constexpr int kHeight = 421;

    TImage* Image1; // the background, loaded at every showing and released at closing
    TFOM_Cb* cb_wielkoscliter;
    TFOM_Cb* cb_interpunkcja;
    TFOM_Cb* cb_zdaniadragdrop;
    TFOM_Cb* cb_blokujdostep;
    TFOM_Cb* cb_slownikslownictwo; // hidden
    TFOM_Cb* cb_animacje;          // hidden
    QComboBox* cb_lang;
    TFOM_Cb* CB_czy_Powtorki;
    QLineEdit* E_powtorki_wynik;
    TFOM_Cb* CB_Powtorki_gdy_przerwano;
    QLineEdit* E_powtorki_interwal;
    // The captions of the boxes; a click on one toggles its box.
    TMLabel* Label1;
    TMLabel* Label2;
    TMLabel* Label3;
    TMLabel* Label5;
    TMLabel* Label6; // hidden
    TMLabel* Label8; // hidden
    TMLabel* Label15;
    TMLabel* Label19;
    QLabel* Label4; // the version line
    QLabel* Label7;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label22; // the repetitions' heading
    // The size of the windows on this computer (not the learner's): fitted to the screen or a
    // fixed factor; kept with the computer's settings and used from the next start.
    QLabel* lbl_skala;
    QComboBox* cb_skala;
    TTransparentButton* B_OK;
    TTransparentButton* B_Zamknij;
    TTransparentButton* btn_help;

    // Starts (true) or stops and hides (false) the main menu's dot animation; start-up
    // connects it. Unset, the setting is stored all the same.
    std::function<void(bool on)> SetAnimations;

    // The language folder of each item of cb_lang, in the list's order.
    const std::vector<int>& LanguageFolders() const { return m_languageFolders; }

    void B_OKClick();
    void B_ZamknijClick();
    void btn_helpClick();
    // A box or its caption clicked: the box toggles and the change shows B_OK.
    void CheckBoxClick(TFOM_Cb* box);

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    // A check box, its caption, the setting it edits and the interface text of its caption.
    struct Option {
        TFOM_Cb* box;
        TMLabel* caption;
        bool TSettings::*setting;
        int text;
    };
    // A caption without a box and its interface text.
    struct Caption {
        QLabel* label;
        int text;
    };

    TFOM_Cb* addOption(TMLabel*& caption, const char* name, const char* captionName,
                       const char* builtIn, bool TSettings::*setting, int text, int top,
                       int captionHeight = 20);
    void setCaptions();
    void fillFromSettings();
    // Keeps the chosen window size when it changed, and tells the learner it takes effect at
    // the next start.
    void storeScaleChoice();
    void changed();
    void applyLanguage();

    std::vector<Option> m_options;
    std::vector<Caption> m_captions;
    std::vector<int> m_languageFolders;
    int m_shownLang = 0; // the language in force, to tell a change of it
    bool m_filling = false;
};
