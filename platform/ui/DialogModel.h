#pragma once
// A dialog without its widgets: the state of each control by its id (text,
// check, selection, items, enabled) and the member variables bound to them.
// Push copies the members into the controls, Pull reads them back with the
// checks of the framework's data exchange, member by member in the order
// they were bound. A pull stops at the first value that fails its check:
// the members bound before it keep what was read, the message goes through
// the prompt service and FailedControl() names the control, which a view
// focuses with its text selected. Page models of the device and element
// sheets derive from this class; kwvd_ui_qt binds it to real widgets. The
// model knows its dialog's id, under which the string table holds the
// dialog's caption and its controls' labels. A model may word a check's
// message its own way (SetCheckText): a library that runs in its caller's
// process words its dialogs' checks without touching anyone else's.

#include "platform/framework/Types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

struct DialogControlState
{
    QString text;
    int check = 0;      // 0 unchecked, 1 checked, 2 indeterminate
    int selection = -1; // index in items, -1 none
    QStringList items;
    bool enabled = true;
};

// The framework's messages for values that fail their check.
enum class DialogCheckMessage {
    Integer,         // "Enter an integer."
    IntegerRange,    // "Enter an integer between %1 and %2."
    Number,          // "Enter a number."
    NumberRange,     // "Enter a number between %1 and %2."
    PositiveInteger, // "Enter a positive integer."
    MaxChars,        // "Enter no more than %1 characters."
};

// The string ids of those messages, so that a language source can replace them.
UINT DialogCheckMessageId(DialogCheckMessage message);
QString DialogCheckText(DialogCheckMessage message, const QString& arg1 = {}, const QString& arg2 = {});

// Reading numbers as the framework does: blanks around the number pass, a
// dot is the decimal point whatever the locale, a value too big for its
// type is not a number.
std::optional<int> ParseDialogInt(const QString& text);
std::optional<UINT> ParseDialogUInt(const QString& text);
std::optional<double> ParseDialogDouble(const QString& text);
QString FormatDialogDouble(double value);

class CDialogModel
{
public:
    explicit CDialogModel(UINT dialogId = 0) : m_dialogId(dialogId) {}
    virtual ~CDialogModel();

    UINT GetDialogId() const { return m_dialogId; }
    // The caption, the text of control 0.
    QString GetTitle() const;
    // The text of a control (a label, a check box, a group's title) in the
    // current language.
    QString GetLabel(int controlId) const;

    // This model's text for a check's message, with "%1" and "%2" as in
    // DialogCheckText; other models keep the framework's.
    void SetCheckText(DialogCheckMessage message, const QString& text);
    // The message as this model shows it.
    QString CheckText(DialogCheckMessage message, const QString& arg1 = {}, const QString& arg2 = {}) const;

    DialogControlState& Control(int id) { return m_controls[id]; }
    const DialogControlState* FindControl(int id) const;
    std::vector<int> ControlIds() const;

    // Bindings, checked in the order they are made. A maximum of 0 or less
    // means no limit.
    void BindText(int id, QString* member, int maxChars = 0);
    // A whole number kept as the text the user typed: blank, one of the
    // words (as written) or an integer in the range. Anything else fails
    // as out of range, so that a letter never passes as a blank field.
    void BindWholeText(int id, QString* member, int maxChars, int minimum, int maximum, QStringList words = {});
    // A text with a check of the caller's own, run after the length check:
    // the check gives the message that refuses the text, or an empty text
    // when the text may stand.
    using TextCheck = std::function<QString(const QString& text)>;
    void BindCheckedText(int id, QString* member, int maxChars, TextCheck check);
    void BindInt(int id, int* member);
    void BindInt(int id, int* member, int minimum, int maximum);
    void BindUInt(int id, UINT* member);
    void BindUInt(int id, UINT* member, UINT minimum, UINT maximum);
    void BindDouble(int id, double* member);
    void BindDouble(int id, double* member, double minimum, double maximum);
    void BindCheck(int id, int* member);
    void BindSelection(int id, int* member);

    // Members into the controls.
    void Push();
    // Controls into the members; false after the first failure, which has
    // been reported.
    bool Pull();
    // Controls into the members without a message, for a refresh that is not
    // the user leaving a control: each value that fails its check is left
    // out (its member and its control's text stay as they are, for the user
    // to correct); false when one failed.
    bool PullQuietly();

    // The control of the last failed pull, or 0.
    int FailedControl() const { return m_failedControl; }
    // A check of the model's own refused the control's value (its message
    // shown): named as a failed pull names it, so that whatever accepted
    // the dialog, the user goes on in that field.
    void RefuseControl(int id)
    {
        m_failedControl = id;
        m_failedToFocus = id;
    }
    // That control once, for the view to focus with its text selected; 0
    // until another pull fails. Focusing it again at every later keystroke
    // would select what the user is typing over it.
    int TakeFailedControl() { return std::exchange(m_failedToFocus, 0); }

private:
    // A failed check: its message and the values put into it.
    struct CheckFailure
    {
        DialogCheckMessage message;
        QString arg1;
        QString arg2;
        QString ownText; // a check of the caller's own worded it: shown as it is

        static CheckFailure Of(DialogCheckMessage message, QString arg1 = {}, QString arg2 = {})
        {
            return {message, std::move(arg1), std::move(arg2), {}};
        }
        static CheckFailure Worded(QString text) { return {{}, {}, {}, std::move(text)}; }
    };
    using PullResult = std::optional<CheckFailure>;

    struct Binding
    {
        int id;
        std::function<void(DialogControlState&)> push;
        // The failure, or nothing when the value was taken.
        std::function<PullResult(const DialogControlState&)> pull;
    };

    void Bind(int id, std::function<void(DialogControlState&)> push,
              std::function<PullResult(const DialogControlState&)> pull);

    UINT m_dialogId;
    std::map<int, DialogControlState> m_controls;
    std::vector<Binding> m_bindings;
    std::map<DialogCheckMessage, QString> m_checkTexts;
    int m_failedControl = 0;
    int m_failedToFocus = 0;
};
