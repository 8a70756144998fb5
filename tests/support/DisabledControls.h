#pragma once
// The sweep of greyed controls: in a window (each page of a sheet or tab
// widget in turn), every visible control that is disabled and that a click
// would focus were it enabled must
// - be drawn as disabled: its picture differs from the one it has enabled
//   (an empty field on the enabled field's white does not);
// - take no keys: with the user typing in an enabled field, a click on it
//   and then a few typed keys change no field of the window.
// The click and the keys go through the window as the window system hands
// them over, so the program's own routing decides where they land.
// SweepGreyedControls returns what failed, one line a control.

#include "platform/app/NavigationSheet.h"
#include "tests/support/HelpBesideDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace greyed_controls {

inline std::string NameOf(const QWidget* w)
{
    std::string text = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        text += " " + w->objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text += " \"" + button->text().toStdString() + "\"";
    return text;
}

// The visible greyed controls of window that would take the focus on a
// click; the outermost of nested ones (a combo box, not its edit).
inline std::vector<QWidget*> GreyedControls(QWidget* window)
{
    const auto takesClicks = [](const QWidget* w) { return (w->focusPolicy() & Qt::ClickFocus) != 0; };
    std::vector<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || w->isEnabled() || !takesClicks(w) || w->width() < 4
            || w->height() < 4)
            continue;
        bool inner = false;
        for (const QWidget* p = w->parentWidget(); p != nullptr && p != window && !inner; p = p->parentWidget())
            inner = !p->isEnabled() && takesClicks(p);
        if (!inner)
            found.push_back(w);
    }
    return found;
}

// Whether w, greyed, is drawn exactly as when it takes input.
inline bool DrawnAsEnabled(QWidget* w)
{
    QWidget* off = w;
    while (off != nullptr && !off->testAttribute(Qt::WA_ForceDisabled))
        off = off->parentWidget();
    if (off == nullptr)
        return false;
    const QImage greyed = w->grab().toImage();
    off->setEnabled(true);
    const QImage enabled = w->grab().toImage();
    off->setEnabled(false);
    return greyed == enabled;
}

inline void ClickInWindow(QWidget* window, QWidget* w)
{
    const QPoint at = w->mapTo(window, w->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

// A click on greyed, with the user typing in an enabled field before, then
// keys: the fields that changed, empty when none did.
inline std::string FieldsChangedByClickAndKeys(QWidget* window, QWidget* greyed)
{
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->window() == window && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) {
            ClickInWindow(window, edit);
            break;
        }
    }
    const QStringList before = help_sweep::detail::Fields(window);
    ClickInWindow(window, greyed);
    for (const char key : {'q', '7'})
        QTest::keyClick(window->windowHandle(), key);
    const QStringList after = help_sweep::detail::Fields(window);
    std::string changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i])
            changed += " [" + after[i].toStdString() + "]";
    return changed;
}

// The pages a user can turn to in window, each visited in turn; a window
// without pages is one page.
inline void ForEachPage(QWidget* window, const std::function<void(const std::string& page)>& visit)
{
    if (auto* sheet = dynamic_cast<CNavigationSheet*>(window)) {
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            if (!sheet->SetActivePage(i))
                continue;
            QApplication::processEvents();
            visit("page " + std::to_string(i));
        }
        return;
    }
    QTabWidget* tabs = nullptr;
    for (QTabWidget* candidate : window->findChildren<QTabWidget*>())
        if (candidate->window() == window && candidate->isVisible())
            tabs = candidate;
    if (tabs == nullptr) {
        visit("");
        return;
    }
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        visit("tab " + tabs->tabText(i).toStdString());
    }
}

// Windows of ours, not Qt's own (its file chooser, print dialog, boxes):
// a class of ours without a meta-object of its own reports its Qt base.
inline bool IsOurs(const QWidget* window)
{
    const QByteArray qtName = window->metaObject()->className();
    const QByteArray type = typeid(*window).name();
    return !(qtName.startsWith('Q') && type.endsWith(qtName) && type.size() - qtName.size() <= 3);
}

