#include "designer/shell/options/OptionsPropPage.h"

#include "designer/preferences/PreferenceRows.h"

#include "platform/ui/DialogTextId.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QDir>

namespace {

// Shared by every page of the sheet.
constexpr UINT IDS_SELECT_DIRECTORY = DialogTextId(133, 0xFF10);

} // namespace

COptionsPropPage::~COptionsPropPage() = default;

QString COptionsPropPage::SelectDirectoryTitle()
{
    return LoadResString(IDS_SELECT_DIRECTORY);
}

QString COptionsPropPage::WithClosingSeparator(const QString& folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + QDir::separator();
}

int COptionsPropPage::MaxChars(int controlId) const
{
    const PreferenceRow* row = PreferenceOfControl(GetDialogId(), controlId);
    return row != nullptr ? row->maxChars : 0;
}

void COptionsPropPage::BindPreference(int controlId)
{
    BindPreferenceControl(*this, controlId, m_values);
}

QString COptionsPropPage::BrowseForFolder(const QString& initialFolder)
{
    const QString chosen = Prompts().ChooseFolder(SelectDirectoryTitle(), initialFolder);
    return chosen.isEmpty() ? QString() : WithClosingSeparator(chosen);
}
