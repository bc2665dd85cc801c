/*
 * Paints the window backgrounds, module captions, side panels and small badges of the demo program
 * as images in fixed pixel layouts. A caller first asks for a list of file names, then passes each
 * name to the matching Draw function, which picks a drawing routine by table lookup or by the form
 * of the name. Each routine makes its own image and builds it from back to front with the style
 * helpers, scenes and icons, so later shapes cover earlier ones. Wording is fetched from Labels by
 * key. A name that no routine covers ends in a SourceError.
 */
#include "demo_gen/window_pictures.h"

#include "demo_gen/icons.h"
#include "demo_gen/scenes.h"
#include "demo_gen/source_text.h"
#include "demo_gen/style.h"

#include <QPainterPath>
#include <functional>

namespace demo {

using namespace style;

namespace {

// Where the lists and information boxes of the full-screen windows are drawn; the screens
// place their controls over these areas.
const QRectF kChoiceList(60, 120, 357, 361);
// Shared by the choice screens and the repetitions screen, so moving it changes both kinds of
// picture.
const QRectF kChoiceInfo(470, 120, 271, 96);
const QRectF kRepetitionList(60, 120, 373, 342);
const QRectF kSelectionLeft(47, 76, 274, 217);
const QRectF kSelectionRight(362, 164, 379, 325);
const QRectF kSelectionInfo(47, 346, 274, 140);

// The letter completes the label key: "a" reads "course.a". Each edition letter therefore needs
// its own course label.
QString courseName(const Labels& labels, const QString& letter) {
    return labels.Get("course." + letter);
}

// A full-screen backdrop: navy gradient with the wave emblem and a title band.
void screenBackdrop(QPainter& p, const QString& title, const QString& subtitle) {
    FillVertical(p, QRectF(0, 0, 800, 600), QColor(0x2B, 0x4A, 0x75), QColor(0x1C, 0x30, 0x50));
    WaveEmblem(p, QRectF(0, 380, 800, 220), Sky, 0.10);
    FillVertical(p, QRectF(0, 0, 800, 52), Navy.lighter(115), Navy);
    p.fillRect(QRectF(0, 52, 800, 2), Amber);
    // The title box ends at x = 544 and the subtitle box starts at 460. They can share that
    // stretch because the title is aligned left and the subtitle right; two long wordings would
    // meet there.
    Text(p, QRectF(24, 0, 520, 52), title, Font(24, true), Paper);
    Text(p, QRectF(460, 0, 310, 52), subtitle, Font(15, false), AmberLight,
         Qt::AlignRight | Qt::AlignVCenter);
}

// Takes the area that the controls will cover and draws the panel 6 pixels larger on each side, so
// the border stays visible around them. The heading stands above the panel on the dark backdrop,
// hence its light colour. For an area starting at y = 120 the panel starts at 114 and the heading
// fills 88 to 110, so about 32 free pixels are needed above each area.
void listPanel(QPainter& p, const QRectF& inner, const QString& heading) {
    Panel(p, inner.adjusted(-6, -6, 6, 6), Paper, PaperEdge, 8);
    if (!heading.isEmpty())
        Text(p, QRectF(inner.left() - 2, inner.top() - 32, inner.width(), 22), heading,
             Font(15, true), Paper);
}

QImage mainMenu(const Labels& l, const QString& letter) {
    // The fill colour remains visible below y = 482, where the gradient stops, and forms the lower
    // band.
    QImage img = NewImage(800, 600, NavyDark);
    QPainter p(&img);
    Smooth(p);
    FillVertical(p, QRectF(0, 0, 800, 482), QColor(0x2E, 0x52, 0x80), QColor(0x1D, 0x33, 0x55));
    WaveEmblem(p, QRectF(0, 150, 800, 200), Sky, 0.12);
    // Title.
    Text(p, QRectF(36, 18, 420, 80), QStringLiteral("Vandorel"), Font(66, true, true), Paper);
    // The number has a fixed place and does not follow the width of the name before it. A change
    // to the name's wording or font size means moving this box too.
    Text(p, QRectF(336, 40, 100, 60), QStringLiteral("5.5"), Font(30, true), Amber);
    Text(p, QRectF(40, 98, 480, 28), courseName(l, letter), Font(22, true), AmberLight);
    Text(p, QRectF(40, 126, 480, 24), l.Get("main.subtitle"), Font(17), Sky);
    // Authors box (a link to the page about the course).
    const QRectF authors(532, 12, 229, 101);
    Panel(p, authors, QColor(0x23, 0x3D, 0x63, 230), Sky.darker(120), 10);
    // The box runs from y = 12 to 113. These insets give the heading y = 20 to 43, and the text
    // below starts at 46, so the two do not touch.
    Text(p, authors.adjusted(12, 8, -10, -70), l.Get("main.authors_title"), Font(15, true),
         AmberLight);
    WrappedText(p, authors.adjusted(12, 34, -10, -6), l.Get("main.authors_text"), Font(13), Paper);
    // Illustration: a conversation in a café, framed like a picture.
    const QRectF frame(40, 172, 470, 282);
    Panel(p, frame.adjusted(-6, -6, 6, 6), Paper, PaperEdge, 14);
    QPainterPath clip;
    clip.addRoundedRect(frame, 10, 10);
    // The clip rounds the corners of the scene. It must be undone by restore() before the rest is
    // drawn, or everything outside this frame, such as the headphones and the links, would be cut
    // away.
    p.save();
    p.setClipPath(clip);
    PaintScene(p, frame, "cafe", 0, 0);
    p.restore();
    // Draws a speech bubble whose tail points down and outwards, with two strokes standing for
    // text. For the first bubble (x 70 to 180, bottom 240) the tail's base is centred on x = 92
    // and its tip lies at (78, 258). The strokes run from x = 84 to 166 and from 84 to 146.
    auto bubble = [&](const QRectF& r, bool tailLeft, const QColor& c) {
        p.setPen(QPen(Navy, 2));
        p.setBrush(c);
        QPainterPath b;
        b.addRoundedRect(r, 12, 12);
        QPainterPath tail;
        const qreal tx = tailLeft ? r.left() + 22 : r.right() - 22;
        tail.moveTo(tx - 9, r.bottom() - 2);
        tail.lineTo(tx + (tailLeft ? -14 : 14), r.bottom() + 18);
        tail.lineTo(tx + 9, r.bottom() - 2);
        // The tail starts 2 pixels inside the bubble so that the shapes overlap. Uniting them
        // gives a single outline; drawn apart, a line would cross the join.
        p.drawPath(b.united(tail));
        p.setPen(QPen(Navy, 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 2; ++i)
            p.drawLine(QPointF(r.left() + 14, r.top() + 14 + 12 * i),
                       QPointF(r.right() - 14 - 20 * i, r.top() + 14 + 12 * i));
    };
    bubble(QRectF(70, 192, 110, 48), true, White);
    bubble(QRectF(380, 200, 104, 46), false, AmberLight);
    // Headphones and sound waves on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x23, 0x3D, 0x63, 200));
    p.drawEllipse(QPointF(650, 312), 110, 110);
    DrawIcon(p, "headphones", QRectF(580, 236, 140, 140), Paper);
    p.setPen(QPen(Amber, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The rectangles grow by 22 pixels on each side, so all arcs share the centre (650, 312) with
    // the disc behind them, at radii 50, 72 and 94. Qt counts arc angles in sixteenths of a
    // degree: each arc starts at -30 degrees and spans 60, which opens it to the right.
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(600 - 22 * i, 262 - 22 * i, 100 + 44 * i, 100 + 44 * i), -30 * 16,
                  60 * 16);
    // Lower band for the module buttons, captions and links.
    p.fillRect(QRectF(0, 482, 800, 2), Amber);
    WrappedText(p, QRectF(601, 496, 190, 56), l.Get("main.choose"), Font(13), Sky);
    const QFont link = Font(13, true);
    Text(p, QRectF(92, 580, 117, 20), l.Get("main.link_sites"), link, Sky);
    Text(p, QRectF(252, 580, 49, 20), l.Get("main.link_help"), link, Sky);
    Text(p, QRectF(344, 580, 61, 20), l.Get("main.link_options"), link, Sky);
    p.setPen(QPen(Sky.darker(150), 1));
    // The separators stand in the gaps between the link texts, x 209 to 252 and 301 to 344. They
    // have to move along with the text boxes.
    p.drawLine(QPointF(228, 584), QPointF(228, 596));
    p.drawLine(QPointF(322, 584), QPointF(322, 596));
    return img;
}

QImage moduleCaption(const QString& text) {
    // The background is the same colour as the main menu's lower band, so a caption laid on that
    // band shows no edge.
    QImage img = NewImage(195, 34, NavyDark);
    QPainter p(&img);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Amber);
    p.drawRoundedRect(QRectF(0, 8, 5, 18), 2, 2);
    Text(p, QRectF(12, 0, 183, 34), text, Font(20, true), AmberLight);
    return img;
}

// Common layout of the four module menus. titleKey is a label key, not the finished wording, and
// icon is a name understood by DrawIcon. The disc and the icon share the centre (606, 360), under
// the information box.
QImage choiceScreen(const Labels& l, const QString& letter, const QString& titleKey,
                    const QString& icon) {
    QImage img = NewImage(800, 600, Navy);
    QPainter p(&img);
    Smooth(p);
    screenBackdrop(p, l.Get(titleKey), courseName(l, letter));
    listPanel(p, kChoiceList, l.Get("choice.list"));
    listPanel(p, kChoiceInfo, l.Get("choice.info"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x23, 0x3D, 0x63, 200));
    p.drawEllipse(QPointF(606, 360), 96, 96);
    DrawIcon(p, icon, QRectF(546, 300, 120, 120), Paper);
    return img;
}

QImage selectionScreen(const Labels& l, const QString& letter) {
    QImage img = NewImage(800, 600, Navy);
    QPainter p(&img);
    Smooth(p);
    FillVertical(p, QRectF(0, 0, 800, 600), QColor(0x2B, 0x4A, 0x75), QColor(0x1C, 0x30, 0x50));
    WaveEmblem(p, QRectF(0, 420, 800, 180), Sky, 0.10);
    // This band is lower than the one of screenBackdrop, which is why the backdrop is drawn here
    // by hand. The heading of the left list starts at y = 76 - 32 = 44, just below the amber line
    // that ends at 42.
    FillVertical(p, QRectF(0, 0, 800, 40), Navy.lighter(115), Navy);
    p.fillRect(QRectF(0, 40, 800, 2), Amber);
    Text(p, QRectF(24, 0, 500, 40), l.Get("select.title"), Font(20, true), Paper);
    Text(p, QRectF(460, 0, 316, 40), courseName(l, letter), Font(14), AmberLight,
         Qt::AlignRight | Qt::AlignVCenter);
    listPanel(p, kSelectionLeft, l.Get("select.sections"));
    listPanel(p, kSelectionRight, l.Get("select.units"));
    listPanel(p, kSelectionInfo, l.Get("select.info"));
    // A small picture above the units list.
    const QRectF strip(362, 54, 379, 72);
    QPainterPath clip;
    clip.addRoundedRect(strip, 8, 8);
    p.save();
    p.setClipPath(clip);
    PaintScene(p, strip, "classroom", 0, 0);
    p.restore();
    // The border is drawn after restore(), since the clip would cut off the outer half of its
    // line.
    p.setPen(QPen(PaperEdge, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(strip, 8, 8);
    return img;
}

// Laid out like choiceScreen, but with a wider list area. The list panel reaches x = 439 and the
// information panel starts at 464, which limits how far the list can still grow.
QImage repetitionsScreen(const Labels& l, const QString& letter) {
    QImage img = NewImage(800, 600, Navy);
    QPainter p(&img);
    Smooth(p);
    screenBackdrop(p, l.Get("repetitions.title"), courseName(l, letter));
    listPanel(p, kRepetitionList, l.Get("repetitions.list"));
    listPanel(p, kChoiceInfo, l.Get("choice.info"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x23, 0x3D, 0x63, 200));
    p.drawEllipse(QPointF(606, 360), 96, 96);
    DrawIcon(p, "calendar", QRectF(546, 300, 120, 120), Paper);
    return img;
}

QImage smallWindow(int w, int h, const QString& title, int strip = 30) {
    QImage img = NewImage(w, h, Paper);
    QPainter p(&img);
    Smooth(p);
    WindowFrame(p, QRectF(0, 0, w, h), title, strip);
    return img;
}

// A window with a title and, when the question is not empty, one centred line below it. An empty
// question leaves the body blank.
QImage questionWindow(int w, int h, const QString& title, const QString& question) {
    QImage img = NewImage(w, h, Paper);
    QPainter p(&img);
    Smooth(p);
    // A slim title band leaves the question a line of its own between the band and the
    // window's buttons, which stand at y = 45.
    const QRectF body = WindowFrame(p, QRectF(0, 0, w, h), title, 20);
    // The question is placed from the window's own corner, so the body rectangle is not needed.
    Q_UNUSED(body);
    // The line takes y = 22 to 43, between the title band that ends at 20 and the buttons at 45.
    // It is a single line: a long wording is elided, not wrapped.
    if (!question.isEmpty())
        Text(p, QRectF(12, 22, w - 24, 21), question, Font(12, true), Ink,
             Qt::AlignHCenter | Qt::AlignVCenter);
    return img;
}

QImage statistics(const Labels& l) {
    QImage img = NewImage(300, 220, Paper);
    QPainter p(&img);
    Smooth(p);
    WindowFrame(p, QRectF(0, 0, 300, 220), l.Get("stats.title"), 30);
    // The four arrays are read with one index, so a further row needs an entry in each of them and
    // a higher loop limit.
    const char* keys[] = {"stats.right", "stats.wrong", "stats.score", "stats.total"};
    const char* icons[] = {"check", "cross", "chart", "contents"};
    const QColor colours[] = {Teal, Red, Sea, Navy};
    // The steps between rows are uneven (43, 38 and 40 pixels), so the positions are listed and
    // not computed. Each row's strip starts 8 pixels above its value: the first covers y = 48 to
    // 80.
    const int tops[] = {56, 99, 137, 177};
    for (int i = 0; i < 4; ++i) {
        const QRectF row(8, tops[i] - 8, 284, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(0xF3, 0xEC, 0xDD) : QColor(0xFF, 0xFB, 0xF3));
        p.drawRoundedRect(row, 6, 6);
        DrawIcon(p, icons[i], QRectF(14, tops[i] - 3, 20, 20), colours[i]);
        // The label may use only x = 38 to 90; the rest of the strip stays blank.
        Text(p, QRectF(38, tops[i] - 8, 52, 32), l.Get(keys[i]), Font(12, true), Ink);
    }
    return img;
}

QImage analyser(const Labels& l) {
    QImage img = NewImage(523, 379, Paper);
    QPainter p(&img);
    Smooth(p);
    WindowFrame(p, QRectF(0, 0, 523, 379), l.Get("analyser.title"), 37, 16);
    // The two 420 x 128 areas for the model and the learner's own recording differ only in height
    // on the page, and the captions follow them by index.
    const QRectF frames[] = {QRectF(12, 60, 420, 128), QRectF(12, 224, 420, 128)};
    const char* captions[] = {"analyser.model", "analyser.own"};
    for (int i = 0; i < 2; ++i) {
        Text(p, QRectF(14, frames[i].top() - 20, 300, 18), l.Get(captions[i]), Font(13, true),
             Navy);
        p.setPen(QPen(PaperEdge, 2));
        p.setBrush(White);
        // The border is 2 pixels wide and centred 2 pixels outside the area, so it covers none of
        // the area itself.
        p.drawRect(frames[i].adjusted(-2, -2, 2, 2));
        p.setPen(QPen(QColor(0xDD, 0xE6, 0xEE), 1));
        // A faint base line through the middle of each area, at y = 124 and y = 288.
        p.drawLine(QPointF(frames[i].left(), frames[i].center().y()),
                   QPointF(frames[i].right(), frames[i].center().y()));
    }
    p.setPen(QPen(PaperEdge, 1));
    p.drawLine(QPointF(446, 50), QPointF(446, 366));
    return img;
}

// Draws one row for each label, the wording at the left and an empty white field at the right. The
// window does not grow with the rows, so the caller must choose a height that holds them: four
// rows from 48 put the last field at y = 149 to 173.
QImage networkWindow(int w, int h, const QString& title, const QStringList& fieldLabels,
                     int firstTop) {
    QImage img = NewImage(w, h, Paper);
    QPainter p(&img);
    Smooth(p);
    WindowFrame(p, QRectF(0, 0, w, h), title, 30);
    for (int i = 0; i < fieldLabels.size(); ++i) {
        // Rows stand 34 pixels apart, so with firstTop 54 the second starts at 88. In a window 380
        // wide the field runs from x = 162 to 362, which keeps a margin of 18 at the right.
        const qreal top = firstTop + 34 * i;
        Text(p, QRectF(16, top, 140, 22), fieldLabels[i], Font(13, true), Ink,
             Qt::AlignRight | Qt::AlignVCenter);
        p.setPen(QPen(PaperEdge, 1.5));
        p.setBrush(White);
        p.drawRoundedRect(QRectF(162, top - 1, w - 180, 24), 4, 4);
    }
    return img;
}

using Drawer = std::function<QImage(const Labels&, const QString&)>;

// One entry of the picture table: the file name ties the list of names to the routine that draws
// it.
struct LanguagePicture {
    QString name;
    // Limits only where the name is listed; drawing the picture by name does not check it.
    bool firstFolderOnly;
    // One signature for all entries. Routines that need less than labels and letter are wrapped in
    // a lambda that drops the rest.
    Drawer draw;
};

// The table is built on the first call and then shared by reference. An entry added here is both
// listed and drawable, and the order here is the order of the listed names. Names should be
// unique, since a search stops at the first match. The selection screen is absent because its file
// name contains the edition letter.
const QList<LanguagePicture>& languagePictures() {
    static const QList<LanguagePicture> list = {
        {"Main_rozum.bmp", false, mainMenu},
        {"m_subjects.bmp", false,
         [](const Labels& l, const QString&) { return moduleCaption(l.Get("caption.subjects")); }},
        {"m_video.bmp", false,
         [](const Labels& l, const QString&) { return moduleCaption(l.Get("caption.video")); }},
        {"m_sentences.bmp", false,
         [](const Labels& l, const QString&) { return moduleCaption(l.Get("caption.sentences")); }},
        {"m_records.bmp", false,
         [](const Labels& l, const QString&) { return moduleCaption(l.Get("caption.records")); }},
        {"m_conversations.bmp", false,
         [](const Labels& l, const QString&) {
             return moduleCaption(l.Get("caption.conversations"));
         }},
        {"m_results.bmp", false,
         [](const Labels& l, const QString&) { return moduleCaption(l.Get("caption.results")); }},
        {"m_powtorki.bmp", false,
         [](const Labels& l, const QString&) {
             return moduleCaption(l.Get("caption.repetitions"));
         }},
        {"menu_video.bmp", false,
         [](const Labels& l, const QString& e) {
             return choiceScreen(l, e, "choice.video", "film");
         }},
        {"menu_sentences.bmp", false,
         [](const Labels& l, const QString& e) {
             return choiceScreen(l, e, "choice.sentences", "sentences");
         }},
        {"menu_records.bmp", false,
         [](const Labels& l, const QString& e) {
             return choiceScreen(l, e, "choice.records", "headphones");
         }},
        {"menu_konwersacje.bmp", false,
         [](const Labels& l, const QString& e) {
             return choiceScreen(l, e, "choice.conversations", "bubbles");
         }},
        {"info.bmp", false,
         [](const Labels& l, const QString&) {
             return smallWindow(440, 120, l.Get("info.title"));
         }},
        {"koniec.bmp", false,
         [](const Labels& l, const QString&) {
             return questionWindow(300, 100, l.Get("quit.title"), l.Get("quit.question"));
         }},
        {"ustawienia_rozum.bmp", false,
         [](const Labels& l, const QString&) {
             return smallWindow(399, 421, l.Get("options.title"));
         }},
        {"logowanie.bmp", false,
         [](const Labels& l, const QString&) {
             return smallWindow(300, 200, l.Get("login.title"));
         }},
        {"logow_new.bmp", false,
         [](const Labels& l, const QString&) {
             return smallWindow(320, 150, l.Get("newlearner.title"));
         }},
        {"statystyka.bmp", false, [](const Labels& l, const QString&) { return statistics(l); }},
        {"twoja_odp_2.bmp", false,
         [](const Labels& l, const QString&) {
             QImage img = NewImage(540, 160, Paper);
             QPainter p(&img);
             Smooth(p);
             // The frame gets an empty title because the wording is drawn separately below, in its
             // own size and from x = 62, which leaves the left end of the strip free.
             WindowFrame(p, QRectF(0, 0, 540, 160), QString(), 37);
             Text(p, QRectF(62, 4, 233, 29), l.Get("answer.title"), Font(16, true), Paper);
             return img;
         }},
        {"help.bmp", false,
         [](const Labels& l, const QString&) {
             return smallWindow(455, 266, l.Get("help.title"));
         }},
        {"tlumaczenia.bmp", false,
         [](const Labels& l, const QString&) {
             return smallWindow(455, 266, l.Get("glossary.title"));
         }},
        {"powtorki.bmp", false, repetitionsScreen},
        {"skasowacpowtorki.bmp", false,
         [](const Labels& l, const QString&) {
             // No question is passed, so this picture carries only the title; the neighbouring
             // entry shows its question.
             return questionWindow(300, 100, l.Get("repetitions.title"), QString());
         }},
        {"skasowacpowtorke.bmp", false,
         [](const Labels& l, const QString&) {
             return questionWindow(300, 100, l.Get("repetitions.title"),
                                   l.Get("repetitions.remove_one"));
         }},
        {"mowa.bmp", false, [](const Labels& l, const QString&) { return analyser(l); }},
        {"net_logowanie.bmp", true,
         [](const Labels& l, const QString&) {
             return networkWindow(380, 200, l.Get("net.login_title"),
                                  {l.Get("net.user"), l.Get("net.password")}, 54);
         }},
        {"net_zmiana.bmp", true,
         [](const Labels& l, const QString&) {
             return networkWindow(380, 250, l.Get("net.change_title"),
                                  {l.Get("net.user"), l.Get("net.password"),
                                   l.Get("net.new_password"), l.Get("net.repeat_password")},
                                  48);
         }},
        {"net_koniec.bmp", true,
         [](const Labels& l, const QString&) {
             return smallWindow(380, 140, l.Get("net.logout_title"));
         }},
    };
    return list;
}

// ---- Program pictures -------------------------------------------------------------------

QImage sidePanel(const QString& kind, const QString& letter) {
    // The kind decides the length of the tab rail and what fills the lower part. An empty letter
    // leaves out the language badge, as for the help panel.
    QImage img = NewImage(100, 600, NavyDark);
    QPainter p(&img);
    Smooth(p);
    FillVertical(p, QRectF(0, 0, 100, 600), QColor(0x1F, 0x33, 0x52), NavyDark);
    // Emblem at the top.
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRect(QRectF(0, 0, 100, 56));
    p.fillRect(QRectF(0, 56, 100, 2), Amber);
    Text(p, QRectF(0, 4, 100, 30), QStringLiteral("V"), Font(26, true, true), Paper,
         Qt::AlignHCenter | Qt::AlignVCenter);
    WaveEmblem(p, QRectF(8, 30, 84, 22), Sky, 0.45);
    // The tab rail is flat, so the tab pictures sit on the same colour. It has no edge of its
    // own: a lesson of fewer tabs than the rail holds would show it beside nothing.
    p.fillRect(QRectF(0, 60, 100, kind == "texts" ? 8 * 26 : 5 * 26),
               NavyDark); // eight or five tabs
    if (kind == "sentences") {
        const char* icons[] = {"check", "cross", "chart", "contents"};
        const QColor colours[] = {QColor(0x7F, 0xD1, 0xB9), QColor(0xF2, 0x8B, 0x82), AmberLight,
                                  Sky};
        // The same four icons in the same order as in the statistics window, in lighter colours
        // for the dark panel. Rows are 20 pixels apart and 19 high, so one pixel stays free
        // between them: 454 to 473, then 474 to 493.
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2B, 0x44, 0x6A));
            p.drawRoundedRect(QRectF(8, 456 + 20 * i - 2, 84, 19), 5, 5);
            DrawIcon(p, icons[i], QRectF(14, 456 + 20 * i, 15, 15), colours[i]);
        }
    }
    // The kind "sentences" gets no waves here, since its icon rows already reach down to y = 533.
    // The badge comes later so that it lies on top of the waves.
    if (kind == "texts" || kind == "dialogues" || kind == "help") {
        WaveEmblem(p, QRectF(0, 470, 100, 120), Sky, 0.16);
    }
    if (!letter.isEmpty()) {
        // Only "a" and "n" are tested; every other letter that is not empty shows FR. An edition
        // in a further language needs a branch of its own.
        const QString code = letter == "a" ? "EN" : letter == "n" ? "DE" : "FR";
        p.setPen(QPen(Amber, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(30, 566, 40, 22), 6, 6);
        Text(p, QRectF(30, 566, 40, 22), code, Font(12, true), AmberLight, Qt::AlignCenter);
    }
    return img;
}

QImage comprehensionBackground(int variant) {
    QImage img = NewImage(800, 600, Paper);
    QPainter p(&img);
    Smooth(p);
    const char* scenes[] = {"park", "beach", "mountains"};
    // The variant counts from 0 and must not be negative, because it selects an array element.
    // Variant 1 gives "beach".
    PaintScene(p, QRectF(0, 0, 800, 600), scenes[variant % 3], variant % 4, 0);
    // A light veil so the cards and texts stand out.
    p.fillRect(QRectF(0, 0, 800, 600), QColor(0xFB, 0xF6, 0xEC, 150));
    // The panels come after the veil, otherwise it would cover them as well and they would not
    // stand out from the scene.
    Panel(p, QRectF(30, 20, 740, 76), QColor(0xFF, 0xFD, 0xF8, 235), PaperEdge, 12);
    const qreal lefts[] = {81, 321, 559};
    // Each card starts 8 pixels left of its listed position, so the three cover x = 73 to 249, 313
    // to 489 and 551 to 727.
    for (qreal left : lefts)
        Panel(p, QRectF(left - 8, 122, 176, 216), White, PaperEdge, 12);
    Panel(p, QRectF(60, 360, 680, 120), QColor(0xFF, 0xFD, 0xF8, 235), PaperEdge, 12);
    return img;
}

QImage speakerPicture(int person) {
    QImage img = NewImage(20, 20, White);
    QPainter p(&img);
    PaintSpeakerBadge(p, QRectF(0, 0, 20, 20), person);
    return img;
}

} // namespace

QStringList LanguagePictureNames(const QString& editionLetter, bool firstLanguageFolder) {
    QStringList names;
    // Pictures marked for the first folder are skipped for all other languages. The selection
    // screen is then added for every language.
    for (const auto& picture : languagePictures())
        if (!picture.firstFolderOnly || firstLanguageFolder) names << picture.name;
    names << QStringLiteral("wybor_cw_rozum_%1.bmp").arg(editionLetter);
    return names;
}

QImage DrawLanguagePicture(const QString& name, const Labels& labels,
                           const QString& editionLetter) {
    // Only the start of the name is tested. The course name on the picture comes from
    // editionLetter, not from the letter in the file name, so the caller must pass matching
    // values.
    if (name.startsWith(QStringLiteral("wybor_cw_rozum_")))
        return selectionScreen(labels, editionLetter);
    for (const auto& picture : languagePictures())
        if (picture.name == name) return picture.draw(labels, editionLetter);
    throw SourceError(name, 0, QStringLiteral("no drawing for this language picture"));
}

// Must be kept in step with DrawProgramPicture: a name added here without a branch there throws
// when it is drawn.
QStringList ProgramPictureNames(const QString& editionLetter) {
    return {QStringLiteral("panel_prawy_teksty_%1.bmp").arg(editionLetter),
            "pod_pasek.bmp",
            "pod_pasek_help.bmp",
            "panel_dialogi.bmp",
            "rozum_tlo1.bmp",
            "rozum_tlo2.bmp",
            "rozum_tlo3.bmp",
            "dialogA.bmp",
            "dialogB.bmp",
            "dialogC.bmp",
            "dialogD.bmp",
            "dialogE.bmp"};
}

QImage DrawProgramPicture(const QString& name, const QString& editionLetter) {
    if (name.startsWith(QStringLiteral("panel_prawy_teksty_")))
        return sidePanel("texts", editionLetter);
    // The whole name is compared, since the help panel's file name begins with the same
    // "pod_pasek".
    if (name == "pod_pasek.bmp") return sidePanel("sentences", editionLetter);
    if (name == "pod_pasek_help.bmp") return sidePanel("help", QString());
    if (name == "panel_dialogi.bmp") return sidePanel("dialogues", editionLetter);
    if (name.startsWith(QStringLiteral("rozum_tlo")))
        return comprehensionBackground(name.mid(9, 1).toInt() - 1);
    // The length of 11 admits only names with one character between "dialog" and ".bmp". That
    // letter becomes the speaker's number, from 1: "dialogA.bmp" gives 1 and "dialogE.bmp" gives
    // 5.
    if (name.startsWith(QStringLiteral("dialog")) && name.size() == 11)
        return speakerPicture(name[6].unicode() - 'A' + 1);
    throw SourceError(name, 0, QStringLiteral("no drawing for this program picture"));
}

QList<QImage> DotAnimationFrames() {
    QList<QImage> frames;
    const int dots = 5;
    // With five dots one pass takes six frames, the first with all dots dark, so twelve frames
    // hold two equal passes.
    for (int f = 0; f < 12; ++f) {
        QImage img = NewImage(59, 8, NavyDark);
        QPainter p(&img);
        Smooth(p);
        for (int d = 0; d < dots; ++d) {
            const int lit = f % (dots + 1);
            QColor c = d < lit ? Amber : QColor(0x3A, 0x55, 0x7E);
            // The newest lit dot is the brightest. With lit = 3, dots 0 and 1 are amber, dot 2 is
            // light amber, and dots 3 and 4 stay dim. With lit = 0 no dot matches.
            if (d == lit - 1) c = AmberLight;
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // Centres run from x = 5.5 to 53.5 with radius 3, which leaves 2.5 pixels free at both
            // ends of the 59.
            p.drawEllipse(QPointF(5.5 + d * 12, 4), 3, 3);
        }
        frames << img;
    }
    return frames;
}

} // namespace demo
