/*
 * Keeps the rules and running state of one dialogue exercise, with no drawing, sound or input of
 * its own. Load copies the dialogue, and SetUpTab then rebuilds the working lines and draws the
 * translation line, the questions or the gaps of the chosen tab. LayOut turns those lines into
 * items to draw and also stores the boxes and row counts that hit testing, word drops and
 * ScrollToLine read, so it has to run before them. Playback is a chain: a Play call returns a
 * step, and AfterPlayEnded or AfterHold gives the next one by reading a marker string. Lines,
 * questions and gaps are numbered from 1, and answers, drops, plays and recordings feed the counts
 * behind Score.
 */
#include "exercises/dialogues_state.h"

#include "base/text_helpers.h"
#include "platform/random.h"
#include "platform/rounding.h"

#include <algorithm>
#include <set>

namespace {

// A word that begins with these three bytes stands for the single byte after the "<".
const std::string kLetterTag = "<\xA3>";

// The comparison is clipped at the end of the text, so a text shorter than the prefix simply
// compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The size is tested first because the subtraction is unsigned and would wrap round for a text
// shorter than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The word without one final ".", ",", "?", "!" or ";".
std::string WithoutFinalMark(const std::string& word) {
    // One mark goes, not a run of them: "Wait..." becomes "Wait..", and a lone "?" becomes an
    // empty string, which pickGaps refuses as a gap.
    if (!word.empty() && std::string(".,?!;").find(word.back()) != std::string::npos)
        return word.substr(0, word.size() - 1);
    return word;
}

// The person (1 to 4) whose walk a marker names, 0 for any other marker.
int PersonOfMarker(const std::string& marker) {
    // The whole marker is compared, so an empty marker or one that carries a model's name gives 0,
    // while "dialogi_C" gives 3.
    for (int s = 1; s <= 4; ++s)
        if (marker == DialogueMarker::Person(s)) return s;
    return 0;
}

// The gaps as their markers stand in the lines' texts, in text order: gap n is the word after
// the n-th marker met. A word that could not be marked is no gap.
std::vector<TDialogGap> GapsInTextOrder(const std::vector<TDialogLine>& lines) {
    // Slot 0 is a filler, so that a gap's number is also its index; the lines are kept in the same
    // way.
    std::vector<TDialogGap> gaps(1);
    for (size_t n = 1; n < lines.size(); ++n) {
        for (const std::string& word : TDialogiState::Words(lines[n].Text)) {
            // Marker and word come out of Words as one piece, because pickGaps puts the marker
            // directly before the word with no blank between.
            if (!StartsWith(word, kGapMarker)) continue;
            TDialogGap gap;
            gap.Word = word.substr(kGapMarker.size());
            gap.Bare = WithoutFinalMark(gap.Word);
            gap.Line = static_cast<int>(n);
            gaps.push_back(gap);
        }
    }
    return gaps;
}

} // namespace

std::string DialogueMarker::Person(int speaker) {
    // PlayPerson takes the empty string as a refusal, so a bad speaker number never becomes a
    // marker.
    if (speaker < 1 || speaker > 4) return std::string();
    return "dialogi_" + std::string(1, static_cast<char>('A' + speaker - 1));
}

bool TDialogBox::Contains(QPoint point) const {
    // All four edges belong to the box: with Left 10 and Right 30, both x = 10 and x = 30 are
    // hits.
    return point.x() >= Left && point.x() <= Right && point.y() >= Top && point.y() <= Bottom;
}

// ---- Rules that need no dialogue -------------------------------------------------------------

bool TDialogiState::TabShown(const std::string& tabLetters, int tab, int edition, int langNumber) {
    // The string holds one letter for each tab, and a string that is too short hides the tabs
    // beyond its end.
    if (tab < 1 || tab > 5 || tab > static_cast<int>(tabLetters.size())) return false;
    // This pair of edition and language hides tab 3 whatever its letter says; TranslationBoxShown
    // is false for the same pair.
    if (tab == 3 && edition == 1 && langNumber == 2) return false;
    return tabLetters[static_cast<size_t>(tab - 1)] == 'T';
}

bool TDialogiState::TranslationBoxShown(int edition, int langNumber) {
    return edition == 1 && langNumber != 2;
}

