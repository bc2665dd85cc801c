#pragma once
// TWindows: the program's windows, one of each, and the shared player for short sounds. Each
// window enters itself here when it is made and leaves when it goes (so a test that makes a
// window gets the same). Start-up makes the first ones and gives the others a maker: a window is
// made, once, when it is first asked for. Only the declarations are here: whoever uses a window
// includes its own header, which must lie in its layer or below.

#include <cstddef>
#include <functional>

class TC_DDForm;
class TDialogi_Form;
class TC_DDVForm;
class TC_DefForm;
class TC_HForm;
class TC_MC_Form;
class TC_TF_Form;
class TCW_Wpisywanie1Form;
class TDrukujWynikiForm;
class TNetKoniecForm;
class TNetLoginForm;
class TOtwarteForm;
class TZmienPassForm;
class TForm10;
class TKasPowtForm;
class TPowtorkiForm;
class Tkas_powt_Form;
class THelpForm;
class TOpcjeForm;
class TRozumienieForm;
class TForm20;
class TForm24;
class TForm25;
class TForm5;
class TForm6;
class TForm9;
class TInformacjaForm;
class TMainForm;
class TMediaPlayer;
class TMultimediaForm;
class TPodkladForm;
class TWavWievForm;
class TWybor_selektywny;
class TWyborZdanForm;
class TZdaniaForm;

// One window's place: the window, made by Make when it is first asked for and not made yet.
template <typename Window> class TWindowSlot {
public:
    Window* get() {
        if (!m_window && Make) {
            // Once: the maker goes before it runs, so that the window's own start may ask for
            // itself and a window that is gone is not made again.
            const std::function<void()> make = std::move(Make);
            Make = nullptr;
            make();
        }
        return m_window;
    }
    Window* operator->() { return get(); }
    operator Window*() { return get(); }
    // The window if it is made, without making it.
    Window* Made() const { return m_window; }
    TWindowSlot& operator=(Window* window) {
        m_window = window;
        return *this;
    }
    std::function<void()> Make;
    // Comparing makes nothing.
    friend bool operator==(const TWindowSlot& slot, const Window* window) {
        return slot.m_window == window;
    }
    friend bool operator==(const TWindowSlot& slot, std::nullptr_t) {
        return slot.m_window == nullptr;
    }

private:
    Window* m_window = nullptr;
};

struct TWindows {
    TWindowSlot<TForm5> Form5;                       // the hidden holder of the button pictures
    TMediaPlayer* MediaPlayer1 = nullptr;            // the shared player for short sounds
    TWindowSlot<TPodkladForm> PodkladForm;           // the black background
    TWindowSlot<TForm20> Form20;                     // the message window
    TWindowSlot<TForm24> Form24;                     // the exit question
    TWindowSlot<TInformacjaForm> InformacjaForm;     // the information window
    TWindowSlot<TForm9> Form9;                       // the local login
    TWindowSlot<TForm10> Form10;                     // the new learner's name
    TWindowSlot<TMainForm> MainForm;                 // the main menu
    TWindowSlot<TWyborZdanForm> WyborZdanForm;       // the unit selection screen
    TWindowSlot<TWybor_selektywny> Wybor_selektywny; // the selective choice screen
    TWindowSlot<TMultimediaForm> MultimediaForm;     // the media window
    TWindowSlot<TWavWievForm> WavWievForm;           // the voice analyser
    TWindowSlot<TForm6> Form6;                       // the answer window
    TWindowSlot<TForm25> Form25;                     // the score window
    TWindowSlot<TC_MC_Form> C_MC_Form;               // multiple choice
    TWindowSlot<TC_TF_Form> C_TF_Form;               // true or false
    TWindowSlot<TC_DDForm> C_DDForm;                 // sorting into categories
    TWindowSlot<TC_HForm> C_HForm;                   // matching pairs
    TWindowSlot<TC_DefForm> C_DefForm;               // words to definitions
    TWindowSlot<TC_DDVForm> C_DDVForm;               // putting in order
    bool MediaWindowShown = false;                   // the media window is open over a screen
    // typing into gaps
    TWindowSlot<TCW_Wpisywanie1Form> CW_Wpisywanie1Form;
    TWindowSlot<TZdaniaForm> ZdaniaForm;             // the sentences screen
    TWindowSlot<TDialogi_Form> Dialogi_Form;         // the dialogues screen
    TWindowSlot<TRozumienieForm> RozumienieForm;     // picture comprehension
    TWindowSlot<TOpcjeForm> OpcjeForm;               // the options window
    TWindowSlot<THelpForm> HelpForm;                 // the help viewer
    TWindowSlot<TDrukujWynikiForm> DrukujWynikiForm; // what of the results to print
    TWindowSlot<TPowtorkiForm> PowtorkiForm;         // the repetitions screen
    TWindowSlot<TKasPowtForm> KasPowtForm;           // remove one repetition?
    TWindowSlot<Tkas_powt_Form> kas_powt_Form;       // clear all repetitions?
    TWindowSlot<TOtwarteForm> OtwarteForm;           // an open exercise
    TWindowSlot<TNetLoginForm> NetLoginForm;         // the network login
    TWindowSlot<TZmienPassForm> ZmienPassForm;       // the password change
    TWindowSlot<TNetKoniecForm> NetKoniecForm;       // the network log-out
};

extern TWindows Windows;
