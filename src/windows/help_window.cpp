#include "windows/help_window.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "windows/printing.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

namespace {

constexpr int kPrintPicture = 13;    // podr_druk2
constexpr int kBackPagePicture = 14; // podr_back2
constexpr int kContentsPicture = 30; // podr_spis2
constexpr int kStripLeft = 700;
constexpr int kButtonLeft = kStripLeft + 30;

const char* const kContentsPage = "Htm_r\\h_index.html";
const char* const kOwnHelpPage = "h_pomoc.html";

// What stands at the top of a page the learner asked for but that is not there.
QString noticeHtml(const QString& notice) {
    return QStringLiteral("<p style=\"background-color:#fff3da; color:#8a1c1c; "
                          "font-weight:bold; margin:4px 0 8px 0;\">%1</p>")
        .arg(notice.toHtmlEscaped());
}

// The page with the notice as its first paragraph, inside the body so that the body's look
// applies to it.
QString withNotice(const QString& html, const QString& notice) {
    if (notice.isEmpty()) return html;
    static const QRegularExpression body(QStringLiteral("<body\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = body.match(html);
    if (!match.hasMatch()) return noticeHtml(notice) + html;
    QString result = html;
    result.insert(match.capturedEnd(), noticeHtml(notice));
    return result;
}

// The name of the anchor of the page as it stands there: written so, or else in another
// letter case (the pages and their callers do not always agree on it); empty when the page
// has none of that name.
QString anchorNamed(const QTextDocument& document, const QString& name) {
    QString other;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor()) continue;
            for (const QString& anchor : format.anchorNames()) {
                if (anchor == name) return anchor;
                if (other.isEmpty() && anchor.compare(name, Qt::CaseInsensitive) == 0)
                    other = anchor;
            }
        }
    }
    return other;
}

// A file name as text: the local folders are named in UTF-8, course data in Windows-1250.
QString fileNameText(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArray::fromStdString(bytes));
    return utf8.hasError() ? FromCp1250(bytes) : text;
}

// A name in a page that is relative to the page's folder (not a URL, not a full path).
bool isRelativeName(const QString& name) {
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) return false;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return !scheme.match(name).hasMatch();
}

// The local file of a page, style sheet or picture named in a page at pageUrl; empty when
// the name is not a local file.
QString localFileOf(const QUrl& pageUrl, const QUrl& name) {
    const QUrl url = name.isRelative() ? pageUrl.resolved(name) : name;
    if (!url.isLocalFile()) return {};
    return ResolvePath(url.toLocalFile().toUtf8().toStdString());
}

} // namespace

// ---- The viewer -------------------------------------------------------------------------------

THelpViewer::THelpViewer(QWidget* parent) : QTextBrowser(parent) {
    // Links are followed by the window, which keeps the history.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFrameShape(QFrame::NoFrame);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    setPalette(white);
    document()->setDefaultFont(FontOf(QStringLiteral("Times New Roman"), 12));
    document()->setDefaultStyleSheet(
        QStringLiteral("pre, code, tt, kbd, samp { font-family: \"Courier New\"; }"));
}

QVariant THelpViewer::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::HtmlResource) {
        // The page itself: everything it names is taken from its folder.
        m_pageUrl = name;
        const std::optional<std::string> bytes =
            ReadFileBytes(localFileOf(QUrl(), name).toUtf8().toStdString());
        const QString page =
            bytes ? FromCp1250(*bytes) : QStringLiteral("<html><body></body></html>");
        m_shownNotice = PendingNotice;
        PendingNotice.clear();
        m_pageHtml = withNotice(page, m_shownNotice);
        return m_pageHtml;
    }
    const QString file = localFileOf(m_pageUrl, name);
    if (file.isEmpty()) return {};
    if (type == QTextDocument::StyleSheetResource) {
        const std::optional<std::string> css = ReadFileBytes(file.toUtf8().toStdString());
        return css ? QVariant(FromCp1250(*css)) : QVariant();
    }
    if (type == QTextDocument::ImageResource) {
        const QImage picture(file);
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    return {};
}

// ---- The window -------------------------------------------------------------------------------

