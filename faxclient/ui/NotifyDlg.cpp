#include "faxclient/ui/NotifyDlg.h"

#include "faxclient/HostProtocol.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueRecord.h"
#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/QueueOptionsPage.h"
#include "faxclient/ui/UserNameList.h"
#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The record's fields a notice carries.
constexpr int kAttentionRecordField = 25;
constexpr int kFromRecordField = 26;

} // namespace

CNotifyDlg::CNotifyDlg(IUserNameList& userNames, QWidget* parent)
    : QDialog(parent), CDialogModel(IDD), m_userNames(userNames)
{
    RegisterClientDialogStrings();
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));
    m_user = controls.Control<QComboBox>(IDC_USER);
    m_user->setEditable(true);
    m_user->setInsertPolicy(QComboBox::NoInsert);
    LimitTypedLength(m_user->lineEdit(), kUserLimit);
    m_notify = controls.DropList(IDC_NOTIFY_LIST);
    m_from = controls.Edit(IDC_FROM, kTextLimit);
    m_attention = controls.Edit(IDC_ATTENTION, kTextLimit);
    QPushButton* add = controls.Button(IDC_ADD);
    QPushButton* remove = controls.Button(IDC_REMOVE);
    for (QLineEdit* edit : {m_from, m_attention})
        edit->installEventFilter(this);

    connect(add, &QPushButton::clicked, this, &CNotifyDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CNotifyDlg::OnRemove);
    connect(m_notify, &QComboBox::activated, this, &CNotifyDlg::OnSelectEntry);

    auto* grid = new QGridLayout;
    grid->addWidget(controls.Label(IDC_USER, m_user), 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(add, 0, 2);
    grid->addWidget(m_notify, 0, 3);
    grid->addWidget(remove, 0, 4);
    grid->addWidget(controls.Label(IDC_FROM, m_from), 1, 0);
    grid->addWidget(m_from, 1, 1, 1, 4);
    grid->addWidget(controls.Label(IDC_ATTENTION, m_attention), 2, 0);
    grid->addWidget(m_attention, 2, 1, 1, 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    NameDialogControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    NameDialogControl(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNotifyDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNotifyDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    InstallControlHelp(this);
}

CNotifyDlg::~CNotifyDlg() = default;

void CNotifyDlg::SetTexts(const std::string& attention, const std::string& from)
{
    m_attention->setText(kwvd::FromCp1252(attention));
    m_from->setText(kwvd::FromCp1252(from));
}

std::vector<NotifyEntry> CNotifyDlg::Entries() const
{
    std::vector<NotifyEntry> entries;
    for (const auto& entry : m_entries)
        entries.push_back(*entry);
    return entries;
}

void CNotifyDlg::FillUserBox()
{
    m_initialised = true;
    const QString typed = m_user->currentText().toUpper();
    m_user->clear();
    for (const std::string& name : m_userNames.UserNames())
        InsertSorted(m_user, kwvd::FromCp1252(name));
    for (int i = 0; i < m_user->count(); ++i) {
        if (m_user->itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
            m_user->setCurrentIndex(i);
            return;
        }
    }
    m_user->setEditText(typed);
}

void CNotifyDlg::OnAdd()
{
    const QString name = CQueueOptionsPage::UserNameOf(m_user->currentText());
    if (name.isEmpty())
        return;
    if (FindText(m_user, name) < 0) {
        m_userNames.AddUserName(name);
        m_user->setEditText(name);
        FillUserBox();
    }
    if (FindText(m_notify, name) < 0)
        InsertSorted(m_notify, name);
    m_notify->setCurrentIndex(FindText(m_notify, name));
    OnSelectEntry();
}

void CNotifyDlg::OnRemove()
{
    const int index = m_notify->currentIndex();
    if (index < 0)
        return;
    if (const NotifyEntry* entry = SelectedEntry())
        std::erase_if(m_entries, [entry](const auto& owned) { return owned.get() == entry; });
    m_notify->removeItem(index);
    m_notify->setCurrentIndex(std::min(index, m_notify->count() - 1));
    OnSelectEntry();
}

void CNotifyDlg::OnSelectEntry()
{
    const int index = m_notify->currentIndex();
    if (index < 0)
        return;
    NotifyEntry* entry = SelectedEntry();
    if (entry == nullptr) {
        auto made = std::make_unique<NotifyEntry>(NotifyEntry{kwvd::ToCp1252(m_notify->itemText(index)),
                                                              kwvd::ToCp1252(m_attention->text()),
                                                              kwvd::ToCp1252(m_from->text())});
        entry = made.get();
        m_notify->setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
        m_entries.push_back(std::move(made));
    }
    m_attention->setText(kwvd::FromCp1252(entry->attention));
    m_from->setText(kwvd::FromCp1252(entry->from));
}

// OK with the caret still in a text keeps what was typed there.
void CNotifyDlg::accept()
{
    StoreText(m_attention);
    StoreText(m_from);
    // A text the host cannot hold is refused, never sent changed.
    for (const auto& entry : m_entries) {
        for (const auto& [field, text] : {std::pair<int, const std::string*>{kAttentionRecordField, &entry->attention},
                                          std::pair<int, const std::string*>{kFromRecordField, &entry->from}}) {
            const QString refusal =
                HostFieldRefusal(LoadResString(QueueRecord::kFieldNameBase + static_cast<unsigned>(field)), *text,
                                 QueueRecord::Width(field, QueueRecord::kCenturyVersion), m_conversation);
            if (refusal.isEmpty())
                continue;
            Prompts().MessageBox(QString::fromStdString(entry->user) + QStringLiteral(": ") + refusal, {},
                                 MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    QDialog::accept();
}

bool CNotifyDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_attention || watched == m_from))
        StoreText(static_cast<QLineEdit*>(watched));
    return QDialog::eventFilter(watched, event);
}

void CNotifyDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        FillUserBox();
    QDialog::showEvent(event);
}

NotifyEntry* CNotifyDlg::SelectedEntry() const
{
    const int index = m_notify->currentIndex();
    if (index < 0)
        return nullptr;
    return reinterpret_cast<NotifyEntry*>(m_notify->itemData(index).value<quintptr>());
}

void CNotifyDlg::StoreText(const QLineEdit* edit)
{
    NotifyEntry* entry = SelectedEntry();
    if (entry == nullptr)
        return;
    (edit == m_attention ? entry->attention : entry->from) = kwvd::ToCp1252(edit->text());
}

int CNotifyDlg::FindText(const QComboBox* box, const QString& text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CNotifyDlg::InsertSorted(QComboBox* box, const QString& text)
{
    int at = 0;
    while (at < box->count() && box->itemText(at).compare(text, Qt::CaseInsensitive) <= 0)
        ++at;
    box->insertItem(at, text);
}