std::string TDialogiState::GapLabelText(const std::string& word) {
    std::string shown = word;
    // The quotes go first, so that a quoted "Wait..." loses its dots too.
    if (EndsWith(shown, "\"")) shown.pop_back();
    if (StartsWith(shown, "\"")) shown.erase(0, 1);
    // The three dots must go before the single final mark. Taken the other way round, "Wait..."
    // would lose one dot, no longer end in three and be shown as "Wait..".
    if (EndsWith(shown, "...")) shown.resize(shown.size() - 3);
    shown = WithoutFinalMark(shown);
    return "  " + shown + "  ";
}

std::vector<std::string> TDialogiState::Words(const std::string& text) {
    std::vector<std::string> words;
    std::string rest = text;
    while (!Trim(rest).empty()) {
        const std::string word = FirstWord(rest);
        words.push_back(Trim(word));
        // The word goes together with the blank after it. At least one character is removed on
        // each pass, so the loop ends even if the first word comes back empty.
        rest.erase(0, std::min(word.size() + 1, rest.size()));
    }
    return words;
}

int TDialogiState::GapsForWordCount(int words) {
    // The count includes each piece that Words returns, a lone dash too. A line of 3 words gets no
    // gap, one of 12 gets two, and beyond 800 there are none again.
    if (words >= 4 && words <= 10) return 1;
    if (words >= 11 && words <= 20) return 2;
    if (words >= 21 && words <= 800) return 3;
    return 0;
}

int TDialogiState::QuestionsForLineCount(int lines) {
    // Short dialogues get more than a third: 3 lines give 2 questions where the division would
    // give 1. From 6 lines on the division rules, so 6 gives 2 and 9 gives 3, while 2 lines give
    // none.
    if (lines >= 3 && lines <= 5) return 2;
    return std::max(0, lines / 3);
}

std::vector<QPoint> TDialogiState::PanelPositions(const std::vector<QPoint>& sizes,
                                                  QPoint panelTopLeft, int panelWidth) {
    // A home keeps the index of its size, so the caller can match words to places although they
    // are laid out in random order.
    std::vector<QPoint> homes(sizes.size());
    std::vector<size_t> left;
    for (size_t i = 0; i < sizes.size(); ++i)
        left.push_back(i);
    const int areaLeft = panelTopLeft.x() + 2;
    const int usable = panelWidth - 20;
    int x = areaLeft;
    int y = panelTopLeft.y() + 6;
    while (!left.empty()) {
        // Drawing from the words still left and erasing the pick gives each word exactly one place
        // and keeps the panel's order from betraying the text's order.
        const auto pick = left.begin() + Random(static_cast<int>(left.size()));
        const size_t i = *pick;
        left.erase(pick);
        const int w = sizes[i].x();
        // With the panel at x = 100 and 200 wide, 180 is usable. Words 60 wide go to x = 102 and
        // 166; the third would start at 230 and give 230 + 60 - 100 + 5 = 195, so it wraps to the
        // next row.
        if (usable < x + w - panelTopLeft.x() + 5) {
            x = areaLeft;
            y += sizes[i].y() + 4;
        }
        homes[i] = QPoint(x, y);
        x += w + 4;
    }
    return homes;
}

// ---- The dialogue and the working copy --------------------------------------------------------

void TDialogiState::Load(const TDialog& dialogue) {
    m_dialogue = dialogue;
    // The count bounds the loops over the dialogue's arrays, so it is forced into their capacity
    // before anything reads them.
    m_dialogue.LineCount =
        std::clamp(m_dialogue.LineCount, 0, static_cast<int>(kDialogueLineCapacity));
    // The remembered line number belongs to the previous dialogue and must not keep a line of the
    // new one from being asked.
    m_lastTranslationLine = 0;
    // Tab 0 means that no tab is set up: NotePlayed and PlayLine do nothing until SetUpTab has
    // run.
    clearTab(0);
}

// Gives 0 for a dialogue without lines.
int TDialogiState::HighestSpeaker() const {
    int highest = 0;
    for (int i = 0; i < m_dialogue.LineCount; ++i)
        highest = std::max(highest, m_dialogue.Speaker[static_cast<size_t>(i)]);
    return highest;
}

