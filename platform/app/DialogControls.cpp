#include "platform/app/DialogControls.h"

#include "platform/ui/DialogTextId.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CDialogControls::CDialogControls(QWidget* parent, UINT dialogId) : m_parent(parent), m_dialogId(dialogId)
{
    if (parent != nullptr && !parent->property(kDialogIdProperty).isValid()) {
        parent->setProperty(kDialogIdProperty, dialogId);
        KeepKeysFromDisabledControls(parent);
    }
}

QString CDialogControls::Text(int id) const
{
    return LoadResString(DialogTextId(m_dialogId, static_cast<UINT>(id)));
}

QLabel* CDialogControls::Label(int id) const
{
    return new QLabel(Text(id), m_parent);
}

QLabel* CDialogControls::Label(int id, QWidget* buddy) const
{
    QLabel* label = Label(id);
    label->setBuddy(buddy);
    return label;
}

QLabel* CDialogControls::Static(int id) const
{
    return Control<QLabel>(id);
}

QLineEdit* CDialogControls::Edit(int id, int maxChars) const
{
    auto* edit = Control<QLineEdit>(id);
    LimitTypedLength(edit, maxChars);
    return edit;
}

QLineEdit* CDialogControls::NumberEdit(int id, int maxChars) const
{
    QLineEdit* edit = Edit(id, maxChars);
    SetDigitsOnly(edit);
    return edit;
}

QComboBox* CDialogControls::DropList(int id) const
{
    return Control<QComboBox>(id);
}

QCheckBox* CDialogControls::Check(int id) const
{
    return Titled<QCheckBox>(id);
}

QRadioButton* CDialogControls::Radio(int id) const
{
    return Titled<QRadioButton>(id);
}

QPushButton* CDialogControls::Button(int id) const
{
    return Titled<QPushButton>(id);
}

QPushButton* CDialogControls::Button(QDialogButtonBox* box, int id, QDialogButtonBox::ButtonRole role) const
{
    return NameDialogControl(box->addButton(Text(id), role), id);
}

QGroupBox* CDialogControls::Group(int id) const
{
    return Titled<QGroupBox>(id);
}

QGroupBox* CDialogControls::TitledGroup(int textId) const
{
    return new QGroupBox(Text(textId), m_parent);
}

CUpDownControl* CDialogControls::UpDown(int id, QLineEdit* buddy) const
{
    auto* upDown = Control<CUpDownControl>(id);
    upDown->SetBuddy(buddy);
    return upDown;
}
