/*
 * Edits the program's settings in a window of check boxes, number edits and lists. The constructor
 * builds the controls and records each check box with its caption, setting and text number in
 * m_options, which the captions, the filling and the saving all run through. FormShow sets the
 * texts and fills the controls from G.Settings; from then on a change shows the OK button.
 * B_OKClick applies the language first, then checks the numbers, writes the settings and stores
 * the window scale, and closes only when nothing was refused.
 */
#include "windows/options_window.h"

#include "base/display_scale.h"
#include "base/fonts.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/settings.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace {

constexpr int kOkPicture = 0;     // ok2
constexpr int kCancelPicture = 1; // anuluj2

constexpr int kBoxLeft = 20;
constexpr int kCaptionLeft = 44;
constexpr int kCaptionWidth = 335;
constexpr int kEditLeft = 316;

const char* const kHelpPage = "Htm_r\\h_pres.html";

QFont captionFont() {
    return FontOf(QStringLiteral("Arial"), 10);
}

// The built-in text is UTF-8 and shows until setCaptions finds another for it. The plain text
// format keeps a "<" in a caption from being read as markup.
void styleCaption(QLabel* label, const char* name, const char* builtIn) {
    label->setObjectName(QString::fromLatin1(name));
    label->setText(QString::fromUtf8(builtIn));
    label->setFont(captionFont());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: #1c2733; background: transparent;"));
    label->setAttribute(Qt::WA_TranslucentBackground);
}