void TDialogiState::buildWorkingCopy() {
    // Index 0 is a filler line. The dialogue's own arrays start at 0, so line n of the working
    // copy comes from their entry n - 1.
    m_lines.assign(1, TDialogLine());
    for (int i = 0; i < m_dialogue.LineCount; ++i) {
        const auto k = static_cast<size_t>(i);
        TDialogLine line;
        line.Model = m_dialogue.Recording[k];
        line.PlaybackName = line.Model;
        line.Speaker = m_dialogue.Speaker[k];
        line.Translation = m_dialogue.Translation[k];
        const std::string& text = m_dialogue.Text[k];
        const size_t colon = text.find(':');
        if (colon == std::string::npos) {
            // No speaker label: the whole field is spoken text.
            line.Text = text;
        } else {
            line.Label = text.substr(0, colon);
            // The colon and the blank after it are skipped: "A: Hello" gives the label "A" and the
            // text "Hello". For a field that ends at the colon, colon + 2 lies past the end and
            // substr would throw, so the start is held to the size and the text is empty. Later
            // colons stay in the text.
            line.Text = text.substr(std::min(colon + 2, text.size()));
        }
        m_lines.push_back(line);
    }
}

void TDialogiState::clearTab(int tab) {
    m_tab = tab;
    m_marker.clear();
    m_current = 0;
    m_walking = false;
    m_scroll = 0;
    m_greatestScroll = 0;
    m_upShown = false;
    m_downShown = false;
    m_right = 0;
    m_wrong = 0;
    m_completed = false;
    m_touched = false;
    m_scrollRecount = false;
    // Makes the next LayOut behave as the first one after a set-up: it works out the scroll range
    // afresh and, on tab 5, reads the gaps again.
    m_relayout = true;
    m_questions.clear();
    m_questionIndex = 0;
    m_questionCount = 0;
    m_gaps.assign(1, TDialogGap());
    m_solved = 0;
    // Copying from the stored dialogue drops the gap markers, question marks, recordings and blue
    // lines that the previous tab left in the lines.
    buildWorkingCopy();
}

void TDialogiState::SetUpTab(int tab) {
    // The clearing comes first because the pickers mark the fresh lines and fill lists that must
    // start empty.
    clearTab(tab);
    if (tab == 3) pickTranslationLine();
    if (tab == 4) pickQuestions();
    if (tab == 5) pickGaps();
}

void TDialogiState::pickTranslationLine() {
    // The last line is never asked; the line asked last time is not asked again unless it is
    // the only one there is.
    std::vector<int> candidates;
    for (int n = 1; n <= LineCount() - 1; ++n)
        if (n != m_lastTranslationLine) candidates.push_back(n);
    if (candidates.empty() && m_lastTranslationLine >= 1 &&
        m_lastTranslationLine <= LineCount() - 1)
        candidates.push_back(m_lastTranslationLine);
    if (candidates.empty()) return;
    const int n = candidates[static_cast<size_t>(Random(static_cast<int>(candidates.size())))];
    m_lastTranslationLine = n;
    // The mark makes LayOut show the translation in place of the text, and PlayLine refuse the
    // line until it has been recorded.
    m_lines[static_cast<size_t>(n)].Marked = true;
    m_questionCount = 1;
}

void TDialogiState::pickQuestions() {
    const int pool = LineCount() - 1; // the last line is never asked
    // Lines with equal translations cannot both be asked: no more questions than there are
    // distinct translations among the lines that may be asked.
    std::set<std::string> translations;
    for (int n = 1; n <= pool; ++n)
        translations.insert(m_lines[static_cast<size_t>(n)].Translation);
    // This limit is what lets the drawing loop end: with 9 lines but only 2 different translations
    // among the first 8, 2 are wanted instead of 3. With one line or none the set is empty, so
    // Random is not called with an empty range.
    const int wanted =
        std::min(QuestionsForLineCount(LineCount()), static_cast<int>(translations.size()));
    std::set<std::string> taken;
    while (static_cast<int>(m_questions.size()) < wanted) {
        const int n = Random(pool) + 1;
        TDialogLine& line = m_lines[static_cast<size_t>(n)];
        if (line.Marked || taken.count(line.Translation) != 0) continue;
        line.Marked = true;
        taken.insert(line.Translation);
        // The order of drawing is the order of asking; CurrentQuestion reads this list.
        m_questions.push_back(n);
    }
    m_questionCount = static_cast<int>(m_questions.size());
    m_questionIndex = 0;
}

