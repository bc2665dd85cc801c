#include "app/startup.h"

#include "app/course_loading.h"
#include "app/main_menu.h"
#include "app/network_mode.h"
#include "base/display_scale.h"
#include "base/fonts.h"
#include "base/globals.h"
#include "base/installation.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/settings.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "course/catalogue.h"
#include "course/course.h"
#include "exercises/answer_window.h"
#include "exercises/definitions_screen.h"
#include "exercises/dialogues_screen.h"
#include "exercises/matching_screen.h"
#include "exercises/multiple_choice_screen.h"
#include "exercises/open_exercise_screen.h"
#include "exercises/ordering_screen.h"
#include "exercises/picture_comprehension_screen.h"
#include "exercises/score_window.h"
#include "exercises/sentences_screen.h"
#include "exercises/sorting_screen.h"
#include "exercises/true_false_screen.h"
#include "exercises/typing_screen.h"
#include "lessons/dispatcher.h"
#include "lessons/print_results_dialog.h"
#include "lessons/repetitions_screen.h"
#include "lessons/selective_choice_screen.h"
#include "lessons/unit_selection_screen.h"
#include "media/media_window.h"
#include "media/playback.h"
#include "media/voice_analyser_window.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "users/learners.h"
#include "users/local_login.h"
#include "users/network_windows.h"
#include "windows/help_hooks.h"
#include "windows/help_window.h"
#include "windows/information_window.h"
#include "windows/options_window.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

