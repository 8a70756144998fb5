#include "designer/shell/options/OptionsDirectoryPropPage.h"

#include "designer/preferences/Preferences.h"

COptionsDirectoryPropPage::COptionsDirectoryPropPage(CPreferences& values) : COptionsPropPage(IDD, values)
{
    BindPreference(IDC_DOC_DIRECTORY);
    BindPreference(IDC_IMAGE_DIRECTORY);
    BindPreference(IDC_SPOOLED_FILE_DIRECTORY);
}

bool COptionsDirectoryPropPage::OnBrowse(int buttonId)
{
    QString* folder = nullptr;
    switch (buttonId) {
    case IDC_BROWSE_DOC:
        folder = &Values().DefaultDocDirectory;
        break;
    case IDC_BROWSE_IMAGE:
        folder = &Values().DefaultImageDirectory;
        break;
    case IDC_BROWSE_SPOOLED_FILE:
        folder = &Values().DefaultSpooledFileDirectory;
        break;
    default:
        return false;
    }
    if (!Pull())
        return false;
    const QString chosen = BrowseForFolder(*folder);
    if (!chosen.isEmpty()) {
        *folder = chosen;
        Push();
    }
    return true;
}
