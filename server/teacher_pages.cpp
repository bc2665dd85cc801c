/*
 * Builds the HTML of the teachers' web pages as strings, from the arguments alone and with no
 * shared state. PageHtml wraps a body in the common frame: head, header with navigation and logout
 * form, title and messages. ScoreBar and ScoreChart return inline SVG meant to be placed in such a
 * body, and StyleSheet holds the rules for the class names that they and the frame write. Plain
 * text goes through Html before it enters markup; the body does not, so whoever composes it must
 * escape its texts first.
 */
#include "server/teacher_pages.h"

#include <algorithm>

// toHtmlEscaped has to run first: its "&" step would otherwise turn the "&#39;" written here into
// "&amp;#39;". For example "5% o'k" becomes "5&#37; o&#39;k". Call it once per text, since a
// second pass would show the entities to the reader.
QString Html(const QString& text) {
    // Qt escapes & < > "; the apostrophe closes attributes too, and a "%1" must not meet a later
    // QString::arg of the page.
    return text.toHtmlEscaped()
        .replace(QLatin1Char('\''), QLatin1String("&#39;"))
        .replace(QLatin1Char('%'), QLatin1String("&#37;"));
}

// The result is finished markup, so it is put into a form as it stands; passing it through Html
// would display the tag as text.
QString FormTokenField(const QByteArray& token) {
    return QStringLiteral("<input type=\"hidden\" name=\"form_token\" value=\"%1\">")
        .arg(Html(QString::fromLatin1(token)));
}

namespace {

// Both texts are read as UTF-8, which the Polish letters in the literals depend on. A language
// other than Polish gets the English text. The result is not escaped.
QString say(TPageLanguage language, const char* polish, const char* english) {
    return QString::fromUtf8(language == TPageLanguage::Polish ? polish : english);
}

} // namespace

QByteArray PageHtml(const TPageFrame& frame, const QString& body) {
    const TPageLanguage l = frame.Language;
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, "
                       "initial-scale=1\"><title>%2 · Vandorel</title>"
                       "<link rel=\"stylesheet\" href=\"/style.css\"></head><body>")
            .arg(l == TPageLanguage::Polish ? QStringLiteral("pl") : QStringLiteral("en"),
                 Html(frame.Title));
    html += QStringLiteral("<header><span class=\"brand\">Vandorel</span>");
    // An empty TeacherName leaves out the navigation and the logout form, and FormToken is then
    // unused. The language link below stays in both cases.
    if (!frame.TeacherName.isEmpty()) {
        const std::pair<const char*, std::pair<const char*, const char*>> entries[] = {
            {"/", {"Przegląd", "Overview"}},
            {"/lessons", {"Lekcje", "Lessons"}},
            {"/assignments", {"Przydziały", "Assignments"}},
            {"/open", {"Ćwiczenia otwarte", "Open exercises"}},
            {"/learners", {"Uczniowie i klasy", "Learners and classes"}},
        };
        html += QStringLiteral("<nav>");
        for (const auto& [path, names] : entries) {
            const QString target = QString::fromLatin1(path);
            // Current is compared as a whole string: "/lessons" marks the second entry, while
            // "/lessons/7" would mark none. The stylesheet underlines whichever link carries
            // aria-current.
            html += QStringLiteral("<a href=\"%1\"%2>%3</a>")
                        .arg(target,
                             target == frame.Current ? QStringLiteral(" aria-current=\"page\"")
                                                     : QString(),
                             say(l, names.first, names.second));
        }
        html += QStringLiteral("</nav><div class=\"who\">%1 "
                               "<form method=\"post\" action=\"/logout\">%2<button>%3</button>"
                               "</form></div>")
                    .arg(Html(frame.TeacherName), FormTokenField(frame.FormToken),
                         say(l, "Wyloguj", "Log out"));
    }
    // The link offers the other language under its own name, so a Polish page shows "English" and
    // sends to=en. The header closes here, outside the condition above, because it was opened
    // outside it too.
    html +=
        QStringLiteral("<a class=\"language\" href=\"/language?to=%1\">%2</a></header><main>")
            .arg(l == TPageLanguage::Polish ? QStringLiteral("en") : QStringLiteral("pl"),
                 l == TPageLanguage::Polish ? QStringLiteral("English") : QStringLiteral("Polski"));
    html += QStringLiteral("<h1>%1</h1>").arg(Html(frame.Title));
    if (!frame.Notice.isEmpty())
        html +=
            QStringLiteral("<p class=\"notice\" role=\"status\">%1</p>").arg(Html(frame.Notice));
    if (!frame.Error.isEmpty())
        html += QStringLiteral("<p class=\"error\" role=\"alert\">%1</p>").arg(Html(frame.Error));
    // The body is joined on after the arg calls, not passed through one, so its markup and any
    // "%1" in it arrive unchanged.
    html += body + QStringLiteral("</main></body></html>\n");
    return html.toUtf8();
}

