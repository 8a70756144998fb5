#pragma once
// Keeps a help page in step with the window it describes: the texts a
// window shows (its labels, check boxes, buttons, group titles and the
// choices of its short drop lists) each appear in the page's topic for it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QWidget>

#include <algorithm>
#include <set>

// A shown text as a reader names it: no mnemonic, no closing colon, dots or
// arrows.
inline QString LabelAsNamed(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    static const QRegularExpression ends(QStringLiteral(R"(^[\s<>]+|[\s:.<>]+$)"));
    return text.remove(ends).simplified();
}

// What a window shows: the names of its fields (labels, boxes, buttons,
// group titles) and the choices of its short fixed lists.
struct ShownTexts
{
    std::set<QString> names;
    std::set<QString> choices;
};

// Units and numbers (%, 25 %, ...) need no words of help.
inline bool IsWorded(const QString& text)
{
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2}"));
    return text.contains(letters);
}

// The texts window shows; buttons whose text is in skip (the dialog buttons
// every window has) are left out.
inline ShownTexts TextsShown(const QWidget& window, const QStringList& skip = {"OK", "Cancel", "Help"})
{
    QStringList names;
    for (const QLabel* label : window.findChildren<QLabel*>())
        names << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        names << button->text();
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        names << group->title();
    ShownTexts shown;
    for (const QString& text : names) {
        const QString named = LabelAsNamed(text);
        if (IsWorded(named) && !skip.contains(named, Qt::CaseInsensitive))
            shown.names.insert(named);
    }
    // A short fixed list is part of what the field is; a long one is data.
    constexpr int kShortList = 8;
    for (const QComboBox* combo : window.findChildren<QComboBox*>())
        if (!combo->isEditable() && combo->count() <= kShortList)
            for (int i = 0; i < combo->count(); ++i)
                if (IsWorded(combo->itemText(i)))
                    shown.choices.insert(LabelAsNamed(combo->itemText(i)));
    return shown;
}

// The topic anchor of a help page, from its heading to the next heading of
// its level or above: its plain text, and its terms (the headings, the
// first cells of table rows, the bold words, which name what the rest
// describes).
struct HelpTopicWords
{
    QString text;
    QStringList terms;
};

inline HelpTopicWords ReadHelpTopic(const QString& pagePath, const QString& anchor)
{
    QFile file(pagePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << pagePath.toStdString();
    QTextDocument page;
    page.setHtml(QString::fromUtf8(file.readAll()));
    HelpTopicWords topic;
    int level = 0;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        const int heading = block.blockFormat().headingLevel();
        if (level == 0) {
            for (auto it = block.begin(); !it.atEnd() && heading > 0; ++it)
                if (it.fragment().charFormat().anchorNames().contains(anchor))
                    level = heading;
        } else if (heading > 0 && heading <= level) {
            break;
        }
        if (level == 0)
            continue;
        topic.text += block.text() + u'\n';
        QTextCursor at(block);
        const QTextTable* table = at.currentTable();
        if (heading > 0 || (table != nullptr && table->cellAt(at).column() == 0))
            topic.terms << block.text().simplified();
        // A bold run may span fragments (an anchor splits one).
        QString bold;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold) {
                bold += it.fragment().text();
                continue;
            }
            if (!bold.isEmpty())
                topic.terms << bold.simplified();
            bold.clear();
        }
        if (!bold.isEmpty())
            topic.terms << bold.simplified();
    }
    EXPECT_NE(level, 0) << "no heading " << anchor.toStdString() << " in " << pagePath.toStdString();
    return topic;
}

inline bool HasWord(const QString& text, const QString& word)
{
    const QRegularExpression pattern(QStringLiteral(R"((^|\W)%1($|\W))").arg(QRegularExpression::escape(word)),
                                     QRegularExpression::CaseInsensitiveOption);
    return text.contains(pattern);
}

// Each field of window is a term of the topic (a heading, the first cell of
// a row or bold, as the window words it), and each choice of its short
// lists is named in the topic.
inline void ExpectTopicNamesLabels(const QString& pagePath, const QString& anchor, const QWidget& window,
                                   const QStringList& skip = {"OK", "Cancel", "Help"})
{
    const HelpTopicWords topic = ReadHelpTopic(pagePath, anchor);
    const ShownTexts shown = TextsShown(window, skip);
    for (const QString& name : shown.names) {
        const bool named = std::any_of(topic.terms.begin(), topic.terms.end(),
                                       [&](const QString& term) { return HasWord(term, name); });
        EXPECT_TRUE(named) << "the help topic " << anchor.toStdString() << " has no entry for \"" << name.toStdString()
                           << '"';
    }
    for (const QString& choice : shown.choices)
        EXPECT_TRUE(HasWord(topic.text, choice)) << "the help topic " << anchor.toStdString()
                                                 << " does not name the choice \"" << choice.toStdString() << '"';
}