void TDialogiState::pickGaps() {
    const int count = LineCount();
    std::vector<std::vector<std::string>> words(static_cast<size_t>(count) + 1);
    std::vector<int> perLine(static_cast<size_t>(count) + 1, 0);
    int total = 0;
    for (int n = 1; n <= count; ++n) {
        const auto k = static_cast<size_t>(n);
        // The words are taken before any marker is inserted, so the draws below see the plain text
        // even after an earlier gap of the same line was marked.
        words[k] = Words(m_lines[k].Text);
        perLine[k] = GapsForWordCount(static_cast<int>(words[k].size()));
        total += perLine[k];
    }
    // Gaps are taken from random lines until the limit is met. A draw that hits a line without
    // gaps changes nothing and is repeated; total stays the sum of perLine, so there is always a
    // line left to take from.
    while (total > kDialogueMaxGaps) {
        const auto k = static_cast<size_t>(Random(count) + 1);
        if (perLine[k] > 0) {
            --perLine[k];
            --total;
        }
    }

    // Shared by the whole dialogue, so no two gaps have the same word apart from a final mark:
    // after "dog," a later "dog" is refused.
    std::vector<std::string> bares; // of the gaps drawn so far
    for (int n = 1; n <= count; ++n) {
        const auto k = static_cast<size_t>(n);
        const std::vector<std::string>& lineWords = words[k];
        for (int g = 0; g < perLine[k]; ++g) {
            // Draw until a word is acceptable; a line whose every word is refused gives the
            // gap up once each of them has been tried.
            std::set<int> tried;
            std::string word;
            bool found = false;
            while (static_cast<int>(tried.size()) < static_cast<int>(lineWords.size())) {
                const int i = Random(static_cast<int>(lineWords.size()));
                tried.insert(i);
                word = Trim(lineWords[static_cast<size_t>(i)]);
                const std::string bare = WithoutFinalMark(word);
                // The dots need their own test, because removing one final mark from "..." leaves
                // ".." and not an empty string.
                if (bare.empty() || word == "..." || word == "-" ||
                    std::find(bares.begin(), bares.end(), bare) != bares.end())
                    continue;
                bares.push_back(bare);
                found = true;
                break;
            }
            if (!found) continue;
            // The marker goes before the word's first occurrence as a whole word; a word
            // that is nowhere between two blanks cannot be marked.
            std::string& text = m_lines[k].Text;
            const size_t at = (" " + text + " ").find(" " + word + " ");
            if (at != std::string::npos) text.insert(at, kGapMarker);
        }
    }
    // The gaps were drawn in random order, so they are numbered afterwards by reading the markers
    // back from the text.
    m_gaps = GapsInTextOrder(m_lines);
}

// ---- Layout and scrolling ---------------------------------------------------------------------