// The viewBox is 100 units wide, so the percentage serves directly as the width of the coloured
// part. Out-of-range values are clamped first: 130 gives a full bar labelled 100%, and -5 an empty
// one labelled 0%.
QString ScoreBar(int percent) {
    const int p = std::clamp(percent, 0, 100);
    // The limits belong to the upper band: 80 is green, 79 and 50 are amber, 49 is red.
    const QString colour = p >= 80   ? QStringLiteral("#2e7d32")
                           : p >= 50 ? QStringLiteral("#f9a825")
                                     : QStringLiteral("#c62828");
    return QStringLiteral("<svg class=\"bar\" viewBox=\"0 0 100 8\" preserveAspectRatio=\"none\" "
                          "role=\"img\" aria-label=\"%1%\"><rect width=\"100\" height=\"8\" "
                          "fill=\"#e0e0e0\"/><rect width=\"%1\" height=\"8\" fill=\"%2\"/></svg>")
        .arg(p)
        .arg(colour);
}

// Each point is a moment and a score. The line joins the points in the order given, so they should
// come sorted by moment, or it runs backwards. The two labels are printed as passed, under the
// left and right ends, and are not checked against the points. With no points only the grid and
// labels are drawn.
QString ScoreChart(const std::vector<std::pair<double, int>>& points, const QString& caption,
                   const QString& firstLabel, const QString& lastLabel) {
    constexpr double kWidth = 600, kHeight = 200, kLeft = 36, kBottom = 20, kTop = 8, kRight = 8;
    QString svg = QStringLiteral("<svg class=\"chart\" viewBox=\"0 0 %1 %2\" role=\"img\" "
                                 "aria-label=\"%3\">")
                      .arg(kWidth)
                      .arg(kHeight)
                      .arg(Html(caption));
    const double plotHeight = kHeight - kTop - kBottom;
    for (const int level : {0, 50, 100}) {
        // SVG's y grows downwards, hence 100 - level. The plot is 200 - 8 - 20 = 172 high, which
        // puts level 100 at y = 8, 50 at 94 and 0 at 180.
        const double y = kTop + plotHeight * (100 - level) / 100.0;
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#ccc\"/>"
                              "<text x=\"%4\" y=\"%5\" font-size=\"11\" text-anchor=\"end\">%6"
                              "</text>")
                   .arg(kLeft)
                   .arg(y)
                   .arg(kWidth - kRight)
                   .arg(kLeft - 4)
                   .arg(y + 4)
                   .arg(level);
    }
    if (!points.empty()) {
        const auto [first, last] =
            std::minmax_element(points.begin(), points.end(),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
        // The lower bound prevents a division by zero when several points share one moment; they
        // then all land on the left edge.
        const double span = std::max(last->first - first->first, 1e-9);
        QString polyline;
        QString dots;
        for (const auto& [moment, score] : points) {
            // Moments 10, 12 and 20 give x = 36, 147.2 and 592 on a plot 556 wide. A single point
            // has no span to scale by and sits in the middle, at 314.
            const double x = points.size() == 1 ? (kLeft + kWidth - kRight) / 2
                                                : kLeft + (kWidth - kLeft - kRight) *
                                                              (moment - first->first) / span;
            const double y = kTop + plotHeight * (100 - std::clamp(score, 0, 100)) / 100.0;
            polyline += QStringLiteral("%1,%2 ").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
            dots += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"3\" fill=\"#1565c0\"/>")
                        .arg(x, 0, 'f', 1)
                        .arg(y, 0, 'f', 1);
        }
        // The dots are gathered apart and appended after the line because SVG paints in document
        // order, so they lie on top of it. A lone point shows only as its dot.
        svg += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"#1565c0\" "
                              "stroke-width=\"2\"/>")
                   .arg(polyline.trimmed()) +
               dots;
    }
    // These arg calls are chained, so each one searches text already filled in. A "%4" inside
    // firstLabel would be taken for a place marker by the next call if Html did not replace the
    // percent sign.
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"11\">%3</text>"
                          "<text x=\"%4\" y=\"%2\" font-size=\"11\" text-anchor=\"end\">%5</text>")
               .arg(kLeft)
               .arg(kHeight - 5)
               .arg(Html(firstLabel))
               .arg(kWidth - kRight)
               .arg(Html(lastLabel));
    return svg + QStringLiteral("</svg>");
}

