#pragma once
// TWindows: the program's windows, one of each, and the shared player for short sounds. Start-up
// creates them all; each window enters itself here when it is made and leaves when it goes
// (so a test that makes a window gets the same). Only the declarations are here: whoever
// uses a window includes its own header, which must lie in its layer or below.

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

struct TWindows {
    TForm5* Form5 = nullptr;                       // the hidden holder of the button pictures
    TMediaPlayer* MediaPlayer1 = nullptr;          // the shared player for short sounds
    TPodkladForm* PodkladForm = nullptr;           // the black background
    TForm20* Form20 = nullptr;                     // the message window
    TForm24* Form24 = nullptr;                     // the exit question
    TInformacjaForm* InformacjaForm = nullptr;     // the information window
    TForm9* Form9 = nullptr;                       // the local login
    TForm10* Form10 = nullptr;                     // the new learner's name
    TMainForm* MainForm = nullptr;                 // the main menu
    TWyborZdanForm* WyborZdanForm = nullptr;       // the unit selection screen
    TWybor_selektywny* Wybor_selektywny = nullptr; // the selective choice screen
    TMultimediaForm* MultimediaForm = nullptr;     // the media window
    TWavWievForm* WavWievForm = nullptr;           // the voice analyser
    TForm6* Form6 = nullptr;                       // the answer window
    TForm25* Form25 = nullptr;                     // the score window
    TC_MC_Form* C_MC_Form = nullptr;               // multiple choice
    TC_TF_Form* C_TF_Form = nullptr;               // true or false
    TC_DDForm* C_DDForm = nullptr;                 // sorting into categories
    TC_HForm* C_HForm = nullptr;                   // matching pairs
    TC_DefForm* C_DefForm = nullptr;               // words to definitions
    TC_DDVForm* C_DDVForm = nullptr;               // putting in order
    bool MediaWindowShown = false;                 // the media window is open over a screen
    // typing into gaps
    TCW_Wpisywanie1Form* CW_Wpisywanie1Form = nullptr;
    TZdaniaForm* ZdaniaForm = nullptr;             // the sentences screen
    TDialogi_Form* Dialogi_Form = nullptr;         // the dialogues screen
    TRozumienieForm* RozumienieForm = nullptr;     // picture comprehension
    TOpcjeForm* OpcjeForm = nullptr;               // the options window
    THelpForm* HelpForm = nullptr;                 // the help viewer
    TDrukujWynikiForm* DrukujWynikiForm = nullptr; // what of the results to print
    TPowtorkiForm* PowtorkiForm = nullptr;         // the repetitions screen
    TKasPowtForm* KasPowtForm = nullptr;           // remove one repetition?
    Tkas_powt_Form* kas_powt_Form = nullptr;       // clear all repetitions?
    TOtwarteForm* OtwarteForm = nullptr;           // an open exercise
    TNetLoginForm* NetLoginForm = nullptr;         // the network login
    TZmienPassForm* ZmienPassForm = nullptr;       // the password change
    TNetKoniecForm* NetKoniecForm = nullptr;       // the network log-out
};

extern TWindows Windows;
