#pragma once
// THelpForm, the help viewer: the program's help pages (Windows-1250 HTML under
// ProgramDir + "Htm_r\") in a viewer at the left, and a strip at the right with the buttons
// back, print, table of contents and close. Windows that offer help show it and ask it for a
// page; it does not hold them up. The learner follows links between the pages, goes back
// through at most 50 of them, opens the table of contents and prints the page.

#include "controls/form.h"

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

class TImage;
class TTransparentButton;

// The viewer of the help pages. Pages, style sheets and pictures are named the Windows way
// (any letter case); a page is read as Windows-1250 text. The page it loads next may carry a
// notice, shown in a line of its own at the top.
class THelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);

    // The notice the next loaded page shows at its top (plain text; empty for none).
    QString PendingNotice;
    // The notice the page shown carries.
    QString ShownNotice() const { return m_shownNotice; }
    // The HTML of the page shown, as read (with its notice).
    QString PageHtml() const { return m_pageHtml; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QUrl m_pageUrl; // the page being shown; its relative names are taken from its folder
    QString m_shownNotice;
    QString m_pageHtml;
};

class THelpForm : public TForm {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);
    ~THelpForm() override;

    // At most this many pages are kept to go back to, the page shown among them.
    static constexpr int kHistoryLimit = 50;

    // Centres the window and shows it without waiting. Over a window that waits for the
    // learner (a modal one) it takes the input until it closes, or it could not be used.
    void ShowWindow();
    // Starts a new history on the page: a Windows-style path under ProgramDir, with an
    // optional "#anchor" to scroll to. A page or an anchor that does not exist opens the table
    // of contents, with a notice at its top naming what is missing.
    void OpenHelpPage(const std::string& page);
    // Moves the viewer to the top of the page.
    void ScrollToTop();
    // The page shown, as it prints: its pictures named by their full paths, its look given by
    // the course's style sheet alone.
    QString PrintPage() const;

    // The pages opened since the last OpenHelpPage, the first one counted; never more than
    // the pages kept to go back to.
    int HelpPageCount = 0;

    // Set by start-up: the media window belongs to a higher layer. OnShowHelp hides it when
    // the help shows; OnCloseHelp shows it again when the help closes and it was up before
    // (Windows.MediaWindowShown).
    std::function<void()> OnShowHelp;
    std::function<void()> OnCloseHelp;

    THelpViewer* FrameViewer1; // 700x600 at the left
    TImage* img_tlo;           // the strip at the right, released on closing
    TTransparentButton* btn_back;
    TTransparentButton* Button2; // print
    TTransparentButton* btn_spis;
    TTransparentButton* btn_exit;

    // The link of the page shown clicked (or taken with the keyboard).
    void FrameViewer1HotSpotClick(const QUrl& link);
    void btn_backClick();
    void Button2Click();
    void btn_spisClick();
    void btn_exitClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    // A page of the history: the local file with its anchor, and the notice it carries.
    struct THistoryEntry {
        QUrl Url;
        QString Notice;
    };
    // The entry for a page file (a Windows-style or local path) and its anchor, or the table of
    // contents with a notice when the file does not exist.
    THistoryEntry entryOf(const std::string& file, const QString& anchor) const;
    // The table of contents with a notice naming what was missing.
    THistoryEntry contentsWithNotice(const QString& missing) const;
    // Shows the entry in the viewer, reading the page again when asked. An anchor the page
    // lacks shows the table of contents with its notice instead, and changes the entry to it.
    void display(THistoryEntry& entry, bool reload);
    void updateButtons();

    std::vector<THistoryEntry> m_history; // most recent first
};
