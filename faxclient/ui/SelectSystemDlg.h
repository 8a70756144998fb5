#pragma once
// "Select AS/400" (dialog 154): the systems configured on this computer in a
// CSystemListBox; OK stays disabled until a system is clicked and gives the
// name picked. The conversation asks for it through its frame's
// SelectSystem, which runs ChooseSystem.

#include "platform/framework/Types.h"
#include "platform/ui/DialogModel.h"

#include <QDialog>
#include <QString>

#include <optional>

class CSystemListBox;
class QPushButton;

class CSelectSystemDlg : public QDialog
{
public:
    enum {
        IDD = 154
    };
    enum ControlId : int {
        IDC_SYSTEM_LIST = 1119,
        IDC_PROMPT = 0xFF01,
    };

    explicit CSelectSystemDlg(QWidget* parent = nullptr);

    // Runs the dialog modally: the system picked, or nothing on Cancel.
    // preselected, when the list holds it (without regard to case), is picked
    // at the start, so OK takes it as it is.
    static std::optional<QString> ChooseSystem(QWidget* parent, const QString& preselected = {});
    void Preselect(const QString& systemName);

    // The chosen system after OK; empty before it and after Cancel.
    const QString& GetSystemName() const { return m_systemName; }

    CSystemListBox* SystemList() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }

    // A click in the list.
    void OnClickList();
    // OK.
    void accept() override;

private:
    CSystemListBox* m_list;
    QPushButton* m_ok = nullptr;
    QString m_systemName;
};