TDialogLayout TDialogiState::LayOut(const TDialogMetrics& metrics) {
    TDialogLayout layout;
    // Taken now because the flag is cleared at the end of this call.
    layout.FirstAfterSetUp = m_relayout;
    layout.LineTops.assign(static_cast<size_t>(LineCount()) + 1, 0);
    // Only at the first layout: a solved gap has lost its marker, so reading the text again later
    // would renumber the rest and forget what was solved.
    if (m_relayout && m_tab == 5) m_gaps = GapsInTextOrder(m_lines);

    const auto width = [&metrics](const std::string& bytes, bool polish) {
        // Calling an empty std::function throws, so without a measuring function each word counts
        // as 0 wide.
        return metrics.TextWidth ? metrics.TextWidth(bytes, polish) : 0;
    };
    const int x0 = metrics.SpeakerPictureWidth + 6;
    // The text starts above the box by the rows scrolled away, so tops and boxes are in the
    // coordinates of the visible box, and those of lines scrolled off are negative.
    int y = 1 - kDialogueRowHeight * m_scroll;
    int gapNumber = 0;

    for (int n = 1; n <= LineCount(); ++n) {
        TDialogLine& line = m_lines[static_cast<size_t>(n)];
        const int top = y;
        layout.LineTops[static_cast<size_t>(n)] = y;
        TDialogDrawItem speaker;
        speaker.What = TDialogDrawItem::Kind::Speaker;
        speaker.At = QPoint(1, y);
        speaker.Line = n;
        speaker.Speaker = line.Speaker;
        layout.Items.push_back(speaker);

        // An unanswered question hides its line behind one picture and takes a single row. Once
        // answered it is no longer marked and falls through to the text below.
        if (m_tab == 4 && line.Marked) {
            TDialogDrawItem question;
            question.What = TDialogDrawItem::Kind::Question;
            question.At = QPoint(x0, y);
            question.Line = n;
            layout.Items.push_back(question);
            line.Box = {x0, y, x0 + metrics.QuestionWidth, y + metrics.QuestionHeight};
            y += kDialogueRowHeight;
            line.Rows = 1;
            continue;
        }

        const bool polish = m_tab == 3 && line.Marked;
        const std::string& shown = polish ? line.Translation : line.Text;
        // The right edge starts at 0 and grows to the end of the widest row. On tab 5 the gaps
        // carry the boxes instead.
        if (m_tab != 5) line.Box = {x0, y, 0, 0};
        int x = x0;
        for (std::string word : Words(shown)) {
            if (m_tab == 5 && StartsWith(word, kGapMarker)) {
                if (metrics.BoxWidth < x + metrics.QuestionWidth + 5) {
                    x = x0;
                    y += kDialogueRowHeight;
                }
                // Solved gaps have lost their markers: the markers met are the open gaps
                // in number order.
                ++gapNumber;
                // With gap 1 solved, the first marker met raises the number to 1 and this loop
                // moves it on to 2, the gap that the marker belongs to.
                while (gapNumber <= GapCount() && m_gaps[static_cast<size_t>(gapNumber)].Solved)
                    ++gapNumber;
                if (gapNumber <= GapCount())
                    m_gaps[static_cast<size_t>(gapNumber)].Box = {x, y, x + metrics.QuestionWidth,
                                                                  y + metrics.QuestionHeight};
                TDialogDrawItem question;
                question.What = TDialogDrawItem::Kind::Question;
                question.At = QPoint(x + 2, y);
                question.Line = n;
                layout.Items.push_back(question);
                x += metrics.QuestionWidth + 7;
                continue;
            }
            if (StartsWith(word, kLetterTag)) word = std::string(1, kLetterTag[1]);
            // The blank is measured with the word, so the next word starts at the right distance.
            const std::string drawn = word + " ";
            const int w = width(drawn, polish);
            // The right margin is 30: in a box 600 wide, a word of 50 at x = 520 reaches 570 and
            // already wraps.
            if (x + w >= metrics.BoxWidth - 30) {
                x = x0;
                y += kDialogueRowHeight;
            }
            TDialogDrawItem item;
            item.What = TDialogDrawItem::Kind::Word;
            item.At = QPoint(x, y);
            item.Line = n;
            item.Text = drawn;
            item.Polish = polish;
            item.Blue = line.Blue;
            layout.Items.push_back(item);
            x += w;
            if (m_tab != 5) line.Box.Right = std::max(line.Box.Right, x);
        }
        if (m_tab != 5) line.Box.Bottom = y + 18;
        y += kDialogueRowHeight;
        // Kept on every layout: a question answered shows its text and may take more rows.
        line.Rows = (y - top) / kDialogueRowHeight;
    }

    // An answer on tab 4 swaps a picture for text and can lengthen the dialogue, so the scroll
    // range is worked out again without moving the view. The bottom is measured in scrolled
    // coordinates, which is why the rows scrolled away are added back.
    if (m_tab == 4 && m_scrollRecount) {
        if (y > metrics.BoxHeight) {
            m_greatestScroll = (y - metrics.BoxHeight) / kDialogueRowHeight + m_scroll + 1;
            m_downShown = true;
            if (y > 0) m_upShown = true;
        }
        m_scrollRecount = false;
    }
    // Other layouts leave the range alone. The scroll is still 0 here, since the set-up reset it
    // and a range of 0 refuses scrolling, so the up button starts hidden.
    if (m_relayout) {
        if (y > metrics.BoxHeight) {
            m_greatestScroll = (y - metrics.BoxHeight) / kDialogueRowHeight;
            m_upShown = false;
            m_downShown = true;
        } else {
            m_greatestScroll = 0;
            m_upShown = false;
            m_downShown = false;
        }
        m_relayout = false;
    }
    return layout;
}

