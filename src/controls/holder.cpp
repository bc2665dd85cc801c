/*
 * Keeps one shared list of button pictures in TForm5 and makes buttons that refer to it by number.
 * TForm5 registers itself in Windows, and LoadButtonPictures fills its list in the order of
 * ButtonPictures(). The form must exist before NewImageButton is called, while ButtonFrame copes
 * without it.
 */
#include "controls/holder.h"

#include "base/windows.h"
#include "controls/transparent_button.h"

#include <QPainter>

// The order matters, because buttons choose their picture by number: an entry put in the middle
// would shift those after it. The flag is true for a picture taken from the language folder.
const std::vector<ButtonPicture>& ButtonPictures() {
    static const std::vector<ButtonPicture> pictures = {
        {"ok2", false},           {"anuluj2", false},     {"play", false},
        {"stop", false},          {"strz_up", false},     {"strz_dn", false},
        {"Pause", false},         {"Glosnik2", false},    {"ok_duzy", false},
        {"sprawdz_rozum", false}, {"mikrof2", false},     {"slownik2", false},
        {"repeat_cw", false},     {"podr_druk2", false},  {"podr_back2", false},
        {"op_gora", false},       {"op_dol", false},      {"info2_rozum", false},
        {"nagr_a", false},        {"nagr_b", false},      {"nagr_c", false},
        {"nagr_d", false},        {"m_subj", false},      {"m_video", false},
        {"m_sent", false},        {"m_rec", false},       {"m_conv", false},
        {"cw_back", false},       {"glos_maly", false},   {"nowy_user", true},
        {"podr_spis2", false},    {"D_play", false},      {"D_playA", false},
        {"D_playB", false},       {"D_playC", false},     {"D_playD", false},
        {"D_Start", false},       {"D_Nastep", false},    {"D_Help", false},
        {"zd_sprawdz", true},     {"zd_ok_duzy", false},  {"zd_umiem", true},
        {"zd_nie_umiem", true},   {"close_panel", false}, {"help", false},
        {"next", true},           {"m_repet", false},     {"Wybor_ok", false},
        {"ok_rozum", true},       {"rozum_graj", false},  {"panel_film", false},
        {"kas_powt", true},       {"m_result", false},    {"glosniki_gora", false},
        {"glosniki_dol", false},  {"rozum_druk", false},  {"dial_druk", false},
        {"analizator", false},
    };
    return pictures;
}

TForm5::TForm5(QWidget* parent) : QWidget(parent) {
    Windows.Form5 = this;
    hide();
}

TForm5::~TForm5() {
    // Clears the registration only if it is still this form's, so a form registered later keeps
    // its place.
    if (Windows.Form5 == this) Windows.Form5 = nullptr;
}

void TForm5::LoadButtonPictures(const std::string& programDir, const std::string& langDir) {
    // Emptied first, so loading again for another language starts the list afresh.
    MyImageList1.Clear();
    for (const ButtonPicture& picture : ButtonPictures()) {
        // Both folders must end in a backslash, since none is added between the parts. With "p\"
        // and "en\", "next" comes from "p\en\but_r\next.bmp" and "ok2" from "p\but_r\ok2.bmp".
        const std::string folder = picture.fromLanguage ? programDir + langDir : programDir;
        MyImageList1.Add(folder + "but_r\\" + picture.name + ".bmp", 2, 0, 0);
    }
}

// The parent given owns the button, as with any Qt child widget.
TTransparentButton* NewImageButton(QWidget* parent, int bitmap, int left, int top) {
    auto* button = new TTransparentButton(parent);
    button->move(left, top);
    button->SetImageList(&Windows.Form5->MyImageList1);
    button->SetBitmapNormal(bitmap);
    return button;
}

// Adds to NewImageButton an object name, by which findChild can find the button, and a hand
// cursor. The name is read as Latin-1.
TTransparentButton* NewNamedImageButton(QWidget* parent, const char* name, int bitmap, int left,
                                        int top) {
    TTransparentButton* button = NewImageButton(parent, bitmap, left, top);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QImage ButtonFrame(int index) {
    if (!Windows.Form5) return {};
    const TMyImageList& list = Windows.Form5->MyImageList1;
    // An index equal to Count() is already out of range; like a missing form it gives a null
    // image.
    if (index < 0 || index >= list.Count()) return {};
    QImage frame(list.FrameWidth(index), list.Height(index), QImage::Format_ARGB32_Premultiplied);
    // Cleared before drawing, so whatever the list leaves unpainted stays transparent.
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    list.Draw(painter, index, 0, QRect());
    return frame;
}
