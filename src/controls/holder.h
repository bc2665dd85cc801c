#pragma once
// TForm5: the hidden holder window. It owns the list of button pictures that every window's
// image buttons share.

#include "controls/image_list.h"

#include <QWidget>
#include <string>
#include <vector>

struct ButtonPicture {
    const char* name;  // under "but_r\", without ".bmp"
    bool fromLanguage; // taken from the interface language's folder (the picture has text)
};

// The button pictures in the order of their indices.
const std::vector<ButtonPicture>& ButtonPictures();

// Indices of the pictures that several windows use.
constexpr int kArrowUpPicture = 4;   // strz_up
constexpr int kArrowDownPicture = 5; // strz_dn
constexpr int kCheckPicture = 8;     // ok_duzy
constexpr int kAgainPicture = 12;    // repeat_cw
constexpr int kBackPicture = 27;     // cw_back
constexpr int kClosePicture = 43;    // close_panel
constexpr int kHelpPicture = 44;     // help
constexpr int kOpenPicture = 47;     // Wybor_ok
constexpr int kMediaPicture = 50;    // panel_film

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    TMyImageList MyImageList1;

    // Reloads every button picture from programDir + "but_r\", or from the interface
    // language's folder (programDir + langDir) for a picture with text. Throws
    // ImageListError naming the file.
    void LoadButtonPictures(const std::string& programDir, const std::string& langDir);
};

// Frame 0 of picture `index` of the shared list, as a picture of its own (the scroll arrows
// use it); a null picture when the list does not have it.
QImage ButtonFrame(int index);

class TTransparentButton;
// An image button at (left, top) showing picture `bitmap` of the shared list, as every
// window makes them.
TTransparentButton* NewImageButton(QWidget* parent, int bitmap, int left, int top);
// The same, named (tests and the accessibility tools find it by name), with the hand cursor
// of the exercise screens.
TTransparentButton* NewNamedImageButton(QWidget* parent, const char* name, int bitmap, int left,
                                        int top);