QLineEdit* numberEdit(QWidget* parent, const char* name, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(kEditLeft, top, 40, 22);
    // Three characters are enough for 100, the largest number inRange takes.
    edit->setMaxLength(3);
    edit->setFont(captionFont());
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// The number a repetition edit holds; nothing when it is not a decimal integer.
std::optional<int> numberIn(const QLineEdit* edit) {
    // Text that cannot be converted becomes an empty result instead of an exception, so the caller
    // needs one test for it and for a number out of range.
    try {
        return IntOfText(ToCp1250(edit->text()));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

bool inRange(std::optional<int> number) {
    // The test for a value comes first, so an empty one is never dereferenced. Both ends count: 1
    // and 100 pass, 0 and 101 do not.
    return number && *number >= 1 && *number <= 100;
}

// The window-size row's texts, in the interface language.
QString scaleCaption() {
    return InInterfaceLanguage("Wielkość okien:", "Window size:");
}

QString fitItem() {
    return InInterfaceLanguage("Dopasuj", "Fit");
}

bool blank(const QLineEdit* edit) {
    // An edit holding only blanks counts as empty and gets the message for a missing number, not
    // the one for a wrong number.
    return Trim(ToCp1250(edit->text())).empty();
}

} // namespace

TOpcjeForm::TOpcjeForm(QWidget* parent) : TForm(kWidth, kHeight, parent) {
    Windows.OpcjeForm = this;
    setObjectName(QStringLiteral("OpcjeForm"));
    setWindowTitle(FromCp1250(G.WindowCaption));

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);

    cb_wielkoscliter = addOption(Label1, "cb_wielkoscliter", "Label1", "Rozróżniaj wielkość liter",
                                 &TSettings::MatchCase, 56, 46);
    cb_interpunkcja =
        addOption(Label2, "cb_interpunkcja", "Label2", "Nie stosuj zasad interpunkcji",
                  &TSettings::ComparePunctuation, 57, 70);
    cb_zdaniadragdrop = addOption(Label3, "cb_zdaniadragdrop", "Label3",
                                  "Użyj \"Przeciągnij i upuść\" w układaniu zdań",
                                  &TSettings::SentenceDragDrop, 58, 94);
    cb_blokujdostep = addOption(Label5, "cb_blokujdostep", "Label5",
                                "Zakładka \"Wpisywanie\" dostępna po rozwiązaniu\n"
                                "pozostałych ćwiczeń",
                                &TSettings::TypingAfterOthers, 59, 118, 34);
    cb_slownikslownictwo = addOption(Label6, "cb_slownikslownictwo", "Label6",
                                     "Korzystaj ze słownika z modułu \"Słownictwo\".",
                                     &TSettings::UseVocabularyDictionary, 60, 166);
    // The options hidden below stay in m_options, so they are filled and saved with the others and
    // their settings pass through unchanged.
    cb_animacje = addOption(Label8, "cb_animacje", "Label8", "", &TSettings::Animations, 115, 190);
    // The dictionary and animation options are hidden for good: they lie under the language
    // row rather than leave a hole between the options shown.
    for (QWidget* hidden :
         {static_cast<QWidget*>(cb_slownikslownictwo), static_cast<QWidget*>(Label6),
          static_cast<QWidget*>(cb_animacje), static_cast<QWidget*>(Label8)})
        hidden->hide();

    Label7 = new QLabel(this);
    styleCaption(Label7, "Label7", "Wersja językowa interfejsu");
    Label7->setGeometry(kBoxLeft, 174, 190, 20);
    cb_lang = new QComboBox(this);
    cb_lang->setObjectName(QStringLiteral("cb_lang"));
    cb_lang->setGeometry(216, 172, 140, 24);
    cb_lang->setFont(captionFont());
    // The list is made once: the course's language folders do not change while it runs.
    for (const LanguageChoice& language : AvailableLanguages()) {
        // Item i of the list and m_languageFolders[i] belong together; fillFromSettings and
        // applyLanguage rely on the same order.
        cb_lang->addItem(FromCp1250(language.Name));
        m_languageFolders.push_back(language.Folder);
    }

    Label22 = new QLabel(this);
    styleCaption(Label22, "Label22", "Powtórki:");
    QFont heading = captionFont();
    heading.setBold(true);
    Label22->setFont(heading);
    Label22->setGeometry(kBoxLeft, 220, 200, 20);

    CB_czy_Powtorki = addOption(Label15, "CB_czy_Powtorki", "Label15",
                                "Wyznaczaj powtórki:", &TSettings::RepetitionsOn, 119, 244);
    Label16 = new QLabel(this);
    styleCaption(Label16, "Label16",
                 "Wyznaczaj nowe powtórki gdy wynik ostatniej powtórki był mniejszy niż");
    Label16->setGeometry(kCaptionLeft, 270, kEditLeft - kCaptionLeft - 8, 34);
    E_powtorki_wynik = numberEdit(this, "E_powtorki_wynik", 276);
    CB_Powtorki_gdy_przerwano = addOption(Label19, "CB_Powtorki_gdy_przerwano", "Label19",
                                          "Również gdy przerwano ćwiczenie",
                                          &TSettings::RepetitionsWhenInterrupted, 121, 310);
    Label17 = new QLabel(this);
    styleCaption(Label17, "Label17", "Interwał pierwszej powtórki:");
    Label17->setGeometry(kCaptionLeft, 338, kEditLeft - kCaptionLeft - 8, 22);
    E_powtorki_interwal = numberEdit(this, "E_powtorki_interwal", 338);

    lbl_skala = new QLabel(this);
    styleCaption(lbl_skala, "lbl_skala", "Wielkość okien:");
    lbl_skala->setGeometry(kBoxLeft, 368, 190, 22);
    cb_skala = new QComboBox(this);
    cb_skala->setObjectName(QStringLiteral("cb_skala"));
    cb_skala->setGeometry(216, 368, 88, 22);
    cb_skala->setFont(captionFont());
    // The data of an item is its factor. 0 marks the fitting choice, which must stay item 0
    // because setCaptions and fillFromSettings address it by that place.
    cb_skala->addItem(fitItem(), 0.0);
    // A factor of 1.25 shows as "125 %"; the rounding hides small errors of the multiplication,
    // and the exact factor stays in the data.
    for (double factor : ScaleChoices())
        cb_skala->addItem(QStringLiteral("%1 %").arg(qRound(factor * 100)), factor);

    Label4 = new QLabel(this);
    styleCaption(Label4, "Label4", "wersja 5.0r");
    Label4->setFont(FontOf(QStringLiteral("Arial"), 8));
    Label4->setGeometry(kBoxLeft, 394, 200, 16);

    // Captions without a check box, each with its text number. lbl_skala is not among them: its
    // text comes from scaleCaption.
    m_captions = {{Label7, 61}, {Label16, 120}, {Label17, 122}, {Label22, 118}, {Label4, 62}};

    B_OK = NewImageButton(this, kOkPicture, 310, 380);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_OK->setToolTip(QStringLiteral("Koniec"));
    B_OK->OnClick = [this] { B_OKClick(); };
    B_OK->hide();
    B_Zamknij = NewImageButton(this, kCancelPicture, 350, 380);
    B_Zamknij->setObjectName(QStringLiteral("B_Zamknij"));
    B_Zamknij->setToolTip(QStringLiteral("Koniec"));
    B_Zamknij->OnClick = [this] { B_ZamknijClick(); };
    btn_help = NewImageButton(this, kHelpPicture, 366, 3);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    btn_help->OnClick = [this] { btn_helpClick(); };
    for (QWidget* hand : {static_cast<QWidget*>(B_OK), static_cast<QWidget*>(B_Zamknij),
                          static_cast<QWidget*>(btn_help), static_cast<QWidget*>(Label1),
                          static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                          static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6)})
        hand->setCursor(Qt::PointingHandCursor);

    // Connected last, since adding the first item to a list already changes its current index.
    connect(cb_lang, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    connect(cb_skala, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    connect(E_powtorki_wynik, &QLineEdit::textChanged, this, [this] { changed(); });
    connect(E_powtorki_interwal, &QLineEdit::textChanged, this, [this] { changed(); });
}

TOpcjeForm::~TOpcjeForm() {
    if (Windows.OpcjeForm == this) Windows.OpcjeForm = nullptr;
}

// The caption label is made here and handed back through the reference, the box as the result.
// Both get the same click handler, so a click on the text works like one on the box.
TFOM_Cb* TOpcjeForm::addOption(TMLabel*& caption, const char* name, const char* captionName,
                               const char* builtIn, bool TSettings::*setting, int text, int top,
                               int captionHeight) {
    auto* box = new TFOM_Cb(this);
    box->setObjectName(QString::fromLatin1(name));
    box->move(kBoxLeft, top + 2);
    box->SetRysunek(BuiltinPicture("img_normal"));
    box->SetRysunek_Om(BuiltinPicture("img_normal"));
    box->SetRysunek_Checked(BuiltinPicture("img_checked"));
    box->OnClick = [this, box] { CheckBoxClick(box); };

    caption = new TMLabel(this);
    styleCaption(caption, captionName, builtIn);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setGeometry(kCaptionLeft, top + 2, kCaptionWidth, captionHeight);
    caption->OnClick = [this, box] { CheckBoxClick(box); };

    // The pointer to member names a field of TSettings, so the same entry serves to read it in
    // fillFromSettings and to write it in B_OKClick.
    m_options.push_back({box, caption, setting, text});
    return box;
}

void TOpcjeForm::setCaptions() {
    // A text the interface file lacks leaves the caption as it was.
    const auto retext = [](QLabel* label, int text) {
        // The label's present text goes in as the fallback, converted to Windows-1250 because the
        // result is read in that code page.
        std::string caption = ToCp1250(label->text());
        InterfaceText(text, caption);
        label->setText(FromCp1250(caption));
    };
    for (const Option& option : m_options)
        retext(option.caption, option.text);
    for (const Caption& caption : m_captions)
        retext(caption.label, caption.text);
    lbl_skala->setText(scaleCaption());
    cb_skala->setItemText(0, fitItem());
}

void TOpcjeForm::fillFromSettings() {
    // Setting an index or a text sends the same signals as the learner's own change; the flag
    // makes changed() ignore them until the filling ends.
    m_filling = true;
    m_shownLang = G.LangNumber;
    // A language number that matches no listed folder selects the first item; an empty list
    // selects none (-1).
    int item = 0;
    for (size_t i = 0; i < m_languageFolders.size(); ++i)
        if (m_languageFolders[i] == G.LangNumber) item = static_cast<int>(i);
    cb_lang->setCurrentIndex(m_languageFolders.empty() ? -1 : item);
    for (const Option& option : m_options)
        option.box->SetAktywny(G.Settings.*option.setting);
    E_powtorki_wynik->setText(QString::number(G.Settings.RepetitionThreshold));
    E_powtorki_interwal->setText(QString::number(G.Settings.FirstRepetitionInterval));
    const std::optional<double> chosen = ChosenScale();
    // Without a chosen scale the fitting item, item 0, is selected.
    cb_skala->setCurrentIndex(chosen ? cb_skala->findData(*chosen) : 0);
    m_filling = false;
}

void TOpcjeForm::FormShow() {
    CenterOnScreen();
    setCaptions();
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\ustawienia_rozum.bmp");
    B_OK->hide();
    fillFromSettings();
    const std::string dictionaryProgram = G.ProgramDir + "slow_4_s.exe";
    const bool dictionary = PathExists(dictionaryProgram) && !FolderExists(dictionaryProgram);
    cb_slownikslownictwo->setEnabled(dictionary);
    Label6->setEnabled(dictionary);
}

void TOpcjeForm::FormClose() {
    Image1->Clear();
}

void TOpcjeForm::changed() {
    // The entries are not compared with the settings: once shown, the button stays even when a
    // change is taken back.
    if (!m_filling) B_OK->show();
}

void TOpcjeForm::CheckBoxClick(TFOM_Cb* box) {
    if (!box->isEnabled()) return; // a disabled box's caption does not reach it either
    box->SetAktywny(!box->Aktywny());
    changed();
}

void TOpcjeForm::applyLanguage() {
    const int item = cb_lang->currentIndex();
    // Without any language folder the index is -1 and the language stays as it is.
    if (item < 0 || item >= static_cast<int>(m_languageFolders.size())) return;
    // The language number is the folder's: the settings file and the login read it so. With
    // both folders there it is also the item's place in the list.
    const int folder = m_languageFolders[static_cast<size_t>(item)];
    G.LangNumber = folder;
    if (folder == m_shownLang) return;
    // The folder must be set before the reload and before the background is loaded, whose path is
    // built from it.
    G.LangDir = LangDirOf(folder);
    // Remembered so that a second OK after a refused number does not reload the interface again.
    m_shownLang = folder;
    if (Navigation.OnReloadInterface) Navigation.OnReloadInterface();
    // The window stays open when a number is refused: show it in the new language too.
    setCaptions();
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\ustawienia_rozum.bmp");
    update();
}

void TOpcjeForm::B_OKClick() {
    // The language goes first and stays even when a number below is refused.
    applyLanguage();

    // Both edits are tested for blanks before either is tested for its range, so "abc" in the
    // first and nothing in the second reports the missing number (125), not the wrong one (126).
    if (blank(E_powtorki_wynik)) {
        ShowMessage(InterfaceText(124));
        return;
    }
    if (blank(E_powtorki_interwal)) {
        ShowMessage(InterfaceText(125));
        return;
    }
    // A number that is not a decimal integer is refused as one out of range.
    const std::optional<int> threshold = numberIn(E_powtorki_wynik);
    if (!inRange(threshold)) {
        ShowMessage(InterfaceText(126));
        return;
    }
    const std::optional<int> interval = numberIn(E_powtorki_interwal);
    if (!inRange(interval)) {
        ShowMessage(InterfaceText(127));
        return;
    }

    // Starting from a copy keeps the settings this window has no control for.
    TSettings settings = G.Settings;
    for (const Option& option : m_options)
        settings.*option.setting = option.box->Aktywny();
    settings.RepetitionThreshold = *threshold;
    settings.FirstRepetitionInterval = *interval;

    // The settings in memory change only once they are on disk, so that a refused write
    // leaves the learner's entries here to try again and the program as it was.
    const TSettings before = G.Settings;
    // SaveSettings takes no argument, so the new values must stand in G.Settings during the write;
    // the copy puts the old ones back if it fails.
    G.Settings = settings;
    try {
        SaveSettings();
    } catch (const FileError& e) {
        G.Settings = before;
        // Both values go in by one arg call, so a "%2" inside the file path is not taken for the
        // second marker.
        ShowMessage(ToCp1250(QString::fromUtf8("Nie można zapisać ustawień: nie da się zapisać "
                                               "pliku %1.\rPrzyczyna: %2")
                                 .arg(ResolvePath(e.file()), QString::fromLocal8Bit(e.what()))));
        return;
    }
    // Done after the save, so a refused write changes neither the animations nor the window scale.
    if (SetAnimations) SetAnimations(settings.Animations);
    storeScaleChoice();
    SetModalResultAndClose(mrOk);
}

void TOpcjeForm::storeScaleChoice() {
    const double item = cb_skala->currentData().toDouble();
    // Zero, from the fitting item or from no item at all, becomes an empty choice.
    const std::optional<double> chosen = item > 0 ? std::optional<double>(item) : std::nullopt;
    // Two empty choices compare equal too, so an unchanged row neither stores anything nor shows
    // the notice.
    if (chosen == ChosenScale()) return;
    StoreChosenScale(chosen);
    ShowMessage(ToCp1250(InInterfaceLanguage(
        "Nowa wielkość okien będzie widoczna po ponownym uruchomieniu programu.",
        "The new window size applies from the next start of the program.")));
}

void TOpcjeForm::B_ZamknijClick() {
    // The entries are dropped, but a language already applied by an OK that a number stopped is
    // kept.
    SetModalResultAndClose(mrCancel);
}

void TOpcjeForm::btn_helpClick() {
    // The prefix makes the information window use its help background.
    ShowInformation("HH_" + InterfaceText(3));
}

bool TOpcjeForm::FormShortCut(QKeyEvent* key) {
    if (key->key() == Qt::Key_Escape) {
        B_ZamknijClick();
        return true;
    }
    // Enter saves only while the OK button shows that something changed; otherwise the key is
    // reported as not handled.
    if (IsEnterKey(key) && B_OK->isVisible()) {
        B_OKClick();
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + kHelpPage);
        return true;
    }
    return false;
}
