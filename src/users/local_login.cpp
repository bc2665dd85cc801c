/*
 * Lets a learner log in from a list or create a new entry and log in with it. TForm9 shows the
 * Learners table and logs in the selected row; its new-learner button opens TForm10, which adds
 * the learner, switches the interface language and logs them in itself. Both logins go through
 * RunLogin, which turns exceptions into messages. The windows reach each other through
 * Windows.Form9 and Windows.Form10. Rows follow the order of Learners, so the list must be filled
 * again after the table changes.
 */
#include "users/local_login.h"

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/settings.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "users/learners.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Names and captions are kept as Windows-1250 bytes, while Qt widgets take QString.
QString shown(const std::string& bytes) {
    return FromCp1250(bytes);
}

} // namespace

void ShowLoginProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        ShowMessage(problem);
}

// Returns true also when problems were found, since damaged files do not stop a login. FileError
// is caught apart from the rest because it can name the folder or file at fault.
bool RunLogin(const std::function<LoginReport()>& logIn) {
    LoginReport report;
    try {
        report = logIn();
    } catch (const FileError& e) {
        ShowMessage(LoginFailureMessage(e));
        return false;
    } catch (const std::exception& e) {
        ShowMessage(ToCp1250(QString::fromUtf8("Nie można zalogować ucznia: %1")
                                 .arg(QString::fromLocal8Bit(e.what()))));
        return false;
    }
    // By now the login is complete and has already called its closing callback, so these messages
    // appear after the login window was told to close.
    ShowLoginProblems(report.problems);
    return true;
}

// ---- TForm9 -----------------------------------------------------------------------------------

TForm9::TForm9(QWidget* parent) : TForm(300, 200, parent) {
    // TForm10 closes this window through the pointer once its new learner is logged in.
    Windows.Form9 = this;
    setWindowTitle(shown(G.WindowCaption));
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 300, 200);
    ComboBox1 = new QListWidget(this);
    ComboBox1->setGeometry(21, 40, 257, 98);
    B_OK = NewImageButton(this, 0, 195, 149);
    B_Zamknij = NewImageButton(this, 1, 245, 149);
    L_powtorki = NewImageButton(this, 29, 21, 152);
    btn_help = NewImageButton(this, 44, 270, 4);

    B_OK->OnClick = [this] { B_OKClick(); };
    B_Zamknij->OnClick = [this] { B_ZamknijClick(); };
    L_powtorki->OnClick = [this] { L_powtorkiClick(); };
    btn_help->OnClick = [] { ShowInformation("HH_" + InterfaceText(1)); };
    // The window's words are drawn in its picture and its buttons'.
    SetSpokenName(B_OK, "OK", "OK");
    SetSpokenName(B_Zamknij, "Anuluj", "Cancel");
    SetSpokenName(L_powtorki, "Nowy uczeń", "New learner");
    SetSpokenName(btn_help, "Pomoc", "Help");
    ComboBox1->setAccessibleName(InInterfaceLanguage("Wybierz swoje imię", "Choose your name"));
    connect(ComboBox1, &QListWidget::itemClicked, this, [this] { showOkForSelection(); });
    // A double click acts as OK, but only while OK is visible, so a blank name cannot be logged in
    // this way.
    connect(ComboBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (B_OK->isVisible()) B_OKClick();
    });

    // The table is read once, when the window is created. The number left out is only stored here,
    // with no message, and a FileError from a bad line leaves the constructor.
    LearnersLeftOut = ReadLearners();
    fillList();
}

TForm9::~TForm9() {
    // Cleared only while it still points here, so destroying an old window does not lose the
    // pointer to a newer one.
    if (Windows.Form9 == this) Windows.Form9 = nullptr;
}

// Blank names get a row too: B_OKClick turns the row into a place in Learners, and a skipped row
// would shift those after it.
void TForm9::fillList() {
    ComboBox1->clear();
    for (const TLearner& learner : Learners)
        ComboBox1->addItem(shown(learner.Name));
}

// AddLearner appends, so the last row is the learner created most recently.
void TForm9::selectLast() {
    if (ComboBox1->count() > 0) ComboBox1->setCurrentRow(ComboBox1->count() - 1);
}

// The visible OK button doubles as the permission to log in: double click and Enter both test it.
// It is hidden when nothing is selected or the name is blank.
void TForm9::showOkForSelection() {
    const QListWidgetItem* item = ComboBox1->currentItem();
    B_OK->setVisible(item && !item->text().trimmed().isEmpty());
}

void TForm9::FormShow() {
    setWindowTitle(shown(G.WindowCaption));
    CenterOnScreen();
    // Reset at each showing, so that an earlier cancel does not count for this one.
    EndProgram = false;
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\logowanie.bmp");
    selectLast();
    showOkForSelection();
    ComboBox1->setFocus();
}

void TForm9::FormClose() {
    // FormShow loads the picture again, from the language folder in force at that time.
    Image1->Clear();
}

void TForm9::B_OKClick() {
    // Row 0 is learner 1; with no selection the row is -1, which gives 0 and stops here.
    const int position = ComboBox1->currentRow() + 1;
    if (position < 1) return;
    // A login that fails leaves the learner here, to choose again or end the program.
    RunLogin([&] { return LogInLearner(position, [this] { Close(); }); });
}

void TForm9::B_ZamknijClick() {
    // Set before Close, so the flag already holds when the window is gone.
    EndProgram = true;
    Close();
}

void TForm9::L_powtorkiClick() {
    Windows.Form10->ShowModal();
    // A learner created there has been logged in already, which closed this window.
    fillList();
    B_OK->hide();
    selectLast();
    showOkForSelection();
}

