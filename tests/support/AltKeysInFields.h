#pragma once
// Alt with a letter that no mnemonic of the window takes, pressed through
// the X server in every text field of a window shown in the desktop lane:
// nothing may be typed and the keys stay in the field; a label's mnemonic
// pressed from a field still takes the keys to its field.

#include "platform/app/NavigationSheet.h"
#include "tests/support/DesktopLane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace alt_keys {

// The letter after a single '&' in text, lower case; none for "&&".
inline QChar MnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The mnemonic letters of what window shows.
inline QString MnemonicsOf(const QWidget* window)
{
    QString letters;
    const auto add = [&letters](const QString& text) {
        const QChar letter = MnemonicOf(text);
        if (!letter.isNull())
            letters += letter;
    };
    for (const QLabel* label : window->findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        add(button->text());
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        add(group->title());
    for (const QTabBar* tabs : window->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            add(tabs->tabText(i));
    return letters;
}

// A letter key no mnemonic of window takes.
inline QString FreeLetter(const QWidget* window)
{
    const QString taken = MnemonicsOf(window);
    for (const QChar letter : QStringLiteral("qzxjkvwyubgfmpdhlcnesritoa"))
        if (!taken.contains(letter))
            return QString(letter);
    return {};
}

// The text a field holds; fields are line edits, editable combo boxes and
// multi-line edits.
inline QString TextOf(const QWidget* field)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return rich->toPlainText();
    return {};
}

// The text fields of page the user can type into now.
inline std::vector<QPointer<QWidget>> TypableFields(const QWidget* page)
{
    std::vector<QPointer<QWidget>> fields;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        bool typable = false;
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            typable = combo->isEditable();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            typable = !edit->isReadOnly() && qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr;
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            typable = !plain->isReadOnly();
        else if (auto* rich = qobject_cast<QTextEdit*>(widget))
            typable = !rich->isReadOnly();
        if (typable)
            fields.emplace_back(widget);
    }
    return fields;
}

inline bool HoldsKeys(const QWidget* field, const QWidget* with)
{
    return with != nullptr && (with == field || field->isAncestorOf(with));
}

// Every field of page the user can type into: clicked, then Alt with a free
// letter. Returns how many fields were tried, for the caller to see the page
// was not empty where it has fields.
inline int ExpectAltLetterTypesNothing(QWidget* page, const QString& where)
{
    const QString letter = FreeLetter(page->window());
    EXPECT_FALSE(letter.isEmpty()) << where.toStdString() << ": every letter is a mnemonic";
    int tried = 0;
    for (const QPointer<QWidget>& field : TypableFields(page)) {
        if (field.isNull() || !field->isVisible() || !field->isEnabled())
            continue;
        const auto* combo = qobject_cast<QComboBox*>(field.data());
        ClickAsUser(combo != nullptr && combo->lineEdit() != nullptr ? combo->lineEdit() : field.data());
        // A field the page takes the keys from on a click (it moves them
        // on) is not tried.
        if (!HoldsKeys(field, PressKey(QStringLiteral("End")).Last()))
            continue;
        ++tried;
        const QString before = TextOf(field);
        const LandedKeys landed = PressKey(QStringLiteral("alt+") + letter);
        EXPECT_TRUE(landed.delivered) << where.toStdString();
        if (field.isNull()) {
            ADD_FAILURE() << where.toStdString() << ": the field went";
            continue;
        }
        EXPECT_EQ(TextOf(field), before) << where.toStdString() << ", field " << field->objectName().toStdString()
                                         << ": alt+" << letter.toStdString() << " typed into it";
        EXPECT_TRUE(HoldsKeys(field, landed.Last()))
            << where.toStdString() << ", field " << field->objectName().toStdString() << ": the key went to "
            << Describe(landed.Last());
    }
    return tried;
}

// A label's mnemonic pressed from another field of page takes the keys to
// the label's field and types nothing anywhere. False when the page has no
// such label with a letter of its own.
inline bool ExpectLabelMnemonicActs(QWidget* page, const QString& where)
{
    const QString taken = MnemonicsOf(page->window());
    const std::vector<QPointer<QWidget>> fields = TypableFields(page);
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        const QChar letter = MnemonicOf(label->text());
        QWidget* buddy = label->buddy();
        if (letter.isNull() || taken.count(letter) != 1 || buddy == nullptr || !buddy->isVisible()
            || !buddy->isEnabled() || !label->isVisible())
            continue;
        for (const QPointer<QWidget>& from : fields) {
            if (from.isNull() || from == buddy || !from->isEnabled())
                continue;
            ClickAsUser(from);
            if (!HoldsKeys(from, WidgetWithKeyboard()))
                continue;
            const QString fromText = TextOf(from);
            const QString buddyText = TextOf(buddy);
            (void)PressKey(QStringLiteral("alt+") + letter);
            EXPECT_TRUE(HoldsKeys(buddy, WidgetWithKeyboard()))
                << where.toStdString() << ": alt+" << QString(letter).toStdString() << " did not reach "
                << label->text().toStdString();
            EXPECT_EQ(TextOf(from), fromText) << where.toStdString();
            EXPECT_EQ(TextOf(buddy), buddyText) << where.toStdString();
            return true;
        }
    }
    return false;
}

// Runs open, which shows a modal window and returns once it is closed;
// user runs inside it once it has the keyboard, then the window is
// given up. False when no modal window came.
inline bool InModal(const std::function<void()>& open, const std::function<void(QWidget*)>& user)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (ran || modal == nullptr || QApplication::activeWindow() != modal)
            return;
        ran = true;
        poll.stop();
        user(modal);
        if (modal->isVisible())
            modal->reject();
    });
    poll.start();
    // A window that never comes up ends the wait.
    QTimer::singleShot(10000, &poll, [&poll] {
        poll.stop();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    open();
    poll.stop();
    return ran;
}

// Every page of a navigation sheet, else the window itself: the fields
// tried and whether a label's mnemonic was.
struct Swept
{
    int tried = 0;
    bool mnemonic = false;
};

inline Swept SweepWindow(QWidget* window, const QString& name)
{
    Swept swept;
    auto* sheet = dynamic_cast<CNavigationSheet*>(window);
    if (sheet == nullptr) {
        swept.tried = ExpectAltLetterTypesNothing(window, name);
        swept.mnemonic = ExpectLabelMnemonicActs(window, name);
        return swept;
    }
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        EXPECT_TRUE(sheet->SetActivePage(i)) << name.toStdString();
        QWidget* page = sheet->GetPageView(i);
        if (page == nullptr)
            continue;
        const QString where = QStringLiteral("%1, page %2").arg(name).arg(i);
        swept.tried += ExpectAltLetterTypesNothing(page, where);
        swept.mnemonic = ExpectLabelMnemonicActs(page, where) || swept.mnemonic;
    }
    return swept;
}

} // namespace alt_keys
