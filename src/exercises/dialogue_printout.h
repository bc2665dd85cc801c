#pragma once
// The printed page of a dialogue: the program's heading, the dialogue's title, then every line
// with its speaker's picture ("gfx_r\dialogA.bmp" .. "dialogE.bmp"), its text and, in
// italics, its Polish translation; a footer line names the program and the day it was
// printed. The page is HTML for the program's printing piece.

#include "course/dialogues.h"

#include <QDate>
#include <QString>
#include <string>

// The page for the dialogue. title is its title as shown; styleSheet the (Windows-style) path
// of the course's style sheet; foreignCodePage the code page of the spoken text (1250, or
// 1252 in the French edition); the translations are Windows-1250.
QString DialoguePrintPage(const TDialog& dialogue, const QString& title,
                          const std::string& programDir, const std::string& styleSheet,
                          int foreignCodePage, const QDate& printedOn);