THelpForm::THelpForm(QWidget* parent) : TForm(800, 600, parent) {
    Windows.HelpForm = this;
    setObjectName(QStringLiteral("HelpForm"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    FrameViewer1 = new THelpViewer(this);
    FrameViewer1->setObjectName(QStringLiteral("FrameViewer1"));
    FrameViewer1->setGeometry(0, 0, kStripLeft, 600);
    connect(FrameViewer1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { FrameViewer1HotSpotClick(link); });

    img_tlo = new TImage(this);
    img_tlo->setObjectName(QStringLiteral("img_tlo"));
    img_tlo->setGeometry(kStripLeft, 0, 100, 600);

    const auto button = [this](const char* name, int picture, int left, int top) {
        TTransparentButton* b = NewImageButton(this, picture, left, top);
        b->setObjectName(QString::fromLatin1(name));
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    // Below the emblem at the top of the strip; the close button in the window's corner.
    btn_back = button("btn_back", kBackPagePicture, kButtonLeft, 76);
    Button2 = button("Button2", kPrintPicture, kButtonLeft, 126);
    btn_spis = button("btn_spis", kContentsPicture, kButtonLeft, 176);
    btn_exit = button("btn_exit", kClosePicture, 752, 0);
    btn_back->OnClick = [this] { btn_backClick(); };
    Button2->OnClick = [this] { Button2Click(); };
    btn_spis->OnClick = [this] { btn_spisClick(); };
    btn_exit->OnClick = [this] { btn_exitClick(); };
    // The hints' texts, which the show sets as hints; the close button has none.
    SetSpokenName(btn_back, 53);
    SetSpokenName(Button2, 54);
    SetSpokenName(btn_spis, 55);
    SetSpokenName(btn_exit, 90);
    btn_back->hide();
}

THelpForm::~THelpForm() {
    if (Windows.HelpForm == this) Windows.HelpForm = nullptr;
}

void THelpForm::ShowWindow() {
    // A window waiting for the learner blocks every window shown after it unless that one
    // waits too; the help would stand over it out of reach.
    QWidget* waiting = QApplication::activeModalWidget();
    if (waiting && waiting != this && windowModality() != Qt::ApplicationModal) {
        if (isVisible()) hide();
        setWindowModality(Qt::ApplicationModal);
    }
    CenterOnScreen();
    show();
    raise();
    activateWindow();
    // The keys scroll the page (and Escape closes) at once.
    FrameViewer1->setFocus();
}

void THelpForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    if (OnShowHelp) OnShowHelp();
    btn_back->setToolTip(FromCp1250(InterfaceText(53)));
    Button2->setToolTip(FromCp1250(InterfaceText(54)));
    btn_spis->setToolTip(FromCp1250(InterfaceText(55)));
    // The buttons measure their pictures again (the list is reloaded with the language).
    for (TTransparentButton* b : {btn_back, Button2, btn_spis, btn_exit})
        b->FitToPicture();
    btn_exit->move(800 - btn_exit->width(), 0);
    if (!img_tlo->LoadFromFile(G.ProgramDir + "gfx_r\\pod_pasek_help.bmp")) img_tlo->Clear();
    btn_back->hide();
}

void THelpForm::FormClose() {
    if (Windows.MediaWindowShown && OnCloseHelp) OnCloseHelp();
    img_tlo->Clear();
    setWindowModality(Qt::NonModal);
}

bool THelpForm::FormShortCut(QKeyEvent* key) {
    if (key->key() != Qt::Key_Escape) return false;
    Close();
    return true;
}

// ---- Pages and history ------------------------------------------------------------------------

THelpForm::THistoryEntry THelpForm::contentsWithNotice(const QString& missing) const {
    const std::string contents = G.ProgramDir + kContentsPage;
    return {QUrl::fromLocalFile(ResolvePath(contents)),
            QString::fromUtf8("Nie ma strony pomocy: ") + missing};
}

THelpForm::THistoryEntry THelpForm::entryOf(const std::string& file, const QString& anchor) const {
    if (PathExists(file) && !FolderExists(file)) {
        QUrl url = QUrl::fromLocalFile(ResolvePath(file));
        if (!anchor.isEmpty()) url.setFragment(anchor);
        return {url, {}};
    }
    const size_t slash = file.find_last_of("\\/");
    QString missing = fileNameText(slash == std::string::npos ? file : file.substr(slash + 1));
    if (!anchor.isEmpty()) missing += QLatin1Char('#') + anchor;
    return contentsWithNotice(missing);
}

void THelpForm::display(THistoryEntry& entry, bool reload) {
    const auto withoutAnchor = [](const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); };
    const bool samePage = withoutAnchor(FrameViewer1->source()) == withoutAnchor(entry.Url);
    FrameViewer1->PendingNotice = entry.Notice;
    FrameViewer1->setSource(entry.Url);
    // The viewer reads a page only when it changes; the same page is read again to go back to
    // it, and to show it with or without a notice.
    if (samePage && (reload || FrameViewer1->ShownNotice() != entry.Notice)) FrameViewer1->reload();
    FrameViewer1->PendingNotice.clear();
    // The window keeps the history.
    FrameViewer1->clearHistory();

    const QString anchor = entry.Url.fragment();
    if (anchor.isEmpty()) {
        ScrollToTop();
        return;
    }
    const QString found = anchorNamed(*FrameViewer1->document(), anchor);
    if (found.isEmpty()) {
        entry = contentsWithNotice(QFileInfo(entry.Url.toLocalFile()).fileName() +
                                   QLatin1Char('#') + anchor);
        display(entry, false);
        return;
    }
    FrameViewer1->scrollToAnchor(found);
}

void THelpForm::OpenHelpPage(const std::string& page) {
    const size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    const QString anchor =
        hash == std::string::npos ? QString() : FromCp1250(page.substr(hash + 1));
    m_history.clear();
    m_history.push_back(entryOf(file, anchor));
    HelpPageCount = 1;
    display(m_history.front(), false);
    updateButtons();
}

void THelpForm::ScrollToTop() {
    FrameViewer1->horizontalScrollBar()->setValue(0);
    FrameViewer1->verticalScrollBar()->setValue(0);
}

void THelpForm::FrameViewer1HotSpotClick(const QUrl& link) {
    if (m_history.empty()) return;
    const QUrl target = link.isRelative() ? m_history.front().Url.resolved(link) : link;
    // Addresses on the internet and e-mail addresses are not help pages.
    if (!target.isLocalFile()) return;
    const std::string file = target.toLocalFile().toUtf8().toStdString();
    m_history.insert(m_history.begin(), entryOf(file, target.fragment()));
    if (m_history.size() > static_cast<size_t>(kHistoryLimit)) m_history.pop_back();
    HelpPageCount = std::min(HelpPageCount + 1, kHistoryLimit);
    btn_back->show();
    display(m_history.front(), false);
    updateButtons();
}

void THelpForm::updateButtons() {
    btn_back->setVisible(HelpPageCount >= 2);
    const QString shown = FrameViewer1->source().toLocalFile().toLower();
    btn_spis->setVisible(!shown.contains(QLatin1String(kOwnHelpPage)));
}

// ---- Buttons ----------------------------------------------------------------------------------

void THelpForm::btn_backClick() {
    if (m_history.size() < 2) return;
    --HelpPageCount;
    if (HelpPageCount <= 1) btn_back->hide();
    m_history.erase(m_history.begin());
    display(m_history.front(), true);
    updateButtons();
}

QString THelpForm::PrintPage() const {
    QString html = FrameViewer1->PageHtml();
    // The course's style sheet is the printout's; the page's own link would be looked for
    // elsewhere.
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    html.remove(link);
    // Pictures are named relative to the page; the printout looks them up from ProgramDir.
    static const QRegularExpression picture(
        QStringLiteral("(<img\\b[^>]*?\\bsrc\\s*=\\s*)(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QString folder = QFileInfo(FrameViewer1->source().toLocalFile()).absolutePath();
    QString result;
    qsizetype last = 0;
    for (auto it = picture.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString name = match.captured(3);
        if (name.isEmpty()) name = match.captured(4);
        if (name.isEmpty()) name = match.captured(5);
        result += html.mid(last, match.capturedStart() - last);
        result += match.captured(1);
        if (isRelativeName(name))
            result += QLatin1Char('"') + (folder + QLatin1Char('/') + name).toHtmlEscaped() +
                      QLatin1Char('"');
        else
            result += match.captured(2);
        last = match.capturedEnd();
    }
    result += html.mid(last);
    return result;
}

void THelpForm::Button2Click() {
    const PrintOutcome outcome = PrintHtmlPage(PrintPage(), CourseStyleSheetPath(), this);
    if (!outcome.error.isEmpty()) {
        ShowMessage(ToCp1250(outcome.error));
        return;
    }
    if (outcome.printed) ShowMessage(InterfaceText(128));
}

void THelpForm::btn_spisClick() {
    OpenHelpPage(G.ProgramDir + kContentsPage);
}

void THelpForm::btn_exitClick() {
    Close();
}
