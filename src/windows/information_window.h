#pragma once
// TInformacjaForm, the information window: a short formatted text (see information_markup.h)
// behind a window's information button, or the glossary of a typing exercise, painted line by
// line into a box that scrolls by whole lines with two arrows.

#include "controls/form.h"

#include <string>
#include <vector>

class QPainter;
class TImage;
class TPaintBox;
struct TPaintedItem;
class TTransparentButton;

// Lines of the text are this many pixels apart; the arrows scroll by one line.
constexpr int kInformationLineHeight = 20;

class TInformacjaForm : public TForm {
    Q_OBJECT
public:
    explicit TInformacjaForm(QWidget* parent = nullptr);
    ~TInformacjaForm() override;

    // The text to show, Windows-1250 bytes: "HH_" and an explanation, shown on the help
    // background, or any other text (a glossary), shown whole on the glossary background.
    std::string InfoText;
    // The code page of InfoText: 1250, or 1252 for the glossary of a French typing exercise.
    int InfoCodePage = 1250;

    TImage* Image2; // the background, released on closing
    TPaintBox* Pb1; // the text, 381x201
    TTransparentButton* btn_up;
    TTransparentButton* btn_dn;
    TTransparentButton* B_OK;

    // Lines scrolled, from 0 to the largest position of the text shown.
    int ScrollPosition() const { return m_scroll; }
    int LargestScrollPosition() const { return m_largestScroll; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    // Lays the tokens out from the top of the box, drawing them when a painter is given and
    // listing the lines' words for a screen reader when `lines` is given; returns the y at which
    // the last token stands.
    int layOut(QPainter* painter, std::vector<TPaintedItem>* lines = nullptr) const;
    void btn_upClick();
    void btn_dnClick();

    std::vector<std::string> m_tokens;
    int m_scroll = 0;
    int m_largestScroll = 0;
};
