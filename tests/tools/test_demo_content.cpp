// The demo course's exercises are answerable from their texts: every word a learner sorts or
// puts in order is said in the text's recording or film, in every edition.

#include "demo_gen/course_sources.h"
#include "demo_gen/generator.h"
#include "exercises/sorting_content.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

QStringList wordsOf(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar ch : text + ' ') {
        if (ch.isLetter()) {
            word += ch.toLower();
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}

// Short words (articles, "to", "on", ...) prove nothing; a longer one is said when a word
// of the text begins as it does, give or take an ending ("explored" and "explore",
// "großer" and "großen").
bool said(const QString& word, const QStringList& textWords) {
    if (word.size() < 4) return true;
    const int needed = std::max(4, int(word.size()) - 2);
    for (const QString& t : textWords) {
        int common = 0;
        while (common < word.size() && common < t.size() && word[common] == t[common])
            ++common;
        if (common >= needed) return true;
    }
    return false;
}

struct Phrase {
    QString where; // file:line and what the phrase is
    QString text;
    QString textNumber;
};

// The phrases a learner sorts (column titles and words) and puts in order.
QList<Phrase> phrasesToFind(const demo::CourseSources& sources) {
    QList<Phrase> phrases;
    for (const demo::TextExerciseEntry& e : sources.exercises) {
        const QString at = QStringLiteral("%1:%2 (%3)").arg(e.file).arg(e.line + 1).arg(e.code);
        if (e.code == "DD") {
            const TDdContent dd = ParseDdContent(e.content.toStdString());
            for (const std::string& title : dd.Titles)
                phrases << Phrase{at + " title", QString::fromStdString(title), e.textNumber};
            for (const TDdItem& item : dd.Items)
                phrases << Phrase{at, QString::fromStdString(item.Text), e.textNumber};
        } else if (e.code == "DV") {
            for (const QString& field : e.content.split('#', Qt::SkipEmptyParts))
                if (field.contains('*'))
                    phrases << Phrase{at, field.section('*', 0, 0), e.textNumber};
        }
    }
    return phrases;
}

class DemoContent : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoContent, EveryWordToSortOrOrderIsSaidInItsText) {
    const QString edition = QString::fromUtf8(GetParam());
    const QString dir = QStringLiteral(VANDOREL_DEMO_DIR "/") + edition;
    const demo::CourseSources sources = demo::ReadCourseSources(
        dir + "/course", "demo/" + edition + "/course", demo::EditionLetterOf(edition));
    const demo::MediaDescription media =
        demo::ReadMediaDescription(dir + "/media.txt", "demo/" + edition + "/media.txt");
    std::map<QString, QStringList> textWords;
    for (const QList<demo::Narration>* list : {&media.passages, &media.films})
        for (const demo::Narration& n : *list)
            textWords[n.textNumber] += wordsOf(n.sentences.join(' '));

    const QList<Phrase> phrases = phrasesToFind(sources);
    ASSERT_FALSE(phrases.isEmpty());
    for (const Phrase& p : phrases) {
        ASSERT_TRUE(textWords.count(p.textNumber))
            << p.where.toStdString() << ": text " << p.textNumber.toStdString();
        QStringList unsaid;
        for (const QString& word : wordsOf(p.text))
            if (!said(word, textWords[p.textNumber])) unsaid << word;
        EXPECT_TRUE(unsaid.isEmpty())
            << p.where.toStdString() << ": \"" << p.text.toStdString() << "\" - text "
            << p.textNumber.toStdString() << " never says " << unsaid.join(", ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, DemoContent, ::testing::Values("en", "de", "fr"));

TEST(DemoContentRule, ASortedWordMustBeSaidGiveOrTakeAnEnding) {
    const QStringList text =
        wordsOf("Emma buys apples and went out to explore the wet garden, großen Kaffee.");
    struct Case {
        const char* word;
        bool said;
    };
    const Case cases[] = {{"apples", true},   {"explored", true}, {"großer", true},
                          {"the", true},      {"pears", false},   {"walking", false},
                          {"carrots", false}, {"apple", true},    {"gardening", false}};
    for (const Case& c : cases)
        EXPECT_EQ(said(QString::fromUtf8(c.word), text), c.said) << c.word;
}

} // namespace
