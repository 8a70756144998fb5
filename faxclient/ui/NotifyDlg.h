#pragma once
// "Notify" (dialog 108): the users to be told of a received fax, each with
// the attention and from texts their notice carries. The user box offers
// the client's user names; a name added here joins that list. Each user
// in the notify list gets an entry when first selected, with the attention
// and from texts shown at that moment; the texts then follow that user.
// After OK, Entries() gives the recipients in the order they were added.

#include "faxclient/QueueDocPeers.h"
#include "platform/ui/DialogModel.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class CHostConversation;
class IUserNameList;
class QComboBox;
class QLineEdit;

class CNotifyDlg : public QDialog, public CDialogModel
{
public:
    enum {
        IDD = 108
    };
    enum ControlId : int {
        IDC_USER = 1060,
        IDC_NOTIFY_LIST = 1061,
        IDC_ADD = 1062,
        IDC_FROM = 1063,
        IDC_ATTENTION = 1064,
        IDC_REMOVE = 1065,
    };
    static constexpr int kUserLimit = 10;
    static constexpr int kTextLimit = 30;

    explicit CNotifyDlg(IUserNameList& userNames, QWidget* parent = nullptr);
    ~CNotifyDlg() override;

    // The record's texts, before the dialog runs.
    void SetTexts(const std::string& attention, const std::string& from);
    // The conversation whose host must hold the texts (not owned; none: only
    // their length is checked).
    void SetHostConversation(CHostConversation* conversation) { m_conversation = conversation; }

    // The recipients in their order.
    std::vector<NotifyEntry> Entries() const;

    // The user box from the client's names, the entry that begins with
    // the user text selected; the first showing runs it.
    void FillUserBox();
    void OnAdd();
    void OnRemove();
    // The notify list's selection: its user's entry, made when it has none,
    // and that entry's texts shown.
    void OnSelectEntry();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    NotifyEntry* SelectedEntry() const;
    // The edit's text into the selected user's entry.
    void StoreText(const QLineEdit* edit);
    static int FindText(const QComboBox* box, const QString& text);
    static void InsertSorted(QComboBox* box, const QString& text);

    IUserNameList& m_userNames;
    std::vector<std::unique_ptr<NotifyEntry>> m_entries;
    QComboBox* m_user = nullptr;
    QComboBox* m_notify = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_attention = nullptr;
    bool m_initialised = false;
    CHostConversation* m_conversation = nullptr;
};