bool TForm9::FormShortCut(QKeyEvent* key) {
    // Escape here means ending the program, while in TForm10 it only closes the window.
    if (key->key() == Qt::Key_Escape) {
        B_ZamknijClick();
        return true;
    }
    // With OK hidden, Enter is not taken and the function returns false.
    if (IsEnterKey(key) && B_OK->isVisible()) {
        B_OKClick();
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + "Htm_r\\h_log.html");
        return true;
    }
    return false;
}

// ---- TForm10 ----------------------------------------------------------------------------------

TForm10::TForm10(QWidget* parent) : TForm(320, 150, parent) {
    Windows.Form10 = this;
    setWindowTitle(shown(G.WindowCaption));
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 320, 150);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(20, 46, 280, 24);
    // The same limit at which AddLearner cuts the name.
    Edit1->setMaxLength(static_cast<int>(kLearnerNameLength));
    Label24 = new QLabel(QString::fromUtf8("Wersja językowa interfejsu"), this);
    Label24->setGeometry(20, 82, 160, 22);
    Label24->setAttribute(Qt::WA_TranslucentBackground);
    cb_lang = new QComboBox(this);
    cb_lang->setGeometry(180, 80, 120, 24);
    B_OK = NewImageButton(this, 0, 221, 112);
    B_Zamknij = NewImageButton(this, 1, 268, 112);
    btn_help = NewImageButton(this, 44, 290, 4);
    B_OK->hide();

    B_OK->OnClick = [this] { B_OKClick(); };
    B_Zamknij->OnClick = [this] { Close(); };
    btn_help->OnClick = [] { ShowInformation("HH_" + InterfaceText(2)); };
    SetSpokenName(B_OK, "OK", "OK");
    SetSpokenName(B_Zamknij, "Anuluj", "Cancel");
    SetSpokenName(btn_help, "Pomoc", "Help");
    Edit1->setAccessibleName(InInterfaceLanguage("Twoje imię", "Your name"));
    cb_lang->setAccessibleName(Label24->text());
    // Blanks at the ends do not count: " A " keeps OK hidden, "Al" shows it. This also keeps empty
    // names from AddLearner.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_OK->setVisible(text.trimmed().size() >= 2); });
}

TForm10::~TForm10() {
    if (Windows.Form10 == this) Windows.Form10 = nullptr;
}

void TForm10::FormShow() {
    CenterOnScreen();
    cb_lang->clear();
    // Runs parallel to the entries of cb_lang, so both are emptied and filled together. If folder
    // 1 alone is present, entry 0 stands for folder 1.
    m_languageFolders.clear();
    for (const LanguageChoice& language : AvailableLanguages()) {
        cb_lang->addItem(shown(language.Name));
        m_languageFolders.push_back(language.Folder);
    }
    // With two entries and Edition 1, entry 1 is selected; with a single entry, 1 > 1 fails and
    // entry 0 is.
    cb_lang->setCurrentIndex(cb_lang->count() > G.Edition ? G.Edition : 0);
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\logow_new.bmp");
    Edit1->clear();
    // Hidden explicitly, because clearing an edit that is already empty sends no textChanged.
    B_OK->hide();
    Edit1->setFocus();
}

void TForm10::FormClose() {
    Image1->Clear();
}

void TForm10::B_OKClick() {
    const std::string name = Trim(ToCp1250(Edit1->text()));
    AddLearnerResult added;
    try {
        // Comes before any change of language, so each early return below leaves the interface as
        // it was and this window open.
        added = AddLearner(name);
    } catch (const FileError& e) {
        ShowMessage(ToCp1250(
            QString::fromUtf8("Nie można dodać ucznia: nie da się zapisać pliku %1.\rPrzyczyna: %2")
                .arg(ResolvePath(e.file()), QString::fromLocal8Bit(e.what()))));
        return;
    }
    if (added == AddLearnerResult::Duplicate) {
        ShowMessage(InterfaceText(83));
        // Clearing the edit also hides OK through textChanged.
        Edit1->clear();
        return;
    }
    if (added == AddLearnerResult::Full) {
        ShowMessage(ToCp1250(QString::fromUtf8("Nie można dodać ucznia: lista ma już %1 uczniów.")
                                 .arg(kLearnerCapacity)));
        return;
    }
    // The learner's language is the folder chosen (with both folders present it is also its
    // place in the list).
    const int index = cb_lang->currentIndex();
    // An empty language list has index -1 and falls back to folder 0.
    const int folder = index >= 0 && index < static_cast<int>(m_languageFolders.size())
                           ? m_languageFolders[index]
                           : 0;
    // The language changes at once for the interface; the folder is also passed to LogInLearner,
    // which gives it to a learner without a settings file.
    G.LangNumber = folder;
    G.LangDir = LangDirOf(folder);
    if (Navigation.OnReloadInterface) Navigation.OnReloadInterface();

    // The learner exists now whether the login succeeds or not: this window closes either
    // way, and a failed login leaves the login window open with the new name in its list.
    Close();
    RunLogin([&] {
        return LogInLearner(
            static_cast<int>(Learners.size()),
            [] {
                // Runs only when results and repetitions were loaded. The login window may be
                // absent, hence the test.
                if (Windows.Form9) Windows.Form9->Close();
            },
            folder);
    });
}

bool TForm10::FormShortCut(QKeyEvent* key) {
    // Leaves without creating a learner; the EndProgram flag of TForm9 is not touched.
    if (key->key() == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (IsEnterKey(key)) {
        // Enter never reaches the edit.
        if (B_OK->isVisible()) B_OKClick();
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + "Htm_r\\h_log.html");
        return true;
    }
    return false;
}
