/*
 * Lays out and paints an exercise instruction with simple markup. PaintInstruction picks the text
 * for the current language folder, has LayoutInstruction turn it into placed words, and draws each
 * one. Both steps take their font from instructionFont, so the measured widths match what is
 * drawn.
 */
#include "base/instruction_painter.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/text_helpers.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kLineHeight = 18;
constexpr int kRightMargin = 10;

QFont instructionFont(bool bold, bool italic) {
    QFont font = FontOf(QStringLiteral("Arial"), 11);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

std::vector<PlacedWord> LayoutInstruction(const std::string& text, int boxWidth) {
    std::vector<PlacedWord> words;
    bool bold = false;
    bool italic = false;
    int x = 0;
    int y = 0;
    std::string rest = text;
    while (!rest.empty()) {
        const std::string word = FirstWord(rest);
        // Removes the word and the separator after it. The extra 1 also shortens the text when the
        // word is empty, so the loop always ends.
        rest.erase(0, std::min(rest.size(), word.size() + 1));

        // Apart from <BR>, tags must match exactly: "<b>" or "<B>word" is dropped without changing
        // the style.
        if (!word.empty() && word[0] == '<' && word.find('>') != std::string::npos) {
            // A tag is never drawn; a word glued to a tag goes with it.
            if (UpperAZ(word) == "<BR>") {
                y += kLineHeight;
                x = 0;
            } else if (word == "<B>") {
                bold = true;
            } else if (word == "</B>") {
                bold = false;
            } else if (word == "<I>") {
                italic = true;
            } else if (word == "</I>") {
                italic = false;
            }
            continue;
        }

        const QString shown = FromCp1250(word) + ' ';
        const int width = QFontMetrics(instructionFont(bold, italic)).horizontalAdvance(shown);
        // The width includes the trailing space. In a box of 300 the limit is 290, so a word 45
        // wide at x 250 would reach 295 and moves to the next line. Words are never split.
        if (x + width > boxWidth - kRightMargin) {
            y += kLineHeight;
            x = 0;
        }
        words.push_back({shown, x, y, bold, italic});
        x += width;
    }
    return words;
}

const std::string& InstructionForLanguage(const std::string& text2, const std::string& text0,
                                          const std::string& text1) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (G.LangDir == "Lang_r\\0\\") return text0;
    if (G.LangDir == "Lang_r\\1\\") return text1;
    if (G.LangDir == "Lang_r\\2\\") return text2;
    return none;
}

void PaintInstruction(QPainter& painter, int boxWidth, const std::string& text2,
                      const std::string& text0, const std::string& text1) {
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(Qt::black);
    for (const PlacedWord& word :
         LayoutInstruction(InstructionForLanguage(text2, text0, text1), boxWidth)) {
        const QFont font = instructionFont(word.bold, word.italic);
        painter.setFont(font);
        // The text's top sits at y, as on a canvas; the painter wants the baseline.
        painter.drawText(word.x, word.y + QFontMetrics(font).ascent(), word.text);
    }
    painter.restore();
}