// Renaming a class here means renaming it in the markup too, for instance "who", "notice", "bar"
// or "chart". The fixed 8px height of svg.bar works together with preserveAspectRatio="none" in
// ScoreBar, which lets the bar stretch to the width of its container.
QByteArray StyleSheet() {
    return R"CSS(*{box-sizing:border-box}
body{margin:0;font:16px/1.45 "Liberation Sans",Arial,sans-serif;color:#1a1a1a;background:#f6f7f9}
header{display:flex;flex-wrap:wrap;align-items:center;gap:.5rem 1rem;padding:.6rem 1rem;background:#1f3a5f;color:#fff}
header a{color:#fff}
.brand{font-weight:bold;font-size:1.15rem;margin-right:.5rem}
nav{display:flex;flex-wrap:wrap;gap:.25rem .9rem}
nav a{text-decoration:none;padding:.15rem 0}
nav a[aria-current]{border-bottom:2px solid #ffd54f}
.who{margin-left:auto;display:flex;align-items:center;gap:.5rem}
.who form{margin:0}
header button{border-color:#fff}
.card>h2:first-child{margin-top:.2rem}
.language{font-size:.9rem}
main{padding:1rem;max-width:1200px;margin:0 auto}
h1{font-size:1.5rem;margin:.2rem 0 1rem}
h2{font-size:1.2rem;margin:1.5rem 0 .5rem}
.notice{background:#e8f5e9;border-left:4px solid #2e7d32;padding:.5rem .75rem}
.error{background:#ffebee;border-left:4px solid #c62828;padding:.5rem .75rem}
.scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}
table{border-collapse:collapse;background:#fff;min-width:100%}
th,td{border:1px solid #d9dde3;padding:.35rem .5rem;text-align:left;vertical-align:top}
th{background:#eef1f5;white-space:nowrap}
th a{color:inherit}
td.score{min-width:7rem;white-space:nowrap}
svg.bar{display:block;width:100%;height:8px;margin-top:2px}
svg.chart{width:100%;max-width:600px;height:auto;background:#fff;border:1px solid #d9dde3}
form.inline{display:inline-flex;flex-wrap:wrap;gap:.3rem;margin:0}
form.card,section.card{background:#fff;border:1px solid #d9dde3;padding:.75rem 1rem;margin:1rem 0}
label{display:block;margin:.4rem 0 .15rem;font-weight:bold}
label.check{display:inline;font-weight:normal}
input[type=text],input[type=password],input[type=number],input[type=datetime-local],select,textarea{font:inherit;padding:.35rem;width:100%;max-width:28rem;border:1px solid #9aa5b1;border-radius:3px}
textarea{max-width:40rem;min-height:6rem}
button{font:inherit;padding:.3rem .8rem;border:1px solid #1f3a5f;background:#1f3a5f;color:#fff;border-radius:3px;cursor:pointer}
button.plain{background:#fff;color:#1f3a5f}
button.danger{background:#c62828;border-color:#c62828}
details{margin:.3rem 0}
summary{cursor:pointer;font-weight:bold}
ul.exercises{list-style:none;padding-left:1.2rem;margin:.2rem 0}
.answer{white-space:pre-wrap;background:#fff;border:1px solid #d9dde3;padding:.5rem;margin:.3rem 0}
.unread{font-weight:bold}
.password{font:1.3rem monospace;background:#fff8e1;padding:.3rem .6rem;border:1px dashed #f9a825}
.muted{color:#5f6b7a}
@media (max-width:600px){main{padding:.6rem}h1{font-size:1.25rem}.who{margin-left:0}}
)CSS";
}