// Every greyed control of window's pages, checked; the failures, each
// named with where. checked counts the controls seen.
inline std::vector<std::string> SweepGreyedControls(QWidget* window, const std::string& where, int& checked)
{
    std::vector<std::string> failures;
    if (!IsOurs(window))
        return failures;
    ForEachPage(window, [&](const std::string& page) {
        const std::string at = where + (page.empty() ? "" : " / " + page);
        for (QWidget* greyed : GreyedControls(window)) {
            QPointer<QWidget> alive(greyed);
            ++checked;
            if (DrawnAsEnabled(greyed))
                failures.push_back(at + ": " + NameOf(greyed) + " is drawn as if enabled");
            if (alive.isNull() || !window->isVisible())
                continue;
            const std::string changed = FieldsChangedByClickAndKeys(window, greyed);
            if (!changed.empty())
                failures.push_back(at + ": a click on " + NameOf(greyed) + " and keys changed" + changed);
            if (!window->isVisible())
                return;
        }
    });
    return failures;
}

// Runs open, which shows a modal window and returns once it closed; inside,
// step runs with the window, which is then closed, as is any window the
// command shows after it (the user backs out). Whether step ran.
inline bool WithModal(QWidget* outer, const std::function<void()>& open, const std::function<void(QWidget*)>& step)
{
    bool ran = false;
    bool inside = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (inside || modal == nullptr || modal == outer || !modal->isVisible())
            return;
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (ran) {
            if (dialog != nullptr)
                dialog->reject();
            return;
        }
        inside = true;
        modal->activateWindow();
        (void)QTest::qWaitForWindowActive(modal, 2000);
        QPointer<QWidget> alive(modal);
        step(modal);
        ran = true;
        inside = false;
        if (!alive.isNull() && alive->isVisible() && dialog != nullptr)
            dialog->reject();
    });
    poll.start();
    open();
    return ran;
}

// What a sweep found: the controls seen and the faults.
struct Sweep
{
    int checked = 0;
    std::vector<std::string> failures;
    std::vector<std::string> dialogs;

    // The window, then each dialog its "..." buttons open.
    void WindowAndOpened(QWidget* window, const std::string& where)
    {
        dialogs.push_back(where);
        std::vector<std::string> found = SweepGreyedControls(window, where, checked);
        failures.insert(failures.end(), found.begin(), found.end());
        std::vector<QPointer<QAbstractButton>> opening;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->window() == window && button->isVisible() && button->isEnabled()
                && button->text().endsWith(QLatin1String("...")))
                opening.emplace_back(button);
        for (const QPointer<QAbstractButton>& button : opening) {
            if (button.isNull() || !button->isVisible() || !window->isVisible())
                continue;
            QString text = button->text();
            text.remove(u'&');
            const std::string inner = where + " > " + text.toStdString();
            WithModal(
                window, [button] { button->click(); },
                [&](QWidget* opened) {
                    dialogs.push_back(inner);
                    std::vector<std::string> more = SweepGreyedControls(opened, inner, checked);
                    failures.insert(failures.end(), more.begin(), more.end());
                });
        }
    }

    // Each row's dialog not swept yet, opened over outer.
    void Rows(QWidget* outer, const std::vector<help_sweep::DialogRow>& rows)
    {
        for (const help_sweep::DialogRow& row : rows) {
            const std::string name = row.name.toStdString();
            if (std::find(dialogs.begin(), dialogs.end(), name) != dialogs.end())
                continue;
            WithModal(outer, row.open, [&](QWidget* dialog) { WindowAndOpened(dialog, name); });
        }
    }

    void ExpectNoFaults() const
    {
        std::printf("%d greyed controls in %zu dialogs:\n", checked, dialogs.size());
        for (const std::string& dialog : dialogs)
            std::printf("  %s\n", dialog.c_str());
        std::string all;
        for (const std::string& failure : failures)
            all += "\n  " + failure;
        EXPECT_GT(checked, 0) << "no dialog has a greyed control: the sweep reached nothing";
        EXPECT_TRUE(failures.empty()) << failures.size() << " faults:" << all;
    }
};

} // namespace greyed_controls