bool TDialogiState::ScrollToLine(int n) {
    // A range of 0 means the whole dialogue fits and there is nothing to scroll.
    if (m_greatestScroll <= 0 || n < 1 || n > LineCount()) return false;
    int before = 0;
    // The row counts come from the latest LayOut, so a line that wraps to three rows counts as
    // three.
    for (int k = 1; k < n; ++k)
        before += m_lines[static_cast<size_t>(k)].Rows;
    const int rows = m_lines[static_cast<size_t>(n)].Rows;
    const int old = m_scroll;
    // Brings the line's last row to the bottom of the view. If 10 rows were visible, a line of 2
    // rows with 12 before it would set the scroll to 4.
    if (before + rows - m_scroll > kDialogueVisibleRows)
        m_scroll = before + rows - kDialogueVisibleRows;
    // Tested last so that it wins: a line above the view, or one taller than the view, is shown
    // from its first row.
    if (before < m_scroll) m_scroll = before;
    showScrollButtons();
    // Reports whether the view moved; the boxes stay those of the old position until the next
    // LayOut.
    return m_scroll != old;
}

bool TDialogiState::ScrollUp() {
    if (m_scroll <= 0) return false;
    --m_scroll;
    showScrollButtons();
    return true;
}

bool TDialogiState::ScrollDown() {
    if (m_scroll >= m_greatestScroll) return false;
    ++m_scroll;
    showScrollButtons();
    return true;
}

void TDialogiState::showScrollButtons() {
    // The buttons follow from the scroll position alone, so each one disappears as its end is
    // reached.
    m_downShown = m_scroll < m_greatestScroll;
    m_upShown = m_scroll > 0;
}

int TDialogiState::LineAt(QPoint point) const {
    for (int n = 1; n <= LineCount(); ++n) {
        const TDialogBox& box = m_lines[static_cast<size_t>(n)].Box;
        // The boxes are those of the latest LayOut, so the point must be in the same coordinates.
        // Where boxes overlap, the lower line number wins.
        if (!box.Empty() && box.Contains(point)) return n;
    }
    return 0;
}

// ---- Playback ---------------------------------------------------------------------------------

void TDialogiState::setBlue(int n, bool blue) {
    // The range check lets callers pass a current line of 0, which means that none is current.
    if (n >= 1 && n <= LineCount()) m_lines[static_cast<size_t>(n)].Blue = blue;
}

TDialogPlayStep TDialogiState::stepTo(int n, bool scroll) {
    // The old line is switched off before the new one is switched on, so a step to the same line
    // leaves it blue. What to do on the line, play or hold, is filled in by the caller.
    setBlue(m_current, false);
    m_current = n;
    setBlue(n, true);
    TDialogPlayStep step;
    step.Line = n;
    step.ScrollTo = scroll;
    return step;
}

// The current line number is kept; where a chain runs off the end, the caller sets it to 0 after
// this call, which still needs it to take the blue off.
void TDialogiState::StopPlayback() {
    m_marker.clear();
    m_walking = false;
    setBlue(m_current, false);
}

void TDialogiState::NotePlayed() {
    if (m_tab != 1 && m_tab != 2) return;
    // Set to 1 and not counted up, so hearing many lines scores the same as hearing one.
    m_right = 1;
    m_completed = true;
    m_touched = true;
}

TDialogPlayStep TDialogiState::PlayAll() {
    StopPlayback();
    if (LineCount() < 1) return {};
    m_marker = DialogueMarker::All;
    TDialogPlayStep step = stepTo(1, true);
    step.What = TDialogPlayStep::Kind::Play;
    step.Name = m_lines[1].PlaybackName;
    return step;
}

TDialogPlayStep TDialogiState::PlayPerson(int speaker) {
    const std::string marker = DialogueMarker::Person(speaker);
    // A second click on the person already playing changes nothing; the walk goes on.
    if (marker.empty() || m_marker == marker) return {};
    // Comes before the search, so asking for a person without lines still ends what was playing.
    StopPlayback();
    int first = 0;
    for (int n = 1; n <= LineCount() && first == 0; ++n)
        if (m_lines[static_cast<size_t>(n)].Speaker == speaker) first = n;
    if (first == 0) return {};
    m_marker = marker;
    // Person A starts at their line; the others walk from line 1, holding the lines before
    // their own without scrolling.
    const int start = speaker == 1 ? first : 1;
    m_walking = start != first;
    TDialogPlayStep step = stepTo(start, !m_walking);
    if (start == first) {
        step.What = TDialogPlayStep::Kind::Play;
        step.Name = m_lines[static_cast<size_t>(start)].PlaybackName;
    } else {
        step.What = TDialogPlayStep::Kind::Hold;
    }
    return step;
}

