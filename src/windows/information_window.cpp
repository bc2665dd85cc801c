/*
 * Shows a formatted text in a window of fixed size and scrolls it by lines. FormShow splits
 * InfoText into m_tokens, measures them once and sets the scroll range and the arrows; the arrows
 * then change m_scroll and ask for a repaint. Measuring, painting and listing the lines for a
 * screen reader all go through layOut, so they agree on where a line breaks. InfoText is split
 * only when the window shows, so it must be set before that.
 */
#include "windows/information_window.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/paint_box.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "windows/information_markup.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int kUpPicture = 15;   // op_gora
constexpr int kDownPicture = 16; // op_dol
const char* const kHelpPrefix = "HH_";

} // namespace

TInformacjaForm::TInformacjaForm(QWidget* parent) : TForm(455, 266, parent) {
    Windows.InformacjaForm = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    Image2 = new TImage(this);
    Image2->setGeometry(0, 0, 455, 266);
    // The text below the background's title band; the arrows at its right, the close button
    // in the band's corner.
    Pb1 = new TPaintBox(this);
    Pb1->setGeometry(20, 44, 381, 201);
    Pb1->OnPaint = [this](QPainter& painter) { layOut(&painter); };
    btn_up = NewImageButton(this, kUpPicture, 416, 44);
    btn_dn = NewImageButton(this, kDownPicture, 416, 225);
    B_OK = NewImageButton(this, kClosePicture, 428, 3);
    btn_up->OnClick = [this] { btn_upClick(); };
    btn_dn->OnClick = [this] { btn_dnClick(); };
    B_OK->OnClick = [this] { Close(); };
    SetScrollArrowNames(btn_up, btn_dn);
    SetSpokenName(B_OK, 90); // the interface text of the close hint
    SetSpokenName(Pb1, "Informacja", "Message");
    // The lines are laid out afresh at each request, with the scroll position of that moment, so
    // their places match what is painted.
    Pb1->PaintedItems = [this] {
        std::vector<TPaintedItem> lines;
        layOut(nullptr, &lines);
        return lines;
    };
}

TInformacjaForm::~TInformacjaForm() {
    // Another window may have taken the global pointer since; it is cleared only while it still
    // names this one.
    if (Windows.InformacjaForm == this) Windows.InformacjaForm = nullptr;
}

void TInformacjaForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // compare takes no more characters than there are, so a text shorter than three is simply no
    // help text. The prefix is matched in capitals only and is cut off before the text is split.
    const bool help = InfoText.compare(0, 3, kHelpPrefix) == 0;
    const std::string shown = help ? InfoText.substr(3) : InfoText;
    Image2->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\" +
                         (help ? "help.bmp" : "tlumaczenia.bmp"));
    m_tokens = SplitInformationText(shown);
    // layOut subtracts the scroll position, so it must be back at 0 before the measuring below.
    m_scroll = 0;
    btn_up->hide();
    // Measured before the first painting, so that the arrows are right as soon as the text
    // shows: a text that reaches the bottom of the box scrolls until its last line is in.
    const int lastY = layOut(nullptr);
    if (lastY < Pb1->height()) {
        m_largestScroll = 0;
        btn_dn->hide();
    } else {
        // The last line stands at 1 + 20n. With the box 201 high, a lastY of 201 gives 0 / 20 + 1
        // = 1, which moves that line up to 181, where its 20 pixels just fit; 221 gives 2. A lastY
        // of 181 needs no scrolling.
        m_largestScroll = (lastY - Pb1->height()) / kInformationLineHeight + 1;
        btn_dn->show();
    }
    Pb1->update();
}

void TInformacjaForm::FormClose() {
    Image2->Clear();
}

bool TInformacjaForm::FormShortCut(QKeyEvent* key) {
    if (key->key() != Qt::Key_Escape && !IsEnterKey(key)) return false;
    Close();
    return true;
}

void TInformacjaForm::btn_dnClick() {
    ++m_scroll;
    // The arrow hides at the last position, and that is what keeps m_scroll from passing
    // m_largestScroll.
    if (m_scroll >= m_largestScroll) btn_dn->hide();
    btn_up->show();
    Pb1->update();
}

void TInformacjaForm::btn_upClick() {
    --m_scroll;
    if (m_scroll <= 0) btn_up->hide();
    btn_dn->show();
    Pb1->update();
}

int TInformacjaForm::layOut(QPainter* painter, std::vector<TPaintedItem>* lines) const {
    QFont font = FontOf(QStringLiteral("Arial CE"), 10);
    if (painter) {
        painter->setPen(Qt::black);
        painter->setBackgroundMode(Qt::TransparentMode);
    }
    int x = 1;
    int y = 1 - kInformationLineHeight * m_scroll;
    for (const std::string& token : m_tokens) {
        const InfoToken what = ClassifyInformationToken(token);
        switch (what.Kind) {
        case InfoTokenKind::LineBreak:
            x = 1;
            y += kInformationLineHeight;
            break;
        case InfoTokenKind::BoldOn:
        case InfoTokenKind::BoldOff:
            // The font carries over from token to token, so bold and italic last across line
            // breaks until their closing tag.
            font.setBold(what.Kind == InfoTokenKind::BoldOn);
            break;
        case InfoTokenKind::ItalicOn:
        case InfoTokenKind::ItalicOff:
            font.setItalic(what.Kind == InfoTokenKind::ItalicOn);
            break;
        case InfoTokenKind::Icon: {
            const QImage& picture = BuiltinPicture(what.Picture);
            // An icon that would stand past the box's edge starts the next line, as a word
            // does: a picture cut in half shows nothing the learner can recognise.
            if (x > 1 && x + picture.width() > Pb1->width()) {
                x = 1;
                y += kInformationLineHeight;
            }
            if (painter) painter->drawImage(x, y, picture);
            x += picture.width() + 3;
            break;
        }
        case InfoTokenKind::Word: {
            const QString word =
                (InfoCodePage == 1252 ? FromCp1252(token) : FromCp1250(token)) + QLatin1Char(' ');
            const QFontMetrics metrics(font, Pb1);
            // The width includes the blank added above, so a word whose letters fit but whose
            // blank does not goes to the next line.
            const int w = metrics.horizontalAdvance(word);
            if (x + w > Pb1->width()) {
                x = 1;
                y += kInformationLineHeight;
            }
            if (painter) {
                painter->setFont(font);
                // drawText takes the baseline, not the top of the line, hence the ascent.
                painter->drawText(x, y + metrics.ascent(), word);
            }
            if (lines) {
                // A word goes on the line it stands on, which grows to take it.
                const QRect place(x, y, w, kInformationLineHeight);
                // Words share an entry while their y is the same; icons add nothing to the list.
                if (lines->empty() || lines->back().Rect.y() != y) {
                    lines->push_back({word, place});
                } else {
                    lines->back().Text += word;
                    lines->back().Rect |= place;
                }
            }
            x += w;
            break;
        }
        }
    }
    if (lines)
        for (TPaintedItem& line : *lines)
            line.Text = line.Text.trimmed();
    return y;
}
