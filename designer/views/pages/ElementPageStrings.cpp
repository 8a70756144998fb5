#include "designer/views/pages/ElementPageStrings.h"

#include "designer/views/pages/GeneralPropPage.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/StringTable.h"

namespace {

using GeneralPage = CGeneralPropPage;

constexpr StringTable::Entry kElementPageStrings[] = {
    {ElementPageString::PositionAbsolute, "Position (Absolute)"},
    {ElementPageString::PositionRelative, "Position (Relative)"},
    {ElementPageString::SheetCaption, "Properties"},
    {DialogTextId(131, 0), "General"},
    {DialogTextId(131, GeneralPage::IDC_STATIC_TEXT), "No Selection."},
    {DialogTextId(GeneralPage::IDD, 0), "General"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_TYPE), "Type:"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_DESCRIPTION), "Description:"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_COLUMN), "Column:"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_COLUMN_OFFSET), "Offset:"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_LINE), "Line:"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_LINE_OFFSET), "Offset:"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_FORCE_ABSOLUTE), "Force Absolute"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_SIZE_GROUP), "Size"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_WIDTH), "Width:"},
    {DialogTextId(GeneralPage::IDD, GeneralPage::IDC_HEIGHT), "Height:"},
};

} // namespace

void RegisterElementPageStrings()
{
    StringTable::Add(kElementPageStrings);
}