TDialogPlayStep TDialogiState::PlayLine(int n) {
    if (m_tab < 1 || m_tab > 3 || n < 1 || n > LineCount()) return {};
    const TDialogLine& line = m_lines[static_cast<size_t>(n)];
    TDialogPlayStep step;
    if (m_tab == 3 && line.Marked) {
        // The translated line is heard only once the learner has recorded it. This returns before
        // StopPlayback, so a refused click leaves a running playback alone.
        if (line.RecordedState != 2) return {};
        StopPlayback();
        // The marker carries the model's file name, which AfterPlayEnded cuts out to play the
        // model straight after the recording.
        m_marker = DialogueMarker::ThenModel + line.Model;
        step = stepTo(n, false);
        step.Name = "save_" + std::to_string(n) + ".wav";
    } else {
        StopPlayback();
        m_marker = DialogueMarker::Line;
        step = stepTo(n, false);
        // This is the model or the learner's recording, whichever AcceptRecording or
        // SwitchRecording chose last.
        step.Name = line.PlaybackName;
    }
    step.What = TDialogPlayStep::Kind::Play;
    return step;
}

TDialogPlayStep TDialogiState::AfterPlayEnded() {
    if (StartsWith(m_marker, DialogueMarker::ThenModel)) {
        TDialogPlayStep step;
        step.What = TDialogPlayStep::Kind::Play;
        step.Name = m_marker.substr(DialogueMarker::ThenModel.size());
        step.Line = m_current;
        step.ScrollTo = false;
        // The model counts as a single line from here, so its end stops the chain instead of
        // playing it again.
        m_marker = DialogueMarker::Line;
        return step;
    }
    if (m_marker == DialogueMarker::Line) {
        StopPlayback();
        return {};
    }
    if (m_marker == DialogueMarker::All) {
        const int next = m_current + 1;
        if (next > LineCount()) {
            StopPlayback();
            m_current = 0;
            return {};
        }
        TDialogPlayStep step = stepTo(next, true);
        step.What = TDialogPlayStep::Kind::Play;
        step.Name = m_lines[static_cast<size_t>(next)].PlaybackName;
        return step;
    }
    // When the person's own line ends, the walk goes on in the same way as after a hold.
    if (PersonOfMarker(m_marker) != 0) return AfterHold();
    return {};
}

TDialogPlayStep TDialogiState::AfterHold() {
    const int speaker = PersonOfMarker(m_marker);
    if (speaker == 0) return {};
    const int next = m_current + 1;
    if (next > LineCount()) {
        StopPlayback();
        m_current = 0;
        return {};
    }
    // Until the person's first line the walk does not scroll; after it, the held lines of the
    // others scroll as well.
    TDialogPlayStep step = stepTo(next, !m_walking);
    const TDialogLine& line = m_lines[static_cast<size_t>(next)];
    if (line.Speaker == speaker) {
        step.What = TDialogPlayStep::Kind::Play;
        step.Name = line.PlaybackName;
        // The step was built while the walk might still be before the person's first line, so
        // scrolling is switched on here for a line that is played.
        step.ScrollTo = true;
        m_walking = false;
    } else {
        step.What = TDialogPlayStep::Kind::Hold;
    }
    return step;
}

int TDialogiState::HoldSteps(int n) const {
    if (n < 1 || n > LineCount()) return 0;
    // One step for each byte of the spoken text, without the speaker label, so longer lines are
    // held longer.
    return static_cast<int>(m_lines[static_cast<size_t>(n)].Text.size());
}

// ---- Recording --------------------------------------------------------------------------------

