#pragma once
// Keeps a help page in step with the window it describes: the texts a
// window shows (its labels, check boxes, buttons, group titles and the
// choices of its short drop lists) each appear in the page's topic for it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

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

// The texts window shows, as named; buttons whose text is in skip (the
// dialog buttons every window has) are left out.
inline std::set<QString> ShownLabels(const QWidget& window, const QStringList& skip = {"OK", "Cancel", "Help"})
{
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        texts << group->title();
    // A short fixed list is part of what the field is; a long one is data.
    constexpr int kShortList = 8;
    for (const QComboBox* combo : window.findChildren<QComboBox*>())
        if (!combo->isEditable() && combo->count() <= kShortList)
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
    std::set<QString> labels;
    for (const QString& text : texts) {
        const QString named = LabelAsNamed(text);
        // Units and numbers (%, 25 %) need no words of help.
        if (named.size() < 2 || !named.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            continue;
        if (!skip.contains(named, Qt::CaseInsensitive) && !named.contains(u'<'))
            labels.insert(named);
    }
    return labels;
}

// The plain text of the topic anchor of a help page: from its heading to
// the next heading of its level or above.
inline QString HelpTopicText(const QString& pagePath, const QString& anchor)
{
    QFile file(pagePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << pagePath.toStdString();
    QTextDocument page;
    page.setHtml(QString::fromUtf8(file.readAll()));
    QString text;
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
        if (level != 0)
            text += block.text() + u'\n';
    }
    EXPECT_NE(level, 0) << "no heading " << anchor.toStdString() << " in " << pagePath.toStdString();
    return text;
}

// Each label of window is named in the topic, as a word of it.
inline void ExpectTopicNamesLabels(const QString& pagePath, const QString& anchor, const QWidget& window,
                                   const QStringList& skip = {"OK", "Cancel", "Help"})
{
    const QString topic = HelpTopicText(pagePath, anchor).simplified();
    for (const QString& label : ShownLabels(window, skip)) {
        const QRegularExpression word(QStringLiteral("(^|\\W)%1($|\\W)").arg(QRegularExpression::escape(label)),
                                      QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(topic.contains(word))
            << "the help topic " << anchor.toStdString() << " does not name \"" << label.toStdString() << '"';
    }
}
