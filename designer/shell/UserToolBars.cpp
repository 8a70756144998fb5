#include "designer/shell/UserToolBars.h"

#include "designer/commands/CommandIds.h"
#include "designer/shell/ShellResources.h"
#include "platform/registry/RegistryStore.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

namespace {

QString BarKeyName(UINT barId)
{
    return QStringLiteral("Bar-%1").arg(barId);
}

} // namespace

CUserToolBars::CUserToolBars(QMainWindow& frame, std::function<QAction*(UINT)> actionFor,
                             std::function<void(QAction*, UINT)> bind)
    : m_frame(frame), m_actionFor(std::move(actionFor)), m_bind(std::move(bind))
{}

CUserToolBars::~CUserToolBars() = default;

CUserToolBars::Entry* CUserToolBars::Find(UINT barId)
{
    for (Entry& bar : m_bars)
        if (bar.id == barId)
            return &bar;
    return nullptr;
}

const CUserToolBars::Entry* CUserToolBars::Find(UINT barId) const
{
    for (const Entry& bar : m_bars)
        if (bar.id == barId)
            return &bar;
    return nullptr;
}

QToolBar* CUserToolBars::MakeBar(UINT barId, const QString& name)
{
    auto* bar = new QToolBar(name, &m_frame);
    // The object name keys the bar in the saved window state.
    bar->setObjectName(QStringLiteral("UserToolBar-%1").arg(barId));
    m_frame.addToolBar(Qt::TopToolBarArea, bar);
    if (m_created)
        m_created(bar);
    return bar;
}

std::optional<UINT> CUserToolBars::Create(const QString& name)
{
    for (UINT id = ID_USER_TOOLBAR_FIRST; id <= ID_USER_TOOLBAR_LAST; ++id) {
        if (!Find(id)) {
            m_bars.push_back({id, MakeBar(id, name), {}});
            return id;
        }
    }
    return std::nullopt;
}

BOOL CUserToolBars::Remove(UINT barId)
{
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it) {
        if (it->id == barId) {
            m_frame.removeToolBar(it->bar);
            delete it->bar;
            m_bars.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CUserToolBars::Rename(UINT barId, const QString& name)
{
    Entry* bar = Find(barId);
    if (!bar || name.trimmed().isEmpty())
        return FALSE;
    bar->bar->setWindowTitle(name.trimmed());
    return TRUE;
}

BOOL CUserToolBars::AddButton(UINT barId, UserToolBarButton button)
{
    Entry* bar = Find(barId);
    if (!bar || button.id == 0 || !m_actionFor(button.id))
        return FALSE;
    if (button.image >= UserImageCount())
        button.image = -1;
    bar->buttons.push_back(button);
    Rebuild(*bar);
    return TRUE;
}

BOOL CUserToolBars::RemoveButton(UINT barId, int index)
{
    Entry* bar = Find(barId);
    if (!bar || index < 0 || index >= int(bar->buttons.size()))
        return FALSE;
    bar->buttons.erase(bar->buttons.begin() + index);
    Rebuild(*bar);
    return TRUE;
}

void CUserToolBars::Rebuild(Entry& bar)
{
    const QList<QAction*> old = bar.bar->actions();
    bar.bar->clear();
    for (QAction* action : old)
        if (action->parent() == bar.bar)
            delete action;
    for (const UserToolBarButton& button : bar.buttons) {
        QAction* action = m_actionFor(button.id);
        if (!action)
            continue;
        if (button.image >= 0) {
            // A picture of the user's own shows on this bar only, so the
            // button gets an action of its own for the same command.
            auto* own = new QAction(UserImage(button.image), action->text(), bar.bar);
            own->setToolTip(action->toolTip());
            m_bind(own, button.id);
            action = own;
        }
        bar.bar->addAction(action);
    }
}

std::vector<UINT> CUserToolBars::BarIds() const
{
    std::vector<UINT> ids;
    for (const Entry& bar : m_bars)
        ids.push_back(bar.id);
    return ids;
}

QToolBar* CUserToolBars::ToolBarOf(UINT barId) const
{
    const Entry* bar = Find(barId);
    return bar ? bar->bar : nullptr;
}

QString CUserToolBars::Name(UINT barId) const
{
    const Entry* bar = Find(barId);
    return bar ? bar->bar->windowTitle() : QString();
}

std::vector<UserToolBarButton> CUserToolBars::Buttons(UINT barId) const
{
    const Entry* bar = Find(barId);
    return bar ? bar->buttons : std::vector<UserToolBarButton>();
}

BOOL CUserToolBars::LoadUserImages(const QString& path)
{
    // Most users have no pictures of their own: Qt would try the name with
    // every image type's suffix, loading every image plug-in to do so.
    if (!QFileInfo::exists(path))
        return FALSE;
    QImage image(path);
    if (image.isNull() || image.height() < kToolbarPictureSize || image.width() < kToolbarPictureSize)
        return FALSE;
    m_images = image;
    return TRUE;
}

int CUserToolBars::UserImageCount() const
{
    return m_images.isNull() ? 0 : m_images.width() / kToolbarPictureSize;
}

QIcon CUserToolBars::UserImage(int index) const
{
    if (index < 0 || index >= UserImageCount())
        return {};
    return QIcon(
        QPixmap::fromImage(m_images.copy(index * kToolbarPictureSize, 0, kToolbarPictureSize, kToolbarPictureSize)));
}

void CUserToolBars::Save(const kwvd::RegistryKey& key) const
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    store.DeleteKey(key, u"UserToolbars");
    const std::optional<kwvd::RegistryKey> bars = store.CreateKey(key, u"UserToolbars");
    if (!bars)
        return;
    for (const Entry& bar : m_bars) {
        const std::optional<kwvd::RegistryKey> barKey = store.CreateKey(*bars, BarKeyName(bar.id));
        if (!barKey)
            continue;
        QStringList buttons;
        for (const UserToolBarButton& button : bar.buttons)
            buttons << QStringLiteral("%1:%2").arg(button.id).arg(button.image);
        store.WriteValue(*barKey, u"Name", kwvd::RegistryValue::Text(bar.bar->windowTitle()));
        store.WriteValue(*barKey, u"Buttons", kwvd::RegistryValue::Text(buttons.join(u',')));
    }
}

void CUserToolBars::Load(const kwvd::RegistryKey& key)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const std::optional<kwvd::RegistryKey> bars = store.OpenKey(key, u"UserToolbars");
    if (!bars)
        return;
    while (!m_bars.empty())
        Remove(m_bars.back().id);
    for (UINT id = ID_USER_TOOLBAR_FIRST; id <= ID_USER_TOOLBAR_LAST; ++id) {
        const std::optional<kwvd::RegistryKey> barKey = store.OpenKey(*bars, BarKeyName(id));
        if (!barKey)
            continue;
        const QString name = store.ReadText(*barKey, u"Name").value_or(QString());
        m_bars.push_back({id, MakeBar(id, name), {}});
        Entry& bar = m_bars.back();
        const QString buttons = store.ReadText(*barKey, u"Buttons").value_or(QString());
        for (const QString& entry : buttons.split(u',', Qt::SkipEmptyParts)) {
            bool idOk = false;
            bool imageOk = false;
            const UINT command = entry.section(u':', 0, 0).toUInt(&idOk);
            const int image = entry.section(u':', 1, 1).toInt(&imageOk);
            if (!idOk || !m_actionFor(command))
                continue;
            bar.buttons.push_back({command, imageOk && image >= 0 && image < UserImageCount() ? image : -1});
        }
        Rebuild(bar);
    }
}