bool TDialogiState::AcceptRecording(int n, int lengthMs, const std::string& path) {
    // 299 ms is refused and 300 ms accepted. A refused recording leaves the line, and any earlier
    // recording of it, as they were.
    if (n < 1 || n > LineCount() || lengthMs <= 299) return false;
    if (m_tab == 2 || m_tab == 3) {
        m_right = 1;
        m_completed = true;
        m_touched = true;
    }
    TDialogLine& line = m_lines[static_cast<size_t>(n)];
    line.RecordingPath = path;
    line.PlaybackName = "save_" + std::to_string(n) + ".wav";
    // State 2 means the learner's recording is heard, state 1 the model. A new recording is
    // selected at once.
    line.RecordedState = 2;
    return true;
}

void TDialogiState::SwitchRecording(int n) {
    if (n < 1 || n > LineCount()) return;
    TDialogLine& line = m_lines[static_cast<size_t>(n)];
    // Without a recording there is nothing to switch to, and the model stays.
    if (line.RecordingPath.empty()) return;
    if (line.RecordedState == 1) {
        line.RecordedState = 2;
        line.PlaybackName = "save_" + std::to_string(n) + ".wav";
    } else {
        line.RecordedState = 1;
        line.PlaybackName = line.Model;
    }
}

// ---- Listening Comprehension ------------------------------------------------------------------

int TDialogiState::CurrentQuestion() const {
    // Gives 0, which is no line's number, when no question is left or the tab has none.
    if (m_questionIndex < 0 || m_questionIndex >= static_cast<int>(m_questions.size())) return 0;
    return m_questions[static_cast<size_t>(m_questionIndex)];
}

TDialogiState::TAnswer TDialogiState::AnswerQuestion(int n) {
    // An answered line has lost its mark, so clicking it again counts neither as right nor as
    // wrong.
    if (m_tab != 4 || n < 1 || n > LineCount() || !m_lines[static_cast<size_t>(n)].Marked)
        return TAnswer::NotAQuestion;
    m_touched = true;
    // A wrong click leaves the question current, so the same line is still asked and each further
    // miss is counted.
    if (n != CurrentQuestion()) {
        ++m_wrong;
        return TAnswer::Wrong;
    }
    ++m_right;
    m_scrollRecount = true;
    m_lines[static_cast<size_t>(n)].Marked = false;
    m_questions.erase(m_questions.begin() + m_questionIndex);
    if (m_questions.empty()) {
        m_questionIndex = 0;
        m_completed = true;
        StopPlayback();
        return TAnswer::LastRight;
    }
    // One place on from the removed question, counted in the shortened list.
    ++m_questionIndex;
    if (m_questionIndex >= static_cast<int>(m_questions.size())) m_questionIndex = 0;
    return TAnswer::Right;
}

// ---- Drag & Drop ------------------------------------------------------------------------------

TDialogiState::TDrop TDialogiState::DropWord(int g, QPoint point) {
    const bool known = g >= 1 && g <= GapCount();
    // A solved gap, or one not laid out yet, has no box to hit.
    if (!known || m_gaps[static_cast<size_t>(g)].Solved ||
        m_gaps[static_cast<size_t>(g)].Box.Empty() ||
        !m_gaps[static_cast<size_t>(g)].Box.Contains(point)) {
        ++m_wrong;
        m_touched = true;
        return TDrop::Wrong;
    }
    TDialogGap& gap = m_gaps[static_cast<size_t>(g)];
    std::string& text = m_lines[static_cast<size_t>(gap.Line)].Text;
    // Found with a blank on each side, so that only the whole word's marker is taken.
    const size_t at = (" " + text + " ").find(" " + kGapMarker + gap.Word + " ");
    if (at == std::string::npos) return TDrop::MarkerMissing;
    // Without its marker the word is drawn as ordinary text by the next LayOut, and the remaining
    // markers still meet the open gaps in order.
    text.erase(at, kGapMarker.size());
    gap.Solved = true;
    gap.Box = TDialogBox();
    ++m_solved;
    ++m_right;
    m_touched = true;
    // Only solved gaps count towards the end; wrong drops lower the score but do not hold up
    // completion.
    if (m_solved >= GapCount()) {
        m_completed = true;
        return TDrop::LastRight;
    }
    return TDrop::Right;
}

// ---- Counts -----------------------------------------------------------------------------------

int TDialogiState::Score() const {
    // An untouched tab has no answers, and the division below would be by zero.
    if (m_right + m_wrong == 0) return 0;
    // The percentage of right answers: 2 right and 1 wrong give 66.67, rounded to 67.
    return RoundHalfEven(100.0 * m_right / (m_right + m_wrong));
}
