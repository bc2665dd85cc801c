#pragma once
// The pieces every page of the teacher's web page is made of: text made safe for HTML, the
// frame with its menu, score bars and charts drawn as inline SVG (no script and no inline
// style, so that the pages' Content-Security-Policy can forbid both), and the style sheet.
// Pages are in Polish, or in English when the teacher chose it.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

enum class TPageLanguage { Polish, English };

// Text as HTML: & < > " ' as entities, so that a name can never become markup, and % too, so
// that a later QString::arg of the page cannot replace anything inside it.
QString Html(const QString& text);

// What the frame of a page shows around its body.
struct TPageFrame {
    TPageLanguage Language = TPageLanguage::Polish;
    QString Title;
    QString TeacherName;  // empty: not logged in (no menu)
    QByteArray FormToken; // for the log-out form
    QString Current;      // the menu entry to mark: "/", "/lessons", ...
    QString Notice;       // a line that says what was done
    QString Error;        // a line that says what was refused
};

QByteArray PageHtml(const TPageFrame& frame, const QString& body);

// The hidden field every form carries.
QString FormTokenField(const QByteArray& token);

// A bar as wide as the percentage, green from 80 %, amber from 50 %, red below.
QString ScoreBar(int percent);
// Scores (0 to 100) over time (any increasing unit, such as seconds) as a line chart, the
// first and last moments named under it.
QString ScoreChart(const std::vector<std::pair<double, int>>& points, const QString& caption,
                   const QString& firstLabel, const QString& lastLabel);

// The style sheet, served as /style.css.
QByteArray StyleSheet();
