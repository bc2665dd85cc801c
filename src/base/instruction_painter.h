#pragma once
// The instruction painter of the text-exercise screens: the instruction of the current
// interface language, drawn word by word in Arial 11 with a small markup (<B>, </B>, <I>,
// </I>, and <BR> in any letter case), wrapped at the box's width less 10, 18 pixels a line.

#include <QFont>
#include <QString>
#include <string>
#include <vector>

class QPainter;

struct PlacedWord {
    QString text; // the word followed by one space, as drawn
    int x = 0;
    int y = 0;
    bool bold = false;
    bool italic = false;
};

// Where each word of the text goes in a box of this width.
std::vector<PlacedWord> LayoutInstruction(const std::string& text, int boxWidth);

// The text of the current language folder (Lang_r\0\ takes text0, Lang_r\1\ text1,
// Lang_r\2\ text2); empty for any other folder.
const std::string& InstructionForLanguage(const std::string& text2, const std::string& text0,
                                          const std::string& text1);

// Paints the instruction of the current language on a paint box of the given width; called
// from the box's paint handler.
void PaintInstruction(QPainter& painter, int boxWidth, const std::string& text2,
                      const std::string& text0, const std::string& text1);
