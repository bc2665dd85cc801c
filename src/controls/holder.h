#pragma once
// The hidden holder window. It owns what all windows share: the list of button pictures
// (and, as they arrive, the shared media player and the classroom connection).

#include "controls/my_image_list.h"

#include <QWidget>
#include <string>
#include <vector>

struct ButtonPicture {
    const char* name;  // under "but_r\", without ".bmp"
    bool fromLanguage; // taken from the interface language's folder (the picture has text)
};

// The button pictures in the order of their indices.
const std::vector<ButtonPicture>& ButtonPictures();

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    TMyImageList MyImageList1;

    // Reloads every button picture, from the current language folder where it has text.
    // Throws ImageListError naming the file.
    void LoadButtonPictures();
};

extern TForm5* Form5;
