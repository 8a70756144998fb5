#include "faxclient/ui/QFrmWnd.h"

#include "faxclient/QueueDoc.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QueueOptionsPage.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/UserNameList.h"
#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLightSize = 20;
constexpr int kUserLabel = 0xFF00;
constexpr int kTypeLabel = 0xFF01;

} // namespace

CQFrmWnd::CQFrmWnd(QObject& owner, IUserNameList& userNames, int& barSetting)
    : m_owner(&owner), m_userNames(userNames), m_barSetting(barSetting)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new QWidget(client);
    m_bar->setObjectName(QString::number(ID_QUEUE_DIALOG_BAR));
    const CDialogControls controls(m_bar, kDialogBarTemplate);
    m_user = controls.Control<QComboBox>(IDC_USER);
    m_user->setEditable(true);
    m_user->setInsertPolicy(QComboBox::NoInsert);
    m_user->lineEdit()->setMaxLength(kUserNameLength);
    m_user->setMinimumContentsLength(kUserNameLength);
    m_type = controls.DropList(IDC_TYPE);
    m_type->addItems(CQueueOptionsPage::TypeTexts());
    m_refresh = controls.Button(IDC_REFRESH);
    m_light = controls.Static(IDC_LIGHT);
    m_light->setFixedSize(kLightSize, kLightSize);
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->addWidget(controls.Label(kUserLabel, m_user));
    barLayout->addWidget(m_user);
    barLayout->addSpacing(8);
    barLayout->addWidget(controls.Label(kTypeLabel, m_type));
    barLayout->addWidget(m_type);
    barLayout->addSpacing(8);
    barLayout->addWidget(m_refresh);
    barLayout->addStretch(1);
    barLayout->addWidget(m_light);
    layout->addWidget(m_bar);
    setWidget(client);
    setWindowTitle(QStringLiteral("Queue"));

    ShowLight(kListArrivingIcon);
    m_barVisible = m_barSetting != 0;
    m_bar->setVisible(m_barVisible);
    connect(m_refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });

    OnCommand(IDC_QUEUE_REFRESH, [this] { OnRefresh(); });
    OnCommand(ID_VIEW_QUEUE_TOOLBAR, [this] { OnViewQueueToolbar(); });
    OnUpdate(ID_VIEW_QUEUE_TOOLBAR, [this](CCmdUI& ui) { ui.SetCheck(m_barVisible ? 1 : 0); });
}

CQFrmWnd::~CQFrmWnd()
{
    // The view goes after this frame's part of the object: it hands its
    // state back now, while both are whole.
    if (m_view != nullptr)
        m_view->SaveState();
    SaveState();
}

void CQFrmWnd::SetView(CQueueView* view)
{
    m_view = view;
    static_cast<QVBoxLayout*>(widget()->layout())->addWidget(view, 1);
}

void CQFrmWnd::SaveState()
{
    if (m_saved)
        return;
    m_saved = true;
    RecordState();
}

void CQFrmWnd::RecordState()
{
    if (m_owner != nullptr)
        m_barSetting = m_barVisible ? 1 : 0;
}

void CQFrmWnd::OnViewQueueToolbar()
{
    m_barVisible = !m_barVisible;
    m_bar->setVisible(m_barVisible);
    widget()->layout()->activate();
}

std::string CQFrmWnd::FilterUser(const QString& text)
{
    return kwvd::ToCp1252(CQueueOptionsPage::UserNameOf(text));
}

void CQFrmWnd::AddUserToBox(const QString& name)
{
    // The box is sorted: a name goes before the first that sorts after it.
    int at = 0;
    while (at < m_user->count() && QString::compare(m_user->itemText(at), name, Qt::CaseInsensitive) <= 0)
        ++at;
    m_user->insertItem(at, name);
}

void CQFrmWnd::UpdateDialogBar()
{
    if (m_document == nullptr || m_owner == nullptr)
        return;
    const QString filter = kwvd::FromCp1252(FilterUser(kwvd::FromCp1252(m_document->Filter())));
    m_user->clear();
    for (const std::string& name : m_userNames.UserNames())
        AddUserToBox(kwvd::FromCp1252(name));
    const std::vector<std::string>& names = m_userNames.UserNames();
    if (std::find(names.begin(), names.end(), kwvd::ToCp1252(filter)) == names.end()) {
        m_userNames.AddUserName(filter);
        AddUserToBox(filter);
    }
    const int match = m_user->findText(filter, Qt::MatchStartsWith);
    if (match >= 0)
        m_user->setCurrentIndex(match);
    m_type->setCurrentIndex(CQueueOptionsPage::TypeIndexOf(m_document->QueueType()));
    ShowLight(LightIcon());
}

int CQFrmWnd::LightIcon() const
{
    if (m_document == nullptr)
        return kListArrivingIcon;
    if (m_document->ShowsComplete())
        return kListCompleteIcon;
    return m_document->State() == CQueueDoc::ListState::NotConnected ? kListOfflineIcon : kListArrivingIcon;
}

QString CQFrmWnd::LightTip() const
{
    // The pane's words for the state; a list arriving counts there alone.
    if (m_document == nullptr || m_document->State() == CQueueDoc::ListState::Arriving)
        return {};
    return m_document->StatusText();
}

void CQFrmWnd::SyncLight()
{
    if (m_document != nullptr && (LightIcon() != m_lightIcon || LightTip() != m_light->toolTip()))
        ShowLight(LightIcon());
}

void CQFrmWnd::ShowLight(int icon)
{
    m_lightIcon = icon;
    m_lightComplete = icon == kListCompleteIcon;
    m_light->setPixmap(ClientIcon(icon, kLightSize));
    m_light->setToolTip(LightTip());
}

void CQFrmWnd::OnRefresh()
{
    if (m_document == nullptr || m_owner == nullptr)
        return;
    const QString name = kwvd::FromCp1252(FilterUser(m_user->currentText().left(kUserNameLength)));
    const std::vector<std::string>& names = m_userNames.UserNames();
    if (std::find(names.begin(), names.end(), kwvd::ToCp1252(name)) == names.end()) {
        m_userNames.AddUserName(name);
        AddUserToBox(name);
    }
    const int code = CQueueOptionsPage::TypeCodeOf(m_type->currentIndex());
    m_document->SetFilterAndType(kwvd::ToCp1252(name), code);
}

QMdiSubWindow* CreateQueueWindow(CDocument& document, CMainFrame& frame)
{
    auto* queue = dynamic_cast<CQueueDoc*>(&document);
    if (queue == nullptr)
        return nullptr;
    auto* window = new CQFrmWnd(frame, frame, frame.Settings().Queue_Toolbar);
    auto* view = new CQueueView(frame, *window);
    window->SetView(view);
    window->SetDocument(queue);
    frame.MdiArea()->addSubWindow(window);
    queue->AddView(view);
    QPointer<QMdiSubWindow> shown(window);
    QPointer<CMainFrame> owner(&frame);
    queue->SetViewActivator([shown, owner] {
        if (shown != nullptr && owner != nullptr)
            owner->MdiArea()->setActiveSubWindow(shown);
    });
    queue->SetProgressDisplay([owner](const QString& text) {
        if (owner != nullptr)
            owner->SetPaneZeroText(text);
    });
    view->OnInitialUpdate();
    return window;
}
