#pragma once
// The pictures of the text exercises and the films of texts: the backgrounds behind the
// exercises (with the drop columns of a sorting exercise drawn where its screen takes the
// words) and the frames of a film, which show the text's scene and never its words.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace demo {

// Where the sorting screen puts its table: every column as wide as the widest title or word
// (in the words' font, "Arial" 13 pixels) plus 18, the table centred in 670 pixels unless P5
// gives its left, its top at P6 or 240, one title row and one row of 20 pixels per slot.
struct SortingTable {
    QStringList titles;
    int rows = 0; // slot rows, without the title row
    int columnWidth = 0;
    int left = 0; // of the first title's cell; the drop areas start 3 pixels further left
    int top = 0;
    // The drop area of column c (0-based), as the screen tests it (edges included).
    QRect Column(int c) const;
};

// The table of a sorting exercise from its content (the body after "DD#", as written in
// the sources) and its parameters P1 to P10 (-1 where none is given).
SortingTable SortingTableOf(const QString& content, const QList<int>& parameters);

// The background of a text exercise (700 x 600): a frieze of the scene over a cream page.
QImage TextExerciseBackground(const QString& scene);
// The background of a sorting exercise: the same page with the table's columns on it.
QImage SortingBackground(const QString& scene, const SortingTable& table);

// Frame of a film at t seconds: the scene alone, filling the frame. Every sentence is a
// shot of its own that starts at its entry of shotStarts: the camera frames another part
// of the scene and moves slowly while the sentence is heard.
QImage FilmFrame(const QString& scene, const QList<double>& shotStarts, double t, int width,
                 int height);

} // namespace demo
