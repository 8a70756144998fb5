#include "designer/shell/options/OptionsAS400PropPage.h"

#include "designer/preferences/Preferences.h"
#include "designer/resources/fonts/AS400FontLib.h"
#include "designer/resources/fonts/FontManager.h"

#include <algorithm>
#include <utility>

COptionsAS400PropPage::COptionsAS400PropPage(CPreferences& values) : COptionsPropPage(IDD, values)
{
    BindPreference(IDC_SYSTEM);
    BindPreference(IDC_OUTPUT_QUEUE);
    BindPreference(IDC_OUTPUT_QUEUE_LIBRARY);
    BindPreference(IDC_MAX_PAGES);
    BindSelection(IDC_JVX_VERSION, &m_jvxIndex);
    BindPreference(IDC_EXPORT_PATH);
    BindPreference(IDC_LIBRARY);
    BindPreference(IDC_USE_SOCKETS);
    BindPreference(IDC_PORT);
    BindPreference(IDC_DORREL_ADDRESS);
}

QStringList COptionsAS400PropPage::JvxVersionTexts()
{
    QStringList texts;
    for (int version = kNewestJvxVersion; version >= kOldestJvxVersion; --version)
        texts << QString::number(version);
    return texts;
}

void COptionsAS400PropPage::OnInitDialog()
{
    fontLibraries.clear();
    if (CObList* libraries = CFontManager::GetFontLibraryList()) {
        for (CObject* object : *libraries) {
            const auto* fontLibrary = static_cast<const CAS400FontLib*>(object);
            fontLibraries.push_back({fontLibrary->GetName(), fontLibrary->IsInstalled() != FALSE});
        }
    }
    Control(IDC_JVX_VERSION).items = JvxVersionTexts();
    m_jvxIndex = kNewestJvxVersion - std::clamp(Values().DefaultJVXVersion, kOldestJvxVersion, kNewestJvxVersion);
    EnableControls();
    Push();
}

void COptionsAS400PropPage::OnOK()
{
    for (const FontLibraryEntry& entry : fontLibraries)
        if (CAS400FontLib* fontLibrary = CFontManager::FindFontLibrary(entry.name))
            fontLibrary->SetInstalled(entry.installed ? TRUE : FALSE);
    m_historyEntry = Values().DefaultSystem;
    Values().DefaultJVXVersion =
        m_jvxIndex < 0 ? kNewestJvxVersion : std::max(kNewestJvxVersion - m_jvxIndex, kOldestJvxVersion);
}

void COptionsAS400PropPage::EnableControls()
{
    const bool sockets = Values().ExportUsingSockets != 0;
    Control(IDC_PORT).enabled = sockets;
    Control(IDC_EXPORT_PATH).enabled = !sockets;
    Control(IDC_BROWSE_EXPORT_PATH).enabled = !sockets;
}

void COptionsAS400PropPage::OnUseSocketsClicked(bool checked)
{
    // Only the check matters here: a refused number elsewhere must not keep
    // the switch from showing.
    Values().ExportUsingSockets = checked ? 1 : 0;
    Control(IDC_USE_SOCKETS).check = Values().ExportUsingSockets;
    EnableControls();
}

bool COptionsAS400PropPage::OnBrowseExportPath()
{
    if (!Pull())
        return false;
    const QString chosen = BrowseForFolder(QString());
    if (!chosen.isEmpty()) {
        Values().DefaultExportPath = chosen;
        Push();
    }
    return true;
}

std::optional<QString> COptionsAS400PropPage::TakeHistoryEntry()
{
    return std::exchange(m_historyEntry, std::nullopt);
}