void StartupPhase(const char* phase) {
    static const bool wanted = qEnvironmentVariableIsSet("VANDOREL_STARTUP_LOG");
    if (!wanted) return;
    // The process's start in clock ticks since boot (field 22 of /proc/self/stat), against the
    // boot clock now: the time since exec, not since main.
    static const double startedMs = [] {
        std::ifstream stat("/proc/self/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {
        }
        return std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
    // The resident memory too (the second field of /proc/self/statm, in pages).
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    const double residentMb = static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / 1048576.0;
    std::fprintf(stderr, "startup: %7.1f ms %6.1f MB  %s\n", nowMs - startedMs, residentMb, phase);
}

QString CourseFolder(const QStringList& arguments) {
    const int at = arguments.indexOf(QStringLiteral("--course"));
    if (at >= 0 && at + 1 < arguments.size()) return QDir(arguments[at + 1]).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("VANDOREL_COURSE");
    if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void ReloadInterface() {
    if (Windows.MainForm) Windows.MainForm->LoadLanguagePictures();
    LoadInterfaceTexts();
    LoadNames();
    LoadGroups();
    Windows.Form5->LoadButtonPictures(G.ProgramDir, G.LangDir);
}

namespace {

// A window made now; the phase log tells when each is done.
template <typename Window, typename... Arguments>
std::unique_ptr<Window> made(const char* name, Arguments&&... arguments) {
    auto window = std::make_unique<Window>(std::forward<Arguments>(arguments)...);
    StartupPhase(name);
    return window;
}

// The program's windows, created once in their fixed order; they live for the whole run and
// are only shown and hidden. The main menu comes first: its creation finds the folders and
// reads the installation files. (The holder of the shared button pictures is made just
// before it, since every button refers to its list.) The black background is the first
// window the learner sees; the others are made right after it is up, so that it shows at once.
struct ProgramWindows {
    explicit ProgramWindows(const QString& courseDir)
        : form5(made<TForm5>("TForm5")), mediaPlayer1(made<TMediaPlayer>("TMediaPlayer")),
          mainForm(
              made<TMainForm>("TMainForm", QDir(courseDir).absolutePath().toStdString() + "/")) {
        Windows.MediaPlayer1 = mediaPlayer1.get();
    }
    void MakeBackground() { podklad = made<TPodkladForm>("TPodkladForm"); }
    // The login comes first; every other window is made when it is first asked for.
    void MakeLogin() { form9 = made<TForm9>("TForm9"); }
    void GiveMakers() {
        give(Windows.Form10, [this] { form10 = made<TForm10>("TForm10"); });
        give(Windows.Form20, [this] { form20 = made<TForm20>("TForm20"); });
        give(Windows.Form24, [this] { form24 = made<TForm24>("TForm24"); });
        give(Windows.InformacjaForm,
             [this] { informacja = made<TInformacjaForm>("TInformacjaForm"); });
        give(Windows.MultimediaForm, [this] {
            multimedia = made<TMultimediaForm>("TMultimediaForm");
            // Films and recordings open at the main menu's corner.
            multimedia->PlacedOver = mainForm.get();
        });
        give(Windows.WavWievForm, [this] {
            wavWiev = made<TWavWievForm>("TWavWievForm");
            wavWiev->OpenHelp = ShowHelpPage;
        });
        give(Windows.WyborZdanForm, [this] { wyborZdan = made<TWyborZdanForm>("TWyborZdanForm"); });
        give(Windows.Wybor_selektywny,
             [this] { wyborSelektywny = made<TWybor_selektywny>("TWybor_selektywny"); });
        give(Windows.C_MC_Form, [this] { c_mc = made<TC_MC_Form>("TC_MC_Form"); });
        give(Windows.C_TF_Form, [this] { c_tf = made<TC_TF_Form>("TC_TF_Form"); });
        give(Windows.C_DDForm, [this] { c_dd = made<TC_DDForm>("TC_DDForm"); });
        give(Windows.C_HForm, [this] { c_h = made<TC_HForm>("TC_HForm"); });
        give(Windows.C_DefForm, [this] { c_def = made<TC_DefForm>("TC_DefForm"); });
        give(Windows.C_DDVForm, [this] { c_ddv = made<TC_DDVForm>("TC_DDVForm"); });
        give(Windows.CW_Wpisywanie1Form,
             [this] { c_wp = made<TCW_Wpisywanie1Form>("TCW_Wpisywanie1Form"); });
        // The exercise screens open by their code through the dispatcher: all seven are made
        // when the first is asked for.
        SetExerciseScreensMaker([] {
            Windows.C_MC_Form.get();
            Windows.C_TF_Form.get();
            Windows.C_DDForm.get();
            Windows.C_HForm.get();
            Windows.C_DefForm.get();
            Windows.C_DDVForm.get();
            Windows.CW_Wpisywanie1Form.get();
        });
        give(Windows.ZdaniaForm, [this] { zdania = made<TZdaniaForm>("TZdaniaForm"); });
        give(Windows.Dialogi_Form, [this] { dialogi = made<TDialogi_Form>("TDialogi_Form"); });
        give(Windows.Form6, [this] { form6 = made<TForm6>("TForm6"); });
        give(Windows.Form25, [this] { form25 = made<TForm25>("TForm25"); });
        give(Windows.DrukujWynikiForm,
             [this] { drukujWyniki = made<TDrukujWynikiForm>("TDrukujWynikiForm"); });
        give(Windows.RozumienieForm,
             [this] { rozumienie = made<TRozumienieForm>("TRozumienieForm"); });
        give(Windows.OpcjeForm, [this] {
            opcje = made<TOpcjeForm>("TOpcjeForm");
            opcje->SetAnimations = [](bool on) { Windows.MainForm->SetAnimation(on); };
        });
        give(Windows.HelpForm, [this] {
            help = made<THelpForm>("THelpForm");
            // The help viewer stands in for the media window while it is up.
            help->OnShowHelp = [] {
                if (TMultimediaForm* media = Windows.MultimediaForm.Made()) media->hide();
            };
            help->OnCloseHelp = [] {
                if (TMultimediaForm* media = Windows.MultimediaForm.Made()) media->show();
            };
        });
        give(Windows.NetLoginForm, [this] { netLogin = made<TNetLoginForm>("TNetLoginForm"); });
        give(Windows.ZmienPassForm, [this] { zmienPass = made<TZmienPassForm>("TZmienPassForm"); });
        give(Windows.NetKoniecForm, [this] { netKoniec = made<TNetKoniecForm>("TNetKoniecForm"); });
        give(Windows.OtwarteForm, [this] { otwarte = made<TOtwarteForm>("TOtwarteForm"); });
        give(Windows.KasPowtForm, [this] { kasPowt = made<TKasPowtForm>("TKasPowtForm"); });
        give(Windows.kas_powt_Form, [this] { kas_powt = made<Tkas_powt_Form>("Tkas_powt_Form"); });
        give(Windows.PowtorkiForm, [this] {
            powtorki = made<TPowtorkiForm>("TPowtorkiForm");
            powtorki->OnRepetitionsCleared = [] { Windows.MainForm->StopRepetitionMarker(); };
        });
    }
    ~ProgramWindows() {
        // No window is made while they go.
        SetExerciseScreensMaker(nullptr);
        for (const std::function<void()>& forget : m_forget)
            forget();
        Windows.MediaPlayer1 = nullptr;
    }

private:
    template <typename Window> void give(TWindowSlot<Window>& slot, std::function<void()> make) {
        slot.Make = std::move(make);
        m_forget.push_back([&slot] { slot.Make = nullptr; });
    }
    std::vector<std::function<void()>> m_forget; // what takes each maker back

public:
    // Destroyed in the reverse order.
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<TMediaPlayer> mediaPlayer1;
    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<TForm9> form9;
    std::unique_ptr<TForm10> form10;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TPodkladForm> podklad;
    std::unique_ptr<TForm24> form24;
    std::unique_ptr<TInformacjaForm> informacja;
    std::unique_ptr<TMultimediaForm> multimedia;
    std::unique_ptr<TWavWievForm> wavWiev;
    std::unique_ptr<TWyborZdanForm> wyborZdan;
    std::unique_ptr<TWybor_selektywny> wyborSelektywny;
    std::unique_ptr<TC_MC_Form> c_mc;
    std::unique_ptr<TC_TF_Form> c_tf;
    std::unique_ptr<TC_DDForm> c_dd;
    std::unique_ptr<TC_HForm> c_h;
    std::unique_ptr<TC_DefForm> c_def;
    std::unique_ptr<TC_DDVForm> c_ddv;
    std::unique_ptr<TCW_Wpisywanie1Form> c_wp;
    std::unique_ptr<TZdaniaForm> zdania;
    std::unique_ptr<TDialogi_Form> dialogi;
    std::unique_ptr<TForm6> form6;
    std::unique_ptr<TForm25> form25;
    std::unique_ptr<TDrukujWynikiForm> drukujWyniki;
    std::unique_ptr<TRozumienieForm> rozumienie;
    std::unique_ptr<TOpcjeForm> opcje;
    std::unique_ptr<THelpForm> help;
    std::unique_ptr<TNetLoginForm> netLogin;
    std::unique_ptr<TZmienPassForm> zmienPass;
    std::unique_ptr<TNetKoniecForm> netKoniec;
    std::unique_ptr<TOtwarteForm> otwarte;
    std::unique_ptr<TKasPowtForm> kasPowt;
    std::unique_ptr<Tkas_powt_Form> kas_powt;
    std::unique_ptr<TPowtorkiForm> powtorki;
};

// A fault while loading the interface or the course, as the learner and the course author
// see it.
QString failureMessage(const std::exception& error) {
    if (const auto* file = dynamic_cast<const FileError*>(&error))
        return MessageNamingFile(StartupMessages::NoProgramSystemFiles, file->file(), file->line(),
                                 QString::fromUtf8(file->what()));
    return QString::fromUtf8(StartupMessages::NoProgramSystemFiles) + "\n\n" +
           QString::fromUtf8(error.what());
}

} // namespace

int RunProgram(QApplication& app, const QString& courseDir) {
    StartupPhase("application made");
    app.setApplicationName(QString::fromUtf8(kApplicationTitle));
    // Before any window: every window is made at the factor.
    ApplyDisplayScale();
    InstallFontSubstitutions();
    StartupPhase("fonts chosen");
    ClearPathCache();

    ResetApplicationEnding();
    std::unique_ptr<ProgramWindows> windows;
    StartupPhase("the windows begin");
    try {
        windows = std::make_unique<ProgramWindows>(courseDir);

        SetConventions();
        G.LangNumber = 0;
        G.LangDir = LangDirOf(0);

        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize();
        if (!ScreenIsLargeEnough(size.width(), size.height()))
            throw StartupFailure(QString::fromUtf8(StartupMessages::ScreenTooSmall));

        // The black background needs nothing of the course: it shows while the rest loads.
        windows->MakeBackground();
        Windows.PodkladForm->ShowBehindAll();
        // Out to the X server now, before the interface and the other windows.
        QCoreApplication::processEvents();
        StartupPhase("first window shown");

        ReloadInterface();
        StartupPhase("interface loaded");
        LoadCourse(ShowPlainMessage);
        StartupPhase("course loaded");
        windows->MakeLogin();
        windows->GiveMakers();
        StartupPhase("the login made");
    } catch (const StartupFailure& failure) {
        ShowPlainMessage(failure.message());
        return 1;
    } catch (const std::exception& error) {
        ShowPlainMessage(failureMessage(error));
        return 1;
    }
    Navigation.OnReloadInterface = ReloadInterface;
    Navigation.OpenInformation = [](const std::string& topic, int codePage) {
        Windows.InformacjaForm->InfoText = topic;
        Windows.InformacjaForm->InfoCodePage = codePage;
        Windows.InformacjaForm->ShowModal();
    };
    Navigation.OpenSentencePackage = [](int package, int mode) {
        TZdaniaForm* screen = Windows.ZdaniaForm;
        if (!screen) return;
        // The stores know a package by this key, whoever opens it.
        Lesson.LessonKey = "zda_" + std::to_string(package);
        // The mode is the tab's code as a byte: 50 Puzzle, 51 Dictation, 52 Translation.
        if (screen->Open(package, static_cast<char>(mode))) screen->ShowScreen();
    };
    Navigation.OpenDialogue = [](int dialogue, int startTab) {
        TDialogi_Form* screen = Windows.Dialogi_Form;
        if (!screen) return;
        Lesson.LessonKey = "dia_" + std::to_string(dialogue);
        if (screen->Open(dialogue, startTab)) screen->ShowScreen();
    };
    Navigation.OpenOpenExercise = [](int number) {
        TOtwarteForm* screen = Windows.OtwarteForm;
        if (!screen) return;
        if (number >= kFirstServerOpenExercise)
            screen->OpenFromServer(number);
        else
            screen->OpenLocal(number);
    };
    Navigation.ClassroomChoice = ClassroomChoiceNow;
    Navigation.SendResult = [](const std::string& resultText) {
        const TCommandOutcome sent = ClassroomClient.SendResult(resultText);
        if (!sent.Message.isEmpty()) ShowPlainMessage(sent.Message);
    };
    Navigation.OpenPictureExercise = [](int exercise) {
        TRozumienieForm* screen = Windows.RozumienieForm;
        if (!screen) return;
        Lesson.LessonKey = "rpg_" + std::to_string(exercise);
        if (screen->Open(exercise)) screen->ShowScreen();
    };
    Navigation.OpenHelpPage = [](const std::string& page) {
        THelpForm* help = Windows.HelpForm;
        if (!help) return;
        help->ShowWindow();
        help->OpenHelpPage(page);
    };
    Windows.MainForm->OpenOptions = [] { Windows.OpcjeForm->ShowModal(); };
    Windows.MainForm->OpenRepetitions = [] { Windows.PowtorkiForm->ShowScreen(); };
    Windows.MainForm->RepetitionDue = AnyRepetitionDue;
    Windows.MainForm->PlayOpeningSound = [] {
        PlaySound(G.ProgramDir + "wav_r\\r_open.wav", false);
    };
    Windows.MainForm->OpenTexts = [] { ShowSelectionScreen(false); };
    Windows.MainForm->OpenResults = [] { ShowSelectionScreen(true); };
    Windows.MainForm->OpenFilms = [] { ShowSelectiveChoice(40, true, "gfx_r\\menu_video.bmp"); };
    Windows.MainForm->OpenRecordings = [] {
        ShowSelectiveChoice(40, false, "gfx_r\\menu_records.bmp");
    };
    Windows.MainForm->OpenSentences = [] {
        ShowSelectiveChoice(50, false, "gfx_r\\menu_sentences.bmp");
    };
    Windows.MainForm->OpenConversations = [] {
        ShowSelectiveChoice(70, false, "gfx_r\\menu_konwersacje.bmp");
    };

    // The classroom server's address file decides the mode; a network login that is
    // abandoned for local work leaves the local login to take over.
    int code = 0;
    try {
        bool endProgram = false;
        if (ReadServerAddress() == 1) {
            ClassroomClient.Host = Classroom.ServerHost;
            const TNetworkLoginEnd end = RunNetworkLoginWindow();
            endProgram = end == TNetworkLoginEnd::EndProgram;
        }
        if (!endProgram && G.RunMode != kNetworkMode) {
            if (Windows.Form9->LearnersLeftOut > 0)
                ShowMessage(LearnersLeftOutMessage(Windows.Form9->LearnersLeftOut));
            Windows.Form9->ShowModal();
            endProgram = Windows.Form9->EndProgram;
        }
        if (!endProgram && !G.LearnerDir.empty()) {
            Windows.MainForm->show();
            // The learner may have ended the program from a window shown with the menu;
            // the event loop then runs only to end at once.
            if (ApplicationEnding()) QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            code = app.exec();
        }
    } catch (const std::exception& error) {
        // A learner's folder or file that cannot be written.
        ShowPlainMessage(failureMessage(error));
        code = 1;
    }
    // The login's connection, if still open, goes before the windows.
    ClassroomClient.Disconnect();
    Navigation.OnReloadInterface = nullptr;
    Navigation.OpenInformation = nullptr;
    Navigation.OpenOpenExercise = nullptr;
    Navigation.ClassroomChoice = nullptr;
    Navigation.SendResult = nullptr;
    Navigation.OpenSentencePackage = nullptr;
    Navigation.OpenDialogue = nullptr;
    Navigation.OpenPictureExercise = nullptr;
    Navigation.OpenHelpPage = nullptr;
    return code;
}
