#pragma once
// Makes the controls of one dialog: each control is named with its id in
// decimal (the data exchange and FindDialogControl look it up by that name)
// and takes its text from the string table at DialogTextId(dialog, id), so a
// language source translates it. A label or an untitled-by-id group names
// nothing: its text id may be the id of the control it stands beside.
//
// A page or dialog view holds one (or derives from it) and lays out what it
// makes; the widgets belong to the parent given, as with any Qt child.

#include "platform/framework/Types.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QDialogButtonBox>
#include <QString>

class CUpDownControl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class CDialogControls
{
public:
    // The property that names, on the dialog or page the controls are made
    // for, its dialog id (what F1 there asks help for, DialogHelpKey.h).
    static constexpr const char* kDialogIdProperty = "kwvdDialogId";

    CDialogControls(QWidget* parent, UINT dialogId);

    UINT DialogId() const { return m_dialogId; }
    // The same dialog's controls made inside another parent, such as a group.
    CDialogControls In(QWidget* parent) const { return {parent, m_dialogId}; }

    // The text of the control from the string table; 0 is the caption.
    QString Text(int id) const;

    // A control of any kind, named and without text.
    template <class Widget>
    Widget* Control(int id) const
    {
        return NameDialogControl(new Widget(m_parent), id);
    }
    // A control of any kind that takes its text as it is made, named.
    template <class Widget>
    Widget* Titled(int id) const
    {
        return NameDialogControl(new Widget(Text(id), m_parent), id);
    }

    // The text of the control of the id, for the field beside it; not named.
    QLabel* Label(int id) const;
    // The same, whose mnemonic focuses buddy.
    QLabel* Label(int id, QWidget* buddy) const;
    // A text the dialog sets (a count, a value shown): named, empty.
    QLabel* Static(int id) const;
    // maxChars limits what the user types; 0 is no limit.
    QLineEdit* Edit(int id, int maxChars = 0) const;
    // Refuses typed characters other than digits with a beep.
    QLineEdit* NumberEdit(int id, int maxChars = 0) const;
    QComboBox* DropList(int id) const;
    QCheckBox* Check(int id) const;
    QRadioButton* Radio(int id) const;
    QPushButton* Button(int id) const;
    // A button of the dialog's button box, in the role given.
    QPushButton* Button(QDialogButtonBox* box, int id, QDialogButtonBox::ButtonRole role) const;
    // A group whose title the data exchange may set: named.
    QGroupBox* Group(int id) const;
    // A group only titled from the string table: not named, so its text id
    // may also be a control's.
    QGroupBox* TitledGroup(int textId) const;
    CUpDownControl* UpDown(int id, QLineEdit* buddy) const;

private:
    QWidget* m_parent;
    UINT m_dialogId;
};
